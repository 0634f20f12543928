/*
 * Supplies the test harness for the editor window: helpers that write sample files, send synthetic
 * wheel, move and drop events and check the table's cells page by page, plus editor_fixture
 * itself. Its constructor replaces each dialog and message box with a lambda that records what it
 * was asked and returns the answer the test set, then makes and shows the window. The destructor
 * destroys the window before clearing those replacements. view_state gathers what the window shows
 * into a view_snapshot, whose lines() and toString let QCOMPARE print a mismatch line by line, and
 * the wait_for_ methods poll the controllers while events run.
 */
#include "editor_fixture.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QMouseEvent>
#include <QWheelEvent>
#include <vector>

#include "core/file_pages.h"
#include "ui/base/error_box.h"
#include "ui/compare/compare_controller.h"
#include "ui/find/find_dialog.h"
#include "ui/panes/mark_dialog.h"
#include "ui/window/help.h"
#include "ui/window/open_dialog.h"

namespace vantrel::testing {

namespace {

// The handler in place before ours; messages not dropped go on to it, and are lost when it is
// null.
QtMessageHandler next_handler = nullptr;

void without_offscreen_warnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Only warnings with this prefix are dropped; other types, and other warning texts, pass
    // through.
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (next_handler != nullptr)
        next_handler(type, context, text);
}

}  // namespace

void quiet_offscreen_warnings()
{
    // The static local runs the lambda once per process, so a second call cannot make next_handler
    // point at our own handler, which would then call itself without end.
    static const bool installed = [] {
        next_handler = qInstallMessageHandler(without_offscreen_warnings);
        return true;
    }();
    (void)installed;
}

QString make_fixture_file(const QTemporaryDir& dir, const QString& name, std::int64_t size)
{
    const QString path = dir.filePath(name);
    test::write_fixture_file(QFile::encodeName(path).toStdString(), size);
    return path;
}

QString make_file_with(const QTemporaryDir& dir, const QString& name, std::int64_t size,
                       const std::vector<std::pair<std::int64_t, QByteArray>>& at)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Resizing the empty file to `size` gives it `size` zero bytes before any range is written;
    // qFatal ends the whole run when the file cannot be made.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(size))
        qFatal("cannot make %s", qPrintable(path));
    for (const auto& [offset, bytes] : at) {
        file.seek(offset);
        file.write(bytes);
    }
    return path;
}

QString make_dense_file(const QTemporaryDir& dir, const QString& name, const QByteArray& tail)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot make %s", qPrintable(path));
    // Writes 32 blocks of 1 MiB of 'x' (33,554,432 bytes), so `tail` starts at offset 33,554,432.
    const QByteArray block(1 << 20, 'x');
    for (int i = 0; i < 32; ++i)
        file.write(block);
    file.write(tail);
    return path;
}

void send_wheel(QWidget* widget, int delta_y)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    // angleDelta is (0, delta_y) and pixelDelta is empty, so the widget sees notch units only; the
    // event is not inverted.
    QWheelEvent wheel(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta_y), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void send_held_move(QWidget* widget, QPoint pos)
{
    // The changing button is NoButton while the held buttons are LeftButton, as Qt reports a move
    // during a drag.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void verify_cells(Teditor& w, int page, std::int64_t size, const std::function<std::uint8_t(std::int64_t)>& byte_at)
{
    // Pages count from 1, so page 3 starts at offset 512. Cell k sits at column k % 16 + 1, row k
    // / 16 + 1, past the ring at index 0: k = 17 is column 2, row 2.
    const std::int64_t first = std::int64_t{page - 1} * 256;
    for (int k = 0; k < 256; ++k) {
        const std::string& text = w.form().tabela->cell(k % 16 + 1, k / 16 + 1);
        // Page 0 or below, and any offset at or past `size`, expects "kraj".
        if (page >= 1 && first + k < size)
            QCOMPARE(text, std::string(1, static_cast<char>(byte_at(first + k))));
        else
            QCOMPARE(text, std::string("kraj"));
    }
}

void verify_cells(Teditor& w, std::int64_t size, int page)
{
    verify_cells(w, page, size, [size](std::int64_t k) { return test::fixture_byte_in(k, size); });
}

void verify_cells(Teditor& w, const QByteArray& content, int page)
{
    verify_cells(w, page, content.size(), [&content](std::int64_t k) {
        // Offsets reaching here are below content.size(), by the check in the three-argument
        // overload.
        return static_cast<std::uint8_t>(content.at(static_cast<qsizetype>(k)));
    });
}

editor_fixture::editor_fixture()
{
    quiet_offscreen_warnings();
    (void)error_box().replace([this](const QString& title, const QString& text, const QString& informative) {
        errors_.push_back({title, text, informative});
    });
    (void)open_dialog().replace([this](Topen_dialog&, QString& file_name) {
        // With confirm_ false the dialog answers as cancelled; otherwise it hands next_file_ back
        // as the chosen file.
        if (!confirm_)
            return false;
        file_name = next_file_;
        return true;
    });
    (void)find_dialog().replace([this](QWidget*, const find_request& last) {
        // Keeps the request the dialog was opened with and answers find_answer_; an empty optional
        // means cancelled.
        find_given_ = last;
        return find_answer_;
    });
    (void)go_to_dialog().replace([this](QWidget*) { return go_to_answer_; });
    (void)question_box().replace([this](const QString& text) {
        questions_ << text;
        return question_answer_;
    });
    (void)notice_box().replace([this](const QString& text) { notices_ << text; });
    (void)about_box().replace([this](QWidget*, const QString& text) { about_texts_ << text; });
    (void)select_dialog().replace([this](QWidget*, const select_request&) { return select_answer_; });
    (void)mark_name_dialog().replace([this](QWidget*, const QString& place, const QString&) {
        mark_places_ << place;
        return mark_name_answer_;
    });
    (void)checksum_dialog().replace([this](QWidget*, const checksum_target& target, const checksum_choice&) {
        checksum_asked_.push_back(target);
        return checksum_answer_;
    });
    (void)checksum_results().replace(
        [this](QWidget*, const checksum_report& report) { checksum_reports_.push_back(report); });
    (void)summary_dialog().replace([this](QWidget*, const comparison_report& report) { reports_.push_back(report); });
    forget_file();
    keep_no_settings();
    window_ = std::make_unique<Teditor>();
    window_->setWindowTitle(QString::fromLatin1(editor_caption));
    window_->show();
    // A window that is not exposed only warns; the test goes on with it.
    if (!QTest::qWaitForWindowExposed(window_.get()))
        qWarning("window not exposed");
}

editor_fixture::~editor_fixture()
{
    // The window goes first, so anything it shows while closing still reaches the lambdas, whose
    // captured members are still alive.
    window_.reset();
    forget_file();
    (void)open_dialog().replace({});
    (void)error_box().replace({});
    (void)find_dialog().replace({});
    (void)go_to_dialog().replace({});
    (void)question_box().replace({});
    (void)notice_box().replace({});
    (void)about_box().replace({});
    (void)select_dialog().replace({});
    (void)mark_name_dialog().replace({});
    (void)checksum_dialog().replace({});
    (void)checksum_results().replace({});
    (void)summary_dialog().replace({});
}

bool editor_fixture::wait_for_search(int ms)
{
    // qWaitFor processes events between checks and returns true as soon as the search has stopped,
    // false once `ms` has passed.
    return QTest::qWaitFor([this] { return !part<Tfind_controller>().searching(); }, ms);
}

bool editor_fixture::wait_for_copy(int ms)
{
    return QTest::qWaitFor(
        [this] { return !part<Tcopy_controller>().running() && !part<Tchecksum_controller>().running(); }, ms);
}

void editor_fixture::compare_with(const QString& path)
{
    next_file_ = path;
    confirm_ = true;
    // The key goes to the window; the open dialog's replacement then answers with `path`.
    QTest::keyClick(window_.get(), Qt::Key_K, Qt::ControlModifier);
}

bool editor_fixture::wait_for_scan(int ms)
{
    return QTest::qWaitFor([this] { return !part<Tcompare_controller>().scanning(); }, ms);
}

void editor_fixture::open(const QString& path)
{
    next_file_ = path;
    confirm_ = true;
    window_->form().Otvori1->trigger();
}

void editor_fixture::cancel_open()
{
    // Cancels this one open, then confirms again so later opens by key are accepted.
    confirm_ = false;
    window_->form().Otvori1->trigger();
    confirm_ = true;
}

QStringList editor_fixture::error_texts() const
{
    QStringList texts;
    for (const error_shown& e : errors_)
        texts << e.text;
    return texts;
}

QString editor_fixture::panel(int index) const
{
    return window_->form().StatusBar->panel_text(index);
}

bool drop_urls(Teditor& w, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    // The drop is sent only when the window accepted the drag's entry, as a real drag would stop
    // there.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &dropped);
    return dropped.isAccepted();
}

view_snapshot editor_fixture::view_state() const
{
    const Teditor& w = *window_;
    view_snapshot view;
    // The page comes from the global podaci, not from a widget.
    view.page = podaci.current_page;
    view.selector_count = w.form().combo_poz->count();
    view.selector_index = w.form().combo_poz->currentIndex();
    view.slider = w.form().TrackBar->value();
    view.cursor = {w.form().tabela->col(), w.form().tabela->row()};
    view.viewer_shown = w.form().grupa_editor->isVisible();
    for (int i = 0; i < Tstatus_bar::panel_count; ++i)
        view.panels[static_cast<std::size_t>(i)] = panel(i);
    const std::array<const QLineEdit*, 5> fields = {w.form().edit_chr, w.form().edit_chr2, w.form().edit_ord,
                                                    w.form().edit_hex, w.form().edit_bin};
    for (std::size_t i = 0; i < fields.size(); ++i)
        view.fields[i] = fields[i]->text();
    // Row by row over every row and column from 0 to grid_size - 1, so index r * grid_size + c is
    // cell (c, r), ring included.
    for (int r = 0; r < grid_size; ++r)
        for (int c = 0; c < grid_size; ++c)
            view.cells << QString::fromLatin1(QByteArray::fromStdString(w.form().tabela->cell(c, r)).toHex());
    QStringList marked;
    // Page indexes use the same k-to-cell mapping as verify_cells.
    for (int k = 0; k < 256; ++k) {
        if (w.form().tabela->is_marked({k % 16 + 1, k / 16 + 1}))
            marked << QString::number(k);
    }
    view.marked = marked.join(u' ');
    return view;
}

QStringList view_snapshot::lines() const
{
    QStringList lines{QStringLiteral("page %1, selector %2 of %3, slider %4")
                          .arg(page)
                          .arg(selector_index)
                          .arg(selector_count)
                          .arg(slider),
                      QStringLiteral("cursor column %1, row %2; viewer %3")
                          .arg(cursor.col)
                          .arg(cursor.row)
                          .arg(viewer_shown ? QStringLiteral("shown") : QStringLiteral("hidden"))};
    for (const QString& text : panels)
        lines << QStringLiteral("panel: ") + text;
    for (const QString& text : fields)
        lines << QStringLiteral("field: ") + text;
    lines << QStringLiteral("marked: ") + marked;
    for (int r = 0; r < grid_size; ++r)
        lines << QStringLiteral("row %1: ").arg(r) + cells.mid(r * grid_size, grid_size).join(u' ');
    return lines;
}

char* toString(const view_snapshot& view)
{
    // The leading newline puts the snapshot's first line below QCOMPARE's label.
    return QTest::toString(u'\n' + view.lines().join(u'\n'));
}

}  // namespace vantrel::testing
