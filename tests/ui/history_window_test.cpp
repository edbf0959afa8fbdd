// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history: tests taken in the main window are kept and shown in the
// history window, exported as CSV, and a history file that cannot be used
// never stops a test.
#include "form_fixture.h"
#include "full_disk.h"
#include "history_fixtures.h"

#include "charts/graf_uspesnosti.h"
#include "charts/okruhy_graf.h"
#include "history/history_store.h"
#include "history_window/form_historie.h"
#include "services/history_service.h"
#include "platform/application.h"
#include "history_window/tests_model.h"
#include "platform/controls.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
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
    EXPECT_EQ(cell(0, TestsModel::Grade), secondGrade);
    EXPECT_EQ(cell(1, TestsModel::Grade), firstGrade);
    EXPECT_EQ(cell(1, TestsModel::GoodBad), QStringLiteral("17 / 3"));
    EXPECT_EQ(cell(1, TestsModel::Percentage), QStringLiteral("85.0 %"));
    EXPECT_EQ(cell(0, TestsModel::Mode), QStringLiteral("klasický"));
    EXPECT_EQ(cell(0, TestsModel::Topics), QStringLiteral("Okruh první"));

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
    const auto whole = store.Test(kept[1].id);
    ASSERT_TRUE(whole);
    for (const auto& work : whole->works)
        EXPECT_EQ(work.topic, QStringLiteral("Okruh první")) << work.title.toStdString();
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
    EXPECT_NE(tests.find(";klasický;Okruh první, Okruh druhý;20;0;20;0;0,0;5;ne;tlačítko Konec testu;"),
              std::string::npos)
        << tests;
    // A field with the separator or quotes is quoted, its quotes doubled.
    EXPECT_NE(answers.find(";\"Čapek; \"\"K.\"\"\";;špatně;"), std::string::npos) << answers;
    EXPECT_NE(answers.find(";;nezodpovězeno;"), std::string::npos) << answers;
}

// Five tests over two topics as a new user takes them: the works of the
// second topic answered wrongly, those of the first rightly. Each answer
// keeps its work's topic, and the bars differ as the answers do.
TEST_F(HistoryWindowTest, TopicBarsFollowTheAnswersOfEachTopic)
{
    Start();
    StartTest({1, 2});
    for (int test = 0; test < 5; ++test) {
        if (test > 0)
            Click(form->BitBtn3);
        for (int n = 1; n <= 20; ++n) {
            const int number = form->Panel1->text().section(u' ', 1).toInt();
            Answer(number > 30 ? QStringLiteral("Nevím") : RightAnswer());
        }
        ASSERT_TRUE(form->testEvaluated);
    }
    FormHistorie* window = form->historyWindow();
    const auto& bars = window->Okruhy->bars();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].topic, QStringLiteral("Okruh druhý"));
    EXPECT_DOUBLE_EQ(bars[0].percent, 0.0);
    EXPECT_EQ(bars[1].topic, QStringLiteral("Okruh první"));
    EXPECT_DOUBLE_EQ(bars[1].percent, 100.0);
    // The chosen test's works, each with its topic.
    for (int row = 0; row < window->DetailTestu->rowCount(); ++row) {
        const int number = window->DetailTestu->item(row, 1)->text().section(u' ', 1).toInt();
        EXPECT_EQ(window->DetailTestu->item(row, 4)->text(),
                  number > 30 ? QStringLiteral("Okruh druhý") : QStringLiteral("Okruh první"));
    }
}

// A real-mode test judges its answers at the end, after the works skipped on
// the way: the history lists them all in the order of the test.
TEST_F(HistoryWindowTest, RealModeWorksAreListedInTheirOrder)
{
    Start();
    Trigger("Reln1");
    StartTest({1});
    for (int n = 1; n <= 20; ++n) {
        if (n == 2 || n == 7)
            Click(form->Button1); // skipped, another work under the same number
        Answer(RightAnswer());
    }
    ASSERT_TRUE(form->testEvaluated);
    FormHistorie* window = form->historyWindow();
    ASSERT_EQ(window->DetailTestu->rowCount(), 22);
    int previous = 0;
    for (int row = 0; row < 22; ++row) {
        const int number = window->DetailTestu->item(row, 0)->text().chopped(1).toInt();
        EXPECT_GE(number, previous) << row;
        previous = number;
    }
    EXPECT_EQ(window->DetailTestu->item(1, 3)->text(), QStringLiteral("přeskočeno"));
    EXPECT_EQ(window->DetailTestu->item(2, 3)->text(), QStringLiteral("dobře"));
    EXPECT_EQ(window->DetailTestu->item(2, 0)->text(), QStringLiteral("2."));
}

// Tests told apart by their number of works (test i has i + 1), so that the
// works shown name the test chosen.
class HistoryTableTest : public HistoryWindowTest {
protected:
    void SetUp() override
    {
        HistoryWindowTest::SetUp();
        HistoryStore store(HistoryFile());
        const verzant::history::TestMode modes[] = {verzant::history::TestMode::Real,
                                                    verzant::history::TestMode::Classic,
                                                    verzant::history::TestMode::Practice};
        for (int i = 0; i < 6; ++i) {
            auto test = verzant::history::SampleTest(i * 7 % 6, modes[i % 3], TestEnd::LastWork, i + 1);
            test.id = QStringLiteral("test-%1").arg(i);
            test.ended = test.started.addSecs(60 * ((i * 5) % 6 + 1));
            store.Record(test);
        }
    }
    QString ChosenId(FormHistorie* window) const
    {
        const auto* model = static_cast<const TestsModel*>(window->TestyTable->model());
        return model->TestAt(window->TestyTable->currentIndex().row()).id;
    }
};

TEST_F(HistoryTableTest, TheChosenTestsWorksFollowItThroughEverySortAndReload)
{
    Start();
    FormHistorie* window = form->historyWindow();
    window->show();
    QTableView* table = window->TestyTable;
    ASSERT_EQ(table->model()->rowCount(), 6);
    for (const int chosenRow : {1, 4}) {
        table->setCurrentIndex(table->model()->index(chosenRow, 0));
        const QString chosen = ChosenId(window);
        const int works = window->DetailTestu->rowCount();
        for (int column = 0; column < TestsModel::ColumnCount; ++column) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                table->sortByColumn(column, order);
                EXPECT_EQ(ChosenId(window), chosen) << column << ' ' << order;
                EXPECT_EQ(window->DetailTestu->rowCount(), works) << column << ' ' << order;
                EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
                EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), table->currentIndex().row());
            }
        }
        // Reading the history again keeps the test and the order.
        table->sortByColumn(TestsModel::Grade, Qt::AscendingOrder);
        window->Reload();
        EXPECT_EQ(ChosenId(window), chosen);
        EXPECT_EQ(window->DetailTestu->rowCount(), works);
        EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), TestsModel::Grade);
        for (int row = 1; row < 6; ++row)
            EXPECT_LE(table->model()->index(row - 1, TestsModel::Grade).data().toInt(),
                      table->model()->index(row, TestsModel::Grade).data().toInt());
    }
}

// At the default size every column of the tests shows (the topics last, cut
// where they must), the missed works show their right answer, and the chosen
// test's columns keep their widths whatever test is chosen.
TEST_F(HistoryTableTest, ColumnsFitAtTheDefaultSizeAndKeepTheirWidths)
{
    Start();
    FormHistorie* window = form->historyWindow();
    window->show();
    // The default size: the test screen (800x600) is smaller than a real one,
    // and the window shrinks to fit it as it opens.
    window->resize(1000, 720);
    QApplication::processEvents();
    QTableView* table = window->TestyTable;
    const int visible = table->viewport()->width();
    for (int column = 0; column < TestsModel::Topics; ++column) {
        const int right = table->columnViewportPosition(column) + table->columnWidth(column);
        EXPECT_LE(right, visible) << column;
        // Wide enough for its header and its cells.
        const QString header = table->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_GT(table->columnWidth(column), table->horizontalHeader()->fontMetrics().horizontalAdvance(header))
            << column;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            EXPECT_GT(table->columnWidth(column),
                      table->fontMetrics().horizontalAdvance(table->model()->index(row, column).data().toString()))
                << column;
    }
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    for (QTableWidget* other : {window->DetailTestu, window->ChybyTable}) {
        EXPECT_FALSE(other->horizontalScrollBar()->isVisible()) << other->objectName().toStdString();
        const int last = other->columnCount() - 1;
        EXPECT_GE(other->columnWidth(last), other->fontMetrics().horizontalAdvance(QStringLiteral("Správně")))
            << other->objectName().toStdString();
        EXPECT_LE(other->columnViewportPosition(last) + other->columnWidth(last), other->viewport()->width() + 1);
    }
    std::vector<int> widths;
    for (int row = 0; row < 6; ++row) {
        table->setCurrentIndex(table->model()->index(row, 0));
        QApplication::processEvents();
        std::vector<int> now;
        for (int column = 0; column < window->DetailTestu->columnCount(); ++column)
            now.push_back(window->DetailTestu->columnWidth(column));
        if (widths.empty())
            widths = now;
        EXPECT_EQ(now, widths) << row;
    }
}

// A window left open while tests are taken shows each at once.
TEST_F(HistoryWindowTest, AnOpenWindowShowsEachTestAsItIsRecorded)
{
    Start();
    FormHistorie* window = form->historyWindow();
    window->show();
    ASSERT_EQ(window->TestyTable->model()->rowCount(), 0);
    StartTest({1});
    for (int test = 1; test <= 3; ++test) {
        if (test > 1)
            Click(form->BitBtn3);
        TakeShortTest();
        EXPECT_EQ(window->TestyTable->model()->rowCount(), test);
        EXPECT_EQ(window->DetailTestu->rowCount(), 2) << "the newest test is chosen";
    }
}

// "Smazat historii…": Storno is the default; OK deletes the tests and the
// practice boxes, but a test still waiting for the school stays, and the
// question says so.
TEST_F(HistoryWindowTest, DeletingAsksWithStornoFirstAndKeepsWhatTheSchoolLacks)
{
    Start();
    StartTest({1});
    TakeWholeTest(3);
    Click(form->BitBtn3);
    TakeWholeTest(2);
    const auto boxes = [this]() {
        HistoryStore store(HistoryFile());
        QSqlQuery q(store.database());
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM boxes")) && q.next() ? q.value(0).toInt() : -1;
    };
    ASSERT_GT(boxes(), 0);
    FormHistorie* window = form->historyWindow();
    window->show();
    const auto* model = static_cast<const TestsModel*>(window->TestyTable->model());
    const QString waiting = model->TestAt(1).id;
    {
        HistoryStore store(HistoryFile());
        ASSERT_TRUE(QSqlQuery(store.database())
                        .exec(QStringLiteral("INSERT INTO outbox (test_id, queued_at) VALUES ('%1', 'now')").arg(waiting)));
    }
    messages.clear();
    for (const ModalResult answer : {ModalResult::Cancel, ModalResult::Cancel, ModalResult::Ok}) {
        answers.push_back(answer);
        Click(window->SmazatHistorii);
        ASSERT_FALSE(messages.empty());
        const MessageRequest& question = messages.back();
        EXPECT_EQ(question.kind, MessageKind::Question);
        EXPECT_EQ(question.buttons, MessageButtons::OkCancelStornoDefault);
        EXPECT_TRUE(question.text.contains(QStringLiteral("krabičky procvičování"))) << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(QStringLiteral("nebyly odeslány do školy, se nesmažou")))
            << question.text.toStdString();
        EXPECT_TRUE(question.text.contains(model->index(1, TestsModel::Started).data().toString()))
            << question.text.toStdString();
        if (answer == ModalResult::Cancel) {
            EXPECT_EQ(model->rowCount(), 2);
        }
    }
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->TestAt(0).id, waiting);
    EXPECT_EQ(boxes(), 0);
    EXPECT_EQ(HistoryStore(HistoryFile()).Test(waiting)->works.size(), 20u);
}

// "Exportovat XLSX…" writes the workbook the dialog names.
TEST_F(HistoryWindowTest, ExportedWorkbookIsWrittenWhereChosen)
{
    Start();
    StartTest({1});
    TakeShortTest();
    FormHistorie* window = form->historyWindow();
    window->show();
    ASSERT_TRUE(window->ExportXlsx->isEnabled());
    const auto target = folder / "sesit.xlsx";
    QTimer::singleShot(0, [&target]() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(target.string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    Click(window->ExportXlsx);
    ASSERT_EQ(messages.back().kind, MessageKind::Information) << messages.back().text.toStdString();
    // A zip archive, whole.
    const std::string bytes = TempFolder::ReadFile(target);
    EXPECT_EQ(bytes.substr(0, 2), "PK");
    EXPECT_NE(bytes.find("xl/worksheets/sheet2.xml"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "sesit.xlsx.part"));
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

// Recording only hands the test over: it is written on the history's own
// thread, each test once and in order, also when tests follow one another
// faster than they are written; each Recorded comes when the test can
// already be read, and the end of the run waits for what is being written.
TEST_F(HistoryWindowTest, TestsAreWrittenOnTheirOwnThreadEachOnceAndReadableWhenRecordedComes)
{
    using verzant::history::SampleTest;
    using verzant::history::TestMode;
    HistoryService& history = HistoryService::Instance();
    ASSERT_NE(history.Store(), nullptr);
    std::vector<int> readableAtRecorded;
    const auto connection = QObject::connect(&history, &HistoryService::Recorded, [&]() {
        readableAtRecorded.push_back(history.Store()->TestCount());
    });
    for (const bool endOfRun : {false, true}) {
        SCOPED_TRACE(endOfRun);
        readableAtRecorded.clear();
        const int before = history.Store()->TestCount();
        for (int index = 1; index <= 12; ++index)
            history.Record(SampleTest(before + index, TestMode::Classic, TestEnd::LastWork, 20));
        // Told only through the GUI thread's events: nothing is written yet as far as it knows.
        EXPECT_EQ(history.PendingCount(), 12);
        EXPECT_TRUE(readableAtRecorded.empty());
        if (endOfRun) {
            history.FinishRun();
        } else {
            for (int waited = 0; waited < 200 && history.PendingCount() > 0; ++waited)
                QTest::qWait(10);
        }
        EXPECT_EQ(history.PendingCount(), 0);
        // One Recorded a test; by then it and those before it can be read.
        ASSERT_EQ(readableAtRecorded.size(), 12u);
        for (int written = 1; written <= 12; ++written)
            EXPECT_GE(readableAtRecorded[written - 1], before + written) << written;
        const auto tests = history.Store()->Tests();
        ASSERT_EQ(tests.size(), static_cast<size_t>(before + 12));
        EXPECT_EQ(tests.front().id, SampleTest(before + 12, TestMode::Classic, TestEnd::LastWork).id);
        EXPECT_EQ(history.Store()->Test(tests.front().id)->works.size(), 20u);
    }
    QObject::disconnect(connection);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(folder / "historie-neulozene.json"));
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
    EXPECT_NE(answers.find(";3;Dílo 3;Nový;Karel;špatně;Čapek Karel;\r\n"), std::string::npos) << answers;
    const std::string tests = TempFolder::ReadFile(folder / "csv" / "historie-testy.csv");
    EXPECT_NE(tests.find(";reálný;Antická literatura, Česká literatura 19. století;20;1;19;1;5,0;2;ano;vypršel čas;"),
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
    EXPECT_NE(TempFolder::ReadFile(out / "csv" / "historie-testy.csv").find(";reálný;"), std::string::npos);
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
