// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/history_service.h"

#include "history/pending_tests.h"
#include "platform/application.h"
#include "database/title_topics.h"
#include "platform/file_places.h"
#include "platform/message_box.h"
#include "settings/whole_file.h"
#include "text/file_error.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

using verzant::history::FinishedTest;
using verzant::history::HistoryStore;

namespace {

QString PathText(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

constexpr int kRetryMs = 250;
// At the end of the run, another copy's lock is waited for this long.
constexpr int kExitWaitMs = 2000;

} // namespace

// The thread that writes the tests, with its own connection (a connection is
// used only by the thread that made it). Jobs run one at a time, in order.
class HistoryService::Writer {
public:
    Writer() : thread_([this]() { Run(); }) {}
    ~Writer()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Post(std::function<void(Writer&)> job)
    {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_all();
    }
    // Returns once every job posted so far has run.
    void Wait()
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this]() { return jobs_.empty() && !running_; });
    }

    // Only the writing thread touches these.
    std::unique_ptr<HistoryStore> store;
    int busyTimeoutMs = 0;

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this]() { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                break; // stopping, and every job handed over has run
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = true;
            lock.unlock();
            job(*this);
            lock.lock();
            running_ = false;
            idle_.notify_all();
        }
        lock.unlock();
        store.reset(); // closed on the thread that opened it
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void(Writer&)>> jobs_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_; // last: starts once the rest is made
};

struct HistoryService::WriteOutcome {
    enum class Failure { None, Busy, Damaged, Other };
    unsigned generation = 0;
    int written = 0;
    Failure failure = Failure::None;
    QString reason;
};

verzant::history::TitleTopics TitleTopicsOfTheWorksDatabase()
{
    // Found here, on the thread that opens the store, read where it is needed.
    return [database = file_places::FindDatabase()]() -> QHash<QString, QString> {
        if (!database)
            return {};
        try {
            return verzant::TitlesInOneTopic(*database);
        } catch (const verzant::FileError&) {
            return {}; // the answers' topics stay unknown
        }
    };
}

HistoryService& HistoryService::Instance()
{
    static HistoryService service;
    return service;
}

HistoryService::~HistoryService()
{
    // A timer or a connection outliving the application is left to the end
    // of the process.
    if (!QCoreApplication::instance()) {
        (void)retry_.release();
        (void)writer_.release();
    }
}

std::filesystem::path HistoryService::Path() const
{
    return place_ ? place_() : file_places::HistoryPath();
}

std::vector<std::filesystem::path> HistoryService::PendingPaths() const
{
    const std::string name = verzant::history::PendingTestsFileName().toStdString();
    std::vector<std::filesystem::path> folders{Path().parent_path()};
    if (!place_) {
        folders.push_back(file_places::SettingsPath().parent_path());
        folders.push_back(std::filesystem::path(
            QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).toStdString()));
    }
    std::vector<std::filesystem::path> paths;
    for (const auto& folder : folders) {
        const auto path = folder / name;
        if (std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    }
    return paths;
}

void HistoryService::SetPlace(std::function<std::filesystem::path()> place)
{
    if (prepared_.valid())
        prepared_.wait();
    prepared_ = {};
    WaitForWrites();
    writer_.reset();
    store_.reset();
    place_ = std::move(place);
}

void HistoryService::Tell(const QString& text)
{
    if (failureTold_)
        return;
    failureTold_ = true;
    ShowMessage(MessageKind::Warning, text);
}

void HistoryService::PrepareInBackground()
{
    if (store_ || prepared_.valid())
        return;
    prepared_ = std::async(std::launch::async, [path = Path(), titleTopics = TitleTopicsOfTheWorksDatabase()]() {
        try {
            // A connection of this thread's own, closed when it is done.
            verzant::history::HistoryOptions options;
            options.titleTopics = titleTopics;
            HistoryStore store(path, options);
            return Prepared{true, store.setAsidePath()};
        } catch (const verzant::FileError&) {
            return Prepared{}; // the main thread's opening tells why
        }
    });
}

HistoryStore* HistoryService::Store()
{
    // A reader finds every test handed over that could be written (the
    // outcome itself is told through the event loop).
    if (writer_)
        writer_->Wait();
    return OpenStore(true);
}

HistoryStore* HistoryService::OpenStore(bool tellFailure)
{
    if (store_)
        return store_.get();
    verzant::history::HistoryOptions options;
    options.busyTimeoutMs = kLockWaitMs;
    options.knownDamaged = nextOpenDamaged_;
    options.titleTopics = TitleTopicsOfTheWorksDatabase();
    std::optional<std::filesystem::path> setAside;
    if (prepared_.valid()) {
        const Prepared prepared = prepared_.get();
        options.check = !prepared.sound;
        setAside = prepared.setAside;
    }
    openBusy_ = false;
    try {
        store_ = std::make_unique<HistoryStore>(Path(), options);
    } catch (const verzant::history::HistoryBusyError& error) {
        // Another copy gives the file its schema: tried again shortly.
        openBusy_ = true;
        lastError_ = QString::fromStdString(error.what());
        return nullptr;
    } catch (const verzant::FileError& error) {
        lastError_ = QString::fromStdString(error.what());
        if (tellFailure)
            Tell(QStringLiteral("Historii testů nelze otevřít, výsledky se neukládají.\r") + lastError_);
        return nullptr;
    }
    nextOpenDamaged_ = false;
    lastError_.clear();
    for (const auto& step : steps_)
        store_->AddRecordStep(step);
    const QString path = PathText(store_->path());
    if (!setAside)
        setAside = store_->setAsidePath();
    if (const auto& aside = setAside) {
        ShowMessage(MessageKind::Warning,
                    QStringLiteral("Soubor historie \"%1\" byl poškozený nebo to nebyla historie.\r"
                                   "Byl přejmenován na \"%2\" a byla založena nová historie.")
                        .arg(path, PathText(*aside)));
    }
    if (store_->readOnly()) {
        failureTold_ = true; // the box below says why nothing is saved
        ShowMessage(MessageKind::Warning,
                    QStringLiteral("Historie \"%1\" pochází z novější verze programu.\r"
                                   "Lze ji jen prohlížet, výsledky testů se do ní neukládají.")
                        .arg(path));
    } else {
        MergeUnsavedFile();
    }
    return store_.get();
}

void HistoryService::MergeUnsavedFile()
{
    int merged = 0;
    for (const auto& path : PendingPaths()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        try {
            const auto tests = verzant::history::PendingTestsFrom(verzant::ReadOnlyFile(path).ReadAll());
            verzant::history::RecordMissing(*store_, tests);
            std::filesystem::remove(path, error);
            merged += static_cast<int>(tests.size());
        } catch (const verzant::FileError&) {
            // The file stays for the next run.
        }
    }
    if (merged > 0)
        ShowMessage(MessageKind::Information,
                    QStringLiteral("Výsledky testů z minulého spuštění, které tehdy nešlo uložit (%1), "
                                   "jsou nyní uloženy do historie.")
                        .arg(merged));
}

void HistoryService::Say(MessageKind kind, const QString& text)
{
    if (!quiet_) {
        ShowMessage(kind, text);
        return;
    }
    // Ended by a signal or the session's end: a box would hold the end up.
    QString line = text;
    std::fprintf(stderr, "%s\n", line.replace(u'\r', u' ').toLocal8Bit().constData());
}

void HistoryService::Record(const FinishedTest& test)
{
    pending_.push_back(Pending{test, {}, false});
    pending_.back().waiting.start();
    WritePending();
}

void HistoryService::WritePending()
{
    if (writing_ || pending_.empty())
        return;
    // Set before the opening: its boxes' loops may run the retry.
    writing_ = true;
    HistoryStore* store = OpenStore(false);
    if (store && store->readOnly()) {
        // A newer program's history was told about when it was opened.
        pending_.clear();
        writing_ = false;
        return;
    }
    if (!store) {
        writing_ = false;
        Settle(openBusy_, lastError_);
        return;
    }
    if (!writer_) {
        // The driver is loaded here, on the GUI thread, before another
        // thread makes a connection.
        (void)QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"));
        writer_ = std::make_unique<Writer>();
    }
    std::vector<FinishedTest> tests;
    tests.reserve(pending_.size());
    for (const Pending& pending : pending_)
        tests.push_back(pending.test);
    batchPosted_ = true;
    writer_->Post([this, tests = std::move(tests), path = store->path(), steps = steps_, generation = generation_,
                   busyTimeoutMs = finishing_ ? kExitWaitMs : kLockWaitMs](Writer& writer) {
        WriteOutcome outcome;
        outcome.generation = generation;
        try {
            if (!writer.store) {
                // Opened and checked on the GUI thread already.
                verzant::history::HistoryOptions options;
                options.busyTimeoutMs = busyTimeoutMs;
                options.check = false;
                writer.store = std::make_unique<HistoryStore>(path, options);
                writer.busyTimeoutMs = busyTimeoutMs;
                for (const auto& step : steps)
                    writer.store->AddRecordStep(step);
            }
            if (writer.busyTimeoutMs != busyTimeoutMs) {
                QSqlQuery(writer.store->database())
                    .exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMs));
                writer.busyTimeoutMs = busyTimeoutMs;
            }
            for (const FinishedTest& test : tests) {
                writer.store->Record(test);
                ++outcome.written;
            }
        } catch (const verzant::history::HistoryBusyError& error) {
            outcome.failure = WriteOutcome::Failure::Busy;
            outcome.reason = QString::fromStdString(error.what());
        } catch (const verzant::history::DamagedHistoryError& error) {
            outcome.failure = WriteOutcome::Failure::Damaged;
            outcome.reason = QString::fromStdString(error.what());
            writer.store.reset(); // the file is set aside and opened anew
        } catch (const verzant::FileError& error) {
            outcome.failure = WriteOutcome::Failure::Other;
            outcome.reason = QString::fromStdString(error.what());
            writer.store.reset(); // the next try opens the file anew
        }
        QMetaObject::invokeMethod(this, [this, outcome]() { Written(outcome); }, Qt::QueuedConnection);
    });
}

void HistoryService::Written(const WriteOutcome& outcome)
{
    if (outcome.generation != generation_)
        return; // the file was forgotten meanwhile
    writing_ = false;
    batchPosted_ = false;
    for (int written = 0; written < outcome.written && !pending_.empty(); ++written) {
        savedAfterTelling_ += pending_.front().told ? 1 : 0;
        pending_.erase(pending_.begin());
        Q_EMIT Recorded();
    }
    switch (outcome.failure) {
    case WriteOutcome::Failure::None:
        if (!pending_.empty()) {
            // Tests finished while this batch was written go now.
            WritePending();
            return;
        }
        break;
    case WriteOutcome::Failure::Busy:
        break;
    case WriteOutcome::Failure::Damaged:
        // The next try sets the file aside and starts a new one.
        nextOpenDamaged_ = true;
        store_.reset();
        break;
    case WriteOutcome::Failure::Other:
        // The next try opens the file anew.
        store_.reset();
        break;
    }
    Settle(outcome.failure == WriteOutcome::Failure::Busy, outcome.reason);
}

void HistoryService::Settle(bool busy, const QString& reason)
{
    lastError_ = reason;
    int untold = 0;
    for (Pending& pending : pending_) {
        if (pending.told || (busy && pending.waiting.elapsed() < kLockToldAfterMs))
            continue;
        pending.told = true;
        ++untold;
    }
    if (busy || nextOpenDamaged_) {
        if (!retry_) {
            retry_ = std::make_unique<QTimer>();
            retry_->setSingleShot(true);
            QObject::connect(retry_.get(), &QTimer::timeout, [this]() { WritePending(); });
        }
        retry_->start(nextOpenDamaged_ ? 0 : kRetryMs);
    }

    // The boxes come last: their loops may run the retry.
    if (untold > 0 && !finishing_) {
        QString text = QStringLiteral("Výsledek testu zatím není uložen do historie.\r") + reason +
                       QStringLiteral("\rProgram ho uloží s dalším testem nebo při ukončení.");
        if (pending_.size() > 1)
            text += QStringLiteral("\rNeuložených testů: %1.").arg(pending_.size());
        failureTold_ = true; // the opening's own box would say the same
        Say(MessageKind::Warning, text);
    }
    if (savedAfterTelling_ > 0 && pending_.empty()) {
        const int told = std::exchange(savedAfterTelling_, 0);
        Say(MessageKind::Information,
            QStringLiteral("Dosud neuložené výsledky testů (%1) jsou nyní uloženy do historie.").arg(told));
    }
}

void HistoryService::WaitForWrites()
{
    while (batchPosted_ && writer_) {
        writer_->Wait();
        // The outcome was posted before the job ended: it is told now.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void HistoryService::FinishRun()
{
    quiet_ = Application::Instance().Terminated();
    WaitForWrites();
    if (pending_.empty())
        return;
    if (retry_)
        retry_->stop();
    // What cannot be written now is told once, with the file it goes into.
    finishing_ = true;
    WritePending();
    WaitForWrites();
    finishing_ = false;
    if (pending_.empty())
        return;
    std::vector<FinishedTest> tests;
    for (const Pending& pending : pending_)
        tests.push_back(pending.test);
    QString failure;
    for (const auto& path : PendingPaths()) {
        try {
            // Tests an earlier run left there stay with the new ones.
            std::vector<FinishedTest> all;
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error))
                all = verzant::history::PendingTestsFrom(verzant::ReadOnlyFile(path).ReadAll());
            all.insert(all.end(), tests.begin(), tests.end());
            verzant::SaveWholeFile(path, verzant::history::PendingTestsBytes(all));
            Say(MessageKind::Warning, QStringLiteral("Výsledky testů (%1) nelze uložit do historie.\r%2\r"
                                                     "Jsou uloženy v souboru \"%3\" a do historie se zapíší "
                                                     "při příštím spuštění programu.")
                                          .arg(QString::number(tests.size()), lastError_, PathText(path)));
            pending_.clear();
            return;
        } catch (const verzant::FileError& error) {
            if (failure.isEmpty())
                failure = QString::fromStdString(error.what());
        }
    }
    Say(MessageKind::Error, QStringLiteral("Výsledky testů (%1) nelze uložit do historie ani do souboru "
                                           "neuložených testů.\r%2\r%3")
                                .arg(QString::number(tests.size()), lastError_, failure));
}

void HistoryService::AddRecordStep(HistoryStore::RecordStep step)
{
    if (store_)
        store_->AddRecordStep(step);
    if (writer_)
        writer_->Post([step](Writer& writer) {
            if (writer.store)
                writer.store->AddRecordStep(step);
        });
    steps_.push_back(std::move(step));
}

void HistoryService::Reset()
{
    if (prepared_.valid())
        prepared_.wait();
    prepared_ = {};
    retry_.reset();
    // What the writing thread was handed is written before it ends; the
    // outcome is not told any more.
    ++generation_;
    writer_.reset();
    store_.reset();
    steps_.clear();
    place_ = {};
    pending_.clear();
    lastError_.clear();
    failureTold_ = false;
    writing_ = false;
    batchPosted_ = false;
    savedAfterTelling_ = 0;
    nextOpenDamaged_ = false;
    openBusy_ = false;
    quiet_ = false;
}
