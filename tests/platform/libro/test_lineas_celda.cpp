// The lines a text takes in a workbook's cell, counted as an office program
// wraps it: at its blanks and after a word's own hyphens, as many pieces to
// a line as fit, so that a row is never shorter than the lines the cell
// shows (a row too short cuts them on paper).
#include "platform/libro/ImpresionLibro.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace orv::libro;

namespace {

// A cell as wide as `fraccion` of the text's widest piece needs, over the
// piece, with its margins: `fraccion` a little over a half puts one piece
// on each line.
double CeldaPara(const QString& pieza, double fraccion) {
    return AnchoTextoPixeles(pieza, 11, false) / fraccion + MargenCeldaPixeles;
}

TEST(LineasCelda, UnaEtiquetaSeParteTrasSusGuionesComoLaPartenLasHojas) {
    struct Caso {
        QString texto;
        double fraccion;                 // of the cell a piece takes
        std::vector<qsizetype> inicios;  // where each line starts
    };
    const QString pieza = QStringLiteral("URBANIZACIONGUARITOS-");
    const Caso casos[] = {
        // One piece to a line: a line at each hyphen.
        {pieza.repeated(4) + QStringLiteral("NORTE"), 0.55, {0, 21, 42, 63}},
        // Two to a line.
        {pieza.repeated(4) + QStringLiteral("NORTE"), 0.45, {0, 42, 84}},
        // A hyphen that starts or ends a word, or is followed by another,
        // is no place to break: "-URBANIZACIONGUARITOS--" is one piece.
        {QStringLiteral("-URBANIZACIONGUARITOS--") + pieza.chopped(1), 0.55, {0, 23}},
        // Blanks break too, and a word's first piece that fits after the
        // words before it stays on their line.
        {QStringLiteral("A B ") + pieza.repeated(2) + QStringLiteral("C"), 0.55, {0, 25}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const double celda = CeldaPara(pieza, c.fraccion);
        EXPECT_EQ(LineasTexto(c.texto, 11, false, celda), static_cast<int>(c.inicios.size()));
        EXPECT_EQ(RenglonesTexto(c.texto, 11, false, celda), c.inicios);
        // Each line no wider than the cell.
        const std::vector<qsizetype> r = RenglonesTexto(c.texto, 11, false, celda);
        for (std::size_t i = 0; i < r.size(); ++i) {
            const qsizetype fin = i + 1 < r.size() ? r[i + 1] : c.texto.size();
            const QString linea = c.texto.mid(r[i], fin - r[i]).trimmed();
            EXPECT_LE(AnchoTextoPixeles(linea, 11, false), celda - MargenCeldaPixeles) << linea.toStdString();
        }
    }
}

}  // namespace
