#include "platform/guarded.h"

#include "platform/message_box.h"

#include <QString>
#include <exception>

void RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorReport(QStringLiteral("Neznámá chyba."));
    }
}
