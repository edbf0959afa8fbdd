// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cp1250.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>

namespace verzant {

namespace {

// Upper half of the code page; the lower half is ASCII. The unassigned bytes
// 0x81, 0x83, 0x88, 0x90 and 0x98 keep their own value as C1 controls.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

struct ReverseEntry {
    char16_t unicode;
    unsigned char byte;
};

// The upper half sorted by character, for a binary search.
const std::array<ReverseEntry, 128>& ReverseTable()
{
    static const std::array<ReverseEntry, 128> table = [] {
        std::array<ReverseEntry, 128> entries{};
        for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
            entries[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
        }
        std::sort(entries.begin(), entries.end(),
                  [](const ReverseEntry& a, const ReverseEntry& b) { return a.unicode < b.unicode; });
        return entries;
    }();
    return table;
}

char ToByte(char16_t unicode)
{
    if (unicode < 0x80) {
        return static_cast<char>(unicode);
    }
    const auto& table = ReverseTable();
    const auto found = std::lower_bound(
        table.begin(), table.end(), unicode,
        [](const ReverseEntry& entry, char16_t value) { return entry.unicode < value; });
    if (found != table.end() && found->unicode == unicode) {
        return static_cast<char>(found->byte);
    }
    return '?';
}

} // namespace

QString FromCp1250(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte < 0x80 ? char16_t(byte) : kUpperHalf[byte - 0x80]);
    }
    return text;
}

std::string ToCp1250(const QString& text)
{
    // Written through a pointer: a title of megabytes is converted in a tight
    // loop, not one push_back at a time.
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    char* out = bytes.data();
    const QChar* in = text.constData();
    const QChar* const end = in + text.size();
    while (in != end) {
        const char16_t c = (in++)->unicode();
        // A character outside the BMP is one character, so one '?'.
        if (QChar::isHighSurrogate(c) && in != end && in->isLowSurrogate()) {
            ++in;
            *out++ = '?';
            continue;
        }
        *out++ = ToByte(c);
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

QString FirstCharacterOutsideCp1250(const QString& text)
{
    for (const uint code : text.toUcs4()) {
        const auto point = static_cast<char32_t>(code);
        const QString character = QString::fromUcs4(&point, 1);
        if (FromCp1250(ToCp1250(character)) != character)
            return character;
    }
    return {};
}

QString FoldOutsideCp1250(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() < 0x80 || c.isSurrogate() || ToByte(c.unicode()) != '?')
            continue;
        const QString parts = c.decomposition();
        if (!parts.isEmpty() && !parts[0].isSurrogate() && ToByte(parts[0].unicode()) != '?')
            c = parts[0];
    }
    return text;
}

QString CzechUpper(const QString& text)
{
    return text.toUpper();
}

} // namespace verzant
