// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_reader.h"

#include "file_error.h"
#include "text_encoding.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verzant {

namespace {

// The block scan loads 64 bytes at a time and masks off the bits past the
// block's end; the buffer has room for the last load after its end.
constexpr std::size_t kWindowSize = 64;
// Read at a time: small enough to stay in the L2 cache while it is scanned,
// and the memory a scan uses does not grow with the file.
constexpr std::size_t kReadSize = 128 * 1024;
constexpr char kEndOfFileMark = 26; // Ctrl+Z

// The memory of the longest line over blocks read so far, handed from one
// reader of the thread to the next: each scan of a file with a line of
// megabytes would otherwise allocate that much fresh memory, growing it step
// by step, and have the system map every page of it again. Kept only up to
// kMaxSpareLine, so that one absurd file does not hold memory for good.
thread_local std::string spareLongLine;
constexpr std::size_t kMaxSpareLine = 64 * 1024 * 1024;

struct WindowBits {
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
    bool mayHoldMark = false;
};

// The lowest set bit's place; any value below 64 for no bit.
inline unsigned LowestBit(std::uint64_t bits)
{
    return static_cast<unsigned>(__builtin_ctzll(bits | (std::uint64_t{1} << 63)));
}

// Writes an entry for each LF of a window: its place and, in bit 15, whether
// a CR stands before it (the low 16 bits of crLf >> place << 15). Eight at a
// time whatever the number of LFs, so that the loop does not branch on every
// line end; entries written beyond the count are overwritten later.
[[gnu::always_inline]] inline void WriteLineEnds(std::uint16_t* out, std::uint64_t lf, std::uint64_t crLf,
                                                 std::uint16_t base)
{
    const auto lineEnd = [&] {
        const unsigned place = LowestBit(lf);
        lf &= lf - 1;
        return static_cast<std::uint16_t>((base + place) | ((crLf >> place) << 15));
    };
    const int count = std::popcount(lf);
    for (int i = 0; i < 8; ++i) {
        out[i] = lineEnd();
    }
    if (count > 8) [[unlikely]] {
        for (int i = 8; i < count; ++i) {
            out[i] = lineEnd();
        }
    }
}

// A window scan: the LF and CR bytes among the 64 bytes at `bytes` as bit
// masks, and whether a Ctrl+Z may be among them; then the line ends written.
struct Sse2Window {
    static WindowBits Scan(const char* bytes)
    {
        WindowBits bits;
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i mark = _mm_set1_epi8(kEndOfFileMark);
        __m128i marks = _mm_setzero_si128();
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
            const auto lfMask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf)));
            const auto crMask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)));
            bits.lf |= std::uint64_t{lfMask} << (16 * i);
            bits.cr |= std::uint64_t{crMask} << (16 * i);
            marks = _mm_or_si128(marks, _mm_cmpeq_epi8(chunk, mark));
        }
        bits.mayHoldMark = _mm_movemask_epi8(marks) != 0;
#else
        for (std::size_t i = 0; i < kWindowSize; ++i) {
            bits.lf |= std::uint64_t{bytes[i] == '\n'} << i;
            bits.cr |= std::uint64_t{bytes[i] == '\r'} << i;
            bits.mayHoldMark |= bytes[i] == kEndOfFileMark;
        }
#endif
        return bits;
    }

    static void Write(std::uint16_t* out, std::uint64_t lf, std::uint64_t crLf, std::uint16_t base)
    {
        WriteLineEnds(out, lf, crLf, base);
    }
};

struct BlockLines {
    std::size_t size = 0;     // shortened at a Ctrl+Z
    std::size_t lineEnds = 0; // entries written
    bool endMark = false;     // a Ctrl+Z ends the file in this block
    bool loneCr = false;      // a CR not followed by LF
};

// One pass over the block finds every line end, the lone CRs and a Ctrl+Z,
// so that a line then costs a few instructions instead of a search.
template <typename Window>
[[gnu::always_inline]] inline BlockLines FindLineEnds(const char* data, std::size_t size, std::uint16_t* ends)
{
    BlockLines found;
    std::uint64_t crAtEndOfLastWindow = 0;
    std::uint64_t loneCrs = 0;
    std::size_t count = 0;
    for (std::size_t base = 0; base < size; base += kWindowSize) {
        WindowBits bits = Window::Scan(data + base);
        std::size_t valid = std::min(kWindowSize, size - base);
        if (bits.mayHoldMark) [[unlikely]] {
            if (const void* mark = std::memchr(data + base, kEndOfFileMark, valid)) {
                valid = static_cast<std::size_t>(static_cast<const char*>(mark) - data) - base;
                size = base + valid;
                found.endMark = true;
            }
        }
        // Bit p: the byte before p is a CR.
        const std::uint64_t crBefore = (bits.cr << 1) | crAtEndOfLastWindow;
        crAtEndOfLastWindow = bits.cr >> 63;
        if (valid < kWindowSize) {
            const std::uint64_t inBlock = (std::uint64_t{1} << valid) - 1;
            bits.lf &= inBlock;
            // A CR last in the block is left out: its line goes on in the
            // next block and is assembled separately.
            loneCrs |= crBefore & ~bits.lf & inBlock;
        } else {
            loneCrs |= crBefore & ~bits.lf;
        }
        Window::Write(ends + count, bits.lf, crBefore & bits.lf, static_cast<std::uint16_t>(base));
        count += static_cast<std::size_t>(std::popcount(bits.lf));
    }
    found.size = size;
    found.lineEnds = count;
    found.loneCr = loneCrs != 0;
    return found;
}

BlockLines FindLineEndsSse2(const char* data, std::size_t size, std::uint16_t* ends)
{
    return FindLineEnds<Sse2Window>(data, size, ends);
}

#if defined(__x86_64__)
// Nearly every processor without AVX2 has POPCNT; without it each count of
// a window's line ends is a call into the compiler's library.
[[gnu::target("popcnt"), gnu::flatten]] BlockLines FindLineEndsSse2Popcnt(const char* data, std::size_t size,
                                                                        std::uint16_t* ends)
{
    return FindLineEnds<Sse2Window>(data, size, ends);
}

#define VERZANT_AVX2 "avx2,bmi,bmi2,popcnt"
#define VERZANT_AVX512 "avx512f,avx512bw,avx512vbmi2,avx2,bmi,bmi2,popcnt"

struct Avx2Window {
    [[gnu::target(VERZANT_AVX2)]] static WindowBits Scan(const char* bytes)
    {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i cr = _mm256_set1_epi8('\r');
        const auto lfLow = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf)));
        const auto lfHigh = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)));
        const auto crLow = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr)));
        const auto crHigh = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr)));
        WindowBits bits;
        bits.lf = lfLow | std::uint64_t{lfHigh} << 32;
        bits.cr = crLow | std::uint64_t{crHigh} << 32;
        const __m256i mark = _mm256_set1_epi8(kEndOfFileMark);
        const __m256i marks = _mm256_or_si256(_mm256_cmpeq_epi8(low, mark), _mm256_cmpeq_epi8(high, mark));
        bits.mayHoldMark = !_mm256_testz_si256(marks, marks);
        return bits;
    }

    // As WriteLineEnds, with the instructions of BMI.
    [[gnu::target(VERZANT_AVX2)]] static void Write(std::uint16_t* out, std::uint64_t lf, std::uint64_t crLf,
                                                    std::uint16_t base)
    {
        const int count = std::popcount(lf);
        for (int i = 0; i < 8; ++i) {
            // tzcnt gives 64 once no LF is left; that entry is overwritten
            // later, and the mask keeps its shift defined.
            const auto place = static_cast<unsigned>(_tzcnt_u64(lf)) & 63;
            lf = _blsr_u64(lf);
            out[i] = static_cast<std::uint16_t>((base + place) | ((crLf >> place) << 15));
        }
        if (count > 8) [[unlikely]] {
            for (int i = 8; i < count; ++i) {
                const auto place = static_cast<unsigned>(_tzcnt_u64(lf));
                lf = _blsr_u64(lf);
                out[i] = static_cast<std::uint16_t>((base + place) | ((crLf >> place) << 15));
            }
        }
    }
};

struct Avx512Window {
    [[gnu::target(VERZANT_AVX512)]] static WindowBits Scan(const char* bytes)
    {
        const __m512i chunk = _mm512_loadu_si512(bytes);
        WindowBits bits;
        bits.lf = _mm512_cmpeq_epi8_mask(chunk, _mm512_set1_epi8('\n'));
        bits.cr = _mm512_cmpeq_epi8_mask(chunk, _mm512_set1_epi8('\r'));
        bits.mayHoldMark = _mm512_cmpeq_epi8_mask(chunk, _mm512_set1_epi8(kEndOfFileMark)) != 0;
        return bits;
    }

    // The entries of all 32 places of each half, packed down to those of the
    // LFs: no loop at all. Each store writes 32 entries, the ones beyond the
    // count are overwritten later.
    [[gnu::target(VERZANT_AVX512)]] static void Write(std::uint16_t* out, std::uint64_t lf, std::uint64_t crLf,
                                                      std::uint16_t base)
    {
        const __m512i places = _mm512_add_epi16(
            _mm512_set1_epi16(static_cast<short>(base)),
            _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10,
                             9, 8, 7, 6, 5, 4, 3, 2, 1, 0));
        const __m512i crFlag = _mm512_set1_epi16(static_cast<short>(0x8000));
        const __m512i highPlaces = _mm512_add_epi16(places, _mm512_set1_epi16(32));
        const auto lfLow = static_cast<__mmask32>(lf);
        const auto lfHigh = static_cast<__mmask32>(lf >> 32);
        const __m512i low = _mm512_or_si512(places, _mm512_maskz_mov_epi16(static_cast<__mmask32>(crLf), crFlag));
        const __m512i high =
            _mm512_or_si512(highPlaces, _mm512_maskz_mov_epi16(static_cast<__mmask32>(crLf >> 32), crFlag));
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi16(lfLow, low));
        _mm512_storeu_si512(out + std::popcount(lfLow), _mm512_maskz_compress_epi16(lfHigh, high));
    }
};

[[gnu::target(VERZANT_AVX2), gnu::flatten]] BlockLines FindLineEndsAvx2(const char* data, std::size_t size,
                                                                        std::uint16_t* ends)
{
    return FindLineEnds<Avx2Window>(data, size, ends);
}

[[gnu::target(VERZANT_AVX512), gnu::flatten]] BlockLines FindLineEndsAvx512(const char* data, std::size_t size,
                                                                            std::uint16_t* ends)
{
    return FindLineEnds<Avx512Window>(data, size, ends);
}
#endif

using FindLineEndsFunction = BlockLines (*)(const char*, std::size_t, std::uint16_t*);

FindLineEndsFunction FindLineEndsOf(LineReader::BlockScan scan)
{
    switch (scan) {
#if defined(__x86_64__)
    case LineReader::BlockScan::Avx512:
        return &FindLineEndsAvx512;
    case LineReader::BlockScan::Avx2:
        return &FindLineEndsAvx2;
    default:
        return __builtin_cpu_supports("popcnt") ? &FindLineEndsSse2Popcnt : &FindLineEndsSse2;
#else
    default:
        return &FindLineEndsSse2;
#endif
    }
}

LineReader::BlockScan& ChosenScan()
{
    static LineReader::BlockScan chosen = LineReader::UsableBlockScans().front();
    return chosen;
}

FindLineEndsFunction& ChosenFindLineEnds()
{
    static FindLineEndsFunction chosen = FindLineEndsOf(ChosenScan());
    return chosen;
}

} // namespace

LineReader::LineReader(const std::filesystem::path& path)
    : path_(path)
{
    // A FIFO fed by another program is read as a file; a device is not.
    fd_ = OpenRegularFile(path_, true);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    lineEnds_.reset(new std::uint16_t[kBlockSize + kWindowSize]); // room for the entries written ahead
    longLine_.swap(spareLongLine);
}

LineReader::~LineReader()
{
    if (longLine_.capacity() > spareLongLine.capacity() && longLine_.capacity() <= kMaxSpareLine) {
        longLine_.swap(spareLongLine);
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Loads the next block; called only when the block's bytes are used up.
bool LineReader::FillBuffer()
{
    begin_ = 0;
    end_ = 0;
    endCount_ = 0;
    nextEnd_ = 0;
    blockHasLoneCr_ = false;
    if (fileDone_) {
        return false;
    }
    if (bufferUsed_ == bufferFilled_) {
        ReadNextChunk();
        if (fileDone_) {
            return false;
        }
    }
    block_ = buffer_.Chunk() + bufferUsed_;
    end_ = std::min(kBlockSize, bufferFilled_ - bufferUsed_);
    bufferUsed_ += end_;
    ScanBlock();
    if (atFileStart_) {
        atFileStart_ = false;
        // The byte-order mark of a UTF-8 file is no part of its first line.
        startsWithByteOrderMark_ = std::string_view(block_, end_).starts_with(kUtf8ByteOrderMark);
        if (startsWithByteOrderMark_) {
            begin_ = kUtf8ByteOrderMark.size();
            if (begin_ == end_) {
                return FillBuffer();
            }
        }
    }
    return end_ > 0;
}

// The file is copied with read() into one small buffer, used again for every
// chunk (at the aligned place ChunkBuffer gives). Mapping the file instead saves the copy, but where page faults are
// dear (some virtual machines) a mapped scan took three times as long as
// wc -l, while the copy into a buffer that stays in the L2 cache costs the
// same on every machine. A file that shrinks or grows while it is read is
// read as far as it reaches.
void LineReader::ReadNextChunk()
{
    if (buffer_.Chunk() == nullptr) {
        buffer_ = ChunkBuffer(0, kReadSize, kWindowSize); // room for the last 64-byte load
    }
    bufferFilled_ = buffer_.Read(fd_, path_);
    bufferUsed_ = 0;
    if (bufferFilled_ == 0) {
        fileDone_ = true;
        ::close(fd_);
        fd_ = -1;
    }
}

std::vector<LineReader::BlockScan> LineReader::UsableBlockScans()
{
    std::vector<BlockScan> scans;
#if defined(__x86_64__)
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi2")) {
        scans.push_back(BlockScan::Avx512);
    }
    if (avx2) {
        scans.push_back(BlockScan::Avx2);
    }
#endif
    scans.push_back(BlockScan::Basic);
    return scans;
}

void LineReader::UseBlockScan(BlockScan scan)
{
    ChosenScan() = scan;
    ChosenFindLineEnds() = FindLineEndsOf(scan);
}

LineReader::BlockScan LineReader::ChosenBlockScan()
{
    return ChosenScan();
}

void LineReader::ScanBlock()
{
    const BlockLines found = ChosenFindLineEnds()(block_, end_, lineEnds_.get());
    end_ = found.size;
    endCount_ = found.lineEnds;
    blockHasLoneCr_ = found.loneCr;
    fileDone_ = fileDone_ || found.endMark;
}

// Any other line: at the end of a block, over blocks, or with lone CRs.
std::string_view LineReader::NextLineSlow()
{
    if (begin_ == end_) {
        return FillBuffer() ? NextLine() : std::string_view();
    }
    if (nextEnd_ == endCount_) {
        return ReadSpanningLine(begin_);
    }
    // A block with lone CRs: the line is copied without them.
    const std::size_t lineEnd = Position(lineEnds_[nextEnd_++]);
    longLine_.assign(block_ + begin_, lineEnd - begin_);
    begin_ = lineEnd + 1;
    std::erase(longLine_, '\r');
    return longLine_;
}

// No LF follows in this block: the line goes on in the next blocks or ends at
// the end of the file.
std::string_view LineReader::ReadSpanningLine(std::size_t start)
{
    longLine_.assign(block_ + start, end_ - start);
    begin_ = end_;
    while (FillBuffer()) {
        if (endCount_ > 0) {
            const std::size_t lineEnd = Position(lineEnds_[0]);
            longLine_.append(block_, lineEnd);
            begin_ = lineEnd + 1;
            nextEnd_ = 1;
            break;
        }
        longLine_.append(block_, end_);
        begin_ = end_;
    }
    if (longLine_.find('\r') != std::string::npos) { // a quick search first: most lines hold none
        std::erase(longLine_, '\r');
    }
    return longLine_;
}

} // namespace verzant
