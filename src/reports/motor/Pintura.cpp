// Pintura.cpp — drawing report pages with QPainter.
#include "Pintura.h"

#include "AvancePaginas.h"
#include "ComposicionMedida.h"
#include "platform/Entorno.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <optional>


namespace orv::reportes {

namespace {

// Draws laid-out report pages through QPainter, into a picture or onto a paged device. EscribaPdf
// prepares a PDF writer and hands it to ImprimaDocumento, which walks the pages in order, sets the
// sheet, opens the page and calls DibujePagina; ImagenPagina calls that same function over a white
// picture. The overloads taking a Documento wrap it in PaginasDeDocumento and join the same path.
// Page coordinates are points, 72 to the inch, and a scale factor turns them into device pixels.
int Bandera(Alineacion a) {
    switch (a) {
        case Alineacion::Centro: return Qt::AlignHCenter;
        case Alineacion::Derecha: return Qt::AlignRight;
        default: return Qt::AlignLeft;
    }
}

QPageLayout Hoja(bool horizontal) {
    return QPageLayout(QPageSize(QPageSize::Letter), horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

}  // namespace

void DibujePagina(QPainter& p, const Pagina& pg, double escala, const QPointF& origen,
                  const std::function<void()>& trasImagen) {
    // Paired with the restore at the end, so the caller's pen, brush, font and hints come back
    // unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Needed to turn letter sizes into point sizes below; 96 stands in when the painter has no
    // device.
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    auto rect = [&](const QRectF& r) {
        return QRectF(origen.x() + r.x() * escala, origen.y() + r.y() * escala, r.width() * escala, r.height() * escala);
    };
    QFont f(QString::fromLatin1(FamiliaReportes));
    // Unhinted glyphs keep their advances close to the scaled ones, so text stays near the widths
    // the layout measured whatever the zoom.
    if (p.paintEngine() && p.paintEngine()->type() != QPaintEngine::Pdf) f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);   // no ligatures: the PDF text reads as typed
    // The style and colour last set on the painter, kept across strokes: setting a font and
    // measuring it again for each cell would be slow. The two flags force the first setting, when
    // these values match nothing yet.
    float letra = -1;
    bool negrita = false, cursiva = false;
    QRgb colorTexto = 0;
    bool primerColor = true;
    bool primeraFuente = true;
    double ascenso = 0, descenso = 0, interlinea = 0;
    std::optional<QFontMetricsF> metricas;
    using medida::Relleno;   // the box's inner space, as the layout measured it
    // A stroke's border; the pen then no longer holds the text colour.
    auto Borde = [&](const Trazo& t, const QRectF& r) {
        // A border is kept at half a pixel or more: a thickness of 0.5 at scale 0.4 would be 0.2,
        // and is drawn at 0.5.
        p.setPen(QPen(QColor(t.borde), std::max(0.5, t.grosor * escala)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        primerColor = true;
    };
    for (const Trazo& t : pg.trazos) {
        const QRectF r = rect(t.r);
        switch (t.clase) {
            case Trazo::Clase::Rectangulo:
                if (t.conFondo) p.fillRect(r, QColor(t.fondo));
                if (t.conBorde) Borde(t, r);
                break;
            case Trazo::Clase::Linea:
                p.setPen(QPen(QColor(t.color), std::max(0.5, t.grosor * escala)));
                // The line runs corner to corner of its box, so a height of 0 gives a horizontal
                // rule and a width of 0 a vertical one.
                p.drawLine(r.topLeft(), r.bottomRight());
                primerColor = true;   // the text's pen must be set again
                break;
            case Trazo::Clase::Imagen: {
                // A stroke without a picture draws nothing, not even its border, and is not
                // reported.
                if (t.imagen.isNull()) break;
                // The picture fits inside the box in its own proportions, centred: 400 x 200 in a
                // box of 100 x 100 becomes 100 x 50, with 25 free above and below.
                QSizeF tam = QSizeF(t.imagen.size()).scaled(r.size(), Qt::KeepAspectRatio);
                const QRectF dentro(r.center().x() - tam.width() / 2, r.center().y() - tam.height() / 2, tam.width(),
                                    tam.height());
                p.drawImage(dentro, t.imagen);
                if (t.conBorde) Borde(t, r);
                if (trasImagen) trasImagen();   // the costly part of a page: said as it goes
                break;
            }
            case Trazo::Clase::Texto: {
                if (t.conFondo) p.fillRect(r, QColor(t.fondo));
                if (t.conBorde) Borde(t, r);
                if (t.texto.isEmpty()) break;
                if (primeraFuente || t.letra != letra || t.negrita != negrita || t.cursiva != cursiva) {
                    // The device turns points into pixels by dpi / 72, so the factor here cancels
                    // it and leaves letra * escala pixels. Letter 9 at scale 2 on a 96 dpi device:
                    // 13.5 points, which is 18 pixels.
                    f.setPointSizeF(t.letra * escala * 72.0 / dpi);
                    f.setBold(t.negrita);
                    f.setItalic(t.cursiva);
                    p.setFont(f);
                    const QFontMetricsF fm(f, p.device());
                    ascenso = fm.ascent();
                    descenso = fm.descent();
                    interlinea = fm.lineSpacing();
                    metricas.emplace(fm);
                    letra = t.letra;
                    negrita = t.negrita;
                    cursiva = t.cursiva;
                    primeraFuente = false;
                }
                if (primerColor || colorTexto != t.color) {
                    p.setPen(QColor(t.color));
                    colorTexto = t.color;
                    primerColor = false;
                }
                const QRectF dentro = r.adjusted(Relleno * escala, 0, -Relleno * escala, 0);
                // A negative width means the layout did not measure this text as one line; a
                // measured one is in points and needs scaling.
                if (t.ancho >= 0) {
                    // One line measured by the layout: placed directly (the
                    // quick path for the many cells of long reports).
                    const double w = t.ancho * escala;
                    double x = dentro.left();
                    if (t.alinea == Alineacion::Derecha) x = dentro.right() - w;
                    else if (t.alinea == Alineacion::Centro) x = dentro.left() + (dentro.width() - w) / 2;
                    // Centres the span from ascent to descent on the box's middle: with ascent 10
                    // and descent 4 the baseline falls 3 below it, and the text covers 7 on either
                    // side.
                    const double base = dentro.center().y() + (ascenso - descenso) / 2;
                    p.drawText(QPointF(x, base), t.texto);
                } else if (t.texto.contains(QLatin1Char('\n'))) {
                    // Wrapped lines, one under the other at the font's line
                    // spacing (as the layout measured them), the block
                    // centred in its box.
                    const QStringList lineas = t.texto.split(QLatin1Char('\n'));
                    // Three lines at a spacing of 12 around a centre of 100 start at 82 and end at
                    // 118.
                    double arriba = dentro.center().y() - static_cast<double>(lineas.size()) * interlinea / 2;
                    // The baseline within one line, its leading split evenly: spacing 12, ascent 9
                    // and descent 2 leave 1, so the baseline is at 0.5 + 9 = 9.5.
                    const double base = (interlinea - ascenso - descenso) / 2 + ascenso;
                    for (const QString& l : lineas) {
                        // The metrics are set by now: the first stroke with text goes through the
                        // font block above.
                        const double w = metricas->horizontalAdvance(l);
                        double x = dentro.left();
                        if (t.alinea == Alineacion::Derecha) x = dentro.right() - w;
                        else if (t.alinea == Alineacion::Centro) x = dentro.left() + (dentro.width() - w) / 2;
                        p.drawText(QPointF(x, arriba + base), l);
                        arriba += interlinea;
                    }
                } else {
                    p.drawText(dentro, Bandera(t.alinea) | Qt::AlignVCenter, t.texto);
                }
                break;
            }
        }
    }
    p.restore();
}

// The size in pixels is rounded to the nearest: 612 points at 96 dpi give 816.
QImage ImagenPagina(const Pagina& pg, double dpi) {
    const double escala = dpi / 72.0;
    QImage img(static_cast<int>(std::lround(pg.Ancho() * escala)), static_cast<int>(std::lround(pg.Alto() * escala)),
               QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, because DibujePagina reads the device's dpi to size its
    // letters. 96 dpi become 3780 dots per metre.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // A new QImage holds undefined pixels until it is filled.
    img.fill(Qt::white);
    QPainter p(&img);
    DibujePagina(p, pg, escala);
    return img;
}

bool ImprimaDocumento(PaginasReporte& paginas, QPagedPaintDevice& dispositivo, const AvisoProgreso& aviso) {
    const auto n = static_cast<qint64>(paginas.Cuantas());
    if (n == 0) return false;
    QPainter p;
    bool bien = true;
    AvancePaginas avance(aviso, n);
    // Without a listener the callback stays empty, and DibujePagina skips it.
    const std::function<void()> trasImagen = aviso ? std::function<void()>([&] { avance.Imagen(); }) : nullptr;
    paginas.Recorra([&](const Pagina& pg, std::size_t k) {
        avance.Pagina(static_cast<qint64>(k), pg);
        // The layout takes effect on the page opened next, so it comes before begin or newPage;
        // this lets orientations mix in one document.
        dispositivo.setPageLayout(Hoja(pg.horizontal));
        // Opening the painter already starts the first page; newPage is for the pages after it.
        if (k == 0 ? !p.begin(&dispositivo) : !dispositivo.newPage()) {
            bien = false;
            return false;
        }
        // The painter's origin is the corner of the printable area. Moving back by that corner
        // puts the page's own corner at the sheet's, even if the device keeps a margin.
        const QRect util = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX());
        const double escala = dispositivo.logicalDpiX() / 72.0;
        DibujePagina(p, pg, escala, QPointF(-util.x(), -util.y()), trasImagen);
        Avise(aviso, static_cast<qint64>(k) + 1, n);
        return true;
    });
    return bien && p.end();
}

bool ImprimaDocumento(const Documento& doc, QPagedPaintDevice& dispositivo, const AvisoProgreso& aviso) {
    PaginasDeDocumento paginas(doc);
    return ImprimaDocumento(paginas, dispositivo, aviso);
}

bool EscribaPdf(PaginasReporte& paginas, QIODevice* salida, const AvisoProgreso& aviso) {
    // The PDF engine grows each page's stream buffer step by step; with the
    // allocator's default each step of a large buffer maps and unmaps
    // memory anew, which costs more than the drawing of a long report.
    ConserveBloquesGrandes();
    QPdfWriter pdf(salida);
    // At 72 dots per inch the scale comes out as 1: one device unit per point.
    pdf.setResolution(72);
    pdf.setTitle(paginas.Titulo());
    pdf.setCreator(QStringLiteral("Orv-Miravel"));
    return ImprimaDocumento(paginas, pdf, aviso);
}

bool EscribaPdf(const Documento& doc, QIODevice* salida, const AvisoProgreso& aviso) {
    PaginasDeDocumento paginas(doc);
    return EscribaPdf(paginas, salida, aviso);
}

}  // namespace orv::reportes
