// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chunk_buffer.h"
#include "chunked_file.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace verzant {

// Reads a text file line by line, a chunk at a time.
//  - CR LF or LF ends a line; a CR not followed by LF is dropped from the text.
//  - Ctrl+Z (byte 26) ends the file: nothing after it is read.
//  - A last line without a line end is read whole; a file ending with a line
//    end has no further empty line.
//  - Reading past the end gives empty lines.
//  - A UTF-8 byte-order mark at the start of the file is passed over.
// Memory use does not depend on the file's size, only on the longest line.
// For the small files (the practice file, a paper test's draw, the help);
// the works database's scans use MarkerReader, which reads the same lines.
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
    // ForEachLine (any of them may read the next chunk over it). Empty past
    // the end. Throws FileError on a read error.
    std::string_view NextLine();

    // True once the first chunk is read when the file starts with a UTF-8
    // byte-order mark.
    bool StartsWithByteOrderMark() const { return startsWithByteOrderMark_; }

    // The next line as a copy.
    std::string ReadLine() { return std::string(NextLine()); }

    // Hands each further line to visit(std::string_view) until it returns
    // false or the file ends; the same lines as NextLine gives, each valid
    // during its call only.
    template <typename Visit>
    void ForEachLine(Visit visit)
    {
        while (!AtEnd() && visit(NextLine())) {
        }
    }

private:
    bool FillBuffer();
    std::string_view ReadSpanningLine();
    std::string_view WithoutCrs(std::string_view line);

    ChunkedFile file_;
    ChunkBuffer buffer_;
    const char* chunk_ = nullptr; // the bytes of the chunk read last
    std::size_t begin_ = 0;       // first unread byte of the chunk
    std::size_t end_ = 0;         // one past the last byte of the chunk (cut at a Ctrl+Z)
    bool fileDone_ = false;       // no more bytes come from the file
    bool atFileStart_ = true;
    bool startsWithByteOrderMark_ = false;
    std::string longLine_; // a line over chunks, or one without its lone CRs
};

} // namespace verzant
