// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/paper_test_command.h"

#include "database/works_scans.h"
#include "engine/grading.h"
#include "paper/paper_test.h"
#include "printing/printout_job.h"
#include "printing/paper_test_document.h"
#include "text/file_error.h"
#include "text/text_encoding.h"

#include <QFile>
#include <chrono>

std::optional<std::vector<bool>> TopicsByName(const QStringList& topicNames, const QStringList& wanted,
                                              QString* unknown)
{
    std::vector<bool> ticked(static_cast<std::size_t>(topicNames.size()), false);
    for (const QString& name : wanted) {
        qsizetype index = topicNames.indexOf(name);
        if (index < 0) {
            for (qsizetype i = 0; i < topicNames.size() && index < 0; ++i)
                if (topicNames[i].compare(name, Qt::CaseInsensitive) == 0)
                    index = i;
        }
        if (index < 0) {
            if (unknown)
                *unknown = name;
            return std::nullopt;
        }
        ticked[static_cast<std::size_t>(index)] = true;
    }
    return ticked;
}

std::uint32_t ClockSeed()
{
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

int RunPaperTestCommand(const PaperTestRequest& request, const std::filesystem::path& database, QTextStream& out,
                        QTextStream& err)
{
    try {
        const verzant::TextEncoding encoding = verzant::DetectFileEncoding(database);
        QStringList topicNames;
        for (const std::string& name : verzant::ScanTopics(database))
            topicNames.append(verzant::DecodeText(name, encoding));
        QString unknown;
        const auto ticked = TopicsByName(topicNames, request.topics, &unknown);
        if (!ticked) {
            err << QStringLiteral("Okruh „%1“ v databázi děl není. Databáze má tyto okruhy:\n").arg(unknown);
            for (const QString& name : topicNames)
                err << QStringLiteral("  ") << name << '\n';
            err.flush();
            return 2;
        }
        const std::vector<bool> choice = request.topics.isEmpty() ? std::vector<bool>{} : *ticked;
        QStringList chosenNames;
        for (qsizetype i = 0; i < topicNames.size(); ++i)
            if (!choice.empty() && choice[static_cast<std::size_t>(i)])
                chosenNames.append(topicNames[i]);

        const std::uint32_t seed = request.seed.value_or(ClockSeed());
        verzant::RandomSource random;
        random.Seed(seed);
        const verzant::PaperTest test = verzant::DrawPaperTest(database, choice, request.count, random);
        if (test.works.empty()) {
            err << QStringLiteral("Vybrané okruhy neobsahují žádné dílo.\n");
            err.flush();
            return 2;
        }
        if (test.titlesAvailable < request.count) {
            err << QStringLiteral("Vybrané okruhy obsahují jen %1; test losuje z různých titulů, "
                                  "proto jich má méně.\n")
                       .arg(verzant::RecordsAndTitlesText(test.recordsAvailable, test.titlesAvailable));
        }
        PaperTestOptions options;
        options.allForms = request.allForms;
        WritePrintoutPdf(PaperTestPrintout(test, chosenNames, seed, options),
                         std::filesystem::path(QFile::encodeName(request.output).toStdString()));
        // One arg() for all three: a "%3" in the path stays as it is.
        out << QStringLiteral("Test (%1) a klíč uloženy do „%2“, číslo losu %3.\n")
                   .arg(verzant::WorkCountText(static_cast<int>(test.works.size())), request.output,
                        QString::number(seed));
        out.flush();
        err.flush();
        return 0;
    } catch (const verzant::FileError& error) {
        err << QString::fromUtf8(error.what()) << '\n';
        err.flush();
        return 2;
    }
}
