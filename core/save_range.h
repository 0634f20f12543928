#pragma once
// "Sacuvaj izbor kao...": a range of the open file written to a file the user
// names, as a long job (long_job.h). The bytes go to a new file beside the
// target, made with O_EXCL under a name of its own, which takes the target's name
// only once it is whole and on the disk (fsync, then rename); a stop or an error
// removes it, so the target is either as it was or the whole range. The holes of
// a sparse source stay holes: only its data is copied (SEEK_DATA / SEEK_HOLE),
// and the length is set at the end (ftruncate). The source is only read.
//
// What a target may be: a new name in an existing folder, or an existing
// regular file (a symlink to one is followed, and the file it leads to replaced:
// the link stays), replaced only when the caller says the user agreed. Refused:
// a folder, a FIFO, a socket, a device, a symlink to one of them or to nothing,
// and any of the files on show (the same device and inode, by whatever name or
// link).

#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "core/byte_range.h"
#include "core/errors.h"
#include "core/long_job.h"
#include "core/record_file.h"

namespace vantrel {

// A failure that concerns the target (or its folder), not the file read: its
// code and text as io_error's, for the window to name the target beside them. A
// failure to read the source is a plain io_error, about the open file.
class save_target_error : public io_error {
public:
    explicit save_target_error(const io_error& error) : io_error(error) {}
};

// What the target is now.
enum class save_target {
    new_name,      // nothing there yet: the save makes it
    existing_file  // a regular file, replaced only with the user's leave
};

// Looks at `target` (bytes, passed to the system unchanged) as save_range will:
// whether it names a new file or an existing one, so that the window asks before
// replacing. Throws save_target_error: is_folder, not_regular (a FIFO, socket,
// device, or a symlink to one or to nothing), viewed (one of `viewed`), a missing
// folder (file_not_found), an empty name (invalid_filename), or what the system
// said of it.
[[nodiscard]] save_target check_save_target(const std::string& target, std::span<const file_identity> viewed);

struct save_request {
    // Borrowed: read with copy_file_range, or pread where that cannot copy, and
    // asked for holes with lseek (all through system_calls::current()), never
    // closed and never written.
    int fd = -1;
    // The bytes saved; the file written holds range.length bytes.
    byte_range range;
    std::string target;
    // The user agreed to replace an existing target; without it an existing one
    // is refused (exists), also one that appeared while the job ran.
    bool replace_allowed = false;
    // The files on show (the open file, a compared file): refused as the target.
    std::vector<file_identity> viewed;
};

struct save_result {
    // Stopped by the token: the target is as it was and no file was left behind.
    bool cancelled = false;
    // Bytes read from the source (copied); the holes are not read.
    std::int64_t bytes_read = 0;
};

// Writes `request.range` of `request.fd` to `request.target`, checked as
// check_save_target does. Copies each run of data in pieces of job_read_size
// inside the kernel (copy_file_range), or through one buffer of that size where
// the kernel cannot (another file system); looks at `stop` before each piece and
// before the rename (fsync may take a while for a large file), and reports
// progress after each piece and each hole, counted from the range's first byte.
// A new file gets the permissions of any new file (0666 less the umask); a
// replaced one keeps its permission bits (not its owner: the file is a new one).
// Throws std::invalid_argument for a negative first or length; io_error about
// the source (a failed read; "Read beyond end of file" when it ends before the
// range does: it shrank); save_target_error about the target (as
// check_save_target, exists without replace_allowed, or a failed write, sync or
// rename: "Disk full" and the like).
[[nodiscard]] save_result save_range(const save_request& request, std::stop_token stop = {},
                                     const job_progress& progress = {});

}  // namespace vantrel
