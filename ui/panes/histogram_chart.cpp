/*
 * Draws a 256-column bar chart of a byte histogram. set_counts stores the counts together with
 * their total and their largest count, and clear() drops them. paintEvent fills each value's
 * column from column_rect with a bar of bar_height, both laid out inside plot(). value_at reverses
 * column_rect so that the tooltip in event() can find the value under the cursor and show
 * value_text. The context menu and the copy key both call copy(), and event() claims the copy
 * shortcut while the chart has the focus.
 */
#include "ui/panes/histogram_chart.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/base/byte_glyph.h"

namespace vantrel {
namespace {

constexpr int values = 256;
constexpr int margin = 4;
// Labels under the axis, every 64 values and at the last one.
constexpr std::array<int, 5> labelled_values{0x00, 0x40, 0x80, 0xC0, 0xFF};

QString value_hex(int value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

double log_scale(std::uint64_t count)
{
    return std::log2(1.0 + static_cast<double>(count));
}

}  // namespace

Thistogram_chart::Thistogram_chart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("histogram"));
    setAccessibleName(QStringLiteral("Histogram"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Reached by Tab within its pane, as the keyboard reaches every pane.
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

QSize Thistogram_chart::sizeHint() const
{
    // Two pixels a value plus the margins: 2 * 256 + 8 = 520 wide. The minimum below allows one
    // pixel a value: 264.
    return {2 * values + 2 * margin, 96};
}

QSize Thistogram_chart::minimumSizeHint() const
{
    return {values + 2 * margin, 64};
}

void Thistogram_chart::set_counts(const byte_histogram& counts)
{
    counts_ = counts;
    total_ = total_of(counts);
    // The largest count is the top of the scale: bar_height gives that value's bar the full plot
    // height.
    most_ = *std::max_element(counts.begin(), counts.end());
    has_counts_ = true;
    update();
}

void Thistogram_chart::clear()
{
    counts_ = {};
    total_ = 0;
    most_ = 0;
    has_counts_ = false;
    update();
}

QRect Thistogram_chart::plot() const
{
    // One line of axis labels plus a 2-pixel gap. paintEvent puts the labels' baseline at the
    // plot's bottom + 2 + ascent.
    const int label_room = fontMetrics().height() + 2;
    return QRect(margin, margin, width() - 2 * margin, height() - 2 * margin - label_room);
}

QRect Thistogram_chart::column_rect(int value) const
{
    const QRect area = plot();
    if (value < 0 || value >= values || area.width() <= 0)
        return {};
    // The edges come from integer division, so neighbouring columns share an edge and together
    // fill the plot exactly. With a plot 300 wide, value 0 spans 0 to 1 and value 1 spans 1 to 2.
    // Below 256 pixels some columns are 0 wide.
    const int left = area.left() + value * area.width() / values;
    const int right = area.left() + (value + 1) * area.width() / values;
    return {left, area.top(), right - left, area.height()};
}

int Thistogram_chart::value_at(QPoint pos) const
{
    const QRect area = plot();
    if (!area.contains(pos))
        return -1;
    // The column whose span holds pos.x(): the inverse of column_rect's left edge.
    const int value = ((pos.x() - area.left()) * values + values - 1) / area.width();
    for (int v = std::max(0, value - 1); v <= std::min(values - 1, value + 1); ++v) {
        if (column_rect(v).contains(pos))
            return v;
    }
    return -1;
}

int Thistogram_chart::bar_height(int value) const
{
    if (!has_counts_ || value < 0 || value >= values || most_ == 0)
        return 0;
    const std::uint64_t count = counts_[static_cast<std::size_t>(value)];
    if (count == 0)
        return 0;
    const int room = plot().height();
    // The height is room * log2(1 + count) / log2(1 + most). With room 80 and most 1023, so that
    // log2 is 10, a count of 1 gives 8 px and a count of 1023 gives 80 px.
    const auto height = static_cast<int>(std::lround(room * log_scale(count) / log_scale(most_)));
    // At least 1 pixel, so that a value seen even once stays visible. The max(1, room) keeps the
    // clamp's range valid when the plot has no height.
    return std::clamp(height, 1, std::max(1, room));
}

QString Thistogram_chart::value_text(int value) const
{
    if (value < 0 || value >= values)
        return {};
    QString text = value_hex(value);
    const byte_glyph& glyph = glyph_for(code_page::windows_1250, static_cast<std::uint8_t>(value));
    // Space, no-break space and soft hyphen are left out, along with placeholder glyphs, because
    // nothing would show between the quotes.
    if (!glyph.placeholder && value != 0x20 && value != 0xA0 && value != 0xAD)
        text += QStringLiteral(" '") + glyph.text + u'\'';
    if (!has_counts_)
        return text;
    const std::uint64_t count = counts_[static_cast<std::size_t>(value)];
    // The percentage is shown with two decimals and a decimal comma: 12 of 256 is 4.6875, shown as
    // "4,69". A zero total gives 0.
    const double share = total_ > 0 ? 100.0 * static_cast<double>(count) / static_cast<double>(total_) : 0.0;
    return text + QStringLiteral(": %1 od %2, %3 %")
                      .arg(count)
                      .arg(total_)
                      .arg(QString::number(share, 'f', 2).replace(u'.', u','));
}

QString Thistogram_chart::copy_text() const
{
    if (!has_counts_)
        return {};
    // All 256 values are listed, zero counts included, with tab-separated columns.
    QString text = QStringLiteral("Bajt\tBroj\n");
    for (int value = 0; value < values; ++value)
        text += value_hex(value) + u'\t' + QString::number(counts_[static_cast<std::size_t>(value)]) + u'\n';
    return text;
}

void Thistogram_chart::copy() const
{
    if (has_counts_)
        QApplication::clipboard()->setText(copy_text());
}

bool Thistogram_chart::event(QEvent* event)
{
    // A copy goes to the part that has the focus: with the chart focused, Ctrl+C
    // copies the counts, not the table's bytes the window's shortcut copies.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int value = value_at(help->pos());
        if (value < 0) {
            // Outside every column any tooltip is hidden. The event is still reported as handled.
            QToolTip::hideText();
            event->ignore();
        } else {
            // Passing the column's rectangle makes Qt hide the tip once the cursor leaves that
            // column.
            QToolTip::showText(help->globalPos(), value_text(value), this, column_rect(value));
        }
        return true;
    }
    return QWidget::event(event);
}

void Thistogram_chart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    const QRect area = plot();
    painter.setPen(colours.color(QPalette::Mid));
    // The axis runs one pixel below the plot, so a full-height bar does not cover it.
    painter.drawLine(area.bottomLeft() + QPoint(0, 1), area.bottomRight() + QPoint(0, 1));
    const QColor bar = colours.color(QPalette::Highlight);
    for (int value = 0; value < values; ++value) {
        const int height = bar_height(value);
        if (height == 0)
            continue;
        const QRect column = column_rect(value);
        // Bars grow upward from the plot's bottom. They are at least 1 pixel wide, so 0-wide
        // columns in a narrow chart still draw.
        painter.fillRect(QRect(column.left(), column.bottom() + 1 - height, std::max(1, column.width()), height), bar);
    }
    painter.setPen(colours.color(QPalette::Text));
    const int baseline = area.bottom() + 2 + fontMetrics().ascent();
    for (const int value : labelled_values) {
        const QString label = QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        const QRect column = column_rect(value);
        const int text_width = fontMetrics().horizontalAdvance(label);
        // Each label is centred under its column, then clamped so that labels at the edges, such
        // as 00, stay inside the widget.
        const int x = std::clamp(column.center().x() - text_width / 2, 0, std::max(0, width() - text_width));
        painter.drawText(x, baseline, label);
    }
}

void Thistogram_chart::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy_action = menu.addAction(QStringLiteral("Kopiraj"));
    copy_action->setObjectName(QStringLiteral("Kopiraj1"));
    // Copying is greyed out with no counts, which matches copy(), a no-op then.
    copy_action->setEnabled(has_counts_);
    connect(copy_action, &QAction::triggered, this, [this] { copy(); });
    menu.exec(event->globalPos());
}

void Thistogram_chart::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vantrel
