// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the controls tell a screen reader, and the link labels' keyboard.
#include "platform/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// A link label announced as a link whose default action opens it.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<const TLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Q_EMIT static_cast<TLabel*>(widget())->Click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* LinkFactory(const QString& className, QObject* object)
{
    auto* label = qobject_cast<TLabel*>(object);
    if (className == QLatin1String("TLabel") && label && label->isLink())
        return new LinkAccessible(label);
    return nullptr;
}

} // namespace

void TLabel::setSpokenName(const QString& pattern)
{
    spokenPattern_ = pattern;
    setAccessibleName(pattern.arg(text().trimmed()));
}

void TLabel::setLink(const QString& spokenName)
{
    static const bool factoryInstalled = (QAccessible::installFactory(LinkFactory), true);
    Q_UNUSED(factoryInstalled);
    link_ = true;
    // The label's first caption already made Qt build and keep a plain-label
    // interface; drop it so that the next query builds the link's.
    if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(spokenName);
}

void TLabel::keyPressEvent(QKeyEvent* event)
{
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (link_ && opens && event->modifiers() == Qt::NoModifier) {
        Q_EMIT Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}
