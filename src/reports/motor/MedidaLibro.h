// MedidaLibro.h — the room a text takes in a cell of the report's workbook.
#pragma once

#include <QFontMetricsF>
#include <QString>
#include <QStringView>

#include <array>
#include <cmath>
#include <memory>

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

}  // namespace orv::reportes
