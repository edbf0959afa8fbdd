// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the program: the command line, the main window from the works
// database, and the event loop; or, with
// "--check [FILE]", only the check of a works database.
int RunProgram(int argc, char** argv);

class QGuiApplication;

namespace verzant::school {
struct SchoolConfig;
}

// Registers every step a recorded test goes through, in the transaction that
// records it: the practice boxes and, with a usable skola.ini, the school's
// outbox. The one place record steps are registered; before the first test.
void AddRecordSteps(const verzant::school::SchoolConfig& school);

// Lets SIGTERM, SIGHUP, SIGINT and the end of the desktop session end the
// program the way "Vypnout" does: the settings are written and the test
// subset file deleted when the main window goes away, and nothing is asked.
void EndOnSignalsAndLogout(QGuiApplication& app);
