// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/random_source.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

namespace verzant {

// A written test for a whole class: the works to name, and the key with one
// author a work, the first record's, written as the results window writes a
// skipped work's author; the other records' forms, also accepted, apart.
struct PaperTestWork {
    QString title;
    QString authors;
    QStringList otherForms; // distinct, in file order, without the first
};

struct PaperTest {
    std::vector<PaperTestWork> works;
    // Distinct titles the chosen topics hold: fewer than asked for gives a
    // shorter test.
    int titlesAvailable = 0;
    int recordsAvailable = 0; // the records of the chosen topics
};

// The distinct titles of the chosen topics, in file order, as the draw sees
// them: the line after every record marker. Topic k is topicSelected[k - 1];
// an empty choice means the whole file, as a test on every topic draws from
// the works database itself. Empty titles are left out. records, when
// given, gets the number of records (record markers) the same topics hold,
// as the topic panel counts them. Throws FileError.
std::vector<std::string> TitlesOfTopics(const std::filesystem::path& database,
                                        const std::vector<bool>& topicSelected, int* records = nullptr);

// What the chosen topics hold, saying which count it is: "28 děl" when every
// record has a title of its own, else "29 záznamů, 28 titulů".
QString RecordsAndTitlesText(int records, int titles);

// Draws count different titles, each title as likely as any other whatever
// its number of records.
std::vector<std::string> DrawTitles(std::vector<std::string> titles, int count, RandomSource& random);

// Draws the works of a paper test and looks up their authors in the whole
// works database, in one further pass. Throws FileError.
PaperTest DrawPaperTest(const std::filesystem::path& database, const std::vector<bool>& topicSelected, int count,
                        RandomSource& random);

} // namespace verzant
