// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Print-outs as PDF, read back with pdftotext: the paper test with its key
// from the command line and from the topic panel, and the results of a test.
#include "form_fixture.h"

#include "history_window/form_historie.h"
#include "platform/controls.h"
#include "printing/paper_test_dialog.h"
#include "results_window/tform3.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QFileDialog>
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

QString ExpectedAuthors(const QString& title)
{
    const QString number = title.section(u' ', 1);
    return number == QLatin1String("1") ? QStringLiteral("Autor 1/Spoluautor Řehoř") : QStringLiteral("Autor ") + number;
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
    EXPECT_TRUE(small.err.contains(QStringLiteral("jen 12 děl"))) << small.err.toStdString();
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

class PrintingTest : public FormFixture {
protected:
    // Answers the next file dialog with the path.
    static void ChooseFileLater(const std::filesystem::path& path)
    {
        QTimer::singleShot(0, [path]() {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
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
    QTimer::singleShot(0, [pdf]() {
        auto* dialog = qobject_cast<PaperTestDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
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
    ChooseFileLater(folder / "historie.pdf");
    Click(window->PdfHistorie);
    ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();

    const QString text = PdfPages(folder / "historie.pdf").join(u'\n').simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Úspěšnost posledních 2 testů"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("17 / 3 85.0 % 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0 / 20 0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nejčastější chyby"))) << text.toStdString();
    for (int row = 0; row < window->ChybyTable->rowCount(); ++row)
        EXPECT_TRUE(text.contains(window->ChybyTable->item(row, 0)->text() + u' ')) << row;
}
