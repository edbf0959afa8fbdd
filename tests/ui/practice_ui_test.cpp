// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Practice tests: repeating the misses of a test at once, and the works due in
// the boxes on a later day.
#include "form_fixture.h"

#include "charts/boxes_chart.h"
#include "history/test_log.h"
#include "history_window/form_historie.h"
#include "services/history_service.h"
#include "platform/controls.h"
#include "practice/leitner.h"
#include "practice/practice_boxes.h"
#include "results_window/tform3.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>

namespace {

class PracticeUiTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        WriteDatabase({{"Okruh", NumberedWorks(30)}, {"Jiný", NumberedWorks(5, 100)}});
        verzant::practice::SetToday([this]() { return today; });
    }
    void TearDown() override
    {
        verzant::practice::SetToday({});
        FormFixture::TearDown();
    }

    // The practice item as the "Historie" menu shows it.
    QAction* PracticeItem()
    {
        Q_EMIT form->Historie1->aboutToShow();
        return form->ProcvicitChyby1;
    }

    void PutIntoBox(const QString& title, int box, const QDate& due)
    {
        QSqlQuery insert(HistoryService::Instance().Store()->database());
        insert.prepare(QStringLiteral("INSERT INTO boxes (user_name, title, box, due) VALUES (?, ?, ?, ?)"));
        insert.addBindValue(verzant::history::LoginName());
        insert.addBindValue(title);
        insert.addBindValue(box);
        insert.addBindValue(due.toString(Qt::ISODate));
        ASSERT_TRUE(insert.exec());
    }

    QDate today{2026, 3, 10};

    // Answers the shown work correctly.
    void AnswerRight() { Answer(QStringLiteral("Autor ") + form->Panel1->text().mid(5)); }
};

} // namespace

TEST_F(PracticeUiTest, RepeatingTheMissesAsksExactlyThemInOrderAndGradesOverTheirNumber)
{
    Start();
    StartTest({1});
    QStringList missed;
    for (int number = 1; number <= 20; ++number) {
        if (number == 10) {
            missed.append(form->Panel1->text());
            Click(form->Button1); // skipped: another work under the same number
        }
        if (number == 3 || number == 8 || number == 15) {
            missed.append(form->Panel1->text());
            Answer(QStringLiteral("Nikdo"));
        } else {
            AnswerRight();
        }
    }
    ASSERT_TRUE(form->testEvaluated);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VERZANT"));
    EXPECT_TRUE(form->ZKolikaDel->isHidden());

    Click(form->Button2);
    QPushButton* repeat = form->resultsWindow()->OpakovatChyby;
    ASSERT_TRUE(repeat->isVisible());
    Click(repeat);

    EXPECT_EQ(form->windowTitle(), QStringLiteral("VERZANT (procvičování)"));
    QStringList asked;
    for (int number = 1; number <= missed.size(); ++number) {
        ASSERT_FALSE(form->testEvaluated) << number;
        asked.append(form->Panel1->text());
        if (number == 1)
            Answer(QStringLiteral("Nikdo"));
        else
            AnswerRight();
    }
    EXPECT_EQ(asked, missed);
    ASSERT_TRUE(form->testEvaluated);
    EXPECT_TRUE(messages.empty()); // no box about works running out
    EXPECT_EQ(form->spatnych->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Label11->text(), QStringLiteral("75.0 %"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("3")); // 3 of 4: 75 %
    EXPECT_FALSE(form->ZKolikaDel->isHidden());
    EXPECT_EQ(form->ZKolikaDel->text(), QStringLiteral("z 4 děl"));

    // The boxes: the one missed again in box 1, the others one box up.
    auto* boxes = form->historyWindow()->findChild<BoxesChart*>(QStringLiteral("KrabickyGraf"));
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->overview().inBox, (std::array<int, 5>{1, 3, 0, 0, 0}));

    // The user's own restart is a test of the ticked topic again.
    Click(form->BitBtn3);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VERZANT"));
    EXPECT_EQ(form->worksInTest, 30);
}

TEST_F(PracticeUiTest, DueWorksOfTheTickedTopicsComeLongestDueFirstAndReturnAfterTheirBoxPause)
{
    Start();
    PutIntoBox(QStringLiteral("Dílo 5"), 1, QDate(2026, 3, 5));
    PutIntoBox(QStringLiteral("Dílo 2"), 2, QDate(2026, 3, 1));
    PutIntoBox(QStringLiteral("Dílo 101"), 1, QDate(2026, 3, 2)); // another topic
    PutIntoBox(QStringLiteral("Dílo 7"), 1, QDate(2026, 3, 11));  // not due yet
    PutIntoBox(QStringLiteral("Zmizelé dílo"), 1, QDate(2026, 2, 1)); // gone from the works database
    TopicBox(1)->setChecked(true);

    QAction* item = PracticeItem();
    EXPECT_EQ(item->text(), QStringLiteral("&Procvičit chyby (2)"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VERZANT (procvičování)"));
    EXPECT_EQ(form->Panel1->text(), QStringLiteral("Dílo 2"));
    EXPECT_FALSE(PracticeItem()->isEnabled()); // not while a test runs
    AnswerRight();
    EXPECT_EQ(form->Panel1->text(), QStringLiteral("Dílo 5"));
    AnswerRight();
    ASSERT_TRUE(form->testEvaluated);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form->Label4->text(), QStringLiteral("1"));
    EXPECT_EQ(form->ZKolikaDel->text(), QStringLiteral("z 2 děl"));

    // Dílo 5 went to box 2 (two days), Dílo 2 to box 3 (four days); the
    // other topic's work comes back with its topic ticked.
    const std::vector<std::pair<QDate, const char*>> days = {{QDate(2026, 3, 10), "&Procvičit chyby (0)"},
                                                             {QDate(2026, 3, 11), "&Procvičit chyby (1)"},
                                                             {QDate(2026, 3, 12), "&Procvičit chyby (2)"},
                                                             {QDate(2026, 3, 14), "&Procvičit chyby (3)"}};
    for (const auto& [day, caption] : days) {
        today = day;
        EXPECT_EQ(PracticeItem()->text(), QString::fromUtf8(caption)) << day.toString().toStdString();
    }
    TopicBox(2)->setChecked(true);
    EXPECT_EQ(PracticeItem()->text(), QStringLiteral("&Procvičit chyby (4)"));
    EXPECT_FALSE(verzant::practice::DueTitles(HistoryService::Instance().Store()->database(),
                                              verzant::history::LoginName(), today)
                     .contains(QStringLiteral("Zmizelé dílo")));

    // Ended early, a practice test is graded over its own works too.
    PracticeItem()->trigger();
    EXPECT_EQ(form->Panel1->text(), QStringLiteral("Dílo 101"));
    AnswerRight();
    Click(form->BitBtn4);
    ASSERT_TRUE(form->testEvaluated);
    EXPECT_EQ(form->spatnych->text(), QStringLiteral("3"));
    EXPECT_EQ(form->Label11->text(), QStringLiteral("25.0 %"));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("5"));
    EXPECT_EQ(form->ZKolikaDel->text(), QStringLiteral("z 4 děl"));
}
