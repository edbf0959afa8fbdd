// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_window/tform2.h"

#include "platform/controls.h"
#include "platform/form_keys.h"
#include "platform/guarded.h"
#include "platform/spoken_views.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
const QString kArrow = QStringLiteral("->");

// The examples are padded with spaces for a fixed-width font; in the window's
// font the arrows line up only at a tab stop past the longest name.
void ShowInColumns(QTextEdit* box, const QString& text)
{
    QStringList lines = text.split(u'\n');
    const QFontMetrics metrics(box->font());
    int nameWidth = 0;
    for (QString& line : lines) {
        const qsizetype arrow = line.indexOf(kArrow);
        if (arrow < 0)
            continue;
        const QString name = QStringLiteral("  ") + line.left(arrow).trimmed();
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(name));
        line = name + u'\t' + line.mid(arrow);
    }
    box->setTabStopDistance(nameWidth + metrics.horizontalAdvance(QStringLiteral("  ")));
    box->setPlainText(lines.join(u'\n'));
}
} // namespace

TForm2::TForm2(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Nápověda"));
    setFont(DefaultFont());
    setFixedSize(365, 260);
    move(282, 166);

    RichEdit1 = new QTextEdit(this);
    Place(RichEdit1, "RichEdit1", 8, 8, 345, 217);
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    SetBackground(RichEdit1, QColor(192, 192, 192));
    ShowInColumns(RichEdit1, HelpText());
    Label1 = new TLabel(this, "Label1", 8, 232, QStringLiteral("Příjemné zážitky s programem Vám přeje autor."));
    BitBtn1 = new TBitBtn(this, "BitBtn1", 280, 232, 75, 25);
    BitBtn1->setKind(TBitBtn::Kind::Cancel);
    BitBtn1->setText(QStringLiteral("Zavřít"));
    WidenToTheLongestLine();

    // The keyboard moves a caret through the text line by line, and each
    // line it reaches is said.
    RichEdit1->setAccessibleName(QStringLiteral("Nápověda"));
    SpeakCaretLines(RichEdit1);

    new FormKeys(this);
    connect(BitBtn1, &TBitBtn::Click, this, Guarded(this, &TForm2::BitBtn1Click));
}

void TForm2::WidenToTheLongestLine()
{
    // A copy laid out without wrapping gives the longest line.
    const std::unique_ptr<QTextDocument> text(RichEdit1->document()->clone());
    text->setTextWidth(-1);
    const qreal lineWidth = text->idealWidth();
    const int room = RichEdit1->width() - 2 * RichEdit1->frameWidth() -
                     RichEdit1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, RichEdit1);
    const int overflow = static_cast<int>(std::ceil(lineWidth)) - room;
    if (overflow <= 0)
        return;
    setFixedSize(width() + overflow, height());
    RichEdit1->resize(RichEdit1->width() + overflow, RichEdit1->height());
    BitBtn1->move(BitBtn1->x() + overflow, BitBtn1->y());
}

void TForm2::BitBtn1Click()
{
    close();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    event->accept();
    Q_EMIT Closed();
}
