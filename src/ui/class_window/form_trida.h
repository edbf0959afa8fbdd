// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "school/class_report.h"

#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;
class GrafUspesnosti;

// The teacher's view of the class ("Třída"): the students, a student's tests
// over time, the works and the topics by the class's success, with filters
// by date and topic and a CSV export. It reads the school's server through
// its views with the teacher's login.
class FormTrida : public QWidget {
    Q_OBJECT
public:
    explicit FormTrida(QSqlDatabase server, QWidget* parent = nullptr);
    ~FormTrida() override;

    QDateEdit* DatumOd;
    QDateEdit* DatumDo;
    QComboBox* OkruhFiltr;
    QPushButton* Obnovit;
    QPushButton* ExportCsv;
    QTableWidget* ZaciTable;
    GrafUspesnosti* GrafZaka; // the history window's chart
    QTableWidget* DilaTable;
    QTableWidget* OkruhyTable;

    // Reads everything again with the filters; a failure is reported in a box.
    void Reload();
    // Writes the shown tables as CSV; false after a reported failure.
    bool ExportTo(const QString& file);

    verzant::school::ClassFilter Filter() const;

private:
    void FilterEdited();
    void ExportCsvClick();
    void ShowStudent();

    QSqlDatabase server_;
    std::optional<verzant::school::ClassFilter> shown_; // the filter of the last reading
    bool reloading_ = false;
    std::vector<verzant::school::StudentSummary> students_;
    std::vector<verzant::school::WorkSuccess> works_;
    std::vector<verzant::school::TopicAverage> topics_;
};
