#pragma once
// Taking bytes out of the window: "Kopiraj" (Ctrl+C), "Kopiraj kao" in every
// form, "Kopiraj poziciju", and "Kontrolne sume". The bytes are the selection's,
// or, with nothing selected, the cursor's byte (a copy) or the whole file (the
// checksums). Reading more than a little, and every checksum, runs as a long job
// (base/job_run.h) with its progress and cancel; the formatters and the sums are
// the core's (core/byte_formats.h, core/checksums.h).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "core/byte_range.h"
#include "core/checksums.h"

class QWidget;

namespace vantrel {

class Tjob_run;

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

class Tcopy_controller : public QObject {
    Q_OBJECT
public:
    // What the controller needs of the window: the selection (nothing when none)
    // and the byte the cursor stands on (nothing while it stands on no byte cell).
    struct view {
        std::function<std::optional<byte_range>()> selection;
        std::function<std::optional<std::int64_t>()> cursor_offset;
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
    // "Kontrolne sume": asks which, computes them over the selection or the whole
    // file, and shows them.
    void checksums();

    // Stops a running copy or checksum job and waits for its thread.
    void stop();

    // The job that runs (its progress dialog), if any.
    [[nodiscard]] bool running() const { return job_ != nullptr; }
    [[nodiscard]] Tjob_run* job_run() const { return job_.get(); }

private:
    [[nodiscard]] bool can_start() const;

    QWidget* window_;
    view view_;
    checksum_choice last_choice_{true, true, true};
    std::unique_ptr<Tjob_run> job_;
};

}  // namespace vantrel
