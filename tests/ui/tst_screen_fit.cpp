// The window on a screen of a laptop's size and on a larger one (the offscreen
// platform's screen, set by the test's configuration file): with every pane
// open it stays within the screen's room with every control on it, the user may
// resize it, its own area keeps its size with the status bar at the bottom, and
// with every pane closed again it has its one fixed size.

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/file_pages.h"
#include "editor_fixture.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// The widgets of `w` shown now, panes included, that reach past `room`.
QStringList off_the_screen(const QWidget& w, const QRect& room)
{
    QStringList off;
    for (const QWidget* widget : w.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow() || widget->width() <= 0 || widget->height() <= 0)
            continue;
        const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        if (!room.contains(global))
            off << QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                               widget->objectName());
    }
    return off;
}

}  // namespace

class tst_screen_fit : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void every_pane_open_fits_the_screen();
};

void tst_screen_fit::every_pane_open_fits_the_screen()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("fit"), 1 << 20));
    const QSize alone = w.size();
    const QRect area = w.form().client->geometry();
    const QRect room = w.screen()->availableGeometry();
    QVERIFY2(room.width() >= 1366, "the test's screen is set by its configuration file");

    for (const char* pane : {"Inspektor1", "Mapa1", "Histogram1", "Oznake1", "Niske1"}) {
        QApplication::setActiveWindow(&w);
        w.findChild<QAction*>(QString::fromLatin1(pane))->trigger();
    }
    QTRY_VERIFY(w.frameGeometry().width() > alone.width() && w.height() > alone.height());
    QTRY_VERIFY2(room.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(w.frameGeometry().x())
                                                                  .arg(w.frameGeometry().y())
                                                                  .arg(w.frameGeometry().width())
                                                                  .arg(w.frameGeometry().height())));
    QCOMPARE(off_the_screen(w, room), QStringList());
    // The area where it was and as wide, its status bar at its bottom; the window
    // can be resized, and a taller one gives the room to the panes.
    QCOMPARE(w.form().client->geometry().topLeft(), area.topLeft());
    QCOMPARE(w.form().client->width(), area.width());
    QCOMPARE(w.form().StatusBar->geometry().bottom(), w.form().client->height() - 1);
    QVERIFY(w.minimumSize() != w.maximumSize());
    const QSize wider(w.width() + 40, w.height());
    w.resize(wider);
    QTRY_COMPARE(w.size(), wider);
    QCOMPARE(w.form().client->width(), area.width());

    // Every pane closed: the one size again.
    for (QDockWidget* dock : w.findChildren<QDockWidget*>())
        dock->close();
    QTRY_COMPARE(w.size(), alone);
    QCOMPARE(w.form().client->geometry(), area);
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(f.errors().empty());
}

QTEST_MAIN(tst_screen_fit)
#include "tst_screen_fit.moc"
