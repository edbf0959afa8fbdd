// The window's look: the background picture and the rounded window shape.
#include "main_window/tform1.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "text/file_error.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QPainterPath>
#include <QRegion>

namespace {

// Loads a BMP or JPEG picture, chosen by the file's extension.
QImage LoadPicture(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension != QLatin1String("bmp") && extension != QLatin1String("jpg") &&
        extension != QLatin1String("jpeg"))
        throw std::runtime_error("Nepodporovaný formát obrázku: " + path.toStdString());
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull())
        throw verzant::FileError(path.toStdString(), reader.errorString().toStdString());
    return picture;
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
    const QRect frame = frameGeometry();
    const QPoint clientOrigin = geometry().topLeft() - frame.topLeft();
    if (!rounded) {
        clearMask();
        return;
    }
    // The rounded rectangle cuts 3 pixels off the left, top and right edges
    // and 4 off the bottom of the whole window; the mask is in client
    // coordinates.
    QPainterPath path;
    path.addRoundedRect(QRectF(3, 3, frame.width() - 6, frame.height() - 7), 10, 10);
    path.translate(-clientOrigin);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}
