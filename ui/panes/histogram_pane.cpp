#include "ui/panes/histogram_pane.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

#include "ui/base/byte_glyph.h"
#include "ui/base/language.h"
#include "ui/panes/histogram_chart.h"
#include "ui/panes/histogram_table.h"

namespace vantrel {

Thistogram_pane::Thistogram_pane(QWidget* parent)
    : QWidget(parent),
      choice_(new QButtonGroup(this)),
      chart_(new Thistogram_chart(this)),
      table_(new QTableView(this)),
      status_(new QLabel(this))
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
    // The counts twice: as a chart, and exactly, as a table a screen reader reads.
    table_->setObjectName(QStringLiteral("histogram_tabela"));
    table_->setModel(new Thistogram_table(*chart_, table_));
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrows go from cell to cell; Tab goes on to the pane's next control.
    table_->setTabKeyNavigation(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setMinimumWidth(table_->fontMetrics().horizontalAdvance(QStringLiteral("0x00 'W'  000000000  100,00 %")) +
                            table_->verticalScrollBar()->sizeHint().width() + 16);
    keep_translated(table_, [this] { table_->setAccessibleName(tr("Brojevi histograma")); });
    auto* counts = new QHBoxLayout;
    counts->addWidget(chart_, 1);
    counts->addWidget(table_);
    column->addLayout(counts, 1);
    // Toggled, not clicked: a choice made through the accessibility interface
    // counts anew too.
    connect(choice_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit source_chosen(static_cast<histogram_source>(id));
    });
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
