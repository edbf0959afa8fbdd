// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_source.h"

#include <chrono>

namespace verzant {

void RandomSource::SeedFromClock()
{
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count());
    seed_ = static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

int RandomSource::Next(int range)
{
    seed_ = seed_ * 134775813u + 1u;
    if (range <= 0) {
        return 0;
    }
    return static_cast<int>((static_cast<std::uint64_t>(range) * seed_) >> 32);
}

} // namespace verzant
