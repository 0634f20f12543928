#include "ui/window/help.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/base/language.h"
#include "ui/window/key_table.h"
#include "ui/window/version.h"

namespace vantrel {
namespace {

// The license as its paragraphs: the lines of each joined, so that the box wraps
// them at its own width.
QString license_text()
{
    QFile file(QStringLiteral(":/texts/LICENSE"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList paragraphs;
    for (const QString& block : QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        paragraphs << block.simplified();
    return paragraphs.join(QStringLiteral("\n\n"));
}

void show_about_box(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, Thelp::tr("O programu"), text, QMessageBox::Ok, parent);
    box.setIconPixmap(QIcon(QStringLiteral(":/icons/vantrel-32.png")).pixmap(32, 32));
    box.setTextFormat(Qt::RichText);
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The address opens in the user's browser.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setOpenExternalLinks(true);
    box.exec();
}

}  // namespace

Tkeys_window::Tkeys_window(QWidget* main) : QDialog(main), list_(new QTableWidget(this))
{
    setObjectName(QStringLiteral("prozor_tasteri"));
    setModal(false);

    list_->setColumnCount(3);
    list_->setRowCount(static_cast<int>(key_table().size()));
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setWordWrap(false);
    list_->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);

    // After a change of language the window's menus, which the list names, have
    // their new captions by the time it is filled anew (help.h).
    keep_translated(this, [this, main, close] {
        setWindowTitle(tr("Tasteri"));
        // What a screen reader calls the list.
        list_->setAccessibleName(tr("Tasteri"));
        close->setText(tr("Zatvori"));
        fill(*main);
    });
}

void Tkeys_window::fill(const QWidget& main)
{
    const std::span<const key_row> rows = key_table();
    list_->setHorizontalHeaderLabels({tr("Taster"), tr("Radnja"), tr("Meni")});
    for (int r = 0; r < list_->rowCount(); ++r) {
        const key_row& row = rows[static_cast<std::size_t>(r)];
        list_->setItem(r, 0, new QTableWidgetItem(key_text(row)));
        list_->setItem(r, 1, new QTableWidgetItem(what_text(row)));
        list_->setItem(r, 2, new QTableWidgetItem(menu_path(main, row)));
    }
    list_->resizeColumnsToContents();
    list_->resizeRowsToContents();

    // Every column whole and, where the screen has the room, every row.
    const int frame = 2 * list_->frameWidth();
    const int width = list_->horizontalHeader()->length() + frame + list_->verticalScrollBar()->sizeHint().width();
    const int height = list_->horizontalHeader()->height() + list_->verticalHeader()->length() + frame;
    list_->setMinimumWidth(width);
    const QScreen* screen = main.screen();
    const int room = screen != nullptr ? screen->availableGeometry().height() * 3 / 4 : height;
    list_->setMinimumHeight(std::min(height, room));
}

QString about_text()
{
    const QString address = QStringLiteral(VANTREL_HOMEPAGE);
    return QStringLiteral("<p><b>Vantrel %1</b></p><p>%2</p><p><a href=\"%3\">%3</a></p>")
               .arg(QString::fromLatin1(program_version),
                    Thelp::tr("Pregled bajtova bilo kog fajla, slog po slog od 256 bajtova. Fajl se samo cita."),
                    address) +
           QStringLiteral("<p>") +
           license_text().toHtmlEscaped().replace(QStringLiteral("\n\n"), QStringLiteral("</p><p>")) +
           QStringLiteral("</p>");
}

Tseam<void(QWidget* parent, const QString& text)>& about_box()
{
    static Tseam<void(QWidget*, const QString&)> box(show_about_box);
    return box;
}

Thelp::Thelp(QWidget* window) : QObject(window), window_(window)
{}

void Thelp::show_keys()
{
    if (keys_ == nullptr)
        keys_ = new Tkeys_window(window_);
    keys_->show();
    keys_->raise();
    keys_->activateWindow();
}

void Thelp::show_about()
{
    about_box()(window_, about_text());
}

}  // namespace vantrel
