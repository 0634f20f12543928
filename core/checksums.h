#pragma once
// Checksums of a range of the open file (a selection or the whole file): CRC-32
// (zlib's), SHA-256 (OpenSSL's) and XXH3-64 (libxxhash's), those asked for all
// computed in one pass over the bytes, as a long job (long_job.h) on a descriptor
// of its own. The holes of a sparse file are never read: CRC-32 steps over a hole
// in a time that grows with the logarithm of its length, the hashes take its
// zeros from memory.

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "core/byte_range.h"
#include "core/long_job.h"

namespace vantrel {

// Which checksums a job computes.
struct checksum_choice {
    bool crc32 = false;
    bool sha256 = false;
    bool xxh3 = false;
};

using sha256_digest = std::array<std::uint8_t, 32>;

// The checksums a job computed: those it was asked for, no others.
struct checksum_values {
    std::optional<std::uint32_t> crc32;  // zlib's crc32, that of gzip, zip and PNG
    std::optional<sha256_digest> sha256;
    std::optional<std::uint64_t> xxh3;  // XXH3_64bits, seed 0
};

// What a checksum job reads.
struct checksum_request {
    // Borrowed: read with pread and asked for holes with lseek (both through
    // system_calls::current()), never closed.
    int fd = -1;
    // The bytes summed: a whole file is {0, its size}. An empty range gives the
    // checksums of no bytes.
    byte_range range;
    checksum_choice which;
};

struct checksum_result {
    // Stopped by the token before the end: `sums` holds nothing.
    bool cancelled = false;
    checksum_values sums;
    // Bytes read from the file; the holes are not read.
    std::int64_t bytes_read = 0;
};

// Computes the checksums `request.which` names over `request.range` of
// `request.fd` in one pass, reading with preads of job_read_size into one buffer.
// Looks at `stop` before each read and each piece of hole hashed (a cancelled job
// ends within one read) and reports progress after each, counted from the range's
// first byte. A negative first or length throws std::invalid_argument. Throws
// io_error: from a failed read's errno, or "Read beyond end of file" when the file
// ends before the range does (it shrank); program_error when a library fails.
[[nodiscard]] checksum_result compute_checksums(const checksum_request& request, std::stop_token stop = {},
                                                const job_progress& progress = {});

// The text forms the usual tools print, in lower-case hex: CRC-32 as 8 digits
// (`crc32`), SHA-256 as 64 (`sha256sum`), XXH3 as 16 (`xxhsum -H3`).
[[nodiscard]] std::string crc32_text(std::uint32_t crc);
[[nodiscard]] std::string sha256_text(const sha256_digest& digest);
[[nodiscard]] std::string xxh3_text(std::uint64_t hash);

}  // namespace vantrel
