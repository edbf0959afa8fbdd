// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a works database from the command line: the program run as a
// process, without a display.
#include "form_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProcessRun RunVerzant(const std::filesystem::path& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(program.string()), arguments);
    EXPECT_TRUE(process.waitForFinished(30'000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// One topic of twenty works and, after it, one record that lacks its
// first-name line (line 103) and a record repeated (line 110).
std::string BrokenDatabase()
{
    std::vector<Work> works = NumberedWorks(20);
    return MakeDatabase({{"Okruh", works}}) + Cp1250Lines("++\nMáj\nMácha\n++\nDílo 1\nAutor 1\n\n");
}

} // namespace

TEST(CheckCommand, ExitCodesAndLinesWithoutADisplay)
{
    TempFolder folder;
    folder.Write("verzant.ini", MakeDatabase({{"Okruh", NumberedWorks(20)}}));
    folder.Write("broken.ini", BrokenDatabase());
    const QString clean = QString::fromStdString((folder / "verzant.ini").string());
    const QString broken = QString::fromStdString((folder / "broken.ini").string());
    const QString missing = QString::fromStdString((folder / "missing.ini").string());

    const ProcessRun cleanRun = RunVerzant(VERZANT_PROGRAM, {"--check", clean});
    EXPECT_EQ(cleanRun.exitCode, 0) << cleanRun.err.toStdString();
    EXPECT_EQ(cleanRun.out, clean + QStringLiteral(": záznamů 20, okruhů 1, kódování windows-1250; chyb 0, "
                                                   "varování 0. Soubor je v pořádku.\n"));

    const ProcessRun brokenRun = RunVerzant(VERZANT_PROGRAM, {"--check", broken});
    EXPECT_EQ(brokenRun.exitCode, 1) << brokenRun.err.toStdString();
    EXPECT_EQ(brokenRun.out.split(u'\n'),
              (QStringList{broken + QStringLiteral(":103: chyba: uvnitř záznamu stojí značka „++“ (řádek 106): "
                                                   "záznamu chybí jméno; i prázdné jméno musí mít svůj řádek"),
                           broken + QStringLiteral(":106: varování: dílo „Dílo 1“ s týmž autorem je v tomto okruhu "
                                                   "už na řádku 3"),
                           broken + QStringLiteral(": záznamů 22, okruhů 1, kódování windows-1250; chyb 1, "
                                                   "varování 1."),
                           QString()}));

    const ProcessRun missingRun = RunVerzant(VERZANT_PROGRAM, {"--check", missing});
    EXPECT_EQ(missingRun.exitCode, 2);
    EXPECT_TRUE(missingRun.out.isEmpty());
    EXPECT_TRUE(missingRun.err.contains(missing)) << missingRun.err.toStdString();

    // A folder where the file is expected cannot be read, also by root.
    EXPECT_EQ(RunVerzant(VERZANT_PROGRAM, {"--check", QString::fromStdString(folder.path().string())}).exitCode, 2);
}

// Without a file the check takes the works database the program would use:
// the one beside the program file, else the user's own copy.
TEST(CheckCommand, ChecksTheDatabaseTheProgramWouldUseByDefault)
{
    TempFolder folder;
    const auto program = folder / "verzant";
    std::filesystem::copy_file(VERZANT_PROGRAM, program);
    folder.Write("verzant.ini", BrokenDatabase());

    const ProcessRun run = RunVerzant(program, {"--check"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QString::fromStdString((folder / "verzant.ini").string()) + QStringLiteral(":103: ")))
        << run.out.toStdString();

    std::filesystem::remove(folder / "verzant.ini");
    const auto usersCopy = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "verzant" / "verzant.ini";
    std::filesystem::create_directories(usersCopy.parent_path());
    {
        std::ofstream(usersCopy, std::ios::binary) << MakeDatabase({{"Okruh", NumberedWorks(20)}});
    }
    const ProcessRun usersRun = RunVerzant(program, {"--check"});
    std::filesystem::remove(usersCopy);
    EXPECT_EQ(usersRun.exitCode, 0) << usersRun.err.toStdString();
    EXPECT_TRUE(usersRun.out.startsWith(QString::fromStdString(usersCopy.string()) + QStringLiteral(": záznamů 20")))
        << usersRun.out.toStdString();

    const ProcessRun noneRun = RunVerzant(program, {"--check"});
    EXPECT_EQ(noneRun.exitCode, 2);
    EXPECT_TRUE(noneRun.err.startsWith(QStringLiteral("Soubor \"verzant.ini\" nelze najít."))) << noneRun.err.toStdString();

    // One file at most.
    EXPECT_EQ(RunVerzant(program, {"--check", "a.ini", "b.ini"}).exitCode, 2);
}
