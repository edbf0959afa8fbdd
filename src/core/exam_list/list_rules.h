// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rules a student's list of works for the oral exam must meet: the
// exam's own, or a school's variant of them published beside skola.ini as
// maturita.ini (UTF-8, every key optional):
//
//     [Seznam]
//     pocet=20          ; works on the list
//     skupina1=2        ; at least, to the end of the 18th century
//     skupina2=3        ; 19th century
//     skupina3=4        ; world literature of the 20th and 21st century
//     skupina4=5        ; Czech literature of the 20th and 21st century
//     proza=2
//     poezie=2
//     drama=2
//     autor=2           ; at most, by one author
//     okruh=1           ; at most one title from each section (0: no limit)
//     uzaverka=2027-03-31   ; the list can be changed up to this day
//
//     [Nebo]            ; of each pair only one may be chosen
//     1=Babička nebo Divá Bára

#include "exam_list/school_list.h"

#include <QDate>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace verzant::exam_list {

struct ListRules {
    bool school = false;  // a school's file set them
    QString source;       // that file
    int works = 20;
    std::array<int, 4> groupMinimum{2, 3, 4, 5};  // period groups 1 to 4
    std::array<int, 3> genreMinimum{2, 2, 2};     // prose, poetry, drama
    int perAuthorMaximum = 2;
    int perSectionMaximum = 0;                    // 0: no limit
    std::vector<std::pair<QString, QString>> eitherOr;
    QDate deadline;       // the school's last day for changes; none by default
    QStringList problems; // lines of the school's file that were not understood (Czech)

    // "Pravidla školy" or "Pravidla maturitní zkoušky".
    QString Whose() const;
};

// The exam's defaults.
ListRules ExamRules();
// The school's file read over the defaults; the defaults when it cannot be
// read (with the reason in problems).
ListRules ReadListRules(const QString& iniPath);
// maturita.ini of the folder where the school's skola.ini is looked for
// (the system configuration folders), else the exam's defaults.
ListRules LoadListRules();
QString ListRulesPath(); // empty when the school publishes none

struct RuleResult {
    QString rule;    // the rule itself, e.g. "Nejméně 5 děl české literatury 20. a 21. století"
    bool met = false;
    QString message; // what is done or missing
    QStringList sentences; // the message's sentences, one an author, section or pair where it names several
};

struct ListCheck {
    std::vector<RuleResult> results;
    bool Valid() const;
};

// Checks the chosen titles (in the school's list or not) against the rules.
ListCheck CheckList(const SchoolList& school, const QStringList& chosen, const ListRules& rules);

// What to tell her of the rules once the work is added to her list: a rule
// it breaks or a limit it reached (its author's), else the first minimum
// still missed; empty when nothing is missing.
QString NewsAfterAdding(const ListCheck& check, const SchoolWork& work);

// Why the work cannot be added to the chosen ones (a part of a work, already
// chosen), or empty when it can.
QString RefusalOf(const SchoolWork& work, const QStringList& chosen);

// "1 dílo", "2 díla", "5 děl"
QString WorksCount(int count);
// The group as the rules' sentences need it after "dílo": "české literatury 20. a 21. století".
QString GroupGenitive(catalogue::PeriodGroup group);

} // namespace verzant::exam_list
