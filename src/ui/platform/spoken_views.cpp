// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/spoken_views.h"

#include "platform/spoken.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <utility>

namespace {

bool IsMovingKey(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

class RowSpeaker : public QObject {
public:
    explicit RowSpeaker(QAbstractItemView* view) : QObject(view), view_(view), focused_(view->palette())
    {
        view->installEventFilter(this);
        Follow();
        // A view without the focus shows its selection in grey, so the one
        // with the focus stands out.
        unfocused_ = focused_;
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            unfocused_.setColor(group, QPalette::Highlight, QColor(200, 200, 200));
            unfocused_.setColor(group, QPalette::HighlightedText, QColor(0, 0, 0));
        }
        if (!view->hasFocus())
            view->setPalette(unfocused_);
    }

    // A model set later brings a selection model of its own.
    void Follow()
    {
        if (followed_ == view_->selectionModel() || !view_->selectionModel())
            return;
        followed_ = view_->selectionModel();
        connect(followed_, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
            if (current.isValid() && view_->hasFocus())
                SpeakSoon();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Follow();
        if (event->type() == QEvent::FocusOut && !view_->hasFocus())
            view_->setPalette(unfocused_);
        if (event->type() == QEvent::FocusIn) {
            view_->setPalette(focused_);
            QAbstractItemModel* model = view_->model();
            if (model && !view_->currentIndex().isValid() && model->rowCount(view_->rootIndex()) > 0)
                view_->setCurrentIndex(model->index(0, 0, view_->rootIndex()));
            SpeakSoon();
        } else if (event->type() == QEvent::KeyPress && IsMovingKey(static_cast<QKeyEvent*>(event))) {
            // Said also where the row stays: at the ends, in a list of one.
            SpeakSoon();
        }
        return false;
    }

private:
    // Once for all that one key or focus change sets off, after the view has
    // moved and the screen reader has taken in the focus itself.
    void SpeakSoon()
    {
        if (std::exchange(scheduled_, true))
            return;
        QTimer::singleShot(0, this, [this] {
            scheduled_ = false;
            const QString row = SpokenRow(view_);
            if (!row.isEmpty() && view_->hasFocus())
                AnnounceNews(view_, row);
        });
    }

    QAbstractItemView* view_;
    QPointer<QItemSelectionModel> followed_;
    QPalette focused_;
    QPalette unfocused_;
    bool scheduled_ = false;
};

QString BlockUnderCaret(const QTextCursor& cursor)
{
    return cursor.block().text().trimmed();
}

template <class TextControl>
class LineSpeaker : public QObject {
public:
    explicit LineSpeaker(TextControl* text) : QObject(text), text_(text)
    {
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool moved = event->type() == QEvent::KeyPress && IsMovingKey(static_cast<QKeyEvent*>(event));
        if (moved || event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, this, [this] { Speak(); });
        return false;
    }

private:
    void Speak()
    {
        if (!text_->hasFocus())
            return;
        const QString line = BlockUnderCaret(text_->textCursor());
        // An empty line is said as one, so the user knows the caret moved.
        AnnounceNews(text_, line.isEmpty() ? QStringLiteral("prázdný řádek") : line);
    }

    TextControl* text_;
};

} // namespace

QString SpokenRow(const QAbstractItemView* view)
{
    const QModelIndex current = view->currentIndex();
    const QAbstractItemModel* model = view->model();
    if (!current.isValid() || !model)
        return {};
    const auto* table = qobject_cast<const QTableView*>(view);
    if (!table)
        return current.data(Qt::DisplayRole).toString();
    QStringList parts;
    for (int column = 0; column < model->columnCount(current.parent()); ++column) {
        if (table->isColumnHidden(column))
            continue;
        const QString value = model->index(current.row(), column, current.parent()).data(Qt::DisplayRole).toString();
        const QString heading = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (value.trimmed().isEmpty())
            continue;
        parts << (heading.isEmpty() ? value : heading + QStringLiteral(": ") + value);
    }
    return parts.join(QStringLiteral(", "));
}

void SpeakRows(QAbstractItemView* view)
{
    new RowSpeaker(view);
}

void SpeakCaretLines(QPlainTextEdit* text)
{
    new LineSpeaker<QPlainTextEdit>(text);
}

void SpeakCaretLines(QTextEdit* text)
{
    new LineSpeaker<QTextEdit>(text);
}
