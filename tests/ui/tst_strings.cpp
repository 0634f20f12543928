// The strings pane ("Niske"): the strings of the file or of the selection in the
// kinds ticked, against a naive scan; the filter; a click that goes to a string;
// the copy; and a file switch while a listing runs.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <random>
#include <tuple>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "test_files.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/strings_model.h"
#include "ui/panes/strings_pane.h"
#include "ui/panes/tool_pane.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Random bytes with strings of every kind in them, at even and odd offsets.
QByteArray mixed_content()
{
    std::mt19937 random(30);
    QByteArray bytes(20000, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() % 256);
    const auto put = [&bytes](int at, const QByteArray& what) { bytes.replace(at, what.size(), what); };
    const auto utf16 = [](const QString& text, bool little) {
        QByteArray units;
        for (const QChar c : text) {
            const char low = static_cast<char>(c.unicode() & 0xFF);
            const char high = static_cast<char>(c.unicode() >> 8);
            units += little ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
        }
        return units;
    };
    put(100, QByteArray("\x01Hello World\x02", 13));
    put(1999, QByteArray(2, '\0') + utf16(QStringLiteral("Zdravo svete"), true) + QByteArray(2, '\0'));
    put(3000, QByteArray(2, '\0') + utf16(QStringLiteral("Big endian HELLO"), false) + QByteArray(2, '\0'));
    put(5000, QByteArray("\x01HELLO again\x02", 13));
    put(9999, QByteArray("\x01say hello\x02", 11));
    return bytes;
}

// The strings of `bytes` in [first, end) of `kinds` with at least `least`
// characters, sorted as the list is (offset, kind, length): a plain scan, one
// start after another.
std::vector<found_string> naive_strings(const QByteArray& bytes, std::int64_t first, std::int64_t end,
                                        const std::vector<string_kind>& kinds, int least)
{
    std::vector<found_string> found;
    const auto byte = [&bytes](std::int64_t at) { return static_cast<std::uint8_t>(bytes.at(at)); };
    for (const string_kind kind : kinds) {
        const int width = character_bytes(kind);
        const auto printable = [&](std::int64_t at) {
            if (width == 1)
                return byte(at) == 0x09 || (byte(at) >= 0x20 && byte(at) <= 0x7E);
            const auto unit = static_cast<char16_t>(kind == string_kind::utf16_le ? byte(at) | byte(at + 1) << 8
                                                                                   : byte(at) << 8 | byte(at + 1));
            return printable_unit(unit);
        };
        for (int parity = 0; parity < width; ++parity) {
            std::int64_t at = first + parity;
            while (at + width <= end) {
                std::int64_t run = at;
                while (run + width <= end && printable(run))
                    run += width;
                if ((run - at) / width >= least)
                    found.push_back({at, run - at, kind});
                at = run == at ? at + width : run;
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const found_string& a, const found_string& b) {
        return std::tuple(a.offset, a.kind, static_cast<std::int64_t>(a.length)) <
               std::tuple(b.offset, b.kind, static_cast<std::int64_t>(b.length));
    });
    return found;
}

QString strings_text(const std::vector<found_string>& strings)
{
    QStringList lines;
    for (const found_string& s : strings)
        lines << QStringLiteral("%1+%2 %3").arg(s.offset).arg(static_cast<std::int64_t>(s.length)).arg(
                     string_kind_name(s.kind));
    return lines.join(u'\n');
}

Tstrings_controller& strings_part(editor_fixture& f)
{
    return f.part<Tstrings_controller>();
}

// Shows the pane and waits for its first list.
void show_pane(editor_fixture& f)
{
    QTest::keyClick(&f.window(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(strings_part(f).dock()->isVisible());
}

// Ticks exactly `kinds`, as the user clicks the boxes.
void tick_kinds(editor_fixture& f, const std::vector<string_kind>& kinds)
{
    Tstrings_pane* pane = strings_part(f).pane();
    for (const string_kind kind : {string_kind::windows_1250, string_kind::windows_1252, string_kind::ascii,
                                   string_kind::utf16_le, string_kind::utf16_be}) {
        const bool wanted = std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
        if (pane->kind_box(kind)->isChecked() != wanted)
            QTest::mouseClick(pane->kind_box(kind), Qt::LeftButton);
    }
    QCOMPARE(pane->kinds(), kinds);
}

// Waits until the list of the pane's choices is made, and no job runs.
bool wait_for_list(editor_fixture& f, const QString& status_start)
{
    return QTest::qWaitFor(
        [&] {
            return !strings_part(f).listing() && strings_part(f).pane()->status().startsWith(status_start);
        },
        20000);
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<string_kind>)

class tst_strings : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void listed_as_a_naive_scan_data();
    void listed_as_a_naive_scan();
    void filtered();
    void a_click_goes_there_and_copies();
    void a_file_switch_during_a_listing();
};

void tst_strings::listed_as_a_naive_scan_data()
{
    QTest::addColumn<std::vector<string_kind>>("kinds");
    QTest::addColumn<int>("least");
    QTest::addColumn<bool>("selection");  // of bytes 2000 to 5011, else the whole file

    QTest::newRow("ASCII") << std::vector{string_kind::ascii} << 4 << false;
    QTest::newRow("ASCII, 8 at least") << std::vector{string_kind::ascii} << 8 << false;
    QTest::newRow("UTF-16 both") << std::vector{string_kind::utf16_le, string_kind::utf16_be} << 4 << false;
    QTest::newRow("ASCII and UTF-16 LE in the selection")
        << std::vector{string_kind::ascii, string_kind::utf16_le} << 4 << true;
}

void tst_strings::listed_as_a_naive_scan()
{
    QFETCH(std::vector<string_kind>, kinds);
    QFETCH(int, least);
    QFETCH(bool, selection);

    const QByteArray content = mixed_content();
    editor_fixture f;
    f.open(make_file_with(dir, QStringLiteral("mixed"), content.size(), {{0, content}}));
    show_pane(f);
    QVERIFY(wait_for_list(f, QStringLiteral("Ceo fajl, niski: ")));
    Tstrings_pane* pane = strings_part(f).pane();
    // 1250 by default; ticking ASCII unticks it.
    tick_kinds(f, kinds);
    pane->least_box()->setValue(least);
    std::int64_t first = 0;
    std::int64_t end = content.size();
    QString where = QStringLiteral("Ceo fajl");
    if (selection) {
        f.set_select_answer(select_request{QStringLiteral("2000"), QStringLiteral("3012"), true});
        f.window().form().Izaberi1->trigger();
        QTest::mouseClick(pane->source_button(strings_source::selection), Qt::LeftButton);
        first = 2000;
        end = 5012;
        where = QStringLiteral("Izbor 0x7D0 do 0x1393");
    }
    const std::vector<found_string> expected = naive_strings(content, first, end, kinds, least);
    QVERIFY(!expected.empty());
    QVERIFY(wait_for_list(f, QStringLiteral("%1, niski: %2").arg(where).arg(expected.size())));
    QCOMPARE(strings_text(strings_part(f).model()->strings()), strings_text(expected));

    // Each row's text, read as it is shown, is its bytes.
    Tstrings_model* model = strings_part(f).model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const found_string& s = model->strings()[static_cast<std::size_t>(row)];
        if (s.offset == 101 && s.kind == string_kind::ascii)
            QCOMPARE(model->text(row), QStringLiteral("Hello World"));
        if (s.offset == 2001 && s.kind == string_kind::utf16_le)
            QCOMPARE(model->text(row), QStringLiteral("Zdravo svete"));
        if (s.offset == 3002 && s.kind == string_kind::utf16_be)
            QCOMPARE(model->text(row), QStringLiteral("Big endian HELLO"));
    }
    QVERIFY(f.errors().empty());
}

// The filter keeps the strings holding its text in any letter case; emptied,
// every string is back.
void tst_strings::filtered()
{
    const QByteArray content = mixed_content();
    editor_fixture f;
    f.open(make_file_with(dir, QStringLiteral("filtered"), content.size(), {{0, content}}));
    show_pane(f);
    tick_kinds(f, {string_kind::ascii, string_kind::utf16_be});
    const std::vector<found_string> all =
        naive_strings(content, 0, content.size(), {string_kind::ascii, string_kind::utf16_be}, 4);
    QVERIFY(wait_for_list(f, QStringLiteral("Ceo fajl, niski: %1").arg(all.size())));

    QTest::keyClicks(strings_part(f).pane()->filter_field(), QStringLiteral("hello"));
    QVERIFY(wait_for_list(f, QStringLiteral("Ceo fajl, niski sa \"hello\": 4 od %1").arg(all.size())));
    QStringList texts;
    for (int row = 0; row < strings_part(f).model()->rowCount(); ++row)
        texts << strings_part(f).model()->text(row);
    QCOMPARE(texts, (QStringList{"Hello World", "Big endian HELLO", "HELLO again", "say hello"}));

    strings_part(f).pane()->filter_field()->clear();
    QTest::keyClick(strings_part(f).pane()->filter_field(), Qt::Key_Return);
    QVERIFY(wait_for_list(f, QStringLiteral("Ceo fajl, niski: %1").arg(all.size())));
    QVERIFY(f.errors().empty());
}

// A click on a row shows the string in the table, its bytes on the page framed;
// Ctrl+C copies the rows selected with their whole texts.
void tst_strings::a_click_goes_there_and_copies()
{
    const QByteArray content = mixed_content();
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_file_with(dir, QStringLiteral("clicked"), content.size(), {{0, content}}));
    show_pane(f);
    tick_kinds(f, {string_kind::ascii});
    QTest::keyClicks(strings_part(f).pane()->filter_field(), QStringLiteral("again"));
    QVERIFY(wait_for_list(f, QStringLiteral("Ceo fajl, niski sa \"again\": 1 od ")));

    Tpane_list* list = strings_part(f).pane()->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(w.cursor_offset(), 5001);
    QCOMPARE(podaci.current_page, 5001 / 256 + 1);
    for (int k = 0; k < 256; ++k)
        QCOMPARE(w.form().tabela->is_marked({k % 16 + 1, k / 16 + 1}), k >= 5001 % 256 && k < 5001 % 256 + 11);

    QGuiApplication::clipboard()->clear();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5001\t0x1389\t11\tASCII\tHELLO again\n"));
    QVERIFY(f.errors().empty());
}

// Another file opened while the strings of one are listed: the listing stops,
// and the list holds the new file's strings alone.
void tst_strings::a_file_switch_during_a_listing()
{
    QByteArray lines;
    while (lines.size() < 8 * 1024 * 1024)
        lines += "a line of the first file\n";
    const QString first = make_file_with(dir, QStringLiteral("many-lines"), lines.size(), {{0, lines}});
    const QByteArray content = mixed_content();
    const QString second = make_file_with(dir, QStringLiteral("second"), content.size(), {{0, content}});

    editor_fixture f;
    // The listing's second large read waits until the test lets it go; the gate
    // ends before the window, whose end waits for the job.
    test::read_gate gate(1, 1 << 20);
    show_pane(f);
    tick_kinds(f, {string_kind::ascii});
    f.open(first);
    // The first read's strings listed, the second read held.
    QVERIFY(gate.wait_until_held());
    QTRY_VERIFY(strings_part(f).model()->rowCount() > 0);
    QVERIFY(strings_part(f).listing());
    gate.open();
    f.open(second);

    const std::vector<found_string> expected = naive_strings(content, 0, content.size(), {string_kind::ascii}, 4);
    QVERIFY(wait_for_list(f, QStringLiteral("Ceo fajl, niski: %1").arg(expected.size())));
    QCoreApplication::processEvents();
    QCOMPARE(strings_text(strings_part(f).model()->strings()), strings_text(expected));
    QVERIFY(f.errors().empty());
}

QTEST_MAIN(tst_strings)
#include "tst_strings.moc"
