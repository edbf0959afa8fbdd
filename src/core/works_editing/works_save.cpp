// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_save.h"

#include "settings/whole_file.h"
#include "text/file_error.h"

#include <QFile>
#include <system_error>
#include <unistd.h>

namespace verzant::works_editing {

namespace {

std::string ReadWhole(const std::filesystem::path& file)
{
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(file, in.errorString().toStdString());
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw FileError(file, in.errorString().toStdString());
    return bytes.toStdString();
}

} // namespace

std::filesystem::path BackupPath(const std::filesystem::path& file, const QDateTime& time)
{
    std::filesystem::path backup = file;
    backup += "." + time.toString(QStringLiteral("yyyy-MM-dd-HHmm")).toStdString() + ".bak";
    return backup;
}

SavedDatabase SaveDatabase(const std::filesystem::path& file, std::string_view bytes, const QDateTime& time)
{
    SavedDatabase saved;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        const std::filesystem::path backup = BackupPath(file, time);
        if (!std::filesystem::exists(backup, error)) {
            // A second name for the old file costs nothing and needs no
            // space; where the folder allows no link, a copy written whole.
            if (::link(file.c_str(), backup.c_str()) != 0)
                SaveWholeFile(backup, ReadWhole(file));
        }
        saved.backup = backup;
    }
    SaveWholeFile(file, bytes);
    return saved;
}

} // namespace verzant::works_editing
