// TablaPredimensionado.cpp — the pre-sizing table and the size checks that
// keep every table from showing results of another branch count.
#include "TablasAnalisis.h"

#include <stdexcept>
#include <string>

namespace orv::analisis {

namespace {

// Fills the pre-sizing table, one row per branch, and holds the checks on array extents that keep
// results of another size out. ResultadosCubrenModelo answers for the whole set of results with a
// bool, while ColoquePredimensionado tests just the result arrays it reads and throws through
// ExigirTamanos. Each row sets the theoretical sizing beside the assumed one, and two small rules
// turn the comparison and the velocity into a cell background and a text colour.
template <class A>
bool Cubre(const A& a, int ultimo) {
    return a.Ultimo() == ultimo;
}

}  // namespace

void detalle::ExigirTamanos(bool condicion, const char* tabla) {
    if (!condicion)
        throw std::out_of_range(std::string("resultados de otro proyecto en ") + tabla);
}

bool ResultadosCubrenModelo(const ModeloProyecto& m, const ResultadosAnalisis& r) {
    const int n = m.NumeroRamales;
    if (n <= 0) return false;
    // Model arrays may run past the last branch, but the results tested with Cubre must end
    // exactly there: with 5 branches, results ending at 8 are refused. Arrays tested against n + 1
    // have to reach 6.
    return m.NodoI.Ultimo() >= n && m.NodoJ.Ultimo() >= n && m.Predimensionado.Ultimo() >= n &&
           m.LongitudReal.Ultimo() >= n && m.ValvulaR.Ultimo() >= n && m.AlturaNodo.Ultimo() >= n + 1 &&
           Cubre(r.UnidadesGastoRamal, n) && Cubre(r.GastoProbable, n) &&
           Cubre(r.DiametroTeoricoTexto, n) && Cubre(r.VelocidadTeorica, n) &&
           Cubre(r.DiametroAsumido, n) && Cubre(r.VelocidadAsumida, n) &&
           Cubre(r.LongitudEquivalenteRamal, n) && Cubre(r.LongitudReduccion, n) &&
           Cubre(r.RamalAnterior, n) && r.LongitudConexionRamal.UltimoI() == n &&
           Cubre(r.PerdidaUnitaria, n) && Cubre(r.PerdidaRamal, n) &&
           Cubre(r.NumeroNodoI, n + 1) && Cubre(r.NumeroNodoJ, n + 1) &&
           Cubre(r.NodoInicioRamal, n + 1) && Cubre(r.NodoFinRamal, n + 1) &&
           Cubre(r.PresionNodo, n + 1) && Cubre(r.ReduccionAcumulada, n + 1) &&
           r.PresionDisponible.Ultimo() >= n;
}

QRgb FondoDiametroAsumido(const QString& asumido, const QString& teorico) {
    return asumido == teorico ? ColorBlanco : ColorTotales;
}

// Both limits are still accepted: 0.6 and 3.5 stay black, 0.59 and 3.51 turn red. NaN fails both
// comparisons and stays black.
QRgb LetraVelocidadAsumida(double velocidad) {
    return (velocidad < VelocidadMinimaAviso || velocidad > VelocidadMaximaAviso) ? ColorRojo : ColorNegro;
}

TablaResultados ColoquePredimensionado(const ModeloProyecto& m, const ResultadosAnalisis& r,
                                       const AvisoProgreso& aviso) {
    const int n = m.NumeroRamales > 0 ? m.NumeroRamales : 0;
    TablaResultados t(9, n);
    // An empty model returns before the size check, so it gets a table without rows instead of an
    // exception.
    if (n == 0) return t;
    detalle::ExigirTamanos(Cubre(r.UnidadesGastoRamal, n) && Cubre(r.GastoProbable, n) &&
                      Cubre(r.DiametroTeoricoTexto, n) && Cubre(r.VelocidadTeorica, n) &&
                      Cubre(r.VelocidadAsumida, n),
                  "Predimensionado");
    for (int c : {1, 2}) t.PreveaTextos(c, static_cast<std::size_t>(n));
    for (int c : {7, 8}) t.PreveaMarcas(c, static_cast<std::size_t>(n));
    EtiquetasConPulgadas pulgadas;
    for (int i = 1; i <= n; ++i) {
        t.PonerNumero(0, i, i);
        t.PonerTexto(1, i, m.NodoI(i));
        t.PonerTexto(2, i, m.NodoJ(i));
        t.PonerNumero(3, i, r.UnidadesGastoRamal(i));
        t.PonerNumero(4, i, r.GastoProbable(i));
        t.PonerTexto(5, i, pulgadas.De(r.DiametroTeoricoTexto(i)));
        t.PonerNumero(6, i, r.VelocidadTeorica(i));
        t.PonerTexto(7, i, pulgadas.De(m.Predimensionado(i)));
        t.PonerNumero(8, i, r.VelocidadAsumida(i));
        t.PonerTexto(9, i, m.ComentarioRamales(i).trimmed());

        // The labels are compared as exact text, without the inch mark. A matching row still
        // stores a white mark, hence the room reserved for n marks.
        t.PonerFondo(7, i, FondoDiametroAsumido(m.Predimensionado(i), r.DiametroTeoricoTexto(i)));
        t.PonerLetra(8, i, LetraVelocidadAsumida(r.VelocidadAsumida(i)));
        AviseFila(aviso, i, n);
    }
    return t;
}

}  // namespace orv::analisis
