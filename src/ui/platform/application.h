// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>
#include <filesystem>
#include <functional>

// Program-wide state that the windows share: the title shown for the
// application, the hint pause, the end request, and the folder of the program
// file (file_places.h says which files lie there).
class Application {
public:
    static Application& Instance();

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    int HintHidePause() const { return hintHidePause_; }
    // Also applies to the hints already given.
    void SetHintHidePause(int milliseconds);

    // Asks the program to end: the event loop stops, or does not start.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The folder of the program file; tests point it at a temporary folder
    // (the file places are then decided anew).
    std::filesystem::path Folder() const;
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path FileBeside(const char* name) const { return Folder() / name; }

    // Resets everything, for tests that build several windows in one process.
    void Reset();

private:
    QString title_;
    int hintHidePause_ = 2500;
    bool terminated_ = false;
    std::filesystem::path folder_;
};

// The name, version and desktop entry of the program, for Qt, the file places
// and the desktop. Needs no application object.
void SetProgramIdentity();

// Whether a window system may be reached: a platform chosen (QT_QPA_PLATFORM,
// -platform) or a display named (DISPLAY, WAYLAND_DISPLAY). Without one, Qt
// ends the program with SIGABRT when the application is made.
bool WindowSystemNamed(const QStringList& arguments);

// The QApplication of the program, with its identity. Handlers catch their own exceptions
// (Guarded); notify only catches what slips through anyway.
class VerzantApplication : public QApplication {
public:
    VerzantApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Gives the program's windows its icon, unless they have it already. Reading
// the icon's pictures loads every image plugin of Qt, which takes a while, so
// it waits for the main window's first frame or for a message box before it.
void SetProgramIcon();

// The system's shell and sound, replaceable by tests.
void ShellOpen(const QString& address);
// Opens a file or folder of this machine in the program the desktop has for
// it (the same handler as ShellOpen in tests); a folder that is missing is
// created first when asked, anything else missing is said in a box.
void OpenLocalPlace(const QString& path, bool createFolder = false);
void SetShellOpenHandler(std::function<void(const QString&)> handler);
void Beep();
void SetBeepHandler(std::function<void()> handler);
