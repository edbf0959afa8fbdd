// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The success per topic as horizontal bars: the topic's name, a bar of its
// percentage and the number. Widget-free painting (PaintTopicBars) and the
// widget OkruhyGraf that shows it and tells it to screen readers.

#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

namespace verzant::charts {

struct TopicBar {
    QString topic;
    double percent = 0.0;
    int tests = 0;
};

// The height the bars need with the painter's font.
int TopicBarsHeight(const QFontMetrics& metrics, std::size_t bars);
void PaintTopicBars(QPainter& painter, const QRect& area, const std::vector<TopicBar>& bars);
// "Úspěšnost podle okruhů: Romantismus 75,0 % (2 testy), …"
QString TopicBarsDescription(const std::vector<TopicBar>& bars);

} // namespace verzant::charts

class OkruhyGraf : public QWidget {
public:
    explicit OkruhyGraf(QWidget* parent = nullptr);
    void SetBars(std::vector<verzant::charts::TopicBar> bars);
    const std::vector<verzant::charts::TopicBar>& bars() const { return bars_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<verzant::charts::TopicBar> bars_;
};
