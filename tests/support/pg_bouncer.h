// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// PgBouncer (Debian's pgbouncer) in front of a throwaway cluster with the
// school's configuration as shipped (share/verzant/pgbouncer.ini: transaction
// pooling, its pool sizes and timeouts), its database "skola" led to the
// cluster's "postgres", listening on a Unix socket of its own folder inside
// the cluster's, trusting the logins named. Runs as the cluster's user;
// stopped with the object.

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
        QString users;
        for (const QString& login : logins)
            users += QStringLiteral("\"%1\" \"\"\n").arg(login);
        Write(QStringLiteral("userlist.txt"), users);
        Write(QStringLiteral("pgbouncer.ini"),
              QStringLiteral("%include %5\n"
                             "[databases]\n"
                             "skola = host=%1 dbname=postgres\n"
                             "[pgbouncer]\n"
                             "listen_addr =\n"
                             "listen_port = %2\n"
                             "unix_socket_dir = %3\n"
                             "auth_type = trust\n"
                             "auth_file = %3/userlist.txt\n"
                             "logfile = %3/pgbouncer.log\n"
                             "%4\n")
                  .arg(cluster.SocketFolder())
                  .arg(kPort)
                  .arg(folder_, settings, shippedIni));
        if (!cluster.RunAs().isEmpty()) {
            const passwd* user = ::getpwnam(cluster.RunAs().toLocal8Bit().constData());
            if (user == nullptr || ::chown(folder_.toLocal8Bit().constData(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("cannot hand PgBouncer's folder over");
            process_.start(QStringLiteral("runuser"), {QStringLiteral("-u"), cluster.RunAs(), QStringLiteral("--"),
                                                      QStringLiteral("pgbouncer"), folder_ + QStringLiteral("/pgbouncer.ini")});
        } else {
            process_.start(QStringLiteral("pgbouncer"), {folder_ + QStringLiteral("/pgbouncer.ini")});
        }
        const QString socket = folder_ + QStringLiteral("/.s.PGSQL.%1").arg(kPort);
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(socket) && !deadline.hasExpired() && process_.state() != QProcess::NotRunning)
            QThread::msleep(20);
        if (!QFile::exists(socket))
            throw std::runtime_error(("pgbouncer did not start: " + process_.readAllStandardError()).toStdString());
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
