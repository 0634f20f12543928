// Vantrel: a read-only byte viewer, one 256-byte page at a time.

#include <QApplication>

#include "ui/un_editor.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setDesktopFileName(QStringLiteral("io.github.vantrel.Vantrel"));

    vantrel::Teditor window;
    window.setWindowTitle(QString::fromLatin1(vantrel::editor_caption));
    window.show();
    return QApplication::exec();  // closing the window has closed the file
}
