// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are broken, unreadable or absurdly large: each gives its one
// outcome, and the program neither crashes nor hangs on it.
#include "form_fixture.h"

#include "picture_fixtures.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/shown_text.h"
#include "results_window/tform3.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QListWidget>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <filesystem>

namespace {

// Ten megabytes of one letter, as a database line.
const std::string kHuge(10'000'000, 'x');

enum class Outcome {
    RefusesToStart,   // the reason in an error box, the program ends, nothing written
    StartsAsUsual,    // no box, every setting at its default
    PictureRefused,   // the start goes on after "Nelze načíst pozadí"
};

struct BadFileCase {
    std::string name;
    std::function<void(FormFixture&, TempFolder&)> make;
    Outcome outcome;
    const char* mode = "Klasick1"; // the mode item the settings leave checked

    friend void PrintTo(const BadFileCase& row, std::ostream* out) { *out << row.name; }
};

std::string Database()
{
    return MakeDatabase({{"Okruh", NumberedWorks(3)}});
}

// A stored picture that is in use, with the given bytes.
void StoredPicture(TempFolder& folder, const char* name, const std::string& bytes)
{
    const auto path = folder.Write(name, bytes);
    folder.Write("verzant.ini", Database());
    folder.Write("config.ini", "[Pozadi]\r\nPouzivat=1\r\nsoubor=" + path.string() + "\r\n");
}

std::string NoisyJpeg()
{
    return picture_fixtures::EncodeJpeg(picture_fixtures::Noise(64, 64), picture_fixtures::JpegKind::Rgb);
}

class BadFileTest : public FormFixture, public ::testing::WithParamInterface<BadFileCase> {};

} // namespace

TEST_P(BadFileTest, GivesItsOneOutcome)
{
    const BadFileCase& row = GetParam();
    row.make(*this, folder);
    Start();

    switch (row.outcome) {
    case Outcome::RefusesToStart:
        EXPECT_TRUE(Application::Instance().Terminated());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("verzant.ini"))) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("\rProgram nemůže být spuštěn.")));
        EXPECT_FALSE(form->isVisible());
        // The menu of a window that was never completed stays harmless.
        Trigger("ShowCount");
        Trigger("Zobrazit1");
        Finish();
        EXPECT_FALSE(folder.Exists("config.ini"));
        EXPECT_EQ(messages.size(), 1u);
        return;
    case Outcome::StartsAsUsual:
        EXPECT_FALSE(Application::Instance().Terminated());
        EXPECT_TRUE(messages.empty());
        break;
    case Outcome::PictureRefused:
        EXPECT_FALSE(Application::Instance().Terminated());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Nelze načíst pozadí\r["))) << messages[0].text.toStdString();
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(form->Image1->picture().isNull());
        break;
    }
    EXPECT_TRUE(Find<QAction>(row.mode)->isChecked());
    EXPECT_TRUE(Find<QAction>("fit")->isChecked());
    EXPECT_FALSE(Find<QAction>("Rounded")->isChecked());
    Trigger("ShowCount");
    EXPECT_FALSE(form->countPanel->isVisibleTo(form.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFileCase{"DatabaseIsAFolder",
                    [](FormFixture&, TempFolder& folder) { std::filesystem::create_directory(folder / "verzant.ini"); },
                    Outcome::RefusesToStart},
        BadFileCase{"SettingsAreAFolder",
                    [](FormFixture&, TempFolder& folder) {
                        folder.Write("verzant.ini", Database());
                        std::filesystem::create_directory(folder / "config.ini");
                    },
                    Outcome::StartsAsUsual},
        BadFileCase{"SettingsOfTenMegabytesOfLineFeeds",
                    [](FormFixture&, TempFolder& folder) {
                        folder.Write("verzant.ini", Database());
                        folder.Write("config.ini", std::string(10'000'000, '\n') + "[Mod]\ntyp=Real\n");
                    },
                    Outcome::StartsAsUsual, "Reln1"},
        BadFileCase{"RunLengthBitmapOf10000Square",
                    [](FormFixture&, TempFolder& folder) {
                        StoredPicture(folder, "obr.bmp",
                                      picture_fixtures::EncodeBmp(picture_fixtures::Image{10000, 10000, {}},
                                                                  {8, false, {0xFF000000}, std::string("\0\1", 2)}));
                    },
                    Outcome::PictureRefused},
        BadFileCase{"JpegHeaderOf10000Square",
                    [](FormFixture&, TempFolder& folder) {
                        StoredPicture(folder, "obr.jpg", picture_fixtures::WithJpegSize(NoisyJpeg(), 10000, 10000));
                    },
                    Outcome::PictureRefused},
        BadFileCase{"JpegWithCorruptData",
                    [](FormFixture&, TempFolder& folder) {
                        const std::string jpeg = NoisyJpeg();
                        StoredPicture(folder, "obr.jpg", jpeg.substr(0, jpeg.size() / 2) + "\xFF\xD9");
                    },
                    Outcome::PictureRefused}),
    [](const auto& info) { return info.param.name; });

// Texts of ten megabytes in a valid database: shown shortened, judged whole.
TEST_F(BadFileTest, HugeTextsAreShownShortenedAndKeptWhole)
{
    WriteDatabase({{kHuge, {{kHuge, "Autor", ""}, {"Krátké", kHuge, ""}}}});
    Start();
    ASSERT_TRUE(messages.empty());
    EXPECT_EQ(TopicBox(1)->text(), ShownText(QString::fromStdString(kHuge)));
    EXPECT_LE(TopicBox(1)->text().size(), kMaxShownCharacters + 1);

    StartTest({1});
    const QString huge = QString::fromStdString(kHuge);
    const bool hugeFirst = form->Panel1->text() == huge;
    ASSERT_TRUE(hugeFirst || form->Panel1->text() == QStringLiteral("Krátké"));
    EXPECT_EQ(form->ListBox2->item(0)->text(), form->Panel1->text());
    // The list lays out the shortened text: its width is that of a thousand
    // characters, not of ten million.
    QStyleOptionViewItem option;
    option.initFrom(form->ListBox2);
    const QSize hint = form->ListBox2->itemDelegate()->sizeHint(option, form->ListBox2->model()->index(0, 0));
    EXPECT_LT(hint.width(), 100'000);

    // Wrong answers to both: the results list holds each whole.
    Answer(QStringLiteral("Nikdo"));
    Answer(QStringLiteral("Nikdo"));
    ASSERT_TRUE(form->testEvaluated);
    const QStringList lines = WrongAnswerLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[hugeFirst ? 0 : 1].contains(huge));
    EXPECT_TRUE(lines[hugeFirst ? 1 : 0].contains(huge));
}

// The works database or the test file cut short during a test, after its
// first work is drawn. The draw or the answer that finds a record gone ends
// the test with one box, and only the works judged are evaluated. Every
// answer given is right, so a wrong-answer line would be a gone work judged.
enum class Cut { TestFile, Database, Both };

struct ShrinkCase {
    std::string name;
    const char* mode; // the mode's menu item
    Cut cut;
    int worksLeft;
    const char* reason;

    friend void PrintTo(const ShrinkCase& row, std::ostream* out) { *out << row.name; }
};

const char* const kDrawnGone = "Databáze děl se během testu změnila: vylosované dílo v ní už není.";
const char* const kAnsweredGone = "Databáze děl se během testu změnila: zodpovězené dílo v ní už není.";
const char* const kAnsweredSeveralGone = "Databáze děl se během testu změnila: zodpovězená díla v ní už nejsou.";

class ShrinkingDatabaseTest : public FormFixture, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(ShrinkingDatabaseTest, EndsTheTestWithTheWorksJudged)
{
    const ShrinkCase& row = GetParam();
    WriteDatabase({{"Okruh", NumberedWorks(20)}, {"Jiný", NumberedWorks(1, 100)}});
    if (row.mode == std::string_view("Reln1"))
        WriteFile("config.ini", "[Mod]\ntyp=Real\n");
    Start();
    if (row.cut == Cut::Both)
        StartTest({1, 2}); // the test draws from the works database itself
    else
        StartTest({1});
    ASSERT_TRUE(Find<QAction>(row.mode)->isChecked());
    const std::vector<Topic> shrunk = {{"Okruh", NumberedWorks(row.worksLeft)}};
    if (row.cut == Cut::TestFile)
        TempFolder::WriteFile(form->testFile.path, MakeDatabase(shrunk));
    else
        WriteDatabase(shrunk);

    for (int answers = 0; answers <= 20 && !form->testEvaluated; ++answers) {
        ASSERT_FALSE(form->Panel1->text().isEmpty());
        Answer(form->Panel1->text().replace(QStringLiteral("Dílo"), QStringLiteral("Autor")));
    }

    ASSERT_TRUE(form->testEvaluated);
    // Judged: every work drawn whose record is still in the works database.
    int judged = 0;
    for (int item = 0; item < form->ListBox2->count(); ++item) {
        const QString title = form->ListBox2->item(item)->text();
        EXPECT_FALSE(title.isEmpty());
        if (row.cut == Cut::TestFile || title.mid(5).toInt() <= row.worksLeft)
            ++judged;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(row.reason) +
                                    QStringLiteral("\rTest bude vyhodnocen z %1 vylosovaných děl.").arg(judged));
    EXPECT_LT(judged, 20);
    EXPECT_EQ(form->drawnCount, judged);
    EXPECT_EQ(form->goodCount, judged);
    EXPECT_EQ(form->Label11->text(), judged > 0 ? QStringLiteral("100.0 %") : QStringLiteral("0 %"));
    EXPECT_EQ(WrongAnswerLines(), QStringList{QStringLiteral("(žádné špatné odpovědi)")});
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, ShrinkingDatabaseTest,
    ::testing::Values(ShrinkCase{"ClassicTestFileEmptied", "Klasick1", Cut::TestFile, 0, kDrawnGone},
                      ShrinkCase{"ClassicTestFileHalved", "Klasick1", Cut::TestFile, 10, kDrawnGone},
                      ShrinkCase{"ClassicDatabaseHalved", "Klasick1", Cut::Database, 10, kAnsweredGone},
                      ShrinkCase{"ClassicBothEmptied", "Klasick1", Cut::Both, 0, kAnsweredGone},
                      ShrinkCase{"RealTestFileHalved", "Reln1", Cut::TestFile, 10, kDrawnGone},
                      ShrinkCase{"RealDatabaseHalved", "Reln1", Cut::Database, 10, kAnsweredSeveralGone},
                      ShrinkCase{"RealDatabaseLosesOne", "Reln1", Cut::Database, 19, kAnsweredGone},
                      // The draw finds no record, and the answer stored for the
                      // work drawn before it has none either: one box.
                      ShrinkCase{"RealBothEmptied", "Reln1", Cut::Both, 0, kDrawnGone}),
    [](const auto& info) { return info.param.name; });

// A real-mode test ended by the user: a stored answer whose work is gone is
// not judged, counts as not answered, and the box says why.
TEST_F(ShrinkingDatabaseTest, RealModeEndedByTheUserLeavesGoneWorksUnjudged)
{
    WriteDatabase({{"Okruh", NumberedWorks(20)}, {"Jiný", NumberedWorks(1, 100)}});
    WriteFile("config.ini", "[Mod]\ntyp=Real\n");
    Start();
    StartTest({1});
    for (int answers = 0; answers < 3; ++answers)
        Answer(form->Panel1->text().replace(QStringLiteral("Dílo"), QStringLiteral("Autor")));
    WriteDatabase({{"Okruh", NumberedWorks(0)}});

    Click(form->BitBtn4);
    ASSERT_TRUE(form->testEvaluated);
    ASSERT_EQ(messages.size(), 2u); // the question, then why nothing is judged
    EXPECT_EQ(messages[1].kind, MessageKind::Information);
    EXPECT_EQ(messages[1].text, QString::fromUtf8(kAnsweredSeveralGone));
    EXPECT_EQ(form->goodCount, 0);
    EXPECT_EQ(form->spatnych->text(), QStringLiteral("20"));
    EXPECT_EQ(WrongAnswerLines(), QStringList{QStringLiteral("---TEST PŘEDČASNĚ UKONČEN UŽIVATELEM---")});
}

// A picture whose path the settings file cannot hold as it is (a line break
// would start lines of its own, a letter outside code page 1250 would read
// back as "?") is refused when chosen and never stored.
struct RefusedPathCase {
    const char* name;
    const char* fileName; // UTF-8
    const char* message;  // a part of the box's text
};

class RefusedPicturePathTest : public FormFixture, public ::testing::WithParamInterface<RefusedPathCase> {};

TEST_P(RefusedPicturePathTest, IsRefusedAndNeverStored)
{
    WriteDatabase({{"Okruh", NumberedWorks(1)}});
    const auto path = folder.Write(GetParam().fileName, picture_fixtures::EncodeBmp(picture_fixtures::kSmall, {24}));
    Start();
    QTimer::singleShot(0, [&path]() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(path.string()));
        static_cast<QDialog*>(dialog)->accept(); // the file dialog checks the file as its OK does
    });
    Trigger("Zmnit1");

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8(GetParam().message))) << messages[0].text.toStdString();
    EXPECT_TRUE(form->Image1->picture().isNull());
    Trigger("pouzivat"); // in use, so that a chosen path would be stored
    Finish();
    const std::string settings = folder.Read("config.ini");
    EXPECT_EQ(settings.find("soubor"), std::string::npos) << settings;
    EXPECT_NE(settings.find("typ=Klasik"), std::string::npos) << settings;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RefusedPicturePathTest,
    ::testing::Values(RefusedPathCase{"LineBreak", "a\n[Mod]\ntyp=Real\n.bmp", "konce řádku"},
                      RefusedPathCase{"LetterOutsideTheCodePage", "España.bmp",
                                      "znak \"ñ\" v jeho cestě nelze uložit do nastavení.\rPomůže soubor (nebo "
                                      "složku) přejmenovat"},
                      RefusedPathCase{"CharacterOutsideTheBmp", "obr\U0001F600.bmp", "znak \"\U0001F600\""}),
    [](const auto& info) { return std::string(info.param.name); });
