/*
 * Builds the Serbian words and the one-line text that the file map gives a bin. It holds a fixed
 * word for each bin class and each mark, and formats numbers with a decimal comma and capital hex
 * digits. bin_text joins these from a bin_text_facts. It picks one of three tails (not yet read,
 * wholly a hole, or entropy with class and hole share) and then appends the marks set on the bin.
 * Only the bookmark word goes through the translator; the others are fixed literals.
 */
#include "ui/panes/map_texts.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace vantrel {

QString bin_class_word(bin_class kind)
{
    switch (kind) {
    case bin_class::hole: return QStringLiteral("rupa");
    case bin_class::zeros: return QStringLiteral("nule");
    case bin_class::text: return QStringLiteral("tekst");
    case bin_class::low_entropy: return QStringLiteral("niska entropija");
    case bin_class::high_entropy: return QStringLiteral("sazeto ili sifrovano");
    }
    // Reached only for a value outside the named enumerators; the caller then gets an empty
    // string.
    return {};
}

QString map_mark_word(map_mark kind)
{
    switch (kind) {
    case map_mark::page: return QStringLiteral("slog na ekranu");
    case map_mark::selection: return QStringLiteral("izbor");
    case map_mark::difference: return QStringLiteral("razlike");
    case map_mark::match: return QStringLiteral("nadjeno");
    case map_mark::bookmark: return QCoreApplication::translate("map_texts", "oznake");
    }
    return {};
}

QString unread_bin_word()
{
    return QStringLiteral("jos nije procitan");
}

QString bits_text(double bits)
{
    // The 'f' format with precision 1 rounds to one decimal, then the point becomes a comma: 7.94
    // gives "7.9", then "7,9".
    return QString::number(bits, 'f', 1).replace(u'.', u',');
}

QString offset_hex(std::int64_t offset)
{
    // QString::number in base 16 gives lower-case digits, so toUpper is needed for capitals: 37887
    // gives "93ff", then "0x93FF".
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

QString bin_text(const bin_text_facts& facts)
{
    // The bin index is stored from 0 but shown from 1, and the range ends at end - 1 because end
    // is one past the last byte: bin 36 with first 0x9000 and end 0x9400 reads "odeljak 37 od
    // 1024, 0x9000 do 0x93FF" when count is 1024.
    QString text = QStringLiteral("odeljak %1 od %2, %3 do %4")
                       .arg(facts.bin + 1)
                       .arg(facts.count)
                       .arg(offset_hex(facts.first), offset_hex(facts.end - 1));
    // No summary means the bin has not been read, so no entropy or class can be given.
    if (!facts.summary) {
        text += QStringLiteral(": ") + unread_bin_word();
    } else if (facts.summary->kind == bin_class::hole) {
        text += QStringLiteral(": ") + bin_class_word(bin_class::hole);
    } else {
        text += QStringLiteral(", ") + bits_text(facts.summary->bits_per_byte) + QStringLiteral(" bita po bajtu");
        if (facts.sampled)
            text += QStringLiteral(" (uzorak)");
        text += QStringLiteral(": ") + bin_class_word(facts.summary->kind);
        const std::int64_t length = facts.end - facts.first;
        // The length check keeps the share from dividing by zero for an empty bin.
        if (facts.summary->hole_bytes > 0 && length > 0) {
            // Some hole and some data: never "0 %" nor "100 %".
            const auto share = static_cast<int>(
                std::lround(100.0 * static_cast<double>(facts.summary->hole_bytes) / static_cast<double>(length)));
            // Rounding alone could reach the ends: 1 hole byte of 1024 rounds to 0 and is shown as
            // 1, and 1020 of 1024 (99.6) rounds to 100 and is shown as 99.
            text += QStringLiteral(", %1 % rupa").arg(std::clamp(share, 1, 99));
        }
    }
    QStringList marks;
    // Marks are listed in map_mark order, since index k of facts.marks is the enumerator with that
    // value.
    for (int k = 0; k < map_mark_count; ++k) {
        if (facts.marks[k])
            marks << map_mark_word(static_cast<map_mark>(k));
    }
    if (!marks.isEmpty())
        text += QStringLiteral("; ") + marks.join(QStringLiteral(", "));
    return text;
}

}  // namespace vantrel
