// FotoAmpliada.h — the enlarged picture a screen pops up while the left
// button is held on a row (the catalogue's browse screens, the fixtures and
// fittings screens of a branch): the picture is asked of the reader of
// stored pictures when the row is pressed, placed when it comes, and shown
// when the screen's delay has run out, or when it comes after that while
// the button is still held.
#pragma once

#include "platform/FotosDiferidas.h"

#include <QObject>

#include <functional>
#include <memory>

namespace orv {

class OrvPicture;

class FotoAmpliada : public QObject {
    Q_OBJECT
public:
    // `vista`: the screen's picture view; `coloque`: places it beside the
    // pointer of the press (the view has its picture's size by then).
    FotoAmpliada(OrvPicture* vista, std::function<void()> coloque);

    // Empties the view and asks for `foto` fitted into `caja` (an empty
    // picture shows an empty view).
    void Pida(const FotoDiferida& foto, QSize caja);
    // The delay ran out: shown now when the picture has come, else when it comes.
    void Muestre();
    // Hidden, and not shown when the picture comes.
    void Oculte();
    // The picture asked for last has come.
    bool Lista() const { return lista_; }

private:
    OrvPicture* vista_;
    std::function<void()> coloque_;
    std::shared_ptr<PedidoFoto> pedido_;
    bool lista_ = false;
    bool mostrarAlLlegar_ = false;
};

}  // namespace orv
