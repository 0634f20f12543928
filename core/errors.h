#pragma once
// The program's error types. Every failure the program reports to the user is one
// of these; the window turns them into its error box at the entry from Qt.

#include <stdexcept>
#include <string>

namespace vantrel {

// Base of every error the program reports; what() is the text the user reads.
class program_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed file operation. code() is the file layer's code: 2, 3, 4, 5, 100, 101,
// 103, 106 with their fixed texts, our own codes from 1001 for files we refuse
// (see record_file.h), or a system errno shown as "I/O error N".
class io_error : public program_error {
public:
    io_error(int code, const std::string& text) : program_error(text), code_(code) {}
    [[nodiscard]] int code() const noexcept { return code_; }

private:
    int code_;
};

// A failed floating-point operation (division by zero, 0 / 0).
class fp_error : public program_error {
public:
    using program_error::program_error;
};

}  // namespace vantrel
