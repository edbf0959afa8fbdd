// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The history on paper for N generated tests (the argument; 5,000 unless
// given): the window's rows copied for the print-out, then the PDF laid out,
// painted and written on a worker thread as "Uložit jako PDF…" does it, beside
// its floor in the same run: Qt's PDF writer painting the same number of
// pages with the same number of cells of fixed text. Prints the seconds, the
// ratio, the pages, and the resident memory the print-out added at its peak.
// Run one size per process, so that each peak is its own; a second argument
// keeps a copy of the PDF there, a third one of the history.

#include "history_generator.h"
#include "history_window/form_historie.h"
#include "services/history_service.h"
#include "printing/history_document.h"
#include "printing/page_printer.h"
#include "printing/printout_job.h"
#include "charts/graf_uspesnosti.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The floor: the same pages and cells of fixed text, painted straight.
double FloorSeconds(int pages, int cellsPerPage, const fs::path& file)
{
    QElapsedTimer timer;
    timer.start();
    QFile out(QString::fromStdString(file.string()));
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(A4Layout());
    QPainter painter(&writer);
    QFont font(PrintFontFamily());
    font.setPointSizeF(10);
    painter.setFont(font);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int cell = 0; cell < cellsPerPage; ++cell)
            painter.drawText(QPointF(100 + (cell % 7) * 280, 100 + (cell / 7) * 60), QStringLiteral("17 / 3"));
    }
    painter.end();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int tests = argc > 1 ? std::atoi(argv[1]) : 5000;
    std::random_device device;
    const fs::path folder = fs::temp_directory_path() / ("verzant-printout-bench-" + std::to_string(device()));
    fs::create_directories(folder);
    const fs::path history = folder / "historie.sqlite";
    verzant::bench::GenerateHistory(history, tests);
    HistoryService::Instance().SetPlace([history] { return history; });

    double copySeconds = 0;
    double writeSeconds = 0;
    long peakAdded = 0;
    int pages = 0;
    {
        FormHistorie window(nullptr, HistoryService::Instance());
        window.show();
        QApplication::processEvents();
        const long before = ResidentKilobytes();
        std::atomic<bool> measuring{true};
        std::atomic<long> peak{before};
        std::thread sampler([&]() {
            while (measuring) {
                peak = std::max(peak.load(), ResidentKilobytes());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        QElapsedTimer timer;
        timer.start();
        const printing::Printout printout = HistoryPrintout(window.Graf->points(), *window.TestyTable->model(),
                                                            *window.ChybyTable->model(), QStringLiteral("Jana Nováková"));
        copySeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        RunWithProgress(nullptr, QStringLiteral("bench"), [&](const printing::Progress& progress) {
            return WritePrintoutPdf(printout, folder / "historie.pdf", progress) ? printing::PaintResult::Painted
                                                                                : printing::PaintResult::Cancelled;
        });
        writeSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        measuring = false;
        sampler.join();
        peakAdded = peak - before;
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {QString::fromStdString((folder / "historie.pdf").string())});
        info.waitForFinished();
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("Pages:")))
                pages = line.section(u':', 1).trimmed().toInt();
    }
    const double floor = FloorSeconds(pages, 7 * 45, folder / "floor.pdf");
    std::printf("tests %d: pages %d, rows copied %.2f s, PDF written %.2f s, floor %.2f s, ratio %.2f, "
                "PDF %.1f MB, resident memory added at the peak %.1f MB\n",
                tests, pages, copySeconds, writeSeconds, floor, writeSeconds / floor,
                static_cast<double>(fs::file_size(folder / "historie.pdf")) / 1e6,
                static_cast<double>(peakAdded) / 1024.0);
    HistoryService::Instance().Reset();
    if (argc > 2) // a copy of the PDF to look at
        fs::copy_file(folder / "historie.pdf", argv[2], fs::copy_options::overwrite_existing);
    if (argc > 3) // and of the history, to open in the program
        fs::copy_file(history, argv[3], fs::copy_options::overwrite_existing);
    fs::remove_all(folder);
    return 0;
}
