// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_fixture.h"

#include "platform/spoken.h"
#include "program.h"
#include "school/school_config.h"

#include "services/history_service.h"
#include "practice/practice_boxes.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "results_window/tform3.h"
#include "text/cp1250.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

std::string Cp1250Lines(const std::string& utf8)
{
    std::string bytes = verzant::ToCp1250(QString::fromStdString(utf8));
    std::string result;
    for (char c : bytes) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

std::string MakeDatabase(const std::vector<Topic>& topics)
{
    std::string text;
    for (const Topic& topic : topics) {
        text += "-*-\n" + topic.name + "\n";
        for (const Work& work : topic.works)
            text += "++\n" + work.title + "\n" + work.surname + "\n" + work.firstName + "\n\n";
    }
    return Cp1250Lines(text);
}

std::vector<Work> NumberedWorks(int count, int first)
{
    std::vector<Work> works;
    for (int i = first; i < first + count; ++i)
        works.push_back({"Dílo " + std::to_string(i), "Autor " + std::to_string(i), ""});
    return works;
}

void FormFixture::SetUp()
{
    Application::Instance().Reset();
    Application::Instance().SetFolder(folder.path());
    // As the program does: every recorded test moves the practice boxes.
    AddRecordSteps({});
    SetMessageHandler([this](const MessageRequest& request) {
        messages.push_back(request);
        if (whileBoxOpen)
            whileBoxOpen(request);
        if (answers.empty())
            return ModalResult::Ok;
        const ModalResult answer = answers.front();
        answers.pop_front();
        return answer;
    });
    SetShellOpenHandler([this](const QString& address) { openedAddresses.push_back(address); });
    SetBeepHandler([this]() { ++beeps; });
}

void FormFixture::TearDown()
{
    form.reset();
    HistoryService::Instance().Reset();
    SetMessageHandler({});
    SetShellOpenHandler({});
    SetBeepHandler({});
    SetAnnouncementListener({});
    Application::Instance().Reset();
}

void FormFixture::WriteDatabase(const std::vector<Topic>& topics)
{
    folder.Write("verzant.ini", MakeDatabase(topics));
}

void FormFixture::WriteFile(const char* name, const std::string& utf8)
{
    folder.Write(name, Cp1250Lines(utf8));
}

TForm1& FormFixture::Start()
{
    form = std::make_unique<TForm1>();
    // The cases look at the history right after a test: its writing thread is waited for.
    form->SetTestRecorder([](const verzant::history::FinishedTest& test) {
        HistoryService::Instance().Record(test);
        HistoryService::Instance().WaitForWrites();
    });
    if (!Application::Instance().Terminated()) {
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    form->random().Seed(20261215);
    return *form;
}

void FormFixture::Finish()
{
    form.reset();
}

QCheckBox* FormFixture::TopicBox(int topic) const
{
    const auto boxes = Find<QGroupBox>("GroupBox3")->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly);
    return boxes.value(topic - 1);
}

void FormFixture::Click(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

void FormFixture::Trigger(const char* menuItem)
{
    QAction* item = Find<QAction>(menuItem);
    ASSERT_NE(item, nullptr);
    item->trigger();
}

void FormFixture::PressKey(QWidget* widget, int key)
{
    QTest::keyClick(widget, static_cast<Qt::Key>(key));
}

void FormFixture::StartTest(std::initializer_list<int> topics)
{
    for (int topic : topics)
        TopicBox(topic)->setChecked(true);
    Click(form->SpeedButton2);
}

void FormFixture::Answer(const QString& surname, const QString& firstName)
{
    form->Edit2->setText(surname);
    form->LabeledEdit1->setText(firstName);
    PressKey(form->Edit2, Qt::Key_Return);
}

QStringList FormFixture::WrongAnswerLines() const
{
    QStringList lines;
    const QListWidget* list = form->resultsWindow()->ListBox1;
    for (int row = 0; row < list->count(); ++row)
        lines.append(list->item(row)->text());
    return lines;
}
