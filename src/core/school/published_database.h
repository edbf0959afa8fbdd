// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The works database a teacher publishes for her class on the school's
// server (verzant.works_databases of skola.sql), and the copy every
// student's program keeps of the newest version: the file
// "skolni-databaze.ini", the bytes exactly as published, and beside it
// "skolni-databaze.verze" with the version, its time and its SHA-256. The
// copy counts only while the two agree (a program killed between the two
// writes leaves a copy that does not, and it is fetched again).

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

namespace verzant::school {

struct PublishedDatabase {
    int version = 0;
    QDateTime publishedAt; // UTC
    QString publishedBy;   // the teacher's database login
    QByteArray sha256;     // hex, lower case
    // The bytes; absent when the caller asked without them or already held
    // this version.
    std::optional<QByteArray> bytes;
    // The login that asked is a teacher's: her program keeps its own
    // database, the one she publishes.
    bool forTeacher = false;
};

// A call to the server: what it answered, or why it did not (a Czech line).
template <typename T>
struct ServerAnswer {
    std::optional<T> value; // none when nothing is published (or the call failed)
    QString error;          // empty when the server answered
    bool Failed() const { return !error.isEmpty(); }
};

// Each call makes one short connection of its own (libpq, as the sender).
// The newest version; its bytes when `withBytes` and it is not `known`.
ServerAnswer<PublishedDatabase> FetchNewestDatabase(const QString& connectOptions, std::optional<int> known,
                                                    bool withBytes, int timeoutMs = 10000);
// One version whole (teachers only).
ServerAnswer<PublishedDatabase> FetchDatabaseVersion(const QString& connectOptions, int version,
                                                     int timeoutMs = 30000);
// Publishes the bytes as the next version (teachers only) and tells the
// version that holds them: the newest one again when it has the same bytes.
ServerAnswer<int> PublishDatabase(const QString& connectOptions, std::string_view bytes, int timeoutMs = 60000);

// "Databáze školy, verze 3 z 3. 1. 2027" (the day in local time).
QString DatabaseVersionText(int version, const QDateTime& publishedAt);

// The kept copy.
inline constexpr const char* kSchoolDatabaseName = "skolni-databaze.ini";

struct KeptDatabase {
    int version = 0;
    QDateTime publishedAt;
    QByteArray sha256;
};

// The version file beside a database file ("….verze").
std::filesystem::path VersionFileOf(const std::filesystem::path& database);
// The version of the copy, when the copy and its version file agree.
std::optional<KeptDatabase> ReadKeptDatabase(const std::filesystem::path& database);
// Writes the bytes, then the version file, each whole (the bytes must be
// there). Throws FileError.
void KeepDatabase(const std::filesystem::path& database, const PublishedDatabase& published);

} // namespace verzant::school
