// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading.h"

#include <cstdint>
#include <utility>

namespace verzant {

int GradeFor(int goodCount)
{
    if (goodCount >= 18) {
        return 1;
    }
    if (goodCount >= 16) {
        return 2;
    }
    if (goodCount >= 14) {
        return 3;
    }
    if (goodCount >= 12) {
        return 4;
    }
    return 5;
}

int GradeFor(int goodCount, int works)
{
    if (works <= 0) {
        return 5;
    }
    // goodCount / works >= border / 20, in integers.
    for (const auto& [border, grade] : {std::pair{18, 1}, std::pair{16, 2}, std::pair{14, 3}, std::pair{12, 4}}) {
        if (goodCount * kTestLength >= border * works) {
            return grade;
        }
    }
    return 5;
}

QString OutOfWorksText(int works)
{
    return QStringLiteral("z ") + QString::number(works) + (works == 1 ? QStringLiteral(" díla") : QStringLiteral(" děl"));
}

QString PercentText(int goodCount, int drawnCount)
{
    if (goodCount == 0 || drawnCount <= 0) {
        return QStringLiteral("0 %");
    }
    // Tenths of a percent, rounded half up in integers so that 6.25 is
    // exactly a half and gives 6.3.
    const std::int64_t good = goodCount;
    const std::int64_t drawn = drawnCount;
    const std::int64_t tenths = (good * 2000 + drawn) / (2 * drawn);
    return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10) +
           QStringLiteral(" %");
}

QString TimeLeftText(int secondsLeft)
{
    const int minutes = secondsLeft / 60;
    const int seconds = secondsLeft % 60;
    const char16_t* suffix = minutes == 1                  ? u"a"
                             : minutes >= 2 && minutes <= 4 ? u"y"
                                                            : u"";
    return QStringLiteral("Čas do konce testu: ") + QString::number(minutes) +
           QStringLiteral(" minut") + QString::fromUtf16(suffix) + u' ' +
           QString::number(seconds) + QStringLiteral(" sekund.");
}

QString CountLabelText(int count)
{
    const char* padding = count < 10 ? "   " : count < 100 ? "  " : "";
    return QStringLiteral(" ") + QLatin1String(padding) + QString::number(count) + u' ';
}

QString WorkCountText(int count)
{
    const char16_t* noun = count == 1 ? u" dílo" : count >= 2 && count <= 4 ? u" díla" : u" děl";
    return QString::number(count) + QString::fromUtf16(noun);
}

int TopicGroupHeight(int topicCount)
{
    if (topicCount > 9) {
        return 150 * ((topicCount + 8) / 9);
    }
    return 168;
}

} // namespace verzant
