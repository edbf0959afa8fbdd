// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A school's reading list read from a spreadsheet and matched against the
// shipped works database.
#include "database/database_check.h"
#include "exam_list/school_list.h"
#include "school_list/list_import.h"
#include "temp_folder.h"
#include "text/cp1250.h"
#include "text/file_error.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace verzant::school_list {
namespace {

using enum Outcome;

const CuratedWorks& Shipped()
{
    static const CuratedWorks works(VERZANT_SHIPPED_DATABASE);
    return works;
}

// A spreadsheet as LibreOffice itself saves it, converted from a fixture (a
// CSV in UTF-8 with ';', or a flat OpenDocument file); nothing when
// LibreOffice is not installed.
std::optional<std::filesystem::path> ConvertedBySoffice(const TempFolder& folder, const std::string& format,
                                                        const std::filesystem::path& fixture = VERZANT_SCHOOL_LIST_CSV)
{
    const auto source = folder.path() / fixture.filename();
    if (!std::filesystem::exists(source))
        std::filesystem::copy_file(fixture, source);
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://") + QString::fromStdString((folder / "lo").string()),
                          QStringLiteral("--headless")};
    if (fixture.extension() == ".csv")
        arguments << QStringLiteral("--infilter=CSV:59,34,76,1");
    arguments << QStringLiteral("--convert-to") << QString::fromStdString(format) << QStringLiteral("--outdir")
              << QString::fromStdString(folder.path().string()) << QString::fromStdString(source.string());
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"), arguments);
    if (!soffice.waitForStarted(10'000))
        return std::nullopt;
    if (!soffice.waitForFinished(120'000)) {
        soffice.kill();
        soffice.waitForFinished();
        ADD_FAILURE() << "soffice did not finish converting to " << format;
        return std::nullopt;
    }
    const auto converted = folder.path() / (fixture.stem().string() + "." + format);
    EXPECT_TRUE(std::filesystem::exists(converted)) << soffice.readAllStandardError().toStdString();
    return converted;
}

struct RowOutcome {
    int line;
    std::string title; // the imported database's title, UTF-8
    Outcome outcome;
    std::string authors; // as AuthorsText gives them
    std::string section;

    bool operator==(const RowOutcome&) const = default;
};

void PrintTo(const RowOutcome& row, std::ostream* out)
{
    *out << row.line << " " << row.title << " " << OutcomeName(row.outcome).toStdString() << " [" << row.authors
         << "] " << row.section;
}

std::vector<RowOutcome> OutcomesOf(const std::vector<RowMatch>& matches)
{
    std::vector<RowOutcome> rows;
    for (const RowMatch& match : matches)
        rows.push_back({match.row.line, match.title.toStdString(), match.outcome,
                        AuthorsText(match.authors).toStdString(), match.row.section.toStdString()});
    return rows;
}

const std::string kOld = "Literatura do konce 18. století";
const std::string kNineteenth = "Literatura 19. století";
const std::string kModern = "Literatura 20. a 21. století";

// The fixture's rows: a title row above the header, a numbering column,
// the section written once over its works, authors as "Jméno Příjmení",
// "Příjmení, Jméno" and with initials.
const std::vector<RowOutcome> kExpected = {
    {3, "Dekameron", Found, "Boccaccio", kOld},
    {4, "Canterburské povídky", Found, "Chaucer", kOld},
    {5, "Máj", Found, "Mácha", kNineteenth},
    {6, "Polednice", PartOfWork, "Erben", kNineteenth},
    {7, "Týden v tichém domě", PartOfWork, "Neruda", kNineteenth},
    {8, "Babička", FoundDifferent, "Němcová", kNineteenth},
    {9, "R.U.R.", FoundDifferent, "Karel Čapek", kModern},
    // Authors in one column stay the database's: the list's are told.
    {10, "Bílá nemoc", FoundDifferent, "Karel Čapek", kModern},
    {11, "Žluťoučký kůň", New, "Jana Nováková", kModern},
    {12, "Kniha bez autora", New, "", kModern},
    {13, "Máj", Repeated, "Mácha", kModern},
    {14, "Krysař", Found, "Dyk", kModern}, // quotes are no difference
};

TEST(SchoolList, EachRowsOutcomeInEveryFormat)
{
    TempFolder folder;
    const std::string utf8 = TempFolder::ReadFile(VERZANT_SCHOOL_LIST_CSV);
    // The same list as Excel saves it in a Czech Windows: code page 1250, ','.
    std::string commas;
    for (const QString& line : QString::fromStdString(utf8).split(QStringLiteral("\r\n"))) {
        // The one field holding a comma is quoted in the fixture already.
        const QStringList fields = line.split(u';');
        commas += ToCp1250(fields.join(u',')) + "\r\n";
    }
    std::vector<std::pair<std::string, std::filesystem::path>> files = {
        {"csv UTF-8", VERZANT_SCHOOL_LIST_CSV},
        {"csv cp1250", folder.Write("excel.csv", commas)},
    };
    for (const std::string format : {"ods", "xlsx"}) {
        if (const auto converted = ConvertedBySoffice(folder, format))
            files.emplace_back(format, *converted);
    }
    if (files.size() < 4)
        std::cerr << "LibreOffice is missing: only the CSV files are read\n";
    for (const auto& [format, file] : files) {
        const SheetTable table = ReadSheetTable(file);
        const ListLayout layout = GuessLayout(table);
        EXPECT_EQ(layout.headerRow, std::optional<std::size_t>(1)) << format;
        EXPECT_EQ(OutcomesOf(MatchRows(ReadListRows(table, layout, &Shipped()), Shipped())), kExpected) << format;
    }
}

// An archive whose directory claims gigabytes for an entry is refused at
// once rather than read into as much memory.
TEST(SchoolList, ArchiveClaimingGigabytesIsRefused)
{
    TempFolder folder;
    const auto file = ConvertedBySoffice(folder, "xlsx");
    if (!file)
        GTEST_SKIP() << "LibreOffice is missing";
    std::string bytes = TempFolder::ReadFile(*file);
    const std::size_t entry = bytes.find("PK\x01\x02");
    ASSERT_NE(entry, std::string::npos);
    bytes.replace(entry + 20, 4, "\xD8\x01\x00\xFF"); // the compressed size: 4 GB
    try {
        ReadSheetTable(folder.Write("lze.xlsx", bytes));
        ADD_FAILURE() << "read";
    } catch (const FileError& error) {
        // Told by the directory's check, before liborcus takes the size.
        EXPECT_NE(std::string(error.what()).find("archiv ZIP je poškozený"), std::string::npos) << error.what();
    }
}

// Merged cells as a teacher makes them: a title over the header, a section
// and an author each merged down over their works.
TEST(SchoolList, MergedCells)
{
    TempFolder folder;
    const std::string modern = "Česká literatura 1918–1945";
    const std::vector<RowOutcome> expected = {
        {3, "Máj", Found, "Mácha", "Český romantismus"},
        {4, "Kytice", Found, "Erben", "Český romantismus"},
        {5, "Válka s mloky", FoundDifferent, "Karel Čapek", modern},
        {6, "Ze života hmyzu", Found, "Čapkové, Karel Čapek, Josef Čapek", modern},
        {7, "Saturnin", Found, "Jirotka", modern},
    };
    for (const std::string format : {"ods", "xlsx"}) {
        const auto file = ConvertedBySoffice(folder, format, VERZANT_SCHOOL_LIST_FODS);
        if (!file)
            GTEST_SKIP() << "LibreOffice is missing";
        const SheetTable table = ReadSheetTable(*file);
        EXPECT_EQ(OutcomesOf(MatchRows(ReadListRows(table, GuessLayout(table), &Shipped()), Shipped())), expected)
            << format;
    }
}

// The teacher's own database comes first; the shipped one still knows the
// works hers leaves out.
TEST(SchoolList, OwnDatabaseBeforeTheShippedOne)
{
    TempFolder folder;
    const auto own = folder.Write("verzant.ini", ToCp1250(QStringLiteral("-*-\r\nŠkolní seznam\r\n++\r\nR.U.R.\r\n"
                                                                     "Čapek\r\nKarel\r\n#žánr: drama; skupina: 3\r\n")));
    const CuratedWorks works(std::vector<std::filesystem::path>{own, VERZANT_SHIPPED_DATABASE});
    const SheetTable sheet = ReadCsvTable("Název;Autor\nR.U.R.;Čapek\nMáj;Mácha\n");
    const auto matches = MatchRows(ReadListRows(sheet, GuessLayout(sheet), &works), works);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].facts.group, catalogue::PeriodGroup::WorldModern); // hers, not the shipped 4
    EXPECT_EQ(matches[1].outcome, Found);
    EXPECT_EQ(matches[1].facts.genre, catalogue::Genre::Poetry);
}

TEST(SchoolList, DifferencesAreSaidAndUnresolvedRowsListed)
{
    const SheetTable table = ReadSheetTable(VERZANT_SCHOOL_LIST_CSV);
    const std::vector<RowMatch> matches = MatchRows(ReadListRows(table, GuessLayout(table), &Shipped()), Shipped());
    QStringList lines;
    for (const RowMatch& match : matches)
        lines << MatchLine(match);
    EXPECT_EQ(lines[3], QStringLiteral("ř. 6: Polednice – část díla „Kytice“; Erben"));
    EXPECT_EQ(lines[5], QStringLiteral("ř. 8: Babicka – nalezeno s rozdílem: jiný pravopis (v databázi „Babička“); Němcová"));
    EXPECT_EQ(lines[6], QStringLiteral("ř. 9: R. U. R. – nalezeno s rozdílem: v databázi „R.U.R.“; Karel Čapek"));
    EXPECT_EQ(lines[7], QStringLiteral("ř. 10: Bílá nemoc – nalezeno s rozdílem: v seznamu jiný autor (Josef Čapek), "
                                       "ponechán autor databáze; Karel Čapek"));
    std::vector<int> unresolved;
    for (const RowMatch* match : UnresolvedRows(matches))
        unresolved.push_back(match->row.line);
    EXPECT_EQ(unresolved, (std::vector<int>{12, 13}));

    // Matched rows carry the database's genre and group; the list's genre
    // stands where it gives one, a new work takes its section's group.
    const ImportedDatabase database = BuildDatabase(matches, TopicChoice::Sections);
    EXPECT_EQ(database.encoding, TextEncoding::Cp1250);
    EXPECT_EQ(database.works, 10);
    EXPECT_EQ(database.topics, 3);
    const QString text = FromCp1250(database.bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("++\r\nPolednice\r\nErben\r\n\r\n#žánr: poezie; skupina: 2\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("++\r\nŽluťoučký kůň\r\nNováková\r\nJana\r\n#žánr: próza\r\n")));
    const CheckReport report = CheckDatabaseBytes(database.bytes);
    EXPECT_EQ(report.Count(Severity::Error), 0) << (report.problems.empty() ? "" : report.problems[0].text.toStdString());
    const ImportedDatabase oneTopic = BuildDatabase(matches, TopicChoice::SchoolList);
    EXPECT_EQ(oneTopic.topics, 1);
    EXPECT_TRUE(FromCp1250(oneTopic.bytes).startsWith(QStringLiteral("-*-\r\nŠkolní seznam\r\n++\r\nDekameron\r\n")));
}

// The table an export writes (one row a record, a work by two authors in two
// rows) comes back as the database it was exported from.
TEST(SchoolList, ExportedTableComesBackUnchanged)
{
    const std::string database =
        "-*-\r\nČeský romantismus\r\n"
        "++\r\nMáj\r\nMácha\r\nKarel Hynek\r\n#žánr: poezie; skupina: 2; rok: 1836\r\n\r\n"
        "++\r\nPolednice\r\nErben\r\n\r\n#žánr: poezie; skupina: 2\r\n\r\n"
        "-*-\r\nČeská literatura 1918–1945\r\n"
        "++\r\nZe života hmyzu\r\nČapek\r\nKarel\r\n++\r\nZe života hmyzu\r\nČapek\r\nJosef\r\n"
        "#žánr: drama; skupina: 4; rok: 1921\r\n\r\n"
        "++\r\nNaše paní učitelka\r\nDvořáková\r\nEva\r\n#žánr: próza; skupina: 4\r\n\r\n";
    const std::string table = std::string(kUtf8ByteOrderMark) +
                              "Okruh;Název;Příjmení;Jméno;Žánr;Skupina;Rok\r\n"
                              "Český romantismus;Máj;Mácha;Karel Hynek;poezie;2;1836\r\n"
                              "Český romantismus;Polednice;Erben;;poezie;2;\r\n"
                              "Česká literatura 1918–1945;Ze života hmyzu;Čapek;Karel;drama;4;1921\r\n"
                              "Česká literatura 1918–1945;Ze života hmyzu;Čapek;Josef;drama;4;1921\r\n"
                              "Česká literatura 1918–1945;Naše paní učitelka;Dvořáková;Eva;próza;4;\r\n";
    const SheetTable sheet = ReadCsvTable(table);
    const auto matches = MatchRows(ReadListRows(sheet, GuessLayout(sheet), &Shipped()), Shipped());
    EXPECT_EQ(FromCp1250(BuildDatabase(matches, TopicChoice::Sections).bytes), QString::fromStdString(database));
}

// Without a section column, the rows of one text alone that name a period
// are the sections; a work without an author in the list is still a work.
TEST(SchoolList, HeadingRowsNameTheSections)
{
    const SheetTable sheet = ReadCsvTable("Název;Autor\n"
                                          "LITERATURA DO KONCE 18. STOLETÍ;\n"
                                          "Bible;\n"
                                          "Epos o Gilgamešovi;\n"
                                          "Drama:;\n"
                                          "Lakomec;Molière\n");
    const auto matches = MatchRows(ReadListRows(sheet, GuessLayout(sheet), &Shipped()), Shipped());
    const std::vector<RowOutcome> expected = {
        {3, "Bible", Found, "neznámý", "LITERATURA DO KONCE 18. STOLETÍ"},
        {4, "Epos o Gilgamešovi", Found, "neznámý", "LITERATURA DO KONCE 18. STOLETÍ"},
        {6, "Lakomec", Found, "Moliere", "Drama"}, // the database keeps code page 1250's form
    };
    EXPECT_EQ(OutcomesOf(matches), expected);
}

// A cell the database's grammar would read as a marker, or with a Ctrl+Z
// that ends the file for the reader, cannot cut the imported database short.
TEST(SchoolList, CellsThatWouldBreakTheGrammar)
{
    const SheetTable sheet = ReadCsvTable("Oddíl;Název;Autor\n"
                                          "-*-;++;Tyl\n"
                                          "-*-;Strakonický dudák;-*-\n"
                                          "-*-;\"Fidlovačka\x1A\";Tyl\n"
                                          "Drama;\"Lucerna\n\";\"Alois\nJirásek\"\n");
    const auto matches = MatchRows(ReadListRows(sheet, GuessLayout(sheet), &Shipped()), Shipped());
    std::vector<bool> resolved;
    for (const RowMatch& match : matches)
        resolved.push_back(match.Resolved());
    // A known work keeps the database's authors, whatever the one author column holds.
    EXPECT_EQ(resolved, (std::vector<bool>{false, true, true, true}));
    const ImportedDatabase database = BuildDatabase(matches, TopicChoice::Sections);
    const CheckReport report = CheckDatabaseBytes(database.bytes);
    EXPECT_EQ(report.records, 3);
    EXPECT_EQ(report.Count(Severity::Error), 0) << FromCp1250(database.bytes).toStdString();
    EXPECT_TRUE(FromCp1250(database.bytes)
                    .startsWith(QStringLiteral("-*-\r\nŠkolní seznam\r\n++\r\nStrakonický dudák\r\nTyl")));
}

// A collection brings the parts the database names for it, so that a part
// listed beside it is known as its part wherever the list is read.
TEST(SchoolList, ACollectionKeepsItsPartsInTheImportedDatabase)
{
    const SheetTable sheet = ReadCsvTable("Název;Autor\nKytice;K. J. Erben\nPolednice;K. J. Erben\n");
    const auto matches = MatchRows(ReadListRows(sheet, GuessLayout(sheet), &Shipped()), Shipped());
    TempFolder folder;
    const auto file = folder.Write("skolni.ini", BuildDatabase(matches, TopicChoice::SchoolList).bytes);
    const verzant::exam_list::SchoolList list = verzant::exam_list::ReadSchoolList(file);
    const auto* polednice = verzant::exam_list::FindWork(list, QStringLiteral("Polednice"));
    ASSERT_NE(polednice, nullptr);
    EXPECT_EQ(polednice->partOf, QStringLiteral("Kytice"));
}

// The imported database is read back in the encoding it was written in.
TEST(SchoolList, EncodingOfTheImportedDatabase)
{
    struct Case {
        const char* title; // UTF-8
        TextEncoding encoding;
    };
    for (const Case& row : {Case{"Žluťoučký kůň", TextEncoding::Cp1250},
                            Case{"Ă©ko", TextEncoding::Utf8}, // in code page 1250 the bytes of UTF-8 "é"
                            Case{"Le Comte de Monte-Cristo à Paris", TextEncoding::Utf8}}) {
        const SheetTable sheet = ReadCsvTable(std::string("Oddíl;Název;Autor\nDrama;") + row.title + ";Jan Novák\n");
        const ImportedDatabase database =
            BuildDatabase(MatchRows(ReadListRows(sheet, GuessLayout(sheet)), CuratedWorks()), TopicChoice::Sections);
        EXPECT_EQ(database.encoding, row.encoding) << row.title;
        EXPECT_EQ(DetectEncoding(database.bytes), row.encoding) << row.title;
        EXPECT_TRUE(DecodeText(database.bytes, row.encoding).contains(QString::fromUtf8(row.title))) << row.title;
    }
}

TEST(SchoolList, CsvAsSpreadsheetsWriteIt)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::vector<QString>> rows;
    };
    const std::vector<Case> cases = {
        {"quotes, separators and a line break in a field",
         "Název;Autor\r\n\"Hrst \"\"povídek\"\"; a jiné\";\"Jan\nNeruda\"\r\n",
         {{"Název", "Autor"}, {"Hrst \"povídek\"; a jiné", "Jan\nNeruda"}}},
        {"the export's apostrophe before a formula's sign", "Název,Autor\n'=Ráj,'-Tyl\n'Ahoj,x\n",
         {{"Název", "Autor"}, {"=Ráj", "-Tyl"}, {"'Ahoj", "x"}}},
        {"code page 1250 with tabs", ToCp1250(QStringLiteral("Název\tAutor\r\nŠvejk\tHašek\r\n")),
         {{"Název", "Autor"}, {"Švejk", "Hašek"}}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(ReadCsvTable(row.bytes).rows, row.rows) << row.name;
    // A few bytes must not make a table that fills the memory.
    EXPECT_THROW(ReadCsvTable(std::string(100'000, '\n') + "x\n"), std::runtime_error);
    EXPECT_THROW(ReadCsvTable(std::string(100, ';') + "x\n"), std::runtime_error);
    EXPECT_EQ(ReadCsvTable(std::string(99'999, '\n') + "x;" + std::string(98, ';') + "y\n").Width(), 100u);
}

TEST(SchoolList, AuthorsInOneColumn)
{
    const std::vector<std::pair<const char*, std::vector<Author>>> cases = {
        {"Karel Čapek", {{"Čapek", "Karel"}}},
        {"Čapek, Karel", {{"Čapek", "Karel"}}},
        {"Homér", {{"Homér", ""}}},
        {"Jiří Voskovec a Jan Werich", {{"Voskovec", "Jiří"}, {"Werich", "Jan"}}},
        {"Čapek, Karel; Čapek, Josef", {{"Čapek", "Karel"}, {"Čapek", "Josef"}}},
        {"  ", {}},
    };
    for (const auto& [text, authors] : cases)
        EXPECT_EQ(ParseAuthors(QString::fromUtf8(text)), authors) << text;
}

} // namespace
} // namespace verzant::school_list
