// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/school_database_service.h"

#include "text/file_error.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <utility>

using verzant::school::PublishedDatabase;
using verzant::school::ServerAnswer;

namespace {

// How often a fetched version waiting for the end of a test looks again.
constexpr int kTestEndPollMs = 2000;
// How long the end of the run waits for a fetch under way.
constexpr int kEndWaitMs = 1000;

} // namespace

SchoolDatabaseService& SchoolDatabaseService::Instance()
{
    static SchoolDatabaseService service;
    return service;
}

SchoolDatabaseService::SchoolDatabaseService() = default;
SchoolDatabaseService::~SchoolDatabaseService() { Stop(); }

void SchoolDatabaseService::Start(const verzant::school::SchoolConfig& config, const std::filesystem::path& copy,
                                  std::function<bool()> testRunning, std::function<void()> replaced)
{
    Stop();
    if (!config.Usable())
        return;
    copy_ = copy;
    kept_ = verzant::school::ReadKeptDatabase(copy_);
    testRunning_ = std::move(testRunning);
    replaced_ = std::move(replaced);
    // The works database of this run is the copy exactly when the copy was
    // whole at the start (file_places puts it first).
    copyInUse_ = kept_.has_value();
    const std::optional<int> known = kept_ ? std::optional(kept_->version) : std::nullopt;
    wanted_ = std::make_shared<std::atomic<bool>>(true);
    fetch_ = QThread::create([this, options = config.connectOptions, known, wanted = wanted_] {
        const ServerAnswer<PublishedDatabase> answer =
            verzant::school::FetchNewestDatabase(options, known, true, verzant::school::kConnectTimeoutSeconds * 1000);
        if (*wanted)
            QMetaObject::invokeMethod(this, [this, answer] { Fetched(answer); }, Qt::QueuedConnection);
    });
    fetch_->start();
}

void SchoolDatabaseService::Stop()
{
    // The windows may be gone: an answer taken below only keeps the version.
    testRunning_ = {};
    replaced_ = {};
    if (fetch_) {
        // A server that does not answer holds no end of the program: the
        // fetch is let go (it ends with the process) and its answer is not
        // taken.
        QThread* const fetch = std::exchange(fetch_, nullptr);
        if (fetch->wait(kEndWaitMs)) {
            delete fetch;
            // Its answer may wait in the queue: taken now, it is kept below.
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        } else {
            *wanted_ = false;
            QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        }
    }
    delete retry_;
    retry_ = nullptr;
    // No test runs any more: a version that waited for one is kept now.
    if (waiting_)
        Write();
    waiting_.reset();
    kept_.reset();
    offline_ = false;
    copyInUse_ = false;
    testRunning_ = {};
    replaced_ = {};
    copy_.clear();
}

void SchoolDatabaseService::Fetched(const ServerAnswer<PublishedDatabase>& answer)
{
    if (fetch_) {
        fetch_->wait();
        delete fetch_;
        fetch_ = nullptr;
    }
    offline_ = answer.Failed();
    // Nothing published, or the login is a teacher's, whose program keeps
    // the database she edits and publishes.
    if (answer.Failed() || !answer.value || answer.value->forTeacher ||
        (kept_ && kept_->version == answer.value->version) || !answer.value->bytes) {
        Q_EMIT StateChanged(StateText());
        return;
    }
    waiting_ = answer.value;
    WriteWhenNoTestRuns();
}

void SchoolDatabaseService::WriteWhenNoTestRuns()
{
    if (!waiting_)
        return;
    // A window on the copy that cannot take a new database while it runs
    // (its topics would no longer be the file's) gets it at the next start:
    // the copy is written at the end of this run. A window on another
    // database is not touched by it.
    if (!copyInUse_) {
        Write();
        Q_EMIT StateChanged(StateText());
        return;
    }
    if (!replaced_)
        return;
    if (testRunning_ && testRunning_()) {
        if (!retry_) {
            retry_ = new QTimer(this);
            retry_->setSingleShot(true);
            connect(retry_, &QTimer::timeout, this, &SchoolDatabaseService::WriteWhenNoTestRuns);
        }
        retry_->start(kTestEndPollMs);
        return;
    }
    if (Write())
        replaced_();
    Q_EMIT StateChanged(StateText());
}

bool SchoolDatabaseService::Write()
{
    try {
        verzant::school::KeepDatabase(copy_, *waiting_);
    } catch (const verzant::FileError&) {
        // The copy kept so far stays in use; the next start fetches again.
        waiting_.reset();
        return false;
    }
    kept_ = verzant::school::KeptDatabase{
        .version = waiting_->version, .publishedAt = waiting_->publishedAt, .sha256 = waiting_->sha256};
    waiting_.reset();
    return true;
}

std::optional<int> SchoolDatabaseService::VersionOf(const QString& database) const
{
    if (!kept_ || copy_.empty() || std::filesystem::path(QFile::encodeName(database).toStdString()) != copy_)
        return std::nullopt;
    return kept_->version;
}

QString SchoolDatabaseService::StateText() const
{
    if (!kept_)
        return {};
    const QString text = verzant::school::DatabaseVersionText(kept_->version, kept_->publishedAt);
    return offline_ ? text + QStringLiteral(" (poslední stažená)") : text;
}
