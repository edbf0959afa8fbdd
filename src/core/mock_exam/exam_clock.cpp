// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "mock_exam/exam_clock.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace verzant::mock_exam {

namespace {

// Runs a two-phase countdown from timestamps instead of ticks: each reading is worked out from
// phaseStart_, pausedMs_ and now_. Advance moves the phase on when its time has run out; Update,
// Pause and Finish call it, and the events it finds wait in news_ until Update hands them out.
// SecondsLeft and SecondsUsed only read, so a phase that has run out stays the current one until
// one of those calls. The free functions at the end turn seconds into Czech text.
constexpr std::int64_t kMinuteMs = 60'000;

// "1 minuta", "3 minuty", "5 minut".
QString Counted(int count, const char16_t* one, const char16_t* few, const char16_t* many)
{
    // The Czech noun has one form for 1, another for 2 to 4 and a third for the rest, 0 included:
    // 0 minut, 4 minuty, 22 minut.
    const char16_t* noun = count == 1 ? one : count >= 2 && count <= 4 ? few : many;
    return QString::number(count) + u' ' + QString::fromUtf16(noun);
}

} // namespace

ExamDurations DurationsOfThisRun()
{
    ExamDurations durations;
    const QStringList given = qEnvironmentVariable("VERZANT_TEST_EXAM_CLOCK_SECONDS").split(u',');
    // An unset variable splits into one empty entry and fails this test. The pair is taken as a
    // whole or not at all: "5,abc" leaves both defaults.
    if (given.size() == 2) {
        bool preparationOk = false;
        bool examOk = false;
        const int preparation = given[0].trimmed().toInt(&preparationOk);
        const int exam = given[1].trimmed().toInt(&examOk);
        if (preparationOk && examOk && preparation > 0 && exam > 0 && preparation <= 3600 && exam <= 3600)
            durations = {preparation, exam};
    }
    return durations;
}

ExamClock::ExamClock(ExamDurations durations, Now now)
    : durations_(durations)
    , now_(std::move(now))
{
}

std::int64_t ExamClock::PhaseMs(ExamPhase phase) const
{
    return 1000LL * (phase == ExamPhase::Preparation ? durations_.preparationSeconds : durations_.examSeconds);
}

std::int64_t ExamClock::ElapsedMs() const
{
    if (phase_ != ExamPhase::Preparation && phase_ != ExamPhase::Exam)
        return 0;
    // A pause freezes the reading at its start: begun at 0, with 2000 ms of earlier pauses and
    // paused at 10000, the phase has run 8000 ms however long the pause lasts.
    const std::int64_t until = paused_ ? pauseStart_ : now_();
    return std::max<std::int64_t>(0, until - phaseStart_ - pausedMs_);
}

void ExamClock::Start()
{
    if (phase_ != ExamPhase::NotStarted)
        return;
    phase_ = ExamPhase::Preparation;
    phaseStart_ = now_();
}

void ExamClock::Pause()
{
    if (paused_ || (phase_ != ExamPhase::Preparation && phase_ != ExamPhase::Exam))
        return;
    // A phase that ran out before the pause ends first.
    Advance();
    if (phase_ == ExamPhase::Finished)
        return;
    // Advance may have just moved from the preparation to the exam; then it is the exam that is
    // paused.
    paused_ = true;
    pauseStart_ = now_();
}

void ExamClock::Resume()
{
    if (!paused_)
        return;
    paused_ = false;
    // Adding the whole pause lets ElapsedMs go on from the value it was frozen at.
    pausedMs_ += now_() - pauseStart_;
}

void ExamClock::EndPhase(std::int64_t used)
{
    // The end is placed by the phase's own time, not by the moment it was noticed. A preparation
    // of 1200 s begun at 0 with 30 s of pauses ends at 1230 s; noticed at 1240 s, the exam has
    // already run for 10 s.
    const std::int64_t endedAt = phaseStart_ + pausedMs_ + used;
    if (phase_ == ExamPhase::Preparation) {
        preparationUsedMs_ = used;
        phase_ = ExamPhase::Exam;
    } else {
        examUsedMs_ = used;
        phase_ = ExamPhase::Finished;
    }
    phaseStart_ = endedAt;
    // Pauses and the warning belong to one phase, so the next starts without them.
    pausedMs_ = 0;
    paused_ = false;
    warned_ = false;
}

// Puts no PhaseEnded in news_: the caller asked for this end, and only Advance reports ends.
void ExamClock::EndPreparation()
{
    if (phase_ != ExamPhase::Preparation)
        return;
    const std::int64_t used = ElapsedMs();
    if (paused_) {
        // The exam begins now, not when the pause began.
        Resume();
    }
    EndPhase(used);
    // Replaces the start EndPhase worked out, so the exam gets its full length from this call.
    phaseStart_ = now_();
}

void ExamClock::Finish()
{
    if (phase_ == ExamPhase::NotStarted) {
        phase_ = ExamPhase::Finished;
        return;
    }
    if (phase_ == ExamPhase::Finished)
        return;
    // A phase already over is closed with its full length first, and time past the preparation's
    // end counts for the exam. The news stays for the next Update.
    Advance();
    if (phase_ == ExamPhase::Finished)
        return;
    // Has to be read before phase_ changes, since ElapsedMs gives 0 once the phase is Finished.
    const std::int64_t used = ElapsedMs();
    if (phase_ == ExamPhase::Preparation)
        preparationUsedMs_ = used;
    else
        examUsedMs_ = used;
    phase_ = ExamPhase::Finished;
    paused_ = false;
}

std::vector<ClockNews> ExamClock::Update()
{
    Advance();
    return std::exchange(news_, {});
}

void ExamClock::Advance()
{
    std::vector<ClockNews>& news = news_;
    // One call may cross both ends: with 20 and 15 minutes, a first call 36 minutes after the
    // start reports two ends and leaves the clock Finished.
    while ((phase_ == ExamPhase::Preparation || phase_ == ExamPhase::Exam) && !paused_) {
        const std::int64_t length = PhaseMs(phase_);
        const std::int64_t elapsed = ElapsedMs();
        if (elapsed >= length) {
            news.push_back({phase_, ClockEvent::PhaseEnded});
            EndPhase(length);
            continue;
        }
        // A phase of 1200 s warns from 1140 s on. warned_ keeps later calls from warning again.
        if (!warned_ && length > kMinuteMs && length - elapsed <= kMinuteMs) {
            warned_ = true;
            news.push_back({phase_, ClockEvent::OneMinuteLeft});
        }
        break;
    }
}

int ExamClock::SecondsLeft() const
{
    if (phase_ != ExamPhase::Preparation && phase_ != ExamPhase::Exam)
        return 0;
    const std::int64_t left = std::max<std::int64_t>(0, PhaseMs(phase_) - ElapsedMs());
    // Rounding up shows 0 only when nothing is left: 1 ms gives 1, 1001 ms gives 2.
    return static_cast<int>((left + 999) / 1000);
}

int ExamClock::SecondsUsed(ExamPhase phase) const
{
    std::int64_t used = 0;
    if (phase == phase_)
        used = ElapsedMs();
    else if (phase == ExamPhase::Preparation)
        used = preparationUsedMs_;
    else if (phase == ExamPhase::Exam)
        used = examUsedMs_;
    // Rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
    return static_cast<int>((used + 500) / 1000);
}

QString SpanText(int seconds)
{
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    QStringList parts;
    if (minutes > 0)
        parts.append(Counted(minutes, u"minuta", u"minuty", u"minut"));
    // Zero seconds are left out after minutes but kept when alone: 60 gives "1 minuta", 0 gives "0
    // sekund".
    if (rest > 0 || minutes == 0)
        parts.append(Counted(rest, u"sekunda", u"sekundy", u"sekund"));
    return parts.join(u' ');
}

QString ClockFace(int seconds)
{
    // Only the seconds are padded, and minutes do not roll over into hours: 65 gives 1:05, 3600
    // gives 60:00.
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString TimeLeftSentence(ExamPhase phase, int secondsLeft)
{
    switch (phase) {
    case ExamPhase::Preparation:
        return QStringLiteral("Do konce přípravy zbývá ") + SpanText(secondsLeft) + u'.';
    case ExamPhase::Exam:
        return QStringLiteral("Do konce zkoušky zbývá ") + SpanText(secondsLeft) + u'.';
    case ExamPhase::NotStarted:
        return QStringLiteral("Zkouška ještě nezačala.");
    case ExamPhase::Finished:
        break;
    }
    return QStringLiteral("Zkouška skončila.");
}

} // namespace verzant::mock_exam
