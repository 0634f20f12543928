/*
 * Puts the selection, or the cursor's byte, on the clipboard as raw bytes
 * (application/octet-stream) and as text in a copy_form. copy() picks the range and refuses one
 * over copy_limit with a question that may lead to view_.checksums(). It reads a range up to
 * copy_in_place_limit at once through share_page_file(); a larger one goes to job_ on its own
 * thread, whose finish handler fills the clipboard. Both paths go through read_for_copy, so a
 * stopped job leaves the clipboard as it was.
 */
#include "ui/select/copy_controller.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>
#include <array>

#include "core/byte_formats.h"
#include "core/file_pages.h"
#include "ui/base/byte_glyph.h"
#include "ui/base/counted_bytes.h"
#include "ui/base/error_box.h"
#include "ui/base/job_run.h"
#include "ui/select/select_controller.h"

namespace vantrel {
namespace {

using code_page_characters = std::array<char32_t, 256>;

// What the code page makes of each byte, the control codes included; U+FFFD
// where it leaves a byte undefined.
code_page_characters characters_of(code_page page)
{
    code_page_characters characters{};
    for (int b = 0; b < 256; ++b) {
        const std::optional<char16_t> character = glyph_for(page, static_cast<std::uint8_t>(b)).character;
        characters[static_cast<std::size_t>(b)] = character ? *character : U'\uFFFD';
    }
    return characters;
}

const code_page_characters& characters_1250()
{
    // Built on first use and kept. C++ runs a static local's initialisation once, even when the
    // first call comes from a job's thread.
    static const code_page_characters characters = characters_of(code_page::windows_1250);
    return characters;
}

const code_page_characters& characters_1252()
{
    static const code_page_characters characters = characters_of(code_page::windows_1252);
    return characters;
}

// What goes on the clipboard: the text and the bytes.
struct clipboard_content {
    QString text;
    QByteArray bytes;
};

void put_on_clipboard(clipboard_content content)
{
    auto* data = new QMimeData;
    data->setText(content.text);
    data->setData(QStringLiteral("application/octet-stream"), content.bytes);
    // The clipboard takes ownership of the QMimeData.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Reads `range` of `fd` and writes it in `form`; nothing when stopped first.
std::optional<clipboard_content> read_for_copy(int fd, const byte_range& range, copy_form form,
                                               std::stop_token stop = {}, const job_progress& progress = {})
{
    // Sized to the range and left uninitialised for read_range to write into; when the read is
    // cancelled, the function returns before any byte is used.
    QByteArray bytes(static_cast<qsizetype>(range.length), Qt::Uninitialized);
    const std::span<std::uint8_t> into(reinterpret_cast<std::uint8_t*>(bytes.data()),
                                       static_cast<std::size_t>(bytes.size()));
    // A default stop_token has no stop state, so the in-place read is never cancelled.
    if (read_range(fd, range, into, std::move(stop), progress).cancelled)
        return std::nullopt;
    const std::string text = copy_text(form, into);
    return clipboard_content{QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), std::move(bytes)};
}

}  // namespace

std::string copy_text(copy_form form, std::span<const std::uint8_t> bytes)
{
    switch (form) {
    case copy_form::hex_spaced: return hex_with_spaces(bytes);
    case copy_form::hex_joined: return hex_joined(bytes);
    case copy_form::c_array: return c_array(bytes);
    case copy_form::python_bytes: return python_bytes(bytes);
    case copy_form::base64: return base64(bytes);
    case copy_form::text_1250: return code_page_text(bytes, characters_1250());
    case copy_form::text_1252: return code_page_text(bytes, characters_1252());
    case copy_form::text_utf8: return utf8_text(bytes);
    }
    return {};
}

QString size_text(std::int64_t bytes)
{
    static constexpr std::array<const char*, 5> units{"B", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    std::int64_t scale = 1;
    // Moves up one unit while the size holds at least 1024 of the next unit, and stops at TiB. For
    // example, 1536 bytes reach KiB with scale 1024.
    while (unit + 1 < units.size() && bytes >= scale * 1024) {
        scale *= 1024;
        ++unit;
    }
    if (unit == 0)
        return QString::number(bytes) + QStringLiteral(" B");
    // Tenths of the unit, rounded down: a size never reads as more than it is.
    const std::int64_t tenths = bytes / scale * 10 + bytes % scale * 10 / scale;
    const QString number = tenths % 10 == 0 ? QString::number(tenths / 10)
                                            : QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
    return number + u' ' + QString::fromLatin1(units[unit]);
}

Tcopy_controller::Tcopy_controller(QWidget* window, view shown)
    : QObject(window), window_(window), view_(std::move(shown))
{}

Tcopy_controller::~Tcopy_controller() = default;

void Tcopy_controller::copy(copy_form form)
{
    // With no file name, or while a copy job still runs, the request is dropped, not queued.
    if (podaci.file_name.empty() || job_.running())
        return;
    std::optional<byte_range> range = view_.selection();
    if (!range) {
        const std::optional<std::int64_t> cursor = view_.cursor_offset();
        // With nothing selected, the range is the one byte under the cursor, which must lie before
        // the file's end.
        if (!cursor || *cursor >= podaci.file_size)
            return;  // no byte under the cursor
        range = byte_range{*cursor, 1};
    }
    if (range->length > copy_limit) {
        const QString question = QStringLiteral("Izabrano je ") + bytes_text(range->length) + QStringLiteral(" (") +
                                 size_text(range->length) + QStringLiteral("), a kopira se najvise ") +
                                 bytes_text(copy_limit) + QStringLiteral(" (") + size_text(copy_limit) +
                                 QStringLiteral("). Izracunati kontrolne sume izabranog?");
        // The limit check comes before any read, so an oversized range is never read; the answer
        // only decides whether the checksums run.
        if (question_box()(question))
            view_.checksums();
        return;
    }
    // Up to 1 MiB is read on this thread, without a progress dialog.
    if (range->length <= copy_in_place_limit) {
        const record_file file = share_page_file();
        if (std::optional<clipboard_content> content = read_for_copy(file.descriptor(), *range, form))
            put_on_clipboard(std::move(*content));
        return;
    }
    job_.start<std::optional<clipboard_content>>(
        {QStringLiteral("Kopiraj"), QStringLiteral("Kopiram..."), QStringLiteral("dialog_kopiram")}, window_,
        [range = *range, form](const job_file& file, std::stop_token stop, const job_progress& progress) {
            return read_for_copy(file.fd, range, form, std::move(stop), progress);
        },
        [](job_outcome<std::optional<clipboard_content>> outcome) {
            // When take() gives no content, as a stopped read does, the clipboard keeps what it
            // held.
            if (std::optional<clipboard_content>& content = outcome.take())
                put_on_clipboard(std::move(*content));
        });
}

void Tcopy_controller::copy_position()
{
    if (podaci.file_name.empty())
        return;
    // Unlike copy(), this does not check the offset against the file size.
    if (const std::optional<std::int64_t> cursor = view_.cursor_offset())
        QGuiApplication::clipboard()->setText(decimal_and_hex(*cursor));
}

}  // namespace vantrel
