// DefinicionGrids.h — the set-up of the four grids of the building results
// screen: header texts and joins, widths, cell types and limits, locks,
// column colours, frozen columns and column borders.  The screen applies it
// once when it loads; the fills of TablasAnalisis.h write the rows.
#pragma once

#include "TablaResultados.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orv::analisis {

enum class TipoColumna { Cabecera, Texto, Numero, Lista };

struct ColumnaGrid {
    QString superior;          // upper header row (or the joined text)
    QString inferior;          // lower header row; empty when joined over both
    bool ambasFilas = false;   // header cell joined over the two header rows
    double ancho = 12;         // characters
    TipoColumna tipo = TipoColumna::Texto;
    int decimales = 2;         // number columns
    bool negativos = false;    // number columns: smallest value -9999999999.99, else 0
    int longitudMaxima = 32000;// text columns
    bool editable = false;
    bool conFondo = false;     // background of the whole column
    QRgb fondo = ColorBlanco;
    bool cabeceraResaltada = false;  // header cell set off by its font
};

// Upper header cell joined across columns c1..c2.
struct GrupoCabecera {
    int columna1 = 0;
    int columna2 = 0;
    QString texto;
};

// A solid line along whole columns, from row 1 to the last row (and through
// the header rows when `desdeCabecera`).
struct BordeColumna {
    enum class Clase { Derecha, Contorno };
    int columna1 = 0;
    int columna2 = 0;          // Contorno: the outline surrounds columns c1..c2
    Clase clase = Clase::Derecha;
    QRgb color = ColorBorde;
    bool desdeCabecera = false;
};

struct DefinicionGrid {
    QString nombre;                       // "Spread4", ...
    std::vector<ColumnaGrid> columnas;    // 0..n, column 0 the row header
    std::vector<GrupoCabecera> grupos;
    std::vector<BordeColumna> bordes;     // in drawing order: a later one wins
    QStringList lista;                    // items of the drop-down column
    int columnasFijas = 2;
    int altoFila = 20;
    int altoCabecera = 16;

    int UltimaColumna() const { return static_cast<int>(columnas.size()) - 1; }
};

// The fourteen nominal labels, each followed by the inch mark, in size order.
QStringList ListaDiametros();

DefinicionGrid DefinicionSpread4();   // tab 1, pre-sizing
DefinicionGrid DefinicionSpread1();   // tab 2, fixture units
DefinicionGrid DefinicionSpread2();   // tab 3, equivalent lengths
DefinicionGrid DefinicionSpread3();   // tab 4, losses and pressures

}  // namespace orv::analisis
