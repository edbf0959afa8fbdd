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
    // Text without a line break is taken whole, and empty text gives an empty line, for which
    // CzechError::Line() and BoxText() leave the detail out.
    QString line = text.section(u'\n', 0, 0).trimmed();
    // The severity is looked for anywhere in the line, because libpq puts its own words before it:
    // "connection to server failed: FATAL:  no such user" is cut after "FATAL:" and trimmed to "no
    // such user". A line with neither word stays as it is.
    for (const QString& severity : {QStringLiteral("ERROR:"), QStringLiteral("FATAL:")}) {
        const qsizetype at = line.indexOf(severity);
        if (at >= 0)
            line = line.mid(at + severity.size()).trimmed();
    }
    return line;
}

// The same request in two forms: this one begins a sentence, the lower-case one continues a
// sentence after a comma or semicolon. The rest of the sentence, with its full stop, is added
// where it is used.
const QString kAskAdministrator = QStringLiteral("Požádejte správce školního serveru");
const QString kAskAdministratorInside = QStringLiteral("požádejte správce školního serveru");

// PgBouncer refuses with SQLSTATE 08P01 (protocol violation) and a fixed
// English text for most of its reasons, at the login or at the first
// statement after it: its reason is told by that text, which it never
// translates.
enum class PoolerRefusal {
    // Tells the callers to go on and judge by the SQLSTATE.
    None,
    UnknownLogin,      // a login it does not know, with trust ("no such user" in newer versions)
    LoginOrPassword,   // unknown login or wrong password: it does not say which
    UnknownDatabase,
    Misconfigured,
    NoServer,          // it cannot reach PostgreSQL, or PostgreSQL refuses its login
    TooManyClients,
    WaitedTooLong,     // no server connection came free in time
    IdleTooLong,
    StatementTooLong,
    DatabaseOff,       // disabled or paused by its administrator
    NeedsTls,
    ShuttingDown,
};

// Looks in the text the caller was given, not in the SQLSTATE. An empty SQLSTATE is let through as
// well as 08P01, because a failure may reach this point with nothing but its text.
PoolerRefusal PoolerRefusalIn(const ServerFailure& failure)
{
    // PostgreSQL's own refusals carry their SQLSTATE, and may use the same words.
    if (!failure.sqlState.isEmpty() && failure.sqlState != QStringLiteral("08P01"))
        return PoolerRefusal::None;
    // The first match wins, so a text that contains another must stand before it:
    // "client_login_timeout (server down)" means that PostgreSQL is away, and would be taken for a
    // long wait if the plain "client_login_timeout" came first. The comparison minds upper and
    // lower case. Some reasons are listed twice, with underscores and with spaces.
    static const std::pair<const char*, PoolerRefusal> kTexts[] = {
        {"no such user", PoolerRefusal::UnknownLogin},
        {"\"trust\" authentication failed", PoolerRefusal::UnknownLogin},
        {"SASL authentication failed", PoolerRefusal::LoginOrPassword},
        {"password authentication failed", PoolerRefusal::LoginOrPassword},
        {"no such database", PoolerRefusal::UnknownDatabase},
        {"bouncer config error", PoolerRefusal::Misconfigured},
        {"pgbouncer cannot connect to server", PoolerRefusal::NoServer},
        {"server login has been failing", PoolerRefusal::NoServer},
        {"client_login_timeout (server down)", PoolerRefusal::NoServer},
        {"server conn crashed", PoolerRefusal::NoServer},
        {"server_connect_timeout", PoolerRefusal::NoServer},
        {"no more connections allowed", PoolerRefusal::TooManyClients},
        {"query_wait_timeout", PoolerRefusal::WaitedTooLong},
        {"client_login_timeout", PoolerRefusal::WaitedTooLong},
        {"client_idle_timeout", PoolerRefusal::IdleTooLong},
        {"idle_transaction_timeout", PoolerRefusal::IdleTooLong},
        {"idle transaction timeout", PoolerRefusal::IdleTooLong},
        {"query_timeout", PoolerRefusal::StatementTooLong},
        {"query timeout", PoolerRefusal::StatementTooLong},
        {"\" is disabled", PoolerRefusal::DatabaseOff},
        {"database does not allow connections", PoolerRefusal::DatabaseOff},
        {"SSL required", PoolerRefusal::NeedsTls},
        {"pgbouncer is shutting down", PoolerRefusal::ShuttingDown},
        {"server shutting down", PoolerRefusal::ShuttingDown},
    };
    for (const auto& [text, refusal] : kTexts)
        if (failure.serverText.contains(QLatin1StringView(text)))
            return refusal;
    return PoolerRefusal::None;
}

// This sentence and the next two are shared by PgBouncer's refusals and PostgreSQL's own
// SQLSTATEs, so that the same trouble reads the same whichever of them reported it.
const QString kTooManyConnections =
    QStringLiteral("Server školy má právě příliš mnoho spojení. Zkuste to za chvíli znovu.");
const QString kStartingOrStopping =
    QStringLiteral("Server školy se právě spouští nebo vypíná. Zkuste to za chvíli znovu.");
const QString kNoReplyInTime = QStringLiteral("Server školy neodpověděl včas. Zkuste to později znovu.");

// For the SQLSTATEs of class 28 other than a wrong password, which has a sentence of its own.
QString LoginRefusedSentence()
{
    return QStringLiteral("Server školy odmítl přihlášení: tento účet na něm nemá přístup. ") + kAskAdministrator +
           QStringLiteral(", ať vám účet založí nebo povolí.");
}

// Used both for PostgreSQL's 3D000 and for PgBouncer's "no such database".
QString MissingDatabaseSentence()
{
    return QStringLiteral("Databáze uvedená v nastavení školy na serveru neexistuje. ") + kAskAdministrator +
           QStringLiteral(", ať opraví soubor skola.ini nebo službu v pg_service.conf.");
}

// Both callers test for None first, so the empty text at the end is not shown. The switch has no
// default label, which lets a compiler warn when a new PoolerRefusal has no sentence here.
QString PoolerSentence(PoolerRefusal refusal)
{
    switch (refusal) {
    case PoolerRefusal::None: break;
    case PoolerRefusal::UnknownLogin:
        return QStringLiteral("Server školy (PgBouncer) tento účet nezná. ") + kAskAdministrator +
               QStringLiteral(", ať účet přidá do PgBouncer (auth_file nebo auth_query); učitelé se připojují "
                              "přímo k PostgreSQL.");
    case PoolerRefusal::LoginOrPassword:
        return QStringLiteral("Server školy (PgBouncer) odmítl přihlášení: účet nezná, nebo heslo nesouhlasí. "
                              "Zkontrolujte heslo v souboru ~/.pgpass; když je správné, ") +
               kAskAdministratorInside + QStringLiteral(", ať účet přidá do PgBouncer.");
    case PoolerRefusal::UnknownDatabase: return MissingDatabaseSentence();
    case PoolerRefusal::Misconfigured:
        return QStringLiteral("PgBouncer na serveru školy je chybně nastaven. ") + kAskAdministrator +
               QStringLiteral(", ať zkontroluje jeho nastavení a záznam (log).");
    case PoolerRefusal::NoServer:
        return QStringLiteral("PgBouncer na serveru školy se teď nemůže spojit s databází: PostgreSQL za ním "
                              "neběží, nebo odmítá jeho přihlášení. Zkuste to za chvíli znovu; když potíž trvá, ") +
               kAskAdministratorInside + QStringLiteral(" o pomoc.");
    case PoolerRefusal::TooManyClients: return kTooManyConnections;
    case PoolerRefusal::WaitedTooLong:
        return QStringLiteral("Server školy je přetížen: na volné spojení s databází se čekalo příliš dlouho. "
                              "Zkuste to za chvíli znovu.");
    case PoolerRefusal::IdleTooLong:
        return QStringLiteral("Server školy ukončil spojení, které bylo příliš dlouho nečinné. Zkuste to znovu.");
    case PoolerRefusal::StatementTooLong: return kNoReplyInTime;
    case PoolerRefusal::DatabaseOff:
        return QStringLiteral("Databáze školy je na serveru právě vypnutá. Zkuste to později znovu; když potíž "
                              "trvá, ") +
               kAskAdministratorInside + QStringLiteral(" o pomoc.");
    case PoolerRefusal::NeedsTls:
        return QStringLiteral("Server školy žádá šifrované spojení (TLS), ale nastavení tohoto počítače ho "
                              "nepoužívá. ") +
               kAskAdministrator + QStringLiteral(", ať v souboru skola.ini nastaví sslmode=verify-full.");
    case PoolerRefusal::ShuttingDown: return kStartingOrStopping;
    }
    return {};
}

// Goes from the most exact evidence to the least: PgBouncer's text, a password that was asked for
// and not found, the server's SQLSTATE, and last how far the server could be reached. The first
// that fits decides, so a new case must stand before any broader one that would also cover it.
QString ConnectingSentence(const ServerFailure& failure)
{
    if (const PoolerRefusal refusal = PoolerRefusalIn(failure); refusal != PoolerRefusal::None)
        return PoolerSentence(refusal);
    // Tested before the SQLSTATEs, so that a password missing from this computer is not described
    // as a wrong one.
    if (failure.needsPassword)
        return QStringLiteral("Server školy žádá heslo, ale v tomto počítači žádné uložené není. "
                              "Uložte heslo do souboru ~/.pgpass, nebo se obraťte na správce školního serveru.");
    const QString& state = failure.sqlState;
    // Must come before the test for the whole class 28, which would otherwise turn a wrong
    // password into an account without access. A state such as 28000 passes this line and is
    // caught by the next test.
    if (state == QStringLiteral("28P01"))
        return QStringLiteral("Server školy odmítl přihlášení: heslo nesouhlasí. Opravte heslo v souboru ~/.pgpass.");
    if (state.startsWith(QStringLiteral("28")))
        return LoginRefusedSentence();
    if (state == QStringLiteral("3D000"))
        return MissingDatabaseSentence();
    if (state == QStringLiteral("42501"))
        return QStringLiteral("Tento účet se nesmí připojit k databázi školy. ") + kAskAdministrator +
               QStringLiteral(" o právo připojení.");
    if (state == QStringLiteral("53300"))
        return kTooManyConnections;
    // The same condition seen in two ways: the server's own code from a login attempt, or the
    // refused ping, after which DiagnoseConnection returns without any SQLSTATE.
    if (state == QStringLiteral("57P03") || failure.reach == ServerReach::NotNow)
        return kStartingOrStopping;
    switch (failure.reach) {
    case ServerReach::WrongCertificateName:
        return QStringLiteral("Certifikát serveru školy patří jinému jménu serveru, než jaké uvádí nastavení "
                              "Verzantu, a tak spojení není bezpečné. ") +
               kAskAdministrator +
               QStringLiteral(", ať v souboru skola.ini nebo v pg_service.conf uvede jméno ze serverového "
                              "certifikátu, nebo vydá certifikát pro jméno z nastavení.");
    case ServerReach::UntrustedCertificate:
        return QStringLiteral("Certifikát serveru školy nelze ověřit: nepodepsala ho autorita, které tento počítač "
                              "věří, nebo certifikát autority školy v počítači chybí (sslrootcert). ") +
               kAskAdministrator + QStringLiteral(", ať do počítače nainstaluje certifikát autority školy.");
    case ServerReach::NoTls:
        return QStringLiteral("Server školy nepodporuje šifrované spojení (TLS), které nastavení Verzantu žádá. ") +
               kAskAdministrator +
               QStringLiteral(", ať na serveru zapne TLS (ssl = on, u PgBouncer client_tls_sslmode).");
    case ServerReach::NoAnswer:
        return QStringLiteral("Server školy není dostupný. Zkontrolujte připojení k síti; když trvá, ") +
               kAskAdministratorInside +
               QStringLiteral(", ať ověří, že server běží.");
    case ServerReach::BadSettings:
        return QStringLiteral("Nastavení serveru školy je neplatné, nebo uvedená služba v pg_service.conf "
                              "neexistuje. ") +
               kAskAdministrator + QStringLiteral(", ať opraví soubor skola.ini.");
    // Unknown and Answering end here when no SQLSTATE above explained the failure, and get the
    // general sentence below.
    default:
        break;
    }
    return QStringLiteral("K serveru školy se nelze připojit. Zkuste to později znovu; když potíž trvá, ") +
           kAskAdministratorInside + QStringLiteral(" o pomoc.");
}

// For failures after the connection was made; reach and needsPassword are not looked at. Every
// task other than ReadingClass gets the wording for sending a test, so a new kind of task needs
// its own branches here.
QString QuerySentence(const ServerFailure& failure)
{
    if (const PoolerRefusal refusal = PoolerRefusalIn(failure); refusal != PoolerRefusal::None)
        return PoolerSentence(refusal);
    const QString& state = failure.sqlState;
    const bool reading = failure.task == ServerTask::ReadingClass;
    // A missing privilege means a different role for each side: verzant_ucitel for reading the
    // class, verzant_zak for writing a test.
    if (state == QStringLiteral("42501"))
        return reading ? QStringLiteral("Tento účet nemá právo číst výsledky třídy. ") + kAskAdministrator +
                             QStringLiteral(", ať účtu přidělí roli učitele (verzant_ucitel).")
                       : QStringLiteral("Server školy nepovolil zápis: účet nepatří do role verzant_zak. ") +
                             kAskAdministrator + QStringLiteral(", ať účtu přidělí roli žáka.");
    // A missing schema, table or function: each of them is a sign that skola.sql was not loaded on
    // the server.
    if (state == QStringLiteral("3F000") || state == QStringLiteral("42P01") || state == QStringLiteral("42883"))
        return QStringLiteral("Na serveru školy chybí schéma Verzantu. ") + kAskAdministrator +
               QStringLiteral(", ať na server nahraje soubor skola.sql.");
    // A cancelled statement has to be picked out before the general test for class 57 below, which
    // would report it as a broken connection.
    if (state == QStringLiteral("57014"))
        return kNoReplyInTime;
    // Stands before the test for class 53, which would call the hourly limit an overload. When
    // reading, 53400 falls through to that broader sentence.
    if (state == QStringLiteral("53400") && !reading)
        return QStringLiteral("Server školy přijal z tohoto účtu za poslední hodinu příliš mnoho testů. "
                              "Test se odešle později.");
    // SchoolSender uses the same IsRejection to mark an entry as rejected, so this sentence and
    // the state of the outbox agree. When reading, these codes fall through to the last sentence.
    if (!reading && IsRejection(state))
        return QStringLiteral("Server školy odmítl test jako neplatný.");
    if (state.startsWith(QStringLiteral("53")))
        return QStringLiteral("Server školy je přetížen. Zkuste to za chvíli znovu.");
    // An empty SQLSTATE means that no coded error came from the server, and is read as a lost
    // connection. An 08P01 whose text is not in PgBouncer's table also ends here.
    if (state.isEmpty() || state.startsWith(QStringLiteral("08")) || state.startsWith(QStringLiteral("57")))
        return QStringLiteral("Spojení se serverem školy se přerušilo. Zkuste to znovu.");
    return reading ? QStringLiteral("Server školy dotaz na výsledky třídy odmítl. ") + kAskAdministrator +
                         QStringLiteral(" o pomoc.")
                   : QStringLiteral("Server školy test nepřijal. ") + kAskAdministrator + QStringLiteral(" o pomoc.");
}

// How far a connection got: it is given up as soon as its TLS handshake,
// with the checks of its sslmode, is behind it, so that no password goes to
// a server whose certificate failed.
enum class ConnectionStage { NotConnected, InTls, PastTls };

// Drives libpq's connection step by step and returns the furthest stage seen. The stage is kept
// when the attempt then fails: a certificate that is refused leaves InTls, and that is what
// TlsFault looks for.
ConnectionStage StageReached(const Libpq& pq, const QByteArray& options)
{
    PGconn* connection = pq.connectStart(options.constData());
    if (connection == nullptr)
        return ConnectionStage::NotConnected;
    ConnectionStage reached = ConnectionStage::NotConnected;
    // Before the first connectPoll libpq expects its caller to wait as if it had asked to write.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    QElapsedTimer waited;
    waited.start();
    // The limit covers the whole attempt, while each wait below lasts at most 500 ms, so a silent
    // server cannot hold the loop far beyond five seconds.
    while (waited.elapsed() < 5000) {
        const ConnStatusType status = pq.status(connection);
        if (status == CONNECTION_SSL_STARTUP)
            reached = ConnectionStage::InTls;
        // A connection that uses no TLS at all gets here too, so PastTls proves a handshake only
        // when the options demand TLS, as the sslmodes added by TlsFault do.
        if (status == CONNECTION_AWAITING_RESPONSE || status == CONNECTION_AUTH_OK || status == CONNECTION_OK) {
            reached = ConnectionStage::PastTls;
            break;
        }
        if (status == CONNECTION_BAD || polling == PGRES_POLLING_FAILED || polling == PGRES_POLLING_OK)
            break;
        // The socket is asked for anew in every pass, because libpq may close it and open another
        // while connecting, for example when it goes on to the next address.
        pollfd socket{.fd = pq.socket(connection),
                      .events = static_cast<short>(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT),
                      .revents = 0};
        // Nothing happened on the socket in time: libpq must not be polled until it is ready, so
        // only the time limit is checked again.
        if (::poll(&socket, 1, 500) == 0)
            continue;
        polling = pq.connectPoll(connection);
    }
    pq.finish(connection);
    return reached;
}

// Why a connection that the settings want over TLS fails before the server
// says anything: the same options without a certificate check, then with the
// authority's check but not the name's. Options in libpq's key=value form
// take the last value of a keyword.
ServerReach TlsFault(const Libpq& pq, const QByteArray& options)
{
    if (options.trimmed().startsWith("postgres") || StageReached(pq, options) != ConnectionStage::InTls)
        return ServerReach::NoAnswer;
    // Without this libpq could choose GSSAPI encryption in place of TLS, and the attempts below
    // would say nothing about the certificate.
    const QByteArray withoutGss = options + " gssencmode=disable";
    // With a root certificate file present, sslmode=require checks the authority as well. A path
    // that does not exist turns this off, so the attempt shows only whether TLS works at all.
    if (StageReached(pq, withoutGss + " sslmode=require sslrootcert=/nonexistent/verzant") != ConnectionStage::PastTls)
        return ServerReach::NoTls;
    // Here the sslrootcert of the settings holds again. As TLS itself has just worked, a failure
    // now lies with the authority.
    if (StageReached(pq, withoutGss + " sslmode=verify-ca") != ConnectionStage::PastTls)
        return ServerReach::UntrustedCertificate;
    // Reached by elimination. With a certificate for db.skola.cz and host=skola in the settings,
    // the first attempt stops in TLS, require and verify-ca both get past it, and only the name is
    // left to blame.
    return ServerReach::WrongCertificateName;
}

} // namespace

// Stays on one line, because FirstLine has cut the detail at the first line break; SchoolSender
// stores this form with the outbox entry.
QString CzechError::Line() const
{
    return detail.isEmpty() ? sentence : sentence + QStringLiteral(" (") + detail + u')';
}

// The parts are divided by a carriage return, as in BadConfigText, and not by a line feed: whoever
// shows or splits the text must expect that character.
QString CzechError::BoxText() const
{
    return detail.isEmpty() ? sentence : sentence + QStringLiteral("\rZpráva serveru: ") + detail;
}

// The sentence is chosen from all that is known of the failure, while the detail is always the
// server's own first line, so the original reason stays visible even under a general sentence.
CzechError DescribeServerFailure(const ServerFailure& failure)
{
    return {.sentence = failure.task == ServerTask::Connecting ? ConnectingSentence(failure) : QuerySentence(failure),
            .detail = FirstLine(failure.serverText)};
}

// Classes 22 (invalid data) and 23 (a broken constraint) blame the content, so sending the same
// again would fail the same way. 23514 is a rejection; 08006 or an empty state is not.
// SchoolSender goes on to the next test after a rejection and ends the round after any other
// error, so widening this changes which tests are retried.
bool IsRejection(const QString& sqlState)
{
    return sqlState.startsWith(QStringLiteral("22")) || sqlState.startsWith(QStringLiteral("23"));
}

QString SqlStateInMessage(const QString& message)
{
    // Expects the form of PQERRORS_SQLSTATE, where the code ends the line: "FATAL:  28P01" gives
    // "28P01". The multiline option lets the end of any line count, since libpq's text may have
    // several; the first line that fits is taken.
    static const QRegularExpression code(QStringLiteral(":\\s+([0-9A-Z]{5})\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = code.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Finds the reason by trying again: a ping first, and a login of its own only if the server
// answers. An early return leaves the SQLSTATE empty, and ConnectingSentence then judges by reach.
// The calling thread waits through all of it.
ServerFailure DiagnoseConnection(const QString& connectOptions, const QString& driverText)
{
    ServerFailure failure{.task = ServerTask::Connecting, .sqlState = {}, .reach = ServerReach::Unknown,
                          .needsPassword = false, .serverText = driverText};
    // Qt's driver reads ";" as a space between options: so does this.
    const QByteArray options = QString(connectOptions).replace(u';', u' ').toUtf8();
    // Without the library nothing more can be found out: reach stays Unknown and the driver's text
    // is all there is to judge by.
    const Libpq* const pq = OpenLibpq();
    if (pq == nullptr)
        return failure;
    QElapsedTimer pinged;
    pinged.start();
    // A ping needs no valid login, so it tells a server that is away from one that refuses this
    // account. Only PQPING_OK goes on below the switch; the other answers already settle the
    // reason.
    switch (pq->ping(options.constData())) {
    case PQPING_OK: failure.reach = ServerReach::Answering; break;
    case PQPING_REJECT: failure.reach = ServerReach::NotNow; return failure;
    case PQPING_NO_RESPONSE:
        // A certificate fails at once; a server that is not there takes the
        // whole timeout, and is not asked again.
        failure.reach = pinged.elapsed() < 1000 ? TlsFault(*pq, options) : ServerReach::NoAnswer;
        return failure;
    case PQPING_NO_ATTEMPT: failure.reach = ServerReach::BadSettings; return failure;
    }
    // The server answers, so it refused this login or this database: a
    // connection of our own, at the verbosity that reports the SQLSTATE.
    PGconn* connection = pq->connectStart(options.constData());
    if (connection == nullptr)
        return failure;
    // Has to be set before the connection is polled, because libpq words an error when it arrives,
    // and SqlStateInMessage finds the code only in this form.
    pq->setErrorVerbosity(connection, PQERRORS_SQLSTATE);
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    QElapsedTimer waited;
    waited.start();
    // Ends on success, on failure or after 30 seconds. If the login succeeds this time, or the
    // time runs out, the status is not CONNECTION_BAD and no SQLSTATE is read, so the general
    // sentence is used unless the driver's text says more.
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
        // Both values are read before finish, which frees the connection together with its
        // message; fromUtf8 makes a copy that outlives it.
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

// The reason is put on its own line after the carriage return and passed on whole, not cut to its
// first line as a server's text is.
QString BadConfigText(const QString& reason)
{
    return QStringLiteral("Nastavení serveru školy nelze použít. ") + kAskAdministrator +
           QStringLiteral(", ať opraví soubor skola.ini.\r") + reason;
}

} // namespace verzant::school
