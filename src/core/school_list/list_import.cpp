// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_import.h"

#include "database/works_scans.h"
#include "text/cp1250.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace verzant::school_list {

namespace {

// Lower case, no diacritics, words of letters and digits one space apart.
QString Folded(const QString& text)
{
    // Decomposition turns an accented letter into a base letter and a mark. The mark is dropped
    // without a space, or it would split the word; other characters become spaces. "Název díla:"
    // gives "nazev dila".
    QString folded;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            folded.append(c.toLower());
        else if (c.category() != QChar::Mark_NonSpacing)
            folded.append(u' ');
    }
    return folded.simplified();
}

// Matches whole words only: "rok vydani" starts with "rok", "rokoko" does not.
bool StartsWithWord(const QString& text, const QString& word)
{
    return text == word || text.startsWith(word + u' ');
}

// Surname and first name are looked for anywhere in the heading, and before the keywords:
// "Příjmení a jméno autora" is a whole name, while "Jméno autora" is a first name until
// GuessLayout sees whether a surname column exists.
ColumnRole RoleOfHeading(const QString& heading)
{
    const QString text = Folded(heading);
    if (text.isEmpty())
        return ColumnRole::None;
    const QStringList words = text.split(u' ');
    const bool surname = words.contains(QStringLiteral("prijmeni"));
    const bool firstName = words.contains(QStringLiteral("jmeno"));
    if (surname && firstName)
        return ColumnRole::Author;
    if (surname)
        return ColumnRole::Surname;
    if (firstName)
        return ColumnRole::FirstName;
    struct Keywords {
        ColumnRole role;
        std::initializer_list<const char*> words;
    };
    // Written in folded form, since they are compared with folded text. A keyword must open the
    // heading, so "Literární druh" needs its own entry beside "druh".
    static const Keywords kKeywords[] = {
        {ColumnRole::Title, {"nazev", "dilo", "titul", "kniha"}},
        {ColumnRole::Author, {"autor", "autori", "spisovatel"}},
        {ColumnRole::Section, {"okruh", "oddil", "obdobi", "sekce", "literarni obdobi", "kategorie", "smer"}},
        {ColumnRole::Genre, {"zanr", "druh", "literarni druh"}},
        {ColumnRole::Group, {"skupina"}},
        {ColumnRole::Year, {"rok", "rok vydani", "vydano", "rok vzniku"}},
    };
    for (const Keywords& keywords : kKeywords) {
        for (const char* word : keywords.words) {
            if (StartsWithWord(text, QString::fromLatin1(word)))
                return keywords.role;
        }
    }
    return ColumnRole::None;
}

// Compares beginnings, so inflected and compound words count: "Lyricko-epická" folds to "lyricko
// epicka" and gives Poetry. An unknown word gives nothing, which lets the database's genre fill
// the gap later.
std::optional<catalogue::Genre> GenreOfCell(const QString& cell)
{
    const QString text = Folded(cell);
    if (text.startsWith(QStringLiteral("proza")))
        return catalogue::Genre::Prose;
    if (text.startsWith(QStringLiteral("poezie")) || text.startsWith(QStringLiteral("lyri")) ||
        text.startsWith(QStringLiteral("basen")))
        return catalogue::Genre::Poetry;
    if (text.startsWith(QStringLiteral("drama")))
        return catalogue::Genre::Drama;
    return std::nullopt;
}

// Takes Arabic or Roman numerals with an optional full stop. "III." loses the stop, is no integer,
// stands at position 2 in the list and gives 3. An unknown text has position -1, gives 0 and fails
// the range check.
std::optional<catalogue::PeriodGroup> GroupOfCell(const QString& cell)
{
    static const QStringList kRoman{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                                    QStringLiteral("IV")};
    QString text = cell.trimmed();
    if (text.endsWith(u'.'))
        text.chop(1);
    bool number = false;
    int group = text.toInt(&number);
    if (!number)
        group = static_cast<int>(kRoman.indexOf(text.toUpper())) + 1;
    if (group >= 1 && group <= 4)
        return static_cast<catalogue::PeriodGroup>(group);
    return std::nullopt;
}

// Reads a number at the start of the cell: "1936/37" gives 1936 and "-800" stays negative. The
// non-digit or end after it keeps a five-digit number from being cut to four digits.
std::optional<int> YearOfCell(const QString& cell)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(-?\\d{1,4})(\\D|$)"));
    const auto match = pattern.match(cell);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    // There is no year 0, so it counts as no year given.
    return year == 0 ? std::nullopt : std::optional(year);
}

// The one group a section's name leaves, for a work the database does not know.
std::optional<catalogue::PeriodGroup> GroupOfSection(const QString& section)
{
    // A section that fits several groups, or none, decides nothing.
    const auto groups = catalogue::GroupsOfTopic(section);
    return groups.size() == 1 ? std::optional(groups.front()) : std::nullopt;
}

// The database is asked first because a title can pass the tests below: "R. U. R." is all capitals
// with a space. Without a database that check is skipped.
bool LooksLikeHeading(const QString& text, const CuratedWorks* curated)
{
    if (curated && (!curated->WithKey(TitleKey(text)).empty() || !curated->PartsWithKey(TitleKey(text)).empty()))
        return false; // "Bible" is a work
    // The capitals test needs a space, so a single word like "RUR" does not pass it, and a letter
    // that has a lower case, so figures alone do not either.
    return !catalogue::GroupsOfTopic(text).empty() || text.endsWith(u':') ||
           Folded(text).contains(QStringLiteral("literatura")) ||
           (text == text.toUpper() && text.contains(u' ') && text != text.toLower());
}

// Whether the list's author is one of the database's names for the work:
// the database's surname stands, word for word, in the list's whole name
// ("Karel Hynek Mácha", "Miguel de Cervantes y Saavedra"), and each further
// word is one of the database's first names or its initial ("K. H. Mácha");
// a database name without a first name takes any.
bool NamesAuthor(const Author& listed, const std::vector<Author>& known)
{
    static const QStringList kParticles{QStringLiteral("de"), QStringLiteral("di"), QStringLiteral("da"),
                                        QStringLiteral("von"), QStringLiteral("van"), QStringLiteral("y"),
                                        QStringLiteral("z"), QStringLiteral("ze"), QStringLiteral("la")};
    // The spaces at both ends let a plain search find whole words at the edges too. "K. H. Mácha"
    // becomes " k h macha ".
    const QString listedName = u' ' + Folded(listed.firstName + u' ' + listed.surname) + u' ';
    return std::any_of(known.begin(), known.end(), [&listedName](const Author& author) {
        const QString surname = Folded(author.surname);
        if (surname.isEmpty() || !listedName.contains(u' ' + surname + u' '))
            return false;
        const QStringList firstNames = Folded(author.firstName).split(u' ', Qt::SkipEmptyParts);
        if (firstNames.isEmpty())
            return true;
        // The surname leaves one space behind, so its neighbours do not run together: " k h macha
        // " leaves "k" and "h", the initials of "karel" and "hynek".
        QString rest = listedName;
        rest.replace(u' ' + surname + u' ', QStringLiteral(" "));
        const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
        // When the list gives the surname alone, no words are left and the test holds. A foreign
        // first name fails it: "josef" is none of the database's names.
        return std::all_of(words.begin(), words.end(), [&firstNames](const QString& word) {
            return kParticles.contains(word) ||
                   std::any_of(firstNames.begin(), firstNames.end(), [&word](const QString& name) {
                       return name == word || (word.size() == 1 && name.startsWith(word));
                   });
        });
    });
}

// True for an empty list as well, so callers that need a named author must test for that
// themselves.
bool NamesAll(const std::vector<Author>& listed, const std::vector<Author>& known)
{
    return std::all_of(listed.begin(), listed.end(),
                       [&known](const Author& author) { return NamesAuthor(author, known); });
}

template <typename T>
void FillFrom(std::optional<T>& kept, const std::optional<T>& other)
{
    if (!kept)
        kept = other;
}

// The list's own facts win; the database supplies genre, group and year only where the list is
// silent.
catalogue::WorkFacts ListFactsOver(const catalogue::WorkFacts& listed, const catalogue::WorkFacts& known)
{
    catalogue::WorkFacts facts = listed;
    FillFrom(facts.genre, known.genre);
    FillFrom(facts.group, known.group);
    FillFrom(facts.year, known.year);
    return facts;
}

// Of the works with one key, the one whose authors the list names; else the first.
int ChooseWork(const std::vector<int>& candidates, const std::vector<Author>& listed, const CuratedWorks& curated)
{
    // Candidates must not be empty, as the fallback takes the first. They stand in reading order,
    // so an earlier database wins a tie.
    for (const int work : candidates) {
        if (!listed.empty() && NamesAll(listed, curated.works()[static_cast<std::size_t>(work)].authors))
            return work;
    }
    return candidates.front();
}

// The row takes the database's work: its title, its authors unless the list
// names others, its facts where the list gives none.
void TakeWork(RowMatch& match, const CuratedWork& work)
{
    // The caller sets outcome and difference beforehand: this method only downgrades Found and
    // appends to the text already there.
    match.title = work.title;
    match.facts = ListFactsOver(match.row.facts, work.facts);
    match.parts = work.parts;
    const bool same = NamesAll(match.row.authors, work.authors);
    // Authors in one column are split by guess ("Alois a Vilém Mrštíkové"):
    // the database's records, the answers its tests accept, stay. Surnames
    // and first names in columns of their own are the list's word.
    const bool listWins = match.row.namesApart && !match.row.authors.empty();
    match.authors = listWins ? match.row.authors : work.authors;
    // A list without authors, or one whose authors agree, is no difference to report.
    if (match.row.authors.empty() || same)
        return;
    // PartOfWork stays as it is, since it says more about the row than a differing author does.
    match.outcome = match.outcome == Outcome::Found ? Outcome::FoundDifferent : match.outcome;
    const QString other = listWins ? QStringLiteral("jiný autor (v databázi %1)").arg(AuthorsText(work.authors))
                                   : QStringLiteral("v seznamu jiný autor (%1), ponechán autor databáze")
                                         .arg(AuthorsText(match.row.authors));
    match.difference = match.difference.isEmpty() ? other : match.difference + QStringLiteral("; ") + other;
}

// A title in quotes, or spaced otherwise, is the same title: the database
// writes titles bare.
bool SameTitle(const QString& listed, const QString& known)
{
    // Only the listed title loses its quotes. Letter case still counts, so "kytice" against
    // "Kytice" is found with a difference.
    static const QString quotes = QStringLiteral("\"'„“”‚‘’«»‹›");
    QString bare;
    for (const QChar c : listed) {
        if (!quotes.contains(c))
            bare.append(c);
    }
    return bare.simplified() == known.simplified();
}

QString Quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(text);
}

} // namespace

QString RoleName(ColumnRole role)
{
    switch (role) {
    case ColumnRole::None:
        return QStringLiteral("(nepoužít)");
    case ColumnRole::Title:
        return QStringLiteral("Název díla");
    case ColumnRole::Author:
        return QStringLiteral("Autor (celé jméno)");
    case ColumnRole::Surname:
        return QStringLiteral("Příjmení autora");
    case ColumnRole::FirstName:
        return QStringLiteral("Jméno autora");
    case ColumnRole::Section:
        return QStringLiteral("Okruh");
    case ColumnRole::Genre:
        return QStringLiteral("Žánr");
    case ColumnRole::Group:
        return QStringLiteral("Skupina");
    case ColumnRole::Year:
        return QStringLiteral("Rok");
    }
    return {};
}

// The first row, among the first fifteen, with a recognised title column is the header. A school
// name or date above it has no such column and is passed over.
ListLayout GuessLayout(const SheetTable& table)
{
    constexpr std::size_t kRowsLookedAt = 15;
    for (std::size_t row = 0; row < std::min(table.rows.size(), kRowsLookedAt); ++row) {
        ListLayout layout;
        for (const QString& heading : table.rows[row]) {
            // Each role goes to one column, because ReadListRows reads only the first column that
            // holds it.
            ColumnRole role = RoleOfHeading(heading);
            if (std::find(layout.roles.begin(), layout.roles.end(), role) != layout.roles.end())
                role = ColumnRole::None; // the first column of a role holds it
            layout.roles.push_back(role);
        }
        if (std::find(layout.roles.begin(), layout.roles.end(), ColumnRole::Title) == layout.roles.end())
            continue;
        layout.headerRow = row;
        // A first name without a surname column is the whole name.
        const auto firstName = std::find(layout.roles.begin(), layout.roles.end(), ColumnRole::FirstName);
        if (firstName != layout.roles.end() &&
            std::find(layout.roles.begin(), layout.roles.end(), ColumnRole::Surname) == layout.roles.end() &&
            std::find(layout.roles.begin(), layout.roles.end(), ColumnRole::Author) == layout.roles.end())
            *firstName = ColumnRole::Author;
        return layout;
    }
    // Without a header the data starts in the first row, and the first two columns are taken as
    // title and author.
    return ListLayout{.headerRow = std::nullopt, .roles = {ColumnRole::Title, ColumnRole::Author}};
}

// Splits at separators, then each name by its comma ("Čapek, Karel") or at its last space ("Karel
// Hynek Mácha" gives surname "Mácha"). A single word is a surname; an empty text gives no authors.
std::vector<Author> ParseAuthors(const QString& text)
{
    // The words "a" and "and" separate only with spaces on both sides, so these letters inside a
    // name do no harm.
    static const QRegularExpression separators(QStringLiteral("\\s*(?:;|&|\\+|\\s+a\\s+|\\s+and\\s+)\\s*"));
    std::vector<Author> authors;
    for (QString name : text.simplified().split(separators, Qt::SkipEmptyParts)) {
        name = name.trimmed();
        if (const qsizetype comma = name.indexOf(u','); comma >= 0) {
            authors.push_back(Author{name.left(comma).trimmed(), name.mid(comma + 1).trimmed()});
            continue;
        }
        const qsizetype space = name.lastIndexOf(u' ');
        if (space < 0)
            authors.push_back(Author{name, {}});
        else
            authors.push_back(Author{name.mid(space + 1), name.left(space)});
    }
    return authors;
}

QString AuthorsText(const std::vector<Author>& authors)
{
    QStringList names;
    for (const Author& author : authors)
        names << (author.firstName.isEmpty() ? author.surname : author.firstName + u' ' + author.surname);
    return names.join(QStringLiteral(", "));
}

// Turns table rows into list rows, carrying the current section down from a section column or from
// heading rows. Titles are kept as the list writes them; comparing them with the database is left
// to MatchRows.
std::vector<ListRow> ReadListRows(const SheetTable& table, const ListLayout& layout, const CuratedWorks* curated)
{
    const auto columnOf = [&layout](ColumnRole role) -> std::optional<std::size_t> {
        const auto found = std::find(layout.roles.begin(), layout.roles.end(), role);
        if (found == layout.roles.end())
            return std::nullopt;
        return static_cast<std::size_t>(found - layout.roles.begin());
    };
    const auto title = columnOf(ColumnRole::Title);
    if (!title)
        return {};
    const auto author = columnOf(ColumnRole::Author);
    const auto surname = columnOf(ColumnRole::Surname);
    const auto firstName = columnOf(ColumnRole::FirstName);
    const auto section = columnOf(ColumnRole::Section);
    const auto genre = columnOf(ColumnRole::Genre);
    const auto group = columnOf(ColumnRole::Group);
    const auto year = columnOf(ColumnRole::Year);
    const bool namesAuthors = author || surname;
    // A column the layout lacks reads as empty text, so the code below need not test for it.
    const auto cell = [&table](std::size_t row, const std::optional<std::size_t>& column) {
        return column ? table.Cell(row, *column).simplified() : QString();
    };

    std::vector<ListRow> rows;
    QString currentSection;
    // Starts below the header, or at the first row when there is none.
    for (std::size_t r = layout.headerRow ? *layout.headerRow + 1 : 0; r < table.rows.size(); ++r) {
        const QString titleText = cell(r, title);
        const QString authorText = author ? cell(r, author) : cell(r, surname);
        const auto filled = std::count_if(table.rows[r].begin(), table.rows[r].end(),
                                          [](const QString& text) { return !text.trimmed().isEmpty(); });
        // Heading rows are looked for only when no column names the section.
        if (!section) {
            // A heading row: one text alone, over the works of its section.
            const QString alone = filled == 1 ? cell(r, std::optional<std::size_t>(static_cast<std::size_t>(
                                                               std::find_if(table.rows[r].begin(), table.rows[r].end(),
                                                                            [](const QString& text) {
                                                                                return !text.trimmed().isEmpty();
                                                                            }) -
                                                               table.rows[r].begin())))
                                              : QString();
            // A missing author is a sign of a heading only where the sheet has an author or
            // surname column. In a list of bare titles each row would hold one text alone.
            if (!alone.isEmpty() && namesAuthors && authorText.isEmpty() && LooksLikeHeading(alone, curated)) {
                // The heading holds until the next one replaces it; a closing colon is not part of
                // the name.
                currentSection = alone.endsWith(u':') ? alone.chopped(1).trimmed() : alone;
                continue;
            }
        } else if (const QString sectionText = cell(r, section); !sectionText.isEmpty()) {
            // An empty cell keeps the section above it, as when the name is written only beside
            // the first of its works.
            currentSection = sectionText;
        }
        // Tested after the section is updated, so a row with a section but no title still sets it
        // for the rows below.
        if (titleText.isEmpty())
            continue;
        ListRow row;
        // Counted from 1, as a spreadsheet numbers its rows.
        row.line = static_cast<int>(r) + 1;
        row.title = titleText;
        row.section = currentSection;
        if (author)
            row.authors = ParseAuthors(authorText);
        else if (surname && !authorText.isEmpty())
            row.authors.push_back(Author{authorText, cell(r, firstName)});
        // Tells TakeWork that surname and first name were not split by guess, so the list's
        // authors may replace the database's.
        row.namesApart = !author && surname;
        row.facts.genre = GenreOfCell(cell(r, genre));
        row.facts.group = GroupOfCell(cell(r, group));
        row.facts.year = YearOfCell(cell(r, year));
        // Co-authors on rows of their own: two neighbouring rows "Maryša", with one author each,
        // become one row with two. The line number and facts of the first stay. Rows without
        // authors are not joined, and MatchRows reports the later one as repeated.
        if (!rows.empty() && rows.back().title == row.title && rows.back().section == row.section &&
            !row.authors.empty() && !rows.back().authors.empty()) {
            rows.back().authors.insert(rows.back().authors.end(), row.authors.begin(), row.authors.end());
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

// A text as one line of the database: no line break, no Ctrl+Z (which ends
// the file for the reader), no other control character, spaces simplified.
QString AsLine(QString text)
{
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return text.simplified();
}

// Compares the text in the form BuildDatabase writes it. A title or name equal to a marker would
// be read back as the start of a topic or record.
bool IsMarkerLine(const QString& text)
{
    const QString line = AsLine(text);
    return line == QLatin1StringView(kTopicHeader.data(), static_cast<qsizetype>(kTopicHeader.size())) ||
           line == QLatin1StringView(kRecordMarker.data(), static_cast<qsizetype>(kRecordMarker.size()));
}

} // namespace

// Decides whether BuildDatabase writes the row. An author is required because records are written
// one per author: without one the work would leave none.
bool RowMatch::Resolved() const
{
    if (outcome == Outcome::Repeated || AsLine(title).isEmpty() || authors.empty() || IsMarkerLine(title))
        return false;
    return std::none_of(authors.begin(), authors.end(), [](const Author& author) {
        return IsMarkerLine(author.surname) || IsMarkerLine(author.firstName);
    });
}

QString OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Found:
        return QStringLiteral("nalezeno");
    case Outcome::FoundDifferent:
        return QStringLiteral("nalezeno s rozdílem");
    case Outcome::PartOfWork:
        return QStringLiteral("část díla");
    case Outcome::New:
        return QStringLiteral("nové dílo");
    case Outcome::Repeated:
        return QStringLiteral("opakuje se");
    }
    return {};
}

// Looks for each title by its exact key, then without diacritics, then among the parts of
// collections, and otherwise takes it as new. Rows keep their order, and of several rows that end
// under one title only the first stays usable.
std::vector<RowMatch> MatchRows(const std::vector<ListRow>& rows, const CuratedWorks& curated)
{
    std::vector<RowMatch> matches;
    matches.reserve(rows.size());
    QHash<QString, int> firstLineOfKey;
    for (const ListRow& row : rows) {
        RowMatch match;
        match.row = row;
        const QString key = TitleKey(row.title);
        const auto sameKey = curated.WithKey(key);
        // The looser key is tried only when the exact one finds nothing, so "Maj" finds "Máj", but
        // a title spelt right is not mixed with lookalikes.
        const auto folded = sameKey.empty() ? curated.WithFoldedKey(FoldedTitleKey(row.title)) : sameKey;
        const auto parts = curated.PartsWithKey(key);
        if (!folded.empty()) {
            const int chosen = ChooseWork(folded, row.authors, curated);
            const CuratedWork& work = curated.works()[static_cast<std::size_t>(chosen)];
            match.work = chosen;
            const bool same = SameTitle(row.title, work.title);
            // Set before TakeWork, which may turn Found into FoundDifferent when the authors
            // differ.
            match.outcome = same ? Outcome::Found : Outcome::FoundDifferent;
            if (!same)
                match.difference = sameKey.empty() ? QStringLiteral("jiný pravopis (v databázi %1)").arg(Quoted(work.title))
                                                   : QStringLiteral("v databázi %1").arg(Quoted(work.title));
            TakeWork(match, work);
        } else if (!parts.empty()) {
            // A part the database does not hold as a work of its own takes
            // the whole work's authors and facts under the part's title.
            match.outcome = Outcome::PartOfWork;
            TakeWork(match, curated.works()[static_cast<std::size_t>(parts.front().work)]);
            match.title = parts.front().title;
            match.parts.clear(); // the collection's parts are its own
            if (!SameTitle(row.title, match.title))
                match.difference = QStringLiteral("v databázi %1").arg(Quoted(match.title));
        } else {
            match.outcome = Outcome::New;
            match.title = row.title;
            match.authors = row.authors;
            match.facts = row.facts;
            // The section's group is used only if the row gave none of its own.
            FillFrom(match.facts.group, GroupOfSection(row.section));
            if (row.authors.empty())
                match.difference = QStringLiteral("chybí autor");
        }
        if (!parts.empty()) {
            // Said as a part of its collection, whether or not the database
            // also holds it as a work ("Polednice" of "Kytice").
            const QString whole = Quoted(curated.works()[static_cast<std::size_t>(parts.front().work)].title);
            // For a part that is also a work of its own, only the outcome and the work index move
            // to the collection; title, authors and facts stay those taken above.
            match.outcome = Outcome::PartOfWork;
            match.work = parts.front().work;
            match.difference = match.difference.isEmpty() ? whole : whole + QStringLiteral("; ") + match.difference;
        }
        // A title stands in one topic only, and once in it.
        const QString finalKey = TitleKey(match.title.isEmpty() ? row.title : match.title);
        if (const auto seen = firstLineOfKey.constFind(finalKey); seen != firstLineOfKey.cend()) {
            // The key is not stored again, so a third occurrence also points to the first line.
            match.outcome = Outcome::Repeated;
            match.repeats = *seen;
            match.difference = QStringLiteral("už na ř. %1, vynecháno").arg(*seen);
        } else {
            firstLineOfKey.insert(finalKey, row.line);
        }
        matches.push_back(std::move(match));
    }
    return matches;
}

// Replaces the authors with typed ones, which can make a row without authors resolved. Repeated
// rows and empty input change nothing, so a typed blank does not wipe existing names.
void TypeAuthors(RowMatch& match, const std::vector<Author>& authors)
{
    if (match.outcome == Outcome::Repeated || authors.empty())
        return;
    match.authors = authors;
    if (match.outcome == Outcome::New)
        match.difference = QStringLiteral("autoři zadáni");
}

// Writes the resolved rows in the format CuratedWorks reads: a topic header with its name, then
// for each work one record per author, its facts line and a blank line. The grouping holds
// pointers into matches, which must stay unchanged meanwhile.
ImportedDatabase BuildDatabase(const std::vector<RowMatch>& matches, TopicChoice topics)
{
    // Topics in the order the list first names them, each with its works.
    std::vector<std::pair<QString, std::vector<const RowMatch*>>> grouped;
    for (const RowMatch& match : matches) {
        if (!match.Resolved())
            continue;
        // Cleaned before it is compared, so sections that differ only in spacing or line breaks
        // share one topic.
        const QString section = AsLine(match.row.section);
        const QString topic =
            topics == TopicChoice::SchoolList || section.isEmpty() || IsMarkerLine(section) ? kSchoolListTopic : section;
        // A linear search instead of a map, which would lose the order of first mention.
        auto place = std::find_if(grouped.begin(), grouped.end(), [&topic](const auto& kept) { return kept.first == topic; });
        if (place == grouped.end()) {
            grouped.emplace_back(topic, std::vector<const RowMatch*>{});
            // Adding an element may move the vector's storage, so the iterator is taken afresh.
            place = grouped.end() - 1;
        }
        place->second.push_back(&match);
    }
    // A line break inside a cell would end the line of the record.
    const auto line = [](const QString& text) { return AsLine(text) + QStringLiteral("\r\n"); };
    ImportedDatabase database;
    QString text;
    for (const auto& [topic, works] : grouped) {
        text += line(QString::fromLatin1(kTopicHeader.data(), static_cast<qsizetype>(kTopicHeader.size())));
        text += line(topic);
        ++database.topics;
        for (const RowMatch* match : works) {
            // Two authors give two records with the same title, which CuratedWorks::Read merges
            // into one work again.
            for (const Author& author : match->authors) {
                text += line(QString::fromLatin1(kRecordMarker.data(), static_cast<qsizetype>(kRecordMarker.size())));
                // An empty first name still gets its line: a record cut to two fields would be
                // ignored on reading.
                text += line(match->title) + line(author.surname) + line(author.firstName);
                ++database.records;
            }
            // Written once, after the last of the work's records.
            if (const QString facts = catalogue::FactsLine(match->facts, match->parts); !facts.isEmpty())
                text += line(facts);
            text += QStringLiteral("\r\n");
            ++database.works;
        }
    }
    // Code page 1250 whose first letters above ASCII happen to form UTF-8
    // ("Ă©") would be read back as UTF-8: such a text goes as UTF-8 too.
    database.encoding = TextEncoding::Utf8;
    // An empty result means that each character has a place in the code page.
    if (FirstCharacterOutsideCp1250(text).isEmpty()) {
        database.bytes = ToCp1250(text);
        // The bytes go through detection as they would on reading, and Cp1250 is kept only if they
        // come out as such.
        if (DetectEncoding(database.bytes) == TextEncoding::Cp1250) {
            database.encoding = TextEncoding::Cp1250;
            return database;
        }
    }
    // The byte order mark tells the reader that the text is UTF-8.
    database.bytes = std::string(kUtf8ByteOrderMark) + text.toStdString();
    return database;
}

// The complement of what BuildDatabase writes, repeated rows included. The pointers hold only
// while matches is neither changed nor destroyed.
std::vector<const RowMatch*> UnresolvedRows(const std::vector<RowMatch>& matches)
{
    std::vector<const RowMatch*> unresolved;
    for (const RowMatch& match : matches) {
        if (!match.Resolved())
            unresolved.push_back(&match);
    }
    return unresolved;
}

QString MatchLine(const RowMatch& match)
{
    // Title and outcome go in through one arg call, so a "%3" inside a title is not taken for a
    // placeholder.
    QString text = QStringLiteral("ř. %1: %2 – %3").arg(match.row.line).arg(match.row.title, OutcomeName(match.outcome));
    // The collection's name follows directly, "část díla „Kytice“", while other differences come
    // after a colon.
    if (!match.difference.isEmpty())
        text += (match.outcome == Outcome::PartOfWork ? QStringLiteral(" ") : QStringLiteral(": ")) + match.difference;
    if (match.Resolved())
        text += QStringLiteral("; ") + AuthorsText(match.authors);
    return text;
}

} // namespace verzant::school_list
