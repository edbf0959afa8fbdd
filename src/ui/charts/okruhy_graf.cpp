// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/okruhy_graf.h"

#include "charts/chart_text.h"

#include <QPainter>

namespace verzant::charts {

namespace {

// Picks the Czech plural form: 1 gives "1 test", 2 to 4 give "testy", and the rest, 0 and 22
// included, give "testů".
QString TestsText(int tests)
{
    if (tests == 1)
        return QStringLiteral("1 test");
    if (tests >= 2 && tests <= 4)
        return QStringLiteral("%1 testy").arg(tests);
    return QStringLiteral("%1 testů").arg(tests);
}
} // namespace

int TopicBarsHeight(const QFontMetrics& metrics, std::size_t bars)
{
    // An empty list still gets one row, for the text painted instead of bars. With a font 16
    // pixels high, three bars need 3 * 22 + 4 = 70 pixels.
    return static_cast<int>(std::max<std::size_t>(bars, 1)) * (metrics.height() + 6) + 4;
}

void PaintTopicBars(QPainter& painter, const QRect& area, const std::vector<TopicBar>& bars)
{
    painter.save();
    const QFontMetrics metrics(painter.font());
    // Must stay the row height that TopicBarsHeight counts with, or the last bars fall outside the
    // widget.
    const int row = metrics.height() + 6;
    if (bars.empty()) {
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Zatím žádný test."));
        painter.restore();
        return;
    }
    const int nameWidth = area.width() * 2 / 5;
    const int numberWidth = metrics.horizontalAdvance(QStringLiteral("100.0 %")) + 8;
    const int barLeft = area.left() + nameWidth + 8;
    // The bar gets what the name and the number leave: of 400 pixels with a number 60 wide, 400 -
    // 160 - 8 - 60 = 172. In a very narrow area it keeps 10 pixels and the number runs past the
    // right edge.
    const int barWidth = std::max(10, area.width() - nameWidth - 8 - numberWidth);
    int y = area.top() + 2;
    for (const TopicBar& bar : bars) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(area.left(), y, nameWidth, row), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(bar.topic, Qt::ElideRight, nameWidth));
        painter.fillRect(QRect(barLeft, y + 3, barWidth, row - 6), QColor(230, 230, 230));
        // The filled part lies over the grey track, so it has to be painted second; 75 % of a
        // track of 172 pixels is 129.
        painter.fillRect(QRect(barLeft, y + 3, static_cast<int>(barWidth * bar.percent / 100.0), row - 6),
                         QColor(30, 70, 160));
        painter.drawText(QRect(barLeft + barWidth + 6, y, numberWidth, row), Qt::AlignLeft | Qt::AlignVCenter,
                         PercentText(bar.percent));
        y += row;
    }
    painter.restore();
}

QString TopicBarsDescription(const std::vector<TopicBar>& bars)
{
    if (bars.empty())
        return QStringLiteral("Úspěšnost podle okruhů: zatím žádný test.");
    QStringList parts;
    for (const TopicBar& bar : bars)
        parts.append(QStringLiteral("%1 %2 (%3)").arg(bar.topic, PercentText(bar.percent), TestsText(bar.tests)));
    return QStringLiteral("Úspěšnost podle okruhů: ") + parts.join(QStringLiteral(", ")) + u'.';
}

} // namespace verzant::charts

OkruhyGraf::OkruhyGraf(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OkruhyGraf"));
    setAccessibleName(QStringLiteral("Úspěšnost podle okruhů"));
    setFocusPolicy(Qt::StrongFocus);
    // Gives the empty chart its description and height before any data comes.
    SetBars({});
}

void OkruhyGraf::SetBars(std::vector<verzant::charts::TopicBar> bars)
{
    bars_ = std::move(bars);
    setAccessibleDescription(verzant::charts::TopicBarsDescription(bars_));
    // The minimum keeps a layout from squeezing rows out of sight; updateGeometry then makes the
    // layout ask sizeHint again, as the number of rows may have changed.
    setMinimumHeight(verzant::charts::TopicBarsHeight(fontMetrics(), bars_.size()));
    updateGeometry();
    update();
}

QSize OkruhyGraf::sizeHint() const
{
    return {400, verzant::charts::TopicBarsHeight(fontMetrics(), bars_.size())};
}

void OkruhyGraf::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    verzant::charts::PaintTopicBars(painter, rect().adjusted(4, 0, -4, 0), bars_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence
        // the -1.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
