// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_places.h"

#include "build_settings.h"

#include "platform/application.h"
#include "school/published_database.h"
#include "school/school_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <unistd.h>

namespace file_places {

namespace {

const char* const kDatabaseName = "verzant.ini";
const char* const kSettingsName = "config.ini";
const char* const kSubsetName = "aktualni.ini";

std::function<bool(const std::filesystem::path&)>& WritableCheck()
{
    static std::function<bool(const std::filesystem::path&)> check;
    return check;
}

bool FolderWritable(const std::filesystem::path& folder)
{
    if (WritableCheck())
        return WritableCheck()(folder);
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::filesystem::path ToPath(const QString& text)
{
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

// The data folder of an install whose program lies in `<prefix>/bin`.
std::filesystem::path InstallDataFolder()
{
    return (Application::Instance().Folder() / ".." / "share" / "verzant").lexically_normal();
}

bool IsInstalledCopy()
{
    std::error_code ignored;
    return std::filesystem::exists(InstallDataFolder() / kDatabaseName, ignored);
}

struct Decision {
    Mode mode;
    std::filesystem::path settings;
    std::filesystem::path subset;
};

std::optional<Decision>& Decided()
{
    static std::optional<Decision> decided;
    return decided;
}

Decision Decide()
{
    // An installed copy never writes beside itself, not even for root.
    if (!IsInstalledCopy() && FolderWritable(Application::Instance().Folder()))
        return {Mode::Portable, Application::Instance().FileBeside(kSettingsName),
                Application::Instance().FileBeside(kSubsetName)};
    // One subset file per run, so that two runs of one user do not share it.
    QString runFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runFolder.isEmpty())
        runFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return {Mode::Installed,
            ToPath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)) / kSettingsName,
            ToPath(runFolder) /
                ("verzant-" + std::to_string(QCoreApplication::applicationPid()) + "-" + kSubsetName)};
}

const Decision& CurrentDecision()
{
    if (!Decided())
        Decided() = Decide();
    return *Decided();
}

} // namespace

Mode CurrentMode()
{
    return CurrentDecision().mode;
}

void ForgetDecision()
{
    Decided().reset();
}

void SetFolderWritableCheck(std::function<bool(const std::filesystem::path&)> check)
{
    WritableCheck() = std::move(check);
    ForgetDecision();
}

std::vector<std::filesystem::path> DatabaseCandidates()
{
    std::vector<std::filesystem::path> candidates;
    if (!verzant::school::SchoolIniPath().isEmpty()) {
        const std::filesystem::path school = SchoolDatabasePath();
        if (verzant::school::ReadKeptDatabase(school))
            candidates.push_back(school);
    }
    candidates.push_back(Application::Instance().FileBeside(kDatabaseName));
    const auto add = [&candidates](const std::filesystem::path& file) {
        if (std::find(candidates.begin(), candidates.end(), file) == candidates.end())
            candidates.push_back(file);
    };
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    // The user's own copy first, then the install's, then the system's.
    if (!dataFolders.isEmpty())
        add(ToPath(dataFolders.first()) / kDatabaseName);
    add(InstallDataFolder() / kDatabaseName);
    for (const QString& folder : dataFolders)
        add((ToPath(folder) / kDatabaseName).lexically_normal());
    return candidates;
}

std::optional<std::filesystem::path> FindDatabase()
{
    std::error_code ignored;
    for (const auto& candidate : DatabaseCandidates())
        if (std::filesystem::exists(candidate, ignored))
            return candidate;
    return std::nullopt;
}

std::vector<std::filesystem::path> CuratedDatabases()
{
    const auto used = FindDatabase();
    if (!used)
        return {};
    std::vector<std::filesystem::path> databases{*used};
    std::error_code ignored;
    const std::filesystem::path shipped = InstallDataFolder() / kDatabaseName;
    if (std::filesystem::exists(shipped, ignored) && !std::filesystem::equivalent(shipped, *used, ignored))
        databases.push_back(shipped);
    return databases;
}

QString DatabaseCandidatesLine()
{
    QStringList places;
    for (const auto& candidate : DatabaseCandidates())
        places.append(QFile::decodeName(candidate.c_str()));
    return QStringLiteral("Hledáno v: ") + places.join(QStringLiteral(", "));
}

std::filesystem::path SettingsPath()
{
    return CurrentDecision().settings;
}

std::filesystem::path SubsetPath()
{
    const std::filesystem::path& subset = CurrentDecision().subset;
    if (CurrentMode() == Mode::Installed)
        QDir().mkpath(QFile::decodeName(subset.parent_path().c_str()));
    return subset;
}

std::filesystem::path HistoryPath()
{
    constexpr const char* kHistoryName = "historie.sqlite";
    if (CurrentMode() == Mode::Portable)
        return Application::Instance().FileBeside(kHistoryName);
    return ToPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) / kHistoryName;
}

QString PictureFolder()
{
    const QString beside = QFile::decodeName((Application::Instance().Folder() / "Pozadi").c_str());
    if (QDir(beside).exists())
        return beside;
    // An account without a Pictures folder: the dialog would open in its
    // parent with the missing folder's name typed in as a file name.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}

QString EditedDatabaseFolder()
{
    if (CurrentMode() == Mode::Portable)
        return QFile::decodeName(Application::Instance().Folder().c_str());
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    return dataFolders.isEmpty() ? QFile::decodeName(Application::Instance().Folder().c_str()) : dataFolders.first();
}

std::filesystem::path SavedDatabasePath()
{
    const std::filesystem::path own = ToPath(EditedDatabaseFolder()) / kDatabaseName;
    const auto found = FindDatabase();
    if (!found)
        return own;
    const QStringList dataFolders = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    const bool usersOwn = *found == own || (!dataFolders.isEmpty() && *found == ToPath(dataFolders.first()) / kDatabaseName);
    return usersOwn ? *found : own;
}

QString DocumentationFolder()
{
    const std::filesystem::path folder = Application::Instance().Folder();
    std::error_code ignored;
    if (std::filesystem::exists(folder / "README.md", ignored))
        return QFile::decodeName(folder.c_str());
    return QFile::decodeName(
        (folder / build_settings::DocumentationFromProgram.toStdString()).lexically_normal().c_str());
}

std::filesystem::path SchoolDatabasePath()
{
    if (CurrentMode() == Mode::Portable)
        return Application::Instance().FileBeside(verzant::school::kSchoolDatabaseName);
    return ToPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) /
           verzant::school::kSchoolDatabaseName;
}

QString SaveFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace file_places
