// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/paper_test.h"

#include "database/works_scans.h"
#include "engine/answers.h"
#include "text/line_reader.h"
#include "text/text_encoding.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace verzant {

// Draws random titles from a works database and gathers their authors. DrawPaperTest runs the
// steps: TitlesOfTopics collects the distinct titles of the chosen topics, DrawTitles picks from
// them, AuthorsOf reads the file again for the authors, and only then is the text decoded. Until
// that point titles are compared as the raw bytes of the file. An empty topicSelected means the
// whole file; otherwise its first entry stands for the first topic in the file.
std::vector<std::string> TitlesOfTopics(const std::filesystem::path& database,
                                        const std::vector<bool>& topicSelected, int* records)
{
    int recordCount = 0;
    std::vector<std::string> titles;
    std::unordered_set<std::string> seen;
    const bool wholeFile = topicSelected.empty();
    // Topics are followed as the test subset copies them: a header's next
    // line is its name, lines before the first header belong to no topic.
    std::size_t topic = 0;
    bool nameNext = false;
    bool titleNext = false;
    // topic counts from 1 and is 0 before the first header. A topic beyond the end of
    // topicSelected is not chosen.
    const auto inChosenTopic = [&]() {
        return wholeFile || (topic >= 1 && topic <= topicSelected.size() && topicSelected[topic - 1]);
    };
    LineReader reader(database);
    reader.ForEachLine([&](std::string_view line) {
        // The name line is passed over unread, so a name that looks like a marker or a header is
        // not taken for one.
        if (nameNext) {
            nameNext = false;
            return true;
        }
        if (!wholeFile && line == kTopicHeader) {
            ++topic;
            nameNext = true;
            // A header right after a marker cuts that record off, so no line of the new topic is
            // taken for its title.
            titleNext = false;
            return true;
        }
        if (!inChosenTopic())
            return true;
        // The insertion into seen comes last, so only lines in a title's place are remembered. The
        // first occurrence is kept, which leaves titles in file order.
        if (titleNext && !line.empty() && seen.emplace(line).second)
            titles.emplace_back(line);
        // A marker where a title should stand opens a record of its own.
        titleNext = line == kRecordMarker;
        // Counts markers, not titles: a title standing in three records adds three here and one to
        // titles.
        recordCount += titleNext ? 1 : 0;
        return true;
    });
    if (records)
        *records = recordCount;
    return titles;
}

QString RecordsAndTitlesText(int records, int titles)
{
    const auto counted = [](int count, const char16_t* one, const char16_t* few, const char16_t* many) {
        return QString::number(count) + u' ' +
               QString::fromUtf16(count == 1 ? one : count >= 2 && count <= 4 ? few : many);
    };
    // Equal counts need only one number: 5 and 5 give "5 děl", 7 and 5 give "7 záznamů, 5 titulů".
    if (records == titles)
        return counted(titles, u"dílo", u"díla", u"děl");
    return counted(records, u"záznam", u"záznamy", u"záznamů") + QStringLiteral(", ") +
           counted(titles, u"titul", u"tituly", u"titulů");
}

std::vector<std::string> DrawTitles(std::vector<std::string> titles, int count, RandomSource& random)
{
    // A negative count is raised to 0 before the cast, which would otherwise make it huge; a count
    // above the number of titles draws them all.
    const std::size_t wanted = std::min(titles.size(), static_cast<std::size_t>(std::max(count, 0)));
    // A partial shuffle: every title not drawn yet is equally likely next.
    for (std::size_t i = 0; i < wanted; ++i) {
        const auto left = static_cast<int>(titles.size() - i);
        // Places before i hold what is drawn already. With five titles and two wanted, the first
        // step chooses among places 0 to 4, the second among 1 to 4.
        std::swap(titles[i], titles[i + static_cast<std::size_t>(random.Next(left))]);
    }
    titles.resize(wanted);
    return titles;
}

namespace {

// The authors of the given titles, in file order, in one pass over the file.
std::unordered_map<std::string, AuthorList> AuthorsOf(const std::filesystem::path& database,
                                                      const std::vector<std::string>& titles)
{
    // An entry for each title goes in first: the scan knows the wanted titles by it, and the
    // lookup in DrawPaperTest finds a key even for a title without authors.
    std::unordered_map<std::string, AuthorList> authors;
    for (const std::string& title : titles)
        authors.emplace(title, AuthorList{});
    // The same reading as LookUpAuthors: a title line goes with its marker,
    // the two name lines with a matching title.
    enum class Expect { Marker, Title, Surname, FirstName };
    Expect expect = Expect::Marker;
    // Points into the map, which gets no new entries during the scan. It is set whenever expect is
    // Surname or FirstName.
    AuthorList* current = nullptr;
    LineReader reader(database);
    reader.ForEachLine([&](std::string_view line) {
        switch (expect) {
        case Expect::Marker:
            if (line == kRecordMarker)
                expect = Expect::Title;
            break;
        case Expect::Title: {
            const auto found = authors.find(std::string(line));
            current = found == authors.end() ? nullptr : &found->second;
            // After a title that is not wanted the scan looks for the next marker, passing over
            // the name lines.
            expect = current ? Expect::Surname : Expect::Marker;
            break;
        }
        case Expect::Surname:
            // The two lines after a matching title are taken as they stand, even when empty.
            current->surnames.emplace_back(line);
            expect = Expect::FirstName;
            break;
        case Expect::FirstName:
            current->firstNames.emplace_back(line);
            expect = Expect::Marker;
            break;
        }
        return true;
    });
    // A file that ends right after a title gives an empty surname and first name, one that ends
    // after the surname an empty first name. Both lists so stay equally long, and DrawPaperTest
    // can use one index for both.
    if (expect == Expect::Surname)
        current->surnames.emplace_back();
    if (expect == Expect::Surname || expect == Expect::FirstName)
        current->firstNames.emplace_back();
    return authors;
}

} // namespace

PaperTest DrawPaperTest(const std::filesystem::path& database, const std::vector<bool>& topicSelected, int count,
                        RandomSource& random)
{
    PaperTest test;
    std::vector<std::string> titles = TitlesOfTopics(database, topicSelected, &test.recordsAvailable);
    // Read before titles is moved into DrawTitles.
    test.titlesAvailable = static_cast<int>(titles.size());
    const std::vector<std::string> drawn = DrawTitles(std::move(titles), count, random);
    // This scan covers the whole file, so records of the same title in topics not chosen add their
    // authors too.
    const auto authors = AuthorsOf(database, drawn);
    const TextEncoding encoding = DetectFileEncoding(database);
    for (const std::string& title : drawn) {
        const AuthorList& found = authors.at(title);
        PaperTestWork work{DecodeText(title, encoding), {}, {}};
        // The first form in the file becomes the main one, and each different form is added once:
        // forms X, Y, X, Y give X with Y as the only other.
        for (std::size_t i = 0; i < found.surnames.size(); ++i) {
            Authors one;
            one.surnames.append(DecodeText(found.surnames[i], encoding));
            one.firstNames.append(DecodeText(found.firstNames[i], encoding));
            const QString form = AuthorsText(one, AuthorsForm::FormB);
            if (i == 0)
                work.authors = form;
            else if (form != work.authors && !work.otherForms.contains(form))
                work.otherForms.append(form);
        }
        test.works.push_back(std::move(work));
    }
    return test;
}

} // namespace verzant
