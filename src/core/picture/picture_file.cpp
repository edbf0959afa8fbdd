// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_file.h"

#include "text/file_error.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <jpeglib.h>
#include <jerror.h>

namespace verzant {

namespace {

// Far above any background picture, and enough for the largest bitmap that
// passes the pixel limit (4 bytes a pixel, headers and palette).
constexpr std::uintmax_t kMaxFileSize = kMaxPicturePixels * 4 + (std::uintmax_t{1} << 20);

[[noreturn]] void ThrowPictureError(const std::filesystem::path& path, const std::string& reason)
{
    throw std::runtime_error("Obrázek \"" + path.string() + "\" nelze načíst: " + reason);
}

void CheckPictureSize(const std::filesystem::path& path, std::int64_t width, std::int64_t height)
{
    if (width * height > kMaxPicturePixels) {
        ThrowPictureError(path, "obrázek " + std::to_string(width) + " × " + std::to_string(height) +
                                    " bodů by zabral víc než 64 MB paměti");
    }
}

std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (!extension.empty())
        extension.erase(0, 1); // the dot
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

private:
    int fd_;
};

// The whole file in memory, so that the decoders below never touch the file
// and it is closed whatever happens to the picture.
std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowFileError(path, "otevřít");
    const Descriptor closer(fd);

    struct stat status {};
    if (::fstat(fd, &status) != 0)
        ThrowFileError(path, "číst");
    const bool regular = S_ISREG(status.st_mode);
    if (regular && static_cast<std::uintmax_t>(status.st_size) > kMaxFileSize)
        ThrowPictureError(path, "soubor je příliš velký");

    // One byte more than the size, so that the end shows without growing.
    std::vector<unsigned char> bytes(regular ? static_cast<std::size_t>(status.st_size) + 1 : 65536);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > kMaxFileSize)
                ThrowPictureError(path, "soubor je příliš velký");
            bytes.resize(used * 2);
        }
        const ssize_t count = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(path, "číst");
        }
        if (count == 0)
            break;
        used += static_cast<std::size_t>(count);
    }
    bytes.resize(used);
    return bytes;
}

// ------------------------------------------------------------------- JPEG

struct JpegErrors {
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char* message;
};

enum class JpegOutcome { Done, Damaged, TooLarge, OutOfMemory };

// Everything the decoder touches outside libjpeg. It lives in the caller's
// frame, so nothing the longjmp skips over has a destructor or is left
// indeterminate.
struct JpegJob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::vector<std::uint32_t>* pixels = nullptr;
    bool scaled = false; // to the cover size
    CoverSize cover;
    jpeg_decompress_struct info;
    JpegErrors errors;
    int width = 0;
    int height = 0;
    char message[JMSG_LENGTH_MAX] = {};
};

void FailJpeg(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Every warning about damaged data refuses the file: libjpeg would go on and
// fill what it lost with grey. Only the two warnings about codes it does not
// know pass, and nothing goes to the standard error output.
void OnJpegMessage(j_common_ptr info, int level)
{
    const int code = info->err->msg_code;
    if (level < 0 && code != JWRN_JFIF_MAJOR && code != JWRN_ADOBE_XFORM)
        FailJpeg(info);
}

bool AllocatePixels(std::vector<std::uint32_t>& pixels, std::size_t count) noexcept
{
    try {
        pixels.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// libjpeg writes the alpha byte as 0xFF; the byte order that makes a native
// 0xAARRGGBB word depends on the machine.
constexpr J_COLOR_SPACE kNativeArgb = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Photoshop, which writes nearly every CMYK JPEG and marks its files with an
// Adobe marker, stores the inks inverted (0 is full ink). Without the marker
// the values are taken as plain ink amounts. No colour profile is applied.
void CmykRowToArgb(const JSAMPLE* cmyk, std::uint32_t* out, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        unsigned light[4];
        for (int i = 0; i < 4; ++i)
            light[i] = inverted ? cmyk[i] : 255u - cmyk[i];
        const unsigned k = light[3];
        const unsigned r = (light[0] * k + 127) / 255;
        const unsigned g = (light[1] * k + 127) / 255;
        const unsigned b = (light[2] * k + 127) / 255;
        out[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

// C-style on purpose: libjpeg reports errors by the longjmp in FailJpeg, and
// this frame holds nothing with a destructor.
JpegOutcome DecodeJpeg(JpegJob& job) noexcept
{
    jpeg_decompress_struct& info = job.info;
    // Zeroed so that jpeg_destroy_decompress has nothing to free when the
    // creation itself fails.
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = FailJpeg;
    job.errors.manager.emit_message = OnJpegMessage;
    job.errors.message = job.message;
    if (setjmp(job.errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::Damaged;
    }

    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, job.data, static_cast<unsigned long>(job.size));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : kNativeArgb;
    // The DCT decodes straight at 1/8, 1/4 or 1/2 for a fraction of the work
    // and memory; the largest denominator that still covers wins.
    info.scale_num = 1;
    for (unsigned denominator = job.scaled ? 8 : 1;; denominator /= 2) {
        info.scale_denom = denominator;
        jpeg_calc_output_dimensions(&info);
        if (denominator == 1 || (info.output_width >= static_cast<JDIMENSION>(job.cover.width) &&
                                 info.output_height >= static_cast<JDIMENSION>(job.cover.height)))
            break;
    }
    job.width = static_cast<int>(info.output_width);
    job.height = static_cast<int>(info.output_height);

    const auto pixelCount = std::int64_t{job.width} * job.height;
    if (pixelCount > kMaxPicturePixels) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::TooLarge;
    }
    if (!AllocatePixels(*job.pixels, static_cast<std::size_t>(pixelCount))) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::OutOfMemory;
    }

    jpeg_start_decompress(&info);
    // Freed with the decompressor.
    JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                          info.output_width * 4, 1)
                              : nullptr;
    while (info.output_scanline < info.output_height) {
        std::uint32_t* target = job.pixels->data() + std::size_t{info.output_scanline} * info.output_width;
        if (cmyk) {
            jpeg_read_scanlines(&info, cmykRow, 1);
            CmykRowToArgb(cmykRow[0], target, info.output_width, info.saw_Adobe_marker);
        } else {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(target);
            jpeg_read_scanlines(&info, &row, 1);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegOutcome::Done;
}

Picture LoadJpeg(const std::filesystem::path& path, const std::vector<unsigned char>& bytes,
                 std::optional<CoverSize> cover)
{
    Picture picture;
    JpegJob job;
    job.scaled = cover.has_value();
    job.cover = cover.value_or(CoverSize{});
    job.data = bytes.data();
    job.size = bytes.size();
    job.pixels = &picture.pixels;
    switch (DecodeJpeg(job)) {
    case JpegOutcome::Done:
        picture.width = job.width;
        picture.height = job.height;
        return picture;
    case JpegOutcome::TooLarge:
        CheckPictureSize(path, job.width, job.height);
        break;
    case JpegOutcome::OutOfMemory:
        throw std::bad_alloc();
    case JpegOutcome::Damaged:
        break;
    }
    ThrowPictureError(path, std::string("poškozený nebo nepodporovaný JPEG (") + job.message + ")");
}

// --------------------------------------------------------------------- BMP

std::uint16_t Read16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Read32(const unsigned char* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// One colour channel of a 16- or 32-bit pixel, scaled to 0..255.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask)
        , shift_(mask == 0 ? 0 : std::countr_zero(mask))
        , maximum_(mask == 0 ? 1 : (std::uint64_t{mask} >> shift_))
    {
    }

    std::uint32_t operator()(std::uint32_t pixel) const
    {
        const std::uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<std::uint32_t>((value * 255 + maximum_ / 2) / maximum_);
    }

private:
    std::uint32_t mask_;
    int shift_;
    std::uint64_t maximum_;
};

// Run-length coded palette indices, bottom row first; 4-bit runs alternate
// the two halves of their byte. Pixels the codes skip show the first palette
// colour.
void DecodeRle(const std::filesystem::path& path, const unsigned char* data, std::size_t size, unsigned bitsPerPixel,
               const std::vector<std::uint32_t>& palette, Picture& picture)
{
    const std::int64_t width = picture.width;
    const std::int64_t height = picture.height;
    picture.pixels.assign(static_cast<std::size_t>(width * height), palette[0]);
    std::int64_t x = 0;
    std::int64_t row = 0; // from the bottom
    const auto put = [&](unsigned index) {
        if (x < width && row < height)
            picture.pixels[static_cast<std::size_t>((height - 1 - row) * width + x)] = palette[index];
        ++x;
    };
    const auto nibble = [](unsigned byte, unsigned i) { return i % 2 == 0 ? byte >> 4 : byte & 0xF; };
    const auto need = [&](std::size_t at, std::size_t count) {
        if (count > size - at)
            ThrowPictureError(path, "kódování RLE končí před koncem obrázku");
    };

    std::size_t at = 0;
    while (at < size || row < height) {
        need(at, 2);
        const unsigned count = data[at];
        const unsigned code = data[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(bitsPerPixel == 8 ? code : nibble(code, i));
        } else if (code == 0) { // end of line
            x = 0;
            ++row;
        } else if (code == 1) { // end of picture
            break;
        } else if (code == 2) { // move right and up
            need(at, 2);
            x += data[at];
            row += data[at + 1];
            at += 2;
        } else { // `code` indices as they are, padded to 16 bits
            const std::size_t bytes = bitsPerPixel == 8 ? code : (code + 1) / 2;
            need(at, bytes);
            for (unsigned i = 0; i < code; ++i)
                put(bitsPerPixel == 8 ? data[at + i] : nibble(data[at + i / 2], i));
            at += std::min(bytes + bytes % 2, size - at);
        }
    }
}

Picture LoadBmp(const std::filesystem::path& path, const std::vector<unsigned char>& file)
{
    constexpr std::size_t kFileHeaderSize = 14;
    const std::size_t size = file.size();
    if (size < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M')
        ThrowPictureError(path, "není to bitmapa BMP");
    const std::uint32_t dataOffset = Read32(&file[10]);
    const std::uint32_t headerSize = Read32(&file[14]);
    if (headerSize != 12 && headerSize < 40)
        ThrowPictureError(path, "neznámá hlavička bitmapy (" + std::to_string(headerSize) + " bajtů)");
    if (headerSize > size - kFileHeaderSize)
        ThrowPictureError(path, "soubor je kratší, než udává jeho hlavička");
    const unsigned char* header = &file[kFileHeaderSize];

    // The old OS/2 header has 16-bit sizes, always bottom-up, and a palette
    // of three-byte entries.
    const bool core = headerSize == 12;
    std::int64_t width = core ? Read16(header + 4) : static_cast<std::int32_t>(Read32(header + 4));
    std::int64_t height = core ? Read16(header + 6) : static_cast<std::int32_t>(Read32(header + 8));
    const unsigned bitsPerPixel = Read16(header + (core ? 10 : 14));
    const std::uint32_t compression = core ? kBiRgb : Read32(header + 16);
    const std::uint32_t colorsUsed = core ? 0 : Read32(header + 32);
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    if (width <= 0 || height == 0)
        ThrowPictureError(path, "neplatné rozměry bitmapy");
    CheckPictureSize(path, width, height);

    switch (bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        ThrowPictureError(path, "nepodporovaná barevná hloubka bitmapy (" + std::to_string(bitsPerPixel) + " bitů)");
    }

    std::size_t paletteOffset = kFileHeaderSize + headerSize;
    std::uint32_t masks[3] = {};
    if (compression == kBiRgb) {
        const bool fiveBits = bitsPerPixel == 16;
        masks[0] = fiveBits ? 0x7C00 : 0xFF0000;
        masks[1] = fiveBits ? 0x03E0 : 0x00FF00;
        masks[2] = fiveBits ? 0x001F : 0x0000FF;
    } else if (compression == kBiBitfields && (bitsPerPixel == 16 || bitsPerPixel == 32)) {
        // The masks end the longer headers, or follow the 40-byte one.
        const unsigned char* at = header + 40;
        if (headerSize == 40) {
            paletteOffset += 12;
            if (paletteOffset > size)
                ThrowPictureError(path, "soubor je kratší, než udává jeho hlavička");
        } else if (headerSize < 52) {
            ThrowPictureError(path, "bitmapa s bitovými maskami nemá masky");
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = Read32(at + 4 * i);
    } else if ((compression == kBiRle8 && bitsPerPixel == 8) || (compression == kBiRle4 && bitsPerPixel == 4)) {
        if (topDown)
            ThrowPictureError(path, "bitmapa komprimovaná RLE nemůže být uložena shora dolů");
    } else {
        ThrowPictureError(path, "nepodporovaná komprese bitmapy (" + std::to_string(compression) + ")");
    }

    // Entries past the stored palette show black.
    std::vector<std::uint32_t> palette;
    if (bitsPerPixel <= 8) {
        const std::size_t capacity = std::size_t{1} << bitsPerPixel;
        const std::size_t count = colorsUsed == 0 ? capacity : std::min<std::size_t>(colorsUsed, capacity);
        const std::size_t entrySize = core ? 3 : 4;
        if (paletteOffset + count * entrySize > size)
            ThrowPictureError(path, "soubor je kratší, než udává jeho hlavička");
        palette.assign(capacity, 0xFF000000u);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* entry = &file[paletteOffset + i * entrySize];
            palette[i] = 0xFF000000u | std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0];
        }
    }

    if (dataOffset > size)
        ThrowPictureError(path, "soubor je kratší, než udává jeho hlavička");
    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    if (compression == kBiRle8 || compression == kBiRle4) {
        DecodeRle(path, &file[dataOffset], size - dataOffset, bitsPerPixel, palette, picture);
        return picture;
    }

    // Rows are padded to whole 32-bit words.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    if (stride * static_cast<std::uint64_t>(height) > size - dataOffset)
        ThrowPictureError(path, "soubor je kratší, než udává jeho hlavička");

    picture.pixels.resize(static_cast<std::size_t>(width * height));
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    const unsigned indexMask = bitsPerPixel <= 8 ? (1u << bitsPerPixel) - 1 : 0;
    for (std::int64_t row = 0; row < height; ++row) {
        const unsigned char* in = &file[dataOffset + static_cast<std::size_t>(row * stride)];
        const std::int64_t y = topDown ? row : height - 1 - row;
        std::uint32_t* out = &picture.pixels[static_cast<std::size_t>(y * width)];
        for (std::int64_t x = 0; x < width; ++x) {
            switch (bitsPerPixel) {
            case 1: case 4: case 8: {
                // The leftmost pixel sits in the highest bits of its byte.
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * bitsPerPixel;
                const unsigned shift = 8 - bitsPerPixel - static_cast<unsigned>(bit % 8);
                out[x] = palette[(in[bit / 8] >> shift) & indexMask];
                break;
            }
            case 24: {
                const unsigned char* p = in + 3 * x;
                out[x] = 0xFF000000u | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
                break;
            }
            default: {
                // The fourth byte of a 32-bit pixel is unused, as the system
                // draws such bitmaps: the picture stays opaque.
                const std::uint32_t value = bitsPerPixel == 16 ? Read16(in + 2 * x) : Read32(in + 4 * x);
                out[x] = 0xFF000000u | red(value) << 16 | green(value) << 8 | blue(value);
                break;
            }
            }
        }
    }
    return picture;
}

} // namespace

Picture LoadPictureFile(const std::filesystem::path& path, std::optional<CoverSize> cover)
{
    const std::string extension = LowerExtension(path);
    const bool jpeg = extension == "jpg" || extension == "jpeg";
    if (!jpeg && extension != "bmp") {
        ThrowPictureError(path, extension.empty()
                                    ? std::string("soubor nemá příponu obrázku (bmp, jpg)")
                                    : "nepodporovaný druh obrázku \"." + extension + "\" (jen bmp a jpg)");
    }
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    return jpeg ? LoadJpeg(path, bytes, cover) : LoadBmp(path, bytes);
}

} // namespace verzant
