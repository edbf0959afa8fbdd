// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the secondary windows from the main window.
#include "main_window/tform1.h"

#include "about_window/tform4.h"
#include "help_window/tform2.h"
#include "platform/guarded.h"
#include "results_window/tform3.h"

#include <QLineEdit>

void TForm1::Button2Click()
{
    Form3->show();
    Form3->raise();
    Form3->activateWindow();
}

void TForm1::Chyby1Click()
{
    Button2Click();
    // During a test the user goes on typing with the results in view.
    if (Edit2->isEnabled()) {
        activateWindow();
        Edit2->setFocus();
    }
}

void TForm1::BitBtn2Click()
{
    auto* help = new TForm2(this);
    connect(help, &TForm2::Closed, this, Guarded(this, &TForm1::Pekreslit1Click));
    if (Edit2->isEnabled())
        Edit2->setFocus();
    help->show();
    help->activateWindow();
}

void TForm1::Oprogramu1Click()
{
    Form4->show();
    Form4->raise();
    Form4->activateWindow();
}
