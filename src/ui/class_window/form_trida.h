// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "school/class_reader.h"
#include "school/class_report.h"

#include <QSqlDatabase>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QThread;
class GrafUspesnosti;
class ExamListsPage;

// The teacher's view of the class ("Třída"): the students, a student's tests
// over time, the works and the topics by the class's success, with filters
// by date and topic and a CSV export. It reads the school's server through
// its views with the teacher's login, shows which database login sent each
// student's tests, and judges the answers stored as good again against the
// teacher's works database: a test they disagree with reads "neověřeno".
// Every reading runs on a thread of its own (ClassReader, with a clone of
// the given connection); the window opens at once, says "Načítám…", and
// fills each table as its piece of the reading arrives.
class FormTrida : public QWidget {
    Q_OBJECT
public:
    // Without a works database the answers are not judged again.
    explicit FormTrida(QSqlDatabase server, const std::optional<std::filesystem::path>& worksDatabase = std::nullopt,
                       QWidget* parent = nullptr);
    ~FormTrida() override;

    QDateEdit* DatumOd;
    QDateEdit* DatumDo;
    QComboBox* OkruhFiltr;
    QPushButton* Obnovit;
    QPushButton* ExportCsv;
    QTableWidget* ZaciTable;
    GrafUspesnosti* GrafZaka; // the history window's chart
    QTableWidget* TestyZakaTable; // the chosen student's tests, each with its login and check
    QTableWidget* DilaTable;
    QTableWidget* OkruhyTable;
    ExamListsPage* SeznamyTridy; // the students' exam lists
    // Why the window is empty when the server refused it.
    QLabel* Odmitnuti;
    // "Načítám…" while a reading is under way.
    QLabel* Nacitani;

    // Reads everything again with the filters, in the background; a failure
    // is reported in a box when it arrives.
    void Reload();
    // No reading is under way (the tables show the last one asked for).
    bool Settled() const { return pending_ == 0; }
    // Writes the shown tables as CSV; false after a reported failure.
    bool ExportTo(const QString& file);

    verzant::school::ClassFilter Filter() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FilterEdited();
    void ExportCsvClick();
    void ShowStudent();

    void Request(bool withTopicNames);
    void ShowClass(const verzant::school::ClassReading& reading);
    void ShowStudents();
    void ShowUnverifiedCounts();
    void ShowWorks();
    void ShowTopics();
    void ShowTests(const verzant::school::StudentReading& reading);
    void ShowChecks();
    void ShowLoading();

    QSqlDatabase server_;
    QThread* thread_;
    verzant::school::ClassReader* reader_;
    int pending_ = 0;
    bool checkArrived_ = false; // the check of the shown reading is in
    bool loadingShown_ = false;
    bool judged_ = false;
    QString notJudged_;                                            // why the answers were not judged
    QHash<QString, verzant::school::DisagreeingTest> disagreeing_; // by test id
    std::optional<verzant::school::ClassFilter> shown_; // the filter of the last reading
    bool reloading_ = false;
    bool classShown_ = false; // a reading of the class has been shown
    std::vector<verzant::school::StudentSummary> students_;
    std::vector<verzant::school::WorkSuccess> works_;
    std::vector<verzant::school::TopicAverage> topics_;
    verzant::school::StudentReading tests_; // the chosen student's, shown
};
