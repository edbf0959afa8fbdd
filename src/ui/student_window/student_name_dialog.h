// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// "Jméno na výtiscích…": the student's name that every print-out carries,
// offered as it stands (the system's full name until one is set). An empty
// name goes back to the system's.
void AskStudentName(QWidget* parent);
