/*
 * Maps file-layer codes to the texts the user reads, and system errno values to io_error, keeping
 * every one of these texts in this one place.
 */
#include "core/errors.h"

#include <cerrno>

namespace vantrel {

std::string io_error_text(int code)
{
    switch (code) {
    case io_code::file_not_found: return "File not found";
    case io_code::invalid_filename: return "Invalid filename";
    case io_code::too_many_open_files: return "Too many open files";
    case io_code::access_denied: return "File access denied";
    case io_code::read_beyond_end: return "Read beyond end of file";
    case io_code::disk_full: return "Disk full";
    case io_code::invalid_numeric_input: return "Invalid numeric input";
    case io_code::not_regular: return "Not a regular file";
    case io_code::is_folder: return "Is a folder";
    case io_code::too_large: return "File too large";
    case io_code::empty: return "File is empty";
    case io_code::replaced: return "File was replaced";
    case io_code::viewed: return "Cannot write over a file being viewed";
    case io_code::exists: return "File already exists";
    // Codes without a fixed text, not_open (103) among them, read as "I/O error" followed by the
    // number.
    default: return "I/O error " + std::to_string(code);
    }
}

// The text and the code come from one number, so of(x).code() is x.
io_error io_error::of(int code)
{
    return io_error(code, io_error_text(code));
}

io_error io_error::from_errno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP: return of(io_code::file_not_found);
    case ENAMETOOLONG: return of(io_code::invalid_filename);
    case EMFILE:
    case ENFILE: return of(io_code::too_many_open_files);
    case EACCES:
    case EPERM: return of(io_code::access_denied);
    case ENOSPC:
    case EDQUOT: return of(io_code::disk_full);
    case ENXIO: return of(io_code::not_regular);
    case EISDIR: return of(io_code::is_folder);
    case EEXIST: return of(io_code::exists);
    // The error is built directly, not through of(), so an errno that equals a code, such as EIO
    // and access_denied, never takes that code's fixed text.
    default: return io_error(err, "I/O error " + std::to_string(err));
    }
}

}  // namespace vantrel
