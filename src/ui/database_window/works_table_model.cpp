// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_window/works_table_model.h"

#include "engine/grading.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QStyle>
#include <algorithm>

using verzant::works_editing::Author;
using verzant::works_editing::Place;

// Presents a works document as a flat table in which a heading row for a topic stands above the
// rows of its works. A row holds only a place, topic and work index, with work -1 marking a
// heading; the texts are read from the document when a view asks for them. Problems are kept
// apart, keyed by the same pair of indexes, so they survive a new filter. Both hold bare indexes,
// so after topics or works are added, removed or moved, the rows and the problems must be set
// again.
WorksTableModel::WorksTableModel(const verzant::works_editing::WorksDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document)
{
}

// The works must come grouped by rising topic, since a heading is added only when the topic moves
// forward. With works in topics 0 and 2 of four, everyTopic gives headings 0, 1, 2 and 3; without
// it only 0 and 2 get one.
void WorksTableModel::ShowWorks(const std::vector<Place>& works, bool everyTopic)
{
    beginResetModel();
    rows_.clear();
    rows_.reserve(works.size() + static_cast<std::size_t>(document_.TopicCount()));
    int topic = -1;
    const auto topicsUpTo = [&](int last) {
        for (int t = topic + 1; t <= last; ++t) {
            if (everyTopic || t == last)
                rows_.push_back({t, -1});
        }
        topic = last;
    };
    for (const Place& work : works) {
        if (work.topic != topic)
            topicsUpTo(work.topic);
        rows_.push_back(work);
    }
    // Topics after the last listed work have no work to trigger their heading, so they are added
    // here; with no works at all this lists every topic.
    if (everyTopic)
        topicsUpTo(document_.TopicCount() - 1);
    endResetModel();
}

void WorksTableModel::SetProblems(const std::vector<verzant::works_editing::PlacedProblem>& problems)
{
    problems_.clear();
    for (const auto& placed : problems) {
        Found& found = problems_[{placed.place.topic, placed.place.work}];
        const bool error = placed.problem.severity == verzant::Severity::Error;
        found.texts.append((error ? QStringLiteral("Chyba: ") : QStringLiteral("Varování: ")) + placed.problem.text);
        // One error marks the whole place as an error, whatever warnings come before or after it.
        found.error = found.error || error;
    }
    // With no rows the last index would be row -1, which is not valid.
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, Problems), index(rowCount() - 1, Problems));
}

// Gives -1 when the place is not among the rows shown, for example when it was filtered out.
int WorksTableModel::RowOf(const Place& place) const
{
    const auto found = std::find(rows_.begin(), rows_.end(), place);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

QString WorksTableModel::ProblemsAt(const Place& place) const
{
    const auto found = problems_.find({place.topic, place.work});
    return found == problems_.end() ? QString() : found->second.texts.join(u'\n');
}

int WorksTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int WorksTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WorksTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Place place = PlaceAt(index.row());
    const auto problem = problems_.find({place.topic, place.work});
    const bool hasProblem = problem != problems_.end();
    if (role == Qt::FontRole && place.work < 0) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::BackgroundRole && hasProblem)
        return problem->second.error ? QColor(255, 220, 220) : QColor(255, 245, 200);
    // The backgrounds above are fixed pale colours, so the text is fixed to black too; a light
    // text colour from a dark palette would be hard to read on them.
    if (role == Qt::ForegroundRole && hasProblem)
        return QColor(Qt::black);
    if (role == Qt::DecorationRole && index.column() == Problems && hasProblem)
        return QApplication::style()->standardIcon(problem->second.error ? QStyle::SP_MessageBoxCritical
                                                                          : QStyle::SP_MessageBoxWarning);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // Handled before the heading branch so that a topic's own problems show in its row as well.
    if (index.column() == Problems)
        return hasProblem ? problem->second.texts.join(QStringLiteral("; ")) : QString();
    if (place.work < 0) {
        if (index.column() != Title)
            return {};
        const QString name = document_.HasHeader(place.topic) ? document_.TopicName(place.topic)
                                                               : QStringLiteral("(před prvním okruhem)");
        return QStringLiteral("Okruh: %1 (%2)").arg(name, verzant::WorkCountText(document_.WorkCount(place.topic)));
    }
    // Only works get here; a heading's -1 must not be used as a work index.
    const auto values = document_.Values(place.topic, place.work);
    switch (index.column()) {
    case Title:
        return values.title;
    case Authors:
        return AuthorsText(values.authors);
    case Genre:
        return values.facts.genre ? verzant::catalogue::GenreName(*values.facts.genre) : QString();
    case Group:
        return values.facts.group ? QString::number(static_cast<int>(*values.facts.group)) : QString();
    case Year:
        return values.facts.year ? QString::number(*values.facts.year) : QString();
    default:
        return {};
    }
}

QVariant WorksTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The order must match the column numbers, because the section indexes this array directly.
    static const QString headers[] = {QStringLiteral("Okruh / dílo"), QStringLiteral("Autoři"),
                                      QStringLiteral("Žánr"),         QStringLiteral("Skupina"),
                                      QStringLiteral("Rok"),          QStringLiteral("Problémy")};
    return section >= 0 && section < ColumnCount ? headers[section] : QVariant();
}

QString AuthorsText(const std::vector<Author>& authors)
{
    QStringList texts;
    for (const Author& author : authors)
        texts.append(author.firstName.isEmpty() ? author.surname : author.surname + QStringLiteral(", ") + author.firstName);
    return texts.join(QStringLiteral("; "));
}

// Reads the form that AuthorsText writes: "A, B; C" gives surname A with first name B, then
// surname C alone. Empty parts, as after a trailing semicolon, are dropped.
std::vector<Author> AuthorsFromText(const QString& text)
{
    std::vector<Author> authors;
    for (const QString& part : text.split(u';')) {
        const qsizetype comma = part.indexOf(u',');
        // Without a comma the position is -1, and left(-1) returns the whole part as the surname.
        // Only the first comma splits, so later ones stay in the first name.
        Author author{part.left(comma).trimmed(), comma < 0 ? QString() : part.mid(comma + 1).trimmed()};
        if (!author.surname.isEmpty() || !author.firstName.isEmpty())
            authors.push_back(author);
    }
    return authors;
}
