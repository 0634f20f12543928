// A viewed file that changes on disk: the fifth panel tells, nothing on screen
// changes by itself, and "Ponovo ucitaj" (F5) shows the file as it is now.

#include <QTest>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/window/file_watch.h"

using namespace vantrel;
using namespace vantrel::testing;

// Each slot builds its own editor_fixture, but all of them put their fixture files in the one
// temporary directory member, so file names must differ per test and per data row.
class tst_reload : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void change_between_data();
    void change_between();
    void change_notice_and_reload_data();
    void change_notice_and_reload();
    void reload_of_an_unchanged_file_keeps_the_view();
    void keys_reach_their_commands();
};

// Registering file_change as a metatype is what lets it be a column type for addColumn and be read
// back by QFETCH.
Q_DECLARE_METATYPE(file_change)

void tst_reload::change_between_data()
{
    QTest::addColumn<bool>("gone");
    QTest::addColumn<int>("inode");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("modified");
    QTest::addColumn<file_change>("change");
    // Seen: inode 7, 1000 bytes, modified at 5.
    QTest::newRow("the same") << false << 7 << 1000 << 5 << file_change::none;
    // Both size and time differ from the seen state, so this is a plain change.
    QTest::newRow("grown") << false << 7 << 2000 << 6 << file_change::changed;
    QTest::newRow("touched") << false << 7 << 1000 << 6 << file_change::changed;
    // Size differs while the time stays 5, so a size difference alone is enough to report a
    // change.
    QTest::newRow("cut, same time") << false << 7 << 10 << 5 << file_change::changed;
    // Same size and time but a different inode gives replaced rather than changed, so the inode is
    // checked as well.
    QTest::newRow("another file") << false << 8 << 1000 << 5 << file_change::replaced;
    // The zeros are never read; gone makes the current state empty.
    QTest::newRow("gone") << true << 0 << 0 << 0 << file_change::deleted;
}

void tst_reload::change_between()
{
    QFETCH(bool, gone);
    QFETCH(int, inode);
    QFETCH(int, size);
    QFETCH(int, modified);
    QFETCH(file_change, change);
    // The nested pair keeps its first value 1 in both states, so only its second value, the inode,
    // varies between rows.
    const file_status seen{{1, 7}, 1000, 5};
    // An empty optional stands for a file that could not be found, which the gone row expects as
    // deleted.
    const std::optional<file_status> now =
        gone ? std::nullopt
             : std::optional<file_status>(file_status{{1, static_cast<std::uint64_t>(inode)}, size, modified});
    QCOMPARE(vantrel::change_between(seen, now), change);
}

void tst_reload::change_notice_and_reload_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("notice");  // the fifth panel's text
    QTest::addColumn<QString>("error");   // after F5; empty: none
    QTest::addColumn<int>("page");        // after F5
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("shown_size");  // the size the view shows after F5

    // Before each: a 10,000-byte file (40 pages) on page 20, cursor at column 5,
    // row 7 (byte 4964, counted from 0).
    QTest::newRow("grown") << "grow 20000"
                           << "Promenjen, F5"
                           << "" << 20 << 5 << 7 << qint64{20000};
    QTest::newRow("touched, same size") << "touch"
                                        << "Promenjen, F5"
                                        << "" << 20 << 5 << 7 << qint64{10000};
    // Pages are (4970 + 255) / 256 = 20 and byte 4964 is below 4970, so page and cursor survive
    // the reload.
    QTest::newRow("shrunk, the page still there") << "truncate 4970"
                                                  << "Promenjen, F5"
                                                  << "" << 20 << 5 << 7 << qint64{4970};
    // Byte 1999 is the last: page 8, column 16, row 13.
    QTest::newRow("shrunk below the page on show") << "truncate 2000"
                                                   << "Promenjen, F5"
                                                   << "" << 8 << 16 << 13 << qint64{2000};
    // A failed reload keeps the old view, so the old size and position are expected.
    QTest::newRow("shrunk to empty") << "truncate 0"
                                     << "Promenjen, F5"
                                     << "File is empty." << 20 << 5 << 7 << qint64{10000};
    QTest::newRow("deleted") << "delete"
                             << "Obrisan"
                             << "File not found." << 20 << 5 << 7 << qint64{10000};
    QTest::newRow("replaced by rename") << "replace"
                                        << "Zamenjen"
                                        << "File was replaced." << 20 << 5 << 7 << qint64{10000};
}

void tst_reload::change_notice_and_reload()
{
    QFETCH(QString, change);
    QFETCH(QString, notice);
    QFETCH(QString, error);
    QFETCH(int, page);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(qint64, shown_size);

    // The data tag goes into the name so each row gets a fresh 10,000-byte file.
    const QString path = make_fixture_file(dir, QStringLiteral("viewed-%1").arg(QTest::currentDataTag()), 10000);
    const std::string name = QFile::encodeName(path).toStdString();
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    QTest::keyClicks(w.form().combo_poz, "20");
    w.form().tabela->set_col(5);
    w.form().tabela->set_row(7);
    // Confirms the page typed into the combo took effect before the file is changed.
    QCOMPARE(podaci.current_page, 20);
    // Index 4 is the fifth panel, which must start empty so the notice can be told apart.
    QCOMPARE(f.panel(4), QString());

    if (change.startsWith(u"grow")) {
        // Rewritten in place, as a log or a download grows: the same file, longer.
        test::write_fixture_file(name, change.section(u' ', 1).toLongLong());
    } else if (change == u"touch") {
        // UTIME_OMIT leaves the access time alone; only the modification time is set, so size and
        // inode stay as they were.
        const timespec later[2] = {{UTIME_OMIT, 0}, {2000000000, 0}};
        QVERIFY(::utimensat(AT_FDCWD, name.c_str(), later, 0) == 0);
    } else if (change.startsWith(u"truncate")) {
        QVERIFY(::truncate(name.c_str(), change.section(u' ', 1).toLongLong()) == 0);
    } else if (change == u"delete") {
        QVERIFY(::unlink(name.c_str()) == 0);
    } else if (change == u"replace") {
        test::write_fixture_file(name + ".new", 10000);
        // Renaming over the path puts a different file, with its own inode, under the viewed name.
        QVERIFY(std::rename((name + ".new").c_str(), name.c_str()) == 0);
    }

    // Told, and nothing else changed on screen.
    view_snapshot before = f.view_state();
    // The event loop runs for up to five seconds while waiting, so the watch can notice the
    // change.
    QVERIFY(QTest::qWaitFor([&] { return f.panel(4) == notice; }, 5000));
    before.panels[4] = notice;  // the one thing that changes
    QCOMPARE(f.view_state(), before);

    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(f.error_texts(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(podaci.current_page, page);
    QCOMPARE(w.form().tabela->col(), col);
    QCOMPARE(w.form().tabela->row(), row);
    QCOMPARE(podaci.file_size, shown_size);
    // The combo lists one entry per page, rounded up: 2000 bytes give (2000 + 255) / 256 = 8.
    QCOMPARE(w.form().combo_poz->count(), static_cast<int>((shown_size + 255) / 256));
    if (error.isEmpty()) {
        VANTREL_CHECK(verify_cells(w, shown_size, page));
        QCOMPARE(f.panel(1), QStringLiteral("Slog=%1/%2").arg(page).arg((shown_size + 255) / 256));
        // Shows a 1-based byte position: page 20, row 7, column 5 gives 19 * 256 + 6 * 16 + 5 =
        // 4965, the byte counted from 0 plus one.
        QCOMPARE(f.panel(2),
                 QStringLiteral("%1/%2 Bytes").arg((page - 1) * 256 + (row - 1) * 16 + col).arg(shown_size));
        QCOMPARE(f.panel(4), QString());
    } else {
        // The view is the one before, the notice still there.
        QCOMPARE(f.view_state(), before);
    }
}

void tst_reload::reload_of_an_unchanged_file_keeps_the_view()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("same"), 1000));
    QTest::keyClick(w.form().tabela, Qt::Key_PageDown);
    QTest::keyClick(w.form().tabela, Qt::Key_Right);
    const view_snapshot before = f.view_state();
    // The menu action is triggered directly, covering the command itself apart from its F5 key.
    w.form().Ponovoucitaj1->trigger();
    // The page and cursor moved by PageDown and Right must match before and after.
    QCOMPARE(f.view_state(), before);
    QVERIFY(f.errors().empty());
}

void tst_reload::keys_reach_their_commands()
{
    editor_fixture f;
    Teditor& w = f.window();
    const QString path = make_fixture_file(dir, QStringLiteral("keys"), 1000);

    // Ctrl+O runs "Otvori" (the dialog answers with the file).
    f.set_next_file(path);
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(w.form().grupa_editor->isVisible());
    QCOMPARE(QFile::decodeName(podaci.file_name.c_str()), path);
    // Reload is only checked as enabled once a file is open.
    QVERIFY(w.form().Ponovoucitaj1->isEnabled());

    // Alt+E and F10 open the "Editor" menu.
    QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
    // The menu is only checked as it becomes visible, so it is polled rather than checked at once.
    QVERIFY(QTest::qWaitFor([&] { return w.form().Editor1->isVisible(); }, 2000));
    // Escape goes to the menu so it closes before F10 is tried from the same starting point.
    QTest::keyClick(w.form().Editor1, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return !w.form().Editor1->isVisible(); }, 2000));
    QTest::keyClick(&w, Qt::Key_F10);
    QVERIFY(QTest::qWaitFor([&] { return w.form().Editor1->isVisible(); }, 2000));
    QTest::keyClick(w.form().Editor1, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return !w.form().Editor1->isVisible(); }, 2000));

    // Ctrl+Q runs "Izlaz": the file is closed, the window too.
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!w.isVisible());
    // Quitting also clears the recorded file name.
    QVERIFY(podaci.file_name.empty());
    QVERIFY(f.errors().empty());
}

// Creates the application and runs every private slot; the moc include below is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(tst_reload)
#include "tst_reload.moc"
