#pragma once
// Notices when the viewed file changes on disk: its size or modification time,
// another file renamed over its name, or its name removed. It only tells; the
// view is read again only on the user's command.
//
// inotify directly rather than QFileSystemWatcher: a file's watch there follows
// its inode, so another file renamed over the name goes unseen unless the whole
// folder is watched too, and a folder's watch reports every change in it without
// naming the entry: a log written beside the file would wake the window at each
// write. Here the folder's watch asks only for names that come and go, and each
// event names its entry.

#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

#include "core/record_file.h"

class QSocketNotifier;

namespace vantrel {

enum class file_change {
    none,
    changed,   // same file, other size or modification time
    replaced,  // the name leads to another file
    deleted,   // the name leads nowhere
};

// What became of a file seen as `seen`, now that its name leads to `now`.
[[nodiscard]] file_change change_between(const file_status& seen, const std::optional<file_status>& now);

class Tfile_watch : public QObject {
    Q_OBJECT
public:
    explicit Tfile_watch(QObject* parent = nullptr);
    ~Tfile_watch() override;

    // Watches `name` (bytes), which stood as `seen` when it was opened; forgets
    // what it watched before. Changes are reported by changed(), at most once a
    // settle interval, so that a file written without pause costs little.
    void watch(const std::string& name, const file_status& seen);
    void stop();

    // Looks at the file now and reports what became of it.
    [[nodiscard]] file_change check() const;

signals:
    void changed(file_change change);

private:
    void drain_events();
    void report();

    int inotify_ = -1;
    int file_watch_ = -1;    // the file's own watch
    int folder_watch_ = -1;  // its folder's, for names only
    std::string base_;       // the file's name within its folder
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
    std::string name_;
    file_status seen_;
    file_change reported_ = file_change::none;
};

}  // namespace vantrel
