// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/scan/block_search.h"
#include "text/chunk_buffer.h"
#include "text/chunked_file.h"
#include "text/text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verzant {

// Reads the works database from one marker line to the next, the way a
// pattern search does: the block is searched only for the lines that may be
// a marker (a line start holding '+', '-' or a CR), each of them is checked
// in place, and every other line is passed over without being looked at.
// The lines the caller wants besides (a topic's name, a record's fields) are
// read one by one with NextLine. The line rules are LineReader's: CR LF or LF
// ends a line, any other CR is no text, Ctrl+Z ends the file, a last line
// needs no line end, a leading UTF-8 byte-order mark is passed over.
class MarkerReader {
public:
    enum class Marker { None, Record, Topic };

    // Throws FileError when the file cannot be opened.
    explicit MarkerReader(const std::filesystem::path& path);
    ~MarkerReader();
    MarkerReader(const MarkerReader&) = delete;
    MarkerReader& operator=(const MarkerReader&) = delete;

    // Passes over the lines up to the next marker line and over that line;
    // None at the end of the file. Throws FileError on a read error.
    Marker NextMarker()
    {
        // Inline for the usual next candidate: a record marker ending in CR LF.
        if (bits_ == 0 && window_ < windowCount_) {
            LoadWindow();
        }
        if (bits_ != 0) {
            const std::size_t start = windowBase_ + static_cast<std::size_t>(__builtin_ctzll(bits_));
            if (IsCrLfRecordMarker(start)) {
                bits_ &= bits_ - 1;
                pos_ = start + 4;
                lineAtPosRead_ = false;
                return Marker::Record;
            }
        }
        return FindMarker(nullptr);
    }

    // Passes over the record markers ending in CR LF that come next, up to
    // the next line that may be a marker of another kind, the end of the
    // chunk read last or most of them, and tells how many. NextMarker goes on
    // from there, so a caller counting record markers adds what both find.
    std::size_t PassRecordMarkers(std::size_t most = SIZE_MAX)
    {
        return started_ ? passRecordMarkers_(*this, most) : 0;
    }

    // For a caller that reads the line after each record marker to find a
    // title: from the next block searched on, PassRecordMarkersWithOtherTitles
    // passes over the record markers whose next line is told apart from that
    // title by its first two bytes, and over that line, as NextLineIs leaves it.
    void LookForTitle(std::string_view title);
    void PassRecordMarkersWithOtherTitles();

    // For a reading of the draw's titles that has kept the title of the
    // record before (KeepLine): passes over the record markers that come next
    // in the block searched last, those PassRecordMarkers or
    // PassRecordMarkersWithOtherTitles would take, each with its title line,
    // and tells how many of those titles differ from the title before them.
    // Stops at a title its first 64 bytes do not tell apart from the one
    // before, nor show equal to it, or after most titles that differ; the
    // last title passed is the kept line then.
    std::size_t PassRecordsCountingNewTitles(std::size_t most);

    // The next line, whatever it holds; empty past the end. Valid until the
    // next call. Throws FileError on a read error.
    std::string_view NextLine()
    {
#if defined(__SSE2__)
        // Inline for a line of a record among bytes searched already, whose
        // only CR is that of its CR LF: its end found by one look at 64 bytes.
        if (pos_ + 64 <= scanned_ && !lineAtPosRead_) {
            const char* const at = buffer_ + pos_;
            const std::uint64_t lf = ByteMask(at, '\n');
            if (lf != 0) {
                const auto end = static_cast<unsigned>(__builtin_ctzll(lf));
                const std::uint64_t crs = ByteMask(at, '\r') & ((std::uint64_t{1} << end) - 1);
                const unsigned crLf = end > 0 && crs == std::uint64_t{1} << (end - 1) ? 1 : 0;
                if (crs == 0 || crLf == 1) {
                    pos_ += end + 1;
                    return std::string_view(at, end - crLf);
                }
            }
        }
#endif
        return NextLineSlow();
    }

    // Takes the bytes a search passes over: crLfOnly when every line end
    // among them is a CR LF and every CR part of one.
    class PassedBytes {
    public:
        virtual void Pass(std::string_view bytes, bool crLfOnly) = 0;

    protected:
        ~PassedBytes() = default;
    };

    // As NextMarker, but stops only at topic headers (Topic or None) and
    // hands every byte before the header line, as it stands in the file, to
    // passed, a piece at a time.
    Marker NextTopicHeader(PassedBytes& passed);

    // The file's encoding (DetectFileEncoding's rule). Asked before the first
    // line is read, it is told from the chunk the reading starts with; only a
    // file whose first chunk is ASCII is read on, from there, until a byte
    // decides. Throws FileError on a read error.
    TextEncoding Encoding();

    // Keeps a line NextLine gave valid over the reading that follows, copied
    // only when its bytes would be overwritten (a new chunk, or the next line
    // read through the spare string); KeptLine gives it.
    void KeepLine(std::string_view line)
    {
        if (chunks_.Holds(line.data())) {
            kept_ = line;
        } else {
            keptCopy_.assign(line);
            kept_ = keptCopy_;
        }
    }
    std::string_view KeptLine() const { return kept_; }

    // Whether the file starts with a UTF-8 byte-order mark and holds a line
    // after it.
    bool StartsWithByteOrderMark();

    // Reads the next line and tells whether it equals text (not empty);
    // most lines are told apart by their first byte, without looking for
    // their end.
    bool NextLineIs(std::string_view text);

private:
    // PassRecordMarkers, built with the instructions the processor has.
    using PassFunction = std::size_t (*)(MarkerReader&, std::size_t);
    static std::size_t PassRecordMarkersIn(MarkerReader& reader, std::size_t most);
#if defined(__x86_64__)
    static std::size_t PassRecordMarkersWithPopcnt(MarkerReader& reader, std::size_t most);
#endif
#if defined(__SSE2__)
    // Bit i set when byte i of the 64 at bytes is c.
    static std::uint64_t ByteMask(const char* bytes, char c)
    {
        const __m128i wanted = _mm_set1_epi8(c);
        std::uint64_t mask = 0;
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
            mask |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)))}
                    << (16 * i);
        }
        return mask;
    }
#endif
    // A candidate that is a record marker ending in CR LF, after the line read last.
    bool IsCrLfRecordMarker(std::size_t start) const
    {
        return start > pos_ && start + 4 <= filled_ && std::memcmp(buffer_ + start, "++\r\n", 4) == 0;
    }
    // The next window's candidates, those within lines read already left out.
    void LoadWindow()
    {
        windowBase_ = blockBase_ + window_ * BlockWords::kWindowBytes;
        bits_ = WindowStartsFrom(words_->starts[window_++], windowBase_, pos_ + (lineAtPosRead_ ? 1 : 0));
    }
    static std::uint64_t WindowStartsFrom(std::uint64_t bits, std::size_t windowBase, std::size_t from)
    {
        if (from <= windowBase) {
            return bits;
        }
        return from - windowBase >= BlockWords::kWindowBytes ? 0 : bits & (~std::uint64_t{0} << (from - windowBase));
    }
    template <BlockLooking kLooking>
    std::size_t PassRecordMarkersOf(std::size_t most);
    template <BlockLooking kLooking>
    std::size_t PassBlockRecordMarkers(std::size_t most);
    std::string_view NextLineSlow();
    enum class Check { NotMarker, Record, Topic, NeedMore };
    Check CheckLine(std::size_t start, std::size_t& after) const;
    Check CheckOtherLine(std::size_t start, std::size_t& after) const;
    Marker FindMarker(PassedBytes* passed);
    void Pass(PassedBytes* passed, std::size_t end);
    void Start();
    void ScanNextBlock();
    void Refill(std::size_t keepFrom, bool dropCrs);

    ChunkedFile file_;
    BlockSearch search_;                       // of ChosenScanLevel
    PassFunction passRecordMarkers_ = nullptr; // PassRecordMarkers with the same instructions
    bool passing_ = false; // NextTopicHeader was called: the blocks' line ends are looked at
    std::optional<TitleStart> titleStart_; // of a title sought
    BlockLooking blockLooking_ = BlockLooking::Records; // what the block searched last looked for besides
    bool started_ = false;
    bool fileDone_ = false; // no byte comes after filled_
    bool firstChunk_ = true; // the buffer holds the file from its first byte
    bool refilled_ = false;

    // One chunk of the file. The last line of a chunk, when short, is carried
    // to the front of the next one; a possible marker line cut by the chunk's
    // end is carried without its CRs, so that it is checked whole.
    ChunkBuffer chunks_;
    char* chunkStart_ = nullptr; // where each chunk is read to
    char* buffer_ = nullptr;     // the carried line's start, or chunkStart_
    std::size_t readSize_ = 128 * 1024;
    std::size_t filled_ = 0;
    std::size_t pos_ = 0;     // where the next line starts
    std::size_t scanned_ = 0; // searched for line starts and Ctrl+Z up to here
    bool lineAtPosRead_ = false; // the line at pos_ is read, though its end is not known
    bool lineStartsAtScanned_ = true;
    bool crAtScanned_ = false;      // the byte before scanned_ is a CR
    std::size_t otherEndsUpTo_ = 0; // a line end other than CR LF in the blocks before

    // What the search of the block searched last found; the window taken
    // last has its candidates not yet taken in bits_.
    std::unique_ptr<BlockWords> words_;
    std::size_t blockBase_ = 0;
    std::size_t windowCount_ = 0;
    std::size_t window_ = 0; // the next window to take
    std::size_t windowBase_ = 0;
    std::uint64_t bits_ = 0;

    std::string longLine_; // a line over chunks, or one without its lone CRs
    std::string_view kept_;
    std::string keptCopy_;
};

} // namespace verzant
