// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "server_error.h"

#include "school/libpq_library.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>

#include <poll.h>

namespace verzant::school {

namespace {

// The first line of libpq's text, which carries the reason, without libpq's
// own prefix and the severity.
QString FirstLine(const QString& text)
{
    QString line = text.section(u'\n', 0, 0).trimmed();
    for (const QString& severity : {QStringLiteral("ERROR:"), QStringLiteral("FATAL:")}) {
        const qsizetype at = line.indexOf(severity);
        if (at >= 0)
            line = line.mid(at + severity.size()).trimmed();
    }
    return line;
}

const QString kAskAdministrator = QStringLiteral("Požádejte správce školního serveru");
const QString kAskAdministratorInside = QStringLiteral("požádejte správce školního serveru");

QString ConnectingSentence(const ServerFailure& failure)
{
    if (failure.needsPassword)
        return QStringLiteral("Server školy žádá heslo, ale v tomto počítači žádné uložené není. "
                              "Uložte heslo do souboru ~/.pgpass, nebo se obraťte na správce školního serveru.");
    const QString& state = failure.sqlState;
    if (state == QStringLiteral("28P01"))
        return QStringLiteral("Server školy odmítl přihlášení: heslo nesouhlasí. Opravte heslo v souboru ~/.pgpass.");
    if (state.startsWith(QStringLiteral("28")))
        return QStringLiteral("Server školy odmítl přihlášení: tento účet na něm nemá přístup. ") + kAskAdministrator +
               QStringLiteral(", ať vám účet založí nebo povolí.");
    if (state == QStringLiteral("3D000"))
        return QStringLiteral("Databáze uvedená v nastavení školy na serveru neexistuje. ") + kAskAdministrator +
               QStringLiteral(", ať opraví soubor skola.ini nebo službu v pg_service.conf.");
    if (state == QStringLiteral("42501"))
        return QStringLiteral("Tento účet se nesmí připojit k databázi školy. ") + kAskAdministrator +
               QStringLiteral(" o právo připojení.");
    if (state == QStringLiteral("53300"))
        return QStringLiteral("Server školy má právě příliš mnoho spojení. Zkuste to za chvíli znovu.");
    if (state == QStringLiteral("57P03") || failure.reach == ServerReach::NotNow)
        return QStringLiteral("Server školy se právě spouští nebo vypíná. Zkuste to za chvíli znovu.");
    switch (failure.reach) {
    case ServerReach::NoAnswer:
        return QStringLiteral("Server školy není dostupný. Zkontrolujte připojení k síti; když trvá, ") +
               kAskAdministratorInside +
               QStringLiteral(", ať ověří, že server běží.");
    case ServerReach::BadSettings:
        return QStringLiteral("Nastavení serveru školy je neplatné, nebo uvedená služba v pg_service.conf "
                              "neexistuje. ") +
               kAskAdministrator + QStringLiteral(", ať opraví soubor skola.ini.");
    default:
        break;
    }
    return QStringLiteral("K serveru školy se nelze připojit. Zkuste to později znovu; když potíž trvá, ") +
           kAskAdministratorInside + QStringLiteral(" o pomoc.");
}

QString QuerySentence(const ServerFailure& failure)
{
    const QString& state = failure.sqlState;
    const bool reading = failure.task == ServerTask::ReadingClass;
    if (state == QStringLiteral("42501"))
        return reading ? QStringLiteral("Tento účet nemá právo číst výsledky třídy. ") + kAskAdministrator +
                             QStringLiteral(", ať účtu přidělí roli učitele (verzant_ucitel).")
                       : QStringLiteral("Server školy nepovolil zápis: účet nepatří do role verzant_zak. ") +
                             kAskAdministrator + QStringLiteral(", ať účtu přidělí roli žáka.");
    if (state == QStringLiteral("3F000") || state == QStringLiteral("42P01") || state == QStringLiteral("42883"))
        return QStringLiteral("Na serveru školy chybí schéma Verzantu. ") + kAskAdministrator +
               QStringLiteral(", ať na server nahraje soubor skola.sql.");
    if (state == QStringLiteral("57014"))
        return QStringLiteral("Server školy neodpověděl včas. Zkuste to později znovu.");
    if (state == QStringLiteral("53400") && !reading)
        return QStringLiteral("Server školy přijal z tohoto účtu za poslední hodinu příliš mnoho testů. "
                              "Test se odešle později.");
    if (!reading && IsRejection(state))
        return QStringLiteral("Server školy odmítl test jako neplatný.");
    if (state.startsWith(QStringLiteral("53")))
        return QStringLiteral("Server školy je přetížen. Zkuste to za chvíli znovu.");
    if (state.isEmpty() || state.startsWith(QStringLiteral("08")) || state.startsWith(QStringLiteral("57")))
        return QStringLiteral("Spojení se serverem školy se přerušilo. Zkuste to znovu.");
    return reading ? QStringLiteral("Server školy dotaz na výsledky třídy odmítl. ") + kAskAdministrator +
                         QStringLiteral(" o pomoc.")
                   : QStringLiteral("Server školy test nepřijal. ") + kAskAdministrator + QStringLiteral(" o pomoc.");
}

} // namespace

QString CzechError::Line() const
{
    return detail.isEmpty() ? sentence : sentence + QStringLiteral(" (") + detail + u')';
}

QString CzechError::BoxText() const
{
    return detail.isEmpty() ? sentence : sentence + QStringLiteral("\rZpráva serveru: ") + detail;
}

CzechError DescribeServerFailure(const ServerFailure& failure)
{
    return {.sentence = failure.task == ServerTask::Connecting ? ConnectingSentence(failure) : QuerySentence(failure),
            .detail = FirstLine(failure.serverText)};
}

bool IsRejection(const QString& sqlState)
{
    return sqlState.startsWith(QStringLiteral("22")) || sqlState.startsWith(QStringLiteral("23"));
}

QString SqlStateInMessage(const QString& message)
{
    static const QRegularExpression code(QStringLiteral(":\\s+([0-9A-Z]{5})\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = code.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

ServerFailure DiagnoseConnection(const QString& connectOptions, const QString& driverText)
{
    ServerFailure failure{.task = ServerTask::Connecting, .sqlState = {}, .reach = ServerReach::Unknown,
                          .needsPassword = false, .serverText = driverText};
    // Qt's driver reads ";" as a space between options: so does this.
    const QByteArray options = QString(connectOptions).replace(u';', u' ').toUtf8();
    const Libpq* const pq = OpenLibpq();
    if (pq == nullptr)
        return failure;
    switch (pq->ping(options.constData())) {
    case PQPING_OK: failure.reach = ServerReach::Answering; break;
    case PQPING_REJECT: failure.reach = ServerReach::NotNow; return failure;
    case PQPING_NO_RESPONSE: failure.reach = ServerReach::NoAnswer; return failure;
    case PQPING_NO_ATTEMPT: failure.reach = ServerReach::BadSettings; return failure;
    }
    // The server answers, so it refused this login or this database: a
    // connection of our own, at the verbosity that reports the SQLSTATE.
    PGconn* connection = pq->connectStart(options.constData());
    if (connection == nullptr)
        return failure;
    pq->setErrorVerbosity(connection, PQERRORS_SQLSTATE);
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    QElapsedTimer waited;
    waited.start();
    while (pq->status(connection) != CONNECTION_BAD && polling != PGRES_POLLING_OK &&
           polling != PGRES_POLLING_FAILED && waited.elapsed() < 30000) {
        pollfd socket{.fd = pq->socket(connection),
                      .events = static_cast<short>(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT),
                      .revents = 0};
        if (::poll(&socket, 1, 1000) == 0)
            continue;
        polling = pq->connectPoll(connection);
    }
    if (pq->status(connection) == CONNECTION_BAD) {
        failure.sqlState = SqlStateInMessage(QString::fromUtf8(pq->errorMessage(connection)));
        failure.needsPassword = pq->connectionNeedsPassword(connection) != 0;
    }
    pq->finish(connection);
    return failure;
}

QString MissingConfigText()
{
    return QStringLiteral("Server školy není nastaven: chybí soubor /etc/xdg/verzant/skola.ini. ") + kAskAdministrator +
           QStringLiteral(", ať ho podle návodu Verzantu (Nasazení ve škole) vytvoří.");
}

QString BadConfigText(const QString& reason)
{
    return QStringLiteral("Nastavení serveru školy nelze použít. ") + kAskAdministrator +
           QStringLiteral(", ať opraví soubor skola.ini.\r") + reason;
}

} // namespace verzant::school
