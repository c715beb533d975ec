// TituloSeguido.cpp — a caption that follows the held file's name.
#include "TituloSeguido.h"

#include <QWidget>

namespace orv {

TituloSeguido::TituloSeguido(QWidget& ventana, const ArchivoAbierto& archivo, FormaTitulo forma)
    : ventana_(ventana), archivo_(archivo), forma_(forma),
      seguidor_(archivo, [this](const ArchivoAbierto& a) {
          // forma_ is read at each call, so a form given later to Ponga holds for later renames
          // too. seguidor_ is declared last, so the members used here are set before it.
          if (puesto_) ventana_.setWindowTitle(TituloVentana(forma_, a.Titulo));
      }) {}

void TituloSeguido::Ponga(FormaTitulo forma) {
    forma_ = forma;
    Ponga();
}

void TituloSeguido::Ponga() {
    puesto_ = true;
    ventana_.setWindowTitle(Texto());
}

}  // namespace orv
