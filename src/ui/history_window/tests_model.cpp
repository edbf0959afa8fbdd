// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history_window/tests_model.h"

#include "history/history_store.h"

#include <QDateTime>

#include <algorithm>

using verzant::history::TestSummary;
using verzant::history::TestMode;
using verzant::history::WorkOutcome;

QString ModeText(TestMode mode)
{
    switch (mode) {
    case TestMode::Classic:
        return QStringLiteral("klasický");
    case TestMode::Real:
        return QStringLiteral("reálný");
    case TestMode::Practice:
        return QStringLiteral("procvičování");
    }
    return {};
}

QString OutcomeText(WorkOutcome outcome)
{
    switch (outcome) {
    case WorkOutcome::Good:
        return QStringLiteral("dobře");
    case WorkOutcome::FirstNameWrong:
        return QStringLiteral("chybné křestní jméno");
    case WorkOutcome::Wrong:
        return QStringLiteral("špatně");
    case WorkOutcome::Skipped:
        return QStringLiteral("přeskočeno");
    case WorkOutcome::NotAnswered:
        return QStringLiteral("nezodpovězeno");
    }
    return {};
}

QString ShortTopics(const QString& all)
{
    constexpr qsizetype kShown = 40;
    return all.size() <= kShown ? all : all.left(kShown - 1) + QChar(0x2026);
}

QString DurationText(const TestSummary& test)
{
    const qint64 seconds = std::max<qint64>(0, test.ended - test.started);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void TestsModel::SetTests(std::vector<TestSummary> tests)
{
    beginResetModel();
    tests_ = std::move(tests);
    newerFirst_.resize(tests_.size());
    for (std::size_t row = 0; row < newerFirst_.size(); ++row)
        newerFirst_[row] = static_cast<int>(row);
    endResetModel();
}

std::vector<TestSummary> TestsModel::TestsNewestFirst() const
{
    std::vector<TestSummary> tests(tests_.size());
    for (std::size_t row = 0; row < tests_.size(); ++row)
        tests[static_cast<std::size_t>(newerFirst_[row])] = tests_[row];
    return tests;
}

int TestsModel::RowOf(const QString& id) const
{
    for (std::size_t row = 0; row < tests_.size(); ++row)
        if (tests_[row].id == id)
            return static_cast<int>(row);
    return -1;
}

int TestsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(tests_.size());
}

int TestsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TestsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TestSummary& test = TestAt(index.row());
    if (role == Qt::ToolTipRole && index.column() == Topics)
        return test.topics;
    if (role == Qt::TextAlignmentRole && index.column() >= GoodBad && index.column() <= Duration)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Started:
        return QDateTime::fromSecsSinceEpoch(test.started).toString(QStringLiteral("d. M. yyyy H:mm"));
    case Mode:
        return ModeText(test.mode);
    case Topics:
        return ShortTopics(test.topics);
    case GoodBad:
        return QStringLiteral("%1 / %2").arg(test.good).arg(test.bad);
    case Percentage:
        return test.percentage;
    case Grade:
        return test.grade;
    case Duration:
        return DurationText(test);
    default:
        return {};
    }
}

QVariant TestsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kHeaders[] = {"Datum a čas", "Mód", "Dobře / špatně", "Úspěšnost",
                                           "Známka", "Trvání", "Okruhy"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kHeaders[section]) : QVariant();
}

void TestsModel::sort(int column, Qt::SortOrder order)
{
    const auto key = [column](const TestSummary& test) -> std::pair<double, QString> {
        switch (column) {
        case Mode:
            return {0, ModeText(test.mode)};
        case Topics:
            return {0, test.topics};
        case GoodBad:
            return {double(test.good), {}};
        case Percentage:
            return {test.percent, {}};
        case Grade:
            return {double(test.grade), {}};
        case Duration:
            return {static_cast<double>(test.ended - test.started), {}};
        default:
            return {0, {}}; // by the history's order alone, below
        }
    };
    // Among equals, and for the start (whose stored seconds two quick tests
    // can share), the history's own order: the later recorded is the newer.
    const auto comesFirst = [&](std::size_t a, std::size_t b) {
        if (column == Started)
            return order == Qt::AscendingOrder ? newerFirst_[a] > newerFirst_[b] : newerFirst_[a] < newerFirst_[b];
        const auto keyA = key(tests_[a]);
        const auto keyB = key(tests_[b]);
        if (keyA != keyB)
            return order == Qt::AscendingOrder ? keyA < keyB : keyB < keyA;
        return order == Qt::AscendingOrder && column == Started ? newerFirst_[a] > newerFirst_[b]
                                                                : newerFirst_[a] < newerFirst_[b];
    };
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::size_t> rows(tests_.size());
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row] = row;
    std::sort(rows.begin(), rows.end(), comesFirst);
    std::vector<TestSummary> sorted;
    sorted.reserve(tests_.size());
    std::vector<int> sortedOrder;
    sortedOrder.reserve(tests_.size());
    std::vector<int> newRow(tests_.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        newRow[rows[row]] = static_cast<int>(row);
        sorted.push_back(std::move(tests_[rows[row]]));
        sortedOrder.push_back(newerFirst_[rows[row]]);
    }
    tests_ = std::move(sorted);
    newerFirst_ = std::move(sortedOrder);
    // The view's selection and current index name rows: they go with their
    // tests, not with the places.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? this->index(newRow[static_cast<std::size_t>(index.row())], index.column())
                                     : QModelIndex());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
