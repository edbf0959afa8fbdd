#include "picture/picture_file.h"
#include "temp_folder.h"
#include "text/file_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace verzant {
namespace {

// ---------------------------------------------------------------- Fixtures

// What a fixture holds and what must come back from it.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

// Three wide, so that every bitmap row but the 32-bit one needs padding, and
// no two pixels alike, so that a mirrored or shifted row shows.
const Image kSmall{3, 2, {kRed, kGreen, kBlue, kYellow, kWhite, kBlack}};

const Image kJpegColours{4, 3, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue, kGreen, kGreen, kYellow, kYellow}};

const Image kGreys{4, 1, {0xFF000000, 0xFF404040, 0xFFA0A0A0, 0xFFFFFFFF}};

// Colours that need black ink as well as the other three.
const Image kInks{4, 1, {0xFF800000, 0xFF008080, 0xFF4080C0, 0xFFFFFFFF}};

// Ten wide: the second byte of a 1-bit row holds two pixels.
const Image kTwoColours{
    10, 2,
    {kWhite, kBlack, kBlack, kWhite, kWhite, kWhite, kBlack, kWhite, kBlack, kWhite,
     kBlack, kBlack, kWhite, kWhite, kBlack, kWhite, kWhite, kWhite, kWhite, kBlack}};

Image Noise(int width, int height)
{
    Image image{width, height, {}};
    std::uint32_t state = 12345;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245u + 12345u;
        image.pixels.push_back(0xFF000000u | (state >> 8 & 0xFFFFFF));
    }
    return image;
}

std::uint8_t Red(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 16); }
std::uint8_t Green(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 8); }
std::uint8_t Blue(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel); }

enum class JpegKind { Rgb, Grey, AdobeCmyk, AdobeYcck, PlainCmyk };

// Written with libjpeg's compressor at full quality and without chroma
// subsampling, so that the decoded colours stay close to the source.
std::string EncodeJpeg(const Image& image, JpegKind kind)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    const bool cmyk = kind == JpegKind::AdobeCmyk || kind == JpegKind::AdobeYcck || kind == JpegKind::PlainCmyk;
    info.input_components = kind == JpegKind::Grey ? 1 : cmyk ? 4 : 3;
    info.in_color_space = kind == JpegKind::Grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (kind == JpegKind::AdobeYcck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    if (kind == JpegKind::PlainCmyk)
        info.write_Adobe_marker = FALSE;
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);

    std::vector<JSAMPLE> row;
    for (int y = 0; y < image.height; ++y) {
        row.clear();
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            const int r = Red(pixel), g = Green(pixel), b = Blue(pixel);
            if (kind == JpegKind::Grey) {
                row.push_back(static_cast<JSAMPLE>(r));
            } else if (cmyk) {
                const int light = std::max({r, g, b});
                const auto ink = [light](int value) {
                    return light == 0 ? 0 : ((light - value) * 255 + light / 2) / light;
                };
                const int inks[4] = {ink(r), ink(g), ink(b), 255 - light};
                // Adobe files store the inks inverted.
                for (const int value : inks)
                    row.push_back(static_cast<JSAMPLE>(kind == JpegKind::PlainCmyk ? value : 255 - value));
            } else {
                row.insert(row.end(), {static_cast<JSAMPLE>(r), static_cast<JSAMPLE>(g), static_cast<JSAMPLE>(b)});
            }
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

// The same JPEG with its frame header claiming another size.
std::string WithJpegSize(std::string jpeg, unsigned width, unsigned height)
{
    const auto byte = [&jpeg](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    for (std::size_t i = 2; i + 9 < jpeg.size(); i += 2 + (byte(i + 2) << 8 | byte(i + 3))) {
        if (byte(i + 1) == 0xC0) {
            jpeg[i + 5] = static_cast<char>(height >> 8), jpeg[i + 6] = static_cast<char>(height);
            jpeg[i + 7] = static_cast<char>(width >> 8), jpeg[i + 8] = static_cast<char>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

void Put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

struct BmpLayout {
    int bitsPerPixel = 24;
    bool topDown = false;
    std::vector<std::uint32_t> palette = {}; // for 8 bits and fewer
    std::string rle = {};                     // run-length coded pixels, written as given
};

// A Windows bitmap with a 40-byte header, written byte by byte. 16-bit
// pictures use bit fields (5-6-5); 32-bit ones leave the fourth byte zero.
// With run-length coded pixels, the image gives only the size.
std::string EncodeBmp(const Image& image, const BmpLayout& layout)
{
    const int bits = layout.bitsPerPixel;
    const bool bitfields = bits == 16;
    const std::uint32_t stride = static_cast<std::uint32_t>((image.width * bits + 31) / 32 * 4);
    const auto dataSize = layout.rle.empty() ? stride * static_cast<std::uint32_t>(image.height)
                                             : static_cast<std::uint32_t>(layout.rle.size());
    const std::uint32_t compression = bitfields ? 3 : layout.rle.empty() ? 0 : bits == 8 ? 1 : 2;
    const std::uint32_t dataOffset =
        static_cast<std::uint32_t>(14 + 40 + (bitfields ? 12 : 0) + 4 * layout.palette.size());
    std::string out = "BM";
    Put32(out, dataOffset + dataSize);
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(layout.topDown ? -image.height : image.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, compression);
    Put32(out, dataSize);
    Put32(out, 2835), Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(layout.palette.size()));
    Put32(out, 0);
    if (bitfields)
        Put32(out, 0xF800), Put32(out, 0x07E0), Put32(out, 0x001F);
    for (const std::uint32_t colour : layout.palette)
        Put32(out, colour & 0xFFFFFF);
    if (!layout.rle.empty())
        return out + layout.rle;

    for (int row = 0; row < image.height; ++row) {
        const int y = layout.topDown ? row : image.height - 1 - row;
        std::string line;
        unsigned accumulator = 0;
        int used = 0;
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            if (bits <= 8) {
                const auto found = std::find(layout.palette.begin(), layout.palette.end(), pixel);
                EXPECT_NE(found, layout.palette.end()) << "colour not in the palette";
                accumulator = accumulator << bits | static_cast<unsigned>(found - layout.palette.begin());
                if ((used += bits) == 8)
                    line += static_cast<char>(accumulator), accumulator = 0, used = 0;
            } else if (bits == 16) {
                Put16(line, static_cast<std::uint32_t>(Red(pixel) >> 3 << 11 | Green(pixel) >> 2 << 5 |
                                                       Blue(pixel) >> 3));
            } else {
                line += static_cast<char>(Blue(pixel));
                line += static_cast<char>(Green(pixel));
                line += static_cast<char>(Red(pixel));
                if (bits == 32)
                    line += '\0';
            }
        }
        if (used > 0)
            line += static_cast<char>(accumulator << (8 - used));
        line.resize(stride, '\0');
        out += line;
    }
    return out;
}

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

    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

class PictureFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PictureFailureTest, ThrowsNamingTheFile)
{
    const FailureCase& row = GetParam();
    TempFolder folder;
    const auto path = row.bytes ? folder.Write(row.fileName, *row.bytes) : folder / row.fileName;
    try {
        LoadPictureFile(path);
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
        FailureCase{"JpegOver100Megapixels", "obr.jpg", WithJpegSize(kJpeg, 20000, 10000), Failure::Format,
                    "100 megapixel"},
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
        FailureCase{"BmpOver100Megapixels", "obr.bmp", Patched(kBmp, 18, std::string("\x20\x4E\0\0\x10\x27\0\0", 8)),
                    Failure::Format, "100 megapixel"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace verzant
