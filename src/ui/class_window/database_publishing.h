// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Zveřejnit databázi…" of the class window: the teacher's works database,
// the one her program uses, published on the school's server as the next
// version for every student's program. The database is checked as --check
// checks it (a database with errors is not published), the newest version
// on the server is asked for, the teacher confirms with the version and the
// counts, and the bytes go. Both calls to the server run on a thread of
// their own; the boxes come on the window's thread when they are answered.

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

class QThread;
class QWidget;

class DatabasePublishing : public QObject {
    Q_OBJECT
public:
    DatabasePublishing(QWidget* window, QString connectOptions, std::optional<std::filesystem::path> database);
    ~DatabasePublishing() override;

    // The button: checks, asks the server, confirms, publishes.
    void Start();
    bool Busy() const { return step_ != nullptr; }

Q_SIGNALS:
    // A publishing began or ended (the button is disabled meanwhile).
    void BusyChanged(bool busy);

private:
    // Runs `work` on a thread; what it returns then runs on this object's.
    void InBackground(std::function<std::function<void()>()> work);

    QString connectOptions_;
    std::optional<std::filesystem::path> database_;
    QThread* step_ = nullptr;
};
