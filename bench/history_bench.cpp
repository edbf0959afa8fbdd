// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history beside what it must not cost more than: recording one test
// beside one judged answer on the shipped works database; opening the history
// window on 10,000 tests (200,000 answers) beside the program's start-up
// (bench/compare.sh times that); the CSV export beside `sqlite3 -csv` on the
// same file.

#include "database/scan/marker_reader.h"
#include "database/works_scans.h"
#include "engine/answers.h"
#include "history/history_csv.h"
#include "history/history_store.h"
#include "history_generator.h"
#include "history_window/form_historie.h"
#include "services/history_service.h"
#include "text/cp1250.h"
#include "practice/practice_boxes.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;

const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::random_device device;
        fs::path path = fs::temp_directory_path() / ("verzant-history-bench-" + std::to_string(device()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// The generated history of 10,000 tests, made once.
const fs::path& BigHistory()
{
    static const fs::path file = [] {
        fs::path path = Folder() / "historie.sqlite";
        verzant::bench::GenerateHistory(path, 10'000);
        return path;
    }();
    return file;
}

// One judged answer in a classic test: the authors of the title looked up in
// the whole database, then the draw of the next work.
void BM_JudgedAnswer_ShippedDatabase(benchmark::State& state)
{
    const fs::path database = VERZANT_SHIPPED_DATABASE;
    const int records = verzant::CountWorks(database);
    const auto last = verzant::FindWorkAt(database, records - 1);
    int draw = 0;
    for (auto _ : state) {
        const auto found = verzant::LookUpAuthors(database, last->title);
        verzant::Authors authors;
        for (const auto& surname : found->surnames)
            authors.surnames.append(QString::fromLatin1(surname));
        authors.firstNames = authors.surnames;
        benchmark::DoNotOptimize(verzant::JudgeAnswer(authors, QStringLiteral("Čapek"), QString(), false));
        benchmark::DoNotOptimize(verzant::FindWorkAt(database, draw++ % records));
    }
}
BENCHMARK(BM_JudgedAnswer_ShippedDatabase)->Unit(benchmark::kMicrosecond);

// The same with the check whether only the form was wrong, as the strict
// judging makes it for every wrong answer: for a surname alone ("Nikdo"),
// and for a whole name in the surname field ("Jiří Stránský" for his own
// work), for which every author of the database is read once.
void BM_JudgedAnswer_ShippedDatabase_FormCheck(benchmark::State& state)
{
    const fs::path database = VERZANT_SHIPPED_DATABASE;
    const int records = verzant::CountWorks(database);
    const QString answer = state.range(0) == 0 ? QStringLiteral("Nikdo") : QStringLiteral("Jiří Stránský");
    const std::string title = verzant::ToCp1250(QStringLiteral("Zdivočelá země"));
    int reads = 0;
    const auto everyAuthor = [&] {
        ++reads;
        verzant::MarkerReader reader(database);
        const verzant::AuthorList found = verzant::ReadEveryAuthor(reader);
        verzant::Authors authors;
        for (std::size_t i = 0; i < found.surnames.size(); ++i) {
            authors.surnames.append(verzant::FromCp1250(found.surnames[i]));
            authors.firstNames.append(verzant::FromCp1250(found.firstNames[i]));
        }
        return authors;
    };
    int draw = 0;
    for (auto _ : state) {
        const auto found = verzant::LookUpAuthors(database, title);
        verzant::Authors authors;
        for (std::size_t i = 0; i < found->surnames.size(); ++i) {
            authors.surnames.append(verzant::FromCp1250(found->surnames[i]));
            authors.firstNames.append(verzant::FromCp1250(found->firstNames[i]));
        }
        benchmark::DoNotOptimize(verzant::JudgeAnswer(authors, answer, QString(), false));
        benchmark::DoNotOptimize(verzant::OnlyTheFormWasWrong(authors, answer, QString(), false, everyAuthor));
        benchmark::DoNotOptimize(verzant::FindWorkAt(database, draw++ % records));
    }
    state.counters["author_reads"] = benchmark::Counter(reads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JudgedAnswer_ShippedDatabase_FormCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Recording one test of 20 works into the history of 10,000 tests, the store
// open as the program keeps it, with the practice boxes' step the program
// adds (bench/record_window.cpp times it beside an answer in the window).
void BM_RecordOneTest(benchmark::State& state)
{
    const fs::path copy = Folder() / "record.sqlite";
    fs::copy_file(BigHistory(), copy, fs::copy_options::overwrite_existing);
    verzant::history::HistoryStore store(copy);
    store.AddRecordStep(verzant::practice::BoxesStep());
    int index = 20'000;
    for (auto _ : state)
        store.Record(verzant::bench::GeneratedTest(index++));
}
BENCHMARK(BM_RecordOneTest)->Unit(benchmark::kMicrosecond);

// The parts of opening the window: the file opened and checked, and the
// window's queries.
void BM_OpenHistoryFile(benchmark::State& state)
{
    for (auto _ : state)
        verzant::history::HistoryStore store(BigHistory());
}
BENCHMARK(BM_OpenHistoryFile)->Unit(benchmark::kMillisecond);

// The start-up check (on the worker thread) at 10,000 and 100,000 tests:
// the integrity check the opening runs beside the quick check, which skips
// comparing the indexes with their tables.
const fs::path& HistoryOf(int tests)
{
    static std::map<int, fs::path> made;
    auto [place, fresh] = made.try_emplace(tests);
    if (fresh) {
        place->second = tests == 10'000 ? BigHistory() : Folder() / ("historie-" + std::to_string(tests) + ".sqlite");
        if (tests != 10'000)
            verzant::bench::GenerateHistory(place->second, tests);
    }
    return place->second;
}

void RunCheck(benchmark::State& state, const char* pragma)
{
    verzant::history::HistoryOptions unchecked;
    unchecked.check = false;
    verzant::history::HistoryStore store(HistoryOf(static_cast<int>(state.range(0))), unchecked);
    for (auto _ : state) {
        QSqlQuery check(store.database());
        if (!check.exec(QString::fromLatin1(pragma)) || !check.next() || check.value(0).toString() != QLatin1String("ok"))
            state.SkipWithError("the check failed");
    }
}

void BM_IntegrityCheck(benchmark::State& state) { RunCheck(state, "PRAGMA integrity_check(1)"); }
BENCHMARK(BM_IntegrityCheck)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_QuickCheck_Floor(benchmark::State& state) { RunCheck(state, "PRAGMA quick_check"); }
BENCHMARK(BM_QuickCheck_Floor)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_HistoryWindowQueries(benchmark::State& state)
{
    verzant::history::HistoryStore store(BigHistory());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.TestSummaries());
        benchmark::DoNotOptimize(store.MostMissed(20));
        benchmark::DoNotOptimize(store.TopicSuccesses());
    }
}
BENCHMARK(BM_HistoryWindowQueries)->Unit(benchmark::kMillisecond);

void BM_HistoryQuery(benchmark::State& state)
{
    verzant::history::HistoryStore store(BigHistory());
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            benchmark::DoNotOptimize(store.TestSummaries());
            break;
        case 1:
            benchmark::DoNotOptimize(store.MostMissed(20));
            break;
        default:
            benchmark::DoNotOptimize(store.TopicSuccesses());
            break;
        }
    }
}
BENCHMARK(BM_HistoryQuery)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Opening the history window on 10,000 tests: the file opened and checked,
// every query, the window built and laid out.
void BM_OpenHistoryWindow(benchmark::State& state)
{
    HistoryService::Instance().SetPlace([] { return BigHistory(); });
    for (auto _ : state) {
        HistoryService::Instance().SetPlace([] { return BigHistory(); });
        FormHistorie window(nullptr, HistoryService::Instance());
        window.show();
        QApplication::processEvents();
    }
    HistoryService::Instance().Reset();
}
BENCHMARK(BM_OpenHistoryWindow)->Unit(benchmark::kMillisecond);

// The same with the file opened and checked already, as after the program's
// check at start (on a worker thread) or a test recorded in this run.
void BM_OpenHistoryWindow_FileOpen(benchmark::State& state)
{
    HistoryService::Instance().SetPlace([] { return BigHistory(); });
    HistoryService::Instance().Store();
    for (auto _ : state) {
        FormHistorie window(nullptr, HistoryService::Instance());
        window.show();
        QApplication::processEvents();
    }
    HistoryService::Instance().Reset();
}
BENCHMARK(BM_OpenHistoryWindow_FileOpen)->Unit(benchmark::kMillisecond);

// The program's start-up on the shipped works database, the whole process
// from exec to its main window's first frame (`--quit-after-show`), as
// bench/compare.sh times it: what opening the history window is held to.
void BM_ProgramStartUp(benchmark::State& state)
{
    const fs::path folder = Folder() / "program";
    fs::create_directories(folder);
    fs::copy_file(VERZANT_PROGRAM, folder / "verzant", fs::copy_options::overwrite_existing);
    fs::copy_file(VERZANT_SHIPPED_DATABASE, folder / "verzant.ini", fs::copy_options::overwrite_existing);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* place : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const fs::path own = folder / place;
        fs::create_directories(own);
        environment.insert(QString::fromLatin1(place), QFile::decodeName(own.c_str()));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QFile::decodeName((folder / "verzant").c_str()), {QStringLiteral("--quit-after-show")});
        if (!program.waitForFinished(-1) || program.exitCode() != 0)
            state.SkipWithError("verzant failed");
    }
}
BENCHMARK(BM_ProgramStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window on an empty history: what building and showing it costs alone.
void BM_OpenHistoryWindow_Empty(benchmark::State& state)
{
    const fs::path empty = Folder() / "empty.sqlite";
    { verzant::history::HistoryStore created(empty); }
    HistoryService::Instance().SetPlace([empty] { return empty; });
    HistoryService::Instance().Store();
    for (auto _ : state) {
        FormHistorie window(nullptr, HistoryService::Instance());
        window.show();
        QApplication::processEvents();
    }
    HistoryService::Instance().Reset();
}
BENCHMARK(BM_OpenHistoryWindow_Empty)->Unit(benchmark::kMillisecond);

// The CSV export of the 10,000 tests and their answers.
void BM_ExportCsv(benchmark::State& state)
{
    verzant::history::HistoryStore store(BigHistory());
    for (auto _ : state)
        verzant::history::ExportHistoryCsv(store, Folder() / "csv");
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

// The same tables as one XLSX workbook.
void BM_ExportXlsx(benchmark::State& state)
{
    verzant::history::HistoryStore store(BigHistory());
    for (auto _ : state)
        verzant::history::ExportHistoryXlsx(store, Folder() / "historie.xlsx");
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

// The same two tables through `sqlite3 -csv` (a process each, as a teacher's
// script would run it).
void BM_Sqlite3Csv(benchmark::State& state)
{
    const QString file = QFile::decodeName(BigHistory().c_str());
    const QString out = QFile::decodeName((Folder() / "sqlite3").c_str());
    for (auto _ : state) {
        for (const char* table : {"tests", "answers"}) {
            QProcess sqlite;
            sqlite.setStandardOutputFile(out + QLatin1String(table) + QStringLiteral(".csv"));
            sqlite.start(QStringLiteral("sqlite3"),
                         {QStringLiteral("-csv"), QStringLiteral("-header"), file,
                          QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))});
            if (!sqlite.waitForFinished(-1) || sqlite.exitCode() != 0)
                state.SkipWithError("sqlite3 failed");
        }
    }
}
BENCHMARK(BM_Sqlite3Csv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    return 0;
}
