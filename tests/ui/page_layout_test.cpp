// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Print-outs painted page by page: where lines break, where pages break, and
// a PDF stopped half-way.
#include "printing/page_layout.h"
#include "printing/page_printer.h"
#include "printing/printout_job.h"
#include "full_disk.h"
#include "temp_folder.h"
#include "text/file_error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Checks how print-outs are laid out and written: line breaks are measured directly, while whole
// pages go to a PDF that pdftotext turns back into text. NumberedTable() gives rows with a known
// prefix and number, so a test can find and count them in that text, page by page. Later tests
// break the work off through the progress callback, the dialog's button or a lack of disk space.
// Where a PDF can't be finished, the former file must keep its contents.
QStringList PdfPages(const std::filesystem::path& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30'000));
    // pdftotext puts a form feed after each page, so the split leaves an empty piece at the end.
    // It is dropped below because the number of pages is compared with the printed "Strana 1 z N".
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Rows are made on request by a callback. The lambda copies the prefix because it is called after
// this function has returned. Row 0 with the prefix "první " gives "1." and "první 1".
printing::TableBlock NumberedTable(const QString& prefix, int rows)
{
    printing::TableBlock table;
    table.headers = {QStringLiteral("Č."), QStringLiteral("Text")};
    table.widths = {0.2, 0.8};
    table.rows = rows;
    table.row = [prefix](int row) {
        return QStringList{QString::number(row + 1) + u'.', prefix + QString::number(row + 1)};
    };
    return table;
}

} // namespace

// Lines break at blanks only: never after a one-letter word, never inside
// words joined by a no-break space, and each line fits.
TEST(PageLayout, LinesBreakOnlyWhereACzechTextMay)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QFont font(PrintFontFamily());
    font.setPointSizeF(10.5);
    // Measured against the image, so the widths belong to that device's resolution.
    const QFontMetricsF metrics(font, &image);
    const QString seed = QStringLiteral("volba --seed") + QChar(0x00A0) + QStringLiteral("4294967295");
    const QStringList texts = {
        printing::TieShortWords(QStringLiteral("Romeo a Julie, Kytice i Máj, cesta k moři, s láskou v srdci, o lásce, "
                                               "u řeky z hor, A v noci")),
        printing::TieShortWords(QStringLiteral("Číslo losu vytiskne týž test znovu ") + seed +
                                QStringLiteral(" a nic jiného")),
    };
    static const QRegularExpression oneLetterAtEnd(QStringLiteral("(^|\\s)[aikosuvzAIKOSUVZ]$"));
    for (const QString& text : texts) {
        // Starts at the width of the seed pair, since a narrower line would force a cut inside it.
        // Steps of 7 move the breaks through many places in the text.
        for (qreal width = metrics.horizontalAdvance(QStringLiteral("--seed 4294967295")); width < 600; width += 7) {
            const QStringList lines = printing::WrapText(metrics, text, width);
            QString joined = lines.join(u' ');
            // replace() changes the string in place, hence the copy. The lines joined by blanks
            // must give back the whole text, with its no-break spaces turned into plain ones.
            QString expected = text;
            EXPECT_EQ(joined, expected.replace(QChar(0x00A0), u' '));
            for (const QString& line : lines) {
                EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
                EXPECT_FALSE(oneLetterAtEnd.match(line).hasMatch()) << line.toStdString() << " at " << width;
                EXPECT_FALSE(line.endsWith(QStringLiteral("--seed"))) << width;
            }
        }
    }
    // A word wider than the line is the only thing cut.
    const QStringList cut = printing::WrapText(metrics, QStringLiteral("Nejnepravděpodobnějšími"), 40);
    EXPECT_GT(cut.size(), 1);
    // Joined with nothing between them, the pieces must give the word back: no letter lost and no
    // hyphen added.
    EXPECT_EQ(cut.join(QString()), QStringLiteral("Nejnepravděpodobnějšími"));
}

// Wherever the first table ends, the heading of the second stands on the
// page of the second table's header and first row; a long table repeats its
// header on every page and loses no row.
TEST(PageLayout, HeadingsStayWithTheirTablesAndNoRowIsLost)
{
    TempFolder folder;
    // Growing the first table by one row at a time moves the heading down the page and on to the
    // next, so the break is tried at many heights.
    for (int rows = 30; rows <= 110; ++rows) {
        printing::Printout printout;
        printout.title = QStringLiteral("Zkouška");
        printout.owner = QStringLiteral("Jana Nováková");
        printout.blocks.emplace_back(printing::TextBlock{printing::TextKind::Title, QStringLiteral("Nadpis"), {}});
        printout.blocks.emplace_back(NumberedTable(QStringLiteral("první "), rows));
        printout.blocks.emplace_back(
            printing::TextBlock{printing::TextKind::Heading, QStringLiteral("Nejčastější chyby"), {}});
        printout.blocks.emplace_back(NumberedTable(QStringLiteral("druhá "), 3));
        const auto pdf = folder / "zkouska.pdf";
        ASSERT_TRUE(WritePrintoutPdf(printout, pdf));
        const QStringList pages = PdfPages(pdf);
        int firstRows = 0;
        for (qsizetype page = 0; page < pages.size(); ++page) {
            EXPECT_TRUE(pages[page].contains(QStringLiteral("Jana Nováková")));
            EXPECT_TRUE(pages[page].contains(QStringLiteral("Strana %1 z %2").arg(page + 1).arg(pages.size())));
            // Each row of the first table holds "první " once, so a sum other than rows means that
            // some were lost or printed twice.
            firstRows += static_cast<int>(pages[page].count(QStringLiteral("první ")));
            if (pages[page].contains(QStringLiteral("první "))) {
                EXPECT_TRUE(pages[page].contains(QStringLiteral("Text"))) << "the header on every page";
            }
            if (pages[page].contains(QStringLiteral("Nejčastější chyby"))) {
                // The second table has three rows, so "druhá 1" can only be its first.
                EXPECT_TRUE(pages[page].contains(QStringLiteral("druhá 1"))) << rows << pages[page].toStdString();
            }
        }
        EXPECT_EQ(firstRows, rows);
    }
}

// Stopped half-way, the PDF leaves the file as it was.
TEST(PageLayout, AStoppedPdfKeepsTheOldFile)
{
    TempFolder folder;
    const auto pdf = folder.Write("historie.pdf", "stará verze");
    printing::Printout printout;
    printout.blocks.emplace_back(NumberedTable(QStringLiteral("řádek "), 3000));
    int calls = 0;
    EXPECT_FALSE(WritePrintoutPdf(printout, pdf, [&calls](int permille) {
        EXPECT_GE(permille, 0);
        EXPECT_LE(permille, 1000);
        // True for the first 19 calls and false at the 20th, which stops the printing.
        return ++calls < 20;
    }));
    EXPECT_EQ(folder.Read("historie.pdf"), "stará verze");
    // The same print-out without a callback runs to its end and replaces the old file.
    EXPECT_TRUE(WritePrintoutPdf(printout, pdf));
    EXPECT_EQ(PdfPages(pdf).join(u'\n').count(QStringLiteral("řádek ")), 3000);
}

// The work runs off the GUI thread; its progress dialog shows when it takes
// a while, and "Storno" stops it.
TEST(PageLayout, ProgressDialogStopsALongPrintOut)
{
    // Written on the worker thread and read on this one, hence atomic; clicks is touched on the
    // GUI thread alone.
    std::atomic<bool> onWorker{false};
    QTimer poll;
    int clicks = 0;
    // The timer fires while RunWithProgress() keeps events running, which lets the test press a
    // button although the call has not returned. Before the dialog shows, activeModalWidget() may
    // be null, and the cast then gives null too.
    QObject::connect(&poll, &QTimer::timeout, [&clicks]() {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == QStringLiteral("PrubehTisku") && dialog->isVisible()) {
            ++clicks;
            dialog->findChild<QPushButton*>()->click();
        }
    });
    poll.start(50);
    QElapsedTimer timer;
    timer.start();
    const printing::PaintResult result =
        RunWithProgress(nullptr, QStringLiteral("Zkouška"), [&](const printing::Progress& progress) {
            onWorker = QThread::currentThread() != QApplication::instance()->thread();
            // 600 steps of 20 ms take at least 12 seconds unless progress() returns false, which
            // leaves the dialog time to appear and be clicked.
            for (int step = 0; step < 600; ++step) {
                if (!progress(step))
                    return printing::PaintResult::Cancelled;
                QThread::msleep(20);
            }
            return printing::PaintResult::Painted;
        });
    EXPECT_EQ(result, printing::PaintResult::Cancelled);
    EXPECT_TRUE(onWorker);
    EXPECT_GE(clicks, 1);
    EXPECT_LT(timer.elapsed(), 6000) << "stopped long before its 12 seconds";
}

// A disk filled to its last byte: the PDF is refused with the system's
// reason in Czech, the old file stays whole and no temporary file is left.
TEST(PageLayout, AFullDiskKeepsTheOldPdfAndSaysWhy)
{
    FullDisk disk;
    // Where the full disk can't be set up, the test is skipped with the reason instead of failing.
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    const auto pdf = disk.path() / "historie.pdf";
    // The old file has to be written before the disk is filled, since there is no room afterwards.
    TempFolder::WriteFile(pdf, "stará verze");
    ASSERT_TRUE(disk.Fill());
    printing::Printout printout;
    printout.blocks.emplace_back(NumberedTable(QStringLiteral("řádek "), 2000));
    // The second attempt must fail in the same way, which shows that the first one left the disk
    // and the old file unchanged.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            WritePrintoutPdf(printout, pdf);
            // Records a failure without leaving the test, so the checks on the old file still run.
            ADD_FAILURE() << "written on a full disk";
        } catch (const verzant::FileError& error) {
            EXPECT_NE(std::string(error.what()).find("nelze zapsat: na disku není místo."), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(TempFolder::ReadFile(pdf), "stará verze");
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(disk.path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"filler", "historie.pdf"}));
    }
}
