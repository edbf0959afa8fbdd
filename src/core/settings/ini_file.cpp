// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini_file.h"

#include "settings/whole_file.h"
#include "text/cp1250.h"

#include <QByteArray>
#include <QFile>

#include <sys/stat.h>

#include <charconv>
#include <cstdint>

namespace verzant {

namespace {

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\v\f";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool NamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) {
            // Letters beyond ASCII (a "Č" and a "č", say) fold by Unicode.
            return FromCp1250(a).compare(FromCp1250(b), Qt::CaseInsensitive) == 0;
        }
        if (lower(x) != lower(y)) {
            return false;
        }
    }
    return true;
}

struct ParsedLine {
    enum class Kind { Blank, Comment, Section, Key, Other };
    Kind kind = Kind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed
};

ParsedLine Parse(std::string_view text)
{
    const std::string_view line = Trim(text);
    if (line.empty()) {
        return {ParsedLine::Kind::Blank, {}, {}};
    }
    if (line.front() == ';') {
        return {ParsedLine::Kind::Comment, {}, {}};
    }
    if (line.front() == '[') {
        const auto close = line.rfind(']');
        if (close != std::string_view::npos) {
            return {ParsedLine::Kind::Section, Trim(line.substr(1, close - 1)), {}};
        }
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {ParsedLine::Kind::Other, {}, {}};
    }
    return {ParsedLine::Kind::Key, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A whole 32-bit integer, decimal or with a 0x prefix hexadecimal, optionally
// signed; anything else (also overflow) is not an integer.
std::optional<std::int64_t> ParseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    std::uint32_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (base == 10 && magnitude > (negative ? 2147483648u : 2147483647u)) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
}

} // namespace

IniFile::IniFile(std::filesystem::path path)
    : path_(std::move(path))
{
    // A file that cannot be read (missing, a folder, not allowed, an I/O
    // error) gives every default, as a missing one does; so does one that is
    // no regular file (a FIFO would wait for a writer, /dev/zero never ends).
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    QFile file(QString::fromStdString(path_.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return;
    }
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t start = 0;
    while (start < content.size()) {
        const auto stop = content.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) {
            lines_.push_back({std::string(content.substr(start)), ""});
            break;
        }
        const std::size_t endingSize =
            content[stop] == '\r' && stop + 1 < content.size() && content[stop + 1] == '\n' ? 2 : 1;
        const std::string_view text = content.substr(start, stop - start);
        const std::string_view ending = content.substr(stop, endingSize);
        // A run of blank lines is kept as one, so that memory and every
        // search stay in proportion to the lines that say something. No
        // write changes or splits such a run.
        if (Trim(text).empty() && !lines_.empty() && lines_.back().text.empty() &&
            !lines_.back().ending.empty()) {
            lines_.back().ending.append(text).append(ending);
        } else if (Trim(text).empty()) {
            lines_.push_back({"", std::string(text).append(ending)});
        } else {
            lines_.push_back({std::string(text), std::string(ending)});
        }
        start = stop + endingSize;
    }
}

std::optional<IniFile::KeyPlace> IniFile::Find(std::string_view section, std::string_view key) const
{
    std::optional<KeyPlace> place;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine line = Parse(lines_[i].text);
        if (line.kind == ParsedLine::Kind::Section) {
            if (place) {
                break; // only the first section of that name counts
            }
            if (NamesEqual(line.name, section)) {
                place = KeyPlace{i, std::nullopt, i + 1};
            }
            continue;
        }
        if (!place) {
            continue;
        }
        if (line.kind != ParsedLine::Kind::Blank) {
            place->insertAt = i + 1;
        }
        if (line.kind == ParsedLine::Kind::Key && !place->keyLine && NamesEqual(line.name, key)) {
            place->keyLine = i;
        }
    }
    return place;
}

std::optional<std::string> IniFile::ReadValue(std::string_view section, std::string_view key) const
{
    const auto place = Find(section, key);
    if (!place || !place->keyLine) {
        return std::nullopt;
    }
    return std::string(Unquote(Parse(lines_[*place->keyLine].text).value));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    auto value = ReadValue(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    const auto value = ReadValue(section, key);
    if (!value) {
        return defaultValue;
    }
    const auto number = ParseInteger(*value);
    return number ? *number != 0 : defaultValue;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const
{
    const auto place = Find(section, key);
    return place && place->keyLine;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string keyLine;
    keyLine.append(key).append("=").append(value);

    const auto place = Find(section, key);
    if (place && place->keyLine) {
        lines_[*place->keyLine].text = std::move(keyLine); // keeps the line's own ending
    } else if (place) {
        if (lines_[place->insertAt - 1].ending.empty()) {
            lines_[place->insertAt - 1].ending = "\r\n";
        }
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(place->insertAt),
                      Line{std::move(keyLine), "\r\n"});
    } else {
        if (!lines_.empty() && lines_.back().ending.empty()) {
            lines_.back().ending = "\r\n";
        }
        std::string header;
        header.append("[").append(section).append("]");
        lines_.push_back({std::move(header), "\r\n"});
        lines_.push_back({std::move(keyLine), "\r\n"});
    }
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    const auto place = Find(section, key);
    if (!place || !place->keyLine) {
        return;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*place->keyLine));
}

void IniFile::Save() const
{
    std::string bytes;
    for (const Line& line : lines_) {
        bytes.append(line.text).append(line.ending);
    }
    SaveWholeFile(path_, bytes);
}

} // namespace verzant
