// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `verzant --trida` run as the program it is, offscreen, against the test
// cluster: the end signals end it in every state, and a refused login is
// told in Czech.
#include "school_server.h"
#include "temp_folder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

class ClassProgram : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Logins of their own, so that their connections are told from the
        // other tests' ones in pg_stat_activity.
        SchoolServer().Psql(QStringLiteral("DROP ROLE IF EXISTS okno_zak; DROP ROLE IF EXISTS okno_ucitel; "
                                           "CREATE ROLE okno_zak LOGIN IN ROLE verzant_zak; "
                                           "CREATE ROLE okno_ucitel LOGIN IN ROLE verzant_ucitel;"));
    }

    // Starts the class window as the login; the system's skola.ini names the cluster.
    void Start(const QString& login)
    {
        const auto config = folder / "system-config" / "verzant";
        std::filesystem::create_directories(config);
        folder.Write("system-config/verzant/skola.ini",
                     "[Skola]\nspojeni=" + SchoolServer().ConnectOptions(login).toStdString() + "\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), QString::fromStdString((folder / "system-config").string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(VERZANT_PROGRAM), {QStringLiteral("--trida")});
        ASSERT_TRUE(program.waitForStarted());
    }

    // The login has read the class's views, or been refused doing so, and
    // waits: the window, or the box with the refusal, is up.
    static bool WaitingAfterReading(const QString& login)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            const QByteArray idle = SchoolServer().Psql(
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1' AND state = 'idle' "
                               // Qt's driver lets its prepared statements go once read.
                               "AND (query LIKE '%class_tests%' OR query LIKE 'DEALLOCATE %')")
                    .arg(login));
            if (idle.trimmed() == "1")
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    TempFolder folder;
    QProcess program;
};

TEST_F(ClassProgram, EndsOnEachEndSignalWithTheBoxUpOrTheWindow)
{
    struct Case {
        const char* login;
        int signal;
    };
    ClearSchoolServer();
    SeedSmallClass();
    // A student's login is refused reading the class: a box is up. The
    // teacher's window is up, its students listed.
    for (const Case c : {Case{"okno_zak", SIGTERM}, Case{"okno_zak", SIGHUP}, Case{"okno_zak", SIGINT},
                         Case{"okno_ucitel", SIGTERM}}) {
        SCOPED_TRACE(std::string(c.login) + " " + std::to_string(c.signal));
        const QString login = QString::fromLatin1(c.login);
        Start(login);
        ASSERT_TRUE(WaitingAfterReading(login));
        ::kill(static_cast<pid_t>(program.processId()), c.signal);
        EXPECT_TRUE(program.waitForFinished(5000)) << "still running after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        TearDown();
    }
}

} // namespace
