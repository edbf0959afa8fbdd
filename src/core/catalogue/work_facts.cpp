// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "work_facts.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>

namespace verzant::catalogue {

namespace {

const QString kGenreKey = QStringLiteral("žánr");
const QString kGroupKey = QStringLiteral("skupina");
const QString kYearKey = QStringLiteral("rok");
const QString kPartsKey = QStringLiteral("části");
const QString kPartsSeparator = QStringLiteral(", ");

std::optional<Genre> GenreOf(const QString& value)
{
    for (const Genre genre : {Genre::Prose, Genre::Poetry, Genre::Drama}) {
        if (value.compare(GenreName(genre), Qt::CaseInsensitive) == 0)
            return genre;
    }
    return std::nullopt;
}

struct Period {
    const char* word; // lower case, UTF-8
    int from;
    int to;
};

// Periods of literary history, by the words topic names use for them.
constexpr std::array kPeriods = {
    Period{"orient", -3000, 600},       Period{"bible", -1200, 200},         Period{"starověk", -3000, 600},
    Period{"antick", -800, 600},        Period{"středověk", 500, 1500},      Period{"renesan", 1300, 1650},
    Period{"humanism", 1300, 1650},     Period{"barok", 1600, 1780},         Period{"klasicism", 1650, 1800},
    Period{"osvícen", 1680, 1800},      Period{"preromantism", 1740, 1830},  Period{"romantism", 1790, 1860},
    Period{"obrozen", 1770, 1850},      Period{"realism", 1830, 1918},       Period{"naturalism", 1860, 1918},
    Period{"májovc", 1855, 1885},       Period{"ruchovc", 1865, 1900},       Period{"lumírovc", 1870, 1905},
    Period{"moderna", 1855, 1918},      Period{"prokletí", 1855, 1900},      Period{"dekadenc", 1880, 1918},
    Period{"symbolism", 1860, 1918},    Period{"20. stol", 1901, 2000},      Period{"21. stol", 2001, 2100},
    Period{"19. stol", 1801, 1900},     Period{"18. stol", 1701, 1800},      Period{"17. stol", 1601, 1700},
};

} // namespace

QString GenreName(Genre genre)
{
    switch (genre) {
    case Genre::Prose:
        return QStringLiteral("próza");
    case Genre::Poetry:
        return QStringLiteral("poezie");
    case Genre::Drama:
        return QStringLiteral("drama");
    }
    return {};
}

QString GroupName(PeriodGroup group)
{
    switch (group) {
    case PeriodGroup::UpToEighteenthCentury:
        return QStringLiteral("světová a česká literatura do konce 18. století");
    case PeriodGroup::NineteenthCentury:
        return QStringLiteral("světová a česká literatura 19. století");
    case PeriodGroup::WorldModern:
        return QStringLiteral("světová literatura 20. a 21. století");
    case PeriodGroup::CzechModern:
        return QStringLiteral("česká literatura 20. a 21. století");
    }
    return {};
}

ParsedFacts ParseFactsLine(const QString& line)
{
    ParsedFacts parsed;
    const QString body = line.mid(1);
    if (!body.contains(u':'))
        return parsed; // a note
    bool genreSeen = false;
    bool groupSeen = false;
    bool yearSeen = false;
    bool partsSeen = false;
    const auto once = [&parsed](bool& seen, const QString& key) {
        if (seen)
            parsed.errors.push_back(QStringLiteral("údaj „%1“ je na řádku dvakrát").arg(key));
        seen = true;
    };
    for (const QString& field : body.split(u';')) {
        if (field.trimmed().isEmpty())
            continue;
        const qsizetype colon = field.indexOf(u':');
        const QString key = field.left(colon).trimmed().toLower();
        const QString value = colon < 0 ? QString() : field.mid(colon + 1).trimmed();
        if (colon < 0) {
            parsed.errors.push_back(
                QStringLiteral("„%1“ není údaj tvaru „klíč: hodnota“").arg(field.trimmed()));
        } else if (key == kGenreKey) {
            once(genreSeen, kGenreKey);
            if (const auto genre = GenreOf(value))
                parsed.facts.genre = genre;
            else
                parsed.errors.push_back(
                    QStringLiteral("neznámý žánr „%1“: známé jsou próza, poezie a drama").arg(value));
        } else if (key == kGroupKey) {
            once(groupSeen, kGroupKey);
            bool number = false;
            const int group = value.toInt(&number);
            if (number && group >= 1 && group <= 4)
                parsed.facts.group = static_cast<PeriodGroup>(group);
            else
                parsed.errors.push_back(
                    QStringLiteral("neznámá skupina „%1“: skupiny jsou 1 až 4").arg(value));
        } else if (key == kYearKey) {
            once(yearSeen, kYearKey);
            bool number = false;
            const int year = value.toInt(&number);
            if (number && year >= -3000 && year <= 2100 && year != 0)
                parsed.facts.year = year;
            else
                parsed.errors.push_back(
                    QStringLiteral("rok „%1“ není číslo roku (před naším letopočtem se píše se znaménkem minus)")
                        .arg(value));
        } else if (key == kPartsKey) {
            once(partsSeen, kPartsKey);
            for (const QString& part : value.split(u',')) {
                if (!part.trimmed().isEmpty())
                    parsed.parts.push_back(part.trimmed());
            }
            if (parsed.parts.empty())
                parsed.errors.push_back(QStringLiteral("údaj „části“ nejmenuje žádnou část díla"));
        } else {
            parsed.warnings.push_back(
                QStringLiteral("neznámý údaj „%1“: program zná žánr, skupinu, rok a části").arg(key));
        }
    }
    return parsed;
}

QString FactsLine(const WorkFacts& facts, const std::vector<QString>& parts)
{
    QStringList fields;
    if (facts.genre)
        fields << kGenreKey + QStringLiteral(": ") + GenreName(*facts.genre);
    if (facts.group)
        fields << kGroupKey + QStringLiteral(": ") + QString::number(static_cast<int>(*facts.group));
    if (facts.year)
        fields << kYearKey + QStringLiteral(": ") + QString::number(*facts.year);
    if (!parts.empty())
        fields << kPartsKey + QStringLiteral(": ") + QStringList(parts.begin(), parts.end()).join(kPartsSeparator);
    return fields.isEmpty() ? QString() : QLatin1Char(kFactsLineStart) + fields.join(QStringLiteral("; "));
}

bool YearFitsGroup(int year, PeriodGroup group)
{
    switch (group) {
    case PeriodGroup::UpToEighteenthCentury:
        return year <= 1800;
    case PeriodGroup::NineteenthCentury:
        return year > 1800 && year <= 1900;
    case PeriodGroup::WorldModern:
    case PeriodGroup::CzechModern:
        return year > 1900;
    }
    return false;
}

std::vector<PeriodGroup> GroupsOfTopic(const QString& topicName)
{
    const QString name = topicName.toLower();
    std::optional<int> from;
    std::optional<int> to;
    const auto widen = [&](int first, int last) {
        from = std::min(from.value_or(first), first);
        to = std::max(to.value_or(last), last);
    };
    for (const Period& period : kPeriods) {
        if (name.contains(QString::fromUtf8(period.word)))
            widen(period.from, period.to);
    }
    // Years in the name: "1918–1945", "po roce 1989".
    static const QRegularExpression yearPattern(QStringLiteral("\\b(1[0-9]{3}|20[0-9]{2})\\b"));
    for (auto match = yearPattern.globalMatch(name); match.hasNext();) {
        const int year = match.next().captured(1).toInt();
        widen(year, name.contains(QStringLiteral("po roce")) ? 2100 : year);
    }
    if (!from)
        return {};
    const bool czech = name.contains(QStringLiteral("česk"));
    const bool world = name.contains(QStringLiteral("svět"));
    std::vector<PeriodGroup> groups;
    if (*from <= 1800)
        groups.push_back(PeriodGroup::UpToEighteenthCentury);
    if (*from <= 1900 && *to > 1800)
        groups.push_back(PeriodGroup::NineteenthCentury);
    if (*to > 1900) {
        if (!czech || world)
            groups.push_back(PeriodGroup::WorldModern);
        if (!world || czech)
            groups.push_back(PeriodGroup::CzechModern);
    }
    return groups;
}

} // namespace verzant::catalogue
