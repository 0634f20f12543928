/*
 * Implements the page selector with a real QScrollBar inside the popup. The bar's value is the top
 * shown row, so scrolling by bar, wheel, keys or highlight all goes through that value, and one
 * valueChanged connection repaints the rows. The model makes the page strings on demand. The combo
 * creates the popup on the first showPopup, and the two share one typed search through type_text.
 * Each highlight change, by key or mouse, is reported to accessibility clients as a selection
 * event on the shown child index, and as a focus event while the popup has focus.
 */
#include "ui/page_selector/page_combo.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "ui/page_selector/page_search.h"

namespace vantrel {

void Tpage_list_model::set_count(int count)
{
    // Negative counts become 0. The reset tells views that all rows changed at once.
    beginResetModel();
    count_ = std::max(0, count);
    endResetModel();
}

int Tpage_list_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

QVariant Tpage_list_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // The 64-bit addition keeps row + 1 exact for any row; row 0 reads "1".
    return QString::number(std::int64_t{index.row()} + 1);
}

Tpage_combo::Tpage_combo(QWidget* parent) : QComboBox(parent)
{
    // Any size policy that measures the items would walk all of them.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Ten characters of width, room for the ten digits of 2,147,483,647.
    setMinimumContentsLength(10);
    setMaxVisibleItems(visible_items);
    setModel(&model_);
}

Tpage_combo::~Tpage_combo() = default;

void Tpage_combo::set_page_count(int count)
{
    // Hidden first so the popup never shows rows of the old count; the selection is then cleared
    // and the typed search restarts.
    hidePopup();
    model_.set_count(count);
    setCurrentIndex(-1);
    typed_.clear();
}

void Tpage_combo::showPopup()
{
    // With no pages, no popup opens.
    if (model_.count() == 0)
        return;
    // Created once and kept. As a child of the combo, it is deleted with the combo.
    if (popup_ == nullptr)
        popup_ = new Tpage_popup(this);
    popup_->open_at(currentIndex());
}

void Tpage_combo::hidePopup()
{
    if (popup_ != nullptr && popup_->isVisible())
        popup_->hide();
}

bool Tpage_combo::popup_visible() const
{
    return popup_ != nullptr && popup_->isVisible();
}

int Tpage_combo::type_text(const QString& text, int current_row)
{
    // Like a list's own keyboard search: keys typed in quick succession extend the
    // search text, which is matched from the current item; a new search, or the
    // same key again, looks from the item after it.
    const bool continued =
        typed_timer_.isValid() && !typed_.isEmpty() && typed_timer_.elapsed() < QApplication::keyboardInputInterval();
    typed_ = continued ? typed_ + text : text;
    typed_timer_.start();

    QString search = typed_;
    // A run of one key, such as "333", searches for "3" from the next page, cycling through the
    // pages that start with it.
    const bool same_key = search.size() > 1 && search.count(search.back()) == search.size();
    if (same_key)
        search = search.right(1);
    // 64 bits, because current_row can reach 2,147,483,646 and adding 2 for the next page would
    // overflow an int.
    const std::int64_t current_page = std::int64_t{current_row} + 1;
    const std::int64_t from =
        (search.size() == 1 || same_key) ? current_page + 1 : std::max<std::int64_t>(current_page, 1);
    // The result is a page number, 0 when nothing matched.
    return find_page_with_prefix(search.toStdString(), model_.count(), from);
}

void Tpage_combo::pick(int row)
{
    // Hiding comes first, so an out-of-range row still closes the popup but selects and emits
    // nothing.
    hidePopup();
    if (row < 0 || row >= model_.count())
        return;
    setCurrentIndex(row);
    // The combo box signals are emitted by hand, because the base class's list, which would emit
    // them, is never opened.
    emit activated(row);
    emit textActivated(currentText());
}

void Tpage_combo::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Printable keys without Ctrl, Alt or Meta search and pick at once. Space and non-printing
    // keys go to QComboBox.
    if (plain && !text.isEmpty() && text.front().isPrint() && event->key() != Qt::Key_Space) {
        const int page = type_text(text, currentIndex());
        if (page > 0 && page - 1 != currentIndex())
            pick(page - 1);
        // Accepted even without a match, so the key stops here.
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

Tpage_popup::Tpage_popup(Tpage_combo* combo)
    : QFrame(combo, Qt::Popup), combo_(combo), scroll_bar_(new QScrollBar(Qt::Vertical, this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The bar never takes focus, so keys stay with the popup.
    scroll_bar_->setFocusPolicy(Qt::NoFocus);
    scroll_bar_->setSingleStep(1);
    // Any value change, whether from dragging, clicking, the wheel or highlight, repaints only the
    // rows area.
    connect(scroll_bar_, &QScrollBar::valueChanged, this, [this] { update(rows_rect()); });
}

int Tpage_popup::first_row() const
{
    // The scroll bar's value is the only record of the top row.
    return scroll_bar_->value();
}

int Tpage_popup::row_height() const
{
    return std::max(13, fontMetrics().height());
}

int Tpage_popup::shown_rows() const
{
    return std::min(Tpage_combo::visible_items, combo_->page_count());
}

QRect Tpage_popup::rows_rect() const
{
    const QRect inner = contentsRect();
    // Rows give up the bar's width only while the bar is shown.
    const int bar = scroll_bar_->isVisibleTo(this) ? scroll_bar_->width() : 0;
    return QRect(inner.left(), inner.top(), inner.width() - bar, shown_rows() * row_height());
}

void Tpage_popup::open_at(int row)
{
    const int count = combo_->page_count();
    const int shown = shown_rows();
    // The bar's maximum is the largest top row and its page step is one screen. With 25 pages the
    // range is 0..15, the page step 10 and the bar shown; with 4 pages the range is 0..0 and the
    // bar is hidden.
    scroll_bar_->setRange(0, count - shown);
    scroll_bar_->setPageStep(shown);
    scroll_bar_->setValue(0);
    scroll_bar_->setVisible(count > shown);

    const int height = shown * row_height() + 2 * frameWidth();
    QPoint below = combo_->mapToGlobal(QPoint(0, combo_->height()));
    if (const QScreen* screen = combo_->screen()) {
        const QRect avail = screen->availableGeometry();
        if (below.y() + height > avail.bottom())
            below.setY(combo_->mapToGlobal(QPoint(0, 0)).y() - height);
    }
    setGeometry(QRect(below, QSize(combo_->width(), height)));
    const QRect inner = contentsRect();
    // Placed along the right inner edge only after the popup's geometry is set, because
    // contentsRect depends on that geometry.
    const int bar = scroll_bar_->sizeHint().width();
    scroll_bar_->setGeometry(inner.right() - bar + 1, inner.top(), bar, inner.height());

    highlighted_ = -1;
    // Leftover wheel delta from an earlier opening is discarded.
    wheel_rest_ = 0;
    highlight(std::max(0, row));
    // A button still down means this is the opening press, whose release must not pick.
    ignore_release_ = QApplication::mouseButtons() != Qt::NoButton;
    show();
    setFocus(Qt::PopupFocusReason);
    // Reported again after show(), because tell_screen_reader does nothing while the popup is
    // hidden, which it was when highlight ran above.
    tell_screen_reader();
}

void Tpage_popup::scroll_to(std::int64_t first)
{
    // Clamped in 64 bits to 0..maximum, so callers may pass values past either end.
    scroll_bar_->setValue(static_cast<int>(std::clamp<std::int64_t>(first, 0, scroll_bar_->maximum())));
}

void Tpage_popup::highlight(std::int64_t row)
{
    const int count = combo_->page_count();
    if (count == 0)
        return;
    // Clamped to a valid row, then scrolled the least amount needed. With 10 shown and the top row
    // at 0, highlighting row 15 sets the top row to 6.
    highlighted_ = static_cast<int>(std::clamp<std::int64_t>(row, 0, count - 1));
    const std::int64_t first = first_row();
    if (highlighted_ < first)
        scroll_to(highlighted_);
    else if (highlighted_ >= first + shown_rows())
        scroll_to(std::int64_t{highlighted_} - shown_rows() + 1);
    update(rows_rect());
    // Reports the change to accessibility clients.
    tell_screen_reader();
}

void Tpage_popup::tell_screen_reader()
{
    if (!QAccessible::isActive() || !isVisible())
        return;
    // Events carry the row's position among the shown rows, the child index the popup's
    // accessibility interface uses. Nothing is sent when the highlighted row is scrolled out.
    const std::int64_t index = std::int64_t{highlighted_} - first_row();
    if (highlighted_ < 0 || index < 0 || index >= shown_rows())
        return;
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(static_cast<int>(index));
    QAccessible::updateAccessibility(&selection);
    // Focus is reported only while the popup itself has focus.
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(static_cast<int>(index));
        QAccessible::updateAccessibility(&focus);
    }
}

QRect Tpage_popup::row_rect(std::int64_t row) const
{
    // Empty for rows scrolled out or past the count. With the top row at 100, row 103 is the
    // fourth strip.
    const std::int64_t shown = row - first_row();
    if (shown < 0 || shown >= shown_rows() || row >= combo_->page_count())
        return {};
    const QRect rows = rows_rect();
    return {rows.left(), rows.top() + static_cast<int>(shown) * row_height(), rows.width(), row_height()};
}

int Tpage_popup::row_at(QPoint pos) const
{
    const QRect rows = rows_rect();
    if (!rows.contains(pos))
        return -1;
    // The y offset divided by the row height, added to the top row in 64 bits; -1 past the last
    // page.
    const std::int64_t row = std::int64_t{first_row()} + (pos.y() - rows.top()) / row_height();
    return row < combo_->page_count() ? static_cast<int>(row) : -1;
}

void Tpage_popup::paintEvent(QPaintEvent* event)
{
    // The base class draws the styled frame before the rows.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect rows = rows_rect();
    const int h = row_height();
    const std::int64_t first = first_row();
    // Each number is drawn at its baseline, one line of text: a formatted
    // rectangle would lay it out first, which costs more than the drawing.
    const QFontMetrics metrics = fontMetrics();
    // Centres the font's line height in the row and puts the baseline one ascent below the top of
    // that line.
    const int baseline = (h - metrics.height()) / 2 + metrics.ascent();
    for (int i = 0; i < shown_rows(); ++i) {
        const std::int64_t row = first + i;
        const QRect r(rows.left(), rows.top() + i * h, rows.width(), h);
        const bool lit = row == highlighted_;
        painter.fillRect(r, palette().brush(lit ? QPalette::Highlight : QPalette::Base));
        painter.setPen(palette().color(lit ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(QPoint(r.left() + 3, r.top() + baseline), QString::number(row + 1));
    }
}

void Tpage_popup::keyPressEvent(QKeyEvent* event)
{
    // 64 bits, so highlighted_ + page near the largest int cannot overflow before highlight clamps
    // it.
    const std::int64_t row = highlighted_;
    const int page = shown_rows();
    switch (event->key()) {
    case Qt::Key_Up: highlight(row - 1); return;
    case Qt::Key_Down: highlight(row + 1); return;
    case Qt::Key_PageUp: highlight(row - page); return;
    case Qt::Key_PageDown: highlight(row + page); return;
    case Qt::Key_Home: highlight(0); return;
    case Qt::Key_End: highlight(combo_->page_count() - 1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: combo_->pick(highlighted_); return;
    case Qt::Key_Escape:
    case Qt::Key_F4: hide(); return;
    default: break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.front().isPrint()) {
        // Searches from the highlighted row; a match is highlighted, not picked.
        const int found = combo_->type_text(text, highlighted_);
        if (found > 0)
            highlight(found - 1);
        return;
    }
    QFrame::keyPressEvent(event);
}

void Tpage_popup::mouseMoveEvent(QMouseEvent* event)
{
    // Hovering moves the highlight without scrolling and reports it.
    const int row = row_at(event->position().toPoint());
    if (row >= 0 && row != highlighted_) {
        highlighted_ = row;
        update(rows_rect());
        tell_screen_reader();
    }
}

void Tpage_popup::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The release of the opening press counts only on a row, so press, drag onto a row and release
    // picks it in one gesture.
    const bool opening_release = std::exchange(ignore_release_, false);
    if (opening_release && row_at(pos) < 0)
        return;
    // A release outside the popup closes it.
    if (!rect().contains(pos)) {
        hide();
        return;
    }
    const int row = row_at(pos);
    if (row >= 0)
        combo_->pick(row);
}

void Tpage_popup::wheelEvent(QWheelEvent* event)
{
    // A touchpad sends many small deltas: they add up until they make whole rows.
    wheel_rest_ += event->angleDelta().y();
    // Integer division truncates toward zero, and the remainder, which keeps the deltas' sign,
    // waits for the next event. Positive deltas scroll toward the top.
    const std::int64_t rows = wheel_rest_ / wheel_row_delta;
    wheel_rest_ -= rows * wheel_row_delta;
    scroll_to(std::int64_t{first_row()} - rows);
}

void Tpage_popup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // The combo is repainted whenever the popup closes.
    combo_->update();
}

}  // namespace vantrel
