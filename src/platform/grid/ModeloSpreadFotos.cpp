// ModeloSpreadFotos.cpp — the grid's picture cells: a picture set as it
// stands, a stored picture decoded through the kept pictures, and a picture
// left where it is stored, asked of its reader when its cell is drawn and
// drawn when it arrives.
#include "ModeloSpread.h"

#include <QPainter>

namespace orv {

QImage ModeloSpread::Imagen(int col, int fila) const {
    const Columna* c = Col(col);
    if (!c) return {};
    const ImagenCelda* i = c->imagenes.Buscar(FilaInterna(fila));
    return i ? i->Imagen() : QImage();
}

void ModeloSpread::PonerImagen(int col, int fila, const QImage& img) {
    fila = FilaInterna(fila);
    if (!CeldaValida(col, fila)) return;
    Columna& c = cols_[static_cast<size_t>(col)];
    if (img.isNull()) c.imagenes.Borrar(fila);
    else c.imagenes[fila] = ImagenCelda(img, {});
    Avisar(col, fila);
}

QImage ModeloSpread::ImagenParaDibujar(int col, int fila, const QSize& caja, qreal escala) const {
    const Columna* c = Col(col);
    const ImagenCelda* i = c ? c->imagenes.Buscar(FilaInterna(fila)) : nullptr;
    if (!i) return {};
    if (!i->diferida.Vacia()) {
        if (i->leida && i->cajaVista == caja && (i->vista.isNull() || i->vista.devicePixelRatio() == escala))
            return i->vista;
        if (caja.isEmpty()) return {};
        // The same picture drawn at this size lately (a branch shown again).
        const auto hecha = miniaturas_.find(ClaveMiniatura{i->diferida.Id(), caja, escala});
        if (hecha != miniaturas_.end()) {
            i->vista = hecha->second;
            i->cajaVista = caja;
            i->leida = true;
            return i->vista;
        }
        // Asked once for this size; meanwhile the drawing of another size
        // (or nothing) stands.
        if (!(i->pedido && i->pedido->Vigente() && i->cajaPedida == caja)) {
            if (i->pedido) i->pedido->Retire();
            auto* modelo = const_cast<ModeloSpread*>(this);
            const quint64 id = i->diferida.Id();
            i->cajaPedida = caja;
            i->pedido = i->diferida.Pida(modelo, (QSizeF(caja) * escala).toSize(),
                                         [modelo, col, id, caja, escala](const ResultadoFoto& r) {
                                             modelo->RecibaFoto(col, id, caja, escala, r);
                                         });
        }
        return i->vista;
    }
    if (i->foto.Vacia()) return i->imagen;
    if (!i->vista.isNull() && i->cajaVista == caja && i->vista.devicePixelRatio() == escala) return i->vista;
    i->vista = QImage();
    const QImage img = i->foto.Imagen();
    if (img.isNull() || caja.isEmpty()) return {};
    // Drawn as the grid draws a picture into its cell, once for this size.
    const QSize t = img.size().scaled(caja, Qt::KeepAspectRatio);
    if (t.isEmpty()) return {};
    QImage vista((QSizeF(t) * escala).toSize(), QImage::Format_ARGB32_Premultiplied);
    vista.setDevicePixelRatio(escala);
    vista.fill(Qt::transparent);
    QPainter p(&vista);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(QPoint(0, 0), t), img);
    p.end();
    i->vista = vista;
    i->cajaVista = caja;
    return vista;
}

void ModeloSpread::RecibaFoto(int col, quint64 id, QSize caja, qreal escala, const ResultadoFoto& r) {
    Columna* c = Col(col);
    if (!c) return;
    // The cell that asked, wherever its row has moved since.
    for (auto& [fila, celda] : c->imagenes.Mapa_()) {
        if (celda.diferida.Id() != id || celda.cajaPedida != caja) continue;
        celda.pedido.reset();
        if (!r.descartado) {
            celda.vista = r.imagen;
            if (!celda.vista.isNull()) celda.vista.setDevicePixelRatio(escala);
            celda.cajaVista = caja;
            celda.leida = true;
            if (miniaturas_.size() >= kMiniaturas) miniaturas_.clear();
            miniaturas_[ClaveMiniatura{id, caja, escala}] = celda.vista;
        }
        if (avisos_) emit FotoLista(col, fila);
    }
}

void ModeloSpread::PonerFotoDiferida(int col, int fila, const FotoDiferida& foto) {
    fila = FilaInterna(fila);
    if (!CeldaValida(col, fila)) return;
    Columna& c = cols_[static_cast<size_t>(col)];
    if (foto.Vacia()) c.imagenes.Borrar(fila);
    else c.imagenes[fila] = ImagenCelda({}, {}, foto);
    Avisar(col, fila);
}

FotoDiferida ModeloSpread::FotoDiferidaEn(int col, int fila) const {
    const Columna* c = Col(col);
    if (!c) return {};
    const ImagenCelda* i = c->imagenes.Buscar(FilaInterna(fila));
    return i ? i->diferida : FotoDiferida();
}

FotoGuardada ModeloSpread::Foto(int col, int fila) const {
    const Columna* c = Col(col);
    if (!c) return {};
    const ImagenCelda* i = c->imagenes.Buscar(FilaInterna(fila));
    return i ? i->foto : FotoGuardada();
}

void ModeloSpread::PonerFoto(int col, int fila, const FotoGuardada& foto) {
    fila = FilaInterna(fila);
    if (!CeldaValida(col, fila)) return;
    Columna& c = cols_[static_cast<size_t>(col)];
    if (foto.Vacia()) c.imagenes.Borrar(fila);
    else c.imagenes[fila] = ImagenCelda({}, foto);
    Avisar(col, fila);
}

}  // namespace orv
