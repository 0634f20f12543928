#pragma once
// The content of the "Mapa" pane: the strip, its legend (a swatch and a word for
// each class of bin and each mark) and a line that says how far the map has
// come ("Uzorkujem...", "Citam: 37 %", "Procitano", or the error that stopped it).

#include <QWidget>

class QLabel;

namespace vantrel {

class Tmap_strip;

class Tmap_pane : public QWidget {
    Q_OBJECT
public:
    explicit Tmap_pane(QWidget* parent = nullptr);

    [[nodiscard]] Tmap_strip* strip() const { return strip_; }
    // The line under the legend.
    void set_status(const QString& text);
    [[nodiscard]] QString status() const;

private:
    Tmap_strip* strip_;
    QLabel* status_;
};

}  // namespace vantrel
