#pragma once
// The viewer window and the routines that tie its controls to the open file.
//
// "The ring": row and column 0 and 17 of the table, hidden (size 0) once a file is
// open; the cursor can still step into them, and tabelaClick carries it on from
// there into the next or previous row or page.

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/byte_range.h"
#include "ui/grid/grid_nav.h"

class QActionGroup;
class QFileDialog;

namespace Ui {
class Teditor;
}

namespace vantrel {

class Tcopy_controller;
class Tcompare_controller;
class Tfile_watch;
class Tfind_controller;
class Thelp;
class Tselect_controller;
class Thistogram_controller;
class Tinspector;
class Tjob_run;
class Tmap_controller;
class Topen_dialog;
class Ttool_pane;
class opened_file;
struct shown_page;
enum class file_change;

// The program's version and the window's caption after start-up.
inline constexpr const char* program_version = VANTREL_VERSION;
inline constexpr const char* editor_caption = "Vantrel " VANTREL_VERSION;

class Teditor : public QMainWindow {
    Q_OBJECT
public:
    explicit Teditor(QWidget* parent = nullptr);
    ~Teditor() override;

    // The controls of the form (un_editor.ui), by their names there; include
    // "ui_un_editor.h" to reach them.
    [[nodiscard]] const Ui::Teditor& form() const { return *ui_; }

    // The event handlers, named after their control and event. Each is reached
    // from Qt through guarded(), so their errors end in the error box.
    void FormCreate();
    void FormClose();
    void tabelaClick();
    void sledeciClick();
    void prethodniClick();
    void combo_pozClick();
    void TrackBarChange();
    void Otvori1Click();
    void Ponovoucitaj1Click();
    void Trazi1Click();
    void Trazidalje1Click();
    void Trazinazad1Click();
    void Idina1Click();
    void Izlaz1Click();
    void Znakovi1Click();
    void Hex1Click();
    void Inspektor1Click();
    void Tasteri1Click();
    void Oprogramu1Click();
    void Izaberisve1Click();
    void Izaberi1Click();
    void Kopiraj1Click();
    void Hexsarazmacima1Click();
    void Hexbezrazmaka1Click();
    void Cniz1Click();
    void Pythonbajtovi1Click();
    void Base641Click();
    void Tekst12501Click();
    void Tekst12521Click();
    void TekstUTF81Click();
    void Kopirajpoziciju1Click();
    void Kontrolnesume1Click();
    void Uporedisa1Click();
    void Zavrsiporedjenje1Click();
    void Sledecarazlika1Click();
    void Prethodnarazlika1Click();
    void Rezultatporedjenja1Click();
    void Mapa1Click();
    void Histogram1Click();

    // Opens the file `name` (its bytes, as the system names it) as a confirmed
    // "Otvori" would: the same open, the same view preparation, the same errors.
    // Used by the dialog, by drag and drop and by the command line.
    void open_confirmed(const std::string& name);

    // The byte the cursor stands on, counted from 0 in the file.
    [[nodiscard]] std::int64_t cursor_offset() const;

    // True while a search runs; the run (its progress dialog) for tests.
    [[nodiscard]] bool searching() const;
    [[nodiscard]] Tjob_run* search_run() const;

    // The selected bytes of the open file; nothing when none are selected.
    [[nodiscard]] std::optional<byte_range> selection() const;
    // True while a copy or checksum job runs; the run (its progress dialog) for tests.
    [[nodiscard]] bool copying() const;
    [[nodiscard]] Tjob_run* copy_run() const;

    // The open dialog, made on first use, ready for a run: its name field empty,
    // its folder the one the user was in last.
    [[nodiscard]] QFileDialog* dialog_otvori();

    // The tool panes, docked beside and below the window's own area, which keeps
    // its size: the window grows by the panes shown. Each is hidden while its
    // menu item is off.
    [[nodiscard]] Ttool_pane* inspector_pane() const { return inspector_pane_; }
    [[nodiscard]] Ttool_pane* map_pane() const { return map_pane_; }
    [[nodiscard]] Ttool_pane* histogram_pane() const { return histogram_pane_; }

    // The value inspector, the inspector pane's content: null until "Inspektor"
    // first opens the pane, then kept.
    [[nodiscard]] Tinspector* inspector() const { return inspector_; }
    // The file map and the histogram, whose marks and selection other parts of
    // the window set.
    [[nodiscard]] Tmap_controller* file_map() const { return map_; }
    [[nodiscard]] Thistogram_controller* histogram() const { return histogram_; }

    // The "Pomoc" menu's commands (the list of keys, once shown, for tests).
    [[nodiscard]] Thelp* help() const { return help_; }
    // The comparison with a second file ("Uporedi sa..."): on or not, the second
    // file, its scan.
    [[nodiscard]] Tcompare_controller* comparison() const { return compare_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc not taken by the control that has the focus clears the selection.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Makes `next` the open file and shows it through `show`, then watches it. When
    // `show` fails, the earlier file and everything the view showed of it come
    // back as they were, and the error goes on. Every change of the file on show
    // goes through here: what belongs to the file shown before (a running search)
    // ends here and nowhere else.
    void show_instead(opened_file next, const std::function<void()>& show);
    // Ends what belongs to the file shown before, now that another (or the same one
    // read again) is on show: a running job is stopped and waited for, marks and
    // choices made on the earlier file go.
    void forget_file_state();
    // After a reload: page `page` and the cursor at `cursor` where the new size
    // still has them.
    void show_reloaded_view(std::int32_t page, grid_cell cursor);
    // Starts watching the open file as it stands now; the fifth panel says nothing.
    void watch_file();
    // The fifth panel: what became of the open file on disk, its path in the tooltip.
    void show_file_change(file_change change);
    // The open file's name in the title, its path in the accessible description.
    void show_file_name();
    // Status panel 4: the notice of a file change while one is on show, else the
    // selection's length, else nothing.
    void show_fifth_panel();
    // While a file is compared and the map is shown, the map's bins that hold a
    // difference are found and marked; else the marks go.
    void mark_differing_bins();
    // The byte at `offset` becomes the cursor's byte, its page shown; the `length`
    // bytes from it that lie on that page are marked. The selection goes: a find
    // or a go-to shows a place of its own.
    void show_found(std::int64_t offset, int length);
    // The byte at `offset` becomes the cursor's byte, its page shown.
    void show_byte(std::int64_t offset);
    // The byte the cursor stands on; nothing while it stands on no byte cell or no
    // file is open.
    [[nodiscard]] std::optional<std::int64_t> cursor_byte() const;

    friend void show_selection();
    // The tool panes made, docked and hidden (editor_panes.cpp).
    void set_up_panes();
    // A comparison began or ended: the commands that need one, and the inspector.
    void show_comparing(bool comparing);

    std::unique_ptr<Ui::Teditor> ui_;
    Tfile_watch* watch_ = nullptr;
    Tfind_controller* find_ = nullptr;
    Tselect_controller* select_ = nullptr;
    Tcopy_controller* copy_ = nullptr;
    file_change shown_change_{};  // the notice on show in status panel 4
    Tcompare_controller* compare_ = nullptr;
    QActionGroup* view_choice_ = nullptr;  // "Znakovi" or "Hex"
    Tinspector* inspector_ = nullptr;
    Thelp* help_ = nullptr;
    Tmap_controller* map_ = nullptr;
    Thistogram_controller* histogram_ = nullptr;
    Ttool_pane* inspector_pane_ = nullptr;
    Ttool_pane* map_pane_ = nullptr;
    Ttool_pane* histogram_pane_ = nullptr;
    bool centred_ = false;
    std::unique_ptr<Topen_dialog> dialog_otvori_;
};

// The one window of the program (null while none exists): set by Teditor's
// constructor, cleared by its destructor. Only one Teditor exists at a time; the
// routines below, which work on it, need it to exist.
extern Teditor* editor;

// The page on show as it was loaded, its number and bytes (page 0 and no bytes
// before an open): what the comparison and the histogram read of the page, not
// the cells' texts. A failed open that puts the earlier view back puts this back
// with it.
[[nodiscard]] const shown_page& page_on_show();

// Makes page n current and shows it: the slider, the selector, the table, the
// kilobyte panel, the inspector (the cursor now stands on another byte), the
// page's mark on the map and the page's histogram. The cursor panels and the
// "Ekran" fields keep their texts. Page 0 and pages past the end show an empty
// page. The only writer of podaci.current_page but for the view put back after
// a failed open (view_memo), which gives back the page it showed.
void set_page(std::int32_t n);

// Shows the current page in the table and status panel 3. Both this and set_page
// mark, while a comparison is on, the page's bytes that differ from the compared
// file's.
void show_page();

// Fills status panels 0 to 2, the "Ekran" fields and the inspector for the
// cursor's cell.
void show_position();

// Prepares the view after an open: ring hidden, selector filled, page 1, cursor
// at column 1, row 1.
void reset_view();

// Shows in the inspector, while it is open, the values that start at the
// cursor's byte, read from the file; a failed read is said in the inspector.
void inspect_cursor();

// Tells the panes that follow the page which page is on show: the map marks it,
// the histogram counts it.
void show_page_in_panes();

// Shows the selection: marks its bytes on the page on show, and writes its
// offsets and length in the inspector and, when no notice of a file change is on
// show, its length in status panel 4.
void show_selection();

}  // namespace vantrel
