// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// verzant_record_window: what recording a test costs the main thread, beside
// one judged answer as the main window gives it, on the shipped works
// database, in one run. The window runs tests over every topic, answering
// each work ("Nikdo", judged wrong); each answer's time runs from the Enter
// key to the next work painted. Each evaluated test is recorded as the
// program records it (HistoryService, the practice boxes' step included)
// into a generated history of 10,000 tests, and that call is timed (the
// writing itself runs on the history's own thread).
//
//   verzant_record_window [TESTS]
//
// TESTS defaults to 40. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "history_generator.h"
#include "services/history_service.h"
#include "main_window/tform1.h"
#include "pinned_folders.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "practice/practice_boxes.h"
#include "temp_folder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    PinUserFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VerzantApplication app(argc, argv);
    const int tests = argc > 1 ? std::stoi(argv[1]) : 40;

    const TempFolder folder;
    std::filesystem::copy_file(VERZANT_SHIPPED_DATABASE, folder / "verzant.ini");
    const auto history = folder / "historie.sqlite";
    verzant::bench::GenerateHistory(history, 10'000);
    Application::Instance().SetFolder(folder.path());
    SetMessageHandler([](const MessageRequest&) { return ModalResult::Ok; });
    SetBeepHandler([] {});
    HistoryService::Instance().SetPlace([history] { return history; });
    HistoryService::Instance().AddRecordStep(verzant::practice::BoxesStep());
    HistoryService::Instance().Store(); // opened and checked, as the start's worker thread leaves it

    std::vector<double> answers;
    std::vector<double> records;
    verzant::history::FinishedTest lastTest;
    TForm1 form;
    form.SetTestRecorder([&records, &lastTest](const verzant::history::FinishedTest& test) {
        const auto start = Clock::now();
        HistoryService::Instance().Record(test);
        records.push_back(Milliseconds(Clock::now() - start));
        lastTest = test;
    });
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        std::fputs("verzant_record_window: the window did not show\n", stderr);
    for (QCheckBox* box : form.findChild<QGroupBox*>(QStringLiteral("GroupBox3"))
                              ->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
        box->setChecked(true);
    QTest::mouseClick(static_cast<QAbstractButton*>(form.SpeedButton2), Qt::LeftButton);
    QApplication::processEvents();
    for (int test = 0; test < tests; ++test) {
        if (test > 0) {
            QTest::mouseClick(static_cast<QAbstractButton*>(form.BitBtn3), Qt::LeftButton);
            QApplication::processEvents();
        }
        for (int work = 1; work <= 20; ++work) {
            form.Edit2->setText(QStringLiteral("Nikdo"));
            const auto start = Clock::now();
            QTest::keyClick(form.Edit2, Qt::Key_Return);
            QApplication::processEvents();
            if (work < 20 && test > 0) // the first test warms up
                answers.push_back(Milliseconds(Clock::now() - start));
        }
        if (!form.testEvaluated)
            std::fputs("verzant_record_window: the test did not end\n", stderr);
    }
    // Every test handed to the writing thread is in the file.
    HistoryService::Instance().WaitForWrites();
    if (HistoryService::Instance().PendingCount() != 0 ||
        HistoryService::Instance().Store()->TestCount() != 10'000 + tests)
        std::fputs("verzant_record_window: not every test was written\n", stderr);
    // What the writing itself takes, on the history's thread: the last test
    // again under new ids, each waited for.
    std::vector<double> writes;
    for (int again = 0; again < 20; ++again) {
        lastTest.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const auto start = Clock::now();
        HistoryService::Instance().Record(lastTest);
        HistoryService::Instance().WaitForWrites();
        writes.push_back(Milliseconds(Clock::now() - start));
    }
    records.erase(records.begin()); // the first test warms up
    const double answer = Median(answers);
    const double record = Median(records);
    std::printf("Shipped works database, every topic ticked; history of 10,000 tests; %d tests; platform %s; "
                "load average: ",
                tests, qgetenv("QT_QPA_PLATFORM").constData());
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    std::system("grep -m1 'model name' /proc/cpuinfo");
    std::printf("\n| what | median ms |\n|---|--:|\n| one judged answer, Enter to the next work painted | %.3f |\n"
                "| recording one test, the practice boxes' step included | %.3f |\n| ratio | **%.2f** |\n"
                "| writing one test on the history's own thread (not the window's time) | %.3f |\n",
                answer, record, record / answer, Median(writes));
    SetMessageHandler({});
    HistoryService::Instance().Reset();
    return 0;
}
