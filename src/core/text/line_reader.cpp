#include "line_reader.h"

#include "file_error.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verzant {

namespace {

// Before the block an LF byte, so that the byte before a line end can be read
// for every line; after it room for the last 64-byte load, whose bits past
// the end are masked off.
constexpr std::size_t kFront = 16;
constexpr std::size_t kWindowSize = 64;
constexpr char kEndOfFileMark = 26; // Ctrl+Z

struct WindowBits {
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
    bool mayHoldMark = false;
};

// The LF and CR bytes among the 64 bytes at `bytes` as bit masks, and whether
// a Ctrl+Z may be among them.
inline WindowBits ScanWindow(const char* bytes)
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

} // namespace

LineReader::LineReader(const std::filesystem::path& path)
    : path_(path)
{
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        ThrowFileError(path_, "otevřít");
    }
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    buffer_.assign(kFront + kBlockSize + kWindowSize, '\n');
    block_ = buffer_.data() + kFront;
    lineEnds_.reset(new std::uint16_t[kBlockSize]);
}

LineReader::~LineReader()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Loads the next block; called only when the buffered bytes are used up.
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
    ssize_t count = 0;
    do {
        count = ::read(fd_, block_, kBlockSize);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        ThrowFileError(path_, "číst");
    }
    end_ = static_cast<std::size_t>(count);
    if (count == 0) {
        fileDone_ = true;
    }
    ScanBlock();
    if (fileDone_) {
        ::close(fd_);
        fd_ = -1;
    }
    return end_ > 0;
}

// One pass over the block finds every line end, the CRs and a Ctrl+Z, so
// that a line then costs a few instructions instead of a search.
void LineReader::ScanBlock()
{
    const char* const data = block_;
    std::uint64_t crAtEndOfLastWindow = 0;
    std::uint64_t loneCrs = 0;
    std::size_t count = 0;
    for (std::size_t base = 0; base < end_; base += kWindowSize) {
        WindowBits bits = ScanWindow(data + base);
        std::size_t valid = std::min(kWindowSize, end_ - base);
        if (bits.mayHoldMark) {
            if (const void* mark = std::memchr(data + base, kEndOfFileMark, valid)) {
                valid = static_cast<std::size_t>(static_cast<const char*>(mark) - data) - base;
                end_ = base + valid;
                fileDone_ = true;
            }
        }
        const std::uint64_t inBlock =
            valid < kWindowSize ? (std::uint64_t{1} << valid) - 1 : ~std::uint64_t{0};
        bits.lf &= inBlock;
        bits.cr &= inBlock;
        // Bit p: the byte before p is a CR.
        const std::uint64_t crBefore = (bits.cr << 1) | crAtEndOfLastWindow;
        crAtEndOfLastWindow = bits.cr >> 63;
        // A CR whose next byte is no LF. A CR last in the block is left out:
        // its line goes on in the next block and is assembled separately.
        loneCrs |= crBefore & ~bits.lf & inBlock;
        for (std::uint64_t lfs = bits.lf; lfs != 0; lfs &= lfs - 1) {
            lineEnds_[count++] = static_cast<std::uint16_t>(base + static_cast<unsigned>(std::countr_zero(lfs)));
        }
    }
    endCount_ = count;
    blockHasLoneCr_ = loneCrs != 0;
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
    // A block with lone CRs: every line drops its CRs in place.
    char* const text = block_ + begin_;
    const std::size_t lineEnd = lineEnds_[nextEnd_++];
    begin_ = lineEnd + 1;
    char* const textEnd = std::remove(text, block_ + lineEnd, '\r');
    return {text, static_cast<std::size_t>(textEnd - text)};
}

// No LF follows in this block: the line goes on in the next blocks or ends at
// the end of the file.
std::string_view LineReader::ReadSpanningLine(std::size_t start)
{
    longLine_.assign(block_ + start, end_ - start);
    begin_ = end_;
    while (FillBuffer()) {
        if (endCount_ > 0) {
            const std::size_t lineEnd = lineEnds_[0];
            longLine_.append(block_, lineEnd);
            begin_ = lineEnd + 1;
            nextEnd_ = 1;
            break;
        }
        longLine_.append(block_, end_);
        begin_ = end_;
    }
    std::erase(longLine_, '\r');
    return longLine_;
}

} // namespace verzant
