// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The facts of a work (genre, period group, year) on the lines between records.
#include "catalogue/work_catalogue.h"
#include "catalogue/work_facts.h"
#include "database/scan/scan_level.h"
#include "scans_model.h"
#include "temp_folder.h"
#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verzant::catalogue {

// Checks the facts of works, from the parsing of a single line up to a whole database. The first
// tests parse and write lines and place years and topic names in period groups; then ReadCatalogue
// gathers the facts of each title. The last test runs the scans over a database with and without
// its facts lines, at each usable scan level, and expects the same works. PrintTo shows facts as
// their line when a check fails, and stands outside the unnamed namespace so that GoogleTest finds
// it by argument-dependent lookup.
static void PrintTo(const WorkFacts& facts, std::ostream* out)
{
    *out << FactsLine(facts).toStdString();
}

namespace {

using enum Genre;
using enum PeriodGroup;

struct ParseCase {
    const char* line; // UTF-8
    // A member left as {} means that the line does not tell this fact.
    WorkFacts facts;
    // Errors and warnings are compared by number, not by their wording.
    int errors;
    int warnings;
};

TEST(WorkFacts, ParsesEachLine)
{
    // Keys may come in any order and case, with blanks around them and empty fields between
    // semicolons. A wrong value is an error and leaves its fact unset: groups run from 1 to 4, and
    // a year may be negative but not 0. A genre given twice is an error too, yet the later one
    // stays, so "próza; poezie" gives Poetry. A word without a colon is a note when it stands
    // alone and an error beside a fact. An unknown key is just a warning.
    const std::vector<ParseCase> cases = {
        {"#žánr: poezie; skupina: 2; rok: 1853", {Poetry, NineteenthCentury, 1853}, 0, 0},
        {"#skupina:4;žánr:drama", {Drama, CzechModern, {}}, 0, 0},
        {"#  ŽÁNR :  Próza  ; ; rok: -8 ;", {Prose, {}, -8}, 0, 0},
        {"#skupina: 1", {{}, UpToEighteenthCentury, {}}, 0, 0},
        {"# jen poznámka, bez údaje", {}, 0, 0},
        {"#", {}, 0, 0},
        {"#žánr: román", {}, 1, 0},
        {"#žánr: próza; žánr: poezie", {Poetry, {}, {}}, 1, 0},
        {"#skupina: 0", {}, 1, 0},
        {"#skupina: 5", {}, 1, 0},
        {"#skupina: 2a", {}, 1, 0},
        {"#rok: 0", {}, 1, 0},
        {"#rok: 1850-1860", {}, 1, 0},
        {"#žánr: drama; próza", {Drama, {}, {}}, 1, 0},
        {"#žánr: drama; autor: Tyl", {Drama, {}, {}}, 0, 1},
    };
    for (const ParseCase& row : cases) {
        const ParsedFacts parsed = ParseFactsLine(QString::fromUtf8(row.line));
        EXPECT_EQ(parsed.facts, row.facts) << row.line;
        EXPECT_EQ(static_cast<int>(parsed.errors.size()), row.errors) << row.line;
        EXPECT_EQ(static_cast<int>(parsed.warnings.size()), row.warnings) << row.line;
    }
}

TEST(WorkFacts, WrittenLineReadsBack)
{
    EXPECT_EQ(FactsLine({Poetry, NineteenthCentury, 1853}), QStringLiteral("#žánr: poezie; skupina: 2; rok: 1853"));
    // No facts give an empty text, not a lone #.
    EXPECT_EQ(FactsLine({}), QString());
    // Partly filled facts and a year before our era: what is unset must stay unset on the way
    // back.
    for (const WorkFacts& facts : {WorkFacts{Prose, CzechModern, -430}, WorkFacts{Drama, {}, {}},
                                   WorkFacts{{}, WorldModern, 2001}}) {
        const ParsedFacts parsed = ParseFactsLine(FactsLine(facts));
        EXPECT_EQ(parsed.facts, facts);
        EXPECT_TRUE(parsed.errors.empty() && parsed.warnings.empty());
    }
}

// A collection's parts, between commas, read back as written.
TEST(WorkFacts, PartsOfACollection)
{
    // Blanks around a part are trimmed and the empty part between two commas is dropped, which
    // leaves three parts and no error.
    const ParsedFacts parsed = ParseFactsLine(QStringLiteral("#žánr: poezie; části:  Polednice ,Vodník,, Vrba"));
    EXPECT_EQ(parsed.facts, (WorkFacts{Poetry, {}, {}}));
    EXPECT_EQ(parsed.parts, (std::vector<QString>{QStringLiteral("Polednice"), QStringLiteral("Vodník"), QStringLiteral("Vrba")}));
    EXPECT_TRUE(parsed.errors.empty() && parsed.warnings.empty());
    // Writing gives the tidy form, with one comma and one blank between parts, and parsing that
    // form must change nothing more.
    const QString line = FactsLine(parsed.facts, parsed.parts);
    EXPECT_EQ(line, QStringLiteral("#žánr: poezie; části: Polednice, Vodník, Vrba"));
    EXPECT_EQ(ParseFactsLine(line).parts, parsed.parts);
    // A list with nothing left after trimming is an error, unlike a stray comma in a list that has
    // parts.
    EXPECT_EQ(ParseFactsLine(QStringLiteral("#části: , ")).errors.size(), 1u);
    // A second list in the same line is an error as well.
    EXPECT_EQ(ParseFactsLine(QStringLiteral("#části: A; části: B")).errors.size(), 1u);
}

TEST(WorkFacts, YearsBelongToTheirGroup)
{
    // The borders lie after 1800 and after 1900: 1800 still belongs to the first group, 1801 to
    // 1900 to the second. From 1901 on a year fits the modern groups, so it cannot tell world
    // literature from Czech.
    EXPECT_TRUE(YearFitsGroup(-750, UpToEighteenthCentury));
    EXPECT_TRUE(YearFitsGroup(1800, UpToEighteenthCentury));
    EXPECT_FALSE(YearFitsGroup(1801, UpToEighteenthCentury));
    EXPECT_TRUE(YearFitsGroup(1801, NineteenthCentury));
    EXPECT_TRUE(YearFitsGroup(1900, NineteenthCentury));
    EXPECT_FALSE(YearFitsGroup(1901, NineteenthCentury));
    EXPECT_TRUE(YearFitsGroup(1901, WorldModern));
    EXPECT_TRUE(YearFitsGroup(2024, CzechModern));
    EXPECT_FALSE(YearFitsGroup(1900, CzechModern));
}

TEST(WorkFacts, TopicNamesTellTheirGroups)
{
    using Groups = std::vector<PeriodGroup>;
    // The groups are compared as a vector, so their order and any repeat count as well. A topic
    // that spans a border names each group it touches, and one without a hint of time, such as
    // "Okruh", gives an empty list.
    const std::vector<std::pair<const char*, Groups>> cases = {
        {"Literatura starověkého Orientu a Bible", {UpToEighteenthCentury}},
        {"Antická literatura", {UpToEighteenthCentury}},
        {"Česká středověká literatura", {UpToEighteenthCentury}},
        {"Baroko", {UpToEighteenthCentury}},
        {"Klasicismus a osvícenství", {UpToEighteenthCentury}},
        {"Preromantismus a romantismus ve světě", {UpToEighteenthCentury, NineteenthCentury}},
        {"České národní obrození", {UpToEighteenthCentury, NineteenthCentury}},
        {"Počátky českého realismu a májovci", {NineteenthCentury, CzechModern}},
        {"Realismus a naturalismus ve světě", {NineteenthCentury, WorldModern}},
        {"Moderna a prokletí básníci", {NineteenthCentury, WorldModern, CzechModern}},
        {"Světová literatura 1. poloviny 20. století", {WorldModern}},
        {"Česká poezie a drama 1918–1945", {CzechModern}},
        {"Světová literatura 1945–1989", {WorldModern}},
        {"Česká literatura po roce 1989", {CzechModern}},
        {"LITERATURA 19. STOLETÍ", {NineteenthCentury}},
        {"Školní seznam", {}},
        {"Okruh", {}},
    };
    for (const auto& [name, groups] : cases)
        EXPECT_EQ(GroupsOfTopic(QString::fromUtf8(name)), groups) << name;
}

// UTF-8 source text with LF line ends -> the file's bytes.
std::string CrLf(const std::string& text, TextEncoding encoding)
{
    std::string bytes;
    // The text is encoded first and the CRs are added byte by byte. This cannot split a letter,
    // since in both encodings the byte of an LF stands for nothing else. The text must hold LF
    // ends only, as a CR LF would become CR CR LF.
    for (const char c : EncodeText(QString::fromStdString(text), encoding)) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// Facts under either record of a work of two authors, a note, facts that
// cannot pass a topic header, a second genre that does not hold.
const std::string kFactsDatabase = "-*-\n"
                                   "Romantismus\n"
                                   "#žánr: drama\n" // under no record: nobody's
                                   "++\nMáj\nMácha\nKarel Hynek\n"
                                   "# poznámka: nic\n"
                                   "#žánr: poezie; skupina: 2; rok: 1836\n"
                                   "\n"
                                   "++\nKytice\nErben\nKarel Jaromír\n"
                                   "-*-\n"
                                   "Divadlo\n"
                                   "#skupina: 3\n"
                                   "++\nOsel a stín\nVoskovec\nJiří\n"
                                   "#skupina: 4\n"
                                   "++\nOsel a stín\nWerich\nJan\n"
                                   "\n"
                                   "#žánr: drama; rok: 1933\n"
                                   "#žánr: próza\n"
                                   "++\nBez údajů\nAutor\n\n";

TEST(WorkCatalogue, GathersEachTitlesFacts)
{
    // The same text in both encodings must give the same facts, so the reader has to tell the
    // encoding from the file.
    for (const TextEncoding encoding : {TextEncoding::Cp1250, TextEncoding::Utf8}) {
        TempFolder folder;
        const auto file = folder.Write("verzant.ini", CrLf(kFactsDatabase, encoding));
        const Catalogue catalogue = ReadCatalogue(file);
        // The catalogue's titles are bytes in the file's own encoding, so the expected ones are
        // encoded alike.
        const auto title = [encoding](const char* text) {
            return EncodeText(QString::fromUtf8(text), encoding);
        };
        // Group 4 comes from under the first record of "Osel a stín", drama and 1933 from under
        // the second. The later line with "próza" does not replace the drama, although within one
        // line the later genre wins. Group 3 stands between a topic header and a record and goes
        // to neither "Kytice" nor "Osel a stín". Titles without facts have no entry.
        const Catalogue expected = {
            {title("Máj"), {Poetry, NineteenthCentury, 1836}},
            {title("Osel a stín"), {Drama, CzechModern, 1933}},
        };
        EXPECT_EQ(catalogue, expected) << EncodingName(encoding);
    }
}

// The scans give the same answers over a database with facts lines as over
// the same database without them, and the model, which ignores every line
// outside a record, agrees with each scan at every block search level.
void ExpectSameWorks(const std::string& withFacts, const std::string& withoutFacts)
{
    TempFolder folder;
    const auto with = folder.Write("with.ini", withFacts);
    const auto without = folder.Write("without.ini", withoutFacts);
    // The model's figures come from the database without facts lines, so they do not depend on how
    // the model treats such lines.
    const model::Lines lines = model::SplitLines(withoutFacts);
    const std::vector<std::string> topics = model::Topics(lines);
    const int topicCount = static_cast<int>(topics.size());
    const int works = model::CountWorks(lines);
    const int titles = static_cast<int>(model::Titles(lines).size());
    for (const ScanLevel level : UsableScanLevels()) {
        // The level is a setting that the scans below share, so it is set before any of them runs.
        UseScanLevel(level);
        const std::string scan = ScanLevelName(level);
        EXPECT_EQ(model::FirstDifference(with, withFacts), "") << scan;
        EXPECT_EQ(ScanTopics(with), topics) << scan;
        EXPECT_EQ(CountWorksPerTopic(with, topicCount), CountWorksPerTopic(without, topicCount)) << scan;
        // A wrong count ends the helper here, since the loops below take their record numbers from
        // these figures.
        ASSERT_EQ(CountWorks(with), works) << scan;
        ASSERT_EQ(CountTitles(with), titles) << scan;
        for (int k = 0; k < works; ++k) {
            const auto work = FindWorkAt(with, k);
            ASSERT_EQ(work, FindWorkAt(without, k)) << scan << ", record " << k;
            EXPECT_EQ(LookUpAuthors(with, work->title), LookUpAuthors(without, work->title)) << scan << ", " << k;
        }
        for (int k = 0; k < titles; ++k) {
            EXPECT_EQ(FindTitleAt(with, k), FindTitleAt(without, k)) << scan << ", title " << k;
            // An absent title becomes an empty text here, so that the reading below can still run;
            // the line above has already compared the two answers.
            const auto title = FindTitleAt(without, k).value_or("");
            // The title looked up and the title drawn move in opposite directions. With four
            // titles, k = 0 looks up the first and draws the last, and k = 3 does the reverse, so
            // either may come first in the file.
            const AnswerReading a = ReadForAnswer(with, title, titles - 1 - k);
            const AnswerReading b = ReadForAnswer(without, title, titles - 1 - k);
            EXPECT_EQ(a.authors, b.authors) << scan << ", title " << k;
            EXPECT_EQ(a.drawnTitle, b.drawnTitle) << scan << ", title " << k;
        }
        // Marks topics 0, 2, 4 and so on, which makes the subset both take topics and pass over
        // them.
        std::vector<bool> everyOther(topics.size());
        for (std::size_t i = 0; i < everyOther.size(); i += 2)
            everyOther[i] = true;
        WriteTestSubset(with, folder / "a.ini", everyOther);
        WriteTestSubset(without, folder / "b.ini", everyOther);
        const std::string subset = folder.Read("a.ini");
        EXPECT_EQ(CountWorks(folder / "a.ini"), CountWorks(folder / "b.ini")) << scan;
        // The search needs a line end before the #, so a # inside a line does not count.
        EXPECT_NE(subset.find("\r\n#"), std::string::npos) << scan << ": the subset keeps the facts lines";
        // The subset without its facts lines is the subset of the database without them.
        std::string stripped;
        // SplitLines takes the line ends off, so each kept line gets its CR LF back before the
        // bytes are compared.
        for (const std::string& line : model::SplitLines(subset))
            if (!IsFactsLine(line))
                stripped += line + "\r\n";
        EXPECT_EQ(stripped, folder.Read("b.ini")) << scan;
    }
    // Leaves a fixed level for the tests that follow instead of the last one of the loop.
    UseScanLevel(UsableScanLevels().front());
}

std::string WithoutFactsLines(const std::string& bytes)
{
    std::string kept;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // From here on end is one past the LF, or the end of the bytes for a last line without
        // one. The next line starts there, so the loop always moves forward.
        end = end == std::string::npos ? bytes.size() : end + 1;
        // A facts line goes together with its line end, and the other bytes stay as they are:
        // "A\r\n#x\r\nB" becomes "A\r\nB".
        if (bytes[start] != kFactsLineStart)
            kept.append(bytes, start, end - start);
        start = end;
    }
    return kept;
}

TEST(WorkCatalogue, FactsLinesChangeNoScan)
{
    // The added line ends the file without a line end, so the scans also meet a facts line that is
    // cut off by the end of the file.
    const std::string small = CrLf(kFactsDatabase, TextEncoding::Cp1250) + "#žánr: próza";
    ExpectSameWorks(small, WithoutFactsLines(small));
    const std::string shipped = TempFolder::ReadFile(VERZANT_SHIPPED_DATABASE);
    // Without a facts line in the shipped database both sides would be the same file, and the
    // comparison below would prove nothing.
    ASSERT_NE(shipped, WithoutFactsLines(shipped));
    ExpectSameWorks(shipped, WithoutFactsLines(shipped));
}

} // namespace
} // namespace verzant::catalogue
