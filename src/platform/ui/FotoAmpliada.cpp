// FotoAmpliada.cpp — the enlarged picture of a held row.
#include "FotoAmpliada.h"

#include "OrvControles.h"

namespace orv {

// Two events may come in either order, the picture's arrival and the end of the screen's delay;
// the later one shows the view, unless Oculte has called the showing off in between.
FotoAmpliada::FotoAmpliada(OrvPicture* vista, std::function<void()> coloque)
    : QObject(vista), vista_(vista), coloque_(std::move(coloque)) {}

void FotoAmpliada::Pida(const FotoDiferida& foto, QSize caja) {
    if (pedido_) pedido_->Retire();
    lista_ = false;
    mostrarAlLlegar_ = false;
    vista_->Limpiar();
    vista_->resize(64, 48);
    pedido_ = foto.Pida(this, caja.expandedTo(QSize(1, 1)), [this](const ResultadoFoto& r) {
        pedido_.reset();
        if (r.imagen.isNull()) vista_->Limpiar();
        else vista_->FijarImagen(r.imagen);
        if (vista_->Vacia()) vista_->resize(64, 48);
        // Set before Muestre is called, which would otherwise only note the wish again and show
        // nothing; coloque_ runs first, so the view appears already in place.
        lista_ = true;
        coloque_();
        if (mostrarAlLlegar_) Muestre();
    });
}

void FotoAmpliada::Muestre() {
    mostrarAlLlegar_ = !lista_;
    if (!lista_) return;
    vista_->raise();
    vista_->show();
}

void FotoAmpliada::Oculte() {
    mostrarAlLlegar_ = false;
    if (vista_->isVisible()) vista_->hide();
}

}  // namespace orv
