// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures written byte by byte for the tests: JPEGs through libjpeg's
// compressor, Windows bitmaps by hand, and the colours they hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <jpeglib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace picture_fixtures {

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

inline Image Noise(int width, int height)
{
    Image image{width, height, {}};
    std::uint32_t state = 12345;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245u + 12345u;
        image.pixels.push_back(0xFF000000u | (state >> 8 & 0xFFFFFF));
    }
    return image;
}

inline std::uint8_t Red(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 16); }
inline std::uint8_t Green(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 8); }
inline std::uint8_t Blue(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel); }

enum class JpegKind { Rgb, Grey, AdobeCmyk, AdobeYcck, PlainCmyk };

// Written with libjpeg's compressor at full quality and without chroma
// subsampling, so that the decoded colours stay close to the source.
inline std::string EncodeJpeg(const Image& image, JpegKind kind)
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
inline std::string WithJpegSize(std::string jpeg, unsigned width, unsigned height)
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

inline void Put16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

inline void Put32(std::string& out, std::uint32_t value)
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
inline std::string EncodeBmp(const Image& image, const BmpLayout& layout)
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

} // namespace picture_fixtures
