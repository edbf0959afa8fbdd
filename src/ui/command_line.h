// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/paper_test_command.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks of this run.
struct CommandLineRequest {
    // The program ends at once with this status: help or version printed,
    // or an unknown option reported.
    std::optional<int> exitCode = {};
    // "--check [SOUBOR]": only check a works database, without a window; an
    // empty file means the database the program would use.
    bool check = false;
    QString checkFile = {};
    // "--tisk-testu": only write a paper test as a PDF, without a window; an
    // empty database means the one the program would use.
    std::optional<PaperTestRequest> paperTest = {};
    QString database = {};
    // "--export-historie SLOZKA": write the history as CSV files into the
    // folder, without a window.
    std::optional<QString> exportFolder = {};
    // "--import-seznamu SOUBOR [-o DATABAZE] [--oddily]": only match the
    // school's list against the works database and write the imported one.
    struct ImportList {
        QString list;
        QString output;          // empty: only print the outcome
        bool sectionsAsTopics = false;
    };
    std::optional<ImportList> importList = {};
    // "--trida": only the teacher's class window, read from the school's server.
    bool classWindow = false;
    // End the process at the main window's first frame (--quit-after-show, not
    // in the help): for the start-up benchmark in bench/compare.sh.
    bool quitAfterShow = false;
};

// Whether an unknown option is reported. Before the display is opened the
// arguments still hold Qt's own options ("-platform offscreen"), which only
// the GUI application takes out.
enum class UnknownOptions { Ignore, Report };

// Reads the arguments (the first is the program itself). Prints the help, the
// version or the error in Czech. Needs a QCoreApplication, no display.
CommandLineRequest ParseCommandLine(const QStringList& arguments, UnknownOptions unknownOptions);
