#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

#include "core/errors.h"
#include "ui/base/error_box.h"
#include "ui/panes/marks_controller.h"
#include "ui/window/un_editor.h"
#include "ui/window/version.h"

namespace vantrel {
namespace {

// A relative name is taken from the current folder, as a shell user means it.
std::string absolute(std::string name)
{
    if (name.empty() || name.front() == '/')
        return name;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return name;  // the open then reports what it finds
    return folder.native() + '/' + name;
}

std::string help_text(const QCommandLineParser& parser)
{
    // Without a QApplication the parser cannot know the program's name.
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QStringLiteral("vantrel"));
    return text.toStdString();
}

command_line usage_error(const QString& what)
{
    return {command_line::action::usage_error, std::nullopt, {},
            "vantrel: " + what.toStdString() +
                "\nUsage: vantrel [--help] [--version] [--mark OFFSET[+LENGTH][=NAME]]... [FILE]\n"};
}

}  // namespace

command_line read_command_line(int argc, const char* const* argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("vantrel"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(program_version));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Look at the raw bytes of any file, one 256-byte page at a time."));
    // Not addHelpOption(): its --help-all would promise Qt's own options, which
    // this program does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption mark_option(
        QStringLiteral("mark"),
        QStringLiteral("Opens FILE with a mark at OFFSET (decimal, or hex after 0x), LENGTH bytes long (1 when left "
                       "out), named NAME (none when left out). May be given again for more marks."),
        QStringLiteral("OFFSET[+LENGTH][=NAME]"));
    parser.addOption(mark_option);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The file to open; a relative name is taken from the current folder."),
                                 QStringLiteral("[FILE]"));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    if (!parser.parse(arguments))
        return usage_error(parser.errorText());
    if (parser.isSet(help))
        return {command_line::action::print_help, std::nullopt, {}, help_text(parser)};
    if (parser.isSet(version))
        return {command_line::action::print_version, std::nullopt, {},
                std::string("vantrel ") + program_version + "\n"};

    std::vector<mark> marks;
    for (const QString& text : parser.values(mark_option)) {
        try {
            marks.push_back(parse_mark(text.toStdString()));
        } catch (const input_error& error) {
            return usage_error(QStringLiteral("--mark: %1").arg(QString::fromStdString(error.what())));
        }
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usage_error(QStringLiteral("one file at most, not %1.").arg(files.size()));
    if (files.isEmpty()) {
        if (!marks.empty())
            return usage_error(QStringLiteral("--mark needs a FILE to mark."));
        return {};
    }
    // The decoded text may have lost bytes that are not UTF-8: the name is taken
    // from the argument itself, the last one that decodes to it.
    for (int i = argc - 1; i > 0; --i) {
        if (QFile::decodeName(argv[i]) == files.constFirst())
            return {command_line::action::show_window, absolute(argv[i]), std::move(marks), {}};
    }
    return {command_line::action::show_window, absolute(QFile::encodeName(files.constFirst()).toStdString()),
            std::move(marks), {}};
}

void start_window(Teditor& window, const std::optional<std::string>& file, const std::vector<mark>& marks)
{
    window.setWindowTitle(QString::fromLatin1(editor_caption));
    window.show();
    if (file) {
        // Queued, so that the window is on screen (and the error box has it as its
        // parent) when the file opens. A file that does not open takes no marks.
        QMetaObject::invokeMethod(
            &window,
            [&window, name = *file, marks] {
                guarded([&window, &name, &marks] {
                    window.open_confirmed(name);
                    window.parts().marks->add(marks);
                });
            },
            Qt::QueuedConnection);
    }
}

}  // namespace vantrel
