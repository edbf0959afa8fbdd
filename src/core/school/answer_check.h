// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's own check of what the students' programs sent: every answer
// stored as good is judged again against the teacher's works database with
// the program's judge. A test whose good answers the database does not bear
// out was not taken as it says (or against another database).

#include "engine/answers.h"

#include <QHash>
#include <QString>

#include <filesystem>
#include <optional>

namespace verzant::school {

class WorksJudge {
public:
    // Reads every record of the works database once. Throws FileError.
    explicit WorksJudge(const std::filesystem::path& database);

    // Whether an answer stored as good is good: its title is in the database
    // and the judge finds its surname among the title's authors. First names
    // are left to the student's option and the form of the names to the
    // school's judging (the tolerant one), neither of which the payload
    // carries.
    bool GoodHolds(const QString& title, const QString& surname, const QString& firstName) const;

    int Titles() const { return static_cast<int>(authors_.size()); }

private:
    QHash<QString, Authors> authors_;
};

// "neověřeno: 1 odpověď nesouhlasí s databází", "… 3 odpovědi nesouhlasí …",
// "… 5 odpovědí nesouhlasí …"; empty for 0.
QString UnverifiedText(int disagreeing);

} // namespace verzant::school
