// PantallaCatalogo.h — the catalogue browse screens BDPiezas (fixtures) and
// BDConexiones (fittings): one grid row per entry with its picture, in key
// order (row n is record n of TablaPiezas / TablaConexiones).
//
// From a browse screen the user deletes an unprotected entry ("Eliminar"),
// opens the entry editor on the selected row ("Editar", a double-click, or a
// click on the pop-up picture), prints ("Reporte") and, when the screen was
// opened from a branch screen (a capture destination), places the selected
// entry on the branch's active row ("Capturar").  Holding the left button on
// a row for 200 ms pops the entry's picture up near the pointer.
//
// Opened without a destination (maintenance) the screen opens its recordset
// itself and closes it when it closes; with one it uses the recordset the
// branch screen left open.  A row's cell holds where its picture lies; the
// picture is read and decoded off the interface thread when the row is
// drawn (kept among the decoded pictures under their one bound) and its
// thumbnail fills in when it comes, so the screen opens and scrolls in the
// time of its texts whatever the pictures weigh.
#pragma once

#include "catalogue/CapturaCatalogo.h"
#include "catalogue/Catalogo.h"
#include "catalogue/EscrituraCatalogo.h"

#include <QDialog>

#include <cstdint>
#include <vector>
#include "platform/ui/Pantalla.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace orv {

class FotoAmpliada;
class OrvPicture;
class OrvToolTip;
class Spread;

class PantallaCatalogo : public PantallaModal {
    Q_OBJECT
public:
    PantallaCatalogo(TablaCatalogo tabla, DestinoCapturaCatalogo* destino, QWidget* padre = nullptr,
                     EstadoBasesDatos& bases = BasesDatos());
    ~PantallaCatalogo() override;

    QGroupBox* LSFrame1;
    Spread* Spread1;
    QWidget* LSPanel1;
    QPushButton* LSButton1;   // Retorno
    QPushButton* LSButton2;   // Reporte
    QPushButton* LSButton3;   // Eliminar
    QPushButton* LSButton4;   // Editar
    QPushButton* LSButton5;   // Capturar
    QWidget* LSPanel2;
    QLabel* SSPanel1;         // number of entries
    OrvPicture* Picture1;     // the pop-up picture
    QTimer* Timer1;
    OrvToolTip* Tip1;

    std::uint8_t CargandoPantalla = 0;
    std::uint8_t EdicionDesdeGrid = 0;
    bool BotonPresionado = false;
    double PunteroX = 0, PunteroY = 0;   // twips, grid coordinates
    std::uint8_t FotoPreparada = 0;

    // False when the catalogue file could not be used: the message was shown
    // and the opener does not show the screen.
    bool Valida() const { return valida_; }
    TablaCatalogo Tabla() const { return tabla_; }
    bool ModoCaptura() const { return destino_ != nullptr; }
    Recordset& Registros() const;
    EstadoBasesDatos& Bases() const { return bases_; }

    // Fills the whole grid from the recordset.
    void ColoquePantalla();
    // Writes the recordset's current record into grid row `fila`; the row
    // count and the count label follow the record count.
    void ColoqueLinea(int fila);
    // Lays the controls out for the window's size.
    void RefrescaSpread();
    // The pop-up takes the current record's picture (an empty one when it
    // has none), read off the interface thread: it is placed when it comes.
    void ColoqueFotoRow(const Recordset& tabla);

    // The grid filled again from the recordset, the active row kept.
    void Rellene();
    // Says that another program changed the catalogue (`r`: Cambiado, the
    // entry of `clave` was not where it was read; Reemplazado, the file was
    // replaced, and is opened again) and fills the grid with the file as it
    // is now.
    void AvisoArchivoCambiado(ResultadoEscritura r, int clave, bool eliminar);

    // The commands of the five buttons.
    void Retorno();
    void Reporte();
    void Eliminar();
    void Editar();
    void Capturar();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // False, with its message, when the file was replaced (it is opened
    // again) or another program holds it locked.
    bool ArchivoListo();
    // Said once when rows scroll into view after the file was moved or deleted.
    void CompruebeArchivoAlDesplazar();
    bool archivoIdoDicho_ = false;
    void ConfigureSpread();
    void ColoqueFila(int fila);
    void AlClick(int col, int fila);
    void AlTimer();
    void OculteFoto();
    // Where the pop-up picture may stand: inside the window and the screen.
    QRect ZonaFoto() const;
    QString Encabezado(const char* piezas, const char* conexiones) const;

    // Places the pop-up beside the point of the click that asked for it.
    void PongaFoto();

    // The pop-up's picture, and the pointer at the click that asked for it (twips).
    FotoAmpliada* ampliada_;
    double clicX_ = 0, clicY_ = 0;

    TablaCatalogo tabla_;
    DestinoCapturaCatalogo* destino_;
    EstadoBasesDatos& bases_;
    bool valida_ = true;
    bool cerrada_ = false;
};

class BDPiezas : public PantallaCatalogo {
    Q_OBJECT
public:
    explicit BDPiezas(DestinoCapturaCatalogo* destino = nullptr, QWidget* padre = nullptr,
                      EstadoBasesDatos& bases = BasesDatos())
        : PantallaCatalogo(TablaCatalogo::Piezas, destino, padre, bases) {}
};

class BDConexiones : public PantallaCatalogo {
    Q_OBJECT
public:
    explicit BDConexiones(DestinoCapturaCatalogo* destino = nullptr, QWidget* padre = nullptr,
                          EstadoBasesDatos& bases = BasesDatos())
        : PantallaCatalogo(TablaCatalogo::Conexiones, destino, padre, bases) {}
};

// The catalogue's file was replaced under the open screens.  When nothing is
// under its name now (moved or deleted), the program says so and offers to
// save the catalogue it still holds open under a name the user chooses (its
// own place first): "Sí" writes it there whole and the screens go on with
// that file.  Otherwise (or on "No") the file now at its name is opened
// again.
void CatalogoReemplazado(QWidget* padre, EstadoBasesDatos& bases);

// Shows the browse screen of the table modally (what the main window's
// commands and the branch screens' catalogue buttons do).
void MuestreCatalogo(TablaCatalogo tabla, QWidget* padre, DestinoCapturaCatalogo* destino);

}  // namespace orv
