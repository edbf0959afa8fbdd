// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_printing.h"
#include "temp_folder.h"
#include "text/chunk_buffer.h"
#include "text/cp1250.h"
#include "text/file_error.h"
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace verzant {
namespace {

// Runs LineReader, ChunkBuffer and the windows-1250 conversions over bytes whose result is written
// out beside them or worked out by a plain model. One table of LineCase rows feeds three tests, so
// reading line by line, through ForEachLine and from a pipe must give the same lines. The longer
// tests then mix the ways of reading, cross many block borders and cut the file while it is open.
// Files lie in a TempFolder that each test makes for itself.
std::vector<std::string> ReadAllLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    LineReader reader(file);
    while (!reader.AtEnd()) {
        lines.push_back(reader.ReadLine());
    }
    return lines;
}

// ---------------------------------------------------------------- LineReader

struct LineCase {
    std::string name;
    std::string bytes;
    // The expected lines without their ends. An empty list means no line at all, which is not the
    // same as one empty line.
    std::vector<std::string> lines;

    friend void PrintTo(const LineCase& row, std::ostream* out) { *out << row.name; }
};

class LineReaderTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineReaderTest, SplitsBytesIntoLines)
{
    const LineCase& row = GetParam();
    TempFolder folder;
    const auto file = folder.Write("lines.txt", row.bytes);

    LineReader reader(file);
    std::vector<std::string> lines;
    // An empty string can be a real empty line, so the end is told by AtEnd and not by what a read
    // returns.
    while (!reader.AtEnd()) {
        lines.push_back(reader.ReadLine());
    }
    EXPECT_EQ(lines, row.lines);

    // Past the end every read gives an empty line and the end stays.
    EXPECT_EQ(reader.NextLine(), "");
    EXPECT_EQ(reader.NextLine(), "");
    EXPECT_TRUE(reader.AtEnd());
}

TEST_P(LineReaderTest, ForEachLineGivesSameLines)
{
    const LineCase& row = GetParam();
    TempFolder folder;
    LineReader reader(folder.Write("lines.txt", row.bytes));
    std::vector<std::string> lines;
    reader.ForEachLine([&](std::string_view line) {
        // The line comes as a view, so its bytes are copied while the callback still runs.
        lines.emplace_back(line);
        return true;
    });
    EXPECT_EQ(lines, row.lines);
    EXPECT_TRUE(reader.AtEnd());
}

// A file that cannot be mapped is read with read(), whose blocks come in
// whatever sizes the pipe hands over.
TEST_P(LineReaderTest, PipeGivesSameLines)
{
    const LineCase& row = GetParam();
    TempFolder folder;
    const auto pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The reader stops at a Ctrl+Z and closes the pipe while the writer may
    // still be writing.
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    // Opening a FIFO blocks until its other end is opened too, so the writer needs a thread of its
    // own.
    std::thread writer([&] {
        std::ofstream out(pipe, std::ios::binary);
        // 4099 is 3 more than 4096, so the ends of the pieces drift against blocks of a power of
        // two. Once the reader has closed the pipe, a write fails and the test of the stream ends
        // the loop. An empty row writes nothing, and the reader meets the end at once.
        for (std::size_t done = 0; done < row.bytes.size() && out; done += 4099) {
            out.write(row.bytes.data() + done,
                      static_cast<std::streamsize>(std::min<std::size_t>(4099, row.bytes.size() - done)));
            // Each piece is pushed out by itself instead of being gathered in the stream's buffer.
            out.flush();
        }
    });
    std::vector<std::string> lines;
    {
        // The reader must be gone before the join: after a Ctrl+Z it leaves bytes unread, and a
        // writer waiting on a full pipe would otherwise never finish.
        LineReader reader(pipe);
        reader.ForEachLine([&](std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
    }
    writer.join();
    // Put back after the join, since until then the writer may still hit the closed pipe.
    std::signal(SIGPIPE, oldPipeHandler);
    EXPECT_EQ(lines, row.lines);
}

// Comfortably beyond the reader's block, whatever its exact size.
const std::string kLong(200'000, 'x');
// Sized so that, with blocks of 32 or 64 KiB, the CR is the last byte of a
// block and its LF the first byte of the next; and likewise for the reads of
// 128 KiB.
const std::string kToBlockEnd(64 * 1024 - 1, 'y');
// 131071 bytes, so the CR stands at offset 131071 and the LF at 131072.
const std::string kToChunkEnd(128 * 1024 - 1, 'y');

// A Ctrl+Z ends the file but keeps what its line already holds: "b" before it is a line, while
// nothing between the last LF and the Ctrl+Z gives no line. Literals such as "\x1a" "c" are split
// because a hex escape would take the following c as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LineReaderTest,
    ::testing::Values(
        LineCase{"EmptyFile", "", {}},
        LineCase{"LfEnds", "a\nb\n", {"a", "b"}},
        LineCase{"CrLfEnds", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"MixedEnds", "a\r\nb\nc\r\nd\n", {"a", "b", "c", "d"}},
        LineCase{"EmptyLinesKept", "\n\r\n\n", {"", "", ""}},
        LineCase{"BlanksKept", "  a b \t\r\n", {"  a b \t"}},
        LineCase{"LoneCrDropped", "a\rb\nc\r\n", {"ab", "c"}},
        LineCase{"CrBeforeCrLfDropped", "a\r\r\nb\n", {"a", "b"}},
        LineCase{"CrOnlyFileIsOneLine", "-*-\rName\r++\r", {"-*-Name++"}},
        LineCase{"LastLineWithoutEnd", "a\r\nlast", {"a", "last"}},
        LineCase{"LastLineEndsInLoneCr", "a\nb\r", {"a", "b"}},
        LineCase{"CtrlZEndsFile", "a\nb\x1a" "c\nd\n", {"a", "b"}},
        LineCase{"CtrlZAtLineStart", "a\r\n\x1a" "b\r\n", {"a"}},
        LineCase{"CtrlZFirst", "\x1a" "a\n", {}},
        LineCase{"LongerThanBlock", kLong + "\r\nnext\n", {kLong, "next"}},
        LineCase{"LongLastLineWithoutEnd", "a\n" + kLong, {"a", kLong}},
        LineCase{"LongLineWithLoneCrs", kLong + "\r" + kLong + "\n", {kLong + kLong}},
        LineCase{"CrLfSplitByBlock", kToBlockEnd + "\r\nz\r\n", {kToBlockEnd, "z"}},
        LineCase{"CrLfSplitByChunk", kToChunkEnd + "\r\nz\r\n", {kToChunkEnd, "z"}},
        LineCase{"CtrlZInLaterBlock", kLong + "\nb\x1a" "c\n", {kLong, "b"}},
        LineCase{"ByteOrderMarkPassedOver", "\xEF\xBB\xBF-*-\r\nx\r\n", {"-*-", "x"}},
        LineCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
        LineCase{"ByteOrderMarkLaterKept", "a\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// Many short lines across many block borders, against a plain model: split
// at LF, drop every CR. Stretches of CR LF only, of lone CRs and of LF only
// follow each other, so blocks of every kind meet.
TEST(LineReader, AgreesWithModelAcrossBlocks)
{
    // The seed is fixed and the standard defines mt19937's numbers, so every run reads the same
    // bytes.
    std::mt19937 random(2024);
    std::string bytes;
    // Each letter of ends is one equally likely line end, C for CR LF and L for LF, so "CL" mixes
    // them evenly. Lines have 0 to 39 characters, so empty ones occur too. A stretch may run up to
    // 40 bytes past its size, as its last line is finished.
    const auto addStretch = [&](std::string_view inLine, std::string_view ends, std::size_t size) {
        const std::size_t stop = bytes.size() + size;
        while (bytes.size() < stop) {
            const auto length = random() % 40;
            for (std::size_t i = 0; i < length; ++i) {
                bytes.push_back(inLine[random() % inLine.size()]);
            }
            bytes += ends[random() % ends.size()] == 'C' ? "\r\n" : "\n";
        }
    };
    addStretch("ab ", "C", 150'000);
    addStretch("ab \r", "CL", 150'000);
    addStretch("ab ", "L", 150'000);
    addStretch("ab ", "CL", 150'000);
    // Text after the last LF keeps the model right: it opens a new line at each LF, and without
    // the tail it would expect one empty line too many. The CR at the very end must vanish.
    bytes += "tail\r";

    std::vector<std::string> expected(1);
    for (const char c : bytes) {
        if (c == '\n') {
            expected.emplace_back();
        } else if (c != '\r') {
            expected.back().push_back(c);
        }
    }

    TempFolder folder;
    const auto file = folder.Write("many.txt", bytes);
    EXPECT_EQ(ReadAllLines(file), expected);
}

// Stopping ForEachLine and going on with NextLine (and the other way round)
// loses or repeats no line, within a block and at block borders.
TEST(LineReader, ForEachLineAndNextLineTakeTurns)
{
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 20'000; ++i) {
        expected.push_back("line " + std::to_string(i));
        bytes += expected.back() + (i % 3 == 0 ? "\n" : "\r\n");
    }
    TempFolder folder;
    LineReader reader(folder.Write("turns.txt", bytes));

    std::vector<std::string> lines;
    std::size_t turn = 1;
    while (!reader.AtEnd()) {
        // Runs of 1 to 997 lines: the first takes 2, the second 3, and when turn is 997 the
        // remainder is 0 and the run is a single line.
        std::size_t left = 1 + turn++ % 997; // runs of varying length
        reader.ForEachLine([&](std::string_view line) {
            lines.emplace_back(line);
            // The line for which this returns false has already been taken, so the ReadLine below
            // must give the one after it.
            return --left > 0;
        });
        // The run may have stopped exactly on the last line, and a read past the end would add an
        // empty line that the file does not have.
        if (!reader.AtEnd()) {
            lines.push_back(reader.ReadLine());
        }
    }
    EXPECT_EQ(lines, expected);
}

TEST(LineReader, MissingFileThrowsFileErrorNamingPath)
{
    TempFolder folder;
    const auto missing = folder / "missing.ini";
    try {
        LineReader reader(missing);
        // Leaves the test at once; only a missing error gets here.
        FAIL() << "no error for a missing file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), missing);
        const std::string message = error.what();
        // The message must name the path and give the reason in Czech, here that the file or
        // folder does not exist.
        EXPECT_NE(message.find(missing.string()), std::string::npos) << message;
        EXPECT_NE(message.find("soubor nebo složka neexistuje"), std::string::npos) << message;
    }
}

TEST(LineReader, FileCutShortWhileReadEndsWhereTheFileEnds)
{
    TempFolder folder;
    const std::string record = "++\r\nDílo\r\nAutor\r\n\r\n";
    std::string text;
    // A record is 20 bytes in UTF-8, so this makes 104858 records, or 419432 lines, the bound that
    // the count at the end must stay below.
    while (text.size() < 2 * 1024 * 1024) {
        text += record;
    }
    const auto path = folder.Write("verzant.ini", text);
    LineReader reader(path);
    // The first line is read before the cut, so the reader is already at work on the long file.
    EXPECT_EQ(reader.NextLine(), "++");
    // Ten bytes end inside the second line. Touching a mapped page that lies wholly past the new
    // end raises SIGBUS, so the loop below also shows that the reader lives through the cut.
    std::filesystem::resize_file(path, 10);
    std::size_t lines = 1;
    while (!reader.AtEnd()) {
        reader.NextLine();
        ++lines;
    }
    // What was read before the cut, and nothing of what is gone.
    EXPECT_LT(lines, text.size() / record.size() * 4);
}

// ---------------------------------------------------------------- ChunkBuffer

TEST(ChunkBuffer, ChunkIsAlignedWithZeroedRoomAroundIt)
{
    struct Rooms {
        std::size_t before, size, after;
    };
    // Odd rooms such as 3 and 65 would push the chunk off its alignment if only the start of the
    // allocation were aligned.
    for (const Rooms rooms : {Rooms{0, 128 * 1024, 64}, Rooms{256, 4096 + 17, 128}, Rooms{3, 1, 0},
                              Rooms{65, 100, 7}}) {
        SCOPED_TRACE(testing::Message() << rooms.before << " " << rooms.size << " " << rooms.after);
        // Several at once, so that the allocations do not all start alike.
        std::vector<ChunkBuffer> buffers;
        // The vector grows without a reserve, so earlier buffers are handed over to new storage
        // and must keep their chunk and size.
        for (int i = 0; i < 8; ++i) {
            buffers.emplace_back(rooms.before, rooms.size, rooms.after);
        }
        for (const ChunkBuffer& buffer : buffers) {
            const char* const chunk = buffer.Chunk();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(chunk) % ChunkBuffer::kAlignment, 0u);
            EXPECT_EQ(buffer.ChunkSize(), rooms.size);
            const std::string zeros(rooms.before + rooms.size + rooms.after, '\0');
            EXPECT_EQ(std::string(chunk - rooms.before, zeros.size()), zeros);
            // Holds covers the room before the chunk and the chunk itself, but not the room after
            // it. With a room of 3 and a size of 1, it takes in chunk - 3 up to chunk, and chunk +
            // 1 is outside.
            EXPECT_TRUE(buffer.Holds(chunk - rooms.before));
            EXPECT_TRUE(buffer.Holds(chunk + rooms.size - 1));
            EXPECT_FALSE(buffer.Holds(chunk + rooms.size));
        }
    }
}

TEST(ChunkBuffer, ReadsAChunkAtATimeAndThrowsOnAReadError)
{
    TempFolder folder;
    const auto path = folder.Write("verzant.ini", "0123456789");
    const ChunkBuffer buffer(16, 4, 64);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string read;
    // Zero means the end of the file. Each read starts again at the chunk's first byte, so its
    // bytes are appended before the next one; full reads of the ten bytes give 4, 4, 2 and then 0.
    while (const std::size_t count = buffer.Read(fd, path)) {
        EXPECT_LE(count, 4u);
        read.append(buffer.Chunk(), count);
    }
    ::close(fd);
    EXPECT_EQ(read, "0123456789");

    // A folder can be opened for reading, but read() on it fails, which gives a read error without
    // any special set-up.
    const int folderFd = ::open(folder.path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    try {
        buffer.Read(folderFd, folder.path());
        // ADD_FAILURE does not return, so the descriptor is still closed below.
        ADD_FAILURE() << "no error for reading a folder";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), folder.path());
    }
    ::close(folderFd);
}

// ---------------------------------------------------------------- Code page

std::string AllBytes()
{
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    return bytes;
}

TEST(Cp1250, AllBytesSurviveRoundTrip)
{
    const std::string bytes = AllBytes();
    const QString text = FromCp1250(bytes);
    ASSERT_EQ(text.size(), 256);
    // 256 different characters: no two bytes share one, without which the way back could not
    // restore them.
    EXPECT_EQ(std::set<char16_t>(text.utf16(), text.utf16() + text.size()).size(), 256u);
    EXPECT_EQ(ToCp1250(text), bytes);
}

TEST(Cp1250, CzechLettersAndUnassignedBytes)
{
    EXPECT_EQ(FromCp1250("\xC8\xE8\xD8\xF8\xD9\xF9\xCC\xEC\x8A\x9A\x8E\x9E"),
              QString::fromUtf8("ČčŘřŮůĚěŠšŽž"));
    EXPECT_EQ(FromCp1250("\x80\x96\x84\x93\x99"), QString::fromUtf8("€–„“™"));
    // A byte to which the code page assigns nothing becomes the control character of the same
    // value, 0x81 giving U+0081, so it survives the round trip.
    EXPECT_EQ(FromCp1250("\x81\x83\x88\x90\x98"),
              QString(QChar(0x81)) + QChar(0x83) + QChar(0x88) + QChar(0x90) + QChar(0x98));
    EXPECT_EQ(ToCp1250(QString::fromUtf8("Čapek, Dvořák")), "\xC8" "apek, Dvo\xF8\xE1k");
}

TEST(Cp1250, CharactersOutsideBecomeQuestionMarks)
{
    // One '?' per character, also for one outside the BMP.
    EXPECT_EQ(ToCp1250(QString::fromUtf8("a日ø😀b")), "a???b");
}

TEST(Cp1250, CzechUpperFoldsDiacritics)
{
    // Letters become capitals and keep their accents.
    EXPECT_EQ(CzechUpper(QString::fromUtf8("čřůěžšýáíéďťňó mácha")),
              QString::fromUtf8("ČŘŮĚŽŠÝÁÍÉĎŤŇÓ MÁCHA"));
    // Both cases of the same four letters meet in one text, so comparing such results ignores
    // case.
    EXPECT_EQ(CzechUpper(FromCp1250("\xE8\xF8\xF9\xEC")), CzechUpper(FromCp1250("\xC8\xD8\xD9\xCC")));
}

} // namespace
} // namespace verzant
