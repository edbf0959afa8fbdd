// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "my_list_window/form_muj_seznam.h"

#include "exam_list/exam_term.h"
#include "exam_list/list_for_school.h"
#include "history/test_log.h"
#include "my_list_window/my_list_document.h"
#include "platform/form_keys.h"
#include "platform/read_only_table.h"
#include "platform/spoken.h"
#include "platform/window_place.h"
#include "practice/leitner.h"
#include "printing/printout_job.h"
#include "services/history_service.h"
#include "services/school_service.h"
#include "student/student_name.h"
#include "text/file_error.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

using namespace verzant::exam_list;

namespace {

// The name the form she hands in carries: hers when she set it or the system
// knows her full name; a login alone ("novakova", "root") leaves the line to
// be filled in by hand.
QString FormName()
{
    // A name she set is taken as it stands, without comparing it to the login.
    if (verzant::student::NameWasSet())
        return verzant::student::Name();
    const QString system = verzant::student::SystemFullName();
    // An empty name makes MyListPrintout print a dotted line in its place.
    return system == verzant::history::LoginName() ? QString() : system;
}

// The work's title, kept apart from the shown text: AddCurrent finds the work by it.
constexpr int kTitleRole = Qt::UserRole;
// The row's texts folded once, for the filter.
constexpr int kFoldedRole = Qt::UserRole + 1;

// Compared without case and diacritics: "capek" finds "Čapek".
QString Folded(const QString& text)
{
    // Form D splits a letter from its accent: "Č" becomes "C" and a combining caron, the caron is
    // dropped as a non-spacing mark and "C" folds to "c". A letter that has no such decomposition,
    // like "ł", keeps its shape. Both the rows and the searched text must go through here, or they
    // would not match.
    QString folded;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c.toCaseFolded());
    return folded;
}

// The title as a sentence of its own: "R.U.R." takes no second full stop.
QString Sentence(const QString& text)
{
    return text.endsWith(u'.') || text.endsWith(u'!') || text.endsWith(u'?') ? text : text + u'.';
}

QString DateText(const QDate& date)
{
    // Day and month have no leading zero: 3 January 2027 reads "3. 1. 2027".
    return date.toString(QStringLiteral("d. M. yyyy"));
}

// The row must exist already, so callers set the row count first. The table owns the new items and
// deletes those they replace, so a colour, tip or extra role set on an old item is lost and has to
// be set again after this call.
void FillRow(QTableWidget* table, int row, const QStringList& cells, const QString& title)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setData(kTitleRole, title);
        table->setItem(row, column, item);
    }
}

// Runs the action when the key is pressed in the control (and takes the key).
class KeyAction : public QObject {
public:
    // The control becomes the parent and deletes this object with itself, which is why the callers
    // can create one with new and keep no pointer to it.
    KeyAction(QWidget* control, int key, std::function<void()> action)
        : QObject(control), key_(key), action_(std::move(action))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // With Shift, Ctrl or another modifier held the key goes on to the control and keeps its
        // usual meaning there.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_ &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int key_;
    std::function<void()> action_;
};

// The cells follow the column order that both work tables share; Reload adds the section as a
// fifth one for the school's table.
QStringList WorkCells(const SchoolWork& work)
{
    return {work.title, AuthorsText(work), GroupText(work), GenreText(work)};
}

} // namespace

// Creates the controls, lays them out, connects them and then loads the data. The connections are
// in place before the first Reload, so Reload has to block the signals of the fields it fills.
FormMujSeznam::FormMujSeznam(QWidget* parent, std::filesystem::path database, ListRules rules, HistoryService& history)
    : QWidget(parent, Qt::Window), database_(std::move(database)), rules_(std::move(rules)), history_(history)
{
    setObjectName(QStringLiteral("FormMujSeznam"));
    setWindowTitle(QStringLiteral("Můj maturitní seznam"));
    resize(1240, 700);

    PravidlaKdo = new QLabel(this);
    PravidlaKdo->setObjectName(QStringLiteral("PravidlaKdo"));
    PravidlaKdo->setWordWrap(true);

    TridaSeznamu = new QLineEdit(this);
    TridaSeznamu->setObjectName(QStringLiteral("TridaSeznamu"));
    TridaSeznamu->setAccessibleName(QStringLiteral("Třída"));
    TridaSeznamu->setMaxLength(40);
    TerminZkousky = new QComboBox(this);
    TerminZkousky->setObjectName(QStringLiteral("TerminZkousky"));
    TerminZkousky->setAccessibleName(QStringLiteral("Termín zkoušky"));
    // The order must match the values of TermKind: TermEdited casts the index to it and Reload
    // casts it back. An item put in the middle would change the meaning of terms already stored.
    TerminZkousky->addItems({QStringLiteral("neuveden"), QStringLiteral("jarní"), QStringLiteral("podzimní"),
                             QStringLiteral("v den")});
    DatumZkousky = new QDateEdit(this);
    DatumZkousky->setObjectName(QStringLiteral("DatumZkousky"));
    DatumZkousky->setAccessibleName(QStringLiteral("Den zkoušky"));
    DatumZkousky->setCalendarPopup(true);
    DatumZkousky->setDisplayFormat(QStringLiteral("d. M. yyyy"));
    // A first value for when no exam date is stored; a stored one replaces it in Reload. Set
    // before dateChanged is connected, so it saves nothing.
    DatumZkousky->setDate(verzant::practice::Today().addMonths(4));
    LhutaSeznamu = new QLabel(this);
    LhutaSeznamu->setObjectName(QStringLiteral("LhutaSeznamu"));
    LhutaSeznamu->setWordWrap(true);
    // Lets the Tab key stop at this label, which plain labels do not do; ShowTerm keeps its
    // accessible name equal to its text.
    LhutaSeznamu->setFocusPolicy(Qt::StrongFocus);

    HledatDilo = new QLineEdit(this);
    HledatDilo->setObjectName(QStringLiteral("HledatDilo"));
    HledatDilo->setAccessibleName(QStringLiteral("Hledat v seznamu školy"));
    HledatDilo->setClearButtonEnabled(true);
    SkolniSeznamTable = MakeReadOnlyTable(this, "SkolniSeznamTable",
                                          {QStringLiteral("Dílo"), QStringLiteral("Autor"), QStringLiteral("Skupina"),
                                           QStringLiteral("Žánr"), QStringLiteral("Okruh")},
                                          QStringLiteral("Seznam školy"), StretchedColumn::First);
    PridatDilo = new QPushButton(QStringLiteral("&Přidat →"), this);
    PridatDilo->setObjectName(QStringLiteral("PridatDilo"));
    PridatDilo->setAccessibleName(QStringLiteral("Přidat do mého seznamu"));
    OdebratDilo = new QPushButton(QStringLiteral("← &Odebrat"), this);
    OdebratDilo->setObjectName(QStringLiteral("OdebratDilo"));
    OdebratDilo->setAccessibleName(QStringLiteral("Odebrat z mého seznamu"));
    MojeDilaTable = MakeReadOnlyTable(this, "MojeDilaTable",
                                      {QStringLiteral("Dílo"), QStringLiteral("Autor"), QStringLiteral("Skupina"),
                                       QStringLiteral("Žánr")},
                                      QStringLiteral("Můj seznam"), StretchedColumn::First);
    // Columns of set widths and the last one stretched: on a narrow screen the
    // table scrolls sideways rather than squeezing the title to nothing.
    for (QTableWidget* table : {SkolniSeznamTable, MojeDilaTable}) {
        table->setWordWrap(false);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
        table->horizontalHeader()->setStretchLastSection(true);
        table->setColumnWidth(0, 220);
        table->setColumnWidth(1, 160);
        table->setColumnWidth(2, 185);
        // Takes effect in the school's table only: in MojeDilaTable this is the last column, which
        // is stretched.
        table->setColumnWidth(3, 60);
    }
    PocetDel = new QLabel(this);
    PocetDel->setObjectName(QStringLiteral("PocetDel"));
    PravidlaSeznamu = MakeReadOnlyTable(this, "PravidlaSeznamu",
                                        {QStringLiteral("Pravidlo"), QStringLiteral("Stav"), QStringLiteral("Co chybí")},
                                        QStringLiteral("Pravidla seznamu"), StretchedColumn::Last);
    // A rule a line: a message longer than its column is shown whole as its tip.
    PravidlaSeznamu->setWordWrap(false);
    PravidlaSeznamu->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    PravidlaSeznamu->setColumnWidth(0, 380);
    PravidlaSeznamu->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // A line a row, so that the rules show whole at once.
    for (QTableWidget* table : {SkolniSeznamTable, MojeDilaTable, PravidlaSeznamu})
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    StavSeznamu = new QLabel(this);
    StavSeznamu->setObjectName(QStringLiteral("StavSeznamu"));
    StavSeznamu->setWordWrap(true);
    TiskSeznamu = new QPushButton(QStringLiteral("&Tisknout…"), this);
    TiskSeznamu->setObjectName(QStringLiteral("TiskSeznamu"));
    PdfSeznamu = new QPushButton(QStringLiteral("Uložit jako P&DF…"), this);
    PdfSeznamu->setObjectName(QStringLiteral("PdfSeznamu"));
    ZavritSeznam = new QPushButton(QStringLiteral("&Zavřít"), this);
    ZavritSeznam->setObjectName(QStringLiteral("ZavritSeznam"));

    auto* termRow = new QHBoxLayout;
    // The buddy makes the letter after "&" in the caption move the focus to the field, so these
    // letters should differ across the window.
    const auto addLabelled = [this](QHBoxLayout* row, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field);
    };
    addLabelled(termRow, QStringLiteral("T&řída:"), TridaSeznamu);
    addLabelled(termRow, QStringLiteral("T&ermín zkoušky:"), TerminZkousky);
    termRow->addWidget(DatumZkousky);
    termRow->addWidget(LhutaSeznamu, 1);

    auto* schoolSide = new QWidget(this);
    auto* schoolLayout = new QVBoxLayout(schoolSide);
    schoolLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    addLabelled(searchRow, QStringLiteral("&Hledat v seznamu školy:"), HledatDilo);
    schoolLayout->addLayout(searchRow);
    schoolLayout->addWidget(SkolniSeznamTable);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PridatDilo);
    buttons->addWidget(OdebratDilo);
    buttons->addStretch();
    auto* middle = new QWidget(this);
    middle->setLayout(buttons);
    auto* mySide = new QWidget(this);
    auto* myLayout = new QVBoxLayout(mySide);
    myLayout->setContentsMargins(0, 0, 0, 0);
    auto* myCaption = new QLabel(QStringLiteral("&Můj seznam:"), this);
    myCaption->setBuddy(MojeDilaTable);
    myLayout->addWidget(myCaption);
    myLayout->addWidget(MojeDilaTable);
    myLayout->addWidget(PocetDel);
    auto* lists = new QSplitter(Qt::Horizontal, this);
    lists->setObjectName(QStringLiteral("SeznamyDel"));
    lists->addWidget(schoolSide);
    lists->addWidget(middle);
    lists->addWidget(mySide);
    // Extra width goes to the two lists in equal parts; the pane at index 1, with the buttons, has
    // no share in it.
    lists->setStretchFactor(0, 1);
    lists->setStretchFactor(2, 1);

    auto* rulesCaption = new QLabel(QStringLiteral("Pra&vidla:"), this);
    rulesCaption->setBuddy(PravidlaSeznamu);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(StavSeznamu, 1);
    bottom->addWidget(TiskSeznamu);
    bottom->addWidget(PdfSeznamu);
    bottom->addWidget(ZavritSeznam);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PravidlaKdo);
    layout->addLayout(termRow);
    layout->addWidget(lists, 3);
    layout->addWidget(rulesCaption);
    layout->addWidget(PravidlaSeznamu, 2);
    layout->addLayout(bottom);

    // Each call puts the second control right after the first, so the chain has to be built from
    // its start. A control added in between needs the call for its neighbours split in two.
    setTabOrder(TridaSeznamu, TerminZkousky);
    setTabOrder(TerminZkousky, DatumZkousky);
    setTabOrder(DatumZkousky, LhutaSeznamu);
    setTabOrder(LhutaSeznamu, HledatDilo);
    setTabOrder(HledatDilo, SkolniSeznamTable);
    setTabOrder(SkolniSeznamTable, PridatDilo);
    setTabOrder(PridatDilo, OdebratDilo);
    setTabOrder(OdebratDilo, MojeDilaTable);
    setTabOrder(MojeDilaTable, PravidlaSeznamu);
    setTabOrder(PravidlaSeznamu, TiskSeznamu);
    setTabOrder(TiskSeznamu, PdfSeznamu);
    setTabOrder(PdfSeznamu, ZavritSeznam);

    TabLeavesField(DatumZkousky);
    EscapeCloses(this);
    // Down from the search goes to the works it found; Enter there adds the current one.
    new KeyAction(HledatDilo, Qt::Key_Down, [this] { FocusWithFrame(SkolniSeznamTable); });
    // The current work is one the filter shows, because FilterSchoolList moves the current row off
    // a hidden one whenever something matches.
    connect(HledatDilo, &QLineEdit::returnPressed, this, &FormMujSeznam::AddCurrent);
    new KeyAction(MojeDilaTable, Qt::Key_Delete, [this] { RemoveCurrent(); });
    connect(HledatDilo, &QLineEdit::textChanged, this, &FormMujSeznam::FilterSchoolList);
    connect(SkolniSeznamTable, &QTableWidget::activated, this, &FormMujSeznam::AddCurrent);
    connect(PridatDilo, &QPushButton::clicked, this, &FormMujSeznam::AddCurrent);
    connect(OdebratDilo, &QPushButton::clicked, this, &FormMujSeznam::RemoveCurrent);
    // This signal and dateChanged also come when the code itself sets a value, not just when she
    // does.
    connect(TerminZkousky, &QComboBox::currentIndexChanged, this, &FormMujSeznam::TermEdited);
    connect(DatumZkousky, &QDateEdit::dateChanged, this, &FormMujSeznam::TermEdited);
    // Comes on Enter or when the field loses the focus, so the class is saved once an edit rather
    // than at each letter.
    connect(TridaSeznamu, &QLineEdit::editingFinished, this, &FormMujSeznam::ClassEdited);
    // The form is built at the click, so it carries the list, name and date of that moment.
    connect(TiskSeznamu, &QPushButton::clicked, this, [this] { PrintPrintoutWithDialog(this, Form()); });
    connect(PdfSeznamu, &QPushButton::clicked, this, [this] {
        SavePrintoutWithDialog(this, Form(), MyListPdfName(FormName(), verzant::practice::Today()));
    });
    connect(ZavritSeznam, &QPushButton::clicked, this, &QWidget::close);

    // Must come last: it fills the controls created above and uses the items of both tables.
    Reload();
}

// Cuts the connections of children at any depth to this window, lambdas with it as their context
// included. The children are deleted only by the base class, when list_ and the other members no
// longer exist, and ClassEdited would still read and save them.
FormMujSeznam::~FormMujSeznam()
{
    // The focused field ends its editing when the closing window takes the
    // focus away, after this window's own members are gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void FormMujSeznam::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the system, as when a minimised window is restored; the size
    // and place she gave it are then left alone.
    if (!event->spontaneous())
        FitIntoScreen(this);
    QWidget::showEvent(event);
}

// Each source is read on its own, so trouble with one still lets the other show. The messages are
// gathered and put on the status line at the end, one a line, starting with the problems found in
// the rules.
void FormMujSeznam::Reload()
{
    QStringList trouble = rules_.problems;
    try {
        school_ = ReadSchoolList(database_);
    } catch (const verzant::FileError& error) {
        // The failed read assigned nothing, so without this a repeated Reload would go on showing
        // the works read before.
        school_.clear();
        trouble.push_back(QString::fromStdString(error.what()));
    }
    // Starts from an empty list, so that without a store nothing remains from an earlier Reload.
    list_ = {};
    if (verzant::history::HistoryStore* store = history_.Store()) {
        try {
            list_ = ReadList(store->database(), verzant::history::LoginName());
        } catch (const verzant::FileError& error) {
            trouble.push_back(QString::fromStdString(error.what()));
        }
    }
    // Decided here for as long as the data stay loaded: AddCurrent and RemoveCurrent go by this
    // flag. It governs the works only; the class and the term can still be edited after the list
    // is closed.
    changeable_ = ListChangeable(rules_, verzant::practice::Today());
    PravidlaKdo->setText(rules_.school ? QStringLiteral("%1 (%2)").arg(rules_.Whose(), rules_.source)
                                       : rules_.Whose() + QStringLiteral(": 20 děl ze seznamu školy."));
    if (!changeable_)
        trouble.push_back(QStringLiteral("Seznam už nelze měnit: škola ho uzavřela %1.").arg(DateText(rules_.deadline)));
    PridatDilo->setEnabled(changeable_);
    OdebratDilo->setEnabled(changeable_);

    SkolniSeznamTable->setRowCount(static_cast<int>(school_.size()));
    for (int row = 0; row < static_cast<int>(school_.size()); ++row) {
        const SchoolWork& work = school_[static_cast<std::size_t>(row)];
        const QStringList cells = WorkCells(work) << work.section;
        FillRow(SkolniSeznamTable, row, cells, work.title);
        // One folded text for the whole row, so the search also finds authors, groups, genres and
        // sections. The line breaks between the cells keep a match from running over from the end
        // of one cell into the next. It is set after FillRow, which makes the item new.
        SkolniSeznamTable->item(row, 0)->setData(kFoldedRole, Folded(cells.join(u'\n')));
    }
    {
        // Without the blockers, filling the fields would count as her edit. For a stored date,
        // setting the term alone would run TermEdited, which would take the date still shown in
        // DatumZkousky into list_ and save it over the stored one. They end with this block,
        // before anything she can do.
        const QSignalBlocker keepClass(TridaSeznamu);
        const QSignalBlocker keepTerm(TerminZkousky);
        const QSignalBlocker keepDate(DatumZkousky);
        TridaSeznamu->setText(list_.className);
        TerminZkousky->setCurrentIndex(static_cast<int>(list_.term.kind));
        // For the other terms there is no date to show, and the field keeps the one it has.
        if (list_.term.kind == TermKind::Date)
            DatumZkousky->setDate(list_.term.date);
    }
    // Comes after the rows are filled, as it reads the folded text from the first item of each.
    FilterSchoolList();
    ShowChosen();
    ShowTerm();
    StavSeznamu->setText(trouble.join(u'\n'));
}

void FormMujSeznam::FilterSchoolList()
{
    // An empty or blank search shows the whole list.
    const QString wanted = Folded(HledatDilo->text().trimmed());
    int first = -1;
    for (int row = 0; row < SkolniSeznamTable->rowCount(); ++row) {
        const bool shown =
            wanted.isEmpty() || SkolniSeznamTable->item(row, 0)->data(kFoldedRole).toString().contains(wanted);
        // Rows are hidden, not removed, so clearing the search brings them back without reading
        // the database again.
        SkolniSeznamTable->setRowHidden(row, !shown);
        if (shown && first < 0)
            first = row;
    }
    // The current row stays where she left it while it still matches; otherwise the first match
    // takes over. When nothing matches, the current row may stay on a hidden one, which AddCurrent
    // ignores.
    if (first >= 0 && (SkolniSeznamTable->currentRow() < 0 || SkolniSeznamTable->isRowHidden(SkolniSeznamTable->currentRow())))
        SkolniSeznamTable->setCurrentCell(first, 0);
}

void FormMujSeznam::AddCurrent()
{
    const int row = SkolniSeznamTable->currentRow();
    // Enter in the search or in the table gets here even while the button is disabled, so the flag
    // is checked again. A hidden row is refused because she cannot see what she would add.
    if (!changeable_ || row < 0 || SkolniSeznamTable->isRowHidden(row))
        return;
    // Looked up by the title kept in the item, so the row number need not agree with the place in
    // school_.
    const SchoolWork* found = FindWork(school_, SkolniSeznamTable->item(row, 0)->data(kTitleRole).toString());
    if (!found)
        return;
    const SchoolWork& work = *found;
    // An empty refusal means the work may be added; otherwise the reason is told and the list
    // stays as it was.
    if (const QString refusal = RefusalOf(work, list_.titles); !refusal.isEmpty()) {
        Tell(refusal);
        return;
    }
    list_.titles.push_back(work.title);
    Keep();
    // Must run before the news is put together: it renews PocetDel through the new count and
    // check_ through ShowCheck, and both are read below.
    ShowChosen();
    const QString rules = NewsAfterAdding(check_, work);
    // For "Máj" as the twelfth work of twenty this begins "Přidáno: Máj. Vybráno 12 z 20". Both
    // texts go in by a single arg call, so a "%1" inside a title would not be taken for a place to
    // fill.
    Tell(QStringLiteral("Přidáno: %1 %2").arg(Sentence(work.title), PocetDel->text()) +
         (rules.isEmpty() ? QString() : u' ' + rules));
}

void FormMujSeznam::RemoveCurrent()
{
    const int row = MojeDilaTable->currentRow();
    // The Delete key gets here even while the button is disabled. The row serves as the index into
    // the titles, which holds because ShowChosen fills the table in their order.
    if (!changeable_ || row < 0 || row >= list_.titles.size())
        return;
    const QString title = list_.titles.takeAt(row);
    Keep();
    ShowChosen();
    // Stays on the same row, now the next work, or on the new last one: after removing row 4 of
    // rows 0 to 4, four rows are left and min(4, 3) gives row 3. Pressing Delete again thus goes
    // on through the list.
    if (MojeDilaTable->rowCount() > 0)
        MojeDilaTable->setCurrentCell(std::min(row, MojeDilaTable->rowCount() - 1), 0);
    const QString news = QStringLiteral("Odebráno: %1 %2").arg(Sentence(title), PocetDel->text());
    // Shown at once, while the announcement waits for the event loop; Tell would do both together.
    // The timer has this window as its context, so nothing is announced once the window is gone.
    StavSeznamu->setText(news);
    // After the row the table says when it lands on the next work: the last said is heard.
    QTimer::singleShot(0, this, [this, news] { AnnounceNews(this, news); });
}

// Has to follow each change of the titles, since RemoveCurrent relies on rows and titles agreeing.
// It ends with the rule check, so the count, the table and the rules change together.
void FormMujSeznam::ShowChosen()
{
    MojeDilaTable->setRowCount(static_cast<int>(list_.titles.size()));
    for (int row = 0; row < list_.titles.size(); ++row) {
        const QString& title = list_.titles[row];
        const SchoolWork* work = FindWork(school_, title);
        // A title the school's list does not have stays in the table, with a note in the group
        // column, so that she can see it and remove it.
        FillRow(MojeDilaTable, row,
                work ? WorkCells(*work) : QStringList{title, QString(), QStringLiteral("není v seznamu školy"), QString()},
                title);
    }
    PocetDel->setText(QStringLiteral("Vybráno %1 z %2.").arg(list_.titles.size()).arg(WorksCount(rules_.works)));
    ShowCheck();
}

void FormMujSeznam::ShowCheck()
{
    // Kept in a member because Form prints it and AddCurrent draws its news from it; both see the
    // titles as they were at this call.
    check_ = CheckList(school_, list_.titles, rules_);
    PravidlaSeznamu->setRowCount(static_cast<int>(check_.results.size()));
    for (int row = 0; row < static_cast<int>(check_.results.size()); ++row) {
        const RuleResult& result = check_.results[static_cast<std::size_t>(row)];
        FillRow(PravidlaSeznamu, row,
                {result.rule, result.met ? QStringLiteral("splněno") : QStringLiteral("nesplněno"), result.message},
                {});
        // Set after FillRow, which has just replaced the items. The colour only repeats what the
        // words in the cell say.
        PravidlaSeznamu->item(row, 1)->setForeground(result.met ? QColor(0, 110, 0) : QColor(170, 0, 0));
        PravidlaSeznamu->item(row, 2)->setToolTip(result.message);
    }
}

void FormMujSeznam::TermEdited()
{
    const auto kind = static_cast<TermKind>(TerminZkousky->currentIndex());
    // The date goes in only with the date term; for the others it is a null QDate, whatever the
    // disabled field shows.
    list_.term = ExamTerm{kind, kind == TermKind::Date ? DatumZkousky->date() : QDate()};
    Keep();
    // Switches the date field on or off to suit the new term and renews the days left and the
    // deadline.
    ShowTerm();
}

void FormMujSeznam::ClassEdited()
{
    // The signal also comes when she merely passes through the field, and this saves a needless
    // write and message to the school. Spaces around the class do not count as a change.
    if (TridaSeznamu->text().trimmed() == list_.className)
        return;
    list_.className = TridaSeznamu->text().trimmed();
    Keep();
}

void FormMujSeznam::ShowTerm()
{
    // A date can be edited only when the term is a date; spring and autumn need none.
    DatumZkousky->setEnabled(list_.term.kind == TermKind::Date);
    const QDate today = verzant::practice::Today();
    QStringList lines;
    // Either line may be missing, as when no term is chosen; the hint below stands in only when
    // both are.
    if (const QString left = DaysLeftText(list_.term, today); !left.isEmpty())
        lines.push_back(left);
    if (const std::optional<QDate> deadline = ListDeadline(list_.term, rules_, today))
        lines.push_back(QStringLiteral("Seznam odevzdejte do %1.").arg(DateText(*deadline)));
    if (lines.isEmpty())
        lines.push_back(QStringLiteral("Zvolte termín zkoušky: uvidíte, kolik dní zbývá a do kdy odevzdat seznam."));
    LhutaSeznamu->setText(lines.join(u' '));
    // The accessible name would otherwise keep the earlier text after the term changes.
    LhutaSeznamu->setAccessibleName(LhutaSeznamu->text());
}

// Saves the whole of list_, so callers change it first and then call this. On failure the message
// is told and the change remains in list_, in this window; nothing is sent to the school, because
// both failures return before that step.
void FormMujSeznam::Keep()
{
    verzant::history::HistoryStore* store = history_.Store();
    // A missing store and one that is read-only are told apart in the message: for the first the
    // history service gives the reason.
    if (!store || store->readOnly()) {
        Tell(QStringLiteral("Seznam nelze uložit do historie: %1")
                 .arg(store ? QStringLiteral("soubor je z novější verze programu.") : history_.lastError()));
        return;
    }
    try {
        SaveList(store->database(), verzant::history::LoginName(), list_);
    } catch (const verzant::FileError& error) {
        Tell(QString::fromStdString(error.what()));
        return;
    }
    // With the school's skola.ini her teacher sees each change.
    if (SchoolService::Instance().Sending()) {
        // The time goes into a copy, so list_ itself is left without it.
        StoredList changed = list_;
        changed.changed = QDateTime::currentDateTimeUtc();
        // The check is made anew because check_ is out of date here: AddCurrent and RemoveCurrent
        // call Keep before ShowChosen, so it still describes the titles before the change.
        SchoolService::Instance().SendExamList(verzant::school::ExamListPayload(
            ListForSchool(school_, changed, CheckList(school_, changed.titles, rules_), rules_,
                          verzant::history::LoginName())));
    }
}

void FormMujSeznam::Tell(const QString& text)
{
    // Replaces whatever the status line said before, the troubles from Reload included.
    StavSeznamu->setText(text);
    AnnounceNews(this, text);
}

printing::Printout FormMujSeznam::Form() const
{
    // The check handed over is the one from the last ShowCheck, which matches list_ once
    // ShowChosen has run after a change.
    return MyListPrintout(school_, list_, check_, rules_, FormName(), verzant::practice::Today());
}
