#pragma once
// The status bar: five panels of fixed widths (150, 120, 150, 120, the rest),
// each with a text that the program reads and writes by index.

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
    [[nodiscard]] QRect panel_rect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QString, panel_count> texts_;
};

}  // namespace vantrel
