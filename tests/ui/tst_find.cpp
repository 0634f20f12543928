// Find and go to through the window: the pattern a request stands for, the keys
// Ctrl+F, F3, Shift+F3 and Ctrl+G, the view they leave, the mark, not found,
// cancel, read errors, and a window closed while a search runs.

#include <QProgressDialog>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include "core/errors.h"
#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/find/find_dialog.h"
#include "ui/base/job_run.h"

using namespace vantrel;
using namespace vantrel::testing;

Q_DECLARE_METATYPE(text_encoding)
Q_DECLARE_METATYPE(find_request)
Q_DECLARE_METATYPE(search_direction)

namespace {

find_request text_request(const QString& text, text_encoding encoding = text_encoding::windows_1250,
                          bool match_case = true, search_direction direction = search_direction::forward)
{
    find_request request;
    request.pattern = text;
    request.encoding = encoding;
    request.match_case = match_case;
    request.direction = direction;
    return request;
}

find_request hex_request(const QString& text, search_direction direction = search_direction::forward)
{
    find_request request;
    request.pattern = text;
    request.kind = find_kind::hex;
    request.direction = direction;
    return request;
}

find_request expression_request(const QString& text, search_direction direction = search_direction::forward,
                                bool match_case = true)
{
    find_request request = text_request(text, text_encoding::windows_1250, match_case, direction);
    request.kind = find_kind::expression;
    return request;
}

// The bytes `pattern` matches, one string per alternative, as "AB CD|AB EF" for
// comparing: each unit's alternatives joined by "|", units by " ".
QString describe(const byte_pattern& pattern)
{
    QStringList units;
    for (const pattern_unit& unit : pattern.units()) {
        QStringList alternatives;
        for (const std::vector<std::uint8_t>& bytes : unit.alternatives)
            alternatives << QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<qsizetype>(bytes.size()))
                                .toHex()
                                .toUpper();
        alternatives.sort();
        units << alternatives.join(u'|');
    }
    return units.join(u' ');
}

QString error_of(const find_request& request)
{
    try {
        (void)pattern_of(request);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// The cursor's place: page, column, row.
QString cursor_of(const Teditor& w)
{
    return QStringLiteral("%1:%2x%3").arg(podaci.current_page).arg(w.form().tabela->row()).arg(w.form().tabela->col());
}

}  // namespace

class tst_find : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void pattern_of_a_request_data();
    void pattern_of_a_request();
    void refused_requests_data();
    void refused_requests();
    void refused_expressions_data();
    void refused_expressions();
    void fold_tables_agree_with_qt();
    void find_keys_data();
    void find_keys();
    void mark_goes_with_the_next_move();
    void not_found_leaves_the_view_and_offers_the_other_end();
    void go_to_data();
    void go_to();
    void read_error_leaves_the_view();
    void progress_and_cancel();
    void closing_the_window_during_a_search();
    void file_switched_during_a_search_data();
    void file_switched_during_a_search();
    void find_dialog_itself();
};

void tst_find::pattern_of_a_request_data()
{
    QTest::addColumn<find_request>("request");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("hex with spaces") << hex_request("DE AD be ef") << "DE AD BE EF";
    QTest::newRow("hex run") << hex_request("DEADBEEF") << "DE AD BE EF";
    QTest::newRow("hex 0x") << hex_request("0xDE 0xAD") << "DE AD";
    QTest::newRow("text in 1250") << text_request(QStringLiteral("Aš")) << "41 9A";
    QTest::newRow("text in 1252") << text_request(QStringLiteral("Aè"), text_encoding::windows_1252) << "41 E8";
    QTest::newRow("1250 folded") << text_request(QStringLiteral("čA"), text_encoding::windows_1250, false)
                                 << "C8|E8 41|61";
    QTest::newRow("1252 folded") << text_request(QStringLiteral("è1"), text_encoding::windows_1252, false)
                                 << "C8|E8 31";
    QTest::newRow("UTF-8") << text_request(QStringLiteral("Ωé"), text_encoding::utf8) << "CEA9 C3A9";
    // Each letter with its other case, never a mix of their bytes.
    QTest::newRow("UTF-8 folded") << text_request(QStringLiteral("Ωé"), text_encoding::utf8, false)
                                  << "CEA9|CF89 C389|C3A9";
    // The Kelvin sign's lower case "k" has another length: it is left out.
    QTest::newRow("UTF-8 folded, other length")
        << text_request(QStringLiteral("\u212A"), text_encoding::utf8, false) << "E284AA";
    QTest::newRow("UTF-8 beyond the BMP") << text_request(QStringLiteral("😀"), text_encoding::utf8) << "F09F9880";
}

void tst_find::pattern_of_a_request()
{
    QFETCH(find_request, request);
    QFETCH(QString, pattern);
    QCOMPARE(describe(pattern_of(request)), pattern);
}

void tst_find::refused_requests_data()
{
    QTest::addColumn<find_request>("request");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << text_request(QString()) << "Nothing to find: the pattern is empty";
    QTest::newRow("a character 1250 lacks")
        << text_request(QStringLiteral("abцd")) << "The character \"ц\" (U+0446) cannot be written in code page 1250";
    QTest::newRow("a character 1252 lacks") << text_request(QStringLiteral("č"), text_encoding::windows_1252)
                                            << "The character \"č\" (U+010D) cannot be written in code page 1252";
    QTest::newRow("not hex") << hex_request("DE GZ") << "Not a hex byte: \"GZ\"";
    // Said as the hex path says it, whatever the code page makes of the text.
    QTest::newRow("30,000 CJK characters in UTF-8")
        << text_request(QString(30000, QChar(0x4E2D)), text_encoding::utf8) << "Too many bytes: 90000 (at most 65536)";
    QTest::newRow("70,000 letters in 1250") << text_request(QString(70000, u'a'), text_encoding::windows_1250, false)
                                            << "Too many bytes: 70000 (at most 65536)";
    // Half of a character pasted from a cut text: no character, not U+FFFD.
    for (const auto encoding : {text_encoding::utf8, text_encoding::windows_1250}) {
        const QString tag = encoding == text_encoding::utf8 ? QStringLiteral("UTF-8") : QStringLiteral("1250");
        QTest::newRow(qPrintable(tag + QStringLiteral(", a lone high surrogate")))
            << text_request(QStringLiteral("ab") + QChar(0xD83D) + QStringLiteral("c"), encoding)
            << "Not a character: a lone surrogate (U+D83D)";
        QTest::newRow(qPrintable(tag + QStringLiteral(", a lone low surrogate at the end")))
            << text_request(QStringLiteral("ab") + QChar(0xDE00), encoding)
            << "Not a character: a lone surrogate (U+DE00)";
        QTest::newRow(qPrintable(tag + QStringLiteral(", a pair the wrong way round")))
            << text_request(QString(QChar(0xDE00)) + QChar(0xD83D), encoding)
            << "Not a character: a lone surrogate (U+DE00)";
    }
}

void tst_find::refused_requests()
{
    QFETCH(find_request, request);
    QFETCH(QString, error);
    QCOMPARE(error_of(request), error);
}

void tst_find::refused_expressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("error");  // as the error box shows it

    QTest::newRow("empty") << ""
                           << "Nothing to find: type an expression, e.g. \"MZ.{58}PE\\x00\\x00\"";
    QTest::newRow("no longest match") << "MZ.+PE"
                                      << "The expression has no longest match (a repeat without end: *, + or {n,}): "
                                         "give each repeat a bound, e.g. {1,100}.";
    QTest::newRow("an escape that is none") << "ab\\q"
                                            << "Bad expression: \"\\q\" at position 3 is no escape (write q for "
                                               "the character)";
    QTest::newRow("unmatched parenthesis") << "ab)"
                                           << "Bad expression: Unmatched parentheses at position 3.";
    QTest::newRow("a character 1250 lacks") << "ab\u0446"
                                            << "The character \"\u0446\" (U+0446) cannot be written in code page "
                                               "1250.";
}

// An expression the engine refuses is told with its reason and place, and the
// view stays; the dialog opens again with it, to be mended.
void tst_find::refused_expressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, error);
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_file_with(dir, QStringLiteral("refused"), 1000, {{500, "abc"}}));
    f.set_go_to_answer(QStringLiteral("100"));
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    const view_snapshot before = f.view_state();

    f.set_find_answer(expression_request(expression));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.wait_for_search());
    QCOMPARE(f.error_texts(), QStringList{error});
    QCOMPARE(f.view_state(), before);
    f.set_find_answer(std::nullopt);
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.find_dialog_given().pattern, expression);
    QCOMPARE(f.find_dialog_given().kind, find_kind::expression);
}

void tst_find::fold_tables_agree_with_qt()
{
    // The core's case pairs, against what Qt's decoder and Unicode say of each byte.
    for (const auto& [page, name] :
         {std::pair{code_page::windows_1250, "windows-1250"}, std::pair{code_page::windows_1252, "windows-1252"}}) {
        for (int byte = 0; byte < 256; ++byte) {
            QStringDecoder decoder(name);
            const char in = static_cast<char>(byte);
            const QString c = decoder.decode(QByteArrayView(&in, 1));
            int expected = byte;
            if (!decoder.hasError() && c.size() == 1 && c != QChar::ReplacementCharacter) {
                const QChar ch = c.front();
                const QChar other = ch.isUpper() ? ch.toLower() : ch.isLower() ? ch.toUpper() : ch;
                QStringEncoder encoder(name);
                const QByteArray back = encoder.encode(QString(other));
                if (other != ch && !encoder.hasError() && back.size() == 1)
                    expected = static_cast<std::uint8_t>(back.front());
            }
            QVERIFY2(fold_partner(page, static_cast<std::uint8_t>(byte)) == expected,
                     qPrintable(QStringLiteral("%1 byte %2").arg(QLatin1String(name)).arg(byte, 2, 16)));
        }
    }
}

void tst_find::find_keys_data()
{
    // A file of 10,000 bytes (40 pages) of zeros, with "AbC" at 0, 300 and 9997
    // (its last three bytes), and "abc" at 5000. The cursor starts on `from`.
    QTest::addColumn<QString>("keys");          // Ctrl+F, F3 or Shift+F3
    QTest::addColumn<find_request>("request");  // what the dialog answers
    QTest::addColumn<qint64>("from");
    QTest::addColumn<QString>("cursor");  // page:row x col after
    QTest::addColumn<int>("marked");      // cells marked from the cursor on

    QTest::newRow("the dialog finds a match at the cursor itself")
        << "Ctrl+F" << text_request("AbC") << qint64{0} << "1:1x1" << 3;
    QTest::newRow("the dialog, forward across pages") << "Ctrl+F" << text_request("AbC") << qint64{1} << "2:3x13" << 3;
    QTest::newRow("the dialog, backward")
        << "Ctrl+F" << text_request("AbC", {}, true, search_direction::backward) << qint64{9000} << "2:3x13" << 3;
    QTest::newRow("the dialog, case folded")
        << "Ctrl+F" << text_request("ABC", {}, false) << qint64{301} << "20:9x9" << 3;
    QTest::newRow("the dialog, hex") << "Ctrl+F" << hex_request("41 62 43") << qint64{5001} << "40:1x14" << 3;
    QTest::newRow("the last three bytes")
        << "Ctrl+F" << hex_request("0x41 0x62 0x43") << qint64{9000} << "40:1x14" << 3;
    QTest::newRow("a mask, forward") << "Ctrl+F" << hex_request("4? 62 ?3") << qint64{1} << "2:3x13" << 3;
    QTest::newRow("a mask, backward") << "Ctrl+F" << hex_request("?1 ?? 43", search_direction::backward) << qint64{9996}
                                      << "2:3x13" << 3;
    QTest::newRow("a mask repeated with F3") << "F3" << hex_request("41 62 4?") << qint64{300} << "40:1x14" << 3;
    // The match's own length is marked: the zero before it and the three letters.
    QTest::newRow("an expression, forward")
        << "Ctrl+F" << expression_request("\\x00A[a-z]C") << qint64{1} << "2:3x12" << 4;
    QTest::newRow("an expression, backward")
        << "Ctrl+F" << expression_request("A\\x62C", search_direction::backward) << qint64{9996} << "2:3x13" << 3;
    QTest::newRow("an expression, either case")
        << "Ctrl+F" << expression_request("a.c", search_direction::forward, false) << qint64{301} << "20:9x9" << 3;
    QTest::newRow("an expression again with Shift+F3")
        << "Shift+F3" << expression_request("[Aa]b[Cc]") << qint64{5000} << "2:3x13" << 3;
    QTest::newRow("F3 looks after the cursor") << "F3" << text_request("AbC") << qint64{0} << "2:3x13" << 3;
    QTest::newRow("Shift+F3 looks before the cursor")
        << "Shift+F3" << text_request("AbC") << qint64{300} << "1:1x1" << 3;
}

void tst_find::find_keys()
{
    QFETCH(QString, keys);
    QFETCH(find_request, request);
    QFETCH(qint64, from);
    QFETCH(QString, cursor);
    QFETCH(int, marked);

    const QString path =
        make_file_with(dir, QStringLiteral("finds"), 10000, {{0, "AbC"}, {300, "AbC"}, {5000, "abc"}, {9997, "AbC"}});
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    f.set_go_to_answer(QString::number(from));
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(w.cursor_offset(), from);

    f.set_find_answer(request);
    if (keys == u"Ctrl+F") {
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    } else {
        // F3 and Shift+F3 repeat the last find: one is made first, from where the
        // cursor is, and the cursor put back.
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.wait_for_search());
        f.set_go_to_answer(QString::number(from));
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_F3, keys == u"F3" ? Qt::NoModifier : Qt::ShiftModifier);
    }
    QVERIFY(f.wait_for_search());
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    QCOMPARE(cursor_of(w), cursor);

    // Everything names the found byte: the page shown, slider, selector, panels, fields.
    const std::int64_t at = w.cursor_offset();
    const int page = static_cast<int>(at / 256 + 1);
    QCOMPARE(w.form().combo_poz->currentIndex(), page - 1);
    QCOMPARE(f.panel(1), QStringLiteral("Slog=%1/40").arg(page));
    QCOMPARE(f.panel(2), QStringLiteral("%1/10000 Bytes").arg(at + 1));
    QCOMPARE(w.form().edit_hex->text().toInt(nullptr, 16),
             static_cast<int>(w.form().tabela->cell(w.form().tabela->col(), w.form().tabela->row())[0]));
    int marks = 0;
    for (int r = 1; r <= 16; ++r)
        for (int c = 1; c <= 16; ++c)
            marks += w.form().tabela->is_marked({c, r});
    QCOMPARE(marks, marked);
    QVERIFY(w.form().tabela->is_marked({w.form().tabela->col(), w.form().tabela->row()}));
}

void tst_find::mark_goes_with_the_next_move()
{
    const QString path = make_file_with(dir, QStringLiteral("mark"), 1000, {{254, "XYZW"}});
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    f.set_find_answer(text_request("XYZW"));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.wait_for_search());
    // On page 1 only the two bytes that lie on it are marked.
    QCOMPARE(cursor_of(w), QStringLiteral("1:16x15"));
    QVERIFY(w.form().tabela->is_marked({15, 16}));
    QVERIFY(w.form().tabela->is_marked({16, 16}));
    QVERIFY(!w.form().tabela->is_marked({14, 16}));
    // The mark is drawn: a frame around each marked cell, the cursor's among them,
    // whose face keeps the cursor's highlight inside it.
    const QImage shot = w.form().tabela->grab().toImage();
    const auto edge = [&](grid_cell cell) { return w.form().tabela->cell_rect(cell).topLeft() + QPoint(1, 1); };
    const auto inside = [&](grid_cell cell) { return w.form().tabela->cell_rect(cell).bottomRight() - QPoint(4, 4); };
    QVERIFY(shot.pixel(edge({16, 16})) != shot.pixel(edge({16, 15})));
    QCOMPARE(shot.pixel(edge({15, 16})), shot.pixel(edge({16, 16})));
    QCOMPARE(shot.pixel(inside({16, 16})), shot.pixel(inside({16, 15})));
    QVERIFY(shot.pixel(inside({15, 16})) != shot.pixel(inside({16, 16})));

    QTest::keyClick(w.form().tabela, Qt::Key_Left);
    for (int c = 1; c <= 16; ++c)
        QVERIFY(!w.form().tabela->is_marked({c, 16}));

    // A page change takes it away too.
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(f.wait_for_search());
    QVERIFY(w.form().tabela->is_marked({16, 16}));
    QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QVERIFY(!w.form().tabela->is_marked({16, 16}));
}

void tst_find::not_found_leaves_the_view_and_offers_the_other_end()
{
    const QString path = make_file_with(dir, QStringLiteral("absent"), 3000, {{100, "needle"}});
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    f.set_go_to_answer(QStringLiteral("2000"));
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    const view_snapshot before = f.view_state();

    // Not found up to the end; the offer to go on from the start is declined.
    f.set_find_answer(text_request("needle"));
    f.set_question_answer(false);
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.wait_for_search());
    QCOMPARE(f.questions(), QStringList{QStringLiteral("Nije nadjeno do kraja fajla. Traziti od pocetka?")});
    QCOMPARE(f.view_state(), before);

    // Accepted: found from the start.
    f.set_question_answer(true);
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(f.wait_for_search());
    QCOMPARE(f.questions().size(), 2);
    QCOMPARE(w.cursor_offset(), 100);

    // Absent everywhere: told so, after the other end was tried too.
    f.set_find_answer(text_request("absent"));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.wait_for_search());
    QCOMPARE(f.questions().size(), 3);
    QCOMPARE(f.notices(), QStringList{QStringLiteral("Nije nadjeno.")});
    QCOMPARE(w.cursor_offset(), 100);
    QVERIFY(f.errors().empty());
}

void tst_find::go_to_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cursor");  // after; empty: unchanged
    QTest::addColumn<QString>("error");

    // A file of 10,000 bytes; the cursor first on byte 1000 (page 4, row 15, column 9).
    QTest::newRow("decimal") << "4096"
                             << "17:1x1"
                             << "";
    QTest::newRow("hex") << "0x1000"
                         << "17:1x1"
                         << "";
    QTest::newRow("relative forward") << "+16"
                                      << "4:16x9"
                                      << "";
    QTest::newRow("relative back, hex") << "-0x10"
                                        << "4:14x9"
                                        << "";
    QTest::newRow("the last byte") << "9999"
                                   << "40:1x16"
                                   << "";
    // No "." is added after a closing bracket or quote: they come before "." in
    // the character table (the error box's rule).
    QTest::newRow("past the end") << "10000"
                                  << ""
                                  << "Offset 10000 is outside the file (10000 bytes, offsets 0 to 9999)";
    QTest::newRow("before the start") << "-1001"
                                      << ""
                                      << "Offset -1 (1000 - 1001) is outside the file (10000 bytes, offsets 0 to 9999)";
    QTest::newRow("garbage") << "12x"
                             << ""
                             << "Not an offset: \"12x\"";
}

void tst_find::go_to()
{
    QFETCH(QString, typed);
    QFETCH(QString, cursor);
    QFETCH(QString, error);
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("go"), 10000));
    f.set_go_to_answer(QStringLiteral("1000"));
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(cursor_of(w), QStringLiteral("4:15x9"));
    const view_snapshot before = f.view_state();

    f.set_go_to_answer(typed);
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    if (error.isEmpty()) {
        QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
        QCOMPARE(cursor_of(w), cursor);
        VANTREL_CHECK(verify_cells(w, 10000, podaci.current_page));
        QCOMPARE(f.panel(2), QStringLiteral("%1/10000 Bytes").arg(w.cursor_offset() + 1));
    } else {
        QCOMPARE(f.error_texts(), QStringList{error});
        QCOMPARE(f.view_state(), before);
    }
}

void tst_find::read_error_leaves_the_view()
{
    const QString path = make_file_with(dir, QStringLiteral("faulty"), 100000, {{90000, "far"}});
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    const view_snapshot before = f.view_state();
    test::call_hooks hooks;
    hooks.pread = [](int, void*, std::size_t, off_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    {
        const test::scoped_hooks failing(std::move(hooks));
        f.set_find_answer(text_request("far"));
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.wait_for_search());
    }
    QCOMPARE(f.error_texts(), QStringList{QStringLiteral("I/O error 5.")});
    QCOMPARE(f.view_state(), before);

    // A file cut short during the search: read beyond its end.
    QVERIFY(QFile::resize(path, 50000));
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(f.wait_for_search());
    QCOMPARE(f.error_texts().last(), QStringLiteral("Read beyond end of file."));
    QCOMPARE(f.view_state(), before);
}

void tst_find::progress_and_cancel()
{
    // 32 MiB held after its first read: the progress dialog comes up, and shows it.
    const QString path = make_dense_file(dir, QStringLiteral("slow"), "end");
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    const view_snapshot before = f.view_state();
    test::read_gate gate(1);
    f.set_find_answer(text_request("end"));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(part_of<Tfind_controller>(w).searching());
    QVERIFY(gate.wait_until_held());
    // The window keeps painting while the search runs: the event loop is free.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return part_of<Tfind_controller>(w).search_run() &&
                   part_of<Tfind_controller>(w).search_run()->progress_dialog() &&
                   part_of<Tfind_controller>(w).search_run()->progress_dialog()->isVisible();
        },
        10000));
    QProgressDialog* progress = part_of<Tfind_controller>(w).search_run()->progress_dialog();
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 10000);
    QTest::keyClick(progress, Qt::Key_Escape);
    // Asked to stop while held: it ends at its next look at the stop.
    gate.open();
    QVERIFY(f.wait_for_search());
    QCOMPARE(f.view_state(), before);
    QVERIFY(f.errors().empty());
    QVERIFY(f.notices().empty());
}

void tst_find::closing_the_window_during_a_search()
{
    const QString path = make_dense_file(dir, QStringLiteral("closing"), {});
    auto f = std::make_unique<editor_fixture>();
    Teditor& w = f->window();
    f->open(path);
    test::read_gate gate;
    f->set_find_answer(text_request("nowhere"));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(part_of<Tfind_controller>(w).searching());
    QVERIFY(gate.wait_until_held());
    // The close stops the search and waits for its thread (whose held read ends
    // first); nothing runs after.
    gate.open();
    QVERIFY(w.close());
    QVERIFY(!part_of<Tfind_controller>(w).searching());
    QVERIFY(podaci.file_name.empty());
    f.reset();
    // What the search posted before its thread ended arrives here, and finds
    // nothing alive.
    QCoreApplication::processEvents();
}

void tst_find::file_switched_during_a_search_data()
{
    QTest::addColumn<QString>("how");    // how the window comes to show another file
    QTest::addColumn<QString>("other");  // what it shows then: "small", "same size", or the searched file

    QTest::newRow("drop of a small file") << "drop"
                                          << "small";
    QTest::newRow("drop of a file of the same size") << "drop"
                                                     << "same size";
    QTest::newRow("command-line open") << "open"
                                       << "small";
    QTest::newRow("reload") << "reload"
                            << "searched";
    QTest::newRow("reload of a file that shrank") << "reload shrunk"
                                                  << "searched";
}

// The search of the file shown before is stopped when another file (or the same
// file read again) is shown: neither its match nor its error reaches the view,
// which is exactly what the switch alone would leave.
void tst_find::file_switched_during_a_search()
{
    QFETCH(QString, how);
    QFETCH(QString, other);

    // The needle lies at 32 MiB, past every byte of the other files.
    const auto searched = [this] { return make_dense_file(dir, QStringLiteral("searched"), "needle"); };
    QString path = other == u"small"       ? make_fixture_file(dir, QStringLiteral("small"), 1000)
                   : other == u"same size" ? make_dense_file(dir, QStringLiteral("same-size"), "noodle")
                                           : QString();
    const auto switch_file = [&](editor_fixture& f, const QString& shown) {
        if (how == u"drop") {
            QVERIFY(drop_urls(f.window(), {QUrl::fromLocalFile(path)}));
        } else if (how == u"open") {
            // What the command line queues once the window shows.
            f.window().open_confirmed(QFile::encodeName(path).toStdString());
        } else {
            if (how == u"reload shrunk")
                QVERIFY(QFile::resize(shown, 16 << 20));
            QTest::keyClick(&f.window(), Qt::Key_F5);
        }
        QCoreApplication::processEvents();
    };

    view_snapshot expected;
    {
        editor_fixture e;
        const QString shown = searched();
        e.open(shown);
        VANTREL_CHECK(switch_file(e, shown));
        QVERIFY(e.errors().empty());
        expected = e.view_state();
    }

    editor_fixture f;
    Teditor& w = f.window();
    const QString shown = searched();
    f.open(shown);
    {
        test::read_gate gate;
        f.set_find_answer(text_request("needle"));
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(part_of<Tfind_controller>(w).searching());
        QVERIFY(gate.wait_until_held());
        // The switch stops the search and waits for its thread, whose held read
        // ends first.
        gate.open();
        VANTREL_CHECK(switch_file(f, shown));
        QVERIFY(!part_of<Tfind_controller>(w).searching());
        // What the search posted before its thread ended arrives here.
        QCoreApplication::processEvents();
    }
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    QCOMPARE(f.view_state(), expected);
    QVERIFY(!part_of<Tfind_controller>(w).searching());
}

void tst_find::find_dialog_itself()
{
    Tfind_dialog dialog;
    QCOMPARE(dialog.request().pattern, QString());
    QCOMPARE(dialog.request().kind, find_kind::text);
    QCOMPARE(dialog.request().encoding, text_encoding::windows_1250);
    QVERIFY(dialog.request().match_case);
    QCOMPARE(dialog.request().direction, search_direction::forward);

    find_request wanted = text_request(QStringLiteral("šta"), text_encoding::utf8, false, search_direction::backward);
    dialog.set_request(wanted);
    const find_request got = dialog.request();
    QCOMPARE(got.pattern, wanted.pattern);
    QCOMPARE(got.encoding, text_encoding::utf8);
    QVERIFY(!got.match_case);
    QCOMPARE(got.direction, search_direction::backward);

    // Typed into, and confirmed with Enter.
    dialog.set_request({});
    dialog.show();
    auto* pattern = dialog.findChild<QLineEdit*>(QStringLiteral("edit_trazi"));
    QVERIFY(pattern);
    QTest::keyClicks(pattern, QStringLiteral("DE AD"));
    QTest::keyClick(pattern, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.request().pattern, QStringLiteral("DE AD"));
}

QTEST_MAIN(tst_find)
#include "tst_find.moc"
