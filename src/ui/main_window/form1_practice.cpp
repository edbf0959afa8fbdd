// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Practice tests: the works due in the boxes, or the misses of the test just
// evaluated, asked through the same drawing, judging and evaluation as a
// classic test.
#include "main_window/tform1.h"

#include "platform/application.h"
#include "platform/file_places.h"
#include "platform/message_box.h"
#include "practice/practice_file.h"
#include "results_window/tform3.h"
#include "text/text_encoding.h"

#include <QGroupBox>

void TForm1::ShowTestKind()
{
    setWindowTitle(practiceTest ? QStringLiteral("VERZANT (procvičování)") : QStringLiteral("VERZANT"));
}

void TForm1::StartPractice(const QStringList& titles, const std::vector<bool>& topics)
{
    const auto database = DatabasePath();
    const verzant::TextEncoding encoding = verzant::DetectFileEncoding(database);
    std::vector<std::string> wanted;
    wanted.reserve(static_cast<std::size_t>(titles.size()));
    for (const QString& title : titles)
        wanted.push_back(verzant::EncodeText(title, encoding));
    const verzant::practice::PracticeChoice choice = verzant::practice::ChoosePracticeWorks(database, wanted, topics);
    QStringList gone;
    for (const std::string& title : choice.gone)
        gone.append(verzant::DecodeText(title, encoding));
    ForgetPracticeWorks(gone);
    if (choice.works.empty()) {
        ShowMessage(MessageKind::Information, QStringLiteral("Žádné dílo k procvičení už v databázi děl není."));
        return;
    }
    verzant::practice::WritePracticeFile(file_places::SubsetPath(), choice);

    practiceTest = true;
    if (Form3)
        Form3->hide();
    if (testEvaluated)
        BitBtn3Click(this);
    else
        SpeedButton2Click(this);
}

void TForm1::OpakovatChybyClick()
{
    if (!testEvaluated)
        return;
    StartPractice(MissedTitles(), {});
}

QStringList TForm1::MissedTitles() const
{
    return {};
}

void TForm1::ForgetPracticeWorks(const QStringList&)
{
}
