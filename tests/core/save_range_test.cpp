/*
 * Tests save_range and check_save_target. save_range copies a byte range of an open source file to
 * a target path, and check_save_target judges a target before anything is written. The SaveRange
 * fixture gives each test a temporary folder and a save helper that fills a save_request. names()
 * lists that folder, so tests can show that stops and errors leave no stray file and leave an old
 * target as it was. The tests cover dense and sparse sources, the buffered copy used when
 * copy_file_range fails, stops, a shrinking source, a failing write, and a table of targets.
 */
#include "core/save_range.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runs_files.h"
#include "test_files.h"

namespace vantrel {
namespace {

using bytes = std::vector<std::uint8_t>;
using test::KiB;
using test::MiB;
using test::open_file;

// "code text" of the error `action` throws, with "target: " before it when the
// error is about the target; "no error" when it throws none.
std::string error_of(const std::function<void()>& action)
{
    // save_target_error is caught before io_error, so whenever that type is thrown the result
    // carries the "target: " prefix.
    try {
        action();
    } catch (const save_target_error& e) {
        return "target: " + std::to_string(e.code()) + " " + e.what();
    } catch (const io_error& e) {
        return std::to_string(e.code()) + " " + e.what();
    }
    return "no error";
}

// Returns the bytes from range.first up to range.end(); the range must lie inside all.
bytes slice(const bytes& all, const byte_range& range)
{
    return bytes(all.begin() + range.first, all.begin() + range.end());
}

file_identity identity_of(const std::string& path)
{
    return *identity_at(path);
}

// Keeps only the permission bits, setuid, setgid and sticky included, so the file-type bits play
// no part when the result is compared with 0604 or with what the umask leaves.
mode_t mode_of(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// st_blocks counts 512-byte units, so this is the space on disk, which is less than the size for a
// file with holes.
std::int64_t allocated(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

class SaveRange : public testing::Test {
protected:
    // The names in the folder, sorted: what a save leaves behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir.root()))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Fills only fd, range, target and replace_allowed; viewed keeps its default, and a default
    // stop_token never requests a stop.
    save_result save(const open_file& source, const byte_range& range, const std::string& target,
                     bool replace_allowed = false, std::stop_token stop = {}, const job_progress& progress = {})
    {
        save_request request;
        request.fd = source.fd();
        request.range = range;
        request.target = target;
        request.replace_allowed = replace_allowed;
        return save_range(request, std::move(stop), progress);
    }

    test::temp_dir dir;
};

// ---- What is written ---------------------------------------------------------------

TEST_F(SaveRange, WritesTheBytesOfADenseRange)
{
    const bytes content = test::random_bytes(5 * MiB + 17, 1);
    test::write_file(dir.path("source.bin"), content);
    const open_file source(dir.path("source.bin"));
    // The whole file, an unaligned middle, a single byte and an empty range. Each pass removes the
    // previous target first, because the default save does not replace an existing file.
    for (const byte_range range :
         {byte_range{0, 5 * MiB + 17}, byte_range{1001, 3 * MiB}, byte_range{7, 1}, byte_range{100, 0}}) {
        const std::string target = dir.path("saved.bin");
        std::filesystem::remove(target);
        const save_result r = save(source, range, target);
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(r.bytes_read, range.length);
        EXPECT_EQ(test::read_whole_file(target), slice(content, range)) << range.first << "+" << range.length;
    }
    // Only the target and the source remain: none of the four saves left any other file behind.
    EXPECT_EQ(names(), (std::vector<std::string>{"saved.bin", "source.bin"}));
}

struct sparse_row {
    const char* name;
    byte_range range;
    std::int64_t data_bytes;  // of the range
};

void PrintTo(const sparse_row& row, std::ostream* os)
{
    *os << row.name;
}

// Shares the sparse and dense files written once for the whole suite, and gives each row its own
// output folder.
class SparseSave : public test::runs_files<sparse_row> {
protected:
    test::temp_dir out;
};

// The runs layout: data in [0, 1 MiB), [5 MiB, 5 MiB + 300 KiB), the last 64 KiB of 12 MiB.
TEST_P(SparseSave, KeepsTheHolesAndTheBytes)
{
    const sparse_row& row = GetParam();
    const open_file source(dir->path("sparse.bin"));
    const std::string target = out.path("saved.bin");
    save_request request;
    request.fd = source.fd();
    request.range = row.range;
    request.target = target;
    // Called without a stop token or a progress callback, so the defaults of save_range are used.
    const save_result r = save_range(request);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(test::read_whole_file(target), slice(test::read_whole_file(dir->path("dense.bin")), row.range));
    // The allocation bounds are checked only where the source reports its holes; elsewhere only
    // the bytes are compared.
    if (source.holes_reported(test::runs_size)) {
        EXPECT_LE(r.bytes_read, row.data_bytes + 1);  // and the last byte, to see that the file has not shrunk
        // Blocks of 4 KiB: a range that does not start at a block's edge puts the
        // source's edges between data and hole inside the blocks it writes.
        EXPECT_LE(allocated(target), row.data_bytes + 3 * 4 * KiB);
    }
}

// data_bytes counts the run bytes inside each range. For example, MiB - 1001 with length 4 MiB +
// 2002 ends at 5 MiB + 1001, so the range covers 1001 run bytes on each side of the hole, 2002 in
// all.
const std::vector<sparse_row> sparse_rows = {
    {"whole_file", {0, test::runs_size}, MiB + 300 * KiB + 64 * KiB},
    {"across_both_edges_of_a_hole", {MiB - 4 * KiB, 4 * MiB + 8 * KiB}, 8 * KiB},
    {"unaligned_across_a_hole", {MiB - 1001, 4 * MiB + 2002}, 2002},
    {"starts_in_a_hole", {3 * MiB, 2 * MiB + 100 * KiB}, 100 * KiB},
    {"ends_in_a_hole", {5 * MiB + 200 * KiB, 2 * MiB}, 100 * KiB},
    {"hole_alone", {2 * MiB, 2 * MiB}, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, SparseSave, testing::ValuesIn(sparse_rows),
                         [](const testing::TestParamInfo<sparse_row>& info) { return info.param.name; });

TEST_F(SaveRange, CopiesThroughABufferWhereTheKernelCannot)
{
    const bytes content = test::random_bytes(3 * MiB, 2);
    test::write_file(dir.path("source.bin"), content);
    const open_file source(dir.path("source.bin"));
    // Another file system (EXDEV), and a kernel that copies a few bytes at a time
    // before it gives up.
    int calls = 0;
    test::call_hooks hooks;
    // The first three calls are cut to at most 1000 bytes each, and the fourth fails with EXDEV.
    // calls ending at 4 shows that save_range finishes the rest by reading and writing, without
    // calling copy_file_range again.
    hooks.copy_file_range = [&](int in, off_t* at_in, int out, off_t* at_out, std::size_t size, unsigned flags) {
        if (++calls > 3) {
            errno = EXDEV;
            return ssize_t{-1};
        }
        return system_calls::real().copy_file_range(in, at_in, out, at_out, std::min<std::size_t>(size, 1000), flags);
    };
    const test::scoped_hooks in_place(hooks);
    // Start 5 and length 3 MiB - 10 keep both ends of the range off any block edge.
    const save_result r = save(source, {5, 3 * MiB - 10}, dir.path("saved.bin"));
    EXPECT_EQ(test::read_whole_file(dir.path("saved.bin")), slice(content, {5, 3 * MiB - 10}));
    EXPECT_EQ(r.bytes_read, 3 * MiB - 10);
    EXPECT_EQ(calls, 4);
}

// ---- Stops and errors leave nothing behind -----------------------------------------

TEST_F(SaveRange, AStopLeavesNoFileBehind)
{
    test::write_file(dir.path("source.bin"), test::random_bytes(6 * MiB, 3));
    test::write_file(dir.path("old.bin"), {1, 2, 3});
    const open_file source(dir.path("source.bin"));
    for (const char* name : {"new.bin", "old.bin"}) {
        std::stop_source stopping;
        int reports = 0;
        // The first progress report requests the stop. The save ends after 2 MiB with cancelled
        // set, both for a new name and for an existing file that may be replaced.
        const save_result r =
            save(source, {0, 6 * MiB}, dir.path(name), true, stopping.get_token(), [&](std::int64_t, std::int64_t) {
                ++reports;
                stopping.request_stop();
            });
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(r.bytes_read, 2 * MiB);
    }
    // Neither stopped save left a file, and old.bin still holds its three bytes: it is replaced
    // only when a save succeeds.
    EXPECT_EQ(names(), (std::vector<std::string>{"old.bin", "source.bin"}));
    EXPECT_EQ(test::read_whole_file(dir.path("old.bin")), (bytes{1, 2, 3}));
}

TEST_F(SaveRange, AFileThatShrinksMidwayIsAnErrorAboutItAndLeavesNothing)
{
    // Runs once through the kernel copy and once with copy_file_range always failing, so both
    // paths must notice the shrink.
    for (const bool kernel_copies : {true, false}) {
        const std::string path = dir.path("source.bin");
        test::write_file(path, test::random_bytes(6 * MiB, 4));
        const open_file source(path);
        test::call_hooks hooks;
        if (!kernel_copies) {
            hooks.copy_file_range = [](int, off_t*, int, off_t*, std::size_t, unsigned) {
                errno = EXDEV;
                return ssize_t{-1};
            };
        }
        const test::scoped_hooks in_place(hooks);
        const std::string error = error_of([&] {
            (void)save(source, {0, 6 * MiB}, dir.path("saved.bin"), false, {},
                       [&](std::int64_t, std::int64_t) { ASSERT_EQ(::truncate(path.c_str(), 3 * MiB), 0); });
        });
        EXPECT_EQ(error, "100 Read beyond end of file") << "kernel copies: " << kernel_copies;
        EXPECT_EQ(names(), (std::vector<std::string>{"source.bin"}));
    }
}

// A write past RLIMIT_FSIZE fails with EFBIG (SIGXFSZ ignored meanwhile), as a
// full disk would fail: the error is about the target.
class FileSizeLimit {
public:
    // Ignores SIGXFSZ, whose default action would end the test process, and lowers the soft
    // file-size limit; the destructor puts both back.
    explicit FileSizeLimit(rlim_t most) : previous_signal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = most;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previous_signal_)(int);
};

TEST_F(SaveRange, AFailedWriteIsAnErrorAboutTheTargetAndLeavesItAsItWas)
{
    test::write_file(dir.path("source.bin"), test::random_bytes(3 * MiB, 5));
    test::write_file(dir.path("old.bin"), {7, 7});
    const open_file source(dir.path("source.bin"));
    for (const char* name : {"new.bin", "old.bin"}) {
        // A fresh 1 MiB limit for each name, so the 3 MiB save fails partway through its write and
        // is reported as target error 27.
        const FileSizeLimit limit(MiB);
        EXPECT_EQ(error_of([&] { (void)save(source, {0, 3 * MiB}, dir.path(name), true); }), "target: 27 I/O error 27");
    }
    // The failed save left no new.bin, and old.bin still holds its two bytes.
    EXPECT_EQ(names(), (std::vector<std::string>{"old.bin", "source.bin"}));
    EXPECT_EQ(test::read_whole_file(dir.path("old.bin")), (bytes{7, 7}));
}

// ---- Which targets ------------------------------------------------------------------

class SaveTargets : public SaveRange {
protected:
    // Builds every kind of target the table names: a hard link to the source, symlinks to the
    // source, to compared.bin, to a folder and to nothing, a folder and a FIFO.
    void SetUp() override
    {
        test::write_file(source_path, {'s', 'o', 'u', 'r', 'c', 'e'});
        test::write_file(dir.path("compared.bin"), {'c'});
        test::write_file(dir.path("other.bin"), {'o'});
        ASSERT_EQ(::link(source_path.c_str(), dir.path("hard-link").c_str()), 0);
        ASSERT_EQ(::symlink(source_path.c_str(), dir.path("link-to-source").c_str()), 0);
        ASSERT_EQ(::symlink("compared.bin", dir.path("link-to-compared").c_str()), 0);
        ASSERT_EQ(::mkdir(dir.path("folder").c_str(), 0755), 0);
        ASSERT_EQ(::symlink(dir.path("folder").c_str(), dir.path("link-to-folder").c_str()), 0);
        ASSERT_EQ(::symlink(dir.path("nothing").c_str(), dir.path("link-to-nothing").c_str()), 0);
        ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0644), 0);
    }

    // The identities of the source and of compared.bin, the files that TargetRows passes as
    // viewed.
    std::vector<file_identity> viewed() const
    {
        return {identity_of(source_path), identity_of(dir.path("compared.bin"))};
    }

    const std::string source_path = dir.path("source.bin");
};

struct target_row {
    const char* name;
    std::string target;    // in the test's folder, unless it starts with "/"
    std::string expected;  // check_save_target: "new", "existing", or the error
};

void PrintTo(const target_row& row, std::ostream* os)
{
    *os << row.name;
}

class TargetRows : public SaveTargets, public testing::WithParamInterface<target_row> {
protected:
    // A relative name is placed in the test's folder; an absolute name such as /dev/null, or an
    // empty one, is used as given.
    std::string target() const
    {
        const std::string& t = GetParam().target;
        return t.empty() || t[0] == '/' ? t : dir.path(t);
    }
};

TEST_P(TargetRows, AreCheckedBeforeTheUserIsAsked)
{
    std::string answer;
    try {
        // new_name maps to "new" and any other result to "existing"; a refusal becomes its target
        // error text.
        answer = check_save_target(target(), viewed()) == save_target::new_name ? "new" : "existing";
    } catch (const save_target_error& e) {
        answer = "target: " + std::to_string(e.code()) + " " + e.what();
    }
    EXPECT_EQ(answer, GetParam().expected);
}

TEST_P(TargetRows, AreRefusedOrWrittenBySave)
{
    const std::vector<std::string> before = names();
    const open_file source(source_path);
    save_request request;
    request.fd = source.fd();
    request.range = {0, 3};
    request.target = target();
    request.replace_allowed = true;
    request.viewed = viewed();
    // replace_allowed is set, so a new or existing file is written and must then hold the first
    // three bytes of the source. A refused target must leave the folder listing as it was.
    const std::string error = error_of([&] { (void)save_range(request); });
    const std::string& expected = GetParam().expected;
    if (expected == "new" || expected == "existing") {
        EXPECT_EQ(error, "no error");
        EXPECT_EQ(test::read_whole_file(target()), (bytes{'s', 'o', 'u'}));
    } else {
        EXPECT_EQ(error, expected);
        EXPECT_EQ(names(), before);
    }
}

// Any path that reaches the source or compared.bin, whether by hard link, by symlink or through a
// .. step, is refused with 1006. A dangling symlink counts as not a regular file, and a name under
// a missing folder or under a file counts as not found.
const std::vector<target_row> target_rows = {
    {"new_name", "new.bin", "new"},
    {"existing_file", "other.bin", "existing"},
    {"the_source", "source.bin", "target: 1006 Cannot write over a file being viewed"},
    {"the_source_by_a_hard_link", "hard-link", "target: 1006 Cannot write over a file being viewed"},
    {"the_source_by_a_symlink", "link-to-source", "target: 1006 Cannot write over a file being viewed"},
    {"the_compared_file_by_a_symlink", "link-to-compared", "target: 1006 Cannot write over a file being viewed"},
    {"the_source_by_another_path", "folder/../source.bin", "target: 1006 Cannot write over a file being viewed"},
    {"folder", "folder", "target: 1002 Is a folder"},
    {"symlink_to_a_folder", "link-to-folder", "target: 1002 Is a folder"},
    {"symlink_to_nothing", "link-to-nothing", "target: 1001 Not a regular file"},
    {"fifo", "fifo", "target: 1001 Not a regular file"},
    {"character_device", "/dev/null", "target: 1001 Not a regular file"},
    {"missing_folder", "no-folder/new.bin", "target: 2 File not found"},
    {"under_a_file", "other.bin/new.bin", "target: 2 File not found"},
    {"empty_name", "", "target: 3 Invalid filename"},
};

INSTANTIATE_TEST_SUITE_P(Table, TargetRows, testing::ValuesIn(target_rows),
                         [](const testing::TestParamInfo<target_row>& info) { return info.param.name; });

// viewed is left empty, yet the hard link to the source is still refused, because the request's
// own descriptor names the source.
TEST_F(SaveTargets, TheSourceIsRefusedEvenWhenNotNamedAsViewed)
{
    const open_file source(source_path);
    save_request request;
    request.fd = source.fd();
    request.range = {0, 3};
    request.target = dir.path("hard-link");
    request.replace_allowed = true;
    EXPECT_EQ(error_of([&] { (void)save_range(request); }), "target: 1006 Cannot write over a file being viewed");
}

TEST_F(SaveTargets, AnExistingFileIsReplacedOnlyWithLeaveAndKeepsItsMode)
{
    const open_file source(source_path);
    const std::string other = dir.path("other.bin");
    ASSERT_EQ(::chmod(other.c_str(), 0604), 0);
    // Without replace_allowed an existing file gives 1007 and is left untouched. With it the
    // content is replaced, but the mode 0604 set beforehand stays.
    EXPECT_EQ(error_of([&] { (void)save(source, {0, 6}, other); }), "target: 1007 File already exists");
    EXPECT_EQ(test::read_whole_file(other), (bytes{'o'}));
    EXPECT_EQ(error_of([&] { (void)save(source, {0, 6}, other, true); }), "no error");
    EXPECT_EQ(test::read_whole_file(other), test::read_whole_file(source_path));
    EXPECT_EQ(mode_of(other), 0604u);
}

TEST_F(SaveTargets, ASymlinkToAFileStaysAndItsFileIsReplaced)
{
    ASSERT_EQ(::symlink("other.bin", dir.path("link-to-other").c_str()), 0);
    const open_file source(source_path);
    // The symlink itself stays, and other.bin receives source bytes 1 and 2, "ou".
    EXPECT_EQ(error_of([&] { (void)save(source, {1, 2}, dir.path("link-to-other"), true); }), "no error");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link-to-other")));
    EXPECT_EQ(test::read_whole_file(dir.path("other.bin")), (bytes{'o', 'u'}));
}

TEST_F(SaveTargets, ANewFileGetsThePermissionsTheUmaskLeaves)
{
    const open_file source(source_path);
    // With umask 022 a new file gets 0644, and with 077 it gets 0600; each umask is restored
    // before the mode is checked.
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const mode_t previous = ::umask(mask);
        const std::string target = dir.path("new-" + std::to_string(mask) + ".bin");
        EXPECT_EQ(error_of([&] { (void)save(source, {0, 6}, target); }), "no error");
        ::umask(previous);
        EXPECT_EQ(mode_of(target), 0666u & ~mask);
    }
}

TEST_F(SaveRange, RefusesANegativeRange)
{
    test::write_file(dir.path("source.bin"), {1});
    const open_file source(dir.path("source.bin"));
    // A negative start or a negative length throws std::invalid_argument, a programming error, not
    // an io_error.
    EXPECT_THROW((void)save(source, {-1, 1}, dir.path("x")), std::invalid_argument);
    EXPECT_THROW((void)save(source, {0, -1}, dir.path("x")), std::invalid_argument);
}

}  // namespace
}  // namespace vantrel
