#include "ui/selection/copy_controller.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>
#include <array>

#include "core/byte_formats.h"
#include "core/file_pages.h"
#include "core/huge_pages.h"
#include "ui/base/byte_glyph.h"
#include "ui/base/counted_bytes.h"
#include "ui/base/error_box.h"
#include "ui/base/job_run.h"
#include "ui/selection/select_controller.h"

namespace vantrel {
namespace {

// What goes on the clipboard: the text, in UTF-8, and the bytes.
struct clipboard_content {
    QByteArray text;
    QByteArray bytes;
};

void put_on_clipboard(clipboard_content content)
{
    auto* data = new QMimeData;
    // The text as the UTF-8 it was written in, under both names programs ask for
    // text by. Qt serves these bytes as they are (to X11's UTF8_STRING too), and
    // makes a QString of them only for a caller of text(), so a copy holds no
    // second, 16-bit copy of a text that may be 100 MB.
    data->setData(QStringLiteral("text/plain;charset=utf-8"), content.text);
    data->setData(QStringLiteral("text/plain"), content.text);
    data->setData(QStringLiteral("application/octet-stream"), content.bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Reads `range` of `fd` and writes it in `form`; nothing when stopped first.
std::optional<clipboard_content> read_for_copy(int fd, const byte_range& range, copy_form form,
                                               std::stop_token stop = {}, const job_progress& progress = {})
{
    QByteArray bytes(static_cast<qsizetype>(range.length), Qt::Uninitialized);
    prefer_huge_pages(bytes.data(), static_cast<std::size_t>(bytes.size()));
    const std::span<std::uint8_t> into(reinterpret_cast<std::uint8_t*>(bytes.data()),
                                       static_cast<std::size_t>(bytes.size()));
    if (read_range(fd, range, into, std::move(stop), progress).cancelled)
        return std::nullopt;
    return clipboard_content{copy_text(form, into), std::move(bytes)};
}

// The length of the text of `bytes` in `form`, written into `into`.
std::size_t write_text(copy_form form, std::span<const std::uint8_t> bytes, const text_space& into)
{
    switch (form) {
    case copy_form::hex_spaced: return hex_with_spaces(bytes, into);
    case copy_form::hex_joined: return hex_joined(bytes, into);
    case copy_form::c_array: return c_array(bytes, into);
    case copy_form::python_bytes: return python_bytes(bytes, into);
    case copy_form::base64: return base64(bytes, into);
    case copy_form::text_1250: return code_page_text(bytes, code_page_characters(code_page::windows_1250), into);
    case copy_form::text_1252: return code_page_text(bytes, code_page_characters(code_page::windows_1252), into);
    case copy_form::text_utf8: return utf8_text(bytes, into);
    }
    return 0;
}

// A size in the largest unit it reaches, with at most one decimal, rounded
// down (a size never reads as more than it is), and whether that is exact.
struct shown_size {
    QString text;
    bool exact = true;
};

shown_size rounded_size(std::int64_t bytes)
{
    static constexpr std::array<const char*, 5> units{"B", "KiB", "MiB", "GiB", "TiB"};
    std::size_t unit = 0;
    std::int64_t scale = 1;
    while (unit + 1 < units.size() && bytes >= scale * 1024) {
        scale *= 1024;
        ++unit;
    }
    if (unit == 0)
        return {QString::number(bytes) + QStringLiteral(" B")};
    const std::int64_t tenths = bytes / scale * 10 + bytes % scale * 10 / scale;
    const QString number = tenths % 10 == 0 ? QString::number(tenths / 10)
                                            : QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
    return {number + u' ' + QString::fromLatin1(units[unit]), bytes % scale * 10 % scale == 0};
}

}  // namespace

QByteArray copy_text(copy_form form, std::span<const std::uint8_t> bytes)
{
    // Written straight into the array the clipboard keeps: the formatter asks for
    // the most its text can take, untouched until written, and the rest goes back.
    QByteArray text;
    const std::size_t length = write_text(form, bytes, [&text](std::size_t most) {
        text = QByteArray(static_cast<qsizetype>(most), Qt::Uninitialized);
        prefer_huge_pages(text.data(), most);
        return std::span<char>(text.data(), most);
    });
    text.resize(static_cast<qsizetype>(length));
    text.squeeze();
    return text;
}

QString size_text(std::int64_t bytes)
{
    return rounded_size(bytes).text;
}

QString size_beside_count(std::int64_t bytes)
{
    const shown_size size = rounded_size(bytes);
    return size.exact ? size.text : QStringLiteral("vise od ") + size.text;
}

Tcopy_controller::Tcopy_controller(QWidget* window, view shown)
    : QObject(window), window_(window), view_(std::move(shown))
{}

Tcopy_controller::~Tcopy_controller() = default;

void Tcopy_controller::copy(copy_form form)
{
    if (podaci.file_name.empty() || job_.running())
        return;
    std::optional<byte_range> range = view_.selection();
    if (!range) {
        const std::optional<std::int64_t> cursor = view_.cursor_offset();
        if (!cursor || *cursor >= podaci.file_size)
            return;  // no byte under the cursor
        range = byte_range{*cursor, 1};
    }
    if (range->length > copy_limit) {
        const QString question =
            QStringLiteral("Izabrano je %1 (%2), a kopira se najvise %3 (%4). Izracunati kontrolne sume izabranog?")
                .arg(bytes_text(range->length), size_beside_count(range->length), bytes_text(copy_limit),
                     size_beside_count(copy_limit));
        if (question_box()(question))
            view_.checksums();
        return;
    }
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
            if (std::optional<clipboard_content>& content = outcome.take())
                put_on_clipboard(std::move(*content));
        });
}

void Tcopy_controller::copy_position()
{
    if (podaci.file_name.empty())
        return;
    if (const std::optional<std::int64_t> cursor = view_.cursor_offset())
        QGuiApplication::clipboard()->setText(decimal_and_hex(*cursor));
}

}  // namespace vantrel
