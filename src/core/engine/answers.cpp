#include "answers.h"

#include "text/cp1250.h"

#include <algorithm>

namespace verzant {

Judgement JudgeAnswer(const Authors& authors, const QString& surname, const QString& firstName,
                      bool ignoreFirstNames)
{
    Judgement judgement;
    const QString givenSurname = CzechUpper(surname);
    const qsizetype count = std::min(authors.surnames.size(), authors.firstNames.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (CzechUpper(authors.surnames[i]) != givenSurname) {
            continue;
        }
        // Only the first author with that surname decides.
        const QString& stored = authors.firstNames[i];
        if (stored.isEmpty()) {
            judgement.outcome = Outcome::Good;
            return judgement;
        }
        const QString storedUpper = CzechUpper(stored);
        if (ignoreFirstNames) {
            judgement.substitutedFirstName = storedUpper;
            judgement.firstNameSubstituted = true;
            judgement.outcome = Outcome::Good;
            return judgement;
        }
        const QString given = CzechUpper(firstName);
        const bool fullOrInitial = given == storedUpper || given == CzechUpper(stored.left(1));
        judgement.outcome = fullOrInitial ? Outcome::Good : Outcome::FirstNameWrong;
        return judgement;
    }
    judgement.outcome = Outcome::SurnameNotFound;
    return judgement;
}

QString AuthorsText(const Authors& authors, AuthorsForm form)
{
    QString text;
    const qsizetype count = std::min(authors.surnames.size(), authors.firstNames.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString& surname = authors.surnames[i];
        const QString& firstName = authors.firstNames[i];
        // A plain substring test: it also passes over a surname that stands
        // inside a longer name already written.
        if (text.contains(surname)) {
            continue;
        }
        text += surname;
        if (form == AuthorsForm::FormA || !firstName.isEmpty()) {
            text += u' ';
            text += firstName;
        }
        text += u'/';
    }
    text.chop(1);
    return text;
}

QString GivenAnswerText(const QString& surname, const QString& firstName)
{
    if (surname.isEmpty() || surname == QStringLiteral(" ")) {
        return QStringLiteral("neurčeno");
    }
    return QStringLiteral("určeno  ") + surname + u' ' + firstName;
}

QString WrongAnswerLine(int number, const QString& title, const QString& given,
                        const QString& authorsText)
{
    return QString::number(number) + QStringLiteral(". dílo - ") + title + QStringLiteral(" - ") +
           given + QStringLiteral(" (správně: ") + authorsText + u')';
}

QString SkippedWorkLine(const QString& title, const QString& authorsText)
{
    return title + QStringLiteral(" (") + authorsText + u')';
}

} // namespace verzant
