// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "works_document.h"

#include <QString>
#include <QUndoStack>

namespace verzant::works_editing {

// The edits of a works database, each pushed onto the stack as a command
// that undoes itself. The stack's indexChanged tells the editor's views that
// the document changed. Indexes are those of the document before the edit;
// a moved work's or topic's destination is its index once it was taken out.
class WorksEdits {
public:
    WorksEdits(WorksDocument& document, QUndoStack& stack) : document_(document), stack_(stack) {}

    void AddWork(int topic, int index, const WorkValues& values);
    // Title, authors (added or taken away), genre, group and year in one step.
    void ChangeWork(int topic, int work, const WorkValues& values);
    void DeleteWork(int topic, int work);
    void MoveWork(int fromTopic, int fromWork, int toTopic, int toWork);

    void AddTopic(int index, const QString& name);
    void RenameTopic(int topic, const QString& name);
    void DeleteTopic(int topic); // with its works
    void MoveTopic(int from, int to);

private:
    WorksDocument& document_;
    QUndoStack& stack_;
};

} // namespace verzant::works_editing
