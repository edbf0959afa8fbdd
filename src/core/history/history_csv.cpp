// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/history_csv.h"

#include "csv/csv_files.h"
#include "history/history_store.h"
#include "text/file_error.h"

#include <sqlite3.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace verzant::history {

namespace {

// Qt's SQL layer copies every value into a QVariant and a QString; the C API
// hands out the UTF-8 text as stored, which keeps the export faster than the
// sqlite3 tool's own.
// A column of a file: its Czech name, and whether its values are text the
// user or the works database gave (made safe) or the program's own numbers,
// dates and words (written as they are).
struct Column {
    const char* name;
    bool text;
};

// A prepared query whose rows are read as the UTF-8 text SQLite stores.
class Rows {
public:
    Rows(HistoryStore& store, const std::string& sql)
        : store_(store)
        , db_(store.NativeHandle())
    {
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
            Fail();
    }
    ~Rows() { sqlite3_finalize(statement_); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    bool Next()
    {
        const int step = sqlite3_step(statement_);
        if (step == SQLITE_ROW)
            return true;
        if (step != SQLITE_DONE)
            Fail();
        return false;
    }
    std::string_view Column(int c) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, c));
        return {text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement_, c))};
    }

private:
    [[noreturn]] void Fail() const
    {
        throw FileError(store_.path(), std::string("nelze číst: ") + sqlite3_errmsg(db_) + ".");
    }
    HistoryStore& store_;
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Writes the header and the rows, the query's columns in the order of
// `columns`; each row is also handed to `seen`, when given.
template <typename Seen>
void WriteRows(Rows& rows, csv::CsvWriter& out, const std::vector<Column>& columns, Seen seen)
{
    for (const Column& column : columns)
        out.Text(column.name);
    out.EndRow();
    const int count = static_cast<int>(columns.size());
    while (rows.Next()) {
        seen(rows);
        for (int c = 0; c < count; ++c) {
            if (columns[static_cast<std::size_t>(c)].text)
                out.Text(rows.Column(c));
            else
                out.Raw(rows.Column(c));
        }
        out.EndRow();
    }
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
    Rows tests(store,
               "SELECT date(started, 'localtime'), time(started, 'localtime'), time(ended, 'localtime'), " +
                   CzechOf("mode", {{"classic", "klasický"}, {"real", "reálný"}, {"practice", "procvičování"}}) +
                   ", replace(topics, char(10), ', '), works_in_test, good, bad, skipped, "
                   "replace(printf('%.1f', percent), '.', ','), grade, CASE clock_on WHEN 0 THEN 'ne' ELSE 'ano' "
                   "END, " +
                   CzechOf("ended_by", {{"last_work", "poslední dílo"},
                                        {"clock", "vypršel čas"},
                                        {"end_button", "tlačítko Konec testu"},
                                        {"program_closed", "zavření programu"},
                                        {"database_changed", "změna databáze děl"}}) +
                   ", user_name, database_path, database_records, id FROM tests ORDER BY started, rowid");
    // Each test's date and time, for its answers: read once a test rather
    // than joined and converted once an answer.
    std::unordered_map<std::string, std::string> startOf;
    WriteRows(tests, set.Add(files.tests),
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
              [&startOf](const Rows& row) {
                  std::string start(row.Column(0));
                  start += ';';
                  start += row.Column(1);
                  startOf.emplace(row.Column(16), std::move(start));
              });
    // In the order they were recorded, the tests' order, each with its test's
    // date and time.
    Rows answers(store, "SELECT test_id, number, title, surname, first_name, " +
                            CzechOf("outcome", {{"good", "správně"},
                                                {"first_name_wrong", "špatné jméno"},
                                                {"wrong", "špatně"},
                                                {"skipped", "přeskočeno"},
                                                {"not_answered", "nezodpovězeno"}}) +
                            ", correct_authors, topic FROM answers ORDER BY rowid");
    csv::CsvWriter& out = set.Add(files.answers);
    out.TextRow({"Datum", "Začátek", "Test", "Č.", "Dílo", "Příjmení", "Jméno", "Hodnocení", "Správná odpověď", "Okruh"});
    std::string testId;
    std::string_view start = ";";
    while (answers.Next()) {
        if (const std::string_view id = answers.Column(0); id != testId) {
            testId.assign(id);
            const auto found = startOf.find(testId);
            start = found != startOf.end() ? std::string_view(found->second) : std::string_view(";");
        }
        out.Raw(start); // the date and the time, ';' between them
        out.Text(testId);
        out.Raw(answers.Column(1));
        for (int c = 2; c <= 4; ++c)
            out.Text(answers.Column(c));
        out.Raw(answers.Column(5));
        out.Text(answers.Column(6));
        out.Text(answers.Column(7));
        out.EndRow();
    }
    set.Commit();
    return files;
}

} // namespace verzant::history
