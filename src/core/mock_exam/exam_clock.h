// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace verzant::mock_exam {

// The two clocks of the oral exam: the preparation, then the exam itself.
enum class ExamPhase { NotStarted, Preparation, Exam, Finished };

struct ExamDurations {
    int preparationSeconds = 20 * 60;
    int examSeconds = 15 * 60;
};

// The exam's lengths; the tests of the program set shorter ones with
// VERZANT_TEST_EXAM_CLOCK_SECONDS="preparation,exam" (each 1 to 3600).
ExamDurations DurationsOfThisRun();

// What the clock tells as time goes on.
enum class ClockEvent { OneMinuteLeft, PhaseEnded };
struct ClockNews {
    ExamPhase phase;
    ClockEvent event;
    bool operator==(const ClockNews&) const = default;
};

// The preparation runs first; when it ends, the exam begins at once. Either
// can be paused (a paused phase does not run down), the preparation can be
// cut short, and the whole rehearsal ended at any moment. Time comes from
// `now` (milliseconds of a monotonic clock), so the tests need not wait.
class ExamClock {
public:
    using Now = std::function<std::int64_t()>;
    ExamClock(ExamDurations durations, Now now);

    // The preparation begins.
    void Start();
    void Pause();
    void Resume();
    // The student is ready before the preparation's end: the exam begins.
    void EndPreparation();
    // Ends the rehearsal where it is.
    void Finish();

    // What happened since the last call, in order: one minute left and the
    // end of each phase, each once. A phase of a minute or less gets no
    // one-minute warning; a jump over a warning and its phase's end tells
    // only the end.
    std::vector<ClockNews> Update();

    ExamPhase phase() const { return phase_; }
    bool paused() const { return paused_; }
    // Of the running phase, rounded up to a whole second; 0 outside one.
    int SecondsLeft() const;
    // The time the phase ran (pauses not counted), in whole seconds.
    int SecondsUsed(ExamPhase phase) const;
    const ExamDurations& durations() const { return durations_; }

private:
    std::int64_t PhaseMs(ExamPhase phase) const;
    std::int64_t ElapsedMs() const;
    // Runs the phases on to now, keeping what happened for Update.
    void Advance();
    // Ends the running phase after `used` ms of it; the next begins at that moment.
    void EndPhase(std::int64_t used);

    ExamDurations durations_;
    Now now_;
    ExamPhase phase_ = ExamPhase::NotStarted;
    bool paused_ = false;
    bool warned_ = false;
    std::int64_t phaseStart_ = 0;  // when the running phase began
    std::int64_t pausedMs_ = 0;    // pauses of the running phase before the current one
    std::int64_t pauseStart_ = 0;
    std::int64_t preparationUsedMs_ = 0;
    std::int64_t examUsedMs_ = 0;
    std::vector<ClockNews> news_; // not yet taken by Update
};

// "19 minut 5 sekund", "1 minuta", "2 sekundy": a span in words.
QString SpanText(int seconds);
// "19:05": the clock's face.
QString ClockFace(int seconds);
// "Do konce přípravy zbývá 19 minut 5 sekund." and so on for each phase.
QString TimeLeftSentence(ExamPhase phase, int secondsLeft);

} // namespace verzant::mock_exam
