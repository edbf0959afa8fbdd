// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/history_csv.h"

#include "history/history_store.h"
#include "text/file_error.h"

#include <QFile>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>
#include <string_view>

#include <cerrno>

namespace verzant::history {

namespace {

// A field is quoted when it holds the separator, a quote or a line break;
// quotes inside are doubled.
void AppendField(QByteArray& out, std::string_view field)
{
    if (field.find_first_of(";\"\r\n") == std::string_view::npos) {
        out.append(field.data(), static_cast<qsizetype>(field.size()));
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Written beside and renamed into place, so a reader never sees half a file.
// Not QSaveFile: its sync to the disk costs more than the export itself, and
// an export lost to a power cut is simply made again.
void Save(const std::filesystem::path& path, const QByteArray& bytes)
{
    std::filesystem::path partial = path;
    partial += ".part";
    QFile file(QFile::decodeName(partial.c_str()));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        const int error = errno;
        file.remove();
        throw FileError(path, "nelze zapsat: " +
                                  (error != 0 ? FileErrorReason(error) : file.errorString().toStdString()) + ".");
    }
    file.close();
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw FileError(path, "nelze zapsat: " + FileErrorReason(error.value()) + ".");
    }
}

// Qt's SQL layer copies every value into a QVariant and a QString; the C API
// hands out the UTF-8 text as stored, which keeps the export as fast as the
// sqlite3 tool's own.
sqlite3* HandleOf(HistoryStore& store)
{
    const QVariant handle = store.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw FileError(store.path(), "nelze číst: soubor není otevřen.");
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Runs the query and writes its rows, every column as its text.
QByteArray Rows(HistoryStore& store, const char* sql)
{
    sqlite3* db = HandleOf(store);
    sqlite3_stmt* statement = nullptr;
    const auto fail = [&store, db, &statement]() {
        const std::string reason = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        throw FileError(store.path(), "nelze číst: " + reason + ".");
    };
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        fail();
    const int columns = sqlite3_column_count(statement);
    QByteArray out("\xEF\xBB\xBF");
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += ';';
        out += sqlite3_column_name(statement, c);
    }
    out += "\r\n";
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                out += ';';
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            AppendField(out, std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
        out += "\r\n";
    }
    if (step != SQLITE_DONE)
        fail();
    sqlite3_finalize(statement);
    return out;
}

} // namespace

CsvFiles ExportHistoryCsv(HistoryStore& store, const std::filesystem::path& folder)
{
    const CsvFiles files{folder / "historie-testy.csv", folder / "historie-odpovedi.csv"};
    std::error_code ignored; // a folder that cannot be made fails at the first file
    std::filesystem::create_directories(folder, ignored);
    // Topics one a line in the file, ", " between them in a cell.
    // The percentage as a number with a decimal comma, as a Czech spreadsheet reads it.
    const QByteArray tests = Rows(store, "SELECT id, started, ended, user_name, database_path, database_records, "
                                         "mode, clock_on, replace(topics, char(10), ', ') AS topics, works_in_test, "
                                         "good, bad, skipped, percentage, "
                                         "replace(printf('%.1f', percent), '.', ',') AS percent, grade, ended_by "
                                         "FROM tests ORDER BY started, rowid");
    // In the order they were recorded, the tests' order.
    const QByteArray answers = Rows(store, "SELECT test_id, number, title, surname, first_name, outcome, "
                                           "correct_authors FROM answers ORDER BY rowid");
    Save(files.tests, tests);
    Save(files.answers, answers);
    return files;
}

} // namespace verzant::history
