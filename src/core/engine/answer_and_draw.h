// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/answers.h"
#include "text/text_encoding.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace verzant {

// The one pass that serves an answer and the draw after it. Every question
// reads its file from the first line; when the test file is the works
// database itself, the lookup of an answer's authors reads the next draw's
// title in the same pass, and the draw takes it from here instead of reading
// the file again. nextDraw gives the title number of a draw (TestRules).
// Every author of the works database (ReadEveryAuthor), as text: the names
// the tolerant judging knows. Throws FileError.
Authors EveryAuthorOf(const std::filesystem::path& database);

class AnswerAndDraw {
public:
    // The authors of title in the works database, in file order; nothing
    // when no record holds it. With nextDraw given (a draw follows) and the
    // test file being the database, the same pass reads the next draw's
    // title. Throws FileError.
    std::optional<Authors> LookUpAuthors(const std::filesystem::path& database, const std::filesystem::path& testFile,
                                         const QString& title, const std::function<int()>& nextDraw = {});

    // The topics of the records the last lookup found, each once, in file
    // order (for the log); none when it found none.
    const QStringList& Topics() const { return topics_; }

    // The next draw's title: the one the lookup before read, else title
    // number nextDraw() of the test file. Nothing when the file holds fewer
    // titles (it changed since it was counted). Throws FileError.
    std::optional<QString> Draw(const std::filesystem::path& testFile, const std::function<int()>& nextDraw);
    // The encoding of the file the last draw read its title from.
    TextEncoding DrawnEncoding() const { return drawnEncoding_; }

    // No draw follows after all: a title read ahead is forgotten.
    void Forget() { ahead_.reset(); }

private:
    struct Ahead {
        std::optional<std::string> title;
        TextEncoding encoding = TextEncoding::Cp1250;
    };
    std::optional<Ahead> ahead_;
    QStringList topics_;
    TextEncoding drawnEncoding_ = TextEncoding::Cp1250;
};

} // namespace verzant
