// Google Benchmark figures for Vantrel on the offscreen platform: the open, a
// page change and its baseline, the page selector, and a walk by key events.
// The files are named on the command line (scripts/bench.sh makes them):
//   vantrel_bench --file=LABEL:PATH ... --walk_file=PATH [benchmark flags]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "bench/bench_window.h"
#include "bench/heap_count.h"
#include "core/file_pages.h"
#include "ui/page_selector/page_combo.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

struct named_file {
    std::string label;
    std::string path;
};

bench_window* the_window = nullptr;

// Opens `path` through the window; a benchmark that cannot is skipped with the
// program's error text.
bool open_or_skip(benchmark::State& state, const std::string& path)
{
    if (the_window->open(path))
        return true;
    const std::string text = the_window->errors().join(QStringLiteral("; ")).toStdString();
    state.SkipWithError(("cannot open " + path + ": " + text).c_str());
    return false;
}

void skip_on_error(benchmark::State& state, const std::exception& e)
{
    state.SkipWithError(e.what());
}

double per_iteration(std::uint64_t total, const benchmark::State& state)
{
    return static_cast<double>(total) / static_cast<double>(state.iterations());
}

// open_file and reset_view: the page file opened and measured, the selector
// filled, page 1 in the table and every panel written. The cursor is first put
// away from the first cell, as a user leaves it, so that reset_view has to move
// it and write the position panels.
void bm_open(benchmark::State& state, const std::string& path)
{
    if (!open_or_skip(state, path))
        return;
    TstringGrid* tabela = the_window->window().form().tabela;
    const std::uint64_t reads_before = read_calls();
    try {
        for (auto _ : state) {
            state.PauseTiming();
            tabela->set_row(8);
            tabela->set_col(8);
            settle();
            state.ResumeTiming();
            open_file(path);
            reset_view();
        }
    } catch (const std::exception& e) {
        skip_on_error(state, e);
        return;
    }
    state.counters["reads"] = per_iteration(read_calls() - reads_before, state);
    settle();
}

// set_page and the repaint it causes. Before the last page: pages 2 and 3 in
// turn (one 256-byte read each); the last page: from the page before it.
void bm_page_change(benchmark::State& state, const std::string& path, bool last)
{
    if (!open_or_skip(state, path))
        return;
    const std::int32_t count = page_count(podaci);
    std::int32_t k = 0;
    std::uint64_t reads = 0;
    std::uint64_t blocks = 0;
    try {
        for (auto _ : state) {
            if (last) {
                // Away from the last page first, so that each round is a change.
                state.PauseTiming();
                set_page(count - 1);
                settle();
                state.ResumeTiming();
            }
            const std::uint64_t reads_before = read_calls();
            const std::uint64_t blocks_before = read_heap_counts().blocks;
            set_page(last ? count : 2 + (k++ & 1));
            settle();
            reads += read_calls() - reads_before;
            blocks += read_heap_counts().blocks - blocks_before;
        }
    } catch (const std::exception& e) {
        skip_on_error(state, e);
        return;
    }
    state.counters["reads"] = per_iteration(reads, state);
    state.counters["heap_blocks"] = per_iteration(blocks, state);
}

// The baseline of a page change: what it physically needs, a read of the page and
// the repaint of what the window shows of it (repaint_shown_page).
// One bare pread of 256 bytes at page 2's offset, on a descriptor of our own.
void bm_bare_read(benchmark::State& state, const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    unsigned char buffer[page_size];
    for (auto _ : state) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, page_size);
        benchmark::DoNotOptimize(got);
        benchmark::ClobberMemory();
    }
    ::close(fd);
}

// One repaint of the whole grid alone, with page 2 of the file in it.
void bm_grid_repaint(benchmark::State& state, const std::string& path)
{
    if (!open_or_skip(state, path))
        return;
    TstringGrid* tabela = the_window->window().form().tabela;
    try {
        set_page(2);
        settle();
    } catch (const std::exception& e) {
        skip_on_error(state, e);
        return;
    }
    for (auto _ : state) {
        tabela->update();
        settle();
    }
    // Heap blocks of one repaint of all 256 cells and of one cell alone: equal
    // counts mean that drawing a cell takes none.
    auto blocks_of = [&](const QRect& area) {
        constexpr int rounds = 20;
        const std::uint64_t before = read_heap_counts().blocks;
        for (int i = 0; i < rounds; ++i) {
            tabela->update(area);
            settle();
        }
        return static_cast<double>(read_heap_counts().blocks - before) / rounds;
    };
    state.counters["blocks_all_cells"] = blocks_of(tabela->rect());
    state.counters["blocks_one_cell"] = blocks_of(tabela->cell_rect({8, 8}));
}

// What the window must draw again when it shows another page, with nothing else
// done: the grid's 256 cells, status panel 3 (the kilobytes), the selector's face
// and, when the change moves the slider (on a file of a few pages its handle moves
// a page's share of the groove), the slider with what Qt draws behind it, the
// group box it stands in, which it does not cover.
void repaint_shown_page(Teditor& w, bool slider_moves)
{
    w.form().tabela->update();
    w.form().StatusBar->update(w.form().StatusBar->panel_rect(3));
    w.form().combo_poz->update();
    if (slider_moves)
        w.form().TrackBar->update();
    settle();
}

// Whether a change from page `from` to page `to` moves the slider (which then
// draws itself again); leaves page `to` shown.
bool slider_moves(Teditor& w, std::int32_t from, std::int32_t to)
{
    set_page(from);
    settle();
    const int before = w.form().TrackBar->value();
    set_page(to);
    settle();
    return w.form().TrackBar->value() != before;
}

// The repaint of a page change from page 3 to page 2 without the change
// (repaint_shown_page), page 2 shown.
void bm_page_repaint(benchmark::State& state, const std::string& path)
{
    if (!open_or_skip(state, path))
        return;
    Teditor& w = the_window->window();
    bool moves = false;
    try {
        moves = slider_moves(w, 3, 2);
    } catch (const std::exception& e) {
        skip_on_error(state, e);
        return;
    }
    for (auto _ : state)
        repaint_shown_page(w, moves);
    state.counters["slider_moves"] = moves ? 1 : 0;
}

double thread_cpu_us()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double median_of(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A page change against its baseline, the two sides in turn: each round takes a
// batch of changes (as bm_page_change), then a batch of bare reads and one of
// repaints (as bm_bare_read and bm_page_repaint), and the ratio of their CPU
// times per operation. Load from elsewhere on the machine comes and goes within
// seconds, so it falls on both sides of a round alike; the report takes the
// median of the rounds' ratios.
void bm_page_change_ratio(benchmark::State& state, const std::string& path, bool last)
{
    constexpr int rounds = 7;
    constexpr int batch = 200;
    if (!open_or_skip(state, path))
        return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    Teditor& w = the_window->window();
    const std::int32_t count = page_count(podaci);
    unsigned char buffer[page_size];
    std::vector<double> ratios, changes, baselines;
    try {
        const bool moves = last ? slider_moves(w, count - 1, count) : slider_moves(w, 3, 2);
        for (auto _ : state) {
            for (int r = 0; r < rounds; ++r) {
                double change_us = 0;
                for (int i = 0; i < batch; ++i) {
                    if (last) {
                        set_page(count - 1);
                        settle();
                    }
                    const double before = thread_cpu_us();
                    set_page(last ? count : 2 + (i & 1));
                    settle();
                    change_us += thread_cpu_us() - before;
                }
                const double reads_from = thread_cpu_us();
                for (int i = 0; i < batch; ++i) {
                    const ssize_t got = ::pread(fd, buffer, sizeof buffer, page_size);
                    benchmark::DoNotOptimize(got);
                    benchmark::ClobberMemory();
                }
                const double read_us = thread_cpu_us() - reads_from;
                set_page(2);
                settle();
                const double repaints_from = thread_cpu_us();
                for (int i = 0; i < batch; ++i)
                    repaint_shown_page(w, moves);
                const double repaint_us = thread_cpu_us() - repaints_from;
                changes.push_back(change_us / batch);
                baselines.push_back((read_us + repaint_us) / batch);
                ratios.push_back(change_us / (read_us + repaint_us));
            }
        }
    } catch (const std::exception& e) {
        ::close(fd);
        skip_on_error(state, e);
        return;
    }
    ::close(fd);
    state.counters["rounds"] = rounds;
    state.counters["ratio_median"] = median_of(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["change_us_median"] = median_of(changes);
    state.counters["baseline_us_median"] = median_of(baselines);
}

// The selector: each operation with the repaint it causes. The report holds each
// to the same cost on 4 pages (1 KB) as on 419,430,400 (100 GiB), within 2 x.
void bm_selector_fill(benchmark::State& state, const std::string& path)
{
    if (!open_or_skip(state, path))
        return;
    Tpage_combo* combo = the_window->window().form().combo_poz;
    const std::int32_t count = page_count(podaci);
    for (auto _ : state) {
        combo->set_page_count(count);
        settle();
    }
    state.counters["items"] = combo->page_count();
}

void bm_selector_popup(benchmark::State& state, const std::string& path)
{
    if (!open_or_skip(state, path))
        return;
    Tpage_combo* combo = the_window->window().form().combo_poz;
    for (auto _ : state) {
        combo->showPopup();
        settle();
        state.PauseTiming();
        if (!combo->popup_visible())
            state.SkipWithError("the popup did not open");
        combo->hidePopup();
        settle();
        state.ResumeTiming();
    }
}

// End in the open popup: the last item highlighted and drawn (Home, untimed,
// takes it back to the first for the next round).
void bm_selector_jump(benchmark::State& state, const std::string& path)
{
    if (!open_or_skip(state, path))
        return;
    Tpage_combo* combo = the_window->window().form().combo_poz;
    combo->showPopup();
    settle();
    Tpage_popup* popup = combo->popup();
    for (auto _ : state) {
        QTest::keyClick(popup, Qt::Key_End);
        settle();
        state.PauseTiming();
        if (popup->highlighted_row() != combo->page_count() - 1)
            state.SkipWithError("End did not reach the last item");
        QTest::keyClick(popup, Qt::Key_Home);
        settle();
        state.ResumeTiming();
    }
    combo->hidePopup();
    settle();
}

// A typed "2" in the open popup: the next page whose number starts with 2 is
// found and highlighted. The keyboard interval is set to 0 so that each key is a
// search of its own, not a longer and longer typed text.
void bm_selector_search(benchmark::State& state, const std::string& path)
{
    if (!open_or_skip(state, path))
        return;
    Tpage_combo* combo = the_window->window().form().combo_poz;
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(0);
    combo->showPopup();
    settle();
    Tpage_popup* popup = combo->popup();
    for (auto _ : state) {
        QTest::keyClick(popup, '2');
        settle();
    }
    state.counters["found_row"] = popup->highlighted_row();
    combo->hidePopup();
    settle();
    QApplication::setKeyboardInputInterval(interval);
}

// The Right arrow as the window system delivers it: a press and a release,
// sent straight to the widget.
void press_right(QWidget* widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Running figures of one kind of walk event.
struct event_stats {
    std::uint64_t events = 0;
    std::uint64_t blocks = 0;
    std::uint64_t min_blocks = UINT64_MAX;
    std::uint64_t max_blocks = 0;

    void add(std::uint64_t b)
    {
        ++events;
        blocks += b;
        min_blocks = std::min(min_blocks, b);
        max_blocks = std::max(max_blocks, b);
    }
    [[nodiscard]] double mean() const { return events == 0 ? 0.0 : static_cast<double>(blocks) / events; }
};

// The Right arrow as key events from the first byte of the file to its last,
// each event delivered and drawn before the next. Every event's heap blocks and
// reads are counted, apart for the events that cross into another page.
void bm_walk(benchmark::State& state, const std::string& path)
{
    if (!open_or_skip(state, path))
        return;
    Teditor& window = the_window->window();
    TstringGrid* tabela = window.form().tabela;
    tabela->setFocus();
    const std::int32_t count = page_count(podaci);
    const std::int64_t events = podaci.file_size - 1;

    // The cells alone: a whole page of cell writes, as show_page makes them.
    // Updates are held meanwhile, so that only the texts' storage is counted,
    // not the repaint bookkeeping that each write also asks for.
    // The first round prepares "kraj" for drawing, once; the second is counted.
    tabela->setUpdatesEnabled(false);
    heap_counts cells_before{};
    for (int round = 0; round < 2; ++round) {
        cells_before = read_heap_counts();
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 16; ++c) {
                const char byte = static_cast<char>(r * 16 + c + round);
                tabela->set_cell(c, r,
                                 (r + c + round) % 2 == 0 ? std::string_view(&byte, 1) : std::string_view("kraj"));
            }
    }
    const std::uint64_t cell_write_blocks = read_heap_counts().blocks - cells_before.blocks;
    tabela->setUpdatesEnabled(true);
    settle();
    const heap_counts show_before = read_heap_counts();
    show_page();
    const std::uint64_t show_page_blocks = read_heap_counts().blocks - show_before.blocks;
    settle();

    // Quarter 0 and quarter 3 of the walk, by event number.
    event_stats plain[2], crossing[2], plain_all, crossing_all;
    std::uint64_t plain_reads = 0;
    std::uint64_t min_cross_reads = UINT64_MAX, max_cross_reads = 0, last_cross_reads = 0;
    std::int64_t crossings = 0;
    const std::int64_t quarter = events / 4;
    std::chrono::steady_clock::duration elapsed{};
    heap_counts walk_start{}, walk_end{}, last_quarter_start{};

    for (auto _ : state) {
        walk_start = read_heap_counts();
        const auto started = std::chrono::steady_clock::now();
        for (std::int64_t i = 0; i < events; ++i) {
            if (i == events - quarter)
                last_quarter_start = read_heap_counts();
            const std::int32_t page = podaci.current_page;
            const std::uint64_t reads = read_calls();
            const std::uint64_t blocks = read_heap_counts().blocks;
            press_right(tabela);
            settle();
            const std::uint64_t b = read_heap_counts().blocks - blocks;
            const std::uint64_t r = read_calls() - reads;
            const int part = i < quarter ? 0 : i >= events - quarter ? 1 : -1;
            if (podaci.current_page != page) {
                ++crossings;
                crossing_all.add(b);
                if (part >= 0)
                    crossing[part].add(b);
                if (podaci.current_page == count) {
                    last_cross_reads = r;
                } else {
                    min_cross_reads = std::min(min_cross_reads, r);
                    max_cross_reads = std::max(max_cross_reads, r);
                }
            } else {
                plain_all.add(b);
                if (part >= 0)
                    plain[part].add(b);
                plain_reads += r;
            }
        }
        elapsed = std::chrono::steady_clock::now() - started;
        walk_end = read_heap_counts();
    }
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const bool at_end = podaci.current_page == count && tabela->col() == 16 && tabela->row() == 16;
    if (!at_end || !the_window->errors().isEmpty())
        state.SkipWithError("the walk did not end on the file's last byte");

    auto& c = state.counters;
    c["events"] = static_cast<double>(events);
    c["events_per_s"] = static_cast<double>(events) / seconds;
    c["crossings"] = static_cast<double>(crossings);
    c["plain_event_reads"] = static_cast<double>(plain_reads);
    c["crossing_reads_min"] = static_cast<double>(min_cross_reads);
    c["crossing_reads_max"] = static_cast<double>(max_cross_reads);
    c["last_crossing_reads"] = static_cast<double>(last_cross_reads);
    c["last_page_length"] = last_page_length(podaci);
    c["plain_blocks_mean"] = plain_all.mean();
    c["plain_blocks_min"] = static_cast<double>(plain_all.min_blocks);
    c["plain_blocks_max"] = static_cast<double>(plain_all.max_blocks);
    c["plain_blocks_mean_q1"] = plain[0].mean();
    c["plain_blocks_mean_q4"] = plain[1].mean();
    c["plain_blocks_max_q1"] = static_cast<double>(plain[0].max_blocks);
    c["plain_blocks_max_q4"] = static_cast<double>(plain[1].max_blocks);
    c["crossing_blocks_mean"] = crossing_all.mean();
    c["crossing_blocks_min"] = static_cast<double>(crossing_all.min_blocks);
    c["crossing_blocks_max"] = static_cast<double>(crossing_all.max_blocks);
    c["crossing_blocks_mean_q1"] = crossing[0].mean();
    c["crossing_blocks_mean_q4"] = crossing[1].mean();
    c["news_per_event"] = static_cast<double>(walk_end.news - walk_start.news) / static_cast<double>(events);
    c["live_blocks_growth"] = static_cast<double>(walk_end.live_since(walk_start));
    c["live_blocks_growth_q4"] = static_cast<double>(walk_end.live_since(last_quarter_start));
    c["events_q4"] = static_cast<double>(quarter);
    c["cell_write_blocks"] = static_cast<double>(cell_write_blocks);
    c["show_page_blocks"] = static_cast<double>(show_page_blocks);
}

// Takes our own flags out of argv; false with a message on a bad one.
bool take_flags(int& argc, char** argv, std::vector<named_file>& files, std::string& walk_file)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--file=", 0) == 0) {
            const std::string value = arg.substr(7);
            const auto colon = value.find(':');
            if (colon == std::string::npos || colon == 0) {
                std::fprintf(stderr, "--file needs LABEL:PATH, not %s\n", value.c_str());
                return false;
            }
            files.push_back({value.substr(0, colon), value.substr(colon + 1)});
        } else if (arg.rfind("--walk_file=", 0) == 0) {
            walk_file = arg.substr(12);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

using path_benchmark = void (*)(benchmark::State&, const std::string&);

void add(const std::string& name, path_benchmark fn, const std::string& path)
{
    benchmark::RegisterBenchmark(name.c_str(), [fn, path](benchmark::State& state) {
        fn(state, path);
    })->Unit(benchmark::kMicrosecond);
}

void page_change_before_last(benchmark::State& state, const std::string& path)
{
    bm_page_change(state, path, false);
}

void page_change_last(benchmark::State& state, const std::string& path)
{
    bm_page_change(state, path, true);
}

// One run each: the rounds inside make the repetitions.
void add_ratio(const std::string& name, bool last, const std::string& path)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [last, path](benchmark::State& state) { bm_page_change_ratio(state, path, last); })
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(1)
        ->Repetitions(1);
}

}  // namespace

int main(int argc, char** argv)
{
    use_offscreen_platform();
    (void)read_calls();  // counting from here on
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<named_file> files;
    std::string walk_file;
    if (!take_flags(argc, argv, files, walk_file) || benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    bench_window window;
    the_window = &window;

    for (const named_file& f : files) {
        add("open/" + f.label, bm_open, f.path);
        add("page_change_before_last/" + f.label, page_change_before_last, f.path);
        add("page_change_last/" + f.label, page_change_last, f.path);
        add("bare_read/" + f.label, bm_bare_read, f.path);
        add("grid_repaint/" + f.label, bm_grid_repaint, f.path);
        add("page_repaint/" + f.label, bm_page_repaint, f.path);
        add_ratio("page_change_ratio_before_last/" + f.label, false, f.path);
        add_ratio("page_change_ratio_last/" + f.label, true, f.path);
        add("selector_fill/" + f.label, bm_selector_fill, f.path);
        add("selector_popup/" + f.label, bm_selector_popup, f.path);
        add("selector_jump_last/" + f.label, bm_selector_jump, f.path);
        add("selector_search/" + f.label, bm_selector_search, f.path);
    }
    if (!walk_file.empty())
        benchmark::RegisterBenchmark("walk_right_arrow/1MiB",
                                     [walk_file](benchmark::State& state) { bm_walk(state, walk_file); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    the_window = nullptr;
    return 0;
}
