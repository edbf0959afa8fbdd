// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The works database the school published, for the whole run of a
// student's program: nothing at all without a usable skola.ini. At the start
// the newest version is fetched on a thread of its own (the start never
// waits for it); a newer one than the copy kept is written in the copy's
// place (file_places::SchoolDatabasePath) once no test runs, and the main
// window is told that its works database was replaced. A test then names
// the version it was drawn from.

#include "school/published_database.h"
#include "school/school_config.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <filesystem>
#include <memory>
#include <functional>
#include <optional>

class QThread;
class QTimer;

class SchoolDatabaseService : public QObject {
    Q_OBJECT
public:
    static SchoolDatabaseService& Instance();
    ~SchoolDatabaseService() override;

    // `testRunning` says whether a test runs now (the copy is not replaced
    // under it); `replaced` hands the new database to the main window.
    // Without `replaced`, a new version is written at Stop, for the next run.
    void Start(const verzant::school::SchoolConfig& config, const std::filesystem::path& copy,
               std::function<bool()> testRunning, std::function<void()> replaced);
    // Ends the fetch (a server that does not answer within a second is let
    // go); a version fetched but not yet written because the window could
    // not take it is written now, for the next run.
    void Stop();

    // The version of the published database a test drawn from `database`
    // used; none for any other works database.
    std::optional<int> VersionOf(const QString& database) const;

    // "Databáze školy, verze 3 z 3. 1. 2027", with " (poslední stažená)"
    // when the server could not be asked; empty without a kept copy.
    QString StateText() const;

    // Whether a fetch is under way (for tests).
    bool Fetching() const { return fetch_ != nullptr; }

Q_SIGNALS:
    // The state text changed: the first answer of the server, or a new copy.
    void StateChanged(const QString& text);

private:
    SchoolDatabaseService();
    void Fetched(const verzant::school::ServerAnswer<verzant::school::PublishedDatabase>& answer);
    void WriteWhenNoTestRuns();
    bool Write();

    std::filesystem::path copy_;
    std::optional<verzant::school::KeptDatabase> kept_;
    std::optional<verzant::school::PublishedDatabase> waiting_; // fetched, not yet written
    bool offline_ = false;
    bool copyInUse_ = false; // this run's works database is the copy
    std::shared_ptr<std::atomic<bool>> wanted_; // the fetch's answer is still taken
    std::function<bool()> testRunning_;
    std::function<void()> replaced_;
    QThread* fetch_ = nullptr;
    QTimer* retry_ = nullptr;
};
