// ImpresionLibro.h — how every workbook of the program is printed whole by
// an office program: the sizes a column is counted in, the room a text
// takes in its cell, and the rule that keeps every printed word legible.
//
// A column of w characters is w * 7 + 5 pixels wide where the workbook
// shows in its own font; an office program showing it in another family
// makes it up to a third wider, as many points as pixels.  So the print is
// reckoned as if each pixel were a point: it fits the page in either.  No
// printed word is set below LetraImpresa points: a sheet too wide for that
// on one page is printed on more pages (down, or across with its label
// columns repeated), never cut.  Links no Qt Gui.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orv::libro {

// The smallest size a text prints at once its sheet is scaled to the page
// (a little over the page's smallest, 6 points, for the rounding of the
// widths and of the scale).
inline constexpr double LetraImpresa = 6.2;
// US Letter, points.
inline constexpr double AnchoCartaPuntos = 612.0;
inline constexpr double AltoCartaPuntos = 792.0;
// The room a cell leaves on its sides of a text, in pixels.
inline constexpr double MargenCeldaPixeles = 7.0;
// The tallest a row of a sheet may be, in points: a text that asks more
// keeps all of it in its cell, and the rows below go on with the rest of
// it (TextoEnFilas.h).
inline constexpr double AltoMaximoFilaLibro = 409.0;

// The width, in characters, of a column of `pixeles` (a narrow one counted
// as the program counts it, twelve pixels a character).
inline double CaracteresDeColumna(double pixeles) {
    return pixeles >= 12.0 ? std::ceil((pixeles - 5.0) / 7.0 * 4.0) / 4.0
                           : std::max(0.25, std::ceil(pixeles / 12.0 * 4.0) / 4.0);
}
// The pixels of a column of `caracteres`.
inline double PixelesDeColumna(double caracteres) {
    return caracteres >= 1.0 ? std::floor(caracteres * 7.0 + 5.0) : std::floor(caracteres * 12.0);
}

// A text's width in pixels at `puntos` in the workbooks' font (Arial, and
// the families of the same widths an office program shows in its place),
// without the cell's margins; the widest of its lines.  A letter the table
// does not know is taken as wide as the font's widest.
double AnchoTextoPixeles(QStringView texto, double puntos, bool negrita);
// The least width, in pixels at `puntos`, of a line of `letras` letters:
// each at least as wide as the narrowest the table knows.
double AnchoMenorPixeles(double letras, double puntos, bool negrita);
// The lines the text takes in a cell `pixeles` wide, wrapped at its blanks
// as an office program wraps it.
int LineasTexto(QStringView texto, double puntos, bool negrita, double pixeles);
// Where each of those lines starts in the text (InicioDeLineas).
std::vector<qsizetype> RenglonesTexto(QStringView texto, double puntos, bool negrita, double pixeles);

// Where a word may end a line besides at a blank, as an office program
// wraps a cell and as the report's pages break a word too long for a line:
// after one of its own hyphens (the last of a run), but one that starts the
// word or ends it.  CorteTrasGuion: whether the character `i` of the word
// is such a hyphen.  PiezasDePalabra: `f(pieza)` called with each piece in
// order, the last one running to the word's end; a word with no such
// hyphen (an empty one too) is one piece.
inline bool CorteTrasGuion(QStringView palabra, qsizetype i) {
    return i >= 1 && i + 1 < palabra.size() && palabra[i] == QLatin1Char('-') && palabra[i + 1] != QLatin1Char('-');
}
template <class Cada>
void PiezasDePalabra(QStringView palabra, Cada&& f) {
    qsizetype inicio = 0;
    for (qsizetype i = 1; i + 1 < palabra.size(); ++i)
        if (CorteTrasGuion(palabra, i)) {
            f(palabra.mid(inicio, i + 1 - inicio));
            inicio = i + 1;
        }
    f(palabra.mid(inicio));
}

// The pieces of a text as both rules below take them, in one pass over its
// letters (a note of thousands of words is gone over once, nothing made for
// it): `linea(inicio)` at each line's start (the text's lines are those its
// line feeds part, one at least), then `pieza(pieza, inicio, primera, suma)`
// for each piece of each word of the line (its words are those its blanks
// part; their pieces those PiezasDePalabra gives; `primera` for a word's
// first piece; `inicio` where the piece starts in the text; `suma` the sum
// of `letra(u)` over its letters), and `fin(inicio)` at the line's end.
template <class Letra, class Linea, class Pieza, class Fin>
void RecorraPiezas(QStringView texto, Letra&& letra, Linea&& linea, Pieza&& pieza, Fin&& fin) {
    const qsizetype n = texto.size();
    const char16_t* d = texto.utf16();
    qsizetype inicioLinea = 0;
    for (;;) {
        linea(inicioLinea);
        qsizetype p = inicioLinea;   // the word's start
        qsizetype inicioPieza = p;
        bool primera = true;
        for (;;) {
            // The piece up to a blank, a line feed, the text's end, or
            // after a hyphen of the word's own (CorteTrasGuion): told at
            // one place, so that the measure is made right there.
            std::int64_t suma = 0;
            bool guion = false;
            qsizetype q = inicioPieza;
            for (; q < n; ++q) {
                const char16_t u = d[q];
                if (u == u' ' || u == u'\n') break;
                suma += letra(u);
                if (u == u'-' && q > p && q + 1 < n) {
                    const char16_t siguiente = d[q + 1];
                    if (siguiente != u' ' && siguiente != u'\n' && siguiente != u'-') {
                        ++q;
                        guion = true;
                        break;
                    }
                }
            }
            pieza(texto.sliced(inicioPieza, q - inicioPieza), inicioPieza, primera, suma);
            if (guion) {
                inicioPieza = q;
                primera = false;
                continue;
            }
            if (q >= n || d[q] == u'\n') {
                p = q;
                break;
            }
            p = inicioPieza = q + 1;
            primera = true;
        }
        fin(inicioLinea);
        if (p >= n) break;
        inicioLinea = p + 1;
    }
}

// No measure of the letters: the pieces measured whole.
struct SinLetras {
    std::int64_t operator()(char16_t) const { return 0; }
};

// The one wrapping rule of both workbook writers: the lines a text takes
// in a cell whose room for text is `util`, wrapped at its blanks (a blank
// `blanco` wide), after its words' own hyphens (PiezasDePalabra) and at its
// line feeds, each piece `ancho(pieza)` wide, as many of them on a line as
// fit; a piece wider than the cell runs on over lines of its own.  At
// least one.
template <class Ancho>
int LineasAjustadas(QStringView texto, double util, double blanco, Ancho&& ancho) {
    int n = 0;
    double x = -1;
    RecorraPiezas(
        texto, SinLetras{}, [&](qsizetype) { x = -1; },
        [&](QStringView pieza, qsizetype, bool primera, std::int64_t) {
            const double antes = primera ? blanco : 0;   // a blank before the word's first piece only
            const double w = ancho(pieza);
            if (x >= 0 && x + antes + w <= util) {
                x += antes + w;
            } else {
                ++n;
                x = w;
                while (x > util) {
                    ++n;
                    x -= util;
                }
            }
        },
        [&](qsizetype) {
            if (x < 0) ++n;
        });
    return std::max(n, 1);
}

// Where each of those lines starts in the text (the same rule; the first
// at 0): a line after a line feed at the character after it, a line
// wrapped at a blank at the word after it, after a hyphen at the piece
// after it, a piece wider than the cell at the first letter that no longer
// fits the line before.  Each piece, and each letter of one wider than the
// cell, `ancho(pieza, suma)` wide, `suma` the sum of `letra` over its
// letters (a measure that sums its letters takes it from there, the text
// gone over once).
template <class Letra, class Ancho>
std::vector<qsizetype> InicioDeLineas(QStringView texto, double util, double blanco, Letra&& letra, Ancho&& ancho) {
    std::vector<qsizetype> r;
    double x = -1;
    RecorraPiezas(
        texto, letra, [&](qsizetype) { x = -1; },
        [&](QStringView pieza, qsizetype inicioPieza, bool primera, std::int64_t suma) {
            const double antes = primera ? blanco : 0;
            const double w = ancho(pieza, suma);
            if (x >= 0 && x + antes + w <= util) {
                x += antes + w;
                return;
            }
            r.push_back(inicioPieza);
            x = w;
            if (x <= util) return;
            // The letters of a piece wider than the cell, a line at a time.
            x = 0;
            for (qsizetype i = 0; i < pieza.size(); ++i) {
                const double l = ancho(pieza.mid(i, 1), letra(pieza[i].unicode()));
                if (x > 0 && x + l > util) {
                    r.push_back(inicioPieza + i);
                    x = 0;
                }
                x += l;
            }
        },
        [&](qsizetype inicioLinea) {
            if (x < 0) r.push_back(inicioLinea);
        });
    if (r.empty()) r.push_back(0);
    return r;
}

// The same, each piece `ancho(pieza)` wide.
template <class Ancho>
std::vector<qsizetype> InicioDeLineas(QStringView texto, double util, double blanco, Ancho&& ancho) {
    return InicioDeLineas(texto, util, blanco, SinLetras{}, [&](QStringView pieza, std::int64_t) { return ancho(pieza); });
}

// How a sheet `columnas` wide (pixels, in order), whose smallest text is
// `letraMenor` points, prints on pages `util` points wide: the fewest pages
// across that keep every word at LetraImpresa or above, the first
// `repetidas` columns printed again at the left of each page.  One page
// when the sheet is narrow enough.
int PaginasDeAncho(const std::vector<double>& columnas, int repetidas, double letraMenor, double util);

// Such a sheet printed over more pages across: at `porciento` of its size,
// the smallest that keeps every word at LetraImpresa or above, each page
// starting again at the columns `saltos` (places in `columnas`, in order).
struct SaltosDeAncho {
    int porciento = 100;
    std::vector<int> saltos;
};
// Each page as wide as that scale lets it, the first `repetidas` columns
// printed again at its left, broken before a column `partible(i)` allows
// (the last such one that fits; where none, before the column that does
// not fit).
template <class Partible>
SaltosDeAncho SaltosEntreColumnas(const std::vector<double>& columnas, int repetidas, double letraMenor, double util,
                                  Partible&& partible) {
    SaltosDeAncho r;
    r.porciento = static_cast<int>(std::ceil(LetraImpresa / letraMenor * 100.0));
    const double cabe = util * 100.0 / r.porciento;
    const int n = static_cast<int>(columnas.size());
    repetidas = std::clamp(repetidas, 0, n);
    double fijas = 0;
    for (int i = 0; i < repetidas; ++i) fijas += columnas[static_cast<std::size_t>(i)];
    auto suma = [&](int desde, int hasta) {
        double s = 0;
        for (int i = desde; i < hasta; ++i) s += columnas[static_cast<std::size_t>(i)];
        return s;
    };
    double x = 0;
    int inicio = 0, ultimoPartible = -1;
    for (int i = 0; i < n; ++i) {
        const double w = columnas[static_cast<std::size_t>(i)];
        if (i > inicio && i >= repetidas && x + w > cabe) {
            const int salto = ultimoPartible > inicio ? ultimoPartible : i;
            r.saltos.push_back(salto);
            inicio = salto;
            x = fijas + suma(salto, i);
            ultimoPartible = -1;
        }
        x += w;
        if (i + 1 < n && i + 1 >= repetidas && partible(i + 1)) ultimoPartible = i + 1;
    }
    return r;
}

}  // namespace orv::libro
