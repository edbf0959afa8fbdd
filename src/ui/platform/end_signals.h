// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Turns SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) into
// a call of `onEnd` from the event loop. The signal handler itself only
// writes a byte into a pipe: no Qt call is safe inside it. Needs the
// application object; a second call only replaces `onEnd`.
void CatchEndSignals(std::function<void()> onEnd);
