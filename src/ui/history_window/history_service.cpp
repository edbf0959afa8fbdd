// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "history_window/history_service.h"

#include "database/title_topics.h"

#include "platform/file_places.h"
#include "platform/message_box.h"
#include "text/file_error.h"

#include <QFile>

using verzant::history::FinishedTest;
using verzant::history::HistoryStore;

verzant::history::TitleTopics TitleTopicsOfTheWorksDatabase()
{
    // Found here, on the thread that opens the store, read where it is needed.
    return [database = file_places::FindDatabase()]() -> QHash<QString, QString> {
        if (!database)
            return {};
        try {
            return verzant::TitlesInOneTopic(*database);
        } catch (const verzant::FileError&) {
            return {}; // the answers' topics stay unknown
        }
    };
}

HistoryService& HistoryService::Instance()
{
    static HistoryService service;
    return service;
}

std::filesystem::path HistoryService::Path() const
{
    return place_ ? place_() : file_places::HistoryPath();
}

void HistoryService::SetPlace(std::function<std::filesystem::path()> place)
{
    if (prepared_.valid())
        prepared_.wait();
    prepared_ = {};
    store_.reset();
    place_ = std::move(place);
}

void HistoryService::Tell(const QString& text)
{
    if (failureTold_)
        return;
    failureTold_ = true;
    ShowMessage(MessageKind::Warning, text);
}

void HistoryService::PrepareInBackground()
{
    if (store_ || prepared_.valid())
        return;
    prepared_ = std::async(std::launch::async, [path = Path(), titleTopics = TitleTopicsOfTheWorksDatabase()]() {
        try {
            // A connection of this thread's own, closed when it is done.
            verzant::history::HistoryOptions options;
            options.titleTopics = titleTopics;
            HistoryStore store(path, options);
            return Prepared{true, store.setAsidePath()};
        } catch (const verzant::FileError&) {
            return Prepared{}; // the main thread's opening tells why
        }
    });
}

HistoryStore* HistoryService::Store()
{
    if (store_)
        return store_.get();
    verzant::history::HistoryOptions options;
    options.titleTopics = TitleTopicsOfTheWorksDatabase();
    std::optional<std::filesystem::path> setAside;
    if (prepared_.valid()) {
        const Prepared prepared = prepared_.get();
        options.check = !prepared.sound;
        setAside = prepared.setAside;
    }
    try {
        store_ = std::make_unique<HistoryStore>(Path(), options);
    } catch (const verzant::FileError& error) {
        lastError_ = QString::fromStdString(error.what());
        Tell(QStringLiteral("Historii testů nelze otevřít, výsledky se neukládají.\r") + lastError_);
        return nullptr;
    }
    lastError_.clear();
    for (const auto& step : steps_)
        store_->AddRecordStep(step);
    const QString path = QFile::decodeName(store_->path().c_str());
    if (!setAside)
        setAside = store_->setAsidePath();
    if (const auto& aside = setAside) {
        ShowMessage(MessageKind::Warning,
                    QStringLiteral("Soubor historie \"%1\" byl poškozený nebo to nebyla historie.\r"
                                   "Byl přejmenován na \"%2\" a byla založena nová historie.")
                        .arg(path, QFile::decodeName(aside->c_str())));
    }
    if (store_->readOnly()) {
        failureTold_ = true; // the box below says why nothing is saved
        ShowMessage(MessageKind::Warning,
                    QStringLiteral("Historie \"%1\" pochází z novější verze programu.\r"
                                   "Lze ji jen prohlížet, výsledky testů se do ní neukládají.")
                        .arg(path));
    }
    return store_.get();
}

void HistoryService::Record(const FinishedTest& test)
{
    HistoryStore* store = Store();
    // A newer program's history was told about when it was opened.
    if (!store || store->readOnly())
        return;
    try {
        store->Record(test);
        Q_EMIT Recorded();
    } catch (const verzant::FileError& error) {
        lastError_ = QString::fromStdString(error.what());
        // The next test opens the file anew.
        store_.reset();
        Tell(QStringLiteral("Výsledek testu nebyl uložen do historie.\r") + lastError_);
    }
}

void HistoryService::AddRecordStep(HistoryStore::RecordStep step)
{
    if (store_)
        store_->AddRecordStep(step);
    steps_.push_back(std::move(step));
}

void HistoryService::Reset()
{
    if (prepared_.valid())
        prepared_.wait();
    prepared_ = {};
    store_.reset();
    steps_.clear();
    place_ = {};
    lastError_.clear();
    failureTold_ = false;
}
