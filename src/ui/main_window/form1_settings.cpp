// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file "config.ini": read once at the first start, written once
// and whole at the end of the program, and the two option toggles of the menu.
#include "main_window/tform1.h"

#include "platform/controls.h"
#include "platform/file_places.h"
#include "school/school_config.h"
#include "settings/ini_file.h"
#include "settings/stored_options.h"
#include "student/student_name.h"
#include "text/cp1250.h"

#include <QAction>
#include <QCheckBox>

void TForm1::ReadSettings()
{
    settings = std::make_unique<verzant::IniFile>(file_places::SettingsPath());
    fit->setChecked(settings->ReadBool("Pozadi", "Prizpusobit", true));
    pouzivat->setChecked(settings->ReadBool("Pozadi", "Pouzivat", false));
    ShowCount->setChecked(settings->ReadBool("Okruhy", "ShowCount", true));
    ShowCountPanelAsChecked();
    Image1->setVisible(pouzivat->isChecked());
    Image1->setStretch(fit->isChecked());
    if (const auto picture = settings->ReadValue("Pozadi", "soubor"))
        LoadBackground(verzant::FromCp1250(*picture));

    int topic = 0;
    for (QCheckBox* box : TopicBoxes()) {
        ++topic;
        box->setChecked(settings->ReadBool("Okruhy", std::to_string(topic), false));
    }

    pouzivat_cas->setChecked(settings->ReadBool("Cas", "Pouzivat", false));
    if (settings->ReadString("Mod", "typ", "error") == "Real") {
        Reln1->setChecked(true);
        setWindowTitle(QStringLiteral("VERZANT (reálný mód)"));
    } else {
        Klasick1->setChecked(true);
    }
    Rounded->setChecked(settings->ReadBool("Zaobleni", "pouzivat", false));
    if (Rounded->isChecked())
        SetWindowShape(true);
    NepouzivatJmeno->setChecked(settings->ReadBool("Jmeno", "nepouzivat", false));
    HlasitPocty1->setChecked(settings->ReadBool("Hlaseni", "pocty", false));
    judging_.own = settings->ReadBool("Hodnoceni", "tolerantni", false);
    judging_.school = verzant::school::SchoolTolerantJudging();
    TolerantniHodnoceni1->setChecked(judging_.Tolerant());
    if (!judging_.StudentMayChange())
        TolerantniHodnoceni1->setStatusTip(QStringLiteral("Hodnocení jmen nastavila škola (skola.ini)."));
    SetJudgingOptionsEnabled(true);
    verzant::student::SetName(verzant::FromCp1250(settings->ReadString("Student", "jmeno", "")));
    settings.reset();
}

void TForm1::WriteSettings()
{
    verzant::StoredOptions options;
    options.fitPicture = fit->isChecked();
    options.usePicture = pouzivat->isChecked();
    if (!pictureDialogFileName.isEmpty())
        options.chosenPicture = verzant::ToCp1250(pictureDialogFileName);
    options.pictureHidden = Image1->isHidden();
    for (QCheckBox* box : TopicBoxes())
        options.topics.push_back(box->isChecked());
    options.showCount = ShowCount->isChecked();
    options.timeLimit = pouzivat_cas->isChecked();
    if (Reln1->isChecked())
        options.mode = "Real";
    if (Klasick1->isChecked())
        options.mode = "Klasik";
    options.rounded = Rounded->isChecked();
    options.noFirstName = NepouzivatJmeno->isChecked();
    options.speakCounts = HlasitPocty1->isChecked();
    options.tolerantJudging = judging_.Kept(TolerantniHodnoceni1->isChecked());
    if (verzant::student::NameWasSet())
        options.studentName = verzant::ToCp1250(verzant::student::Name());
    verzant::SaveOptions(file_places::SettingsPath(), options);
}

void TForm1::ShowCountClick()
{
    // The item is checkable, so the click has already flipped its check mark.
    ShowCountPanelAsChecked();
}

void TForm1::ShowCountPanelAsChecked()
{
    // A start that could not read the works database built no count panel.
    if (countPanel)
        countPanel->setVisible(ShowCount->isChecked());
}

void TForm1::NepouzivatJmenoClick()
{
    // The click has flipped the check mark; it takes effect at the next test.
}

void TForm1::SetJudgingOptionsEnabled(bool enabled)
{
    NepouzivatJmeno->setEnabled(enabled);
    // What the school set, the student does not change.
    TolerantniHodnoceni1->setEnabled(enabled && judging_.StudentMayChange());
}
