#pragma once
// The status bar: five panels (150, 120, 150, 120 pixels wide, the last taking the
// rest), each with a text that the program reads and writes by index.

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

    // The panel's rectangle in widget coordinates; the last reaches the right edge.
    // A panel whose text does not fit its width grows to show it whole, and the
    // last panel gives up the room; the others keep their widths.
    [[nodiscard]] QRect panel_rect(int index) const;
    // Where a panel's text is drawn: its rectangle less the bevel and a margin.
    [[nodiscard]] QRect text_rect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Measures the width panel `index` (not the last) needs for its text.
    void measure(int index);
    // Sets the panels' right edges from the measured widths; true when one moved.
    bool lay_out_panels();

    std::array<QString, panel_count> texts_;
    std::array<int, panel_count - 1> needed_{};       // by the texts of the panels before the last
    std::array<int, panel_count - 1> right_edges_{};  // of the panels before the last
};

}  // namespace vantrel
