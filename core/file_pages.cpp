#include "core/file_pages.h"

#include <limits>
#include <span>
#include <utility>

#include <algorithm>
#include <cerrno>

#include "core/errors.h"
#include "core/system_calls.h"

namespace vantrel {

TfilePodaci podaci;

namespace {

// Records of 256 bytes: open from an open until close_file. The byte file, records
// of 1 byte, is a local of the routines that use it.
record_file page_file;

constexpr std::int64_t max_pages = std::numeric_limits<std::int32_t>::max();

std::int64_t pages_of(std::int64_t size)
{
    return size / page_size + (size % page_size != 0 ? 1 : 0);
}

// Reads `out.size()` bytes from byte `first` on, one single-byte record at a time.
void read_bytes(record_file& byte_file, std::int64_t first, std::span<std::uint8_t> out)
{
    byte_file.seek(first);
    for (std::size_t i = 0; i < out.size(); ++i)
        byte_file.read(out.subspan(i, 1));
}

// A read of the page file that ended early means the file shrank, unless the name
// now leads to another file: then the user is told that, as the last page would.
[[noreturn]] void rethrow_short_read(const io_error& e, const file_identity& viewed)
{
    if (e.code() == io_code::read_beyond_end) {
        const std::optional<file_identity> now = identity_at(podaci.file_name);
        if (now && *now != viewed)
            throw io_error::of(io_code::replaced);
    }
    throw e;
}

}  // namespace

opened_file open_for_paging(const std::string& name)
{
    record_file byte_file;
    byte_file.open(name, 1);
    const std::int64_t size = byte_file.size_in_records();
    if (size == 0)
        throw io_error::of(io_code::empty);
    if (pages_of(size) > max_pages)
        throw io_error::of(io_code::too_large);

    opened_file file;
    file.pages_.open(name, page_size);
    if (file.pages_.identity() != byte_file.identity())
        throw io_error::of(io_code::replaced);

    // The first page must be there to be shown: a file whose size promises more
    // than it gives (a device that fails, a file cut short since it was measured)
    // is refused now, while the file on show is still untouched.
    std::array<std::uint8_t, page_size> first{};
    if (size >= page_size) {
        file.pages_.read(first);
        file.pages_.seek(0);
    } else {
        read_bytes(byte_file, 0, std::span(first).first(static_cast<std::size_t>(size)));
    }
    byte_file.close();

    file.name_ = name;
    file.size_ = size;
    return file;
}

opened_file exchange_open_file(opened_file next) noexcept
{
    opened_file previous;
    previous.name_ = std::exchange(podaci.file_name, std::move(next.name_));
    previous.size_ = std::exchange(podaci.file_size, next.size_);
    previous.pages_ = std::exchange(page_file, std::move(next.pages_));
    return previous;
}

void open_file(const std::string& name)
{
    // The earlier file is closed as the handed-back value goes.
    (void)exchange_open_file(open_for_paging(name));
}

void close_file()
{
    if (podaci.file_name.empty())
        return;
    podaci.file_name.clear();
    if (page_file.is_open())
        page_file.close();
}

void forget_file()
{
    close_file();
    podaci = TfilePodaci{};
}

std::int32_t page_count(const TfilePodaci& f)
{
    return static_cast<std::int32_t>(pages_of(f.file_size));
}

std::int32_t last_page_length(const TfilePodaci& f)
{
    if (f.file_size <= 0)
        return 0;
    const auto rest = static_cast<std::int32_t>(f.file_size % page_size);
    return rest != 0 ? rest : page_size;
}

void clear_page(Tslog& buffer)
{
    buffer.data.fill(0);
    buffer.length = 0;
}

Tslog load_page(std::int32_t n)
{
    Tslog page;
    clear_page(page);
    const std::int32_t count = page_count(podaci);

    if (n > 0 && n < count) {
        page_file.seek(n - 1);
        try {
            page_file.read(page.data);
        } catch (const io_error& e) {
            rethrow_short_read(e, page_file.identity());
        }
        page.length = page_size;
    } else if (n > 0 && n == count) {
        // The last page is read byte by byte through a fresh byte file, and the page
        // file is opened again afterwards. The old page file is given up only once
        // the new one is open, so a failure here leaves the next load working.
        const file_identity viewed = page_file.identity();
        const std::int32_t length = last_page_length(podaci);
        record_file byte_file;
        byte_file.open(podaci.file_name, 1);
        // Another file now under the same name must not show its bytes as ours.
        if (byte_file.identity() != viewed)
            throw io_error::of(io_code::replaced);
        read_bytes(byte_file, page_start(n), std::span(page.data).first(static_cast<std::size_t>(length)));
        byte_file.close();

        record_file reopened;
        reopened.open(podaci.file_name, page_size);
        if (reopened.identity() != viewed)
            throw io_error::of(io_code::replaced);
        page_file = std::move(reopened);
        page.length = length;
    }
    return page;
}

file_status open_file_status()
{
    return page_file.status();
}

std::size_t read_open_file_at(std::int64_t offset, std::span<std::uint8_t> into)
{
    if (!page_file.is_open())
        throw io_error::of(io_code::not_open);
    if (offset < 0 || offset >= podaci.file_size)
        return 0;
    const std::size_t wanted = std::min<std::size_t>(into.size(), static_cast<std::size_t>(podaci.file_size - offset));
    return read_up_to(page_file.descriptor(), into.first(wanted), offset);
}

std::optional<file_key> open_file_key()
{
    if (!page_file.is_open())
        return std::nullopt;
    return file_key{page_file.identity(), podaci.file_size};
}

record_file share_page_file()
{
    return page_file.duplicate();
}

}  // namespace vantrel
