// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Settings of this build: where the program's pages live on the web and the
// credit line of the main window.
namespace build_settings {

inline const QString WebSiteAddress = QStringLiteral("http://verzant.example");
inline const QString WebPageAddress = WebSiteAddress + QStringLiteral("/autor.html");
inline const QString ProgramPageAddress = WebSiteAddress + QStringLiteral("/program.html");
inline const QString PackageAddress = WebSiteAddress + QStringLiteral("/verzant.zip");
inline const QString DatabaseAddress = WebSiteAddress + QStringLiteral("/verzant.ini");
inline const QString BackgroundsAddress = WebSiteAddress + QStringLiteral("/pozadi.zip");
inline const QString DatabasePageAddress = WebSiteAddress + QStringLiteral("/databaze.html");
inline const QString CreditLine = QStringLiteral("V e r z a n t   t e a m   2 0 2 6");
inline const QString AuthorName = QStringLiteral("Verzant");
inline const QString CollaboratorName = QStringLiteral("učitelé ČJ");

} // namespace build_settings
