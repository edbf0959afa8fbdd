// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace verzant {

// The encodings a works database is read in. Code page 1250 is the one the
// program ships and writes; UTF-8 is what many editors save today.
enum class TextEncoding { Cp1250, Utf8 };

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// UTF-8 when the text starts with the byte-order mark, or when its first byte
// above 0x7F begins a valid UTF-8 sequence of two to four bytes (Czech text in
// code page 1250 practically never holds such a pair); else code page 1250.
// Ctrl+Z ends the text, as it ends a file for reading.
TextEncoding DetectEncoding(std::string_view bytes);

// The same rule on the first bytes of a file (all of them when whole):
// nothing when more bytes could change the answer.
std::optional<TextEncoding> DecideEncoding(std::string_view head, bool whole);

// The same rule on bytes that go on past head: readMore(into, size) puts up
// to size further bytes into `into` and returns how many, 0 at the end. It is
// called only as long as the bytes read so far decide nothing.
TextEncoding DecideEncodingReadingOn(std::string head,
                                     const std::function<std::size_t(char* into, std::size_t size)>& readMore);

// The same rule on a file, read only as far as the rule needs. Throws
// FileError when the file cannot be opened or read.
TextEncoding DetectFileEncoding(const std::filesystem::path& file);

// Length of the valid UTF-8 sequence of two to four bytes that starts the
// bytes (no overlong forms, no surrogates, nothing above U+10FFFF), else 0.
std::size_t Utf8SequenceLength(std::string_view bytes);

// Text of one line in the given encoding and back. Code page 1250 keeps every
// byte; invalid UTF-8 becomes U+FFFD.
QString DecodeText(std::string_view bytes, TextEncoding encoding);
std::string EncodeText(const QString& text, TextEncoding encoding);

// "windows-1250" or "UTF-8".
const char* EncodingName(TextEncoding encoding);

} // namespace verzant
