// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/boxes_chart.h"

#include "charts/chart_text.h"

#include "engine/grading.h"
#include "practice/leitner.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

// Where the bars of a group stand: below the title and the counts, above
// their labels of up to two lines.
QRect BarsArea(const QRect& area, int line)
{
    return QRect(area.left(), area.top() + 2 * line, area.width(), area.height() - 5 * line);
}

// Draws one group of bars with their labels under them and counts above.
void DrawBars(QPainter& painter, const QRect& area, const QString& title, const QList<int>& values,
              const QStringList& labels, const QColor& colour)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignCenter, title);
    const QRect bars = BarsArea(area, line);
    const int highest = std::max(1, *std::max_element(values.begin(), values.end()));
    const int slot = bars.width() / static_cast<int>(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const int height = bars.height() * values[i] / highest;
        const QRect bar(bars.left() + i * slot + slot / 6, bars.bottom() - height, slot * 2 / 3, height);
        painter.fillRect(bar, colour);
        painter.drawText(QRect(bars.left() + i * slot, bar.top() - line, slot, line), Qt::AlignCenter,
                         QString::number(values[i]));
        painter.drawText(QRect(bars.left() + i * slot, bars.bottom() + 2, slot, 2 * line), Qt::AlignHCenter | Qt::AlignTop,
                         labels[i]);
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
    setToolTip(QStringLiteral("Každé špatně určené nebo přeskočené dílo přijde do krabičky 1 a je hned na řadě. "
                              "Správná odpověď ho posune o krabičku výš a odloží: o 2, 4, 7 a 14 dní; "
                              "z krabičky 5 je naučené. Chyba ho vrátí do krabičky 1."));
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
    return verzant::charts::WeekdayDateText(today_.addDays(day));
}

QString BoxesChart::AxisDayLabel(int day) const
{
    // Two lines under a narrow bar: the day, then its date, so that "5. 1."
    // is never read as a box's number.
    const QDate date = today_.addDays(day);
    return (day <= 1 ? DayLabel(day) : verzant::charts::WeekdayText(date)) + u'\n' +
           date.toString(QStringLiteral("d. M."));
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

BoxesChart::Groups BoxesChart::GroupAreas() const
{
    const QRect area = rect().adjusted(8, 4, -8, -4);
    const int half = area.width() * 5 / 12;
    return {QRect(area.left(), area.top(), half, area.height()),
            QRect(area.left() + half + 16, area.top(), area.width() - half - 16, area.height())};
}

QString BoxesChart::BarToolTip(const QPoint& at) const
{
    const int line = fontMetrics().height();
    const Groups groups = GroupAreas();
    const auto slotAt = [&](const QRect& group, int count) {
        const QRect bars = BarsArea(group, line).adjusted(0, -line, 0, 2 * line + 2);
        if (!bars.contains(at) || count <= 0)
            return -1;
        return std::min(count - 1, (at.x() - bars.left()) / std::max(1, bars.width() / count));
    };
    const int box = slotAt(groups.boxes, static_cast<int>(overview_.inBox.size()));
    if (box >= 0) {
        const int number = box + 1;
        const QString works =
            verzant::WorkCountText(overview_.inBox[static_cast<std::size_t>(box)]);
        if (number == verzant::practice::kLastBox)
            return QStringLiteral("Krabička %1: %2. Správná odpověď dílo z krabiček vyřadí: je naučené.")
                .arg(number)
                .arg(works);
        const int pause = verzant::practice::PauseDays(number + 1);
        return QStringLiteral("Krabička %1: %2. Správná odpověď posune dílo do krabičky %3; na řadě bude za %4 %5. "
                              "Chyba ho vrátí do krabičky 1.")
            .arg(number)
            .arg(works)
            .arg(number + 1)
            .arg(pause)
            .arg(pause <= 4 ? QStringLiteral("dny") : QStringLiteral("dní"));
    }
    const int day = slotAt(groups.days, verzant::practice::kDaysAhead);
    if (day >= 0) {
        const QString works = verzant::WorkCountText(overview_.due[static_cast<std::size_t>(day)]);
        if (day == 0)
            return QStringLiteral("Dnes na řadě: %1 (i ta, která čekala déle). Procvičíte je v nabídce Historie, "
                                  "Procvičit chyby.")
                .arg(works);
        const int count = overview_.due[static_cast<std::size_t>(day)];
        return QStringLiteral("%1: na řadu %2 %3.")
            .arg(DayLabel(day), count >= 2 && count <= 4 ? QStringLiteral("přijdou") : QStringLiteral("přijde"), works);
    }
    return {};
}

bool BoxesChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = BarToolTip(help->pos());
        if (tip.isEmpty())
            QToolTip::showText(help->globalPos(), toolTip(), this);
        else
            QToolTip::showText(help->globalPos(), tip, this, QRect(help->pos(), QSize(1, 1)));
        return true;
    }
    return QWidget::event(event);
}

void BoxesChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const Groups groups = GroupAreas();

    QList<int> inBox(overview_.inBox.begin(), overview_.inBox.end());
    QStringList boxLabels;
    for (int box = 1; box <= static_cast<int>(inBox.size()); ++box)
        boxLabels.append(QString::number(box));
    DrawBars(painter, groups.boxes, QStringLiteral("Díla v krabičkách"), inBox, boxLabels, QColor(0, 0, 128));

    QList<int> due(overview_.due.begin(), overview_.due.end());
    QStringList dayLabels;
    for (int day = 0; day < verzant::practice::kDaysAhead; ++day)
        dayLabels.append(AxisDayLabel(day));
    DrawBars(painter, groups.days, QStringLiteral("Na řadě v příštích 7 dnech"), due, dayLabels, QColor(128, 0, 0));
}
