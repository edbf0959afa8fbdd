// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_window/form_databaze.h"
#include "database_window/works_table_model.h"
#include "form_fixture.h"
#include "full_disk.h"
#include "pinned_folders.h"
#include "platform/application.h"
#include "platform/file_places.h"
#include "platform/spoken_views.h"
#include "text/text_encoding.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>

namespace {

// Drives the works database editor through its own controls and checks what reaches the disk, the
// message boxes and the main window. A test writes a database, calls Start, and opens the editor
// from the menu; GoToRow picks a row, Type fills a field, and Enter in the field applies the
// change. Bytes are compared rather than parsed content, so a stray change elsewhere in the file
// shows too. Replies in `answers` must be set before the action that asks. The folder, the
// writable check and the user data folder outlive a single form, so tests that change them do so
// before Start, and TearDown undoes the last two.
std::filesystem::path PinnedFolder(const char* variable)
{
    // The variable must be set: an unset one gives an empty path, and names joined to it would be
    // relative to the working folder.
    return std::filesystem::path(qEnvironmentVariable(variable).toStdString());
}

class DatabaseWindowTest : public FormFixture {
protected:
    void TearDown() override
    {
        FormFixture::TearDown();
        // An empty function takes out the check that the installed-program test puts in, so later
        // tests do not inherit its "nothing is writable".
        file_places::SetFolderWritableCheck({});
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(PinnedFolder("XDG_DATA_HOME") / "verzant", ignored);
    }

    void WriteSmallDatabase()
    {
        // The tests count on this shape: two works in the first topic, and Máj alone in the
        // second, so deleting Máj leaves a topic without works.
        WriteDatabase({{"Realismus", {{"R.U.R.", "Čapek", "Karel"}, {"Bylo nás pět", "Poláček", "Karel"}}},
                       {"Romantismus", {{"Máj", "Mácha", "Karel Hynek"}}}});
    }

    FormDatabaze* OpenEditor()
    {
        Trigger("UpravitDatabazi1");
        // The editor is looked up among the main form's children by object name. A null result
        // only records a failure here, so callers that go on to use the pointer stop with their
        // own ASSERT_NE.
        auto* editor = form->findChild<FormDatabaze*>(QStringLiteral("FormDatabaze"));
        EXPECT_NE(editor, nullptr);
        if (editor) {
            EXPECT_TRUE(editor->isVisible());
            // Its shortcuts work in the active window only.
            editor->activateWindow();
            // Activation comes from the window system later, so the shortcuts must wait for it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        }
        return editor;
    }

    // The row of the title (or of the topic row "Okruh: name …").
    static void GoToRow(FormDatabaze* editor, const QString& startsWith)
    {
        QAbstractItemModel* model = editor->DilaTable->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // A prefix is enough, so a topic row is found without its count of works. The first
            // match from the top wins: of two works with the same title, this reaches only the
            // upper one.
            if (model->index(row, 0).data().toString().startsWith(startsWith)) {
                editor->DilaTable->setFocus();
                editor->DilaTable->setCurrentIndex(model->index(row, 0));
                return;
            }
        }
        // This failure does not end the test; the current row stays as it was.
        ADD_FAILURE() << "no row " << startsWith.toStdString();
    }

    static QStringList Titles(FormDatabaze* editor)
    {
        QStringList titles;
        // Reads the table's own model, so rows taken out by the filter are missing from the
        // result.
        QAbstractItemModel* model = editor->DilaTable->model();
        for (int row = 0; row < model->rowCount(); ++row)
            titles << model->index(row, 0).data().toString();
        return titles;
    }

    static void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        // The insert replaces the selection; without it the new text would be added to the old.
        // Nothing here presses Enter, so the caller does that to apply the field.
        field->selectAll();
        field->insert(text); // as typed: keyClicks takes ASCII only
    }

    static void WaitForChecks(FormDatabaze* editor)
    {
        // Waits about a second at most (100 times 10 ms) while events run, and returns quietly
        // even if the timer is still active.
        for (int i = 0; i < 100 && editor->KontrolaTimer->isActive(); ++i)
            QTest::qWait(10);
    }

    std::string DatabaseBytes() const { return TempFolder::ReadFile(folder / "verzant.ini"); }
};

TEST_F(DatabaseWindowTest, EditsThroughTheControlsUndoRedoAndSaveWithoutARestart)
{
    WriteSmallDatabase();
    const std::string original = DatabaseBytes();
    Start();
    FormDatabaze* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Opening alone must not rewrite anything, not even line ends.
    EXPECT_EQ(editor->CurrentBytes(), original);

    // Change a work: title and genre, Enter in the field applies them.
    GoToRow(editor, QStringLiteral("R.U.R."));
    Type(editor->NazevDila, QStringLiteral("R. U. R."));
    editor->ZanrDila->setCurrentIndex(3); // drama
    QTest::keyClick(editor->NazevDila, Qt::Key_Return);
    // Add a work of two authors after it.
    Click(editor->PridatDilo);
    Type(editor->NazevDila, QStringLiteral("Kytice"));
    Type(editor->AutoriDila, QStringLiteral("Erben, Karel Jaromír; Erben, K. J."));
    QTest::keyClick(editor->AutoriDila, Qt::Key_Return);
    // Move it into the next topic, by keys and by the button.
    QTest::keyClick(editor->DilaTable, Qt::Key_Down, Qt::AltModifier);
    // The first step down takes Kytice past Bylo nás pět, the second across the Romantismus row,
    // so it lands before Máj and both topics hold two works.
    Click(editor->DoluDilo);
    Click(editor->PridatOkruh);
    // The title field also holds the name of a topic when a topic row is current.
    Type(editor->NazevDila, QStringLiteral("Baroko"));
    QTest::keyClick(editor->NazevDila, Qt::Key_Return);
    const QStringList edited{QStringLiteral("Okruh: Realismus (2 díla)"), QStringLiteral("R. U. R."),
                             QStringLiteral("Bylo nás pět"),              QStringLiteral("Okruh: Romantismus (2 díla)"),
                             QStringLiteral("Kytice"),                    QStringLiteral("Máj"),
                             QStringLiteral("Okruh: Baroko (0 děl)")};
    EXPECT_EQ(Titles(editor), edited);
    EXPECT_TRUE(editor->isWindowModified());

    const std::string editedBytes = editor->CurrentBytes();
    // The limit of 20 keeps an undo that never runs out from hanging the test; the byte comparison
    // then fails instead.
    for (int undo = 0; undo < 20 && editor->ZpetUpravy->isEnabled(); ++undo)
        QTest::keyClick(editor->DilaTable, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->CurrentBytes(), original);
    for (int redo = 0; redo < 20 && editor->ZnovuUpravy->isEnabled(); ++redo)
        QTest::keyClick(editor->DilaTable, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor->CurrentBytes(), editedBytes);
    EXPECT_EQ(Titles(editor), edited);

    // The filter narrows as one types and keeps the rows' topics.
    Type(editor->FiltrDel, QStringLiteral("erben"));
    // The match is in the author, not the title, and ignores case. The topic row still gives its
    // full count of 2, though one work is shown.
    EXPECT_EQ(Titles(editor), (QStringList{QStringLiteral("Okruh: Romantismus (2 díla)"), QStringLiteral("Kytice")}));
    editor->FiltrDel->clear();

    // Edits stay in the editor until saved: the main window still has the two topics it started
    // with.
    EXPECT_EQ(form->topicCount, 2);
    Click(editor->UlozitDatabazi);
    EXPECT_EQ(DatabaseBytes(), editedBytes);
    EXPECT_FALSE(editor->isWindowModified());
    // A backup with the old bytes adds 1 and any other adds 100, so a result of 1 means exactly
    // one backup, and a right one. One right and one wrong would give 101.
    const auto backups = [this, &original] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().extension() == ".bak")
                count += TempFolder::ReadFile(entry.path()) == original ? 1 : 100;
        return count;
    };
    EXPECT_EQ(backups(), 1);
    // The main window's topics and counts, built anew.
    EXPECT_EQ(form->topicCount, 3);
    EXPECT_EQ(TopicBox(3)->text(), QStringLiteral("Baroko"));
    // Kytice has two authors and counts as two records, Máj as one, which makes 3, while the
    // editor's topic row counts 2 works.
    EXPECT_EQ(TopicBox(2)->accessibleDescription(), QStringLiteral("3 díla")); // records, as the program counts

    // A saved editor closes without a question; a test turns the menu item off.
    messages.clear();
    editor->close();
    EXPECT_TRUE(messages.empty());
    StartTest({1});
    EXPECT_FALSE(Find<QAction>("UpravitDatabazi1")->isEnabled());
    // An editor left open does not replace the file under the test.
    GoToRow(editor, QStringLiteral("Máj"));
    QTest::keyClick(editor->DilaTable, Qt::Key_Delete);
    QTest::keyClick(editor->DilaTable, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(DatabaseBytes(), editedBytes);
    EXPECT_EQ(form->topicCount, 3);
}

TEST_F(DatabaseWindowTest, ProblemsStandAtTheirRowsAndAreSpoken)
{
    WriteSmallDatabase();
    Start();
    FormDatabaze* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    GoToRow(editor, QStringLiteral("Máj"));
    Type(editor->NazevDila, QStringLiteral("R.U.R.")); // a title in two topics
    QTest::keyClick(editor->NazevDila, Qt::Key_Return);
    // The problems are filled in after the edit, so reading them at once could find none.
    WaitForChecks(editor);
    GoToRow(editor, QStringLiteral("R.U.R."));
    // Looking for the title would stop at the work in Realismus. The renamed one is reached from
    // its topic's row, one step down.
    GoToRow(editor, QStringLiteral("Okruh: Romantismus"));
    QTest::keyClick(editor->DilaTable, Qt::Key_Down);
    const QString spoken = SpokenRow(editor->DilaTable);
    EXPECT_TRUE(spoken.contains(QStringLiteral("Problémy: Chyba:"))) << spoken.toStdString();
    EXPECT_TRUE(editor->ProblemDila->text().contains(QStringLiteral("okruh"))) << editor->ProblemDila->text().toStdString();
    // The two works with the same title make one error, not two.
    EXPECT_TRUE(editor->StavKontroly->text().contains(QStringLiteral("chyby 1")));
    // Saving with an error asks first; Storno leaves the file.
    const std::string before = DatabaseBytes();
    answers = {ModalResult::Cancel};
    Click(editor->UlozitDatabazi);
    EXPECT_EQ(DatabaseBytes(), before);
}

// A large file is checked beside the window; the problems come to their rows
// all the same.
TEST_F(DatabaseWindowTest, ALargeFileIsCheckedBesideTheWindow)
{
    WriteSmallDatabase();
    Start();
    FormDatabaze* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    std::vector<Work> works = NumberedWorks(70000);
    std::string large = MakeDatabase({{"Realismus", works}, {"Romantismus", {{"Dílo 7", "Autor 7", ""}}}});
    // Guards the test's own premise: if the generated works became shorter, it would fail here and
    // not at the status text below.
    ASSERT_GT(large.size(), 2u * 1024 * 1024);
    editor->OpenUnsaved(large);
    // Read before events run again, so the status must be set within OpenUnsaved itself.
    EXPECT_EQ(editor->StavKontroly->text(), QStringLiteral("Kontrola probíhá…"));
    GoToRow(editor, QStringLiteral("Okruh: Romantismus"));
    QTest::keyClick(editor->DilaTable, Qt::Key_Down);
    // Allows about 20 seconds (1000 times 20 ms). The row is already current, so its problem must
    // appear without being selected again.
    for (int i = 0; i < 1000 && !editor->ProblemDila->text().contains(QStringLiteral("Chyba")); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(editor->ProblemDila->text().contains(QStringLiteral("Realismus"))) << editor->ProblemDila->text().toStdString();
    EXPECT_TRUE(SpokenRow(editor->DilaTable).contains(QStringLiteral("Problémy: Chyba:")));
}

TEST_F(DatabaseWindowTest, ACharacterCodePage1250CannotHoldIsNamedAndSavedAsUtf8OnlyWhenChosen)
{
    WriteSmallDatabase();
    const std::string original = DatabaseBytes();
    Start();
    FormDatabaze* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    GoToRow(editor, QStringLiteral("Máj"));
    Type(editor->AutoriDila, QStringLiteral("Mácha, Karel Hynek ☺"));
    QTest::keyClick(editor->AutoriDila, Qt::Key_Return);

    // Cancel goes first because Ok writes the file; the second round saves the same edit, still
    // pending after the first.
    for (const ModalResult answer : {ModalResult::Cancel, ModalResult::Ok}) {
        messages.clear();
        answers = {answer};
        Click(editor->UlozitDatabazi);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("„☺“"))) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("„Máj“")));
        if (answer == ModalResult::Cancel) {
            EXPECT_EQ(DatabaseBytes(), original);
        }
    }
    const std::string saved = DatabaseBytes();
    EXPECT_EQ(verzant::DetectEncoding(saved), verzant::TextEncoding::Utf8);
    // These three bytes are ☺ (U+263A) in UTF-8.
    EXPECT_NE(saved.find("Karel Hynek \xE2\x98\xBA"), std::string::npos);
    // A work nobody edited is converted too: á becomes C3 A1 and ě becomes C4 9B, so the file does
    // not mix two encodings.
    EXPECT_NE(saved.find("Bylo n\xC3\xA1s p\xC4\x9Bt"), std::string::npos);
    EXPECT_EQ(TopicBox(2)->text(), QStringLiteral("Romantismus"));
}

TEST_F(DatabaseWindowTest, ClosingWithUnsavedChangesAsks)
{
    WriteSmallDatabase();
    const std::string original = DatabaseBytes();
    Start();
    FormDatabaze* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    GoToRow(editor, QStringLiteral("Máj"));
    QTest::keyClick(editor->DilaTable, Qt::Key_Delete);
    EXPECT_TRUE(editor->isWindowModified());

    answers = {ModalResult::Cancel};
    editor->close();
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].buttons, MessageButtons::SaveDiscardCancel);
    answers = {ModalResult::Discard};
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(DatabaseBytes(), original);
    // Opened again, it shows the file.
    editor = OpenEditor();
    // The discarded deletion must not survive in the editor when it is opened again.
    EXPECT_EQ(editor->CurrentBytes(), original);

    GoToRow(editor, QStringLiteral("Máj"));
    QTest::keyClick(editor->DilaTable, Qt::Key_Delete);
    answers = {ModalResult::Ok};
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_NE(DatabaseBytes(), original);
    // Romantismus lost its only work but remains a topic, so the count stays at 2.
    EXPECT_EQ(form->topicCount, 2);
}

TEST_F(DatabaseWindowTest, AnInstalledProgramWritesTheUsersOwnCopyNeverTheShippedOne)
{
    const auto bin = folder / "prefix" / "bin";
    const auto shipped = folder / "prefix" / "share" / "verzant" / "verzant.ini";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(shipped.parent_path());
    WriteSmallDatabase();
    // Moved, not copied, so that the only database left is the one under share.
    std::filesystem::rename(folder / "verzant.ini", shipped);
    const std::string original = TempFolder::ReadFile(shipped);
    Application::Instance().SetFolder(bin);
    // The temporary folder can really be written to, so the answer is forced.
    file_places::SetFolderWritableCheck([](const std::filesystem::path&) { return false; });
    Start();
    FormDatabaze* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // The first save has to create the user's copy, the second to replace it; each adds a topic,
    // so 2 become 4.
    for (int save = 0; save < 2; ++save) {
        Click(editor->PridatOkruh);
        Click(editor->UlozitDatabazi);
    }
    const auto own = PinnedFolder("XDG_DATA_HOME") / "verzant" / "verzant.ini";
    EXPECT_EQ(TempFolder::ReadFile(shipped), original);
    EXPECT_EQ(TempFolder::ReadFile(own), editor->CurrentBytes());
    // The user's copy now comes before the shipped one, so the next start would find the saved
    // changes.
    EXPECT_EQ(file_places::FindDatabase(), own);
    EXPECT_EQ(form->topicCount, 4);
    EXPECT_TRUE(std::filesystem::is_empty(bin));
}

TEST_F(DatabaseWindowTest, ASaveOnAFullDiskSaysSoAndLeavesTheFileWhole)
{
    FullDisk disk("256k");
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    WriteSmallDatabase();
    const std::string original = DatabaseBytes();
    TempFolder::WriteFile(disk.path() / "verzant.ini", original);
    Application::Instance().SetFolder(disk.path());
    Start();
    FormDatabaze* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Filled only after the program has started and the editor is open, so that the save is what
    // meets the full disk.
    ASSERT_TRUE(disk.Fill());
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Larger than anything the last bytes of the disk could hold.
        std::string larger = original;
        // At least 300 × 1024 = 307,200 bytes, more than the whole 256k disk.
        while (larger.size() < 300 * 1024)
            larger += "\r\n";
        editor->OpenUnsaved(larger);
        messages.clear();
        Click(editor->UlozitDatabazi);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains(QStringLiteral("zůstal"))) << messages[0].text.toStdString();
        EXPECT_EQ(TempFolder::ReadFile(disk.path() / "verzant.ini"), original);
        // A failed save keeps the changes marked as unsaved, so the second attempt starts from the
        // same state as the first.
        EXPECT_TRUE(editor->isWindowModified());
    }
    EXPECT_EQ(form->topicCount, 2);
    // Frees the space again so that the settings can be written when the program finishes.
    std::filesystem::remove(disk.path() / "filler");
    Finish(); // its settings go beside it, on the disk that goes away
}

TEST_F(DatabaseWindowTest, AWholeDatabaseFromElsewhereOpensAsNotSaved)
{
    WriteSmallDatabase();
    Start();
    FormDatabaze* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const std::string imported = Cp1250Lines("-*-\nŠkolní seznam\n++\nKytice\nErben\nKarel Jaromír\n");
    editor->OpenUnsaved(imported);
    // Nothing was edited, yet the content differs from the file on disk and so counts as unsaved.
    EXPECT_TRUE(editor->isWindowModified());
    EXPECT_EQ(editor->CurrentBytes(), imported);
    Click(editor->UlozitDatabazi);
    EXPECT_EQ(DatabaseBytes(), imported);
    EXPECT_EQ(TopicBox(1)->text(), QStringLiteral("Školní seznam"));
}

} // namespace
