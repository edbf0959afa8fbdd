// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The server's schema on a real PostgreSQL: what zapis_test accepts and
// refuses, who may do what, and text stored exactly.
#include "school/school_payload.h"
#include "school_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

using verzant::history::FinishedTest;
using verzant::school::SchoolPayload;

namespace {

struct CallResult {
    bool ok = false;
    bool stored = false;
    QString sqlState;
    QString message;
};

CallResult CallZapisTest(QSqlDatabase& db, const QByteArray& payload)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT verzant.zapis_test(?::json)"));
    query.addBindValue(QString::fromUtf8(payload));
    CallResult result;
    result.ok = query.exec() && query.next();
    if (result.ok)
        result.stored = query.value(0).toBool();
    result.sqlState = query.lastError().nativeErrorCode();
    result.message = query.lastError().databaseText();
    return result;
}

int CountOnServer(const QString& id)
{
    return SchoolServer()
        .Psql(QStringLiteral("SELECT count(*) FROM verzant.tests WHERE id = '%1'").arg(id))
        .trimmed()
        .toInt();
}

class ServerSchema : public testing::Test {
protected:
    void SetUp() override
    {
        ClearSchoolServer();
        student = ConnectAs(QStringLiteral("zak1"));
        ASSERT_TRUE(student.open()) << student.lastError().text().toStdString();
    }
    QSqlDatabase student;
};

TEST_F(ServerSchema, ValidTestIsStoredOnceHoweverOftenItIsSent)
{
    const FinishedTest test = SampleTest(QStringLiteral("novakova"), 17, QDateTime::currentDateTimeUtc());
    const CallResult first = CallZapisTest(student, SchoolPayload(test));
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    EXPECT_TRUE(first.stored);
    const CallResult second = CallZapisTest(student, SchoolPayload(test));
    ASSERT_TRUE(second.ok);
    EXPECT_FALSE(second.stored);
    EXPECT_EQ(CountOnServer(test.id), 1);
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT login || ' ' || user_name || ' ' || success || ' ' || "
                                                 "(SELECT count(*) FROM verzant.answers) FROM verzant.tests")),
              "zak1 novakova 85.0 20\n");
}

TEST_F(ServerSchema, MalformedPayloadsAreRefusedAsInvalidAndStoreNothing)
{
    const FinishedTest test = SampleTest(QStringLiteral("novakova"), 15, QDateTime::currentDateTimeUtc());
    const QJsonObject valid = QJsonDocument::fromJson(SchoolPayload(test)).object();
    const auto work = [](const QJsonObject& payload, const char* field, const QJsonValue& value) {
        QJsonArray works = payload[QStringLiteral("works")].toArray();
        QJsonObject first = works[0].toObject();
        first[QString::fromLatin1(field)] = value;
        works[0] = first;
        QJsonObject changed = payload;
        changed[QStringLiteral("works")] = works;
        return changed;
    };
    const auto set = [&](const char* field, const QJsonValue& value) {
        QJsonObject changed = valid;
        if (value.isUndefined())
            changed.remove(QString::fromLatin1(field));
        else
            changed[QString::fromLatin1(field)] = value;
        return changed;
    };
    const std::vector<std::pair<const char*, QJsonObject>> cases{
        {"no id", set("id", QJsonValue::Undefined)},
        {"id not a UUID", set("id", QStringLiteral("1; DROP TABLE verzant.tests"))},
        {"unknown version", set("version", 2)},
        {"unknown field", set("extra", 1)},
        {"empty user", set("user_name", QString())},
        {"user name too long", set("user_name", QString(300, u'x'))},
        {"unknown mode", set("mode", QStringLiteral("exam"))},
        {"unknown end", set("end", QStringLiteral("crash"))},
        {"time not UTC", set("ended", QStringLiteral("2026-12-16 10:00"))},
        {"ended before started", set("started", QStringLiteral("2999-01-01T00:00:00.000Z"))},
        {"clock not a boolean", set("clock_on", 1)},
        {"good above 20", set("good", 21)},
        {"bad below 0", set("bad", -1)},
        {"good not whole", set("good", 15.5)},
        {"good as text", set("good", QStringLiteral("15"))},
        {"grade not matching good", set("grade", 1)},
        {"percentage not matching good", set("percentage", QStringLiteral("95.0 %"))},
        {"topics not a list", set("topics", QStringLiteral("Antická literatura"))},
        {"works missing", set("works", QJsonValue::Undefined)},
        {"unknown outcome", work(valid, "outcome", QStringLiteral("great"))},
        {"work number twice", work(valid, "number", 2)},
        {"work number 0", work(valid, "number", 0)},
        {"title empty", work(valid, "title", QString())},
        {"title too long", work(valid, "title", QString(1001, u't'))},
        {"surname not text", work(valid, "surname", 7)},
        {"topic not text", work(valid, "topic", 7)},
        {"topic too long", work(valid, "topic", QString(1001, u'o'))},
    };
    // Each work carries its topic as text, empty when not known.
    for (const QJsonValue& each : valid[QStringLiteral("works")].toArray())
        EXPECT_TRUE(each.toObject()[QStringLiteral("topic")].isString());
    for (const auto& [name, payload] : cases) {
        const CallResult result = CallZapisTest(student, QJsonDocument(payload).toJson(QJsonDocument::Compact));
        EXPECT_FALSE(result.ok) << name;
        EXPECT_EQ(result.sqlState, QStringLiteral("22023")) << name << ": " << result.message.toStdString();
    }
    const CallResult notJson = CallZapisTest(student, "{\"id\": ");
    EXPECT_FALSE(notJson.ok);
    EXPECT_TRUE(notJson.sqlState.startsWith(QStringLiteral("22"))) << notJson.sqlState.toStdString();
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT count(*) FROM verzant.tests")), "0\n");
}

TEST_F(ServerSchema, StudentsMaySendOnlyAndTeachersMayReadOnly)
{
    const FinishedTest test = SampleTest(QStringLiteral("novakova"), 12, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(CallZapisTest(student, SchoolPayload(test)).stored);
    QSqlDatabase teacher = ConnectAs(QStringLiteral("ucitel"));
    ASSERT_TRUE(teacher.open());

    const QString call = QStringLiteral("SELECT verzant.zapis_test('%1'::json)")
                             .arg(QString::fromUtf8(SchoolPayload(SampleTest(QStringLiteral("x"), 1,
                                                                             QDateTime::currentDateTimeUtc()))));
    struct Case {
        const char* what;
        QString sql;
        bool studentMay;
        bool teacherMay;
    };
    const std::vector<Case> cases{
        {"select tests", QStringLiteral("SELECT * FROM verzant.tests"), false, false},
        {"select answers", QStringLiteral("SELECT * FROM verzant.answers"), false, false},
        {"select a view", QStringLiteral("SELECT * FROM verzant.class_tests"), false, true},
        {"select the students", QStringLiteral("SELECT * FROM verzant.class_students"), false, true},
        {"insert", QStringLiteral("INSERT INTO verzant.tests (id) VALUES (gen_random_uuid())"), false, false},
        {"update", QStringLiteral("UPDATE verzant.tests SET grade = 1"), false, false},
        {"update a view", QStringLiteral("UPDATE verzant.class_tests SET grade = 1"), false, false},
        {"delete", QStringLiteral("DELETE FROM verzant.answers"), false, false},
        {"delete through a view", QStringLiteral("DELETE FROM verzant.class_tests"), false, false},
        {"truncate", QStringLiteral("TRUNCATE verzant.tests CASCADE"), false, false},
        {"call", call, true, false},
        {"call a helper", QStringLiteral("SELECT verzant.grade_for(20)"), false, false},
        {"create in the schema", QStringLiteral("CREATE TABLE verzant.mine (x int)"), false, false},
    };
    for (const Case& c : cases) {
        for (auto [db, may, who] : {std::tuple{&student, c.studentMay, "student"},
                                    std::tuple{&teacher, c.teacherMay, "teacher"}}) {
            QSqlQuery query(*db);
            const bool done = query.exec(c.sql);
            EXPECT_EQ(done, may) << who << " " << c.what << ": " << query.lastError().text().toStdString();
            if (!done) {
                EXPECT_EQ(query.lastError().nativeErrorCode(), QStringLiteral("42501")) << who << " " << c.what;
            }
        }
    }
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT count(*), min(grade) FROM verzant.tests")), "2|4\n");
}

TEST_F(ServerSchema, TextIsStoredExactlyAsGiven)
{
    FinishedTest test = SampleTest(QStringLiteral("o'brien\\"), 20, QDateTime::currentDateTimeUtc());
    const QStringList texts{
        QStringLiteral("Robert's \"quoted\" title"),
        QStringLiteral("back\\slash \\' \\\\ end\\"),
        QStringLiteral("semi; colon; DROP TABLE verzant.tests; --"),
        QString::fromUtf16(u"tab\tcr\rlf\nbell\x07" u"esc\x1b" u"unit\x1f" u"del\x7f"),
        QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy $$ $body$"),
    };
    for (int i = 0; i < texts.size(); ++i) {
        test.works[i].title = texts[i];
        test.works[i].surname = texts[(i + 1) % texts.size()];
        test.works[i].correctAuthors = texts[(i + 2) % texts.size()];
    }
    test.topics.append(texts);
    ASSERT_TRUE(CallZapisTest(student, SchoolPayload(test)).stored);

    QSqlDatabase teacher = ConnectAs(QStringLiteral("ucitel"));
    ASSERT_TRUE(teacher.open());
    QSqlQuery query(teacher);
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT user_name, topics FROM verzant.class_tests")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), test.userName);
    ASSERT_TRUE(query.exec(QStringLiteral(
        "SELECT title, surname, correct_authors FROM verzant.class_answers ORDER BY number LIMIT 5")));
    for (int i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), texts[i]) << i;
        EXPECT_EQ(query.value(1).toString(), texts[(i + 1) % texts.size()]) << i;
        EXPECT_EQ(query.value(2).toString(), texts[(i + 2) % texts.size()]) << i;
    }
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT topic FROM verzant.class_tests, unnest(topics) "
                                          "WITH ORDINALITY AS u(topic, n) ORDER BY n")));
    QStringList topics;
    while (query.next())
        topics.append(query.value(0).toString());
    EXPECT_EQ(topics, test.topics);
}

} // namespace
