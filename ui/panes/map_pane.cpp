/*
 * Builds the content of the map pane: the strip on the left and, beside it, a side column. The
 * column holds a grid legend, with a framed swatch and a capitalized word for each class of bin
 * and each kind of mark. Below the legend is a wrapping status label. set_status and status only
 * pass text to and from that label.
 */
#include "ui/panes/map_pane.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "ui/base/byte_glyph.h"
#include "ui/panes/map_strip.h"

namespace vantrel {
namespace {

constexpr int swatch_size = 12;

// A word with its first letter capital, as the legend writes it.
QString capitalized(QString word)
{
    // An empty word is returned as it is, since it has no first letter to raise.
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    return word;
}

QPixmap swatch(const QColor& colour, const QColor& frame)
{
    QPixmap picture(swatch_size, swatch_size);
    picture.fill(colour);
    QPainter painter(&picture);
    painter.setPen(frame);
    // The one-pixel pen outlines the rect from 0 to size - 1, the last pixel inside the 12-pixel
    // pixmap, so the frame in the palette's Mid colour sits on the swatch's edge.
    painter.drawRect(0, 0, swatch_size - 1, swatch_size - 1);
    return picture;
}

}  // namespace

Tmap_pane::Tmap_pane(QWidget* parent) : QWidget(parent), strip_(new Tmap_strip(this)), status_(new QLabel(this))
{
    setFont(viewer_font());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(strip_);

    auto* side = new QVBoxLayout;
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(4);
    legend->setVerticalSpacing(2);
    const QColor frame = palette().color(QPalette::Mid);
    int line = 0;
    // Each call appends one grid row, the swatch in column 0 and the capitalized word in column 1;
    // line counts the rows and reaches 10 after both loops.
    const auto add_line = [this, legend, &line](const QPixmap& picture, const QString& word) {
        auto* mark = new QLabel(this);
        mark->setPixmap(picture);
        auto* label = new QLabel(capitalized(word), this);
        legend->addWidget(mark, line, 0);
        legend->addWidget(label, line, 1);
        ++line;
    };
    for (const bin_class kind :
         {bin_class::text, bin_class::low_entropy, bin_class::high_entropy, bin_class::zeros, bin_class::hole})
        add_line(swatch(bin_colour(kind), frame), bin_class_word(kind));
    for (const map_mark kind :
         {map_mark::page, map_mark::selection, map_mark::difference, map_mark::match, map_mark::bookmark})
        add_line(swatch(map_mark_colour(palette(), kind), frame), map_mark_word(kind));
    side->addLayout(legend);
    // The stretch takes the free height, pushing the status line to the bottom of the side column
    // under the legend.
    side->addStretch(1);
    status_->setObjectName(QStringLiteral("mapa_stanje"));
    status_->setWordWrap(true);
    side->addWidget(status_);
    row->addLayout(side);
}

void Tmap_pane::set_status(const QString& text)
{
    status_->setText(text);
}

QString Tmap_pane::status() const
{
    return status_->text();
}

}  // namespace vantrel
