#include "ui/window/file_panel.h"

#include <QApplication>
#include <QStyle>
#include <QTimer>

#include "ui/base/counted_bytes.h"
#include "ui/base/language.h"
#include "ui/window/shown_file.h"
#include "ui/window/status_bar.h"

namespace vantrel {

Tfile_panel::Tfile_panel(Tstatus_bar* bar, std::function<std::optional<byte_range>()> selection, QObject* parent)
    : QObject(parent), bar_(bar), selection_(std::move(selection)), watch_(new Tfile_watch(this)),
      note_end_(new QTimer(this))
{
    note_end_->setSingleShot(true);
    note_end_->setInterval(note_time_ms);
    connect(note_end_, &QTimer::timeout, this, &Tfile_panel::show);
    connect(watch_, &Tfile_watch::changed, this, [this](file_change change) {
        change_ = change;
        show();
    });
    on_language_change(bar_, [this] { show(); });
}

void Tfile_panel::watch(const std::string& name, const file_status& seen)
{
    name_ = name;
    watch_->watch(name, seen);
    change_ = file_change::none;
    show();
}

void Tfile_panel::note(const QString& text)
{
    bar_->set_panel_text(4, text);
    bar_->set_panel_icon(4, QIcon());
    bar_->set_panel_tooltip(4, QString());
    note_end_->start();
}

void Tfile_panel::show()
{
    note_end_->stop();
    const file_notice notice = notice_for(change_, name_);
    QString text = notice.text;
    if (change_ == file_change::none) {
        if (const std::optional<byte_range> selected = selection_())
            text = tr("Izbor: %1").arg(bytes_text(selected->length));
    }
    bar_->set_panel_text(4, text);
    bar_->set_panel_icon(4,
                         notice.warning ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    bar_->set_panel_tooltip(4, notice.tooltip);
}

}  // namespace vantrel
