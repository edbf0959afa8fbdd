// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The import preview of a school's list, driven through its controls.
#include "database_window/form_databaze.h"
#include "form_fixture.h"
#include "import_window/form_import.h"
#include "platform/message_box.h"
#include "text/cp1250.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace sl = verzant::school_list;

namespace {

// Looks a control up by its object name, which is how the tests reach into the window. A missing
// name or a control of another type gives null and a failure that prints the name.
template <typename T>
T* Find(const QWidget& window, const char* name)
{
    auto* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Column 0 shows the line number in the sheet, which need not equal the table row, so the tests
// name rows by sheet line. Gives -1 when no row carries that number.
int RowOfLine(const QTableWidget& table, int line)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.item(row, 0)->text() == QString::number(line))
            return row;
    }
    return -1;
}

} // namespace

TEST(ImportWindow, MappingTypedAuthorsAndTopicsReachTheImportedDatabase)
{
    std::vector<MessageRequest> boxes;
    // Answers Ok at once, so no dialog waits for a user, and keeps each request for the checks on
    // count and kind below.
    SetMessageHandler([&boxes](const MessageRequest& box) {
        boxes.push_back(box);
        return ModalResult::Ok;
    });
    FormImport form(nullptr, QStringLiteral("skolni_seznam.csv"), sl::ReadSheetTable(VERZANT_SCHOOL_LIST_CSV),
                    sl::CuratedWorks(VERZANT_SHIPPED_DATABASE));
    auto* table = Find<QTableWidget>(form, "ImportTable");
    auto* unresolved = Find<QLabel>(form, "NevyreseneRadky");
    ASSERT_EQ(table->rowCount(), 12);
    EXPECT_EQ(Find<QComboBox>(form, "SloupecC")->currentText(), sl::RoleName(sl::ColumnRole::Title));
    EXPECT_EQ(table->item(RowOfLine(*table, 12), 2)->text(), QStringLiteral("nové dílo – nevyřešeno"));
    EXPECT_EQ(unresolved->text(), QStringLiteral("Nevyřešené řádky (do databáze nepřijdou): ř. 12 Kniha bez autora, "
                                                 "ř. 13 Máj."));

    // The teacher types the missing author.
    table->setCurrentCell(RowOfLine(*table, 12), 0);
    // The name goes to the row made current just above, so the selection has to come before the
    // click. It is typed surname first, with a comma.
    Find<QLineEdit>(form, "AutoriRadku")->setText(QStringLiteral("Nováková, Jana"));
    Find<QPushButton>(form, "PouzitAutory")->click();
    EXPECT_EQ(table->item(RowOfLine(*table, 12), 2)->text(), QStringLiteral("nové dílo"));
    EXPECT_EQ(unresolved->text(), QStringLiteral("Nevyřešené řádky (do databáze nepřijdou): ř. 13 Máj."));

    // Without the author column every found work takes the database's
    // authors; the typed ones stay.
    auto* authorColumn = Find<QComboBox>(form, "SloupecD");
    // Picks the entry by the role stored as its data, so neither its caption nor its position in
    // the list matters.
    authorColumn->setCurrentIndex(authorColumn->findData(static_cast<int>(sl::ColumnRole::None)));
    EXPECT_EQ(table->item(RowOfLine(*table, 10), 4)->text(), QStringLiteral("Karel Čapek"));
    EXPECT_EQ(table->item(RowOfLine(*table, 10), 2)->text(), QStringLiteral("nalezeno"));
    // "Nováková, Jana" is shown with the first name in front.
    EXPECT_EQ(table->item(RowOfLine(*table, 12), 4)->text(), QStringLiteral("Jana Nováková"));

    EXPECT_FALSE(form.imported());
    Find<QRadioButton>(form, "OkruhyPodleOddilu")->click();
    Find<QPushButton>(form, "Importovat")->click();
    ASSERT_EQ(boxes.size(), 1u); // one row left out: asked first
    EXPECT_EQ(boxes[0].kind, MessageKind::Question);
    ASSERT_TRUE(form.imported());
    EXPECT_EQ(form.imported()->topics, 3);
    // Surname and first name end up on separate lines after the title.
    EXPECT_TRUE(verzant::FromCp1250(form.imported()->bytes).contains(QStringLiteral("++\r\nKniha bez autora\r\nNováková\r\nJana\r\n")));
    SetMessageHandler({});
}

// "Importovat seznam…" in the works editor: the list chosen, previewed and
// confirmed becomes the editor's database, not saved until the teacher saves.
class ImportFromEditor : public FormFixture {};

TEST_F(ImportFromEditor, TheConfirmedListOpensInTheEditorUnsaved)
{
    WriteDatabase({{"Realismus", {{"R.U.R.", "Čapek", "Karel"}}}});
    Start();
    // Read after Start(), so that the comparison at the end covers only what the import does.
    const std::string before = folder.Read("verzant.ini");
    Trigger("UpravitDatabazi1");
    auto* editor = form->findChild<FormDatabaze*>(QStringLiteral("FormDatabaze"));
    ASSERT_NE(editor, nullptr);
    SetListChooser([](QWidget*) { return QStringLiteral(VERZANT_SCHOOL_LIST_CSV); });
    bool previewed = false;
    // Queued before the click below, because the click does not return while the modal preview is
    // open; the preview's own event loop runs this. An ASSERT in here leaves only the lambda,
    // hence the previewed flag checked afterwards.
    QTimer::singleShot(0, [&previewed]() {
        auto* preview = qobject_cast<FormImport*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        previewed = true;
        preview->findChild<QPushButton*>(QStringLiteral("Importovat"))->click();
    });
    editor->ImportSeznamu->click();
    SetListChooser({});
    EXPECT_TRUE(previewed);
    // The text opens with the list's heading and first work, not with the "Realismus" written at
    // the start.
    EXPECT_TRUE(verzant::FromCp1250(editor->CurrentBytes()).startsWith(QStringLiteral("-*-\r\nŠkolní seznam\r\n++\r\nDekameron\r\n")));
    EXPECT_EQ(folder.Read("verzant.ini"), before); // nothing saved
}
