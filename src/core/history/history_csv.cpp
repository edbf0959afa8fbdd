// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/history_csv.h"

#include "csv/csv_files.h"
#include "history/history_store.h"
#include "text/file_error.h"

#include <QFile>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verzant::history {

namespace {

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

// A column of a file: its Czech name, and whether its values are text the
// user or the works database gave (made safe) or the program's own numbers,
// dates and words (written as they are).
struct Column {
    const char* name;
    bool text;
};

// Runs the query and writes its rows into the file, the query's columns in
// the order of `columns`.
void WriteRows(HistoryStore& store, csv::CsvWriter& out, const std::vector<Column>& columns, const char* sql)
{
    for (const Column& column : columns)
        out.Text(column.name);
    out.EndRow();
    sqlite3* db = HandleOf(store);
    sqlite3_stmt* statement = nullptr;
    const auto fail = [&store, db, &statement]() {
        const std::string reason = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        throw FileError(store.path(), "nelze číst: " + reason + ".");
    };
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        fail();
    const int count = static_cast<int>(columns.size());
    int step = SQLITE_ROW;
    try {
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int c = 0; c < count; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                const std::string_view field(text ? text : "",
                                             static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
                if (columns[static_cast<std::size_t>(c)].text)
                    out.Text(field);
                else
                    out.Raw(field);
            }
            out.EndRow();
        }
    } catch (...) {
        sqlite3_finalize(statement);
        throw;
    }
    if (step != SQLITE_DONE)
        fail();
    sqlite3_finalize(statement);
}

// The stable names of the history file in Czech words, as an SQL expression
// of the column.
std::string CzechOf(const char* column, std::initializer_list<std::pair<const char*, const char*>> words)
{
    std::string sql = std::string("CASE ") + column;
    for (const auto& [name, czech] : words)
        sql += std::string(" WHEN '") + name + "' THEN '" + czech + "'";
    return sql + " ELSE " + column + " END";
}

} // namespace

CsvFiles ExportHistoryCsv(HistoryStore& store, const std::filesystem::path& folder)
{
    const CsvFiles files{folder / "historie-testy.csv", folder / "historie-odpovedi.csv"};
    std::error_code ignored; // a folder that cannot be made fails at the first file
    std::filesystem::create_directories(folder, ignored);
    csv::CsvFileSet set;
    // Local date and time in columns of their own, ISO 8601, which a
    // spreadsheet in any locale reads as a date and a time; the percentage
    // with a decimal comma, a number in a Czech spreadsheet.
    WriteRows(store, set.Add(files.tests),
              {{"Datum", false},
               {"Začátek", false},
               {"Konec", false},
               {"Mód", false},
               {"Okruhy", true},
               {"Děl v testu", false},
               {"Dobře", false},
               {"Špatně", false},
               {"Přeskočeno", false},
               {"Úspěšnost (%)", false},
               {"Známka", false},
               {"Časový limit", false},
               {"Ukončení", false},
               {"Uživatel", true},
               {"Databáze děl", true},
               {"Záznamů v databázi", false},
               {"Test", false}},
              ("SELECT date(started, 'localtime'), time(started, 'localtime'), time(ended, 'localtime'), " +
               CzechOf("mode", {{"classic", "klasický"}, {"real", "reálný"}, {"practice", "procvičování"}}) +
               ", replace(topics, char(10), ', '), works_in_test, good, bad, skipped, "
               "replace(printf('%.1f', percent), '.', ','), grade, CASE clock_on WHEN 0 THEN 'ne' ELSE 'ano' END, " +
               CzechOf("ended_by", {{"last_work", "poslední dílo"},
                                    {"clock", "vypršel čas"},
                                    {"end_button", "tlačítko Konec testu"},
                                    {"program_closed", "zavření programu"},
                                    {"database_changed", "změna databáze děl"}}) +
               ", user_name, database_path, database_records, id FROM tests ORDER BY started, rowid")
                  .c_str());
    // In the order they were recorded, the tests' order, each with its test's
    // date and time.
    WriteRows(store, set.Add(files.answers),
              {{"Datum", false},
               {"Začátek", false},
               {"Test", false},
               {"Č.", false},
               {"Dílo", true},
               {"Příjmení", true},
               {"Jméno", true},
               {"Hodnocení", false},
               {"Správná odpověď", true},
               {"Okruh", true}},
              ("SELECT date(t.started, 'localtime'), time(t.started, 'localtime'), a.test_id, a.number, a.title, "
               "a.surname, a.first_name, " +
               CzechOf("a.outcome", {{"good", "správně"},
                                     {"first_name_wrong", "špatné jméno"},
                                     {"wrong", "špatně"},
                                     {"skipped", "přeskočeno"},
                                     {"not_answered", "nezodpovězeno"}}) +
               ", a.correct_authors, a.topic FROM answers AS a JOIN tests AS t ON t.id = a.test_id ORDER BY a.rowid")
                  .c_str());
    set.Commit();
    return files;
}

} // namespace verzant::history
