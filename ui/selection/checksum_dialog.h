#pragma once
// "Kontrolne sume": the dialog that asks which checksums to compute, and the one
// that shows them, each with a button that copies it.

#include <QDialog>
#include <QString>
#include <optional>

#include "core/byte_range.h"
#include "core/checksums.h"
#include "ui/base/seam.h"

class QCheckBox;
class QPushButton;

namespace vantrel {

// The bytes the checksums are of: the selection, or the whole file.
struct checksum_target {
    byte_range range;
    bool whole_file = false;
};

// What the results dialog shows.
struct checksum_report {
    checksum_target target;
    checksum_values sums;
};

// "Izbor od 16 (0x10) do 31 (0x1F), 16 bajtova" or "Ceo fajl, 1000 bajtova".
[[nodiscard]] QString target_text(const checksum_target& target);

// The question: a box for each checksum, ticked as last time; "Racunaj" only
// while one is ticked.
class Tchecksum_dialog : public QDialog {
    Q_OBJECT
public:
    Tchecksum_dialog(QWidget* parent, const checksum_target& target);

    void set_choice(const checksum_choice& choice);
    [[nodiscard]] checksum_choice choice() const;

private:
    void follow_ticks();

    QCheckBox* crc32_;
    QCheckBox* sha256_;
    QCheckBox* xxh3_;
    QPushButton* compute_;
};

// The results: each checksum computed in a read-only field beside a "Kopiraj"
// button that puts its text on the clipboard.
class Tchecksum_results : public QDialog {
    Q_OBJECT
public:
    Tchecksum_results(QWidget* parent, const checksum_report& report);
};

// Asks which checksums to compute over `target`, starting from the last choice;
// nothing when cancelled. The standard one runs Tchecksum_dialog.
[[nodiscard]] Tseam<std::optional<checksum_choice>(QWidget* parent, const checksum_target& target,
                                                   const checksum_choice& last)>&
checksum_dialog();

// Shows the checksums computed. The standard one runs Tchecksum_results.
[[nodiscard]] Tseam<void(QWidget* parent, const checksum_report& report)>& checksum_results();

}  // namespace vantrel
