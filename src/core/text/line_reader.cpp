// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_reader.h"

#include "text_encoding.h"

#include <algorithm>
#include <cstring>

namespace verzant {

namespace {

// Read at a time: small enough to stay in the L2 cache, and the memory a
// reader uses does not grow with the file.
constexpr std::size_t kReadSize = 128 * 1024;
constexpr char kEndOfFileMark = 26; // Ctrl+Z

// The memory of the longest line over chunks read so far, handed from one
// reader of the thread to the next: each reading of a file with a line of
// megabytes would otherwise allocate that much fresh memory, growing it step
// by step, and have the system map every page of it again. Kept only up to
// kMaxSpareLine, so that one absurd file does not hold memory for good.
thread_local std::string spareLongLine;
constexpr std::size_t kMaxSpareLine = 64 * 1024 * 1024;

} // namespace

// A FIFO fed by another program is read as a file; a device is not.
LineReader::LineReader(const std::filesystem::path& path)
    : file_(path, true)
{
    longLine_.swap(spareLongLine);
}

LineReader::~LineReader()
{
    if (longLine_.capacity() > spareLongLine.capacity() && longLine_.capacity() <= kMaxSpareLine) {
        longLine_.swap(spareLongLine);
    }
}

// Reads the next chunk; called only when the chunk's bytes are used up.
bool LineReader::FillBuffer()
{
    begin_ = 0;
    end_ = 0;
    if (fileDone_) {
        return false;
    }
    if (buffer_.Chunk() == nullptr) {
        buffer_ = ChunkBuffer(0, kReadSize, 0);
    }
    chunk_ = buffer_.Chunk();
    end_ = file_.ReadChunk(buffer_);
    if (end_ == 0) {
        fileDone_ = true;
        return false;
    }
    if (const void* mark = std::memchr(chunk_, kEndOfFileMark, end_)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - chunk_);
        fileDone_ = true;
    }
    if (atFileStart_) {
        atFileStart_ = false;
        // The byte-order mark of a UTF-8 file is no part of its first line.
        startsWithByteOrderMark_ = std::string_view(chunk_, end_).starts_with(kUtf8ByteOrderMark);
        if (startsWithByteOrderMark_) {
            begin_ = kUtf8ByteOrderMark.size();
        }
    }
    return begin_ < end_ || FillBuffer();
}

std::string_view LineReader::NextLine()
{
    if (AtEnd()) {
        return {};
    }
    const char* const start = chunk_ + begin_;
    // glibc's memchr is vectorised; a line of the small files is short.
    const auto* const lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    if (lf == nullptr) {
        return ReadSpanningLine();
    }
    const auto length = static_cast<std::size_t>(lf - start);
    begin_ += length + 1;
    return WithoutCrs(std::string_view(start, length));
}

// No LF follows in this chunk: the line goes on in the next chunks or ends at
// the end of the file.
std::string_view LineReader::ReadSpanningLine()
{
    longLine_.assign(chunk_ + begin_, end_ - begin_);
    begin_ = end_;
    while (FillBuffer()) {
        const char* const start = chunk_ + begin_;
        if (const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_))) {
            longLine_.append(start, static_cast<std::size_t>(lf - start));
            begin_ += static_cast<std::size_t>(lf - start) + 1;
            break;
        }
        longLine_.append(start, end_ - begin_);
        begin_ = end_;
    }
    std::erase(longLine_, '\r');
    return longLine_;
}

// The CR of a CR LF and any lone CR are no text.
std::string_view LineReader::WithoutCrs(std::string_view line)
{
    const std::size_t cr = line.find('\r');
    if (cr == std::string_view::npos) {
        return line;
    }
    if (cr == line.size() - 1) {
        return line.substr(0, cr);
    }
    longLine_.assign(line);
    std::erase(longLine_, '\r');
    return longLine_;
}

} // namespace verzant
