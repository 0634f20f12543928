/*
 * Builds the histogram pane's layout: a row with one radio button per histogram_source and the
 * status label, and the chart below it taking the spare height. Each button's id in choice_ is its
 * source's enum value, which lets source() and source_button convert back. source_chosen is
 * emitted only on idClicked, that is, on the user's click, and not when code checks a button.
 */
#include "ui/panes/histogram_pane.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/base/byte_glyph.h"
#include "ui/panes/histogram_chart.h"

namespace vantrel {

Thistogram_pane::Thistogram_pane(QWidget* parent)
    : QWidget(parent), choice_(new QButtonGroup(this)), chart_(new Thistogram_chart(this)), status_(new QLabel(this))
{
    setFont(viewer_font());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    const std::pair<histogram_source, const char*> sources[] = {
        {histogram_source::page, "Slog"}, {histogram_source::selection, "Izbor"}, {histogram_source::file, "Ceo fajl"}};
    for (const auto& [source, caption] : sources) {
        auto* button = new QRadioButton(QString::fromLatin1(caption), this);
        // The button's id is the enum value, and source() casts checkedId back to
        // histogram_source.
        choice_->addButton(button, static_cast<int>(source));
        row->addWidget(button);
    }
    // One button is checked from the start, so checkedId, and with it source(), always names a
    // real source.
    choice_->button(static_cast<int>(histogram_source::page))->setChecked(true);
    row->addStretch(1);
    status_->setObjectName(QStringLiteral("histogram_stanje"));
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

void Thistogram_pane::set_status(const QString& text)
{
    status_->setText(text);
}

QString Thistogram_pane::status() const
{
    return status_->text();
}

}  // namespace vantrel
