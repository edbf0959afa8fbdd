// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Turns SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) into
// a call of `onEnd` from the event loop. The signal handler itself only
// writes a byte into a pipe: no Qt call is safe inside it. Needs the
// application object; a second call only replaces `onEnd`.
void CatchEndSignals(std::function<void()> onEnd);

// While one lives, an end signal ends the process at once, with the status
// of an ordinary end (0): for a call that holds the event loop up, such as
// connecting to a server that does not answer, when nothing is left to save.
class EndAtOnceWhileBlocked {
public:
    EndAtOnceWhileBlocked();
    ~EndAtOnceWhileBlocked();
    EndAtOnceWhileBlocked(const EndAtOnceWhileBlocked&) = delete;
    EndAtOnceWhileBlocked& operator=(const EndAtOnceWhileBlocked&) = delete;
};
