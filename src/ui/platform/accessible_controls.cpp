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

// A panel that shows a caption is read as text; one that holds controls is
// a plain pane, or a named list when its children are the list's lines.
class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(TPanel* panel) : QAccessibleWidget(panel) {}

    // Asked each time: a panel may start showing a caption after a screen
    // reader first saw it.
    QAccessible::Role role() const override
    {
        switch (static_cast<const TPanel*>(widget())->spokenAs()) {
        case TPanel::SpokenAs::Text: return QAccessible::StaticText;
        case TPanel::SpokenAs::List: return QAccessible::List;
        case TPanel::SpokenAs::Pane: break;
        }
        return QAccessible::Pane;
    }

    QString text(QAccessible::Text kind) const override
    {
        const auto* panel = static_cast<const TPanel*>(widget());
        if (kind == QAccessible::Name && role() == QAccessible::StaticText)
            return panel->text();
        return QAccessibleWidget::text(kind);
    }
};

// A line of a panel spoken as a list.
class ListLineAccessible : public QAccessibleWidget {
public:
    explicit ListLineAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::ListItem) {}
};

QAccessibleInterface* ControlsFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("TLabel")) {
        auto* label = static_cast<TLabel*>(object);
        if (label->isLink())
            return new LinkAccessible(label);
        auto* panel = qobject_cast<TPanel*>(label->parent());
        if (panel && panel->spokenAs() == TPanel::SpokenAs::List)
            return new ListLineAccessible(label);
    }
    if (className == QLatin1String("TPanel"))
        return new PanelAccessible(static_cast<TPanel*>(object));
    return nullptr;
}

} // namespace

void InstallControlsAccessibility()
{
    static const bool factoryInstalled = (QAccessible::installFactory(ControlsFactory), true);
    Q_UNUSED(factoryInstalled);
}

void TLabel::setSpokenName(const QString& pattern)
{
    spokenPattern_ = pattern;
    setAccessibleName(pattern.arg(text().trimmed()));
}

void TLabel::setLink(const QString& spokenName)
{
    InstallControlsAccessibility();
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
