// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history: tests taken in the main window are kept and shown in the
// history window, exported as CSV, and a history file that cannot be used
// never stops a test.
#include "form_fixture.h"
#include "full_disk.h"
#include "history_fixtures.h"

#include "charts/success_chart.h"
#include "history/history_store.h"
#include "history_window/form_historie.h"
#include "history_window/history_service.h"
#include "platform/application.h"
#include "platform/controls.h"

#include <QApplication>
#include <QFileDialog>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <set>
#include <sys/mount.h>

namespace {

using verzant::history::HistoryStore;
using verzant::history::TestEnd;
using verzant::history::WorkOutcome;

class HistoryWindowTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        WriteDatabase({{"Okruh první", NumberedWorks(30)}, {"Okruh druhý", NumberedWorks(5, 31)}});
    }

    // The author of the work on screen ("Dílo 7" -> "Autor 7").
    QString RightAnswer() const
    {
        QString title = form->Panel1->text();
        return title.replace(QStringLiteral("Dílo"), QStringLiteral("Autor"));
    }

    // Answers `wrong` works wrongly, then the rest of the 20 rightly.
    void TakeWholeTest(int wrong)
    {
        for (int n = 1; n <= 20; ++n)
            Answer(n <= wrong ? QStringLiteral("Nevím") : RightAnswer());
        ASSERT_TRUE(form->testEvaluated);
    }

    // Answers one work rightly and ends the test with the end button.
    void TakeShortTest()
    {
        Answer(RightAnswer());
        Click(form->BitBtn4);
        ASSERT_TRUE(form->testEvaluated);
    }

    std::filesystem::path HistoryFile() const { return folder / "historie.sqlite"; }
};

TEST_F(HistoryWindowTest, TestsTakenAppearNewestFirstWithChartAndMisses)
{
    Start();
    StartTest({1});
    TakeWholeTest(3);
    const QString firstGrade = form->Label4->text();
    Click(form->BitBtn3);
    ASSERT_FALSE(form->testEvaluated);
    TakeShortTest();
    const QString secondGrade = form->Label4->text();
    EXPECT_TRUE(messages.size() == 1u) << "only the end button's question";

    PressKey(form.get(), Qt::Key_F4);
    FormHistorie* window = form->historyWindow();
    ASSERT_TRUE(window->isVisible());
    auto* tests = window->findChild<QTableView*>(QStringLiteral("TestyTable"));
    ASSERT_NE(tests, nullptr);
    ASSERT_EQ(tests->model()->rowCount(), 2);
    const auto cell = [tests](int row, int column) { return tests->model()->index(row, column).data().toString(); };
    EXPECT_EQ(cell(0, 5), secondGrade);
    EXPECT_EQ(cell(1, 5), firstGrade);
    EXPECT_EQ(cell(1, 3), QStringLiteral("17 / 3"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("85.0 %"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("klasický"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("Okruh první"));

    auto* chart = window->findChild<GrafUspesnosti*>(QStringLiteral("GrafUspesnosti"));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->points().size(), 2u);
    EXPECT_DOUBLE_EQ(chart->points()[0].percent, 85.0);
    EXPECT_TRUE(chart->accessibleDescription().startsWith(QStringLiteral("Úspěšnost všech 2 testů od ")))
        << chart->accessibleDescription().toStdString();

    // The three works answered wrongly, and the one left on screen by the end.
    auto* missed = window->findChild<QTableWidget*>(QStringLiteral("ChybyTable"));
    ASSERT_NE(missed, nullptr);
    ASSERT_EQ(missed->rowCount(), 4);
    for (int row = 0; row < missed->rowCount(); ++row)
        EXPECT_EQ(missed->item(row, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(missed->item(3, 2)->text(), QStringLiteral("určeno  Nevím "));

    // The newest test is chosen: its two works as they were answered.
    ASSERT_EQ(window->DetailTestu->rowCount(), 2);
    EXPECT_EQ(window->DetailTestu->item(0, 3)->text(), QStringLiteral("dobře"));
    EXPECT_EQ(window->DetailTestu->item(1, 3)->text(), QStringLiteral("nezodpovězeno"));
    // Choosing the first test shows its works.
    tests->setCurrentIndex(tests->model()->index(1, 0));
    EXPECT_EQ(window->DetailTestu->rowCount(), 20);

    // Every end is kept with the right reason, once.
    HistoryStore store(HistoryFile());
    const auto kept = store.Tests();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].end, TestEnd::EndButton);
    EXPECT_EQ(kept[1].end, TestEnd::LastWork);
    EXPECT_EQ(kept[1].worksInTest, 20);
    EXPECT_EQ(kept[0].topics, QStringList{QStringLiteral("Okruh první")});
}

TEST_F(HistoryWindowTest, ExportedCsvReadsBack)
{
    Start();
    StartTest({1, 2});
    Answer(QStringLiteral("Čapek; \"K.\""));
    Click(form->BitBtn4);
    ASSERT_TRUE(form->testEvaluated);

    FormHistorie* window = form->historyWindow();
    window->show();
    const auto target = folder / "export";
    std::filesystem::create_directories(target);
    QTimer::singleShot(0, [&target]() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(target.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    Click(window->ExportCsv);

    ASSERT_EQ(messages.back().kind, MessageKind::Information) << messages.back().text.toStdString();
    const std::string tests = TempFolder::ReadFile(target / "historie-testy.csv");
    const std::string answers = TempFolder::ReadFile(target / "historie-odpovedi.csv");
    ASSERT_EQ(tests.substr(0, 3), "\xEF\xBB\xBF");
    ASSERT_EQ(answers.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(tests.substr(3, tests.find("\r\n") - 3),
              "id;started;ended;user_name;database_path;database_records;mode;clock_on;topics;works_in_test;good;"
              "bad;skipped;percentage;percent;grade;ended_by");
    EXPECT_NE(tests.find(";classic;0;Okruh první, Okruh druhý;20;0;20;0;0 %;0,0;5;end_button\r\n"), std::string::npos)
        << tests;
    // A field with the separator or quotes is quoted, its quotes doubled.
    EXPECT_NE(answers.find(";\"Čapek; \"\"K.\"\"\";;wrong;"), std::string::npos) << answers;
    EXPECT_NE(answers.find(";;not_answered;"), std::string::npos) << answers;
}

struct FaultCase {
    const char* name;
    // Spoils the history file before the first test.
    void (*spoil)(const std::filesystem::path& file);
    const char* message;
    // Tests the file holds after two tests; -1 when it cannot be opened:
    // each test is then told as not yet saved.
    int kept;
    // Opened and checked on a worker thread at the start, as the program does.
    bool inBackground = false;
};

const FaultCase kFaults[] = {
    {"FolderInItsPlace", [](const std::filesystem::path& file) { std::filesystem::create_directories(file); },
     "Výsledek testu zatím není uložen do historie.\rSoubor \"%1\" nelze otevřít: je to složka, ne soubor.", -1},
    {"NotAHistory", [](const std::filesystem::path& file) { TempFolder::WriteFile(file, "nejsem databáze"); },
     "Soubor historie \"%1\" byl poškozený nebo to nebyla historie.\rByl přejmenován na", 2},
    {"NotAHistoryInBackground", [](const std::filesystem::path& file) { TempFolder::WriteFile(file, "nejsem"); },
     "Soubor historie \"%1\" byl poškozený nebo to nebyla historie.\rByl přejmenován na", 2, true},
    {"FolderInItsPlaceInBackground",
     [](const std::filesystem::path& file) { std::filesystem::create_directories(file); },
     "Výsledek testu zatím není uložen do historie.\rSoubor \"%1\" nelze otevřít: je to složka, ne soubor.", -1,
     true},
    // A version no program writes: set aside, never refused for ever.
    {"NegativeVersion",
     [](const std::filesystem::path& file) {
         HistoryStore store(file);
         store.Record(verzant::history::SampleTest(1, verzant::history::TestMode::Classic, TestEnd::LastWork, 3));
         QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA user_version = -1"));
     },
     "Soubor historie \"%1\" byl poškozený nebo to nebyla historie.\rByl přejmenován na", 2, true},
    {"TablesAtVersionZero",
     [](const std::filesystem::path& file) {
         HistoryStore store(file);
         QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA user_version = 0"));
     },
     "Soubor historie \"%1\" byl poškozený nebo to nebyla historie.\rByl přejmenován na", 2},
    {"NewerProgram",
     [](const std::filesystem::path& file) {
         HistoryStore store(file);
         QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA user_version = 7"));
     },
     "Historie \"%1\" pochází z novější verze programu.\rLze ji jen prohlížet, výsledky testů se do ní neukládají.",
     0},
};

class HistoryFaultTest : public HistoryWindowTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HistoryFaultTest, TheTestGoesOnAndNoTestIsLost)
{
    GetParam().spoil(HistoryFile());
    if (GetParam().inBackground)
        HistoryService::Instance().PrepareInBackground();
    Start();
    StartTest({1});
    TakeShortTest();
    EXPECT_EQ(form->Label11->text(), QStringLiteral("5.0 %")); // the results are shown all the same
    Click(form->BitBtn3);
    TakeShortTest();

    std::vector<QString> historyBoxes;
    for (const MessageRequest& message : messages)
        if (message.kind == MessageKind::Warning && message.text.contains(QStringLiteral("istori")))
            historyBoxes.push_back(message.text);
    ASSERT_EQ(historyBoxes.size(), GetParam().kept >= 0 ? 1u : 2u);
    const QString expected = QString::fromUtf8(GetParam().message).arg(QString::fromStdString(HistoryFile().string()));
    for (const QString& box : historyBoxes)
        EXPECT_TRUE(box.startsWith(expected)) << box.toStdString();
    EXPECT_TRUE(historyBoxes.back().endsWith(GetParam().kept >= 0 ? QString() : QStringLiteral("Neuložených testů: 2.")))
        << historyBoxes.back().toStdString();

    if (GetParam().kept >= 0) {
        HistoryService::Instance().Reset();
        EXPECT_EQ(HistoryStore(HistoryFile()).TestCount(), GetParam().kept);
        return;
    }
    // Once the file can be used again, the next test is saved with the two
    // that waited, and the user is told they are saved now.
    std::filesystem::remove_all(HistoryFile());
    messages.clear();
    Click(form->BitBtn3);
    TakeShortTest();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().kind, MessageKind::Information);
    EXPECT_EQ(messages.back().text, QStringLiteral("Dosud neuložené výsledky testů (2) jsou nyní uloženy do historie."));
    HistoryService::Instance().Reset();
    EXPECT_EQ(HistoryStore(HistoryFile()).TestCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Files, HistoryFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk loses no test: each one that cannot be written waits, is told
// as not yet saved, and goes into the history with the next test once there
// is space again.
TEST_F(HistoryWindowTest, FortyTestsOnAFullDiskAreAllKeptOnceThereIsSpace)
{
    const FullDisk disk("8m");
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    Application::Instance().SetFolder(disk.path());
    TempFolder::WriteFile(disk.path() / "verzant.ini", MakeDatabase({{"Okruh první", NumberedWorks(30)}}));
    const auto history = disk.path() / "historie.sqlite";
    Start();
    StartTest({1});
    TakeShortTest();
    ASSERT_EQ(HistoryService::Instance().PendingCount(), 0);
    ASSERT_TRUE(disk.Fill());

    const auto notSaved = [this]() {
        int boxes = 0;
        for (const MessageRequest& message : messages)
            boxes += message.text.startsWith(QStringLiteral("Výsledek testu zatím není uložen do historie.")) ? 1 : 0;
        return boxes;
    };
    for (int n = 0; n < 40; ++n) {
        const int pendingBefore = HistoryService::Instance().PendingCount();
        const int boxesBefore = notSaved();
        Click(form->BitBtn3);
        TakeShortTest();
        // A test that waits is told; one written in space the file had is not.
        const int pendingAfter = HistoryService::Instance().PendingCount();
        EXPECT_EQ(notSaved() - boxesBefore, pendingAfter > pendingBefore ? 1 : 0) << "test " << n;
        EXPECT_GE(pendingAfter, pendingBefore) << "nothing is written while the disk is full";
    }
    const int waiting = HistoryService::Instance().PendingCount();
    EXPECT_GT(waiting, 30) << "the disk was not full";
    EXPECT_EQ(notSaved(), waiting);

    std::filesystem::remove(disk.path() / "filler");
    messages.clear();
    Click(form->BitBtn3);
    TakeShortTest();
    EXPECT_EQ(HistoryService::Instance().PendingCount(), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text,
              QStringLiteral("Dosud neuložené výsledky testů (%1) jsou nyní uloženy do historie.").arg(waiting));
    HistoryService::Instance().Reset();
    const auto kept = HistoryStore(history).Tests();
    EXPECT_EQ(kept.size(), 42u);
    std::set<QString> ids;
    for (const auto& test : kept)
        ids.insert(test.id);
    EXPECT_EQ(ids.size(), 42u);
}

// A test that no history could take at the end of the run waits in a file
// of its own and goes into the history at the next run's first opening.
TEST_F(HistoryWindowTest, TestsUnsavedAtTheEndGoIntoTheHistoryAtTheNextRun)
{
    std::filesystem::create_directories(HistoryFile());
    Start();
    StartTest({1});
    TakeShortTest();
    ASSERT_EQ(HistoryService::Instance().PendingCount(), 1);
    messages.clear();
    HistoryService::Instance().FinishRun();
    const auto unsaved = folder / "historie-neulozene.json";
    ASSERT_TRUE(std::filesystem::is_regular_file(unsaved));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QString::fromStdString(unsaved.string()))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Výsledky testů (1) nelze uložit do historie.")));

    // The next run: the history can be used again.
    HistoryService::Instance().Reset();
    std::filesystem::remove_all(HistoryFile());
    messages.clear();
    ASSERT_NE(HistoryService::Instance().Store(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(unsaved));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    const auto kept = HistoryService::Instance().Store()->Tests();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].end, TestEnd::EndButton);
    EXPECT_EQ(HistoryService::Instance().Store()->Test(kept[0].id)->works.size(), 2u);
}

// Another copy of the program holds the history's write lock (a second
// process in BEGIN EXCLUSIVE): the evaluation does not wait for it, the
// window keeps answering, and the test is written once the lock ends. A
// short lock goes untold; a long one is told, and so is the saving after it.
TEST_F(HistoryWindowTest, ALockedHistoryNeverFreezesTheWindow)
{
    Start();
    StartTest({1});
    TakeShortTest();
    ASSERT_EQ(HistoryService::Instance().PendingCount(), 0);
    for (const int lockMs : {600, 3000}) {
        SCOPED_TRACE(lockMs);
        QProcess holder;
        holder.start(QStringLiteral("sqlite3"), {QString::fromStdString(HistoryFile().string())});
        ASSERT_TRUE(holder.waitForStarted());
        holder.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        while (!holder.readAllStandardOutput().contains("locked"))
            ASSERT_TRUE(holder.waitForReadyRead(5000));
        messages.clear();
        Click(form->BitBtn3);
        QElapsedTimer evaluation;
        evaluation.start();
        TakeShortTest();
        // Far less than the lock: the evaluation did not wait for it.
        EXPECT_LT(evaluation.elapsed(), 300);
        EXPECT_EQ(HistoryService::Instance().PendingCount(), 1);

        // A timer of a frame's period keeps firing all through the lock.
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 longestGap = 0;
        QTimer frame;
        QObject::connect(&frame, &QTimer::timeout, [&]() {
            longestGap = std::max(longestGap, sinceTick.restart());
        });
        frame.start(16);
        QTest::qWait(lockMs);
        frame.stop();
        EXPECT_LT(longestGap, 200);
        holder.write("COMMIT;\n.quit\n");
        ASSERT_TRUE(holder.waitForFinished(5000));
        for (int waited = 0; waited < 100 && HistoryService::Instance().PendingCount() > 0; ++waited)
            QTest::qWait(50);
        EXPECT_EQ(HistoryService::Instance().PendingCount(), 0);

        std::vector<QString> boxes;
        for (const MessageRequest& message : messages)
            if (message.text.contains(QStringLiteral("uložen")))
                boxes.push_back(message.text);
        if (lockMs < HistoryService::kLockToldAfterMs) {
            EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
            continue;
        }
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Výsledek testu zatím není uložen do historie.")));
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("soubor právě používá jiná kopie programu"))) << boxes[0].toStdString();
        EXPECT_EQ(boxes[1], QStringLiteral("Dosud neuložené výsledky testů (1) jsou nyní uloženy do historie."));
    }
    HistoryService::Instance().Reset();
    EXPECT_EQ(HistoryStore(HistoryFile()).TestCount(), 3);
}

// `verzant --export-historie FOLDER` writes the same files without a display,
// from the history beside a portable copy of the program.
TEST(HistoryExportCommand, WritesTheCsvFilesWithoutADisplay)
{
    TempFolder folder;
    const auto program = folder / "verzant";
    std::filesystem::copy_file(VERZANT_PROGRAM, program);
    {
        HistoryStore store(folder / "historie.sqlite");
        store.Record(verzant::history::SampleTest(1, verzant::history::TestMode::Real, TestEnd::Clock, 3));
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    const QString target = QString::fromStdString((folder / "csv").string());
    process.start(QString::fromStdString(program.string()), {QStringLiteral("--export-historie"), target});
    ASSERT_TRUE(process.waitForFinished(30'000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const std::string answers = TempFolder::ReadFile(folder / "csv" / "historie-odpovedi.csv");
    EXPECT_NE(answers.find(";3;Dílo 3;Nový;Karel;wrong;Čapek Karel\r\n"), std::string::npos) << answers;
    const std::string tests = TempFolder::ReadFile(folder / "csv" / "historie-testy.csv");
    EXPECT_NE(tests.find(";real;1;Antická literatura, Česká literatura 19. století;20;1;19;1;5.0 %;5,0;2;clock\r\n"),
              std::string::npos)
        << tests;

    // A history emptied by "Smazat historii" is no history to export.
    HistoryStore(folder / "historie.sqlite").Clear();
    const QString emptied = QString::fromStdString((folder / "csv-prazdna").string());
    process.start(QString::fromStdString(program.string()), {QStringLiteral("--export-historie"), emptied});
    ASSERT_TRUE(process.waitForFinished(30'000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("není žádný test")));
    EXPECT_FALSE(std::filesystem::exists(folder / "csv-prazdna"));
}

} // namespace

namespace {

// A portable copy whose medium turned read-only: the history beside it is
// exported, not reported missing.
TEST(HistoryExportCommand, ExportsTheHistoryBesideACopyOnAReadOnlyMedium)
{
    const FullDisk medium("512m");
    if (!medium.skipReason().empty())
        GTEST_SKIP() << medium.skipReason();
    const auto program = medium.path() / "verzant";
    std::filesystem::copy_file(VERZANT_PROGRAM, program);
    {
        HistoryStore store(medium.path() / "historie.sqlite");
        store.Record(verzant::history::SampleTest(1, verzant::history::TestMode::Real, TestEnd::Clock, 3));
        QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    ASSERT_EQ(::mount(nullptr, medium.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    TempFolder out;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program.string()),
                  {QStringLiteral("--export-historie"), QString::fromStdString((out / "csv").string())});
    ASSERT_TRUE(process.waitForFinished(30'000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_NE(TempFolder::ReadFile(out / "csv" / "historie-testy.csv").find(";real;"), std::string::npos);
}

} // namespace

namespace {

// The export as a process of its own, while another process cuts the file
// short at moments along the way: each run ends with the CSV files or the
// Czech reason, never with a signal.
TEST(HistoryExportCommand, HistoryTruncatedFromOutsideEndsWithAReasonNotASignal)
{
    TempFolder folder;
    const auto program = folder / "verzant";
    std::filesystem::copy_file(VERZANT_PROGRAM, program);
    const auto history = folder / "historie.sqlite";
    const auto full = folder / "plna.sqlite";
    {
        HistoryStore store(full);
        for (int i = 0; i < 1500; ++i)
            store.Record(verzant::history::SampleTest(i, verzant::history::TestMode::Classic, TestEnd::LastWork, 20));
        QSqlQuery(store.database()).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const int delayMs : {0, 5, 20, 40, 80}) {
        SCOPED_TRACE(delayMs);
        std::filesystem::copy_file(full, history, std::filesystem::copy_options::overwrite_existing);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString(program.string()),
                      {QStringLiteral("--export-historie"), QString::fromStdString((folder / "csv").string())});
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(delayMs));
        QProcess::execute(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("8192"),
                                                       QString::fromStdString(history.string())});
        ASSERT_TRUE(process.waitForFinished(30'000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Cut short before its tests are read, the file may hold none.
        const QString name = QString::fromStdString(history.string());
        if (process.exitCode() != 0) {
            EXPECT_TRUE(err.startsWith(QStringLiteral("Soubor \"") + name) ||
                        err.startsWith(QStringLiteral("V historii \"") + name))
                << err.toStdString();
        }
    }
}

} // namespace
