// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class window's readings on a thread of their own: the queries of
// class_report and the check of the answers against the teacher's works
// database, so that a large class or a slow server never holds the window.
// A ClassReader lives on its thread with a connection of its own, a clone
// of the window's.

#include "exam_list/school_list.h"
#include "school/answer_check.h"
#include "school/class_report.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace verzant::school {

// A piece of what the class window shows for a filter. A reading comes in
// pieces, as its queries end: the students, the topics' names (when asked
// for), the works, the topics, then the check of the answers with
// `complete`; a failure ends it early with `error` and `complete`.
struct ClassReading {
    ClassFilter filter;
    std::optional<std::vector<StudentSummary>> students;
    std::optional<std::vector<WorkSuccess>> works;
    std::optional<std::vector<TopicAverage>> topics;
    std::optional<QStringList> topicNames;
    bool checked = false;                        // the check below is in this piece
    bool judged = false;                         // the answers were judged again
    QString notJudged;                           // why not (Czech); empty when judged
    QHash<QString, DisagreeingTest> disagreeing; // by test id
    QString error;                               // a failed query (the box's text); empty when read
    bool complete = false;                       // the reading's last piece
};

// The tests of one student.
struct StudentReading {
    QString userName;
    ClassFilter filter;
    std::vector<StudentTest> tests;
    QString error;
};

// The students' exam lists, and every student who sent a test (those
// without a list have not handed one in).
struct ExamListsReading {
    std::optional<std::vector<ClassExamList>> lists; // none from an older server
    std::vector<PickedWork> picked;
    QStringList students;
    QString error;
};

class ClassReader : public QObject {
    Q_OBJECT
public:
    // `connectionName` names the window's open connection: the reader
    // clones it on its own thread.
    ClassReader(QString connectionName, std::optional<std::filesystem::path> worksDatabase);
    ~ClassReader() override;

    // On the reader's thread (queued calls); each ends in its signal, a
    // class's reading in several.
    void ReadClass(const verzant::school::ClassFilter& filter, bool withTopicNames);
    void ReadStudent(const QString& userName, const verzant::school::ClassFilter& filter);
    void ReadExamLists();

Q_SIGNALS:
    void ClassRead(const verzant::school::ClassReading& reading);
    void StudentRead(const verzant::school::StudentReading& reading);
    void ExamListsRead(const verzant::school::ExamListsReading& reading);

private:
    QSqlDatabase& Server();
    void CheckExamLists(std::vector<ClassExamList>& lists);

    QString sourceName_;
    QString ownName_;
    QSqlDatabase server_;
    std::optional<std::filesystem::path> worksDatabase_;
    std::unique_ptr<WorksJudge> judge_;
    QString notJudged_;
    bool judgeRead_ = false;
    std::optional<std::vector<exam_list::SchoolWork>> schoolList_; // the teacher's, for checking the lists
};

} // namespace verzant::school

Q_DECLARE_METATYPE(verzant::school::ClassReading)
Q_DECLARE_METATYPE(verzant::school::StudentReading)
Q_DECLARE_METATYPE(verzant::school::ExamListsReading)
