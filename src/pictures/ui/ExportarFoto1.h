// ExportarFoto1.h — the picture export dialog "Exportar Foto": shows a
// picture and saves it, as a bitmap or as a JPEG of a chosen quality (10 to
// 100), to a file chosen through the save dialog, starting in the data
// folder's "Fotos".  The success message comes only after the file was
// written whole and read back; a failed write says why.
//
// The picture to export (the export source) is handed over when the dialog
// is built: the entry editors of the catalogue pass their entry's picture.
#pragma once

#include <QDialog>
#include <QImage>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace orv {

class OrvPicture;
class OrvToolTip;

class ExportarFoto1 : public PantallaModal {
    Q_OBJECT
public:
    explicit ExportarFoto1(const QImage& fuente, QWidget* padre = nullptr);

    QGroupBox* LSFrame1;
    OrvPicture* Picture1;    // the preview
    QFrame* Shape1;          // its outline
    QRadioButton* Option2;   // "Mapa de Bits (BMP)"
    QRadioButton* Option1;   // "Imagen (JPG)"
    QSpinBox* Long1;         // JPEG quality
    QCheckBox* LSCheck1;     // "Imagen en Colores" (the preview only)
    QPushButton* LSButton1;  // the pictures folder
    QPushButton* Command2;   // accept: save
    QPushButton* Cancelar;
    OrvPicture* Picture2;    // the picture that is saved (hidden)
    OrvToolTip* Tip1;

    // Accept: asks for the file and saves.  True when a file was written.
    bool Exportar();
    void AbrirDirectorioFotos();
};

}  // namespace orv
