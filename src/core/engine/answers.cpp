// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers.h"

#include "text/cp1250.h"

#include <QStringBuilder>
#include <algorithm>

namespace verzant {

namespace {

// Names are compared in upper case, with the letters that code page 1250
// cannot hold taken by their base letter: a database in the code page stores
// "Moliere", a student types "Molière".
QString Comparable(const QString& name)
{
    return FoldOutsideCp1250(CzechUpper(name));
}

// Whether Comparable(stored) == givenUpper, converted a piece at a time so
// that a stored name of megabytes stops at its first piece that differs.
// Upper case maps each character on its own, so pieces that never split a
// surrogate pair give the upper case of the whole.
bool UpperEquals(const QString& stored, const QString& givenUpper)
{
    constexpr qsizetype kPiece = 256;
    qsizetype matched = 0;
    for (qsizetype start = 0; start < stored.size();) {
        qsizetype length = std::min(kPiece, stored.size() - start);
        if (start + length < stored.size() && stored[start + length - 1].isHighSurrogate())
            ++length;
        const QString upper = Comparable(stored.sliced(start, length));
        if (!QStringView(givenUpper).mid(matched).startsWith(upper))
            return false;
        matched += upper.size();
        start += length;
    }
    return matched == givenUpper.size();
}

// A stored first name accepts the given one in full, as its first letter or,
// when it has several words, as its first word ("Lev" for "Lev Nikolajevič":
// students name an author by the first name in everyday use); an empty stored
// first name accepts anything.
bool AcceptsFirstName(const QString& stored, const QString& givenUpper)
{
    if (stored.isEmpty() || UpperEquals(stored, givenUpper) || UpperEquals(stored.left(1), givenUpper))
        return true;
    const qsizetype firstWordEnd = stored.indexOf(u' ');
    return firstWordEnd > 0 && UpperEquals(stored.left(firstWordEnd), givenUpper);
}

// An exact repeat of an earlier record: same surname, same first name.
bool IsRepeat(const Authors& authors, qsizetype index)
{
    for (qsizetype i = 0; i < index; ++i) {
        if (authors.surnames[i] == authors.surnames[index] && authors.firstNames[i] == authors.firstNames[index]) {
            return true;
        }
    }
    return false;
}

} // namespace

Judgement JudgeAnswer(const Authors& authors, const QString& surname, const QString& firstName,
                      bool ignoreFirstNames)
{
    Judgement judgement;
    const QString givenSurname = Comparable(surname);
    const QString givenFirstName = Comparable(firstName);
    bool surnameFound = false;
    const qsizetype count = std::min(authors.surnames.size(), authors.firstNames.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (!UpperEquals(authors.surnames[i], givenSurname)) {
            continue;
        }
        const QString& stored = authors.firstNames[i];
        // With the option on, the first author of that surname stands in for
        // the first name, and the surname alone is enough.
        if (ignoreFirstNames) {
            if (!stored.isEmpty()) {
                judgement.substitutedFirstName = CzechUpper(stored);
                judgement.firstNameSubstituted = true;
            }
            judgement.outcome = Outcome::Good;
            return judgement;
        }
        // Co-authors may share a surname: any of them may be meant.
        if (AcceptsFirstName(stored, givenFirstName)) {
            judgement.outcome = Outcome::Good;
            return judgement;
        }
        surnameFound = true;
    }
    judgement.outcome = surnameFound ? Outcome::FirstNameWrong : Outcome::SurnameNotFound;
    return judgement;
}

QString AuthorsText(const Authors& authors, AuthorsForm form)
{
    QStringList names;
    const qsizetype count = std::min(authors.surnames.size(), authors.firstNames.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString& surname = authors.surnames[i];
        const QString& firstName = authors.firstNames[i];
        if (IsRepeat(authors, i)) {
            continue;
        }
        if (form == AuthorsForm::FormA || !firstName.isEmpty()) {
            names.append(surname % u' ' % firstName);
        } else {
            names.append(surname);
        }
    }
    // A single name is handed on as it is: a name of megabytes is not copied.
    return names.size() == 1 ? names.front() : names.join(u'/');
}

QString GivenAnswerText(const QString& surname, const QString& firstName)
{
    if (surname.isEmpty() || surname == QStringLiteral(" ")) {
        return QStringLiteral("neurčeno");
    }
    return QStringLiteral("určeno  ") + surname + u' ' + firstName;
}

// The lines are built in one piece (QStringBuilder): a title or author of
// megabytes is then copied once, not once for every part added.
QString WrongAnswerLine(int number, const QString& title, const QString& given,
                        const QString& authorsText)
{
    return QString::number(number) % QStringLiteral(". dílo - ") % title % QStringLiteral(" - ") % given %
           QStringLiteral(" (správně: ") % authorsText % u')';
}

QString SkippedWorkLine(const QString& title, const QString& authorsText)
{
    return title % QStringLiteral(" (") % authorsText % u')';
}

} // namespace verzant
