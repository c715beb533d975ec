// DatosHidroneumatico.cpp — the hydropneumatic tank inputs and their
// pre-fill from the building calculation chain (flow of branch 1, number of
// fixtures, entry pressure).
#include "TanqueHidroneumatico.h"

namespace orv {

DatosHidroneumatico& Hidro() {
    static DatosHidroneumatico h;
    return h;
}

void ValoresInicialesHidro(DatosHidroneumatico& h) {
    h.MetodoHidro = 1;
    h.PorcentajeHidro = 50;
    h.ArranquesHidro = 6;
    h.SuccionHidro = 3;
    h.TipoTanqueHidro = 1;
}

std::int64_t CuentePiezasHidro(const ModeloProyecto& m) {
    std::int64_t total = 0;
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        if (!m.NPiezas.Valido(i)) break;
        const int n = std::min<int>(m.NPiezas(i), MaximoLineasRamal);
        for (int j = 1; j <= n; ++j) {
            const int clave = m.ClavePieza(j, i);
            if (clave > 0 && clave != 21) total += m.CantidadPieza(j, i);
        }
    }
    return total;
}

namespace {

// The project's flow, fixtures and pressures are cleared; they now belong
// to `proyecto`.
void VacieValoresProyecto(DatosHidroneumatico& h, const QString& proyecto) {
    h.CaudalMaximoHidro = 0;
    h.NumeroPiezasHidro = 0;
    h.PresionMinimaHidro = 0;
    h.PresionMaximaHidro = 0;
    h.ProyectoHidro = proyecto;
}

}  // namespace

EstadoAnalisis PrellenadoHidro(ModeloProyecto& m, ResultadosAnalisis& r, DatosHidroneumatico& h,
                               EstadoAnalisis* numeracion, PrellenadoHecho* hecho) {
    PrellenadoHecho hechos;
    // Nothing of another project stays: what cannot be computed is 0.
    VacieValoresProyecto(h, m.Archivo.Ruta);
    auto fin = [&](EstadoAnalisis e) {
        if (hecho) *hecho = hechos;
        return e;
    };
    if (numeracion) *numeracion = EstadoAnalisis::Bien();
    if (m.NumeroRamales < 1) return fin(EstadoAnalisis::Bien());
    h.NumeroPiezasHidro = CuentePiezasHidro(m);
    hechos.Piezas = true;
    r.ErrorNumeracion = 0;
    // A numbering error is told and the chain goes on: the node numbers are
    // laid out for every branch, a loose one starting where the branch
    // before it ends.
    const EstadoAnalisis e = VerifiqueNumeracionRamales(m, r);
    if (numeracion) *numeracion = e;
    if (!e && r.ErrorNumeracion == 0) return fin(EstadoAnalisis::Bien());   // a failure of the check itself
    if (EstadoAnalisis p = CalculeGastosProbables(m, r); !p) return fin(p);
    h.CaudalMaximoHidro = r.GastoProbable(1);
    hechos.Caudal = true;
    if (EstadoAnalisis p = CalculePredimensionado(m, r); !p) return fin(p);
    if (EstadoAnalisis p = Predimensionado_Asumido(m, r); !p) return fin(p);
    if (EstadoAnalisis p = CalculeLongitudesEquivalentes(m, r); !p) return fin(p);
    if (EstadoAnalisis p = CalculePerdidasPresiones(m, r); !p) return fin(p);
    h.PresionMinimaHidro = r.PresionNodo(r.NodoInicioRamal(1));
    h.PresionMaximaHidro = h.PresionMinimaHidro + 14;
    hechos.Presiones = true;
    return fin(EstadoAnalisis::Bien());
}

bool OlvideOtroProyectoHidro(const ModeloProyecto& m, DatosHidroneumatico& h) {
    const QString actual = m.Archivo.Titulo.trimmed().isEmpty() ? QString() : m.Archivo.Ruta;
    if (h.ProyectoHidro == actual) return false;
    VacieValoresProyecto(h, actual);
    return true;
}

}  // namespace orv
