// LibroExcel.cpp — the workbook layer: cells and styles in memory, the
// .xlsx save through libxlsxwriter in constant-memory mode, and the safe
// replacement of the target file (the styles as the library's formats are
// in FormatosLibro.cpp).
#include "LibroExcel.h"

#include "platform/ArchivosTemporales.h"
#include "platform/libro/HojaXlsxwriter.h"
#include "platform/libro/NumeroEnLibro.h"
#include "platform/NumerosEnFormaC.h"
#include "platform/Textos.h"
#include "platform/libro/RevisionLibro.h"
#include "platform/libro/TextoEnCelda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>

namespace orv::excel {

// ---- addresses ----------------------------------------------------------------------------------

QString LetraColumna(int col) {
    QString s;
    while (col > 0) {
        const int r = (col - 1) % 26;
        s.prepend(QChar('A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

QString Direccion(int fila, int col) { return LetraColumna(col) + QString::number(fila); }

namespace {

bool LeaCelda(const QString& t, int& fila, int& col) {
    int i = 0;
    col = 0;
    while (i < t.size() && t[i].isLetter()) {
        const QChar c = t[i].toUpper();
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return false;
        col = col * 26 + (c.unicode() - 'A' + 1);
        if (col > 16384) return false;
        ++i;
    }
    if (i == 0 || i == t.size()) return false;
    bool ok = false;
    fila = t.mid(i).toInt(&ok);
    return ok && fila >= 1 && fila <= 1048576;
}

}  // namespace

Rango LeaRango(const QString& direccion) {
    const QStringList partes = direccion.trimmed().split(QLatin1Char(':'));
    Rango r;
    if (partes.size() < 1 || partes.size() > 2 || !LeaCelda(partes[0], r.fila1, r.col1))
        throw std::invalid_argument("bad range: " + direccion.toStdString());
    r.fila2 = r.fila1;
    r.col2 = r.col1;
    if (partes.size() == 2 && !LeaCelda(partes[1], r.fila2, r.col2))
        throw std::invalid_argument("bad range: " + direccion.toStdString());
    if (r.fila2 < r.fila1) std::swap(r.fila1, r.fila2);
    if (r.col2 < r.col1) std::swap(r.col1, r.col2);
    return r;
}

// ---- styles -------------------------------------------------------------------------------------

std::size_t LibroExcel::HashEstilo::operator()(const Estilo& e) const {
    std::size_t h = std::hash<float>()(e.tamano);
    auto mezcle = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mezcle(e.negrita);
    mezcle(e.subrayado);
    mezcle(static_cast<std::size_t>(e.colorLetra + 2));
    mezcle(static_cast<std::size_t>(e.relleno + 2));
    mezcle(static_cast<std::size_t>(e.alinH));
    mezcle(static_cast<std::size_t>(e.alinV));
    mezcle(e.ajustar);
    mezcle(e.bloqueada);
    mezcle(e.bordes);
    mezcle(e.formato);
    return h;
}

LibroExcel::LibroExcel() {
    formatos_.push_back(QString());   // General
    Interne(Estilo{});                // style 0: the sheets' "Normal" style
}

LibroExcel::~LibroExcel() = default;

std::uint32_t LibroExcel::Interne(const Estilo& e) {
    auto it = indiceEstilos_.find(e);
    if (it != indiceEstilos_.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(estilos_.size());
    estilos_.push_back(e);
    indiceEstilos_.emplace(e, id);
    return id;
}

std::uint16_t LibroExcel::Formato(const QString& patron) {
    for (std::size_t i = 0; i < formatos_.size(); ++i)
        if (formatos_[i] == patron) return static_cast<std::uint16_t>(i);
    formatos_.push_back(patron);
    return static_cast<std::uint16_t>(formatos_.size() - 1);
}

HojaExcel& LibroExcel::Hoja(int numero) {
    if (numero < 1 || numero > CuentaHojas()) throw std::out_of_range("no such sheet");
    return *hojas_[static_cast<std::size_t>(numero) - 1];
}

HojaExcel& LibroExcel::AgregueHoja(const QString& nombre) {
    hojas_.push_back(std::unique_ptr<HojaExcel>(new HojaExcel(this, nombre)));
    return *hojas_.back();
}

// ---- sheet cells --------------------------------------------------------------------------------

namespace {

// A value as a cell holds it: never a NaN, an infinity or an empty text.
Valor Limpio(Valor v) {
    if (v.clase == Valor::Clase::Numero && !std::isfinite(v.numero)) return {};
    if (v.clase == Valor::Clase::Texto && v.texto.isEmpty()) return {};
    return v;
}

// A table of values kept whole (the blocks given as tables).
class TablaGuardada final : public FuenteValores {
public:
    explicit TablaGuardada(const TablaValores& t) : t_(t) {}
    int Filas() const override { return t_.filas; }
    int Columnas() const override { return t_.columnas; }
    Valor En(int fila, int col) const override { return t_.En(fila, col); }

private:
    TablaValores t_;
};

}  // namespace

void HojaExcel::Compruebe(int fila, int col) {
    if (fila < 1 || col < 1 || fila > 1048576 || col > 16384) throw std::out_of_range("cell outside the sheet");
}

void HojaExcel::EscribaValor(int fila, int col, const Valor& valor) {
    Ponga(fila, col, Limpio(valor), 0, Celda::Entero);
}

void HojaExcel::EscribaParte(int fila, int col, const QString& texto, qsizetype desde, qsizetype largo) {
    desde = std::clamp<qsizetype>(desde, 0, texto.size());
    largo = std::clamp<qsizetype>(largo, 0, texto.size() - desde);
    if (largo == 0 || (desde == 0 && largo == texto.size()) || texto.size() >= Celda::Entero) {
        EscribaValor(fila, col, Valor::Texto(texto.mid(desde, largo)));
        return;
    }
    Ponga(fila, col, Valor::Texto(texto), desde, largo);
}

void HojaExcel::Ponga(int fila, int col, const Valor& v, qsizetype desde, qsizetype largo) {
    Compruebe(fila, col);
    if (!formulas_.empty()) formulas_.erase(Clave(fila, col));
    // An empty value is kept only where it hides a block's (a sheet of many
    // rows put in has its block in as many pieces: looked for only then).
    const auto enBloque = [&] {
        return std::any_of(bloques_.begin(), bloques_.end(), [fila, col](const Bloque& b) {
            return fila >= b.r.fila1 && fila <= b.r.fila2 && col >= b.r.col1 && col <= b.r.col2;
        });
    };
    if (v.clase == Valor::Clase::Vacio && !enBloque()) {
        celdas_.erase(Clave(fila, col));
        return;
    }
    Celda& c = celdas_[Clave(fila, col)];
    c = Celda{v.clase, 0, v.numero};
    if (v.clase == Valor::Clase::Texto) {
        textos_.push_back(v.texto);
        c.texto = static_cast<std::uint32_t>(textos_.size());
        if (largo != Celda::Entero) {
            c.desde = static_cast<std::uint32_t>(desde);
            c.largo = static_cast<std::uint32_t>(largo);
        }
    }
}

void HojaExcel::Escriba(const QString& celda, const QString& texto) {
    const Rango r = LeaRango(celda);
    EscribaValor(r.fila1, r.col1, Valor::Texto(texto));
}

void HojaExcel::Escriba(const QString& celda, double numero) {
    const Rango r = LeaRango(celda);
    EscribaValor(r.fila1, r.col1, Valor::Numero(numero));
}

void HojaExcel::EscribaBloque(const QString& celda, const TablaValores& t, const AvisoProgreso& aviso) {
    EscribaBloque(celda, std::make_shared<TablaGuardada>(t));
    AviseFila(aviso, t.filas, t.filas);
}

void HojaExcel::EscribaBloque(const QString& celda, std::shared_ptr<const FuenteValores> fuente) {
    const Rango a = LeaRango(celda);
    if (!fuente || fuente->Filas() <= 0 || fuente->Columnas() <= 0) return;
    const Rango r{a.fila1, a.col1, a.fila1 + fuente->Filas() - 1, a.col1 + fuente->Columnas() - 1};
    Compruebe(r.fila2, r.col2);
    // The block takes the place of the values written there before.
    for (auto it = celdas_.lower_bound(Clave(r.fila1, r.col1)); it != celdas_.end() && it->first <= Clave(r.fila2, r.col2);) {
        const int col = static_cast<int>(it->first & 0x3FFF) + 1;
        if (col >= r.col1 && col <= r.col2) {
            formulas_.erase(it->first);
            it = celdas_.erase(it);
        } else {
            ++it;
        }
    }
    bloques_.push_back({r, std::move(fuente)});
}

Valor HojaExcel::Lea(const Celda& c) const {
    if (c.clase == Valor::Clase::Numero) return Valor::Numero(c.numero);
    if (c.clase == Valor::Clase::Texto)
        return Valor::Texto(c.largo == Celda::Entero ? textos_[c.texto - 1] : TextoEn(c).toString());
    return {};
}

QStringView HojaExcel::TextoEn(const Celda& c) const {
    const QString& t = textos_[c.texto - 1];
    return c.largo == Celda::Entero ? QStringView(t) : QStringView(t).sliced(c.desde, c.largo);
}

Valor HojaExcel::ValorDe(int fila, int col) const {
    if (fila < 1 || col < 1 || fila > 1048576 || col > 16384) return {};
    const auto it = celdas_.find(Clave(fila, col));
    if (it != celdas_.end()) return Lea(it->second);
    for (auto b = bloques_.rbegin(); b != bloques_.rend(); ++b)
        if (fila >= b->r.fila1 && fila <= b->r.fila2 && col >= b->r.col1 && col <= b->r.col2)
            return Limpio(b->fuente->En(fila - b->r.fila1 + b->desde, col - b->r.col1));
    return {};
}

QString HojaExcel::TextoDe(int fila, int col) const {
    const Valor v = ValorDe(fila, col);
    if (v.clase == Valor::Clase::Numero) return QString::number(v.numero, 'g', 15);
    return v.texto;
}

int HojaExcel::UltimaFila() const {
    int ultima = celdas_.empty() ? 0 : static_cast<int>(celdas_.rbegin()->first >> 14);
    for (const Bloque& b : bloques_) ultima = std::max(ultima, b.r.fila2);
    // A column's last run is of style 0 and begins after its last styled row.
    for (const auto& col : estilos_)
        if (!col.empty()) ultima = std::max(ultima, col.rbegin()->first - 1);
    for (const auto& [fila, alto] : altos_) ultima = std::max(ultima, fila);
    return ultima;
}

int HojaExcel::UltimaColumna() const {
    int ultima = static_cast<int>(estilos_.size());
    for (const auto& [clave, celda] : celdas_) ultima = std::max(ultima, static_cast<int>(clave & 0x3FFF) + 1);
    for (const Bloque& b : bloques_) ultima = std::max(ultima, b.r.col2);
    return ultima;
}

std::uint32_t HojaExcel::EstiloEn(int fila, int col) const {
    if (col < 1 || static_cast<std::size_t>(col) > estilos_.size()) return 0;
    const auto& runs = estilos_[static_cast<std::size_t>(col) - 1];
    auto it = runs.upper_bound(fila);
    if (it == runs.begin()) return 0;
    return std::prev(it)->second;
}

const Estilo& HojaExcel::EstiloDe(int fila, int col) const { return libro_->EstiloN(EstiloEn(fila, col)); }

// ---- sheet layout -------------------------------------------------------------------------------

void HojaExcel::Combine(const QString& rango) {
    const Rango r = LeaRango(rango);
    if (r.fila1 == r.fila2 && r.col1 == r.col2) return;
    // A cell merged twice would make the file unreadable: a range that meets
    // an earlier merge replaces it, as the spreadsheet does.
    ordenUniones_.Reemplace(uniones_, r, r.fila1, r.fila2 - r.fila1 + 1, true, [](const Rango& u) { return u.fila1; },
                            [&r](const Rango& u) {
                                return !(u.fila2 < r.fila1 || u.fila1 > r.fila2 || u.col2 < r.col1 ||
                                         u.col1 > r.col2);
                            });
    for (int f = r.fila1; f <= r.fila2; ++f)
        for (int c = r.col1; c <= r.col2; ++c)
            if ((f != r.fila1 || c != r.col1) && ValorDe(f, c).clase != Valor::Clase::Vacio) EscribaValor(f, c, Valor{});
}

void HojaExcel::Separe(int fila, int col) {
    const Rango r{fila, col, fila, col};
    ordenUniones_.Reemplace(uniones_, r, fila, 1, false, [](const Rango& u) { return u.fila1; },
                            [fila, col](const Rango& u) { return u.fila1 == fila && u.col1 == col; });
}

void HojaExcel::AltoFila(int fila, double puntos) { altos_[fila] = puntos; }

void HojaExcel::AnchoColumna(int col, double caracteres) { anchos_[col] = caracteres; }

double HojaExcel::AnchoDe(int col) const {
    const auto it = anchos_.find(col);
    return it != anchos_.end() ? it->second : 8.43;
}

double HojaExcel::AltoDe(int fila) const {
    const auto it = altos_.find(fila);
    return it != altos_.end() ? it->second : altoNormal_;
}

double HojaExcel::LetraMenor(int col1, int col2) const {
    double r = Estilo{}.tamano;
    for (int c = col1; c <= col2; ++c) {
        if (c < 1 || c > static_cast<int>(estilos_.size())) continue;
        for (const auto& [fila, id] : estilos_[static_cast<std::size_t>(c - 1)]) r = std::min<double>(r, libro_->EstiloN(id).tamano);
    }
    return r;
}

void HojaExcel::AnchoColumnas(const QString& columnas, double caracteres) {
    const QStringList p = columnas.split(QLatin1Char(':'));
    const Rango a = LeaRango(p[0] + QStringLiteral("1"));
    const Rango b = LeaRango(p.value(p.size() - 1) + QStringLiteral("1"));
    for (int c = a.col1; c <= b.col1; ++c) AnchoColumna(c, caracteres);
}

void HojaExcel::InmovilicePaneles(const QString& celda) {
    const Rango r = LeaRango(celda);
    congeladaFila_ = r.fila1;
    congeladaCol_ = r.col1;
}

void HojaExcel::Seleccione(const QString& celda) {
    const Rango r = LeaRango(celda);
    seleccionFila_ = r.fila1;
    seleccionCol_ = r.col1;
}

// ---- sheet appearance ---------------------------------------------------------------------------

template <class F>
void HojaExcel::ModifiqueRango(const Rango& r, F cambio) {
    Compruebe(r.fila1, r.col1);
    Compruebe(r.fila2, r.col2);
    // The same change on cells of the same style gives the same new style:
    // remember it instead of looking it up again.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hecho;
    const auto cambiado = [&](std::uint32_t id) {
        for (const auto& [antes, despues] : hecho)
            if (antes == id) return despues;
        Estilo e = libro_->EstiloN(id);
        cambio(e);
        const std::uint32_t nuevo = libro_->Interne(e);
        hecho.emplace_back(id, nuevo);
        return nuevo;
    };
    if (estilos_.size() < static_cast<std::size_t>(r.col2)) estilos_.resize(static_cast<std::size_t>(r.col2));
    for (int c = r.col1; c <= r.col2; ++c) {
        auto& runs = estilos_[static_cast<std::size_t>(c) - 1];
        // Runs that begin exactly at the range's first row and after its last.
        const auto parta = [&](int fila) {
            auto it = runs.lower_bound(fila);
            if (it != runs.end() && it->first == fila) return it;
            const std::uint32_t estilo = it == runs.begin() ? 0 : std::prev(it)->second;
            return runs.emplace_hint(it, fila, estilo);
        };
        auto desde = parta(r.fila1);
        const auto hasta = parta(r.fila2 + 1);
        for (auto it = desde; it != hasta; ++it) it->second = cambiado(it->second);
        // Neighbouring runs of one style are one run; none begins of style 0.
        auto it = desde == runs.begin() ? desde : std::prev(desde);
        std::uint32_t previo = it == runs.begin() ? 0 : std::prev(it)->second;
        const auto fin = std::next(hasta);
        while (it != fin) {
            if (it->second == previo) {
                it = runs.erase(it);
            } else {
                previo = it->second;
                ++it;
            }
        }
    }
}

// A change that does not depend on the cell's place.
#define ORV_CAMBIO_SIMPLE(rango, cuerpo)                                                    \
    do {                                                                                    \
        const Rango r_ = LeaRango(rango);                                                   \
        ModifiqueRango(r_, [&](Estilo& e) { cuerpo; });                                     \
    } while (0)

void HojaExcel::AlineeH(const QString& rango, AlineacionH a) { ORV_CAMBIO_SIMPLE(rango, e.alinH = a); }
void HojaExcel::AlineeV(const QString& rango, AlineacionV a) { ORV_CAMBIO_SIMPLE(rango, e.alinV = a); }
void HojaExcel::Centre(const QString& rango) {
    ORV_CAMBIO_SIMPLE(rango, e.alinH = AlineacionH::Centro; e.alinV = AlineacionV::Centro);
}
void HojaExcel::Ajuste(const QString& rango, bool si) { ORV_CAMBIO_SIMPLE(rango, e.ajustar = si); }
void HojaExcel::Bloquee(const QString& rango, bool si) { ORV_CAMBIO_SIMPLE(rango, e.bloqueada = si); }
void HojaExcel::Fuente(const QString& rango, double tamano, bool negrita) {
    ORV_CAMBIO_SIMPLE(rango, e.tamano = static_cast<float>(tamano); e.negrita = negrita);
}
void HojaExcel::Tamano(const QString& rango, double tamano) {
    ORV_CAMBIO_SIMPLE(rango, e.tamano = static_cast<float>(tamano));
}
void HojaExcel::Negrita(const QString& rango, bool si) { ORV_CAMBIO_SIMPLE(rango, e.negrita = si); }
void HojaExcel::Subraye(const QString& rango, bool si) { ORV_CAMBIO_SIMPLE(rango, e.subrayado = si); }
void HojaExcel::ColorLetra(const QString& rango, int indice) {
    ORV_CAMBIO_SIMPLE(rango, e.colorLetra = static_cast<std::int8_t>(indice));
}
void HojaExcel::Relleno(const QString& rango, int indice) {
    ORV_CAMBIO_SIMPLE(rango, e.relleno = static_cast<std::int8_t>(indice));
}
void HojaExcel::FormatoNumero(const QString& rango, const QString& formato) {
    const std::uint16_t id = libro_->Formato(formato);
    ORV_CAMBIO_SIMPLE(rango, e.formato = id);
}

#undef ORV_CAMBIO_SIMPLE

void HojaExcel::ColoqueBordes(const QString& rango, bool izquierda, bool arriba, bool derecha, bool abajo,
                              bool horizontalesInteriores, bool verticalesInteriores) {
    const Rango r = LeaRango(rango);
    // The edges a cell gets depend only on whether it is on the range's
    // first or last row and column: each band of rows, column by column.
    const auto banda = [&](int f1, int f2) {
        if (f2 < f1) return;
        const bool primera = f1 == r.fila1, ultima = f2 == r.fila2;
        for (int c = r.col1; c <= r.col2; ++c)
            ModifiqueRango(Rango{f1, c, f2, c}, [&](Estilo& e) {
                if (izquierda && c == r.col1) e.bordes |= BordeIzquierdo;
                if (arriba && primera) e.bordes |= BordeArriba;
                if (abajo && ultima) e.bordes |= BordeAbajo;
                if (derecha && c == r.col2) e.bordes |= BordeDerecho;
                if (verticalesInteriores) {
                    if (c > r.col1) e.bordes |= BordeIzquierdo;
                    if (c < r.col2) e.bordes |= BordeDerecho;
                }
                if (horizontalesInteriores) {
                    if (!primera) e.bordes |= BordeArriba;
                    if (!ultima) e.bordes |= BordeAbajo;
                }
            });
    };
    if (r.fila1 == r.fila2) {
        banda(r.fila1, r.fila2);
        return;
    }
    banda(r.fila1, r.fila1);
    banda(r.fila1 + 1, r.fila2 - 1);
    banda(r.fila2, r.fila2);
}

void HojaExcel::Hipervinculo(const QString& celda, const QString& subDireccion, const QString& texto) {
    const Rango r = LeaRango(celda);
    std::erase_if(vinculos_, [&r](const Vinculo& v) { return v.fila == r.fila1 && v.col == r.col1; });
    vinculos_.push_back({r.fila1, r.col1, subDireccion, texto});
    EscribaValor(r.fila1, r.col1, Valor::Texto(texto));
}

// ---- save ---------------------------------------------------------------------------------------

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

bool EsEscrituraIncompleta(lxw_error e) {
    return e == LXW_ERROR_ZIP_FILE_OPERATION || e == LXW_ERROR_ZIP_FILE_ADD || e == LXW_ERROR_ZIP_CLOSE;
}

QString MotivoError(lxw_error e) {
    switch (e) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("no se pudo crear el archivo: la carpeta no permite escribir en ella");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("no se pudo crear un archivo de trabajo en la carpeta temporal ") + CarpetaTrabajoLibro();
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("no hay memoria suficiente");
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("no se pudo leer un archivo de trabajo del libro");
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
        return QStringLiteral("falló la compresión del libro");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
        return QStringLiteral("el nombre de una hoja no es válido");
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return QStringLiteral("dos hojas tienen el mismo nombre");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("un texto es más largo de lo que admite el libro");
    case LXW_ERROR_IMAGE_DIMENSIONS:
        return QStringLiteral("una imagen tiene medidas que el libro no admite");
    default:
        return QStringLiteral("error %1 al escribir el libro").arg(static_cast<int>(e));
    }
}

}  // namespace

// The rows a save has written so far, of all the rows it writes.
struct FilasGuardadas {
    const AvisoProgreso& aviso;
    qint64 total = 0;
    qint64 hecho = 0;
    void Fila() { AviseFila(aviso, ++hecho, total); }
};

// Writes the sheets of a workbook through libxlsxwriter.
class EscritorLibro {
public:
    EscritorLibro(const LibroExcel& libro, lxw_workbook* wb, FilasGuardadas& filas)
        : libro_(libro), wb_(wb), filas_(filas) {}

    // Why the last sheet failed when a text of it did not fit its cell
    // (TextoEnCelda.h); empty otherwise.
    const QString& TextoQueNoCabe() const { return noCabe_; }

    // What each sheet was given, in their order.
    std::vector<FilasHoja> Dadas() const {
        std::vector<FilasHoja> r;
        for (std::size_t i = 0; i < cuentas_.size(); ++i) r.push_back(cuentas_[i].Hoja(CuentaHoja::Parte(i + 1)));
        return r;
    }

    lxw_format* FormatoDe(std::uint32_t id) {
        if (id < cache_.size() && cache_[id]) return cache_[id];
        lxw_format* f = AgregueFormato(wb_, libro_.EstiloN(id), libro_.PatronFormato(libro_.EstiloN(id).formato));
        if (cache_.size() <= id) cache_.resize(id + 1, nullptr);
        cache_[id] = f;
        return f;
    }

    // The decimals the number format of a style shows (-1: General).
    int DecimalesDe(std::uint32_t id) {
        if (id >= decimales_.size()) decimales_.resize(id + 1, -2);
        int& d = decimales_[id];
        if (d == -2) d = id == 0 ? -1 : DecimalesDePatron(libro_.PatronFormato(libro_.EstiloN(id).formato));
        return d;
    }

    // Every write of a sheet goes through here, strictly row by row (the
    // constant-memory mode flushes a row as soon as a later one is written),
    // each row and cell counted as the library takes it.  Merged ranges are
    // made before any row, writing no cell: every cell of a range is written
    // with its own format anyway.
    lxw_error Escriba(lxw_worksheet* ws, const HojaExcel& h) {
        CuentaHoja& cuenta = cuentas_.emplace_back();
        if (h.cuadriculaOculta_) worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
        worksheet_set_default_row(ws, h.altoNormal_, LXW_FALSE);
        lxw_format* normal = FormatoDe(0);
        for (const auto& [col, ancho] : h.anchos_) {
            const lxw_error e = worksheet_set_column(ws, static_cast<lxw_col_t>(col - 1),
                                                     static_cast<lxw_col_t>(col - 1), ancho, nullptr);
            if (e != LXW_NO_ERROR) return e;
        }
        for (const Rango& u : h.uniones_) {
            const lxw_error e = hojaxlsx::UnaCeldas(ws, static_cast<lxw_row_t>(u.fila1 - 1), static_cast<lxw_col_t>(u.col1 - 1),
                                                    static_cast<lxw_row_t>(u.fila2 - 1), static_cast<lxw_col_t>(u.col2 - 1));
            if (e != LXW_NO_ERROR) return e;
        }
        std::map<std::pair<int, int>, const HojaExcel::Vinculo*> vinculos;
        for (const auto& v : h.vinculos_) vinculos[{v.fila, v.col}] = &v;
        const int maxFila = h.UltimaFila();
        const int maxCol = h.UltimaColumna();
        // Each column's runs of styles, followed down the rows.
        struct Recorrido {
            std::map<int, std::uint32_t>::const_iterator siguiente, fin;
            std::uint32_t estilo = 0;
        };
        std::vector<Recorrido> columnas(static_cast<std::size_t>(maxCol));
        for (std::size_t c = 0; c < columnas.size(); ++c)
            if (c < h.estilos_.size()) columnas[c] = {h.estilos_[c].begin(), h.estilos_[c].end(), 0};
        auto celda = h.celdas_.begin();
        // The blocks over the current row, the latest first, taken in as
        // their first rows come and let go after their last (a sheet of
        // many rows put in has its block in as many pieces).
        std::vector<const HojaExcel::Bloque*> bloques, porInicio;
        for (const HojaExcel::Bloque& b : h.bloques_) porInicio.push_back(&b);
        std::stable_sort(porInicio.begin(), porInicio.end(),
                         [](const HojaExcel::Bloque* a, const HojaExcel::Bloque* b) { return a->r.fila1 < b->r.fila1; });
        std::size_t proximoBloque = 0;
        // A row's cells, gathered before they are written.  A plain row
        // is written straight into the sheet (hojaxlsx::FilasDirectas) once
        // the next row with anything comes; any other row, and the last
        // of the sheet (which the library keeps until the workbook closes,
        // giving its styles their numbers then), through the library.
        struct CeldaFila {
            lxw_col_t k;
            Valor::Clase clase;
            double numero;
            std::uint32_t estilo;
        };
        struct FilaReunida {
            lxw_row_t r = 0;
            bool conAlto = false;   // of its own height
            double alto = 0;
            std::vector<CeldaFila> celdas;
            std::vector<std::string> textos;
        };
        FilaReunida fila, pendiente;
        fila.textos.resize(static_cast<std::size_t>(maxCol));
        pendiente.textos.resize(static_cast<std::size_t>(maxCol));
        bool hayPendiente = false;
        const bool directas = hojaxlsx::FilasDirectas::Posible(ws);
        hojaxlsx::FilasDirectas directa(ws);
        const auto escribaDirecta = [&](const FilaReunida& fr) {
            directa.Empiece(fr.r, fr.conAlto ? fr.alto : 0);
            if (fr.conAlto) cuenta.Fila(fr.r);
            for (const CeldaFila& cf : fr.celdas) {
                lxw_format* fmt = cf.estilo == 0 ? normal : FormatoDe(cf.estilo);
                if (cf.clase == Valor::Clase::Numero)
                    EscribaNumeroComoSeMuestra(directa, cf.k, cf.numero, DecimalesDe(cf.estilo), fmt);
                else if (cf.clase == Valor::Clase::Texto)
                    directa.Texto(cf.k, fr.textos[static_cast<std::size_t>(cf.k)], fmt);
                else
                    directa.Blanco(cf.k, fmt);
                cuenta.Celda(fr.r, cf.k);
            }
            return directa.Termine();
        };
        const auto escribaLibreria = [&](const FilaReunida& fr) {
            for (const CeldaFila& cf : fr.celdas) {
                const lxw_col_t k = cf.k;
                lxw_format* fmt = cf.estilo == 0 ? normal : FormatoDe(cf.estilo);
                lxw_error e = LXW_NO_ERROR;
                const auto vinculo = vinculos.empty()
                                         ? vinculos.end()
                                         : vinculos.find({static_cast<int>(fr.r) + 1, static_cast<int>(k) + 1});
                if (vinculo != vinculos.end()) {
                    const std::string url = "internal:" + Utf8(vinculo->second->destino);
                    const std::string texto = Utf8(vinculo->second->texto);
                    if (!CabeEnCelda(texto)) return LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
                    e = worksheet_write_url_opt(ws, fr.r, k, url.c_str(), fmt, texto.c_str(), nullptr);
                } else if (cf.clase == Valor::Clase::Numero) {
                    e = EscribaNumeroComoSeMuestra(ws, fr.r, k, cf.numero, DecimalesDe(cf.estilo), fmt);
                } else if (const auto formula = FormulaEn(h, fr.r, k); formula && cf.clase == Valor::Clase::Texto) {
                    e = worksheet_write_formula_str(ws, fr.r, k, formula->c_str(), fmt,
                                                    fr.textos[static_cast<std::size_t>(k)].c_str());
                } else if (cf.clase == Valor::Clase::Texto) {
                    e = worksheet_write_string(ws, fr.r, k, fr.textos[static_cast<std::size_t>(k)].c_str(), fmt);
                } else {
                    e = worksheet_write_blank(ws, fr.r, k, fmt);
                }
                if (e != LXW_NO_ERROR) return e;
                cuenta.Celda(fr.r, k);
            }
            return LXW_NO_ERROR;
        };
        // The plain row held back, written now that another row comes.
        const auto escribaPendiente = [&] {
            if (!hayPendiente) return LXW_NO_ERROR;
            hayPendiente = false;
            return escribaDirecta(pendiente);
        };
        // A row of its own height through the library: the height set on
        // it first (the plain row held back written before).
        const auto pongaAlto = [&](const FilaReunida& fr) {
            if (!fr.conAlto) return LXW_NO_ERROR;
            lxw_error e = escribaPendiente();
            if (e == LXW_NO_ERROR) e = worksheet_set_row(ws, fr.r, fr.alto, nullptr);
            if (e == LXW_NO_ERROR) cuenta.Fila(fr.r);
            return e;
        };
        for (int f = 1; f <= maxFila; ++f) {
            filas_.Fila();
            const auto alto = h.altos_.find(f);
            const auto r = static_cast<lxw_row_t>(f - 1);
            // The blocks on this row, the latest first.
            std::erase_if(bloques, [f](const HojaExcel::Bloque* b) { return b->r.fila2 < f; });
            if (proximoBloque < porInicio.size() && porInicio[proximoBloque]->r.fila1 <= f) {
                for (; proximoBloque < porInicio.size() && porInicio[proximoBloque]->r.fila1 <= f; ++proximoBloque)
                    if (porInicio[proximoBloque]->r.fila2 >= f) bloques.push_back(porInicio[proximoBloque]);
                std::sort(bloques.begin(), bloques.end(), std::greater<>());
            }
            fila.r = r;
            fila.conAlto = alto != h.altos_.end();
            fila.alto = fila.conAlto ? alto->second : 0;
            fila.celdas.clear();
            // A row of plain cells is written straight, with its own height
            // (one of none, the library's).
            bool llana = directas && (!fila.conAlto || fila.alto > 0);
            for (int c = 1; c <= maxCol; ++c) {
                Recorrido& col = columnas[static_cast<std::size_t>(c) - 1];
                while (col.siguiente != col.fin && col.siguiente->first <= f) {
                    col.estilo = col.siguiente->second;
                    ++col.siguiente;
                }
                Valor v;
                QStringView texto;   // of a text cell, where it lies
                if (celda != h.celdas_.end() && celda->first == HojaExcel::Clave(f, c)) {
                    if (celda->second.clase == Valor::Clase::Texto) {
                        v.clase = Valor::Clase::Texto;
                        texto = h.TextoEn(celda->second);
                    } else {
                        v = h.Lea(celda->second);
                    }
                    if (!h.formulas_.empty() && h.formulas_.count(celda->first) != 0) llana = false;
                    ++celda;
                } else {
                    for (const HojaExcel::Bloque* b : bloques)
                        if (c >= b->r.col1 && c <= b->r.col2) {
                            v = Limpio(b->fuente->En(f - b->r.fila1 + b->desde, c - b->r.col1));
                            texto = v.texto;
                            break;
                        }
                }
                const auto k = static_cast<lxw_col_t>(c - 1);
                const bool vinculo = !vinculos.empty() && vinculos.count({f, c}) != 0;
                if (v.clase == Valor::Clase::Vacio && col.estilo == 0 && !vinculo) continue;
                if (vinculo) llana = false;
                if (v.clase == Valor::Clase::Texto) {
                    std::string& t = fila.textos[static_cast<std::size_t>(k)];
                    const bool llano = hojaxlsx::FilasDirectas::TextoLlano(texto, t);
                    if (!CabeEnCelda(t)) return LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
                    llana = llana && llano;
                }
                fila.celdas.push_back({k, v.clase, v.numero, col.estilo});
            }
            if (fila.celdas.empty()) {
                if (const lxw_error e = pongaAlto(fila); e != LXW_NO_ERROR) return e;
                continue;
            }
            lxw_error e = escribaPendiente();
            if (e != LXW_NO_ERROR) return e;
            if (llana) {
                std::swap(fila, pendiente);
                hayPendiente = true;
            } else if ((e = pongaAlto(fila)) != LXW_NO_ERROR || (e = escribaLibreria(fila)) != LXW_NO_ERROR) {
                return e;
            }
        }
        if (hayPendiente) {
            // The sheet's last row through the library, which holds it.
            hayPendiente = false;
            lxw_error e = pongaAlto(pendiente);
            if (e == LXW_NO_ERROR) e = escribaLibreria(pendiente);
            if (e != LXW_NO_ERROR) return e;
        }
        if (h.horizontal_) worksheet_set_landscape(ws);
        if (h.ajusteAncho_ >= 0)
            worksheet_fit_to_pages(ws, static_cast<std::uint16_t>(h.ajusteAncho_), static_cast<std::uint16_t>(h.ajusteAlto_));
        if (h.escala_ > 0) worksheet_set_print_scale(ws, static_cast<std::uint16_t>(h.escala_));
        if (!h.saltos_.empty()) {
            std::vector<std::uint16_t> saltos;
            for (const int c : h.saltos_) saltos.push_back(static_cast<std::uint16_t>(c - 1));
            saltos.push_back(0);
            worksheet_set_v_pagebreaks(ws, saltos.data());
        }
        if (h.repetirColDesde_ >= 1 && h.repetirColHasta_ >= h.repetirColDesde_)
            worksheet_repeat_columns(ws, static_cast<lxw_col_t>(h.repetirColDesde_ - 1),
                                     static_cast<lxw_col_t>(h.repetirColHasta_ - 1));
        if (h.repetirDesde_ >= 1 && h.repetirHasta_ >= h.repetirDesde_)
            worksheet_repeat_rows(ws, static_cast<lxw_row_t>(h.repetirDesde_ - 1),
                                  static_cast<lxw_row_t>(h.repetirHasta_ - 1));
        if (h.area_.Valido())
            worksheet_print_area(ws, static_cast<lxw_row_t>(h.area_.fila1 - 1), static_cast<lxw_col_t>(h.area_.col1 - 1),
                                 static_cast<lxw_row_t>(h.area_.fila2 - 1), static_cast<lxw_col_t>(h.area_.col2 - 1));
        if (h.congeladaFila_ > 1 || h.congeladaCol_ > 1)
            worksheet_freeze_panes(ws, static_cast<lxw_row_t>(h.congeladaFila_ - 1),
                                   static_cast<lxw_col_t>(h.congeladaCol_ - 1));
        worksheet_set_selection(ws, static_cast<lxw_row_t>(h.seleccionFila_ - 1),
                                static_cast<lxw_col_t>(h.seleccionCol_ - 1),
                                static_cast<lxw_row_t>(h.seleccionFila_ - 1),
                                static_cast<lxw_col_t>(h.seleccionCol_ - 1));
        return LXW_NO_ERROR;
    }

private:
    // The formula of the cell at 0-based `r`, `k`, none when it holds a value.
    static const std::string* FormulaEn(const HojaExcel& h, lxw_row_t r, lxw_col_t k) {
        if (h.formulas_.empty()) return nullptr;
        const auto it = h.formulas_.find(HojaExcel::Clave(static_cast<int>(r) + 1, static_cast<int>(k) + 1));
        return it != h.formulas_.end() ? &it->second : nullptr;
    }

    // False, with the reason kept, for a text longer than a cell holds: the
    // library would leave its cell empty or the workbook unwritten.
    bool CabeEnCelda(const std::string& utf8) {
        const qsizetype caracteres = libro::CaracteresDeMasEnCelda(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
        if (caracteres == 0) return true;
        noCabe_ = libro::TextoNoCabeEnCelda(caracteres);
        return false;
    }

    const LibroExcel& libro_;
    lxw_workbook* wb_;
    QString noCabe_;
    FilasGuardadas& filas_;
    std::vector<lxw_format*> cache_;
    std::vector<int> decimales_;   // of each style, -2 not yet known
    std::vector<CuentaHoja> cuentas_;
};

ResultadoGuardar LibroExcel::Guarde(const QString& archivo, const AvisoProgreso& aviso) const {
    ResultadoGuardar res;
    const QFileInfo destino(archivo);
    const QString carpeta = destino.absolutePath();
    const bool existia = destino.exists();
    auto falla = [&](const QString& motivo, int numero = ErrorAplicacionLibro) {
        res.Correcto = false;
        res.Numero = numero;
        res.Mensaje = QStringLiteral("No se pudo guardar el libro de Excel ") + QDir::toNativeSeparators(archivo) +
                      QStringLiteral(": ") + motivo + QLatin1Char('.');
        res.Mensaje = ConArchivoConservado(res.Mensaje, existia);
        return res;
    };
    // A reason that is a sentence of its own (a write that fell short, or
    // a fault of the program).
    auto fallaPor = [&](const QString& motivo) {
        falla(QString());
        res.Mensaje = QStringLiteral("No se pudo guardar el libro de Excel ") + QDir::toNativeSeparators(archivo) +
                      QStringLiteral(". ") + motivo;
        res.Mensaje = ConArchivoConservado(res.Mensaje, existia);
        return res;
    };
    if (destino.fileName().isEmpty()) return falla(QStringLiteral("falta el nombre del archivo"));
    // A loop of links names no file to write.
    if (DestinoReal(destino.absoluteFilePath()).isEmpty()) return falla(TextoErrorSistema(ELOOP));
    if (!QFileInfo(carpeta).isDir()) return falla(QStringLiteral("la carpeta no existe"));
    if (existia && (destino.isDir() || ProtegidoContraEscritura(destino.absoluteFilePath())))
        return falla(QStringLiteral("el archivo existente está protegido contra escritura o en uso"));

    // The temporary file lies in the target's folder, so the final rename
    // never crosses file systems and is atomic.
    ArchivoTemporal temporal(destino.absoluteFilePath());
    if (temporal.Protegido())
        return falla(QStringLiteral("el archivo existente está protegido contra escritura o en uso"));
    if (!temporal.Abierto()) {
        if (temporal.SinRecursos()) return fallaPor(MotivoEscrituraIncompleta(temporal.FalloSistema(), {carpeta}));
        return falla(QStringLiteral("la carpeta no permite escribir en ella"));
    }
    const QString nombreTemporal = temporal.Ruta();
    const std::string rutaTemporal = QFile::encodeName(nombreTemporal).toStdString();

    // libxlsxwriter prints widths, heights, margins and values with the C
    // library: the C form for this thread from its first call to its last.
    const NumerosEnFormaC formaC;
    if (!formaC.Puesta()) {
        QFile::remove(nombreTemporal);
        return falla(QStringLiteral("no hay memoria suficiente"), ErrorSinMemoria);
    }
    // The library's own working files, in the account's private folder.
    bool sinCarpeta = false;
    lxw_workbook* wb = hojaxlsx::LibroNuevo(QByteArray::fromStdString(rutaTemporal), true, &sinCarpeta);
    if (!wb) {
        QFile::remove(nombreTemporal);
        if (sinCarpeta) return fallaPor(TextoSinCarpetaTrabajo());
        return falla(QStringLiteral("no se pudo crear el archivo"));
    }
    FilasGuardadas filas{aviso};
    for (const auto& h : hojas_) filas.total += h->UltimaFila();
    EscritorLibro es(*this, wb, filas);
    lxw_error error = LXW_NO_ERROR;
    if (hojas_.empty()) {
        if (!workbook_add_worksheet(wb, "Hoja1")) error = LXW_ERROR_MEMORY_MALLOC_FAILED;
    } else {
        bool primera = true;
        for (const auto& h : hojas_) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, Utf8(h->Nombre()).c_str());
            if (!ws) {
                error = LXW_ERROR_SHEETNAME_ALREADY_USED;
                break;
            }
            if (primera) worksheet_activate(ws);
            primera = false;
            error = es.Escriba(ws, *h);
            if (error != LXW_NO_ERROR) break;
        }
    }
    // A sheet added for an empty workbook was given nothing.
    std::vector<FilasHoja> dadas = es.Dadas();
    if (hojas_.empty()) dadas.push_back(CuentaHoja().Hoja(CuentaHoja::Parte(1)));
    // libxlsxwriter writes each sheet to a working file of its own first and
    // does not tell of a write there that fell short (it closes the sheet's
    // XML itself after what it finds there), nor does its zip writer always:
    // the file is read back whole, every part inflated and read, each sheet
    // with every row and cell it was given, before it takes the old one's
    // place.  The packing and the reading back run on a thread of their own
    // while this one keeps the bar moving.
    lxw_error cierre = LXW_NO_ERROR;
    FallaZip revision = FallaZip::Ninguna;
    EnSegundoPlano(aviso, [&](const AvisoProgreso&) {
        const bool trabajoCortado = hojaxlsx::TrabajoCortado(wb);
        cierre = workbook_close(wb);
        if (error == LXW_NO_ERROR && cierre == LXW_NO_ERROR)
            revision = FallaPorCausa(RevisionZip(nombreTemporal, dadas), trabajoCortado);
    });
    if (error == LXW_NO_ERROR) error = cierre;
    if (error != LXW_NO_ERROR) {
        QFile::remove(nombreTemporal);
        if (EsEscrituraIncompleta(error)) return fallaPor(MotivoEscrituraIncompleta(0, {carpeta}));
        if (!es.TextoQueNoCabe().isEmpty()) return fallaPor(es.TextoQueNoCabe());
        return falla(MotivoError(error), error == LXW_ERROR_MEMORY_MALLOC_FAILED ? ErrorSinMemoria : ErrorAplicacionLibro);
    }
    if (revision != FallaZip::Ninguna) {
        QFile::remove(nombreTemporal);
        return fallaPor(MotivoFallaLibro(revision, false, carpeta));
    }
    // The new workbook is complete on disk before it takes the old one's
    // place; its flush, seconds for a large one, keeps the bar moving.
    if (!temporal.Reemplace([&aviso](qint64, qint64) { Avise(aviso, 0, 0); }))
        return falla(QStringLiteral("no se pudo reemplazar el archivo existente: ") + temporal.Error());
    res.Correcto = true;
    return res;
}

}  // namespace orv::excel
