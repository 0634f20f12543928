// Fuzzes the page file over files of random sizes and random page numbers: every
// load gives exactly the bytes at its page's place, its length, and zeros after
// them; pages outside the file are empty.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/file_pages.h"

using namespace vantrel;

namespace {

// The byte written at offset k of the fuzzed file; the rest of it is sparse zeros.
std::uint8_t byte_at(std::int64_t k)
{
    return static_cast<std::uint8_t>((k * 131 + k / 256 + 7) & 0xFF);
}

// Bytes written at the start and at the end of the file; the middle stays sparse.
constexpr std::int64_t written = 4096;

struct fuzz_file {
    std::string name;
    int fd = -1;

    fuzz_file()
    {
        char path[] = "/tmp/vantrel-fuzz-XXXXXX";
        fd = ::mkstemp(path);
        if (fd < 0)
            std::abort();
        name = path;
    }
    ~fuzz_file()
    {
        ::close(fd);
        ::unlink(name.c_str());
    }
};

fuzz_file& the_file()
{
    static fuzz_file file;
    return file;
}

std::uint8_t expected_byte(std::int64_t k, std::int64_t size)
{
    const bool is_written = k < written || k >= size - written;
    return is_written ? byte_at(k) : 0;
}

void make_file(std::int64_t size)
{
    const int fd = the_file().fd;
    if (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, size) != 0)
        std::abort();
    std::vector<std::uint8_t> bytes;
    auto write_range = [&](std::int64_t from, std::int64_t to) {
        bytes.resize(static_cast<std::size_t>(to - from));
        for (std::int64_t k = from; k < to; ++k)
            bytes[static_cast<std::size_t>(k - from)] = byte_at(k);
        if (::pwrite(fd, bytes.data(), bytes.size(), from) != static_cast<ssize_t>(bytes.size()))
            std::abort();
    };
    write_range(0, std::min(size, written));
    if (size > written)
        write_range(std::max(written, size - written), size);
}

std::uint64_t take(const std::uint8_t*& data, std::size_t& size, std::size_t bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes && size > 0; ++i, ++data, --size)
        value = (value << 8) | *data;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Sizes up to 2^40 bytes (sparse, so they cost no disk), with small sizes likely.
    const std::uint64_t shape = take(data, size, 1);
    const std::uint64_t raw_size = take(data, size, 5);
    const auto file_size = static_cast<std::int64_t>(shape & 1 ? raw_size % 4096 : raw_size);
    make_file(file_size);
    forget_file();

    try {
        open_file(the_file().name);
    } catch (const io_error& e) {
        if (file_size == 0 && e.code() == 1004)
            return 0;
        if ((file_size + 255) / 256 > INT32_MAX && e.code() == 1003)
            return 0;
        std::abort();
    }
    if (podaci.file_size != file_size)
        std::abort();
    const std::int32_t pages = page_count(podaci);
    if (pages != (file_size + 255) / 256)
        std::abort();

    while (size > 0) {
        // Page numbers near the ends, around 0 and anywhere in 32 bits.
        const std::uint64_t pick = take(data, size, 1);
        const auto any = static_cast<std::int32_t>(static_cast<std::uint32_t>(take(data, size, 4)));
        std::int32_t n = any;
        switch (pick % 4) {
        case 0: n = pages - static_cast<std::int32_t>(pick / 4 % 4); break;
        case 1: n = static_cast<std::int32_t>(pick / 4 % 4) - 1; break;
        case 2:
            n = pages > 0
                    ? 1 + static_cast<std::int32_t>(static_cast<std::uint32_t>(any) % static_cast<std::uint32_t>(pages))
                    : 0;
            break;
        default: break;
        }
        const Tslog page = load_page(n);
        const std::int32_t length = n >= 1 && n < pages ? 256 : n == pages && n >= 1 ? last_page_length(podaci) : 0;
        if (page.length != length)
            std::abort();
        for (std::int32_t i = 0; i < 256; ++i) {
            const std::uint8_t want = i < length ? expected_byte((std::int64_t{n} - 1) * 256 + i, file_size) : 0;
            if (page.data[static_cast<std::size_t>(i)] != want)
                std::abort();
        }
    }
    close_file();
    return 0;
}
