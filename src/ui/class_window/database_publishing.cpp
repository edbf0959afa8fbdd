// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_window/database_publishing.h"

#include "database/database_check.h"
#include "platform/message_box.h"
#include "school/published_database.h"
#include "text/file_error.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QThread>
#include <QWidget>

#include <memory>

using namespace verzant::school;

namespace {

// "verze 3 z 3. 1. 2027"
QString VersionOn(const PublishedDatabase& database)
{
    // The day is taken after the change to local time, so a publishing shortly before midnight UTC
    // can show the next day.
    const QDate day = database.publishedAt.toLocalTime().date();
    return QStringLiteral("verze %1 z %2. %3. %4").arg(database.version).arg(day.day()).arg(day.month()).arg(day.year());
}

QString Count(int value) { return QLocale(QLocale::Czech).toString(value); }

} // namespace

DatabasePublishing::DatabasePublishing(QWidget* window, QString connectOptions,
                                       std::optional<std::filesystem::path> database)
    : QObject(window), connectOptions_(std::move(connectOptions)), database_(std::move(database))
{
}

DatabasePublishing::~DatabasePublishing()
{
    // Each call has its deadline; the answer no longer has a window to go to.
    if (step_) {
        // The thread's function uses this object until it has posted its answer, so it must end
        // first; only then is there surely no later answer to remove from the queue.
        step_->wait();
        delete step_;
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    }
}

// One step of the publishing: `work` runs on a new thread and returns a closure, which is queued
// back to this object's thread, where boxes may be shown. step_ is set for as long as the thread
// exists, so call this only while it is null.
void DatabasePublishing::InBackground(std::function<std::function<void()>()> work)
{
    step_ = QThread::create([this, work = std::move(work)] {
        std::function<void()> then = work();
        QMetaObject::invokeMethod(
            this,
            [this, then = std::move(then)] {
                // The answer is posted from inside the thread's function, which may still be
                // finishing; a QThread must not be deleted while it runs.
                step_->wait();
                delete step_;
                // Cleared before then() so that the closure can start the next step. If it did,
                // step_ is set again and BusyChanged(false) waits for that step's end.
                step_ = nullptr;
                then();
                if (!step_)
                    Q_EMIT BusyChanged(false);
            },
            Qt::QueuedConnection);
    });
    step_->start();
}

void DatabasePublishing::Start()
{
    if (step_)
        return;
    if (!database_) {
        ShowMessage(MessageKind::Error, QStringLiteral("Databázi děl nelze zveřejnit: tento program žádnou "
                                                       "databázi děl nenašel."));
        return;
    }
    // Shared, so that the closures of both steps hold one copy of the file. The bytes that were
    // checked are also the ones hashed and sent, even if the file changes while the question is
    // open.
    auto bytes = std::make_shared<std::string>();
    try {
        *bytes = verzant::ReadOnlyFile(*database_).ReadAll();
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QString::fromStdString(error.what()));
        return;
    }
    const verzant::CheckReport report = verzant::CheckDatabaseBytes(*bytes);
    // Only findings of the severity Error stop the publishing.
    if (const int errors = report.Count(verzant::Severity::Error); errors > 0) {
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Databázi děl nelze zveřejnit: kontrola v ní našla chyby (%1).\r"
                                   "Opravte je (verzant --check ukáže, kde jsou) a zkuste to znovu.")
                        .arg(errors));
        return;
    }
    // Sent after the local checks, so the early returns above owe no BusyChanged(false); from here
    // InBackground sends it after the last step.
    Q_EMIT BusyChanged(true);
    const QString options = connectOptions_;
    const QString file = QFile::decodeName(database_->c_str());
    // The thread works with copies of the options and the path and leaves the widgets alone;
    // whatever shows a box is in the closure it returns.
    InBackground([this, options, bytes, file, report]() -> std::function<void()> {
        const ServerAnswer<PublishedDatabase> newest = FetchNewestDatabase(options, std::nullopt, false);
        return [this, newest, options, bytes, file, report] {
            if (newest.Failed()) {
                ShowMessage(MessageKind::Error, newest.error);
                return;
            }
            const QByteArray sha256 =
                QCryptographicHash::hash(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())),
                                         QCryptographicHash::Sha256)
                    .toHex();
            // The same content is not published twice: an equal hash ends here, without a new
            // version.
            if (newest.value && newest.value->sha256 == sha256) {
                ShowMessage(MessageKind::Information,
                            QStringLiteral("Tato databáze děl je už zveřejněna jako %1.").arg(VersionOn(*newest.value)));
                return;
            }
            // With version 3 on the server the question offers 4, with none it offers 1. The
            // closing message shows the number PublishDatabase answers with, not this one.
            const int next = newest.value ? newest.value->version + 1 : 1;
            const QString now = newest.value ? QStringLiteral("Nyní je zveřejněna %1.").arg(VersionOn(*newest.value))
                                             : QStringLiteral("Zatím není zveřejněna žádná verze.");
            // The path goes in together with the other texts in one arg call, so a "%1" inside a
            // file name is not taken for a placeholder.
            const QString question = QStringLiteral("Zveřejnit databázi děl třídě jako verzi %1?\r\r"
                                                    "Soubor: %2\rZáznamů: %3, okruhů: %4.\r%5\r\r"
                                                    "Programy žáků ji načtou při svém příštím spuštění.")
                                         .arg(next)
                                         .arg(file, Count(report.records), Count(report.topics), now);
            // A refusal starts no further step, so InBackground reports the end of the work on
            // return.
            if (ShowMessage(MessageKind::Question, question, MessageButtons::OkCancel) != ModalResult::Ok)
                return;
            InBackground([options, bytes]() -> std::function<void()> {
                const ServerAnswer<int> published = PublishDatabase(options, *bytes);
                return [published] {
                    if (published.Failed())
                        ShowMessage(MessageKind::Error, published.error);
                    else
                        ShowMessage(MessageKind::Information,
                                    QStringLiteral("Databáze děl je zveřejněna jako verze %1.").arg(*published.value));
                };
            });
        };
    });
}
