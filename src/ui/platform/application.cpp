// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application.h"

#include "platform/file_places.h"
#include "platform/guarded.h"
#include "platform/message_box.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <exception>

Application& Application::Instance()
{
    static Application instance;
    return instance;
}

void Application::SetHintHidePause(int milliseconds)
{
    hintHidePause_ = milliseconds;
    for (QWidget* widget : QApplication::allWidgets())
        if (!widget->toolTip().isEmpty())
            widget->setToolTipDuration(milliseconds);
}

void Application::Terminate()
{
    terminated_ = true;
    // Outside any event loop there is nothing to stop, and exit() would leave
    // a flag behind that ends the next event loop (a dialog's) at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

std::filesystem::path Application::Folder() const
{
    if (!folder_.empty())
        return folder_;
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

void Application::SetFolder(std::filesystem::path folder)
{
    folder_ = std::move(folder);
    file_places::ForgetDecision();
}

void Application::Reset()
{
    *this = Application();
    file_places::ForgetDecision();
}

void SetProgramIdentity()
{
    // The name gives the per-user folders: ~/.config/verzant, ~/.local/share/verzant.
    QCoreApplication::setApplicationName(QStringLiteral("verzant"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERZANT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.verzant.Verzant"));
}

VerzantApplication::VerzantApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    SetProgramIdentity();
}

void SetProgramIcon()
{
    if (!QGuiApplication::windowIcon().isNull())
        return;
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/verzant-%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
}

bool VerzantApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorReport(ErrorReportText(error));
    } catch (...) {
        ShowErrorReport(QStringLiteral("Neznámá chyba."));
    }
    return false;
}

namespace {
std::function<void(const QString&)>& ShellHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}
std::function<void()>& BeepHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void ShellOpen(const QString& address)
{
    if (ShellHandler())
        ShellHandler()(address);
    else if (!QDesktopServices::openUrl(QUrl::fromUserInput(address)))
        // Without a browser Qt only writes an English line to stderr.
        ShowMessage(MessageKind::Error, QStringLiteral("Adresu %1 se nepodařilo otevřít: v systému není nastaven "
                                                       "žádný webový prohlížeč.").arg(address));
}

void OpenLocalPlace(const QString& path, bool createFolder)
{
    if (createFolder)
        QDir().mkpath(path);
    if (!QFileInfo::exists(path)) {
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Umístění %1 se nepodařilo otevřít: na tomto počítači není.").arg(path));
        return;
    }
    if (ShellHandler())
        ShellHandler()(path);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowMessage(MessageKind::Error, QStringLiteral("Umístění %1 se nepodařilo otevřít: v systému není nastaven "
                                                       "žádný program, který by je otevřel.").arg(path));
}

void SetShellOpenHandler(std::function<void(const QString&)> handler)
{
    ShellHandler() = std::move(handler);
}

void Beep()
{
    if (BeepHandler())
        BeepHandler()();
    else
        QApplication::beep();
}

void SetBeepHandler(std::function<void()> handler)
{
    BeepHandler() = std::move(handler);
}

bool WindowSystemNamed(const QStringList& arguments)
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || arguments.contains(QStringLiteral("-platform")) ||
           arguments.contains(QStringLiteral("--platform"));
}
