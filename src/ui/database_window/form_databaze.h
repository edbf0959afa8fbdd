// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "works_editing/works_checks.h"
#include "works_editing/works_document.h"
#include "works_editing/works_edits.h"
#include "works_editing/works_filter.h"

#include <QStringList>
#include <QUndoStack>
#include <QWidget>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class WorksTableModel;

// The works editor: the topics and works of the works database in a table
// with a search as you type, a work's fields below it, the checks of
// `verzant --check` at their rows, undo and redo, and saving in the file's
// own encoding with a dated backup.
class FormDatabaze : public QWidget {
    Q_OBJECT
public:
    explicit FormDatabaze(QWidget* owner);

    // Reads the file anew; the undo history starts empty.
    void OpenFile(const std::filesystem::path& file);
    // A whole database made elsewhere (an import), shown as not saved yet.
    void OpenUnsaved(std::string_view bytes);
    // The document as it would be saved.
    std::string CurrentBytes() const;
    const verzant::works_editing::WorksDocument& Document() const { return document_; }
    QUndoStack& UndoStack() { return stack_; }
    // Saves where the program's rules say; false when not saved (refused,
    // cancelled, or failed with a message).
    bool Save();
    // Off while a test runs: the test draws from the file the save would replace.
    void SetSaveAllowed(bool allowed);

    QTableView* DilaTable;
    QLineEdit* FiltrDel;
    QLineEdit* NazevDila;
    QLineEdit* AutoriDila;
    QComboBox* ZanrDila;
    QComboBox* SkupinaDila;
    QLineEdit* RokDila;
    QPushButton* ZmenitDilo;
    QLabel* ProblemDila;
    QLabel* StavKontroly;
    QPushButton* PridatDilo;
    QPushButton* SmazatDilo;
    QPushButton* PridatOkruh;
    QPushButton* NahoruDilo;
    QPushButton* DoluDilo;
    QPushButton* ZpetUpravy;
    QPushButton* ZnovuUpravy;
    QPushButton* ImportSeznamu;
    QPushButton* ExportSeznamu;
    QPushButton* UlozitDatabazi;
    QPushButton* Zavrit;
    QTimer* KontrolaTimer; // the checks run once the typing pauses

    void PridatDiloClick();
    void SmazatDiloClick();
    void PridatOkruhClick();
    void ZmenitDiloClick();
    void Move(int step);

Q_SIGNALS:
    void ImportRequested();
    void ExportRequested(const QStringList& topicNames); // the chosen topic, or every topic
    // The database was written to its file.
    void Saved();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Reopen(verzant::works_editing::WorksDocument document, bool saved);
    void Refresh();
    void ShowRows();
    void RunChecks();
    void ShowProblems(const std::vector<verzant::works_editing::PlacedProblem>& problems);
    void ShowCurrent();
    void GoTo(const verzant::works_editing::Place& place);
    verzant::works_editing::Place Current() const;
    QStringList ChosenTopics() const;

    verzant::works_editing::WorksDocument document_;
    QUndoStack stack_;
    verzant::works_editing::WorksEdits edits_{document_, stack_};
    verzant::works_editing::WorksFilter filter_;
    WorksTableModel* model_;
    int errors_ = 0;
    int checkGeneration_ = 0; // of the last check started
    int checkedGeneration_ = 0; // of the check shown
    bool saveAllowed_ = true;
};
