#include "ui/window/un_editor.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QFile>
#include <QLayout>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/byte_text.h"
#include "core/errors.h"
#include "core/file_pages.h"
#include "core/round.h"
#include "ui/base/byte_glyph.h"
#include "ui/base/error_box.h"
#include "ui/compare/compare_controller.h"
#include "ui/find/find_controller.h"
#include "ui/grid/page_cells.h"
#include "ui/panes/histogram_controller.h"
#include "ui/panes/inspector.h"
#include "ui/select/copy_controller.h"
#include "ui/select/select_controller.h"
#include "ui/panes/map_controller.h"
#include "ui/panes/map_pane.h"
#include "ui/window/accessible.h"
#include "ui/window/file_watch.h"
#include "ui/window/first_run_hint.h"
#include "ui/window/help.h"
#include "ui/window/key_table.h"
#include "ui/window/open_dialog.h"
#include "ui/window/qt_words.h"
#include "ui/window/shown_file.h"
#include "ui/window/view_memo.h"
#include "ui_un_editor.h"

namespace vantrel {

Teditor* editor = nullptr;

namespace {

// The page on show as it was loaded (page_on_show()).
shown_page loaded_page;

constexpr int ring_first = 0;
constexpr int ring_last = grid_last;

// The name as bytes for open(2). Qt decodes file names that are not valid UTF-8
// with U+FFFD in place of the bad bytes; such a name could only reach a
// different file, so it is refused.
std::string file_name_bytes(const QString& name)
{
    if (name.contains(QChar::ReplacementCharacter))
        throw io_error::of(io_code::invalid_filename);
    const QByteArray bytes = QFile::encodeName(name);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A local file URL's path as the bytes it names: the percent-encoded bytes of a
// name that is not UTF-8 come through unchanged, which toLocalFile() would lose.
std::string local_file_bytes(const QUrl& url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

QString decimal(std::int64_t n)
{
    return QString::number(n);
}

// a / b in extended precision, rounded; b == 0 raises the floating-point error.
std::int64_t round_quotient(extended a, extended b)
{
    return round_even(checked_divide(a, b));
}

void show_glyph(QLineEdit* field, code_page page, int v)
{
    // The character of code 0 shows as an empty field; a placeholder is dimmed.
    // The palette is touched only when that changes: setting it on every cursor
    // move would restyle the field each time.
    const byte_glyph* glyph = v == 0 ? nullptr : &glyph_for(page, static_cast<std::uint8_t>(v));
    const bool dimmed = glyph != nullptr && glyph->placeholder;
    const QPalette& parent = field->parentWidget()->palette();
    const QColor& ink = parent.color(dimmed ? QPalette::PlaceholderText : QPalette::Text);
    if (field->palette().color(QPalette::Text) != ink) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, ink);
        field->setPalette(palette);
    }
    field->setText(glyph != nullptr ? glyph->text : QString());
}

// The labels of the "Ekran" box are laid out for a narrow 8-point face, the one
// viewer_font() brings, in which each shows whole in `room`. Where that face is
// missing, a wider system font would run them under their fields: then all of
// them get the one smaller size at which each shows whole, so that they still
// read as one column.
void fit_labels(const std::array<QLabel*, 5>& labels, int room)
{
    QFont font = labels.front()->font();
    const auto all_fit = [&labels, room](const QFont& face) {
        const QFontMetrics metrics(face);
        return std::all_of(labels.begin(), labels.end(), [&metrics, room](const QLabel* label) {
            return metrics.horizontalAdvance(label->text()) <= room;
        });
    };
    while (!all_fit(font) && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    for (QLabel* label : labels) {
        if (label->font() != font)
            label->setFont(font);
        label->resize(room, label->height());
    }
}

// Marks the differences of the page on show from the compared file, while a
// comparison is on.
void mark_differences()
{
    if (Tcompare_controller* comparison = editor->comparison())
        comparison->page_shown();
}

// Marks the selected bytes that lie on the page on show: the one part of the
// selection's showing that changes with the page.
void mark_selection_on_page()
{
    editor->form().tabela->set_marks(TstringGrid::cell_mark::selection,
                                     page_selection(editor->selection(), podaci.current_page));
}

// Puts the slider and the selector at page n (writes by the program: they run
// no handler).
void point_page_controls(std::int32_t n)
{
    const extended kbytes = static_cast<extended>(podaci.file_size) / 1024;
    const std::int64_t position = round_even(checked_divide(static_cast<extended>(n) / 4, kbytes) * 100);
    editor->form().TrackBar->setValue(static_cast<int>(
        std::clamp<std::int64_t>(position, editor->form().TrackBar->minimum(), editor->form().TrackBar->maximum())));
    editor->form().combo_poz->setCurrentIndex(n - 1);
}

// Shows `page`, the current page's bytes, in the table and status panel 3.
void show_loaded_page(const Tslog& page)
{
    editor->form().StatusBar->set_panel_text(
        3, decimal(round_quotient(podaci.current_page, 4)) + u'/' +
               decimal(round_quotient(static_cast<extended>(podaci.file_size), 1024)) + QStringLiteral(" Kbytes"));
    for (int k = 0; k < page_size; ++k) {
        const grid_cell cell = page_cell(k);
        if (k < page.length)
            editor->form().tabela->set_cell(cell.col, cell.row,
                                            std::string_view(reinterpret_cast<const char*>(&page.data[k]), 1));
        else
            editor->form().tabela->set_cell(cell.col, cell.row, end_text);
    }
    loaded_page = {podaci.current_page, page};
    mark_differences();
}

// Turns to page n for a cursor that crossed into the hidden ring. When the page
// cannot be shown (the file changed on disk) the error goes on to the user, and
// the cursor steps back to `row` of the page still on show instead of staying
// in a row the user cannot see.
void turn_page_or_step_back(std::int32_t n, int row)
{
    try {
        set_page(n);
    } catch (...) {
        editor->form().tabela->set_row(row);
        throw;
    }
}

// After an open, or a cancel with a file open: the view prepared, the viewer
// shown, the keyboard focus in the table.
void show_opened_view()
{
    reset_view();
    editor->form().grupa_editor->setVisible(true);
    editor->form().tabela->setFocus();
}

}  // namespace

Teditor::Teditor(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::Teditor>())
{
    // The routines below reach the window through `editor`: there is one.
    Q_ASSERT_X(editor == nullptr, "Teditor", "one window at a time");
    editor = this;
    install_accessible_factory();
    install_qt_words();
    // One face for the whole program: menus, dialogs and message boxes are windows
    // of their own, which take the application's font, not the window's.
    QApplication::setFont(viewer_font());
    ui_->setupUi(this);

    setFont(viewer_font());

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/vantrel-32.png")));
    ui_->Otvori1->setIcon(
        QIcon::fromTheme(QStringLiteral("document-open"), QIcon(QStringLiteral(":/icons/otvori.png"))));
    ui_->Izlaz1->setIcon(
        QIcon::fromTheme(QStringLiteral("application-exit"), QIcon(QStringLiteral(":/icons/izlaz.png"))));
    ui_->client->setFixedSize(657, 377);
    // The boxes inside the viewer cover its own caption, as children drawn over it.
    for (QGroupBox* box : {ui_->grupa_tabela, ui_->grupa_slog, ui_->grupa_ekran})
        box->setAutoFillBackground(true);
    fit_labels({ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4, ui_->Label5},
               ui_->edit_chr->x() - ui_->Label1->x() - 1);
    ui_->StatusBar->raise();
    ui_->grupa_editor->setVisible(false);
    setAcceptDrops(true);

    // Handlers connect only to what the user causes; the program's own writes of
    // the slider's position and the selector's index raise nothing.
    ui_->tabela->set_on_click([this] { tabelaClick(); });
    connect_handler(ui_->sledeci, &QPushButton::clicked, this, &Teditor::sledeciClick);
    connect_handler(ui_->prethodni, &QPushButton::clicked, this, &Teditor::prethodniClick);
    connect_handler(ui_->combo_poz, &QComboBox::activated, this, &Teditor::combo_pozClick);
    connect_handler(ui_->TrackBar, &QSlider::actionTriggered, this, &Teditor::TrackBarChange);
    // Letting go of the thumb is a move of the user's too, also where it started.
    connect_handler(ui_->TrackBar, &QSlider::sliderReleased, this, &Teditor::TrackBarChange);
    // "Znakovi" and "Hex" are one choice, shown as radio items. The group lets the
    // chosen one be unchecked, so that Ctrl+H ("Hex") also leads back; the
    // handlers then check "Znakovi", and one of the two is always chosen.
    view_choice_ = new QActionGroup(this);
    view_choice_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    view_choice_->addAction(ui_->Znakovi1);
    view_choice_->addAction(ui_->Hex1);
    // Each command of the menus runs its routine.
    const std::pair<QAction*, void (Teditor::*)()> commands[] = {
        {ui_->Otvori1, &Teditor::Otvori1Click},
        {ui_->Ponovoucitaj1, &Teditor::Ponovoucitaj1Click},
        {ui_->Izlaz1, &Teditor::Izlaz1Click},
        {ui_->Trazi1, &Teditor::Trazi1Click},
        {ui_->Trazidalje1, &Teditor::Trazidalje1Click},
        {ui_->Trazinazad1, &Teditor::Trazinazad1Click},
        {ui_->Idina1, &Teditor::Idina1Click},
        {ui_->Znakovi1, &Teditor::Znakovi1Click},
        {ui_->Hex1, &Teditor::Hex1Click},
        {ui_->Inspektor1, &Teditor::Inspektor1Click},
        {ui_->Tasteri1, &Teditor::Tasteri1Click},
        {ui_->Oprogramu1, &Teditor::Oprogramu1Click},
        {ui_->Izaberisve1, &Teditor::Izaberisve1Click},
        {ui_->Izaberi1, &Teditor::Izaberi1Click},
        {ui_->Kopiraj1, &Teditor::Kopiraj1Click},
        {ui_->Hexsarazmacima1, &Teditor::Hexsarazmacima1Click},
        {ui_->Hexbezrazmaka1, &Teditor::Hexbezrazmaka1Click},
        {ui_->Cniz1, &Teditor::Cniz1Click},
        {ui_->Pythonbajtovi1, &Teditor::Pythonbajtovi1Click},
        {ui_->Base641, &Teditor::Base641Click},
        {ui_->Tekst12501, &Teditor::Tekst12501Click},
        {ui_->Tekst12521, &Teditor::Tekst12521Click},
        {ui_->TekstUTF81, &Teditor::TekstUTF81Click},
        {ui_->Kopirajpoziciju1, &Teditor::Kopirajpoziciju1Click},
        {ui_->Kontrolnesume1, &Teditor::Kontrolnesume1Click},
        {ui_->Uporedisa1, &Teditor::Uporedisa1Click},
        {ui_->Zavrsiporedjenje1, &Teditor::Zavrsiporedjenje1Click},
        {ui_->Sledecarazlika1, &Teditor::Sledecarazlika1Click},
        {ui_->Prethodnarazlika1, &Teditor::Prethodnarazlika1Click},
        {ui_->Rezultatporedjenja1, &Teditor::Rezultatporedjenja1Click},
        {ui_->Mapa1, &Teditor::Mapa1Click},
        {ui_->Histogram1, &Teditor::Histogram1Click},
    };
    for (const auto& [action, routine] : commands)
        connect_handler(action, &QAction::triggered, this, routine);

    // Every command has its key, from the one table the help lists (key_table.h);
    // Alt+E (the menu title's mnemonic) and F10 open the menu.
    auto* menu_key = new QShortcut(this);
    menu_key->setObjectName(QStringLiteral("taster_meni"));
    connect(menu_key, &QShortcut::activated, this,
            [this] { ui_->MainMenu1->setActiveAction(ui_->Editor1->menuAction()); });
    apply_key_table(*this);
    help_ = new Thelp(this);
    new Tfirst_run_hint(ui_->client, QRect(0, 0, ui_->client->width(), ui_->StatusBar->y()), ui_->grupa_editor,
                        ui_->Otvori1);

    find_ = new Tfind_controller(this, {[this] { return cursor_offset(); },
                                        [this](std::int64_t offset, int length) { show_found(offset, length); },
                                        [this] { return selection(); }});
    select_ = new Tselect_controller(
        this, {[this] { return cursor_byte(); }, [this](std::int64_t offset) { show_byte(offset); }, show_selection});
    copy_ = new Tcopy_controller(this, {[this] { return selection(); }, [this] { return cursor_byte(); }});
    // Shift with a key of the table extends the selection, a plain move clears it;
    // the mouse selects within the page. Either way the cursor moves as before.
    ui_->tabela->set_on_key(
        [this](bool shift, const std::function<void()>& handle) { select_->key_move(shift, handle); });
    ui_->tabela->set_on_pointer([this](const TstringGrid::pointer_move& move) {
        const auto byte_of = [](grid_cell cell) {
            const grid_cell on_page{std::clamp(cell.col, 1, page_cols), std::clamp(cell.row, 1, page_rows)};
            return (std::int64_t{podaci.current_page} - 1) * page_size + page_index(on_page);
        };
        select_->pointer_move(byte_of(move.from), byte_of(move.to), move.press, move.shift);
    });
    dialog_otvori_ = std::make_unique<Topen_dialog>(this);
    compare_ = new Tcompare_controller(
        this, {[this]() -> std::optional<std::string> {
                   // The second file is chosen as a file to open is, in the same dialog.
                   QString file_name;
                   if (!open_dialog()(*dialog_otvori_, file_name))
                       return std::nullopt;
                   return file_name_bytes(file_name);
               },
               [this] { return cursor_offset(); }, []() -> const shown_page& { return page_on_show(); },
               [this](std::int64_t offset) { show_found(offset, 0); },
               [this](int first, int count) { ui_->tabela->set_mark(first, count); },
               [this](const page_differences& differing, std::span<const std::uint8_t> compared) {
                   ui_->tabela->set_marks(TstringGrid::cell_mark::difference, differing);
                   ui_->tabela->set_compared_bytes(compared);
               },
               [this](bool comparing) { show_comparing(comparing); }});

    set_up_panes();

    watch_ = new Tfile_watch(this);
    connect(watch_, &Tfile_watch::changed, this, [this](file_change change) { show_file_change(change); });

    guarded([this] { FormCreate(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Teditor::~Teditor()
{
    // The panes' jobs report to the window's thread: they end before it goes.
    map_->stop();
    histogram_->stop();
    if (editor == this)
        editor = nullptr;
}

void Teditor::FormCreate()
{
    for (int n = 1; n <= page_rows; ++n) {
        const std::string label = std::to_string(n);
        ui_->tabela->set_cell(ring_first, n, label);
        ui_->tabela->set_cell(n, ring_first, label);
    }
}

void Teditor::FormClose()
{
    // A search, a copy, a comparison's scan, the map or a count still running is
    // stopped, and its thread waited for, first.
    find_->stop();
    copy_->stop();
    compare_->stop();
    map_->stop();
    histogram_->stop();
    close_file();
}

void Teditor::closeEvent(QCloseEvent* event)
{
    if (guarded([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();  // an error while closing keeps the window open
}

void Teditor::keyPressEvent(QKeyEvent* event)
{
    // Not a shortcut: one would take Esc from the inspector's window too.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        guarded([this] { select_->clear(); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Teditor::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    if (const QScreen* desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Teditor::tabelaClick()
{
    // Each rule reads the cursor and the page afresh: the writes before it run this
    // handler again, nested, and may have moved both.
    if (ui_->tabela->col() == ring_first) {
        ui_->tabela->set_col(page_cols);
        ui_->tabela->set_row(ui_->tabela->row() - 1);
    }
    if (ui_->tabela->col() == ring_last) {
        ui_->tabela->set_col(1);
        ui_->tabela->set_row(ui_->tabela->row() + 1);
    }
    if (ui_->tabela->row() == ring_first && podaci.current_page == 1)
        ui_->tabela->set_row(1);
    if (ui_->tabela->row() == ring_first && podaci.current_page > 1) {
        turn_page_or_step_back(podaci.current_page - 1, 1);
        ui_->tabela->set_row(page_rows);
    }
    if (ui_->tabela->row() == ring_last && podaci.current_page == page_count(podaci))
        ui_->tabela->set_row(page_rows);
    if (ui_->tabela->row() == ring_last && podaci.current_page < page_count(podaci)) {
        turn_page_or_step_back(podaci.current_page + 1, page_rows);
        ui_->tabela->set_row(1);
    }
    show_position();
}

void Teditor::sledeciClick()
{
    if (podaci.current_page < page_count(podaci))
        set_page(podaci.current_page + 1);
}

void Teditor::prethodniClick()
{
    if (podaci.current_page > 1)
        set_page(podaci.current_page - 1);
}

void Teditor::combo_pozClick()
{
    set_page(ui_->combo_poz->currentIndex() + 1);
}

void Teditor::TrackBarChange()
{
    const extended position = ui_->TrackBar->sliderPosition();
    const std::int64_t page = round_quotient((position / 100) * static_cast<extended>(podaci.file_size), page_size);
    // A file that has pages never gets the empty page 0 from the slider.
    const std::int64_t lowest = page_count(podaci) > 0 ? 1 : 0;
    set_page(static_cast<std::int32_t>(std::clamp<std::int64_t>(page, lowest, page_count(podaci))));
}

void Teditor::Otvori1Click()
{
    find_->stop();  // a search of the file on show has nothing left to find
    QString file_name;
    if (open_dialog()(*dialog_otvori_, file_name)) {
        about_file(file_name, [&file_name, this] { open_confirmed(file_name_bytes(file_name)); });
        return;
    }
    if (podaci.file_name.empty())
        return;  // a cancel before any file was opened changes nothing
    show_opened_view();
}

void Teditor::open_confirmed(const std::string& name)
{
    // All or nothing: the new file is measured and its first page read before
    // anything changes; should the view then fail to show it (the file changed in
    // that very moment), the earlier file and its view come back as they were.
    // An error is about the file asked for, not the one on show.
    about_file(QFile::decodeName(QByteArray::fromStdString(name)),
               [this, &name] { show_instead(open_for_paging(name), show_opened_view); });
}

void Teditor::show_instead(opened_file next, const std::function<void()>& show)
{
    const view_memo before(*this, loaded_page);
    opened_file previous = exchange_open_file(std::move(next));
    try {
        show();
    } catch (...) {
        (void)exchange_open_file(std::move(previous));
        before.restore(*this);
        loaded_page = before.shown_page_bytes();
        mark_differences();  // the earlier page's differences again
        inspect_cursor();    // the earlier view's cursor byte again
        show_selection();    // its selection on its page
        show_page_in_panes();
        throw;
    }
    forget_file_state();
    watch_file();
    show_file_name();
}

void Teditor::forget_file_state()
{
    // A search, copy or checksum of the file shown before has nothing to do with
    // this one: it is stopped and its thread waited for. So are the map and the
    // histogram's count, whose bins, marks and counts were of that file. Its
    // selection goes too, and a comparison was of it.
    find_->stop();
    copy_->stop();
    select_->clear();
    compare_->end();
    map_->file_changed();
    histogram_->file_changed();
}

void Teditor::Ponovoucitaj1Click()
{
    if (podaci.file_name.empty())
        return;
    // The same file, by its identity: a file that now stands under the name is
    // another file, and the user did not ask to see it.
    const file_identity viewed = open_file_status().identity;
    opened_file next = open_for_paging(podaci.file_name);
    if (next.identity() != viewed)
        throw io_error::of(io_code::replaced);

    const std::int32_t page = podaci.current_page;
    const grid_cell cursor{ui_->tabela->col(), ui_->tabela->row()};
    show_instead(std::move(next), [this, page, cursor] { show_reloaded_view(page, cursor); });
}

void Teditor::show_reloaded_view(std::int32_t page, grid_cell cursor)
{
    // The page and the cursor stay where they still are in the new size; past
    // its end the cursor goes to the file's last byte.
    const std::int32_t count = page_count(podaci);
    if (page > count) {
        const std::int64_t last = podaci.file_size - 1;
        page = count;
        cursor = page_cell(static_cast<int>(last % page_size));
    }
    ui_->combo_poz->set_page_count(count);
    set_page(page);
    ui_->tabela->set_row(cursor.row);
    ui_->tabela->set_col(cursor.col);
    show_position();
}

void Teditor::watch_file()
{
    watch_->watch(podaci.file_name, open_file_status());
    show_file_change(file_change::none);
    for (QAction* command :
         {ui_->Ponovoucitaj1, ui_->Trazi1, ui_->Trazidalje1, ui_->Trazinazad1, ui_->Idina1, ui_->Uporedisa1})
        command->setEnabled(true);
    for (QAction* command : {ui_->Izaberisve1, ui_->Izaberi1, ui_->Kopiraj1, ui_->Hexsarazmacima1, ui_->Hexbezrazmaka1,
                             ui_->Cniz1, ui_->Pythonbajtovi1, ui_->Base641, ui_->Tekst12501, ui_->Tekst12521,
                             ui_->TekstUTF81, ui_->Kopirajpoziciju1, ui_->Kontrolnesume1})
        command->setEnabled(true);
    ui_->Kopirajkao1->setEnabled(true);
}

std::int64_t Teditor::cursor_offset() const
{
    return (std::int64_t{podaci.current_page} - 1) * page_size + page_index({ui_->tabela->col(), ui_->tabela->row()});
}

void Teditor::Trazi1Click()
{
    find_->find();
}

void Teditor::Trazidalje1Click()
{
    find_->find_again(search_direction::forward);
}

void Teditor::Trazinazad1Click()
{
    find_->find_again(search_direction::backward);
}

void Teditor::Idina1Click()
{
    find_->go_to();
}

bool Teditor::searching() const
{
    return find_->searching();
}

Tjob_run* Teditor::search_run() const
{
    return find_->search_run();
}

std::optional<byte_range> Teditor::selection() const
{
    return select_->selection();
}

bool Teditor::copying() const
{
    return copy_->running();
}

Tjob_run* Teditor::copy_run() const
{
    return copy_->job_run();
}

std::optional<std::int64_t> Teditor::cursor_byte() const
{
    if (podaci.file_name.empty() || !is_page_cell({ui_->tabela->col(), ui_->tabela->row()}))
        return std::nullopt;
    return cursor_offset();
}

QFileDialog* Teditor::dialog_otvori()
{
    return dialog_otvori_->dialog();
}

void Teditor::show_found(std::int64_t offset, int length)
{
    select_->clear();
    show_byte(offset);
    // The match's bytes on the page on show; a move of the cursor or the page
    // takes the mark away.
    if (length > 0) {
        ui_->tabela->set_mark(static_cast<int>(offset % page_size), length);
        map_->note_match(offset, length);
    }
}

void Teditor::show_byte(std::int64_t offset)
{
    // Through the routines every page change and cursor change take, so that the
    // slider, selector and panels agree with what is shown.
    const auto page = static_cast<std::int32_t>(offset / page_size + 1);
    const int index = static_cast<int>(offset % page_size);
    if (page != podaci.current_page)
        set_page(page);
    ui_->tabela->set_row(page_cell(index).row);
    ui_->tabela->set_col(page_cell(index).col);
    show_position();
}

void Teditor::show_file_change(file_change change)
{
    shown_change_ = change;
    show_fifth_panel();
}

void Teditor::show_fifth_panel()
{
    const file_notice notice = notice_for(shown_change_, podaci.file_name);
    QString text = notice.text;
    if (shown_change_ == file_change::none) {
        if (const std::optional<byte_range> selected = selection())
            text = QStringLiteral("Izbor: ") + decimal(selected->length) + QStringLiteral(" Bytes");
    }
    ui_->StatusBar->set_panel_text(4, text);
    ui_->StatusBar->set_panel_icon(4, notice.warning ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    ui_->StatusBar->set_panel_tooltip(4, notice.tooltip);
}

void Teditor::show_file_name()
{
    setWindowTitle(title_with(podaci.file_name));
    setAccessibleDescription(QFile::decodeName(QByteArray::fromStdString(podaci.file_name)));
}

void Teditor::Izlaz1Click()
{
    close_file();
    close();
}

void Teditor::Znakovi1Click()
{
    ui_->Znakovi1->setChecked(true);
    ui_->tabela->set_show_hex(false);
}

void Teditor::Hex1Click()
{
    // Chosen while on show, "Hex" goes back to "Znakovi".
    if (!ui_->Hex1->isChecked())
        ui_->Znakovi1->setChecked(true);
    ui_->tabela->set_show_hex(ui_->Hex1->isChecked());
}

void Teditor::Izaberisve1Click()
{
    select_->select_all();
}

void Teditor::Izaberi1Click()
{
    select_->select_range();
}

void Teditor::Kopiraj1Click()
{
    copy_->copy(copy_form::hex_spaced);
}

void Teditor::Hexsarazmacima1Click()
{
    copy_->copy(copy_form::hex_spaced);
}

void Teditor::Hexbezrazmaka1Click()
{
    copy_->copy(copy_form::hex_joined);
}

void Teditor::Cniz1Click()
{
    copy_->copy(copy_form::c_array);
}

void Teditor::Pythonbajtovi1Click()
{
    copy_->copy(copy_form::python_bytes);
}

void Teditor::Base641Click()
{
    copy_->copy(copy_form::base64);
}

void Teditor::Tekst12501Click()
{
    copy_->copy(copy_form::text_1250);
}

void Teditor::Tekst12521Click()
{
    copy_->copy(copy_form::text_1252);
}

void Teditor::TekstUTF81Click()
{
    copy_->copy(copy_form::text_utf8);
}

void Teditor::Kopirajpoziciju1Click()
{
    copy_->copy_position();
}

void Teditor::Kontrolnesume1Click()
{
    copy_->checksums();
}

void Teditor::Tasteri1Click()
{
    help_->show_keys();
}

void Teditor::Oprogramu1Click()
{
    help_->show_about();
}

void Teditor::Uporedisa1Click()
{
    compare_->compare_with();
}

void Teditor::Zavrsiporedjenje1Click()
{
    compare_->end();
}

void Teditor::Sledecarazlika1Click()
{
    compare_->next_difference(search_direction::forward);
}

void Teditor::Prethodnarazlika1Click()
{
    compare_->next_difference(search_direction::backward);
}

void Teditor::Rezultatporedjenja1Click()
{
    compare_->summarize();
}

void Teditor::show_comparing(bool comparing)
{
    mark_differing_bins();
    for (QAction* command :
         {ui_->Zavrsiporedjenje1, ui_->Sledecarazlika1, ui_->Prethodnarazlika1, ui_->Rezultatporedjenja1})
        command->setEnabled(comparing);
    inspect_cursor();
}

void Teditor::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.constFirst().isLocalFile())
        event->acceptProposedAction();
    else
        event->ignore();
}

void Teditor::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drop is finished first: the drag source (a file manager) waits for it,
    // and an error box from inside it would keep that program waiting too.
    const std::string name = local_file_bytes(urls.constFirst());
    QMetaObject::invokeMethod(
        this, [this, name] { guarded([this, &name] { open_confirmed(name); }); }, Qt::QueuedConnection);
}

const shown_page& page_on_show()
{
    return loaded_page;
}

void set_page(std::int32_t n)
{
    Q_ASSERT(editor != nullptr);
    // The page is read first. One that cannot be read (the file shrank or was
    // replaced) changes nothing: the table still shows the page on show, and a
    // slider or selector the user moved goes back to it, so that nothing names
    // bytes the table does not show.
    Tslog page;
    try {
        page = load_page(n);
    } catch (...) {
        point_page_controls(podaci.current_page);
        throw;
    }
    podaci.current_page = n;
    point_page_controls(n);
    editor->form().tabela->clear_mark();
    show_loaded_page(page);
    mark_selection_on_page();
    inspect_cursor();
    show_page_in_panes();
}

void show_page()
{
    Q_ASSERT(editor != nullptr);
    show_loaded_page(load_page(podaci.current_page));
}

void show_position()
{
    Q_ASSERT(editor != nullptr);
    TstringGrid* tabela = editor->form().tabela;
    const std::int64_t C = tabela->col();
    const std::int64_t R = tabela->row();
    const std::int64_t page = podaci.current_page;
    editor->form().StatusBar->set_panel_text(0, QStringLiteral("Pozicija= ") + decimal(R) + u'x' + decimal(C) + u' ' +
                                                    u'(' + decimal((R - 1) * page_cols + C) + u'/' +
                                                    decimal(page_size) + u')');
    editor->form().StatusBar->set_panel_text(1, QStringLiteral("Slog=") + decimal(page) + u'/' +
                                                    decimal(page_count(podaci)));
    editor->form().StatusBar->set_panel_text(2, decimal((page - 1) * page_size + (R - 1) * page_cols + C) + u'/' +
                                                    decimal(podaci.file_size) + QStringLiteral(" Bytes"));

    const std::string& text = tabela->cell(static_cast<int>(C), static_cast<int>(R));
    // A cell never written has no first character: it counts as 0, like "kraj".
    const int v = (text == end_text || text.empty()) ? 0 : static_cast<unsigned char>(text.front());
    show_glyph(editor->form().edit_chr, code_page::windows_1252, v);
    show_glyph(editor->form().edit_chr2, code_page::windows_1250, v);
    editor->form().edit_ord->setText(decimal(v));
    editor->form().edit_bin->setText(QString::fromStdString(to_binary(v)));
    editor->form().edit_hex->setText(QString::fromStdString(to_hex(v)));
    inspect_cursor();
}

void show_selection()
{
    Q_ASSERT(editor != nullptr);
    const std::optional<byte_range> selected = editor->selection();
    mark_selection_on_page();
    editor->file_map()->set_marks(map_mark::selection,
                                  selected ? std::vector<byte_range>{*selected} : std::vector<byte_range>{});
    editor->histogram()->set_selection(selected);
    if (editor->inspector() != nullptr)
        editor->inspector()->show_selection(selected);
    editor->show_fifth_panel();
}

void reset_view()
{
    Q_ASSERT(editor != nullptr);
    TstringGrid* tabela = editor->form().tabela;
    tabela->set_col_width(ring_first, 0);
    tabela->set_col_width(ring_last, 0);
    tabela->set_row_height(ring_first, 0);
    tabela->set_row_height(ring_last, 0);
    editor->form().combo_poz->set_page_count(page_count(podaci));
    set_page(1);
    tabela->set_row(1);
    tabela->set_col(1);
    show_page();
    // The cursor may have stood on column 1, row 1 already: the panels and the
    // fields would still describe the file shown before.
    show_position();
}

}  // namespace vantrel
