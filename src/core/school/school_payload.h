// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The JSON object a finished test is sent to the school's server as, the one
// argument of verzant.zapis_test. Field names and values are stable: the
// server's schema checks them.

#include "history/finished_test.h"

#include <QByteArray>

namespace verzant::school {

inline constexpr int kPayloadVersion = 1;

// Compact UTF-8 JSON. Times are UTC in ISO 8601 with milliseconds.
QByteArray SchoolPayload(const history::FinishedTest& test);

} // namespace verzant::school
