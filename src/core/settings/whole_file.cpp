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
#include <system_error>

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

[[noreturn]] void Fail(const std::filesystem::path& path, const char* action, const QSaveFile& file)
{
    // A write step that failed by itself leaves only errno; Qt would say
    // "Unknown error".
    const std::string reason = file.error() == QFileDevice::NoError ? std::generic_category().message(errno)
                                                                     : file.errorString().toStdString();
    throw FileError(path, std::string("nelze ") + action + ": " + reason);
}

} // namespace

void SaveWholeFile(const std::filesystem::path& path, std::string_view bytes)
{
    const QString name = QFile::decodeName(path.c_str());
    QDir().mkpath(QFileInfo(name).absolutePath());
    QSaveFile file(name);
    // A read-only folder holding a writable file: the file is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        Fail(path, "otevřít pro zápis", file);
    const WriteStep& step = CurrentWriteStep();
    // Without a commit the file is left as it was.
    if (!(step ? step(file, bytes) : PlainWrite(file, bytes)))
        Fail(path, "zapsat", file);
    if (!file.commit())
        Fail(path, "zapsat", file);
}

void SetWriteStep(WriteStep step)
{
    CurrentWriteStep() = std::move(step);
}

} // namespace verzant
