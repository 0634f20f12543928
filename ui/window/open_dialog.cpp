#include "ui/window/open_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QTreeView>
#include <algorithm>
#include <array>

#include "ui/window/name_icon_provider.h"

namespace vantrel {
namespace {

// Qt sizes the detail view's columns to sample texts without the cells' margins,
// so that a size such as "47.73 KiB", most types and every date show cut. Each
// gets room for its longest usual text, and the dialog room for the columns.
void show_file_columns_whole(QFileDialog& dialog)
{
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (files == nullptr)
        return;
    const QFontMetrics metrics(files->font());
    const QString margin = QStringLiteral("MM");
    const QDateTime late(QDate(2026, 12, 31), QTime(23, 59, 59));
    const std::array<QString, 3> longest = {QStringLiteral("1023.99 MiB"), QStringLiteral("plain text document"),
                                            QLocale().toString(late, QLocale::ShortFormat)};
    for (int column = 1; column <= 3; ++column)
        files->header()->resizeSection(column, metrics.horizontalAdvance(longest[column - 1] + margin));
    // 200 pixels more for the list of places beside the files.
    dialog.resize(std::max(dialog.width(), files->header()->length() + 200), dialog.height());
}

bool run_open_dialog(Topen_dialog& dialog, QString& file_name)
{
    return dialog.run(file_name);
}

}  // namespace

void keep_no_settings()
{
    // Read when a dialog is made and written when it goes: the dialog finds none
    // and leaves none.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

Topen_dialog::Topen_dialog(QWidget* parent) : parent_(parent)
{}

// The dialog goes before the icon provider it uses.
Topen_dialog::~Topen_dialog()
{
    delete dialog_;
}

QFileDialog* Topen_dialog::dialog()
{
    // Made at the first "Otvori", not at start-up: the dialog is a large widget
    // tree that a start without an open never needs.
    if (dialog_ == nullptr) {
        dialog_ = new QFileDialog(parent_);
        dialog_->setObjectName(QStringLiteral("dialog_otvori"));
        dialog_->setFileMode(QFileDialog::AnyFile);
        dialog_->setNameFilter(QStringLiteral("Svi fajlovi (*)"));
        // In the window's language; Qt's own words in it (the columns, tooltips and
        // context menus) come from qt_words.h.
        dialog_->setLabelText(QFileDialog::LookIn, QStringLiteral("Folder:"));
        dialog_->setLabelText(QFileDialog::FileName, QStringLiteral("&Ime fajla:"));
        // Qt's type label has no buddy: an "&" there would show as itself.
        dialog_->setLabelText(QFileDialog::FileType, QStringLiteral("Vrsta fajlova:"));
        dialog_->setOption(QFileDialog::ReadOnly, true);
        dialog_->setSizeGripEnabled(true);
        // The detail view: each file's size, which a byte viewer's user looks for.
        // On a large folder it also holds the window up half as long as the list
        // view, which measures the text of every name to lay its columns out.
        dialog_->setViewMode(QFileDialog::Detail);
        show_file_columns_whole(*dialog_);
        icons_ = std::make_unique<Tname_icon_provider>();
        dialog_->setIconProvider(icons_.get());
        QObject::connect(dialog_, &QDialog::finished, dialog_, [this] { put_name_completer_away(); });
    }
    const bool save = purpose_ == pick_purpose::save;
    dialog_->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Whether to replace a file is asked by the program, once it has checked the
    // name (a file on show is refused without the question).
    dialog_->setOption(QFileDialog::DontConfirmOverwrite, save);
    // After the mode, which puts Qt's own words back on the buttons.
    dialog_->setLabelText(QFileDialog::Reject, QStringLiteral("Odustani"));
    switch (purpose_) {
    case pick_purpose::open:
        dialog_->setWindowTitle(QStringLiteral("Otvori"));
        dialog_->setLabelText(QFileDialog::Accept, QStringLiteral("&Otvori"));
        break;
    case pick_purpose::compare:
        dialog_->setWindowTitle(QStringLiteral("Uporedi sa"));
        dialog_->setLabelText(QFileDialog::Accept, QStringLiteral("&Uporedi"));
        break;
    case pick_purpose::save:
        dialog_->setWindowTitle(QCoreApplication::translate("open_dialog", "Sacuvaj izbor kao"));
        dialog_->setLabelText(QFileDialog::Accept, QCoreApplication::translate("open_dialog", "&Sacuvaj"));
        break;
    }
    // Each run starts with an empty name field, in the folder the user was in
    // last: a path typed now is the whole name, not an addition to the last one.
    if (QLineEdit* name = name_field()) {
        name->clear();
        if (QCompleter* completer = name->completer())
            completer->setWidget(name);
    }
    return dialog_;
}

bool Topen_dialog::run(QString& file_name)
{
    QFileDialog* shown = dialog();
    if (shown->exec() != QDialog::Accepted || shown->selectedFiles().isEmpty())
        return false;
    file_name = shown->selectedFiles().constFirst();
    return true;
}

QLineEdit* Topen_dialog::name_field() const
{
    return dialog_ != nullptr ? dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

void Topen_dialog::put_name_completer_away()
{
    // The name field's completer lists the folder as Qt's file model loads it,
    // and shows its popup when the load ends: after a name typed fast and Enter,
    // that is after the dialog closed, and the popup stayed over the window until
    // the next click. With no widget to complete for, a late load shows nothing.
    QLineEdit* name = name_field();
    if (QCompleter* completer = name != nullptr ? name->completer() : nullptr) {
        completer->popup()->hide();
        completer->setWidget(nullptr);
    }
}

Tseam<bool(Topen_dialog& dialog, QString& file_name)>& open_dialog()
{
    static Tseam<bool(Topen_dialog&, QString&)> dialog(run_open_dialog);
    return dialog;
}

}  // namespace vantrel
