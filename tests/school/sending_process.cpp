// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A student's program as the school's server sees it: records one test in a
// history of its own and sends it through the program's link (its thread,
// its retries), then stays open until it is ended, as the program does
// after a test. Prints "sent" when the outbox is empty.
//
//   verzant_sending_process HISTORY CONNECT-OPTIONS USER-NAME
#include "history/history_store.h"
#include "sample_school_test.h"
#include "school/outbox.h"
#include "school/school_sender.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    const std::filesystem::path history = arguments[1].toStdString();
    {
        verzant::history::HistoryStore store(history);
        verzant::school::QueueEveryRecordedTest(store);
        store.Record(SampleTest(arguments[3], 12, QDateTime::currentDateTimeUtc()));
    }
    verzant::school::SchoolLink link(history, arguments[2]);
    QObject::connect(&link, &verzant::school::SchoolLink::StateChanged, &app,
                     [](const verzant::school::OutboxState& state) {
                         if (state.waiting == 0 && state.rejected == 0) {
                             std::puts("sent");
                             std::fflush(stdout);
                         }
                     });
    link.SendSoon();
    return app.exec();
}
