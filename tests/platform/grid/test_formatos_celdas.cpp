// test_formatos_celdas.cpp — the cells' own formats of the grid: what every
// cell resolves to through random runs of format settings and row
// operations, checked against a plain keeping of the same settings (a map
// of format values by row for each column), and what large settings cost.
#include "platform/grid/FilasDispersas.h"
#include "platform/grid/ModeloSpread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace orv;

namespace {

// Puts the same steps through ModeloSpread and through FormatosLlanos, a slow reference holding
// formats by value, and asks both which format each cell takes each attribute from. FormatoAlAzar
// makes the settings, Iguales walks the cells and Diferencia puts a mismatch into words. The
// reference needs the model's column and row counts first, then its defaults, and after that each
// step with the same arguments. A second test bounds the pairs the model writes or moves in large
// settings. Attributes are single bits, and this mask joins them up to AtrContorno.
constexpr uint32_t kTodos = (AtrContorno << 1) - 1;

// The grid's formats kept plainly: the cells' own formats as values in a
// map by row per column, and the same rules of setting, moving and reading.
struct FormatosLlanos {
    int maxFilas = 0, maxCols = 0;
    std::vector<FilasDispersas<Formato>> celdas;   // 0..maxCols
    std::vector<Formato> columnas;
    FilasDispersas<Formato> filas;
    Formato grid, encabezado;

    // The defaults of data and header cells, as a grid with rows and no
    // setting yet gives them.
    void Defectos(const ModeloSpread& m) {
        // Goes bit by bit, because the model may answer each attribute from a different format.
        // Cell (1,1) must exist and nothing may be set yet, or a setting would be taken for a
        // default.
        for (uint32_t a = 1; a <= AtrContorno; a <<= 1) {
            grid.Aplicar(m.Fuente(1, 1, a), a);
            encabezado.Aplicar(m.Fuente(1, FilaEncabezado, a), a);
        }
    }
    // Callers may say row 0 for the header, but formats are stored under FilaEncabezado, so rows
    // are turned into the internal number before they are compared or looked up.
    static int Interna(int f) { return f == 0 ? FilaEncabezado : f; }
    bool Valida(int c, int f) const {
        f = Interna(f);
        if (c < 0 || c > maxCols) return false;
        return f == FilaEncabezado || f == FilaEncabezado + 1 || (f >= 1 && f <= maxFilas);
    }
    void Columnas(int n) {
        // One more than the count, because index 0 holds the header column.
        celdas.resize(static_cast<size_t>(n) + 1);
        columnas.resize(static_cast<size_t>(n) + 1);
        maxCols = n;
    }
    void Filas(int n) {
        // Shrinking drops the formats past the new end, so rows that come back with a later growth
        // start without their own. Growing only raises the limit.
        if (n < maxFilas) {
            for (auto& c : celdas) c.Truncar(n);
            filas.Truncar(n);
        }
        maxFilas = n;
    }
    // Writes into one cell those attributes that f sets and the mask lets through; the cell's
    // other attributes stay as they were.
    void EnCelda(int c, int fila, const Formato& f, uint32_t mascara) {
        const uint32_t m = f.fijado & mascara;
        if (!m) return;
        FilasDispersas<Formato>& fs = celdas[static_cast<size_t>(c)];
        Formato* actual = fs.Buscar(fila);
        // When f goes in whole and the cell sets nothing beyond it, f simply replaces the cell's
        // format. A cell that sets AtrBloqueo and receives only AtrFondo takes the merge below and
        // ends with both.
        if (m == f.fijado && (!actual || (actual->fijado & ~m) == 0)) {
            fs[fila] = f;
            return;
        }
        Formato nuevo = actual ? *actual : Formato{};
        nuevo.Aplicar(f, mascara);
        fs[fila] = nuevo;
    }
    void Quitar(int c, int fila, uint32_t mascara) {
        FilasDispersas<Formato>& fs = celdas[static_cast<size_t>(c)];
        if (Formato* x = fs.Buscar(fila)) {
            x->fijado &= ~mascara;
            // An entry that sets nothing is removed, so the cell falls back to its row, column or
            // grid.
            if (!x->fijado) fs.Borrar(fila);
        }
    }
    void QuitarTodas(int c, uint32_t mascara) {
        // The rows are listed first because Quitar can erase entries from the map being walked.
        // Header rows are numbered below 1 and keep their formats.
        std::vector<int> rs;
        for (const auto& [fila, x] : celdas[static_cast<size_t>(c)].Mapa_())
            if (fila >= 1) rs.push_back(fila);
        for (int r : rs) Quitar(c, r, mascara);
    }
    // Puts the range in order, clips it and then picks one of four shapes: whole grid, whole
    // columns, whole rows or a block. The setting is stored at the widest level that fits, and
    // whatever would hide it at a stronger level is cleared or overwritten, so that the latest
    // setting shows.
    void Fijar(int c1, int f1, int c2, int f2, const Formato& f) {
        const uint32_t mascara = f.fijado;
        if (!mascara || c1 < -1 || c2 < -1) return;
        f1 = Interna(f1);
        f2 = Interna(f2);
        const bool todasCols = c1 == Todas, todasFilas = f1 == Todas;
        if (!todasCols) {
            if (c2 == Todas) c2 = c1;
            if (c1 > c2) std::swap(c1, c2);
            // With 5 columns, a range 4 to 9 becomes 4 to 5, and 6 to 9 changes nothing. The swap
            // has to come first, so that c1 is the lower end when it is tested.
            c2 = std::min(c2, maxCols);
            if (c1 > maxCols) return;
        }
        if (!todasFilas) {
            if (f2 == Todas) f2 = f1;
            if (f1 > f2) std::swap(f1, f2);
            if (f1 < 1) {
                // A range that starts in the header must end there too: rows 0 to 3 change nothing
                // at all, not even the header.
                if (f1 < FilaEncabezado || f2 > FilaEncabezado + 1) return;
            } else {
                f2 = std::min(f2, maxFilas);
                if (f1 > maxFilas) return;
            }
        }
        if (todasCols && todasFilas) {
            // The columns and cells below lose these attributes so that the grid's value shows
            // through. Column 0 and the header rows are left alone, since Fuente never falls back
            // to the grid's format for them.
            grid.Aplicar(f);
            for (int c = 1; c <= maxCols; ++c) {
                columnas[static_cast<size_t>(c)].fijado &= ~mascara;
                QuitarTodas(c, mascara);
            }
            // Row formats left with no attribute may stay in the map, as Fuente tests the bits
            // before using one.
            for (auto& [fila, fm] : filas.Mapa_()) fm.fijado &= ~mascara;
        } else if (todasFilas) {
            for (int c = std::max(c1, 0); c <= c2; ++c) {
                columnas[static_cast<size_t>(c)].Aplicar(f);
                QuitarTodas(c, mascara);
                // A row's format outranks its column's, so a later column setting must also go
                // into the cells of rows that set the same attributes. If row 7 sets the
                // background and column 2 then sets background and type, cell (2,7) gets its own
                // background and takes the type from the column.
                for (const auto& [fila, fm] : filas.Mapa_())
                    if (fila >= 1 && (fm.fijado & mascara)) EnCelda(c, fila, f, fm.fijado);
            }
        } else if (todasCols) {
            for (int fila = f1; fila <= f2; ++fila) {
                if (fila < 1) {
                    // Header rows have no row format to fall back on, so the setting is written
                    // into each of their cells, column 0 included.
                    for (int c = 0; c <= maxCols; ++c) EnCelda(c, fila, f, ~0u);
                    continue;
                }
                filas[fila].Aplicar(f);
                // The cells drop these attributes so that the row's value shows. Column 0 is
                // skipped because row formats do not reach it.
                for (int c = 1; c <= maxCols; ++c) Quitar(c, fila, mascara);
            }
        } else {
            for (int c = std::max(c1, 0); c <= c2; ++c)
                for (int fila = f1; fila <= f2; ++fila) EnCelda(c, fila, f, ~0u);
        }
    }
    // For data cells the order is cell, row, column, grid. Header rows go from the cell straight
    // to the header default, and column 0 goes from the cell to its column format and then to that
    // default. Only the attribute asked for can be relied on in the result. The column must lie in
    // 0..maxCols, as it indexes unchecked.
    const Formato& Fuente(int col, int fila, uint32_t atributo) const {
        fila = Interna(fila);
        const Formato* x = celdas[static_cast<size_t>(col)].Buscar(fila);
        if (x && (x->fijado & atributo)) return *x;
        const Formato& fc = columnas[static_cast<size_t>(col)];
        if (fila < 1 || col == 0) return col == 0 && fila >= 1 && (fc.fijado & atributo) ? fc : encabezado;
        if (const Formato* ff = filas.Buscar(fila); ff && (ff->fijado & atributo)) return *ff;
        return (fc.fijado & atributo) ? fc : grid;
    }
    void Insertar(int en, int n) {
        // Clips the count to the rows from `en` to the end: inserting 12 at row 38 of 40 inserts
        // 3. The row count does not grow, so formats pushed past the end are cut off below.
        n = std::min(n, maxFilas - en + 1);
        for (auto& c : celdas) {
            c.Insertar(en, n);
            c.Truncar(maxFilas);
        }
        filas.Insertar(en, n);
        filas.Truncar(maxFilas);
    }
    void Eliminar(int en, int n) {
        n = std::min(n, maxFilas - en + 1);
        for (auto& c : celdas) c.Eliminar(en, n);
        filas.Eliminar(en, n);
    }
    // Formats lifted out of a range of rows, one list per column starting at column 0. The number
    // in each pair is the row's offset from the start of the range, which lets the list be put
    // back anywhere.
    struct Sacadas {
        std::vector<std::vector<std::pair<int, Formato>>> celdas;
        std::vector<std::pair<int, Formato>> filas;
    };
    Sacadas Extraer(int desde, int hasta) {
        Sacadas s;
        for (auto& c : celdas) s.celdas.push_back(c.Extraer(desde, hasta));
        s.filas = filas.Extraer(desde, hasta);
        return s;
    }
    void Poner(int destino, Sacadas&& s) {
        for (size_t c = 0; c < celdas.size(); ++c) celdas[c].Poner(destino, std::move(s.celdas[c]));
        filas.Poner(destino, std::move(s.filas));
    }
    void Mover(int desde, int hasta, int destino) {
        // The source is lifted before the destination is emptied, which matters when they overlap.
        // Moving rows 3..6 to 5 empties 5..8, and the formats of rows 5 and 6 survive only because
        // they are already out; they land on 7 and 8.
        Sacadas origen = Extraer(desde, hasta);
        Extraer(destino, destino + hasta - desde);
        Poner(destino, std::move(origen));
    }
    void Intercambiar(int desde, int hasta, int destino) {
        // Both ranges are out before either goes back, so neither overwrites formats still waiting
        // to be lifted.
        Sacadas a = Extraer(desde, hasta);
        Sacadas b = Extraer(destino, destino + hasta - desde);
        Poner(destino, std::move(a));
        Poner(desde, std::move(b));
    }
    // `nuevo[i]`: where the range's row i goes.
    void Ordenar(int f1, int f2, const std::vector<int>& nuevo) {
        Sacadas s = Extraer(f1, f2);
        auto remapear = [&](std::vector<std::pair<int, Formato>>& v) {
            // Only the offsets change, so a list may reach Poner out of row order.
            for (auto& p : v) p.first = nuevo[static_cast<size_t>(p.first)];
        };
        for (auto& c : s.celdas) remapear(c);
        remapear(s.filas);
        Poner(f1, std::move(s));
    }
    void Limpiar(int c1, int f1, int c2, int f2) {
        if (c1 == Todas) {
            c1 = 0;
            c2 = maxCols;
        }
        if (c2 == Todas) c2 = c1;
        if (c1 > c2) std::swap(c1, c2);
        c1 = std::max(c1, 0);
        c2 = std::min(c2, maxCols);
        for (int c = c1; c <= c2; ++c) {
            // Clearing whole columns also empties the column's format, while row formats stay and
            // still show through.
            if (f1 == Todas) {
                celdas[static_cast<size_t>(c)].Truncar(0);
                columnas[static_cast<size_t>(c)].fijado = 0;
                continue;
            }
            int a = Interna(f1), b = f2 == Todas ? a : Interna(f2);
            if (a > b) std::swap(a, b);
            b = std::min(b, maxFilas);
            for (int f = a; f <= b; ++f)
                if (Valida(c, f)) celdas[static_cast<size_t>(c)].Borrar(f);
        }
    }
};

// The attribute `atributo` of two formats, told apart in words (empty: alike).
std::string Diferencia(const Formato& a, const Formato& b, uint32_t atributo) {
    // Compares just the fields belonging to one attribute, which must be a single bit. The two
    // sources may differ in other fields without any fault, for example when one side keeps values
    // that are not marked as set.
    std::ostringstream o;
    auto color = [](const QColor& c) { return c.name(QColor::HexArgb).toStdString(); };
    if (atributo == AtrTipo) {
        if (a.tipo != b.tipo || a.numero.decimales != b.numero.decimales)
            o << "tipo " << int(a.tipo) << "/" << a.numero.decimales << " frente a " << int(b.tipo) << "/"
              << b.numero.decimales;
    } else if (atributo == AtrBloqueo) {
        if (a.bloqueada != b.bloqueada) o << "bloqueo " << a.bloqueada << " frente a " << b.bloqueada;
    } else if (atributo == AtrFondo) {
        if (a.fondo != b.fondo) o << "fondo " << color(a.fondo) << " frente a " << color(b.fondo);
    } else if (atributo == AtrColorTexto) {
        if (a.colorTexto != b.colorTexto) o << "letra " << color(a.colorTexto) << " frente a " << color(b.colorTexto);
    } else if (atributo == AtrFuente) {
        if (a.fuente != b.fuente)
            o << "fuente " << a.fuente.toString().toStdString() << " frente a " << b.fuente.toString().toStdString();
    } else if (atributo == AtrAlinH) {
        if (a.alinH != b.alinH) o << "alineación " << int(a.alinH) << " frente a " << int(b.alinH);
    } else if (atributo == AtrAlinV) {
        if (a.alinV != b.alinV) o << "alineación vertical " << int(a.alinV) << " frente a " << int(b.alinV);
    } else {
        for (int l = 0; l < 5; ++l) {
            if (atributo != AtributoDeLado(l)) continue;
            const Borde &x = a.bordes[l], &y = b.bordes[l];
            // The order number is compared too, so two borders alike in colour and style but set
            // in different steps are still told apart.
            if (x.color != y.color || x.estilo != y.estilo || x.orden != y.orden)
                o << "borde " << l << " " << color(x.color) << "/" << int(x.estilo) << "/" << x.orden << " frente a "
                  << color(y.color) << "/" << int(y.estilo) << "/" << y.orden;
        }
    }
    return o.str();
}

// Every cell of the grid, every attribute: the grid against the plain keeping.
::testing::AssertionResult Iguales(const ModeloSpread& m, const FormatosLlanos& r) {
    // The header rows are added by their internal numbers, as they lie outside 1..maxFilas. The
    // walk stops at the first difference; its cost is columns by rows by attributes, which is why
    // the large case compares less often.
    std::vector<int> filas = {FilaEncabezado, FilaEncabezado + 1};
    for (int f = 1; f <= r.maxFilas; ++f) filas.push_back(f);
    for (int c = 0; c <= r.maxCols; ++c)
        for (int f : filas)
            for (uint32_t a = 1; a <= AtrContorno; a <<= 1) {
                const std::string d = Diferencia(m.Fuente(c, f, a), r.Fuente(c, f, a), a);
                if (!d.empty())
                    return ::testing::AssertionFailure()
                           << "celda " << c << "," << f << ": la grilla da " << d << " (la grilla frente a lo esperado)";
            }
    return ::testing::AssertionSuccess();
}

// A format setting some attributes, with values no other step gives (so a
// cell that resolves to the wrong setting shows it).
Formato FormatoAlAzar(std::mt19937& azar, uint32_t paso) {
    std::uniform_int_distribution<uint32_t> bits(1, kTodos);
    Formato f;
    // Joining two draws with AND leaves each bit set about a quarter of the time, so settings
    // overlap in part rather than replace each other whole. An empty result becomes AtrFondo,
    // because Fijar ignores a format that sets nothing.
    f.fijado = bits(azar) & bits(azar);
    if (!f.fijado) f.fijado = AtrFondo;
    f.tipo = static_cast<TipoCelda>(azar() % 3);
    f.numero.decimales = static_cast<int>(azar() % 6);
    f.bloqueada = azar() % 2;
    // Multiplying by an odd number and keeping the low 24 bits gives a different colour for each
    // step below 2^24, so the colour tells which step a cell took it from. The text colour works
    // the same way.
    f.fondo = QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (paso * 2654435761u & 0xFFFFFFu)));
    f.colorTexto = QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (paso * 40503u & 0xFFFFFFu)));
    f.fuente.setPointSize(6 + static_cast<int>(paso % 17));
    f.alinH = static_cast<uint8_t>(azar() % 3);
    f.alinV = static_cast<uint8_t>(azar() % 3);
    // The step number serves as the border's order, which marks the step even where the style
    // repeats.
    for (Borde& b : f.bordes) b = {f.colorTexto, static_cast<uint8_t>(1 + azar() % 3), paso};
    return f;
}

struct CasoAzar {
    const char* nombre;
    int cols, filas;
    int pasos;
    int semillas;
    int revisarCada;   // steps between whole comparisons
    int largo;         // the longest range a step takes
};

}  // namespace

// Random runs of settings (blocks, single cells, whole rows and columns,
// the whole grid, header rows, borders), clearings, inserted, deleted,
// moved, swapped and sorted rows and changes of the row count: every cell
// resolves every attribute as the plain keeping of the same steps does.
// The large grid holds thousands of cells' formats a column, set out of row
// order, so that its runs split, merge and move.
TEST(FormatosCeldas, RandomStepsResolveAsAPlainKeepingOfThem) {
    const CasoAzar casos[] = {
        {"grilla pequeña", 5, 40, 400, 12, 1, 12},
        {"grilla de miles de filas", 3, 5000, 160, 2, 20, 3000},
    };
    for (const CasoAzar& caso : casos) {
        for (int semilla = 1; semilla <= caso.semillas; ++semilla) {
            SCOPED_TRACE(std::string(caso.nombre) + ", semilla " + std::to_string(semilla));
            // The seed comes from the case alone, so a failing run can be repeated: seed 1 of the
            // small grid starts from 7959.
            std::mt19937 azar(static_cast<unsigned>(semilla * 7919 + caso.filas));
            ModeloSpread m;
            m.FijarAvisos(false);
            FormatosLlanos r;
            m.FijarMaxCols(caso.cols);
            r.Columnas(caso.cols);
            m.FijarMaxFilas(caso.filas);
            r.Filas(caso.filas);
            // Must follow both size calls, since it reads cell (1,1), and come before the first
            // setting.
            r.Defectos(m);
            // Reads the current row count, which the steps change. It never divides by zero,
            // because the row-count step keeps at least one row.
            auto fila = [&] { return 1 + static_cast<int>(azar() % static_cast<unsigned>(r.maxFilas)); };
            auto col = [&] { return static_cast<int>(azar() % static_cast<unsigned>(caso.cols + 1)); };
            auto largo = [&] { return 1 + static_cast<int>(azar() % static_cast<unsigned>(caso.largo)); };
            // The log of steps so far, printed when a comparison fails, so the run can be followed
            // up to the fault.
            std::string hecho;
            for (int paso = 1; paso <= caso.pasos; ++paso) {
                const Formato f = FormatoAlAzar(azar, static_cast<uint32_t>(paso));
                const unsigned que = azar() % 20;
                std::ostringstream d;
                if (que < 5) {   // a block, often a single cell or one row of a table
                    const int c1 = col(), f1 = fila();
                    // The corners may come in either order and the last row may pass the end, so
                    // both sides have to sort and clip them alike.
                    const int c2 = azar() % 2 ? c1 : col(), f2 = azar() % 3 == 0 ? f1 : f1 + largo();
                    d << "bloque " << c1 << "," << f1 << "-" << c2 << "," << f2;
                    m.FijarFormato(c1, f1, c2, f2, f);
                    r.Fijar(c1, f1, c2, f2, f);
                } else if (que < 7) {   // cells one by one, backwards
                    const int c = col(), f2 = fila(), f1 = std::max(1, f2 - largo());
                    d << "celdas hacia atrás " << c << "," << f2 << ".." << f1;
                    // Going down in row number, each new entry belongs before those this step has
                    // just set, the opposite of a table being filled.
                    for (int x = f2; x >= f1; --x) {
                        m.FijarFormato(c, x, c, x, f);
                        r.Fijar(c, x, c, x, f);
                    }
                } else if (que < 9) {   // whole columns
                    const int c1 = azar() % 4 == 0 ? Todas : col(), c2 = c1 == Todas ? Todas : col();
                    d << "columnas " << c1 << "-" << c2;
                    m.FijarFormato(c1, Todas, c2, Todas, f);
                    r.Fijar(c1, Todas, c2, Todas, f);
                } else if (que < 11) {   // whole rows, or header rows
                    const bool cabecera = azar() % 3 == 0;
                    const int f1 = cabecera ? FilaEncabezado + static_cast<int>(azar() % 2) : fila();
                    const int f2 = cabecera ? FilaEncabezado + 1 : f1 + static_cast<int>(azar() % 4);
                    d << "filas " << f1 << "-" << f2;
                    m.FijarFormato(Todas, f1, Todas, f2, f);
                    r.Fijar(Todas, f1, Todas, f2, f);
                } else if (que == 11) {
                    const int c = col(), f1 = azar() % 5 == 0 ? 0 : fila();
                    d << "celda de cabecera o de datos " << c << "," << f1;
                    m.FijarFormato(c, f1, c, f1, f);
                    r.Fijar(c, f1, c, f1, f);
                } else if (que == 12 && azar() % 4 == 0) {
                    d << "toda la grilla";
                    m.FijarFormato(Todas, Todas, Todas, Todas, f);
                    r.Fijar(Todas, Todas, Todas, Todas, f);
                } else if (que == 13) {
                    const int c1 = azar() % 6 == 0 ? Todas : col(), c2 = col();
                    // Row 0 paired with a data row gives a clearing that runs from the header into
                    // the data, a range that Fijar would refuse.
                    const int f1 = azar() % 6 == 0 ? Todas : (azar() % 5 == 0 ? 0 : fila());
                    const int f2 = f1 == Todas ? Todas : fila();
                    d << "limpieza " << c1 << "," << f1 << "-" << c2 << "," << f2;
                    m.LimpiarRango(c1, f1, c2, f2, false);
                    r.Limpiar(c1, f1, c2, f2);
                } else if (que == 14) {
                    const int en = fila(), n = largo();
                    d << "inserción " << en << "+" << n;
                    m.InsertarFilas(en, n);
                    r.Insertar(en, n);
                } else if (que == 15) {
                    const int en = fila(), n = largo();
                    d << "eliminación " << en << "+" << n;
                    m.EliminarFilas(en, n);
                    r.Eliminar(en, n);
                } else if (que == 16 || que == 17) {
                    // Both ranges fit whole in the grid but may overlap: with 40 rows and n = 12,
                    // each starts somewhere in 1..29.
                    const int n = std::min(largo(), r.maxFilas), desde = 1 + static_cast<int>(azar() % static_cast<unsigned>(r.maxFilas - n + 1));
                    const int destino = 1 + static_cast<int>(azar() % static_cast<unsigned>(r.maxFilas - n + 1));
                    const bool intercambio = que == 17;
                    d << (intercambio ? "intercambio " : "traslado ") << desde << "+" << n << " a " << destino;
                    if (intercambio) {
                        // The reference follows only when the model reports that it made the swap.
                        if (m.IntercambiarFilas(desde, desde + n - 1, destino)) r.Intercambiar(desde, desde + n - 1, destino);
                    } else if (m.MoverFilas(desde, desde + n - 1, destino) && destino != desde) {
                        r.Mover(desde, desde + n - 1, destino);
                    }
                } else if (que == 18) {   // sorted by a column of numbers (ties keep their order)
                    const int f1 = fila(), f2 = std::min(r.maxFilas, f1 + largo());
                    const bool asc = azar() % 2;
                    std::vector<double> clave;
                    for (int x = f1; x <= f2; ++x) {
                        // Seven possible keys make ties frequent, so the test also covers the
                        // order of equal rows.
                        clave.push_back(static_cast<double>(azar() % 7));
                        m.PonerNumero(1, x, clave.back());
                    }
                    std::vector<int> orden(clave.size());
                    std::iota(orden.begin(), orden.end(), 0);
                    // Descending order swaps the operands instead of negating the test, so equal
                    // keys stay in their first order both ways.
                    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
                        return asc ? clave[static_cast<size_t>(a)] < clave[static_cast<size_t>(b)]
                                   : clave[static_cast<size_t>(b)] < clave[static_cast<size_t>(a)];
                    });
                    std::vector<int> nuevo(orden.size());
                    // orden[i] is the old offset that ends at place i, and Ordenar needs the
                    // inverse. Keys 4, 1, 3 ascending give orden 1, 2, 0 and nuevo 2, 0, 1.
                    for (size_t i = 0; i < orden.size(); ++i) nuevo[static_cast<size_t>(orden[i])] = static_cast<int>(i);
                    d << "orden " << f1 << "-" << f2;
                    ASSERT_TRUE(m.OrdenarFilas(f1, f2, 1, asc));
                    r.Ordenar(f1, f2, nuevo);
                } else {   // the row count
                    // Also reached when `que` is 12 and the whole-grid draw fails. The small case
                    // gets 20 to 59 rows, so the count can grow past its first size as well as
                    // shrink.
                    const int n = std::max(1, caso.filas / 2 + static_cast<int>(azar() % static_cast<unsigned>(caso.filas)));
                    d << "filas totales " << n;
                    m.FijarMaxFilas(n);
                    r.Filas(n);
                }
                hecho += std::to_string(paso) + ": " + d.str() + "\n";
                if (paso % caso.revisarCada == 0 || paso == caso.pasos) {
                    const ::testing::AssertionResult igual = Iguales(m, r);
                    ASSERT_TRUE(igual) << "tras los pasos\n" << hecho;
                }
            }
            // Emptied, the grid keeps no format but the few lately made.
            m.FijarMaxFilas(0);
            // Dropping the data rows leaves the header cells' formats in place, so they are
            // cleared separately before counting. The reference is not kept in step from here on.
            m.LimpiarRango(Todas, FilaEncabezado, Todas, FilaEncabezado + 1, false);
            EXPECT_LE(m.FormatosPropios(), 64u) << "formats held by an empty grid";
        }
    }
}

// What a setting over many rows costs the column's formats: the pairs
// written or moved stay within a few per cell of the column, whether the
// setting is a block in the middle of a column ruled every other row, a
// whole column over rows with their own setting, or rows put back by a
// move or a sort; never a shift of the column's tail for each row.
TEST(FormatosCeldas, SettingsOverManyRowsMergeInOnePass) {
    // Divisible by 8, so the fractions used for ranges and expected counts are exact.
    constexpr int kFilas = 40000;
    struct Caso {
        const char* nombre;
        std::function<void(ModeloSpread&, const Formato&)> paso;
        int rayadas;   // the ruled cells of column 1 after it
    };
    // The background setting leaves borders alone, so 20000 ruled cells remain. The move takes
    // 5000 ruled rows from 1..10000 and puts them over 20000..29999, which loses 5000 of its own:
    // 15000 are left, or 3/8 of the rows. The sort only changes where the ruled rows lie.
    const std::vector<Caso> casos = {
        {"un bloque en medio de la columna",
         [](ModeloSpread& m, const Formato& f) { m.FijarFormato(1, kFilas / 4, 1, 3 * kFilas / 4, f); }, kFilas / 2},
        {"la columna entera sobre filas con formato propio",
         [](ModeloSpread& m, const Formato& f) { m.FijarFormato(1, Todas, 1, Todas, f); }, kFilas / 2},
        {"filas llevadas al medio",
         [](ModeloSpread& m, const Formato&) { m.MoverFilas(1, kFilas / 4, kFilas / 2); }, 3 * kFilas / 8},
        {"filas ordenadas al revés",
         [](ModeloSpread& m, const Formato&) {
             for (int x = 1; x <= kFilas; ++x) m.PonerNumero(2, x, x);
             m.OrdenarFilas(1, kFilas, 2, false);
         },
         kFilas / 2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ModeloSpread m;
        m.FijarAvisos(false);
        m.FijarMaxCols(2);
        m.FijarMaxFilas(kFilas);
        Formato raya, fondo, fila;
        raya.fijado = AtrBordeInf;
        raya.bordes[LadoInf] = {QColor(200, 0, 0), BordeSolido, 1};
        fondo.fijado = AtrFondo;
        fondo.fondo = QColor(10, 20, 30);
        fila.fijado = AtrFondo;
        fila.fondo = QColor(40, 50, 60);
        // Column 1 ruled on every other row; every third row has its own colour.
        for (int x = 1; x <= kFilas; x += 2) m.FijarFormato(1, x, 1, x, raya);
        // These row colours make the whole-column case costly: the 13333 rows outrank the column,
        // so each needs the new background in its cell of column 1. Of those cells 6667 are
        // already ruled and 6666 gain an entry.
        for (int x = 3; x <= kFilas; x += 3) m.FijarFormato(Todas, x, Todas, x, fila);
        // Read after the setup, so that only the step under test is counted.
        const uint64_t antes = m.MovimientosFormatos();
        caso.paso(m, fondo);
        const uint64_t hechos = m.MovimientosFormatos() - antes;
        // The limit is 160000 pairs. Shifting some ten thousand pairs for each of thousands of
        // rows would run to tens of millions.
        EXPECT_LT(hechos, 4u * kFilas) << hechos << " pairs written or moved for a column of " << kFilas << " rows";
        int rayadas = 0;
        // Checks that the cheap path also kept the lines; unruled cells answer with the default
        // border, which must not be solid for the count to hold.
        for (int x = 1; x <= kFilas; ++x) rayadas += m.Fuente(1, x, AtrBordeInf).bordes[LadoInf].estilo == BordeSolido;
        EXPECT_EQ(rayadas, caso.rayadas) << "ruled cells of column 1";
    }
}
