// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "temp_folder.h"

#include <cstdlib>
#include <filesystem>

// Points the home, the per-user and system data, config, cache and runtime
// folders at empty temporary folders for the whole test run, so that a
// Verzant installed on the machine, or the tester's own settings, never leak
// into a test, and no test touches the tester's own folders (~/Pictures is
// the picture dialog's first folder, which a test removes and makes).
// Call first in main().
inline const TempFolder& PinUserFolders()
{
    static const TempFolder root;
    const auto pin = [](const char* variable, const char* name) {
        const auto folder = root / name;
        std::filesystem::create_directories(folder);
        // The runtime folder must be the user's alone.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ::setenv(variable, folder.c_str(), 1);
    };
    pin("HOME", "home");
    pin("XDG_DATA_HOME", "data");
    pin("XDG_DATA_DIRS", "system-data");
    pin("XDG_CONFIG_HOME", "config");
    pin("XDG_CONFIG_DIRS", "system-config");
    pin("XDG_CACHE_HOME", "cache");
    pin("XDG_RUNTIME_DIR", "runtime");
    return root;
}
