/*
 * Builds the window title and the fifth status panel's notice for the file on show from its name
 * as the system gives it. Both functions only return values, which the window then applies.
 */
#include "ui/window/shown_file.h"

#include "ui/base/file_names.h"
#include "ui/window/version.h"

namespace vantrel {

QString title_with(const std::string& name, const std::string& compared)
{
    // With an empty compared name only one name is shown; with "a.bin" and "b.bin" both are joined
    // as "a.bin : b.bin" before the caption.
    const QString names = compared.empty()
                              ? shown_file_name(name)
                              : QStringLiteral("%1 : %2").arg(shown_file_name(name), shown_file_name(compared));
    return names + QStringLiteral(" - ") + QString::fromLatin1(editor_caption);
}

file_notice notice_for(file_change change, const std::string& name)
{
    const QString path = shown_name(name);
    switch (change) {
    // No change: no text and no icon, but the tooltip still gives the path.
    case file_change::none: return {QString(), false, path};
    case file_change::changed:
        return {QStringLiteral("Promenjen, F5"), true,
                QStringLiteral("Fajl je na disku promenjen (velicina ili vreme izmene) posle citanja. "
                               "Prikazano je ono sto je procitano; F5 ga cita ponovo.\n") +
                    path};
    case file_change::replaced:
        return {QStringLiteral("Zamenjen"), true,
                QStringLiteral("Pod imenom fajla je sada drugi fajl. Prikazan je onaj koji je otvoren; "
                               "novi se otvara sa Otvori.\n") +
                    path};
    case file_change::deleted:
        return {QStringLiteral("Obrisan"), true,
                QStringLiteral("Fajl je obrisan sa diska. Prikazan je i dalje, dok je otvoren.\n") + path};
    }
    // Reached only for a value outside the listed cases, which is then answered as for none.
    return {QString(), false, path};
}

}  // namespace vantrel
