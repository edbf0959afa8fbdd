// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/school_service.h"

#include "platform/sql_drivers.h"
#include "school/school_sender.h"

using verzant::school::OutboxState;

SchoolService& SchoolService::Instance()
{
    static SchoolService service;
    return service;
}

SchoolService::SchoolService() = default;
SchoolService::~SchoolService() = default;

void SchoolService::Start(const verzant::school::SchoolConfig& config, const std::filesystem::path& historyFile,
                          verzant::school::RetryPolicy retries)
{
    Stop();
    config_ = config;
    if (!config_.Usable())
        return;
    // The sender's thread and the history's check thread both use Qt SQL.
    LoadSqlDriversOnThisThread();
    link_ = std::make_unique<verzant::school::SchoolLink>(historyFile, config_.connectOptions, retries);
    connect(link_.get(), &verzant::school::SchoolLink::StateChanged, this, &SchoolService::StateChanged);
    // Tests left from an earlier run go now.
    link_->SendSoon();
}

void SchoolService::Stop()
{
    link_.reset();
    config_ = {};
}

void SchoolService::SendSoon()
{
    if (link_)
        link_->SendSoon();
}

void SchoolService::SendExamList(const QByteArray& payload)
{
    if (link_)
        link_->SendExamListSoon(payload);
}

QString SchoolService::StateText(const OutboxState& state) const
{
    if (config_.iniPath.isEmpty())
        return {};
    if (!config_.error.isEmpty())
        return QStringLiteral("Do školy se neodesílá: %1").arg(config_.error);
    // A connection that does not check the server is said on a line of its own.
    const QString weak = verzant::school::WeakSslText(config_);
    const QString afterState = weak.isEmpty() ? QString() : u'\n' + weak;
    QStringList parts;
    if (state.waiting == 0 && state.rejected == 0 && state.lastError.isEmpty())
        return QStringLiteral("Odesláno do školy") + afterState;
    if (state.waiting > 0)
        parts.append(QStringLiteral("Čeká na odeslání: %1").arg(state.waiting));
    if (state.rejected > 0)
        parts.append(QStringLiteral("Odmítnuto serverem: %1").arg(state.rejected));
    if (!state.lastError.isEmpty())
        parts.append(state.lastError);
    return parts.join(QStringLiteral(" – ")) + afterState;
}
