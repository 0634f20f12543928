// Figures for the copy of a selection and for the checksums (core only, no Qt):
// what they cost against the tools that do the same (xxd, sha256sum, xxhsum) and
// against the bare reads, what they read of sparse files and the memory they add.
// scripts/bench.sh makes the files and passes them; bench/checksum_report.py reads
// the lines this prints ("name=value", one a line).
//
//   vantrel_checksum_bench --random=PATH --copy=PATH --sparse=PATH --sparse8=PATH
//                          --dense=PATH [--repetitions=N]
//
// --random   1 GiB of random bytes, in the page cache
// --copy     16 MiB of random bytes (the copy limit), in the page cache
// --sparse   the 100 GiB sparse file (data at both ends, a hole between)
// --sparse8  an 8 GiB sparse file laid out the same way
// --dense    2 MiB of random bytes, the yardstick of CRC-32 over the sparse file
//
// Times are in seconds; "cpu" is the measuring thread's CPU time (user and
// system; a tool's process's), "wall" the elapsed time. Each figure counts its
// fastest repetition (the machine is shared, and another program's work only ever
// adds time); the short jobs over the sparse and dense files count their median.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "bench/measure.h"
#include "core/byte_formats.h"
#include "core/byte_range.h"
#include "core/checksums.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

// `args` (a tool and its arguments) with its output thrown away: the child's CPU
// time (user and system) and the wall time. It must end with status 0.
timing run_tool(const std::vector<std::string>& args)
{
    return time_command(args, 0, args[0], args[0] + " failed");
}

checksum_result sums_of(const open_file& file, checksum_choice which)
{
    const checksum_result r = compute_checksums(checksum_request{file.fd(), {0, file.size()}, which});
    if (r.cancelled)
        fail("a checksum job ended early");
    return r;
}

// The floor of CRC-32: preads of job_read_size into one buffer and crc32_z over
// each, nothing else.
void bare_crc32(const open_file& file)
{
    std::vector<std::uint8_t> buffer(job_read_size);
    uLong crc = 0;
    for (std::int64_t at = 0; at < file.size();) {
        const ssize_t got = ::pread(file.fd(), buffer.data(), buffer.size(), at);
        if (got <= 0)
            fail("bare read failed");
        crc = crc32_z(crc, buffer.data(), static_cast<std::size_t>(got));
        at += got;
    }
    if (crc == 0xFFFFFFFF)
        std::printf("#");  // keeps the sum in use
}

// A copy of the whole file as hex with spaces: the read and the formatter.
std::size_t copy_as_hex(const open_file& file)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
    if (read_range(file.fd(), {0, file.size()}, bytes).cancelled)
        fail("the copy's read ended early");
    return hex_with_spaces(bytes).size();
}

}  // namespace

int main(int argc, char** argv)
{
    const command_line args(argc, argv,
                            "vantrel_checksum_bench --random=PATH --copy=PATH --sparse=PATH --sparse8=PATH "
                            "--dense=PATH [--repetitions=N]");
    const open_file random_file(args.text("random"));
    const open_file copy_file(args.text("copy"));
    const open_file sparse(args.text("sparse"));
    const open_file sparse8(args.text("sparse8"));
    const open_file dense(args.text("dense"));
    const int repetitions = args.count("repetitions", 5);
    constexpr checksum_choice crc32_alone{true, false, false};
    constexpr checksum_choice sha256_alone{false, true, false};
    constexpr checksum_choice xxh3_alone{false, false, true};
    constexpr checksum_choice all_three{true, true, true};
    const auto sum = [](const open_file& file, checksum_choice which) {
        return [&file, which] { return measure([&] { (void)sums_of(file, which); }); };
    };

    // First, while the heap has not yet grown for another figure: all three sums of
    // the whole 100 GiB sparse file (SHA-256 and XXH3 hash its 100 GiB of zeros).
    timing all_sparse;
    std::int64_t all_sparse_read = 0;
    print_figure("rss_growth_kib", sampled_rss_growth_kib([&] {
                     all_sparse = measure([&] { all_sparse_read = sums_of(sparse, all_three).bytes_read; });
                 }));
    print_figure("sparse_all_cpu_s", all_sparse.cpu, 4);
    print_figure("sparse_all_wall_s", all_sparse.wall, 4);
    print_figure("sparse_all_bytes_read", all_sparse_read);

    // The copy of 16 MiB as hex, against xxd -p; and each form alone on the same bytes.
    print_figure("copy_size", copy_file.size());
    std::vector<std::uint8_t> copy_bytes(static_cast<std::size_t>(copy_file.size()));
    (void)read_range(copy_file.fd(), {0, copy_file.size()}, copy_bytes);
    static const std::array<char32_t, 256> latin1 = [] {
        std::array<char32_t, 256> page{};
        for (std::size_t b = 0; b < page.size(); ++b)
            page[b] = static_cast<char32_t>(b);
        return page;
    }();
    const auto form = [&](std::string (*format)(std::span<const std::uint8_t>)) {
        return [&copy_bytes, format] { return measure([&] { (void)format(copy_bytes).size(); }); };
    };
    print_fastest(
        {
            {"copy_hex", [&] { return measure([&] { (void)copy_as_hex(copy_file); }); }},
            {"form_base64", form(base64)},
            {"form_c_array", form(c_array)},
            {"form_code_page_text", [&] { return measure([&] { (void)code_page_text(copy_bytes, latin1).size(); }); }},
            {"form_hex_joined", form(hex_joined)},
            {"form_hex_with_spaces", form(hex_with_spaces)},
            {"form_python_bytes", form(python_bytes)},
            {"form_utf8_text", form(utf8_text)},
            {"xxd",
             [&] {
                 return run_tool({"xxd", "-p", copy_file.path()});
             }},
        },
        repetitions);

    // 1 GiB in the page cache: each sum alone against its tool, CRC-32 against the
    // bare reads and crc32_z.
    bare_crc32(random_file);
    print_figure("random_size", random_file.size());
    print_fastest(
        {
            {"all_three", sum(random_file, all_three)},
            {"bare_crc32", [&] { return measure([&] { bare_crc32(random_file); }); }},
            {"crc32", sum(random_file, crc32_alone)},
            {"sha256", sum(random_file, sha256_alone)},
            {"sha256sum",
             [&] {
                 return run_tool({"sha256sum", random_file.path()});
             }},
            {"xxh3", sum(random_file, xxh3_alone)},
            {"xxhsum",
             [&] {
                 return run_tool({"xxhsum", "-H3", random_file.path()});
             }},
        },
        repetitions);

    // The sparse files: what each sum reads of them, and what it costs.
    print_figure("sparse_size", sparse.size());
    print_figure("sparse_data_bytes", data_layout_of(sparse).data_bytes);
    print_figure("sparse8_size", sparse8.size());
    print_figure("sparse8_data_bytes", data_layout_of(sparse8).data_bytes);
    print_figure("dense_size", dense.size());
    // Each read counted twice: by the job, and by the kernel.
    const auto print_reads = [](const std::string& name, const open_file& file, checksum_choice which) {
        std::int64_t counted = 0;
        print_figure(name + "_io_read", kernel_read_bytes([&] { counted = sums_of(file, which).bytes_read; }));
        print_figure(name + "_bytes_read", counted);
    };
    print_reads("sparse_crc32", sparse, crc32_alone);
    print_reads("sparse8_xxh3", sparse8, xxh3_alone);
    print_reads("sparse8_sha256", sparse8, sha256_alone);
    print_median(
        {
            {"sparse_crc32", sum(sparse, crc32_alone)},
            {"dense_crc32", sum(dense, crc32_alone)},
        },
        50 * repetitions, 6);
    // sha256sum takes some 30 s over 8 GiB: two rounds at most.
    print_fastest(
        {
            {"sparse8_sha256", sum(sparse8, sha256_alone)},
            {"sparse8_sha256sum",
             [&] {
                 return run_tool({"sha256sum", sparse8.path()});
             }},
            {"sparse8_xxh3", sum(sparse8, xxh3_alone)},
            {"sparse8_xxhsum",
             [&] {
                 return run_tool({"xxhsum", "-H3", sparse8.path()});
             }},
        },
        std::min(repetitions, 2));
    return 0;
}
