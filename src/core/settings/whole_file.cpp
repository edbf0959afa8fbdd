// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "whole_file.h"

#include "text/file_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace verzant {

namespace {

WriteStep& CurrentWriteStep()
{
    static WriteStep step;
    return step;
}

bool PlainWrite(QIODevice& file, std::string_view bytes)
{
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

[[noreturn]] void Fail(const std::filesystem::path& path, const char* action, int error, const QSaveFile& file)
{
    const std::string reason =
        error != 0 ? FileErrorReason(error) : file.errorString().toStdString();
    throw FileError(path, std::string("nelze ") + action + ": " + reason + ".");
}

// Makes the written bytes durable before the file takes the old one's place:
// a disk that fills up while the system writes them back reports it here.
// File systems that cannot sync (EINVAL) keep their bytes in memory anyway.
bool Synced(QSaveFile& file)
{
    while (::fsync(file.handle()) != 0) {
        if (errno == EINVAL || errno == EROFS)
            return true;
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

void SaveWholeFile(const std::filesystem::path& path, std::string_view bytes)
{
    // The new file would take the place of whatever stands there: a device
    // node (/dev/null as root), a FIFO whose reader would get nothing, a folder.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        throw FileError(path, S_ISDIR(existing.st_mode) ? "nelze zapsat: je to složka, ne soubor."
                                                         : "nelze zapsat: není to obyčejný soubor, ale zařízení "
                                                           "nebo roura.");
    const QString name = QFile::decodeName(path.c_str());
    QDir().mkpath(QFileInfo(name).absolutePath());
    QSaveFile file(name);
    // A read-only folder holding a writable file: the file is written in place.
    file.setDirectWriteFallback(true);
    // Unbuffered, so that every write reaches the system here and its failure
    // is seen: QSaveFile's commit goes ahead when only its final flush of
    // buffered bytes fails, and a full disk would then leave an empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail(path, "otevřít pro zápis", errno, file);
    const WriteStep& step = CurrentWriteStep();
    // Without a commit the file is left as it was.
    errno = 0;
    if (!(step ? step(file, bytes) : PlainWrite(file, bytes)) || file.error() != QFileDevice::NoError)
        Fail(path, "zapsat", errno, file);
    errno = 0;
    if (!file.flush() || !Synced(file))
        Fail(path, "zapsat", errno, file);
    errno = 0;
    if (!file.commit())
        Fail(path, "zapsat", errno, file);
}

void SetWriteStep(WriteStep step)
{
    CurrentWriteStep() = std::move(step);
}

} // namespace verzant
