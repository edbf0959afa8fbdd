// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "student/student_name.h"

#include <QStringList>

#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace verzant::student {

namespace {

// Settles whose name the print-outs carry and shortens a name for use in a file name. The one
// piece of state is the optional below, shared by the whole process: SetName fills or empties it,
// and while it is empty Name asks the system again on each call. SuggestedFileName works on the
// name it is passed, not on the chosen one.
std::optional<QString>& ChosenName()
{
    static std::optional<QString> chosen;
    return chosen;
}

} // namespace

QString SystemFullName()
{
    if (const passwd* entry = ::getpwuid(::getuid())) {
        // GECOS: "full name,room,work phone,home phone,other".
        const QString full = entry->pw_gecos ? QString::fromLocal8Bit(entry->pw_gecos).section(u',', 0, 0).trimmed()
                                             : QString();
        if (!full.isEmpty())
            return full;
        if (entry->pw_name)
            return QString::fromLocal8Bit(entry->pw_name);
    }
    // Reached without a passwd entry, or with one that gives no name; an unset variable gives an
    // empty string.
    return qEnvironmentVariable("USER");
}

QString Name()
{
    return ChosenName() ? *ChosenName() : SystemFullName();
}

void SetName(const QString& name)
{
    const QString simplified = name.simplified();
    if (simplified.isEmpty())
        ChosenName().reset();
    else
        ChosenName() = simplified;
}

bool NameWasSet()
{
    return ChosenName().has_value();
}

QString FileNamePart(const QString& name)
{
    const QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    QString folded;
    // Decomposed, the letters keep their base and lose their marks ("á" -> "a").
    const QString base = words.isEmpty() ? QString() : words.constLast().normalized(QString::NormalizationForm_KD);
    for (const QChar c : base) {
        // toLatin1 gives 0 for a character outside Latin-1, so split-off accents fail the test
        // below. A letter that does not decompose is lost too: "Wałęsa" becomes "waesa".
        const char latin = c.toLower().toLatin1();
        if ((latin >= 'a' && latin <= 'z') || (latin >= '0' && latin <= '9'))
            folded += QLatin1Char(latin);
    }
    return folded;
}

QString SuggestedFileName(const QString& prefix, const QString& name, const QString& isoDate)
{
    const QString part = FileNamePart(name);
    return part.isEmpty() ? QStringLiteral("%1-%2.pdf").arg(prefix, isoDate)
                          : QStringLiteral("%1-%2-%3.pdf").arg(prefix, part, isoDate);
}

} // namespace verzant::student
