#include "core/file_pages.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "core/record_file.h"

namespace vantrel {

TfilePodaci podaci;

namespace {

// Records of 1 byte: open only while open_file measures the file and while
// load_page reads the last page.
record_file byte_file;
// Records of 256 bytes: open from open_file until close_file.
record_file page_file;

constexpr std::int64_t max_pages = std::numeric_limits<std::int32_t>::max();

// Closes byte_file quietly when a routine that opened it leaves by an error, so
// that the error the user sees is the one that stopped the routine.
struct byte_file_guard {
    byte_file_guard() = default;
    byte_file_guard(const byte_file_guard&) = delete;
    byte_file_guard& operator=(const byte_file_guard&) = delete;
    ~byte_file_guard()
    {
        if (byte_file.is_open())
            byte_file = record_file{};
    }
};

std::int64_t pages_of(std::int64_t size)
{
    return size / page_size + (size % page_size != 0 ? 1 : 0);
}

}  // namespace

void open_file(const std::string& name)
{
    std::int64_t size = 0;
    {
        byte_file_guard guard;
        byte_file.open(name, 1);
        size = byte_file.size_in_records();
        byte_file.close();
    }
    if (size == 0)
        throw io_error(io_empty, io_error_text(io_empty));
    if (pages_of(size) > max_pages)
        throw io_error(io_too_large, io_error_text(io_too_large));

    record_file opened;
    opened.open(name, page_size);
    std::string new_name = name;

    // Nothing below can fail: the earlier page file is closed by the move.
    page_file = std::move(opened);
    podaci.file_name.swap(new_name);
    podaci.file_size = size;
}

void close_file()
{
    if (podaci.file_name.empty())
        return;
    podaci.file_name.clear();
    if (page_file.is_open())
        page_file.close();
}

std::int32_t page_count(TfilePodaci f)
{
    return static_cast<std::int32_t>(pages_of(f.file_size));
}

std::int32_t last_page_length(TfilePodaci f)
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
        page_file.read(page.data.data());
        page.length = page_size;
    } else if (n > 0 && n == count) {
        // The last page is read byte by byte through a fresh byte file, and the page
        // file is opened again afterwards. The old page file is given up only once
        // the new one is open, so a failure here leaves the next load working.
        const file_identity viewed = page_file.identity();
        const std::int32_t length = last_page_length(podaci);
        {
            byte_file_guard guard;
            byte_file.open(podaci.file_name, 1);
            // Another file now under the same name must not show its bytes as ours.
            if (byte_file.identity() != viewed)
                throw io_error(io_replaced, io_error_text(io_replaced));
            byte_file.seek((static_cast<std::int64_t>(n) - 1) * page_size);
            for (std::int32_t i = 0; i < length; ++i)
                byte_file.read(&page.data[static_cast<std::size_t>(i)]);
            byte_file.close();
        }
        record_file reopened;
        reopened.open(podaci.file_name, page_size);
        if (reopened.identity() != viewed)
            throw io_error(io_replaced, io_error_text(io_replaced));
        page_file = std::move(reopened);
        page.length = length;
    }
    return page;
}

bool page_file_is_open()
{
    return page_file.is_open();
}

}  // namespace vantrel
