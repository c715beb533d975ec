// CalculoMalla.cpp — steady flows and heads of a looped town network.
//
// Node-head method: each tramo is a Hazen-Williams conductance between its
// two end nodes, K = C (D^4.8704 / (10.675 Lc))^(1/1.852), so that its flow
// is K h^(1/1.852) (m^3/s) under a head difference h (m); D the diameter (m),
// Lc the calculation length (m), C the Hazen-Williams coefficient.  The heads
// of all nodes, measured from the lowest ground elevation (CotaMinima, m),
// solve one symmetric linear system; each source (pump or tank, level > 0)
// is held at its level by a 1E10 penalty on its diagonal.  The system is
// linearised again with c = K |h|^(1/1.852 - 1) from the previous heads and
// solved until the mean continuity error falls below 1E-8 m^3/s, at most 100
// times.  The fire case solves twice: the second time with the fire flow
// added at the node of lowest pressure of the first solution.
//
// Units inside: flows m^3/s, lengths, heads and diameters m.  Demands come in
// l/s and flows go out in l/s.
//
// A calculation that cannot give sound numbers (a length, diameter or C that
// is zero or negative, a case out of range, every node a source, a part of
// the network that no source feeds, a singular system, a value that is not
// finite) ends through the error exit with a Spanish message; its results
// are then not to be shown.
#include "CalculoMalla.h"

#include "NumeracionNodos.h"
#include "RangosAcueducto.h"
#include "SistemaBanda.h"

#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

namespace orv {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kExponente = 1.0 / 1.852;          // flow exponent of Hazen-Williams
constexpr double kExponenteLineal = 1.0 / 1.852 - 1.0;

QString TextoTramo(const ModeloAcueducto& m, int t) {
    return QStringLiteral("%1 ( %2 - %3 )").arg(t).arg(QuiteBlancos(m.InicioTramo[t]), QuiteBlancos(m.FinalTramo[t]));
}

bool Falla(ModeloAcueducto& m, const QString& mensaje) {
    m.ErrorCalculo = 1;
    m.MensajeErrorCalculo = mensaje;
    return false;
}

// Every node must be reached from some source through the tramos.  Returns
// the first node that is not, or 0.
int NodoSinFuente(const ModeloAcueducto& m, const std::vector<int>& extremos) {
    const int nn = m.NumeroNodosAcu, nt = m.NumeroTramos;
    std::vector<int> inicio(static_cast<std::size_t>(nn) + 2, 0), vecino(2 * static_cast<std::size_t>(nt));
    for (int t = 1; t <= nt; ++t) {
        ++inicio[static_cast<std::size_t>(extremos[2 * t]) + 1];
        ++inicio[static_cast<std::size_t>(extremos[2 * t + 1]) + 1];
    }
    for (int k = 1; k <= nn; ++k) inicio[static_cast<std::size_t>(k) + 1] += inicio[static_cast<std::size_t>(k)];
    std::vector<int> lleno(inicio);
    for (int t = 1; t <= nt; ++t) {
        const int a = extremos[2 * t], b = extremos[2 * t + 1];
        vecino[static_cast<std::size_t>(lleno[static_cast<std::size_t>(a)]++)] = b;
        vecino[static_cast<std::size_t>(lleno[static_cast<std::size_t>(b)]++)] = a;
    }
    std::vector<char> alcanzado(static_cast<std::size_t>(nn) + 1, 0);
    std::vector<int> pila;
    for (int s = 1; s <= m.NumeroFuentes; ++s) {
        const int n = m.NodoFuente[s];
        if (!alcanzado[static_cast<std::size_t>(n)]) {
            alcanzado[static_cast<std::size_t>(n)] = 1;
            pila.push_back(n);
        }
    }
    while (!pila.empty()) {
        const int n = pila.back();
        pila.pop_back();
        for (int e = inicio[static_cast<std::size_t>(n)]; e < inicio[static_cast<std::size_t>(n) + 1]; ++e) {
            const int v = vecino[static_cast<std::size_t>(e)];
            if (!alcanzado[static_cast<std::size_t>(v)]) {
                alcanzado[static_cast<std::size_t>(v)] = 1;
                pila.push_back(v);
            }
        }
    }
    for (int k = 1; k <= nn; ++k)
        if (!alcanzado[static_cast<std::size_t>(k)]) return k;
    return 0;
}

// The matrix of one iteration, in band or profile storage.
struct Sistema {
    bool banda = false;
    MatrizPerfil perfil;

    void Anule(ModeloAcueducto& m) {
        if (banda)
            m.MatrizBanda.Redimensionar(m.NumeroNodosAcu, m.AnchoBanda);
        else
            perfil.Anule();
    }
    double& Diagonal(ModeloAcueducto& m, int r) { return banda ? m.MatrizBanda(r, 1) : perfil(r, r); }
    double& Acople(ModeloAcueducto& m, int i, int j) {  // i <= j
        return banda ? m.MatrizBanda(i, j - i + 1) : perfil(i, j);
    }
    int Resuelva(ModeloAcueducto& m) {
        return banda ? ResuelvaSistemaBanda(m.NumeroNodosAcu, 1, m)
                     : perfil.Resuelva(m.VectorTerminos, m.AnchoBanda, 1);
    }
};

}  // namespace

double DiametroMetros(const ModeloAcueducto& m, int t) {
    const double d = m.DiametroTramo.Valido(t) ? m.DiametroTramo[t] : 0.0;
    switch (m.OpcionDiametroAcu) {
        case 2: return d / 1000;
        case 3: return d * 0.0254;
        default: return d;
    }
}

void CalculeLongitudCalculo(ModeloAcueducto& m) {
    const int nt = std::max<int>(m.NumeroTramos, 0);
    m.LongitudCalculo.Redimensionar(nt);
    for (int t = 1; t <= nt && t <= m.LongitudTramo.Ultimo(); ++t) {
        const double L = m.LongitudTramo[t];
        m.LongitudCalculo[t] = m.CasoPorcentaje == 1 ? RoundOrv(L + m.DeltaPorcentaje * L / 100, 2) : RoundOrv(L, 2);
    }
}

bool CalculeMalla(ModeloAcueducto& m) {
    m.MensajeErrorCalculo.clear();
    m.AvisoCalculo.clear();
    m.IteracionesRealizadas = 0;
    // The extreme nodes are those of this network or none.
    m.NodoPresionMinima = 0;
    m.NodoPresionMaxima = 0;

    // A network without tramos has nothing to number: its node list stays.
    if (m.NumeroTramos <= 0) return Falla(m, QStringLiteral("La Red no tiene Tramos..."));
    QString error;
    if (!NumereNodosMalla(m, &error)) return Falla(m, error);
    const int nt = m.NumeroTramos, nn = m.NumeroNodosAcu;
    if (nn <= 0) return Falla(m, QStringLiteral("La Red no tiene Tramos..."));
    if (m.CasoDemanda < 1 || m.CasoDemanda > 3)
        return Falla(m, QStringLiteral("Caso de Demanda %1 no Válido...").arg(m.CasoDemanda));

    // A value outside its field's rule (a level of 1E10 m, a C of 0) is
    // named as it is, before it could lead the calculation astray.
    if (const QString fuera = ValorFueraDeRango(m); !fuera.isEmpty()) return Falla(m, fuera);

    m.DemandaNodo.Redimensionar(nn);
    m.CaudalNodo.Redimensionar(nn);
    m.CaudalTramo.Redimensionar(nt);
    m.ConsumoMedioNodo.RedimensionarPreservando(nn);
    m.CotaTerrenoNodo.RedimensionarPreservando(nn);
    m.CotaBombaEstanqueNodo.RedimensionarPreservando(nn);

    // Demands of the case, m^3/s.
    const double factor = m.CasoDemanda == 2 ? m.FactorQMax : m.CasoDemanda == 3 ? m.FactorIncendio : 1.0;
    for (int i = 1; i <= nn; ++i) {
        m.DemandaNodo[i] = m.CasoDemanda == 1 ? m.ConsumoMedioNodo[i] / 1000 : factor * m.ConsumoMedioNodo[i] / 1000;
        if (!std::isfinite(m.DemandaNodo[i]) || !std::isfinite(m.CotaTerrenoNodo[i]) ||
            !std::isfinite(m.CotaBombaEstanqueNodo[i]))
            return Falla(m, QStringLiteral("El Nodo %1 tiene un Dato no Válido...").arg(m.NombreNodoAcu[i]));
    }
    const int pasadas = m.CasoDemanda == 3 ? 2 : 1;

    m.CotaMinima = 100000;
    for (int i = 1; i <= nn; ++i)
        if (m.CotaTerrenoNodo[i] < m.CotaMinima) m.CotaMinima = m.CotaTerrenoNodo[i];

    // Sources: nodes with a level above 0, in node order.
    int fuentes = 0;
    for (int i = 1; i <= nn; ++i)
        if (m.CotaBombaEstanqueNodo[i] > 0) ++fuentes;
    m.NumeroFuentes = static_cast<std::int16_t>(fuentes);
    m.CotaFuente.Redimensionar(fuentes);
    m.NodoFuente.Redimensionar(fuentes);
    for (int i = 1, s = 0; i <= nn; ++i) {
        if (m.CotaBombaEstanqueNodo[i] > 0) {
            ++s;
            m.CotaFuente[s] = m.CotaBombaEstanqueNodo[i];
            m.NodoFuente[s] = static_cast<std::int16_t>(i);
        }
    }
    if (fuentes == 0)
        return Falla(m, QStringLiteral("¡No se Puede Calcular la Malla sin la Existencia\nde al menos una Bomba ó un Estanque!"));
    if (fuentes == nn)
        return Falla(m, QStringLiteral("Todos los Nodos de la Red son Bombas o Estanques:\nno hay Nodos de Consumo que Calcular..."));

    // Calculation lengths and conductances, once for the whole calculation.
    CalculeLongitudCalculo(m);
    m.ConductanciaTramo.Redimensionar(nt);
    std::vector<int> extremos(2 * static_cast<std::size_t>(nt) + 2, 0);
    for (int t = 1; t <= nt; ++t) {
        const double L = m.LongitudTramo[t], Lc = m.LongitudCalculo[t], D = DiametroMetros(m, t);
        const double C = m.CoeficienteCTramo[t];
        if (!(L > 0) || !(Lc > 0) || !std::isfinite(Lc))
            return Falla(m, QStringLiteral("El Tramo %1 tiene una Longitud de Cálculo Nula o Negativa...").arg(TextoTramo(m, t)));
        if (!(D > 0) || !std::isfinite(D))
            return Falla(m, QStringLiteral("El Tramo %1 tiene un Diámetro Nulo o Negativo...").arg(TextoTramo(m, t)));
        if (!(C > 0))
            return Falla(m, QStringLiteral("El Tramo %1 tiene un Coeficiente C Nulo o Negativo...").arg(TextoTramo(m, t)));
        m.ConductanciaTramo[t] = C * std::pow(std::pow(D, 4.8704) / (10.675 * Lc), kExponente);
        if (!(m.ConductanciaTramo[t] > 0) || !std::isfinite(m.ConductanciaTramo[t]))
            return Falla(m, QStringLiteral("El Tramo %1 tiene una Conductancia no Válida...").arg(TextoTramo(m, t)));
        extremos[2 * static_cast<std::size_t>(t)] = m.NumeroNodoTramo(t, 1);
        extremos[2 * static_cast<std::size_t>(t) + 1] = m.NumeroNodoTramo(t, 2);
    }
    if (const int k = NodoSinFuente(m, extremos))
        return Falla(m, QStringLiteral("El Nodo %1 no está Conectado a ninguna Bomba o Estanque:\nExisten Ramales sin Alimentación en la Red...")
                            .arg(m.NombreNodoAcu[k]));

    Sistema sistema;
    sistema.banda = m.UsarMatrizBanda;
    if (sistema.banda) {
        if (static_cast<double>(nn) * (m.AnchoBanda + 1.0) > 2.0e8)
            return Falla(m, QStringLiteral("La Matriz en Banda de la Red es Demasiado Grande..."));
    } else {
        sistema.perfil.Arme(nn, extremos);
        m.MatrizBanda.Borrar();
    }

    std::vector<double> carga(static_cast<std::size_t>(nn) + 1, 0.0);  // head above CotaMinima, m
    const double* K = m.ConductanciaTramo.Datos().data();
    m.VectorTerminos.Redimensionar(nn);

    QStringList avisos;
    for (int p = 1; p <= pasadas; ++p) {
        double errorContinuidad = 0;
        bool convergio = false;
        if (p == 2) {
            const int n = m.NodoPresionMinima;  // found by pass 1 of this calculation
            if (n < 1 || n > nn)
                return Falla(m, QStringLiteral("No Existe un Nodo de Consumo donde Aplicar el Caudal de Incendio..."));
            m.DemandaNodo[n] = m.DemandaNodo[n] + m.LitrosIncendio / 1000;
        }
        for (int it = 1; it <= MaximoIteracionesMalla; ++it) {
            m.IteracionesRealizadas = it;
            for (int i = 1; i <= nn; ++i) m.VectorTerminos[i] = -m.DemandaNodo[i];
            sistema.Anule(m);
            for (int t = 1; t <= nt; ++t) {
                const int I = extremos[2 * static_cast<std::size_t>(t)], J = extremos[2 * static_cast<std::size_t>(t) + 1];
                double c;
                if (it == 1) {
                    c = K[t];
                } else {
                    const double dh = std::fabs(carga[static_cast<std::size_t>(I)] - carga[static_cast<std::size_t>(J)]);
                    c = dh == 0 ? 0.0 : K[t] * std::pow(dh, kExponenteLineal);
                }
                sistema.Diagonal(m, I) += c;
                sistema.Diagonal(m, J) += c;
                sistema.Acople(m, std::min(I, J), std::max(I, J)) -= c;
            }
            for (int s = 1; s <= fuentes; ++s) {
                const int n = m.NodoFuente[s];
                sistema.Diagonal(m, n) += PenalidadFuente;
                m.VectorTerminos[n] = PenalidadFuente * (m.CotaFuente[s] - m.CotaMinima);
            }
            // A node whose tramos all had equal heads at both ends has an
            // empty row: with no demand it keeps its head; with a demand
            // the system has no solution.
            for (int i = 1; i <= nn; ++i) {
                if (sistema.Diagonal(m, i) != 0) continue;
                if (m.DemandaNodo[i] != 0)
                    return Falla(m, QStringLiteral("El Sistema de Ecuaciones de la Red es Singular en el Nodo %1...").arg(m.NombreNodoAcu[i]));
                sistema.Diagonal(m, i) = 1;
                m.VectorTerminos[i] = carga[static_cast<std::size_t>(i)];
            }
            if (sistema.Resuelva(m) != 0)
                return Falla(m, QStringLiteral("El Sistema de Ecuaciones de la Red es Singular..."));
            for (int i = 1; i <= nn; ++i) {
                carga[static_cast<std::size_t>(i)] = m.VectorTerminos[i];
                m.VectorTerminos[i] = 0;
                if (!std::isfinite(carga[static_cast<std::size_t>(i)]))
                    return Falla(m, QStringLiteral("El Sistema de Ecuaciones de la Red no tiene Solución..."));
            }
            // Net inflow of every node, m^3/s.
            for (int t = 1; t <= nt; ++t) {
                const int I = extremos[2 * static_cast<std::size_t>(t)], J = extremos[2 * static_cast<std::size_t>(t) + 1];
                const double hI = carga[static_cast<std::size_t>(I)], hJ = carga[static_cast<std::size_t>(J)];
                const double q = K[t] * std::pow(std::fabs(hI - hJ), kExponente);
                if (hI > hJ) {
                    m.VectorTerminos[I] = m.VectorTerminos[I] - q;
                    m.VectorTerminos[J] = m.VectorTerminos[J] + q;
                } else {
                    m.VectorTerminos[I] = m.VectorTerminos[I] + q;
                    m.VectorTerminos[J] = m.VectorTerminos[J] - q;
                }
            }
            for (int s = 1; s <= fuentes; ++s) m.VectorTerminos[m.NodoFuente[s]] = m.DemandaNodo[m.NodoFuente[s]];
            double suma = 0;
            for (int i = 1; i <= nn; ++i) suma = suma + std::fabs(m.VectorTerminos[i] - m.DemandaNodo[i]);
            errorContinuidad = suma / (nn - fuentes);
            if (!std::isfinite(errorContinuidad))
                return Falla(m, QStringLiteral("El Sistema de Ecuaciones de la Red no tiene Solución..."));
            if (errorContinuidad < ToleranciaContinuidad) {
                convergio = true;
                break;
            }
        }
        // Not meeting the tolerance is no stop: the results come with a warning.
        const QString caso = pasadas == 2 ? (p == 1 ? QStringLiteral(" (sin el Caudal de Incendio)")
                                                    : QStringLiteral(" (con el Caudal de Incendio)"))
                                          : QString();
        if (!convergio)
            avisos << QStringLiteral("El Cálculo%1 no Convergió en %2 Iteraciones: el Error de Continuidad "
                                     "Restante es %3 l/s (la Tolerancia es %4 l/s).")
                          .arg(caso)
                          .arg(m.IteracionesRealizadas)
                          .arg(FormatearCifras(errorContinuidad * 1000, 4))
                          .arg(FormatearCifras(ToleranciaContinuidad * 1000, 4));
        // A source is held at its level by a penalty: under a huge flow its
        // head moves away from the level entered.
        for (int s = 1; s <= fuentes; ++s) {
            const int n = m.NodoFuente[s];
            const double nivel = m.CotaMinima + carga[static_cast<std::size_t>(n)];
            if (std::fabs(nivel - m.CotaFuente[s]) >= 0.005)
                avisos << QStringLiteral("El Nivel de la Bomba o Estanque del Nodo %1 quedó en %2 m en lugar de %3 m%4.")
                              .arg(QuiteBlancos(m.NombreNodoAcu[n]))
                              .arg(FormatearNumero(nivel, 2))
                              .arg(FormatearNumero(m.CotaFuente[s], 2))
                              .arg(caso);
        }

        // Node results and the nodes of extreme pressure (ties: the lower number).
        m.CotaPiezometrica.Redimensionar(nn);
        double minima = 1000000, maxima = -1000000;
        m.NodoPresionMinima = 0;
        m.NodoPresionMaxima = 0;
        for (int i = 1; i <= nn; ++i) {
            m.CaudalNodo[i] = m.VectorTerminos[i] * 1000;
            m.CotaPiezometrica[i] = m.CotaMinima + carga[static_cast<std::size_t>(i)];
            const double P = m.CotaPiezometrica[i] - m.CotaTerrenoNodo[i];
            if (m.CotaBombaEstanqueNodo[i] == 0) {
                if (P > maxima) {
                    maxima = P;
                    m.NodoPresionMaxima = static_cast<std::int16_t>(i);
                }
                if (P < minima) {
                    minima = P;
                    m.NodoPresionMinima = static_cast<std::int16_t>(i);
                }
            }
        }
        // Tramo results.
        m.VelocidadTramo.Redimensionar(nt);
        m.PerdidaTramo.Redimensionar(nt);
        for (int t = 1; t <= nt; ++t) {
            const int I = extremos[2 * static_cast<std::size_t>(t)], J = extremos[2 * static_cast<std::size_t>(t) + 1];
            const double h = carga[static_cast<std::size_t>(I)] - carga[static_cast<std::size_t>(J)];
            double q = K[t] * std::pow(std::fabs(h), kExponente);
            if (h < 0) q = -q;
            m.CaudalTramo[t] = q * 1000;
            const double D = DiametroMetros(m, t);
            const double A = D * D * kPi / 4;
            m.VelocidadTramo[t] = A > 0 ? q / A : 0;
            m.PerdidaTramo[t] = h;
        }
    }
    if (!avisos.isEmpty())
        m.AvisoCalculo = avisos.join(QLatin1Char('\n')) +
                         QStringLiteral("\nLos Resultados se Muestran tal como Quedaron: Revíselos con Cuidado...");
    return true;
}

}  // namespace orv
