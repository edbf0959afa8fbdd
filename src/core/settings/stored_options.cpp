// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "stored_options.h"

#include "settings/ini_file.h"

namespace verzant {

void SaveOptions(const std::filesystem::path& settingsFile, const StoredOptions& options)
{
    IniFile settings(settingsFile);
    settings.WriteBool("Pozadi", "Prizpusobit", options.fitPicture);
    settings.WriteBool("Pozadi", "Pouzivat", options.usePicture);
    if (options.chosenPicture) {
        settings.WriteString("Pozadi", "soubor", *options.chosenPicture);
    }
    if (options.pictureHidden) {
        settings.DeleteKey("Pozadi", "soubor");
    }
    for (std::size_t topic = 1; topic <= options.topics.size(); ++topic) {
        settings.WriteBool("Okruhy", std::to_string(topic), options.topics[topic - 1]);
    }
    settings.WriteBool("Okruhy", "ShowCount", options.showCount);
    settings.WriteBool("Cas", "Pouzivat", options.timeLimit);
    if (options.mode) {
        settings.WriteString("Mod", "typ", *options.mode);
    }
    settings.WriteBool("Zaobleni", "pouzivat", options.rounded);
    settings.WriteBool("Jmeno", "nepouzivat", options.noFirstName);
    settings.WriteBool("Hlaseni", "pocty", options.speakCounts);
    settings.WriteBool("Hodnoceni", "tolerantni", options.tolerantJudging);
    if (options.studentName)
        settings.WriteString("Student", "jmeno", *options.studentName);
    else
        settings.DeleteKey("Student", "jmeno");
    settings.Save();
}

} // namespace verzant
