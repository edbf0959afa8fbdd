// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mock_exam_window/form_zkouska.h"

#include "history/test_log.h"
#include "mock_exam/exam_sheet.h"
#include "mock_exam/rehearsals.h"
#include "platform/controls.h"
#include "platform/form_keys.h"
#include "platform/guarded.h"
#include "platform/message_box.h"
#include "platform/spoken.h"
#include "platform/window_place.h"
#include "practice/leitner.h"
#include "services/history_service.h"
#include "text/file_error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using verzant::mock_exam::ClockEvent;
using verzant::mock_exam::ClockNews;
using verzant::mock_exam::ExamPhase;
using verzant::mock_exam::ExamWork;

namespace {

// Multiplies baseFontSize_ when VelkePismo is checked. It is an upper bound: ApplyTextSize steps
// down from it until the layout fits the screen.
constexpr double kLargeText = 1.8;
// Applied on top of the text scale: a 10 pt base gives a 30 pt clock normally and 54 pt at the
// full 1.8.
constexpr double kClockText = 3.0;
constexpr QSize kNormalSize(760, 560);
// Compared in Tick with the milliseconds since the last SaveProgress, whatever caused that save.
constexpr qint64 kSaveEveryMs = 15'000;

// A phase with no running clock gives a null string, so callers ask for a name only after
// Running() has said yes.
QString PhaseName(ExamPhase phase)
{
    switch (phase) {
    case ExamPhase::Preparation:
        return QStringLiteral("Příprava");
    case ExamPhase::Exam:
        return QStringLiteral("Zkouška");
    case ExamPhase::NotStarted:
    case ExamPhase::Finished:
        break;
    }
    return {};
}

// Empty fields are skipped, so no stray separator appears. With all three empty the result is
// empty, which LosovatClick tests before adding a full stop.
QString WorkFacts(const ExamWork& work)
{
    QStringList facts;
    if (!work.authors.isEmpty())
        facts.append(work.authors);
    if (!work.genre.isEmpty())
        facts.append(work.genre);
    if (!work.group.isEmpty())
        facts.append(work.group);
    return facts.join(QStringLiteral(" · "));
}

} // namespace

// The form keeps a reference to history, which must therefore outlive it. With Qt::Window it is a
// window of its own although it has an owner.
FormZkouska::FormZkouska(QWidget* owner, HistoryService& history, WorksSource works)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , history_(history)
    , works_(std::move(works))
{
    setObjectName(QStringLiteral("FormZkouska"));
    setWindowTitle(QStringLiteral("Zkouška nanečisto"));
    setFont(DefaultFont());
    // pointSize() is -1 for a font set in pixels, and the scaling needs a positive base, hence the
    // fallback of 10.
    baseFontSize_ = font().pointSize() > 0 ? font().pointSize() : 10;
    resize(kNormalSize);
    // Started once and never restarted: the exam clock and lastSaveMs_ both measure on this timer,
    // so restarting it would shift a rehearsal under way.
    elapsed_.start();
    random_.SeedFromClock();

    DiloZkousky = new QLabel(QStringLiteral("Dílo ještě není vylosováno."), this);
    DiloZkousky->setObjectName(QStringLiteral("DiloZkousky"));
    DiloZkousky->setWordWrap(true);
    DiloZkousky->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AutorZkousky = new QLabel(this);
    AutorZkousky->setObjectName(QStringLiteral("AutorZkousky"));
    AutorZkousky->setWordWrap(true);
    CasZkousky = new QLabel(this);
    CasZkousky->setObjectName(QStringLiteral("CasZkousky"));
    CasZkousky->setAccessibleName(QStringLiteral("Čas zkoušky"));
    CasZkousky->setAlignment(Qt::AlignCenter);
    // Its font follows the width (FitClockToWidth), so it never widens the window.
    CasZkousky->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    OsnovaZkousky = new QGroupBox(QStringLiteral("Osnova zkoušky"), this);
    OsnovaZkousky->setObjectName(QStringLiteral("OsnovaZkousky"));
    auto* sheet = new QVBoxLayout(OsnovaZkousky);
    const auto& parts = verzant::mock_exam::ExamSheet();
    // The index ties three things together: the sheet's part, its box in casti and the Alt+digit
    // shortcut. The sheet may not have more parts than casti has places, and SaveProgress relies
    // on the same order when it looks up the keys.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto* part = new QCheckBox(QStringLiteral("&%1 %2").arg(i + 1).arg(parts[i].caption), OsnovaZkousky);
        part->setObjectName(QStringLiteral("OsnovaCast%1").arg(i + 1));
        part->setAccessibleName(parts[i].caption);
        sheet->addWidget(part);
        casti[i] = part;
        // A tick is written at once, with ended bound to false. Before the first draw SaveProgress
        // returns early, as there is no rehearsal id yet.
        connect(part, &QCheckBox::toggled, this, Guarded(this, &FormZkouska::SaveProgress, false));
    }
    sheet->addStretch(1);

    Losovat = new QPushButton(QStringLiteral("&Vylosovat dílo"), this);
    Losovat->setObjectName(QStringLiteral("Losovat"));
    Pozastavit = new QPushButton(QStringLiteral("&Pozastavit"), this);
    Pozastavit->setObjectName(QStringLiteral("Pozastavit"));
    Pozastavit->setToolTip(QStringLiteral("Pozastavit a pokračovat lze i klávesou F7"));
    ZacitZkousku = new QPushButton(QStringLiteral("Začít &zkoušku"), this);
    ZacitZkousku->setObjectName(QStringLiteral("ZacitZkousku"));
    ZacitZkousku->setToolTip(QStringLiteral("Ukončí přípravu dříve"));
    Ukoncit = new QPushButton(QStringLiteral("&Ukončit zkoušku"), this);
    Ukoncit->setObjectName(QStringLiteral("Ukoncit"));
    VelkePismo = new QPushButton(QStringLiteral("V&elké písmo"), this);
    VelkePismo->setObjectName(QStringLiteral("VelkePismo"));
    VelkePismo->setCheckable(true);
    Stav = new QLabel(this);
    Stav->setObjectName(QStringLiteral("Stav"));
    Stav->setWordWrap(true);
    Zavrit = new TBitBtn(this, "Zavrit", 0, 0, 100, 25);
    Zavrit->setKind(TBitBtn::Kind::Cancel);
    Zavrit->setText(QStringLiteral("Zavřít okno"));

    // The work and the sheet scroll where large text leaves them no room;
    // the clock and the buttons stay in view.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ZkouskaObsah"));
    auto* work = new QVBoxLayout;
    work->addWidget(DiloZkousky);
    work->addWidget(AutorZkousky);
    work->addStretch(1);
    auto* middle = new QHBoxLayout(content);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addLayout(work, 3);
    middle->addWidget(OsnovaZkousky, 2);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ZkouskaSvitek"));
    // The scroll area is no tab stop itself; the focus goes straight to the boxes inside it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // content was made without a parent; from here the scroll area owns it.
    scroll->setWidget(content);
    KeepFocusInView(scroll);
    // Two rows of three: room for large text on a small screen.
    auto* buttons = new QGridLayout;
    const std::array<QWidget*, 6> row = {Losovat, Pozastavit, ZacitZkousku, Ukoncit, VelkePismo, Zavrit};
    // Index 4, VelkePismo, lands in row 4 / 3 = 1 and column 4 % 3 = 1.
    for (std::size_t i = 0; i < row.size(); ++i)
        buttons->addWidget(row[i], static_cast<int>(i) / 3, static_cast<int>(i) % 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(CasZkousky);
    layout->addLayout(buttons);
    layout->addWidget(Stav);

    // Qt orders only widgets of the same window, so this must come after content has been put into
    // the scroll area. Each call starts from the widget the previous one ended with; a gap would
    // break the chain. The boxes come between Ukoncit and VelkePismo, unlike their place on the
    // screen.
    setTabOrder(Losovat, Pozastavit);
    setTabOrder(Pozastavit, ZacitZkousku);
    setTabOrder(ZacitZkousku, Ukoncit);
    setTabOrder(Ukoncit, casti[0]);
    for (std::size_t i = 1; i < casti.size(); ++i)
        setTabOrder(casti[i - 1], casti[i]);
    setTabOrder(casti.back(), VelkePismo);
    setTabOrder(VelkePismo, Zavrit);

    ticker_ = new QTimer(this);
    ticker_->setObjectName(QStringLiteral("TimerZkousky"));
    // Five ticks a second keep the shown second close to the real one. The timer is started by a
    // draw and stopped by EndRehearsal.
    ticker_->setInterval(200);

    new FormKeys(this);
    connect(Zavrit, &TBitBtn::Click, this, &QWidget::close);
    connect(Losovat, &QPushButton::clicked, this, Guarded(this, &FormZkouska::LosovatClick));
    connect(Pozastavit, &QPushButton::clicked, this, Guarded(this, &FormZkouska::PozastavitClick));
    connect(ZacitZkousku, &QPushButton::clicked, this, Guarded(this, &FormZkouska::ZacitZkouskuClick));
    connect(Ukoncit, &QPushButton::clicked, this, Guarded(this, &FormZkouska::UkoncitClick));
    connect(VelkePismo, &QPushButton::clicked, this, Guarded(this, &FormZkouska::VelkePismoClick));
    connect(ticker_, &QTimer::timeout, this, Guarded(this, &FormZkouska::Tick));
    // F6 says the time left as in a timed test; F7 and Pause pause and go on.
    auto* timeKey = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(timeKey, &QShortcut::activated, this, Guarded(this, &FormZkouska::SpeakTimeLeft));
    for (const Qt::Key key : {Qt::Key_F7, Qt::Key_Pause}) {
        auto* pauseKey = new QShortcut(QKeySequence(key), this);
        connect(pauseKey, &QShortcut::activated, this, Guarded(this, &FormZkouska::PozastavitClick));
    }

    // These need the layout and all the widgets above. The fit to the screen comes last, when the
    // text size has settled how small the window can be.
    ApplyTextSize();
    ShowClock();
    ShowButtons();
    FitIntoScreen(this);
}

FormZkouska::~FormZkouska() = default;

// Stays true while paused, as a pause leaves the phase as it is. After the end clock_ is kept for
// the summary, so a non-null clock_ alone does not mean that a rehearsal is under way.
bool FormZkouska::Running() const
{
    return clock_ && (clock_->phase() == ExamPhase::Preparation || clock_->phase() == ExamPhase::Exam);
}

void FormZkouska::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, such as a restore from the taskbar; those
    // leave the window's place and the focus alone.
    if (!event->spontaneous()) {
        FitIntoScreen(this);
        if (!Running())
            FocusWithFrame(Losovat);
    }
    QWidget::showEvent(event);
}

void FormZkouska::Say(const QString& news)
{
    // Said where the focus is: the student's place in the window stays.
    QWidget* focused = focusWidget();
    // With no focused widget the news is attached to the clock label instead.
    AnnounceNews(focused ? focused : CasZkousky, news);
}

// Draws a work and starts its preparation clock. The list is read and the draw made before any
// state of the previous rehearsal is replaced, so an early return leaves its clock and ticks as
// they were. Trouble with the history does not stop the rehearsal: it is collected in problem, and
// the rehearsal runs without being kept.
void FormZkouska::LosovatClick()
{
    if (Running())
        return;
    verzant::mock_exam::DrawList list;
    try {
        // Without a source the list stays empty and the branch for an empty list answers.
        if (works_)
            list = works_();
    } catch (const verzant::FileError& error) {
        Stav->setText(QStringLiteral("Maturitní seznam nelze načíst: ") + QString::fromStdString(error.what()));
        Say(Stav->text());
        return;
    }
    // works, and work further down, refer into list, which must live to the end of the method.
    const std::vector<ExamWork>& works = list.works;
    if (works.empty()) {
        Stav->setText(QStringLiteral("Váš maturitní seznam je prázdný: díla vyberte v nabídce Maturita, Můj maturitní seznam."));
        Say(Stav->text());
        return;
    }
    const QString user = verzant::history::LoginName();
    const QDate today = verzant::practice::Today();
    verzant::history::HistoryStore* store = history_.Store();
    std::vector<verzant::mock_exam::PastDraw> past;
    QString problem;
    // If the history cannot be read, past stays empty and the draw goes on without knowing the
    // earlier ones.
    if (store) {
        try {
            past = verzant::mock_exam::PastDraws(verzant::mock_exam::Rehearsals(store->database(), user));
        } catch (const verzant::FileError& error) {
            problem = QString::fromStdString(error.what());
        }
    } else {
        problem = history_.lastError();
    }
    // Gives an index into works, or nothing when no work is left to draw today. The empty list was
    // dealt with above, so the message below can speak of works already drawn.
    const auto drawn = verzant::mock_exam::DrawExamWork(works, past, today, random_);
    if (!drawn) {
        Stav->setText(QStringLiteral("Dnes už byla vylosována všechna díla vašeho seznamu (%1). "
                                     "Další zkouška nanečisto půjde zítra.")
                          .arg(works.size()));
        Say(Stav->text());
        return;
    }
    const ExamWork& work = works[*drawn];
    // Cleared before the new record is tried: if that fails or is skipped, a leftover id would
    // send this rehearsal's progress into the previous record.
    rehearsalId_.clear();
    // An earlier problem keeps its own message.
    if (store && store->readOnly() && problem.isEmpty())
        problem = QStringLiteral("historie je z novější verze programu, je otevřena jen pro čtení.");
    // A failed read of the past draws also keeps the new rehearsal out of the history, since
    // problem is then set.
    if (store && problem.isEmpty()) {
        try {
            rehearsalId_ = verzant::mock_exam::BeginRehearsal(store->database(), user, work,
                                                              QDateTime::currentDateTimeUtc(), today);
        } catch (const verzant::FileError& error) {
            problem = QString::fromStdString(error.what());
        }
    }
    for (QCheckBox* part : casti) {
        // Without the blocker, unticking a box would call SaveProgress while rehearsalId_ is
        // already the new one and clock_ still the old one, and the previous rehearsal's times
        // would be written into the new record.
        const QSignalBlocker quiet(part);
        part->setChecked(false);
    }
    DiloZkousky->setText(work.title);
    AutorZkousky->setText(WorkFacts(work));
    // The clock reads its time through this form. That holds because the form owns the clock and
    // declares elapsed_ before clock_, so elapsed_ is destroyed later.
    clock_ = std::make_unique<verzant::mock_exam::ExamClock>(verzant::mock_exam::DurationsOfThisRun(),
                                                            [this] { return elapsed_.elapsed(); });
    // Must run before ShowClock and ShowButtons, which take what they show from the phase.
    clock_->Start();
    ticker_->start();
    QStringList notes;
    // A list that breaks the rules is still drawn from; the student is only told.
    if (!list.valid)
        notes.append(QStringLiteral("Váš seznam zatím nesplňuje pravidla: u maturity by se losovalo z celého "
                                    "školního seznamu."));
    if (!problem.isEmpty())
        notes.append(QStringLiteral("Zkouška se neuloží do historie: ") + problem);
    // With no notes this clears the line. That also removes an older failure message, which
    // EndRehearsal would otherwise take for one of this rehearsal.
    Stav->setText(notes.join(u' '));
    ShowClock();
    ShowButtons();
    if (!rehearsalId_.isEmpty())
        Q_EMIT RehearsalKept();
    // ShowButtons has just enabled the boxes and disabled Losovat, so the focus can move now. It
    // moves before Say, which speaks at the focused widget.
    FocusWithFrame(casti[0]);
    const QString facts = WorkFacts(work);
    Say(QStringLiteral("Vylosováno: ") + work.title + QStringLiteral(". ") +
        (facts.isEmpty() ? QString() : facts + QStringLiteral(". ")) + QStringLiteral("Příprava začíná, ") +
        verzant::mock_exam::SpanText(clock_->durations().preparationSeconds) + u'.');
}

// Toggles between pause and going on; the button, F7 and the Pause key all come here.
void FormZkouska::PozastavitClick()
{
    if (!Running())
        return;
    if (clock_->paused()) {
        clock_->Resume();
        Say(QStringLiteral("Pokračuje %1.").arg(PhaseName(clock_->phase()).toLower()));
    } else {
        // The clock is stopped before Tick collects its news. Tick may end the rehearsal, so
        // Running() is asked again before the pause is announced.
        clock_->Pause();
        Tick(); // a phase that ran out just before is told first
        if (Running())
            Say(QStringLiteral("Pozastaveno. ") + verzant::mock_exam::TimeLeftSentence(clock_->phase(),
                                                                                       clock_->SecondsLeft()));
    }
    // Shows the change at once rather than at the next tick, including the caption that switches
    // to "Pokračovat".
    ShowClock();
    ShowButtons();
    SaveProgress(false);
}

void FormZkouska::ZacitZkouskuClick()
{
    // Also covers the time before the first draw, when clock_ is null.
    if (!clock_ || clock_->phase() != ExamPhase::Preparation)
        return;
    // The news of this change is spoken below. Say comes after ShowButtons because that disables
    // this very button, and the news should go where the focus then is.
    clock_->EndPreparation();
    ShowClock();
    ShowButtons();
    SaveProgress(false);
    Say(QStringLiteral("Příprava ukončena. Začíná zkouška, %1.")
            .arg(verzant::mock_exam::SpanText(clock_->durations().examSeconds)));
}

void FormZkouska::UkoncitClick()
{
    if (!Running())
        return;
    // EndRehearsal expects a finished clock: its ShowClock and ShowButtons would otherwise still
    // show a running exam.
    clock_->Finish();
    EndRehearsal(QStringLiteral("Zkouška ukončena."));
}

// The common ending for the button, the clock running out and closing the window. The caller sees
// to it that the clock is past its last phase.
void FormZkouska::EndRehearsal(const QString& news)
{
    ticker_->stop();
    // Saved before the summary is shown, as a failed write puts its message into Stav and the
    // check below must find it there.
    SaveProgress(true);
    ShowClock();
    ShowButtons();
    Losovat->setText(QStringLiteral("&Vylosovat další dílo"));
    // For example "Zkouška ukončena. Probráno 3 ze 7 částí osnovy.", followed by the time used in
    // both phases.
    const QString summary = news + u' ' + CoveredText() +
                            QStringLiteral(" Příprava trvala %1, zkouška %2.")
                                .arg(verzant::mock_exam::SpanText(clock_->SecondsUsed(ExamPhase::Preparation)),
                                     verzant::mock_exam::SpanText(clock_->SecondsUsed(ExamPhase::Exam)));
    // A write that failed stays in view; the list's word was told at the draw.
    if (!Stav->text().contains(QStringLiteral("neuloží")))
        Stav->setText(summary);
    // ShowButtons has disabled the pause, start and end buttons, so the focus may have been lost;
    // Losovat is enabled again and can take it. A focus on a ticked part stays.
    if (!focusWidget() || !focusWidget()->isEnabled())
        FocusWithFrame(Losovat);
    Say(summary);
}

// Counts the boxes as they are now, so parts ticked after the end show up when F6 is pressed.
QString FormZkouska::CoveredText() const
{
    int covered = 0;
    for (const QCheckBox* part : casti)
        covered += part->isChecked() ? 1 : 0;
    return QStringLiteral("Probráno %1 ze %2 částí osnovy.").arg(covered).arg(casti.size());
}

// Turns the clock's news into speech, saving and the ending, then refreshes the display. Also
// called directly by PozastavitClick.
void FormZkouska::Tick()
{
    if (!clock_)
        return;
    for (const ClockNews& news : clock_->Update()) {
        // Says exactly 60 seconds, as a tick may come a little after the minute mark.
        if (news.event == ClockEvent::OneMinuteLeft) {
            Say(verzant::mock_exam::TimeLeftSentence(news.phase, 60));
        } else if (news.phase == ExamPhase::Preparation) {
            // The change of phase is kept at once, without waiting for the periodic save.
            SaveProgress(false);
            Say(QStringLiteral("Příprava skončila. Začíná zkouška, %1.")
                    .arg(verzant::mock_exam::SpanText(clock_->durations().examSeconds)));
        } else {
            // EndRehearsal has stopped the timer, saved and redrawn everything, so the rest of the
            // tick is skipped.
            EndRehearsal(QStringLiteral("Zkouška skončila."));
            return;
        }
    }
    // The time so far is kept now and then: a program ended in the middle
    // leaves the rehearsal as far as it came.
    if (Running() && elapsed_.elapsed() - lastSaveMs_ >= kSaveEveryMs)
        SaveProgress(false);
    ShowClock();
    ShowButtons();
}

void FormZkouska::SpeakTimeLeft()
{
    // Three cases: nothing drawn yet, the exam over, and a running clock, where a pause is added
    // to the time left.
    if (!clock_ || clock_->phase() == ExamPhase::NotStarted)
        Say(QStringLiteral("Zkouška nanečisto neběží. Dílo vylosujete tlačítkem Vylosovat dílo."));
    else if (!Running())
        Say(QStringLiteral("Zkouška skončila. ") + CoveredText());
    else
        Say(verzant::mock_exam::TimeLeftSentence(clock_->phase(), clock_->SecondsLeft()) +
            (clock_->paused() ? QStringLiteral(" Pozastaveno.") : QString()));
}

// Before the first draw it shows the full preparation time, after the end a closing text, and in
// between the phase with its time left.
void FormZkouska::ShowClock()
{
    QString face;
    if (!clock_ || clock_->phase() == ExamPhase::NotStarted) {
        face = QStringLiteral("Příprava %1").arg(
            verzant::mock_exam::ClockFace(verzant::mock_exam::DurationsOfThisRun().preparationSeconds));
    } else if (Running()) {
        face = PhaseName(clock_->phase()) + u' ' + verzant::mock_exam::ClockFace(clock_->SecondsLeft());
        if (clock_->paused())
            face += QStringLiteral("\n(pozastaveno)");
    } else {
        face = QStringLiteral("Konec zkoušky");
    }
    // Ticks come several times a second but the face changes once a second at most while it runs;
    // the label and its description are touched only on a change.
    if (CasZkousky->text() != face) {
        CasZkousky->setText(face);
        // The description carries the time in words for the screen reader.
        CasZkousky->setAccessibleDescription(
            Running() ? verzant::mock_exam::TimeLeftSentence(clock_->phase(), clock_->SecondsLeft()) : face);
    }
}

void FormZkouska::ShowButtons()
{
    const bool running = Running();
    Losovat->setEnabled(!running);
    Pozastavit->setEnabled(running);
    // running is tested first because clock_ may be null.
    Pozastavit->setText(running && clock_->paused() ? QStringLiteral("&Pokračovat") : QStringLiteral("&Pozastavit"));
    ZacitZkousku->setEnabled(running && clock_->phase() == ExamPhase::Preparation);
    Ukoncit->setEnabled(running);
    // The boxes open with the first draw and stay open after the end, so covered parts can still
    // be ticked.
    for (QCheckBox* part : casti)
        part->setEnabled(clock_ != nullptr);
}

// Writes the ticked parts and the seconds used to the record made at the draw. Does nothing for a
// rehearsal the history could not take.
void FormZkouska::SaveProgress(bool ended)
{
    if (rehearsalId_.isEmpty() || !clock_)
        return;
    // Noted before the attempt, so after a failure Tick tries again in 15 seconds rather than five
    // times a second.
    lastSaveMs_ = elapsed_.elapsed();
    verzant::history::HistoryStore* store = history_.Store();
    if (!store)
        return;
    verzant::mock_exam::RehearsalProgress progress;
    const auto& parts = verzant::mock_exam::ExamSheet();
    // The stable key of a part is stored, not its caption; casti and the sheet share their order.
    for (std::size_t i = 0; i < casti.size(); ++i)
        if (casti[i]->isChecked())
            progress.parts.append(QLatin1String(parts[i].key));
    progress.preparationSeconds = clock_->SecondsUsed(ExamPhase::Preparation);
    progress.examSeconds = clock_->SecondsUsed(ExamPhase::Exam);
    try {
        // An end time is passed only when the rehearsal ends; otherwise the argument is empty.
        verzant::mock_exam::SaveRehearsal(store->database(), rehearsalId_, progress,
                                          ended ? std::optional(QDateTime::currentDateTimeUtc()) : std::nullopt);
        Q_EMIT RehearsalKept();
    } catch (const verzant::FileError& error) {
        // EndRehearsal looks for the word "neuloží" in this text to keep the failure in view.
        // Change the wording here and in LosovatClick together with that check.
        Stav->setText(QStringLiteral("Zkouška se neuloží do historie: ") + QString::fromStdString(error.what()));
    }
}

void FormZkouska::VelkePismoClick()
{
    // The button has already changed its state when the click arrives. The text size goes first:
    // when large text is switched off, the layout's minimum must shrink before the window can
    // return to its normal size.
    ApplyTextSize();
    // Large text is for a class: the window takes the screen, as far as it has one.
    if (VelkePismo->isChecked())
        resize(std::max(width(), 1600), std::max(height(), 1000));
    else
        resize(kNormalSize);
    FitIntoScreen(this);
}

void FormZkouska::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The label's new width may now call for a smaller clock font, or allow a larger one.
    FitClockToWidth();
}

void FormZkouska::FitClockToWidth()
{
    // The clock is as large as its text size asks, unless the window is
    // narrower: then as large as the width takes.
    QFont clock = CasZkousky->font();
    // Starts from the wanted size, not the present one, so a clock shrunk earlier grows back when
    // the window is widened.
    clock.setPointSizeF(clockPointSize_);
    // A fixed text is measured, so the size does not jump as the digits change.
    const QString widest = QStringLiteral("Příprava 20:00");
    // Kept at 1 or more, as a label not yet laid out or very narrow would give zero or less.
    const int room = std::max(1, CasZkousky->width() - 8);
    // The size shrinks in proportion: wanted at 30 pt, needing 400 pixels with 200 free, the clock
    // gets 15 pt. It does not go below 8 pt.
    const int wanted = QFontMetrics(clock).horizontalAdvance(widest);
    if (wanted > room)
        clock.setPointSizeF(std::max(8.0, clockPointSize_ * room / wanted));
    // Setting a font starts a new layout, so an unchanged one is left alone.
    if (clock != CasZkousky->font())
        CasZkousky->setFont(clock);
}

void FormZkouska::SetTextScale(double scale)
{
    QFont text = DefaultFont();
    text.setPointSizeF(baseFontSize_ * scale);
    setFont(text);
    QFont title = text;
    title.setBold(true);
    title.setPointSizeF(baseFontSize_ * scale * 1.6);
    DiloZkousky->setFont(title);
    QFont clock = text;
    clock.setBold(true);
    // Remembered separately because FitClockToWidth may give the label a smaller font.
    clockPointSize_ = baseFontSize_ * scale * kClockText;
    clock.setPointSizeF(clockPointSize_);
    CasZkousky->setFont(clock);
}

void FormZkouska::ApplyTextSize()
{
    // Large text as large as the screen lets the window be: at 200 % on a
    // small screen the full size would leave it.
    const QSize room = screen() ? screen()->availableGeometry().size() - QSize(16, 48) : QSize(1 << 20, 1 << 20);
    double scale = VelkePismo->isChecked() ? kLargeText : 1.0;
    // Tries a scale, measures and steps down by 0.1. It always ends: scale 1.0 is accepted even if
    // it does not fit.
    for (;;) {
        SetTextScale(scale);
        // Brings the layout up to date with the new fonts; without it the minimum size could still
        // be that of the previous scale.
        layout()->activate();
        const QSize needed = layout()->totalMinimumSize();
        if (scale <= 1.0 || (needed.width() <= room.width() && needed.height() <= room.height()))
            break;
        scale = std::max(1.0, scale - 0.1);
    }
    // SetTextScale has set the clock to its full size, which the present width may not take.
    FitClockToWidth();
}

void FormZkouska::closeEvent(QCloseEvent* event)
{
    // Zavrit also comes here through close(), so the question is asked in one place.
    if (Running()) {
        // Esc is near at hand; a rehearsal under way ends only when asked.
        if (ShowMessage(MessageKind::Question,
                        QStringLiteral("Zkouška nanečisto ještě běží.\rOpravdu ji chcete ukončit a zavřít okno?"),
                        MessageButtons::OkCancel) != ModalResult::Ok) {
            // Ignoring the event keeps the window open and the rehearsal going.
            event->ignore();
            return;
        }
        // Finished and saved as ended before the window closes, just as with the end button.
        clock_->Finish();
        EndRehearsal(QStringLiteral("Zkouška ukončena."));
    }
    QWidget::closeEvent(event);
}
