// What the window says of itself, through the real window: the open file's name
// in the title, the file an error concerns in the error box, the hint before the
// first open, the fifth panel's notices, the open dialog's words, one font, and
// the help, whose list of keys is the one the menus take theirs from.

#include <QAbstractItemModel>
#include <QAction>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/base/byte_glyph.h"
#include "ui/base/error_box.h"
#include "ui/panes/inspector.h"
#include "ui/window/help.h"
#include "ui/window/key_table.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Builds the QString from the view's pointer and length and reads the bytes as UTF-8, so the view
// needs no terminating null; key_table fields pass through here so they compare in the same form
// the widgets hold.
QString from_view(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The hint before the first open.
const QLabel* hint_of(const Teditor& w)
{
    // Only direct children of the client widget are searched, so a label of that name deeper in
    // the tree is not found; the result is null when there is none, which the caller checks before
    // use.
    return w.form().client->findChild<QLabel*>(QStringLiteral("uputstvo"), Qt::FindDirectChildrenOnly);
}

// The QActions reachable from `menu` and its submenus.
void collect_actions(const QMenu* menu, QList<const QAction*>& actions)
{
    // Depth-first: each action goes in before its submenu's actions, so a submenu's own menuAction
    // is listed as well as the items under it.
    for (const QAction* action : menu->actions()) {
        actions << action;
        if (action->menu() != nullptr)
            collect_actions(action->menu(), actions);
    }
}

// Every key of `w` that does not agree with the key table: a QAction reachable
// from the menu bar, or a QShortcut of the window itself (not of its dialogs),
// whose keys are not exactly its rows' keys; and a row whose command `w` lacks.
QStringList keys_against_table(const Teditor& w)
{
    // Keyed by objectName, so a later entry with the same name replaces an earlier one: a window
    // shortcut named like a menu action overwrites that action's keys. Key lists are compared
    // whole, so their order matters.
    QMap<QString, QList<QKeySequence>> commands;  // by objectName, with their keys
    QList<const QAction*> actions;
    // Starts from the menu bar's top-level actions; each one that opens a menu also brings in that
    // menu's actions recursively.
    for (const QAction* top : w.form().MainMenu1->actions()) {
        actions << top;
        if (top->menu() != nullptr)
            collect_actions(top->menu(), actions);
    }
    // Separators carry no command and are skipped; submenu title actions stay in, usually with no
    // keys, and are let through at the isEmpty test below.
    for (const QAction* action : actions) {
        if (!action->isSeparator())
            commands[action->objectName()] = action->shortcuts();
    }
    // findChildren searches the whole tree under the window, so shortcuts of child dialogs are
    // found too; the window() test keeps only those whose widget sits in this top-level window,
    // and a shortcut whose parent is not a QWidget is dropped.
    for (const QShortcut* shortcut : w.findChildren<QShortcut*>()) {
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (owner != nullptr && owner->window() == &w)
            commands[shortcut->objectName()] = shortcut->keys();
    }

    // Command name to its keys in table order; a command with several rows gets one key per row,
    // so the list must match shortcuts() in both content and order.
    QMap<QString, QList<QKeySequence>> rows;
    for (const key_row& row : key_table()) {
        // A row with no command names no menu action or shortcut and takes no part in the check.
        if (!row.command.empty())
            rows[from_view(row.command)] << QKeySequence::fromString(from_view(row.keys), QKeySequence::PortableText);
    }

    QStringList wrong;
    for (auto command = commands.cbegin(); command != commands.cend(); ++command) {
        // A command with no keys and no row is fine, such as a menu title; a command with no keys
        // but with rows still falls through and is reported.
        if (command.value().isEmpty() && !rows.contains(command.key()))
            continue;
        // QMap::value gives an empty list for a missing name, so a command with keys but no row is
        // compared against nothing and reported; for example a new action on Ctrl+Shift+Y yields
        // "Novo1 has Ctrl+Shift+Y against its rows".
        if (rows.value(command.key()) != command.value()) {
            QStringList keys;
            for (const QKeySequence& key : command.value())
                keys << key.toString(QKeySequence::PortableText);
            // The exact wording is matched by a_key_without_a_row_is_caught, so changing it means
            // changing those expectations.
            wrong << command.key() + QStringLiteral(" has ") + keys.join(u',') + QStringLiteral(" against its rows");
        }
    }
    // The other direction: a row whose command matches no objectName collected above is a key the
    // table promises and the window lacks.
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        if (!commands.contains(row.key()))
            wrong << QStringLiteral("no command ") + row.key();
    }
    return wrong;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot named with _data fills a table of rows, and the
// slot of the same name without it runs once per row, reading the columns through QFETCH.
class tst_window_texts : public QObject {
    Q_OBJECT

private slots:
    void title_errors_and_hint_data();
    void title_errors_and_hint();
    void file_change_notices_data();
    void file_change_notices();
    void error_box_shows_its_whole_title();
    void open_dialog_speaks_serbian();
    void one_font_data();
    void one_font();
    void every_key_has_its_row();
    void a_key_without_a_row_is_caught();
    void keys_window_lists_the_table();
    void about_box();
};

// Each row is a script of steps run on a fresh window in a fresh folder, and the state that must
// follow: title, file on show, error boxes in order, and whether the hint is visible.
void tst_window_texts::title_errors_and_hint_data()
{
    QTest::addColumn<QString>("steps");       // ";" between steps (see title_errors_and_hint)
    QTest::addColumn<QString>("title");       // the window's title after them
    QTest::addColumn<QString>("shown");       // the file on show, "" for none
    // Each error is its box's text and informative line joined by " | "; {dir} is replaced by the
    // temporary folder's path before comparing.
    QTest::addColumn<QStringList>("errors");  // "text | informative line", {dir} the row's folder
    QTest::addColumn<bool>("hint");           // the first-run hint on show

    // a.bin: 1000 bytes; b.bin: 3000 bytes; empty: 0 bytes; sub: a folder;
    // missing: no such file; all in the row's folder.
    QTest::newRow("before any open") << ""
                                     << "Vantrel 1.1"
                                     << "" << QStringList{} << true;
    // A cancelled dialog before any open changes nothing: no title part, no error, the hint stays.
    QTest::newRow("a cancel before any open") << "cancel"
                                              << "Vantrel 1.1"
                                              << "" << QStringList{} << true;
    QTest::newRow("an open") << "open a.bin"
                             << "a.bin - Vantrel 1.1"
                             << "a.bin" << QStringList{} << false;
    // A failed first open leaves nothing on show, so the title stays bare and the hint remains,
    // while the box still names the file asked for.
    QTest::newRow("a failed first open") << "open missing"
                                         << "Vantrel 1.1"
                                         << "" << QStringList{"File not found. | Fajl \"missing\" u folderu {dir}"}
                                         << true;
    QTest::newRow("an empty file first") << "open empty"
                                         << "Vantrel 1.1"
                                         << "" << QStringList{"File is empty. | Fajl \"empty\" u folderu {dir}"}
                                         << true;
    // The error names "missing" while the title and the status panel keep a.bin, the file still on
    // show.
    QTest::newRow("a failed open names the file asked for, not the one on show")
        << "open a.bin; open missing"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"File not found. | Fajl \"missing\" u folderu {dir}"} << false;
    QTest::newRow("a folder") << "open a.bin; open sub"
                              << "a.bin - Vantrel 1.1"
                              << "a.bin" << QStringList{"Is a folder. | Fajl \"sub\" u folderu {dir}"} << false;
    QTest::newRow("a second open") << "open a.bin; open b.bin"
                                   << "b.bin - Vantrel 1.1"
                                   << "b.bin" << QStringList{} << false;
    QTest::newRow("a cancel with a file on show") << "open a.bin; cancel"
                                                  << "a.bin - Vantrel 1.1"
                                                  << "a.bin" << QStringList{} << false;
    QTest::newRow("a reload") << "open a.bin; reload"
                              << "a.bin - Vantrel 1.1"
                              << "a.bin" << QStringList{} << false;
    // The reload fails because a.bin is gone, yet the title and panel keep a.bin: what was read
    // stays on show.
    QTest::newRow("a reload of a file deleted")
        << "open a.bin; delete a.bin; reload"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"File not found. | Fajl \"a.bin\" u folderu {dir}"} << false;
    // a.bin shrinks from 1000 to 300 bytes after it was read, so turning a page asks for bytes
    // past the new end.
    QTest::newRow("a page that can no longer be read")
        << "open a.bin; truncate a.bin 300; key PgDown"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"Read beyond end of file. | Fajl \"a.bin\" u folderu {dir}"} << false;
    QTest::newRow("a drop") << "drop b.bin"
                            << "b.bin - Vantrel 1.1"
                            << "b.bin" << QStringList{} << false;
    QTest::newRow("a failed drop with a file on show")
        << "open a.bin; drop missing"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"File not found. | Fajl \"missing\" u folderu {dir}"} << false;
    // The command-line path goes straight to open_confirmed, with no dialog and no file on show
    // before it.
    QTest::newRow("a name from the command line")
        << "command-line missing"
        << "Vantrel 1.1"
        << "" << QStringList{"File not found. | Fajl \"missing\" u folderu {dir}"} << true;
    // The file compared with the one on show: named in the title while compared,
    // and every error about it names it, whenever it comes.
    QTest::newRow("a comparison") << "open a.bin; compare b.bin"
                                  << "a.bin : b.bin - Vantrel 1.1"
                                  << "a.bin" << QStringList{} << false;
    // The compare fails, so the title loses its " : " part and shows only a.bin.
    QTest::newRow("a FIFO to compare with")
        << "open a.bin; fifo pipe; compare pipe"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"Not a regular file. | Fajl \"pipe\" u folderu {dir}"} << false;
    // A name starting with "/" is used as given, so the error's folder is /dev rather than the
    // temporary folder.
    QTest::newRow("a character device to compare with")
        << "open a.bin; compare /dev/zero"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"Not a regular file. | Fajl \"zero\" u folderu /dev"} << false;
    QTest::newRow("a folder to compare with")
        << "open a.bin; compare sub"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"Is a folder. | Fajl \"sub\" u folderu {dir}"} << false;
    QTest::newRow("the compared file deleted before F7")
        << "open a.bin; compare b.bin; delete b.bin; key F7"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"File not found. | Fajl \"b.bin\" u folderu {dir}"} << false;
    QTest::newRow("the compared file replaced before a summary")
        << "open a.bin; compare b.bin; replace b.bin; summary"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"File was replaced. | Fajl \"b.bin\" u folderu {dir}"} << false;
    QTest::newRow("the compared file cut short before a page turn")
        << "open a.bin; compare b.bin; truncate b.bin 300; key PgDown"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{"Read beyond end of file. | Fajl \"b.bin\" u folderu {dir}"} << false;
    // c.bin is made by the test body (500 bytes) even though the comment above lists only the
    // other names.
    QTest::newRow("the compared file deleted, then another opened")
        << "open a.bin; compare b.bin; delete b.bin; open c.bin"
        << "c.bin - Vantrel 1.1"
        << "c.bin" << QStringList{} << false;
    QTest::newRow("the compared file deleted, then another dropped")
        << "open a.bin; compare b.bin; delete b.bin; drop c.bin"
        << "c.bin - Vantrel 1.1"
        << "c.bin" << QStringList{} << false;
    // With the compared file gone, a reload of the open file raises no error, as the empty error
    // list requires.
    QTest::newRow("the compared file deleted, then the open one reloaded")
        << "open a.bin; compare b.bin; delete b.bin; reload"
        << "a.bin - Vantrel 1.1"
        << "a.bin" << QStringList{} << false;
    // The find error concerns no file, so its informative line is empty and the expected text ends
    // in " | ".
    QTest::newRow("an error about no file") << "open a.bin; find GZ"
                                            << "a.bin - Vantrel 1.1"
                                            << "a.bin" << QStringList{"Not a hex byte: \"GZ\" | "} << false;
}

// Steps: "open NAME" through the dialog; "cancel" the dialog; "reload" by F5;
// "delete NAME"; "truncate NAME SIZE"; "replace NAME" by another file renamed
// over it; "fifo NAME" made; "key PgDown" in the table, "key F7" to the next
// difference; "drop NAME" on the window; "command-line NAME" as the command line
// opens it; "find HEX", a find of a hex text; "compare NAME" through "Uporedi
// sa..."; "summary", "Rezultat poredjenja". A NAME from "/" is taken as it is.
void tst_window_texts::title_errors_and_hint()
{
    QFETCH(QString, steps);
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QFETCH(QStringList, errors);
    QFETCH(bool, hint);

    // The temporary folder and everything in it is removed when dir goes out of scope at the end
    // of each row.
    QTemporaryDir dir;
    // Names are resolved inside the row's folder unless absolute, as with /dev/zero.
    const auto path = [&dir](const QString& name) { return name.startsWith(u'/') ? name : dir.filePath(name); };
    (void)make_fixture_file(dir, QStringLiteral("a.bin"), 1000);
    (void)make_fixture_file(dir, QStringLiteral("b.bin"), 3000);
    (void)make_fixture_file(dir, QStringLiteral("c.bin"), 500);
    (void)make_fixture_file(dir, QStringLiteral("empty"), 0);
    // sub is the folder that the "open sub" and "compare sub" rows use.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    editor_fixture f;
    Teditor& w = f.window();
    // SkipEmptyParts makes an empty steps string run no steps, and the split on spaces below drops
    // the blanks around each ";".
    for (const QString& step : steps.split(u';', Qt::SkipEmptyParts)) {
        const QStringList words = step.split(u' ', Qt::SkipEmptyParts);
        const QString& verb = words.at(0);
        if (verb == u"open") {
            f.open(path(words.at(1)));
        } else if (verb == u"cancel") {
            f.cancel_open();
        } else if (verb == u"reload") {
            QTest::keyClick(&w, Qt::Key_F5);
        } else if (verb == u"delete") {
            QVERIFY(QFile::remove(path(words.at(1))));
        } else if (verb == u"truncate") {
            // POSIX truncate takes a local 8-bit path, hence encodeName; SIZE is in bytes.
            QVERIFY(::truncate(QFile::encodeName(path(words.at(1))).constData(), words.at(2).toLongLong()) == 0);
        } else if (verb == u"replace") {
            (void)make_fixture_file(dir, QStringLiteral("other"), 3000);
            // rename puts a new 3000-byte file under the old name, so the name now refers to a
            // different file rather than the same one changed.
            QVERIFY(::rename(QFile::encodeName(path(QStringLiteral("other"))).constData(),
                             QFile::encodeName(path(words.at(1))).constData()) == 0);
        } else if (verb == u"fifo") {
            // A named pipe is not a regular file, which the compare row expects to be refused.
            QVERIFY(::mkfifo(QFile::encodeName(path(words.at(1))).constData(), 0600) == 0);
        } else if (verb == u"key" && words.at(1) == u"PgDown") {
            // PageDown goes to the table widget, where page movement is handled.
            QTest::keyClick(w.form().tabela, Qt::Key_PageDown);
            // The read error found during the page turn is reported afterwards, so pending events
            // run before the checks.
            QCoreApplication::processEvents();  // an error found as the page turned comes after it
        } else if (verb == u"key" && words.at(1) == u"F7") {
            QTest::keyClick(&w, Qt::Key_F7);
            // F7's search is waited for through the fixture, and the step fails if the wait
            // returns false.
            QVERIFY(f.wait_for_scan());
        } else if (verb == u"compare") {
            f.compare_with(path(words.at(1)));
        } else if (verb == u"summary") {
            // The action is looked up by objectName; the summary runs before errors are checked,
            // so it is waited for too.
            w.findChild<QAction*>(QStringLiteral("Rezultatporedjenja1"))->trigger();
            QVERIFY(f.wait_for_scan());
        } else if (verb == u"drop") {
            // Events run after the drop so that the open it triggers completes before the checks.
            QVERIFY(drop_urls(w, {QUrl::fromLocalFile(path(words.at(1)))}));
            QCoreApplication::processEvents();
        } else if (verb == u"command-line") {
            // open_confirmed takes the path as local 8-bit bytes in a std::string, as a
            // command-line argument arrives.
            guarded([&] { w.open_confirmed(QFile::encodeName(path(words.at(1))).toStdString()); });
        } else if (verb == u"find") {
            // The fixture answers the find dialog with this request, so it must be set before
            // Trazi1 fires; "GZ" is not a hex byte and gives an error with no file.
            find_request request;
            request.pattern = words.at(1);
            request.hex = true;
            f.set_find_answer(request);
            w.form().Trazi1->trigger();
        } else {
            // An unknown verb fails the row with its text, so a typo in the data cannot pass
            // silently.
            QFAIL(qPrintable(QStringLiteral("no step ") + step));
        }
    }

    QCOMPARE(w.windowTitle(), title);
    const QString shown_path = shown.isEmpty() ? QString() : path(shown);
    // Panel 4 is the fifth; its tooltip and the window's accessible description both hold the
    // shown file's full path, or an empty QString when nothing is shown.
    QCOMPARE(w.form().StatusBar->panel_tooltip(4), shown_path);
    QCOMPARE(w.accessibleDescription(), shown_path);
    QStringList seen;
    // Every error box the fixture recorded, in order, must carry the application's title; only
    // text and informative line vary.
    for (const error_shown& error : f.errors()) {
        QCOMPARE(error.title, application_title());
        seen << error.text + QStringLiteral(" | ") + error.informative;
    }
    // replaceInStrings changes errors in place and returns it, so the comparison sees the real
    // folder path.
    QCOMPARE(seen, errors.replaceInStrings(QStringLiteral("{dir}"), dir.path()));

    const QLabel* first_run = hint_of(w);
    QVERIFY(first_run != nullptr);
    // The hint and the editor group are never visible together: one stands in for the other.
    QCOMPARE(first_run->isVisible(), hint);
    QCOMPARE(w.form().grupa_editor->isVisible(), !hint);
    QCOMPARE(first_run->text(), QStringLiteral("Otvori fajl (Ctrl+O) ili ga prevuci ovde"));
    // Centred in the client area above the status bar.
    QCOMPARE(first_run->alignment(), Qt::AlignCenter);
    // Exact pixels: the label starts at the client's top-left corner and spans 657 by 358.
    QCOMPARE(first_run->geometry(), QRect(0, 0, 657, 358));
}

// Each row changes the open file on disk one way and names the notice text and tooltip's first
// line that must appear.
void tst_window_texts::file_change_notices_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("text");     // the fifth panel's
    QTest::addColumn<QString>("tooltip");  // its first line; the second is the path
    QTest::newRow("changed") << "grow"
                             << "Promenjen, F5"
                             << "Fajl je na disku promenjen (velicina ili vreme izmene) posle citanja. "
                                "Prikazano je ono sto je procitano; F5 ga cita ponovo.";
    QTest::newRow("replaced") << "replace"
                              << "Zamenjen"
                              << "Pod imenom fajla je sada drugi fajl. Prikazan je onaj koji je otvoren; "
                                 "novi se otvara sa Otvori.";
    QTest::newRow("deleted") << "delete"
                             << "Obrisan"
                             << "Fajl je obrisan sa diska. Prikazan je i dalje, dok je otvoren.";
}

void tst_window_texts::file_change_notices()
{
    QFETCH(QString, change);
    QFETCH(QString, text);
    QFETCH(QString, tooltip);

    QTemporaryDir dir;
    const QString path = make_fixture_file(dir, QStringLiteral("watched"), 1000);
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    const Tstatus_bar& bar = *w.form().StatusBar;
    // Before any change, panel 4 has no icon and its tooltip is only the path.
    QVERIFY(bar.panel_icon(4).isNull());
    QCOMPARE(bar.panel_tooltip(4), path);

    // The std calls below take the path as local 8-bit bytes.
    const std::string name = QFile::encodeName(path).toStdString();
    if (change == u"grow") {
        // Rewriting with 2000 bytes changes the size read from 1000, which is what the notice
        // reports.
        test::write_fixture_file(name, 2000);
    } else if (change == u"replace") {
        // Writing beside the file and renaming over it leaves a different file under the same
        // name.
        test::write_fixture_file(name + ".new", 1000);
        QVERIFY(std::rename((name + ".new").c_str(), name.c_str()) == 0);
    } else {
        QVERIFY(::unlink(name.c_str()) == 0);
    }
    // The change is noticed asynchronously, so the panel text is polled for up to five seconds.
    QVERIFY(QTest::qWaitFor([&] { return bar.panel_text(4) == text; }, 5000));
    QVERIFY(!bar.panel_icon(4).isNull());
    // The tooltip is two lines: the notice, a newline, then the path.
    QCOMPARE(bar.panel_tooltip(4), tooltip + u'\n' + path);
    // The pointer over the panel shows it.
    const QPoint over = bar.panel_rect(4).center();
    // A ToolTip help event with local and global positions is sent straight to the status bar, as
    // hovering would produce.
    QHelpEvent help(QEvent::ToolTip, over, w.form().StatusBar->mapToGlobal(over));
    QApplication::sendEvent(w.form().StatusBar, &help);
    // The tooltip appears through the event loop, so visibility is polled.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tooltip + u'\n' + path);
    // Hidden so the tooltip does not linger after this row.
    QToolTip::hideText();

    // A reload that works takes the notice, its icon and its words away.
    if (change == u"grow") {
        // F5 reads the 2000-byte file again; only the grow case is reloaded here, since it is the
        // case where the file can be read again under its name.
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(bar.panel_text(4), QString());
        QVERIFY(bar.panel_icon(4).isNull());
        QCOMPARE(bar.panel_tooltip(4), path);
    }
}

void tst_window_texts::error_box_shows_its_whole_title()
{
    // A title longer than both texts, so only the title can make the box this wide.
    const QString title = QStringLiteral("A program whose name is far longer than any text of its box");
    const std::unique_ptr<QMessageBox> box =
        make_error_box(title, QStringLiteral("File not found."), QStringLiteral("Fajl \"x\" u folderu /tmp"), nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(box->text(), QStringLiteral("File not found."));
    QCOMPARE(box->informativeText(), QStringLiteral("Fajl \"x\" u folderu /tmp"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    // The bold title font measures how wide the title's text is drawn; the box must exceed that
    // width.
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    bold.setBold(true);
    QVERIFY2(box->width() > QFontMetrics(bold).horizontalAdvance(title),
             qPrintable(QStringLiteral("%1 wide").arg(box->width())));

    // The file's line reads whole, not wrapped at each space as Qt would.
    const QString line = QStringLiteral("Fajl \"izvestaj-2026.bin\" u folderu /home/ana/Dokumenti/2026");
    const std::unique_ptr<QMessageBox> file_box =
        make_error_box(QStringLiteral("vantrel"), QStringLiteral("File not found."), line, nullptr);
    file_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(file_box.get()));
    // QMessageBox gives its informative label this object name; null would mean the label is
    // missing.
    const auto* informative = file_box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    QVERIFY(informative != nullptr);
    QCOMPARE(informative->text(), line);
    // A height under two line spacings means the path reads on one line.
    QVERIFY2(informative->contentsRect().height() < 2 * informative->fontMetrics().lineSpacing(),
             qPrintable(QStringLiteral("%1 high").arg(informative->contentsRect().height())));

    // A short title leaves the box as wide as Qt makes it for its texts.
    const std::unique_ptr<QMessageBox> plain =
        make_error_box(QStringLiteral("vantrel"), QStringLiteral("File not found."), QString(), nullptr);
    plain->show();
    QVERIFY(QTest::qWaitForWindowExposed(plain.get()));
    // The plain box, with a short title and no informative line, must be narrower, so the width
    // above comes from the title.
    QVERIFY(plain->width() < box->width());
}

void tst_window_texts::open_dialog_speaks_serbian()
{
    editor_fixture f;
    QFileDialog* dialog = f.window().dialog_otvori();
    // The window title and the five label texts are compared in one list so that a failure shows
    // all of them.
    QCOMPARE((QStringList{dialog->windowTitle(), dialog->labelText(QFileDialog::LookIn),
                          dialog->labelText(QFileDialog::FileName), dialog->labelText(QFileDialog::FileType),
                          dialog->labelText(QFileDialog::Accept), dialog->labelText(QFileDialog::Reject)}),
             (QStringList{"Otvori", "Folder:", "&Ime fajla:", "Vrsta fajlova:", "&Otvori", "Odustani"}));
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Svi fajlovi (*)")});

    // The dialog's file model supplies the column headers of its detail view; the first four are
    // checked.
    const auto* model = dialog->findChild<QFileSystemModel*>();
    QVERIFY(model != nullptr);
    QStringList columns;
    for (int column = 0; column < 4; ++column)
        columns << model->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(columns, (QStringList{"Ime", "Velicina", "Vrsta", "Izmenjen"}));

    QStringList tips;
    for (const char* button :
         {"backButton", "forwardButton", "toParentButton", "newFolderButton", "listModeButton", "detailModeButton"}) {
        // Qt's widget-based file dialog names its tool buttons this way; a missing one fails with
        // its name.
        const auto* tool = dialog->findChild<QToolButton*>(QString::fromLatin1(button));
        QVERIFY2(tool != nullptr, button);
        tips << tool->toolTip();
    }
    QCOMPARE(tips, (QStringList{"Nazad", "Napred", "Folder iznad", "Novi folder", "Spisak", "Detalji"}));

    // The list's context menu.
    QStringList commands;
    // All actions under the dialog, in no set order, so each expected command is checked by
    // containment.
    for (const QAction* action : dialog->findChildren<QAction*>()) {
        if (!action->text().isEmpty())
            commands << action->text();
    }
    for (const char* command : {"&Preimenuj", "&Obrisi", "Prikazi &skrivene fajlove", "&Novi folder"})
        QVERIFY2(commands.contains(QString::fromLatin1(command)), qPrintable(commands.join(u'|')));

    // A text field's context menu, the name field's as every other's.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    // createStandardContextMenu hands the new menu to the caller, so unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(name->createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            items << action->text().section(u'\t', 0, 0);
    }
    QCOMPARE(items, (QStringList{"&Ponisti", "&Vrati", "Ise&ci", "&Kopiraj", "&Nalepi", "Obrisi", "Izaberi sve"}));
}

// One row for each kind of window whose font must match the others.
void tst_window_texts::one_font_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("the application") << "application";
    QTest::newRow("a menu") << "menu";
    QTest::newRow("a message box") << "message box";
    QTest::newRow("the open dialog") << "open dialog";
    QTest::newRow("the inspector") << "inspector";
    QTest::newRow("the list of keys") << "keys";
}

void tst_window_texts::one_font()
{
    QFETCH(QString, what);
    editor_fixture f;
    Teditor& w = f.window();
    QFont font;
    if (what == u"application") {
        font = QApplication::font();
    } else if (what == u"menu") {
        font = w.form().Editor1->font();
    } else if (what == u"message box") {
        // The box is a temporary; its font is copied before the unique_ptr destroys it at the end
        // of the statement.
        font = make_error_box(QStringLiteral("vantrel"), QStringLiteral("x"), QString(), &w)->font();
    } else if (what == u"open dialog") {
        font = w.dialog_otvori()->font();
    } else if (what == u"inspector") {
        QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(part_of<Tinspector_controller>(w).inspector() != nullptr);
        font = part_of<Tinspector_controller>(w).inspector()->font();
    } else {
        // F1 creates the list of keys, which does not exist before it.
        QTest::keyClick(&w, Qt::Key_F1);
        QVERIFY(w.findChild<Thelp*>()->keys_window() != nullptr);
        font = w.findChild<Thelp*>()->keys_window()->list()->font();
    }
    // Each font must use the viewer font's family at 8 points, the window's own size.
    QCOMPARE(font.family(), viewer_font().family());
    QCOMPARE(font.pointSize(), 8);
    QCOMPARE(font.pointSize(), w.font().pointSize());
}

void tst_window_texts::every_key_has_its_row()
{
    editor_fixture f;
    // The disagreements are joined into the failure message so that each one shows.
    const QStringList wrong = keys_against_table(f.window());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
    // Keys the table gives, as the menus have them.
    QCOMPARE(f.window().form().Otvori1->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(f.window().form().Tasteri1->shortcut(), QKeySequence(QStringLiteral("F1")));
    QCOMPARE(f.window().form().Trazinazad1->shortcut(), QKeySequence(QStringLiteral("Shift+F3")));
}

// Each case adds one disagreement, checks the exact message, then undoes it, so every check sees
// only its own; the last comparison shows the window agrees again.
void tst_window_texts::a_key_without_a_row_is_caught()
{
    editor_fixture f;
    Teditor& w = f.window();
    // A command added to a menu with a key the table does not have.
    auto* added = new QAction(QStringLiteral("Novo"), &w);
    added->setObjectName(QStringLiteral("Novo1"));
    added->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
    w.form().Prikaz1->addAction(added);
    QCOMPARE(keys_against_table(w), QStringList{"Novo1 has Ctrl+Shift+Y against its rows"});
    // Deleting the QAction removes it from the menu it was added to.
    delete added;

    // A key changed after the table set it.
    w.form().Trazi1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    QCOMPARE(keys_against_table(w), QStringList{"Trazi1 has Ctrl+Shift+F against its rows"});
    // Restored so that the next case reports only the new shortcut.
    w.form().Trazi1->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));

    // A shortcut of the window's own.
    auto* key = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")), &w);
    key->setObjectName(QStringLiteral("taster_novi"));
    QCOMPARE(keys_against_table(w), QStringList{"taster_novi has Ctrl+Shift+Z against its rows"});
    delete key;
    QCOMPARE(keys_against_table(w), QStringList());
}

void tst_window_texts::keys_window_lists_the_table()
{
    editor_fixture f;
    Teditor& w = f.window();
    // The list of keys does not exist until F1 first asks for it.
    QCOMPARE(w.findChild<Thelp*>()->keys_window(), nullptr);
    QCOMPARE(w.form().Pomoc1->title(), QStringLiteral("Po&moc"));
    QStringList items;
    for (const QAction* item : w.form().Pomoc1->actions())
        items << item->text();
    QCOMPARE(items, (QStringList{"Tasteri", "O programu"}));
    // The help menu is the last entry of the menu bar.
    QCOMPARE(w.form().MainMenu1->actions().last(), w.form().Pomoc1->menuAction());

    QTest::keyClick(&w, Qt::Key_F1);
    Tkeys_window* keys = w.findChild<Thelp*>()->keys_window();
    QVERIFY(keys != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(keys));
    QCOMPARE(keys->windowTitle(), QStringLiteral("Tasteri"));
    QVERIFY(!keys->isModal());

    const QTableWidget& list = *keys->list();
    // One list row per table entry, in the same order, as the loop below relies on.
    QCOMPARE(list.rowCount(), static_cast<int>(key_table().size()));
    QStringList header;
    for (int column = 0; column < list.columnCount(); ++column)
        header << list.horizontalHeaderItem(column)->text();
    QCOMPARE(header, (QStringList{"Taster", "Radnja", "Meni"}));
    // Keyed by key text, so a key listed twice keeps only its last row's menu.
    QMap<QString, QString> menu_of;  // the keys of each row, and the menu command it names
    for (int r = 0; r < list.rowCount(); ++r) {
        const key_row& row = key_table()[static_cast<std::size_t>(r)];
        QCOMPARE(list.item(r, 0)->text(), from_view(row.keys));
        QCOMPARE(list.item(r, 1)->text(), from_view(row.what));
        menu_of[list.item(r, 0)->text()] = list.item(r, 2)->text();
    }
    QCOMPARE(menu_of.value(QStringLiteral("Ctrl+O")), QStringLiteral("Editor > Otvori"));
    QCOMPARE(menu_of.value(QStringLiteral("Shift+F3")), QStringLiteral("Editor > Trazi nazad"));
    QCOMPARE(menu_of.value(QStringLiteral("Ctrl+H")), QStringLiteral("Prikaz > Hex"));
    QCOMPARE(menu_of.value(QStringLiteral("F1")), QStringLiteral("Pomoc > Tasteri"));
    // Keys outside every menu leave the third column empty.
    QCOMPARE(menu_of.value(QStringLiteral("F10")), QString());  // the window's own key, in no menu
    QCOMPARE(menu_of.value(QStringLiteral("Tocak misa")), QString());

    // Every column shows whole.
    for (int column = 0; column < list.columnCount() - 1; ++column) {
        for (int r = 0; r < list.rowCount(); ++r)
            QVERIFY(list.fontMetrics().horizontalAdvance(list.item(r, column)->text()) <= list.columnWidth(column));
    }

    // F1 again brings back the same list; Escape closes it.
    QTest::keyClick(keys, Qt::Key_Escape);
    QVERIFY(!keys->isVisible());
    // After Escape, the main window is activated again so that the next F1 reaches it.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    // The second F1 shows the same window object again rather than creating a new one.
    QCOMPARE(w.findChild<Thelp*>()->keys_window(), keys);
    QVERIFY(keys->isVisible());
    // Nothing in opening, closing and reopening the list raised an error box.
    QVERIFY(f.errors().empty());
}

void tst_window_texts::about_box()
{
    editor_fixture f;
    f.window().form().Oprogramu1->trigger();
    // Triggering the action records exactly one about text in the fixture.
    QCOMPARE(f.about_texts().size(), qsizetype{1});
    const QString& text = f.about_texts().front();
    // Each part is checked by containment, so the rest of the text may change freely.
    for (const char* part : {"<b>Vantrel 1.1</b>", "<a href=\"https://github.com/vantrel/vantrel\">", "MIT License",
                             "Copyright (c) 2026 The Vantrel developers",
                             "Permission is hereby granted, free of charge, to any person obtaining a copy of this "
                             "software"})
        QVERIFY2(text.contains(QString::fromLatin1(part)), part);
    QVERIFY(f.errors().empty());
}

// QTEST_MAIN creates the application and runs every test slot; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_window_texts)
#include "tst_window_texts.moc"
