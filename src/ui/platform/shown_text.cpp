// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shown_text.h"

#include <QListWidget>
#include <QStyledItemDelegate>

namespace {

class ShortenedItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Both the painting and the size hint take the text from here.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = ShownText(option->text);
    }
};

} // namespace

QString ShownText(const QString& text)
{
    if (text.size() <= kMaxShownCharacters)
        return text;
    qsizetype cut = kMaxShownCharacters;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + u'…';
}

void ShowItemsShortened(QListWidget* list)
{
    list->setItemDelegate(new ShortenedItemDelegate(list));
}
