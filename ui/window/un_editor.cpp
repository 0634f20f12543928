#include "ui/window/un_editor.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "core/errors.h"
#include "core/round.h"
#include "ui/base/byte_glyph.h"
#include "ui/base/error_box.h"
#include "ui/base/file_names.h"
#include "ui/base/part.h"
#include "ui/compare/compare_controller.h"
#include "ui/grid/page_cells.h"
#include "ui/selection/select_controller.h"
#include "ui/window/accessible.h"
#include "ui/window/commands.h"
#include "ui/window/ekran_fields.h"
#include "ui/window/file_panel.h"
#include "ui/window/first_run_hint.h"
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

QString decimal(std::int64_t n)
{
    return QString::number(n);
}

// a / b in extended precision, rounded; b == 0 raises the floating-point error.
std::int64_t round_quotient(extended a, extended b)
{
    return round_even(checked_divide(a, b));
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
    editor->parts().page_shown();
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
    fit_byte_form_labels(*ui_);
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
    // commands then check "Znakovi", and one of the two is always chosen.
    view_choice_ = new QActionGroup(this);
    view_choice_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    view_choice_->addAction(ui_->Znakovi1);
    view_choice_->addAction(ui_->Hex1);

    connect_handler(ui_->Otvori1, &QAction::triggered, this, &Teditor::Otvori1Click);
    connect_handler(ui_->Ponovoucitaj1, &QAction::triggered, this, &Teditor::Ponovoucitaj1Click);
    connect_handler(ui_->Izlaz1, &QAction::triggered, this, &Teditor::Izlaz1Click);
    dialog_otvori_ = std::make_unique<Topen_dialog>(this);
    file_panel_ = new Tfile_panel(
        ui_->StatusBar, [this] { return selection(); }, this);
    host_parts(*this, parts_);
    connect_part_commands(*ui_, parts_);
    enable_commands();
    // Every command has its key, from the one table the help lists (key_table.h);
    // Alt+E (the menu title's mnemonic) and F10 open the menu.
    auto* menu_key = new QShortcut(this);
    menu_key->setObjectName(QStringLiteral("taster_meni"));
    connect(menu_key, &QShortcut::activated, this,
            [this] { ui_->MainMenu1->setActiveAction(ui_->Editor1->menuAction()); });
    apply_key_table(*this);
    new Tfirst_run_hint(ui_->client, QRect(0, 0, ui_->client->width(), ui_->StatusBar->y()), ui_->grupa_editor,
                        ui_->Otvori1);

    guarded([this] { FormCreate(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Teditor::~Teditor()
{
    // The parts, children of the window, stop their jobs as they go.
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
    // Every job still running is stopped, and its thread waited for, first.
    parts_.file_changed();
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
    // Not a shortcut: one would take Esc from the panes' windows too.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        guarded([this] { parts_.selection->clear(); });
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
    QString file_name;
    dialog_otvori_->set_purpose(pick_purpose::open);
    if (open_dialog()(*dialog_otvori_, file_name)) {
        about_file(file_name, [&file_name, this] { open_confirmed(name_bytes(file_name)); });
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
    about_file(shown_name(name), [this, &name] { show_instead(open_for_paging(name), show_opened_view); });
}

void Teditor::show_instead(opened_file next, const std::function<void()>& show)
{
    // Nothing of the file shown so far outlives it: its jobs end before the new
    // file is shown, whose pages they would otherwise take for theirs.
    parts_.file_changed();
    const view_memo before(*ui_, loaded_page);
    opened_file previous = exchange_open_file(std::move(next));
    try {
        show();
    } catch (...) {
        (void)exchange_open_file(std::move(previous));
        before.restore(*ui_);
        loaded_page = before.page();
        parts_.page_shown();  // the parts follow the earlier page again
        parts_.cursor_moved();
        throw;
    }
    file_panel_->watch(podaci.file_name, open_file_status());
    show_file_name();
    enable_commands();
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
        page = count;
        cursor = page_cell(static_cast<int>((podaci.file_size - 1) % page_size));
    }
    ui_->combo_poz->set_page_count(count);
    set_page(page);
    ui_->tabela->set_row(cursor.row);
    ui_->tabela->set_col(cursor.col);
    show_position();
}

void Teditor::enable_commands()
{
    ui_->Ponovoucitaj1->setEnabled(!podaci.file_name.empty());
    enable_part_commands(*ui_, parts_, !podaci.file_name.empty());
}

void Teditor::Izlaz1Click()
{
    close_file();
    close();
}

std::int64_t Teditor::cursor_offset() const
{
    return page_start(podaci.current_page) + page_index({ui_->tabela->col(), ui_->tabela->row()});
}

std::optional<byte_range> Teditor::selection() const
{
    return parts_.selection->selection();
}

QFileDialog* Teditor::dialog_otvori()
{
    return dialog_otvori_->dialog();
}

void Teditor::show_file_name()
{
    const compared_file* compared = parts_.compare->compared();
    setWindowTitle(title_with(podaci.file_name, compared != nullptr ? compared->name : std::string()));
    setAccessibleDescription(shown_name(podaci.file_name));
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
    show_byte_forms(editor->form(), v);
    editor->parts().cursor_moved();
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
