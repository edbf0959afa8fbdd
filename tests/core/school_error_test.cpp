// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Czech sentences for the failures between the program and the school's
// server, chosen by SQLSTATE and by what libpq's ping found.
#include "school/school_sender.h"
#include "school/server_error.h"
#include "school/server_session.h"

#include <gtest/gtest.h>

using namespace verzant::school;

namespace {

// Checks how a failure between the program and the school's server becomes a Czech sentence, and
// how long a failed round waits before the next try. DescribeServerFailure gets the task, the
// SQLSTATE, the ping's result, the password flag and the server's text, and the tests compare the
// sentence and the forms built from it. Further tests cover the step that supplies its SQLSTATE,
// which is cut out of libpq's terse or verbose message. All inputs are literals, so no server is
// needed, and the tests share no state and can run in any order.
TEST(SchoolErrors, EachFailureReadsAsACzechSentenceWithTheServersTextAsDetail)
{
    struct Case {
        ServerTask task;
        const char* sqlState;
        ServerReach reach;
        bool needsPassword;
        QString starts;
    };
    // The same SQLSTATE can need another sentence for another task: 42501 speaks of the teacher's
    // role when reading a class and of verzant_zak when sending a test, and 53300 means too many
    // connections at the login but an overloaded server when sending. An empty state means a
    // broken connection once a test is being sent. While connecting it says nothing by itself, so
    // there the ping's result decides, and an answering server together with needsPassword gives
    // the missing password.
    const Case cases[] = {
        {ServerTask::ReadingClass, "42501", ServerReach::Unknown, false,
         QStringLiteral("Tento účet nemá právo číst výsledky třídy. Požádejte správce školního serveru, ať účtu "
                        "přidělí roli učitele (verzant_ucitel).")},
        {ServerTask::SendingTest, "42501", ServerReach::Unknown, false,
         QStringLiteral("Server školy nepovolil zápis: účet nepatří do role verzant_zak.")},
        {ServerTask::ReadingClass, "42P01", ServerReach::Unknown, false,
         QStringLiteral("Na serveru školy chybí schéma Verzantu.")},
        {ServerTask::SendingTest, "42883", ServerReach::Unknown, false,
         QStringLiteral("Na serveru školy chybí schéma Verzantu.")},
        {ServerTask::SendingTest, "22023", ServerReach::Unknown, false,
         QStringLiteral("Server školy odmítl test jako neplatný.")},
        {ServerTask::SendingTest, "53400", ServerReach::Unknown, false,
         QStringLiteral("Server školy přijal z tohoto účtu za poslední hodinu příliš mnoho testů.")},
        {ServerTask::SendingTest, "53300", ServerReach::Unknown, false,
         QStringLiteral("Server školy je přetížen.")},
        {ServerTask::ReadingClass, "57014", ServerReach::Unknown, false,
         QStringLiteral("Server školy neodpověděl včas.")},
        {ServerTask::SendingTest, "", ServerReach::Unknown, false,
         QStringLiteral("Spojení se serverem školy se přerušilo.")},
        {ServerTask::ReadingClass, "57P01", ServerReach::Unknown, false,
         QStringLiteral("Spojení se serverem školy se přerušilo.")},
        {ServerTask::ReadingClass, "XX000", ServerReach::Unknown, false,
         QStringLiteral("Server školy dotaz na výsledky třídy odmítl.")},
        {ServerTask::Connecting, "28000", ServerReach::Answering, false,
         QStringLiteral("Server školy odmítl přihlášení: tento účet na něm nemá přístup.")},
        {ServerTask::Connecting, "28P01", ServerReach::Answering, false,
         QStringLiteral("Server školy odmítl přihlášení: heslo nesouhlasí.")},
        {ServerTask::Connecting, "", ServerReach::Answering, true,
         QStringLiteral("Server školy žádá heslo, ale v tomto počítači žádné uložené není.")},
        {ServerTask::Connecting, "3D000", ServerReach::Answering, false,
         QStringLiteral("Databáze uvedená v nastavení školy na serveru neexistuje.")},
        {ServerTask::Connecting, "53300", ServerReach::Answering, false,
         QStringLiteral("Server školy má právě příliš mnoho spojení.")},
        {ServerTask::Connecting, "", ServerReach::NotNow, false,
         QStringLiteral("Server školy se právě spouští nebo vypíná.")},
        {ServerTask::Connecting, "", ServerReach::NoAnswer, false, QStringLiteral("Server školy není dostupný.")},
        {ServerTask::Connecting, "", ServerReach::BadSettings, false,
         QStringLiteral("Nastavení serveru školy je neplatné, nebo uvedená služba v pg_service.conf neexistuje.")},
        {ServerTask::Connecting, "", ServerReach::Unknown, false,
         QStringLiteral("K serveru školy se nelze připojit.")},
    };
    for (const Case& c : cases) {
        // The server's text has a severity before the reason and a second line after it, so that
        // the checks below show both being cut off: only "the reason" may remain as the detail.
        const CzechError error = DescribeServerFailure({.task = c.task,
                                                        .sqlState = QString::fromLatin1(c.sqlState),
                                                        .reach = c.reach,
                                                        .needsPassword = c.needsPassword,
                                                        .serverText = QStringLiteral("ERROR:  the reason\nDETAIL: more")});
        // Several rows have an empty state, so the trace alone does not tell which of them failed;
        // the sentence printed by the checks does.
        SCOPED_TRACE(c.sqlState);
        // Rows hold only the beginning of the sentence, so advice that follows it can be reworded
        // without touching the table. A changed beginning must be changed here too.
        EXPECT_TRUE(error.sentence.startsWith(c.starts)) << error.sentence.toStdString();
        EXPECT_TRUE(error.sentence.endsWith(u'.')) << error.sentence.toStdString();
        EXPECT_EQ(error.detail, QStringLiteral("the reason"));
        // The box puts the server's words on a line of their own, parted by a bare carriage
        // return, while Line() keeps everything on one line with the reason in brackets.
        EXPECT_EQ(error.BoxText(), error.sentence + QStringLiteral("\rZpráva serveru: the reason"));
        EXPECT_EQ(error.Line(), error.sentence + QStringLiteral(" (the reason)"));
    }
    // Without the server's text there is nothing to add.
    const CzechError bare = DescribeServerFailure({.task = ServerTask::Connecting, .sqlState = {},
                                                   .reach = ServerReach::NoAnswer, .needsPassword = false,
                                                   .serverText = {}});
    // An empty server text must leave out the label and the line break as well, or the box would
    // end in "Zpráva serveru:" with nothing behind it.
    EXPECT_EQ(bare.BoxText(), bare.sentence);
}

// PgBouncer says why under one SQLSTATE (08P01), in its own English words,
// at the login or in place of a statement's result.
TEST(SchoolErrors, PgBouncersRefusalsAreToldByTheirTexts)
{
    // Some texts carry a changing part, such as the database's name, so a comparison with one
    // fixed whole text would not do for them. The SASL failure does not say whether the account or
    // the password was wrong, so its sentence names both. The similar query_wait_timeout and
    // query_timeout must stay apart: the first is a wait for a free connection, the second a late
    // answer.
    const std::pair<const char*, QString> cases[] = {
        {"FATAL:  no such user", QStringLiteral("Server školy (PgBouncer) tento účet nezná.")},
        {"FATAL:  \"trust\" authentication failed", QStringLiteral("Server školy (PgBouncer) tento účet nezná.")},
        {"FATAL:  SASL authentication failed",
         QStringLiteral("Server školy (PgBouncer) odmítl přihlášení: účet nezná, nebo heslo nesouhlasí.")},
        {"FATAL:  no such database: skola2", QStringLiteral("Databáze uvedená v nastavení školy na serveru neexistuje.")},
        {"FATAL:  bouncer config error", QStringLiteral("PgBouncer na serveru školy je chybně nastaven.")},
        {"FATAL:  pgbouncer cannot connect to server",
         QStringLiteral("PgBouncer na serveru školy se teď nemůže spojit s databází")},
        {"FATAL:  server login has been failing, try again later (server_login_retry)",
         QStringLiteral("PgBouncer na serveru školy se teď nemůže spojit s databází")},
        {"FATAL:  client_login_timeout (server down)",
         QStringLiteral("PgBouncer na serveru školy se teď nemůže spojit s databází")},
        {"FATAL:  no more connections allowed (max_client_conn)",
         QStringLiteral("Server školy má právě příliš mnoho spojení.")},
        {"FATAL:  query_wait_timeout", QStringLiteral("Server školy je přetížen: na volné spojení s databází")},
        {"FATAL:  client_idle_timeout", QStringLiteral("Server školy ukončil spojení, které bylo příliš dlouho nečinné.")},
        {"FATAL:  query_timeout", QStringLiteral("Server školy neodpověděl včas.")},
        {"FATAL:  database \"skola\" is disabled", QStringLiteral("Databáze školy je na serveru právě vypnutá.")},
        {"FATAL:  SSL required", QStringLiteral("Server školy žádá šifrované spojení (TLS)")},
    };
    for (const auto& [text, starts] : cases) {
        // Each text is tried with every task because the sentence must come from the text alone; a
        // choice made by task first would give the general sentences of the test above.
        for (const ServerTask task : {ServerTask::Connecting, ServerTask::SendingTest, ServerTask::ReadingClass}) {
            const CzechError error = DescribeServerFailure({.task = task, .sqlState = QStringLiteral("08P01"),
                                                            .reach = ServerReach::Answering, .needsPassword = false,
                                                            .serverText = QString::fromUtf8(text)});
            SCOPED_TRACE(text);
            EXPECT_TRUE(error.sentence.startsWith(starts)) << error.sentence.toStdString();
            // Putting the severity and its two spaces back must give the original text, which
            // proves that nothing else was lost, such as the setting's name in brackets.
            EXPECT_EQ(QStringLiteral("FATAL:  ") + error.detail, QString::fromUtf8(text));
        }
    }
    // PostgreSQL's own refusals keep their SQLSTATE's reason.
    EXPECT_TRUE(DescribeServerFailure({.task = ServerTask::Connecting, .sqlState = QStringLiteral("28P01"),
                                       .reach = ServerReach::Answering, .needsPassword = false,
                                       .serverText = QStringLiteral("FATAL:  password authentication failed for user "
                                                                    "\"zak\"")})
                    .sentence.startsWith(QStringLiteral("Server školy odmítl přihlášení: heslo nesouhlasí.")));
}

// In the terse form the SQLSTATE stands where the message would be, right after the severity. A
// message without a severity comes from libpq itself and has no state, so the result is empty and
// DescribeServerFailure has to go by the ping instead.
TEST(SchoolErrors, TheSqlStateIsReadFromLibpqsTerseMessage)
{
    // The socket's path is a trap: "PGSQL" is five capitals and so has the shape of a state, yet
    // it must not be taken for one. 3D000 shows that letters count as well as digits.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: FATAL:  28000\n"),
         QStringLiteral("28000")},
        {QStringLiteral("FATAL:  3D000\n"), QStringLiteral("3D000")},
        {QStringLiteral("connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: No such file or directory\n"
                        "\tIs the server running locally?\n"),
         QString()},
        {QStringLiteral("fe_sendauth: no password supplied\n"), QString()},
    };
    for (const auto& [message, state] : cases)
        EXPECT_EQ(SqlStateInMessage(message), state) << message.toStdString();
}

// A refused connection's reason comes in libpq's verbose form.
TEST(SchoolErrors, TheSqlStateIsReadFromLibpqsVerboseMessageAndLeftOutOfTheText)
{
    // The verbose form has the state between the severity and the text, so here both can be had
    // from one message.
    const QString full = QStringLiteral("connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: "
                                        "FATAL:  53300: sorry, too many clients already\n");
    EXPECT_EQ(SqlStateOfVerboseMessage(full), QStringLiteral("53300"));
    // Only "53300: " goes. The connection's prefix, the two spaces after the severity and the
    // closing line break stay as they were.
    EXPECT_EQ(WithoutSqlState(full), QStringLiteral("connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: "
                                                    "FATAL:  sorry, too many clients already\n"));
    // A severity followed by plain words has no state, and the first word must not be taken for
    // one.
    EXPECT_EQ(SqlStateOfVerboseMessage(QStringLiteral("FATAL:  remaining connection slots are reserved")), QString());
    // Five digits and a colon are not enough either: without a severity before them they are part
    // of the text.
    EXPECT_EQ(SqlStateOfVerboseMessage(QStringLiteral("could not connect: 12345: no")), QString());
}

// The retries of a failed round spread out and back off, up to the longest delay.
TEST(SchoolRetries, EachFailedRoundDoublesTheDelayWithinItsHalfAndWhole)
{
    const RetryPolicy policy{.firstDelayMs = 2000, .longestDelayMs = 60000};
    // The whole delay is 2000 ms doubled for each round after the first, and the lowest is half of
    // it. Round 5 gives 2000 * 16 = 32000, round 6 would give 64000 and is held at 60000. Round 40
    // guards the doubling itself: 2000 * 2^39 is far beyond a 32-bit int, so the limit must take
    // effect before an overflow can.
    const struct {
        int rounds;
        int lowest;
        int highest;
    } cases[] = {{1, 1000, 2000}, {2, 2000, 4000}, {3, 4000, 8000}, {5, 16000, 32000}, {6, 30000, 60000},
                 {40, 30000, 60000}};
    for (const auto& c : cases) {
        // The last argument is the random share of the upper half. At 0.0 the wait is still half
        // the whole delay, so no client comes back at once.
        EXPECT_EQ(RetryDelayMs(policy, c.rounds, 0.0), c.lowest) << c.rounds;
        // The fraction of a millisecond is dropped, not rounded: round 1 gives 1000 + 999.999,
        // which must read 1999. Rounding would give 2000 and fail here.
        EXPECT_EQ(RetryDelayMs(policy, c.rounds, 0.999999), c.highest - 1) << c.rounds;
        // The midpoint shows that the share is spread evenly between the two ends: round 3 gives
        // 4000 + 0.5 * 4000 = 6000.
        EXPECT_EQ(RetryDelayMs(policy, c.rounds, 0.5), (c.lowest + c.highest) / 2) << c.rounds;
    }
}

} // namespace
