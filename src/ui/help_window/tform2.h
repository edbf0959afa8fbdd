// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTextEdit;
class TBitBtn;
class TLabel;

// The help window: how to write authors' names so that the answers are
// accepted. Every click of the help button opens a new one.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* owner);

    QTextEdit* RichEdit1;
    TLabel* Label1;
    TBitBtn* BitBtn1;

    void BitBtn1Click();

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A line wider than the box widens the window and the box, the least
    // that fits, so that no line wraps or needs a sideways scroll bar.
    void WidenToTheLongestLine();
};

// The fixed help text.
QString HelpText();
