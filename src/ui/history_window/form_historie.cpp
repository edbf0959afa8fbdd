// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history_window/form_historie.h"

#include "charts/boxes_chart.h"
#include "charts/graf_uspesnosti.h"
#include "charts/okruhy_graf.h"
#include "engine/answers.h"
#include "history/history_csv.h"
#include "history/test_log.h"
#include "services/history_service.h"
#include "history_window/tests_model.h"
#include "mock_exam/exam_clock.h"
#include "mock_exam/exam_sheet.h"
#include "mock_exam/rehearsals.h"
#include "platform/controls.h"
#include "platform/file_places.h"
#include "platform/form_keys.h"
#include "platform/guarded.h"
#include "platform/message_box.h"
#include "platform/read_only_table.h"
#include "platform/spoken_views.h"
#include "platform/window_place.h"
#include "practice/leitner.h"
#include "practice/practice_boxes.h"
#include "printing/history_document.h"
#include "printing/printout_job.h"
#include "school/outbox.h"
#include "services/school_service.h"
#include "student/student_name.h"
#include "text/file_error.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <utility>

using verzant::history::FinishedTest;
using verzant::history::HistoryStore;
using verzant::history::WorkOutcome;

namespace {

constexpr int kMissedShown = 20;

void SetRow(QTableWidget* table, int row, const QStringList& cells)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setToolTip(cells[column]);
        table->setItem(row, column, item);
    }
}

// Each given column as wide as its text (or its header, if wider), the other
// columns sharing the rest: widths that do not change with the rows shown.
void FitColumns(QTableWidget* table, const std::vector<std::pair<int, QString>>& fixed)
{
    QHeaderView* header = table->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Stretch);
    const QFontMetrics metrics(table->font());
    const QFontMetrics headerMetrics(header->font());
    for (const auto& [column, text] : fixed) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        const QString title = table->horizontalHeaderItem(column)->text();
        // Room for the cell's and the header's margins and a sort arrow.
        const int width = std::max(metrics.horizontalAdvance(text), headerMetrics.horizontalAdvance(title)) +
                          3 * metrics.horizontalAdvance(u'M');
        header->resizeSection(column, width);
    }
}

QLabel* Heading(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setBuddy(buddy);
    return label;
}

// The delete question, saying plainly what goes and what stays.
QString DeleteQuestion(const std::vector<QDateTime>& waiting)
{
    QString text = QStringLiteral("Opravdu chcete smazat celou historii testů i krabičky procvičování?\r"
                                  "Smazané výsledky ani krabičky nelze obnovit.");
    if (waiting.empty())
        return text;
    QStringList times;
    for (const QDateTime& started : waiting)
        times.append(started.toLocalTime().toString(QStringLiteral("d. M. yyyy H:mm")));
    constexpr qsizetype kListed = 5;
    if (times.size() > kListed) {
        const qsizetype more = times.size() - kListed;
        times.resize(kListed);
        times.append(QStringLiteral("a další (%1)").arg(more));
    }
    return text + QStringLiteral("\r\rTesty, které ještě nebyly odeslány do školy, se nesmažou a zůstanou "
                                 "v historii (%1): %2.")
                      .arg(waiting.size())
                      .arg(times.join(QStringLiteral(", ")));
}

} // namespace

QString TopicText(const QString& topic)
{
    return topic.isEmpty() ? QStringLiteral("(okruh neurčen)") : topic;
}

FormHistorie::FormHistorie(QWidget* owner, HistoryService& history)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , history_(history)
{
    setObjectName(QStringLiteral("FormHistorie"));
    setWindowTitle(QStringLiteral("Moje výsledky"));
    setFont(DefaultFont());
    resize(1000, 720);

    model_ = new TestsModel(this);
    TestyTable = new QTableView(this);
    TestyTable->setObjectName(QStringLiteral("TestyTable"));
    TestyTable->setAccessibleName(QStringLiteral("Testy"));
    TestyTable->setModel(model_);
    TestyTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    TestyTable->setSelectionMode(QAbstractItemView::SingleSelection);
    TestyTable->setSortingEnabled(true);
    TestyTable->sortByColumn(TestsModel::Started, Qt::DescendingOrder);
    TestyTable->verticalHeader()->hide();
    // The topics, last, take what the other columns leave, cut where they must.
    TestyTable->horizontalHeader()->setSectionResizeMode(TestsModel::Topics, QHeaderView::Stretch);
    // Column widths from the newest tests, not from ten thousand rows.
    TestyTable->horizontalHeader()->setResizeContentsPrecision(50);
    TestyTable->setTabKeyNavigation(false);

    Graf = new GrafUspesnosti(this);
    ChybyTable = MakeReadOnlyTable(this, "ChybyTable",
                                   {QStringLiteral("Dílo"), QStringLiteral("Chyb"),
                                    QStringLiteral("Poslední odpověď"), QStringLiteral("Správně")},
                                   QStringLiteral("Nejčastější chyby"), StretchedColumn::Last);
    Okruhy = new OkruhyGraf;
    auto* okruhyScroll = new QScrollArea(this);
    okruhyScroll->setObjectName(QStringLiteral("OkruhyScroll"));
    okruhyScroll->setAccessibleName(QStringLiteral("Úspěšnost podle okruhů"));
    // The bars inside take the focus; the scroll area is no Tab stop of its own.
    okruhyScroll->setFocusPolicy(Qt::NoFocus);
    okruhyScroll->setWidget(Okruhy);
    okruhyScroll->setWidgetResizable(true);
    okruhyScroll->setMinimumHeight(90);
    DetailTestu = MakeReadOnlyTable(this, "DetailTestu",
                                    {QStringLiteral("Č."), QStringLiteral("Dílo"), QStringLiteral("Odpověď"),
                                     QStringLiteral("Hodnocení"), QStringLiteral("Okruh"), QStringLiteral("Správně")},
                                    QStringLiteral("Díla vybraného testu"), StretchedColumn::Last);
    // Widths that do not change with the test chosen: the number and the
    // outcome as wide as their longest text, the rest sharing the width.
    // Its scroll bar stays, so that a test of more works than the table
    // shows does not narrow the columns.
    DetailTestu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FitColumns(DetailTestu, {{0, QStringLiteral("88.")},
                             {3, OutcomeText(WorkOutcome::FirstNameWrong)}});
    FitColumns(ChybyTable, {{1, QStringLiteral("Chyb")}});
    ZkouskyTable = MakeReadOnlyTable(this, "ZkouskyTable",
                                     {QStringLiteral("Datum"), QStringLiteral("Dílo"), QStringLiteral("Probráno"),
                                      QStringLiteral("Příprava"), QStringLiteral("Zkouška")},
                                     QStringLiteral("Zkoušky nanečisto"), StretchedColumn::Last);
    FitColumns(ZkouskyTable, {{0, QStringLiteral("28. 12. 2026 23:59")},
                              {2, QStringLiteral("7 ze 7")},
                              {3, QStringLiteral("20:00")},
                              {4, QStringLiteral("15:00 (nedokončena)")}});
    Stav = new QLabel(this);
    Stav->setObjectName(QStringLiteral("Stav"));
    StavOdeslani = new QLabel(this);
    StavOdeslani->setObjectName(QStringLiteral("StavOdeslani"));
    StavOdeslani->setWordWrap(true);
    StavOdeslani->setVisible(SchoolService::Instance().Configured());
    // The sender tries again by itself; this is for a student who is leaving.
    OdeslatNyni = new QPushButton(QStringLiteral("Odes&lat nyní"), this);
    OdeslatNyni->setObjectName(QStringLiteral("OdeslatNyni"));
    OdeslatNyni->setVisible(SchoolService::Instance().Sending());

    ExportCsv = new QPushButton(QStringLiteral("&Exportovat CSV…"), this);
    ExportCsv->setObjectName(QStringLiteral("ExportCsv"));
    ExportXlsx = new QPushButton(QStringLiteral("Exportovat &XLSX…"), this);
    ExportXlsx->setObjectName(QStringLiteral("ExportXlsx"));
    SmazatHistorii = new QPushButton(QStringLiteral("&Smazat historii…"), this);
    SmazatHistorii->setObjectName(QStringLiteral("SmazatHistorii"));
    TiskHistorie = new QPushButton(QStringLiteral("T&isknout…"), this);
    TiskHistorie->setObjectName(QStringLiteral("TiskHistorie"));
    PdfHistorie = new QPushButton(QStringLiteral("&Uložit jako PDF…"), this);
    PdfHistorie->setObjectName(QStringLiteral("PdfHistorie"));
    Zavrit = new TBitBtn(this, "Zavrit", 0, 0, 100, 25);
    Zavrit->setKind(TBitBtn::Kind::Cancel);
    Zavrit->setText(QStringLiteral("Zavřít okno"));

    auto* grid = new QGridLayout;
    grid->addWidget(Heading(QStringLiteral("&Testy"), TestyTable, this), 0, 0);
    grid->addWidget(Heading(QStringLiteral("Úspěšnost v čase"), Graf, this), 0, 1);
    grid->addWidget(TestyTable, 1, 0);
    grid->addWidget(Graf, 1, 1);
    grid->addWidget(Heading(QStringLiteral("&Díla vybraného testu"), DetailTestu, this), 2, 0);
    grid->addWidget(Heading(QStringLiteral("&Nejčastější chyby"), ChybyTable, this), 2, 1);
    grid->addWidget(DetailTestu, 3, 0);
    grid->addWidget(ChybyTable, 3, 1);
    Krabicky = new BoxesChart(this);
    grid->addWidget(Heading(QStringLiteral("Úspěšnost podle &okruhů"), Okruhy, this), 4, 0);
    grid->addWidget(Heading(QStringLiteral("&Krabičky"), Krabicky, this), 4, 1);
    grid->addWidget(okruhyScroll, 5, 0);
    grid->addWidget(Krabicky, 5, 1);
    grid->addWidget(Heading(QStringLiteral("&Zkoušky nanečisto"), ZkouskyTable, this), 6, 0, 1, 2);
    grid->addWidget(ZkouskyTable, 7, 0, 1, 2);
    // A few rows in view, the tables above keeping their room; the rest scrolls.
    ZkouskyTable->setFixedHeight(ZkouskyTable->horizontalHeader()->sizeHint().height() +
                                 4 * ZkouskyTable->verticalHeader()->defaultSectionSize() +
                                 2 * ZkouskyTable->frameWidth());
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(3, 3);
    grid->setRowStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExportCsv);
    buttons->addWidget(ExportXlsx);
    buttons->addWidget(SmazatHistorii);
    buttons->addWidget(TiskHistorie);
    buttons->addWidget(PdfHistorie);
    buttons->addWidget(Stav, 1);
    buttons->addWidget(Zavrit);
    // On a small screen the tables and charts scroll; the buttons stay.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("HistorieObsah"));
    content->setLayout(grid);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("HistorieSvitek"));
    scroll->setAccessibleName(QStringLiteral("Moje výsledky"));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    KeepFocusInView(scroll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    auto* sending = new QHBoxLayout;
    sending->addWidget(StavOdeslani, 1);
    sending->addWidget(OdeslatNyni);
    layout->addLayout(sending);
    layout->addLayout(buttons);

    setTabOrder(TestyTable, Graf);
    setTabOrder(Graf, DetailTestu);
    setTabOrder(DetailTestu, ChybyTable);
    setTabOrder(ChybyTable, Okruhy);
    setTabOrder(Okruhy, Krabicky);
    setTabOrder(Krabicky, ZkouskyTable);
    setTabOrder(ZkouskyTable, OdeslatNyni);
    setTabOrder(OdeslatNyni, ExportCsv);
    setTabOrder(ExportCsv, ExportXlsx);
    setTabOrder(ExportXlsx, SmazatHistorii);
    setTabOrder(SmazatHistorii, TiskHistorie);
    setTabOrder(TiskHistorie, PdfHistorie);
    setTabOrder(PdfHistorie, Zavrit);

    // The other two tables say their rows as every read-only table does.
    SpeakRows(TestyTable);

    new FormKeys(this);
    connect(Zavrit, &TBitBtn::Click, this, &QWidget::close);
    connect(ExportCsv, &QPushButton::clicked, this, Guarded(this, &FormHistorie::ExportCsvClick));
    connect(ExportXlsx, &QPushButton::clicked, this, Guarded(this, &FormHistorie::ExportXlsxClick));
    connect(SmazatHistorii, &QPushButton::clicked, this, Guarded(this, &FormHistorie::SmazatHistoriiClick));
    connect(TiskHistorie, &QPushButton::clicked, this, Guarded(this, &FormHistorie::TiskHistorieClick));
    connect(PdfHistorie, &QPushButton::clicked, this, Guarded(this, &FormHistorie::PdfHistorieClick));
    connect(OdeslatNyni, &QPushButton::clicked, &SchoolService::Instance(), &SchoolService::SendSoon);
    connect(TestyTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded(this, &FormHistorie::ShowChosenTest));
    connect(&SchoolService::Instance(), &SchoolService::StateChanged, this,
            [this](const verzant::school::OutboxState& state) {
                StavOdeslani->setText(SchoolService::Instance().StateText(state));
            });
    // A test recorded while the window is open is shown at once; a hidden
    // window reads the history when it is opened again.
    connect(&history_, &HistoryService::Recorded, this, Guarded(this, &FormHistorie::ReloadIfShown));

    FitIntoScreen(this);
    Reload();
}

void FormHistorie::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FitIntoScreen(this);
        // Each opening lands on the tests, their newest row said.
        FocusWithFrame(TestyTable);
    }
    QWidget::showEvent(event);
}

void FormHistorie::Reload()
{
    // The chosen test and the order stay what they were.
    const QModelIndex chosen = TestyTable->currentIndex();
    const QString chosenId = chosen.isValid() ? model_->TestAt(chosen.row()).id : QString();
    HistoryStore* store = history_.Store();
    std::vector<verzant::history::TestSummary> tests;
    std::vector<verzant::history::MissedWork> missed;
    std::vector<verzant::history::TopicSuccess> topics;
    if (store) {
        tests = store->TestSummaries();
        missed = store->MostMissed(kMissedShown);
        topics = store->TopicSuccesses();
        Stav->setText(store->readOnly() ? QStringLiteral("Historie z novější verze programu: jen pro čtení.")
                                        : QString());
    } else {
        Stav->setText(QStringLiteral("Historii nelze otevřít."));
        Stav->setToolTip(history_.lastError());
    }
    ShowSendingState();
    ExportCsv->setEnabled(store && !tests.empty());
    ExportXlsx->setEnabled(store && !tests.empty());
    SmazatHistorii->setEnabled(store && !store->readOnly() && !tests.empty());
    TiskHistorie->setEnabled(!tests.empty());
    PdfHistorie->setEnabled(!tests.empty());

    // The chart runs from the oldest test; the table shows the newest first.
    std::vector<verzant::charts::SuccessPoint> points;
    points.reserve(tests.size());
    for (auto test = tests.rbegin(); test != tests.rend(); ++test)
        points.push_back({QDateTime::fromSecsSinceEpoch(test->started, QTimeZone::utc()), test->percent,
                          test->mode == verzant::history::TestMode::Practice});
    Graf->SetPoints(std::move(points));

    model_->SetTests(std::move(tests));
    const QHeaderView* header = TestyTable->horizontalHeader();
    model_->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    // Every column fits its text; the topics, last, take the rest.
    for (int column = 0; column < TestsModel::Topics; ++column)
        TestyTable->resizeColumnToContents(column);

    ChybyTable->setRowCount(static_cast<int>(missed.size()));
    for (int row = 0; row < ChybyTable->rowCount(); ++row) {
        const auto& work = missed[static_cast<std::size_t>(row)];
        const QString given = work.lastOutcome == WorkOutcome::Skipped
                                  ? OutcomeText(WorkOutcome::Skipped)
                                  : verzant::GivenAnswerText(work.lastSurname, work.lastFirstName);
        SetRow(ChybyTable, row, {work.title, QString::number(work.misses), given, work.correctAuthors});
    }

    std::vector<verzant::charts::TopicBar> bars;
    for (const auto& topic : topics)
        bars.push_back({TopicText(topic.topic), topic.percent(), topic.tests});
    Okruhy->SetBars(std::move(bars));

    verzant::practice::BoxesOverview boxes;
    if (store) {
        try {
            boxes = verzant::practice::ReadBoxesOverview(store->database(), verzant::history::LoginName(),
                                                         verzant::practice::Today());
        } catch (const verzant::practice::BoxesError&) {
            // The boxes stay empty; the tests above are still shown.
        }
    }
    Krabicky->SetOverview(boxes, verzant::practice::Today());

    ShowRehearsals(store);

    DetailTestu->setRowCount(0);
    if (model_->rowCount() > 0) {
        const int row = model_->RowOf(chosenId);
        // The reset left no current row: choosing one shows its works.
        TestyTable->selectRow(row >= 0 ? row : 0);
    }
}

void FormHistorie::ShowRehearsals(HistoryStore* store)
{
    std::vector<verzant::mock_exam::Rehearsal> rehearsals;
    if (store) {
        try {
            rehearsals = verzant::mock_exam::Rehearsals(store->database(), verzant::history::LoginName());
        } catch (const verzant::FileError&) {
            // The rehearsals stay empty; the tests above are still shown.
        }
    }
    ZkouskyTable->setRowCount(static_cast<int>(rehearsals.size()));
    int row = 0;
    for (const auto& rehearsal : rehearsals) {
        const QString work = rehearsal.authors.isEmpty() ? rehearsal.title
                                                         : rehearsal.title + QStringLiteral(" (") + rehearsal.authors + u')';
        QString exam = verzant::mock_exam::ClockFace(rehearsal.examSeconds);
        if (!rehearsal.ended)
            exam += QStringLiteral(" (nedokončena)");
        SetRow(ZkouskyTable, row++,
               {rehearsal.drawn.toLocalTime().toString(QStringLiteral("d. M. yyyy H:mm")), work,
                QStringLiteral("%1 ze %2").arg(verzant::mock_exam::PartsCovered(rehearsal.parts)).arg(rehearsal.partsTotal),
                verzant::mock_exam::ClockFace(rehearsal.preparationSeconds), exam});
    }
}

void FormHistorie::ReloadIfShown()
{
    if (isVisible())
        Reload();
}

void FormHistorie::ShowChosenTest()
{
    DetailTestu->setRowCount(0);
    const QModelIndex current = TestyTable->currentIndex();
    HistoryStore* store = history_.Store();
    if (!current.isValid() || !store)
        return;
    const std::optional<FinishedTest> test = store->Test(model_->TestAt(current.row()).id);
    if (!test)
        return;
    DetailTestu->setRowCount(static_cast<int>(test->works.size()));
    int row = 0;
    for (const auto& work : test->works) {
        const QString given = work.outcome == WorkOutcome::Skipped ? QString()
                                                                    : verzant::GivenAnswerText(work.surname, work.firstName);
        SetRow(DetailTestu, row++, {QString::number(work.number) + u'.', work.title, given, OutcomeText(work.outcome),
                                    TopicText(work.topic), work.correctAuthors});
    }
}

printing::Printout FormHistorie::PrintedHistory(int latestTests) const
{
    // On paper the newest test comes first, whatever the window's order, so
    // that the latest tests are the ones kept.
    TestsModel byDate;
    byDate.SetTests(model_->TestsNewestFirst());
    return HistoryPrintout(Graf->points(), byDate, *ChybyTable->model(), verzant::student::Name(), latestTests);
}

void FormHistorie::TiskHistorieClick()
{
    if (const auto rows = AskHowManyTests(this, model_->rowCount()))
        PrintPrintoutWithDialog(this, PrintedHistory(*rows));
}

void FormHistorie::PdfHistorieClick()
{
    if (const auto rows = AskHowManyTests(this, model_->rowCount()))
        SavePrintoutWithDialog(this, PrintedHistory(*rows),
                               verzant::student::SuggestedFileName(QStringLiteral("historie"), verzant::student::Name(),
                                                                   QDate::currentDate().toString(Qt::ISODate)));
}

void FormHistorie::ExportCsvClick()
{
    HistoryStore* store = history_.Store();
    if (!store)
        return;
    QFileDialog dialog(this, QStringLiteral("Exportovat historii do složky"), file_places::SaveFolder());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::filesystem::path folder(QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString());
    try {
        const verzant::history::CsvFiles files = verzant::history::ExportHistoryCsv(*store, folder);
        ShowMessage(MessageKind::Information, QStringLiteral("Historie byla uložena do souborů\r%1\r%2")
                                                  .arg(QFile::decodeName(files.tests.c_str()),
                                                       QFile::decodeName(files.answers.c_str())));
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QStringLiteral("Historii nelze exportovat.\r") + QString::fromStdString(error.what()));
    }
}

void FormHistorie::ExportXlsxClick()
{
    HistoryStore* store = history_.Store();
    if (!store)
        return;
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("Exportovat historii do sešitu XLSX"),
        QDir(file_places::SaveFolder())
            .filePath(QStringLiteral("historie-%1.xlsx").arg(QDate::currentDate().toString(Qt::ISODate))),
        QStringLiteral("Sešity XLSX (*.xlsx)"));
    if (chosen.isEmpty())
        return;
    try {
        verzant::history::ExportHistoryXlsx(*store, std::filesystem::path(QFile::encodeName(chosen).toStdString()));
        ShowMessage(MessageKind::Information, QStringLiteral("Historie byla uložena do sešitu\r%1").arg(chosen));
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QStringLiteral("Historii nelze exportovat.\r") + QString::fromStdString(error.what()));
    }
}

void FormHistorie::SmazatHistoriiClick()
{
    HistoryStore* store = history_.Store();
    if (!store)
        return;
    const std::vector<QDateTime> waiting = store->WaitingForSchool();
    if (ShowMessage(MessageKind::Question, DeleteQuestion(waiting), MessageButtons::OkCancelStornoDefault) !=
        ModalResult::Ok)
        return;
    try {
        store->Clear();
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QStringLiteral("Historii nelze smazat.\r") + QString::fromStdString(error.what()));
    }
    Reload();
}

void FormHistorie::ShowSendingState()
{
    if (!SchoolService::Instance().Configured())
        return;
    // The outbox as it is now; the sender's thread reports each change after.
    HistoryStore* store = history_.Store();
    const verzant::school::OutboxState state =
        store ? verzant::school::ReadOutboxState(store->database()) : verzant::school::OutboxState{};
    StavOdeslani->setText(SchoolService::Instance().StateText(state));
}
