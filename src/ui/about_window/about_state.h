// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <filesystem>

// What the about window shows that cannot wait until the window is first
// built: the files' last-write times, taken once at program start (a
// database replaced later shows its date at the next start), and whether
// the database link is available (it is not while a test runs).
struct AboutState {
    QDateTime programWritten;
    QDateTime databaseWritten;
    bool databaseLinkAvailable = true;

    // Takes the last-write times of the program file and of the database.
    void TakeDates(const std::filesystem::path& database);
};
