#include "bench/bench_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/file_pages.h"
#include "ui/error_box.h"

namespace vantrel::bench {

namespace {

QtMessageHandler qt_handler = nullptr;

// The offscreen platform says, at every popup, that it cannot grab the keyboard
// or raise a window; those lines would bury the figures.
void quiet_offscreen(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    qt_handler(type, context, text);
}

}  // namespace

void use_offscreen_platform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qt_handler = qInstallMessageHandler(quiet_offscreen);
}

bench_window::bench_window()
{
    set_error_box([this](const QString&, const QString& text) { errors_ << text; });
    set_open_dialog([this](QString& file_name) {
        file_name = next_file_;
        return true;
    });
    window_ = std::make_unique<Teditor>();
    window_->setWindowTitle(QString::fromLatin1(editor_caption));
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        std::fprintf(stderr, "the window was not exposed\n");
    settle();
}

bench_window::~bench_window()
{
    window_.reset();
    close_file();
    set_open_dialog({});
    set_error_box({});
}

bool bench_window::open(const std::string& path)
{
    const qsizetype before = errors_.size();
    next_file_ = QFile::decodeName(path.c_str());
    window_->Otvori1->trigger();
    settle();
    return errors_.size() == before;
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

memory_status read_memory_status()
{
    memory_status status;
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        std::int64_t kib = 0;
        fields >> key >> kib;
        if (key == "VmRSS:")
            status.rss_kib = kib;
        else if (key == "VmHWM:")
            status.peak_kib = kib;
    }
    return status;
}

}  // namespace vantrel::bench
