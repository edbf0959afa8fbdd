// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/database_check.h"
#include "qt_printing.h"
#include "temp_folder.h"
#include "text/file_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verzant {
namespace {

// UTF-8 source text with LF line ends -> the file's bytes.
std::string Cp1250CrLf(const std::string& text)
{
    std::string bytes;
    for (const char c : EncodeText(QString::fromStdString(text), TextEncoding::Cp1250)) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    return bytes;
}

std::string Utf8CrLf(const std::string& text)
{
    return EncodeText(DecodeText(Cp1250CrLf(text), TextEncoding::Cp1250), TextEncoding::Utf8);
}

// count records "Dílo k" by "Autor k" without first names, k from first.
std::string Works(int count, int first = 1)
{
    std::string text;
    for (int k = first; k < first + count; ++k) {
        text += "++\nDílo " + std::to_string(k) + "\nAutor " + std::to_string(k) + "\n\n\n";
    }
    return text;
}

// A clean topic of 20 works: five lines for each record.
const std::string kTopic = "-*-\nOkruh\n" + Works(20);
constexpr int kTopicLines = 2 + 20 * 5;

struct Expected {
    int line;
    Severity severity;
    std::string fragment; // part of the text
};

struct CheckCase {
    std::string name;
    std::string bytes;
    std::vector<Expected> problems;

    friend void PrintTo(const CheckCase& row, std::ostream* out) { *out << row.name; }
};

class CheckDatabaseTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckDatabaseTest, FindsEachKindOfProblemOnItsLine)
{
    const CheckCase& row = GetParam();
    const CheckReport report = CheckDatabaseBytes(row.bytes);
    ASSERT_EQ(report.problems.size(), row.problems.size())
        << (report.problems.empty() ? std::string() : report.problems.front().text.toStdString());
    bool errors = false;
    for (std::size_t i = 0; i < row.problems.size(); ++i) {
        const Problem& found = report.problems[i];
        const Expected& expected = row.problems[i];
        EXPECT_EQ(found.line, expected.line) << found.text.toStdString();
        EXPECT_EQ(found.severity, expected.severity) << found.text.toStdString();
        EXPECT_TRUE(found.text.contains(QString::fromStdString(expected.fragment)))
            << found.text.toStdString() << " lacks " << expected.fragment;
        errors = errors || expected.severity == Severity::Error;
    }
    EXPECT_EQ(CheckExitCode(report), errors ? 1 : 0);
}

using enum Severity;
const int kAfter = kTopicLines + 1; // the first line after the clean topic

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CheckDatabaseTest,
    ::testing::Values(
        CheckCase{"Clean", Cp1250CrLf(kTopic), {}},
        CheckCase{"CleanWithoutFinalLineEnd", Cp1250CrLf(kTopic + "++\nMáj\nMácha\nKarel Hynek"), {}},
        CheckCase{"RecordCutShortByEnd", Cp1250CrLf(kTopic + "++\nMáj\nMácha"),
                  {{kAfter, Error, "soubor končí: chybí jméno"}}},
        CheckCase{"RecordMarkerInsideRecord", Cp1250CrLf("-*-\nOkruh\n++\nMáj\nMácha\n" + Works(20)),
                  {{3, Error, "značka „++“ (řádek 6): záznamu chybí jméno"}}},
        CheckCase{"TopicHeaderInsideRecord", Cp1250CrLf(kTopic + "++\nMáj\n-*-\nDruhý\n" + Works(20, 21)),
                  {{kAfter, Error, "značka „-*-“ (řádek " + std::to_string(kAfter + 2) + "): záznamu chybí příjmení a jméno"}}},
        CheckCase{"TopicWithoutName", Cp1250CrLf("-*-\n\n" + Works(20)),
                  {{1, Error, "nemá na dalším řádku název okruhu"}}},
        CheckCase{"TopicNameIsMarker", Cp1250CrLf("-*-\n" + Works(20)),
                  {{1, Error, "nemá na dalším řádku název okruhu"}}},
        CheckCase{"TitleInTwoTopics", Cp1250CrLf(kTopic + "-*-\nDruhý\n" + Works(19, 21) + "++\nDílo 7\nJiný\n\n"),
                  {{kAfter + 2 + 19 * 5, Error, "dílo „Dílo 7“ je už v okruhu „Okruh“ (řádek 33)"}}},
        CheckCase{"ByteUnassignedInCp1250", Cp1250CrLf(kTopic) + "++\r\nD\x98lo\r\nAutor\r\n\r\n",
                  {{kAfter + 1, Error, "bajt 0x98 není v kódování windows-1250 žádný znak"}}},
        CheckCase{"LfLineEnds", EncodeText(QString::fromStdString(kTopic), TextEncoding::Cp1250),
                  {{1, Error, "jen znakem LF místo CR LF (tak je tomu na 102 řádcích)"}}},
        CheckCase{"OneLfLineEnd", Cp1250CrLf(kTopic) + "\n", {{kAfter, Error, "jen znakem LF místo CR LF"}}},
        CheckCase{"LoneCr", Cp1250CrLf(kTopic) + "++\r\nM\xE1j\rx\r\nM\xE1" "cha\r\n\r\n",
                  {{kAfter + 1, Error, "znak CR bez LF"}}},
        CheckCase{"Utf8File", Utf8CrLf(kTopic + "++\nMáj\nMácha\n\n"), {{1, Warning, "v kódování UTF-8"}}},
        CheckCase{"Utf8FileWithMark", "\xEF\xBB\xBF" + Utf8CrLf(kTopic), {{1, Warning, "v kódování UTF-8"}}},
        CheckCase{"InvalidUtf8", Utf8CrLf(kTopic + "++\nMáj\n") + "M\xE1" "cha\r\n\r\n",
                  {{1, Warning, "UTF-8"}, {kAfter + 2, Error, "bajt 0xE1 není v kódování UTF-8"}}},
        CheckCase{"SameRecordTwiceInTopic", Cp1250CrLf(kTopic + "++\nDílo 3\nAutor 3\n\n"),
                  {{kAfter, Warning, "dílo „Dílo 3“ s týmž autorem je v tomto okruhu už na řádku 13"}}},
        CheckCase{"SurnameWithAndWithoutFirstName",
                  Cp1250CrLf(kTopic + "++\nDílo 21\nČapek\nKarel\n\n++\nDílo 22\nčapek\n\n"),
                  {{kAfter + 5, Warning, "příjmení „čapek“ tu nemá křestní jméno, na řádku " +
                                             std::to_string(kAfter) + " ano"}}},
        CheckCase{"CoAuthorsOfOneSurnameAreFine",
                  Cp1250CrLf(kTopic + "++\nMaryša\nMrštík\nAlois\n++\nMaryša\nMrštík\nVilém\n++\nMaryša\nMrštíkové\n\n"),
                  {}},
        CheckCase{"SurnameAloneBesideItsFullFormInOneTitle",
                  Cp1250CrLf(kTopic + "++\nFrankenstein\nShelley\nMary\n++\nFrankenstein\nShelley\n\n"
                                      "++\nOdpoutaný Prométheus\nShelley\nPercy\n"),
                  {{kAfter + 4, Warning, "příjmení „Shelley“ tu nemá křestní jméno, na řádku " +
                                             std::to_string(kAfter) + " ano: u díla „Frankenstein“ by prošlo i "
                                             "křestní jméno jiného autora"}}},
        CheckCase{"EverySurnameWithoutFirstNameBesideOneWith",
                  Cp1250CrLf(kTopic + "++\nDílo 21\nFielding\n\n++\nDílo 22\nFielding\nHenry\n"
                                      "++\nDílo 23\nFIELDING\n\n++\nDílo 24\nFieldingová\n\n"),
                  {{kAfter, Warning, "příjmení „Fielding“ tu nemá křestní jméno, na řádku " +
                                         std::to_string(kAfter + 4) + " ano"},
                   {kAfter + 8, Warning, "příjmení „FIELDING“ tu nemá křestní jméno, na řádku " +
                                             std::to_string(kAfter + 4) + " ano"}}},
        CheckCase{"TopicOfFewerThanTwentyWorks", Cp1250CrLf(kTopic + "-*-\nMalý\n" + Works(19, 21)),
                  {{kAfter, Warning, "okruh „Malý“ má děl jen 19; test jen z tohoto okruhu bude mít méně než 20 otázek"}}},
        CheckCase{"CoAuthorsCountAsOneWork",
                  Cp1250CrLf("-*-\nOkruh\n++\nDílo 1\nDruhý autor\n\n" + Works(19)),
                  {{1, Warning, "má děl jen 19"}}},
        CheckCase{"RecordsOfOneTitleApart", Cp1250CrLf(kTopic + "++\nDílo 1\nDruhý autor\n\n"),
                  {{kAfter, Warning, "záznamy díla „Dílo 1“ nestojí pod sebou (předchozí je na řádku 3)"}}},
        CheckCase{"NoRecordAtAll", Cp1250CrLf("-*-\nOkruh\n"),
                  {{1, Error, "není žádný záznam"}, {1, Warning, "má děl jen 0"}}},
        CheckCase{"CtrlZEndsTheFile", Cp1250CrLf(kTopic) + "\x1A++\nD\x98lo\n", {}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

TEST(CheckDatabase, WritesProblemLinesAndSummary)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", Cp1250CrLf("-*-\nOkruh\n++\nMáj\nMácha\n"));
    const CheckReport report = CheckDatabase(file);
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_EQ(ProblemLine(QStringLiteral("a/verzant.ini"), report.problems[0]),
              QStringLiteral("a/verzant.ini:1: varování: okruh „Okruh“ má děl jen 0; test jen z tohoto okruhu "
                             "bude mít méně než 20 otázek"));
    EXPECT_EQ(ProblemLine(QStringLiteral("a/verzant.ini"), report.problems[1]),
              QStringLiteral("a/verzant.ini:3: chyba: záznam je neúplný, soubor končí: chybí jméno"));
    EXPECT_EQ(CheckSummary(QStringLiteral("verzant.ini"), report),
              QStringLiteral("verzant.ini: záznamů 1, okruhů 1, kódování windows-1250; chyb 1, varování 1."));
    EXPECT_EQ(CheckSummary(QStringLiteral("verzant.ini"), CheckDatabaseBytes(Utf8CrLf(kTopic))),
              QStringLiteral("verzant.ini: záznamů 20, okruhů 1, kódování UTF-8; chyb 0, varování 1."));
    EXPECT_EQ(CheckSummary(QStringLiteral("verzant.ini"), CheckDatabaseBytes(Cp1250CrLf(kTopic))),
              QStringLiteral("verzant.ini: záznamů 20, okruhů 1, kódování windows-1250; chyb 0, varování 0. "
                             "Soubor je v pořádku."));
}

// A title or name with "%1" in it is written as it is.
TEST(CheckDatabase, TextsFromTheFileAreTakenLiterally)
{
    const CheckReport report = CheckDatabaseBytes(Cp1250CrLf("-*-\nOkruh %2\n" + Works(20)));
    ASSERT_EQ(report.problems.size(), 0u);
    const CheckReport small = CheckDatabaseBytes(Cp1250CrLf("-*-\n%1 %3\n++\nA\nB\n\n"));
    ASSERT_EQ(small.problems.size(), 1u);
    EXPECT_TRUE(small.problems[0].text.startsWith(QStringLiteral("okruh „%1 %3“ má děl jen 1;")))
        << small.problems[0].text.toStdString();
}

TEST(CheckDatabase, UnreadableFileThrows)
{
    TempFolder folder;
    EXPECT_THROW(CheckDatabase(folder / "missing.ini"), FileError);
    EXPECT_THROW(CheckDatabase(folder.path()), FileError);
}

} // namespace
} // namespace verzant
