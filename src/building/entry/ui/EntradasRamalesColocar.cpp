// EntradasRamalesColocar.cpp — placing catalogue entries on the branch:
// the quick-add buttons, a key typed in the key column, edits of the other
// columns, the delete button and the catalogue screen's capture.
#include "EntradasRamales.h"

#include "building/entry/CompatibilidadNodos.h"
#include "building/entry/ValidacionEntrada.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "store/ModeloProyecto.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QPushButton>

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
        double v = 0;
        const bool vacia = s.GetText(1, r).trimmed().isEmpty() || !s.GetFloat(1, r, &v) || std::round(v) < 1;
        if (vacia) {
            VacieFila(r);
            return;
        }
        const auto fuera = RechazoEntero16(static_cast<std::int64_t>(std::round(v)), QStringLiteral("La Clave"));
        if (fuera) {
            // A key beyond 16 bits is refused, never wrapped: the cell shows
            // what the branch holds.
            if (antes.clave >= 1) s.SetInteger(1, r, antes.clave);
            else s.SetText(1, r, QString());
            Aviso(*fuera, TituloValorFueraRango);
            return;
        }
        const int clave = static_cast<int>(std::round(v));
        const auto e = BusqueEnCatalogo(BasesDatos(), t_.Clase, clave, m.OpcionUsoPiezas);
        if (!e) {
            Aviso(t_.NoExistePrefijo + QString::number(clave) + t_.NoExisteSufijo +
                      QStringLiteral("\nEsta Clave no Existe en la Base de Datos..."),
                  t_.NoExisteTituloTecleada);
            s.SetText(1, r, QString());
            return;
        }
        QString nombre = e->nombre;
        if (clave == t_.ClaveNombre) {
            const auto t = PedirTexto(this, t_.NombreTecleadaTitulo, t_.NombreTecleadaPrompt, e->nombre);
            if (!t || t->trimmed().isEmpty()) {
                s.setFocus();
                return;
            }
            nombre = t->trimmed().toUpper();
        }
        ColoqueFilaCatalogo(r, *e, nombre);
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

bool PantallaEntradasRamal::FilaActivaOcupada() const {
    const int f = Spread1->ActiveRow();
    return f >= 1 && f <= Spread1->MaxRows() && !Spread1->GetText(1, f).trimmed().isEmpty();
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
    // refreshes the project's copy of the key with it.
    const FotoLeida f = LeaFotoRegistro(TablaCatalogo(BasesDatos(), t_.Clase));
    if (f.estado == FotoLeida::ConFoto) s.SetPicture(2, fila, f.imagen);
    else if (f.estado == FotoLeida::SinFoto) s.SetPicture(2, fila, QImage());
    if (fila < s.MaxRows()) s.SetActiveCell(s.ActiveCol() < 1 ? 1 : s.ActiveCol(), fila + 1);
    SalvarRamal();
    Proyecto().ProyectoModificado = true;
}

}  // namespace orv
