// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_box.h"

#include "platform/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

MessageHandler& Handler()
{
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon IconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

ModalResult ShowOnScreen(const MessageRequest& request)
{
    SetProgramIcon(); // the box may come before the main window's first frame
    QMessageBox box(IconFor(request.kind), request.title, QString(request.text).replace(u'\r', u'\n'),
                    QMessageBox::NoButton, QApplication::activeWindow());
    // Texts hold file and topic names: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    const bool save = request.buttons == MessageButtons::SaveDiscardCancel;
    QPushButton* ok = box.addButton(save ? QStringLiteral("&Uložit") : QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* discard =
        save ? box.addButton(QStringLiteral("&Neuložit"), QMessageBox::DestructiveRole) : nullptr;
    QPushButton* preferred = ok;
    if (request.buttons != MessageButtons::Ok) {
        QPushButton* cancel = box.addButton(QStringLiteral("&Storno"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        if (request.buttons == MessageButtons::OkCancelStornoDefault)
            preferred = cancel;
    } else {
        box.setEscapeButton(ok);
    }
    box.setDefaultButton(preferred);
    box.exec();
    if (discard && box.clickedButton() == discard)
        return ModalResult::Discard;
    return box.clickedButton() == ok ? ModalResult::Ok : ModalResult::Cancel;
}

} // namespace

QString MessageTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("Chyba");
    case MessageKind::Warning: return QStringLiteral("Varování");
    case MessageKind::Information: return QStringLiteral("Informace");
    case MessageKind::Question: return QStringLiteral("Dotaz");
    }
    return {};
}

ModalResult ShowMessage(MessageKind kind, const QString& text, MessageButtons buttons)
{
    const MessageRequest request{kind, MessageTitle(kind), text, buttons};
    if (Handler())
        return Handler()(request);
    return ShowOnScreen(request);
}

void SetMessageHandler(MessageHandler handler)
{
    Handler() = std::move(handler);
}

void ShowErrorReport(const QString& text)
{
    ShowMessage(MessageKind::Error, text);
}
