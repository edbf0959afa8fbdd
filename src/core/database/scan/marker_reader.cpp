// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/scan/marker_reader.h"

#include "text/file_error.h"
#include "text/text_encoding.h"
#include "database/works_scans.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace verzant {

namespace {

// Read at a time into one buffer that stays in the L2 cache (see ChunkedFile).
constexpr std::size_t kReadSize = 128 * 1024;
constexpr std::size_t kMinReadSize = 4096;
constexpr std::size_t kWindowSize = BlockWords::kWindowBytes;
// Before the chunk: the last line of the one before, when short. After it:
// the block search's loads past a block's end, from a place up to 3 bytes
// past a block's start (the byte-order mark).
constexpr std::size_t kCarryRoom = 256;
constexpr std::size_t kPadding = 2 * kWindowSize;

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
    : file_(path)
{
}

MarkerReader::~MarkerReader() = default;

void MarkerReader::Start()
{
    started_ = true;
    search_ = BlockSearchOf(ChosenScanLevel());
    passRecordMarkers_ = &PassRecordMarkersIn;
#if defined(__x86_64__)
    if (__builtin_cpu_supports("popcnt")) {
        passRecordMarkers_ = &PassRecordMarkersWithPopcnt;
    }
#endif
    // A small file gets a buffer of its size (a file that grows meanwhile is
    // read in more pieces).
    if (const std::optional<std::size_t> size = file_.Size(); size && *size < kReadSize - kMinReadSize) {
        readSize_ = *size + kMinReadSize;
    }
    // The line carried over stands just before each chunk.
    chunks_ = ChunkBuffer(kCarryRoom, readSize_, kPadding);
    chunkStart_ = chunks_.Chunk();
    buffer_ = chunkStart_;
    words_ = std::make_unique<BlockWords>();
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
    windowCount_ = 0;
    window_ = 0;
    bits_ = 0;
    if (fileDone_) {
        return;
    }
    const std::size_t count = file_.ReadChunk(chunks_);
    filled_ += count;
    if (count == 0) {
        fileDone_ = true;
    }
}

void MarkerReader::ScanNextBlock()
{
    const std::size_t size = std::min(BlockWords::kBytes, filled_ - scanned_);
    blockLooking_ = passing_ ? BlockLooking::LineEnds : titleStart_ ? BlockLooking::Titles : BlockLooking::Records;
    const BlockStarts found = search_(blockLooking_, buffer_ + scanned_, size, lineStartsAtScanned_, crAtScanned_,
                                      titleStart_.value_or(TitleStart{}), *words_);
    crAtScanned_ = found.crAtEnd;
    if (found.otherEnds) {
        otherEndsUpTo_ = scanned_ + found.size;
    }
    blockBase_ = scanned_;
    windowCount_ = found.windows;
    window_ = 0;
    bits_ = 0;
    scanned_ += found.size;
    lineStartsAtScanned_ = found.lineStartsAfter;
    if (found.endMark) {
        filled_ = scanned_;
        fileDone_ = true;
    }
}

// Passes over record markers block by block; the next blocks of the chunk
// are searched here, and at its end NextMarker reads on.
template <BlockLooking kLooking>
[[gnu::always_inline]] inline std::size_t MarkerReader::PassRecordMarkersOf(std::size_t most)
{
    if (!started_ || blockLooking_ != kLooking) {
        return 0;
    }
    std::size_t count = 0;
    for (;;) {
        count += PassBlockRecordMarkers<kLooking>(most - count);
        if (count == most || bits_ != 0 || window_ != windowCount_ || scanned_ == filled_) {
            return count;
        }
        ScanNextBlock();
    }
}

// Passes over the record markers of the block searched last, up to the first
// other candidate or most of them; with titles, each one's title line with
// it, as NextLineIs leaves it. Windows without another candidate are passed
// whole, their record markers counted when the block was searched.
template <BlockLooking kLooking>
[[gnu::always_inline]] inline std::size_t MarkerReader::PassBlockRecordMarkers(std::size_t most)
{
    constexpr bool kTitles = kLooking == BlockLooking::Titles;
    const BlockWords& words = *words_;
    // In locals, which the loop keeps in registers.
    const std::size_t from = pos_ + (lineAtPosRead_ ? 1 : 0); // candidates before are within lines read
    std::size_t count = 0;
    std::uint64_t bits = WindowStartsFrom(bits_, windowBase_, from);
    std::size_t window = window_; // the next one to take
    std::size_t base = windowBase_;
    std::uint64_t lastPassed = 0; // the record markers passed last, bits of the window at lastBase
    std::size_t lastBase = 0;
    for (;;) {
        if (bits != 0) {
            // The window taken, up to its first other candidate.
            const std::uint64_t records = words.records[window - 1];
            const std::uint64_t others = bits & ~records;
            std::uint64_t passing = bits & records & ((others & (0 - others)) - 1);
            // Titles are passed, not counted (most is never reached).
            auto passingCount = kTitles ? 0 : static_cast<std::size_t>(std::popcount(passing));
            if (passingCount > most - count) {
                std::uint64_t taken = 0;
                for (passingCount = 0; passingCount < most - count; ++passingCount) {
                    taken |= passing & (0 - passing);
                    passing &= passing - 1;
                }
                passing = taken;
            }
            count += passingCount;
            if (passing != 0) {
                lastPassed = passing;
                lastBase = base;
            }
            bits ^= passing;
            if (bits != 0 || count == most) {
                break;
            }
        }
        if (window == windowCount_) {
            break;
        }
        // The windows up to the next one with another candidate, at once.
        std::size_t stop = window;
        while (stop < windowCount_) {
            const std::uint64_t later = words.stops[stop / 64] >> (stop % 64);
            if (later != 0) {
                stop += static_cast<std::size_t>(__builtin_ctzll(later));
                break;
            }
            stop = (stop / 64 + 1) * 64;
        }
        stop = std::min(stop, windowCount_);
        const std::size_t passed = words.recordsBefore[stop] - words.recordsBefore[window];
        if (stop > window && blockBase_ + window * BlockWords::kWindowBytes >= from && passed <= most - count) {
            count += passed;
            for (std::size_t last = stop; passed > 0 && last-- > window;) {
                if (words.records[last] != 0) {
                    lastPassed = words.records[last];
                    lastBase = blockBase_ + last * BlockWords::kWindowBytes;
                    break;
                }
            }
            window = stop;
            if (window == windowCount_) {
                bits = 0;
                break;
            }
        }
        base = blockBase_ + window * BlockWords::kWindowBytes;
        bits = WindowStartsFrom(words.starts[window++], base, from);
    }
    bits_ = bits;
    window_ = window;
    windowBase_ = base;
    if (lastPassed != 0) {
        pos_ = lastBase + static_cast<std::size_t>(63 - __builtin_clzll(lastPassed)) + 4;
        lineAtPosRead_ = kTitles;
    }
    return count;
}

void MarkerReader::LookForTitle(std::string_view title)
{
    if (!title.empty()) {
        titleStart_ = TitleStart{title[0], title.size() > 1 ? title[1] : '\n'};
    }
}

void MarkerReader::PassRecordMarkersWithOtherTitles()
{
    PassRecordMarkersOf<BlockLooking::Titles>(SIZE_MAX);
}

namespace {

// Whether a line ends at byte i of bytes: an LF, or a CR LF.
bool LineEndsAt(const char* bytes, unsigned i)
{
    return bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] == '\n');
}

} // namespace

std::size_t MarkerReader::PassRecordsCountingNewTitles(std::size_t most)
{
#if defined(__SSE2__)
    constexpr unsigned kHead = 64;
    if (!started_ || blockLooking_ == BlockLooking::LineEnds || most == 0) {
        return 0;
    }
    // The title before, as bytes in the file would stand: its text (no CR
    // in it), then an LF. Once a title is taken here, its bytes in the chunk
    // stand for it, its end not yet looked for.
    char keptText[2 * kHead] = {};
    const std::size_t keptSize = std::min<std::size_t>(kept_.size(), kHead);
    std::memcpy(keptText, kept_.data(), keptSize);
    keptText[keptSize] = '\n';
    const char* kept = keptText;
    bool keptInChunk = false;

    const char* const buffer = buffer_;
    const BlockWords& words = *words_;
    const std::size_t from = pos_ + (lineAtPosRead_ ? 1 : 0);
    std::uint64_t bits = WindowStartsFrom(bits_, windowBase_, from);
    std::size_t window = window_;
    std::size_t base = windowBase_;
    std::size_t pos = pos_;
    bool lineAtPosRead = lineAtPosRead_;
    std::size_t differing = 0;
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (;;) {
        if (bits == 0) {
            if (window == windowCount_) {
                break;
            }
            base = blockBase_ + window * BlockWords::kWindowBytes;
            bits = WindowStartsFrom(words.starts[window++], base, from);
            continue;
        }
        const auto bit = static_cast<unsigned>(__builtin_ctzll(bits));
        const std::size_t title = base + bit + 4;
        if ((words.records[window - 1] >> bit & 1) == 0 || title + 2 * kHead > scanned_) {
            break;
        }
        const char* const line = buffer + title;
        // A title that may be a marker line itself is read by the caller.
        if (line[0] == '\r' || (line[0] | 6) == '/') {
            break;
        }
        // The first byte that differs from the title before, and the
        // title's first CR or LF, within the first 64 bytes.
        unsigned differ = kHead;
        unsigned end = kHead;
        for (unsigned at = 0; at < kHead; at += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
            const __m128i keptBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept + at));
            const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, keptBytes)));
            const auto ends = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
            if ((~same & 0xFFFF) != 0 || ends != 0) {
                differ = at + static_cast<unsigned>(__builtin_ctz(~same));
                end = at + static_cast<unsigned>(__builtin_ctz(ends | 0x10000));
                break;
            }
        }
        bool newTitle = false;
        if (differ < end) {
            // Text differs from text, or the title before has ended (a lone
            // CR there would be no text: the caller reads that one).
            if (kept[differ] == '\r' && !LineEndsAt(kept, differ)) {
                break;
            }
            newTitle = true;
        } else if (end < kHead && LineEndsAt(line, end)) {
            // The same text up to the title's end.
            if (LineEndsAt(kept, end)) {
                if (keptInChunk) {
                    kept_ = std::string_view(kept, end);
                    keptInChunk = false;
                }
                pos = title + end + (line[end] == '\r' ? 2 : 1);
                lineAtPosRead = false;
            } else if (kept[end] == '\r') {
                break;
            } else {
                newTitle = true;
            }
        } else {
            break; // a lone CR, or the first 64 bytes the same
        }
        bits &= bits - 1;
        if (newTitle) {
            kept = line;
            keptInChunk = true;
            pos = title;
            lineAtPosRead = true;
            if (++differing == most) {
                break;
            }
        }
    }
    bits_ = bits;
    window_ = window;
    windowBase_ = base;
    pos_ = pos;
    lineAtPosRead_ = lineAtPosRead;
    if (keptInChunk) {
        // The title taken last is the line at pos_: read to its end now.
        lineAtPosRead_ = false;
        kept_ = {};
        KeepLine(NextLine());
    }
    return differing;
#else
    static_cast<void>(most);
    return 0;
#endif
}

std::size_t MarkerReader::PassRecordMarkersIn(MarkerReader& reader, std::size_t most)
{
    return reader.PassRecordMarkersOf<BlockLooking::Records>(most);
}

#if defined(__x86_64__)
[[gnu::target(VERZANT_TARGET_SSE2_POPCNT), gnu::flatten]] std::size_t
MarkerReader::PassRecordMarkersWithPopcnt(MarkerReader& reader, std::size_t most)
{
    return reader.PassRecordMarkersOf<BlockLooking::Records>(most);
}
#endif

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
    passing_ = true;
    return FindMarker(&passed);
}

TextEncoding MarkerReader::Encoding()
{
    if (!started_) {
        Start();
    }
    if (!firstChunk_) {
        return DetectFileEncoding(file_.path());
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
                                       const std::size_t count = file_.ReadAt(into, size, offset);
                                       offset += static_cast<off_t>(count);
                                       return count;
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
        for (;;) {
            if (bits_ == 0) {
                // Most windows of a block hold no candidate.
                const std::uint64_t* const starts = words_->starts;
                std::size_t window = window_;
                while (window < windowCount_ && starts[window] == 0) {
                    ++window;
                }
                window_ = window;
                if (window_ == windowCount_) {
                    break;
                }
                LoadWindow();
                continue;
            }
            const std::size_t start = windowBase_ + static_cast<std::size_t>(__builtin_ctzll(bits_));
            bits_ &= bits_ - 1;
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
