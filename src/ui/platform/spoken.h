// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QString>
#include <functional>

class QWidget;

// What a screen reader says beyond the captions on screen.

// "Dílo 3 z 20: Babička": the work the user is to name.
QString SpokenWork(int number, int total, const QString& title);

// "Správně. Dobře 3, špatně 1.": the verdict on an answer and the counts
// after it.
QString SpokenCounts(bool good, int goodCount, int badCount);

// "V e r z a n t   t e a m" as words: "Verzant team". Letters spaced
// out for the look are otherwise read one by one.
QString WordsOfSpacedLetters(const QString& text);

// Tells a screen reader the news at once and leaves it in the control's
// accessible description, read with the control whenever it gets the focus.
// Orca 43 reads no change of a name or description that Qt 6.4 sends (it
// fails on the event's data), but it speaks a notification as it appears:
// the window's announcer, an invisible notification, appears with the text.
// News spoken first, before the text, is not kept in the description.
void Announce(QWidget* control, const QString& text, const QString& news = {});

// Tells a screen reader the news at once and keeps nothing of it.
void AnnounceNews(QWidget* control, const QString& news);

// Hears every announcement, screen reader or not (tests listen here; the
// offscreen platform has no accessibility bridge). Empty: nobody listens.
void SetAnnouncementListener(std::function<void(const QString&)> listener);

// A group box that can take the focus, shows it with a focus frame, and is
// spoken as its name and description: the place the user reads the outcome
// of a test at.
class FocusableGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FocusableGroupBox(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
