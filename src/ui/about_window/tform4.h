// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "about_window/about_links.h"
#include "about_window/about_state.h"

#include <QWidget>

class QLabel;
class TBevel;
class TImage;
class TLabel;

// The about window: name, dates of the program and of the works database, and
// the links to the program's web site or to this machine's folders. The database link is unavailable while a test runs. Built
// on first use from the state the main window keeps.
class TForm4 : public QWidget {
    Q_OBJECT
public:
    TForm4(QWidget* owner, const AboutState& state, AboutLinks links = AboutLinksOfThisBuild());

    TImage* Image1;
    TLabel* Label1;
    TLabel* Label4;
    TLabel* Label3;
    TBevel* Bevel1;
    TLabel* Label11;
    TBevel* Bevel2;
    TLabel* Label6;
    TLabel* Label7;
    TBevel* Bevel3;
    TLabel* Label8;
    TLabel* Label9;
    TBevel* Bevel4;
    TLabel* Label12;
    TLabel* Label13;
    TBevel* Bevel5;
    TLabel* Label5;
    TLabel* Label10;

    // The date line of the program file and the works database, centred.
    void ShowDates(const QString& programDate, const QString& databaseDate);
    // Greys the database link with its hint during a test; navy again after.
    void SetDatabaseLinkAvailable(bool available);

    void FormCreate(const AboutState& state);
    void Label1MouseMove();
    void Label1MouseLeave();
    void Label1Click();
    void Label7Click();
    void Label9Click();
    void Label13Click();

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc closes the window, as it closes every other window of the program.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void WidenToFitTheLinks();
    void Open(const AboutLink& link);

    AboutLinks links_;
};
