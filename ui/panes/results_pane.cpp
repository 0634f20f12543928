#include "ui/panes/results_pane.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/base/byte_glyph.h"
#include "ui/panes/results_model.h"

namespace vantrel {

Tresults_view::Tresults_view(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("lista_nadjeno"));
    setAccessibleName(tr("Nadjeno"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setFocusPolicy(Qt::StrongFocus);
    // A million rows stay cheap: every row the same height, no row header to lay
    // out, and the columns sized from the font, never from the rows.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
}

std::unique_ptr<QMenu> Tresults_view::context_menu()
{
    auto menu = std::make_unique<QMenu>(this);
    QAction* copy_action = menu->addAction(tr("Kopiraj"));
    copy_action->setObjectName(QStringLiteral("Kopiraj1"));
    copy_action->setEnabled(model() != nullptr && model()->rowCount() > 0);
    connect(copy_action, &QAction::triggered, this, &Tresults_view::copy_asked);
    return menu;
}

bool Tresults_view::event(QEvent* event)
{
    // With the list focused, Ctrl+C copies the list and Ctrl+A selects its rows,
    // not the table's bytes the window's commands copy and select.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void Tresults_view::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        emit copy_asked();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Tresults_view::contextMenuEvent(QContextMenuEvent* event)
{
    context_menu()->exec(event->globalPos());
}

Tresults_pane::Tresults_pane(Tresults_model* model, QWidget* parent)
    : QWidget(parent), list_(new Tresults_view(this)), status_(new QLabel(this))
{
    setFont(viewer_font());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    list_->setModel(model);
    const QFontMetrics metrics(font());
    list_->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    // Room for the widest text of each column: an offset of a terabyte file, a
    // match of 65,536 bytes, 16 bytes and their characters with "...".
    const int pad = metrics.horizontalAdvance(QStringLiteral("MM"));
    const QString widest[] = {QStringLiteral("9999999999999"), QStringLiteral("0xFFFFFFFFFF"), QStringLiteral("65536"),
                              QString(Tresults_model::shown_bytes * 3 + 3, u'D'),
                              QString(Tresults_model::shown_bytes + 4, u'M')};
    for (int section = 0; section < Tresults_model::column_count; ++section)
        list_->horizontalHeader()->resizeSection(section, metrics.horizontalAdvance(widest[section]) + pad);
    column->addWidget(list_, 1);
    status_->setObjectName(QStringLiteral("nadjeno_stanje"));
    status_->setWordWrap(true);
    column->addWidget(status_);
    connect(list_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit row_chosen(index.row()); });
    // Enter; and a double click, where the style activates on a single one as well.
    connect(list_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit row_chosen(index.row()); });
}

std::vector<int> Tresults_pane::selected_rows() const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : list_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void Tresults_pane::set_status(const QString& text)
{
    status_->setText(text);
}

QString Tresults_pane::status() const
{
    return status_->text();
}

}  // namespace vantrel
