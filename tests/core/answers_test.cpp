// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/answers.h"
#include "text/cp1250.h"
#include "qt_printing.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace verzant {
namespace {

using AuthorRows = std::vector<std::pair<const char*, const char*>>;

Authors MakeAuthors(const AuthorRows& rows)
{
    Authors authors;
    for (const auto& [surname, firstName] : rows) {
        authors.surnames << QString::fromUtf8(surname);
        authors.firstNames << QString::fromUtf8(firstName);
    }
    return authors;
}

const AuthorRows kMacha = {{"Mácha", "Karel Hynek"}};
const AuthorRows kCapekBrothers = {{"Čapek", "Karel"}, {"Čapek", "Josef"}};
const AuthorRows kOsvobozene = {{"Voskovec", "Jiří"}, {"Werich", "Jan"}, {"Ježek", "Jaroslav"}};
const AuthorRows kHomer = {{"Homér", ""}};
const AuthorRows kMarysa = {{"Mrštíkové", ""}, {"Mrštík", "Alois"}, {"Mrštík", "Vilém"}};

// ---------------------------------------------------------------- Judging

struct JudgeCase {
    std::string name;
    AuthorRows authors;
    const char* surname;
    const char* firstName;
    bool ignoreFirstNames;
    Outcome outcome;
    const char* substituted = nullptr; // the first name put in, if any

    friend void PrintTo(const JudgeCase& row, std::ostream* out) { *out << row.name; }
};

class JudgeAnswerTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeAnswerTest, Judges)
{
    const JudgeCase& row = GetParam();
    const Judgement judgement =
        JudgeAnswer(MakeAuthors(row.authors), QString::fromUtf8(row.surname),
                    QString::fromUtf8(row.firstName), row.ignoreFirstNames);
    EXPECT_EQ(judgement.outcome, row.outcome);
    EXPECT_EQ(judgement.firstNameSubstituted, row.substituted != nullptr);
    EXPECT_EQ(judgement.substitutedFirstName,
              row.substituted ? QString::fromUtf8(row.substituted) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, JudgeAnswerTest,
    ::testing::Values(
        JudgeCase{"Exact", kMacha, "Mácha", "Karel Hynek", false, Outcome::Good},
        JudgeCase{"OtherCaseWithDiacritics", kCapekBrothers, "čAPEK", "kAREL", false, Outcome::Good},
        JudgeCase{"CzechCapitals", {{"Řezníček", "Šťěpán"}}, "ŘEZNÍČEK", "šťĚPÁN", false,
                  Outcome::Good},
        JudgeCase{"DiacriticsMatter", kCapekBrothers, "Capek", "Karel", false,
                  Outcome::SurnameNotFound},
        JudgeCase{"TrailingSpaceInSurname", kMacha, "Mácha ", "K", false, Outcome::SurnameNotFound},
        JudgeCase{"LeadingSpaceInSurname", kMacha, " Mácha", "K", false, Outcome::SurnameNotFound},
        JudgeCase{"BlankInFirstName", kMacha, "Mácha", "K ", false, Outcome::FirstNameWrong},
        JudgeCase{"AnyAuthorOfSeveral", kOsvobozene, "ježek", "J", false, Outcome::Good},
        JudgeCase{"FirstOfTwoCoAuthorsOfOneSurname", kCapekBrothers, "Čapek", "Karel", false,
                  Outcome::Good},
        JudgeCase{"SecondOfTwoCoAuthorsOfOneSurname", kCapekBrothers, "Čapek", "Josef", false,
                  Outcome::Good},
        JudgeCase{"InitialOfFirstRecord", kCapekBrothers, "Čapek", "k", false, Outcome::Good},
        JudgeCase{"InitialOfSecondRecord", kCapekBrothers, "čapek", "J", false, Outcome::Good},
        JudgeCase{"NeitherCoAuthorsFirstName", kCapekBrothers, "Čapek", "Jan", false,
                  Outcome::FirstNameWrong},
        JudgeCase{"LastOfThreeRecords", kMarysa, "MRŠTÍK", "vilém", false, Outcome::Good},
        JudgeCase{"GroupNameWithoutFirstName", kMarysa, "Mrštíkové", "Vilém", false, Outcome::Good},
        JudgeCase{"CoAuthorsSurnameAloneIsWrong", kMarysa, "Mrštík", "", false,
                  Outcome::FirstNameWrong},
        JudgeCase{"NoStoredFirstNameAcceptsAny", kHomer, "homér", "Pepa", false, Outcome::Good},
        JudgeCase{"FullFirstName", kMacha, "mácha", "karel hynek", false, Outcome::Good},
        JudgeCase{"InitialOnly", kMacha, "Mácha", "k", false, Outcome::Good},
        JudgeCase{"FirstWordOfSeveral", kMacha, "Mácha", "karel", false, Outcome::Good},
        JudgeCase{"FirstWordOfPatronymic", {{"Tolstoj", "Lev Nikolajevič"}}, "TOLSTOJ", "Lev", false,
                  Outcome::Good},
        JudgeCase{"LetterTheCodePageCannotHold", {{"Moliere", ""}}, "Molière", "", false, Outcome::Good},
        JudgeCase{"LetterOutsideTheCodePageStoredInUtf8", {{"Molière", ""}}, "MOLIÈRE", "", false, Outcome::Good},
        JudgeCase{"SecondWordOnly", kMacha, "Mácha", "Hynek", false, Outcome::FirstNameWrong},
        JudgeCase{"FirstWordWithBlank", kMacha, "Mácha", "Karel ", false, Outcome::FirstNameWrong},
        JudgeCase{"StartOfTheFirstWord", kMacha, "Mácha", "Kar", false, Outcome::FirstNameWrong},
        JudgeCase{"SecondInitial", kMacha, "Mácha", "H", false, Outcome::FirstNameWrong},
        JudgeCase{"EmptyFirstName", kMacha, "Mácha", "", false, Outcome::FirstNameWrong},
        JudgeCase{"OptionPutsStoredName", kMacha, "MÁCHA", "", true, Outcome::Good, "KAREL HYNEK"},
        JudgeCase{"OptionOverridesWrongName", kCapekBrothers, "čapek", "Josef", true, Outcome::Good,
                  "KAREL"},
        JudgeCase{"OptionWithoutStoredName", kHomer, "Homér", "x", true, Outcome::Good},
        JudgeCase{"OptionFirstMatchWithoutStoredName", {{"Mrštík", ""}, {"Mrštík", "Vilém"}}, "mrštík",
                  "", true, Outcome::Good},
        JudgeCase{"OptionWrongSurname", kMacha, "Erben", "Karel", true, Outcome::SurnameNotFound},
        JudgeCase{"MissingTitle", {}, "Mácha", "Karel Hynek", false, Outcome::SurnameNotFound},
        JudgeCase{"EmptySurname", kMacha, "", "", false, Outcome::SurnameNotFound}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return info.param.name; });

// Names longer than a piece of the upper-case comparison compare as a whole:
// a letter whose upper case is two letters, a character of two UTF-16 units
// across the edge of a piece, a name of megabytes against a short answer.
TEST(JudgeAnswer, LongNamesCompareAsAWhole)
{
    const QString a255(255, u'a');
    const QString upperA255(255, u'A');
    const QString deseretSmall = QString::fromUtf8("\xF0\x90\x90\xA8"); // U+10428, upper case U+10400
    const QString deseretCapital = QString::fromUtf8("\xF0\x90\x90\x80");
    struct Row {
        QString stored;
        QString given;
        bool good;
    };
    const Row rows[] = {
        {a255 + QStringLiteral("ßb"), upperA255 + QStringLiteral("SSB"), true},
        {a255 + QStringLiteral("ß"), upperA255 + u'S', false},
        {a255 + deseretSmall + u'x', upperA255 + deseretCapital + u'X', true},
        {a255 + deseretSmall, upperA255 + deseretSmall + u'x', false},
        {QString(600, u'ž'), QString(600, u'Ž'), true},
        {QString(600, u'ž'), QString(599, u'Ž'), false},
        {QString(600, u'ž'), QString(601, u'Ž'), false},
        {QString(10'000'000, u'x'), QStringLiteral("Nikdo"), false},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(CzechUpper(row.stored) == row.given, row.good) << row.given.size();
        Authors surnameOnly{{row.stored}, {QString()}};
        EXPECT_EQ(JudgeAnswer(surnameOnly, row.given, QString(), false).outcome,
                  row.good ? Outcome::Good : Outcome::SurnameNotFound)
            << row.given.size();
        Authors firstName{{QStringLiteral("S")}, {row.stored}};
        EXPECT_EQ(JudgeAnswer(firstName, QStringLiteral("s"), row.given, false).outcome,
                  row.good ? Outcome::Good : Outcome::FirstNameWrong)
            << row.given.size();
    }
}

// ---------------------------------------------------------------- Forms, both judgings

// The forms students type, judged strictly (as the answer check is defined)
// and tolerantly (as a fair teacher reads them).
struct FormCase {
    std::string name;
    AuthorRows authors;
    const char* surname;
    const char* firstName;
    Outcome strict;
    Outcome tolerant;

    friend void PrintTo(const FormCase& row, std::ostream* out) { *out << row.name; }
};

class FormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormTest, JudgesBothWays)
{
    const FormCase& row = GetParam();
    const Authors authors = MakeAuthors(row.authors);
    const QString surname = QString::fromUtf8(row.surname);
    const QString firstName = QString::fromUtf8(row.firstName);
    EXPECT_EQ(JudgeAnswer(authors, surname, firstName, false, NameJudging::Strict).outcome, row.strict);
    EXPECT_EQ(JudgeAnswer(authors, surname, firstName, false, NameJudging::Tolerant).outcome, row.tolerant);
    EXPECT_EQ(OnlyTheFormWasWrong(authors, surname, firstName, false),
              row.strict != Outcome::Good && row.tolerant == Outcome::Good);
}

const AuthorRows kKarelCapek = {{"Čapek", "Karel"}};
const AuthorRows kErben = {{"Erben", ""}};
const AuthorRows kRurCapkove = {{"Čapkové", ""}, {"Čapek", "Karel"}, {"Čapek", "Josef"}};
const AuthorRows kExupery = {{"Saint-Exupéry", ""}, {"Exupéry", ""}};
const AuthorRows kAnonymous = {{"neznámý", ""}};
const AuthorRows kChristie = {{"Christie", ""}};
const AuthorRows kKarelIV = {{"Karel IV.", ""}};
const AuthorRows kStowe = {{"Stoweová", ""}, {"Stowe", ""}};
const AuthorRows kTolstoj = {{"Tolstoj", "Lev Nikolajevič"}};
const AuthorRows kHavel = {{"Havel", "Václav"}};
const AuthorRows kOsvobozeni = {{"Voskovec a Werich", ""}, {"Voskovec", ""}, {"Werich", ""}};
const AuthorRows kWerich = {{"Werich", ""}};
const AuthorRows kPercy = {{"Shelley", "Percy"}};

constexpr Outcome kGood = Outcome::Good;
constexpr Outcome kFirst = Outcome::FirstNameWrong;
constexpr Outcome kNone = Outcome::SurnameNotFound;

INSTANTIATE_TEST_SUITE_P(
    Forms, FormTest,
    ::testing::Values(
        // What both judgings accept.
        FormCase{"SurnameAndFirstName", kKarelCapek, "Čapek", "Karel", kGood, kGood},
        FormCase{"Initial", kKarelCapek, "čapek", "k", kGood, kGood},
        FormCase{"FirstWordOfTwo", kMacha, "Mácha", "Karel", kGood, kGood},
        FormCase{"GroupName", kRurCapkove, "Čapkové", "", kGood, kGood},
        // An initial with a full stop.
        FormCase{"InitialWithFullStop", kKarelCapek, "Čapek", "K.", kFirst, kGood},
        FormCase{"TwoInitialsWithFullStops", kMacha, "Mácha", "K. H.", kFirst, kGood},
        FormCase{"TwoInitialsWithoutBlank", kMacha, "Mácha", "K.H.", kFirst, kGood},
        FormCase{"FirstNameAndInitial", kMacha, "Mácha", "Karel H.", kFirst, kGood},
        FormCase{"InitialsOfNameAndPatronymic", kTolstoj, "Tolstoj", "L. N.", kFirst, kGood},
        FormCase{"WholeNameWithInitials", kTolstoj, "Tolstoj L. N.", "", kNone, kGood},
        // The whole name in the surname field.
        FormCase{"SurnameThenFirstName", kKarelCapek, "Čapek Karel", "", kNone, kGood},
        FormCase{"FirstNameThenSurname", kKarelCapek, "Karel Čapek", "", kNone, kGood},
        FormCase{"InitialThenSurname", kKarelCapek, "K. Čapek", "", kNone, kGood},
        FormCase{"HavelVaclav", kHavel, "Havel Václav", "", kNone, kGood},
        FormCase{"InitialsThenSurnameWithoutFirstName", kErben, "K. J. Erben", "", kNone, kGood},
        FormCase{"WholeNameOfAnotherFirstName", kKarelCapek, "Josef Čapek", "", kNone, kFirst},
        FormCase{"WholeNameOfAnotherShelley", kPercy, "Mary Shelley", "", kNone, kFirst},
        FormCase{"SurnameFieldAndFirstNameFieldBothFilled", kKarelCapek, "Karel Čapek", "Karel", kNone, kNone},
        FormCase{"AuthorsJoinedByAAreNotOneName", kWerich, "Voskovec a Werich", "", kNone, kNone},
        FormCase{"PairAsStored", kOsvobozeni, "voskovec a werich", "", kGood, kGood},
        // Extra words.
        FormCase{"Brothers", kRurCapkove, "bratři Čapkové", "", kNone, kGood},
        FormCase{"BrothersWithLongI", kRurCapkove, "bratří Čapkové", "", kNone, kGood},
        FormCase{"Particle", kExupery, "de Saint-Exupéry", "", kNone, kGood},
        FormCase{"WholeNameWithParticle", kExupery, "Antoine de Saint-Exupéry", "", kNone, kGood},
        FormCase{"ParticleAlone", {{"De", ""}}, "de", "", kGood, kGood},
        FormCase{"Anonym", kAnonymous, "anonym", "", kNone, kGood},
        FormCase{"Anonymni", kAnonymous, "Anonymní", "", kNone, kGood},
        // Blanks at the ends.
        FormCase{"TrailingBlank", kErben, "Erben ", "", kNone, kGood},
        FormCase{"LeadingBlank", kErben, " Erben", "", kNone, kGood},
        FormCase{"BlankAfterFirstName", kKarelCapek, "Čapek", "Karel ", kFirst, kGood},
        // Other forms a teacher accepts.
        FormCase{"FeminineForm", kChristie, "Christieová", "", kNone, kGood},
        FormCase{"FeminineFormOfAFeminineForm", kStowe, "Stoweováová", "", kNone, kNone},
        FormCase{"RegnalNumberWithoutFullStop", kKarelIV, "Karel IV", "", kNone, kGood},
        FormCase{"TwoSurnamesOfWhichTheLastIsStored", kStowe, "Beecher Stowe", "", kNone, kGood},
        // What stays wrong in both.
        FormCase{"DiacriticsCount", kKarelCapek, "Capek", "Karel", kNone, kNone},
        FormCase{"DiacriticsCountInTheWholeName", kKarelCapek, "Karel Capek", "", kNone, kNone},
        FormCase{"WrongFirstName", kKarelCapek, "Čapek", "Josef", kFirst, kFirst},
        FormCase{"WrongInitialWithFullStop", kKarelCapek, "Čapek", "J.", kFirst, kFirst},
        FormCase{"SecondWordFirst", kMacha, "Mácha", "H. K.", kFirst, kFirst},
        FormCase{"TooManyInitials", kKarelCapek, "Čapek", "K. J.", kFirst, kFirst},
        FormCase{"FirstNameMissing", kKarelCapek, "Čapek", "", kFirst, kFirst},
        FormCase{"OnlyAFullStop", kKarelCapek, "Čapek", ".", kFirst, kFirst},
        FormCase{"WrongAuthor", kKarelCapek, "Erben", "", kNone, kNone},
        FormCase{"BrothersOfAnotherFamily", kRurCapkove, "bratři Mrštíkové", "", kNone, kNone},
        FormCase{"OnlyBlanks", kErben, "   ", "", kNone, kNone},
        FormCase{"FullStopsOnly", kErben, "..", "", kNone, kNone},
        FormCase{"LongestWholeName", kErben, "b c d e f g h Erben", "", kNone, kGood},
        FormCase{"TextLongerThanAnyName", kErben, "b c d e f g h i Erben", "", kNone, kNone}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// A whole name that names another author of the database is not split into
// this work's author and a first name; names that name no one else are.
TEST(JudgeAnswer, TolerantJudgingDoesNotSplitAnotherAuthorsName)
{
    const Authors every = MakeAuthors({{"Pavel", ""},
                                       {"Stránský", "Pavel"},
                                       {"Stránský", "Jiří"},
                                       {"Dumas", ""},
                                       {"Dumas st.", ""},
                                       {"Dumas ml.", ""},
                                       {"Jan", ""},
                                       {"Jan ze Žatce", ""},
                                       {"Neruda", ""},
                                       {"Novák", "Jan"},
                                       {"Nováková", ""}});
    struct Row {
        AuthorRows authors;
        const char* surname;
        Outcome outcome;
    };
    const Row rows[] = {
        {{{"Pavel", ""}}, "Pavel Stránský", Outcome::SurnameNotFound},
        {{{"Pavel", ""}}, "Stránský Pavel", Outcome::SurnameNotFound},
        {{{"Pavel", ""}}, "Ota Pavel", Outcome::Good},
        {{{"Pavel", ""}}, "Pavel Ota", Outcome::Good},
        {{{"Stránský", "Pavel"}}, "Pavel Stránský", Outcome::Good},
        {{{"Stránský", "Jiří"}}, "Pavel Stránský", Outcome::FirstNameWrong},
        {{{"Dumas", ""}, {"Dumas st.", ""}}, "Dumas ml.", Outcome::SurnameNotFound},
        {{{"Dumas", ""}, {"Dumas st.", ""}}, "Dumas st", Outcome::Good},
        {{{"Jan", ""}}, "Jan ze Žatce", Outcome::SurnameNotFound},
        {{{"Neruda", ""}}, "Jan Neruda", Outcome::Good},
        {{{"Novák", "Jan"}}, "Nováková", Outcome::SurnameNotFound},
    };
    for (const Row& row : rows) {
        int reads = 0;
        EXPECT_EQ(JudgeAnswer(MakeAuthors(row.authors), QString::fromUtf8(row.surname), QString(), false,
                              NameJudging::Tolerant,
                              [&] {
                                  ++reads;
                                  return every;
                              })
                      .outcome,
                  row.outcome)
            << row.surname;
        EXPECT_LE(reads, 1) << row.surname;
    }
    // The database's authors are read only for a name to split.
    int reads = 0;
    const auto counted = [&] {
        ++reads;
        return every;
    };
    for (const char* surname : {"Nikdo", "Pavel ", "Novákové", "bratři Pavlové"})
        JudgeAnswer(MakeAuthors({{"Pavel", ""}}), QString::fromUtf8(surname), QString(), false,
                    NameJudging::Tolerant, counted);
    JudgeAnswer(MakeAuthors({{"Pavel", ""}}), QStringLiteral("Pavel"), QStringLiteral("K."), false,
                NameJudging::Tolerant, counted);
    EXPECT_EQ(reads, 0);
}

// With the first-name option on, the tolerant judging puts in the stored first
// name just as the strict one does.
TEST(JudgeAnswer, TolerantJudgingWithTheFirstNameOption)
{
    const Judgement judgement =
        JudgeAnswer(MakeAuthors(kKarelCapek), QStringLiteral(" Čapek "), QString(), true, NameJudging::Tolerant);
    EXPECT_EQ(judgement.outcome, Outcome::Good);
    EXPECT_TRUE(judgement.firstNameSubstituted);
    EXPECT_EQ(judgement.substitutedFirstName, QStringLiteral("KAREL"));
    EXPECT_EQ(JudgeAnswer(MakeAuthors(kKarelCapek), QStringLiteral(" Čapek "), QString(), true).outcome,
              Outcome::SurnameNotFound);
}

TEST(ResultLines, FormNote)
{
    EXPECT_EQ(FormNote(3, QStringLiteral("Čapek"), QStringLiteral("K.")),
              QStringLiteral("3. dílo: Odpověď Čapek K. by s tolerantním hodnocením byla uznána."));
    EXPECT_EQ(FormNote(20, QStringLiteral("Karel Čapek"), QString()),
              QStringLiteral("20. dílo: Odpověď Karel Čapek by s tolerantním hodnocením byla uznána."));
    EXPECT_EQ(FormNote(1, QStringLiteral("Erben "), QString()),
              QStringLiteral("1. dílo: Odpověď „Erben “ (s mezerou na kraji) by s tolerantním hodnocením byla uznána."));
    // A name holding "%1" stays as typed.
    EXPECT_EQ(FormNote(2, QStringLiteral("%1"), QStringLiteral("%2")),
              QStringLiteral("2. dílo: Odpověď %1 %2 by s tolerantním hodnocením byla uznána."));
}

// ---------------------------------------------------------------- Authors text

struct AuthorsCase {
    std::string name;
    AuthorRows authors;
    AuthorsForm form;
    const char* text;

    friend void PrintTo(const AuthorsCase& row, std::ostream* out) { *out << row.name; }
};

class AuthorsTextTest : public ::testing::TestWithParam<AuthorsCase> {};

TEST_P(AuthorsTextTest, Writes)
{
    const AuthorsCase& row = GetParam();
    EXPECT_EQ(AuthorsText(MakeAuthors(row.authors), row.form), QString::fromUtf8(row.text));
}

const AuthorRows kSecondWithoutFirstName = {{"Voskovec", "Jiří"}, {"Werich", ""}};
const AuthorRows kRepeatedAuthor = {{"Erben", "Karel"}, {"Homér", ""}, {"Erben", "Karel"}};
const AuthorRows kMarysaReversed = {{"Mrštík", "Vilém"}, {"Mrštík", "Alois"}, {"Mrštíkové", ""}};

INSTANTIATE_TEST_SUITE_P(
    Forms, AuthorsTextTest,
    ::testing::Values(
        AuthorsCase{"OneAuthorA", kMacha, AuthorsForm::FormA, "Mácha Karel Hynek"},
        AuthorsCase{"OneAuthorB", kMacha, AuthorsForm::FormB, "Mácha Karel Hynek"},
        AuthorsCase{"NoFirstNameA", kSecondWithoutFirstName, AuthorsForm::FormA,
                    "Voskovec Jiří/Werich "},
        AuthorsCase{"NoFirstNameB", kSecondWithoutFirstName, AuthorsForm::FormB,
                    "Voskovec Jiří/Werich"},
        AuthorsCase{"ExactRepeatWrittenOnce", kRepeatedAuthor, AuthorsForm::FormB,
                    "Erben Karel/Homér"},
        AuthorsCase{"ExactRepeatWithoutFirstNameA", {{"Homér", ""}, {"Homér", ""}}, AuthorsForm::FormA,
                    "Homér "},
        AuthorsCase{"CoAuthorsOfOneSurname", kCapekBrothers, AuthorsForm::FormA, "Čapek Karel/Čapek Josef"},
        AuthorsCase{"SurnameInsideEarlierName", kMarysa, AuthorsForm::FormB,
                    "Mrštíkové/Mrštík Alois/Mrštík Vilém"},
        AuthorsCase{"LongerSurnameAfterShorter", kMarysaReversed, AuthorsForm::FormA,
                    "Mrštík Vilém/Mrštík Alois/Mrštíkové "},
        AuthorsCase{"SurnameInsideLongerSurname", {{"Novák", "Jan"}, {"Nová", "Eva"}},
                    AuthorsForm::FormB, "Novák Jan/Nová Eva"},
        AuthorsCase{"SurnameInsideFirstName", {{"Smith", "John"}, {"John", "Elton"}},
                    AuthorsForm::FormB, "Smith John/John Elton"},
        AuthorsCase{"ContainsIsCaseSensitive", {{"Novák", "Jan"}, {"novák", "Petr"}},
                    AuthorsForm::FormB, "Novák Jan/novák Petr"},
        AuthorsCase{"NoFirstNamesB", {{"Homér", ""}, {"Vergilius", ""}}, AuthorsForm::FormB,
                    "Homér/Vergilius"},
        AuthorsCase{"NoAuthors", {}, AuthorsForm::FormA, ""}),
    [](const ::testing::TestParamInfo<AuthorsCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- Result lines

TEST(ResultLines, GivenAnswerText)
{
    const auto given = [](const char* surname, const char* firstName) {
        return GivenAnswerText(QString::fromUtf8(surname), QString::fromUtf8(firstName));
    };
    EXPECT_EQ(given("", "Karel"), QString::fromUtf8("neurčeno"));
    EXPECT_EQ(given(" ", ""), QString::fromUtf8("neurčeno"));
    EXPECT_EQ(given("  ", ""), QString::fromUtf8("určeno     "));
    EXPECT_EQ(given("Erben", ""), QString::fromUtf8("určeno  Erben "));
    EXPECT_EQ(given(" čapek ", " K"), QString::fromUtf8("určeno   čapek   K"));
}

TEST(ResultLines, WrongAnswerAndSkippedWork)
{
    const QString authors = AuthorsText(MakeAuthors(kMacha), AuthorsForm::FormB);
    EXPECT_EQ(WrongAnswerLine(3, QString::fromUtf8("Máj"),
                              GivenAnswerText(QString::fromUtf8("Erben"), QString::fromUtf8("K")),
                              authors),
              QString::fromUtf8("3. dílo - Máj - určeno  Erben K (správně: Mácha Karel Hynek)"));
    EXPECT_EQ(WrongAnswerLine(20, QString::fromUtf8("Ztracené dílo"),
                              GivenAnswerText(QString(), QString()), QString()),
              QString::fromUtf8("20. dílo - Ztracené dílo - neurčeno (správně: )"));
    EXPECT_EQ(SkippedWorkLine(QString::fromUtf8("Osvobozené"),
                              AuthorsText(MakeAuthors(kSecondWithoutFirstName), AuthorsForm::FormB)),
              QString::fromUtf8("Osvobozené (Voskovec Jiří/Werich)"));
}

} // namespace
} // namespace verzant
