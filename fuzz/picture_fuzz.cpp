// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The picture decoders on any bytes: a picture within the limit or an error,
// nothing else. The file name (and so the decoder) comes from the build:
// PICTURE_NAME is "fuzz.bmp" or "fuzz.jpg".
#include "fuzz_file.h"
#include "picture/picture_file.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses between full size and a cover size.
    const bool scaled = data[0] % 2 == 1;
    const auto path = verzant::fuzz::WriteInput(PICTURE_NAME, verzant::fuzz::AsText(data + 1, size - 1));
    try {
        const verzant::Picture picture =
            verzant::LoadPictureFile(path, scaled ? std::optional(verzant::CoverSize{536, 348}) : std::nullopt);
        const auto pixels = static_cast<std::int64_t>(picture.width) * picture.height;
        if (picture.width <= 0 || picture.height <= 0 || pixels > verzant::kMaxPicturePixels ||
            picture.pixels.size() != static_cast<std::size_t>(pixels))
            std::abort();
        for (const std::uint32_t pixel : picture.pixels)
            if (pixel >> 24 != 0xFF)
                std::abort(); // every pixel opaque
    } catch (const std::runtime_error&) {
        // A refused picture: the program says so and goes on.
    }
    return 0;
}
