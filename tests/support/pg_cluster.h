// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A throwaway PostgreSQL 15 cluster for one test binary: initdb into a
// temporary folder, the server listening only on a Unix socket in that
// folder. initdb refuses to run as root, so under root (as CI runs) the
// cluster belongs to the "postgres" system user, or to "nobody".

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <pwd.h>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>

class PgCluster {
public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

    PgCluster()
    {
        std::random_device device;
        // Short: a socket path has at most 107 bytes.
        folder_ = std::filesystem::path("/tmp") / ("verzant-pg-" + std::to_string(device() % 1000000000));
        std::filesystem::create_directories(folder_);
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (user == nullptr)
                user = ::getpwnam("nobody");
            if (user == nullptr)
                throw std::runtime_error("no unprivileged user to run PostgreSQL as");
            runAs_ = QString::fromLocal8Bit(user->pw_name);
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all |
                                                      std::filesystem::perms::group_exec |
                                                      std::filesystem::perms::others_exec);
            if (::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("cannot hand the cluster's folder over");
        }
        Run(QStringLiteral("initdb"), {QStringLiteral("-D"), DataFolder(), QStringLiteral("-A"), QStringLiteral("trust"),
                                      QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"),
                                      QStringLiteral("UTF8"), QStringLiteral("--no-sync"), QStringLiteral("--locale=C")});
        Start();
        WatchOwner();
    }

    ~PgCluster()
    {
        try {
            Stop(QStringLiteral("immediate"));
        } catch (...) {
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // The folder of the server's socket: libpq's "host".
    QString SocketFolder() const { return QString::fromStdString(folder_.string()); }
    QString DataFolder() const { return SocketFolder() + QStringLiteral("/data"); }
    // The system user the server runs as; empty when it is this process's.
    const QString& RunAs() const { return runAs_; }

    void Start()
    {
        Run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), DataFolder(), QStringLiteral("-s"), QStringLiteral("-w"), QStringLiteral("-l"),
             SocketFolder() + QStringLiteral("/server.log"), QStringLiteral("-o"),
             QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off %2")
                 .arg(SocketFolder(), serverOptions_),
             QStringLiteral("start")});
    }
    // Further server options ("-c ssl=on …") for every later Start; a port
    // among them moves the Unix socket as well.
    void SetServerOptions(const QString& options) { serverOptions_ = options; }
    // "fast", or "immediate" for a hard stop.
    void Stop(const QString& mode)
    {
        Run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), DataFolder(), QStringLiteral("-s"), QStringLiteral("-w"),
                                       QStringLiteral("-m"), mode, QStringLiteral("stop")});
    }

    // Runs SQL as the superuser (psql, stopping at the first error); returns
    // what psql printed, unaligned and without headers.
    QByteArray Psql(const QString& sql, const QString& user = QStringLiteral("postgres")) const
    {
        return PsqlAs(QStringLiteral("postgres"), user, sql);
    }
    // The same in another database of the cluster.
    QByteArray PsqlIn(const QString& database, const QString& sql) const
    {
        return PsqlAs(database, QStringLiteral("postgres"), sql);
    }
    // A script, handed over on psql's standard input (the server's user may
    // not read the file where it lies).
    void PsqlScript(const QByteArray& script) const { PsqlScriptIn(QStringLiteral("postgres"), script); }
    void PsqlScriptIn(const QString& database, const QByteArray& script) const
    {
        Run(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
             QStringLiteral("-h"), SocketFolder(), QStringLiteral("-U"), QStringLiteral("postgres"),
             QStringLiteral("-d"), database, QStringLiteral("-f"), QStringLiteral("-")},
            script);
    }

    // A copy of a file in the cluster's own folder, where the server's user
    // may read it (psql runs as that user, and the checkout may be private).
    QString CopyForServer(const QString& file) const
    {
        const std::filesystem::path copy = folder_ / std::filesystem::path(file.toStdString()).filename();
        std::filesystem::copy_file(file.toStdString(), copy, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
        return QString::fromStdString(copy.string());
    }

    // The same for a file only the server's user may read (a TLS key).
    QString SecretCopyForServer(const QString& file) const
    {
        const QString copy = CopyForServer(file);
        std::filesystem::permissions(copy.toStdString(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        if (!runAs_.isEmpty()) {
            const passwd* user = ::getpwnam(runAs_.toLocal8Bit().constData());
            if (user == nullptr || ::chown(copy.toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("cannot hand " + copy.toStdString() + " over");
        }
        return copy;
    }

    // psql as the superuser with further arguments (-v, -f); throws with
    // psql's errors when it fails.
    QByteArray PsqlWith(const QStringList& arguments, const QByteArray& input = {}) const
    {
        return Run(QStringLiteral("psql"), QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                                                       QStringLiteral("-t"), QStringLiteral("-v"),
                                                       QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                                                       SocketFolder(), QStringLiteral("-U"), QStringLiteral("postgres"),
                                                       QStringLiteral("-d"), QStringLiteral("postgres")} +
                                               arguments,
                   input);
    }

    // libpq keywords that reach the cluster as the given login.
    QString ConnectOptions(const QString& user) const
    {
        return QStringLiteral("host='%1' dbname=postgres user=%2").arg(SocketFolder(), user);
    }

private:
    QByteArray PsqlAs(const QString& database, const QString& user, const QString& sql) const
    {
        return Run(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                                            QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                            QStringLiteral("-h"), SocketFolder(), QStringLiteral("-U"), user,
                                            QStringLiteral("-d"), database, QStringLiteral("-c"), sql});
    }

    // A test binary that crashes or is killed runs no destructor: a watcher
    // stops the server and removes the folder once this process is gone.
    void WatchOwner() const
    {
        const QString script =
            QStringLiteral("while [ -d /proc/%1 ]; do sleep 1; done; '%2/pg_ctl' -D '%3' -s -m immediate stop; "
                           "rm -rf '%4'")
                .arg(::getpid())
                .arg(QString::fromLatin1(kBin), DataFolder(), SocketFolder());
        QStringList arguments{QStringLiteral("-c"), script};
        QString program = QStringLiteral("sh");
        if (!runAs_.isEmpty()) {
            arguments = QStringList{QStringLiteral("-u"), runAs_, QStringLiteral("--"), program} + arguments;
            program = QStringLiteral("runuser");
        }
        QProcess watcher;
        watcher.setProgram(program);
        watcher.setArguments(arguments);
        watcher.setStandardOutputFile(QProcess::nullDevice());
        watcher.setStandardErrorFile(QProcess::nullDevice());
        watcher.startDetached();
    }

    QByteArray Run(const QString& tool, const QStringList& arguments, const QByteArray& input = {}) const
    {
        QProcess process;
        QString program = QString::fromLatin1(kBin) + u'/' + tool;
        QStringList all = arguments;
        if (!runAs_.isEmpty()) {
            all.prepend(program);
            all.prepend(QStringLiteral("--"));
            all.prepend(runAs_);
            all.prepend(QStringLiteral("-u"));
            program = QStringLiteral("runuser");
        }
        process.setWorkingDirectory(SocketFolder());
        process.start(program, all);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            throw std::runtime_error((tool + QStringLiteral(" failed: ") +
                                      QString::fromLocal8Bit(process.readAllStandardError()))
                                         .toStdString());
        return process.readAllStandardOutput();
    }

    std::filesystem::path folder_;
    QString runAs_;
    QString serverOptions_;
};
