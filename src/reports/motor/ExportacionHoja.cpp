// ExportacionHoja.cpp — the report as a spreadsheet workbook (.xlsx), written row by row.
#include "Composicion.h"
#include "AnchosHoja.h"
#include "AvancePaginas.h"
#include "ComposicionMedida.h"
#include "Exportacion.h"
#include "ExportacionFlujo.h"
#include "FormatosHoja.h"
#include "platform/libro/HojaXlsxwriter.h"
#include "ImagenesHoja.h"
#include "NombreHoja.h"
#include "MedidaLibro.h"
#include "PortadaHoja.h"
#include "TextosPartidos.h"
#include "platform/libro/TextoEnFilas.h"
#include "platform/libro/ImpresionLibro.h"

#include "platform/ArchivosTemporales.h"
#include "platform/libro/NumeroEnLibro.h"
#include "platform/NumerosEnFormaC.h"
#include "platform/libro/RevisionLibro.h"
#include "platform/libro/TextoEnCelda.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace orv::reportes {

using namespace flujo;
using libro::PartaEnFilas, libro::TextoDeParte, libro::TextoEnFilas;
using namespace hoja;

namespace {

// Fails the workbook, with its reason, when the UTF-8 text is more than a
// cell holds: the library would leave the cell empty and the workbook
// would lack it unseen.
void NoMasDeLoQueCabeEnCelda(const QByteArray& u) {
    if (const qsizetype caracteres = libro::CaracteresDeMasEnCelda(u))
        throw MotivoEscritura{libro::TextoNoCabeEnCelda(caracteres)};
}

// What the cell of `t` holds (UTF-8): the field's own text, not the page's
// lines, checked by the rule above.  Every text cell takes it, a cover's too.
QByteArray TextoDeCelda(const Trazo& t) {
    QByteArray u = medida::TextoEntero(t).toUtf8();
    if (!t.esNumero) NoMasDeLoQueCabeEnCelda(u);
    return u;
}

// A text or a picture of a row of the sheet and the columns it takes: a
// text wider than its column (a title over the table) takes the columns
// that start inside it, up to the next text of its row, merged.
struct CeldaHoja {
    const Trazo* t;
    lxw_col_t columna;
    int hasta;
};

// An ask of the columns `celda` takes, from row `fila`.
Pedido PedidoDeCelda(lxw_row_t fila, const CeldaHoja& celda) {
    Pedido p;
    p.fila = fila;
    p.desde = static_cast<int>(celda.columna);
    p.hasta = celda.hasta;
    return p;
}

// The ask made a text's, at the size the page sets `t` at.
void ComoTexto(Pedido& p, const Trazo& t) {
    p.texto = true;
    p.negrita = t.negrita;
    p.letra = static_cast<float>(std::max(1.0, medida::LetraDibujada(static_cast<double>(t.letra))));
}

// A frame's block: its first and last row of the sheet, its first and last
// column, and its line.
struct MarcoHoja {
    lxw_row_t primera = 0, ultima = 0;
    int desde = 0, hasta = 0;
    Caja::Regla linea;
};

// The sheet is written row by row to the package's working file (the
// constant-memory form), so a report of any length holds one row: the
// columns' widths and the rows' heights are found first, in walks of their
// own over the pages.  The steps, in order: the sections and the columns;
// the columns' widths; the workbook made, its rows written with their
// pictures (each row's texts set, and its height found, as it is written),
// its page set up; the workbook closed (which writes the package) with its
// pictures' drawing.
class EscritorHoja {
public:
    EscritorHoja(PaginasReporte& paginas, const AvisoProgreso& aviso)
        : paginas_(paginas), aviso_(aviso), etapas_(aviso, {1, 2, 2, 2}), n_(static_cast<qint64>(paginas.Cuantas())),
          imagenes_(hojaxlsx::DibujoPropio()) {}
    // A workbook given up is closed while its working package is still
    // held, which then takes the package away with it.
    ~EscritorHoja() {
        if (libro_) workbook_close(libro_);
    }
    EscritorHoja(const EscritorHoja&) = delete;
    EscritorHoja& operator=(const EscritorHoja&) = delete;

    bool Escriba(const QString& archivo);

private:
    void VeaSeccionesYColumnas();
    void MidaFilas();
    Pedido PedidoDe(lxw_row_t fila, const CeldaHoja& celda);
    void PartibleEn(Pedido& p, const QString& texto) const;
    Pedido PalabraDe(lxw_row_t fila, const CeldaHoja& celda);
    void MidaFila(lxw_row_t fila, const std::vector<CeldaHoja>& celdas);
    void AjusteAnchos();
    void PartaLargos();
    Asiento AsientoDe(const Pedido& p) { return hoja::AsientoDe(p, anchos_, escala_, medida_); }
    bool AbraLibro(const QString& ruta);
    bool EscribaFilas();
    void EscribaFila(lxw_row_t fila, const FilaTexto& f, const std::vector<CeldaHoja>& celdas,
                     const std::vector<const Trazo*>& cajas, const ReglasFila& reglas, const std::vector<MarcoHoja>& marcos);
    std::vector<MarcoHoja> MarcosDe(const Pagina& pg, const std::vector<FilaTexto>& filas, lxw_row_t primera) const;
    bool EscribaPortada(const QString& archivo);
    void PrepareHoja();
    bool Cierre(const QString& archivo, const QString& paquete);

    // A page's rows: a table's header repeated on the following pages of a
    // section is left out, each section has its header once, over its rows.
    std::vector<FilaTexto> FilasDe(const Pagina& pg, std::size_t k) const {
        std::vector<FilaTexto> filas = Filas(pg, nuevaSeccion_[k], false);
        if (k == 0 && lineaEnPortada_) SinLineaPrograma(filas);
        return SinRepetidos(SinPiezas(std::move(filas), pg, k));
    }
    // A text the page goes on with from the page before is in the cell of
    // its first piece, whole: its other pieces are left out.
    std::vector<FilaTexto> SinPiezas(std::vector<FilaTexto> filas, const Pagina& pg, std::size_t k) const {
        if (k >= siguen_.size() || siguen_[k].empty()) return filas;
        const std::vector<std::size_t>& siguen = siguen_[k];
        for (FilaTexto& f : filas)
            std::erase_if(f.celdas, [&](const Trazo* t) {
                return std::binary_search(siguen.begin(), siguen.end(), static_cast<std::size_t>(t - pg.trazos.data()));
            });
        std::erase_if(filas, [](const FilaTexto& f) { return f.celdas.empty(); });
        return filas;
    }
    // The cover's own program line left out of its rows: the sheet's footer
    // prints it, once, at the foot of the printed page as on the cover.
    void SinLineaPrograma(std::vector<FilaTexto>& filas) const {
        for (FilaTexto& f : filas)
            std::erase_if(f.celdas, [this](const Trazo* t) { return t->clase == Trazo::Clase::Texto && t->texto == pie_; });
        std::erase_if(filas, [](const FilaTexto& f) { return f.celdas.empty(); });
    }
    static std::vector<FilaTexto> SinRepetidos(std::vector<FilaTexto> filas);
    std::vector<CeldaHoja> CeldasDe(const FilaTexto& f) const;
    // The cells of a row as written: a text's merged cells end at the page
    // break of the print across that would cross them, its text on the
    // page it starts on (where its widest word still fits: AnchosDeHoja).
    std::vector<CeldaHoja> AlSalto(std::vector<CeldaHoja> celdas) const {
        for (CeldaHoja& c : celdas) c.hasta = HastaAlSalto(static_cast<int>(c.columna), c.hasta);
        return celdas;
    }
    // The last column a cell from `desde` to `hasta` keeps, as written.
    int HastaAlSalto(int desde, int hasta) const {
        for (const int s : saltos_.saltos)
            if (desde < s && s <= hasta) return s - 1;
        return hasta;
    }
    // Every row of the sheet, page by page, reported as stage `etapa`:
    // `vacia(fila)` for the empty row before a section, `cada(fila, f, pg, k)`
    // for each row of the page `pg`, the k-th.
    template <class Vacia, class Cada>
    void RecorraFilas(int etapa, Vacia&& vacia, Cada&& cada);
    // The last column that starts before x.
    int UltimaAntes(double x) const {
        return static_cast<int>(std::upper_bound(cols_.begin(), cols_.end(), Clave(x)) - cols_.begin()) - 1;
    }
    lxw_format* Formato(const Trazo* t, const Caja& caja, bool ajuste = false, bool enMedio = false, double letra = 0,
                        const LadosMarco& marco = {}) {
        return formatos_.De(t, caja, ajuste, enMedio, letra, marco);
    }
    void PongaAlto(lxw_row_t fila) {
        if (fila < altoDe_.size() && altoDe_[fila] > 0) cuenta_.Fila(fila, worksheet_set_row(hoja_, fila, altoDe_[fila], nullptr));
    }
    // A row's height in points: its own, or the sheet's default (a line's).
    double AltoFila(lxw_row_t fila) const { return fila < altoDe_.size() && altoDe_[fila] > 0 ? altoDe_[fila] : AltoLineaLibro; }
    bool ConImagen(lxw_row_t fila) const { return fila < filaConImagen_.size() && filaConImagen_[fila]; }
    // The rows a row of the walk that measures them goes on over below it.
    lxw_row_t FilasDeMas(lxw_row_t origen) const {
        const auto it = enFilas_.find(origen);
        return it == enFilas_.end() ? 0 : static_cast<lxw_row_t>(it->second.filas - 1);
    }

    PaginasReporte& paginas_;
    AvancePaginas* avance_ = nullptr;   // the walk's, while it goes
    const AvisoProgreso aviso_;
    const EtapasProgreso etapas_;
    const qint64 n_;

    // Found by the first walk: where each section starts (page header texts
    // where they change, so that each section of a report, each subreport,
    // has its title where its table starts, with an empty row before it;
    // page footers not at all), the first page's orientation, the columns.
    std::vector<bool> nuevaSeccion_;
    bool horizontal_ = false;
    QString pie_;   // the program's line of the first page's footer
    bool numerada_ = false;   // the first page's footer prints its number
    bool lineaEnPortada_ = false;   // pie_ is the line a cover prints in its body
    // A cover (a first page with neither header nor footer): how far down
    // its first row stands below the page's margin, in points; its block
    // starts that far down the sheet, as on the page.
    double arribaPortada_ = 0;
    // A report of one cover: the page, and the grid it is laid on
    // (PortadaEnRejilla) where it can be.
    std::optional<Pagina> portada_;
    std::optional<PortadaHoja> rejilla_;
    std::vector<long long> cols_;
    // Of each page, the texts (their places in the page's strokes) that go
    // on from the page before (TextosPartidos).
    std::vector<std::vector<std::size_t>> siguen_;

    // Found by the second walk for the third, which writes the rows: the
    // columns' widths, the print's scale, the rows with pictures; each
    // row's height (0: the sheet's own) as the third walk writes it.
    std::vector<double> anchos_;
    double escala_ = 1.0;
    libro::SaltosDeAncho saltos_;   // the print's pages across, where it takes more than one
    MedidaLibro medida_;
    std::vector<double> altoDe_;
    std::vector<bool> filaConImagen_;
    // The texts too tall for a row, found by the walk that measures the
    // rows (by its rows, `origen`), and of each such row the texts that go
    // on over the rows below it, by their first column.
    struct Largo {
        lxw_row_t origen;
        Pedido p;        // over the columns the row's walk gives it, before the print's breaks
        QString texto;   // the field's own text
    };
    std::vector<Largo> largos_;
    struct EnFilas {
        std::size_t filas = 1;
        std::map<int, TextoEnFilas> textos;
    };
    std::map<lxw_row_t, EnFilas> enFilas_;
    lxw_row_t origen_ = 0;   // the row being walked, as the measuring walk counts it
    std::vector<Pedido> pedidos_;   // the widest asks of the columns, in the order they came
    // The widest ask so far of each kind over the same columns: the
    // columns (first and last), the kind (a number, a picture, a text's
    // word), a text's size.
    enum class Clase { Numero, Imagen, Palabra };
    std::map<std::tuple<int, int, Clase, float>, float> mayores_;
    std::vector<double> base_;   // the columns' widths on the page, pixels
    lxw_row_t filas_ = 0;   // of the sheet, empty ones between sections included

    lxw_workbook* libro_ = nullptr;
    // The package's working file (with pictures whose drawing the program
    // writes), held past the closing of a workbook given up.
    std::unique_ptr<ArchivoTemporal> paquete_;
    lxw_worksheet* hoja_ = nullptr;
    FormatosHoja formatos_;
    CuentaHoja cuenta_;   // the rows and cells the sheet was given
    ImagenesHoja imagenes_;
    bool bien_ = true;
};

std::vector<FilaTexto> EscritorHoja::SinRepetidos(std::vector<FilaTexto> filas) {
    for (FilaTexto& f : filas) std::erase_if(f.celdas, [](const Trazo* t) { return t->repetido; });
    std::erase_if(filas, [](const FilaTexto& f) { return f.celdas.empty(); });
    return filas;
}

std::vector<CeldaHoja> EscritorHoja::CeldasDe(const FilaTexto& f) const {
    std::vector<CeldaHoja> r;
    const int ultima = static_cast<int>(anchos_.size()) - 1;
    for (std::size_t i = 0; i < f.celdas.size(); ++i) {
        const Trazo* t = f.celdas[i];
        const auto c = static_cast<lxw_col_t>(std::min(ColumnaDe(cols_, *t), ultima));
        if (EsImagen(*t)) {
            r.push_back({t, c, static_cast<int>(c)});
            continue;
        }
        if (t->texto.isEmpty()) continue;
        int hasta = std::max(static_cast<int>(c), UltimaAntes(t->r.right() - 0.5));
        for (std::size_t j = i + 1; j < f.celdas.size(); ++j)
            if (f.celdas[j]->clase == Trazo::Clase::Texto && !f.celdas[j]->texto.isEmpty()) {
                hasta = std::min(hasta, ColumnaDe(cols_, *f.celdas[j]) - 1);
                break;
            }
        r.push_back({t, c, std::clamp(hasta, static_cast<int>(c), ultima)});
    }
    return r;
}

template <class Vacia, class Cada>
void EscritorHoja::RecorraFilas(int etapa, Vacia&& vacia, Cada&& cada) {
    lxw_row_t fila = 0;
    origen_ = 0;
    // Each picture placed moves the stage on within its page.
    AvancePaginas avance(etapas_.De(etapa), n_);
    avance_ = &avance;
    paginas_.Recorra([&](const Pagina& pg, std::size_t k) {
        etapas_.Avance(etapa, static_cast<qint64>(k), n_);
        avance.Pagina(static_cast<qint64>(k), pg);
        if (k > 0 && nuevaSeccion_[k]) {
            vacia(fila++);
            ++origen_;
        }
        if (k == 0 && arribaPortada_ >= 1.0) {
            // An empty row as tall as the room above the cover's first row.
            if (altoDe_.size() <= fila) altoDe_.resize(fila + 1, 0.0);
            altoDe_[fila] = arribaPortada_;
            vacia(fila++);
            ++origen_;
        }
        for (const FilaTexto& f : FilasDe(pg, k)) {
            cada(fila, f, pg, k);
            fila += 1 + FilasDeMas(origen_++);
        }
        filas_ = fila;
        return bien_;
    });
    avance_ = nullptr;
}

// The sections, the first page's orientation, and the columns: the left
// edges of every text the sheet shows.
void EscritorHoja::VeaSeccionesYColumnas() {
    std::set<long long> bordes;
    double derecha = 0;   // the right edge of the texts and pictures, points
    QString encabezado;
    TextosPartidos partidos;
    paginas_.Recorra([&](const Pagina& pg, std::size_t k) {
        etapas_.Avance(0, static_cast<qint64>(k), n_);
        siguen_.push_back(partidos.Siga(pg));
        if (k == 0) {
            horizontal_ = pg.horizontal;
            // The program's line of the page's footer ("Orv-Miravel 2024 ·
            // user"), the sheet's printed footer, with the page's number
            // where the page prints one (a cover prints none): the number
            // is the sheet's own.
            for (const Trazo& t : pg.trazos) {
                if (t.zona != Trazo::Zona::Pie || t.clase != Trazo::Clase::Texto || t.texto.isEmpty()) continue;
                if (t.texto.startsWith(QStringLiteral("Página"))) numerada_ = true;
                else if (pie_.isEmpty()) pie_ = t.texto;
            }
            // A page with no footer (a cover) prints the program's line in
            // its body, at its foot: the sheet's footer too, unless the
            // cover is laid on a grid of its own, whose cells print it.
            if (pie_.isEmpty())
                for (const Trazo& t : pg.trazos)
                    if (t.clase == Trazo::Clase::Texto && EsLineaPrograma(t.texto)) {
                        pie_ = t.texto;
                        lineaEnPortada_ = true;
                    }
        }
        std::vector<FilaTexto> conEncabezado = Filas(pg, true, false);
        if (k == 0 && !conEncabezado.empty() &&
            std::none_of(pg.trazos.begin(), pg.trazos.end(), [](const Trazo& t) {
                return t.clase == Trazo::Clase::Texto && !t.texto.isEmpty() &&
                       (t.zona == Trazo::Zona::Encabezado || t.zona == Trazo::Zona::Pie);
            }))
        {
            arribaPortada_ = std::max(0.0, conEncabezado.front().y - MargenHoja);
            if (n_ == 1) portada_ = pg;
        }
        if (k == 0 && lineaEnPortada_) SinLineaPrograma(conEncabezado);
        QString este;
        for (const FilaTexto& f : conEncabezado)
            for (const Trazo* t : f.celdas)
                if (t->zona == Trazo::Zona::Encabezado) este += t->texto + QLatin1Char('\x1f');
        nuevaSeccion_.push_back(k == 0 || este != encabezado);
        encabezado = std::move(este);
        for (const FilaTexto& f : nuevaSeccion_[k] ? SinRepetidos(SinPiezas(std::move(conEncabezado), pg, k)) : FilasDe(pg, k))
            for (const Trazo* t : f.celdas) {
                if (t->clase == Trazo::Clase::Texto) bordes.insert(Clave(t->r.left()));
                derecha = std::max(derecha, t->r.normalized().right());
            }
        return true;
    });
    // The cover's program line in its cells, where the page prints it
    // inside the frame, and not the sheet's footer, which prints under it;
    // a cover the grid cannot take with it keeps it as its footer.
    if (portada_) rejilla_ = PortadaEnRejilla(*portada_, MargenHoja);
    cols_.assign(bordes.begin(), bordes.end());
    anchos_.assign(std::max<std::size_t>(cols_.size(), 1), 6.0);
    // The columns as wide as on the page: each to where the next starts,
    // the last to the right edge of what the pages print.
    base_.assign(anchos_.size(), 0.0);
    for (std::size_t c = 0; c < cols_.size(); ++c) {
        const double fin = c + 1 < cols_.size() ? static_cast<double>(cols_[c + 1]) / 2.0 : derecha;
        base_[c] = std::max(0.0, fin - static_cast<double>(cols_[c]) / 2.0) * PixelesPorPunto;
    }
}

void EscritorHoja::MidaFilas() {
    RecorraFilas(
        1, [](lxw_row_t) {}, [&](lxw_row_t fila, const FilaTexto& f, const Pagina&, std::size_t) { MidaFila(fila, CeldasDe(f)); });
}

// What a text or a picture of a row asks of the sheet: the sheet's columns
// are as wide as the page's, and its texts as large as the page sets them,
// so that the sheet printed one page wide prints them at the page's size.
// A cell holds its text whole (the field's own text, not the page's lines):
// a text of several words wraps at its blanks in its columns, as the page
// wraps it; a word the columns do not hold (a label the page broke with the
// mark) widens the cell's last column.
Pedido EscritorHoja::PedidoDe(lxw_row_t fila, const CeldaHoja& celda) {
    const Trazo* t = celda.t;
    Pedido p = PedidoDeCelda(fila, celda);
    if (EsImagen(*t)) {
        const QSizeF tam = TamanoImagen(*t);
        // As many characters as the picture's pixels take in the
        // workbook's own font (seven a character).
        p.palabra = static_cast<float>(tam.width() * PixelesPorPunto + 4.0);
        p.alto = static_cast<float>(tam.height() + 4.0);
        return p;
    }
    const QString texto = medida::TextoEntero(*t);
    const double margen = medida_.Linea(QStringView(), t->negrita);
    ComoTexto(p, *t);
    p.numero = t->esNumero;
    p.ancho = static_cast<float>(medida_.Texto(texto, t->negrita) - margen);
    p.lineas = static_cast<int>(texto.count(QLatin1Char('\n'))) + 1;
    // A text the page wraps keeps at least the page's height in its row.
    if (t->texto.contains(QLatin1Char('\n'))) p.alto = static_cast<float>(t->r.height());
    if (!t->esNumero) PartibleEn(p, texto);
    return p;
}

// The text kept in the ask for counting its lines where it may come to
// wrap: wider than its columns on the page at the size the sheet may set
// it at (a third larger than a page's smallest).
void EscritorHoja::PartibleEn(Pedido& p, const QString& texto) const {
    double pagina = 0;
    for (int x = p.desde; x <= p.hasta; ++x) pagina += base_[static_cast<std::size_t>(x)];
    p.partible = p.lineas > 1 || p.ancho * std::max(8.5, 1.4 * p.letra) / LetraMedida + MargenCelda > pagina ? texto : QString();
}

// A text's widest word (PalabraMasAncha) as the text's ask of its
// columns: a cell wraps a text at its blanks and never breaks a word.
Pedido EscritorHoja::PalabraDe(lxw_row_t fila, const CeldaHoja& celda) {
    const Trazo* t = celda.t;
    Pedido p = PedidoDeCelda(fila, celda);
    ComoTexto(p, *t);
    p.ancho = static_cast<float>(PalabraMasAncha(medida_, medida::TextoEntero(*t), t->negrita));
    return p;
}

// What a row asks of the columns' widths: its numbers (which a cell never
// wraps), its pictures and its texts' widest words; a text wraps at its
// blanks in its own columns.  Of the asks of one kind over the same
// columns (and, a text's, at the same size), one no wider than an earlier
// one changes no width: only the widest so far is kept, so that a report
// of any length keeps a few asks of each column, not one per cell.
void EscritorHoja::MidaFila(lxw_row_t fila, const std::vector<CeldaHoja>& celdas) {
    for (const CeldaHoja& celda : celdas) {
        const Trazo* t = celda.t;
        const bool imagen = EsImagen(*t);
        Clase clase = t->esNumero ? Clase::Numero : Clase::Palabra;
        if (imagen) {
            clase = Clase::Imagen;
            if (filaConImagen_.size() <= fila) filaConImagen_.resize(fila + 1, false);
            filaConImagen_[fila] = true;
        } else if (!t->esNumero) {
            if (std::max({t->texto.size(), t->fuente.size(), t->entero.size()}) >= LargoParaFilas)
                largos_.push_back({fila, PedidoDe(fila, celda), medida::TextoEntero(*t)});
        }
        Pedido p = clase == Clase::Palabra ? PalabraDe(fila, celda) : PedidoDe(fila, celda);
        const float pide = imagen ? p.palabra : p.ancho;
        const auto [it, nuevo] = mayores_.try_emplace({p.desde, p.hasta, clase, imagen ? 0.0f : p.letra}, pide);
        if (!nuevo) {
            if (pide <= it->second) continue;
            it->second = pide;
        }
        p.partible.clear();
        pedidos_.push_back(std::move(p));
    }
}

// The columns' widths from what the rows asked, and the print's scale and
// pages (AnchosDeHoja).
void EscritorHoja::AjusteAnchos() {
    const double util = (horizontal_ ? AltoCarta : AnchoCarta) - 2 * MargenImpresion;
    AnchosHoja a = AnchosDeHoja(base_, pedidos_, util);
    anchos_ = std::move(a.anchos);
    escala_ = a.escala;
    saltos_ = std::move(a.saltos);
    std::vector<Pedido>().swap(pedidos_);
    mayores_.clear();
}

// The texts too tall for a row once the widths and the print's pages
// across are settled (AjusteAnchos; neither depends on the rows' heights),
// each on as many rows as its lines take (TextoEnFilas), and the rows with
// pictures moved down by the rows put in above them.  A text is measured
// as its row writes it: over the columns it keeps at a break of the print
// across (AlSalto), at their widths as widened there.
void EscritorHoja::PartaLargos() {
    for (const Largo& l : largos_) {
        Pedido p = l.p;
        p.hasta = HastaAlSalto(p.desde, p.hasta);
        PartibleEn(p, l.texto);
        const Asiento a = AsientoDe(p);
        if (a.alto <= libro::AltoMaximoFilaLibro || !a.ajuste || p.partible.isEmpty()) continue;
        TextoEnFilas e = PartaEnFilas(medida_.Renglones(p.partible, p.negrita, AnchoParaLineas(p, anchos_, a.letra, medida_)),
                                      p.partible.size(), AltoLinea(a.letra), libro::AltoMaximoFilaLibro);
        if (e.Filas() < 2) continue;
        EnFilas& en = enFilas_[l.origen];
        en.filas = std::max(en.filas, e.Filas());
        en.textos.emplace(p.desde, std::move(e));
    }
    std::vector<Largo>().swap(largos_);
    if (enFilas_.empty() || filaConImagen_.empty()) return;
    std::vector<bool> movidas;
    lxw_row_t mas = 0;
    for (lxw_row_t f = 0; f < filaConImagen_.size(); ++f) {
        if (filaConImagen_[f]) {
            movidas.resize(f + mas + 1, false);
            movidas[f + mas] = true;
        }
        mas += FilasDeMas(f);
    }
    filaConImagen_ = std::move(movidas);
}

// The workbook at `ruta`, its sheet named by the report's title, its
// columns as wide as measured.  With pictures the library places itself,
// it keeps the whole sheet in memory.
bool EscritorHoja::AbraLibro(const QString& ruta) {
    bool sinCarpeta = false;
    const bool filaPorFila = filaConImagen_.empty() || imagenes_.Propio();
    cuenta_ = CuentaHoja(!filaPorFila);
    libro_ = hojaxlsx::LibroNuevo(QFile::encodeName(ruta), filaPorFila, &sinCarpeta);
    formatos_.Libro(libro_);
    if (sinCarpeta) throw MotivoEscritura{TextoSinCarpetaTrabajo()};
    if (!libro_) return false;
    const QByteArray nombreHoja = NombreHoja(paginas_.Titulo()).toUtf8();
    hoja_ = workbook_add_worksheet(libro_, nombreHoja.isEmpty() ? nullptr : nombreHoja.constData());
    if (!hoja_) hoja_ = workbook_add_worksheet(libro_, nullptr);
    if (!hoja_) return false;
    for (std::size_t c = 0; c < anchos_.size(); ++c)
        worksheet_set_column(hoja_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), anchos_[c], nullptr);
    return true;
}

bool EscritorHoja::EscribaFilas() {
    // The boxes of the page whose rows are being written.
    std::size_t pagina = static_cast<std::size_t>(-1);
    std::vector<const Trazo*> cajas;
    std::map<long long, ReglasFila> reglas;   // of the page's rows, by their top
    std::vector<MarcoHoja> marcos;            // the page's frames
    RecorraFilas(
        2, [&](lxw_row_t fila) { PongaAlto(fila); },
        [&](lxw_row_t fila, const FilaTexto& f, const Pagina& pg, std::size_t k) {
            if (pagina != k) {
                pagina = k;
                cajas = Cajas(pg);
                reglas.clear();
                const std::vector<FilaTexto> filas = FilasDe(pg, k);
                // A rule standing on its own (a cover's short rule) has no
                // drawing of its own on this path: it stays its row's rule.
                const std::vector<ReglasFila> deFilas = Reglas(pg, filas, false);
                for (std::size_t i = 0; i < filas.size(); ++i) reglas.emplace(Clave(filas[i].y), deFilas[i]);
                marcos = MarcosDe(pg, filas, fila);
            }
            const auto r = reglas.find(Clave(f.y));
            EscribaFila(fila, f, AlSalto(CeldasDe(f)), cajas, r != reglas.end() ? r->second : ReglasFila{}, marcos);
        });
    return bien_;
}

// The frames of page `pg`, whose rows `filas` are written from the sheet's
// row `primera` on: each takes the rows that start inside it and the
// columns that start inside it.
std::vector<MarcoHoja> EscritorHoja::MarcosDe(const Pagina& pg, const std::vector<FilaTexto>& filas, lxw_row_t primera) const {
    std::vector<MarcoHoja> r;
    if (anchos_.empty()) return r;
    const int ultima = static_cast<int>(anchos_.size()) - 1;
    for (const Trazo* m : Marcos(pg)) {
        const QRectF caja = m->r.normalized();
        MarcoHoja b;
        bool hay = false;
        for (std::size_t i = 0; i < filas.size(); ++i) {
            if (filas[i].y < caja.top() - 0.5 || filas[i].y >= caja.bottom()) continue;
            const auto fila = primera + static_cast<lxw_row_t>(i);
            if (!hay) b.primera = fila;
            b.ultima = fila;
            hay = true;
        }
        b.desde = static_cast<int>(std::lower_bound(cols_.begin(), cols_.end(), Clave(caja.left() - 0.5)) - cols_.begin());
        b.hasta = std::min(UltimaAntes(caja.right() - 0.5), ultima);
        b.linea = {true, m->borde, m->grosor};
        if (hay && b.desde <= b.hasta) r.push_back(b);
    }
    return r;
}

void EscritorHoja::EscribaFila(lxw_row_t fila, const FilaTexto& f, const std::vector<CeldaHoja>& celdas,
                               const std::vector<const Trazo*>& cajas, const ReglasFila& reglas, const std::vector<MarcoHoja>& marcos) {
    // What each cell is set at, and the row as tall as its cells ask.
    std::vector<Asiento> asientos;
    asientos.reserve(celdas.size());
    // Of a row with texts too tall for it, each such text, its format and the columns it takes.
    const auto enFilas = enFilas_.find(origen_);
    struct Sigue {
        const TextoEnFilas* e;
        const Trazo* t;
        lxw_col_t desde, hasta;
        lxw_format* fmt = nullptr;
    };
    std::vector<Sigue> siguen;
    for (const CeldaHoja& celda : celdas) {
        asientos.push_back(AsientoDe(PedidoDe(fila, celda)));
        if (enFilas != enFilas_.end()) {
            const auto e = enFilas->second.textos.find(static_cast<int>(celda.columna));
            if (e != enFilas->second.textos.end() && !EsImagen(*celda.t)) {
                asientos.back().alto = e->second.altos.front();
                siguen.push_back({&e->second, celda.t, celda.columna, static_cast<lxw_col_t>(celda.hasta)});
            }
        }
        const double alto = asientos.back().alto;
        if (alto > AltoLineaLibro + 0.01) {
            if (altoDe_.size() <= fila) altoDe_.resize(fila + 1, 0.0);
            altoDe_[fila] = std::min(libro::AltoMaximoFilaLibro, std::max(altoDe_[fila], alto));
        }
    }
    PongaAlto(fila);
    // The sides of the page's frames each column of the row lies on (of
    // two frames on one side, a frame inside a frame, the heavier line).
    std::vector<LadosMarco> lados(marcos.empty() ? 0 : anchos_.size());
    const LadosMarco ninguno;
    auto lado = [&](std::size_t x) -> const LadosMarco& { return x < lados.size() ? lados[x] : ninguno; };
    auto ponga = [](Caja::Regla& s, const Caja::Regla& linea) {
        if (!s.con || linea.grosor > s.grosor) s = linea;
    };
    for (const MarcoHoja& m : marcos) {
        if (fila < m.primera || fila > m.ultima) continue;
        for (int x = m.desde; x <= m.hasta; ++x) {
            LadosMarco& l = lados[static_cast<std::size_t>(x)];
            if (x == m.desde) ponga(l.izquierda, m.linea);
            if (x == m.hasta) ponga(l.derecha, m.linea);
            if (fila == m.primera) ponga(l.arriba, m.linea);
            if (fila == m.ultima) ponga(l.abajo, m.linea);
        }
    }
    double altoTexto = 0;   // of its texts' lines
    std::vector<bool> escrita(anchos_.size(), false);
    for (std::size_t i = 0; i < celdas.size(); ++i) {
        const CeldaHoja& celda = celdas[i];
        const Trazo* t = celda.t;
        const lxw_col_t c = celda.columna;
        const int hasta = celda.hasta;
        if (EsImagen(*t)) {
            if (!imagenes_.Coloque(hoja_, fila, c, t->imagen, TamanoImagen(*t))) throw MotivoEscritura{imagenes_.Motivo()};
            if (avance_) avance_->Imagen();
            continue;
        }
        for (int x = static_cast<int>(c); x <= hasta; ++x) escrita[static_cast<std::size_t>(x)] = true;
        const bool ajuste = asientos[i].ajuste;
        const double letra = asientos[i].letra;
        Caja caja = CajaEn(cajas, t->r.normalized().center(), t);
        PongaReglas(caja, reglas, static_cast<double>(cols_[c]) / 2.0, t->r.normalized().right());
        lxw_format* fmt = Formato(t, caja, ajuste, ConImagen(fila), letra, lado(c));
        QByteArray u = TextoDeCelda(*t);
        for (Sigue& s : siguen)
            if (s.t == t) {
                s.fmt = fmt;
                // Its own part only: the rows below hold the rest.
                u = TextoDeParte(medida::TextoEntero(*t), *s.e, 0).toUtf8();
            }
        const int lineas = static_cast<int>(t->texto.count(QLatin1Char('\n'))) + 1;
        if (t->r.height() > 0.5) altoTexto = std::max(altoTexto, t->r.height() / lineas);
        if (hasta > static_cast<int>(c)) {
            cuenta_.Celdas(fila, c, static_cast<lxw_col_t>(hasta),
                           worksheet_merge_range(hoja_, fila, c, fila, static_cast<lxw_col_t>(hasta), t->esNumero ? "" : u.constData(), fmt));
            // The merged cells each with the frame's sides they lie on (a
            // merged range's right side is its last cell's).
            for (int x = static_cast<int>(c) + 1; x <= hasta; ++x) {
                const LadosMarco& l = lado(static_cast<std::size_t>(x));
                if (!l.Alguno() && !lado(c).Alguno()) continue;
                const auto cx = static_cast<lxw_col_t>(x);
                cuenta_.Celda(fila, cx, worksheet_write_blank(hoja_, fila, cx, Formato(t, caja, ajuste, ConImagen(fila), letra, l)));
            }
        }
        if (t->esNumero)
            cuenta_.Celda(fila, c, EscribaNumeroComoSeMuestra(hoja_, fila, c, t->valor, t->decimales, fmt));
        else if (hasta == static_cast<int>(c))
            cuenta_.Celda(fila, c, worksheet_write_string(hoja_, fila, c, u.constData(), fmt));
    }
    // The row's empty columns under a mark (a marked row, a title's band)
    // take its fill as well, as on the page.
    const double centro = f.y + (altoTexto > 0 ? altoTexto : 12.0) / 2;
    for (std::size_t x = 0; x < cols_.size() && x < escrita.size(); ++x) {
        if (escrita[x]) continue;
        const double derecha =
            x + 1 < cols_.size() ? static_cast<double>(cols_[x + 1]) / 2.0 : static_cast<double>(cols_[x]) / 2.0 + 12.0;
        Caja caja = CajaEn(cajas, QPointF((static_cast<double>(cols_[x]) / 2.0 + derecha) / 2.0, centro), nullptr);
        PongaReglas(caja, reglas, static_cast<double>(cols_[x]) / 2.0, derecha);
        if ((caja.conFondo && (caja.fondo & 0xFFFFFF) != 0xFFFFFF) || caja.conBorde || caja.arriba.con || caja.abajo.con || lado(x).Alguno())
            cuenta_.Celda(fila, static_cast<lxw_col_t>(x),
                          worksheet_write_blank(hoja_, fila, static_cast<lxw_col_t>(x), Formato(nullptr, caja, false, false, 0, lado(x))));
    }
    if (siguen.empty()) return;
    // The rows below going on with each text too tall for this one.
    for (std::size_t parte = 1; parte < enFilas->second.filas; ++parte) {
        const lxw_row_t abajo = fila + static_cast<lxw_row_t>(parte);
        if (altoDe_.size() <= abajo) altoDe_.resize(abajo + 1, 0.0);
        for (const Sigue& s : siguen)
            if (parte < s.e->Filas()) altoDe_[abajo] = std::max(altoDe_[abajo], s.e->altos[parte]);
        PongaAlto(abajo);
        for (const Sigue& s : siguen) {
            if (parte >= s.e->Filas() || !s.fmt) continue;
            const QByteArray parteTexto = TextoDeParte(medida::TextoEntero(*s.t), *s.e, parte).toUtf8();
            if (s.hasta > s.desde)
                cuenta_.Celdas(abajo, s.desde, s.hasta,
                               worksheet_merge_range(hoja_, abajo, s.desde, abajo, s.hasta, parteTexto.constData(), s.fmt));
            else
                cuenta_.Celda(abajo, s.desde, worksheet_write_string(hoja_, abajo, s.desde, parteTexto.constData(), s.fmt));
        }
    }
}

// The page setup of the report: Letter, its orientation, as wide as one
// page (or over the pages across AjusteAnchos found), its footer.
void EscritorHoja::PrepareHoja() {
    worksheet_set_paper(hoja_, 1);
    if (horizontal_) worksheet_set_landscape(hoja_);
    else worksheet_set_portrait(hoja_);
    // The footer every report prints, on each printed page of the sheet,
    // with the page's number ("&" is the footer's own mark, doubled in a
    // text; the footer holds at most 255 characters).
    if (!rejilla_ || !lineaEnPortada_) {
        QString pie = pie_.left(100);
        pie.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The footer prints at the sheet's scale: in the workbook's 11
        // points, or larger where the scale would set it under LetraImpresa.
        const int letra = static_cast<int>(std::ceil(LetraImpresa / escala_));
        const QString tamano = letra > 11 ? QStringLiteral("&%1").arg(letra) : QString();
        const QByteArray u = (QStringLiteral("&L") + tamano + pie +
                              (numerada_ ? QStringLiteral("&R") + tamano + QStringLiteral("Página &P de &N") : QString()))
                                 .toUtf8();
        worksheet_set_footer(hoja_, u.constData());
    }
    worksheet_set_margins(hoja_, 0.5, 0.5, 0.5, 0.5);
    if (!saltos_.saltos.empty()) {
        // At the scale its texts are set for, each page starting at its column.
        worksheet_set_print_scale(hoja_, static_cast<std::uint16_t>(saltos_.porciento));
        std::vector<lxw_col_t> saltos(saltos_.saltos.begin(), saltos_.saltos.end());
        saltos.push_back(0);
        worksheet_set_v_pagebreaks(hoja_, saltos.data());
        return;
    }
    // A cover, on one sheet as on the page.
    worksheet_fit_to_pages(hoja_, 1, rejilla_ ? 1 : 0);
}

// The workbook closed, which writes the package: to `archivo`, or to the
// working file `paquete` and from it to `archivo` with the pictures'
// drawing.  libxlsxwriter writes through working files of its own and may
// not tell of a write there that fell short: the file is read back whole,
// the sheet with every row and cell it was given (the drawing, written here
// through a writer that tells of every failed write, is not read again).
// The closing and the reading back run on a thread of their own while this
// one keeps the bar moving.  A failure says where the write fell short (the
// package lies in the temporary folder), or that the program is at fault.
bool EscritorHoja::Cierre(const QString& archivo, const QString& paquete) {
    const std::vector<FilasHoja> dadas{cuenta_.Hoja(CuentaHoja::Parte(1))};
    const QString carpeta = QFileInfo(archivo).absolutePath();
    lxw_workbook* libro = std::exchange(libro_, nullptr);
    // The last stage: the package written (measured by the bytes of the
    // files being written, against what its cells take deflated, and never
    // back), then read back (by the bytes inflated).
    const AvisoProgreso aviso = aviso_ ? AvisoProgreso([this](qint64 hecho, qint64 total) { etapas_.Avance(3, hecho, total); })
                                       : AvisoProgreso();
    const qint64 esperado = std::max<qint64>(1 << 20, static_cast<qint64>(dadas.front().celdas) * 12) * (paquete.isEmpty() ? 1 : 2);
    qint64 escrito = 0;
    const auto sinMedida = [&]() -> std::pair<qint64, qint64> {
        const qint64 bytes = QFileInfo(archivo).size() + (paquete.isEmpty() ? 0 : QFileInfo(paquete).size());
        escrito = std::max(escrito, std::min(bytes, esperado * 9 / 10));
        return {escrito, 2 * esperado};
    };
    EnSegundoPlano(aviso, [&](const AvisoProgreso& avance) {
        const bool trabajoCortado = hojaxlsx::TrabajoCortado(libro);
        const lxw_error cierre = workbook_close(libro);
        if (cierre != LXW_NO_ERROR) throw MotivoEscritura{MotivoCierreLibro(cierre, !paquete.isEmpty(), carpeta)};
        std::vector<std::string> propias;
        if (!paquete.isEmpty()) {
            FallaZip falla = FallaZip::Ninguna;
            if (!imagenes_.EscribaDibujo(paquete, archivo, anchos_, [this](lxw_row_t f) { return AltoFila(f); }, &falla))
                throw MotivoEscritura{MotivoFallaLibro(falla, true, carpeta)};
            propias.push_back(hojaxlsx::ParteDibujo());
        }
        const FallaZip falla = FallaPorCausa(RevisionZip(archivo, dadas, propias, [&avance](std::uint64_t hecho, std::uint64_t total) {
            if (avance && total > 0) avance(static_cast<qint64>(total + hecho), static_cast<qint64>(2 * total));
        }), trabajoCortado);
        if (falla != FallaZip::Ninguna) throw MotivoEscritura{MotivoFallaLibro(falla, false, carpeta)};
    }, sinMedida);
    return true;
}

// A cover on its grid (PortadaEnRejilla): the columns and rows as wide
// and tall as the grid's, each row's cells as CeldasDeFila gives them, a
// text at the size the page sets it at, in the middle of its row as the
// page sets it.
bool EscritorHoja::EscribaPortada(const QString& archivo) {
    const PortadaHoja& g = *rejilla_;
    // Each column as many pixels as the page's points, as the sheet's
    // widths are counted for its print (a pixel a point where the office
    // program shows the workbook in the family the reports print with).
    anchos_.clear();
    for (std::size_t c = 0; c + 1 < g.xs.size(); ++c) {
        const double px = g.xs[c + 1] - g.xs[c];
        anchos_.push_back(px >= 12.0 ? (px - 5.0) / 7.0 : px / 12.0);
    }
    if (!AbraLibro(archivo)) return false;
    for (int f = 0; f < g.Filas(); ++f) {
        const auto fila = static_cast<lxw_row_t>(f);
        cuenta_.Fila(fila, worksheet_set_row(hoja_, fila, AltoEnRejilla(g, f), nullptr));
        for (const CeldaPortada& x : CeldasDeFila(g, *portada_, f)) {
            const Trazo* t = x.t;
            const auto c = static_cast<lxw_col_t>(x.desde), hasta = static_cast<lxw_col_t>(x.hasta);
            if (!t) {
                cuenta_.Celda(fila, c, worksheet_write_blank(hoja_, fila, c, Formato(nullptr, x.caja, false, false, 0, x.lados)));
                continue;
            }
            lxw_format* fmt = Formato(t, x.caja, t->texto.contains(QLatin1Char('\n')), true,
                                    medida::LetraDibujada(static_cast<double>(t->letra)), x.lados);
            const QByteArray u = TextoDeCelda(*t);
            if (hasta > c)
                cuenta_.Celdas(fila, c, hasta, worksheet_merge_range(hoja_, fila, c, fila, hasta, t->esNumero ? "" : u.constData(), fmt));
            if (t->esNumero) cuenta_.Celda(fila, c, EscribaNumeroComoSeMuestra(hoja_, fila, c, t->valor, t->decimales, fmt));
            else if (hasta == c) cuenta_.Celda(fila, c, worksheet_write_string(hoja_, fila, c, u.constData(), fmt));
        }
    }
    PrepareHoja();
    etapas_.Avance(3);
    const bool cerrado = Cierre(archivo, QString());
    etapas_.Termine();
    return cerrado && bien_;
}

bool EscritorHoja::Escriba(const QString& archivo) {
    VeaSeccionesYColumnas();
    if (rejilla_) return EscribaPortada(archivo);
    MidaFilas();
    AjusteAnchos();
    PartaLargos();
    // With pictures whose drawing the program writes, the package writes a
    // working file in the account's private working folder (where the
    // library keeps its own), held until the workbook has every placement of them from it.
    std::unique_ptr<ArchivoTemporal>& paquete = paquete_;
    if (!filaConImagen_.empty() && imagenes_.Propio()) {
        paquete = std::make_unique<ArchivoTemporal>(ArchivoTrabajoLibro());
        if (!paquete->Abierto()) throw MotivoEscritura{paquete->Error()};
        // The report, in a folder every account may look into: for this
        // account's eyes only.
        QFile::setPermissions(paquete->Ruta(), QFile::ReadOwner | QFile::WriteOwner);
    }
    if (!AbraLibro(paquete ? paquete->Ruta() : archivo)) return false;
    if (!EscribaFilas()) return false;
    PrepareHoja();
    etapas_.Avance(3);
    if (paquete && !imagenes_.Entregue(hoja_)) return false;
    const bool cerrado = Cierre(archivo, paquete ? paquete->Ruta() : QString());
    etapas_.Termine();
    return cerrado && bien_;
}

}  // namespace

bool EscribaHoja(PaginasReporte& paginas, const QString& archivo, const AvisoProgreso& aviso) {
    // libxlsxwriter prints widths, heights, margins and values with the C
    // library: the C form for this thread from its first call to its last.
    const NumerosEnFormaC formaC;
    if (!formaC.Puesta()) return false;
    EscritorHoja escritor(paginas, aviso);
    return escritor.Escriba(archivo);
}

}  // namespace orv::reportes
