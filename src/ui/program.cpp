#include "program.h"

#include "main_window/tform1.h"
#include "platform/application.h"

#include <memory>

int RunProgram(int argc, char** argv)
{
    VerzantApplication app(argc, argv);
    Application::Instance().SetTitle(QStringLiteral("Verzant"));
    QApplication::setApplicationName(QStringLiteral("Verzant"));

    auto form1 = std::make_unique<TForm1>();
    // A missing or malformed works database ends the program here.
    if (Application::Instance().Terminated())
        return 0;
    form1->CreateSecondaryWindows();
    form1->show();
    return app.exec();
}
