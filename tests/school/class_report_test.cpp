// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's view on a small class seeded through the students' own
// function, read back as the teacher.
#include "school/class_report.h"
#include "school/school_payload.h"
#include "school_server.h"
#include "temp_folder.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace verzant::school;

namespace {

class ClassReport : public testing::Test {
protected:
    void SetUp() override
    {
        ClearSchoolServer();
        SeedSmallClass();
        teacher = ConnectAs(QStringLiteral("ucitel"));
        ASSERT_TRUE(teacher.open());
    }
    QSqlDatabase teacher;
};

TEST_F(ClassReport, StudentsWithTheirTestsAverageAndTrend)
{
    const std::vector<StudentSummary> students = ClassStudents(teacher, {});
    ASSERT_EQ(students.size(), 3u);
    EXPECT_EQ(students[0].userName, QStringLiteral("dvorak"));
    EXPECT_EQ(students[0].tests, 1);
    EXPECT_DOUBLE_EQ(students[0].average, 100.0);
    EXPECT_FALSE(students[0].trend);
    EXPECT_EQ(students[1].userName, QStringLiteral("novakova"));
    EXPECT_EQ(students[1].tests, 3);
    EXPECT_EQ(students[1].lastTest, QDateTime(QDate(2026, 11, 4), QTime(9, 0), Qt::UTC));
    EXPECT_DOUBLE_EQ(students[1].average, 70.0);
    EXPECT_DOUBLE_EQ(students[1].trend.value_or(0), 30.0);
    EXPECT_DOUBLE_EQ(students[2].trend.value_or(0), -10.0);

    const std::vector<StudentTest> chart = TestsOfStudent(teacher, QStringLiteral("novakova"), {});
    ASSERT_EQ(chart.size(), 3u);
    EXPECT_DOUBLE_EQ(chart[0].success, 50.0);
    EXPECT_EQ(chart[2].grade, 1);
}

TEST_F(ClassReport, WorksLowestSuccessFirstAndTopics)
{
    const std::vector<WorkSuccess> works = ClassWorks(teacher, {});
    ASSERT_EQ(works.size(), 20u);
    // Only the one test of 20 good answers knew the last two works.
    EXPECT_EQ(works[0].title, QStringLiteral("Dílo 19"));
    EXPECT_EQ(works[1].title, QStringLiteral("Dílo 20"));
    EXPECT_EQ(works.front().answers, 6);
    EXPECT_EQ(works.front().good, 1);
    EXPECT_DOUBLE_EQ(works.back().success, 100.0);

    const std::vector<TopicAverage> topics = ClassTopics(teacher, {});
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].topic, QStringLiteral("Romantismus"));
    EXPECT_DOUBLE_EQ(topics[0].success, 35.0);
    EXPECT_EQ(topics[2].tests, 4);
    EXPECT_EQ(ClassTopicNames(teacher).size(), 3);
}

TEST_F(ClassReport, DateAndTopicFiltersAndCsv)
{
    const ClassFilter fromDay2{.from = QDate(2026, 11, 3), .to = {}, .topic = {}};
    const auto later = ClassStudents(teacher, fromDay2);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[1].tests, 2);
    EXPECT_EQ(later[2].tests, 1);
    const ClassFilter onlyDay1{.from = {}, .to = QDate(2026, 11, 2), .topic = {}};
    EXPECT_EQ(ClassStudents(teacher, onlyDay1).size(), 2u);

    const ClassFilter romanticism{.from = {}, .to = {}, .topic = QStringLiteral("Romantismus")};
    const auto students = ClassStudents(teacher, romanticism);
    ASSERT_EQ(students.size(), 1u);
    EXPECT_EQ(students[0].userName, QStringLiteral("svoboda"));
    EXPECT_EQ(ClassWorks(teacher, romanticism).front().answers, 2);

    const TempFolder folder;
    SaveClassCsv(folder / "trida.csv", students, ClassWorks(teacher, romanticism), ClassTopics(teacher, romanticism));
    const QByteArray csv = QByteArray::fromStdString(folder.Read("trida.csv"));
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF\xC5\xBD\xC3\xA1k;Test\xC5\xAF;"));
    EXPECT_TRUE(csv.contains("\r\nsvoboda;2;"));
    EXPECT_TRUE(csv.contains(";35,0;-10,0\r\n"));
    EXPECT_TRUE(csv.contains("\r\nRomantismus;2;35,0\r\n"));
}

TEST_F(ClassReport, AStudentsLoginCannotReadTheClass)
{
    QSqlDatabase student = ConnectAs(QStringLiteral("zak1"));
    ASSERT_TRUE(student.open());
    EXPECT_THROW(ClassStudents(student, {}), ClassReportError);
}

// A login or a title a spreadsheet would run as a formula is written as text;
// the class's own negative trend stays a number.
TEST(ClassCsv, FormulasAreWrittenAsTextAndNumbersAsNumbers)
{
    const TempFolder folder;
    StudentSummary student;
    student.userName = QStringLiteral("=HYPERLINK(\"http://x\")");
    student.tests = 2;
    student.average = 35;
    student.trend = -10;
    WorkSuccess work;
    work.title = QStringLiteral("@Máj");
    SaveClassCsv(folder / "trida.csv", {student}, {work}, {});
    const std::string csv = folder.Read("trida.csv");
    EXPECT_NE(csv.find("\r\n\"'=HYPERLINK(\"\"http://x\"\")\";2;"), std::string::npos) << csv;
    EXPECT_NE(csv.find(";35,0;-10,0\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n\"'@Máj\";0;0;0,0\r\n"), std::string::npos) << csv;
}

} // namespace
