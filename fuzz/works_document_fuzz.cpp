// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes opened in the works editor's document: written back unchanged,
// an edit of the first work and of the first topic undone to the same bytes
// again, and every problem of the check placed at a topic or work that exists.
#include "works_editing/works_checks.h"
#include "works_editing/works_document.h"
#include "works_editing/works_edits.h"

#include <QUndoStack>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace verzant::works_editing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WorksDocument document = WorksDocument::FromBytes(bytes);
    if (document.ToBytes() != bytes)
        std::abort();
    for (const PlacedProblem& placed : CheckDocument(document)) {
        if (placed.place.topic < 0 || (document.TopicCount() > 0 && placed.place.topic >= document.TopicCount()))
            std::abort();
        if (placed.place.work >= 0 && placed.place.work >= document.WorkCount(placed.place.topic))
            std::abort();
    }
    QUndoStack stack;
    WorksEdits edits(document, stack);
    for (int topic = 0; topic < document.TopicCount(); ++topic) {
        if (document.WorkCount(topic) == 0)
            continue;
        WorkValues values = document.Values(topic, 0);
        edits.ChangeWork(topic, 0, values); // unchanged: no edit
        if (stack.count() != 0)
            std::abort();
        values.title += QStringLiteral(" ☺");
        values.authors.push_back({QStringLiteral("Nový"), QString()});
        values.facts.year = 1900;
        edits.ChangeWork(topic, 0, values);
        if (document.Values(topic, 0).title != values.title)
            std::abort();
        edits.MoveWork(topic, 0, topic, document.WorkCount(topic) - 1);
        break;
    }
    edits.AddTopic(document.TopicCount(), QStringLiteral("Nový okruh"));
    if (document.TopicCount() > 1)
        edits.MoveTopic(document.TopicCount() - 1, 0);
    while (stack.canUndo())
        stack.undo();
    if (document.ToBytes() != bytes)
        std::abort();
    return 0;
}
