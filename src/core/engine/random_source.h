// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace verzant {

// 32-bit linear congruential generator: seed := seed * 134775813 + 1, and a
// draw below n takes the upper 32 bits of n * seed.
class RandomSource {
public:
    void Seed(std::uint32_t seed) { seed_ = seed; }
    void SeedFromClock();
    // Uniform integer in [0, range); 0 when range <= 0.
    int Next(int range);

private:
    std::uint32_t seed_ = 0;
};

} // namespace verzant
