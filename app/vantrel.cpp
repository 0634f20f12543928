// Vantrel: a read-only byte viewer, one 256-byte page at a time.

#include <QApplication>

#include <cstdio>

#include "app/command_line.h"
#include "ui/window/open_dialog.h"
#include "ui/window/un_editor.h"

// The command line is read before any QApplication exists, so help, version and usage errors
// return without needing a display.
int main(int argc, char** argv)
{
    const vantrel::command_line command = vantrel::read_command_line(argc, argv);
    switch (command.what) {
    case vantrel::command_line::action::print_help:
    case vantrel::command_line::action::print_version: std::fputs(command.text.c_str(), stdout); return 0;
    // A usage error goes to standard error with exit status 2, and no window is ever made.
    case vantrel::command_line::action::usage_error: std::fputs(command.text.c_str(), stderr); return 2;
    case vantrel::command_line::action::show_window: break;
    }

    // Only the show_window path reaches here, so the application object is built just when a
    // window will be shown.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantrel"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setDesktopFileName(QStringLiteral("io.github.vantrel.Vantrel"));
    vantrel::keep_no_settings();

    vantrel::Teditor window;
    // The file named on the command line opens only once exec() starts the event loop.
    vantrel::start_window(window, command.file, command.marks);
    return QApplication::exec();  // closing the window has closed the file
}
