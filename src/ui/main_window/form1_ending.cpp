// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ending a test: the evaluation and grade, the clock, the early end, the close
// query of the window, and the restart.
#include "main_window/tform1.h"

#include "engine/grading.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/form_keys.h"
#include "platform/spoken.h"
#include "platform/message_box.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QFile>
#include <utility>

namespace {
const QString kTimeOutMarker = QStringLiteral("---ČASOVÝ LIMIT VYPRŠEL---");
const QString kEarlyEndMarker = QStringLiteral("---TEST PŘEDČASNĚ UKONČEN UŽIVATELEM---");
const QString kEndButtonCaption = QStringLiteral("Konec testu");
} // namespace

void TForm1::Vyhodnoceni()
{
    restarting = false;
    const int gradedWorks = testRules.GradedWorks(worksInTest);
    badCount = gradedWorks - goodCount;
    spatnych->setCaption(QString::number(badCount));
    const int grade = verzant::GradeFor(goodCount, gradedWorks);
    if (resultsLines_.skippedWorks.isEmpty())
        AppendSkippedLine(QStringLiteral("(žádná přeskočená díla)"));
    if (resultsLines_.wrongAnswers.isEmpty())
        AddWrongAnswerLine(QStringLiteral("(žádné špatné odpovědi)"));
    Label4->setCaption(QString::number(grade));
    ZKolikaDel->setCaption(verzant::OutOfWorksText(gradedWorks));
    ZKolikaDel->move((GroupBox2->width() - ZKolikaDel->width()) / 2, ZKolikaDel->y());
    ZKolikaDel->setVisible(testRules.Practice());
    GroupBox1->show();
    GroupBox2->show();
    // The keyboard and a screen reader go to the outcome before the fields
    // are locked, so that the focus passes over no other control.
    GroupBox1->setAccessibleDescription(QStringLiteral("Známka %1. Dobré odpovědi: %2, špatné odpovědi: %3, úspěšnost %4.")
                                            .arg(grade)
                                            .arg(goodCount)
                                            .arg(badCount)
                                            .arg(verzant::PercentText(goodCount, drawnCount)));
    // The last answer's verdict comes before the grade the summary speaks.
    if (!countsToSpeak_.isEmpty())
        AnnounceNews(Edit2, std::exchange(countsToSpeak_, QString()));
    FocusWithFrame(GroupBox1);

    Panel1->setEnabled(false);
    Edit2->setEnabled(false);
    Label2->setEnabled(false);
    LabeledEdit1->setEnabled(false);
    BitBtn1->setEnabled(false);
    Button1->setEnabled(false);
    Timer1->stop();
    pouzivat_cas->setEnabled(true);
    SetModeMenuEnabled(true);
    SetJudgingOptionsEnabled(true);
    vpred->setEnabled(false);
    vzad->setEnabled(false);

    Label11->setCaption(verzant::PercentText(goodCount, drawnCount));
    BitBtn4->setKind(TBitBtn::Kind::Close);
    BitBtn4->setText(QStringLiteral("Vypnout"));
    mayClose = true;
    confirmOnClose = false;
    if (spatnych->text().toInt() > 0) {
        Bevel3->show();
        Button2->show();
    }
    BitBtn3->move(BitBtn1->pos());
    BitBtn3->show();
    zmenit_okruhy1->setEnabled(hasTopics);
    testEvaluated = true;
    KeepResultsSummary();
    // Closing a test file that no draw opened is no error.
    testFile.open = false;
    SetDatabaseLinkAvailable(true);
    HandOverFinishedTest(grade);
}

void TForm1::BeginTestLog()
{
    verzant::history::TestLog::Start start;
    start.mode = testRules.Practice()                ? verzant::history::TestMode::Practice
                 : modeName == QLatin1String("Real") ? verzant::history::TestMode::Real
                                                     : verzant::history::TestMode::Classic;
    start.clockOn = pouzivat_cas->isChecked();
    for (QCheckBox* box : TopicBoxes())
        if (box->isChecked())
            start.topics.append(box->text());
    start.databasePath = QFile::decodeName(DatabasePath().c_str());
    start.databaseRecords = worksInDatabase;
    start.worksInTest = verzant::TestLength(worksInTest);
    testLog_.Begin(start);
    testEnd_ = verzant::history::TestEnd::LastWork;
}

void TForm1::LogWorkLeftOnScreen()
{
    if (modeName != QLatin1String("Klasik") || !testLog_.running() || currentTitle.isEmpty())
        return;
    const verzant::Authors authors = LookUpAuthorsOf(currentTitle).value_or(verzant::Authors{});
    testLog_.AddNotAnswered(drawnCount, currentTitle, verzant::AuthorsText(authors, verzant::AuthorsForm::FormB),
                            answerAndDraw_.Topics());
}

void TForm1::HandOverFinishedTest(int grade)
{
    // A test is handed over once: the log is empty until the next start.
    if (!testLog_.running())
        return;
    const verzant::history::FinishedTest finished =
        testLog_.Finish({testEnd_, goodCount, badCount, skippedCount, Label11->text(), grade});
    testEnd_ = verzant::history::TestEnd::LastWork;
    NoteMisses(finished);
    if (recorder_)
        recorder_(finished);
}

int TForm1::ClockStartTag()
{
    // The tests of the program run the clock out in seconds, not minutes.
    static const int tag = [] {
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("VERZANT_TEST_CLOCK_SECONDS", &ok);
        return ok && seconds > 0 && seconds < 300 ? seconds + 1 : 301;
    }();
    return tag;
}

void TForm1::SpeakTimeLeft()
{
    if (Timer1->isActive())
        AnnounceNews(Edit2, Label14->text().trimmed().isEmpty() ? verzant::TimeLeftText(Timer1->Tag)
                                                                 : Label14->text());
    else
        AnnounceNews(Edit2, QStringLiteral("Test neběží na čas."));
}

void TForm1::Timer1Timer(QObject*)
{
    if (Timer1->Tag > 0) {
        --Timer1->Tag;
        Label14->setCaption(verzant::TimeLeftText(Timer1->Tag));
        // Said without a request, the focus and the typed answer left alone.
        if (Timer1->Tag == 60)
            AnnounceNews(Edit2, QStringLiteral("Zbývá 1 minuta."));
        else if (Timer1->Tag == 10)
            AnnounceNews(Edit2, QStringLiteral("Zbývá 10 sekund."));
    }
    if (Timer1->Tag != 0)
        return;
    AnnounceNews(Edit2, QStringLiteral("Čas vypršel."));
    EndBeforeTheLastWork(kTimeOutMarker);
}

void TForm1::BitBtn4Click(QObject* Sender)
{
    if (!Panel2->isHidden())
        return;
    if (BitBtn4->text() != kEndButtonCaption)
        return;
    if (Sender != this)
        endTarget = QStringLiteral("zkoušení");
    const QString question = QStringLiteral("Chystáte se ukončit ") + endTarget + QStringLiteral(".\r\r") +
                             QStringLiteral("[Klasický mód]:\r") +
                             QStringLiteral("Všechna zbývající díla budou vyhodnocena jako neurčená.\r") +
                             QStringLiteral("[Reálný mód]:\r") +
                             QStringLiteral("Díla, která ještě nebyla vylosována, budou označena jako neurčená.\r\r") +
                             QStringLiteral("Opravdu chcete ukončit ") + endTarget + QStringLiteral(" ?");
    const ModalResult answer = ShowMessage(MessageKind::Warning, question, MessageButtons::OkCancel);
    // The clock runs on while the question is open; a test it has ended
    // meanwhile is not ended again.
    if (testEvaluated)
        return;
    if (answer != ModalResult::Ok) {
        mayClose = false;
        Edit2->setFocus();
        return;
    }
    EndBeforeTheLastWork(kEarlyEndMarker);
}

void TForm1::EndBeforeTheLastWork(const QString& marker)
{
    // The real mode judges what is stored, the answer on screen included; in
    // the classic mode the works not answered count as bad. A work whose
    // record is gone from the database is not judged and counts as bad too.
    if (modeName == QLatin1String("Real")) {
        StoreShownEntries(ShownNumber());
        if (const int worksGone = JudgeStoredSlots(); worksGone > 0) {
            Timer1->stop(); // the clock must not end the test again while the box is open
            ShowMessage(MessageKind::Information, WorksGoneReason(worksGone));
        }
    }
    if (marker == kTimeOutMarker)
        testEnd_ = verzant::history::TestEnd::Clock;
    else if (endTarget == QLatin1String("program"))
        testEnd_ = verzant::history::TestEnd::ProgramClosed;
    else
        testEnd_ = verzant::history::TestEnd::EndButton;
    LogWorkLeftOnScreen();
    AddWrongAnswerLine(marker);
    AppendSkippedLine(marker);
    mayClose = true;
    confirmOnClose = false;
    drawnCount = testRules.GradedWorks(worksInTest);
    Vyhodnoceni();
}

void TForm1::FormCloseQuery(QObject*, bool& CanClose)
{
    if (!Panel2->isHidden() && Panel2->Tag != 1)
        return;
    CanClose = mayClose;
    endTarget = QStringLiteral("program");
    if (confirmOnClose)
        BitBtn4Click(this);
}

void TForm1::BitBtn3Click(QObject* Sender)
{
    // The user's own restart is a test of the ticked topics; after a practice
    // begun with none ticked, they are chosen first.
    if (Sender != this) {
        testRules.SetPractice(false);
        if (TickedTopics() == std::vector<bool>(static_cast<std::size_t>(topicCount), false) && topicCount > 0) {
            zmenit_okruhy1Click();
            return;
        }
    }
    PrepareTestFile();
    browsed = false;
    Timer1->Tag = ClockStartTag();
    zmenit_okruhy1->setEnabled(false);
    restarting = true;
    BitBtn3->hide();
    mayClose = false;
    confirmOnClose = true;
    BitBtn4->setKind(TBitBtn::Kind::Cancel);
    BitBtn4->setText(kEndButtonCaption);
    dobrych->setCaption(QStringLiteral("0"));
    spatnych->setCaption(QStringLiteral("0"));
    Label11->setCaption(QStringLiteral("0 %"));
    ClearResultsLines();
    GroupBox1->hide();
    GroupBox2->hide();
    Panel1->setEnabled(false);
    Edit2->setEnabled(true);
    Label2->setEnabled(true);
    LabeledEdit1->setEnabled(true);
    BitBtn1->setEnabled(true);
    Button1->setEnabled(true);
    Bevel3->hide();
    Button2->hide();
    ListBox2->clear();
    // The last test's work is not said again as the focus comes back.
    Edit2->setAccessibleDescription(QString());
    Edit2->setFocus();
    FormCreate();
    if (Application::Instance().Terminated())
        return;
    SpeedButton2Click(Sender);
}
