// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history_window/form_historie.h"

#include "charts/boxes_chart.h"
#include "charts/success_chart.h"
#include "charts/topic_bars.h"
#include "engine/answers.h"
#include "history/history_csv.h"
#include "history/test_log.h"
#include "history_window/history_service.h"
#include "history_window/tests_model.h"
#include "platform/controls.h"
#include "platform/form_keys.h"
#include "platform/guarded.h"
#include "platform/message_box.h"
#include "platform/spoken_views.h"
#include "platform/window_place.h"
#include "practice/leitner.h"
#include "practice/practice_boxes.h"
#include "printing/history_document.h"
#include "printing/page_printer.h"
#include "school/outbox.h"
#include "school_link/school_service.h"
#include "text/file_error.h"

#include <QDate>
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

using verzant::history::FinishedTest;
using verzant::history::HistoryStore;
using verzant::history::WorkOutcome;

namespace {

constexpr int kMissedShown = 20;

QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setTabKeyNavigation(false);
    return table;
}

void SetRow(QTableWidget* table, int row, const QStringList& cells)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setToolTip(cells[column]);
        table->setItem(row, column, item);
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

} // namespace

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
    TestyTable->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the newest tests, not from ten thousand rows.
    TestyTable->horizontalHeader()->setResizeContentsPrecision(50);
    TestyTable->setTabKeyNavigation(false);

    Graf = new GrafUspesnosti(this);
    ChybyTable = MakeTable(this, "ChybyTable", {QStringLiteral("Dílo"), QStringLiteral("Chyb"),
                                                QStringLiteral("Poslední odpověď"), QStringLiteral("Správně")});
    ChybyTable->setAccessibleName(QStringLiteral("Nejčastější chyby"));
    Okruhy = new OkruhyGraf;
    auto* okruhyScroll = new QScrollArea(this);
    okruhyScroll->setObjectName(QStringLiteral("OkruhyScroll"));
    okruhyScroll->setAccessibleName(QStringLiteral("Úspěšnost podle okruhů"));
    // The bars inside take the focus; the scroll area is no Tab stop of its own.
    okruhyScroll->setFocusPolicy(Qt::NoFocus);
    okruhyScroll->setWidget(Okruhy);
    okruhyScroll->setWidgetResizable(true);
    okruhyScroll->setMinimumHeight(90);
    DetailTestu = MakeTable(this, "DetailTestu", {QStringLiteral("Č."), QStringLiteral("Dílo"),
                                                  QStringLiteral("Odpověď"), QStringLiteral("Hodnocení"),
                                                  QStringLiteral("Správně")});
    DetailTestu->setAccessibleName(QStringLiteral("Díla vybraného testu"));
    Stav = new QLabel(this);
    Stav->setObjectName(QStringLiteral("Stav"));
    StavOdeslani = new QLabel(this);
    StavOdeslani->setObjectName(QStringLiteral("StavOdeslani"));
    StavOdeslani->setWordWrap(true);
    StavOdeslani->setVisible(SchoolService::Instance().Configured());

    ExportCsv = new QPushButton(QStringLiteral("&Exportovat CSV…"), this);
    ExportCsv->setObjectName(QStringLiteral("ExportCsv"));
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
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(3, 3);
    grid->setRowStretch(5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExportCsv);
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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(StavOdeslani);
    layout->addLayout(buttons);

    setTabOrder(TestyTable, Graf);
    setTabOrder(Graf, DetailTestu);
    setTabOrder(DetailTestu, ChybyTable);
    setTabOrder(ChybyTable, Okruhy);
    setTabOrder(Okruhy, Krabicky);
    setTabOrder(Krabicky, ExportCsv);
    setTabOrder(ExportCsv, SmazatHistorii);
    setTabOrder(SmazatHistorii, TiskHistorie);
    setTabOrder(TiskHistorie, PdfHistorie);
    setTabOrder(PdfHistorie, Zavrit);

    for (QAbstractItemView* table : {static_cast<QAbstractItemView*>(TestyTable),
                                     static_cast<QAbstractItemView*>(DetailTestu),
                                     static_cast<QAbstractItemView*>(ChybyTable)})
        SpeakRows(table);

    new FormKeys(this);
    connect(Zavrit, &TBitBtn::Click, this, &QWidget::close);
    connect(ExportCsv, &QPushButton::clicked, this, Guarded(this, &FormHistorie::ExportCsvClick));
    connect(SmazatHistorii, &QPushButton::clicked, this, Guarded(this, &FormHistorie::SmazatHistoriiClick));
    connect(TiskHistorie, &QPushButton::clicked, this, Guarded(this, &FormHistorie::TiskHistorieClick));
    connect(PdfHistorie, &QPushButton::clicked, this, Guarded(this, &FormHistorie::PdfHistorieClick));
    connect(TestyTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded(this, &FormHistorie::ShowChosenTest));
    connect(&SchoolService::Instance(), &SchoolService::StateChanged, this,
            [this](const verzant::school::OutboxState& state) {
                StavOdeslani->setText(SchoolService::Instance().StateText(state));
            });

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
    HistoryStore* store = history_.Store();
    std::vector<FinishedTest> tests;
    std::vector<verzant::history::MissedWork> missed;
    std::vector<verzant::history::TopicSuccess> topics;
    if (store) {
        tests = store->Tests();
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
    SmazatHistorii->setEnabled(store && !store->readOnly() && !tests.empty());
    TiskHistorie->setEnabled(!tests.empty());
    PdfHistorie->setEnabled(!tests.empty());

    // The chart runs from the oldest test; the table shows the newest first.
    std::vector<verzant::charts::SuccessPoint> points;
    points.reserve(tests.size());
    for (auto test = tests.rbegin(); test != tests.rend(); ++test)
        points.push_back({test->started, verzant::history::PercentOf(test->percentage),
                          test->mode == verzant::history::TestMode::Practice});
    Graf->SetPoints(std::move(points));

    model_->SetTests(std::move(tests));
    TestyTable->horizontalHeader()->setSortIndicator(TestsModel::Started, Qt::DescendingOrder);
    TestyTable->resizeColumnsToContents();

    ChybyTable->setRowCount(static_cast<int>(missed.size()));
    for (int row = 0; row < ChybyTable->rowCount(); ++row) {
        const auto& work = missed[static_cast<std::size_t>(row)];
        const QString given = work.lastOutcome == WorkOutcome::Skipped
                                  ? OutcomeText(WorkOutcome::Skipped)
                                  : verzant::GivenAnswerText(work.lastSurname, work.lastFirstName);
        SetRow(ChybyTable, row, {work.title, QString::number(work.misses), given, work.correctAuthors});
    }
    ChybyTable->resizeColumnsToContents();

    std::vector<verzant::charts::TopicBar> bars;
    for (const auto& topic : topics)
        bars.push_back({topic.topic, topic.percent(), topic.tests});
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

    DetailTestu->setRowCount(0);
    if (model_->rowCount() > 0)
        TestyTable->selectRow(0);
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
                                    work.correctAuthors});
    }
    DetailTestu->resizeColumnsToContents();
}

void FormHistorie::TiskHistorieClick()
{
    PrintWithDialog(this, *HistoryDocument(Graf->points(), *model_, *ChybyTable->model()));
}

void FormHistorie::PdfHistorieClick()
{
    SavePdfWithDialog(this, *HistoryDocument(Graf->points(), *model_, *ChybyTable->model()),
                      QStringLiteral("historie-%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
}

void FormHistorie::ExportCsvClick()
{
    HistoryStore* store = history_.Store();
    if (!store)
        return;
    QFileDialog dialog(this, QStringLiteral("Exportovat historii do složky"), QDir::homePath());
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

void FormHistorie::SmazatHistoriiClick()
{
    HistoryStore* store = history_.Store();
    if (!store)
        return;
    if (ShowMessage(MessageKind::Question,
                    QStringLiteral("Opravdu chcete smazat celou historii testů?\rSmazané výsledky nelze obnovit."),
                    MessageButtons::OkCancel) != ModalResult::Ok)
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
