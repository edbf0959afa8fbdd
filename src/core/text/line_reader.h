// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chunk_buffer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace verzant {

// Reads a text file line by line, a block at a time.
//  - CR LF or LF ends a line; a CR not followed by LF is dropped from the text.
//  - Ctrl+Z (byte 26) ends the file: nothing after it is read.
//  - A last line without a line end is read whole; a file ending with a line
//    end has no further empty line.
//  - Reading past the end gives empty lines.
//  - A UTF-8 byte-order mark at the start of the file is passed over.
// Memory use does not depend on the file's size, only on the longest line.
class LineReader {
public:
    // Throws FileError when the file cannot be opened.
    explicit LineReader(const std::filesystem::path& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // True when no further line can be read.
    bool AtEnd() { return begin_ == end_ && !FillBuffer(); }

    // The next line, valid until the next call of NextLine, AtEnd or
    // ForEachLine (any of them may load the next block over it). Empty past
    // the end. Throws FileError on a read error.
    std::string_view NextLine()
    {
        // Inline for the usual line: its end is known from the block scan
        // and it holds no CR but the one of a CR LF.
        if (nextEnd_ < endCount_ && !blockHasLoneCr_) {
            const std::uint16_t lineEnd = lineEnds_[nextEnd_++];
            const std::string_view line(block_ + begin_, TextEnd(lineEnd) - begin_);
            begin_ = Position(lineEnd) + 1;
            return line;
        }
        return NextLineSlow();
    }

    // True once the first block is read when the file starts with a UTF-8
    // byte-order mark.
    bool StartsWithByteOrderMark() const { return startsWithByteOrderMark_; }

    // The next line as a copy.
    std::string ReadLine() { return std::string(NextLine()); }

    // Hands each further line to visit(std::string_view) until it returns
    // false or the file ends; the same lines as NextLine gives, each valid
    // during its call only. The fastest way through a whole file: the loop
    // keeps its place in registers.
    // For copying lines through unchanged, a visitor may take
    // (std::string_view line, bool crLfFollows) instead: crLfFollows says
    // that the line's CR LF stands right after it in the same memory, so that
    // such lines next to each other can be copied as one run of bytes. It
    // must then have BlockDone(), called before that memory is used again.
    template <typename Visit>
    void ForEachLine(Visit visit);

    // The ways a block is searched for its line ends, one per instruction
    // set; all give the same lines. Readers use the fastest one the
    // processor has. Choosing another (one of UsableBlockScans, for every
    // reader from then on) is for tests and benchmarks.
    enum class BlockScan { Avx512, Avx2, Basic };
    static std::vector<BlockScan> UsableBlockScans(); // fastest first
    static void UseBlockScan(BlockScan scan);
    static BlockScan ChosenBlockScan();

private:
    // A line end found by the block scan: the LF's place in the block, and
    // in the top bit whether a CR stands before it (that CR is no text).
    static constexpr std::size_t kBlockSize = 32 * 1024; // places fit 15 bits
    static constexpr std::uint16_t kCrBeforeLf = 0x8000;
    static std::size_t Position(std::uint16_t lineEnd) { return lineEnd & (kCrBeforeLf - 1); }
    static std::size_t TextEnd(std::uint16_t lineEnd) { return Position(lineEnd) - (lineEnd >> 15); }

    std::string_view NextLineSlow();
    bool FillBuffer();
    void ReadNextChunk();
    void ScanBlock();
    std::string_view ReadSpanningLine(std::size_t start);

    std::filesystem::path path_;
    int fd_ = -1;
    const char* block_ = nullptr; // the bytes of the current block
    std::size_t begin_ = 0;       // first unread byte of the block
    std::size_t end_ = 0;         // one past the last valid byte of the block

    // The chunk of the file read last (see ReadNextChunk), handed out as blocks.
    ChunkBuffer buffer_;
    std::size_t bufferFilled_ = 0;
    std::size_t bufferUsed_ = 0;

    // Found in one pass when a block is loaded: every line end of the block,
    // and whether the block holds a CR that is not part of a CR LF.
    std::unique_ptr<std::uint16_t[]> lineEnds_;
    std::size_t endCount_ = 0;
    std::size_t nextEnd_ = 0;
    bool blockHasLoneCr_ = false;
    bool fileDone_ = false; // no more bytes come from the file
    bool atFileStart_ = true;
    bool startsWithByteOrderMark_ = false;
    std::string longLine_;  // a line over blocks, or one without its lone CRs
};

template <typename Visit>
void LineReader::ForEachLine(Visit visit)
{
    constexpr bool copiesThrough = std::is_invocable_v<Visit&, std::string_view, bool>;
    // The place in the block is kept in locals, and visit is called from
    // one place only, so that it is inlined and its own state can stay in
    // registers too.
    const char* block = block_;
    const std::uint16_t* const ends = lineEnds_.get();
    std::size_t count = blockHasLoneCr_ ? 0 : endCount_;
    std::size_t begin = begin_;
    std::size_t next = nextEnd_;
    for (;;) {
        std::string_view line;
        bool crLfFollows = false;
        if (next < count) [[likely]] {
            const std::uint16_t lineEnd = ends[next++];
            line = std::string_view(block + begin, TextEnd(lineEnd) - begin);
            crLfFollows = (lineEnd & kCrBeforeLf) != 0;
            begin = Position(lineEnd) + 1;
        } else {
            // The end of the block, a line over blocks, or a block with lone CRs.
            if constexpr (copiesThrough) {
                visit.BlockDone();
            }
            begin_ = begin;
            nextEnd_ = next;
            if (AtEnd()) {
                return;
            }
            const bool slow = nextEnd_ == endCount_ || blockHasLoneCr_;
            if (slow) {
                line = NextLineSlow(); // a copy: no CR LF after it
            }
            block = block_;
            count = blockHasLoneCr_ ? 0 : endCount_;
            begin = begin_;
            next = nextEnd_;
            if (!slow) {
                continue; // a new block, read the quick way
            }
        }
        bool more = false;
        if constexpr (copiesThrough) {
            more = visit(line, crLfFollows);
        } else {
            more = visit(line);
        }
        if (!more) {
            break;
        }
    }
    begin_ = begin;
    nextEnd_ = next;
}

} // namespace verzant
