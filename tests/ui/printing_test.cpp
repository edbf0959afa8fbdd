// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Print-outs as PDF, read back with pdftotext: the paper test with its key
// from the command line and from the topic panel, and the results of a test.
#include "form_fixture.h"

#include "history/history_store.h"
#include "history_fixtures.h"
#include "history_window/form_historie.h"
#include "services/history_service.h"
#include "history_window/tests_model.h"
#include "platform/controls.h"
#include "printing/paper_test_dialog.h"
#include "results_window/tform3.h"
#include "student/student_name.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <map>
#include <sys/stat.h>
#include <set>

namespace {

struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program as a process without any display.
ProcessRun RunVerzant(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VERZANT_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The text of every page of a PDF, as pdftotext lays it out.
QStringList PdfPages(const std::filesystem::path& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30'000)) << "pdftotext (poppler-utils) is needed";
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The numbered rows of a page, "N." then the row's cells (split where the
// layout leaves two blanks or more).
std::vector<QStringList> NumberedRows(const QString& page)
{
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\.\\s+(\\S.*?)\\s*$"));
    static const QRegularExpression columnGap(QStringLiteral("\\s{2,}"));
    std::vector<QStringList> rows;
    for (const QString& line : page.split(u'\n')) {
        const auto match = row.match(line);
        if (match.hasMatch())
            rows.push_back(match.captured(2).split(columnGap));
    }
    return rows;
}

// Three topics; "Dílo 1" has a co-author in a second record.
std::vector<Topic> ThreeTopics()
{
    std::vector<Work> prose = NumberedWorks(12, 1);
    prose.push_back({"Dílo 1", "Spoluautor", "Řehoř"});
    return {{"Česká próza", prose}, {"Světová poezie", NumberedWorks(10, 13)}, {"Drama a divadlo",
                                                                                NumberedWorks(10, 23)}};
}

// The key names the first record's author only.
QString ExpectedAuthors(const QString& title)
{
    return QStringLiteral("Autor ") + title.section(u' ', 1);
}

// The test pages hold distinct titles from the given works only, with an
// empty author column; the key, on the last page, the same titles in the same
// order with their authors. Returns the titles.
QStringList CheckPaperTest(const QStringList& pages, std::size_t count, int firstNumber, int lastNumber)
{
    EXPECT_GE(pages.size(), 2);
    if (pages.size() < 2)
        return {};
    const QString key = pages.constLast();
    EXPECT_TRUE(key.trimmed().startsWith(QStringLiteral("Klíč"))) << key.toStdString();
    QStringList titles;
    for (qsizetype page = 0; page + 1 < pages.size(); ++page) {
        EXPECT_FALSE(pages[page].contains(QStringLiteral("Klíč")));
        EXPECT_FALSE(pages[page].contains(QStringLiteral("Autor "))) << "the test shows no author";
        for (const QStringList& row : NumberedRows(pages[page]))
            titles.append(row.value(0));
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Jméno a příjmení: ____"))) << pages[0].toStdString();
    EXPECT_EQ(static_cast<std::size_t>(titles.size()), count);
    EXPECT_EQ(std::set<QString>(titles.begin(), titles.end()).size(), static_cast<std::size_t>(titles.size()));
    for (const QString& title : titles) {
        const int number = title.section(u' ', 1).toInt();
        EXPECT_TRUE(title.startsWith(QStringLiteral("Dílo ")) && number >= firstNumber && number <= lastNumber)
            << title.toStdString();
    }
    const std::vector<QStringList> keyRows = NumberedRows(key);
    EXPECT_EQ(keyRows.size(), count);
    for (std::size_t i = 0; i < keyRows.size() && i < static_cast<std::size_t>(titles.size()); ++i) {
        EXPECT_EQ(keyRows[i].value(0), titles[static_cast<qsizetype>(i)]);
        EXPECT_EQ(keyRows[i].value(1), ExpectedAuthors(keyRows[i].value(0)));
    }
    return titles;
}

QString PathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

TEST(PaperTestCommand, TestAndKeyFromTheChosenTopicsWithoutADisplay)
{
    TempFolder folder;
    const auto database = folder.Write("databaze.ini", MakeDatabase(ThreeTopics()));
    const QStringList arguments = {QStringLiteral("--tisk-testu"), QStringLiteral("--pocet"), QStringLiteral("20"),
                                   QStringLiteral("--okruh"), QStringLiteral("Světová poezie"),
                                   QStringLiteral("--okruh"), QStringLiteral("drama a divadlo"),
                                   QStringLiteral("--seed"), QStringLiteral("1234"),
                                   QStringLiteral("--databaze"), PathText(database), QStringLiteral("-o")};

    const ProcessRun run = RunVerzant(arguments + QStringList{PathText(folder / "test.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList pages = PdfPages(folder / "test.pdf");
    const QStringList titles = CheckPaperTest(pages, 20, 13, 32);
    EXPECT_TRUE(pages.value(0).contains(QStringLiteral("Okruhy: Světová poezie, Drama a divadlo")));
    EXPECT_TRUE(pages.constLast().contains(QStringLiteral("1234")));

    // The same seed draws the same test, and the key can be printed again.
    ASSERT_EQ(RunVerzant(arguments + QStringList{PathText(folder / "znovu.pdf")}).exitCode, 0);
    EXPECT_EQ(PdfPages(folder / "znovu.pdf"), pages);
    // Another seed, another order.
    QStringList otherSeed = arguments;
    otherSeed[otherSeed.indexOf(QStringLiteral("1234"))] = QStringLiteral("99");
    ASSERT_EQ(RunVerzant(otherSeed + QStringList{PathText(folder / "jiny.pdf")}).exitCode, 0);
    EXPECT_NE(CheckPaperTest(PdfPages(folder / "jiny.pdf"), 20, 13, 32), titles);

    // Co-authors in the key; more works asked for than the topic has.
    const ProcessRun small =
        RunVerzant({QStringLiteral("--tisk-testu"), QStringLiteral("--pocet"), QStringLiteral("40"),
                    QStringLiteral("--okruh"), QStringLiteral("Česká próza"), QStringLiteral("--databaze"),
                    PathText(database), QStringLiteral("-o"), PathText(folder / "proza.pdf")});
    ASSERT_EQ(small.exitCode, 0) << small.err.toStdString();
    // The topic panel counts 13 records; the test draws 12 titles: both said.
    EXPECT_TRUE(small.err.contains(QStringLiteral("jen 13 záznamů, 12 titulů"))) << small.err.toStdString();
    CheckPaperTest(PdfPages(folder / "proza.pdf"), 12, 1, 12);
}

TEST(PaperTestCommand, UnknownTopicAndUnwritableFile)
{
    TempFolder folder;
    const auto database = folder.Write("databaze.ini", MakeDatabase(ThreeTopics()));
    const QStringList start = {QStringLiteral("--tisk-testu"), QStringLiteral("--pocet"), QStringLiteral("5"),
                               QStringLiteral("--databaze"), PathText(database)};

    const ProcessRun unknown = RunVerzant(start + QStringList{QStringLiteral("--okruh"), QStringLiteral("Baroko"),
                                                              QStringLiteral("-o"), PathText(folder / "t.pdf")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Okruh „Baroko“ v databázi děl není.")))
        << unknown.err.toStdString();
    for (const char* topic : {"Česká próza", "Světová poezie", "Drama a divadlo"})
        EXPECT_TRUE(unknown.err.contains(QStringLiteral("\n  ") + QString::fromUtf8(topic) + u'\n')) << topic;
    EXPECT_FALSE(std::filesystem::exists(folder / "t.pdf"));

    // A file where a folder of the path should be.
    const auto blocked = folder.Write("soubor.txt", "x") / "t.pdf";
    const ProcessRun unwritable = RunVerzant(start + QStringList{QStringLiteral("-o"), PathText(blocked)});
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_TRUE(unwritable.err.startsWith(QStringLiteral("Soubor \"") + PathText(blocked)))
        << unwritable.err.toStdString();
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("nelze"))) << unwritable.err.toStdString();

    const ProcessRun noCount = RunVerzant({QStringLiteral("--tisk-testu"), QStringLiteral("--pocet"),
                                           QStringLiteral("0"), QStringLiteral("-o"), PathText(folder / "t.pdf")});
    EXPECT_EQ(noCount.exitCode, 2);
    EXPECT_TRUE(noCount.err.contains(QStringLiteral("--pocet"))) << noCount.err.toStdString();
}

// Hostile command lines without a display: a database that never ends or
// waits for a writer, a "%3" in the output's path, a FIFO as the output,
// an unknown option. None hangs or aborts; a refusal gives the Czech reason.
TEST(PaperTestCommand, HostileArgumentsEndWithTheCzechReason)
{
    TempFolder folder;
    const auto database = folder.Write("databaze.ini", MakeDatabase(ThreeTopics()));
    const auto fifo = folder / "roura";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const QString pdf = PathText(folder / "test %3 %1.pdf");
    const QStringList count = {QStringLiteral("--tisk-testu"), QStringLiteral("--pocet"), QStringLiteral("5")};

    for (const QString& endless : {QStringLiteral("/dev/zero"), PathText(fifo)}) {
        const ProcessRun run = RunVerzant(count + QStringList{QStringLiteral("--databaze"), endless,
                                                              QStringLiteral("-o"), pdf});
        EXPECT_NE(run.exitCode, 0) << endless.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("není to obyčejný soubor"))) << run.err.toStdString();
    }

    const ProcessRun written = RunVerzant(count + QStringList{QStringLiteral("--databaze"), PathText(database),
                                                              QStringLiteral("--seed"), QStringLiteral("77"),
                                                              QStringLiteral("-o"), pdf});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.out.contains(QStringLiteral("uloženy do „") + pdf + QStringLiteral("“, číslo losu 77.")))
        << written.out.toStdString();

    // A FIFO asked for as the output gets the PDF and stays a FIFO.
    QProcess reader;
    reader.setStandardOutputFile(PathText(folder / "z-roury.pdf"));
    reader.start(QStringLiteral("cat"), {PathText(fifo)});
    ASSERT_TRUE(reader.waitForStarted());
    const ProcessRun intoFifo = RunVerzant(count + QStringList{QStringLiteral("--databaze"), PathText(database),
                                                               QStringLiteral("-o"), PathText(fifo)});
    EXPECT_EQ(intoFifo.exitCode, 0) << intoFifo.err.toStdString();
    ASSERT_TRUE(reader.waitForFinished(30'000));
    EXPECT_EQ(TempFolder::ReadFile(folder / "z-roury.pdf").substr(0, 5), "%PDF-");
    struct stat status {};
    ASSERT_EQ(::stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    const ProcessRun unknown = RunVerzant({QStringLiteral("--nesmysl")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Nápovědu vypíše"))) << unknown.err.toStdString();
}

// A hundred works on full pages, the seed and its option on one line, no
// line of the instructions or the key ending with a one-letter word, and
// every other accepted form only when asked for.
TEST(PaperTestCommand, LongTestFillsItsPagesAndKeepsTheSeedWhole)
{
    TempFolder folder;
    std::vector<Topic> topics = ThreeTopics();
    std::vector<Work> many = NumberedWorks(110, 40);
    many[0].title = "Dílo, v němž je i a u o s z k v názvu tak dlouhém, že se musí zalomit na další řádek tabulky";
    topics.push_back({"Mnoho děl", many});
    const auto database = folder.Write("databaze.ini", MakeDatabase(topics));
    for (const bool allForms : {false, true}) {
        QStringList arguments = {QStringLiteral("--tisk-testu"), QStringLiteral("--pocet"), QStringLiteral("140"),
                                 QStringLiteral("--seed"), QStringLiteral("4294967295"),
                                 QStringLiteral("--databaze"), PathText(database), QStringLiteral("-o"),
                                 PathText(folder / "sto.pdf")};
        if (allForms)
            arguments.append(QStringLiteral("--vsechny-tvary"));
        const ProcessRun run = RunVerzant(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList pages = PdfPages(folder / "sto.pdf");
        const QString all = pages.join(u'\n');
        EXPECT_TRUE(all.contains(QStringLiteral("--seed 4294967295"))) << all.toStdString();
        // Test pages: room to write, yet well over four rows a page.
        qsizetype testPages = 0;
        while (testPages < pages.size() && !pages[testPages].contains(QStringLiteral("Klíč")))
            ++testPages;
        EXPECT_LE(testPages, 7);
        for (qsizetype page = 0; page + 1 < testPages; ++page)
            EXPECT_GE(NumberedRows(pages[page]).size(), 15u) << pages[page].toStdString();
        static const QRegularExpression oneLetterAtEnd(QStringLiteral("(^|\\s)[aikosuvzAIKOSUVZ]\\s*$"));
        for (const QString& line : all.split(u'\n'))
            for (const QString& cell : line.split(QRegularExpression(QStringLiteral("\\s{2,}"))))
                EXPECT_FALSE(oneLetterAtEnd.match(cell).hasMatch()) << line.toStdString();
        EXPECT_EQ(all.contains(QStringLiteral("uznává se také: Spoluautor Řehoř")), allForms) << all.toStdString();
    }
    // Looked at as a picture: down the empty author column every row of the
    // first page, the last one too, is as high as the others.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
                                              PathText(folder / "sto.pdf"),
                                              PathText(folder / "strana")});
    ASSERT_TRUE(render.waitForFinished(30'000));
    const QImage page(PathText(folder / "strana.png"));
    ASSERT_FALSE(page.isNull());
    const int x = page.width() - 51 - 10; // inside the right margin of 18 mm
    std::vector<int> lines;
    for (int y = 0; y < page.height(); ++y)
        if (qGray(page.pixel(x, y)) < 128 && (lines.empty() || lines.back() < y - 1))
            lines.push_back(y);
    // The header's two lines and one under every row, the last row's too.
    EXPECT_EQ(lines.size(), NumberedRows(PdfPages(folder / "sto.pdf").value(0)).size() + 2);
    ASSERT_GE(lines.size(), 17u);
    for (std::size_t i = 2; i + 1 < lines.size(); ++i)
        EXPECT_NEAR(lines[i + 1] - lines[i], lines[2] - lines[1], 1) << "row " << i;
}

class PrintingTest : public FormFixture {
protected:
    void TearDown() override
    {
        verzant::student::SetName({});
        FormFixture::TearDown();
    }

    // Answers the next file dialog with the path; the name it offered goes to suggested.
    static void ChooseFileLater(const std::filesystem::path& path, QString* suggested = nullptr)
    {
        QTimer::singleShot(0, [path, suggested]() {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (suggested)
                *suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(PathText(path));
            static_cast<QDialog*>(dialog)->accept();
        });
    }
};

TEST_F(PrintingTest, ResultsPdfHoldsTheGradeAndEveryLine)
{
    WriteDatabase({{"Česká próza", NumberedWorks(25)}});
    Start();
    StartTest({1});
    const auto authorOf = [this]() { return form->Panel1->text().replace(QStringLiteral("Dílo"),
                                                                         QStringLiteral("Autor")); };
    Answer(authorOf());
    Answer(QStringLiteral("Nikdo"), QStringLiteral("Čeněk"));
    Click(form->Button1); // skipped
    Answer(authorOf());
    Answer(QString());
    Click(form->BitBtn4); // ended early, the question answered with OK
    ASSERT_TRUE(form->testEvaluated);
    messages.clear();

    TForm3* results = form->resultsWindow();
    const QStringList wrongAnswers = WrongAnswerLines();
    ASSERT_EQ(wrongAnswers.size(), 3);
    ChooseFileLater(folder / "vysledky.pdf");
    Click(results->PdfVysledku);
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();

    const QString text = PdfPages(folder / "vysledky.pdf").join(u'\n').simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Známka"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 18 10.0 % 5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Okruhy: Česká próza"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Mód: klasický"))) << text.toStdString();
    for (const QString& line : wrongAnswers + results->Memo1->toPlainText().split(u'\n'))
        EXPECT_TRUE(text.contains(line.simplified())) << line.toStdString();

    // A path that cannot be written: the file error in a box.
    const auto blocked = folder.Write("soubor.txt", "x") / "vysledky.pdf";
    ChooseFileLater(blocked);
    Click(results->PdfVysledku);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Soubor \"") + PathText(blocked)))
        << messages[0].text.toStdString();

    // No printer: the print button says so and points to the PDF.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        Click(results->TiskVysledku);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].kind, MessageKind::Information);
        EXPECT_TRUE(messages[1].text.contains(QStringLiteral("Uložit jako PDF…"))) << messages[1].text.toStdString();
    }
}

TEST_F(PrintingTest, PaperTestOfTheTickedTopicsFromThePanel)
{
    WriteDatabase(ThreeTopics());
    Start();
    TopicBox(1)->setChecked(true);
    TopicBox(3)->setChecked(true);
    const auto pdf = folder / "test.pdf";
    // The dialog counts the records as the topic panel does, and says the titles apart.
    int panelCount = 0;
    const QList<QLabel*> counts = form->countPanel->findChildren<QLabel*>();
    ASSERT_EQ(counts.size(), 3);
    panelCount = counts[0]->text().toInt() + counts[2]->text().toInt();
    EXPECT_EQ(panelCount, 23);
    QTimer::singleShot(0, [pdf, panelCount]() {
        auto* dialog = qobject_cast<PaperTestDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("TiskTestuPocty"))->text(),
                  QStringLiteral("Vybrané okruhy obsahují %1 záznamů, 22 titulů. Test losuje z různých titulů.")
                      .arg(panelCount));
        EXPECT_EQ(dialog->PocetDel->maximum(), 22);
        dialog->PocetDel->setValue(5);
        ChooseFileLater(pdf);
        dialog->TiskTestuPdf->click();
    });
    Click(form->TiskTestu);

    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    const QStringList titles = CheckPaperTest(PdfPages(pdf), 5, 1, 32);
    for (const QString& title : titles) {
        const int number = title.section(u' ', 1).toInt();
        EXPECT_TRUE(number <= 12 || number >= 23) << title.toStdString();
    }
    EXPECT_FALSE(form->Panel2->isHidden()) << "no test was started";
}

// Without a printer the paper test's "Tisknout…" says so and the dialog
// stays open, its PDF button taking the focus the box points to.
TEST_F(PrintingTest, PaperTestDialogStaysWhenThereIsNoPrinter)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    WriteDatabase(ThreeTopics());
    Start();
    TopicBox(1)->setChecked(true);
    QTimer::singleShot(0, [this]() {
        auto* dialog = qobject_cast<PaperTestDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int press = 0; press < 2; ++press) {
            dialog->TiskTestuTisk->click();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->focusWidget(), dialog->TiskTestuPdf);
        }
        EXPECT_EQ(messages.size(), 2u);
        dialog->TiskTestuStorno->click();
    });
    Click(form->TiskTestu);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Není nainstalována žádná tiskárna."))) << messages[0].text.toStdString();
}

TEST_F(PrintingTest, HistoryPdfHoldsTheChartTheTestsAndTheMissedWorks)
{
    WriteDatabase({{"Česká próza", NumberedWorks(25)}});
    Start();
    StartTest({1});
    for (int n = 1; n <= 20; ++n)
        Answer(n <= 3 ? QStringLiteral("Nevím") : form->Panel1->text().replace(QStringLiteral("Dílo"),
                                                                               QStringLiteral("Autor")));
    ASSERT_TRUE(form->testEvaluated);
    Click(form->BitBtn3);
    Click(form->BitBtn4); // the second test ended at once
    ASSERT_TRUE(form->testEvaluated);
    messages.clear();

    FormHistorie* window = form->historyWindow();
    // Sorted in the window with the older test first, printed newest first.
    window->TestyTable->sortByColumn(TestsModel::Percentage, Qt::DescendingOrder);
    ASSERT_EQ(window->TestyTable->model()->index(0, TestsModel::Percentage).data().toString(), QStringLiteral("85.0 %"));
    ChooseFileLater(folder / "historie.pdf");
    Click(window->PdfHistorie);
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();

    const QString text = PdfPages(folder / "historie.pdf").join(u'\n').simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Úspěšnost všech 2 testů od "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("17 / 3 85.0 % 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0 / 20 0"))) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("0 / 20 0")), text.indexOf(QStringLiteral("17 / 3 85.0 %")));
    EXPECT_TRUE(text.contains(QStringLiteral("Nejčastější chyby"))) << text.toStdString();
    for (int row = 0; row < window->ChybyTable->rowCount(); ++row)
        EXPECT_TRUE(text.contains(window->ChybyTable->item(row, 0)->text() + u' ')) << row;
}

// The name set once in the settings menu is on the results and the history,
// in their suggested file names, and in the settings file at the end; an
// empty name goes back to the system's.
TEST_F(PrintingTest, EveryPrintOutNamesItsStudent)
{
    WriteDatabase({{"Česká próza", NumberedWorks(25)}});
    TForm1& window = Start();
    EXPECT_EQ(verzant::student::Name(), verzant::student::SystemFullName());
    QTimer::singleShot(0, []() {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("JmenoStudentaDialog"));
        EXPECT_EQ(dialog->textValue(), verzant::student::SystemFullName());
        dialog->findChild<QLineEdit*>(QStringLiteral("JmenoStudenta"))->setText(QStringLiteral("  Jana   Nováková "));
        dialog->accept();
    });
    window.JmenoStudenta1->trigger();
    EXPECT_EQ(verzant::student::Name(), QStringLiteral("Jana Nováková"));
    StartTest({1});
    Click(form->BitBtn4);
    ASSERT_TRUE(form->testEvaluated);
    messages.clear();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QString suggested;
    ChooseFileLater(folder / "vysledky.pdf", &suggested);
    Click(form->resultsWindow()->PdfVysledku);
    EXPECT_EQ(suggested, QStringLiteral("vysledky-novakova-") + today + QStringLiteral(".pdf"));
    EXPECT_TRUE(PdfPages(folder / "vysledky.pdf").join(u'\n').simplified().contains(
        QStringLiteral("Student: Jana Nováková")));
    ChooseFileLater(folder / "historie.pdf", &suggested);
    Click(form->historyWindow()->PdfHistorie);
    EXPECT_EQ(suggested, QStringLiteral("historie-novakova-") + today + QStringLiteral(".pdf"));
    const QStringList historyPages = PdfPages(folder / "historie.pdf");
    ASSERT_FALSE(historyPages.isEmpty());
    for (const QString& page : historyPages)
        EXPECT_TRUE(page.contains(QStringLiteral("Jana Nováková – Moje výsledky"))) << page.toStdString();
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    verzant::student::SetName(QStringLiteral("   "));
    EXPECT_FALSE(verzant::student::NameWasSet()) << "a blank name is the system's again";
    verzant::student::SetName(QStringLiteral("Jana Nováková"));
    Finish();
    EXPECT_NE(folder.Read("config.ini").find("[Student]\r\njmeno=Jana Nov\xe1kov\xe1"), std::string::npos)
        << folder.Read("config.ini");
}

// A long history offers to print only the latest tests; the PDF then holds
// exactly those, newest first, and says so.
TEST_F(PrintingTest, LongHistoryOffersOnlyTheLatestTests)
{
    WriteDatabase({{"Česká próza", NumberedWorks(25)}});
    Start();
    verzant::history::HistoryStore* store = HistoryService::Instance().Store();
    ASSERT_NE(store, nullptr);
    for (int index = 1; index <= 2100; ++index)
        store->Record(verzant::history::SampleTest(index, verzant::history::TestMode::Classic,
                                                   verzant::history::TestEnd::LastWork));
    FormHistorie* window = form->historyWindow();
    const auto answer = [this](const char* button, const std::filesystem::path& pdf) {
        QTimer::singleShot(0, [this, button, pdf]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), QStringLiteral("KolikTestu"));
            EXPECT_TRUE(box->text().contains(QStringLiteral("2\u00a0100 testů"))) << box->text().toStdString();
            if (!pdf.empty())
                ChooseFileLater(pdf);
            box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    };
    answer("JenPosledni", folder / "posledni.pdf");
    Click(window->PdfHistorie);
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    const QString text = PdfPages(folder / "posledni.pdf").join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Testy (posledních 1 000 z 2 100)"))) << text.left(2000).toStdString();
    static const QRegularExpression testRow(QStringLiteral("^\\s*\\d+\\. \\d+\\. \\d{4} \\d+:\\d\\d\\s+klasický"),
                                            QRegularExpression::MultilineOption);
    EXPECT_EQ(text.count(testRow), 1000);
    // Storno prints nothing.
    QTimer::singleShot(0, []() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->reject();
    });
    Click(window->TiskHistorie);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
