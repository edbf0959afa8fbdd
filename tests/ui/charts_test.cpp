// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history's charts: the success on a time axis with its newest point
// whole, descriptions a Czech reader reads one way, the boxes' day labels
// and tooltips.
#include "charts/boxes_chart.h"
#include "charts/graf_uspesnosti.h"
#include "charts/okruhy_graf.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using verzant::charts::SuccessPoint;

namespace {

// The middles of the runs of columns holding a practice marker's colour.
std::vector<int> MarkerColumns(const QImage& image)
{
    std::vector<int> middles;
    int runStart = -1;
    for (int x = 0; x <= image.width(); ++x) {
        bool marked = false;
        for (int y = 0; x < image.width() && y < image.height() && !marked; ++y)
            marked = image.pixelColor(x, y) == QColor(200, 90, 0);
        if (marked && runStart < 0)
            runStart = x;
        if (!marked && runStart >= 0) {
            middles.push_back((runStart + x - 1) / 2);
            runStart = -1;
        }
    }
    return middles;
}

} // namespace

// Two tests a minute apart stand together, the third two days later far to
// the right, and the newest marker is whole inside the plot.
TEST(Charts, SuccessChartPlacesTestsInTimeWithTheNewestPointInside)
{
    const QDateTime start(QDate(2027, 1, 1), QTime(10, 0));
    const std::vector<SuccessPoint> points{{start, 50, true}, {start.addSecs(60), 60, true},
                                           {start.addDays(2), 70, true}};
    QImage image(600, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        verzant::charts::PaintSuccessChart(painter, image.rect(), points);
    }
    // The legend's own marker, then the two tests a minute apart as one
    // mark, then the third far to the right.
    const std::vector<int> markers = MarkerColumns(image);
    ASSERT_EQ(markers.size(), 3u) << "spaced by test number, the three markers stand apart";
    EXPECT_GT(markers[2] - markers[1], 300);
    // The newest marker is whole: its colour ends before the grade labels.
    int rightmost = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 30; y < image.height() - 20; ++y)
            if (image.pixelColor(x, y) == QColor(200, 90, 0))
                rightmost = std::max(rightmost, x);
    const int plotRight = image.width() - 1 - QFontMetrics(QFont(), &image).horizontalAdvance(QStringLiteral("5")) - 8;
    EXPECT_LT(rightmost, plotRight);
}

TEST(Charts, DescriptionsUseTheCzechDecimalCommaAndSayWhatTheyCount)
{
    const QDateTime start(QDate(2027, 1, 3), QTime(10, 0));
    const std::vector<SuccessPoint> two{{start.addDays(-2), 90, false}, {start, 72.5, false}};
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(verzant::charts::SuccessDescription(two),
              QStringLiteral("Úspěšnost všech 2 testů od 1. 1. 2027 do 3. 1. 2027: první 90,0%1%, poslední 72,5%1%, "
                             "průměr 81,3%1%, nejlepší 90,0%1%, nejhorší 72,5%1%.")
                  .arg(nbsp));
    EXPECT_EQ(verzant::charts::SuccessDescription({two.back()}),
              QStringLiteral("Úspěšnost jediného testu (3. 1. 2027): 72,5%1%.").arg(nbsp));
    EXPECT_EQ(verzant::charts::TopicBarsDescription({{QStringLiteral("Romantismus"), 75, 2}}),
              QStringLiteral("Úspěšnost podle okruhů: Romantismus 75,0%1% (2 testy).").arg(nbsp));
}

// The days read as days ("út 5. 1."), and every bar tells what it holds.
TEST(Charts, BoxesChartNamesItsDaysAndExplainsEveryBar)
{
    BoxesChart chart;
    chart.resize(chart.sizeHint());
    verzant::practice::BoxesOverview overview;
    overview.inBox = {4, 3, 2, 1, 5};
    overview.due = {2, 0, 1, 0, 0, 0, 3};
    chart.SetOverview(overview, QDate(2027, 1, 3)); // a Sunday
    EXPECT_TRUE(chart.Description().contains(QStringLiteral("dnes 2, zítra 0, út 5. 1. 1, st 6. 1. 0")))
        << chart.Description().toStdString();
    EXPECT_TRUE(chart.Description().contains(QStringLiteral("so 9. 1. 3"))) << chart.Description().toStdString();
    QStringList tips;
    const int y = chart.height() - 2 * chart.fontMetrics().height();
    for (int x = 0; x < chart.width(); ++x) {
        const QString tip = chart.BarToolTip(QPoint(x, y));
        if (!tip.isEmpty() && (tips.isEmpty() || tips.constLast() != tip))
            tips.append(tip);
    }
    ASSERT_EQ(tips.size(), 12) << tips.join(u'\n').toStdString();
    EXPECT_TRUE(tips[0].startsWith(QStringLiteral("Krabička 1: 4 díla. Správná odpověď posune dílo do krabičky 2; "
                                                  "na řadě bude za 2 dny.")))
        << tips[0].toStdString();
    EXPECT_TRUE(tips[2].contains(QStringLiteral("za 7 dní"))) << tips[2].toStdString();
    EXPECT_TRUE(tips[3].contains(QStringLiteral("za 14 dní"))) << tips[3].toStdString();
    EXPECT_TRUE(tips[4].startsWith(QStringLiteral("Krabička 5: 5 děl."))) << tips[4].toStdString();
    EXPECT_TRUE(tips[5].contains(QStringLiteral("Procvičit chyby"))) << tips[5].toStdString();
    EXPECT_EQ(tips[11], QStringLiteral("so 9. 1.: na řadu přijdou 3 díla."));
    EXPECT_EQ(tips[7], QStringLiteral("út 5. 1.: na řadu přijde 1 dílo."));
    EXPECT_EQ(tips[8], QStringLiteral("st 6. 1.: na řadu přijde 0 děl."));
    EXPECT_FALSE(chart.toolTip().isEmpty());
}
