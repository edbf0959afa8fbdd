// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_encoding.h"

#include "cp1250.h"
#include "file_error.h"

#include <algorithm>
#include <array>

namespace verzant {

namespace {

constexpr char kEndOfText = '\x1A'; // Ctrl+Z

bool IsHigh(char c)
{
    return static_cast<unsigned char>(c) > 0x7F;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view bytes)
{
    if (bytes.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        secondHigh = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second < secondLow || second > secondHigh) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if (next < 0x80 || next > 0xBF) {
            return 0;
        }
    }
    return length;
}

std::optional<TextEncoding> DecideEncoding(std::string_view head, bool whole)
{
    if (const std::size_t end = head.find(kEndOfText); end != std::string_view::npos) {
        head = head.substr(0, end);
        whole = true;
    }
    if (head.starts_with(kUtf8ByteOrderMark)) {
        return TextEncoding::Utf8;
    }
    if (!whole && head.size() < kUtf8ByteOrderMark.size()) {
        return std::nullopt;
    }
    const auto high = std::find_if(head.begin(), head.end(), IsHigh);
    if (high == head.end()) {
        return whole ? std::optional(TextEncoding::Cp1250) : std::nullopt;
    }
    const std::string_view rest = head.substr(static_cast<std::size_t>(high - head.begin()));
    if (Utf8SequenceLength(rest) > 0) {
        return TextEncoding::Utf8;
    }
    // A sequence cut off by the end of the bytes may still be valid.
    if (!whole && rest.size() < 4) {
        return std::nullopt;
    }
    return TextEncoding::Cp1250;
}

TextEncoding DetectEncoding(std::string_view bytes)
{
    return *DecideEncoding(bytes, true);
}

TextEncoding DecideEncodingReadingOn(std::string head,
                                     const std::function<std::size_t(char* into, std::size_t size)>& readMore)
{
    std::array<char, 16 * 1024> chunk{};
    bool whole = false;
    for (;;) {
        if (const std::optional<TextEncoding> decided = DecideEncoding(head, whole)) {
            return *decided;
        }
        // The ASCII before the first byte above 0x7F decides nothing (a Ctrl+Z
        // in it would have decided already). A byte-order mark found later is
        // a valid UTF-8 sequence as well, so the answer is the same.
        head.erase(head.begin(), std::find_if(head.begin(), head.end(), IsHigh));
        const std::size_t count = readMore(chunk.data(), chunk.size());
        head.append(chunk.data(), count);
        whole = count == 0;
    }
}

TextEncoding DetectFileEncoding(const std::filesystem::path& file)
{
    ReadOnlyFile input(file);
    return DecideEncodingReadingOn({}, [&input](char* into, std::size_t size) { return input.Read(into, size); });
}

QString DecodeText(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    return FromCp1250(bytes);
}

std::string EncodeText(const QString& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8) {
        return text.toStdString();
    }
    return ToCp1250(text);
}

const char* EncodingName(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? "UTF-8" : "windows-1250";
}

} // namespace verzant
