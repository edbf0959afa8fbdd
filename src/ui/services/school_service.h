// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "school/outbox.h"
#include "school/school_config.h"
#include "school/school_sender.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>

// Sending the history to the school's server, for the whole run: nothing at
// all without skola.ini. Started once at the program's start; every recorded
// test is queued in the history's outbox and sent on the link's thread.
class SchoolService : public QObject {
    Q_OBJECT
public:
    static SchoolService& Instance();
    ~SchoolService() override;

    // With a usable skola.ini, sends what waits in the history's outbox, now
    // and after every recorded test (AddRecordSteps queues them), and tries
    // again with the policy while anything waits.
    void Start(const verzant::school::SchoolConfig& config, const std::filesystem::path& historyFile,
               verzant::school::RetryPolicy retries = {});
    // Ends the sending (the link's thread ends).
    void Stop();

    // Whether this run sends to a school at all (skola.ini exists).
    bool Configured() const { return !config_.iniPath.isEmpty(); }
    // Whether it sends (skola.ini is usable).
    bool Sending() const { return link_ != nullptr; }
    // After a recorded test, or asked in the history window: send what
    // waits now, in the background.
    void SendSoon();
    // Her exam list (its JSON) goes to the school with the next round; at
    // every start and after every change. Nothing without a usable skola.ini.
    void SendExamList(const QByteArray& payload);

    // The line the history window shows; empty without skola.ini.
    QString StateText(const verzant::school::OutboxState& state) const;

Q_SIGNALS:
    void StateChanged(const verzant::school::OutboxState& state);

private:
    SchoolService();

    verzant::school::SchoolConfig config_;
    std::unique_ptr<verzant::school::SchoolLink> link_;
};
