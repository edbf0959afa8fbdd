// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's form: every control at its design place, the menu, and
// the connection of each event to its handler.
#include "main_window/tform1.h"

#include "build_settings.h"
#include "platform/controls.h"
#include "platform/form_keys.h"
#include "platform/guarded.h"
#include "platform/shown_text.h"
#include "platform/spoken.h"
#include "settings/ini_file.h"
#include "student_window/student_name_dialog.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QFontMetrics>
#include <QMenuBar>
#include <QScrollArea>
#include <QShortcut>
#include <algorithm>

namespace {
const QColor kNavy(0, 0, 128);
// The grey and green texts are a shade darker than the classic 128 so that
// they are read at 4.5:1 or better, also on silver.
const QColor kGray(72, 72, 72);
const QColor kSilver(192, 192, 192);
const QColor kGreen(0, 112, 0);
const QColor kMaroon(128, 0, 0);
constexpr int kClientWidth = 536;
constexpr int kClientHeight = 344;

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const QString& caption)
{
    auto* box = new QGroupBox(caption, parent);
    Place(box, name, left, top, width, height);
    return box;
}

// The number label stands in the gap of six spaces of the heading "Urči
// autora      díla"; it moves the least that leaves a free pixel on either
// side of the widest number, "20.".
void PlaceNumberInHeadingGap(const TLabel* heading, TLabel* number)
{
    const QFontMetrics metrics(heading->font());
    const QString before = QStringLiteral("Urči autora");
    const int gapLeft = heading->x() + metrics.horizontalAdvance(before);
    const int gapRight = heading->x() + metrics.horizontalAdvance(before + QString(6, u' '));
    const int numberWidth = QFontMetrics(number->font()).horizontalAdvance(QStringLiteral("20."));
    number->move(std::max(gapLeft + 1, std::min(number->x(), gapRight - 1 - numberWidth)), number->y());
}

QAction* MakeItem(QMenu* menu, const char* name, const QString& caption, bool checkable = false)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(checkable);
    return item;
}

QMenu* MakeMenu(QWidget* parent, const char* name, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

void AddSeparator(QMenu* menu, const char* name)
{
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}
} // namespace

TForm1::TForm1(OverviewSource overviewSource) : overviewSource_(std::move(overviewSource))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("VERZANT"));
    setFont(DefaultFont());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    CreateControls();
    CreateMenu();
    ConnectHandlers();
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    RunGuarded([this]() { FormCreate(); });
    aboutState_.TakeDates(DatabasePath());
}

TForm1::~TForm1()
{
    RunGuarded([this]() { FormDestroy(); });
}

void TForm1::CreateControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    SpeakVisibleChildrenOnly(client);

    Image1 = new TImage(client, "Image1", 0, 0, 536, 348);

    Label1 = new TLabel(client, "Label1", 31, 88, QStringLiteral("Urči autora      díla"));
    Label1->setFont(MakeFont(FontFace::Sans, 11, {.bold = true}));
    Label1->setCaption(Label1->text());
    Label2 = new TLabel(client, "Label2", 36, 128, QStringLiteral("Příjmení:"));
    // At least 3 pixels before its field, as "Jméno:" stands before its own.
    Label2->move(std::min(36, 80 - 3 - Label2->width()), 128);
    Label3 = new TLabel(client, "Label3", 24, 24, QStringLiteral(" Verzant") + QString(40, u' '));
    Label3->setFont(MakeFont(FontFace::Arial, 29, {.bold = true, .italic = true, .underline = true}));
    SetTextColor(Label3, kNavy);
    Label3->setCaption(Label3->text());
    Label6 = new TLabel(client, "Label6", 98, 88, QStringLiteral("0"));
    Label6->setFont(MakeFont(FontFace::Sans, 11, {.bold = true}));
    Label6->setCaption(Label6->text());
    PlaceNumberInHeadingGap(Label1, Label6);
    Label8 = new TLabel(client, "Label8", 344, 40, QStringLiteral("Label8"));
    Label9 = new TLabel(client, "Label9", 312, 322, build_settings::CreditLine);
    Label9->setAccessibleName(WordsOfSpacedLetters(build_settings::CreditLine));
    Label9->setFont(MakeFont(FontFace::ArialBlack, 9));
    SetTextColor(Label9, kGray);
    Label9->setCaption(Label9->text());
    // A build without a web site has no author's page to go to.
    if (build_settings::HasWebSite())
        SetHint(Label9, QStringLiteral("Dvojklikem se připojíte na webovou stránku autora."));
    Bevel1 = new TBevel(client, "Bevel1", 16, 312, 289, 18, TBevel::Shape::BottomLine);
    Label10 = new TLabel(client, "Label10", 396, 200, QStringLiteral("Vylosovaná díla:"));
    Label10->setFont(MakeFont(FontFace::Sans, 11, {.bold = true}));
    SetTextColor(Label10, kGray);
    Label10->setCaption(Label10->text());
    Label12 = new TLabel(client, "Label12", 344, 24, QStringLiteral("Label12"));
    Label14 = new TLabel(client, "Label14", 80, 184, QString(5, u' '));
    Label14->hide();

    vpred = new TSpeedButton(client, "vpred", 258, 152, 40, 21);
    SetHint(vpred, QStringLiteral("Další dílo"));
    vpred->setAccessibleName(QStringLiteral("Další dílo"));
    vpred->setEnabled(false);
    vzad = new TSpeedButton(client, "vzad", 214, 152, 40, 21);
    SetHint(vzad, QStringLiteral("Předchozí dílo"));
    vzad->setAccessibleName(QStringLiteral("Předchozí dílo"));
    vzad->setEnabled(false);

    BitBtn4 = new TBitBtn(client, "BitBtn4", 414, 152, 90, 25);
    BitBtn4->setKind(TBitBtn::Kind::Cancel);
    BitBtn4->setText(QStringLiteral("Konec testu"));

    Edit2 = new TEdit(client);
    Place(Edit2, "Edit2", 80, 125, 217, 21);
    Label2->setBuddy(Edit2);

    BitBtn1 = new TBitBtn(client, "BitBtn1", 312, 123, 90, 25);
    BitBtn1->setKind(TBitBtn::Kind::Ok);
    BitBtn1->setText(QStringLiteral("Losuj další"));

    Panel1 = new TPanel(client, "Panel1", 144, 82, 361, 25, TPanel::Bevel::Lowered);

    // The answers summary takes the focus at the evaluation: the user reads
    // the outcome there, and a screen reader speaks it.
    GroupBox1 = new FocusableGroupBox(QStringLiteral("Odpovědi "), client);
    Place(GroupBox1, "GroupBox1", 80, 205, 113, 105);
    GroupBox1->setAccessibleName(QStringLiteral("Výsledek testu"));
    Label5 = new TLabel(GroupBox1, "Label5", 8, 16, QStringLiteral("Dobré:"));
    dobrych = new TLabel(GroupBox1, "dobrych", 64, 16, QStringLiteral("0"));
    SetTextColor(dobrych, kGreen);
    dobrych->setSpokenName(QStringLiteral("Dobré odpovědi: %1"));
    Label7 = new TLabel(GroupBox1, "Label7", 8, 32, QStringLiteral("Špatné:"));
    spatnych = new TLabel(GroupBox1, "spatnych", 64, 32, QStringLiteral("0"));
    SetTextColor(spatnych, kMaroon);
    spatnych->setSpokenName(QStringLiteral("Špatné odpovědi: %1"));
    Label11 = new TLabel(GroupBox1, "Label11", 40, 56, QStringLiteral("0 %"));
    SetHint(Label11, QStringLiteral("Vaše úspěšnost"));
    Label11->setSpokenName(QStringLiteral("Úspěšnost: %1"));
    Bevel2 = new TBevel(GroupBox1, "Bevel2", 8, 48, 97, 10, TBevel::Shape::TopLine);
    Bevel3 = new TBevel(GroupBox1, "Bevel3", 8, 72, 97, 10, TBevel::Shape::TopLine);
    Bevel3->hide();
    Button2 = new QPushButton(QStringLiteral("Ukaž chyby"), GroupBox1);
    Place(Button2, "Button2", 30, 80, 75, 19);
    SetHint(Button2, QStringLiteral("Zobrazí soupis chybně určených autorů a přeskočených děl"));
    Button2->hide();
    GroupBox1->hide();

    GroupBox2 = MakeGroupBox(client, "GroupBox2", 216, 205, 113, 105, QStringLiteral("Známka "));
    Label4 = new TLabel(GroupBox2, "Label4", 40, 30, QStringLiteral("0"));
    Label4->setFont(MakeFont(FontFace::Arial, 48, {.bold = true}));
    SetTextColor(Label4, kNavy);
    Label4->setCaption(Label4->text());
    Label4->setSpokenName(QStringLiteral("Známka: %1"));
    ZKolikaDel = new TLabel(GroupBox2, "ZKolikaDel", 8, 84, QString());
    ZKolikaDel->setSpokenName(QStringLiteral("Hodnoceno %1"));
    ZKolikaDel->hide();
    GroupBox2->hide();

    ListBox2 = new QListWidget(client);
    Place(ListBox2, "ListBox2", 384, 213, 121, 95);
    ListBox2->setAccessibleName(QStringLiteral("Vylosovaná díla"));
    ListBox2->setFocusPolicy(Qt::ClickFocus);
    SetBackground(ListBox2, kSilver);
    SetTextColor(ListBox2, kGray);
    ListBox2->setUniformItemSizes(true);
    ShowItemsShortened(ListBox2);

    LabeledEdit1 = new TEdit(client);
    Place(LabeledEdit1, "LabeledEdit1", 80, 152, 121, 21);
    LabeledEdit1->setEnabled(false);
    LabeledEdit1Label = new TLabel(client, "LabeledEdit1Label", 0, 0, QStringLiteral("Jméno:"));
    LabeledEdit1Label->move(80 - 3 - LabeledEdit1Label->width(), 152 + (21 - LabeledEdit1Label->height()) / 2);
    LabeledEdit1Label->setBuddy(LabeledEdit1);

    BitBtn2 = new TBitBtn(client, "BitBtn2", 414, 122, 90, 25);
    BitBtn2->setKind(TBitBtn::Kind::Help);
    BitBtn2->setText(QStringLiteral("Ná&pověda"));
    SetHint(BitBtn2, QStringLiteral("Nápověda"));

    Button1 = new QPushButton(QStringLiteral("Neznámé &dílo"), client);
    Place(Button1, "Button1", 312, 152, 90, 25);
    SetHint(Button1, QStringLiteral("Neznáte-li toto dílo, klikněte sem a program vylosuje jiné."));

    BitBtn3 = new TBitBtn(client, "BitBtn3", 312, 184, 90, 25);
    BitBtn3->setKind(TBitBtn::Kind::Retry);
    BitBtn3->setText(QStringLiteral("&Znovu"));
    BitBtn3->hide();

    // The topic panel covers the whole client area.
    Panel2 = new TPanel(client, "Panel2", 0, 0, 536, 344);
    SpeedButton1 = new TSpeedButton(Panel2, "SpeedButton1", 88, 276, 105, 23);
    SpeedButton1->setText(QStringLiteral("Označit vše"));
    SpeedButton2 = new TSpeedButton(Panel2, "SpeedButton2", 344, 276, 105, 23);
    SpeedButton2->setText(QStringLiteral("Začít z&koušení"));
    SpeedButton3 = new TSpeedButton(Panel2, "SpeedButton3", 216, 276, 105, 23);
    SpeedButton3->setText(QStringLiteral("Zpět"));
    SpeedButton3->hide();
    TiskTestu = new TSpeedButton(Panel2, "TiskTestu", 216, 306, 105, 23);
    TiskTestu->setText(QStringLiteral("Vytisknout test…"));
    SetHint(TiskTestu, QStringLiteral("Vytiskne písemný test z vybraných okruhů a jeho klíč, nebo je uloží jako PDF."));
    for (TSpeedButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, TiskTestu})
        button->setTakesFocus(true);
    Label13 = new TLabel(Panel2, "Label13", 102, 18, QStringLiteral("Vítejte v programu Verzant"));
    Label13->setFont(MakeFont(FontFace::TimesNewRoman, 27, {.italic = true, .underline = true}));
    SetTextColor(Label13, kNavy);
    Label13->setCaption(Label13->text());
    Bevel4 = new TBevel(Panel2, "Bevel4", 88, 234, 361, 26, TBevel::Shape::Frame);
    pouzivat_cas = new QCheckBox(QStringLiteral("Zkoušet na čas (5 minut)"), Panel2);
    Place(pouzivat_cas, "pouzivat_cas", 96, 239, 185, 17);
    PageScroller1 = new TPageScroller(Panel2, "PageScroller1", 88, 62, 361, 171);
    GroupBox3 = new QGroupBox(QStringLiteral("Vyberte okruhy ke zkoušení:  "));
    Place(GroupBox3, "GroupBox3", 0, 0, 361, 265);
    PageScroller1->setWidget(GroupBox3);

    Timer1 = new TTimer(this, "Timer1", 1000);
    Timer1->Tag = ClockStartTag();

    // Tab order of the form's fixed controls; the topic boxes join it before
    // the time-limit box when they are built, as they stand on the screen.
    setTabOrder(Edit2, LabeledEdit1);
    setTabOrder(LabeledEdit1, BitBtn1);
    setTabOrder(BitBtn1, Button2);
    setTabOrder(Button2, BitBtn2);
    setTabOrder(BitBtn2, Button1);
    setTabOrder(Button1, BitBtn3);
    setTabOrder(BitBtn3, pouzivat_cas);
    setTabOrder(pouzivat_cas, SpeedButton1);
    setTabOrder(SpeedButton1, SpeedButton3);
    setTabOrder(SpeedButton3, SpeedButton2);
    setTabOrder(SpeedButton2, TiskTestu);
    setTabOrder(TiskTestu, BitBtn4);
}

// Access letters: none is Z, the letter of the restart button "&Znovu".
void TForm1::CreateMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);

    Nastaven1 = MakeMenu(this, "Nastaven1", QStringLiteral("&Nastavení"));
    MainMenu1->addMenu(Nastaven1);
    Skiny1 = MakeMenu(Nastaven1, "Skiny1", QStringLiteral("&Pozadí"));
    Nastaven1->addMenu(Skiny1);
    Zmnit1 = MakeItem(Skiny1, "Zmnit1", QStringLiteral("Z&měnit ..."));
    AddSeparator(Skiny1, "N2");
    fit = MakeItem(Skiny1, "fit", QStringLiteral("&Přizpůsobit oknu"), true);
    fit->setChecked(true);
    pouzivat = MakeItem(Skiny1, "pouzivat", QStringLiteral("Po&užívat pozadí"), true);
    pouzivat->setChecked(true);
    AddSeparator(Skiny1, "N4");
    Pekreslit1 = MakeItem(Skiny1, "Pekreslit1", QStringLiteral("Překr&eslit"));
    Okruhy2 = MakeMenu(Nastaven1, "Okruhy2", QStringLiteral("&Okruhy"));
    Nastaven1->addMenu(Okruhy2);
    zmenit_okruhy1 = MakeItem(Okruhy2, "zmenit_okruhy1", QStringLiteral("Z&měnit okruhy"));
    zmenit_okruhy1->setEnabled(false);
    Zobrazit1 = MakeItem(Okruhy2, "Zobrazit1", QStringLiteral("Zo&brazit"));
    Zobrazit1->setEnabled(false);
    AddSeparator(Okruhy2, "N5");
    ShowCount = MakeItem(Okruhy2, "ShowCount", QStringLiteral("Zobrazovat &počet děl"), true);
    AddSeparator(Okruhy2, "N11");
    UpravitDatabazi1 = MakeItem(Okruhy2, "UpravitDatabazi1", QStringLiteral("&Upravit databázi…"));
    NepouzivatJmeno = MakeItem(Nastaven1, "NepouzivatJmeno", QStringLiteral("&Nepoužívat kolonku \"Jméno\""), true);
    // For a screen reader: the counts on screen are not read after an answer.
    HlasitPocty1 = MakeItem(Nastaven1, "HlasitPocty1", QStringLiteral("&Hlásit počty po odpovědi"), true);
    TolerantniHodnoceni1 = MakeItem(Nastaven1, "TolerantniHodnoceni1", QStringLiteral("&Tolerantní hodnocení jmen"), true);
    JmenoStudenta1 = MakeItem(Nastaven1, "JmenoStudenta1", QStringLiteral("&Jméno na výtiscích…"));
    AddSeparator(Nastaven1, "N1");
    Rounded = MakeItem(Nastaven1, "Rounded", QStringLiteral("Z&aoblené okno"), true);
    AddSeparator(Nastaven1, "N3");
    Chyby1 = MakeItem(Nastaven1, "Chyby1", QStringLiteral("Zobrazit okno s &chybami "));
    Chyby1->setEnabled(false);

    Md1 = MakeMenu(this, "Md1", QStringLiteral("&Mód"));
    MainMenu1->addMenu(Md1);
    modeGroup = new QActionGroup(Md1);
    modeGroup->setExclusive(true);
    Klasick1 = MakeItem(Md1, "Klasick1", QStringLiteral("&Klasický"), true);
    Reln1 = MakeItem(Md1, "Reln1", QStringLiteral("&Reálný"), true);
    modeGroup->addAction(Klasick1);
    modeGroup->addAction(Reln1);

    Historie1 = MakeMenu(this, "Historie1", QStringLiteral("&Historie"));
    MainMenu1->addMenu(Historie1);
    MojeVysledky1 = MakeItem(Historie1, "MojeVysledky1", QStringLiteral("Moje &výsledky"));
    // Its count of due works is brought up to date whenever the menu opens.
    ProcvicitChyby1 = MakeItem(Historie1, "ProcvicitChyby1", QStringLiteral("&Procvičit chyby (0)"));
    ProcvicitChyby1->setEnabled(false);

    Maturita1 = MakeMenu(this, "Maturita1", QStringLiteral("M&aturita"));
    MainMenu1->addMenu(Maturita1);
    MujSeznam1 = MakeItem(Maturita1, "MujSeznam1", QStringLiteral("&Můj maturitní seznam…"));
    ProcvicitSeznam1 = MakeItem(Maturita1, "ProcvicitSeznam1", QStringLiteral("Pro&cvičit můj seznam"));
    Historie1->addAction(ProcvicitSeznam1);
    ZkouskaNanecisto1 = MakeItem(Maturita1, "ZkouskaNanecisto1", QStringLiteral("Zkouška &nanečisto…"));

    Oprogramu1 = MainMenu1->addAction(QStringLiteral("&O programu"));
    Oprogramu1->setObjectName(QStringLiteral("Oprogramu1"));

    // F1 opens the help, as in every desktop program.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this, Guarded(this, &TForm1::BitBtn2Click));
    // F6 says the time left of a timed test; the focus stays in the answer.
    auto* clockKey = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(clockKey, &QShortcut::activated, this, Guarded(this, &TForm1::SpeakTimeLeft));

    // Shortcuts are shown in the menu but act through FormKeys, which runs the
    // menu's own handler first.
    for (auto [item, key] : {std::pair{Pekreslit1, Qt::Key_F5}, {ShowCount, Qt::Key_F3}, {Chyby1, Qt::Key_F2},
                             {MojeVysledky1, Qt::Key_F4}}) {
        item->setShortcut(QKeySequence(key));
        item->setShortcutContext(Qt::WidgetShortcut);
    }
}

void TForm1::ConnectHandlers()
{
    keys_ = new FormKeys(this);
    const auto program1Click = [this]() { Program1Click(); };
    keys_->AddMenuShortcut(Qt::Key_F5, Pekreslit1, {program1Click});
    keys_->AddMenuShortcut(Qt::Key_F3, ShowCount, {program1Click});
    keys_->AddMenuShortcut(Qt::Key_F2, Chyby1, {program1Click});
    keys_->AddMenuShortcut(Qt::Key_F4, MojeVysledky1, {});

    connect(Nastaven1, &QMenu::aboutToShow, this, Guarded(this, &TForm1::Program1Click));
    connect(Zmnit1, &QAction::triggered, this, Guarded(this, &TForm1::Zmnit1Click));
    connect(fit, &QAction::triggered, this, Guarded(this, &TForm1::fitClick));
    connect(pouzivat, &QAction::triggered, this, Guarded(this, &TForm1::pouzivatClick));
    connect(Pekreslit1, &QAction::triggered, this, Guarded(this, &TForm1::Pekreslit1Click));
    connect(zmenit_okruhy1, &QAction::triggered, this, Guarded(this, &TForm1::zmenit_okruhy1Click));
    connect(Zobrazit1, &QAction::triggered, this, Guarded(this, &TForm1::Zobrazit1Click));
    connect(ShowCount, &QAction::triggered, this, Guarded(this, &TForm1::ShowCountClick));
    connect(NepouzivatJmeno, &QAction::triggered, this, Guarded(this, &TForm1::NepouzivatJmenoClick));
    connect(JmenoStudenta1, &QAction::triggered, this, [this]() { RunGuarded([this]() { AskStudentName(this); }); });
    connect(Rounded, &QAction::triggered, this, Guarded(this, &TForm1::RoundedClick));
    connect(Chyby1, &QAction::triggered, this, Guarded(this, &TForm1::Chyby1Click));
    connect(Klasick1, &QAction::triggered, this, Guarded(this, &TForm1::Klasick1Click));
    connect(Reln1, &QAction::triggered, this, Guarded(this, &TForm1::Reln1Click));
    connect(Oprogramu1, &QAction::triggered, this, Guarded(this, &TForm1::Oprogramu1Click));
    connect(MojeVysledky1, &QAction::triggered, this, Guarded(this, &TForm1::MojeVysledky1Click));
    connect(UpravitDatabazi1, &QAction::triggered, this, Guarded(this, &TForm1::UpravitDatabazi1Click));
    connect(ZkouskaNanecisto1, &QAction::triggered, this, Guarded(this, &TForm1::ZkouskaNanecisto1Click));
    connect(Historie1, &QMenu::aboutToShow, this, Guarded(this, &TForm1::Historie1Show));
    connect(ProcvicitChyby1, &QAction::triggered, this, Guarded(this, &TForm1::ProcvicitChyby1Click));
    connect(Maturita1, &QMenu::aboutToShow, this, Guarded(this, &TForm1::Maturita1Show));
    connect(MujSeznam1, &QAction::triggered, this, Guarded(this, &TForm1::MujSeznam1Click));
    connect(ProcvicitSeznam1, &QAction::triggered, this, Guarded(this, &TForm1::ProcvicitSeznam1Click));

    connect(Label9, &TLabel::DblClick, this, Guarded(this, &TForm1::Label9DblClick));
    connect(vpred, &QToolButton::clicked, this, Guarded(this, &TForm1::vpredClick));
    connect(vzad, &QToolButton::clicked, this, Guarded(this, &TForm1::vzadClick));
    connect(BitBtn4, &TBitBtn::Click, this, Guarded(this, &TForm1::BitBtn4Click, static_cast<QObject*>(BitBtn4)));
    connect(BitBtn1, &TBitBtn::Click, this, Guarded(this, &TForm1::BitBtn1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm1::Button2Click));
    connect(BitBtn2, &TBitBtn::Click, this, Guarded(this, &TForm1::BitBtn2Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm1::Button1Click));
    connect(BitBtn3, &TBitBtn::Click, this, Guarded(this, &TForm1::BitBtn3Click, static_cast<QObject*>(BitBtn3)));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &TForm1::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm1::SpeedButton2Click, static_cast<QObject*>(SpeedButton2)));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded(this, &TForm1::SpeedButton3Click));
    connect(TiskTestu, &QToolButton::clicked, this, Guarded(this, &TForm1::TiskTestuClick));
    connect(Timer1, &QTimer::timeout, this, Guarded(this, &TForm1::Timer1Timer, static_cast<QObject*>(Timer1)));

    // The arrow keys of the two answer fields; the key still reaches the field.
    Edit2->installEventFilter(this);
    LabeledEdit1->installEventFilter(this);
}
