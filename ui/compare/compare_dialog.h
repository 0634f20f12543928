#pragma once
// "Rezultat poredjenja": what the summary of a comparison tells the user, and
// the dialog that tells it, replaceable through its seam.

#include <QList>
#include <QPair>
#include <QString>

#include "core/file_compare.h"
#include "ui/base/seam.h"

class QWidget;

namespace vantrel {

// A comparison's summary over the whole pair (not cancelled), with the names the
// user knows the two files by.
struct comparison_report {
    QString name_a;  // the window's file
    QString name_b;  // the file compared with it
    compare_summary summary;
};

// The report as the dialog lays it out, a caption and its text on each line: the
// two files with their sizes, whether they are equal, the first difference (its
// offset from 0, decimal and hex) and the numbers of differing bytes and runs.
[[nodiscard]] QList<QPair<QString, QString>> report_rows(const comparison_report& report);

// Shows the report to the user; the standard one runs a modal dialog over `parent`.
[[nodiscard]] Tseam<void(QWidget* parent, const comparison_report& report)>& summary_dialog();

}  // namespace vantrel
