#include "ui/window/file_watch.h"

#include <QSocketNotifier>

#include <array>
#include <tuple>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

namespace vantrel {
namespace {

// The file is looked at this long after the first event about it; the events
// that come meanwhile wait for that look: at most one look a settle interval,
// however fast the file is written (a throttle, not a debounce, which a file
// written without pause would hold off for ever).
constexpr int settle_ms = 200;

// The folder a name lies in ("." for a bare name) and the name within it, as bytes.
std::pair<std::string, std::string> split_name(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return {".", name};
    return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

}  // namespace

file_change change_between(const file_status& seen, const std::optional<file_status>& now)
{
    if (!now)
        return file_change::deleted;
    if (now->identity != seen.identity)
        return file_change::replaced;
    if (now->size != seen.size || now->modified_ns != seen.modified_ns)
        return file_change::changed;
    return file_change::none;
}

Tfile_watch::Tfile_watch(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settle_ms);
    connect(&settle_, &QTimer::timeout, this, &Tfile_watch::report);
}

Tfile_watch::~Tfile_watch()
{
    stop();
}

void Tfile_watch::watch(const std::string& name, const file_status& seen)
{
    stop();
    name_ = name;
    seen_ = seen;
    reported_ = file_change::none;
    // The file itself is watched for its bytes and status; its folder only for
    // names that come and go, which tell of another file renamed over the name or
    // of the name removed. Events on the folder's other files are not asked for:
    // a busy folder (a log written beside the file) costs nothing. Names are
    // bytes here, which inotify takes as they are.
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0)
        return;  // without a watch the viewer still works; it only cannot tell
    std::string folder;
    std::tie(folder, base_) = split_name(name);
    file_watch_ = ::inotify_add_watch(inotify_, name.c_str(), IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE);
    folder_watch_ = ::inotify_add_watch(inotify_, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    if (file_watch_ < 0 && folder_watch_ < 0) {
        stop();
        return;
    }
    notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &Tfile_watch::drain_events);
}

void Tfile_watch::stop()
{
    settle_.stop();
    delete notifier_;
    notifier_ = nullptr;
    if (inotify_ >= 0)
        ::close(inotify_);
    inotify_ = -1;
    file_watch_ = -1;
    folder_watch_ = -1;
}

file_change Tfile_watch::check() const
{
    if (name_.empty())
        return file_change::none;
    try {
        return change_between(seen_, status_at(name_));
    } catch (const std::exception&) {
        // The name cannot be looked at any more (its folder went away, or lost
        // its permissions): to the user that is a file gone.
        return file_change::deleted;
    }
}

void Tfile_watch::drain_events()
{
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool concerns_file = false;
    for (ssize_t got; (got = ::read(inotify_, buffer.data(), buffer.size())) > 0;) {
        for (const char* at = buffer.data(); at < buffer.data() + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            concerns_file = concerns_file || event->wd == file_watch_ ||
                            (event->wd == folder_watch_ && event->len > 0 && base_ == event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    // The first event starts the interval; later ones ride on it.
    if (concerns_file && !settle_.isActive())
        settle_.start();
}

void Tfile_watch::report()
{
    const file_change now = check();
    if (now == reported_)
        return;
    reported_ = now;
    emit changed(now);
}

}  // namespace vantrel
