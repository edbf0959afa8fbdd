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

// Upper case as the answer checks compare it (Czech letters included).
QString CzechUpper(const QString& text);

} // namespace verzant
