// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/paper_test_document.h"

#include <memory>

namespace {

constexpr QChar kNoBreakSpace(0x00A0);
// Room for a handwritten author.
constexpr qreal kWritingRowMillimetres = 9;

QString TopicsLine(const QStringList& topics)
{
    return QStringLiteral("Okruhy: ") +
           (topics.isEmpty() ? QStringLiteral("všechny okruhy") : topics.join(QStringLiteral(", ")));
}

printing::TableBlock WorksTable(const verzant::PaperTest& test, bool key, bool allForms)
{
    printing::TableBlock table;
    table.headers = {QStringLiteral("Č."), QStringLiteral("Dílo"), QStringLiteral("Autor")};
    table.widths = {0.07, 0.50, 0.43};
    table.rows = static_cast<int>(test.works.size());
    table.minRowMillimetres = key ? 0 : kWritingRowMillimetres;
    auto works = std::make_shared<std::vector<verzant::PaperTestWork>>(test.works);
    table.row = [works, key, allForms](int row) {
        const verzant::PaperTestWork& work = (*works)[static_cast<std::size_t>(row)];
        QString author;
        if (key) {
            author = work.authors;
            if (allForms && !work.otherForms.isEmpty())
                author += QStringLiteral("\n(uznává se také: %1)").arg(work.otherForms.join(QStringLiteral("; ")));
        }
        return QStringList{QString::number(row + 1) + u'.', work.title, author};
    };
    return table;
}

} // namespace

printing::Printout PaperTestPrintout(const verzant::PaperTest& test, const QStringList& topics, std::uint32_t seed,
                                     const PaperTestOptions& options)
{
    using printing::TextBlock;
    using printing::TextKind;
    printing::Printout printout;
    printout.title = QStringLiteral("Kdo napsal toto dílo? – test");
    printout.blocks.emplace_back(TextBlock{TextKind::Title, QStringLiteral("Kdo napsal toto dílo?"), {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, QStringLiteral("Jméno a příjmení: ______________________________"),
                                           QStringLiteral("Datum: ________________")});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, TopicsLine(topics), {}});
    printout.blocks.emplace_back(
        TextBlock{TextKind::Body,
                  QStringLiteral("Ke každému dílu napište jeho autora (příjmení, u známých autorů se stejným "
                                 "příjmením i jméno)."),
                  {}});
    printout.blocks.emplace_back(WorksTable(test, false, false));
    printout.blocks.emplace_back(printing::PageBreakBlock{});
    printout.blocks.emplace_back(TextBlock{TextKind::Title, QStringLiteral("Klíč"), {}});
    printout.blocks.emplace_back(TextBlock{TextKind::Body, TopicsLine(topics), {}});
    // The option and the seed stay on one line, as they are typed.
    printout.blocks.emplace_back(TextBlock{
        TextKind::Body,
        QStringLiteral("Číslo losu: %1 (se stejnými okruhy a počtem děl vytiskne týž test znovu volba --seed")
                .arg(seed) +
            kNoBreakSpace + QString::number(seed) + u')',
        {}});
    printout.blocks.emplace_back(WorksTable(test, true, options.allForms));
    if (!options.preparedBy.isEmpty())
        printout.blocks.emplace_back(
            TextBlock{TextKind::Small, QStringLiteral("Vytiskl(a): ") + options.preparedBy, {}});
    return printout;
}
