// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes Qt's own texts (file dialog, the entry fields' context menu, standard
// buttons) Czech like the rest of the program, whatever the user's locale.
// Returns false when the system has no Czech Qt translation installed.
bool InstallCzechQtTranslation();
