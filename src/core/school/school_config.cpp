// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_config.h"

#include "settings/ini_file.h"
#include "text/file_error.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace verzant::school {

QString SchoolIniPath()
{
    // The user's own folder comes first in the list; only the administrator's count.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (folder == own)
            continue;
        const QString path = folder + QStringLiteral("/verzant/skola.ini");
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

SchoolConfig LoadSchoolConfig()
{
    const QString path = SchoolIniPath();
    return path.isEmpty() ? SchoolConfig{} : ReadSchoolConfig(path);
}

SchoolConfig ReadSchoolConfig(const QString& iniPath)
{
    SchoolConfig config{.iniPath = iniPath, .connectOptions = {}, .error = {}};
    QString service;
    QString connection;
    try {
        // The file is the system's, in UTF-8.
        const IniFile ini(iniPath.toStdString());
        service = QString::fromStdString(ini.ReadString("Skola", "sluzba", "")).trimmed();
        connection = QString::fromStdString(ini.ReadString("Skola", "spojeni", "")).trimmed();
    } catch (const FileError& error) {
        config.error = QString::fromStdString(error.what());
        return config;
    }
    if (!service.isEmpty()) {
        // Quoted, so that no character of the name starts another keyword.
        QString quoted = service;
        quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
        config.connectOptions = QStringLiteral("service='%1'").arg(quoted);
        return config;
    }
    if (connection.isEmpty()) {
        config.error = QStringLiteral("V souboru %1 chybí služba (sluzba=) i spojení (spojeni=).").arg(iniPath);
        return config;
    }
    const std::optional<QStringList> keywords = ConnectionKeywords(connection);
    if (!keywords) {
        config.error = QStringLiteral("Spojení v souboru %1 není platný řetězec „klíč=hodnota“.").arg(iniPath);
        return config;
    }
    if (keywords->contains(QStringLiteral("password"))) {
        config.error = QStringLiteral("Spojení v souboru %1 obsahuje heslo. Hesla do souborů Verzantu nepatří: "
                                      "použijte ~/.pgpass, ověření certifikátem nebo Kerberos.")
                           .arg(iniPath);
        return config;
    }
    config.connectOptions = connection;
    return config;
}

// libpq's own parser (PQconninfoParse) would add a build dependency on its
// headers for this one check; the grammar is small.
std::optional<QStringList> ConnectionKeywords(const QString& connection)
{
    QStringList keywords;
    qsizetype i = 0;
    const qsizetype size = connection.size();
    const auto skipSpace = [&] {
        while (i < size && connection[i].isSpace())
            ++i;
    };
    while (true) {
        skipSpace();
        if (i == size)
            return keywords;
        const qsizetype keyStart = i;
        while (i < size && (connection[i].isLetterOrNumber() || connection[i] == u'_'))
            ++i;
        const QString key = connection.mid(keyStart, i - keyStart).toLower();
        skipSpace();
        if (key.isEmpty() || i == size || connection[i] != u'=')
            return std::nullopt;
        ++i;
        skipSpace();
        if (i < size && connection[i] == u'\'') {
            ++i;
            while (i < size && connection[i] != u'\'') {
                if (connection[i] == u'\\')
                    ++i;
                ++i;
            }
            if (i >= size)
                return std::nullopt;
            ++i;
        } else {
            while (i < size && !connection[i].isSpace()) {
                if (connection[i] == u'\\')
                    ++i;
                ++i;
            }
        }
        keywords.append(key);
    }
}

std::optional<bool> SchoolTolerantJudging()
{
    const QString path = SchoolIniPath();
    return path.isEmpty() ? std::nullopt : ReadTolerantJudging(path);
}

std::optional<bool> ReadTolerantJudging(const QString& iniPath)
{
    try {
        const IniFile ini(iniPath.toStdString());
        // A flag reads the same with either default; a value that is no flag does not.
        const bool withFalse = ini.ReadBool("Hodnoceni", "tolerantni", false);
        const bool withTrue = ini.ReadBool("Hodnoceni", "tolerantni", true);
        if (withFalse != withTrue)
            return std::nullopt;
        return withFalse;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

} // namespace verzant::school
