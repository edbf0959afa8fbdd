// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The server's schema on a real PostgreSQL: what zapis_test accepts and
// refuses, who may do what, and text stored exactly.
#include "engine/grading.h"
#include "school/class_report.h"
#include "school/exam_list_payload.h"
#include "school/school_payload.h"
#include "school/server_session.h"
#include "school_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <filesystem>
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

// One call of a storing function of the schema with its JSON argument.
CallResult CallStoring(QSqlDatabase& db, const char* function, const QByteArray& payload)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT verzant.%1(?::json)").arg(QLatin1String(function)));
    query.addBindValue(QString::fromUtf8(payload));
    CallResult result;
    result.ok = query.exec() && query.next();
    if (result.ok)
        result.stored = query.value(0).toBool();
    result.sqlState = query.lastError().nativeErrorCode();
    result.message = query.lastError().databaseText();
    return result;
}

CallResult CallZapisTest(QSqlDatabase& db, const QByteArray& payload)
{
    return CallStoring(db, "zapis_test", payload);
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

// The tests the program really makes, each stored with every answer in its order.
TEST_F(ServerSchema, EveryKindOfTestTheProgramMakesIsStored)
{
    using verzant::history::TestMode;
    using verzant::history::TestEnd;
    using verzant::history::WorkAnswer;
    using verzant::history::WorkOutcome;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto skipped = [](int number) {
        return WorkAnswer{.number = number, .title = QStringLiteral("Přeskočené %1").arg(number), .surname = {},
                          .firstName = {}, .outcome = WorkOutcome::Skipped, .correctAuthors = QStringLiteral("Někdo")};
    };
    const auto regrade = [](FinishedTest& test, int graded, int drawn) {
        test.good = 0;
        for (const auto& work : test.works)
            test.good += work.outcome == WorkOutcome::Good ? 1 : 0;
        test.bad = graded - test.good;
        test.grade = verzant::GradeFor(test.good, graded);
        test.percentage = verzant::PercentText(test.good, drawn);
    };
    std::vector<std::pair<const char*, FinishedTest>> cases;
    {
        // The skipped work shares its number with the one drawn in its place.
        FinishedTest test = SampleTest(QStringLiteral("novakova"), 14, now);
        test.works.insert(test.works.begin() + 4, skipped(5));
        test.works.insert(test.works.begin() + 10, skipped(10));
        test.works.insert(test.works.begin() + 10, skipped(10));
        test.skipped = 3;
        cases.emplace_back("three skips, two of one number", test);
    }
    {
        // A practice test of 7 works is graded over 7.
        FinishedTest test = SampleTest(QStringLiteral("novakova"), 6, now);
        test.mode = TestMode::Practice;
        test.works.resize(7);
        test.worksInTest = 7;
        regrade(test, 7, 7);
        cases.emplace_back("practice over its own count", test);
    }
    {
        // The real mode logs the skips while drawing and judges its slots at the end.
        FinishedTest test = SampleTest(QStringLiteral("novakova"), 17, now);
        test.mode = TestMode::Real;
        test.works.insert(test.works.begin(), {skipped(3), skipped(12)});
        test.skipped = 2;
        cases.emplace_back("real mode, skips before the slots", test);
    }
    {
        // Ended early: 8 answered, graded over 20.
        FinishedTest test = SampleTest(QStringLiteral("novakova"), 6, now);
        test.works.resize(8);
        test.end = TestEnd::EndButton;
        regrade(test, 20, 20);
        cases.emplace_back("ended early", test);
    }
    {
        // The works database changed after 5 drawn works.
        FinishedTest test = SampleTest(QStringLiteral("novakova"), 4, now);
        test.works.resize(5);
        test.end = TestEnd::DatabaseChanged;
        regrade(test, 20, 5);
        cases.emplace_back("database changed", test);
    }
    {
        FinishedTest test = SampleTest(QString::fromUtf16(u"\u0436\u0443\u043a"), 11, now);
        test.clockOn = false;
        test.started = now.addSecs(-3600);
        cases.emplace_back("untimed for an hour, a Cyrillic name", test);
    }
    for (const auto& [name, test] : cases) {
        const CallResult result = CallZapisTest(student, SchoolPayload(test));
        EXPECT_TRUE(result.ok && result.stored) << name << ": " << result.message.toStdString();
        EXPECT_EQ(SchoolServer()
                      .Psql(QStringLiteral("SELECT string_agg(number || outcome, ',' ORDER BY position) "
                                           "FROM verzant.answers WHERE test_id = '%1'")
                                .arg(test.id))
                      .trimmed(),
                  [&] {
                      QStringList listed;
                      for (const auto& work : test.works)
                          listed.append(QString::number(work.number) + verzant::history::OutcomeName(work.outcome));
                      return listed.join(u',').toUtf8();
                  }())
            << name;
    }
}

// An answer's topic, which newer programs send, is kept and counts in the topics' view.
TEST_F(ServerSchema, AnAnswersTopicIsStoredAndTheTopicsFollowTheAnswers)
{
    FinishedTest test = SampleTest(QStringLiteral("novakova"), 10, QDateTime::currentDateTimeUtc());
    QJsonObject payload = QJsonDocument::fromJson(SchoolPayload(test)).object();
    QJsonArray works = payload[QStringLiteral("works")].toArray();
    for (int i = 0; i < works.size(); ++i) {
        QJsonObject work = works[i].toObject();
        work[QStringLiteral("topic")] = i < 5 ? QStringLiteral("Baroko") : QStringLiteral("Romantismus");
        works[i] = work;
    }
    payload[QStringLiteral("works")] = works;
    ASSERT_TRUE(CallZapisTest(student, QJsonDocument(payload).toJson(QJsonDocument::Compact)).stored);
    // Works 1 to 10 were good: all 5 of Baroko, 5 of 15 of Romantismus.
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT topic, tests, success FROM verzant.class_topics")),
              "Romantismus|1|33.3\nBaroko|1|100.0\n");
}

TEST_F(ServerSchema, ATestIdBelongsToTheLoginThatFirstStoredIt)
{
    const FinishedTest test = SampleTest(QStringLiteral("novakova"), 13, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(CallZapisTest(student, SchoolPayload(test)).stored);
    QSqlDatabase classmate = ConnectAs(QStringLiteral("zak2"));
    ASSERT_TRUE(classmate.open());
    FinishedTest forged = SampleTest(QStringLiteral("novakova"), 2, QDateTime::currentDateTimeUtc());
    forged.id = test.id;
    const CallResult taken = CallZapisTest(classmate, SchoolPayload(forged));
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.sqlState, QStringLiteral("23505"));
    // Her own program sending it again is told it is there.
    const CallResult again = CallZapisTest(student, SchoolPayload(test));
    EXPECT_TRUE(again.ok && !again.stored);
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT login, good FROM verzant.tests")), "zak1|13\n");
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
        {"an answered number twice beside a skip", [&] {
             QJsonObject changed = work(valid, "number", 2);
             QJsonArray works = changed[QStringLiteral("works")].toArray();
             QJsonObject skip = works[5].toObject();
             skip[QStringLiteral("outcome")] = QStringLiteral("skipped");
             works.insert(0, skip);
             changed[QStringLiteral("works")] = works;
             changed[QStringLiteral("skipped")] = 1;
             return changed;
         }()},
        {"title empty", work(valid, "title", QString())},
        {"title too long", work(valid, "title", QString(1001, u't'))},
        {"surname not text", work(valid, "surname", 7)},
        // What cannot be true.
        {"good not the good answers", set("good", 16)},
        {"a good answer told wrong", work(valid, "outcome", QStringLiteral("wrong"))},
        {"skipped without a skip", set("skipped", 1)},
        {"bad not the rest of 20", set("bad", 4)},
        {"dated in the future", set("ended", QStringLiteral("2099-01-01T00:00:00.000Z"))},
        {"dated before the program", set("started", QStringLiteral("2020-01-01T00:00:00.000Z"))},
        {"timed over 5 minutes",
         set("started", QDateTime::fromString(valid[QStringLiteral("ended")].toString(), Qt::ISODateWithMs)
                            .addSecs(-3600)
                            .toString(Qt::ISODateWithMs))},
        {"a trailing space", set("user_name", QStringLiteral("novakova "))},
        {"a Cyrillic o", set("user_name", QString::fromUtf16(u"nov\u0430kova"))},
        {"a right-to-left override", set("user_name", QString::fromUtf16(u"\u202Eavokavon"))},
        {"a zero-width space", set("user_name", QString::fromUtf16(u"nova\u200Bkova"))},
        {"a control character", set("user_name", QStringLiteral("nova\tkova"))},
        {"a number past 20", work(valid, "number", 21)},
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

namespace {

verzant::school::SentExamList SampleList(const QString& userName, const QDateTime& changed)
{
    verzant::school::SentExamList list{.userName = userName,
                                       .changed = changed,
                                       .rules = QStringLiteral("Pravidla maturitní zkoušky"),
                                       .complete = false,
                                       .missing = {QStringLiteral("Chybí ještě 1 dílo české literatury 20. a 21. století")},
                                       .works = {}};
    list.works.push_back({QStringLiteral("Kytice"), QStringLiteral("Karel Jaromír Erben"), 2,
                          QStringLiteral("poezie"), QStringLiteral("Romantismus")});
    list.works.push_back({QStringLiteral("R.U.R."), QStringLiteral("Karel Čapek"), std::nullopt, QString(), QString()});
    return list;
}

CallResult CallZapisSeznam(QSqlDatabase& db, const QByteArray& payload)
{
    return CallStoring(db, "zapis_seznam", payload);
}

} // namespace

TEST_F(ServerSchema, EachLoginKeepsItsOwnNewestExamList)
{
    using verzant::school::ExamListPayload;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(CallZapisSeznam(student, ExamListPayload(SampleList(QStringLiteral("novakova"), now))).stored);
    // An older list sent late does not replace the newer one; a newer one does.
    EXPECT_FALSE(CallZapisSeznam(student, ExamListPayload(SampleList(QStringLiteral("novakova"), now.addSecs(-60)))).stored);
    auto newer = SampleList(QStringLiteral("novakova"), now.addSecs(60));
    newer.works.pop_back();
    ASSERT_TRUE(CallZapisSeznam(student, ExamListPayload(newer)).stored);
    // A classmate's list under her name is the classmate's own row.
    QSqlDatabase classmate = ConnectAs(QStringLiteral("zak2"));
    ASSERT_TRUE(classmate.open());
    ASSERT_TRUE(CallZapisSeznam(classmate, ExamListPayload(SampleList(QStringLiteral("novakova"), now.addSecs(120)))).stored);

    QSqlDatabase teacher = ConnectAs(QStringLiteral("ucitel"));
    ASSERT_TRUE(teacher.open());
    const auto lists = verzant::school::ClassExamLists(teacher);
    ASSERT_TRUE(lists.has_value());
    ASSERT_EQ(lists->size(), 2u);
    EXPECT_EQ((*lists)[0].login, QStringLiteral("zak1"));
    EXPECT_EQ((*lists)[0].list.works, newer.works);
    EXPECT_EQ((*lists)[0].list.missing, newer.missing);
    EXPECT_EQ((*lists)[0].list.changed, newer.changed);
    EXPECT_EQ((*lists)[1].login, QStringLiteral("zak2"));
    const auto picked = verzant::school::ClassPickedWorks(teacher);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].title, QStringLiteral("Kytice"));
    EXPECT_EQ(picked[0].lists, 2);
    QSqlQuery peek(student);
    EXPECT_FALSE(peek.exec(QStringLiteral("SELECT * FROM verzant.class_exam_lists")));
    EXPECT_FALSE(peek.exec(QStringLiteral("SELECT * FROM verzant.exam_lists")));
}

TEST_F(ServerSchema, MalformedExamListsAreRefusedAsInvalid)
{
    const QJsonObject valid = QJsonDocument::fromJson(verzant::school::ExamListPayload(
                                                          SampleList(QStringLiteral("novakova"),
                                                                     QDateTime::currentDateTimeUtc())))
                                  .object();
    const auto set = [&](const char* field, const QJsonValue& value) {
        QJsonObject changed = valid;
        changed[QString::fromLatin1(field)] = value;
        return changed;
    };
    const auto work = [&](const char* field, const QJsonValue& value) {
        QJsonArray works = valid[QStringLiteral("works")].toArray();
        QJsonObject first = works[0].toObject();
        first[QString::fromLatin1(field)] = value;
        works[0] = first;
        return set("works", works);
    };
    QJsonArray twice = valid[QStringLiteral("works")].toArray();
    twice.append(twice[0]);
    QJsonArray many;
    for (int i = 0; i < 41; ++i)
        many.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("Dílo %1").arg(i)},
                                {QStringLiteral("authors"), QString()},
                                {QStringLiteral("topic"), QString()}});
    const std::vector<std::pair<const char*, QJsonObject>> cases{
        {"unknown version", set("version", 2)},
        {"unknown field", set("extra", 1)},
        {"a look-alike name", set("user_name", QString::fromUtf16(u"nov\u0430kova"))},
        {"dated in the future", set("changed", QStringLiteral("2099-01-01T00:00:00.000Z"))},
        {"complete not a boolean", set("complete", 1)},
        {"missing not texts", set("missing", QJsonArray{1})},
        {"a work twice", set("works", twice)},
        {"more than 40 works", set("works", many)},
        {"group 5", work("group", 5)},
        {"unknown genre", work("genre", QStringLiteral("román"))},
        {"title empty", work("title", QString())},
    };
    for (const auto& [name, payload] : cases) {
        const CallResult result = CallZapisSeznam(student, QJsonDocument(payload).toJson(QJsonDocument::Compact));
        EXPECT_FALSE(result.ok) << name;
        EXPECT_EQ(result.sqlState, QStringLiteral("22023")) << name << ": " << result.message.toStdString();
    }
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT count(*) FROM verzant.exam_lists")), "0\n");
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

namespace {

// The limits skola.sql sets on a student's login, on a login of their own.
class StudentLimits : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SchoolServer().Psql(QStringLiteral("CREATE ROLE omezena LOGIN IN ROLE verzant_zak; "
                                           "UPDATE verzant.settings SET value = 1000 WHERE name = 'student_statement_ms'; "
                                           "CALL verzant.apply_student_limits('omezena'); "
                                           "UPDATE verzant.settings SET value = 5000 WHERE name = 'student_statement_ms'"));
    }
    static void TearDownTestSuite() { SchoolServer().Psql(QStringLiteral("DROP ROLE omezena")); }
    void SetUp() override { ClearSchoolServer(); }
};

TEST_F(StudentLimits, ALoginHoldsFewConnectionsAndShortStatements)
{
    using verzant::school::ServerFailure;
    using verzant::school::ServerSession;
    const QString options = SchoolServer().ConnectOptions(QStringLiteral("omezena"));
    std::vector<std::unique_ptr<ServerSession>> held;
    ServerFailure failure;
    for (int i = 0; i < 3; ++i) {
        held.push_back(ServerSession::Connect(options, failure));
        ASSERT_TRUE(held.back()) << i << failure.serverText.toStdString();
    }
    EXPECT_FALSE(ServerSession::Connect(options, failure));
    EXPECT_EQ(failure.sqlState, QStringLiteral("53300"));
    EXPECT_EQ(verzant::school::DescribeServerFailure(failure).sentence,
              QStringLiteral("Server školy má právě příliš mnoho spojení. Zkuste to za chvíli znovu."));

    const verzant::school::ServerReply slept = held.front()->Call("SELECT pg_sleep(3)");
    EXPECT_FALSE(slept.ok);
    EXPECT_EQ(slept.sqlState, QStringLiteral("57014")) << slept.message.toStdString();
    const verzant::school::ServerReply temp = held.front()->Call("CREATE TEMP TABLE mine (x int)");
    EXPECT_EQ(temp.sqlState, QStringLiteral("42501")) << temp.message.toStdString();
}

TEST_F(StudentLimits, AnOversizedTestAndTooManyTestsAnHourAreRefused)
{
    using verzant::school::ServerFailure;
    using verzant::school::ServerSession;
    ServerFailure failure;
    const auto session = ServerSession::Connect(SchoolServer().ConnectOptions(QStringLiteral("omezena")), failure);
    ASSERT_TRUE(session);
    FinishedTest huge = SampleTest(QStringLiteral("omezena"), 10, QDateTime::currentDateTimeUtc());
    for (int i = 0; i < 600; ++i)
        huge.topics.append(QString(999, u'ž'));
    const auto oversized = session->Call("SELECT verzant.zapis_test($1::json)", SchoolPayload(huge));
    EXPECT_EQ(oversized.sqlState, QStringLiteral("22023"));
    EXPECT_TRUE(oversized.message.contains(QStringLiteral("bajtů"))) << oversized.message.toStdString();

    SchoolServer().Psql(QStringLiteral("UPDATE verzant.settings SET value = 3 WHERE name = 'tests_per_hour'"));
    std::vector<QString> states;
    for (int i = 0; i < 4; ++i)
        states.push_back(session
                             ->Call("SELECT verzant.zapis_test($1::json)",
                                    SchoolPayload(SampleTest(QStringLiteral("omezena"), 10,
                                                             QDateTime::currentDateTimeUtc())))
                             .sqlState);
    SchoolServer().Psql(QStringLiteral("UPDATE verzant.settings SET value = 60 WHERE name = 'tests_per_hour'"));
    EXPECT_EQ(states, (std::vector<QString>{{}, {}, {}, QStringLiteral("53400")}));
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT count(*) FROM verzant.tests")), "3\n");
}

} // namespace

namespace {

// The administrator's script that makes a class's logins from its list.
TEST(ClassLogins, AreMadeFromTheClassListWithTheirLimitsAndABadNameMakesNone)
{
    QByteArray list;
    const auto write = [&list](const QByteArray& text) { list = text; };
    const QString script = SchoolServer().CopyForServer(QStringLiteral(VERZANT_SCHOOL_LOGINS_SQL));
    const auto run = [&list, &script] { return SchoolServer().PsqlWith({QStringLiteral("-f"), script}, list); };
    write("login;jmeno;heslo\n"
          "ucet_a;Jana Nov\xC3\xA1kov\xC3\xA1;\n"
          "ucet_b;\"O'Brien; Petr\";tajne-heslo\n");
    run();
    run(); // again: the logins are there, nothing changes
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral(
                  "SELECT r.rolname, r.rolconnlimit, r.rolconfig::text, pg_has_role(r.rolname, 'verzant_zak', 'member'),"
                  " shobj_description(r.oid, 'pg_authid'), (a.rolpassword LIKE 'SCRAM-SHA-256$%')::text"
                  " FROM pg_roles r JOIN pg_authid a ON a.oid = r.oid WHERE r.rolname LIKE 'ucet_%' ORDER BY 1")),
              QByteArray("ucet_a|3|{statement_timeout=5000ms,temp_file_limit=1024kB}|t|Jana Nov\xC3\xA1kov\xC3\xA1|\n"
                         "ucet_b|3|{statement_timeout=5000ms,temp_file_limit=1024kB}|t|O'Brien; Petr|true\n"));

    write("login;jmeno;heslo\nucet_c;C;\n\"x\"\"; DROP ROLE ucet_a; --\";X;\n");
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(SchoolServer().Psql(QStringLiteral("SELECT string_agg(rolname, ',' ORDER BY rolname) FROM pg_roles "
                                                 "WHERE rolname LIKE 'ucet_%'")),
              "ucet_a,ucet_b\n");
    SchoolServer().Psql(QStringLiteral("DROP ROLE ucet_a; DROP ROLE ucet_b"));
    // It set the limits on every login, the other tests' ones too.
    LiftStudentLimits();
}

} // namespace

namespace {

// The guide's backup and restore: dumps readable by their owner alone, the
// roles restored under ON_ERROR_STOP into a new cluster, every test back.
TEST(BackupAndRestore, TheGuidesStepsKeepEveryTestLoginAndMembership)
{
    ClearSchoolServer();
    SchoolServer().Psql(QStringLiteral("CREATE ROLE zaloha_zak LOGIN PASSWORD 'heslo' IN ROLE verzant_zak; "
                                       "CREATE ROLE zaloha_ucitel LOGIN IN ROLE verzant_ucitel"));
    SeedSmallClass();
    const QString dumps = SchoolServer().SocketFolder();
    const auto shell = [](const PgCluster& cluster, const QString& script) {
        QProcess run;
        QStringList arguments{QStringLiteral("-c"), QStringLiteral("umask 077; PATH=%1:$PATH; export PGHOST='%2' PGUSER=postgres; %3")
                                                        .arg(QString::fromLatin1(PgCluster::kBin), cluster.SocketFolder(), script)};
        QString program = QStringLiteral("sh");
        if (!cluster.RunAs().isEmpty()) {
            arguments = QStringList{QStringLiteral("-u"), cluster.RunAs(), QStringLiteral("--"), program} + arguments;
            program = QStringLiteral("runuser");
        }
        run.setWorkingDirectory(cluster.SocketFolder());
        run.start(program, arguments);
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    };
    shell(SchoolServer(), QStringLiteral("pg_dumpall --roles-only -f '%1/roles.sql' && "
                                         "pg_dump -Fc -d postgres -f '%1/verzant.dump'")
                              .arg(dumps));
    for (const char* dump : {"/roles.sql", "/verzant.dump"})
        EXPECT_EQ(std::filesystem::status((dumps + QString::fromLatin1(dump)).toStdString()).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << dump;

    PgCluster fresh;
    std::filesystem::copy_file((dumps + QStringLiteral("/roles.sql")).toStdString(),
                               (fresh.SocketFolder() + QStringLiteral("/roles.sql")).toStdString());
    std::filesystem::copy_file((dumps + QStringLiteral("/verzant.dump")).toStdString(),
                               (fresh.SocketFolder() + QStringLiteral("/verzant.dump")).toStdString());
    if (!fresh.RunAs().isEmpty()) {
        const passwd* user = ::getpwnam(fresh.RunAs().toLocal8Bit().constData());
        ASSERT_NE(user, nullptr);
        for (const char* dump : {"/roles.sql", "/verzant.dump"})
            ASSERT_EQ(::chown((fresh.SocketFolder() + QString::fromLatin1(dump)).toLocal8Bit().constData(),
                              user->pw_uid, user->pw_gid),
                      0);
    }
    shell(fresh, QStringLiteral("sed '/^CREATE ROLE postgres;$/d' roles.sql | psql -X -q -v ON_ERROR_STOP=1 -d postgres -f - && "
                                "createdb skola && pg_restore --exit-on-error -d skola verzant.dump"));
    QFile schema(QStringLiteral(VERZANT_SCHOOL_SQL));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    fresh.PsqlScriptIn(QStringLiteral("skola"), schema.readAll());
    EXPECT_EQ(fresh.PsqlIn(QStringLiteral("skola"),
                           QStringLiteral("SELECT count(*), (SELECT count(*) FROM verzant.answers), "
                                          "pg_has_role('zaloha_zak', 'verzant_zak', 'member'), "
                                          "pg_has_role('zaloha_ucitel', 'verzant_ucitel', 'member'), "
                                          "(SELECT rolpassword LIKE 'SCRAM-SHA-256$%' FROM pg_authid WHERE rolname = 'zaloha_zak'), "
                                          "has_database_privilege('zaloha_zak', 'skola', 'CONNECT') FROM verzant.tests")),
              "6|120|t|t|t|t\n");
    SchoolServer().Psql(QStringLiteral("DROP ROLE zaloha_zak; DROP ROLE zaloha_ucitel"));
    ClearSchoolServer();
}

} // namespace
