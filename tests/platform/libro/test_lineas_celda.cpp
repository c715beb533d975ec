// The lines a text takes in a workbook's cell, counted as an office program
// wraps it: at its blanks and after a word's own hyphens, as many pieces to
// a line as fit, so that a row is never shorter than the lines the cell
// shows (a row too short cuts them on paper).
#include "platform/libro/ImpresionLibro.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// The rule as it reads, word by word: the text parted at its line feeds,
// each line at its blanks, each word into its pieces (PiezasDePalabra),
// every part made whole before it is measured.  The pass over the letters
// must find the same lines.
std::vector<qsizetype> InicioPalabraPorPalabra(QStringView texto, double util, double blanco) {
    const auto ancho = [](QStringView t) { return AnchoTextoPixeles(t, 11, false); };
    std::vector<qsizetype> r;
    qsizetype inicioLinea = 0;
    for (const QStringView linea : texto.split(QLatin1Char('\n'))) {
        double x = -1;
        qsizetype inicioPieza = inicioLinea;
        for (const QStringView palabra : linea.split(QLatin1Char(' '))) {
            double antes = blanco;
            PiezasDePalabra(palabra, [&](QStringView pieza) {
                const double w = ancho(pieza);
                if (x >= 0 && x + antes + w <= util) {
                    x += antes + w;
                } else {
                    r.push_back(inicioPieza);
                    x = w;
                    if (x > util) {
                        x = 0;
                        for (qsizetype i = 0; i < pieza.size(); ++i) {
                            const double l = ancho(pieza.mid(i, 1));
                            if (x > 0 && x + l > util) {
                                r.push_back(inicioPieza + i);
                                x = 0;
                            }
                            x += l;
                        }
                    }
                }
                antes = 0;
                inicioPieza += pieza.size();
            });
            ++inicioPieza;
        }
        if (x < 0) r.push_back(inicioLinea);
        inicioLinea += linea.size() + 1;
    }
    if (r.empty()) r.push_back(0);
    return r;
}

// The lines counted by the same reading (a piece wider than the cell
// counted by how many times the cell's room goes into it).
int CuentaPalabraPorPalabra(QStringView texto, double util, double blanco) {
    int n = 0;
    for (const QStringView linea : texto.split(QLatin1Char('\n'))) {
        double x = -1;
        for (const QStringView palabra : linea.split(QLatin1Char(' '))) {
            double antes = blanco;
            PiezasDePalabra(palabra, [&](QStringView pieza) {
                const double w = AnchoTextoPixeles(pieza, 11, false);
                // On the line, or first on a new one and over as many more
                // as the cell's room goes into it.
                const bool sigue = x >= 0 && x + antes + w <= util;
                x = sigue ? x + (antes + w) : w;
                if (!sigue)
                    for (++n; x > util; x -= util) ++n;
                antes = 0;
            });
        }
        n += x < 0 ? 1 : 0;
    }
    return std::max(n, 1);
}

TEST(LineasCelda, LaPasadaPorLasLetrasHallaLasLineasDeLaReglaPalabraPorPalabra) {
    std::vector<QString> textos = {
        QString(), QStringLiteral(" "), QStringLiteral("\n"), QStringLiteral("A\n"), QStringLiteral("\nA"),
        QStringLiteral("A  B"), QStringLiteral(" A B "), QStringLiteral("A\n\nB"), QStringLiteral("-"),
        QStringLiteral("--"), QStringLiteral("A-"), QStringLiteral("-A"), QStringLiteral("A-B"),
        QStringLiteral("A--B"), QStringLiteral("A-\nB"), QStringLiteral("A- B"), QStringLiteral("A---B-C"),
        QStringLiteral("ÁÉÍ-ÓÚ ñandú"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
        QStringLiteral("WWWWWWWWWWWWWWWW-WWWWWWWWWWWWWWWWWWW-WW WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\n-W"),
    };
    // Texts of letters, blanks, hyphens and line feeds in every order.
    const char16_t letras[] = u"aW -\n-iM";
    std::uint32_t semilla = 12345;
    for (int k = 0; k < 400; ++k) {
        QString t;
        const int largo = static_cast<int>(semilla % 90);
        for (int i = 0; i < largo; ++i) {
            semilla = semilla * 1664525u + 1013904223u;
            t += QChar(letras[(semilla >> 16) % 8]);
        }
        semilla = semilla * 1664525u + 1013904223u;
        textos.push_back(t);
    }
    const double blanco = AnchoTextoPixeles(u" ", 11, false);
    for (const QString& t : textos)
        for (const double celda : {8.0, 20.0, 45.0, 120.0}) {
            const double util = celda - MargenCeldaPixeles;
            const std::vector<qsizetype> esperadas = InicioPalabraPorPalabra(t, util, blanco);
            const std::vector<qsizetype> halladas = RenglonesTexto(t, 11, false, celda);
            EXPECT_EQ(halladas, esperadas) << "texto \"" << t.toStdString() << "\", celda de " << celda << " píxeles";
            EXPECT_EQ(LineasTexto(t, 11, false, celda), CuentaPalabraPorPalabra(t, util, blanco))
                << "texto \"" << t.toStdString() << "\", celda de " << celda << " píxeles";
        }
}

}  // namespace
