// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The JSON object a student's list of works for the school-leaving exam is
// sent to the school's server as, the one argument of verzant.zapis_seznam,
// and read back from the teacher's view. Field names are stable: the
// server's schema checks them.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace verzant::school {

struct SentListWork {
    QString title;
    QString authors;          // as the list shows them, "Karel Čapek"
    std::optional<int> group; // the period group 1–4, when known
    QString genre;            // "próza", "poezie", "drama", or empty
    QString topic;            // the topic of the works database it was picked from

    bool operator==(const SentListWork&) const = default;
};

struct SentExamList {
    QString userName;
    QDateTime changed; // when she last changed it
    QString rules;     // whose rules she checked it by
    bool complete = false;
    QStringList missing; // what the rules still miss, in Czech
    std::vector<SentListWork> works;

    bool operator==(const SentExamList&) const = default;
};

// Compact UTF-8 JSON; the time in UTC, ISO 8601 with milliseconds.
QByteArray ExamListPayload(const SentExamList& list);

// The list from the same JSON (the teacher's view gives its works and
// missing columns as JSON arrays); nullopt when it is not such an object.
std::optional<SentExamList> ExamListFromPayload(const QByteArray& json);
std::vector<SentListWork> ListWorksFromJson(const QByteArray& worksArray);

} // namespace verzant::school
