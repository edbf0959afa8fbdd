// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_server.h"

#include "engine/grading.h"
#include "pinned_folders.h"
#include "school/school_payload.h"

#include <QApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<PgCluster> server;

} // namespace

PgCluster& SchoolServer() { return *server; }

QSqlDatabase ConnectAs(const QString& login)
{
    static int made = 0;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("test-%1").arg(++made));
    db.setConnectOptions(server->ConnectOptions(login));
    return db;
}

void LiftStudentLimits()
{
    server->Psql(QStringLiteral("ALTER ROLE zak1 CONNECTION LIMIT -1; ALTER ROLE zak1 RESET ALL; "
                                "ALTER ROLE zak2 CONNECTION LIMIT -1; ALTER ROLE zak2 RESET ALL;"));
}

void ClearSchoolServer() { server->Psql(QStringLiteral("TRUNCATE verzant.tests, verzant.exam_lists CASCADE")); }

void SeedSmallClass()
{
    QSqlDatabase student = ConnectAs(QStringLiteral("zak2"));
    ASSERT_TRUE(student.open());
    const QDateTime day1(QDate(2026, 11, 2), QTime(9, 0), Qt::UTC);
    const auto send = [&](const QString& user, int good, int day, const QStringList& topics = {}) {
        auto test = SampleTest(user, good, day1.addDays(day));
        if (!topics.isEmpty())
            test.topics = topics;
        QSqlQuery query(student);
        query.prepare(QStringLiteral("SELECT verzant.zapis_test(?::json)"));
        query.addBindValue(QString::fromUtf8(verzant::school::SchoolPayload(test)));
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
    };
    send(QStringLiteral("novakova"), 10, 0);
    send(QStringLiteral("novakova"), 14, 1);
    send(QStringLiteral("novakova"), 18, 2);
    send(QStringLiteral("dvorak"), 20, 1);
    send(QStringLiteral("svoboda"), 8, 0, {QStringLiteral("Romantismus")});
    send(QStringLiteral("svoboda"), 6, 2, {QStringLiteral("Romantismus")});
}

int main(int argc, char** argv)
{
    PinUserFolders();
    // The class window is built offscreen.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // Discovery lists the tests only: no server for that.
    const bool listing = testing::GTEST_FLAG(list_tests);
    if (!listing) {
        server = std::make_unique<PgCluster>();
        QFile schema(QStringLiteral(VERZANT_SCHOOL_SQL));
        if (!schema.open(QIODevice::ReadOnly))
            return 2;
        server->PsqlScript(schema.readAll());
        server->Psql(QStringLiteral("CREATE ROLE zak1 LOGIN IN ROLE verzant_zak; "
                                    "CREATE ROLE zak2 LOGIN IN ROLE verzant_zak; "
                                    "CREATE ROLE ucitel LOGIN IN ROLE verzant_ucitel;"));
    }
    const int result = RUN_ALL_TESTS();
    server.reset();
    return result;
}
