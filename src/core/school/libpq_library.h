// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libpq, opened on first use rather than linked: linked, it and the TLS,
// Kerberos and LDAP libraries it brings would cost every start of the
// program several milliseconds, for a server most runs never talk to.

#include <libpq-fe.h>

namespace verzant::school {

struct Libpq {
    decltype(&PQping) ping = nullptr;
    decltype(&PQconnectStart) connectStart = nullptr;
    decltype(&PQsetErrorVerbosity) setErrorVerbosity = nullptr;
    decltype(&PQstatus) status = nullptr;
    decltype(&PQsocket) socket = nullptr;
    decltype(&PQconnectPoll) connectPoll = nullptr;
    decltype(&PQerrorMessage) errorMessage = nullptr;
    decltype(&PQconnectionNeedsPassword) connectionNeedsPassword = nullptr;
    decltype(&PQfinish) finish = nullptr;
    decltype(&PQsendQueryParams) sendQueryParams = nullptr;
    decltype(&PQconsumeInput) consumeInput = nullptr;
    decltype(&PQisBusy) isBusy = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQresultErrorField) resultErrorField = nullptr;
    decltype(&PQntuples) ntuples = nullptr;
    decltype(&PQgetvalue) getvalue = nullptr;
    decltype(&PQclear) clear = nullptr;
    decltype(&PQflush) flush = nullptr;
    decltype(&PQsetnonblocking) setnonblocking = nullptr;
    decltype(&PQtransactionStatus) transactionStatus = nullptr;
};

// Null when libpq cannot be opened or lacks a function.
const Libpq* OpenLibpq();

} // namespace verzant::school
