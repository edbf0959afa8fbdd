// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printout_job.h"

#include "platform/message_box.h"
#include "printing/page_printer.h"
#include "text/file_error.h"

#include <QEventLoop>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <exception>
#include <memory>

using printing::PaintResult;
using printing::Printout;
using printing::Progress;

namespace {

// Paints a print-out into a PDF file or on a printer, with the work on its own thread and a
// progress dialog in front. The two functions with a dialog ask for the target first, then give
// RunWithProgress the painting to run. WritePrintoutPdf sends the PDF through KeepingErrors, so
// that a failed write can still be explained by the system's reason. Failures travel as FileError,
// thrown by Fail on the worker thread and rethrown on the caller's; a cancelled job is a plain
// result, not an error.
[[noreturn]] void Fail(const std::filesystem::path& file, const char* action, int error, const QFileDevice& device)
{
    // An error of 0 means the system gave no reason; the device's own text is used instead.
    const std::string reason = error != 0 ? verzant::FileErrorReason(error) : device.errorString().toStdString();
    throw verzant::FileError(file, std::string("nelze ") + action + ": " + reason + ".");
}

// Passes the PDF writer's bytes on to the file and keeps the system's reason
// of the first failed write, which the file's own error text loses.
class KeepingErrors : public QIODevice {
public:
    explicit KeepingErrors(QFileDevice& file)
        : file_(file)
    {
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }
    int error() const { return error_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // A successful call does not clear errno, so an old value could otherwise pass for the
        // reason of this write.
        errno = 0;
        const qint64 written = file_.write(data, size);
        // Only the first failure is kept, as later ones may merely follow from it. A short write
        // without an errno counts as EIO, so error() is not 0 after any failed write.
        if (written != size && error_ == 0)
            error_ = errno != 0 ? errno : EIO;
        return written;
    }

private:
    QFileDevice& file_;
    int error_ = 0;
};

} // namespace

// Returns false only when progress stopped the painting; every other trouble found here is thrown.
bool WritePrintoutPdf(const Printout& printout, const std::filesystem::path& file, const Progress& progress)
{
    const QString name = QFile::decodeName(file.c_str());
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A device or a pipe stays what it is: it gets the bytes, no file takes its place.
    const bool special = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    std::unique_ptr<QFileDevice> out;
    if (special) {
        out = std::make_unique<QFile>(name);
    } else {
        // A folder that cannot be created is not reported here: opening the file fails next and
        // gives the reason.
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), error);
        auto save = std::make_unique<QSaveFile>(name);
        // Where no temporary file can be made beside the target, the bytes go straight into the
        // target.
        save->setDirectWriteFallback(true);
        out = std::move(save);
    }
    if (!out->open(QIODevice::WriteOnly))
        Fail(file, "otevřít pro zápis", errno, *out);
    KeepingErrors bytes(*out);
    PaintResult result = PaintResult::Failed;
    {
        // The writer's scope ends before the checks below, so that whatever it still writes while
        // closing is covered by them, and it is gone before the device it writes to.
        QPdfWriter writer(&bytes);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(A4Layout());
        writer.setCreator(QStringLiteral("Verzant"));
        writer.setTitle(printout.title);
        result = printing::PaintPrintout(printout, writer, progress);
    }
    // Null for a device or a pipe, which has nothing to commit or take back.
    auto* save = dynamic_cast<QSaveFile*>(out.get());
    if (result != PaintResult::Painted) {
        if (save)
            save->cancelWriting();
        if (result == PaintResult::Cancelled)
            return false;
        Fail(file, "zapsat", bytes.error(), *out);
    }
    // Painted speaks for the painting alone; a full disk, for one, shows up in the write errors.
    // Without this check a cut-off PDF could take the target's place.
    if (bytes.error() != 0 || out->error() != QFileDevice::NoError) {
        if (save)
            save->cancelWriting();
        Fail(file, "zapsat", bytes.error(), *out);
    }
    errno = 0;
    // The target is replaced only now, once the whole PDF is written.
    if (save && !save->commit())
        Fail(file, "zapsat", errno, *save);
    // Bytes still buffered can fail on their way out, so a device is flushed here, while the error
    // can still be reported.
    if (!save && !out->flush())
        Fail(file, "zapsat", errno, *out);
    return true;
}

PaintResult RunWithProgress(QWidget* parent, const QString& label,
                            const std::function<PaintResult(const Progress&)>& work)
{
    // done and stop are used by both threads at once, hence atomic. result and failure are plain:
    // the worker writes them and this thread reads them only after wait().
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    PaintResult result = PaintResult::Failed;
    std::exception_ptr failure;
    QProgressDialog dialog(label, QStringLiteral("Storno"), 0, 1000, parent);
    dialog.setObjectName(QStringLiteral("PrubehTisku"));
    dialog.setWindowTitle(QStringLiteral("Tisk"));
    dialog.setWindowModality(Qt::WindowModal);
    // Reaching the end must not close or reset the dialog; it is hidden below, when the thread has
    // really ended.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(500);
    dialog.setValue(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&stop]() { stop = true; });

    // The references captured stay valid because this function does not return before the thread
    // has finished.
    std::unique_ptr<QThread> thread(QThread::create([&]() {
        try {
            result = work([&](int permille) {
                done = permille;
                return !stop.load();
            });
        } catch (...) {
            // An exception leaving the thread would end the program, so it is carried over and
            // rethrown below.
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Connected before the start. The signal is queued to this thread, so even a job that ends
    // before exec() still ends the loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&]() {
        // The bar stops at 999 of 1000 while the thread runs, and after a cancel it is no longer
        // touched, as a new value could bring the dialog back.
        if (!stop)
            dialog.setValue(std::min(done.load(), 999));
    });
    thread->start();
    timer.start();
    loop.exec();
    thread->wait();
    timer.stop();
    dialog.hide();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

void SavePrintoutWithDialog(QWidget* parent, const Printout& printout, const QString& suggestedName)
{
    const auto chosen = AskPdfFile(parent, suggestedName);
    if (!chosen)
        return;
    try {
        // The result is not looked at: a cancel needs no message, and a failed write comes as the
        // exception below.
        RunWithProgress(parent, QStringLiteral("Ukládám „%1“ do PDF…").arg(printout.title),
                        [&](const Progress& progress) {
                            return WritePrintoutPdf(printout, *chosen, progress) ? PaintResult::Painted
                                                                                 : PaintResult::Cancelled;
                        });
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
    }
}

void PrintPrintoutWithDialog(QWidget* parent, const Printout& printout)
{
    const auto printer = AskPrinter(parent, printout.title);
    if (!printer)
        return;
    const PaintResult result =
        RunWithProgress(parent, QStringLiteral("Tisknu „%1“…").arg(printout.title),
                        [&](const Progress& progress) { return printing::PaintPrintout(printout, *printer, progress); });
    // Drops the cancelled job, so that the pages painted so far are not left to print as a
    // finished document.
    if (result == PaintResult::Cancelled)
        printer->abort();
    else if (result == PaintResult::Failed)
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Dokument nelze vytisknout na tiskárně „%1“.").arg(printer->printerName()));
}
