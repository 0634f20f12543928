#pragma once
// The histogram pane's chart: one bar for each of the 256 byte values, left to
// right from 0x00 to 0xFF, on a logarithmic scale (log2(1 + count)) so that a
// value seen once still shows next to one seen a billion times. A value's
// numbers are in its tooltip; all of them are copied as text by the context
// menu's "Kopiraj" or by the copy key.

#include <QString>
#include <QWidget>
#include <cstdint>

#include "core/byte_stats.h"

namespace vantrel {

class Thistogram_chart : public QWidget {
    Q_OBJECT
public:
    explicit Thistogram_chart(QWidget* parent = nullptr);

    // Shows `counts`; clear() shows none (an empty chart).
    void set_counts(const byte_histogram& counts);
    void clear();
    [[nodiscard]] bool has_counts() const { return has_counts_; }
    [[nodiscard]] const byte_histogram& counts() const { return counts_; }

    // Where value `value`'s bar may stand (its column, the whole height of the
    // plot), and the value under `pos` (-1 outside the plot).
    [[nodiscard]] QRect column_rect(int value) const;
    [[nodiscard]] int value_at(QPoint pos) const;
    // The bar's height in pixels: 0 for a value not seen, at least 1 for one seen.
    [[nodiscard]] int bar_height(int value) const;

    // Value `value`'s tooltip: "0x41 'A': 12 od 256, 4,69 %" (its character in
    // code page 1250 where it has a visible one).
    [[nodiscard]] QString value_text(int value) const;
    // Its parts: "0x41 'A'", and the value's share of the counts, "4,69 %" (empty
    // with no counts).
    [[nodiscard]] static QString value_name(int value);
    [[nodiscard]] QString share_text(int value) const;
    // Every count as text, a line a value: a heading "Bajt<TAB>Broj", then
    // "0x00<TAB>123" to "0xFF<TAB>0". Empty with no counts.
    [[nodiscard]] QString copy_text() const;
    // Puts copy_text() on the clipboard.
    void copy() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Other counts, or none, are shown.
    void counts_changed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The bars' area: inside small margins, above the axis's labels.
    [[nodiscard]] QRect plot() const;

    byte_histogram counts_{};
    std::uint64_t total_ = 0;
    std::uint64_t most_ = 0;
    bool has_counts_ = false;
};

}  // namespace vantrel
