// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "marker_reader.h"

#include "text/file_error.h"
#include "text/text_encoding.h"
#include "works_scans.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verzant {

namespace {

constexpr std::size_t kWindowSize = 64;
// As LineReader: read() into one buffer that stays in the L2 cache; searched
// a block at a time so that the places of a block fit 16 bits.
constexpr std::size_t kReadSize = 128 * 1024;
constexpr std::size_t kBlockSize = 32 * 1024;
constexpr std::size_t kMinReadSize = 4096;
// Before the chunk: the last line of the one before, when short. After it: the last 64-byte load, from a place up to 3 bytes
// past a block's start (the byte-order mark).
constexpr std::size_t kCarryRoom = 256;
constexpr std::size_t kPadding = 2 * kWindowSize;
constexpr char kEndOfFileMark = 26; // Ctrl+Z

// '+' (0x2B) and '-' (0x2D) differ from '/' (0x2F) only in the bits of 6:
// one comparison of the byte with those bits set finds both, and ')' and '/'
// with them, whose lines the check of a candidate turns down.
constexpr char kPlusOrMinusFree = 6;
constexpr char kPlusOrMinus = '/';

struct WindowBits {
    std::uint64_t lf = 0;
    std::uint64_t first = 0; // '+' or '-' (or ')', '/'): what a marker line may start with
    std::uint64_t cr = 0;    // a CR, which is no text, so a marker may follow it
    bool mayHoldMark = false;
};

} // namespace

struct BlockStarts {
    std::size_t size = 0;  // shortened at a Ctrl+Z
    std::size_t count = 0; // places written
    bool endMark = false;
    bool lineStartsAfter = false; // the byte after the block starts a line
    bool crAtEnd = false;         // the block's last byte is a CR
    bool otherEnds = false;       // an LF alone or a lone CR (the last CR aside)
};

namespace {

// Writes the place of each set bit; four at a time whatever their number,
// since a window seldom holds more (entries beyond the count are
// overwritten later).
[[gnu::always_inline]] inline void WriteStarts(std::uint16_t* out, std::uint64_t bits, std::uint16_t base)
{
    const int count = std::popcount(bits);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint16_t>(base + (__builtin_ctzll(bits | (std::uint64_t{1} << 63))));
        bits &= bits - 1;
    }
    if (count > 4) [[unlikely]] {
        for (int i = 4; i < count; ++i) {
            out[i] = static_cast<std::uint16_t>(base + __builtin_ctzll(bits));
            bits &= bits - 1;
        }
    }
}

struct Sse2Window {
    static WindowBits Scan(const char* bytes)
    {
        WindowBits bits;
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i six = _mm_set1_epi8(kPlusOrMinusFree);
        const __m128i plusOrMinus = _mm_set1_epi8(kPlusOrMinus);
        const __m128i mark = _mm_set1_epi8(kEndOfFileMark);
        __m128i marks = _mm_setzero_si128();
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
            const __m128i first = _mm_cmpeq_epi8(_mm_or_si128(chunk, six), plusOrMinus);
            const auto lfMask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf)));
            const auto firstMask = static_cast<std::uint32_t>(_mm_movemask_epi8(first));
            const auto crMask = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, cr)));
            bits.lf |= std::uint64_t{lfMask} << (16 * i);
            bits.first |= std::uint64_t{firstMask} << (16 * i);
            bits.cr |= std::uint64_t{crMask} << (16 * i);
            marks = _mm_or_si128(marks, _mm_cmpeq_epi8(chunk, mark));
        }
        bits.mayHoldMark = _mm_movemask_epi8(marks) != 0;
#else
        for (std::size_t i = 0; i < kWindowSize; ++i) {
            const char c = bytes[i];
            bits.lf |= std::uint64_t{c == '\n'} << i;
            bits.first |= std::uint64_t{(c | kPlusOrMinusFree) == kPlusOrMinus} << i;
            bits.cr |= std::uint64_t{c == '\r'} << i;
            bits.mayHoldMark |= c == kEndOfFileMark;
        }
#endif
        return bits;
    }
};

// The line starts of a block that may begin a marker line: the byte after an
// LF (or the block's first byte, when lineStart says so) being '+', '-' or a
// CR that is not the CR of an empty line's CR LF (a lone CR is no text, so a
// marker may follow it). A Ctrl+Z shortens the block.
// On the way it tells whether every line end in the block is a CR LF and
// every CR part of one, so that a copy can take the bytes as they stand.
template <typename Window>
[[gnu::always_inline]] inline BlockStarts FindStarts(const char* data, std::size_t size, bool lineStart,
                                                     bool crBefore, std::uint16_t* out)
{
    BlockStarts found;
    std::uint64_t carry = lineStart ? 1 : 0;
    std::uint64_t crCarry = crBefore ? 1 : 0;
    std::uint64_t otherEnds = 0;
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
        // A CR last in the window is taken, whatever follows it.
        const std::uint64_t first = bits.first | (bits.cr & ~(bits.lf >> 1));
        std::uint64_t starts = ((bits.lf << 1) | carry) & first;
        // Bit p: an LF without a CR before it, or a CR before p without an LF at p.
        std::uint64_t mixed = ((bits.cr << 1) | crCarry) ^ bits.lf;
        if (valid < kWindowSize) {
            const std::uint64_t inBlock = (std::uint64_t{1} << valid) - 1;
            starts &= inBlock;
            mixed &= inBlock;
            carry = valid == 0 ? carry : (bits.lf >> (valid - 1)) & 1;
            crCarry = valid == 0 ? crCarry : (bits.cr >> (valid - 1)) & 1;
        } else {
            carry = bits.lf >> 63;
            crCarry = bits.cr >> 63;
        }
        otherEnds |= mixed;
        WriteStarts(out + count, starts, static_cast<std::uint16_t>(base));
        count += static_cast<std::size_t>(std::popcount(starts));
    }
    found.size = size;
    found.count = count;
    found.lineStartsAfter = carry != 0;
    found.crAtEnd = crCarry != 0;
    found.otherEnds = otherEnds != 0;
    return found;
}

BlockStarts FindStartsSse2(const char* data, std::size_t size, bool lineStart, bool crBefore, std::uint16_t* out)
{
    return FindStarts<Sse2Window>(data, size, lineStart, crBefore, out);
}

#if defined(__x86_64__)
// Nearly every processor without AVX2 has POPCNT; without it each count of
// a window's line starts is a call into the compiler's library.
[[gnu::target("popcnt"), gnu::flatten]] BlockStarts FindStartsSse2Popcnt(const char* data, std::size_t size,
                                                                       bool lineStart, bool crBefore,
                                                                       std::uint16_t* out)
{
    return FindStarts<Sse2Window>(data, size, lineStart, crBefore, out);
}

#define VERZANT_AVX2 "avx2,bmi,bmi2,popcnt"
#define VERZANT_AVX512 "avx512f,avx512bw,avx2,bmi,bmi2,popcnt"

struct Avx2Window {
    [[gnu::target(VERZANT_AVX2)]] static __m256i First(__m256i chunk)
    {
        return _mm256_cmpeq_epi8(_mm256_or_si256(chunk, _mm256_set1_epi8(kPlusOrMinusFree)),
                                 _mm256_set1_epi8(kPlusOrMinus));
    }

    [[gnu::target(VERZANT_AVX2)]] static WindowBits Scan(const char* bytes)
    {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        const __m256i lf = _mm256_set1_epi8('\n');
        const auto lfLow = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf)));
        const auto lfHigh = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)));
        const auto firstLow = static_cast<std::uint32_t>(_mm256_movemask_epi8(First(low)));
        const auto firstHigh = static_cast<std::uint32_t>(_mm256_movemask_epi8(First(high)));
        const __m256i cr = _mm256_set1_epi8('\r');
        const auto crLow = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr)));
        const auto crHigh = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr)));
        WindowBits bits;
        bits.lf = lfLow | std::uint64_t{lfHigh} << 32;
        bits.first = firstLow | std::uint64_t{firstHigh} << 32;
        bits.cr = crLow | std::uint64_t{crHigh} << 32;
        const __m256i mark = _mm256_set1_epi8(kEndOfFileMark);
        const __m256i marks = _mm256_or_si256(_mm256_cmpeq_epi8(low, mark), _mm256_cmpeq_epi8(high, mark));
        bits.mayHoldMark = !_mm256_testz_si256(marks, marks);
        return bits;
    }
};

struct Avx512Window {
    [[gnu::target(VERZANT_AVX512)]] static WindowBits Scan(const char* bytes)
    {
        const __m512i chunk = _mm512_loadu_si512(bytes);
        WindowBits bits;
        bits.lf = _mm512_cmpeq_epi8_mask(chunk, _mm512_set1_epi8('\n'));
        bits.first = _mm512_cmpeq_epi8_mask(chunk, _mm512_set1_epi8('+')) |
                     _mm512_cmpeq_epi8_mask(chunk, _mm512_set1_epi8('-'));
        bits.cr = _mm512_cmpeq_epi8_mask(chunk, _mm512_set1_epi8('\r'));
        bits.mayHoldMark = _mm512_cmpeq_epi8_mask(chunk, _mm512_set1_epi8(kEndOfFileMark)) != 0;
        return bits;
    }
};

[[gnu::target(VERZANT_AVX2), gnu::flatten]] BlockStarts FindStartsAvx2(const char* data, std::size_t size,
                                                                       bool lineStart, bool crBefore,
                                                                       std::uint16_t* out)
{
    return FindStarts<Avx2Window>(data, size, lineStart, crBefore, out);
}

[[gnu::target(VERZANT_AVX512), gnu::flatten]] BlockStarts FindStartsAvx512(const char* data, std::size_t size,
                                                                           bool lineStart, bool crBefore,
                                                                           std::uint16_t* out)
{
    return FindStarts<Avx512Window>(data, size, lineStart, crBefore, out);
}
#endif

MarkerReader::FindStartsFunction FindStartsOf(LineReader::BlockScan scan)
{
    switch (scan) {
#if defined(__x86_64__)
    case LineReader::BlockScan::Avx512:
        return &FindStartsAvx512;
    case LineReader::BlockScan::Avx2:
        return &FindStartsAvx2;
    default:
        return __builtin_cpu_supports("popcnt") ? &FindStartsSse2Popcnt : &FindStartsSse2;
#else
    default:
        return &FindStartsSse2;
#endif
    }
}

std::uint32_t Load4(const char* bytes)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

const std::uint32_t kRecordCrLf = Load4("++\r\n");
const std::uint32_t kRecordLf = Load4("++\n\n") & 0xFFFFFF;
const std::uint32_t kTopicCr = Load4("-*-\r");
const std::uint32_t kTopicLf = Load4("-*-\n");

} // namespace

MarkerReader::MarkerReader(const std::filesystem::path& path)
    : path_(path)
{
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        ThrowFileError(path_, "otevřít");
    }
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

MarkerReader::~MarkerReader()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void MarkerReader::Start()
{
    started_ = true;
    findStarts_ = FindStartsOf(LineReader::ChosenBlockScan());
    // A small file gets a buffer of its size (a file that grows meanwhile is
    // read in more pieces).
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && status.st_size >= 0 &&
        static_cast<std::uintmax_t>(status.st_size) < kReadSize - kMinReadSize) {
        readSize_ = static_cast<std::size_t>(status.st_size) + kMinReadSize;
    }
    // The line carried over stands just before each chunk.
    chunks_ = ChunkBuffer(kCarryRoom, readSize_, kPadding);
    chunkStart_ = chunks_.Chunk();
    buffer_ = chunkStart_;
    starts_.reset(new std::uint16_t[std::min(kBlockSize, kCarryRoom + readSize_) + kWindowSize]);
    Refill(0, false);
    // The byte-order mark of a UTF-8 file is no part of its first line.
    if (std::string_view(buffer_, filled_).starts_with(kUtf8ByteOrderMark)) {
        pos_ = scanned_ = kUtf8ByteOrderMark.size();
    }
}

// Reads the next chunk; a marker line cut by the end of the last one (from
// keepFrom to its end) is carried to the front first, without its CRs.
void MarkerReader::Refill(std::size_t keepFrom, bool dropCrs)
{
    if (kept_.data() != keptCopy_.data()) {
        keptCopy_.assign(kept_);
        kept_ = keptCopy_;
    }
    char* const buffer = buffer_;
    std::size_t kept = 0;
    if (keepFrom < filled_) {
        if (dropCrs && filled_ - keepFrom > kCarryRoom) {
            // A long run of CRs: no text, but a line of CRs alone is still a
            // line (an empty one), so one of them stays.
            kept = static_cast<std::size_t>(
                std::remove_copy(buffer + keepFrom, buffer + filled_, buffer, '\r') - buffer);
            if (kept == 0) {
                buffer[kept++] = '\r';
            }
            std::memmove(chunkStart_ - kept, buffer, kept);
        } else {
            kept = filled_ - keepFrom;
            std::memmove(chunkStart_ - kept, buffer + keepFrom, kept);
        }
        lineStartsAtScanned_ = true;
    }
    buffer_ = chunkStart_ - kept;
    firstChunk_ = !refilled_;
    refilled_ = true;
    lineAtPosRead_ = lineAtPosRead_ && pos_ == keepFrom;
    // A chunk is taken to start after no CR: an LF first is then no CR LF
    // for the copy, which is safe.
    crAtScanned_ = false;
    otherEndsUpTo_ = 0;
    pos_ = 0;
    scanned_ = 0;
    filled_ = kept;
    startCount_ = 0;
    nextStart_ = 0;
    if (fileDone_) {
        return;
    }
    const std::size_t count = chunks_.Read(fd_, path_);
    filled_ += count;
    if (count == 0) {
        fileDone_ = true;
        ::close(fd_);
        fd_ = -1;
    }
}

void MarkerReader::ScanNextBlock()
{
    const std::size_t size = std::min(kBlockSize, filled_ - scanned_);
    const BlockStarts found =
        findStarts_(buffer_ + scanned_, size, lineStartsAtScanned_, crAtScanned_, starts_.get());
    crAtScanned_ = found.crAtEnd;
    if (found.otherEnds) {
        otherEndsUpTo_ = scanned_ + found.size;
    }
    blockBase_ = scanned_;
    startCount_ = found.count;
    nextStart_ = 0;
    scanned_ += found.size;
    lineStartsAtScanned_ = found.lineStartsAfter;
    if (found.endMark) {
        filled_ = scanned_;
        fileDone_ = true;
    }
}

// Whether the line from start is a marker line, and where the line after it
// starts: the usual marker lines are told by one comparison, in the loop.
[[gnu::always_inline]] inline MarkerReader::Check MarkerReader::CheckLine(std::size_t start, std::size_t& after) const
{
    const char* const buffer = buffer_;
    if (start + 5 <= filled_) [[likely]] {
        const std::uint32_t head = Load4(buffer + start);
        if (head == kRecordCrLf) {
            after = start + 4;
            return Check::Record;
        }
        if ((head & 0xFFFFFF) == kRecordLf) {
            after = start + 3;
            return Check::Record;
        }
        if (head == kTopicLf) {
            after = start + 4;
            return Check::Topic;
        }
        if (head == kTopicCr && buffer[start + 4] == '\n') {
            after = start + 5;
            return Check::Topic;
        }
        // Most other candidates differ from both markers in their second byte.
        const char first = buffer[start];
        const char second = buffer[start + 1];
        if (first != '\r' && second != '\r' && second != (first == '+' ? '+' : '*')) {
            return Check::NotMarker;
        }
    }
    return CheckOtherLine(start, after);
}

// Any other line that may be a marker, read byte by byte, its CRs passed over.
MarkerReader::Check MarkerReader::CheckOtherLine(std::size_t start, std::size_t& after) const
{
    const char* const buffer = buffer_;
    char text[3] = {};
    std::size_t length = 0;
    for (std::size_t i = start;; ++i) {
        if (i == filled_) {
            if (!fileDone_) {
                return Check::NeedMore;
            }
            after = i;
            break;
        }
        const char c = buffer[i];
        if (c == '\n') {
            after = i + 1;
            break;
        }
        if (c == kEndOfFileMark) {
            after = i;
            break;
        }
        if (c == '\r') {
            continue;
        }
        if (length == 3) {
            return Check::NotMarker;
        }
        text[length++] = c;
        const std::string_view sofar(text, length);
        if (!kRecordMarker.starts_with(sofar) && !kTopicHeader.starts_with(sofar)) {
            return Check::NotMarker;
        }
    }
    const std::string_view line(text, length);
    return line == kRecordMarker ? Check::Record : line == kTopicHeader ? Check::Topic : Check::NotMarker;
}

MarkerReader::Marker MarkerReader::NextTopicHeader(PassedBytes& passed)
{
    return FindMarker(&passed);
}

TextEncoding MarkerReader::Encoding()
{
    if (!started_) {
        Start();
    }
    if (!firstChunk_) {
        return DetectFileEncoding(path_);
    }
    const std::string_view head(buffer_, filled_);
    if (const std::optional<TextEncoding> decided = DecideEncoding(head, fileDone_)) {
        return *decided;
    }
    // ASCII so far, which decides nothing: the bytes after the chunk do,
    // read beside the reading, which goes on from the chunk.
    const auto isHigh = [](char c) { return static_cast<unsigned char>(c) > 0x7F; };
    auto offset = static_cast<off_t>(filled_);
    return DecideEncodingReadingOn(std::string(std::find_if(head.begin(), head.end(), isHigh), head.end()),
                                   [this, &offset](char* into, std::size_t size) {
                                       ssize_t count = 0;
                                       do {
                                           count = ::pread(fd_, into, size, offset);
                                       } while (count < 0 && errno == EINTR);
                                       if (count < 0) {
                                           ThrowFileError(path_, "číst");
                                       }
                                       offset += count;
                                       return static_cast<std::size_t>(count);
                                   });
}

bool MarkerReader::StartsWithByteOrderMark()
{
    if (!started_) {
        Start();
    }
    const std::size_t size = kUtf8ByteOrderMark.size();
    return pos_ == size && filled_ > size && buffer_[size] != kEndOfFileMark;
}

void MarkerReader::Pass(PassedBytes* passed, std::size_t end)
{
    if (passed == nullptr || end <= pos_) {
        return;
    }
    const char* const buffer = buffer_;
    // The bytes stand as a copy needs them when every line end among them is
    // a CR LF: no block searched since pos_ found another, and no CR at
    // their end waits for its LF.
    const bool crLfOnly = otherEndsUpTo_ <= pos_ && buffer[end - 1] != '\r';
    passed->Pass(std::string_view(buffer + pos_, end - pos_), crLfOnly);
}

// Record markers are passed over as any other line when passed is given.
MarkerReader::Marker MarkerReader::FindMarker(PassedBytes* passed)
{
    if (!started_) {
        Start();
    }
    for (;;) {
        const char* const buffer = buffer_; // a chunk read moves it
        while (nextStart_ < startCount_) {
            const std::size_t start = blockBase_ + starts_[nextStart_++];
            if (start < pos_ || (start == pos_ && lineAtPosRead_)) {
                continue; // within a line read already
            }
            if (passed != nullptr && buffer[start] == '+') {
                continue;
            }
            std::size_t after = 0;
            switch (CheckLine(start, after)) {
            case Check::NotMarker:
                break;
            case Check::Record:
                if (passed != nullptr) {
                    break;
                }
                pos_ = after;
                lineAtPosRead_ = false;
                return Marker::Record;
            case Check::Topic:
                Pass(passed, start);
                pos_ = after;
                lineAtPosRead_ = false;
                return Marker::Topic;
            case Check::NeedMore:
                Pass(passed, start);
                Refill(start, true);
                break;
            }
        }
        if (scanned_ < filled_) {
            ScanNextBlock();
        } else if (fileDone_) {
            Pass(passed, filled_);
            pos_ = filled_;
            lineAtPosRead_ = false;
            return Marker::None;
        } else {
            // A short last line goes to the next chunk whole, so that a CR
            // LF is not cut in two and the copy can take the bytes as they
            // stand.
            std::size_t keepFrom = filled_;
            const std::size_t tail = std::max(pos_, filled_ - std::min(filled_, kCarryRoom));
            if (const void* lf = ::memrchr(buffer + tail, '\n', filled_ - tail)) {
                keepFrom = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer) + 1;
            } else if (tail == pos_) {
                keepFrom = pos_;
            }
            Pass(passed, keepFrom);
            Refill(keepFrom, false);
        }
    }
}

std::string_view MarkerReader::NextLineSlow()
{
    if (!started_) {
        Start();
    }
    if (lineAtPosRead_) {
        lineAtPosRead_ = false;
        NextLine();
    }
    bool spanning = false;
    std::string_view line;
    std::size_t searched = pos_; // no LF between pos_ and here
    for (;;) {
        const char* const buffer = buffer_;
        // Only bytes searched for a Ctrl+Z are handed out.
        while (scanned_ <= pos_ && scanned_ < filled_) {
            ScanNextBlock();
        }
        const std::size_t from = std::min(pos_, filled_);
        searched = std::max(searched, from);
        if (searched < scanned_) {
            if (const void* lf = std::memchr(buffer + searched, '\n', scanned_ - searched)) {
                const auto end = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer);
                line = std::string_view(buffer + from, end - from);
                pos_ = end + 1;
                break;
            }
            searched = scanned_;
        }
        if (scanned_ < filled_) {
            ScanNextBlock();
            continue;
        }
        if (fileDone_) {
            line = std::string_view(buffer + from, filled_ - from);
            pos_ = filled_;
            break;
        }
        if (!spanning) {
            longLine_.clear();
            spanning = true;
        }
        longLine_.append(buffer + from, filled_ - from);
        Refill(filled_, false);
        searched = 0;
    }
    if (spanning) {
        longLine_.append(line);
        line = longLine_;
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.find('\r') != std::string_view::npos) { // a lone CR: no text
        if (!spanning) {
            longLine_.assign(line);
        } else {
            longLine_.resize(line.size());
        }
        std::erase(longLine_, '\r');
        line = longLine_;
    }
    return line;
}

bool MarkerReader::NextLineIs(std::string_view text)
{
    if (!lineAtPosRead_ && pos_ < filled_ && !text.empty()) {
        // A line's text starts with its first byte unless that is a CR.
        const char first = buffer_[pos_];
        if (first != text.front() && first != '\r') {
            lineAtPosRead_ = true;
            return false;
        }
    }
    return NextLine() == text;
}

} // namespace verzant
