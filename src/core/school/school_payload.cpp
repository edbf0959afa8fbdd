// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school_payload.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace verzant::school {

QByteArray SchoolPayload(const history::FinishedTest& test)
{
    QJsonObject payload = history::JsonOf(test);
    payload.insert(QStringLiteral("version"), kPayloadVersion);
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

} // namespace verzant::school
