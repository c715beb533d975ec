// TituloSeguido.h — a window's caption that names the held file and
// follows it: whatever route makes another file current (a Save As, the
// offer of another name after a refused save, an Open, a Delete), every
// open window that shows the file's name shows the new one, in its own form.
#pragma once

#include "store/ArchivoAbierto.h"
#include "store/TitulosVentanas.h"

class QWidget;

namespace orv {

class TituloSeguido {
public:
    // `ventana`'s caption names `archivo` in `forma` once Ponga has
    // written it (a window whose caption names no file until then keeps
    // its own), and follows the file's name from then on.
    TituloSeguido(QWidget& ventana, const ArchivoAbierto& archivo, FormaTitulo forma);

    // Writes the caption now, in `forma` from now on.
    void Ponga(FormaTitulo forma);
    // Writes the caption now, in the form it has.
    void Ponga();
    // What the caption is in its form.
    QString Texto() const { return TituloVentana(forma_, archivo_.Titulo); }

    const ArchivoAbierto& Archivo() const { return archivo_; }

private:
    QWidget& ventana_;
    const ArchivoAbierto& archivo_;
    FormaTitulo forma_;
    bool puesto_ = false;
    SeguidorTitulo seguidor_;
};

}  // namespace orv
