#include "ui/compare/compare_controller.h"

#include <QFile>
#include <QWidget>
#include <algorithm>
#include <array>

#include "core/errors.h"
#include "core/file_compare.h"
#include "ui/base/error_box.h"
#include "ui/base/job_run.h"
#include "ui/compare/compare_dialog.h"

namespace vantrel {
namespace {

const job_texts scan_texts{QStringLiteral("Uporedi"), QStringLiteral("Poredim..."), QStringLiteral("dialog_poredim")};

// The pair as a run on another thread reads it: descriptors of the run's own,
// kept with its work for as long as it runs.
struct run_pair {
    std::shared_ptr<record_file> a;
    std::shared_ptr<record_file> b;
    compared_files files;
};

run_pair pair_for_run(const compared_file& b)
{
    run_pair pair{
        std::make_shared<record_file>(share_page_file()), std::make_shared<record_file>(b.file.duplicate()), {}};
    pair.files = {pair.a->descriptor(), podaci.file_size, pair.b->descriptor(), b.key.size};
    return pair;
}

// Reads B's bytes at page `number` of the pair into `into` (its first byte at
// page index 0) and returns how many B has there: fewer than a page where it
// ends. B giving fewer than its size promises (it shrank) throws read_beyond_end.
std::size_t read_compared_page(const compared_file& b, std::int32_t number, std::span<std::uint8_t, page_size> into)
{
    if (number < 1)
        return 0;
    const std::int64_t offset = (std::int64_t{number} - 1) * page_size;
    const auto expected = static_cast<std::size_t>(std::clamp<std::int64_t>(b.key.size - offset, 0, page_size));
    if (expected == 0)
        return 0;
    if (read_up_to(b.file.descriptor(), into.first(expected), offset) < expected)
        throw io_error::of(io_code::read_beyond_end);
    return expected;
}

QString shown_name(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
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
    if (podaci.file_name.empty())
        return;
    const std::optional<std::string> name = view_.pick_file();
    if (!name)
        return;
    // All or nothing: B is opened and its bytes at the page on show read before
    // anything changes.
    auto next = std::make_unique<compared_file>(open_compared_file(*name));
    std::array<std::uint8_t, page_size> page{};
    const std::size_t length = read_compared_page(*next, view_.page_on_show().number, page);

    run_.reset();  // a scan against the earlier B has nothing left to find
    b_ = std::move(next);
    b_page_ = page;
    b_length_ = length;
    show_marks();
    view_.comparing_changed(true);
}

void Tcompare_controller::end()
{
    run_.reset();
    stop_marking();
    if (!b_)
        return;
    b_.reset();
    b_length_ = 0;
    view_.show_differences({}, {});
    view_.comparing_changed(false);
}

void Tcompare_controller::stop()
{
    run_.reset();
    marking_.reset();
}

void Tcompare_controller::stop_marking()
{
    marking_.reset();
    ++marking_generation_;
    differing_.clear();
}

void Tcompare_controller::mark_differing(std::vector<byte_range> ranges, ranges_fn differing)
{
    stop_marking();
    if (!b_ || ranges.empty())
        return;
    const run_pair pair = pair_for_run(*b_);
    const std::uint64_t generation = marking_generation_;
    // Each range found is told to the window's thread at once: a long pair shows
    // its differing ranges as the scan comes to them.
    const auto found = [this, generation, differing](byte_range range) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, differing, range] {
                if (generation != marking_generation_)
                    return;
                differing_.push_back(range);
                differing(differing_);
            },
            Qt::QueuedConnection);
    };
    marking_ = start_job<bool>(
        job_texts{}, window_, *open_file_key(),
        [pair, ranges = std::move(ranges), found](std::stop_token stop, const job_progress&) {
            // From the start of each range on, the next difference: it lies in
            // this range or a later one, and the ranges before it hold none.
            for (std::size_t next = 0; next < ranges.size();) {
                difference_request request;
                request.files = pair.files;
                request.start = ranges[next].first;
                request.direction = search_direction::forward;
                const difference_result result = find_difference(request, stop, {});
                if (result.end != compare_end::found)
                    return result.end == compare_end::not_found;
                const auto holding =
                    std::upper_bound(ranges.begin() + static_cast<std::ptrdiff_t>(next), ranges.end(), result.offset,
                                     [](std::int64_t offset, const byte_range& range) { return offset < range.first; });
                if (holding == ranges.begin() + static_cast<std::ptrdiff_t>(next))
                    return true;  // before every range left: cannot be, the scan starts at the first
                const auto at = static_cast<std::size_t>(holding - ranges.begin()) - 1;
                if (!ranges[at].contains(result.offset))
                    return true;  // past the ranges
                found(ranges[at]);
                next = at + 1;
            }
            return true;
        },
        [this](job_outcome<bool>) {
            // The marks stay; a failed read shows nowhere: the map's marks are a
            // help, and the scans the user asks for say what failed.
            marking_.release()->deleteLater();
        });
}

void Tcompare_controller::page_shown()
{
    if (!b_)
        return;
    try {
        check_compared();
        b_length_ = read_compared_page(*b_, view_.page_on_show().number, b_page_);
    } catch (...) {
        fail_later(std::current_exception());
        return;
    }
    show_marks();
}

void Tcompare_controller::show_marks()
{
    const shown_page& a = view_.page_on_show();
    // A byte differs where it differs from B's, and where one file has a byte and
    // the other has ended.
    const auto a_length = static_cast<std::size_t>(std::max(a.bytes.length, 0));
    page_differences differing;
    for (std::size_t k = 0; k < std::max(a_length, b_length_); ++k)
        differing[k] = k >= a_length || k >= b_length_ || a.bytes.data[k] != b_page_[k];
    view_.show_differences(differing, std::span(b_page_).first(b_length_));
}

std::optional<std::uint8_t> Tcompare_controller::compared_byte_at(int index) const
{
    if (!b_ || index < 0 || static_cast<std::size_t>(index) >= b_length_)
        return std::nullopt;
    return b_page_[static_cast<std::size_t>(index)];
}

void Tcompare_controller::next_difference(search_direction direction)
{
    if (!b_ || run_ || !open_file_key())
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
    const run_pair pair = pair_for_run(*b_);
    difference_request request;
    request.files = pair.files;
    request.start = start;
    request.direction = direction;
    const file_key compared = b_->key;
    run_ = start_job<difference_result>(
        scan_texts, window_, *open_file_key(),
        [request, pair](std::stop_token stop, const job_progress& progress) {
            return find_difference(request, std::move(stop), progress);
        },
        [this, direction, start, wrapped, compared](job_outcome<difference_result> outcome) {
            // The run is done with: it goes once its own call has returned.
            run_.release()->deleteLater();
            guarded([&] {
                if (!holds(outcome, compared))
                    return;
                switch (outcome.result->end) {
                case compare_end::cancelled: return;
                case compare_end::found:
                    if (outcome.result->offset <= last_shown())
                        show_difference(outcome.result->offset);
                    else
                        not_found(direction, start, wrapped);
                    return;
                case compare_end::not_found: not_found(direction, start, wrapped); return;
                }
            });
        });
}

template <typename Result>
bool Tcompare_controller::holds(const job_outcome<Result>& outcome, const file_key& compared)
{
    // A result belongs to the pair it compared: A (job_run checks it) and B.
    if (!b_ || b_->key != compared || (!outcome.result && !outcome.error))
        return false;
    if (outcome.error) {
        end_if_compared_failed();
        std::rethrow_exception(outcome.error);
    }
    check_compared();
    return true;
}

void Tcompare_controller::show_difference(std::int64_t offset)
{
    view_.show_found(offset);
    if (!b_)
        return;  // B failed as the page turned
    const shown_page& a = view_.page_on_show();
    const page_run run =
        difference_run_at(std::span(a.bytes.data).first(static_cast<std::size_t>(std::max(a.bytes.length, 0))),
                          std::span(b_page_).first(b_length_), static_cast<std::size_t>(offset % page_size));
    if (!run.empty())
        view_.mark_run(static_cast<int>(run.begin), static_cast<int>(run.end - run.begin));
}

void Tcompare_controller::not_found(search_direction direction, std::int64_t start, bool wrapped)
{
    // Once more from the other end, when the scan did not begin there already.
    const bool forward = direction == search_direction::forward;
    const std::int64_t last = last_shown();
    const bool from_end = forward ? start <= 0 : start >= last;
    if (wrapped || from_end) {
        // Differences past A's pages cannot be shown: the user is told they are there.
        const bool b_goes_on = b_->key.size > last + 1;
        notice_box()(b_goes_on ? QStringLiteral("Nema razlika do kraja ovog fajla; drugi fajl je duzi.")
                               : QStringLiteral("Nema razlika."));
        return;
    }
    const QString question = forward ? QStringLiteral("Nema vise razlika do kraja fajla. Traziti od pocetka?")
                                     : QStringLiteral("Nema vise razlika do pocetka fajla. Traziti od kraja?");
    if (question_box()(question))
        start_scan(direction, forward ? 0 : last, true);
}

void Tcompare_controller::summarize()
{
    if (!b_ || run_ || !open_file_key())
        return;
    const run_pair pair = pair_for_run(*b_);
    summary_request request;
    request.files = pair.files;
    const file_key compared = b_->key;
    run_ = start_job<compare_summary>(
        scan_texts, window_, *open_file_key(),
        [request, pair](std::stop_token stop, const job_progress& progress) {
            return summarize_comparison(request, std::move(stop), progress);
        },
        [this, compared](job_outcome<compare_summary> outcome) {
            run_.release()->deleteLater();
            guarded([&] {
                if (!holds(outcome, compared) || outcome.result->cancelled)
                    return;
                summary_dialog()(window_, {shown_name(podaci.file_name), shown_name(b_->name), *outcome.result});
            });
        });
}

std::int64_t Tcompare_controller::last_shown() const
{
    const std::int64_t pages_end = std::int64_t{page_count(podaci)} * page_size;
    return std::min(std::max(podaci.file_size, b_->key.size), pages_end) - 1;
}

void Tcompare_controller::check_compared()
{
    try {
        const std::optional<file_identity> now = identity_at(b_->name);
        if (!now)
            throw io_error::of(io_code::file_not_found);
        if (*now != b_->key.identity)
            throw io_error::of(io_code::replaced);
    } catch (...) {
        end();
        throw;
    }
}

void Tcompare_controller::end_if_compared_failed()
{
    try {
        check_compared();
        if (b_->file.status().size < b_->key.size)
            end();
    } catch (...) {
        // B's own error says less than the scan's: the scan's is shown.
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
