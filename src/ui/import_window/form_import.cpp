// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "import_window/form_import.h"

#include "platform/file_places.h"
#include "platform/message_box.h"
#include "platform/read_only_table.h"
#include "platform/window_place.h"
#include "text/file_error.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sl = verzant::school_list;

namespace {

// Columns offered for mapping: a school's list has a handful; a sheet with
// notes far to the right needs no combo for each of them.
constexpr std::size_t kMappedColumns = 12;

// Leads a school's list from a sheet to the bytes of a works database. RunImport() finds the
// curated databases, asks for the list, reads both and runs the window, whose constructor guesses
// what each column holds. Every change of a column's role goes through Rematch(), which matches
// the rows anew, puts typed authors back and calls FillTable(); typed authors alone change one
// match and refill the table. Import() builds the database from the matches as they then stand,
// and RunImport() returns it to its caller.
enum TableColumn { LineColumn, ListTitleColumn, OutcomeColumn, DifferenceColumn, AuthorsColumn, TopicColumn };

// Holds for columns 0 to 25: 0 is A, 11 is L, the last one that kMappedColumns lets through.
QString ColumnLetter(std::size_t column)
{
    return QString(QChar(u'A' + static_cast<char16_t>(column)));
}

// Made at the first call, so a chooser can be set at any time; until then it is empty and
// RunImport() opens the file dialog.
ListChooser& Chooser()
{
    static ListChooser chooser;
    return chooser;
}

} // namespace

void SetListChooser(ListChooser chooser)
{
    Chooser() = std::move(chooser);
}

// layout_ is guessed from the member table_, as the parameter has been moved from by then; table_
// must therefore be declared before layout_ in the class.
FormImport::FormImport(QWidget* parent, QString listName, sl::SheetTable table, sl::CuratedWorks curated)
    : QDialog(parent), table_(std::move(table)), curated_(std::move(curated)), layout_(sl::GuessLayout(table_))
{
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(QStringLiteral("Importovat seznam – %1").arg(listName));
    // Where large fonts or scaling leave the window taller or wider than the
    // screen, everything but the buttons scrolls.
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ObsahImportu"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto* whole = new QVBoxLayout(content);
    whole->setContentsMargins(0, 0, 0, 0);

    auto* mapping = new QGroupBox(QStringLiteral("Co je ve sloupcích seznamu"), content);
    mapping->setObjectName(QStringLiteral("SloupceSeznamu"));
    auto* grid = new QGridLayout(mapping);
    // As many combos as the sheet has columns, or as the guess has roles if that is more, but 12
    // at most: a sheet 15 wide gets 12, and columns past them keep the guessed role.
    const std::size_t width = std::min(std::max(table_.Width(), layout_.roles.size()), kMappedColumns);
    for (std::size_t column = 0; column < width; ++column) {
        const QString heading =
            layout_.headerRow ? table_.Cell(*layout_.headerRow, column).simplified() : QString();
        // Both values go in by one arg() call, so a %1 within a heading is not taken for a
        // placeholder.
        auto* label = new QLabel(heading.isEmpty() ? QStringLiteral("Sloupec %1:").arg(ColumnLetter(column))
                                                   : QStringLiteral("Sloupec %1 „%2“:").arg(ColumnLetter(column), heading),
                                 mapping);
        auto* combo = new QComboBox(mapping);
        combo->setObjectName(QStringLiteral("Sloupec%1").arg(ColumnLetter(column)));
        for (const sl::ColumnRole role : sl::kAllRoles)
            combo->addItem(sl::RoleName(role), static_cast<int>(role));
        // Chosen before the signal is connected: a Rematch() now would fill importTable_, which is
        // made further down.
        combo->setCurrentIndex(combo->findData(static_cast<int>(layout_.RoleOf(column))));
        label->setBuddy(combo);
        const int row = static_cast<int>(column / 2);
        const int place = static_cast<int>(column % 2) * 2;
        grid->addWidget(label, row, place);
        grid->addWidget(combo, row, place + 1);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, column, combo]() {
            // The guess may hold fewer roles than there are combos: with 3 roles, a change in
            // column 5 makes it 6, those between set to None.
            if (layout_.roles.size() <= column)
                layout_.roles.resize(column + 1, sl::ColumnRole::None);
            layout_.roles[column] = static_cast<sl::ColumnRole>(combo->currentData().toInt());
            Rematch();
        });
        columns_.push_back(combo);
    }
    whole->addWidget(mapping);

    auto* topics = new QHBoxLayout;
    oneTopic_ = new QRadioButton(QStringLiteral("Jeden okruh „%1“").arg(sl::kSchoolListTopic), content);
    oneTopic_->setObjectName(QStringLiteral("OkruhSkolniSeznam"));
    sections_ = new QRadioButton(QStringLiteral("Okruhy podle oddílů seznamu"), content);
    sections_->setObjectName(QStringLiteral("OkruhyPodleOddilu"));
    // Buttons with the same parent exclude each other. The choice has no part in the matching and
    // is read in Import() alone.
    oneTopic_->setChecked(true);
    topics->addWidget(oneTopic_);
    topics->addWidget(sections_);
    topics->addStretch();
    whole->addLayout(topics);

    summary_ = new QLabel(content);
    summary_->setWordWrap(true);
    summary_->setObjectName(QStringLiteral("SouhrnImportu"));
    whole->addWidget(summary_);

    importTable_ = MakeReadOnlyTable(content, "ImportTable",
                                     {QStringLiteral("Řádek"), QStringLiteral("Název v seznamu"),
                                      QStringLiteral("Výsledek"), QStringLiteral("Rozdíl"), QStringLiteral("Autoři"),
                                      QStringLiteral("Oddíl")},
                                     QStringLiteral("Řádky seznamu"), StretchedColumn::Last);
    importTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    importTable_->setMinimumHeight(importTable_->fontMetrics().height() * 8);
    whole->addWidget(importTable_, 1);

    auto* typing = new QHBoxLayout;
    auto* authorsLabel = new QLabel(QStringLiteral("&Autoři řádku:"), content);
    authors_ = new QLineEdit(content);
    authors_->setPlaceholderText(QStringLiteral("Čapek, Karel; Čapek, Josef"));
    authors_->setObjectName(QStringLiteral("AutoriRadku"));
    authorsLabel->setBuddy(authors_);
    useAuthors_ = new QPushButton(QStringLiteral("&Použít autory"), content);
    useAuthors_->setObjectName(QStringLiteral("PouzitAutory"));
    typing->addWidget(authorsLabel);
    typing->addWidget(authors_, 1);
    typing->addWidget(useAuthors_);
    whole->addLayout(typing);

    unresolved_ = new QLabel(content);
    unresolved_->setObjectName(QStringLiteral("NevyreseneRadky"));
    unresolved_->setWordWrap(true);
    unresolved_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Lets Tab reach the label, so that the list of rows can be selected and copied without a
    // mouse; set after the interaction flags, which change a label's focus policy themselves.
    unresolved_->setFocusPolicy(Qt::StrongFocus);
    whole->addWidget(unresolved_);

    auto* buttons = new QHBoxLayout;
    auto* import = new QPushButton(QStringLiteral("&Importovat"), this);
    import->setObjectName(QStringLiteral("Importovat"));
    auto* cancel = new QPushButton(QStringLiteral("Storno"), this);
    cancel->setObjectName(QStringLiteral("Storno"));
    // Enter in the authors' field uses the authors; no button is the default.
    for (QPushButton* button : {useAuthors_, import, cancel})
        button->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(import);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);

    connect(importTable_, &QTableWidget::currentCellChanged, this, &FormImport::ShowCurrentAuthors);
    connect(useAuthors_, &QPushButton::clicked, this, &FormImport::UseTypedAuthors);
    connect(authors_, &QLineEdit::returnPressed, this, &FormImport::UseTypedAuthors);
    connect(import, &QPushButton::clicked, this, &FormImport::Import);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    Rematch();
    resize(960, 640);
    FitIntoScreen(this);
}

// Starts over from the sheet with the roles now chosen. Typed authors would be lost with the old
// matches, so they are put back from typed_. Its key is the line in the list, since another
// mapping can move a line to another table row; authors of a line that drops out wait there until
// it returns.
void FormImport::Rematch()
{
    matches_ = sl::MatchRows(sl::ReadListRows(table_, layout_, &curated_), curated_);
    for (sl::RowMatch& match : matches_) {
        if (const auto typed = typed_.find(match.row.line); typed != typed_.end())
            sl::TypeAuthors(match, typed->second);
    }
    FillTable();
}

void FormImport::FillTable()
{
    const int current = importTable_->currentRow();
    importTable_->setRowCount(static_cast<int>(matches_.size()));
    // Indexed by the value of sl::Outcome, so each value must be below 5; one more outcome needs a
    // longer array.
    int counts[5] = {};
    for (std::size_t i = 0; i < matches_.size(); ++i) {
        const sl::RowMatch& match = matches_[i];
        ++counts[static_cast<int>(match.outcome)];
        // In the order of the headings given to MakeReadOnlyTable(). A repeated row never gets the
        // addition that marks it unresolved.
        const QString cells[] = {QString::number(match.row.line),
                                 match.row.title,
                                 match.Resolved() || match.outcome == sl::Outcome::Repeated
                                     ? sl::OutcomeName(match.outcome)
                                     : sl::OutcomeName(match.outcome) + QStringLiteral(" – nevyřešeno"),
                                 match.difference,
                                 sl::AuthorsText(match.authors),
                                 match.row.section};
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
            auto* item = importTable_->item(static_cast<int>(i), column);
            if (!item) {
                item = new QTableWidgetItem;
                importTable_->setItem(static_cast<int>(i), column, item);
            }
            item->setText(cells[column]);
        }
    }
    importTable_->resizeColumnsToContents();
    // The same table row, not the same list line, becomes current again; if there are fewer rows
    // now, it is left alone.
    if (current >= 0 && current < importTable_->rowCount())
        importTable_->setCurrentCell(current, 0);
    const auto unresolved = sl::UnresolvedRows(matches_);
    summary_->setText(QStringLiteral("Děl v seznamu %1: nalezeno %2, s rozdílem %3, částí děl %4, nových %5, "
                                     "opakovaných %6.")
                          .arg(matches_.size())
                          .arg(counts[static_cast<int>(sl::Outcome::Found)])
                          .arg(counts[static_cast<int>(sl::Outcome::FoundDifferent)])
                          .arg(counts[static_cast<int>(sl::Outcome::PartOfWork)])
                          .arg(counts[static_cast<int>(sl::Outcome::New)])
                          .arg(counts[static_cast<int>(sl::Outcome::Repeated)]));
    QStringList lines;
    for (const sl::RowMatch* match : unresolved)
        lines << QStringLiteral("ř. %1 %2").arg(match->row.line).arg(match->row.title);
    unresolved_->setText(unresolved.empty() ? QStringLiteral("Všechny řádky jsou vyřešené.")
                                            : QStringLiteral("Nevyřešené řádky (do databáze nepřijdou): %1.")
                                                  .arg(lines.join(QStringLiteral(", "))));
    // Called directly too: when the current cell stays the same no signal comes, though its
    // authors may be others now.
    ShowCurrentAuthors();
}

void FormImport::ShowCurrentAuthors()
{
    const int row = importTable_->currentRow();
    // matches_ can already be shorter than the table, as the signal can also come while
    // FillTable() is cutting rows; hence the test against its size. Repeated rows take no authors.
    const bool chosen = row >= 0 && row < static_cast<int>(matches_.size()) &&
                        matches_[static_cast<std::size_t>(row)].outcome != sl::Outcome::Repeated;
    authors_->setEnabled(chosen);
    useAuthors_->setEnabled(chosen);
    QStringList names;
    if (chosen) {
        for (const sl::Author& author : matches_[static_cast<std::size_t>(row)].authors)
            names << (author.firstName.isEmpty() ? author.surname : author.surname + QStringLiteral(", ") + author.firstName);
    }
    // The form UseTypedAuthors() reads back, "surname, first name" parted by semicolons; text
    // typed for a row but not used is overwritten here.
    authors_->setText(names.join(QStringLiteral("; ")));
}

void FormImport::UseTypedAuthors()
{
    const int row = importTable_->currentRow();
    if (row < 0 || row >= static_cast<int>(matches_.size()))
        return;
    const auto authors = sl::ParseAuthors(authors_->text());
    // A text without an author changes nothing, and authors used earlier stay.
    if (authors.empty())
        return;
    // Kept for later Rematch() calls; the present match gets the authors at once below, without
    // matching everything again.
    typed_[matches_[static_cast<std::size_t>(row)].row.line] = authors;
    sl::TypeAuthors(matches_[static_cast<std::size_t>(row)], authors);
    FillTable();
    importTable_->setFocus();
}

void FormImport::Import()
{
    const auto unresolved = sl::UnresolvedRows(matches_);
    // True for a list without rows as well, 0 being equal to 0, so past this point some row is not
    // among the unresolved.
    if (unresolved.size() == matches_.size()) {
        ShowMessage(MessageKind::Warning, QStringLiteral("Žádný řádek seznamu nemá název a autora: není co importovat."));
        return;
    }
    if (!unresolved.empty() &&
        ShowMessage(MessageKind::Question,
                    QStringLiteral("Řádků seznamu, které do databáze nepřijdou (vynechané nebo bez autora): "
                                   "%1.\rImportovat ostatní?")
                        .arg(unresolved.size()),
                    MessageButtons::OkCancel) != ModalResult::Ok)
        return;
    // Set before accept(), because RunImport() reads imported() once exec() has returned.
    imported_ = sl::BuildDatabase(matches_, sections_->isChecked() ? sl::TopicChoice::Sections
                                                                   : sl::TopicChoice::SchoolList);
    accept();
}

std::optional<std::string> RunImport(QWidget* parent, const std::filesystem::path& list,
                                     const std::vector<std::filesystem::path>& curated)
{
    // An optional, so the form can be made inside the try, where a sheet or database that cannot
    // be read throws, and still be there for exec().
    std::optional<FormImport> form;
    try {
        form.emplace(parent, QFileInfo(QFile::decodeName(list.c_str())).fileName(), sl::ReadSheetTable(list),
                     sl::CuratedWorks(curated));
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    if (form->exec() != QDialog::Accepted || !form->imported())
        return std::nullopt;
    return form->imported()->bytes;
}

std::optional<std::string> RunImport(QWidget* parent)
{
    // Looked up before the user is asked for a file: without curated databases there is nothing to
    // match a list against.
    const auto curated = file_places::CuratedDatabases();
    if (curated.empty()) {
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Soubor \"verzant.ini\" nelze najít. ") + file_places::DatabaseCandidatesLine());
        return std::nullopt;
    }
    const QString file = Chooser() ? Chooser()(parent)
                                   : QFileDialog::getOpenFileName(
                                         parent, QStringLiteral("Importovat seznam"), file_places::SaveFolder(),
                                         QStringLiteral("Tabulky (*.ods *.xlsx *.csv);;Všechny soubory (*)"));
    if (file.isEmpty())
        return std::nullopt;
    return RunImport(parent, std::filesystem::path(QFile::encodeName(file).toStdString()), curated);
}
