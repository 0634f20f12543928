// "Sacuvaj izbor kao...": the selection, or the whole file, written to a file the
// user names; holes kept; the files on show refused as the target; an existing
// file replaced only when the user agrees; a stop leaves nothing behind.

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTest>

#include <sys/stat.h>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "test_files.h"
#include "ui/base/error_box.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll();
}

// Bytes of `path` given storage (its allocated blocks).
std::int64_t allocated(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return std::int64_t{info.st_blocks} * 512;
}

// Selects `length` bytes from `from` through "Izaberi...".
void select(editor_fixture& f, const QString& from, const QString& length)
{
    f.set_select_answer(select_request{from, length, true});
    f.window().form().Izaberi1->trigger();
}

// Runs "Sacuvaj izbor kao..." by its key, the dialog answering `target`.
void save_as(editor_fixture& f, const QString& target)
{
    f.set_next_file(target);
    QTest::keyClick(&f.window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
}

bool wait_for_save(editor_fixture& f)
{
    return QTest::qWaitFor([&f] { return !f.part<Tsave_controller>().running(); }, 20000);
}

}  // namespace

class tst_save : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void a_range_with_a_hole();
    void the_whole_file();
    void a_file_on_show_refused_data();
    void a_file_on_show_refused();
    void replacing_asked_data();
    void replacing_asked();
    void a_stop_leaves_nothing();
};

// 8 MiB with data at its start and at 6 MiB, a hole between: the range saved
// holds the same bytes, and the hole stays a hole.
void tst_save::a_range_with_a_hole()
{
    const QByteArray head(4096, 'h');
    const QByteArray tail(4096, 't');
    const QString source =
        make_file_with(dir, QStringLiteral("sparse"), 8 << 20, {{0, head}, {6 << 20, tail}});
    const QString target = dir.filePath(QStringLiteral("sparse-range"));
    editor_fixture f;
    f.open(source);
    select(f, QStringLiteral("1000"), QStringLiteral("0x600000"));  // to 6 MiB + 999
    save_as(f, target);
    QVERIFY(wait_for_save(f));

    QByteArray expected = contents(source).mid(1000, 6 << 20);
    QCOMPARE(expected.size(), 6 << 20);
    QCOMPARE(contents(target), expected);
    // The data (3 KiB and 1000 bytes) and a block or two around each: far from 6 MiB.
    QVERIFY2(allocated(target) <= 64 * 1024, qPrintable(QString::number(allocated(target))));
    QVERIFY(f.questions().isEmpty());
    QVERIFY(f.errors().empty());
}

void tst_save::the_whole_file()
{
    const QString source = make_fixture_file(dir, QStringLiteral("whole"), 300000);
    const QString target = dir.filePath(QStringLiteral("whole-copy"));
    editor_fixture f;
    f.open(source);
    save_as(f, target);
    QVERIFY(wait_for_save(f));
    QCOMPARE(contents(target), contents(source));
    QVERIFY(f.errors().empty());
}

void tst_save::a_file_on_show_refused_data()
{
    QTest::addColumn<QString>("target");  // "open", "compared", or a name in the folder
    QTest::addColumn<QString>("error");
    QTest::newRow("the open file") << "open"
                                   << "Cannot write over a file being viewed.";
    QTest::newRow("the compared file") << "compared"
                                       << "Cannot write over a file being viewed.";
    QTest::newRow("a folder") << "folder"
                              << "Is a folder.";
}

// Refused with the error box naming the target; the file as it was.
void tst_save::a_file_on_show_refused()
{
    QFETCH(QString, target);
    QFETCH(QString, error);

    const QString source = make_fixture_file(dir, QStringLiteral("shown"), 5000);
    const QString other = make_fixture_file(dir, QStringLiteral("compared"), 6000);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    editor_fixture f;
    f.open(source);
    f.compare_with(other);
    QVERIFY(f.errors().empty());
    const QString path = target == u"open"       ? source
                         : target == u"compared" ? other
                                                 : dir.filePath(QStringLiteral("folder"));
    const QByteArray before = contents(path);
    save_as(f, path);
    QVERIFY(wait_for_save(f));
    QCOMPARE(f.error_texts(), QStringList{error});
    QCOMPARE(f.errors().front().informative, file_line(path));
    QCOMPARE(contents(path), before);
    QVERIFY(f.questions().isEmpty());
}

void tst_save::replacing_asked_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("refused") << false;
    QTest::newRow("agreed") << true;
}

void tst_save::replacing_asked()
{
    QFETCH(bool, yes);

    const QString source = make_fixture_file(dir, QStringLiteral("replacing"), 5000);
    const QString target = make_file_with(dir, QStringLiteral("existing"), 4, {{0, "keep"}});
    editor_fixture f;
    f.open(source);
    select(f, QStringLiteral("0x10"), QStringLiteral("32"));
    f.set_question_answer(yes);
    save_as(f, target);
    QVERIFY(wait_for_save(f));
    QCOMPARE(f.questions(), QStringList{QStringLiteral("Fajl \"%1\" vec postoji. Zameniti ga?").arg(target)});
    QCOMPARE(contents(target), yes ? contents(source).mid(16, 32) : QByteArray("keep"));
    QVERIFY(f.errors().empty());
}

// Stopped by Esc in its progress dialog while its second piece waits: the target is
// not made, and nothing else is left in its folder.
void tst_save::a_stop_leaves_nothing()
{
    QByteArray data(8 << 20, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    const QString source = make_file_with(dir, QStringLiteral("stopped-source"), data.size(), {{0, data}});
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("stopped"));

    editor_fixture f;
    // The copy's second piece, by either way the core copies, waits until let go;
    // the gate ends before the window, whose end waits for the job.
    test::read_gate gate(1, 1 << 20);
    f.open(source);
    save_as(f, target);
    QVERIFY(f.part<Tsave_controller>().running());
    QVERIFY(gate.wait_until_held());
    QTRY_VERIFY(f.part<Tsave_controller>().job_run()->progress_dialog() != nullptr &&
                f.part<Tsave_controller>().job_run()->progress_dialog()->isVisible());
    QProgressDialog* progress = f.part<Tsave_controller>().job_run()->progress_dialog();
    QCOMPARE(progress->labelText(), QStringLiteral("Cuvam..."));
    QTest::keyClick(progress, Qt::Key_Escape);
    gate.open();
    QVERIFY(wait_for_save(f));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QVERIFY(f.errors().empty());
}

QTEST_MAIN(tst_save)
#include "tst_save.moc"
