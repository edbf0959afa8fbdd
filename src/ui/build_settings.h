// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Settings of this build: where the program's pages live on the web and the
// credit line of the main window.
namespace build_settings {

// The program's web site, without a trailing slash; empty when the build has
// none, and the program then points at this machine's folders instead. The
// about window's addresses on the site are in about_window/about_links.cpp.
inline const QString WebSiteAddress = QStringLiteral(VERZANT_WEB_SITE);
inline bool HasWebSite()
{
    return !WebSiteAddress.isEmpty();
}
inline const QString WebPageAddress = WebSiteAddress + QStringLiteral("/autor.html");
inline const QString DatabasePageAddress = WebSiteAddress + QStringLiteral("/databaze.html");
// The installed documentation (README.md) from the program's folder.
inline const QString DocumentationFromProgram = QStringLiteral(VERZANT_DOCS_FROM_PROGRAM);
inline const QString CreditLine = QStringLiteral("V e r z a n t   t e a m   2 0 2 6");
inline const QString AuthorName = QStringLiteral("Verzant");
inline const QString CollaboratorName = QStringLiteral("učitelé ČJ");

} // namespace build_settings
