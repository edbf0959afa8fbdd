// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Whose print-outs they are: the student's name on every page, and a part of
// the suggested file names, so that thirty print-outs handed to one teacher
// can be told apart.
namespace verzant::student {

// The login's full name from the system (the first field of its GECOS entry),
// else the login itself.
QString SystemFullName();

// The name the print-outs carry: the one set in this run (from the settings
// or the menu), else the system's.
QString Name();
// An empty or blank name goes back to the system's.
void SetName(const QString& name);
// Whether a name was set (it is then kept in the settings).
bool NameWasSet();

// The name for a file name: its last word (the surname) in lower-case ASCII
// letters and digits ("Jana Nováková" -> "novakova"); empty when nothing of
// it is left.
QString FileNamePart(const QString& name);

// "vysledky-novakova-2027-01-03.pdf", or "vysledky-2027-01-03.pdf" without a
// usable name.
QString SuggestedFileName(const QString& prefix, const QString& name, const QString& isoDate);

} // namespace verzant::student
