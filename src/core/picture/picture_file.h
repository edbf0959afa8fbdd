// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace verzant {

// A decoded picture: 0xAARRGGBB pixels, row-major, top row first. Every pixel
// is opaque; the background never shows through a picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The largest picture that is decoded, in pixels: 64 MiB of pixels. A header
// that claims more is refused before anything is allocated for it.
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{16} << 20;

// The size a picture has to cover when it is shown, in pixels.
struct CoverSize {
    int width = 0;
    int height = 0;
};

// Loads a picture, its kind chosen by the file's extension regardless of
// case: "jpg" and "jpeg" through libjpeg, "bmp" as a Windows bitmap (1, 4, 8,
// 16, 24 and 32 bits per pixel, uncompressed, with bit fields or run-length
// coded, bottom-up or top-down). Given a size to cover, a JPEG is decoded at
// the smallest of libjpeg's scales 1/2, 1/4 and 1/8 that still covers it.
// Throws FileError when the file cannot be read and std::runtime_error naming
// the file for any other extension, for a damaged or unsupported picture
// (also any damage libjpeg would only warn about) and for one of more than
// kMaxPicturePixels.
Picture LoadPictureFile(const std::filesystem::path& path, std::optional<CoverSize> cover = std::nullopt);

} // namespace verzant
