// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_place.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

// The places beside `around` on each side (right, left, below, above),
// moved along the side and then back onto the screen as far as they must.
std::vector<QRect> PlacesBeside(const QRect& around, const QSize& outer, const QRect& screen)
{
    const int gap = 4;
    const QPoint corners[] = {
        {around.right() + 1 + gap, around.top()},
        {around.left() - gap - outer.width(), around.top()},
        {around.left(), around.bottom() + 1 + gap},
        {around.left(), around.top() - gap - outer.height()},
    };
    std::vector<QRect> places;
    for (const QPoint& corner : corners) {
        const int left = std::clamp(corner.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - outer.width()));
        const int top = std::clamp(corner.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - outer.height()));
        places.emplace_back(QPoint(left, top), outer);
    }
    return places;
}

int CoveredArea(const QRect& place, const QRect& around)
{
    const QRect covered = place.intersected(around);
    return covered.isEmpty() ? 0 : covered.width() * covered.height();
}

} // namespace

void PlaceBeside(QWidget* window, const QWidget* anchor, const QRect& keepFree)
{
    const QScreen* screen = anchor->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QRect around = anchor->frameGeometry();
    // The frame the window manager adds is not known before the first show;
    // the anchor's own frame is the best guess.
    const QRect inner = anchor->geometry();
    const QMargins frame(inner.left() - around.left(), inner.top() - around.top(), around.right() - inner.right(),
                         around.bottom() - inner.bottom());
    const QSize outer = window->size().grownBy(frame);
    const QRect part(anchor->mapToGlobal(keepFree.topLeft()), keepFree.size());
    for (const QRect& place : PlacesBeside(around, outer, free))
        if (!place.intersects(around)) {
            window->move(place.topLeft());
            return;
        }
    // On a small screen: the place that covers the least of the part.
    std::vector<QRect> places = PlacesBeside(part, outer, free);
    const auto best = std::min_element(places.begin(), places.end(), [&](const QRect& a, const QRect& b) {
        return CoveredArea(a, part) < CoveredArea(b, part);
    });
    if (CoveredArea(*best, part) < CoveredArea(QRect(window->pos(), outer), part))
        window->move(best->topLeft());
}

namespace {
// The frame the window manager adds: known once the window was shown, else
// that of its shown owner, else a title bar and borders of the usual size.
QMargins FrameOf(const QWidget* window)
{
    const auto margins = [](const QWidget* shown) {
        const QRect outer = shown->frameGeometry();
        const QRect inner = shown->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    if (window->isVisible() && window->frameGeometry() != window->geometry())
        return margins(window);
    if (const QWidget* owner = window->parentWidget(); owner && owner->isVisible())
        if (owner->window()->frameGeometry() != owner->window()->geometry())
            return margins(owner->window());
    return QMargins(8, 40, 8, 8);
}

QRect AvailableOf(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

int HeightBeyondScreen(const QWidget* window)
{
    const QRect free = AvailableOf(window);
    if (free.isEmpty())
        return 0;
    const QMargins frame = FrameOf(window);
    return std::max(0, window->height() + frame.top() + frame.bottom() - free.height());
}

void FitIntoScreen(QWidget* window)
{
    const QRect free = AvailableOf(window);
    if (free.isEmpty())
        return;
    const QMargins frame = FrameOf(window);
    const QSize room = free.size().shrunkBy(frame);
    // Not below what the layout needs, which would cut its controls.
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    const QSize outer = window->size().grownBy(frame);
    const int left = std::clamp(window->x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width()));
    const int top = std::clamp(window->y(), free.top(), std::max(free.top(), free.bottom() + 1 - outer.height()));
    window->move(left, top);
}
