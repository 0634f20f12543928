// The find controller without the window: a plain widget as the dialogs' parent,
// a view that only records what it is asked to show, the dialogs and message
// boxes answered through their seams.

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <vector>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "test_files.h"
#include "ui/base/error_box.h"
#include "ui/base/job_run.h"
#include "ui/find/find_controller.h"
#include "ui/find/find_dialog.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

struct shown_place {
    std::int64_t offset;
    int length;
    friend bool operator==(const shown_place&, const shown_place&) = default;
};

// The controller over a file of 1000 zero bytes with "abc" at 100 and at 900,
// with everything it asks and shows recorded.
class find_bench {
public:
    explicit find_bench(const QTemporaryDir& dir)
    {
        const QString path = make_file_with(dir, QStringLiteral("abc"), 1000, {{100, "abc"}, {900, "abc"}});
        open_file(QFile::encodeName(path).toStdString());
        (void)find_dialog().replace([this](QWidget*, const find_request&) {
            ++dialogs;
            return answer;
        });
        (void)go_to_dialog().replace([this](QWidget*) { return go_to_answer; });
        (void)question_box().replace([this](const QString& text) {
            questions << text;
            return yes;
        });
        (void)notice_box().replace([this](const QString& text) { notices << text; });
        (void)error_box().replace([this](const QString&, const QString& text, const QString&) { errors << text; });
    }
    ~find_bench()
    {
        controller.stop();
        for (auto* seam_reset : {+[] { (void)find_dialog().replace({}); }, +[] { (void)go_to_dialog().replace({}); },
                                 +[] { (void)question_box().replace({}); }, +[] { (void)notice_box().replace({}); },
                                 +[] { (void)error_box().replace({}); }})
            seam_reset();
        forget_file();
    }

    // Runs `command` and waits for the search it starts, if any.
    bool run(const std::function<void()>& command)
    {
        command();
        return QTest::qWaitFor([this] { return !controller.searching(); }, 10000);
    }

    QWidget window;
    std::int64_t cursor = 0;
    std::optional<byte_range> selected;
    std::vector<shown_place> shown;
    Tfind_controller controller{&window,
                                {[this] { return cursor; },
                                 [this](std::int64_t offset, int length, bool in_selection) {
                                     shown.push_back({offset, length});
                                     cursor = offset;
                                     if (!in_selection)
                                         selected.reset();  // as the window's does
                                 },
                                 [this] { return selected; }}};
    std::optional<find_request> answer;
    std::optional<QString> go_to_answer;
    bool yes = false;
    int dialogs = 0;
    QStringList questions;
    QStringList notices;
    QStringList errors;
};

find_request abc(search_direction direction = search_direction::forward)
{
    find_request request;
    request.pattern = QStringLiteral("abc");
    request.direction = direction;
    return request;
}

}  // namespace

class tst_find_controller : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void finds_then_goes_on_from_the_match();
    void asks_before_going_on_from_the_other_end();
    void repeats_nothing_before_a_find_and_asks_for_one();
    void goes_to_an_offset_and_says_what_is_wrong();
    void drops_a_result_for_another_file();
    void finds_in_the_selection();
};

void tst_find_controller::finds_then_goes_on_from_the_match()
{
    find_bench b(dir);
    b.answer = abc();
    QVERIFY(b.run([&] { b.controller.find(); }));
    QCOMPARE(b.shown, (std::vector<shown_place>{{100, 3}}));
    // F3 goes on after the cursor's byte, Shift+F3 before it.
    QVERIFY(b.run([&] { b.controller.find_again(search_direction::forward); }));
    QVERIFY(b.run([&] { b.controller.find_again(search_direction::backward); }));
    QCOMPARE(b.shown, (std::vector<shown_place>{{100, 3}, {900, 3}, {100, 3}}));
    QCOMPARE(b.dialogs, 1);
    QVERIFY(b.questions.isEmpty() && b.notices.isEmpty() && b.errors.isEmpty());
}

void tst_find_controller::asks_before_going_on_from_the_other_end()
{
    find_bench b(dir);
    b.cursor = 901;
    b.answer = abc();
    QVERIFY(b.run([&] { b.controller.find(); }));
    QCOMPARE(b.questions, QStringList{QStringLiteral("Nije nadjeno do kraja fajla. Traziti od pocetka?")});
    QVERIFY(b.shown.empty());  // "Ne": the view stays

    b.yes = true;
    QVERIFY(b.run([&] { b.controller.find_again(search_direction::forward); }));
    QVERIFY(QTest::qWaitFor([&] { return !b.shown.empty() && !b.controller.searching(); }, 10000));
    QCOMPARE(b.shown, (std::vector<shown_place>{{100, 3}}));

    // Backward from the first byte: nothing before it, so straight to the question.
    b.cursor = 0;
    b.yes = false;
    b.questions.clear();
    QVERIFY(b.run([&] { b.controller.find_again(search_direction::backward); }));
    QCOMPARE(b.questions, QStringList{QStringLiteral("Nije nadjeno do pocetka fajla. Traziti od kraja?")});
    // Wrapped once, a miss is only told.
    const QString missing = QStringLiteral("xyz");
    b.answer = find_request{missing};
    b.cursor = 500;
    b.yes = true;
    b.questions.clear();
    QVERIFY(b.run([&] { b.controller.find(); }));
    QVERIFY(QTest::qWaitFor([&] { return !b.notices.isEmpty() && !b.controller.searching(); }, 10000));
    QCOMPARE(b.questions, QStringList{QStringLiteral("Nije nadjeno do kraja fajla. Traziti od pocetka?")});
    QCOMPARE(b.notices, QStringList{QStringLiteral("Nije nadjeno.")});
    QCOMPARE(b.shown.size(), std::size_t{1});
}

void tst_find_controller::repeats_nothing_before_a_find_and_asks_for_one()
{
    find_bench b(dir);
    QVERIFY(b.run([&] { b.controller.find_again(search_direction::forward); }));
    QCOMPARE(b.dialogs, 1);  // cancelled: nothing found, nothing remembered
    QVERIFY(b.shown.empty());
    b.answer = abc(search_direction::backward);
    b.cursor = 999;
    QVERIFY(b.run([&] { b.controller.find_again(search_direction::forward); }));
    QCOMPARE(b.dialogs, 2);
    QCOMPARE(b.shown, (std::vector<shown_place>{{900, 3}}));
}

void tst_find_controller::goes_to_an_offset_and_says_what_is_wrong()
{
    find_bench b(dir);
    b.cursor = 500;
    b.go_to_answer = QStringLiteral("-0x10");
    b.controller.go_to();
    QCOMPARE(b.shown, (std::vector<shown_place>{{484, 0}}));
    b.go_to_answer = QStringLiteral("1000");
    QVERIFY_THROWS_EXCEPTION(input_error, b.controller.go_to());
    QCOMPARE(b.shown.size(), std::size_t{1});
}

void tst_find_controller::drops_a_result_for_another_file()
{
    find_bench b(dir);
    // The search is held at its first read until another file is open.
    test::read_gate gate;
    b.answer = abc();
    b.controller.find();
    QVERIFY(b.controller.searching());
    QVERIFY(gate.wait_until_held());
    // A file of the same size, but another file: the match at 100 is not in it.
    const QString other = make_fixture_file(dir, QStringLiteral("other"), 1000);
    open_file(QFile::encodeName(other).toStdString());
    gate.open();
    QVERIFY(QTest::qWaitFor([&] { return !b.controller.searching(); }, 10000));
    QVERIFY(b.shown.empty());
    QVERIFY(b.errors.isEmpty() && b.notices.isEmpty() && b.questions.isEmpty());
}

void tst_find_controller::finds_in_the_selection()
{
    find_bench b(dir);
    b.answer = abc();
    b.answer->in_selection = true;
    // Bytes 150 to 949: from the first of them (not the cursor's), so the "abc" at
    // 100 lies before them and the one at 900 is found.
    b.selected = byte_range{150, 800};
    b.cursor = 0;
    QVERIFY(b.run([&] { b.controller.find(); }));
    QCOMPARE(b.shown, (std::vector<shown_place>{{900, 3}}));
    // Bytes 50 to 901: the match at 900 reaches past them. Backward from their last.
    b.shown.clear();
    b.selected = byte_range{50, 852};
    b.answer->direction = search_direction::backward;
    QVERIFY(b.run([&] { b.controller.find(); }));
    QCOMPARE(b.shown, (std::vector<shown_place>{{100, 3}}));
    // Again, though the selection went with the find: within the same bytes, from
    // their other end when the user says so.
    b.yes = true;
    QVERIFY(b.run([&] { b.controller.find_again(search_direction::backward); }));
    QVERIFY(QTest::qWaitFor([&] { return b.shown.size() == 2 && !b.controller.searching(); }, 10000));
    QCOMPARE(b.questions,
             QStringList{QStringLiteral("Nije nadjeno do pocetka izabranog. Traziti od kraja izabranog?")});
    QCOMPARE(b.shown, (std::vector<shown_place>{{100, 3}, {100, 3}}));
    // Asked with nothing selected: said so, nothing searched, the view as it was.
    b.selected.reset();
    QVERIFY(b.run([&] { b.controller.find(); }));
    QCOMPARE(b.notices, QStringList{QStringLiteral("Nista nije izabrano.")});
    QCOMPARE(b.shown.size(), std::size_t{2});
    QVERIFY(b.errors.isEmpty());
}

QTEST_MAIN(tst_find_controller)
#include "tst_find_controller.moc"
