// LongitudesEquivalentes.cpp — equivalent lengths of fittings and reducers.
//
// Every fitting of a branch counts as a length of straight pipe (m).  The
// eleven automatic fittings (keys 1..11) take it from the table below by the
// branch's assumed nominal size; any other fitting (key 12 and above)
// carries its own length in the project.  Where a branch's assumed size
// differs from that of the branch feeding it, a reducer sits at its start:
// its length is a fitted polynomial in the smaller size D (in) and the ratio
// R of the smaller to the larger size,
//     Le = A0 + A1 D + ... + A5 D^5,   Ak = bk2 R^2 + bk1 R + bk0,
// rounded to 2 decimals.  The fit is for reductions; an enlargement is given
// the length of the reduction between the same two sizes.  A text naming
// the two sizes describes the reducer; the file keeps it in
// DatosRamales.Reduccion (ArchivoAnalisis.cpp).

#include "Analisis.h"
#include "DiametrosNominales.h"
#include "IndiceEtiquetas.h"

#include "platform/RoundOrv.h"
#include "platform/TextosDistintos.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Equivalent length (m) per fitting: rows by nominal size 1/2" .. 12",
// columns keys 1..9 (keys 10 and 11 share the columns of 7 and 8).
constexpr double TablaConexiones[NumeroDiametros + 1][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {4.9, 2.6, 0.11, 0.25, 0.46, 0.43, 0.34, 1.01, 1.19},     // 1/2
    {6.7, 3.66, 0.15, 0.31, 0.64, 0.55, 0.40, 1.37, 1.53},    // 3/4
    {8.8, 4.5, 0.16, 0.38, 0.85, 0.73, 0.52, 1.77, 1.89},     // 1
    {11.6, 5.8, 0.24, 0.52, 1.16, 0.92, 0.73, 2.44, 2.47},    // 1 1/4
    {13.7, 6.7, 0.27, 0.61, 1.34, 1.16, 0.85, 2.75, 3.05},    // 1 1/2
    {17.7, 8.85, 0.37, 0.79, 1.68, 1.37, 1.07, 3.66, 3.96},   // 2
    {21.4, 10.1, 0.43, 0.92, 2.14, 1.62, 1.31, 4.28, 4.58},   // 2 1/2
    {24.7, 12.8, 0.52, 1.15, 2.47, 2.14, 1.56, 4.88, 5.49},   // 3
    {36.6, 17.7, 0.74, 1.53, 3.46, 2.74, 2.14, 6.74, 7.3},    // 4
    {42.7, 21.4, 0.89, 1.89, 4.26, 3.66, 2.74, 8.55, 9.45},   // 5
    {51.9, 25.0, 1.07, 2.28, 4.88, 4.26, 3.36, 10.1, 11.3},   // 6
    {70.0, 36.6, 1.4, 3.05, 6.7, 5.5, 4.3, 13.1, 15.2},       // 8
    {88.0, 45.8, 1.75, 3.81, 8.38, 6.88, 5.38, 16.38, 19.0},  // 10
    {100.0, 54.9, 2.1, 4.58, 10.05, 8.25, 6.45, 19.65, 22.8}, // 12
};

// Reducer coefficients bk2, bk1, bk0 for k = 0..5.
constexpr double B[6][3] = {
    {0.580668102042, -0.633983576791, 0.172907881085},
    {-0.571485635639, -0.12732723395, 0.586197900747},
    {1.24006065024, -1.27250199236, 0.242118385204},
    {-0.420660415301, 0.454171129018, -0.0949825638004},
    {0.0666100551386, -0.0753113326054, 0.0173943183546},
    {-0.00377943828668, 0.00440203623193, -0.00108454200173},
};

int LineasUsadas(int cuenta, int ultimo) { return std::clamp(cuenta, 0, std::max(ultimo, 0)); }

// The table's length for a fitting key on the row of size index n (0: a
// size the table has not).
double LongitudConexionFila(int clave, int n) {
    if (n == 0 || clave < 1 || clave > 11) return 0.0;
    const int columna = clave == 10 ? 7 : clave == 11 ? 8 : clave;
    return TablaConexiones[n][columna - 1];
}

}  // namespace

double LongitudConexionTabla(int clave, double nominal) { return LongitudConexionFila(clave, IndiceDiametro(nominal)); }

double LongitudReduccionPolinomio(double R, double D) {
    double A[6];
    for (int k = 0; k < 6; ++k) A[k] = B[k][0] * std::pow(R, 2.0) + B[k][1] * R + B[k][2];
    double le = A[2] * std::pow(D, 2.0) + (A[1] * D + A[0]);
    le = le + A[3] * std::pow(D, 3.0);
    le = le + A[4] * std::pow(D, 4.0);
    le = le + A[5] * std::pow(D, 5.0);
    return le;
}

void CalculeLongitudReduccion(ResultadosAnalisis& r, double R, int ramal) {
    double D = r.DiametroAsumido(ramal);
    const int anterior = r.RamalAnterior(ramal);
    if (R > 1.0 && anterior > 0) {
        // An enlargement: the reduction between the same two sizes.
        D = r.DiametroAsumido(anterior);
        R = r.DiametroAsumido(anterior) / r.DiametroAsumido(ramal);
    }
    r.LongitudReduccion(ramal) = RoundOrv(LongitudReduccionPolinomio(R, D), 2);
    r.LongitudEquivalenteRamal(ramal) = r.LongitudReduccion(ramal) + r.LongitudEquivalenteRamal(ramal);
}

QString TextoReduccionEtiquetas(const QString& desde, const QString& hasta) {
    static const QString inicio = QStringLiteral("REDUCCIÓN DE  ");
    static const QString medio = QStringLiteral("\"  a  ");
    QString t;
    t.reserve(inicio.size() + desde.size() + medio.size() + hasta.size() + 1);
    t += inicio;
    t += desde;
    t += medio;
    t += hasta;
    t += QLatin1Char('"');
    return t;
}

void CalculeLongitudesEquivalentesSinArchivo(const ModeloProyecto& m, ResultadosAnalisis& r) {
    const int N = m.NumeroRamales;
    r.LongitudEquivalenteRamal.Redimensionar(N);
    r.LongitudConexionRamal.Redimensionar(MaximoLineasRamal, N);

    // Fittings.
    const int ultimaLinea = std::min(m.ClaveConexion.UltimoK(), MaximoLineasRamal);
    for (int i = 1; i <= N; ++i) {
        // The branch's size found once for all its fittings.
        const int filaTabla = IndiceDiametro(r.DiametroAsumido(i));
        double suma = 0.0;
        const int lineas = LineasUsadas(m.NConexiones(i), ultimaLinea);
        for (int k = 1; k <= lineas; ++k) {
            const int clave = m.ClaveConexion(k, i);
            if (clave >= 1 && clave <= 11) {
                r.LongitudConexionRamal(k, i) = LongitudConexionFila(clave, filaTabla);
            } else if (clave >= 12) {
                r.LongitudConexionRamal(k, i) = m.LongitudEquivalente(k, i);
            } else {
                continue;
            }
            suma = suma + m.CantidadConexion(k, i) * r.LongitudConexionRamal(k, i);
        }
        r.LongitudEquivalenteRamal(i) = suma;
    }

    // Reducers: the feeding branch is the first earlier branch that ends at
    // the start label (hashed look-up of the end labels met so far).
    r.LongitudReduccion.Redimensionar(N);
    r.RamalAnterior.Redimensionar(N);
    r.TextoReduccion.Redimensionar(N);
    IndiceEtiquetas finales(m);
    // Reducers join a few sizes: each pair's text is made once.
    TextosPorPar textos;
    for (int i = 2; i <= N; ++i) {
        finales.Agregue(i - 1);
        const int anterior = finales.Busque(m.NodoI(i));
        if (anterior == 0) continue;  // leaves the source (or hangs loose)
        r.RamalAnterior(i) = static_cast<std::int16_t>(anterior);
        const double di = r.DiametroAsumido(i);
        const double da = r.DiametroAsumido(anterior);
        if (di == da || !(di > 0.0) || !(da > 0.0)) continue;  // no reducer
        CalculeLongitudReduccion(r, di / da, i);
        r.TextoReduccion(i) = textos.De(m.Predimensionado(anterior), m.Predimensionado(i), TextoReduccionEtiquetas);
    }
}

}  // namespace orv
