// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers.h"

#include "text/cp1250.h"

#include <QStringBuilder>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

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

Judgement JudgeStrictly(const Authors& authors, const QString& surname, const QString& firstName,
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

// ------------------------------------------------------------ tolerant forms

using Words = QStringList;

// A name as words in upper case: full stops and blanks only part words, so
// "K. J." and "K J", "Karel IV" and "Karel IV." read alike.
Words WordsOf(const QString& name)
{
    QString text = Comparable(name);
    text.replace(u'.', u' ');
    return text.split(u' ', Qt::SkipEmptyParts);
}

// A stored first name accepts the given words when each stands for the word
// of the stored name in its place, whole or by its first letter: "K. H.",
// "Karel H." and "Karel" for "Karel Hynek"; not "Hynek".
bool AcceptsFirstNameWords(const Words& stored, const Words& given)
{
    if (stored.isEmpty())
        return true;
    if (given.isEmpty() || given.size() > stored.size())
        return false;
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (given[i] != stored[i] && given[i] != stored[i].left(1))
            return false;
    }
    return true;
}

bool IsOneOf(const QString& word, std::initializer_list<const char16_t*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char16_t* w) { return word == QStringView(w); });
}

// The surname as a teacher reads it: "bratři Čapkové" is "Čapkové",
// "de Saint-Exupéry" is "Saint-Exupéry", "anonym" is "neznámý".
QString SurnameAsMeant(Words words)
{
    if (words.size() > 1 && IsOneOf(words.front(), {u"BRATŘI", u"BRATŘÍ"}))
        words.removeFirst();
    if (words.size() > 1 && IsOneOf(words.front(), {u"DE", u"DI", u"VON", u"VAN"}))
        words.removeFirst();
    if (words.size() == 1 && IsOneOf(words.front(), {u"ANONYM", u"ANONYMNÍ"}))
        return QStringLiteral("NEZNÁMÝ");
    return words.join(u' ');
}

// The -ová form of a foreign woman's surname that ends in a vowel:
// "Christieová" for "Christie", "Shelleyová" for "Shelley". Czech feminine
// forms of surnames that end in a consonant ("Nováková" beside "Novák") name
// other people.
bool SurnamesMatch(const QString& stored, const QString& given)
{
    static const QString kFeminine = QStringLiteral("OVÁ");
    static const QString kVowels = QStringLiteral("EÉĚËIÍOÓÖUÚŮÜYÝ");
    return given == stored ||
           (!stored.isEmpty() && kVowels.contains(stored.back()) && given == stored + kFeminine);
}

struct Reading {
    QString surname;
    Words firstName;
    bool split = false; // the whole name was typed into the surname field
};

// The ways to read what was typed: as typed and, with an empty first-name
// field, the whole name in the surname field split into surname and first
// name either way round ("Čapek Karel", "K. Čapek"). Two authors joined by
// "a", a predicate ("ze Žatce") or "ml."/"st." are no first name.
std::vector<Reading> ReadingsOf(const QString& surname, const QString& firstName)
{
    const Words surnameWords = WordsOf(surname);
    const Words firstNameWords = WordsOf(firstName);
    std::vector<Reading> readings{{SurnameAsMeant(surnameWords), firstNameWords}};
    // No author's whole name has more words; a pasted text is not split.
    constexpr qsizetype kMostWordsOfAName = 8;
    if (!firstNameWords.isEmpty() || surnameWords.size() > kMostWordsOfAName)
        return readings;
    const auto isFirstName = [](const Words& words) {
        return std::none_of(words.begin(), words.end(), [](const QString& word) {
            return IsOneOf(word, {u"A", u"&", u"+", u"Z", u"ZE", u"ML", u"ST"});
        });
    };
    for (qsizetype split = 1; split < surnameWords.size(); ++split) {
        const Words front = surnameWords.first(split);
        const Words back = surnameWords.sliced(split);
        if (isFirstName(front))
            readings.push_back({SurnameAsMeant(back), front, true});
        if (isFirstName(back))
            readings.push_back({SurnameAsMeant(front), back, true});
    }
    return readings;
}

enum class Match { None, SurnameOnly, Whole };

// How one reading fits one record.
Match MatchOf(const Reading& reading, const QString& storedSurname, const QString& storedFirstName,
              bool ignoreFirstNames)
{
    if (reading.surname.isEmpty() || !SurnamesMatch(WordsOf(storedSurname).join(u' '), reading.surname))
        return Match::None;
    return ignoreFirstNames || AcceptsFirstNameWords(WordsOf(storedFirstName), reading.firstName)
               ? Match::Whole
               : Match::SurnameOnly;
}

// Whether some reading names, whole, an author of the database who did not
// write this work: then no split of the name is read as one of its authors
// ("Pavel Stránský" does not name Ota Pavel, "Dumas ml." not his father).
bool NamesAnotherAuthor(const std::vector<Reading>& readings, const Authors& authors, const Authors& everyAuthor)
{
    const qsizetype count = std::min(everyAuthor.surnames.size(), everyAuthor.firstNames.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString& surname = everyAuthor.surnames[i];
        const QString& firstName = everyAuthor.firstNames[i];
        bool ownAuthor = false;
        for (qsizetype k = 0; k < std::min(authors.surnames.size(), authors.firstNames.size()) && !ownAuthor; ++k)
            ownAuthor = authors.surnames[k] == surname && authors.firstNames[k] == firstName;
        if (ownAuthor)
            continue;
        for (const Reading& reading : readings) {
            // A record without a first name accepts any words as one: only
            // the name as typed, not split, names that author.
            const bool whole = firstName.isEmpty() ? !reading.split && reading.firstName.isEmpty()
                                                   : !reading.firstName.isEmpty();
            if (whole && MatchOf(reading, surname, firstName, false) == Match::Whole)
                return true;
        }
    }
    return false;
}

Judgement JudgeTolerantly(const Authors& authors, const QString& surname, const QString& firstName,
                          bool ignoreFirstNames, const EveryAuthor& everyAuthor)
{
    Judgement judgement = JudgeStrictly(authors, surname, firstName, ignoreFirstNames);
    if (judgement.outcome == Outcome::Good)
        return judgement;
    const std::vector<Reading> readings = ReadingsOf(surname, firstName);
    std::optional<bool> splitsNameAnother; // found out only when a split would be accepted
    const qsizetype count = std::min(authors.surnames.size(), authors.firstNames.size());
    for (const Reading& reading : readings) {
        for (qsizetype i = 0; i < count; ++i) {
            const QString& stored = authors.firstNames[i];
            const Match match = MatchOf(reading, authors.surnames[i], stored, ignoreFirstNames);
            if (match == Match::None)
                continue;
            if (match == Match::SurnameOnly) {
                judgement.outcome = Outcome::FirstNameWrong;
                continue;
            }
            if (reading.split) {
                if (!splitsNameAnother)
                    splitsNameAnother = everyAuthor && NamesAnotherAuthor(readings, authors, everyAuthor());
                if (*splitsNameAnother)
                    continue;
            }
            judgement.outcome = Outcome::Good;
            judgement.firstNameSubstituted = ignoreFirstNames && !stored.isEmpty();
            judgement.substitutedFirstName = judgement.firstNameSubstituted ? CzechUpper(stored) : QString();
            return judgement;
        }
    }
    return judgement;
}

} // namespace

Judgement JudgeAnswer(const Authors& authors, const QString& surname, const QString& firstName,
                      bool ignoreFirstNames, NameJudging judging, const EveryAuthor& everyAuthor)
{
    return judging == NameJudging::Strict
               ? JudgeStrictly(authors, surname, firstName, ignoreFirstNames)
               : JudgeTolerantly(authors, surname, firstName, ignoreFirstNames, everyAuthor);
}

bool OnlyTheFormWasWrong(const Authors& authors, const QString& surname, const QString& firstName,
                         bool ignoreFirstNames, const EveryAuthor& everyAuthor)
{
    return JudgeStrictly(authors, surname, firstName, ignoreFirstNames).outcome != Outcome::Good &&
           JudgeTolerantly(authors, surname, firstName, ignoreFirstNames, everyAuthor).outcome == Outcome::Good;
}

QString FormNote(int number, const QString& surname, const QString& firstName)
{
    QString answer = firstName.isEmpty() ? surname : surname + u' ' + firstName;
    // A blank at either end cannot be seen in the line: it is shown in quotes.
    if (answer != answer.trimmed())
        answer = QStringLiteral("„%1“ (s mezerou na kraji)").arg(answer);
    return QStringLiteral("%1. dílo: Odpověď %2 by s tolerantním hodnocením byla uznána.").arg(QString::number(number), answer);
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
