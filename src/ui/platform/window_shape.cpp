// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_shape.h"

#include <QEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

WindowShape::WindowShape(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

void WindowShape::SetRounded(bool rounded)
{
    rounded_ = rounded;
    Apply();
}

QMargins WindowShape::FrameMargins() const
{
    const QRect frame = window_->frameGeometry();
    const QRect client = window_->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void WindowShape::Apply()
{
    appliedMargins_ = FrameMargins();
    if (!rounded_) {
        window_->clearMask();
        return;
    }
    const QRect frame = window_->frameGeometry();
    // The shape is drawn on the whole window and set on its client area.
    QPainterPath path;
    path.addRoundedRect(QRectF(3, 3, frame.width() - 6, frame.height() - 7), 10, 10);
    path.translate(-appliedMargins_.left(), -appliedMargins_.top());
    window_->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool WindowShape::eventFilter(QObject* watched, QEvent* event)
{
    const bool frameMayChange =
        event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (watched == window_ && rounded_ && frameMayChange && FrameMargins() != appliedMargins_)
        Apply();
    return false;
}
