// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/history_store.h"
#include "platform/message_box.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <filesystem>
#include <future>
#include <optional>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

// The topics of the titles of the works database this run finds, for a
// history file whose answers have none yet.
verzant::history::TitleTopics TitleTopicsOfTheWorksDatabase();

// The program's history file, opened on first use and shared by the recorder
// of finished tests and the history window. A result that cannot be saved
// never stops a test and is never lost: it waits in memory and is written
// with the next test, when a lock ends, or at the end of the run, when what
// still waits goes into a file of its own that the next run writes into the
// history. Every test not yet saved is told, and told again once it is.
// The tests are written on a thread of the service's own, with a connection
// of its own: the GUI thread hands a finished test over and later learns the
// outcome (Recorded, or the boxes), never waiting for a transaction or a lock.
class HistoryService : public QObject {
    Q_OBJECT
public:
    static HistoryService& Instance();

    // The open store, or nullptr when the file cannot be opened (the box
    // tells why once a run). Tells once when a damaged file was set aside or
    // the file is of a newer program. Waits for the tests being written, so
    // that what is read holds them.
    verzant::history::HistoryStore* Store();
    // Why the last opening or writing failed.
    const QString& lastError() const { return lastError_; }

    // Opens and checks the file on a worker thread (the check reads the whole
    // file), so that the first test or window of the run finds it checked.
    void PrepareInBackground();

    // Records the finished test, with every step added, on the writing
    // thread; Recorded follows once it is in the file. The writing thread
    // waits for another copy's lock only a few milliseconds; a locked file is
    // tried again later until it is free.
    void Record(const verzant::history::FinishedTest& test);
    // Tests of this run not yet in the history (those being written count).
    int PendingCount() const { return static_cast<int>(pending_.size()); }
    // Returns once the tests handed to the writing thread are written or
    // have failed, with their outcome told (Recorded, the boxes). A locked
    // file's next try is not waited for.
    void WaitForWrites();
    // At the end of the run: writes what still waits, waiting for a lock a
    // little longer, and puts the rest into the file of unsaved tests.
    void FinishRun();

    // A step for every store this run opens (practice boxes, the server's
    // outbox); see HistoryStore::AddRecordStep.
    void AddRecordStep(verzant::history::HistoryStore::RecordStep step);

    // Where the file lies; the program's rule unless a test sets another.
    void SetPlace(std::function<std::filesystem::path()> place);
    std::filesystem::path Path() const;
    // Where the tests that no history could take wait for the next run
    // ("historie-neulozene.json"): beside the history, beside the settings,
    // in the user's data folder; written into the first that takes it.
    std::vector<std::filesystem::path> PendingPaths() const;

    // Closes the file and forgets the run's state and steps (tests start
    // every case afresh).
    void Reset();

    // How long a write waits for another copy's lock before it is tried
    // again later, in milliseconds.
    static constexpr int kLockWaitMs = 15;
    // How long a locked file goes untold while it is tried again.
    static constexpr int kLockToldAfterMs = 2000;

Q_SIGNALS:
    // A test was written into the history.
    void Recorded();

private:
    HistoryService() = default;
    ~HistoryService();
    verzant::history::HistoryStore* OpenStore(bool tellFailure);
    void Tell(const QString& text);
    void Say(MessageKind kind, const QString& text);
    class Writer;
    struct WriteOutcome;
    void WritePending();
    void Written(const WriteOutcome& outcome);
    // Tells the tests still waiting and schedules the next try.
    void Settle(bool busy, const QString& reason);
    void MergeUnsavedFile();

    struct Prepared {
        bool sound = false;
        std::optional<std::filesystem::path> setAside;
    };
    struct Pending {
        verzant::history::FinishedTest test;
        QElapsedTimer waiting;
        bool told = false;
    };
    std::future<Prepared> prepared_;
    std::unique_ptr<verzant::history::HistoryStore> store_;
    std::vector<verzant::history::HistoryStore::RecordStep> steps_;
    std::function<std::filesystem::path()> place_;
    std::vector<Pending> pending_;
    std::unique_ptr<QTimer> retry_;
    QString lastError_;
    std::unique_ptr<Writer> writer_;
    // Tells a batch's outcome from one of a file forgotten since (Reset).
    unsigned generation_ = 0;
    bool failureTold_ = false;
    // Opening the file or writing it: no second batch starts meanwhile.
    bool writing_ = false;
    // A batch is with the writing thread; its outcome has not arrived yet.
    bool batchPosted_ = false;
    // Tests told as not saved and written since, told once none waits.
    int savedAfterTelling_ = 0;
    bool nextOpenDamaged_ = false;
    // The last opening found the file locked by another copy.
    bool openBusy_ = false;
    // The run was ended by a signal: what FinishRun tells goes to stderr.
    bool quiet_ = false;
    // FinishRun is writing: its own box tells what is left, and a lock is
    // waited for a little longer.
    bool finishing_ = false;
};
