// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/graf_uspesnosti.h"

#include "charts/chart_text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace verzant::charts {

namespace {

// The grade bands: the lowest percentage of grades 1 to 5 (18, 16, 14 and 12
// good answers of 20) and a pale colour each.
struct Band {
    double from;
    double to;
    const char* grade;
    QColor colour;
};
const std::array<Band, 5> kBands{{
    {90, 100, "1", QColor(214, 240, 214)},
    {80, 90, "2", QColor(228, 244, 208)},
    {70, 80, "3", QColor(248, 244, 204)},
    {60, 70, "4", QColor(250, 228, 204)},
    {0, 60, "5", QColor(248, 212, 212)},
}};

const QColor kLine(30, 70, 160);
const QColor kPractice(200, 90, 0);

QString DateText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("d. M. yyyy"));
}

void DrawMarker(QPainter& painter, QPointF at, bool practice, qreal size)
{
    painter.setPen(Qt::NoPen);
    if (practice) {
        painter.setBrush(kPractice);
        painter.drawRect(QRectF(at.x() - size, at.y() - size, 2 * size, 2 * size));
    } else {
        painter.setBrush(kLine);
        painter.drawEllipse(at, size, size);
    }
}

} // namespace

std::vector<SuccessPoint> ThinPoints(const std::vector<SuccessPoint>& points, int maxPoints)
{
    maxPoints = std::max(maxPoints, 1);
    if (points.size() <= static_cast<std::size_t>(maxPoints))
        return points;
    std::vector<SuccessPoint> thinned;
    thinned.reserve(static_cast<std::size_t>(maxPoints));
    const std::size_t count = points.size();
    for (int run = 0; run < maxPoints; ++run) {
        const std::size_t begin = count * static_cast<std::size_t>(run) / static_cast<std::size_t>(maxPoints);
        const std::size_t end = count * static_cast<std::size_t>(run + 1) / static_cast<std::size_t>(maxPoints);
        double sum = 0;
        bool practice = true;
        for (std::size_t i = begin; i < end; ++i) {
            sum += points[i].percent;
            practice = practice && points[i].practice;
        }
        thinned.push_back({points[end - 1].time, sum / static_cast<double>(end - begin), practice});
    }
    return thinned;
}

void PaintSuccessChart(QPainter& painter, const QRect& area, const std::vector<SuccessPoint>& points)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(painter.font());
    const int line = metrics.height();
    const int left = area.left() + metrics.horizontalAdvance(QStringLiteral("100 %")) + 8;
    const int right = area.right() - metrics.horizontalAdvance(QStringLiteral("5")) - 8;
    const int top = area.top() + line + 8; // the legend above
    const int bottom = area.bottom() - line - 6; // the dates below
    const QRect plot(QPoint(left, top), QPoint(right, bottom));
    if (plot.width() < 10 || plot.height() < 10) {
        painter.restore();
        return;
    }
    const auto yOf = [&plot](double percent) { return plot.bottom() - percent / 100.0 * plot.height(); };

    // The grade bands with their grades on the right.
    for (const Band& band : kBands) {
        const QRectF rect(plot.left(), yOf(band.to), plot.width(), yOf(band.from) - yOf(band.to));
        painter.fillRect(rect, band.colour);
        painter.setPen(Qt::darkGray);
        painter.drawText(QRectF(plot.right() + 4, rect.top(), area.right() - plot.right() - 4, rect.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(band.grade));
    }
    // The percentage axis.
    painter.setPen(Qt::black);
    for (int percent = 0; percent <= 100; percent += 20) {
        const qreal y = yOf(percent);
        painter.setPen(QColor(160, 160, 160));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - line / 2.0, left - area.left() - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 %").arg(percent));
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // The legend.
    const qreal marker = std::max(2.0, line / 5.0);
    qreal x = plot.left();
    const qreal legendMiddle = area.top() + 2 + line / 2.0;
    const auto legendItem = [&](bool practice, const QString& text) {
        DrawMarker(painter, QPointF(x + marker, legendMiddle), practice, marker);
        painter.setPen(Qt::black);
        const int width = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x + 2 * marker + 4, area.top() + 2, width + 2, line), Qt::AlignLeft, text);
        x += 2 * marker + 4 + width + 16;
    };
    legendItem(false, QStringLiteral("test"));
    legendItem(true, QStringLiteral("procvičování"));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, area.top() + 2, std::max<qreal>(0, area.right() - x), line), Qt::AlignLeft,
                     QStringLiteral("pozadí: pásma známek 1–5"));

    if (points.empty()) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("Zatím žádný test."));
        painter.restore();
        return;
    }

    // A time axis, oldest on the left: a point stands where its test was
    // taken, at most one point per 3 pixels, and the first and the newest
    // points stay whole inside the plot.
    const std::vector<SuccessPoint> shown = ThinPoints(points, std::max(2, plot.width() / 3));
    const qreal size = shown.size() > 100 ? 1.5 : marker;
    const qreal inset = size + 3;
    const qint64 first = points.front().time.toMSecsSinceEpoch();
    const qint64 span = points.back().time.toMSecsSinceEpoch() - first;
    const auto xAt = [&](const QDateTime& time) {
        if (span <= 0)
            return plot.left() + plot.width() / 2.0;
        return plot.left() + inset +
               (plot.width() - 2 * inset) * static_cast<double>(time.toMSecsSinceEpoch() - first) /
                   static_cast<double>(span);
    };
    QPainterPath path;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QPointF at(xAt(shown[i].time), yOf(shown[i].percent));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    painter.setPen(QPen(kLine, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    for (const SuccessPoint& point : shown)
        DrawMarker(painter, QPointF(xAt(point.time), yOf(point.percent)), point.practice, size);

    // The dates under the axis: the first and the newest test's, and between
    // them as many evenly spaced dates as fit, each under its place in time.
    painter.setPen(Qt::black);
    const qreal dateWidth = metrics.horizontalAdvance(QStringLiteral("30. 12. 2026")) + 16;
    const QRectF dates(plot.left(), plot.bottom() + 4, plot.width(), line);
    painter.drawText(dates, span > 0 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop,
                     DateText(points.front().time));
    if (span > 0) {
        painter.drawText(dates, Qt::AlignRight | Qt::AlignTop, DateText(points.back().time));
        const int between = std::min<qint64>(static_cast<int>(plot.width() / dateWidth) - 2, span / 86'400'000);
        for (int k = 1; k <= between; ++k) {
            const QDateTime time = QDateTime::fromMSecsSinceEpoch(first + span * k / (between + 1));
            const qreal x = xAt(time);
            painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3));
            painter.drawText(QRectF(x - dateWidth / 2, plot.bottom() + 4, dateWidth, line), Qt::AlignHCenter | Qt::AlignTop,
                             DateText(time));
        }
    }
    painter.restore();
}

QString SuccessDescription(const std::vector<SuccessPoint>& points)
{
    if (points.empty())
        return QStringLiteral("Úspěšnost: zatím žádný test.");
    if (points.size() == 1)
        return QStringLiteral("Úspěšnost jediného testu (%1): %2.")
            .arg(DateText(points.front().time), PercentText(points.front().percent));
    double sum = 0;
    double best = 0;
    double worst = 100;
    for (const SuccessPoint& point : points) {
        sum += point.percent;
        best = std::max(best, point.percent);
        worst = std::min(worst, point.percent);
    }
    return QStringLiteral("Úspěšnost všech %1 testů od %2 do %3: první %4, poslední %5, průměr %6, nejlepší %7, "
                          "nejhorší %8.")
        .arg(QString::number(points.size()), DateText(points.front().time), DateText(points.back().time),
             PercentText(points.front().percent), PercentText(points.back().percent),
             PercentText(sum / static_cast<double>(points.size())), PercentText(best), PercentText(worst));
}

} // namespace verzant::charts

GrafUspesnosti::GrafUspesnosti(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GrafUspesnosti"));
    setAccessibleName(QStringLiteral("Graf úspěšnosti"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 180);
    SetPoints({});
}

void GrafUspesnosti::SetPoints(std::vector<verzant::charts::SuccessPoint> points)
{
    points_ = std::move(points);
    setAccessibleDescription(verzant::charts::SuccessDescription(points_));
    update();
}

void GrafUspesnosti::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    verzant::charts::PaintSuccessChart(painter, rect().adjusted(4, 4, -4, -4), points_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
