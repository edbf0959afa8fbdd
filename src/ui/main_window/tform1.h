// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "about_window/about_state.h"
#include "database/works_scans.h"
#include "engine/answer_and_draw.h"
#include "engine/judging_choice.h"
#include "engine/answers.h"
#include "engine/random_source.h"
#include "engine/test_rules.h"
#include "history/test_log.h"
#include "results_window/results_lines.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class FormKeys;
class TBevel;
class TBitBtn;
class TForm3;
class TForm4;
class FormHistorie;
class FormDatabaze;
class FormMujSeznam;
class FormZkouska;
class TImage;
class TLabel;
class TPageScroller;
class TPanel;
class TSpeedButton;
class TTimer;
class WindowShape;

namespace verzant {
class IniFile;
}

// One answer slot of the real mode: the work and the answer given for it.
struct zaznam2 {
    QString title;
    QString surname;
    QString firstName;
};

// The file a test draws its works from; every draw reads it from the start.
struct TestFile {
    std::filesystem::path path;
    bool open = false;
};

// The name filters of the picture dialog, the first one chosen.
QStringList PictureDialogFilters();

// The main window. It owns the whole state of the program: the controls of its
// form, the state of the running test, and a handler for every event. The
// methods are split into files by concern: main_window_controls.cpp (the form),
// form1_startup.cpp, form1_topics.cpp, form1_drawing.cpp, form1_answers.cpp,
// form1_ending.cpp, form1_settings.cpp, form1_look.cpp and form1_windows.cpp.
class TForm1 : public QMainWindow {
public:
    // Answers the start-up questions about the works database in one pass;
    // the program passes one that may have made that pass already.
    using OverviewSource = std::function<verzant::DatabaseOverview(const std::filesystem::path&)>;

    explicit TForm1(OverviewSource overviewSource = verzant::ScanOverview);
    ~TForm1() override;

    // The results and the about window, built hidden on first use: nobody
    // sees them before the main window's first frame.
    TForm3* resultsWindow();
    TForm4* aboutWindow();

    // The random source of the draws, seeded once at start.
    verzant::RandomSource& random() { return random_; }

    // Receives every test at its evaluation, once, whatever ended it; the
    // program hands it to the history.
    using TestRecorder = std::function<void(const verzant::history::FinishedTest&)>;
    void SetTestRecorder(TestRecorder recorder) { recorder_ = std::move(recorder); }
    // The history window, built on first use.
    FormHistorie* historyWindow();
    // The works editor, built on first use.
    FormDatabaze* databaseWindow();
    // The works database was saved or replaced: the topic panel and its
    // counts are built again from the file the program finds now.
    void DatabaseReplaced();
    // The window of her list for the oral exam, built on first use.
    FormMujSeznam* myListWindow();

    // --- controls of the form, under their design names ---
    TImage* Image1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label6;
    TLabel* Label8;
    TLabel* Label9;
    TBevel* Bevel1;
    TLabel* Label10;
    TLabel* Label12;
    TLabel* Label14;
    TSpeedButton* vpred;
    TSpeedButton* vzad;
    TBitBtn* BitBtn4;
    QLineEdit* Edit2;
    TBitBtn* BitBtn1;
    TPanel* Panel1;
    QGroupBox* GroupBox1;
    TLabel* Label5;
    TLabel* dobrych;
    TLabel* Label7;
    TLabel* spatnych;
    TLabel* Label11;
    TBevel* Bevel2;
    TBevel* Bevel3;
    QPushButton* Button2;
    QGroupBox* GroupBox2;
    TLabel* Label4;
    TLabel* ZKolikaDel; // under the grade of a practice test: over how many works
    QListWidget* ListBox2;
    QLineEdit* LabeledEdit1;
    TLabel* LabeledEdit1Label;
    TBitBtn* BitBtn2;
    QPushButton* Button1;
    TBitBtn* BitBtn3;
    TPanel* Panel2;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    TSpeedButton* SpeedButton3;
    TSpeedButton* TiskTestu;
    TLabel* Label13;
    TBevel* Bevel4;
    QCheckBox* pouzivat_cas;
    TPageScroller* PageScroller1;
    QGroupBox* GroupBox3;
    TTimer* Timer1;

    // --- menu ---
    QMenuBar* MainMenu1;
    QMenu* Nastaven1;
    QMenu* Skiny1;
    QAction* Zmnit1;
    QAction* fit;
    QAction* pouzivat;
    QAction* Pekreslit1;
    QMenu* Okruhy2;
    QAction* zmenit_okruhy1;
    QAction* UpravitDatabazi1; // the works editor; off while a test runs
    QAction* Zobrazit1;
    QAction* ShowCount;
    QAction* NepouzivatJmeno;
    QAction* HlasitPocty1;
    QAction* TolerantniHodnoceni1;
    QAction* JmenoStudenta1; // the student's name on the print-outs
    QAction* Rounded;
    QAction* Chyby1;
    QMenu* Md1;
    QActionGroup* modeGroup;
    QAction* Klasick1;
    QAction* Reln1;
    QMenu* Historie1;
    QAction* MojeVysledky1;
    QAction* ProcvicitChyby1;
    QMenu* Maturita1;
    QAction* MujSeznam1;
    QAction* ProcvicitSeznam1; // also in Historie1, beside ProcvicitChyby1
    QAction* ZkouskaNanecisto1; // the rehearsal of the oral exam
    QAction* Oprogramu1;

    // --- event handlers ---
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void Label9DblClick();
    // topics
    void SpeedButton1Click();
    void SpeedButton2Click(QObject* Sender);
    void SpeedButton3Click();
    void TiskTestuClick();
    void zmenit_okruhy1Click();
    void Zobrazit1Click();
    void Program1Click();
    // drawing
    void Button1Click();
    // answers and modes
    void BitBtn1Click();
    void vzadClick();
    void vpredClick();
    void Edit2KeyDown(int key);
    void Klasick1Click();
    void Reln1Click();
    // ending
    void Timer1Timer(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);
    // secondary windows
    void Button2Click();
    void Chyby1Click();
    void BitBtn2Click();
    void Oprogramu1Click();
    void MojeVysledky1Click();
    void UpravitDatabazi1Click();
    void ZkouskaNanecisto1Click();
    // settings
    void ShowCountClick();
    void NepouzivatJmenoClick();
    // look
    void Zmnit1Click();
    void fitClick();
    void pouzivatClick();
    void Pekreslit1Click();
    void RoundedClick();

    // practice
    void Historie1Show();
    void ProcvicitChyby1Click();
    void OpakovatChybyClick();
    void Maturita1Show();
    void MujSeznam1Click();
    void ProcvicitSeznam1Click();

    // Draws the next work, or evaluates the test when all are drawn.
    void Losuj();
    // Evaluates the running test.
    void Vyhodnoceni();

    // --- test state ---
    int drawnCount = 0;
    int goodCount = 0;
    int badCount = 0;
    int skippedCount = 0;
    QString currentTitle;
    QString testFileName;
    QString endTarget;
    bool restarting = false;
    bool testEvaluated = false;
    bool hasTopics = false;
    bool mayClose = false;
    bool confirmOnClose = true;
    bool browsed = false;
    std::vector<bool> topicSelected;
    TestFile testFile;
    int worksInDatabase = 0;
    int worksInTest = 0;
    int titlesInTest = 0; // the draw's range: a title of several records is one
    std::array<zaznam2, 21> slots; // slots[1] .. slots[20]; slots[0] is unused
    int shownSlot = 0;
    QString modeName;
    // A test of the ticked topics or a practice test (TestRules).
    verzant::TestRules testRules;
    int topicCount = 0;
    TPanel* countPanel = nullptr;
    std::unique_ptr<verzant::IniFile> settings;
    // The start never read the settings (the database was missing), so the
    // controls hold their built-in states, which must not overwrite them.
    bool settingsRead = false;
    // The file last chosen in the picture dialog during this run.
    QString pictureDialogFileName;
    QString pictureDialogInitialDir;

    // The works database found at the first start.
    std::filesystem::path DatabasePath() const { return databasePath_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // While the topic panel covers the window, Tab stays on the panel.
    bool focusNextPrevChild(bool next) override;

private:
    // The construction proper; FormCreate answers a database that cannot be
    // read at the first start.
    void Construct();
    // Shows why the program cannot start, and ends it.
    void RefuseToStart(const QString& reason);
    void CreateControls();
    void CreateMenu();
    void ConnectHandlers();

    // The first control of the topic panel that can take the focus gets it.
    void FocusTopicPanel();
    void BuildTopicPanel(const verzant::DatabaseOverview& overview);
    void CollectTopics();
    void PrepareTest();
    // Sets topicSelected and testFileName from the ticks; false when no topic
    // is ticked.
    bool ChooseTestFile();
    // Writes the test subset file and counts the works of the test. Runs at
    // the click, before anything on the window changes, so that a start that
    // cannot write or read its files leaves the window as it was.
    void PrepareTestFile();
    void CheckTypedAnswer();
    // False when the work's record is gone from the works database: the
    // answer is then not judged.
    bool CheckStoredAnswer(int index, QString title, QString surname, QString firstName);
    // Stores the entries on screen into a slot.
    void StoreShownEntries(int slot);
    // The number the number label shows, without its period.
    int ShownNumber() const;
    void Navigate(int step);
    // Judges one answer: counts it, shows the count and writes the
    // wrong-answer line of a bad one. Nothing, and nothing counted, when no
    // record of the work is left in the works database. drawFollows: see
    // LookUpAuthorsOf.
    std::optional<verzant::Judgement> JudgeAnswerFor(int number, const QString& lookupTitle,
                                                     const QString& lineTitle, const QString& surname,
                                                     const QString& firstName, bool drawFollows = false);
    // Judges every slot that holds a title, from slot 1 upwards; the number
    // of works not judged because their record is gone.
    int JudgeStoredSlots();
    // Every author of the works database, for the tolerant judging.
    verzant::Authors EveryAuthor();
    // Appends a note under the results lists: an answer tolerant judging accepts.
    void AddFormNote(const QString& note);
    // The two options of the judging change only between tests.
    void SetJudgingOptionsEnabled(bool enabled);
    // After answers are judged: the next draw (which evaluates a test whose
    // works are all drawn), or, when some of the works are gone from the
    // database, the early end with the works judged.
    void GoOnAfterJudging(int worksGone);
    // "The works database changed" for works gone before their answer was judged.
    static QString WorksGoneReason(int worksGone);
    // Ends a test by the clock or by the user: marks both result lists and
    // evaluates with every work not answered counted as bad.
    void EndBeforeTheLastWork(const QString& marker);
    // The draw can find no further work: the real mode's stored answers are
    // judged, then the test ends early.
    void EndDrawing(const QString& reason);
    // Says why the test ends before all its works are judged, then evaluates
    // the drawnCount works judged.
    void EndEarly(const QString& reason);
    void SetModeMenuEnabled(bool enabled);
    // The confirm button's description: what Enter does in the shown state.
    void DescribeConfirmButton();
    // The tag the clock starts from: one more than the seconds of a timed test.
    static int ClockStartTag();
    // Says the time left of a timed test (F6), the focus staying where it is.
    void SpeakTimeLeft();
    // Gives the focus back where the user works: the surname field, or the outcome.
    void FocusWhereTheUserWorks();
    // Starts a practice test over the given titles that stand in the works
    // database (and in a selected topic), the first given asked first. A test
    // that is running is left alone.
    void StartPractice(const QStringList& titles, const std::vector<bool>& topics);
    // The caption of the title bar for the kind of test.
    void ShowTestKind();
    // Takes works gone from the works database out of the boxes.
    void ForgetPracticeWorks(const QStringList& titles);
    // Offers "Opakovat chyby" in the results window.
    void SetMissesToRepeat(bool available);
    // Keeps the missed and skipped works of the test just evaluated.
    void NoteMisses(const verzant::history::FinishedTest& test);
    // The user's works due for practice today, the ones due longest first.
    QStringList DueTitles() const;
    QStringList MyListTitles() const;
    // The ticks of the topic panel, topic 1 first.
    std::vector<bool> TickedTopics() const;
    // A test is drawn and not yet evaluated.
    bool TestRunning() const;
    void ReadSettings();
    // Shows the count panel exactly when "Zobrazovat počet děl" is checked.
    void ShowCountPanelAsChecked();
    void WriteSettings();
    void SetWindowShape(bool rounded);
    void LoadBackground(const QString& path);

    std::filesystem::path TestFilePath() const;
    // Every author of the title in the works database; nothing when no
    // record holds it. With drawFollows, the same pass may read the next
    // draw's title (AnswerAndDraw).
    std::optional<verzant::Authors> LookUpAuthorsOf(const QString& title, bool drawFollows = false);
    // The draw's number for the next attempt: a title of the test file.
    int NextDrawIndex();
    // The results lines and the about window's state live here and reach
    // the window when it exists.
    void AddWrongAnswerLine(const QString& line);
    void AppendSkippedLine(const QString& line);
    void ClearResultsLines();
    // What the evaluation shows, kept for the results' print-out.
    void KeepResultsSummary();
    void SetDatabaseLinkAvailable(bool available);
    QList<QCheckBox*> TopicBoxes() const;

    // The record of the running test, handed to recorder_ at the evaluation.
    void BeginTestLog();
    void HandOverFinishedTest(int grade);
    // The work on screen, drawn but not answered when the test ended.
    void LogWorkLeftOnScreen();

    verzant::history::TestLog testLog_;
    verzant::history::TestEnd testEnd_ = verzant::history::TestEnd::LastWork;
    TestRecorder recorder_;
    FormHistorie* historyForm_ = nullptr;
    FormDatabaze* databaseForm_ = nullptr;
    QPointer<FormMujSeznam> myListForm_;
    FormZkouska* examForm_ = nullptr;
    TForm3* Form3 = nullptr;
    TForm4* Form4 = nullptr;
    ResultsLines resultsLines_;
    AboutState aboutState_;
    FormKeys* keys_ = nullptr;
    WindowShape* shape_ = nullptr;
    verzant::RandomSource random_;
    verzant::AnswerAndDraw answerAndDraw_;
    QStringList lastMisses_; // of the test last evaluated, in the order they came
    std::filesystem::path databasePath_;
    OverviewSource overviewSource_;
    // The verdict on the answer just judged, spoken before what comes next.
    QString countsToSpeak_;
    // The kind of test, spoken with its first work.
    QString startToSpeak_;
    verzant::JudgingChoice judging_;
};
