// Hostile files through the window's "Otvori": special paths that must be refused
// at once with a clear error, and viewed files that change underneath the window.
// After each, the window goes on working with the earlier file (or with none).

#include <QFile>
#include <QMimeData>
#include <QTest>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/base/error_box.h"
#include "ui/page_selector/page_combo.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

QByteArray bytes_of(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray fixture_bytes(std::int64_t from, std::int64_t size, std::uint8_t salt = 0)
{
    QByteArray bytes;
    for (std::int64_t k = from; k < from + size; ++k)
        bytes += static_cast<char>(fixture_byte(k) ^ salt);
    return bytes;
}

void write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class tst_hostile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int socket_fd = -1;

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString hostile(const QString& kind);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void special_paths_data();
    void special_paths();
    void name_that_is_not_utf8();
    void name_in_utf8_opens();
    void file_changes_while_open_data();
    void file_changes_while_open();
    void grown_file_keeps_its_measured_size();
    void failed_open_changes_nothing_data();
    void failed_open_changes_nothing();
};

void tst_hostile::initTestCase()
{
    QVERIFY(dir.isValid());
    // The unprivileged child must reach the files in here.
    QVERIFY(::chmod(bytes_of(dir.path()).constData(), 0755) == 0);
}

void tst_hostile::cleanupTestCase()
{
    if (socket_fd >= 0)
        ::close(socket_fd);
}

// Makes the special path a row names and returns it.
QString tst_hostile::hostile(const QString& kind)
{
    if (kind == u"fifo") {
        const QString p = path("fifo");
        if (::mkfifo(bytes_of(p).constData(), 0644) != 0 && errno != EEXIST)
            qFatal("mkfifo");
        return p;
    }
    if (kind == u"socket") {
        const QString p = path("socket");
        if (socket_fd < 0)
            socket_fd = test::listen_at(bytes_of(p).toStdString());
        if (socket_fd < 0)
            qFatal("socket");
        return p;
    }
    if (kind == u"folder") {
        QDir(dir.path()).mkpath(QStringLiteral("folder"));
        return path("folder");
    }
    if (kind == u"dangling") {
        const QString p = path("dangling");
        (void)::symlink(bytes_of(path("nowhere")).constData(), bytes_of(p).constData());
        return p;
    }
    if (kind == u"loop") {
        const QString p = path("loop-a");
        (void)::symlink(bytes_of(path("loop-b")).constData(), bytes_of(p).constData());
        (void)::symlink(bytes_of(p).constData(), bytes_of(path("loop-b")).constData());
        return p;
    }
    if (kind == u"sparse600g") {
        const QString p = path("sparse600g");
        if (!QFile::exists(p)) {
            QFile file(p);
            if (!file.open(QIODevice::WriteOnly) || !file.resize(std::int64_t{600} << 30))
                qFatal("sparse file");
        }
        return p;
    }
    if (kind == u"missing")
        return path("missing");
    return kind;  // a fixed path of the system
}

void tst_hostile::special_paths_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("earlier_file");
    QTest::addColumn<QString>("error");

    const struct {
        const char* kind;
        const char* error;
    } rows[] = {
        // No writer ever comes: an open that waited for one would hang the test.
        {"fifo", "Not a regular file."},
        {"socket", "Not a regular file."},
        {"/dev/zero", "Not a regular file."},
        {"/dev/null", "Not a regular file."},
        {"folder", "Is a folder."},
        {"dangling", "File not found."},
        {"loop", "File not found."},
        {"missing", "File not found."},
        // Size 0 in its status, yet content when read: refused by its size.
        {"/proc/self/status", "File is empty."},
        {"sparse600g", "File too large."},
    };
    for (const auto& row : rows) {
        QTest::addRow("%s, first open", row.kind) << QString::fromLatin1(row.kind) << false << row.error;
        QTest::addRow("%s, after a file", row.kind) << QString::fromLatin1(row.kind) << true << row.error;
    }
}

void tst_hostile::special_paths()
{
    QFETCH(QString, kind);
    QFETCH(bool, earlier_file);
    QFETCH(QString, error);

    editor_fixture f;
    Teditor& w = f.window();
    const QString good = make_fixture_file(dir, QStringLiteral("good"), 1000);
    const QByteArray good_bytes = fixture_bytes(0, 1000);
    if (earlier_file) {
        f.open(good);
        QTest::keyClick(w.form().combo_poz, Qt::Key_Down);
        QTest::keyClick(w.form().combo_poz, Qt::Key_Down);
        QTest::keyClick(w.form().tabela, Qt::Key_Right);
        QCOMPARE(podaci.current_page, 3);
    }
    const QStringList panels{f.panel(0), f.panel(1), f.panel(2), f.panel(3)};

    const QString target = hostile(kind);
    const int fds_before = test::open_fd_count();
    f.open(target);

    QCOMPARE(f.error_texts(), QStringList{error});
    QCOMPARE((QStringList{f.panel(0), f.panel(1), f.panel(2), f.panel(3)}), panels);
    if (earlier_file) {
        QCOMPARE(QString::fromStdString(podaci.file_name), good);
        QCOMPARE(podaci.file_size, 1000);
        QCOMPARE(podaci.current_page, 3);
        VANTREL_CHECK(verify_cells(w, good_bytes, 3));
        // The earlier file goes on working, its last page included.
        QTest::keyClick(w.form().tabela, Qt::Key_PageDown);
        QCOMPARE(podaci.current_page, 4);
        VANTREL_CHECK(verify_cells(w, good_bytes, 4));
        QTest::keyClick(w.form().combo_poz, Qt::Key_Home);
        VANTREL_CHECK(verify_cells(w, good_bytes, 1));
    } else {
        QVERIFY(podaci.file_name.empty());
        QCOMPARE(test::open_fd_count(), fds_before);
        QVERIFY(!w.form().grupa_editor->isVisible());
        f.open(good);
        QVERIFY(w.form().grupa_editor->isVisible());
        VANTREL_CHECK(verify_cells(w, good_bytes, 1));
    }
    QCOMPARE(f.errors().size(), std::size_t{1});
    // And the window closes at the first try.
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.errors().size(), std::size_t{1});
}

void tst_hostile::name_that_is_not_utf8()
{
    // Names are bytes on Linux. Qt decodes a name that is not UTF-8 with U+FFFD for
    // each bad byte, and encoding that text back gives another name: the decoy's.
    const QByteArray raw = bytes_of(dir.path()) + "/bad-\xff\xfe.bin";
    const QByteArray real = fixture_bytes(0, 300);
    const QByteArray decoy_bytes = fixture_bytes(0, 300, 0x5A);
    {
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, real.constData(), static_cast<std::size_t>(real.size())), ssize_t{real.size()});
        ::close(fd);
    }
    const QString decoded = QFile::decodeName(raw);
    QVERIFY(decoded.contains(QChar::ReplacementCharacter));
    const QByteArray decoy = QFile::encodeName(decoded);
    QVERIFY(decoy != raw);
    {
        const int fd = ::open(decoy.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, decoy_bytes.constData(), static_cast<std::size_t>(decoy_bytes.size())),
                 ssize_t{decoy_bytes.size()});
        ::close(fd);
    }

    editor_fixture f;
    Teditor& w = f.window();
    const QString good = make_fixture_file(dir, QStringLiteral("good"), 1000);
    for (const bool earlier_file : {false, true}) {
        if (earlier_file)
            f.open(good);
        const std::size_t errors_before = f.errors().size();
        const int fds_before = test::open_fd_count();
        f.open(decoded);
        QCOMPARE(f.errors().size(), errors_before + 1);
        QCOMPARE(f.errors().back().text, QStringLiteral("Invalid filename."));
        // Neither the decoy nor anything else was opened in its place.
        if (earlier_file) {
            QCOMPARE(QString::fromStdString(podaci.file_name), good);
            VANTREL_CHECK(verify_cells(w, fixture_bytes(0, 1000), 1));
            QTest::keyClick(w.form().combo_poz, Qt::Key_End);
            VANTREL_CHECK(verify_cells(w, fixture_bytes(0, 1000), 4));
        } else {
            QVERIFY(podaci.file_name.empty());
            QCOMPARE(test::open_fd_count(), fds_before);
            QVERIFY(!w.form().grupa_editor->isVisible());
        }
    }
    QCOMPARE(f.errors().size(), std::size_t{2});

    // Dropped as a file URL, its percent-encoded bytes are the name's own bytes:
    // the real file opens, not the decoy.
    QVERIFY(drop_urls(w, {QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"))}));
    QCoreApplication::processEvents();
    QCOMPARE(f.errors().size(), std::size_t{2});
    QCOMPARE(QByteArray::fromStdString(podaci.file_name), raw);
    VANTREL_CHECK(verify_cells(w, real, 1));
    // QTemporaryDir cannot name it to remove it.
    QVERIFY(::unlink(raw.constData()) == 0);
}

void tst_hostile::name_in_utf8_opens()
{
    // The refusal above is for undecodable names only: a name in UTF-8 beyond
    // ASCII reaches open(2) as its own bytes.
    const QString name = dir.filePath(QStringLiteral("šđčćž ЖЯ €.bin"));
    const QByteArray content = fixture_bytes(0, 300);
    write_bytes(name, content);
    editor_fixture f;
    Teditor& w = f.window();
    f.open(name);
    QVERIFY(f.errors().empty());
    QCOMPARE(podaci.file_name, std::string(bytes_of(name).constData()));
    VANTREL_CHECK(verify_cells(w, content, 1));
    QTest::keyClick(w.form().combo_poz, Qt::Key_End);
    VANTREL_CHECK(verify_cells(w, content, 2));
    QVERIFY(f.errors().empty());
}

void tst_hostile::file_changes_while_open_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("start_page");
    QTest::addColumn<QString>("steps");

    // A 1000-byte file of 4 pages, page 4 holding 232 bytes. Steps, separated by
    // ";": "next"/"prev" (the buttons), "first"/"last"/"down" (selector keys),
    // "slider end" (slider key), "pgdn" (grid key); then "=N" for page N shown with the bytes the viewed file
    // holds there, or "!" and the error box's text for a page change that failed.
    QTest::newRow("truncated below the current page")
        << "truncate 300" << 3
        << "prev;!Read beyond end of file.;first;=1;last;!Read beyond end of file.;"
           "next;!Read beyond end of file.;=1";
    QTest::newRow("truncated below the last page")
        << "truncate 900" << 1 << "next;=2;next;=3;last;!Read beyond end of file.;prev;=2;first;=1";
    QTest::newRow("truncated to nothing")
        << "truncate 0" << 2
        << "next;!Read beyond end of file.;first;!Read beyond end of file.;last;!Read beyond end of file.";
    QTest::newRow("deleted") << "delete" << 1
                             << "next;=2;next;=3;last;!File not found.;prev;=2;first;=1;slider end;!File not found.;=1";
    QTest::newRow("replaced by another file under its name")
        << "replace" << 1 << "next;=2;last;!File was replaced.;first;=1;down;=2;pgdn;=3";
}

void tst_hostile::file_changes_while_open()
{
    QFETCH(QString, change);
    QFETCH(int, start_page);
    QFETCH(QString, steps);

    const QString name = dir.filePath(QStringLiteral("changing-%1").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    const QByteArray viewed = fixture_bytes(0, 1000);
    write_bytes(name, viewed);
    const QByteArray encoded = bytes_of(name);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(name);
    for (int page = 1; page < start_page; ++page)
        QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QCOMPARE(podaci.current_page, start_page);

    // Bytes still on disk in the viewed file at the place of each page.
    QByteArray on_disk = viewed;
    if (change.startsWith(u"truncate")) {
        const int size = change.section(u' ', 1).toInt();
        QVERIFY(::truncate(encoded.constData(), size) == 0);
        on_disk.truncate(size);
    } else if (change == u"delete") {
        QVERIFY(::unlink(encoded.constData()) == 0);
    } else if (change == u"replace") {
        const QString other = name + QStringLiteral(".new");
        write_bytes(other, fixture_bytes(0, 1000, 0xA5));
        QVERIFY(::rename(bytes_of(other).constData(), encoded.constData()) == 0);
    }

    view_snapshot before = f.view_state();
    std::size_t errors_seen = 0;
    for (const QString& step : steps.split(u';', Qt::SkipEmptyParts)) {
        if (step.startsWith(u'=')) {
            const int page = step.mid(1).toInt();
            QVERIFY2(f.errors().size() == errors_seen, qPrintable(f.error_texts().join(u'|')));
            QCOMPARE(podaci.current_page, page);
            // A deleted or replaced file still shows its own bytes, read through
            // the descriptor that stays open on it.
            VANTREL_CHECK(verify_cells(w, on_disk, page));
            QCOMPARE(w.form().combo_poz->currentIndex(), page - 1);
            continue;
        }
        if (step.startsWith(u'!')) {
            QCOMPARE(f.errors().size(), errors_seen + 1);
            QCOMPARE(f.errors().back().text, step.mid(1));
            ++errors_seen;
            QCOMPARE(f.view_state(), before);
            continue;
        }
        before = f.view_state();
        if (step == u"next")
            QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
        else if (step == u"prev")
            QTest::mouseClick(w.form().prethodni, Qt::LeftButton);
        else if (step == u"first")
            QTest::keyClick(w.form().combo_poz, Qt::Key_Home);
        else if (step == u"last")
            QTest::keyClick(w.form().combo_poz, Qt::Key_End);
        else if (step == u"down")
            QTest::keyClick(w.form().combo_poz, Qt::Key_Down);
        else if (step == u"slider end")
            QTest::keyClick(w.form().TrackBar, Qt::Key_End);
        else if (step == u"pgdn")
            QTest::keyClick(w.form().tabela, Qt::Key_PageDown);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    // The page file is still open (the file was read just now, unless the last
    // step failed) and closes at the first try.
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.errors().size(), errors_seen);
}

void tst_hostile::grown_file_keeps_its_measured_size()
{
    const QString name = path("growing");
    write_bytes(name, fixture_bytes(0, 1000));
    editor_fixture f;
    Teditor& w = f.window();
    f.open(name);
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::Append));
        file.write(fixture_bytes(1000, 1000));
    }
    // The size was measured at the open: page 4 still ends at byte 1000.
    QTest::keyClick(w.form().combo_poz, Qt::Key_End);
    QCOMPARE(podaci.current_page, 4);
    VANTREL_CHECK(verify_cells(w, fixture_bytes(0, 1000), 4));
    QCOMPARE(w.form().combo_poz->count(), 4);
    QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QCOMPARE(podaci.current_page, 4);
    // Opened again, the new bytes are there.
    f.open(name);
    QCOMPARE(w.form().combo_poz->count(), 8);
    QTest::keyClick(w.form().combo_poz, Qt::Key_End);
    VANTREL_CHECK(verify_cells(w, fixture_bytes(0, 2000), 8));
    QTest::keyClick(w.form().combo_poz, Qt::Key_Up);
    VANTREL_CHECK(verify_cells(w, fixture_bytes(0, 2000), 7));
    QVERIFY(f.errors().empty());
}

namespace {

// The ways an open can fail once the file itself is there, made to happen through
// hooks on the system calls during that one open.
test::call_hooks failing_open_hooks(const QString& how, const std::string& name, const std::string& spare)
{
    test::call_hooks hooks;
    if (how == u"first read fails") {
        hooks.pread = [](int, void*, std::size_t, off_t) -> ssize_t {
            errno = EIO;
            return -1;
        };
    } else if (how == u"truncated before the first read") {
        hooks.pread = [name](int fd, void* buffer, std::size_t size, off_t offset) {
            (void)::truncate(name.c_str(), 10);
            return system_calls::real().pread(fd, buffer, size, offset);
        };
    } else if (how == u"replaced between its two opens") {
        auto opens = std::make_shared<int>(0);
        hooks.open = [name, spare, opens](const char* path, int flags) {
            if (path == name && ++*opens == 2)
                (void)::rename(spare.c_str(), name.c_str());
            return system_calls::real().open(path, flags);
        };
    } else if (how == u"size overstated") {
        (void)::truncate(name.c_str(), 20);
        hooks.fstat = [](int fd, struct stat* st) {
            const int done = system_calls::real().fstat(fd, st);
            if (done == 0 && S_ISREG(st->st_mode))
                st->st_size = 4096;
            return done;
        };
    } else if (how == u"fails once it is the open file") {
        // The first read (the open's own check) works; the view's reads fail.
        auto reads = std::make_shared<int>(0);
        hooks.pread = [reads](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
            if (++*reads > 1) {
                errno = EIO;
                return -1;
            }
            return system_calls::real().pread(fd, buffer, size, offset);
        };
    }
    return hooks;
}

}  // namespace

void tst_hostile::failed_open_changes_nothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("earlier_file");
    QTest::addColumn<QString>("error");
    const struct {
        const char* how;
        const char* error;
    } rows[] = {
        {"first read fails", "I/O error 5."},
        {"truncated before the first read", "Read beyond end of file."},
        {"replaced between its two opens", "File was replaced."},
        {"size overstated", "Read beyond end of file."},
        {"fails once it is the open file", "I/O error 5."},
    };
    for (const auto& row : rows) {
        QTest::addRow("%s, first open", row.how) << QString::fromLatin1(row.how) << false << row.error;
        QTest::addRow("%s, after a file", row.how) << QString::fromLatin1(row.how) << true << row.error;
    }
}

void tst_hostile::failed_open_changes_nothing()
{
    QFETCH(QString, how);
    QFETCH(bool, earlier_file);
    QFETCH(QString, error);

    editor_fixture f;
    Teditor& w = f.window();
    const QString good = make_fixture_file(dir, QStringLiteral("good"), 1000);
    if (earlier_file) {
        f.open(good);
        QTest::keyClick(w.form().combo_poz, Qt::Key_Down);
        QTest::keyClick(w.form().combo_poz, Qt::Key_Down);
        QTest::keyClick(w.form().tabela, Qt::Key_Right);
        QTest::keyClick(w.form().tabela, Qt::Key_Down);
        QCOMPARE(podaci.current_page, 3);
    }
    const view_snapshot before = f.view_state();
    const std::string earlier_name = podaci.file_name;
    const int fds_before = test::open_fd_count();

    const QString name = make_fixture_file(dir, QStringLiteral("new"), 3000);
    const QString spare = make_fixture_file(dir, QStringLiteral("spare"), 2000);
    {
        const test::scoped_hooks hooks(
            failing_open_hooks(how, bytes_of(name).toStdString(), bytes_of(spare).toStdString()));
        f.open(name);
    }
    QCOMPARE(f.error_texts(), QStringList{error});
    QCOMPARE(f.view_state(), before);
    QCOMPARE(podaci.file_name, earlier_name);
    QCOMPARE(test::open_fd_count(), fds_before);

    if (earlier_file) {
        // The earlier file goes on working.
        QTest::keyClick(w.form().tabela, Qt::Key_PageDown);
        QCOMPARE(podaci.current_page, 4);
        VANTREL_CHECK(verify_cells(w, fixture_bytes(0, 1000), 4));
    } else {
        // A later cancel does not bring up the file whose open failed.
        f.cancel_open();
        QVERIFY(!w.form().grupa_editor->isVisible());
        QCOMPARE(f.view_state(), before);
    }
    QCOMPARE(f.errors().size(), std::size_t{1});
}

QTEST_MAIN(tst_hostile)
#include "tst_hostile.moc"
