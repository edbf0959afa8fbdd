// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_window/exam_lists_page.h"

#include "platform/read_only_table.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

using namespace verzant::school;

namespace {

// The teacher's own check decides; without it the program's word is shown as such.
QStringList MissingOf(const ClassExamList& list)
{
    return list.checkedMissing.value_or(list.list.missing);
}

// A null list is a student who sent none. Otherwise the teacher's check decides and the suffix
// tells how far to rely on it: if the check misses nothing but the student's program said
// incomplete, the text is "úplný a platný (program žáka hlásí jinak)"; without a check the
// program's word gets "(neověřeno)".
QString StateText(const ClassExamList* list)
{
    if (!list)
        return QStringLiteral("neodevzdán");
    const bool complete = list->checkedMissing ? list->checkedMissing->isEmpty() : list->list.complete;
    QString state = complete ? QStringLiteral("úplný a platný") : QStringLiteral("neúplný");
    if (list->checkedMissing && list->checkedMissing->isEmpty() != list->list.complete)
        state += QStringLiteral(" (program žáka hlásí jinak)");
    else if (!list->checkedMissing)
        state += QStringLiteral(" (neověřeno)");
    return state;
}

QString GroupText(const std::optional<int>& group) { return group ? QString::number(*group) : QStringLiteral("–"); }

} // namespace

ExamListsPage::ExamListsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SeznamyTridy"));
    setAccessibleName(QStringLiteral("Maturitní seznamy"));
    SeznamyStav = new QLabel(this);
    SeznamyStav->setObjectName(QStringLiteral("SeznamyStav"));
    SeznamyStav->setWordWrap(true);
    SeznamyStav->hide();
    SeznamyTable = MakeReadOnlyTable(this, "SeznamyTable",
                                     {QStringLiteral("Žák"), QStringLiteral("Stav"), QStringLiteral("Děl"),
                                      QStringLiteral("Chybí"), QStringLiteral("Pravidla"), QStringLiteral("Změněno"),
                                      QStringLiteral("Odesláno z účtu")},
                                     QStringLiteral("Maturitní seznamy žáků"), StretchedColumn::First);
    SeznamyTable->setWordWrap(false);
    // The column of what is missing shares the spare width with the student's name, as its text
    // can be long and the rows do not wrap.
    SeznamyTable->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    DilaSeznamuTable = MakeReadOnlyTable(this, "DilaSeznamuTable",
                                         {QStringLiteral("Dílo"), QStringLiteral("Autor"), QStringLiteral("Skupina"),
                                          QStringLiteral("Žánr"), QStringLiteral("Okruh")},
                                         QStringLiteral("Seznam vybraného žáka"), StretchedColumn::First);
    VybranaDilaTable = MakeReadOnlyTable(this, "VybranaDilaTable",
                                         {QStringLiteral("Dílo"), QStringLiteral("V seznamech")},
                                         QStringLiteral("Díla, která třída volí nejčastěji"), StretchedColumn::First);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(SeznamyTable);
    split->addWidget(DilaSeznamuTable);
    split->addWidget(VybranaDilaTable);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SeznamyStav);
    layout->addWidget(split);
    // Runs when the user picks a row; Show blocks this signal while it refills the table.
    connect(SeznamyTable, &QTableWidget::itemSelectionChanged, this, &ExamListsPage::ShowChosenList);
}

// Replaces the whole page from one reading: the lists are stored first, then the rows are built
// from pointers into them, and each row remembers the index of its list for ShowChosenList.
void ExamListsPage::Show(const ExamListsReading& reading)
{
    // The page keeps what it showed before, rows and lists alike.
    if (!reading.error.isEmpty())
        return; // the class's own reading reports the server's failure
    // No value means that the server cannot keep lists at all, which is worth a notice; an empty
    // vector only means that nobody has handed one in.
    if (!reading.lists) {
        SeznamyStav->setText(QStringLiteral("Server školy maturitní seznamy zatím neuchovává: správce ho musí "
                                            "povýšit (skola.sql spustit znovu)."));
        SeznamyStav->show();
    } else {
        SeznamyStav->hide();
    }
    // lists_ must not change from here until the rows are filled, since the map below points into
    // it.
    lists_ = reading.lists.value_or(std::vector<ClassExamList>{});
    // A row per student: those with a list, then those who sent tests without one.
    std::map<QString, const ClassExamList*> rows;
    // The key is the name, a zero character and the login, so lists sent for one student from two
    // accounts get a row each. The zero sorts before other characters, which keeps all rows of "A"
    // ahead of those of "AB".
    for (const ClassExamList& list : lists_)
        rows.emplace(list.list.userName + QChar(0) + list.login, &list);
    for (const QString& student : reading.students) {
        // Compared by name only: a student whose list came from another account still counts as
        // having one. A name repeated in reading.students adds no second row, because emplace
        // keeps the first.
        const bool hasList = std::any_of(lists_.begin(), lists_.end(),
                                         [&](const ClassExamList& list) { return list.list.userName == student; });
        if (!hasList)
            rows.emplace(student, nullptr);
    }
    const QLocale czech(QLocale::Czech);
    // Without the block, clearing the selection would call ShowChosenList while old rows still
    // hold indexes into the replaced lists_.
    const QSignalBlocker quiet(SeznamyTable);
    SeznamyTable->clearSelection();
    SeznamyTable->setRowCount(static_cast<int>(rows.size()));
    int row = 0;
    for (const auto& [key, list] : rows) {
        // A row without a list was stored under the bare name, so the key can be shown as it is.
        const QString name = list ? list->list.userName : key;
        auto* nameItem = new QTableWidgetItem(name);
        // The distance from the start of lists_ is the list's index: the third list gives 2. A
        // student without a list gets -1, which ShowChosenList turns down.
        nameItem->setData(Qt::UserRole, list ? static_cast<int>(list - lists_.data()) : -1);
        SeznamyTable->setItem(row, 0, nameItem);
        SeznamyTable->setItem(row, 1, new QTableWidgetItem(StateText(list)));
        SeznamyTable->setItem(row, 2, new QTableWidgetItem(list ? QString::number(list->list.works.size()) : QString()));
        SeznamyTable->setItem(row, 3, new QTableWidgetItem(list ? MissingOf(*list).join(QStringLiteral(" ")) : QString()));
        SeznamyTable->setItem(row, 4, new QTableWidgetItem(list ? list->list.rules : QString()));
        SeznamyTable->setItem(row, 5, new QTableWidgetItem(
                                          list ? czech.toString(list->list.changed.toLocalTime(), QStringLiteral("d. M. yyyy H:mm"))
                                               : QString()));
        // An account that differs from the student's name is marked, so the teacher sees that
        // someone else's login sent the list.
        SeznamyTable->setItem(row, 6, new QTableWidgetItem(
                                          !list ? QString()
                                          : list->login == list->list.userName
                                              ? list->login
                                              : QStringLiteral("%1 (jiný než žák)").arg(list->login)));
        ++row;
    }
    // The rows keep the order in which the reading gives the works.
    VybranaDilaTable->setRowCount(static_cast<int>(reading.picked.size()));
    for (int each = 0; each < VybranaDilaTable->rowCount(); ++each) {
        const PickedWork& work = reading.picked[static_cast<std::size_t>(each)];
        VybranaDilaTable->setItem(each, 0, new QTableWidgetItem(work.title));
        auto* count = new QTableWidgetItem(QString::number(work.lists));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        VybranaDilaTable->setItem(each, 1, count);
    }
    // The selection was cleared with signals blocked, so the works of the formerly chosen student
    // have to be removed here.
    DilaSeznamuTable->setRowCount(0);
}

void ExamListsPage::ShowChosenList()
{
    // Emptied first, so that each early return below leaves an empty table and not another
    // student's works.
    DilaSeznamuTable->setRowCount(0);
    const QList<QTableWidgetItem*> chosen = SeznamyTable->selectedItems();
    if (chosen.isEmpty())
        return;
    // The index is kept only in the first column, whichever cell of the row was selected.
    const int index = SeznamyTable->item(chosen.front()->row(), 0)->data(Qt::UserRole).toInt();
    // Refuses the -1 of a student without a list, and any index outside the present lists.
    if (index < 0 || index >= static_cast<int>(lists_.size()))
        return;
    const auto& works = lists_[static_cast<std::size_t>(index)].list.works;
    DilaSeznamuTable->setRowCount(static_cast<int>(works.size()));
    for (int row = 0; row < DilaSeznamuTable->rowCount(); ++row) {
        const SentListWork& work = works[static_cast<std::size_t>(row)];
        DilaSeznamuTable->setItem(row, 0, new QTableWidgetItem(work.title));
        DilaSeznamuTable->setItem(row, 1, new QTableWidgetItem(work.authors));
        DilaSeznamuTable->setItem(row, 2, new QTableWidgetItem(GroupText(work.group)));
        DilaSeznamuTable->setItem(row, 3, new QTableWidgetItem(work.genre));
        DilaSeznamuTable->setItem(row, 4, new QTableWidgetItem(work.topic));
    }
}
