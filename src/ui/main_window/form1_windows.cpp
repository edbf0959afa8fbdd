// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The secondary windows: built on first use, opened from the main window.
#include "main_window/tform1.h"

#include "about_window/tform4.h"
#include "help_window/tform2.h"
#include "platform/controls.h"
#include "database_window/form_databaze.h"
#include "import_window/form_import.h"
#include "history_window/form_historie.h"
#include "exam_list/list_rules.h"
#include "my_list_window/form_muj_seznam.h"
#include "mock_exam_window/form_zkouska.h"
#include "mock_exam_window/students_list.h"
#include "services/history_service.h"
#include "platform/guarded.h"
#include "platform/spoken.h"
#include "platform/window_place.h"
#include "results_window/tform3.h"
#include "works_export_window/works_export_dialog.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
void ShowActive(QWidget* window)
{
    FitIntoScreen(window);
    // The focus frame shows from the first frame, not only after a Tab.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

TForm3* TForm1::resultsWindow()
{
    if (!Form3) {
        Form3 = new TForm3(this, resultsLines_);
        connect(Form3, &TForm3::Closed, this, Guarded(this, &TForm1::Pekreslit1Click));
        connect(Form3, &TForm3::RepeatMisses, this, Guarded(this, &TForm1::OpakovatChybyClick));
    }
    return Form3;
}

TForm4* TForm1::aboutWindow()
{
    if (!Form4) {
        Form4 = new TForm4(this, aboutState_);
        connect(Form4, &TForm4::Closed, this, Guarded(this, &TForm1::Pekreslit1Click));
    }
    return Form4;
}

void TForm1::AddWrongAnswerLine(const QString& line)
{
    resultsLines_.wrongAnswers.append(line);
    if (Form3)
        Form3->AddWrongAnswer(line);
}

void TForm1::AddFormNote(const QString& note)
{
    resultsLines_.formNotes.append(note);
    if (Form3)
        Form3->FormNotesChanged();
}

void TForm1::AppendSkippedLine(const QString& line)
{
    resultsLines_.skippedWorks.append(line);
    if (Form3)
        Form3->AddSkippedWork(line);
}

void TForm1::ClearResultsLines()
{
    resultsLines_ = {};
    if (Form3)
        Form3->ClearLines();
}

void TForm1::SetMissesToRepeat(bool available)
{
    resultsLines_.missesToRepeat = available;
    if (Form3)
        Form3->SetMissesToRepeat(available);
}

void TForm1::KeepResultsSummary()
{
    ResultsSummary summary;
    summary.evaluated = QDateTime::currentDateTimeUtc();
    summary.mode = testRules.Practice()                ? QStringLiteral("procvičování")
                   : modeName == QLatin1String("Real") ? QStringLiteral("reálný")
                                                       : QStringLiteral("klasický");
    const QList<QCheckBox*> boxes = TopicBoxes();
    for (qsizetype i = 0; i < boxes.size(); ++i)
        if (static_cast<std::size_t>(i) < topicSelected.size() && topicSelected[static_cast<std::size_t>(i)])
            summary.topics.append(boxes[i]->text());
    summary.good = dobrych->text();
    summary.bad = spatnych->text();
    summary.percentage = Label11->text();
    summary.grade = Label4->text();
    resultsLines_.summary = summary;
}

void TForm1::SetDatabaseLinkAvailable(bool available)
{
    aboutState_.databaseLinkAvailable = available;
    if (Form4)
        Form4->SetDatabaseLinkAvailable(available);
    // The works database is not changed under a running test.
    UpravitDatabazi1->setEnabled(available);
    if (databaseForm_)
        databaseForm_->SetSaveAllowed(available);
}

void TForm1::Button2Click()
{
    ShowActive(resultsWindow());
}

void TForm1::Chyby1Click()
{
    if (!Edit2->isEnabled()) {
        Button2Click();
        return;
    }
    // During a test the user goes on typing with the results in view. A
    // window manager gives the keyboard to a window that appears, after any
    // activation of ours, unless the window asks it not to.
    TForm3* results = resultsWindow();
    if (results->isHidden()) {
        // The work, the entry fields and the buttons beside them.
        const QRect work = Panel1->geometry().united(LabeledEdit1->geometry()).united(BitBtn4->geometry());
        PlaceBeside(results, this, QRect(centralWidget()->mapTo(this, work.topLeft()), work.size()));
    }
    results->setAttribute(Qt::WA_ShowWithoutActivating, true);
    results->show();
    results->raise();
    results->setAttribute(Qt::WA_ShowWithoutActivating, false);
    activateWindow();
    Edit2->setFocus();
    AnnounceNews(Edit2, QStringLiteral("Okno s chybami: ") + ResultsCountsText(resultsLines_));
}

void TForm1::BitBtn2Click()
{
    auto* help = new TForm2(this);
    connect(help, &TForm2::Closed, this, Guarded(this, &TForm1::Pekreslit1Click));
    if (Edit2->isEnabled())
        Edit2->setFocus();
    FitIntoScreen(help);
    help->show();
    help->activateWindow();
}

FormHistorie* TForm1::historyWindow()
{
    if (!historyForm_) {
        historyForm_ = new FormHistorie(this, HistoryService::Instance());
        return historyForm_;
    }
    historyForm_->Reload();
    return historyForm_;
}

FormDatabaze* TForm1::databaseWindow()
{
    if (!databaseForm_) {
        databaseForm_ = new FormDatabaze(this);
        connect(databaseForm_, &FormDatabaze::Saved, this, Guarded(this, &TForm1::DatabaseReplaced));
        // The document as the editor holds it, saved or not.
        connect(databaseForm_, &FormDatabaze::ExportRequested, databaseForm_,
                [editor = databaseForm_](const QStringList& topics) {
                    RunGuarded([&] { ExportWorksWithDialog(editor, editor->CurrentBytes(), topics); });
                });
        // A school's list, once previewed and confirmed, opens in the editor
        // as a database not saved yet.
        connect(databaseForm_, &FormDatabaze::ImportRequested, databaseForm_, [editor = databaseForm_]() {
            RunGuarded([editor]() {
                if (const auto imported = RunImport(editor))
                    editor->OpenUnsaved(*imported);
            });
        });
    }
    return databaseForm_;
}

void TForm1::UpravitDatabazi1Click()
{
    FormDatabaze* editor = databaseWindow();
    if (!editor->isVisible())
        editor->OpenFile(DatabasePath());
    ShowActive(editor);
}

void TForm1::MojeVysledky1Click()
{
    ShowActive(historyWindow());
}

FormMujSeznam* TForm1::myListWindow()
{
    if (!myListForm_) {
        myListForm_ = new FormMujSeznam(this, DatabasePath(), verzant::exam_list::LoadListRules(),
                                        HistoryService::Instance());
        return myListForm_;
    }
    myListForm_->Reload();
    return myListForm_;
}

void TForm1::MujSeznam1Click()
{
    ShowActive(myListWindow());
}

void TForm1::ZkouskaNanecisto1Click()
{
    if (!examForm_) {
        examForm_ = new FormZkouska(this, HistoryService::Instance(),
                                    [database = DatabasePath()]() { return StudentsListWorks(database); });
        // An open history window shows each rehearsal as it is kept.
        connect(examForm_, &FormZkouska::RehearsalKept, this, [this]() {
            if (historyForm_)
                historyForm_->ReloadIfShown();
        });
    }
    ShowActive(examForm_);
}

void TForm1::Oprogramu1Click()
{
    ShowActive(aboutWindow());
}
