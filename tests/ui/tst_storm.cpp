// The storm: a seeded random driver sends a long run of mixed user events through
// real Qt events to the window and checks after every one of them that the view
// still tells the truth about the file. A failure is shrunk (replayed from a fresh
// window with parts of the run left out) to the shortest run that still shows it.
//
// VANTREL_STORM_SEED picks the run (a fixed default keeps CI reproducible);
// VANTREL_STORM_EVENTS sets its length (default 100000).

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/page_selector/page_combo.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

constexpr std::uint64_t default_seed = 20260614;
constexpr std::size_t default_events = 100000;
// How often the viewed files are checked for any change (and once at the end).
constexpr std::size_t watch_interval = 1000;
// Replays the shrinking may spend before it reports the shortest run found.
constexpr std::size_t shrink_replay_budget = 600;

// The last one has 2,147,483,647 pages, the most a file may have.
constexpr std::array<std::int64_t, 9> file_sizes{
    1, 255, 256, 257, 1000, 4800, 10240, 1 << 20, std::int64_t{2147483647} * 256};
// Files of this size and more are sparse: random bytes in their first and last
// `sparse_ends` bytes, a hole between.
constexpr std::int64_t sparse_from = std::int64_t{1} << 30;
constexpr std::int64_t sparse_ends = 64 << 10;

struct key_press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

// Every key of the grid's rules, and a few it leaves to others.
const std::array<key_press, 24> grid_keys{{
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
    {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
    {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
    {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
    {Qt::Key_Tab, Qt::NoModifier, "Tab"},
    {Qt::Key_Tab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Backtab"},
    {Qt::Key_Backtab, Qt::NoModifier, "Backtab"},
    {Qt::Key_PageUp, Qt::NoModifier, "PgUp"},
    {Qt::Key_PageDown, Qt::NoModifier, "PgDn"},
    {Qt::Key_PageUp, Qt::ControlModifier, "Ctrl+PgUp"},
    {Qt::Key_PageDown, Qt::ControlModifier, "Ctrl+PgDn"},
    {Qt::Key_Up, Qt::ControlModifier, "Ctrl+Up"},
    {Qt::Key_Down, Qt::ControlModifier, "Ctrl+Down"},
    {Qt::Key_A, Qt::NoModifier, "A"},
    {Qt::Key_Escape, Qt::NoModifier, "Escape"},
    {Qt::Key_Left, Qt::AltModifier, "Alt+Left"},
    {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
}};

// The list keys of the selector, closed or dropped down.
const std::array<key_press, 6> list_keys{{
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_PageUp, Qt::NoModifier, "PgUp"},
    {Qt::Key_PageDown, Qt::NoModifier, "PgDn"},
}};

const std::array<key_press, 8> slider_keys{{
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_PageUp, Qt::NoModifier, "PgUp"},
    {Qt::Key_PageDown, Qt::NoModifier, "PgDn"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
}};

const std::array<const char*, 4> edges{"top", "bottom", "left", "right"};

enum class kind {
    grid_key,      // p0: index into grid_keys
    wheel,         // p0: angle delta
    cell_click,    // p0, p1: column and row 1 to 16
    ring_click,    // p0: edge, p1: pixel along it
    drag,          // p0, p1 -> p2, p3 cells; p4: 0 ends on the cell, 1 to 4 on that edge's line
    double_click,  // p0, p1: cell
    button,        // p0: 0 "Sledeci", 1 "Prethodni"
    combo_key,     // p0: index into list_keys
    combo_type,    // p0: the number typed
    popup,         // p0: 0 F4, 1 Alt+Down; p1..p3: popup keys (-1 none); p4: 0 Return, 1 Escape, 2 click row p5
    slider_key,    // p0: index into slider_keys
    slider_set,    // p0: position set by the user's drag
    slider_click,  // p0: x
    slider_drag,   // p0 -> p1: x
    open,          // p0: index into file_sizes
    cancel,
    open_missing,
    open_folder,
    open_failing,  // p0: index into file_sizes; the file's first read fails
    faulty_page,   // p0: 0 "Sledeci", 1 "Prethodni", 2 selector End; every read fails meanwhile
    idle,          // lets Qt paint and run what it has queued
};

struct storm_event {
    kind what = kind::idle;
    std::array<int, 6> p{};
};

QString describe(const storm_event& e)
{
    const auto& p = e.p;
    switch (e.what) {
    case kind::grid_key: return QStringLiteral("grid key %1").arg(QLatin1String(grid_keys[p[0]].name));
    case kind::wheel: return QStringLiteral("wheel %1").arg(p[0]);
    case kind::cell_click: return QStringLiteral("click cell %1x%2").arg(p[1]).arg(p[0]);
    case kind::ring_click: return QStringLiteral("click %1 ring line at %2").arg(QLatin1String(edges[p[0]])).arg(p[1]);
    case kind::drag:
        return QStringLiteral("drag %1x%2 -> %3x%4%5")
            .arg(p[1])
            .arg(p[0])
            .arg(p[3])
            .arg(p[2])
            .arg(p[4] == 0 ? QString()
                           : QStringLiteral(", released on the %1 ring line").arg(QLatin1String(edges[p[4] - 1])));
    case kind::double_click: return QStringLiteral("double click cell %1x%2").arg(p[1]).arg(p[0]);
    case kind::button: return p[0] == 0 ? QStringLiteral("button Sledeci") : QStringLiteral("button Prethodni");
    case kind::combo_key: return QStringLiteral("selector key %1").arg(QLatin1String(list_keys[p[0]].name));
    case kind::combo_type: return QStringLiteral("selector typed \"%1\"").arg(p[0]);
    case kind::popup: {
        QString text = QStringLiteral("selector popup by %1,").arg(p[0] == 0 ? "F4" : "Alt+Down");
        for (int i = 1; i <= 3; ++i)
            if (p[i] >= 0)
                text += u' ' + QLatin1String(list_keys[p[i]].name);
        if (p[4] == 0)
            text += QStringLiteral(" Return");
        else if (p[4] == 1)
            text += QStringLiteral(" Escape");
        else
            text += QStringLiteral(" click on shown row %1").arg(p[5]);
        return text;
    }
    case kind::slider_key: return QStringLiteral("slider key %1").arg(QLatin1String(slider_keys[p[0]].name));
    case kind::slider_set: return QStringLiteral("slider moved to %1").arg(p[0]);
    case kind::slider_click: return QStringLiteral("slider click at x=%1").arg(p[0]);
    case kind::slider_drag: return QStringLiteral("slider drag x=%1 -> x=%2").arg(p[0]).arg(p[1]);
    case kind::open: return QStringLiteral("open the %1-byte file").arg(file_sizes[p[0]]);
    case kind::cancel: return QStringLiteral("open, cancelled");
    case kind::open_missing: return QStringLiteral("open a missing file");
    case kind::open_folder: return QStringLiteral("open a folder");
    case kind::open_failing:
        return QStringLiteral("open the %1-byte file, its first read failing").arg(file_sizes[p[0]]);
    case kind::faulty_page:
        return QStringLiteral("%1 with every read failing")
            .arg(p[0] == 0   ? "button Sledeci"
                 : p[0] == 1 ? "button Prethodni"
                             : "selector End");
    case kind::idle: return QStringLiteral("idle");
    }
    return {};
}

std::vector<storm_event> make_events(std::uint64_t seed, std::size_t count)
{
    std::mt19937_64 random(seed);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Weights per kind, in the order of `kind`.
    std::discrete_distribution<int> kinds{400, 60, 60, 60, 40, 15, 60, 50, 20, 20, 50,
                                          40,  20, 10, 8,  4,  3,  2,  3,  20, 10};
    const std::array<int, 7> wheel_deltas{-240, -120, -60, 60, 120, 240, -360};

    std::vector<storm_event> events;
    events.reserve(count);
    // The run starts by opening a file; later opens switch between them.
    events.push_back({kind::open, {pick(0, int{file_sizes.size()} - 1)}});
    while (events.size() < count) {
        storm_event e;
        e.what = static_cast<kind>(kinds(random));
        auto& p = e.p;
        switch (e.what) {
        case kind::grid_key: p[0] = pick(0, int{grid_keys.size()} - 1); break;
        case kind::wheel: p[0] = wheel_deltas[pick(0, int{wheel_deltas.size()} - 1)]; break;
        case kind::cell_click:
        case kind::double_click: p = {pick(1, 16), pick(1, 16)}; break;
        case kind::ring_click: p = {pick(0, 3), pick(0, 600)}; break;
        case kind::drag: p = {pick(1, 16), pick(1, 16), pick(1, 16), pick(1, 16), pick(0, 4)}; break;
        case kind::button: p[0] = pick(0, 1); break;
        case kind::combo_key: p[0] = pick(0, int{list_keys.size()} - 1); break;
        case kind::combo_type: p[0] = pick(0, 4200); break;
        case kind::popup:
            p = {pick(0, 1), -1, -1, -1, pick(0, 2), pick(0, 9)};
            for (int i = 1, n = pick(0, 3); i <= n; ++i)
                p[i] = pick(0, int{list_keys.size()} - 1);
            break;
        case kind::slider_key: p[0] = pick(0, int{slider_keys.size()} - 1); break;
        case kind::slider_set: p[0] = pick(1, 100); break;
        case kind::slider_click: p[0] = pick(0, 502); break;
        case kind::slider_drag: p = {pick(0, 502), pick(0, 502)}; break;
        case kind::open:
        case kind::open_failing: p[0] = pick(0, int{file_sizes.size()} - 1); break;
        case kind::faulty_page: p[0] = pick(0, 2); break;
        default: break;
        }
        events.push_back(e);
    }
    return events;
}

struct viewed_file {
    QString path;
    std::int64_t size = 0;
    QByteArray head;  // the first bytes: all of them in a file without a hole
    QByteArray tail;  // the bytes after the hole, up to the end; none without a hole
    struct stat status {};
    QByteArray hash;

    [[nodiscard]] std::uint8_t byte_at(std::int64_t k) const
    {
        const std::int64_t tail_from = size - tail.size();
        if (k < head.size())
            return static_cast<std::uint8_t>(head.at(k));
        return k >= tail_from ? static_cast<std::uint8_t>(tail.at(k - tail_from)) : 0;
    }
};

// A hash of the file's data and where it lies, its holes skipped (SEEK_DATA),
// so that a sparse file of half a terabyte costs what its written bytes do.
QByteArray hash_of(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(1 << 20);
    off_t at = 0;
    bool whole = true;
    while (whole && (at = ::lseek(fd, at, SEEK_DATA)) >= 0) {
        const off_t end = ::lseek(fd, at, SEEK_HOLE);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&at), sizeof at));
        while (whole && at < end) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(end - at, off_t{1} << 20));
            const ssize_t got = ::pread(fd, buffer.data(), want, at);
            whole = got > 0;
            if (whole) {
                hash.addData(QByteArrayView(buffer.data(), got));
                at += got;
            }
        }
    }
    ::close(fd);
    return whole ? hash.result() : QByteArray();
}

struct failure {
    std::size_t index = 0;  // of the event after which the check failed
    QString invariant;      // which check
    QString detail;
};

// The texts a cursor change writes for the cursor's byte: panels 0 to 2, then
// the "Ekran" fields.
struct cursor_texts {
    std::array<QString, 3> panels;
    std::array<QString, 5> fields;
    friend bool operator==(const cursor_texts&, const cursor_texts&) = default;
};

// One run of events against a fresh window.
class storm_run {
public:
    storm_run(const std::vector<viewed_file>& files, const QString& missing, const QString& folder)
        : files_(files), missing_(missing), folder_(folder)
    {}

    // Plays `events` and checks after each; the first failure ends the run.
    std::optional<failure> play(const std::vector<storm_event>& events, bool watch_files);

    // What the last run did, to show that it reached the places it was meant to.
    struct tally {
        std::size_t page_changes = 0;
        std::size_t cursor_moves = 0;
        std::size_t opens = 0;
        std::size_t errors = 0;
        std::size_t last_pages = 0;  // events that ended on a file's last page
    };
    [[nodiscard]] const tally& counts() const { return tally_; }

private:
    void send(const storm_event& e);
    std::optional<failure> check(const storm_event& e, std::size_t index);
    std::optional<failure> check_files(std::size_t index) const;
    cursor_texts shown_texts() const;
    cursor_texts expected_texts() const;

    const std::vector<viewed_file>& files_;
    QString missing_;
    QString folder_;
    std::unique_ptr<editor_fixture> fixture_;
    int open_ = -1;  // index of the file the window should show, -1 for none

    // Before the event.
    cursor_texts texts_before_;
    int page_before_ = 0;
    int col_before_ = 0;
    int row_before_ = 0;
    int top_row_before_ = 0;
    int slider_before_ = 0;
    std::size_t errors_before_ = 0;
    tally tally_;
};

cursor_texts storm_run::shown_texts() const
{
    Teditor& w = fixture_->window();
    return {{w.form().StatusBar->panel_text(0), w.form().StatusBar->panel_text(1), w.form().StatusBar->panel_text(2)},
            {w.form().edit_chr->text(), w.form().edit_chr2->text(), w.form().edit_ord->text(),
             w.form().edit_hex->text(), w.form().edit_bin->text()}};
}

// Worked out here from the file's bytes, not by the window's routines.
cursor_texts storm_run::expected_texts() const
{
    Teditor& w = fixture_->window();
    const viewed_file& file = files_[static_cast<std::size_t>(open_)];
    const std::int64_t size = file.size;
    const std::int64_t page = podaci.current_page;
    const std::int64_t col = w.form().tabela->col();
    const std::int64_t row = w.form().tabela->row();
    const std::int64_t pages = (size + 255) / 256;
    const std::int64_t offset = (page - 1) * 256 + (row - 1) * 16 + (col - 1);
    const int v = offset < size ? file.byte_at(offset) : 0;
    cursor_texts t;
    t.panels = {QStringLiteral("Pozicija= %1x%2 (%3/256)").arg(row).arg(col).arg((row - 1) * 16 + col),
                QStringLiteral("Slog=%1/%2").arg(page).arg(pages),
                QStringLiteral("%1/%2 Bytes").arg(offset + 1).arg(size)};
    // The character fields: empty for 0, the letter itself for printable ASCII;
    // other bytes are checked only for showing something.
    const QString chr = v == 0 ? QString() : (v >= 0x20 && v < 0x7F) ? QString(QChar(v)) : QStringLiteral("?");
    t.fields = {chr, chr, QString::number(v), QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(),
                QStringLiteral("%1").arg(v, 8, 2, QLatin1Char('0'))};
    return t;
}

bool texts_match(const cursor_texts& shown, const cursor_texts& expected)
{
    if (shown.panels != expected.panels)
        return false;
    for (int i = 2; i < 5; ++i)
        if (shown.fields[i] != expected.fields[i])
            return false;
    for (int i = 0; i < 2; ++i) {
        if (expected.fields[i] == u"?" ? shown.fields[i].isEmpty() : shown.fields[i] != expected.fields[i])
            return false;
    }
    return true;
}

QString texts_of(const cursor_texts& t)
{
    QStringList all(t.panels.begin(), t.panels.end());
    for (const QString& field : t.fields)
        all << field;
    return u'[' + all.join(QStringLiteral("] [")) + u']';
}

// Where the cursor stands: page, column and row.
struct place {
    int page = 0;
    int col = 0;
    int row = 0;
    friend bool operator==(const place&, const place&) = default;
};

// Where an event takes the cursor, as the window's rules state it with the ring
// at size 0 (cell by cell through the file, rows and pages wrapping), worked out
// from `from` alone; nothing for events whose end depends on pixels or timing.
std::optional<place> place_after(const storm_event& e, place from, int pages, int top_row, int slider_at,
                                 std::int64_t size)
{
    auto right = [&](place at) -> place {
        if (at.col < 16)
            return {at.page, at.col + 1, at.row};
        if (at.row < 16)
            return {at.page, 1, at.row + 1};
        return at.page < pages ? place{at.page + 1, 1, 1} : place{at.page, 1, 16};
    };
    auto left = [&](place at) -> place {
        if (at.col > 1)
            return {at.page, at.col - 1, at.row};
        if (at.row > 1)
            return {at.page, 16, at.row - 1};
        return at.page > 1 ? place{at.page - 1, 16, 16} : place{at.page, 16, 1};
    };
    auto down = [&](place at) -> place {
        if (at.row < 16)
            return {at.page, at.col, at.row + 1};
        return at.page < pages ? place{at.page + 1, at.col, 1} : at;
    };
    auto up = [&](place at) -> place {
        if (at.row > 1)
            return {at.page, at.col, at.row - 1};
        return at.page > 1 ? place{at.page - 1, at.col, 16} : at;
    };
    auto next_page = [&](place at) -> place {
        return at.page < pages ? place{at.page + 1, at.col, 1} : place{at.page, at.col, 16};
    };
    auto previous_page = [&](place at) -> place {
        return at.page > 1 ? place{at.page - 1, at.col, 16} : place{at.page, at.col, 1};
    };
    auto home = [&](place at) { return at.row > 1 ? place{at.page, 16, at.row - 1} : left({at.page, 1, 1}); };
    auto end = [&](place at) { return at.row < 16 ? place{at.page, 1, at.row + 1} : right({at.page, 16, 16}); };

    switch (e.what) {
    case kind::grid_key: {
        const std::string_view name = grid_keys[e.p[0]].name;
        if (name == "Right" || name == "Tab")
            return right(from);
        if (name == "Left" || name == "Shift+Tab" || name == "Shift+Backtab" || name == "Backtab")
            return left(from);
        if (name == "Down")
            return down(from);
        if (name == "Up")
            return up(from);
        if (name == "Home" || name == "Ctrl+Left")
            return home(from);
        if (name == "End" || name == "Ctrl+Right")
            return end(from);
        if (name == "PgDn" || name == "Ctrl+PgDn")
            return next_page(from);
        if (name == "PgUp")
            return previous_page(from);
        if (name == "Ctrl+PgUp")
            return top_row == 0 ? previous_page(from) : place{from.page, from.col, 1};
        if (name == "Ctrl+Home")
            return from.page > 1 ? place{from.page - 1, 16, 15} : place{1, 16, 1};
        if (name == "Ctrl+End")
            return from.page < pages ? place{from.page + 1, 1, 2} : place{from.page, 1, 16};
        return from;  // keys that scroll only, or that the grid leaves alone
    }
    case kind::cell_click: return place{from.page, e.p[0], e.p[1]};
    case kind::button:
        if (e.p[0] == 0)
            return place{from.page < pages ? from.page + 1 : from.page, from.col, from.row};
        return place{from.page > 1 ? from.page - 1 : from.page, from.col, from.row};
    case kind::slider_set: {
        // A thumb left where it was moves nothing, so Qt reports no action.
        if (e.p[0] == slider_at)
            return from;
        // Round(((position / 100) * file_size) / 256), never below page 1.
        const long double page = std::rintl(((static_cast<long double>(e.p[0]) / 100) * size) / 256);
        return place{static_cast<int>(std::clamp(page, 1.0L, static_cast<long double>(pages))), from.col, from.row};
    }
    case kind::combo_key: {
        const std::string_view name = list_keys[e.p[0]].name;
        if (name == "Up")
            return place{std::max(from.page - 1, 1), from.col, from.row};
        if (name == "Down")
            return place{from.page < pages ? from.page + 1 : pages, from.col, from.row};
        if (name == "Home")
            return place{1, from.col, from.row};
        if (name == "End")
            return place{pages, from.col, from.row};
        return std::nullopt;
    }
    case kind::open:
    case kind::cancel: return place{1, 1, 1};
    case kind::open_missing:
    case kind::open_folder:
    case kind::open_failing:
    case kind::faulty_page:
    case kind::idle: return from;
    default: return std::nullopt;
    }
}

// A pixel on an edge of the grid's client area. With the ring at size 0 its
// outermost pixel lines are where the ring's cells are hit.
QPoint on_edge(const TstringGrid* grid, int edge, int along)
{
    const QRect client = grid->client_rect();
    switch (edge) {
    case 0: return {client.left() + along % client.width(), client.top()};
    case 1: return {client.left() + along % client.width(), client.bottom()};
    case 2: return {client.left(), client.top() + along % client.height()};
    default: return {client.right(), client.top() + along % client.height()};
    }
}

QPoint centre_of(const TstringGrid* grid, int col, int row)
{
    return grid->cell_rect({col, row}).center();
}

// Every read of the file fails, as on a device gone bad.
test::call_hooks failing_reads()
{
    test::call_hooks hooks;
    hooks.pread = [](int, void*, std::size_t, off_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    return hooks;
}

void storm_run::send(const storm_event& e)
{
    Teditor& w = fixture_->window();
    const auto& p = e.p;
    // Until a file is open the viewer is hidden: only the menu can be used.
    const bool viewer = w.form().grupa_editor->isVisible();
    switch (e.what) {
    case kind::open: fixture_->open(files_[static_cast<std::size_t>(p[0])].path); return;
    case kind::cancel: fixture_->cancel_open(); return;
    case kind::open_missing: fixture_->open(missing_); return;
    case kind::open_folder: fixture_->open(folder_); return;
    case kind::open_failing: {
        const test::scoped_hooks failing(failing_reads());
        fixture_->open(files_[static_cast<std::size_t>(p[0])].path);
        return;
    }
    case kind::idle: QCoreApplication::processEvents(); return;
    default: break;
    }
    if (!viewer)
        return;
    TstringGrid* grid = w.form().tabela;
    switch (e.what) {
    case kind::grid_key: QTest::keyClick(grid, grid_keys[p[0]].key, grid_keys[p[0]].modifiers); break;
    case kind::wheel: send_wheel(grid, p[0]); break;
    case kind::cell_click: QTest::mouseClick(grid, Qt::LeftButton, {}, centre_of(grid, p[0], p[1])); break;
    case kind::ring_click: QTest::mouseClick(grid, Qt::LeftButton, {}, on_edge(grid, p[0], p[1])); break;
    case kind::drag: {
        const QPoint from = centre_of(grid, p[0], p[1]);
        const QPoint to = centre_of(grid, p[2], p[3]);
        QTest::mousePress(grid, Qt::LeftButton, {}, from);
        send_held_move(grid, (from + to) / 2);
        send_held_move(grid, to);
        QPoint release = to;
        if (p[4] > 0) {
            const int edge = p[4] - 1;
            const QRect client = grid->client_rect();
            release = on_edge(grid, edge, edge < 2 ? to.x() - client.left() : to.y() - client.top());
            send_held_move(grid, release);
        }
        QTest::mouseRelease(grid, Qt::LeftButton, {}, release);
        break;
    }
    case kind::double_click: QTest::mouseDClick(grid, Qt::LeftButton, {}, centre_of(grid, p[0], p[1])); break;
    case kind::button: QTest::mouseClick(p[0] == 0 ? w.form().sledeci : w.form().prethodni, Qt::LeftButton); break;
    case kind::combo_key: QTest::keyClick(w.form().combo_poz, list_keys[p[0]].key, list_keys[p[0]].modifiers); break;
    case kind::combo_type: QTest::keyClicks(w.form().combo_poz, QString::number(p[0])); break;
    case kind::popup: {
        if (p[0] == 0)
            QTest::keyClick(w.form().combo_poz, Qt::Key_F4);
        else
            QTest::keyClick(w.form().combo_poz, Qt::Key_Down, Qt::AltModifier);
        Tpage_popup* popup = w.form().combo_poz->popup();
        if (popup == nullptr || !popup->isVisible())
            break;
        for (int i = 1; i <= 3; ++i)
            if (p[i] >= 0)
                QTest::keyClick(popup, list_keys[p[i]].key);
        if (p[4] == 0) {
            QTest::keyClick(popup, Qt::Key_Return);
        } else if (p[4] == 1) {
            QTest::keyClick(popup, Qt::Key_Escape);
        } else {
            const QRect inside = popup->contentsRect();
            const int h = popup->row_height();
            QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(inside.left() + 4, inside.top() + p[5] * h + h / 2));
        }
        if (popup->isVisible())
            QTest::keyClick(popup, Qt::Key_Escape);
        break;
    }
    case kind::slider_key:
        QTest::keyClick(w.form().TrackBar, slider_keys[p[0]].key, slider_keys[p[0]].modifiers);
        break;
    case kind::faulty_page: {
        const test::scoped_hooks failing(failing_reads());
        if (p[0] == 2)
            QTest::keyClick(w.form().combo_poz, Qt::Key_End);
        else
            QTest::mouseClick(p[0] == 0 ? w.form().sledeci : w.form().prethodni, Qt::LeftButton);
        break;
    }
    case kind::slider_set: w.form().TrackBar->setSliderPosition(p[0]); break;
    case kind::slider_click:
        QTest::mouseClick(w.form().TrackBar, Qt::LeftButton, {},
                          QPoint(p[0] % w.form().TrackBar->width(), w.form().TrackBar->height() / 2));
        break;
    case kind::slider_drag: {
        const int y = w.form().TrackBar->height() / 2;
        QTest::mousePress(w.form().TrackBar, Qt::LeftButton, {}, QPoint(p[0] % w.form().TrackBar->width(), y));
        send_held_move(w.form().TrackBar, QPoint(p[1] % w.form().TrackBar->width(), y));
        QTest::mouseRelease(w.form().TrackBar, Qt::LeftButton, {}, QPoint(p[1] % w.form().TrackBar->width(), y));
        break;
    }
    default: break;
    }
}

std::optional<failure> storm_run::check(const storm_event& e, std::size_t index)
{
    Teditor& w = fixture_->window();
    auto fail = [index](const char* invariant, const QString& detail) {
        return failure{index, QString::fromLatin1(invariant), detail};
    };

    // Errors: only a failed open may raise one, with its own text.
    const auto& errors = fixture_->errors();
    QString expected_error;
    if (e.what == kind::open_missing)
        expected_error = QStringLiteral("File not found.");
    else if (e.what == kind::open_folder)
        expected_error = QStringLiteral("Is a folder.");
    else if (e.what == kind::open_failing)
        expected_error = QStringLiteral("I/O error 5.");
    QStringList raised;
    for (std::size_t i = errors_before_; i < errors.size(); ++i)
        raised << errors[i].text;
    // A page change with failing reads reports the fault, unless it had nothing to
    // read (Sledeci on the last page); either way the view must stay as it was.
    if (e.what == kind::faulty_page && raised == QStringList{QStringLiteral("I/O error 5.")})
        expected_error = raised.front();
    if (raised != (expected_error.isEmpty() ? QStringList{} : QStringList{expected_error}))
        return fail("errors", QStringLiteral("raised [%1], expected [%2]").arg(raised.join(u'|'), expected_error));

    tally_.errors += raised.size();
    if (e.what == kind::open) {
        open_ = e.p[0];
        ++tally_.opens;
    }
    if (open_ < 0) {
        if (w.form().grupa_editor->isVisible() || !podaci.file_name.empty())
            return fail("no file", QStringLiteral("the viewer shows with no file open"));
        return std::nullopt;
    }
    const viewed_file& file = files_[static_cast<std::size_t>(open_)];
    const std::int64_t size = file.size;
    const int pages = static_cast<int>((size + 255) / 256);
    if (!w.form().grupa_editor->isVisible() || podaci.file_name != QFile::encodeName(file.path).toStdString() ||
        podaci.file_size != size || test::access_modes_of_fds_on(podaci.file_name).size() != 1)
        return fail("open file", QStringLiteral("not the %1-byte file").arg(size));

    const int page = podaci.current_page;
    const int col = w.form().tabela->col();
    const int row = w.form().tabela->row();
    if (page < 1 || page > pages)
        return fail("page", QStringLiteral("page %1 of %2").arg(page).arg(pages));
    if (col < 1 || col > 16 || row < 1 || row > 16)
        return fail("cursor", QStringLiteral("on the hidden cell %1x%2").arg(row).arg(col));
    // Where the event should have taken the cursor; before the first file or
    // right after switching files the earlier place says nothing.
    const bool same_file = e.what == kind::open || e.what == kind::cancel || page_before_ >= 1;
    if (const std::optional<place> want = same_file ? place_after(e, {page_before_, col_before_, row_before_}, pages,
                                                                  top_row_before_, slider_before_, size)
                                                    : std::nullopt;
        want && *want != place{page, col, row})
        return fail("navigation",
                    QStringLiteral("from page %1 cell %2x%3 to page %4 cell %5x%6, expected page %7 cell %8x%9")
                        .arg(page_before_)
                        .arg(row_before_)
                        .arg(col_before_)
                        .arg(page)
                        .arg(row)
                        .arg(col)
                        .arg(want->page)
                        .arg(want->row)
                        .arg(want->col));

    for (int k = 0; k < 256; ++k) {
        const std::int64_t offset = std::int64_t{page - 1} * 256 + k;
        const std::string& text = w.form().tabela->cell(k % 16 + 1, k / 16 + 1);
        const bool right =
            offset < size ? text == std::string(1, static_cast<char>(file.byte_at(offset))) : text == "kraj";
        if (!right)
            return fail("cells", QStringLiteral("page %1, byte %2 reads \"%3\"")
                                     .arg(page)
                                     .arg(k)
                                     .arg(QString::fromLatin1(QByteArray::fromStdString(text).toHex())));
    }

    // Page display, worked out in extended precision with halves to even.
    const long double pos =
        std::rintl(((static_cast<long double>(page) / 4) / (static_cast<long double>(size) / 1024)) * 100);
    const int slider = static_cast<int>(std::clamp(pos, 1.0L, 100.0L));
    if (w.form().TrackBar->value() != slider || w.form().TrackBar->sliderPosition() != slider)
        return fail("slider", QStringLiteral("value %1, position %2 for page %3; expected %4")
                                  .arg(w.form().TrackBar->value())
                                  .arg(w.form().TrackBar->sliderPosition())
                                  .arg(page)
                                  .arg(slider));
    const QString panel3 = QStringLiteral("%1/%2 Kbytes")
                               .arg(static_cast<qint64>(std::rintl(static_cast<long double>(page) / 4)))
                               .arg(static_cast<qint64>(std::rintl(static_cast<long double>(size) / 1024)));
    if (w.form().StatusBar->panel_text(3) != panel3)
        return fail("panel 3",
                    QStringLiteral("\"%1\", expected \"%2\"").arg(w.form().StatusBar->panel_text(3), panel3));
    if (w.form().combo_poz->currentIndex() != page - 1 || w.form().combo_poz->count() != pages)
        return fail("selector", QStringLiteral("index %1 of %2 for page %3")
                                    .arg(w.form().combo_poz->currentIndex())
                                    .arg(w.form().combo_poz->count())
                                    .arg(page));

    // Panels 0 to 2 and the "Ekran" fields: a cursor change describes the
    // cursor's byte; page changes by the buttons, selector and slider keep them.
    const cursor_texts shown = shown_texts();
    const cursor_texts expected = expected_texts();
    const bool moved = page != page_before_ || col != col_before_ || row != row_before_;
    bool must_describe = false;
    bool may_describe = false;
    switch (e.what) {
    case kind::grid_key:
    case kind::wheel:
    case kind::ring_click:
    case kind::drag:
        must_describe = moved;
        may_describe = true;
        break;
    case kind::cell_click:
    case kind::double_click:
        must_describe = true;  // the release runs the click, moved or not
        break;
    case kind::open:
    case kind::cancel:
        // The view goes to cell 1x1; from another cell that is a cursor change.
        must_describe = col_before_ != 1 || row_before_ != 1;
        may_describe = true;
        break;
    default: break;
    }
    tally_.page_changes += page != page_before_;
    tally_.cursor_moves += col != col_before_ || row != row_before_;
    tally_.last_pages += page == pages;
    const bool describes = texts_match(shown, expected);
    if (must_describe && !describes)
        return fail("cursor texts", QStringLiteral("show %1, expected %2").arg(texts_of(shown), texts_of(expected)));
    if (!must_describe && !(shown == texts_before_ || (may_describe && describes)))
        return fail("cursor texts kept",
                    QStringLiteral("show %1, had %2").arg(texts_of(shown), texts_of(texts_before_)));
    return std::nullopt;
}

std::optional<failure> storm_run::check_files(std::size_t index) const
{
    for (const viewed_file& file : files_) {
        struct stat now {};
        const QByteArray name = QFile::encodeName(file.path);
        if (::stat(name.constData(), &now) != 0)
            return failure{index, QStringLiteral("file kept"), file.path + QStringLiteral(" is gone")};
        const struct stat& was = file.status;
        const bool same = now.st_size == was.st_size && now.st_mtim.tv_sec == was.st_mtim.tv_sec &&
                          now.st_mtim.tv_nsec == was.st_mtim.tv_nsec && now.st_ctim.tv_sec == was.st_ctim.tv_sec &&
                          now.st_ctim.tv_nsec == was.st_ctim.tv_nsec && now.st_ino == was.st_ino;
        if (!same || hash_of(file.path) != file.hash)
            return failure{index, QStringLiteral("file kept"), file.path + QStringLiteral(" changed")};
    }
    return std::nullopt;
}

std::optional<failure> storm_run::play(const std::vector<storm_event>& events, bool watch_files)
{
    fixture_ = std::make_unique<editor_fixture>();
    Teditor& w = fixture_->window();
    open_ = -1;
    tally_ = {};
    std::optional<failure> found;
    for (std::size_t i = 0; i < events.size() && !found; ++i) {
        texts_before_ = shown_texts();
        page_before_ = podaci.current_page;
        col_before_ = w.form().tabela->col();
        row_before_ = w.form().tabela->row();
        top_row_before_ = w.form().tabela->view().top_row;
        slider_before_ = w.form().TrackBar->sliderPosition();
        errors_before_ = fixture_->errors().size();
        send(events[i]);
        found = check(events[i], i);
        if (!found && watch_files && (i + 1) % watch_interval == 0)
            found = check_files(i);
    }
    if (!found && watch_files)
        found = check_files(events.empty() ? 0 : events.size() - 1);
    fixture_.reset();
    return found;
}

std::uint64_t env_number(const char* name, std::uint64_t fallback)
{
    const QByteArray text = qgetenv(name);
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 0);
    return ok ? value : fallback;
}

}  // namespace

class tst_storm : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::vector<viewed_file> files;

    // Shrinks a failing run: keeps leaving out chunks (halves, then smaller) while
    // the same check still fails, within a budget of replays.
    std::vector<storm_event> shrink(std::vector<storm_event> events, const failure& first, failure& last);

private slots:
    void initTestCase();
    void storm();
};

void tst_storm::initTestCase()
{
    QVERIFY(dir.isValid());
    quiet_offscreen_warnings();
    // Each typed key is a search of its own, however fast the storm types, so a
    // replay does what the first run did.
    QApplication::setKeyboardInputInterval(0);
    std::mt19937_64 random(env_number("VANTREL_STORM_SEED", default_seed) ^ 0x5eed);
    for (const std::int64_t size : file_sizes) {
        viewed_file file;
        file.path = dir.filePath(QStringLiteral("storm-%1.bin").arg(size));
        file.size = size;
        const bool sparse = size >= sparse_from;
        file.head.resize(sparse ? sparse_ends : size);
        file.tail.resize(sparse ? sparse_ends : 0);
        for (QByteArray* part : {&file.head, &file.tail})
            for (char& byte : *part)
                byte = static_cast<char>(random() & 0xFF);
        QFile out(file.path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file.head), file.head.size());
        if (sparse) {
            QVERIFY(out.seek(size - file.tail.size()));
            QCOMPARE(out.write(file.tail), file.tail.size());
        }
        out.close();
        QCOMPARE(QFileInfo(file.path).size(), size);
        QVERIFY(::stat(QFile::encodeName(file.path).constData(), &file.status) == 0);
        file.hash = hash_of(file.path);
        files.push_back(file);
    }
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
}

std::vector<storm_event> tst_storm::shrink(std::vector<storm_event> events, const failure& first, failure& last)
{
    last = first;
    events.resize(first.index + 1);
    storm_run run(files, dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("folder")));
    std::size_t chunks = 2;
    std::size_t replays = 0;
    while (events.size() > 1 && replays < shrink_replay_budget) {
        const std::size_t chunk = (events.size() + chunks - 1) / chunks;
        bool smaller = false;
        for (std::size_t from = 0; from < events.size() && replays < shrink_replay_budget; from += chunk) {
            std::vector<storm_event> candidate(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(from));
            candidate.insert(candidate.end(),
                             events.begin() + static_cast<std::ptrdiff_t>(std::min(from + chunk, events.size())),
                             events.end());
            ++replays;
            const std::optional<failure> again = run.play(candidate, false);
            if (again && again->invariant == first.invariant) {
                candidate.resize(again->index + 1);
                events = std::move(candidate);
                last = *again;
                chunks = std::max<std::size_t>(chunks - 1, 2);
                smaller = true;
                break;
            }
        }
        if (!smaller) {
            if (chunks >= events.size())
                break;
            chunks = std::min(chunks * 2, events.size());
        }
    }
    std::fprintf(stderr, "storm: shrinking took %zu replays%s\n", replays,
                 replays >= shrink_replay_budget ? " (budget spent; the run below may not be the shortest)" : "");
    return events;
}

void tst_storm::storm()
{
    const std::uint64_t seed = env_number("VANTREL_STORM_SEED", default_seed);
    const auto count = static_cast<std::size_t>(env_number("VANTREL_STORM_EVENTS", default_events));
    std::fprintf(stderr, "storm: seed %llu, %zu events (VANTREL_STORM_SEED, VANTREL_STORM_EVENTS)\n",
                 static_cast<unsigned long long>(seed), count);
    const std::vector<storm_event> events = make_events(seed, count);

    storm_run run(files, dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("folder")));
    const std::optional<failure> found = run.play(events, true);
    const storm_run::tally& t = run.counts();
    std::fprintf(stderr,
                 "storm: %zu page changes, %zu cursor moves, %zu on a last page, %zu opens, %zu errors (failed opens "
                 "and failing reads)\n",
                 t.page_changes, t.cursor_moves, t.last_pages, t.opens, t.errors);
    if (!found)
        return;

    std::fprintf(stderr, "storm: seed %llu failed after event %zu (%s): %s: %s\n",
                 static_cast<unsigned long long>(seed), found->index + 1, qPrintable(describe(events[found->index])),
                 qPrintable(found->invariant), qPrintable(found->detail));
    if (found->invariant == u"file kept")
        QFAIL("a viewed file changed");
    failure last;
    const std::vector<storm_event> shortest = shrink(events, *found, last);
    std::fprintf(stderr, "storm: the shortest run found, %zu events, from a fresh window:\n", shortest.size());
    for (std::size_t i = 0; i < shortest.size(); ++i)
        std::fprintf(stderr, "  %4zu  %s\n", i + 1, qPrintable(describe(shortest[i])));
    std::fprintf(stderr, "storm: after the last: %s: %s\n", qPrintable(last.invariant), qPrintable(last.detail));
    QFAIL(qPrintable(QStringLiteral("%1: %2").arg(found->invariant, found->detail)));
}

QTEST_MAIN(tst_storm)
#include "tst_storm.moc"
