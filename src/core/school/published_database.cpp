// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school/published_database.h"

#include "school/server_error.h"
#include "school/server_session.h"
#include "settings/whole_file.h"
#include "text/file_error.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <memory>

namespace verzant::school {

namespace {

// The row as one JSON text, the bytes in base64: ServerSession reads the
// first column of the first row.
const char* const kNewestWithBytes =
    "SELECT json_build_object('version', version, 'published_at', "
    "to_char(published_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), 'published_by', published_by, "
    "'sha256', encode(sha256, 'hex'), 'bytes', translate(encode(bytes, 'base64'), E'\\n', ''), "
    "'teacher', pg_has_role(session_user, 'verzant_ucitel', 'MEMBER'))::text "
    "FROM verzant.nejnovejsi_databaze($1::integer)";
// The same row without the 'bytes' key, so ParseRow leaves the bytes absent and FetchRow has
// nothing to check against the hash.
const char* const kNewestWithoutBytes =
    "SELECT json_build_object('version', version, 'published_at', "
    "to_char(published_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), 'published_by', published_by, "
    "'sha256', encode(sha256, 'hex'), 'teacher', pg_has_role(session_user, 'verzant_ucitel', 'MEMBER'))::text "
    "FROM verzant.nejnovejsi_databaze($1::integer)";
// There is no 'teacher' key here, so forTeacher reads as false for a single version, whoever asks.
const char* const kOneVersion =
    "SELECT json_build_object('version', version, 'published_at', "
    "to_char(published_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), 'published_by', published_by, "
    "'sha256', encode(sha256, 'hex'), 'bytes', translate(encode(bytes, 'base64'), E'\\n', ''))::text "
    "FROM verzant.databaze_verze($1::integer)";

// Turns a failed query into one Czech line. The SQLSTATEs with advice of their own are tested
// first, then IsRejection, and whatever is left gets the general line of DescribeServerFailure.
QString QueryError(const ServerReply& reply)
{
    const QString& state = reply.sqlState;
    const ServerFailure failure{.task = ServerTask::ReadingClass,
                                .sqlState = state,
                                .reach = ServerReach::Unknown,
                                .needsPassword = false,
                                .serverText = reply.message};
    const QString detail = DescribeServerFailure(failure).detail;
    const auto withDetail = [&detail](const QString& sentence) {
        return detail.isEmpty() ? sentence : sentence + QStringLiteral(" (") + detail + u')';
    };
    // 42501 is PostgreSQL's code for a missing privilege.
    if (state == QStringLiteral("42501"))
        return withDetail(QStringLiteral("Databázi děl smí zveřejnit jen učitel: požádejte správce školního "
                                         "serveru, ať účtu přidělí roli učitele (verzant_ucitel)."));
    // 42883 is an undefined function and 42P01 an undefined table: the server's schema lacks what
    // the query calls.
    if (state == QStringLiteral("42883") || state == QStringLiteral("42P01"))
        return withDetail(QStringLiteral("Server školy zveřejněné databáze děl nezná: požádejte správce školního "
                                         "serveru, ať na server nahraje novou verzi souboru skola.sql."));
    if (IsRejection(state))
        return withDetail(QStringLiteral("Server školy databázi děl odmítl."));
    return DescribeServerFailure(failure).Line();
}

// The error must not be empty, as ServerAnswer::Failed() goes by the text alone.
template <typename T>
ServerAnswer<T> Refused(const QString& error)
{
    return {.value = std::nullopt, .error = error};
}

std::optional<PublishedDatabase> ParseRow(const QString& value)
{
    // Text that is not a JSON object gives an empty object here, which the check of the version
    // then turns into nullopt. The other fields are not required: a missing one reads as empty,
    // invalid or false.
    const QJsonObject row = QJsonDocument::fromJson(value.toUtf8()).object();
    if (!row.value(QStringLiteral("version")).isDouble())
        return std::nullopt;
    PublishedDatabase database{
        .version = row.value(QStringLiteral("version")).toInt(),
        .publishedAt = QDateTime::fromString(row.value(QStringLiteral("published_at")).toString(), Qt::ISODateWithMs),
        .publishedBy = row.value(QStringLiteral("published_by")).toString(),
        .sha256 = row.value(QStringLiteral("sha256")).toString().toLatin1(),
        .bytes = std::nullopt,
        .forTeacher = row.value(QStringLiteral("teacher")).toBool()};
    // A missing key and a JSON null both leave the bytes absent, while an empty string gives bytes
    // of length 0. fromBase64 skips characters it does not know instead of failing, so damage
    // shows only in the hash check of FetchRow.
    if (const QJsonValue bytes = row.value(QStringLiteral("bytes")); bytes.isString())
        database.bytes = QByteArray::fromBase64(bytes.toString().toLatin1());
    return database;
}

// Connects, runs one query with one number and checks the row that comes back. The answer holds a
// value, an error, or neither when nothing is published. timeoutMs is given in full to the
// connection and again to the query.
ServerAnswer<PublishedDatabase> FetchRow(const QString& connectOptions, const char* sql, int parameter,
                                         int timeoutMs)
{
    ServerFailure refusal;
    const std::unique_ptr<ServerSession> server = ServerSession::Connect(connectOptions, refusal, timeoutMs);
    if (!server)
        return Refused<PublishedDatabase>(DescribeServerFailure(refusal).Line());
    const ServerReply reply = server->Call(sql, QByteArray::number(parameter), timeoutMs);
    if (!reply.ok)
        return Refused<PublishedDatabase>(QueryError(reply));
    // Neither value nor error: Failed() is false, so a caller can tell that nothing is published
    // from a call that went wrong.
    if (reply.value.isEmpty())
        return {};
    std::optional<PublishedDatabase> row = ParseRow(reply.value);
    if (!row)
        return Refused<PublishedDatabase>(QStringLiteral("Server školy poslal databázi děl v neznámém tvaru."));
    // What came is what was published, or nothing.
    if (row->bytes &&
        QCryptographicHash::hash(*row->bytes, QCryptographicHash::Sha256).toHex() != row->sha256)
        return Refused<PublishedDatabase>(QStringLiteral("Databáze děl ze serveru školy přišla poškozená."));
    return {.value = std::move(row), .error = {}};
}

// Lower-case hex, the same form as encode(sha256, 'hex') gives on the server, so the two can be
// compared as plain bytes.
QByteArray Sha256Hex(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex();
}

} // namespace

ServerAnswer<PublishedDatabase> FetchNewestDatabase(const QString& connectOptions, std::optional<int> known,
                                                    bool withBytes, int timeoutMs)
{
    // No version is 0: with 0 the bytes always come.
    return FetchRow(connectOptions, withBytes ? kNewestWithBytes : kNewestWithoutBytes, known.value_or(0),
                    timeoutMs);
}

ServerAnswer<PublishedDatabase> FetchDatabaseVersion(const QString& connectOptions, int version, int timeoutMs)
{
    return FetchRow(connectOptions, kOneVersion, version, timeoutMs);
}

// Sends the whole database as one parameter in hex, which doubles its size: 1,000,000 bytes become
// 2,000,002 characters with the prefix. The text is built only once the connection stands.
ServerAnswer<int> PublishDatabase(const QString& connectOptions, std::string_view bytes, int timeoutMs)
{
    ServerFailure refusal;
    const std::unique_ptr<ServerSession> server = ServerSession::Connect(connectOptions, refusal, timeoutMs);
    if (!server)
        return Refused<int>(DescribeServerFailure(refusal).Line());
    // bytea in its text form, "\x" and hex digits, as the one parameter.
    const QByteArray hex =
        QByteArrayLiteral("\\x") + QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex();
    const ServerReply reply = server->Call("SELECT verzant.zverejni_databazi($1::bytea)", hex, timeoutMs);
    // An account without the right to publish ends here with 42501, and QueryError tells it to ask
    // for the teacher's role.
    if (!reply.ok)
        return Refused<int>(QueryError(reply));
    return {.value = reply.value.toInt(), .error = {}};
}

QString DatabaseVersionText(int version, const QDateTime& publishedAt)
{
    // The local day can differ from the UTC one: 23:30 UTC on 2 January is already 3 January in
    // Prague.
    const QDate day = publishedAt.toLocalTime().date();
    return QStringLiteral("Databáze školy, verze %1 z %2. %3. %4")
        .arg(version)
        .arg(day.day())
        .arg(day.month())
        .arg(day.year());
}

std::filesystem::path VersionFileOf(const std::filesystem::path& database)
{
    std::filesystem::path file = database;
    // Only the last extension is replaced, so two databases in one folder that differ just in
    // their extension would share a version file.
    file.replace_extension(".verze");
    return file;
}

// Reads the version file, then hashes the database itself and compares. The whole database is read
// on each call.
std::optional<KeptDatabase> ReadKeptDatabase(const std::filesystem::path& database)
{
    try {
        const std::string facts = ReadOnlyFile(VersionFileOf(database)).ReadAll();
        KeptDatabase kept;
        for (const QString& line : QString::fromUtf8(facts).split(u'\n')) {
            const QString key = line.section(u'=', 0, 0).trimmed();
            // Everything after the first '=', so a value may itself hold one. Keys not named
            // below, such as zverejnil, are passed over.
            const QString value = line.section(u'=', 1).trimmed();
            if (key == QLatin1String("verze"))
                kept.version = value.toInt();
            else if (key == QLatin1String("zverejneno"))
                kept.publishedAt = QDateTime::fromString(value, Qt::ISODateWithMs);
            else if (key == QLatin1String("sha256"))
                kept.sha256 = value.toLatin1();
        }
        // The version stays 0 when its line is missing and becomes 0 when it is not a number, so
        // both count as no copy.
        if (kept.version <= 0 || kept.sha256.isEmpty())
            return std::nullopt;
        if (Sha256Hex(ReadOnlyFile(database).ReadAll()) != kept.sha256)
            return std::nullopt;
        return kept;
    } catch (const FileError&) {
        // Either file missing or unreadable is the same as having no copy.
        return std::nullopt;
    }
}

void KeepDatabase(const std::filesystem::path& database, const PublishedDatabase& published)
{
    // value() throws std::bad_optional_access when the bytes are absent, before either file is
    // touched.
    const QByteArray& bytes = published.bytes.value();
    SaveWholeFile(database, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // simplified() turns line breaks in the publisher's name into spaces, so the name cannot add a
    // line that ReadKeptDatabase would take for a key. The three texts go in by one arg call, so a
    // "%4" inside one of them is not taken for a place to fill.
    const QString facts = QStringLiteral("verze=%1\nzverejneno=%2\nsha256=%3\nzverejnil=%4\n")
                              .arg(published.version)
                              .arg(published.publishedAt.toUTC().toString(Qt::ISODateWithMs),
                                   QString::fromLatin1(published.sha256), published.publishedBy.simplified());
    SaveWholeFile(VersionFileOf(database), facts.toStdString());
}

} // namespace verzant::school
