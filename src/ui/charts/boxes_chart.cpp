// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/boxes_chart.h"

#include "engine/grading.h"
#include "practice/leitner.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

namespace {

// Draws one group of bars with their labels under them and counts above.
void DrawBars(QPainter& painter, const QRect& area, const QString& title, const QList<int>& values,
              const QStringList& labels, const QColor& colour)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignCenter, title);
    const QRect bars(area.left(), area.top() + 2 * line, area.width(), area.height() - 4 * line);
    const int highest = std::max(1, *std::max_element(values.begin(), values.end()));
    const int slot = bars.width() / static_cast<int>(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const int height = bars.height() * values[i] / highest;
        const QRect bar(bars.left() + i * slot + slot / 6, bars.bottom() - height, slot * 2 / 3, height);
        painter.fillRect(bar, colour);
        painter.drawText(QRect(bars.left() + i * slot, bar.top() - line, slot, line), Qt::AlignCenter,
                         QString::number(values[i]));
        painter.drawText(QRect(bars.left() + i * slot, bars.bottom() + 2, slot, line), Qt::AlignCenter, labels[i]);
    }
    painter.drawLine(bars.bottomLeft(), bars.bottomRight());
}

} // namespace

BoxesChart::BoxesChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KrabickyGraf"));
    setAccessibleName(QStringLiteral("Krabičky"));
    setMinimumSize(400, 160);
    setFocusPolicy(Qt::StrongFocus); // a screen reader reaches its description
    SetOverview({}, verzant::practice::Today());
}

void BoxesChart::SetOverview(const verzant::practice::BoxesOverview& overview, const QDate& today)
{
    overview_ = overview;
    today_ = today;
    setAccessibleDescription(Description());
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    update();
}

QString BoxesChart::DayLabel(int day) const
{
    if (day == 0)
        return QStringLiteral("dnes");
    if (day == 1)
        return QStringLiteral("zítra");
    return today_.addDays(day).toString(QStringLiteral("d. M."));
}

QString BoxesChart::AxisDayLabel(int day) const
{
    // Seven days never repeat a day of the month, and "18. 12." is too wide
    // for the bar under which it stands.
    return day <= 1 ? DayLabel(day) : today_.addDays(day).toString(QStringLiteral("d."));
}

QString BoxesChart::Description() const
{
    QStringList boxes;
    for (std::size_t box = 0; box < overview_.inBox.size(); ++box)
        boxes.append(QString::number(box + 1) + QStringLiteral(": ") + verzant::WorkCountText(overview_.inBox[box]));
    QStringList days;
    for (int day = 0; day < verzant::practice::kDaysAhead; ++day)
        days.append(DayLabel(day) + u' ' + QString::number(overview_.due[static_cast<std::size_t>(day)]));
    return QStringLiteral("Krabičky: ") + boxes.join(QStringLiteral(", ")) + QStringLiteral("; na řadě: ") +
           days.join(QStringLiteral(", "));
}

void BoxesChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRect area = rect().adjusted(8, 4, -8, -4);
    const int half = area.width() * 5 / 12;

    QList<int> inBox(overview_.inBox.begin(), overview_.inBox.end());
    QStringList boxLabels;
    for (int box = 1; box <= static_cast<int>(inBox.size()); ++box)
        boxLabels.append(QString::number(box));
    DrawBars(painter, QRect(area.left(), area.top(), half, area.height()), QStringLiteral("Díla v krabičkách"), inBox,
             boxLabels, QColor(0, 0, 128));

    QList<int> due(overview_.due.begin(), overview_.due.end());
    QStringList dayLabels;
    for (int day = 0; day < verzant::practice::kDaysAhead; ++day)
        dayLabels.append(AxisDayLabel(day));
    DrawBars(painter, QRect(area.left() + half + 16, area.top(), area.width() - half - 16, area.height()),
             QStringLiteral("Na řadě v příštích 7 dnech"), due, dayLabels, QColor(128, 0, 0));
}
