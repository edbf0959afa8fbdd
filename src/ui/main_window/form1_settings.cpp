// The settings file "config.ini": read once at the first start, written once
// at the end of the program, and the two option toggles of the menu.
#include "main_window/tform1.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "settings/ini_file.h"
#include "text/cp1250.h"

#include <QAction>
#include <QCheckBox>

namespace {
const char* const kSettingsName = "config.ini";
}

void TForm1::ReadSettings()
{
    settings = std::make_unique<verzant::IniFile>(Application::Instance().FileBeside(kSettingsName));
    fit->setChecked(settings->ReadBool("Pozadi", "Prizpusobit", true));
    pouzivat->setChecked(settings->ReadBool("Pozadi", "Pouzivat", false));
    ShowCount->setChecked(settings->ReadBool("Okruhy", "ShowCount", true));
    countPanel->setVisible(ShowCount->isChecked());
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
    settings.reset();
}

void TForm1::WriteSettings()
{
    settings = std::make_unique<verzant::IniFile>(Application::Instance().FileBeside(kSettingsName));
    settings->WriteBool("Pozadi", "Prizpusobit", fit->isChecked());
    settings->WriteBool("Pozadi", "Pouzivat", pouzivat->isChecked());
    if (!pictureDialogFileName.isEmpty())
        settings->WriteString("Pozadi", "soubor", verzant::ToCp1250(pictureDialogFileName));
    if (Image1->isHidden())
        settings->DeleteKey("Pozadi", "soubor");
    int topic = 0;
    for (QCheckBox* box : TopicBoxes()) {
        ++topic;
        settings->WriteBool("Okruhy", std::to_string(topic), box->isChecked());
    }
    settings->WriteBool("Okruhy", "ShowCount", ShowCount->isChecked());
    settings->WriteBool("Cas", "Pouzivat", pouzivat_cas->isChecked());
    if (Reln1->isChecked())
        settings->WriteString("Mod", "typ", "Real");
    if (Klasick1->isChecked())
        settings->WriteString("Mod", "typ", "Klasik");
    settings->WriteBool("Zaobleni", "pouzivat", Rounded->isChecked());
    settings->WriteBool("Jmeno", "nepouzivat", NepouzivatJmeno->isChecked());
    settings.reset();
}

void TForm1::ShowCountClick()
{
    // The item is checkable, so the click has already flipped its check mark.
    countPanel->setVisible(ShowCount->isChecked());
}

void TForm1::NepouzivatJmenoClick()
{
    // The click has flipped the check mark; it takes effect at the next test.
}
