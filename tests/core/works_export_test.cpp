// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The works database as a spreadsheet: the rows read from the database's
// bytes, and each format read back by LibreOffice itself.
#include "full_disk.h"
#include "temp_folder.h"
#include "text/file_error.h"
#include "text/text_encoding.h"
#include "works_export/works_export.h"
#include "works_export/works_table.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace verzant::works_export {

// Readable rows in the failures.
inline void PrintTo(const WorkRow& row, std::ostream* out)
{
    // GoogleTest finds PrintTo through the namespace of the argument's type, so it has to stay out
    // of the unnamed namespace below. The brackets make an empty cell visible as [].
    for (const QString& cell : CellsOf(row))
        *out << '[' << cell.toStdString() << ']';
}

namespace {

using catalogue::Genre;
using catalogue::PeriodGroup;
using catalogue::WorkFacts;

// In code page 1250 with CR LF, as the program ships it: Czech letters, a
// work by two authors with its facts under the last record, titles a
// spreadsheet would take for a formula, blanks an OpenDocument paragraph
// would fold, a record cut short by a marker line, a topic not chosen.
std::string SampleDatabase()
{
    // One entry is one line of the file. A record is the ++ marker, title, surname and first name,
    // with a facts line after it where there are facts; an empty QString is a blank line, which
    // also stands for a missing first name.
    const QStringList lines{
        QStringLiteral("-*-"), QStringLiteral("Česká literatura 19. století"),
        QStringLiteral("++"), QStringLiteral("Kytice"), QStringLiteral("Erben"), QStringLiteral("Karel Jaromír"),
        QStringLiteral("#žánr: poezie; skupina: 2; rok: 1853"), QString(),
        QStringLiteral("++"), QStringLiteral("Bratři Čapkové hrají"), QStringLiteral("Čapek"), QStringLiteral("Karel"),
        QStringLiteral("++"), QStringLiteral("Bratři Čapkové hrají"), QStringLiteral("Čapek"), QStringLiteral("Josef"),
        QStringLiteral("#žánr: drama; skupina: 4"),
        QStringLiteral("++"), QStringLiteral("-ismy"), QStringLiteral("Šalda"), QString(),
        QStringLiteral("++"), QStringLiteral("=Nic  víc "), QStringLiteral("Žák"), QStringLiteral("Ondřej"),
        QStringLiteral("#rok: -44"),
        QStringLiteral("++"), QStringLiteral("Useknutý"), QStringLiteral("-*-"),
        QStringLiteral("Antika"),
        QStringLiteral("++"), QStringLiteral("Ilias"), QStringLiteral("Homér"), QString(),
        QStringLiteral("#žánr: poezie; skupina: 1"),
    };
    // join() puts CR LF only between lines, so the last line gets its own here.
    return EncodeText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), TextEncoding::Cp1250);
}

// Has to match the first topic line of SampleDatabase letter for letter, as the expected rows are
// compared with it.
const QString kCzech19 = QStringLiteral("Česká literatura 19. století");

std::vector<WorkRow> ExpectedRows()
{
    // Six rows come from seven records: Useknutý is cut short by the topic marker and gives none.
    // Both Čapek rows carry the facts that stand once, under the second record, and the blanks in
    // "=Nic  víc " are kept.
    return {
        {kCzech19, QStringLiteral("Kytice"), QStringLiteral("Erben"), QStringLiteral("Karel Jaromír"),
         WorkFacts{Genre::Poetry, PeriodGroup::NineteenthCentury, 1853}},
        {kCzech19, QStringLiteral("Bratři Čapkové hrají"), QStringLiteral("Čapek"), QStringLiteral("Karel"),
         WorkFacts{Genre::Drama, PeriodGroup::CzechModern, std::nullopt}},
        {kCzech19, QStringLiteral("Bratři Čapkové hrají"), QStringLiteral("Čapek"), QStringLiteral("Josef"),
         WorkFacts{Genre::Drama, PeriodGroup::CzechModern, std::nullopt}},
        {kCzech19, QStringLiteral("-ismy"), QStringLiteral("Šalda"), QString(), WorkFacts{}},
        {kCzech19, QStringLiteral("=Nic  víc "), QStringLiteral("Žák"), QStringLiteral("Ondřej"),
         WorkFacts{std::nullopt, std::nullopt, -44}},
        {QStringLiteral("Antika"), QStringLiteral("Ilias"), QStringLiteral("Homér"), QString(),
         WorkFacts{Genre::Poetry, PeriodGroup::UpToEighteenthCentury, std::nullopt}},
    };
}

TEST(WorksExport, RowsFollowTheFileAsTheProgramReadsIt)
{
    const std::string cp1250 = SampleDatabase();
    EXPECT_EQ(ReadWorkRows(cp1250), ExpectedRows());
    // The same database in UTF-8, with LF line ends and a byte-order mark.
    std::string utf8 = std::string(kUtf8ByteOrderMark) + EncodeText(DecodeText(cp1250, TextEncoding::Cp1250),
                                                                   TextEncoding::Utf8);
    // Dropping each CR turns the CR LF pairs into plain LF.
    std::erase(utf8, '\r');
    EXPECT_EQ(ReadWorkRows(utf8), ExpectedRows());
    // The second argument names the topics wanted; leaving it out, as above, gives all of them.
    const std::vector<WorkRow> chosen = ReadWorkRows(cp1250, {QStringLiteral("Antika")});
    EXPECT_EQ(chosen, std::vector<WorkRow>{ExpectedRows().back()});
    // A name that matches no topic must give no rows, not fall back to the whole database.
    EXPECT_TRUE(ReadWorkRows(cp1250, {QStringLiteral("Žádný takový")}).empty());
}

// The apostrophe that guards a text a spreadsheet would run as a formula
// (csv/csv_files.h), taken away as the import of a list takes it away.
QString WithoutFormulaGuard(const QString& field)
{
    static const QString guarded = QStringLiteral("=+-@\t\r");
    // The apostrophe goes only when a formula character follows it: "'-ismy" becomes "-ismy",
    // while "'tis" and a lone apostrophe stay. The size check keeps field[1] within the text.
    if (field.size() >= 2 && field[0] == u'\'' && guarded.contains(field[1]))
        return field.mid(1);
    return field;
}

// A CSV file's rows as written by LibreOffice (',' between fields, quotes doubled).
std::vector<std::vector<QString>> ParseCsv(const QString& text)
{
    // There is always one open row, the last, to which finished fields are added.
    std::vector<std::vector<QString>> rows(1);
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Two quotes inside a quoted field stand for one, so "a""b" gives a"b. The extra step
            // skips the second, which would otherwise close the field.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // Commas and line ends inside quotes are part of the field.
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == u'\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else if (c != u'\r') {
            // A CR outside quotes is dropped, so CR LF and LF end a row alike.
            field += c;
        }
        any = true;
    }
    // Saves the last field of a text that does not end with a line end.
    if (!field.isEmpty() || !rows.back().empty())
        rows.back().push_back(field);
    // After a final line end the open row is still empty and has to go: "a,b" with a line end
    // leaves one row, not two. An empty text leaves none.
    if (rows.back().empty() || !any)
        rows.pop_back();
    return rows;
}

// Each file converted by LibreOffice to a UTF-8 CSV, in a profile of its own.
std::vector<std::vector<QString>> ReadBackByLibreOffice(const std::filesystem::path& file, const TempFolder& folder,
                                                        bool fromCsv)
{
    // The result is also named after the source, so dila.csv would be converted onto itself
    // without a folder of its own.
    const std::filesystem::path out = folder / ("back-" + file.filename().string());
    std::filesystem::create_directories(out);
    // A separate profile keeps the run apart from the user's settings and from a LibreOffice
    // already open. The folder's path must be absolute to form a valid file address.
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://") +
                              QString::fromStdString((folder / "profile").string()),
                          QStringLiteral("--headless")};
    // A CSV file does not state its own separator, quotes or encoding, so the import is told: 59
    // and 34 are the character codes of the semicolon and the double quote.
    if (fromCsv)
        arguments << QStringLiteral("--infilter=CSV:59,34,76,1");
    arguments << QStringLiteral("--convert-to") << QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1")
              << QStringLiteral("--outdir") << QString::fromStdString(out.string())
              << QString::fromStdString(file.string());
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"), arguments);
    // A program that cannot be started also ends up here, since waiting for it returns false. The
    // caller recognises any failure by the empty result.
    if (!soffice.waitForFinished(120'000) || soffice.exitCode() != 0) {
        soffice.kill();
        soffice.waitForFinished();
        return {};
    }
    std::filesystem::path csv = out / file.filename();
    csv.replace_extension(".csv");
    return ParseCsv(QString::fromStdString(TempFolder::ReadFile(csv)));
}

TEST(WorksExport, LibreOfficeReadsEveryFormatBackRowForRow)
{
    TempFolder folder;
    const std::string database = SampleDatabase();
    // The heading line takes index 0, so the first work stands at index 1.
    std::vector<std::vector<QString>> expected{
        {QStringLiteral("Okruh"), QStringLiteral("Název"), QStringLiteral("Příjmení"), QStringLiteral("Jméno"),
         QStringLiteral("Žánr"), QStringLiteral("Skupina"), QStringLiteral("Rok")}};
    for (const WorkRow& row : ExpectedRows()) {
        const auto cells = CellsOf(row);
        expected.emplace_back(cells.begin(), cells.end());
    }
    // The expected cells come from CellsOf itself. These two checks hold it to fixed texts, for
    // the genre of the first Čapek row and the year of "=Nic  víc ".
    ASSERT_EQ(expected[2][4], QStringLiteral("drama"));
    ASSERT_EQ(expected[5][6], QStringLiteral("-44"));
    for (const SheetFormat format : {SheetFormat::Csv, SheetFormat::Xlsx, SheetFormat::Ods}) {
        const char* name = format == SheetFormat::Csv ? "dila.csv" : format == SheetFormat::Xlsx ? "dila.xlsx" : "dila.ods";
        SCOPED_TRACE(name);
        const std::filesystem::path file = folder / name;
        ASSERT_EQ(FormatOfFile(file), format);
        // An empty list of topics exports them all. The count returned is of works' rows, without
        // the heading.
        EXPECT_EQ(ExportWorks(database, {}, file, format), 6);
        if (format == SheetFormat::Ods) {
            // The type stands first, uncompressed, at the place readers look.
            const std::string package = TempFolder::ReadFile(file);
            // A ZIP entry's local header takes 30 bytes, then comes its name, here 8 bytes long.
            // The content therefore starts at 38, provided that no extra field stands between.
            EXPECT_EQ(package.substr(30, 8), "mimetype");
            EXPECT_EQ(package.substr(38, 46), "application/vnd.oasis.opendocument.spreadsheet");
        }
        auto rows = ReadBackByLibreOffice(file, folder, format == SheetFormat::Csv);
        // Stops here, because rows[4] below would not exist in an empty result.
        ASSERT_FALSE(rows.empty()) << "LibreOffice could not read " << name;
        if (format == SheetFormat::Csv) {
            // What LibreOffice shows of a guarded text, the import reads back.
            EXPECT_EQ(rows[4][1], QStringLiteral("'-ismy"));
            // Fields without a guard pass through unchanged, so it is applied to all. The other
            // two formats are compared as they come, and a stray apostrophe in them would fail.
            for (auto& row : rows)
                for (QString& cell : row)
                    cell = WithoutFormulaGuard(cell);
        }
        EXPECT_EQ(rows, expected);
    }
}

TEST(WorksExport, AFailedExportLeavesTheTargetAsItWas)
{
    TempFolder folder;
    const std::string database = SampleDatabase();
    // A folder under the target's name cannot be written as a file, whatever rights the user
    // running the test has.
    std::filesystem::create_directories(folder / "slozka.ods");
    // The format is passed apart from the name, so each of the three writers can be tried on the
    // same target.
    for (const SheetFormat format : {SheetFormat::Csv, SheetFormat::Xlsx, SheetFormat::Ods}) {
        EXPECT_THROW(ExportWorks(database, {}, folder / "slozka.ods", format), FileError);
        EXPECT_TRUE(std::filesystem::is_directory(folder / "slozka.ods"));
    }
    EXPECT_FALSE(FormatOfFile("dila.txt"));
    // The extension is matched without regard to case.
    EXPECT_EQ(FormatOfFile("DILA.ODS"), SheetFormat::Ods);
}

TEST(WorksExport, AFullDiskLeavesTheOldSpreadsheetWhole)
{
    const FullDisk disk;
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    std::string database = SampleDatabase();
    // Each round adds a complete record with an empty first name, so the export has far more to
    // write than the short old file holds.
    for (int copy = 0; copy < 200; ++copy)
        database += "++\r\nDalší dílo " + std::to_string(copy) + "\r\nAutor\r\n\r\n";
    for (const char* name : {"dila.csv", "dila.xlsx", "dila.ods"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = disk.path() / name;
        // Only these bytes matter, not that they are no real spreadsheet. They must be on the disk
        // before Fill leaves no room for them.
        TempFolder::WriteFile(file, "stará tabulka");
        ASSERT_TRUE(disk.Fill());
        EXPECT_THROW(ExportWorks(database, {}, file, *FormatOfFile(file)), FileError);
        EXPECT_EQ(TempFolder::ReadFile(file), "stará tabulka");
        // Frees the space again; otherwise the next round could not write its old file.
        std::filesystem::remove(disk.path() / "filler");
    }
}

} // namespace
} // namespace verzant::works_export
