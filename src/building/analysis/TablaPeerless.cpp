// TablaPeerless.cpp — Peerless water-consumption factors, litres per minute
// per sanitary fixture, by class of building and number of fixtures.
#include "TanqueHidroneumatico.h"

namespace orv {

namespace {
// Keeps the consumption factors in a constant table, one row per building class and one column per
// range of fixture counts, with the Spanish captions for both. The caption arrays count from 0
// while the lookup counts from 1, so caption k belongs to argument k + 1. Rows, columns and
// captions must stay in the same order.
constexpr double Factores[ClasesPeerless][RangosPeerless] = {
    {2.08, 1.55, 1.25, 1.06, 0.95, 0.91, 0.87},
    {3.03, 2.27, 1.82, 1.59, 1.36, 1.32, 1.29},
    {3.41, 2.88, 2.38, 2.04, 1.70, 1.51, 1.44},
    {3.79, 3.03, 2.46, 2.08, 1.70, 1.32, 1.02},
    {4.54, 3.41, 2.84, 2.38, 1.97, 1.57, 1.38},
    {4.54, 3.63, 2.95, 2.50, 2.04, 1.82, 1.74},
};
}  // namespace

const std::array<QString, ClasesPeerless>& ClasesEdificioPeerless() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<QString, ClasesPeerless> c = {
        QStringLiteral("Edificios de Apartamentos, Hoteles Residenciales y Viviendas"),
        QStringLiteral("Hoteles Comerciales, Clubs"),
        QStringLiteral("Hospitales"),
        QStringLiteral("Edificios de Oficinas"),
        QStringLiteral("Escuelas"),
        QStringLiteral("Edificios Comerciales, Tiendas"),
    };
    return c;
}

const std::array<QString, RangosPeerless>& RangosPiezasPeerless() {
    static const std::array<QString, RangosPeerless> r = {
        QStringLiteral("Hasta 30 Piezas"),       QStringLiteral("De 31 a 75 Piezas"),
        QStringLiteral("De 76 a 150 Piezas"),    QStringLiteral("De 151 a 300 Piezas"),
        QStringLiteral("De 301 a 600 Piezas"),   QStringLiteral("De 601 a 1000 Piezas"),
        QStringLiteral("Más de 1000 Piezas"),
    };
    return r;
}

double FactorPeerless(int clase, int rango) {
    // Numbers outside the table give 0.0 instead of an outside read. Class 4, range 7 reads
    // Factores[3][6] = 1.02.
    if (clase < 1 || clase > ClasesPeerless || rango < 1 || rango > RangosPeerless) return 0.0;
    return Factores[clase - 1][rango - 1];
}

}  // namespace orv
