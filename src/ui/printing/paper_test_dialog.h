// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <filesystem>
#include <vector>

class QCheckBox;
class QPushButton;
class QSpinBox;

// "Vytisknout test…": how many works the paper test has, and whether it
// goes to the printer or into a PDF.
class PaperTestDialog : public QDialog {
    Q_OBJECT
public:
    enum Choice { Print = 2, Pdf = 3 }; // the dialog's result besides Rejected

    PaperTestDialog(QWidget* parent, int recordsAvailable, int titlesAvailable);

    int Count() const;
    bool AllForms() const;

    QSpinBox* PocetDel;
    QCheckBox* VsechnyTvary;
    QPushButton* TiskTestuTisk;
    QPushButton* TiskTestuPdf;
    QPushButton* TiskTestuStorno;
};

// Asks for the number of works, draws them from the chosen topics (topic k
// is topicSelected[k - 1]; none means the whole works database) and prints
// the test with its key or saves it as a PDF. File errors are reported in a
// box; the draw is seeded from the clock, and the key names the seed.
void PrintPaperTest(QWidget* parent, const std::filesystem::path& database, const std::vector<bool>& topicSelected,
                    const QStringList& topicNames);
