// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/random_source.h"
#include "mock_exam/exam_clock.h"
#include "mock_exam/exam_draw.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HistoryService;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class TBitBtn;

// "Zkouška nanečisto": one work of the student's list drawn by lot, the
// preparation clock and then the exam clock, each spoken at one minute left
// and at its end, and the exam sheet's parts ticked as she covers them. Each
// draw is kept in the history as it goes. Large enough to read across a
// classroom with "Velké písmo".
class FormZkouska : public QWidget {
    Q_OBJECT
public:
    // The student's list, read at each draw; throws verzant::FileError.
    using WorksSource = std::function<verzant::mock_exam::DrawList()>;
    FormZkouska(QWidget* owner, HistoryService& history, WorksSource works);
    ~FormZkouska() override;

    QLabel* DiloZkousky;    // the work drawn
    QLabel* AutorZkousky;   // its authors, genre and group
    QLabel* CasZkousky;     // the clock
    QGroupBox* OsnovaZkousky;
    std::array<QCheckBox*, 7> casti{}; // the sheet's parts, OsnovaCast1 .. OsnovaCast7
    QPushButton* Losovat;
    QPushButton* Pozastavit;
    QPushButton* ZacitZkousku;
    QPushButton* Ukoncit;
    QPushButton* VelkePismo;
    QLabel* Stav;
    TBitBtn* Zavrit;

    void LosovatClick();
    void PozastavitClick();
    void ZacitZkouskuClick();
    void UkoncitClick();
    void VelkePismoClick();
    // Says the time left (F6), the focus staying where it is.
    void SpeakTimeLeft();

Q_SIGNALS:
    // A rehearsal was kept in the history (drawn, ticked or ended).
    void RehearsalKept();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Running() const;
    void Tick();
    void ShowClock();
    void ShowButtons();
    void Say(const QString& news);
    void SaveProgress(bool ended);
    void EndRehearsal(const QString& news);
    QString CoveredText() const;
    void ApplyTextSize();
    void SetTextScale(double scale);
    void FitClockToWidth();

    HistoryService& history_;
    WorksSource works_;
    QElapsedTimer elapsed_;
    std::unique_ptr<verzant::mock_exam::ExamClock> clock_;
    QTimer* ticker_;
    verzant::RandomSource random_;
    QString rehearsalId_; // empty when the history could not keep the draw
    int baseFontSize_ = 0;
    double clockPointSize_ = 30;
    qint64 lastSaveMs_ = 0;
};
