// IndiceExcel.cpp — the index sheet that opens both analysis workbooks.
#include "IndiceExcel.h"

#include "platform/Entorno.h"
#include "platform/HilosDeTrabajo.h"
#include "platform/libro/ImpresionLibro.h"
#include "platform/libro/TextoEnFilas.h"

#include <algorithm>
#include <atomic>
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

// The index's row of its first entry, as laid out.
constexpr int PrimeraEntradaIndice = 9;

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

// The line feeds of a text, counted a block of letters at a time (a
// block the compiler counts in one go).
qsizetype SaltosDeLinea(QStringView t) {
    const char16_t* d = t.utf16();
    const qsizetype n = t.size();
    qsizetype r = 0, i = 0;
    for (; i + 32 <= n; i += 32) {
        unsigned bloque = 0;
        for (int j = 0; j < 32; ++j) bloque += d[i + j] == u'\n';
        r += bloque;
    }
    for (; i < n; ++i) r += d[i] == u'\n';
    return r;
}

// PideTexto of a long text, or less than it but more than `basta` when
// its letters' count alone shows it asks more (its widest line has at
// least its letters shared over its lines), without measuring it: a column
// of thousands of long notes is measured once, where its lines are found.
double PideMasDe(const HojaExcel& h, int fila, int col, double basta) {
    const Valor v = h.ValorDe(fila, col);
    if (v.clase == Valor::Clase::Texto && v.texto.size() >= 300) {
        const qsizetype saltos = SaltosDeLinea(v.texto);
        const Estilo& e = h.EstiloDe(fila, col);
        const double cota =
            libro::AnchoMenorPixeles(static_cast<double>(v.texto.size() - saltos) / static_cast<double>(saltos + 1), e.tamano, e.negrita) +
            libro::MargenCeldaPixeles;
        if (cota > basta) return cota;
    }
    return PideTexto(h, fila, col);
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
// cells wraps there, on a row as tall as its lines; one taller than a sheet's row may be (a project's long
// name) goes on over rows put in below it, each row's cells (merged as the row's) holding their own part
// (TextoEnFilas).  The rows put in.
int LineasEnteras(HojaExcel& h, int hasta, int ultimaColumna) {
    int puestas = 0;
    for (int f = 1; f <= hasta; ++f)
        for (int c = 2; c <= ultimaColumna; ++c) {
            const QString t = h.TextoDe(f, c);
            if (t.isEmpty()) continue;
            const Rango r = RangoDe(h, f, c);
            const double hay = PixelesDe(h, r.col1, r.col2);
            if (PideTexto(h, f, c) <= hay) continue;
            const Estilo& e = h.EstiloDe(f, c);
            const double altoLinea = e.tamano * 1.25;
            const int lineas = libro::LineasTexto(t, e.tamano, e.negrita, hay);
            const QString celdas = Direccion(r.fila1, r.col1) + QLatin1Char(':') + Direccion(r.fila2, r.col2);
            h.Ajuste(celdas);
            if (lineas * altoLinea + 4.0 <= libro::AltoMaximoFilaLibro) {
                h.AlineeV(celdas, AlineacionV::Centro);
                h.AltoFila(f, std::max(h.AltoDe(f), lineas * altoLinea + 4.0));
                continue;
            }
            const libro::TextoEnFilas p =
                libro::PartaEnFilas(libro::RenglonesTexto(t, e.tamano, e.negrita, hay), t.size(), altoLinea, libro::AltoMaximoFilaLibro);
            const int mas = static_cast<int>(p.Filas()) - 1;
            h.InserteFilas(f, mas);
            for (int parte = 0; parte <= mas; ++parte) {
                const int fila = f + parte;
                const QString suyas = Direccion(fila, r.col1) + QLatin1Char(':') + Direccion(fila, r.col2);
                if (r.col2 > r.col1) h.Combine(suyas);
                h.Ajuste(suyas);
                h.AlineeV(suyas, AlineacionV::Arriba);
                const auto [desde, largo] = libro::LugarDeParte(p, t.size(), static_cast<std::size_t>(parte));
                h.EscribaParte(fila, r.col1, t, desde, largo);
                h.AltoFila(fila, p.altos[static_cast<std::size_t>(parte)]);
            }
            // A frame's row holds one text that long: its rows are done.
            f += mas;
            hasta += mas;
            puestas += mas;
            break;
        }
    return puestas;
}

// The texts of `altos` (rows and their columns) too tall for a sheet's
// row: each goes on over rows put in below its cell, each row's cell
// holding its own part (TextoEnFilas).  The rows put in.
int EnFilas(HojaExcel& h, const std::map<int, std::vector<int>>& altos) {
    struct Partido {
        int col;
        QString texto;
        libro::TextoEnFilas p;
    };
    // Of each row, its texts' parts and the rows it takes; the rows put in
    // all at once (a sheet of thousands of long notes is gone over once).
    std::vector<std::pair<int, std::vector<Partido>>> filas;
    std::vector<std::pair<int, int>> lugares;
    // Their lines found apart, on as many threads as the system has cores
    // (up to four), each text whole on one.
    struct Medida {
        QString texto;
        double tamano;
        bool negrita;
        double pixeles;
        std::vector<qsizetype> renglones;
    };
    std::vector<Medida> medidas;
    for (const auto& [f, columnas] : altos)
        for (const int c : columnas) {
            const Estilo& e = h.EstiloDe(f, c);
            medidas.push_back({h.TextoDe(f, c), e.tamano, e.negrita, PixelesDe(h, c, c), {}});
        }
    {
        std::atomic<std::size_t> siguiente{0};
        const auto mida = [&](std::size_t) {
            for (std::size_t i; (i = siguiente.fetch_add(1)) < medidas.size();) {
                Medida& m = medidas[i];
                m.renglones = libro::RenglonesTexto(m.texto, m.tamano, m.negrita, m.pixeles);
            }
        };
        const std::size_t hilos = std::min<std::size_t>({medidas.size(), ElSistemaHilos().Nucleos(), 4});
        HilosDeTrabajo otros;
        if (hilos > 1) otros.Inicie(hilos - 1, mida);
        mida(0);
        otros.Espere();
    }
    std::size_t medida = 0;
    for (const auto& [f, columnas] : altos) {
        std::vector<Partido> textos;
        std::size_t cuantas = 1;
        for (const int c : columnas) {
            Medida& m = medidas[medida++];
            libro::TextoEnFilas p = libro::PartaEnFilas(m.renglones, m.texto.size(), m.tamano * 1.25, libro::AltoMaximoFilaLibro);
            std::vector<qsizetype>().swap(m.renglones);
            cuantas = std::max(cuantas, p.Filas());
            textos.push_back({c, std::move(m.texto), std::move(p)});
        }
        lugares.emplace_back(f, static_cast<int>(cuantas) - 1);
        filas.emplace_back(f, std::move(textos));
    }
    h.InserteFilas(lugares);
    int puestas = 0;
    for (std::size_t k = 0; k < filas.size(); ++k) {
        const int f = filas[k].first + puestas;
        const int mas = lugares[k].second;
        std::vector<double> alto(static_cast<std::size_t>(mas) + 1, 0.0);
        for (const Partido& x : filas[k].second) {
            const QString celdas = Direccion(f, x.col) + QLatin1Char(':') + Direccion(f + mas, x.col);
            h.Ajuste(celdas);
            h.AlineeV(celdas, AlineacionV::Arriba);
            for (std::size_t parte = 0; parte < x.p.Filas(); ++parte) {
                alto[parte] = std::max(alto[parte], x.p.altos[parte]);
                const auto [desde, largo] = libro::LugarDeParte(x.p, x.texto.size(), parte);
                h.EscribaParte(f + static_cast<int>(parte), x.col, x.texto, desde, largo);
            }
        }
        for (std::size_t parte = 0; parte < alto.size(); ++parte)
            h.AltoFila(f + static_cast<int>(parte), std::max(h.AltoDe(f + static_cast<int>(parte)), alto[parte]));
        puestas += mas;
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
    // Of each row of the column, its text's ask, measured once (of a long
    // text, only as far as the column's width and its rows ask).
    std::vector<double> pides;
    for (const int c : enteras) {
        const double hay = libro::PixelesDeColumna(hoja.AnchoDe(c));
        pides.clear();
        double pide = 0;
        for (int f = encabezado2 + 1; f <= ultimaFila; ++f) {
            pides.push_back(PideMasDe(hoja, f, c, std::max(hay, anchoMaximo)));
            pide = std::max(pide, pides.back());
        }
        if (pide <= hay) continue;
        const double ancho = std::max(hay, std::min(pide, anchoMaximo));
        hoja.AnchoColumna(c, libro::CaracteresDeColumna(ancho));
        if (pide <= ancho) continue;
        for (int f = encabezado2 + 1; f <= ultimaFila; ++f) {
            const double pideFila = pides[static_cast<std::size_t>(f - encabezado2 - 1)];
            if (pideFila <= ancho) continue;
            const float tamano = hoja.EstiloDe(f, c).tamano;
            const bool negrita = hoja.EstiloDe(f, c).negrita;
            hoja.Ajuste(Direccion(f, c));
            // A line `pideFila` wide wraps on at least this many lines of
            // `ancho` (each holds its room and drops a blank at its end): a
            // text sure to be taller than a row goes on over rows (EnFilas)
            // without counting its lines here.
            const double altoLinea = tamano * 1.25;
            const double blanco = libro::AnchoTextoPixeles(u" ", tamano, negrita);
            const double alMenos =
                std::floor((pideFila - libro::MargenCeldaPixeles) / (std::max(1.0, ancho - libro::MargenCeldaPixeles) + blanco));
            if (alMenos * altoLinea + 4.0 > libro::AltoMaximoFilaLibro) {
                altos[f].push_back(c);
                continue;
            }
            const int lineas = libro::LineasTexto(hoja.TextoDe(f, c), tamano, negrita, ancho);
            const double alto = lineas * altoLinea + 4.0;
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
    // The entry of the sheet's number on the index, moved down by the rows
    // the index put in above its entries (a project line going on over
    // rows below it).
    int fila = estado.NumeroHojaExcel + 7;
    LibroExcel& libro = hoja.Libro();
    for (int k = 1; k <= libro.CuentaHojas(); ++k)
        if (libro.Hoja(k).Nombre() == QLatin1String("INDICE GENERAL") && libro.Hoja(k).FilaPrimerVinculo() > PrimeraEntradaIndice)
            fila += libro.Hoja(k).FilaPrimerVinculo() - PrimeraEntradaIndice;
    const QString entrada = QStringLiteral("B") + QString::number(fila);
    hoja.Hipervinculo(celda, QStringLiteral("'INDICE GENERAL'!") + entrada, QStringLiteral("Retorno"));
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

    int fila = PrimeraEntradaIndice;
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
    // the town's project line), every line whole in it (a project line
    // taller than a sheet's row on the pages below it).
    const int ultimaColumna = edificacion ? 4 : LeaRango(lineaProyecto).col2;
    AcorteAlArea(h, fila - 1, ultimaColumna);
    const int puestas = LineasEnteras(h, 7, ultimaColumna);
    fila += puestas;
    h.PaginaHorizontal();
    // One page wide; as many down as a project line over rows put in takes,
    // so that its letters never print smaller than the rest of the index.
    h.AjusteAPaginas(1, puestas > 0 ? 0 : 1);
    h.AreaImpresion(QStringLiteral("B1:") + Direccion(fila - 1, ultimaColumna));
    h.Seleccione(Direccion(PrimeraEntradaIndice + puestas, 2));
}

}  // namespace orv
