// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// verzant_answer_window: one answer as the main window gives it, from the
// Enter key in the surname field to the next work shown, on a generated
// database with every topic ticked (so the test file is the database), beside
// `wc -l` of the same file in the same run, for each block search the
// processor can use.
//
//   verzant_answer_window [RECORDS [RUNS]]
//
// RECORDS defaults to 1,000,000 and RUNS to 41. The answers and the `wc -l`
// runs take turns; `wc -l` of an empty file is taken off `wc -l`'s time, as
// bench/compare.sh does. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "block_scan_choice.h"
#include "main_window/tform1.h"
#include "pinned_folders.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "temp_folder.h"
#include "works_generator.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One `wc -l FILE` as its own process, its output to a file.
double TimeWc(const std::filesystem::path& file, const std::filesystem::path& out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string wc = "wc";
    std::string lines = "-l";
    std::string name = file.string();
    char* argv[] = {wc.data(), lines.data(), name.data(), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "wc", &actions, nullptr, argv, environ) != 0) {
        std::fputs("verzant_answer_window: cannot run wc\n", stderr);
        std::exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto stop = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return Milliseconds(stop - start);
}

// The main window with a test running over every topic.
class RunningTest {
public:
    RunningTest()
    {
        form_ = std::make_unique<TForm1>();
        form_->show();
        if (!QTest::qWaitForWindowExposed(form_.get()))
            std::fputs("verzant_answer_window: the window did not show\n", stderr);
        const auto* topics = form_->findChild<QGroupBox*>(QStringLiteral("GroupBox3"));
        const auto boxes = topics->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly);
        for (QCheckBox* box : boxes)
            box->setChecked(true);
        QTest::mouseClick(static_cast<QAbstractButton*>(form_->SpeedButton2), Qt::LeftButton);
        QApplication::processEvents();
    }

    // The 20th answer would end the test.
    bool CanAnswer() const { return answered_ < 19; }

    double TimeAnswer()
    {
        ++answered_;
        form_->Edit2->setText(QStringLiteral("Nikdo"));
        const QString before = form_->Panel1->text();
        const auto start = Clock::now();
        QTest::keyClick(form_->Edit2, Qt::Key_Return);
        QApplication::processEvents(); // the next work painted
        const auto stop = Clock::now();
        if (form_->Panel1->text() == before) {
            std::fputs("verzant_answer_window: the answer drew no other work\n", stderr);
            std::exit(1);
        }
        return Milliseconds(stop - start);
    }

private:
    std::unique_ptr<TForm1> form_;
    int answered_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    PinUserFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VerzantApplication app(argc, argv);
    const int records = argc > 1 ? std::stoi(argv[1]) : 1'000'000;
    const int runs = argc > 2 ? std::stoi(argv[2]) : 41;

    const TempFolder folder;
    const auto database = folder / "verzant.ini";
    const auto made = verzant::bench::GenerateWorksDatabase(database, records);
    const auto empty = folder.Write("empty.ini", "");
    const auto out = folder / "wc.out";
    Application::Instance().SetFolder(folder.path());
    SetMessageHandler([](const MessageRequest&) { return ModalResult::Ok; });
    SetBeepHandler([] {});

    std::printf("Works database: %d records, %d topics, %llu bytes; every topic ticked; %d answers in turns "
                "with `wc -l`; platform %s; load average before: ",
                made.records, made.topics, static_cast<unsigned long long>(made.bytes), runs,
                qgetenv("QT_QPA_PLATFORM").constData());
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    std::printf("\n| block search | answer ms | `wc -l` ms | ratio |\n|---|--:|--:|--:|\n");
    for (const auto scan : verzant::UsableScanLevels()) {
        verzant::UseScanLevel(scan);
        std::vector<double> answers;
        std::vector<double> wcs;
        std::vector<double> starts;
        auto test = std::make_unique<RunningTest>();
        test->TimeAnswer(); // warm up
        for (int i = 0; i < runs; ++i) {
            if (!test->CanAnswer())
                test = std::make_unique<RunningTest>();
            answers.push_back(test->TimeAnswer());
            wcs.push_back(TimeWc(database, out));
            starts.push_back(TimeWc(empty, out));
        }
        const double answer = Median(answers);
        const double wc = Median(wcs) - Median(starts);
        std::printf("| %s | %.1f | %.1f | **%.2f** |\n", verzant::bench::BlockScanName(scan), answer, wc,
                    answer / wc);
        std::fflush(stdout);
    }
    std::printf("\nLoad average after: ");
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    SetMessageHandler({});
    return 0;
}
