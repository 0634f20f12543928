#pragma once
// The status bar: five panels (150, 120, 150, 120 pixels wide, the last taking the
// rest), each with a text that the program reads and writes by index, and an icon
// before the text and a tooltip where the program gives them.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>

namespace vantrel {

class Tstatus_bar : public QWidget {
    Q_OBJECT
public:
    static constexpr int panel_count = 5;

    explicit Tstatus_bar(QWidget* parent = nullptr);

    // Index 0 to 4; another index throws program_error "Panel index out of range".
    [[nodiscard]] const QString& panel_text(int index) const;
    void set_panel_text(int index, const QString& text);
    // The icon drawn before the panel's text, as high as the text (a null icon:
    // none), and the panel's tooltip (empty: none). Index as for the text.
    [[nodiscard]] const QIcon& panel_icon(int index) const;
    void set_panel_icon(int index, const QIcon& icon);
    [[nodiscard]] const QString& panel_tooltip(int index) const;
    void set_panel_tooltip(int index, const QString& text);

    // The panel's rectangle in widget coordinates; the last reaches the right edge.
    // A panel whose text does not fit its width grows to show it whole, and the
    // last panel gives up the room; the others keep their widths.
    [[nodiscard]] QRect panel_rect(int index) const;
    // Where a panel's text is drawn: its rectangle less the bevel and a margin.
    [[nodiscard]] QRect text_rect(int index) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Measures the width panel `index` (not the last) needs for its icon and text.
    void measure(int index);
    // The side of a panel's icon.
    [[nodiscard]] int icon_side() const;
    // Sets the panels' right edges from the measured widths; true when one moved.
    bool lay_out_panels();

    std::array<QString, panel_count> texts_;
    std::array<QIcon, panel_count> icons_;
    std::array<QString, panel_count> tooltips_;
    std::array<int, panel_count - 1> needed_{};       // by the texts of the panels before the last
    std::array<int, panel_count - 1> right_edges_{};  // of the panels before the last
};

}  // namespace vantrel
