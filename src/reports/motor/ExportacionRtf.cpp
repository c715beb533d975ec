// ExportacionRtf.cpp — the report as rich text (RTF), written as it is made.
#include "Exportacion.h"
#include "ExportacionFlujo.h"
#include "AvancePaginas.h"
#include "ComposicionMedida.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace orv::reportes {

using namespace flujo;

namespace {

QByteArray Rtf(const QString& s) {
    QByteArray r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        // A space that is not the one space between two words (the text's
        // or a line's first or last, one of two or more) is a fixed one: a
        // word processor lets such spaces hang or changes their width, where
        // the page gives each its own and centres the text with them.
        auto blanco = [&](qsizetype j) { return j < 0 || j >= s.size() || s[j] == QLatin1Char(' ') || s[j] == QLatin1Char('\n'); };
        if (u == ' ' && (blanco(i - 1) || blanco(i + 1))) {
            r += "\\~";
        } else if (u == '\\' || u == '{' || u == '}') {
            r += '\\';
            r += static_cast<char>(u);
        } else if (u == '\n') {
            r += "\\line ";
        } else if (u < 0x80) {
            r += static_cast<char>(u);
        } else if (u >= 0xA0 && u <= 0xFF) {
            r += QByteArray("\\'") + QByteArray::number(static_cast<int>(u), 16).rightJustified(2, '0');
        } else {
            r += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return r;
}

int Twips(double puntos) { return static_cast<int>(std::lround(puntos * 20.0)); }

// The space between a cell's border and its content on each side: \trgaph,
// in twips.  Less than the page's own (2 points), so that a line the
// report set in its box never finds less room in the word processor.
constexpr int HuecoCelda = 20;

// The indents (twips) of the paragraph of a cell's text or picture that
// set it where the page sets it in its box.  A word processor lays a
// cell's paragraph from the cell's left edge to its right edge less twice
// the row's gap; the page, `Relleno` inside the box on each side, where
// the box stands `m` inside the cell.  A left-aligned text starts where
// the page's does, a right-aligned one ends there and a centred one keeps
// the page's middle; each may run a point into its box's inner space at
// its free ends, so that a line the report set in its box never finds less
// room (an indent may be less than nothing).
QByteArray SangriasRtf(Alineacion alinea, Sangrias m) {
    constexpr double hueco = HuecoCelda / 20.0;
    constexpr double holgura = 1.0;
    double izquierda = m.izquierda + medida::Relleno, derecha = m.derecha + medida::Relleno - 2.0 * hueco;
    if (alinea == Alineacion::Izquierda) derecha -= 2.0 * holgura;
    else if (alinea == Alineacion::Derecha) izquierda -= 2.0 * holgura;
    else {
        izquierda -= holgura;
        derecha -= holgura;
    }
    QByteArray r;
    if (const int li = Twips(izquierda); li != 0) r += "\\li" + QByteArray::number(li);
    if (const int ri = Twips(derecha); ri != 0) r += "\\ri" + QByteArray::number(ri);
    return r;
}

// A text's size in half points: the size the page sets it at.
int MediosPuntos(float letra) { return std::max(8, static_cast<int>(2.0 * medida::LetraDibujada(static_cast<double>(letra)))); }

// The size a picture is drawn at in a cell `ancho` points wide: its size
// on the page, made smaller (keeping its proportions) where the cell with
// its gaps is narrower.
QSizeF TamanoEnCelda(const Trazo& t, double ancho) {
    const QSizeF tam = TamanoImagen(t);
    const double util = std::max(1.0, ancho - 2.0 * HuecoCelda / 20.0);
    if (tam.width() <= util) return tam;
    return tam * (util / tam.width());
}

// The pictures of one rich-text file.  Rich text has no shared pictures:
// every placement carries its picture again, so each is written at the
// size it is drawn (at most two pixels a point, never more pixels than
// the picture has) and in the form that keeps it smallest for what it is:
// a photograph as JPEG, a drawing (few colours, or see-through parts) as
// PNG.  Each picture at each size is encoded once.
class ImagenesRtf {
public:
    // A placement of `t` drawn at `tam` (points): the head of its picture
    // group; Lineas() gives the rest.
    QByteArray Cabeza(const Trazo& t, QSizeF tam) {
        const Codificada& c = De(t, tam);
        return "{\\pict" + QByteArray(c.jpeg ? "\\jpegblip" : "\\pngblip") + "\\picw" + QByteArray::number(c.pixeles.width()) +
               "\\pich" + QByteArray::number(c.pixeles.height()) + "\\picwgoal" + QByteArray::number(Twips(tam.width())) +
               "\\pichgoal" + QByteArray::number(Twips(tam.height())) + '\n';
    }
    const QByteArray& Lineas(const Trazo& t, QSizeF tam) { return De(t, tam).lineas; }

private:
    struct Codificada {
        bool jpeg = false;
        QSize pixeles;
        QByteArray lineas;   // hexadecimal, 128 digits a line, and the closing brace
    };

    static constexpr double PixelesPorPunto = 2.0;

    // A photograph: many colours and nothing see-through.
    static bool EsFoto(const QImage& imagen) {
        if (imagen.hasAlphaChannel()) {
            const QImage a = imagen.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < a.height(); ++y) {
                const auto* linea = reinterpret_cast<const QRgb*>(a.constScanLine(y));
                for (int x = 0; x < a.width(); ++x)
                    if (qAlpha(linea[x]) != 255) return false;
            }
        }
        const QImage rgb = imagen.convertToFormat(QImage::Format_RGB32);
        std::unordered_set<QRgb> colores;
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* linea = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                colores.insert(linea[x] | 0xFF000000u);
                if (colores.size() > 256) return true;
            }
        }
        return false;
    }

    static QByteArray Bytes(const QImage& imagen, const char* formato, int calidad) {
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        if (!imagen.save(&b, formato, calidad)) return {};
        return bytes;
    }

    const Codificada& De(const Trazo& t, QSizeF tam) {
        const QSize fuente = t.imagen.size();
        const int w = std::clamp(static_cast<int>(std::ceil(tam.width() * PixelesPorPunto - 1e-6)), 1, std::max(1, fuente.width()));
        const int h = std::clamp(static_cast<int>(std::ceil(tam.height() * PixelesPorPunto - 1e-6)), 1, std::max(1, fuente.height()));
        const auto clave = std::make_tuple(t.imagen.cacheKey(), w, h);
        const auto it = hechas_.find(clave);
        if (it != hechas_.end()) return it->second;
        auto foto = fotos_.find(t.imagen.cacheKey());
        if (foto == fotos_.end()) foto = fotos_.emplace(t.imagen.cacheKey(), EsFoto(t.imagen)).first;
        const QImage escalada = QSize(w, h) == fuente ? t.imagen : t.imagen.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Codificada c;
        c.pixeles = escalada.size();
        QByteArray bytes = Png(escalada);
        if (foto->second) {
            // The smaller of the two: a photograph of a few flat colours
            // may still be smaller as PNG.
            QByteArray jpeg = Bytes(escalada.convertToFormat(QImage::Format_RGB32), "JPEG", 90);
            if (!jpeg.isEmpty() && jpeg.size() < bytes.size()) {
                bytes = std::move(jpeg);
                c.jpeg = true;
            }
        }
        const QByteArray hex = bytes.toHex();
        c.lineas.reserve(hex.size() + hex.size() / 128 + 2);
        for (qsizetype i = 0; i < hex.size(); i += 128) c.lineas += hex.mid(i, 128) + '\n';
        c.lineas += '}';
        return hechas_.emplace(clave, std::move(c)).first->second;
    }

    std::map<std::tuple<qint64, int, int>, Codificada> hechas_;
    std::unordered_map<qint64, bool> fotos_;
};

// A file written through a buffer of a few hundred kilobytes: a long
// report goes to the disk as it is made, never whole in memory.
class SalidaPorPartes {
public:
    explicit SalidaPorPartes(QFileDevice& f) : f_(f) { buffer_.reserve(Tope + 64 * 1024); }
    SalidaPorPartes& operator+=(const QByteArray& b) {
        if (buffer_.size() + b.size() > Tope) Vacie();
        if (b.size() >= Tope) {
            bien_ = bien_ && f_.write(b) == b.size();
            return *this;
        }
        buffer_ += b;
        return *this;
    }
    SalidaPorPartes& operator+=(const char* c) { return *this += QByteArray::fromRawData(c, static_cast<qsizetype>(std::strlen(c))); }
    SalidaPorPartes& operator+=(char c) {
        if (buffer_.size() + 1 > Tope) Vacie();
        buffer_ += c;
        return *this;
    }
    void Vacie() {
        if (!buffer_.isEmpty()) bien_ = bien_ && f_.write(buffer_) == buffer_.size();
        buffer_.clear();
    }
    bool Bien() const { return bien_; }
    bool Termine() {
        Vacie();
        return bien_ && f_.flush() && f_.error() == QFileDevice::NoError;
    }

private:
    static constexpr qsizetype Tope = 512 * 1024;
    QFileDevice& f_;
    QByteArray buffer_;
    bool bien_ = true;
};

}  // namespace

bool EscribaRtf(PaginasReporte& paginas, QFileDevice& f, const AvisoProgreso& aviso) {
    // Colours used by the texts and boxes, numbered in the order they are
    // first used; the table heads the file, so a first walk over the pages
    // gathers them and the second writes the pages.
    std::vector<QRgb> colores;
    auto indice = [&colores](QRgb c) {
        c &= 0xFFFFFF;
        const auto it = std::find(colores.begin(), colores.end(), c);
        if (it != colores.end()) return static_cast<int>(it - colores.begin()) + 1;
        colores.push_back(c);
        return static_cast<int>(colores.size());
    };
    auto caja = [&](const Caja& c) {
        QByteArray r;
        auto regla = [&](const Caja::Regla& x) {
            return "\\brdrs\\brdrw" + QByteArray::number(std::max(2, Twips(x.grosor))) + "\\brdrcf" + QByteArray::number(indice(x.color));
        };
        QByteArray borde;
        if (c.conBorde) {
            borde = "\\brdrs\\brdrw10\\brdrcf" + QByteArray::number(indice(c.borde));
            r += "\\clbrdrl" + borde + "\\clbrdrr" + borde;
        }
        // A rule the page draws along the cell's edge is its border there.
        if (c.arriba.con) r += "\\clbrdrt" + regla(c.arriba);
        else if (c.conBorde) r += "\\clbrdrt" + borde;
        if (c.abajo.con) r += "\\clbrdrb" + regla(c.abajo);
        else if (c.conBorde) r += "\\clbrdrb" + borde;
        if (c.conFondo) r += "\\clcbpat" + QByteArray::number(indice(c.fondo));
        return r;
    };
    // A cell that shows a text (the cells the second walk gives a colour).
    auto conTexto = [](const PiezaFila& p) {
        return p.clase == PiezaFila::Clase::Celda && p.celda->t->clase != Trazo::Clase::Rectangulo && !EsImagen(*p.celda->t);
    };
    const auto n = static_cast<qint64>(paginas.Cuantas());
    bool horizontal = false;   // the first page
    paginas.Recorra([&](const Pagina& pg, std::size_t k) {
        if (k == 0) horizontal = pg.horizontal;
        // Every fill (the room between rows takes the one under it).
        const std::vector<const Trazo*> bandas = Bandas(pg);
        for (const Trazo* c : Cajas(pg))
            if (c->conFondo) indice(c->fondo);
        const std::vector<FilaTexto> todas = Filas(pg, true, true, true);
        for (const Tramo& tramo : Tramos(todas)) {
            const std::vector<FilaTexto> filas = FilasDe(todas, tramo);
            const TablaFlujo tabla = TablaDe(pg, filas);
            RecorridoFilas recorrido(pg, tabla, bandas);
            for (std::size_t i = 0; i < filas.size(); ++i)
                for (const PiezaFila& p : recorrido.Fila(i)) {
                    caja(p.caja);
                    if (conTexto(p)) indice(p.celda->t->color);
                }
        }
        Avise(aviso, static_cast<qint64>(k) + 1, 2 * n);
        return true;
    });

    SalidaPorPartes o(f);
    QByteArray cabeza = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 DejaVu Sans;}}\n{\\colortbl;";
    for (QRgb c : colores)
        cabeza += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                  QByteArray::number(qBlue(c)) + ';';
    // The normal style is tiny: a paragraph the word processor adds on its
    // own (the one that ends the text after its last table) never takes
    // more than a point, so a page filled to its foot spills nothing onto
    // a sheet of its own.  Every text sets its own size.
    cabeza += "}\n{\\stylesheet{\\s0\\fs2 Normal;}}\n{\\info{\\title " + Rtf(paginas.Titulo()) + "}}\n";
    cabeza += horizontal ? "\\paperw15840\\paperh12240\\landscape" : "\\paperw12240\\paperh15840";
    cabeza += "\\margl720\\margr720\\margt720\\margb720\\sectd";
    cabeza += horizontal ? "\\lndscpsxn\n" : "\n";
    o += cabeza;
    ImagenesRtf imagenes;
    AvancePaginas avance(aviso, 2 * n);
    paginas.Recorra([&](const Pagina& pg, std::size_t k) {
        avance.Pagina(n + static_cast<qint64>(k), pg);
        if (k > 0) {
            // Every page of the report starts a page: a section that
            // breaks the page, opened by a tiny empty paragraph (word
            // processors drop a break that a table follows directly); the
            // paragraph that closes the last one is as tiny, so that a
            // page filled to its foot never spills it onto a sheet of its
            // own.
            o += "\\pard\\plain\\fs2\\sect\\sectd\\sbkpage";
            if (pg.horizontal) o += "\\lndscpsxn\\pgwsxn15840\\pghsxn12240";
            else o += "\\pgwsxn12240\\pghsxn15840";
            o += "\n";
        }
        // The page's frames and bands, drawn behind its text where the page
        // has them and in its order, anchored in the tiny paragraph that
        // opens the page: a band is one block, as on the page, not a fill
        // in pieces under each row of cells.
        const std::vector<const Trazo*> marcos = Marcos(pg);
        const std::vector<const Trazo*> bandas = Bandas(pg);
        const std::vector<const Trazo*> sueltas = ReglasSueltas(pg);
        const bool abre = k > 0 || !marcos.empty() || !bandas.empty() || !sueltas.empty();
        if (abre) {
            o += "\\pard\\plain\\fs2";
            auto color = [](QRgb c) { return QByteArray::number(qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c)); };
            int z = 0;
            for (const Trazo& t : pg.trazos) {
                const bool marco = std::find(marcos.begin(), marcos.end(), &t) != marcos.end();
                // A rule standing on its own is a line of its own as well.
                const bool regla = std::find(sueltas.begin(), sueltas.end(), &t) != sueltas.end();
                if (!marco && !regla && std::find(bandas.begin(), bandas.end(), &t) == bandas.end()) continue;
                QRectF r = t.r.normalized();
                if (regla) r = QRectF(r.left(), r.center().y(), r.width(), 0.0);
                o += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(Twips(r.left() - MargenHoja)) + "\\shptop" +
                     QByteArray::number(Twips(r.top() - MargenHoja)) + "\\shpright" + QByteArray::number(Twips(r.right() - MargenHoja)) +
                     "\\shpbottom" + QByteArray::number(Twips(r.bottom() - MargenHoja)) +
                     "\\shpfhdr0\\shpbxmargin\\shpbymargin\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" + QByteArray::number(z++) +
                     "{\\sp{\\sn shapeType}{\\sv " + (regla ? "20" : "1") + "}}{\\sp{\\sn fBehindDocument}{\\sv 1}}";
                if (regla)
                    o += "{\\sp{\\sn lineColor}{\\sv " + color(t.color) + "}}{\\sp{\\sn lineWidth}{\\sv " +
                         QByteArray::number(std::lround(std::max(0.25, static_cast<double>(t.grosor)) * 12700.0)) + "}}}}";
                else if (marco)
                    o += "{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn lineColor}{\\sv " + color(t.borde) + "}}{\\sp{\\sn lineWidth}{\\sv " +
                         QByteArray::number(std::lround(std::max(0.25, static_cast<double>(t.grosor)) * 12700.0)) + "}}}}";
                else
                    o += "{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv " + color(t.fondo) + "}}{\\sp{\\sn fLine}{\\sv 0}}}}";
            }
            o += "\\par\n";
        }
        const std::vector<FilaTexto> todas = Filas(pg, true, true, true);
        const std::vector<const Trazo*> cajasPagina = Cajas(pg, bandas);
        // Empty rows over the room from `desde` down to `hasta` (points),
        // from `izquierda` to `derecha`, one for each fill the page has
        // there, so that a band starts and ends in the room where the
        // page's does.
        // A rule `pie` at the room's foot is the last row's border.
        auto hueco = [&](double desde, double hasta, double izquierda, double derecha, std::optional<Caja::Regla> pie = {}) {
            const std::vector<PiezaHueco> piezas = FondosDelHueco(cajasPagina, (izquierda + derecha) / 2.0, desde, hasta);
            for (std::size_t j = 0; j < piezas.size(); ++j) {
                Caja fondo = piezas[j].fondo;
                if (pie && j + 1 == piezas.size()) fondo.abajo = *pie;
                o += "\\trowd\\trgaph" + QByteArray::number(HuecoCelda) + "\\trleft" + QByteArray::number(Twips(izquierda - MargenHoja)) +
                     "\\trrh-" + QByteArray::number(Twips(piezas[j].alto)) + caja(fondo) + "\\cellx" +
                     QByteArray::number(Twips(derecha - MargenHoja)) + "\n\\pard\\intbl\\fs2\\cell\\row\n";
            }
        };
        // Each part of the page (header, body, footer) on the grid of its
        // own columns.
        for (const Tramo& tramo : Tramos(todas)) {
            const std::vector<FilaTexto> filas = FilasDe(todas, tramo);
            const TablaFlujo tabla = TablaDe(pg, filas);
            RecorridoFilas recorrido(pg, tabla, bandas);
            const QByteArray izquierda = QByteArray::number(Twips(static_cast<double>(tabla.columnas.front()) / 2.0 - MargenHoja));
            const double izquierdaParte = static_cast<double>(tabla.columnas.front()) / 2.0;
            const double derechaParte = recorrido.Derecha(static_cast<int>(tabla.columnas.size()) - 1);
            // The page's first row as far down the sheet as on the page:
            // empty rows above it (less the paragraph that opens the page),
            // as wide as the part under them.  A word processor joins the
            // rows into one table and takes the table's edges from its
            // first row: rows wider than the part would stretch its cells,
            // and move every centred text with them.
            if (tramo.desde == 0) {
                const double arriba = todas.front().y - MargenHoja - (abre ? 1.2 : 0.0);
                if (arriba > 0.5) hueco(todas.front().y - arriba, todas.front().y, izquierdaParte, derechaParte);
            }
            for (std::size_t i = 0; i < filas.size(); ++i) {
                // Cells are centred on the row's height, as the page draws
                // them; a row is as tall as on the page (to the next row), and
                // a row holding a picture at least as tall as the picture, so
                // that it stands beside its texts and never over the next row.
                QByteArray fila = "\\trowd\\trgaph" + QByteArray::number(HuecoCelda) + "\\trleft" + izquierda;
                QByteArray bordes;
                const std::size_t fi = tramo.desde + i;
                double alto = AltoFila(todas, fi);   // points
                // The row that ends the page leaves room for the tiny
                // paragraph that closes it.
                if (fi + 1 == todas.size()) alto = std::min(alto, pg.Alto() - MargenHoja - todas[fi].y - 2.0);
                // Room under the row's cells (before the footer, between two
                // parts of the page) is a row of its own, so that the cells
                // stand at the top of the room, as on the page, and not in
                // its middle; a cell that goes on into the next rows keeps
                // them together.
                const double bajo = HuecoBajoFila(todas, fi, tabla, i, alto);
                alto -= bajo;
                // A fill that ends between the row's texts and the rule at
                // its foot (a title's band, the rule under it) ends there:
                // the room under the texts is rows of their own, the rule
                // the last one's border.
                std::optional<Caja::Regla> reglaAlPie;
                double sobreRegla = 0;   // points of that room
                if (i < tabla.reglas.size() && tabla.reglas[i].abajo.size() == 1 && !Continua(tabla, i)) {
                    const ReglaFila& regla = tabla.reglas[i].abajo.front();
                    const double propio = AltoPropio(todas[fi]);
                    const double medio = (izquierdaParte + derechaParte) / 2.0;
                    const Caja enTextos = CajaEn(cajasPagina, QPointF(medio, todas[fi].y + propio / 2.0), nullptr);
                    bool otro = false;   // a fill under the texts' foot other than theirs
                    if (regla.desde <= izquierdaParte + 1.0 && regla.hasta >= derechaParte - 1.0 && alto - propio > 0.5)
                        for (const PiezaHueco& x : FondosDelHueco(cajasPagina, medio, todas[fi].y + propio, todas[fi].y + alto))
                            otro = otro || x.fondo.conFondo != enTextos.conFondo ||
                                   (x.fondo.conFondo && (x.fondo.fondo & 0xFFFFFF) != (enTextos.fondo & 0xFFFFFF));
                    if (otro) {
                        sobreRegla = alto - propio;
                        alto = propio;
                        reglaAlPie = regla.regla;
                    }
                }
                double izquierdaCelda = static_cast<double>(tabla.columnas.front()) / 2.0;
                // The row's cells, each a text or the picture whose lines
                // follow it.
                struct CeldaRtf {
                    QByteArray texto;
                    const Trazo* imagen = nullptr;
                    QSizeF tam;   // the picture's, points
                };
                std::vector<CeldaRtf> celdas;
                for (const PiezaFila& p : recorrido.Fila(i)) {
                    const double derecha = recorrido.Derecha(p.hasta);
                    const double ancho = derecha - izquierdaCelda;
                    izquierdaCelda = derecha;
                    if (p.clase == PiezaFila::Clase::Celda && p.celda->filas > 1) bordes += "\\clvmgf";
                    if (p.clase == PiezaFila::Clase::Sigue) bordes += "\\clvmrg";
                    Caja suya = p.caja;
                    if (reglaAlPie) suya.abajo = {};
                    bordes += "\\clvertalc" + caja(suya) + "\\cellx" + QByteArray::number(Twips(derecha - MargenHoja));
                    if (p.clase != PiezaFila::Clase::Celda || p.celda->t->clase == Trazo::Clase::Rectangulo) {
                        celdas.push_back({"\\pard\\intbl\\cell\n", nullptr, {}});
                        continue;
                    }
                    const Trazo* t = p.celda->t;
                    if (EsImagen(*t)) {
                        const QSizeF tam = TamanoEnCelda(*t, ancho);
                        if (p.celda->filas == 1) alto = std::max(alto, tam.height() + 2.0 * HuecoCelda / 20.0);
                        celdas.push_back({"\\pard\\intbl\\qc" + SangriasRtf(Alineacion::Centro, {}) + ' ' + imagenes.Cabeza(*t, tam), t, tam});
                        continue;
                    }
                    QByteArray celda = "\\pard\\intbl";
                    celda += t->alinea == Alineacion::Centro ? "\\qc" : t->alinea == Alineacion::Derecha ? "\\qr" : "\\ql";
                    // Each text where the page has it in its own box, its
                    // letters spaced as the page spaces them (no kerning).
                    celda += SangriasRtf(t->alinea, DistanciasDeCaja(tabla, *p.celda));
                    celda += "\\kerning0\\f0\\fs" + QByteArray::number(MediosPuntos(t->letra));
                    if (t->negrita) celda += "\\b";
                    if (t->cursiva) celda += "\\i";
                    celda += "\\cf" + QByteArray::number(indice(t->color)) + ' ';
                    celda += Rtf(t->texto);
                    if (t->negrita) celda += "\\b0";
                    if (t->cursiva) celda += "\\i0";
                    celda += "\\cell\n";
                    celdas.push_back({std::move(celda), nullptr, {}});
                }
                // Exactly that tall: a word processor adds the borders' width
                // to a height given as the least, and the page would run long.
                if (alto > 0) fila += "\\trrh-" + QByteArray::number(Twips(alto));
                o += fila;
                o += bordes;
                o += '\n';
                for (const CeldaRtf& c : celdas) {
                    o += c.texto;
                    if (!c.imagen) continue;
                    o += imagenes.Lineas(*c.imagen, c.tam);
                    o += "\\cell\n";
                    avance.Imagen();
                }
                o += "\\row\n";
                // The room keeps the fills the page has under it (a band
                // behind two titles, the foot of a title's band).
                if (sobreRegla > 0) hueco(todas[fi].y + alto, todas[fi].y + alto + sobreRegla, izquierdaParte, derechaParte, reglaAlPie);
                if (bajo > 0) hueco(todas[fi].y + alto + sobreRegla, todas[fi].y + alto + sobreRegla + bajo, izquierdaParte, derechaParte);
            }
        }
        Avise(aviso, n + static_cast<qint64>(k) + 1, 2 * n);
        return o.Bien();   // a file that no longer takes what is written ends the walk
    });
    o += "\\pard\\plain\\fs2\n}\n";
    return o.Termine();
}

}  // namespace orv::reportes
