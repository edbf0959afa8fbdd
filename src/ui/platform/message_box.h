// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QWidget;

// The program's standard message boxes: a Czech title that follows the kind,
// Czech button captions, and "\r" in a text shown as a line break.
enum class MessageKind { Error, Warning, Information, Question };
// OkCancelStornoDefault: a destructive question, "&Storno" the default button.
// SaveDiscardCancel: "&Uložit" (Ok), "&Neuložit" (Discard), "&Storno" (Cancel).
enum class MessageButtons { Ok, OkCancel, OkCancelStornoDefault, SaveDiscardCancel };
enum class ModalResult { Ok, Cancel, Discard };

struct MessageRequest {
    MessageKind kind;
    QString title; // "Chyba", "Varování", "Informace" or "Dotaz"
    QString text;  // as the program gave it, "\r" line breaks included
    MessageButtons buttons;
};

QString MessageTitle(MessageKind kind);

// Shows a modal message box and returns the button pressed; closing the box
// counts as cancel.
ModalResult ShowMessage(MessageKind kind, const QString& text,
                        MessageButtons buttons = MessageButtons::Ok);

// Replaces the on-screen box (tests answer the boxes without a human).
// An empty handler restores the real box.
using MessageHandler = std::function<ModalResult(const MessageRequest&)>;
void SetMessageHandler(MessageHandler handler);

// The report for an error the program did not expect: an error box with the
// error's text.
void ShowErrorReport(const QString& text);
