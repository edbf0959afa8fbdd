// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export read back as a spreadsheet reads it, and its faults: both
// files new or both as they were, no ".part" left, the first reason told.
#include "csv/csv_files.h"
#include "full_disk.h"
#include "history/history_csv.h"
#include "history/history_store.h"
#include "history_fixtures.h"
#include "temp_folder.h"
#include "text/file_error.h"

#include <clocale>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace verzant::history {
namespace {

// The tests: a mixed one with text a spreadsheet would run as a formula,
// one of each other mode.
void RecordSamples(HistoryStore& store)
{
    FinishedTest first = SampleTest(0, TestMode::Classic, TestEnd::EndButton);
    first.percentage = QStringLiteral("80.0 %");
    first.works = {
        {1, QStringLiteral("Máj"), QStringLiteral("=HYPERLINK(\"http://x\";\"klik\")"), QStringLiteral("@SUM(1)"),
         WorkOutcome::Wrong, QStringLiteral("Mácha Karel Hynek"), QStringLiteral("Romantismus")},
        {2, QStringLiteral("-R.U.R."), QStringLiteral("+Čapek"), QStringLiteral("\tKarel"), WorkOutcome::FirstNameWrong,
         QStringLiteral("Čapek Karel"), QString()},
        {2, QStringLiteral("Babička"), QString(), QString(), WorkOutcome::Skipped, QStringLiteral("Němcová Božena"),
         QStringLiteral("Realismus")},
    };
    store.Record(first);
    store.Record(SampleTest(1, TestMode::Real, TestEnd::Clock, 2));
    store.Record(SampleTest(2, TestMode::Practice, TestEnd::LastWork, 1));
}

// The cells of a file as LibreOffice in a Czech locale reads it (special
// numbers detected, formulas not evaluated), from its flat ODS: each cell's
// type and shown text, "float:80" or "string:'=HYPERLINK(…)".
std::vector<std::vector<std::string>> ReadAsSpreadsheet(const std::filesystem::path& csv, const TempFolder& folder,
                                                        bool asCsv = true)
{
    QProcess soffice;
    soffice.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(folder.path().string()));
    soffice.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("--headless")};
    if (asCsv)
        arguments.append(QStringLiteral("--infilter=CSV:59,34,76,1,,1029,false,true"));
    arguments << QStringLiteral("--convert-to") << QStringLiteral("fods") << QStringLiteral("--outdir")
              << QString::fromStdString(folder.path().string()) << QString::fromStdString(csv.string());
    soffice.start(QStringLiteral("soffice"), arguments);
    if (!soffice.waitForFinished(120'000) || soffice.exitCode() != 0)
        return {};
    std::filesystem::path fods = folder.path() / csv.filename();
    fods.replace_extension(".fods");
    const QString xml = QString::fromStdString(TempFolder::ReadFile(fods));
    std::vector<std::vector<std::string>> rows;
    static const QRegularExpression row(QStringLiteral("<table:table-row[^>]*>(.*?)</table:table-row>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(
        QStringLiteral("<table:table-cell[^>]*?office:value-type=\"(\\w+)\"[^>]*>(.*?)</table:table-cell>"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    for (auto r = row.globalMatch(xml); r.hasNext();) {
        std::vector<std::string> cells;
        const QString content = r.next().captured(1);
        for (auto c = cell.globalMatch(content); c.hasNext();) {
            const auto match = c.next();
            QString text = match.captured(2);
            text.remove(tags);
            text.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            cells.push_back((match.captured(1) + u':' + text.trimmed()).toStdString());
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

TEST(HistoryCsv, ASpreadsheetReadsDatesTimesNumbersAndTextAsSuch)
{
    TempFolder folder;
    HistoryStore store(folder / "historie.sqlite");
    RecordSamples(store);
    const CsvFiles files = ExportHistoryCsv(store, folder / "export");
    const std::string tests = TempFolder::ReadFile(files.tests);
    ASSERT_EQ(tests.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(tests.substr(3, tests.find("\r\n") - 3),
              "Datum;Začátek;Konec;Mód;Okruhy;Děl v testu;Dobře;Špatně;Přeskočeno;Úspěšnost (%);Známka;Časový limit;"
              "Ukončení;Uživatel;Databáze děl;Záznamů v databázi;Test");
    // Local time: the tests pin TZ to UTC unless told; the dates follow it.
    EXPECT_NE(tests.find("\r\n2026-12-01;08:00:00;08:05:01;klasický;Antická literatura, Česká literatura 19. století;"
                         "20;0;20;0;80,0;1;ne;tlačítko Konec testu;žák;"),
              std::string::npos)
        << tests;
    EXPECT_NE(tests.find(";reálný;"), std::string::npos);
    EXPECT_NE(tests.find(";procvičování;"), std::string::npos);
    EXPECT_NE(tests.find(";vypršel čas;"), std::string::npos);
    const std::string answers = TempFolder::ReadFile(files.answers);
    EXPECT_EQ(answers.substr(3, answers.find("\r\n") - 3),
              "Datum;Začátek;Test;Č.;Dílo;Příjmení;Jméno;Hodnocení;Správná odpověď;Okruh");
    // A field a spreadsheet would run is quoted behind an apostrophe.
    EXPECT_NE(answers.find(";1;Máj;\"'=HYPERLINK(\"\"http://x\"\";\"\"klik\"\")\";\"'@SUM(1)\";špatně;Mácha Karel "
                           "Hynek;Romantismus\r\n"),
              std::string::npos)
        << answers;
    EXPECT_NE(answers.find(";2;\"'-R.U.R.\";\"'+Čapek\";\"'\tKarel\";špatné jméno;Čapek Karel;\r\n"), std::string::npos)
        << answers;
    EXPECT_NE(answers.find(";přeskočeno;"), std::string::npos);

    const auto sheet = ReadAsSpreadsheet(files.tests, folder);
    ASSERT_GE(sheet.size(), 4u) << "soffice could not read the file";
    const std::vector<std::string>& first = sheet[1];
    ASSERT_GE(first.size(), 11u);
    EXPECT_EQ(first[0].substr(0, 5), "date:") << first[0];
    EXPECT_EQ(first[1].substr(0, 5), "time:") << first[1];
    EXPECT_EQ(first[2].substr(0, 5), "time:") << first[2];
    EXPECT_EQ(first[3], "string:klasický");
    EXPECT_EQ(first[6], "float:0");
    EXPECT_EQ(first[9], "float:80") << "the percentage as a number";
    EXPECT_EQ(first[10], "float:1");

    const auto answerSheet = ReadAsSpreadsheet(files.answers, folder);
    ASSERT_GE(answerSheet.size(), 2u);
    const std::vector<std::string>& work = answerSheet[1];
    ASSERT_GE(work.size(), 10u);
    EXPECT_EQ(work[0].substr(0, 5), "date:") << work[0];
    EXPECT_EQ(work[5], "string:'=HYPERLINK(\"http://x\";\"klik\")");
    EXPECT_EQ(work[6], "string:'@SUM(1)");
    EXPECT_EQ(work[9], "string:Romantismus");
}

// The same history as one workbook: every cell of its own type, whatever
// the spreadsheet's import options, and a formula stays the text it was.
TEST(HistoryXlsx, EveryCellHasItsOwnType)
{
    TempFolder folder;
    HistoryStore store(folder / "historie.sqlite");
    RecordSamples(store);
    const auto file = folder / "historie.xlsx";
    // Written as the program writes it, under the user's Czech locale where
    // the machine has one: numbers with a decimal comma must not reach the file.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool czech = std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") != nullptr;
    for (int again = 0; again < 2; ++again)
        ExportHistoryXlsx(store, file);
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!czech)
        std::printf("no cs_CZ.UTF-8 locale here: the workbook was written in the C locale\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "historie.xlsx.part"));
    const auto rows = ReadAsSpreadsheet(file, folder, false);
    ASSERT_GE(rows.size(), 9u) << "soffice could not read the file";
    ASSERT_GE(rows[1].size(), 17u);
    EXPECT_EQ(rows[0][0], "string:Datum");
    EXPECT_EQ(rows[1][0].substr(0, 5), "date:") << rows[1][0];
    EXPECT_EQ(rows[1][1].substr(0, 5), "time:") << rows[1][1];
    EXPECT_NE(rows[1][1], "time:0:00:00") << "the start time lost its fraction of a day";
    EXPECT_EQ(rows[1][3], "string:klasický");
    EXPECT_EQ(rows[1][9], "float:80");
    EXPECT_EQ(rows[1][15], "float:850");
    std::size_t answers = 1;
    while (answers < rows.size() && (rows[answers].empty() || rows[answers][0] != "string:Datum"))
        ++answers;
    ASSERT_LT(answers + 1, rows.size());
    const std::vector<std::string>& work = rows[answers + 1];
    ASSERT_GE(work.size(), 10u);
    EXPECT_EQ(work[0].substr(0, 5), "date:") << work[0];
    EXPECT_EQ(work[3], "float:1");
    EXPECT_EQ(work[5], "string:=HYPERLINK(\"http://x\";\"klik\")");
    EXPECT_EQ(work[7], "string:špatně");
    EXPECT_EQ(work[9], "string:Romantismus");

    // A target that is no regular file is refused and stays what it was.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_THROW(ExportHistoryXlsx(store, file), FileError);
    struct stat status {};
    ASSERT_EQ(::lstat(file.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Whatever fails, both files stay as they were and no ".part" is left; the
// reason told is the first one.
struct ExportFault {
    const char* name;
    // Spoils the folder after a first export; empty when it cannot here.
    std::string (*spoil)(const std::filesystem::path& folder);
    const char* reason;
};

const ExportFault kExportFaults[] = {
    {"AnswersTargetIsAFolder",
     [](const std::filesystem::path& folder) {
         std::filesystem::remove(folder / "historie-odpovedi.csv");
         std::filesystem::create_directories(folder / "historie-odpovedi.csv");
         return std::string();
     },
     "je to složka"},
    {"AnswersTargetIsAFifo",
     [](const std::filesystem::path& folder) {
         std::filesystem::remove(folder / "historie-odpovedi.csv");
         ::mkfifo((folder / "historie-odpovedi.csv").c_str(), 0644);
         return std::string();
     },
     "není to obyčejný soubor"},
    {"FolderReadOnly",
     [](const std::filesystem::path& folder) {
         if (::geteuid() == 0)
             return std::string("root writes into a read-only folder");
         std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         return std::string();
     },
     "přístup"},
};

class HistoryCsvFault : public ::testing::TestWithParam<ExportFault> {};

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_P(HistoryCsvFault, LeavesBothFilesAsTheyWereAndNoPart)
{
    TempFolder folder;
    HistoryStore store(folder / "historie.sqlite");
    store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork, 2));
    const auto target = folder / "export";
    const CsvFiles files = ExportHistoryCsv(store, target);
    const std::string oldTests = TempFolder::ReadFile(files.tests);
    store.Record(SampleTest(1, TestMode::Classic, TestEnd::LastWork, 2));
    if (const std::string skip = GetParam().spoil(target); !skip.empty())
        GTEST_SKIP() << skip;
    const std::vector<std::string> before = Names(target);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ExportHistoryCsv(store, target);
            ADD_FAILURE() << "the export must fail";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("Success"), std::string::npos) << error.what();
        }
        EXPECT_EQ(Names(target), before);
        EXPECT_EQ(TempFolder::ReadFile(files.tests), oldTests);
    }
    struct stat status {};
    ASSERT_EQ(::lstat(files.answers.c_str(), &status), 0);
    EXPECT_FALSE(S_ISREG(status.st_mode) && std::string(GetParam().name) != "FolderReadOnly");
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(Cases, HistoryCsvFault, ::testing::ValuesIn(kExportFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Something takes the second target's place while the files are written:
// the first target keeps its old content too, and no ".part" is left.
TEST(CsvFileSet, APlaceTakenMeanwhileLeavesEveryTargetAsItWas)
{
    for (const bool folderTaken : {true, false}) {
        TempFolder folder;
        const auto first = folder.Write("a.csv", "old a");
        const auto second = folder / "b.csv";
        {
            csv::CsvFileSet set;
            set.Add(first).TextRow({"new a"});
            set.Add(second).TextRow({"new b"});
            if (folderTaken)
                std::filesystem::create_directories(second / "inside");
            else
                ASSERT_EQ(::mkfifo(second.c_str(), 0644), 0);
            try {
                set.Commit();
                ADD_FAILURE() << "the commit must fail";
            } catch (const FileError& error) {
                EXPECT_EQ(error.path(), second);
                EXPECT_NE(std::string(error.what()).find(folderTaken ? "je to složka" : "není to obyčejný soubor"),
                          std::string::npos)
                    << error.what();
            }
        }
        EXPECT_EQ(TempFolder::ReadFile(first), "old a");
        EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"a.csv", "b.csv"}));
    }
}

// A disk that fills up while the second file is written: the first file,
// written whole already, is not put in place either.
TEST(HistoryCsv, AFullDiskLeavesTheOldFilesAndNoPart)
{
    FullDisk disk("1m");
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    TempFolder folder;
    HistoryStore store(folder / "historie.sqlite");
    store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork, 2));
    const CsvFiles files = ExportHistoryCsv(store, disk.path());
    const std::string oldTests = TempFolder::ReadFile(files.tests);
    const std::string oldAnswers = TempFolder::ReadFile(files.answers);
    // The new answers outgrow the space left once the tests are written.
    for (int index = 1; index < 400; ++index)
        store.Record(SampleTest(index, TestMode::Classic, TestEnd::LastWork, 20));
    ASSERT_TRUE(disk.Fill());
    std::filesystem::remove(disk.path() / "filler");
    // Room for the new tests file alone.
    const std::string filler((std::filesystem::space(disk.path()).available) - 160 * 1024, 'x');
    TempFolder::WriteFile(disk.path() / "filler", filler);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ExportHistoryCsv(store, disk.path());
            ADD_FAILURE() << "the export must fail";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(FileErrorReason(ENOSPC)), std::string::npos) << error.what();
            EXPECT_EQ(error.path(), files.answers);
        }
        EXPECT_EQ(TempFolder::ReadFile(files.tests), oldTests);
        EXPECT_EQ(TempFolder::ReadFile(files.answers), oldAnswers);
        EXPECT_EQ(Names(disk.path()), (std::vector<std::string>{"filler", "historie-odpovedi.csv", "historie-testy.csv"}));
    }
}

// A workbook that does not fit on the disk: the old one stays, nothing of
// the new one is left, and the reason is the disk's.
TEST(HistoryXlsx, AFullDiskLeavesTheOldWorkbookAndNothingElse)
{
    FullDisk disk("1m");
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    TempFolder folder;
    HistoryStore store(folder / "historie.sqlite");
    store.Record(SampleTest(0, TestMode::Classic, TestEnd::LastWork, 2));
    const auto file = disk.path() / "historie.xlsx";
    ExportHistoryXlsx(store, file);
    const std::string old = TempFolder::ReadFile(file);
    for (int index = 1; index < 400; ++index)
        store.Record(SampleTest(index, TestMode::Classic, TestEnd::LastWork, 20));
    ASSERT_TRUE(disk.Fill());
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ExportHistoryXlsx(store, file);
            ADD_FAILURE() << "the export must fail";
        } catch (const FileError& error) {
            EXPECT_EQ(error.path(), file);
            EXPECT_NE(std::string(error.what()).find(FileErrorReason(ENOSPC)), std::string::npos) << error.what();
        }
        EXPECT_EQ(TempFolder::ReadFile(file), old);
        EXPECT_EQ(Names(disk.path()), (std::vector<std::string>{"filler", "historie.xlsx"}));
    }
}

} // namespace
} // namespace verzant::history
