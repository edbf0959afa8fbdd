// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace verzant {

// The memory a file is read() into a chunk at a time, every chunk to the same
// 64-byte aligned place. On some processors (AMD Zen 3) the kernel's copy is
// about four times as slow to a place a few bytes past a page's start, where
// the allocator puts a large block (16 bytes past); whether a new block lands
// there depends on what was allocated before, an aligned place never does.
// Zeroed room before the chunk takes bytes carried over from the one before,
// room after it the vector loads that reach past its end.
class ChunkBuffer {
public:
    static constexpr std::size_t kAlignment = 64;

    ChunkBuffer() = default;
    ChunkBuffer(std::size_t roomBefore, std::size_t chunkSize, std::size_t roomAfter);

    char* Chunk() const { return chunk_; }
    std::size_t ChunkSize() const { return chunkSize_; }
    // Whether place lies in this memory, before the chunk's end.
    bool Holds(const char* place) const { return place >= storage_.get() && place < chunk_ + chunkSize_; }

    // Reads up to ChunkSize() bytes of fd to Chunk(); 0 at the file's end.
    // Throws FileError (naming path) on a read error.
    std::size_t Read(int fd, const std::filesystem::path& path) const;

private:
    std::unique_ptr<char[]> storage_;
    char* chunk_ = nullptr;
    std::size_t chunkSize_ = 0;
};

} // namespace verzant
