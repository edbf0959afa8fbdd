// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// `verzant --import-seznamu` run as a process, without a display.
#include "form_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

namespace {

// Runs the import of a school reading list as a separate process and checks the exit code, the
// printed report and the written database. The exit codes tell three outcomes apart: 0 for a clean
// check, 1 when some row stays unresolved, 2 when the list cannot be read. The test goes from the
// report alone to the written file, which is then handed back to the program's own check.
struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The unnamed namespace keeps this function and ProcessRun local, so the same names in another
// test file do not clash.
ProcessRun RunVerzant(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VERZANT_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(30'000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString Name(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

TEST(SchoolListCommand, PrintsEachRowWritesTheDatabaseOnlyWithOutputAndSaysWhatIsLeft)
{
    TempFolder folder;
    const auto list = folder.Write("seznam.csv", "Název;Autor\r\nR. U. R.;Karel Čapek\r\nMáj;Mácha\r\n"
                                                 "Kniha bez autora;\r\n");
    const auto output = folder / "skolni.ini";

    const ProcessRun printed = RunVerzant({QStringLiteral("--import-seznamu"), Name(list)});
    EXPECT_EQ(printed.exitCode, 1) << printed.err.toStdString();
    // Rows are numbered as in the file, where the heading is row 1, so the first work is "ř. 2".
    EXPECT_TRUE(printed.out.startsWith(QStringLiteral("ř. 2: R. U. R. – nalezeno s rozdílem: v databázi „R.U.R.“; "
                                                      "Karel Čapek\nř. 3: Máj – nalezeno; Mácha\n")))
        << printed.out.toStdString();
    EXPECT_TRUE(printed.out.contains(QStringLiteral("Nevyřešené řádky (do databáze nepřijdou):\n"
                                                    "  ř. 4: Kniha bez autora – nové dílo: chybí autor\n")));
    EXPECT_FALSE(std::filesystem::exists(output));

    const ProcessRun written = RunVerzant({QStringLiteral("--import-seznamu"), Name(list), QStringLiteral("-o"),
                                           Name(output)});
    // The file is written, yet the code stays 1 because row 4 has no author.
    EXPECT_EQ(written.exitCode, 1);
    // The database's spelling "R.U.R." replaces the list's "R. U. R.", and the unresolved book is
    // left out.
    EXPECT_EQ(folder.Read("skolni.ini"), Cp1250Lines("-*-\nŠkolní seznam\n++\nR.U.R.\nČapek\nKarel\n"
                                                     "#žánr: drama; skupina: 4\n\n++\nMáj\nMácha\n\n"
                                                     "#žánr: poezie; skupina: 2\n\n"));
    const ProcessRun checked = RunVerzant({QStringLiteral("--check"), Name(output)});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString();

    const ProcessRun missing = RunVerzant({QStringLiteral("--import-seznamu"), Name(folder / "zadny.ods")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("zadny.ods"))) << missing.err.toStdString();
}
