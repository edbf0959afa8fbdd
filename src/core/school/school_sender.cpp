// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_sender.h"

#include "history/history_store.h"
#include "school/school_payload.h"
#include "school/server_error.h"
#include "text/file_error.h"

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

} // namespace

SchoolSender::SchoolSender(std::filesystem::path historyFile, QString connectOptions)
    : historyFile_(std::move(historyFile)), connectOptions_(std::move(connectOptions)),
      serverName_(UniqueName("school"))
{
    qRegisterMetaType<OutboxState>();
}

SchoolSender::~SchoolSender()
{
    // The connections belong to the thread that made them: the sender's.
    history_.reset();
    call_.reset();
    if (QSqlDatabase::contains(serverName_)) {
        QSqlDatabase::database(serverName_, false).close();
        QSqlDatabase::removeDatabase(serverName_);
    }
}

bool SchoolSender::OpenServer(QString& error)
{
    QSqlDatabase db = QSqlDatabase::contains(serverName_)
                          ? QSqlDatabase::database(serverName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), serverName_);
    if (db.isOpen())
        return true;
    if (!db.isValid()) {
        error = QStringLiteral("Chybí ovladač PostgreSQL pro Qt. Požádejte správce počítače, ať nainstaluje "
                               "balíček libqt6sql6-psql.");
        return false;
    }
    db.setConnectOptions(connectOptions_);
    if (!db.open()) {
        error = DescribeServerFailure(DiagnoseConnection(connectOptions_, db.lastError().databaseText() +
                                                                              db.lastError().driverText()))
                    .Line();
        return false;
    }
    // A server that stops answering must not hold the thread for ever.
    QSqlQuery(db).exec(QStringLiteral("SET statement_timeout = '60s'"));
    return true;
}

SendResult SchoolSender::SendOne(const QString& testId, QString& error)
{
    std::optional<history::FinishedTest> test;
    try {
        test = history_->Test(testId);
    } catch (const FileError& failure) {
        error = QString::fromStdString(failure.what());
        return SendResult::Failed;
    }
    if (!test) {
        error = QStringLiteral("Test %1 se v historii nepodařilo přečíst.").arg(testId);
        return SendResult::Rejected;
    }
    // One statement in autocommit: its result arrives only after the
    // server's commit, so the entry may leave when it is there.
    if (!call_) {
        call_ = std::make_unique<QSqlQuery>(QSqlDatabase::database(serverName_, false));
        call_->prepare(QStringLiteral("SELECT verzant.zapis_test(?::json)"));
    }
    call_->addBindValue(QString::fromUtf8(SchoolPayload(*test)));
    if (!call_->exec()) {
        const QSqlError failure = call_->lastError();
        error = DescribeServerFailure({.task = ServerTask::SendingTest,
                                       .sqlState = failure.nativeErrorCode(),
                                       .reach = ServerReach::Unknown,
                                       .needsPassword = false,
                                       .serverText = failure.databaseText()})
                    .Line();
        return IsRejection(failure.nativeErrorCode()) ? SendResult::Rejected : SendResult::Failed;
    }
    call_->finish();
    return SendResult::Sent;
}

OutboxState SchoolSender::SendWaiting()
{
    OutboxState state;
    // Opened anew for every round, so that it follows the file the program
    // uses. The program checks the file and sets a damaged one aside; the
    // sender only reads and writes what is there, and never creates it.
    history_.reset();
    std::error_code missing;
    if (!std::filesystem::exists(historyFile_, missing)) {
        Q_EMIT StateChanged(state);
        return state;
    }
    try {
        history::HistoryOptions options;
        options.check = false;
        history_ = std::make_unique<history::HistoryStore>(historyFile_, options);
    } catch (const FileError& failure) {
        state.lastError = QString::fromStdString(failure.what());
        Q_EMIT StateChanged(state);
        return state;
    }
    QSqlDatabase& history = history_->database();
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
                call_.reset();
                QSqlDatabase::database(serverName_, false).close();
                break;
            }
        }
    }
    state = ReadOutboxState(history);
    Q_EMIT StateChanged(state);
    return state;
}

SchoolLink::SchoolLink(const std::filesystem::path& historyFile, const QString& connectOptions)
    : thread_(new QThread), sender_(new SchoolSender(historyFile, connectOptions))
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
    QMetaObject::invokeMethod(sender_, &SchoolSender::SendWaitingNow, Qt::QueuedConnection);
}

} // namespace verzant::school
