#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace verzant {

// A decoded picture: 0xAARRGGBB pixels, row-major, top row first. Every pixel
// is opaque; the background never shows through a picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The largest picture that loads, in pixels; a damaged header must not make
// the program allocate gigabytes.
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;

// Loads a picture, its kind chosen by the file's extension regardless of
// case: "jpg" and "jpeg" through libjpeg, "bmp" as a Windows bitmap (1, 4, 8,
// 16, 24 and 32 bits per pixel, uncompressed, with bit fields or run-length
// coded, bottom-up or top-down). Throws FileError when the file cannot be
// read and std::runtime_error naming the file for any other extension and for
// a damaged or unsupported picture.
Picture LoadPictureFile(const std::filesystem::path& path);

} // namespace verzant
