// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Answering: the confirm button in both modes, judging an answer, moving
// between the works of a real-mode test, and the mode menu.
#include "main_window/tform1.h"

#include "engine/answers.h"
#include "engine/grading.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form_keys.h"
#include "platform/spoken.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <optional>

using verzant::Outcome;

QString TForm1::WorksGoneReason(int worksGone)
{
    return worksGone == 1
               ? QStringLiteral("Databáze děl se během testu změnila: zodpovězené dílo v ní už není.")
               : QStringLiteral("Databáze děl se během testu změnila: zodpovězená díla v ní už nejsou.");
}

// Returns nullopt when the lookup finds no authors for the work; nothing is then counted, logged
// or listed, and callers count such works as gone. lookupTitle goes to the database, while
// lineTitle is the wording put in the log and in the wrong-answer line.
std::optional<verzant::Judgement> TForm1::JudgeAnswerFor(int number, const QString& lookupTitle,
                                                         const QString& lineTitle, const QString& surname,
                                                         const QString& firstName, bool drawFollows)
{
    const std::optional<verzant::Authors> found = LookUpAuthorsOf(lookupTitle, drawFollows);
    if (!found)
        return std::nullopt;
    const verzant::Authors& authors = *found;
    const bool ignoreFirstNames = NepouzivatJmeno->isChecked();
    verzant::Judgement judgement = verzant::JudgeAnswer(authors, surname, firstName, ignoreFirstNames);
    // Other authors' names are read only for a whole name that the strict
    // judging turned down.
    if (judgement.outcome != Outcome::Good) {
        const auto everyAuthor = [this] { return EveryAuthor(); };
        // The tolerant verdict replaces the strict one, so an answer refused above may still
        // become Good. Without tolerance the strict verdict stands and at most a note about the
        // form is added.
        if (TolerantniHodnoceni1->isChecked()) {
            judgement = verzant::JudgeAnswer(authors, surname, firstName, ignoreFirstNames,
                                             verzant::NameJudging::Tolerant, everyAuthor);
        } else if (verzant::OnlyTheFormWasWrong(authors, surname, firstName, ignoreFirstNames, everyAuthor)) {
            AddFormNote(verzant::FormNote(number, surname, firstName));
        }
    }
    const auto form = judgement.outcome == Outcome::FirstNameWrong ? verzant::AuthorsForm::FormA
                                                                   : verzant::AuthorsForm::FormB;
    const QString authorsText = verzant::AuthorsText(authors, form);
    testLog_.AddAnswer(number, lineTitle, surname, firstName, judgement.outcome == Outcome::Good,
                       judgement.outcome == Outcome::FirstNameWrong, authorsText, answerAndDraw_.Topics());
    if (judgement.outcome == Outcome::Good) {
        ++goodCount;
        dobrych->setCaption(QString::number(goodCount));
        return judgement;
    }
    // A running count only: Vyhodnoceni sets badCount again to graded works minus good ones. With
    // 10 graded, 7 good and 2 judged wrong, the final figure is 3.
    ++badCount;
    spatnych->setCaption(QString::number(badCount));
    AddWrongAnswerLine(
        verzant::WrongAnswerLine(number, lineTitle, verzant::GivenAnswerText(surname, firstName), authorsText));
    return judgement;
}

verzant::Authors TForm1::EveryAuthor()
{
    return verzant::EveryAuthorOf(DatabasePath());
}

void TForm1::CheckTypedAnswer()
{
    // The lookup gets a callback for the next draw only if another work is due. With a test length
    // of 10 this is true at drawnCount 9 and false at 10, after which Losuj evaluates.
    const bool drawFollows = drawnCount < verzant::TestLength(worksInTest);
    const std::optional<verzant::Judgement> judgement =
        JudgeAnswerFor(drawnCount, Panel1->text(), currentTitle, Edit2->text(), LabeledEdit1->text(), drawFollows);
    if (judgement && judgement->firstNameSubstituted)
        LabeledEdit1->setText(judgement->substitutedFirstName);
    // Kept rather than spoken now: Losuj says it together with the next work, or Vyhodnoceni
    // before the grade after the last one.
    if (judgement && HlasitPocty1->isChecked())
        countsToSpeak_ = SpokenCounts(judgement->outcome == Outcome::Good, goodCount, badCount);
    Edit2->setFocus();
    Edit2->clear();
    LabeledEdit1->clear();
    GoOnAfterJudging(judgement ? 0 : 1);
}

// Empties both entry fields as a side effect, so whatever is on screen must be stored in its slot
// before this runs.
bool TForm1::CheckStoredAnswer(int index, QString title, QString surname, QString firstName)
{
    const bool judged = JudgeAnswerFor(index, title, title, surname, firstName).has_value();
    Edit2->setFocus();
    Edit2->clear();
    LabeledEdit1->clear();
    return judged;
}

// Returns how many stored works could not be judged. Slots count from 1 and one with an empty
// title is passed over. Nothing marks a slot as judged, so a second pass in the same test would
// count its answers twice.
int TForm1::JudgeStoredSlots()
{
    int worksGone = 0;
    for (int slot = 1; slot <= verzant::kTestLength; ++slot) {
        const zaznam2 stored = slots[static_cast<std::size_t>(slot)];
        if (!stored.title.isEmpty() && !CheckStoredAnswer(slot, stored.title, stored.surname, stored.firstName))
            ++worksGone;
    }
    return worksGone;
}

void TForm1::GoOnAfterJudging(int worksGone)
{
    if (worksGone == 0) {
        Losuj();
        return;
    }
    // No draw follows, so the draw state is dropped, as Losuj does before an evaluation. The works
    // gone leave drawnCount, which the box and the percentage use: 12 drawn with 2 gone gives 10.
    answerAndDraw_.Forget();
    drawnCount -= worksGone;
    EndEarly(WorksGoneReason(worksGone));
}

void TForm1::StoreShownEntries(int slot)
{
    slots[static_cast<std::size_t>(slot)] = zaznam2{Panel1->text(), Edit2->text(), LabeledEdit1->text()};
}

// Reads the number from the label, "7." giving 7. The range check protects the callers, which use
// the result as an index into slots.
int TForm1::ShownNumber() const
{
    const QString caption = Label6->text();
    bool ok = false;
    const int number = caption.left(caption.size() - 1).toInt(&ok);
    if (!ok || number < 1 || number > verzant::kTestLength)
        throw std::runtime_error("'" + caption.toStdString() + "' is not a valid integer value");
    return number;
}

void TForm1::BitBtn1Click()
{
    if (!Panel2->isHidden())
        return;
    const QString caption = BitBtn1->text();
    if (caption == QLatin1String("OK")) {
        if (modeName == QLatin1String("Real")) {
            // The fields must be stored before JudgeStoredSlots clears them. Once the user has
            // browsed, the label tells whose answer is on screen; until then it is the last work,
            // since this caption is set at kTestLength.
            StoreShownEntries(browsed ? ShownNumber() : verzant::kTestLength);
            GoOnAfterJudging(JudgeStoredSlots());
        } else if (modeName == QLatin1String("Klasik")) {
            CheckTypedAnswer();
        }
    } else if (caption == QStringLiteral("Losuj další")) {
        vzad->setEnabled(true);
        // drawnCount is the right slot here, because Navigate leaves this button disabled on
        // earlier works unless its caption is OK.
        StoreShownEntries(drawnCount);
        Edit2->setFocus();
        Edit2->clear();
        LabeledEdit1->clear();
        // A test shorter than kTestLength does not get the OK caption from Losuj, so its last
        // answer is judged here. Before that, 0 just leads to the next draw.
        GoOnAfterJudging(drawnCount >= verzant::TestLength(worksInTest) ? JudgeStoredSlots() : 0);
    }
}

// Saves the work on screen before showing its neighbour, so edits made while browsing are kept.
void TForm1::Navigate(int step)
{
    StoreShownEntries(ShownNumber());
    BitBtn1->setEnabled(BitBtn1->text() == QLatin1String("OK"));
    Button1->setEnabled(false);
    // Only the lower end is limited here; the upper end relies on vpred being disabled when
    // shownSlot reaches drawnCount.
    shownSlot = std::max(1, shownSlot + step);
    Label6->setCaption(QString::number(shownSlot) + u'.');
    const zaznam2& shown = slots[static_cast<std::size_t>(shownSlot)];
    Panel1->setText(shown.title);
    // The stored answer is said whole: a screen reader reads the field's
    // text without its last letter.
    const QString given = (shown.surname.trimmed() + u' ' + shown.firstName.trimmed()).trimmed();
    const QString stored =
        given.isEmpty() ? QStringLiteral(". Bez odpovědi.") : QStringLiteral(". Uloženo: ") + given + u'.';
    const bool endsTest = BitBtn1->text() == QLatin1String("OK");
    Announce(Edit2, SpokenWork(shownSlot, verzant::TestLength(worksInTest), shown.title) + stored +
                        (endsTest ? QStringLiteral(" Enter vyhodnotí celý test.") : QString()));
    Edit2->setText(shown.surname);
    LabeledEdit1->setText(shown.firstName);
    vzad->setEnabled(shownSlot != 1);
    // Drawing and skipping apply to the newest work, so their buttons come back only there.
    // Button1Click checks again whether a skip is still allowed.
    if (shownSlot == drawnCount) {
        vpred->setEnabled(false);
        BitBtn1->setEnabled(true);
        Button1->setEnabled(true);
    } else {
        vpred->setEnabled(true);
    }
    Edit2->setFocus();
    browsed = true;
    DescribeConfirmButton();
}

// Must follow the branches of BitBtn1Click, and be called again whenever the caption changes.
void TForm1::DescribeConfirmButton()
{
    QString does;
    if (BitBtn1->text() == QLatin1String("OK"))
        does = modeName == QLatin1String("Real")
                   ? QStringLiteral("Enter uloží odpověď, vyhodnotí všechny odpovědi a ukončí test.")
                   : QStringLiteral("Enter vyhodnotí odpověď a vylosuje další dílo.");
    else
        does = QStringLiteral("Enter uloží odpověď a vylosuje další dílo.");
    BitBtn1->setAccessibleDescription(does);
}

void TForm1::vzadClick()
{
    Navigate(-1);
}

void TForm1::vpredClick()
{
    Navigate(+1);
}

void TForm1::Edit2KeyDown(int key)
{
    if (!Reln1->isChecked())
        return;
    if (key == Qt::Key_Down && vpred->isEnabled())
        vpredClick();
    if (key == Qt::Key_Up && vzad->isEnabled())
        vzadClick();
}

// Evaluation disables Edit2, which sends the focus to the results instead. While Panel2 is shown
// the focus stays where it is.
void TForm1::FocusWhereTheUserWorks()
{
    if (Edit2->isEnabled() && Panel2->isHidden())
        FocusWithFrame(Edit2);
    else if (GroupBox1->isVisible() && Panel2->isHidden())
        FocusWithFrame(GroupBox1);
}

// Changes the menu mark and the titles; judging goes by modeName, which is not set here.
void TForm1::Klasick1Click()
{
    Klasick1->setChecked(true);
    setWindowTitle(QStringLiteral("VERZANT"));
    Application::Instance().SetTitle(windowTitle());
}

void TForm1::Reln1Click()
{
    Reln1->setChecked(true);
    setWindowTitle(QStringLiteral("VERZANT (reálný mód)"));
    Application::Instance().SetTitle(windowTitle());
}

void TForm1::SetModeMenuEnabled(bool enabled)
{
    Md1->setEnabled(enabled);
    Md1->menuAction()->setEnabled(enabled);
}
