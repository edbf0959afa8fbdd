// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// skola.ini: any file is read without harm, and whatever it says, the
// options passed on to libpq hold no password, always a connection timeout,
// and read back through libpq's own parser as they were meant.
#include "fuzz_file.h"
#include "school/school_config.h"

#include <libpq-fe.h>

#include <QString>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = verzant::fuzz::WriteInput("skola.ini", verzant::fuzz::AsText(data, size));
    const verzant::school::SchoolConfig config = verzant::school::ReadSchoolConfig(QString::fromStdString(path.string()));
    if (!config.Usable())
        return 0;
    // Qt's driver reads ';' as a space: nothing may hide behind one.
    CHECK(!config.connectOptions.contains(u';'));
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(config.connectOptions.toUtf8().constData(), &error);
    CHECK(options != nullptr);
    bool timeout = false;
    bool service = false;
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        if (option->val == nullptr)
            continue;
        CHECK(std::strstr(option->keyword, "password") == nullptr);
        timeout = timeout || std::strcmp(option->keyword, "connect_timeout") == 0;
        service = service || std::strcmp(option->keyword, "service") == 0;
    }
    PQconninfoFree(options);
    CHECK(timeout || service);
    return 0;
}
