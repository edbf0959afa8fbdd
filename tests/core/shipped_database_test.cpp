// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the works database that ships with the program.
#include "database/database_check.h"
#include "database/scan/marker_reader.h"
#include "database/works_scans.h"
#include "engine/answers.h"
#include "text/cp1250.h"
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <QString>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace verzant {
namespace {

const std::filesystem::path kShipped = VERZANT_SHIPPED_DATABASE;

// What a release must offer at the least.
constexpr std::size_t kMinTopics = 14;
constexpr int kMinWorksPerTopic = 20;
constexpr int kMinWorks = 1000;

struct Record {
    int line = 0;   // line number of its marker, from 1
    int topic = -1; // index into ShippedFile::topics; -1 before the first header
    WorkRecord work;
};

struct ShippedFile {
    std::vector<std::string> topics;
    std::vector<Record> records;
    std::vector<std::string> faults; // each names its line
};

std::string Show(std::string_view bytes)
{
    return FromCp1250(bytes).toStdString();
}

bool IsMarker(std::string_view line)
{
    return line == kTopicHeader || line == kRecordMarker;
}

// A surname or first name with a space at either end cannot be typed to match;
// a title with one only looks wrong.
bool HasOuterSpace(std::string_view field)
{
    return !field.empty() && (field.front() == ' ' || field.back() == ' ');
}

// Reads the shipped file line by line and follows its grammar: a topic header
// first, then topic headers with their names and records of four lines, with
// nothing but empty lines between them.
ShippedFile ReadShipped()
{
    std::vector<std::string> lines;
    LineReader reader(kShipped);
    while (!reader.AtEnd())
        lines.push_back(reader.ReadLine());

    ShippedFile file;
    auto fault = [&](std::size_t index, const std::string& what) {
        file.faults.push_back("line " + std::to_string(index + 1) + ": " + what);
    };
    if (lines.empty() || lines.front() != kTopicHeader)
        fault(0, "the file must start with a topic header");

    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i] == kTopicHeader) {
            if (i + 1 == lines.size() || IsMarker(lines[i + 1])) {
                fault(i, "topic header without a name");
                ++i;
                continue;
            }
            if (lines[i + 1].empty())
                fault(i + 1, "empty topic name");
            file.topics.push_back(lines[i + 1]);
            i += 2;
        } else if (lines[i] == kRecordMarker) {
            std::size_t fields = 0;
            while (fields < 3 && i + 1 + fields < lines.size() && !IsMarker(lines[i + 1 + fields]))
                ++fields;
            if (fields < 3) {
                fault(i, "record cut short: a marker needs a title, a surname and a first-name line");
                i += 1 + fields;
                continue;
            }
            Record record{static_cast<int>(i) + 1, static_cast<int>(file.topics.size()) - 1,
                          WorkRecord{lines[i + 1], lines[i + 2], lines[i + 3]}};
            if (record.topic < 0)
                fault(i, "record before the first topic header");
            if (record.work.title.empty())
                fault(i + 1, "empty title");
            if (record.work.surname.empty())
                fault(i + 2, "empty surname");
            for (std::size_t k = 1; k <= 3; ++k) {
                if (HasOuterSpace(lines[i + k]))
                    fault(i + k, "space at the start or end of \"" + Show(lines[i + k]) + "\"");
            }
            file.records.push_back(std::move(record));
            i += 4;
        } else {
            // Here a lost marker or a marker with a stray blank would show.
            if (!lines[i].empty())
                fault(i, "text outside a record: \"" + Show(lines[i]) + "\"");
            ++i;
        }
    }
    return file;
}

std::string Joined(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += fault + '\n';
    return text;
}

// Code page 1250 leaves 0x81, 0x83, 0x88, 0x90 and 0x98 unassigned; control
// characters other than the line ends do not belong in the text (Ctrl+Z would
// even end the file for reading).
bool IsTextByte(unsigned char byte)
{
    switch (byte) {
    case 0x81:
    case 0x83:
    case 0x88:
    case 0x90:
    case 0x98:
    case 0x7F:
        return false;
    default:
        return byte >= 0x20;
    }
}

TEST(ShippedDatabase, IsCodePage1250TextWithCrLfLineEnds)
{
    std::ifstream in(kShipped, std::ios::binary);
    ASSERT_TRUE(in) << kShipped;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());

    int line = 1;
    int reported = 0;
    for (std::size_t i = 0; i < bytes.size() && reported < 10; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        bool fine = false;
        if (byte == '\r')
            fine = i + 1 < bytes.size() && bytes[i + 1] == '\n';
        else if (byte == '\n')
            fine = i > 0 && bytes[i - 1] == '\r';
        else
            fine = IsTextByte(byte);
        if (!fine) {
            ADD_FAILURE() << "line " << line << ": byte 0x" << std::hex << int(byte) << std::dec
                          << " at offset " << i;
            ++reported;
        }
        if (byte == '\n')
            ++line;
    }
}

// What a teacher's check of the file finds, the release must not have.
TEST(ShippedDatabase, PassesTheChecker)
{
    const CheckReport report = CheckDatabase(kShipped);
    for (const Problem& problem : report.problems)
        ADD_FAILURE() << ProblemLine(QStringLiteral("verzant.ini"), problem).toStdString();
    EXPECT_EQ(report.encoding, TextEncoding::Cp1250);
}

// Answers students give for works with co-authors of one surname and with
// several name forms, judged as the program judges them.
TEST(ShippedDatabase, AcceptsCoAuthorsAndSchoolNameForms)
{
    struct Row {
        const char* title;
        const char* surname;
        const char* firstName;
        const char* authorsText;
    };
    const Row rows[] = {
        {"Maryša", "Mrštík", "Vilém", "Mrštíkové/Mrštík Alois/Mrštík Vilém"},
        {"Maryša", "mrštík", "a", "Mrštíkové/Mrštík Alois/Mrštík Vilém"},
        {"Božská komedie", "Dante", "", "Alighieri/Dante"},
        {"Harry Potter a kámen mudrců", "Rowlingová", "", "Rowling/Rowlingová"},
        {"Lakomec", "Molière", "", "Moliere"},
        {"Frankenstein", "Shelley", "M", "Shelleyová/Shelley Mary"},
        {"Frankenstein", "Shelleyová", "", "Shelleyová/Shelley Mary"},
        {"Tom Jones", "Fielding", "Henry", "Fielding Henry"},
        {"Deník Bridget Jonesové", "Fielding", "h", "Fieldingová/Fielding Helen"},
        {"Vojna a mír", "Tolstoj", "Lev", "Tolstoj Lev Nikolajevič"},
        {"Král Lávra", "Havlíček Borovský", "", "Havlíček Karel/Havlíček Borovský"},
        {"Bludné duše", "Beneš Třebízský", "", "Beneš/Třebízský/Beneš Třebízský"},
        {"Chvála bláznivosti", "Erasmus Rotterdamský", "", "Rotterdamský/Erasmus Rotterdamský"},
        {"Hovory k sobě", "Marcus Aurelius", "", "Aurelius/Marcus Aurelius"},
        {"Sto roků samoty", "García Márquez", "", "Márquez/García Márquez"},
        {"Sevillský svůdce a kamenný host", "Tirso de Molina", "", "Molina/Tirso de Molina"},
        {"Dobrý den, smutku", "Sagan", "", "Saganová/Sagan"},
        {"Na Větrné hůrce", "Brontë", "Emily", "Brontëová Emily/Bronteová Emily/Brontë Emily/Bronte Emily"},
        {"Babbitt", "Lewis", "Sinclair", "Lewis Sinclair"},
        {"Letopisy Narnie", "Lewis", "C", "Lewis Clive Staples"},
    };
    for (const Row& row : rows) {
        const AuthorList found = LookUpAuthors(kShipped, ToCp1250(QString::fromUtf8(row.title))).value();
        Authors authors;
        for (std::size_t i = 0; i < found.surnames.size(); ++i) {
            authors.surnames << FromCp1250(found.surnames[i]);
            authors.firstNames << FromCp1250(found.firstNames[i]);
        }
        EXPECT_EQ(JudgeAnswer(authors, QString::fromUtf8(row.surname), QString::fromUtf8(row.firstName), false).outcome,
                  Outcome::Good)
            << row.title << ": " << row.surname;
        EXPECT_EQ(AuthorsText(authors, AuthorsForm::FormB).toStdString(), row.authorsText) << row.title;
    }
}

TEST(ShippedDatabase, FollowsRecordGrammarAndScansAgree)
{
    const ShippedFile file = ReadShipped();
    EXPECT_TRUE(file.faults.empty()) << Joined(file.faults);

    // The program's own scans see the same topics and records.
    EXPECT_EQ(ScanTopics(kShipped), file.topics);
    std::vector<int> perTopic(file.topics.size(), 0);
    for (const Record& record : file.records) {
        if (record.topic >= 0)
            ++perTopic[static_cast<std::size_t>(record.topic)];
    }
    EXPECT_EQ(CountWorksPerTopic(kShipped, static_cast<int>(file.topics.size())), perTopic);
    ASSERT_EQ(CountWorks(kShipped), static_cast<int>(file.records.size()));
    for (std::size_t k = 0; k < file.records.size(); ++k) {
        const WorkRecord drawn = ReadWorkAt(kShipped, static_cast<int>(k));
        const WorkRecord& expected = file.records[k].work;
        ASSERT_TRUE(drawn == expected)
            << "record at line " << file.records[k].line << " is drawn as \"" << Show(drawn.title)
            << "\" / \"" << Show(drawn.surname) << "\" / \"" << Show(drawn.firstName) << '"';
    }
}

TEST(ShippedDatabase, OffersEnoughTopicsAndWorks)
{
    EXPECT_TRUE(ContainsTopicHeader(kShipped));
    EXPECT_TRUE(ContainsRecordMarker(kShipped));

    const std::vector<std::string> topics = ScanTopics(kShipped);
    EXPECT_GE(topics.size(), kMinTopics);
    const std::vector<int> counts = CountWorksPerTopic(kShipped, static_cast<int>(topics.size()));
    for (std::size_t i = 0; i < topics.size(); ++i)
        EXPECT_GE(counts[i], kMinWorksPerTopic) << "topic " << i + 1 << " " << Show(topics[i]);
    EXPECT_GE(CountWorks(kShipped), kMinWorks);
}

// The answer check looks a drawn title up in the whole file, whichever topics
// the test uses, and takes every record of that title as one work. So a title
// must not stand in two topics (no title is meant to), and the records of one
// title must stand together: two works that happen to share a title would
// accept each other's authors. A record listed twice is a slip as well.
TEST(ShippedDatabase, EachTitleIsOneWorkInOneTopic)
{
    const ShippedFile file = ReadShipped();
    ASSERT_TRUE(file.faults.empty()) << Joined(file.faults);

    std::map<std::string, std::size_t> lastIndexOfTitle;
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        const Record& record = file.records[i];
        const WorkRecord& work = record.work;
        const auto [last, first] = lastIndexOfTitle.try_emplace(work.title, i);
        if (!first) {
            const Record& before = file.records[last->second];
            EXPECT_EQ(record.topic, before.topic)
                << "\"" << Show(work.title) << "\" at line " << record.line
                << " stands in another topic than at line " << before.line;
            EXPECT_EQ(last->second + 1, i)
                << "\"" << Show(work.title) << "\" at line " << record.line
                << " is apart from its record at line " << before.line;
            last->second = i;
        }
        EXPECT_TRUE(seen.emplace(work.title, work.surname, work.firstName).second)
            << "line " << record.line << " repeats a record: " << Show(work.title);
    }
}

// A first name is asked only where the surname alone does not tell two authors
// apart. The answer check compares surnames without regard to case, so they are
// grouped in upper case: within a group either every record carries a first
// name and there are at least two of them, or no record carries one (a record
// without one would accept the other author's first name).
TEST(ShippedDatabase, FirstNamesTellApartAuthorsOfOneSurname)
{
    const ShippedFile file = ReadShipped();
    ASSERT_TRUE(file.faults.empty()) << Joined(file.faults);

    std::map<QString, std::set<std::string>> firstNamesOfSurname;
    for (const Record& record : file.records)
        firstNamesOfSurname[CzechUpper(FromCp1250(record.work.surname))].insert(record.work.firstName);

    for (const auto& [surname, firstNames] : firstNamesOfSurname) {
        const bool anyEmpty = firstNames.contains("");
        if (firstNames.size() > 1) {
            EXPECT_FALSE(anyEmpty) << surname.toStdString()
                                   << " stands for several authors: every record needs a first name";
        } else {
            EXPECT_TRUE(anyEmpty) << surname.toStdString() << " is one author only, yet asks for the first name "
                                  << Show(*firstNames.begin());
        }
    }
}

// Every author of the file typed as the answer to every title that author did
// not write, as a student who mixes up two works would: no such answer may be
// judged good, strictly or tolerantly; tolerantly also with the whole name in
// the surname field, in either order.
TEST(ShippedDatabase, NoAuthorIsAcceptedForAnotherAuthorsWork)
{
    const ShippedFile file = ReadShipped();
    ASSERT_TRUE(file.faults.empty()) << Joined(file.faults);

    using Name = std::pair<QString, QString>;
    std::map<std::string, Authors> authorsOfTitle;
    std::map<std::string, std::set<Name>> namesOfTitle;
    std::set<Name> names;
    Authors everyAuthor;
    for (const Record& record : file.records) {
        const Name name{FromCp1250(record.work.surname), FromCp1250(record.work.firstName)};
        Authors& authors = authorsOfTitle[record.work.title];
        authors.surnames << name.first;
        authors.firstNames << name.second;
        namesOfTitle[record.work.title].insert(name);
        names.insert(name);
        everyAuthor.surnames << name.first;
        everyAuthor.firstNames << name.second;
    }
    ASSERT_GT(names.size(), 500U);
    // The program's own scan knows the same names.
    MarkerReader reader(kShipped);
    const AuthorList scanned = ReadEveryAuthor(reader);
    std::set<Name> scannedNames;
    for (std::size_t i = 0; i < scanned.surnames.size(); ++i)
        scannedNames.emplace(FromCp1250(scanned.surnames[i]), FromCp1250(scanned.firstNames[i]));
    EXPECT_EQ(scannedNames, names);
    EXPECT_EQ(scanned.surnames.size(), names.size());

    int judged = 0;
    std::vector<std::string> accepted;
    for (const auto& [title, authors] : authorsOfTitle) {
        const std::set<Name>& own = namesOfTitle[title];
        for (const Name& name : names) {
            if (own.contains(name))
                continue;
            const auto [surname, firstName] = name;
            std::vector<std::pair<Name, NameJudging>> answers{{name, NameJudging::Strict},
                                                              {name, NameJudging::Tolerant}};
            if (!firstName.isEmpty()) {
                answers.push_back({{firstName + u' ' + surname, QString()}, NameJudging::Tolerant});
                answers.push_back({{surname + u' ' + firstName, QString()}, NameJudging::Tolerant});
            }
            for (const auto& [answer, judging] : answers) {
                ++judged;
                if (JudgeAnswer(authors, answer.first, answer.second, false, judging, [&] { return everyAuthor; }).outcome == Outcome::Good) {
                    accepted.push_back(Show(title) + ": " + answer.first.toStdString() + " / " +
                                       answer.second.toStdString() +
                                       (judging == NameJudging::Strict ? " (strict)" : " (tolerant)"));
                }
            }
        }
    }
    EXPECT_GT(judged, 1'000'000);
    EXPECT_TRUE(accepted.empty()) << Joined(accepted);
}

} // namespace
} // namespace verzant
