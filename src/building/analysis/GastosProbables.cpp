// GastosProbables.cpp — fixture units and probable flows of the branches.
//
// The fixture units of each branch (its own fixtures plus everything
// downstream of its end node) are turned into a probable flow (l/s) by one
// of two families of curves: fixtures with tank (flow type 1) and fixtures
// with flush valve (flow type 2).  Each family is a set of polynomial fits of
// degree 6 over ranges of fixture units, with a linear law from 4100 units
// on.  The curves are not continuous at the range limits: the ranges decide.
// The flow is rounded to 2 decimals.

#include "Analisis.h"

#include "platform/RoundOrv.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Coefficients a0..a6 of the seven fits, as written (fixture units -> l/s).
constexpr double P1[7] = {0.2549759, 0.02542225, 0.0006287856, -1.77858e-05,
                          1.915336e-07, -9.413808e-10, 1.744999e-12};
constexpr double P2[7] = {3.5536, -0.009594256, 9.145135e-05, -1.750728e-07,
                          1.602355e-10, -6.409502e-14, 6.860526e-18};
constexpr double P3[7] = {307.295040162, -1.572254, 0.003383075, -3.807095e-06,
                          2.378549e-09, -7.834881e-13, 1.063943e-16};
constexpr double P4[7] = {52.6541133882, -0.07953178, 6.232776e-05, -2.104892e-08,
                          3.071441e-12, -6.234648e-17, -1.777275e-20};
constexpr double P5[7] = {1.2563880983, 0.05403809561, -0.00036134135627, 1.011045232e-06,
                          5.882365365e-09, -4.442255626e-11, 7.404361841e-14};
constexpr double P6[7] = {-0.662751136481, 0.05293935505, -0.000153833126538, 2.7338020724e-07,
                          -2.58904012321e-10, 1.22957244186e-13, -2.2762776791e-17};
constexpr double P7[7] = {-15.9858451549, 0.066321014968, -6.4123178437e-05, 3.6262313945e-08,
                          -1.126777693e-11, 1.81787714982e-15, -1.1884308756e-19};

// a1 U + a0, then + a2 U^2, + a3 U^3, ... + a6 U^6, powers by pow.
double Polinomio(double U, double a0, double a1, double a2, double a3, double a4,
                 double a5, double a6) {
    double p = a1 * U + a0;
    p = p + a2 * std::pow(U, 2.0);
    p = p + a3 * std::pow(U, 3.0);
    p = p + a4 * std::pow(U, 4.0);
    p = p + a5 * std::pow(U, 5.0);
    p = p + a6 * std::pow(U, 6.0);
    return p;
}

double Polinomio(double U, const double (&a)[7]) {
    return Polinomio(U, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
}

// Unrounded probable flow (l/s); ultimo receives the last polynomial value.
double GastoSinRedondeo(double U, int tipoGasto, bool diametroMinimo, double& ultimo) {
    if (tipoGasto == 1) {  // fixtures with tank
        if (U < 3.0) U = 3.0;
        if (diametroMinimo && U < 4.34) U = 4.34;
        if (U <= 5.0) return 0.03 * std::pow(U, 2.0) - 0.15 * U + 0.38;
        if (U <= 170.0) return (ultimo = Polinomio(U, P1)) + 0.03;
        if (U <= 800.0) return (ultimo = Polinomio(U, P2));
        if (U <= 1650.0) return (ultimo = Polinomio(U, P3)) + 0.03;
        if (U < 4100.0) return (ultimo = Polinomio(U, P4)) + 0.03;
        return (0.3 * U + 515.0) / 50.0;
    }
    // fixtures with flush valve
    if (U < 5.0) U = 5.0;
    if (U <= 200.0) return (ultimo = Polinomio(U, P5)) + 0.01;
    if (U <= 1200.0) return (ultimo = Polinomio(U, P6)) + 0.02;
    if (U < 4100.0) return (ultimo = Polinomio(U, P7)) + 0.02;
    return (0.3 * U + 515.0) / 50.0;
}

int LineasUsadas(int cuenta, int ultimo) { return std::clamp(cuenta, 0, std::max(ultimo, 0)); }

}  // namespace

void EvaluePolinomio(ResultadosAnalisis& r, double U, double a0, double a1, double a2,
                     double a3, double a4, double a5, double a6) {
    r.ResultadoPolinomio = Polinomio(U, a0, a1, a2, a3, a4, a5, a6);
}

double GastoProbableUnidades(double U, int tipoGasto, bool diametroMinimo) {
    double ultimo = 0.0;
    return RoundOrv(GastoSinRedondeo(U, tipoGasto, diametroMinimo, ultimo), 2);
}

EstadoAnalisis CalculeGastosProbables(const ModeloProyecto& m, ResultadosAnalisis& r) {
    const int N = m.NumeroRamales;
    r.UnidadesGastoRamal.Redimensionar(N);
    r.TipoGasto.Redimensionar(N);
    r.UnidadesGastoNodo.Redimensionar(N + 1);
    r.UnidadesGastoPropias.Redimensionar(N + 1);

    // Own fixture units of every branch (lines with key 0 or below count nothing).
    const int ultimaLinea = m.ClavePieza.UltimoK();
    for (int i = 1; i <= N; ++i) {
        double suma = 0.0;
        const int lineas = LineasUsadas(m.NPiezas(i), ultimaLinea);
        for (int k = 1; k <= lineas; ++k)
            if (m.ClavePieza(k, i) > 0)
                suma = suma + m.CantidadPieza(k, i) * m.UnidadesGastoPieza(k, i);
        r.UnidadesGastoPropias(i) = suma;
    }

    // Carried down the tree: every branch leaving node i + 1 has a number
    // above i, so the units at the end of branch i are complete at its turn.
    for (int i = N; i >= 1; --i) {
        const int ni = r.NumeroNodoI(i);
        const int nj = r.NumeroNodoJ(i);
        r.UnidadesGastoNodo(ni) = r.UnidadesGastoPropias(i) + r.UnidadesGastoNodo(ni) + r.UnidadesGastoNodo(nj);
    }
    for (int i = 1; i <= N; ++i) {
        r.UnidadesGastoRamal(i) = r.UnidadesGastoPropias(i) + r.UnidadesGastoNodo(r.NumeroNodoJ(i));
        r.TipoGasto(i) = m.OpcionDiseno(i) == 0 ? 1 : 2;
    }
    r.UnidadesGastoPropias.Borrar();
    r.UnidadesGastoNodo.Borrar();

    // Probable flows (l/s, 2 decimals).
    r.GastoProbable.Redimensionar(N);
    for (int i = 1; i <= N; ++i) {
        // Sums that overflowed stop here: the curves would clamp them to a
        // small flow without a word.
        const double U = r.UnidadesGastoRamal(i);
        const double q = std::isfinite(U) ? GastoSinRedondeo(U, r.TipoGasto(i), m.DiametroMinimo, r.ResultadoPolinomio)
                                          : U;
        if (!std::isfinite(q)) {
            return EstadoAnalisis::Error(
                QStringLiteral("Las Unidades de Gasto del Ramal-> ") + QString::number(i)
                    + QStringLiteral(" no son un Valor Válido.\n")
                    + QStringLiteral("Debe Corregir las Piezas del Ramal para Realizar el Análisis..."),
                QStringLiteral("Error en los Gastos Probables..."));
        }
        r.GastoProbable(i) = RoundOrv(q, 2);
    }
    return EstadoAnalisis::Bien();
}

EstadoAnalisis CalculeGastosProbables() { return CalculeGastosProbables(Proyecto(), Resultados()); }

}  // namespace orv
