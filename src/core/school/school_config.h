// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a school's server is: skola.ini, put by the school's administrator
// into a system configuration folder (/etc/xdg/verzant/skola.ini):
//
//     [Skola]
//     sluzba=verzant                          ; a service of libpq's pg_service.conf
//     spojeni=host=db.skola.cz dbname=skola   ; or a connection string
//
//     [Hodnoceni]
//     tolerantni=1                            ; names judged tolerantly for every student
//
// Passwords never go into this file: libpq takes them from ~/.pgpass, or the
// server authenticates by peer, certificate or Kerberos.

#include <QString>

#include <optional>

namespace verzant::school {

struct SchoolConfig {
    QString iniPath;        // the skola.ini it came from; empty when there is none
    QString connectOptions; // libpq keywords, "service=…" or the connection string
    QString error;          // why the file cannot be used (Czech); empty when it can
    bool Usable() const { return !connectOptions.isEmpty() && error.isEmpty(); }
};

// The first skola.ini in the system configuration folders (not the user's
// own). Without one, iniPath stays empty and nothing is sent.
SchoolConfig LoadSchoolConfig();
// The same for one given file.
SchoolConfig ReadSchoolConfig(const QString& iniPath);

// The keywords of a libpq "key=value" connection string, or nothing when it
// is malformed. Values may be quoted with '…' and hold \' and \\.
std::optional<QStringList> ConnectionKeywords(const QString& connection);

// The first skola.ini of the system configuration folders (not the user's
// own); empty when there is none.
QString SchoolIniPath();

// [Hodnoceni] tolerantni of the school's skola.ini: whether every student's
// answers are judged tolerantly, as the school decided; nothing when the
// file does not say (or says something that is no flag, or cannot be read).
std::optional<bool> SchoolTolerantJudging();
std::optional<bool> ReadTolerantJudging(const QString& iniPath);

} // namespace verzant::school
