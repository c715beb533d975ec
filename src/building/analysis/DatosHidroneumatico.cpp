// DatosHidroneumatico.cpp — the hydropneumatic tank inputs and their
// pre-fill from the building calculation chain (flow of branch 1, number of
// fixtures, entry pressure).
#include "Hidroneumatico.h"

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

EstadoAnalisis PrellenadoHidro(ModeloProyecto& m, ResultadosAnalisis& r, DatosHidroneumatico& h,
                               EstadoAnalisis* numeracion) {
    if (m.NumeroRamales < 1) return EstadoAnalisis::Bien();
    r.ErrorNumeracion = 0;
    const EstadoAnalisis e = VerifiqueNumeracionRamales(m, r);
    if (numeracion) *numeracion = e;
    if (!e) return EstadoAnalisis::Bien();   // no node numbers: nothing else can be computed
    if (EstadoAnalisis p = CalculeGastosProbables(m, r); !p) return p;
    h.CaudalMaximoHidro = r.GastoProbable(1);
    h.NumeroPiezasHidro = CuentePiezasHidro(m);
    if (EstadoAnalisis p = CalculePredimensionado(m, r); !p) return p;
    if (EstadoAnalisis p = Predimensionado_Asumido(m, r); !p) return p;
    if (EstadoAnalisis p = CalculeLongitudesEquivalentes(m, r); !p) return p;
    if (EstadoAnalisis p = CalculePerdidasPresiones(m, r); !p) return p;
    h.PresionMinimaHidro = r.PresionNodo(r.NodoInicioRamal(1));
    h.PresionMaximaHidro = h.PresionMinimaHidro + 14;
    return EstadoAnalisis::Bien();
}

}  // namespace orv
