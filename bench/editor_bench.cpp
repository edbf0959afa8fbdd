// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The works editor, each figure beside its floor in the same run:
//  - opening the shipped database, from the window's construction to its
//    first frame, beside the program's own start-up (`verzant
//    --quit-after-show`);
//  - saving a database of RECORDS records (the document written, the backup
//    and the file replaced whole, synced), beside `cat FILE > COPY` in the
//    same folder;
//  - each key press in the search on that database, from the key to the
//    table's rows shown, beside one frame (16 ms).
//
//   verzant_editor_bench [RECORDS [FOLDER]]   (FOLDER: where the files go, /tmp by default)
#include "database_window/form_databaze.h"
#include "temp_folder.h"
#include "works_editing/works_document.h"
#include "works_editing/works_save.h"
#include "works_generator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int records = arguments.size() > 1 ? arguments[1].toInt() : 1000000;
    const std::filesystem::path base = arguments.size() > 2 ? arguments[2].toStdString() : "/tmp";
    const std::filesystem::path folder = base / ("verzant-editor-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    // 1. Opening the shipped database.
    std::vector<double> starts;
    for (int run = 0; run < 11; ++run) {
        QProcess program;
        QElapsedTimer started;
        started.start();
        program.start(QStringLiteral(VERZANT_PROGRAM), {QStringLiteral("--quit-after-show")});
        program.waitForFinished(30000);
        starts.push_back(started.nsecsElapsed() / 1e6);
    }
    std::vector<double> opens;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer opened;
        opened.start();
        FormDatabaze editor(nullptr);
        editor.OpenFile(VERZANT_SHIPPED_DATABASE);
        editor.show();
        editor.repaint();
        app.processEvents();
        opens.push_back(opened.nsecsElapsed() / 1e6);
    }
    std::printf("open shipped database: %.1f ms, program start-up %.1f ms, ratio %.2f\n", Median(opens),
                Median(starts), Median(opens) / Median(starts));

    // 2. Saving RECORDS records.
    const auto file = folder / "verzant.ini";
    const auto generated = verzant::bench::GenerateWorksDatabase(file, records);
    const std::string bytes = ReadFile(file);
    verzant::works_editing::WorksDocument document = verzant::works_editing::WorksDocument::FromBytes(bytes);
    {
        const auto fresh = verzant::works_editing::WorksDocument::FromBytes(bytes);
        QElapsedTimer timer;
        timer.start();
        const std::size_t size = fresh.Bytes().size();
        std::printf("serializing %zu bytes: %.1f ms\n", size, timer.nsecsElapsed() / 1e6);
    }
    std::vector<double> cats;
    std::vector<double> saves;
    const std::string cat = "cat '" + file.string() + "' > '" + (folder / "copy.ini").string() + "'";
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (std::system(cat.c_str()) != 0)
            return 2;
        cats.push_back(timer.nsecsElapsed() / 1e6);
        std::filesystem::remove(folder / "copy.ini");
        timer.restart();
        // As the editor saves: the bytes of its last check, serialized anew
        // on the first run.
        const auto saved = verzant::works_editing::SaveDatabase(
            file, document.Bytes(), QDateTime(QDate(2027, 1, 3), QTime(9, run)));
        saves.push_back(timer.nsecsElapsed() / 1e6);
        std::filesystem::remove(*saved.backup);
    }
    if (ReadFile(file) != bytes)
        return 3;
    std::printf("save %d records (%.1f MB): %.1f ms, cat %.1f ms, ratio %.2f\n", generated.records,
                generated.bytes / 1e6, Median(saves), Median(cats), Median(saves) / Median(cats));

    // 3. The search, a key at a time, in the window.
    FormDatabaze editor(nullptr);
    QElapsedTimer loading;
    loading.start();
    editor.OpenFile(file);
    editor.show();
    app.processEvents();
    std::printf("editor opened on %d records in %.0f ms\n", generated.records, loading.nsecsElapsed() / 1e6);
    const QString typed = QStringLiteral("karel čapek");
    double worst = 0;
    std::vector<double> keys;
    for (int round = 0; round < 3; ++round) {
        editor.FiltrDel->clear();
        app.processEvents();
        for (int length = 1; length <= typed.size(); ++length) {
            QElapsedTimer key;
            key.start();
            editor.FiltrDel->setText(typed.left(length));
            editor.DilaTable->viewport()->repaint();
            app.processEvents();
            const double ms = key.nsecsElapsed() / 1e6;
            keys.push_back(ms);
            if (round > 0)
                worst = std::max(worst, ms);
        }
        // Backspace all the way: each shorter text is a search of its own.
        for (int length = static_cast<int>(typed.size()) - 1; length >= 1; --length) {
            QElapsedTimer key;
            key.start();
            editor.FiltrDel->setText(typed.left(length));
            editor.DilaTable->viewport()->repaint();
            app.processEvents();
            const double ms = key.nsecsElapsed() / 1e6;
            keys.push_back(ms);
            if (round > 0)
                worst = std::max(worst, ms);
        }
    }
    std::printf("last round, key by key (ms):");
    for (std::size_t k = keys.size() - 2 * typed.size() + 1; k < keys.size(); ++k)
        std::printf(" %.1f", keys[k]);
    std::printf("\n");
    std::printf("search key press on %d records: median %.2f ms, worst %.2f ms (after the first round), "
                "to one frame (16 ms) %.2f\n",
                generated.records, Median(keys), worst, worst / 16.0);
    editor.close();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
