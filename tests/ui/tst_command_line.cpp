// The command line: the real program where its exit status and output matter,
// and the window it starts through the same code in-process.

#include <QProcess>
#include <QTest>

#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/command_line.h"
#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/panes/pane_list.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// read_command_line over these arguments, the program's name first.
command_line read(const std::vector<std::string>& arguments)
{
    // The program's name goes first, so an argument list of {"a.bin"} reaches read_command_line
    // with an argument count of 2. The pointers come from c_str() of `arguments`, which outlives
    // the call.
    std::vector<const char*> argv{"vantrel"};
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    return read_command_line(static_cast<int>(argv.size()), argv.data());
}

// Runs the current folder's change for the lifetime of the object.
class in_folder {
public:
    // The folder in effect before the change is saved first, so the destructor can put it back.
    // Relative names such as "a.bin" then resolve against the folder given here.
    explicit in_folder(const QString& folder) : before_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~in_folder() { QDir::setCurrent(before_); }
    // Copying is deleted because a copy's destructor would restore the old folder while the
    // original is still in use.
    in_folder(const in_folder&) = delete;
    in_folder& operator=(const in_folder&) = delete;

private:
    QString before_;
};

}  // namespace

// The temporary folder is a member, so one folder serves every slot and row. window writes its
// files again before each row reads them.
class tst_command_line : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // QTest runs each *_data slot first and feeds its rows, one at a time, to the slot of the same
    // name.
    void program_data();
    void program();
    void program_with_no_argument_shows_its_window();
    void window_data();
    void window();
    void window_with_marks_data();
    void window_with_marks();
};

void tst_command_line::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: vantrel [options] [FILE]\n"
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "Usage: vantrel [options] [FILE]\n"
                        << "";
    // VANTREL_VERSION must be a string literal, so it can join the literals next to it.
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "vantrel " VANTREL_VERSION "\n"
                               << "";
    // Every refused command line exits with status 2, prints nothing on stdout, and ends its
    // message on stderr with the short usage line.
    QTest::newRow("two files") << QStringList{"a.bin", "b.bin"} << 2 << ""
                               << "vantrel: one file at most, not 2.\nUsage: vantrel [--help] [--version] [--mark OFFSET[+LENGTH][=NAME]]... [FILE]\n";
    // The first --mark is valid, and the second one fails. The message quotes only "abc", so the
    // "=x" name is split off before the offset is read.
    QTest::newRow("a bad --mark")
        << QStringList{"--mark", "16", "--mark", "abc=x", "a.bin"} << 2 << ""
        << "vantrel: --mark: Not an offset: \"abc\"\nUsage: vantrel [--help] [--version] [--mark "
           "OFFSET[+LENGTH][=NAME]]... [FILE]\n";
    QTest::newRow("--mark without a file")
        << QStringList{"--mark", "16"} << 2 << ""
        << "vantrel: --mark needs a FILE to mark.\nUsage: vantrel [--help] [--version] [--mark "
           "OFFSET[+LENGTH][=NAME]]... [FILE]\n";
    QTest::newRow("an unknown option")
        << QStringList{"--frobnicate", "a.bin"} << 2 << ""
        << "vantrel: Unknown option 'frobnicate'.\nUsage: vantrel [--help] [--version] [--mark OFFSET[+LENGTH][=NAME]]... [FILE]\n";
}

void tst_command_line::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // No display at all: none of these may need one, or start a window.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed as well, so an offscreen setting inherited from the test's own
    // environment cannot let a window start without a display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VANTREL_PROGRAM), arguments);
    // waitForFinished returns false when the 60 s run out, so a program that hangs fails here.
    QVERIFY(process.waitForFinished(60000));
    // A normal exit rules out a crash before the exit code is compared.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    const QString stdout_text = QString::fromUtf8(process.readAllStandardOutput());
    // An empty `out` means stdout must be empty. Otherwise only its start is checked, because help
    // and version text may go on past the first line.
    if (out.isEmpty())
        QCOMPARE(stdout_text, QString());
    else
        QVERIFY2(stdout_text.startsWith(out), qPrintable(stdout_text));
    // stderr is compared whole, unlike stdout.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
}

void tst_command_line::program_with_no_argument_shows_its_window()
{
    // It runs until its window is closed: still running after a while, and ended
    // by the close the desktop would send.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window be created with no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VANTREL_PROGRAM), QStringList{});
    QVERIFY(process.waitForStarted(60000));
    // A false result after 1 s means the program is still running, as a window would keep it.
    QVERIFY(!process.waitForFinished(1000));
    process.terminate();
    QVERIFY(process.waitForFinished(60000));
}

void tst_command_line::window_data()
{
    QTest::addColumn<QByteArray>("argument");  // as the shell gives it; empty: none
    QTest::addColumn<QByteArray>("opened");    // the name then open, as bytes; empty: none
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("title");  // the window's, once the file opened

    // encodeName keeps the folder as the bytes the file system uses, so a name that is not UTF-8
    // can be appended byte for byte.
    const QByteArray folder = QFile::encodeName(dir.path());
    QTest::newRow("no argument") << QByteArray() << QByteArray() << ""
                                 << "Vantrel 1.1";
    QTest::newRow("a file") << folder + "/a.bin" << folder + "/a.bin"
                            << ""
                            << "a.bin - Vantrel 1.1";
    QTest::newRow("a relative name") << QByteArray("a.bin") << folder + "/a.bin"
                                     << ""
                                     << "a.bin - Vantrel 1.1";
    // The expected name keeps "./inner/../" as given: the relative argument is joined to the
    // current folder without being simplified. The folder "inner" is created below so that the
    // path resolves.
    QTest::newRow("a relative name with a folder") << QByteArray("./inner/../a.bin") << folder + "/./inner/../a.bin"
                                                   << ""
                                                   << "a.bin - Vantrel 1.1";
    // A missing file leaves no name opened and the plain title, with one error shown.
    QTest::newRow("a missing file") << QByteArray("missing.bin") << QByteArray() << "File not found."
                                    << "Vantrel 1.1";
    // The bytes that are not UTF-8 read as replacement characters.
    QTest::newRow("a name that is not UTF-8") << folder + "/bad-\xff\xfe.bin" << folder + "/bad-\xff\xfe.bin"
                                              << ""
                                              << "bad-\uFFFD\uFFFD.bin - Vantrel 1.1";
}

void tst_command_line::window()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, opened);
    QFETCH(QString, error);
    QFETCH(QString, title);

    const QByteArray folder = QFile::encodeName(dir.path());
    // The folder "inner" must exist for "./inner/../a.bin" to reach a.bin.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("inner")));
    // The sizes 1000 and 300 are the ones checked through `size` below.
    test::write_fixture_file((folder + "/a.bin").toStdString(), 1000);
    test::write_fixture_file((folder + "/bad-\xff\xfe.bin").toStdString(), 300);

    // The folder change lasts to the end of the function, so read() and start_window both see
    // relative names against the temporary folder.
    const in_folder here(dir.path());
    // An empty argument gives an argument count of 1, the same as the program started with
    // nothing.
    const command_line command = argument.isEmpty() ? read({}) : read({argument.toStdString()});
    QCOMPARE(command.what, command_line::action::show_window);

    editor_fixture f;
    Teditor& w = f.window();
    start_window(w, command.file);
    // Right after start_window the title is still the plain one. The file is opened only once
    // events are processed on the next line.
    QCOMPARE(w.windowTitle(), QStringLiteral("Vantrel " VANTREL_VERSION));
    QCoreApplication::processEvents();

    QCOMPARE(w.windowTitle(), title);
    QVERIFY(w.isVisible());
    QCOMPARE(f.error_texts(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(QByteArray::fromStdString(podaci.file_name), opened);
    // The editor group shows only when a file was opened.
    QCOMPARE(w.form().grupa_editor->isVisible(), !opened.isEmpty());
    if (!opened.isEmpty()) {
        // As a confirmed "Otvori": page 1, the cursor on its first byte.
        QCOMPARE(podaci.current_page, 1);
        QCOMPARE(f.panel(0), QStringLiteral("Pozicija= 1x1 (1/256)"));
        QVERIFY(w.form().tabela->hasFocus());
        // Only the two fixture files can be opened here: a.bin holds 1000 bytes and the other
        // holds 300.
        const std::int64_t size = opened.endsWith("a.bin") ? 1000 : 300;
        VANTREL_CHECK(verify_cells(w, size, 1));
        QCOMPARE(f.panel(2), QStringLiteral("1/%1 Bytes").arg(size));
    }
}

void tst_command_line::window_with_marks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("marks");  // as text, once open
    QTest::addColumn<QString>("error");
    QTest::newRow("opened") << "a.bin"
                            << "16+4=head\n256\n1500=past the end\n"
                            << "";
    QTest::newRow("a missing file takes none") << "missing.bin"
                                               << ""
                                               << "File not found.";
}

// --mark, given again, opens the file with those marks, also one past its end.
void tst_command_line::window_with_marks()
{
    QFETCH(QString, file);
    QFETCH(QString, marks);
    QFETCH(QString, error);

    // Only a.bin is written, so the "missing.bin" row really finds no file.
    test::write_fixture_file((QFile::encodeName(dir.path()) + "/a.bin").toStdString(), 1000);
    const in_folder here(dir.path());
    // 0x100 is hex for 256. The expected text lists the marks by offset, 16 before 256, not in the
    // order they were given. The mark at 1500 lies past the end of the 1000-byte file.
    const command_line command =
        read({"--mark", "0x100", "--mark", "16+4=head", "--mark", "1500=past the end", file.toStdString()});
    QCOMPARE(command.what, command_line::action::show_window);
    // All three marks are parsed even for a missing file, because reading the command line does
    // not open the file.
    QCOMPARE(command.marks.size(), std::size_t{3});

    editor_fixture f;
    Teditor& w = f.window();
    start_window(w, command.file, command.marks);
    QCoreApplication::processEvents();
    QCOMPARE(f.error_texts(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(QString::fromStdString(marks_text(part_of<Tmarks_controller>(w).marks().all())), marks);
    // The list shows one row per line of `marks`: 3 for the opened file, 0 when the file is
    // missing.
    QCOMPARE(part_of<Tmarks_controller>(w).list()->model()->rowCount(), static_cast<int>(marks.count(u'\n')));
}

QTEST_MAIN(tst_command_line)
#include "tst_command_line.moc"
