// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Practice tests: the works due in the boxes, or the misses of the test just
// evaluated, asked through the same drawing, judging and evaluation as a
// classic test.
#include "main_window/tform1.h"

#include "exam_list/list_store.h"
#include "history/test_log.h"
#include "services/history_service.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/file_places.h"
#include "platform/message_box.h"
#include "practice/leitner.h"
#include "practice/practice_boxes.h"
#include "practice/practice_file.h"
#include "practice/practice_plan.h"
#include "results_window/tform3.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>

void TForm1::ShowTestKind()
{
    // The title bar names the kind of test, and the first work is said with it.
    if (testRules.Practice()) {
        setWindowTitle(QStringLiteral("VERZANT (procvičování)"));
        startToSpeak_ = QStringLiteral("Procvičování.");
    } else if (modeName == QLatin1String("Real")) {
        setWindowTitle(QStringLiteral("VERZANT (reálný mód)"));
        startToSpeak_ = QStringLiteral("Reálný mód.");
    } else {
        setWindowTitle(QStringLiteral("VERZANT"));
        startToSpeak_ = QStringLiteral("Klasický mód.");
    }
    if (pouzivat_cas->isChecked())
        startToSpeak_ += QStringLiteral(" Test na čas, čas do konce řekne F6.");
}

void TForm1::StartPractice(const QStringList& titles, const std::vector<bool>& topics)
{
    if (TestRunning())
        return;
    const verzant::practice::PracticePlan plan = verzant::practice::PlanPractice(DatabasePath(), titles, topics);
    ForgetPracticeWorks(plan.gone);
    if (plan.Count() == 0) {
        ShowMessage(MessageKind::Information, QStringLiteral("Žádné dílo k procvičení už v databázi děl není."));
        return;
    }
    verzant::practice::WritePracticeFile(file_places::SubsetPath(), plan.choice);

    testRules.SetPractice(true);
    if (Form3)
        Form3->hide();
    if (testEvaluated)
        BitBtn3Click(this);
    else
        SpeedButton2Click(this);
}

void TForm1::OpakovatChybyClick()
{
    if (TestRunning())
        return;
    StartPractice(lastMisses_, {});
}

void TForm1::NoteMisses(const verzant::history::FinishedTest& test)
{
    lastMisses_ = verzant::practice::MissesOf(test);
    SetMissesToRepeat(!lastMisses_.isEmpty());
}

QStringList TForm1::DueTitles() const
{
    verzant::history::HistoryStore* store = HistoryService::Instance().Store();
    if (!store)
        return {};
    try {
        return verzant::practice::DueTitles(store->database(), verzant::history::LoginName(),
                                            verzant::practice::Today());
    } catch (const verzant::practice::BoxesError&) {
        return {}; // an unreadable history has nothing due
    }
}

// Without a store, or with a read-only one, nothing is removed and the practice goes on.
void TForm1::ForgetPracticeWorks(const QStringList& titles)
{
    verzant::history::HistoryStore* store = HistoryService::Instance().Store();
    if (titles.isEmpty() || !store || store->readOnly())
        return;
    try {
        verzant::practice::RemoveBoxes(store->database(), verzant::history::LoginName(), titles);
    } catch (const verzant::practice::BoxesError&) {
        // Left in the boxes, the works are left out again next time.
    }
}

// One entry per topic box, in their order, unticked ones as false. BitBtn3Click compares the
// result with topicCount false values, so the length matters too.
std::vector<bool> TForm1::TickedTopics() const
{
    std::vector<bool> ticked;
    for (QCheckBox* box : TopicBoxes())
        ticked.push_back(box->isChecked());
    return ticked;
}

// A visible Panel2 means that no test is running, unless its Tag is 1; FormCloseQuery relies on
// the same condition.
bool TForm1::TestRunning() const
{
    return !testEvaluated && (Panel2->isHidden() || Panel2->Tag == 1);
}

// Her list for the oral exam, as its drill asks it; empty without one.
QStringList TForm1::MyListTitles() const
{
    verzant::history::HistoryStore* store = HistoryService::Instance().Store();
    if (!store)
        return {};
    try {
        return verzant::exam_list::DrillTitles(store->database(), verzant::history::LoginName(),
                                               verzant::practice::Today());
    } catch (const verzant::FileError&) {
        return {}; // an unreadable history has no list
    }
}

void TForm1::Maturita1Show()
{
    ProcvicitSeznam1->setEnabled(!MyListTitles().isEmpty() && !TestRunning());
}

void TForm1::ProcvicitSeznam1Click()
{
    if (TestRunning())
        return;
    const QStringList titles = MyListTitles();
    if (titles.isEmpty()) {
        ShowMessage(MessageKind::Information,
                    QStringLiteral("Maturitní seznam je prázdný: díla vyberte v nabídce Maturita, Můj maturitní seznam."));
        return;
    }
    // Her whole list, whatever topics are ticked.
    StartPractice(titles, {});
}

void TForm1::Historie1Show()
{
    Maturita1Show();
    int due = 0;
    if (const QStringList titles = DueTitles(); !titles.isEmpty())
        due = verzant::practice::CountPracticeWorks(DatabasePath(), titles, TickedTopics());
    ProcvicitChyby1->setText(QStringLiteral("&Procvičit chyby (%1)").arg(due));
    ProcvicitChyby1->setEnabled(due > 0 && !TestRunning());
}

void TForm1::ProcvicitChyby1Click()
{
    if (TestRunning())
        return;
    // The due titles are read again, as the menu keeps only their number.
    StartPractice(DueTitles(), TickedTopics());
}
