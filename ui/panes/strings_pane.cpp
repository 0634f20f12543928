/*
 * Builds the pane's controls and turns the user's changes into two signals. choice_changed fires
 * for a changed source, kind, fewest-characters count or filter edit; search_asked fires for the
 * button or Enter in the filter. The getters read the controls when called, so the pane keeps no
 * copy of the choices. The kind boxes sit in a vector indexed by string_kind value, which lets
 * kind_box() and the click handler go from a kind to its box and back.
 */
#include "ui/panes/strings_pane.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/base/byte_glyph.h"
#include "ui/panes/pane_list.h"
#include "ui/panes/strings_model.h"

namespace vantrel {
namespace {

// The most characters a string may be asked to have at least.
constexpr int most_least_characters = 1000;

bool single_byte(string_kind kind)
{
    // True for the kinds whose character_bytes is 1: the group of kinds of which at most one stays
    // ticked.
    return character_bytes(kind) == 1;
}

}  // namespace

Tstrings_pane::Tstrings_pane(QWidget* parent)
    : QWidget(parent),
      source_(new QButtonGroup(this)),
      least_(new QSpinBox(this)),
      filter_(new QLineEdit(this)),
      search_(new QPushButton(tr("Trazi"), this)),
      list_(new Tpane_list(QStringLiteral("lista_niski"), this)),
      status_(new QLabel(this))
{
    setFont(viewer_font());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);

    auto* where = new QHBoxLayout;
    for (const auto& [source, caption] : {std::pair{strings_source::file, tr("Ceo fajl")},
                                          std::pair{strings_source::selection, tr("Izbor")}}) {
        auto* button = new QRadioButton(caption, this);
        source_->addButton(button, static_cast<int>(source));
        where->addWidget(button);
    }
    // The file source starts checked, and the button group is exclusive by default, so some button
    // is always checked and source() always has an id to cast.
    source_->button(static_cast<int>(strings_source::file))->setChecked(true);
    where->addSpacing(8);
    for (const string_kind kind : {string_kind::ascii, string_kind::windows_1250, string_kind::windows_1252,
                                   string_kind::utf16_le, string_kind::utf16_be}) {
        auto* box = new QCheckBox(string_kind_name(kind), this);
        // The object name drops spaces and hyphens: "UTF-16 LE" becomes "vrsta_UTF16LE", and
        // "1250" gives "vrsta_1250".
        box->setObjectName(QStringLiteral("vrsta_") + string_kind_name(kind).remove(u' ').remove(u'-'));
        if (single_byte(kind))
            box->setToolTip(tr("Od 1250, 1252 i ASCII bira se jedna: svaka od njih sadrzi skoro sve niske druge."));
        // The vector grows to the largest kind value seen plus one, so each box lands at its
        // kind's index whatever order the loop takes.
        kinds_.resize(std::max<std::size_t>(kinds_.size(), static_cast<std::size_t>(kind) + 1));
        kinds_[static_cast<std::size_t>(kind)] = box;
    }
    // In the order a user reads them: the code pages, ASCII, then UTF-16.
    for (const string_kind kind : {string_kind::windows_1250, string_kind::windows_1252, string_kind::ascii,
                                   string_kind::utf16_le, string_kind::utf16_be})
        where->addWidget(kind_box(kind));
    // setChecked emits no clicked, so ticking 1250 here neither unticks other boxes nor asks for a
    // listing.
    kind_box(string_kind::windows_1250)->setChecked(true);
    where->addStretch(1);
    column->addLayout(where);

    auto* how = new QHBoxLayout;
    auto* least_label = new QLabel(tr("Najmanje znakova:"), this);
    least_label->setBuddy(least_);
    least_->setObjectName(QStringLiteral("niske_najmanje"));
    // The range is 1 to most_least_characters (1000). The default is set before the valueChanged
    // connection below, so it reaches no listener.
    least_->setRange(1, most_least_characters);
    least_->setValue(default_least_characters);
    how->addWidget(least_label);
    how->addWidget(least_);
    auto* filter_label = new QLabel(tr("Sadrzi:"), this);
    filter_label->setBuddy(filter_);
    filter_->setObjectName(QStringLiteral("niske_filter"));
    filter_->setClearButtonEnabled(true);
    filter_->setToolTip(tr("Prikazuju se samo niske koje sadrze ovaj tekst (mala i velika slova isto)."));
    how->addWidget(filter_label);
    how->addWidget(filter_, 1);
    search_->setObjectName(QStringLiteral("niske_trazi"));
    how->addWidget(search_);
    column->addLayout(how);

    column->addWidget(list_, 1);
    status_->setObjectName(QStringLiteral("niske_stanje"));
    column->addWidget(status_);

    connect(source_, &QButtonGroup::idClicked, this, &Tstrings_pane::choice_changed);
    for (QCheckBox* box : kinds_) {
        connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
            // One single-byte kind at a time, the UTF-16 ones beside it.
            const auto kind = static_cast<string_kind>(std::find(kinds_.begin(), kinds_.end(), box) - kinds_.begin());
            // Ticking a single-byte kind unticks the other single-byte ones. Unticking a box
            // changes nothing else, so no single-byte kind may be ticked at all. The
            // setChecked(false) calls emit no clicked, so this handler does not run again for
            // those boxes.
            if (checked && single_byte(kind)) {
                for (std::size_t k = 0; k < kinds_.size(); ++k) {
                    if (kinds_[k] != box && single_byte(static_cast<string_kind>(k)))
                        kinds_[k]->setChecked(false);
                }
            }
            emit choice_changed();
        });
    }
    connect(least_, &QSpinBox::valueChanged, this, &Tstrings_pane::choice_changed);
    // textEdited fires only for the user's edits, not for setText, so a filter set from code lists
    // nothing by itself.
    connect(filter_, &QLineEdit::textEdited, this, &Tstrings_pane::choice_changed);
    connect(filter_, &QLineEdit::returnPressed, this, &Tstrings_pane::search_asked);
    connect(search_, &QPushButton::clicked, this, &Tstrings_pane::search_asked);
}

strings_source Tstrings_pane::source() const
{
    return static_cast<strings_source>(source_->checkedId());
}

std::vector<string_kind> Tstrings_pane::kinds() const
{
    std::vector<string_kind> ticked;
    for (std::size_t k = 0; k < kinds_.size(); ++k) {
        if (kinds_[k]->isChecked())
            ticked.push_back(static_cast<string_kind>(k));
    }
    return ticked;
}

int Tstrings_pane::least_characters() const
{
    return least_->value();
}

QString Tstrings_pane::filter() const
{
    return filter_->text();
}

QRadioButton* Tstrings_pane::source_button(strings_source source) const
{
    return static_cast<QRadioButton*>(source_->button(static_cast<int>(source)));
}

QCheckBox* Tstrings_pane::kind_box(string_kind kind) const
{
    return kinds_[static_cast<std::size_t>(kind)];
}

void Tstrings_pane::set_status(const QString& text)
{
    status_->setText(text);
}

QString Tstrings_pane::status() const
{
    return status_->text();
}

}  // namespace vantrel
