// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv/csv_files.h"

#include "text/file_error.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verzant::csv {

namespace {

constexpr std::size_t kBufferBytes = 256 * 1024;

// The bytes that make a field quoted.
constexpr std::array<bool, 256> kQuoted = [] {
    std::array<bool, 256> quoted{};
    for (unsigned char c : {';', '"', '\r', '\n'})
        quoted[c] = true;
    return quoted;
}();

bool StartsLikeAFormula(std::string_view field)
{
    if (field.empty())
        return false;
    switch (field.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

[[noreturn]] void Fail(const std::filesystem::path& target, const char* action, int error)
{
    throw FileError(target, std::string("nelze ") + action + ": " + FileErrorReason(error) + ".");
}

// Swaps the two names in one step; false where the file system cannot.
bool Exchange(const std::filesystem::path& a, const std::filesystem::path& b, int& error)
{
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    error = errno;
    return false;
}

} // namespace

CsvWriter::CsvWriter(std::filesystem::path target)
    : target_(std::move(target))
    , partial_(target_.string() + ".part")
{
    // Only a regular file is replaced: never a device, a FIFO or a folder.
    struct stat status {};
    if (::stat(target_.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw FileError(target_, S_ISDIR(status.st_mode) ? "nelze zapsat: je to složka, ne soubor."
                                                         : "nelze zapsat: není to obyčejný soubor.");
    // A ".part" left by someone else is never written through.
    ::unlink(partial_.c_str());
    fd_ = ::open(partial_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ < 0)
        Fail(target_, "zapsat", errno);
    buffer_.reserve(kBufferBytes + 4096);
    buffer_.append("\xEF\xBB\xBF");
}

CsvWriter::~CsvWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void CsvWriter::Separate()
{
    if (rowStarted_)
        buffer_ += ';';
    rowStarted_ = true;
}

void CsvWriter::Text(std::string_view field)
{
    Separate();
    const bool formula = StartsLikeAFormula(field);
    bool quoted = formula;
    for (const char c : field)
        if (kQuoted[static_cast<unsigned char>(c)]) {
            quoted = true;
            break;
        }
    if (!quoted) {
        buffer_.append(field);
    } else {
        buffer_ += '"';
        if (formula)
            buffer_ += '\'';
        for (std::size_t from = 0;;) {
            const std::size_t quote = field.find('"', from);
            buffer_.append(field.substr(from, quote == std::string_view::npos ? std::string_view::npos : quote + 1 - from));
            if (quote == std::string_view::npos)
                break;
            buffer_ += '"';
            from = quote + 1;
        }
        buffer_ += '"';
    }
    if (buffer_.size() >= kBufferBytes)
        Flush();
}

void CsvWriter::Raw(std::string_view field)
{
    Separate();
    buffer_.append(field);
}

void CsvWriter::EndRow()
{
    buffer_ += "\r\n";
    rowStarted_ = false;
    if (buffer_.size() >= kBufferBytes)
        Flush();
}

void CsvWriter::TextRow(const std::vector<std::string_view>& fields)
{
    for (const std::string_view field : fields)
        Text(field);
    EndRow();
}

void CsvWriter::Flush()
{
    std::string_view bytes = buffer_;
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            Fail(target_, "zapsat", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    buffer_.clear();
}

void CsvWriter::Close()
{
    Flush();
    const int fd = fd_;
    fd_ = -1;
    // A file system that reports a write error only at the close (NFS, a
    // full quota) reports it here.
    if (::close(fd) != 0 && errno != EINTR)
        Fail(target_, "zapsat", errno);
}

CsvFileSet::~CsvFileSet() { Discard(); }

void CsvFileSet::Discard() noexcept
{
    for (const auto& file : files_) {
        if (file->fd_ >= 0) {
            ::close(file->fd_);
            file->fd_ = -1;
        }
        ::unlink(file->partial_.c_str());
    }
    files_.clear();
}

CsvWriter& CsvFileSet::Add(const std::filesystem::path& target)
{
    files_.push_back(std::unique_ptr<CsvWriter>(new CsvWriter(target)));
    return *files_.back();
}

void CsvFileSet::Commit()
{
    try {
        for (const auto& file : files_)
            file->Close();
    } catch (...) {
        Discard();
        throw;
    }
    // Each target takes its new file's place; the old one, if any, is left
    // under the ".part" name until all are in place, to be put back when a
    // later one cannot be.
    enum class Done { Exchanged, Renamed };
    std::vector<Done> done;
    for (const auto& file : files_) {
        int error = 0;
        struct stat status {};
        const bool exists = ::lstat(file->target_.c_str(), &status) == 0;
        // Something else may have taken the target's place since it was
        // looked at (another program, a folder made meanwhile).
        if (exists && !S_ISREG(status.st_mode))
            error = S_ISDIR(status.st_mode) ? EISDIR : EEXIST;
        if (error == 0 && exists && Exchange(file->partial_, file->target_, error)) {
            done.push_back(Done::Exchanged);
            continue;
        }
        // No old file, or a file system without the exchange (the old file
        // is then replaced at once, and cannot be put back): a plain rename.
        if (!exists || (S_ISREG(status.st_mode) && (error == EINVAL || error == ENOSYS))) {
            if (::rename(file->partial_.c_str(), file->target_.c_str()) == 0) {
                done.push_back(Done::Renamed);
                continue;
            }
            error = errno;
        }
        for (std::size_t i = done.size(); i-- > 0;) {
            const auto& put = files_[i];
            int ignored = 0;
            if (done[i] == Done::Exchanged)
                Exchange(put->partial_, put->target_, ignored);
            else
                ::rename(put->target_.c_str(), put->partial_.c_str());
        }
        const std::filesystem::path target = file->target_; // Discard ends the file's writer
        Discard();
        if (error == EISDIR)
            throw FileError(target, "nelze zapsat: je to složka, ne soubor.");
        if (error == EEXIST)
            throw FileError(target, "nelze zapsat: není to obyčejný soubor.");
        Fail(target, "zapsat", error);
    }
    Discard(); // the old files, now under the ".part" names
}

} // namespace verzant::csv
