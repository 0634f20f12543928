/*
 * Tests the file layer's io_error codes and texts, and record_file, which reads whole records of a
 * fixed size by record number. Two tables pin the code and text of io_error, one given directly
 * and one mapped from errno. The RecordFile fixture writes a 1000-byte and a 300-byte fixture file
 * for the tests that open, seek, read, move and duplicate. The last group hooks the open system
 * call to show how open works. It first takes an O_PATH descriptor and checks the file's type
 * through it. A regular file is then opened for reading through /proc/self/fd, and a FIFO, socket,
 * device or folder is refused after that single O_PATH open.
 */
#include "core/record_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <future>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "test_files.h"

namespace vantrel {
namespace {

using test::describe;
using test::io_error_of;

// One expected pairing: a file-layer code and the exact text that io_error_text and io_error give
// for it.
struct code_row {
    int code;
    const char* text;
};

// A row printed by its fields: GoogleTest's own printer shows a struct's bytes,
// its padding among them, which memcheck reports as read before written.
void PrintTo(const code_row& row, std::ostream* os)
{
    *os << row.code << " " << row.text;
}

class IoErrorText : public testing::TestWithParam<code_row> {};

// The free function and io_error::of must agree: the table's text is checked against io_error_text
// and against what() of the built error, whose code() must come back unchanged.
TEST_P(IoErrorText, NamesTheCode)
{
    EXPECT_EQ(io_error_text(GetParam().code), GetParam().text);
    const io_error e = io_error::of(GetParam().code);
    EXPECT_EQ(e.code(), GetParam().code);
    EXPECT_STREQ(e.what(), GetParam().text);
}

// Codes without a text of their own, such as 103 and 32, fall back to "I/O error " followed by the
// number.
const std::vector<code_row> code_rows = {
    {2, "File not found"},
    {3, "Invalid filename"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {100, "Read beyond end of file"},
    {101, "Disk full"},
    {103, "I/O error 103"},
    {106, "Invalid numeric input"},
    {32, "I/O error 32"},
    {1001, "Not a regular file"},
    {1002, "Is a folder"},
    {1003, "File too large"},
    {1004, "File is empty"},
    {1005, "File was replaced"},
    {1006, "Cannot write over a file being viewed"},
    {1007, "File already exists"},
};

// Each case is named "code" plus its number, for example code1005, so a failure report names the
// code.
INSTANTIATE_TEST_SUITE_P(Codes, IoErrorText, testing::ValuesIn(code_rows),
                         [](const testing::TestParamInfo<code_row>& info) {
                             return "code" + std::to_string(info.param.code);
                         });

// An errno value, its symbolic name used as the case name, and the file-layer code and text that
// from_errno must turn it into.
struct errno_row {
    const char* name;
    int err;
    int code;
    const char* text;
};

class IoErrorFromErrno : public testing::TestWithParam<errno_row> {};

TEST_P(IoErrorFromErrno, MapsToTheFileLayersCode)
{
    const io_error e = io_error::from_errno(GetParam().err);
    EXPECT_EQ(e.code(), GetParam().code);
    EXPECT_STREQ(e.what(), GetParam().text);
}

// Several errno values collapse onto one code: ENOENT, ENOTDIR and ELOOP all become 2. An errno
// with no mapping keeps its own number as the code and gets the numbered text, as EBUSY shows.
const std::vector<errno_row> errno_rows = {
    {"ENOENT", ENOENT, 2, "File not found"},
    {"ENOTDIR", ENOTDIR, 2, "File not found"},
    {"ELOOP", ELOOP, 2, "File not found"},
    {"ENAMETOOLONG", ENAMETOOLONG, 3, "Invalid filename"},
    {"EMFILE", EMFILE, 4, "Too many open files"},
    {"ENFILE", ENFILE, 4, "Too many open files"},
    {"EACCES", EACCES, 5, "File access denied"},
    {"EPERM", EPERM, 5, "File access denied"},
    {"ENXIO", ENXIO, 1001, "Not a regular file"},
    {"EISDIR", EISDIR, 1002, "Is a folder"},
    {"ENOSPC", ENOSPC, 101, "Disk full"},
    {"EDQUOT", EDQUOT, 101, "Disk full"},
    {"EEXIST", EEXIST, 1007, "File already exists"},
    // EIO is errno 5: a disk fault, not a refusal, so it keeps its number's text.
    {"EIO", EIO, 5, "I/O error 5"},
    {"EBUSY", EBUSY, 16, "I/O error 16"},
};

INSTANTIATE_TEST_SUITE_P(Errnos, IoErrorFromErrno, testing::ValuesIn(errno_rows),
                         [](const testing::TestParamInfo<errno_row>& info) { return std::string(info.param.name); });

// Each test gets a fresh temporary folder holding a.bin with 1000 fixture bytes and b.bin with
// 300. The two paths are members built from dir, so dir must stay declared before them to be
// constructed first.
class RecordFile : public testing::Test {
protected:
    void SetUp() override
    {
        test::write_fixture_file(file_1000, 1000);
        test::write_fixture_file(other_file, 300);
    }

    test::temp_dir dir;
    const std::string file_1000 = dir.path("a.bin");
    const std::string other_file = dir.path("b.bin");
};

TEST_F(RecordFile, EveryOperationOnAClosedFileFailsWith103)
{
    // A never-opened record_file fails every call, close included, with io_error 103 rather than
    // with a programming error.
    const std::string not_open = "103 I/O error 103";
    record_file never_opened;
    std::array<std::uint8_t, 1> buffer{};
    EXPECT_EQ(describe(io_error_of([&] { never_opened.close(); })), not_open);
    EXPECT_EQ(describe(io_error_of([&] { never_opened.seek(0); })), not_open);
    EXPECT_EQ(describe(io_error_of([&] { never_opened.read(buffer); })), not_open);
    EXPECT_EQ(describe(io_error_of([&] { (void)never_opened.size_in_records(); })), not_open);
    EXPECT_EQ(describe(io_error_of([&] { (void)never_opened.identity(); })), not_open);
    EXPECT_EQ(describe(io_error_of([&] { (void)never_opened.duplicate(); })), not_open);

    // A closed file behaves the same as one never opened: a second close throws like any other
    // call.
    record_file closed;
    closed.open(file_1000, 1);
    closed.close();
    EXPECT_FALSE(closed.is_open());
    EXPECT_EQ(describe(io_error_of([&] { closed.close(); })), not_open);
    EXPECT_EQ(describe(io_error_of([&] { closed.read(buffer); })), not_open);
}

// 1000 bytes in records of 256 make 3 whole records (768 bytes); the 232-byte tail is not counted
// as a record.
TEST_F(RecordFile, ReadsWholeRecordsAtThePositionAndStopsAtTheEnd)
{
    record_file pages;
    pages.open(file_1000, 256);
    EXPECT_EQ(pages.size_in_records(), 3);

    std::array<std::uint8_t, 256> record{};
    // seek takes a record number, so seek(1) followed by two reads leaves bytes 512 to 767 in the
    // buffer after the second read.
    pages.seek(1);
    pages.read(record);
    pages.read(record);  // the read moved on to record 2
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(record[static_cast<std::size_t>(i)], test::fixture_byte(512 + i)) << i;

    // Record 3 would need bytes 768 to 1023; only 232 are there.
    EXPECT_EQ(describe(io_error_of([&] { pages.read(record); })), "100 Read beyond end of file");

    // With 1-byte records the count equals the size in bytes, and a read after the last byte, 999,
    // fails the same way.
    record_file bytes;
    bytes.open(file_1000, 1);
    EXPECT_EQ(bytes.size_in_records(), 1000);
    std::array<std::uint8_t, 1> byte{};
    bytes.seek(999);
    bytes.read(byte);
    EXPECT_EQ(byte[0], test::fixture_byte(999));
    EXPECT_EQ(describe(io_error_of([&] { bytes.read(byte); })), "100 Read beyond end of file");
}

// Arguments that no file state could make valid throw std::invalid_argument, not io_error: a
// record size of zero or below, a negative record number, and a buffer one byte shorter or longer
// than the record size.
TEST_F(RecordFile, CallsOutsideTheContractAreProgrammingErrors)
{
    record_file file;
    EXPECT_THROW(file.open(file_1000, 0), std::invalid_argument);
    EXPECT_THROW(file.open(file_1000, -256), std::invalid_argument);
    EXPECT_FALSE(file.is_open());

    file.open(file_1000, 256);
    EXPECT_THROW(file.seek(-1), std::invalid_argument);
    std::array<std::uint8_t, 255> short_buffer{};
    std::array<std::uint8_t, 257> long_buffer{};
    EXPECT_THROW(file.read(short_buffer), std::invalid_argument);
    EXPECT_THROW(file.read(long_buffer), std::invalid_argument);
    // The file is still usable at its position.
    std::array<std::uint8_t, 256> record{};
    // Neither rejected read moved the position, so this read still gets record 0.
    file.read(record);
    EXPECT_EQ(record[0], test::fixture_byte(0));
}

// Opening a missing file throws io_error 2 but leaves the earlier file open, with its size and its
// reads unchanged.
TEST_F(RecordFile, AFailedOpenKeepsTheFileThatWasOpen)
{
    record_file file;
    file.open(file_1000, 256);
    EXPECT_EQ(describe(io_error_of([&] { file.open(dir.path("missing"), 256); })), "2 File not found");
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(file.size_in_records(), 3);
    std::array<std::uint8_t, 256> record{};
    file.seek(2);
    file.read(record);
    EXPECT_EQ(record[0], test::fixture_byte(512));
}

// Identity belongs to the file, not to the name or the record size: two opens of a.bin match and
// b.bin differs. identity_at gives the same value for a path, and nullopt when nothing is there.
TEST_F(RecordFile, IdentityTellsFilesApart)
{
    record_file a1, a2, b;
    a1.open(file_1000, 1);
    a2.open(file_1000, 256);
    b.open(other_file, 1);
    EXPECT_EQ(a1.identity(), a2.identity());
    EXPECT_NE(a1.identity(), b.identity());
    EXPECT_EQ(identity_at(file_1000), a1.identity());
    EXPECT_EQ(identity_at(dir.path("missing")), std::nullopt);
    // The name now leads to the other file; the open one keeps its own identity.
    ASSERT_EQ(std::rename(other_file.c_str(), file_1000.c_str()), 0);
    EXPECT_EQ(identity_at(file_1000), b.identity());
    EXPECT_NE(identity_at(file_1000), a1.identity());
}

// A moved-from record_file is closed, and the moved-to one keeps the record size. Assigning an
// empty record_file closes the descriptor, which the descriptor count returning to its starting
// value shows.
TEST_F(RecordFile, MovingHandsTheDescriptorOver)
{
    const int before = test::open_fd_count();
    record_file first;
    first.open(file_1000, 256);
    record_file second = std::move(first);
    EXPECT_FALSE(first.is_open());
    ASSERT_TRUE(second.is_open());
    EXPECT_EQ(second.record_size(), 256);
    second = record_file{};
    EXPECT_EQ(test::open_fd_count(), before);
}

// duplicate opens one more descriptor, which outlives the original and starts at record 0. The
// original had been seeked to 2, so matching record[1] against fixture byte 1 shows that the copy
// does not share the original's position.
TEST_F(RecordFile, ADuplicateReadsOnAfterTheOriginalCloses)
{
    const int before = test::open_fd_count();
    record_file original;
    original.open(file_1000, 256);
    original.seek(2);
    record_file copy = original.duplicate();
    EXPECT_EQ(copy.identity(), original.identity());
    original.close();
    // Its own position: record 0, not the original's.
    std::array<std::uint8_t, 256> record{};
    copy.read(record);
    EXPECT_EQ(record[1], test::fixture_byte(1));
    EXPECT_EQ(test::open_fd_count(), before + 1);
    copy = record_file{};
    EXPECT_EQ(test::open_fd_count(), before);
}

// What the opens the file layer made were asked to do.
struct open_call {
    std::string path;
    int flags;
};

// Runs action with an open hook that records each path and its flags and then passes the call on
// to the real open, so the action still opens files normally.
std::vector<open_call> opens_while(const std::function<void()>& action)
{
    std::vector<open_call> calls;
    test::call_hooks hooks;
    hooks.open = [&calls](const char* path, int flags) {
        calls.push_back({path, flags});
        return system_calls::real().open(path, flags);
    };
    const test::scoped_hooks in_place(std::move(hooks));
    action();
    return calls;
}

// A file type that open must refuse: make creates it (or names it) and returns its path, and error
// is the expected "code text".
struct refused_row {
    const char* name;
    std::string (*make)(test::temp_dir& dir);
    const char* error;
};

// /dev/null serves as the character device. The FIFO, the listening socket and the folder are
// created in the row's own folder, and the socket's listening descriptor is handed to keep_fd.
const std::vector<refused_row> refused_rows = {
    {"char_device", [](test::temp_dir&) { return std::string("/dev/null"); }, "1001 Not a regular file"},
    {"fifo",
     [](test::temp_dir& d) {
         (void)::mkfifo(d.path("fifo").c_str(), 0644);
         return d.path("fifo");
     },
     "1001 Not a regular file"},
    {"socket",
     [](test::temp_dir& d) {
         d.keep_fd(test::listen_at(d.path("socket")));
         return d.path("socket");
     },
     "1001 Not a regular file"},
    {"folder",
     [](test::temp_dir& d) {
         (void)::mkdir(d.path("folder").c_str(), 0755);
         return d.path("folder");
     },
     "1002 Is a folder"},
};

class RefusedType : public testing::TestWithParam<refused_row> {};

// A device's driver, a FIFO's other end or a socket never learns of the attempt:
// its type is read through a descriptor that only names it.
TEST_P(RefusedType, IsRefusedWithoutAnOpenForReading)
{
    test::temp_dir dir;
    const std::string target = GetParam().make(dir);
    std::optional<io_error> error;
    const std::vector<open_call> calls = opens_while([&] {
        record_file file;
        error = io_error_of([&] { file.open(target, 1); });
    });
    EXPECT_EQ(describe(error), GetParam().error);
    // Exactly one open, and it carries O_PATH: the refused file was never opened a second time for
    // reading.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, target);
    EXPECT_TRUE(calls[0].flags & O_PATH);
}

INSTANTIATE_TEST_SUITE_P(Types, RefusedType, testing::ValuesIn(refused_rows),
                         [](const testing::TestParamInfo<refused_row>& info) { return std::string(info.param.name); });

TEST(RecordFileOpen, AReadableFileIsOpenedThroughTheDescriptorWhoseTypeWasChecked)
{
    test::temp_dir dir;
    const std::string name = dir.path("a.bin");
    test::write_fixture_file(name, 1000);
    const std::vector<open_call> calls = opens_while([&] {
        record_file file;
        file.open(name, 256);
    });
    // A regular file takes two opens. The first uses O_PATH on the name. The second opens
    // /proc/self/fd/N read-only, so it reaches the very file whose type was checked even if the
    // name has since been replaced.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].path, name);
    EXPECT_TRUE(calls[0].flags & O_PATH);
    EXPECT_EQ(calls[1].path.rfind("/proc/self/fd/", 0), 0u) << calls[1].path;
    // Masking with O_PATH | O_ACCMODE checks two things at once: O_PATH is gone, and the access
    // mode is read-only.
    EXPECT_EQ(calls[1].flags & (O_PATH | O_ACCMODE), O_RDONLY);
}

TEST(RecordFileOpen, AFifoWriterWaitingForAReaderIsNeverReleased)
{
    // A writer that opens a FIFO blocks until a reader opens the other end. If the
    // refused open had opened the FIFO for reading, even for a moment, the waiting
    // writer would have got through.
    test::temp_dir dir;
    const std::string fifo = dir.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The writer's open blocks in its own thread and returns a descriptor only once some reader
    // opens the FIFO.
    auto writer = std::async(std::launch::async, [&fifo] { return ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC); });
    // Give the writer time to reach its open; any order still proves the point,
    // as the writer waits until the end of the test otherwise.
    ASSERT_EQ(writer.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);

    record_file file;
    EXPECT_EQ(describe(io_error_of([&] { file.open(fifo, 1); })), "1001 Not a regular file");
    EXPECT_EQ(writer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
        << "the writer was released: the FIFO was opened for reading";

    // Release the writer ourselves.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // get waits for the writer, which the reader's open above has released.
    const int writer_fd = writer.get();
    EXPECT_GE(writer_fd, 0);
    ::close(writer_fd);
    ::close(reader);
}

}  // namespace
}  // namespace vantrel
