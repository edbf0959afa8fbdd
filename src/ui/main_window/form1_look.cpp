// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's look: the background picture and the rounded window shape.
#include "main_window/tform1.h"

#include "picture/picture_file.h"
#include "text/cp1250.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/window_shape.h"
#include "text/file_error.h"

#include <QAction>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// A PNG picture, which Qt decodes; as large as the other kinds may be.
QImage LoadPngPicture(const QString& path)
{
    const auto refuse = [&](const char* reason) {
        throw std::runtime_error("Obrázek \"" + path.toStdString() + "\" nelze načíst: " + reason + ".");
    };
    if (!QFileInfo(path).isReadable())
        verzant::ThrowFileError(QFile::encodeName(path).toStdString(), "otevřít");
    QImageReader reader(path, "png");
    const QSize size = reader.size();
    if (!size.isValid())
        refuse("soubor není obrázek PNG nebo je poškozený");
    if (std::int64_t{size.width()} * size.height() > verzant::kMaxPicturePixels)
        refuse("obrázek je příliš velký");
    const QImage image = reader.read();
    if (image.isNull())
        refuse("soubor je poškozený");
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Loads a BMP, JPEG or PNG picture, chosen by the file's extension, at a size
// that still covers the picture control. The image keeps the decoded pixels
// instead of a copy of them.
QImage LoadPicture(const QString& path, const QSize& cover)
{
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return LoadPngPicture(path);
    verzant::Picture picture = verzant::LoadPictureFile(QFile::encodeName(path).toStdString(),
                                                        verzant::CoverSize{cover.width(), cover.height()});
    auto pixels = std::make_unique<std::vector<std::uint32_t>>(std::move(picture.pixels));
    QImage image(
        reinterpret_cast<uchar*>(pixels->data()), picture.width, picture.height,
        static_cast<qsizetype>(picture.width) * 4, QImage::Format_ARGB32,
        [](void* owned) { delete static_cast<std::vector<std::uint32_t>*>(owned); }, pixels.get());
    if (image.isNull())
        throw std::bad_alloc();
    pixels.release(); // the image owns it now
    return image;
}

} // namespace

// The dialog matches names case-sensitively on Linux, and cameras name their
// pictures in capitals.
QStringList PictureDialogFilters()
{
    return {QStringLiteral("Všechny podporované soubory (*.jpg *.jpeg *.bmp *.png *.JPG *.JPEG *.BMP *.PNG)"),
            QStringLiteral("Obrázky JPEG (*.jpg *.jpeg *.JPG *.JPEG)"), QStringLiteral("Bitmapy (*.bmp *.BMP)"),
            QStringLiteral("Obrázky PNG (*.png *.PNG)")};
}

void TForm1::LoadBackground(const QString& path)
{
    try {
        Image1->setPicture(LoadPicture(path, Image1->size()));
    } catch (const std::exception&) {
        Beep();
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Nelze načíst pozadí\r[") + QFileInfo(path).fileName() + QStringLiteral("]"));
    }
}

void TForm1::Zmnit1Click()
{
    QFileDialog dialog(this, QStringLiteral("Načíst pozadí ..."), pictureDialogInitialDir);
    dialog.setNameFilters(PictureDialogFilters());
    // Room for the side panel and the name, size, kind and date columns.
    dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 520));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    // The path is stored as one line of the settings file: a line break in it
    // would start lines of its own there.
    if (chosen.contains(u'\r') || chosen.contains(u'\n') || chosen.contains(QChar(0))) {
        ShowMessage(MessageKind::Error, QStringLiteral("Tento soubor nelze použít jako pozadí: jeho cesta obsahuje "
                                                       "znak konce řádku nebo nulový znak."));
        return;
    }
    // The settings file is in code page 1250: a path with a character outside
    // it would read back as another path at the next start.
    if (const QString lost = verzant::FirstCharacterOutsideCp1250(chosen); !lost.isEmpty()) {
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Tento soubor nelze použít jako pozadí: znak \"%1\" v jeho cestě nelze uložit do "
                                   "nastavení.\rPomůže soubor (nebo složku) přejmenovat tak, aby cesta tento znak "
                                   "neobsahovala.")
                        .arg(lost));
        return;
    }
    pictureDialogFileName = chosen;
    Image1->setPicture(LoadPicture(pictureDialogFileName, Image1->size()));
}

void TForm1::fitClick()
{
    Image1->setStretch(fit->isChecked());
}

void TForm1::pouzivatClick()
{
    Image1->setVisible(pouzivat->isChecked());
}

void TForm1::Pekreslit1Click()
{
    Image1->repaint();
}

void TForm1::RoundedClick()
{
    SetWindowShape(Rounded->isChecked());
}

void TForm1::SetWindowShape(bool rounded)
{
    if (!shape_)
        shape_ = new WindowShape(this);
    shape_->SetRounded(rounded);
}
