#include "ui/panes/results_pane.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/base/byte_glyph.h"
#include "ui/base/language.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/results_model.h"

namespace vantrel {

Tresults_pane::Tresults_pane(Tresults_model* model, QWidget* parent)
    : QWidget(parent), list_(new Tpane_list(QStringLiteral("lista_nadjeno"), this)), status_(new QLabel(this))
{
    setFont(viewer_font());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    list_->setModel(model);
    // Room for the widest text of each column, measured on the font, never on the
    // rows: an offset of the largest file, a match of 65,536 bytes, 16 bytes and
    // their characters with " ...".
    const QFontMetrics metrics(list_->font());
    const int pad = metrics.horizontalAdvance(QStringLiteral("MM"));
    const QString widest[] = {QStringLiteral("549755813631"), QStringLiteral("0x7FFFFFFFFF"), QStringLiteral("65536"),
                              QString(Tresults_model::shown_bytes * 3 + 3, u'D'),
                              QString(Tresults_model::shown_bytes + 4, u'W')};
    for (int section = 0; section < Tresults_model::column_count; ++section)
        list_->horizontalHeader()->resizeSection(section, metrics.horizontalAdvance(widest[section]) + pad);
    column->addWidget(list_, 1);
    status_->setObjectName(QStringLiteral("nadjeno_stanje"));
    status_->setWordWrap(true);
    on_language_change(status_, [this] { status_->setText(status_text_ ? status_text_() : QString()); });
    column->addWidget(status_);
}

void Tresults_pane::set_status(std::function<QString()> text)
{
    status_text_ = std::move(text);
    status_->setText(status_text_ ? status_text_() : QString());
}

QString Tresults_pane::status() const
{
    return status_->text();
}

}  // namespace vantrel
