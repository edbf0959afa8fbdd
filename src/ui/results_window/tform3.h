// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class TBitBtn;

// The results window: the wrong answers and the skipped works of the current
// test. The test engine writes into its lists; closing only hides it.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* owner);

    TBitBtn* BitBtn1;
    QGroupBox* GroupBox1;
    QPlainTextEdit* Memo1;
    QGroupBox* GroupBox2;
    QListWidget* ListBox1;

    void BitBtn1Click();

Q_SIGNALS:
    // The window was closed; the main window repaints its background.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};
