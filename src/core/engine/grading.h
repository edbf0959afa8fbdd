// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace verzant {

// School grade 1 (best) to 5 for the number of good answers out of 20.
int GradeFor(int goodCount);
// The same grade for a test of `works` works (fewer than 20 in a practice
// test): the borders are taken in proportion, 18, 16, 14 and 12 of 20.
int GradeFor(int goodCount, int works);

// What a shorter test's summary says it was taken over: "z 1 díla", "z 7 děl".
QString OutOfWorksText(int works);

// "0 %" without a good answer, else good * 100 / drawn with one decimal
// (halves rounded up, always a "."), then " %".
QString PercentText(int goodCount, int drawnCount);

// "Čas do konce testu: M minut[a|y] S sekund."
QString TimeLeftText(int secondsLeft);

// Text of a topic's count label: " ", padding to width 4, the count, " ".
QString CountLabelText(int count);

// A number of works in words: "1 dílo", "3 díla", "28 děl".
QString WorkCountText(int count);

// Height of the topic group box for the number of topics.
int TopicGroupHeight(int topicCount);

// The number of works in a test: 20, or fewer when the test file holds fewer.
inline constexpr int kTestLength = 20;
inline int TestLength(int worksInTest) { return worksInTest < kTestLength ? worksInTest : kTestLength; }

// Skips allowed so far: a skip is possible while skipped + 21 < worksInTest.
inline bool SkipAllowed(int skippedCount, int worksInTest) { return skippedCount + 21 < worksInTest; }

} // namespace verzant
