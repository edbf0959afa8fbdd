// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school/server_session.h"

#include "school/libpq_library.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <poll.h>

namespace verzant::school {

namespace {

// Opens one libpq connection against a deadline and runs statements on it, turning libpq's results
// and error texts into plain Qt values. Connect drives the handshake step by step, sleeping in
// WaitFor between steps, and yields either a session that owns the connection or a filled failure.
// Call sends one statement, waits for its reply the same way, then reads the results to the end
// before it judges success. Both read SQLSTATEs out of messages with the pattern below, which fits
// only the verbose form that Connect switches on. A session does not reconnect: once a reply says
// the connection is lost, a new session is needed.
const QRegularExpression& VerboseCode()
{
    // The colon and space after the five characters are required, so the terse form "FATAL:
    // 28000" does not match.
    static const QRegularExpression code(QStringLiteral("(?:FATAL|ERROR|PANIC):\\s+([0-9A-Z]{5}):\\s"));
    return code;
}

// Waits for the socket; false when the deadline passed first.
bool WaitFor(int socket, short events, const QElapsedTimer& started, int timeoutMs)
{
    // Each poll lasts a second at most and the time left is worked out anew, so a poll that ends
    // with nothing ready cannot stretch the deadline.
    for (;;) {
        const qint64 left = timeoutMs - started.elapsed();
        if (left <= 0)
            return false;
        pollfd wanted{.fd = socket, .events = events, .revents = 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left < 1000 ? left : 1000));
        // A poll error (-1) also counts as ready: the caller's next libpq call then meets the
        // socket's state and reports it.
        if (ready != 0)
            return true;
    }
}

} // namespace

// Gives the first code in the message, or an empty string when no severity word is followed by
// one.
QString SqlStateOfVerboseMessage(const QString& message)
{
    const QRegularExpressionMatch match = VerboseCode().match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Cuts the code with its colon and one space, seven characters: "FATAL:  08P01:
// query_wait_timeout" becomes "FATAL:  query_wait_timeout". A message without a code comes back
// unchanged.
QString WithoutSqlState(const QString& message)
{
    QString text = message;
    const QRegularExpressionMatch match = VerboseCode().match(text);
    if (match.hasMatch())
        text.remove(match.capturedStart(1), match.capturedLength(1) + 2);
    return text;
}

std::unique_ptr<ServerSession> ServerSession::Connect(const QString& connectOptions, ServerFailure& failure,
                                                      int timeoutMs)
{
    // The caller's struct may hold an earlier failure, and the branches below set only some of its
    // fields.
    failure = ServerFailure{.task = ServerTask::Connecting, .sqlState = {}, .reach = ServerReach::Unknown,
                            .needsPassword = false, .serverText = {}};
    const Libpq* const pq = OpenLibpq();
    if (pq == nullptr) {
        failure.serverText = QStringLiteral("libpq.so.5 nelze otevřít");
        return nullptr;
    }
    // Qt's driver reads ";" as a space between options, and skola.ini was
    // written for it: so does this.
    const QByteArray options = QString(connectOptions).replace(u';', u' ').toUtf8();
    // Null means only that libpq could not allocate. Invalid options give an object in state
    // CONNECTION_BAD, which the loop below lets through to the error handling.
    pg_conn* connection = pq->connectStart(options.constData());
    if (connection == nullptr) {
        failure.serverText = QStringLiteral("out of memory");
        return nullptr;
    }
    // The verbose form carries the SQLSTATE of a refused connection.
    pq->setErrorVerbosity(connection, PQERRORS_VERBOSE);
    // libpq asks to be treated, before the first connectPoll, as if it had last asked for a
    // writable socket.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    QElapsedTimer started;
    started.start();
    bool late = false;
    // The status is checked before the first wait because a connection that failed at the start
    // has no socket to wait on.
    while (pq->status(connection) != CONNECTION_BAD && polling != PGRES_POLLING_OK &&
           polling != PGRES_POLLING_FAILED) {
        // The socket is fetched anew each time: libpq may change it between polls, for example
        // when it tries another address.
        if (!WaitFor(pq->socket(connection), polling == PGRES_POLLING_READING ? POLLIN : POLLOUT, started,
                     timeoutMs)) {
            late = true;
            break;
        }
        polling = pq->connectPoll(connection);
    }
    // From here the session owns the connection and its destructor closes it; each path below must
    // call finish itself.
    if (!late && polling == PGRES_POLLING_OK && pq->status(connection) == CONNECTION_OK)
        return std::unique_ptr<ServerSession>(new ServerSession(*pq, connection));
    // The message and the password flag belong to the connection, so both are read before finish
    // frees it.
    const QString message = QString::fromUtf8(pq->errorMessage(connection));
    failure.sqlState = SqlStateOfVerboseMessage(message);
    failure.needsPassword = pq->connectionNeedsPassword(connection) != 0;
    pq->finish(connection);
    // A missed deadline is judged first, then a SQLSTATE, which proves that the server answered.
    // When only the password is missing, reach stays Unknown and needsPassword carries the reason.
    if (late) {
        failure.reach = ServerReach::NoAnswer;
        failure.serverText = QStringLiteral("timeout expired");
    } else if (!failure.sqlState.isEmpty()) {
        failure.reach = ServerReach::Answering;
        failure.serverText = WithoutSqlState(message);
    } else if (!failure.needsPassword) {
        // No reason from the server: a ping tells a server that is down from
        // settings that name none.
        failure = DiagnoseConnection(connectOptions, message);
    } else {
        failure.serverText = message;
    }
    return nullptr;
}

ServerSession::~ServerSession() { pq_.finish(connection_); }

// Reads the state libpq last recorded, without asking the server, so a dead link shows only after
// a send or a read has failed.
bool ServerSession::Broken() const { return pq_.status(connection_) != CONNECTION_OK; }

ServerReply ServerSession::Call(const char* sql, const std::optional<QByteArray>& parameter, int timeoutMs)
{
    ServerReply reply;
    // The value goes in text format, which libpq reads up to the terminating zero; the pointer
    // stays valid because the caller's parameter outlives the call.
    const char* values[1] = {parameter ? parameter->constData() : nullptr};
    const int lengths[1] = {parameter ? static_cast<int>(parameter->size()) : 0};
    const int formats[1] = {0};
    QElapsedTimer started;
    started.start();
    const auto lost = [&](const QString& why) {
        reply.connectionLost = true;
        reply.message = why.isEmpty() ? QString::fromUtf8(pq_.errorMessage(connection_)).trimmed() : why;
        return reply;
    };
    if (pq_.sendQueryParams(connection_, sql, parameter ? 1 : 0, nullptr, values, lengths, formats, 0) == 0)
        return lost({});
    const int socket = pq_.socket(connection_);
    // getResult would block while libpq is busy, so input is collected here first, under the
    // deadline.
    while (pq_.isBusy(connection_) != 0) {
        if (!WaitFor(socket, POLLIN, started, timeoutMs)) {
            // This code is set here, not sent by the server, so a timeout can be told from a link
            // that broke without one.
            reply.sqlState = QStringLiteral("57014");
            return lost(QStringLiteral("no reply in time"));
        }
        if (pq_.consumeInput(connection_) == 0)
            return lost({});
    }
    bool first = true;
    bool laterError = false;
    // libpq takes no new statement until getResult has returned null, so the loop runs on after
    // the first result, which alone supplies the value or the error.
    while (PGresult* result = pq_.getResult(connection_)) {
        if (!first && pq_.resultStatus(result) == PGRES_FATAL_ERROR)
            laterError = true;
        if (first) {
            first = false;
            const ExecStatusType status = pq_.resultStatus(result);
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                reply.ok = true;
                // No row leaves the value empty with ok still true, and an SQL null reads as an
                // empty string too.
                if (status == PGRES_TUPLES_OK && pq_.ntuples(result) > 0)
                    reply.value = QString::fromUtf8(pq_.getvalue(result, 0, 0));
            } else {
                const char* state = pq_.resultErrorField(result, PG_DIAG_SQLSTATE);
                // Either field may be null when libpq made the error itself; the connection's
                // message then stands in.
                const char* primary = pq_.resultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
                reply.sqlState = state ? QString::fromLatin1(state) : QString();
                reply.message = primary ? QString::fromUtf8(primary)
                                        : QString::fromUtf8(pq_.errorMessage(connection_)).trimmed();
            }
        }
        // The strings above were copied into QStrings, so nothing points into the result once it
        // is freed.
        pq_.clear(result);
    }
    // The statement's own result comes before its commit (at the protocol's
    // Sync); a server that dies in between still flushes the result. Only a
    // connection that came back to idle, outside any transaction, has
    // committed it.
    if (reply.ok && (laterError || Broken() || pq_.transactionStatus(connection_) != PQTRANS_IDLE)) {
        // The value goes as well, so that nobody uses an answer whose transaction is not known to
        // be committed.
        reply.ok = false;
        reply.value.clear();
        reply.message = QString::fromUtf8(pq_.errorMessage(connection_)).trimmed();
    }
    if (!reply.ok && Broken()) {
        reply.connectionLost = true;
        // A pooler that gave up on this client says why in a message of the
        // connection, not of the statement ("FATAL:  08P01: query_wait_timeout").
        const QString connectionText = QString::fromUtf8(pq_.errorMessage(connection_)).trimmed();
        // The statement's own SQLSTATE takes precedence; the connection's text is searched only
        // when there is none.
        if (reply.sqlState.isEmpty() && !SqlStateOfVerboseMessage(connectionText).isEmpty()) {
            reply.sqlState = SqlStateOfVerboseMessage(connectionText);
            reply.message = WithoutSqlState(connectionText);
        }
        if (reply.message.isEmpty())
            reply.message = connectionText;
    }
    return reply;
}

} // namespace verzant::school
