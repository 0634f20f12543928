#include "core/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "test_files.h"

namespace vantrel {
namespace {

using test::io_error_of;

struct code_row {
    int code;
    const char* text;
};

class IoErrorText : public testing::TestWithParam<code_row> {};

TEST_P(IoErrorText, NamesTheCode)
{
    EXPECT_EQ(io_error_text(GetParam().code), GetParam().text);
}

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
};

INSTANTIATE_TEST_SUITE_P(Codes, IoErrorText, testing::ValuesIn(code_rows),
                         [](const testing::TestParamInfo<code_row>& info) {
                             return "code" + std::to_string(info.param.code);
                         });

struct errno_row {
    const char* name;
    int err;
    int code;
    const char* text;
};

class IoErrorFromErrno : public testing::TestWithParam<errno_row> {};

TEST_P(IoErrorFromErrno, MapsToTheFileLayersCode)
{
    const io_error e = io_error_from_errno(GetParam().err);
    EXPECT_EQ(e.code(), GetParam().code);
    EXPECT_STREQ(e.what(), GetParam().text);
}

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
    // EIO is errno 5: a disk fault, not a refusal, so it keeps its number's text.
    {"EIO", EIO, 5, "I/O error 5"},
    {"EBUSY", EBUSY, 16, "I/O error 16"},
};

INSTANTIATE_TEST_SUITE_P(Errnos, IoErrorFromErrno, testing::ValuesIn(errno_rows),
                         [](const testing::TestParamInfo<errno_row>& info) { return std::string(info.param.name); });

class RecordFile : public testing::Test {
protected:
    void SetUp() override
    {
        test::write_pattern_file(file_1000, 1000);
        test::write_pattern_file(other_file, 300);
    }

    test::temp_dir dir;
    const std::string file_1000 = dir.path("a.bin");
    const std::string other_file = dir.path("b.bin");
};

void expect_not_open(const std::optional<io_error>& e)
{
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->code(), 103);
    EXPECT_STREQ(e->what(), "I/O error 103");
}

TEST_F(RecordFile, EveryOperationOnAClosedFileFailsWith103)
{
    record_file never_opened;
    std::uint8_t buffer[1];
    expect_not_open(io_error_of([&] { never_opened.close(); }));
    expect_not_open(io_error_of([&] { never_opened.seek(0); }));
    expect_not_open(io_error_of([&] { never_opened.read(buffer); }));
    expect_not_open(io_error_of([&] { (void)never_opened.size_in_records(); }));
    expect_not_open(io_error_of([&] { (void)never_opened.identity(); }));

    record_file closed;
    closed.open(file_1000, 1);
    closed.close();
    EXPECT_FALSE(closed.is_open());
    expect_not_open(io_error_of([&] { closed.close(); }));
    expect_not_open(io_error_of([&] { closed.read(buffer); }));
}

TEST_F(RecordFile, ReadsWholeRecordsAtThePositionAndStopsAtTheEnd)
{
    record_file pages;
    pages.open(file_1000, 256);
    EXPECT_EQ(pages.size_in_records(), 3);

    std::uint8_t record[256];
    pages.seek(1);
    pages.read(record);
    pages.read(record);  // the read moved on to record 2
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(record[i], test::pattern_byte(512 + i)) << i;

    // Record 3 would need bytes 768 to 1023; only 232 are there.
    const auto e = io_error_of([&] { pages.read(record); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->code(), 100);
    EXPECT_STREQ(e->what(), "Read beyond end of file");

    record_file bytes;
    bytes.open(file_1000, 1);
    EXPECT_EQ(bytes.size_in_records(), 1000);
    std::uint8_t byte = 0;
    bytes.seek(999);
    bytes.read(&byte);
    EXPECT_EQ(byte, test::pattern_byte(999));
    const auto past_end = io_error_of([&] { bytes.read(&byte); });
    ASSERT_TRUE(past_end.has_value());
    EXPECT_EQ(past_end->code(), 100);
}

TEST_F(RecordFile, AFailedOpenKeepsTheFileThatWasOpen)
{
    record_file file;
    file.open(file_1000, 256);
    const auto e = io_error_of([&] { file.open(dir.path("missing"), 256); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->code(), 2);
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(file.size_in_records(), 3);
    std::uint8_t record[256];
    file.seek(2);
    file.read(record);
    EXPECT_EQ(record[0], test::pattern_byte(512));
}

TEST_F(RecordFile, IdentityTellsFilesApart)
{
    record_file a1, a2, b;
    a1.open(file_1000, 1);
    a2.open(file_1000, 256);
    b.open(other_file, 1);
    EXPECT_EQ(a1.identity(), a2.identity());
    EXPECT_NE(a1.identity(), b.identity());
}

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

}  // namespace
}  // namespace vantrel
