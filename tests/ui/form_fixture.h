// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main_window/tform1.h"
#include "platform/message_box.h"
#include "qt_printing.h"
#include "temp_folder.h"

#include <QString>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;

// One record of a works database fixture (texts in UTF-8).
struct Work {
    std::string title;
    std::string surname;
    std::string firstName;
};
struct Topic {
    std::string name;
    std::vector<Work> works;
};

// A works database in code page 1250 with CR LF line ends.
std::string MakeDatabase(const std::vector<Topic>& topics);
// UTF-8 text with LF line ends -> code page 1250 with CR LF.
std::string Cp1250Lines(const std::string& utf8);
// n works "Dílo 1" .. "Dílo n" by "Autor 1" .. "Autor n", no first names.
std::vector<Work> NumberedWorks(int count, int first = 1);

// Builds the real main window offscreen in a temporary folder. Message boxes
// are recorded and answered from `answers` (OK when it is empty).
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteDatabase(const std::vector<Topic>& topics);
    void WriteFile(const char* name, const std::string& utf8);

    // Constructs the program's windows as the program start does.
    TForm1& Start();
    // Ends the program as closing it would: the main window is destroyed.
    void Finish();

    template <class T>
    T* Find(const char* name) const
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QCheckBox* TopicBox(int topic) const;
    void Click(QAbstractButton* button);
    void Trigger(const char* menuItem);
    void PressKey(QWidget* widget, int key);
    // Ticks the given topics (from 1) and presses "Začít zkoušení".
    void StartTest(std::initializer_list<int> topics);
    // The lines of the results window's wrong-answer list.
    QStringList WrongAnswerLines() const;
    // Types an answer into the entry fields and presses Enter.
    void Answer(const QString& surname, const QString& firstName = {});

    std::vector<MessageRequest> messages;
    std::deque<ModalResult> answers;
    // Runs while a box is open, before it is answered.
    std::function<void(const MessageRequest&)> whileBoxOpen;
    std::vector<QString> openedAddresses;
    int beeps = 0;
    TempFolder folder;
    std::unique_ptr<TForm1> form;
};
