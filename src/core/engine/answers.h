// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace verzant {

// The authors of one title as the lookup found them, in file order.
struct Authors {
    QStringList surnames;
    QStringList firstNames;
};

enum class Outcome { Good, FirstNameWrong, SurnameNotFound };

struct Judgement {
    Outcome outcome = Outcome::SurnameNotFound;
    // With the first-name option on and a matched author who has a first name:
    // that first name in upper case, which stands in for the given one.
    QString substitutedFirstName;
    bool firstNameSubstituted = false;
};

// Strict: the answer as typed, letter case aside. Tolerant: also the forms a
// teacher accepts (blanks at the ends, "K." for "K", the whole name in the
// surname field, "bratři" and "de"/"di"/"von"/"van" before a surname,
// "anonym" for "neznámý", the -ová form of a surname); diacritics and the
// first name still count.
enum class NameJudging { Strict, Tolerant };

// Judges a given surname and first name against the authors of a work: good
// when any author whose surname equals the given one in upper case accepts the
// first name (whole, its first letter, or the first word of several). Names
// compare in upper case, letters outside code page 1250 by their base letter; with ignoreFirstNames the first such author's first name stands
// in for the given one. everyAuthor gives every record of the works database
// and tells the tolerant judging which whole names belong to other authors:
// it does not split "Pavel Stránský" into Ota Pavel's surname and a first
// name. It is called only when a split would be accepted, at most once.
using EveryAuthor = std::function<Authors()>;
Judgement JudgeAnswer(const Authors& authors, const QString& surname, const QString& firstName,
                      bool ignoreFirstNames, NameJudging judging = NameJudging::Strict,
                      const EveryAuthor& everyAuthor = {});

// The wrong answer that the tolerant judging accepts: a form, not the
// knowledge, was wrong. Both judgings with the same first-name option.
bool OnlyTheFormWasWrong(const Authors& authors, const QString& surname, const QString& firstName,
                         bool ignoreFirstNames, const EveryAuthor& everyAuthor = {});

// "3. dílo: Odpověď Čapek K. by s tolerantním hodnocením byla uznána.", with
// the number of the work as in its wrong-answer line.
QString FormNote(int number, const QString& surname, const QString& firstName);

// How the correct authors are written. FormA always writes "surname first/",
// FormB (also the skipped-work line) leaves out the blank when the first name
// is empty. A record that repeats an earlier one exactly (same surname, same
// first name) is written once.
enum class AuthorsForm { FormA, FormB };
QString AuthorsText(const Authors& authors, AuthorsForm form);

// "neurčeno" for an empty or one-space surname, else "určeno  surname first".
QString GivenAnswerText(const QString& surname, const QString& firstName);

// "N. dílo - title - given (správně: authors)".
QString WrongAnswerLine(int number, const QString& title, const QString& given,
                        const QString& authorsText);

// "title (authors)".
QString SkippedWorkLine(const QString& title, const QString& authorsText);

} // namespace verzant
