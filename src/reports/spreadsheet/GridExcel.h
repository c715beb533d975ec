// GridExcel.h — what a workbook copies from a results grid: the texts the
// grid displays (header rows and data rows, column 0 the row header) and
// the cells shown in red.  The screens read it from their grids; the
// headless callers build it from the model with the grid's own formats.
// A grid either holds its texts or reads them, when asked, from where they
// live (a results grid, a results table): a workbook of a million rows is
// then written without a copy of them.  Links no Qt Widgets.
#pragma once

#include "LibroExcel.h"

#include "platform/Progreso.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace orv {

// Where a grid that does not hold its texts reads them (data rows 1..R).
class FuenteGrid {
public:
    virtual ~FuenteGrid() = default;
    virtual QString Texto(int c, int r) const = 0;
    virtual bool Rojo(int c, int r) const = 0;
    // The number cell (c, r)'s text reads as under the user's locale
    // (ValorDeTexto), told without the text where the source can; false:
    // the text is read.
    virtual bool Numero(int c, int r, double& v) const {
        (void)c, (void)r, (void)v;
        return false;
    }
};

class GridExcel {
public:
    GridExcel() = default;
    // `ultimaColumna` C (columns 0..C), `filasEncabezado` 1 or 2, `filas` R.
    GridExcel(int ultimaColumna, int filasEncabezado, int filas);
    // The same reading its data rows from `fuente` (it holds its headers);
    // copies share the source.
    GridExcel(int ultimaColumna, int filasEncabezado, int filas, std::shared_ptr<const FuenteGrid> fuente);

    int UltimaColumna() const { return ultimaColumna_; }
    int FilasEncabezado() const { return filasEncabezado_; }
    int Filas() const { return filas_; }

    // Header row h (1..FilasEncabezado), column c.
    QString& Encabezado(int h, int c) { return encabezados_[Indice(h - 1, c)]; }
    const QString& Encabezado(int h, int c) const { return encabezados_[Indice(h - 1, c)]; }
    // Data row r (1..Filas), column c.
    QString Texto(int c, int r) const { return fuente_ ? fuente_->Texto(c, r) : textos_[Indice(r - 1, c)]; }
    bool Rojo(int c, int r) const { return fuente_ ? fuente_->Rojo(c, r) : rojos_[Indice(r - 1, c)] != 0; }
    // The number data row r's text in column c reads as, when the source
    // tells it without the text (FuenteGrid::Numero).
    bool NumeroDirecto(int c, int r, double& v) const { return fuente_ && fuente_->Numero(c, r, v); }
    // The cells of a grid that holds its texts, to fill it.
    QString& Texto(int c, int r) { return textos_.at(Indice(r - 1, c)); }
    void PongaRojo(int c, int r, bool si = true) { rojos_.at(Indice(r - 1, c)) = si ? 1 : 0; }

private:
    std::size_t Indice(int fila, int c) const {
        return static_cast<std::size_t>(fila) * static_cast<std::size_t>(ultimaColumna_ + 1) +
               static_cast<std::size_t>(c);
    }
    int ultimaColumna_ = 0, filasEncabezado_ = 1, filas_ = 0;
    std::vector<QString> encabezados_, textos_;
    std::vector<std::uint8_t> rojos_;
    std::shared_ptr<const FuenteGrid> fuente_;
};

// One displayed grid text as a sheet value: a text that reads as a number
// under the user's locale becomes that number; anything else stays text,
// without leading and trailing blanks.  A label (`etiqueta`) is always text,
// so "1/2" or "12" never turn into a date or a number.
excel::Valor ValorDeTexto(const QString& texto, bool etiqueta = false);

// The value table of a grid: row 0 empty, then the header rows, then the
// data rows; columns `primeraColumna`..C at table columns 0..C (earlier
// columns stay empty).  `etiquetas`: the grid columns written as text.
// Each value is read from the grid when it is asked for (the table holds a
// copy of `g`, which shares a source grid's texts).
std::shared_ptr<const excel::FuenteValores> TablaDeGrid(const GridExcel& g, int primeraColumna,
                                                        const std::vector<int>& etiquetas);

}  // namespace orv
