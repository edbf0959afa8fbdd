// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_document.h"

#include "database/works_scans.h"
#include "text/cp1250.h"

#include <algorithm>
#include <utility>

namespace verzant::works_editing {

namespace {

// Parses a works database into topics, works, records and loose lines, lets callers read and
// change them, and writes them back byte for byte where nothing changed. FromBytes cuts off the
// tail and byte-order mark, splits the rest into lines and groups them; Serialize walks the same
// tree in file order and joins it again. The Make methods and ChangedWork only build new pieces,
// while the Insert, Take and Replace methods put them into the tree. Whatever changes the tree
// must first drop the cached bytes_, or Bytes() and ToBytes() would return the old contents.
constexpr std::string_view kCrLf = "\r\n";

// The line as the program reads it: its CRs are no text.
std::string ReadText(const Line& line)
{
    std::string text = line.text;
    std::erase(text, '\r');
    return text;
}

// Compares the text without CRs, so a marker with a stray CR in it still counts as one.
bool IsMarker(const Line& line)
{
    const std::string text = ReadText(line);
    return text == kTopicHeader || text == kRecordMarker;
}

// The colon must stand after the first character; the start character alone does not make a facts
// line.
bool IsFactsText(const QString& text)
{
    return text.startsWith(QLatin1Char(catalogue::kFactsLineStart)) && text.mid(1).contains(u':');
}

bool IsBlank(const Line& line)
{
    return line.text.find_first_not_of(" \t\r") == std::string::npos;
}

// Only LF ends a line. "a\r\r\n" gives the text "a\r" with the end CR LF, and "a\n" gives one
// line, with no empty line after it. Empty input gives no lines.
std::vector<Line> SplitLines(std::string_view bytes)
{
    std::vector<Line> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        Line line;
        if (lf == std::string_view::npos) {
            line.text.assign(bytes);
            // The last line has no line end, so line.end stays empty; a CR at its end remains part
            // of the text.
            bytes = {};
        } else {
            std::string_view text = bytes.substr(0, lf);
            line.end = text.ends_with('\r') ? kCrLf : "\n";
            if (text.ends_with('\r'))
                text.remove_suffix(1);
            line.text.assign(text);
            bytes.remove_prefix(lf + 1);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Calls visit(line) for every line of the topic in file order.
template <typename Visit>
void ForEachLine(const Topic& topic, Visit&& visit)
{
    if (topic.header)
        visit(*topic.header);
    if (topic.name)
        visit(*topic.name);
    for (const Line& line : topic.lead)
        visit(line);
    for (const Work& work : topic.works) {
        for (const Record& record : work.records) {
            visit(record.marker);
            visit(record.title);
            visit(record.surname);
            visit(record.firstName);
            for (const Line& line : record.after)
                visit(line);
        }
    }
}

// The 4 are the marker, title, surname and first name; PlaceStarts relies on this matching what
// ForEachLine visits for a record.
std::size_t LinesOf(const Record& record)
{
    return 4 + record.after.size();
}

} // namespace

WorksDocument WorksDocument::FromBytes(std::string_view bytes)
{
    WorksDocument document;
    // Detection runs on the untouched bytes, because the byte-order mark it looks for is removed
    // further down.
    document.encoding_ = DetectEncoding(bytes);
    // The tail is cut off before the lines are split, so nothing from the Ctrl+Z on is taken for a
    // topic or record; Serialize appends it unchanged.
    if (const std::size_t end = bytes.find('\x1A'); end != std::string_view::npos) {
        document.afterEnd_.assign(bytes.substr(end));
        bytes = bytes.substr(0, end);
    }
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        document.byteOrderMark_.assign(kUtf8ByteOrderMark);
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    }
    std::vector<Line> lines = SplitLines(bytes);
    std::vector<Topic>& topics = document.topics_;
    topics.emplace_back(); // the part before the first header; dropped when empty
    const std::size_t count = lines.size();
    for (std::size_t i = 0; i < count;) {
        const std::string text = ReadText(lines[i]);
        if (text == kTopicHeader) {
            Topic topic;
            topic.header = std::move(lines[i]);
            ++i;
            // A header directly followed by another marker gets no name, so that the marker still
            // opens its own topic or record.
            if (i < count && !IsMarker(lines[i]))
                topic.name = std::move(lines[i++]);
            topics.push_back(std::move(topic));
            continue;
        }
        Topic& topic = topics.back();
        // A record needs three lines after its marker, none of them a marker itself. With marker,
        // title, marker, the first marker and the title are kept as loose lines, and the second
        // marker is tried afresh when its turn comes.
        const bool wholeRecord = text == kRecordMarker && i + 3 < count && !IsMarker(lines[i + 1]) &&
                                 !IsMarker(lines[i + 2]) && !IsMarker(lines[i + 3]);
        if (wholeRecord) {
            Record record{std::move(lines[i]), std::move(lines[i + 1]), std::move(lines[i + 2]),
                          std::move(lines[i + 3]), {}};
            i += 4;
            // Only the record just before is compared, so titles X, X, Y, X give three works, the
            // first with two records. Blank or facts lines between two records do not part them,
            // since they hang on the earlier record's after.
            const bool sameTitle = !topic.works.empty() &&
                                   ReadText(topic.works.back().records.back().title) == ReadText(record.title);
            if (sameTitle)
                topic.works.back().records.push_back(std::move(record));
            else
                topic.works.push_back(Work{{std::move(record)}});
            continue;
        }
        // Anything else stays where it stood.
        if (topic.works.empty())
            topic.lead.push_back(std::move(lines[i]));
        else
            topic.works.back().records.back().after.push_back(std::move(lines[i]));
        ++i;
    }
    // The front topic is the headerless one added above. It goes when the file opens with a topic
    // header, and an empty file ends up with no topics at all.
    if (topics.front().lead.empty() && topics.front().works.empty())
        topics.erase(topics.begin());
    return document;
}

std::string WorksDocument::ToBytes() const
{
    if (!bytes_)
        bytes_ = Serialize();
    return *bytes_;
}

// The reference points into the cache, so it must not be used after the next change to the
// document, which resets bytes_.
const std::string& WorksDocument::Bytes() const
{
    if (!bytes_)
        bytes_ = Serialize();
    return *bytes_;
}

std::string WorksDocument::Serialize() const
{
    std::size_t size = byteOrderMark_.size() + afterEnd_.size();
    // Two bytes a line cover the longest line end, and also the CR LF put in below after a line
    // that has none, so the reserved size is always enough.
    for (const Topic& topic : topics_)
        ForEachLine(topic, [&size](const Line& line) { size += line.text.size() + 2; });
    std::string bytes;
    bytes.reserve(size);
    bytes += byteOrderMark_;
    bool endMissing = false;
    for (const Topic& topic : topics_) {
        // endMissing lives outside the loop over topics, so a line without an end is also closed
        // when the next line belongs to another topic. If no line follows, nothing is added and
        // the file still ends as it did.
        ForEachLine(topic, [&](const Line& line) {
            // A line that was the file's last before an edit moved it.
            if (endMissing)
                bytes += kCrLf;
            bytes += line.text;
            bytes += line.end;
            endMissing = line.end.empty();
        });
    }
    bytes += afterEnd_;
    return bytes;
}

// A header, a name and one lead line followed by a work of six lines give starts 1 for the topic,
// 4 for the work and 10 for whatever comes next. A topic without lines of its own shares its line
// with its first work; the work comes later in the list and so wins the lookup in PlaceProblems.
std::vector<WorksDocument::PlaceStart> WorksDocument::PlaceStarts() const
{
    std::vector<PlaceStart> starts;
    int line = 1;
    for (std::size_t t = 0; t < topics_.size(); ++t) {
        const Topic& topic = topics_[t];
        const int topicIndex = static_cast<int>(t);
        starts.push_back({line, {topicIndex, -1}});
        line += static_cast<int>(topic.header.has_value()) + static_cast<int>(topic.name.has_value()) +
                static_cast<int>(topic.lead.size());
        for (std::size_t w = 0; w < topic.works.size(); ++w) {
            starts.push_back({line, {topicIndex, static_cast<int>(w)}});
            for (const Record& record : topic.works[w].records)
                line += static_cast<int>(LinesOf(record));
        }
    }
    return starts;
}

void WorksDocument::ConvertTo(TextEncoding encoding)
{
    bytes_.reset();
    if (encoding == encoding_)
        return;
    const TextEncoding from = encoding_;
    const auto convert = [&](Line& line) {
        // The typed text goes first, because line.text holds '?' where the old encoding had no
        // character; this is how such characters come back on a change to UTF-8. Otherwise the raw
        // bytes are decoded, stray CRs included, so that these survive.
        const QString text = line.typed ? *line.typed : DecodeText(line.text, from);
        line.text = EncodeText(text, encoding);
        if (encoding == TextEncoding::Cp1250 && !FirstCharacterOutsideCp1250(text).isEmpty())
            line.typed = text;
        else
            line.typed.reset();
    };
    for (Topic& topic : topics_) {
        // ForEachLine hands out const lines, but topics_ is not const in this method, so casting
        // the const away to write is allowed.
        ForEachLine(topic, [&](const Line& line) { convert(const_cast<Line&>(line)); });
    }
    byteOrderMark_ = encoding == TextEncoding::Utf8 ? std::string(kUtf8ByteOrderMark) : std::string();
    encoding_ = encoding;
}

// Only lines with typed set can hold such a character, since MakeLine and ConvertTo set it just
// when code page 1250 cannot take the text. Within a topic the name is checked before the works.
std::optional<WorksDocument::Unencodable> WorksDocument::FirstUnencodable() const
{
    for (std::size_t t = 0; t < topics_.size(); ++t) {
        const Topic& topic = topics_[t];
        const auto check = [](const Line& line) -> QString {
            return line.typed ? FirstCharacterOutsideCp1250(*line.typed) : QString();
        };
        for (const Line* line : {topic.name ? &*topic.name : nullptr}) {
            if (line && !check(*line).isEmpty())
                return Unencodable{check(*line), TopicName(static_cast<int>(t))};
        }
        for (std::size_t w = 0; w < topic.works.size(); ++w) {
            std::optional<Unencodable> found;
            for (const Record& record : topic.works[w].records) {
                for (const Line* line : {&record.title, &record.surname, &record.firstName}) {
                    if (!found && !check(*line).isEmpty())
                        found = Unencodable{check(*line), QString()};
                }
                for (const Line& line : record.after) {
                    if (!found && !check(line).isEmpty())
                        found = Unencodable{check(line), QString()};
                }
            }
            if (found) {
                // The title is looked up only after the search, so a character found in an author
                // or a note is also reported under its work's title.
                found->where = Values(static_cast<int>(t), static_cast<int>(w)).title;
                return found;
            }
        }
    }
    return std::nullopt;
}

const Work& WorksDocument::WorkAt(int topic, int work) const
{
    return topics_[static_cast<std::size_t>(topic)].works[static_cast<std::size_t>(work)];
}

QString WorksDocument::Text(const Line& line) const
{
    // typed is returned in place of the '?' bytes, so the editor shows what the user entered.
    if (line.typed)
        return *line.typed;
    return DecodeText(ReadText(line), encoding_);
}

QString WorksDocument::TopicName(int topic) const
{
    const Topic& found = topics_[static_cast<std::size_t>(topic)];
    return found.name ? Text(*found.name) : QString();
}

WorkValues WorksDocument::Values(int topic, int work) const
{
    return ValuesOf(WorkAt(topic, work));
}

WorkValues WorksDocument::ValuesOf(const Work& work) const
{
    WorkValues values;
    values.title = Text(work.records.front().title);
    bool factsFound = false;
    for (const Record& record : work.records) {
        values.authors.push_back(Author{Text(record.surname), Text(record.firstName)});
        for (const Line& line : record.after) {
            // This leaves only the loop over the lines: the first facts line counts, but the
            // authors of later records are still collected.
            if (factsFound)
                break;
            const QString text = Text(line);
            if (IsFactsText(text)) {
                values.facts = catalogue::ParseFactsLine(text).facts;
                factsFound = true;
            }
        }
    }
    return values;
}

Line WorksDocument::MakeLine(const QString& text) const
{
    Line line{EncodeText(text, encoding_), std::string(kCrLf), std::nullopt};
    if (encoding_ == TextEncoding::Cp1250 && !FirstCharacterOutsideCp1250(text).isEmpty())
        line.typed = text;
    return line;
}

Work WorksDocument::MakeWork(const WorkValues& values) const
{
    Work work;
    for (const Author& author : values.authors) {
        work.records.push_back(Record{MakeLine(QString::fromLatin1(kRecordMarker.data(), kRecordMarker.size())),
                                      MakeLine(values.title), MakeLine(author.surname),
                                      MakeLine(author.firstName), {}});
    }
    // A work must have at least one record, so a work without authors gets one with empty names.
    if (work.records.empty())
        work.records.push_back(Record{MakeLine(QStringLiteral("++")), MakeLine(values.title), MakeLine({}),
                                      MakeLine({}), {}});
    // As the shipped database lays a work out: a blank line, the facts, a blank line.
    std::vector<Line>& after = work.records.back().after;
    after.push_back(MakeLine({}));
    const QString facts = catalogue::FactsLine(values.facts);
    if (!facts.isEmpty()) {
        after.push_back(MakeLine(facts));
        after.push_back(MakeLine({}));
    }
    return work;
}

Work WorksDocument::ChangedWork(const Work& work, const WorkValues& values) const
{
    // The changes are made on a copy; the document keeps its work until ReplaceWork puts the
    // result in.
    Work changed = work;
    // Comparing decoded text leaves an equal line with its exact bytes. A changed line takes over
    // the old line end, so a file with LF ends does not get a CR LF in its midst.
    const auto set = [this](Line& line, const QString& text) {
        if (Text(line) != text) {
            Line made = MakeLine(text);
            made.end = line.end;
            line = std::move(made);
        }
    };
    std::vector<Record>& records = changed.records;
    const std::size_t wanted = std::max<std::size_t>(1, values.authors.size());
    if (records.size() < wanted) {
        // New authors go after the last one, which hands its following
        // lines (the facts) to the new last record.
        std::vector<Line> after = std::move(records.back().after);
        // A moved-from vector has no guaranteed contents, so it is emptied explicitly before the
        // new records follow.
        records.back().after.clear();
        while (records.size() < wanted) {
            // The record count doubles as the index of the next author: with one record and three
            // authors, authors 1 and 2 are added.
            const Author& author = values.authors[records.size()];
            records.push_back(Record{MakeLine(QStringLiteral("++")), MakeLine(values.title),
                                     MakeLine(author.surname), MakeLine(author.firstName), {}});
        }
        records.back().after = std::move(after);
    } else if (records.size() > wanted) {
        // The lines after the records taken away stay with the work.
        std::vector<Line> kept;
        // Going from three records to one, the lines after records 1 and 2 are appended, in order,
        // to those of record 0, so a facts line there is not lost.
        for (std::size_t r = wanted; r < records.size(); ++r)
            kept.insert(kept.end(), records[r].after.begin(), records[r].after.end());
        records.resize(wanted);
        records.back().after.insert(records.back().after.end(), kept.begin(), kept.end());
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        set(records[r].title, values.title);
        // With an empty author list the one remaining record keeps its names.
        if (r < values.authors.size()) {
            set(records[r].surname, values.authors[r].surname);
            set(records[r].firstName, values.authors[r].firstName);
        }
    }

    // Equal facts leave the facts line alone, even where FactsLine would write it differently.
    if (ValuesOf(changed).facts == values.facts)
        return changed;
    // The search runs in the same order as in ValuesOf, so the line rewritten here is the one the
    // facts are read from.
    for (Record& record : records) {
        for (auto line = record.after.begin(); line != record.after.end(); ++line) {
            if (!IsFactsText(Text(*line)))
                continue;
            // The parts a collection names are no facts the editor shows: they stay.
            const QString factsText =
                catalogue::FactsLine(values.facts, catalogue::ParseFactsLine(Text(*line)).parts);
            // Erasing invalidates the iterator, which is why the method returns right after it.
            if (factsText.isEmpty())
                record.after.erase(line);
            else
                set(*line, factsText);
            return changed;
        }
    }
    const QString factsText = catalogue::FactsLine(values.facts);
    std::vector<Line>& after = records.back().after;
    // No facts line exists yet. After a lone blank line the result is blank, facts, blank, as
    // MakeWork lays it out; blank and note become blank, facts, note.
    const bool blankFirst = !after.empty() && IsBlank(after.front());
    after.insert(after.begin() + (blankFirst ? 1 : 0), MakeLine(factsText));
    if (blankFirst && after.size() == 2)
        after.push_back(MakeLine({}));
    return changed;
}

Topic WorksDocument::MakeTopic(const QString& name) const
{
    return Topic{MakeLine(QStringLiteral("-*-")), MakeLine(name), {MakeLine({})}, {}};
}

void WorksDocument::InsertWork(int topic, int index, Work work)
{
    bytes_.reset();
    auto& works = topics_[static_cast<std::size_t>(topic)].works;
    works.insert(works.begin() + index, std::move(work));
}

Work WorksDocument::TakeWork(int topic, int index)
{
    bytes_.reset();
    auto& works = topics_[static_cast<std::size_t>(topic)].works;
    // The work is moved out before the erase, which shifts the later works down by one index.
    Work work = std::move(works[static_cast<std::size_t>(index)]);
    works.erase(works.begin() + index);
    return work;
}

Work WorksDocument::ReplaceWork(int topic, int index, Work work)
{
    bytes_.reset();
    // The parameter ends up holding the old work and is returned, so calling again with the result
    // restores the former state.
    std::swap(topics_[static_cast<std::size_t>(topic)].works[static_cast<std::size_t>(index)], work);
    return work;
}

void WorksDocument::InsertTopic(int index, Topic topic)
{
    bytes_.reset();
    topics_.insert(topics_.begin() + index, std::move(topic));
}

Topic WorksDocument::TakeTopic(int index)
{
    bytes_.reset();
    Topic topic = std::move(topics_[static_cast<std::size_t>(index)]);
    topics_.erase(topics_.begin() + index);
    return topic;
}

std::optional<Line> WorksDocument::ReplaceTopicName(int topic, std::optional<Line> name)
{
    bytes_.reset();
    std::swap(topics_[static_cast<std::size_t>(topic)].name, name);
    return name;
}

} // namespace verzant::works_editing
