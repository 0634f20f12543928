#include "ui/panes/histogram_pane.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "ui/base/byte_glyph.h"
#include "ui/base/language.h"
#include "ui/panes/histogram_chart.h"

namespace vantrel {

Thistogram_pane::Thistogram_pane(QWidget* parent)
    : QWidget(parent), choice_(new QButtonGroup(this)), chart_(new Thistogram_chart(this)), status_(new QLabel(this))
{
    setFont(viewer_font());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    const std::pair<histogram_source, const char*> sources[] = {{histogram_source::page, QT_TR_NOOP("Slog")},
                                                                {histogram_source::selection, QT_TR_NOOP("Izbor")},
                                                                {histogram_source::file, QT_TR_NOOP("Ceo fajl")}};
    for (const auto& [source, caption] : sources) {
        auto* button = new QRadioButton(this);
        keep_translated(button, [button, caption] { button->setText(tr(caption)); });
        choice_->addButton(button, static_cast<int>(source));
        row->addWidget(button);
    }
    choice_->button(static_cast<int>(histogram_source::page))->setChecked(true);
    row->addStretch(1);
    status_->setObjectName(QStringLiteral("histogram_stanje"));
    on_language_change(status_, [this] { status_->setText(status_text_ ? status_text_() : QString()); });
    row->addWidget(status_);
    column->addLayout(row);
    column->addWidget(chart_, 1);
    connect(choice_, &QButtonGroup::idClicked, this,
            [this](int id) { emit source_chosen(static_cast<histogram_source>(id)); });
}

histogram_source Thistogram_pane::source() const
{
    return static_cast<histogram_source>(choice_->checkedId());
}

QRadioButton* Thistogram_pane::source_button(histogram_source source) const
{
    return static_cast<QRadioButton*>(choice_->button(static_cast<int>(source)));
}

void Thistogram_pane::set_status(std::function<QString()> text)
{
    status_text_ = std::move(text);
    status_->setText(status_text_ ? status_text_() : QString());
}

QString Thistogram_pane::status() const
{
    return status_->text();
}

}  // namespace vantrel
