#pragma once
// A window on the offscreen platform with its two seams replaced: the open
// dialog answers with the file the test names, and error boxes are collected.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "test_files.h"
#include "ui/compare/compare_controller.h"
#include "ui/compare/compare_dialog.h"
#include "ui/find/find_controller.h"
#include "ui/find/text_pattern.h"
#include "ui/panes/histogram_controller.h"
#include "ui/panes/inspector_controller.h"
#include "ui/panes/map_controller.h"
#include "ui/panes/marks_controller.h"
#include "ui/panes/strings_controller.h"
#include "ui/selection/checksum_controller.h"
#include "ui/selection/checksum_dialog.h"
#include "ui/selection/copy_controller.h"
#include "ui/selection/save_controller.h"
#include "ui/selection/select_controller.h"
#include "ui/selection/select_dialog.h"
#include "ui/window/open_dialog.h"
#include "ui/window/status_bar.h"
#include "ui/window/un_editor.h"
#include "ui/window/version.h"
#include "ui_un_editor.h"

// Runs a helper that checks with QCOMPARE or QVERIFY, and ends the calling test
// function when the helper failed, as a failed check in that function would.
#define VANTREL_CHECK(call)                                                                                            \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

namespace vantrel::testing {

using test::fixture_byte;

// The part of type `Part` the window `w` hosts (ui/base/part.h): its child.
template <class Part>
Part& part_of(const Teditor& w)
{
    Part* part = w.findChild<Part*>();
    Q_ASSERT(part != nullptr);
    return *part;
}

// Whether a copy or a checksum job runs in `w`, and its run (its progress dialog).
inline bool copying(const Teditor& w)
{
    return part_of<Tcopy_controller>(w).running() || part_of<Tchecksum_controller>(w).running();
}
inline Tjob_run* copy_run(const Teditor& w)
{
    Tjob_run* copy = part_of<Tcopy_controller>(w).job_run();
    return copy != nullptr ? copy : part_of<Tchecksum_controller>(w).job_run();
}

// Writes a fixture file of `size` bytes in `dir` (test::write_fixture_file: sparse
// past the first 4 MiB, with the last 64 KiB written) and returns its path.
QString make_fixture_file(const QTemporaryDir& dir, const QString& name, std::int64_t size);

// Writes a file of `size` zero bytes (sparse) with each `bytes` of `at` written at
// its offset, in `dir`, and returns its path.
QString make_file_with(const QTemporaryDir& dir, const QString& name, std::int64_t size,
                       const std::vector<std::pair<std::int64_t, QByteArray>>& at);

// Writes 32 MiB of data (no hole, so that a search reads all of it) with `tail`
// after it, in `dir`, and returns its path.
QString make_dense_file(const QTemporaryDir& dir, const QString& name, const QByteArray& tail);

// Leaves out the offscreen platform's warnings that it cannot raise a window or
// grab the keyboard (said at every popup); every other message goes on as before.
// Idempotent.
void quiet_offscreen_warnings();

// Sends a wheel event of `delta_y` units (120 a notch; negative: towards the
// user) to the middle of `widget`.
void send_wheel(QWidget* widget, int delta_y);

// Drags `urls` onto the window and drops them, as a file manager does: true when
// the window took the drop. An open it starts is queued: it runs at the next
// turn of the event loop.
bool drop_urls(Teditor& w, const QList<QUrl>& urls);

// Sends a move of the pointer to `pos` with the left button held.
void send_held_move(QWidget* widget, QPoint pos);

// The table shows page `page` of a file of `size` bytes whose byte at offset k
// is byte_at(k), and "kraj" past its end (every cell "kraj" on page 0).
void verify_cells(Teditor& w, int page, std::int64_t size, const std::function<std::uint8_t(std::int64_t)>& byte_at);
// The same for a fixture file of `size` bytes (fixture_byte).
void verify_cells(Teditor& w, std::int64_t size, int page);
// The same for a file that holds `content`.
void verify_cells(Teditor& w, const QByteArray& content, int page);

// Everything the window shows of the open file, by name, to compare whole with
// QCOMPARE (which prints it line by line on a mismatch).
struct view_snapshot {
    std::int32_t page = 0;  // podaci.current_page
    int selector_count = 0;
    int selector_index = -1;
    int slider = 0;
    grid_cell cursor;
    bool viewer_shown = false;
    std::array<QString, Tstatus_bar::panel_count> panels;
    std::array<QString, 5> fields;  // "Ekran": Char(eng), Char(slo), Ord, Hex, Binary
    QStringList cells;              // every cell's bytes in hex, row by row, the ring included
    QString marked;                 // the page indexes of the marked cells, "3 4 5"
    friend bool operator==(const view_snapshot&, const view_snapshot&) = default;

    [[nodiscard]] QStringList lines() const;
};
char* toString(const view_snapshot& view);

struct error_shown {
    QString title;
    QString text;
    QString informative;  // the line below the text: the file the error concerns
};

class editor_fixture {
public:
    editor_fixture();
    ~editor_fixture();

    // Opens `path` through "Otvori" as the user confirming it in the dialog.
    void open(const QString& path);
    // Runs "Otvori" and cancels the dialog.
    void cancel_open();
    // The file the dialog answers with when "Otvori" runs by other means (its key).
    void set_next_file(const QString& path) { next_file_ = path; }

    Teditor& window() { return *window_; }
    // The part of type `Part` the window hosts.
    template <class Part>
    Part& part() const
    {
        return part_of<Part>(*window_);
    }
    QStringList error_texts() const;
    const std::vector<error_shown>& errors() const { return errors_; }

    // The status panel's text.
    QString panel(int index) const;

    // Everything the window shows of the open file.
    [[nodiscard]] view_snapshot view_state() const;

    // What the find and go-to dialogs answer next (nothing: cancelled), and the
    // answer to questions (yes or no). Questions and notices asked are collected.
    void set_find_answer(std::optional<find_request> answer) { find_answer_ = std::move(answer); }
    void set_go_to_answer(std::optional<QString> answer) { go_to_answer_ = std::move(answer); }
    void set_question_answer(bool yes) { question_answer_ = yes; }
    [[nodiscard]] const QStringList& questions() const { return questions_; }
    [[nodiscard]] const QStringList& notices() const { return notices_; }
    // The texts of the "O programu" boxes shown.
    [[nodiscard]] const QStringList& about_texts() const { return about_texts_; }
    // The request the find dialog was last opened with.
    [[nodiscard]] const find_request& find_dialog_given() const { return find_given_; }

    // What the name dialog of "Oznaci..." answers next (nothing: cancelled), and
    // the places it was asked for, in order.
    void set_mark_name_answer(std::optional<QString> answer) { mark_name_answer_ = std::move(answer); }
    [[nodiscard]] const QStringList& mark_places() const { return mark_places_; }

    // What the "Izaberi..." dialog answers next (nothing: cancelled).
    void set_select_answer(std::optional<select_request> answer) { select_answer_ = std::move(answer); }
    // What the checksum dialog answers next (nothing: cancelled); the targets it
    // was opened for, and the reports the results dialog was given, in order.
    void set_checksum_answer(std::optional<checksum_choice> answer) { checksum_answer_ = answer; }
    [[nodiscard]] const std::vector<checksum_target>& checksum_asked() const { return checksum_asked_; }
    [[nodiscard]] const std::vector<checksum_report>& checksum_reports() const { return checksum_reports_; }

    // Waits until no copy or checksum job runs; false when one still runs after `ms`.
    [[nodiscard]] bool wait_for_copy(int ms = 20000);

    // Waits until no search runs; false when one still runs after `ms`.
    [[nodiscard]] bool wait_for_search(int ms = 20000);

    // Compares the open file with `path` through "Uporedi sa..." (Ctrl+K), as the
    // user confirming it in the open dialog.
    void compare_with(const QString& path);
    // The summaries "Rezultat poredjenja" showed.
    [[nodiscard]] const std::vector<comparison_report>& reports() const { return reports_; }
    // Waits until no comparison's scan runs; false when one still runs after `ms`.
    [[nodiscard]] bool wait_for_scan(int ms = 20000);

private:
    std::unique_ptr<Teditor> window_;
    std::vector<error_shown> errors_;
    QString next_file_;
    bool confirm_ = true;
    std::optional<find_request> find_answer_;
    find_request find_given_;
    std::optional<QString> go_to_answer_;
    bool question_answer_ = false;
    QStringList questions_;
    QStringList notices_;
    QStringList about_texts_;
    std::optional<QString> mark_name_answer_;
    QStringList mark_places_;
    std::optional<select_request> select_answer_;
    std::optional<checksum_choice> checksum_answer_;
    std::vector<checksum_target> checksum_asked_;
    std::vector<checksum_report> checksum_reports_;
    std::vector<comparison_report> reports_;
};

}  // namespace vantrel::testing
