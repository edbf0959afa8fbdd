// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/chunk_buffer.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verzant {

struct BlockStarts;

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
        if (nextStart_ < startCount_) {
            const std::size_t start = blockBase_ + starts_[nextStart_];
            if (start > pos_ && start + 4 <= filled_ && std::memcmp(buffer_ + start, "++\r\n", 4) == 0) {
                ++nextStart_;
                pos_ = start + 4;
                lineAtPosRead_ = false;
                return Marker::Record;
            }
        }
        return FindMarker(nullptr);
    }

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

    // The block search of LineReader::ChosenBlockScan.
    using FindStartsFunction = BlockStarts (*)(const char*, std::size_t, bool, bool, std::uint16_t*);

private:
#if defined(__SSE2__)
    // Bit i set when byte i of the 64 at bytes is c.
    static std::uint64_t ByteMask(const char* bytes, char c)
    {
        const __m128i wanted = _mm_set1_epi8(c);
        std::uint64_t mask = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
            mask |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)))}
                    << (16 * i);
        }
        return mask;
    }
#endif
    std::string_view NextLineSlow();
    enum class Check { NotMarker, Record, Topic, NeedMore };
    Check CheckLine(std::size_t start, std::size_t& after) const;
    Check CheckOtherLine(std::size_t start, std::size_t& after) const;
    Marker FindMarker(PassedBytes* passed);
    void Pass(PassedBytes* passed, std::size_t end);
    void Start();
    void ScanNextBlock();
    void Refill(std::size_t keepFrom, bool dropCrs);

    std::filesystem::path path_;
    FindStartsFunction findStarts_ = nullptr;
    int fd_ = -1;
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

    // Places of the possible marker lines in the block searched last.
    std::unique_ptr<std::uint16_t[]> starts_;
    std::size_t blockBase_ = 0;
    std::size_t startCount_ = 0;
    std::size_t nextStart_ = 0;

    std::string longLine_; // a line over chunks, or one without its lone CRs
    std::string_view kept_;
    std::string keptCopy_;
};

} // namespace verzant
