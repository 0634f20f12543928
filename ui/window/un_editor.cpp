#include "ui/window/un_editor.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCompleter>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <array>

#include "core/byte_text.h"
#include "core/errors.h"
#include "core/file_pages.h"
#include "core/round.h"
#include "core/typed_input.h"
#include "core/value_inspector.h"
#include "ui/window/accessible.h"
#include "ui/base/byte_glyph.h"
#include "ui/base/error_box.h"
#include "ui/panes/inspector.h"
#include "ui/window/name_icon_provider.h"

namespace vantrel {

Teditor* editor = nullptr;

namespace {

constexpr int ring_first = 0;
constexpr int ring_last = grid_last;
constexpr int page_rows = 16;
constexpr int page_cols = 16;
constexpr std::string_view end_text = "kraj";

bool run_dialog_otvori(QString& file_name)
{
    if (editor == nullptr)
        return false;
    QFileDialog* dialog = editor->dialog_otvori();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    file_name = dialog->selectedFiles().constFirst();
    return true;
}

// Qt sizes the detail view's columns to sample texts without the cells' margins,
// so that a size such as "47.73 KiB", most types and every date show cut. Each
// gets room for its longest usual text, and the dialog room for the columns.
void show_file_columns_whole(QFileDialog& dialog)
{
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (files == nullptr)
        return;
    const QFontMetrics metrics(files->font());
    const QString margin = QStringLiteral("MM");
    const QDateTime late(QDate(2026, 12, 31), QTime(23, 59, 59));
    const std::array<QString, 3> longest = {QStringLiteral("1023.99 MiB"), QStringLiteral("plain text document"),
                                            QLocale().toString(late, QLocale::ShortFormat)};
    for (int column = 1; column <= 3; ++column)
        files->header()->resizeSection(column, metrics.horizontalAdvance(longest[column - 1] + margin));
    // 200 pixels more for the list of places beside the files.
    dialog.resize(std::max(dialog.width(), files->header()->length() + 200), dialog.height());
}

open_dialog_fn& current_dialog()
{
    static open_dialog_fn dialog = run_dialog_otvori;
    return dialog;
}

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

// Shows in the inspector, while it is open, the values that start at the
// cursor's byte, read from the file (one read, whichever page they run into).
// When the read fails, the values that need it say so in the inspector: a cursor
// move brings no error box.
void inspect_cursor()
{
    Tinspector* inspector = editor->inspector();
    if (inspector == nullptr || !inspector->isVisible())
        return;
    if (podaci.file_name.empty()) {
        inspector->show_nothing();
        return;
    }
    const TstringGrid* tabela = editor->ui.tabela;
    const bool on_byte =
        tabela->col() >= 1 && tabela->col() <= page_cols && tabela->row() >= 1 && tabela->row() <= page_rows;
    const inspected_bytes read = on_byte ? read_cursor_bytes(editor->cursor_offset()) : inspected_bytes{};
    inspector->show_bytes(read.bytes, read.read_failed);
}

// Puts the slider and the selector at page n (writes by the program: they run
// no handler).
void point_page_controls(std::int32_t n)
{
    const extended kbytes = static_cast<extended>(podaci.file_size) / 1024;
    const std::int64_t position = round_even(checked_divide(static_cast<extended>(n) / 4, kbytes) * 100);
    editor->ui.TrackBar->setValue(static_cast<int>(
        std::clamp<std::int64_t>(position, editor->ui.TrackBar->minimum(), editor->ui.TrackBar->maximum())));
    editor->ui.combo_poz->setCurrentIndex(n - 1);
}

// Shows `page`, the current page's bytes, in the table and status panel 3.
void show_loaded_page(const Tslog& page)
{
    editor->ui.StatusBar->set_panel_text(3, decimal(round_quotient(podaci.current_page, 4)) + u'/' +
                                                decimal(round_quotient(static_cast<extended>(podaci.file_size), 1024)) +
                                                QStringLiteral(" Kbytes"));
    for (int r = 1; r <= page_rows; ++r) {
        for (int c = 1; c <= page_cols; ++c) {
            const int k = (r - 1) * page_cols + (c - 1);
            if (k < page.length)
                editor->ui.tabela->set_cell(c, r, std::string_view(reinterpret_cast<const char*>(&page.data[k]), 1));
            else
                editor->ui.tabela->set_cell(c, r, end_text);
        }
    }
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
        editor->ui.tabela->set_row(row);
        throw;
    }
}

// After an open, or a cancel with a file open: the view prepared, the viewer
// shown, the keyboard focus in the table.
void show_opened_view()
{
    reset_view();
    editor->ui.grupa_editor->setVisible(true);
    editor->ui.tabela->setFocus();
}

// Everything the view shows of the open file, kept so that an open that fails
// after the new file became the open one can put the earlier view back exactly.
// Taking and restoring it reads no file and runs no handler.
class view_memo {
public:
    explicit view_memo(const Teditor& w) : page_(podaci.current_page), cursor_{w.ui.tabela->col(), w.ui.tabela->row()}
    {
        for (int i = 0; i < grid_size; ++i) {
            ring_[static_cast<std::size_t>(i)] = {w.ui.tabela->col_width(i), w.ui.tabela->row_height(i)};
            for (int j = 0; j < grid_size; ++j)
                cells_[static_cast<std::size_t>(i * grid_size + j)] = w.ui.tabela->cell(i, j);
        }
        pages_ = w.ui.combo_poz->page_count();
        selected_ = w.ui.combo_poz->currentIndex();
        slider_ = w.ui.TrackBar->value();
        for (int i = 0; i < Tstatus_bar::panel_count; ++i)
            panels_[static_cast<std::size_t>(i)] = w.ui.StatusBar->panel_text(i);
        for (std::size_t i = 0; i < fields_.size(); ++i)
            fields_[i] = {fields_of(w)[i]->text(), fields_of(w)[i]->palette()};
        viewer_shown_ = w.ui.grupa_editor->isVisible();
    }

    void restore(Teditor& w) const
    {
        podaci.current_page = page_;
        for (int i = 0; i < grid_size; ++i) {
            w.ui.tabela->set_col_width(i, ring_[static_cast<std::size_t>(i)].first);
            w.ui.tabela->set_row_height(i, ring_[static_cast<std::size_t>(i)].second);
            for (int j = 0; j < grid_size; ++j)
                w.ui.tabela->set_cell(i, j, cells_[static_cast<std::size_t>(i * grid_size + j)]);
        }
        w.ui.tabela->place_cursor(cursor_);
        w.ui.combo_poz->set_page_count(pages_);
        w.ui.combo_poz->setCurrentIndex(selected_);
        w.ui.TrackBar->setValue(slider_);
        for (int i = 0; i < Tstatus_bar::panel_count; ++i)
            w.ui.StatusBar->set_panel_text(i, panels_[static_cast<std::size_t>(i)]);
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            fields_of(w)[i]->setPalette(fields_[i].second);
            fields_of(w)[i]->setText(fields_[i].first);
        }
        w.ui.grupa_editor->setVisible(viewer_shown_);
        inspect_cursor();  // the earlier view's cursor byte again
    }

private:
    static std::array<QLineEdit*, 5> fields_of(const Teditor& w)
    {
        return {w.ui.edit_chr, w.ui.edit_chr2, w.ui.edit_ord, w.ui.edit_hex, w.ui.edit_bin};
    }

    std::int32_t page_;
    grid_cell cursor_;
    std::array<std::pair<int, int>, grid_size> ring_{};
    std::array<std::string, grid_size * grid_size> cells_;
    int pages_ = 0;
    int selected_ = -1;
    int slider_ = 1;
    std::array<QString, Tstatus_bar::panel_count> panels_;
    std::array<std::pair<QString, QPalette>, 5> fields_;
    bool viewer_shown_ = false;
};

}  // namespace

open_dialog_fn set_open_dialog(open_dialog_fn dialog)
{
    open_dialog_fn previous = std::move(current_dialog());
    current_dialog() = dialog ? std::move(dialog) : open_dialog_fn(run_dialog_otvori);
    return previous;
}

Teditor::Teditor(QWidget* parent) : QMainWindow(parent)
{
    // The routines below reach the window through `editor`: there is one.
    Q_ASSERT_X(editor == nullptr, "Teditor", "one window at a time");
    editor = this;
    install_accessible_factory();
    ui.setupUi(this);

    setFont(viewer_font());

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/vantrel-32.png")));
    ui.Otvori1->setIcon(QIcon::fromTheme(QStringLiteral("document-open"), QIcon(QStringLiteral(":/icons/otvori.png"))));
    ui.Izlaz1->setIcon(
        QIcon::fromTheme(QStringLiteral("application-exit"), QIcon(QStringLiteral(":/icons/izlaz.png"))));
    ui.client->setFixedSize(657, 377);
    // The boxes inside the viewer cover its own caption, as children drawn over it.
    for (QGroupBox* box : {ui.grupa_tabela, ui.grupa_slog, ui.grupa_ekran})
        box->setAutoFillBackground(true);
    fit_labels({ui.Label1, ui.Label2, ui.Label3, ui.Label4, ui.Label5}, ui.edit_chr->x() - ui.Label1->x() - 1);
    ui.StatusBar->raise();
    ui.grupa_editor->setVisible(false);
    setAcceptDrops(true);

    // Handlers connect only to what the user causes; the program's own writes of
    // the slider's position and the selector's index raise nothing.
    ui.tabela->set_on_click([this] { tabelaClick(); });
    connect(ui.sledeci, &QPushButton::clicked, this, [this] { guarded([this] { sledeciClick(); }); });
    connect(ui.prethodni, &QPushButton::clicked, this, [this] { guarded([this] { prethodniClick(); }); });
    connect(ui.combo_poz, &QComboBox::activated, this, [this] { guarded([this] { combo_pozClick(); }); });
    connect(ui.TrackBar, &QSlider::actionTriggered, this, [this] { guarded([this] { TrackBarChange(); }); });
    // Letting go of the thumb is a move of the user's too, also where it started.
    connect(ui.TrackBar, &QSlider::sliderReleased, this, [this] { guarded([this] { TrackBarChange(); }); });
    connect(ui.Otvori1, &QAction::triggered, this, [this] { guarded([this] { Otvori1Click(); }); });
    connect(ui.Ponovoucitaj1, &QAction::triggered, this, [this] { guarded([this] { Ponovoucitaj1Click(); }); });
    connect(ui.Izlaz1, &QAction::triggered, this, [this] { guarded([this] { Izlaz1Click(); }); });
    connect(ui.Trazi1, &QAction::triggered, this, [this] { guarded([this] { Trazi1Click(); }); });
    connect(ui.Trazidalje1, &QAction::triggered, this, [this] { guarded([this] { Trazidalje1Click(); }); });
    connect(ui.Trazinazad1, &QAction::triggered, this, [this] { guarded([this] { Trazinazad1Click(); }); });
    connect(ui.Idina1, &QAction::triggered, this, [this] { guarded([this] { Idina1Click(); }); });
    // "Znakovi" and "Hex" are one choice, shown as radio items. The group lets the
    // chosen one be unchecked, so that Ctrl+H ("Hex") also leads back; the
    // handlers then check "Znakovi", and one of the two is always chosen.
    view_choice_ = new QActionGroup(this);
    view_choice_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    view_choice_->addAction(ui.Znakovi1);
    view_choice_->addAction(ui.Hex1);
    connect(ui.Znakovi1, &QAction::triggered, this, [this] { guarded([this] { Znakovi1Click(); }); });
    connect(ui.Hex1, &QAction::triggered, this, [this] { guarded([this] { Hex1Click(); }); });
    connect(ui.Inspektor1, &QAction::triggered, this, [this] { guarded([this] { Inspektor1Click(); }); });

    // Every command has its key: the desktop's own for open and quit, Alt+E (the
    // menu title's mnemonic) and F10 for the menu.
    ui.Otvori1->setShortcuts(QKeySequence::Open);
    // A platform without a quit binding of its own (the offscreen one) still gets
    // the Linux desktops' Ctrl+Q.
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quit.isEmpty())
        quit << QKeySequence(Qt::CTRL | Qt::Key_Q);
    ui.Izlaz1->setShortcuts(quit);
    auto* menu_key = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menu_key, &QShortcut::activated, this, [this] { ui.MainMenu1->setActiveAction(ui.Editor1->menuAction()); });

    watch_ = new Tfile_watch(this);
    connect(watch_, &Tfile_watch::changed, this, [this](file_change change) { show_file_change(change); });

    guarded([this] { FormCreate(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Teditor::~Teditor()
{
    // The dialog goes before the icon provider it uses.
    delete dialog_otvori_;
    if (editor == this)
        editor = nullptr;
}

QFileDialog* Teditor::dialog_otvori()
{
    // Made at the first "Otvori", not at start-up: the dialog is a large widget
    // tree that a start without an open never needs. It is kept afterwards, so
    // that it opens where the user left it.
    if (dialog_otvori_ == nullptr) {
        // The program keeps no settings, and Qt's file dialog would keep its own:
        // the folders browsed and its view, read when it is made and written to
        // the user's configuration when it goes. Qt's settings are sent where no
        // file can be: the dialog finds none and leaves none.
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        dialog_otvori_ = new QFileDialog(this);
        dialog_otvori_->setObjectName(QStringLiteral("dialog_otvori"));
        dialog_otvori_->setAcceptMode(QFileDialog::AcceptOpen);
        dialog_otvori_->setFileMode(QFileDialog::AnyFile);
        dialog_otvori_->setNameFilter(QStringLiteral("Svi fajlovi (*)"));
        dialog_otvori_->setOption(QFileDialog::ReadOnly, true);
        dialog_otvori_->setSizeGripEnabled(true);
        // The detail view: each file's size, which a byte viewer's user looks for.
        // On a large folder it also holds the window up half as long as the list
        // view, which measures the text of every name to lay its columns out.
        dialog_otvori_->setViewMode(QFileDialog::Detail);
        show_file_columns_whole(*dialog_otvori_);
        dialog_icons_ = std::make_unique<Tname_icon_provider>();
        dialog_otvori_->setIconProvider(dialog_icons_.get());
        connect(dialog_otvori_, &QDialog::finished, this, [this] { put_name_completer_away(); });
    }
    // Each run starts with an empty name field, in the folder the user was in
    // last: a path typed now is the whole name, not an addition to the last one.
    if (QLineEdit* name = dialog_name_field()) {
        name->clear();
        if (QCompleter* completer = name->completer())
            completer->setWidget(name);
    }
    return dialog_otvori_;
}

QLineEdit* Teditor::dialog_name_field() const
{
    return dialog_otvori_ != nullptr ? dialog_otvori_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

void Teditor::put_name_completer_away()
{
    // The name field's completer lists the folder as Qt's file model loads it,
    // and shows its popup when the load ends: after a name typed fast and Enter,
    // that is after the dialog closed, and the popup stayed over the window until
    // the next click. With no widget to complete for, a late load shows nothing.
    QLineEdit* name = dialog_name_field();
    if (QCompleter* completer = name != nullptr ? name->completer() : nullptr) {
        completer->popup()->hide();
        completer->setWidget(nullptr);
    }
}

void Teditor::FormCreate()
{
    for (int n = 1; n <= page_rows; ++n) {
        const std::string label = std::to_string(n);
        ui.tabela->set_cell(ring_first, n, label);
        ui.tabela->set_cell(n, ring_first, label);
    }
}

void Teditor::FormClose()
{
    // A search still running is stopped, and its thread waited for, first.
    search_.reset();
    close_file();
}

void Teditor::closeEvent(QCloseEvent* event)
{
    if (guarded([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();  // an error while closing keeps the window open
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
    if (ui.tabela->col() == ring_first) {
        ui.tabela->set_col(page_cols);
        ui.tabela->set_row(ui.tabela->row() - 1);
    }
    if (ui.tabela->col() == ring_last) {
        ui.tabela->set_col(1);
        ui.tabela->set_row(ui.tabela->row() + 1);
    }
    if (ui.tabela->row() == ring_first && podaci.current_page == 1)
        ui.tabela->set_row(1);
    if (ui.tabela->row() == ring_first && podaci.current_page > 1) {
        turn_page_or_step_back(podaci.current_page - 1, 1);
        ui.tabela->set_row(page_rows);
    }
    if (ui.tabela->row() == ring_last && podaci.current_page == page_count(podaci))
        ui.tabela->set_row(page_rows);
    if (ui.tabela->row() == ring_last && podaci.current_page < page_count(podaci)) {
        turn_page_or_step_back(podaci.current_page + 1, page_rows);
        ui.tabela->set_row(1);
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
    set_page(ui.combo_poz->currentIndex() + 1);
}

void Teditor::TrackBarChange()
{
    const extended position = ui.TrackBar->sliderPosition();
    const std::int64_t page = round_quotient((position / 100) * static_cast<extended>(podaci.file_size), 256);
    // A file that has pages never gets the empty page 0 from the slider.
    const std::int64_t lowest = page_count(podaci) > 0 ? 1 : 0;
    set_page(static_cast<std::int32_t>(std::clamp<std::int64_t>(page, lowest, page_count(podaci))));
}

void Teditor::Otvori1Click()
{
    search_.reset();  // a search of the file on show has nothing left to find
    QString file_name;
    if (current_dialog()(file_name)) {
        open_confirmed(file_name_bytes(file_name));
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
    show_instead(open_for_paging(name), show_opened_view);
}

void Teditor::show_instead(opened_file next, const std::function<void()>& show)
{
    const view_memo before(*this);
    opened_file previous = exchange_open_file(std::move(next));
    try {
        show();
    } catch (...) {
        (void)exchange_open_file(std::move(previous));
        before.restore(*this);
        throw;
    }
    // A search of the file shown before has nothing to find in this one: it is
    // stopped and its thread waited for.
    search_.reset();
    watch_file();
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
    const grid_cell cursor{ui.tabela->col(), ui.tabela->row()};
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
        cursor = {static_cast<int>(last % 16) + 1, static_cast<int>(last % page_size / 16) + 1};
    }
    ui.combo_poz->set_page_count(count);
    set_page(page);
    ui.tabela->set_row(cursor.row);
    ui.tabela->set_col(cursor.col);
    show_position();
}

void Teditor::watch_file()
{
    watch_->watch(podaci.file_name, open_file_status());
    show_file_change(file_change::none);
    for (QAction* command : {ui.Ponovoucitaj1, ui.Trazi1, ui.Trazidalje1, ui.Trazinazad1, ui.Idina1})
        command->setEnabled(true);
}

std::int64_t Teditor::cursor_offset() const
{
    return (std::int64_t{podaci.current_page} - 1) * page_size + (ui.tabela->row() - 1) * page_cols +
           (ui.tabela->col() - 1);
}

void Teditor::Trazi1Click()
{
    if (podaci.file_name.empty() || search_)
        return;
    const std::optional<find_request> request = ask_find(this, last_find_ ? *last_find_ : find_request{});
    if (!request)
        return;
    byte_pattern pattern = pattern_of(*request);
    last_find_ = request;
    last_pattern_ = pattern;
    // The dialog's search starts at the cursor's byte itself: right after an open
    // it finds a pattern at offset 0.
    start_search(std::move(pattern), request->direction, cursor_offset(), false);
}

bool Teditor::can_repeat_find()
{
    // With no find made yet, F3 and Shift+F3 ask for one.
    if (!last_pattern_) {
        Trazi1Click();
        return false;
    }
    return !podaci.file_name.empty() && !search_;
}

void Teditor::Trazidalje1Click()
{
    if (can_repeat_find())
        start_search(*last_pattern_, search_direction::forward, cursor_offset() + 1, false);
}

void Teditor::Trazinazad1Click()
{
    if (!can_repeat_find())
        return;
    const std::int64_t start = cursor_offset() - 1;
    if (start < 0) {
        search_not_found(search_direction::backward, start, false);
        return;
    }
    start_search(*last_pattern_, search_direction::backward, start, false);
}

void Teditor::Idina1Click()
{
    if (podaci.file_name.empty() || search_)
        return;
    const std::optional<QString> text = ask_go_to(this);
    if (!text)
        return;
    show_found(parse_offset(text->toStdString(), cursor_offset(), podaci.file_size), 0);
}

void Teditor::start_search(byte_pattern pattern, search_direction direction, std::int64_t start, bool wrapped)
{
    search_request request;
    request.file_size = podaci.file_size;
    request.start = start;
    request.direction = direction;
    const std::size_t length = pattern.length();
    search_ = std::make_unique<Tsearch_run>(
        std::move(pattern), request, share_page_file(), *open_file_key(), this,
        [this, direction, start, wrapped, length](const search_outcome& outcome) {
            // The run is done with: it goes once its own call has returned.
            search_.release()->deleteLater();
            if (outcome.searched != open_file_key())
                return;  // another file is on show now
            guarded([&] { show_search_outcome(outcome, direction, start, wrapped, length); });
        });
}

void Teditor::show_search_outcome(const search_outcome& outcome, search_direction direction, std::int64_t start,
                                  bool wrapped, std::size_t length)
{
    if (outcome.error)
        std::rethrow_exception(outcome.error);  // the view stays as it was
    switch (outcome.result.end) {
    case search_end::cancelled: return;
    case search_end::found: show_found(outcome.result.offset, static_cast<int>(length)); return;
    case search_end::not_found: search_not_found(direction, start, wrapped); return;
    }
}

void Teditor::search_not_found(search_direction direction, std::int64_t start, bool wrapped)
{
    // Once more from the other end, when the search did not begin there already.
    const bool forward = direction == search_direction::forward;
    const bool from_end = forward ? start <= 0 : start >= podaci.file_size - 1;
    if (wrapped || from_end || !last_pattern_) {
        tell_user(QStringLiteral("Nije nadjeno."));
        return;
    }
    const QString question = forward ? QStringLiteral("Nije nadjeno do kraja fajla. Traziti od pocetka?")
                                     : QStringLiteral("Nije nadjeno do pocetka fajla. Traziti od kraja?");
    if (ask_user(question))
        start_search(*last_pattern_, direction, forward ? 0 : podaci.file_size - 1, true);
}

void Teditor::show_found(std::int64_t offset, int length)
{
    // Through the routines every page change and cursor change take, so that the
    // slider, selector and panels agree with what is shown.
    const auto page = static_cast<std::int32_t>(offset / page_size + 1);
    const int index = static_cast<int>(offset % page_size);
    if (page != podaci.current_page)
        set_page(page);
    ui.tabela->set_row(index / page_cols + 1);
    ui.tabela->set_col(index % page_cols + 1);
    show_position();
    // The match's bytes on the page on show; a move of the cursor or the page
    // takes the mark away.
    if (length > 0)
        ui.tabela->set_mark(index, length);
}

void Teditor::show_file_change(file_change change)
{
    switch (change) {
    case file_change::none: ui.StatusBar->set_panel_text(4, QString()); break;
    case file_change::changed: ui.StatusBar->set_panel_text(4, QStringLiteral("Promenjen, F5")); break;
    case file_change::replaced: ui.StatusBar->set_panel_text(4, QStringLiteral("Zamenjen")); break;
    case file_change::deleted: ui.StatusBar->set_panel_text(4, QStringLiteral("Obrisan")); break;
    }
}

void Teditor::Izlaz1Click()
{
    close_file();
    close();
}

void Teditor::Znakovi1Click()
{
    ui.Znakovi1->setChecked(true);
    ui.tabela->set_show_hex(false);
}

void Teditor::Hex1Click()
{
    // Chosen while on show, "Hex" goes back to "Znakovi".
    if (!ui.Hex1->isChecked())
        ui.Znakovi1->setChecked(true);
    ui.tabela->set_show_hex(ui.Hex1->isChecked());
}

void Teditor::Inspektor1Click()
{
    if (!ui.Inspektor1->isChecked()) {
        if (inspector_ != nullptr)
            inspector_->hide();
        return;
    }
    if (inspector_ == nullptr) {
        inspector_ = new Tinspector(this);
        connect(inspector_, &Tinspector::closed, this, [this] { ui.Inspektor1->setChecked(false); });
    }
    inspector_->place_beside(*this);
    inspector_->show();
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
    editor->ui.tabela->clear_mark();
    show_loaded_page(page);
    inspect_cursor();
}

void show_page()
{
    Q_ASSERT(editor != nullptr);
    show_loaded_page(load_page(podaci.current_page));
}

void show_position()
{
    Q_ASSERT(editor != nullptr);
    TstringGrid* tabela = editor->ui.tabela;
    const std::int64_t C = tabela->col();
    const std::int64_t R = tabela->row();
    const std::int64_t page = podaci.current_page;
    editor->ui.StatusBar->set_panel_text(0, QStringLiteral("Pozicija= ") + decimal(R) + u'x' + decimal(C) + u' ' +
                                                u'(' + decimal((R - 1) * 16 + C) + QStringLiteral("/256)"));
    editor->ui.StatusBar->set_panel_text(1,
                                         QStringLiteral("Slog=") + decimal(page) + u'/' + decimal(page_count(podaci)));
    editor->ui.StatusBar->set_panel_text(2, decimal((page - 1) * 256 + (R - 1) * 16 + C) + u'/' +
                                                decimal(podaci.file_size) + QStringLiteral(" Bytes"));

    const std::string& text = tabela->cell(static_cast<int>(C), static_cast<int>(R));
    // A cell never written has no first character: it counts as 0, like "kraj".
    const int v = (text == end_text || text.empty()) ? 0 : static_cast<unsigned char>(text.front());
    show_glyph(editor->ui.edit_chr, code_page::windows_1252, v);
    show_glyph(editor->ui.edit_chr2, code_page::windows_1250, v);
    editor->ui.edit_ord->setText(decimal(v));
    editor->ui.edit_bin->setText(QString::fromStdString(to_binary(v)));
    editor->ui.edit_hex->setText(QString::fromStdString(to_hex(v)));
    inspect_cursor();
}

void reset_view()
{
    Q_ASSERT(editor != nullptr);
    TstringGrid* tabela = editor->ui.tabela;
    tabela->set_col_width(ring_first, 0);
    tabela->set_col_width(ring_last, 0);
    tabela->set_row_height(ring_first, 0);
    tabela->set_row_height(ring_last, 0);
    editor->ui.combo_poz->set_page_count(page_count(podaci));
    set_page(1);
    tabela->set_row(1);
    tabela->set_col(1);
    show_page();
    // The cursor may have stood on column 1, row 1 already: the panels and the
    // fields would still describe the file shown before.
    show_position();
}

}  // namespace vantrel
