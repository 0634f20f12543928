// A whole first use of the program as a user has it, with the real open dialog: run by
// no-files-written.sh with an empty home folder under strace, which checks that
// nothing of it is left on disk.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/panes/inspector.h"
#include "ui/window/open_dialog.h"

using namespace vantrel;
using namespace vantrel::testing;

class tst_first_use : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void a_first_use_leaves_no_file();
};

void tst_first_use::a_first_use_leaves_no_file()
{
    const QString path = make_fixture_file(dir, QStringLiteral("viewed"), 100000);
    QDir().mkpath(dir.filePath(QStringLiteral("folder")));
    {
        editor_fixture f;
        Teditor& w = f.window();
        // The open dialog itself: the user walks into a folder and back, picks the file.
        (void)open_dialog().replace({});
        QTimer::singleShot(0, &w, [&w, this, path] {
            QFileDialog* dialog = w.dialog_otvori();
            dialog->setDirectory(dir.filePath(QStringLiteral("folder")));
            dialog->setDirectory(dir.path());
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        });
        QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(podaci.file_name), path);
        // Back from the dialog, as a window manager does (the offscreen platform
        // leaves the closed dialog active).
        QApplication::setActiveWindow(&w);

        QTest::keyClick(w.form().tabela, Qt::Key_PageDown);
        QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(part_of<Tinspector_controller>(w).inspector() != nullptr && part_of<Tinspector_controller>(w).inspector()->isVisible());
        QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier);
        f.set_find_answer(find_request{QStringLiteral("00 01"), true});
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.wait_for_search());
        f.set_go_to_answer(QStringLiteral("0x100"));
        QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(f.errors().empty());
        QVERIFY(w.close());
    }
    // The dialog is gone with the window; the home folder is as it was.
    const QDir home(QDir::homePath());
    QCOMPARE(home.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

QTEST_MAIN(tst_first_use)
#include "tst_first_use.moc"
