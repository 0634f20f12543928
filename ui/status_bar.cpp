/*
 * Draws a status bar of sunken panels laid out left to right, each holding one line of text.
 * panel_rect derives each panel's position from fixed widths, and the last panel takes the
 * remaining width. set_panel_text repaints only the changed panel and raises an accessibility
 * event. paintEvent draws only the panels that meet the damaged region.
 */
#include "ui/status_bar.h"

#include <QAccessible>
#include <QPainter>
#include <QPaintEvent>
#include <qdrawutil.h>

#include "core/errors.h"

namespace vantrel {
namespace {

// Widths of the first four panels only; the last panel spans whatever is left.
constexpr std::array<int, Tstatus_bar::panel_count - 1> fixed_widths{150, 120, 150, 120};
constexpr int panel_gap = 2;

void check_index(int index)
{
    if (index < 0 || index >= Tstatus_bar::panel_count)
        throw program_error("Panel index out of range");
}

}  // namespace

Tstatus_bar::Tstatus_bar(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

const QString& Tstatus_bar::panel_text(int index) const
{
    check_index(index);
    return texts_[index];
}

void Tstatus_bar::set_panel_text(int index, const QString& text)
{
    check_index(index);
    // Rewriting the same text skips both the repaint and the accessibility event.
    if (texts_[index] == text)
        return;
    texts_[index] = text;
    update(panel_rect(index));
    if (QAccessible::isActive()) {
        // The panel is a child of the bar's accessible interface, at its index.
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        renamed.setChild(index);
        QAccessible::updateAccessibility(&renamed);
    }
}

QRect Tstatus_bar::panel_rect(int index) const
{
    check_index(index);
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += fixed_widths[i];
    // Example: for index 2, left is 150 + 120 = 270 and right is 420. For index 4, left is 540 and
    // right is the bar's width.
    const int right = index < panel_count - 1 ? left + fixed_widths[index] : width();
    // The gap is taken from the right side and the top. A bar narrower than 542 px gives the last
    // panel a width of 0 rather than a negative one.
    return QRect(left, panel_gap, std::max(0, right - left - panel_gap), height() - panel_gap);
}

void Tstatus_bar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (int i = 0; i < panel_count; ++i) {
        const QRect r = panel_rect(i);
        // Panels outside the damaged region are not redrawn.
        if (!event->rect().intersects(r))
            continue;
        qDrawShadePanel(&painter, r, palette(), true, 1);
        painter.setPen(palette().color(QPalette::WindowText));
        // The text is inset 3 px on the left and 2 px on the right, centred vertically on one
        // line.
        painter.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, texts_[i]);
    }
}

}  // namespace vantrel
