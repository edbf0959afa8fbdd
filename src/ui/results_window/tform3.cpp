// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "results_window/tform3.h"


#include "platform/controls.h"
#include "platform/form_keys.h"
#include "platform/guarded.h"
#include "platform/shown_text.h"
#include "platform/spoken.h"
#include "platform/spoken_views.h"
#include "platform/window_place.h"
#include "printing/printout_job.h"
#include "printing/results_document.h"
#include "student/student_name.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {
// "1 špatná odpověď", "3 špatné odpovědi", "5 špatných odpovědí".
QString CountInWords(int count, const char* one, const char* few, const char* many)
{
    const char* form = count == 1 ? one : (count >= 2 && count <= 4) ? few : many;
    return QString::number(count) + u' ' + QString::fromUtf8(form);
}
} // namespace

QString ResultsCountsText(const ResultsLines& lines)
{
    return CountInWords(CountWorkLines(lines.wrongAnswers), "špatná odpověď", "špatné odpovědi", "špatných odpovědí") +
           QStringLiteral(", ") +
           CountInWords(CountWorkLines(lines.skippedWorks), "přeskočené dílo", "přeskočená díla", "přeskočených děl") +
           u'.';
}

TForm3::TForm3(QWidget* owner, const ResultsLines& lines)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint)
    , lines_(lines)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Výsledky"));
    setFont(DefaultFont());
    setFixedSize(578, 468);
    move(151, 59);

    const QColor silver(192, 192, 192);
    BitBtn1 = new TBitBtn(this, "BitBtn1", 231, 432, 91, 25);
    BitBtn1->setKind(TBitBtn::Kind::Cancel);
    BitBtn1->setText(QStringLiteral("Zavřít okno"));

    GroupBox1 = new QGroupBox(QStringLiteral("Přeskočená (neznámá) díla "), this);
    Place(GroupBox1, "GroupBox1", 8, 312, 561, 105);
    Memo1 = new QPlainTextEdit(GroupBox1);
    Place(Memo1, "Memo1", 8, 16, 545, 81);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetBackground(Memo1, silver);
    Memo1->setAccessibleName(QStringLiteral("Přeskočená díla"));
    SpeakCaretLines(Memo1);

    GroupBox2 = new QGroupBox(QStringLiteral("Špatné odpovědi "), this);
    Place(GroupBox2, "GroupBox2", 8, 8, 561, 297);
    ListBox1 = new QListWidget(GroupBox2);
    Place(ListBox1, "ListBox1", 8, 16, 545, 273);
    ListBox1->setAccessibleName(QStringLiteral("Špatné odpovědi"));
    SetBackground(ListBox1, silver);
    ListBox1->setSortingEnabled(false);
    ShowItemsShortened(ListBox1);
    SpeakRows(ListBox1);

    OpakovatChyby = new QPushButton(QStringLiteral("Opakovat chyby"), this);
    Place(OpakovatChyby, "OpakovatChyby", 126, 432, 100, 25);
    OpakovatChyby->setToolTip(QStringLiteral("Spustí procvičování chybně určených a přeskočených děl tohoto testu"));
    OpakovatChyby->setVisible(lines.missesToRepeat);

    TiskVysledku = new QPushButton(QStringLiteral("Tisknout…"), this);
    Place(TiskVysledku, "TiskVysledku", 8, 432, 110, 25);
    PdfVysledku = new QPushButton(QStringLiteral("Uložit jako PDF…"), this);
    Place(PdfVysledku, "PdfVysledku", 459, 432, 110, 25);

    // Read as a label, and reached with Tab so that a screen reader reads it;
    // a text box, so that many notes scroll rather than grow the window.
    PoznamkaHodnoceni = new QPlainTextEdit(this);
    PoznamkaHodnoceni->setObjectName(QStringLiteral("PoznamkaHodnoceni"));
    PoznamkaHodnoceni->setAccessibleName(QStringLiteral("Uznáno by bylo s tolerantním hodnocením"));
    PoznamkaHodnoceni->setReadOnly(true);
    PoznamkaHodnoceni->setFrameShape(QFrame::NoFrame);
    PoznamkaHodnoceni->setTabChangesFocus(true);
    PoznamkaHodnoceni->setFocusPolicy(Qt::TabFocus);
    PoznamkaHodnoceni->viewport()->setAutoFillBackground(false);
    PoznamkaHodnoceni->document()->setDocumentMargin(2);
    PoznamkaHodnoceni->hide();

    setTabOrder(BitBtn1, Memo1);
    setTabOrder(Memo1, ListBox1);
    setTabOrder(ListBox1, PoznamkaHodnoceni);
    setTabOrder(PoznamkaHodnoceni, TiskVysledku);
    setTabOrder(TiskVysledku, OpakovatChyby);
    setTabOrder(OpakovatChyby, PdfVysledku);

    new FormKeys(this);
    connect(BitBtn1, &TBitBtn::Click, this, Guarded(this, &TForm3::BitBtn1Click));
    connect(OpakovatChyby, &QPushButton::clicked, this, &TForm3::RepeatMisses);
    connect(TiskVysledku, &QPushButton::clicked, this, Guarded(this, &TForm3::TiskVysledkuClick));
    connect(PdfVysledku, &QPushButton::clicked, this, Guarded(this, &TForm3::PdfVysledkuClick));

    for (const QString& line : lines.wrongAnswers)
        AddWrongAnswer(line);
    for (const QString& line : lines.skippedWorks)
        AddSkippedWork(line);
    LayOutNotes();
    ShowCounts();
}

void TForm3::ShowCounts()
{
    const QString counts = ResultsCountsText(lines_);
    setAccessibleDescription(counts);
    ListBox1->setAccessibleDescription(counts);
}

void TForm3::FitToScreen()
{
    // On a short screen (150 % on 1366 × 768) the wrong-answers list gives up
    // the missing height, down to four lines; the rest moves up with it.
    constexpr int kDesignedHeight = 468;
    const int missing = HeightBeyondScreen(this) + (kDesignedHeight - height());
    shorter_ = std::clamp(missing, 0, 273 - 4 * 13 - 4 - 3 * 13);
    for (QWidget* button : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(OpakovatChyby),
                            static_cast<QWidget*>(TiskVysledku), static_cast<QWidget*>(PdfVysledku)})
        button->move(button->x(), 432 - shorter_);
    setFixedSize(width(), kDesignedHeight - shorter_);
    LayOutNotes();
    FitIntoScreen(this);
}

void TForm3::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FitToScreen();
    QWidget::showEvent(event);
    // Each opening starts at the first wrong answer and the first skipped
    // work, with the focus frame shown at once.
    ListBox1->setCurrentRow(-1);
    Memo1->moveCursor(QTextCursor::Start);
    FocusWithFrame(ListBox1);
}

void TForm3::AddWrongAnswer(const QString& line)
{
    ListBox1->addItem(line);
    ShowCounts();
}

void TForm3::AddSkippedWork(const QString& line)
{
    Memo1->appendPlainText(ShownText(line));
    ShowCounts();
}

void TForm3::FormNotesChanged()
{
    LayOutNotes();
}

void TForm3::LayOutNotes()
{
    // The notes take their height from the wrong answers' list, so that the
    // window keeps its designed size (it fits the screen as it did).
    const int kListsBottom = 417 - shorter_; // under the skipped works
    constexpr qsizetype kMostLinesShown = 3;
    int taken = 0;
    if (lines_.formNotes.isEmpty()) {
        PoznamkaHodnoceni->clear();
        PoznamkaHodnoceni->hide();
    } else {
        PoznamkaHodnoceni->setPlainText(lines_.formNotes.join(u'\n'));
        const auto shown = static_cast<int>(std::min(lines_.formNotes.size(), kMostLinesShown));
        // A line as the box lays it out, its leading included.
        QTextDocument* document = PoznamkaHodnoceni->document();
        const double line = document->documentLayout()->blockBoundingRect(document->firstBlock()).height();
        const int height = static_cast<int>(std::ceil(shown * line + 2 * document->documentMargin()));
        PoznamkaHodnoceni->setGeometry(8, kListsBottom - height, 561, height);
        PoznamkaHodnoceni->show();
        taken = height + 4;
    }
    GroupBox2->resize(561, 297 - taken - shorter_);
    ListBox1->resize(545, 273 - taken - shorter_);
    GroupBox1->move(8, 312 - taken - shorter_);
}

void TForm3::ClearLines()
{
    ListBox1->clear();
    Memo1->clear();
    OpakovatChyby->hide();
    ShowCounts();
    LayOutNotes();
}

void TForm3::SetMissesToRepeat(bool available)
{
    OpakovatChyby->setVisible(available);
}

void TForm3::BitBtn1Click()
{
    close();
}

void TForm3::TiskVysledkuClick()
{
    PrintPrintoutWithDialog(this, ResultsPrintout(lines_, verzant::student::Name()));
}

void TForm3::PdfVysledkuClick()
{
    SavePrintoutWithDialog(this, ResultsPrintout(lines_, verzant::student::Name()),
                           ResultsPdfName(lines_, verzant::student::Name()));
}

void TForm3::closeEvent(QCloseEvent* event)
{
    event->accept();
    Q_EMIT Closed();
}
