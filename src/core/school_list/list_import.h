// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "curated_works.h"
#include "sheet_table.h"

#include "catalogue/work_facts.h"
#include "text/text_encoding.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace verzant::school_list {

// What a column of the school's list holds.
enum class ColumnRole { None, Title, Author, Surname, FirstName, Section, Genre, Group, Year };

QString RoleName(ColumnRole role); // Czech, for the preview's choices
inline constexpr ColumnRole kAllRoles[] = {ColumnRole::None,      ColumnRole::Title,   ColumnRole::Author,
                                           ColumnRole::Surname,   ColumnRole::FirstName, ColumnRole::Section,
                                           ColumnRole::Genre,     ColumnRole::Group,   ColumnRole::Year};

// Where the list's header stands and what each column holds.
struct ListLayout {
    std::optional<std::size_t> headerRow; // none: the list starts at its first row
    std::vector<ColumnRole> roles;         // one a column

    ColumnRole RoleOf(std::size_t column) const { return column < roles.size() ? roles[column] : ColumnRole::None; }
    bool operator==(const ListLayout&) const = default;
};

// The header is the first of the first rows with a cell naming a title
// ("Název", "Dílo", "Titul"), so title rows above it (a merged heading) are
// passed over; each column's role is told by its heading ("Autor" a whole
// name, "Příjmení" and "Jméno" apart, "Okruh"/"Oddíl"/"Období"/"Sekce",
// "Žánr"/"Druh", "Skupina", "Rok"). Without such a row: the first column the
// title, the second the author.
ListLayout GuessLayout(const SheetTable& table);

// "Karel Čapek", "Čapek, Karel", "Čapek" and several joined by " a ", ";" or "&".
std::vector<Author> ParseAuthors(const QString& text);
QString AuthorsText(const std::vector<Author>& authors); // "Karel Čapek, Josef Čapek"

// One work of the list: consecutive rows of one title in one section are
// its co-authors (as a spreadsheet export writes a work by two authors).
struct ListRow {
    int line = 0; // the sheet's row, from 1
    QString title;
    std::vector<Author> authors;
    bool namesApart = false; // surname and first name in columns of their own
    QString section;
    catalogue::WorkFacts facts; // the list's own genre, group and year
};

// The rows below the header with a title. Without a section column, a row
// holding one text alone that names a period or ends with ':' and is no
// title of `curated` ("Literatura 19. století", "DRAMA:") is a heading: the
// section of the rows under it. An empty section cell keeps the section
// above (a section written once over its works).
std::vector<ListRow> ReadListRows(const SheetTable& table, const ListLayout& layout,
                                  const CuratedWorks* curated = nullptr);

enum class Outcome {
    Found,          // the title and the authors as the database has them
    FoundDifferent, // found, but written otherwise or by another author (see difference)
    PartOfWork,     // a poem, story or ballad of a collection in the database
    New,            // not in the database: its authors come from the list or are typed
    Repeated,       // the same title listed before: left out
};

struct RowMatch {
    ListRow row;
    Outcome outcome = Outcome::New;
    QString difference;        // Czech: what differs from the database
    std::optional<int> work;   // the database's work (the whole work for a part)
    QString title;             // the title the imported database gives it
    std::vector<Author> authors; // the list's where it gives them, else the database's
    catalogue::WorkFacts facts;  // the list's where it gives them, else the database's
    std::vector<QString> parts;  // a collection's parts, as the database names them
    int repeats = 0;           // for a repeated title: the line listing it first

    // Imported: a title and at least one author, none of them a line the
    // database's grammar reads as a marker ("++", "-*-"), and not left out.
    bool Resolved() const;
};

QString OutcomeName(Outcome outcome); // "nalezeno", "nalezeno s rozdílem", …

// Each row against the works database: the title's key first, then its key
// without diacritics, then the titles of the parts of works; the surname
// decides between works of one key. A row without authors, or with one
// author column naming the database's authors ("K. J. Erben"), takes the
// database's records (all its accepted forms); authors in surname and first
// name columns stand as the list spells them (so an exported database comes
// back unchanged); other authors stand and the difference is said.
std::vector<RowMatch> MatchRows(const std::vector<ListRow>& rows, const CuratedWorks& curated);

// The teacher's own authors for a row (a new work, or another author than
// the database's); none takes the row back to its match's.
void TypeAuthors(RowMatch& match, const std::vector<Author>& authors);

// Where the resolved rows go in the imported database.
enum class TopicChoice {
    SchoolList, // one topic "Školní seznam"
    Sections,   // the list's sections as topics, in the list's order
};
inline const QString kSchoolListTopic = QStringLiteral("Školní seznam");

struct ImportedDatabase {
    std::string bytes;          // the whole works database, CR LF line ends
    TextEncoding encoding = TextEncoding::Cp1250;
    int works = 0;
    int records = 0;
    int topics = 0;
};

// The works database of the resolved rows, each work's facts on the line
// under its last record: code page 1250 when it holds every character (and
// is read back as code page 1250), else UTF-8 with a byte-order mark.
ImportedDatabase BuildDatabase(const std::vector<RowMatch>& matches, TopicChoice topics);

// The rows the import leaves out or cannot take: repeated titles and rows
// without a title or an author.
std::vector<const RowMatch*> UnresolvedRows(const std::vector<RowMatch>& matches);

// One line of the outcome of a row, Czech: "ř. 4: R. U. R. – nalezeno s
// rozdílem: …; Karel Čapek".
QString MatchLine(const RowMatch& match);

} // namespace verzant::school_list
