// The window through real Qt events on the offscreen platform: page display,
// cursor information, navigation, the page controls and the commands.

#include <QFileDialog>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/base/error_box.h"
#include "ui/page_selector/page_combo.h"
#include "ui/page_selector/page_search.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Plays a space-separated list of events on the table: key names (with an
// optional "Ctrl+" or "Shift+"), "WheelToward", "WheelAway", and "Click<Edge>"
// on the middle of one of the four ring pixel lines.
void play(TstringGrid* grid, const QString& events)
{
    // SkipEmptyParts drops the empty pieces that doubled or trailing spaces would make, so an
    // empty `events` string plays nothing.
    for (const QString& event : events.split(u' ', Qt::SkipEmptyParts)) {
        if (event == u"WheelToward") {
            // A negative delta is a turn of the wheel toward the user, one full notch of 120
            // units; "WheelAway" sends the opposite sign.
            send_wheel(grid, -120);
            continue;
        }
        if (event == u"WheelAway") {
            send_wheel(grid, 120);
            continue;
        }
        if (event.startsWith(u"Click")) {
            // The client area's outermost pixel lines are where the zero-size ring
            // cells are hit.
            const QRect client = grid->client_rect();
            // Cell (5, 5) only supplies a column centre or a row centre, so each click lands
            // midway along one edge line rather than in a corner.
            const QRect cell = grid->cell_rect({5, 5});
            // QFAIL in the final branch records the failure and returns from `play`, so an unknown
            // click name never reaches mouseClick with an unset point.
            QPoint at;
            if (event == u"ClickTop")
                at = {cell.center().x(), client.top()};
            else if (event == u"ClickBottom")
                at = {cell.center().x(), client.bottom()};
            else if (event == u"ClickLeft")
                at = {client.left(), cell.center().y()};
            else if (event == u"ClickRight")
                at = {client.right(), cell.center().y()};
            else
                QFAIL(qPrintable(QStringLiteral("unknown click ") + event));
            QTest::mouseClick(grid, Qt::LeftButton, {}, at);
            continue;
        }
        // "Ctrl+" is stripped before "Shift+", so "Ctrl+Shift+Left" carries both modifiers.
        // "Shift+Ctrl+Left" leaves "Ctrl+Left" as the name, which then fails the lookup below.
        Qt::KeyboardModifiers modifiers;
        QString name = event;
        if (name.startsWith(u"Ctrl+")) {
            modifiers |= Qt::ControlModifier;
            // 5 is the length of "Ctrl+"; the 6 below is the length of "Shift+".
            name = name.mid(5);
        }
        if (name.startsWith(u"Shift+")) {
            modifiers |= Qt::ShiftModifier;
            name = name.mid(6);
        }
        // Static, so the table is built on the first call and shared by every later call and test
        // row.
        static const QHash<QString, Qt::Key> keys{
            {u"Left"_qs, Qt::Key_Left},     {u"Right"_qs, Qt::Key_Right},     {u"Up"_qs, Qt::Key_Up},
            {u"Down"_qs, Qt::Key_Down},     {u"Home"_qs, Qt::Key_Home},       {u"End"_qs, Qt::Key_End},
            {u"Tab"_qs, Qt::Key_Tab},       {u"Backtab"_qs, Qt::Key_Backtab}, {u"PgUp"_qs, Qt::Key_PageUp},
            {u"PgDn"_qs, Qt::Key_PageDown},
        };
        // An unknown name fails the test here and returns before a key with no meaning would be
        // sent.
        QVERIFY2(keys.contains(name), qPrintable(QStringLiteral("unknown key ") + event));
        QTest::keyClick(grid, keys.value(name), modifiers);
    }
}

// The style's option for `slider` as it draws it, for finding its parts.
QStyleOptionSlider option_of(const QAbstractSlider* slider)
{
    // Copies into the option the slider state that the style reads to place sub-controls.
    // `subControls` keeps its default; callers that need more fields, such as tick data, set them
    // afterwards.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    // An inverted slider draws its range reversed, so the style must know this to place the thumb.
    option.upsideDown = slider->invertedAppearance();
    return option;
}

// Where the style puts a part of `bar` (its groove, its thumb), in the bar's coordinates.
QRect part_of(const QScrollBar* bar, QStyle::SubControl part)
{
    // The option is rebuilt on each call, so the rectangle follows the bar's current value.
    // Callers may call this again after a scroll and get the new thumb position.
    const QStyleOptionSlider option = option_of(bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// A click on the scroll bar's track just above (`above`) or just below its thumb.
void click_track(QScrollBar* bar, bool above)
{
    const QRect thumb = part_of(bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = part_of(bar, QStyle::SC_ScrollBarGroove);
    // The x is the thumb's centre, so the click stays in the track's column. The y is halfway
    // between the thumb and the groove end on the chosen side; with the groove top at 16 and the
    // thumb top at 40, a click above lands at 28.
    const QPoint at(thumb.center().x(),
                    above ? (groove.top() + thumb.top()) / 2 : (thumb.bottom() + groove.bottom()) / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
}

// Plays a space-separated list of events on the page selector: "F4", "Up",
// "Down", "PgUp", "PgDn", "Home", "End", "Return", "Escape", a run of digits
// (typed), "Wheel<delta>" (angle units, 120 a notch), "TrackAbove" and
// "TrackBelow" (a click on the scroll bar's track beside the thumb), "ArrowUp"
// and "ArrowDown" (a click on the scroll bar's arrows). Keys go to
// the popup while it is open, to the closed combo otherwise.
void play_selector(Tpage_combo* combo, const QString& events)
{
    static const QHash<QString, Qt::Key> keys{
        {u"F4"_qs, Qt::Key_F4},       {u"Up"_qs, Qt::Key_Up},         {u"Down"_qs, Qt::Key_Down},
        {u"PgUp"_qs, Qt::Key_PageUp}, {u"PgDn"_qs, Qt::Key_PageDown}, {u"Home"_qs, Qt::Key_Home},
        {u"End"_qs, Qt::Key_End},     {u"Return"_qs, Qt::Key_Return}, {u"Escape"_qs, Qt::Key_Escape},
    };
    for (const QString& event : events.split(u' ', Qt::SkipEmptyParts)) {
        // The popup is looked up again for each event, because Return or Escape earlier in the
        // list may have closed it. Keys then go to the closed combo instead.
        Tpage_popup* popup = combo->popup_visible() ? combo->popup() : nullptr;
        QWidget* target = popup != nullptr ? static_cast<QWidget*>(popup) : combo;
        bool number = false;
        // Only the ok flag is used. Any string that parses as a whole signed number counts as
        // digits, including ten- or eleven-digit runs past the int range such as "2147483648".
        event.toLongLong(&number);
        // The key names are checked first, so "F4" and the rest never reach the digit or prefix
        // branches.
        if (keys.contains(event)) {
            QTest::keyClick(target, keys.value(event));
        } else if (number) {
            // keyClicks types one character at a time, so a multi-digit string builds up the
            // search key by key.
            QTest::keyClicks(target, event);
        } else if (event.startsWith(u"Wheel") && popup != nullptr) {
            // mid(5) strips "Wheel", leaving the signed delta: "Wheel-30" sends -30 and "Wheel480"
            // sends four notches. Wheel, Track and Arrow events need an open popup; without one
            // they fall through to the failure below.
            send_wheel(popup, event.mid(5).toInt());
        } else if (event.startsWith(u"Track") && popup != nullptr) {
            click_track(popup->scroll_bar(), event == u"TrackAbove");
        } else if (event.startsWith(u"Arrow") && popup != nullptr) {
            QScrollBar* bar = popup->scroll_bar();
            // SubLine is the arrow at the top of a vertical bar, which steps back one row; AddLine
            // steps forward.
            const auto arrow = event == u"ArrowUp" ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine;
            QTest::mouseClick(bar, Qt::LeftButton, {}, part_of(bar, arrow).center());
        } else {
            QFAIL(qPrintable(QStringLiteral("no event ") + event + QStringLiteral(" here")));
        }
    }
}

// Puts the cursor at (col, row) of page `page` as set-up, without a key.
void go_to(Teditor& w, int page, int col, int row)
{
    // The page is set first and the cursor afterwards, so col and row land on the page that was
    // just loaded. No key events are sent, so none of the key handling is exercised.
    set_page(page);
    // Column before row; the tests always pass a cell inside the 16 by 16 page.
    w.form().tabela->set_col(col);
    w.form().tabela->set_row(row);
}

// Types `digits` into the selector as a new search, as after a pause: its first
// key comes with no time left in which keys add to the search before.
void type_anew(QComboBox* combo, const char* digits)
{
    // The current interval is saved so it can be restored right after the first key.
    const int interval = QApplication::keyboardInputInterval();
    // With a zero interval, the earlier keys lie outside the time window, so the first digit
    // starts a new search instead of extending the old one.
    QApplication::setKeyboardInputInterval(0);
    QTest::keyClick(combo, digits[0]);
    // Restored before the remaining digits, so they join the search the first digit started.
    // `digits` must hold at least one character, since digits[0] is always sent.
    QApplication::setKeyboardInputInterval(interval);
    QTest::keyClicks(combo, QString::fromLatin1(digits + 1));
}

}  // namespace

// Each private slot is one Qt Test function; a slot with a matching `_data` slot runs once per row
// that the data slot adds.
class tst_editor : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Empty until selector_at_the_largest_count first runs. Later data rows reuse the same sparse
    // file instead of making it again.
    QString largest_;  // made at first use

    // The file is named by its decimal size inside `dir`, so every test that asks for the same
    // size gets the same name.
    QString file(std::int64_t size) { return make_fixture_file(dir, QString::number(size), size); }

private slots:
    // Checks the window as it stands before any file is opened.
    void start_up();
    void road_of_one_event();
    void roads_data();
    void roads();
    void page_display_data();
    void page_display();
    void cursor_information_data();
    void cursor_information();
    void page_change_keeps_cursor_texts_data();
    void page_change_keeps_cursor_texts();
    void slider();
    void slider_thumb_let_go_where_it_was();
    void failed_page_crossing_keeps_cursor_visible_data();
    void failed_page_crossing_keeps_cursor_visible();
    void selector_keys_and_popup();
    void typed_search_from_the_digits_data();
    void typed_search_from_the_digits();
    void selector_at_the_largest_count_data();
    void selector_at_the_largest_count();
    void opening();
    void failed_open_keeps_view();
    void empty_file_and_cancel_before_first_open();
    void closing_data();
    void closing();
    void error_box_rules();
    void three_gib_sparse_file();
    void drop_opens_one_local_file();
};

// The fixture builds the window and watches its status panels and error boxes; each test makes its
// own fixture.
void tst_editor::start_up()
{
    editor_fixture f;
    Teditor& w = f.window();
    QCOMPARE(w.windowTitle(), QStringLiteral("Vantrel 1.1"));
    // "&" marks the mnemonic (Alt+E); the caption reads "Editor".
    QCOMPARE(w.form().Editor1->title(), QStringLiteral("&Editor"));
    // The editor group stays hidden until a file is open.
    QVERIFY(!w.form().grupa_editor->isVisible());
    // All five status panels start empty.
    for (int i = 0; i < 5; ++i)
        QVERIFY(f.panel(i).isEmpty());
    QCOMPARE(w.form().client->size(), QSize(657, 377));
    QCOMPARE(w.form().tabela->size(), QSize(502, 310));
    // There is no maximize button, and the minimum size equals the maximum size, so the window
    // cannot be resized.
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    // The creation labels in row 0 and column 0.
    QCOMPARE(w.form().tabela->cell(0, 7), std::string("7"));
    QCOMPARE(w.form().tabela->cell(16, 0), std::string("16"));
    // The corner cell where the label row and label column meet has no text.
    QCOMPARE(w.form().tabela->cell(0, 0), std::string());
    QStringList items;
    // Each separator is written as "|" followed by its text, so a separator that carried any text
    // would show up in the comparison.
    for (const QAction* item : w.form().Editor1->actions())
        items << (item->isSeparator() ? QStringLiteral("|") + item->text() : item->text());
    // The separators are plain lines, with no text beside them.
    QCOMPARE(items, (QStringList{"Otvori", "Ponovo ucitaj", "Trazi...", "Trazi dalje", "Trazi nazad", "Nadji sve...",
                                 "Idi na...", "|", "Izaberi sve", "Izaberi...", "Kopiraj", "Kopiraj kao", "Kopiraj poziciju",
                                 "Kontrolne sume...", "Sacuvaj izbor kao...", "|", "Oznaci...", "Sledeca oznaka",
                                 "Prethodna oznaka", "Nalepi oznake", "|", "Uporedi sa...", "Zavrsi poredjenje", "Sledeca razlika",
                                 "Prethodna razlika", "Rezultat poredjenja", "|", "Izlaz"}));
    QCOMPARE(w.form().Prikaz1->title(), QStringLiteral("&Prikaz"));
    // Reload stays disabled while no file is open.
    QVERIFY(!w.form().Ponovoucitaj1->isEnabled());
    // Each icon must render at 16 by 16 pixels, which fails if its resource does not load.
    for (const QIcon& icon : {w.form().Otvori1->icon(), w.form().Izlaz1->icon(), w.windowIcon()})
        QVERIFY(!icon.pixmap(16, 16).isNull());
    // The open dialog offers a single filter that matches every file.
    QCOMPARE(w.dialog_otvori()->nameFilters(), QStringList{QStringLiteral("Svi fajlovi (*)")});
}

// Follows one Down key through every output it updates: page, cursor, slider, selector, panels,
// fields and the cells.
void tst_editor::road_of_one_event()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(file(1000));
    go_to(w, 2, 6, 16);
    // Row 16 is the bottom row of page 2, so Down crosses onto row 1 of page 3 and stays in column
    // 6.
    QTest::keyClick(w.form().tabela, Qt::Key_Down);

    QCOMPARE(podaci.current_page, 3);
    QCOMPARE(w.form().tabela->col(), 6);
    QCOMPARE(w.form().tabela->row(), 1);
    // For 1000 bytes the expected slider values fit Round(page * 256 * 100 / size): page 3 gives
    // 76.8, which rounds to 77.
    QCOMPARE(w.form().TrackBar->value(), 77);
    QCOMPARE(w.form().combo_poz->currentText(), QStringLiteral("3"));
    // The position within the page is (row - 1) * 16 + col = 0 * 16 + 6 = 6.
    QCOMPARE(f.panel(0), QStringLiteral("Pozicija= 1x6 (6/256)"));
    QCOMPARE(f.panel(1), QStringLiteral("Slog=3/4"));
    // The 1-based file offset is (3 - 1) * 256 + 6 = 518.
    QCOMPARE(f.panel(2), QStringLiteral("518/1000 Bytes"));
    // Both figures fit Round(bytes / 1024): 768 / 1024 = 0.75 rounds to 1, and 1000 / 1024 rounds
    // to 1.
    QCOMPARE(f.panel(3), QStringLiteral("1/1 Kbytes"));
    // The field shows the byte at 0-based index 517, which is the 518th byte.
    QCOMPARE(w.form().edit_ord->text(), QString::number(fixture_byte(517)));
    VANTREL_CHECK(verify_cells(w, 1000, 3));
    // No error box may appear during the move.
    QVERIFY(f.errors().empty());
}

// Each row names the file size, the start page and cell, the events to play, and the page and cell
// they must end on.
void tst_editor::roads_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("to_page");
    QTest::addColumn<int>("to_col");
    QTest::addColumn<int>("to_row");

    // 1000 bytes: 4 pages, the last one 232 bytes long.
    QTest::newRow("right at column 16 wraps to the next row") << 1000 << 1 << 16 << 3 << "Right" << 1 << 1 << 4;
    QTest::newRow("right at the page's last cell goes to the next page")
        << 1000 << 1 << 16 << 16 << "Right" << 2 << 1 << 1;
    // On the last page, cell 16x16 lies past the end of the file. Right leaves the cursor there
    // rather than moving on.
    QTest::newRow("right at the last page's last cell") << 1000 << 4 << 16 << 16 << "Right" << 4 << 1 << 16;
    // Page 4 holds bytes 769 to 1000. Cell 15x8 is byte 768 + 14 * 16 + 8 = 1000, the last byte,
    // and Right still moves to 15x9, one past the end.
    QTest::newRow("right onto a kraj cell") << 1000 << 4 << 8 << 15 << "Right" << 4 << 9 << 15;
    QTest::newRow("left at column 1 wraps to the row above") << 1000 << 1 << 1 << 1 << "Left" << 1 << 16 << 1;
    QTest::newRow("left at the first cell of page 2") << 1000 << 2 << 1 << 1 << "Left" << 1 << 16 << 16;
    // The first cell of the file is a floor for Up.
    QTest::newRow("up at row 1 of page 1 stays") << 1000 << 1 << 1 << 1 << "Up" << 1 << 1 << 1;
    QTest::newRow("up at row 1 goes to the previous page") << 1000 << 2 << 7 << 1 << "Up" << 1 << 7 << 16;
    QTest::newRow("down at row 16 goes to the next page") << 1000 << 1 << 7 << 16 << "Down" << 2 << 7 << 1;
    QTest::newRow("down at row 16 of the last page stays") << 1000 << 4 << 5 << 16 << "Down" << 4 << 5 << 16;
    QTest::newRow("shift+tab at column 1") << 1000 << 2 << 1 << 3 << "Backtab" << 2 << 16 << 2;
    QTest::newRow("tab at column 16") << 1000 << 2 << 16 << 3 << "Tab" << 2 << 1 << 4;
    // The expected cells for Home move to column 16 of the row above, and for End to column 1 of
    // the row below, crossing pages at the ends.
    QTest::newRow("home") << 1000 << 2 << 9 << 5 << "Home" << 2 << 16 << 4;
    QTest::newRow("home at row 1 of page 1") << 1000 << 1 << 9 << 1 << "Home" << 1 << 16 << 1;
    // Home at row 1 goes back to the last cell of the previous page.
    QTest::newRow("home at row 1 of page 3") << 1000 << 3 << 9 << 1 << "Home" << 2 << 16 << 16;
    QTest::newRow("end") << 1000 << 2 << 9 << 5 << "End" << 2 << 1 << 6;
    QTest::newRow("end at row 16") << 1000 << 2 << 9 << 16 << "End" << 3 << 1 << 1;
    QTest::newRow("end at row 16 of the last page") << 1000 << 4 << 9 << 16 << "End" << 4 << 1 << 16;
    QTest::newRow("ctrl+left acts like home") << 1000 << 2 << 9 << 5 << "Ctrl+Left" << 2 << 16 << 4;
    QTest::newRow("ctrl+right acts like end") << 1000 << 2 << 9 << 5 << "Ctrl+Right" << 2 << 1 << 6;
    QTest::newRow("page down") << 1000 << 1 << 3 << 5 << "PgDn" << 2 << 3 << 1;
    // PgDn on the last page stays on that page and moves to row 16.
    QTest::newRow("page down on the last page") << 1000 << 4 << 3 << 5 << "PgDn" << 4 << 3 << 16;
    QTest::newRow("ctrl+page down") << 1000 << 2 << 3 << 5 << "Ctrl+PgDn" << 3 << 3 << 1;
    QTest::newRow("page up") << 1000 << 2 << 3 << 5 << "PgUp" << 1 << 3 << 16;
    QTest::newRow("page up on page 1") << 1000 << 1 << 3 << 5 << "PgUp" << 1 << 3 << 1;
    QTest::newRow("ctrl+page up, view not scrolled") << 1000 << 2 << 3 << 5 << "Ctrl+PgUp" << 1 << 3 << 16;
    // After the first PgDn, the four Downs scroll the view. From there, Ctrl+PgUp stays on page 2
    // and moves to row 1.
    QTest::newRow("ctrl+page up after a page down scrolled the view")
        << 1000 << 1 << 3 << 5 << "PgDn Down Down Down Down Ctrl+PgUp" << 2 << 3 << 1;
    QTest::newRow("page up by 16 after a page down") << 1000 << 1 << 3 << 5 << "PgDn Down PgUp" << 1 << 3 << 16;
    QTest::newRow("ctrl+home on page 1") << 1000 << 1 << 9 << 5 << "Ctrl+Home" << 1 << 16 << 1;
    // Ctrl+Home on a page after the first lands on row 15 of the previous page, while on page 1 it
    // lands on row 1.
    QTest::newRow("ctrl+home on a middle page") << 1000 << 3 << 9 << 5 << "Ctrl+Home" << 2 << 16 << 15;
    QTest::newRow("ctrl+home on the last page") << 1000 << 4 << 9 << 5 << "Ctrl+Home" << 3 << 16 << 15;
    QTest::newRow("ctrl+end on the last page") << 1000 << 4 << 9 << 5 << "Ctrl+End" << 4 << 1 << 16;
    QTest::newRow("ctrl+end on a middle page") << 1000 << 2 << 9 << 5 << "Ctrl+End" << 3 << 1 << 2;
    QTest::newRow("ctrl+end on page 1") << 1000 << 1 << 9 << 5 << "Ctrl+End" << 2 << 1 << 2;
    // The wheel and click rows cross pages at the same edges as the arrow keys.
    QTest::newRow("wheel towards the user at row 16") << 1000 << 1 << 4 << 16 << "WheelToward" << 2 << 4 << 1;
    QTest::newRow("wheel away at row 1") << 1000 << 2 << 4 << 1 << "WheelAway" << 1 << 4 << 16;
    // A click on a ring line moves one step past the cursor. The column also moves from 4 to 5,
    // because the click lands in column 5, the column of cell (5, 5).
    QTest::newRow("click on the top line") << 1000 << 2 << 4 << 3 << "ClickTop" << 1 << 5 << 16;
    QTest::newRow("click on the bottom line") << 1000 << 2 << 4 << 3 << "ClickBottom" << 3 << 5 << 1;
    QTest::newRow("click on the left line") << 1000 << 2 << 4 << 3 << "ClickLeft" << 2 << 16 << 4;
    QTest::newRow("click on the right line") << 1000 << 2 << 4 << 3 << "ClickRight" << 2 << 1 << 6;
    // One page only: both ends are the same page.
    QTest::newRow("one page, down at row 16") << 100 << 1 << 2 << 16 << "Down" << 1 << 2 << 16;
    QTest::newRow("one page, ctrl+end") << 100 << 1 << 2 << 3 << "Ctrl+End" << 1 << 1 << 16;
}

void tst_editor::roads()
{
    QFETCH(int, size);
    QFETCH(int, page);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, events);
    QFETCH(int, to_page);
    QFETCH(int, to_col);
    QFETCH(int, to_row);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(file(size));
    go_to(w, page, col, row);
    // VANTREL_CHECK wraps a helper that may fail with QFAIL or QVERIFY, so this test stops on a
    // bad event name.
    VANTREL_CHECK(play(w.form().tabela, events));

    QCOMPARE(podaci.current_page, to_page);
    QCOMPARE(w.form().tabela->col(), to_col);
    QCOMPARE(w.form().tabela->row(), to_row);
    // Every cell on the final page is compared with the fixture contents.
    VANTREL_CHECK(verify_cells(w, size, to_page));
    // The page count rounds up: 1000 bytes gives (1000 + 255) / 256 = 4 pages, and 100 bytes gives
    // 1.
    const int pages = (size + 255) / 256;
    QCOMPARE(f.panel(0),
             QStringLiteral("Pozicija= %1x%2 (%3/256)").arg(to_row).arg(to_col).arg((to_row - 1) * 16 + to_col));
    QCOMPARE(f.panel(1), QStringLiteral("Slog=%1/%2").arg(to_page).arg(pages));
    // The 1-based file offset of the cell. Cells past the end give a value above `size`, such as
    // 1001 for 15x9 on page 4.
    QCOMPARE(f.panel(2), QStringLiteral("%1/%2 Bytes").arg((to_page - 1) * 256 + (to_row - 1) * 16 + to_col).arg(size));
    // On failure, the message joins the texts of all error boxes with "|".
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
}

void tst_editor::page_display_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("panel3");
    // `selected` is the expected selector index, which is page - 1. Page 0 selects nothing (-1).
    QTest::addColumn<int>("selected");

    QTest::newRow("1000 bytes, page 1") << 1000 << 1 << 26 << "0/1 Kbytes" << 0;
    // 4 * 256 * 100 / 1000 = 102.4, but the slider stops at 100.
    QTest::newRow("1000 bytes, last page held at 100") << 1000 << 4 << 100 << "1/1 Kbytes" << 3;
    // Page 0 is held at slider position 1, the slider's lower end.
    QTest::newRow("1000 bytes, page 0") << 1000 << 0 << 1 << "0/1 Kbytes" << -1;
    // 23 * 256 * 100 / 10240 is 57.5, which rounds up to 58 here. The Kbytes figure is 23 * 256 /
    // 1024 = 5.75, which rounds to 6.
    QTest::newRow("extended precision: 57.5 goes to 58") << 10240 << 23 << 58 << "6/10 Kbytes" << 22;
    // In these rows the Kbytes figure page * 256 / 1024 falls on a half and rounds to even: page 2
    // gives 0.5 → 0, page 6 gives 1.5 → 2, page 10 gives 2.5 → 2, and page 14 gives 3.5 → 4.
    QTest::newRow("halves to even: page 2") << 10240 << 2 << 5 << "0/10 Kbytes" << 1;
    QTest::newRow("halves to even: page 6") << 10240 << 6 << 15 << "2/10 Kbytes" << 5;
    QTest::newRow("halves to even: page 10") << 10240 << 10 << 25 << "2/10 Kbytes" << 9;
    QTest::newRow("halves to even: page 14") << 10240 << 14 << 35 << "4/10 Kbytes" << 13;
    // 256 * 100 / 1048576 is about 0.02, so the slider is held at its lowest position, 1.
    QTest::newRow("1 MiB, page 1 held at 1") << 1048576 << 1 << 1 << "0/1024 Kbytes" << 0;
    QTest::newRow("10000 bytes, last page") << 10000 << 40 << 100 << "10/10 Kbytes" << 39;
}

void tst_editor::page_display()
{
    QFETCH(int, size);
    QFETCH(int, page);
    QFETCH(int, slider);
    QFETCH(QString, panel3);
    QFETCH(int, selected);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(file(size));
    set_page(page);
    QCOMPARE(w.form().TrackBar->value(), slider);
    QCOMPARE(f.panel(3), panel3);
    QCOMPARE(w.form().combo_poz->currentIndex(), selected);
    VANTREL_CHECK(verify_cells(w, size, page));
    // The fifth panel stays empty whatever the page.
    QCOMPARE(f.panel(4), QString());
}

void tst_editor::cursor_information_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("panels");
    QTest::addColumn<QStringList>("fields");

    // The file: 1000 bytes, with "A" at offset 292 (page 2, row 3, column 5),
    // 0xC8 at offset 0 and 0 at offset 1.
    QTest::newRow("a letter") << 2 << 5 << 3 << QStringList{"Pozicija= 3x5 (37/256)", "Slog=2/4", "293/1000 Bytes"}
                              << QStringList{"A", "A", "65", "41", "01000001"};
    QTest::newRow("two code pages differ")
        << 1 << 1 << 1 << QStringList{"Pozicija= 1x1 (1/256)", "Slog=1/4", "1/1000 Bytes"}
        << QStringList{QString(QChar(0xC8)), QString(QChar(0x010C)), "200", "C8", "11001000"};
    // Both character fields are empty for byte 0, while the number fields show zeros.
    QTest::newRow("byte 0") << 1 << 2 << 1 << QStringList{"Pozicija= 1x2 (2/256)", "Slog=1/4", "2/1000 Bytes"}
                            << QStringList{"", "", "0", "00", "00000000"};
    // Cell 15x9 of page 4 is one past the last byte. It reads as zero, and the offset panel shows
    // 1001 of 1000.
    QTest::newRow("kraj") << 4 << 9 << 15 << QStringList{"Pozicija= 15x9 (233/256)", "Slog=4/4", "1001/1000 Bytes"}
                          << QStringList{"", "", "0", "00", "00000000"};
    QTest::newRow("last cell of page 1") << 1 << 16 << 16
                                         << QStringList{"Pozicija= 16x16 (256/256)", "Slog=1/4", "256/1000 Bytes"}
                                         << QStringList{QString(QChar(0xFA)), QString(QChar(0xFA)), "250", "FA",
                                                        "11111010"};
}

// The five fields are, in order, two character views, then decimal, hex and binary.
void tst_editor::cursor_information()
{
    QFETCH(int, page);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QStringList, panels);
    QFETCH(QStringList, fields);

    const QString path = file(1000);
    {
        QFile patch(path);
        QVERIFY(patch.open(QIODevice::ReadWrite));
        patch.seek(0);
        // Writes 0xC8 at offset 0 and 0 at offset 1 over the fixture's contents.
        patch.write("\xC8\x00", 2);
        patch.seek(292);
        patch.write("A", 1);
    }
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    // Starts at 16x8, a cell no row of the data uses, so setting col and row next is always a
    // change of cursor and the panels and fields get updated.
    go_to(w, page, 16, 8);
    w.form().tabela->set_col(col);
    w.form().tabela->set_row(row);

    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.panel(i), panels[i]);
    // The last row expects 250 at index 255, so this guards that row against a change in the
    // fixture's byte pattern.
    QCOMPARE(fixture_byte(255), 250);
    const QLineEdit* edits[] = {w.form().edit_chr, w.form().edit_chr2, w.form().edit_ord, w.form().edit_hex,
                                w.form().edit_bin};
    // The edits array and `fields` are in the same order.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(edits[i]->text(), fields[i]);
}

void tst_editor::page_change_keeps_cursor_texts_data()
{
    QTest::addColumn<QString>("control");
    // Each row names which control changes the page: the next button, the previous button, the
    // selector or the slider.
    QTest::newRow("Sledeci") << "sledeci";
    QTest::newRow("Prethodni") << "prethodni";
    QTest::newRow("selector") << "combo_poz";
    QTest::newRow("slider") << "TrackBar";
}

void tst_editor::page_change_keeps_cursor_texts()
{
    QFETCH(QString, control);
    editor_fixture f;
    Teditor& w = f.window();
    // 10240 bytes is 40 pages, so page 20 has a neighbour on both sides.
    f.open(file(10240));
    go_to(w, 20, 5, 7);
    // Records the cursor panels and the decimal field before the page changes.
    const QStringList before{f.panel(0), f.panel(1), f.panel(2), w.form().edit_ord->text()};

    if (control == u"sledeci")
        QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    else if (control == u"prethodni")
        QTest::mouseClick(w.form().prethodni, Qt::LeftButton);
    else if (control == u"combo_poz")
        QTest::keyClick(w.form().combo_poz, Qt::Key_Down);
    else
        QTest::keyClick(w.form().TrackBar, Qt::Key_Right);

    // Proves that the control really changed the page before comparing the texts.
    QVERIFY(podaci.current_page != 20);
    const QStringList after{f.panel(0), f.panel(1), f.panel(2), w.form().edit_ord->text()};
    // Panels 0 to 2 and the decimal field keep their earlier texts after a page change made by a
    // control rather than by the cursor; even the page panel still shows page 20.
    QCOMPARE(after, before);
    // The cursor cell itself stays at column 5, row 7 on the new page.
    QCOMPARE(w.form().tabela->col(), 5);
    QCOMPARE(w.form().tabela->row(), 7);
    // The cells must show the new page, even though the texts did not change.
    VANTREL_CHECK(verify_cells(w, 10240, podaci.current_page));
}

void tst_editor::slider()
{
    {
        // A small file: the slider gives page 1, never the empty page 0.
        editor_fixture small;
        small.open(file(100));
        // Position 70 maps to Round(0.70 * 100 / 256) = Round(0.27) = 0, which is raised to page
        // 1.
        small.window().form().TrackBar->setSliderPosition(70);
        QCOMPARE(podaci.current_page, 1);
        VANTREL_CHECK(verify_cells(small.window(), 100, 1));
        QVERIFY(small.errors().empty());
    }
    editor_fixture f;
    Teditor& w = f.window();
    f.open(file(4800));

    // A drag to 56: (0.56 * 4800) / 256 is exactly 10.5 in extended precision, to even 10.
    w.form().TrackBar->setSliderPosition(56);
    QCOMPARE(podaci.current_page, 10);
    // Page 10 maps back to Round(10 * 256 * 100 / 4800) = Round(53.3) = 53.
    QCOMPARE(w.form().TrackBar->value(), 53);  // the position that belongs to page 10
    QCOMPARE(w.form().combo_poz->currentIndex(), 9);

    // The arrow keys move by the line size, to the ends.
    QTest::keyClick(w.form().TrackBar, Qt::Key_Right);
    // Page 19 is the last page of 4800 bytes: Round(1.00 * 4800 / 256) = Round(18.75) = 19.
    QCOMPARE(podaci.current_page, 19);
    QTest::keyClick(w.form().TrackBar, Qt::Key_Left);
    QCOMPARE(podaci.current_page, 1);  // Round(0.01 * 4800 / 256) = 0: at least page 1
    // Every user action runs the handler, also when the position stays.
    set_page(5);
    // The slider is already at its low end, yet Left still moves the page from 5 back to 1.
    QTest::keyClick(w.form().TrackBar, Qt::Key_Left);
    QCOMPARE(podaci.current_page, 1);
    QVERIFY(f.errors().empty());
}

void tst_editor::slider_thumb_let_go_where_it_was()
{
    editor_fixture f;
    Teditor& w = f.window();
    // A 1 MiB file opens on page 1, whose computed position of about 0.02 is held at 1.
    f.open(file(1048576));
    QCOMPARE(w.form().TrackBar->value(), 1);

    QStyleOptionSlider option = option_of(w.form().TrackBar);
    // A QSlider needs all sub-controls and its tick settings in the option for the style to place
    // the handle where it is drawn; option_of leaves these out.
    option.subControls = QStyle::SC_All;
    option.tickPosition = w.form().TrackBar->tickPosition();
    option.tickInterval = w.form().TrackBar->tickInterval();
    const QRect thumb = w.form().TrackBar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                                                   w.form().TrackBar);

    // Pressed and let go without moving: position 1 still names page
    // Round(0.01 * 1048576 / 256) = 41, and the slider goes where page 41 belongs.
    QTest::mouseClick(w.form().TrackBar, Qt::LeftButton, {}, thumb.center());
    QCOMPARE(podaci.current_page, 41);
    // Page 41 maps back to Round(41 * 256 * 100 / 1048576) = Round(1.0009) = 1, so the thumb ends
    // where it was let go.
    QCOMPARE(w.form().TrackBar->value(), 1);
    VANTREL_CHECK(verify_cells(w, 1048576, 41));
    QVERIFY(f.errors().empty());
}

void tst_editor::failed_page_crossing_keeps_cursor_visible_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("cut_to");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to_row");
    // 1000 bytes on page 3; the next page (the last) or the previous one is cut off.
    QTest::newRow("down into a last page that shrank") << 16 << 600 << int(Qt::Key_Down) << 16;
    QTest::newRow("up into a page that shrank") << 1 << 300 << int(Qt::Key_Up) << 1;
}

void tst_editor::failed_page_crossing_keeps_cursor_visible()
{
    QFETCH(int, row);
    QFETCH(int, cut_to);
    QFETCH(int, key);
    QFETCH(int, to_row);
    const QString path = file(1000);
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    go_to(w, 3, 5, row);
    // The cut comes after the editor has loaded page 3, so only the crossing reads past the new
    // end.
    QVERIFY(QFile::resize(path, cut_to));

    QTest::keyClick(w.form().tabela, Qt::Key(key));
    // The read fails with exactly one error box, and its text ends with a period.
    QCOMPARE(f.error_texts(), QStringList{QStringLiteral("Read beyond end of file.")});
    QCOMPARE(podaci.current_page, 3);
    QCOMPARE(w.form().tabela->col(), 5);
    // The cursor stays on the edge row it started from, still on page 3.
    QCOMPARE(w.form().tabela->row(), to_row);
    // The page count in the panel is still 4, the count taken when the file was opened.
    QCOMPARE(f.panel(1), QStringLiteral("Slog=3/4"));
    // Index 2 is page 3, so the selector was not moved to the page that failed.
    QCOMPARE(w.form().combo_poz->currentIndex(), 2);
}

void tst_editor::selector_keys_and_popup()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(file(10000));  // 40 pages
    auto* combo = w.form().combo_poz;
    // 10000 bytes rounds up to 40 pages, one item each, labelled from "1".
    QCOMPARE(combo->count(), 40);
    QCOMPARE(combo->itemText(39), QStringLiteral("40"));

    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(podaci.current_page, 2);
    // Typed right after Down, so it searches from the current page 2 and finds 3.
    QTest::keyClicks(combo, "3");
    QCOMPARE(podaci.current_page, 3);
    // A new search on the same digit starts after the current page 3, so the next page beginning
    // with "3" is 30.
    type_anew(combo, "3");  // a new search looks after the current item
    QCOMPARE(podaci.current_page, 30);
    type_anew(combo, "40");
    QCOMPARE(podaci.current_page, 40);
    QCOMPARE(combo->currentIndex(), 39);
    VANTREL_CHECK(verify_cells(w, 10000, 40));
    // No page from 41 on begins with "9", so the search wraps round to page 9.
    type_anew(combo, "9");  // nothing matches past the count
    QCOMPARE(podaci.current_page, 9);

    // The popup shows ten rows and picks with the keys.
    combo->showPopup();
    QVERIFY(combo->popup_visible());
    Tpage_popup* popup = combo->popup();
    // Rows are 0-based: page 9 is row 8.
    QCOMPARE(popup->highlighted_row(), 8);
    QTest::keyClick(popup, Qt::Key_End);
    // End highlights row 39. With ten rows shown, the first visible row is 39 - 9 = 30.
    QCOMPARE(popup->first_row(), 30);
    QTest::keyClick(popup, Qt::Key_Up);
    // Up moves to row 38, and Return picks it and closes the popup, giving page 39.
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!combo->popup_visible());
    QCOMPARE(podaci.current_page, 39);

    // The popup's scroll bar: the thumb stands at the end of the track after
    // End, a press on the track above it pages back, and a drag of the thumb to
    // the top shows the first rows again.
    combo->showPopup();
    QTest::keyClick(popup, Qt::Key_End);
    QCOMPARE(popup->first_row(), 30);
    QScrollBar* bar = popup->scroll_bar();
    QVERIFY(bar->isVisible());
    // The maximum is 40 - 10 = 30, the last first row; one page of the bar is the ten shown rows.
    QCOMPARE(bar->maximum(), 30);
    QCOMPARE(bar->pageStep(), 10);
    const QRect groove = part_of(bar, QStyle::SC_ScrollBarGroove);
    QCOMPARE(part_of(bar, QStyle::SC_ScrollBarSlider).bottom(), groove.bottom());
    click_track(bar, true);
    // A click above the thumb scrolls back one page of ten rows: 30 → 20.
    QCOMPARE(popup->first_row(), 20);
    const QPoint grip = part_of(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    // The drag goes 20 pixels past the groove's top, which pins the value to 0.
    send_held_move(bar, QPoint(grip.x(), groove.top() - 20));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(grip.x(), groove.top() - 20));
    QCOMPARE(popup->first_row(), 0);
    QCOMPARE(part_of(bar, QStyle::SC_ScrollBarSlider).top(), groove.top());
    QVERIFY(combo->popup_visible());
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!combo->popup_visible());
    // Escape closes the popup and keeps page 39; scrolling alone never picked a page.
    QCOMPARE(podaci.current_page, 39);

    // A click on a row picks it.
    combo->showPopup();
    QTest::keyClick(popup, Qt::Key_Home);
    // After Home, row 0 is at the top. Two row heights plus 2 pixels down lands inside row 2,
    // which is page 3.
    const QPoint third(popup->contentsRect().left() + 5, popup->contentsRect().top() + popup->row_height() * 2 + 2);
    QTest::mouseClick(popup, Qt::LeftButton, {}, third);
    QCOMPARE(podaci.current_page, 3);
    QVERIFY(f.errors().empty());
}

void tst_editor::typed_search_from_the_digits_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<int>("found");

    // Each row gives a typed prefix, the page count, the page the search starts from and the page
    // expected, where 0 means no match. `from` is qint64 so a row can start one past the int
    // range.
    QTest::newRow("the page itself") << "3" << 40 << qint64{3} << 3;
    // From 4, the next page beginning with "3" is 30.
    QTest::newRow("the next run of numbers") << "3" << 40 << qint64{4} << 30;
    QTest::newRow("inside a run") << "3" << 40 << qint64{31} << 31;
    // No page from 40 on begins with "3", so the search wraps round to page 3.
    QTest::newRow("wraps round past the last match") << "3" << 40 << qint64{40} << 3;
    QTest::newRow("from page 0") << "2" << 2147483647 << qint64{0} << 2;
    QTest::newRow("from the page after the last") << "2" << 2147483647 << qint64{2147483648} << 2;
    // The pages beginning with "21474836" run from 2147483640 to 2147483649, but the count stops
    // at 2147483647. From 2147483641, that page itself matches.
    QTest::newRow("a run that passes the count") << "21474836" << 2147483647 << qint64{2147483641} << 2147483641;
    QTest::newRow("the last page") << "2147483647" << 2147483647 << qint64{1} << 2147483647;
    // 2147483648 is past the count, and no longer page starts with it within the count.
    QTest::newRow("one past the last page") << "2147483648" << 2147483647 << qint64{1} << 0;
    QTest::newRow("ten nines") << "9999999999" << 2147483647 << qint64{1} << 0;
    QTest::newRow("eleven digits") << "10000000000" << 2147483647 << qint64{1} << 0;
    // No page number starts with 0.
    QTest::newRow("a leading zero") << "0" << 40 << qint64{1} << 0;
    QTest::newRow("not a digit") << "1a" << 40 << qint64{1} << 0;
    QTest::newRow("nothing typed") << "" << 40 << qint64{1} << 0;
    // With no pages, the search finds nothing.
    QTest::newRow("no pages") << "1" << 0 << qint64{1} << 0;
}

void tst_editor::typed_search_from_the_digits()
{
    QFETCH(QString, prefix);
    QFETCH(int, count);
    QFETCH(qint64, from);
    QFETCH(int, found);
    // The search runs on its own, without a window.
    QCOMPARE(find_page_with_prefix(prefix.toStdString(), count, from), found);
}

// 2,147,483,647 pages, the most a file may have: 549,755,813,632 bytes, sparse.
constexpr std::int64_t largest_size = std::int64_t{2147483647} * 256;
// The count equals the int maximum, so selector indices and page numbers stay in int.
constexpr int largest_pages = 2147483647;

void tst_editor::selector_at_the_largest_count_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("events");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("page");

    // Each row opens the popup with F4 on page `start` first. The last row is
    // 2,147,483,646; the largest first row shown 2,147,483,637. A wheel scrolls
    // three rows a notch (one per 40 units) and leaves the highlight where it is.
    constexpr int top = 1;
    constexpr int end = 2147483647;
    QTest::newRow("top: opened") << top << "" << true << 0 << 0 << 1;
    QTest::newRow("top: Up") << top << "Up" << true << 0 << 0 << 1;
    QTest::newRow("top: Down") << top << "Down" << true << 1 << 0 << 1;
    QTest::newRow("top: PgUp") << top << "PgUp" << true << 0 << 0 << 1;
    // PgDn from row 0 moves the highlight ten rows to row 10, and the view follows by one row.
    QTest::newRow("top: PgDn") << top << "PgDn" << true << 10 << 1 << 1;
    QTest::newRow("top: Home") << top << "Home" << true << 0 << 0 << 1;
    QTest::newRow("top: End") << top << "End" << true << 2147483646 << 2147483637 << 1;
    QTest::newRow("top: Down Return") << top << "Down Return" << false << 1 << 0 << 2;
    QTest::newRow("top: Escape") << top << "Escape" << false << 0 << 0 << 1;
    QTest::newRow("top: typed 2") << top << "2" << true << 1 << 0 << 1;
    // The search starts after the current page 1, so the first page beginning with "1" is 10, at
    // row 9.
    QTest::newRow("top: typed 1 looks past page 1") << top << "1" << true << 9 << 0 << 1;
    // Row 20 is page 21. The view scrolls just far enough to show it as its bottom row: first row
    // 20 - 9 = 11.
    QTest::newRow("top: typed 21") << top << "21" << true << 20 << 11 << 1;
    QTest::newRow("top: typed the last page") << top << "2147483647" << true << 2147483646 << 2147483637 << 1;
    // The expected highlight is row 214748363, page 214748364, the match for the first nine
    // digits. The tenth digit makes a number past the count and leaves that highlight.
    QTest::newRow("top: typed past the last page") << top << "2147483648" << true << 214748363 << 214748354 << 1;
    // With the popup closed, the digit picks page 2 directly.
    QTest::newRow("top: typed 2, closed") << top << "Escape 2" << false << 0 << 0 << 2;
    QTest::newRow("top: wheel of 30 units") << top << "Wheel-30" << true << 0 << 0 << 1;
    // Wheel units add up across events: two steps of 30 make 60, which scrolls one row (one row
    // per 40 units).
    QTest::newRow("top: wheel of 30 units twice") << top << "Wheel-30 Wheel-30" << true << 0 << 1 << 1;
    QTest::newRow("top: wheel of 30 units four times")
        << top << "Wheel-30 Wheel-30 Wheel-30 Wheel-30" << true << 0 << 3 << 1;
    // -480 units is four notches of three rows: 12 rows.
    QTest::newRow("top: wheel of four notches down") << top << "Wheel-480" << true << 0 << 12 << 1;
    QTest::newRow("top: wheel of four notches up") << top << "Wheel480" << true << 0 << 0 << 1;
    QTest::newRow("top: track below the thumb") << top << "TrackBelow" << true << 0 << 10 << 1;
    QTest::newRow("top: scroll bar's up arrow") << top << "ArrowUp" << true << 0 << 0 << 1;
    QTest::newRow("top: scroll bar's down arrow") << top << "ArrowDown" << true << 0 << 1 << 1;

    QTest::newRow("end: opened") << end << "" << true << 2147483646 << 2147483637 << end;
    QTest::newRow("end: Up") << end << "Up" << true << 2147483645 << 2147483637 << end;
    QTest::newRow("end: Down") << end << "Down" << true << 2147483646 << 2147483637 << end;
    // PgUp from the last row moves ten rows up to 2147483636, and the view scrolls so that row is
    // its top.
    QTest::newRow("end: PgUp") << end << "PgUp" << true << 2147483636 << 2147483636 << end;
    QTest::newRow("end: PgDn") << end << "PgDn" << true << 2147483646 << 2147483637 << end;
    QTest::newRow("end: Up PgDn") << end << "Up PgDn" << true << 2147483646 << 2147483637 << end;
    QTest::newRow("end: Home") << end << "Home" << true << 0 << 0 << end;
    QTest::newRow("end: End") << end << "End" << true << 2147483646 << 2147483637 << end;
    QTest::newRow("end: Return") << end << "Return" << false << 2147483646 << 2147483637 << end;
    // Up highlights row 2147483645, and Return picks it: page 2147483646.
    QTest::newRow("end: Up Return") << end << "Up Return" << false << 2147483645 << 2147483637 << 2147483646;
    QTest::newRow("end: Escape") << end << "Escape" << false << 2147483646 << 2147483637 << end;
    // The search wraps round from the last page to page 2. The view scrolls up so that row 1
    // becomes its top.
    QTest::newRow("end: typed 2 wraps round") << end << "2" << true << 1 << 1 << end;
    QTest::newRow("end: typed 1 wraps round") << end << "1" << true << 0 << 0 << end;
    QTest::newRow("end: typed 9 wraps round") << end << "9" << true << 8 << 8 << end;
    QTest::newRow("end: typed the last page") << end << "2147483647" << true << 2147483646 << 2147483637 << end;
    QTest::newRow("end: typed 2, closed") << end << "Escape 2" << false << 2147483646 << 2147483637 << 2;
    QTest::newRow("end: typed 7, closed") << end << "Escape 7" << false << 2147483646 << 2147483637 << 7;
    QTest::newRow("end: wheel of four notches down") << end << "Wheel-480" << true << 2147483646 << 2147483637 << end;
    QTest::newRow("end: four wheel notches down")
        << end << "Wheel-120 Wheel-120 Wheel-120 Wheel-120" << true << 2147483646 << 2147483637 << end;
    // Four notches up from the last first row: 2147483637 - 12 = 2147483625.
    QTest::newRow("end: wheel of four notches up") << end << "Wheel480" << true << 2147483646 << 2147483625 << end;
    QTest::newRow("end: wheel of 30 units") << end << "Wheel30" << true << 2147483646 << 2147483637 << end;
    QTest::newRow("end: wheel of 30 units twice")
        << end << "Wheel30 Wheel30" << true << 2147483646 << 2147483636 << end;
    // 120 units in steps of 30 scroll three rows up: 2147483637 - 3 = 2147483634.
    QTest::newRow("end: wheel of 30 units four times")
        << end << "Wheel30 Wheel30 Wheel30 Wheel30" << true << 2147483646 << 2147483634 << end;
    // +20, -20 and +20 add up to 20 units, less than one row, so the view stays.
    QTest::newRow("end: wheel of 20 units up, down, up")
        << end << "Wheel20 Wheel-20 Wheel20" << true << 2147483646 << 2147483637 << end;
    // A click on the track above the thumb pages back ten rows: 2147483637 - 10 = 2147483627.
    QTest::newRow("end: track above the thumb") << end << "TrackAbove" << true << 2147483646 << 2147483627 << end;
    QTest::newRow("end: scroll bar's down arrow") << end << "ArrowDown" << true << 2147483646 << 2147483637 << end;
    QTest::newRow("end: scroll bar's up arrow") << end << "ArrowUp" << true << 2147483646 << 2147483636 << end;
}

void tst_editor::selector_at_the_largest_count()
{
    QFETCH(int, start);
    QFETCH(QString, events);
    QFETCH(bool, open);
    QFETCH(int, highlighted);
    QFETCH(int, first);
    QFETCH(int, page);

    // Typed digits in one row are one search however slowly the machine runs.
    const int interval = QApplication::keyboardInputInterval();
    // A 60-second interval keeps every typed digit of a row inside one search, even on a slow
    // machine.
    QApplication::setKeyboardInputInterval(60000);
    // The guard restores the interval on every way out, including a failed QCOMPARE or QVERIFY,
    // which returns early.
    const auto restore = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
    // The file of about 512 GiB is made once and shared by every data row of this test.
    if (largest_.isEmpty())
        largest_ = make_fixture_file(dir, QStringLiteral("largest"), largest_size);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(largest_);
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    Tpage_combo* combo = w.form().combo_poz;
    QCOMPARE(combo->count(), largest_pages);
    set_page(start);
    // Every row starts from an open popup, as the data's comment requires.
    QTest::keyClick(combo, Qt::Key_F4);
    QVERIFY(combo->popup_visible());
    QScrollBar* bar = combo->popup()->scroll_bar();
    // The maximum is 2147483647 - 10: the last first row of the view.
    QCOMPARE(bar->maximum(), 2147483637);
    QCOMPARE(bar->pageStep(), 10);

    VANTREL_CHECK(play_selector(combo, events));

    Tpage_popup* popup = combo->popup();
    QCOMPARE(combo->popup_visible(), open);
    QCOMPARE(popup->highlighted_row(), highlighted);
    QCOMPARE(popup->first_row(), first);
    QCOMPARE(bar->value(), first);
    // At either end of the range, the thumb must touch the matching end of the groove.
    if (open && first == 0)
        QCOMPARE(part_of(bar, QStyle::SC_ScrollBarSlider).top(), part_of(bar, QStyle::SC_ScrollBarGroove).top());
    if (open && first == 2147483637)
        QCOMPARE(part_of(bar, QStyle::SC_ScrollBarSlider).bottom(), part_of(bar, QStyle::SC_ScrollBarGroove).bottom());
    QCOMPARE(podaci.current_page, page);
    // The selector index follows the page, one less than it.
    QCOMPARE(combo->currentIndex(), page - 1);
    // The cells of the final page are read from the sparse file at its far end.
    VANTREL_CHECK(verify_cells(w, largest_size, page));
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
}

void tst_editor::opening()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(file(1000));
    // Opening shows the editor group and puts the focus on the table.
    QVERIFY(w.form().grupa_editor->isVisible());
    QVERIFY(w.form().tabela->hasFocus());
    QCOMPARE(podaci.current_page, 1);
    QCOMPARE(w.form().tabela->col(), 1);
    QCOMPARE(w.form().tabela->row(), 1);
    QCOMPARE(f.panel(0), QStringLiteral("Pozicija= 1x1 (1/256)"));
    QCOMPARE(f.panel(1), QStringLiteral("Slog=1/4"));
    // Column 0 and row 17 have zero size: they are ring cells that a click on the client's edge
    // lines reaches.
    QCOMPARE(w.form().tabela->col_width(0), 0);
    QCOMPARE(w.form().tabela->row_height(17), 0);
    VANTREL_CHECK(verify_cells(w, 1000, 1));

    // A second open: page 1 of the new file. The cursor already stood at (1, 1),
    // so no cursor change happens; the panels and fields still describe the new
    // file's first byte, not the earlier file's.
    go_to(w, 3, 2, 1);
    // From 3x2, Left moves the cursor to 3x1, which updates the panels for page 3.
    QTest::keyClick(w.form().tabela, Qt::Key_Left);
    QCOMPARE(f.panel(1), QStringLiteral("Slog=3/4"));
    f.open(file(10240));
    QCOMPARE(podaci.current_page, 1);
    QCOMPARE(w.form().combo_poz->count(), 40);
    VANTREL_CHECK(verify_cells(w, 10240, 1));
    QCOMPARE(f.panel(0), QStringLiteral("Pozicija= 1x1 (1/256)"));
    QCOMPARE(f.panel(1), QStringLiteral("Slog=1/40"));
    QCOMPARE(f.panel(2), QStringLiteral("1/10240 Bytes"));
    QCOMPARE(w.form().edit_ord->text(), QString::number(fixture_byte(0)));

    // A cancel with a file open goes back to page 1 of that file, and the panels
    // follow the cursor there.
    go_to(w, 7, 4, 4);
    // With no file chosen, the view returns to the first cell of the open file.
    f.cancel_open();
    QCOMPARE(podaci.current_page, 1);
    QCOMPARE(w.form().tabela->col(), 1);
    QCOMPARE(w.form().tabela->row(), 1);
    VANTREL_CHECK(verify_cells(w, 10240, 1));
    QCOMPARE(f.panel(0), QStringLiteral("Pozicija= 1x1 (1/256)"));
    QCOMPARE(f.panel(1), QStringLiteral("Slog=1/40"));
    QVERIFY(f.errors().empty());
}

void tst_editor::failed_open_keeps_view()
{
    editor_fixture f;
    Teditor& w = f.window();
    const QString good = file(1000);
    f.open(good);
    go_to(w, 3, 4, 5);
    const QStringList panels{f.panel(0), f.panel(1), f.panel(2), f.panel(3)};

    f.open(dir.filePath(QStringLiteral("missing")));
    // Only the one error box appears, and its message ends with a period.
    QCOMPARE(f.error_texts(), QStringList{QStringLiteral("File not found.")});
    // The error box title is the application title.
    QCOMPARE(f.errors().front().title, application_title());
    QCOMPARE(QString::fromStdString(podaci.file_name), good);
    QCOMPARE(podaci.current_page, 3);
    // The four panels keep the earlier file's texts exactly.
    QCOMPARE((QStringList{f.panel(0), f.panel(1), f.panel(2), f.panel(3)}), panels);
    VANTREL_CHECK(verify_cells(w, 1000, 3));
    // The earlier file goes on working.
    QTest::keyClick(w.form().tabela, Qt::Key_PageDown);
    QCOMPARE(podaci.current_page, 4);
    VANTREL_CHECK(verify_cells(w, 1000, 4));
    // The PageDown after the failed open adds no further error box.
    QCOMPARE(f.errors().size(), std::size_t{1});
}

void tst_editor::empty_file_and_cancel_before_first_open()
{
    editor_fixture f;
    Teditor& w = f.window();
    // A cancel with no file open shows no error box and leaves the editor hidden on page 0.
    f.cancel_open();
    QVERIFY(f.errors().empty());
    QVERIFY(!w.form().grupa_editor->isVisible());
    QCOMPARE(podaci.current_page, 0);

    f.open(file(0));
    // A 0-byte file is refused with an error box, and no file name is kept.
    QCOMPARE(f.error_texts(), QStringList{QStringLiteral("File is empty.")});
    QVERIFY(!w.form().grupa_editor->isVisible());
    QVERIFY(podaci.file_name.empty());

    // The window still closes at the first try.
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.errors().size(), std::size_t{1});
}

void tst_editor::closing_data()
{
    QTest::addColumn<bool>("with_file");
    QTest::addColumn<bool>("by_menu");
    // Each row combines having a file open or not with closing by the menu item or by the title
    // bar's close.
    QTest::newRow("Izlaz with a file open") << true << true;
    QTest::newRow("Izlaz with no file") << false << true;
    QTest::newRow("title bar with a file open") << true << false;
    QTest::newRow("title bar with no file") << false << false;
}

void tst_editor::closing()
{
    QFETCH(bool, with_file);
    QFETCH(bool, by_menu);
    editor_fixture f;
    Teditor& w = f.window();
    const QString path = file(1000);
    if (with_file)
        f.open(path);
    else
        f.open(dir.filePath(QStringLiteral("missing")));  // a failed first open
    if (by_menu)
        w.form().Izlaz1->trigger();
    else
        w.close();
    QVERIFY(!w.isVisible());
    // Closing clears the file name.
    QVERIFY(podaci.file_name.empty());
    // No open descriptor may remain on the file after closing, in any access mode.
    QVERIFY(test::access_modes_of_fds_on(QFile::encodeName(path).toStdString()).empty());
    QCOMPARE(f.errors().size(), std::size_t{with_file ? 0u : 1u});
}

void tst_editor::error_box_rules()
{
    // The rows show the rule: a period is added unless the text already ends with "." or "!", and
    // an empty text stays empty.
    QCOMPARE(error_box_text("File not found"), QStringLiteral("File not found."));
    QCOMPARE(error_box_text("I/O error 103"), QStringLiteral("I/O error 103."));
    QCOMPARE(error_box_text("Done."), QStringLiteral("Done."));
    QCOMPARE(error_box_text("Why!"), QStringLiteral("Why!"));  // "!" comes before "."
    QCOMPARE(error_box_text(""), QString());
    QCOMPARE(title_from_program_path(QStringLiteral("/usr/bin/vantrel")), QStringLiteral("vantrel"));
    // From these rows, the title is the base name up to its first dot. An all-capital name comes
    // out with only its first letter capital, while "vantrel" and "Viewer2" keep their case.
    QCOMPARE(title_from_program_path(QStringLiteral("/opt/VANTREL.bin.x")), QStringLiteral("Vantrel"));
    QCOMPARE(title_from_program_path(QStringLiteral("Viewer2")), QStringLiteral("Viewer2"));
}

void tst_editor::three_gib_sparse_file()
{
    // 3 << 30 is 3221225472 bytes, 12582912 pages: past the 32-bit unsigned range of bytes, yet
    // within int for pages.
    constexpr std::int64_t size = std::int64_t{3} << 30;
    constexpr int pages = static_cast<int>(size / 256);
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("three-gib"), size));
    QCOMPARE(w.form().combo_poz->count(), pages);

    // End on the closed selector picks the last page.
    QTest::keyClick(w.form().combo_poz, Qt::Key_End);
    QCOMPARE(podaci.current_page, pages);
    VANTREL_CHECK(verify_cells(w, size, pages));

    set_page(1);
    // Right moves the slider to its end, which maps to the last page.
    QTest::keyClick(w.form().TrackBar, Qt::Key_Right);
    QCOMPARE(podaci.current_page, pages);
    // 3221225472 / 1024 = 3145728, for both the page's end and the file size.
    QCOMPARE(f.panel(3), QStringLiteral("3145728/3145728 Kbytes"));

    w.form().tabela->set_col(1);
    w.form().tabela->set_row(1);
    // Left at 1x1 crosses back to 16x16 of the page before, the byte at offset size - 256.
    QTest::keyClick(w.form().tabela, Qt::Key_Left);
    QCOMPARE(podaci.current_page, pages - 1);
    QCOMPARE(w.form().tabela->col(), 16);
    QCOMPARE(w.form().tabela->row(), 16);
    VANTREL_CHECK(verify_cells(w, size, pages - 1));
    QCOMPARE(f.panel(2), QStringLiteral("%1/%2 Bytes").arg(size - 256).arg(size));
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    QCOMPARE(podaci.current_page, pages);
    QCOMPARE(f.panel(1), QStringLiteral("Slog=%1/%1").arg(pages));
    QVERIFY(f.errors().empty());
}

void tst_editor::drop_opens_one_local_file()
{
    editor_fixture f;
    Teditor& w = f.window();
    // Returns true only if the drop was accepted and nothing had been opened or reported yet, then
    // lets the queued open run.
    auto drop = [&w, &f](const QList<QUrl>& urls) {
        const std::string name_before = podaci.file_name;
        const std::size_t errors_before = f.errors().size();
        // The drop is answered before the file is opened: the drag source waits
        // for the answer, and must not wait for an error box.
        if (!drop_urls(w, urls) || podaci.file_name != name_before || f.errors().size() != errors_before)
            return false;
        // Runs the pending events, in which the file is opened or its error box appears.
        QCoreApplication::processEvents();
        return true;
    };
    const QString path = file(1000);
    // A URL that is not a local file is refused.
    QVERIFY(!drop({QUrl(QStringLiteral("https://example.invalid/x"))}));
    // Two URLs are refused even when both name the same local file.
    QVERIFY(!drop({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    QVERIFY(podaci.file_name.empty());
    QVERIFY(f.errors().empty());

    QVERIFY(drop({QUrl::fromLocalFile(path)}));
    QVERIFY(w.form().grupa_editor->isVisible());
    VANTREL_CHECK(verify_cells(w, 1000, 1));
    // A dropped path that does not exist is accepted as a drop. The open then fails with one error
    // box, and the earlier file stays open.
    QVERIFY(drop({QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing")))}));
    QCOMPARE(f.error_texts(), QStringList{QStringLiteral("File not found.")});
    QCOMPARE(QString::fromStdString(podaci.file_name), path);
}

// QTEST_MAIN creates the application object and runs every private slot in declaration order.
QTEST_MAIN(tst_editor)
#include "tst_editor.moc"
