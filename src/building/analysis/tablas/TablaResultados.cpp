// TablaResultados.cpp — storage of one grid fill.
#include "TablaResultados.h"

#include <algorithm>
#include <stdexcept>

namespace orv::analisis {

namespace {

// Keeps each column as 64-bit slots whose bits alone tell a number, a text index or a tag, with
// the marks in a separate list sorted by row. The header's inline writers take the slot after a
// column's last row; other writes, bad coordinates included, arrive at PonerTextoEn and
// PonerNumeroEn, where Col throws. Reads fetch the bits with Guardada and classify them with
// EsNumero. A text index has meaning only with its own column's textos, so overwriting a text must
// also release it there.
const std::uint64_t NoEscrita = ValorCelda{}.Bits();
const std::vector<MarcaCelda> SinMarcas;

}  // namespace

// The number a slot holds (EtiquetaNaN: NaN); b is no other tag.
double TablaResultados::DeBits(std::uint64_t b) {
    return b == EtiquetaNaN ? ValorCelda{}.v : ValorCelda::DeBits(b).v;
}

// EtiquetaNaN is a tag that stands for a written number, so it is accepted before EsEtiqueta rules
// out texts, emptied cells and slots never written.
bool TablaResultados::EsNumero(std::uint64_t b) { return b == EtiquetaNaN || !EsEtiqueta(b); }

void TablaResultados::Redimensionar(int columnas, int filas) {
    columnas_ = columnas < 0 ? 0 : columnas;
    filas_ = filas < 0 ? 0 : filas;
    // Clearing first makes resize build each column anew, so no slot, text or mark of the previous
    // fill survives. The extra entry is column 0: a table of 9 columns holds 10.
    cols_.clear();
    cols_.shrink_to_fit();
    cols_.resize(static_cast<std::size_t>(columnas_) + 1);
    // A column written row after row gets its slots at once.
    for (Columna& c : cols_) c.celdas.Prevea(filas_);
    uniones.clear();
    lineas.clear();
    columnaActiva = filaActiva = 0;
}

TablaResultados::Columna& TablaResultados::Col(int columna, int fila) {
    if (columna < 0 || columna > columnas_ || fila < 1 || fila > filas_)
        throw std::out_of_range("TablaResultados: celda fuera de la tabla");
    return cols_[static_cast<std::size_t>(columna)];
}

const TablaResultados::Columna& TablaResultados::Col(int columna, int fila) const {
    return const_cast<TablaResultados*>(this)->Col(columna, fila);
}


ValorCelda& TablaResultados::Celda(int columna, int fila) {
    return Col(columna, fila).celdas.Celda(fila);
}

std::uint64_t TablaResultados::Guardada(int columna, int fila) const {
    const ValorCelda* r = Col(columna, fila).celdas.Buscar(fila);
    // A row without a slot and a slot still holding its default value give the same bits, so
    // callers need a single test for an unwritten cell.
    return r ? r->Bits() : NoEscrita;
}

bool TablaResultados::Leer(const Columna& c, std::uint64_t b, CeldaTabla::Clase& clase, double& numero,
                           const QString*& texto) {
    numero = 0.0;
    texto = nullptr;
    // On false, clase keeps whatever it held before, so the caller must test the result before
    // using it.
    if (b == NoEscrita) return false;
    if (EsNumero(b)) {
        clase = CeldaTabla::Clase::Numero;
        numero = DeBits(b);
    } else {
        clase = CeldaTabla::Clase::Texto;
        static const QString vacio;
        const ValorCelda x = ValorCelda::DeBits(b);
        texto = x.EsTexto() ? &c.textos.Texto(x.IndiceTexto()) : &vacio;
    }
    return true;
}

CeldaTabla::Clase TablaResultados::Clase(int columna, int fila) const {
    const std::uint64_t b = Guardada(columna, fila);
    // This test has to come before EsNumero, which is also false for a slot never written and
    // would let it pass as Texto.
    if (b == NoEscrita) return CeldaTabla::Clase::NoEscrita;
    return EsNumero(b) ? CeldaTabla::Clase::Numero : CeldaTabla::Clase::Texto;
}

double TablaResultados::Numero(int columna, int fila) const {
    const std::uint64_t b = Guardada(columna, fila);
    return EsNumero(b) ? DeBits(b) : 0.0;
}

QString TablaResultados::Texto(int columna, int fila) const {
    const std::uint64_t b = Guardada(columna, fila);
    const ValorCelda x = ValorCelda::DeBits(b);
    if (!x.EsTexto()) return {};
    return cols_[static_cast<std::size_t>(columna)].textos.Texto(x.IndiceTexto());
}

CeldaTabla TablaResultados::En(int columna, int fila) const {
    CeldaTabla x;
    x.clase = Clase(columna, fila);
    if (x.clase == CeldaTabla::Clase::Numero) x.numero = Numero(columna, fila);
    else if (x.clase == CeldaTabla::Clase::Texto) x.texto = Texto(columna, fila);
    const std::vector<MarcaCelda>& m = cols_[static_cast<std::size_t>(columna)].marcas;
    // The search relies on the row order that Marca keeps; a cell without a mark leaves with the
    // default colours and no flags.
    auto it = std::lower_bound(m.begin(), m.end(), fila,
                               [](const MarcaCelda& a, int f) { return a.fila < f; });
    if (it != m.end() && it->fila == fila) {
        x.conFondo = (it->banderas & MarcaCelda::ConFondo) != 0;
        x.fondo = it->fondo;
        x.conLetra = (it->banderas & MarcaCelda::ConLetra) != 0;
        x.letra = it->letra;
        x.contorno = (it->banderas & MarcaCelda::Contorno) != 0;
    }
    return x;
}

void TablaResultados::PonerTextoEn(int columna, int fila, const QString& texto) {
    ValorCelda& b = Celda(columna, fila);
    Columna& c = cols_[static_cast<std::size_t>(columna)];
    const bool habiaTexto = b.EsTexto();
    const std::uint32_t anterior = b.IndiceTexto();
    if (habiaTexto && !texto.isEmpty() && c.textos.Texto(anterior) == texto) return;
    // This overwrites the slot, the only place that held the old index, so the index was saved
    // above and is released afterwards. Writing the same text again returned earlier and leaves
    // the pool untouched.
    b = texto.isEmpty() ? ValorCelda::DeBits(EtiquetaVacia) : ValorCelda::DeTexto(c.textos.Tomar(texto));
    if (habiaTexto) c.textos.Soltar(anterior);
}

void TablaResultados::PonerNumeroEn(int columna, int fila, double numero) {
    ValorCelda& b = Celda(columna, fila);
    Columna& c = cols_[static_cast<std::size_t>(columna)];
    // The index must be released while the slot still holds it; the number written next erases it.
    if (b.EsTexto()) c.textos.Soltar(b.IndiceTexto());
    b = DeNumero(numero);
}

void TablaResultados::PreveaTextos(int columna, std::size_t distintos) {
    if (columna >= 0 && columna <= columnas_) cols_[static_cast<std::size_t>(columna)].textos.Prevea(distintos);
}

void TablaResultados::PreveaMarcas(int columna, std::size_t filas) {
    if (columna >= 0 && columna <= columnas_) cols_[static_cast<std::size_t>(columna)].marcas.reserve(filas);
}

MarcaCelda& TablaResultados::Marca(int columna, int fila) {
    std::vector<MarcaCelda>& m = Col(columna, fila).marcas;
    // Fills mark their rows in order: the new row goes at the end.
    if (m.empty() || m.back().fila < fila) {
        m.push_back(MarcaCelda{fila, 0, ColorBlanco, ColorNegro});
        return m.back();
    }
    auto it = std::lower_bound(m.begin(), m.end(), fila,
                               [](const MarcaCelda& a, int f) { return a.fila < f; });
    // Late rows go in at their sorted place. With marks on rows 1, 2 and 5, row 7 was appended
    // above, row 3 is inserted before 5, and row 5 gives back its existing mark. A later insertion
    // can invalidate the returned reference.
    if (it == m.end() || it->fila != fila) it = m.insert(it, MarcaCelda{fila, 0, ColorBlanco, ColorNegro});
    return *it;
}

void TablaResultados::PonerFondo(int columna, int fila, QRgb color) {
    MarcaCelda& m = Marca(columna, fila);
    // The flag is added to those already set, so a text colour or outline on the same cell stays;
    // a second background replaces the first.
    m.banderas |= MarcaCelda::ConFondo;
    m.fondo = color;
}

void TablaResultados::PonerLetra(int columna, int fila, QRgb color) {
    MarcaCelda& m = Marca(columna, fila);
    m.banderas |= MarcaCelda::ConLetra;
    m.letra = color;
}

void TablaResultados::PonerContorno(int columna, int fila) {
    Marca(columna, fila).banderas |= MarcaCelda::Contorno;
}

const std::vector<MarcaCelda>& TablaResultados::Marcas(int columna) const {
    if (columna < 0 || columna > columnas_) return SinMarcas;
    return cols_[static_cast<std::size_t>(columna)].marcas;
}

QString ConPulgadas(const QString& etiqueta) {
    return etiqueta + QLatin1Char('"');
}

}  // namespace orv::analisis
