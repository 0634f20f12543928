#pragma once
// The program's error types, and the one home of the file layer's error codes and
// their texts. Every failure the program reports to the user is one of these; the
// window turns them into its error box at the entry from Qt.

#include <stdexcept>
#include <string>

namespace vantrel {

// Base of every error the program reports; what() is the text the user reads.
class program_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file layer's codes. The first ones are the classic file-layer numbers, with
// fixed texts; the ones from 1001 are ours, for files the viewer refuses to read.
// Any other code is a system errno, shown as "I/O error N".
namespace io_code {
inline constexpr int file_not_found = 2;           // "File not found"
inline constexpr int invalid_filename = 3;         // "Invalid filename"
inline constexpr int too_many_open_files = 4;      // "Too many open files"
inline constexpr int access_denied = 5;            // "File access denied"
inline constexpr int read_beyond_end = 100;        // "Read beyond end of file"
inline constexpr int disk_full = 101;              // "Disk full"
inline constexpr int not_open = 103;               // "I/O error 103"
inline constexpr int invalid_numeric_input = 106;  // "Invalid numeric input"
inline constexpr int not_regular = 1001;           // "Not a regular file"
inline constexpr int is_folder = 1002;             // "Is a folder"
inline constexpr int too_large = 1003;             // "File too large"
inline constexpr int empty = 1004;                 // "File is empty"
inline constexpr int replaced = 1005;              // "File was replaced"
inline constexpr int viewed = 1006;                // "Cannot write over a file being viewed"
inline constexpr int exists = 1007;                // "File already exists"
}  // namespace io_code

// The text for a file-layer code: the fixed texts above, any other "I/O error N".
[[nodiscard]] std::string io_error_text(int code);

// A failed file operation: a code of io_code, or a system errno.
class io_error : public program_error {
public:
    // The error for `code`, with the text io_error_text() gives it.
    [[nodiscard]] static io_error of(int code);

    // The error for a failed system call's errno: ENOENT, ENOTDIR and ELOOP give
    // file_not_found, ENAMETOOLONG invalid_filename, EMFILE and ENFILE
    // too_many_open_files, EACCES and EPERM access_denied, ENOSPC and EDQUOT
    // (a write) disk_full, ENXIO (a socket) not_regular, EISDIR is_folder,
    // EEXIST exists; any other keeps its number as the code and
    // reads "I/O error N", also where the number equals one of the codes above
    // (EIO is 5: a device fault, not a refusal).
    [[nodiscard]] static io_error from_errno(int err);

    [[nodiscard]] int code() const noexcept { return code_; }

private:
    io_error(int code, const std::string& text) : program_error(text), code_(code) {}

    int code_;
};

// A failed floating-point operation (division by zero, 0 / 0).
class fp_error : public program_error {
public:
    using program_error::program_error;
};

// Text the user typed that does not say what it must (a hex pattern to find, an
// offset to go to); what() says why and quotes the bad part.
class input_error : public program_error {
public:
    using program_error::program_error;
};

}  // namespace vantrel
