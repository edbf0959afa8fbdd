// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chunk_buffer.h"

#include "file_error.h"

#include <cstdint>

namespace verzant {

// Allocates one zeroed block and gives ReadSome the same aligned place in it for each read.
ChunkBuffer::ChunkBuffer(std::size_t roomBefore, std::size_t chunkSize, std::size_t roomAfter)
    : storage_(new char[kAlignment + roomBefore + chunkSize + roomAfter]())
    , chunkSize_(chunkSize)
{
    const auto base = reinterpret_cast<std::uintptr_t>(storage_.get()) + roomBefore;
    // A base 16 bytes past a multiple of 64 moves up by 48; the outer remainder leaves an aligned
    // base alone.
    chunk_ = storage_.get() + roomBefore + (kAlignment - base % kAlignment) % kAlignment;
}

std::size_t ChunkBuffer::Read(int fd, const std::filesystem::path& path) const
{
    return ReadSome(fd, chunk_, chunkSize_, path);
}

} // namespace verzant
