// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A works database saved in UTF-8 works exactly like the same database in
// code page 1250.
#include "form_fixture.h"

#include "platform/controls.h"
#include "results_window/tform3.h"
#include "text/text_encoding.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

namespace {

using verzant::TextEncoding;

// Twenty-one works with Czech letters in every field, Maryša with its three
// records, and a second topic that a test on the first must not see.
std::vector<Topic> CzechTopics()
{
    std::vector<Work> works;
    for (int i = 1; i <= 21; ++i)
        works.push_back({"Příběh č. " + std::to_string(i), "Šťastný" + std::to_string(i), i % 2 ? "Řehoř" : ""});
    works.push_back({"Maryša", "Mrštíkové", ""});
    works.push_back({"Maryša", "Mrštík", "Alois"});
    works.push_back({"Maryša", "Mrštík", "Vilém"});
    return {{"Česká literatura", works}, {"Světová literatura", {{"Božská komedie", "Alighieri", "Dante"}}}};
}

std::string InEncoding(const std::vector<Topic>& topics, TextEncoding encoding, bool byteOrderMark)
{
    const std::string cp1250 = MakeDatabase(topics);
    const std::string bytes = verzant::EncodeText(verzant::DecodeText(cp1250, TextEncoding::Cp1250), encoding);
    return byteOrderMark ? std::string(verzant::kUtf8ByteOrderMark) + bytes : bytes;
}

} // namespace

using EncodingTest = FormFixture;

TEST_F(EncodingTest, SameDatabaseInEitherEncodingWorksAlike)
{
    struct Saved {
        const char* name;
        TextEncoding encoding;
        bool byteOrderMark;
    };
    const Saved encodings[] = {{"windows-1250", TextEncoding::Cp1250, false},
                               {"UTF-8", TextEncoding::Utf8, false},
                               {"UTF-8 with mark", TextEncoding::Utf8, true}};
    std::vector<QStringList> transcripts;
    for (const Saved& saved : encodings) {
        SCOPED_TRACE(saved.name);
        std::filesystem::remove(folder / "config.ini");
        folder.Write("verzant.ini", InEncoding(CzechTopics(), saved.encoding, saved.byteOrderMark));
        Start();

        QStringList transcript;
        for (int topic = 1; topic <= 2; ++topic)
            transcript << TopicBox(topic)->text();
        for (QObject* child : form->countPanel->children())
            if (auto* label = qobject_cast<QLabel*>(child))
                transcript << label->text();
        StartTest({1});
        transcript << form->Label12->text() << form->Label8->text();
        EXPECT_EQ(verzant::DetectFileEncoding(folder / "aktualni.ini"), saved.encoding);
        EXPECT_EQ(folder.Read("aktualni.ini").starts_with(verzant::kUtf8ByteOrderMark), saved.byteOrderMark);

        Click(form->Button1);
        while (!form->testEvaluated) {
            const QString title = form->Panel1->text();
            if (title == QStringLiteral("Maryša")) {
                Answer(QStringLiteral("mrštík"), QStringLiteral("VILÉM"));
                continue;
            }
            const int number = title.section(u' ', -1).toInt();
            const QString surname = QStringLiteral("Šťastný%1").arg(number);
            if (number % 3 == 0)
                Answer(surname.toUpper(), QStringLiteral("ř"));
            else if (number % 3 == 1)
                Answer(QStringLiteral("Stastny%1").arg(number), QStringLiteral("Řehoř"));
            else
                Answer(surname.toLower(), QStringLiteral("řehoř"));
        }
        for (int row = 0; row < form->ListBox2->count(); ++row)
            transcript << form->ListBox2->item(row)->text();
        transcript << form->dobrych->text() << form->spatnych->text() << WrongAnswerLines()
                   << form->resultsWindow()->Memo1->toPlainText();
        transcripts.push_back(transcript);
        Finish();
    }

    // The code page 1250 run itself shows the texts right.
    const QStringList& first = transcripts.front();
    EXPECT_EQ(first.mid(0, 4), (QStringList{"Česká literatura", "Světová literatura", "   24 ", "    1 "}));
    EXPECT_EQ(first.mid(4, 2), (QStringList{"Databáze obsahuje 25 děl.", "Momentálně zkoušíte z 24 děl."}));
    EXPECT_TRUE(first.filter(QStringLiteral("(správně: Šťastný")).size() > 0) << first.join(u'\n').toStdString();
    EXPECT_TRUE(first.last().contains(QStringLiteral(" (Š"))) << first.last().toStdString();
    EXPECT_EQ(transcripts[1], first);
    EXPECT_EQ(transcripts[2], first);
}
