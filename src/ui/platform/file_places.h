// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

// Where the program's files live.
//
// Portable mode, a copy the user may write to: every file lies beside the
// program, as in the folder it was unpacked or built into.
// Installed mode, a copy in a folder the user cannot write to or laid out by
// an install (`<prefix>/bin` beside `<prefix>/share/verzant`): the settings
// go to the user's config folder, the test subset file to a file of this run
// in the user's runtime folder.
// The works database is, in both modes, the first that exists of the one
// beside the program, the user's own copy in their data folder, the one
// shipped with the install and those of the system's data folders.
namespace file_places {

enum class Mode { Portable, Installed };

// The mode and the places of the files the program writes are decided once,
// at the first question of a run, and kept for the whole run: a folder that
// turns read-only while the program runs does not move the settings
// elsewhere at its end.
Mode CurrentMode();
// Forgets the decision, for tests that start the program several times.
void ForgetDecision();
// Tests decide whether the program's folder is writable; an empty check
// restores the real one. Either way the mode is decided anew.
void SetFolderWritableCheck(std::function<bool(const std::filesystem::path&)> check);

// Every place the works database is looked for, in order.
std::vector<std::filesystem::path> DatabaseCandidates();
// The first candidate that exists.
std::optional<std::filesystem::path> FindDatabase();
// The places looked in, for the message when none holds the database.
QString DatabaseCandidatesLine();
// What a school's list is matched against: the database the program uses,
// then the one shipped with an install when that is another file (so a
// teacher's own database, made from last year's list, does not hide the
// curated works). Empty when the program finds no database.
std::vector<std::filesystem::path> CuratedDatabases();

std::filesystem::path SettingsPath();
std::filesystem::path SubsetPath();
// The history of the tests, "historie.sqlite": beside the program in portable
// mode, in the user's data folder otherwise.
std::filesystem::path HistoryPath();
// Where the picture dialog opens: the "Pozadi" folder beside the program
// when it exists, else the user's Pictures folder.
QString PictureFolder();
// Where a teacher puts an edited works database for this user: beside a
// portable copy, else the user's data folder (looked in before the shipped one).
QString EditedDatabaseFolder();
// Where the works editor saves the database: the one found when it is the
// user's own (beside a portable copy, or in the user's data folder), else
// the user's own copy in EditedDatabaseFolder(), looked in before the
// shipped one, which is never written.
std::filesystem::path SavedDatabasePath();
// The folder with the program's README.md: beside a portable copy that has
// one, else the install's documentation folder.
QString DocumentationFolder();
// The copy of the works database the school published, kept for this user
// (school/published_database.h): beside a portable copy, else in the user's
// data folder. With skola.ini, a copy that agrees with its version file is
// the works database, before every other candidate.
std::filesystem::path SchoolDatabasePath();

// Where a save dialog opens: the user's Documents folder when it exists,
// else the home folder (never the working folder, which may be anything).
QString SaveFolder();

} // namespace file_places
