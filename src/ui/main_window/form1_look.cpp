// The window's look: the background picture and the rounded window shape.
#include "main_window/tform1.h"

#include "picture/picture_file.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/window_shape.h"

#include <QAction>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstring>
#include <new>

namespace {

// Loads a BMP or JPEG picture, chosen by the file's extension.
QImage LoadPicture(const QString& path)
{
    const verzant::Picture picture = verzant::LoadPictureFile(QFile::encodeName(path).toStdString());
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    if (image.isNull())
        throw std::bad_alloc();
    // Row by row: the image keeps its own scan-line layout.
    const auto rowBytes = static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.pixels.data() + static_cast<std::size_t>(y) * picture.width, rowBytes);
    return image;
}

} // namespace

void TForm1::LoadBackground(const QString& path)
{
    try {
        Image1->setPicture(LoadPicture(path));
    } catch (const std::exception&) {
        Beep();
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Nelze načíst pozadí\r[") + QFileInfo(path).fileName() + QStringLiteral("]"));
    }
}

void TForm1::Zmnit1Click()
{
    QFileDialog dialog(this, QStringLiteral("Načíst pozadí ..."), pictureDialogInitialDir);
    dialog.setNameFilters({QStringLiteral("JPG soubory (*.jpg)"), QStringLiteral("Bitmapy (*.bmp)"),
                           QStringLiteral("Všechny podporované soubory (*.bmp *.jpg)")});
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    pictureDialogFileName = dialog.selectedFiles().constFirst();
    Image1->setPicture(LoadPicture(pictureDialogFileName));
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
