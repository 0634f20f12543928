#pragma once
// What every long job over the open file (a search, checksums, a comparison, the
// file map) reads with: a reader that counts the bytes it read, the map of where
// a sparse file holds data and where holes, and the kernel's read-ahead advice.
// Each job reads with large preads on a descriptor of its own and never reads a
// hole: the system says where they are (lseek SEEK_DATA / SEEK_HOLE).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel {

// Reads a borrowed descriptor through the system-call seam, counting the bytes.
class file_reader {
public:
    explicit file_reader(int fd) : fd_(fd) {}

    // Reads `into.size()` bytes at `offset`. The file ending first: the file
    // shrank under the job (read_beyond_end); a failed read: its errno's io_error.
    void read_exactly(std::span<std::uint8_t> into, std::int64_t offset);
    void read_exactly(std::uint8_t* into, std::size_t length, std::int64_t offset)
    {
        read_exactly(std::span(into, length), offset);
    }

    [[nodiscard]] int descriptor() const { return fd_; }
    // Bytes read so far.
    [[nodiscard]] std::int64_t bytes_read() const { return bytes_read_; }

private:
    int fd_;
    std::int64_t bytes_read_ = 0;
};

// Where a file of `size` bytes holds data and holes, as lseek(SEEK_DATA /
// SEEK_HOLE) reports them, asked on demand (nothing is kept but whether the
// answers can be trusted). Where the file system cannot tell, or tells something
// inconsistent, the whole file is data from then on: reading a hole costs time,
// never a wrong answer. lseek moves the descriptor's file offset, which the open
// file's other descriptors share; the program reads only with pread.
class extent_map {
public:
    // `reader` reads through the same descriptor (used to check the file's last
    // byte once, where the file system says there is no more data).
    extent_map(int fd, std::int64_t size, file_reader& reader) : fd_(fd), size_(size), reader_(reader) {}

    // The first offset at `from` or after it holding data; size when there is none.
    [[nodiscard]] std::int64_t next_data(std::int64_t from);
    // The end of the run of data that holds byte `data` (found by next_data).
    [[nodiscard]] std::int64_t data_run_end(std::int64_t data);
    // One past the last data byte before `to` (0 < to <= size), so that [result,
    // to) is a hole; 0 when there is no data before `to`.
    [[nodiscard]] std::int64_t data_end_before(std::int64_t to);
    // The first byte of the run of data that holds byte `last` (a data byte).
    [[nodiscard]] std::int64_t data_start_at(std::int64_t last);

private:
    [[nodiscard]] std::int64_t next_hole(std::int64_t from);
    template <class Probe>
    [[nodiscard]] std::optional<std::int64_t> boundary_below(std::int64_t top, Probe holds);
    [[nodiscard]] std::int64_t no_data_after(std::int64_t from);

    int fd_;
    std::int64_t size_;
    file_reader& reader_;
    bool holes_known_ = true;
    bool end_checked_ = false;
    bool end_is_zero_ = false;
};

// Kernel read-ahead advice for a job's descriptor, taken back when the job ends:
// the page file shares the open file, whose own reads are not sequential.
class read_advice {
public:
    // `forward`: the job reads from the start towards the end.
    read_advice(int fd, bool forward);
    ~read_advice();
    read_advice(const read_advice&) = delete;
    read_advice& operator=(const read_advice&) = delete;

    // Asks the kernel to start reading [offset, offset + length): the kernel reads
    // ahead only forward, so a job reading backward names the read after the next.
    void will_need(std::int64_t offset, std::int64_t length) const;

private:
    int fd_;
};

}  // namespace vantrel
