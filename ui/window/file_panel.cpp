/*
 * Drives the status bar's fifth panel, at index 4, from a file watch and a selection callback.
 * Each change the watch reports is kept in change_, then shown. watch() resets change_ to none for
 * the newly opened file. While a change is on record, its notice takes precedence; otherwise the
 * panel shows the selection's length.
 */
#include "ui/window/file_panel.h"

#include <QApplication>
#include <QStyle>

#include "ui/base/counted_bytes.h"
#include "ui/window/shown_file.h"
#include "ui/window/status_bar.h"

namespace vantrel {

Tfile_panel::Tfile_panel(Tstatus_bar* bar, std::function<std::optional<byte_range>()> selection, QObject* parent)
    : QObject(parent), bar_(bar), selection_(std::move(selection)), watch_(new Tfile_watch(this))
{
    connect(watch_, &Tfile_watch::changed, this, [this](file_change change) {
        // The change is kept so that later show() calls, made for the selection, still show its
        // notice.
        change_ = change;
        show();
    });
}

void Tfile_panel::watch(const std::string& name, const file_status& seen)
{
    name_ = name;
    watch_->watch(name, seen);
    // This is reset after the watch starts, since a newly read file has nothing yet to tell.
    change_ = file_change::none;
    show();
}

void Tfile_panel::show()
{
    const file_notice notice = notice_for(change_, name_);
    QString text = notice.text;
    if (change_ == file_change::none) {
        // A callback that returns nothing leaves the notice's text for no change.
        if (const std::optional<byte_range> selected = selection_())
            text = QStringLiteral("Izbor: ") + bytes_text(selected->length);
    }
    bar_->set_panel_text(4, text);
    bar_->set_panel_icon(4,
                         notice.warning ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    bar_->set_panel_tooltip(4, notice.tooltip);
}

}  // namespace vantrel
