// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/finished_test.h"
#include "history/history_store.h"

#include <QWidget>
#include <vector>

class BoxesChart;
class GrafUspesnosti;
class HistoryService;
class OkruhyGraf;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class TBitBtn;
namespace printing {
struct Printout;
}
class TestsModel;

// A topic as the window names it: "(okruh neurčen)" for none.
QString TopicText(const QString& topic);

// The history window: the tests taken (newest first), their success over
// time, the works missed most often, the success per topic and the works of
// the chosen test; the CSV export and deleting the history.
class FormHistorie : public QWidget {
public:
    FormHistorie(QWidget* owner, HistoryService& history);

    // Reads the history again.
    void Reload();
    // When a test was recorded: a hidden window reads it when it is opened.
    void ReloadIfShown();

    QTableView* TestyTable;
    GrafUspesnosti* Graf;
    QTableWidget* ChybyTable;
    OkruhyGraf* Okruhy;
    BoxesChart* Krabicky; // the practice boxes and what comes due
    QTableWidget* DetailTestu;
    QTableWidget* ZkouskyTable; // the rehearsals of the oral exam, the latest first
    QLabel* Stav;
    // Sending to the school's server; hidden without skola.ini.
    QLabel* StavOdeslani;
    QPushButton* OdeslatNyni; // sends what waits at once
    QPushButton* ExportCsv;
    QPushButton* ExportXlsx; // the same tables as one workbook, each cell of its type
    QPushButton* SmazatHistorii;
    QPushButton* TiskHistorie;
    QPushButton* PdfHistorie;
    TBitBtn* Zavrit;

    void ExportCsvClick();
    void ExportXlsxClick();
    void SmazatHistoriiClick();
    void TiskHistorieClick();
    void PdfHistorieClick();
    void ShowChosenTest();
    void ShowSendingState();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowRehearsals(verzant::history::HistoryStore* store);
    // The history as printed, its tests newest first, the latest ones alone
    // when latestTests is not -1.
    printing::Printout PrintedHistory(int latestTests) const;

    HistoryService& history_;
    TestsModel* model_;
};
