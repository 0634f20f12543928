#include "ui/panes/map_texts.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "ui/base/language.h"

namespace vantrel {

QString bin_class_word(bin_class kind)
{
    switch (kind) {
    case bin_class::hole: return QCoreApplication::translate("vantrel::map_texts", "rupa");
    case bin_class::zeros: return QCoreApplication::translate("vantrel::map_texts", "nule");
    case bin_class::text: return QCoreApplication::translate("vantrel::map_texts", "tekst");
    case bin_class::low_entropy: return QCoreApplication::translate("vantrel::map_texts", "niska entropija");
    case bin_class::high_entropy: return QCoreApplication::translate("vantrel::map_texts", "sazeto ili sifrovano");
    }
    return {};
}

QString map_mark_word(map_mark kind)
{
    switch (kind) {
    case map_mark::page: return QCoreApplication::translate("vantrel::map_texts", "slog na ekranu");
    case map_mark::selection: return QCoreApplication::translate("vantrel::map_texts", "izbor");
    case map_mark::difference: return QCoreApplication::translate("vantrel::map_texts", "razlike");
    case map_mark::match: return QCoreApplication::translate("vantrel::map_texts", "nadjeno");
    case map_mark::bookmark: return QCoreApplication::translate("vantrel::map_texts", "oznake");
    case map_mark::found_all: return QCoreApplication::translate("vantrel::map_texts", "nadjeno sve");
    }
    return {};
}

QString unread_bin_word()
{
    return QCoreApplication::translate("vantrel::map_texts", "jos nije procitan");
}

QString bits_text(double bits)
{
    return language_locale().toString(bits, 'f', 1);
}

QString offset_hex(std::int64_t offset)
{
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

QString bin_text(const bin_text_facts& facts)
{
    const QString bin = QString::number(facts.bin + 1);
    const QString count = QString::number(facts.count);
    const QString first = offset_hex(facts.first);
    const QString last = offset_hex(facts.end - 1);
    QString text;
    if (!facts.summary || facts.summary->kind == bin_class::hole) {
        text = QCoreApplication::translate("vantrel::map_texts", "odeljak %1 od %2, %3 do %4: %5")
                   .arg(bin, count, first, last, facts.summary ? bin_class_word(bin_class::hole) : unread_bin_word());
    } else {
        const QString bits = bits_text(facts.summary->bits_per_byte);
        const QString kind = bin_class_word(facts.summary->kind);
        text = facts.sampled ? QCoreApplication::translate("vantrel::map_texts",
                                                           "odeljak %1 od %2, %3 do %4, %5 bita po bajtu (uzorak): %6")
                                   .arg(bin, count, first, last, bits, kind)
                             : QCoreApplication::translate("vantrel::map_texts",
                                                           "odeljak %1 od %2, %3 do %4, %5 bita po bajtu: %6")
                                   .arg(bin, count, first, last, bits, kind);
        const std::int64_t length = facts.end - facts.first;
        if (facts.summary->hole_bytes > 0 && length > 0) {
            // Some hole and some data: never "0 %" nor "100 %".
            const auto share = static_cast<int>(
                std::lround(100.0 * static_cast<double>(facts.summary->hole_bytes) / static_cast<double>(length)));
            text = QCoreApplication::translate("vantrel::map_texts", "%1, %2 % rupa")
                       .arg(text, QString::number(std::clamp(share, 1, 99)));
        }
    }
    QStringList marks;
    for (int k = 0; k < map_mark_count; ++k) {
        if (facts.marks[k])
            marks << map_mark_word(static_cast<map_mark>(k));
    }
    if (!marks.isEmpty())
        text = QCoreApplication::translate("vantrel::map_texts", "%1; %2").arg(text, marks.join(QStringLiteral(", ")));
    return text;
}

}  // namespace vantrel
