// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the construction from the works database, the end of the program,
// and the window events that are not tied to a test.
#include "main_window/tform1.h"

#include "build_settings.h"
#include "database/works_scans.h"
#include "engine/grading.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/file_places.h"
#include "platform/guarded.h"
#include "platform/message_box.h"
#include "platform/shown_text.h"
#include "text/file_error.h"
#include "text/text_encoding.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

std::filesystem::path TForm1::TestFilePath() const
{
    return testFileName == QLatin1String("aktualni.ini") ? file_places::SubsetPath() : DatabasePath();
}

QList<QCheckBox*> TForm1::TopicBoxes() const
{
    QList<QCheckBox*> boxes;
    for (QObject* child : GroupBox3->children())
        if (auto* box = qobject_cast<QCheckBox*>(child))
            boxes.append(box);
    return boxes;
}

void TForm1::FormCreate()
{
    try {
        Construct();
    } catch (const verzant::FileError& error) {
        if (restarting)
            throw;
        // The window is not complete: the start ends as without a database.
        RefuseToStart(QString::fromUtf8(error.what()));
    }
}

void TForm1::RefuseToStart(const QString& reason)
{
    ShowMessage(MessageKind::Error, reason + QStringLiteral("\rProgram nemůže být spuštěn."));
    Application::Instance().Terminate();
}

// The topics' boxes and their counts, from the database's overview.
void TForm1::BuildTopicPanel(const verzant::DatabaseOverview& overview)
{
    topicCount = 0;
    QWidget* previous = BitBtn3;
    const verzant::TextEncoding encoding = verzant::DetectFileEncoding(databasePath_);
    CheckBoxHeights boxHeights;
    for (const std::string& name : overview.topicNames) {
        ++topicCount;
        auto* box = new QCheckBox(ShownText(verzant::DecodeText(name, encoding)), GroupBox3);
        box->setGeometry(8, 16 * topicCount, 340, boxHeights.Of(box));
        box->show();
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, pouzivat_cas);
    setTabOrder(pouzivat_cas, SpeedButton1);

    countPanel = new TPanel(GroupBox3, "countPanel", 330, 10, 25, 17 * topicCount);
    SetHint(countPanel, QStringLiteral("Počet děl v okruhu"));
    countPanel->setSpokenAsList(QStringLiteral("Počty děl v okruzích"));
    // Each label is made with its count, so that its text is measured
    // once, and only the first label of each count measures it: a
    // database of many topics has hundreds of them.
    // Black on grey: silver on grey could not be read (2.2:1).
    QPalette countColours = countPanel->palette();
    for (const auto role : {QPalette::Window, QPalette::Base})
        countColours.setColor(role, QColor(128, 128, 128));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        countColours.setColor(role, Qt::black);
    const std::vector<int>& counts = overview.worksPerTopic;
    const QList<QCheckBox*> boxes = TopicBoxes();
    QHash<QString, QSize> labelSizes;
    // The panel grows where it would cut a count: one of four digits is
    // wider than its 25 pixels (the trailing space may go), and with one
    // to three topics the last label reaches below its 17 pixels a topic.
    QSize room = countPanel->size();
    for (int topic = 1; topic <= topicCount; ++topic) {
        const int count = counts[static_cast<std::size_t>(topic - 1)];
        const QString caption = verzant::CountLabelText(count);
        const auto measured = labelSizes.constFind(caption);
        TLabel* label = nullptr;
        if (measured == labelSizes.cend()) {
            label = new TLabel(countPanel, "", 1, 16 * topic - 9, caption);
            labelSizes.insert(caption, label->size());
            QString digits = caption;
            while (digits.endsWith(u' '))
                digits.chop(1);
            room.setWidth(std::max(room.width(), label->x() + label->fontMetrics().horizontalAdvance(digits) + 1));
        } else {
            label = new TLabel(countPanel, "", 1, 16 * topic - 9, caption, *measured);
        }
        room.setHeight(std::max(room.height(), label->y() + label->height()));
        label->setPalette(countColours);
        label->setAutoFillBackground(true);
        label->setAccessibleName(boxes.value(topic - 1)->text() + QStringLiteral(": ") +
                                 verzant::WorkCountText(count));
        // The box says its count too, as the Tab reaches it.
        boxes.value(topic - 1)->setAccessibleDescription(verzant::WorkCountText(count));
    }
    // Wider to the left: its right edge stays.
    const QRect panel = countPanel->geometry();
    countPanel->setGeometry(panel.right() + 1 - room.width(), panel.top(), room.width(), room.height());
    countPanel->show();

    GroupBox3->resize(GroupBox3->width(), verzant::TopicGroupHeight(topicCount));
}

void TForm1::DatabaseReplaced()
{
    // The ticks stay with their topics' names; the boxes and counts are built anew.
    QStringList ticked;
    for (QCheckBox* box : TopicBoxes()) {
        if (box->isChecked())
            ticked.append(box->text());
    }
    if (const auto found = file_places::FindDatabase())
        databasePath_ = *found;
    qDeleteAll(TopicBoxes());
    delete countPanel;
    countPanel = nullptr;
    BuildTopicPanel(overviewSource_(databasePath_));
    for (QCheckBox* box : TopicBoxes())
        box->setChecked(ticked.contains(box->text()));
}

void TForm1::Construct()
{
    for (int slot = 1; slot <= 20; ++slot)
        slots[slot] = {};
    shownSlot = 0;
    mayClose = false;
    confirmOnClose = true;
    skippedCount = 0;
    hasTopics = false;
    int checkedCount = 0;
    std::optional<verzant::DatabaseOverview> overview; // first start only
    Application::Instance().SetHintHidePause(8000);
    testEvaluated = false;

    if (!restarting) {
        const auto found = file_places::FindDatabase();
        if (!found) {
            ShowMessage(MessageKind::Error,
                        QStringLiteral("Soubor \"verzant.ini\" nelze najít.\rProgram nemůže být spuštěn.\r") +
                            file_places::DatabaseCandidatesLine());
            Application::Instance().Terminate();
            return;
        }
        databasePath_ = *found;
        const auto& database = databasePath_;

        // The questions of the first start share one pass over the file.
        overview = overviewSource_(database);
        BuildTopicPanel(*overview);

        ReadSettings();
        for (QCheckBox* box : TopicBoxes())
            if (box->isChecked())
                ++checkedCount;

        if (checkedCount == topicCount)
            SpeedButton1->setText(QStringLiteral("ODoznačit vše"));
        settingsRead = true;
    }

    if (Image1->isVisible())
        Image1->update();
    drawnCount = 0;
    goodCount = 0;
    badCount = 0;

    const auto database = DatabasePath();
    if (!(overview ? overview->hasRecordMarker : verzant::ContainsRecordMarker(database))) {
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Vaše databáze obsahuje neplatný formát.\rProgram Verzant nemůže být spuštěn.\r\r") +
                        (build_settings::HasWebSite()
                             ? QStringLiteral("Platnou databázi najdete na Internetu:\r") +
                                   build_settings::DatabasePageAddress
                             : QStringLiteral("Platnou databázi vložte do složky:\r") +
                                   QDir::toNativeSeparators(file_places::EditedDatabaseFolder())));
        Application::Instance().Terminate();
        if (restarting)
            close();
        return;
    }
    if (overview ? overview->hasTopicHeader : verzant::ContainsTopicHeader(database))
        hasTopics = true;

    if (!hasTopics) {
        for (QCheckBox* box : TopicBoxes()) {
            box->setChecked(true);
            box->setEnabled(false);
        }
        SpeedButton1->hide();
        show();
        ShowMessage(MessageKind::Information,
                    QStringLiteral("Vaše databáze nepodporuje rozdělení na okruhy.\rKe zkoušení proto budou "
                                   "použita všechna díla.\rOdkaz na novou databázi najdete v okně O programu."));
    }

    // One seed for the whole run; a restart goes on with the same sequence.
    if (!restarting) {
        random_.SeedFromClock();
        FocusTopicPanel();
    }
    Application::Instance().SetTitle(windowTitle());
}

void TForm1::FormDestroy()
{
    // The subset file goes also when the settings cannot be saved, and one
    // report names every file that could not be written or deleted.
    QStringList failures;
    const auto attempt = [&failures](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& error) {
            failures.append(ErrorReportText(error));
        }
    };
    if (settingsRead)
        attempt([this]() { WriteSettings(); });
    attempt([]() { verzant::RemoveFileIfPresent(file_places::SubsetPath()); });
    if (!failures.isEmpty())
        throw std::runtime_error(failures.join(u'\r').toStdString());
}

void TForm1::FormActivate()
{
    Image1->repaint();
}

void TForm1::Label9DblClick()
{
    if (build_settings::HasWebSite())
        ShellOpen(build_settings::WebPageAddress);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    if (!Application::Instance().Terminated())
        RunGuarded([this, &canClose]() { FormCloseQuery(this, canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing the main window ends the program, whatever else is open.
    Application::Instance().Terminate();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Qt shows the focus frame only after a key moved the focus; the
        // topic panel is worked by keys, so its frame shows from the start.
        if (Panel2->isVisible() && Panel2->isAncestorOf(focusWidget()))
            setAttribute(Qt::WA_KeyboardFocusChange);
        RunGuarded([this]() { FormActivate(); });
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Edit2 || watched == LabeledEdit1) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        RunGuarded([this, key]() { Edit2KeyDown(key); });
    }
    return QMainWindow::eventFilter(watched, event);
}
