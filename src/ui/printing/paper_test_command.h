// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>
#include <filesystem>
#include <optional>

// `verzant --tisk-testu`: a paper test with its key written as a PDF,
// without a window.
struct PaperTestRequest {
    int count = 0;
    QStringList topics; // by name; none means every topic
    std::optional<std::uint32_t> seed;
    QString output;
    bool allForms = false; // every accepted form of an author in the key
};

// Needs a QGuiApplication (the fonts), no display. Returns the exit code:
// 0 written, 2 for an unknown topic or a file that cannot be read or
// written (the reason goes to err).
int RunPaperTestCommand(const PaperTestRequest& request, const std::filesystem::path& database, QTextStream& out,
                        QTextStream& err);

// The ticks for the topics named, matched as written, else regardless of
// case; nothing when a name matches no topic.
std::optional<std::vector<bool>> TopicsByName(const QStringList& topicNames, const QStringList& wanted,
                                              QString* unknown);

// A seed from the clock, for a draw that need not be repeated.
std::uint32_t ClockSeed();
