// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the works of a test and skipping a work the user does not know.
#include "main_window/tform1.h"

#include "database/remaining_titles.h"
#include "engine/answers.h"
#include "engine/grading.h"
#include "platform/controls.h"
#include "platform/spoken.h"
#include "platform/message_box.h"
#include "text/text_encoding.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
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

int TForm1::NextDrawIndex()
{
    return testRules.NextDraw(random_, titlesInTest);
}

void TForm1::Losuj()
{
    const int testLength = verzant::TestLength(worksInTest);
    if (worksInTest < verzant::kTestLength)
        Button1->setEnabled(false);
    if (drawnCount >= testLength) {
        answerAndDraw_.Forget();
        Vyhodnoceni();
        return;
    }

    bool exhaustionChecked = false;
    for (;;) {
        testFile.open = true;
        const std::optional<QString> title = answerAndDraw_.Draw(testFile.path, [this] { return NextDrawIndex(); });
        if (!title) {
            EndDrawing(QStringLiteral("Databáze děl se během testu změnila: vylosované dílo v ní už není."));
            return;
        }
        currentTitle = *title;
        if (!ListHolds(ListBox2, currentTitle))
            break;
        // A repeat: make sure once that some title is left to draw, so the
        // draw cannot go on for ever.
        if (!exhaustionChecked) {
            exhaustionChecked = true;
            if (!verzant::ContainsTitleOutside(testFile.path, TitlesOf(ListBox2, answerAndDraw_.DrawnEncoding()))) {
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
    const verzant::Authors authors = LookUpAuthorsOf(Panel1->text(), true).value_or(verzant::Authors{});
    const QString authorsText = verzant::AuthorsText(authors, verzant::AuthorsForm::FormB);
    testLog_.AddSkipped(drawnCount, currentTitle, authorsText, answerAndDraw_.Topics());
    --drawnCount;
    AppendSkippedLine(verzant::SkippedWorkLine(currentTitle, authorsText));
    Edit2->setFocus();
    Losuj();
}

std::optional<verzant::Authors> TForm1::LookUpAuthorsOf(const QString& title, bool drawFollows)
{
    std::function<int()> nextDraw;
    if (drawFollows)
        nextDraw = [this] { return NextDrawIndex(); };
    return answerAndDraw_.LookUpAuthors(DatabasePath(), testFile.path, title, nextDraw);
}
