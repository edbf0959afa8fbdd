// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results_window/results_lines.h"

#include <QWidget>

class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TBitBtn;

// "3 špatné odpovědi, 2 přeskočená díla.": what the window holds.
QString ResultsCountsText(const ResultsLines& lines);

// The results window: the wrong answers and the skipped works of the current
// test. Built on first use, it shows the lines collected so far and then
// follows the main window's additions; closing only hides it. The results
// print from the main window's lines, which outlive the window.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    TForm3(QWidget* owner, const ResultsLines& lines);

    TBitBtn* BitBtn1;
    QGroupBox* GroupBox1;
    QPlainTextEdit* Memo1;
    QGroupBox* GroupBox2;
    QListWidget* ListBox1;
    // Starts a practice test of the misses of the test just evaluated.
    QPushButton* OpakovatChyby;
    QPushButton* TiskVysledku;
    QPushButton* PdfVysledku;
    // Under the lists: the wrong answers that the tolerant judging of names
    // would have accepted, a line each; hidden while there are none.
    QPlainTextEdit* PoznamkaHodnoceni;

    void AddWrongAnswer(const QString& line);
    void AddSkippedWork(const QString& line);
    // The main window added a note under the lists.
    void FormNotesChanged();
    void ClearLines();
    void SetMissesToRepeat(bool available);

    void BitBtn1Click();
    void TiskVysledkuClick();
    void PdfVysledkuClick();

Q_SIGNALS:
    // The window was closed; the main window repaints its background.
    void Closed();
    // "Opakovat chyby" was pressed.
    void RepeatMisses();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The counts of wrong answers and skipped works, in the descriptions.
    void ShowCounts();
    // Shortens the window where the screen is shorter and moves it inside.
    void FitToScreen();
    // Shows the notes under the lists, which give them room.
    void LayOutNotes();

    const ResultsLines& lines_;
    // The height the lists gave up to a short screen.
    int shorter_ = 0;
};
