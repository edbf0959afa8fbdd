// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The school's server for the school tests: one PostgreSQL cluster for the
// whole binary with skola.sql applied, two student logins and a teacher's.

#include "history/finished_test.h"
#include "pg_cluster.h"
#include "sample_school_test.h"

#include <QSqlDatabase>
#include <QString>

#include <ostream>

// Readable strings in the failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

PgCluster& SchoolServer();

// A fresh QPSQL connection to the cluster as the login.
QSqlDatabase ConnectAs(const QString& login);

// The logins zak1 and zak2 without the per-login limits skola.sql sets (the
// tests keep many connections open).
void LiftStudentLimits();

// Empties the server's tables between tests.
void ClearSchoolServer();


// Three students' tests sent through zapis_test: novakova 10, 14 and 18 good
// on 2, 3 and 4 November 2026; dvorak 20 on the 3rd; svoboda 8 and 6 on the
// 2nd and 4th, in the topic "Romantismus" alone.
void SeedSmallClass();
