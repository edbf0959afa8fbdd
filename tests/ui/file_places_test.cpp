// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program looks for the works database and keeps the files it
// writes: beside itself when it may write there, else in the user's folders.
#include "form_fixture.h"

#include "about_window/tform4.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/file_places.h"
#include "program.h"

#include <QAction>
#include <QRegularExpression>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <map>
#include <sys/mount.h>
#include <unistd.h>

namespace {

std::filesystem::path PinnedFolder(const char* variable)
{
    return std::filesystem::path(qEnvironmentVariable(variable).toStdString());
}

// Files of this process's runs in the pinned per-user folders.
std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    return files;
}

// The program in the `bin` folder of an install prefix it may not write to.
class InstalledModeTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        bin = folder / "prefix" / "bin";
        std::filesystem::create_directories(bin);
        Application::Instance().SetFolder(bin);
        file_places::SetFolderWritableCheck([](const std::filesystem::path&) { return false; });
    }
    void TearDown() override
    {
        FormFixture::TearDown();
        file_places::SetFolderWritableCheck({});
        for (const char* variable : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator(PinnedFolder(variable), ignored))
                std::filesystem::remove_all(entry.path(), ignored);
        }
    }

    // Writes a works database of `topics` topics of two works each.
    static void PutDatabase(const std::filesystem::path& file, int topics)
    {
        std::vector<Topic> content;
        for (int topic = 1; topic <= topics; ++topic)
            content.push_back({"Okruh " + std::to_string(topic), NumberedWorks(2, 2 * topic - 1)});
        std::filesystem::create_directories(file.parent_path());
        TempFolder::WriteFile(file, MakeDatabase(content));
    }

    std::filesystem::path bin;
    const std::filesystem::path userData = PinnedFolder("XDG_DATA_HOME") / "verzant" / "verzant.ini";
    const std::filesystem::path systemData = PinnedFolder("XDG_DATA_DIRS") / "verzant" / "verzant.ini";
    const std::filesystem::path userConfig = PinnedFolder("XDG_CONFIG_HOME") / "verzant" / "config.ini";
};

using PortableModeTest = FormFixture;

} // namespace

TEST_F(InstalledModeTest, SettingsAndSubsetGoToTheUsersFoldersNothingBesideTheProgram)
{
    PutDatabase(folder / "prefix" / "share" / "verzant" / "verzant.ini", 3);
    Start();
    ASSERT_TRUE(messages.empty());
    EXPECT_EQ(form->topicCount, 3);
    StartTest({2});

    const auto runtimeFiles = FilesUnder(PinnedFolder("XDG_RUNTIME_DIR"));
    ASSERT_EQ(runtimeFiles.size(), 1u);
    EXPECT_NE(runtimeFiles[0].filename().string().find("aktualni.ini"), std::string::npos);
    EXPECT_EQ(form->Label8->text(), QStringLiteral("Momentálně zkoušíte z 2 děl."));
    Finish();

    EXPECT_TRUE(FilesUnder(PinnedFolder("XDG_RUNTIME_DIR")).empty());
    EXPECT_NE(TempFolder::ReadFile(userConfig).find("[Okruhy]\r\n1=0\r\n2=1\r\n3=0\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(bin));
}

TEST_F(InstalledModeTest, SettingsAreReadFromTheUsersConfigFolder)
{
    PutDatabase(systemData, 2);
    std::filesystem::create_directories(userConfig.parent_path());
    TempFolder::WriteFile(userConfig, "[Okruhy]\r\n2=1\r\n[Mod]\r\ntyp=Real\r\n");
    Start();
    EXPECT_FALSE(TopicBox(1)->isChecked());
    EXPECT_TRUE(TopicBox(2)->isChecked());
    EXPECT_TRUE(form->Reln1->isChecked());
}

struct DatabaseRow {
    const char* name;
    bool beside, userData, installData, systemData;
    const char* expected; // which one is used
};

class DatabaseLookupTest : public InstalledModeTest, public ::testing::WithParamInterface<DatabaseRow> {};

TEST_P(DatabaseLookupTest, FirstThatExistsIsUsed)
{
    const DatabaseRow& row = GetParam();
    // Each place holds a database of its own number of topics.
    const std::map<std::string, std::pair<std::filesystem::path, int>> places{
        {"beside", {bin / "verzant.ini", 1}},
        {"userData", {userData, 2}},
        {"installData", {folder / "prefix" / "share" / "verzant" / "verzant.ini", 3}},
        {"systemData", {systemData, 4}}};
    for (const auto& [name, present] : std::map<std::string, bool>{
             {"beside", row.beside}, {"userData", row.userData}, {"installData", row.installData},
             {"systemData", row.systemData}})
        if (present)
            PutDatabase(places.at(name).first, places.at(name).second);

    Start();
    ASSERT_TRUE(messages.empty());
    EXPECT_EQ(form->topicCount, places.at(row.expected).second);
}

INSTANTIATE_TEST_SUITE_P(
    Places, DatabaseLookupTest,
    ::testing::Values(DatabaseRow{"BesideWinsOverAll", true, true, true, true, "beside"},
                      DatabaseRow{"UsersCopyWinsOverTheShippedOne", false, true, true, true, "userData"},
                      DatabaseRow{"InstallsOwnBeforeTheSystems", false, false, true, true, "installData"},
                      DatabaseRow{"SystemDataFolder", false, false, false, true, "systemData"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstalledModeTest, AboutWindowGivesTheDateOfTheDatabaseInUseAtTheStart)
{
    PutDatabase(userData, 1);
    PutDatabase(systemData, 2);
    const auto setDate = [this](QDate date) {
        std::filesystem::last_write_time(
            userData, std::filesystem::file_time_type::clock::now() -
                          std::chrono::seconds(QDateTime(date, QTime(12, 0)).secsTo(QDateTime::currentDateTime())));
    };
    const QDate date(2001, 2, 3);
    setDate(date);
    Start();
    // A database replaced while the program runs shows its date at the next
    // start, even in an about window first opened after the replacement.
    setDate(QDate(2002, 3, 4));
    EXPECT_TRUE(form->aboutWindow()->Label11->text().endsWith(
        QStringLiteral(", databáze ") + QLocale::system().toString(date, QLocale::ShortFormat) + u'.'))
        << form->aboutWindow()->Label11->text().toStdString();
}

TEST_F(InstalledModeTest, PictureDialogStartsInPozadiBesideTheProgramElseInPicturesElseAtHome)
{
    PutDatabase(systemData, 1);
    Start();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QDir(pictures).removeRecursively();
    Q_EMIT form->Nastaven1->aboutToShow();
    EXPECT_EQ(form->pictureDialogInitialDir, QDir::homePath());
    ASSERT_TRUE(QDir().mkpath(pictures));
    Q_EMIT form->Nastaven1->aboutToShow();
    EXPECT_EQ(form->pictureDialogInitialDir, pictures);
    std::filesystem::create_directory(bin / "Pozadi");
    Q_EMIT form->Nastaven1->aboutToShow();
    EXPECT_EQ(form->pictureDialogInitialDir, QString::fromStdString((bin / "Pozadi").string()));
}

// Save dialogs open in Documents, else at home, never in the working folder
// (a student's Documents folder may not exist; the working folder may be
// anything, such as the folder the desktop started the program in).
TEST(SaveFolder, IsDocumentsWhenItExistsElseHome)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const bool existed = QFileInfo(documents).isDir();
    QDir(documents).removeRecursively();
    EXPECT_EQ(file_places::SaveFolder(), QDir::homePath());
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(file_places::SaveFolder(), documents);
    if (!existed)
        QDir(documents).removeRecursively();
}

TEST_F(PortableModeTest, ProgramFolderTheUserCanWriteToKeepsEveryFileBesideTheProgram)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(2)}, {"Okruh 2", NumberedWorks(2, 3)}});
    Start();
    StartTest({1});
    EXPECT_TRUE(folder.Exists("aktualni.ini"));
    Finish();
    EXPECT_TRUE(folder.Exists("config.ini"));
    EXPECT_FALSE(folder.Exists("aktualni.ini"));
    EXPECT_TRUE(FilesUnder(PinnedFolder("XDG_CONFIG_HOME")).empty());
}

TEST_F(PortableModeTest, EndSignalDuringATestWritesTheSettingsAndDeletesTheSubset)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(25)}, {"Okruh 2", NumberedWorks(2, 30)}});
    EndOnSignalsAndLogout(*qApp);
    Start();
    StartTest({1});
    ASSERT_TRUE(folder.Exists("aktualni.ini"));

    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        Application::Instance().Reset();
        Application::Instance().SetFolder(folder.path());
        std::raise(signal);
        EXPECT_TRUE(QTest::qWaitFor([]() { return Application::Instance().Terminated(); }, 2000));
    }
    Finish();
    EXPECT_TRUE(messages.empty()); // no question box
    EXPECT_NE(folder.Read("config.ini").find("[Okruhy]\r\n1=1\r\n2=0\r\n"), std::string::npos);
    EXPECT_FALSE(folder.Exists("aktualni.ini"));
}

// Makes a folder read-only for the rest of the object's life: for root, which
// may write into any folder whatever its permissions, by mounting it again
// read-only over itself; for others by taking its write permission.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder))
    {
        if (::geteuid() == 0) {
            bound_ = ::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
            remounted_ =
                bound_ && ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        } else {
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        }
    }
    ~ReadOnlyFolder()
    {
        if (bound_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        else
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
    }
    bool ready() const { return ::geteuid() != 0 || remounted_; }
    // A read-only mount refuses even the file's own writes.
    bool filesWritable() const { return ::geteuid() != 0; }

private:
    std::filesystem::path folder_;
    bool bound_ = false;
    bool remounted_ = false;
};

TEST_F(PortableModeTest, FolderTurnedReadOnlyWhileRunningKeepsEveryFileBesideTheProgram)
{
    WriteDatabase({{"Okruh 1", NumberedWorks(2)}, {"Okruh 2", NumberedWorks(2, 3)}});
    const std::string old = Cp1250Lines("[Okruhy]\n2=1\n");
    folder.Write("config.ini", old);
    Start();
    TopicBox(2)->setChecked(false);
    StartTest({1});
    ASSERT_TRUE(folder.Exists("aktualni.ini"));
    {
        const ReadOnlyFolder readOnly(folder.path());
        ASSERT_TRUE(readOnly.ready());
        Finish();

        // Nothing went to the user's folders; the one report names each file
        // beside the program that could not be written or deleted.
        EXPECT_TRUE(FilesUnder(PinnedFolder("XDG_CONFIG_HOME")).empty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QStringLiteral("Chyba"));
        const QString beside = QString::fromStdString(folder.path().string());
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Soubor \"%1/aktualni.ini\" nelze odstranit").arg(beside)))
            << messages[0].text.toStdString();
        if (readOnly.filesWritable()) {
            // The file itself is still writable: it is written in place.
            EXPECT_NE(folder.Read("config.ini").find(Cp1250Lines("[Okruhy]\n2=0\n1=1\n")), std::string::npos);
        } else {
            EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Soubor \"%1/config.ini\" nelze").arg(beside)))
                << messages[0].text.toStdString();
            EXPECT_EQ(folder.Read("config.ini"), old);
        }
    }
}

TEST(PictureDialog, TheFirstFilterListsEveryKindTheProgramLoadsInAnyCase)
{
    // Matched as the dialog matches them on Linux: with case.
    const QString first = PictureDialogFilters().constFirst();
    const auto listed = [&](const QString& name) {
        for (const QString& pattern : first.section(u'(', 1).chopped(1).split(u' '))
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
                return true;
        return false;
    };
    for (const char* name : {"a.jpg", "b.JPEG", "c.jpeg", "d.bmp", "e.png", "IMG_0001.JPG"}) {
        EXPECT_TRUE(listed(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(listed(QStringLiteral("f.gif")));
}
