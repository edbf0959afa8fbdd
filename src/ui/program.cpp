// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "class_window/form_trida.h"
#include "command_line.h"
#include "database_check_command.h"
#include "history/history_csv.h"
#include "services/history_service.h"
#include "exam_list/list_store.h"
#include "practice/practice_boxes.h"
#include "main_window/tform1.h"
#include "platform/application.h"
#include "platform/end_signals.h"
#include "platform/file_places.h"
#include "platform/guarded.h"
#include "platform/first_frame.h"
#include "platform/message_box.h"
#include "platform/start_prefetch.h"
#include "platform/translation.h"
#include "printing/paper_test_command.h"
#include "services/school_database_service.h"
#include "services/school_service.h"
#include "platform/spoken.h"
#include "school_list_command.h"
#include "services/exam_list_sending.h"
#include "school/class_report.h"
#include "school/outbox.h"
#include "school/school_config.h"
#include "school/server_error.h"
#include "text/file_error.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlDatabase>
#include <memory>
#include <optional>

namespace {

// `verzant --check [FILE]`: no window, so no display is needed.
int RunCheckCommand(const QString& file)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!file.isEmpty())
        return RunDatabaseCheck(std::filesystem::path(QFile::encodeName(file).toStdString()), out, err);
    const auto database = file_places::FindDatabase();
    if (!database) {
        err << QStringLiteral("Soubor \"verzant.ini\" nelze najít. ") << file_places::DatabaseCandidatesLine() << '\n';
        return 2;
    }
    return RunDatabaseCheck(*database, out, err);
}

// `verzant --import-seznamu LIST [-o DATABASE]`: no window, no display.
int RunImportListCommand(const CommandLineRequest::ImportList& request)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto curated = file_places::CuratedDatabases();
    if (curated.empty()) {
        err << QStringLiteral("Soubor \"verzant.ini\" nelze najít. ") << file_places::DatabaseCandidatesLine() << '\n';
        return 2;
    }
    const auto path = [](const QString& file) { return std::filesystem::path(QFile::encodeName(file).toStdString()); };
    std::optional<std::filesystem::path> output;
    if (!request.output.isEmpty())
        output = path(request.output);
    return RunSchoolListImport(path(request.list), curated, output, request.sectionsAsTopics, out, err);
}

// `verzant --tisk-testu …`: the fonts need a GUI application, which needs
// no display on the offscreen platform.
int RunPaperTestWithoutDisplay(int argc, char** argv, const CommandLineRequest& request)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::filesystem::path database;
    if (!request.database.isEmpty()) {
        database = std::filesystem::path(QFile::encodeName(request.database).toStdString());
    } else if (const auto found = file_places::FindDatabase()) {
        database = *found;
    } else {
        err << QStringLiteral("Soubor \"verzant.ini\" nelze najít. ") << file_places::DatabaseCandidatesLine() << '\n';
        return 2;
    }
    return RunPaperTestCommand(*request.paperTest, database, out, err);
}

// `verzant --export-historie FOLDER`: the history as CSV files, no display needed.
int RunExportCommand(const QString& folder)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    auto history = file_places::HistoryPath();
    // A portable copy on a medium turned read-only runs as installed; the
    // history it wrote while it could still lies beside it.
    if (const auto beside = Application::Instance().FileBeside("historie.sqlite");
        !std::filesystem::exists(history) && std::filesystem::is_regular_file(beside))
        history = beside;
    if (!std::filesystem::exists(history)) {
        err << QStringLiteral("Historie \"%1\" neexistuje.\n").arg(QFile::decodeName(history.c_str()));
        return 2;
    }
    try {
        // The export only reads: a damaged file fails it with the reason
        // rather than being set aside by a command line run.
        verzant::history::HistoryOptions options;
        options.check = false;
        options.titleTopics = TitleTopicsOfTheWorksDatabase();
        verzant::history::HistoryStore store(history, options);
        if (store.TestCount() == 0) {
            err << QStringLiteral("V historii \"%1\" není žádný test.\n").arg(QFile::decodeName(history.c_str()));
            return 2;
        }
        const auto files = verzant::history::ExportHistoryCsv(
            store, std::filesystem::path(QFile::encodeName(folder).toStdString()));
        out << QFile::decodeName(files.tests.c_str()) << '\n' << QFile::decodeName(files.answers.c_str()) << '\n';
        return 0;
    } catch (const verzant::FileError& error) {
        err << QString::fromStdString(error.what()) << '\n';
        return 1;
    }
}

// `verzant --trida`: the teacher's class window alone.
int RunClassWindow(QApplication& app)
{
    // A signal while a box is up ends the box's loop; the end it asked for
    // must not be lost in the window's own loop after it.
    const auto failed = []() { return Application::Instance().Terminated() ? 0 : 1; };
    const verzant::school::SchoolConfig config = verzant::school::LoadSchoolConfig();
    if (config.iniPath.isEmpty()) {
        ShowMessage(MessageKind::Error, verzant::school::MissingConfigText());
        return failed();
    }
    if (!config.Usable()) {
        ShowMessage(MessageKind::Error, verzant::school::BadConfigText(config.error));
        return failed();
    }
    // The connection goes before the application, which holds the SQL
    // drivers; and after the window, which uses it.
    const QString connection = QStringLiteral("verzant-class");
    const auto connectionEnd = qScopeGuard([&connection]() { QSqlDatabase::removeDatabase(connection); });
    std::unique_ptr<FormTrida> window;
    try {
        QSqlDatabase server;
        {
            const EndAtOnceWhileBlocked connecting;
            server = verzant::school::ConnectToSchool(config.connectOptions, connection);
        }
        window = std::make_unique<FormTrida>(server, file_places::FindDatabase());
    } catch (const verzant::school::ClassReportError& error) {
        ShowMessage(MessageKind::Error, QString::fromStdString(error.what()));
        return failed();
    }
    if (Application::Instance().Terminated())
        return 0;
    SetProgramIcon();
    window->show();
    return app.exec();
}

} // namespace

void AddRecordSteps(const verzant::school::SchoolConfig& school)
{
    HistoryService::Instance().AddRecordStep(verzant::practice::BoxesStep());
    // After the boxes' own step: her list's works stay due before her exam.
    HistoryService::Instance().AddRecordStep(verzant::exam_list::ListBoxesStep());
    if (school.Usable())
        HistoryService::Instance().AddRecordStep(verzant::school::OutboxStep());
}

void EndOnSignalsAndLogout(QGuiApplication& app)
{
    const auto end = []() { Application::Instance().Terminate(); };
    CatchEndSignals(end);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, end, Qt::DirectConnection);
}

int RunProgram(int argc, char** argv)
{
    SetProgramIdentity();
    std::optional<StartPrefetch> prefetch;
    std::optional<CommandLineRequest> paperTest;
    {
        // The help, the version, the check and the paper test need no display.
        QCoreApplication withoutDisplay(argc, argv);
        // Without a window system the options are judged here: Qt's own
        // would not get past the application that needs one.
        const auto request = ParseCommandLine(withoutDisplay.arguments(), WindowSystemNamed(withoutDisplay.arguments())
                                                                              ? UnknownOptions::Ignore
                                                                              : UnknownOptions::Report);
        if (request.exitCode)
            return *request.exitCode;
        if (request.check)
            return RunCheckCommand(request.checkFile);
        if (request.exportFolder)
            return RunExportCommand(*request.exportFolder);
        if (request.importList)
            return RunImportListCommand(*request.importList);
        if (request.paperTest)
            paperTest = request;
        else
            prefetch.emplace(file_places::FindDatabase());
    }
    if (paperTest)
        return RunPaperTestWithoutDisplay(argc, argv, *paperTest);
    VerzantApplication app(argc, argv);
    InstallCzechQtTranslation();
    const CommandLineRequest request = ParseCommandLine(app.arguments(), UnknownOptions::Report);
    if (request.exitCode)
        return *request.exitCode;
    Application::Instance().SetTitle(QStringLiteral("Verzant"));
    EndOnSignalsAndLogout(app);
    // Portable or installed, and so where every file of this run lies, is
    // decided here and holds until the end.
    file_places::CurrentMode();
    if (request.classWindow)
        return RunClassWindow(app);

    prefetch->WaitForFonts();
    auto form1 = std::make_unique<TForm1>(
        [&prefetch](const std::filesystem::path& database) { return prefetch->Overview(database); });
    // With the school's skola.ini, every recorded test is also queued for
    // the school's server and sent in the background, once it is written.
    const verzant::school::SchoolConfig school = verzant::school::LoadSchoolConfig();
    AddRecordSteps(school);
    SchoolService::Instance().Start(school, HistoryService::Instance().Path());
    QObject::connect(&HistoryService::Instance(), &HistoryService::Recorded, &SchoolService::Instance(),
                     &SchoolService::SendSoon);
    if (!request.quitAfterShow)
        SendStoredExamListSoon(form1->DatabasePath());
    // With skola.ini, the newest works database the school published is
    // fetched in the background and kept; a test drawn from it names its version.
    SchoolDatabaseService::Instance().Start(
        school, file_places::SchoolDatabasePath(), [form = form1.get()] { return form->TestRunning(); },
        [form = form1.get()] { RunGuarded([form] { form->DatabaseReplaced(); }); });
    const auto stopFetching = qScopeGuard([] { SchoolDatabaseService::Instance().Stop(); });
    QObject::connect(&SchoolDatabaseService::Instance(), &SchoolDatabaseService::StateChanged, form1.get(),
                     [form = form1.get()](const QString& text) {
                         SchoolService::Instance().TellStateAgain();
                         if (!text.isEmpty())
                             AnnounceNews(form, text);
                     });
    form1->SetTestRecorder([](verzant::history::FinishedTest test) {
        test.databaseVersion = SchoolDatabaseService::Instance().VersionOf(test.databasePath);
        HistoryService::Instance().Record(test);
    });
    // A missing or malformed works database ends the program here.
    if (Application::Instance().Terminated())
        return 0;
    if (!form1->isVisible())
        form1->move(form1->screen()->availableGeometry().center() - form1->rect().center());
    // The first frame does without the window icon, which is slow to read.
    if (form1->isVisible())
        SetProgramIcon();
    else
        new AfterFirstFrame(form1.get(), SetProgramIcon);
    if (request.quitAfterShow)
        QuitAfterFirstFrame(form1.get());
    else
        HistoryService::Instance().PrepareInBackground();
    form1->show();
    const int exitCode = app.exec();
    // A test the history could not take yet is written now or kept for the next run.
    HistoryService::Instance().FinishRun();
    // The sender's thread, the history's connections and its worker end
    // while the application, which holds the SQL drivers, still exists.
    SchoolService::Instance().Stop();
    HistoryService::Instance().Reset();
    return exitCode;
}
