// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace verzant {

// Windows code page 1250 <-> Unicode. All 256 byte values map to distinct
// characters (the five unassigned bytes to the C1 controls U+0081, U+0083,
// U+0088, U+0090, U+0098), so bytes -> text -> bytes is lossless.
QString FromCp1250(std::string_view bytes);

// Characters outside the code page become '?'.
std::string ToCp1250(const QString& text);

// The first character of the text that the code page cannot hold (a
// character outside the BMP whole), or an empty text when it holds them all.
QString FirstCharacterOutsideCp1250(const QString& text);

// Letters the code page cannot hold replaced by their base letter ("è" by
// "e"), the rest unchanged: a name typed with such a letter can then match
// the name as a database in the code page stores it. Keeps the length.
QString FoldOutsideCp1250(QString text);

// Upper case as the answer checks compare it (Czech letters included).
QString CzechUpper(const QString& text);

} // namespace verzant
