// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rehearsal window driven as a student would, on a short clock: the
// draw, the sheet ticked, a pause, both clocks run out and spoken, the
// rehearsal kept and shown in the history window, no work twice a day.
#include "form_fixture.h"

#include "exam_list/list_store.h"
#include "history_window/form_historie.h"
#include "mock_exam/rehearsals.h"
#include "mock_exam_window/form_zkouska.h"
#include "platform/spoken.h"
#include "services/history_service.h"
#include "history/history_store.h"
#include "history/test_log.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

namespace {

using verzant::mock_exam::ExamWork;

class MockExamWindowTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        WriteDatabase({{"Okruh", NumberedWorks(20)}});
        qputenv("VERZANT_TEST_EXAM_CLOCK_SECONDS", "1,1");
        SetAnnouncementListener([this](const QString& news) { said.push_back(news); });
        Start();
    }
    void TearDown() override
    {
        exam.reset();
        qunsetenv("VERZANT_TEST_EXAM_CLOCK_SECONDS");
        FormFixture::TearDown();
    }

    FormZkouska& Open(std::vector<ExamWork> works)
    {
        exam = std::make_unique<FormZkouska>(form.get(), HistoryService::Instance(),
                                             [works]() { return verzant::mock_exam::DrawList{works, true}; });
        exam->show();
        exam->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this]() { return QApplication::activeWindow() == exam.get(); }));
        return *exam;
    }

    bool Said(const QString& start) const
    {
        return std::any_of(said.begin(), said.end(), [&start](const QString& news) { return news.startsWith(start); });
    }

    std::vector<verzant::mock_exam::Rehearsal> Kept() const
    {
        return verzant::mock_exam::Rehearsals(HistoryService::Instance().Store()->database(),
                                              verzant::history::LoginName());
    }

    std::vector<QString> said;
    std::unique_ptr<FormZkouska> exam;
};

std::vector<ExamWork> ThreeWorks()
{
    return {{QStringLiteral("Kytice"), QStringLiteral("Karel Jaromír Erben"), QStringLiteral("poezie"), {}},
            {QStringLiteral("Babička"), QStringLiteral("Božena Němcová"), QStringLiteral("próza"), {}},
            {QStringLiteral("R.U.R."), QStringLiteral("Karel Čapek"), QStringLiteral("drama"), {}}};
}

TEST_F(MockExamWindowTest, ARehearsalRunsBothClocksAndIsKept)
{
    FormZkouska& window = Open(ThreeWorks());
    EXPECT_FALSE(window.Pozastavit->isEnabled());
    Click(window.Losovat);
    const QString title = window.DiloZkousky->text();
    EXPECT_TRUE(Said(QStringLiteral("Vylosováno: ") + title));
    EXPECT_TRUE(window.CasZkousky->text().startsWith(QStringLiteral("Příprava 0:01")));
    EXPECT_FALSE(window.Losovat->isEnabled());
    // The focus goes to the sheet, where the student ticks what she covered.
    EXPECT_EQ(QApplication::focusWidget(), window.casti[0]);

    // Paused by its key, the clock stands however long the pause.
    PressKey(window.casti[0], Qt::Key_F7);
    EXPECT_TRUE(window.CasZkousky->text().contains(QStringLiteral("pozastaveno")));
    EXPECT_EQ(window.Pozastavit->text(), QStringLiteral("&Pokračovat"));
    QTest::qWait(1300);
    EXPECT_FALSE(Said(QStringLiteral("Příprava skončila")));
    PressKey(window.casti[0], Qt::Key_F6);
    EXPECT_TRUE(Said(QStringLiteral("Do konce přípravy zbývá 1 sekunda. Pozastaveno.")));
    Click(window.Pozastavit);
    EXPECT_TRUE(Said(QStringLiteral("Pokračuje příprava.")));

    window.casti[0]->setFocus();
    PressKey(window.casti[0], Qt::Key_Space);
    Click(window.casti[6]);
    QTRY_VERIFY_WITH_TIMEOUT(Said(QStringLiteral("Příprava skončila. Začíná zkouška, 1 sekunda.")), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(Said(QStringLiteral("Zkouška skončila. Probráno 2 ze 7 částí osnovy.")), 3000);
    EXPECT_EQ(window.CasZkousky->text(), QStringLiteral("Konec zkoušky"));
    EXPECT_TRUE(window.Losovat->isEnabled());
    // The focus stayed on the sheet through both ends.
    EXPECT_EQ(QApplication::focusWidget(), window.casti[6]);

    auto kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].title, title);
    EXPECT_TRUE(kept[0].ended);
    EXPECT_EQ(kept[0].parts, (QStringList{QStringLiteral("tema"), QStringLiteral("kontext")}));
    EXPECT_EQ(kept[0].preparationSeconds, 1);
    EXPECT_EQ(kept[0].examSeconds, 1);

    Trigger("MojeVysledky1");
    auto* table = Find<QTableWidget>("ZkouskyTable");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_TRUE(table->item(0, 1)->text().startsWith(title + QStringLiteral(" (")));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("2 ze 7"));
    EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("0:01"));
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("0:01"));
}

// The three works drawn one after another, each ended at once; a fourth draw
// the same day finds none. Closing the window in the middle asks first.
TEST_F(MockExamWindowTest, NoWorkTwiceADayAndAClosingThatAsks)
{
    qputenv("VERZANT_TEST_EXAM_CLOCK_SECONDS", "600,600");
    FormZkouska& window = Open(ThreeWorks());
    QStringList drawn;
    for (int n = 0; n < 3; ++n) {
        Click(window.Losovat);
        drawn.append(window.DiloZkousky->text());
        if (n < 2) {
            Click(window.ZacitZkousku);
            EXPECT_TRUE(window.CasZkousky->text().startsWith(QStringLiteral("Zkouška 10:00")));
            Click(window.Ukoncit);
        }
    }
    drawn.sort();
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("Babička"), QStringLiteral("Kytice"), QStringLiteral("R.U.R.")}));

    answers = {ModalResult::Cancel};
    window.close();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Zkouška nanečisto ještě běží.")));
    window.close();
    EXPECT_FALSE(window.isVisible());
    const auto kept = Kept();
    ASSERT_EQ(kept.size(), 3u);
    for (const auto& r : kept)
        EXPECT_TRUE(r.ended) << r.title.toStdString() << " " << r.examSeconds;

    window.show();
    Click(window.Losovat);
    EXPECT_TRUE(window.Stav->text().startsWith(QStringLiteral("Dnes už byla vylosována všechna díla vašeho seznamu (3).")));
    EXPECT_EQ(Kept().size(), 3u);
}

// A history of a newer program opens read-only: the rehearsal runs all the
// same and says it is not kept.
TEST_F(MockExamWindowTest, AHistoryThatCannotBeWrittenLeavesTheRehearsalRunning)
{
    HistoryService::Instance().Reset();
    {
        verzant::history::HistoryStore store(folder / "historie.sqlite");
        ASSERT_TRUE(QSqlQuery(store.database())
                        .exec(QStringLiteral("PRAGMA user_version = %1").arg(verzant::history::kSchemaVersion + 1)));
    }
    FormZkouska& window = Open(ThreeWorks());
    Click(window.Losovat);
    EXPECT_EQ(window.Stav->text(), QStringLiteral("Zkouška se neuloží do historie: historie je z novější verze "
                                                  "programu, je otevřena jen pro čtení."));
    EXPECT_TRUE(window.Pozastavit->isEnabled());
    Click(window.casti[1]);
    Click(window.Ukoncit);
    EXPECT_TRUE(window.Stav->text().startsWith(QStringLiteral("Zkouška se neuloží do historie: ")));
    EXPECT_TRUE(Kept().empty());
}

// From the menu, over the list the student keeps in the history: her works
// with their authors from the works database, and a word that a list short
// of the rules would not be drawn from at the exam.
TEST_F(MockExamWindowTest, TheMenuDrawsFromHerListAndLargeTextGrowsIt)
{
    Trigger("ZkouskaNanecisto1");
    auto* window = form->findChild<FormZkouska*>(QStringLiteral("FormZkouska"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    Click(window->Losovat);
    EXPECT_TRUE(window->Stav->text().startsWith(QStringLiteral("Váš maturitní seznam je prázdný: ")));
    EXPECT_TRUE(window->Losovat->isEnabled());

    verzant::exam_list::StoredList list;
    list.titles = {QStringLiteral("Dílo 3"), QStringLiteral("Dílo 7")};
    verzant::exam_list::SaveList(HistoryService::Instance().Store()->database(), verzant::history::LoginName(), list);
    Click(window->Losovat);
    const QString title = window->DiloZkousky->text();
    ASSERT_TRUE(list.titles.contains(title)) << title.toStdString();
    EXPECT_EQ(window->AutorZkousky->text(), QString(title).replace(QStringLiteral("Dílo"), QStringLiteral("Autor")));
    EXPECT_TRUE(window->Stav->text().startsWith(QStringLiteral("Váš seznam zatím nesplňuje pravidla")));
    Click(window->Ukoncit);
    Click(window->Losovat);
    EXPECT_NE(window->DiloZkousky->text(), title);
    Click(window->Ukoncit);

    const int clockSize = window->CasZkousky->font().pointSize();
    const int partSize = window->casti[0]->font().pointSize();
    Click(window->VelkePismo);
    EXPECT_GT(window->CasZkousky->font().pointSize(), clockSize * 3 / 2);
    EXPECT_GT(window->casti[0]->font().pointSize(), partSize * 3 / 2);
    Click(window->VelkePismo);
    EXPECT_EQ(window->CasZkousky->font().pointSize(), clockSize);
    window->close();
}

} // namespace
