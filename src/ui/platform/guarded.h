// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <functional>

// The text of the error report for an exception.
QString ErrorReportText(const std::exception& error);

// Runs a handler and answers an exception that escapes it with the error
// report; the program goes on. Every handler is connected through Guarded, so
// no exception crosses the event loop.
void RunGuarded(const std::function<void()>& handler);

// A slot that calls obj->method(bound...) under RunGuarded.
template <class Object, class... Params, class... Bound>
auto Guarded(Object* object, void (Object::*method)(Params...), Bound... bound)
{
    return [object, method, bound...]() { RunGuarded([&]() { (object->*method)(bound...); }); };
}
