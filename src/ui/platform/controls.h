// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <optional>

// The few control kinds the windows need beyond plain Qt widgets. Every control
// carries its form name as objectName and is placed at its pixel geometry.

enum class FontFace { Sans, Arial, ArialBlack, ArialNarrow, TimesNewRoman };
struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
QFont MakeFont(FontFace face, int pixelSize, FontStyle style = {});
// The windows' default font: the system sans at 11 pixels.
QFont DefaultFont();

// The heights check boxes of one font ask for (their size hints'). Every box
// whose caption is Latin script that the font's own face draws, with no
// fallback face, asks for the same height, which is measured once: measuring
// each box would shape the captions of hundreds of topics at a start.
class CheckBoxHeights {
public:
    int Of(const QAbstractButton* box);

private:
    std::optional<QRawFont> face_;
    std::optional<int> sameHeight_;
};

// Names the widget, places it and gives it a hint that stays for the hint pause.
void Place(QWidget* widget, const char* name, int left, int top, int width = -1, int height = -1);
void SetHint(QWidget* widget, const QString& hint);
void SetTextColor(QWidget* widget, const QColor& color);
void SetBackground(QWidget* widget, const QColor& color);

// A label that sizes itself to its text, like the labels of the form designs.
class TLabel : public QLabel {
    Q_OBJECT
public:
    TLabel(QWidget* parent, const char* name, int left, int top, const QString& caption);
    // With the size another label of the same caption and font was given,
    // so that the caption is not measured again.
    TLabel(QWidget* parent, const char* name, int left, int top, const QString& caption, QSize size);
    void setCaption(const QString& caption);
    // What a screen reader says for the label: the pattern with "%1" replaced
    // by the caption, kept up to date as the caption changes.
    void setSpokenName(const QString& pattern);
    // Makes the label a web link: reached with Tab, opened (Click) with Enter
    // or Space, announced as a link under the spoken name.
    void setLink(const QString& spokenName);
    bool isLink() const { return link_; }

Q_SIGNALS:
    void Click();
    void DblClick();
    void MouseMove();
    void MouseLeave();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString spokenPattern_;
    bool link_ = false;
};

// An entry field whose whole text a screen reader gets: Qt 6.4 hands Orca
// the line under the caret without its last character.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent);
};

// A picture drawn from the top-left corner, or stretched over the control.
class TImage : public QWidget {
    Q_OBJECT
public:
    TImage(QWidget* parent, const char* name, int left, int top, int width, int height);

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool stretch_ = true;
};

// A button with a glyph. Its kind decides what the window does with it: an OK
// button is pressed by Enter, a cancel button by Esc, and a close button
// closes the window instead of sending Click.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { Custom, Ok, Cancel, Close, Help, Retry };

    TBitBtn(QWidget* parent, const char* name, int left, int top, int width, int height);

    Kind kind() const { return kind_; }
    // Also sets the kind's stock glyph and caption; callers set their own
    // caption afterwards.
    void setKind(Kind kind);

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Clicked();

    Kind kind_ = Kind::Custom;
    // The stock glyph is looked up when the button is first painted: the
    // first lookup of the icon theme is slow, and at start-up every such
    // button lies under the topic panel.
    bool glyphPending_ = false;
};

// A flat button with optional glyphs. It takes no focus unless told to, and
// then shows a focus frame.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TSpeedButton(QWidget* parent, const char* name, int left, int top, int width, int height);
    void setTakesFocus(bool takesFocus);
    // Loads a strip of glyphs side by side (normal, then disabled); the colour
    // of the bottom-left pixel is drawn transparent.
    void loadGlyphs(const QString& resource, int glyphCount);
};

// A panel with an optional centred caption and an integer tag. The caption is
// also its accessible name, so a screen reader announces every new caption.
class TPanel : public QFrame {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };
    TPanel(QWidget* parent, const char* name, int left, int top, int width, int height,
           Bevel bevel = Bevel::None);

    QString text() const { return caption_; }
    void setText(const QString& caption);

    // What a screen reader takes the panel for: a pane of controls, a line
    // of text (a panel that has shown a caption), or a list whose lines are
    // its labels.
    enum class SpokenAs { Pane, Text, List };
    SpokenAs spokenAs() const { return spokenAs_; }
    void setSpokenAsList(const QString& name);

    int Tag = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    SpokenAs spokenAs_ = SpokenAs::Pane;
};

// A line or a frame drawn as an etched bevel.
class TBevel : public QWidget {
    Q_OBJECT
public:
    enum class Shape { TopLine, BottomLine, Frame };
    TBevel(QWidget* parent, const char* name, int left, int top, int width, int height, Shape shape);
    Shape shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
};

// A vertical page scroller: its content scrolls under two arrow buttons at
// the top and bottom edges, which show only while there is more to see, so
// the content keeps the full width.
class TPageScroller : public QScrollArea {
    Q_OBJECT
public:
    TPageScroller(QWidget* parent, const char* name, int left, int top, int width, int height);

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateButtons();

    QToolButton* up_;
    QToolButton* down_;
};

// Tells Qt's accessibility how to present the controls above; run before
// the first of them is built.
void InstallControlsAccessibility();

// A screen reader finds only the pane's children that show: none under a
// panel that covers them, no label that still holds its placeholder.
void SpeakVisibleChildrenOnly(QWidget* pane);

// A timer with an integer tag.
class TTimer : public QTimer {
    Q_OBJECT
public:
    TTimer(QObject* parent, const char* name, int interval);
    int Tag = 0;
};
