// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chunked_file.h"

#include "file_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verzant {

// Holds one descriptor from the opening to the file's end, with -1 in fd_ once it is closed.
// ReadChunk moves the file position on, while ReadAt hands pread its own offset and leaves the
// position alone.
ChunkedFile::ChunkedFile(const std::filesystem::path& path, bool fifoToo)
    : path_(path)
    , fd_(OpenRegularFile(path, fifoToo))
{
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

ChunkedFile::~ChunkedFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<std::size_t> ChunkedFile::Size() const
{
    struct stat status {};
    if (fd_ < 0 || ::fstat(fd_, &status) != 0 || status.st_size < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(status.st_size);
}

std::size_t ChunkedFile::ReadChunk(const ChunkBuffer& into)
{
    if (fd_ < 0) {
        return 0;
    }
    const std::size_t count = into.Read(fd_, path_);
    if (count == 0) {
        ::close(fd_);
        // Later calls then return 0 without reading, and the destructor does not close the number
        // a second time, when it may belong to another file.
        fd_ = -1;
    }
    return count;
}

std::size_t ChunkedFile::ReadAt(char* into, std::size_t size, off_t offset) const
{
    ssize_t count = 0;
    do {
        // pread needs a seekable file; on a FIFO it fails and ends in the FileError below.
        count = ::pread(fd_, into, size, offset);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        ThrowFileError(path_, "číst");
    }
    return static_cast<std::size_t>(count);
}

} // namespace verzant
