#pragma once

#include <QStringList>
#include <optional>

// What the command line asks of this run.
struct CommandLineRequest {
    // The program ends at once with this status: help or version printed,
    // or an unknown option reported.
    std::optional<int> exitCode;
};

// Whether an unknown option is reported. Before the display is opened the
// arguments still hold Qt's own options ("-platform offscreen"), which only
// the GUI application takes out.
enum class UnknownOptions { Ignore, Report };

// Reads the arguments (the first is the program itself). Prints the help, the
// version or the error in Czech. Needs a QCoreApplication, no display.
CommandLineRequest ParseCommandLine(const QStringList& arguments, UnknownOptions unknownOptions);
