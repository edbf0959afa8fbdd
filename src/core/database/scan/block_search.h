// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "database/scan/scan_level.h"

#include <cstddef>
#include <cstdint>

namespace verzant {

constexpr char kEndOfFileMark = 26; // Ctrl+Z

// The search of the works database's bytes, a block at a time, for the line
// starts that may begin a marker line: the byte after an LF (or the block's
// first byte, when lineStart says so) being '+', '-' or a CR that is not the
// CR of an empty line's CR LF (a lone CR is no text, so a marker may follow
// it). A Ctrl+Z shortens the block. Every candidate is checked by the reader;
// the search only leaves out lines that cannot be markers.

// What a search looks for besides: the record markers ending in CR LF, for a
// pass that counts them; those of them whose next line cannot be a title
// sought, told by its first two bytes, for a pass that looks the title up; or
// whether any line end is other than a CR LF (an LF alone, a lone CR), which
// a copy of the bytes needs to know.
enum class BlockLooking { Records, Titles, LineEnds };

// The first two bytes of a title sought, an LF standing for the end of a
// title of one byte.
struct TitleStart {
    char first = '\0';
    char second = '\n';
};

// What the search of one block finds, a word for each window of 64 bytes, a
// bit for each byte.
struct BlockWords {
    static constexpr std::size_t kWindowBytes = 64;
    static constexpr std::size_t kBytes = 32 * 1024; // so that a place in a block fits 16 bits
    static constexpr std::size_t kWindows = kBytes / kWindowBytes;
    std::uint64_t starts[kWindows];  // the candidates
    std::uint64_t records[kWindows]; // of those, the record markers a pass may take (Records, Titles)
    // For that pass: the record markers in the windows before, and the
    // windows holding another candidate.
    std::uint16_t recordsBefore[kWindows + 1];
    std::uint64_t stops[kWindows / 64];
};

struct BlockStarts {
    std::size_t size = 0;    // shortened at a Ctrl+Z
    std::size_t windows = 0; // words written, one for each window begun
    bool endMark = false;
    bool lineStartsAfter = false; // the byte after the block starts a line
    bool crAtEnd = false;         // the block's last byte is a CR
    bool otherEnds = false;       // a line end other than CR LF (the last CR aside); true when not looked for
};

// Searches size bytes at data, readable from one byte before them to
// kWindowBytes + 5 after them. crBefore: the byte before the block is a CR.
using FindStartsFunction = BlockStarts (*)(const char* data, std::size_t size, bool lineStart, bool crBefore,
                                           TitleStart title, BlockWords& words);

struct BlockSearch {
    FindStartsFunction find[3] = {}; // by BlockLooking

    BlockStarts operator()(BlockLooking looking, const char* data, std::size_t size, bool lineStart, bool crBefore,
                           TitleStart title, BlockWords& words) const
    {
        return find[static_cast<int>(looking)](data, size, lineStart, crBefore, title, words);
    }
};

// The search with the instructions of level.
BlockSearch BlockSearchOf(ScanLevel level);

} // namespace verzant
