// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_config.h"

#include "settings/ini_file.h"
#include "text/file_error.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

#include <libpq-fe.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace verzant::school {

namespace {

// libpq is opened when a connection string is read, not linked (see
// server_error.cpp for why).
struct ConninfoParser {
    decltype(&PQconninfoParse) parse = nullptr;
    decltype(&PQconninfoFree) free = nullptr;
    decltype(&PQfreemem) freeMemory = nullptr;
};

const ConninfoParser* OpenParser()
{
    static const ConninfoParser* const opened = []() -> const ConninfoParser* {
        static QLibrary library(QStringLiteral("pq"), 5);
        static ConninfoParser parser;
        if (!library.load())
            return nullptr;
        parser.parse = reinterpret_cast<decltype(&PQconninfoParse)>(library.resolve("PQconninfoParse"));
        parser.free = reinterpret_cast<decltype(&PQconninfoFree)>(library.resolve("PQconninfoFree"));
        parser.freeMemory = reinterpret_cast<decltype(&PQfreemem)>(library.resolve("PQfreemem"));
        return parser.parse && parser.free && parser.freeMemory ? &parser : nullptr;
    }();
    return opened;
}

// The keywords a school's connection may use: where the server is, who
// connects, how the connection is secured and kept. Everything else (options
// that change the server's settings, replication, passwords) is refused.
const QStringList& AllowedKeywords()
{
    static const QStringList allowed{
        QStringLiteral("host"), QStringLiteral("hostaddr"), QStringLiteral("port"), QStringLiteral("dbname"),
        QStringLiteral("user"), QStringLiteral("service"), QStringLiteral("passfile"),
        QStringLiteral("connect_timeout"), QStringLiteral("application_name"),
        QStringLiteral("fallback_application_name"), QStringLiteral("client_encoding"), QStringLiteral("keepalives"),
        QStringLiteral("keepalives_idle"), QStringLiteral("keepalives_interval"), QStringLiteral("keepalives_count"),
        QStringLiteral("tcp_user_timeout"), QStringLiteral("sslmode"), QStringLiteral("sslnegotiation"),
        QStringLiteral("sslcompression"), QStringLiteral("sslcert"), QStringLiteral("sslkey"),
        QStringLiteral("sslrootcert"), QStringLiteral("sslcrl"), QStringLiteral("sslcrldir"), QStringLiteral("sslsni"),
        QStringLiteral("ssl_min_protocol_version"), QStringLiteral("ssl_max_protocol_version"),
        QStringLiteral("requirepeer"), QStringLiteral("require_auth"), QStringLiteral("channel_binding"),
        QStringLiteral("gssencmode"), QStringLiteral("krbsrvname"), QStringLiteral("gsslib"),
        QStringLiteral("gssdelegation"), QStringLiteral("target_session_attrs"),
        QStringLiteral("load_balance_hosts")};
    return allowed;
}

// A value as libpq reads it back: quoted when it holds anything but plain
// characters (Qt's driver turns ';' into a space, so none is ever passed on).
QString Quoted(const QString& value)
{
    bool plain = !value.isEmpty();
    for (const QChar c : value)
        plain = plain && !c.isSpace() && c != u'\'' && c != u'\\' && c != u';';
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + quoted + u'\'';
}

QString PasswordText(const QString& iniPath)
{
    return QStringLiteral("Spojení v souboru %1 obsahuje heslo. Hesla do souborů Verzantu nepatří: "
                          "použijte ~/.pgpass, ověření certifikátem nebo Kerberos.")
        .arg(iniPath);
}

bool IsPasswordKeyword(const QString& keyword) { return keyword.toLower().contains(QStringLiteral("password")); }

// The connection's keywords and values as libpq parses them, or the Czech
// reason it cannot be used. The order is libpq's own.
struct Parsed {
    std::vector<std::pair<QString, QString>> options;
    QString error;
};

Parsed ParseConnection(const QString& connection, const QString& iniPath)
{
    const ConninfoParser* parser = OpenParser();
    if (parser == nullptr)
        return {{}, QStringLiteral("Knihovnu libpq (balíček libpq5) nelze načíst, spojení v souboru %1 nelze "
                                   "přečíst.")
                        .arg(iniPath)};
    char* message = nullptr;
    PQconninfoOption* options = parser->parse(connection.toUtf8().constData(), &message);
    if (options == nullptr) {
        const QString reason = message ? QString::fromUtf8(message).trimmed() : QString();
        if (message)
            parser->freeMemory(message);
        return {{}, QStringLiteral("Spojení v souboru %1 není platný řetězec „klíč=hodnota“ (%2).").arg(iniPath, reason)};
    }
    Parsed parsed;
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        if (option->val == nullptr)
            continue;
        parsed.options.emplace_back(QString::fromUtf8(option->keyword), QString::fromUtf8(option->val));
    }
    parser->free(options);
    return parsed;
}

} // namespace

QString SchoolIniPath()
{
    return SystemConfigFile(QStringLiteral("skola.ini"));
}

QString SystemConfigFile(const QString& fileName)
{
    // The user's own folder comes first in the list; only the administrator's count.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        if (folder == own)
            continue;
        const QString path = folder + QStringLiteral("/verzant/") + fileName;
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
    SchoolConfig config{.iniPath = iniPath, .connectOptions = {}, .error = {}, .sslMode = {}};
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
        // Qt's driver would split a name at a ';' even inside quotes, and a
        // control character (a NUL above all) would cut the string short.
        if (std::any_of(service.begin(), service.end(), [](QChar c) { return c == u';' || c.unicode() < 0x20; })) {
            config.error =
                QStringLiteral("Název služby v souboru %1 obsahuje středník nebo řídicí znak.").arg(iniPath);
            return config;
        }
        // Under the service's own settings: libpq reads its environment only
        // for what pg_service.conf leaves unset.
        if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
            qputenv("PGCONNECT_TIMEOUT", QByteArray::number(kConnectTimeoutSeconds));
        if (qEnvironmentVariableIsEmpty("PGSSLMODE"))
            qputenv("PGSSLMODE", "verify-full");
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
    // Qt's driver reads ';' as a space: so is the string checked.
    connection.replace(u';', u' ');
    // Any spelling of a password keyword, whether libpq would take it or not.
    if (const auto keywords = ConnectionKeywords(connection)) {
        for (const QString& keyword : *keywords)
            if (IsPasswordKeyword(keyword)) {
                config.error = PasswordText(iniPath);
                return config;
            }
    }
    Parsed parsed = ParseConnection(connection, iniPath);
    if (!parsed.error.isEmpty()) {
        config.error = parsed.error;
        return config;
    }
    QStringList parts;
    bool timeoutSet = false;
    config.sslMode = QStringLiteral("verify-full");
    for (const auto& [keyword, value] : parsed.options) {
        if (IsPasswordKeyword(keyword)) { // a URI's user:password@
            config.error = PasswordText(iniPath);
            return config;
        }
        if (!AllowedKeywords().contains(keyword)) {
            config.error = QStringLiteral("Spojení v souboru %1 obsahuje klíč „%2“, který Verzant nepovoluje.")
                               .arg(iniPath, keyword);
            return config;
        }
        if (keyword == QLatin1String("connect_timeout")) {
            bool number = false;
            const int seconds = value.toInt(&number);
            // Never waiting for ever (0) nor for minutes.
            if (!number || seconds < 1 || seconds > 30)
                continue;
            timeoutSet = true;
        }
        if (keyword == QLatin1String("sslmode"))
            config.sslMode = value;
        if (keyword == QLatin1String("service"))
            config.sslMode.clear();
        parts.append(keyword + u'=' + Quoted(value));
    }
    if (!timeoutSet)
        parts.append(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
    if (config.sslMode == QLatin1String("verify-full") &&
        std::none_of(parsed.options.begin(), parsed.options.end(),
                     [](const auto& option) { return option.first == QLatin1String("sslmode"); }))
        parts.append(QStringLiteral("sslmode=verify-full"));
    config.connectOptions = parts.join(u' ');
    return config;
}

// libpq's grammar for "key = value" (conninfo_parse): a keyword runs to '='
// or a space; a value is quoted with '…' or runs to a space, '\' escaping the
// next character in both. Kept here to find a password keyword in any case,
// which libpq itself would only call unknown.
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
        while (i < size && !connection[i].isSpace() && connection[i] != u'=')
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

QString WeakSslText(const SchoolConfig& config)
{
    if (!config.WeakSsl())
        return {};
    return QStringLiteral("Spojení se serverem školy neověřuje jeho certifikát (sslmode=%1).").arg(config.sslMode);
}

} // namespace verzant::school
