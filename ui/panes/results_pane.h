#pragma once
// The content of the "Nadjeno" pane: the list of every match "Nadji sve" found
// (results_model.h) and a line under it that says how far the list came
// ("Trazim... nadjeno: 120", "Nadjeno: 3", or that it stopped at the most the
// list takes).

#include <QWidget>
#include <functional>

class QLabel;

namespace vantrel {

class Tpane_list;
class Tresults_model;

class Tresults_pane : public QWidget {
    Q_OBJECT
public:
    // A pane showing `model`'s rows.
    Tresults_pane(Tresults_model* model, QWidget* parent = nullptr);

    [[nodiscard]] Tpane_list* list() const { return list_; }
    // The line under the list: `text`'s, made again when the language changes
    // (none: empty).
    void set_status(std::function<QString()> text);
    [[nodiscard]] QString status() const;

    // Wide enough for every column.
    [[nodiscard]] QSize sizeHint() const override;

private:
    Tpane_list* list_;
    QLabel* status_;
    std::function<QString()> status_text_;
    int columns_width_ = 0;  // of every column at its first width
};

}  // namespace vantrel
