// MedidaLibro.cpp — texts measured for the cells of the report's workbook.
#include "MedidaLibro.h"

#include "Documento.h"
#include "platform/libro/ImpresionLibro.h"

#include <QFont>

#include <algorithm>

namespace orv::reportes {

// Adds up letter widths to find the room a text takes in a cell, and leaves the wrapping to the
// libro functions. Everything rests on Letra, which remembers widths by weight, so a line is the
// plain sum of its letters plus Margen, without kerning. Lineas and Renglones must measure alike,
// or the count and the starts would disagree.
double MedidaLibro::Linea(QStringView linea, bool negrita) {
    double r = Margen;
    for (const QChar c : linea) r += Letra(c, negrita);
    return r;
}

double MedidaLibro::Texto(const QString& texto, bool negrita) {
    double r = 0;
    for (const QStringView linea : QStringView(texto).split(QLatin1Char('\n'))) r = std::max(r, Linea(linea, negrita));
    return r;
}

int MedidaLibro::Lineas(const QString& texto, bool negrita, double ancho) {
    // The margin comes off once here, so the word widths below leave it out; a 5-pixel column
    // still gets 1 pixel.
    const double util = std::max(1.0, ancho - Margen);
    const double blanco = Letra(QLatin1Char(' '), negrita);
    return libro::LineasAjustadas(QStringView(texto), util, blanco,
                                  [&](QStringView palabra) { return Linea(palabra, negrita) - Margen; });
}

std::vector<qsizetype> MedidaLibro::Renglones(const QString& texto, bool negrita, double ancho) {
    const double util = std::max(1.0, ancho - Margen);
    const double blanco = Letra(QLatin1Char(' '), negrita);
    return libro::InicioDeLineas(QStringView(texto), util, blanco,
                                 [&](QStringView palabra) { return Linea(palabra, negrita) - Margen; });
}

double MedidaLibro::Letra(QChar c, bool negrita) {
    auto& tabla = anchos_[negrita ? 1 : 0];
    const char16_t u = c.unicode();
    // A negative width means not measured yet; letters from 0x250 up are measured on every call.
    if (u < tabla.size() && tabla[u] >= 0) return tabla[u];
    if (!metricas_[negrita ? 1 : 0]) {
        QFont f(QString::fromLatin1(FamiliaReportes));
        f.setPixelSize(15);
        f.setBold(negrita);
        metricas_[negrita ? 1 : 0] = std::make_unique<QFontMetricsF>(f);
    }
    const double w = metricas_[negrita ? 1 : 0]->horizontalAdvance(c);
    if (u < tabla.size()) tabla[u] = w;
    return w;
}

}  // namespace orv::reportes
