// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "full_disk.h"
#include "temp_folder.h"
#include "text/file_error.h"
#include "works_editing/works_checks.h"
#include "works_editing/works_document.h"
#include "works_editing/works_edits.h"
#include "works_editing/works_filter.h"
#include "works_editing/works_save.h"

#include <gtest/gtest.h>

#include <QUndoStack>
#include <fstream>
#include <sstream>
#include <string>

namespace verzant::works_editing {
namespace {

// Runs a works database from raw bytes through the parsed document, undoable edits, checks and the
// search filter, then back to bytes or onto a disk. Most tests start from the bytes of kFixture:
// an edit may change only the lines it concerns, and undoing must give the fixture back exactly.
// Edits are made through an object built over a document and an undo stack, and the tests read the
// outcome from those two. Topics and works are addressed by zero-based position, so every move,
// insertion or deletion shifts the positions that later calls must use.
std::string ReadFile(const std::filesystem::path& file)
{
    // Binary mode keeps CR LF and Ctrl+Z as they stand, which the byte comparisons need. A file
    // that cannot be opened gives an empty string, not an error.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// UTF-8 source text -> code page 1250 bytes, as written (line ends given).
std::string Cp(const char* text)
{
    return EncodeText(QString::fromUtf8(text), TextEncoding::Cp1250);
}

// Two topics, a work of two authors, facts, a note, and lines a teacher left
// where the grammar ignores them; its last line has no line end.
const std::string kFixture = Cp("-*-\r\nRealismus\r\n\r\n# poznámka učitelky\r\n"
                                 "++\r\nR.U.R.\r\nČapek\r\nKarel\r\n\r\n#žánr: drama; skupina: 4\r\n\r\n"
                                 "++\r\nBylo nás pět\r\nPoláček\r\nKarel\r\n"
                                 "++\r\nBylo nás pět\r\nPoláček\r\nK.\r\n  \r\n"
                                 "-*-\r\nRomantismus\r\n++\r\nMáj\r\nMácha\r\nKarel Hynek\r\n#rok: 1836");

TEST(WorksDocument, UnchangedDocumentsWriteBackTheirBytes)
{
    const std::string shipped = ReadFile(VERZANT_SHIPPED_DATABASE);
    // Without this guard a file that failed to open would be read as empty, and the round trip
    // would pass by comparing nothing with nothing.
    ASSERT_GT(shipped.size(), 10000u);
    const std::string odd[] = {
        kFixture,
        "",
        "\xEF\xBB\xBF-*-\nT\xC3\xA9ma\n++\nA\nB\n\n",                  // UTF-8 with LF ends
        "++\r\nA\r\nB\r\n",                                             // no topics, cut short
        "-*-\r\n++\r\nA\r\nB\r\nC\r\n-*-\r\n",                          // headers without names
        "x\r\n-*-\r\nT\r\n++\r\nA\r\n++\r\nA\rB\r\nC\r\nD\r\n\x1A junk", // stray marker, lone CR, Ctrl+Z
    };
    EXPECT_EQ(WorksDocument::FromBytes(shipped).ToBytes(), shipped);
    for (const std::string& bytes : odd)
        EXPECT_EQ(WorksDocument::FromBytes(bytes).ToBytes(), bytes) << bytes;

    const WorksDocument document = WorksDocument::FromBytes(kFixture);
    ASSERT_EQ(document.TopicCount(), 2);
    EXPECT_EQ(document.TopicName(0), QStringLiteral("Realismus"));
    // Three ++ records stand under Realismus, but the two titled Bylo nás pět differ only in the
    // author and make one work, so the count is 2.
    ASSERT_EQ(document.WorkCount(0), 2);
    const WorkValues rur = document.Values(0, 0);
    EXPECT_EQ(rur.title, QStringLiteral("R.U.R."));
    EXPECT_EQ(rur.authors, (std::vector<Author>{{QStringLiteral("Čapek"), QStringLiteral("Karel")}}));
    EXPECT_EQ(rur.facts.genre, catalogue::Genre::Drama);
    EXPECT_EQ(document.Values(0, 1).authors.size(), 2u);
    // The year comes from the last line of the fixture, which has no line end and must still be
    // read.
    EXPECT_EQ(document.Values(1, 0).facts.year, 1836);
}

// Applies each edit, checks the lines it touched, undoes all and redoes all.
TEST(WorksEdits, EachEditTouchesItsLinesAndUndoRestoresTheBytes)
{
    WorksDocument document = WorksDocument::FromBytes(kFixture);
    QUndoStack stack;
    WorksEdits edits(document, stack);

    // This is a copy: changing it leaves the document alone until ChangeWork hands it back.
    WorkValues rur = document.Values(0, 0);
    rur.title = QStringLiteral("R. U. R.");
    rur.facts.year = 1920;
    edits.ChangeWork(0, 0, rur);
    // Two lines differ from the fixture: the title, and the facts line with the year added after
    // the group. The teacher's note, the line of blanks and the missing last line end must
    // survive.
    EXPECT_EQ(document.ToBytes(),
              Cp("-*-\r\nRealismus\r\n\r\n# poznámka učitelky\r\n"
                 "++\r\nR. U. R.\r\nČapek\r\nKarel\r\n\r\n#žánr: drama; skupina: 4; rok: 1920\r\n\r\n"
                 "++\r\nBylo nás pět\r\nPoláček\r\nKarel\r\n"
                 "++\r\nBylo nás pět\r\nPoláček\r\nK.\r\n  \r\n"
                 "-*-\r\nRomantismus\r\n++\r\nMáj\r\nMácha\r\nKarel Hynek\r\n#rok: 1836"));

    // A second author and facts for a work that had none; one author fewer.
    WorkValues bylo = document.Values(0, 1);
    bylo.authors = {{QStringLiteral("Poláček"), QStringLiteral("Karel")}};
    bylo.facts.genre = catalogue::Genre::Prose;
    edits.ChangeWork(0, 1, bylo);
    WorkValues maj = document.Values(1, 0);
    maj.authors.push_back({QStringLiteral("Mácha"), QStringLiteral("K. H.")});
    edits.ChangeWork(1, 0, maj);
    // The moved lines have no line end of their own. Carried over as they are, "#rok: 1836" would
    // run into the next ++ marker and the reread below would fail.
    edits.MoveWork(1, 0, 0, 0); // Máj, the file's last lines, to the top
    // The move left topic 1 without works, so the new one goes in at position 0.
    edits.AddWork(1, 0, {QStringLiteral("Kytice"), {{QStringLiteral("Erben"), QStringLiteral("Karel Jaromír")}}, {}});
    edits.RenameTopic(1, QStringLiteral("Romantismus 19. století"));
    // Position 2 is one past the last of the two topics, so this appends.
    edits.AddTopic(2, QStringLiteral("Baroko"));
    edits.MoveTopic(2, 0);
    // Baroko now stands first, so topic 1 is Realismus with Máj, R. U. R. and Bylo nás pět; work 2
    // is the last of them.
    edits.DeleteWork(1, 2);
    // Topic 2 is the renamed Romantismus, which goes together with Kytice. Baroko and Realismus
    // remain.
    edits.DeleteTopic(2);

    // Parsing the written bytes afresh checks what a file would hold, not just the state in
    // memory.
    const WorksDocument reread = WorksDocument::FromBytes(document.ToBytes());
    ASSERT_EQ(reread.TopicCount(), 2);
    EXPECT_EQ(reread.TopicName(0), QStringLiteral("Baroko"));
    ASSERT_EQ(reread.WorkCount(1), 2);
    EXPECT_EQ(reread.Values(1, 0).title, QStringLiteral("Máj"));
    EXPECT_EQ(reread.Values(1, 0).authors.size(), 2u);
    EXPECT_EQ(reread.Values(1, 0).facts.year, 1836); // the facts stay under the last record
    EXPECT_EQ(reread.Values(1, 1).title, QStringLiteral("R. U. R."));
    EXPECT_EQ(CheckDatabaseBytes(document.ToBytes()).Count(Severity::Error), 0);

    const std::string edited = document.ToBytes();
    while (stack.canUndo())
        stack.undo();
    EXPECT_EQ(document.ToBytes(), kFixture);
    // Nothing may be pushed between the undoing and the redoing, as a push makes QUndoStack drop
    // the undone commands.
    while (stack.canRedo())
        stack.redo();
    EXPECT_EQ(document.ToBytes(), edited);
}

// A collection's parts are no fact the editor shows: changing its genre keeps them.
TEST(WorksEdits, ChangingACollectionsFactsKeepsItsParts)
{
    WorksDocument document = WorksDocument::FromBytes(
        Cp("-*-\r\nRomantismus\r\n++\r\nKytice\r\nErben\r\nKarel Jaromír\r\n"
           "#žánr: próza; skupina: 2; části: Polednice, Vodník\r\n"));
    QUndoStack stack;
    WorksEdits edits(document, stack);
    WorkValues kytice = document.Values(0, 0);
    kytice.facts.genre = catalogue::Genre::Poetry;
    edits.ChangeWork(0, 0, kytice);
    // Only "próza" may turn into "poezie"; the order and spacing of the other entries are compared
    // too.
    EXPECT_EQ(document.ToBytes(), Cp("-*-\r\nRomantismus\r\n++\r\nKytice\r\nErben\r\nKarel Jaromír\r\n"
                                     "#žánr: poezie; skupina: 2; části: Polednice, Vodník\r\n"));
}

TEST(WorksChecks, ProblemsStandAtTheirWorks)
{
    WorksDocument document = WorksDocument::FromBytes(kFixture);
    QUndoStack stack;
    WorksEdits edits(document, stack);
    WorkValues maj = document.Values(1, 0);
    maj.title = QStringLiteral("R.U.R."); // a title in two topics
    maj.facts.genre.reset();
    edits.ChangeWork(1, 0, maj);
    bool twoTopics = false;
    for (const PlacedProblem& placed : CheckDocument(document)) {
        // The problem is recognised by a word of its Czech message, so rewording that message can
        // break this test. Other problems may be listed as well, in any order.
        if (placed.problem.text.contains(QStringLiteral("okruh"))) {
            twoTopics = twoTopics || placed.place == Place{1, 0};
        }
    }
    EXPECT_TRUE(twoTopics);
}

TEST(WorksFilter, FindsTitlesAndAuthorsWithoutCaseOrDiacritics)
{
    const WorksDocument document = WorksDocument::FromBytes(kFixture);
    WorksFilter filter;
    // Build has to come before Matches. The places found are positions in this document, which
    // titles() uses to look the titles up.
    filter.Build(document);
    const auto titles = [&](const char* typed) {
        QStringList found;
        for (const Place& place : filter.Matches(QString::fromUtf8(typed)))
            found << document.Values(place.topic, place.work).title;
        return found.join(u'|');
    };
    EXPECT_EQ(titles(""), QStringLiteral("R.U.R.|Bylo nás pět|Máj"));
    EXPECT_EQ(titles("k"), QStringLiteral("R.U.R.|Bylo nás pět|Máj")); // Karel
    EXPECT_EQ(titles("ka"), QStringLiteral("R.U.R.|Bylo nás pět|Máj"));
    EXPECT_EQ(titles("kar"), QStringLiteral("R.U.R.|Bylo nás pět|Máj"));
    // Karel is a first name in all three works; the H after the blank leaves only Karel Hynek.
    EXPECT_EQ(titles("KAREL H"), QStringLiteral("Máj"));
    EXPECT_EQ(titles("capek"), QStringLiteral("R.U.R."));
    // The match may begin inside a title and run across a word break.
    EXPECT_EQ(titles("nas pe"), QStringLiteral("Bylo nás pět"));
    EXPECT_EQ(titles("maj"), QStringLiteral("Máj"));
    EXPECT_EQ(titles("a"), QStringLiteral("R.U.R.|Bylo nás pět|Máj")); // a shorter text after a longer one
    EXPECT_EQ(titles("xyz"), QString());
}

TEST(WorksDocument, CharactersCodePage1250CannotHoldAreKeptUntilSavedAsUtf8)
{
    WorksDocument document = WorksDocument::FromBytes(kFixture);
    QUndoStack stack;
    WorksEdits edits(document, stack);
    WorkValues maj = document.Values(1, 0);
    maj.authors[0].firstName = QStringLiteral("Karel Hynek ☺");
    edits.ChangeWork(1, 0, maj);
    const auto found = document.FirstUnencodable();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->character, QStringLiteral("☺"));
    EXPECT_EQ(found->where, QStringLiteral("Máj"));
    EXPECT_EQ(document.Values(1, 0).authors[0].firstName, QStringLiteral("Karel Hynek ☺"));

    // The text stays the same; what changes is the encoding ToBytes writes.
    document.ConvertTo(TextEncoding::Utf8);
    EXPECT_FALSE(document.FirstUnencodable());
    const std::string utf8 = document.ToBytes();
    EXPECT_EQ(DetectEncoding(utf8), TextEncoding::Utf8);
    const WorksDocument reread = WorksDocument::FromBytes(utf8);
    EXPECT_EQ(reread.Values(1, 0).authors[0].firstName, QStringLiteral("Karel Hynek ☺"));
    // This title was never edited. It would come back garbled if the conversion reached only
    // changed lines.
    EXPECT_EQ(reread.Values(0, 1).title, QStringLiteral("Bylo nás pět"));
}

TEST(WorksSave, KeepsTheOldFileAsADatedBackup)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", kFixture);
    // A fixed time makes the backup's name predictable: 9:30 on 3 January 2027 gives
    // 2027-01-03-0930.
    const QDateTime time(QDate(2027, 1, 3), QTime(9, 30));
    const SavedDatabase saved = SaveDatabase(file, "new", time);
    ASSERT_TRUE(saved.backup);
    EXPECT_EQ(saved.backup->filename(), "verzant.ini.2027-01-03-0930.bak");
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(ReadFile(*saved.backup), kFixture);
    // A second save in the same minute keeps the first backup.
    SaveDatabase(file, "newer", time);
    EXPECT_EQ(ReadFile(*saved.backup), kFixture);
    EXPECT_EQ(ReadFile(file), "newer");
    // No file before: nothing to keep.
    EXPECT_FALSE(SaveDatabase(folder / "new.ini", "x", time).backup);
}

TEST(WorksSave, AFullDiskLeavesTheOldFileWhole)
{
    FullDisk disk("256k");
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    const auto file = disk.path() / "verzant.ini";
    {
        // The inner block closes the stream, so the old file is fully written before Fill takes
        // the remaining space.
        std::ofstream out(file, std::ios::binary);
        out << kFixture;
    }
    ASSERT_TRUE(disk.Fill());
    // At 200 KiB this cannot fit into the little space that the old file itself occupies.
    const std::string big(200 * 1024, 'x');
    // The attempts are a minute apart, 9:30 and 9:31, so their backup names would differ. The
    // second must fail the same way and still find the old file whole.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDateTime time(QDate(2027, 1, 3), QTime(9, 30 + attempt));
        EXPECT_THROW(SaveDatabase(file, big, time), FileError);
        EXPECT_EQ(ReadFile(file), kFixture);
    }
}

} // namespace
} // namespace verzant::works_editing
