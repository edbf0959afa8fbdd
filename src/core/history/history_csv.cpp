// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/history_csv.h"

#include "history/history_store.h"
#include "text/file_error.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cerrno>

namespace verzant::history {

namespace {

// A field is quoted when it holds the separator, a quote or a line break;
// quotes inside are doubled.
void AppendField(QByteArray& out, const QByteArray& field)
{
    if (field.contains(';') || field.contains('"') || field.contains('\n') || field.contains('\r')) {
        out += '"';
        for (char c : field) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    } else {
        out += field;
    }
}

void Save(const std::filesystem::path& path, const QByteArray& bytes)
{
    QSaveFile file(QFile::decodeName(path.c_str()));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const int error = errno;
        throw FileError(path, "nelze zapsat: " +
                                  (error != 0 ? FileErrorReason(error) : file.errorString().toStdString()) + ".");
    }
}

// Runs the query and writes its rows, every column as its text; the columns
// named in `decimal` are numbers written with a decimal comma.
QByteArray Rows(HistoryStore& store, const QString& sql, const QList<int>& decimal)
{
    QSqlQuery q(store.database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw FileError(store.path(), "nelze číst: " + q.lastError().text().toStdString() + ".");
    const int columns = q.record().count();
    QByteArray out("\xEF\xBB\xBF");
    for (int c = 0; c < columns; ++c) {
        if (c > 0)
            out += ';';
        out += q.record().fieldName(c).toUtf8();
    }
    out += "\r\n";
    while (q.next()) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                out += ';';
            QByteArray field = q.value(c).toString().toUtf8();
            if (decimal.contains(c))
                field.replace('.', ',');
            AppendField(out, field);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace

CsvFiles ExportHistoryCsv(HistoryStore& store, const std::filesystem::path& folder)
{
    const CsvFiles files{folder / "historie-testy.csv", folder / "historie-odpovedi.csv"};
    std::error_code ignored; // a folder that cannot be made fails at the first file
    std::filesystem::create_directories(folder, ignored);
    // Topics one a line in the file, ", " between them in a cell.
    const QByteArray tests = Rows(store,
                                  QStringLiteral("SELECT id, started, ended, user_name, database_path, database_records, "
                                                 "mode, clock_on, replace(topics, char(10), ', ') AS topics, "
                                                 "works_in_test, good, bad, skipped, percentage, printf('%.1f', percent) AS percent, grade, "
                                                 "ended_by FROM tests ORDER BY started, rowid"),
                                  {14});
    const QByteArray answers =
        Rows(store,
             QStringLiteral("SELECT a.test_id, t.started, a.number, a.title, a.surname, a.first_name, a.outcome, "
                            "a.correct_authors FROM answers AS a JOIN tests AS t ON t.id = a.test_id "
                            "ORDER BY t.started, t.rowid, a.rowid"),
             {});
    Save(files.tests, tests);
    Save(files.answers, answers);
    return files;
}

} // namespace verzant::history
