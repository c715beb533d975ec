// TiposSpread.h — the vocabulary of the grid component: cell types and their
// settings, the per-cell format with its "which attributes are set" mask,
// borders, joined-cell rectangles, and the grid's addressing constants.
//
// Addressing follows the grid's long-standing conventions: columns and rows
// count from 1; column 0 is the row-header column and row 0 the (upper)
// column-header row; `FilaEncabezado` (-1000) is the upper header row and
// `FilaEncabezado` + 1 the lower one; -1 as a row means every row of the
// columns given, -1 as a column every column of the rows given.
#pragma once

#include "platform/LargoTexto.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orv {

constexpr int FilaEncabezado = -1000;   // upper column-header row
constexpr int Todas = -1;               // every row / every column
// The tallest a row may be, in points: room for a text cell's 32000
// characters wrapped in a column 30 letters wide.
constexpr double AltoMaximoFilaGrid = 32767.0;

enum class TipoCelda : uint8_t {
    Texto,    // edit cell: free text up to a maximum length
    Numero,   // decimal number with fixed decimals, limits and separators
    Casilla,  // check box holding "1" or "0"
    Lista,    // drop-down list of fixed items
    Imagen,   // picture scaled into the cell
};

// Number cell settings.  The limits are texts in the program's own form
// (point as decimal mark), as the screens give them: "-9999999999.99".
struct CeldaNumero {
    int decimales = 2;
    QString minimo = QStringLiteral("-9999999999.99");
    QString maximo = QStringLiteral("9999999999.99");
    bool mostrarMiles = false;   // thousands separator shown
    bool negativoRojo = false;   // negative values drawn in red
};

// Text cell settings.  The most a cell ever takes is the length rule of a
// project's texts, so that what a cell takes the project's save writes.
constexpr int LongitudMaximaTexto = MaximoTextoCampo;
struct CeldaTexto {
    int longitudMaxima = LongitudMaximaTexto;
    bool mayusculas = false;     // typed letters are turned to upper case
};

// Horizontal alignment codes (0 left, 1 right, 2 centred) and vertical ones
// (0 top, 1 bottom, 2 centred), as the screens pass them.
enum AlineacionH : int { AlinIzquierda = 0, AlinDerecha = 1, AlinCentroH = 2 };
enum AlineacionV : int { AlinArriba = 0, AlinAbajo = 1, AlinCentroV = 2 };

// Border type bits of SetCellBorder: each cell of the block gets the edges
// 1, 2, 4, 8; 16 draws the outline of the block as a whole.
enum TipoBorde : int {
    BordeIzquierdo = 1, BordeDerecho = 2, BordeSuperior = 4, BordeInferior = 8,
    BordeContorno = 16,
};
// Border styles: 0 none (removes the edge), 1 solid, 2 dashed, 3 dotted.
enum EstiloBorde : int { SinBorde = 0, BordeSolido = 1, BordeGuiones = 2, BordePuntos = 3 };

struct Borde {
    QColor color;
    uint8_t estilo = SinBorde;
    uint32_t orden = 0;          // stamp: on a shared edge the later one wins
};

// Attribute bits of a format: an override only carries what was set on it.
enum AtributoFormato : uint32_t {
    AtrTipo = 1u << 0,
    AtrBloqueo = 1u << 1,
    AtrFondo = 1u << 2,
    AtrColorTexto = 1u << 3,
    AtrFuente = 1u << 4,
    AtrAlinH = 1u << 5,
    AtrAlinV = 1u << 6,
    AtrBordeIzq = 1u << 7,
    AtrBordeDer = 1u << 8,
    AtrBordeSup = 1u << 9,
    AtrBordeInf = 1u << 10,
    AtrContorno = 1u << 11,      // whole-column outline: top of row 1, bottom of last row
};

enum LadoBorde : int { LadoIzq = 0, LadoDer = 1, LadoSup = 2, LadoInf = 3, LadoContorno = 4 };

inline uint32_t AtributoDeLado(int lado) { return AtrBordeIzq << lado; }

struct Formato {
    uint32_t fijado = 0;
    TipoCelda tipo = TipoCelda::Texto;
    bool bloqueada = false;
    uint8_t alinH = AlinIzquierda;
    uint8_t alinV = AlinCentroV;
    CeldaNumero numero;
    CeldaTexto texto;
    QStringList lista;           // items of a drop-down list
    QColor fondo;
    QColor colorTexto;
    QFont fuente;
    Borde bordes[5];             // indexed by LadoBorde

    // Copies onto this format the attributes that `f` carries.
    void Aplicar(const Formato& f, uint32_t mascara = ~0u);
};

// A joined cell: the anchor (col, fila) and how many columns and rows it covers.
struct Union {
    int col = 0;
    int fila = 0;
    int nCols = 1;
    int nFilas = 1;
    bool Contiene(int c, int r) const {
        return c >= col && c < col + nCols && r >= fila && r < fila + nFilas;
    }
};

}  // namespace orv
