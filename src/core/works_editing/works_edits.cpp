// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_edits.h"

#include <QUndoCommand>
#include <functional>
#include <memory>
#include <utility>

namespace verzant::works_editing {

namespace {

// One edit as the two steps that do and undo it.
class Edit : public QUndoCommand {
public:
    // QUndoStack::push calls redo() at once, so pushing an Edit is also what first carries it out.
    // The steps hold a reference to the document, which must therefore outlive the stack.
    Edit(const QString& text, std::function<void()> redo, std::function<void()> undo)
        : QUndoCommand(text), redo_(std::move(redo)), undo_(std::move(undo))
    {
    }
    void redo() override { redo_(); }
    void undo() override { undo_(); }

private:
    std::function<void()> redo_;
    std::function<void()> undo_;
};

} // namespace

void WorksEdits::AddWork(int topic, int index, const WorkValues& values)
{
    auto work = std::make_shared<Work>(document_.MakeWork(values));
    WorksDocument& document = document_;
    stack_.push(new Edit(QStringLiteral("Přidat dílo"),
                         [&document, work, topic, index] { document.InsertWork(topic, index, *work); },
                         [&document, topic, index] { document.TakeWork(topic, index); }));
}

void WorksEdits::ChangeWork(int topic, int work, const WorkValues& values)
{
    auto other = std::make_shared<Work>(document_.ChangedWork(document_.WorkAt(topic, work), values));
    // An unchanged work pushes nothing, so the stack gets no step without effect.
    if (*other == document_.WorkAt(topic, work))
        return;
    WorksDocument& document = document_;
    // One function serves both ways: each call puts the held work in and keeps the one it
    // replaced, so other always holds the version not in the document.
    const auto swap = [&document, other, topic, work] { *other = document.ReplaceWork(topic, work, *other); };
    stack_.push(new Edit(QStringLiteral("Změnit dílo"), swap, swap));
}

void WorksEdits::DeleteWork(int topic, int work)
{
    // Stays empty until the first redo fills it. Undo may move the work out, because the next redo
    // fills it again.
    auto taken = std::make_shared<Work>();
    WorksDocument& document = document_;
    stack_.push(new Edit(
        QStringLiteral("Smazat dílo"), [&document, taken, topic, work] { *taken = document.TakeWork(topic, work); },
        [&document, taken, topic, work] { document.InsertWork(topic, work, std::move(*taken)); }));
}

void WorksEdits::MoveWork(int fromTopic, int fromWork, int toTopic, int toWork)
{
    if (fromTopic == toTopic && fromWork == toWork)
        return;
    WorksDocument& document = document_;
    stack_.push(new Edit(
        QStringLiteral("Přesunout dílo"),
        [&document, fromTopic, fromWork, toTopic, toWork] {
            // TakeWork finishes before InsertWork starts, so toWork counts without the moved work.
            // Moving 0 to 2 in A, B, C leaves B, C and then gives B, C, A; undo takes index 2 and
            // inserts it at 0.
            document.InsertWork(toTopic, toWork, document.TakeWork(fromTopic, fromWork));
        },
        [&document, fromTopic, fromWork, toTopic, toWork] {
            document.InsertWork(fromTopic, fromWork, document.TakeWork(toTopic, toWork));
        }));
}

void WorksEdits::AddTopic(int index, const QString& name)
{
    auto topic = std::make_shared<Topic>(document_.MakeTopic(name));
    WorksDocument& document = document_;
    // As in AddWork, a copy goes in and the shared topic stays ready for another redo.
    stack_.push(new Edit(QStringLiteral("Přidat okruh"),
                         [&document, topic, index] { document.InsertTopic(index, *topic); },
                         [&document, index] { document.TakeTopic(index); }));
}

void WorksEdits::RenameTopic(int topic, const QString& name)
{
    if (document_.HasHeader(topic) && document_.TopicName(topic) == name)
        return;
    Line line = document_.MakeLine(name);
    // MakeLine ends the line in CR LF; the old name's line end is taken over instead, so a rename
    // changes only the text.
    if (const auto& old = document_.Topics()[static_cast<std::size_t>(topic)].name)
        line.end = old->end;
    // The optional can also hold "no name line": renaming a topic whose name was missing swaps
    // nothing out, and undo takes the new line away again.
    auto other = std::make_shared<std::optional<Line>>(std::move(line));
    WorksDocument& document = document_;
    const auto swap = [&document, other, topic] { *other = document.ReplaceTopicName(topic, *other); };
    stack_.push(new Edit(QStringLiteral("Přejmenovat okruh"), swap, swap));
}

void WorksEdits::DeleteTopic(int topic)
{
    auto taken = std::make_shared<Topic>();
    WorksDocument& document = document_;
    stack_.push(new Edit(
        QStringLiteral("Smazat okruh"), [&document, taken, topic] { *taken = document.TakeTopic(topic); },
        [&document, taken, topic] { document.InsertTopic(topic, std::move(*taken)); }));
}

void WorksEdits::MoveTopic(int from, int to)
{
    if (from == to)
        return;
    WorksDocument& document = document_;
    stack_.push(new Edit(
        QStringLiteral("Přesunout okruh"),
        [&document, from, to] { document.InsertTopic(to, document.TakeTopic(from)); },
        [&document, from, to] { document.InsertTopic(from, document.TakeTopic(to)); }));
}

} // namespace verzant::works_editing
