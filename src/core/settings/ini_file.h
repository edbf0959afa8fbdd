// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verzant {

// An INI file read and written the way the Windows profile functions do it.
// Reading: CR LF, LF or CR end a line; lines are trimmed; "[name]" opens a
// section (the name is what stands before the last "]", trimmed); a key line
// splits at the first "=", name and value trimmed; names match regardless of
// case; a value in matching single or double quotes loses them; ";" starts a
// comment; the first of duplicate sections or keys wins. A missing file gives
// every default.
// Writing changes one key in memory; Save() then writes the whole file at
// once, every other line byte for byte. Values are code page 1250 bytes.
class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    std::optional<std::string> ReadValue(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal or 0x/0X hexadecimal integer; non-zero is true. Empty, missing or
    // non-integer values give the default.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void DeleteKey(std::string_view section, std::string_view key);
    // Replaces the file with what the writes made of it: the file then holds
    // either its old content or the new one. Throws FileError.
    void Save() const;

private:
    struct Line {
        std::string text;   // without its line end
        std::string ending; // "\r\n", "\n", "\r" or "" for a last line without one
    };
    struct KeyPlace {
        std::size_t sectionLine; // index of the section header line
        std::optional<std::size_t> keyLine;
        std::size_t insertAt;    // where a new key of the section goes
    };

    std::optional<KeyPlace> Find(std::string_view section, std::string_view key) const;

    std::filesystem::path path_;
    std::vector<Line> lines_;
};

} // namespace verzant
