// The window in its two languages: the translations in the repository are whole,
// a walk over every text the window, its menus, its panes and its dialogs show
// finds only words of the language chosen, a choice made in the menu while panes
// and the list of keys are open changes all of them and back, and the program
// starts in English when its command line or its environment asks for it.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QXmlStreamReader>

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "editor_fixture.h"
#include "ui/base/error_box.h"
#include "ui/base/language.h"
#include "ui/find/find_dialog.h"
#include "ui/panes/mark_dialog.h"
#include "ui/panes/marks_model.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/strings_model.h"
#include "ui/panes/strings_pane.h"
#include "ui/panes/tool_pane.h"
#include "ui/window/help.h"
#include "ui/window/key_table.h"

using namespace vantrel;
using namespace vantrel::testing;

Q_DECLARE_METATYPE(vantrel::language)

namespace {

// One message of a .ts file.
struct ts_message {
    QString context;
    QString source;
    QString type;              // "unfinished", "vanished", "obsolete" or none
    QStringList translations;  // one, or a form for each number
    bool numerus = false;
};

// The messages of the .ts file `name` of the repository; `error` says what kept
// it from being read whole.
std::vector<ts_message> read_ts(const QString& name, QString& error)
{
    std::vector<ts_message> messages;
    QFile file(QStringLiteral(VANTREL_TRANSLATIONS "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    ts_message message;
    bool in_message = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"message") {
            messages.push_back(message);
            in_message = false;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"message") {
            message = {context, {}, {}, {}, xml.attributes().value(QLatin1String("numerus")) == u"yes"};
            in_message = true;
        } else if (xml.name() == u"name" && !in_message) {
            context = xml.readElementText();
        } else if (xml.name() == u"source" && in_message) {
            message.source = xml.readElementText();
        } else if (xml.name() == u"translation" && in_message) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            if (!message.numerus)
                message.translations << xml.readElementText();
        } else if (xml.name() == u"numerusform" && in_message) {
            message.translations << xml.readElementText();
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return messages;
}

// The lower-case words of `text`: its runs of letters. A mnemonic's "&" is no
// break, markup and web addresses hold no words of the window's language, nor do
// hex numbers (0x1F) with the byte's character after them (0x41 'A'), code
// points (U+0041), and the placeholders of a translatable text (%1, %n) are none.
QStringList words_of(QString text)
{
    text.remove(u'&');
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    static const QRegularExpression address(QStringLiteral("\\S+://\\S+"));
    static const QRegularExpression placeholder(QStringLiteral("%L?[0-9]+|%n"));
    static const QRegularExpression number(QStringLiteral("\\b0x[0-9A-Fa-f]+\\b( '[^']+')?|\\bU\\+[0-9A-F]{4,6}\\b"));
    text.remove(address);
    text.remove(placeholder);
    text.remove(number);
    QStringList words;
    QString word;
    for (const QChar c : text + u' ') {
        if (c.isLetter()) {
            word += c.toLower();
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    return words;
}

// The words each language's texts are written in: Serbian, the source of the
// window's words and the translation of Qt's; English, the other way round.
struct vocabulary {
    QSet<QString> serbian;
    QSet<QString> english;
};

vocabulary read_vocabulary()
{
    vocabulary known;
    QString error;
    const auto add = [](QSet<QString>& to, const QString& text) {
        for (const QString& word : words_of(text))
            to.insert(word);
    };
    for (const ts_message& m : read_ts(QStringLiteral("vantrel_en.ts"), error)) {
        add(known.serbian, m.source);
        for (const QString& t : m.translations)
            add(known.english, t);
    }
    for (const ts_message& m : read_ts(QStringLiteral("vantrel_sr.ts"), error)) {
        for (const QString& t : m.translations)
            add(known.serbian, t);
    }
    for (const ts_message& m : read_ts(QStringLiteral("qt_words_sr.ts"), error)) {
        add(known.english, m.source);
        for (const QString& t : m.translations)
            add(known.serbian, t);
    }
    return known;
}

// The texts the original window shows in both languages as they are (the Ekran
// group's labels, the viewer's frame), and the language menu's, each in its own
// language.
const QStringList kept_phrases = {QStringLiteral("grupa_editor"),
                                  QStringLiteral("Char(eng):"),
                                  QStringLiteral("Char(slo):"),
                                  QStringLiteral("Ord:"),
                                  QStringLiteral("Hex:"),
                                  QStringLiteral("Binary:"),
                                  QStringLiteral("Jezik / Language"),
                                  QStringLiteral("Srpski"),
                                  QStringLiteral("English")};

// One text on screen and where it was found.
struct shown_text {
    QString where;
    QString text;
};
using shown_texts = std::vector<shown_text>;

QStringList lines_of(const shown_texts& texts)
{
    QStringList lines;
    for (const shown_text& t : texts)
        lines << t.where + QStringLiteral(": ") + t.text;
    return lines;
}

void add_text(shown_texts& texts, const QString& where, const QString& text)
{
    if (!text.trimmed().isEmpty())
        texts.push_back({where, text});
}

QString name_of(const QObject& object)
{
    return object.objectName().isEmpty() ? QString::fromLatin1(object.metaObject()->className()) : object.objectName();
}

void collect_action(shown_texts& texts, const QAction& action, const QString& above)
{
    const QString where = above + QStringLiteral(" > ") + name_of(action);
    add_text(texts, where, action.text());
    add_text(texts, where + QStringLiteral(" tooltip"), action.toolTip());
    add_text(texts, where + QStringLiteral(" status"), action.statusTip());
    add_text(texts, where + QStringLiteral(" what"), action.whatsThis());
    if (const QMenu* menu = action.menu()) {
        add_text(texts, where + QStringLiteral(" title"), menu->title());
        for (const QAction* item : menu->actions())
            collect_action(texts, *item, where);
    }
}

// The heads of `view`'s columns and the texts of its rows (up to a screenful
// more than any list here holds).
void collect_view(shown_texts& texts, const QAbstractItemView& view, const QString& where)
{
    const QAbstractItemModel* model = view.model();
    if (model == nullptr)
        return;
    const QModelIndex root = view.rootIndex();
    for (int column = 0; column < model->columnCount(root); ++column)
        add_text(texts, where + QStringLiteral(" head"), model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < std::min(model->rowCount(root), 200); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex cell = model->index(row, column, root);
            const QString at = where + QStringLiteral(" %1,%2").arg(row).arg(column);
            add_text(texts, at, cell.data(Qt::DisplayRole).toString());
            add_text(texts, at + QStringLiteral(" tooltip"), cell.data(Qt::ToolTipRole).toString());
        }
    }
}

// Every text `root` and the widgets in it on screen show: titles, captions,
// fields, lists, tooltips and the names a screen reader reads; the menus of a
// menu bar item by item.
void collect(shown_texts& texts, QWidget& root, const QString& above = {})
{
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        if (!w->isVisible())
            continue;
        const QString where = above + name_of(*w);
        if (w->isWindow() || qobject_cast<QDockWidget*>(w) != nullptr)
            add_text(texts, where + QStringLiteral(" title"), w->windowTitle());
        add_text(texts, where + QStringLiteral(" tooltip"), w->toolTip());
        add_text(texts, where + QStringLiteral(" status"), w->statusTip());
        add_text(texts, where + QStringLiteral(" what"), w->whatsThis());
        add_text(texts, where + QStringLiteral(" name"), w->accessibleName());
        add_text(texts, where + QStringLiteral(" description"), w->accessibleDescription());
        if (const auto* label = qobject_cast<QLabel*>(w))
            add_text(texts, where, label->text());
        if (const auto* button = qobject_cast<QAbstractButton*>(w))
            add_text(texts, where, button->text());
        if (const auto* group = qobject_cast<QGroupBox*>(w))
            add_text(texts, where, group->title());
        if (const auto* field = qobject_cast<QLineEdit*>(w)) {
            add_text(texts, where, field->text());
            add_text(texts, where + QStringLiteral(" placeholder"), field->placeholderText());
        }
        if (const auto* spin = qobject_cast<QSpinBox*>(w)) {
            add_text(texts, where + QStringLiteral(" special"), spin->specialValueText());
            add_text(texts, where + QStringLiteral(" suffix"), spin->suffix());
        }
        if (const auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < std::min(combo->count(), 20); ++i)
                add_text(texts, where + QStringLiteral(" item"), combo->itemText(i));
        }
        if (const auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add_text(texts, where + QStringLiteral(" tab"), tabs->tabText(i));
        }
        if (const auto* view = qobject_cast<QAbstractItemView*>(w))
            collect_view(texts, *view, where);
        if (const auto* status = qobject_cast<Tstatus_bar*>(w)) {
            // The panels of the position, the page and the sizes are the original
            // window's own texts, the same in both languages (checked apart).
            add_text(texts, where + QStringLiteral(" 4"), status->panel_text(4));
            for (int i = 0; i < Tstatus_bar::panel_count; ++i)
                add_text(texts, where + QStringLiteral(" %1 tooltip").arg(i), status->panel_tooltip(i));
        }
        if (qobject_cast<QMenu*>(w) != nullptr || qobject_cast<QMenuBar*>(w) != nullptr) {
            for (const QAction* item : w->actions())
                collect_action(texts, *item, where);
        }
    }
}

// Runs `open`, which brings up a modal dialog, a message box or a popup menu (at
// once, or when a job it starts ends) and waits for it to close: once it is up,
// its texts are added to `texts` and it is closed (cancelled). False when none
// came up.
bool collect_modal(shown_texts& texts, const QString& where, const std::function<void()>& open)
{
    bool seen = false;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* up = QApplication::activePopupWidget();
        if (up == nullptr)
            up = QApplication::activeModalWidget();
        if (up == nullptr || !up->isVisible())
            return;
        look.stop();
        seen = true;
        collect(texts, *up, where + QStringLiteral(": "));
        if (auto* dialog = qobject_cast<QDialog*>(up))
            dialog->reject();
        else
            up->close();
    });
    look.start();
    open();
    (void)QTest::qWaitFor([&] { return seen; }, 20000);
    look.stop();
    return seen;
}

// The texts among `texts` with a word that is not of `chosen`, nor among the
// words both languages share or the names on show (`names`), each with the word.
QStringList foreign_words(const shown_texts& texts, language chosen, const QSet<QString>& names)
{
    static const vocabulary known = read_vocabulary();
    const QSet<QString>& own = chosen == language::serbian ? known.serbian : known.english;
    QStringList found;
    for (const shown_text& t : texts) {
        QString text = t.text;
        for (const QString& phrase : kept_phrases)
            text.remove(phrase);
        QStringList strangers;
        for (const QString& word : words_of(text)) {
            if (!own.contains(word) && !names.contains(word) && !strangers.contains(word))
                strangers << word;
        }
        if (!strangers.isEmpty())
            found << QStringLiteral("%1: \"%2\" (%3)").arg(t.where, t.text, strangers.join(u' '));
    }
    return found;
}

// The words both languages write alike that no translation holds: the program's
// name; the names of the inspector's number types ("int16", "float32"), of the
// byte orders of UTF-16 ("LE", "BE"), of the checksums ("CRC-32", "SHA-256",
// "XXH3-64") and of the units of sizes ("KiB"); the exponent's "e" of a
// floating-point value; and "OK", the button of the original window's error box.
const QSet<QString> shared_words = {QStringLiteral("vantrel"), QStringLiteral("int"), QStringLiteral("uint"),
                                    QStringLiteral("float"),   QStringLiteral("le"),  QStringLiteral("be"),
                                    QStringLiteral("crc"),     QStringLiteral("sha"), QStringLiteral("xxh"),
                                    QStringLiteral("kib"),     QStringLiteral("mib"), QStringLiteral("gib"),
                                    QStringLiteral("e"),       QStringLiteral("ok")};

// The words that are data, not captions, with the shared words: those of `names`
// (the files' and folders' names on show) and of the commands' keys (Qt's names
// of keys, alike in both languages).
QSet<QString> names_on_show(const QStringList& names)
{
    QSet<QString> words = shared_words;
    for (const QString& name : names) {
        for (const QString& word : words_of(name))
            words.insert(word);
    }
    for (const key_row& row : key_table()) {
        if (!row.command.empty()) {
            for (const QString& word : words_of(key_text(row)))
                words.insert(word);
        }
    }
    return words;
}

Ttool_pane* pane_of(QAction* toggle)
{
    return qobject_cast<Ttool_pane*>(toggle->parent());
}

// The toggles of the tool panes in "Prikaz".
QList<QAction*> pane_toggles(Teditor& w)
{
    QList<QAction*> toggles;
    for (QAction* item : w.form().Prikaz1->actions()) {
        if (pane_of(item) != nullptr)
            toggles << item;
    }
    return toggles;
}

// Whether every open pane's job is done: its status line final.
bool panes_settled(const editor_fixture& f)
{
    return f.part<Tmap_controller>().map_stage() == Tmap_controller::stage::done &&
           !f.part<Thistogram_controller>().counting() && !f.part<Tstrings_controller>().listing();
}

}  // namespace

class tst_language : public QObject {
    Q_OBJECT
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/jezik-XXXXXX")};
    QString a_file;
    QString b_file;

    // The window with a file open, its selection, two marks (one past the file's
    // end), a comparison, every tool pane open and settled, and the list of keys.
    void set_up(editor_fixture& f);

private slots:
    void initTestCase();
    void cleanup();
    void translations_are_whole_data();
    void translations_are_whole();
    void every_text_is_of_the_language_data();
    void every_text_is_of_the_language();
    void a_choice_in_the_menu_changes_every_open_text_and_back();
    void the_program_starts_in_the_language_asked_data();
    void the_program_starts_in_the_language_asked();
};

void tst_language::initTestCase()
{
    quiet_offscreen_warnings();
    QVERIFY(dir.isValid());
    // Strings of digits only, so that the strings pane lists no word.
    a_file = make_file_with(dir, QStringLiteral("a.bin"), 4096, {{0, "1234 5678 90"}, {100, "2222222"}});
    b_file = make_file_with(dir, QStringLiteral("b.bin"), 4096, {{0, "1234 5678 90"}, {50, "9"}});
}

void tst_language::cleanup()
{
    set_language(language::serbian);
}

void tst_language::set_up(editor_fixture& f)
{
    Teditor& w = f.window();
    f.open(a_file);
    QCOMPARE(f.error_texts(), QStringList());
    f.compare_with(b_file);
    QVERIFY(f.wait_for_scan());
    f.part<Tmarks_controller>().add({{16, 4, ""}, {5000, 1, ""}});
    w.form().Izaberisve1->trigger();
    const QList<QAction*> toggles = pane_toggles(w);
    QVERIFY(!toggles.isEmpty());
    for (QAction* toggle : toggles)
        toggle->trigger();
    QTRY_VERIFY(panes_settled(f));
    QTest::keyClick(&w, Qt::Key_F1);
    QVERIFY(w.findChild<Thelp*>()->keys_window() != nullptr);
    QTRY_VERIFY(w.findChild<Thelp*>()->keys_window()->isVisible());
}

void tst_language::translations_are_whole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("forms");  // a counted noun's forms in its language
    QTest::newRow("the window's words in English") << "vantrel_en.ts" << 2;
    QTest::newRow("the counted nouns in Serbian") << "vantrel_sr.ts" << 3;
    QTest::newRow("Qt's words in Serbian") << "qt_words_sr.ts" << 3;
}

// lrelease leaves out an entry marked unfinished or vanished, and Qt then shows
// its source (Serbian) in its place; a translation that drops a placeholder
// drops the number or name it stands for.
void tst_language::translations_are_whole()
{
    QFETCH(QString, file);
    QFETCH(int, forms);
    QString error;
    const std::vector<ts_message> messages = read_ts(file, error);
    QCOMPARE(error, QString());
    QVERIFY(!messages.empty());
    static const QRegularExpression placeholder(QStringLiteral("%L?[0-9]+|%n"));
    const auto placeholders = [](const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
            found << m.captured().remove(u'L');
        found.sort();
        found.removeDuplicates();
        return found;
    };
    QStringList faults;
    for (const ts_message& m : messages) {
        const QString at = m.context + QStringLiteral(" \"") + m.source + u'"';
        if (!m.type.isEmpty())
            faults << at + QStringLiteral(" is ") + m.type;
        if (m.numerus && m.translations.size() != forms)
            faults << at + QStringLiteral(" has %1 forms").arg(m.translations.size());
        for (const QString& t : m.translations) {
            if (t.isEmpty())
                faults << at + QStringLiteral(" has no translation");
            else if (placeholders(t) != placeholders(m.source) && !(m.numerus && placeholders(t).isEmpty()))
                faults << at + QStringLiteral(" -> \"") + t + QStringLiteral("\" changes its placeholders");
        }
    }
    QCOMPARE(faults, QStringList());
}

void tst_language::every_text_is_of_the_language_data()
{
    QTest::addColumn<language>("chosen");
    QTest::newRow("Serbian") << language::serbian;
    QTest::newRow("English") << language::english;
}

void tst_language::every_text_is_of_the_language()
{
    QFETCH(language, chosen);
    set_language(chosen);
    editor_fixture f;
    Teditor& w = f.window();
    VANTREL_CHECK(set_up(f));

    shown_texts texts;
    collect(texts, w);
    // A pane floating in a window of its own says the same.
    auto* marks_pane = f.part<Tmarks_controller>().dock();
    marks_pane->setFloating(true);
    QTRY_VERIFY(marks_pane->isVisible());
    collect(texts, *marks_pane, QStringLiteral("floating: "));

    // The open dialog in a folder of files of a few types, with the sizes and dates.
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner")));
    for (const char* name : {"notes.txt", "picture.png", "data"}) {
        QFile file(folder + u'/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2000, 'x'));
    }
    QFileDialog* open = w.dialog_otvori();
    auto* files = open->findChild<QFileSystemModel*>();
    QVERIFY(files != nullptr);
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    open->setDirectory(folder);
    open->show();
    QTRY_VERIFY(!loaded.isEmpty() && files->rowCount(files->index(folder)) == 4);
    collect(texts, *open, QStringLiteral("open: "));
    open->reject();

    // Each dialog and message box the menus bring up, and a pane's context menu.
    // Each row brings its standard dialog back for its run: the fixture's answers
    // would show none.
    const auto standard = [](auto& seam) {
        return [&seam] {
            auto answer = seam.replace({});
            return std::function<void()>([&seam, answer] { (void)seam.replace(answer); });
        };
    };
    const auto no_seam = [] { return std::function<void()>([] {}); };
    const auto context_menu = [](Tpane_list* list) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(list->viewport(), &menu);
    };
    const QString c_file = make_file_with(dir, QStringLiteral("c.bin"), 10, {});
    struct modal_row {
        const char* where;
        std::function<std::function<void()>()> put_standard;  // returns what puts the answer back
        std::function<void()> open;
    };
    const std::vector<modal_row> modals = {
        {"find", standard(find_dialog()), [&] { w.form().Trazi1->trigger(); }},
        {"go to", standard(go_to_dialog()), [&] { w.form().Idina1->trigger(); }},
        {"select", standard(select_dialog()), [&] { w.form().Izaberi1->trigger(); }},
        {"checksums", standard(checksum_dialog()), [&] { w.form().Kontrolnesume1->trigger(); }},
        {"mark", standard(mark_name_dialog()), [&] { w.form().Oznaci1->trigger(); }},
        {"comparison", standard(summary_dialog()), [&] { w.form().Rezultatporedjenja1->trigger(); }},
        {"notice", standard(notice_box()), [&] { w.form().Prethodnaoznaka1->trigger(); }},
        {"question", standard(question_box()),
         [&] {
             f.set_next_file(c_file);
             w.form().Sacuvajizborkao1->trigger();
         }},
        {"about", standard(about_box()), [&] { w.form().Oprogramu1->trigger(); }},
        {"marks menu", no_seam, [&] { context_menu(f.part<Tmarks_controller>().list()); }},
        {"strings menu", no_seam, [&] { context_menu(f.part<Tstrings_controller>().pane()->list()); }},
    };
    for (const modal_row& modal : modals) {
        const std::function<void()> put_back = modal.put_standard();
        const bool up = collect_modal(texts, QString::fromLatin1(modal.where), modal.open);
        put_back();
        QVERIFY2(up, modal.where);
    }
    // "O programu" ends with the license, a legal text kept in its own words.
    for (shown_text& t : texts) {
        if (t.where.startsWith(QStringLiteral("about: ")) && t.text.contains(QStringLiteral("</p><p>")))
            t.text = t.text.section(QStringLiteral("</p><p>"), 0, 2);
    }
    // The results of checksums, which the fixture's answer would never show.
    Tchecksum_results results(&w, {{{0, 4096}, true}, {0x12345678, std::nullopt, 0x1234}});
    results.show();
    collect(texts, results, QStringLiteral("checksum results: "));
    QCOMPARE(f.errors().size(), std::size_t{0});

    // Nothing left out: each pane and dialog said something.
    const QStringList lines = lines_of(texts);
    for (const char* where : {"panel_mapa",
                              "panel_inspektor",
                              "panel_histogram",
                              "panel_oznake",
                              "panel_niske",
                              "prozor_tasteri",
                              "open: ",
                              "find: ",
                              "go to: ",
                              "select: ",
                              "checksums: ",
                              "mark: ",
                              "comparison: ",
                              "notice: ",
                              "question: ",
                              "about: ",
                              "marks menu: ",
                              "strings menu: ",
                              "checksum results: ",
                              "floating: "}) {
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [where](const QString& line) { return line.contains(QLatin1String(where)); }),
                 where);
    }

    // The names on show: the files', the folders' (the dialog's places among them)
    // and, in English, the system's English names of the files' types.
    QStringList names{dir.path(), a_file, b_file, c_file, QDir::homePath(), QDir::rootPath()};
    names << QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The message boxes' title: the program file's name, as the original window's.
    names << QCoreApplication::applicationFilePath();
    if (chosen == language::english) {
        for (const char* name : {"notes.txt", "picture.png"})
            names << QMimeDatabase().mimeTypeForFile(QLatin1String(name), QMimeDatabase::MatchExtension).comment();
        names << QStringLiteral("AM PM");  // English times of day
    }
    const QStringList foreign = foreign_words(texts, chosen, names_on_show(names));
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(u'\n')));

    // The original window's own texts, the same in both languages.
    QCOMPARE(f.panel(0), QStringLiteral("Pozicija= 1x1 (1/256)"));
    QCOMPARE(f.panel(1), QStringLiteral("Slog=1/16"));
    QCOMPARE(f.panel(2), QStringLiteral("1/4096 Bytes"));
    QCOMPARE(f.panel(3), QStringLiteral("0/4 Kbytes"));
    for (const auto& [label, text] : {std::pair{w.form().Label1, "Char(eng):"},
                                      std::pair{w.form().Label2, "Char(slo):"}, std::pair{w.form().Label3, "Ord:"},
                                      std::pair{w.form().Label4, "Hex:"}, std::pair{w.form().Label5, "Binary:"}})
        QCOMPARE(label->text(), QString::fromLatin1(text));
}

void tst_language::a_choice_in_the_menu_changes_every_open_text_and_back()
{
    editor_fixture f;
    Teditor& w = f.window();
    VANTREL_CHECK(set_up(f));
    f.part<Tmarks_controller>().dock()->setFloating(true);
    QTRY_VERIFY(f.part<Tmarks_controller>().dock()->isVisible());
    QVERIFY(w.form().Srpski1->isChecked());
    shown_texts serbian;
    collect(serbian, w);

    w.form().English1->trigger();
    QCOMPARE(current_language(), language::english);
    QVERIFY(w.form().English1->isChecked() && !w.form().Srpski1->isChecked());
    shown_texts english;
    collect(english, w);
    const QStringList foreign = foreign_words(english, language::english, names_on_show({dir.path(), a_file, b_file}));
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(u'\n')));
    // What each pane that was open says now, in English.
    const auto& strings = f.part<Tstrings_controller>();
    QCOMPARE(strings.dock()->windowTitle(), QStringLiteral("Strings"));
    QCOMPARE(strings.dock()->toggleViewAction()->text(), QStringLiteral("Strings"));
    QCOMPARE(strings.pane()->search_button()->text(), QStringLiteral("Find"));
    QCOMPARE(strings.pane()->status(), QStringLiteral("Whole file, strings: 2"));
    QCOMPARE(strings.model()->headerData(Tstrings_model::kind_column, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Kind"));
    const auto& marks = f.part<Tmarks_controller>();
    QCOMPARE(marks.dock()->windowTitle(), QStringLiteral("Marks"));
    QCOMPARE(marks.list()->accessibleName(), QStringLiteral("Marks"));
    QCOMPARE(marks.list()->model()->headerData(Tmarks_model::length_column, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Length"));
    QCOMPARE(marks.list()->model()->index(1, Tmarks_model::note_column).data().toString(),
             QStringLiteral("past the end of the file"));
    QCOMPARE(w.findChild<Thelp*>()->keys_window()->windowTitle(), QStringLiteral("Keys"));
    QCOMPARE(w.form().Prikaz1->title(), QStringLiteral("&View"));
    // The original window's texts stay as they are.
    QCOMPARE(f.panel(0), QStringLiteral("Pozicija= 1x1 (1/256)"));

    w.form().Srpski1->trigger();
    QCOMPARE(current_language(), language::serbian);
    shown_texts again;
    collect(again, w);
    QCOMPARE(lines_of(again), lines_of(serbian));
}

void tst_language::the_program_starts_in_the_language_asked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("environment");  // VANTREL_LANGUAGE; null: not set
    QTest::addColumn<language>("chosen");
    QTest::newRow("neither") << QStringList{} << QByteArray() << language::serbian;
    QTest::newRow("--language en") << QStringList{"--language", "en"} << QByteArray() << language::english;
    QTest::newRow("VANTREL_LANGUAGE=en") << QStringList{} << QByteArray("en") << language::english;
    QTest::newRow("--language sr over the environment's en")
        << QStringList{"--language", "sr"} << QByteArray("en") << language::serbian;
    QTest::newRow("--language en over the environment's sr")
        << QStringList{"--language", "en"} << QByteArray("sr") << language::english;
    QTest::newRow("an empty VANTREL_LANGUAGE") << QStringList{} << QByteArray("") << language::serbian;
}

void tst_language::the_program_starts_in_the_language_asked()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, environment);
    QFETCH(language, chosen);

    if (environment.isNull())
        qunsetenv("VANTREL_LANGUAGE");
    else
        qputenv("VANTREL_LANGUAGE", environment);
    std::vector<std::string> kept{"vantrel"};
    for (const QString& a : arguments)
        kept.push_back(a.toStdString());
    std::vector<const char*> argv;
    for (const std::string& a : kept)
        argv.push_back(a.c_str());
    const command_line command = read_command_line(static_cast<int>(argv.size()), argv.data());
    qunsetenv("VANTREL_LANGUAGE");
    QCOMPARE(command.what, command_line::action::show_window);

    // As the program starts: the language, then the window.
    set_language(command.chosen_language.value_or(language::serbian));
    editor_fixture f;
    Teditor& w = f.window();
    start_window(w, a_file.toStdString());
    QTRY_COMPARE(podaci.current_page, 1);
    const bool english = chosen == language::english;
    QCOMPARE(w.form().Prikaz1->title(), english ? QStringLiteral("&View") : QStringLiteral("&Prikaz"));
    QCOMPARE(w.form().Otvori1->text(), english ? QStringLiteral("Open") : QStringLiteral("Otvori"));
    QCOMPARE(w.form().English1->isChecked(), english);
    shown_texts texts;
    collect(texts, w);
    const QStringList foreign = foreign_words(texts, chosen, names_on_show({dir.path(), a_file, b_file}));
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(u'\n')));
}

QTEST_MAIN(tst_language)
#include "tst_language.moc"
