// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/history_store.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <future>
#include <optional>
#include <functional>
#include <memory>
#include <vector>

// The topics of the titles of the works database this run finds, for a
// history file whose answers have none yet.
verzant::history::TitleTopics TitleTopicsOfTheWorksDatabase();

// The program's history file, opened on first use and shared by the recorder
// of finished tests and the history window. A result that cannot be saved
// never stops a test: the first failure of a run is told in one box, and the
// next test tries again with the file opened anew.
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

    // Records the finished test, with every step added.
    void Record(const verzant::history::FinishedTest& test);

    // A step for every store this run opens (practice boxes, the server's
    // outbox); see HistoryStore::AddRecordStep.
    void AddRecordStep(verzant::history::HistoryStore::RecordStep step);

    // Where the file lies; the program's rule unless a test sets another.
    void SetPlace(std::function<std::filesystem::path()> place);
    std::filesystem::path Path() const;

    // Closes the file and forgets the run's state and steps (tests start
    // every case afresh).
    void Reset();

Q_SIGNALS:
    // A test was written into the history.
    void Recorded();

private:
    HistoryService() = default;
    void Tell(const QString& text);

    struct Prepared {
        bool sound = false;
        std::optional<std::filesystem::path> setAside;
    };
    std::future<Prepared> prepared_;
    std::unique_ptr<verzant::history::HistoryStore> store_;
    std::vector<verzant::history::HistoryStore::RecordStep> steps_;
    std::function<std::filesystem::path()> place_;
    QString lastError_;
    bool failureTold_ = false;
};
