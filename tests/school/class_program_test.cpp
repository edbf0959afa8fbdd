// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `verzant --trida` run as the program it is, offscreen, against the test
// cluster: the end signals end it in every state, and a refused login is
// told in Czech.
#include "school/class_report.h"
#include "school/school_config.h"
#include "school_server.h"
#include "temp_folder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A port on the loopback that takes connections and never says a word.
class SilentServer {
public:
    SilentServer()
    {
        listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listening_, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(listening_, 4) == 0 &&
            ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        if (taken_ >= 0)
            ::close(taken_);
        ::close(listening_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return port_; }
    bool WaitForConnection(int milliseconds)
    {
        pollfd waiting{.fd = listening_, .events = POLLIN, .revents = 0};
        if (::poll(&waiting, 1, milliseconds) != 1)
            return false;
        taken_ = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        return taken_ >= 0;
    }

private:
    int listening_ = -1;
    int taken_ = -1;
    int port_ = 0;
};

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

    // Starts the class window; the system's skola.ini holds the connection.
    void Start(const QString& connectOptions)
    {
        const auto config = folder / "system-config" / "verzant";
        std::filesystem::create_directories(config);
        folder.Write("system-config/verzant/skola.ini",
                     "[Skola]\nspojeni=" + connectOptions.toStdString() + "\n");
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
                               "AND (query LIKE '%class_tests%' OR query LIKE '%class_exam%' OR query LIKE 'DEALLOCATE %')")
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
        Start(SchoolServer().ConnectOptions(login));
        ASSERT_TRUE(WaitingAfterReading(login));
        ::kill(static_cast<pid_t>(program.processId()), c.signal);
        EXPECT_TRUE(program.waitForFinished(5000)) << "still running after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        TearDown();
    }
}

TEST_F(ClassProgram, EndsOnASignalWhileConnectingToAServerThatDoesNotAnswer)
{
    // libpq waits for the answer to its first message.
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    Start(QStringLiteral("host=127.0.0.1 port=%1 dbname=skola user=okno_ucitel").arg(silent.port()));
    ASSERT_TRUE(silent.WaitForConnection(20000));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(5000)) << "still connecting after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// A server on a Unix socket (as libpq looks for one: FOLDER/.s.PGSQL.5432)
// that takes every connection and never says a word.
class SilentSocketServer {
public:
    explicit SilentSocketServer(const std::filesystem::path& folder)
    {
        listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder / ".s.PGSQL.5432").string();
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ready_ = ::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(listening_, 8) == 0;
        taker_ = std::thread([this]() {
            while (!done_) {
                pollfd waiting{.fd = listening_, .events = POLLIN, .revents = 0};
                if (::poll(&waiting, 1, 50) == 1)
                    taken_.push_back(::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC));
            }
        });
    }
    ~SilentSocketServer()
    {
        done_ = true;
        taker_.join();
        for (const int fd : taken_)
            if (fd >= 0)
                ::close(fd);
        ::close(listening_);
    }
    SilentSocketServer(const SilentSocketServer&) = delete;
    SilentSocketServer& operator=(const SilentSocketServer&) = delete;

    bool ready() const { return ready_; }
    // Connections taken so far (read once the taker is done with them).
    std::size_t Taken() const { return taken_.size(); }

private:
    int listening_ = -1;
    bool ready_ = false;
    std::atomic<bool> done_{false};
    std::vector<int> taken_;
    std::thread taker_;
};

// The class program connects with the options of skola.ini: a server that
// never answers is given up after the timeout they always carry, and the
// program's box tells it in Czech (twice the timeout: the connection and the
// diagnosis of its failure).
TEST(ClassConnection, ServerThatNeverAnswersIsToldInCzechWithinTheTimeout)
{
    const TempFolder folder;
    const SilentSocketServer silent(folder.path());
    ASSERT_TRUE(silent.ready());
    folder.Write("skola.ini", "[Skola]\nspojeni=host=" + folder.path().string() + " dbname=skola user=ucitel\n");
    const verzant::school::SchoolConfig config =
        verzant::school::ReadSchoolConfig(QString::fromStdString((folder / "skola.ini").string()));
    ASSERT_TRUE(config.Usable()) << config.error.toStdString();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QElapsedTimer waited;
        waited.start();
        try {
            verzant::school::ConnectToSchool(config.connectOptions, QStringLiteral("silent"));
            ADD_FAILURE() << "connected to a server that never answers";
        } catch (const verzant::school::ClassReportError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()).section(u'.', 0, 0),
                      QStringLiteral("Server školy není dostupný"))
                << error.what();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("silent"));
        EXPECT_LT(waited.elapsed(), 2 * 1000 * verzant::school::kConnectTimeoutSeconds + 2000);
    }
}

} // namespace

