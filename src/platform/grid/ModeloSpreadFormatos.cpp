// ModeloSpreadFormatos.cpp — the grid's formats: the four levels a cell's
// look is read from, and the settings that write them, each cell's own
// format kept once in the grid's table and shared by the cells alike.
#include "ModeloSpread.h"

#include <QHashFunctions>

#include <algorithm>
#include <limits>

namespace orv {

// Resolves a cell's look attribute by attribute and stores new settings at the level they address.
// Fuente looks in the cell's own format, then its row, column and the grid, with headers apart.
// FijarFormato writes one of those levels and takes the same attributes off the narrower ones, so
// the newest setting shows. Own formats are indexes into tablaFormatos_, made by Compartido
// through Combinado and SinAtributos and counted with Retenga and Suelte. An index fresh from
// Compartido is held by the recent slots alone, so it must be retained before further calls can
// push it out.
void Formato::Aplicar(const Formato& f, uint32_t mascara) {
    const uint32_t m = f.fijado & mascara;
    // One bit covers the type and its number, text and list settings, so these four travel
    // together and a type never keeps another type's details.
    if (m & AtrTipo) {
        tipo = f.tipo;
        numero = f.numero;
        texto = f.texto;
        lista = f.lista;
    }
    if (m & AtrBloqueo) bloqueada = f.bloqueada;
    if (m & AtrFondo) fondo = f.fondo;
    if (m & AtrColorTexto) colorTexto = f.colorTexto;
    if (m & AtrFuente) fuente = f.fuente;
    if (m & AtrAlinH) alinH = f.alinH;
    if (m & AtrAlinV) alinV = f.alinV;
    // Each of the five sides has its own bit: setting one border leaves the other four as they
    // were.
    for (int lado = 0; lado < 5; ++lado)
        if (m & AtributoDeLado(lado)) bordes[lado] = f.bordes[lado];
    fijado |= m;
}

namespace {
// The same in what they set: formats that may stand for each other.
bool IgualesEnLoFijado(const Formato& a, const Formato& b) {
    // Fields whose bit is off may hold leftovers, since removing an attribute clears only its bit;
    // they must not count as a difference.
    if (a.fijado != b.fijado) return false;
    const uint32_t m = a.fijado;
    if (m & AtrTipo) {
        if (a.tipo != b.tipo || a.numero.decimales != b.numero.decimales || a.numero.minimo != b.numero.minimo ||
            a.numero.maximo != b.numero.maximo || a.numero.mostrarMiles != b.numero.mostrarMiles ||
            a.numero.negativoRojo != b.numero.negativoRojo || a.texto.longitudMaxima != b.texto.longitudMaxima ||
            a.texto.mayusculas != b.texto.mayusculas || a.lista != b.lista)
            return false;
    }
    if ((m & AtrBloqueo) && a.bloqueada != b.bloqueada) return false;
    if ((m & AtrFondo) && a.fondo != b.fondo) return false;
    if ((m & AtrColorTexto) && a.colorTexto != b.colorTexto) return false;
    if ((m & AtrFuente) && a.fuente != b.fuente) return false;
    if ((m & AtrAlinH) && a.alinH != b.alinH) return false;
    if ((m & AtrAlinV) && a.alinV != b.alinV) return false;
    for (int lado = 0; lado < 5; ++lado) {
        if (!(m & AtributoDeLado(lado))) continue;
        const Borde &x = a.bordes[lado], &y = b.bordes[lado];
        if (x.color != y.color || x.estilo != y.estilo || x.orden != y.orden) return false;
    }
    return true;
}

// Picks a slot and proves nothing: font, text limits, list and border style are left out, so
// formats differing only there share a slot. Equal formats must still hash equal, so anything
// added here has to be compared in IgualesEnLoFijado too.
size_t HashDeLoFijado(const Formato& f) {
    const uint32_t m = f.fijado;
    size_t h = qHash(m);
    if (m & AtrTipo) h = qHashMulti(h, static_cast<int>(f.tipo), f.numero.decimales);
    if (m & AtrBloqueo) h = qHashMulti(h, f.bloqueada);
    if (m & AtrFondo) h = qHashMulti(h, f.fondo.rgba());
    if (m & AtrColorTexto) h = qHashMulti(h, f.colorTexto.rgba());
    if (m & AtrAlinH) h = qHashMulti(h, f.alinH);
    if (m & AtrAlinV) h = qHashMulti(h, f.alinV);
    for (int lado = 0; lado < 5; ++lado)
        if (m & AtributoDeLado(lado)) h = qHashMulti(h, f.bordes[lado].orden, f.bordes[lado].color.rgba());
    return h;
}
}  // namespace

// Returns an index for `f`, reusing a recent entry when one matches. The search covers two slots,
// not the whole table, so a format pushed out and asked for again gets a second entry: different
// indexes do not prove different looks.
uint32_t ModeloSpread::Compartido(Formato f) {
    constexpr uint32_t Ninguno = TablaFormatos::Ninguno;
    // The last slot keeps the format given last: a run of like settings
    // (a line under every block of a table) finds it without hashing.
    uint32_t& ultimo = formatosRecientes_.back();
    if (ultimo != Ninguno && IgualesEnLoFijado(tablaFormatos_[ultimo], f)) return ultimo;
    // The modulus leaves the last slot out of the hashing: with 65 slots, a hash of 130 falls in
    // 130 % 64 = 2, and slot 64 is never chosen.
    uint32_t& reciente = formatosRecientes_[HashDeLoFijado(f) % (formatosRecientes_.size() - 1)];
    if (reciente == Ninguno || !IgualesEnLoFijado(tablaFormatos_[reciente], f)) {
        const uint32_t nuevo = tablaFormatos_.Agregue(std::move(f));
        // The slot gives up its hold on the old format; cells that retained it keep it alive.
        if (reciente != Ninguno) tablaFormatos_.Suelte(reciente);
        reciente = nuevo;
    }
    if (ultimo != reciente) {
        // The last slot takes a hold of its own, so the format outlives its hashed slot being
        // given to another.
        tablaFormatos_.Retenga(reciente);
        if (ultimo != Ninguno) tablaFormatos_.Suelte(ultimo);
        ultimo = reciente;
    }
    return reciente;
}

// The attributes `mascara` of `f` set on a cell's own format: a cell
// without one, or whose every attribute is replaced, takes `f` itself
// (shared with the other cells of the same setting); any other gets the
// format with the attributes changed.
uint32_t ModeloSpread::Combinado(uint32_t actual, uint32_t f, uint32_t mascara) {
    const Formato& dado = tablaFormatos_[f];
    const uint32_t m = dado.fijado & mascara;
    if (!m) return actual;
    const bool hay = actual != TablaFormatos::Ninguno;
    // Example: a cell setting only the background, given background and font, ends up with just
    // those two, so `f` serves as it is. Had it also set an alignment, that would have to survive,
    // and a merged format is built below.
    if (m == dado.fijado && (!hay || (tablaFormatos_[actual].fijado & ~m) == 0)) return f;
    Formato nuevo = hay ? tablaFormatos_[actual] : Formato{};
    nuevo.Aplicar(dado, mascara);
    return Compartido(std::move(nuevo));
}

// A cell's own format without the attributes `mascara` (Ninguno when none
// is left).
uint32_t ModeloSpread::SinAtributos(uint32_t actual, uint32_t mascara) {
    // `actual` must be a real index, not Ninguno, as it is looked up at once.
    const Formato& f = tablaFormatos_[actual];
    if (!(f.fijado & mascara)) return actual;
    if (!(f.fijado & ~mascara)) return TablaFormatos::Ninguno;
    // Copied before the call, since Compartido may add to the table or release entries while the
    // reference still points into it.
    Formato copia = f;
    copia.fijado &= ~mascara;
    return Compartido(std::move(copia));
}

// Merges `f` into one cell's own format. The old index is copied out first, and an unchanged
// result writes nothing.
void ModeloSpread::AplicarEnCelda(FormatosCeldas& formatos, int fila, uint32_t f, uint32_t mascara) {
    const uint32_t* actual = formatos.Buscar(fila);
    const uint32_t antes = actual ? *actual : TablaFormatos::Ninguno;
    const uint32_t despues = Combinado(antes, f, mascara);
    if (despues != antes) formatos.Fijar(fila, despues);
}

void ModeloSpread::QuitarEnCeldas(FormatosCeldas& formatos, int desde, int hasta, uint32_t mascara) {
    // A look without changes first: a column where no cell in the range sets these attributes is
    // not rewritten.
    if (!formatos.Alguna(desde, hasta, [&](uint32_t x) { return (tablaFormatos_[x].fijado & mascara) != 0; }))
        return;
    formatos.Reescriba(desde, hasta, [&](const std::vector<FilaFormato>& viejas, std::vector<FilaFormato>& nuevas) {
        nuevas.reserve(viejas.size());
        for (const FilaFormato& p : viejas) {
            const uint32_t queda = SinAtributos(p.formato, mascara);
            // Dropping the entry lets the cell read from its row, column or the grid again.
            if (queda == TablaFormatos::Ninguno) continue;
            tablaFormatos_.Retenga(queda);
            nuevas.push_back({p.fila, queda});
        }
    });
}

uint64_t ModeloSpread::MovimientosFormatos() const {
    uint64_t n = 0;
    for (const Columna& c : cols_) n += c.formatos.Movimientos();
    return n;
}

// Gives the format that decides `atributo` for a cell, to be asked with one attribute at a time:
// with several bits, a format setting just one of them would answer for all. The reference points
// into the model's own formats, so use it before they change.
const Formato& ModeloSpread::Fuente(int col, int fila, uint32_t atributo) const {
    fila = FilaInterna(fila);
    const Columna* c = Col(col);
    if (c) {
        if (const uint32_t* i = c->formatos.Buscar(fila)) {
            const Formato& f = tablaFormatos_[*i];
            if (f.fijado & atributo) return f;
        }
    }
    // Headers do not fall through to row or grid formats: column 0 may answer with its column
    // format on rows from 1 on, and the rest comes from formatoEncabezado_.
    if (fila < 1 || col == 0) {
        if (c && col == 0 && fila >= 1 && (c->formato.fijado & atributo)) return c->formato;
        return formatoEncabezado_;
    }
    // Row before column: where both set the attribute, the row wins. FijarFormato has to work
    // around this when a column is set later.
    if (const Formato* f = formatosFila_.Buscar(fila); f && (f->fijado & atributo)) return *f;
    if (c && (c->formato.fijado & atributo)) return c->formato;
    return formatoGrid_;
}

void ModeloSpread::QuitarAtributos(Formato& f, uint32_t mascara) { f.fijado &= ~mascara; }

// Sets what `f` fixes on a cell, block, rows, columns or the whole grid, Todas standing for a full
// direction. Ends may come in either order, and a second end of Todas means the same as the first.
void ModeloSpread::FijarFormato(int c1, int f1, int c2, int f2, const Formato& f) {
    const uint32_t mascara = f.fijado;
    if (!mascara) return;
    if ((c1 < -1) || (c2 < -1)) return;
    f1 = FilaInterna(f1);
    f2 = FilaInterna(f2);
    const bool todasCols = c1 == Todas;
    const bool todasFilas = f1 == Todas;
    if (!todasCols) {
        if (c2 == Todas) c2 = c1;
        if (c1 > c2) std::swap(c1, c2);
        // Clipped, not refused: with 10 columns, 8 to 15 becomes 8 to 10, while 12 to 15 does
        // nothing.
        c2 = std::min(c2, maxCols_);
        if (c1 > maxCols_) return;
    }
    if (!todasFilas) {
        if (f2 == Todas) f2 = f1;
        if (f1 > f2) std::swap(f1, f2);
        if (f1 < 1) {   // header rows: cell by cell only
            // A range starting in the header rows is dropped whole if it runs past them, unlike
            // body rows, which are clipped.
            if (f1 < FilaEncabezado || f2 > FilaEncabezado + 1) return;
        } else {
            f2 = std::min(f2, maxFilas_);
            if (f1 > maxFilas_) return;
        }
    }
    // The setting's own format, held while the cells take it (the formats
    // lately made give way to others meanwhile).
    const uint32_t compartido = Compartido(f);
    tablaFormatos_.Retenga(compartido);
    // Releases the hold on leaving by whichever path, an exception included.
    struct Soltar {
        TablaFormatos& t;
        uint32_t i;
        ~Soltar() { t.Suelte(i); }
    } soltar{tablaFormatos_, compartido};
    constexpr int Ultima = std::numeric_limits<int>::max();
    constexpr uint32_t Ninguno = TablaFormatos::Ninguno;
    if (todasCols && todasFilas) {
        formatoGrid_.Aplicar(f);
        // Starts at column 1 and row 1, so the formats of header cells and of column 0 stay.
        for (size_t c = 1; c < cols_.size(); ++c) {
            QuitarAtributos(cols_[c].formato, mascara);
            QuitarEnCeldas(cols_[c].formatos, 1, Ultima, mascara);
        }
        for (auto& [fila, fm] : formatosFila_.Mapa_()) QuitarAtributos(fm, mascara);
    } else if (todasFilas) {
        // Rows with their own setting of these attributes: the column's
        // newer setting wins on their cells.
        std::vector<std::pair<int, uint32_t>> propias;
        // Rows win over columns in Fuente, so without this their older value would hide the new
        // one. Each row's bits are kept to know which attributes its cells must take themselves.
        for (const auto& [fila, fm] : formatosFila_.Mapa_())
            if (fila >= 1 && (fm.fijado & mascara)) propias.emplace_back(fila, fm.fijado);
        for (int c = std::max(c1, 0); c <= c2; ++c) {
            Columna& col = cols_[static_cast<size_t>(c)];
            col.formato.Aplicar(f);
            if (propias.empty()) {
                QuitarEnCeldas(col.formatos, 1, Ultima, mascara);
                continue;
            }
            // One pass over the column's cells and those rows together.
            col.formatos.Reescriba(1, Ultima, [&](const std::vector<FilaFormato>& viejas,
                                                  std::vector<FilaFormato>& nuevas) {
                nuevas.reserve(viejas.size() + propias.size());
                size_t i = 0, j = 0;
                while (i < viejas.size() || j < propias.size()) {
                    // Takes the lower row of the two sorted lists. Cells at 3 and 7 with rows 5
                    // and 7 give 3, 5, 7, and row 7 advances both.
                    const int fila = j == propias.size() || (i < viejas.size() && viejas[i].fila < propias[j].first)
                                         ? viejas[i].fila
                                         : propias[j].first;
                    uint32_t queda = Ninguno;
                    // The cell's old values go first, then it regains only what its row also sets.
                    // If background and font are set and the row has just a background, the cell
                    // takes the background and reads the font from the column.
                    if (i < viejas.size() && viejas[i].fila == fila) queda = SinAtributos(viejas[i++].formato, mascara);
                    if (j < propias.size() && propias[j].first == fila)
                        queda = Combinado(queda, compartido, propias[j++].second);
                    if (queda == Ninguno) continue;
                    tablaFormatos_.Retenga(queda);
                    nuevas.push_back({fila, queda});
                }
            });
        }
    } else if (todasCols) {
        if (f1 < 1) {   // header rows: every column's cells
            // Fuente has no row level for headers, so the setting goes into the cells themselves,
            // column 0 included.
            for (int fila = f1; fila <= f2; ++fila)
                for (size_t c = 0; c < cols_.size(); ++c) AplicarEnCelda(cols_[c].formatos, fila, compartido, ~0u);
        } else {
            // A row already wins over its columns, so only the cells' own attributes need
            // removing.
            for (int fila = f1; fila <= f2; ++fila) formatosFila_[fila].Aplicar(f);
            for (size_t c = 1; c < cols_.size(); ++c) QuitarEnCeldas(cols_[c].formatos, f1, f2, mascara);
        }
    } else {
        for (int c = std::max(c1, 0); c <= c2; ++c) {
            FormatosCeldas& formatos = cols_[static_cast<size_t>(c)].formatos;
            if (f1 == f2) {
                AplicarEnCelda(formatos, f1, compartido, ~0u);
                continue;
            }
            // A block: its rows merged with the column's cells in one pass;
            // cells alike before are alike after.
            formatos.Reescriba(f1, f2, [&](const std::vector<FilaFormato>& viejas, std::vector<FilaFormato>& nuevas) {
                nuevas.reserve(static_cast<size_t>(f2 - f1) + 1);
                size_t k = 0;
                // The last result is reused while the old index repeats: four rows holding none,
                // A, A, none take three merges, this first one included.
                uint32_t antes = Ninguno, despues = Combinado(Ninguno, compartido, ~0u);
                for (int fila = f1; fila <= f2; ++fila) {
                    const uint32_t actual = k < viejas.size() && viejas[k].fila == fila ? viejas[k++].formato : Ninguno;
                    if (actual != antes) {
                        antes = actual;
                        despues = Combinado(actual, compartido, ~0u);
                    }
                    if (despues == Ninguno) continue;
                    // One hold per stored cell, even when many share the same index.
                    tablaFormatos_.Retenga(despues);
                    nuevas.push_back({fila, despues});
                }
            });
        }
    }
    // One signal for the whole grid, whatever the range, and none for an empty grid, whose last
    // index would be negative.
    if (avisos_ && maxFilas_ > 0 && maxCols_ > 0) emit dataChanged(index(0, 0), index(maxFilas_ - 1, maxCols_ - 1));
}

// Numbers borders by the order they are set, repeating the number while colour and style repeat,
// so like borders compare equal and share a format. From zero, red, red, blue, red in one style
// gives 1, 1, 2, 3.
uint32_t ModeloSpread::OrdenDeBorde(const QColor& color, uint8_t estilo) {
    if (orden_ != 0 && estilo == estiloUltimoBorde_ && color == colorUltimoBorde_) return orden_;
    colorUltimoBorde_ = color;
    estiloUltimoBorde_ = estilo;
    return ++orden_;
}

}  // namespace orv
