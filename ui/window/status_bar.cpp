/*
 * Draws a row of bevelled panels and keeps a text, an icon and a tooltip for each. Setting the
 * text or icon of a panel before the last measures that panel's need again. lay_out_panels then
 * adds up right edges from the larger of the fixed width and the need. The bar repaints whole when
 * an edge moved, or only the changed panel when none did. The last panel spans from the fourth
 * edge to the widget's width. A font change measures again, and tooltips are found by hit-testing
 * panel rectangles.
 */
#include "ui/window/status_bar.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>
#include <qdrawutil.h>

#include "core/errors.h"

namespace vantrel {
namespace {

// Least widths of the four panels before the last; a panel grows past its width only when its
// measured need is larger.
constexpr std::array<int, Tstatus_bar::panel_count - 1> fixed_widths{150, 120, 150, 120};
constexpr int panel_gap = 2;
constexpr int text_left = 3;   // the bevel and a margin before the text
constexpr int text_right = 2;  // and after it
constexpr int icon_gap = 2;    // between an icon and its text

// Every accessor passes through here, so an index outside 0 to 4 throws before any array is
// touched.
void check_index(int index)
{
    if (index < 0 || index >= Tstatus_bar::panel_count)
        throw program_error("Panel index out of range");
}

}  // namespace

Tstatus_bar::Tstatus_bar(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    // Texts start empty and needed_ all zero, so the edges come out at 150, 270, 420 and 540.
    lay_out_panels();
}

const QString& Tstatus_bar::panel_text(int index) const
{
    check_index(index);
    return texts_[index];
}

void Tstatus_bar::set_panel_text(int index, const QString& text)
{
    check_index(index);
    // An equal text changes nothing and raises no accessibility event.
    if (texts_[index] == text)
        return;
    texts_[index] = text;
    // The last panel is never measured: it takes whatever width remains.
    if (index < panel_count - 1)
        measure(index);
    // A moved edge shifts every panel to its right, so the whole bar is repainted; otherwise only
    // this panel is.
    if (lay_out_panels())
        update();
    else
        update(panel_rect(index));
    if (QAccessible::isActive()) {
        // The panel is a child of the bar's accessible interface, at its index.
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        renamed.setChild(index);
        QAccessible::updateAccessibility(&renamed);
    }
}

const QIcon& Tstatus_bar::panel_icon(int index) const
{
    check_index(index);
    return icons_[index];
}

void Tstatus_bar::set_panel_icon(int index, const QIcon& icon)
{
    check_index(index);
    // Only null-to-null is skipped; any other icon, even the same one again, lays out and repaints
    // the whole bar.
    if (icon.isNull() && icons_[index].isNull())
        return;
    icons_[index] = icon;
    if (index < panel_count - 1)
        measure(index);
    lay_out_panels();
    update();
}

const QString& Tstatus_bar::panel_tooltip(int index) const
{
    check_index(index);
    return tooltips_[index];
}

void Tstatus_bar::set_panel_tooltip(int index, const QString& text)
{
    check_index(index);
    tooltips_[index] = text;
}

int Tstatus_bar::icon_side() const
{
    // The icon is a square as high as a line of the font, so it follows font changes.
    return fontMetrics().height();
}

void Tstatus_bar::measure(int index)
{
    // The text's width in fractions of a pixel, rounded up: a rounded-down width
    // would cut the last glyph's edge.
    const double text_width = QFontMetricsF(font()).horizontalAdvance(texts_[index]);
    const int icon_width = icons_[index].isNull() ? 0 : icon_side() + icon_gap;
    // Example: a text 96.3 pixels wide with an icon in a 14-pixel-high font needs 97 + 16 + 3 + 2
    // + 2 = 120 pixels.
    needed_[index] = static_cast<int>(std::ceil(text_width)) + icon_width + text_left + text_right + panel_gap;
}

bool Tstatus_bar::lay_out_panels()
{
    int right = 0;
    bool moved = false;
    for (int i = 0; i < panel_count - 1; ++i) {
        // Example: if panel 0 needs 180, the edges are 180, 300, 450 and 570, and the last panel
        // starts 30 pixels later and is that much narrower.
        right += std::max(fixed_widths[i], needed_[i]);
        moved = moved || right_edges_[i] != right;
        right_edges_[i] = right;
    }
    return moved;
}

QRect Tstatus_bar::panel_rect(int index) const
{
    check_index(index);
    // Each panel starts at the previous right edge and leaves panel_gap free at its right and top;
    // the width is clamped at 0, so a narrow bar gives an empty rectangle rather than a negative
    // one.
    const int left = index == 0 ? 0 : right_edges_[index - 1];
    const int right = index < panel_count - 1 ? right_edges_[index] : width();
    return QRect(left, panel_gap, std::max(0, right - left - panel_gap), height() - panel_gap);
}

QRect Tstatus_bar::text_rect(int index) const
{
    return panel_rect(index).adjusted(text_left, 0, -text_right, 0);
}

void Tstatus_bar::changeEvent(QEvent* event)
{
    // The measured widths depend on the font, so each panel before the last is measured again.
    if (event->type() == QEvent::FontChange) {
        for (int i = 0; i < panel_count - 1; ++i)
            measure(i);
        lay_out_panels();
        update();
    }
    QWidget::changeEvent(event);
}

bool Tstatus_bar::event(QEvent* event)
{
    // The first panel under the pointer with a non-empty tooltip shows it, and the panel's
    // rectangle bounds where the tip stays; elsewhere any tip is hidden, and the event is still
    // reported handled.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        for (int i = 0; i < panel_count; ++i) {
            if (panel_rect(i).contains(help->pos()) && !tooltips_[i].isEmpty()) {
                QToolTip::showText(help->globalPos(), tooltips_[i], this, panel_rect(i));
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void Tstatus_bar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (int i = 0; i < panel_count; ++i) {
        const QRect r = panel_rect(i);
        // Panels outside the repaint area are skipped, which keeps a one-panel update to one
        // panel.
        if (!event->rect().intersects(r))
            continue;
        qDrawShadePanel(&painter, r, palette(), true, 1);
        QRect text = text_rect(i);
        if (!icons_[i].isNull()) {
            const int side = icon_side();
            // The icon is centred vertically in the text area: a text area 20 pixels high with a
            // side of 14 puts its top 3 pixels down.
            const QRect icon(text.left(), text.top() + (text.height() - side) / 2, side, side);
            icons_[i].paint(&painter, icon);
            // The text starts after the icon and its gap.
            text.setLeft(icon.right() + 1 + icon_gap);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        // One line, left-aligned and clipped to the rectangle, so a text too long for the last
        // panel is cut at its edge.
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, texts_[i]);
    }
}

}  // namespace vantrel
