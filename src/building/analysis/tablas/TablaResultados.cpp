// TablaResultados.cpp — storage of one grid fill.
#include "TablaResultados.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orv::analisis {

namespace {

// A slot holds a number's bits, or a tag in quiet NaNs no arithmetic
// produces: the upper 16 bits say what it is, the lower 48 carry a text's
// index.  A number whose bits fall among the tags is stored as the plain
// quiet NaN (it is not a number either way).
constexpr std::uint64_t MascaraEtiqueta = 0xFFFF'0000'0000'0000ULL;
constexpr std::uint64_t EtiquetaNoEscrita = 0x7FFD'0000'0000'0000ULL;
constexpr std::uint64_t EtiquetaVacia = 0x7FFD'0000'0000'0001ULL;
constexpr std::uint64_t EtiquetaTexto = 0x7FFE'0000'0000'0000ULL;
constexpr std::uint64_t NaNSimple = 0x7FF8'0000'0000'0000ULL;

bool EsEtiqueta(std::uint64_t b) {
    const std::uint64_t e = b & MascaraEtiqueta;
    return e == (EtiquetaNoEscrita & MascaraEtiqueta) || e == EtiquetaTexto;
}

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return EsEtiqueta(b) ? NaNSimple : b;
}

double DeBits(std::uint64_t b) {
    double v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

const std::vector<MarcaCelda> SinMarcas;

}  // namespace

void TablaResultados::Redimensionar(int columnas, int filas) {
    columnas_ = columnas < 0 ? 0 : columnas;
    filas_ = filas < 0 ? 0 : filas;
    cols_.clear();
    cols_.shrink_to_fit();
    static_assert(Ranura().b == EtiquetaNoEscrita);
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


std::uint64_t& TablaResultados::Celda(int columna, int fila) {
    return Col(columna, fila).celdas.Celda(fila).b;
}

std::uint64_t TablaResultados::Guardada(int columna, int fila) const {
    const Ranura* r = Col(columna, fila).celdas.Buscar(fila);
    return r ? r->b : EtiquetaNoEscrita;
}

bool TablaResultados::Leer(const Columna& c, std::uint64_t b, CeldaTabla::Clase& clase, double& numero,
                           const QString*& texto) {
    numero = 0.0;
    texto = nullptr;
    if (b == EtiquetaNoEscrita) return false;
    if (!EsEtiqueta(b)) {
        clase = CeldaTabla::Clase::Numero;
        numero = DeBits(b);
    } else {
        clase = CeldaTabla::Clase::Texto;
        static const QString vacio;
        texto = (b & MascaraEtiqueta) == EtiquetaTexto ? &c.textos.Texto(static_cast<std::uint32_t>(b & ~MascaraEtiqueta))
                                                        : &vacio;
    }
    return true;
}

CeldaTabla::Clase TablaResultados::Clase(int columna, int fila) const {
    const std::uint64_t b = Guardada(columna, fila);
    if (b == EtiquetaNoEscrita) return CeldaTabla::Clase::NoEscrita;
    return EsEtiqueta(b) ? CeldaTabla::Clase::Texto : CeldaTabla::Clase::Numero;
}

double TablaResultados::Numero(int columna, int fila) const {
    const std::uint64_t b = Guardada(columna, fila);
    return EsEtiqueta(b) ? 0.0 : DeBits(b);
}

QString TablaResultados::Texto(int columna, int fila) const {
    const std::uint64_t b = Guardada(columna, fila);
    if ((b & MascaraEtiqueta) != EtiquetaTexto) return {};
    return cols_[static_cast<std::size_t>(columna)].textos.Texto(static_cast<std::uint32_t>(b & ~MascaraEtiqueta));
}

CeldaTabla TablaResultados::En(int columna, int fila) const {
    CeldaTabla x;
    x.clase = Clase(columna, fila);
    if (x.clase == CeldaTabla::Clase::Numero) x.numero = Numero(columna, fila);
    else if (x.clase == CeldaTabla::Clase::Texto) x.texto = Texto(columna, fila);
    const std::vector<MarcaCelda>& m = cols_[static_cast<std::size_t>(columna)].marcas;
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

void TablaResultados::PonerTexto(int columna, int fila, const QString& texto) {
    std::uint64_t& b = Celda(columna, fila);
    Columna& c = cols_[static_cast<std::size_t>(columna)];
    const bool habiaTexto = (b & MascaraEtiqueta) == EtiquetaTexto;
    const std::uint32_t anterior = static_cast<std::uint32_t>(b & ~MascaraEtiqueta);
    if (habiaTexto && !texto.isEmpty() && c.textos.Texto(anterior) == texto) return;
    b = texto.isEmpty() ? EtiquetaVacia : EtiquetaTexto | c.textos.Tomar(texto);
    if (habiaTexto) c.textos.Soltar(anterior);
}

void TablaResultados::PonerNumero(int columna, int fila, double numero) {
    Celda(columna, fila) = Bits(numero);
}

void TablaResultados::PonerNumeroPositivo(int columna, int fila, double numero) {
    if (numero > 0.0)
        PonerNumero(columna, fila, numero);
    else
        PonerTexto(columna, fila, QString());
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
    if (it == m.end() || it->fila != fila) it = m.insert(it, MarcaCelda{fila, 0, ColorBlanco, ColorNegro});
    return *it;
}

void TablaResultados::PonerFondo(int columna, int fila, QRgb color) {
    MarcaCelda& m = Marca(columna, fila);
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
