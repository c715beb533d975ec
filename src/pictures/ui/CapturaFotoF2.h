// CapturaFotoF2.h — the picture capture dialog "Capturar Imagenes": a folder
// tree, a path combo and a file list of BMP and JPEG pictures beside a
// preview; "Capturar Imagen" hands the preview's picture to the catalogue
// entry screen that opened the dialog (its Picture1, FormularioFoto) and
// remembers the folder of the chosen file (CaminoImagen, and record 3 of
// CaminoImagen.orv).  The preview draws the picture fitted to its box but
// keeps it at full size: the effects window works on it, and the capture
// hands it over, as loaded.
//
// A capture made without choosing a file keeps the remembered folder.  A
// file that is not a picture, is cut short or is too large is refused with
// a message.
#pragma once

#include "platform/FotosDiferidas.h"

#include <QDialog>
#include <QImage>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QListView;
class QMenu;
class QPushButton;
class QTreeView;

namespace orv {

class CarpetaEnArbol;

class OrvPicture;
class OrvToolTip;

class CapturaFotoF2 : public PantallaModal {
    Q_OBJECT
public:
    // `formularioFoto`: the opener's picture view, which a capture replaces.
    // `inicial`: the opener's stored picture, where it lies (empty: the
    // view's own picture): shown fitted to the preview when it has been
    // read, and read whole only when a tool works on it.
    explicit CapturaFotoF2(OrvPicture* formularioFoto, QWidget* padre = nullptr, const FotoDiferida& inicial = {});

    QGroupBox* LSFrame1;
    QWidget* PanelD;
    QPushButton* ButtonD2;   // Escritorio
    QPushButton* ButtonD3;   // Mis Documentos
    QPushButton* ButtonD4;   // Mi PC
    QPushButton* ButtonD6;   // Último Directorio
    QPushButton* ButtonD5;   // the data folder in the file manager
    QComboBox* ShComboBox1;
    QPushButton* ButtonP2;   // up one level
    QPushButton* ButtonP1;   // "Vistas"
    QMenu* M1;
    QTreeView* FolderView1;
    QListView* FileView1;
    QGroupBox* Frame2;
    OrvPicture* Picture1;    // the preview
    QCheckBox* Check1;       // "Ajustar la Imagen"
    QPushButton* Button3;    // "Copiar un Área"
    QPushButton* Button1;    // "Restablecer"
    QPushButton* Button2;    // "Fijar Efectos"
    QPushButton* Command2;   // "Capturar Imagen"
    QPushButton* Command1;   // cancel
    OrvToolTip* Tip1;

    QString CarpetaSeleccionada;   // folder of the file chosen in this opening
    bool FotoCambiada = false;     // the opener's picture was replaced

    // The folder the list shows.
    QString CarpetaActual() const;
    void IrACarpeta(const QString& carpeta);
    // The file chosen in the list (also what a click on it does).
    void ElegirArchivo(const QString& ruta);
    void ColoqueFotoInicial();
    void Capturar();
    void FijarEfectos();
    void CopiarArea();
    void Restablecer();
    // The picture the preview shows, at full size, as it would be captured.
    QImage ImagenMostrada() const { return mostrada_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void MuestrePreview(const QImage& imagen, bool delArchivo);
    void Disponer();

    // The opener's stored picture read whole for a tool (effects, area).
    void LeaFotoInicial();

    OrvPicture* formularioFoto_;
    FotoDiferida inicial_;
    std::shared_ptr<PedidoFoto> pedidoInicial_;
    QFileSystemModel* carpetas_;
    QFileSystemModel* archivos_;
    CarpetaEnArbol* enArbol_;   // the tree follows the folder shown
    QImage Image1;          // the picture as loaded from the chosen file
    QImage Picture4;        // the picture the area tool works on
    QImage mostrada_;          // the preview's picture, at full size
    bool ajustada_ = false;    // fitted to the preview ("Ajustar la Imagen" when it was chosen)
    bool delOpener_ = false;   // the preview still shows the opener's picture
    bool cargando_ = true;
};

}  // namespace orv
