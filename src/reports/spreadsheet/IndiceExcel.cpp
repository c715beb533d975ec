// IndiceExcel.cpp — the index sheet that opens both analysis workbooks.
#include "IndiceExcel.h"

#include "platform/Entorno.h"
#include "platform/libro/ImpresionLibro.h"
#include "platform/libro/TextoEnFilas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace orv {

using namespace excel;

namespace {

struct EntradaIndice {
    const char* texto;
    const char* destino;
};

const EntradaIndice EntradasEdificacion[] = {
    {"PREDIMENSIONADO DE LOS RAMALES", "'PREDIMENSIONADO'!C12"},
    {"TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE", "'UNIDADES DE GASTO'!D12"},
    {"LONGITUDES EQUIVALENTES POR CONEXIONES Y REDUCCIONES", "'LONGITUDES EQUIVALENTES'!D12"},
    {"PÉRDIDAS EN LOS RAMALES Y PRESIONES DISPONIBLES EN LOS NODOS", "'PERDIDAS Y PRESIONES'!E12"},
};

const EntradaIndice EntradasAcueducto[] = {
    {"RESULTADO DEL ANÁLIIS DE LOS TRAMOS", "'RESULTADOS RAMALES'!C12"},
    {"RESULTADO DEL ANÁLISIS DE LOS NODOS", "'RESULTADOS NODOS'!C11"},
};

}  // namespace

QString LineaProducto(const EstadoExcel& estado, const QString& producto) {
    QString t = producto + QLatin1Char(' ') + ElEntorno().TextoEdicion;
    if (estado.ImprimirFechaExcel != 0) t += QStringLiteral("\nFecha: ") + estado.FechaExcel;
    return t;
}

HojaExcel& ColoqueHojaResultados(LibroExcel& libro, EstadoExcel& estado, const QString& nombre) {
    ++estado.NumeroHojaExcel;
    HojaExcel& h = libro.AgregueHoja(nombre);
    h.OculteCuadricula();
    h.AltoFilas(20);
    return h;
}

namespace {

// Pixels of the columns col1..col2.
double PixelesDe(const HojaExcel& h, int col1, int col2) {
    double r = 0;
    for (int c = col1; c <= col2; ++c) r += libro::PixelesDeColumna(h.AnchoDe(c));
    return r;
}

// The room a cell's text asks: its widest line at its style's size, with
// the cell's margins.
// Asked of every row of a label column: a whole number (a branch's, a
// line's) is measured from its digits as the cell's text shows them
// (HojaExcel::TextoDe), without making that text.
double PideTexto(const HojaExcel& h, int fila, int col) {
    const Valor v = h.ValorDe(fila, col);
    if (v.clase == Valor::Clase::Vacio) return 0;
    const auto mida = [&](QStringView t) {
        const Estilo& e = h.EstiloDe(fila, col);
        return libro::AnchoTextoPixeles(t, e.tamano, e.negrita) + libro::MargenCeldaPixeles;
    };
    if (v.clase == Valor::Clase::Texto) return v.texto.isEmpty() ? 0 : mida(v.texto);
    const double n = v.numero;
    if (n == std::trunc(n) && std::fabs(n) < 1e15 && !(n == 0 && std::signbit(n))) {
        char cifras[24];
        const auto fin = std::to_chars(cifras, cifras + sizeof cifras, static_cast<long long>(n)).ptr;
        char16_t texto[24];
        const auto largo = fin - cifras;
        for (std::ptrdiff_t i = 0; i < largo; ++i) texto[i] = static_cast<char16_t>(cifras[i]);
        return mida(QStringView(texto, largo));
    }
    return mida(h.TextoDe(fila, col));
}

// The merged range a cell starts, or the cell alone.
Rango RangoDe(const HojaExcel& h, int fila, int col) {
    for (const Rango& u : h.Uniones())
        if (u.fila1 == fila && u.col1 == col) return u;
    return Rango{fila, col, fila, col};
}

// The merged range `r` made to end at column `hasta` (undone when that
// leaves one cell).
void Acorte(HojaExcel& h, const Rango& r, int hasta) {
    if (hasta <= r.col1) h.Separe(r.fila1, r.col1);
    else h.Combine(Direccion(r.fila1, r.col1) + QLatin1Char(':') + Direccion(r.fila2, hasta));
}

// The ranges of rows 1..`hasta` that start in the print area (up to
// column `ultimaColumna`) kept inside it.
void AcorteAlArea(HojaExcel& h, int hasta, int ultimaColumna) {
    for (int f = 1; f <= hasta; ++f)
        for (int c = 2; c <= ultimaColumna; ++c) {
            const Rango r = RangoDe(h, f, c);
            if (r.col2 > ultimaColumna) Acorte(h, r, ultimaColumna);
        }
}

// The lines of rows 1..`hasta` (up to column `ultimaColumna`) whole in their cells: a line wider than its
// cells wraps there, on a row as tall as its lines.
void LineasEnteras(HojaExcel& h, int hasta, int ultimaColumna) {
    for (int f = 1; f <= hasta; ++f)
        for (int c = 2; c <= ultimaColumna; ++c) {
            const QString t = h.TextoDe(f, c);
            if (t.isEmpty()) continue;
            const Rango r = RangoDe(h, f, c);
            const double hay = PixelesDe(h, r.col1, r.col2);
            if (PideTexto(h, f, c) <= hay) continue;
            const Estilo& e = h.EstiloDe(f, c);
            const int lineas = libro::LineasTexto(t, e.tamano, e.negrita, hay);
            const QString celdas = Direccion(r.fila1, r.col1) + QLatin1Char(':') + Direccion(r.fila2, r.col2);
            h.Ajuste(celdas);
            h.AlineeV(celdas, AlineacionV::Centro);
            h.AltoFila(f, std::max(h.AltoDe(f), lineas * e.tamano * 1.25 + 4.0));
        }
}

// The texts of `altos` (rows and their columns) too tall for a sheet's
// row: each cell holds its text whole and shows its first lines, and rows
// put in below it go on with the rest (TextoEnFilas).  The rows put in.
int EnFilas(HojaExcel& h, const std::map<int, std::vector<int>>& altos) {
    int puestas = 0;
    // From the last row up, so that the rows above keep their numbers.
    for (auto it = altos.rbegin(); it != altos.rend(); ++it) {
        const int f = it->first;
        std::vector<std::pair<int, libro::TextoEnFilas>> textos;
        std::size_t filas = 1;
        for (const int c : it->second) {
            const QString t = h.TextoDe(f, c);
            const Estilo& e = h.EstiloDe(f, c);
            libro::TextoEnFilas p = libro::PartaEnFilas(libro::RenglonesTexto(t, e.tamano, e.negrita, PixelesDe(h, c, c)),
                                                        t.size(), e.tamano * 1.25, libro::AltoMaximoFilaLibro);
            filas = std::max(filas, p.Filas());
            textos.emplace_back(c, std::move(p));
        }
        const int mas = static_cast<int>(filas) - 1;
        h.InserteFilas(f, mas);
        puestas += mas;
        std::vector<double> alto(filas, 0.0);
        for (const auto& [c, p] : textos) {
            const QString t = h.TextoDe(f, c);
            const QString celdas = Direccion(f, c) + QLatin1Char(':') + Direccion(f + mas, c);
            h.Ajuste(celdas);
            h.AlineeV(celdas, AlineacionV::Arriba);
            const std::string celda = QStringLiteral("$%1$%2").arg(LetraColumna(c)).arg(f).toStdString();
            for (std::size_t parte = 0; parte < p.Filas(); ++parte) {
                alto[parte] = std::max(alto[parte], p.altos[parte]);
                if (parte > 0)
                    h.EscribaFormula(f + static_cast<int>(parte), c, libro::FormulaDeParte(p, parte, t.size(), celda.c_str()),
                                     libro::TextoDeParte(t, p, parte));
            }
        }
        for (std::size_t parte = 0; parte < filas; ++parte)
            h.AltoFila(f + static_cast<int>(parte), std::max(h.AltoDe(f + static_cast<int>(parte)), alto[parte]));
    }
    return puestas;
}

}  // namespace

void ImprimaComoTabla(HojaExcel& hoja, int encabezado1, int encabezado2, int ultimaFila, int ultimaColumna,
                      const std::vector<int>& enteras, int repetidas) {
    // Labels and descriptions whole: their columns as wide as the widest,
    // up to a width well inside a page; a longer text (a list of labels)
    // wraps at its blanks in its cell, on a row as tall as its lines.
    const double anchoMaximo = libro::PixelesDeColumna(70);
    std::map<int, std::vector<int>> altos;   // the rows too tall for a sheet's row, and their columns
    for (const int c : enteras) {
        double pide = 0;
        for (int f = encabezado2 + 1; f <= ultimaFila; ++f) pide = std::max(pide, PideTexto(hoja, f, c));
        const double hay = libro::PixelesDeColumna(hoja.AnchoDe(c));
        if (pide <= hay) continue;
        const double ancho = std::max(hay, std::min(pide, anchoMaximo));
        hoja.AnchoColumna(c, libro::CaracteresDeColumna(ancho));
        if (pide <= ancho) continue;
        for (int f = encabezado2 + 1; f <= ultimaFila; ++f) {
            if (PideTexto(hoja, f, c) <= ancho) continue;
            const Estilo& e = hoja.EstiloDe(f, c);
            const int lineas = libro::LineasTexto(hoja.TextoDe(f, c), e.tamano, e.negrita, ancho);
            hoja.Ajuste(Direccion(f, c));
            const double alto = lineas * e.tamano * 1.25 + 4.0;
            if (alto > libro::AltoMaximoFilaLibro) altos[f].push_back(c);
            else hoja.AltoFila(f, std::max(hoja.AltoDe(f), alto));
        }
    }
    ultimaFila += EnFilas(hoja, altos);
    // The frame's ranges kept inside the print area.
    AcorteAlArea(hoja, encabezado1 - 1, ultimaColumna);

    hoja.PaginaHorizontal();
    hoja.RepitaFilas(encabezado1, encabezado2);
    hoja.AreaImpresion(QStringLiteral("B1:") + Direccion(std::max(ultimaFila, encabezado2), ultimaColumna));
    // Landscape Letter within the default margins (0.7 inch each side).
    const double util = libro::AltoCartaPuntos - 2 * 0.7 * 72.0;
    std::vector<double> columnas;
    for (int c = 2; c <= ultimaColumna; ++c) columnas.push_back(PixelesDe(hoja, c, c));
    const double letra = hoja.LetraMenor(2, ultimaColumna);
    const int nRepetidas = std::max(0, repetidas - 1);
    const int paginas = libro::PaginasDeAncho(columnas, nRepetidas, letra, util);
    std::vector<int> saltos;
    if (paginas <= 1) {
        hoja.AjusteAPaginas(1, 0);
    } else {
        // Across pages at the smallest legible scale: each page as wide as
        // the scale lets it, broken only between columns no heading of the
        // table's header spans (one wider than its part on the page would
        // be cut there).
        auto partible = [&](int antes) {
            for (const Rango& u : hoja.Uniones()) {
                if (u.fila1 < encabezado1 || u.fila1 > encabezado2 || u.col1 >= antes || u.col2 < antes) continue;
                double pide = 0;
                for (int f = u.fila1; f <= u.fila2; ++f) pide = std::max(pide, PideTexto(hoja, f, u.col1));
                if (pide == 0) continue;
                if (hoja.EstiloDe(u.fila1, u.col1).alinH != AlineacionH::Izquierda || pide > PixelesDe(hoja, u.col1, antes - 1))
                    return false;
            }
            return true;
        };
        // The sheet's columns from the second, as `columnas` counts them.
        const libro::SaltosDeAncho corte =
            libro::SaltosEntreColumnas(columnas, nRepetidas, letra, util, [&](int i) { return partible(i + 2); });
        for (const int i : corte.saltos) saltos.push_back(i + 2);
        if (nRepetidas > 0) hoja.RepitaColumnas(2, repetidas);
        hoja.EscalaConSaltos(corte.porciento, saltos);
        // A frame's range a break crosses ends at the break: its text on
        // one page.  One that starts in the repeated columns ends with
        // them: the pages after the first show no more of it (its text
        // wraps there below).
        for (int f = 1; f < encabezado1; ++f)
            for (int c = 2; c <= ultimaColumna; ++c) {
                if (hoja.TextoDe(f, c).isEmpty()) continue;
                const Rango r = RangoDe(hoja, f, c);
                if (nRepetidas > 0 && r.col1 <= repetidas && r.col2 > repetidas) {
                    Acorte(hoja, r, repetidas);
                    continue;
                }
                for (const int s : saltos)
                    if (s > r.col1 && s <= r.col2) {
                        Acorte(hoja, r, s - 1);
                        break;
                    }
            }
    }
    LineasEnteras(hoja, encabezado1 - 1, ultimaColumna);
}

void ColoqueRetorno(HojaExcel& hoja, const EstadoExcel& estado, const QString& celda) {
    hoja.Centre(celda);
    hoja.Subraye(celda);
    hoja.ColorLetra(celda, 25);
    hoja.Hipervinculo(celda, QStringLiteral("'INDICE GENERAL'!B") + QString::number(estado.NumeroHojaExcel + 7),
                      QStringLiteral("Retorno"));
}

void ColoqueIndiceExcel(LibroExcel& libro, EstadoExcel& estado, LibroAnalisis cual, const QString& proyecto,
                        const QString& calculista) {
    const bool edificacion = cual == LibroAnalisis::Edificacion;
    HojaExcel& h = ColoqueHojaResultados(libro, estado, QStringLiteral("INDICE GENERAL"));

    const double altos[] = {20, 28, 5, 20, 5, 20, 5};
    for (int f = 1; f <= 7; ++f) h.AltoFila(f, altos[f - 1]);
    if (edificacion) {
        h.AltoFila(8, 28);
        for (int f = 9; f <= 12; ++f) h.AltoFila(f, 24);
    } else {
        for (int f = 8; f <= 10; ++f) h.AltoFila(f, 22);
    }

    const QString cabecera = edificacion ? QStringLiteral("C2:D2") : QStringLiteral("C2:E2");
    h.Combine(cabecera);
    h.Tamano(cabecera, 9);
    h.Centre(cabecera);
    h.Escriba(QStringLiteral("C2"), LineaProducto(estado, edificacion ? QStringLiteral("Orv-Miravel")
                                                                      : QStringLiteral("Orv-Zuruvodera")));
    if (estado.ImprimirFechaExcel != 0) h.Ajuste(cabecera);

    h.Fuente(QStringLiteral("B2"), 13, true);
    h.Ajuste(QStringLiteral("B2"));
    h.Bloquee(QStringLiteral("B2"));
    h.Escriba(QStringLiteral("B2"), ElEntorno().UsuarioPrograma);

    const QString lineaProyecto = edificacion ? QStringLiteral("B4:K4") : QStringLiteral("B4:E4");
    h.Combine(lineaProyecto);
    h.AlineeH(lineaProyecto, AlineacionH::Izquierda);
    h.AlineeV(lineaProyecto, AlineacionV::Centro);
    h.Tamano(lineaProyecto, 10);
    h.Escriba(QStringLiteral("B4"), QStringLiteral("PROYECTO: ") + proyecto);

    const QString lineaCalculista = edificacion ? QStringLiteral("B6:F6") : QStringLiteral("B6");
    h.Combine(lineaCalculista);
    h.AlineeH(lineaCalculista, AlineacionH::Izquierda);
    h.AlineeV(lineaCalculista, AlineacionV::Centro);
    h.Tamano(lineaCalculista, 10);
    h.Escriba(QStringLiteral("B6"), QStringLiteral("CALCULISTA: ") + calculista);

    const QString titulo = QStringLiteral("B8:D8");
    h.Centre(titulo);
    h.Combine(titulo);
    h.Fuente(titulo, 12, true);
    if (estado.CeldasEnColores == 1) h.Relleno(titulo, 40);
    h.Escriba(QStringLiteral("B8"), edificacion
                                        ? QStringLiteral("ÍNDICE GENERAL DEL ANÁLISIS Y DISEÑO DE LA RED DE MIRAVEL")
                                        : QStringLiteral("ÍNDICE GENERAL DEL ANÁLISIS DE LA RED DE ACUEDUCTOS"));
    h.Caja(titulo);

    h.AnchoColumna(1, 8);
    h.AnchoColumna(2, 70);

    int fila = 9;
    auto entrada = [&h, &fila](const EntradaIndice& e) {
        const QString r = QStringLiteral("B%1:D%1").arg(fila);
        h.AlineeH(r, AlineacionH::Izquierda);
        h.AlineeV(r, AlineacionV::Centro);
        h.Combine(r);
        h.Caja(r);
        h.Hipervinculo(QStringLiteral("B%1").arg(fila), QString::fromUtf8(e.destino), QString::fromUtf8(e.texto));
        ++fila;
    };
    if (edificacion)
        for (const EntradaIndice& e : EntradasEdificacion) entrada(e);
    else
        for (const EntradaIndice& e : EntradasAcueducto) entrada(e);
    // The index prints on one landscape page, as wide as its entries (and
    // the town's project line), every line whole in it.
    const int ultimaColumna = edificacion ? 4 : LeaRango(lineaProyecto).col2;
    AcorteAlArea(h, fila - 1, ultimaColumna);
    LineasEnteras(h, 7, ultimaColumna);
    h.PaginaHorizontal();
    h.AjusteAPaginas(1, 1);
    h.AreaImpresion(QStringLiteral("B1:") + Direccion(fila - 1, ultimaColumna));
    h.Seleccione(QStringLiteral("B9"));
}

}  // namespace orv
