// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ini_file.h"
#include "temp_folder.h"
#include "text/file_error.h"
#include "without_read_access.h"

#include <gtest/gtest.h>

namespace verzant {
namespace {

// ------------------------------------------------------------------ Reading

constexpr std::string_view kSettings =
    "; nastaveni programu\r\n"
    "[Pozadi]\r\n"
    "  Prizpusobit =  0  \r\n"
    "soubor=\"C:\\obr\\a b.jpg\"\r\n"
    "jednoduche='x y'\r\n"
    "pulka=\"abc\r\n"
    "smisene=\"abc'\r\n"
    "prazdne=\"\"\r\n"
    ";Pouzivat=1\r\n"
    "Pouzivat=1\r\n"
    "POUZIVAT=0\r\n"
    "bez rovnitka\r\n"
    "cesta=a=b\r\n"
    "[ Okruhy ] poznamka\n"
    "1=0x10\n"
    "[Pozadi]\n"
    "dalsi=1\n"
    "[Mod]\r"
    "typ=Real\r"
    "[Jm\xE9no]\n"
    "x=1";

struct ReadCase {
    std::string name;
    std::string section;
    std::string key;
    std::optional<std::string> value;

    friend void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, FindsValue)
{
    const ReadCase& row = GetParam();
    TempFolder folder;
    const IniFile ini(folder.Write("config.ini", kSettings));
    EXPECT_EQ(ini.ReadValue(row.section, row.key), row.value);
    EXPECT_EQ(ini.ValueExists(row.section, row.key), row.value.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, IniReadTest,
    ::testing::Values(
        ReadCase{"Trimmed", "Pozadi", "Prizpusobit", "0"},
        ReadCase{"DoubleQuotesRemoved", "Pozadi", "soubor", "C:\\obr\\a b.jpg"},
        ReadCase{"SingleQuotesRemoved", "Pozadi", "jednoduche", "x y"},
        ReadCase{"UnmatchedQuoteKept", "Pozadi", "pulka", "\"abc"},
        ReadCase{"MixedQuotesKept", "Pozadi", "smisene", "\"abc'"},
        ReadCase{"EmptyQuotes", "Pozadi", "prazdne", ""},
        ReadCase{"CommentIgnoredFirstDuplicateWins", "Pozadi", "Pouzivat", "1"},
        ReadCase{"NamesIgnoreCase", "POZADI", "SOUBOR", "C:\\obr\\a b.jpg"},
        ReadCase{"SplitAtFirstEquals", "Pozadi", "cesta", "a=b"},
        ReadCase{"LineWithoutEqualsIsNoKey", "Pozadi", "bez rovnitka", std::nullopt},
        ReadCase{"SectionNameBeforeBracketTrimmed", "okruhy", "1", "0x10"},
        ReadCase{"SecondSectionOfSameNameIgnored", "Pozadi", "dalsi", std::nullopt},
        ReadCase{"CrOnlyLineEnds", "Mod", "typ", "Real"},
        ReadCase{"CzechSectionNameIgnoresCase", "JM\xC9NO", "x", "1"},
        ReadCase{"MissingKey", "Mod", "soubor", std::nullopt},
        ReadCase{"MissingSection", "Cas", "Pouzivat", std::nullopt},
        ReadCase{"KeyOutsideItsSection", "Okruhy", "typ", std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

struct FlagCase {
    std::string name;
    std::string value;
    std::optional<bool> flag; // none: the default

    friend void PrintTo(const FlagCase& row, std::ostream* out) { *out << row.name; }
};

class IniFlagTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(IniFlagTest, ReadsFlag)
{
    const FlagCase& row = GetParam();
    TempFolder folder;
    const IniFile ini(folder.Write("config.ini", "[Cas]\r\nPouzivat=" + row.value + "\r\n"));
    EXPECT_EQ(ini.ReadBool("Cas", "Pouzivat", false), row.flag.value_or(false));
    EXPECT_EQ(ini.ReadBool("Cas", "Pouzivat", true), row.flag.value_or(true));
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniFlagTest,
    ::testing::Values(FlagCase{"One", "1", true}, FlagCase{"Zero", "0", false},
                      FlagCase{"Two", "2", true}, FlagCase{"Negative", "-1", true},
                      FlagCase{"Hex", "0x10", true}, FlagCase{"HexUpperZero", "0X0", false},
                      FlagCase{"Quoted", "\"1\"", true}, FlagCase{"Blanks", "  0  ", false},
                      FlagCase{"Letters", "abc", std::nullopt},
                      FlagCase{"TrailingLetters", "1abc", std::nullopt},
                      FlagCase{"BareHexPrefix", "0x", std::nullopt},
                      FlagCase{"Overflow", "99999999999", std::nullopt},
                      FlagCase{"Empty", "", std::nullopt}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

TEST(IniFile, MissingFileGivesDefaults)
{
    TempFolder folder;
    const IniFile ini(folder / "config.ini");
    EXPECT_TRUE(ini.ReadBool("Pozadi", "Prizpusobit", true));
    EXPECT_FALSE(ini.ReadBool("Pozadi", "Pouzivat", false));
    EXPECT_EQ(ini.ReadString("Mod", "typ", "error"), "error");
    EXPECT_FALSE(ini.ValueExists("Pozadi", "soubor"));
    EXPECT_FALSE(folder.Exists("config.ini"));
}

// ------------------------------------------------------------------ Writing

TEST(IniFile, FirstWritesCreateSectionsInOrder)
{
    TempFolder folder;
    const auto path = folder / "config.ini";
    {
        IniFile ini(path);
        ini.WriteBool("Pozadi", "Prizpusobit", true);
        ini.WriteBool("Pozadi", "Pouzivat", false);
        ini.DeleteKey("Pozadi", "soubor");
        ini.WriteBool("Okruhy", "1", true);
        ini.WriteBool("Okruhy", "2", false);
        ini.WriteBool("Okruhy", "ShowCount", true);
        ini.WriteBool("Cas", "Pouzivat", false);
        ini.WriteString("Mod", "typ", "Klasik");
        ini.WriteBool("Zaobleni", "pouzivat", false);
        ini.WriteBool("Jmeno", "nepouzivat", true);
        EXPECT_EQ(ini.ReadString("Mod", "typ", "error"), "Klasik");
        ini.Save();
    }
    EXPECT_EQ(folder.Read("config.ini"),
              "[Pozadi]\r\nPrizpusobit=1\r\nPouzivat=0\r\n"
              "[Okruhy]\r\n1=1\r\n2=0\r\nShowCount=1\r\n"
              "[Cas]\r\nPouzivat=0\r\n"
              "[Mod]\r\ntyp=Klasik\r\n"
              "[Zaobleni]\r\npouzivat=0\r\n"
              "[Jmeno]\r\nnepouzivat=1\r\n");

    const IniFile again(path);
    EXPECT_TRUE(again.ReadBool("okruhy", "1", false));
    EXPECT_FALSE(again.ReadBool("Okruhy", "2", true));
}

constexpr std::string_view kUserFile =
    "; vlastni poznamka\n"
    "[Pozadi]\r\n"
    "   soubor = \"C:\\x.jpg\"   \r\n"
    "Prizpusobit=1\n"
    "\r\n"
    "[Cizi]\r"
    "klic=hodnota\r"
    "[Okruhy]\r\n"
    "1=1\r\n"
    "7=1\r\n"
    "\r\n"
    "\r\n";

TEST(IniFile, WriteChangesOnlyItsLine)
{
    TempFolder folder;
    IniFile ini(folder.Write("config.ini", kUserFile));

    ini.WriteBool("pozadi", "PRIZPUSOBIT", false); // spelled as given, own line end kept
    ini.WriteString("Okruhy", "1", "0");
    ini.Save();

    EXPECT_EQ(folder.Read("config.ini"),
              "; vlastni poznamka\n"
              "[Pozadi]\r\n"
              "   soubor = \"C:\\x.jpg\"   \r\n"
              "PRIZPUSOBIT=0\n"
              "\r\n"
              "[Cizi]\r"
              "klic=hodnota\r"
              "[Okruhy]\r\n"
              "1=0\r\n"
              "7=1\r\n"
              "\r\n"
              "\r\n");
}

TEST(IniFile, NewKeyFollowsLastNonBlankLineOfSection)
{
    TempFolder folder;
    IniFile ini(folder.Write("config.ini", kUserFile));

    ini.WriteBool("Pozadi", "Pouzivat", true);
    ini.WriteBool("Cizi", "novy", true);
    ini.WriteBool("Okruhy", "2", true);
    ini.Save();

    EXPECT_EQ(folder.Read("config.ini"),
              "; vlastni poznamka\n"
              "[Pozadi]\r\n"
              "   soubor = \"C:\\x.jpg\"   \r\n"
              "Prizpusobit=1\n"
              "Pouzivat=1\r\n"
              "\r\n"
              "[Cizi]\r"
              "klic=hodnota\r"
              "novy=1\r\n"
              "[Okruhy]\r\n"
              "1=1\r\n"
              "7=1\r\n"
              "2=1\r\n"
              "\r\n"
              "\r\n");
}

TEST(IniFile, LastLineWithoutEndGetsOneBeforeNewLine)
{
    TempFolder folder;
    {
        IniFile ini(folder.Write("config.ini", "[A]\nx=1"));
        ini.WriteString("A", "y", "2");
        ini.Save();
    }
    EXPECT_EQ(folder.Read("config.ini"), "[A]\nx=1\r\ny=2\r\n");
    {
        IniFile ini(folder.Write("config.ini", "[A]\nx=1"));
        ini.WriteString("B", "y", "2");
        ini.Save();
    }
    EXPECT_EQ(folder.Read("config.ini"), "[A]\nx=1\r\n[B]\r\ny=2\r\n");
    {
        IniFile ini(folder.Write("config.ini", "[A]\nx=1"));
        ini.WriteString("a", "X", "3");
        ini.Save();
    }
    EXPECT_EQ(folder.Read("config.ini"), "[A]\nX=3");
}

TEST(IniFile, DeleteKeyRemovesOnlyItsLine)
{
    TempFolder folder;
    IniFile ini(folder.Write("config.ini", kUserFile));

    ini.DeleteKey("POZADI", "Soubor");
    EXPECT_FALSE(ini.ValueExists("Pozadi", "soubor"));
    ini.DeleteKey("Pozadi", "soubor");
    ini.DeleteKey("Nic", "soubor");
    ini.Save();

    std::string expected(kUserFile);
    expected.erase(expected.find("   soubor"), std::string_view("   soubor = \"C:\\x.jpg\"   \r\n").size());
    EXPECT_EQ(folder.Read("config.ini"), expected);
}

TEST(IniFile, ChangesStayInMemoryUntilSaved)
{
    TempFolder folder;
    IniFile ini(folder.Write("config.ini", kUserFile));
    ini.WriteBool("Cas", "Pouzivat", true);
    ini.DeleteKey("Pozadi", "soubor");
    EXPECT_EQ(folder.Read("config.ini"), kUserFile);
    EXPECT_TRUE(ini.ReadBool("Cas", "Pouzivat", false));
}

TEST(IniFile, FileThatCannotBeReadGivesTheDefaults)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "config.ini");
    const IniFile folderInstead(folder / "config.ini");
    EXPECT_EQ(folderInstead.ReadString("Mod", "typ", "error"), "error");

    const auto file = folder.Write("jiny.ini", "[Mod]\r\ntyp=Real\r\n");
    ASSERT_EQ(IniFile(file).ReadString("Mod", "typ", "error"), "Real");
    EXPECT_TRUE(PassesWithoutReadAccess(file, [&file] {
        return IniFile(file).ReadString("Mod", "typ", "error") == "error" &&
               IniFile(file).ReadBool("Cas", "Pouzivat", true);
    }));
}

// Ten megabytes of line feeds before the keys: read and rewritten with every
// byte kept, and (kept as one run of blank lines) without a line object each.
TEST(IniFile, MillionsOfBlankLinesAreKeptAsTheyAre)
{
    TempFolder folder;
    const std::string blanks(10'000'000, '\n');
    const std::string content = blanks + "[Mod]\r\ntyp=Real\r\n  \t\r\n\n";
    IniFile ini(folder.Write("config.ini", content));
    EXPECT_EQ(ini.ReadString("Mod", "typ", "error"), "Real");
    ini.WriteBool("Cas", "Pouzivat", true);
    ini.Save();
    EXPECT_EQ(folder.Read("config.ini"), content + "[Cas]\r\nPouzivat=1\r\n");
}

TEST(IniFile, NewKeyGoesBeforeTheBlankLinesThatEndItsSection)
{
    TempFolder folder;
    IniFile ini(folder.Write("config.ini", "[A]\r\nx=1\r\n \r\n\t\n\r\n[B]\r\ny=2"));
    ini.WriteString("A", "z", "3");
    ini.WriteString("B", "w", "4");
    ini.Save();
    EXPECT_EQ(folder.Read("config.ini"), "[A]\r\nx=1\r\nz=3\r\n \r\n\t\n\r\n[B]\r\ny=2\r\nw=4\r\n");
}

} // namespace
} // namespace verzant
