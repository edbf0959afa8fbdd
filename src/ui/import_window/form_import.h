// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "school_list/list_import.h"

#include <QDialog>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The preview of a school's list before it becomes a works database: what
// each column holds (guessed from the headings, changeable), every row with
// its outcome against the works database, the authors of a row typed by the
// teacher, one topic "Školní seznam" or the list's sections as topics, and
// the rows left unresolved. Nothing is made until "Importovat".
class FormImport : public QDialog {
    Q_OBJECT
public:
    FormImport(QWidget* parent, QString listName, verzant::school_list::SheetTable table,
               verzant::school_list::CuratedWorks curated);

    // The imported works database, once "Importovat" was pressed.
    const std::optional<verzant::school_list::ImportedDatabase>& imported() const { return imported_; }

private:
    void Rematch();
    void FillTable();
    void ShowCurrentAuthors();
    void UseTypedAuthors();
    void Import();

    verzant::school_list::SheetTable table_;
    verzant::school_list::CuratedWorks curated_;
    verzant::school_list::ListLayout layout_;
    std::vector<verzant::school_list::RowMatch> matches_;
    std::map<int, std::vector<verzant::school_list::Author>> typed_; // by the list's line
    std::optional<verzant::school_list::ImportedDatabase> imported_;

    std::vector<QComboBox*> columns_;
    QTableWidget* importTable_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* unresolved_ = nullptr;
    QLineEdit* authors_ = nullptr;
    QPushButton* useAuthors_ = nullptr;
    QRadioButton* oneTopic_ = nullptr;
    QRadioButton* sections_ = nullptr;
};

// Asks for the list (.ods, .xlsx, .csv), shows its preview against the works
// databases of file_places::CuratedDatabases(), and gives the imported database's bytes, or
// nothing when the teacher gave up or the list cannot be read (said in a box).
std::optional<std::string> RunImport(QWidget* parent);
// Where RunImport(parent) takes the list from: the file dialog, or a
// chooser of the tests' own (an empty one restores the dialog). An empty
// name: nothing chosen.
using ListChooser = std::function<QString(QWidget* parent)>;
void SetListChooser(ListChooser chooser);
// The same for a list already chosen and the works databases to match
// against (CuratedWorks).
std::optional<std::string> RunImport(QWidget* parent, const std::filesystem::path& list,
                                     const std::vector<std::filesystem::path>& curated);
