// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school/answer_check.h"

#include "database/scan/marker_reader.h"
#include "text/text_encoding.h"

namespace verzant::school {

WorksJudge::WorksJudge(const std::filesystem::path& database)
{
    MarkerReader reader(database);
    const TextEncoding encoding = reader.Encoding();
    using Marker = MarkerReader::Marker;
    for (Marker marker = reader.NextMarker(); marker != Marker::None; marker = reader.NextMarker()) {
        if (marker != Marker::Record)
            continue;
        const QString title = DecodeText(reader.NextLine(), encoding);
        const QString surname = DecodeText(reader.NextLine(), encoding);
        const QString firstName = DecodeText(reader.NextLine(), encoding);
        if (title.isEmpty())
            continue;
        Authors& authors = authors_[title];
        authors.surnames.append(surname);
        authors.firstNames.append(firstName);
    }
}

bool WorksJudge::GoodHolds(const QString& title, const QString& surname, const QString& firstName) const
{
    const auto found = authors_.constFind(title);
    if (found == authors_.constEnd())
        return false;
    // The student's judging (strict or the school's tolerant one) is not sent
    // either: the tolerant one accepts all the strict one does and more.
    const EveryAuthor everyAuthor = [this] {
        Authors all;
        for (const Authors& authors : authors_) {
            all.surnames += authors.surnames;
            all.firstNames += authors.firstNames;
        }
        return all;
    };
    return JudgeAnswer(*found, surname, firstName, true, NameJudging::Tolerant, everyAuthor).outcome == Outcome::Good;
}

QString UnverifiedText(int disagreeing)
{
    if (disagreeing <= 0)
        return {};
    const QString answers = disagreeing == 1  ? QStringLiteral("odpověď nesouhlasí")
                            : disagreeing < 5 ? QStringLiteral("odpovědi nesouhlasí")
                                              : QStringLiteral("odpovědí nesouhlasí");
    return QStringLiteral("neověřeno: %1 %2 s databází").arg(disagreeing).arg(answers);
}

} // namespace verzant::school
