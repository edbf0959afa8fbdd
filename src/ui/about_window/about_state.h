#pragma once

#include <QString>
#include <filesystem>

// What the about window shows that cannot wait until the window is first
// built: the file dates, taken once at program start, and whether the
// database link is available (it is not while a test runs).
struct AboutState {
    QString programDate;
    QString databaseDate;
    bool databaseLinkAvailable = true;

    // Takes the last-write dates of the program file and of the database.
    void TakeDates(const std::filesystem::path& database);
};
