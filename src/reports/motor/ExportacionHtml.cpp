// ExportacionHtml.cpp — the report as an HTML 4.0 page, its pictures in a folder beside it.
#include "Exportacion.h"
#include "AvancePaginas.h"
#include "ComposicionMedida.h"
#include "ExportacionFlujo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace orv::reportes {

using namespace flujo;

namespace {

// Where a row is taller than a cell's box by more than HuecoBajoCelda (a
// cell beside one that goes on into the next rows), the cell keeps its
// content where the page has it, at the top of the row, rather than in the
// middle of the room.
// The style that holds a cell's content `alto` points tall in the middle
// of its box `caja`, as on the page, in a row `fila` tall that starts at
// `y`; empty where the box fills the row.
QString ArribaEnFila(double fila, double y, const QRectF& caja, double alto) {
    const QRectF r = caja.normalized();
    if (fila - r.height() <= HuecoBajoCelda) return {};
    const double arriba = std::max(0.0, r.top() - y + (r.height() - alto) / 2);
    return QStringLiteral("vertical-align:top;padding-top:") + QString::number(arriba, 'f', 1) + QStringLiteral("pt");
}

// A cell's inner space on each side, the page's own inside a text's box.
const QString RellenoCss = QString::number(medida::Relleno, 'f', 1) + QStringLiteral("pt");

// The padding that keeps a right-aligned or centred text to its own box
// (SangriasDeCaja), besides the box's own inner space; empty where none is
// needed.
QString MargenesDeCaja(const TablaFlujo& tabla, const CeldaFlujo& c) {
    const Sangrias s = SangriasDeCaja(tabla, c);
    QString m;
    if (s.derecha > 0)
        m = QStringLiteral("padding-right:") + QString::number(s.derecha + medida::Relleno, 'f', 1) + QStringLiteral("pt");
    if (s.izquierda > 0)
        m += QStringLiteral(";padding-left:") + QString::number(s.izquierda + medida::Relleno, 'f', 1) + QStringLiteral("pt");
    return m;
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

}  // namespace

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
    AvancePaginas avance(aviso, static_cast<qint64>(paginas.Cuantas()));
    auto enlace = [&](const QImage& imagen) -> QString {
        const auto hecha = enlazadas.find(imagen.cacheKey());
        const QString r =
            hecha != enlazadas.end() ? hecha->second : enlazadas.emplace(imagen.cacheKey(), enlaceNuevo(imagen)).first->second;
        avance.Imagen();
        return r;
    };
    QTextStream o(&f);
    o.setEncoding(QStringConverter::Utf8);
    o << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n"
      << "<html lang=\"es\">\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
      << "<title>" << Escape(paginas.Titulo()) << "</title>\n"
      << "<style type=\"text/css\">\n"
         // The letters spaced as the page spaces them: no kerning, no
         // ligatures.
         "body { font-family: 'DejaVu Sans', Arial, sans-serif; font-kerning: none; font-variant-ligatures: none; }\n"
         "div.pagina { margin-bottom: 24pt; page-break-after: always; }\n"
         "table.parte { border-collapse: collapse; table-layout: fixed; }\n"
         // A cell keeps the lines the report set, each whole: the
         // report's box holds it, and the browser breaks none again.
         "table.parte td { padding: 1pt " << RellenoCss << "; white-space: pre; }\n"
         // Printed, each page of the report on a Letter sheet of its own
         // orientation, at the size of the PDF: the sheet's margin is the
         // report's own.
         "@page { size: letter portrait; margin: 0.5in; }\n"
         "@page vertical { size: letter portrait; margin: 0.5in; }\n"
         "@page horizontal { size: letter landscape; margin: 0.5in; }\n"
         "div.vertical { page: vertical; }\n"
         "div.horizontal { page: horizontal; }\n"
         "@media print {\n"
         "  body { margin: 0; }\n"
         "  table.parte td { padding: 0 " << RellenoCss << "; line-height: 1.15; }\n"
         "  div.pagina { margin-bottom: 0; }\n"
         "  div.pagina:last-child { page-break-after: auto; }\n"
         "}\n"
         "</style>\n</head>\n<body>\n";
    const auto n = static_cast<qint64>(paginas.Cuantas());
    paginas.Recorra([&](const Pagina& pg, std::size_t k) {
        avance.Pagina(static_cast<qint64>(k), pg);
        const std::vector<FilaTexto> todas = Filas(pg, true, true, true);
        // The page, a sheet of its own; each of its parts (header, body,
        // footer) a table on the grid of its own columns.
        // The page's first row as far down the sheet as on the page, and
        // its frames where the page draws them.
        // A band (a block behind a cover's titles) and a rule standing on
        // its own are drawn as one block each, where the page has them,
        // behind the texts (a cell's fill or border would draw them only
        // as wide as the cells).
        const std::vector<const Trazo*> marcos = Marcos(pg);
        const std::vector<const Trazo*> bandas = Bandas(pg);
        const std::vector<const Trazo*> sueltas = ReglasSueltas(pg);
        const std::vector<const Trazo*> cajasPagina = Cajas(pg, bandas);
        const bool dibujos = !marcos.empty() || !bandas.empty() || !sueltas.empty();
        const double arribaPagina = todas.empty() ? 0.0 : std::max(0.0, todas.front().y - MargenHoja);
        o << "<div class=\"pagina " << (pg.horizontal ? "horizontal" : "vertical") << "\"";
        if (arribaPagina > 0.05 || dibujos) {
            o << " style=\"";
            if (dibujos) o << "position:relative;z-index:0;";
            o << "padding-top:" << QString::number(arribaPagina, 'f', 1) << "pt\"";
        }
        o << ">\n";
        auto bloque = [&](const QRectF& r) {
            o << "<div style=\"position:absolute;box-sizing:border-box;left:" << QString::number(r.left() - MargenHoja, 'f', 2)
              << "pt;top:" << QString::number(r.top() - MargenHoja, 'f', 2) << "pt;width:" << QString::number(r.width(), 'f', 2)
              << "pt;height:" << QString::number(r.height(), 'f', 2) << "pt;";
        };
        for (const Trazo& t : pg.trazos) {
            if (std::find(bandas.begin(), bandas.end(), &t) != bandas.end()) {
                bloque(t.r.normalized());
                o << "z-index:-1;background-color:" << Css(t.fondo)
                  << ";-webkit-print-color-adjust:exact;print-color-adjust:exact\"></div>\n";
            } else if (std::find(sueltas.begin(), sueltas.end(), &t) != sueltas.end()) {
                // The line's weight about its middle, as the page strokes it.
                const double grosor = std::max(0.25, static_cast<double>(t.grosor));
                const QRectF l = t.r.normalized();
                bloque(QRectF(l.left(), l.center().y() - grosor / 2.0, l.width(), grosor));
                o << "border-top:" << QString::number(grosor, 'f', 2) << "pt solid " << Css(t.color) << "\"></div>\n";
            }
        }
        for (const Trazo* m : marcos) {
            bloque(m->r.normalized());
            o << "border:" << QString::number(std::max(0.25, static_cast<double>(m->grosor)), 'f', 2) << "pt solid " << Css(m->borde)
              << "\"></div>\n";
        }
        for (const Tramo& tramo : Tramos(todas)) {
            const std::vector<FilaTexto> filas = FilasDe(todas, tramo);
            const TablaFlujo tabla = TablaDe(pg, filas);
            const std::vector<double>& anchos = tabla.anchos;
            double ancho = 0;
            for (double a : anchos) ancho += a;
            // The part's width and its columns' (in pixels of 1/96 inch for
            // the width attributes of HTML 4, in points for the style), from
            // where its first column starts on the page.
            auto px = [](double puntos) { return QString::number(std::lround(puntos * 96.0 / 72.0)); };
            const double izquierda = std::max(0.0, static_cast<double>(tabla.columnas.front()) / 2.0 - MargenHoja);
            o << "<table class=\"parte\" summary=\"Página " << (k + 1) << "\" width=\"" << px(ancho) << "\" style=\"width:"
              << QString::number(ancho, 'f', 1) << "pt";
            if (izquierda > 0.05) o << ";margin-left:" << QString::number(izquierda, 'f', 1) << "pt";
            o << "\">\n<colgroup>";
            for (double a : anchos) o << "<col width=\"" << px(a) << "\" style=\"width:" << QString::number(a, 'f', 1) << "pt\">";
            o << "</colgroup>\n";
            RecorridoFilas recorrido(pg, tabla, bandas);
            for (std::size_t i = 0; i < filas.size(); ++i) {
                // Each row as tall as on the page (to the next row, of this
                // part or the next), so that a page of the report prints on
                // one sheet.
                double alto = AltoFila(todas, tramo.desde + i);
                // The row that ends the page keeps a little room from the
                // sheet's foot, so that the browser's rounding never spills
                // the page onto a second sheet.
                if (tramo.desde + i + 1 == todas.size()) alto = std::min(alto, pg.Alto() - MargenHoja - todas.back().y - 2.0);
                // Room under the row's cells (before the footer, between two
                // parts of the page) is a row of its own, as in the rich
                // text: the cells' borders and the rule under them end where
                // the page ends them, not at the foot of the room.
                const double hueco = HuecoBajoFila(todas, tramo.desde + i, tabla, i, alto);
                alto -= hueco;
                o << "<tr style=\"height:" << QString::number(alto, 'f', 1) << "pt\">";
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
                    const bool sola = p.celda->filas == 1;
                    if (EsImagen(*t)) {
                        const QSizeF tam = TamanoImagen(*t);
                        QString arriba = sola ? ArribaEnFila(alto, filas[i].y, t->r, tam.height()) : QString();
                        if (!arriba.isEmpty() && !estilo.isEmpty()) arriba += QLatin1Char(';');
                        if (!estilo.isEmpty() || !arriba.isEmpty()) o << " style=\"" << arriba << estilo << "\"";
                        o << " align=\"center\"><img src=\"" << Escape(enlace(t->imagen)) << "\" alt=\"\" style=\"width:"
                          << QString::number(tam.width(), 'f', 1) << "pt;height:" << QString::number(tam.height(), 'f', 1)
                          << "pt\"></td>";
                    } else if (t->clase != Trazo::Clase::Texto) {
                        if (!estilo.isEmpty()) o << " style=\"" << estilo << "\"";
                        o << "></td>";
                    } else {
                        // The size the page sets it at (whole points), the
                        // one its lines were measured at.
                        const double letra = medida::LetraDibujada(static_cast<double>(t->letra));
                        o << " align=\"" << Alinea(t->alinea) << "\" style=\"font-size:" << QString::number(letra, 'f', 2) << "pt";
                        if (t->negrita) o << ";font-weight:bold";
                        if (t->cursiva) o << ";font-style:italic";
                        if ((t->color & 0xFFFFFF) != 0) o << ";color:" << Css(t->color);
                        if (!estilo.isEmpty()) o << ';' << estilo;
                        if (const QString margenes = MargenesDeCaja(tabla, *p.celda); !margenes.isEmpty()) o << ';' << margenes;
                        // Its lines at the browser's line height (1.15).
                        const double lineas = static_cast<double>(t->texto.count(QLatin1Char('\n')) + 1);
                        const QString arriba = sola ? ArribaEnFila(alto, filas[i].y, t->r, lineas * letra * 1.15) : QString();
                        if (!arriba.isEmpty()) o << ';' << arriba;
                        o << "\">" << TextoHtml(t->texto) << "</td>";
                    }
                }
                o << "</tr>\n";
                if (hueco > 0) {
                    // The room keeps the fill the page has under it (a band
                    // behind two titles), and no border.
                    const double izq = static_cast<double>(tabla.columnas.front()) / 2.0;
                    Caja fondo = CajaEn(cajasPagina, QPointF(izq + ancho / 2.0, filas[i].y + alto + hueco / 2.0), nullptr);
                    fondo.conBorde = false;
                    o << "<tr style=\"height:" << QString::number(hueco, 'f', 1) << "pt\"><td colspan=\"" << anchos.size() << "\"";
                    if (const QString estilo = EstiloCaja(fondo); !estilo.isEmpty()) o << " style=\"" << estilo << "\"";
                    o << "></td></tr>\n";
                }
            }
            o << "</table>\n";
        }
        o << "</div>\n";
        Avise(aviso, static_cast<qint64>(k) + 1, n);
        // A file that no longer takes what is written ends the walk.
        return o.status() == QTextStream::Ok && f.error() == QFileDevice::NoError;
    });
    o << "</body>\n</html>\n";
    o.flush();
    return imagenesBien && o.status() == QTextStream::Ok && f.error() == QFileDevice::NoError && f.flush();
}

}  // namespace orv::reportes
