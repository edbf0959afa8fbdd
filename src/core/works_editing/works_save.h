// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <filesystem>
#include <optional>
#include <string_view>

namespace verzant::works_editing {

// "verzant.ini.2027-01-03-0930.bak" beside the file: the file as it was
// before a save at that time.
std::filesystem::path BackupPath(const std::filesystem::path& file, const QDateTime& time);

struct SavedDatabase {
    std::optional<std::filesystem::path> backup; // none when there was no file before
};

// Keeps the file as it is under its backup name (a second save within one
// minute keeps the first backup), then replaces it whole with the bytes
// (settings/whole_file.h), so a full disk or a killed program leaves the old
// file as it was. Throws FileError; the file is then unchanged.
SavedDatabase SaveDatabase(const std::filesystem::path& file, std::string_view bytes, const QDateTime& time);

} // namespace verzant::works_editing
