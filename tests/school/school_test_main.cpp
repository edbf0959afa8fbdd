// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_server.h"

#include "engine/grading.h"
#include "pinned_folders.h"

#include <QCoreApplication>
#include <QFile>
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

void ClearSchoolServer() { server->Psql(QStringLiteral("TRUNCATE verzant.tests CASCADE")); }

verzant::history::FinishedTest SampleTest(const QString& userName, int good, const QDateTime& ended)
{
    using namespace verzant::history;
    FinishedTest test;
    test.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test.started = ended.addSecs(-600);
    test.ended = ended;
    test.userName = userName;
    test.databasePath = QStringLiteral("/usr/share/verzant/verzant.ini");
    test.databaseRecords = 1200;
    test.mode = TestMode::Classic;
    test.clockOn = true;
    test.topics = {QStringLiteral("Antická literatura"), QStringLiteral("Česká literatura 20. století")};
    test.worksInTest = 20;
    test.good = good;
    test.bad = 20 - good;
    test.percentage = verzant::PercentText(good, 20);
    test.grade = verzant::GradeFor(good);
    for (int number = 1; number <= 20; ++number) {
        const bool right = number <= good;
        test.works.push_back({.number = number,
                              .title = QStringLiteral("Dílo %1").arg(number),
                              .surname = right ? QStringLiteral("Autor%1").arg(number) : QStringLiteral("Nevím"),
                              .firstName = {},
                              .outcome = right ? WorkOutcome::Good : WorkOutcome::Wrong,
                              .correctAuthors = QStringLiteral("Autor%1").arg(number)});
    }
    return test;
}

int main(int argc, char** argv)
{
    PinUserFolders();
    QCoreApplication app(argc, argv);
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
