// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's view of the class, read from the school's server through the
// views of skola.sql (verzant.class_tests and verzant.class_answers) with
// the filters of the class window.

#include "school/exam_list_payload.h"

#include <QDate>
#include <QHash>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <filesystem>
#include <vector>

namespace verzant::school {

// A query to the server failed; the text is a Czech sentence, the server's
// reason on a line of its own ("\r", as the message boxes take it).
class ClassReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens a connection to the school's server with the libpq keywords (the
// teacher's login comes from the service or the user's own libpq files).
QSqlDatabase ConnectToSchool(const QString& connectOptions, const QString& connectionName);

// Empty fields filter nothing. Dates are whole days in local time, both included.
struct ClassFilter {
    QDate from;
    QDate to;
    QString topic;
    bool operator==(const ClassFilter&) const = default;
};

struct StudentSummary {
    QString userName;
    int tests = 0;
    QDateTime lastTest;
    double average = 0; // success in percent
    // The average of the later half of her tests minus that of the earlier half;
    // none with a single test.
    std::optional<double> trend;
    // The database logins that sent her tests: a login other than her own
    // name is a test sent for her by someone else (or from another account).
    QStringList logins;
    bool LoginMismatch() const
    {
        return std::any_of(logins.begin(), logins.end(), [this](const QString& login) { return login != userName; });
    }
};

struct StudentTest {
    QDateTime ended;
    double success = 0;
    int grade = 0;
    QString id;
    QString login;
};

// An answer stored as good, as given (each different one once).
struct ClaimedGood {
    QString title;
    QString surname;
    QString firstName;
};

// Of the tests in the filter, those holding answers stored as good that are
// among `refuted`: how many such answers each holds, and whose test it is.
struct DisagreeingTest {
    QString userName;
    int answers = 0;
};

// The facility of a work: the share of the class's answers to it that were good.
struct WorkSuccess {
    QString title;
    int answers = 0;
    int good = 0;
    double success = 0;
};

// A topic's success over the class, from the answers as the history's own
// history::TopicSuccess: the good answers out of the answers to works of the
// topic, over the tests in the filter; a test of an older program, whose
// answers name no topic, counts with its good answers out of its graded
// works in each topic it asked about.
struct TopicAverage {
    QString topic;
    int tests = 0;      // the tests with answers in the topic
    double success = 0; // in percent
};

// Every query throws ClassReportError.
std::vector<StudentSummary> ClassStudents(QSqlDatabase& server, const ClassFilter& filter);
std::vector<StudentTest> TestsOfStudent(QSqlDatabase& server, const QString& userName, const ClassFilter& filter);
// Lowest success first.
std::vector<WorkSuccess> ClassWorks(QSqlDatabase& server, const ClassFilter& filter);
std::vector<TopicAverage> ClassTopics(QSqlDatabase& server, const ClassFilter& filter);
// Every topic any test asked about, for the filter's list.
QStringList ClassTopicNames(QSqlDatabase& server);
// Every different answer stored as good in the filter's tests.
std::vector<ClaimedGood> ClassGoodAnswers(QSqlDatabase& server, const ClassFilter& filter);
// By test id.
QHash<QString, DisagreeingTest> TestsHolding(QSqlDatabase& server, const ClassFilter& filter,
                                             const std::vector<ClaimedGood>& refuted);

// A student's exam list as her program last sent it.
struct ClassExamList {
    QString login; // the database login that sent it
    SentExamList list;
    QDateTime received;
    // What the teacher's own check of her titles finds missing (the
    // teacher's works database and the school's rules); nullopt when not
    // checked (no works database).
    std::optional<QStringList> checkedMissing;
};

// How often each work stands in the class's lists, most picked first.
struct PickedWork {
    QString title;
    int lists = 0;
};

// Every student's list by login, and the works the class picked; nullopt
// from a server whose schema keeps no lists yet.
std::optional<std::vector<ClassExamList>> ClassExamLists(QSqlDatabase& server);
std::vector<PickedWork> ClassPickedWorks(QSqlDatabase& server);

// The students, the works and the topics as one CSV file for a spreadsheet
// in a Czech locale (csv/csv_files.h: fields that would run as formulas made
// text), a decimal comma, replaced whole or left as it was. Throws
// verzant::FileError naming the file and the reason.
void SaveClassCsv(const std::filesystem::path& file, const std::vector<StudentSummary>& students,
                  const std::vector<WorkSuccess>& works, const std::vector<TopicAverage>& topics);

} // namespace verzant::school
