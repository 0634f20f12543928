#pragma once
// Copying bytes out of the window: "Kopiraj" (Ctrl+C), "Kopiraj kao" in every
// form, and "Kopiraj poziciju". The bytes are the selection's, or, with nothing
// selected, the cursor's byte. Reading more than a little runs as a long job
// (base/job_run.h) with its progress and cancel; the formatters are the core's
// (core/byte_formats.h).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "core/byte_range.h"
#include "ui/base/job_run.h"
#include "ui/base/part.h"

class QWidget;

namespace vantrel {

// The text forms of a copy ("Kopiraj kao").
enum class copy_form {
    hex_spaced,  // "DE AD BE EF", also what "Kopiraj" gives
    hex_joined,  // "DEADBEEF"
    c_array,
    python_bytes,
    base64,
    text_1250,  // the table's code page
    text_1252,
    text_utf8,
};

// The text of `bytes` in `form`, as UTF-8.
[[nodiscard]] QByteArray copy_text(copy_form form, std::span<const std::uint8_t> bytes);

// A size for the user: "300 B", "512 KiB", "1.5 GiB" (the largest unit it
// reaches, one decimal where it has one, rounded down).
[[nodiscard]] QString size_text(std::int64_t bytes);

// size_text where it is exact, to stand beside the exact count: "16 MiB"; and
// where it is rounded down, "vise od 16 MiB" (more than 16 MiB), so that a
// rounded size never reads as equal to the count beside it.
[[nodiscard]] QString size_beside_count(std::int64_t bytes);

// Copies larger than this are read on a thread of their own (with the progress
// dialog and cancel); smaller ones at once.
inline constexpr std::int64_t copy_in_place_limit = std::int64_t{1} << 20;

class Tcopy_controller : public QObject, public Tpart {
    Q_OBJECT
public:
    // What the controller needs of the window: the selection (nothing when none),
    // the byte the cursor stands on (nothing while it stands on no byte cell), and
    // the checksums of the selection, offered instead of a copy too large.
    struct view {
        std::function<std::optional<byte_range>()> selection;
        std::function<std::optional<std::int64_t>()> cursor_offset;
        std::function<void()> checksums;
    };

    // `window` is the parent of the dialogs and the jobs' progress.
    Tcopy_controller(QWidget* window, view shown);
    ~Tcopy_controller() override;

    // "Kopiraj" and "Kopiraj kao": the selection, or the cursor's byte, on the
    // clipboard as text in `form` and as the raw bytes
    // (application/octet-stream). A cursor past the end of the file with nothing
    // selected copies nothing. More than copy_limit bytes are refused with a
    // question that names the size and the limit and offers the checksums.
    void copy(copy_form form);
    // "Kopiraj poziciju": the cursor's offset (from 0), "4096 (0x1000)".
    void copy_position();

    // Stops a running copy and waits for its thread.
    void stop() { job_.stop(); }
    // notices
    void file_changed() override { stop(); }

    // The copy that runs (its progress dialog), if any.
    [[nodiscard]] bool running() const { return job_.running(); }
    [[nodiscard]] Tjob_run* job_run() const { return job_.run(); }

private:
    QWidget* window_;
    view view_;
    Tjob_slot job_;
};

}  // namespace vantrel
