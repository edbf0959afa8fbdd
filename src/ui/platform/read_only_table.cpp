// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/read_only_table.h"

#include "platform/spoken_views.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* MakeReadOnlyTable(QWidget* parent, const char* name, const QStringList& headers,
                                const QString& spokenName, StretchedColumn stretched)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    if (stretched == StretchedColumn::First)
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    else
        table->horizontalHeader()->setStretchLastSection(true);
    table->setTabKeyNavigation(false);
    table->setAccessibleName(spokenName);
    // The arrows move through the rows, each said as it is reached.
    SpeakRows(table);
    return table;
}

TableRefill::TableRefill(QTableWidget* table) : header_(table->horizontalHeader())
{
    for (int column = 0; column < header_->count(); ++column) {
        if (header_->sectionResizeMode(column) == QHeaderView::ResizeToContents) {
            fitted_.push_back(column);
            header_->setSectionResizeMode(column, QHeaderView::Interactive);
        }
    }
}

TableRefill::~TableRefill()
{
    for (const int column : fitted_)
        header_->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}
