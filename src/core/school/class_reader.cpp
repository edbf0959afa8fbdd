// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school/class_reader.h"

#include "exam_list/list_rules.h"
#include "exam_list/school_list.h"
#include "exam_list/list_for_school.h"
#include "school/server_error.h"
#include "text/file_error.h"

#include <QSqlError>

#include <atomic>

namespace verzant::school {

namespace {

// Numbers the readers so that each has a connection name of its own: the first gets
// verzant-class-reader-1, the next verzant-class-reader-2. Qt keeps connections by name for the
// whole process, and a second one under a taken name would replace the first.
std::atomic<int> readers = 0;

} // namespace

// Keeps only names and the path. No connection is made here, because a QSqlDatabase belongs to the
// thread that created it and the constructor may run on another one; Server() makes the clone at
// the first reading.
ClassReader::ClassReader(QString connectionName, std::optional<std::filesystem::path> worksDatabase)
    : sourceName_(std::move(connectionName)), ownName_(QStringLiteral("verzant-class-reader-%1").arg(++readers)),
      worksDatabase_(std::move(worksDatabase))
{
    // Queued signals copy their arguments from thread to thread, which needs these types known to
    // the meta-object system.
    qRegisterMetaType<ClassReading>();
    qRegisterMetaType<StudentReading>();
    qRegisterMetaType<ExamListsReading>();
}

ClassReader::~ClassReader()
{
    // On the reader's thread, which made the connection.
    if (server_.isValid()) {
        // The order matters: removeDatabase must find no QSqlDatabase still holding the
        // connection, so the member is emptied before the name is removed.
        server_.close();
        server_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(ownName_);
    }
}

// Clones and opens on first use, then hands back the same connection. cloneDatabase copies the
// settings but does not open, hence the second step. After a failed open the clone stays valid but
// closed, so the next reading tries to open it again.
QSqlDatabase& ClassReader::Server()
{
    if (!server_.isValid())
        server_ = QSqlDatabase::cloneDatabase(sourceName_, ownName_);
    if (!server_.isOpen()) {
        if (!server_.open())
            throw ClassReportError(
                DescribeServerFailure(DiagnoseConnection(server_.connectOptions(), server_.lastError().databaseText() +
                                                                                       server_.lastError().driverText()))
                    .BoxText()
                    .toStdString());
    }
    return server_;
}

void ClassReader::ReadClass(const ClassFilter& filter, bool withTopicNames)
{
    if (!judgeRead_) {
        // Set before the attempt, so a failure counts as read too: the works database is tried
        // once per reader, and the reason in notJudged_ goes with each later reading.
        judgeRead_ = true;
        if (!worksDatabase_) {
            notJudged_ = QStringLiteral("neověřeno: chybí databáze děl");
        } else {
            try {
                judge_ = std::make_unique<WorksJudge>(*worksDatabase_);
            } catch (const FileError&) {
                notJudged_ = QStringLiteral("neověřeno: databázi děl nelze přečíst");
            }
        }
    }
    // Each query's answer goes to the window as soon as it is read: the
    // students first, the costliest (the works over every answer, the
    // check) last.
    const auto send = [this, &filter](const auto& fill) {
        // A fresh piece each time, so an optional left unset means "not in this piece", not
        // "nothing found". If fill throws, the signal is not reached and no half-filled piece goes
        // out.
        ClassReading piece;
        piece.filter = filter;
        fill(piece);
        Q_EMIT ClassRead(piece);
    };
    try {
        QSqlDatabase& server = Server();
        send([&](ClassReading& piece) { piece.students = ClassStudents(server, filter); });
        if (withTopicNames)
            send([&](ClassReading& piece) { piece.topicNames = ClassTopicNames(server); });
        send([&](ClassReading& piece) { piece.works = ClassWorks(server, filter); });
        send([&](ClassReading& piece) { piece.topics = ClassTopics(server, filter); });
        send([&](ClassReading& piece) {
            piece.checked = true;
            piece.judged = judge_ != nullptr;
            piece.notJudged = notJudged_;
            piece.complete = true;
            // Leaves only the lambda; send still emits the piece, which closes the reading and
            // carries the reason for not judging.
            if (!judge_)
                return;
            // Each different answer is judged once, however many tests hold it; only the refuted
            // ones go back to the server, to find their tests.
            std::vector<ClaimedGood> refuted;
            for (ClaimedGood& answer : ClassGoodAnswers(server, filter))
                if (!judge_->GoodHolds(answer.title, answer.surname, answer.firstName))
                    refuted.push_back(std::move(answer));
            piece.disagreeing = TestsHolding(server, filter, refuted);
        });
    } catch (const ClassReportError& error) {
        // Pieces sent before the failure stand; this one ends the reading in place of the check.
        send([&](ClassReading& piece) {
            piece.error = QString::fromStdString(error.what());
            piece.complete = true;
        });
    }
}

// Fills checkedMissing in place. The school's list is kept once read, but a failed read is not
// remembered, unlike the judge's, so the next call tries again. On either early return
// checkedMissing stays nullopt, "not checked", which differs from an empty list.
void ClassReader::CheckExamLists(std::vector<ClassExamList>& lists)
{
    if (!schoolList_ && worksDatabase_) {
        try {
            schoolList_ = exam_list::ReadSchoolList(*worksDatabase_);
        } catch (const FileError&) {
            return;
        }
    }
    if (!schoolList_)
        return;
    const exam_list::ListRules rules = exam_list::LoadListRules();
    for (ClassExamList& list : lists) {
        QStringList titles;
        for (const SentListWork& work : list.list.works)
            titles.append(work.title);
        list.checkedMissing = exam_list::MissingOf(exam_list::CheckList(*schoolList_, titles, rules));
    }
}

void ClassReader::ReadExamLists()
{
    ExamListsReading reading;
    try {
        QSqlDatabase& server = Server();
        reading.lists = ClassExamLists(server);
        // An older server gives no lists; the picked works and the check are then skipped, but the
        // students are still read.
        if (reading.lists) {
            reading.picked = ClassPickedWorks(server);
            CheckExamLists(*reading.lists);
        }
        for (const StudentSummary& student : ClassStudents(server, {}))
            reading.students.append(student.userName);
    } catch (const ClassReportError& error) {
        reading.error = QString::fromStdString(error.what());
    }
    Q_EMIT ExamListsRead(reading);
}

void ClassReader::ReadStudent(const QString& userName, const ClassFilter& filter)
{
    StudentReading reading{.userName = userName, .filter = filter, .tests = {}, .error = {}};
    try {
        // If this throws, the assignment does not happen: the signal still goes out, with no tests
        // and the error's text.
        reading.tests = TestsOfStudent(Server(), userName, filter);
    } catch (const ClassReportError& error) {
        reading.error = QString::fromStdString(error.what());
    }
    Q_EMIT StudentRead(reading);
}

} // namespace verzant::school
