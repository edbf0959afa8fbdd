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
//
// A connection string is parsed by libpq itself (PQconninfoParse), after
// every ';' is read as a space as Qt's driver reads it. It is refused when it
// holds a password keyword in any spelling, or a keyword outside the list of
// allowed ones. What is passed on is built anew from the parsed values, with
// connect_timeout (a few seconds) always set and sslmode verify-full unless
// the file sets another. A service gets the same two defaults through libpq's
// environment variables, under what pg_service.conf sets.

#include <QString>
#include <QStringList>

#include <optional>

namespace verzant::school {

// The connection timeout set where the file gives none, in seconds.
inline constexpr int kConnectTimeoutSeconds = 3;

struct SchoolConfig {
    QString iniPath;        // the skola.ini it came from; empty when there is none
    QString connectOptions; // libpq keywords, "service=…" or the connection string
    QString error;          // why the file cannot be used (Czech); empty when it can
    // The sslmode in force: "verify-full" unless the file sets another;
    // empty for a service, whose pg_service.conf decides.
    QString sslMode = {};
    bool Usable() const { return !connectOptions.isEmpty() && error.isEmpty(); }
    // The connection goes without checking the server's certificate and name.
    bool WeakSsl() const { return !sslMode.isEmpty() && sslMode != QLatin1String("verify-full"); }
};

// The first skola.ini in the system configuration folders (not the user's
// own). Without one, iniPath stays empty and nothing is sent.
SchoolConfig LoadSchoolConfig();
// The same for one given file.
SchoolConfig ReadSchoolConfig(const QString& iniPath);

// The keywords of a libpq "key=value" connection string as libpq's own
// grammar splits it, lower-cased, or nothing when it is malformed. Values may
// be quoted with '…' and hold \' and \\.
std::optional<QStringList> ConnectionKeywords(const QString& connection);

// The first skola.ini of the system configuration folders (not the user's
// own); empty when there is none.
QString SchoolIniPath();
// The first file of that name the school put where skola.ini goes
// (verzant/<fileName> of the system configuration folders); empty when none.
QString SystemConfigFile(const QString& fileName);

// [Hodnoceni] tolerantni of the school's skola.ini: whether every student's
// answers are judged tolerantly, as the school decided; nothing when the
// file does not say (or says something that is no flag, or cannot be read).
std::optional<bool> SchoolTolerantJudging();
std::optional<bool> ReadTolerantJudging(const QString& iniPath);

// The line the history window's sending state adds for a weak sslmode;
// empty when the connection is checked in full.
QString WeakSslText(const SchoolConfig& config);

} // namespace verzant::school
