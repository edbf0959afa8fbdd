// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_window/tform4.h"

#include "build_settings.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/guarded.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace {
const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);

TLabel* MakeLink(QWidget* parent, const char* name, int left, int top, const QString& caption,
                 const QString& spokenName)
{
    auto* label = new TLabel(parent, name, left, top, caption);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    SetTextColor(label, kNavy);
    label->setLink(spokenName);
    label->setCaption(caption);
    // Where the link leads is said with its name.
    label->setAccessibleDescription(caption);
    return label;
}

// Moves a caption the least that keeps a free pixel between it and the sides
// of its frame, each side 2 pixels wide.
void KeepInside(TLabel* label, const TBevel* frame)
{
    const int innerLeft = frame->x() + 3;
    const int innerRight = frame->geometry().right() - 3;
    label->move(std::max(innerLeft, std::min(label->x(), innerRight + 1 - label->width())), label->y());
}

// A file's last-write date in the system's short date format.
QString DateText(const QDateTime& written)
{
    return QLocale::system().toString(written.toLocalTime().date(), QLocale::ShortFormat);
}
} // namespace

TForm4::TForm4(QWidget* owner, const AboutState& state, AboutLinks links)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      links_(std::move(links))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("O programu"));
    setFont(DefaultFont());
    setFixedSize(219, 269);
    move(316, 134);

    Image1 = new TImage(this, "Image1", 8, 10, 32, 32);
    Label1 = MakeLink(this, "Label1", 62, 8, links_.title.caption, links_.title.spokenName);
    Label1->setFont(MakeFont(FontFace::Sans, 19, {.bold = true, .underline = true}));
    Label1->setCaption(Label1->text());
    Label1->setMouseTracking(true);
    // One line from two labels: the captions in Label4, the names in Label3,
    // each spaced out so that it fills the other's gaps. The names start one
    // space after "Autor:".
    Label4 = new TLabel(this, "Label4", 7, 55, QString());
    const QFontMetrics metrics(Label4->font());
    const QString authorCaption = QStringLiteral("Autor:");
    const int namesLeft = std::max(35, 7 + metrics.horizontalAdvance(authorCaption + u' '));
    Label3 = new TLabel(this, "Label3", namesLeft, 56, QString());
    const auto spacesFor = [&metrics](int pixels) {
        return QString(std::max(1, (pixels + metrics.horizontalAdvance(u' ') - 1) / metrics.horizontalAdvance(u' ')),
                       u' ');
    };
    const QString collaboratorCaption = QStringLiteral("Spolupráce:");
    const int collaboratorCaptionLeft = namesLeft + metrics.horizontalAdvance(build_settings::AuthorName) + 8 - 7;
    const QString captions =
        authorCaption + spacesFor(collaboratorCaptionLeft - metrics.horizontalAdvance(authorCaption)) +
        collaboratorCaption;
    Label4->setCaption(captions);
    const int collaboratorLeft = 7 + metrics.horizontalAdvance(captions) + 4 - namesLeft;
    Label3->setCaption(build_settings::AuthorName +
                       spacesFor(collaboratorLeft - metrics.horizontalAdvance(build_settings::AuthorName)) +
                       build_settings::CollaboratorName);
    // Read as two lines, each caption with its name, not as the rows on screen.
    Label4->setAccessibleName(authorCaption + u' ' + build_settings::AuthorName);
    Label3->setAccessibleName(collaboratorCaption + u' ' + build_settings::CollaboratorName);
    Bevel1 = new TBevel(this, "Bevel1", 6, 76, 205, 2, TBevel::Shape::TopLine);
    Label11 = new TLabel(this, "Label11", 0, 86, QString());
    Label11->setFont(MakeFont(FontFace::Arial, 9));
    Bevel2 = new TBevel(this, "Bevel2", 15, 112, 189, 33, TBevel::Shape::Frame);
    Label6 = new TLabel(this, "Label6", 22, 112, links_.package.intro);
    Label7 = MakeLink(this, "Label7", 30, 128, links_.package.caption, links_.package.spokenName);
    Bevel3 = new TBevel(this, "Bevel3", 15, 152, 189, 33, TBevel::Shape::Frame);
    Label8 = new TLabel(this, "Label8", 48, 152, links_.database.intro);
    Label9 = MakeLink(this, "Label9", 16, 168, links_.database.caption, links_.database.spokenName);
    Bevel4 = new TBevel(this, "Bevel4", 15, 192, 189, 33, TBevel::Shape::Frame);
    Label12 = new TLabel(this, "Label12", 28, 192, links_.backgrounds.intro);
    Label13 = MakeLink(this, "Label13", 17, 208, links_.backgrounds.caption, links_.backgrounds.spokenName);
    Bevel5 = new TBevel(this, "Bevel5", 6, 236, 205, 2, TBevel::Shape::TopLine);
    WidenToFitTheLinks();
    Label5 = new TLabel(this, "Label5", 13, 242, QStringLiteral("Program pro přípravu k maturitě z literatury."));
    Label5->setFont(MakeFont(FontFace::ArialNarrow, 9));
    Label5->setCaption(Label5->text());
    Label10 = new TLabel(this, "Label10", 12, 252, QStringLiteral("Šířen zdarma pro školy a studenty."));
    Label10->setFont(MakeFont(FontFace::ArialNarrow, 9));
    Label10->setCaption(Label10->text());

    connect(Label1, &TLabel::MouseMove, this, Guarded(this, &TForm4::Label1MouseMove));
    connect(Label1, &TLabel::MouseLeave, this, Guarded(this, &TForm4::Label1MouseLeave));
    connect(Label1, &TLabel::Click, this, Guarded(this, &TForm4::Label1Click));
    connect(Label7, &TLabel::Click, this, Guarded(this, &TForm4::Label7Click));
    connect(Label9, &TLabel::Click, this, Guarded(this, &TForm4::Label9Click));
    connect(Label13, &TLabel::Click, this, Guarded(this, &TForm4::Label13Click));
    RunGuarded([this, &state]() { FormCreate(state); });
}

void TForm4::WidenToFitTheLinks()
{
    // A folder of this machine can be longer than the frames were drawn for:
    // the window widens by the least that shows every caption whole.
    int widest = 0;
    for (const TLabel* label : {Label6, Label7, Label8, Label9, Label12, Label13})
        widest = std::max(widest, label->width());
    const int extra = std::max(0, widest + 6 - Bevel2->width());
    if (extra > 0) {
        setFixedSize(width() + extra, height());
        for (TBevel* line : {Bevel1, Bevel2, Bevel3, Bevel4, Bevel5})
            line->resize(line->width() + extra, line->height());
    }
    for (const auto& [label, frame] : {std::pair{Label6, Bevel2}, std::pair{Label7, Bevel2}, std::pair{Label8, Bevel3},
                                       std::pair{Label9, Bevel3}, std::pair{Label12, Bevel4},
                                       std::pair{Label13, Bevel4}})
        KeepInside(label, frame);
}

void AboutState::TakeDates(const std::filesystem::path& database)
{
    programWritten = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    databaseWritten = QFileInfo(QFile::decodeName(database.c_str())).lastModified();
}

void TForm4::FormCreate(const AboutState& state)
{
    Image1->setPicture(QImage(QStringLiteral(":/images/IKONA.bmp")));
    ShowDates(DateText(state.programWritten), DateText(state.databaseWritten));
    SetDatabaseLinkAvailable(state.databaseLinkAvailable);
    SetHint(Label1, links_.title.intro);
    Label1->setToolTip(Label1->toolTip().replace(u'\r', u'\n'));
    // Said as one sentence, without the hint's line break and padding.
    Label1->setAccessibleDescription(links_.title.intro.simplified());
}

void TForm4::ShowDates(const QString& programDate, const QString& databaseDate)
{
    Label11->setCaption(QStringLiteral("Program vydán ") + programDate + QStringLiteral(", databáze ") + databaseDate +
                        QStringLiteral("."));
    // Centred, but a long date format must not push it out on the left.
    Label11->move(std::max(0, (frameGeometry().width() - Label11->width()) / 2 - 4), Label11->y());
}

void TForm4::SetDatabaseLinkAvailable(bool available)
{
    SetTextColor(Label9, available ? kNavy : kGrey);
    SetHint(Label9, available ? QString() : QStringLiteral("Nelze provést aktualizaci při běžícím testu."));
}

void TForm4::Label1MouseMove()
{
    SetTextColor(Label1, QColor(0, 0, 230));
}

void TForm4::Label1MouseLeave()
{
    SetTextColor(Label1, kNavy);
}

void TForm4::Open(const AboutLink& link)
{
    if (link.local)
        // The teacher's folder need not exist before the first database is put in.
        OpenLocalPlace(link.target, &link == &links_.database);
    else
        ShellOpen(link.target);
}

void TForm4::Label1Click()
{
    Open(links_.title);
}

void TForm4::Label7Click()
{
    Open(links_.package);
}

void TForm4::Label9Click()
{
    if (Label9->palette().color(QPalette::WindowText) == kNavy)
        Open(links_.database);
}

void TForm4::Label13Click()
{
    Open(links_.backgrounds);
}

void TForm4::closeEvent(QCloseEvent* event)
{
    event->accept();
    Q_EMIT Closed();
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
