// ListasEfectos.h — the two effect lists of the image effects window:
// frmRGBColors (the 111 colour effects) and frmDithering (the 13 dithering
// and screen methods, with "Imagen a Color").
//
// A list keeps a copy of the effects window's effects picture when it opens
// (Picture2) and applies the entry of the current row to that copy, so
// entries replace each other; accepting keeps the current entry, cancelling
// puts the copy back.  Both write the effects window's Picture1 and its
// picture on screen themselves.
#pragma once

#include <QDialog>
#include <QImage>

#include <cstdint>
#include "platform/ui/Pantalla.h"

class QCheckBox;
class QGroupBox;
class QFrame;
class QPushButton;

namespace orv {

class OrvToolTip;
class Spread;
class frmEfectoImagenOrv;

class ListaEfectos : public PantallaModal {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    Spread* Spread1 = nullptr;
    QPushButton* Command2 = nullptr;   // accept
    QPushButton* Button2 = nullptr;    // cancel
    OrvToolTip* Tip1 = nullptr;
    QImage Picture2;                   // the kept copy

protected:
    ListaEfectos(frmEfectoImagenOrv& ventana, const QString& titulo, const QString& marco, const QString& columna,
                 int filas);
    // Applies entry `fila` to the kept copy and shows it in the effects window.
    void ApliqueFila(int fila);
    virtual QImage Aplique(const QImage& copia, int fila) = 0;
    // Places the list overlapping the effects window's right side by 1000 twips.
    void Coloque(int alto);
    void keyPressEvent(QKeyEvent* e) override;

    frmEfectoImagenOrv& efectos_;
    bool cargando_ = true;

private:
    void CambioFila(int fila, int filaNueva);
    void Cancelar();
    bool moviendo_ = false;
};

class frmRGBColors : public ListaEfectos {
    Q_OBJECT
public:
    explicit frmRGBColors(frmEfectoImagenOrv& ventana);
    QFrame* Panel1;
    std::uint8_t CargandoPantalla = 1;
    void ReadRGBEffects();

protected:
    QImage Aplique(const QImage& copia, int fila) override;
    void resizeEvent(QResizeEvent* e) override;
};

class frmDithering : public ListaEfectos {
    Q_OBJECT
public:
    explicit frmDithering(frmEfectoImagenOrv& ventana);
    QCheckBox* Check1;               // "Imagen a Color"
    std::int16_t NivelDithering = 14;
    void FillSpread();

protected:
    QImage Aplique(const QImage& copia, int fila) override;
};

}  // namespace orv
