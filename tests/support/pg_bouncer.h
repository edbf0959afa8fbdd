// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// PgBouncer (Debian's pgbouncer) in front of a throwaway cluster with the
// school's configuration as shipped (share/verzant/pgbouncer.ini: transaction
// pooling, its pool sizes and timeouts), its database "skola" led to the
// cluster's "postgres", listening on a Unix socket of its own folder inside
// the cluster's, trusting the logins named. Runs as the cluster's user;
// stopped with the object. Its admin console ("pgbouncer") takes the
// cluster's superuser.

#include "pg_cluster.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <filesystem>
#include <unistd.h>

class PgBouncer {
public:
    static constexpr int kPort = 6432;

    // `logins` go into its auth file (trust: the names only). `settings` are
    // lines added to its [pgbouncer] section.
    PgBouncer(const PgCluster& cluster, const QString& shippedIni, const QStringList& logins,
              const QString& settings = {})
        : folder_(cluster.SocketFolder() + QStringLiteral("/bouncer"))
    {
        std::filesystem::create_directories(folder_.toStdString());
        QString users = QStringLiteral("\"postgres\" \"\"\n");
        for (const QString& login : logins)
            users += QStringLiteral("\"%1\" \"\"\n").arg(login);
        Write(QStringLiteral("userlist.txt"), users);
        // PgBouncer reads a section given twice as a new start: the test's own
        // lines go into the shipped file's sections, in place of its own.
        QFile shipped(shippedIni);
        if (!shipped.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + shippedIni.toStdString());
        QStringList replaced{QStringLiteral("skola"), QStringLiteral("listen_addr"), QStringLiteral("listen_port"),
                             QStringLiteral("auth_type"), QStringLiteral("auth_file")};
        for (const QString& setting : settings.split(u'\n', Qt::SkipEmptyParts))
            replaced.append(setting.section(u'=', 0, 0).trimmed());
        QString ini;
        for (const QString& line : QString::fromUtf8(shipped.readAll()).split(u'\n')) {
            if (replaced.contains(line.section(u' ', 0, 0)))
                continue;
            ini += line + u'\n';
            if (line.trimmed() == QStringLiteral("[databases]"))
                ini += QStringLiteral("skola = host=%1 dbname=postgres\n").arg(cluster.SocketFolder());
            if (line.trimmed() == QStringLiteral("[pgbouncer]"))
                ini += QStringLiteral("listen_addr =\nlisten_port = %1\nunix_socket_dir = %2\nauth_type = trust\n"
                                      "auth_file = %2/userlist.txt\nlogfile = %2/pgbouncer.log\nadmin_users = postgres\n%3\n")
                           .arg(kPort)
                           .arg(folder_, settings);
        }
        Write(QStringLiteral("pgbouncer.ini"), ini);
        // A file descriptor for each client: a thousand at once are more than
        // the usual 1024.
        const QString start = QStringLiteral("ulimit -n 8192; exec pgbouncer '%1/pgbouncer.ini'").arg(folder_);
        // Its own log file has what it writes; a pipe nobody reads would stop it.
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        if (!cluster.RunAs().isEmpty()) {
            const passwd* user = ::getpwnam(cluster.RunAs().toLocal8Bit().constData());
            if (user == nullptr || ::chown(folder_.toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("cannot hand PgBouncer's folder over");
            process_.start(QStringLiteral("runuser"), {QStringLiteral("-u"), cluster.RunAs(), QStringLiteral("--"),
                                                      QStringLiteral("sh"), QStringLiteral("-c"), start});
        } else {
            process_.start(QStringLiteral("sh"), {QStringLiteral("-c"), start});
        }
        const QString socket = folder_ + QStringLiteral("/.s.PGSQL.%1").arg(kPort);
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(socket) && !deadline.hasExpired() && process_.state() != QProcess::NotRunning)
            QThread::msleep(20);
        if (!QFile::exists(socket))
            throw std::runtime_error(("pgbouncer did not start: " + Log()).toStdString());
    }
    ~PgBouncer()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }
    PgBouncer(const PgBouncer&) = delete;
    PgBouncer& operator=(const PgBouncer&) = delete;

    // libpq keywords that reach the cluster's "postgres" database through it.
    QString ConnectOptions(const QString& user) const
    {
        return QStringLiteral("host='%1' port=%2 dbname=skola user=%3").arg(folder_).arg(kPort).arg(user);
    }
    // A SHOW command of its admin console, as psql prints it unaligned.
    QByteArray Show(const PgCluster& cluster, const QString& what) const
    {
        QProcess psql;
        QStringList arguments{QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-h"),
                              folder_, QStringLiteral("-p"), QString::number(kPort), QStringLiteral("-U"),
                              QStringLiteral("postgres"), QStringLiteral("-d"), QStringLiteral("pgbouncer"),
                              QStringLiteral("-c"), QStringLiteral("SHOW ") + what};
        QString program = QString::fromLatin1(PgCluster::kBin) + QStringLiteral("/psql");
        if (!cluster.RunAs().isEmpty()) {
            arguments = QStringList{QStringLiteral("-u"), cluster.RunAs(), QStringLiteral("--"), program} + arguments;
            program = QStringLiteral("runuser");
        }
        psql.start(program, arguments);
        psql.waitForFinished(30000);
        return psql.readAllStandardOutput();
    }
    QString Log() const
    {
        QFile log(folder_ + QStringLiteral("/pgbouncer.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    void Write(const QString& name, const QString& text) const
    {
        QFile file(folder_ + u'/' + name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write PgBouncer's files");
        file.write(text.toUtf8());
    }

    QString folder_;
    QProcess process_;
};
