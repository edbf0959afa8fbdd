// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One short connection to the school's server through libpq, for one round
// of sends. Statements go with PQsendQueryParams, the values as parameters
// of an unnamed statement: nothing is pasted into SQL, and nothing outlives
// the transaction, so the connection works through PgBouncer's transaction
// pooling. Every wait has a deadline: a server that stops answering costs a
// round, never the thread.

#include "school/server_error.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct pg_conn;

namespace verzant::school {

struct Libpq;

struct ServerReply {
    bool ok = false;
    QString value;    // the first column of the first row
    QString sqlState; // the server's SQLSTATE on failure; empty when the connection broke
    QString message;  // the server's primary message, or libpq's
    bool connectionLost = false;
};

class ServerSession {
public:
    // Connects with the libpq keywords; on failure returns null and fills
    // `failure` (the SQLSTATE of the refusal, or what a ping found).
    static std::unique_ptr<ServerSession> Connect(const QString& connectOptions, ServerFailure& failure,
                                                  int timeoutMs = 30000);
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // Runs one statement with at most one text parameter ($1).
    ServerReply Call(const char* sql, const std::optional<QByteArray>& parameter = std::nullopt,
                     int timeoutMs = 60000);
    bool Broken() const;

private:
    ServerSession(const Libpq& pq, pg_conn* connection) : pq_(pq), connection_(connection) {}
    const Libpq& pq_;
    pg_conn* connection_;
};

// The SQLSTATE in a libpq message of the verbose form ("FATAL:  53300: …"),
// and the message without it.
QString SqlStateOfVerboseMessage(const QString& message);
QString WithoutSqlState(const QString& message);

} // namespace verzant::school
