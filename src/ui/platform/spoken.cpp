// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/spoken.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <utility>

QString SpokenWork(int number, int total, const QString& title)
{
    return QStringLiteral("Dílo %1 z %2: %3").arg(number).arg(total).arg(title);
}

QString SpokenCounts(bool good, int goodCount, int badCount)
{
    return QStringLiteral("%1 Dobře %2, špatně %3.")
        .arg(good ? QStringLiteral("Správně.") : QStringLiteral("Špatně."))
        .arg(goodCount)
        .arg(badCount);
}

QString WordsOfSpacedLetters(const QString& text)
{
    // Single spaces part the letters, longer runs part the words.
    QStringList words;
    for (const QString& word : text.split(QStringLiteral("  "), Qt::SkipEmptyParts))
        if (const QString letters = QString(word).remove(u' '); !letters.isEmpty())
            words << letters;
    return words.join(u' ');
}

namespace {

// Holds the text of the last announcement; never shown on screen.
class Announcer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString text;
};

class AnnouncerAccessible : public QAccessibleObject {
public:
    explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleObject(announcer) {}

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<const Announcer*>(object())->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("Announcer"))
        return new AnnouncerAccessible(static_cast<Announcer*>(object));
    return nullptr;
}

} // namespace

void Announce(QWidget* control, const QString& text, const QString& news)
{
    control->setAccessibleDescription(text);
    AnnounceNews(control, news.isEmpty() ? text : news + u' ' + text);
}

namespace {
std::function<void(const QString&)>& AnnouncementListener()
{
    static std::function<void(const QString&)> listener;
    return listener;
}
} // namespace

void SetAnnouncementListener(std::function<void(const QString&)> listener)
{
    AnnouncementListener() = std::move(listener);
}

void AnnounceNews(QWidget* control, const QString& news)
{
    if (AnnouncementListener())
        AnnouncementListener()(news);
    if (!QAccessible::isActive())
        return;
    static const bool factoryInstalled = (QAccessible::installFactory(AnnouncerFactory), true);
    Q_UNUSED(factoryInstalled);
    QWidget* window = control->window();
    auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!announcer)
        announcer = new Announcer(window);
    announcer->text = news;
    QAccessibleEvent appeared(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
}

FocusableGroupBox::FocusableGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void FocusableGroupBox::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(1, 1, -1, -1);
    frame.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void FocusableGroupBox::focusInEvent(QFocusEvent* event)
{
    QGroupBox::focusInEvent(event);
    update();
}

void FocusableGroupBox::focusOutEvent(QFocusEvent* event)
{
    QGroupBox::focusOutEvent(event);
    update();
}

#include "spoken.moc"
