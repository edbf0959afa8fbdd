// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/paper_test_dialog.h"

#include "engine/grading.h"
#include "paper/paper_test.h"
#include "platform/form_keys.h"
#include "platform/message_box.h"
#include "printing/page_printer.h"
#include "printing/printout_job.h"
#include "student/student_name.h"
#include "printing/paper_test_command.h"
#include "printing/paper_test_document.h"
#include "text/file_error.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QVBoxLayout>

PaperTestDialog::PaperTestDialog(QWidget* parent, int recordsAvailable, int titlesAvailable)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TiskTestuDialog"));
    setWindowTitle(QStringLiteral("Vytisknout test"));
    auto* layout = new QVBoxLayout(this);
    // The topic panel counts records; a test draws each title once: both are said.
    auto* available =
        new QLabel(QStringLiteral("Vybrané okruhy obsahují %1. Test losuje z různých titulů.")
                       .arg(verzant::RecordsAndTitlesText(recordsAvailable, titlesAvailable)),
                   this);
    available->setObjectName(QStringLiteral("TiskTestuPocty"));
    layout->addWidget(available);
    auto* countRow = new QHBoxLayout;
    auto* countLabel = new QLabel(QStringLiteral("&Počet děl v testu:"), this);
    PocetDel = new QSpinBox(this);
    PocetDel->setObjectName(QStringLiteral("PocetDel"));
    PocetDel->setRange(1, std::max(titlesAvailable, 1));
    PocetDel->setValue(std::min(verzant::kTestLength, std::max(titlesAvailable, 1)));
    countLabel->setBuddy(PocetDel);
    countRow->addWidget(countLabel);
    countRow->addWidget(PocetDel);
    countRow->addStretch();
    layout->addLayout(countRow);
    layout->addWidget(new QLabel(QStringLiteral("Za testem se vytiskne klíč na samostatné stránce."), this));
    VsechnyTvary = new QCheckBox(QStringLiteral("V klíči uvést &všechny uznávané tvary jmen autorů"), this);
    VsechnyTvary->setObjectName(QStringLiteral("VsechnyTvary"));
    layout->addWidget(VsechnyTvary);

    auto* buttons = new QHBoxLayout;
    TiskTestuTisk = new QPushButton(QStringLiteral("&Tisknout…"), this);
    TiskTestuTisk->setObjectName(QStringLiteral("TiskTestuTisk"));
    TiskTestuPdf = new QPushButton(QStringLiteral("&Uložit jako PDF…"), this);
    TiskTestuPdf->setObjectName(QStringLiteral("TiskTestuPdf"));
    TiskTestuStorno = new QPushButton(QStringLiteral("&Storno"), this);
    TiskTestuStorno->setObjectName(QStringLiteral("TiskTestuStorno"));
    TiskTestuPdf->setDefault(true);
    buttons->addStretch();
    for (QPushButton* button : {TiskTestuTisk, TiskTestuPdf, TiskTestuStorno})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // Without a printer the dialog stays, for the PDF button the box points to.
    connect(TiskTestuTisk, &QPushButton::clicked, this, [this]() {
        if (ToldThereIsNoPrinter())
            FocusWithFrame(TiskTestuPdf);
        else
            done(Print);
    });
    connect(TiskTestuPdf, &QPushButton::clicked, this, [this]() { done(Pdf); });
    connect(TiskTestuStorno, &QPushButton::clicked, this, &QDialog::reject);
}

int PaperTestDialog::Count() const
{
    return PocetDel->value();
}

bool PaperTestDialog::AllForms() const
{
    return VsechnyTvary->isChecked();
}

void PrintPaperTest(QWidget* parent, const std::filesystem::path& database, const std::vector<bool>& topicSelected,
                    const QStringList& topicNames)
{
    try {
        int records = 0;
        const int available = static_cast<int>(verzant::TitlesOfTopics(database, topicSelected, &records).size());
        if (available == 0) {
            ShowMessage(MessageKind::Warning, QStringLiteral("Vybrané okruhy neobsahují žádné dílo."));
            return;
        }
        PaperTestDialog dialog(parent, records, available);
        const int choice = dialog.exec();
        if (choice != PaperTestDialog::Print && choice != PaperTestDialog::Pdf)
            return;
        const std::uint32_t seed = ClockSeed();
        verzant::RandomSource random;
        random.Seed(seed);
        const verzant::PaperTest test = verzant::DrawPaperTest(database, topicSelected, dialog.Count(), random);
        PaperTestOptions options;
        options.allForms = dialog.AllForms();
        options.preparedBy = verzant::student::Name();
        const printing::Printout printout = PaperTestPrintout(test, topicNames, seed, options);
        if (choice == PaperTestDialog::Print)
            PrintPrintoutWithDialog(parent, printout);
        else
            SavePrintoutWithDialog(parent, printout,
                                   QStringLiteral("test-%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
    } catch (const verzant::FileError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
    }
}
