#pragma once

// Runs the program: the main window from the works database beside the
// program file, the results and about windows, and the event loop.
int RunProgram(int argc, char** argv);
