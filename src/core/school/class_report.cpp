// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_report.h"

#include "csv/csv_files.h"

#include "school/server_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace verzant::school {

namespace {

// The filter as the WHERE clause of a view with ended and topics, and its
// three bound values.
const QString kWhere = QStringLiteral(
    " WHERE ended >= ?::timestamptz AND ended < ?::timestamptz AND (coalesce(?::text, '') = '' OR ?::text = ANY (topics)) ");

[[noreturn]] void ThrowReadFailure(const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    throw ClassReportError(DescribeServerFailure({.task = ServerTask::ReadingClass,
                                                  .sqlState = error.nativeErrorCode(),
                                                  .reach = ServerReach::Unknown,
                                                  .needsPassword = false,
                                                  .serverText = error.databaseText()})
                               .BoxText()
                               .toStdString());
}

QSqlQuery Run(QSqlDatabase& server, const QString& sql, const ClassFilter& filter, const QVariantList& after = {})
{
    QSqlQuery query(server);
    query.setForwardOnly(true);
    query.prepare(sql);
    const auto dayStart = [](const QDate& day) {
        return day.startOfDay().toUTC().toString(Qt::ISODateWithMs);
    };
    query.addBindValue(filter.from.isValid() ? dayStart(filter.from) : QStringLiteral("-infinity"));
    query.addBindValue(filter.to.isValid() ? dayStart(filter.to.addDays(1)) : QStringLiteral("infinity"));
    query.addBindValue(filter.topic);
    query.addBindValue(filter.topic);
    for (const QVariant& value : after)
        query.addBindValue(value);
    if (!query.exec())
        ThrowReadFailure(query);
    return query;
}

QDateTime TimeOf(const QVariant& value)
{
    QDateTime time = value.toDateTime();
    return time.toLocalTime();
}

} // namespace

QSqlDatabase ConnectToSchool(const QString& connectOptions, const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid())
        throw ClassReportError("Chybí ovladač PostgreSQL pro Qt. Požádejte správce počítače, ať nainstaluje "
                               "balíček libqt6sql6-psql.");
    db.setConnectOptions(connectOptions);
    if (!db.open())
        throw ClassReportError(
            DescribeServerFailure(
                DiagnoseConnection(connectOptions, db.lastError().databaseText() + db.lastError().driverText()))
                .BoxText()
                .toStdString());
    return db;
}

std::vector<StudentSummary> ClassStudents(QSqlDatabase& server, const ClassFilter& filter)
{
    QSqlQuery query = Run(server,
                          QStringLiteral("SELECT user_name, count(*), max(ended), avg(success),"
                                         " avg(success) FILTER (WHERE half = 2) - avg(success) FILTER (WHERE half = 1),"
                                         " string_agg(DISTINCT login, '\n' ORDER BY login)"
                                         " FROM (SELECT user_name, ended, success, login,"
                                         "  ntile(2) OVER (PARTITION BY user_name ORDER BY ended) AS half"
                                         "  FROM verzant.class_tests") +
                              kWhere + QStringLiteral(") AS tests GROUP BY user_name ORDER BY user_name"),
                          filter);
    std::vector<StudentSummary> students;
    while (query.next()) {
        StudentSummary student{.userName = query.value(0).toString(),
                               .tests = query.value(1).toInt(),
                               .lastTest = TimeOf(query.value(2)),
                               .average = query.value(3).toDouble(),
                               .trend = std::nullopt,
                               .logins = {}};
        if (!query.value(4).isNull())
            student.trend = query.value(4).toDouble();
        student.logins = query.value(5).toString().split(u'\n', Qt::SkipEmptyParts);
        students.push_back(student);
    }
    return students;
}

std::vector<StudentTest> TestsOfStudent(QSqlDatabase& server, const QString& userName, const ClassFilter& filter)
{
    QSqlQuery query = Run(server,
                          QStringLiteral("SELECT ended, success, grade, id, login FROM verzant.class_tests") + kWhere +
                              QStringLiteral(" AND user_name = ? ORDER BY ended"),
                          filter, {userName});
    std::vector<StudentTest> tests;
    while (query.next())
        tests.push_back({TimeOf(query.value(0)), query.value(1).toDouble(), query.value(2).toInt(),
                         query.value(3).toString(), query.value(4).toString()});
    return tests;
}

std::vector<WorkSuccess> ClassWorks(QSqlDatabase& server, const ClassFilter& filter)
{
    QSqlQuery query = Run(server,
                          QStringLiteral("SELECT title, count(*), count(*) FILTER (WHERE outcome = 'good'),"
                                         " 100.0 * count(*) FILTER (WHERE outcome = 'good') / count(*) AS success"
                                         " FROM verzant.class_answers") +
                              kWhere + QStringLiteral(" GROUP BY title ORDER BY success, count(*) DESC, title"),
                          filter);
    std::vector<WorkSuccess> works;
    while (query.next())
        works.push_back({query.value(0).toString(), query.value(1).toInt(), query.value(2).toInt(),
                         query.value(3).toDouble()});
    return works;
}

std::vector<TopicAverage> ClassTopics(QSqlDatabase& server, const ClassFilter& filter)
{
    QSqlQuery query = Run(server,
                          QStringLiteral("SELECT topic, count(*), 100.0 * sum(good) / nullif(sum(answers), 0) AS success"
                                         " FROM verzant.class_topic_rows") +
                              kWhere + QStringLiteral(" GROUP BY topic ORDER BY success, topic"),
                          filter);
    std::vector<TopicAverage> topics;
    while (query.next())
        topics.push_back({query.value(0).toString(), query.value(1).toInt(), query.value(2).toDouble()});
    return topics;
}

QStringList ClassTopicNames(QSqlDatabase& server)
{
    QSqlQuery query(server);
    if (!query.exec(QStringLiteral("SELECT DISTINCT unnest(topics) AS topic FROM verzant.class_tests ORDER BY topic")))
        ThrowReadFailure(query);
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

std::optional<std::vector<ClassExamList>> ClassExamLists(QSqlDatabase& server)
{
    QSqlQuery query(server);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT login, user_name, changed, rules, complete, missing::text, works::text, "
                                   "received FROM verzant.class_exam_lists ORDER BY user_name, login"))) {
        // An older schema: no such view.
        if (query.lastError().nativeErrorCode() == QLatin1String("42P01"))
            return std::nullopt;
        ThrowReadFailure(query);
    }
    std::vector<ClassExamList> lists;
    while (query.next()) {
        ClassExamList each;
        each.login = query.value(0).toString();
        each.list.userName = query.value(1).toString();
        each.list.changed = TimeOf(query.value(2));
        each.list.rules = query.value(3).toString();
        each.list.complete = query.value(4).toBool();
        for (const QJsonValue& line : QJsonDocument::fromJson(query.value(5).toByteArray()).array())
            each.list.missing.append(line.toString());
        each.list.works = ListWorksFromJson(query.value(6).toByteArray());
        each.received = TimeOf(query.value(7));
        lists.push_back(std::move(each));
    }
    return lists;
}

std::vector<PickedWork> ClassPickedWorks(QSqlDatabase& server)
{
    QSqlQuery query(server);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT title, lists FROM verzant.class_exam_works"))) {
        if (query.lastError().nativeErrorCode() == QLatin1String("42P01"))
            return {};
        ThrowReadFailure(query);
    }
    std::vector<PickedWork> works;
    while (query.next())
        works.push_back({query.value(0).toString(), query.value(1).toInt()});
    return works;
}

std::vector<ClaimedGood> ClassGoodAnswers(QSqlDatabase& server, const ClassFilter& filter)
{
    QSqlQuery query = Run(server,
                          QStringLiteral("SELECT title, surname, first_name FROM verzant.class_answers") + kWhere +
                              QStringLiteral(" AND outcome = 'good' GROUP BY title, surname, first_name"),
                          filter);
    std::vector<ClaimedGood> answers;
    while (query.next())
        answers.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return answers;
}

QHash<QString, DisagreeingTest> TestsHolding(QSqlDatabase& server, const ClassFilter& filter,
                                             const std::vector<ClaimedGood>& refuted)
{
    QHash<QString, DisagreeingTest> tests;
    if (refuted.empty())
        return tests;
    // The answers go as one JSON parameter, never into the SQL.
    QJsonArray list;
    for (const ClaimedGood& answer : refuted)
        list.append(QJsonArray{answer.title, answer.surname, answer.firstName});
    QSqlQuery query = Run(
        server,
        QStringLiteral("SELECT test_id, user_name, count(*) FROM verzant.class_answers") + kWhere +
            QStringLiteral(" AND outcome = 'good' AND (title, surname, first_name) IN"
                           " (SELECT e->>0, e->>1, e->>2 FROM json_array_elements(?::json) e)"
                           " GROUP BY test_id, user_name"),
        filter, {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
    while (query.next())
        tests.insert(query.value(0).toString(), {query.value(1).toString(), query.value(2).toInt()});
    return tests;
}

namespace {

QByteArray Decimal(double value) { return QByteArray::number(value, 'f', 1).replace('.', ','); }

} // namespace

void SaveClassCsv(const std::filesystem::path& file, const std::vector<StudentSummary>& students,
                  const std::vector<WorkSuccess>& works, const std::vector<TopicAverage>& topics)
{
    csv::CsvFileSet set;
    csv::CsvWriter& out = set.Add(file);
    const auto text = [&out](const QString& field) { out.Text(field.toUtf8().toStdString()); };
    const auto raw = [&out](const QByteArray& field) { out.Raw(field.toStdString()); };
    out.TextRow({"Žák", "Testů", "Poslední test", "Průměr %", "Trend"});
    for (const StudentSummary& s : students) {
        text(s.userName);
        raw(QByteArray::number(s.tests));
        raw(s.lastTest.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toUtf8());
        raw(Decimal(s.average));
        raw(s.trend ? Decimal(*s.trend) : QByteArray());
        out.EndRow();
    }
    out.EndRow();
    out.TextRow({"Dílo", "Odpovědí", "Dobře", "Úspěšnost %"});
    for (const WorkSuccess& w : works) {
        text(w.title);
        raw(QByteArray::number(w.answers));
        raw(QByteArray::number(w.good));
        raw(Decimal(w.success));
        out.EndRow();
    }
    out.EndRow();
    out.TextRow({"Okruh", "Testů", "Úspěšnost %"});
    for (const TopicAverage& t : topics) {
        text(t.topic);
        raw(QByteArray::number(t.tests));
        raw(Decimal(t.success));
        out.EndRow();
    }
    set.Commit();
}

} // namespace verzant::school
