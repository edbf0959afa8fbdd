// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every window fits the screen it opens on, with every control inside the
// screen's available geometry and inside its parent. CTest runs these at
// scale factors 1, 1.5 and 2 on screens of 1366 × 768 and 1920 × 1080 less a
// 48 pixel panel (the offscreen platform's screen is set that size); run
// without VERZANT_SCREEN_FIT they are skipped.
#include "form_fixture.h"

#include "about_window/tform4.h"
#include "class_window/form_trida.h"
#include "database_window/form_databaze.h"
#include "help_window/tform2.h"
#include "history/history_store.h"
#include "history_fixtures.h"
#include "history_window/form_historie.h"
#include "my_list_window/form_muj_seznam.h"
#include "mock_exam_window/form_zkouska.h"
#include "services/history_service.h"
#include "printing/paper_test_dialog.h"
#include "results_window/tform3.h"
#include "screen_fit.h"

#include "platform/controls.h"

#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>

namespace {

class ScreenFitTest : public FormFixture {
protected:
    void SetUp() override
    {
        if (!ScreenFitRun())
            GTEST_SKIP() << "run by CTest at each scale and screen";
        FormFixture::SetUp();
        WriteDatabase({{"Okruh první", NumberedWorks(30)}, {"Okruh druhý", NumberedWorks(5, 31)}});
    }

    // Three works answered wrongly, one skipped, and the test ended.
    void TakeTestWithMistakes()
    {
        StartTest({1});
        for (int n = 0; n < 3; ++n)
            Answer(QStringLiteral("Nevím"));
        Click(form->Button1);
        Click(form->BitBtn4);
        ASSERT_TRUE(form->testEvaluated);
    }
};

TEST_F(ScreenFitTest, MainWindowAndTopicPanel)
{
    Start();
    ExpectFits(form.get());
    TakeTestWithMistakes();
    ExpectFits(form.get());
}

TEST_F(ScreenFitTest, ResultsWindow)
{
    Start();
    TakeTestWithMistakes();
    Click(form->Button2);
    ExpectFits(form->resultsWindow());
}

TEST_F(ScreenFitTest, HistoryWindowOf200Tests)
{
    {
        verzant::history::HistoryStore store(folder / "historie.sqlite");
        for (int index = 1; index <= 200; ++index)
            store.Record(verzant::history::SampleTest(index, verzant::history::TestMode::Classic,
                                                      verzant::history::TestEnd::LastWork, 20));
    }
    Start();
    form->MojeVysledky1->trigger();
    ExpectFits(form->historyWindow());
}

TEST_F(ScreenFitTest, WorksEditor)
{
    Start();
    Trigger("UpravitDatabazi1");
    ExpectFits(form->databaseWindow());
}

// The rehearsal with a long title drawn, in its normal and its large text.
TEST_F(ScreenFitTest, MockExamWindowInLargeText)
{
    Start();
    const verzant::mock_exam::ExamWork work{
        QStringLiteral("Příběhy zázraků a proroctví o konci světa v pěti dějstvích s prologem"),
        QStringLiteral("Jan Amos Komenský"), QStringLiteral("drama"),
        QStringLiteral("světová a česká literatura do konce 18. století")};
    FormZkouska window(form.get(), HistoryService::Instance(),
                       [work]() { return verzant::mock_exam::DrawList{{work}, true}; });
    window.show();
    Click(window.Losovat);
    ExpectFits(&window);
    Click(window.VelkePismo);
    ExpectFits(&window);
    Click(window.Ukoncit);
}

TEST_F(ScreenFitTest, HelpAndAboutWindows)
{
    Start();
    form->BitBtn2->click();
    ExpectFits(form->findChild<TForm2*>());
    form->Oprogramu1->trigger();
    ExpectFits(form->aboutWindow());
}

TEST_F(ScreenFitTest, MyListWindow)
{
    Start();
    form->MujSeznam1->trigger();
    ExpectFits(form->findChild<FormMujSeznam*>());
}

TEST_F(ScreenFitTest, PaperTestDialog)
{
    Start();
    PaperTestDialog dialog(form.get(), 35, 35);
    dialog.show();
    ExpectFits(&dialog);
}

// Without a server the window opens on its refusal.
TEST_F(ScreenFitTest, ClassWindow)
{
    Start();
    FormTrida window(QSqlDatabase{});
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.Settled(); }, 20000));
    window.show();
    ExpectFits(&window);
}

} // namespace
