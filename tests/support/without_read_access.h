// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `check` in a child process that may not read `file`, and tells whether
// it returned true there. Root reads any file whatever its permission bits,
// so as root the child runs as the user "nobody" (65534); otherwise the file
// loses its permission bits for the time of the check. Only for processes
// without threads: the child goes on from fork().
inline bool PassesWithoutReadAccess(const std::filesystem::path& file, const std::function<bool()>& check)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return false;
    ::chmod(file.c_str(), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int result = -1;
    const bool waited = child > 0 && ::waitpid(child, &result, 0) == child;
    ::chmod(file.c_str(), status.st_mode & 07777);
    return waited && WIFEXITED(result) && WEXITSTATUS(result) == 0;
}
