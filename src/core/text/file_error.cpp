// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_error.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace verzant {

namespace {

struct CzechReason {
    int error;
    const char* text;
};

// The causes a user can do something about; the system's texts for them are
// English whatever the program's language.
constexpr CzechReason kCzechReasons[] = {
    {ENOENT, "soubor nebo složka neexistuje"},
    {ENOTDIR, "část cesty není složka"},
    {EACCES, "přístup odepřen"},
    {EPERM, "přístup odepřen"},
    {EISDIR, "je to složka, ne soubor"},
    {ENOSPC, "na disku není místo"},
    {EDQUOT, "na disku není místo"},
    {EROFS, "systém souborů je jen pro čtení"},
    {EIO, "chyba vstupu/výstupu"},
    {ESTALE, "soubor se během čtení změnil"},
};

std::string Reason(const char* action, int error)
{
    return std::string("nelze ") + action + ": " + FileErrorReason(error) + ".";
}

} // namespace

FileError::FileError(const std::filesystem::path& path, const std::string& reason)
    : std::runtime_error("Soubor \"" + path.string() + "\" " + reason)
    , path_(path)
{
}

std::string FileErrorReason(int error)
{
    for (const CzechReason& reason : kCzechReasons) {
        if (reason.error == error) {
            return reason.text;
        }
    }
    return std::generic_category().message(error);
}

void ThrowFileError(const std::filesystem::path& path, const char* action)
{
    const int error = errno; // before anything else can change it
    throw FileError(path, Reason(action, error));
}

std::string FileErrorMessage(const std::filesystem::filesystem_error& error)
{
    const int number = error.code().value();
    if (error.path1().empty()) {
        return "Chyba souborového systému: " + FileErrorReason(number) + ".";
    }
    return FileError(error.path1(), Reason("použít", number)).what();
}

void RemoveFileIfPresent(const std::filesystem::path& path)
{
    std::error_code code;
    std::filesystem::remove(path, code);
    if (code) {
        throw FileError(path, Reason("odstranit", code.value()));
    }
}

std::size_t ReadSome(int fd, char* into, std::size_t size, const std::filesystem::path& path)
{
    ssize_t count = 0;
    do {
        count = ::read(fd, into, size);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        ThrowFileError(path, "číst");
    }
    return static_cast<std::size_t>(count);
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowFileError(path, "zapsat");
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

int OpenRegularFile(const std::filesystem::path& path, bool fifoToo)
{
    // Non-blocking only for the opening: a FIFO's open would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (fifoToo ? 0 : O_NONBLOCK));
    if (fd < 0) {
        ThrowFileError(path, "otevřít");
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw FileError(path, Reason("otevřít", error));
    }
    if (!S_ISREG(status.st_mode) && !(fifoToo && S_ISFIFO(status.st_mode))) {
        ::close(fd);
        throw FileError(path, S_ISDIR(status.st_mode)
                                  ? "nelze otevřít: je to složka, ne soubor."
                                  : "nelze otevřít: není to obyčejný soubor, ale zařízení nebo roura.");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
    : path_(path)
    , fd_(OpenRegularFile(path))
{
}

ReadOnlyFile::~ReadOnlyFile()
{
    ::close(fd_);
}

std::size_t ReadOnlyFile::Read(char* into, std::size_t size)
{
    return ReadSome(fd_, into, size, path_);
}

std::string ReadOnlyFile::ReadAll()
{
    std::string bytes;
    std::array<char, 64 * 1024> chunk{};
    while (const std::size_t count = Read(chunk.data(), chunk.size())) {
        bytes.append(chunk.data(), count);
    }
    return bytes;
}

} // namespace verzant
