#pragma once
// The content of the "Histogram" pane: which bytes it counts (the page on show,
// the selection or the whole file), the chart, and a line that says what the
// chart shows ("Slog 12: 256 bajtova").

#include <QWidget>
#include <functional>

class QButtonGroup;
class QLabel;
class QRadioButton;
class QTableView;

namespace vantrel {

class Thistogram_chart;

// What the histogram counts.
enum class histogram_source {
    page,       // "Slog": the page on show
    selection,  // "Izbor": the selected bytes
    file,       // "Ceo fajl": the whole file
};

class Thistogram_pane : public QWidget {
    Q_OBJECT
public:
    explicit Thistogram_pane(QWidget* parent = nullptr);

    [[nodiscard]] Thistogram_chart* chart() const { return chart_; }
    // The chart's counts as a table beside it.
    [[nodiscard]] QTableView* table() const { return table_; }
    [[nodiscard]] histogram_source source() const;
    // The choice's button for `source` (for tests and the screenshot).
    [[nodiscard]] QRadioButton* source_button(histogram_source source) const;
    // The line beside the choice: `text` says it in the window's language, now
    // and after a change of language.
    void set_status(std::function<QString()> text);
    [[nodiscard]] QString status() const;

signals:
    // The user chose another source.
    void source_chosen(histogram_source source);

private:
    QButtonGroup* choice_;
    Thistogram_chart* chart_;
    QTableView* table_;
    QLabel* status_;
    std::function<QString()> status_text_;
};

}  // namespace vantrel
