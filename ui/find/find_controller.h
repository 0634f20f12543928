#pragma once
// Find and go to: what the user asked last, the search that runs, the question
// whether to go on from the other end, and the place found. The dialogs ask
// (find_dialog.h), the core scans (core/byte_search.h) on a thread of its own
// (base/job_run.h), and the window shows the place through the routines every
// page and cursor change take: the controller only holds the find together.

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/byte_pattern.h"
#include "core/byte_range.h"
#include "core/byte_search.h"
#include "ui/base/job_run.h"
#include "ui/base/part.h"
#include "ui/find/text_pattern.h"

class QWidget;

namespace vantrel {

class Tfind_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the view it finds in: the cursor's byte
    // (counted from 0 in the file), a way to show a place found (the byte at
    // `offset` becomes the cursor's, and `length` bytes from it are marked; the
    // selection stays when `in_selection`, else it goes), and the selection a find
    // may be limited to (nothing: none).
    struct view {
        std::function<std::int64_t()> cursor_offset;
        std::function<void(std::int64_t offset, int length, bool in_selection)> show_found;
        std::function<std::optional<byte_range>()> selection;
    };

    // `window` is the parent of the dialogs and the search's progress.
    Tfind_controller(QWidget* window, view shown);
    ~Tfind_controller() override;

    // "Trazi...": asks what to find, then searches from the cursor's byte itself
    // (right after an open a pattern at offset 0 is found). "U izabranom" searches
    // the selection as it stands, from its first (last) byte, and says so when
    // nothing is selected.
    void find();
    // "Trazi dalje" / "Trazi nazad": the last find again, after (before) the
    // cursor's byte; with no find made yet, asks for one. A find limited to the
    // selection keeps it (its match is framed inside), and goes on within the
    // selection as it stands; with none (any more), within the whole file.
    void find_again(search_direction direction);
    // "Idi na...": asks for an offset and shows it.
    void go_to();

    // Stops a running search and waits for its thread.
    void stop() { search_.stop(); }
    // notices
    void file_changed() override { stop(); }

    // The search that runs (its progress dialog), if any.
    [[nodiscard]] bool searching() const { return search_.running(); }
    [[nodiscard]] Tjob_run* search_run() const { return search_.run(); }

private:
    // Searches for the last pattern from `start`, within `within` (nothing: the
    // whole file).
    void start_search(search_direction direction, std::int64_t start, std::optional<byte_range> within, bool wrapped);
    void not_found(search_direction direction, std::int64_t start, std::optional<byte_range> within, bool wrapped);
    [[nodiscard]] bool can_start() const;

    QWidget* window_;
    view view_;
    std::optional<find_request> last_find_;
    std::optional<byte_pattern> last_pattern_;
    Tjob_slot search_;
};

}  // namespace vantrel
