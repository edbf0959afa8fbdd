// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/history_csv.h"

#include "csv/csv_files.h"
#include "history/history_store.h"
#include "text/file_error.h"

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <clocale>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace verzant::history {

namespace {

// What a column holds: text the user or the works database gave, a word of
// the program's own, a whole number, a number with one decimal, a local
// date ("2027-01-03") or time ("05:34:47").
enum class Kind { Text, Word, Number, Decimal, Date, Time };

struct Column {
    const char* name;
    Kind kind;
};

// A table of the export being written, a row at a time.
class Sheet {
public:
    virtual ~Sheet() = default;
    virtual void Cell(Kind kind, std::string_view value) = 0;
    virtual void EndRow() = 0;
    void Header(const std::vector<Column>& columns)
    {
        for (const Column& column : columns)
            Cell(Kind::Text, column.name);
        EndRow();
    }
};

// A CSV file: text made safe, the rest as it is, a decimal comma.
class CsvSheet : public Sheet {
public:
    explicit CsvSheet(csv::CsvWriter& out)
        : out_(out)
    {
    }
    void Cell(Kind kind, std::string_view value) override
    {
        switch (kind) {
        case Kind::Text:
            out_.Text(value);
            break;
        case Kind::Decimal:
            decimal_.assign(value);
            for (char& c : decimal_)
                c = c == '.' ? ',' : c;
            out_.Raw(decimal_);
            break;
        default:
            out_.Raw(value);
            break;
        }
    }
    void EndRow() override { out_.EndRow(); }

private:
    csv::CsvWriter& out_;
    std::string decimal_;
};

int Digits(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count && i < text.size(); ++i)
        value = value * 10 + (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : 0);
    return value;
}

// A worksheet of an XLSX workbook: every cell of its own type, text as text
// (never a formula), dates and times as the spreadsheet's own.
class XlsxSheet : public Sheet {
public:
    XlsxSheet(lxw_worksheet* sheet, lxw_format* date, lxw_format* time, lxw_format* header)
        : sheet_(sheet)
        , date_(date)
        , time_(time)
        , header_(header)
    {
    }
    void Cell(Kind kind, std::string_view value) override
    {
        lxw_error error = LXW_NO_ERROR;
        const auto col = static_cast<lxw_col_t>(column_++);
        switch (kind) {
        case Kind::Text:
        case Kind::Word:
            text_.assign(value);
            error = value.empty() ? LXW_NO_ERROR
                                  : worksheet_write_string(sheet_, row_, col, text_.c_str(), row_ == 0 ? header_ : nullptr);
            break;
        case Kind::Number:
        case Kind::Decimal:
            text_.assign(value);
            error = worksheet_write_number(sheet_, row_, col, std::strtod(text_.c_str(), nullptr), nullptr);
            break;
        case Kind::Date: {
            lxw_datetime date{Digits(value, 0, 4), Digits(value, 5, 2), Digits(value, 8, 2), 0, 0, 0};
            error = value.size() == 10 ? worksheet_write_datetime(sheet_, row_, col, &date, date_) : LXW_NO_ERROR;
            break;
        }
        case Kind::Time: {
            lxw_datetime time{0, 0, 0, Digits(value, 0, 2), Digits(value, 3, 2), double(Digits(value, 6, 2))};
            error = value.size() == 8 ? worksheet_write_datetime(sheet_, row_, col, &time, time_) : LXW_NO_ERROR;
            break;
        }
        }
        if (error != LXW_NO_ERROR && error_ == LXW_NO_ERROR)
            error_ = error;
    }
    void EndRow() override
    {
        ++row_;
        column_ = 0;
    }
    lxw_error error() const { return error_; }

private:
    lxw_worksheet* sheet_;
    lxw_format* date_;
    lxw_format* time_;
    lxw_format* header_;
    lxw_row_t row_ = 0;
    int column_ = 0;
    std::string text_;
    lxw_error error_ = LXW_NO_ERROR;
};

// A prepared query whose rows are read as the UTF-8 text SQLite stores:
// Qt's SQL layer would copy every value into a QVariant and a QString.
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

// The stable names of the history file in Czech words, as an SQL expression
// of the column.
std::string CzechOf(const char* column, std::initializer_list<std::pair<const char*, const char*>> words)
{
    std::string sql = std::string("CASE ") + column;
    for (const auto& [name, czech] : words)
        sql += std::string(" WHEN '") + name + "' THEN '" + czech + "'";
    return sql + " ELSE " + column + " END";
}

// Both tables: the tests oldest first, then every answer in the order they
// were recorded (the tests' order), each with its test's local date and time.
void WriteHistory(HistoryStore& store, Sheet& testsSheet, Sheet& answersSheet)
{
    const std::vector<Column> testColumns{
        {"Datum", Kind::Date},       {"Začátek", Kind::Time},         {"Konec", Kind::Time},
        {"Mód", Kind::Word},         {"Okruhy", Kind::Text},          {"Děl v testu", Kind::Number},
        {"Dobře", Kind::Number},     {"Špatně", Kind::Number},        {"Přeskočeno", Kind::Number},
        {"Úspěšnost (%)", Kind::Decimal}, {"Známka", Kind::Number},   {"Časový limit", Kind::Word},
        {"Ukončení", Kind::Word},    {"Uživatel", Kind::Text},        {"Databáze děl", Kind::Text},
        {"Záznamů v databázi", Kind::Number}, {"Test", Kind::Text}};
    Rows tests(store,
               "SELECT date(started, 'localtime'), time(started, 'localtime'), time(ended, 'localtime'), " +
                   CzechOf("mode", {{"classic", "klasický"}, {"real", "reálný"}, {"practice", "procvičování"}}) +
                   ", replace(topics, char(10), ', '), works_in_test, good, bad, skipped, printf('%.1f', percent), "
                   "grade, CASE clock_on WHEN 0 THEN 'ne' ELSE 'ano' END, " +
                   CzechOf("ended_by", {{"last_work", "poslední dílo"},
                                        {"clock", "vypršel čas"},
                                        {"end_button", "tlačítko Konec testu"},
                                        {"program_closed", "zavření programu"},
                                        {"database_changed", "změna databáze děl"}}) +
                   ", user_name, database_path, database_records, id FROM tests ORDER BY started, rowid");
    // Each test's date and time, for its answers: read once a test rather
    // than joined and converted once an answer.
    std::unordered_map<std::string, std::pair<std::string, std::string>> startOf;
    testsSheet.Header(testColumns);
    const int count = static_cast<int>(testColumns.size());
    while (tests.Next()) {
        startOf.emplace(tests.Column(16), std::pair(std::string(tests.Column(0)), std::string(tests.Column(1))));
        for (int c = 0; c < count; ++c)
            testsSheet.Cell(testColumns[static_cast<std::size_t>(c)].kind, tests.Column(c));
        testsSheet.EndRow();
    }

    Rows answers(store, "SELECT test_id, number, title, surname, first_name, " +
                            CzechOf("outcome", {{"good", "správně"},
                                                {"first_name_wrong", "špatné jméno"},
                                                {"wrong", "špatně"},
                                                {"skipped", "přeskočeno"},
                                                {"not_answered", "nezodpovězeno"}}) +
                            ", correct_authors, topic FROM answers ORDER BY rowid");
    answersSheet.Header({{"Datum", Kind::Date},
                         {"Začátek", Kind::Time},
                         {"Test", Kind::Text},
                         {"Č.", Kind::Number},
                         {"Dílo", Kind::Text},
                         {"Příjmení", Kind::Text},
                         {"Jméno", Kind::Text},
                         {"Hodnocení", Kind::Word},
                         {"Správná odpověď", Kind::Text},
                         {"Okruh", Kind::Text}});
    std::string testId;
    std::string_view date;
    std::string_view time;
    while (answers.Next()) {
        if (const std::string_view id = answers.Column(0); id != testId) {
            testId.assign(id);
            const auto found = startOf.find(testId);
            date = found != startOf.end() ? std::string_view(found->second.first) : std::string_view();
            time = found != startOf.end() ? std::string_view(found->second.second) : std::string_view();
        }
        answersSheet.Cell(Kind::Date, date);
        answersSheet.Cell(Kind::Time, time);
        answersSheet.Cell(Kind::Text, testId);
        answersSheet.Cell(Kind::Number, answers.Column(1));
        for (int c = 2; c <= 4; ++c)
            answersSheet.Cell(Kind::Text, answers.Column(c));
        answersSheet.Cell(Kind::Word, answers.Column(5));
        answersSheet.Cell(Kind::Text, answers.Column(6));
        answersSheet.Cell(Kind::Text, answers.Column(7));
        answersSheet.EndRow();
    }
}

// The system's reason when there is one (a full disk, no access), in Czech;
// the library's own words for the rest.
// libxlsxwriter prints its numbers with the C library's printf, which follows
// LC_NUMERIC: under a Czech locale a time of day came out as "0,30" where the
// format wants "0.30", and spreadsheets read it as 0:00:00. The export's
// thread prints in the C locale while the workbook is written.
class CNumbersOnThisThread {
public:
    CNumbersOnThisThread()
        : numbers_(::newlocale(LC_NUMERIC_MASK, "C", ::duplocale(LC_GLOBAL_LOCALE))),
          before_(numbers_ ? ::uselocale(numbers_) : nullptr)
    {
    }
    ~CNumbersOnThisThread()
    {
        if (numbers_) {
            ::uselocale(before_);
            ::freelocale(numbers_);
        }
    }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

private:
    locale_t numbers_;
    locale_t before_;
};

[[noreturn]] void XlsxFailure(const std::filesystem::path& file, lxw_error error, int systemError)
{
    const std::string reason = systemError != 0 ? FileErrorReason(systemError) : lxw_strerror(error);
    throw FileError(file, "nelze zapsat: " + reason + ".");
}

} // namespace

CsvFiles ExportHistoryCsv(HistoryStore& store, const std::filesystem::path& folder)
{
    const CsvFiles files{folder / "historie-testy.csv", folder / "historie-odpovedi.csv"};
    std::error_code ignored; // a folder that cannot be made fails at the first file
    std::filesystem::create_directories(folder, ignored);
    csv::CsvFileSet set;
    CsvSheet tests(set.Add(files.tests));
    CsvSheet answers(set.Add(files.answers));
    WriteHistory(store, tests, answers);
    set.Commit();
    return files;
}

void ExportHistoryXlsx(HistoryStore& store, const std::filesystem::path& file)
{
    // Only a regular file is replaced: never a device, a FIFO or a folder.
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw FileError(file, S_ISDIR(status.st_mode) ? "nelze zapsat: je to složka, ne soubor."
                                                      : "nelze zapsat: není to obyčejný soubor.");
    const std::filesystem::path partial = file.string() + ".part";
    // The rows go to temporary files beside the target, not into a /tmp that
    // may be memory, and the workbook takes the target's place when whole.
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    const CNumbersOnThisThread numbers;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.c_str());
    ::unlink(partial.c_str());
    lxw_workbook* workbook = workbook_new_opt(partial.c_str(), &options);
    if (!workbook)
        XlsxFailure(file, LXW_ERROR_CREATING_XLSX_FILE, errno);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "d. m. yyyy");
    lxw_format* time = workbook_add_format(workbook);
    format_set_num_format(time, "h:mm:ss");
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    XlsxSheet tests(workbook_add_worksheet(workbook, "Testy"), date, time, header);
    XlsxSheet answers(workbook_add_worksheet(workbook, "Odpovědi"), date, time, header);
    try {
        WriteHistory(store, tests, answers);
    } catch (...) {
        workbook_close(workbook);
        ::unlink(partial.c_str());
        throw;
    }
    lxw_error error = tests.error() != LXW_NO_ERROR ? tests.error() : answers.error();
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        const int reason = errno;
        ::unlink(partial.c_str());
        XlsxFailure(file, error, reason);
    }
    if (::rename(partial.c_str(), file.c_str()) != 0) {
        const int reason = errno;
        ::unlink(partial.c_str());
        throw FileError(file, "nelze zapsat: " + FileErrorReason(reason) + ".");
    }
}

} // namespace verzant::history
