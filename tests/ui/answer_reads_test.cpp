// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How often one answer or one skip opens the works database and the test
// file, counted by the kernel (inotify): once each, and once in all when the
// test file is the works database.
#include "form_fixture.h"

#include "platform/controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The opens of one file from now on, by any process.
class FileOpens {
public:
    explicit FileOpens(const std::filesystem::path& file)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(fd_, 0) << errno;
        // The closes keep the opens apart: the kernel merges an event with an
        // equal one queued just before it.
        EXPECT_GE(::inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0) << file << ' ' << errno;
    }
    ~FileOpens() { ::close(fd_); }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // The opens since the last call.
    int Take()
    {
        int opens = 0;
        alignas(inotify_event) std::array<char, 4096> events{};
        for (;;) {
            const ssize_t size = ::read(fd_, events.data(), events.size());
            if (size <= 0)
                return opens;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
};

struct ReadsCase {
    const char* name;
    int topicsTicked; // of the two, from the first
    bool skip; // a skip instead of an answer
    int databaseOpens;
    int testFileOpens; // when the test file is another file
};

class AnswerReadsTest : public FormFixture, public ::testing::WithParamInterface<ReadsCase> {};

TEST_P(AnswerReadsTest, EachFileOpenedOnce)
{
    const ReadsCase& c = GetParam();
    WriteDatabase({{"První okruh", NumberedWorks(30)}, {"Druhý okruh", NumberedWorks(30, 31)}});
    Start();
    for (int topic = 1; topic <= c.topicsTicked; ++topic)
        TopicBox(topic)->setChecked(true);
    Click(form->SpeedButton2);
    const auto database = folder / "verzant.ini";
    const bool ownTestFile = form->testFile.path != database;
    ASSERT_EQ(ownTestFile, c.testFileOpens > 0);
    FileOpens databaseOpens(database);
    std::optional<FileOpens> testFileOpens;
    if (ownTestFile)
        testFileOpens.emplace(form->testFile.path);
    // Several in a row, so that a title remembered wrongly from one pass
    // would show in the next.
    for (int i = 0; i < 3; ++i) {
        const QString before = form->Panel1->text();
        if (c.skip) {
            Click(form->Button1);
        } else {
            Answer(QStringLiteral("Autor ") + before.mid(5));
        }
        ASSERT_NE(form->Panel1->text(), before);
        EXPECT_EQ(databaseOpens.Take(), c.databaseOpens) << i;
        if (testFileOpens) {
            EXPECT_EQ(testFileOpens->Take(), c.testFileOpens) << i;
        }
    }
    EXPECT_EQ(form->drawnCount, c.skip ? 1 : 4);
    EXPECT_EQ(form->goodCount, c.skip ? 0 : 3);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Tests, AnswerReadsTest,
                         ::testing::Values(ReadsCase{"AnswerEveryTopic", 2, false, 1, 0},
                                           ReadsCase{"AnswerOneTopic", 1, false, 1, 1},
                                           ReadsCase{"SkipEveryTopic", 2, true, 1, 0},
                                           ReadsCase{"SkipOneTopic", 1, true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
