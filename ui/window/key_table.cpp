/*
 * Holds the table of keys and mouse actions and its three uses. key_table() hands out the rows in
 * order. apply_key_table() gathers each command's keys and gives them to the window's QAction or
 * QShortcut with that objectName. menu_path() finds a command's action under the menu bar by
 * walking the menus depth first and joining the captions with " > ". Rows with an empty command
 * are only listed: they set no key and have no menu path.
 */
#include "ui/window/key_table.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWidget>
#include <array>
#include <map>

namespace vantrel {
namespace {

// One row a key. A new command's key is one more row here, nothing else.
constexpr auto rows = std::to_array<key_row>({
    {"Ctrl+O", "Otvori1", "otvara fajl"},
    {"F5", "Ponovoucitaj1", "ponovo cita otvoreni fajl, kad se promenio na disku"},
    {"Ctrl+F", "Trazi1", "trazi bajtove (hex) ili tekst"},
    {"F3", "Trazidalje1", "poslednja pretraga ponovo, posle bajta pod kursorom"},
    {"Shift+F3", "Trazinazad1", "poslednja pretraga ponovo, pre bajta pod kursorom"},
    {"Ctrl+G", "Idina1", "ide na bajt: broj od 0, 0x.. hex, ili +/- od kursora"},
    {"Ctrl+A", "Izaberisve1", "izabere ceo fajl"},
    {"Ctrl+E", "Izaberi1", "izabere bajtove od jednog mesta do drugog, ili toliko bajtova"},
    {"Ctrl+C", "Kopiraj1", "kopira izabrane bajtove (ili bajt pod kursorom) kao hex"},
    {"Ctrl+Shift+C", "Kopirajpoziciju1", "kopira mesto kursora u fajlu, dekadno i hex"},
    {"Ctrl+Shift+K", "Kontrolnesume1", "kontrolne sume izabranog (ili celog fajla)"},
    {"Ctrl+Shift+S", "Sacuvajizborkao1", "cuva izabrano (ili ceo fajl) kao novi fajl"},
    {"Ctrl+B", "Oznaci1", "oznacava bajt pod kursorom ili izabrano, sa imenom ili bez"},
    {"F2", "Sledecaoznaka1", "sledeca oznaka posle kursora"},
    {"Shift+F2", "Prethodnaoznaka1", "prethodna oznaka pre kursora"},
    {"Ctrl+Shift+V", "Nalepioznake1", "dodaje oznake iz kopiranog teksta, jednu po redu"},
    {"Ctrl+K", "Uporedisa1", "uporedjuje otvoreni fajl sa drugim"},
    {"F7", "Sledecarazlika1", "sledeci bajt koji se razlikuje od drugog fajla"},
    {"Shift+F7", "Prethodnarazlika1", "prethodni bajt koji se razlikuje od drugog fajla"},
    {"Ctrl+Q", "Izlaz1", "zatvara program"},
    {"Ctrl+H", "Hex1", "bajtovi tabele kao hex, pa opet kao znakovi"},
    {"Ctrl+I", "Inspektor1", "otvara i zatvara inspektor vrednosti"},
    {"Ctrl+M", "Mapa1", "otvara i zatvara mapu fajla"},
    {"Ctrl+Shift+H", "Histogram1", "otvara i zatvara histogram vrednosti bajtova"},
    {"Ctrl+Shift+B", "Oznake1", "otvara i zatvara spisak oznaka"},
    {"Ctrl+Shift+N", "Niske1", "otvara i zatvara spisak niski (tekstova) fajla"},
    {"F1", "Tasteri1", "ovaj spisak tastera"},
    {"F10", "taster_meni", "otvara meni; zatim strelice i Enter"},
    {"F6", "taster_panel_napred", "fokus na sledeci otvoreni panel, posle poslednjeg opet na tabelu"},
    {"Shift+F6", "taster_panel_nazad", "fokus na prethodni otvoreni panel, ili na tabelu"},
    {"Alt+E", "", "otvara meni Editor"},
    {"Alt+P", "", "otvara meni Prikaz"},
    {"Alt+M", "", "otvara meni Pomoc"},
    {"Strelice", "", "Tabela: bajt levo, desno, gore, dole; sa ivice u susedni red ili slog"},
    {"Home / End", "", "Tabela: kraj prethodnog reda / pocetak sledeceg"},
    {"Ctrl+Levo / Ctrl+Desno", "", "Tabela: isto sto Home / End"},
    {"Tab / Shift+Tab", "", "Tabela: bajt napred / nazad"},
    {"PgDown, Ctrl+PgDown", "", "Tabela: sledeci slog, ista kolona"},
    {"PgUp, Ctrl+PgUp", "", "Tabela: prethodni slog, ista kolona"},
    {"Ctrl+Home / Ctrl+End", "", "Tabela: kroz gornji levi / donji desni ugao u prethodni / sledeci slog"},
    {"Klik", "", "Tabela: kursor na bajt pod misem"},
    {"Prevlacenje misem", "", "Tabela: kursor prati mis i bira bajtove sloga; van tabele ide dalje ka njemu"},
    {"Tocak misa", "", "Tabela: red dole / gore, kao strelice"},
    {"Shift+tasteri tabele", "", "Tabela: kursor ide kao bez Shift, a izbor se siri do njega"},
    {"Shift+klik", "", "Tabela: siri izbor do bajta pod misem"},
    {"Klik na Sledeci / Prethodni", "", "Slog: sledeci / prethodni slog"},
    {"Cifre", "", "Lista slogova: sledeci slog ciji broj pocinje otkucanim ciframa"},
    {"Strelice, PgUp, PgDown, Home, End, tocak", "", "Lista slogova: bira slog"},
    {"Alt+Dole, F4", "", "Lista slogova: otvara spisak slogova"},
    {"Mis", "", "Klizac: mesto u fajlu"},
    {"Strelice, Home, End", "", "Klizac: pocetak / kraj fajla"},
    {"PgUp / PgDown", "", "Klizac: dva posto fajla napred / nazad"},
    {"Klik, prevlacenje na mapi", "", "Mapa: slog na tom mestu fajla, kursor u istoj celiji"},
    {"Tocak misa na mapi", "", "Mapa: sledeci / prethodni slog"},
    {"Strelice, PgUp, PgDown, Home, End na mapi", "", "Mapa: susedni odeljak, 1/16 mape, prvi / poslednji odeljak"},
    {"Ctrl+C u histogramu", "", "Histogram: kopira brojeve"},
    {"Klik, Enter u oznakama", "", "Oznake: ide na oznaku"},
    {"Delete u oznakama", "", "Oznake: brise izabrane oznake"},
    {"Ctrl+C u oznakama", "", "Oznake: kopira spisak kao tekst, koji Nalepi oznake vraca"},
    {"Klik, Enter u niskama", "", "Niske: ide na nisku i uokviruje je"},
    {"Ctrl+C u niskama", "", "Niske: kopira izabrane niske (ili sve)"},
    {"Prevuci fajl na prozor", "", "otvara ga"},
    {"Tab / Shift+Tab u panelu", "", "Panel: sledece / prethodno polje, dugme ili crtez panela"},
    {"Ctrl+Shift+D u panelu", "", "Panel: odvaja ga u poseban prozor, ili ga vraca uz tabelu"},
    {"Ctrl+F4 u panelu", "", "Panel: zatvara ga, kao Escape; fokus ide na tabelu"},
    {"Escape", "", "ponistava izbor; prekida posao koji traje; zatvara panel koji ima fokus i ovaj spisak"},
});

// Converts by explicit length, because a string_view's bytes need not end in a null.
QString from_view(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A caption as the user reads it: the mnemonic's "&" gone, "&&" one "&".
QString without_mnemonic(QString caption)
{
    // "&&" is parked as \x01 so that removing the remaining "&" does not eat the literal one:
    // "&Save && Close" becomes "&Save \x01 Close", then "Save \x01 Close", then "Save & Close". A
    // caption that already holds \x01 would come out with an "&" there.
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

// The path to `action` among `actions` and their submenus, each step's caption
// after `above`; empty when it is not there.
QString path_to(const QList<QAction*>& actions, const QAction* action, const QString& above)
{
    // Depth first, in menu order; the first match wins, and each level adds its caption to the
    // path.
    for (const QAction* item : actions) {
        // At the top level `above` is empty, so the path starts without a separator.
        const QString here = above.isEmpty() ? without_mnemonic(item->text())
                                             : above + QStringLiteral(" > ") + without_mnemonic(item->text());
        if (item == action)
            return here;
        // An item with a submenu is compared itself first, so the path to a submenu's own action
        // ends at its caption.
        if (item->menu() != nullptr) {
            const QString deeper = path_to(item->menu()->actions(), action, here);
            // An empty result means the action is not in that branch, so the search goes on with
            // the next sibling.
            if (!deeper.isEmpty())
                return deeper;
        }
    }
    // The result is also empty when `actions` is empty.
    return {};
}

}  // namespace

std::span<const key_row> key_table()
{
    // A span over the static array, valid for the whole run.
    return rows;
}

void apply_key_table(QWidget& window)
{
    // Keys are gathered per command before any are set, so a command named on two rows gets both
    // keys in row order instead of the second replacing the first.
    std::map<std::string_view, QList<QKeySequence>> keys;
    for (const key_row& row : rows) {
        // Rows without a command are only listed in the help and set nothing.
        if (!row.command.empty())
            keys[row.command] << QKeySequence::fromString(from_view(row.keys), QKeySequence::PortableText);
    }
    for (const auto& [command, sequences] : keys) {
        const QString name = from_view(command);
        // A QAction with the name is used first; a QShortcut only when no action has the name;
        // with neither, the command is passed over without notice.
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
    // Only a QAction is searched for, so a command held by a QShortcut has no menu path.
    const QAction* action = window.findChild<QAction*>(from_view(row.command));
    if (action == nullptr)
        return {};
    // From the menu bar down: the bar's overflow menu holds its titles too.
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        // Every menu bar among the window's descendants is tried; the first one that yields a path
        // wins.
        const QString path = path_to(bar->actions(), action, QString());
        if (!path.isEmpty())
            return path;
    }
    // Empty when the action sits under no menu bar, for example an action only added to the window
    // itself.
    return {};
}

}  // namespace vantrel
