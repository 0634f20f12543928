/*
 * Keeps the user's marks for the open file in a mark_set and keeps three views of it in step: the
 * pane's table model, the frames on the page on show, and the ranges sent to the file map.
 * Commands read or change the set; each change ends in marks_changed, which resets the model,
 * sends the map its ranges and reframes the page. page_shown uses the file's identity to decide
 * whether the set survives the file now on show. The window is reached only through the view
 * callbacks, and map_marks and frame_cells are called only when set.
 */
#include "ui/panes/marks_controller.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QWidget>
#include <algorithm>

#include "ui/base/counted_bytes.h"
#include "ui/base/error_box.h"
#include "ui/panes/map_texts.h"
#include "ui/panes/mark_dialog.h"
#include "ui/panes/marks_model.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/tool_pane.h"

namespace vantrel {

Tmarks_controller::Tmarks_controller(QWidget* window, view shown)
    : QObject(window),
      window_(window),
      view_(std::move(shown)),
      dock_(new Ttool_pane(tr("Oznake"), QStringLiteral("panel_oznake"), window)),
      list_(new Tpane_list(QStringLiteral("lista_oznaka"), dock_)),
      model_(new Tmarks_model(marks_, this))
{
    list_->setModel(model_);
    list_->setAccessibleName(tr("Oznake"));
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->horizontalHeader()->setStretchLastSection(true);
    dock_->setWidget(list_);
    // The list's actions, in order: go on a click or Enter, the copy key, Delete, and the context
    // menu. The menu is rebuilt on each opening, so each item's enabled state reflects the marks,
    // the open file and the list's selection at that moment.
    list_->set_actions({[this](int row) { go_to_row(row); }, [this] { copy(); }, [this] { remove_selected(); },
                        [this](QMenu& menu) {
                            // A file counts as open when its name is not empty; pasting needs one,
                            // copying needs marks, and removing needs selected rows.
                            const bool open = !podaci.file_name.empty();
                            QAction* copy_all = menu.addAction(tr("Kopiraj oznake"), [this] { guarded([this] { copy(); }); });
                            copy_all->setObjectName(QStringLiteral("Kopirajoznake1"));
                            copy_all->setEnabled(!marks_.empty());
                            QAction* paste_marks =
                                menu.addAction(tr("Nalepi oznake"), [this] { guarded([this] { paste(); }); });
                            paste_marks->setObjectName(QStringLiteral("Nalepioznake1"));
                            paste_marks->setEnabled(open);
                            QAction* remove =
                                menu.addAction(tr("Obrisi"), [this] { guarded([this] { remove_selected(); }); });
                            remove->setObjectName(QStringLiteral("Obrisioznake1"));
                            remove->setEnabled(!list_->selected_rows().empty());
                        }});
}

Tmarks_controller::~Tmarks_controller() = default;

void Tmarks_controller::mark_here()
{
    if (podaci.file_name.empty())
        return;
    // The selection wins; with none, a one-byte range at the cursor is marked.
    std::optional<byte_range> range = view_.selection();
    if (!range) {
        const std::optional<std::int64_t> cursor = view_.cursor_byte();
        // A cursor at or past file_size stands on no byte of the file, so nothing is marked.
        if (!cursor || *cursor >= podaci.file_size)
            return;  // no byte under the cursor
        range = byte_range{*cursor, 1};
    }
    // An existing mark with the same first byte and length offers its name in the dialog, so
    // marking the same place again renames it.
    const std::optional<std::size_t> existing = marks_.find(range->first, range->length);
    const QString name_before = existing ? QString::fromStdString(marks_[*existing].name) : QString();
    // A single byte reads "4096 (0x1000)"; a longer range adds its length through bytes_text.
    const QString place = range->length == 1 ? tr("%1 (%2)").arg(range->first).arg(offset_hex(range->first))
                                             : tr("%1 (%2), %3")
                                                   .arg(range->first)
                                                   .arg(offset_hex(range->first), bytes_text(range->length));
    const std::optional<QString> name = mark_name_dialog()(window_, place, name_before);
    if (!name)
        return;
    // add returns the mark's index in the set. Its row is shown after marks_changed because the
    // model's reset clears the list's selection.
    const std::size_t index = marks_.add({range->first, range->length, name->toStdString()});
    marks_changed();
    list_->show_row(static_cast<int>(index));
}

void Tmarks_controller::go_next(search_direction direction)
{
    if (podaci.file_name.empty())
        return;
    const std::optional<std::int64_t> cursor = view_.cursor_byte();
    if (!cursor)
        return;
    const bool forward = direction == search_direction::forward;
    const std::optional<std::size_t> index = forward ? marks_.next_after(*cursor, podaci.file_size)
                                                     : marks_.previous_before(*cursor, podaci.file_size);
    if (!index) {
        // The notice tells an empty set apart from a set with no mark in that direction.
        notice_box()(marks_.empty() ? tr("Nema oznaka.")
                     : forward      ? tr("Nema oznake posle kursora.")
                                    : tr("Nema oznake pre kursora."));
        return;
    }
    view_.go_to(marks_[*index].offset);
    list_->show_row(static_cast<int>(*index));
}

void Tmarks_controller::paste()
{
    if (podaci.file_name.empty())
        return;
    const QString text = QGuiApplication::clipboard()->text();
    add(parse_marks(text.toStdString()));
}

void Tmarks_controller::add(std::vector<mark> marks)
{
    // An empty list changes nothing, so the model is not reset and the page is not reframed.
    if (marks.empty())
        return;
    marks_.add_all(std::move(marks));
    marks_changed();
}

void Tmarks_controller::go_to_row(int row)
{
    // The row may be -1 or stale, since it comes from the list; an open file is also required.
    if (row < 0 || static_cast<std::size_t>(row) >= marks_.size() || podaci.file_name.empty())
        return;
    const mark& m = marks_[static_cast<std::size_t>(row)];
    // Only a mark wholly past the end is refused; any other mark goes to its first byte.
    if (reach_of(m, podaci.file_size) == mark_reach::past_end) {
        notice_box()(tr("Oznaka je iza kraja fajla."));
        return;
    }
    view_.go_to(m.offset);
}

void Tmarks_controller::remove_selected()
{
    const std::vector<int> rows = list_->selected_rows();
    if (rows.empty())
        return;
    // From the last: an index names its mark until the set changes.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        marks_.remove(static_cast<std::size_t>(*row));
    marks_changed();
    // Selects the first removed position, which now holds the mark that followed, or the last row
    // when the removed ones were at the end. With 6 marks and rows 4 and 5 removed, min(4, 3)
    // gives 3. An emptied set gives -1, which show_row ignores.
    list_->show_row(std::min(rows.front(), static_cast<int>(marks_.size()) - 1));
}

void Tmarks_controller::copy() const
{
    if (marks_.empty())
        return;
    // The whole set as one text, in the form that paste reads back.
    QGuiApplication::clipboard()->setText(QString::fromStdString(marks_text(marks_.all())));
}

void Tmarks_controller::page_shown()
{
    // With no file open there is no key, so now is nullopt; owner_ also starts as nullopt, so the
    // first real file always differs.
    const std::optional<file_key> key = open_file_key();
    const std::optional<file_identity> now = key ? std::optional(key->identity) : std::nullopt;
    // Another identity, or no file, drops every mark, and marks_changed then redraws everything,
    // frames included. The same identity keeps the marks and only passes on the size, so notes
    // about a mark's reach follow a reload's new size.
    if (now != owner_) {
        owner_ = now;
        marks_.clear();
        model_->set_file_size(podaci.file_size);
        marks_changed();
        return;
    }
    model_->set_file_size(podaci.file_size);
    frame_page();
}

void Tmarks_controller::marks_changed()
{
    // The reset comes first because the model reads marks_ directly and must not keep stale rows.
    model_->reset();
    std::vector<byte_range> ranges;
    ranges.reserve(marks_.size());
    for (const mark& m : marks_.all())
        ranges.push_back(m.range());
    if (view_.map_marks)
        view_.map_marks(std::move(ranges));
    frame_page();
}

void Tmarks_controller::frame_page()
{
    // All bits clear means no frame; the set is still sent with no page or no file, so that old
    // frames go away.
    std::bitset<page_size> cells;
    const std::int32_t page = podaci.current_page;
    // A page number of 0 or less is taken as no page on show.
    if (page > 0 && !podaci.file_name.empty()) {
        // The page's bytes in the file: its cells past the end ("kraj") hold none.
        const byte_range shown = clipped({page_start(page), page_size}, podaci.file_size);
        for (const std::size_t index : marks_.overlapping(shown)) {
            const byte_range range = marks_[index].range();
            // The mark is cut to the page and then taken relative to its start: a mark over bytes
            // 100 to 199 on a page starting at 150 sets cells 0 to 49.
            const std::int64_t first = std::max(range.first, shown.first);
            const std::int64_t end = std::min(range.end(), shown.end());
            for (std::int64_t at = first; at < end; ++at)
                cells.set(static_cast<std::size_t>(at - shown.first));
        }
    }
    if (view_.frame_cells)
        view_.frame_cells(cells);
}

}  // namespace vantrel
