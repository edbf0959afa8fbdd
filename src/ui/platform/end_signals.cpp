// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Index 0 is the end the notifier reads, index 1 the end the signal handler writes.
// CatchEndSignals takes a non-negative index 0 as the mark that everything is already set up.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t endAtOnce = 0;

std::function<void()>& EndHandler()
{
    static std::function<void()> handler;
    return handler;
}

void WriteSignalByte(int)
{
    // Unlike exit(), _exit() runs no destructors or atexit handlers, so a signal handler may call
    // it.
    if (endAtOnce != 0)
        ::_exit(0);
    // write() may change errno, and the interrupted code may be about to read its own.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request to end; losing this one is fine.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void CatchEndSignals(std::function<void()> onEnd)
{
    EndHandler() = std::move(onEnd);
    if (signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return; // the signals then end the program as they would anyway
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, []() {
        char bytes[16];
        // The socket is non-blocking, so the loop stops once it is empty; several signals waiting
        // together make one call of the handler.
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (EndHandler())
            EndHandler()();
    });

    struct sigaction action = {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

EndAtOnceWhileBlocked::EndAtOnceWhileBlocked()
{
    endAtOnce = 1;
}

EndAtOnceWhileBlocked::~EndAtOnceWhileBlocked()
{
    endAtOnce = 0;
}
