// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the program from its works database.
#include "form_fixture.h"

#include "about_window/tform4.h"
#include "build_settings.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "results_window/tform3.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

std::vector<Topic> TopicsWithCounts(const std::vector<int>& counts)
{
    std::vector<Topic> topics;
    int next = 1;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        topics.push_back({"Okruh " + std::to_string(i + 1), NumberedWorks(counts[i], next)});
        next += counts[i];
    }
    return topics;
}

QStringList CountTexts(const TForm1& form)
{
    QStringList texts;
    for (QObject* child : form.countPanel->children())
        if (auto* label = qobject_cast<QLabel*>(child))
            texts.append(label->text());
    return texts;
}

} // namespace

using StartupTest = FormFixture;

TEST_F(StartupTest, BuildsOneBoxAndCountPerTopicFromTheDatabase)
{
    WriteDatabase(TopicsWithCounts({0, 9, 10, 100}));
    Start();

    ASSERT_FALSE(Application::Instance().Terminated());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form->topicCount, 4);
    for (int topic = 1; topic <= 4; ++topic) {
        QCheckBox* box = TopicBox(topic);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Okruh %1").arg(topic));
        EXPECT_EQ(box->geometry().topLeft(), QPoint(8, 16 * topic));
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(CountTexts(*form), (QStringList{"    0 ", "    9 ", "   10 ", " 100 "}));
    // The count panel is the last child of the group box.
    EXPECT_EQ(form->GroupBox3->children().last(), form->countPanel);
    EXPECT_EQ(form->countPanel->geometry(), QRect(330, 10, 25, 17 * 4));
    EXPECT_TRUE(form->countPanel->isVisibleTo(form.get()));
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("Označit vše"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VERZANT"));
    EXPECT_EQ(Application::Instance().Title(), QStringLiteral("VERZANT"));
    // The results and the about window wait for their first use.
    EXPECT_EQ(form->findChild<TForm3*>(), nullptr);
    EXPECT_EQ(form->findChild<TForm4*>(), nullptr);
    EXPECT_TRUE(form->resultsWindow()->isHidden());
    EXPECT_TRUE(form->aboutWindow()->isHidden());
    // The stock glyph of a button under the topic panel comes with its first paint.
    form->BitBtn1->grab();
    EXPECT_FALSE(form->BitBtn1->icon().isNull());
}

// Boxes and counts are measured once for all that are alike; each must still
// be as large as it asks to be: a caption in another script or an emoji (from
// another font), an empty name, and counts that repeat.
TEST_F(StartupTest, TopicBoxesAndCountsAreSizedToTheirCaptions)
{
    const std::vector<std::pair<std::string, int>> topics = {
        {"Okruh 1", 2}, {"漢字と仮名", 2}, {"", 0}, {"Okruh 😀", 2}, {"ऋषि", 10}, {"Okruh 6", 2}};
    std::string bytes;
    int work = 0;
    for (const auto& [name, count] : topics) {
        bytes += "-*-\r\n" + name + "\r\n";
        for (int i = 0; i < count; ++i)
            bytes += "++\r\nDílo " + std::to_string(++work) + "\r\nAutor\r\n\r\n";
    }
    folder.Write("verzant.ini", bytes);
    Start();

    ASSERT_EQ(form->topicCount, static_cast<int>(topics.size()));
    for (int topic = 1; topic <= form->topicCount; ++topic) {
        QCheckBox* box = TopicBox(topic);
        EXPECT_EQ(box->height(), box->sizeHint().height()) << box->text().toStdString();
    }
    for (QObject* child : form->countPanel->children()) {
        if (auto* label = qobject_cast<QLabel*>(child)) {
            EXPECT_EQ(label->size(), label->sizeHint()) << label->text().toStdString();
        }
    }
}

class TopicGroupHeightTest : public FormFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TopicGroupHeightTest, GrowsByPagesOfNineTopics)
{
    const auto [topics, height] = GetParam();
    WriteDatabase(TopicsWithCounts(std::vector<int>(static_cast<std::size_t>(topics), 1)));
    Start();
    EXPECT_EQ(form->GroupBox3->height(), height);
    EXPECT_EQ(form->GroupBox3->width(), 361);
}

INSTANTIATE_TEST_SUITE_P(Topics, TopicGroupHeightTest,
                         ::testing::Values(std::pair{9, 168}, std::pair{10, 300}, std::pair{19, 450}),
                         [](const auto& info) { return std::to_string(info.param.first) + "Topics"; });

TEST_F(StartupTest, SettingsTickTopicsAndOptions)
{
    WriteDatabase(TopicsWithCounts({1, 1, 1}));
    WriteFile("config.ini", "[Okruhy]\n1=1\n2=0x10\n3=abc\nShowCount=0\n[Cas]\nPouzivat=1\n"
                            "[Jmeno]\nnepouzivat=1\n");
    Start();
    EXPECT_TRUE(TopicBox(1)->isChecked());
    EXPECT_TRUE(TopicBox(2)->isChecked());
    EXPECT_FALSE(TopicBox(3)->isChecked());
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("Označit vše"));
    EXPECT_FALSE(form->ShowCount->isChecked());
    EXPECT_FALSE(form->countPanel->isVisibleTo(form.get()));
    EXPECT_TRUE(form->pouzivat_cas->isChecked());
    EXPECT_TRUE(form->NepouzivatJmeno->isChecked());
}

TEST_F(StartupTest, EveryTopicTickedStartsWithUnselectAll)
{
    WriteDatabase(TopicsWithCounts({1, 1}));
    WriteFile("config.ini", "[Okruhy]\n1=1\n2=1\n");
    Start();
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("ODoznačit vše"));
}

struct ModeRow {
    const char* name;
    const char* config;
    bool real;
};

class StartupModeTest : public FormFixture, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(StartupModeTest, OnlyRealGivesTheRealMode)
{
    WriteDatabase(TopicsWithCounts({1}));
    WriteFile("config.ini", GetParam().config);
    Start();
    const QString caption = GetParam().real ? QStringLiteral("VERZANT (reálný mód)") : QStringLiteral("VERZANT");
    EXPECT_EQ(form->Reln1->isChecked(), GetParam().real);
    EXPECT_EQ(form->Klasick1->isChecked(), !GetParam().real);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(Application::Instance().Title(), caption);
}

INSTANTIATE_TEST_SUITE_P(Values, StartupModeTest,
                         ::testing::Values(ModeRow{"Real", "[Mod]\ntyp=Real\n", true},
                                           ModeRow{"LowerCaseReal", "[Mod]\ntyp=real\n", false},
                                           ModeRow{"Klasik", "[Mod]\ntyp=Klasik\n", false},
                                           ModeRow{"Empty", "[Mod]\ntyp=\n", false},
                                           ModeRow{"Missing", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, MissingDatabaseEndsTheStartAndKeepsTheSettings)
{
    const std::string settings = "; the user's own settings\r\n[Mod]\r\ntyp=Real\r\n";
    folder.Write("config.ini", settings);
    Start();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].title, QStringLiteral("Chyba"));
    const QStringList lines = messages[0].text.split(u'\r');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Soubor \"verzant.ini\" nelze najít."));
    EXPECT_EQ(lines[1], QStringLiteral("Program nemůže být spuštěn."));
    // The last line names every place looked in, the program's folder first.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Hledáno v: ") + QString::fromStdString((folder / "verzant.ini").string())))
        << lines[2].toStdString();
    for (const char* variable : {"XDG_DATA_HOME", "XDG_DATA_DIRS"})
        EXPECT_TRUE(lines[2].contains(qEnvironmentVariable(variable) + QStringLiteral("/verzant/verzant.ini"))) << variable;
    EXPECT_TRUE(Application::Instance().Terminated());
    EXPECT_EQ(form->findChild<TForm3*>(), nullptr);
    EXPECT_FALSE(form->isVisible());
    Finish();
    EXPECT_EQ(folder.Read("config.ini"), settings);
}

TEST_F(StartupTest, DatabaseWithoutRecordsIsRefused)
{
    WriteFile("verzant.ini", "-*-\nOkruh 1\n-*-\nOkruh 2\n");
    Start();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    // Where a valid one is: the web site's page, or the folder it goes into.
    EXPECT_TRUE(messages[0].text.startsWith(
        QStringLiteral("Vaše databáze obsahuje neplatný formát.\rProgram Verzant nemůže být spuštěn.\r\r") +
        (build_settings::HasWebSite() ? QStringLiteral("Platnou databázi najdete na Internetu:\r")
                                      : QStringLiteral("Platnou databázi vložte do složky:\r"))))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].text.count(u'\r'), 4);
    EXPECT_TRUE(Application::Instance().Terminated());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(StartupTest, DatabaseWithoutTopicsIsTakenWholeAfterTheWindowShows)
{
    WriteFile("verzant.ini", "++\nDílo\nAutor\n\n");
    bool windowShownFirst = false;
    whileBoxOpen = [&windowShownFirst](const MessageRequest&) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("Form1"))
                windowShownFirst = window->isVisible();
    };
    form = std::make_unique<TForm1>();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(windowShownFirst);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_EQ(messages[0].title, QStringLiteral("Informace"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Vaše databáze nepodporuje rozdělení na okruhy.\rKe zkoušení proto "
                                               "budou použita všechna díla.\rOdkaz na novou databázi najdete v okně "
                                               "O programu."));
    EXPECT_FALSE(Application::Instance().Terminated());
    EXPECT_EQ(form->topicCount, 0);
    EXPECT_EQ(form->countPanel->height(), 0);
    EXPECT_EQ(form->GroupBox3->height(), 168);
    EXPECT_TRUE(form->SpeedButton1->isHidden());
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("ODoznačit vše"));
}

TEST_F(StartupTest, RestartRebuildsNothingAndKeepsTheUsersChoices)
{
    WriteDatabase(TopicsWithCounts({2, 3}));
    Start();
    TopicBox(2)->setChecked(true);
    form->pouzivat_cas->setChecked(true);
    const int children = static_cast<int>(form->GroupBox3->children().size());
    form->goodCount = 5;

    form->restarting = true;
    form->FormCreate();

    EXPECT_EQ(static_cast<int>(form->GroupBox3->children().size()), children);
    EXPECT_EQ(form->countPanel->children().size(), 2);
    EXPECT_FALSE(TopicBox(1)->isChecked());
    EXPECT_TRUE(TopicBox(2)->isChecked());
    EXPECT_TRUE(form->pouzivat_cas->isChecked());
    EXPECT_EQ(form->goodCount, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartupTest, FileErrorInAHandlerIsReportedAndTheProgramGoesOn)
{
    WriteDatabase(TopicsWithCounts({3, 3}));
    Start();
    std::filesystem::remove(folder / "verzant.ini");

    StartTest({1});

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Chyba"));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("verzant.ini"))) << messages[0].text.toStdString();
    EXPECT_FALSE(Application::Instance().Terminated());
    // The window still answers.
    Click(form->SpeedButton1);
    EXPECT_EQ(form->SpeedButton1->text(), QStringLiteral("ODoznačit vše"));
}

TEST_F(StartupTest, EveryControlAndMenuItemCarriesItsName)
{
    WriteDatabase(TopicsWithCounts({1}));
    Start();
    for (const char* name :
         {"Image1", "Label1", "Label2", "Label3", "Label6", "Label8", "Label9", "Bevel1", "Label10", "Label12",
          "Label14", "vpred", "vzad", "BitBtn4", "Edit2", "BitBtn1", "Panel1", "GroupBox1", "Label5", "dobrych",
          "Label7", "spatnych", "Label11", "Bevel2", "Bevel3", "Button2", "GroupBox2", "Label4", "ListBox2",
          "LabeledEdit1", "BitBtn2", "Button1", "BitBtn3", "Panel2", "SpeedButton1", "SpeedButton2", "SpeedButton3",
          "Label13", "Bevel4", "pouzivat_cas", "PageScroller1", "GroupBox3", "countPanel"})
        EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : {"Nastaven1", "Skiny1", "Zmnit1", "N2", "fit", "pouzivat", "N4", "Pekreslit1", "Okruhy2",
                             "zmenit_okruhy1", "Zobrazit1", "N5", "ShowCount", "NepouzivatJmeno", "HlasitPocty1", "TolerantniHodnoceni1", "N1", "Rounded",
                             "N3", "Chyby1", "Md1", "Klasick1", "Reln1", "Oprogramu1"})
        EXPECT_NE(form->findChild<QAction*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(form->findChild<QObject*>(QStringLiteral("Timer1")), nullptr);
    EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("MainMenu1")), nullptr);
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->centralWidget()->size(), QSize(536, 344));
}

TEST_F(StartupTest, FormShowsItsDesignStateBeforeTheFirstTest)
{
    WriteDatabase(TopicsWithCounts({1}));
    Start();
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Urči autora      díla"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral(" Verzant") + QString(40, u' '));
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Odpovědi "));
    EXPECT_EQ(form->GroupBox3->title(), QStringLiteral("Vyberte okruhy ke zkoušení:  "));
    EXPECT_EQ(form->BitBtn1->text(), QStringLiteral("Losuj další"));
    EXPECT_EQ(form->BitBtn4->text(), QStringLiteral("Konec testu"));
    EXPECT_EQ(form->BitBtn4->kind(), TBitBtn::Kind::Cancel);
    EXPECT_EQ(form->BitBtn1->kind(), TBitBtn::Kind::Ok);
    EXPECT_EQ(form->BitBtn3->text(), QStringLiteral("&Znovu"));
    EXPECT_EQ(form->Chyby1->text().remove(u'&'), QStringLiteral("Zobrazit okno s chybami "));
    EXPECT_EQ(form->NepouzivatJmeno->text().remove(u'&'), QStringLiteral("Nepoužívat kolonku \"Jméno\""));
    EXPECT_EQ(form->HlasitPocty1->text().remove(u'&'), QStringLiteral("Hlásit počty po odpovědi"));
    EXPECT_TRUE(form->HlasitPocty1->isCheckable());
    EXPECT_FALSE(form->HlasitPocty1->isChecked());
    EXPECT_EQ(form->TolerantniHodnoceni1->text().remove(u'&'), QStringLiteral("Tolerantní hodnocení jmen"));
    EXPECT_TRUE(form->TolerantniHodnoceni1->isCheckable());
    EXPECT_FALSE(form->TolerantniHodnoceni1->isChecked());
    EXPECT_TRUE(form->GroupBox1->isHidden());
    EXPECT_TRUE(form->GroupBox2->isHidden());
    EXPECT_TRUE(form->BitBtn3->isHidden());
    EXPECT_TRUE(form->SpeedButton3->isHidden());
    EXPECT_TRUE(form->Label14->isHidden());
    EXPECT_FALSE(form->LabeledEdit1->isEnabled());
    EXPECT_FALSE(form->vpred->isEnabled());
    EXPECT_FALSE(form->zmenit_okruhy1->isEnabled());
    EXPECT_FALSE(form->Zobrazit1->isEnabled());
    EXPECT_FALSE(form->Chyby1->isEnabled());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->Tag, 301);
    EXPECT_EQ(form->Timer1->interval(), 1000);
    EXPECT_TRUE(form->fit->isChecked());
    EXPECT_FALSE(form->pouzivat->isChecked());
    EXPECT_TRUE(form->Image1->isHidden());
}

TEST_F(StartupTest, CreditLabelOpensTheMakersPageOfABuildWithAWebSite)
{
    WriteDatabase(TopicsWithCounts({1}));
    Start();
    QTest::mouseDClick(form->Label9, Qt::LeftButton);
    if (build_settings::HasWebSite()) {
        ASSERT_EQ(openedAddresses.size(), 1u);
        EXPECT_EQ(openedAddresses[0], build_settings::WebSiteAddress + QStringLiteral("/autor.html"));
        EXPECT_FALSE(form->Label9->toolTip().isEmpty());
    } else {
        // No page to go to, and no hint promising one.
        EXPECT_TRUE(openedAddresses.empty());
        EXPECT_TRUE(form->Label9->toolTip().isEmpty());
    }
}

// A refused start asks the program to end before any event loop runs; that
// must not end the next loop at once (a dialog's, or the next window's).
TEST(ProgramEndTest, AnEndAskedOutsideAnEventLoopLeavesTheNextLoopRunning)
{
    Application::Instance().Terminate();
    QEventLoop loop;
    bool ran = false;
    QTimer::singleShot(0, &loop, [&]() {
        ran = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(ran);
    Application::Instance().Reset();
}
