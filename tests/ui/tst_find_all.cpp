// "Nadji sve" through the window: the list against a naive list, the limit, a row
// that leads to its match, the copy, the marks on the file map, "U izabranom",
// refusals, and a file switch while the list is made.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/find/find_dialog.h"
#include "ui/panes/map_pane.h"
#include "ui/panes/map_strip.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/results_controller.h"
#include "ui/panes/results_model.h"
#include "ui/panes/results_pane.h"
#include "ui/panes/tool_pane.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

find_request request_of(find_kind kind, const QString& pattern, bool match_case = true)
{
    find_request request;
    request.pattern = pattern;
    request.kind = kind;
    request.match_case = match_case;
    return request;
}

// Where a match lies, by a rule written plainly over the bytes: its length at
// `at`, 0 where none starts there.
using naive_rule = std::function<qsizetype(const QByteArray& bytes, qsizetype at)>;

// 4,096 bytes drawn from "aAbBcCx", the same on every run: about a hundred
// matches of each rule below.
QByteArray letters()
{
    static const QByteArray alphabet("aAbBcCx");
    QByteArray bytes;
    for (const std::uint8_t random : test::random_bytes(4096, 29))
        bytes += alphabet.at(random % alphabet.size());
    return bytes;
}

// Whether the byte at `at` is one of `set`; false past the end.
bool one_of(const QByteArray& bytes, qsizetype at, const char* set)
{
    return at < bytes.size() && bytes.at(at) != '\0' && std::strchr(set, bytes.at(at)) != nullptr;
}

Tresults_controller& results(editor_fixture& f)
{
    return f.part<Tresults_controller>();
}

QAbstractItemModel& list_model(editor_fixture& f)
{
    return *results(f).model();
}

QString cell(editor_fixture& f, int row, int column)
{
    return list_model(f).data(list_model(f).index(row, column)).toString();
}

// Runs "Nadji sve" with `request` by its key and waits for the list.
void find_all(editor_fixture& f, const find_request& request)
{
    f.set_find_all_answer(request);
    QTest::keyClick(&f.window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.wait_for_find_all());
}

// What the list's copy put on the clipboard, once its job is done.
QString copied(editor_fixture& f)
{
    if (!QTest::qWaitFor([&f] { return !results(f).copying(); }, 10000))
        return QStringLiteral("(the copy still runs)");
    return QApplication::clipboard()->text();
}

// The matches listed, as "offset+length" each.
QStringList listed(editor_fixture& f)
{
    QStringList places;
    for (const byte_range& match : results(f).matches())
        places << QStringLiteral("%1+%2").arg(match.first).arg(match.length);
    return places;
}

// The page index of each cell of the table marked, "3 4 5".
QString marked_cells(const Teditor& w)
{
    QStringList cells;
    for (int index = 0; index < page_size; ++index) {
        if (w.form().tabela->is_marked({index % 16 + 1, index / 16 + 1}))
            cells << QString::number(index);
    }
    return cells.join(u' ');
}

// 32 MiB with a needle every 4 KiB: 16 reads, 8,192 matches.
QString needles_file(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QByteArray block(1 << 20, 'x');
    for (qsizetype at = 0; at < block.size(); at += 4096)
        block.replace(at, 6, "needle");
    for (int i = 0; i < 32; ++i)
        file.write(block);
    return path;
}

// Hooks that slow a job's reads after its first, so that it runs on while its
// first batch is listed; the window's own reads are not slowed.
test::call_hooks slowed_job_reads()
{
    const std::thread::id window_thread = std::this_thread::get_id();
    auto job_reads = std::make_shared<std::atomic<int>>(0);
    test::call_hooks hooks;
    hooks.pread = [window_thread, job_reads](int fd, void* buffer, std::size_t size, off_t offset) {
        if (std::this_thread::get_id() != window_thread && job_reads->fetch_add(1) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    return hooks;
}

}  // namespace

Q_DECLARE_METATYPE(find_request)
Q_DECLARE_METATYPE(naive_rule)

class tst_find_all : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void list_against_a_naive_list_data();
    void list_against_a_naive_list();
    void the_list_stops_at_its_limit();
    void a_million_rows_read_only_those_shown();
    void a_row_leads_to_its_match();
    void the_list_copies_as_text();
    void matches_marked_on_the_map();
    void within_the_selection();
    void refused_requests();
    void a_file_switch_leaves_no_old_list_data();
    void a_file_switch_leaves_no_old_list();
    void a_cancel_keeps_what_was_listed();
    void the_dialog_asks_no_direction();
};

void tst_find_all::list_against_a_naive_list_data()
{
    QTest::addColumn<find_request>("request");
    QTest::addColumn<naive_rule>("rule");

    QTest::newRow("text, either case") << request_of(find_kind::text, QStringLiteral("abc"), false)
                                       << naive_rule([](const QByteArray& b, qsizetype at) -> qsizetype {
                                              return one_of(b, at, "aA") && one_of(b, at + 1, "bB") &&
                                                             one_of(b, at + 2, "cC")
                                                         ? 3
                                                         : 0;
                                          });
    QTest::newRow("a mask") << request_of(find_kind::hex, QStringLiteral("?1 62"))
                            << naive_rule([](const QByteArray& b, qsizetype at) -> qsizetype {
                                   return one_of(b, at, "aA") && one_of(b, at + 1, "b") ? 2 : 0;
                               });
    QTest::newRow("an expression") << request_of(find_kind::expression, QStringLiteral("[Aa]b[Cc]"))
                                   << naive_rule([](const QByteArray& b, qsizetype at) -> qsizetype {
                                          return one_of(b, at, "aA") && one_of(b, at + 1, "b") &&
                                                         one_of(b, at + 2, "cC")
                                                     ? 3
                                                     : 0;
                                      });
    // Matches of 3 and 4 bytes, each from an "x" up to the next.
    QTest::newRow("an expression of two lengths")
        << request_of(find_kind::expression, QStringLiteral("x[abc]{1,2}x"))
        << naive_rule([](const QByteArray& b, qsizetype at) -> qsizetype {
               if (!one_of(b, at, "x") || !one_of(b, at + 1, "abc"))
                   return 0;
               if (one_of(b, at + 2, "x"))
                   return 3;
               return one_of(b, at + 2, "abc") && one_of(b, at + 3, "x") ? 4 : 0;
           });
}

void tst_find_all::list_against_a_naive_list()
{
    QFETCH(find_request, request);
    QFETCH(naive_rule, rule);
    const QByteArray bytes = letters();
    QStringList naive;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (const qsizetype length = rule(bytes, at); length > 0)
            naive << QStringLiteral("%1+%2").arg(at).arg(length);
    }
    QVERIFY(naive.size() > 20);

    editor_fixture f;
    f.open(make_file_with(dir, QStringLiteral("letters"), bytes.size(), {{0, bytes}}));
    VANTREL_CHECK(find_all(f, request));
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    QCOMPARE(listed(f), naive);
    QVERIFY(results(f).dock()->isVisible());
    QCOMPARE(results(f).pane()->status(), QStringLiteral("Nadjeno: %1").arg(naive.size()));

    // Every row as it is shown, its bytes read from the file.
    QAbstractItemModel& model = list_model(f);
    QCOMPARE(model.rowCount(), naive.size());
    for (int row = 0; row < model.rowCount(); ++row) {
        const byte_range match = results(f).matches()[static_cast<std::size_t>(row)];
        const QByteArray of_match = bytes.mid(match.first, match.length);
        QCOMPARE(cell(f, row, Tresults_model::offset_column), QString::number(match.first));
        QCOMPARE(cell(f, row, Tresults_model::hex_column),
                 QStringLiteral("0x") + QString::number(match.first, 16).toUpper());
        QCOMPARE(cell(f, row, Tresults_model::length_column), QString::number(match.length));
        QCOMPARE(cell(f, row, Tresults_model::bytes_column), QString::fromLatin1(of_match.toHex(' ').toUpper()));
        QCOMPARE(cell(f, row, Tresults_model::text_column), QString::fromLatin1(of_match));
    }
}

void tst_find_all::the_list_stops_at_its_limit()
{
    editor_fixture f;
    f.open(make_file_with(dir, QStringLiteral("many"), 1000, {{100, QByteArray(200, 'a')}}));
    results(f).set_limit(5);
    VANTREL_CHECK(find_all(f, request_of(find_kind::text, QStringLiteral("aa"))));
    QCOMPARE(listed(f), (QStringList{"100+2", "101+2", "102+2", "103+2", "104+2"}));
    QCOMPARE(results(f).pane()->status(), QStringLiteral("Stalo na 5 nadjenih: spisak ne prima vise"));

    // Exactly as many as the limit: the list is whole, nothing was left out.
    results(f).set_limit(199);
    VANTREL_CHECK(find_all(f, request_of(find_kind::text, QStringLiteral("aa"))));
    QCOMPARE(results(f).matches().size(), std::size_t{199});
    QCOMPARE(results(f).pane()->status(), QStringLiteral("Nadjeno: 199"));

    VANTREL_CHECK(find_all(f, request_of(find_kind::text, QStringLiteral("absent"))));
    QVERIFY(results(f).matches().empty());
    QCOMPARE(results(f).pane()->status(), QStringLiteral("Nije nadjeno"));
    QVERIFY(f.errors().empty());
}

// The list holds places only: shown in its pane, a list of a million matches
// reads the bytes of the rows on show, not of the list.
void tst_find_all::a_million_rows_read_only_those_shown()
{
    int reads = 0;
    Tresults_model model([&reads](std::int64_t offset, std::span<std::uint8_t> into) {
        ++reads;
        std::fill(into.begin(), into.end(), static_cast<std::uint8_t>('a' + offset % 7));
        return into.size();
    });
    std::vector<byte_range> many(1'000'000);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = {static_cast<std::int64_t>(i) * 5, 3};
    model.append(std::span<const byte_range>(many).first(400'000));
    model.append(std::span<const byte_range>(many).subspan(400'000));
    Tresults_pane pane(&model);
    pane.resize(600, 300);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QTRY_VERIFY(reads > 0);
    QCOMPARE(model.rowCount(), 1'000'000);
    QVERIFY2(reads <= 50, qPrintable(QString::number(reads)));

    const int before = reads;
    pane.list()->scrollToBottom();
    QTRY_VERIFY(reads > before);
    QVERIFY2(reads - before <= 50, qPrintable(QString::number(reads - before)));
    const QStringList last{"4999995", "0x4C4B3B", "3", "61 61 61", "aaa"};
    for (int column = 0; column < Tresults_model::column_count; ++column)
        QCOMPARE(model.data(model.index(999'999, column)).toString(), last.at(column));
}

void tst_find_all::a_row_leads_to_its_match()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_file_with(dir, QStringLiteral("rows"), 3000, {{10, "needle"}, {600, "needle"}, {2998, "ne"}}));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    VANTREL_CHECK(find_all(f, request_of(find_kind::expression, QStringLiteral("ne(edle)?"))));
    QCOMPARE(listed(f), (QStringList{"10+2", "600+2", "2998+2"}));
    // The list has the focus, as a pane opened by its key has.
    Tpane_list* list = results(f).pane()->list();
    QTRY_VERIFY(list->hasFocus());

    // A click: the match's first byte becomes the cursor's, its bytes marked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(w.cursor_offset(), 600);
    QCOMPARE(podaci.current_page, 3);
    QCOMPARE(marked_cells(w), QStringLiteral("88 89"));
    QCOMPARE(f.panel(2), QStringLiteral("601/3000 Bytes"));

    // Enter on the current row.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(2, 3));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(w.cursor_offset(), 2998);
    QCOMPARE(marked_cells(w), QStringLiteral("182 183"));
    QVERIFY(f.errors().empty());
}

void tst_find_all::the_list_copies_as_text()
{
    editor_fixture f;
    f.open(make_file_with(dir, QStringLiteral("copied"), 1000,
                          {{16, QByteArray("Ab\x01", 3)}, {300, "Z0123456789abcdefghi"}}));
    VANTREL_CHECK(find_all(f, request_of(find_kind::expression, QStringLiteral("Ab\\x01|Z.{19}"))));
    QCOMPARE(listed(f), (QStringList{"16+3", "300+20"}));

    // Nothing selected, through the context menu: every match, a line each. A
    // control code is drawn as the table draws it, a long match cut after 16 bytes.
    const QString first = QStringLiteral("16\t0x10\t3\t41 62 01\tAb\u00B7\n");
    const QString second =
        QStringLiteral("300\t0x12C\t20\t5A 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 ...\tZ0123456789abcde ...\n");
    Tpane_list* list = results(f).pane()->list();
    QApplication::clipboard()->clear();
    QTimer::singleShot(0, list, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction* copy = menu->findChild<QAction*>(QStringLiteral("Kopirajnadjeno1"));
        QVERIFY(copy != nullptr && copy->isEnabled());
        QCOMPARE(copy->text(), QStringLiteral("Kopiraj"));
        copy->trigger();
        menu->close();
    });
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(20, 20), list->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(list->viewport(), &menu_event);
    QCOMPARE(copied(f), first + second);

    // The rows selected, by Ctrl+C in the list: not the window's copy of bytes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copied(f), second);
    QVERIFY(f.errors().empty());
}

void tst_find_all::matches_marked_on_the_map()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_file_with(dir, QStringLiteral("mapped"), 65536,
                          {{509, "needle"}, {40000, "needle"}, {40100, "needle"}, {60000, "needle"}}));
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    Tmap_strip* strip = part_of<Tmap_controller>(w).strip();
    QTRY_COMPARE(strip->bins().count(), 256);
    VANTREL_CHECK(find_all(f, request_of(find_kind::text, QStringLiteral("needle"))));
    const std::vector<byte_range> holding{{256, 512}, {39936, 256}, {59904, 256}};
    QCOMPARE(strip->marks(map_mark::found_all), holding);
    QVERIFY(strip->is_marked(156, map_mark::found_all));
    QVERIFY(!strip->is_marked(157, map_mark::found_all));
    QVERIFY(strip->bin_text(234).endsWith(QStringLiteral("; nadjeno sve")));
    const QImage picture = strip->grab().toImage();
    QCOMPARE(picture.pixelColor(50, strip->bin_rect(156).center().y()), QColor(0xCC, 0x79, 0xA7));
    QCOMPARE(picture.pixelColor(50, strip->bin_rect(100).center().y()), strip->palette().color(QPalette::Window));
    // The legend names the mark.
    bool named = false;
    for (const QLabel* label : part_of<Tmap_controller>(w).pane()->findChildren<QLabel*>())
        named = named || label->text() == u"Nadjeno sve";
    QVERIFY(named);

    // Hidden, the map holds no bins; shown again, the list marks them anew.
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(strip->marks(map_mark::found_all).empty());
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    QTRY_COMPARE(strip->marks(map_mark::found_all), holding);

    // Another file: no list, no marks.
    f.open(make_fixture_file(dir, QStringLiteral("mapped-other"), 5000));
    QVERIFY(results(f).matches().empty());
    QVERIFY(strip->marks(map_mark::found_all).empty());
    QVERIFY(f.errors().empty());
}

void tst_find_all::within_the_selection()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_file_with(dir, QStringLiteral("within"), 3000, {{10, "abc"}, {1000, "abc"}, {1998, "abc"}}));
    find_request request = request_of(find_kind::text, QStringLiteral("abc"));
    request.in_selection = true;

    // Nothing selected: said so, nothing listed.
    f.set_find_all_answer(request);
    w.form().Nadjisve1->trigger();
    QCOMPARE(f.notices(), QStringList{QStringLiteral("Nista nije izabrano.")});
    QVERIFY(!results(f).running());
    QVERIFY(results(f).matches().empty());

    // Bytes 5 to 1999: the match at 1998 reaches past them.
    f.set_select_answer(select_request{QStringLiteral("5"), QStringLiteral("1999"), false});
    w.form().Izaberi1->trigger();
    VANTREL_CHECK(find_all(f, request));
    QCOMPARE(listed(f), (QStringList{"10+3", "1000+3"}));
    // Shown, a match keeps the selection it was found in.
    results(f).go_to_row(1);
    QCOMPARE(w.cursor_offset(), 1000);
    QCOMPARE(part_of<Tselect_controller>(w).selection(), (std::optional<byte_range>{{5, 1995}}));
    QVERIFY(f.errors().empty());
}

void tst_find_all::refused_requests()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_file_with(dir, QStringLiteral("refused"), 1000, {{10, "abc"}}));
    VANTREL_CHECK(find_all(f, request_of(find_kind::text, QStringLiteral("abc"))));
    QCOMPARE(listed(f), QStringList{"10+3"});

    // A pattern that is none: refused at once, the list kept.
    VANTREL_CHECK(find_all(f, request_of(find_kind::hex, QStringLiteral("4D ? 5A"))));
    QCOMPARE(f.error_texts(), QStringList{QStringLiteral("A lone \"?\" is half a byte: type \"??\" for any byte.")});
    QCOMPARE(listed(f), QStringList{"10+3"});

    // An expression the engine refuses: told by the job, with its place.
    VANTREL_CHECK(find_all(f, request_of(find_kind::expression, QStringLiteral("a(b"))));
    QCOMPARE(f.error_texts().last(),
             QStringLiteral("Bad expression: Missing close parenthesis for group started at position 2."));
    QVERIFY(results(f).matches().empty());
    QCOMPARE(results(f).pane()->status(), QStringLiteral("Prekinuto greskom; nadjeno: 0"));
    // The dialog opens again with what was asked, to be mended.
    f.set_find_all_answer(std::nullopt);
    w.form().Nadjisve1->trigger();
    QCOMPARE(f.find_all_dialog_given().pattern, QStringLiteral("a(b"));
    QCOMPARE(f.find_all_dialog_given().kind, find_kind::expression);
}

void tst_find_all::a_file_switch_leaves_no_old_list_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("drop of another file") << "drop";
    QTest::newRow("reload") << "reload";
}

// A list made while another file (or the same one read again) comes to be shown
// is stopped there: none of its matches or words outlive the switch.
void tst_find_all::a_file_switch_leaves_no_old_list()
{
    QFETCH(QString, how);
    const QString path = needles_file(dir, QStringLiteral("switched"));
    QVERIFY(!path.isEmpty());
    const QString other = make_fixture_file(dir, QStringLiteral("switched-other"), 1000);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    const test::scoped_hooks slow(slowed_job_reads());
    f.set_find_all_answer(request_of(find_kind::text, QStringLiteral("needle")));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!results(f).matches().empty(), 10000);
    QVERIFY(results(f).running());

    if (how == u"drop")
        QVERIFY(drop_urls(w, {QUrl::fromLocalFile(other)}));
    else
        QTest::keyClick(&w, Qt::Key_F5);
    QCoreApplication::processEvents();  // the queued open of the drop
    QVERIFY(!results(f).running());
    // Whatever the job had sent on its way before it stopped is dropped.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(results(f).matches().empty());
    QCOMPARE(list_model(f).rowCount(), 0);
    QCOMPARE(results(f).pane()->status(), QString());
    QCOMPARE(QString::fromStdString(podaci.file_name), how == u"drop" ? other : path);
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
}

// Stopped by the user (Prekini, Escape), the list keeps what it had found and
// says that it was stopped.
void tst_find_all::a_cancel_keeps_what_was_listed()
{
    editor_fixture f;
    f.open(needles_file(dir, QStringLiteral("cancelled")));
    const test::scoped_hooks slow(slowed_job_reads());
    f.set_find_all_answer(request_of(find_kind::text, QStringLiteral("needle")));
    QTest::keyClick(&f.window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!results(f).matches().empty(), 10000);
    QVERIFY(results(f).running());
    QVERIFY(results(f).pane()->status().startsWith(QStringLiteral("Trazim... nadjeno: ")));

    results(f).job_run()->cancel();
    QVERIFY(f.wait_for_find_all());
    const std::size_t kept = results(f).matches().size();
    QVERIFY(kept > 0 && kept < 8192);
    QCOMPARE(list_model(f).rowCount(), static_cast<int>(kept));
    QCOMPARE(results(f).matches().back().first % 4096, 0);
    QCOMPARE(results(f).pane()->status(), QStringLiteral("Prekinuto; nadjeno: %1").arg(kept));
    QVERIFY(f.errors().empty());
}

void tst_find_all::the_dialog_asks_no_direction()
{
    Tfind_dialog dialog(nullptr, find_purpose::all);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Nadji sve"));
    for (auto* direction : dialog.findChildren<QRadioButton*>()) {
        if (direction->text() == u"Napred" || direction->text() == u"Nazad")
            QVERIFY(!direction->isVisible());
    }
    // The kind, the letter case and "U izabranom" go through; the direction it
    // was given comes back as it was.
    find_request asked = request_of(find_kind::expression, QStringLiteral("MZ.{2}"), false);
    asked.in_selection = true;
    asked.direction = search_direction::backward;
    dialog.set_request(asked);
    const find_request answer = dialog.request();
    QCOMPARE(answer.kind, find_kind::expression);
    QCOMPARE(answer.pattern, asked.pattern);
    QVERIFY(!answer.match_case);
    QVERIFY(answer.in_selection);
    QCOMPARE(answer.direction, search_direction::backward);

    // "Izraz" keeps the code page and the letter case; "Hex" has neither.
    auto* expression = dialog.findChild<QRadioButton*>(QStringLiteral("radio_izraz"));
    QVERIFY(expression != nullptr && expression->isChecked());
    QCheckBox* match_case = nullptr;
    for (auto* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == u"Razlikuj velika i mala slova")
            match_case = box;
    }
    QVERIFY(match_case != nullptr && match_case->isEnabled());
    dialog.set_request(request_of(find_kind::hex, QStringLiteral("4D 5A")));
    QVERIFY(!match_case->isEnabled());
}

QTEST_MAIN(tst_find_all)
#include "tst_find_all.moc"
