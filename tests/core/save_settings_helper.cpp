// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the settings file given as the argument the way the program does at
// its end, for the test that kills a save at random moments.
#include "settings/stored_options.h"
#include "text/file_error.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    verzant::StoredOptions options;
    options.topics = {true, false, true, true};
    options.mode = "Real";
    options.timeLimit = true;
    try {
        verzant::SaveOptions(argv[1], options);
    } catch (const verzant::FileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
