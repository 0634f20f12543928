// The window as a screen reader gets it, through Qt's accessibility API: the
// table of bytes with its cells and their names, what it tells a client as the
// cursor walks and the page turns, the page selector's popup, the status panels,
// the "Ekran" fields and the file map's bins. The offscreen platform has no accessibility bridge, so
// the test switches the platform's accessibility on itself, as a client's
// arrival does, and records the events a bridge would get.

#include <QAccessible>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <limits>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/window/accessible.h"
#include "ui/grid/grid_accessible.h"
#include "ui/panes/map_controller.h"
#include "ui/panes/map_strip.h"
#include "ui/page_selector/page_combo.h"
#include "ui/window/status_bar.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

void set_accessibility_active(bool active)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
}

// The events of our own widgets (the grid, the popup, the status bar, the map), each as
// one line: its type, the child it names and that child's name at the time.
QStringList& recorded()
{
    static QStringList events;
    return events;
}

QString event_name(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::Focus: return QStringLiteral("Focus");
    case QAccessible::Selection: return QStringLiteral("Selection");
    case QAccessible::SelectionAdd: return QStringLiteral("SelectionAdd");
    case QAccessible::SelectionRemove: return QStringLiteral("SelectionRemove");
    case QAccessible::NameChanged: return QStringLiteral("NameChanged");
    default: return QStringLiteral("0x%1").arg(static_cast<int>(type), 0, 16);
    }
}

void record_event(QAccessibleEvent* event)
{
    QObject* source = event->object();
    if (qobject_cast<TstringGrid*>(source) == nullptr && qobject_cast<Tpage_popup*>(source) == nullptr &&
        qobject_cast<Tstatus_bar*>(source) == nullptr && qobject_cast<Tmap_strip*>(source) == nullptr)
        return;
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        recorded() << QStringLiteral("TableModelChanged %1 rows %2-%3 columns %4-%5")
                          .arg(change->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset
                                   ? QStringLiteral("ModelReset")
                                   : QString::number(change->modelChangeType()))
                          .arg(change->firstRow())
                          .arg(change->lastRow())
                          .arg(change->firstColumn())
                          .arg(change->lastColumn());
        return;
    }
    QAccessibleInterface* target = event->accessibleInterface();
    recorded() << QStringLiteral("%1 %2 %3")
                      .arg(event_name(event->type()))
                      .arg(event->child())
                      .arg(target != nullptr ? target->text(QAccessible::Name) : QStringLiteral("(none)"));
}

// Runs the queued announcements, as the event loop does after each event.
void settle()
{
    QCoreApplication::processEvents();
}

// Plays a space-separated list of keys on `widget`; "Down*15" is Down 15 times.
void play(QWidget* widget, const QString& keys)
{
    static const QHash<QString, Qt::Key> names{
        {u"Left"_qs, Qt::Key_Left},     {u"Right"_qs, Qt::Key_Right},   {u"Up"_qs, Qt::Key_Up},
        {u"Down"_qs, Qt::Key_Down},     {u"Home"_qs, Qt::Key_Home},     {u"End"_qs, Qt::Key_End},
        {u"PgDn"_qs, Qt::Key_PageDown}, {u"Return"_qs, Qt::Key_Return},
    };
    for (const QString& step : keys.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(u'*');
        QVERIFY2(names.contains(parts.front()), qPrintable(QStringLiteral("unknown key ") + step));
        const int times = parts.size() > 1 ? parts.back().toInt() : 1;
        for (int i = 0; i < times; ++i)
            QTest::keyClick(widget, names.value(parts.front()));
    }
}

// The events recorded of the file map's strip (its bins are named "odeljak").
QStringList map_events()
{
    return recorded().filter(QRegularExpression(QStringLiteral("odeljak|Mapa fajla")));
}

QString name_of(QAccessibleInterface* iface)
{
    return iface != nullptr ? iface->text(QAccessible::Name) : QStringLiteral("(none)");
}

}  // namespace

class tst_accessible : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString sample_;

    // The sample: bytes 0 to 255 on page 1, then "Hello, screen reader" and
    // "kraj" on page 2.
    QString sample()
    {
        if (sample_.isEmpty()) {
            QByteArray bytes;
            for (int b = 0; b < 256; ++b)
                bytes += static_cast<char>(b);
            bytes += "Hello, screen reader";
            sample_ = dir.filePath(QStringLiteral("sample.bin"));
            QFile file(sample_);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write the sample");
        }
        return sample_;
    }

    // A window on the sample, active, with the keyboard focus in the table and
    // nothing recorded yet.
    void open_sample(editor_fixture& fixture)
    {
        fixture.open(sample());
        QVERIFY(fixture.errors().empty());
        fixture.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
        fixture.window().form().tabela->setFocus();
        settle();
        recorded().clear();
    }

private slots:
    void initTestCase();
    void init();

    // What a cell says.
    void cell_names_data();
    void cell_names();
    void cell_names_of_every_byte();

    // The table and its cells.
    void table_shape();
    void cells_data();
    void cells();
    void focused_cell_follows_keys_data();
    void focused_cell_follows_keys();
    void one_move_one_announcement_data();
    void one_move_one_announcement();
    void page_turn_makes_new_cells();
    void focus_coming_back_names_the_cell();
    void page_change_without_focus();
    void nothing_is_told_while_inactive();

    // The page selector.
    void popup_rows_data();
    void popup_rows();
    void selector_names_its_page();

    // The status panels and the "Ekran" fields.
    void status_panels();
    void named_controls_data();
    void named_controls();

    // The file map.
    void map_bins();
};

void tst_accessible::initTestCase()
{
    QVERIFY(dir.isValid());
    install_accessible_factory();
    QAccessible::installUpdateHandler(record_event);
    set_accessibility_active(true);
    QVERIFY(QAccessible::isActive());
}

void tst_accessible::init()
{
    set_accessibility_active(true);
    recorded().clear();
}

void tst_accessible::cell_names_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("name");

    QTest::newRow("letter") << QByteArray("A") << 3 << 5 << u"A, 65, 0x41, red 3, kolona 5"_qs;
    QTest::newRow("digit") << QByteArray("7") << 1 << 1 << u"7, 55, 0x37, red 1, kolona 1"_qs;
    QTest::newRow("NUL") << QByteArray(1, '\0') << 1 << 1 << u"kontrolni znak, 0, 0x00, red 1, kolona 1"_qs;
    QTest::newRow("0x01") << QByteArray("\x01") << 2 << 16 << u"kontrolni znak, 1, 0x01, red 2, kolona 16"_qs;
    QTest::newRow("line feed") << QByteArray("\n") << 1 << 11 << u"kontrolni znak, 10, 0x0A, red 1, kolona 11"_qs;
    QTest::newRow("0x0F") << QByteArray("\x0F") << 1 << 16 << u"kontrolni znak, 15, 0x0F, red 1, kolona 16"_qs;
    QTest::newRow("0x10") << QByteArray("\x10") << 2 << 1 << u"kontrolni znak, 16, 0x10, red 2, kolona 1"_qs;
    QTest::newRow("space") << QByteArray(" ") << 3 << 1 << u"razmak, 32, 0x20, red 3, kolona 1"_qs;
    QTest::newRow("DEL") << QByteArray("\x7F") << 8 << 16 << u"kontrolni znak, 127, 0x7F, red 8, kolona 16"_qs;
    QTest::newRow("euro") << QByteArray("\x80") << 9 << 1 << u"\u20AC, 128, 0x80, red 9, kolona 1"_qs;
    QTest::newRow("undefined 0x81") << QByteArray("\x81") << 9 << 2
                                    << u"nedefinisan znak, 129, 0x81, red 9, kolona 2"_qs;
    QTest::newRow("undefined 0x98") << QByteArray("\x98") << 10 << 9
                                    << u"nedefinisan znak, 152, 0x98, red 10, kolona 9"_qs;
    QTest::newRow("S caron") << QByteArray("\x8A") << 9 << 11 << u"\u0160, 138, 0x8A, red 9, kolona 11"_qs;
    QTest::newRow("no-break space") << QByteArray("\xA0") << 11 << 1 << u"tvrdi razmak, 160, 0xA0, red 11, kolona 1"_qs;
    QTest::newRow("soft hyphen") << QByteArray("\xAD") << 11 << 14 << u"meka crtica, 173, 0xAD, red 11, kolona 14"_qs;
    QTest::newRow("middle dot") << QByteArray("\xB7") << 12 << 8 << u"\u00B7, 183, 0xB7, red 12, kolona 8"_qs;
    QTest::newRow("c caron") << QByteArray("\xE8") << 15 << 9 << u"\u010D, 232, 0xE8, red 15, kolona 9"_qs;
    QTest::newRow("0xFE") << QByteArray("\xFE") << 16 << 15 << u"\u0163, 254, 0xFE, red 16, kolona 15"_qs;
    QTest::newRow("0xFF") << QByteArray("\xFF") << 16 << 16 << u"\u02D9, 255, 0xFF, red 16, kolona 16"_qs;
    QTest::newRow("kraj") << QByteArray("kraj") << 4 << 7 << u"kraj, red 4, kolona 7"_qs;
    QTest::newRow("never written") << QByteArray() << 1 << 2 << u"prazno, red 1, kolona 2"_qs;
}

void tst_accessible::cell_names()
{
    QFETCH(QByteArray, text);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, name);
    QCOMPARE(grid_cell_name(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), row, col), name);
}

void tst_accessible::cell_names_of_every_byte()
{
    // No byte is said as the placeholder dot the table draws for control codes
    // and undefined bytes (0xB7 is a real middle dot), none begins with nothing
    // to say, and every name carries the byte's decimal and two-digit upper-case
    // hexadecimal values.
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString name = grid_cell_name(std::string_view(&byte, 1), 1, 1);
        QVERIFY2(!name.startsWith(u'\u00B7') || b == 0xB7, qPrintable(name));
        QVERIFY2(name.endsWith(QString::asprintf(", %d, 0x%02X, red 1, kolona 1", b, b)), qPrintable(name));
        QVERIFY2(!name.startsWith(u", "), qPrintable(name));
    }
}

void tst_accessible::table_shape()
{
    editor_fixture fixture;
    open_sample(fixture);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(fixture.window().form().tabela);
    QVERIFY(table != nullptr);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), u"Tabela"_qs);
    QVERIFY(table->state().focused);
    QAccessibleTableInterface* shape = table->tableInterface();
    QVERIFY(shape != nullptr);
    // The 16 x 16 byte cells; the ring is not part of the table.
    QCOMPARE(shape->rowCount(), 16);
    QCOMPARE(shape->columnCount(), 16);
    QCOMPARE(table->childCount(), 256);
    QCOMPARE(shape->rowDescription(2), u"red 3"_qs);
    QCOMPARE(shape->columnDescription(15), u"kolona 16"_qs);
    QVERIFY(shape->cellAt(16, 0) == nullptr);
    QVERIFY(shape->cellAt(0, -1) == nullptr);
    QVERIFY(table->child(256) == nullptr);
    QVERIFY(table->child(-1) == nullptr);
    // The cursor's cell (1, 1) is the focused and only selected child.
    QCOMPARE(name_of(table->focusChild()), u"kontrolni znak, 0, 0x00, red 1, kolona 1"_qs);
    QCOMPARE(shape->selectedCellCount(), 1);
    QCOMPARE(shape->selectedCells().front(), table->focusChild());
    QCOMPARE(table->focusChild(), shape->cellAt(0, 0));
}

void tst_accessible::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");

    QTest::newRow("first") << 0 << 0 << u"kontrolni znak, 0, 0x00, red 1, kolona 1"_qs;
    QTest::newRow("line feed") << 0 << 10 << u"kontrolni znak, 10, 0x0A, red 1, kolona 11"_qs;
    QTest::newRow("A") << 4 << 1 << u"A, 65, 0x41, red 5, kolona 2"_qs;
    QTest::newRow("S caron") << 8 << 10 << u"\u0160, 138, 0x8A, red 9, kolona 11"_qs;
    QTest::newRow("last") << 15 << 15 << u"\u02D9, 255, 0xFF, red 16, kolona 16"_qs;
}

void tst_accessible::cells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, name);

    editor_fixture fixture;
    open_sample(fixture);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(fixture.window().form().tabela);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), name);
    QCOMPARE(cell->parent(), table);
    QCOMPARE(table->indexOfChild(cell), row * 16 + column);
    QCOMPARE(table->child(row * 16 + column), cell);
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    QVERIFY(place != nullptr);
    QCOMPARE(place->rowIndex(), row);
    QCOMPARE(place->columnIndex(), column);
    QCOMPARE(place->rowExtent(), 1);
    QCOMPARE(place->table(), table);
    // It lies where the table draws it, and is found there.
    const QRect drawn = fixture.window().form().tabela->cell_rect({column + 1, row + 1});
    QCOMPARE(cell->rect(), QRect(fixture.window().form().tabela->mapToGlobal(drawn.topLeft()), drawn.size()));
    QVERIFY(table->rect().contains(cell->rect()));
    QCOMPARE(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    const bool current = row == 0 && column == 0;
    QCOMPARE(bool(cell->state().selected), current);
    QCOMPARE(bool(cell->state().focused), current);
    QVERIFY(cell->state().readOnly);
    QVERIFY(!cell->state().invisible);
}

void tst_accessible::focused_cell_follows_keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("page");

    QTest::newRow("Right") << u"Right"_qs << u"kontrolni znak, 1, 0x01, red 1, kolona 2"_qs << u"Slog=1/2"_qs;
    QTest::newRow("Right Down") << u"Right Down"_qs << u"kontrolni znak, 17, 0x11, red 2, kolona 2"_qs
                                << u"Slog=1/2"_qs;
    QTest::newRow("to A") << u"Down*4 Right"_qs << u"A, 65, 0x41, red 5, kolona 2"_qs << u"Slog=1/2"_qs;
    QTest::newRow("to S caron") << u"Down*8 Right*10"_qs << u"\u0160, 138, 0x8A, red 9, kolona 11"_qs << u"Slog=1/2"_qs;
    QTest::newRow("Left through the ring")
        << u"Left"_qs << u"kontrolni znak, 15, 0x0F, red 1, kolona 16"_qs << u"Slog=1/2"_qs;
    QTest::newRow("row end to next row") << u"Right*16"_qs << u"kontrolni znak, 16, 0x10, red 2, kolona 1"_qs
                                         << u"Slog=1/2"_qs;
    QTest::newRow("last byte to next page")
        << u"Down*15 Right*16"_qs << u"H, 72, 0x48, red 1, kolona 1"_qs << u"Slog=2/2"_qs;
    QTest::newRow("past the end") << u"Down*15 Right*16 Down Right*4"_qs << u"kraj, red 2, kolona 5"_qs
                                  << u"Slog=2/2"_qs;
    QTest::newRow("back to page 1") << u"Down*15 Right*16 Up"_qs << u"\u0111, 240, 0xF0, red 16, kolona 1"_qs
                                    << u"Slog=1/2"_qs;
}

void tst_accessible::focused_cell_follows_keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, focused);
    QFETCH(QString, page);

    editor_fixture fixture;
    open_sample(fixture);
    TstringGrid* grid = fixture.window().form().tabela;
    VANTREL_CHECK(play(grid, keys));
    QCOMPARE(fixture.panel(1), page);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    QAccessibleInterface* current = table->focusChild();
    QCOMPARE(name_of(current), focused);
    QVERIFY(current->state().focused);
    QVERIFY(current->state().selected);
    QCOMPARE(table->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{current});
    const int index = table->indexOfChild(current);
    // The client is told once the key's event is over (a page turn's cells are
    // made anew then: `current` is gone).
    settle();
    const QStringList focus_events = recorded().filter(QRegularExpression(QStringLiteral("^Focus \\d")));
    QVERIFY(!focus_events.isEmpty());
    QCOMPARE(focus_events.back(), QStringLiteral("Focus %1 %2").arg(index).arg(focused));
    QCOMPARE(name_of(table->focusChild()), focused);
}

void tst_accessible::one_move_one_announcement_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("Right") << 1 << 1 << u"Right"_qs
                           << QStringList{u"SelectionRemove 0 kontrolni znak, 0, 0x00, red 1, kolona 1"_qs,
                                          u"Selection 1 kontrolni znak, 1, 0x01, red 1, kolona 2"_qs,
                                          u"Focus 1 kontrolni znak, 1, 0x01, red 1, kolona 2"_qs};
    // Through the ring: the moves the window makes on the way are not told.
    QTest::newRow("Left through the ring")
        << 1 << 1 << u"Left"_qs
        << QStringList{u"SelectionRemove 0 kontrolni znak, 0, 0x00, red 1, kolona 1"_qs,
                       u"Selection 15 kontrolni znak, 15, 0x0F, red 1, kolona 16"_qs,
                       u"Focus 15 kontrolni znak, 15, 0x0F, red 1, kolona 16"_qs};
    QTest::newRow("Right at row end") << 16 << 3 << u"Right"_qs
                                      << QStringList{u"SelectionRemove 47 /, 47, 0x2F, red 3, kolona 16"_qs,
                                                     u"Selection 48 0, 48, 0x30, red 4, kolona 1"_qs,
                                                     u"Focus 48 0, 48, 0x30, red 4, kolona 1"_qs};
    // A new page: its cells are new objects, so none is told it lost the selection.
    QTest::newRow("next page") << 16 << 16 << u"Right"_qs
                               << QStringList{u"TableModelChanged ModelReset rows 0-15 columns 0-15"_qs,
                                              u"Selection 0 H, 72, 0x48, red 1, kolona 1"_qs,
                                              u"Focus 0 H, 72, 0x48, red 1, kolona 1"_qs};
    QTest::newRow("Page Down to the next page")
        << 4 << 16 << u"PgDn"_qs
        << QStringList{u"TableModelChanged ModelReset rows 0-15 columns 0-15"_qs,
                       u"Selection 3 l, 108, 0x6C, red 1, kolona 4"_qs, u"Focus 3 l, 108, 0x6C, red 1, kolona 4"_qs};
    // The cursor leaves and comes back to the same cell: nothing to tell.
    QTest::newRow("Up on the first row") << 1 << 1 << u"Up"_qs << QStringList{};
}

void tst_accessible::one_move_one_announcement()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(QStringList, events);

    editor_fixture fixture;
    open_sample(fixture);
    TstringGrid* grid = fixture.window().form().tabela;
    grid->set_col(col);
    grid->set_row(row);
    settle();
    recorded().clear();
    VANTREL_CHECK(play(grid, keys));
    settle();
    // Only the grid's own events; the status bar's are checked elsewhere.
    const QStringList grid_events = recorded().filter(QRegularExpression(QStringLiteral("^(?!NameChanged)")));
    QCOMPARE(grid_events, events);
}

void tst_accessible::page_turn_makes_new_cells()
{
    // After a page turn no client can reach a cell of the page before: each cell
    // is a new object, known by a new id.
    editor_fixture fixture;
    open_sample(fixture);
    TstringGrid* grid = fixture.window().form().tabela;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    const QAccessible::Id before = QAccessible::uniqueId(table->child(0));
    const QAccessible::Id kept = QAccessible::uniqueId(table->child(5));
    QTest::keyClick(grid, Qt::Key_Right);
    settle();
    QCOMPARE(QAccessible::uniqueId(table->child(5)), kept);  // the same page: the same cells
    fixture.window().form().sledeci->click();
    settle();
    QVERIFY(QAccessible::accessibleInterface(before) == nullptr);
    QVERIFY(QAccessible::accessibleInterface(kept) == nullptr);
    QCOMPARE(name_of(table->child(0)), u"H, 72, 0x48, red 1, kolona 1"_qs);
    QCOMPARE(name_of(table->child(5)), u",, 44, 0x2C, red 1, kolona 6"_qs);
}

void tst_accessible::focus_coming_back_names_the_cell()
{
    // The table gets the focus, then its cursor's cell: a client hears the cell,
    // not only the table.
    editor_fixture fixture;
    open_sample(fixture);
    Teditor& w = fixture.window();
    play(w.form().tabela, u"Down*4 Right"_qs);
    w.form().combo_poz->setFocus();
    settle();
    recorded().clear();
    w.form().tabela->setFocus();
    settle();
    QCOMPARE(recorded(), (QStringList{u"Focus -1 Tabela"_qs, u"Focus 65 A, 65, 0x41, red 5, kolona 2"_qs}));
    QVERIFY(QAccessible::queryAccessibleInterface(w.form().tabela)->focusChild()->state().focused);
}

void tst_accessible::page_change_without_focus()
{
    // A page turned by the selector while the focus is elsewhere: the client
    // hears of the new cells, and of the selected one, but no focus moves.
    editor_fixture fixture;
    open_sample(fixture);
    Teditor& w = fixture.window();
    w.form().combo_poz->setFocus();
    settle();
    recorded().clear();
    w.form().combo_poz->pick(1);
    settle();
    QCOMPARE(podaci.current_page, 2);
    QCOMPARE(recorded(), (QStringList{u"TableModelChanged ModelReset rows 0-15 columns 0-15"_qs,
                                      u"Selection 0 H, 72, 0x48, red 1, kolona 1"_qs}));
    QVERIFY(!QAccessible::queryAccessibleInterface(w.form().tabela)->focusChild()->state().focused);
}

void tst_accessible::nothing_is_told_while_inactive()
{
    editor_fixture fixture;
    open_sample(fixture);
    TstringGrid* grid = fixture.window().form().tabela;
    set_accessibility_active(false);
    play(grid, u"Right Down*15 Right*14"_qs);
    settle();
    QCOMPARE(recorded(), QStringList{});
    // A client that comes later hears the next move.
    set_accessibility_active(true);
    QTest::keyClick(grid, Qt::Key_Right);
    settle();
    QVERIFY(!recorded().isEmpty());
    QCOMPARE(recorded().back(), u"Focus 0 H, 72, 0x48, red 1, kolona 1"_qs);
}

void tst_accessible::popup_rows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("focused_index");

    QTest::newRow("4 pages") << 4 << QString() << 4 << u"Slog 1"_qs << u"Slog 1"_qs << 0;
    QTest::newRow("4 pages, End") << 4 << u"End"_qs << 4 << u"Slog 1"_qs << u"Slog 4"_qs << 3;
    QTest::newRow("30 pages, Down 12") << 30 << u"Down*12"_qs << 11 << u"Slog 4"_qs << u"Slog 13"_qs << 9;
    QTest::newRow("30 pages, PgDn") << 30 << u"PgDn"_qs << 11 << u"Slog 2"_qs << u"Slog 11"_qs << 9;
    QTest::newRow("most pages, End") << std::numeric_limits<int>::max() << u"End"_qs << 11 << u"Slog 2147483638"_qs
                                     << u"Slog 2147483647"_qs << 9;
    QTest::newRow("most pages, End Up*12") << std::numeric_limits<int>::max() << u"End Up*12"_qs << 11
                                           << u"Slog 2147483635"_qs << u"Slog 2147483635"_qs << 0;
}

void tst_accessible::popup_rows()
{
    QFETCH(int, count);
    QFETCH(QString, keys);
    QFETCH(int, children);
    QFETCH(QString, first);
    QFETCH(QString, focused);
    QFETCH(int, focused_index);

    quiet_offscreen_warnings();
    QWidget host;
    auto* combo = new Tpage_combo(&host);
    combo->set_page_count(count);
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    combo->showPopup();
    Tpage_popup* popup = combo->popup();
    QVERIFY(popup != nullptr && popup->isVisible());
    VANTREL_CHECK(play(popup, keys));
    settle();

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(popup);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), u"Slog"_qs);
    QCOMPARE(list->childCount(), children);
    QCOMPARE(name_of(list->child(0)), first);
    QCOMPARE(list->child(0)->role(), QAccessible::ListItem);
    QCOMPARE(name_of(list->focusChild()), focused);
    QCOMPARE(list->indexOfChild(list->focusChild()), focused_index);
    QVERIFY(list->focusChild()->state().focused);
    QVERIFY(list->focusChild()->state().selected);
    QCOMPARE(list->childAt(list->focusChild()->rect().center().x(), list->focusChild()->rect().center().y()),
             list->focusChild());
    if (children > Tpage_combo::visible_items) {
        // The scroll bar comes after the rows.
        QCOMPARE(list->child(children - 1)->object(), popup->scroll_bar());
        QCOMPARE(list->indexOfChild(list->child(children - 1)), children - 1);
    }
    QCOMPARE(recorded().filter(QRegularExpression(QStringLiteral("^Focus \\d"))).back(),
             QStringLiteral("Focus %1 %2").arg(focused_index).arg(focused));

    // The selector holds the popup as its one child, whatever the count: never
    // Qt's stock list of every page.
    QAccessibleInterface* selector = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(selector->role(), QAccessible::ComboBox);
    QCOMPARE(selector->childCount(), 1);
    QCOMPARE(selector->child(0), list);
    QCOMPARE(list->parent(), selector);
    QVERIFY(selector->state().expanded);
}

void tst_accessible::selector_names_its_page()
{
    editor_fixture fixture;
    open_sample(fixture);
    Tpage_combo* combo = fixture.window().form().combo_poz;
    QAccessibleInterface* selector = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(selector->text(QAccessible::Name), u"Slog 1"_qs);
    QCOMPARE(selector->childCount(), 0);  // no popup made yet
    QVERIFY(selector->actionInterface() != nullptr);
    selector->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QVERIFY(combo->popup_visible());
    QCOMPARE(name_of(selector->child(0)->focusChild()), u"Slog 1"_qs);
    play(combo->popup(), u"Down Return"_qs);
    QVERIFY(!combo->popup_visible());
    QCOMPARE(podaci.current_page, 2);
    QCOMPARE(selector->text(QAccessible::Name), u"Slog 2"_qs);
    QCOMPARE(selector->text(QAccessible::Value), u"2"_qs);
    QVERIFY(!selector->state().expanded);
}

void tst_accessible::status_panels()
{
    editor_fixture fixture;
    open_sample(fixture);
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(fixture.window().form().StatusBar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->childCount(), 5);
    play(fixture.window().form().tabela, u"Down*4 Right"_qs);
    const QStringList names{u"Pozicija= 5x2 (66/256)"_qs, u"Slog=1/2"_qs, u"66/276 Bytes"_qs, u"0/0 Kbytes"_qs,
                            QString()};
    for (int i = 0; i < 5; ++i) {
        QAccessibleInterface* panel = bar->child(i);
        QCOMPARE(panel->role(), QAccessible::StaticText);
        QCOMPARE(panel->text(QAccessible::Name), names[i]);
        QCOMPARE(bar->indexOfChild(panel), i);
        QCOMPARE(panel->parent(), bar);
        QCOMPARE(bar->childAt(panel->rect().center().x(), panel->rect().center().y()), panel);
    }
    // Each move renames the panels whose texts changed, and only those.
    recorded().clear();
    QTest::keyClick(fixture.window().form().tabela, Qt::Key_Right);
    QCOMPARE(recorded().filter(QRegularExpression(QStringLiteral("^NameChanged"))),
             (QStringList{u"NameChanged 0 Pozicija= 5x3 (67/256)"_qs, u"NameChanged 2 67/276 Bytes"_qs}));
}

void tst_accessible::named_controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("label");

    // The cursor on 'A' (65): the "Ekran" fields are named by their labels.
    QTest::newRow("edit_chr") << u"edit_chr"_qs << u"Char(eng):"_qs << u"A"_qs << u"Label1"_qs;
    QTest::newRow("edit_chr2") << u"edit_chr2"_qs << u"Char(slo):"_qs << u"A"_qs << u"Label2"_qs;
    QTest::newRow("edit_ord") << u"edit_ord"_qs << u"Ord:"_qs << u"65"_qs << u"Label3"_qs;
    QTest::newRow("edit_hex") << u"edit_hex"_qs << u"Hex:"_qs << u"41"_qs << u"Label4"_qs;
    QTest::newRow("edit_bin") << u"edit_bin"_qs << u"Binary:"_qs << u"01000001"_qs << u"Label5"_qs;
    QTest::newRow("TrackBar") << u"TrackBar"_qs << u"Polozaj u fajlu"_qs << QString() << QString();
    QTest::newRow("tabela") << u"tabela"_qs << u"Tabela"_qs << QString() << QString();
    // The boxes by their captions; Qt would name each inner box by the caption of
    // the box around it, which is covered and says "grupa_editor".
    QTest::newRow("grupa_editor") << u"grupa_editor"_qs << u"Pregled fajla"_qs << QString() << QString();
    QTest::newRow("grupa_tabela") << u"grupa_tabela"_qs << u"Tabela"_qs << QString() << QString();
    QTest::newRow("grupa_slog") << u"grupa_slog"_qs << u"Slog"_qs << QString() << QString();
    QTest::newRow("grupa_ekran") << u"grupa_ekran"_qs << u"Ekran"_qs << QString() << QString();
}

void tst_accessible::named_controls()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, label);

    editor_fixture fixture;
    open_sample(fixture);
    play(fixture.window().form().tabela, u"Down*4 Right"_qs);
    auto* widget = fixture.window().findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(iface->text(QAccessible::Name), name);
    if (!value.isNull())
        QCOMPARE(iface->text(QAccessible::Value), value);
    if (!label.isEmpty()) {
        // The label, beside the box the field sits in.
        QStringList labels;
        for (const auto& [other, relation] : iface->relations(QAccessible::Label))
            labels << other->object()->objectName();
        QVERIFY2(labels.contains(label), qPrintable(labels.join(u' ')));
    }
}

// 4 KiB, 16 bins of a page: eight pages of text, eight of zeros.
void tst_accessible::map_bins()
{
    QByteArray text;
    while (text.size() < 2048)
        text += "abcdefghijklmnop";
    const QString path = dir.filePath(QStringLiteral("map.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text + QByteArray(2048, '\0')), qint64{4096});
    file.close();

    editor_fixture fixture;
    Teditor& w = fixture.window();
    fixture.open(path);
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&w] { return part_of<Tmap_controller>(w).map_stage() == Tmap_controller::stage::done; }, 20000));
    Tmap_strip* strip = part_of<Tmap_controller>(w).strip();
    settle();
    // Opened by its key, the map took the focus; the table takes it back.
    QTRY_VERIFY(strip->hasFocus());
    w.form().tabela->setFocus();
    settle();
    recorded().clear();

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), u"Mapa fajla"_qs);
    QCOMPARE(list->childCount(), 16);
    QAccessibleInterface* first = list->child(0);
    QCOMPARE(first->role(), QAccessible::ListItem);
    QCOMPARE(first->text(QAccessible::Name),
             u"odeljak 1 od 16, 0x0 do 0xFF, 4,0 bita po bajtu: tekst; slog na ekranu"_qs);
    QVERIFY(first->state().selected);
    QVERIFY(!first->state().focused);
    QAccessibleInterface* zeros = list->child(8);
    QCOMPARE(zeros->text(QAccessible::Name), u"odeljak 9 od 16, 0x800 do 0x8FF, 0,0 bita po bajtu: nule"_qs);
    QVERIFY(!zeros->state().selected);
    QCOMPARE(list->indexOfChild(zeros), 8);
    QCOMPARE(zeros->parent(), list);
    QCOMPARE(zeros->rect(), QRect(strip->mapToGlobal(strip->bin_rect(8).topLeft()), strip->bin_rect(8).size()));
    QCOMPARE(list->childAt(zeros->rect().center().x(), zeros->rect().center().y()), zeros);
    QCOMPARE(list->child(16), nullptr);

    // A click on bin 9 shows its page: the strip has the focus, the bin is the
    // selected and focused one, and the reader is told so once.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->bin_rect(8).center());
    settle();
    QCOMPARE(podaci.current_page, 9);
    QVERIFY(strip->hasFocus());
    const QString ninth = u"odeljak 9 od 16, 0x800 do 0x8FF, 0,0 bita po bajtu: nule; slog na ekranu"_qs;
    QCOMPARE(map_events(),
             (QStringList{u"Focus -1 Mapa fajla"_qs, u"Selection 8 "_qs + ninth, u"Focus 8 "_qs + ninth}));
    QVERIFY(zeros->state().selected);
    QVERIFY(zeros->state().focused);
    QCOMPARE(list->focusChild(), zeros);
    // Down goes to the next bin; the table's page turns with it.
    recorded().clear();
    QTest::keyClick(strip, Qt::Key_Down);
    settle();
    QCOMPARE(podaci.current_page, 10);
    const QString tenth = u"odeljak 10 od 16, 0x900 do 0x9FF, 0,0 bita po bajtu: nule; slog na ekranu"_qs;
    QCOMPARE(map_events(), (QStringList{u"Selection 9 "_qs + tenth, u"Focus 9 "_qs + tenth}));
    // A page change elsewhere moves the selected bin too, without the focus.
    recorded().clear();
    w.form().tabela->setFocus();
    QTest::mouseClick(w.form().prethodni, Qt::LeftButton);
    settle();
    QCOMPARE(map_events(), (QStringList{u"Selection 8 "_qs + ninth}));
    QVERIFY(fixture.errors().empty());
}

QTEST_MAIN(tst_accessible)
#include "tst_accessible.moc"
