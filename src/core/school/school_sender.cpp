// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_sender.h"

#include "school/school_payload.h"

#include <QMetaObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <atomic>

namespace verzant::school {

namespace {

QString UniqueName(const char* what)
{
    static std::atomic<int> made = 0;
    return QStringLiteral("verzant-%1-%2").arg(QLatin1String(what)).arg(++made);
}

// The first line of libpq's text, which carries the reason.
QString FirstLine(const QString& text) { return text.section(u'\n', 0, 0).trimmed(); }

} // namespace

SchoolSender::SchoolSender(QString historyPath, QString connectOptions, TestReader reader)
    : historyPath_(std::move(historyPath)), connectOptions_(std::move(connectOptions)), reader_(std::move(reader)),
      historyName_(UniqueName("outbox")), serverName_(UniqueName("school"))
{
    qRegisterMetaType<OutboxState>();
}

SchoolSender::~SchoolSender()
{
    // The connections belong to the thread that made them: the sender's.
    for (const QString& name : {historyName_, serverName_}) {
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}

bool SchoolSender::OpenHistory()
{
    if (QSqlDatabase::contains(historyName_) && QSqlDatabase::database(historyName_, false).isOpen())
        return true;
    QSqlDatabase db = QSqlDatabase::contains(historyName_)
                          ? QSqlDatabase::database(historyName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), historyName_);
    db.setDatabaseName(historyPath_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return false;
    QSqlQuery(db).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    return true;
}

bool SchoolSender::OpenServer(QString& error)
{
    QSqlDatabase db = QSqlDatabase::contains(serverName_)
                          ? QSqlDatabase::database(serverName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), serverName_);
    if (db.isOpen())
        return true;
    if (!db.isValid()) {
        error = QStringLiteral("Chybí ovladač PostgreSQL pro Qt (balíček libqt6sql6-psql).");
        return false;
    }
    db.setConnectOptions(connectOptions_);
    if (!db.open()) {
        error = ErrorText({}, db.lastError().databaseText() + db.lastError().driverText(), true);
        return false;
    }
    // A server that stops answering must not hold the thread for ever.
    QSqlQuery(db).exec(QStringLiteral("SET statement_timeout = '60s'"));
    return true;
}

QString SchoolSender::ErrorText(const QString& sqlState, const QString& serverText, bool connecting)
{
    const QString reason = FirstLine(serverText);
    const QString detail = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
    if (connecting) {
        if (reason.contains(QStringLiteral("timeout"), Qt::CaseInsensitive))
            return QStringLiteral("Server školy neodpověděl včas.") + detail;
        if (reason.contains(QStringLiteral("authentication"), Qt::CaseInsensitive) ||
            reason.contains(QStringLiteral("pg_hba.conf")) || reason.contains(QStringLiteral("role \"")) ||
            reason.contains(QStringLiteral("permission denied")))
            return QStringLiteral("Server školy odmítl přihlášení.") + detail;
        return QStringLiteral("Server školy není dostupný.") + detail;
    }
    if (IsRejection(sqlState))
        return QStringLiteral("Server školy odmítl test jako neplatný: %1").arg(reason);
    if (sqlState == QStringLiteral("42501"))
        return QStringLiteral("Server školy nepovolil zápis: účet nepatří do role verzant_zak.");
    if (sqlState == QStringLiteral("3F000") || sqlState == QStringLiteral("42883"))
        return QStringLiteral("Na serveru školy chybí schéma Verzantu (skola.sql).");
    if (sqlState == QStringLiteral("57014"))
        return QStringLiteral("Server školy neodpověděl včas.");
    return QStringLiteral("Spojení se serverem školy se přerušilo.") + detail;
}

bool SchoolSender::IsRejection(const QString& sqlState)
{
    return sqlState.startsWith(QStringLiteral("22")) || sqlState.startsWith(QStringLiteral("23"));
}

SendResult SchoolSender::SendOne(const QString& testId, QString& error)
{
    QSqlDatabase history = QSqlDatabase::database(historyName_, false);
    const std::optional<history::FinishedTest> test = reader_(history, testId);
    if (!test) {
        error = QStringLiteral("Test %1 se v historii nepodařilo přečíst.").arg(testId);
        return SendResult::Rejected;
    }
    QSqlDatabase server = QSqlDatabase::database(serverName_, false);
    // Explicitly in a transaction: the entry may leave only after the commit.
    if (!server.transaction()) {
        error = ErrorText(server.lastError().nativeErrorCode(), server.lastError().databaseText(), false);
        return SendResult::Failed;
    }
    QSqlQuery query(server);
    query.prepare(QStringLiteral("SELECT verzant.zapis_test(?::json)"));
    query.addBindValue(QString::fromUtf8(SchoolPayload(*test)));
    if (!query.exec()) {
        const QSqlError failure = query.lastError();
        server.rollback();
        error = ErrorText(failure.nativeErrorCode(), failure.databaseText(), false);
        return IsRejection(failure.nativeErrorCode()) ? SendResult::Rejected : SendResult::Failed;
    }
    query.finish();
    if (!server.commit()) {
        error = ErrorText(server.lastError().nativeErrorCode(), server.lastError().databaseText(), false);
        return SendResult::Failed;
    }
    return SendResult::Sent;
}

OutboxState SchoolSender::SendWaiting()
{
    OutboxState state;
    if (!OpenHistory()) {
        state.lastError = QStringLiteral("Historii nelze otevřít: %1")
                              .arg(QSqlDatabase::database(historyName_, false).lastError().text());
        Q_EMIT StateChanged(state);
        return state;
    }
    QSqlDatabase history = QSqlDatabase::database(historyName_, false);
    const QStringList waiting = WaitingTests(history);
    QString error;
    if (!waiting.isEmpty() && !OpenServer(error)) {
        NoteSendFailure(history, waiting.front(), error, false);
    } else {
        for (const QString& testId : waiting) {
            const SendResult result = SendOne(testId, error);
            if (result == SendResult::Sent) {
                RemoveFromOutbox(history, testId);
                continue;
            }
            NoteSendFailure(history, testId, error, result == SendResult::Rejected);
            if (result == SendResult::Failed) {
                // Reconnect on the next try: the connection may be gone.
                QSqlDatabase::database(serverName_, false).close();
                break;
            }
        }
    }
    state = ReadOutboxState(history);
    Q_EMIT StateChanged(state);
    return state;
}

SchoolLink::SchoolLink(const QString& historyPath, const QString& connectOptions, TestReader reader)
    : thread_(new QThread), sender_(new SchoolSender(historyPath, connectOptions, std::move(reader)))
{
    thread_->setObjectName(QStringLiteral("VerzantSchoolSender"));
    sender_->moveToThread(thread_);
    connect(thread_, &QThread::finished, sender_, &QObject::deleteLater);
    connect(sender_, &SchoolSender::StateChanged, this, [this](const OutboxState& state) {
        state_ = state;
        Q_EMIT StateChanged(state);
    });
    thread_->start();
}

SchoolLink::~SchoolLink()
{
    thread_->quit();
    // A call stuck in the network is given a moment; after that the thread is
    // left to end with the process rather than be destroyed while it runs.
    if (thread_->wait(3000))
        delete thread_;
}

void SchoolLink::SendSoon()
{
    QMetaObject::invokeMethod(sender_, &SchoolSender::SendWaiting, Qt::QueuedConnection);
}

} // namespace verzant::school
