// Spread.cpp — the grid widget's program interface: sizes, values, formats,
// joins, row operations, the active cell and selection, and the geometry
// that turns rows and columns into viewport pixels.  Painting lives in
// SpreadPintura.cpp, mouse, keyboard, focus and editing in SpreadEntrada.cpp.
#include "Spread.h"

#include "FormatoNumero.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <memory>

namespace orv {

Spread::Spread(QWidget* padre) : QAbstractScrollArea(padre) {
    modelo_ = new ModeloSpread(this);
    modelo_->FijarMaxCols(10);
    modelo_->FijarMaxFilas(100);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar ranges come from row and column sizes in pixels, and those need the character width
    // and the dpi set here, so this goes before ActualizarBarras.
    ActualizarUnidades();
    // A picture read off the interface thread arrived: its cell is drawn.
    connect(modelo_, &ModeloSpread::FotoLista, this, [this](int col, int fila) {
        // A picture arriving while drawing is off needs nothing here: SetReDraw(true) ends by
        // repainting the whole view.
        if (!redibujo_) return;
        const QRect r = CellRect(col, fila);
        if (!r.isEmpty()) viewport()->update(r);
    });
    // The signal belongs to the whole application, so it also comes for focus changes between
    // widgets that have nothing to do with this grid. The handle is kept for the destructor to
    // cut.
    conexionFoco_ = connect(qApp, &QApplication::focusChanged, this,
                            [this](QWidget* a, QWidget* b) { FocoCambiado(a, b); });
    ActualizarBarras();
}

// Qt would drop the connection only in ~QObject, after this class's members are gone. ~QWidget can
// still move the focus before that, and FocoCambiado would then run on a half-destroyed grid.
Spread::~Spread() { disconnect(conexionFoco_); }

// --- rows, columns, headers and sizes ----------------------------------------------

void Spread::SetMaxRows(int filas) {
    if (filas < 0 || filas == MaxRows()) return;
    // The edit ends while its row still exists in the model; it is cancelled even if the model
    // then refuses the new count.
    if (editor_ && edFila_ > filas) CancelarEdicion();
    modelo_->FijarMaxFilas(filas);
    if (filas != MaxRows()) return;   // refused
    // The active row stays at least 1 even with no rows: from row 80, a count of 50 gives 50 and a
    // count of 0 gives 1.
    activaFila_ = std::clamp(activaFila_, 1, std::max(1, filas));
    // Only a selection that starts past the new end is dropped; one that starts inside keeps its
    // bounds.
    if (haySeleccion_ && selF1_ > filas) ClearSelection();
    Refrescar();
}

void Spread::SetMaxCols(int cols) {
    if (cols < 0 || cols == MaxCols()) return;
    if (editor_ && edCol_ > cols) CancelarEdicion();
    modelo_->FijarMaxCols(cols);
    // The model may refuse the count, as in SetMaxRows; the active cell and the frozen columns
    // then stay as they were.
    if (cols != MaxCols()) return;
    activaCol_ = std::clamp(activaCol_, 1, std::max(1, cols));
    // ActualizarBarras takes MaxCols() minus the frozen columns as the number that scroll, so the
    // frozen count must not pass the total.
    colsCongeladas_ = std::min(colsCongeladas_, cols);
    Refrescar();
}

void Spread::SetColHeaderRows(int filas) {
    // What changes sizes goes through Refrescar and not a plain update(), because the ranges of
    // the scroll bars depend on them too.
    modelo_->FijarFilasEncabezado(filas);
    Refrescar();
}

void Spread::SetRowHeadersShow(bool si) {
    encFilasVisibles_ = si;
    Refrescar();
}

void Spread::SetRowHeaderNumbers(bool si) {
    modelo_->FijarNumerosEnFilas(si);
    Refrescar();
}

void Spread::SetColsFrozen(int n) {
    if (n < 0 || n > MaxCols()) return;
    // Set before the bar moves: a change of its value runs scrollContentsBy at once, and that
    // computes primeraCol_ from the frozen count.
    colsCongeladas_ = n;
    horizontalScrollBar()->setValue(0);
    // A bar already at 0 emits nothing when set to 0, so the first scrolling column is also set by
    // hand.
    primeraCol_ = n + 1;
    Refrescar();
}

void Spread::SetColWidth(int col, double ancho) {
    modelo_->FijarAnchoColumna(col, ancho);
    Refrescar();
}

void Spread::SetRowHeight(int fila, double alto) {
    modelo_->FijarAltoFila(fila, alto);
    Refrescar();
}

void Spread::SetColHidden(int col, bool oculta) {
    modelo_->OcultarColumna(col, oculta);
    Refrescar();
}

void Spread::SetColWidthFitsText(int col, bool si) {
    modelo_->FijarAnchoSegunTexto(col, si);
    Refrescar();
}

int Spread::ColWidthPixels(int col) const {
    // Column 0 is the row headers: it has a width like the others, and is also zero pixels wide
    // while those headers are not shown.
    if (col < 0 || col > MaxCols() || modelo_->ColumnaOculta(col)) return 0;
    if (col == 0 && !encFilasVisibles_) return 0;
    const double u = modelo_->AnchoColumna(col);
    // A width of zero gives no pixels at all, not even the 6 of padding added below, and its texts
    // do not widen it.
    if (u <= 0) return 0;
    // The model keeps widths in characters, counted as the digit 0 of the grid's font: 10
    // characters of 7 pixels give 70 + 6 = 76.
    const int propio = static_cast<int>(std::lround(u * pxPorCaracter_)) + 6;
    // AnchoTextosPixels gives 0 for a column that does not fit its texts, which leaves the
    // column's own width.
    const int px = std::max(propio, AnchoTextosPixels(col));
    // A positive wrap width limits how far texts widen the column, but does not take it below its
    // own width: with 76 of its own, texts of 200 and a limit of 120 the result is 120; with a
    // limit of 50 it is 76.
    if (const int tope = ColWrapWidth(col); tope > 0) return std::min(px, std::max(propio, tope));
    return px;
}

// The advances of the lines measured, by font, kept until control returns
// to the event loop: measuring a text (shaping it) costs far more than
// looking it up, and the grids a screen fills together show the same
// labels in several columns.  The progress painted between those fills
// turns the loop without returning to it, so the measures stay through the
// whole step (a deferred deletion waits for that return where a timer
// would fire at the first painting).  Nothing stays once the work that
// measured is done.
struct AnchosMedidos : QObject {
    struct EnFuente {
        QFont fuente;
        QHash<QString, qreal> anchos;
    };
    // Searched from the start by font, since QFont equality is all that is needed for the few
    // fonts a screen uses at once.
    std::vector<EnFuente> fuentes;

    // The reference points into an element of the vector: asking for another font may add one and
    // move them, and the deferred deletion ends them too. Use it within the call that asked for
    // it, before asking again.
    QHash<QString, qreal>& De(const QFont& f) {
        for (EnFuente& e : fuentes)
            if (e.fuente == f) return e.anchos;
        fuentes.push_back({f, {}});
        return fuentes.back().anchos;
    }
    static AnchosMedidos& Comunes() {
        // QPointer turns null by itself when the deferred deletion happens, so the next measure
        // starts a new, empty table. One table serves the grids of the whole process without any
        // lock, which ties it to the interface thread.
        static QPointer<AnchosMedidos> comunes;
        if (!comunes) {
            comunes = new AnchosMedidos;
            // Without an application object there is no event loop to return to, so no deletion is
            // asked for and the table stays.
            if (QCoreApplication::instance()) comunes->deleteLater();
        }
        return *comunes;
    }
};

int Spread::AnchoTextosPixels(int col) const {
    if (!modelo_->AnchoSegunTexto(col)) return 0;
    // The cache grows on demand and is indexed by the column number itself, with place 0 for the
    // row headers.
    if (anchosTexto_.size() <= static_cast<size_t>(col)) anchosTexto_.resize(static_cast<size_t>(col) + 1);
    AnchoTextos& a = anchosTexto_[static_cast<size_t>(col)];
    // The width is measured again only when the model's version for the column differs from the
    // one noted. A change of font does not go through this number: FijarFormato and
    // ActualizarUnidades clear the cache for that.
    const uint64_t version = modelo_->VersionTextos(col);
    if (a.version == version) return a.px;
    // The widest line of the column's distinct texts in its cells' font,
    // plus the margins the painter keeps (3 pixels left, 4 right) and one
    // pixel for the rounding of the advance.
    const QFont fuente = CellFont(col, 1);
    // The font of row 1 measures the whole column.
    const QFontMetricsF fm(fuente);
    // Looked up once for the whole walk; nothing below asks for another font, so the reference
    // holds until the end.
    QHash<QString, qreal>& medidos = AnchosMedidos::Comunes().De(fuente);
    // The room kept stays bounded: past this many lines, the rest are
    // measured without being kept.
    constexpr qsizetype kMaximoMedidos = 1 << 18;
    double ancho = 0;
    modelo_->ParaCadaTexto(col, [&](const QString& t) {
        auto mida = [&](const QString& linea) {
            // The lookup comes before the measure, so a label already seen, in this column or in
            // another grid with the same font, is not shaped again.
            if (const auto i = medidos.constFind(linea); i != medidos.constEnd()) return *i;
            const qreal w = fm.horizontalAdvance(linea);
            // Raw characters are kept as a copy of their own: their owner
            // may change them once its strings are gone, and a key that
            // changed would answer for its new characters with the old
            // measure.
            if (medidos.size() < kMaximoMedidos)
                medidos.insert(linea.capacity() > 0 || linea.isEmpty() ? linea : QString(linea.constData(), linea.size()), w);
            return w;
        };
        // The usual text of one line is looked up as it is, without the copy that splitting makes.
        if (!t.contains(QLatin1Char('\n'))) {
            ancho = std::max(ancho, mida(t));
            return;
        }
        // The widest line counts, not the whole text: "ab\nabcd" asks for the width of "abcd".
        // toString gives each line characters of its own, fit to be kept as a key.
        for (const QStringView linea : QStringView(t).split(u'\n')) ancho = std::max(ancho, mida(linea.toString()));
    });
    a.version = version;
    // The 8 are the 3 + 4 margins and the pixel for rounding: an advance of 92.3 gives 93 + 8 =
    // 101. A column with no text to measure gives 0 and falls back to its own width.
    a.px = ancho > 0 ? static_cast<int>(std::ceil(ancho)) + 8 : 0;
    return a.px;
}

void Spread::TextoCambiado(int col) {
    // With drawing off nothing is queued, since SetReDraw(true) refreshes anyway. With a refresh
    // already pending, further changes join it: a loop that fills a thousand cells measures the
    // column once, not a thousand times.
    if (!modelo_->AnchoSegunTexto(col) || !redibujo_ || refrescoPendiente_) return;
    refrescoPendiente_ = true;
    // Queued, it runs once control is back in the event loop; with the grid as context, Qt drops
    // the call if the grid is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before refreshing, so that a text changed from here on can queue a refresh
            // of its own.
            refrescoPendiente_ = false;
            Refrescar();
        },
        Qt::QueuedConnection);
}

int Spread::RowHeightPixels(int fila) const {
    fila = ModeloSpread::FilaInterna(fila);
    // Rows below 1 are headers, counted upwards from FilaEncabezado; one past the number of header
    // rows has no height.
    if (fila < 1 && fila - FilaEncabezado >= ColHeaderRows()) return 0;
    // Heights are kept in points, 72 to the inch: 15 points at 96 dpi are 20 pixels.
    return static_cast<int>(std::lround(modelo_->AltoFila(fila) * dpiY_ / 72.0));
}

// --- values --------------------------------------------------------------------------

void Spread::SetText(int col, int fila, const QString& texto) {
    if (!modelo_->CeldaValida(col, fila)) return;
    // The edit open on this same cell is dropped, so that it does not later write its old contents
    // over the new value. This happens even when the text is then refused as no number.
    if (editor_ && col == edCol_ && ModeloSpread::FilaInterna(fila) == edFila_) CancelarEdicion();
    // A blank text is let through to a number cell as text, which is how its value is emptied;
    // other texts must read as a number with the grid's separators.
    if (fila >= 1 && col >= 1 && modelo_->Tipo(col, fila) == TipoCelda::Numero && !texto.trimmed().isEmpty()) {
        double v = 0;
        // A text that is no number leaves a number cell as it was.
        if (!InterpretarNumero(texto, modelo_->SeparadorDecimal(), modelo_->SeparadorMiles(), &v)) return;
        modelo_->PonerNumero(col, fila, v);
    } else {
        modelo_->PonerTexto(col, fila, texto);
        // A stored text may be the column's new widest line; this lets a column that fits its
        // texts widen.
        TextoCambiado(col);
    }
    if (redibujo_) viewport()->update();
}

QString Spread::GetText(int col, int fila) const { return modelo_->TextoMostrado(col, fila); }

void Spread::SetFloat(int col, int fila, double valor) {
    // Infinities and NaN stop here and leave the cell as it was.
    if (!std::isfinite(valor) || !modelo_->CeldaValida(col, fila)) return;
    if (editor_ && col == edCol_ && ModeloSpread::FilaInterna(fila) == edFila_) CancelarEdicion();
    modelo_->PonerNumero(col, fila, valor);
    if (redibujo_) viewport()->update();
}

bool Spread::GetFloat(int col, int fila, double* valor) const {
    double v = 0;
    // The number kept in the cell comes first; failing that, the shown text is read with the
    // grid's separators, so a text cell showing a number also answers. On failure *valor is left
    // untouched.
    if (!modelo_->Numero(col, fila, &v) &&
        !InterpretarNumero(GetText(col, fila), modelo_->SeparadorDecimal(), modelo_->SeparadorMiles(), &v))
        return false;
    if (valor) *valor = v;
    return true;
}

bool Spread::TomeColumna(int col, FilasDensas<ValorCelda>& valores, TextosDistintos& textos) {
    // Noted before the call, because the model receives the texts by a reference it can change.
    const bool conTextos = !textos.Vacio();
    // A whole column of texts does not pass through the reading that SetText gives to number
    // cells, so a column that may have such cells is refused before anything is touched.
    if (conTextos && modelo_->NumeroPosible(col)) return false;
    // Only an edit in the body of this column is dropped; one in a header row goes on.
    if (editor_ && col == edCol_ && edFila_ >= 1) CancelarEdicion();
    if (!modelo_->TomeColumna(col, valores, textos)) return false;
    if (conTextos) TextoCambiado(col);
    if (redibujo_) viewport()->update();
    return true;
}

// A double holds whole numbers exactly up to 2^53 = 9007199254740992; larger ones may be rounded.
void Spread::SetInteger(int col, int fila, long long valor) { SetFloat(col, fila, static_cast<double>(valor)); }

void Spread::SetPicture(int col, int fila, const QImage& imagen) {
    modelo_->PonerImagen(col, fila, imagen);
    if (redibujo_) viewport()->update();
}

void Spread::SetPicture(int col, int fila, const FotoGuardada& foto) {
    modelo_->PonerFoto(col, fila, foto);
    if (redibujo_) viewport()->update();
}

void Spread::SetPicture(int col, int fila, const FotoDiferida& foto) {
    modelo_->PonerFotoDiferida(col, fila, foto);
    if (redibujo_) viewport()->update();
}

FotoDiferida Spread::GetDeferredPicture(int col, int fila) const { return modelo_->FotoDiferidaEn(col, fila); }

void Spread::PreparePicture(int col, int fila) {
    const int f = ModeloSpread::FilaInterna(fila);
    // A joined cell is drawn in a box larger than its own column and row, so the size computed
    // below would not be the one needed.
    if (!modelo_->CeldaValida(col, f) || modelo_->UnionEn(col, f)) return;
    // The box the painter gives the cell's picture.
    const QSize caja = QRect(0, 0, ColWidthPixels(col), RowHeightPixels(f)).adjusted(2, 2, -3, -3).size();
    // The image returned is not used: the call is made for the work the model does to have it
    // ready at this size and pixel ratio. A cell of 80 by 60 asks for 75 by 55.
    modelo_->ImagenParaDibujar(col, fila, caja, viewport()->devicePixelRatioF());
}

QImage Spread::GetPicture(int col, int fila) const { return modelo_->Imagen(col, fila); }

FotoGuardada Spread::GetStoredPicture(int col, int fila) const { return modelo_->Foto(col, fila); }

void Spread::ClearRange(int c1, int f1, int c2, int f2, bool soloDatos) {
    // An edit open in any cell is dropped, inside the range or not.
    if (editor_) CancelarEdicion();
    modelo_->LimpiarRango(c1, f1, c2, f2, soloDatos);
    Refrescar();
}

// --- cell types and looks --------------------------------------------------------------

void Spread::FijarFormato(int c1, int f1, int c2, int f2, const Formato& f) {
    // Common end of the setters below: each fills one Formato and marks in fijado which attributes
    // it carries, so the rest of the cells' look is kept. An open editor was made for the old type
    // or lock, so a change of either closes it; colours, fonts and borders let it go on.
    if (editor_ && (f.fijado & (AtrTipo | AtrBloqueo))) CancelarEdicion();
    if (f.fijado & AtrFuente) anchosTexto_.clear();   // texts are measured again in the new font
    modelo_->FijarFormato(c1, f1, c2, f2, f);
    if (redibujo_) viewport()->update();
}

void Spread::SetTypeEdit(int c1, int f1, int c2, int f2, const CeldaTexto& t) {
    Formato f;
    f.fijado = AtrTipo;
    f.tipo = TipoCelda::Texto;
    f.texto = t;
    // A limit of 0 or less becomes 1 character.
    f.texto.longitudMaxima = std::clamp(t.longitudMaxima, 1, LongitudMaximaTexto);
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetTypeNumber(int c1, int f1, int c2, int f2, const CeldaNumero& n) {
    Formato f;
    f.fijado = AtrTipo;
    f.tipo = TipoCelda::Numero;
    f.numero = n;
    // Out-of-range decimals are brought to the nearest end: -1 gives 0 and 20 gives 15.
    f.numero.decimales = std::clamp(n.decimales, 0, 15);
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetTypeCheckBox(int c1, int f1, int c2, int f2) {
    Formato f;
    f.fijado = AtrTipo;
    f.tipo = TipoCelda::Casilla;
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetTypeComboBox(int c1, int f1, int c2, int f2, const QString& items) {
    Formato f;
    f.fijado = AtrTipo;
    f.tipo = TipoCelda::Lista;
    // The items come separated by tabs. Empty ones at the end are dropped and those between others
    // stay: "A\t\tB\t" gives "A", an empty item and "B". An empty string gives an empty list.
    f.lista = items.split(QLatin1Char('\t'));
    while (!f.lista.isEmpty() && f.lista.last().isEmpty()) f.lista.removeLast();
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetTypePicture(int c1, int f1, int c2, int f2) {
    Formato f;
    f.fijado = AtrTipo;
    f.tipo = TipoCelda::Imagen;
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetLock(int c1, int f1, int c2, int f2, bool bloqueada) {
    Formato f;
    f.fijado = AtrBloqueo;
    f.bloqueada = bloqueada;
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetBackColor(int c1, int f1, int c2, int f2, const QColor& color) {
    // An invalid colour leaves the background as it was; it does not restore the default.
    if (!color.isValid()) return;
    Formato f;
    f.fijado = AtrFondo;
    f.fondo = color;
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetForeColor(int c1, int f1, int c2, int f2, const QColor& color) {
    if (!color.isValid()) return;
    Formato f;
    f.fijado = AtrColorTexto;
    f.colorTexto = color;
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetCellFont(int c1, int f1, int c2, int f2, const QFont& fuente) {
    Formato f;
    f.fijado = AtrFuente;
    f.fuente = fuente;
    FijarFormato(c1, f1, c2, f2, f);
}

QFont Spread::CellFont(int col, int fila) const {
    // A font in which no property was set explicitly has a zero resolve mask, so one like that
    // given to SetCellFont also reads as the grid's own. A font with some property set is used as
    // it is, not mixed with the grid's.
    const Formato& f = modelo_->Fuente(col, fila, AtrFuente);
    // The defaults carry a default-constructed font: the grid's own font.
    return f.fuente.resolveMask() ? f.fuente : font();
}

void Spread::SetHAlign(int c1, int f1, int c2, int f2, int codigo) {
    if (codigo < 0 || codigo > 2) return;   // an unknown code leaves the alignment as it was
    Formato f;
    f.fijado = AtrAlinH;
    f.alinH = static_cast<uint8_t>(codigo);
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetVAlign(int c1, int f1, int c2, int f2, int codigo) {
    if (codigo < 0 || codigo > 2) return;
    Formato f;
    f.fijado = AtrAlinV;
    f.alinV = static_cast<uint8_t>(codigo);
    FijarFormato(c1, f1, c2, f2, f);
}

void Spread::SetCellBorder(int c1, int f1, int c2, int f2, int tipo, const QColor& color, int estilo) {
    // tipo is a set of five bits, so 1 to 31 are accepted; an unknown bit refuses the whole call.
    if (estilo < 0 || estilo > 3 || (tipo & ~31) || tipo == 0) return;
    const QColor trazo = color.isValid() ? color : QColor(0, 0, 0);
    // One border is made for the whole call, so the sides set by its several steps share the same
    // order number.
    const Borde b{trazo, static_cast<uint8_t>(estilo), modelo_->OrdenDeBorde(trazo, static_cast<uint8_t>(estilo))};
    // The five places are filled alike and the mask alone says which of them count, so one helper
    // serves any mix of sides. An empty mask does nothing.
    auto lados = [&](int c1_, int f1_, int c2_, int f2_, uint32_t mascara) {
        if (!mascara) return;
        Formato f;
        f.fijado = mascara;
        for (int l = 0; l < 5; ++l) f.bordes[l] = b;
        FijarFormato(c1_, f1_, c2_, f2_, f);
    };
    // Sides asked for without the outline go to each cell of the range, inner edges included; only
    // the outline is limited to the rim.
    uint32_t cada = 0;
    if (tipo & BordeIzquierdo) cada |= AtrBordeIzq;
    if (tipo & BordeDerecho) cada |= AtrBordeDer;
    if (tipo & BordeSuperior) cada |= AtrBordeSup;
    if (tipo & BordeInferior) cada |= AtrBordeInf;
    // The outline of one cell is its four sides drawn alike: one setting
    // (a results table outlines cells one by one down its columns).
    const bool unaCelda = c1 != Todas && f1 != Todas && (c2 == Todas || c2 == c1) && (f2 == Todas || f2 == f1);
    // Sides asked for along with the outline are already among the four, so nothing is left to do
    // after this.
    if ((tipo & BordeContorno) && unaCelda) {
        lados(c1, f1, c1, f1, cada | AtrBordeIzq | AtrBordeDer | AtrBordeSup | AtrBordeInf);
        return;
    }
    lados(c1, f1, c2, f2, cada);
    if (!(tipo & BordeContorno)) return;
    // A second bound of Todas means just the first one. This goes before the swaps, which would
    // otherwise take Todas for a real bound.
    if (c1 != Todas && c2 == Todas) c2 = c1;
    if (f1 != Todas && f2 == Todas) f2 = f1;
    if (c1 != Todas && c1 > c2) std::swap(c1, c2);
    if (f1 != Todas && f1 > f2) std::swap(f1, f2);
    // When the first column is Todas the second is ignored, and the outline runs from column 1 to
    // the last one there is at this moment.
    const int ci = c1 == Todas ? 1 : c1, cf = c1 == Todas ? MaxCols() : c2;
    if (f1 == Todas) {
        // Whole columns: their outer sides, and the top of row 1 and the
        // bottom of the last row whatever the row count becomes.
        lados(ci, Todas, ci, Todas, AtrBordeIzq);
        lados(cf, Todas, cf, Todas, AtrBordeDer);
        lados(ci, Todas, cf, Todas, AtrContorno);
    } else {
        // Each side of the rim is a strip one cell thick: the outline from column 2, row 3 to
        // column 4, row 6 sets the left of column 2 and the right of column 4 on rows 3 to 6, then
        // the top of row 3 and the bottom of row 6 on columns 2 to 4.
        lados(ci, f1, ci, f2, AtrBordeIzq);
        lados(cf, f1, cf, f2, AtrBordeDer);
        lados(ci, f1, cf, f1, AtrBordeSup);
        lados(ci, f2, cf, f2, AtrBordeInf);
    }
}

Borde Spread::CellBorder(int col, int fila, int lado) const {
    // lado is the index in the five borders of a format, not one of the bits SetCellBorder takes.
    if (lado < 0 || lado > 4) return {};
    return modelo_->Fuente(col, fila, AtributoDeLado(lado)).bordes[lado];
}

void Spread::SetSeparators(QChar decimal, QChar miles) {
    // The same separators serve to read texts in SetText and GetFloat, so the change also affects
    // which texts count as numbers.
    modelo_->FijarSeparadores(decimal, miles);
    if (redibujo_) viewport()->update();
}

// --- joins ------------------------------------------------------------------------------

bool Spread::AddCellSpan(int col, int fila, int nCols, int nFilas) {
    const bool ok = modelo_->AgregarUnion(col, fila, nCols, nFilas);
    if (ok && redibujo_) viewport()->update();
    return ok;
}

void Spread::ReserveCellSpans(int n) { modelo_->ReservarUniones(n); }

void Spread::RemoveCellSpan(int col, int fila) {
    modelo_->QuitarUnion(col, fila);
    if (redibujo_) viewport()->update();
}

bool Spread::GetCellSpan(int col, int fila, Union* u) const {
    const Union* x = modelo_->UnionEn(col, fila);
    if (!x) return false;
    // The join is copied out, so the caller holds no pointer into the model.
    if (u) *u = *x;
    return true;
}

// --- row operations --------------------------------------------------------------------

bool Spread::InsertRows(int fila, int n) {
    // The editor knows its cell by row number, and that number would name other contents once the
    // rows move. The edit is dropped first, even if the model then refuses; the other row
    // operations follow the same order.
    if (editor_) CancelarEdicion();
    const bool ok = modelo_->InsertarFilas(fila, n);
    if (ok) Refrescar();
    return ok;
}

bool Spread::DeleteRows(int fila, int n) {
    if (editor_) CancelarEdicion();
    const bool ok = modelo_->EliminarFilas(fila, n);
    if (ok) Refrescar();
    return ok;
}

bool Spread::MoveRowRange(int desde, int hasta, int destino) {
    if (editor_) CancelarEdicion();
    const bool ok = modelo_->MoverFilas(desde, hasta, destino);
    if (ok) Refrescar();
    return ok;
}

bool Spread::SwapRowRange(int desde, int hasta, int destino) {
    if (editor_) CancelarEdicion();
    const bool ok = modelo_->IntercambiarFilas(desde, hasta, destino);
    if (ok) Refrescar();
    return ok;
}

bool Spread::SortRows(int desde, int hasta, int colClave, bool ascendente) {
    if (editor_) CancelarEdicion();
    const bool ok = modelo_->OrdenarFilas(desde, hasta, colClave, ascendente);
    if (ok) Refrescar();
    return ok;
}

// --- active cell, selection and behaviour ---------------------------------------------------

void Spread::SetActiveCell(int col, int fila) { MoverActiva(col, fila, false); }

void Spread::SetSelection(int c1, int f1, int c2, int f2) {
    // Todas is the lowest value let through, so after the ordering below it lands in the first
    // bound whenever either one has it. Bounds are not checked against the size of the grid.
    if (c1 < Todas || c2 < Todas || f1 < Todas || f2 < Todas) return;
    haySeleccion_ = true;
    // The corners may come in any order: (5, 9) and (2, 3) are kept as columns 2 to 5 and rows 3
    // to 9.
    selC1_ = std::min(c1, c2);
    selC2_ = std::max(c1, c2);
    selF1_ = std::min(f1, f2);
    selF2_ = std::max(f1, f2);
    if (redibujo_) viewport()->update();
}

bool Spread::GetSelection(int* c1, int* f1, int* c2, int* f2) const {
    if (!haySeleccion_) return false;
    if (c1) *c1 = selC1_;
    if (f1) *f1 = selF1_;
    if (c2) *c2 = selC2_;
    if (f2) *f2 = selF2_;
    return true;
}

void Spread::ClearSelection() {
    haySeleccion_ = false;
    // A drag under way ends too, or the next mouse move could go on with a selection that is gone.
    arrastrando_ = false;
    if (redibujo_) viewport()->update();
}

void Spread::SetOperationMode(int modo) {
    if (modo < 0 || modo > 3) return;
    // Leaving mode 0 confirms the edit, where other operations cancel it. It is done while the old
    // mode is still in force.
    if (modo != 0 && editor_) ConfirmarEdicion();
    modo_ = modo;
    if (redibujo_) viewport()->update();
}

void Spread::SetSelectBlockOptions(int opciones) {
    if (opciones < 0 || opciones > 15) return;
    opcionesBloque_ = opciones;
}

void Spread::SetEditEnterAction(int accion) {
    if (accion < 0 || accion > 5) return;
    accionEnter_ = accion;
}

void Spread::SetActiveCellHighlight(int estilo) {
    if (estilo < 0 || estilo > 2) return;
    resalte_ = estilo;
    if (redibujo_) viewport()->update();
}

void Spread::SetReDraw(bool si) {
    // The switch does not count its calls: two with false are undone by a single one with true.
    if (si == redibujo_) return;
    redibujo_ = si;
    modelo_->FijarAvisos(si);
    if (si) {
        // The notices are back on by now, so this one can go out for what changed in silence.
        // Refrescar follows, with redibujo_ already true, because it would not paint otherwise.
        modelo_->AvisarTodo();
        Refrescar();
    }
}

void Spread::SetAutoSize(bool si) {
    autoSize_ = si;
    if (si) AjustarTamano();
    updateGeometry();
}

QSize Spread::ContentSize() const {
    long long w = 0, h = 0;
    // Starts at column 0 to take in the row headers.
    for (int c = 0; c <= MaxCols(); ++c) w += ColWidthPixels(c);
    h = AltoEncabezados();
    // With rows of one height a product replaces the walk, which matters in a grid of a million
    // rows.
    if (modelo_->AltosUniformes()) {
        h += static_cast<long long>(MaxRows()) * RowHeightPixels(1);
    } else {
        for (int f = 1; f <= MaxRows(); ++f) h += RowHeightPixels(f);
    }
    const int marco = 2 * frameWidth();
    const long long limite = 16000;
    // The sums are kept in 64 bits and cut to 16000 per side before the cast: a million rows of 20
    // pixels add up to 20,000,000 and give 16000.
    return QSize(static_cast<int>(std::min(w + marco, limite)), static_cast<int>(std::min(h + marco, limite)));
}

QSize Spread::sizeHint() const { return autoSize_ ? ContentSize() : QSize(480, 320); }

void Spread::AjustarTamano() {
    if (!autoSize_) return;
    resize(ContentSize());
    updateGeometry();
}

// The bar counts steps and not rows, since a row taller than the view takes several; PasoDeFila
// turns one into the other. The top row itself changes when the bar answers through
// scrollContentsBy.
void Spread::SetTopRow(int fila) { verticalScrollBar()->setValue(fila < 1 ? 0 : PasoDeFila(fila)); }

// The bar counts only scrolling columns: with 2 frozen, column 5 is value 2, and scrollContentsBy
// gets back 2 + 1 + 2 = 5. A frozen column gives 0.
void Spread::SetLeftCol(int col) { horizontalScrollBar()->setValue(std::max(0, col - colsCongeladas_ - 1)); }

void Spread::ShowCell(int col, int fila) {
    // Rows and columns are settled apart: a header row moves nothing vertically, but its column is
    // still brought into view.
    if (fila >= 1 && fila <= MaxRows()) {
        const int alto = viewport()->height() - AltoEncabezados();
        if (fila == primeraFila_ && desplazY_ > 0) {
            // A row taller than the view, scrolled into: it stays where the
            // user scrolled it.
        } else if (fila < primeraFila_) {
            SetTopRow(fila);
        } else {
            // The lowest top row that still shows `fila` whole.
            int y = 0, arriba = fila;
            // Adds heights upwards from the row until they no longer fit: with 100 pixels and rows
            // of 20, row 30 gives 26 as the top. A row taller than the view breaks at the first
            // turn and goes on top itself.
            for (int f = fila; f >= 1; --f) {
                y += RowHeightPixels(f);
                if (y > alto) break;
                arriba = f;
            }
            // If the view already starts at that row or further down, the row is in sight and
            // nothing moves: starting at 28, row 30 stays where it is.
            if (arriba > primeraFila_) SetTopRow(arriba);
        }
    }
    // Frozen columns do not scroll, so they need no move.
    if (col > colsCongeladas_ && col <= MaxCols()) {
        const int ancho = viewport()->width() - AnchoEncabezadoFilas() - AnchoCongeladas();
        if (col < primeraCol_) {
            SetLeftCol(col);
        } else {
            int x = 0, izq = col;
            // The same walk as for rows, to the left, over the width that the headers and the
            // frozen columns leave free.
            for (int c = col; c > colsCongeladas_; --c) {
                x += ColWidthPixels(c);
                if (x > ancho) break;
                izq = c;
            }
            if (izq > primeraCol_) SetLeftCol(izq);
        }
    }
}

// --- geometry -----------------------------------------------------------------------------

void Spread::ActualizarUnidades() {
    // The widths kept were measured in pixels with the font before this one.
    anchosTexto_.clear();
    pxPorCaracter_ = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
    // A font that gives no width for the digit must not leave the columns without any.
    if (pxPorCaracter_ <= 0) pxPorCaracter_ = 7.0;
    dpiY_ = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
    dpiX_ = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
}

int Spread::AnchoEncabezadoFilas() const { return ColWidthPixels(0); }

int Spread::AltoEncabezados() const {
    int h = 0;
    for (int i = 0; i < ColHeaderRows(); ++i) h += RowHeightPixels(FilaEncabezado + i);
    return h;
}

int Spread::AnchoCongeladas() const {
    int w = 0;
    for (int c = 1; c <= colsCongeladas_; ++c) w += ColWidthPixels(c);
    return w;
}

int Spread::XColumna(int col) const {
    if (col <= 0) return 0;
    int x = AnchoEncabezadoFilas();
    if (col <= colsCongeladas_) {
        for (int c = 1; c < col; ++c) x += ColWidthPixels(c);
        return x;
    }
    x += AnchoCongeladas();
    // A column scrolled out to the left gets an x before the scrolling zone, even negative; a join
    // that starts there and reaches into view needs it. With the zone at 140, columns of 50 and
    // primeraCol_ 5, column 7 is at 240 and column 3 at 40.
    if (col >= primeraCol_) {
        for (int c = primeraCol_; c < col; ++c) x += ColWidthPixels(c);
    } else {
        for (int c = col; c < primeraCol_; ++c) x -= ColWidthPixels(c);
    }
    return x;
}

int Spread::YFila(int fila) const {
    fila = ModeloSpread::FilaInterna(fila);
    // The header rows stay fixed at the top, so neither the top row nor desplazY_ counts for them.
    if (fila == FilaEncabezado) return 0;
    if (fila == FilaEncabezado + 1) return RowHeightPixels(FilaEncabezado);
    // desplazY_ is how many pixels of the top row have gone up under the headers.
    int y = AltoEncabezados() - desplazY_;
    // The product also serves for rows above the view, where the difference is negative: 3 rows up
    // at 20 pixels is 60 less.
    if (modelo_->AltosUniformes()) return y + (fila - primeraFila_) * RowHeightPixels(1);
    if (fila >= primeraFila_) {
        for (int f = primeraFila_; f < fila; ++f) y += RowHeightPixels(f);
    } else {
        for (int f = fila; f < primeraFila_; ++f) y -= RowHeightPixels(f);
    }
    return y;
}

QRect Spread::CellRect(int col, int fila) const {
    fila = ModeloSpread::FilaInterna(fila);
    if (!modelo_->CeldaValida(col, fila)) return {};
    int nc = 1, nf = 1;
    // Any cell of a join answers with the rectangle of the whole join, from its first cell.
    if (const Union* u = modelo_->UnionEn(col, fila)) {
        col = u->col;
        fila = u->fila;
        nc = u->nCols;
        nf = u->nFilas;
    }
    // Far rows are never in view: keep the walk short.
    if (fila >= 1 && (fila + nf - 1 < primeraFila_ || fila > primeraFila_ + viewport()->height() + 1)) return {};
    int w = 0, h = 0;
    for (int c = col; c < col + nc; ++c) w += ColWidthPixels(c);
    for (int f = fila; f < fila + nf; ++f) h += RowHeightPixels(f);
    QRect r(XColumna(col), YFila(fila), w, h);
    // Scrolled columns do not show under the frozen ones or the row headers.
    QRect zona = viewport()->rect();
    // The first column decides the zone, so a join that starts among the frozen ones is tested as
    // frozen.
    if (col > colsCongeladas_) zona.setLeft(AnchoEncabezadoFilas() + AnchoCongeladas());
    else if (col >= 1) zona.setLeft(AnchoEncabezadoFilas());
    if (fila >= 1) zona.setTop(AltoEncabezados());
    const QRect vista = r.intersected(zona);
    // The clipped part only decides whether something shows. The rectangle comes back whole, so it
    // may extend beyond the view or under the frozen columns.
    return vista.isEmpty() ? QRect() : r;
}

bool Spread::CellAt(const QPoint& p, int* col, int* fila) const {
    if (!viewport()->rect().contains(p)) return false;
    int c = -1;
    const int xRh = AnchoEncabezadoFilas(), xCong = xRh + AnchoCongeladas();
    if (p.x() < xRh) {
        c = 0;
    } else if (p.x() < xCong) {
        int x = xRh;
        // The right edge belongs to the next column: with headers of 40 and columns of 50, x = 89
        // is column 1 and x = 90 is column 2. A hidden column adds nothing to x and cannot be hit.
        for (int k = 1; k <= colsCongeladas_; ++k) {
            x += ColWidthPixels(k);
            if (p.x() < x) { c = k; break; }
        }
    } else {
        int x = xCong;
        for (int k = primeraCol_; k <= MaxCols(); ++k) {
            x += ColWidthPixels(k);
            if (p.x() < x) { c = k; break; }
            if (x > viewport()->width()) break;
        }
    }
    // To the right of the last column there is no cell, and the caller's variables stay as they
    // were.
    if (c < 0) return false;
    // Header rows also have numbers below 1, so -2 stands for no row found.
    int f = -2;
    const int yEnc = AltoEncabezados();
    if (p.y() < yEnc) {
        f = p.y() < RowHeightPixels(FilaEncabezado) ? FilaEncabezado : FilaEncabezado + 1;
    } else {
        // Starts above the headers' edge by what is hidden of the top row, so that its visible
        // part is still counted as that row.
        int y = yEnc - desplazY_;
        for (int k = primeraFila_; k <= MaxRows(); ++k) {
            y += RowHeightPixels(k);
            if (p.y() < y) { f = k; break; }
            if (y > viewport()->height()) break;
        }
    }
    if (f == -2) return false;
    // A point on a join gives its first cell, the one CellRect also starts from.
    if (const Union* u = modelo_->UnionEn(c, f)) { c = u->col; f = u->fila; }
    if (col) *col = c;
    if (fila) *fila = f;
    return true;
}

void Spread::ActualizarBarras() {
    // Vertical: one step per row, and the steps through a row taller than
    // the view; the last page shows the last rows whole.  The row on top
    // stays on top.  A grid whose rows and columns fit where it stands
    // needs no bar, though bars shown now take room from its view.
    QSize vista = viewport()->size();
    if (const QSize sinBarras = maximumViewportSize(); vista != sinBarras && CabeSinBarras(sinBarras)) vista = sinBarras;
    const int alto = std::max(0, vista.height() - AltoEncabezados());
    int caben = 0;
    if (modelo_->AltosUniformes()) {
        // The minimum of 1 keeps the division below valid when rows have no height.
        const int h = std::max(1, RowHeightPixels(1));
        caben = std::min(MaxRows(), alto / h);
    } else {
        int y = 0;
        // Counts from the last row up, since the last page is the one that sets the end of the
        // range. Rows of zero height would not fill the view, and the limit of 100000 stops the
        // walk for them.
        for (int f = MaxRows(); f >= 1 && caben < 100000; --f) {
            y += RowHeightPixels(f);
            if (y > alto) break;
            ++caben;
        }
    }
    // The position is copied before the range changes: setRange may cut the bar's value and so run
    // scrollContentsBy, which overwrites it.
    const int arriba = primeraFila_;
    // Pixels hidden of the top row, as steps and rounded up: 50 pixels in steps of 30 are 2. It
    // uses the step in force when desplazY_ was set, so it goes before MidaFilasAltas.
    const int dentro = (desplazY_ + pasoAlto_ - 1) / pasoAlto_;
    MidaFilasAltas(alto);
    // The top row of the last page: 100 rows with 20 in view give 81. If not even one fits whole,
    // the last row gets a page to itself.
    const int ultima = MaxRows() - std::max(caben, 1) + 1;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, MaxRows() >= 1 ? PasoDeFila(ultima) + PasosDentro(ultima) : 0);
    // The row may now take fewer steps than before, so the steps inside it are cut to those it
    // has.
    v->setValue(PasoDeFila(arriba) + std::min(dentro, PasosDentro(arriba)));
    v->setPageStep(std::max(1, caben));
    v->setSingleStep(1);
    // Horizontal: one step per scrolling column.
    const int ancho = std::max(0, vista.width() - AnchoEncabezadoFilas() - AnchoCongeladas());
    const int nDesliz = MaxCols() - colsCongeladas_;
    int cabenC = 0, x = 0;
    for (int c = MaxCols(); c > colsCongeladas_; --c) {
        x += ColWidthPixels(c);
        if (x > ancho) break;
        ++cabenC;
    }
    QScrollBar* h = horizontalScrollBar();
    // The end of the range leaves the last columns in full view: 10 columns, 2 frozen and 5 that
    // fit give 0 to 3, and at 3 the view starts at column 6. One column at least counts as
    // fitting, so the last can always be reached.
    h->setRange(0, std::max(0, nDesliz - std::max(cabenC, 1)));
    h->setPageStep(std::max(1, cabenC));
    h->setSingleStep(1);
    // A bar whose value did not change calls nobody, though the frozen columns or the heights may
    // have changed; so the position is taken again from both bars.
    TomePaso(v->value());
    primeraCol_ = colsCongeladas_ + 1 + h->value();
}

void Spread::Refrescar() {
    // Done even with drawing off, so that positions and ranges match the model when something asks
    // for them. Only the resizing and the painting wait.
    ActualizarBarras();
    if (!redibujo_) return;
    // The new size brings a resizeEvent, which updates the bars again but does not come back here,
    // so there is no loop.
    if (autoSize_) AjustarTamano();
    viewport()->update();
}

void Spread::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    ActualizarBarras();
}

void Spread::scrollContentsBy(int, int) {
    // The distances Qt passes are not used: bars count steps and not pixels, so the position is
    // read from them and the whole view is painted again.
    TomePaso(verticalScrollBar()->value());
    primeraCol_ = colsCongeladas_ + 1 + horizontalScrollBar()->value();
    if (editor_) {
        const QRect r = CellRect(edCol_, edFila_);
        // An edit whose cell goes out of view is only hidden: it stays open, and comes back in
        // place when the cell does.
        if (r.isEmpty()) editor_->hide();
        else { editor_->setGeometry(r.adjusted(1, 1, -1, -1)); editor_->show(); }
    }
    viewport()->update();
}

void Spread::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // Goes before Refrescar, which would otherwise measure with the old font's character
        // width.
        ActualizarUnidades();
        Refrescar();
    }
}

// There are 1440 twips to the inch: at 96 dpi one pixel is 15.
double Spread::ATwipsX(double px) const { return px * 1440.0 / dpiX_; }
double Spread::ATwipsY(double px) const { return px * 1440.0 / dpiY_; }

}  // namespace orv
