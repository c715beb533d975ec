// Exportacion.cpp — the report's export writers and the safe file write.
#include "Exportacion.h"

#include "Pintura.h"

#include "platform/ArchivosTemporales.h"
#include "platform/NumerosEnFormaC.h"
#include "platform/Textos.h"
#include "platform/ZipCompleto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

namespace orv::reportes {

QString ExtensionFormato(int formato) {
    switch (formato) {
        case SalidaPdf: return QStringLiteral("pdf");
        case SalidaHtml: return QStringLiteral("htm");
        case SalidaHoja: return QStringLiteral("xlsx");
        case SalidaRtf: return QStringLiteral("rtf");
        default: return {};
    }
}

QString ConExtension(const QString& ruta, int formato) {
    const QString ext = ExtensionFormato(formato);
    if (ext.isEmpty() || ruta.isEmpty()) return ruta;
    if (formato == SalidaHoja && QFileInfo(ruta).suffix().toLower() == QLatin1String("xls")) return ruta + QLatin1Char('x');
    QStringList aceptadas{ext};
    if (formato == SalidaHtml) aceptadas << QStringLiteral("html");
    return ConExtensionDe(ruta, aceptadas, ext);
}

// ---- safe write -------------------------------------------------------------------------------

namespace {

void EscribaSeguro(const QString& destino, const std::function<bool(ArchivoTemporal& temporal)>& escribir) {
    const QString nombre = QDir::toNativeSeparators(QFileInfo(destino).absoluteFilePath());
    auto falla = [&](const QString& por) {
        throw ErrorReporte(ErrorEscrituraArchivo, QStringLiteral("No se puede escribir el archivo %1.\n%2").arg(nombre, por));
    };
    // A link: the file it names is the one replaced (and looked at).
    const QString real = DestinoReal(destino);
    if (real.isEmpty()) falla(TextoErrorSistema(ELOOP));
    const QFileInfo info(real);
    if (info.fileName().isEmpty()) falla(QStringLiteral("Falta el nombre del archivo."));
    const QFileInfo carpeta(info.absolutePath());
    if (!carpeta.isDir()) falla(QStringLiteral("La carpeta no existe."));
    if (info.isDir()) falla(QStringLiteral("Existe una carpeta con ese nombre."));
    // Read-only by its mode (whoever runs the program; the rule of every
    // writer), or held open by an office program (its lock file beside it).
    if (ProtegidoContraEscritura(info.absoluteFilePath())) falla(TextoProtegidoContraEscritura());
    if (QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#')))
        falla(QStringLiteral("El archivo está abierto en otro programa. Ciérrelo e intente de nuevo."));
    constexpr auto escritura = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(QFile::permissions(info.absolutePath()) & escritura))
        falla(QStringLiteral("La carpeta es de sólo lectura."));
    ArchivoTemporal archivoTemporal(info.absoluteFilePath());
    if (archivoTemporal.Protegido()) falla(archivoTemporal.Error());
    if (!archivoTemporal.Abierto()) falla(QStringLiteral("La carpeta no permite crear archivos (sólo lectura)."));
    const QString temporal = archivoTemporal.Ruta();
    bool ok = false;
    try {
        ok = escribir(archivoTemporal);
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    // A write that did not reach the file fails the export whether the
    // writer noticed it or not.
    if (!ok || !archivoTemporal.EscrituraCompleta()) {
        QFile::remove(temporal);
        falla(TextoEscrituraIncompleta());
    }
    if (!archivoTemporal.Reemplace()) falla(archivoTemporal.Error());
}

}  // namespace

void EscribaArchivoSeguro(const QString& destino, const std::function<bool(const QString& temporal)>& escribir) {
    EscribaSeguro(destino, [&](ArchivoTemporal& temporal) { return escribir(temporal.Ruta()); });
}

void EscribaArchivoSeguro(const QString& destino, const std::function<bool(QFileDevice& salida)>& escribir) {
    EscribaSeguro(destino, [&](ArchivoTemporal& temporal) {
        QFile& salida = temporal.Archivo();
        return salida.isOpen() && escribir(salida);
    });
}

// ---- rows of a page for the flow formats --------------------------------------------------------

namespace {

struct FilaTexto {
    double y = 0;
    std::vector<const Trazo*> celdas;   // texts and pictures, by x
};

bool EsImagen(const Trazo& t) { return t.clase == Trazo::Clase::Imagen && !t.imagen.isNull(); }

// A filled or boxed rectangle with some area: a band under titles, the
// fill of a marked cell, a legend's swatch.
bool EsCaja(const Trazo& t) {
    return t.clase == Trazo::Clase::Rectangulo && (t.conFondo || t.conBorde) && std::abs(t.r.width()) > 1.0 &&
           std::abs(t.r.height()) > 1.0;
}

bool EnZona(const Trazo& t, bool conEncabezado, bool conPie) {
    if (t.zona == Trazo::Zona::Encabezado && !conEncabezado) return false;
    if (t.zona == Trazo::Zona::Pie && !conPie) return false;
    return true;
}

// A box with no text on it (its own cell in the flow formats): a swatch.
bool CajaSola(const Pagina& pg, const Trazo& caja) {
    const QRectF r = caja.r.normalized();
    for (const Trazo& t : pg.trazos)
        if (t.clase == Trazo::Clase::Texto && t.zona == caja.zona && r.contains(t.r.center())) return false;
    return true;
}

// The texts of a page grouped in rows by their top edge, top to bottom; a
// picture (and, with `conCajas`, a box with no text on it) joins the row of
// texts it stands in (the last row that starts above its top edge).
std::vector<FilaTexto> Filas(const Pagina& pg, bool conEncabezado, bool conPie, bool conCajas = false) {
    std::map<long long, FilaTexto> porY;
    for (const Trazo& t : pg.trazos) {
        if (t.clase != Trazo::Clase::Texto || !EnZona(t, conEncabezado, conPie)) continue;
        const long long clave = std::llround(t.r.top() * 2);
        FilaTexto& f = porY[clave];
        f.y = t.r.top();
        f.celdas.push_back(&t);
    }
    for (const Trazo& t : pg.trazos) {
        const bool caja = conCajas && EsCaja(t) && CajaSola(pg, t);
        if ((!EsImagen(t) && !caja) || !EnZona(t, conEncabezado, conPie)) continue;
        const double arriba = t.r.normalized().top();
        auto it = porY.upper_bound(std::llround(arriba * 2));
        if (it == porY.begin()) {
            FilaTexto& f = porY[std::llround(arriba * 2)];
            f.y = arriba;
            f.celdas.push_back(&t);
        } else {
            std::prev(it)->second.celdas.push_back(&t);
        }
    }
    std::vector<FilaTexto> r;
    for (auto& [clave, f] : porY) {
        std::stable_sort(f.celdas.begin(), f.celdas.end(), [](const Trazo* a, const Trazo* b) { return a->r.left() < b->r.left(); });
        // A row of empty cells goes.
        bool algo = false;
        for (const Trazo* t : f.celdas) algo = algo || !t->texto.isEmpty() || EsImagen(*t) || t->clase == Trazo::Clase::Rectangulo;
        if (algo) r.push_back(std::move(f));
    }
    return r;
}

// The fill and the box a cell of the flow formats shows: of the boxes
// drawn under the point, the fill of the last one; a box around the cell
// itself (as wide as the cell) gives its border; the cell's own fill and
// border come on top.
struct Caja {
    bool conFondo = false;
    QRgb fondo = qRgb(255, 255, 255);
    bool conBorde = false;
    QRgb borde = qRgb(0, 0, 0);
};

// The boxes of a page, in the order they are drawn.
std::vector<const Trazo*> Cajas(const Pagina& pg) {
    std::vector<const Trazo*> r;
    for (const Trazo& t : pg.trazos)
        if (EsCaja(t)) r.push_back(&t);
    return r;
}

Caja CajaEn(const std::vector<const Trazo*>& cajas, QPointF punto, const Trazo* celda) {
    Caja c;
    for (const Trazo* pt : cajas) {
        const Trazo& t = *pt;
        if (&t == celda) continue;
        const QRectF r = t.r.normalized();
        if (!r.contains(punto)) continue;
        if (t.conFondo) {
            c.conFondo = true;
            c.fondo = t.fondo;
        }
        if (t.conBorde && celda && std::abs(r.left() - celda->r.left()) < 2.0 && std::abs(r.right() - celda->r.right()) < 2.0) {
            c.conBorde = true;
            c.borde = t.borde;
        }
    }
    if (celda && celda->conFondo) {
        c.conFondo = true;
        c.fondo = celda->fondo;
    }
    if (celda && celda->conBorde) {
        c.conBorde = true;
        c.borde = celda->borde;
    }
    return c;
}

// The size a picture is drawn at, in points: fitted in its box keeping its
// proportions.
QSizeF TamanoImagen(const Trazo& t) {
    const double w = t.imagen.width(), h = t.imagen.height();
    const double escala = std::min(t.r.width() / w, t.r.height() / h);
    return {w * escala, h * escala};
}

// A picture as the bytes of a PNG file at 96 dots per inch.
QByteArray Png(const QImage& imagen) {
    QImage i = imagen;
    i.setDotsPerMeterX(3780);
    i.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return bytes;
}

long long Clave(double x) { return std::llround(x * 2); }

// The column of a cell among the left edges of the page's texts: a text
// has its own edge; a picture takes the column it lies in.
int ColumnaDe(const std::vector<long long>& cols, const Trazo& t) {
    const long long x = Clave(t.r.left());
    if (t.clase == Trazo::Clase::Texto) return static_cast<int>(std::lower_bound(cols.begin(), cols.end(), x) - cols.begin());
    const auto it = std::upper_bound(cols.begin(), cols.end(), x);
    return it == cols.begin() ? 0 : static_cast<int>(it - cols.begin()) - 1;
}

// The left edges of the texts of some rows, in order; with `conImagenes`,
// of the pictures too (each picture then has a column of its own, and is
// never taken for a cell overlapping the text before it).
std::vector<long long> Columnas(const std::vector<std::vector<FilaTexto>>& paginas, bool conImagenes = false) {
    std::set<long long> bordes;
    for (const auto& filas : paginas)
        for (const FilaTexto& f : filas)
            for (const Trazo* t : f.celdas)
                if (t->clase == Trazo::Clase::Texto || conImagenes) bordes.insert(Clave(t->r.left()));
    return {bordes.begin(), bordes.end()};
}

QString Escape(const QString& s) { return s.toHtmlEscaped(); }

const char* Alinea(Alineacion a) {
    switch (a) {
        case Alineacion::Centro: return "center";
        case Alineacion::Derecha: return "right";
        default: return "left";
    }
}

// A cell's text for the page: escaped, its lines broken where the report
// breaks them, and each short part in parentheses ("( J - I )") kept on
// one line, so that a browser never leaves a ")" alone on a line.
QString TextoHtml(const QString& texto) {
    static const QRegularExpression parentesis(QStringLiteral("\\([^()\\n]{1,40}\\)"));
    QString r;
    qsizetype desde = 0;
    for (auto it = parentesis.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += Escape(texto.mid(desde, m.capturedStart() - desde)) + QStringLiteral("<span style=\"white-space:nowrap\">") +
             Escape(m.captured()) + QStringLiteral("</span>");
        desde = m.capturedEnd();
    }
    r += Escape(texto.mid(desde));
    return r.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// The height, in points, of one line of the workbook's default font (11 pt).
constexpr double AltoLineaLibro = 15.0;
// The widest a column of the workbook gets for one text, in characters.
constexpr double AnchoMaximoColumna = 60.0;

// The room a text takes in a cell of the workbook, in pixels of 1/96 inch:
// measured in the family the reports print with at 11 points, which is
// wider than the workbook's own font and than the one an office program
// shows in its place, so that a text found to fit fits in either; with the
// cell's margins.
class MedidaLibro {
public:
    double Linea(QStringView linea, bool negrita) {
        double r = Margen;
        for (const QChar c : linea) r += Letra(c, negrita);
        return r;
    }
    double Texto(const QString& texto, bool negrita) {
        double r = 0;
        for (const QStringView linea : QStringView(texto).split(QLatin1Char('\n'))) r = std::max(r, Linea(linea, negrita));
        return r;
    }
    // The lines the text takes in `ancho` pixels, wrapped at its blanks as
    // an office program wraps it (a word wider than the cell alone on its
    // lines, broken by letters).
    int Lineas(const QString& texto, bool negrita, double ancho) {
        const double util = std::max(1.0, ancho - Margen);
        const double blanco = Letra(QLatin1Char(' '), negrita);
        int n = 0;
        for (const QStringView linea : QStringView(texto).split(QLatin1Char('\n'))) {
            double x = -1;
            for (const QStringView palabra : linea.split(QLatin1Char(' '))) {
                const double w = Linea(palabra, negrita) - Margen;
                if (x >= 0 && x + blanco + w <= util) {
                    x += blanco + w;
                    continue;
                }
                ++n;
                x = w;
                while (x > util) {
                    ++n;
                    x -= util;
                }
            }
            if (x < 0) ++n;
        }
        return std::max(n, 1);
    }
    // The width of a column of `caracteres` in pixels.
    static double Columna(double caracteres) { return std::floor(caracteres * 7.0 + 5.0); }
    // The column width that holds `pixeles`.
    static double Caracteres(double pixeles) { return std::ceil((pixeles - 5.0) / 7.0 * 4.0) / 4.0; }

private:
    static constexpr double Margen = 8.0;
    double Letra(QChar c, bool negrita) {
        auto& tabla = anchos_[negrita ? 1 : 0];
        const char16_t u = c.unicode();
        if (u < tabla.size() && tabla[u] >= 0) return tabla[u];
        if (!metricas_[negrita ? 1 : 0]) {
            QFont f(QString::fromLatin1(FamiliaReportes));
            f.setPixelSize(15);
            f.setBold(negrita);
            metricas_[negrita ? 1 : 0] = std::make_unique<QFontMetricsF>(f);
        }
        const double w = metricas_[negrita ? 1 : 0]->horizontalAdvance(c);
        if (u < tabla.size()) tabla[u] = w;
        return w;
    }
    std::array<std::array<double, 0x250>, 2> anchos_ = [] {
        std::array<std::array<double, 0x250>, 2> r;
        for (auto& t : r) t.fill(-1);
        return r;
    }();
    std::unique_ptr<QFontMetricsF> metricas_[2];
};

QString Css(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

QString EstiloCaja(const Caja& c) {
    QString r;
    if (c.conFondo) r += QStringLiteral("background-color:") + Css(c.fondo);
    if (c.conBorde) r += (r.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("border:0.75pt solid ") + Css(c.borde);
    return r;
}

// A page's rows as cells of a grid whose columns start at the left edges
// of its texts, pictures and boxes.  A cell takes the columns that start
// inside it, up to the next cell of its row; a cell taller than its row
// (a heading over two rows of headings, a picture beside several rows of
// text) also takes the rows that start inside it, as long as they leave
// its columns free.
struct CeldaFlujo {
    const Trazo* t = nullptr;
    int desde = 0, hasta = 0;   // columns
    int filas = 1;
};

struct TablaFlujo {
    std::vector<long long> columnas;            // left edges (Clave)
    std::vector<double> anchos;                 // of the columns, points
    std::vector<std::vector<CeldaFlujo>> filas;
    std::vector<double> centros;                // the middle of each row, points
};

TablaFlujo TablaDe(const std::vector<FilaTexto>& filas) {
    TablaFlujo r;
    r.columnas = Columnas({filas}, true);
    const std::vector<long long>& cols = r.columnas;
    // The last column that starts before x.
    auto ultimaAntes = [&](double x) {
        return static_cast<int>(std::upper_bound(cols.begin(), cols.end(), Clave(x)) - cols.begin()) - 1;
    };
    for (const FilaTexto& f : filas) {
        std::vector<CeldaFlujo> fila;
        double alto = 0;
        int c = 0;
        for (std::size_t i = 0; i < f.celdas.size(); ++i) {
            const Trazo* t = f.celdas[i];
            if (t->clase == Trazo::Clase::Texto && t->r.height() > 0.5) alto = alto > 0 ? std::min(alto, t->r.height()) : t->r.height();
            const int desde = ColumnaDe(cols, *t);
            int hasta = ultimaAntes(t->r.normalized().right() - 0.5);
            if (i + 1 < f.celdas.size()) hasta = std::min(hasta, ColumnaDe(cols, *f.celdas[i + 1]) - 1);
            hasta = std::max(hasta, desde);
            if (desde < c) continue;   // overlapping cells: the first one stays
            fila.push_back({t, desde, hasta, 1});
            c = hasta + 1;
        }
        r.filas.push_back(std::move(fila));
        r.centros.push_back(f.y + (alto > 0 ? alto : 12.0) / 2);
    }
    for (std::size_t i = 0; i < r.filas.size(); ++i)
        for (CeldaFlujo& cf : r.filas[i]) {
            if (cf.t->clase == Trazo::Clase::Rectangulo) continue;
            const long long abajo = Clave(cf.t->r.normalized().bottom() - 0.5);
            for (std::size_t j = i + 1; j < r.filas.size() && Clave(filas[j].y) < abajo; ++j) {
                const bool libre = std::none_of(r.filas[j].begin(), r.filas[j].end(),
                                                [&](const CeldaFlujo& x) { return x.hasta >= cf.desde && x.desde <= cf.hasta; });
                if (!libre) break;
                ++cf.filas;
            }
        }
    // Widths: to the next column; the last one up to the right edge of
    // the widest cell.
    r.anchos.assign(cols.size(), 0.0);
    for (std::size_t i = 0; i + 1 < cols.size(); ++i) r.anchos[i] = static_cast<double>(cols[i + 1] - cols[i]) / 2.0;
    if (!cols.empty()) {
        double ultimo = 12;
        for (const auto& fila : r.filas)
            for (const CeldaFlujo& cf : fila)
                ultimo = std::max(ultimo, cf.t->r.normalized().right() - static_cast<double>(cols.back()) / 2.0);
        r.anchos.back() = ultimo;
    }
    return r;
}

// What a row of the grid holds, left to right: its cells, the columns still
// taken by a cell of a row above (`Sigue`, as wide as that cell), and runs
// of empty columns, each run under one fill.
struct PiezaFila {
    enum class Clase { Celda, Sigue, Vacia };
    Clase clase = Clase::Vacia;
    const CeldaFlujo* celda = nullptr;   // Celda and Sigue
    int desde = 0, hasta = 0;
    Caja caja;
};

class RecorridoFilas {
public:
    RecorridoFilas(const Pagina& pg, const TablaFlujo& tabla) : tabla_(tabla), cajas_(Cajas(pg)), ocupada_(tabla.columnas.size()) {}

    std::vector<PiezaFila> Fila(std::size_t i) {
        std::vector<PiezaFila> r;
        const std::vector<CeldaFlujo>& fila = tabla_.filas[i];
        const int n = static_cast<int>(tabla_.columnas.size());
        std::size_t siguiente = 0;
        for (int c = 0; c < n;) {
            if (siguiente < fila.size() && fila[siguiente].desde == c) {
                const CeldaFlujo& cf = fila[siguiente++];
                PiezaFila p{PiezaFila::Clase::Celda, &cf, cf.desde, cf.hasta, CajaEn(cajas_, cf.t->r.normalized().center(), cf.t)};
                for (int x = cf.desde; x <= cf.hasta; ++x) ocupada_[static_cast<std::size_t>(x)] = {i + static_cast<std::size_t>(cf.filas), p};
                r.push_back(p);
                c = cf.hasta + 1;
                continue;
            }
            const Ocupante& o = ocupada_[static_cast<std::size_t>(c)];
            if (o.hasta > i) {
                PiezaFila p = o.pieza;
                p.clase = PiezaFila::Clase::Sigue;
                r.push_back(p);
                c = std::max(c + 1, p.hasta + 1);
                continue;
            }
            const int tope = siguiente < fila.size() ? fila[siguiente].desde : n;
            int fin = c;
            Caja caja;
            QString estilo;
            for (; fin < tope && ocupada_[static_cast<std::size_t>(fin)].hasta <= i; ++fin) {
                const double centro = static_cast<double>(tabla_.columnas[static_cast<std::size_t>(fin)]) / 2.0 +
                                      tabla_.anchos[static_cast<std::size_t>(fin)] / 2.0;
                const Caja esta = CajaEn(cajas_, QPointF(centro, tabla_.centros[i]), nullptr);
                const QString este = EstiloCaja(esta);
                if (fin > c && este != estilo) break;
                estilo = este;
                caja = esta;
            }
            r.push_back({PiezaFila::Clase::Vacia, nullptr, c, fin - 1, caja});
            c = fin;
        }
        return r;
    }

    // The right edge of a column, in points.
    double Derecha(int c) const {
        return static_cast<double>(tabla_.columnas[static_cast<std::size_t>(c)]) / 2.0 + tabla_.anchos[static_cast<std::size_t>(c)];
    }

private:
    struct Ocupante {
        std::size_t hasta = 0;   // the first row it leaves free
        PiezaFila pieza;
    };
    const TablaFlujo& tabla_;
    std::vector<const Trazo*> cajas_;
    std::vector<Ocupante> ocupada_;
};

}  // namespace

// ---- HTML 4.0 ---------------------------------------------------------------------------------

bool EscribaHtml(PaginasReporte& paginas, QFileDevice& f, const QString& carpetaImagenes, const AvisoProgreso& aviso) {
    // The pictures go to files in `carpetaImagenes`, linked from the page
    // by a path relative to the page's folder; one file per distinct picture.
    std::map<QByteArray, QString> imagenes;           // PNG bytes -> relative link
    std::unordered_map<qint64, QString> enlazadas;   // a placed picture's cache key -> its link
    bool imagenesBien = true, carpetaLista = false;
    // The link of a picture not placed before: a picture drawn from the
    // same bytes as an earlier one shares its file.
    auto enlaceNuevo = [&](const QImage& imagen) -> QString {
        QByteArray png = Png(imagen);
        const auto it = imagenes.find(png);
        if (it != imagenes.end()) return it->second;
        QDir carpeta(carpetaImagenes);
        if (imagenes.empty()) {
            // A real folder beside the page, never a link to another place
            // (the export makes a new one for each page it writes).
            carpetaLista = !QFileInfo(carpetaImagenes).isSymLink() && QDir().mkpath(carpetaImagenes) &&
                           QFileInfo(carpetaImagenes).isDir();
        }
        const QString nombre = QStringLiteral("imagen%1.png").arg(imagenes.size() + 1, 3, 10, QLatin1Char('0'));
        // A new file: whatever still stands under its name is not followed.
        QFile img(carpeta.filePath(nombre));
        if (!carpetaLista || !img.open(QIODevice::WriteOnly | QIODevice::NewOnly) || img.write(png) != png.size() ||
            !img.flush())
            imagenesBien = false;
        const QString relativo = QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(carpetaImagenes).fileName())) +
                                 QLatin1Char('/') + nombre;
        return imagenes.emplace(std::move(png), relativo).first->second;
    };
    auto enlace = [&](const QImage& imagen) -> QString {
        const auto hecha = enlazadas.find(imagen.cacheKey());
        if (hecha != enlazadas.end()) return hecha->second;
        return enlazadas.emplace(imagen.cacheKey(), enlaceNuevo(imagen)).first->second;
    };
    QTextStream o(&f);
    o.setEncoding(QStringConverter::Utf8);
    o << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n"
      << "<html lang=\"es\">\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
      << "<title>" << Escape(paginas.Titulo()) << "</title>\n"
      << "<style type=\"text/css\">\n"
         "body { font-family: 'DejaVu Sans', Arial, sans-serif; }\n"
         "table.pagina { border-collapse: collapse; margin-bottom: 24pt; page-break-after: always; }\n"
         "table.pagina { table-layout: fixed; }\n"
         "table.pagina td { padding: 1pt 3pt; overflow-wrap: break-word; }\n"
         "</style>\n</head>\n<body>\n";
    const auto n = static_cast<qint64>(paginas.Cuantas());
    paginas.Recorra([&](const Pagina& pg, std::size_t k) {
        const std::vector<FilaTexto> filas = Filas(pg, true, true, true);
        const TablaFlujo tabla = TablaDe(filas);
        const std::vector<double>& anchos = tabla.anchos;
        double ancho = 0;
        for (double a : anchos) ancho += a;
        // The page's width and its columns' (in pixels of 1/96 inch for
        // the width attributes of HTML 4, in points for the style).
        auto px = [](double puntos) { return QString::number(std::lround(puntos * 96.0 / 72.0)); };
        o << "<table class=\"pagina\" summary=\"Página " << (k + 1) << "\" width=\"" << px(ancho) << "\" style=\"width:"
          << QString::number(ancho, 'f', 1) << "pt\">\n<colgroup>";
        for (double a : anchos) o << "<col width=\"" << px(a) << "\" style=\"width:" << QString::number(a, 'f', 1) << "pt\">";
        o << "</colgroup>\n";
        RecorridoFilas recorrido(pg, tabla);
        for (std::size_t i = 0; i < filas.size(); ++i) {
            o << "<tr>";
            for (const PiezaFila& p : recorrido.Fila(i)) {
                if (p.clase == PiezaFila::Clase::Sigue) continue;
                const QString estilo = EstiloCaja(p.caja);
                o << "<td";
                if (p.hasta > p.desde) o << " colspan=\"" << (p.hasta - p.desde + 1) << "\"";
                if (p.clase == PiezaFila::Clase::Vacia) {
                    if (!estilo.isEmpty()) o << " style=\"" << estilo << "\"";
                    o << "></td>";
                    continue;
                }
                const Trazo* t = p.celda->t;
                if (p.celda->filas > 1) o << " rowspan=\"" << p.celda->filas << "\"";
                if (EsImagen(*t)) {
                    const QSizeF tam = TamanoImagen(*t);
                    if (!estilo.isEmpty()) o << " style=\"" << estilo << "\"";
                    o << " align=\"center\"><img src=\"" << Escape(enlace(t->imagen)) << "\" alt=\"\" style=\"width:"
                      << QString::number(tam.width(), 'f', 1) << "pt;height:" << QString::number(tam.height(), 'f', 1)
                      << "pt\"></td>";
                } else if (t->clase != Trazo::Clase::Texto) {
                    if (!estilo.isEmpty()) o << " style=\"" << estilo << "\"";
                    o << "></td>";
                } else {
                    o << " align=\"" << Alinea(t->alinea) << "\" style=\"font-size:" << QString::number(t->letra, 'f', 1) << "pt";
                    if (t->negrita) o << ";font-weight:bold";
                    if (t->cursiva) o << ";font-style:italic";
                    if ((t->color & 0xFFFFFF) != 0) o << ";color:" << Css(t->color);
                    if (!estilo.isEmpty()) o << ';' << estilo;
                    o << "\">" << TextoHtml(t->texto) << "</td>";
                }
            }
            o << "</tr>\n";
        }
        o << "</table>\n";
        Avise(aviso, static_cast<qint64>(k) + 1, n);
        // A file that no longer takes what is written ends the walk.
        return o.status() == QTextStream::Ok && f.error() == QFileDevice::NoError;
    });
    o << "</body>\n</html>\n";
    o.flush();
    return imagenesBien && o.status() == QTextStream::Ok && f.error() == QFileDevice::NoError && f.flush();
}

// ---- RTF ----------------------------------------------------------------------------------------

namespace {

QByteArray Rtf(const QString& s) {
    QByteArray r;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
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

// The pictures of one rich-text file, each encoded once: the hexadecimal
// lines of its PNG, which every placement repeats (rich text has no shared
// pictures).
class ImagenesRtf {
public:
    // A picture embedded as PNG, drawn at its size on the page.
    QByteArray Cabeza(const Trazo& t) const {
        const QSizeF tam = TamanoImagen(t);
        return "{\\pict\\pngblip\\picw" + QByteArray::number(t.imagen.width()) + "\\pich" +
               QByteArray::number(t.imagen.height()) + "\\picwgoal" + QByteArray::number(Twips(tam.width())) +
               "\\pichgoal" + QByteArray::number(Twips(tam.height())) + '\n';
    }
    const QByteArray& Lineas(const Trazo& t) {
        const auto it = hechas_.find(t.imagen.cacheKey());
        if (it != hechas_.end()) return it->second;
        const QByteArray hex = Png(t.imagen).toHex();
        QByteArray r;
        r.reserve(hex.size() + hex.size() / 128 + 2);
        for (qsizetype i = 0; i < hex.size(); i += 128) r += hex.mid(i, 128) + '\n';
        r += '}';
        return hechas_.emplace(t.imagen.cacheKey(), std::move(r)).first->second;
    }

private:
    std::unordered_map<qint64, QByteArray> hechas_;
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
        if (c.conBorde) {
            const QByteArray borde = "\\brdrs\\brdrw10\\brdrcf" + QByteArray::number(indice(c.borde));
            r += "\\clbrdrt" + borde + "\\clbrdrl" + borde + "\\clbrdrb" + borde + "\\clbrdrr" + borde;
        }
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
        const std::vector<FilaTexto> filas = Filas(pg, true, true, true);
        const TablaFlujo tabla = TablaDe(filas);
        if (!tabla.columnas.empty()) {
            RecorridoFilas recorrido(pg, tabla);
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
    cabeza += "}\n{\\info{\\title " + Rtf(paginas.Titulo()) + "}}\n";
    cabeza += horizontal ? "\\paperw15840\\paperh12240\\landscape" : "\\paperw12240\\paperh15840";
    cabeza += "\\margl720\\margr720\\margt720\\margb720\\sectd";
    cabeza += horizontal ? "\\lndscpsxn\n" : "\n";
    o += cabeza;
    ImagenesRtf imagenes;
    paginas.Recorra([&](const Pagina& pg, std::size_t k) {
        if (k > 0) {
            // Every page of the report starts a page: a section that
            // breaks the page, opened by a tiny empty paragraph (word
            // processors drop a break that a table follows directly).
            o += "\\pard\\plain\\sect\\sectd\\sbkpage";
            if (pg.horizontal) o += "\\lndscpsxn\\pgwsxn15840\\pghsxn12240";
            else o += "\\pgwsxn12240\\pghsxn15840";
            o += "\n\\pard\\plain\\fs2\\par\n";
        }
        const std::vector<FilaTexto> filas = Filas(pg, true, true, true);
        const TablaFlujo tabla = TablaDe(filas);
        if (tabla.columnas.empty()) return o.Bien();
        RecorridoFilas recorrido(pg, tabla);
        const QByteArray izquierda = QByteArray::number(Twips(static_cast<double>(tabla.columnas.front()) / 2.0 - MargenHoja));
        for (std::size_t i = 0; i < filas.size(); ++i) {
            QByteArray fila = "\\trowd\\trgaph40\\trleft" + izquierda;
            // The row's cells, each a text or the picture whose lines
            // follow it.
            std::vector<std::pair<QByteArray, const Trazo*>> celdas;
            for (const PiezaFila& p : recorrido.Fila(i)) {
                if (p.clase == PiezaFila::Clase::Celda && p.celda->filas > 1) fila += "\\clvmgf";
                if (p.clase == PiezaFila::Clase::Sigue) fila += "\\clvmrg";
                fila += caja(p.caja) + "\\cellx" + QByteArray::number(Twips(recorrido.Derecha(p.hasta) - MargenHoja));
                if (p.clase != PiezaFila::Clase::Celda || p.celda->t->clase == Trazo::Clase::Rectangulo) {
                    celdas.emplace_back("\\pard\\intbl\\cell\n", nullptr);
                    continue;
                }
                const Trazo* t = p.celda->t;
                if (EsImagen(*t)) {
                    celdas.emplace_back("\\pard\\intbl\\qc " + imagenes.Cabeza(*t), t);
                    continue;
                }
                QByteArray celda = "\\pard\\intbl";
                celda += t->alinea == Alineacion::Centro ? "\\qc" : t->alinea == Alineacion::Derecha ? "\\qr" : "\\ql";
                celda += "\\f0\\fs" + QByteArray::number(std::max(8, static_cast<int>(std::lround(t->letra * 2))));
                if (t->negrita) celda += "\\b";
                if (t->cursiva) celda += "\\i";
                celda += "\\cf" + QByteArray::number(indice(t->color)) + ' ';
                celda += Rtf(t->texto);
                if (t->negrita) celda += "\\b0";
                if (t->cursiva) celda += "\\i0";
                celda += "\\cell\n";
                celdas.emplace_back(std::move(celda), nullptr);
            }
            o += fila;
            o += '\n';
            for (const auto& [texto, imagen] : celdas) {
                o += texto;
                if (!imagen) continue;
                o += imagenes.Lineas(*imagen);
                o += "\\cell\n";
            }
            o += "\\row\n";
        }
        Avise(aviso, n + static_cast<qint64>(k) + 1, 2 * n);
        return o.Bien();   // a file that no longer takes what is written ends the walk
    });
    o += "}\n";
    return o.Termine();
}

// ---- spreadsheet ----------------------------------------------------------------------------------

namespace {

// A picture placed on the sheet: its row and the model it is placed like.
struct Colocacion {
    lxw_row_t fila;
    std::uint32_t modelo;
};

const std::string ParteDibujo = "xl/drawings/drawing1.xml";

// The sheet's drawing written with every placement of its pictures: the
// package places one of each picture at each size in each column (the
// models), and each placement is its model's anchor moved to its row,
// with a number of its own.  Rows have the sheet's default height as the
// package placed them, so a move down by n rows is n default rows.
class DibujoLibro {
public:
    // The models as the package wrote them, in the order they were placed,
    // at rows `filas`.
    bool Lea(const QByteArray& xml, const std::vector<lxw_row_t>& filas, double pixelesFila) {
        static const QByteArray Abre = "<xdr:twoCellAnchor", Cierra = "</xdr:twoCellAnchor>";
        const qsizetype primera = xml.indexOf(Abre), ultima = xml.lastIndexOf(Cierra);
        if (primera < 0 || ultima < primera) return false;
        cabeza_ = xml.left(primera);
        cola_ = xml.mid(ultima + Cierra.size());
        emuFila_ = static_cast<long long>(std::llround(pixelesFila)) * 9525;
        for (qsizetype i = primera; i >= 0 && i < ultima;) {
            const qsizetype fin = xml.indexOf(Cierra, i) + Cierra.size();
            if (!Modelo(xml.mid(i, fin - i))) return false;
            i = xml.indexOf(Abre, fin);
        }
        if (modelos_.size() != filas.size()) return false;
        for (std::size_t k = 0; k < filas.size(); ++k)
            if (modelos_[k].desde != static_cast<long long>(filas[k])) return false;
        return true;
    }

    bool Escriba(const std::vector<Colocacion>& colocadas, const Salida& salida) const {
        QByteArray b = cabeza_;
        for (std::size_t k = 0; k < colocadas.size(); ++k) {
            const Colocacion& c = colocadas[k];
            if (c.modelo >= modelos_.size()) return false;
            const Modelo_& m = modelos_[c.modelo];
            const long long fila = c.fila, mover = fila - m.desde;
            const long long numeros[5] = {fila, fila + m.alto, static_cast<long long>(k) + 2, static_cast<long long>(k) + 1,
                                          m.y + mover * emuFila_};
            for (int i = 0; i < 5; ++i) {
                b += m.partes[static_cast<std::size_t>(i)];
                b += QByteArray::number(numeros[i]);
            }
            b += m.partes[5];
            if (b.size() > (1 << 20)) {
                if (!salida(b.constData(), static_cast<std::size_t>(b.size()))) return false;
                b.clear();
            }
        }
        b += cola_;
        return salida(b.constData(), static_cast<std::size_t>(b.size()));
    }

private:
    struct Modelo_ {
        std::array<QByteArray, 6> partes;   // the text around the five numbers
        long long desde = 0, alto = 0, y = 0;
    };
    // The anchor's numbers that change with each placement, in order: the
    // row of its top and of its bottom, the picture's number and its
    // name's, and its distance from the sheet's top.
    bool Modelo(const QByteArray& ancla) {
        static const std::array<std::pair<const char*, const char*>, 5> marcas = {{{"<xdr:from>", "<xdr:row>"},
                                                                                  {"<xdr:to>", "<xdr:row>"},
                                                                                  {"<xdr:cNvPr", "id=\""},
                                                                                  {"", "name=\"Picture "},
                                                                                  {"<a:off", "y=\""}}};
        Modelo_ m;
        long long numeros[5] = {};
        qsizetype desde = 0;
        for (std::size_t i = 0; i < marcas.size(); ++i) {
            qsizetype en = desde;
            if (*marcas[i].first) en = ancla.indexOf(marcas[i].first, desde);
            if (en < 0) return false;
            en = ancla.indexOf(marcas[i].second, en);
            if (en < 0) return false;
            en += static_cast<qsizetype>(std::strlen(marcas[i].second));
            qsizetype fin = en;
            while (fin < ancla.size() && ancla[fin] >= '0' && ancla[fin] <= '9') ++fin;
            if (fin == en) return false;
            bool ok = false;
            numeros[i] = ancla.mid(en, fin - en).toLongLong(&ok);
            if (!ok) return false;
            m.partes[i] = ancla.mid(desde, en - desde);
            desde = fin;
        }
        m.partes[5] = ancla.mid(desde);
        m.desde = numeros[0];
        m.alto = numeros[1] - numeros[0];
        m.y = numeros[4];
        modelos_.push_back(std::move(m));
        return true;
    }

    QByteArray cabeza_, cola_;
    long long emuFila_ = 0;
    std::vector<Modelo_> modelos_;
};

}  // namespace

bool EscribaHoja(PaginasReporte& paginas, const QString& archivo, const AvisoProgreso& aviso) {
    // libxlsxwriter prints widths, heights, margins and values with the C
    // library: the C form for this thread from its first call to its last.
    const NumerosEnFormaC formaC;
    if (!formaC.Puesta()) return false;
    // The sheet is written row by row to the package's working file (the
    // constant-memory form), so a report of any length holds one row: the
    // columns' widths and the rows' heights are found first, in walks of
    // their own over the pages.
    // The workbook is made once the walks that measure are done.
    lxw_workbook* libro = nullptr;
    lxw_worksheet* hoja = nullptr;

    // Walks: the sections and the columns, the widths and heights, the
    // rows written; then the workbook closed (which writes the package).
    const EtapasProgreso etapas(aviso, {1, 2, 2, 2});
    const auto n = static_cast<qint64>(paginas.Cuantas());

    // Page header texts where they change, so that each section of a
    // report (each subreport) has its title where its table starts, with an
    // empty row before it; page footers not at all.
    std::vector<bool> nuevaSeccion;
    bool horizontal = false;   // the first page
    // A page's rows: a table's header repeated on the following pages of a
    // section is left out, each section has its header once, over its rows.
    auto sinRepetidos = [](std::vector<FilaTexto> filas) {
        for (FilaTexto& f : filas) std::erase_if(f.celdas, [](const Trazo* t) { return t->repetido; });
        std::erase_if(filas, [](const FilaTexto& f) { return f.celdas.empty(); });
        return filas;
    };
    auto filasDe = [&](const Pagina& pg, std::size_t k) { return sinRepetidos(Filas(pg, nuevaSeccion[k], false)); };
    std::set<long long> bordes;
    {
        QString encabezado;
        paginas.Recorra([&](const Pagina& pg, std::size_t k) {
            etapas.Avance(0, static_cast<qint64>(k), n);
            if (k == 0) horizontal = pg.horizontal;
            std::vector<FilaTexto> conEncabezado = Filas(pg, true, false);
            QString este;
            for (const FilaTexto& f : conEncabezado)
                for (const Trazo* t : f.celdas)
                    if (t->zona == Trazo::Zona::Encabezado) este += t->texto + QLatin1Char('\x1f');
            nuevaSeccion.push_back(k == 0 || este != encabezado);
            encabezado = std::move(este);
            for (const FilaTexto& f : nuevaSeccion[k] ? sinRepetidos(std::move(conEncabezado)) : filasDe(pg, k))
                for (const Trazo* t : f.celdas)
                    if (t->clase == Trazo::Clase::Texto) bordes.insert(Clave(t->r.left()));
            return true;
        });
    }
    const std::vector<long long> cols(bordes.begin(), bordes.end());
    // One format per field pattern, weight, alignment, wrap and mark: the
    // number of each field as the report prints it, texts at the top of
    // their rows as the pictures beside them are, a text the report wraps
    // wrapped at the same places, and the fill and outline of the template's
    // marks under it (the ones the HTML and RTF cells take, CajaEn).
    std::map<QString, lxw_format*> formatos;
    auto formato = [&](const Trazo* t, const Caja& caja, bool ajuste = false) {
        const QString patron = t && t->esNumero ? t->patron : QString();
        const bool negrita = t && t->negrita;
        const int alinea = t ? static_cast<int>(t->alinea) : -1;
        const QString clave = patron + QLatin1Char('|') + QString::number(negrita) + QString::number(alinea) +
                              QString::number(ajuste) + QLatin1Char('|') + EstiloCaja(caja);
        auto it = formatos.find(clave);
        if (it != formatos.end()) return it->second;
        lxw_format* f = workbook_add_format(libro);
        if (negrita) format_set_bold(f);
        if (!patron.isEmpty()) format_set_num_format(f, patron.toUtf8().constData());
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (t)
            format_set_align(f, t->alinea == Alineacion::Centro    ? LXW_ALIGN_CENTER
                                : t->alinea == Alineacion::Derecha ? LXW_ALIGN_RIGHT
                                                                   : LXW_ALIGN_LEFT);
        if (ajuste) format_set_text_wrap(f);
        if (t && (t->color & 0xFFFFFF) != 0) format_set_font_color(f, t->color & 0xFFFFFF);
        if (caja.conFondo) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, caja.fondo & 0xFFFFFF);
        }
        if (caja.conBorde) {
            format_set_border(f, LXW_BORDER_THIN);
            format_set_border_color(f, caja.borde & 0xFFFFFF);
        }
        formatos.emplace(clave, f);
        return f;
    };
    // The last column that starts before x.
    auto ultimaAntes = [&](double x) {
        return static_cast<int>(std::upper_bound(cols.begin(), cols.end(), Clave(x)) - cols.begin()) - 1;
    };
    std::vector<double> anchos(std::max<std::size_t>(cols.size(), 1), 6.0);
    MedidaLibro medida;
    // What the first walk over the rows decides for the second, which
    // writes them: whether each text wraps (in the order the texts come),
    // and each row's height (0: the sheet's own).
    std::vector<bool> ajusteDe;
    std::vector<double> altoDe;
    std::vector<bool> filaConImagen;
    lxw_row_t filas = 0;   // of the sheet, empty ones between sections included
    // The wrapped texts, by row: their rows' heights wait for the columns'
    // widths.
    struct Ajuste {
        lxw_row_t fila;
        int desde, hasta;
        QString texto;
        bool negrita;
        double altoFila = 0;   // the row's height from its pictures and the report's lines (15 at least)
    };
    std::vector<Ajuste> ajustes;
    // Each distinct picture goes once to a PNG file of a folder of its own,
    // which the workbook reads when it is closed (and stores once, however
    // many rows show it); a picture held in memory per placement would
    // hold every row's copy until then.
    QTemporaryDir carpetaImagenes;
    std::unordered_map<qint64, QByteArray> archivosImagen;   // cache key -> its file
    auto archivoImagen = [&](const QImage& imagen) -> const QByteArray* {
        const auto it = archivosImagen.find(imagen.cacheKey());
        if (it != archivosImagen.end()) return &it->second;
        if (!carpetaImagenes.isValid()) return nullptr;
        const QString nombre = carpetaImagenes.filePath(QStringLiteral("imagen%1.png").arg(archivosImagen.size() + 1));
        const QByteArray png = Png(imagen);
        QFile img(nombre);
        if (!img.open(QIODevice::WriteOnly | QIODevice::NewOnly) || img.write(png) != png.size() || !img.flush()) return nullptr;
        return &archivosImagen.emplace(imagen.cacheKey(), QFile::encodeName(nombre)).first->second;
    };
    bool bien = true;
    // The pictures as placed: the first placement of each picture in each
    // column (its model, placed by the package) and every placement, in
    // order, by row and model.
    std::map<std::tuple<qint64, int, long long, long long>, std::uint32_t> modelos;
    std::vector<lxw_row_t> filasModelo;
    std::vector<Colocacion> colocadas;
    // The rows of every page: measured (`escriba` false) or written.
    auto recorraFilas = [&](bool escriba) {
        lxw_row_t fila = 0;
        std::size_t texto = 0;   // of ajusteDe
        paginas.Recorra([&](const Pagina& pg, std::size_t k) {
            etapas.Avance(escriba ? 2 : 1, static_cast<qint64>(k), n);
            if (k > 0 && nuevaSeccion[k]) {
                // The empty row before a section.
                if (escriba && fila < altoDe.size() && altoDe[fila] > 0) worksheet_set_row(hoja, fila, altoDe[fila], nullptr);
                ++fila;
            }
            const std::vector<const Trazo*> cajas = Cajas(pg);
            for (const FilaTexto& f : filasDe(pg, k)) {
                if (escriba && fila < altoDe.size() && altoDe[fila] > 0)
                    worksheet_set_row(hoja, fila, altoDe[fila], nullptr);
                double altoFila = 0;   // of the tallest picture or wrapped text in the row
                double altoTexto = 0;  // of its texts' lines
                std::vector<bool> escrita(anchos.size(), false);
                for (std::size_t i = 0; i < f.celdas.size(); ++i) {
                    const Trazo* t = f.celdas[i];
                    const auto c = static_cast<lxw_col_t>(std::min<std::size_t>(ColumnaDe(cols, *t), anchos.size() - 1));
                    if (EsImagen(*t)) {
                        // Beside its row's texts, at its size on the page; the
                        // row grows to hold the tallest.
                        const QSizeF tam = TamanoImagen(*t);
                        if (escriba) {
                            // The package places the first of each picture
                            // at each size in its column; the others are
                            // placed like it.
                            const auto clave = std::make_tuple(t->imagen.cacheKey(), static_cast<int>(c), std::llround(tam.width() * 100),
                                                               std::llround(tam.height() * 100));
                            auto modelo = modelos.find(clave);
                            if (modelo == modelos.end()) {
                                const QByteArray* png = archivoImagen(t->imagen);
                                lxw_image_options o{};
                                o.x_offset = 2;
                                o.y_offset = 2;
                                o.x_scale = tam.width() * 96.0 / 72.0 / t->imagen.width();
                                o.y_scale = tam.height() * 96.0 / 72.0 / t->imagen.height();
                                o.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
                                bien = bien && png && worksheet_insert_image_opt(hoja, fila, c, png->constData(), &o) == LXW_NO_ERROR;
                                modelo = modelos.emplace(clave, static_cast<std::uint32_t>(filasModelo.size())).first;
                                filasModelo.push_back(fila);
                            }
                            colocadas.push_back({fila, modelo->second});
                        } else {
                            if (filaConImagen.size() <= fila) filaConImagen.resize(fila + 1, false);
                            filaConImagen[fila] = true;
                            altoFila = std::max(altoFila, tam.height() + 4.0);
                            anchos[c] = std::max(anchos[c], std::min(60.0, tam.width() / 5.5 + 1));
                        }
                        continue;
                    }
                    if (t->texto.isEmpty()) continue;
                    // A text wider than its column (a title over the table)
                    // takes the columns that start inside it, up to the next
                    // text of its row, merged.
                    int hasta = std::max(static_cast<int>(c), ultimaAntes(t->r.right() - 0.5));
                    for (std::size_t j = i + 1; j < f.celdas.size(); ++j)
                        if (f.celdas[j]->clase == Trazo::Clase::Texto && !f.celdas[j]->texto.isEmpty()) {
                            hasta = std::min(hasta, ColumnaDe(cols, *f.celdas[j]) - 1);
                            break;
                        }
                    hasta = std::clamp(hasta, static_cast<int>(c), static_cast<int>(anchos.size()) - 1);
                    for (int x = static_cast<int>(c); x <= hasta; ++x) escrita[static_cast<std::size_t>(x)] = true;
                    if (!escriba) {
                        // Every text shows whole: a text of one column widens
                        // its column to hold it (up to a limit); one wider than
                        // its columns then wraps, and its row grows to hold its
                        // lines (counted when the columns have their widths).
                        // A text the report wraps keeps its lines.
                        const double ancho = medida.Texto(t->texto, t->negrita);
                        if (hasta == static_cast<int>(c))
                            anchos[c] = std::max({anchos[c], std::min(AnchoMaximoColumna, t->r.width() / 5.5),
                                                  std::min(AnchoMaximoColumna, MedidaLibro::Caracteres(ancho))});
                        double disponible = 0, unidades = 0;
                        for (int x = static_cast<int>(c); x <= hasta; ++x) {
                            disponible += MedidaLibro::Columna(anchos[static_cast<std::size_t>(x)]);
                            unidades += anchos[static_cast<std::size_t>(x)];
                        }
                        if (hasta > static_cast<int>(c) && ancho > disponible) {
                            // A merge widens its last column, no wider than its
                            // share of the page.
                            double& ultima = anchos[static_cast<std::size_t>(hasta)];
                            const double mas = std::min((ancho - disponible) / 7.0, t->r.width() / 5.5 - unidades);
                            if (mas > 0) {
                                const double antes = ultima;
                                ultima = std::min(AnchoMaximoColumna, ultima + std::ceil(mas * 4.0) / 4.0);
                                disponible += MedidaLibro::Columna(ultima) - MedidaLibro::Columna(antes);
                            }
                        }
                        const bool ajuste = t->texto.contains(QLatin1Char('\n')) || ancho > disponible;
                        ajusteDe.push_back(ajuste);
                        if (ajuste) ajustes.push_back({fila, static_cast<int>(c), hasta, t->texto, t->negrita});
                        // A wrapped text keeps its lines, and its row the
                        // height the page gives it, or more: the sheet shows
                        // its texts in the workbook's own font, whose line is
                        // 15 points high.
                        const int lineas = static_cast<int>(t->texto.count(QLatin1Char('\n'))) + 1;
                        if (lineas > 1) altoFila = std::max({altoFila, t->r.height(), AltoLineaLibro * lineas});
                        continue;
                    }
                    const bool ajuste = texto < ajusteDe.size() && ajusteDe[texto];
                    ++texto;
                    lxw_format* fmt = formato(t, CajaEn(cajas, t->r.normalized().center(), t), ajuste);
                    const QByteArray u = t->texto.toUtf8();
                    const int lineas = static_cast<int>(t->texto.count(QLatin1Char('\n'))) + 1;
                    if (t->r.height() > 0.5) altoTexto = std::max(altoTexto, t->r.height() / lineas);
                    if (hasta > static_cast<int>(c))
                        worksheet_merge_range(hoja, fila, c, fila, static_cast<lxw_col_t>(hasta), t->esNumero ? "" : u.constData(), fmt);
                    if (t->esNumero)
                        worksheet_write_number(hoja, fila, c, t->valor, fmt);
                    else if (hasta == static_cast<int>(c))
                        worksheet_write_string(hoja, fila, c, u.constData(), fmt);
                }
                if (escriba) {
                    // The row's empty columns under a mark (a marked row, a
                    // title's band) take its fill as well, as on the page.
                    const double centro = f.y + (altoTexto > 0 ? altoTexto : 12.0) / 2;
                    for (std::size_t x = 0; x < cols.size() && x < escrita.size(); ++x) {
                        if (escrita[x]) continue;
                        const double derecha = x + 1 < cols.size() ? static_cast<double>(cols[x + 1]) / 2.0
                                                                   : static_cast<double>(cols[x]) / 2.0 + 12.0;
                        const Caja caja = CajaEn(cajas, QPointF((static_cast<double>(cols[x]) / 2.0 + derecha) / 2.0, centro), nullptr);
                        if ((caja.conFondo && (caja.fondo & 0xFFFFFF) != 0xFFFFFF) || caja.conBorde)
                            worksheet_write_blank(hoja, fila, static_cast<lxw_col_t>(x), formato(nullptr, caja));
                    }
                } else {
                    if (altoFila > 0) {
                        if (altoDe.size() <= fila) altoDe.resize(fila + 1, 0.0);
                        altoDe[fila] = std::max(AltoLineaLibro, altoFila);
                    }
                    for (auto a = ajustes.rbegin(); a != ajustes.rend() && a->fila == fila; ++a)
                        a->altoFila = std::max(AltoLineaLibro, altoFila);
                }
                ++fila;
            }
            filas = fila;
            return escriba ? bien : true;
        });
    };
    recorraFilas(false);
    // The rows of wrapped texts as tall as their lines in the columns'
    // final widths.
    for (std::size_t i = 0; i < ajustes.size();) {
        const lxw_row_t f = ajustes[i].fila;
        const double anterior = ajustes[i].altoFila;
        double alto = anterior;
        for (; i < ajustes.size() && ajustes[i].fila == f; ++i) {
            const Ajuste& a = ajustes[i];
            double disponible = 0;
            for (int x = a.desde; x <= a.hasta; ++x) disponible += MedidaLibro::Columna(anchos[static_cast<std::size_t>(x)]);
            alto = std::max(alto, AltoLineaLibro * medida.Lineas(a.texto, a.negrita, disponible));
        }
        if (alto > anterior) {
            if (altoDe.size() <= f) altoDe.resize(f + 1, 0.0);
            altoDe[f] = alto;
        }
    }
    std::vector<Ajuste>().swap(ajustes);
    // The package places each picture by the heights of the rows it
    // crosses, and a row written to the working file is no longer known to
    // it: it takes every row as the sheet's default height.  With pictures,
    // that default is the tallest of their rows, so each picture lies within
    // its own row as placed, and every other row gets its height written.
    double altoImagenes = 0;
    for (std::size_t f = 0; f < filaConImagen.size(); ++f)
        if (filaConImagen[f] && f < altoDe.size()) altoImagenes = std::max(altoImagenes, altoDe[f]);
    if (altoImagenes > 0) {
        // The package leaves out a height equal to its own standard one
        // (the line's), which would then be the new default: a hair more
        // is written instead, the same row on the screen.
        altoDe.resize(filas, 0.0);
        for (double& a : altoDe)
            if (a <= AltoLineaLibro) a = AltoLineaLibro + 0.001;
    }
    // With pictures the package writes a working file in the temporary
    // folder (where it keeps its own), and the workbook gets every
    // placement of them from it.
    std::unique_ptr<QTemporaryFile> paquete;
    if (!filaConImagen.empty()) {
        paquete = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("orv-libro-XXXXXX.xlsx")));
        if (!paquete->open()) return false;
        paquete->close();
    }
    const QByteArray ruta = QFile::encodeName(paquete ? paquete->fileName() : archivo);
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    libro = workbook_new_opt(ruta.constData(), &opciones);
    if (!libro) return false;
    QByteArray nombreHoja = paginas.Titulo().left(31).toUtf8();
    for (char& c : nombreHoja)
        if (c == '[' || c == ']' || c == ':' || c == '*' || c == '?' || c == '/' || c == '\\') c = ' ';
    hoja = workbook_add_worksheet(libro, nombreHoja.isEmpty() ? nullptr : nombreHoja.constData());
    if (!hoja) hoja = workbook_add_worksheet(libro, nullptr);
    if (!hoja) {
        workbook_close(libro);
        return false;
    }
    if (altoImagenes > 0) worksheet_set_default_row(hoja, altoImagenes, LXW_FALSE);
    for (std::size_t c = 0; c < anchos.size(); ++c)
        worksheet_set_column(hoja, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), anchos[c], nullptr);
    recorraFilas(true);
    // The page setup of the report: Letter, its orientation, as wide as one
    // page.
    worksheet_set_paper(hoja, 1);
    if (horizontal) worksheet_set_landscape(hoja);
    else worksheet_set_portrait(hoja);
    worksheet_set_margins(hoja, 0.5, 0.5, 0.5, 0.5);
    worksheet_fit_to_pages(hoja, 1, 0);
    etapas.Avance(3);
    // The package finds each picture's distance from the top of the sheet
    // by adding up the heights of the rows above it, once per picture: a
    // time that grows with the square of a long report's rows.  Here every
    // row it knows of has the default height, so the sum is that height
    // times the rows, which it takes at once when told no row has changed.
    if (altoImagenes > 0) hoja->row_size_changed = LXW_FALSE;
    const double pixelesFila = hoja->default_row_pixels;
    // libxlsxwriter writes through working files of its own and may not tell
    // of a write there that fell short: the file is read back whole.
    bool cerrado = workbook_close(libro) == LXW_NO_ERROR;
    if (cerrado && paquete) {
        const std::optional<QByteArray> modelo = LeaParteZip(paquete->fileName(), ParteDibujo);
        DibujoLibro dibujo;
        cerrado = modelo && dibujo.Lea(*modelo, filasModelo, pixelesFila) &&
                  ReemplaceParteZip(paquete->fileName(), archivo, ParteDibujo,
                                    [&](const Salida& salida) { return dibujo.Escriba(colocadas, salida); });
    }
    cerrado = cerrado && ZipCompleto(archivo);
    etapas.Termine();
    return cerrado && bien;
}

// ---- one export -------------------------------------------------------------------------------

void ExporteDocumento(PaginasReporte& doc, int formato, const QString& archivo, const AvisoProgreso& aviso) {
    // The page and its pictures change together: the pictures go to a new
    // folder that only the new page names, and the old page's folder goes
    // once the new page has taken its place.
    std::unique_ptr<CarpetaImagenes> carpetaImagenes;
    if (formato == SalidaHtml) {
        carpetaImagenes = std::make_unique<CarpetaImagenes>(archivo);
        if (!carpetaImagenes->Abierta())
            throw ErrorReporte(ErrorEscrituraArchivo,
                               QStringLiteral("No se puede escribir el archivo %1.\n%2")
                                   .arg(QDir::toNativeSeparators(QFileInfo(archivo).absoluteFilePath()),
                                        QStringLiteral("No se pudo crear la carpeta de sus imágenes: ") +
                                            carpetaImagenes->Error()));
    }
    if (formato == SalidaHoja) {
        // libxlsxwriter writes the file by its name (and reads it back).
        EscribaArchivoSeguro(archivo, [&](const QString& temporal) { return EscribaHoja(doc, temporal, aviso); });
        return;
    }
    // The other formats write to the temporary file's own device, which
    // tells of a write that fell short even when the writer (the PDF
    // engine) does not.
    EscribaArchivoSeguro(archivo, [&](QFileDevice& salida) {
        switch (formato) {
            case SalidaPdf: return EscribaPdf(doc, &salida, aviso);
            case SalidaHtml: return EscribaHtml(doc, salida, carpetaImagenes->Ruta(), aviso) && carpetaImagenes->Sincronice();
            case SalidaRtf: return EscribaRtf(doc, salida, aviso);
            default: return false;
        }
    });
    if (carpetaImagenes) carpetaImagenes->Conserve();
}

void ExporteDocumento(const Documento& doc, int formato, const QString& archivo, const AvisoProgreso& aviso) {
    PaginasDeDocumento paginas(doc);
    ExporteDocumento(paginas, formato, archivo, aviso);
}

}  // namespace orv::reportes
