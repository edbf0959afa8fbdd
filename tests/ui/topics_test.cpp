// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The topic panel: choosing topics, starting a test and viewing the topics.
#include "form_fixture.h"

#include "about_window/tform4.h"
#include "platform/application.h"
#include "platform/controls.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace {

class TopicsTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // Lines before the first header belong to no topic.
        folder.Write("verzant.ini",
                     Cp1250Lines("stray line\n++\nBez okruhu\nNikdo\n\n") +
                         MakeDatabase({{"Antika", {{"Ilias", "Homér", ""}, {"Odysseia", "Homér", ""}}},
                                       {"Prázdný okruh", {}},
                                       {"Baroko", {{"Labyrint světa", "Komenský", ""}}},
                                       {"Romantismus", NumberedWorks(3)}}));
    }
};

} // namespace

TEST_F(TopicsTest, SubsetHoldsExactlyTheTickedTopicsInDatabaseOrder)
{
    Start();
    StartTest({4, 1});

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form->testFileName, QStringLiteral("aktualni.ini"));
    EXPECT_EQ(folder.Read("aktualni.ini"),
              Cp1250Lines("++\nIlias\nHomér\n\n\n++\nOdysseia\nHomér\n\n\n"
                          "++\nDílo 1\nAutor 1\n\n\n++\nDílo 2\nAutor 2\n\n\n++\nDílo 3\nAutor 3\n\n\n"));
    EXPECT_EQ(form->Label12->text(), QStringLiteral("Databáze obsahuje 7 děl."));
    EXPECT_EQ(form->Label8->text(), QStringLiteral("Momentálně zkoušíte z 5 děl."));
    EXPECT_EQ(form->topicSelected, (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_TRUE(form->Label13->isHidden());
    EXPECT_EQ(form->Label6->text(), QStringLiteral("1."));
    EXPECT_EQ(form->ListBox2->count(), 1);
    EXPECT_EQ(form->ListBox2->item(0)->text(), form->Panel1->text());
    EXPECT_TRUE(form->Chyby1->isEnabled());
    EXPECT_FALSE(form->NepouzivatJmeno->isEnabled());
    EXPECT_FALSE(form->Md1->isEnabled());
    EXPECT_TRUE(form->LabeledEdit1->isEnabled());
}

TEST_F(TopicsTest, EveryTopicTickedDrawsFromTheDatabaseItself)
{
    Start();
    Click(form->SpeedButton1);
    Click(form->SpeedButton2);

    EXPECT_EQ(form->testFileName, QStringLiteral("verzant.ini"));
    EXPECT_FALSE(folder.Exists("aktualni.ini"));
    EXPECT_EQ(form->Label12->text(), QStringLiteral("Databáze obsahuje 7 děl."));
    EXPECT_EQ(form->Label8->text(), QStringLiteral("Momentálně zkoušíte z 7 děl."));
}

TEST_F(TopicsTest, SubsetFileIsDeletedAtTheEnd)
{
    Start();
    StartTest({3});
    ASSERT_TRUE(folder.Exists("aktualni.ini"));
    Finish();
    EXPECT_FALSE(folder.Exists("aktualni.ini"));
}

TEST_F(TopicsTest, RefusedStartChangesNothing)
{
    Start();
    form->pouzivat_cas->setChecked(true);
    Click(form->SpeedButton2);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages[0].title, QStringLiteral("Varování"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Musíte vybrat alespoň jeden okruh !"));
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(form->Label14->isHidden());
    EXPECT_TRUE(form->Md1->isEnabled());
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("Losuj další"));
    EXPECT_FALSE(form->Panel2->isHidden());
    EXPECT_FALSE(form->Chyby1->isEnabled());
}

TEST_F(TopicsTest, SelectAllToggleFollowsItsCaptionOnly)
{
    Start();
    for (int topic = 1; topic <= 4; ++topic)
        TopicBox(topic)->setChecked(true);
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("Označit vše"));

    Click(form->SpeedButton1);
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("ODoznačit vše"));
    for (int topic = 1; topic <= 4; ++topic)
        EXPECT_TRUE(TopicBox(topic)->isChecked());

    Click(form->SpeedButton1);
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("Označit vše"));
    for (int topic = 1; topic <= 4; ++topic)
        EXPECT_FALSE(TopicBox(topic)->isChecked());
}

TEST_F(TopicsTest, ReadOnlyViewShowsTheTopicsOfTheRunningTest)
{
    Start();
    StartTest({1});
    EXPECT_FALSE(form->Zobrazit1->isEnabled());
    form->Program1Click();
    ASSERT_TRUE(form->Zobrazit1->isEnabled());

    Trigger("Zobrazit1");
    EXPECT_FALSE(form->Panel2->isHidden());
    EXPECT_EQ(form->Panel2->Tag, 1);
    EXPECT_FALSE(form->GroupBox3->isEnabled());
    EXPECT_FALSE(form->pouzivat_cas->isEnabled());
    EXPECT_TRUE(form->SpeedButton1->isHidden());
    EXPECT_TRUE(form->SpeedButton2->isHidden());
    EXPECT_FALSE(form->SpeedButton3->isHidden());
    form->Program1Click();
    EXPECT_FALSE(form->Zobrazit1->isEnabled());
    EXPECT_FALSE(form->Pekreslit1->isEnabled());

    // Closing the window while the topics are viewed during a test does nothing.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(messages.empty());

    Click(form->SpeedButton3);
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_EQ(form->Panel2->Tag, 0);
    EXPECT_FALSE(form->GroupBox3->isEnabled());
    EXPECT_TRUE(form->SpeedButton2->isHidden());
    EXPECT_EQ(form->Label6->text(), QStringLiteral("1."));
}

TEST_F(TopicsTest, ChangeTopicsAfterATestStartsTheNextOnTheNewChoice)
{
    Start();
    StartTest({3});
    Answer(QStringLiteral("Komenský"));
    ASSERT_TRUE(form->testEvaluated);
    ASSERT_TRUE(form->zmenit_okruhy1->isEnabled());

    Trigger("zmenit_okruhy1");
    EXPECT_FALSE(form->Panel2->isHidden());
    EXPECT_TRUE(form->GroupBox3->isEnabled());
    EXPECT_FALSE(form->SpeedButton1->isHidden());
    EXPECT_FALSE(form->SpeedButton2->isHidden());
    EXPECT_FALSE(form->SpeedButton3->isHidden());

    TopicBox(3)->setChecked(false);
    TopicBox(1)->setChecked(true);
    Click(form->SpeedButton2);
    EXPECT_FALSE(form->testEvaluated);
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_EQ(form->Label8->text(), QStringLiteral("Momentálně zkoušíte z 2 děl."));
    EXPECT_EQ(form->drawnCount, 1);
    EXPECT_TRUE(form->Panel1->text() == QStringLiteral("Ilias") || form->Panel1->text() == QStringLiteral("Odysseia"));
}

TEST_F(TopicsTest, AboutWindowDatabaseLinkIsGreyDuringATest)
{
    Start();
    TLabel* link = form->aboutWindow()->Label9;
    const QColor navy(0, 0, 128);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), navy);

    StartTest({3});
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(link->toolTip(), QStringLiteral("Nelze provést aktualizaci při běžícím testu."));
    form->aboutWindow()->Label9Click();
    EXPECT_TRUE(openedAddresses.empty());

    Answer(QStringLiteral("Komenský"));
    ASSERT_TRUE(form->testEvaluated);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), navy);
    EXPECT_TRUE(link->toolTip().isEmpty());
    form->aboutWindow()->Label9Click();
    EXPECT_EQ(openedAddresses.size(), 1u);
}

TEST_F(TopicsTest, ClockAndModeAreSetUpByTheStart)
{
    WriteFile("config.ini", "[Mod]\ntyp=Real\n");
    Start();
    form->pouzivat_cas->setChecked(true);
    StartTest({4});

    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_FALSE(form->Label14->isHidden());
    EXPECT_EQ(form->modeName, QStringLiteral("Real"));
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("Losuj další"));
    EXPECT_FALSE(form->vpred->isHidden());
    EXPECT_FALSE(form->vzad->isHidden());
    EXPECT_FALSE(form->vzad->icon().isNull());
    EXPECT_EQ(form->slots[1].title, form->Panel1->text());
}

struct FailedStartRow {
    const char* name;
    const char* blocked; // the file replaced by a folder before the click
};

class FailedStartTest : public TopicsTest, public ::testing::WithParamInterface<FailedStartRow> {};

TEST_P(FailedStartTest, LeavesTheWindowAsBeforeTheClickAndCanBeTriedAgain)
{
    Start();
    form->pouzivat_cas->setChecked(true);
    const auto blocked = folder / GetParam().blocked;
    const std::string database = folder.Read("verzant.ini");
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    StartTest({1});

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Chyba"));
    EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8(GetParam().blocked))) << messages[0].text.toStdString();
    EXPECT_FALSE(form->Panel2->isHidden());
    EXPECT_FALSE(form->Label13->isHidden());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_TRUE(form->Label14->isHidden());
    EXPECT_TRUE(form->Md1->isEnabled());
    EXPECT_TRUE(form->NepouzivatJmeno->isEnabled());
    EXPECT_FALSE(form->Chyby1->isEnabled());
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("Losuj další"));
    EXPECT_EQ(form->Label6->text(), QStringLiteral("0"));
    EXPECT_EQ(form->ListBox2->count(), 0);

    std::filesystem::remove(blocked);
    folder.Write("verzant.ini", database);
    Click(form->SpeedButton2);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(form->Panel2->isHidden());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Label6->text(), QStringLiteral("1."));
}

INSTANTIATE_TEST_SUITE_P(Files, FailedStartTest,
                         ::testing::Values(FailedStartRow{"SubsetCannotBeWritten", "aktualni.ini"},
                                           FailedStartRow{"DatabaseCannotBeRead", "verzant.ini"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TopicsTest, FailedRestartKeepsTheResultsShown)
{
    Start();
    StartTest({3});
    Answer(QStringLiteral("Komenský"));
    ASSERT_TRUE(form->testEvaluated);
    std::filesystem::remove(folder / "aktualni.ini");
    std::filesystem::create_directory(folder / "aktualni.ini");
    Click(form->BitBtn3);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Chyba"));
    EXPECT_TRUE(form->testEvaluated);
    EXPECT_FALSE(form->BitBtn3->isHidden());
    EXPECT_FALSE(form->GroupBox2->isHidden());
    EXPECT_EQ(form->dobrych->text(), QStringLiteral("1"));
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("Vypnout"));
}
