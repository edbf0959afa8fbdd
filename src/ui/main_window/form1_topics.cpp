// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The topic panel: choosing topics, starting a test, viewing the topics of a
// running test, and preparing the test file from the ticked topics.
#include "main_window/tform1.h"

#include "database/test_subset.h"
#include "database/title_draw.h"
#include "platform/controls.h"
#include "platform/file_places.h"
#include "platform/form_keys.h"
#include "platform/message_box.h"
#include "platform/spoken.h"
#include "printing/paper_test_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

namespace {
const QString kSubsetName = QStringLiteral("aktualni.ini");
const QString kDatabaseName = QStringLiteral("verzant.ini");
const QString kSelectAll = QStringLiteral("Označit vše");
const QString kUnselectAll = QStringLiteral("ODoznačit vše");
} // namespace

void TForm1::SpeedButton1Click()
{
    const bool select = SpeedButton1->text() == kSelectAll;
    const QList<QCheckBox*> boxes = TopicBoxes();
    for (QCheckBox* box : boxes)
        box->setChecked(select);
    SpeedButton1->setText(select ? kUnselectAll : kSelectAll);
    // The boxes change out of sight of a screen reader.
    AnnounceNews(SpeedButton1, (select ? QStringLiteral("Vybrány všechny okruhy: %1.")
                                       : QStringLiteral("Zrušen výběr všech okruhů: %1."))
                                   .arg(boxes.size()));
}

void TForm1::SpeedButton2Click(QObject* Sender)
{
    // The user's own start is a test of the ticked topics.
    if (Sender != this)
        testRules.SetPractice(false);
    // A start without a ticked topic is refused before anything is set up:
    // no clock, no mode change, no restart of a finished test.
    const auto boxes = TopicBoxes();
    const bool anyTicked = std::any_of(boxes.begin(), boxes.end(), [](QCheckBox* box) { return box->isChecked(); });
    if (topicCount > 0 && !anyTicked && !testRules.Practice()) {
        ShowMessage(MessageKind::Warning, QStringLiteral("Musíte vybrat alespoň jeden okruh !"));
        return;
    }
    // A finished test is started again by the restart, which prepares it.
    if (!testEvaluated)
        PrepareTestFile();

    browsed = false;
    if (pouzivat_cas->isChecked())
        Timer1->start();
    else
        Timer1->stop();
    Label14->setVisible(pouzivat_cas->isChecked());
    const bool realMode = testRules.RealMode(Reln1->isChecked());
    if (!realMode) {
        vpred->hide();
        vzad->hide();
        BitBtn1->setText(QStringLiteral("OK"));
        modeName = QStringLiteral("Klasik");
    }
    if (realMode) {
        vpred->show();
        vzad->show();
        BitBtn1->setText(QStringLiteral("Losuj další"));
        modeName = QStringLiteral("Real");
    }
    SetModeMenuEnabled(false);
    ShowTestKind();
    vzad->loadGlyphs(QStringLiteral(":/glyphs/VZAD.bmp"), 2);
    vpred->loadGlyphs(QStringLiteral(":/glyphs/VPRED.bmp"), 2);

    if (testEvaluated)
        BitBtn3Click(Sender);
    else
        CollectTopics();
    if (Panel2->isHidden())
        FocusWithFrame(Edit2);
}

void TForm1::SpeedButton3Click()
{
    Panel2->hide();
    Panel2->Tag = 0;
    FocusWhereTheUserWorks();
}

void TForm1::TiskTestuClick()
{
    // The paper test takes the ticked topics and leaves the test state alone.
    std::vector<bool> ticked;
    QStringList names;
    for (QCheckBox* box : TopicBoxes()) {
        ticked.push_back(box->isChecked());
        if (box->isChecked())
            names.append(box->text());
    }
    const auto tickedCount = std::count(ticked.begin(), ticked.end(), true);
    if (topicCount > 0 && tickedCount == 0) {
        ShowMessage(MessageKind::Warning, QStringLiteral("Musíte vybrat alespoň jeden okruh !"));
        return;
    }
    // Every topic ticked: the whole works database, as a test would use it.
    if (tickedCount == topicCount) {
        ticked.clear();
        names.clear();
    }
    PrintPaperTest(this, DatabasePath(), ticked, names);
}

void TForm1::zmenit_okruhy1Click()
{
    GroupBox3->setEnabled(true);
    Panel2->show();
    SpeedButton1->show();
    SpeedButton2->show();
    SpeedButton3->show();
    pouzivat_cas->setEnabled(true);
    FocusTopicPanel();
}

void TForm1::Zobrazit1Click()
{
    ShowCountPanelAsChecked();
    Panel2->show();
    Panel2->Tag = 1;
    GroupBox3->setEnabled(false);
    pouzivat_cas->setEnabled(false);
    SpeedButton1->hide();
    SpeedButton2->hide();
    SpeedButton3->show();
    FocusTopicPanel();
}

void TForm1::FocusTopicPanel()
{
    const QList<QCheckBox*> boxes = TopicBoxes();
    for (QWidget* control : {static_cast<QWidget*>(boxes.value(0)), static_cast<QWidget*>(SpeedButton2),
                             static_cast<QWidget*>(SpeedButton3)}) {
        if (control && control->isEnabled() && control->isVisibleTo(Panel2)) {
            FocusWithFrame(control);
            // Before the window is first shown the scroller has no size yet,
            // and the first topic stands at the top anyway.
            if (PageScroller1->isVisible())
                PageScroller1->ensureWidgetVisible(control);
            return;
        }
    }
}

bool TForm1::focusNextPrevChild(bool next)
{
    if (Panel2->isHidden())
        return QMainWindow::focusNextPrevChild(next);
    return FocusNextWithin(Panel2, next);
}

void TForm1::Program1Click()
{
    pictureDialogInitialDir = file_places::PictureFolder();
    Zobrazit1->setEnabled(Panel2->isHidden());
    Pekreslit1->setEnabled(Panel2->isHidden());
}

bool TForm1::ChooseTestFile()
{
    topicSelected.assign(static_cast<std::size_t>(topicCount), false);
    int selected = 0;
    int index = 0;
    for (QCheckBox* box : TopicBoxes()) {
        topicSelected[static_cast<std::size_t>(index++)] = box->isChecked();
        if (box->isChecked())
            ++selected;
    }
    if (selected > 0 && selected < topicCount)
        testFileName = kSubsetName;
    else if (selected == topicCount)
        testFileName = kDatabaseName;
    else
        return false;
    return true;
}

void TForm1::PrepareTestFile()
{
    if (testRules.Practice()) {
        // The practice file is written when the practice starts.
        testFileName = kSubsetName;
        worksInDatabase = verzant::CountWorks(DatabasePath());
        worksInTest = verzant::CountWorks(TestFilePath());
        titlesInTest = worksInTest; // the practice file holds one record a title
        return;
    }
    if (!ChooseTestFile())
        return; // the start then stops with its warning
    const auto database = DatabasePath();
    if (testFileName == kSubsetName) {
        verzant::WriteTestSubset(database, TestFilePath(), topicSelected);
        worksInDatabase = verzant::CountWorks(database);
        worksInTest = verzant::CountWorks(TestFilePath());
    } else {
        worksInDatabase = verzant::CountWorks(database);
        worksInTest = worksInDatabase;
    }
    titlesInTest = verzant::CountTitles(TestFilePath());
}

void TForm1::CollectTopics()
{
    if (!testRules.Practice() && !ChooseTestFile()) {
        ShowMessage(MessageKind::Warning, QStringLiteral("Musíte vybrat alespoň jeden okruh !"));
        return;
    }
    Chyby1->setEnabled(true);
    SetJudgingOptionsEnabled(false);
    Panel2->hide();
    PrepareTest();
    Label13->hide();
}

void TForm1::PrepareTest()
{
    // The test file was written and counted by PrepareTestFile at the click.
    Label12->setCaption(QStringLiteral("Databáze obsahuje %1 děl.").arg(worksInDatabase));
    Label8->setCaption(QStringLiteral("Momentálně zkoušíte z %1 děl.").arg(worksInTest));
    SetDatabaseLinkAvailable(false);
    testFile = TestFile{TestFilePath(), false};
    testRules.BeginTest();
    LabeledEdit1->setEnabled(!NepouzivatJmeno->isChecked());
    BeginTestLog();
    Losuj();
}
