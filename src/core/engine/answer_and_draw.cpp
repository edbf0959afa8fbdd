// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/answer_and_draw.h"

#include "database/scan/marker_reader.h"
#include "database/title_draw.h"
#include "database/works_scans.h"

#include <utility>

namespace verzant {

namespace {

Authors Decoded(const AuthorList& found, TextEncoding encoding)
{
    Authors authors;
    for (std::size_t i = 0; i < found.surnames.size(); ++i) {
        authors.surnames.append(DecodeText(found.surnames[i], encoding));
        authors.firstNames.append(DecodeText(found.firstNames[i], encoding));
    }
    return authors;
}

} // namespace

Authors EveryAuthorOf(const std::filesystem::path& database)
{
    MarkerReader reader(database);
    const TextEncoding encoding = reader.Encoding();
    return Decoded(ReadEveryAuthor(reader), encoding);
}

std::optional<Authors> AnswerAndDraw::LookUpAuthors(const std::filesystem::path& database,
                                                    const std::filesystem::path& testFile, const QString& title,
                                                    const std::function<int()>& nextDraw)
{
    ahead_.reset();
    MarkerReader reader(database);
    const TextEncoding encoding = reader.Encoding();
    std::optional<int> drawIndex;
    if (nextDraw && testFile == database)
        drawIndex = nextDraw();
    AnswerReading reading = ReadForAnswer(reader, EncodeText(title, encoding), drawIndex);
    if (drawIndex)
        ahead_ = Ahead{std::move(reading.drawnTitle), encoding};
    topics_.clear();
    if (!reading.authors)
        return std::nullopt;
    for (const std::string& topic : reading.topics)
        if (const QString name = DecodeText(topic, encoding); !topics_.contains(name))
            topics_.append(name);
    return Decoded(*reading.authors, encoding);
}

std::optional<QString> AnswerAndDraw::Draw(const std::filesystem::path& testFile,
                                           const std::function<int()>& nextDraw)
{
    std::optional<std::string> title;
    if (ahead_) {
        title = std::move(ahead_->title);
        drawnEncoding_ = ahead_->encoding;
        ahead_.reset();
    } else {
        const int n = nextDraw();
        MarkerReader reader(testFile);
        drawnEncoding_ = reader.Encoding();
        title = ReadForAnswer(reader, std::nullopt, n).drawnTitle;
    }
    if (!title)
        return std::nullopt;
    return DecodeText(*title, drawnEncoding_);
}

} // namespace verzant
