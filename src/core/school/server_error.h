// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every failure between the program and the school's server as a plain Czech
// sentence: what happened and what to do. The server's own text, in English
// or in the server's language, is kept only as the detail.

#include <QString>

namespace verzant::school {

// What the program was doing when it failed.
enum class ServerTask { Connecting, ReadingClass, SendingTest };

// What libpq's ping found after a failed connection.
enum class ServerReach {
    Unknown,
    Answering,   // the server runs and takes connections: the login or the database was refused
    NotNow,      // the server is starting or stopping
    NoAnswer,    // nothing answers at the address
    BadSettings, // the connection options are invalid or name no known service
    // The server answers but the TLS link the settings ask for failed:
    NoTls,                // it speaks no TLS
    UntrustedCertificate, // its certificate is signed by no authority this machine trusts
    WrongCertificateName, // its certificate is trusted but made out to another host name
};

struct ServerFailure {
    ServerTask task = ServerTask::Connecting;
    QString sqlState; // the server's SQLSTATE; empty when there is none
    ServerReach reach = ServerReach::Unknown;
    bool needsPassword = false; // the server asked for a password and none was found
    QString serverText;
};

struct CzechError {
    QString sentence; // what happened and what to do
    QString detail;   // the server's reason, its first line; may be empty
    // For one line (the history window's state).
    QString Line() const;
    // For a message box: the detail on a line of its own.
    QString BoxText() const;
};

CzechError DescribeServerFailure(const ServerFailure& failure);

// The server refused the payload itself (SQLSTATE class 22 or 23): sending it
// again cannot help.
bool IsRejection(const QString& sqlState);

// Asks libpq why a connection with these options failed: a ping, then, when
// the server answers, a connection of its own that reports the SQLSTATE of
// the refusal; when it seems not to answer, up to three connections that stop
// once past the TLS handshake, before any password is sent, tell a failed
// certificate from a missing server. Takes as long as a few connection
// attempts.
ServerFailure DiagnoseConnection(const QString& connectOptions, const QString& driverText);

// The SQLSTATE that libpq put into a message at the terse SQLSTATE verbosity
// ("FATAL:  28000"), or an empty string.
QString SqlStateInMessage(const QString& message);

// The sentences for skola.ini itself.
QString MissingConfigText();
QString BadConfigText(const QString& reason);

} // namespace verzant::school
