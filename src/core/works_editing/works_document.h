// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/work_facts.h"
#include "text/text_encoding.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace verzant::works_editing {

// A works database as the editor holds it: topics, their works, each work's
// records, and every other line of the file where it stood. Every line keeps
// its bytes and its own line end, so an unchanged document gives back the
// file's bytes exactly, and an edit touches only the lines it changes.
struct Line {
    std::string text; // the line's bytes without its line end (a lone CR stays)
    std::string end;  // "\r\n", "\n", or "" for a last line without one
    // The text as typed when the file's encoding cannot hold it (`text` then
    // holds it with '?' in place of such characters): kept until the file
    // is saved in an encoding that can.
    std::optional<QString> typed;

    bool operator==(const Line&) const = default;
};

// One author of a work: one record of the file.
struct Author {
    QString surname;
    QString firstName; // empty: only the surname is asked

    bool operator==(const Author&) const = default;
};

struct Record {
    Line marker;
    Line title;
    Line surname;
    Line firstName;
    std::vector<Line> after; // the lines up to the next marker: blanks, facts, notes

    bool operator==(const Record&) const = default;
};

// The records of one title standing one after another: a test draws them as
// one work.
struct Work {
    std::vector<Record> records; // never empty

    bool operator==(const Work&) const = default;
};

// A topic: its header and name lines, the lines before its first record, its
// works. The part of a file before its first topic header (a database
// without topics, or lines at its start) is a topic without a header.
struct Topic {
    std::optional<Line> header;
    std::optional<Line> name; // missing after a header cut short
    std::vector<Line> lead;
    std::vector<Work> works;

    bool operator==(const Topic&) const = default;
};

// What the editor shows and changes of a work.
struct WorkValues {
    QString title;
    std::vector<Author> authors; // at least one
    catalogue::WorkFacts facts;

    bool operator==(const WorkValues&) const = default;
};

// Where a line of the file belongs: a topic (work < 0: its header, name or
// lead lines) or one of its works.
struct Place {
    int topic = 0;
    int work = -1;

    bool operator==(const Place&) const = default;
};

class WorksDocument {
public:
    WorksDocument() = default;

    // Any bytes: lines the grammar does not expect (a record cut short, a
    // stray marker) stay as lines of their own, so that nothing is lost.
    static WorksDocument FromBytes(std::string_view bytes);
    std::string ToBytes() const;
    // The same bytes, kept until the next change: the live checks and the
    // save share one serialization.
    const std::string& Bytes() const;
    // The first line (from 1) of each topic and work, in file order, for
    // telling where a line of ToBytes() belongs.
    struct PlaceStart {
        int line = 0;
        Place place;
    };
    std::vector<PlaceStart> PlaceStarts() const;

    TextEncoding Encoding() const { return encoding_; }
    // Every line's text re-encoded; UTF-8 gets a byte-order mark, so that the
    // program tells it at once.
    void ConvertTo(TextEncoding encoding);

    // The first character typed into the document that its encoding cannot
    // hold, and the title of the work (or the topic's name) it stands in.
    struct Unencodable {
        QString character;
        QString where;
    };
    std::optional<Unencodable> FirstUnencodable() const;

    const std::vector<Topic>& Topics() const { return topics_; }
    int TopicCount() const { return static_cast<int>(topics_.size()); }
    int WorkCount(int topic) const { return static_cast<int>(topics_[static_cast<std::size_t>(topic)].works.size()); }
    const Work& WorkAt(int topic, int work) const;

    QString TopicName(int topic) const; // empty for a topic without a header
    bool HasHeader(int topic) const { return topics_[static_cast<std::size_t>(topic)].header.has_value(); }
    WorkValues Values(int topic, int work) const;
    WorkValues ValuesOf(const Work& work) const;
    QString Text(const Line& line) const; // as the program reads it (without CRs), decoded

    // New lines end in CR LF, as the program writes the database.
    Work MakeWork(const WorkValues& values) const;
    // The work with the values, each unchanged line kept as it was.
    Work ChangedWork(const Work& work, const WorkValues& values) const;
    Topic MakeTopic(const QString& name) const;
    Line MakeLine(const QString& text) const;

    void InsertWork(int topic, int index, Work work);
    Work TakeWork(int topic, int index);
    Work ReplaceWork(int topic, int index, Work work); // returns the old one
    void InsertTopic(int index, Topic topic);
    Topic TakeTopic(int index);
    std::optional<Line> ReplaceTopicName(int topic, std::optional<Line> name); // returns the old one

private:
    std::string Serialize() const;

    mutable std::optional<std::string> bytes_;
    std::string byteOrderMark_;
    std::vector<Topic> topics_;
    std::string afterEnd_; // a Ctrl+Z and everything after it
    TextEncoding encoding_ = TextEncoding::Cp1250;
};

} // namespace verzant::works_editing
