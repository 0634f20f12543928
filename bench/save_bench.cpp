// Figures for saving a range as a file (core only, no Qt): what saving 1 GiB
// costs against cp (and cp followed by sync, as the save syncs its file), what
// saving the 100 GiB sparse file costs against saving its data as a dense file,
// what that copy reads and allocates, and the memory a save adds. scripts/bench.sh
// makes the files and passes them; bench/save_report.py reads the lines this
// prints ("name=value", one a line).
//
//   vantrel_save_bench --random=PATH --sparse=PATH --dense=PATH --out=FOLDER [--repetitions=N]
//
// --random  1 GiB of random bytes, in the page cache
// --sparse  the 100 GiB sparse file (data at both ends, a hole between)
// --dense   as many random bytes as the sparse file holds data
// --out     a folder on the same file system for the copies, each removed after
//
// Times are in seconds; "cpu" is the measuring thread's CPU time (user and
// system; a tool's process's), "wall" the elapsed time. Every run starts after a
// sync, with its target gone. The 1 GiB copies count their fastest repetition (the
// machine is shared, and another program's work only ever adds time); the short
// ones their median.

#include <cstdint>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "bench/measure.h"
#include "core/save_range.h"

namespace {

using namespace vantrel;
using namespace vantrel::bench;

save_result save_whole(const open_file& file, const std::string& target)
{
    save_request request;
    request.fd = file.fd();
    request.range = {0, file.size()};
    request.target = target;
    const save_result r = save_range(request);
    if (r.cancelled)
        fail("a save ended early");
    return r;
}

// A run of `work` from a clean start: dirty pages of an earlier run written, the
// target gone.
timed_run clean_run(const std::string& target, const std::function<timing()>& work)
{
    return [target, work] {
        ::unlink(target.c_str());
        ::sync();
        const timing t = work();
        ::unlink(target.c_str());
        return t;
    };
}

std::int64_t allocated_bytes(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        fail("no copy at " + path);
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

}  // namespace

int main(int argc, char** argv)
{
    const command_line args(
        argc, argv, "vantrel_save_bench --random=PATH --sparse=PATH --dense=PATH --out=FOLDER [--repetitions=N]");
    const open_file random_file(args.text("random"));
    const open_file sparse(args.text("sparse"));
    const open_file dense(args.text("dense"));
    const std::string out = args.text("out");
    const int repetitions = args.count("repetitions", 3);
    const std::string saved = out + "/saved.bin";
    const std::string copied = out + "/copied.bin";

    // The sparse file first, while the heap is small: what its copy reads,
    // allocates, and adds to memory.
    const data_layout layout = data_layout_of(sparse);
    print_figure("sparse_size", sparse.size());
    print_figure("sparse_data_bytes", layout.data_bytes);
    std::int64_t sparse_read = 0;
    ::unlink(saved.c_str());
    print_figure("rss_growth_kib", sampled_rss_growth_kib([&] { sparse_read = save_whole(sparse, saved).bytes_read; }));
    print_figure("sparse_bytes_read", sparse_read);
    print_figure("sparse_copy_size", open_file(saved).size());
    print_figure("sparse_copy_allocated", allocated_bytes(saved));
    ::unlink(saved.c_str());
    print_figure("dense_size", dense.size());
    const auto save_run = [&saved](const open_file& file) {
        return clean_run(saved, [&file, &saved] { return measure([&] { (void)save_whole(file, saved); }); });
    };
    print_median({{"sparse", save_run(sparse)}, {"dense", save_run(dense)}}, 5 * repetitions, 6);

    // 1 GiB in the page cache, against cp and cp with sync.
    bare_reads(random_file, job_read_size);
    print_figure("random_size", random_file.size());
    print_fastest(
        {
            {"save", save_run(random_file)},
            {"cp", clean_run(copied,
                             [&] {
                                 return time_command({"cp", random_file.path(), copied}, 0, "cp", "cp failed");
                             })},
            {"cp_sync", clean_run(copied,
                                  [&] {
                                      return time_command(
                                          {"sh", "-c", "cp \"$0\" \"$1\" && sync \"$1\"", random_file.path(), copied},
                                          0, "cp and sync", "cp and sync failed");
                                  })},
        },
        repetitions);
    return 0;
}
