// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_window/form_databaze.h"

#include "database_window/works_table_model.h"
#include "platform/controls.h"
#include "platform/file_places.h"
#include "platform/form_keys.h"
#include "platform/guarded.h"
#include "platform/message_box.h"
#include "platform/spoken.h"
#include "platform/spoken_views.h"
#include "platform/window_place.h"
#include "text/file_error.h"
#include "works_editing/works_checks.h"
#include "works_editing/works_save.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using WorkPlace = verzant::works_editing::Place;
using verzant::works_editing::WorksDocument;
using verzant::works_editing::WorkValues;

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLineEdit* Field(QWidget* parent, const char* name, const QString& spoken)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setAccessibleName(spoken);
    return field;
}

std::string ReadWhole(const std::filesystem::path& file)
{
    QFile in(QFile::decodeName(file.c_str()));
    if (!in.open(QIODevice::ReadOnly))
        throw verzant::FileError(file, in.errorString().toStdString());
    return in.readAll().toStdString();
}

QString Native(const std::filesystem::path& file)
{
    return QDir::toNativeSeparators(QFile::decodeName(file.c_str()));
}

} // namespace

FormDatabaze::FormDatabaze(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormDatabaze"));
    setWindowTitle(QStringLiteral("Upravit databázi[*]"));
    setFont(DefaultFont());
    resize(1000, 640);

    FiltrDel = Field(this, "FiltrDel", QStringLiteral("Hledat v názvech a autorech"));
    FiltrDel->setPlaceholderText(QStringLiteral("název nebo autor, bez ohledu na velikost písmen a diakritiku"));
    FiltrDel->setClearButtonEnabled(true);
    StavKontroly = new QLabel(this);
    StavKontroly->setObjectName(QStringLiteral("StavKontroly"));

    model_ = new WorksTableModel(document_, this);
    DilaTable = new QTableView(this);
    DilaTable->setObjectName(QStringLiteral("DilaTable"));
    DilaTable->setAccessibleName(QStringLiteral("Okruhy a díla"));
    DilaTable->setModel(model_);
    DilaTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    DilaTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DilaTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DilaTable->setTabKeyNavigation(false);
    DilaTable->setWordWrap(false);
    DilaTable->verticalHeader()->hide();
    // A million rows: one height for all, and no measuring of their texts.
    DilaTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DilaTable->verticalHeader()->setDefaultSectionSize(DilaTable->fontMetrics().height() + 6);
    QHeaderView* header = DilaTable->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->resizeSection(WorksTableModel::Title, 380);
    header->resizeSection(WorksTableModel::Authors, 220);
    header->resizeSection(WorksTableModel::Genre, 70);
    header->resizeSection(WorksTableModel::Group, 70);
    header->resizeSection(WorksTableModel::Year, 60);
    SpeakRows(DilaTable);

    NazevDila = Field(this, "NazevDila", QStringLiteral("Název díla nebo okruhu"));
    AutoriDila = Field(this, "AutoriDila", QStringLiteral("Autoři: příjmení, jméno; další autor"));
    ZanrDila = new QComboBox(this);
    ZanrDila->setObjectName(QStringLiteral("ZanrDila"));
    ZanrDila->addItems({QStringLiteral("(neuveden)"), QStringLiteral("próza"), QStringLiteral("poezie"),
                        QStringLiteral("drama")});
    SkupinaDila = new QComboBox(this);
    SkupinaDila->setObjectName(QStringLiteral("SkupinaDila"));
    SkupinaDila->addItem(QStringLiteral("(neuvedena)"));
    // The long names of the groups may be cut where the window is narrow.
    SkupinaDila->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SkupinaDila->setMinimumContentsLength(12);
    for (int group = 1; group <= 4; ++group) {
        SkupinaDila->addItem(QString::number(group) + QStringLiteral(" – ") +
                             verzant::catalogue::GroupName(static_cast<verzant::catalogue::PeriodGroup>(group)));
    }
    RokDila = Field(this, "RokDila", QStringLiteral("Rok vydání, před naším letopočtem se znaménkem minus"));
    RokDila->setMaximumWidth(100);
    ZmenitDilo = Button(this, "ZmenitDilo", QStringLiteral("&Použít změny"));
    ProblemDila = new QLabel(this);
    ProblemDila->setObjectName(QStringLiteral("ProblemDila"));
    ProblemDila->setWordWrap(true);
    ProblemDila->setTextFormat(Qt::PlainText);

    PridatDilo = Button(this, "PridatDilo", QStringLiteral("Přidat &dílo"));
    SmazatDilo = Button(this, "SmazatDilo", QStringLiteral("Smaza&t"));
    PridatOkruh = Button(this, "PridatOkruh", QStringLiteral("Přidat &okruh"));
    NahoruDilo = Button(this, "NahoruDilo", QStringLiteral("Výš (Alt+↑)"));
    NahoruDilo->setAccessibleName(QStringLiteral("Posunout výš, Alt+šipka nahoru"));
    DoluDilo = Button(this, "DoluDilo", QStringLiteral("Níž (Alt+↓)"));
    DoluDilo->setAccessibleName(QStringLiteral("Posunout níž, Alt+šipka dolů"));
    ZpetUpravy = Button(this, "ZpetUpravy", QStringLiteral("Zpět (Ctrl+Z)"));
    ZnovuUpravy = Button(this, "ZnovuUpravy", QStringLiteral("Znovu (Ctrl+Y)"));
    ImportSeznamu = Button(this, "ImportSeznamu", QStringLiteral("&Importovat seznam…"));
    ExportSeznamu = Button(this, "ExportSeznamu", QStringLiteral("&Exportovat…"));
    UlozitDatabazi = Button(this, "UlozitDatabazi", QStringLiteral("&Uložit (Ctrl+S)"));
    Zavrit = Button(this, "Zavrit", QStringLiteral("&Zavřít"));
    KontrolaTimer = new QTimer(this);
    KontrolaTimer->setObjectName(QStringLiteral("KontrolaTimer"));
    KontrolaTimer->setSingleShot(true);
    KontrolaTimer->setInterval(200);

    auto* search = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("&Hledat:"), this);
    searchLabel->setBuddy(FiltrDel);
    search->addWidget(searchLabel);
    search->addWidget(FiltrDel, 1);
    StavKontroly->setWordWrap(true);

    auto* fields = new QFormLayout;
    const auto row = [this, fields](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        fields->addRow(label, field);
    };
    row(QStringLiteral("&Název:"), NazevDila);
    row(QStringLiteral("&Autoři (příjmení, jméno; …):"), AutoriDila);
    auto* facts = new QHBoxLayout;
    facts->addWidget(ZanrDila);
    auto* groupLabel = new QLabel(QStringLiteral("&Skupina:"), this);
    groupLabel->setBuddy(SkupinaDila);
    facts->addWidget(groupLabel);
    facts->addWidget(SkupinaDila, 1);
    auto* genreLabel = new QLabel(QStringLiteral("Žán&r:"), this);
    genreLabel->setBuddy(ZanrDila);
    fields->addRow(genreLabel, facts);
    // On its own row: at 200 % the group's names leave no room beside them.
    auto* year = new QHBoxLayout;
    year->addWidget(RokDila);
    year->addStretch(1);
    year->addWidget(ZmenitDilo);
    auto* yearLabel = new QLabel(QStringLiteral("Ro&k:"), this);
    yearLabel->setBuddy(RokDila);
    fields->addRow(yearLabel, year);
    fields->addRow(ProblemDila);

    auto* edits = new QHBoxLayout;
    for (QPushButton* button : {PridatDilo, SmazatDilo, PridatOkruh, NahoruDilo, DoluDilo})
        edits->addWidget(button);
    edits->addStretch(1);
    auto* files = new QHBoxLayout;
    for (QPushButton* button : {ZpetUpravy, ZnovuUpravy, ImportSeznamu, ExportSeznamu})
        files->addWidget(button);
    files->addStretch(1);
    files->addWidget(UlozitDatabazi);
    files->addWidget(Zavrit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DilaTable, 1);
    layout->addWidget(StavKontroly);
    layout->addLayout(fields);
    layout->addLayout(edits);
    layout->addLayout(files);

    QWidget* order[] = {FiltrDel,    DilaTable,   NazevDila,     AutoriDila,    ZanrDila,       SkupinaDila,
                        RokDila,     ZmenitDilo,  PridatDilo,    SmazatDilo,    PridatOkruh,    NahoruDilo,
                        DoluDilo,    ZpetUpravy,  ZnovuUpravy,   ImportSeznamu, ExportSeznamu,  UlozitDatabazi,
                        Zavrit};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    EscapeCloses(this);
    connect(&stack_, &QUndoStack::indexChanged, this, Guarded(this, &FormDatabaze::Refresh));
    connect(&stack_, &QUndoStack::canUndoChanged, ZpetUpravy, &QWidget::setEnabled);
    connect(&stack_, &QUndoStack::canRedoChanged, ZnovuUpravy, &QWidget::setEnabled);
    connect(&stack_, &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });
    connect(KontrolaTimer, &QTimer::timeout, this, Guarded(this, &FormDatabaze::RunChecks));
    connect(FiltrDel, &QLineEdit::textChanged, this, Guarded(this, &FormDatabaze::ShowRows));
    connect(DilaTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded(this, &FormDatabaze::ShowCurrent));
    connect(ZmenitDilo, &QPushButton::clicked, this, Guarded(this, &FormDatabaze::ZmenitDiloClick));
    for (QLineEdit* field : {NazevDila, AutoriDila, RokDila})
        connect(field, &QLineEdit::returnPressed, this, Guarded(this, &FormDatabaze::ZmenitDiloClick));
    connect(PridatDilo, &QPushButton::clicked, this, Guarded(this, &FormDatabaze::PridatDiloClick));
    connect(SmazatDilo, &QPushButton::clicked, this, Guarded(this, &FormDatabaze::SmazatDiloClick));
    connect(PridatOkruh, &QPushButton::clicked, this, Guarded(this, &FormDatabaze::PridatOkruhClick));
    connect(NahoruDilo, &QPushButton::clicked, this, Guarded(this, &FormDatabaze::Move, -1));
    connect(DoluDilo, &QPushButton::clicked, this, Guarded(this, &FormDatabaze::Move, 1));
    connect(ZpetUpravy, &QPushButton::clicked, &stack_, &QUndoStack::undo);
    connect(ZnovuUpravy, &QPushButton::clicked, &stack_, &QUndoStack::redo);
    connect(ImportSeznamu, &QPushButton::clicked, this, [this] { Q_EMIT ImportRequested(); });
    connect(ExportSeznamu, &QPushButton::clicked, this, [this] { Q_EMIT ExportRequested(ChosenTopics()); });
    connect(UlozitDatabazi, &QPushButton::clicked, this, [this] { RunGuarded([this] { Save(); }); });
    connect(Zavrit, &QPushButton::clicked, this, &QWidget::close);

    // The table's own keys: Delete, and Alt+arrows that move the row (the
    // view would take Alt+Down for a plain Down).
    DilaTable->installEventFilter(this);
    ZpetUpravy->setEnabled(false);
    ZnovuUpravy->setEnabled(false);
    FitIntoScreen(this);
}

void FormDatabaze::OpenFile(const std::filesystem::path& file)
{
    Reopen(WorksDocument::FromBytes(ReadWhole(file)), true);
    setWindowTitle(QStringLiteral("Upravit databázi – %1[*]").arg(Native(file)));
}

void FormDatabaze::OpenUnsaved(std::string_view bytes)
{
    Reopen(WorksDocument::FromBytes(bytes), false);
    setWindowTitle(QStringLiteral("Upravit databázi – neuloženo[*]"));
}

std::string FormDatabaze::CurrentBytes() const
{
    return document_.ToBytes();
}

void FormDatabaze::Reopen(WorksDocument document, bool saved)
{
    document_ = std::move(document);
    stack_.clear();
    if (!saved)
        stack_.resetClean();
    setWindowModified(!saved);
    filter_.Forget();
    FiltrDel->clear();
    ShowRows();
    GoTo({0, -1});
    RunChecks();
}

void FormDatabaze::Refresh()
{
    filter_.Forget();
    ShowRows();
    KontrolaTimer->start();
}

void FormDatabaze::ShowRows()
{
    const WorkPlace keep = Current();
    const QString typed = FiltrDel->text();
    if (typed.isEmpty()) {
        std::vector<WorkPlace> works;
        for (int t = 0; t < document_.TopicCount(); ++t) {
            for (int w = 0; w < document_.WorkCount(t); ++w)
                works.push_back({t, w});
        }
        model_->ShowWorks(works, true);
    } else {
        if (!filter_.Built())
            filter_.Build(document_);
        model_->ShowWorks(filter_.Matches(typed), false);
    }
    GoTo(keep);
}

void FormDatabaze::GoTo(const WorkPlace& place)
{
    int row = model_->RowOf(place);
    if (row < 0 && place.work >= 0) {
        // The work gone: the one now in its place, or its topic.
        const int count = place.topic < document_.TopicCount() ? document_.WorkCount(place.topic) : 0;
        row = count > 0 ? model_->RowOf({place.topic, std::min(place.work, count - 1)}) : -1;
        if (row < 0)
            row = model_->RowOf({place.topic, -1});
    }
    if (row < 0)
        row = model_->rowCount() > 0 ? 0 : -1;
    if (row < 0) {
        ShowCurrent();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    DilaTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    DilaTable->scrollTo(index);
    ShowCurrent();
}

WorkPlace FormDatabaze::Current() const
{
    const QModelIndex index = DilaTable->currentIndex();
    if (!index.isValid() || index.row() >= model_->rowCount())
        return {-1, -1};
    return model_->PlaceAt(index.row());
}

void FormDatabaze::RunChecks()
{
    const int generation = ++checkGeneration_;
    std::string bytes = document_.Bytes();
    auto starts = document_.PlaceStarts();
    // A school's list is checked at once; a large file beside the window,
    // whose rows stay usable meanwhile.
    constexpr std::size_t kCheckedAtOnce = 2 * 1024 * 1024;
    if (bytes.size() <= kCheckedAtOnce) {
        checkedGeneration_ = generation;
        ShowProblems(verzant::works_editing::PlaceProblems(verzant::CheckDatabaseBytes(bytes), starts));
        return;
    }
    StavKontroly->setText(QStringLiteral("Kontrola probíhá…"));
    QPointer<FormDatabaze> self(this);
    QThreadPool::globalInstance()->start([self, generation, bytes = std::move(bytes), starts = std::move(starts)] {
        auto problems = std::make_shared<const std::vector<verzant::works_editing::PlacedProblem>>(
            verzant::works_editing::PlaceProblems(verzant::CheckDatabaseBytes(bytes), starts));
        // The application waits for its pool's tasks as it ends.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, problems] {
                if (self && self->checkGeneration_ == generation) {
                    self->checkedGeneration_ = generation;
                    RunGuarded([&] { self->ShowProblems(*problems); });
                }
            },
            Qt::QueuedConnection);
    });
}

void FormDatabaze::ShowProblems(const std::vector<verzant::works_editing::PlacedProblem>& problems)
{
    model_->SetProblems(problems);
    errors_ = 0;
    int warnings = 0;
    for (const auto& placed : problems)
        (placed.problem.severity == verzant::Severity::Error ? errors_ : warnings) += 1;
    StavKontroly->setText(problems.empty() ? QStringLiteral("Kontrola: bez problémů")
                                           : QStringLiteral("Kontrola: chyby %1, varování %2").arg(errors_).arg(warnings));
    ShowCurrent();
}

void FormDatabaze::ShowCurrent()
{
    const WorkPlace place = Current();
    const bool work = place.topic >= 0 && place.work >= 0;
    const bool topic = place.topic >= 0 && place.work < 0;
    for (QWidget* field : std::initializer_list<QWidget*>{AutoriDila, ZanrDila, SkupinaDila, RokDila})
        field->setEnabled(work);
    NazevDila->setEnabled(work || (topic && document_.HasHeader(place.topic)));
    ZmenitDilo->setEnabled(NazevDila->isEnabled());
    SmazatDilo->setEnabled(work || topic);
    if (work) {
        const WorkValues values = document_.Values(place.topic, place.work);
        NazevDila->setText(values.title);
        AutoriDila->setText(AuthorsText(values.authors));
        ZanrDila->setCurrentIndex(values.facts.genre ? static_cast<int>(*values.facts.genre) + 1 : 0);
        SkupinaDila->setCurrentIndex(values.facts.group ? static_cast<int>(*values.facts.group) : 0);
        RokDila->setText(values.facts.year ? QString::number(*values.facts.year) : QString());
    } else {
        NazevDila->setText(topic ? document_.TopicName(place.topic) : QString());
        AutoriDila->clear();
        ZanrDila->setCurrentIndex(0);
        SkupinaDila->setCurrentIndex(0);
        RokDila->clear();
    }
    const QString problems = place.topic >= 0 ? model_->ProblemsAt(place) : QString();
    ProblemDila->setText(problems.isEmpty() ? QStringLiteral("Bez problémů.") : problems);
    // The fields say the row's problems too, as the Tab reaches them.
    NazevDila->setAccessibleDescription(problems);
}

void FormDatabaze::ZmenitDiloClick()
{
    const WorkPlace place = Current();
    if (place.topic < 0)
        return;
    if (place.work < 0) {
        if (document_.HasHeader(place.topic))
            edits_.RenameTopic(place.topic, NazevDila->text());
        return;
    }
    WorkValues values;
    values.title = NazevDila->text();
    values.authors = AuthorsFromText(AutoriDila->text());
    if (values.title.trimmed().isEmpty()) {
        ShowMessage(MessageKind::Warning, QStringLiteral("Název díla nesmí být prázdný."));
        return;
    }
    if (values.authors.empty()) {
        ShowMessage(MessageKind::Warning,
                    QStringLiteral("Zadejte aspoň jednoho autora: příjmení, čárku a jméno (např. „Čapek, Karel“);\r"
                                   "další autory oddělte středníkem."));
        return;
    }
    if (ZanrDila->currentIndex() > 0)
        values.facts.genre = static_cast<verzant::catalogue::Genre>(ZanrDila->currentIndex() - 1);
    if (SkupinaDila->currentIndex() > 0)
        values.facts.group = static_cast<verzant::catalogue::PeriodGroup>(SkupinaDila->currentIndex());
    if (!RokDila->text().trimmed().isEmpty()) {
        bool number = false;
        const int year = RokDila->text().trimmed().toInt(&number);
        if (!number) {
            ShowMessage(MessageKind::Warning,
                        QStringLiteral("Rok musí být celé číslo (před naším letopočtem se znaménkem minus)."));
            return;
        }
        values.facts.year = year;
    }
    edits_.ChangeWork(place.topic, place.work, values);
}

void FormDatabaze::PridatDiloClick()
{
    WorkPlace place = Current();
    if (document_.TopicCount() == 0) {
        edits_.AddTopic(0, QStringLiteral("Nový okruh"));
        place = {0, -1};
    }
    if (place.topic < 0)
        place = {0, -1};
    // A new work must be seen where it goes.
    FiltrDel->clear();
    const WorkPlace added{place.topic, place.work + 1};
    edits_.AddWork(added.topic, added.work,
                   WorkValues{QStringLiteral("Nové dílo"), {{QStringLiteral("Příjmení"), QString()}}, {}});
    GoTo(added);
    FocusWithFrame(NazevDila);
    NazevDila->selectAll();
}

void FormDatabaze::SmazatDiloClick()
{
    const WorkPlace place = Current();
    if (place.topic < 0)
        return;
    if (place.work >= 0) {
        edits_.DeleteWork(place.topic, place.work);
    } else {
        const QString question = QStringLiteral("Smazat okruh „%1“ i s jeho díly (%2)?")
                                     .arg(document_.TopicName(place.topic))
                                     .arg(document_.WorkCount(place.topic));
        if (ShowMessage(MessageKind::Question, question, MessageButtons::OkCancelStornoDefault) != ModalResult::Ok)
            return;
        edits_.DeleteTopic(place.topic);
    }
    GoTo(place);
}

void FormDatabaze::PridatOkruhClick()
{
    const WorkPlace place = Current();
    const int index = place.topic < 0 ? document_.TopicCount() : place.topic + 1;
    FiltrDel->clear();
    edits_.AddTopic(index, QStringLiteral("Nový okruh"));
    GoTo({index, -1});
    FocusWithFrame(NazevDila);
    NazevDila->selectAll();
}

void FormDatabaze::Move(int step)
{
    const WorkPlace place = Current();
    if (place.topic < 0)
        return;
    WorkPlace to = place;
    if (place.work < 0) {
        to.topic = place.topic + step;
        // The lines before the first topic stay first.
        if (to.topic < 0 || to.topic >= document_.TopicCount() || !document_.HasHeader(to.topic) ||
            !document_.HasHeader(place.topic))
            return;
        edits_.MoveTopic(place.topic, to.topic);
    } else {
        to.work = place.work + step;
        if (to.work < 0 || to.work >= document_.WorkCount(place.topic)) {
            // Across the topic's edge: the end of the one before, the start of the next.
            to.topic = place.topic + step;
            if (to.topic < 0 || to.topic >= document_.TopicCount())
                return;
            to.work = step < 0 ? document_.WorkCount(to.topic) : 0;
        }
        edits_.MoveWork(place.topic, place.work, to.topic, to.work);
    }
    GoTo(to);
    Announce(DilaTable, SpokenRow(DilaTable));
}

QStringList FormDatabaze::ChosenTopics() const
{
    std::set<int> topics;
    for (const QModelIndex& index : DilaTable->selectionModel()->selectedRows())
        topics.insert(model_->PlaceAt(index.row()).topic);
    if (topics.empty()) {
        for (int t = 0; t < document_.TopicCount(); ++t)
            topics.insert(t);
    }
    QStringList names;
    for (const int t : topics)
        names.append(document_.TopicName(t));
    return names;
}

void FormDatabaze::SetSaveAllowed(bool allowed)
{
    saveAllowed_ = allowed;
    UlozitDatabazi->setEnabled(allowed);
}

bool FormDatabaze::Save()
{
    if (!saveAllowed_) {
        ShowMessage(MessageKind::Information,
                    QStringLiteral("Během testu nelze databázi uložit. Uložte ji, až test skončí."));
        return false;
    }
    if (document_.Encoding() == verzant::TextEncoding::Cp1250) {
        if (const auto found = document_.FirstUnencodable()) {
            const QString question =
                QStringLiteral("Znak „%1“ v „%2“ nelze uložit v kódování windows-1250, ve kterém je databáze.\r\r"
                               "Uložit databázi v kódování UTF-8? Program ji tak čte správně, starší verze "
                               "programu ale čtou jen windows-1250.")
                    .arg(found->character, found->where);
            if (ShowMessage(MessageKind::Question, question, MessageButtons::OkCancel) != ModalResult::Ok)
                return false;
            document_.ConvertTo(verzant::TextEncoding::Utf8);
            // The stored edits hold lines in the old encoding.
            stack_.clear();
            stack_.resetClean();
        }
    }
    if (KontrolaTimer->isActive() || checkedGeneration_ != checkGeneration_) {
        // The errors of the very bytes saved.
        KontrolaTimer->stop();
        checkedGeneration_ = ++checkGeneration_;
        ShowProblems(verzant::works_editing::CheckDocument(document_));
    }
    if (errors_ > 0) {
        const QString question = QStringLiteral("Kontrola našla v databázi chyby (%1), program ji pak může číst "
                                                "jinak, než je míněno. Přesto uložit?")
                                     .arg(errors_);
        if (ShowMessage(MessageKind::Warning, question, MessageButtons::OkCancelStornoDefault) != ModalResult::Ok)
            return false;
    }
    const std::filesystem::path file = file_places::SavedDatabasePath();
    verzant::works_editing::SavedDatabase saved;
    try {
        saved = verzant::works_editing::SaveDatabase(file, document_.Bytes(), QDateTime::currentDateTime());
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QStringLiteral("Databázi nelze uložit, soubor zůstal, jak byl.\r") +
                                            QString::fromStdString(error.what()));
        return false;
    }
    stack_.setClean();
    setWindowModified(false);
    setWindowTitle(QStringLiteral("Upravit databázi – %1[*]").arg(Native(file)));
    const QString news = saved.backup ? QStringLiteral("Uloženo do %1, předchozí verze v %2.")
                                            .arg(Native(file), Native(saved.backup->filename()))
                                      : QStringLiteral("Uloženo do %1.").arg(Native(file));
    StavKontroly->setText(news);
    AnnounceNews(UlozitDatabazi, news);
    Q_EMIT Saved();
    return true;
}

void FormDatabaze::closeEvent(QCloseEvent* event)
{
    if (!stack_.isClean()) {
        const ModalResult answer =
            ShowMessage(MessageKind::Question, QStringLiteral("Databáze má neuložené změny. Uložit je?"),
                        MessageButtons::SaveDiscardCancel);
        bool saved = false;
        if (answer == ModalResult::Ok)
            RunGuarded([this, &saved] { saved = Save(); });
        if (answer == ModalResult::Cancel || (answer == ModalResult::Ok && !saved)) {
            event->ignore();
            return;
        }
        // Not saved: the next opening reads the file again.
        stack_.clear();
    }
    event->accept();
}

// Keys no control took: a text field takes Ctrl+Z for its own typing, so
// there the last edit is undone only once the field has nothing to undo.
void FormDatabaze::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() == Qt::ControlModifier;
    const bool controlShift = event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    if (control && event->key() == Qt::Key_Z) {
        stack_.undo();
    } else if ((control && event->key() == Qt::Key_Y) || (controlShift && event->key() == Qt::Key_Z)) {
        stack_.redo();
    } else if (control && event->key() == Qt::Key_S) {
        RunGuarded([this] { Save(); });
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool FormDatabaze::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DilaTable && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() == Qt::AltModifier;
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            RunGuarded([this] { SmazatDiloClick(); });
            return true;
        }
        if (alt && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            const int step = key->key() == Qt::Key_Up ? -1 : 1;
            RunGuarded([this, step] { Move(step); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormDatabaze::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FitIntoScreen(this);
        FocusWithFrame(DilaTable);
    }
    QWidget::showEvent(event);
}
