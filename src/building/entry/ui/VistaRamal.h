// VistaRamal.h — the preview of one branch on the project data screen: the
// small read-only grid DMat that lists the fixtures and the fittings placed
// on a branch, each with its key, its picture (from the project's own
// picture tables), its name and its quantity.
//
// With "Gráficos" ticked it stays docked over the top right corner of the
// branch grid and follows the grid's active row; with the box clear it pops
// up beside the pointer while the left button is held down on a cell of
// the branch grid (after 250 ms) and hides on release or when the pointer
// moves on.
#pragma once

#include "building/entry/ImagenesProyecto.h"

#include <QObject>
#include <QString>

class QTimer;

namespace orv {

class DatosRamales;

class VistaPiezasRamal : public QObject {
    Q_OBJECT
public:
    explicit VistaPiezasRamal(DatosRamales& datos);

    QTimer* Timer1;                 // delay of the pop-up (250 ms)
    bool BotonPresionado = false;   // left button down on the branch grid
    float PunteroX = 0, PunteroY = 0;   // twips from the branch grid's corner

    // The grid's set-up, once when the screen opens.
    void Configurar();
    // Fills the preview for branch `ramal` without showing, hiding or moving it.
    void Llenar(int ramal);
    // "Gráficos" ticked (or Siguiente with it ticked): docked over the
    // branch grid for its active row.  Cleared: hidden.
    void AlMarcarGraficos();
    void Acoplar();
    // Refilled for another row and shown where it is.
    void Refresque(int ramal);
    void Ocultar();

private:
    bool eventFilter(QObject* o, QEvent* e) override;
    void Ajustar();
    void FilaTitulo(int fila, const QString& texto, bool conexiones);
    int FilasEntradas(int fila, int ramal, bool conexiones);
    void ActualiceFotos();
    FotoDiferida Foto(int clave, bool conexiones) const;
    void ClicRamales(int col, int fila);
    QPoint EsquinaRamales() const;

    DatosRamales& d_;
    FotosTabla piezas_, conexiones_;                      // the project's pictures
    FotosTabla catalogoPiezas_, catalogoConexiones_;      // the catalogue's
    QString ruta_;
    int revision_ = -1;
    bool marcando_ = false;
};

}  // namespace orv
