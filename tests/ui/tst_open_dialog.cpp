// The open dialog as the user meets it: entering a folder opens none of its
// files, and the list shows types from the names alone.

#include <QFileDialog>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor_fixture.h"
#include "ui/window/name_icon_provider.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Names of the entries of a folder opened for reading (or anything else) while
// it was watched, the folder itself aside.
class open_watch {
public:
    explicit open_watch(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            (void)::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~open_watch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    open_watch(const open_watch&) = delete;
    open_watch& operator=(const open_watch&) = delete;

    [[nodiscard]] bool valid() const { return fd_ >= 0; }

    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    names << QString::fromLocal8Bit(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int fd_;
};

// Shows the dialog on `folder` and waits until its list has the folder's entries
// with their types.
QFileSystemModel* enter(QFileDialog* dialog, const QString& folder)
{
    dialog->setDirectory(folder);
    dialog->show();
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (model == nullptr)
        return nullptr;
    const QModelIndex root = model->index(folder);
    if (!QTest::qWaitFor([&] { return model->rowCount(root) > 0; }, 5000))
        return nullptr;
    // The types are found after the names, on Qt's file-info thread.
    const bool typed = QTest::qWaitFor(
        [&] {
            for (int row = 0; row < model->rowCount(root); ++row) {
                if (model->data(model->index(row, 2, root)).toString().isEmpty())
                    return false;
            }
            return true;
        },
        5000);
    return typed ? model : nullptr;
}

QString type_of(QFileSystemModel* model, const QString& path)
{
    return model->data(model->index(path).siblingAtColumn(2)).toString();
}

}  // namespace

class tst_open_dialog : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void entering_a_folder_opens_none_of_its_files();
    void a_typed_name_leaves_no_popup_and_the_next_run_starts_empty_data();
    void a_typed_name_leaves_no_popup_and_the_next_run_starts_empty();
};

void tst_open_dialog::entering_a_folder_opens_none_of_its_files()
{
    // Files whose names say nothing of their type, which Qt's own provider would
    // open to read their first bytes, beside names that do say it.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    for (const char* name : {"README", "data", "script", "notes.txt", "picture.png", "SHOT.PNG"}) {
        QFile file(folder + u'/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name[0] == 's' ? "#!/bin/sh\necho hello\n" : "<?xml version=\"1.0\"?><svg/>");
    }
    QVERIFY(QDir(folder).mkpath(QStringLiteral("inner")));
    QVERIFY(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo")).constData(), 0644) == 0);

    editor_fixture f;
    open_watch watch(folder);
    QVERIFY(watch.valid());
    QFileDialog* dialog = f.window().dialog_otvori();
    QFileSystemModel* model = enter(dialog, folder);
    QVERIFY(model != nullptr);

    QCOMPARE(watch.opened(), QStringList());
    // The types in the window's language, not the system's English names.
    QCOMPARE(type_of(model, folder + QStringLiteral("/notes.txt")), QStringLiteral("Tekst"));
    QCOMPARE(type_of(model, folder + QStringLiteral("/picture.png")), QStringLiteral("Slika"));
    // Types are kept by extension, in lower case: another PNG in capitals has the same.
    QCOMPARE(type_of(model, folder + QStringLiteral("/SHOT.PNG")), QStringLiteral("Slika"));
    // The dialog's own words are the window's language.
    QCOMPARE(type_of(model, folder + QStringLiteral("/script")), QStringLiteral("Fajl"));
    QCOMPARE(type_of(model, folder + QStringLiteral("/inner")), QStringLiteral("Folder"));
    dialog->reject();
}

void tst_open_dialog::a_typed_name_leaves_no_popup_and_the_next_run_starts_empty_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed with Enter") << true;
    QTest::newRow("cancelled with Escape") << false;
}

void tst_open_dialog::a_typed_name_leaves_no_popup_and_the_next_run_starts_empty()
{
    QFETCH(bool, confirm);
    // A folder the dialog has never listed, so that its file model loads it only
    // after the name was typed: the load ends after the dialog closed.
    const QString folder = dir.filePath(QStringLiteral("typed-%1").arg(confirm));
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < 200; ++i) {
        QFile file(folder + QStringLiteral("/file-%1.bin").arg(i));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("bytes");
    }

    editor_fixture f;
    QFileDialog* dialog = f.window().dialog_otvori();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    auto* model = dialog->findChild<QFileSystemModel*>();
    QVERIFY(model != nullptr);
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    name->setFocus();
    // Typed as a person types, the event loop turning between the keys: the folder
    // loads and the completer's popup comes up while the name is being typed.
    for (const QChar key : folder + QStringLiteral("/file-1")) {
        QTest::keyClicks(name, QString(key));
        QCoreApplication::processEvents();
    }
    // The popup, when up, has the keyboard.
    QWidget* keyboard = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget() : name;
    QTest::keyClick(keyboard, confirm ? Qt::Key_Return : Qt::Key_Escape);
    if (!confirm && dialog->isVisible())
        QTest::keyClick(name, Qt::Key_Escape);  // the first Escape closed the popup
    QVERIFY(!dialog->isVisible());
    // Wait for the folder's load to end: the completer shows its popup as the
    // signal comes, and what the load posted runs next.
    QVERIFY(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 10000));
    QCoreApplication::processEvents();
    QVERIFY(!name->completer()->popup()->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);

    // The next run: the name field empty, the folder kept.
    const QString folder_then = dialog->directory().absolutePath();
    dialog = f.window().dialog_otvori();
    QCOMPARE(name->text(), QString());
    QCOMPARE(dialog->directory().absolutePath(), folder_then);
    // And the name field completes again while the dialog is up.
    QCOMPARE(name->completer()->widget(), name);
}

QTEST_MAIN(tst_open_dialog)
#include "tst_open_dialog.moc"
