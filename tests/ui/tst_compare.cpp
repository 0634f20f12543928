// Comparing the window's file with a second one, through the window: Ctrl+K and
// the open dialog's seam, the marks of the differing bytes on every page shown,
// F7 and Shift+F7 with the run they mark, not found and the other end, the
// inspector and the screen reader, the summary's counts against a naive count,
// cancel, a second file refused or failing (deleted, shrunk, replaced), and the
// comparison ended by the command and by every file switch.

#include <QAccessible>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/base/job_run.h"
#include "ui/compare/compare_controller.h"
#include "ui/compare/compare_dialog.h"
#include "ui/grid/grid_accessible.h"
#include "ui/panes/inspector.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Bytes that differ between neighbours and from page to page.
QByteArray pattern_bytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype k = 0; k < size; ++k)
        bytes[k] = static_cast<char>((k * 7 + k / 256) % 251 + 1);
    return bytes;
}

// `base` with each byte at the offsets of `changed` turned into another one.
QByteArray changed_at(QByteArray base, std::initializer_list<qsizetype> changed)
{
    for (const qsizetype at : changed)
        base[at] = static_cast<char>(~base.at(at));
    return base;
}

QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The cursor's byte and the cells marked as a match, as "offset first+count";
// "offset" alone when none is.
QString cursor_and_run(const Teditor& w)
{
    int first = -1;
    int count = 0;
    for (int k = 0; k < 256; ++k) {
        if (w.form().tabela->is_marked(page_cell(k))) {
            first = first < 0 ? k : first;
            ++count;
        }
    }
    const QString offset = QString::number(w.cursor_offset());
    return first < 0 ? offset : offset + QStringLiteral(" %1+%2").arg(first).arg(count);
}

// The page indexes of the cells marked as differing, "3 4 5".
QString differing_cells(const Teditor& w)
{
    QStringList marked;
    for (int k = 0; k < 256; ++k) {
        if (w.form().tabela->is_marked(page_cell(k), TstringGrid::cell_mark::difference))
            marked << QString::number(k);
    }
    return marked.join(u' ');
}

// What a naive look at every byte says of page `page` of the pair.
QString naive_differing_cells(const QByteArray& a, const QByteArray& b, int page)
{
    QStringList marked;
    for (int k = 0; k < 256; ++k) {
        const qsizetype at = (qsizetype{page} - 1) * 256 + k;
        if (at < std::max(a.size(), b.size()) && (at >= a.size() || at >= b.size() || a.at(at) != b.at(at)))
            marked << QString::number(k);
    }
    return marked.join(u' ');
}

struct naive_counts {
    qint64 first = -1;
    qint64 bytes = 0;
    qint64 runs = 0;
};

// The differences of a pair counted byte by byte.
naive_counts count_naive(const QByteArray& a, const QByteArray& b)
{
    naive_counts counts;
    bool before = false;
    for (qsizetype at = 0; at < std::max(a.size(), b.size()); ++at) {
        const bool differs = at >= a.size() || at >= b.size() || a.at(at) != b.at(at);
        if (differs && counts.first < 0)
            counts.first = at;
        counts.bytes += differs ? 1 : 0;
        counts.runs += differs && !before ? 1 : 0;
        before = differs;
    }
    return counts;
}

void go_to(editor_fixture& f, qint64 offset)
{
    f.set_go_to_answer(QString::number(offset));
    QTest::keyClick(&f.window(), Qt::Key_G, Qt::ControlModifier);
}

// The inspector's field whose accessible name is `name`; its text, or "(none)".
QString inspector_text(const Tinspector& inspector, const QString& name)
{
    for (const QLineEdit* field : inspector.findChildren<QLineEdit*>()) {
        if (field->accessibleName() == name)
            return field->isVisibleTo(&inspector) ? field->text() : QStringLiteral("(hidden)");
    }
    return QStringLiteral("(none)");
}

// The name a screen reader hears of the cursor's cell.
QString focused_cell_name(Teditor& w)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.form().tabela);
    QAccessibleInterface* cell = table != nullptr ? table->focusChild() : nullptr;
    return cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("(none)");
}

// The comparison's commands that only a comparison enables, as "1" or "0" each.
QString comparison_commands(const Teditor& w)
{
    QString enabled;
    for (const QAction* command : {w.form().Zavrsiporedjenje1, w.form().Sledecarazlika1, w.form().Prethodnarazlika1,
                                   w.form().Rezultatporedjenja1})
        enabled += command->isEnabled() ? u'1' : u'0';
    return enabled;
}

}  // namespace

class tst_compare : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void next_and_previous_data();
    void next_and_previous();
    void marks_follow_every_page_data();
    void marks_follow_every_page();
    void not_found_offers_the_other_end_data();
    void not_found_offers_the_other_end();
    void inspector_shows_both_bytes();
    void screen_reader_hears_a_difference();
    void cell_names_data();
    void cell_names();
    void refused_second_file_data();
    void refused_second_file();
    void end_of_the_comparison_data();
    void end_of_the_comparison();
    void cancel_a_scan();
    void compared_file_fails_during_a_scan_data();
    void compared_file_fails_during_a_scan();
    void compared_file_fails_at_a_page_change();
    void result_of_an_earlier_pair_is_dropped();
    void summary_counts_data();
    void summary_counts();
    void summary_cancelled();
    void summary_rows();
    void both_files_are_named();
};

void tst_compare::next_and_previous_data()
{
    // A holds 3000 bytes (12 pages, 184 on the last); B is A with bytes changed
    // at 0, 255 to 257 (across the edge of pages 1 and 2) and 1000 to 1003, and
    // with another length. The cursor starts on byte `from`; each key's place
    // is "offset first+count": the cursor's byte and the run marked on its page.
    QTest::addColumn<qint64>("b_size");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("after");

    // F7 and Shift+F7 go from run to run, to the first byte of each.
    QTest::newRow("forward, run by run") << qint64{3000} << qint64{0} << "F7 F7"
                                         << QStringList{"255 255+1", "1000 232+4"};
    QTest::newRow("backward from the middle of a run") << qint64{3000} << qint64{1002} << "S-F7 S-F7 S-F7"
                                                       << QStringList{"1000 232+4", "255 255+1", "0 0+1"};
    QTest::newRow("forward from the middle of a run") << qint64{3000} << qint64{256} << "F7"
                                                      << QStringList{"1000 232+4"};
    QTest::newRow("backward to the first byte") << qint64{3000} << qint64{255} << "S-F7" << QStringList{"0 0+1"};
    QTest::newRow("B shorter: A's bytes past its end are one run")
        << qint64{2900} << qint64{1003} << "F7 S-F7" << QStringList{"2900 84+100", "1000 232+4"};
    QTest::newRow("B longer: the cells past A's end are one run")
        << qint64{3100} << qint64{2999} << "F7 S-F7" << QStringList{"3000 184+72", "1000 232+4"};
    QTest::newRow("backward from a cell past A's end, inside B")
        << qint64{3100} << qint64{3020} << "S-F7" << QStringList{"3000 184+72"};
    QTest::newRow("backward from a cell past both ends")
        << qint64{2900} << qint64{3020} << "S-F7" << QStringList{"2900 84+100"};
}

void tst_compare::next_and_previous()
{
    QFETCH(qint64, b_size);
    QFETCH(qint64, from);
    QFETCH(QString, keys);
    QFETCH(QStringList, after);

    const QByteArray a = pattern_bytes(3000);
    QByteArray b = changed_at(a, {0, 255, 256, 257, 1000, 1001, 1002, 1003});
    b = b_size <= a.size() ? b.left(b_size) : b + QByteArray(b_size - a.size(), '\x55');
    editor_fixture f;
    Teditor& w = f.window();
    f.open(write_file(dir, QStringLiteral("a"), a));
    f.compare_with(write_file(dir, QStringLiteral("b"), b));
    QVERIFY(part_of<Tcompare_controller>(w).comparing());
    // The cells past A's end are reached by the cursor keys: Ctrl+G takes A's offsets.
    go_to(f, std::min<qint64>(from, a.size() - 1));
    for (qint64 k = a.size() - 1; k < from; ++k)
        QTest::keyClick(w.form().tabela, Qt::Key_Right);
    QCOMPARE(w.cursor_offset(), from);

    QStringList got;
    for (const QString& key : keys.split(u' ')) {
        QTest::keyClick(&w, Qt::Key_F7, key == u"F7" ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY(f.wait_for_scan());
        got << cursor_and_run(w);
        // Everything names the byte found: the page shown, the selector, the panels.
        const int page = static_cast<int>(w.cursor_offset() / 256 + 1);
        QCOMPARE(podaci.current_page, page);
        QCOMPARE(w.form().combo_poz->currentIndex(), page - 1);
        QCOMPARE(f.panel(2), QStringLiteral("%1/3000 Bytes").arg(w.cursor_offset() + 1));
        QCOMPARE(differing_cells(w), naive_differing_cells(a, b, page));
    }
    QCOMPARE(got, after);
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    QVERIFY(f.questions().isEmpty());

    // The run's mark goes with the next move; the differences stay marked.
    const QString differing = differing_cells(w);
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    QCOMPARE(cursor_and_run(w), QString::number(w.cursor_offset()));
    QCOMPARE(differing_cells(w), differing);
}

void tst_compare::marks_follow_every_page_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");

    const QByteArray base = pattern_bytes(1500);
    QTest::newRow("the same size") << base << changed_at(base, {0, 17, 18, 255, 256, 700, 1499});
    QTest::newRow("B shorter, inside a page") << base << changed_at(base, {3}).left(900);
    QTest::newRow("B shorter, at a page's edge") << base << base.left(1024);
    QTest::newRow("B longer") << base << base + QByteArray(100, 'x');
    QTest::newRow("B longer by pages A does not have") << base << base + QByteArray(1000, 'x');
    QTest::newRow("A of one byte") << QByteArray("A") << QByteArray("AB");
}

// Every page shown, whichever way it comes, is marked as a naive look says; the
// table's cells still say A's bytes.
void tst_compare::marks_follow_every_page()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    editor_fixture f;
    Teditor& w = f.window();
    f.open(write_file(dir, QStringLiteral("a"), a));
    f.compare_with(write_file(dir, QStringLiteral("b"), b));
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    const int pages = page_count(podaci);
    QCOMPARE(differing_cells(w), naive_differing_cells(a, b, 1));

    // Forward with "Sledeci", back with the cursor keys across the page edges.
    for (int page = 2; page <= pages; ++page) {
        QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
        QCOMPARE(podaci.current_page, page);
        QCOMPARE(differing_cells(w), naive_differing_cells(a, b, page));
        VANTREL_CHECK(verify_cells(w, a, page));
    }
    for (int page = pages - 1; page >= 1; --page) {
        QTest::keyClick(w.form().tabela, Qt::Key_PageUp);
        QCOMPARE(podaci.current_page, page);
        QCOMPARE(differing_cells(w), naive_differing_cells(a, b, page));
    }
    // Through the selector, and the slider to its end.
    QTest::keyClick(w.form().combo_poz, Qt::Key_Down);
    QCOMPARE(differing_cells(w), naive_differing_cells(a, b, podaci.current_page));
    QTest::keyClick(w.form().TrackBar, Qt::Key_Right);
    QCOMPARE(podaci.current_page, pages);
    QCOMPARE(differing_cells(w), naive_differing_cells(a, b, pages));
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
}

void tst_compare::not_found_offers_the_other_end_data()
{
    QTest::addColumn<qint64>("b_size");     // B is A's first bytes, or A and more
    QTest::addColumn<qint64>("from");       // the cursor's byte
    QTest::addColumn<bool>("forward");      // F7, or Shift+F7
    QTest::addColumn<QString>("question");  // asked first; empty: none
    QTest::addColumn<QString>("notice");    // told after the other end was tried too

    // A holds 1024 bytes: 4 whole pages.
    QTest::newRow("equal, forward") << qint64{1024} << qint64{500} << true
                                    << "Nema vise razlika do kraja fajla. Traziti od pocetka?"
                                    << "Nema razlika.";
    QTest::newRow("equal, backward") << qint64{1024} << qint64{500} << false
                                     << "Nema vise razlika do pocetka fajla. Traziti od kraja?"
                                     << "Nema razlika.";
    QTest::newRow("equal, backward from the first byte")
        << qint64{1024} << qint64{0} << false << "Nema vise razlika do pocetka fajla. Traziti od kraja?"
        << "Nema razlika.";
    QTest::newRow("equal, forward from the last byte")
        << qint64{1024} << qint64{1023} << true << "Nema vise razlika do kraja fajla. Traziti od pocetka?"
        << "Nema razlika.";
    // B goes on past every page of A: no page shows its bytes, and the user is told.
    QTest::newRow("B longer than A's pages")
        << qint64{1100} << qint64{500} << true << "Nema vise razlika do kraja fajla. Traziti od pocetka?"
        << "Nema razlika do kraja ovog fajla; drugi fajl je duzi.";
}

void tst_compare::not_found_offers_the_other_end()
{
    QFETCH(qint64, b_size);
    QFETCH(qint64, from);
    QFETCH(bool, forward);
    QFETCH(QString, question);
    QFETCH(QString, notice);

    const QByteArray a = pattern_bytes(1024);
    editor_fixture f;
    Teditor& w = f.window();
    f.open(write_file(dir, QStringLiteral("a"), a));
    f.compare_with(write_file(dir, QStringLiteral("b"), a + QByteArray(b_size - a.size(), 'x')));
    go_to(f, from);
    const view_snapshot before = f.view_state();
    const Qt::KeyboardModifier modifier = forward ? Qt::NoModifier : Qt::ShiftModifier;

    // Declined: nothing more.
    f.set_question_answer(false);
    QTest::keyClick(&w, Qt::Key_F7, modifier);
    QVERIFY(f.wait_for_scan());
    QCOMPARE(f.questions(), QStringList{question});
    QVERIFY(f.notices().isEmpty());
    QCOMPARE(f.view_state(), before);

    // Accepted: the other end tried too, and the user told.
    f.set_question_answer(true);
    QTest::keyClick(&w, Qt::Key_F7, modifier);
    QVERIFY(f.wait_for_scan());
    QCOMPARE(f.questions().size(), 2);
    QCOMPARE(f.notices(), QStringList{notice});
    QCOMPARE(f.view_state(), before);
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
}

void tst_compare::inspector_shows_both_bytes()
{
    // A: "A" at 0, "z" at 1 and 2; B: "B" at 0, "z" at 1, 0xE8 at 2, one byte shorter.
    editor_fixture f;
    Teditor& w = f.window();
    f.open(write_file(dir, QStringLiteral("a"), QByteArray("Azz\x9a", 4)));
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    const Tinspector& inspector = *part_of<Tinspector_controller>(w).inspector();
    QCOMPARE(inspector_text(inspector, QStringLiteral("Bajt, drugi fajl")), QStringLiteral("(none)"));

    f.compare_with(write_file(dir, QStringLiteral("b"), QByteArray("Bz\xe8", 3)));
    const auto check = [&](const QStringList& expected) {
        QStringList got;
        for (const QString& name : {QStringLiteral("Bajt, ovaj fajl"), QStringLiteral("Bajt, drugi fajl"),
                                    QStringLiteral("Znak 1250, ovaj fajl"), QStringLiteral("Znak 1250, drugi fajl"),
                                    QStringLiteral("Znak 1252, ovaj fajl"), QStringLiteral("Znak 1252, drugi fajl")})
            got << inspector_text(inspector, name);
        QCOMPARE(got, expected);
    };
    VANTREL_CHECK(check({"65 0x41", "66 0x42", "A U+0041", "B U+0042", "A U+0041", "B U+0042"}));
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    VANTREL_CHECK(check({"122 0x7A", "122 0x7A", "z U+007A", "z U+007A", "z U+007A", "z U+007A"}));
    // 0xE8: č in 1250, è in 1252.
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    VANTREL_CHECK(check({"122 0x7A", "232 0xE8", "z U+007A", "č U+010D", "z U+007A", "è U+00E8"}));
    // Past B's end; then past both ends.
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    VANTREL_CHECK(check({"154 0x9A", "kraj", "š U+0161", "kraj", "š U+0161", "kraj"}));
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    VANTREL_CHECK(check({"kraj", "kraj", "kraj", "kraj", "kraj", "kraj"}));

    // The comparison ended: its rows go.
    w.form().Zavrsiporedjenje1->trigger();
    QCOMPARE(inspector_text(inspector, QStringLiteral("Bajt, drugi fajl")), QStringLiteral("(hidden)"));
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
}

// Which file is compared with which: the picker asks for the second file as
// such, and the title and the inspector's heads name both.
void tst_compare::both_files_are_named()
{
    editor_fixture f;
    Teditor& w = f.window();
    const QString a = write_file(dir, QStringLiteral("a.bin"), QByteArray("AB"));
    const QString b = write_file(dir, QStringLiteral("b.bin"), QByteArray("AC"));
    f.open(a);
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    QStringList asked;
    const auto fixture_dialog = open_dialog().replace([&](Topen_dialog& dialog, QString& name) {
        const QFileDialog* shown = dialog.dialog();
        asked << shown->windowTitle() + QStringLiteral(" / ") + shown->labelText(QFileDialog::Accept);
        name = asked.size() == 1 ? b : a;
        return true;
    });
    QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(w.windowTitle(), QStringLiteral("a.bin : b.bin - Vantrel 1.1"));
    QStringList heads;
    for (const QLabel* label : part_of<Tinspector_controller>(w).inspector()->findChildren<QLabel*>()) {
        if (label->text().endsWith(QStringLiteral(".bin")))
            heads << label->text();
    }
    QCOMPARE(heads, (QStringList{"a.bin", "b.bin"}));
    // An open afterwards asks as an open again, and ends the comparison.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    (void)open_dialog().replace(fixture_dialog);
    QCOMPARE(asked, (QStringList{"Uporedi sa / &Uporedi", "Otvori / &Otvori"}));
    QCOMPARE(w.windowTitle(), QStringLiteral("a.bin - Vantrel 1.1"));
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
}

void tst_compare::screen_reader_hears_a_difference()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(write_file(dir, QStringLiteral("a"), QByteArray("Azz", 3)));
    QCOMPARE(focused_cell_name(w), QStringLiteral("A, 65, 0x41, red 1, kolona 1"));
    f.compare_with(write_file(dir, QStringLiteral("b"), QByteArray("Bz", 2)));
    QCOMPARE(focused_cell_name(w), QStringLiteral("A, 65, 0x41, razlika, drugi fajl: B, 66, 0x42, red 1, kolona 1"));
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    QCOMPARE(focused_cell_name(w), QStringLiteral("z, 122, 0x7A, red 1, kolona 2"));
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    QCOMPARE(focused_cell_name(w), QStringLiteral("z, 122, 0x7A, razlika, drugi fajl: kraj, red 1, kolona 3"));
    w.form().Zavrsiporedjenje1->trigger();
    QCOMPARE(focused_cell_name(w), QStringLiteral("z, 122, 0x7A, red 1, kolona 3"));
}

void tst_compare::cell_names_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("compared");  // null: the cell does not differ
    QTest::addColumn<QString>("name");

    QTest::newRow("no difference") << QByteArray("A") << QByteArray() << "A, 65, 0x41, red 2, kolona 3";
    QTest::newRow("a control code against a letter")
        << QByteArray("\x0a") << QByteArray("a")
        << "kontrolni znak, 10, 0x0A, razlika, drugi fajl: a, 97, 0x61, red 2, kolona 3";
    QTest::newRow("A ended, B goes on") << QByteArray("kraj") << QByteArray(" ")
                                        << "kraj, razlika, drugi fajl: razmak, 32, 0x20, red 2, kolona 3";
    QTest::newRow("B ended") << QByteArray("\xff") << QByteArray("kraj")
                             << QString::fromUtf8("˙, 255, 0xFF, razlika, drugi fajl: kraj, red 2, kolona 3");
}

void tst_compare::cell_names()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, compared);
    QFETCH(QString, name);
    const auto view = [](const QByteArray& bytes) {
        return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    // The comparison's note on a differing cell, as the grid says it.
    const QString note =
        compared.isNull() ? QString() : QStringLiteral("razlika, drugi fajl: ") + grid_cell_words(view(compared));
    QCOMPARE(grid_cell_name(view(text), 2, 3, note), name);
}

void tst_compare::refused_second_file_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing") << "missing"
                             << "File not found.";
    QTest::newRow("folder") << "folder"
                            << "Is a folder.";
    QTest::newRow("FIFO") << "fifo"
                          << "Not a regular file.";
    QTest::newRow("character device") << "/dev/null"
                                      << "Not a regular file.";
    QTest::newRow("empty") << "empty"
                           << "File is empty.";
}

// A second file an open would refuse is refused the same way; the comparison on
// before (or none) and the view stay as they were.
void tst_compare::refused_second_file()
{
    QFETCH(QString, what);
    QFETCH(QString, error);

    QString path = what.startsWith(u'/') ? what : dir.filePath(QStringLiteral("refused-") + what);
    if (what == u"folder")
        QVERIFY(QDir(dir.path()).mkpath(path));
    else if (what == u"fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 || errno == EEXIST);
    else if (what == u"empty")
        write_file(dir, QStringLiteral("refused-empty"), {});

    const QByteArray a = pattern_bytes(600);
    for (const bool comparing_before : {false, true}) {
        editor_fixture f;
        Teditor& w = f.window();
        f.open(write_file(dir, QStringLiteral("a"), a));
        const QString b_path = write_file(dir, QStringLiteral("b"), changed_at(a, {5}));
        if (comparing_before)
            f.compare_with(b_path);
        const view_snapshot before = f.view_state();
        const QString differing = differing_cells(w);
        const QString commands = comparison_commands(w);

        f.compare_with(path);
        QCOMPARE(f.error_texts(), QStringList{error});
        QCOMPARE(f.view_state(), before);
        QCOMPARE(differing_cells(w), differing);
        QCOMPARE(comparison_commands(w), commands);
        QCOMPARE(part_of<Tcompare_controller>(w).comparing(), comparing_before);
        if (comparing_before)
            QCOMPARE(QString::fromStdString(part_of<Tcompare_controller>(w).compared()->name), b_path);
    }
}

void tst_compare::end_of_the_comparison_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Zavrsi poredjenje") << "end";
    QTest::newRow("another file opened") << "open";
    QTest::newRow("a file dropped") << "drop";
    QTest::newRow("the file read again") << "reload";
}

// The comparison ends with its command and with every switch of the file shown:
// the marks go, the commands that need it are off, F7 does nothing.
void tst_compare::end_of_the_comparison()
{
    QFETCH(QString, how);
    const QByteArray a = pattern_bytes(1000);
    editor_fixture f;
    Teditor& w = f.window();
    QVERIFY(!w.form().Uporedisa1->isEnabled());
    QCOMPARE(comparison_commands(w), QStringLiteral("0000"));
    const QString a_path = write_file(dir, QStringLiteral("a"), a);
    f.open(a_path);
    QVERIFY(w.form().Uporedisa1->isEnabled());
    QCOMPARE(comparison_commands(w), QStringLiteral("0000"));
    f.compare_with(write_file(dir, QStringLiteral("b"), changed_at(a, {1, 2, 600})));
    QCOMPARE(comparison_commands(w), QStringLiteral("1111"));
    QCOMPARE(differing_cells(w), QStringLiteral("1 2"));

    if (how == u"end") {
        QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);  // the menu, as a user reaches it
        w.form().Zavrsiporedjenje1->trigger();
    } else if (how == u"open") {
        f.open(write_file(dir, QStringLiteral("other"), changed_at(a, {3})));
    } else if (how == u"drop") {
        QVERIFY(drop_urls(w, {QUrl::fromLocalFile(a_path)}));
        QCoreApplication::processEvents();
    } else {
        QTest::keyClick(&w, Qt::Key_F5);
    }
    QVERIFY(!part_of<Tcompare_controller>(w).comparing());
    QCOMPARE(comparison_commands(w), QStringLiteral("0000"));
    QCOMPARE(differing_cells(w), QString());
    const std::int64_t cursor = w.cursor_offset();
    QTest::keyClick(&w, Qt::Key_F7);
    QVERIFY(!part_of<Tcompare_controller>(w).scanning());
    QCOMPARE(w.cursor_offset(), cursor);
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
}

void tst_compare::cancel_a_scan()
{
    // 32 MiB held once its reads, which start small and double, have grown to
    // 2 MiB (the reads of 1 MiB, one of each file, let through): the progress
    // dialog comes up, and shows the 2 MiB or so read.
    const QString a_path = make_dense_file(dir, QStringLiteral("slow-a"), "end");
    const QString b_path = make_dense_file(dir, QStringLiteral("slow-b"), "end");
    editor_fixture f;
    Teditor& w = f.window();
    f.open(a_path);
    f.compare_with(b_path);
    const view_snapshot before = f.view_state();
    test::read_gate gate(2, 1 << 20);
    QTest::keyClick(&w, Qt::Key_F7);
    QVERIFY(part_of<Tcompare_controller>(w).scanning());
    QVERIFY(gate.wait_until_held());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return part_of<Tcompare_controller>(w).scan_run() && part_of<Tcompare_controller>(w).scan_run()->progress_dialog() &&
                   part_of<Tcompare_controller>(w).scan_run()->progress_dialog()->isVisible();
        },
        10000));
    QProgressDialog* progress = part_of<Tcompare_controller>(w).scan_run()->progress_dialog();
    QCOMPARE(progress->labelText(), QStringLiteral("Poredim..."));
    QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 10000);
    QTest::keyClick(progress, Qt::Key_Escape);
    gate.open();
    QVERIFY(f.wait_for_scan());
    QCOMPARE(f.view_state(), before);
    QVERIFY(part_of<Tcompare_controller>(w).comparing());
    QVERIFY(f.errors().empty());
    QVERIFY(f.notices().isEmpty());
    QVERIFY(f.questions().isEmpty());
}

void tst_compare::compared_file_fails_during_a_scan_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("error");

    QTest::newRow("deleted") << "delete"
                             << "File not found.";
    QTest::newRow("shrunk") << "shrink"
                            << "Read beyond end of file.";
    QTest::newRow("replaced") << "replace"
                              << "File was replaced.";
}

// B changing under a scan ends the comparison with the error an open would give;
// the view of A stays as it was.
void tst_compare::compared_file_fails_during_a_scan()
{
    QFETCH(QString, change);
    QFETCH(QString, error);
    const QString a_path = make_dense_file(dir, QStringLiteral("scan-a"), "end");
    const QString b_path = make_dense_file(dir, QStringLiteral("scan-b"), "end");
    editor_fixture f;
    Teditor& w = f.window();
    f.open(a_path);
    f.compare_with(b_path);
    go_to(f, 1000);
    const view_snapshot before = f.view_state();
    {
        // Held after its first read of each file: B changes in the middle of the scan.
        test::read_gate gate(2);
        QTest::keyClick(&w, Qt::Key_F7);
        QVERIFY(part_of<Tcompare_controller>(w).scanning());
        QVERIFY(gate.wait_until_held());
        if (change == u"delete") {
            QVERIFY(QFile::remove(b_path));
        } else if (change == u"shrink") {
            QVERIFY(QFile::resize(b_path, 16 << 20));
        } else {
            const QString other = write_file(dir, QStringLiteral("scan-other"), "other");
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(b_path).constData()) == 0);
        }
        gate.open();
        QVERIFY(f.wait_for_scan(30000));
    }
    QCOMPARE(f.error_texts(), QStringList{error});
    QCOMPARE(f.view_state(), before);
    QVERIFY(!part_of<Tcompare_controller>(w).comparing());
    QCOMPARE(differing_cells(w), QString());
    QVERIFY(f.questions().isEmpty());
    QVERIFY(f.notices().isEmpty());
}

void tst_compare::compared_file_fails_at_a_page_change()
{
    const QByteArray a = pattern_bytes(3000);
    editor_fixture f;
    Teditor& w = f.window();
    f.open(write_file(dir, QStringLiteral("a"), a));
    const QString b_path = write_file(dir, QStringLiteral("b"), changed_at(a, {1, 2000}));
    f.compare_with(b_path);
    QVERIFY(QFile::resize(b_path, 1000));
    // Page 2 of B is there still; page 8 is gone.
    QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QVERIFY(part_of<Tcompare_controller>(w).comparing());
    go_to(f, 2000);
    QCOMPARE(podaci.current_page, 8);
    VANTREL_CHECK(verify_cells(w, a, 8));
    QVERIFY(!part_of<Tcompare_controller>(w).comparing());
    QCOMPARE(differing_cells(w), QString());
    QCOMPARE(comparison_commands(w), QStringLiteral("0000"));
    // Told once the key's work is done.
    QVERIFY(f.errors().empty());
    QTRY_COMPARE(f.error_texts(), QStringList{QStringLiteral("Read beyond end of file.")});
    QCOMPARE(w.cursor_offset(), 2000);
}

void tst_compare::result_of_an_earlier_pair_is_dropped()
{
    // A scan of A against B1 runs when the user compares with B2 instead: the
    // scan is stopped, and nothing of it reaches the view.
    const QString a_path = make_dense_file(dir, QStringLiteral("drop-a"), "end");
    const QString b1_path = make_dense_file(dir, QStringLiteral("drop-b1"), "END");
    const QString b2_path = make_dense_file(dir, QStringLiteral("drop-b2"), "end");
    editor_fixture f;
    Teditor& w = f.window();
    f.open(a_path);
    f.compare_with(b1_path);
    const view_snapshot before = f.view_state();
    {
        test::read_gate gate;
        QTest::keyClick(&w, Qt::Key_F7);
        QVERIFY(part_of<Tcompare_controller>(w).scanning());
        QVERIFY(gate.wait_until_held());
        // The new pair stops the scan and waits for its thread, whose held read
        // ends first.
        gate.open();
        f.compare_with(b2_path);
        QVERIFY(!part_of<Tcompare_controller>(w).scanning());
        // What the scan posted before its thread ended arrives here.
        QCoreApplication::processEvents();
    }
    QCOMPARE(QString::fromStdString(part_of<Tcompare_controller>(w).compared()->name), b2_path);
    QCOMPARE(f.view_state(), before);
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    QVERIFY(f.questions().isEmpty());
}

void tst_compare::summary_counts_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QString>("sparse");  // the files written with holes where the bytes are 0: "a", "both" or none

    const QByteArray base = pattern_bytes(5000);
    QTest::newRow("equal") << base << base << "";
    QTest::newRow("B shorter") << base << base.left(4000) << "";
    QTest::newRow("B longer, differing before") << base << changed_at(base, {7}) + "tail" << "";
    QTest::newRow("the first byte") << base << changed_at(base, {0}) << "";
    QTest::newRow("the last byte") << base << changed_at(base, {4999}) << "";
    QTest::newRow("runs and single bytes") << base << changed_at(base, {10, 11, 12, 300, 302, 4095, 4096}) << "";
    QByteArray every_other = base;
    for (qsizetype k = 0; k < every_other.size(); k += 2)
        every_other[k] = static_cast<char>(~every_other.at(k));
    QTest::newRow("every other byte") << base << every_other << "";
    // 1 MiB pairs with holes: both have one at the same place, or only one has.
    QByteArray holes(1 << 20, '\0');
    holes.replace(0, 5000, base);
    holes.replace(900000, 5000, base);
    QTest::newRow("holes in both") << holes << changed_at(holes, {900001}) << "both";
    QTest::newRow("a hole against data") << holes << changed_at(holes, {500000, 500001, 700000}) << "a";
    QTest::newRow("a hole against zeros") << holes << holes << "a";
}

void tst_compare::summary_counts()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(QString, sparse);
    // A sparse file keeps a hole wherever 64 KiB of zeros stand.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        if (sparse != u"both" && !(sparse == u"a" && name == u"sum-a"))
            return write_file(dir, name, bytes);
        std::vector<std::pair<std::int64_t, QByteArray>> data;
        for (qsizetype at = 0; at < bytes.size(); at += 65536) {
            const QByteArray block = bytes.mid(at, 65536);
            if (block.count('\0') != block.size())
                data.emplace_back(at, block);
        }
        return make_file_with(dir, name, bytes.size(), data);
    };
    editor_fixture f;
    Teditor& w = f.window();
    const QString a_path = write(QStringLiteral("sum-a"), a);
    const QString b_path = write(QStringLiteral("sum-b"), b);
    f.open(a_path);
    f.compare_with(b_path);
    const view_snapshot before = f.view_state();
    w.form().Rezultatporedjenja1->trigger();
    QVERIFY(f.wait_for_scan());
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    QCOMPARE(f.reports().size(), std::size_t{1});
    const comparison_report& report = f.reports().front();
    const naive_counts expected = count_naive(a, b);
    QCOMPARE(report.name_a, a_path);
    QCOMPARE(report.name_b, b_path);
    QCOMPARE(report.summary.size_a, qint64{a.size()});
    QCOMPARE(report.summary.size_b, qint64{b.size()});
    QCOMPARE(report.summary.equal, expected.bytes == 0);
    QCOMPARE(report.summary.first_difference, expected.first);
    QCOMPARE(report.summary.differing_bytes, expected.bytes);
    QCOMPARE(report.summary.differing_runs, expected.runs);
    QCOMPARE(f.view_state(), before);
}

void tst_compare::summary_cancelled()
{
    const QString a_path = make_dense_file(dir, QStringLiteral("sum-slow-a"), "end");
    const QString b_path = make_dense_file(dir, QStringLiteral("sum-slow-b"), "END");
    editor_fixture f;
    Teditor& w = f.window();
    f.open(a_path);
    f.compare_with(b_path);
    test::read_gate gate;
    w.form().Rezultatporedjenja1->trigger();
    QVERIFY(gate.wait_until_held());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return part_of<Tcompare_controller>(w).scan_run() && part_of<Tcompare_controller>(w).scan_run()->progress_dialog() &&
                   part_of<Tcompare_controller>(w).scan_run()->progress_dialog()->isVisible();
        },
        10000));
    QTest::keyClick(part_of<Tcompare_controller>(w).scan_run()->progress_dialog(), Qt::Key_Escape);
    gate.open();
    QVERIFY(f.wait_for_scan());
    QVERIFY(f.reports().empty());
    QVERIFY(f.errors().empty());
    QVERIFY(part_of<Tcompare_controller>(w).comparing());
}

void tst_compare::summary_rows()
{
    comparison_report report{QStringLiteral("/tmp/a"), QStringLiteral("/tmp/b"), {}};
    report.summary.size_a = 4096;
    report.summary.size_b = 4097;
    report.summary.first_difference = 4096;
    report.summary.differing_bytes = 1;
    report.summary.differing_runs = 1;
    const QList<QPair<QString, QString>> rows = report_rows(report);
    QStringList lines;
    for (const auto& [caption, text] : rows)
        lines << caption + QStringLiteral(": ") + text;
    QCOMPARE(lines, (QStringList{"Ovaj fajl: /tmp/a", "Velicina: 4096 bajtova", "Drugi fajl: /tmp/b",
                                 "Velicina: 4097 bajtova", "Rezultat: fajlovi se razlikuju",
                                 "Prva razlika: 4096 (0x1000)", "Razlicitih bajtova: 1", "Nizova razlika: 1"}));
    report.summary.equal = true;
    report.summary.first_difference = -1;
    report.summary.differing_bytes = 0;
    report.summary.differing_runs = 0;
    const QList<QPair<QString, QString>> equal = report_rows(report);
    QCOMPARE(equal[4].second, QStringLiteral("fajlovi su jednaki"));
    QCOMPARE(equal[5].second, QStringLiteral("nema"));
}

QTEST_MAIN(tst_compare)
#include "tst_compare.moc"
