// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/scan/block_search.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verzant {

namespace {

constexpr std::size_t kWindowSize = BlockWords::kWindowBytes;

// '+' (0x2B) and '-' (0x2D) differ from '/' (0x2F) only in the bits of 6:
// one comparison of the byte with those bits set finds both, and ')' and '/'
// with them, whose lines the check of a candidate turns down.
constexpr char kPlusOrMinusFree = 6;
constexpr char kPlusOrMinus = '/';

// Bit p of a window: an LF without a CR before it, or a CR before p without
// an LF at p.
std::uint64_t MixedEndsOf(const char* at, std::size_t size)
{
    std::uint64_t mixed = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char* const byte = at + i;
        mixed |= std::uint64_t{(byte[-1] == '\r') != (byte[0] == '\n')} << i;
    }
    return mixed;
}

using Looking = BlockLooking;

// Whether a line starting at line may be the title: a CR first is no text,
// and a line that starts with its first byte may go on with its second (an LF
// ending a title of one byte) or a CR.
bool MayStartTitle(const char* line, TitleStart title)
{
    return line[0] == '\r' || (line[0] == title.first && (line[1] == title.second || line[1] == '\r'));
}

// Each window kind looks at 64 bytes from at, with the byte before them and
// the five after them. Starts gives the bit of each byte that follows an LF
// and is '+', '-' or a CR not followed by an LF, but no '+' followed by
// neither '+' nor a CR (for a copy, which passes '+' lines over, the '+' and
// '-' of one comparison, and ')' and '/' with them), and gathers in
// seen whether any byte is a Ctrl+Z. Besides, as kLooking says: in records
// the starts of "++" CR LF (Records), only those whose next line cannot be
// the title (Titles, see MayStartTitle), or in seen whether any line end is
// other than a CR LF, a bit of MixedEndsOf (LineEnds).
struct PlainWindow {
    struct Seen {
        bool mark = false;
        bool mixed = false;
    };

    template <Looking kLooking>
    static std::uint64_t Starts(const char* at, Seen& seen, std::uint64_t& records, TitleStart title)
    {
        std::uint64_t starts = 0;
        records = 0;
        for (std::size_t i = 0; i < kWindowSize; ++i) {
            const char c = at[i];
            const bool lineStart = (at + i)[-1] == '\n';
            bool first = (c | kPlusOrMinusFree) == kPlusOrMinus || (c == '\r' && at[i + 1] != '\n');
            if constexpr (kLooking != Looking::LineEnds) {
                first = (c == '+' && (at[i + 1] == '+' || at[i + 1] == '\r')) || c == '-' ||
                        (c == '\r' && at[i + 1] != '\n');
            }
            starts |= std::uint64_t{lineStart && first} << i;
            bool record = lineStart && std::memcmp(at + i, "++\r\n", 4) == 0;
            if constexpr (kLooking == Looking::Titles) {
                record = record && !MayStartTitle(at + i + 4, title);
            }
            records |= std::uint64_t{record} << i;
            seen.mark |= c == kEndOfFileMark;
        }
        if constexpr (kLooking == Looking::LineEnds) {
            seen.mixed |= MixedEndsOf(at, kWindowSize) != 0;
        }
        return starts;
    }

    static bool AnyMark(const Seen& seen) { return seen.mark; }
    static bool AnyMixed(const Seen& seen) { return seen.mixed; }

    // A bit for each of four windows (or count) holding a candidate besides
    // the record markers a pass takes; for titles, those are first left out
    // of records.
    template <Looking kLooking>
    static unsigned StopsOfFour(const std::uint64_t* starts, std::uint64_t* records, unsigned count = 4)
    {
        unsigned stops = 0;
        for (unsigned i = 0; i < count; ++i) {
            if constexpr (kLooking == Looking::Titles) {
                records[i] &= ~(starts[i] >> 4);
            }
            stops |= unsigned{(starts[i] & ~records[i]) != 0} << i;
        }
        return stops;
    }
};

#if defined(__SSE2__)
struct Sse2Window {
    struct Seen {
        __m128i marks;
        __m128i mixed;
    };

    [[gnu::always_inline]] static __m128i Load(const char* at)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    }

    template <Looking kLooking>
    [[gnu::always_inline]] static std::uint32_t Part(const char* at, Seen& seen, std::uint32_t& records,
                                                     TitleStart title)
    {
        const __m128i before = Load(at - 1);
        const __m128i here = Load(at);
        const __m128i after = Load(at + 1);
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lineStart = _mm_cmpeq_epi8(before, lf);
        const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(here, cr));
        __m128i starts;
        seen.marks = _mm_or_si128(seen.marks, _mm_cmpeq_epi8(here, _mm_set1_epi8(kEndOfFileMark)));
        if constexpr (kLooking == Looking::LineEnds) {
            const __m128i plusOrMinus =
                _mm_cmpeq_epi8(_mm_or_si128(here, _mm_set1_epi8(kPlusOrMinusFree)), _mm_set1_epi8(kPlusOrMinus));
            starts = _mm_and_si128(lineStart, _mm_or_si128(plusOrMinus, lone));
            seen.mixed = _mm_or_si128(seen.mixed, _mm_xor_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf)));
        } else {
            const __m128i plus = _mm_set1_epi8('+');
            const __m128i herePlus = _mm_cmpeq_epi8(here, plus);
            const __m128i afterPlus = _mm_cmpeq_epi8(after, plus);
            const __m128i plusLine = _mm_and_si128(herePlus, _mm_or_si128(afterPlus, _mm_cmpeq_epi8(after, cr)));
            const __m128i minus = _mm_cmpeq_epi8(here, _mm_set1_epi8('-'));
            starts = _mm_and_si128(lineStart, _mm_or_si128(_mm_or_si128(plusLine, minus), lone));
            __m128i record = _mm_and_si128(_mm_and_si128(lineStart, herePlus),
                                           _mm_and_si128(afterPlus, _mm_cmpeq_epi8(Load(at + 2), cr)));
            record = _mm_and_si128(record, _mm_cmpeq_epi8(Load(at + 3), lf));
            if constexpr (kLooking == Looking::Titles) {
                const __m128i first = Load(at + 4);
                const __m128i second = Load(at + 5);
                const __m128i secondMay =
                    _mm_or_si128(_mm_cmpeq_epi8(second, _mm_set1_epi8(title.second)), _mm_cmpeq_epi8(second, cr));
                const __m128i firstMay = _mm_cmpeq_epi8(first, _mm_set1_epi8(title.first));
                const __m128i may = _mm_or_si128(_mm_cmpeq_epi8(first, cr), _mm_and_si128(firstMay, secondMay));
                record = _mm_andnot_si128(may, record);
            }
            records = static_cast<std::uint32_t>(_mm_movemask_epi8(record));
        }
        return static_cast<std::uint32_t>(_mm_movemask_epi8(starts));
    }

    template <Looking kLooking>
    [[gnu::always_inline]] static std::uint64_t Starts(const char* at, Seen& seen, std::uint64_t& records,
                                                       TitleStart title)
    {
        std::uint64_t starts = 0;
        records = 0;
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            std::uint32_t partRecords = 0;
            starts |= std::uint64_t{Part<kLooking>(at + 16 * i, seen, partRecords, title)} << (16 * i);
            records |= std::uint64_t{partRecords} << (16 * i);
        }
        return starts;
    }

    static bool AnyMark(const Seen& seen) { return _mm_movemask_epi8(seen.marks) != 0; }
    static bool AnyMixed(const Seen& seen) { return _mm_movemask_epi8(seen.mixed) != 0; }
    template <Looking kLooking>
    static unsigned StopsOfFour(const std::uint64_t* starts, std::uint64_t* records)
    {
        return PlainWindow::StopsOfFour<kLooking>(starts, records);
    }
};
#endif

#if defined(__x86_64__)

struct Avx2Window {
    struct Seen {
        __m256i marks;
        __m256i mixed;
    };

    [[gnu::target(VERZANT_TARGET_AVX2), gnu::always_inline]] static __m256i Load(const char* at)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }

    template <Looking kLooking>
    [[gnu::target(VERZANT_TARGET_AVX2), gnu::always_inline]] static std::uint32_t Half(const char* at, Seen& seen,
                                                                                       std::uint32_t& records,
                                                                                       TitleStart title)
    {
        const __m256i before = Load(at - 1);
        const __m256i here = Load(at);
        const __m256i after = Load(at + 1);
        const __m256i lf = _mm256_set1_epi8('\n');
        const __m256i cr = _mm256_set1_epi8('\r');
        const __m256i lineStart = _mm256_cmpeq_epi8(before, lf);
        const __m256i lone = _mm256_andnot_si256(_mm256_cmpeq_epi8(after, lf), _mm256_cmpeq_epi8(here, cr));
        __m256i starts;
        seen.marks = _mm256_or_si256(seen.marks, _mm256_cmpeq_epi8(here, _mm256_set1_epi8(kEndOfFileMark)));
        if constexpr (kLooking == Looking::LineEnds) {
            const __m256i plusOrMinus = _mm256_cmpeq_epi8(_mm256_or_si256(here, _mm256_set1_epi8(kPlusOrMinusFree)),
                                                          _mm256_set1_epi8(kPlusOrMinus));
            starts = _mm256_and_si256(lineStart, _mm256_or_si256(plusOrMinus, lone));
            seen.mixed = _mm256_or_si256(seen.mixed,
                                         _mm256_xor_si256(_mm256_cmpeq_epi8(before, cr), _mm256_cmpeq_epi8(here, lf)));
        } else {
            const __m256i plus = _mm256_set1_epi8('+');
            const __m256i herePlus = _mm256_cmpeq_epi8(here, plus);
            const __m256i afterPlus = _mm256_cmpeq_epi8(after, plus);
            const __m256i afterCr = _mm256_cmpeq_epi8(after, cr);
            const __m256i plusLine = _mm256_and_si256(herePlus, _mm256_or_si256(afterPlus, afterCr));
            const __m256i minus = _mm256_cmpeq_epi8(here, _mm256_set1_epi8('-'));
            starts = _mm256_and_si256(lineStart, _mm256_or_si256(_mm256_or_si256(plusLine, minus), lone));
            __m256i record = _mm256_and_si256(_mm256_and_si256(lineStart, herePlus),
                                              _mm256_and_si256(afterPlus, _mm256_cmpeq_epi8(Load(at + 2), cr)));
            record = _mm256_and_si256(record, _mm256_cmpeq_epi8(Load(at + 3), lf));
            if constexpr (kLooking == Looking::Titles) {
                const __m256i first = Load(at + 4);
                const __m256i second = Load(at + 5);
                const __m256i secondMay = _mm256_or_si256(_mm256_cmpeq_epi8(second, _mm256_set1_epi8(title.second)),
                                                          _mm256_cmpeq_epi8(second, cr));
                const __m256i firstMay = _mm256_cmpeq_epi8(first, _mm256_set1_epi8(title.first));
                const __m256i may = _mm256_or_si256(_mm256_cmpeq_epi8(first, cr), _mm256_and_si256(firstMay, secondMay));
                record = _mm256_andnot_si256(may, record);
            }
            records = static_cast<std::uint32_t>(_mm256_movemask_epi8(record));
        }
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(starts));
    }

    template <Looking kLooking>
    [[gnu::target(VERZANT_TARGET_AVX2)]] static std::uint64_t Starts(const char* at, Seen& seen, std::uint64_t& records,
                                                                     TitleStart title)
    {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        const std::uint64_t starts = Half<kLooking>(at, seen, low, title) |
                                     std::uint64_t{Half<kLooking>(at + 32, seen, high, title)} << 32;
        records = low | std::uint64_t{high} << 32;
        return starts;
    }

    [[gnu::target(VERZANT_TARGET_AVX2)]] static bool AnyMark(const Seen& seen)
    {
        return !_mm256_testz_si256(seen.marks, seen.marks);
    }
    [[gnu::target(VERZANT_TARGET_AVX2)]] static bool AnyMixed(const Seen& seen)
    {
        return !_mm256_testz_si256(seen.mixed, seen.mixed);
    }
    // One store of the four words of records, so that the counts read after
    // it are taken from the store.
    template <Looking kLooking>
    [[gnu::target(VERZANT_TARGET_AVX2)]] static unsigned StopsOfFour(const std::uint64_t* starts,
                                                                     std::uint64_t* records)
    {
        const __m256i startsOfFour = Load(reinterpret_cast<const char*>(starts));
        __m256i recordsOfFour = Load(reinterpret_cast<const char*>(records));
        if constexpr (kLooking == Looking::Titles) {
            recordsOfFour = _mm256_andnot_si256(_mm256_srli_epi64(startsOfFour, 4), recordsOfFour);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(records), recordsOfFour);
        }
        const __m256i none = _mm256_cmpeq_epi64(_mm256_andnot_si256(recordsOfFour, startsOfFour),
                                                _mm256_setzero_si256());
        return ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(none))) & 0xF;
    }
};

struct Avx512Window {
    struct Seen {
        std::uint64_t marks = 0;
        std::uint64_t mixed = 0;
    };

    template <Looking kLooking>
    [[gnu::target(VERZANT_TARGET_AVX512)]] static std::uint64_t Starts(const char* at, Seen& seen,
                                                                       std::uint64_t& records, TitleStart title)
    {
        records = 0;
        const __m512i before = _mm512_loadu_si512(at - 1);
        const __m512i here = _mm512_loadu_si512(at);
        const __m512i after = _mm512_loadu_si512(at + 1);
        const __m512i lf = _mm512_set1_epi8('\n');
        const __m512i cr = _mm512_set1_epi8('\r');
        const std::uint64_t lineStart = _mm512_cmpeq_epi8_mask(before, lf);
        const std::uint64_t lone = _mm512_cmpeq_epi8_mask(here, cr) & ~_mm512_cmpeq_epi8_mask(after, lf);
        const __m512i plus = _mm512_set1_epi8('+');
        const std::uint64_t herePlus = _mm512_cmpeq_epi8_mask(here, plus);
        const std::uint64_t afterPlus = _mm512_cmpeq_epi8_mask(after, plus);
        std::uint64_t plusOrMinus = herePlus | _mm512_cmpeq_epi8_mask(here, _mm512_set1_epi8('-'));
        if constexpr (kLooking != Looking::LineEnds) {
            plusOrMinus &= ~(herePlus & ~(afterPlus | _mm512_cmpeq_epi8_mask(after, cr)));
        }
        seen.marks |= _mm512_cmpeq_epi8_mask(here, _mm512_set1_epi8(kEndOfFileMark));
        if constexpr (kLooking == Looking::LineEnds) {
            seen.mixed |= _mm512_cmpeq_epi8_mask(before, cr) ^ _mm512_cmpeq_epi8_mask(here, lf);
        } else {
            records = lineStart & herePlus & afterPlus &
                      _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at + 2), cr) &
                      _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(at + 3), lf);
            if constexpr (kLooking == Looking::Titles) {
                const __m512i first = _mm512_loadu_si512(at + 4);
                const __m512i second = _mm512_loadu_si512(at + 5);
                const std::uint64_t secondMay = _mm512_cmpeq_epi8_mask(second, _mm512_set1_epi8(title.second)) |
                                                _mm512_cmpeq_epi8_mask(second, cr);
                records &= ~(_mm512_cmpeq_epi8_mask(first, cr) |
                             (_mm512_cmpeq_epi8_mask(first, _mm512_set1_epi8(title.first)) & secondMay));
            }
        }
        return lineStart & (plusOrMinus | lone);
    }

    static bool AnyMark(const Seen& seen) { return seen.marks != 0; }
    static bool AnyMixed(const Seen& seen) { return seen.mixed != 0; }
    template <Looking kLooking>
    [[gnu::target(VERZANT_TARGET_AVX512)]] static unsigned StopsOfFour(const std::uint64_t* starts,
                                                                       std::uint64_t* records)
    {
        return Avx2Window::StopsOfFour<kLooking>(starts, records);
    }
};
#endif

// The search of one block (see FindStartsFunction), a window at a time. A
// record marker is taken only when the bytes it is told by are in the block:
// the bytes after it may be those of the chunk before.
template <typename Window, Looking kLooking>
[[gnu::always_inline]] inline BlockStarts FindStarts(const char* data, std::size_t size, bool lineStart,
                                                     bool crBefore, TitleStart title, BlockWords& words)
{
    std::uint64_t* const starts = words.starts;
    std::uint64_t* const records = words.records;
    BlockStarts found;
    typename Window::Seen seen{};
    std::uint64_t mixedAtEdges = 0;
    bool markInPart = false;
    constexpr bool kLineEnds = kLooking == Looking::LineEnds;
    // The first window sees the byte before the block as the flags tell it
    // (they never both hold: that byte is an LF, a CR or neither).
    alignas(kWindowSize) char first[3 * kWindowSize];
    first[kWindowSize - 1] = crBefore ? '\r' : lineStart ? '\n' : '\0';
    if (size > 0) {
        std::memcpy(first + kWindowSize, data, kWindowSize + 5);
    }
    for (std::size_t base = 0; base < size; base += kWindowSize) {
        const char* const at = base == 0 ? first + kWindowSize : data + base;
        const std::size_t valid = std::min(kWindowSize, size - base);
        const std::size_t word = base / kWindowSize;
        if (valid == kWindowSize) [[likely]] {
            starts[word] = Window::template Starts<kLooking>(at, seen, records[word], title);
        } else {
            // The last window of a block, byte by byte: one call of the
            // vector search in the loop keeps it inlined. Marks past the
            // block's end only cost a search of the block.
            const std::uint64_t inBlock = (std::uint64_t{1} << valid) - 1;
            PlainWindow::Seen partSeen;
            starts[word] = PlainWindow::Starts<kLineEnds ? Looking::Records : kLooking>(at, partSeen, records[word],
                                                                                       title) &
                           inBlock;
            records[word] &= inBlock;
            markInPart = partSeen.mark;
            if constexpr (kLineEnds) {
                mixedAtEdges |= MixedEndsOf(at, valid);
            }
        }
    }
    found.otherEnds = !kLineEnds || Window::AnyMixed(seen) || mixedAtEdges != 0;
    if (Window::AnyMark(seen) || markInPart) [[unlikely]] {
        if (const void* mark = std::memchr(data, kEndOfFileMark, size)) {
            size = static_cast<std::size_t>(static_cast<const char*>(mark) - data);
            found.endMark = true;
            if (size % kWindowSize != 0) {
                const std::uint64_t inBlock = (std::uint64_t{1} << (size % kWindowSize)) - 1;
                starts[size / kWindowSize] &= inBlock;
                records[size / kWindowSize] &= inBlock;
            }
            if (kLineEnds && size > 0) {
                found.otherEnds = ((crBefore ? 1 : 0) != (data[0] == '\n' ? 1 : 0));
                for (std::size_t base = 0; base < size && !found.otherEnds; base += kWindowSize) {
                    const std::size_t from = base == 0 ? 1 : base;
                    found.otherEnds = MixedEndsOf(data + from, std::min(base + kWindowSize, size) - from) != 0;
                }
            }
        }
    }
    if constexpr (!kLineEnds) {
        constexpr std::size_t kToldBy = kLooking == Looking::Titles ? 6 : 4;
        for (std::size_t place = size < kToldBy - 1 ? 0 : size - (kToldBy - 1); place < size; ++place) {
            records[place / kWindowSize] &= ~(std::uint64_t{1} << (place % kWindowSize));
        }
    }
    if (size > 0) {
        // A CR or a '+' last in the block is taken whatever follows it: the
        // byte after it may not have been read yet.
        const bool startsLine = size == 1 ? lineStart : data[size - 2] == '\n';
        if ((data[size - 1] == '\r' || data[size - 1] == '+') && startsLine) {
            starts[(size - 1) / kWindowSize] |= std::uint64_t{1} << ((size - 1) % kWindowSize);
        }
    }
    found.size = size;
    found.windows = (size + kWindowSize - 1) / kWindowSize;
    if constexpr (!kLineEnds) {
        // For the pass over record markers: where it must stop, and how many
        // it passes on the way. For titles, a record marker whose title line
        // may be a marker itself is a stop: passed with the next one, that
        // line would be taken for a record marker with a title of its own.
        // Of two record markers in a row, one has its title line in its own
        // window, and that one stops the pass. Each word of stops is gathered
        // in a register: or-ing into memory window by window makes every
        // window wait for the store before.
        std::uint16_t before = 0;
        const auto count = [&](std::size_t word) {
            words.recordsBefore[word] = before;
            before = static_cast<std::uint16_t>(before + std::popcount(records[word]));
        };
        for (std::size_t group = 0; group < std::size(words.stops); ++group) {
            std::uint64_t stops = 0;
            const std::size_t end = std::min(found.windows, (group + 1) * 64);
            std::size_t word = group * 64;
            for (; word + 4 <= end; word += 4) {
                stops |= std::uint64_t{Window::template StopsOfFour<kLooking>(starts + word, records + word)}
                         << (word % 64);
                for (std::size_t i = 0; i < 4; ++i) {
                    count(word + i);
                }
            }
            for (; word < end; ++word) {
                stops |= std::uint64_t{PlainWindow::StopsOfFour<kLooking>(starts + word, records + word, 1)}
                         << (word % 64);
                count(word);
            }
            words.stops[group] = stops;
        }
        words.recordsBefore[found.windows] = before;
    }
    found.lineStartsAfter = size == 0 ? lineStart : data[size - 1] == '\n';
    found.crAtEnd = size == 0 ? crBefore : data[size - 1] == '\r';
    return found;
}

#if defined(__SSE2__)
using BaselineWindow = Sse2Window;
#else
using BaselineWindow = PlainWindow;
#endif

// One kind for each set of instructions; the search is given each kLooking.
struct BaselineSearch {
    template <Looking kLooking>
    static BlockStarts Find(const char* data, std::size_t size, bool lineStart, bool crBefore, TitleStart title,
                            BlockWords& words)
    {
        return FindStarts<BaselineWindow, kLooking>(data, size, lineStart, crBefore, title, words);
    }
};

#if defined(__x86_64__)
// Nearly every processor without AVX2 has POPCNT; without it each count of
// a window's line starts is a call into the compiler's library.
struct Sse2PopcntSearch {
    template <Looking kLooking>
    [[gnu::target(VERZANT_TARGET_SSE2_POPCNT), gnu::flatten]] static BlockStarts
    Find(const char* data, std::size_t size, bool lineStart, bool crBefore, TitleStart title, BlockWords& words)
    {
        return FindStarts<Sse2Window, kLooking>(data, size, lineStart, crBefore, title, words);
    }
};

struct Avx2Search {
    template <Looking kLooking>
    [[gnu::target(VERZANT_TARGET_AVX2), gnu::flatten]] static BlockStarts Find(const char* data, std::size_t size,
                                                                               bool lineStart, bool crBefore,
                                                                               TitleStart title, BlockWords& words)
    {
        return FindStarts<Avx2Window, kLooking>(data, size, lineStart, crBefore, title, words);
    }
};

struct Avx512Search {
    template <Looking kLooking>
    [[gnu::target(VERZANT_TARGET_AVX512), gnu::flatten]] static BlockStarts Find(const char* data, std::size_t size,
                                                                                 bool lineStart, bool crBefore,
                                                                                 TitleStart title, BlockWords& words)
    {
        return FindStarts<Avx512Window, kLooking>(data, size, lineStart, crBefore, title, words);
    }
};
#endif

template <typename Search>
BlockSearch SearchOf()
{
    return {{&Search::template Find<Looking::Records>, &Search::template Find<Looking::Titles>,
             &Search::template Find<Looking::LineEnds>}};
}

} // namespace

BlockSearch BlockSearchOf(ScanLevel level)
{
    switch (level) {
#if defined(__x86_64__)
    case ScanLevel::Avx512:
        return SearchOf<Avx512Search>();
    case ScanLevel::Avx2:
        return SearchOf<Avx2Search>();
    default:
        return __builtin_cpu_supports("popcnt") ? SearchOf<Sse2PopcntSearch>() : SearchOf<BaselineSearch>();
#else
    default:
        return SearchOf<BaselineSearch>();
#endif
    }
}

} // namespace verzant
