// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class window on a small seeded class, acted on through its controls.
#include "charts/graf_uspesnosti.h"
#include "class_window/exam_lists_page.h"
#include "class_window/form_trida.h"
#include "platform/message_box.h"
#include "platform/spoken.h"
#include "keyboard_checks.h"
#include "school/exam_list_payload.h"
#include "school/school_payload.h"
#include "school_server.h"
#include "screen_fit.h"
#include "temp_folder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ClassWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ClearSchoolServer();
        SeedSmallClass();
        SetMessageHandler([this](const MessageRequest& request) {
            messages.push_back(request.text);
            return ModalResult::Ok;
        });
    }
    void TearDown() override { SetMessageHandler({}); }
    QStringList Column(QTableWidget* table, int column) const
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts.append(table->item(row, column)->text());
        return texts;
    }
    static QSqlDatabase Open(const char* login)
    {
        QSqlDatabase db = ConnectAs(QString::fromLatin1(login));
        EXPECT_TRUE(db.open());
        return db;
    }
    // The readings run on the window's own thread: lets them arrive.
    static void Settle(const FormTrida& window)
    {
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.Settled(); }, 20000));
    }
    QStringList messages;
};

// With the seeded class in its tables the window fits the screen at each
// scale (run by CTest at each scale and screen).
TEST_F(ClassWindow, FitsTheScreen)
{
    if (!ScreenFitRun())
        GTEST_SKIP() << "run by CTest at each scale and screen";
    FormTrida window(Open("ucitel"));
    Settle(window);
    window.show();
    ExpectFits(&window);
    EXPECT_GT(window.ZaciTable->rowCount(), 0);
}

// With a class in it: the date fields let Tab go on, each table is one Tab
// stop, every stop is named, and no access letter is used twice.
TEST_F(ClassWindow, TabGoesRoundOnceAndAccessLettersAreUnique)
{
    FormTrida window(Open("ucitel"));
    Settle(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.DatumOd->setFocus();
    ExpectAccessLettersUnique(&window);
    ExpectTabGoesRound(&window);
}

TEST_F(ClassWindow, ShowsTheStudentsTheirChartsAndTheWorksMissedMost)
{
    FormTrida window(Open("ucitel"));
    Settle(window);
    EXPECT_EQ(window.objectName(), QStringLiteral("FormTrida"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Třída"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(Column(window.ZaciTable, 0),
              (QStringList{QStringLiteral("dvorak"), QStringLiteral("novakova"), QStringLiteral("svoboda")}));
    EXPECT_EQ(Column(window.ZaciTable, 3)[1], QStringLiteral("70,0 %"));
    EXPECT_EQ(Column(window.ZaciTable, 4)[1], QStringLiteral("+30,0"));
    EXPECT_EQ(window.GrafZaka->points().size(), 1u);
    window.ZaciTable->selectRow(1);
    Settle(window);
    ASSERT_EQ(window.GrafZaka->points().size(), 3u);
    EXPECT_DOUBLE_EQ(window.GrafZaka->points()[0].percent, 50.0);
    EXPECT_EQ(window.DilaTable->item(0, 0)->text(), QStringLiteral("Dílo 19"));
    EXPECT_EQ(window.DilaTable->item(0, 3)->text(), QStringLiteral("16,7 %"));
    EXPECT_EQ(window.OkruhyTable->item(0, 0)->text(), QStringLiteral("Romantismus"));

    window.OkruhFiltr->setCurrentIndex(window.OkruhFiltr->findText(QStringLiteral("Romantismus")));
    window.Reload();
    Settle(window);
    EXPECT_EQ(Column(window.ZaciTable, 0), QStringList{QStringLiteral("svoboda")});
    EXPECT_EQ(window.GrafZaka->points().size(), 2u);

    const TempFolder folder;
    const QString file = QString::fromStdString((folder / "trida.csv").string());
    ASSERT_TRUE(window.ExportTo(file));
    const std::string csv = folder.Read("trida.csv");
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_NE(csv.find("\r\nsvoboda;2;"), std::string::npos);
    EXPECT_FALSE(window.ExportTo(QString::fromStdString((folder / "missing" / "trida.csv").string())));
    EXPECT_EQ(messages.size(), 1);
}

// Each student's exam list with its state, those who sent none, and the
// works the class picked most.
TEST_F(ClassWindow, ShowsEveryStudentsExamListAndWhoHandedNoneIn)
{
    using namespace verzant::school;
    QSqlDatabase student = Open("zak1");
    SentExamList list{.userName = QStringLiteral("novakova"),
                      .changed = QDateTime::currentDateTimeUtc(),
                      .rules = QStringLiteral("Pravidla maturitní zkoušky"),
                      // Her program claims it complete: the teacher's own check says otherwise.
                      .complete = true,
                      .missing = {},
                      .works = {{QStringLiteral("Kytice"), QStringLiteral("Karel Jaromír Erben"), 2,
                                 QStringLiteral("poezie"), QStringLiteral("Romantismus")}}};
    QSqlQuery send(student);
    send.prepare(QStringLiteral("SELECT verzant.zapis_seznam(?::json)"));
    send.addBindValue(QString::fromUtf8(ExamListPayload(list)));
    ASSERT_TRUE(send.exec()) << send.lastError().text().toStdString();

    const TempFolder folder;
    folder.Write("verzant.ini", "-*-\r\nRomantismus\r\n++\r\nKytice\r\nErben\r\nKarel Jarom\xEDr\r\n"
                                "#\xBE\xE1nr: poezie; skupina: 2\r\n");
    FormTrida window(Open("ucitel"), folder / "verzant.ini");
    Settle(window);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    QTableWidget* lists = window.SeznamyTridy->SeznamyTable;
    EXPECT_EQ(Column(lists, 0),
              (QStringList{QStringLiteral("dvorak"), QStringLiteral("novakova"), QStringLiteral("svoboda")}));
    EXPECT_EQ(Column(lists, 1), (QStringList{QStringLiteral("neodevzdán"),
                                             QStringLiteral("neúplný (program žáka hlásí jinak)"),
                                             QStringLiteral("neodevzdán")}));
    EXPECT_TRUE(lists->item(1, 3)->text().startsWith(QStringLiteral("Chybí ještě 19 děl."))) << lists->item(1, 3)->text().toStdString();
    EXPECT_EQ(lists->item(1, 6)->text(), QStringLiteral("zak1 (jiný než žák)"));
    EXPECT_EQ(window.SeznamyTridy->VybranaDilaTable->item(0, 0)->text(), QStringLiteral("Kytice"));
    lists->selectRow(1);
    auto* works = window.SeznamyTridy->findChild<QTableWidget*>(QStringLiteral("DilaSeznamuTable"));
    ASSERT_NE(works, nullptr);
    ASSERT_EQ(works->rowCount(), 1);
    EXPECT_EQ(works->item(0, 1)->text(), QStringLiteral("Karel Jaromír Erben"));
}

// What the teacher cannot take on trust: a test sent from a classmate's
// login, and good answers her own works database does not bear out.
TEST_F(ClassWindow, ShowsTheSendingLoginAndMarksTestsTheWorksDatabaseDisagreesWith)
{
    const TempFolder folder;
    std::string works = "-*-\r\nTopic\r\n";
    for (int number = 1; number <= 20; ++number)
        works += "++\r\nD\xEDlo " + std::to_string(number) + "\r\nAutor" + std::to_string(number) + "\r\n\r\n";
    folder.Write("verzant.ini", works);
    // From zak1's login, under dvorak's name: 18 good, 3 of them to authors
    // of other works.
    QSqlDatabase forger = Open("zak1");
    auto forged = SampleTest(QStringLiteral("dvorak"), 18, QDateTime(QDate(2026, 11, 4), QTime(8, 0), Qt::UTC));
    for (int i : {0, 1, 2})
        forged.works[static_cast<std::size_t>(i)].surname = QStringLiteral("Autor%1").arg(i + 10);
    QSqlQuery send(forger);
    send.prepare(QStringLiteral("SELECT verzant.zapis_test(?::json)"));
    send.addBindValue(QString::fromUtf8(verzant::school::SchoolPayload(forged)));
    ASSERT_TRUE(send.exec()) << send.lastError().text().toStdString();

    FormTrida window(Open("ucitel"), folder / "verzant.ini");
    Settle(window);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // dvorak: his own test from zak2's login (the class's seed) and the forged one.
    EXPECT_EQ(window.ZaciTable->item(0, 0)->text(), QStringLiteral("dvorak"));
    EXPECT_EQ(window.ZaciTable->item(0, 5)->text(),
              QStringLiteral("zak1 (jiný než žák), zak2 (jiný než žák)"));
    EXPECT_EQ(Column(window.ZaciTable, 6), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}));
    window.ZaciTable->selectRow(0);
    Settle(window);
    ASSERT_EQ(window.TestyZakaTable->rowCount(), 2);
    EXPECT_EQ(Column(window.TestyZakaTable, 3),
              (QStringList{QStringLiteral("zak2 (jiný než žák)"), QStringLiteral("zak1 (jiný než žák)")}));
    EXPECT_EQ(Column(window.TestyZakaTable, 4),
              (QStringList{QStringLiteral("ověřeno"), QStringLiteral("neověřeno: 3 odpovědi nesouhlasí s databází")}));

    // Without the teacher's works database nothing is told verified.
    FormTrida unchecked(Open("ucitel"));
    Settle(unchecked);
    unchecked.ZaciTable->selectRow(0);
    Settle(unchecked);
    EXPECT_EQ(Column(unchecked.TestyZakaTable, 4),
              (QStringList(2, QStringLiteral("neověřeno: chybí databáze děl"))));
}

// A reading the server holds up holds up no event of the window.
TEST_F(ClassWindow, ReadsOnAThreadOfItsOwnWhileTheServerHoldsTheTablesLocked)
{
    QProcess locker;
    locker.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("echo 'BEGIN; LOCK TABLE verzant.tests IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(3); COMMIT;'"
                                 " | %1 -X -q -h '%2' -U postgres -d postgres")
                      .arg(QString::fromLatin1(PgCluster::kBin) + QStringLiteral("/psql"), SchoolServer().SocketFolder())});
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return SchoolServer()
                       .Psql(QStringLiteral("SELECT count(*) FROM pg_locks WHERE mode = 'AccessExclusiveLock' "
                                            "AND relation = 'verzant.tests'::regclass AND granted"))
                       .trimmed() == "1";
        },
        10000));
    QStringList spoken;
    SetAnnouncementListener([&spoken](const QString& news) { spoken.append(news); });
    FormTrida window(Open("ucitel"));
    window.show();
    bool eventRan = false;
    QTimer::singleShot(0, &window, [&eventRan] { eventRan = true; });
    EXPECT_TRUE(QTest::qWaitFor([&eventRan] { return eventRan; }, 1000));
    EXPECT_FALSE(window.Settled());
    EXPECT_EQ(window.ZaciTable->rowCount(), 0);
    // Open, and saying what it waits for: in its title, which a screen
    // reader says as the window opens, and on its tables.
    EXPECT_TRUE(window.Nacitani->isVisible());
    EXPECT_EQ(window.Nacitani->text(), QStringLiteral("Načítám…"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Třída – Načítám…"));
    EXPECT_EQ(window.ZaciTable->accessibleDescription(), QStringLiteral("Načítám…"));
    Settle(window);
    EXPECT_EQ(window.ZaciTable->rowCount(), 3);
    EXPECT_FALSE(window.Nacitani->isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Třída"));
    EXPECT_EQ(window.ZaciTable->accessibleDescription(), QString());
    EXPECT_EQ(spoken, QStringList{QStringLiteral("Načteno.")});
    // Read again in the open window: told as it starts and as it ends.
    window.Reload();
    Settle(window);
    SetAnnouncementListener({});
    EXPECT_EQ(spoken, (QStringList{QStringLiteral("Načteno."), QStringLiteral("Načítám…"), QStringLiteral("Načteno.")}));
    locker.waitForFinished(10000);
}

TEST_F(ClassWindow, AStudentsLoginSeesNothingAndIsTold)
{
    FormTrida window(Open("zak1"));
    Settle(window);
    EXPECT_EQ(window.ZaciTable->rowCount(), 0);
    // One box, in Czech, the server's own words below.
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages.front().section(u'\r', 0, 0),
              QStringLiteral("Tento účet nemá právo číst výsledky třídy. Požádejte správce školního serveru, ať účtu "
                             "přidělí roli učitele (verzant_ucitel)."));
    EXPECT_TRUE(messages.front().section(u'\r', 1).startsWith(QStringLiteral("Zpráva serveru: permission denied")))
        << messages.front().toStdString();
    // The window says why it is empty, not that nobody took a test.
    EXPECT_FALSE(window.Odmitnuti->isHidden());
    EXPECT_EQ(window.Odmitnuti->text(), QStringLiteral("Údaje třídy nelze načíst: ") + messages.front());
    EXPECT_TRUE(window.ZaciTable->isHidden() || !window.ZaciTable->isVisibleTo(&window));
}

TEST_F(ClassWindow, ARefusalIsToldOnceWhenTheBoxTakesTheFocusFromADateField)
{
    FormTrida window(Open("zak1"));
    Settle(window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A box takes the focus, as the real one does.
    SetMessageHandler([&](const MessageRequest& request) {
        messages.push_back(request.text);
        window.Obnovit->setFocus();
        return ModalResult::Ok;
    });

    // Leaving the field unchanged reads nothing again.
    messages.clear();
    window.DatumOd->setFocus();
    window.Obnovit->setFocus();
    Settle(window);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // A new date is read once; its box ending the field's editing again does not repeat it.
    window.DatumOd->setFocus();
    window.DatumOd->setDate(QDate(2026, 11, 3));
    QTest::keyClick(window.DatumOd, Qt::Key_Return);
    Settle(window);
    QTest::qWait(100); // a second reading, were one asked for, would be here by now
    Settle(window);
    EXPECT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
}

} // namespace
