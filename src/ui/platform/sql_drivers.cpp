// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sql_drivers.h"

#include <QSqlDatabase>

void LoadSqlDriversOnThisThread()
{
    static const bool loaded = [] {
        const QString name = QStringLiteral("verzant-first-use");
        // The registry of connections, the plugin loader and the SQLite
        // driver, each made here.
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QSqlDatabase::removeDatabase(name);
        return true;
    }();
    (void)loaded;
}
