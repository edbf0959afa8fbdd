// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the program: the command line, the main window from the works
// database, and the event loop; or, with
// "--check [FILE]", only the check of a works database.
int RunProgram(int argc, char** argv);

class QGuiApplication;

// Lets SIGTERM, SIGHUP, SIGINT and the end of the desktop session end the
// program the way "Vypnout" does: the settings are written and the test
// subset file deleted when the main window goes away, and nothing is asked.
void EndOnSignalsAndLogout(QGuiApplication& app);
