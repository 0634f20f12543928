#include "ui/page_combo.h"

#include <QApplication>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "ui/page_search.h"

namespace vantrel {

void Tpage_list_model::set_count(int count)
{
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
    return QString::number(index.row() + 1);
}

Tpage_combo::Tpage_combo(QWidget* parent) : QComboBox(parent)
{
    // Any size policy that measures the items would walk all of them.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    setMaxVisibleItems(visible_items);
    setModel(&model_);
}

Tpage_combo::~Tpage_combo() = default;

void Tpage_combo::set_page_count(int count)
{
    hidePopup();
    model_.set_count(count);
    setCurrentIndex(-1);
    typed_.clear();
}

void Tpage_combo::showPopup()
{
    if (model_.count() == 0)
        return;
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
    const bool same_key = search.size() > 1 && search.count(search.back()) == search.size();
    if (same_key)
        search = search.right(1);
    const int current_page = current_row + 1;
    const int from = (search.size() == 1 || same_key) ? current_page + 1 : std::max(current_page, 1);
    return find_page_with_prefix(search.toStdString(), model_.count(), from);
}

void Tpage_combo::pick(int row)
{
    hidePopup();
    if (row < 0 || row >= model_.count())
        return;
    setCurrentIndex(row);
    emit activated(row);
    emit textActivated(currentText());
}

void Tpage_combo::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !text.isEmpty() && text.front().isPrint() && event->key() != Qt::Key_Space) {
        const int page = type_text(text, currentIndex());
        if (page > 0 && page - 1 != currentIndex())
            pick(page - 1);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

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
    raw_font_ = QRawFont::fromFont(font());
    const QList<quint32> glyphs = raw_font_.glyphIndexesForString(QStringLiteral("0123456789"));
    const QList<QPointF> advances = raw_font_.advancesForGlyphIndexes(glyphs);
    digit_advance_ = 0;
    for (qsizetype d = 0; d < glyphs.size() && d < 10; ++d) {
        digit_glyphs_[static_cast<std::size_t>(d)] = glyphs[d];
        digit_advance_ = std::max(digit_advance_, advances[d].x());
    }
}

void Tpage_popup::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        prepare_digits();
}

int Tpage_popup::row_height() const
{
    return std::max(13, fontMetrics().height());
}

int Tpage_popup::shown_rows() const
{
    return std::min(Tpage_combo::visible_items, combo_->page_count());
}

int Tpage_popup::last_first() const
{
    return std::max(0, combo_->page_count() - shown_rows());
}

QRect Tpage_popup::bar_rect() const
{
    if (last_first() == 0)
        return {};
    const QRect inner = contentsRect();
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QRect(inner.right() - width + 1, inner.top(), width, inner.height());
}

QRect Tpage_popup::thumb_rect() const
{
    const QRect bar = bar_rect();
    if (bar.isEmpty())
        return {};
    const std::int64_t count = combo_->page_count();
    const int height = static_cast<int>(
        std::max<std::int64_t>(std::min(8, bar.height()), bar.height() * std::int64_t{shown_rows()} / count));
    const int top = bar.top() + static_cast<int>(std::int64_t{bar.height() - height} * first_ / last_first());
    return QRect(bar.left(), top, bar.width(), height);
}

QRect Tpage_popup::rows_rect() const
{
    const QRect inner = contentsRect();
    return QRect(inner.left(), inner.top(), inner.width() - bar_rect().width(), shown_rows() * row_height());
}

void Tpage_popup::open_at(int row)
{
    const int height = shown_rows() * row_height() + 2 * frameWidth();
    QPoint below = combo_->mapToGlobal(QPoint(0, combo_->height()));
    if (const QScreen* screen = combo_->screen()) {
        const QRect avail = screen->availableGeometry();
        if (below.y() + height > avail.bottom())
            below.setY(combo_->mapToGlobal(QPoint(0, 0)).y() - height);
    }
    setGeometry(QRect(below, QSize(combo_->width(), height)));

    first_ = 0;
    highlighted_ = -1;
    dragging_thumb_ = false;
    highlight(std::max(0, row));
    ignore_release_ = QApplication::mouseButtons() != Qt::NoButton;
    show();
    setFocus(Qt::PopupFocusReason);
}

void Tpage_popup::scroll_to(int first)
{
    first_ = std::clamp(first, 0, last_first());
    update();
}

void Tpage_popup::highlight(int row)
{
    const int count = combo_->page_count();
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
    const int row = first_ + (pos.y() - rows.top()) / row_height();
    return row < combo_->page_count() ? row : -1;
}

void Tpage_popup::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect rows = rows_rect();
    const int h = row_height();
    painter.fillRect(rows, palette().color(QPalette::Base));

    // Glyph positions of every row's number; the highlighted row's go apart, to
    // be drawn in the highlight's text colour.
    QList<quint32> glyphs, lit_glyphs;
    QList<QPointF> positions, lit_positions;
    glyphs.reserve(shown_rows() * 10);
    positions.reserve(shown_rows() * 10);
    const qreal baseline = (h - raw_font_.ascent() - raw_font_.descent()) / 2 + raw_font_.ascent();
    std::array<int, 10> digits{};
    for (int i = 0; i < shown_rows(); ++i) {
        const int row = first_ + i;
        const QRect r(rows.left(), rows.top() + i * h, rows.width(), h);
        const bool lit = row == highlighted_;
        if (lit)
            painter.fillRect(r, palette().color(QPalette::Highlight));
        int n = row + 1;
        int length = 0;
        do {
            digits[static_cast<std::size_t>(length++)] = n % 10;
            n /= 10;
        } while (n > 0);
        QPointF at(r.left() + 3, r.top() + baseline);
        for (int k = length - 1; k >= 0; --k, at.rx() += digit_advance_) {
            (lit ? lit_glyphs : glyphs)
                .append(digit_glyphs_[static_cast<std::size_t>(digits[static_cast<std::size_t>(k)])]);
            (lit ? lit_positions : positions).append(at);
        }
    }
    auto draw = [&](const QList<quint32>& indexes, const QList<QPointF>& where, QPalette::ColorRole role) {
        if (indexes.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(raw_font_);
        run.setGlyphIndexes(indexes);
        run.setPositions(where);
        painter.setPen(palette().color(role));
        painter.drawGlyphRun(QPointF(0, 0), run);
    };
    draw(glyphs, positions, QPalette::Text);
    draw(lit_glyphs, lit_positions, QPalette::HighlightedText);

    const QRect bar = bar_rect();
    if (!bar.isEmpty()) {
        painter.fillRect(bar, palette().color(QPalette::Mid).lighter(130));
        const QRect thumb = thumb_rect().adjusted(1, 0, -1, 0);
        painter.fillRect(thumb, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(thumb.adjusted(0, 0, -1, -1));
    }
}

void Tpage_popup::keyPressEvent(QKeyEvent* event)
{
    const int count = combo_->page_count();
    const int page = shown_rows();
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
            const int top = std::clamp(event->position().toPoint().y() - drag_offset_ - bar.top(), 0, travel);
            scroll_to(static_cast<int>(std::int64_t{top} * last_first() / travel));
        }
        return;
    }
    const int row = row_at(event->position().toPoint());
    if (row >= 0 && row != highlighted_) {
        highlighted_ = row;
        update();
    }
}

void Tpage_popup::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (std::exchange(dragging_thumb_, false))
        return;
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
    const int steps = event->angleDelta().y() / 40;  // three rows a notch
    scroll_to(first_ - steps);
}

void Tpage_popup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    combo_->update();
}

}  // namespace vantrel
