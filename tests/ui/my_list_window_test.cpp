// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The student's list for the oral exam through its window: built by the
// keyboard with the rules checked live, kept in the history, printed to a PDF
// read back, locked after the school's deadline, and drilled as a test.
#include "form_fixture.h"

#include "exam_list/list_store.h"
#include "history/test_log.h"
#include "my_list_window/form_muj_seznam.h"
#include "platform/controls.h"
#include "platform/spoken.h"
#include "practice/leitner.h"
#include "printing/printout_job.h"
#include "qt_printing.h"
#include "services/history_service.h"
#include "student/student_name.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Drives the window where a student picks her exam works, from key presses down to the stored list
// and the printed page. kWorks feeds a school file that the fixture writes before the form starts,
// so a test calls Start() first and opens the window afterwards. The first test builds a list in
// the window, compares it with the history database and reads the printed PDF back as text. The
// second saves a list straight into that database, then checks the drill and a window past its
// deadline. Expected counts, row numbers and dates follow from the order of kWorks and from the
// fixed day.
struct Listed {
    const char* title;
    const char* surname;
    const char* firstName;
    // Written after "#žánr: " in the school file, so the genre comes first and the group follows
    // on the same line: "#žánr: drama; skupina: 1".
    const char* facts;
};

// 20 works that meet the exam's rules, and a third by Karel Čapek.
const Listed kWorks[] = {
    {"Antigona", "Sofoklés", "", "drama; skupina: 1"},
    {"Hamlet", "Shakespeare", "William", "drama; skupina: 1"},
    {"Romeo a Julie", "Shakespeare", "William", "drama; skupina: 1"},
    {"Máj", "Mácha", "Karel Hynek", "poezie; skupina: 2"},
    {"Kytice", "Erben", "Karel Jaromír", "poezie; skupina: 2"},
    {"Babička", "Němcová", "Božena", "próza; skupina: 2"},
    {"Lucerna", "Jirásek", "Alois", "drama; skupina: 2"},
    {"Revizor", "Gogol", "Nikolaj Vasiljevič", "drama; skupina: 2"},
    {"Proměna", "Kafka", "Franz", "próza; skupina: 3"},
    {"Stařec a moře", "Hemingway", "Ernest", "próza; skupina: 3"},
    {"1984", "Orwell", "George", "próza; skupina: 3"},
    {"Farma zvířat", "Orwell", "George", "próza; skupina: 3"},
    {"Malý princ", "Saint-Exupéry", "Antoine de", "próza; skupina: 3"},
    {"R.U.R.", "Čapek", "Karel", "drama; skupina: 4"},
    {"Bílá nemoc", "Čapek", "Karel", "drama; skupina: 4"},
    {"Osudy dobrého vojáka Švejka", "Hašek", "Jaroslav", "próza; skupina: 4"},
    {"Krysař", "Dyk", "Viktor", "próza; skupina: 4"},
    {"Spalovač mrtvol", "Fuks", "Ladislav", "próza; skupina: 4"},
    {"Saturnin", "Jirotka", "Zdeněk", "próza; skupina: 4"},
    {"Edison", "Nezval", "Vítězslav", "poezie; skupina: 4"},
    {"Matka", "Čapek", "Karel", "drama; skupina: 4"},
};

// Gives each test a school file with two topics, a fixed day and a record of the announcements.
// The day and the student's name are set through free functions, outside the fixture, so
// TearDown() resets them for the next test.
class MyListWindowTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        std::string text = "-*-\nSeznam školy\n";
        // A work is a "++" line followed by title, surname, first name and facts. Sofoklés has no
        // first name, yet his empty line is still written, so the facts stay on the fifth line.
        for (const Listed& work : kWorks)
            text += std::string("++\n") + work.title + "\n" + work.surname + "\n" + work.firstName + "\n#žánr: " +
                    work.facts + "\n";
        // A second topic with one work and no facts brings the school's table to 21 + 1 = 22 rows.
        text += "-*-\nJiné\n++\nDílo mimo\nAutor\nJan\n";
        WriteFile("verzant.ini", text);
        // The days left, the deadline and the printed date are compared with fixed texts, so the
        // day must not come from the clock.
        verzant::practice::SetToday([] { return QDate(2027, 1, 3); });
        SetAnnouncementListener([this](const QString& text) { spoken.push_back(text); });
    }
    void TearDown() override
    {
        verzant::practice::SetToday({});
        verzant::student::SetName({});
        FormFixture::TearDown();
    }

    // Triggers the action and finds the window by its object name among the form's children.
    // ASSERT_* can't be used in a function that returns a value, so a missing window comes back as
    // null and the callers assert it before using it.
    FormMujSeznam* OpenList()
    {
        Trigger("MujSeznam1");
        auto* window = form->findChild<FormMujSeznam*>(QStringLiteral("FormMujSeznam"));
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window && window->isVisible());
        return window;
    }

    // The rule row whose rule starts so, as "state | message".
    static QString Rule(const FormMujSeznam* window, const QString& start)
    {
        for (int row = 0; row < window->PravidlaSeznamu->rowCount(); ++row)
            if (window->PravidlaSeznamu->item(row, 0)->text().startsWith(start))
                return window->PravidlaSeznamu->item(row, 1)->text() + QStringLiteral(" | ") +
                       window->PravidlaSeznamu->item(row, 2)->text();
        // No rule starts so: the empty string then fails the caller's comparison.
        return {};
    }

    // Finds the title with the search field and adds it by Enter there.
    void Add(FormMujSeznam* window, const QString& title)
    {
        // QTest types ASCII only.
        window->HledatDilo->setText(title);
        // setText() has replaced the former filter text, so titles added one after another don't
        // pile up in the field.
        PressKey(window->HledatDilo, Qt::Key_Return);
    }

    // Announcements in the order they came, so back() is the latest one.
    QStringList spoken;
};

// The last argument "-" sends the text to standard output instead of a file. With -layout the
// columns of a table stay side by side on one line, which the row pattern in the first test relies
// on. If the program can't start or takes over 30 seconds, the expectation fails and whatever was
// read is returned.
QString PdfText(const std::filesystem::path& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30'000)) << "pdftotext (poppler-utils) is needed";
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(MyListWindowTest, SheBuildsAValidListByKeyboardKeepsItAndPrintsTheForm)
{
    Start();
    verzant::student::SetName(QStringLiteral("Jana Nováková"));
    FormMujSeznam* window = OpenList();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->PravidlaKdo->text().startsWith(QStringLiteral("Pravidla maturitní zkoušky")));
    EXPECT_EQ(window->SkolniSeznamTable->rowCount(), 22);

    // The filter keeps what she types, without case or diacritics.
    QTest::keyClicks(window->HledatDilo, QStringLiteral("capek"));
    // The filter hides rows, so rowCount() doesn't tell how many were found and the visible ones
    // are counted. The three are R.U.R., Bílá nemoc and Matka.
    int shown = 0;
    for (int row = 0; row < window->SkolniSeznamTable->rowCount(); ++row)
        shown += window->SkolniSeznamTable->isRowHidden(row) ? 0 : 1;
    EXPECT_EQ(shown, 3);
    // Down goes into the found works; Enter adds the current one.
    PressKey(window->HledatDilo, Qt::Key_Down);
    // The first Down led to R.U.R., the first work found; this one goes on to Bílá nemoc, the next
    // in the school's order.
    PressKey(window->SkolniSeznamTable, Qt::Key_Down);
    PressKey(window->SkolniSeznamTable, Qt::Key_Return);
    ASSERT_EQ(window->Chosen(), QStringList{QStringLiteral("Bílá nemoc")});
    EXPECT_EQ(window->PocetDel->text(), QStringLiteral("Vybráno 1 z 20 děl."));
    // back() on an empty list is undefined, so the test stops here if nothing was announced.
    ASSERT_FALSE(spoken.isEmpty());
    EXPECT_TRUE(spoken.back().startsWith(QStringLiteral("Přidáno: Bílá nemoc. Vybráno 1 z 20 děl. Chybí ještě 2 díla")))
        << spoken.back().toStdString();

    for (const Listed& work : kWorks) {
        const QString title = QString::fromUtf8(work.title);
        // Already chosen above, and adding it again would be refused.
        if (title == QStringLiteral("Bílá nemoc"))
            continue;
        Add(window, title);
        // Bílá nemoc and the 13 works ahead of R.U.R. make 14, so this is the 15th.
        if (title == QLatin1String("R.U.R.")) { // the second by Karel Čapek: his limit is told at once
            EXPECT_EQ(spoken.back(), QStringLiteral("Přidáno: R.U.R. Vybráno 15 z 20 děl. Karel Čapek: máte už 2 díla."));
        }
    }
    // The list may grow past its limit: 21 works are kept, and the rules report the one too many
    // and the third by Čapek.
    EXPECT_EQ(window->Chosen().size(), 21);
    EXPECT_EQ(Rule(window, QStringLiteral("Nejvýš 2 díla")),
              QStringLiteral("nesplněno | Karel Čapek: máte 3 díla, smíte nejvýš 2."));
    EXPECT_EQ(Rule(window, QStringLiteral("Právě 20")), QStringLiteral("nesplněno | Máte 1 dílo navíc."));
    // Adding a work twice is refused with the reason.
    Add(window, QStringLiteral("Máj"));
    EXPECT_EQ(window->StavSeznamu->text(), QStringLiteral("Dílo „Máj“ už v seznamu máte."));

    // Delete takes the current work off her list.
    window->MojeDilaTable->setFocus();
    // Bílá nemoc was added first and has row 0, so Matka, the last in kWorks, has row 20. Removing
    // it mends both broken rules at once: 20 works remain, two of them by Čapek.
    window->MojeDilaTable->setCurrentCell(20, 0);
    PressKey(window->MojeDilaTable, Qt::Key_Delete);
    EXPECT_FALSE(window->Chosen().contains(QStringLiteral("Matka")));
    for (int row = 0; row < window->PravidlaSeznamu->rowCount(); ++row)
        EXPECT_EQ(window->PravidlaSeznamu->item(row, 1)->text(), QStringLiteral("splněno"))
            << window->PravidlaSeznamu->item(row, 2)->text().toStdString();

    window->TridaSeznamu->setText(QStringLiteral("4.A"));
    // setText() does not emit editingFinished as leaving the field would, so the signal is sent by
    // hand.
    Q_EMIT window->TridaSeznamu->editingFinished();
    window->TerminZkousky->setCurrentIndex(1); // spring
    // From 3 January there are 28 days left in that month, then 28, 31 and 30, and 16 in May: 133.
    EXPECT_EQ(window->LhutaSeznamu->text(),
              QStringLiteral("Do zkoušky (přibližně 16. 5. 2027) zbývá 133 dní. Seznam odevzdejte do 31. 3. 2027."));

    // Kept in the history: a new window reads it back in her order.
    const QStringList chosen = window->Chosen();
    // Read straight from the database while the window is still open: the changes were stored
    // without any separate step to save them.
    const verzant::exam_list::StoredList kept =
        verzant::exam_list::ReadList(HistoryService::Instance().Store()->database(), verzant::history::LoginName());
    EXPECT_EQ(kept.titles, chosen);
    EXPECT_EQ(kept.className, QStringLiteral("4.A"));
    EXPECT_EQ(kept.term.kind, verzant::exam_list::TermKind::Spring);
    window->close();
    // With an empty list stored under the same login, a window that still showed the old works
    // would be holding them in memory instead of reading them.
    verzant::exam_list::SaveList(HistoryService::Instance().Store()->database(), verzant::history::LoginName(), {});
    window = OpenList(); // read again at each opening
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Chosen().isEmpty());
    verzant::exam_list::SaveList(HistoryService::Instance().Store()->database(), verzant::history::LoginName(), kept);
    window->close();
    window = OpenList();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Chosen(), chosen);
    EXPECT_EQ(window->TridaSeznamu->text(), QStringLiteral("4.A"));

    // The form she hands in.
    const auto pdf = folder / "seznam.pdf";
    ASSERT_TRUE(WritePrintoutPdf(window->Form(), pdf));
    const QString text = PdfText(pdf);
    // The name, class, term and date are those set earlier in the test, the date being the fixed
    // day from SetUp().
    for (const char* expected :
         {"Seznam literárních děl k ústní zkoušce", "Jméno a příjmení: Jana Nováková", "Třída: 4.A",
          "Školní rok: 2026/2027", "Termín zkoušky: jarní 2027", "Osudy dobrého vojáka Švejka", "Karel Čapek", "4 – česká literatura 20. a 21. století",
          "Pravidla maturitní zkoušky: seznam je splňuje.", "Nejvýš 2 díla od jednoho autora", "Datum: 3. 1. 2027",
          "Podpis žáka"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Her 20 rows, each with its group and genre, on the one page she hands in.
    EXPECT_FALSE(text.contains(QStringLiteral("Strana 2")));
    // One printed row: number, title, author, group and genre, set apart by at least two blanks.
    // Single blanks are allowed inside a column, so "Osudy dobrého vojáka Švejka" stays one title.
    // MultilineOption lets ^ and $ match at line ends too.
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s{2,}(\\S.*?)\\s{2,}(\\S.*?)\\s{2,}([1-4])\\s{2,}(próza|poezie|drama)\\s*$"),
                                 QRegularExpression::MultilineOption);
    int rows = 0;
    // next() moves the iterator on; without it the loop would not end.
    for (auto match = row.globalMatch(text); match.hasNext(); match.next())
        ++rows;
    EXPECT_EQ(rows, 20);
    EXPECT_FALSE(text.contains(QStringLiteral("Matka")));

    // Without a name of hers, a bare login leaves the line to be filled in by hand.
    verzant::student::SetName({});
    const QString system = verzant::student::SystemFullName();
    // Accounts differ between machines. Where the full name is just the login, dots are expected,
    // otherwise that full name, so the test can run on either kind.
    const QString expectedName = system == verzant::history::LoginName() ? QStringLiteral("………") : system;
    const auto unnamed = folder / "bez-jmena.pdf";
    ASSERT_TRUE(WritePrintoutPdf(window->Form(), unnamed));
    EXPECT_TRUE(PdfText(unnamed).contains(QStringLiteral("Jméno a příjmení: ") + expectedName));
}

TEST_F(MyListWindowTest, TheDrillAsksHerWorksAndTheSchoolsDeadlineLocksTheList)
{
    Start();
    QSqlDatabase& db = HistoryService::Instance().Store()->database();
    const QStringList three{QStringLiteral("Máj"), QStringLiteral("R.U.R."), QStringLiteral("Hamlet")};
    // Emitting aboutToShow stands for opening the menu, which brings the item's state up to date.
    // With no list stored there is nothing to drill.
    Q_EMIT form->Maturita1->aboutToShow();
    EXPECT_FALSE(form->ProcvicitSeznam1->isEnabled());
    verzant::exam_list::SaveList(db, verzant::history::LoginName(), {three, {}, {}, {}});
    Q_EMIT form->Historie1->aboutToShow(); // the item stands beside "Procvičit chyby" too
    ASSERT_TRUE(form->ProcvicitSeznam1->isEnabled());
    form->ProcvicitSeznam1->trigger();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VERZANT (procvičování)"));
    QStringList asked;
    // The bound of three keeps the loop finite should the drill fail to end, and testEvaluated
    // stops the answers once it has. The order matters: kWorks has Hamlet ahead of Máj, but the
    // drill must follow her list and ask Hamlet last.
    for (int i = 0; i < 3 && !form->testEvaluated; ++i) {
        asked.push_back(form->Panel1->text());
        Answer(QStringLiteral("Nikdo"));
    }
    EXPECT_EQ(asked, three);
    ASSERT_TRUE(form->testEvaluated);

    // The rules are filled in directly, so no file has to exist at that path. The deadline lies
    // one day before the fixed 3 January 2027, so the list is already closed.
    verzant::exam_list::ListRules rules;
    rules.school = true;
    rules.source = QStringLiteral("/etc/xdg/verzant/maturita.ini");
    rules.deadline = QDate(2027, 1, 2);
    FormMujSeznam locked(form.get(), folder / "verzant.ini", rules, HistoryService::Instance());
    EXPECT_EQ(locked.PravidlaKdo->text(), QStringLiteral("Pravidla školy (/etc/xdg/verzant/maturita.ini)"));
    EXPECT_FALSE(locked.PridatDilo->isEnabled());
    EXPECT_EQ(locked.StavSeznamu->text(), QStringLiteral("Seznam už nelze měnit: škola ho uzavřela 2. 1. 2027."));
    // In an open list Enter would add the current work. Antigona, first in the school file, is not
    // among the three, so an addition would show.
    locked.SkolniSeznamTable->setCurrentCell(0, 0);
    PressKey(locked.SkolniSeznamTable, Qt::Key_Return);
    EXPECT_EQ(locked.Chosen(), three);
}

} // namespace
