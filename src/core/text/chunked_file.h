// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chunk_buffer.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace verzant {

// A file read once from its start, a chunk at a time into a ChunkBuffer:
// opened for reading, the kernel told it is read straight through (so that
// it reads ahead), and closed at its end or with this object. Both readers
// of text files read through it.
//
// The file is copied with read() into one small buffer used again for every
// chunk. Mapping the file instead saves the copy, but where page faults are
// dear (some virtual machines) a mapped scan took three times as long as
// wc -l, while the copy into a buffer that stays in the L2 cache costs the
// same on every machine. A file that shrinks or grows while it is read is
// read as far as it reaches.
class ChunkedFile {
public:
    // Only a regular file, or with fifoToo a FIFO as well (OpenRegularFile);
    // throws FileError when the file cannot be opened.
    explicit ChunkedFile(const std::filesystem::path& path, bool fifoToo = false);
    ~ChunkedFile();
    ChunkedFile(const ChunkedFile&) = delete;
    ChunkedFile& operator=(const ChunkedFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The file's size as it stands now (0 for a pipe); nothing when the
    // system cannot tell it.
    std::optional<std::size_t> Size() const;

    // Reads the next chunk to into.Chunk(); 0 at the end of the file, which
    // is closed then. Throws FileError on a read error.
    std::size_t ReadChunk(const ChunkBuffer& into);

    // Up to size bytes from offset, without moving the reading on; only
    // before the end is reached. Throws FileError on a read error.
    std::size_t ReadAt(char* into, std::size_t size, off_t offset) const;

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

} // namespace verzant
