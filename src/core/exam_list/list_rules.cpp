// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "exam_list/list_rules.h"

#include "school/school_config.h"
#include "settings/ini_file.h"
#include "text/file_error.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <optional>

namespace verzant::exam_list {

namespace {

using catalogue::Genre;
using catalogue::PeriodGroup;

// Czech counts: 1 dílo, 2 to 4 díla, 0 and 5 or more děl.
enum class CountForm { One, Few, Many };

CountForm FormOf(int count)
{
    if (count == 1)
        return CountForm::One;
    return count >= 2 && count <= 4 ? CountForm::Few : CountForm::Many;
}

QString GenreWorks(Genre genre, int count)
{
    const QString stem = genre == Genre::Prose    ? QStringLiteral("prozaick")
                         : genre == Genre::Poetry ? QStringLiteral("básnick")
                                                  : QStringLiteral("dramatick");
    switch (FormOf(count)) {
    case CountForm::One:
        return QStringLiteral("%1 %2é dílo").arg(count).arg(stem);
    case CountForm::Few:
        return QStringLiteral("%1 %2á díla").arg(count).arg(stem);
    case CountForm::Many:
        break;
    }
    return QStringLiteral("%1 %2ých děl").arg(count).arg(stem);
}

QString Quoted(const QString& title)
{
    return QStringLiteral("„%1“").arg(title);
}

std::optional<int> CountValue(const IniFile& ini, const char* key, const QString& path, QStringList& problems)
{
    const std::optional<std::string> value = ini.ReadValue("Seznam", key);
    if (!value || value->empty())
        return std::nullopt;
    bool ok = false;
    const int number = QString::fromStdString(*value).trimmed().toInt(&ok);
    if (ok && number >= 0 && number <= 1000)
        return number;
    problems.push_back(QStringLiteral("Hodnota „%1“ klíče %2 v souboru %3 není počet děl.")
                           .arg(QString::fromStdString(*value), QString::fromLatin1(key), path));
    return std::nullopt;
}

void Set(int& rule, std::optional<int> value)
{
    if (value)
        rule = *value;
}

RuleResult Result(QString rule, QStringList missing, QStringList whenMet)
{
    RuleResult result;
    result.rule = std::move(rule);
    result.met = missing.isEmpty();
    result.sentences = result.met ? std::move(whenMet) : std::move(missing);
    result.message = result.sentences.join(u' ');
    return result;
}

RuleResult Result(QString rule, QStringList missing, QString whenMet)
{
    return Result(std::move(rule), std::move(missing), QStringList{std::move(whenMet)});
}

// The rules whose minimums count up as she picks; the others are limits.
bool IsMinimum(const RuleResult& result)
{
    return result.rule.startsWith(QStringLiteral("Nejméně")) || result.rule.startsWith(QStringLiteral("Právě"));
}

} // namespace

QString WorksCount(int count)
{
    switch (FormOf(count)) {
    case CountForm::One:
        return QStringLiteral("%1 dílo").arg(count);
    case CountForm::Few:
        return QStringLiteral("%1 díla").arg(count);
    case CountForm::Many:
        break;
    }
    return QStringLiteral("%1 děl").arg(count);
}

QString GroupGenitive(PeriodGroup group)
{
    switch (group) {
    case PeriodGroup::UpToEighteenthCentury:
        return QStringLiteral("světové a české literatury do konce 18. století");
    case PeriodGroup::NineteenthCentury:
        return QStringLiteral("světové a české literatury 19. století");
    case PeriodGroup::WorldModern:
        return QStringLiteral("světové literatury 20. a 21. století");
    case PeriodGroup::CzechModern:
        break;
    }
    return QStringLiteral("české literatury 20. a 21. století");
}

QString ListRules::Whose() const
{
    return school ? QStringLiteral("Pravidla školy") : QStringLiteral("Pravidla maturitní zkoušky");
}

ListRules ExamRules()
{
    return {};
}

ListRules ReadListRules(const QString& iniPath)
{
    ListRules rules;
    rules.source = iniPath;
    try {
        const IniFile ini(iniPath.toStdString());
        rules.school = true;
        QStringList& problems = rules.problems;
        Set(rules.works, CountValue(ini, "pocet", iniPath, problems));
        const char* const groupKeys[] = {"skupina1", "skupina2", "skupina3", "skupina4"};
        for (std::size_t i = 0; i < rules.groupMinimum.size(); ++i)
            Set(rules.groupMinimum[i], CountValue(ini, groupKeys[i], iniPath, problems));
        const char* const genreKeys[] = {"proza", "poezie", "drama"};
        for (std::size_t i = 0; i < rules.genreMinimum.size(); ++i)
            Set(rules.genreMinimum[i], CountValue(ini, genreKeys[i], iniPath, problems));
        Set(rules.perAuthorMaximum, CountValue(ini, "autor", iniPath, problems));
        Set(rules.perSectionMaximum, CountValue(ini, "okruh", iniPath, problems));
        if (const auto deadline = ini.ReadValue("Seznam", "uzaverka"); deadline && !deadline->empty()) {
            const QString text = QString::fromUtf8(*deadline).trimmed();
            rules.deadline = QDate::fromString(text, Qt::ISODate);
            if (!rules.deadline.isValid())
                rules.deadline = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
            if (!rules.deadline.isValid())
                problems.push_back(
                    QStringLiteral("Datum „%1“ klíče uzaverka v souboru %2 není datum.").arg(text, iniPath));
        }
        // The pairs are numbered from 1; the first missing number ends them.
        for (int number = 1;; ++number) {
            const auto pair = ini.ReadValue("Nebo", std::to_string(number));
            if (!pair)
                break;
            const QStringList titles = QString::fromUtf8(*pair).split(QStringLiteral(" nebo "));
            if (titles.size() == 2 && !titles[0].trimmed().isEmpty() && !titles[1].trimmed().isEmpty())
                rules.eitherOr.emplace_back(titles[0].trimmed(), titles[1].trimmed());
            else
                problems.push_back(QStringLiteral("Dvojice %1 v souboru %2 nemá tvar „dílo nebo dílo“.")
                                       .arg(number)
                                       .arg(iniPath));
        }
    } catch (const FileError& error) {
        ListRules defaults;
        defaults.problems.push_back(QString::fromStdString(error.what()));
        return defaults;
    }
    return rules;
}

QString ListRulesPath()
{
    return school::SystemConfigFile(QStringLiteral("maturita.ini"));
}

ListRules LoadListRules()
{
    const QString path = ListRulesPath();
    return path.isEmpty() ? ExamRules() : ReadListRules(path);
}

bool ListCheck::Valid() const
{
    return std::all_of(results.begin(), results.end(), [](const RuleResult& result) { return result.met; });
}

ListCheck CheckList(const SchoolList& school, const QStringList& chosen, const ListRules& rules)
{
    ListCheck check;
    std::vector<const SchoolWork*> works;
    QStringList notInSchoolList;
    QStringList withoutFacts;
    QStringList parts;
    for (const QString& title : chosen) {
        const SchoolWork* work = FindWork(school, title);
        if (!work) {
            notInSchoolList.push_back(QStringLiteral("%1 v seznamu školy není.").arg(Quoted(title)));
            continue;
        }
        works.push_back(work);
        if (!work->FactsKnown())
            withoutFacts.push_back(Quoted(title));
        if (!work->partOf.isEmpty())
            parts.push_back(QStringLiteral("%1 je jen část díla %2; vyberte celé dílo.")
                                .arg(Quoted(title), Quoted(work->partOf)));
    }

    const int count = static_cast<int>(chosen.size());
    QStringList countMissing;
    if (count < rules.works)
        countMissing.push_back(QStringLiteral("Chybí ještě %1.").arg(WorksCount(rules.works - count)));
    else if (count > rules.works)
        countMissing.push_back(QStringLiteral("Máte %1 navíc.").arg(WorksCount(count - rules.works)));
    check.results.push_back(Result(QStringLiteral("Právě %1").arg(WorksCount(rules.works)), countMissing,
                                   QStringLiteral("Máte %1.").arg(WorksCount(count))));

    for (std::size_t i = 0; i < rules.groupMinimum.size(); ++i) {
        const int minimum = rules.groupMinimum[i];
        if (minimum <= 0)
            continue;
        const auto group = static_cast<PeriodGroup>(i + 1);
        const int have = static_cast<int>(
            std::count_if(works.begin(), works.end(), [&](const SchoolWork* work) { return work->group == group; }));
        QStringList missing;
        if (have < minimum)
            missing.push_back(QStringLiteral("Chybí ještě %1 %2.").arg(WorksCount(minimum - have), GroupGenitive(group)));
        check.results.push_back(Result(QStringLiteral("Nejméně %1 %2").arg(WorksCount(minimum), GroupGenitive(group)),
                                       missing, QStringLiteral("Máte %1.").arg(WorksCount(have))));
    }

    for (std::size_t i = 0; i < rules.genreMinimum.size(); ++i) {
        const int minimum = rules.genreMinimum[i];
        if (minimum <= 0)
            continue;
        const auto genre = static_cast<Genre>(i);
        const int have = static_cast<int>(
            std::count_if(works.begin(), works.end(), [&](const SchoolWork* work) { return work->genre == genre; }));
        QStringList missing;
        if (have < minimum)
            missing.push_back(QStringLiteral("Chybí ještě %1.").arg(GenreWorks(genre, minimum - have)));
        check.results.push_back(Result(QStringLiteral("Nejméně %1").arg(GenreWorks(genre, minimum)), missing,
                                       QStringLiteral("Máte %1.").arg(GenreWorks(genre, have))));
    }

    if (rules.perAuthorMaximum > 0) {
        // Authors in the order they first come on the list.
        std::vector<std::pair<QString, int>> byAuthor;
        for (const SchoolWork* work : works)
            for (const QString& author : work->authors) {
                auto found = std::find_if(byAuthor.begin(), byAuthor.end(),
                                          [&](const auto& entry) { return entry.first == author; });
                if (found == byAuthor.end())
                    byAuthor.emplace_back(author, 1);
                else
                    ++found->second;
            }
        QStringList over;
        QStringList full;
        for (const auto& [author, have] : byAuthor) {
            // The author's name stays in the nominative: its genitive cannot be told safely.
            if (have > rules.perAuthorMaximum)
                over.push_back(QStringLiteral("%1: máte %2, smíte nejvýš %3.")
                                   .arg(author, WorksCount(have), QString::number(rules.perAuthorMaximum)));
            else if (have == rules.perAuthorMaximum)
                full.push_back(QStringLiteral("%1: máte už %2.").arg(author, WorksCount(have)));
        }
        check.results.push_back(
            Result(QStringLiteral("Nejvýš %1 od jednoho autora").arg(WorksCount(rules.perAuthorMaximum)), over,
                   full.isEmpty() ? QStringList{QStringLiteral("Žádný autor nemá víc děl, než smí.")} : full));
    }

    if (rules.perSectionMaximum > 0) {
        std::vector<std::pair<QString, int>> bySection;
        for (const SchoolWork* work : works) {
            auto found = std::find_if(bySection.begin(), bySection.end(),
                                      [&](const auto& entry) { return entry.first == work->section; });
            if (found == bySection.end())
                bySection.emplace_back(work->section, 1);
            else
                ++found->second;
        }
        QStringList over;
        for (const auto& [section, have] : bySection)
            if (have > rules.perSectionMaximum)
                over.push_back(QStringLiteral("Z okruhu %1 máte %2.").arg(Quoted(section), WorksCount(have)));
        check.results.push_back(
            Result(QStringLiteral("Nejvýš %1 z každého okruhu").arg(WorksCount(rules.perSectionMaximum)), over,
                   QStringLiteral("Žádný okruh nemá víc děl, než smí.")));
    }

    if (!rules.eitherOr.empty()) {
        QStringList both;
        for (const auto& [first, second] : rules.eitherOr)
            if (chosen.contains(first) && chosen.contains(second))
                both.push_back(QStringLiteral("Z děl %1 a %2 smíte vybrat jen jedno.").arg(Quoted(first), Quoted(second)));
        check.results.push_back(Result(QStringLiteral("Z děl spojených „nebo“ jen jedno"), both,
                                       QStringLiteral("Z žádné dvojice nemáte obě díla.")));
    }

    check.results.push_back(
        Result(QStringLiteral("Jen celá díla"), parts, QStringLiteral("Všechna vybraná díla jsou celá.")));

    QStringList unknown = notInSchoolList;
    if (!withoutFacts.isEmpty())
        unknown.push_back(QStringLiteral("Žánr nebo skupinu škola neuvedla u %1 %2.")
                              .arg(withoutFacts.size() == 1 ? QStringLiteral("díla") : QStringLiteral("děl"),
                                   withoutFacts.join(QStringLiteral(", "))));
    check.results.push_back(Result(QStringLiteral("Jen díla ze seznamu školy se známým žánrem a skupinou"), unknown,
                                   QStringLiteral("Všechna díla jsou v seznamu školy.")));
    return check;
}

QString NewsAfterAdding(const ListCheck& check, const SchoolWork& work)
{
    for (const RuleResult& result : check.results)
        if (!result.met && !IsMinimum(result))
            return result.message;
    for (const RuleResult& result : check.results)
        for (const QString& sentence : result.sentences)
            for (const QString& author : work.authors)
                if (result.met && !IsMinimum(result) && sentence.startsWith(author + u':'))
                    return sentence;
    for (const RuleResult& result : check.results)
        if (!result.met && !result.rule.startsWith(QStringLiteral("Právě")))
            return result.message;
    return {};
}

QString RefusalOf(const SchoolWork& work, const QStringList& chosen)
{
    if (chosen.contains(work.title))
        return QStringLiteral("Dílo %1 už v seznamu máte.").arg(Quoted(work.title));
    if (!work.partOf.isEmpty())
        return QStringLiteral("%1 je jen část díla %2; do seznamu patří jen celá díla.")
            .arg(Quoted(work.title), Quoted(work.partOf));
    return {};
}

} // namespace verzant::exam_list
