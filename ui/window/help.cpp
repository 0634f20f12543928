/*
 * Builds the two Pomoc commands: a non-modal table of keys filled from key_table(), with each
 * row's menu path, and the about box, whose rich text joins the version, the homepage and the
 * built-in license. Thelp makes the keys window on the first show_keys() and holds it in a
 * QPointer, which turns null if that window is destroyed, so the next call builds a new one. The
 * about box is shown through the about_box() seam, so the showing can be replaced while
 * about_text() stays the same.
 */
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

#include "ui/window/key_table.h"
#include "ui/window/version.h"

namespace vantrel {
namespace {

// Converts by explicit length, because a string_view's UTF-8 bytes need not end in a null.
QString from_view(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The license as its paragraphs: the lines of each joined, so that the box wraps
// them at its own width.
QString license_text()
{
    QFile file(QStringLiteral(":/texts/LICENSE"));
    // If the resource cannot be opened, the license part is empty and the about text ends in an
    // empty paragraph.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList paragraphs;
    // Blank lines split paragraphs, and simplified() turns each paragraph's line breaks and runs
    // of spaces into single spaces. For example, "a\nb\n\nc" gives "a b" and "c", which are joined
    // back as "a b\n\nc".
    for (const QString& block : QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        paragraphs << block.simplified();
    return paragraphs.join(QStringLiteral("\n\n"));
}

// This is the default action of the about_box() seam: a modal box, shown by exec() over `parent`.
void show_about_box(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("O programu"), text, QMessageBox::Ok, parent);
    box.setIconPixmap(QIcon(QStringLiteral(":/icons/vantrel-32.png")).pixmap(32, 32));
    // Rich text renders the paragraphs and the link; browser interaction lets the user click the
    // link and select the text.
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
    setWindowTitle(QStringLiteral("Tasteri"));
    setModal(false);

    const std::span<const key_row> rows = key_table();
    list_->setColumnCount(3);
    // One table row for each key_table() row, in the same order.
    list_->setRowCount(static_cast<int>(rows.size()));
    list_->setHorizontalHeaderLabels({QStringLiteral("Taster"), QStringLiteral("Radnja"), QStringLiteral("Meni")});
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setWordWrap(false);
    for (int r = 0; r < list_->rowCount(); ++r) {
        const key_row& row = rows[static_cast<std::size_t>(r)];
        list_->setItem(r, 0, new QTableWidgetItem(from_view(row.keys)));
        list_->setItem(r, 1, new QTableWidgetItem(from_view(row.what)));
        // This cell stays empty for rows without a command and for actions that no menu bar holds.
        list_->setItem(r, 2, new QTableWidgetItem(menu_path(*main, row)));
    }
    // Columns are sized to their contents before the last one stretches, so the first two keep
    // their natural width.
    list_->resizeColumnsToContents();
    list_->resizeRowsToContents();
    list_->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Zatvori"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);

    // Every column whole and, where the screen has the room, every row.
    const int frame = 2 * list_->frameWidth();
    // The width is the sum of the sections, plus both sides of the frame, plus the width of a
    // vertical scrollbar, so the columns stay whole even when a scrollbar appears.
    const int width = list_->horizontalHeader()->length() + frame + list_->verticalScrollBar()->sizeHint().width();
    const int height = list_->horizontalHeader()->height() + list_->verticalHeader()->length() + frame;
    list_->setMinimumWidth(width);
    const QScreen* screen = main->screen();
    // The limit is three quarters of the available screen height: with 1040 pixels available, a
    // 1500-pixel table gets a minimum of 780 and scrolls. With no screen, the table's own height
    // is used.
    const int room = screen != nullptr ? screen->availableGeometry().height() * 3 / 4 : height;
    list_->setMinimumHeight(std::min(height, room));
}

QString about_text()
{
    const QString address = QStringLiteral(VANTREL_HOMEPAGE);
    // The address fills both the href and the visible text. The license is escaped before its
    // blank lines become paragraph breaks, so a "<" in it shows as itself.
    return QStringLiteral("<p><b>Vantrel %1</b></p>"
                          "<p>Pregled bajtova bilo kog fajla, slog po slog od 256 bajtova. Fajl se samo cita.</p>"
                          "<p><a href=\"%2\">%2</a></p>")
               .arg(QString::fromLatin1(program_version), address) +
           QStringLiteral("<p>") +
           license_text().toHtmlEscaped().replace(QStringLiteral("\n\n"), QStringLiteral("</p><p>")) +
           QStringLiteral("</p>");
}

Tseam<void(QWidget* parent, const QString& text)>& about_box()
{
    // Function-local static: it is made on the first call and shared by every caller after that.
    static Tseam<void(QWidget*, const QString&)> box(show_about_box);
    return box;
}

Thelp::Thelp(QWidget* window) : QObject(window), window_(window)
{}

void Thelp::show_keys()
{
    if (keys_ == nullptr)
        keys_ = new Tkeys_window(window_);
    // Raising and activating brings an already open list in front of the main window and gives it
    // focus.
    keys_->show();
    keys_->raise();
    keys_->activateWindow();
}

void Thelp::show_about()
{
    about_box()(window_, about_text());
}

}  // namespace vantrel
