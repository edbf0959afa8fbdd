// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture/picture_file.h"
#include "picture_fixtures.h"
#include "temp_folder.h"
#include "text/file_error.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace verzant {
namespace {

using namespace picture_fixtures;

void ExpectPixelsNear(const Picture& actual, const Image& expected, int tolerance)
{
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        const std::uint32_t got = actual.pixels[i];
        const std::uint32_t want = expected.pixels[i];
        const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
        if (got >> 24 != 0xFF || !near(Red(got), Red(want)) || !near(Green(got), Green(want)) ||
            !near(Blue(got), Blue(want))) {
            ADD_FAILURE() << "pixel " << i % static_cast<std::size_t>(expected.width) << ", "
                          << i / static_cast<std::size_t>(expected.width) << " is " << std::hex << got
                          << ", expected " << want;
            return;
        }
    }
}

// ---------------------------------------------------------------- Decoding

struct DecodeCase {
    std::string name;
    std::string fileName;
    std::string bytes;
    Image expected;
    int tolerance = 0;

    friend void PrintTo(const DecodeCase& row, std::ostream* out) { *out << row.name; }
};

class PictureDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PictureDecodeTest, GivesThePixelsTopRowFirst)
{
    const DecodeCase& row = GetParam();
    TempFolder folder;
    const Picture picture = LoadPictureFile(folder.Write(row.fileName, row.bytes));
    ExpectPixelsNear(picture, row.expected, row.tolerance);
}

const std::vector<std::uint32_t> kSmallPalette{kBlack, kRed, kGreen, kBlue, kYellow, kWhite};

// The bottom row is skipped and shows the first palette colour.
const Image kRlePicture{5, 3, {kRed, kRed, kRed, kRed, kGreen,
                               kBlue, kYellow, kWhite, kBlue, kYellow,
                               kBlack, kBlack, kBlack, kBlack, kBlack}};
// Up one row; five indices as they are, padded; end of line; a run of four
// and a run of one; end of picture.
const std::string kRle8("\0\2\0\1" "\0\5\3\4\5\3\4\0" "\0\0" "\4\1\1\2" "\0\1", 20);
const std::string kRle4("\0\2\0\1" "\0\5\x34\x53\x40\0" "\0\0" "\4\x11\1\x20" "\0\1", 18);

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureDecodeTest,
    ::testing::Values(
        DecodeCase{"JpegRgb", "barvy.jpg", EncodeJpeg(kJpegColours, JpegKind::Rgb), kJpegColours, 8},
        DecodeCase{"JpegUpperCaseExtension", "BARVY.JPG", EncodeJpeg(kJpegColours, JpegKind::Rgb), kJpegColours, 8},
        DecodeCase{"JpegLongExtension", "barvy.JpEg", EncodeJpeg(kJpegColours, JpegKind::Rgb), kJpegColours, 8},
        DecodeCase{"JpegGreyscale", "sede.jpg", EncodeJpeg(kGreys, JpegKind::Grey), kGreys, 4},
        DecodeCase{"JpegAdobeCmyk", "tisk.jpg", EncodeJpeg(kInks, JpegKind::AdobeCmyk), kInks, 6},
        DecodeCase{"JpegAdobeYcck", "tisk.jpg", EncodeJpeg(kInks, JpegKind::AdobeYcck), kInks, 6},
        DecodeCase{"JpegCmykWithoutAdobeMarker", "tisk.jpg", EncodeJpeg(kInks, JpegKind::PlainCmyk), kInks, 6},
        DecodeCase{"Bmp24BottomUp", "obr.bmp", EncodeBmp(kSmall, {24}), kSmall},
        DecodeCase{"Bmp24TopDown", "obr.bmp", EncodeBmp(kSmall, {24, true}), kSmall},
        DecodeCase{"Bmp32IgnoresFourthByte", "OBR.BMP", EncodeBmp(kSmall, {32, true}), kSmall},
        DecodeCase{"Bmp16Bitfields", "obr.bmp", EncodeBmp(kSmall, {16}), kSmall},
        DecodeCase{"Bmp8Palette", "obr.bmp", EncodeBmp(kSmall, {8, false, kSmallPalette}), kSmall},
        DecodeCase{"Bmp8PaletteTopDown", "obr.bmp", EncodeBmp(kSmall, {8, true, kSmallPalette}), kSmall},
        DecodeCase{"Bmp4Palette", "obr.bmp", EncodeBmp(kSmall, {4, false, kSmallPalette}), kSmall},
        DecodeCase{"BmpRle8", "obr.bmp", EncodeBmp(kRlePicture, {8, false, kSmallPalette, kRle8}), kRlePicture},
        DecodeCase{"BmpRle4", "obr.bmp", EncodeBmp(kRlePicture, {4, false, kSmallPalette, kRle4}), kRlePicture},
        DecodeCase{"Bmp1Palette", "obr.bmp", EncodeBmp(kTwoColours, {1, false, {kWhite, kBlack}}), kTwoColours}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------- Failures

enum class Failure { FileAccess, Format };

struct FailureCase {
    std::string name;
    std::string fileName;
    std::optional<std::string> bytes; // no file at all when empty
    Failure failure;
    std::string reason = {};          // a part of the message, when it matters which check refused
    std::optional<CoverSize> cover = {};

    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

class PictureFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PictureFailureTest, ThrowsNamingTheFile)
{
    const FailureCase& row = GetParam();
    TempFolder folder;
    const auto path = row.bytes ? folder.Write(row.fileName, *row.bytes) : folder / row.fileName;
    try {
        LoadPictureFile(path, row.cover);
        FAIL() << "loaded";
    } catch (const FileError& error) {
        EXPECT_EQ(row.failure, Failure::FileAccess) << error.what();
        EXPECT_NE(std::string(error.what()).find(row.fileName), std::string::npos) << error.what();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(row.failure, Failure::Format) << error.what();
        EXPECT_NE(std::string(error.what()).find(row.fileName), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(row.reason), std::string::npos) << error.what();
    }
}

std::string Cut(std::string bytes, std::size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

std::string Patched(std::string bytes, std::size_t at, std::string_view with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

const std::string kJpeg = EncodeJpeg(kJpegColours, JpegKind::Rgb);
const std::string kNoisyJpeg = EncodeJpeg(Noise(64, 64), JpegKind::Rgb);
const std::string kBmp = EncodeBmp(kSmall, {8, false, kSmallPalette});

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureFailureTest,
    ::testing::Values(
        FailureCase{"MissingFile", "chybi.jpg", std::nullopt, Failure::FileAccess},
        FailureCase{"Png", "obr.png", kBmp, Failure::Format},
        FailureCase{"Gif", "obr.gif", kJpeg, Failure::Format},
        FailureCase{"NoExtension", "obr", kBmp, Failure::Format},
        FailureCase{"EmptyJpeg", "prazdny.jpg", "", Failure::Format},
        FailureCase{"BmpNamedJpg", "obr.jpg", kBmp, Failure::Format},
        FailureCase{"JpegCutInHeader", "obr.jpg", Cut(kJpeg, 100), Failure::Format},
        FailureCase{"JpegCutInData", "obr.jpg", Cut(kNoisyJpeg, kNoisyJpeg.size() * 3 / 4), Failure::Format},
        // A frame header of 10000 × 10000 over the data of a small picture:
        // refused before decoding at full size, and out of data at 1/8.
        FailureCase{"Jpeg10000SquareAtFullSize", "obr.jpg", WithJpegSize(kNoisyJpeg, 10000, 10000), Failure::Format,
                    "64 MB"},
        FailureCase{"Jpeg10000SquareScaled", "obr.jpg", WithJpegSize(kNoisyJpeg, 10000, 10000), Failure::Format,
                    "", CoverSize{536, 348}},
        FailureCase{"JpegTooLargeEvenAtOneEighth", "obr.jpg", WithJpegSize(kJpeg, 40000, 40000), Failure::Format,
                    "64 MB", CoverSize{536, 348}},
        // Libjpeg only warns of these and would fill the rest with grey.
        FailureCase{"JpegDataSegmentEndsEarly", "obr.jpg",
                    Cut(kNoisyJpeg, kNoisyJpeg.size() / 2) + "\xFF\xD9", Failure::Format, "premature end of data"},
        FailureCase{"JpegGarbageInData", "obr.jpg", Patched(kNoisyJpeg, kNoisyJpeg.size() / 2, "\xFF\xD0\xFF\xD7"),
                    Failure::Format, "Corrupt JPEG data"},
        FailureCase{"BmpWrongMagic", "obr.bmp", Patched(kBmp, 0, "MB"), Failure::Format},
        FailureCase{"BmpCutInPixels", "obr.bmp", Cut(kBmp, kBmp.size() - 1), Failure::Format},
        // A palette of 200 colours claimed in an 86-byte file.
        FailureCase{"BmpPaletteOverrunsFile", "obr.bmp", Patched(kBmp, 46, std::string("\xC8", 1)), Failure::Format},
        // The codes end before the top row.
        FailureCase{"BmpRleCut", "obr.bmp",
                    Cut(EncodeBmp(kRlePicture, {8, false, kSmallPalette, kRle8}), 14 + 40 + 24 + 14),
                    Failure::Format, "RLE"},
        // 20000 × 10000 with a 3 × 2 picture's data: refused before any
        // allocation, not as a short file.
        FailureCase{"BmpOver64MB", "obr.bmp", Patched(kBmp, 18, std::string("\x20\x4E\0\0\x10\x27\0\0", 8)),
                    Failure::Format, "64 MB"},
        // A few bytes of run-length codes for 10000 × 10000 pixels.
        FailureCase{"BmpRle10000Square", "obr.bmp",
                    EncodeBmp(Image{10000, 10000, {}}, {8, false, kSmallPalette, std::string("\0\1", 2)}),
                    Failure::Format, "64 MB"},
        FailureCase{"BmpOneRowOverTheLimit", "obr.bmp",
                    EncodeBmp(Image{4096, 4097, {}}, {8, false, kSmallPalette, std::string("\0\1", 2)}),
                    Failure::Format, "64 MB"}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------- Scaling

struct ScaleCase {
    std::string name;
    std::optional<CoverSize> cover;
    int width; // of the decoded picture; the file is 800 × 400
    int height;

    friend void PrintTo(const ScaleCase& row, std::ostream* out) { *out << row.name; }
};

class JpegScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(JpegScaleTest, DecodesAtTheSmallestScaleThatCovers)
{
    const ScaleCase& row = GetParam();
    static const std::string jpeg = EncodeJpeg(Image{800, 400, std::vector<std::uint32_t>(800 * 400, kBlue)},
                                               JpegKind::Rgb);
    TempFolder folder;
    const Picture picture = LoadPictureFile(folder.Write("velky.jpg", jpeg), row.cover);
    EXPECT_EQ(picture.width, row.width);
    EXPECT_EQ(picture.height, row.height);
    ExpectPixelsNear(picture, Image{row.width, row.height,
                                    std::vector<std::uint32_t>(static_cast<std::size_t>(row.width * row.height), kBlue)},
                     4);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, JpegScaleTest,
    ::testing::Values(ScaleCase{"FullSizeWithoutCover", std::nullopt, 800, 400},
                      ScaleCase{"OneEighthCoversExactly", CoverSize{100, 50}, 100, 50},
                      ScaleCase{"OneQuarterForTheHeight", CoverSize{100, 51}, 200, 100},
                      ScaleCase{"OneHalf", CoverSize{201, 100}, 400, 200},
                      ScaleCase{"FullSizeWhenHalfIsShort", CoverSize{401, 10}, 800, 400},
                      ScaleCase{"FullSizeForALargerCover", CoverSize{1000, 1000}, 800, 400}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace verzant
