#include "program.h"

#include "command_line.h"
#include "main_window/tform1.h"
#include "platform/application.h"
#include "platform/end_signals.h"

#include <QCoreApplication>
#include <QScreen>
#include <memory>

void EndOnSignalsAndLogout(QGuiApplication& app)
{
    const auto end = []() { Application::Instance().Terminate(); };
    CatchEndSignals(end);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, end, Qt::DirectConnection);
}

int RunProgram(int argc, char** argv)
{
    SetProgramIdentity();
    {
        // The help and the version need no display.
        QCoreApplication withoutDisplay(argc, argv);
        if (const auto request = ParseCommandLine(withoutDisplay.arguments(), UnknownOptions::Ignore);
            request.exitCode)
            return *request.exitCode;
    }
    VerzantApplication app(argc, argv);
    const CommandLineRequest request = ParseCommandLine(app.arguments(), UnknownOptions::Report);
    if (request.exitCode)
        return *request.exitCode;
    Application::Instance().SetTitle(QStringLiteral("Verzant"));
    EndOnSignalsAndLogout(app);

    auto form1 = std::make_unique<TForm1>();
    // A missing or malformed works database ends the program here.
    if (Application::Instance().Terminated())
        return 0;
    form1->CreateSecondaryWindows();
    if (!form1->isVisible())
        form1->move(form1->screen()->availableGeometry().center() - form1->rect().center());
    form1->show();
    return app.exec();
}
