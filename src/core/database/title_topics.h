// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <filesystem>

namespace verzant {

// The topic of every title of the works database that stands in one topic
// alone (all its records under the same topic header), decoded from the
// file's encoding. Titles in several topics, and records before the first
// topic header, are left out. Throws FileError.
QHash<QString, QString> TitlesInOneTopic(const std::filesystem::path& database);

} // namespace verzant
