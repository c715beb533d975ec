// CompatibilidadNodos.cpp — blank labels and numbering of the branch table.
#include "CompatibilidadNodos.h"

#include <QHash>

namespace orv {

namespace {

// Checks the labels of the branch table without changing the model: one function looks for the
// first blank label, the other for the first numbering fault. Both read through Etiqueta, which
// gives an empty text for an index the array does not hold, so a short array counts as blank
// labels. The numbering check does not look for blanks itself: a branch with two empty ends fails
// it as having equal ends.
QString Etiqueta(const Arreglo<QString>& a, int i) { return a.Valido(i) ? a(i) : QString(); }

}  // namespace

std::optional<CeldaRamal> BuscarNodoSinNombre(const ModeloProyecto& m) {
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        if (Etiqueta(m.NodoI, i).trimmed().isEmpty()) return CeldaRamal{1, i};
        if (Etiqueta(m.NodoJ, i).trimmed().isEmpty()) return CeldaRamal{2, i};
    }
    return std::nullopt;
}

std::optional<FallaNumeracion> VerificarNumeracionNodos(const ModeloProyecto& m) {
    const int n = m.NumeroRamales;
    for (int j = 1; j <= n; ++j) {
        const QString ni = Etiqueta(m.NodoI, j);
        const QString nj = Etiqueta(m.NodoJ, j);
        if (nj == ni) {
            return FallaNumeracion{
                {1, j},
                QStringLiteral("Error en la Numeración de los Ramales...") + QLatin1Char('\n') +
                    QStringLiteral("Ramal-> ( ") + QString::number(j) + QStringLiteral(" )  (I) = ") + ni +
                    QStringLiteral("  ó  ") + QStringLiteral(" (J) = ") + nj};
        }
    }

    // Branch j is reached when an earlier branch ends at its start label:
    // the first branch ending at each label decides it, in one pass.
    QHash<QString, int> primerFinal;
    primerFinal.reserve(n);
    for (int j = 1; j <= n; ++j) {
        const QString nj = Etiqueta(m.NodoJ, j);
        // Only the first branch ending at a label is kept; a later one would hide it.
        if (!primerFinal.contains(nj)) primerFinal.insert(nj, j);
    }
    for (int k = 2; k <= n; ++k) {
        const QString ni = Etiqueta(m.NodoI, k);
        const auto it = primerFinal.constFind(ni);
        // An end at branch k or later does not count. With branches A-B, C-D and B-C, label C
        // first ends at branch 3, so branch 2 is reported.
        if (it == primerFinal.constEnd() || it.value() >= k) {
            return FallaNumeracion{
                {1, k},
                QStringLiteral("El Nodo-> ( ") + ni + QStringLiteral(" )  del Ramal: ") + QString::number(k) +
                    QLatin1Char('\n') + QStringLiteral("Este Nodo Está Desconectado...")};
        }
    }
    return std::nullopt;
}

}  // namespace orv
