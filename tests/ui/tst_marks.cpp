// Marks ("Oznake"): made by Ctrl+B, walked with F2 and Shift+F2, listed, removed,
// framed in the table and marked on the map, kept through a reload and dropped
// for another file, copied as text and pasted back.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <unistd.h>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/base/bookmark_colour.h"
#include "ui/panes/map_strip.h"
#include "ui/panes/marks_model.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/tool_pane.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// The marks of `w` in their text form, one a line.
QString marks_of(const Teditor& w)
{
    return QString::fromStdString(marks_text(part_of<Tmarks_controller>(w).marks().all()));
}

// The page indexes of the cells framed as marked, "3 4 5".
QString framed_cells(const Teditor& w)
{
    QStringList cells;
    for (int k = 0; k < page_size; ++k) {
        if (w.form().tabela->is_marked({k % 16 + 1, k / 16 + 1}, TstringGrid::cell_mark::bookmark))
            cells << QString::number(k);
    }
    return cells.join(u' ');
}

// The text of row `row`, column `column` of the marks pane.
QString cell_text(const Teditor& w, int row, int column)
{
    const QAbstractItemModel* model = part_of<Tmarks_controller>(w).list()->model();
    return model->data(model->index(row, column)).toString();
}

void go_to(editor_fixture& f, const QString& offset)
{
    f.set_go_to_answer(offset);
    f.window().form().Idina1->trigger();
}

// Puts `text` on the clipboard and runs "Nalepi oznake" by its key.
void paste_marks(editor_fixture& f, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&f.window(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
}

}  // namespace

class tst_marks : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void mark_made_data();
    void mark_made();
    void walked_with_f2();
    void removed_in_the_pane();
    void framed_in_the_table_and_on_the_map();
    void kept_through_a_reload();
    void dropped_for_another_file();
    void copied_and_pasted_data();
    void copied_and_pasted();
};

void tst_marks::mark_made_data()
{
    QTest::addColumn<QString>("at");       // the cursor's offset, for "Idi na..."
    QTest::addColumn<QString>("select");   // "from length" selected first; empty: nothing
    QTest::addColumn<QVariant>("answer");  // the name dialog's: a string, or nothing (cancelled)
    QTest::addColumn<QString>("place");    // what the dialog was asked for
    QTest::addColumn<QString>("marks");    // the marks then, as text

    QTest::newRow("the cursor's byte, no name") << "35" << "" << QVariant(QString()) << "35 (0x23)"
                                                << "35\n";
    QTest::newRow("the cursor's byte, named") << "0x1000" << "" << QVariant(QStringLiteral("header")) << "4096 (0x1000)"
                                              << "4096=header\n";
    QTest::newRow("the selection") << "0" << "0x100 16" << QVariant(QStringLiteral("a = b + c"))
                                   << "256 (0x100), 16 bajtova"
                                   << "256+16=a = b + c\n";
    QTest::newRow("cancelled") << "35" << "" << QVariant() << "35 (0x23)"
                               << "";
    // The cell after the last byte, "kraj".
    QTest::newRow("past the file's end: nothing asked") << "4998 right" << "" << QVariant(QString()) << ""
                                                        << "";
}

void tst_marks::mark_made()
{
    QFETCH(QString, at);
    QFETCH(QString, select);
    QFETCH(QVariant, answer);
    QFETCH(QString, place);
    QFETCH(QString, marks);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("marked"), 4999));
    go_to(f, at.section(u' ', 0, 0));
    if (at.endsWith(u" right")) {
        QTest::keyClick(w.form().tabela, Qt::Key_Right);
        QCOMPARE(w.cursor_offset(), 4999);
    }
    if (!select.isEmpty()) {
        f.set_select_answer(select_request{select.section(u' ', 0, 0), select.section(u' ', 1, 1), true});
        w.form().Izaberi1->trigger();
    }
    f.set_mark_name_answer(answer.isNull() ? std::nullopt : std::optional(answer.toString()));
    QTest::keyClick(w.form().tabela, Qt::Key_B, Qt::ControlModifier);

    QCOMPARE(f.mark_places(), place.isEmpty() ? QStringList() : QStringList{place});
    QCOMPARE(marks_of(w), marks);
    QCOMPARE(part_of<Tmarks_controller>(w).list()->model()->rowCount(), marks.isEmpty() ? 0 : 1);
    QVERIFY(f.errors().empty());
}

// F2 and Shift+F2 from the cursor's byte: the marks that start after it or
// before it, the shortest of those at one offset, and a notice at the end.
void tst_marks::walked_with_f2()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("walked"), 5000));
    paste_marks(f, QStringLiteral("10\n300+4=four\n300=one\n4000=last\n"));
    QCOMPARE(marks_of(w), QStringLiteral("10\n300=one\n300+4=four\n4000=last\n"));

    const auto press = [&](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(w.form().tabela, Qt::Key_F2, modifiers);
        return w.cursor_offset();
    };
    QCOMPARE(press(Qt::NoModifier), 10);
    QCOMPARE(press(Qt::NoModifier), 300);
    // The pane's current row follows: the shortest mark at 300.
    QCOMPARE(part_of<Tmarks_controller>(w).list()->currentIndex().row(), 1);
    QCOMPARE(press(Qt::NoModifier), 4000);
    QCOMPARE(press(Qt::NoModifier), 4000);
    QCOMPARE(f.notices(), QStringList{QStringLiteral("Nema oznake posle kursora.")});
    QCOMPARE(press(Qt::ShiftModifier), 300);
    QCOMPARE(press(Qt::ShiftModifier), 10);
    QCOMPARE(press(Qt::ShiftModifier), 10);
    QCOMPARE(f.notices().size(), 2);
    QCOMPARE(f.notices().back(), QStringLiteral("Nema oznake pre kursora."));
    // From a byte between two marks.
    go_to(f, QStringLiteral("299"));
    QCOMPARE(press(Qt::NoModifier), 300);
    go_to(f, QStringLiteral("301"));
    QCOMPARE(press(Qt::ShiftModifier), 300);
    QVERIFY(f.errors().empty());
}

void tst_marks::removed_in_the_pane()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("removed"), 5000));
    paste_marks(f, QStringLiteral("1=a\n2=b\n3=c\n4=d\n"));
    QCOMPARE(framed_cells(w), QStringLiteral("1 2 3 4"));
    Tpane_list* list = part_of<Tmarks_controller>(w).list();
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(list->isVisible());

    // Rows 0 and 2 selected, Delete in the list.
    list->setFocus();
    list->show_row(0);
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(marks_of(w), QStringLiteral("2=b\n4=d\n"));
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(framed_cells(w), QStringLiteral("2 4"));
    // The table's Delete does nothing to the marks.
    QTest::keyClick(w.form().tabela, Qt::Key_Delete);
    QCOMPARE(marks_of(w), QStringLiteral("2=b\n4=d\n"));
    QVERIFY(f.errors().empty());
}

// A mark across a page's end is framed on both pages, its bins marked on the
// map; a click on its row goes to its first byte.
void tst_marks::framed_in_the_table_and_on_the_map()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("framed"), 5000));
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    paste_marks(f, QStringLiteral("250+10=across\n3000\n"));
    QCOMPARE(framed_cells(w), QStringLiteral("250 251 252 253 254 255"));
    QCOMPARE(part_of<Tmap_controller>(w).strip()->marks(map_mark::bookmark),
             (std::vector<byte_range>{{250, 10}, {3000, 1}}));

    // Drawn: the frame's top edge on the first framed cell, in the marks' colour,
    // and nothing on a cell beside the frame.
    TstringGrid* tabela = w.form().tabela;
    const QImage picture = tabela->grab().toImage();
    const QRect framed = tabela->cell_rect({251 % 16 + 1, 251 / 16 + 1});
    QCOMPARE(picture.pixelColor(framed.left() + 2, framed.top()), bookmark_colour());
    const QRect plain = tabela->cell_rect({249 % 16 + 1, 249 / 16 + 1}).adjusted(2, 0, 0, 0);
    QVERIFY(picture.pixelColor(plain.left() + 2, plain.top()) != bookmark_colour());

    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    Tpane_list* list = part_of<Tmarks_controller>(w).list();
    QTRY_VERIFY(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(w.cursor_offset(), 3000);
    QCOMPARE(framed_cells(w), QString::number(3000 % 256));
    // Enter on the first row: its page, its frame.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(w.cursor_offset(), 250);
    QTest::keyClick(w.form().tabela, Qt::Key_PageDown);
    QCOMPARE(podaci.current_page, 2);
    QCOMPARE(framed_cells(w), QStringLiteral("0 1 2 3"));
    QVERIFY(f.errors().empty());
}

// F5 keeps the marks of the same file; after it shrank, those past its end are
// listed as such, skipped by F2 and refused by a click.
void tst_marks::kept_through_a_reload()
{
    editor_fixture f;
    Teditor& w = f.window();
    const QString path = make_fixture_file(dir, QStringLiteral("reloaded"), 5000);
    f.open(path);
    paste_marks(f, QStringLiteral("100=in\n3990+20=across\n4500+10=gone\n"));
    QVERIFY(::truncate(QFile::encodeName(path).constData(), 4000) == 0);
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(podaci.file_size, 4000);
    QCOMPARE(marks_of(w), QStringLiteral("100=in\n3990+20=across\n4500+10=gone\n"));
    QCOMPARE(cell_text(w, 0, Tmarks_model::note_column), QString());
    QCOMPARE(cell_text(w, 1, Tmarks_model::note_column), QStringLiteral("delom iza kraja fajla"));
    QCOMPARE(cell_text(w, 2, Tmarks_model::note_column), QStringLiteral("iza kraja fajla"));
    QCOMPARE(cell_text(w, 2, Tmarks_model::hex_column), QStringLiteral("0x1194"));

    go_to(f, QStringLiteral("3990"));
    QTest::keyClick(w.form().tabela, Qt::Key_F2);
    QCOMPARE(w.cursor_offset(), 3990);
    QCOMPARE(f.notices(), QStringList{QStringLiteral("Nema oznake posle kursora.")});
    part_of<Tmarks_controller>(w).go_to_row(2);
    QCOMPARE(f.notices().back(), QStringLiteral("Oznaka je iza kraja fajla."));
    QCOMPARE(w.cursor_offset(), 3990);
    QVERIFY(f.errors().empty());
}

// Another file drops them; a failed open of another keeps the file on show and
// its marks.
void tst_marks::dropped_for_another_file()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("first"), 5000));
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    paste_marks(f, QStringLiteral("1\n2\n"));

    f.open(dir.filePath(QStringLiteral("missing")));
    QCOMPARE(f.error_texts(), QStringList{QStringLiteral("File not found.")});
    QCOMPARE(marks_of(w), QStringLiteral("1\n2\n"));
    QCOMPARE(framed_cells(w), QStringLiteral("1 2"));

    f.open(make_fixture_file(dir, QStringLiteral("second"), 5000));
    QCOMPARE(marks_of(w), QString());
    QCOMPARE(part_of<Tmarks_controller>(w).list()->model()->rowCount(), 0);
    QCOMPARE(framed_cells(w), QString());
    QVERIFY(part_of<Tmap_controller>(w).strip()->marks(map_mark::bookmark).empty());
}

void tst_marks::copied_and_pasted_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("error");  // the error box's text; empty: none
    QTest::addColumn<QString>("marks");  // then, as text

    QTest::newRow("lines back") << "10\n300+4=two words\n" << ""
                                << "7\n10\n300+4=two words\n";
    QTest::newRow("hex, blank lines, CR LF") << "0x20+0x10=h\r\n\r\n  \n5\n" << ""
                                             << "5\n7\n32+16=h\n";
    QTest::newRow("a bad line: none added") << "10\nabc\n20\n" << "Line 2: Not an offset: \"abc\""
                                            << "7\n";
    QTest::newRow("the same place: the new name") << "7=seven\n" << ""
                                                  << "7=seven\n";
    QTest::newRow("nothing") << "" << ""
                             << "7\n";
}

void tst_marks::copied_and_pasted()
{
    QFETCH(QString, pasted);
    QFETCH(QString, error);
    QFETCH(QString, marks);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("pasted"), 5000));
    go_to(f, QStringLiteral("7"));
    f.set_mark_name_answer(QString());
    QTest::keyClick(w.form().tabela, Qt::Key_B, Qt::ControlModifier);
    paste_marks(f, pasted);
    QCOMPARE(f.error_texts(), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(marks_of(w), marks);

    // Ctrl+C in the list copies them all in the same form, which pastes back
    // into another file as they were.
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    Tpane_list* list = part_of<Tmarks_controller>(w).list();
    QTRY_VERIFY(list->isVisible());
    QGuiApplication::clipboard()->clear();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), marks);
    f.open(make_fixture_file(dir, QStringLiteral("pasted-again"), 5000));
    QCOMPARE(marks_of(w), QString());
    w.form().Nalepioznake1->trigger();
    QCOMPARE(marks_of(w), marks);
}

QTEST_MAIN(tst_marks)
#include "tst_marks.moc"
