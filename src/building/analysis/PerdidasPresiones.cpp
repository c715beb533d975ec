// PerdidasPresiones.cpp — head losses, node pressures and elevated tank.
//
// For every branch: the velocity in its assumed size (m/s, 2 decimals), the
// unit head loss J (m/m, 4 decimals) by one of three formulas, Q in l/s,
//   0  Hunter (B.M.S.), 10 to 15 years:  J = (Q / (1.5377 D^2.5))^2,     D in
//   1  Hunter (B.M.S.), up to 10 years:  J = (Q / (1.926 D^2.562))^(1/0.521)
//   2  Hazen-Williams:                   J = (Q / (278.53 C D^2.63))^1.85, D in m
// (inner diameters; for Hazen-Williams above 2" the nominal size in metres),
// and the branch loss (real + equivalent length) x J (m, 2 decimals).
//
// Pressure heads (m) are carried from the source node through the tree,
// each branch end losing the branch loss and the rise of its end above its
// start.  The head at the source is, by the project's option:
//   0  the one that leaves the minimum Valor1 at the most unfavourable node,
//   1  the given Valor2,
//   2  0 at an elevated tank whose height H (the real length of branch 1, the
//      riser, and the level of node 1) leaves Valor3 at the most unfavourable
//      node; H is found by iteration and the pressures are those of the
//      height stored.
// A branch whose assumed size is not a nominal size, a zero or negative
// Hazen-Williams C, or a tank height that does not converge or that the
// project cannot hold (above 9999999999.99 m) stop the
// calculation with a message: no undefined value reaches the pressures.

#include "Analisis.h"
#include "DiametrosNominales.h"

#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

#include <cmath>

namespace orv {

namespace {

constexpr double Pi = 3.14159265358979;
constexpr int MaximoIteracionesTanque = 10000;

const QString EncabezadoPerdidas = QStringLiteral("Error en el Cálculo de Pérdidas...");

// One pass from the source head P0 (m) in branch order.  Every start node
// is the source or the end of an earlier branch, so it is set in time.
void PasePresiones(const ModeloProyecto& m, ResultadosAnalisis& r, double P0) {
    const int N = m.NumeroRamales;
    r.PresionNodo(r.NodoInicioRamal(1)) = P0;
    for (int i = 1; i <= N; ++i) {
        const int ini = r.NodoInicioRamal(i);
        const int fin = r.NodoFinRamal(i);
        const double p = r.PresionNodo(ini) - r.PerdidaRamal(i) - (m.AlturaNodo(fin) - m.AlturaNodo(ini));
        r.PresionNodo(fin) = p;
        r.PresionFinalRamal(i) = p;
    }
}

// The branch with the lowest end pressure; the first one wins ties.
int RamalCritico(const ResultadosAnalisis& r, int N) {
    int k = 1;
    for (int i = 2; i <= N; ++i)
        if (r.PresionFinalRamal(i) < r.PresionFinalRamal(k)) k = i;
    return k;
}

// Sum of the branch losses from the source to the end of branch k (S), and
// the same sum without branch 1 (S1).
void PerdidaCamino(const ResultadosAnalisis& r, int k, double& S, double& S1) {
    S = r.PerdidaRamal(k);
    S1 = k == 1 ? 0.0 : r.PerdidaRamal(k);
    int t = k;
    for (int b = k - 1; b >= 1; --b) {
        if (r.NodoFinRamal(b) == r.NodoInicioRamal(t)) {
            S = S + r.PerdidaRamal(b);
            if (b != 1) S1 = S1 + r.PerdidaRamal(b);
            t = b;
        }
    }
}

EstadoAnalisis ErrorTanque(const ResultadosAnalisis& r) {
    return EstadoAnalisis::Error(
        QStringLiteral("No es Posible Calcular la Altura del Tanque Elevado.\n")
            + QStringLiteral("La Pérdida Unitaria del Ramal-> 1 es de ")
            + FormatearNumero(r.PerdidaUnitaria(1), 4)
            + QStringLiteral(" m/m y la Altura no Converge.\n")
            + QStringLiteral("¡Debe Aumentar el Diámetro del Ramal 1 para Realizar el Análisis!"),
        QStringLiteral("Error en la Altura del Tanque..."));
}

// Elevated tank, one stage: height H of the tank for the pressures of the
// last pass.  Writes LongitudReal(1), PerdidaRamal(1), AlturaNodo of the
// source and PresionInicial.
EstadoAnalisis EtapaTanque(ModeloProyecto& m, ResultadosAnalisis& r) {
    const int N = m.NumeroRamales;
    const int k = RamalCritico(r, N);
    double S = 0.0, S1 = 0.0;
    PerdidaCamino(r, k, S, S1);
    const double J1 = r.PerdidaUnitaria(1);
    const double Le1 = r.LongitudEquivalenteRamal(1);
    r.PerdidaRamal(1) = RoundOrv((m.Valor3 + S + Le1) * J1, 2);
    double H = m.Valor3 + S1 + r.PerdidaRamal(1) + m.AlturaNodo(r.NodoFinRamal(k));
    // Each pass raises the height by the change of the riser's loss; the
    // change shrinks by the unit loss J1 each time (J1 < 1 converges).
    bool convergio = false;
    for (int n = 0; n < MaximoIteracionesTanque && std::isfinite(H); ++n) {
        const double anterior = r.PerdidaRamal(1);
        r.PerdidaRamal(1) = RoundOrv((H + Le1) * J1, 2);
        const double cambio = r.PerdidaRamal(1) - anterior;
        H = H + cambio;
        if (std::fabs(RoundOrv(cambio, 2)) < 0.01) {
            convergio = std::isfinite(H);
            break;
        }
    }
    if (!convergio) return ErrorTanque(r);
    // The height becomes the riser's length in the project: one that the
    // project cannot hold (nor open again once saved) stops here.
    if (std::fabs(H) > MaximoValorProyecto) {
        return EstadoAnalisis::Error(
            QStringLiteral("La Altura del Tanque Elevado = ") + FormatearCifras(H, 6)
                + QStringLiteral(" m\n¡No es un Valor Válido!\n")
                + QStringLiteral("Debe Corregir los Datos para Realizar el Análisis..."),
            QStringLiteral("Error en la Altura del Tanque..."));
    }
    m.LongitudReal(1) = H;
    r.PerdidaRamal(1) = RoundOrv((H + Le1) * J1, 2);
    m.AlturaNodo(r.NodoInicioRamal(1)) = H;
    r.PresionInicial = 0.0;
    return EstadoAnalisis::Bien();
}

}  // namespace

double PerdidaUnitariaFormula(int opcionPerdidas, double Q, double dcm, double nominal, double C) {
    switch (opcionPerdidas) {
    case 0: {
        const double D = dcm / 2.54;
        return std::pow(Q / (1.5377 * std::pow(D, 2.5)), 2.0);
    }
    case 1: {
        const double D = dcm / 2.54;
        return std::pow(Q / (1.926 * std::pow(D, 2.562)), 1.0 / 0.521);
    }
    case 2: {
        const double D = nominal > 2.0 ? nominal * 2.54 / 100.0 : dcm / 100.0;
        return std::pow(Q / (278.53 * C * std::pow(D, 2.63)), 1.85);
    }
    default: return 0.0;
    }
}

EstadoAnalisis CalculePerdidasPresiones(ModeloProyecto& m, ResultadosAnalisis& r) {
    const int N = m.NumeroRamales;
    r.NodoInicioRamal.Redimensionar(N + 1);
    r.NodoFinRamal.Redimensionar(N + 1);
    r.PresionNodo.Redimensionar(N + 1);
    r.PresionFinalRamal.Redimensionar(N + 1);
    r.PerdidaUnitaria.Redimensionar(N);
    r.PerdidaRamal.Redimensionar(N);
    if (N < 1) return EstadoAnalisis::Bien();
    if (m.AlturaNodo.Ultimo() < N + 1) m.AlturaNodo.RedimensionarPreservando(N + 1);  // missing nodes: level 0

    if (m.OpcionPerdidas == 2 && !(m.CoeficienteC > 0.0 && std::isfinite(m.CoeficienteC))) {
        return EstadoAnalisis::Error(
            QStringLiteral("El Coeficiente de Hansen William C = ") + FormatearCifras(m.CoeficienteC, 6)
                + QStringLiteral("\n¡Debe ser Mayor que Cero!\n")
                + QStringLiteral("Debe Corregir el Coeficiente para Realizar el Análisis..."),
            EncabezadoPerdidas);
    }

    // 1. Velocities and losses.
    for (int i = 1; i <= N; ++i) {
        const double Q = r.GastoProbable(i);
        const int n = IndiceDiametro(r.DiametroAsumido(i));
        if (n == 0) {
            r.VelocidadAsumida(i) = 0.0;
            return EstadoAnalisis::Error(
                QStringLiteral("El Diámetro Asumido del Ramal-> ") + QString::number(i) + QStringLiteral(" ( ")
                    + m.Predimensionado(i) + QStringLiteral("\" )\n")
                    + QStringLiteral("¡No es uno de los Diámetros Nominales!\n")
                    + QStringLiteral("Debe Corregir el Diámetro para Realizar el Análisis..."),
                EncabezadoPerdidas);
        }
        const double d = DiametrosNominales[n].InteriorCm;
        r.VelocidadAsumida(i) = RoundOrv(4.0 * (Q / 1000.0) / (Pi * std::pow(d / 100.0, 2.0)), 2);
        const double J = PerdidaUnitariaFormula(m.OpcionPerdidas, Q, d, r.DiametroAsumido(i), m.CoeficienteC);
        r.PerdidaUnitaria(i) = RoundOrv(J, 4);
        r.PerdidaRamal(i) = RoundOrv((r.LongitudEquivalenteRamal(i) + m.LongitudReal(i)) * r.PerdidaUnitaria(i), 2);
        if (!std::isfinite(r.PerdidaRamal(i)) || !std::isfinite(r.VelocidadAsumida(i))) {
            return EstadoAnalisis::Error(
                QStringLiteral("La Pérdida del Ramal-> ") + QString::number(i)
                    + QStringLiteral(" no es un Valor Válido.\n")
                    + QStringLiteral("Debe Corregir los Datos del Ramal para Realizar el Análisis..."),
                EncabezadoPerdidas);
        }
    }

    // 2. Node numbers for the pressures.
    NumereNodosInicio(m, r.NodoInicioRamal);
    for (int i = 1; i <= N; ++i) r.NodoFinRamal(i) = static_cast<std::int16_t>(i + 1);

    // 3. Pressures by the initial-pressure option.
    switch (m.OpcionPresionInicial) {
    case 0: {
        double P0 = m.Valor1;
        for (int etapa = 1; etapa <= 2; ++etapa) {
            PasePresiones(m, r, P0);
            const int k = RamalCritico(r, N);
            double S = 0.0, S1 = 0.0;
            PerdidaCamino(r, k, S, S1);
            r.NodoCritico = r.NodoFinRamal(k);
            r.PresionInicial = m.Valor1 + S + m.AlturaNodo(r.NodoFinRamal(k));
            P0 = r.PresionInicial;
        }
        break;
    }
    case 1:
        r.PresionInicial = m.Valor2;
        PasePresiones(m, r, m.Valor2);
        break;
    case 2: {
        // Stage 1 locates the critical node with Valor3 at the source; stage 2
        // refines the height from the pressures of a tank at the first one.
        PasePresiones(m, r, m.Valor3);
        if (EstadoAnalisis e = EtapaTanque(m, r); !e) return e;
        PasePresiones(m, r, r.PresionInicial);
        if (EstadoAnalisis e = EtapaTanque(m, r); !e) return e;
        PasePresiones(m, r, r.PresionInicial);  // the pressures of the height stored
        break;
    }
    default: break;
    }
    return EstadoAnalisis::Bien();
}

EstadoAnalisis CalculePerdidasPresiones() { return CalculePerdidasPresiones(Proyecto(), Resultados()); }

EstadoAnalisis CalculePresionesAlturaTanque(ModeloProyecto& m, ResultadosAnalisis& r, double H) {
    const int N = m.NumeroRamales;
    if (N < 1 || r.NodoInicioRamal.Ultimo() < N + 1 || r.PerdidaRamal.Ultimo() < N) return EstadoAnalisis::Bien();
    if (!std::isfinite(H)) {
        return EstadoAnalisis::Error(QStringLiteral("La Altura del Tanque Elevado no es un Valor Válido."),
                                     QStringLiteral("Error en la Altura del Tanque..."));
    }
    r.PerdidaRamal(1) = RoundOrv((H + r.LongitudEquivalenteRamal(1)) * r.PerdidaUnitaria(1), 2);
    m.LongitudReal(1) = H;
    m.AlturaNodo(r.NodoInicioRamal(1)) = H;
    r.PresionInicial = 0.0;
    PasePresiones(m, r, 0.0);
    return EstadoAnalisis::Bien();
}

EstadoAnalisis CalculePresionesAlturaTanque(double H) {
    return CalculePresionesAlturaTanque(Proyecto(), Resultados(), H);
}

}  // namespace orv
