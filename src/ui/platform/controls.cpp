// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

#include "platform/application.h"
#include "platform/shown_text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <tuple>

QFont MakeFont(FontFace face, int pixelSize, FontStyle style)
{
    QFont font;
    switch (face) {
    case FontFace::TimesNewRoman:
        font.setFamily(QStringLiteral("Serif"));
        font.setStyleHint(QFont::Serif);
        break;
    case FontFace::ArialBlack:
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setWeight(QFont::Black);
        break;
    case FontFace::ArialNarrow:
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setStretch(QFont::Condensed);
        break;
    case FontFace::Sans:
        // The system sans runs wider than the forms' designed font; its
        // condensed cut keeps the captions inside their designed places.
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setStretch(QFont::SemiCondensed);
        break;
    case FontFace::Arial:
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        break;
    }
    font.setPixelSize(pixelSize);
    if (style.bold)
        font.setBold(true);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    return font;
}

QFont DefaultFont()
{
    return MakeFont(FontFace::Sans, 11);
}

int CheckBoxHeights::Of(const QAbstractButton* box)
{
    // One line of Latin script in one face is that face's line high,
    // whatever it holds (another script may be given another face).
    if (!face_)
        face_ = QRawFont::fromFont(box->font());
    const QString caption = box->text();
    const bool ownFace = !caption.isEmpty() && std::all_of(caption.begin(), caption.end(), [this](QChar c) {
        const QChar::Script script = c.script();
        return (script == QChar::Script_Latin || script == QChar::Script_Common) && face_->supportsCharacter(c);
    });
    if (!ownFace)
        return box->sizeHint().height();
    if (!sameHeight_)
        sameHeight_ = box->sizeHint().height();
    return *sameHeight_;
}

void Place(QWidget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    if (width < 0 || height < 0) {
        widget->adjustSize();
        if (width < 0)
            width = widget->width();
        if (height < 0)
            height = widget->height();
    }
    widget->setGeometry(left, top, width, height);
}

void SetHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint);
    widget->setToolTipDuration(Application::Instance().HintHidePause());
}

void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

TLabel::TLabel(QWidget* parent, const char* name, int left, int top, const QString& caption)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setObjectName(QString::fromLatin1(name));
    move(left, top);
    setCaption(caption);
}

TLabel::TLabel(QWidget* parent, const char* name, int left, int top, const QString& caption, QSize size)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setObjectName(QString::fromLatin1(name));
    setGeometry(left, top, size.width(), size.height());
    setText(caption);
}

void TLabel::setCaption(const QString& caption)
{
    setText(caption);
    adjustSize();
    if (!spokenPattern_.isEmpty())
        setAccessibleName(spokenPattern_.arg(caption.trimmed()));
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Click();
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    Q_EMIT DblClick();
}

void TLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    Q_EMIT MouseMove();
}

void TLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    Q_EMIT MouseLeave();
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    InstallControlsAccessibility();
}

TImage::TImage(QWidget* parent, const char* name, int left, int top, int width, int height)
    : QWidget(parent)
{
    Place(this, name, left, top, width, height);
}

void TImage::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TImage::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    if (stretch_)
        painter.drawImage(rect(), picture_);
    else
        painter.drawImage(QPoint(0, 0), picture_);
}

TBitBtn::TBitBtn(QWidget* parent, const char* name, int left, int top, int width, int height)
    : QPushButton(parent)
{
    Place(this, name, left, top, width, height);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TBitBtn::Clicked);
}

namespace {

struct StockLook {
    QStyle::StandardPixmap glyph = QStyle::SP_CustomBase;
    QString caption;
};

StockLook StockLookOf(TBitBtn::Kind kind)
{
    using Kind = TBitBtn::Kind;
    switch (kind) {
    case Kind::Custom: break;
    case Kind::Ok: return {QStyle::SP_DialogOkButton, QStringLiteral("OK")};
    case Kind::Cancel: return {QStyle::SP_DialogCancelButton, QStringLiteral("Zrušit")};
    case Kind::Close: return {QStyle::SP_DialogCloseButton, QStringLiteral("&Zavřít")};
    case Kind::Help: return {QStyle::SP_DialogHelpButton, QStringLiteral("&Nápověda")};
    case Kind::Retry: return {QStyle::SP_BrowserReload, QStringLiteral("&Opakovat")};
    }
    return {};
}

} // namespace

void TBitBtn::setKind(Kind kind)
{
    kind_ = kind;
    setIcon(QIcon());
    glyphPending_ = kind != Kind::Custom;
    const QString caption = StockLookOf(kind).caption;
    if (!caption.isEmpty())
        setText(caption);
}

void TBitBtn::paintEvent(QPaintEvent* event)
{
    if (glyphPending_) {
        glyphPending_ = false;
        setIcon(style()->standardIcon(StockLookOf(kind_).glyph));
    }
    QPushButton::paintEvent(event);
}

void TBitBtn::Clicked()
{
    if (kind_ == Kind::Close)
        window()->close();
    else
        Q_EMIT Click();
}

TSpeedButton::TSpeedButton(QWidget* parent, const char* name, int left, int top, int width, int height)
    : QToolButton(parent)
{
    Place(this, name, left, top, width, height);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TSpeedButton::setTakesFocus(bool takesFocus)
{
    setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
}

void TSpeedButton::loadGlyphs(const QString& resource, int glyphCount)
{
    QImage strip(resource);
    if (strip.isNull() || glyphCount < 1)
        return;
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = strip.pixel(0, strip.height() - 1);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (strip.pixel(x, y) == transparent)
                strip.setPixel(x, y, qRgba(0, 0, 0, 0));
    const int glyphWidth = strip.width() / glyphCount;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(strip.copy(0, 0, glyphWidth, strip.height())), QIcon::Normal);
    if (glyphCount > 1)
        icon.addPixmap(QPixmap::fromImage(strip.copy(glyphWidth, 0, glyphWidth, strip.height())),
                       QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(glyphWidth, strip.height()));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

TPanel::TPanel(QWidget* parent, const char* name, int left, int top, int width, int height, Bevel bevel)
    : QFrame(parent)
{
    Place(this, name, left, top, width, height);
    switch (bevel) {
    case Bevel::None: setFrameStyle(QFrame::NoFrame); break;
    case Bevel::Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case Bevel::Lowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    }
    setAutoFillBackground(true);
    InstallControlsAccessibility();
}

void TPanel::setText(const QString& caption)
{
    caption_ = caption;
    spokenAs_ = SpokenAs::Text;
    // Also sends the name-changed event to a screen reader.
    setAccessibleName(caption);
    update();
}

void TPanel::setSpokenAsList(const QString& name)
{
    spokenAs_ = SpokenAs::List;
    setAccessibleName(name);
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    // A locked panel keeps its caption readable.
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, ShownText(caption_));
}

TBevel::TBevel(QWidget* parent, const char* name, int left, int top, int width, int height, Shape shape)
    : QWidget(parent), shape_(shape)
{
    Place(this, name, left, top, width, height);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const int right = width() - 1;
    const int bottom = height() - 1;
    switch (shape_) {
    case Shape::TopLine:
        painter.setPen(dark);
        painter.drawLine(0, 0, right, 0);
        painter.setPen(light);
        painter.drawLine(0, 1, right, 1);
        break;
    case Shape::BottomLine:
        painter.setPen(dark);
        painter.drawLine(0, bottom - 1, right, bottom - 1);
        painter.setPen(light);
        painter.drawLine(0, bottom, right, bottom);
        break;
    case Shape::Frame:
        painter.setPen(dark);
        painter.drawRect(0, 0, right - 1, bottom - 1);
        painter.setPen(light);
        painter.drawRect(1, 1, right - 1, bottom - 1);
        break;
    }
}

TTimer::TTimer(QObject* parent, const char* name, int interval) : QTimer(parent)
{
    setObjectName(QString::fromLatin1(name));
    setInterval(interval);
}

TPageScroller::TPageScroller(QWidget* parent, const char* name, int left, int top, int width, int height)
    : QScrollArea(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    Place(this, name, left, top, width, height);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    // The controls inside take the focus; the scroller follows them.
    setFocusPolicy(Qt::NoFocus);
    constexpr int kButtonHeight = 12;
    for (auto [button, arrow, y] : {std::tuple{up_, Qt::UpArrow, 0}, {down_, Qt::DownArrow, height - kButtonHeight}}) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(0, y, width, kButtonHeight);
    }
    connect(up_, &QToolButton::clicked, this, [this]() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); });
    connect(down_, &QToolButton::clicked, this, [this]() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    verticalScrollBar()->setSingleStep(16);
    UpdateButtons();
}

bool TPageScroller::viewportEvent(QEvent* event)
{
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        UpdateButtons();
    return handled;
}

void TPageScroller::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    UpdateButtons();
}

void TPageScroller::UpdateButtons()
{
    const QScrollBar* bar = verticalScrollBar();
    up_->setVisible(bar->value() > bar->minimum());
    down_->setVisible(bar->value() < bar->maximum());
    up_->raise();
    down_->raise();
}
