// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/work_facts.h"

#include <QHash>
#include <QString>
#include <filesystem>
#include <vector>

namespace verzant::school_list {

struct Author {
    QString surname;
    QString firstName;

    bool operator==(const Author&) const = default;
};

// One work of the works database: its title, every record's names in file
// order (co-authors and the other accepted forms of a name), its topic and
// its facts.
struct CuratedWork {
    QString title;
    QString topic;
    std::vector<Author> authors;
    catalogue::WorkFacts facts;
    std::vector<QString> parts; // of a collection
};

// The title as a list and the database are compared: letters and digits
// alone, in lower case ("R. U. R." and "R.U.R." give "rur"); diacritics count.
QString TitleKey(const QString& title);
// The same key without diacritics, for a title spelt otherwise ("Maj").
QString FoldedTitleKey(const QString& title);

// The works of a works database, findable by their titles and by the titles
// of their parts (the facts' "části").
class CuratedWorks {
public:
    CuratedWorks() = default;
    // Throws FileError when a file cannot be read.
    explicit CuratedWorks(const std::filesystem::path& database);
    // The works of each database in turn; a title an earlier one holds is
    // not taken again (the teacher's own database before the shipped one).
    explicit CuratedWorks(const std::vector<std::filesystem::path>& databases);

    const std::vector<CuratedWork>& works() const { return works_; }
    // Indexes of the works whose title has this key (TitleKey), in file order.
    std::vector<int> WithKey(const QString& key) const;
    std::vector<int> WithFoldedKey(const QString& key) const;
    // The works that name a part with this key, and the part's title as they name it.
    struct Part {
        int work = -1;
        QString title;
    };
    std::vector<Part> PartsWithKey(const QString& key) const;

private:
    void Read(const std::filesystem::path& database);
    void Index();

    std::vector<CuratedWork> works_;
    QHash<QString, std::vector<int>> byKey_;
    QHash<QString, std::vector<int>> byFoldedKey_;
    QHash<QString, std::vector<Part>> partsByKey_;
};

} // namespace verzant::school_list
