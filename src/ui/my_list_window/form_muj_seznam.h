// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exam_list/list_rules.h"
#include "exam_list/list_store.h"
#include "exam_list/school_list.h"
#include "printing/page_layout.h"

#include <QWidget>

#include <filesystem>

class HistoryService;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Můj maturitní seznam": the student picks her works for the oral exam from
// the school's list (the works database), with the rules checked as she
// picks, her class and exam term, the days left and the list's deadline, and
// prints or saves the form she hands in. Every change is kept in the history
// file at once. The rules and the checking are in src/core/exam_list.
class FormMujSeznam : public QWidget {
    Q_OBJECT
public:
    FormMujSeznam(QWidget* parent, std::filesystem::path database, verzant::exam_list::ListRules rules,
                  HistoryService& history);
    ~FormMujSeznam() override;

    QLabel* PravidlaKdo;      // whose rules apply
    QLineEdit* TridaSeznamu;  // her class
    QComboBox* TerminZkousky; // none, spring, autumn, a date
    QDateEdit* DatumZkousky;
    QLabel* LhutaSeznamu;     // days left and the list's deadline
    QLineEdit* HledatDilo;    // the filter of the school's list
    QTableWidget* SkolniSeznamTable;
    QPushButton* PridatDilo;
    QPushButton* OdebratDilo;
    QTableWidget* MojeDilaTable;
    QLabel* PocetDel;         // "Vybráno 12 z 20 děl"
    QTableWidget* PravidlaSeznamu;
    QLabel* StavSeznamu;      // the last refusal or saving trouble
    QPushButton* TiskSeznamu;
    QPushButton* PdfSeznamu;
    QPushButton* ZavritSeznam;

    // Reads the school's list and her list again (the rules stay those given).
    void Reload();
    const QStringList& Chosen() const { return list_.titles; }
    // The form she hands in, as printed and saved.
    printing::Printout Form() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddCurrent();
    void RemoveCurrent();
    void FilterSchoolList();
    void TermEdited();
    void ClassEdited();
    void ShowChosen();
    void ShowCheck();
    void ShowTerm();
    void Keep();
    void Tell(const QString& text);

    std::filesystem::path database_;
    verzant::exam_list::ListRules rules_;
    HistoryService& history_;
    verzant::exam_list::SchoolList school_;
    verzant::exam_list::StoredList list_;
    verzant::exam_list::ListCheck check_;
    bool changeable_ = true;
};
