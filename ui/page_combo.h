#pragma once
// The page selector: a drop-down list of the page numbers "1" to the page count,
// which may be 2,147,483,647 long. Its items are made only when shown, and its
// popup and typed-letter search cost the same on any count.

#include <QAbstractListModel>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QString>
#include <array>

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

    // Handles a typed text as the user's search: selects the next matching page.
    // Returns the page found (0 for none). Used by the combo and its popup.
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

// The drop-down part: draws only the rows it shows, and its own scroll bar over
// the whole range (a track and a thumb), so that opening, scrolling and
// jumping cost the same for 4 pages or 2,147,483,647.
class Tpage_popup : public QFrame {
    Q_OBJECT
public:
    explicit Tpage_popup(Tpage_combo* combo);

    void open_at(int row);
    [[nodiscard]] int first_row() const { return first_; }
    [[nodiscard]] int highlighted_row() const { return highlighted_; }
    void highlight(int row);                     // scrolls it into view
    [[nodiscard]] int row_at(QPoint pos) const;  // -1 outside the rows
    [[nodiscard]] int row_height() const;
    // The scroll bar's track and thumb; empty while every item is shown.
    [[nodiscard]] QRect bar_rect() const;
    [[nodiscard]] QRect thumb_rect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void scroll_to(int first);
    void prepare_digits();
    [[nodiscard]] int shown_rows() const;
    [[nodiscard]] int last_first() const;  // the largest first row
    [[nodiscard]] QRect rows_rect() const;

    Tpage_combo* combo_;
    int first_ = 0;
    int highlighted_ = -1;
    bool ignore_release_ = false;  // the release of the press that opened it
    bool dragging_thumb_ = false;
    int drag_offset_ = 0;  // from the thumb's top to the pointer
    // The rows are composed in an image of their own from the ten digits drawn
    // once (in the plain and the highlighted colours), then drawn in one call:
    // a page number of ten digits costs about what one of one digit does.
    QImage digit_atlas_;  // digits 0-9 side by side; plain colours above, highlighted below
    QImage rows_image_;
    int digit_width_ = 0;  // in device pixels
    int row_pixels_ = 0;   // a row's height in device pixels
    qreal atlas_ratio_ = 0;
};

}  // namespace vantrel
