// The whole-process driver: starts the window on the offscreen platform, opens a
// file through the open dialog's seam, changes pages, and quits. Measured from
// outside (/usr/bin/time -v, strace -c -f) by scripts/bench.sh.
//
//   vantrel_drive FILE [--next N] [--set before-last|last N] [--memory]
//   vantrel_drive FILE --search-gap TEXT
//   vantrel_drive FILE --checksum-gap
//   vantrel_drive FILE --compare-gap OTHER
//   vantrel_drive FILE --map-gap
//   vantrel_drive FILE --copy FORM
//   vantrel_drive FILE --copy-tools
//   vantrel_drive --dialog FOLDER
//
// --next N          presses "Sledeci" N times, each page drawn before the next;
// --set KIND N      calls set_page N times on pages before the last (2 and 3 in
//                   turn) or on the last page, each drawn before the next;
// --memory          prints the resident set before and after the open, and the peak;
// --search-gap TEXT finds TEXT (absent, so the whole file is read) through "Trazi"
//                   and prints the longest gap between two ticks of a 10 ms timer
//                   on the window's thread while the search runs;
// --checksum-gap    computes CRC-32, SHA-256 and XXH3 of the whole file through
//                   "Kontrolne sume" and prints the longest gap between two ticks
//                   of a 10 ms timer on the window's thread while they run;
// --compare-gap OTHER compares FILE with OTHER (equal to it, so that the whole
//                   pair is read) through "Uporedi sa..." and "Sledeca razlika",
//                   and prints the longest gap between two ticks of a 10 ms timer
//                   on the window's thread while the scan runs;
// --map-gap         opens FILE with the map's pane shown and prints the time from
//                   the open's start to the first picture (every bin sampled) and
//                   to the refined map, the longest gap between two ticks of a
//                   10 ms timer on the window's thread from the open's end until
//                   the map is refined, and the resident memory the map added;
// --copy FORM       selects the whole file and copies it through "Kopiraj kao" in
//                   FORM (hex_spaced, hex_joined, c_array, python_bytes, base64,
//                   text_1250, text_1252, text_utf8), as the user waits for it: from
//                   the command to the clipboard filled, the process's CPU time (the
//                   window's thread and the copy's), the wall time, the resident
//                   memory the copy added at its peak and still holds, and the size
//                   of the text on the clipboard;
// --copy-tools      the same bytes through the tools that make such texts, each
//                   writing to /dev/null: `xxd -p`, `xxd -i` and `base64 -w 0`,
//                   their CPU (user and system) and wall times;
// --dialog FOLDER   shows the open dialog on FOLDER and prints the longest gap
//                   between two ticks of a 10 ms timer until its list has every
//                   entry with its type, and the resident memory it added.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_window.h"
#include "bench/measure.h"
#include "core/byte_range.h"
#include "core/checksums.h"
#include "core/file_pages.h"
#include "ui/compare/compare_controller.h"
#include "ui/find/find_dialog.h"
#include "ui/panes/map_controller.h"
#include "ui/panes/map_strip.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;
using namespace vantrel::testing;

// The copy forms by the names their figures are printed under, each with the
// command of "Kopiraj kao" that makes it.
constexpr std::array<std::pair<const char*, const char*>, 8> copy_commands = {{
    {"hex_spaced", "Hexsarazmacima1"},
    {"hex_joined", "Hexbezrazmaka1"},
    {"c_array", "Cniz1"},
    {"python_bytes", "Pythonbajtovi1"},
    {"base64", "Base641"},
    {"text_1250", "Tekst12501"},
    {"text_1252", "Tekst12521"},
    {"text_utf8", "TekstUTF81"},
}};

int usage()
{
    std::fprintf(stderr, "usage: vantrel_drive FILE [--next N] [--set before-last|last N] [--memory]\n"
                         "       vantrel_drive FILE --search-gap TEXT\n"
                         "       vantrel_drive FILE --checksum-gap\n"
                         "       vantrel_drive FILE --compare-gap OTHER\n"
                         "       vantrel_drive FILE --map-gap\n"
                         "       vantrel_drive FILE --copy FORM\n"
                         "       vantrel_drive FILE --copy-tools\n"
                         "       vantrel_drive --dialog FOLDER\n");
    return 2;
}

// The longest gap, in milliseconds, between two ticks of a 10 ms timer on this
// thread while `busy` stays true (the event loop runs meanwhile).
double longest_tick_gap(const std::function<bool()>& busy)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticks.start(10);
    while (busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return static_cast<double>(longest) / 1e6;
}

int search_gap(bench_window& window, const std::string& text)
{
    Teditor& w = window.window();
    find_request request;
    request.pattern = QString::fromStdString(text);
    window.fixture().set_find_answer(request);
    w.form().Trazi1->trigger();
    const double gap = longest_tick_gap([&w] { return part_of<Tfind_controller>(w).searching(); });
    if (!window.errors().isEmpty() || window.fixture().notices() != QStringList{QStringLiteral("Nije nadjeno.")}) {
        // An absent pattern ends in the notice "Nije nadjeno."; anything else is void.
        std::fprintf(stderr, "the search did not end as not found: %s\n",
                     qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    std::printf("search_gap_ms=%.1f\n", gap);
    return 0;
}

int checksum_gap(bench_window& window)
{
    Teditor& w = window.window();
    window.fixture().set_checksum_answer(checksum_choice{true, true, true});
    w.form().Kontrolnesume1->trigger();
    const double gap = longest_tick_gap([&w] { return copying(w); });
    if (!window.errors().isEmpty() || window.fixture().checksum_reports().size() != 1) {
        std::fprintf(stderr, "the checksums did not end in their results: %s\n",
                     qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    std::printf("checksum_gap_ms=%.1f\n", gap);
    return 0;
}

int compare_gap(bench_window& window, const std::string& other)
{
    Teditor& w = window.window();
    window.fixture().set_next_file(QFile::decodeName(other.c_str()));
    w.form().Uporedisa1->trigger();
    if (!part_of<Tcompare_controller>(w).comparing()) {
        std::fprintf(stderr, "cannot compare with %s: %s\n", other.c_str(),
                     qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    w.form().Sledecarazlika1->trigger();
    const double gap = longest_tick_gap([&w] { return part_of<Tcompare_controller>(w).scanning(); });
    // Equal files end in the offer to go on from the start (declined); anything
    // else is void.
    if (!window.errors().isEmpty() ||
        window.fixture().questions() !=
            QStringList{QStringLiteral("Nema vise razlika do kraja fajla. Traziti od pocetka?")}) {
        std::fprintf(stderr, "the scan did not end without a difference: %s\n",
                     qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    std::printf("compare_gap_ms=%.1f\n", gap);
    return 0;
}

int map_gap(bench_window& window, const std::string& file)
{
    Teditor& w = window.window();
    w.findChild<QAction*>(QStringLiteral("Mapa1"))->trigger();
    settle();
    const Tmap_strip& strip = *part_of<Tmap_controller>(w).strip();
    const memory_status before = read_memory_status();
    QElapsedTimer clock;
    clock.start();
    if (!window.open(file)) {
        std::fprintf(stderr, "cannot open %s: %s\n", file.c_str(),
                     qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    // Bins come in order: the first picture is whole once the last one is known.
    const auto pictured = [&strip] { return strip.bins().count() > 0 && strip.summary(strip.bins().count() - 1); };
    qint64 first_picture_ns = pictured() ? clock.nsecsElapsed() : -1;
    const double gap = longest_tick_gap([&] {
        if (first_picture_ns < 0 && pictured())
            first_picture_ns = clock.nsecsElapsed();
        return part_of<Tmap_controller>(w).running();
    });
    const qint64 refined_ns = clock.nsecsElapsed();
    const memory_status after = read_memory_status();
    if (part_of<Tmap_controller>(w).map_stage() != Tmap_controller::stage::done || first_picture_ns < 0 ||
        !window.errors().isEmpty()) {
        std::fprintf(stderr, "the map did not end refined: %s\n",
                     qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    std::printf("map_first_picture_ms=%.1f map_refined_ms=%.1f map_gap_ms=%.1f map_bins=%d map_rss_added_kib=%lld\n",
                static_cast<double>(first_picture_ns) / 1e6, static_cast<double>(refined_ns) / 1e6, gap,
                strip.bins().count(), static_cast<long long>(after.rss_kib - before.rss_kib));
    return 0;
}

int copy_whole_file(bench_window& window, const std::string& form)
{
    Teditor& w = window.window();
    const auto named = std::ranges::find_if(copy_commands, [&form](const auto& c) { return form == c.first; });
    if (named == copy_commands.end())
        return usage();
    QAction* command = w.findChild<QAction*>(QString::fromLatin1(named->second));
    if (command == nullptr || podaci.file_size > copy_limit) {
        std::fprintf(stderr, "no copy as %s of this file to measure\n", form.c_str());
        return 1;
    }
    w.form().Izaberisve1->trigger();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    settle();
    // The window's thread sleeps until the clipboard is filled, as it would between
    // the user's events: its CPU time is the copy's own. A copy that ends without
    // filling it (an error) leaves the wait after a minute.
    bool filled = false;
    QEventLoop until_filled;
    QObject::connect(clipboard, &QClipboard::dataChanged, [&] {
        filled = true;
        until_filled.quit();
    });
    const std::int64_t rss_before = status_kib("VmRSS");
    const double cpu = process_cpu_seconds();
    const double wall = wall_seconds();
    const std::int64_t peak_added = peak_rss_growth_kib([&] {
        command->trigger();
        if (!filled && copying(w)) {
            QTimer::singleShot(60000, &until_filled, &QEventLoop::quit);
            until_filled.exec();
        }
    });
    const double cpu_s = process_cpu_seconds() - cpu;
    const double wall_s = wall_seconds() - wall;
    const std::int64_t held_added = status_kib("VmRSS") - rss_before;
    const QMimeData* data = clipboard->mimeData();
    const qsizetype text_bytes = data != nullptr ? data->data(QStringLiteral("text/plain")).size() : 0;
    const qsizetype copied = data != nullptr ? data->data(QStringLiteral("application/octet-stream")).size() : 0;
    if (!window.errors().isEmpty() || !window.fixture().questions().isEmpty() || text_bytes == 0 ||
        copied != podaci.file_size) {
        std::fprintf(stderr, "the copy as %s did not end on the clipboard: %s\n", form.c_str(),
                     qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    const std::string key = "copy_" + form;
    print_figure("copy_size", static_cast<std::int64_t>(copied));
    print_figure(key + "_cpu_s", cpu_s, 4);
    print_figure(key + "_wall_s", wall_s, 4);
    print_figure(key + "_peak_added_kib", peak_added);
    print_figure(key + "_held_added_kib", held_added);
    print_figure(key + "_text_bytes", static_cast<std::int64_t>(text_bytes));
    return 0;
}

int copy_tools(const std::string& file)
{
    const std::array<std::pair<const char*, std::vector<std::string>>, 3> tools = {{
        {"xxd_p", {"xxd", "-p", file}},
        {"xxd_i", {"xxd", "-i", file}},
        {"base64", {"base64", "-w", "0", file}},
    }};
    for (const auto& [name, args] : tools) {
        const timing t = time_command(args, 0, args[0], args[0] + " failed");
        print_figure(std::string("tool_") + name + "_cpu_s", t.cpu, 4);
        print_figure(std::string("tool_") + name + "_wall_s", t.wall, 4);
    }
    return 0;
}

int dialog_stall(const QString& folder)
{
    bench_window window;
    const memory_status before = read_memory_status();
    QFileDialog* dialog = window.window().dialog_otvori();
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (model == nullptr)
        return 1;
    const int entries = static_cast<int>(
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).size());
    dialog->setDirectory(folder);
    dialog->show();
    const QModelIndex root = model->index(folder);
    // Done when every entry is listed with its type.
    auto listed = [&] {
        if (model->rowCount(root) < entries)
            return false;
        return !model->data(model->index(entries - 1, 2, root)).toString().isEmpty() &&
               !model->data(model->index(0, 2, root)).toString().isEmpty();
    };
    const double gap = longest_tick_gap([&] { return !listed(); });
    const memory_status after = read_memory_status();
    std::printf("dialog_stall_ms=%.1f dialog_rss_added_kib=%lld dialog_entries=%d\n", gap,
                static_cast<long long>(after.rss_kib - before.rss_kib), entries);
    dialog->reject();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    use_offscreen_platform();
    QApplication application(argc, argv);
    if (argc < 2)
        return usage();
    if (std::string(argv[1]) == "--dialog")
        return argc == 3 ? dialog_stall(QFile::decodeName(argv[2])) : usage();
    const std::string file = argv[1];
    std::string search_text;
    std::string compared;
    long next = 0;
    long changes = 0;
    bool last = false;
    bool memory = false;
    bool checksums = false;
    bool map = false;
    std::string copy_form;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--next" && i + 1 < argc) {
            next = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--set" && i + 2 < argc) {
            const std::string kind = argv[++i];
            if (kind != "before-last" && kind != "last")
                return usage();
            last = kind == "last";
            changes = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--memory") {
            memory = true;
        } else if (arg == "--map-gap") {
            map = true;
        } else if (arg == "--search-gap" && i + 1 < argc) {
            search_text = argv[++i];
        } else if (arg == "--checksum-gap") {
            checksums = true;
        } else if (arg == "--compare-gap" && i + 1 < argc) {
            compared = argv[++i];
        } else if (arg == "--copy" && i + 1 < argc) {
            copy_form = argv[++i];
        } else if (arg == "--copy-tools") {
            return copy_tools(file);
        } else {
            return usage();
        }
    }

    bench_window window;
    if (map)
        return map_gap(window, file);
    const memory_status before = read_memory_status();
    if (!window.open(file)) {
        std::fprintf(stderr, "cannot open %s: %s\n", file.c_str(),
                     qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    const memory_status opened = read_memory_status();
    if (!search_text.empty())
        return search_gap(window, search_text);
    if (checksums)
        return checksum_gap(window);
    if (!compared.empty())
        return compare_gap(window, compared);
    if (!copy_form.empty())
        return copy_whole_file(window, copy_form);

    for (long i = 0; i < next; ++i) {
        window.window().form().sledeci->click();
        settle();
    }
    const std::int32_t count = page_count(podaci);
    try {
        for (long i = 0; i < changes; ++i) {
            set_page(last ? count : static_cast<std::int32_t>(2 + (i & 1)));
            settle();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "page change failed: %s\n", e.what());
        return 1;
    }
    if (!window.errors().isEmpty()) {
        std::fprintf(stderr, "errors: %s\n", qPrintable(window.errors().join(QStringLiteral("; "))));
        return 1;
    }
    if (memory) {
        const memory_status end = read_memory_status();
        std::printf("rss_before_open_kib=%lld rss_after_open_kib=%lld peak_kib=%lld page=%d\n",
                    static_cast<long long>(before.rss_kib), static_cast<long long>(opened.rss_kib),
                    static_cast<long long>(end.peak_kib), podaci.current_page);
    }
    window.window().form().Izlaz1->trigger();
    settle();
    return 0;
}
