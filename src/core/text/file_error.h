// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace verzant {

// A file the program expected to read or write could not be used. The
// message names the path and the reason; the user interface shows it in its
// error report.
class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& path, const std::string& reason);

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The reason for a system error number: Czech for the common causes, the
// system's own text for the rest.
std::string FileErrorReason(int error);

// Throws FileError for the current errno, naming the path and the action.
[[noreturn]] void ThrowFileError(const std::filesystem::path& path, const char* action);

// The message of an error thrown by std::filesystem, with the same Czech
// reasons as FileError.
std::string FileErrorMessage(const std::filesystem::filesystem_error& error);

// Removes the file if it exists. Throws FileError naming the path.
void RemoveFileIfPresent(const std::filesystem::path& path);

// Reads up to size bytes of an open file descriptor, going on after
// interruptions; 0 at the end of the file. Throws FileError naming the path.
std::size_t ReadSome(int fd, char* into, std::size_t size, const std::filesystem::path& path);

// Writes all the bytes to an open file descriptor, going on after
// interruptions. Throws FileError naming the path; the descriptor stays open.
void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path);

// Opens a file for reading and returns its descriptor (O_CLOEXEC). Only a
// regular file is opened: a FIFO would wait for a writer for ever, a device
// such as /dev/zero never ends, so both are refused (without waiting) with
// the Czech reason, as is a folder. With `fifoToo` a FIFO is opened as well,
// waiting for its writer (a reader of lines fed by another program). Throws
// FileError naming the path.
int OpenRegularFile(const std::filesystem::path& path, bool fifoToo = false);

// A regular file opened for reading (OpenRegularFile); throws FileError
// naming the path.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Up to size bytes; 0 at the end of the file.
    std::size_t Read(char* into, std::size_t size);
    // Everything from here to the end of the file.
    std::string ReadAll();

private:
    std::filesystem::path path_;
    int fd_;
};

} // namespace verzant
