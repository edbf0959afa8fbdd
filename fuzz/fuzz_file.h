// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace verzant::fuzz {

// The program reads only files, so every input goes through one: a file in
// a folder of this process's own, rewritten for each input.
inline std::filesystem::path WriteInput(const std::string& name, std::string_view bytes)
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("verzant-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const auto file = folder / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace verzant::fuzz

// A failed check names itself before the fuzzer keeps the input.
#define CHECK(holds)                                                                                           \
    do {                                                                                                       \
        if (!(holds)) {                                                                                        \
            std::fprintf(stderr, "check failed: %s\n", #holds);                                                \
            std::abort();                                                                                      \
        }                                                                                                      \
    } while (false)
