// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_window/form_trida.h"

#include "charts/graf_uspesnosti.h"
#include "platform/message_box.h"
#include "platform/read_only_table.h"
#include "text/file_error.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QFile>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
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

// "Nejnižší hodnota" of a date edit stands for no bound.
QDate Bound(const QDateEdit* edit)
{
    return edit->date() == edit->minimumDate() ? QDate() : edit->date();
}

} // namespace

FormTrida::FormTrida(QSqlDatabase server, QWidget* parent) : QWidget(parent, Qt::Window), server_(std::move(server))
{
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
    Obnovit = new QPushButton(QStringLiteral("&Obnovit"), this);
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
    filters->addStretch();
    filters->addWidget(ExportCsv);

    ZaciTable = MakeReadOnlyTable(this, "ZaciTable",
                          {QStringLiteral("Žák"), QStringLiteral("Testů"), QStringLiteral("Poslední test"),
                           QStringLiteral("Průměr"), QStringLiteral("Trend")},
                          QStringLiteral("Žáci"), StretchedColumn::First);
    GrafZaka = new GrafUspesnosti(this);
    GrafZaka->setObjectName(QStringLiteral("GrafZaka"));
    DilaTable = MakeReadOnlyTable(this, "DilaTable",
                          {QStringLiteral("Dílo"), QStringLiteral("Odpovědí"), QStringLiteral("Dobře"),
                           QStringLiteral("Úspěšnost")},
                          QStringLiteral("Díla podle úspěšnosti třídy"), StretchedColumn::First);
    OkruhyTable = MakeReadOnlyTable(this, "OkruhyTable",
                            {QStringLiteral("Okruh"), QStringLiteral("Testů"), QStringLiteral("Úspěšnost")},
                            QStringLiteral("Okruhy podle úspěšnosti třídy"), StretchedColumn::First);

    auto* studentsPage = new QSplitter(Qt::Vertical, this);
    studentsPage->addWidget(ZaciTable);
    studentsPage->addWidget(GrafZaka);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TridaZalozky"));
    tabs->addTab(studentsPage, QStringLiteral("Žáci"));
    tabs->addTab(DilaTable, QStringLiteral("Díla"));
    tabs->addTab(OkruhyTable, QStringLiteral("Okruhy"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(tabs);

    connect(Obnovit, &QPushButton::clicked, this, &FormTrida::Reload);
    connect(ExportCsv, &QPushButton::clicked, this, &FormTrida::ExportCsvClick);
    connect(ZaciTable, &QTableWidget::itemSelectionChanged, this, &FormTrida::ShowStudent);
    connect(OkruhFiltr, &QComboBox::activated, this, &FormTrida::FilterEdited);
    connect(DatumOd, &QDateEdit::editingFinished, this, &FormTrida::FilterEdited);
    connect(DatumDo, &QDateEdit::editingFinished, this, &FormTrida::FilterEdited);

    OkruhFiltr->addItem(QStringLiteral("Všechny okruhy"));
    try {
        OkruhFiltr->addItems(ClassTopicNames(server_));
    } catch (const ClassReportError& error) {
        // The rest would be refused the same way: one box tells it.
        shown_ = Filter();
        ShowMessage(MessageKind::Error, QString::fromStdString(error.what()));
        return;
    }
    Reload();
}

FormTrida::~FormTrida()
{
    // The focused date field ends its editing when the closing window takes
    // the focus away, after this window's own members are gone.
    DatumOd->disconnect(this);
    DatumDo->disconnect(this);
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

void FormTrida::Reload()
{
    const QScopedValueRollback busy(reloading_, true);
    const ClassFilter filter = Filter();
    shown_ = filter;
    try {
        students_ = ClassStudents(server_, filter);
        works_ = ClassWorks(server_, filter);
        topics_ = ClassTopics(server_, filter);
    } catch (const ClassReportError& error) {
        ShowMessage(MessageKind::Error, QString::fromStdString(error.what()));
        return;
    }
    const QLocale czech(QLocale::Czech);
    // The chosen student stays chosen when she is still in the list.
    const QList<QTableWidgetItem*> chosen = ZaciTable->selectedItems();
    const QString chosenName = chosen.isEmpty() ? QString() : ZaciTable->item(chosen.front()->row(), 0)->text();
    const QSignalBlocker quiet(ZaciTable);
    ZaciTable->clearSelection();
    ZaciTable->setRowCount(static_cast<int>(students_.size()));
    for (int row = 0; row < ZaciTable->rowCount(); ++row) {
        const StudentSummary& student = students_[static_cast<std::size_t>(row)];
        ZaciTable->setItem(row, 0, new QTableWidgetItem(student.userName));
        ZaciTable->setItem(row, 1, NumberItem(QString::number(student.tests), student.tests));
        ZaciTable->setItem(row, 2, new QTableWidgetItem(czech.toString(student.lastTest, QStringLiteral("d. M. yyyy H:mm"))));
        ZaciTable->setItem(row, 3, NumberItem(Percent(student.average), student.average));
        ZaciTable->setItem(row, 4, NumberItem(Trend(student.trend), student.trend.value_or(0)));
    }
    DilaTable->setRowCount(static_cast<int>(works_.size()));
    for (int row = 0; row < DilaTable->rowCount(); ++row) {
        const WorkSuccess& work = works_[static_cast<std::size_t>(row)];
        DilaTable->setItem(row, 0, new QTableWidgetItem(work.title));
        DilaTable->setItem(row, 1, NumberItem(QString::number(work.answers), work.answers));
        DilaTable->setItem(row, 2, NumberItem(QString::number(work.good), work.good));
        DilaTable->setItem(row, 3, NumberItem(Percent(work.success), work.success));
    }
    OkruhyTable->setRowCount(static_cast<int>(topics_.size()));
    for (int row = 0; row < OkruhyTable->rowCount(); ++row) {
        const TopicAverage& topic = topics_[static_cast<std::size_t>(row)];
        OkruhyTable->setItem(row, 0, new QTableWidgetItem(topic.topic));
        OkruhyTable->setItem(row, 1, NumberItem(QString::number(topic.tests), topic.tests));
        OkruhyTable->setItem(row, 2, NumberItem(Percent(topic.success), topic.success));
    }
    if (ZaciTable->rowCount() > 0) {
        int row = ZaciTable->rowCount() - 1;
        while (row > 0 && ZaciTable->item(row, 0)->text() != chosenName)
            --row;
        ZaciTable->selectRow(row);
    }
    ShowStudent();
}

void FormTrida::ShowStudent()
{
    const QList<QTableWidgetItem*> selected = ZaciTable->selectedItems();
    std::vector<verzant::charts::SuccessPoint> points;
    if (!selected.isEmpty()) {
        const QString userName = ZaciTable->item(selected.front()->row(), 0)->text();
        try {
            for (const StudentTest& test : TestsOfStudent(server_, userName, Filter()))
                points.push_back({.time = test.ended, .percent = test.success, .practice = false});
        } catch (const ClassReportError& error) {
            ShowMessage(MessageKind::Error, QString::fromStdString(error.what()));
        }
    }
    GrafZaka->SetPoints(std::move(points));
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
                                                      QStringLiteral("trida.csv"),
                                                      QStringLiteral("Soubory CSV (*.csv)"));
    if (!file.isEmpty())
        ExportTo(file);
}
