// DiametrosNominales.cpp — the table of nominal pipe diameters.

#include "DiametrosNominales.h"

#include <array>

namespace orv {

// Holds the nominal sizes in one table whose row number serves as the size's index: the two
// searches turn a size or label into that index, and EtiquetaDiametro turns it back into text.
const DiametroNominal DiametrosNominales[NumeroDiametros + 1] = {
    {0.0, "", 0.0, 0.0},
    {0.5, "1/2", 0.0158, 1.58},
    {0.75, "3/4", 0.02093, 2.093},
    {1.0, "1", 0.02664, 2.664},
    {1.25, "1 1/4", 0.03505, 3.505},
    {1.5, "1 1/2", 0.04089, 4.089},
    {2.0, "2", 0.0525, 5.25},
    {2.5, "2 1/2", 0.06271, 6.271},
    {3.0, "3", 0.07793, 7.793},
    {4.0, "4", 0.10226, 10.226},
    {5.0, "5", 0.128, 12.8},
    {6.0, "6", 0.15405, 15.405},
    {8.0, "8", 0.20272, 20.272},
    {10.0, "10", 0.25451, 25.451},
    {12.0, "12", 0.3058, 30.58},
};

int IndiceDiametro(double nominal) {
    // Plain equality works because every nominal size is an exact binary fraction; 1.25 stops at n
    // = 4.
    for (int n = 1; n <= NumeroDiametros; ++n)
        if (DiametrosNominales[n].Nominal == nominal) return n;
    return 0;
}

int IndiceEtiqueta(const QString& etiqueta) {
    // Blanks count here, so callers trim first.
    for (int n = 1; n <= NumeroDiametros; ++n)
        if (etiqueta == QLatin1String(DiametrosNominales[n].Etiqueta)) return n;
    return 0;
}

const QString& EtiquetaDiametro(int n) {
    static const auto etiquetas = [] {
        std::array<QString, NumeroDiametros + 1> e;
        for (int k = 1; k <= NumeroDiametros; ++k) e[static_cast<std::size_t>(k)] = QString::fromLatin1(DiametrosNominales[k].Etiqueta);
        return e;
    }();
    static const QString ninguna;
    // Both arms are static objects, so the returned reference never dangles, even for n = 0 or 15.
    return n >= 1 && n <= NumeroDiametros ? etiquetas[static_cast<std::size_t>(n)] : ninguna;
}

}  // namespace orv
