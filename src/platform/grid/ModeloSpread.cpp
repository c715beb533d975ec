// ModeloSpread.cpp — storage of the grid: values, sizes, joins and the row
// operations that keep them and the formats together (the formats
// themselves: ModeloSpreadFormatos.cpp).
#include "ModeloSpread.h"

#include "FormatoNumero.h"
#include "platform/Entorno.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orv {

namespace {
constexpr int MaximoFilas = 50'000'000;
constexpr int MaximoCols = 16'384;
// Sets each bit from the lowest up to and including AtrContorno: were that bit 8, this gives 15.
// An attribute added above it would fall outside the mask, and the defaults would no longer answer
// for it.
constexpr uint32_t TodosLosAtributos = (AtrContorno << 1) - 1;
}  // namespace

// A block of rows taken out of all columns at once. Extraer fills it and Poner consumes it, and
// OrdenarFilas permutes it in between. Row numbers inside are offsets from the first extracted
// row, so the block can be put down anywhere.
struct ModeloSpread::FilasExtraidas {
    struct PorColumna {
        std::vector<ValorCelda> valores;
        std::vector<std::pair<int, QString>> textos;
        std::vector<std::pair<int, ImagenCelda>> imagenes;
        FormatosExtraidos formatos;
    };
    std::vector<PorColumna> cols;
    std::vector<std::pair<int, Formato>> formatosFila;
    std::vector<std::pair<int, double>> altos;
    std::vector<Union> uniones;   // rows relative to the range's first row
    int n = 0;

    // nuevo[old offset] is the new offset. It must have an entry for each offset in v. The pairs
    // are renumbered in place and not sorted again, so they may leave here out of row order.
    template <typename T>
    static void Remapear(std::vector<std::pair<int, T>>& v, const std::vector<int>& nuevo) {
        for (auto& p : v) p.first = nuevo[static_cast<size_t>(p.first)];
    }
};

ModeloSpread::ModeloSpread(QObject* padre) : QAbstractTableModel(padre) {
    sepDecimal_ = ElEntorno().SeparadorDecimal;
    sepMiles_ = ElEntorno().SeparadorMiles;
    // Defaults carry every attribute, so a look-up always ends on a value.
    formatoGrid_.fijado = TodosLosAtributos;
    formatoGrid_.fondo = QColor(255, 255, 255);
    formatoGrid_.colorTexto = QColor(0, 0, 0);
    formatoGrid_.alinH = AlinIzquierda;
    formatoGrid_.alinV = AlinCentroV;
    // Copied after the grid's defaults are complete, so the header defaults carry every attribute
    // as well.
    formatoEncabezado_ = formatoGrid_;
    formatoEncabezado_.bloqueada = true;
    formatoEncabezado_.fondo = QColor(236, 236, 236);
    formatoEncabezado_.alinH = AlinCentroH;
    formatosRecientes_.fill(TablaFormatos::Ninguno);
    // Column 0 holds the row headers and exists even with no data columns. From here on cols_ has
    // maxCols_ + 1 entries, and a column number is its index.
    cols_.emplace_back(tablaFormatos_);
    cols_[0].ancho = 4.0;
}

// --- size ------------------------------------------------------------------------

void ModeloSpread::FijarMaxFilas(int n) {
    // A count out of range, or equal to the present one, is ignored without notice to the caller.
    if (n < 0 || n > MaximoFilas || n == maxFilas_) return;
    if (avisos_) beginResetModel();
    if (n < maxFilas_) {
        for (Columna& c : cols_) {
            // Text slots hold counted entries of textosFilas, so they are released while the slots
            // still exist. Truncating first would leave those counts raised for good.
            LiberarFilas(c, n + 1, maxFilas_);
            c.valores.Truncar(n);
            c.textos.Truncar(n);
            c.imagenes.Truncar(n);
            c.formatos.Truncar(n);
        }
        formatosFila_.Truncar(n);
        altos_.Truncar(n);
        std::vector<Union> quedan;
        for (Union u : uniones_) {
            // Joins in header rows have rows below 1 and pass through untouched.
            if (u.fila >= 1 && u.fila > n) continue;
            // A join across the new end is trimmed: with n = 10, one on rows 8 to 12 keeps 3 rows.
            // If that leaves a single cell it is dropped below, since a join always covers more
            // than one cell.
            if (u.fila >= 1 && u.fila + u.nFilas - 1 > n) u.nFilas = n - u.fila + 1;
            if (u.nFilas * u.nCols > 1) quedan.push_back(u);
        }
        uniones_.swap(quedan);
    }
    maxFilas_ = n;
    // A column that comes to hold a value in most rows takes its room for
    // them all at once, rather than doubling (and copying) its way there.
    for (Columna& c : cols_) c.valores.Prevea(n);
    if (avisos_) endResetModel();
}

void ModeloSpread::FijarMaxCols(int n) {
    if (n < 0 || n > MaximoCols || n == maxCols_) return;
    if (avisos_) beginResetModel();
    // Index 0 is the row header column, so n data columns need n + 1 entries, and erasing starts
    // at n + 1.
    if (static_cast<size_t>(n) + 1 < cols_.size()) cols_.erase(cols_.begin() + n + 1, cols_.end());
    while (cols_.size() < static_cast<size_t>(n) + 1) cols_.emplace_back(tablaFormatos_);
    // Columns just added have not been told the row count yet.
    for (Columna& c : cols_) c.valores.Prevea(maxFilas_);
    std::vector<Union> quedan;
    for (Union u : uniones_) {
        if (u.col > n) continue;
        // Trimmed like the rows: with n = 5, a join from column 4 that is 3 wide becomes 2 wide.
        if (u.col + u.nCols - 1 > n) u.nCols = n - u.col + 1;
        if (u.nFilas * u.nCols > 1) quedan.push_back(u);
    }
    uniones_.swap(quedan);
    maxCols_ = n;
    if (avisos_) endResetModel();
}

void ModeloSpread::FijarFilasEncabezado(int n) {
    // There is storage for two header rows only, as altoEncabezado_ shows. Lowering the count
    // leaves their texts in place.
    if (n < 0 || n > 2) return;
    filasEncabezado_ = n;
}

// --- values ------------------------------------------------------------------------

bool ModeloSpread::Numero(int col, int fila, double* v) const {
    const Columna* c = Col(col);
    // Only data rows have slots. Header cells, row 0 included, are never numbers here, because
    // PonerNumero stores them as text.
    const ValorCelda* celda = c && fila >= 1 ? c->valores.Buscar(fila) : nullptr;
    if (!celda) return false;
    const double x = celda->v;
    // Empty cells and text cells are both NaN, so this one test rejects the two of them.
    if (std::isnan(x)) return false;
    // v may be null when only the answer matters, as in Vacia.
    if (v) *v = x;
    return true;
}

// Data rows find their text through the index in the slot, header rows in the sparse map by row. A
// number, an empty cell and a column out of range all give an empty string.
QString ModeloSpread::TextoGuardado(int col, int fila) const {
    const Columna* c = Col(col);
    if (!c) return {};
    fila = FilaInterna(fila);
    if (fila >= 1) {
        const ValorCelda* v = c->valores.Buscar(fila);
        return v && v->EsTexto() ? c->textosFilas.Texto(v->IndiceTexto()) : QString();
    }
    const QString* t = c->textos.Buscar(fila);
    return t ? *t : QString();
}

// Gives back one use of the text and empties the slot in the same step, so the same entry cannot
// be released twice. Anything that overwrites or drops a text slot has to pass through here first.
void ModeloSpread::LiberarTexto(Columna& c, ValorCelda& v) {
    if (!v.EsTexto()) return;
    c.textosFilas.Soltar(v.IndiceTexto());
    v = ValorCelda{};
}

void ModeloSpread::LiberarFilas(Columna& c, int desde, int hasta) {
    // A column without texts has nothing to give back, which spares purely numeric columns the
    // walk over their rows.
    if (c.textosFilas.Vacio()) return;
    c.valores.Recorrer(std::max(desde, 1), hasta, [&](int, ValorCelda& v) { LiberarTexto(c, v); });
}

bool ModeloSpread::Vacia(int col, int fila) const {
    return !Numero(col, fila, nullptr) && TextoGuardado(col, fila).isEmpty();
}

void ModeloSpread::PonerNumero(int col, int fila, double v) {
    fila = FilaInterna(fila);
    // NaN marks empty and text cells, so a NaN let in here would be read as one of those.
    // Infinities are refused too.
    if (!CeldaValida(col, fila) || !std::isfinite(v)) return;
    if (fila < 1) {   // header cells hold text
        PonerTexto(col, fila, QString::number(v, 'g', 15));
        return;
    }
    Columna& c = cols_[static_cast<size_t>(col)];
    ValorCelda& celda = c.valores.Celda(fila);
    // The slot holds the only link to its text entry, so the entry is released before the number
    // overwrites it.
    if (celda.EsTexto()) LiberarTexto(c, celda);
    // Negative zero compares equal to 0.0 and is stored as plain zero, so it is not shown as "-0".
    celda.v = v == 0.0 ? 0.0 : v;
    if (avisos_) Avisar(col, fila);
}

void ModeloSpread::PonerTexto(int col, int fila, const QString& t) {
    fila = FilaInterna(fila);
    if (!CeldaValida(col, fila)) return;
    Columna& c = cols_[static_cast<size_t>(col)];
    if (fila < 1) {
        if (t.isEmpty()) c.textos.Borrar(fila);
        else c.textos[fila] = t;
    } else if (t.isEmpty()) {
        // Looks the slot up instead of creating it, so clearing a cell that was never written
        // takes no room.
        if (ValorCelda* celda = c.valores.Buscar(fila)) {
            LiberarTexto(c, *celda);
            *celda = ValorCelda{};
        }
    } else {
        ValorCelda& celda = c.valores.Celda(fila);
        // Writing the text a cell already holds leaves its entry and its count alone.
        if (!celda.EsTexto() || c.textosFilas.Texto(celda.IndiceTexto()) != t) {
            const uint32_t i = c.textosFilas.Tomar(t);
            LiberarTexto(c, celda);
            celda = ValorCelda::DeTexto(i);
        }
    }
    Avisar(col, fila);
}

void ModeloSpread::Vaciar(int col, int fila) { PonerTexto(col, fila, QString()); }

void ModeloSpread::ReservarFilas(int col, int filas) {
    // Rows beyond the grid's end can hold nothing, so the reservation stops at maxFilas_.
    if (Columna* c = Col(col)) c->valores.Reservar(std::min(filas, maxFilas_));
}

bool ModeloSpread::TomeColumna(int col, FilasDensas<ValorCelda>& valores, TextosDistintos& textos) {
    Columna* c = col >= 1 ? Col(col) : nullptr;
    if (!c) return false;
    bool ocupada = false;
    // Slots may exist and still be empty, as after clearing cells, so the contents are compared
    // and not the number of slots.
    c->valores.Recorrer(1, maxFilas_, [&](int, const ValorCelda& v) { ocupada = ocupada || !(v == ValorCelda{}); });
    if (ocupada) return false;
    // Slots and texts change hands together, because the indices in the slots mean something only
    // in their own list. The caller's two containers are then cleared and come back empty.
    std::swap(c->valores, valores);
    std::swap(c->textosFilas, textos);
    valores.Limpiar();
    textos.Limpiar();
    // The incoming table may be longer than the grid. Its extra rows release their texts before
    // being cut off, with an open upper bound because its length is not known here.
    LiberarFilas(*c, maxFilas_ + 1, std::numeric_limits<int>::max());
    c->valores.Truncar(maxFilas_);
    // These slots did not come through PonerNumero, so its rules are applied now: infinities and
    // NaNs that carry no text become empty cells, and -0 becomes 0.
    c->valores.Recorrer(0, maxFilas_, [](int, ValorCelda& v) {
        if (v.EsTexto()) return;
        if (!std::isfinite(v.v)) v = ValorCelda{};
        else if (v.v == 0.0) v.v = 0.0;
    });
    // With no rows the last index would be row -1, hence the test. Model indexes are one less than
    // grid rows and columns.
    if (avisos_ && maxFilas_ > 0) emit dataChanged(index(0, col - 1), index(maxFilas_ - 1, col - 1));
    return true;
}

// Looks at the column or grid type first, then at the cells' own formats, then at the rows'. A
// number format counts even where a more specific level covers it, so true means possible, not
// certain.
bool ModeloSpread::NumeroPosible(int col) const {
    const Columna* c = Col(col);
    if (!c) return false;
    auto numero = [](const Formato& f) { return (f.fijado & AtrTipo) && f.tipo == TipoCelda::Numero; };
    if (((c->formato.fijado & AtrTipo) ? c->formato : formatoGrid_).tipo == TipoCelda::Numero) return true;
    if (c->formatos.Alguna(1, std::numeric_limits<int>::max(),
                           [&](uint32_t f) { return numero(tablaFormatos_[f]); }))
        return true;
    for (const auto& [fila, f] : formatosFila_.Mapa_())
        if (fila >= 1 && numero(f)) return true;
    return false;
}

void ModeloSpread::FijarSeparadores(QChar decimal, QChar miles) {
    // Equal separators would make a number's text ambiguous. A null thousands separator is
    // accepted, a null decimal one is not.
    if (decimal.isNull() || decimal == miles) return;
    sepDecimal_ = decimal;
    sepMiles_ = miles;
}

QString ModeloSpread::TextoMostrado(int col, int fila) const {
    fila = FilaInterna(fila);
    if (!CeldaValida(col, fila)) return {};
    double v = 0;
    const bool esNumero = Numero(col, fila, &v);
    if (fila < 1) return TextoGuardado(col, fila);
    if (col == 0) {
        const QString t = TextoGuardado(col, fila);
        // A row header shows its own number or text first. Only one without either falls back to
        // the row number: row 7 shows "7" with numerosEnFilas_ on and nothing with it off.
        if (!t.isEmpty() || !numerosEnFilas_) return esNumero ? QString::number(v, 'g', 15) : t;
        return esNumero ? QString::number(v, 'g', 15) : QString::number(fila);
    }
    const Formato& f = Fuente(col, fila, AtrTipo);
    switch (f.tipo) {
    case TipoCelda::Numero: {
        // A text in a number cell is read with the grid's separators and shown formatted. With a
        // decimal comma, "12,5" is taken as 12.5. Text that cannot be read shows as nothing,
        // though TextoGuardado still returns it.
        if (!esNumero) {
            const QString t = TextoGuardado(col, fila);
            if (t.isEmpty() || !InterpretarNumero(t, sepDecimal_, sepMiles_, &v)) return {};
        }
        return FormatearNumero(v, f.numero.decimales, sepDecimal_, sepMiles_, f.numero.mostrarMiles);
    }
    case TipoCelda::Casilla: {
        // Any number other than zero counts as checked, but of the texts only "1", with
        // surrounding blanks ignored.
        if (esNumero) return v != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
        return TextoGuardado(col, fila).trimmed() == QLatin1String("1") ? QStringLiteral("1")
                                                                          : QStringLiteral("0");
    }
    default:
        if (esNumero) {
            QString s = QString::number(v, 'g', 15);
            // QString::number always writes a point, so it is exchanged for the grid's separator:
            // 2.5 shows as "2,5" under a decimal comma. No thousands separators are added here.
            if (sepDecimal_ != QLatin1Char('.')) s.replace(QLatin1Char('.'), sepDecimal_);
            return s;
        }
        return TextoGuardado(col, fila);
    }
}

bool ModeloSpread::NumeroMostrado(int col, int fila, double* v) const {
    fila = FilaInterna(fila);
    if (col < 1 || fila < 1 || !CeldaValida(col, fila)) return false;
    double x = 0;
    // A number cell that holds text gives false here, even where TextoMostrado could read that
    // text as a number. The result is written to v only on success.
    if (!Numero(col, fila, &x)) return false;
    const Formato& f = Fuente(col, fila, AtrTipo);
    if (f.tipo != TipoCelda::Numero) return false;
    double r = 0;
    if (!NumeroDelTextoMostrado(x, f.numero.decimales, r)) return false;
    if (v) *v = r;
    return true;
}

// --- sizes -------------------------------------------------------------------------

double ModeloSpread::AnchoColumna(int col) const {
    const Columna* c = Col(col);
    return c ? c->ancho : 0.0;
}

void ModeloSpread::FijarAnchoColumna(int col, double ancho) {
    if (!std::isfinite(ancho) || ancho < 0 || ancho > 1000) return;
    if (col == Todas) {
        // Starts at 1: setting every column leaves the row header column at its own width.
        for (size_t c = 1; c < cols_.size(); ++c) cols_[c].ancho = ancho;
    } else if (Columna* c = Col(col)) {
        c->ancho = ancho;
    }
}

bool ModeloSpread::ColumnaOculta(int col) const {
    const Columna* c = Col(col);
    return c && c->oculta;
}

void ModeloSpread::OcultarColumna(int col, bool oculta) {
    if (Columna* c = Col(col)) c->oculta = oculta;
}

bool ModeloSpread::AnchoSegunTexto(int col) const {
    const Columna* c = Col(col);
    return c && c->anchoSegunTexto;
}

void ModeloSpread::FijarAnchoSegunTexto(int col, bool si) {
    if (Columna* c = Col(col)) c->anchoSegunTexto = si;
}

uint64_t ModeloSpread::VersionTextos(int col) const {
    const Columna* c = Col(col);
    return c ? c->textosFilas.Version() : 0;
}

double ModeloSpread::AltoFila(int fila) const {
    fila = FilaInterna(fila);
    // The header rows are tested before the range check below, which would otherwise give them
    // height 0.
    if (fila == FilaEncabezado) return altoEncabezado_[0];
    if (fila == FilaEncabezado + 1) return altoEncabezado_[1];
    if (fila < 1 || fila > maxFilas_) return 0.0;
    const double* a = altos_.Buscar(fila);
    return a ? *a : altoDefecto_;
}

void ModeloSpread::FijarAltoFila(int fila, double alto) {
    if (!std::isfinite(alto) || alto < 0 || alto > AltoMaximoFilaGrid) return;
    fila = FilaInterna(fila);
    // The new default replaces every individual height, so the rows are uniform again. Header
    // heights are kept apart and do not change.
    if (fila == Todas) {
        altoDefecto_ = alto;
        altos_.Limpiar();
    } else if (fila == FilaEncabezado || fila == FilaEncabezado + 1) {
        altoEncabezado_[fila - FilaEncabezado] = alto;
    } else if (fila >= 1 && fila <= maxFilas_) {
        // A height equal to the default is not stored, so altos_ lists only rows that differ and
        // AltosUniformes can answer from its being empty.
        if (alto == altoDefecto_) altos_.Borrar(fila);
        else altos_[fila] = alto;
    }
}

// --- joined cells ------------------------------------------------------------------

bool ModeloSpread::AgregarUnion(int col, int fila, int nCols, int nFilas) {
    fila = FilaInterna(fila);
    if (nCols < 1 || nFilas < 1 || col < 0 || col + nCols - 1 > maxCols_) return false;
    if (fila < 1) {
        // A header join has to fit within the two header rows. It cannot reach down into the data
        // rows.
        if (fila < FilaEncabezado || fila + nFilas - 1 > FilaEncabezado + 1) return false;
    } else if (fila + nFilas - 1 > maxFilas_) {
        return false;
    }
    const Union nueva{col, fila, nCols, nFilas};
    // Two joins overlap when they meet in both directions. Ends are exclusive, so neighbours do
    // not count: columns 1 and 2 against a join starting at column 3 gives 3 < 3, which is false.
    auto solapa = [&](const Union& u) {
        return u.col < nueva.col + nueva.nCols && nueva.col < u.col + u.nCols &&
               u.fila < nueva.fila + nueva.nFilas && nueva.fila < u.fila + u.nFilas;
    };
    // A request for a single cell is passed on too, with the flag false, and still returns true.
    ordenUniones_.Reemplace(uniones_, nueva, fila, nFilas, nCols * nFilas > 1, [](const Union& u) { return u.fila; },
                            solapa);
    return true;
}

void ModeloSpread::QuitarUnion(int col, int fila) {
    fila = FilaInterna(fila);
    // Matches the upper left cell of the join only. Naming another cell it covers removes nothing;
    // UnionEn finds the join from any of its cells.
    uniones_.erase(std::remove_if(uniones_.begin(), uniones_.end(),
                                  [&](const Union& u) { return u.col == col && u.fila == fila; }),
                   uniones_.end());
}

// The pointer refers into uniones_, so it does not outlive the next change to the joins.
const Union* ModeloSpread::UnionEn(int col, int fila) const {
    fila = FilaInterna(fila);
    for (const Union& u : uniones_)
        if (u.Contiene(col, fila)) return &u;
    return nullptr;
}

// A positive n means rows inserted at en, a negative one rows deleted from en on. Header joins
// stay as they are.
void ModeloSpread::DesplazarUniones(int en, int n) {
    std::vector<Union> quedan;
    for (Union u : uniones_) {
        if (u.fila >= 1) {
            if (n > 0) {
                // Inserting 2 rows at 5 moves a join on rows 5 to 7 to rows 7 to 9. Inserting them
                // at 6 stretches it to rows 5 to 9.
                if (u.fila >= en) u.fila += n;
                else if (en < u.fila + u.nFilas) u.nFilas += n;   // insertion inside the join
            } else {
                const int borrados = -n;
                const int finB = en + borrados - 1;
                const int finU = u.fila + u.nFilas - 1;
                // The overlap is measured before u.fila changes. Deleting rows 4 to 6 under a join
                // on 5 to 9 gives an overlap of 2; the join then starts at 4 with 3 rows, which
                // are the old rows 7 to 9.
                const int solapeIni = std::max(u.fila, en), solapeFin = std::min(finU, finB);
                const int solape = std::max(0, solapeFin - solapeIni + 1);
                if (u.fila > finB) u.fila -= borrados;
                else if (u.fila >= en) u.fila = en;
                u.nFilas -= solape;
                if (u.nFilas <= 0) continue;
            }
            // Insertion may push a join past the last row: it is dropped if it starts there and
            // trimmed if it only ends there.
            if (u.fila > maxFilas_) continue;
            u.nFilas = std::min(u.nFilas, maxFilas_ - u.fila + 1);
        }
        if (u.nFilas * u.nCols > 1) quedan.push_back(u);
    }
    uniones_.swap(quedan);
    ordenUniones_.Desordene();   // joins may have grown
}

// --- row operations ----------------------------------------------------------------

bool ModeloSpread::InsertarFilas(int en, int n) {
    if (en < 1 || en > maxFilas_ || n < 1) return false;
    // Limits the count to the rows from en to the end: with 10 rows, inserting 5 at row 9 inserts
    // 2.
    n = std::min(n, maxFilas_ - en + 1);
    if (avisos_) beginResetModel();
    for (Columna& c : cols_) {
        // Must come before Insertar, while these rows still have their old numbers. With 10 rows
        // and n = 2 they are rows 9 and 10.
        LiberarFilas(c, maxFilas_ - n + 1, maxFilas_);   // the rows pushed past the end
        c.valores.Insertar(en, n);
        c.valores.Truncar(maxFilas_);
        c.textos.Insertar(en, n);
        c.textos.Truncar(maxFilas_);
        c.imagenes.Insertar(en, n);
        c.imagenes.Truncar(maxFilas_);
        c.formatos.Insertar(en, n);
        c.formatos.Truncar(maxFilas_);
    }
    formatosFila_.Insertar(en, n);
    formatosFila_.Truncar(maxFilas_);
    altos_.Insertar(en, n);
    altos_.Truncar(maxFilas_);
    DesplazarUniones(en, n);
    if (avisos_) endResetModel();
    return true;
}

bool ModeloSpread::EliminarFilas(int en, int n) {
    if (en < 1 || en > maxFilas_ || n < 1) return false;
    n = std::min(n, maxFilas_ - en + 1);
    if (avisos_) beginResetModel();
    for (Columna& c : cols_) {
        // Releases the texts first, since Eliminar moves later rows into these places. The row
        // count stays the same, so the grid gains empty rows at its end.
        LiberarFilas(c, en, en + n - 1);
        c.valores.Eliminar(en, n);
        c.textos.Eliminar(en, n);
        c.imagenes.Eliminar(en, n);
        c.formatos.Eliminar(en, n);
    }
    formatosFila_.Eliminar(en, n);
    altos_.Eliminar(en, n);
    DesplazarUniones(en, -n);
    if (avisos_) endResetModel();
    return true;
}

// Takes the rows out and leaves the other rows where they are. Text slots leave with their indices
// and their counts unchanged, so the caller must put them back into the same columns or have
// released them beforehand.
ModeloSpread::FilasExtraidas ModeloSpread::Extraer(int desde, int hasta) {
    FilasExtraidas e;
    e.n = hasta - desde + 1;
    e.cols.resize(cols_.size());
    for (size_t c = 0; c < cols_.size(); ++c) {
        e.cols[c].valores = cols_[c].valores.Extraer(desde, hasta);
        e.cols[c].textos = cols_[c].textos.Extraer(desde, hasta);
        e.cols[c].imagenes = cols_[c].imagenes.Extraer(desde, hasta);
        e.cols[c].formatos = cols_[c].formatos.Extraer(desde, hasta);
    }
    e.formatosFila = formatosFila_.Extraer(desde, hasta);
    e.altos = altos_.Extraer(desde, hasta);
    std::vector<Union> quedan;
    for (const Union& u : uniones_) {
        const bool dentro = u.fila >= desde && u.fila + u.nFilas - 1 <= hasta;
        // Asks for a row of 1 or more so that header joins are never taken as touched.
        const bool toca = u.fila <= hasta && u.fila + u.nFilas - 1 >= desde && u.fila >= 1;
        if (dentro) e.uniones.push_back({u.col, u.fila - desde, u.nCols, u.nFilas});
        else if (!toca) quedan.push_back(u);   // a join cut by the range is undone
    }
    uniones_.swap(quedan);
    return e;
}

// Expects the destination rows to have been emptied by Extraer or released before. Column c of the
// block goes back to column c, where the indices in its text slots are valid.
void ModeloSpread::Poner(int destino, FilasExtraidas&& e) {
    for (size_t c = 0; c < cols_.size() && c < e.cols.size(); ++c) {
        cols_[c].valores.Poner(destino, std::move(e.cols[c].valores));
        cols_[c].textos.Poner(destino, std::move(e.cols[c].textos));
        cols_[c].imagenes.Poner(destino, std::move(e.cols[c].imagenes));
        cols_[c].formatos.Poner(destino, std::move(e.cols[c].formatos));
    }
    formatosFila_.Poner(destino, std::move(e.formatosFila));
    altos_.Poner(destino, std::move(e.altos));
    for (Union u : e.uniones) {
        // Turns the offset back into a row: offset 2 put down at row 20 becomes row 22.
        u.fila += destino;
        uniones_.push_back(u);
    }
    ordenUniones_.Desordene();
}

bool ModeloSpread::MoverFilas(int desde, int hasta, int destino) {
    if (desde < 1 || hasta < desde || hasta > maxFilas_) return false;
    const int n = hasta - desde + 1;
    if (destino < 1 || destino + n - 1 > maxFilas_) return false;
    if (destino == desde) return true;
    if (avisos_) beginResetModel();
    FilasExtraidas origen = Extraer(desde, hasta);
    // The source is already out, so where the ranges overlap only the texts being replaced are
    // released. Moving rows 3 to 5 to row 4 frees the texts of row 6 alone, and row 3 ends up
    // empty.
    for (Columna& c : cols_) LiberarFilas(c, destino, destino + n - 1);
    Extraer(destino, destino + n - 1);   // what stood there is replaced
    Poner(destino, std::move(origen));
    if (avisos_) endResetModel();
    return true;
}

bool ModeloSpread::IntercambiarFilas(int desde, int hasta, int destino) {
    if (desde < 1 || hasta < desde || hasta > maxFilas_) return false;
    const int n = hasta - desde + 1;
    if (destino < 1 || destino + n - 1 > maxFilas_) return false;
    if (destino == desde) return true;
    // With 3 rows, ranges starting at 2 and 4 share row 4, which would have to go to two places.
    if (std::abs(destino - desde) < n) return false;   // overlapping ranges cannot swap
    if (avisos_) beginResetModel();
    // Both blocks are out before either is put down, so neither overwrites the other. Every slot
    // returns to its column, and no text has to be released.
    FilasExtraidas a = Extraer(desde, hasta);
    FilasExtraidas b = Extraer(destino, destino + n - 1);
    Poner(destino, std::move(a));
    Poner(desde, std::move(b));
    if (avisos_) endResetModel();
    return true;
}

// Clears values, texts and pictures, and with soloDatos false the formats of cells too. Whole
// columns also lose their column format. Row formats, heights and joins stay in every case.
void ModeloSpread::LimpiarRango(int c1, int f1, int c2, int f2, bool soloDatos) {
    if (c1 == Todas) { c1 = 0; c2 = maxCols_; }
    if (c2 == Todas) c2 = c1;
    if (c1 > c2) std::swap(c1, c2);
    c1 = std::max(c1, 0);
    c2 = std::min(c2, maxCols_);
    const bool todasFilas = f1 == Todas;
    if (!todasFilas) {
        f1 = FilaInterna(f1);
        f2 = f2 == Todas ? f1 : FilaInterna(f2);
        if (f1 > f2) std::swap(f1, f2);
        f2 = std::min(f2, maxFilas_);
    }
    if (avisos_) beginResetModel();
    for (int c = c1; c <= c2; ++c) {
        Columna& col = cols_[static_cast<size_t>(c)];
        if (todasFilas) {
            // Slots and texts are emptied together, so the texts need no release one by one.
            col.valores.Limpiar();
            col.textosFilas.Limpiar();
            col.textos.Truncar(0);
            col.imagenes.Truncar(0);
            if (!soloDatos) { col.formatos.Truncar(0); col.formato.fijado = 0; }
            continue;
        }
        for (int f = f1; f <= f2; ++f) {
            // A range from a header row into the data may run through numbers that name no cell.
            if (!CeldaValida(c, f)) continue;
            if (ValorCelda* v = f >= 1 ? col.valores.Buscar(f) : nullptr) {
                LiberarTexto(col, *v);
                *v = ValorCelda{};
            }
            col.textos.Borrar(f);
            col.imagenes.Borrar(f);
        }
        if (!soloDatos) col.formatos.Borrar(f1, f2);
    }
    if (avisos_) endResetModel();
}

bool ModeloSpread::OrdenarFilas(int f1, int f2, int colClave, bool ascendente) {
    if (f1 < 1 || f2 < f1 || f2 > maxFilas_ || !Col(colClave)) return false;
    const int n = f2 - f1 + 1;
    std::vector<int> orden(static_cast<size_t>(n));
    std::iota(orden.begin(), orden.end(), 0);
    // Returns whether the row sorts as a number. A stored number is used as it is; otherwise the
    // shown text is tried, so a text that reads as a number sorts among the numbers.
    auto clave = [&](int i, double* v, QString* t) {
        if (Numero(colClave, f1 + i, v)) return true;
        *t = TextoMostrado(colClave, f1 + i);
        return InterpretarNumero(*t, sepDecimal_, sepMiles_, v);
    };
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        double va = 0, vb = 0;
        QString ta, tb;
        bool na = clave(a, &va, &ta), nb = clave(b, &vb, &tb);
        // Descending order swaps the operands instead of negating the result. Equal rows then
        // still compare false both ways, as std::stable_sort requires, and keep their order. Texts
        // come before numbers in this direction.
        if (!ascendente) { std::swap(va, vb); std::swap(ta, tb); std::swap(na, nb); }
        if (na && nb) return va < vb;
        if (na != nb) return na;   // numbers before texts
        return QString::localeAwareCompare(ta, tb) < 0;
    });
    std::vector<int> nuevo(static_cast<size_t>(n));
    // orden tells which old row goes to each place; nuevo is its inverse, the new place of each
    // old row. From orden {2, 0, 1} comes nuevo {1, 2, 0}.
    for (int i = 0; i < n; ++i) nuevo[static_cast<size_t>(orden[static_cast<size_t>(i)])] = i;
    if (avisos_) beginResetModel();
    // Only now, because the comparisons above read the cells from the grid and extraction empties
    // them.
    FilasExtraidas e = Extraer(f1, f2);
    for (auto& pc : e.cols) {
        // Extraction may give fewer than n slots, so the sorted column starts as n empty cells and
        // only the slots received are placed.
        std::vector<ValorCelda> v(static_cast<size_t>(n));
        for (size_t i = 0; i < pc.valores.size(); ++i) v[static_cast<size_t>(nuevo[i])] = pc.valores[i];
        pc.valores.swap(v);
        FilasExtraidas::Remapear(pc.textos, nuevo);
        FilasExtraidas::Remapear(pc.imagenes, nuevo);
        FilasExtraidas::Remapear(pc.formatos.filas, nuevo);
    }
    FilasExtraidas::Remapear(e.formatosFila, nuevo);
    FilasExtraidas::Remapear(e.altos, nuevo);
    e.uniones.clear();   // joins do not survive a sort
    Poner(f1, std::move(e));
    if (avisos_) endResetModel();
    return true;
}

// --- notices and the table-model face -----------------------------------------------

void ModeloSpread::Avisar(int col, int fila) {
    // Header cells have no index in the table model, so changes to them are not announced here.
    if (!avisos_ || col < 1 || fila < 1) return;
    const QModelIndex i = index(fila - 1, col - 1);
    emit dataChanged(i, i);
}

void ModeloSpread::FijarAvisos(bool activos) {
    // Room is given back only when notices go from off to on. Nothing is announced for changes
    // made meanwhile; AvisarTodo does that.
    if (activos && !avisos_)
        for (Columna& c : cols_) c.valores.AjustarCapacidad();
    avisos_ = activos;
}

void ModeloSpread::AvisarTodo() {
    // An empty reset makes attached views read everything again. It is sent even while avisos_ is
    // off.
    beginResetModel();
    endResetModel();
}

// A table has no rows under a cell, so a valid parent gets 0, as Qt expects of table models.
int ModeloSpread::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : maxFilas_; }
int ModeloSpread::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : maxCols_; }

QVariant ModeloSpread::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    const int col = i.column() + 1, fila = i.row() + 1;
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return TextoMostrado(col, fila);
    case Qt::BackgroundRole: return Fuente(col, fila, AtrFondo).fondo;
    case Qt::ForegroundRole: return Fuente(col, fila, AtrColorTexto).colorTexto;
    case Qt::FontRole: return Fuente(col, fila, AtrFuente).fuente;
    case Qt::CheckStateRole:
        // Other cell types return an invalid value, so views draw no check box for them.
        if (Tipo(col, fila) != TipoCelda::Casilla) return {};
        return TextoMostrado(col, fila) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole: {
        const QImage img = Imagen(col, fila);
        return img.isNull() ? QVariant() : QVariant(img);
    }
    default: return {};
    }
}

QVariant ModeloSpread::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (rol != Qt::DisplayRole) return {};
    // Row headings come from column 0, with its fallback to the row number. Column headings below
    // join the texts of the header rows in use with a space, skipping empty ones.
    if (o == Qt::Vertical) return TextoMostrado(0, seccion + 1);
    QStringList partes;
    for (int h = 0; h < filasEncabezado_; ++h) {
        const QString t = TextoGuardado(seccion + 1, FilaEncabezado + h);
        if (!t.isEmpty()) partes << t;
    }
    return partes.join(QLatin1Char(' '));
}

}  // namespace orv
