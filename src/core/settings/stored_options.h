// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace verzant {

// The options kept in the settings file from one run to the next, as they
// stand at the end of a run. Texts are code page 1250 bytes.
struct StoredOptions {
    bool fitPicture = true;
    bool usePicture = false;
    // The picture chosen in this run, if one was.
    std::optional<std::string> chosenPicture;
    // The picture is not shown, so its path is not kept.
    bool pictureHidden = true;
    std::vector<bool> topics; // topic k is topics[k - 1]
    bool showCount = true;
    bool timeLimit = false;
    // "Real" or "Klasik"; none keeps the stored mode.
    std::optional<std::string> mode;
    bool rounded = false;
    bool noFirstName = false;
    bool speakCounts = false;
    // The student's own choice, kept also while the school decides.
    bool tolerantJudging = false;
    // The name on the print-outs when the student set one; none removes it,
    // so the system's full name is used again.
    std::optional<std::string> studentName;
};

// Writes the options into the settings file, every other line of it kept as
// it is, and saves the file whole: it then holds either the old settings or
// the new ones. Throws FileError.
void SaveOptions(const std::filesystem::path& settingsFile, const StoredOptions& options);

} // namespace verzant
