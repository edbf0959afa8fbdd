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
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using verzant::history::FinishedTest;
using verzant::history::HistoryStore;

namespace {

QString PathText(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

constexpr int kRetryMs = 250;
// At the end of the run, another copy's lock is waited for this long.
constexpr int kExitWaitMs = 2000;

} // namespace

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
    // A timer outliving the application is left to the end of the process.
    if (!QCoreApplication::instance())
        (void)retry_.release();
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

HistoryStore* HistoryService::Store() { return OpenStore(true); }

HistoryStore* HistoryService::OpenStore(bool tellFailure)
{
    if (store_)
        return store_.get();
    verzant::history::HistoryOptions options;
    options.busyTimeoutMs = kGuiWaitMs;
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
    writing_ = true;
    bool busy = false;
    QString reason;
    int told = 0;
    HistoryStore* store = OpenStore(false);
    if (store && store->readOnly()) {
        // A newer program's history was told about when it was opened.
        pending_.clear();
        writing_ = false;
        return;
    }
    if (!store) {
        reason = lastError_;
        busy = openBusy_;
    }
    while (store && !pending_.empty()) {
        try {
            store->Record(pending_.front().test);
            told += pending_.front().told ? 1 : 0;
            pending_.erase(pending_.begin());
            Q_EMIT Recorded();
        } catch (const verzant::history::HistoryBusyError& error) {
            busy = true;
            reason = QString::fromStdString(error.what());
            break;
        } catch (const verzant::history::DamagedHistoryError& error) {
            // The next try sets the file aside and starts a new one.
            reason = QString::fromStdString(error.what());
            nextOpenDamaged_ = true;
            store_.reset();
            break;
        } catch (const verzant::FileError& error) {
            reason = QString::fromStdString(error.what());
            // The next try opens the file anew.
            store_.reset();
            break;
        }
    }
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
    writing_ = false;

    // The boxes come after the writing: their loops may run the retry.
    if (untold > 0 && !finishing_) {
        QString text = QStringLiteral("Výsledek testu zatím není uložen do historie.\r") + reason +
                       QStringLiteral("\rProgram ho uloží s dalším testem nebo při ukončení.");
        if (pending_.size() > 1)
            text += QStringLiteral("\rNeuložených testů: %1.").arg(pending_.size());
        failureTold_ = true; // the opening's own box would say the same
        Say(MessageKind::Warning, text);
    }
    if (told > 0 && pending_.empty())
        Say(MessageKind::Information,
            QStringLiteral("Dosud neuložené výsledky testů (%1) jsou nyní uloženy do historie.").arg(told));
}

void HistoryService::FinishRun()
{
    if (pending_.empty())
        return;
    quiet_ = Application::Instance().Terminated();
    if (retry_)
        retry_->stop();
    if (HistoryStore* store = OpenStore(false); store && !store->readOnly())
        QSqlQuery(store->database()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kExitWaitMs));
    // What cannot be written now is told once, with the file it goes into.
    finishing_ = true;
    WritePending();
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
    steps_.push_back(std::move(step));
}

void HistoryService::Reset()
{
    if (prepared_.valid())
        prepared_.wait();
    prepared_ = {};
    retry_.reset();
    store_.reset();
    steps_.clear();
    place_ = {};
    pending_.clear();
    lastError_.clear();
    failureTold_ = false;
    writing_ = false;
    nextOpenDamaged_ = false;
    openBusy_ = false;
    quiet_ = false;
}
