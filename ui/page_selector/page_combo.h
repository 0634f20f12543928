#pragma once
// The page selector: a drop-down list of the page numbers "1" to the page count,
// which may be 2,147,483,647 long. Its items are made only when shown, and its
// popup and typed-letter search cost the same on any count.

#include <QAbstractListModel>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QString>
#include <cstdint>

class QScrollBar;

namespace vantrel {

// The items "1" to count, made when asked for.
class Tpage_list_model : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void set_count(int count);
    [[nodiscard]] int count() const { return count_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int count_ = 0;
};

class Tpage_popup;

class Tpage_combo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int visible_items = 10;

    explicit Tpage_combo(QWidget* parent = nullptr);
    ~Tpage_combo() override;

    // Replaces the items with "1" to `count`, leaving nothing selected.
    void set_page_count(int count);
    [[nodiscard]] int page_count() const { return model_.count(); }

    void showPopup() override;
    void hidePopup() override;
    [[nodiscard]] bool popup_visible() const;
    // The popup (created on first use), for tests.
    [[nodiscard]] Tpage_popup* popup() const { return popup_; }

    // Handles a typed text as the user's search from item `current_row` (-1 for
    // none): returns the page found (0 for none). Used by the combo and its popup.
    int type_text(const QString& text, int current_row);

    // The user's pick of item `row`: selects it and reports it as activated.
    void pick(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Tpage_list_model model_;
    Tpage_popup* popup_ = nullptr;
    QString typed_;
    QElapsedTimer typed_timer_;
};

// The drop-down part: draws only the rows it shows, with a scroll bar over the
// whole range that drives the first row shown, so that opening, scrolling and
// jumping cost the same for 4 pages or 2,147,483,647. Row arithmetic is done in
// 64 bits and clamped to the items: no step past either end wraps round.
class Tpage_popup : public QFrame {
    Q_OBJECT
public:
    // Wheel units (120 a notch) per row: three rows a notch.
    static constexpr int wheel_row_delta = 40;

    explicit Tpage_popup(Tpage_combo* combo);

    // Shows the popup under (or over) the combo with item `row` highlighted.
    void open_at(int row);
    [[nodiscard]] int first_row() const;
    [[nodiscard]] int highlighted_row() const { return highlighted_; }
    // Highlights `row`, clamped to the items, and scrolls it into view.
    void highlight(std::int64_t row);
    [[nodiscard]] int row_at(QPoint pos) const;  // -1 outside the rows
    [[nodiscard]] int row_height() const;
    // How many rows it shows: visible_items, or every item when there are fewer.
    [[nodiscard]] int shown_rows() const;
    // The rectangle of item `row` in widget coordinates; empty while not shown.
    [[nodiscard]] QRect row_rect(std::int64_t row) const;
    // Hidden while every item is shown.
    [[nodiscard]] QScrollBar* scroll_bar() const { return scroll_bar_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scroll_to(std::int64_t first);
    // Tells a screen reader which row is highlighted now: the child of that index
    // among the rows shown is selected, and focused while the popup has the focus.
    void tell_screen_reader();
    [[nodiscard]] QRect rows_rect() const;

    Tpage_combo* combo_;
    QScrollBar* scroll_bar_;
    int highlighted_ = -1;
    std::int64_t wheel_rest_ = 0;  // wheel movement not yet used up by whole rows
    bool ignore_release_ = false;  // the release of the press that opened it
};

}  // namespace vantrel
