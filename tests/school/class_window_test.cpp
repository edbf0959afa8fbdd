// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class window on a small seeded class, acted on through its controls.
#include "charts/graf_uspesnosti.h"
#include "class_window/form_trida.h"
#include "platform/message_box.h"
#include "school_server.h"
#include "temp_folder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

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
    QStringList messages;
};

TEST_F(ClassWindow, ShowsTheStudentsTheirChartsAndTheWorksMissedMost)
{
    FormTrida window(Open("ucitel"));
    EXPECT_EQ(window.objectName(), QStringLiteral("FormTrida"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Třída"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(Column(window.ZaciTable, 0),
              (QStringList{QStringLiteral("dvorak"), QStringLiteral("novakova"), QStringLiteral("svoboda")}));
    EXPECT_EQ(Column(window.ZaciTable, 3)[1], QStringLiteral("70,0 %"));
    EXPECT_EQ(Column(window.ZaciTable, 4)[1], QStringLiteral("+30,0"));
    EXPECT_EQ(window.GrafZaka->points().size(), 1u);
    window.ZaciTable->selectRow(1);
    ASSERT_EQ(window.GrafZaka->points().size(), 3u);
    EXPECT_DOUBLE_EQ(window.GrafZaka->points()[0].percent, 50.0);
    EXPECT_EQ(window.DilaTable->item(0, 0)->text(), QStringLiteral("Dílo 19"));
    EXPECT_EQ(window.DilaTable->item(0, 3)->text(), QStringLiteral("16,7 %"));
    EXPECT_EQ(window.OkruhyTable->item(0, 0)->text(), QStringLiteral("Romantismus"));

    window.OkruhFiltr->setCurrentIndex(window.OkruhFiltr->findText(QStringLiteral("Romantismus")));
    window.Reload();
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

TEST_F(ClassWindow, AStudentsLoginSeesNothingAndIsTold)
{
    FormTrida window(Open("zak1"));
    EXPECT_EQ(window.ZaciTable->rowCount(), 0);
    // One box, in Czech, the server's own words below.
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages.front().section(u'\r', 0, 0),
              QStringLiteral("Tento účet nemá právo číst výsledky třídy. Požádejte správce školního serveru, ať účtu "
                             "přidělí roli učitele (verzant_ucitel)."));
    EXPECT_TRUE(messages.front().section(u'\r', 1).startsWith(QStringLiteral("Zpráva serveru: permission denied")))
        << messages.front().toStdString();
}

TEST_F(ClassWindow, ARefusalIsToldOnceWhenTheBoxTakesTheFocusFromADateField)
{
    FormTrida window(Open("zak1"));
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
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // A new date is read once; its box ending the field's editing again does not repeat it.
    window.DatumOd->setFocus();
    window.DatumOd->setDate(QDate(2026, 11, 3));
    QTest::keyClick(window.DatumOd, Qt::Key_Return);
    EXPECT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
}

} // namespace
