// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file written at the end of the program.
#include "form_fixture.h"

#include "full_disk.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "settings/whole_file.h"

#include <QAction>
#include <QCheckBox>
#include <QIODevice>
#include <QLineEdit>
#include <QTest>

using SettingsTest = FormFixture;

TEST_F(SettingsTest, FirstRunWritesEveryKey)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(1)}, {"Okruh 2", NumberedWorks(1, 2)}});
    Start();
    TopicBox(2)->setChecked(true);
    Finish();

    EXPECT_EQ(folder.Read("config.ini"), Cp1250Lines("[Pozadi]\nPrizpusobit=1\nPouzivat=0\n"
                                                     "[Okruhy]\n1=0\n2=1\nShowCount=1\n"
                                                     "[Cas]\nPouzivat=0\n[Mod]\ntyp=Klasik\n"
                                                     "[Zaobleni]\npouzivat=0\n[Jmeno]\nnepouzivat=0\n[Hlaseni]\npocty=0\n"
                                                     "[Hodnoceni]\ntolerantni=0\n"));
}

TEST_F(SettingsTest, CountsAfterEachAnswerAreKeptFromRunToRun)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(1)}});
    WriteFile("config.ini", "[Hlaseni]\npocty=1\n");
    Start();
    EXPECT_TRUE(form->HlasitPocty1->isChecked());
    form->HlasitPocty1->trigger();
    Finish();
    EXPECT_NE(folder.Read("config.ini").find(Cp1250Lines("[Hlaseni]\npocty=0\n")), std::string::npos);
}

TEST_F(SettingsTest, TolerantJudgingIsKeptFromRunToRun)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(1)}});
    Start();
    EXPECT_FALSE(form->TolerantniHodnoceni1->isChecked());
    EXPECT_TRUE(form->TolerantniHodnoceni1->isEnabled());
    form->TolerantniHodnoceni1->trigger();
    Finish();
    EXPECT_NE(folder.Read("config.ini").find(Cp1250Lines("[Hodnoceni]\ntolerantni=1\n")), std::string::npos);
}

// A school's skola.ini decides for every student, whatever the student's own
// settings say; the student's own choice stays in config.ini for a machine
// without it.
TEST_F(SettingsTest, SchoolSetsTheJudgingForEveryStudent)
{
    const std::filesystem::path school = qEnvironmentVariable("XDG_CONFIG_DIRS").toStdString() + "/verzant";
    std::filesystem::create_directories(school);
    for (const char* value : {"1", "0"}) {
        TempFolder::WriteFile(school / "skola.ini", std::string("[Hodnoceni]\ntolerantni=") + value + "\n");
        WriteDatabase({{"Okruh 1", NumberedWorks(1)}});
        WriteFile("config.ini", value == std::string("1") ? "[Hodnoceni]\ntolerantni=0\n" : "[Hodnoceni]\ntolerantni=1\n");
        Start();
        EXPECT_EQ(form->TolerantniHodnoceni1->isChecked(), value == std::string("1")) << value;
        EXPECT_FALSE(form->TolerantniHodnoceni1->isEnabled()) << value;
        StartTest({1});
        Answer(QStringLiteral("Autor 1 "));
        EXPECT_FALSE(form->TolerantniHodnoceni1->isEnabled()) << value;
        EXPECT_EQ(form->dobrych->text(), value == std::string("1") ? QStringLiteral("1") : QStringLiteral("0"));
        Finish();
        EXPECT_NE(folder.Read("config.ini").find(value == std::string("1") ? "tolerantni=0" : "tolerantni=1"),
                  std::string::npos)
            << value;
    }
    std::filesystem::remove_all(school);
}

TEST_F(SettingsTest, RewritesOnlyTheProgramsKeys)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(1)}});
    WriteFile("config.ini", "; vlastní poznámka\n[Mod]\ntyp=real\n[Okruhy]\n1=0x10\n7=1\n[Jiné]\nklíč=hodnota\n");
    Start();
    EXPECT_TRUE(form->Klasick1->isChecked());
    EXPECT_TRUE(TopicBox(1)->isChecked());
    Finish();

    const std::string written = folder.Read("config.ini");
    for (const char* kept : {"; vlastní poznámka\n", "[Mod]\ntyp=Klasik\n", "[Okruhy]\n1=1\n7=1\nShowCount=1\n",
                             "[Jiné]\nklíč=hodnota\n"})
        EXPECT_NE(written.find(Cp1250Lines(kept)), std::string::npos) << kept;
}

TEST_F(SettingsTest, CountPanelToggleAndPictureKeyFollowTheOptions)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(1)}});
    WriteFile("config.ini", "[Pozadi]\nsoubor=/nikde/obrazek.jpg\nPouzivat=0\n");
    Start();
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Nelze načíst pozadí\r[obrazek.jpg]"));

    PressKey(form->Edit2, Qt::Key_F3);
    EXPECT_FALSE(form->ShowCount->isChecked());
    EXPECT_FALSE(form->countPanel->isVisibleTo(form.get()));
    PressKey(form->Edit2, Qt::Key_F3);
    EXPECT_TRUE(form->ShowCount->isChecked());
    EXPECT_TRUE(form->countPanel->isVisibleTo(form.get()));
    Finish();

    // The picture is not in use at the end, so its path is not kept.
    EXPECT_EQ(folder.Read("config.ini").find("soubor"), std::string::npos);
}

TEST_F(SettingsTest, StoredPictureIsShownAndItsPathKept)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(1)}});
    // A 2 x 1 bitmap, 24 bits: red, blue.
    const std::string header("BM\x3E\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x08\0\0\0"
                             "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",
                             54);
    const auto path = folder.Write("pozadi.bmp", header + std::string("\0\0\xFF\xFF\0\0\0\0", 8));
    WriteFile("config.ini", "[Pozadi]\nsoubor=" + path.string() + "\nPouzivat=1\n");
    Start();

    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(form->Image1->isHidden());
    const QImage& image = form->Image1->picture();
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(1, 0), 0xFF0000FFu);
    Finish();
    EXPECT_NE(folder.Read("config.ini").find("soubor=" + path.string()), std::string::npos);
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldFileByteForByteAndSaysSo)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(2)}, {"Okruh 2", NumberedWorks(1, 3)}});
    const std::string old = Cp1250Lines("; moje nastavení\n[Mod]\ntyp=Real\n[Okruhy]\n1=1\n");
    folder.Write("config.ini", old);
    Start();
    StartTest({1});
    ASSERT_TRUE(folder.Exists("aktualni.ini"));
    form->Klasick1->setChecked(true);
    verzant::SetWriteStep([](QIODevice& file, std::string_view bytes) {
        file.write(bytes.data(), static_cast<qint64>(bytes.size() / 2));
        errno = ENOSPC;
        return false;
    });
    Finish();
    verzant::SetWriteStep({});

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Chyba"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Soubor \"") + QString::fromStdString((folder / "config.ini").string()) +
                                    QStringLiteral("\" nelze zapsat: na disku není místo."));
    EXPECT_EQ(folder.Read("config.ini"), old);
    EXPECT_FALSE(folder.Exists("aktualni.ini"));
}

TEST_F(SettingsTest, FullDiskAtTheEndKeepsTheOldFileByteForByteAndSaysSo)
{
    const FullDisk disk;
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    Application::Instance().SetFolder(disk.path());
    TempFolder::WriteFile(disk.path() / "verzant.ini",
                          MakeDatabase({{"Okruh 1", NumberedWorks(2)}, {"Okruh 2", NumberedWorks(1, 3)}}));
    const std::string old = Cp1250Lines("; moje nastavení\n[Mod]\ntyp=Real\n[Okruhy]\n1=1\n");
    TempFolder::WriteFile(disk.path() / "config.ini", old);
    Start();
    StartTest({1});
    ASSERT_TRUE(std::filesystem::exists(disk.path() / "aktualni.ini"));
    form->Klasick1->setChecked(true);
    ASSERT_TRUE(disk.Fill());
    Finish();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("Chyba"));
    EXPECT_EQ(messages[0].text, QStringLiteral("Soubor \"") +
                                    QString::fromStdString((disk.path() / "config.ini").string()) +
                                    QStringLiteral("\" nelze zapsat: na disku není místo."));
    EXPECT_EQ(TempFolder::ReadFile(disk.path() / "config.ini"), old);
    EXPECT_FALSE(std::filesystem::exists(disk.path() / "aktualni.ini"));
}
