// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: any file is read without harm, and after the exit's
// write sequence every key written reads back as written.
#include "fuzz_file.h"
#include "settings/ini_file.h"

#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Two bytes of choices: the flags, the number of topics, the picture.
    const unsigned flags = data[0];
    const int topicCount = data[1] % 8;
    const bool pictureChosen = data[1] & 0x10;
    const bool pictureHidden = data[1] & 0x20;
    const bool realMode = data[1] & 0x40;
    const std::string_view content = verzant::fuzz::AsText(data + 2, size - 2);
    const auto path = verzant::fuzz::WriteInput("config.ini", content);

    // The path as the picture dialog lets it through: no line break, no NUL.
    std::string picture = "/obr/";
    for (const char c : content.substr(0, 40))
        if (c != '\r' && c != '\n' && c != '\0')
            picture += c;
    picture += ".jpg";

    const auto bit = [flags](int i) { return ((flags >> i) & 1) != 0; };
    {
        verzant::IniFile settings(path);
        (void)settings.ReadBool("Pozadi", "Prizpusobit", true);
        (void)settings.ReadValue("Pozadi", "soubor");
        (void)settings.ReadString("Mod", "typ", "error");

        settings.WriteBool("Pozadi", "Prizpusobit", bit(0));
        settings.WriteBool("Pozadi", "Pouzivat", bit(1));
        if (pictureChosen)
            settings.WriteString("Pozadi", "soubor", picture);
        if (pictureHidden)
            settings.DeleteKey("Pozadi", "soubor");
        for (int topic = 1; topic <= topicCount; ++topic)
            settings.WriteBool("Okruhy", std::to_string(topic), bit(topic % 8));
        settings.WriteBool("Okruhy", "ShowCount", bit(2));
        settings.WriteBool("Cas", "Pouzivat", bit(3));
        settings.WriteString("Mod", "typ", realMode ? "Real" : "Klasik");
        settings.WriteBool("Zaobleni", "pouzivat", bit(4));
        settings.WriteBool("Jmeno", "nepouzivat", bit(5));
        settings.Save();
    }

    const verzant::IniFile readBack(path);
    CHECK(readBack.ReadBool("Pozadi", "Prizpusobit", !bit(0)) == bit(0));
    CHECK(readBack.ReadBool("Pozadi", "Pouzivat", !bit(1)) == bit(1));
    // A deletion removes the first "soubor" of the section, as the profile
    // functions do; a second one the user wrote in may remain.
    if (pictureHidden && pictureChosen)
        CHECK(readBack.ReadValue("Pozadi", "soubor") != picture);
    else if (pictureChosen)
        CHECK(readBack.ReadValue("Pozadi", "soubor") == picture);
    for (int topic = 1; topic <= topicCount; ++topic)
        CHECK(readBack.ReadBool("Okruhy", std::to_string(topic), !bit(topic % 8)) == bit(topic % 8));
    CHECK(readBack.ReadBool("Okruhy", "ShowCount", !bit(2)) == bit(2));
    CHECK(readBack.ReadBool("Cas", "Pouzivat", !bit(3)) == bit(3));
    CHECK(readBack.ReadString("Mod", "typ", "") == (realMode ? "Real" : "Klasik"));
    CHECK(readBack.ReadBool("Zaobleni", "pouzivat", !bit(4)) == bit(4));
    CHECK(readBack.ReadBool("Jmeno", "nepouzivat", !bit(5)) == bit(5));
    return 0;
}
