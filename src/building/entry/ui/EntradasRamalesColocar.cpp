// EntradasRamalesColocar.cpp — placing catalogue entries on the branch:
// the quick-add buttons, a key typed in the key column, edits of the other
// columns, the delete button and the catalogue screen's capture.
#include "EntradasRamales.h"

#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/ValidacionEntrada.h"
#include "platform/Entorno.h"
#include "platform/HuellaArchivo.h"
#include "platform/Textos.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "store/ModeloProyecto.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace orv {

void PantallaEntradasRamal::ColoqueFilaCatalogo(int fila, const EntradaCatalogo& e, const QString& nombre) {
    Spread& s = *Spread1;
    s.SetText(3, fila, nombre);
    s.SetInteger(1, fila, e.clave);
    ColoqueCeldaValor(fila, e.automatico, e.valor);
    s.SetInteger(5, fila, 1);
    ColoqueFoto(fila, e.clave);
}

// The project's own pictures are read from the file under the project's
// name.  Another program that moved, deleted or replaced that file leaves
// the cell of an entry just placed (by any route) without its picture:
// that is said at once, the first time on this screen, rather than left to
// an empty cell.
void PantallaEntradasRamal::AvisoSiFotoInalcanzable(int fila, int clave) {
    if (avisoArchivoAjeno_) return;
    const FotoLeida* propia = fotos_.Foto(clave);
    const FotoDiferida celda = Spread1->GetDeferredPicture(2, fila);
    if (!propia || propia->estado != FotoLeida::ConFoto || celda.Vacia() || !celda.MismaFoto(propia->foto)) return;
    const ArchivoAbierto& archivo = Proyecto().Archivo;
    const bool presente = QFileInfo::exists(archivo.Ruta);
    if (presente && archivo.Retiene()) return;
    avisoArchivoAjeno_ = true;
    Aviso((presente ? TextoModificadoPorOtroPrograma() : TextoMovidoOEliminado()) + QLatin1Char('\n') +
              QStringLiteral("Las Imágenes Guardadas en el Proyecto no se Pueden Mostrar."),
          QStringLiteral("Imágenes del Proyecto..."));
}

void PantallaEntradasRamal::BotonRapido(int indice) {
    ConfirmeEdicion();
    Spread& s = *Spread1;
    if (indice < 0 || indice >= static_cast<int>(t_.Rapidos.size())) return;
    if (s.MaxRows() < 1) {
        if (t_.Clase == ClaseEntrada::Piezas)
            Aviso(QStringLiteral("¡Debe Insertar el Espacio de la Pieza Sanitaria!"), QStringLiteral("Fijar la Pieza Sanitaria..."));
        return;
    }
    const int clave = t_.Rapidos[static_cast<std::size_t>(indice)].Clave;
    const int fila = std::clamp(s.ActiveRow(), 1, s.MaxRows());
    const auto e = BusqueEnCatalogo(BasesDatos(), t_.Clase, clave, Proyecto().OpcionUsoPiezas);
    if (!e) {
        Aviso(t_.NoExistePrefijo + QString::number(clave) + t_.NoExisteSufijo +
                  QStringLiteral("\nEsta Clave no Existe en la Base de Datos..."),
              t_.NoExisteTituloBoton);
        s.setFocus();
        return;
    }
    if (!s.GetText(1, fila).trimmed().isEmpty() &&
        !Pregunta(t_.ReemplazarPrefijo + s.GetText(3, fila) + QLatin1Char('\n') + t_.ReemplazarPor + e->nombre +
                      QLatin1Char('?'),
                  t_.ReemplazarTitulo)) {
        s.setFocus();
        return;
    }
    QString nombre = e->nombre;
    if (clave == t_.ClaveNombre) {
        const auto r = PedirTexto(this, t_.NombreBotonTitulo, t_.NombreBotonPrompt, QString());
        if (!r || r->trimmed().isEmpty()) {
            s.setFocus();
            return;
        }
        nombre = r->trimmed().toUpper();
    }
    ColoqueFilaCatalogo(fila, *e, nombre);
    AvisoSiFotoInalcanzable(fila, clave);
    if (fila < s.MaxRows()) s.SetActiveCell(s.ActiveCol() < 1 ? 1 : s.ActiveCol(), fila + 1);
    SalvarRamal();
    Proyecto().ProyectoModificado = true;
    s.setFocus();
}

void PantallaEntradasRamal::CambioEntrada(int c, int r) {
    Spread& s = *Spread1;
    ModeloProyecto& m = Proyecto();
    if (r < 1 || r > s.MaxRows()) return;
    const int b = RamalMostrado();
    const std::vector<EntradaRamal> guardadas = EntradasDelRamal(m, t_.Clase, b);
    const EntradaRamal antes = r <= static_cast<int>(guardadas.size()) ? guardadas[static_cast<std::size_t>(r - 1)]
                                                                       : EntradaRamal{};
    if (c == 1) {
        const QString texto = s.GetText(1, r).trimmed();
        if (texto.isEmpty()) {
            VacieFila(r);
            return;
        }
        const QString noExiste = t_.NoExistePrefijo + texto + t_.NoExisteSufijo +
                                 QStringLiteral("\nEsta Clave no Existe en la Base de Datos...");
        double v = 0;
        if (!InterpretarNumero(texto, ElEntorno().SeparadorDecimal, QChar(), &v) || v != std::round(v)) {
            // Letters or a decimal key: no fixture has it; the row stays.
            RestaureClave(r);
            Aviso(noExiste, t_.NoExisteTituloTecleada);
            return;
        }
        if (v < 1) {   // 0 or a negative key: an empty position
            VacieFila(r);
            return;
        }
        const auto fuera = RechazoEntero16(static_cast<std::int64_t>(std::min(v, 1e9)), QStringLiteral("La Clave"));
        if (fuera) {
            // A key beyond 16 bits is refused, never wrapped.
            RestaureClave(r);
            Aviso(*fuera, TituloValorFueraRango);
            return;
        }
        const int clave = static_cast<int>(v);
        if (clave == ClaveFila(r) && claveEditada_.fila == r && claveEditada_.texto.trimmed() == QString::number(clave)) {
            // The key the row already holds, typed again: nothing changes.
            s.SetInteger(1, r, clave);
            SalvarPendiente = claveEditada_.pendiente;
            return;
        }
        const auto e = BusqueEnCatalogo(BasesDatos(), t_.Clase, clave, m.OpcionUsoPiezas);
        if (!e) {
            RestaureClave(r);
            Aviso(t_.NoExistePrefijo + QString::number(clave) + t_.NoExisteSufijo +
                      QStringLiteral("\nEsta Clave no Existe en la Base de Datos..."),
                  t_.NoExisteTituloTecleada);
            return;
        }
        QString nombre = e->nombre;
        if (clave == t_.ClaveNombre) {
            const auto t = PedirTexto(this, t_.NombreTecleadaTitulo, t_.NombreTecleadaPrompt, e->nombre);
            if (!t || t->trimmed().isEmpty()) {
                // No name, no line: the row stays as it was.
                RestaureClave(r);
                s.setFocus();
                return;
            }
            nombre = t->trimmed().toUpper();
        }
        ColoqueFilaCatalogo(r, *e, nombre);
        AvisoSiFotoInalcanzable(r, e->clave);
        SalvarRamal();
        m.ProyectoModificado = true;
        return;
    }
    if (c > 1) {
        if (s.GetText(1, r).trimmed().isEmpty()) {
            VacieFila(r);
            return;
        }
        if (c == 5) {
            double q = 0;
            if (s.GetFloat(5, r, &q)) {
                if (const auto fuera = RechazoEntero16(static_cast<std::int64_t>(std::round(q)),
                                                        QStringLiteral("La Cantidad"))) {
                    s.SetInteger(5, r, antes.clave >= 1 ? antes.cantidad : 0);
                    Aviso(*fuera, TituloValorFueraRango);
                    return;
                }
            }
        }
    }
    SalvarRamal();
    m.ProyectoModificado = true;
}

// The key cell goes back to what it held before the edit (the key the
// branch holds when the edit did not open in this cell); the rest of the
// row was never touched, and a save the edit alone asked for is dropped.
void PantallaEntradasRamal::RestaureClave(int fila) {
    Spread& s = *Spread1;
    if (claveEditada_.fila == fila) {
        double v = 0;
        const QString t = claveEditada_.texto.trimmed();
        if (!t.isEmpty() && InterpretarNumero(t, ElEntorno().SeparadorDecimal, QChar(), &v)) s.SetFloat(1, fila, v);
        else s.SetText(1, fila, t);
        SalvarPendiente = claveEditada_.pendiente;
    } else {
        const std::vector<EntradaRamal> g = EntradasDelRamal(Proyecto(), t_.Clase, RamalMostrado());
        const int clave = fila <= static_cast<int>(g.size()) ? g[static_cast<std::size_t>(fila - 1)].clave : 0;
        if (clave >= 1) s.SetInteger(1, fila, clave);
        else s.SetText(1, fila, QString());
    }
    claveEditada_ = {};
}

void PantallaEntradasRamal::EliminarEntrada() {
    ConfirmeEdicion();
    Spread& s = *Spread1;
    if (s.MaxRows() < 1) {
        if (t_.Clase == ClaseEntrada::Conexiones) QApplication::beep();
        return;
    }
    const int fila = std::clamp(s.ActiveRow(), 1, s.MaxRows());
    s.SetActiveCell(1, fila);
    const QString clave = s.GetText(1, fila).trimmed();
    if (!clave.isEmpty() &&
        !Pregunta(t_.EliminarPrefijo + clave + t_.EliminarSufijo + QLatin1Char('\n') + s.GetText(3, fila) +
                      QLatin1Char('\n') + t_.EliminarPregunta,
                  t_.EliminarTitulo)) {
        s.setFocus();
        return;
    }
    const int n = s.MaxRows();
    s.DeleteRows(fila, 1);
    s.SetMaxRows(n - 1);
    const int b = RamalMostrado();
    if (n - 1 >= 1) Spread2->SetInteger(3, b, n - 1);
    else Spread2->SetText(3, b, QString());
    SalvarRamal();
    Proyecto().ProyectoModificado = true;
    s.setFocus();
}

// A fixture row is taken when it holds a key; a fitting row when it holds
// a description.
bool PantallaEntradasRamal::FilaActivaOcupada() const {
    const int f = Spread1->ActiveRow();
    const int col = t_.Clase == ClaseEntrada::Piezas ? 1 : 3;
    return f >= 1 && f <= Spread1->MaxRows() && !Spread1->GetText(col, f).trimmed().isEmpty();
}

QString PantallaEntradasRamal::DescripcionFilaActiva() const {
    const int f = Spread1->ActiveRow();
    return f >= 1 && f <= Spread1->MaxRows() ? Spread1->GetText(3, f) : QString();
}

void PantallaEntradasRamal::ColoqueEntradaCatalogo(int clave) {
    Spread& s = *Spread1;
    if (s.MaxRows() < 1) return;
    const auto e = BusqueEnCatalogo(BasesDatos(), t_.Clase, clave, Proyecto().OpcionUsoPiezas);
    if (!e) return;
    const int fila = std::clamp(s.ActiveRow(), 1, s.MaxRows());
    ColoqueFilaCatalogo(fila, *e, e->nombre);
    // The capture brings the catalogue's own picture: the branch save then
    // refreshes the project's copy of the key with it (a handle of its own,
    // which the save tells from a stand-in), or clears it when the entry
    // has none.
    const FotoLeida f = LeaFotoRegistro(TablaCatalogo(BasesDatos(), t_.Clase));
    if (f.estado == FotoLeida::ConFoto) s.SetPicture(2, fila, FotoDiferida(f.foto.Ubicacion()));
    else if (f.estado == FotoLeida::SinFoto) s.SetPicture(2, fila, FotoDiferida::Ninguna());
    AvisoSiFotoInalcanzable(fila, clave);
    // One fixture or fitting, like every other way of placing an entry.
    // The next row is made active: on its description for a fixture, on its
    // key for a fitting.
    s.SetActiveCell(t_.Clase == ClaseEntrada::Piezas ? 3 : 1, fila < s.MaxRows() ? fila + 1 : fila);
    SalvarRamal();
    Proyecto().ProyectoModificado = true;
}

}  // namespace orv
