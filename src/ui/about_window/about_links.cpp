// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_window/about_links.h"

#include "build_settings.h"
#include "platform/file_places.h"

#include <QDir>

namespace {
// The hint's second line is indented under the first, as the window was drawn.
QString TitleHint(const QString& firstLine, const QString& where)
{
    // A carriage return parts the two lines, and 16 blanks indent the address in its brackets.
    return firstLine + u'\r' + QString(16, u' ') + u'(' + where + u')';
}
} // namespace

// One choice for all four links: with a web address they all lead to the site, with an empty one
// they all lead to places on this machine. The two kinds are never mixed.
AboutLinks AboutLinksFor(const QString& webSite, const LocalPlaces& places)
{
    AboutLinks links;
    if (!webSite.isEmpty()) {
        links.title = {TitleHint(QStringLiteral("Kliknutím se připojíte na webové stránky programu"), webSite),
                       QStringLiteral("VERZANT"), QStringLiteral("Webové stránky programu"), webSite};
        // The caption shows the archive, a click opens the program's page.
        links.package = {QStringLiteral("Aktualizace programového balíku na"), webSite + QStringLiteral("/verzant.zip"),
                         QStringLiteral("Aktualizace programového balíku"), webSite + QStringLiteral("/program.html")};
        // The paths are appended with their own slash, so webSite is expected without one at its
        // end.
        links.database = {QStringLiteral("Aktualizace databáze na"), webSite + QStringLiteral("/verzant.ini"),
                          QStringLiteral("Aktualizace databáze"), webSite + QStringLiteral("/verzant.ini")};
        links.backgrounds = {QStringLiteral("Několik pozadí najdete na adrese"), webSite + QStringLiteral("/pozadi.zip"),
                             QStringLiteral("Několik pozadí ke stažení"), webSite + QStringLiteral("/pozadi.zip")};
        return links;
    }
    // Native separators are for the text shown; the link's target keeps the path as it came in
    // places.
    const QString documentation = QDir::toNativeSeparators(places.documentation);
    const QString readme = QDir(places.documentation).filePath(QStringLiteral("README.md"));
    // The final true stands in each of the local links and is left out in the web ones above.
    links.title = {TitleHint(QStringLiteral("Kliknutím otevřete popis programu"), readme), QStringLiteral("VERZANT"),
                   QStringLiteral("Popis programu"), readme, true};
    links.package = {QStringLiteral("Popis programového balíku je ve složce"), documentation,
                     QStringLiteral("Složka s popisem programu"), places.documentation, true};
    // There is nothing to download without a site, so the link names the folder where an edited
    // database belongs.
    links.database = {QStringLiteral("Upravenou databázi vložte do složky"),
                      QDir::toNativeSeparators(places.databaseFolder), QStringLiteral("Složka pro upravenou databázi"),
                      places.databaseFolder, true};
    links.backgrounds = {QStringLiteral("Několik pozadí najdete ve složce"),
                         QDir::toNativeSeparators(places.pictureFolder), QStringLiteral("Složka s pozadími"),
                         places.pictureFolder, true};
    return links;
}

LocalPlaces PlacesOnThisMachine()
{
    // Filled by position, so this order must follow the members of LocalPlaces: documentation,
    // database, pictures.
    return {file_places::DocumentationFolder(), file_places::EditedDatabaseFolder(), file_places::PictureFolder()};
}

AboutLinks AboutLinksOfThisBuild()
{
    // The local places are looked up even when a web address is set, as the argument is evaluated
    // before the choice is made. Calling AboutLinksFor directly gives the links for any other
    // address or folders.
    return AboutLinksFor(build_settings::WebSiteAddress, PlacesOnThisMachine());
}
