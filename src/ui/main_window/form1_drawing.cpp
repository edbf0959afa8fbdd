// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the works of a test and skipping a work the user does not know.
#include "main_window/tform1.h"

#include "database/marker_reader.h"
#include "database/remaining_titles.h"
#include "database/title_draw.h"
#include "engine/answers.h"
#include "engine/grading.h"
#include "platform/controls.h"
#include "platform/spoken.h"
#include "platform/message_box.h"
#include "text/text_encoding.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <unordered_set>
#include <utility>

namespace {

bool ListHolds(const QListWidget* list, const QString& title)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == title)
            return true;
    return false;
}

std::unordered_set<std::string> TitlesOf(const QListWidget* list, verzant::TextEncoding encoding)
{
    std::unordered_set<std::string> titles;
    for (int row = 0; row < list->count(); ++row)
        titles.insert(verzant::EncodeText(list->item(row)->text(), encoding));
    return titles;
}

} // namespace

void TForm1::Losuj()
{
    DrawNext(std::nullopt);
}

int TForm1::NextDrawIndex()
{
    // Over the titles, not the records: a work of several records comes
    // up as often as any other. A practice test asks its works in the
    // order of its file.
    return practiceTest ? nextPracticeTitle++ : random_.Next(titlesInTest);
}

void TForm1::DrawNext(std::optional<DrawnAhead> ahead)
{
    const int testLength = verzant::TestLength(worksInTest);
    if (worksInTest < verzant::kTestLength)
        Button1->setEnabled(false);
    if (drawnCount >= testLength) {
        Vyhodnoceni();
        return;
    }

    bool exhaustionChecked = false;
    verzant::TextEncoding encoding = verzant::TextEncoding::Cp1250;
    for (;;) {
        testFile.open = true;
        std::optional<std::string> title;
        if (ahead) {
            title = std::move(ahead->title);
            encoding = ahead->encoding;
            ahead.reset();
        } else {
            const int n = NextDrawIndex();
            verzant::MarkerReader reader(testFile.path);
            encoding = reader.Encoding();
            title = verzant::ReadForAnswer(reader, std::nullopt, n).drawnTitle;
        }
        if (!title) {
            EndDrawing(QStringLiteral("Databáze děl se během testu změnila: vylosované dílo v ní už není."));
            return;
        }
        currentTitle = verzant::DecodeText(*title, encoding);
        if (!ListHolds(ListBox2, currentTitle))
            break;
        // A repeat: make sure once that some title is left to draw, so the
        // draw cannot go on for ever.
        if (!exhaustionChecked) {
            exhaustionChecked = true;
            if (!verzant::ContainsTitleOutside(testFile.path, TitlesOf(ListBox2, encoding))) {
                EndDrawing(QStringLiteral("Vybrané okruhy neobsahují žádné další dílo, které by v tomto testu "
                                          "ještě nebylo."));
                return;
            }
        }
    }

    Panel1->setText(currentTitle);
    ++drawnCount;
    Label6->setCaption(QString::number(drawnCount) + u'.');
    const QString work = SpokenWork(drawnCount, verzant::TestLength(worksInTest), currentTitle);
    QString news = std::exchange(countsToSpeak_, QString());
    if (!startToSpeak_.isEmpty())
        news = std::exchange(startToSpeak_, QString()) + (news.isEmpty() ? QString() : u' ' + news);
    // At a start the focus comes to the surname field after the draw and a
    // screen reader reads the field's description then: told now as well,
    // the first work would be said twice.
    if (Edit2->hasFocus())
        Announce(Edit2, work, news);
    else
        Edit2->setAccessibleDescription(news.isEmpty() ? work : news + u' ' + work);
    shownSlot = drawnCount;
    if (modeName == QLatin1String("Real"))
        slots[static_cast<std::size_t>(shownSlot)].title = Panel1->text();
    ListBox2->addItem(currentTitle);
    if (drawnCount == verzant::kTestLength)
        BitBtn1->setText(QStringLiteral("OK"));
    DescribeConfirmButton();
}

void TForm1::EndDrawing(const QString& reason)
{
    // The stored answers are judged before the box, which counts only the
    // works judged: one whose record is gone too is left out, and this box
    // already says that the database changed.
    if (modeName == QLatin1String("Real"))
        drawnCount -= JudgeStoredSlots();
    EndEarly(reason);
}

void TForm1::EndEarly(const QString& reason)
{
    // The clock must not end the test again while the box is open.
    Timer1->stop();
    testEnd_ = verzant::history::TestEnd::DatabaseChanged;
    ShowMessage(MessageKind::Information,
                reason + QStringLiteral("\rTest bude vyhodnocen z %1 vylosovaných děl.").arg(drawnCount));
    Vyhodnoceni();
}

void TForm1::Button1Click()
{
    if (!verzant::SkipAllowed(skippedCount, worksInTest)) {
        Button1->setEnabled(false);
        return;
    }
    ++skippedCount;
    if (!verzant::SkipAllowed(skippedCount, worksInTest))
        Button1->setEnabled(false);
    // A work gone from the works database is skipped all the same.
    std::optional<DrawnAhead> ahead;
    const verzant::Authors authors = LookUpAuthorsOf(Panel1->text(), &ahead).value_or(verzant::Authors{});
    const QString authorsText = verzant::AuthorsText(authors, verzant::AuthorsForm::FormB);
    testLog_.AddSkipped(drawnCount, currentTitle, authorsText, authorTopics_);
    --drawnCount;
    AppendSkippedLine(verzant::SkippedWorkLine(currentTitle, authorsText));
    Edit2->setFocus();
    DrawNext(std::move(ahead));
}

std::optional<verzant::Authors> TForm1::LookUpAuthorsOf(const QString& title, std::optional<DrawnAhead>* ahead)
{
    const auto database = DatabasePath();
    verzant::MarkerReader reader(database);
    const verzant::TextEncoding encoding = reader.Encoding();
    // When the test file is the works database, the draw after this answer
    // takes its title from the same pass.
    std::optional<int> drawIndex;
    if (ahead != nullptr && testFile.path == database)
        drawIndex = NextDrawIndex();
    verzant::AnswerReading reading = verzant::ReadForAnswer(reader, verzant::EncodeText(title, encoding), drawIndex);
    if (drawIndex)
        *ahead = DrawnAhead{std::move(reading.drawnTitle), encoding};
    const std::optional<verzant::AuthorList>& found = reading.authors;
    authorSurnames.clear();
    authorFirstNames.clear();
    authorTopics_.clear();
    if (!found)
        return std::nullopt;
    for (std::size_t i = 0; i < found->surnames.size(); ++i) {
        authorSurnames.append(verzant::DecodeText(found->surnames[i], encoding));
        authorFirstNames.append(verzant::DecodeText(found->firstNames[i], encoding));
    }
    for (const std::string& topic : reading.topics)
        if (const QString name = verzant::DecodeText(topic, encoding); !authorTopics_.contains(name))
            authorTopics_.append(name);
    return verzant::Authors{authorSurnames, authorFirstNames};
}
