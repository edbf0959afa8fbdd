// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/practice_boxes.h"

#include <QDate>
#include <QWidget>

// The practice boxes as bars: how many works sit in each box, and how many
// come due today (overdue included) and on each of the next days.
class BoxesChart : public QWidget {
public:
    explicit BoxesChart(QWidget* parent = nullptr);

    void SetOverview(const verzant::practice::BoxesOverview& overview, const QDate& today);
    const verzant::practice::BoxesOverview& overview() const { return overview_; }

    // What a screen reader says: "Krabičky: 1: 3 díla, …; na řadě: dnes 3, …".
    QString Description() const;

    QSize sizeHint() const override { return {520, 220}; }

    // What the bar under the point holds and what comes next for its works;
    // empty away from the bars.
    QString BarToolTip(const QPoint& at) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Groups {
        QRect boxes;
        QRect days;
    };
    Groups GroupAreas() const;

    // "dnes", "zítra", then the day with its date ("po 5. 1.").
    QString DayLabel(int day) const;
    QString AxisDayLabel(int day) const;

    verzant::practice::BoxesOverview overview_;
    QDate today_;
};
