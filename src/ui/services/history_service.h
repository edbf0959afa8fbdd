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
class HistoryService : public QObject {
    Q_OBJECT
public:
    static HistoryService& Instance();

    // The open store, or nullptr when the file cannot be opened (the box
    // tells why once a run). Tells once when a damaged file was set aside or
    // the file is of a newer program.
    verzant::history::HistoryStore* Store();
    // Why the last opening or writing failed.
    const QString& lastError() const { return lastError_; }

    // Opens and checks the file on a worker thread (the check reads the whole
    // file), so that the first test or window of the run finds it checked.
    void PrepareInBackground();

    // Records the finished test, with every step added. The GUI thread waits
    // for another copy's lock only a few milliseconds; a locked file is
    // tried again in the background until it is free.
    void Record(const verzant::history::FinishedTest& test);
    // Tests of this run not yet in the history.
    int PendingCount() const { return static_cast<int>(pending_.size()); }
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

    // How long the GUI thread waits for another copy's lock, in milliseconds.
    static constexpr int kGuiWaitMs = 15;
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
    void WritePending();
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
    bool failureTold_ = false;
    bool writing_ = false;
    bool nextOpenDamaged_ = false;
    // The last opening found the file locked by another copy.
    bool openBusy_ = false;
    // The run was ended by a signal: what FinishRun tells goes to stderr.
    bool quiet_ = false;
    // FinishRun is writing: its own box tells what is left.
    bool finishing_ = false;
};
