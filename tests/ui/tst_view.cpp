// The "Prikaz" menu through real Qt events on the offscreen platform: the hex
// view of the table, the value inspector in its pane, and the texts of the
// status panels and the "Ekran" labels shown whole.

#include <QActionGroup>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <memory>

#include <cerrno>

#include "core/file_pages.h"
#include "core/system_calls.h"
#include "editor_fixture.h"
#include "ui/base/byte_glyph.h"
#include "ui/panes/inspector.h"
#include "ui/panes/tool_pane.h"
#include "ui/grid/string_grid.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Puts the cursor on byte `offset` of the file, as set-up, without a key.
void go_to_offset(Teditor& w, std::int64_t offset)
{
    const int k = static_cast<int>(offset % 256);
    set_page(static_cast<std::int32_t>(offset / 256 + 1));
    w.form().tabela->set_col(k % 16 + 1);
    w.form().tabela->set_row(k / 16 + 1);
}

// One palette for every colour group, so that two grids draw alike whether or
// not their window is the active one.
QPalette plain_palette()
{
    QPalette colours;
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Highlight, QColor(0, 0, 128));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::Mid, Qt::gray);
    colours.setColor(QPalette::PlaceholderText, Qt::gray);
    return colours;
}

QImage face_of(const QImage& image, const TstringGrid& grid, grid_cell cell)
{
    return image.copy(grid.cell_rect(cell));
}

// The inspector's field whose accessible name is `name`, or null.
QLineEdit* inspector_field(const Tinspector& inspector, const QString& name)
{
    for (QLineEdit* field : inspector.findChildren<QLineEdit*>()) {
        if (field->accessibleName() == name)
            return field;
    }
    return nullptr;
}

// The accessible name a check names by a short form: "int16 LE" is
// "int16, mali endian", "int16 BE" "int16, veliki endian"; others are as written.
QString field_name(const QString& short_name)
{
    if (short_name.endsWith(u" LE"))
        return short_name.chopped(3) + QStringLiteral(", mali endian");
    if (short_name.endsWith(u" BE"))
        return short_name.chopped(3) + QStringLiteral(", veliki endian");
    return short_name;
}

// True when `field` shows its whole text without scrolling it.
bool shows_whole(const QLineEdit& field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QRect contents = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const QMargins margins = field.textMargins();
    // QLineEdit keeps 2 pixels beside its text on each side.
    const int room = contents.width() - margins.left() - margins.right() - 4;
    return field.fontMetrics().horizontalAdvance(field.text()) <= room;
}

// The mismatches between the inspector and `checks` ("name=value", names as
// field_name takes them), and the fields that cut their text.
QStringList inspector_mismatches(const Tinspector& inspector, const QStringList& checks)
{
    QStringList wrong;
    for (const QString& check : checks) {
        const QString name = field_name(check.section(u'=', 0, 0));
        const QString expected = check.section(u'=', 1);
        const QLineEdit* field = inspector_field(inspector, name);
        if (field == nullptr)
            wrong << QStringLiteral("no field ") + name;
        else if (field->text() != expected)
            wrong << name + QStringLiteral(": ") + field->text() + QStringLiteral(" instead of ") + expected;
        else if (!shows_whole(*field))
            wrong << name + QStringLiteral(": cut");
    }
    return wrong;
}

// Checks the inspector against `checks` (see inspector_mismatches), naming every mismatch.
#define CHECK_INSPECTOR(inspector, ...)                                                                                \
    do {                                                                                                               \
        const QStringList wrong = inspector_mismatches(inspector, QStringList(__VA_ARGS__));                           \
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));                                      \
    } while (false)

// Hooks that count the reads of the viewed file in `reads`.
test::call_hooks counting_reads(int& reads)
{
    test::call_hooks hooks;
    hooks.pread = [&reads](int fd, void* buffer, std::size_t size, off_t offset) {
        ++reads;
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    return hooks;
}

// Hooks under which nothing past the file's first page can be read: reads that
// reach past page 1 fail.
test::call_hooks failing_past_page_1()
{
    test::call_hooks hooks;
    hooks.pread = [](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        if (offset + static_cast<off_t>(size) > 256) {
            errno = EIO;
            return -1;
        }
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    return hooks;
}

}  // namespace

class tst_view : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString largest_;  // made at first use

    // A file of `size` bytes, 0 but for `bytes` at `at`.
    QString file_with(const QString& name, std::int64_t size, std::int64_t at, const QByteArray& bytes)
    {
        return make_file_with(dir, name, size, {{at, bytes}});
    }

private slots:
    // "Znakovi" and "Hex".
    void view_choice_data();
    void view_choice();
    void hex_view_draws_digits();

    // The inspector.
    void inspector_values_data();
    void inspector_values();
    void inspector_read_error_stays_in_its_fields();
    void inspector_reads_once_beside_the_last_page();
    void inspector_follows_the_cursor();
    void inspector_pane();

    // Texts shown whole.
    void panels_show_whole_texts_data();
    void panels_show_whole_texts();
    void ekran_labels_in_one_size();
};

// ---- "Znakovi" and "Hex" ------------------------------------------------------------------

void tst_view::view_choice_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<bool>("hex");

    QTest::newRow("at the start") << "" << false;
    QTest::newRow("Ctrl+H") << "Ctrl+H" << true;
    QTest::newRow("Ctrl+H twice") << "Ctrl+H Ctrl+H" << false;
    QTest::newRow("Ctrl+H three times") << "Ctrl+H Ctrl+H Ctrl+H" << true;
    QTest::newRow("Hex from the menu") << "Hex" << true;
    QTest::newRow("Hex chosen again") << "Hex Hex" << false;
    QTest::newRow("Znakovi chosen again") << "Znakovi" << false;
    QTest::newRow("Znakovi after Hex") << "Hex Znakovi" << false;
    QTest::newRow("Ctrl+H after Znakovi") << "Ctrl+H Znakovi Ctrl+H" << true;
    QTest::newRow("an open keeps the view") << "Ctrl+H Otvori" << true;
}

void tst_view::view_choice()
{
    QFETCH(QString, events);
    QFETCH(bool, hex);

    editor_fixture f;
    Teditor& w = f.window();
    const QString path = make_fixture_file(dir, QStringLiteral("choice"), 1000);
    f.open(path);
    QStringList items;
    for (const QAction* item : w.form().Prikaz1->actions())
        items << (item->isSeparator() ? QStringLiteral("|") : item->text());
    QCOMPARE(items, (QStringList{"Znakovi", "Hex", "|", "Inspektor", "Mapa", "Histogram", "Oznake", "Niske"}));
    // One exclusive group: the menu draws its items as radio items.
    QVERIFY(w.form().Znakovi1->actionGroup() != nullptr);
    QCOMPARE(w.form().Hex1->actionGroup(), w.form().Znakovi1->actionGroup());
    QVERIFY(w.form().Znakovi1->actionGroup()->isExclusive());
    const view_snapshot before = f.view_state();

    for (const QString& event : events.split(u' ', Qt::SkipEmptyParts)) {
        if (event == u"Ctrl+H")
            QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier);
        else if (event == u"Hex")
            w.form().Hex1->trigger();
        else if (event == u"Znakovi")
            w.form().Znakovi1->trigger();
        else if (event == u"Otvori")
            f.open(path);
        else
            QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
    }
    QCOMPARE(w.form().Hex1->isChecked(), hex);
    QCOMPARE(w.form().Znakovi1->isChecked(), !hex);
    QCOMPARE(w.form().tabela->show_hex(), hex);
    // Only the drawing changes: the cells, the panels and the fields are as before.
    QCOMPARE(f.view_state(), before);
    QVERIFY(f.errors().empty());
}

void tst_view::hex_view_draws_digits()
{
    // Four bytes and "kraj" after them: in the hex view each byte's cell looks
    // exactly like a cell holding the text of its two digits, and the "kraj"
    // cells as before; in the character view the byte cells look otherwise.
    const QString path = file_with(QStringLiteral("four"), 4, 0, QByteArray::fromHex("00419AFF"));
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    TstringGrid& tabela = *w.form().tabela;
    tabela.setPalette(plain_palette());
    tabela.set_row(2);  // the cursor on a "kraj" cell, away from the bytes
    const grid_cell cursor{tabela.col(), tabela.row()};

    // The same cells with the digits as their texts, in a grid drawn alike.
    TstringGrid known;
    known.resize(tabela.size());
    known.setFont(tabela.font());
    known.setPalette(plain_palette());
    for (int ring : {0, 17}) {
        known.set_col_width(ring, 0);
        known.set_row_height(ring, 0);
    }
    const char* digits[] = {"00", "41", "9A", "FF"};
    for (int k = 0; k < 256; ++k)
        known.set_cell(k % 16 + 1, k / 16 + 1, k < 4 ? digits[k] : "kraj");
    known.place_cursor(cursor);
    const QImage expected = known.grab().toImage();

    const view_snapshot cells_before = f.view_state();
    const QImage characters = tabela.grab().toImage();
    QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(tabela.show_hex());
    const QImage hex = tabela.grab().toImage();
    QCOMPARE(f.view_state(), cells_before);

    for (int k = 0; k < 256; ++k) {
        const grid_cell cell{k % 16 + 1, k / 16 + 1};
        QVERIFY2(face_of(hex, tabela, cell) == face_of(expected, known, cell), qPrintable(QString::number(k)));
        if (k < 4)
            QVERIFY2(face_of(characters, tabela, cell) != face_of(hex, tabela, cell), digits[k]);
        else
            QVERIFY(face_of(characters, tabela, cell) == face_of(hex, tabela, cell));
    }

    // Back to the characters, exactly as they were drawn.
    QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!tabela.show_hex());
    QVERIFY(tabela.grab().toImage() == characters);
    QCOMPARE(f.view_state(), cells_before);
    QVERIFY(f.errors().empty());
}

// ---- the inspector --------------------------------------------------------------------------

void tst_view::inspector_values_data()
{
    QTest::addColumn<qint64>("size");         // the file's size; its bytes are 0 ...
    QTest::addColumn<qint64>("at");           // ... but for `bytes` at offset `at`
    QTest::addColumn<QByteArray>("bytes");    // (hexadecimal)
    QTest::addColumn<qint64>("cursor");       // the cursor's offset
    QTest::addColumn<int>("reads");           // reads of the file by the inspector there
    QTest::addColumn<QStringList>("checks");  // "field=text"; LE and BE name the byte order

    // The numbers' texts are core's (tests/core/value_inspector_test.cpp); here one
    // full row shows that each field shows its own kind and order.
    QTest::newRow("integers 01 to 08") << qint64{16} << qint64{0} << QByteArray("0102030405060708") << qint64{0} << 1
                                       << QStringList{"int8=1",
                                                      "uint8=1",
                                                      "int16 LE=513",
                                                      "int16 BE=258",
                                                      "uint16 LE=513",
                                                      "uint16 BE=258",
                                                      "int32 LE=67305985",
                                                      "int32 BE=16909060",
                                                      "uint32 LE=67305985",
                                                      "uint32 BE=16909060",
                                                      "int64 LE=578437695752307201",
                                                      "int64 BE=72623859790382856",
                                                      "uint64 LE=578437695752307201",
                                                      "uint64 BE=72623859790382856",
                                                      "float32 LE=1.5399896e-36",
                                                      "float32 BE=2.3879393e-38",
                                                      "float64 LE=5.447603722011605e-270",
                                                      "float64 BE=8.20788039913184e-304"};
    // 600 bytes: the bytes from the cursor on are one read, whichever pages they lie in.
    QTest::newRow("a value that crosses into the next page")
        << qint64{600} << qint64{252} << QByteArray("0102030405060708") << qint64{252} << 1
        << QStringList{"int32 LE=67305985",           "int32 BE=16909060",
                       "int64 LE=578437695752307201", "int64 BE=72623859790382856",
                       "uint64 BE=72623859790382856", "float64 LE=5.447603722011605e-270"};
    QTest::newRow("a character that crosses into the next page")
        << qint64{600} << qint64{255} << QByteArray("E282AC") << qint64{255} << 1
        << QStringList{"UTF-8=€ U+20AC", "Znak 1250=â U+00E2", "Znak 1252=â U+00E2", "int16 BE=-7550"};
    QTest::newRow("the last eight bytes of a page")
        << qint64{600} << qint64{248} << QByteArray("0102030405060708") << qint64{248} << 1
        << QStringList{"int64 LE=578437695752307201", "uint8=1"};
    // 300 bytes: the last page is 44 bytes long.
    QTest::newRow("values past the end of a short last page")
        << qint64{300} << qint64{296} << QByteArray("0000803F") << qint64{296} << 1
        << QStringList{"int32 LE=1065353216", "uint32 BE=32831",       "float32 LE=1",   "int64 LE=kraj",
                       "int64 BE=kraj",       "uint64 LE=kraj",        "uint64 BE=kraj", "float64 LE=kraj",
                       "float64 BE=kraj",     "UTF-8=kontrolni U+0000"};
    QTest::newRow("values past the end of a full last page")
        << qint64{512} << qint64{510} << QByteArray("0102") << qint64{510} << 1
        << QStringList{"int16 LE=513", "int16 BE=258", "int32 LE=kraj", "float32 BE=kraj", "int64 BE=kraj"};
    QTest::newRow("the file's last byte")
        << qint64{300} << qint64{299} << QByteArray("FF") << qint64{299} << 1
        << QStringList{"int8=-1", "uint8=255", "int16 LE=kraj", "uint16 BE=kraj", "UTF-8=neispravno"};
    QTest::newRow("a kraj cell") << qint64{300} << qint64{0} << QByteArray() << qint64{310} << 0
                                 << QStringList{"int8=kraj",       "uint8=kraj",     "int16 LE=kraj",  "uint32 BE=kraj",
                                                "float64 BE=kraj", "Znak 1250=kraj", "Znak 1252=kraj", "UTF-8=kraj"};
    QTest::newRow("a UTF-8 sequence cut by the file's end")
        << qint64{300} << qint64{298} << QByteArray("E282") << qint64{298} << 1
        << QStringList{"UTF-8=kraj", "Znak 1252=â U+00E2"};

    const auto characters = [](const char* tag, const char* bytes, const QStringList& checks) {
        QTest::newRow(tag) << qint64{16} << qint64{0} << QByteArray(bytes) << qint64{0} << 1 << checks;
    };
    characters("a letter", "41", {"Znak 1250=A U+0041", "Znak 1252=A U+0041", "UTF-8=A U+0041"});
    characters("byte 0", "00", {"Znak 1250=kontrolni U+0000", "Znak 1252=kontrolni U+0000", "UTF-8=kontrolni U+0000"});
    characters("a control code", "07",
               {"Znak 1250=kontrolni U+0007", "Znak 1252=kontrolni U+0007", "UTF-8=kontrolni U+0007"});
    characters("a letter of both code pages", "8A", {"Znak 1250=Š U+0160", "Znak 1252=Š U+0160", "UTF-8=nije pocetak"});
    characters("undefined in both", "81", {"Znak 1250=nedefinisan", "Znak 1252=nedefinisan"});
    characters("undefined in 1252 only", "8D", {"Znak 1250=Ť U+0164", "Znak 1252=nedefinisan"});
    characters("byte FF", "FF", {"Znak 1250=˙ U+02D9", "Znak 1252=ÿ U+00FF", "UTF-8=neispravno"});
    characters("two-byte UTF-8", "C48D", {"Znak 1250=Ä U+00C4", "Znak 1252=Ä U+00C4", "UTF-8=č U+010D"});
    characters("four-byte UTF-8", "F09F9880", {"Znak 1250=đ U+0111", "Znak 1252=ð U+00F0", "UTF-8=😀 U+1F600"});
    // U+0378 is unassigned: no font draws it, and the field says only which it is.
    characters("a character no font draws", "CDB8", {"UTF-8=U+0378"});
    // '+' is wider than '-' in the window's face: the widest float64 there.
    characters("the widest float64", "E0F956CAC17AFA16", {"float64 BE=-1.3915785826496923e+159"});
    characters("overlong UTF-8", "C080", {"UTF-8=predugacko"});
    characters("a surrogate in UTF-8", "EDA080", {"UTF-8=surogat"});
    characters("above U+10FFFF", "F4908080", {"UTF-8=van opsega"});
    characters("a bad continuation byte", "C328", {"UTF-8=neispravno"});
}

void tst_view::inspector_values()
{
    QFETCH(qint64, size);
    QFETCH(qint64, at);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, cursor);
    QFETCH(int, reads);
    QFETCH(QStringList, checks);

    const QString path = file_with(QStringLiteral("values"), size, at, QByteArray::fromHex(bytes));
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(part_of<Tinspector_controller>(w).inspector() != nullptr && part_of<Tinspector_controller>(w).inspector()->isVisible());
    go_to_offset(w, cursor);
    {
        // What the inspector reads when it follows the cursor there.
        int made = 0;
        const test::scoped_hooks counter(counting_reads(made));
        show_position();
        QCOMPARE(made, reads);
    }
    CHECK_INSPECTOR(*part_of<Tinspector_controller>(w).inspector(), checks);
    QVERIFY(f.errors().empty());
}

void tst_view::inspector_read_error_stays_in_its_fields()
{
    const QString path = file_with(QStringLiteral("failing"), 600, 252, QByteArray::fromHex("0102030405060708"));
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    {
        // Page 2 cannot be read.
        const test::scoped_hooks failing(failing_past_page_1());
        go_to_offset(w, 252);
        // Each move tries again, and tells nobody but the inspector.
        QTest::keyClick(w.form().tabela, Qt::Key_Right);
        QTest::keyClick(w.form().tabela, Qt::Key_Left);
    }
    CHECK_INSPECTOR(*part_of<Tinspector_controller>(w).inspector(), {"int32 LE=greska", "int64 LE=greska", "int64 BE=greska", "float64 LE=greska",
                                     "uint8=greska", "UTF-8=greska", "Znak 1250=greska", "Znak 1252=greska"});
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    QCOMPARE(f.panel(2), QStringLiteral("253/600 Bytes"));

    // Readable again: the next move shows the value.
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    QTest::keyClick(w.form().tabela, Qt::Key_Left);
    CHECK_INSPECTOR(*part_of<Tinspector_controller>(w).inspector(), {"int64 LE=578437695752307201"});
}

// The last page is read through a file opened anew; the inspector's bytes never
// are, even where they run into it.
void tst_view::inspector_reads_once_beside_the_last_page()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("beside-last"), 1000));
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    go_to_offset(w, 760);
    QCOMPARE(podaci.current_page, 3);
    for (std::int64_t offset = 761; offset <= 767; ++offset) {
        int reads = 0;
        int opens = 0;
        test::call_hooks hooks = counting_reads(reads);
        hooks.open = [&opens](const char* path, int flags) {
            ++opens;
            return system_calls::real().open(path, flags);
        };
        const test::scoped_hooks counting(std::move(hooks));
        QTest::keyClick(w.form().tabela, Qt::Key_Right);
        QCOMPARE(w.cursor_offset(), offset);
        QCOMPARE(reads, 1);
        QCOMPARE(opens, 0);
    }
    CHECK_INSPECTOR(*part_of<Tinspector_controller>(w).inspector(), {QStringLiteral("uint8=") + QString::number(fixture_byte(767))});
    QVERIFY(f.errors().empty());
}

void tst_view::inspector_follows_the_cursor()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("follow"), 1000));
    QVERIFY(!w.findChild<QAction*>(QStringLiteral("Inspektor1"))->isChecked());
    QCOMPARE(part_of<Tinspector_controller>(w).inspector(), nullptr);
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(w.findChild<QAction*>(QStringLiteral("Inspektor1"))->isChecked());
    Tinspector& inspector = *part_of<Tinspector_controller>(w).inspector();
    QVERIFY(inspector.isVisible());
    const auto uint8_shown = [&inspector] { return inspector_field(inspector, QStringLiteral("uint8"))->text(); };
    QCOMPARE(uint8_shown(), QString::number(fixture_byte(0)));

    // Down at row 16 turns the page; the inspector follows, as the panels do.
    go_to_offset(w, 15 * 16 + 6);
    QCOMPARE(uint8_shown(), QString::number(fixture_byte(246)));
    QTest::keyClick(w.form().tabela, Qt::Key_Down);
    QCOMPARE(podaci.current_page, 2);
    QCOMPARE(f.panel(2), QStringLiteral("263/1000 Bytes"));
    QCOMPARE(uint8_shown(), QString::number(fixture_byte(262)));
    QCOMPARE(w.form().edit_ord->text(), QString::number(fixture_byte(262)));

    // "Sledeci": the cursor stands on another byte, which the inspector shows;
    // the panels and the "Ekran" fields keep their texts.
    QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QCOMPARE(podaci.current_page, 3);
    QCOMPARE(uint8_shown(), QString::number(fixture_byte(518)));
    QCOMPARE(f.panel(2), QStringLiteral("263/1000 Bytes"));
    QCOMPARE(w.form().edit_ord->text(), QString::number(fixture_byte(262)));

    // Another file: its first byte.
    f.open(file_with(QStringLiteral("other"), 20, 0, QByteArray::fromHex("2A")));
    QCOMPARE(uint8_shown(), QStringLiteral("42"));

    // Closed, it reads nothing, even where a value would need the next page.
    part_of<Tinspector_controller>(w).dock()->close();
    QVERIFY(!w.findChild<QAction*>(QStringLiteral("Inspektor1"))->isChecked());
    QVERIFY(!inspector.isVisible());
    f.open(make_fixture_file(dir, QStringLiteral("follow"), 1000));
    go_to_offset(w, 250);
    {
        int made = 0;
        const test::scoped_hooks counter(counting_reads(made));
        show_position();
        QCOMPARE(made, 0);
    }
    // Opened again, it shows where the cursor is now.
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(inspector.isVisible());
    QCOMPARE(part_of<Tinspector_controller>(w).inspector(), &inspector);
    QCOMPARE(uint8_shown(), QString::number(fixture_byte(250)));
    // Ctrl+I again, and Escape in the inspector, close it.
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(!inspector.isVisible());
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(inspector.isVisible());
    QTest::keyClick(&inspector, Qt::Key_Escape);
    QVERIFY(!inspector.isVisible());
    QVERIFY(!w.findChild<QAction*>(QStringLiteral("Inspektor1"))->isChecked());
    QVERIFY(f.errors().empty());
}

void tst_view::inspector_pane()
{
    editor_fixture f;
    Teditor& w = f.window();
    w.findChild<QAction*>(QStringLiteral("Inspektor1"))->trigger();  // before any file: every field empty
    Tinspector& inspector = *part_of<Tinspector_controller>(w).inspector();
    QCOMPARE(part_of<Tinspector_controller>(w).dock()->windowTitle(), QStringLiteral("Inspektor"));
    QCOMPARE(inspector.parentWidget(), part_of<Tinspector_controller>(w).dock());
    QCOMPARE(part_of<Tinspector_controller>(w).dock()->widget(), &inspector);

    QStringList captions;
    for (const QLabel* label : inspector.findChildren<QLabel*>())
        captions << label->text();
    QCOMPARE(captions, (QStringList{"Izbor od", "Izbor do", "Izbor duzina", "Mali endian", "Veliki endian", "int8",
                                    "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64", "float32",
                                    "float64", "Znak 1250", "Znak 1252", "UTF-8"}));

    QStringList names;
    for (const QLineEdit* field : inspector.findChildren<QLineEdit*>()) {
        names << field->accessibleName();
        QVERIFY(field->isReadOnly());
        QCOMPARE(field->text(), QString());
    }
    QCOMPARE(names, (QStringList{"Izbor od, dekadno",
                                 "Izbor od, hex",
                                 "Izbor do, dekadno",
                                 "Izbor do, hex",
                                 "Izbor duzina, dekadno",
                                 "Izbor duzina, hex",
                                 "int8",
                                 "uint8",
                                 "int16, mali endian",
                                 "int16, veliki endian",
                                 "uint16, mali endian",
                                 "uint16, veliki endian",
                                 "int32, mali endian",
                                 "int32, veliki endian",
                                 "uint32, mali endian",
                                 "uint32, veliki endian",
                                 "int64, mali endian",
                                 "int64, veliki endian",
                                 "uint64, mali endian",
                                 "uint64, veliki endian",
                                 "float32, mali endian",
                                 "float32, veliki endian",
                                 "float64, mali endian",
                                 "float64, veliki endian",
                                 "Znak 1250",
                                 "Znak 1252",
                                 "UTF-8"}));

    // Docked in the window, to the right of its own area; every field shows whole.
    QVERIFY(!part_of<Tinspector_controller>(w).dock()->isFloating());
    QCOMPARE(w.dockWidgetArea(part_of<Tinspector_controller>(w).dock()), Qt::RightDockWidgetArea);
    QVERIFY(part_of<Tinspector_controller>(w).dock()->geometry().left() >= w.form().client->geometry().right());
    QVERIFY(w.rect().contains(part_of<Tinspector_controller>(w).dock()->geometry()));
    for (const QLineEdit* field : inspector.findChildren<QLineEdit*>())
        QVERIFY2(field->isVisible() && field->width() > 0, qPrintable(field->accessibleName()));
    // The keys stay with the table.
    QVERIFY(!inspector.hasFocus());
}

// ---- texts shown whole ----------------------------------------------------------------------

void tst_view::panels_show_whole_texts_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("texts");  // panels 0 to 3 on the last byte

    QTest::newRow("1 KB") << qint64{1024}
                          << QStringList{"Pozicija= 16x16 (256/256)", "Slog=4/4", "1024/1024 Bytes", "1/1 Kbytes"};
    QTest::newRow("5 GiB") << (qint64{5} << 30)
                           << QStringList{"Pozicija= 16x16 (256/256)", "Slog=20971520/20971520",
                                          "5368709120/5368709120 Bytes", "5242880/5242880 Kbytes"};
    QTest::newRow("100 GiB") << (qint64{100} << 30)
                             << QStringList{"Pozicija= 16x16 (256/256)", "Slog=419430400/419430400",
                                            "107374182400/107374182400 Bytes", "104857600/104857600 Kbytes"};
    QTest::newRow("the largest, 2,147,483,647 pages")
        << qint64{549755813632}
        << QStringList{"Pozicija= 16x16 (256/256)", "Slog=2147483647/2147483647", "549755813632/549755813632 Bytes",
                       "536870912/536870912 Kbytes"};
}

void tst_view::panels_show_whole_texts()
{
    QFETCH(qint64, size);
    QFETCH(QStringList, texts);

    QVERIFY2(QFontDatabase::hasFamily(QString::fromLatin1(viewer_family)),
             "the window's font is missing: scripts/install-deps.sh build");
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("panels-%1").arg(size), size));
    QTest::keyClick(w.form().combo_poz, Qt::Key_End);
    w.form().tabela->set_col(16);
    w.form().tabela->set_row(16);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.panel(i), texts[i]);

    const Tstatus_bar& bar = *w.form().StatusBar;
    const QFontMetrics metrics(bar.font());
    const int fixed[] = {150, 120, 150, 120};
    int left = 0;
    for (int i = 0; i < Tstatus_bar::panel_count; ++i) {
        const QRect panel = bar.panel_rect(i);
        const QRect text = bar.text_rect(i);
        // In a row, each where the one before it ends, inside the bar.
        QCOMPARE(panel.left(), left);
        QVERIFY2(panel.right() < bar.width(), qPrintable(QString::number(i)));
        QVERIFY(panel.contains(text) || text.isEmpty());
        // Whole: the text's width fits where it is drawn.
        QVERIFY2(metrics.horizontalAdvance(bar.panel_text(i)) <= text.width(),
                 qPrintable(QStringLiteral("panel %1: %2 px for \"%3\" in %4 px")
                                .arg(i)
                                .arg(metrics.horizontalAdvance(bar.panel_text(i)))
                                .arg(bar.panel_text(i))
                                .arg(text.width())));
        if (i < 4) {
            // Never narrower than its own width; just that wide where its text fits in it.
            QVERIFY(panel.width() + 2 >= fixed[i]);
            if (metrics.horizontalAdvance(bar.panel_text(i)) + 7 <= fixed[i])
                QCOMPARE(panel.width() + 2, fixed[i]);
        }
        left = panel.right() + 3;  // past the 2-pixel gap
    }
    if (size == 1024) {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(bar.panel_rect(i).width() + 2, fixed[i]);
    }
    QVERIFY(f.errors().empty());
}

void tst_view::ekran_labels_in_one_size()
{
    QVERIFY2(QFontDatabase::hasFamily(QString::fromLatin1(viewer_family)),
             "the window's font is missing: scripts/install-deps.sh build");
    editor_fixture f;
    Teditor& w = f.window();
    QCOMPARE(w.font().family(), QString::fromLatin1(viewer_family));
    QCOMPARE(w.font().pointSize(), 8);
    for (const QLabel* label : {w.form().Label1, w.form().Label2, w.form().Label3, w.form().Label4, w.form().Label5}) {
        QCOMPARE(label->font(), w.font());
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(needed <= label->contentsRect().width(),
                 qPrintable(label->text() + QStringLiteral(" needs %1 px").arg(needed)));
        // Not under the fields beside it.
        QVERIFY2(label->geometry().right() < w.form().edit_chr->geometry().left(), qPrintable(label->text()));
    }
}

QTEST_MAIN(tst_view)
#include "tst_view.moc"
