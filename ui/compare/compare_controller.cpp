#include "ui/compare/compare_controller.h"

#include <QWidget>
#include <algorithm>
#include <array>

#include "core/errors.h"
#include "core/file_compare.h"
#include "ui/base/error_box.h"
#include "ui/base/file_names.h"
#include "ui/base/other_end.h"
#include "ui/compare/compare_dialog.h"
#include "ui/grid/grid_accessible.h"
#include "ui/grid/page_cells.h"

namespace vantrel {
namespace {

const job_texts scan_texts{QStringLiteral("Uporedi"), QStringLiteral("Poredim..."), QStringLiteral("dialog_poredim")};

// Reads B's bytes at page `number` of the pair into `into` (its first byte at
// page index 0) and returns how many B has there: fewer than a page where it
// ends. B giving fewer than its size promises (it shrank) throws read_beyond_end.
std::size_t read_compared_page(const compared_file& b, std::int32_t number, std::span<std::uint8_t, page_size> into)
{
    if (number < 1)
        return 0;
    const std::int64_t offset = page_start(number);
    const auto expected = static_cast<std::size_t>(std::clamp<std::int64_t>(b.key.size - offset, 0, page_size));
    if (expected == 0)
        return 0;
    if (read_up_to(b.file.descriptor(), into.first(expected), offset) < expected)
        throw io_error::of(io_code::read_beyond_end);
    return expected;
}

// The pair as a job reads it: A is the job's file, B a descriptor of the job's
// own on the compared file, kept with the work for as long as it runs.
struct pair_for_job {
    std::shared_ptr<record_file> b;
    std::int64_t size_b = 0;

    [[nodiscard]] compared_files files(const job_file& a) const { return {a.fd, a.key.size, b->descriptor(), size_b}; }
};

pair_for_job pair_of(const compared_file& b)
{
    return {std::make_shared<record_file>(b.file.duplicate()), b.key.size};
}

}  // namespace

compared_file open_compared_file(const std::string& name)
{
    compared_file b;
    b.file.open(name, 1);
    const std::int64_t size = b.file.size_in_records();
    if (size == 0)
        throw io_error::of(io_code::empty);
    // Its first page must be there to be compared: a file whose size promises
    // more than it gives is refused now, while nothing has changed.
    std::array<std::uint8_t, page_size> first{};
    read_exactly_at(b.file.descriptor(),
                    std::span(first).first(static_cast<std::size_t>(std::min<std::int64_t>(size, page_size))), 0);
    b.name = name;
    b.key = {b.file.identity(), size};
    return b;
}

Tcompare_controller::Tcompare_controller(QWidget* window, view shown)
    : QObject(window), window_(window), view_(std::move(shown))
{}

Tcompare_controller::~Tcompare_controller() = default;

void Tcompare_controller::compare_with()
{
    const std::optional<file_key> a = open_file_key();
    if (!a)
        return;
    const std::optional<std::string> name = view_.pick_file();
    if (!name)
        return;
    // All or nothing: B is opened and its bytes at the page on show read before
    // anything changes.
    std::unique_ptr<compared_file> next;
    std::array<std::uint8_t, page_size> page{};
    std::size_t length = 0;
    about_file(shown_name(*name), [&] {
        next = std::make_unique<compared_file>(open_compared_file(*name));
        length = read_compared_page(*next, view_.page_on_show().number, page);
    });

    stop_jobs();  // a scan against the earlier B has nothing left to find
    b_ = std::move(next);
    a_key_ = *a;
    b_page_ = page;
    b_length_ = length;
    mark_page_differences();
    emit comparing_changed(true);
    map_changed();
}

void Tcompare_controller::end()
{
    stop_jobs();
    if (!b_)
        return;
    b_.reset();
    b_length_ = 0;
    page_differences_.reset();
    view_.mark_differences({});
    view_.mark_map_differences({});
    emit comparing_changed(false);
}

void Tcompare_controller::stop_jobs()
{
    scan_.stop();
    map_scan_.stop();
    map_differences_.clear();
}

void Tcompare_controller::map_changed()
{
    map_scan_.stop();
    map_differences_.clear();
    view_.mark_map_differences({});
    std::vector<byte_range> bins = b_ ? view_.map_bins() : std::vector<byte_range>{};
    if (bins.empty() || open_file_key() != a_key_)
        return;
    map_scan_.start<bool, byte_range>(
        job_texts{}, window_,
        [pair = pair_of(*b_), bins = std::move(bins)](const job_file& a, std::stop_token stop, const job_progress&,
                                                      const Tjob_slot::tell_fn<byte_range>& tell) {
            // From the start of each bin on, the next difference: it lies in this
            // bin or a later one, and the bins before it hold none.
            for (std::size_t next = 0; next < bins.size();) {
                const difference_result result =
                    find_difference({pair.files(a), bins[next].first, search_direction::forward}, stop, {});
                if (result.end != compare_end::found)
                    return result.end == compare_end::not_found;
                const auto holding =
                    std::upper_bound(bins.begin() + static_cast<std::ptrdiff_t>(next), bins.end(), result.offset,
                                     [](std::int64_t offset, const byte_range& bin) { return offset < bin.first; });
                const auto at = static_cast<std::size_t>(holding - bins.begin()) - 1;
                if (holding == bins.begin() || !bins[at].contains(result.offset))
                    return true;  // past the bins
                tell(bins[at]);
                next = at + 1;
            }
            return true;
        },
        [this](std::vector<byte_range> found) {
            map_differences_.insert(map_differences_.end(), found.begin(), found.end());
            view_.mark_map_differences(map_differences_);
        },
        // The marks stay; a failed read shows nowhere: the map's marks are a help,
        // and the scans the user asks for say what failed.
        [](job_outcome<bool>) {});
}

void Tcompare_controller::page_shown()
{
    if (!b_ || open_file_key() != a_key_)
        return;
    try {
        about_compared([this] {
            check_compared();
            b_length_ = read_compared_page(*b_, view_.page_on_show().number, b_page_);
        });
    } catch (...) {
        fail_later(std::current_exception());
        return;
    }
    mark_page_differences();
}

void Tcompare_controller::mark_page_differences()
{
    const shown_page& a = view_.page_on_show();
    // A byte differs where it differs from B's, and where one file has a byte and
    // the other has ended.
    const auto a_length = static_cast<std::size_t>(std::max(a.bytes.length, 0));
    page_differences_.reset();
    for (std::size_t k = 0; k < std::max(a_length, b_length_); ++k)
        page_differences_[k] = k >= a_length || k >= b_length_ || a.bytes.data[k] != b_page_[k];
    view_.mark_differences(page_differences_);
}

std::optional<std::uint8_t> Tcompare_controller::compared_byte_at(int index) const
{
    if (!b_ || index < 0 || static_cast<std::size_t>(index) >= b_length_)
        return std::nullopt;
    return b_page_[static_cast<std::size_t>(index)];
}

QString Tcompare_controller::cell_note(int index) const
{
    if (!b_ || index < 0 || index >= page_size || !page_differences_.test(static_cast<std::size_t>(index)))
        return {};
    const std::optional<std::uint8_t> byte = compared_byte_at(index);
    const std::string text = byte ? std::string(1, static_cast<char>(*byte)) : std::string(end_text);
    return QStringLiteral("razlika, drugi fajl: ") + grid_cell_words(text);
}

void Tcompare_controller::next_difference(search_direction direction)
{
    if (!b_ || scan_.running() || open_file_key() != a_key_)
        return;
    const bool forward = direction == search_direction::forward;
    const std::int64_t start = view_.cursor_offset() + (forward ? 1 : -1);
    if (start < 0) {
        not_found(direction, start, false);
        return;
    }
    start_scan(direction, start, false);
}

void Tcompare_controller::start_scan(search_direction direction, std::int64_t start, bool wrapped)
{
    const file_key compared = b_->key;
    scan_.start<difference_result>(
        scan_texts, window_,
        [pair = pair_of(*b_), start, direction](const job_file& a, std::stop_token stop, const job_progress& progress) {
            return find_difference_run({pair.files(a), start, direction}, std::move(stop), progress);
        },
        [this, direction, start, wrapped, compared](job_outcome<difference_result> outcome) {
            const difference_result* result = result_for_pair(outcome, compared);
            if (result == nullptr || result->end == compare_end::cancelled)
                return;
            if (result->end == compare_end::found && result->offset <= last_shown())
                show_run(result->offset);
            else
                not_found(direction, start, wrapped);
        });
}

template <typename Result>
Result* Tcompare_controller::result_for_pair(job_outcome<Result>& outcome, const file_key& compared)
{
    if (!b_ || b_->key != compared)
        return nullptr;
    if (outcome.error) {
        if (!compared_failed())
            std::rethrow_exception(outcome.error);  // A's
        const QString name = shown_name(b_->name);
        end();
        about_file(name, [&] { std::rethrow_exception(outcome.error); });
    }
    about_compared([this] { check_compared(); });
    return &*outcome.result;
}

void Tcompare_controller::show_run(std::int64_t offset)
{
    view_.show_at(offset);
    if (!b_)
        return;  // B failed as the page turned
    // The run's bytes on the page it begins on; it may go on past the page.
    const shown_page& a = view_.page_on_show();
    const page_run run =
        difference_run_at(std::span(a.bytes.data).first(static_cast<std::size_t>(std::max(a.bytes.length, 0))),
                          std::span(b_page_).first(b_length_), static_cast<std::size_t>(offset - page_start(a.number)));
    view_.mark_run(static_cast<int>(run.begin), static_cast<int>(run.end - run.begin));
}

void Tcompare_controller::not_found(search_direction direction, std::int64_t start, bool wrapped)
{
    const std::int64_t last = last_shown();
    switch (ask_other_end(sought::difference, direction, start, {0, last + 1}, wrapped)) {
    case other_end::searched_all: {
        // Differences past A's pages cannot be shown: the user is told they are there.
        const bool b_goes_on = b_->key.size > last + 1;
        notice_box()(b_goes_on ? QStringLiteral("Nema razlika do kraja ovog fajla; drugi fajl je duzi.")
                               : QStringLiteral("Nema razlika."));
        return;
    }
    case other_end::stay: return;
    case other_end::go_on: start_scan(direction, direction == search_direction::forward ? 0 : last, true); return;
    }
}

void Tcompare_controller::summarize()
{
    if (!b_ || scan_.running() || open_file_key() != a_key_)
        return;
    const file_key compared = b_->key;
    scan_.start<compare_summary>(
        scan_texts, window_,
        [pair = pair_of(*b_)](const job_file& a, std::stop_token stop, const job_progress& progress) {
            return summarize_comparison({pair.files(a)}, std::move(stop), progress);
        },
        [this, compared](job_outcome<compare_summary> outcome) {
            const compare_summary* result = result_for_pair(outcome, compared);
            if (result == nullptr || result->cancelled)
                return;
            summary_dialog()(window_, {shown_name(podaci.file_name), shown_name(b_->name), *result});
        });
}

std::int64_t Tcompare_controller::last_shown() const
{
    const std::int64_t pages_end = std::int64_t{page_count(podaci)} * page_size;
    return std::min(std::max(podaci.file_size, b_->key.size), pages_end) - 1;
}

void Tcompare_controller::check_compared() const
{
    const std::optional<file_identity> now = identity_at(b_->name);
    if (!now)
        throw io_error::of(io_code::file_not_found);
    if (*now != b_->key.identity)
        throw io_error::of(io_code::replaced);
}

bool Tcompare_controller::compared_failed() const
{
    try {
        check_compared();
        return b_->file.status().size < b_->key.size;
    } catch (...) {
        return true;
    }
}

void Tcompare_controller::about_compared(const std::function<void()>& body)
{
    try {
        about_file(shown_name(b_->name), body);
    } catch (const io_error_about&) {
        // B is gone, or cannot be read as it was: the comparison is over.
        end();
        throw;
    }
}

void Tcompare_controller::fail_later(std::exception_ptr error)
{
    end();
    // The page of A is shown already, within an event that may go on (a cursor
    // walking into the next page): the error box comes once that is over.
    QMetaObject::invokeMethod(
        this, [error] { guarded([&error] { std::rethrow_exception(error); }); }, Qt::QueuedConnection);
}

}  // namespace vantrel
