// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "school/class_reader.h"

#include <QWidget>

class QLabel;
class QTableWidget;

// The class window's page of the students' exam lists: each student's list
// and its state (complete and valid, what it misses, or not handed in),
// and the works the class picked most.
class ExamListsPage : public QWidget {
    Q_OBJECT
public:
    explicit ExamListsPage(QWidget* parent);

    QTableWidget* SeznamyTable;     // a row per student
    QTableWidget* VybranaDilaTable; // the works by how many lists hold them
    QLabel* SeznamyStav;            // an older server, or nothing handed in yet

    void Show(const verzant::school::ExamListsReading& reading);

private:
    void ShowChosenList();

    std::vector<verzant::school::ClassExamList> lists_;
    QTableWidget* DilaSeznamuTable; // the chosen student's works
};
