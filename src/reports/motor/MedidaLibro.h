// MedidaLibro.h — the room a text takes in a cell of the report's workbook.
#pragma once

#include "platform/libro/ImpresionLibro.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringView>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace orv::reportes {

// Measured in pixels of 1/96 inch, in the family the reports print with at
// 11 points, which is wider than the workbook's own font and than the one an
// office program shows in its place, so that a text found to fit fits in
// either; with the cell's margins.
class MedidaLibro {
public:
    double Linea(QStringView linea, bool negrita);
    // The widest of the text's lines.
    double Texto(const QString& texto, bool negrita);
    // The lines the text takes in `ancho` pixels, wrapped at its blanks as
    // an office program wraps it (a word wider than the cell alone on its
    // lines, broken by letters).
    int Lineas(const QString& texto, bool negrita, double ancho);
    // Where each of those lines starts in the text.
    std::vector<qsizetype> Renglones(const QString& texto, bool negrita, double ancho);
    // The width of a column of `caracteres` in pixels.
    static double Columna(double caracteres) { return std::floor(caracteres * 7.0 + 5.0); }
    // The column width that holds `pixeles`.
    static double Caracteres(double pixeles) { return std::ceil((pixeles - 5.0) / 7.0 * 4.0) / 4.0; }

private:
    static constexpr double Margen = 8.0;
    double Letra(QChar c, bool negrita);
    std::array<std::array<double, 0x250>, 2> anchos_ = [] {
        std::array<std::array<double, 0x250>, 2> r;
        for (auto& t : r) t.fill(-1);
        return r;
    }();
    std::unique_ptr<QFontMetricsF> metricas_[2];
};

// The measures of the report's sheet, by which its columns, rows and
// texts are set.
namespace hoja {

// The height, in points, of one line of the workbook's default font (11 pt).
constexpr double AltoLineaLibro = 15.0;
// A text of fewer characters never asks a row that tall.
constexpr qsizetype LargoParaFilas = 300;

// The size MedidaLibro measures texts at, in points.
constexpr double LetraMedida = 11.0;
constexpr double PixelesPorPunto = 96.0 / 72.0;
// The smallest size a text of the sheet prints at once the sheet is scaled
// to one page wide: the rule every workbook of the program prints by.
constexpr double LetraImpresa = libro::LetraImpresa;
// The sheet's printed margins (half an inch), in points.
constexpr double MargenImpresion = 36.0;
// A column's width is counted in characters of the workbook's font: a
// column of w characters is w * 7 + 5 pixels wide where the workbook shows
// in its own font, and as many points (a third wider) where an office
// program shows it in the family the reports print with (that font
// missing).  The widths are found in pixels, the room a text takes in the
// reports' family, which is wider than the workbook's, and the sheet's print
// is scaled as if each pixel were a point: it fits the page in either.
// The room a cell leaves on its sides of a text, in pixels.
constexpr double MargenCelda = libro::MargenCeldaPixeles;
// The width, in characters, of a column of `pixeles`, and back.
inline double Caracteres(double pixeles) { return libro::CaracteresDeColumna(pixeles); }
inline double Pixeles(double caracteres) { return libro::PixelesDeColumna(caracteres); }
// A line of text at size `letra` in a cell, in points (the workbook's 15 at 11).
inline double AltoLinea(double letra) { return letra * AltoLineaLibro / LetraMedida; }
// A text's width at size `letra`, pixels (`pixeles` at LetraMedida), with the cell's margins.
inline double AnchoConMargen(double pixeles, double letra) { return pixeles * letra / LetraMedida + MargenCelda; }

}  // namespace hoja

}  // namespace orv::reportes
