// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_window/form_trida.h"

#include "charts/graf_uspesnosti.h"
#include "class_window/exam_lists_page.h"
#include "platform/file_places.h"
#include "platform/form_keys.h"
#include "platform/message_box.h"
#include "platform/read_only_table.h"
#include "platform/spoken.h"
#include "platform/window_place.h"
#include "text/file_error.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QFile>
#include <QShowEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace verzant::school;

namespace {

// A cell that sorts by its number and shows it as given.
QTableWidgetItem* NumberItem(const QString& text, double value)
{
    auto* item = new QTableWidgetItem(text);
    item->setData(Qt::UserRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString Percent(double value) { return QLocale(QLocale::Czech).toString(value, 'f', 1) + QStringLiteral(" %"); }

QString Trend(const std::optional<double>& trend)
{
    if (!trend)
        return QStringLiteral("–");
    const QString number = QLocale(QLocale::Czech).toString(*trend, 'f', 1);
    return (*trend > 0 ? QStringLiteral("+") : QString()) + number;
}

// The logins that sent a student's tests; those other than her name marked.
QString LoginsText(const StudentSummary& student)
{
    QStringList shown;
    for (const QString& login : student.logins)
        shown.append(login == student.userName ? login : QStringLiteral("%1 (jiný než žák)").arg(login));
    return shown.join(QStringLiteral(", "));
}

// "Nejnižší hodnota" of a date edit stands for no bound.
QDate Bound(const QDateEdit* edit)
{
    return edit->date() == edit->minimumDate() ? QDate() : edit->date();
}

} // namespace

FormTrida::FormTrida(QSqlDatabase server, const std::optional<std::filesystem::path>& worksDatabase, QWidget* parent)
    : QWidget(parent, Qt::Window), server_(std::move(server)), thread_(new QThread(this)),
      reader_(new ClassReader(server_.connectionName(), worksDatabase))
{
    thread_->setObjectName(QStringLiteral("VerzantClassReader"));
    reader_->moveToThread(thread_);
    connect(thread_, &QThread::finished, reader_, &QObject::deleteLater);
    connect(reader_, &ClassReader::ClassRead, this, &FormTrida::ShowClass);
    connect(reader_, &ClassReader::StudentRead, this, &FormTrida::ShowTests);
    thread_->start();
    setObjectName(QStringLiteral("FormTrida"));
    setWindowTitle(QStringLiteral("Třída"));
    resize(900, 640);

    const auto makeDate = [this](const char* name, const QString& spoken) {
        auto* edit = new QDateEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("d. M. yyyy"));
        edit->setMinimumDate(QDate(2000, 1, 1));
        edit->setSpecialValueText(QStringLiteral("neomezeno"));
        edit->setDate(edit->minimumDate());
        edit->setAccessibleName(spoken);
        return edit;
    };
    DatumOd = makeDate("DatumOd", QStringLiteral("Od data"));
    DatumDo = makeDate("DatumDo", QStringLiteral("Do data"));
    OkruhFiltr = new QComboBox(this);
    OkruhFiltr->setObjectName(QStringLiteral("OkruhFiltr"));
    OkruhFiltr->setAccessibleName(QStringLiteral("Okruh"));
    Obnovit = new QPushButton(QStringLiteral("Obno&vit"), this);
    Obnovit->setObjectName(QStringLiteral("Obnovit"));
    ExportCsv = new QPushButton(QStringLiteral("&Exportovat CSV…"), this);
    ExportCsv->setObjectName(QStringLiteral("ExportCsv"));

    auto* filters = new QHBoxLayout;
    const auto addLabelled = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        filters->addWidget(label);
        filters->addWidget(field);
    };
    addLabelled(QStringLiteral("O&d:"), DatumOd);
    addLabelled(QStringLiteral("D&o:"), DatumDo);
    addLabelled(QStringLiteral("O&kruh:"), OkruhFiltr);
    filters->addWidget(Obnovit);
    Nacitani = new QLabel(QStringLiteral("Načítám…"), this);
    Nacitani->setObjectName(QStringLiteral("Nacitani"));
    filters->addWidget(Nacitani);
    filters->addStretch();
    filters->addWidget(ExportCsv);

    ZaciTable = MakeReadOnlyTable(this, "ZaciTable",
                          {QStringLiteral("Žák"), QStringLiteral("Testů"), QStringLiteral("Poslední test"),
                           QStringLiteral("Průměr"), QStringLiteral("Trend"), QStringLiteral("Odesláno z účtu"),
                           QStringLiteral("Neověřené testy")},
                          QStringLiteral("Žáci"), StretchedColumn::First);
    GrafZaka = new GrafUspesnosti(this);
    GrafZaka->setObjectName(QStringLiteral("GrafZaka"));
    TestyZakaTable = MakeReadOnlyTable(this, "TestyZakaTable",
                                       {QStringLiteral("Konec"), QStringLiteral("Úspěšnost"), QStringLiteral("Známka"),
                                        QStringLiteral("Odesláno z účtu"), QStringLiteral("Ověření")},
                                       QStringLiteral("Testy vybraného žáka"), StretchedColumn::First);
    // The logins and the checks are read whole: their columns fit their texts.
    for (QTableWidget* table : {ZaciTable, TestyZakaTable}) {
        table->setWordWrap(false);
        table->horizontalHeader()->setSectionResizeMode(table->columnCount() - 2, QHeaderView::ResizeToContents);
        table->horizontalHeader()->setSectionResizeMode(table->columnCount() - 1, QHeaderView::ResizeToContents);
    }
    DilaTable = MakeReadOnlyTable(this, "DilaTable",
                          {QStringLiteral("Dílo"), QStringLiteral("Odpovědí"), QStringLiteral("Dobře"),
                           QStringLiteral("Úspěšnost")},
                          QStringLiteral("Díla podle úspěšnosti třídy"), StretchedColumn::First);
    OkruhyTable = MakeReadOnlyTable(this, "OkruhyTable",
                            {QStringLiteral("Okruh"), QStringLiteral("Testů"), QStringLiteral("Úspěšnost")},
                            QStringLiteral("Okruhy podle úspěšnosti třídy"), StretchedColumn::First);

    auto* studentsPage = new QSplitter(Qt::Vertical, this);
    studentsPage->setObjectName(QStringLiteral("ZaciStranka"));
    studentsPage->setAccessibleName(QStringLiteral("Žáci"));
    studentsPage->addWidget(ZaciTable);
    studentsPage->addWidget(GrafZaka);
    studentsPage->addWidget(TestyZakaTable);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TridaZalozky"));
    tabs->addTab(studentsPage, QStringLiteral("Žáci"));
    tabs->addTab(DilaTable, QStringLiteral("Díla"));
    tabs->addTab(OkruhyTable, QStringLiteral("Okruhy"));
    SeznamyTridy = new ExamListsPage(this);
    tabs->addTab(SeznamyTridy, QStringLiteral("Maturitní seznamy"));

    Odmitnuti = new QLabel(this);
    Odmitnuti->setObjectName(QStringLiteral("Odmitnuti"));
    Odmitnuti->setWordWrap(true);
    Odmitnuti->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Odmitnuti->setFocusPolicy(Qt::StrongFocus);
    Odmitnuti->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(Odmitnuti);
    layout->addWidget(tabs);

    for (QDateEdit* date : {DatumOd, DatumDo})
        TabLeavesField(date);
    EscapeCloses(this);
    // Filled before it speaks its changes: the first choice is no news.
    OkruhFiltr->addItem(QStringLiteral("Všechny okruhy"));
    connect(OkruhFiltr, &QComboBox::currentIndexChanged, this,
            [this] { AnnounceNews(OkruhFiltr, OkruhFiltr->currentText()); });

    connect(Obnovit, &QPushButton::clicked, this, &FormTrida::Reload);
    connect(ExportCsv, &QPushButton::clicked, this, &FormTrida::ExportCsvClick);
    connect(ZaciTable, &QTableWidget::itemSelectionChanged, this, &FormTrida::ShowStudent);
    connect(OkruhFiltr, &QComboBox::activated, this, &FormTrida::FilterEdited);
    connect(DatumOd, &QDateEdit::editingFinished, this, &FormTrida::FilterEdited);
    connect(DatumDo, &QDateEdit::editingFinished, this, &FormTrida::FilterEdited);

    connect(reader_, &ClassReader::ExamListsRead, this, [this](const ExamListsReading& reading) {
        --pending_;
        SeznamyTridy->Show(reading);
        ShowLoading();
    });
    Request(true);
}

void FormTrida::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FitIntoScreen(this);
    QWidget::showEvent(event);
}

// The label, the title and the tables' spoken description while anything is
// read. A screen reader says the title as the window opens, when news sent
// from a window it does not know yet is lost.
void FormTrida::ShowLoading()
{
    const bool loading = pending_ > 0;
    if (loading == loadingShown_)
        return;
    loadingShown_ = loading;
    Nacitani->setVisible(loading);
    setWindowTitle(loading ? QStringLiteral("Třída – ") + Nacitani->text() : QStringLiteral("Třída"));
    for (QTableWidget* table : {ZaciTable, TestyZakaTable, DilaTable, OkruhyTable})
        table->setAccessibleDescription(loading ? Nacitani->text() : QString());
    if (!loading && isVisible())
        AnnounceNews(ZaciTable, QStringLiteral("Načteno."));
}

FormTrida::~FormTrida()
{
    // The focused date field ends its editing when the closing window takes
    // the focus away, after this window's own members are gone.
    DatumOd->disconnect(this);
    DatumDo->disconnect(this);
    reader_->disconnect(this);
    thread_->quit();
    // A query stuck in the network is given a moment; after that the thread
    // is left to end with the process rather than be destroyed running.
    if (!thread_->wait(3000))
        thread_->setParent(nullptr);
}

ClassFilter FormTrida::Filter() const
{
    return {.from = Bound(DatumOd),
            .to = Bound(DatumDo),
            .topic = OkruhFiltr->currentIndex() > 0 ? OkruhFiltr->currentText() : QString()};
}

// A date field ends its editing whenever it loses the focus, also to the box
// that reports a failed reading: only a changed filter is read again.
void FormTrida::FilterEdited()
{
    if (!reloading_ && Filter() != shown_)
        Reload();
}

void FormTrida::Reload() { Request(false); }

void FormTrida::Request(bool withTopicNames)
{
    const ClassFilter filter = Filter();
    shown_ = filter;
    checkArrived_ = false;
    ++pending_;
    QMetaObject::invokeMethod(
        reader_, [reader = reader_, filter, withTopicNames] { reader->ReadClass(filter, withTopicNames); },
        Qt::QueuedConnection);
    // The lists follow no filter; read after the class, so they never delay it.
    ++pending_;
    QMetaObject::invokeMethod(reader_, &ClassReader::ReadExamLists, Qt::QueuedConnection);
    if (isVisible() && !loadingShown_)
        AnnounceNews(ZaciTable, Nacitani->text());
    ShowLoading();
}

void FormTrida::ShowClass(const ClassReading& reading)
{
    if (reading.complete)
        --pending_;
    const auto loadingShown = qScopeGuard([this] { ShowLoading(); });
    const QScopedValueRollback busy(reloading_, true);
    if (!reading.error.isEmpty()) {
        ShowMessage(MessageKind::Error, reading.error);
        // A window that never showed the class says why it is empty, not
        // that nobody took a test.
        if (!classShown_) {
            Odmitnuti->setText(QStringLiteral("Údaje třídy nelze načíst: ") + reading.error);
            Odmitnuti->show();
            if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("TridaZalozky")))
                tabs->hide();
            Odmitnuti->setFocus();
        }
        return;
    }
    classShown_ = true;
    if (reading.topicNames)
        OkruhFiltr->addItems(*reading.topicNames);
    // A reading of a filter asked for before the last is followed by that one.
    if (reading.filter != shown_)
        return;
    if (reading.students) {
        students_ = *reading.students;
        ShowStudents();
    }
    if (reading.works) {
        works_ = *reading.works;
        ShowWorks();
    }
    if (reading.topics) {
        topics_ = *reading.topics;
        ShowTopics();
    }
    if (reading.checked) {
        checkArrived_ = true;
        judged_ = reading.judged;
        notJudged_ = reading.notJudged;
        disagreeing_ = reading.disagreeing;
        ShowUnverifiedCounts();
        ShowChecks();
    }
}

void FormTrida::ShowStudents()
{
    const QLocale czech(QLocale::Czech);
    // The chosen student stays chosen when she is still in the list.
    const QList<QTableWidgetItem*> chosen = ZaciTable->selectedItems();
    const QString chosenName = chosen.isEmpty() ? QString() : ZaciTable->item(chosen.front()->row(), 0)->text();
    const QSignalBlocker quiet(ZaciTable);
    ZaciTable->clearSelection();
    {
        const TableRefill refill(ZaciTable);
        ZaciTable->setRowCount(static_cast<int>(students_.size()));
        for (int row = 0; row < ZaciTable->rowCount(); ++row) {
            const StudentSummary& student = students_[static_cast<std::size_t>(row)];
            ZaciTable->setItem(row, 0, new QTableWidgetItem(student.userName));
            ZaciTable->setItem(row, 1, NumberItem(QString::number(student.tests), student.tests));
            ZaciTable->setItem(row, 2,
                               new QTableWidgetItem(czech.toString(student.lastTest, QStringLiteral("d. M. yyyy H:mm"))));
            ZaciTable->setItem(row, 3, NumberItem(Percent(student.average), student.average));
            ZaciTable->setItem(row, 4, NumberItem(Trend(student.trend), student.trend.value_or(0)));
            ZaciTable->setItem(row, 5, new QTableWidgetItem(LoginsText(student)));
        }
        ShowUnverifiedCounts();
    }
    if (ZaciTable->rowCount() > 0) {
        int row = ZaciTable->rowCount() - 1;
        while (row > 0 && ZaciTable->item(row, 0)->text() != chosenName)
            --row;
        ZaciTable->selectRow(row);
    }
    ShowStudent();
}

void FormTrida::ShowUnverifiedCounts()
{
    QHash<QString, int> unverified;
    for (const DisagreeingTest& test : std::as_const(disagreeing_))
        ++unverified[test.userName];
    const TableRefill refill(ZaciTable);
    for (int row = 0; row < ZaciTable->rowCount(); ++row) {
        const int count = unverified.value(ZaciTable->item(row, 0)->text());
        ZaciTable->setItem(row, 6,
                           NumberItem(!checkArrived_ ? QStringLiteral("…")
                                      : judged_      ? QString::number(count)
                                                     : QStringLiteral("–"),
                                      count));
    }
}

void FormTrida::ShowWorks()
{
    DilaTable->setRowCount(static_cast<int>(works_.size()));
    for (int row = 0; row < DilaTable->rowCount(); ++row) {
        const WorkSuccess& work = works_[static_cast<std::size_t>(row)];
        DilaTable->setItem(row, 0, new QTableWidgetItem(work.title));
        DilaTable->setItem(row, 1, NumberItem(QString::number(work.answers), work.answers));
        DilaTable->setItem(row, 2, NumberItem(QString::number(work.good), work.good));
        DilaTable->setItem(row, 3, NumberItem(Percent(work.success), work.success));
    }
}

void FormTrida::ShowTopics()
{
    OkruhyTable->setRowCount(static_cast<int>(topics_.size()));
    for (int row = 0; row < OkruhyTable->rowCount(); ++row) {
        const TopicAverage& topic = topics_[static_cast<std::size_t>(row)];
        OkruhyTable->setItem(row, 0, new QTableWidgetItem(topic.topic));
        OkruhyTable->setItem(row, 1, NumberItem(QString::number(topic.tests), topic.tests));
        OkruhyTable->setItem(row, 2, NumberItem(Percent(topic.success), topic.success));
    }
}

void FormTrida::ShowStudent()
{
    const QList<QTableWidgetItem*> selected = ZaciTable->selectedItems();
    if (selected.isEmpty()) {
        ShowTests({});
        return;
    }
    const QString userName = ZaciTable->item(selected.front()->row(), 0)->text();
    const ClassFilter filter = shown_.value_or(Filter());
    ++pending_;
    QMetaObject::invokeMethod(
        reader_, [reader = reader_, userName, filter] { reader->ReadStudent(userName, filter); },
        Qt::QueuedConnection);
}

void FormTrida::ShowTests(const StudentReading& reading)
{
    if (!reading.userName.isEmpty())
        --pending_;
    const auto loadingShown = qScopeGuard([this] { ShowLoading(); });
    if (!reading.error.isEmpty()) {
        const QScopedValueRollback busy(reloading_, true);
        ShowMessage(MessageKind::Error, reading.error);
        return;
    }
    // Only the student chosen now, in the filter of now.
    const QList<QTableWidgetItem*> selected = ZaciTable->selectedItems();
    const QString chosen = selected.isEmpty() ? QString() : ZaciTable->item(selected.front()->row(), 0)->text();
    if (reading.userName != chosen || (!chosen.isEmpty() && reading.filter != shown_))
        return;
    const QLocale czech(QLocale::Czech);
    std::vector<verzant::charts::SuccessPoint> points;
    const TableRefill refill(TestyZakaTable);
    TestyZakaTable->setRowCount(static_cast<int>(reading.tests.size()));
    for (int row = 0; row < TestyZakaTable->rowCount(); ++row) {
        const StudentTest& test = reading.tests[static_cast<std::size_t>(row)];
        points.push_back({.time = test.ended, .percent = test.success, .practice = false});
        TestyZakaTable->setItem(row, 0, new QTableWidgetItem(czech.toString(test.ended, QStringLiteral("d. M. yyyy H:mm"))));
        TestyZakaTable->setItem(row, 1, NumberItem(Percent(test.success), test.success));
        TestyZakaTable->setItem(row, 2, NumberItem(QString::number(test.grade), test.grade));
        TestyZakaTable->setItem(row, 3,
                                new QTableWidgetItem(test.login == reading.userName
                                                         ? test.login
                                                         : QStringLiteral("%1 (jiný než žák)").arg(test.login)));
    }
    tests_ = reading;
    ShowChecks();
    GrafZaka->SetPoints(std::move(points));
}

// The chosen student's tests as the check found them, once it is in.
void FormTrida::ShowChecks()
{
    const TableRefill refill(TestyZakaTable);
    const int rows = std::min(TestyZakaTable->rowCount(), static_cast<int>(tests_.tests.size()));
    for (int row = 0; row < rows; ++row) {
        const auto disagreeing = disagreeing_.constFind(tests_.tests[static_cast<std::size_t>(row)].id);
        TestyZakaTable->setItem(row, 4,
                                new QTableWidgetItem(!checkArrived_ ? Nacitani->text()
                                                     : !judged_     ? notJudged_
                                                     : disagreeing == disagreeing_.constEnd()
                                                         ? QStringLiteral("ověřeno")
                                                         : UnverifiedText(disagreeing->answers)));
    }
}

bool FormTrida::ExportTo(const QString& file)
{
    try {
        SaveClassCsv(std::filesystem::path(QFile::encodeName(file).toStdString()), students_, works_, topics_);
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

void FormTrida::ExportCsvClick()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Exportovat CSV"),
                                                      QDir(file_places::SaveFolder()).filePath(QStringLiteral("trida.csv")),
                                                      QStringLiteral("Soubory CSV (*.csv)"));
    if (!file.isEmpty())
        ExportTo(file);
}
