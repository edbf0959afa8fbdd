// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

class QIODevice;

namespace verzant {

// Replaces the file's content with the bytes in one step: they go into a
// temporary file beside it, which then takes the file's place, so the file
// holds either its old content or the new one, whenever the program dies.
// Where the folder allows no new file but the file itself is writable, the
// file is written in place. A missing folder is created. A target that
// exists and is no regular file (a folder, a device, a FIFO) is refused, never
// replaced. Throws FileError; the old file is then left as it was.
void SaveWholeFile(const std::filesystem::path& path, std::string_view bytes);

// Puts the bytes into the opened file; false when that failed. Tests replace
// it to make the write fail; an empty step restores the plain write.
using WriteStep = std::function<bool(QIODevice& file, std::string_view bytes)>;
void SetWriteStep(WriteStep step);

} // namespace verzant
