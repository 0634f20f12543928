// Taking bytes out through the window: "Kopiraj" and every form of "Kopiraj
// kao" on the clipboard beside the raw bytes, the cursor's byte when nothing is
// selected, "Kopiraj poziciju", a copy over the limit refused with the checksums
// offered, the limit itself copied off the window's thread, and "Kontrolne sume":
// known values, cancel, another file, a file that shrinks meanwhile.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <atomic>

#include <unistd.h>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/base/error_box.h"
#include "ui/base/job_run.h"
#include "ui/selection/copy_controller.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// The nine bytes the forms are shown with: letters of both code pages, a zero,
// and 0x81, which neither code page defines.
const QByteArray nine_bytes("\xDE\xAD\xBE\xEF\x00\x41\x9A\xE8\x81", 9);

// Builds an expected text from UTF-16 code units one by one, so a zero unit and U+FFFD replacement
// characters can sit inside it. A QString built from a C string literal would stop at the zero.
QString units(std::initializer_list<char16_t> codes)
{
    QString text;
    for (const char16_t code : codes)
        text += QChar(code);
    return text;
}

QString clipboard_text()
{
    return QGuiApplication::clipboard()->text();
}

// What the clipboard holds under `type`: what another program asking for it gets.
QByteArray clipboard_data(const QString& type)
{
    // The clipboard may hold no MIME data at all. An empty array is returned then, so any check
    // against the nine bytes fails instead of crashing.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr ? data->data(type) : QByteArray();
}

QByteArray clipboard_bytes()
{
    // The raw bytes that every copy puts on the clipboard beside its text, under the octet-stream
    // type.
    return clipboard_data(QStringLiteral("application/octet-stream"));
}

// Something on the clipboard that no copy makes, to see that nothing was copied.
void mark_clipboard()
{
    // Tests call this after selecting and before copying, so that finding "before" afterwards
    // shows that the command itself wrote nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

// Writes `size` bytes of data (no hole) in `dir` and returns its path.
QString make_written_file(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Truncate makes a file reused under the same name start empty. qFatal ends the whole run,
    // since no test can go on without its file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot make %s", qPrintable(path));
    // A 1 MiB block is written over and over, and the last write is cut to what is left. For
    // example, 12 MiB takes twelve full writes, and 1.5 MiB takes one full write and one of 512
    // KiB.
    const QByteArray block(1 << 20, 'x');
    for (qint64 left = size; left > 0; left -= block.size())
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    return path;
}

// Waits for the copy or checksum job's progress dialog and cancels it with Esc.
bool cancel_at_progress(Teditor& w)
{
    // The checks run left to right, so the dialog is asked for only once the run exists. A timeout
    // after ten seconds returns false, and the caller's QVERIFY fails.
    if (!QTest::qWaitFor(
            [&] {
                return copy_run(w) && copy_run(w)->progress_dialog() && copy_run(w)->progress_dialog()->isVisible();
            },
            10000))
        return false;
    // Esc is sent to the progress dialog itself, as a user would press it. The test then checks
    // the outcome on the clipboard and in the reports.
    QTest::keyClick(copy_run(w)->progress_dialog(), Qt::Key_Escape);
    return true;
}

QString texts_of(const checksum_values& sums)
{
    // Joins the three sums with single spaces and writes "-" for each one not computed, in the
    // same form as the "sums" column. With only CRC-32 chosen this gives "cbf43926 - -".
    return QString::fromStdString((sums.crc32 ? crc32_text(*sums.crc32) : "-") + " " +
                                  (sums.sha256 ? sha256_text(*sums.sha256) : "-") + " " +
                                  (sums.xxh3 ? xxh3_text(*sums.xxh3) : "-"));
}

}  // namespace

// One temporary directory serves every test function. Each test names its own file in it, so files
// from different tests do not collide.
class tst_copy : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void forms_data();
    void forms();
    void the_cursors_byte_without_a_selection();
    void the_cursors_position();
    void size_texts_data();
    void size_texts();
    void over_the_limit_refused_with_the_checksums_offered();
    void the_limit_itself_is_copied_off_the_windows_thread();
    void a_cancelled_copy_copies_nothing();
    void checksums_data();
    void checksums();
    void a_cancelled_checksum_shows_nothing();
    void another_file_stops_the_checksum();
    void a_file_that_shrinks_during_a_checksum();
    void the_checksum_dialogs();
};

// Each row names the QAction object that is triggered and the exact text it must leave. "Kopiraj"
// and "Hex sa razmacima" expect the same spaced hex. The Python form writes 0x41 as the letter A.
// The two code-page rows give one unit per byte, with 0x81 becoming U+FFFD. The UTF-8 row is
// shorter, because the decoder can join bytes into one unit and gives U+FFFD for bytes it cannot
// decode.
void tst_copy::forms_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");

    QTest::newRow("Kopiraj") << "Kopiraj1"
                             << "DE AD BE EF 00 41 9A E8 81";
    QTest::newRow("Hex sa razmacima") << "Hexsarazmacima1"
                                      << "DE AD BE EF 00 41 9A E8 81";
    QTest::newRow("Hex bez razmaka") << "Hexbezrazmaka1"
                                     << "DEADBEEF00419AE881";
    QTest::newRow("C niz") << "Cniz1"
                           << "unsigned char data[9] = {\n  0xde, 0xad, 0xbe, 0xef, 0x00, 0x41, 0x9a, 0xe8, 0x81\n};\n";
    QTest::newRow("Python bajtovi") << "Pythonbajtovi1"
                                    << "b'\\xde\\xad\\xbe\\xef\\x00A\\x9a\\xe8\\x81'";
    QTest::newRow("Base64") << "Base641"
                            << "3q2+7wBBmuiB";
    QTest::newRow("Tekst 1250") << "Tekst12501" << units({0x162, 0xAD, 0x13E, 0x10F, 0x0, 0x41, 0x161, 0x10D, 0xFFFD});
    QTest::newRow("Tekst 1252") << "Tekst12521" << units({0xDE, 0xAD, 0xBE, 0xEF, 0x0, 0x41, 0x161, 0xE8, 0xFFFD});
    QTest::newRow("Tekst UTF-8") << "TekstUTF81" << units({0x7AD, 0xFFFD, 0xFFFD, 0x0, 0x41, 0xFFFD, 0xFFFD});
}

void tst_copy::forms()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    editor_fixture f;
    Teditor& w = f.window();
    // The nine bytes sit at offset 300 of a 1000-byte file. The preset answer selects from 300 for
    // 9 bytes, so the selection is exactly those bytes.
    f.open(make_file_with(dir, QStringLiteral("forms"), 1000, {{300, nine_bytes}}));
    f.set_select_answer(select_request{QStringLiteral("300"), QStringLiteral("9"), true});
    w.form().Izaberi1->trigger();
    mark_clipboard();
    QAction* command = w.findChild<QAction*>(action);
    QVERIFY(command != nullptr);
    QVERIFY(command->isEnabled());
    // The command must already be enabled with this selection. The copy then finishes within
    // trigger(), with no job left running.
    command->trigger();
    QVERIFY(!copying(w));  // a few bytes are copied at once
    QCOMPARE(clipboard_text(), text);
    // Programs that ask for text get its UTF-8, by either name.
    QCOMPARE(clipboard_data(QStringLiteral("text/plain;charset=utf-8")), text.toUtf8());
    QCOMPARE(clipboard_data(QStringLiteral("text/plain")), text.toUtf8());
    // Whatever the text form, the raw bytes beside it are always the nine selected bytes.
    QCOMPARE(clipboard_bytes(), nine_bytes);
    // The status bar says so, and gives way to the selection when it changes.
    QCOMPARE(f.panel(4), QStringLiteral("Kopirano: 9 bajtova"));
    // Selecting again, even with the same answer, replaces the "Kopirano" text in panel 4.
    w.form().Izaberi1->trigger();
    QCOMPARE(f.panel(4), QStringLiteral("Izbor: 9 bajtova"));
    QVERIFY(f.errors().empty());
}

void tst_copy::the_cursors_byte_without_a_selection()
{
    editor_fixture f;
    Teditor& w = f.window();
    // The 300-byte file has 0xBE at offset 2. Column 3 is the cell that ends up copied as "BE", so
    // Ctrl+C with no selection takes just the byte under the cursor.
    f.open(make_file_with(dir, QStringLiteral("cursor"), 300, {{2, "\xBE"}}));
    w.form().tabela->set_col(3);
    mark_clipboard();
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard_text(), QStringLiteral("BE"));
    QCOMPARE(clipboard_bytes(), QByteArray("\xBE"));

    // A cell past the end of the file holds no byte: nothing is copied.
    set_page(2);
    // On page 2 of a 300-byte file, row 16 is a cell with no byte. The clipboard must still read
    // "before".
    w.form().tabela->set_row(16);
    mark_clipboard();
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard_text(), QStringLiteral("before"));
    QVERIFY(f.errors().empty());
}

void tst_copy::the_cursors_position()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("position"), 1000));
    set_page(2);
    w.form().tabela->set_col(3);
    // Ctrl+Shift+C copies the cursor's offset, not its byte, in decimal and then in hex. 258 is
    // 0x102.
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(clipboard_text(), QStringLiteral("258 (0x102)"));
}

// size_text rounds down to one decimal in the largest binary unit that fits. size_beside_count
// adds "vise od" whenever that rounding dropped something. For example, 1537 bytes is 1.5009 KiB,
// shown as "1.5 KiB" but beside the count as "vise od 1.5 KiB". 17825791 is one byte under 17 MiB,
// so it shows 16.9, not 17. 549755813632 is 256 bytes under 512 GiB, so it shows 511.9.
void tst_copy::size_texts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Beside the exact count: the size only where it is exact.
    QTest::addColumn<QString>("beside");

    QTest::newRow("nothing") << qint64{0} << "0 B"
                             << "0 B";
    QTest::newRow("just under a KiB") << qint64{1023} << "1023 B"
                                      << "1023 B";
    QTest::newRow("a KiB") << qint64{1024} << "1 KiB"
                           << "1 KiB";
    QTest::newRow("a KiB and a half") << qint64{1536} << "1.5 KiB"
                                      << "1.5 KiB";
    QTest::newRow("a byte past a KiB and a half") << qint64{1537} << "1.5 KiB"
                                                  << "vise od 1.5 KiB";
    QTest::newRow("the copy limit") << qint64{16777216} << "16 MiB"
                                    << "16 MiB";
    // Rounded down: never more than it is.
    QTest::newRow("a byte past the limit") << qint64{16777217} << "16 MiB"
                                           << "vise od 16 MiB";
    QTest::newRow("just under 17 MiB") << qint64{17825791} << "16.9 MiB"
                                       << "vise od 16.9 MiB";
    QTest::newRow("100 GiB") << qint64{107374182400} << "100 GiB"
                             << "100 GiB";
    QTest::newRow("the largest file") << qint64{549755813632} << "511.9 GiB"
                                      << "vise od 511.9 GiB";
    QTest::newRow("a TiB") << qint64{1099511627776} << "1 TiB"
                           << "1 TiB";
}

void tst_copy::size_texts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QFETCH(QString, beside);
    // The same byte count goes through both helpers, so the pair stays consistent.
    QCOMPARE(size_text(bytes), text);
    QCOMPARE(size_beside_count(bytes), beside);
}

void tst_copy::over_the_limit_refused_with_the_checksums_offered()
{
    editor_fixture f;
    Teditor& w = f.window();
    // The file is one byte over 16 MiB. Ctrl+A selects all of it, and the copy is refused before
    // any job starts. The question states both the exact counts and the size texts from
    // size_beside_count.
    f.open(make_file_with(dir, QStringLiteral("over"), 16 * 1024 * 1024 + 1, {}));
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    mark_clipboard();
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    const QString question = QStringLiteral(
        "Izabrano je 16777217 bajtova (vise od 16 MiB), a kopira se najvise 16777216 bajtova (16 MiB). Izracunati "
        "kontrolne sume izabranog?");
    QCOMPARE(f.questions(), QStringList{question});
    QVERIFY(!copying(w));
    QCOMPARE(clipboard_text(), QStringLiteral("before"));
    // The fixture's question answer was not set at this point, and no checksum dialog opened, so
    // that answer counts as no.
    QVERIFY(f.checksum_asked().empty());

    // Yes: the checksums of the selection are asked for.
    f.set_question_answer(true);
    // A "Kopiraj kao" form is refused the same way, giving a second question. Answered yes, it
    // opens the checksum dialog for the selection. The selection is passed as a range, not as the
    // whole file, even though it covers every byte.
    w.form().Base641->trigger();
    QCOMPARE(f.questions().size(), 2);
    QCOMPARE(f.checksum_asked().size(), std::size_t{1});
    QCOMPARE(f.checksum_asked()[0].range, (byte_range{0, 16777217}));
    QVERIFY(!f.checksum_asked()[0].whole_file);
    QVERIFY(!copying(w));  // the dialog was cancelled
    QCOMPARE(clipboard_text(), QStringLiteral("before"));
    QVERIFY(f.errors().empty());
}

void tst_copy::the_limit_itself_is_copied_off_the_windows_thread()
{
    editor_fixture f;
    Teditor& w = f.window();
    // Exactly 16 MiB is allowed. Marker bytes at the first and last offsets show that both ends
    // are copied. The bytes between them read as zero, which is why the ends read "0100" and
    // "00FE".
    f.open(
        make_file_with(dir, QStringLiteral("limit"), 16 * 1024 * 1024, {{0, "\x01"}, {16 * 1024 * 1024 - 1, "\xFE"}}));
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    mark_clipboard();
    w.form().Hexbezrazmaka1->trigger();
    // A copy this large runs as a job, so copying(w) is still true right after the trigger.
    // wait_for_copy waits for the job to end.
    QVERIFY(copying(w));
    QVERIFY(f.wait_for_copy());
    const QString text = clipboard_text();
    // Hex without spaces takes two characters per byte: 2 × 16777216 characters.
    QCOMPARE(text.size(), qsizetype{2 * 16 * 1024 * 1024});
    QCOMPARE(text.left(4), QStringLiteral("0100"));
    QCOMPARE(text.right(4), QStringLiteral("00FE"));
    const QByteArray bytes = clipboard_bytes();
    QCOMPARE(bytes.size(), qsizetype{16 * 1024 * 1024});
    QCOMPARE(bytes.front(), '\x01');
    QCOMPARE(bytes.back(), '\xFE');
    QCOMPARE(f.panel(4), QStringLiteral("Kopirano: 16777216 bajtova"));
    QVERIFY(f.questions().empty());
    QVERIFY(f.errors().empty());
}

void tst_copy::a_cancelled_copy_copies_nothing()
{
    editor_fixture f;
    Teditor& w = f.window();
    // 12 MiB is under the limit but large enough to run as a job. The file is really written, so
    // the job really reads it.
    f.open(make_written_file(dir, QStringLiteral("slow copy"), 12 * 1024 * 1024));
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    mark_clipboard();
    // The gate is made before Ctrl+C, so the job's read is held. wait_until_held then shows that
    // the job is inside that read, and the progress dialog can be cancelled before the job can
    // finish.
    test::read_gate gate;
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(copying(w));
    QVERIFY(gate.wait_until_held());
    QVERIFY(cancel_at_progress(w));
    QCOMPARE(copy_run(w)->progress_dialog()->windowTitle(), QStringLiteral("Kopiraj"));
    // Named for a screen reader.
    QCOMPARE(copy_run(w)->progress_dialog()->accessibleName(), QStringLiteral("Kopiraj"));
    QCOMPARE(copy_run(w)->progress_dialog()->findChild<QProgressBar*>()->accessibleName(),
             QStringLiteral("Kopiram..."));
    // Only once the held read returns can the job see the cancel and end. wait_for_copy then
    // returns, and the clipboard must still read "before".
    gate.open();
    QVERIFY(f.wait_for_copy());
    QCOMPARE(clipboard_text(), QStringLiteral("before"));
    QVERIFY(!f.panel(4).startsWith(QStringLiteral("Kopirano")));
    QVERIFY(f.errors().empty());
}

void tst_copy::checksums_data()
{
    // The vectors' values as crc32, sha256sum and xxhsum -H3 print them.
    QTest::addColumn<QByteArray>("content");
    // In the select column, "2+3" means from offset 2 for 3 bytes, so from "--abc--" only "abc" is
    // summed.
    QTest::addColumn<QString>("select");  // "from+length", or empty: the whole file
    QTest::addColumn<bool>("crc32");
    QTest::addColumn<bool>("sha256");
    QTest::addColumn<bool>("xxh3");
    QTest::addColumn<QString>("sums");

    QTest::newRow("the whole file") << QByteArray("123456789") << "" << true << true << true
                                    << "cbf43926 15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225 "
                                       "72dcb18b67a17dff";
    QTest::newRow("a selection") << QByteArray("--abc--") << "2+3" << true << true << true
                                 << "352441c2 ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad "
                                    "78af5f94892f3950";
    QTest::newRow("CRC-32 alone") << QByteArray("123456789") << "" << true << false << false << "cbf43926 - -";
    QTest::newRow("SHA-256 and XXH3 of one byte")
        << QByteArray("-a-") << "1+1" << false << true << true
        << "- ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb e6c632b61e964e1f";
}

void tst_copy::checksums()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, select);
    QFETCH(bool, crc32);
    QFETCH(bool, sha256);
    QFETCH(bool, xxh3);
    QFETCH(QString, sums);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_file_with(dir, QStringLiteral("sums"), content.size(), {{0, content}}));
    // Without a select value the target is the whole file, and the checksum dialog must report
    // whole_file. With one, the range is parsed and selected through the preset select answer.
    byte_range target{0, content.size()};
    if (!select.isEmpty()) {
        const QStringList parts = select.split(u'+');
        target = {parts[0].toLongLong(), parts[1].toLongLong()};
        f.set_select_answer(select_request{parts[0], parts[1], true});
        w.form().Izaberi1->trigger();
    }
    f.set_checksum_answer(checksum_choice{crc32, sha256, xxh3});
    // Ctrl+Shift+K opens the checksum dialog, which the preset choice answers. The checksum runs
    // on the same job as a copy, so wait_for_copy waits for it too.
    QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.wait_for_copy());
    QCOMPARE(f.checksum_asked().size(), std::size_t{1});
    QCOMPARE(f.checksum_asked()[0].range, target);
    QCOMPARE(f.checksum_asked()[0].whole_file, select.isEmpty());
    QCOMPARE(f.checksum_reports().size(), std::size_t{1});
    QCOMPARE(f.checksum_reports()[0].target.range, target);
    // Exactly one report, for the same range, with only the chosen sums present.
    QCOMPARE(texts_of(f.checksum_reports()[0].sums), sums);
    QVERIFY(f.errors().empty());
}

void tst_copy::a_cancelled_checksum_shows_nothing()
{
    editor_fixture f;
    Teditor& w = f.window();
    // As with the copy, a 12 MiB written file and a held read keep the job running until Esc is
    // pressed. A cancelled checksum must leave no report behind.
    f.open(make_written_file(dir, QStringLiteral("slow sums"), 12 * 1024 * 1024));
    f.set_checksum_answer(checksum_choice{true, true, true});
    test::read_gate gate;
    w.form().Kontrolnesume1->trigger();
    QVERIFY(copying(w));
    QVERIFY(gate.wait_until_held());
    QVERIFY(cancel_at_progress(w));
    QCOMPARE(copy_run(w)->progress_dialog()->windowTitle(), QStringLiteral("Kontrolne sume"));
    gate.open();
    QVERIFY(f.wait_for_copy());
    QVERIFY(f.checksum_reports().empty());
    QVERIFY(f.errors().empty());
}

void tst_copy::another_file_stops_the_checksum()
{
    editor_fixture f;
    Teditor& w = f.window();
    // Only CRC-32 is chosen. The other file is made before the job starts, so nothing but the open
    // happens while the job runs.
    f.open(make_written_file(dir, QStringLiteral("switched"), 12 * 1024 * 1024));
    f.set_checksum_answer(checksum_choice{true, false, false});
    const QString other = make_fixture_file(dir, QStringLiteral("other"), 1000);
    {
        test::read_gate gate;
        w.form().Kontrolnesume1->trigger();
        QVERIFY(copying(w));
        QVERIFY(gate.wait_until_held());
        // The open stops the job and waits for its thread, whose held read ends
        // first.
        gate.open();
        f.open(other);
        QVERIFY(!copying(w));
        // What the job posted before its thread ended arrives here.
        QCoreApplication::processEvents();
    }
    QVERIFY(f.checksum_reports().empty());
    QVERIFY(f.errors().empty());
}

void tst_copy::a_file_that_shrinks_during_a_checksum()
{
    editor_fixture f;
    Teditor& w = f.window();
    const QString path = make_written_file(dir, QStringLiteral("shrinks"), 8 * 1024 * 1024);
    f.open(path);
    f.set_checksum_answer(checksum_choice{true, true, true});
    // The path in the file system's encoding, for ::truncate. It is kept in a std::string that
    // outlives the hooks.
    const std::string name = QFile::encodeName(path).toStdString();
    std::atomic<bool> truncated = false;
    test::call_hooks hooks;
    // The first pread from any thread cuts the 8 MiB file to 1 MiB, and only then reads. exchange
    // makes the cut happen only once. If truncate fails, the read returns -1. The checksum then
    // runs past the new end and must report the read error and no sums.
    hooks.pread = [&](int fd, void* buffer, std::size_t size, off_t offset) {
        if (!truncated.exchange(true) && ::truncate(name.c_str(), 1024 * 1024) != 0)
            return ssize_t{-1};
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    // The hooks apply only while this object lives, so later tests read through the real calls.
    const test::scoped_hooks shrinking(hooks);
    w.form().Kontrolnesume1->trigger();
    QVERIFY(f.wait_for_copy());
    QVERIFY(truncated);
    QCOMPARE(f.error_texts(), QStringList{"Read beyond end of file."});
    QVERIFY(f.checksum_reports().empty());
}

void tst_copy::the_checksum_dialogs()
{
    editor_fixture f;  // the clipboard and the offscreen platform
    const checksum_target target{{16, 16}, false};

    // The compute button is found by its text, since the test looks it up by no object name. It is
    // enabled while at least one sum is chosen, and clearing every box disables it.
    Tchecksum_dialog ask(nullptr, target);
    QPushButton* compute = nullptr;
    for (QPushButton* button : ask.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Racunaj"))
            compute = button;
    QVERIFY(compute != nullptr);
    ask.set_choice({false, true, false});
    QVERIFY(compute->isEnabled());
    for (QCheckBox* box : ask.findChildren<QCheckBox*>())
        box->setChecked(false);
    QVERIFY(!compute->isEnabled());
    // The last offset is from + length − 1, so {16, 16} ends at 31 (0x1F). The noun follows the
    // count: 1 bajt, 22 bajta, 16 and 1000 bajtova.
    QCOMPARE(target_text(target), QStringLiteral("Izbor od 16 (0x10) do 31 (0x1F), 16 bajtova"));
    QCOMPARE(target_text({{0, 1000}, true}), QStringLiteral("Ceo fajl, 1000 bajtova"));
    // The noun follows the number: one byte is "bajt", as everywhere in the window.
    QCOMPARE(target_text({{16, 1}, false}), QStringLiteral("Izbor od 16 (0x10) do 16 (0x10), 1 bajt"));
    QCOMPARE(target_text({{0, 22}, true}), QStringLiteral("Ceo fajl, 22 bajta"));

    // The report has no SHA-256, so no copy button is made for it. Each of the other copy buttons
    // puts only its own lowercase hex on the clipboard.
    checksum_report report{target, {}};
    report.sums.crc32 = 0xCBF43926;
    report.sums.xxh3 = 0x72DCB18B67A17DFF;
    Tchecksum_results shown(nullptr, report);
    QVERIFY(shown.findChild<QPushButton*>(QStringLiteral("kopiraj_sha256")) == nullptr);
    QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("kopiraj_xxh3")), Qt::LeftButton);
    QCOMPARE(clipboard_text(), QStringLiteral("72dcb18b67a17dff"));
    QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("kopiraj_crc32")), Qt::LeftButton);
    QCOMPARE(clipboard_text(), QStringLiteral("cbf43926"));

    // Each as wide as its whole title in the title bar needs.
    for (QDialog* dialog : {static_cast<QDialog*>(&ask), static_cast<QDialog*>(&shown)}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->width() >= title_bar_width(dialog->windowTitle(), nullptr));
    }
}

QTEST_MAIN(tst_copy)
#include "tst_copy.moc"
