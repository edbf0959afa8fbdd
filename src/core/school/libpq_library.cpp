// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "school/libpq_library.h"

#include <QLibrary>

namespace verzant::school {

namespace {

// Opens libpq at run time and fills one table with the addresses of its functions. OpenLibpq
// passes each member through Resolve, which casts the address found under the name to the member's
// own type and tells whether there was one. The table is handed out only when every name was
// found, and the outcome, a failure too, is kept for the rest of the run.
template <typename Function>
bool Resolve(QLibrary& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

const Libpq* OpenLibpq()
{
    // A function-local static: opened once, by whichever thread asks first.
    static const Libpq* const opened = []() -> const Libpq* {
        // The library and the table are static because the pointer handed out is used after the
        // lambda has returned. 5 is the major version in the library's file name.
        static QLibrary library(QStringLiteral("pq"), 5);
        static Libpq pq;
        if (!library.load())
            return nullptr;
        // Each name must match the function its member was declared from, as the cast in Resolve
        // hides a mismatch from the compiler.
        const bool complete =
            Resolve(library, pq.ping, "PQping") && Resolve(library, pq.connectStart, "PQconnectStart") &&
            Resolve(library, pq.setErrorVerbosity, "PQsetErrorVerbosity") &&
            Resolve(library, pq.status, "PQstatus") && Resolve(library, pq.socket, "PQsocket") &&
            Resolve(library, pq.connectPoll, "PQconnectPoll") &&
            Resolve(library, pq.errorMessage, "PQerrorMessage") &&
            Resolve(library, pq.connectionNeedsPassword, "PQconnectionNeedsPassword") &&
            Resolve(library, pq.finish, "PQfinish") && Resolve(library, pq.sendQueryParams, "PQsendQueryParams") &&
            Resolve(library, pq.consumeInput, "PQconsumeInput") && Resolve(library, pq.isBusy, "PQisBusy") &&
            Resolve(library, pq.getResult, "PQgetResult") && Resolve(library, pq.resultStatus, "PQresultStatus") &&
            Resolve(library, pq.resultErrorField, "PQresultErrorField") &&
            Resolve(library, pq.ntuples, "PQntuples") && Resolve(library, pq.getvalue, "PQgetvalue") &&
            Resolve(library, pq.clear, "PQclear") && Resolve(library, pq.flush, "PQflush") &&
            Resolve(library, pq.setnonblocking, "PQsetnonblocking") &&
            Resolve(library, pq.transactionStatus, "PQtransactionStatus");
        return complete ? &pq : nullptr;
    }();
    return opened;
}

} // namespace verzant::school
