/*
 * Implements a page-number combo box and the popup it opens. The model makes the strings "1" to
 * count on demand. The popup paints only the rows it shows, plus its own scroll bar track and
 * thumb. Tpage_combo owns the model and creates the popup on the first showPopup. The popup reads
 * the count from the combo and calls back into pick and type_text, so typing in either widget
 * shares one search buffer and timer. The popup tracks its top row (first_) and highlighted row
 * (highlighted_), and every geometry helper derives from shown_rows and last_first.
 */
#include "ui/page_combo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/page_search.h"

namespace vantrel {

// Negative counts become 0. The reset brackets tell attached views that all rows changed at once,
// rather than announcing each row.
void Tpage_list_model::set_count(int count)
{
    beginResetModel();
    count_ = std::max(0, count);
    endResetModel();
}

int Tpage_list_model::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : count_;
}

QVariant Tpage_list_model::data(const QModelIndex& index, int role) const
{
    // Rows at or past count_, and roles other than display and edit, get an empty QVariant. Row r
    // shows r + 1, so row 0 reads "1".
    if (!index.isValid() || index.row() >= count_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return QString::number(index.row() + 1);
}

Tpage_combo::Tpage_combo(QWidget* parent) : QComboBox(parent)
{
    // Any size policy that measures the items would walk all of them.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Ten characters of width, room for the ten digits of 2,147,483,647, fixed without looking at
    // any item.
    setMinimumContentsLength(10);
    // The popup also caps its shown rows at visible_items.
    setMaxVisibleItems(visible_items);
    setModel(&model_);
}

Tpage_combo::~Tpage_combo() = default;

void Tpage_combo::set_page_count(int count)
{
    // Hidden first so the popup never paints or hit-tests rows of the old count. The selection is
    // then cleared and the typed search restarts.
    hidePopup();
    model_.set_count(count);
    setCurrentIndex(-1);
    typed_.clear();
}

void Tpage_combo::showPopup()
{
    // With no pages there is nothing to list, so no popup opens.
    if (model_.count() == 0)
        return;
    // Created on the first open and kept. It is a child of the combo, so Qt deletes it with the
    // combo.
    if (popup_ == nullptr)
        popup_ = new Tpage_popup(this);
    // currentIndex() is -1 when nothing is selected; open_at then highlights row 0.
    popup_->open_at(currentIndex());
}

void Tpage_combo::hidePopup()
{
    // Only this popup is hidden, because showPopup never opens the base class's list.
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
    // The first key, or a key after the input interval, starts a new search text.
    typed_ = continued ? typed_ + text : text;
    typed_timer_.start();

    QString search = typed_;
    // Repeated presses of one key, such as "333", search for "3" alone, cycling through the pages
    // that start with 3 rather than looking for the prefix "333".
    const bool same_key = search.size() > 1 && search.count(search.back()) == search.size();
    if (same_key)
        search = search.right(1);
    const int current_page = current_row + 1;
    // A one-key or same-key search starts after the current page; a longer text starts at it. With
    // current row 4 (page 5), typing "7" searches from page 6, while "12" typed quickly searches
    // from page 5. With nothing selected (row -1), "7" searches from page 1.
    const int from = (search.size() == 1 || same_key) ? current_page + 1 : std::max(current_page, 1);
    // Gets the search text, the count and the first page to try; the result is a page number, 0
    // when nothing matched.
    return find_page_with_prefix(search.toStdString(), model_.count(), from);
}

void Tpage_combo::pick(int row)
{
    // Hiding comes first, so even an out-of-range row closes the popup; such a row then selects
    // and emits nothing.
    hidePopup();
    if (row < 0 || row >= model_.count())
        return;
    setCurrentIndex(row);
    // The combo box signals are emitted here by hand, since the popup bypasses the base class's
    // list that would emit them.
    emit activated(row);
    emit textActivated(currentText());
}

void Tpage_combo::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Printable keys without Ctrl, Alt or Meta go to the page search. Space is left to QComboBox,
    // which opens the popup with it, and so are arrows and other keys.
    if (plain && !text.isEmpty() && text.front().isPrint() && event->key() != Qt::Key_Space) {
        const int page = type_text(text, currentIndex());
        // No pick when nothing matched (0) or the match is already current, so activated is not
        // emitted again for the same page.
        if (page > 0 && page - 1 != currentIndex())
            pick(page - 1);
        // Accepted even without a match, so the key does not travel on to the parent.
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// Qt::Popup makes it a top-level window that closes on a press outside. Mouse tracking lets
// hovering move the highlight without a button held.
Tpage_popup::Tpage_popup(Tpage_combo* combo) : QFrame(combo, Qt::Popup), combo_(combo)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    prepare_digits();
}

void Tpage_popup::prepare_digits()
{
    const qreal ratio = devicePixelRatioF();
    const QFontMetricsF metrics(font());
    qreal advance = 0;
    for (int d = 0; d < 10; ++d)
        advance = std::max(advance, metrics.horizontalAdvance(QChar(u'0' + d)));
    digit_width_ = static_cast<int>(std::ceil(advance * ratio));
    // paintEvent sizes the rows image with the same row_pixels_, so atlas strips and image rows
    // have equal heights.
    row_pixels_ = qRound(row_height() * ratio);
    // Remembered so paintEvent can rebuild the atlas when the widget reaches a screen of another
    // scale.
    atlas_ratio_ = ratio;

    digit_atlas_ = QImage(10 * digit_width_, 2 * row_pixels_, QImage::Format_RGB32);
    digit_atlas_.setDevicePixelRatio(ratio);
    QPainter painter(&digit_atlas_);
    painter.setFont(font());
    const qreal strip = row_pixels_ / ratio;  // one strip's height in logical pixels
    // Centres the font's line height in the strip and puts the baseline one ascent below the top
    // of that line.
    const qreal baseline = (strip - metrics.height()) / 2 + metrics.ascent();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> looks[] = {
        {QPalette::Base, QPalette::Text}, {QPalette::Highlight, QPalette::HighlightedText}};
    for (int look = 0; look < 2; ++look) {
        // Each strip is filled across its full width before the glyphs are drawn. The first pixel
        // of each strip then holds its background colour, which paintEvent reads back.
        painter.fillRect(QRectF(0, look * strip, digit_atlas_.width() / ratio, strip),
                         palette().color(looks[look].first));
        painter.setPen(palette().color(looks[look].second));
        for (int d = 0; d < 10; ++d)
            painter.drawText(QPointF(d * digit_width_ / ratio, look * strip + baseline), QString(QChar(u'0' + d)));
    }
}

void Tpage_popup::changeEvent(QEvent* event)
{
    // The atlas holds the font and palette colours, so a change of either redraws it, after the
    // base handler has run.
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        prepare_digits();
}

int Tpage_popup::row_height() const
{
    // At least 13 pixels, even for very small fonts.
    return std::max(13, fontMetrics().height());
}

int Tpage_popup::shown_rows() const
{
    return std::min(Tpage_combo::visible_items, combo_->page_count());
}

int Tpage_popup::last_first() const
{
    // The largest top row. With 2,147,483,647 pages and 10 shown it is 2,147,483,637; it is 0 when
    // all pages fit.
    return std::max(0, combo_->page_count() - shown_rows());
}

QRect Tpage_popup::bar_rect() const
{
    if (last_first() == 0)
        return {};
    const QRect inner = contentsRect();
    // The style's scroll bar width, so the drawn track is as wide as a native bar.
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QRect(inner.right() - width + 1, inner.top(), width, inner.height());
}

QRect Tpage_popup::thumb_rect() const
{
    const QRect bar = bar_rect();
    if (bar.isEmpty())
        return {};
    const std::int64_t count = combo_->page_count();
    // The thumb's height follows shown rows over count, but is at least 8 (or the bar height, if
    // shorter). For a 150-pixel bar, 20 pages give 150 * 10 / 20 = 75, while 1,000 pages give 1,
    // which is raised to 8.
    const int height = static_cast<int>(
        std::max<std::int64_t>(std::min(8, bar.height()), bar.height() * std::int64_t{shown_rows()} / count));
    // The thumb sits at the top when first_ is 0 and at the bottom when first_ equals
    // last_first(). The product needs 64 bits: 142 * 2,147,483,637 overflows an int.
    const int top = bar.top() + static_cast<int>(std::int64_t{bar.height() - height} * first_ / last_first());
    return QRect(bar.left(), top, bar.width(), height);
}

QRect Tpage_popup::rows_rect() const
{
    const QRect inner = contentsRect();
    // Rows take the width left of the bar (bar_rect() is empty, width 0, without one) and the
    // height of the shown rows only.
    return QRect(inner.left(), inner.top(), inner.width() - bar_rect().width(), shown_rows() * row_height());
}

void Tpage_popup::open_at(int row)
{
    // Tall enough for the shown rows plus the frame on both sides. It opens below the combo, or
    // above it when it would pass the bottom of the screen's available area.
    const int height = shown_rows() * row_height() + 2 * frameWidth();
    QPoint below = combo_->mapToGlobal(QPoint(0, combo_->height()));
    if (const QScreen* screen = combo_->screen()) {
        const QRect avail = screen->availableGeometry();
        if (below.y() + height > avail.bottom())
            below.setY(combo_->mapToGlobal(QPoint(0, 0)).y() - height);
    }
    setGeometry(QRect(below, QSize(combo_->width(), height)));

    // Each opening starts at the top; highlight then scrolls the current row into view.
    first_ = 0;
    highlighted_ = -1;
    dragging_thumb_ = false;
    highlight(std::max(0, row));
    // A button still down means the press that opened the popup is still in progress, and its
    // release must not pick the row under the pointer.
    ignore_release_ = QApplication::mouseButtons() != Qt::NoButton;
    show();
    // The popup takes focus so that arrows, Enter and typing reach its keyPressEvent.
    setFocus(Qt::PopupFocusReason);
}

void Tpage_popup::scroll_to(int first)
{
    // Clamped to 0..last_first(), so the wheel, track clicks and drags may overshoot.
    first_ = std::clamp(first, 0, last_first());
    update();
}

// Scrolls only as far as needed. With 10 rows shown and first_ 0, highlighting row 15 sets first_
// to 6, making row 15 the last row shown.
void Tpage_popup::highlight(int row)
{
    const int count = combo_->page_count();
    // With no pages, highlighted_ keeps its old value.
    if (count == 0)
        return;
    highlighted_ = std::clamp(row, 0, count - 1);
    if (highlighted_ < first_)
        scroll_to(highlighted_);
    else if (highlighted_ >= first_ + shown_rows())
        scroll_to(highlighted_ - shown_rows() + 1);
    update();
}

int Tpage_popup::row_at(QPoint pos) const
{
    const QRect rows = rows_rect();
    if (!rows.contains(pos))
        return -1;
    // With first_ at 100, a point two and a half rows down gives row 102.
    const int row = first_ + (pos.y() - rows.top()) / row_height();
    return row < combo_->page_count() ? row : -1;
}

void Tpage_popup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The one-pixel box as four fills: the style's frame drawing costs more than
    // the rows themselves.
    const QColor line = palette().color(QPalette::WindowText);
    const QRect box = rect();
    painter.fillRect(box.left(), box.top(), box.width(), 1, line);
    painter.fillRect(box.left(), box.bottom(), box.width(), 1, line);
    painter.fillRect(box.left(), box.top(), 1, box.height(), line);
    painter.fillRect(box.right(), box.top(), 1, box.height(), line);
    if (devicePixelRatioF() != atlas_ratio_)
        prepare_digits();  // moved to a screen of another scale
    const QRect rows = rows_rect();
    // The rows image, in device pixels, is remade only when its size changes.
    const QSize size(qRound(rows.width() * atlas_ratio_), shown_rows() * row_pixels_);
    if (rows_image_.size() != size) {
        rows_image_ = QImage(size, QImage::Format_RGB32);
        rows_image_.setDevicePixelRatio(atlas_ratio_);
    }
    // Background colours are taken from the first pixel of each atlas strip, where prepare_digits
    // filled the background.
    const QRgb plain = digit_atlas_.pixel(0, 0);
    const QRgb lit = digit_atlas_.pixel(0, row_pixels_);
    // Three logical pixels of left margin, scaled to device pixels.
    const int margin = qRound(3 * atlas_ratio_);
    std::array<int, 10> digits{};
    for (int i = 0; i < shown_rows(); ++i) {
        const int row = first_ + i;
        const int look = row == highlighted_ ? 1 : 0;
        for (int y = 0; y < row_pixels_; ++y) {
            auto* line = reinterpret_cast<QRgb*>(rows_image_.scanLine(i * row_pixels_ + y));
            // Each scan line of the row gets its background first; digit cells are then copied
            // over it.
            std::fill_n(line, size.width(), look ? lit : plain);
        }
        // Digits are collected least significant first and copied back to front. Row 4,095 gives n
        // = 4,096 and the digits 6, 9, 0, 4.
        int n = row + 1;
        int length = 0;
        do {
            digits[static_cast<std::size_t>(length++)] = n % 10;
            n /= 10;
        } while (n > 0);
        int x = margin;
        // A digit that would run past the right edge is dropped whole rather than cut mid-cell.
        for (int k = length - 1; k >= 0 && x + digit_width_ <= size.width(); --k, x += digit_width_) {
            const int d = digits[static_cast<std::size_t>(k)];
            for (int y = 0; y < row_pixels_; ++y) {
                const auto* from = reinterpret_cast<const QRgb*>(digit_atlas_.constScanLine(look * row_pixels_ + y));
                auto* to = reinterpret_cast<QRgb*>(rows_image_.scanLine(i * row_pixels_ + y));
                // Copies one device-pixel line of digit d from the strip for this row's look.
                std::copy_n(from + d * digit_width_, digit_width_, to + x);
            }
        }
    }
    // One drawImage call covers all rows; the image's device pixel ratio maps it back to logical
    // size.
    painter.drawImage(rows.topLeft(), rows_image_);

    const QRect bar = bar_rect();
    if (!bar.isEmpty()) {
        painter.fillRect(bar, palette().color(QPalette::Mid).lighter(130));
        // The thumb is inset one pixel from each side of the track and drawn in two tones: a dark
        // edge around a button-coloured fill.
        const QRect thumb = thumb_rect().adjusted(1, 0, -1, 0);
        painter.fillRect(thumb, palette().color(QPalette::Dark));
        painter.fillRect(thumb.adjusted(1, 1, -1, -1), palette().color(QPalette::Button));
    }
}

void Tpage_popup::keyPressEvent(QKeyEvent* event)
{
    const int count = combo_->page_count();
    const int page = shown_rows();
    // Arrow and page keys move the highlight, with highlight() clamping the result; page keys move
    // by the number of shown rows. Enter, Return and Space pick; Escape and F4 close without
    // picking.
    switch (event->key()) {
    case Qt::Key_Up: highlight(highlighted_ - 1); return;
    case Qt::Key_Down: highlight(highlighted_ + 1); return;
    case Qt::Key_PageUp: highlight(highlighted_ - page); return;
    case Qt::Key_PageDown: highlight(highlighted_ + page); return;
    case Qt::Key_Home: highlight(0); return;
    case Qt::Key_End: highlight(count - 1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: combo_->pick(highlighted_); return;
    case Qt::Key_Escape:
    case Qt::Key_F4: hide(); return;
    default: break;
    }
    const QString text = event->text();
    // Other printable text searches from the highlighted row, and the match is only highlighted,
    // not picked.
    if (!text.isEmpty() && text.front().isPrint()) {
        const int found = combo_->type_text(text, highlighted_);
        if (found > 0)
            highlight(found - 1);
        return;
    }
    QFrame::keyPressEvent(event);
}

void Tpage_popup::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!rect().contains(pos)) {
        QFrame::mousePressEvent(event);  // a popup closes on a press outside it
        return;
    }
    const QRect thumb = thumb_rect();
    // A press on the thumb starts a drag, remembering where on the thumb it was grabbed. A press
    // on the track elsewhere moves a screen of rows toward the press. Presses on rows do nothing
    // here, because picking happens on release.
    if (thumb.contains(pos)) {
        dragging_thumb_ = true;
        drag_offset_ = pos.y() - thumb.top();
    } else if (bar_rect().contains(pos)) {
        scroll_to(pos.y() < thumb.top() ? first_ - shown_rows() : first_ + shown_rows());
    }
}

void Tpage_popup::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_thumb_) {
        const QRect bar = bar_rect();
        const int travel = bar.height() - thumb_rect().height();
        if (travel > 0) {
            // Maps the thumb's position within its travel to a top row in 64 bits. With a travel
            // of 142, a top of 71 over 2,147,483,647 pages gives 1,073,741,818.
            const int top = std::clamp(event->position().toPoint().y() - drag_offset_ - bar.top(), 0, travel);
            scroll_to(static_cast<int>(std::int64_t{top} * last_first() / travel));
        }
        return;
    }
    // Without a drag, hovering moves the highlight without scrolling.
    const int row = row_at(event->position().toPoint());
    if (row >= 0 && row != highlighted_) {
        highlighted_ = row;
        update();
    }
}

void Tpage_popup::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The release that ends a thumb drag does nothing more.
    if (std::exchange(dragging_thumb_, false))
        return;
    // The release of the opening press counts only when it lands on a row, so pressing on the
    // combo, dragging onto a row and releasing picks it in one gesture.
    const bool opening_release = std::exchange(ignore_release_, false);
    if (opening_release && row_at(pos) < 0)
        return;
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
    // A positive delta, with the wheel turned away from the user, scrolls toward the top. Deltas
    // under 40 move nothing and are not kept.
    const int steps = event->angleDelta().y() / 40;  // three rows a notch
    scroll_to(first_ - steps);
}

void Tpage_popup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // The combo is repainted whenever the popup closes, however it was closed.
    combo_->update();
}

}  // namespace vantrel
