/*
 * Computes the chosen checksums in one walk over a byte range: walk_range hands data pieces to a
 * read callback and hole pieces to a hole callback, and both feed one running_sums. running_sums
 * holds state only for the sums chosen: an optional CRC register, and OpenSSL and libxxhash
 * contexts freed by their deleters. finish() turns that state into checksum_values once the walk
 * has ended. Holes are never read: CRC-32 steps its register over their length, and the hashes are
 * fed from a zeroed buffer. A stopped walk gives a cancelled result without sums.
 */
#include "core/checksums.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>

#include <openssl/evp.h>
#include <xxhash.h>
#include <zlib.h>

#include "core/errors.h"
#include "core/file_extents.h"
#include "core/range_walk.h"

namespace vantrel {

namespace {

static_assert(sizeof(z_off_t) == 8, "holes of 2 GiB and more are stepped over with 64-bit lengths");

constexpr auto read_size = static_cast<std::int64_t>(job_read_size);

[[noreturn]] void library_failed(const char* sum)
{
    throw program_error(std::string("The ") + sum + " library failed");
}

struct md_context_free {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

struct xxh3_state_free {
    void operator()(XXH3_state_t* state) const { (void)XXH3_freeState(state); }
};

// The sums a job was asked for, as they run.
class running_sums {
public:
    // A sum that was not chosen keeps no state, an empty crc_ or a null pointer, so add, add_zeros
    // and finish skip it. A failed allocation or init throws program_error, and the pointers free
    // whatever was already made.
    explicit running_sums(const checksum_choice& which)
    {
        if (which.crc32)
            crc_ = 0;
        if (which.sha256) {
            sha_.reset(EVP_MD_CTX_new());
            if (!sha_ || EVP_DigestInit_ex(sha_.get(), EVP_sha256(), nullptr) != 1)
                library_failed("SHA-256 (OpenSSL)");
        }
        if (which.xxh3) {
            xxh_.reset(XXH3_createState());
            if (!xxh_ || XXH3_64bits_reset(xxh_.get()) != XXH_OK)
                library_failed("XXH3 (libxxhash)");
        }
    }

    // Whether a hole must be hashed byte by byte (CRC-32 steps over it).
    [[nodiscard]] bool hashes() const { return sha_ || xxh_; }

    void add(std::span<const std::uint8_t> bytes)
    {
        if (crc_)
            crc_ = ::crc32_z(*crc_, bytes.data(), bytes.size());
        add_to_hashes(bytes);
    }

    // `length` zero bytes; `zeros` holds at least that many when hashes() is true.
    void add_zeros(std::int64_t length, std::span<const std::uint8_t> zeros)
    {
        // The CRC register's stepping over n zero bytes, with no input of its own,
        // is what crc32_combine does to its first CRC; zlib inverts the register
        // before and after, hence the inversions around it.
        if (crc_)
            crc_ = ::crc32_combine_op(*crc_ ^ 0xFFFFFFFFUL, 0xFFFFFFFFUL, ::crc32_combine_gen(length));
        if (hashes())
            add_to_hashes(zeros.first(static_cast<std::size_t>(length)));
    }

    // SHA-256 must give exactly its 32 bytes or program_error is thrown; the sums not chosen stay
    // empty in the result.
    [[nodiscard]] checksum_values finish()
    {
        checksum_values values;
        if (crc_)
            values.crc32 = static_cast<std::uint32_t>(*crc_);
        if (sha_) {
            sha256_digest digest{};
            unsigned int size = 0;
            if (EVP_DigestFinal_ex(sha_.get(), digest.data(), &size) != 1 || size != digest.size())
                library_failed("SHA-256 (OpenSSL)");
            values.sha256 = digest;
        }
        if (xxh_)
            values.xxh3 = XXH3_64bits_digest(xxh_.get());
        return values;
    }

private:
    void add_to_hashes(std::span<const std::uint8_t> bytes)
    {
        if (sha_ && EVP_DigestUpdate(sha_.get(), bytes.data(), bytes.size()) != 1)
            library_failed("SHA-256 (OpenSSL)");
        if (xxh_ && XXH3_64bits_update(xxh_.get(), bytes.data(), bytes.size()) != XXH_OK)
            library_failed("XXH3 (libxxhash)");
    }

    std::optional<uLong> crc_;
    std::unique_ptr<EVP_MD_CTX, md_context_free> sha_;
    std::unique_ptr<XXH3_state_t, xxh3_state_free> xxh_;
};

// 17 chars hold the 16 digits of a 64-bit value and the terminating null; %0*llx pads with zeros
// to `digits` in lower case, so a CRC of 0x1F gives "0000001f".
std::string hex_text(std::uint64_t value, int digits)
{
    char text[17];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

checksum_result compute_checksums(const checksum_request& request, std::stop_token stop, const job_progress& progress)
{
    const byte_range& range = request.range;
    if (range.first < 0 || range.length < 0)
        throw std::invalid_argument("compute_checksums: a negative offset or length");
    running_sums sums(request.which);
    file_reader reader(request.fd);
    extent_map extents(request.fd, range.end(), reader);
    const read_advice advice(request.fd, true);
    // Each made at its first use: a range of hole alone needs no read buffer, and
    // CRC-32 alone no zeros.
    std::unique_ptr<std::uint8_t[]> buffer;
    std::unique_ptr<std::uint8_t[]> zeros;
    // The step is the read size when a hash must take a hole's zeros from a buffer of that size;
    // with CRC-32 alone a hole needs no buffer and any length will do. A false from walk_range
    // means the stop came first.
    const bool done = walk_range(
        extents, range, sums.hashes() ? read_size : std::numeric_limits<std::int64_t>::max(), stop, progress,
        [&](std::int64_t offset, std::int64_t length) {
            // Left uninitialized: only the `length` bytes just read are summed.
            if (!buffer)
                buffer = std::make_unique_for_overwrite<std::uint8_t[]>(job_read_size);
            const std::span<std::uint8_t> read(buffer.get(), static_cast<std::size_t>(length));
            reader.read_exactly(read, offset);
            sums.add(read);
        },
        [&](std::int64_t, std::int64_t length) {
            // make_unique value-initializes, so this buffer is all zeros; without a hash it stays
            // null, and add_zeros gets an empty span that it never slices.
            if (sums.hashes() && !zeros)
                zeros = std::make_unique<std::uint8_t[]>(job_read_size);
            sums.add_zeros(length, std::span<const std::uint8_t>(zeros.get(), zeros ? job_read_size : 0));
        });
    // A cancelled job still reports how much was read, but gives no sums.
    if (!done)
        return {true, {}, reader.bytes_read()};
    return {false, sums.finish(), reader.bytes_read()};
}

std::string crc32_text(std::uint32_t crc)
{
    return hex_text(crc, 8);
}

std::string sha256_text(const sha256_digest& digest)
{
    std::string text;
    for (const std::uint8_t byte : digest)
        text += hex_text(byte, 2);
    return text;
}

std::string xxh3_text(std::uint64_t hash)
{
    return hex_text(hash, 16);
}

}  // namespace vantrel
