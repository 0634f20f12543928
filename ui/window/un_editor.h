#pragma once
// The viewer window and the routines that tie its controls to the open file.
//
// "The ring": row and column 0 and 17 of the table, hidden (size 0) once a file is
// open; the cursor can still step into them, and tabelaClick carries it on from
// there into the next or previous row or page.
//
// The window hosts its parts (find, the selection, copies and checksums, the
// comparison, the tool panes): each is a child QObject of the window (a test finds
// it with findChild), hears the notices of ui/base/part.h and moves the view only
// through the routines below.

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/byte_range.h"
#include "core/file_pages.h"
#include "ui/grid/grid_nav.h"
#include "ui/window/viewer.h"
#include "ui/window/window_parts.h"

class QActionGroup;
class QFileDialog;

namespace Ui {
class Teditor;
}

namespace vantrel {

class Tfile_panel;
class Topen_dialog;
class opened_file;

class Teditor : public QMainWindow, private Tviewer {
    Q_OBJECT
public:
    explicit Teditor(QWidget* parent = nullptr);
    ~Teditor() override;

    // The controls of the form (un_editor.ui), by their names there; include
    // "ui_un_editor.h" to reach them.
    [[nodiscard]] const Ui::Teditor& form() const override { return *ui_; }

    // The event handlers of the window's own controls and commands, named after
    // their control and event. Each is reached from Qt through guarded(), so their
    // errors end in the error box.
    void FormCreate();
    void FormClose();
    void tabelaClick();
    void sledeciClick();
    void prethodniClick();
    void combo_pozClick();
    void TrackBarChange();
    void Otvori1Click();
    void Ponovoucitaj1Click();
    void Izlaz1Click();

    // Opens the file `name` (its bytes, as the system names it) as a confirmed
    // "Otvori" would: the same open, the same view preparation, the same errors.
    // Used by the dialog, by drag and drop and by the command line.
    void open_confirmed(const std::string& name);

    // The byte the cursor stands on, counted from 0 in the file.
    [[nodiscard]] std::int64_t cursor_offset() const override;
    // The selected bytes of the open file; nothing when none are selected.
    [[nodiscard]] std::optional<byte_range> selection() const;

    // The open dialog, made on first use, ready for a run: its name field empty,
    // its folder the one the user was in last.
    [[nodiscard]] QFileDialog* dialog_otvori();

    // The parts the window hosts; the routines below tell them their notices.
    [[nodiscard]] const window_parts& parts() const { return parts_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc not taken by the control that has the focus clears the selection.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The commands: each enabled while it can be used.
    void enable_commands();
    // Makes `next` the open file and shows it through `show`, then watches it. When
    // `show` fails, the earlier file and everything the view showed of it come
    // back as they were, and the error goes on. Every change of the file on show
    // goes through here: every part is told before the new file is shown, so that
    // nothing of the file shown before (a job, a mark, a second file) outlives it.
    void show_instead(opened_file next, const std::function<void()>& show);
    // After a reload: page `page` and the cursor at `cursor` where the new size
    // still has them.
    void show_reloaded_view(std::int32_t page, grid_cell cursor);
    // The file on show in the title (with the compared one), its path in the
    // accessible description.
    void show_file_name();
    // The window as its parts see it (editor_viewer.cpp).
    QMainWindow& main_window() override { return *this; }
    [[nodiscard]] std::optional<std::int64_t> cursor_byte() const override;
    [[nodiscard]] const shown_page& page_on_show() const override;
    void show_byte(std::int64_t offset) override;
    void show_page(std::int32_t page) override;
    void turn_pages(int pages) override;
    [[nodiscard]] std::optional<std::string> pick_file(pick_purpose purpose) override;
    void selection_changed() override;
    void comparing_changed() override;

    std::unique_ptr<Ui::Teditor> ui_;
    window_parts parts_;
    Tfile_panel* file_panel_ = nullptr;    // status panel 4
    QActionGroup* view_choice_ = nullptr;  // "Znakovi" or "Hex"
    bool centred_ = false;
    std::unique_ptr<Topen_dialog> dialog_otvori_;
};

// The one window of the program (null while none exists): set by Teditor's
// constructor, cleared by its destructor. Only one Teditor exists at a time; the
// routines below, which work on it, need it to exist.
extern Teditor* editor;

// The page on show as it was loaded, its number and bytes (page 0 and no bytes
// before an open): what the parts read of the page, not the cells' texts. A
// failed open that puts the earlier view back puts this back with it.
[[nodiscard]] const shown_page& page_on_show();

// Makes page n current and shows it: the slider, the selector, the table and the
// kilobyte panel, then tells the parts (the cursor now stands on another byte).
// The cursor panels and the "Ekran" fields keep their texts. Page 0 and pages
// past the end show an empty page. The only writer of podaci.current_page but for
// the view put back after a failed open (view_memo), which gives back the page it
// showed.
void set_page(std::int32_t n);

// Shows the current page in the table and status panel 3, then tells the parts.
void show_page();

// Fills status panels 0 to 2 and the "Ekran" fields for the cursor's cell, then
// tells the parts.
void show_position();

// Prepares the view after an open: ring hidden, selector filled, page 1, cursor
// at column 1, row 1.
void reset_view();

}  // namespace vantrel
