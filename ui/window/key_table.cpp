#include "ui/window/key_table.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWidget>
#include <array>
#include <map>
#include <string>

namespace vantrel {
namespace {

// One row a key. A new command's key is one more row here, nothing else. What a
// row says, and the keys of a row without a command (words, and the menus'
// letters, which differ by language), are translated where they are shown.
constexpr auto rows = std::to_array<key_row>({
    {"Ctrl+O", "Otvori1", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara fajl")},
    {"F5", "Ponovoucitaj1", QT_TRANSLATE_NOOP("vantrel::key_table", "ponovo cita otvoreni fajl, kad se promenio na disku")},
    {"Ctrl+F", "Trazi1", QT_TRANSLATE_NOOP("vantrel::key_table", "trazi bajtove (hex), tekst ili izraz")},
    {"F3", "Trazidalje1", QT_TRANSLATE_NOOP("vantrel::key_table", "poslednja pretraga ponovo, posle bajta pod kursorom")},
    {"Shift+F3", "Trazinazad1", QT_TRANSLATE_NOOP("vantrel::key_table", "poslednja pretraga ponovo, pre bajta pod kursorom")},
    {"Ctrl+Shift+F", "Nadjisve1", QT_TRANSLATE_NOOP("vantrel::key_table", "nadje sva mesta (tekst, hex ili izraz) i izlista ih u panelu Nadjeno")},
    {"Ctrl+G", "Idina1", QT_TRANSLATE_NOOP("vantrel::key_table", "ide na bajt: broj od 0, 0x.. hex, ili +/- od kursora")},
    {"Ctrl+A", "Izaberisve1", QT_TRANSLATE_NOOP("vantrel::key_table", "izabere ceo fajl")},
    {"Ctrl+E", "Izaberi1", QT_TRANSLATE_NOOP("vantrel::key_table", "izabere bajtove od jednog mesta do drugog, ili toliko bajtova")},
    {"Ctrl+C", "Kopiraj1", QT_TRANSLATE_NOOP("vantrel::key_table", "kopira izabrane bajtove (ili bajt pod kursorom) kao hex")},
    {"Ctrl+Shift+C", "Kopirajpoziciju1", QT_TRANSLATE_NOOP("vantrel::key_table", "kopira mesto kursora u fajlu, dekadno i hex")},
    {"Ctrl+Shift+K", "Kontrolnesume1", QT_TRANSLATE_NOOP("vantrel::key_table", "kontrolne sume izabranog (ili celog fajla)")},
    {"Ctrl+Shift+S", "Sacuvajizborkao1", QT_TRANSLATE_NOOP("vantrel::key_table", "cuva izabrano (ili ceo fajl) kao novi fajl")},
    {"Ctrl+B", "Oznaci1", QT_TRANSLATE_NOOP("vantrel::key_table", "oznacava bajt pod kursorom ili izabrano, sa imenom ili bez")},
    {"F2", "Sledecaoznaka1", QT_TRANSLATE_NOOP("vantrel::key_table", "sledeca oznaka posle kursora")},
    {"Shift+F2", "Prethodnaoznaka1", QT_TRANSLATE_NOOP("vantrel::key_table", "prethodna oznaka pre kursora")},
    {"Ctrl+Shift+V", "Nalepioznake1", QT_TRANSLATE_NOOP("vantrel::key_table", "dodaje oznake iz kopiranog teksta, jednu po redu")},
    {"Ctrl+K", "Uporedisa1", QT_TRANSLATE_NOOP("vantrel::key_table", "uporedjuje otvoreni fajl sa drugim")},
    {"F7", "Sledecarazlika1", QT_TRANSLATE_NOOP("vantrel::key_table", "sledeci bajt koji se razlikuje od drugog fajla")},
    {"Shift+F7", "Prethodnarazlika1", QT_TRANSLATE_NOOP("vantrel::key_table", "prethodni bajt koji se razlikuje od drugog fajla")},
    {"Ctrl+Q", "Izlaz1", QT_TRANSLATE_NOOP("vantrel::key_table", "zatvara program")},
    {"Ctrl+H", "Hex1", QT_TRANSLATE_NOOP("vantrel::key_table", "bajtovi tabele kao hex, pa opet kao znakovi")},
    {"Ctrl+I", "Inspektor1", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara i zatvara inspektor vrednosti")},
    {"Ctrl+M", "Mapa1", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara i zatvara mapu fajla")},
    {"Ctrl+Shift+H", "Histogram1", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara i zatvara histogram vrednosti bajtova")},
    {"Ctrl+Shift+B", "Oznake1", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara i zatvara spisak oznaka")},
    {"Ctrl+Shift+N", "Niske1", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara i zatvara spisak niski (tekstova) fajla")},
    {"Ctrl+Shift+L", "Nadjeno1", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara i zatvara spisak onoga sto je Nadji sve nasao")},
    {"F1", "Tasteri1", QT_TRANSLATE_NOOP("vantrel::key_table", "ovaj spisak tastera")},
    {"F10", "taster_meni", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara meni; zatim strelice i Enter")},
    {"F6", "taster_panel_napred", QT_TRANSLATE_NOOP("vantrel::key_table", "fokus na sledeci otvoreni panel, posle poslednjeg opet na tabelu")},
    {"Shift+F6", "taster_panel_nazad", QT_TRANSLATE_NOOP("vantrel::key_table", "fokus na prethodni otvoreni panel, ili na tabelu")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Alt+E"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara meni Editor")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Alt+P"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara meni Prikaz")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Alt+M"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara meni Pomoc")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Alt+J"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara meni Jezik / Language")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Strelice"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: bajt levo, desno, gore, dole; sa ivice u susedni red ili slog")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Home / End"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: kraj prethodnog reda / pocetak sledeceg")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Ctrl+Levo / Ctrl+Desno"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: isto sto Home / End")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Tab / Shift+Tab"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: bajt napred / nazad")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "PgDown, Ctrl+PgDown"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: sledeci slog, ista kolona")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "PgUp, Ctrl+PgUp"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: prethodni slog, ista kolona")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Ctrl+Home / Ctrl+End"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: kroz gornji levi / donji desni ugao u prethodni / sledeci slog")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Klik"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: kursor na bajt pod misem")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Prevlacenje misem"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: kursor prati mis i bira bajtove sloga; van tabele ide dalje ka njemu")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Tocak misa"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: red dole / gore, kao strelice")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Shift+tasteri tabele"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: kursor ide kao bez Shift, a izbor se siri do njega")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Shift+klik"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Tabela: siri izbor do bajta pod misem")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Klik na Sledeci / Prethodni"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Slog: sledeci / prethodni slog")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Cifre"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Lista slogova: sledeci slog ciji broj pocinje otkucanim ciframa")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Strelice, PgUp, PgDown, Home, End, tocak"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Lista slogova: bira slog")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Alt+Dole, F4"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Lista slogova: otvara spisak slogova")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Mis"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Klizac: mesto u fajlu")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Strelice, Home, End"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Klizac: pocetak / kraj fajla")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "PgUp / PgDown"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Klizac: dva posto fajla napred / nazad")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Klik, prevlacenje na mapi"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Mapa: slog na tom mestu fajla, kursor u istoj celiji")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Tocak misa na mapi"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Mapa: sledeci / prethodni slog")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Strelice, PgUp, PgDown, Home, End na mapi"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Mapa: susedni odeljak, 1/16 mape, prvi / poslednji odeljak")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Ctrl+C u histogramu"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Histogram: kopira brojeve")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Klik, Enter u oznakama"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Oznake: ide na oznaku")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Delete u oznakama"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Oznake: brise izabrane oznake")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Ctrl+C u oznakama"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Oznake: kopira spisak kao tekst, koji Nalepi oznake vraca")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Klik, Enter u niskama"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Niske: ide na nisku i uokviruje je")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Ctrl+C u niskama"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Niske: kopira izabrane niske (ili sve)")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Klik, Enter u spisku Nadjeno"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Nadjeno: ide na to mesto i oznaci ga")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Ctrl+C u spisku Nadjeno"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Nadjeno: kopira izabrane redove (ili sve), red po mestu")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Prevuci fajl na prozor"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "otvara ga")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Tab / Shift+Tab u panelu"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Panel: sledece / prethodno polje, dugme ili crtez panela")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Ctrl+Shift+D u panelu"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Panel: odvaja ga u poseban prozor, ili ga vraca uz tabelu")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Ctrl+F4 u panelu"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "Panel: zatvara ga, kao Escape; fokus ide na tabelu")},
    {QT_TRANSLATE_NOOP("vantrel::key_table", "Escape"), "", QT_TRANSLATE_NOOP("vantrel::key_table", "ponistava izbor; prekida posao koji traje; zatvara panel koji ima fokus i ovaj spisak")},
});

QString from_view(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A caption as the user reads it: the mnemonic's "&" gone, "&&" one "&".
QString without_mnemonic(QString caption)
{
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

// The path to `action` among `actions` and their submenus, each step's caption
// after `above`; empty when it is not there.
QString path_to(const QList<QAction*>& actions, const QAction* action, const QString& above)
{
    for (const QAction* item : actions) {
        const QString here = above.isEmpty() ? without_mnemonic(item->text())
                                             : above + QStringLiteral(" > ") + without_mnemonic(item->text());
        if (item == action)
            return here;
        if (item->menu() != nullptr) {
            const QString deeper = path_to(item->menu()->actions(), action, here);
            if (!deeper.isEmpty())
                return deeper;
        }
    }
    return {};
}

}  // namespace

std::span<const key_row> key_table()
{
    return rows;
}

QString key_text(const key_row& row)
{
    // A command's keys are Qt's names of keys, not words of the table.
    if (!row.command.empty())
        return from_view(row.keys);
    return QCoreApplication::translate("vantrel::key_table", std::string(row.keys).c_str());
}

QString what_text(const key_row& row)
{
    return QCoreApplication::translate("vantrel::key_table", std::string(row.what).c_str());
}

void apply_key_table(QWidget& window)
{
    std::map<std::string_view, QList<QKeySequence>> keys;
    for (const key_row& row : rows) {
        if (!row.command.empty())
            keys[row.command] << QKeySequence::fromString(from_view(row.keys), QKeySequence::PortableText);
    }
    for (const auto& [command, sequences] : keys) {
        const QString name = from_view(command);
        if (auto* action = window.findChild<QAction*>(name))
            action->setShortcuts(sequences);
        else if (auto* shortcut = window.findChild<QShortcut*>(name))
            shortcut->setKeys(sequences);
    }
}

QString menu_path(const QWidget& window, const key_row& row)
{
    if (row.command.empty())
        return {};
    const QAction* action = window.findChild<QAction*>(from_view(row.command));
    if (action == nullptr)
        return {};
    // From the menu bar down: the bar's overflow menu holds its titles too.
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        const QString path = path_to(bar->actions(), action, QString());
        if (!path.isEmpty())
            return path;
    }
    return {};
}

}  // namespace vantrel
