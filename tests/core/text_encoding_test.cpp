// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/scan/marker_reader.h"
#include "database/works_scans.h"
#include "qt_printing.h"
#include "temp_folder.h"
#include "text/file_error.h"
#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace verzant {
namespace {

struct DetectCase {
    std::string name;
    std::string bytes;
    TextEncoding encoding;

    friend void PrintTo(const DetectCase& row, std::ostream* out) { *out << row.name; }
};

class DetectEncodingTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectEncodingTest, OfBytes)
{
    EXPECT_EQ(DetectEncoding(GetParam().bytes), GetParam().encoding);
}

// The file is read in chunks as far as the rule needs: it must decide alike.
TEST_P(DetectEncodingTest, OfFile)
{
    TempFolder folder;
    EXPECT_EQ(DetectFileEncoding(folder.Write("verzant.ini", GetParam().bytes)), GetParam().encoding);
}

// The works database's reader tells it from the chunk it starts with, and
// reads on beside it only when that chunk decides nothing; its reading is
// the same after.
TEST_P(DetectEncodingTest, OfMarkerReader)
{
    TempFolder folder;
    const auto file = folder.Write("verzant.ini", GetParam().bytes + "\r\n++\r\n");
    MarkerReader reader(file);
    EXPECT_EQ(reader.Encoding(), DetectFileEncoding(file));
    int markers = 0;
    for (MarkerReader::Marker marker; (marker = reader.NextMarker()) != MarkerReader::Marker::None;)
        markers += marker == MarkerReader::Marker::Record ? 1 : 0;
    EXPECT_EQ(markers, CountWorks(file));
}

// Past the first chunk the file is read in, whatever its exact size.
const std::string kAscii(100'000, 'a');
// The works database's reader reads 128 KiB at a time.
const std::string kAsciiChunk(128 * 1024, 'a');

using enum TextEncoding;

INSTANTIATE_TEST_SUITE_P(
    Rule, DetectEncodingTest,
    ::testing::Values(
        DetectCase{"Empty", "", Cp1250},
        DetectCase{"AsciiOnly", "-*-\r\nAntika\r\n", Cp1250},
        DetectCase{"ByteOrderMark", "\xEF\xBB\xBF-*-\r\n", Utf8},
        DetectCase{"ByteOrderMarkBeforeCp1250Letters", "\xEF\xBB\xBF\xC8" "apek", Utf8},
        DetectCase{"Cp1250Czech", "++\r\nM\xE1j\r\nM\xE1" "cha\r\n", Cp1250},
        DetectCase{"Utf8Czech", "++\r\nM\xC3\xA1j\r\n", Utf8},
        DetectCase{"IsolatedC4BeforeAsciiLetter", "\xC4" "ab \xC4\x8C", Cp1250},
        DetectCase{"Cp1250CapitalBeforeAscii", "\xC8" "apek", Cp1250},
        DetectCase{"ThreeBytes", "\xE2\x80\x9E" "a", Utf8},
        DetectCase{"FourBytes", "\xF0\x9F\x98\x80", Utf8},
        DetectCase{"Overlong", "\xC0\x80", Cp1250},
        DetectCase{"OverlongThreeBytes", "\xE0\x80\x80", Cp1250},
        DetectCase{"Surrogate", "\xED\xA0\x80", Cp1250},
        DetectCase{"BeyondUnicode", "\xF4\x90\x80\x80", Cp1250},
        DetectCase{"ContinuationFirst", "\x9A\xC3\xA1", Cp1250},
        DetectCase{"CutByEndOfFile", "abc\xC3", Cp1250},
        DetectCase{"CutByCtrlZ", "abc\xC3\x1A\xA1", Cp1250},
        DetectCase{"AfterCtrlZNotRead", "abc\x1A\xC3\xA1", Cp1250},
        DetectCase{"FarIntoFile", kAscii + "\xC5\xA1", Utf8},
        DetectCase{"SequenceOverChunks", std::string(16 * 1024 - 1, 'a') + "\xE2\x80\x9E", Utf8},
        DetectCase{"Cp1250FarIntoFile", kAscii + "\xE8" "ap", Cp1250},
        DetectCase{"PastReaderChunk", kAsciiChunk + kAscii + "\xC5\xA1", Utf8},
        DetectCase{"SequenceOverReaderChunk", kAsciiChunk.substr(1) + "\xE2\x80\x9E", Utf8},
        DetectCase{"Cp1250PastReaderChunk", kAsciiChunk + "\xE8" "ap", Cp1250},
        DetectCase{"CtrlZPastReaderChunk", kAsciiChunk + "\x1A\xC5\xA1", Cp1250}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return info.param.name; });

TEST(DetectEncoding, MissingFileThrows)
{
    TempFolder folder;
    EXPECT_THROW(DetectFileEncoding(folder / "missing.ini"), FileError);
    // A folder where the file is expected cannot be read, also by root.
    EXPECT_THROW(DetectFileEncoding(folder.path()), FileError);
}

TEST(TextEncoding, DecodesAndEncodesBothEncodings)
{
    const QString czech = QString::fromUtf8("Žluťoučký kůň – „Čapek“");
    EXPECT_EQ(EncodeText(czech, Utf8), czech.toStdString());
    EXPECT_EQ(DecodeText(czech.toStdString(), Utf8), czech);
    EXPECT_EQ(EncodeText(czech, Cp1250), "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x96 \x84\xC8" "apek\x93");
    EXPECT_EQ(DecodeText(EncodeText(czech, Cp1250), Cp1250), czech);
    EXPECT_STREQ(EncodingName(Utf8), "UTF-8");
    EXPECT_STREQ(EncodingName(Cp1250), "windows-1250");
}

} // namespace
} // namespace verzant
