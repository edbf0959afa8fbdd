#include "program.h"

#include "main_window/tform1.h"
#include "platform/application.h"

#include <QScreen>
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
    if (!form1->isVisible())
        form1->move(form1->screen()->availableGeometry().center() - form1->rect().center());
    form1->show();
    return app.exec();
}
