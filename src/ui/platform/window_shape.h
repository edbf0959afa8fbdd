// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

// The rounded or plain shape of a top-level window: a rounded rectangle that
// cuts 3 pixels off the left, top and right edges of the whole window, frame
// included, and 4 off the bottom, with corners of a 20-pixel circle. A window
// manager adds the frame only after the window is shown, so the rounded shape
// is computed again whenever the frame changes.
class WindowShape : public QObject {
public:
    explicit WindowShape(QWidget* window);

    void SetRounded(bool rounded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMargins FrameMargins() const;
    void Apply();

    QWidget* window_;
    bool rounded_ = false;
    QMargins appliedMargins_;
};
