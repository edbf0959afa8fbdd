// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt 6.4's SQL module sets up its driver registry and registers its exit
// cleanup on first use. First used by two threads at once (the history's
// check and the school sender), the cleanup can end up registered in a loop
// and the program spins at exit. Called on the GUI thread before any such
// thread starts, the first use is that thread's alone.
void LoadSqlDriversOnThisThread();
