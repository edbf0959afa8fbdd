// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The success of tests over time: the percentage of every test on a time axis,
// oldest on the left, over the grade bands, with axis labels and a legend. The drawing is
// widget-free (PaintSuccessChart), so that a printed page or another window
// draws the same chart; GrafUspesnosti shows it in a window.

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

namespace verzant::charts {

struct SuccessPoint {
    QDateTime time;
    double percent = 0.0; // 0..100
    bool practice = false; // a practice test, drawn with a marker of its own
};

// Points to draw for a width: at most `maxPoints`; more are averaged in runs
// of consecutive tests, so the trend stays. A run is a practice point only
// when all its tests were.
std::vector<SuccessPoint> ThinPoints(const std::vector<SuccessPoint>& points, int maxPoints);

// Paints the chart of the points (oldest first) into the rectangle, with the
// painter's font for the labels.
void PaintSuccessChart(QPainter& painter, const QRect& area, const std::vector<SuccessPoint>& points);

// "Úspěšnost všech N testů od 3. 10. 2026 do 1. 12. 2026: první 90,0 %, …"
// for a screen reader and the printed page.
QString SuccessDescription(const std::vector<SuccessPoint>& points);

} // namespace verzant::charts

// The chart in a window; its description goes to screen readers.
class GrafUspesnosti : public QWidget {
public:
    explicit GrafUspesnosti(QWidget* parent = nullptr);

    // Oldest first.
    void SetPoints(std::vector<verzant::charts::SuccessPoint> points);
    const std::vector<verzant::charts::SuccessPoint>& points() const { return points_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<verzant::charts::SuccessPoint> points_;
};
