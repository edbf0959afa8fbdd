// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "student_window/student_name_dialog.h"

#include "student/student_name.h"

#include <QInputDialog>
#include <QLineEdit>

// The field starts with what student::Name() returns, so confirming it untouched hands the same
// text to SetName. The text is passed on as typed, an empty one included; cancelling or closing
// the dialog leaves the stored name alone.
void AskStudentName(QWidget* parent)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("JmenoStudentaDialog"));
    dialog.setWindowTitle(QStringLiteral("Jméno na výtiscích"));
    dialog.setLabelText(QStringLiteral("Jméno a příjmení, které ponesou vytištěné výsledky a historie\n"
                                       "(prázdné: jméno z účtu v systému):"));
    dialog.setTextValue(verzant::student::Name());
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Storno"));
    // The line edit belongs to the dialog and is reached as its child.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setObjectName(QStringLiteral("JmenoStudenta"));
    if (dialog.exec() == QDialog::Accepted)
        verzant::student::SetName(dialog.textValue());
}
