// The covers of the shipped examples (each building example's results
// cover, each town network's) as their readers print them: the HTML page
// printed by Chromium, the rich text laid out by Writer and the report
// spreadsheet printed by Calc draw the cover's two frames, its title band,
// the short rule under its texts and its lines of text where the program's
// PDF draws them, within a point: every line's ends, every filled box's
// sides and every baseline, with nothing drawn that the PDF does not draw.
#include "LectoresExternos.h"
#include "ReportesDeEjemplos.h"

#include "reports/motor/Exportacion.h"

#include <QDir>
#include <QFileInfo>
#include <QRectF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

namespace {

// The figures of the first page of a PDF, as poppler's pdftocairo draws it
// in SVG (the drawing operators of each program, read alike): its lines (a
// stroked rectangle's four sides, a stroked line, a filled strip at most 3
// points across), each by its middle, its filled boxes, and the baselines
// of its glyphs, in points from the page's top left.
struct Linea {
    QString color;
    double x0, y0, x1, y1;
    bool Horizontal() const { return y1 - y0 < x1 - x0; }
};
struct Relleno {
    QString color;
    QRectF r;
};
struct Figuras {
    std::vector<Linea> lineas;
    std::vector<Relleno> rellenos;
    std::vector<double> bases;
};

Figuras FigurasDe(const QString& pdf) {
    static const QString guion = QString::fromUtf8(R"PY(import re, subprocess, sys
# The figures of a PDF's first page, from its SVG by pdftocairo: lines
# (stroked rectangles and lines, filled strips) and filled boxes, in points
# from the page's top left, and the baselines of its glyphs.
svg = subprocess.run(['pdftocairo', '-svg', '-f', '1', '-l', '1', sys.argv[1], '-'], capture_output=True, check=True).stdout.decode()
svg = svg[svg.index('</defs>'):]
def color(estilo, clave):
    m = re.search(clave + r':rgb\(([\d.]+)%,([\d.]+)%,([\d.]+)%\)', estilo)
    return None if not m else '%02X%02X%02X' % tuple(round(float(v) * 2.55) for v in m.groups())
for m in re.finditer(r'<path style="([^"]*)" d="([^"]*)"(?: transform="matrix\(([^)]*)\)")?', svg):
    estilo, d, t = m.groups()
    a, b, c, dd, e, f = [float(v) for v in t.split(',')] if t else (1, 0, 0, 1, 0, 0)
    nums = [float(v) for v in re.findall(r'-?[\d.]+', d)]
    if re.search(r'[CQA]', d): continue
    pts = [(a * nums[i] + c * nums[i + 1] + e, b * nums[i] + dd * nums[i + 1] + f) for i in range(0, len(nums) - 1, 2)]
    xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    trazo = color(estilo, 'stroke')
    if trazo and 'fill:none' in estilo:
        w = float(re.search(r'stroke-width:([\d.]+)', estilo).group(1)) * (abs(a) + abs(dd)) / 2
        # each side of the path
        for (p, q) in zip(pts, pts[1:]):
            if abs(p[0] - q[0]) < 0.01 and abs(p[1] - q[1]) < 0.01: continue
            print('L %s %.2f %.2f %.2f %.2f %.2f' % (trazo, min(p[0], q[0]), min(p[1], q[1]), max(p[0], q[0]), max(p[1], q[1]), w))
        continue
    fondo = color(estilo, 'fill')
    if fondo and 'stroke:none' in estilo and len(pts) >= 4:
        if y1 - y0 <= 3 or x1 - x0 <= 3:
            if y1 - y0 <= x1 - x0: print('L %s %.2f %.2f %.2f %.2f %.2f' % (fondo, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, y1 - y0))
            else: print('L %s %.2f %.2f %.2f %.2f %.2f' % (fondo, (x0 + x1) / 2, y0, (x0 + x1) / 2, y1, x1 - x0))
        else:
            print('F %s %.2f %.2f %.2f %.2f' % (fondo, x0, y0, x1, y1))
for y in sorted(set(round(float(v), 2) for v in re.findall(r'<use xlink:href="#glyph[^"]*" x="[^"]*" y="([^"]*)"', svg))):
    print('B %.2f' % y)
)PY");
    int codigo = -1;
    const QStringList salida = orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, pdf}, &codigo)
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Figuras f;
    EXPECT_EQ(codigo, 0) << pdf.toStdString();
    for (const QString& l : salida) {
        const QStringList p = l.split(QLatin1Char(' '));
        if (p[0] == QLatin1String("B") && p.size() == 2) f.bases.push_back(p[1].toDouble());
        else if (p[0] == QLatin1String("F") && p.size() == 6)
            f.rellenos.push_back({p[1], QRectF(QPointF(p[2].toDouble(), p[3].toDouble()), QPointF(p[4].toDouble(), p[5].toDouble()))});
        else if (p[0] == QLatin1String("L") && p.size() == 7)
            f.lineas.push_back({p[1], p[2].toDouble(), p[3].toDouble(), p[4].toDouble(), p[5].toDouble()});
    }
    // A line drawn in pieces (a cell's border, cell by cell) is one line;
    // a box filled in pieces (row by row) is one box.
    for (bool juntas = true; juntas;) {
        juntas = false;
        for (std::size_t i = 0; i < f.lineas.size() && !juntas; ++i)
            for (std::size_t j = i + 1; j < f.lineas.size() && !juntas; ++j) {
                Linea& a = f.lineas[i];
                const Linea& b = f.lineas[j];
                if (a.color != b.color || a.Horizontal() != b.Horizontal()) continue;
                const bool h = a.Horizontal();
                const double sitio = h ? std::abs(a.y0 - b.y0) : std::abs(a.x0 - b.x0);
                const double hueco = h ? std::max(a.x0, b.x0) - std::min(a.x1, b.x1) : std::max(a.y0, b.y0) - std::min(a.y1, b.y1);
                if (sitio > 0.6 || hueco > 1.0) continue;
                a = {a.color, std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
                if (h) a.y0 = a.y1 = (a.y0 + a.y1) / 2;
                else a.x0 = a.x1 = (a.x0 + a.x1) / 2;
                f.lineas.erase(f.lineas.begin() + static_cast<std::ptrdiff_t>(j));
                juntas = true;
            }
        for (std::size_t i = 0; i < f.rellenos.size() && !juntas; ++i)
            for (std::size_t j = i + 1; j < f.rellenos.size() && !juntas; ++j) {
                QRectF& a = f.rellenos[i].r;
                const QRectF& b = f.rellenos[j].r;
                if (f.rellenos[i].color != f.rellenos[j].color) continue;
                const bool encima = std::abs(a.left() - b.left()) < 0.6 && std::abs(a.right() - b.right()) < 0.6 &&
                                    std::max(a.top(), b.top()) - std::min(a.bottom(), b.bottom()) < 1.0;
                const bool alLado = std::abs(a.top() - b.top()) < 0.6 && std::abs(a.bottom() - b.bottom()) < 0.6 &&
                                    std::max(a.left(), b.left()) - std::min(a.right(), b.right()) < 1.0;
                if (!encima && !alLado) continue;
                a = a.united(b);
                f.rellenos.erase(f.rellenos.begin() + static_cast<std::ptrdiff_t>(j));
                juntas = true;
            }
    }
    // White boxes are the page's own.
    std::erase_if(f.rellenos, [](const Relleno& r) { return r.color == QLatin1String("FFFFFF"); });
    return f;
}

// The words of a PDF's first page, each with its box (pdftotext -bbox), in
// points from the page's top left, in reading order.
struct Palabra {
    QString texto;
    double x0, y0, x1, y1;
};

std::vector<Palabra> PalabrasDe(const QString& pdf) {
    const QString xml = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                                            QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression e(
        QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"));
    std::vector<Palabra> r;
    for (auto it = e.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        r.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return r;
}

QString Texto(const Linea& l) {
    return QStringLiteral("line %1 (%2, %3)-(%4, %5)").arg(l.color).arg(l.x0, 0, 'f', 1).arg(l.y0, 0, 'f', 1).arg(l.x1, 0, 'f', 1).arg(l.y1, 0, 'f', 1);
}
QString Texto(const Relleno& r) {
    return QStringLiteral("fill %1 (%2, %3)-(%4, %5)").arg(r.color).arg(r.r.left(), 0, 'f', 1).arg(r.r.top(), 0, 'f', 1)
        .arg(r.r.right(), 0, 'f', 1).arg(r.r.bottom(), 0, 'f', 1);
}

class PortadasImpresas : public orv::pruebas::ReportesImpresos {
protected:
    PortadasImpresas() : ReportesImpresos({"Trabajo", "Proyectos", "Redes", "Impresos"}, true) {}

    QString Salida(const QString& nombre) const { return dir_.Ruta(QStringLiteral("Impresos/") + nombre); }

    // The cover of the building example `ejemplo`, from its results.
    std::unique_ptr<Reporte> PortadaEdificio(const QString& ejemplo) {
        ModeloProyecto m;
        ResultadosAnalisis r;
        m.Archivo.Ruta = dir_.Copie(ejemplo + QStringLiteral(".orv"), QStringLiteral("Proyectos/") + ejemplo + QStringLiteral(".plm"));
        AbrirBaseProyecto(m);
        LeerProyecto(m);
        DatosLibroEdificacion d;
        EXPECT_TRUE(DatosDeProyecto(m, r, d)) << ejemplo.toStdString();
        m.Archivo.Base().Cerrar();
        const FuenteResultados fuente{orv::pruebas::RejillaDeGrid(d.UnidadesGasto), orv::pruebas::RejillaDeGrid(d.LongitudesEquivalentes),
                                      orv::pruebas::RejillaDeGrid(d.PerdidasPresiones), orv::pruebas::RejillaDeGrid(d.Predimensionado),
                                      FormatearNumero(d.AlturaTanque, 2)};
        OpcionesResultados o;
        o.portada = true;
        o.titulo1 = QStringLiteral("MEMORIA DESCRIPTIVA");
        o.titulo2 = QStringLiteral("INSTALACIONES SANITARIAS");
        const QString trabajo = dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/") + ejemplo + QStringLiteral(".mdb"));
        LleneTrabajoResultados(trabajo, o, fuente, m, r, ElEntorno());
        return orv::pruebas::ReporteDe(QStringLiteral("Reportes"), PlantillaResultados(o), trabajo, false);
    }

    // The cover of the town network example `ejemplo`, solved for its
    // maximum demand.
    std::unique_ptr<Reporte> PortadaRed(const QString& ejemplo) {
        ModeloAcueducto m;
        m.Archivo.Ruta = dir_.Copie(ejemplo + QStringLiteral(".orv"), QStringLiteral("Redes/") + ejemplo + QStringLiteral(".acu"));
        EXPECT_TRUE(LeerProyectoAcueducto(m).Correcto) << ejemplo.toStdString();
        m.CasoDemanda = 2;
        EXPECT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
        const QString resultados = dir_.Copie(QStringLiteral("Resultados.orv"), QStringLiteral("Trabajo/") + ejemplo + QStringLiteral(".mdb"));
        LleneResultadosAcueducto(resultados, true, m, ElEntorno());
        return orv::pruebas::ReporteDe(QStringLiteral("ReportesACU"), PlantillaAcueducto(4), resultados, false);
    }
};

TEST_F(PortadasImpresas, LaPortadaImpresaTieneLasFigurasDelPdf) {
    if (chromium_.isEmpty() || soffice_.isEmpty()) GTEST_SKIP() << "Chromium o LibreOffice no están instalados: la impresión no se comprueba.";
    struct Portada {
        QString nombre, pdf, htm, rtf, xlsx;
    };
    std::vector<Portada> portadas;
    auto exporte = [&](const QString& ejemplo, Reporte& r) {
        QString nombre = ejemplo;
        nombre.remove(QLatin1Char(' '));
        Portada p{nombre, Salida(nombre + QStringLiteral(".pdf")), Salida(nombre + QStringLiteral(".htm")),
                  Salida(nombre + QStringLiteral("_writer.rtf")), Salida(nombre + QStringLiteral("_calc.xlsx"))};
        ASSERT_EQ(r.Paginas().paginas.size(), 1u);
        for (const auto& [formato, archivo] : {std::pair{SalidaPdf, p.pdf}, std::pair{SalidaHtml, p.htm}, std::pair{SalidaRtf, p.rtf},
                                              std::pair{SalidaHoja, p.xlsx}})
            r.Exportar(formato, archivo);
        portadas.push_back(p);
    };
    for (const char* e : orv::pruebas::EjemplosEdificio) {
        auto r = PortadaEdificio(QString::fromUtf8(e));
        ASSERT_TRUE(r);
        exporte(QString::fromUtf8(e), *r);
    }
    for (const char* e : orv::pruebas::RedesEjemplo) {
        auto r = PortadaRed(QString::fromUtf8(e));
        ASSERT_TRUE(r);
        exporte(QString::fromUtf8(e), *r);
    }
    QStringList documentos;
    for (const Portada& p : portadas) {
        orv::pruebas::ImprimaHtml(chromium_, p.htm, Salida(p.nombre + QStringLiteral("_chromium.pdf")), dir_.Ruta(QStringLiteral("perfil")));
        documentos << p.rtf << p.xlsx;
    }
    orv::pruebas::ConviertaVariosConLibreOffice(soffice_, documentos, dir_.Ruta(QStringLiteral("Impresos")), dir_.Ruta(QStringLiteral("perfil_lo")));
    // Each print against the program's PDF.  Chromium and Writer print on
    // the same Letter sheet with the same half-inch margins: their figures
    // stand where the PDF's do.  Calc scales the sheet to the page's width
    // and lays it from the printed page's top margin: its figures are taken
    // back to the PDF's by that scale (the printed outer frame's width over
    // the PDF's) from the outer frame's top left corner, the program's line
    // at the cover's foot as well (the sheet's cells print it inside the
    // frame, and no footer of the sheet under it).
    auto parecido = [](const QString& a, const QString& b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a.mid(2 * i, 2).toInt(nullptr, 16) - b.mid(2 * i, 2).toInt(nullptr, 16)) > 3) return false;
        return true;
    };
    auto bases = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::vector<double> r;
        for (double y : v)
            if (r.empty() || y - r.back() > 0.5) r.push_back(y);
        return r;
    };
    for (const Portada& p : portadas) {
        SCOPED_TRACE(p.nombre.toStdString());
        orv::pruebas::GuardeCaptura(p.pdf);
        const Figuras pdf = FigurasDe(p.pdf);
        // The PDF's outer frame: its lines' extremes.
        ASSERT_FALSE(pdf.lineas.empty());
        const Linea* exterior = &pdf.lineas.front();
        for (const Linea& l : pdf.lineas)
            if (l.Horizontal() && l.x1 - l.x0 > exterior->x1 - exterior->x0 + 1.0) exterior = &l;
        const QString colorMarco = exterior->color;
        // A frame: the middle lines of its sides down the page and across it.
        auto marco = [&](const Figuras& f) {
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (const Linea& l : f.lineas) {
                if (!parecido(l.color, colorMarco)) continue;
                if (l.Horizontal()) {
                    y0 = std::min(y0, l.y0);
                    y1 = std::max(y1, l.y0);
                } else {
                    x0 = std::min(x0, l.x0);
                    x1 = std::max(x1, l.x0);
                }
            }
            return x1 > x0 && y1 > y0 ? QRectF(QPointF(x0, y0), QPointF(x1, y1)) : QRectF();
        };
        const QRectF enPdf = marco(pdf);
        ASSERT_GT(enPdf.width(), 500);
        const std::vector<double> basesPdf = bases(pdf.bases);
        ASSERT_GE(basesPdf.size(), 6u);
        ASSERT_GT(basesPdf.back(), enPdf.bottom() - 60) << "the program's line at the foot of the cover";
        for (const auto& [cliente, archivo, escalado] :
             {std::tuple{"HTML en Chromium", Salida(p.nombre + QStringLiteral("_chromium.pdf")), false},
              std::tuple{"RTF en Writer", Salida(p.nombre + QStringLiteral("_writer.pdf")), false},
              std::tuple{"hoja en Calc", Salida(p.nombre + QStringLiteral("_calc.pdf")), true}}) {
            SCOPED_TRACE(cliente);
            orv::pruebas::GuardeCaptura(archivo);
            ASSERT_TRUE(QFileInfo::exists(archivo));
            EXPECT_EQ(orv::pruebas::PaginasPdf(archivo), 1);
            Figuras impreso = FigurasDe(archivo);
            const QRectF suyo = marco(impreso);
            ASSERT_GT(suyo.width(), 300) << "no frame";
            const double escala = escalado ? suyo.width() / enPdf.width() : 1.0;
            const QPointF origen = escalado ? suyo.topLeft() : enPdf.topLeft();
            auto enLaPagina = [&](double x, double y) {
                return QPointF(enPdf.left() + (x - origen.x()) / escala, enPdf.top() + (y - origen.y()) / escala);
            };
            for (Linea& l : impreso.lineas) {
                const QPointF a = enLaPagina(l.x0, l.y0), b = enLaPagina(l.x1, l.y1);
                l = {l.color, a.x(), a.y(), b.x(), b.y()};
            }
            for (Relleno& r : impreso.rellenos) r.r = QRectF(enLaPagina(r.r.left(), r.r.top()), enLaPagina(r.r.right(), r.r.bottom()));
            std::vector<double> basesImpreso;
            for (double y : bases(impreso.bases)) basesImpreso.push_back(enLaPagina(0, y).y());
            const std::vector<double>& esperadas = basesPdf;
            // Every line and filled box of the PDF has its like in the
            // print, within a point at each end, and the print has no other.
            QStringList faltan, sobran;
            std::vector<bool> usada(impreso.lineas.size(), false), usado(impreso.rellenos.size(), false);
            for (const Linea& l : pdf.lineas) {
                bool hay = false;
                for (std::size_t i = 0; i < impreso.lineas.size() && !hay; ++i) {
                    const Linea& m = impreso.lineas[i];
                    if (usada[i] || !parecido(l.color, m.color)) continue;
                    hay = std::abs(l.x0 - m.x0) <= 1.0 && std::abs(l.x1 - m.x1) <= 1.0 && std::abs(l.y0 - m.y0) <= 1.0 &&
                          std::abs(l.y1 - m.y1) <= 1.0;
                    usada[i] = hay;
                }
                if (!hay) faltan << Texto(l);
            }
            for (const Relleno& r : pdf.rellenos) {
                bool hay = false;
                for (std::size_t i = 0; i < impreso.rellenos.size() && !hay; ++i) {
                    const Relleno& m = impreso.rellenos[i];
                    if (usado[i] || !parecido(r.color, m.color)) continue;
                    hay = std::abs(r.r.left() - m.r.left()) <= 1.0 && std::abs(r.r.right() - m.r.right()) <= 1.0 &&
                          std::abs(r.r.top() - m.r.top()) <= 1.0 && std::abs(r.r.bottom() - m.r.bottom()) <= 1.0;
                    usado[i] = hay;
                }
                if (!hay) faltan << Texto(r);
            }
            for (std::size_t i = 0; i < impreso.lineas.size(); ++i)
                if (!usada[i]) sobran << Texto(impreso.lineas[i]);
            for (std::size_t i = 0; i < impreso.rellenos.size(); ++i)
                if (!usado[i]) sobran << Texto(impreso.rellenos[i]);
            EXPECT_TRUE(faltan.isEmpty()) << "not in the print, as in the PDF:\n" << faltan.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(sobran.isEmpty()) << "in the print, not in the PDF:\n" << sobran.join(QLatin1Char('\n')).toStdString();
            // The lines of text on the same baselines.
            QStringList b0, b1;
            for (double y : esperadas) b0 << QString::number(y, 'f', 1);
            for (double y : basesImpreso) b1 << QString::number(y, 'f', 1);
            const std::string cuales = "PDF " + b0.join(QLatin1Char(' ')).toStdString() + "\nprint " + b1.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(basesImpreso.size(), esperadas.size()) << cuales;
            for (std::size_t i = 0; i < esperadas.size() && i < basesImpreso.size(); ++i)
                EXPECT_NEAR(basesImpreso[i], esperadas[i], 1.0) << cuales;
        }
    }
}

// Writer, Chromium and Calc set every word of the covers where the PDF
// does: the centred lines (titles, the project, its place, the comment or
// the case, the program's line at the foot) and the values beside their
// labels, each word's box within a point or so of the PDF's at either end.
// The covers of buildings and of town networks, with a short comment and
// with a long one (a 9.5-point text, which the page sets at 10 points).
TEST_F(PortadasImpresas, CadaImpresionPoneLasPalabrasDeLaPortadaDondeElPdf) {
    if (soffice_.isEmpty() || chromium_.isEmpty())
        GTEST_SKIP() << "LibreOffice o Chromium no están instalados: la impresión no se comprueba.";
    struct Caso {
        const char* ejemplo;
        bool red;
    };
    const Caso casos[] = {{"Vivienda con Tanque Elevado", false}, {"Edificio_GeneralesConserjeria", false}, {"Maturin", true}, {"Varsen", true}};
    QStringList pdfs, rtfs, chromium, hojas;
    for (const Caso& c : casos) {
        const QString ejemplo = QString::fromUtf8(c.ejemplo);
        auto r = c.red ? PortadaRed(ejemplo) : PortadaEdificio(ejemplo);
        ASSERT_TRUE(r) << c.ejemplo;
        ASSERT_EQ(r->Paginas().paginas.size(), 1u) << c.ejemplo;
        QString nombre = ejemplo;
        nombre.remove(QLatin1Char(' '));
        pdfs << Salida(nombre + QStringLiteral(".pdf"));
        rtfs << Salida(nombre + QStringLiteral("_palabras.rtf"));
        const QString htm = Salida(nombre + QStringLiteral("_palabras.htm"));
        chromium << Salida(nombre + QStringLiteral("_palabras_chromium.pdf"));
        r->Exportar(SalidaPdf, pdfs.back());
        r->Exportar(SalidaRtf, rtfs.back());
        r->Exportar(SalidaHtml, htm);
        hojas << Salida(nombre + QStringLiteral("_palabras_calc.xlsx"));
        r->Exportar(SalidaHoja, hojas.back());
        orv::pruebas::GuardeCaptura(pdfs.back());
        orv::pruebas::GuardeCaptura(rtfs.back());
        orv::pruebas::GuardeCaptura(htm);
        orv::pruebas::ImprimaHtml(chromium_, htm, chromium.back(), dir_.Ruta(QStringLiteral("perfil")));
    }
    const QStringList writer = orv::pruebas::ConviertaVariosConLibreOffice(soffice_, rtfs + hojas, dir_.Ruta(QStringLiteral("Impresos")),
                                                                          dir_.Ruta(QStringLiteral("perfil_lo")));
    for (qsizetype k = 0; k < pdfs.size(); ++k) {
        SCOPED_TRACE(casos[k].ejemplo);
        const std::vector<Palabra> pdf = PalabrasDe(pdfs[k]);
        ASSERT_GE(pdf.size(), 20u);
        // The PDF's outer frame: its widest line.
        auto exterior = [](const Figuras& f) {
            const Linea* e = nullptr;
            for (const Linea& l : f.lineas)
                if (l.Horizontal() && (!e || l.x1 - l.x0 > e->x1 - e->x0)) e = &l;
            return e ? QRectF(QPointF(e->x0, e->y0), QPointF(e->x1, e->y1)) : QRectF();
        };
        const QRectF marcoPdf = exterior(FigurasDe(pdfs[k]));
        ASSERT_GT(marcoPdf.width(), 500);
        // Writer and Chromium print on the PDF's sheet, each word within a
        // point.  Calc scales the sheet to the page's width (taken back here
        // by the outer frames' widths), which stretches or shrinks a long
        // line by up to a point and a half, and keeps a cell's text its own
        // inner space from the cell's side, about a point from the page's:
        // two points (a 9.5-point text set at 9.5, not at 10, ends some 8
        // points off).
        for (const auto& [cliente, impresa, escalado, tolerancia] :
             {std::tuple{"Writer", writer[k], false, 1.0}, std::tuple{"Chromium", chromium[k], false, 1.0},
              std::tuple{"Calc", writer[pdfs.size() + k], true, 2.0}}) {
            SCOPED_TRACE(cliente);
            orv::pruebas::GuardeCaptura(impresa);
            ASSERT_TRUE(QFileInfo::exists(impresa));
            std::vector<Palabra> impreso = PalabrasDe(impresa);
            if (escalado) {
                const QRectF suyo = exterior(FigurasDe(impresa));
                ASSERT_GT(suyo.width(), 300);
                const double e = suyo.width() / marcoPdf.width();
                for (Palabra& p : impreso) {
                    p.x0 = marcoPdf.left() + (p.x0 - suyo.left()) / e;
                    p.x1 = marcoPdf.left() + (p.x1 - suyo.left()) / e;
                    p.y0 = marcoPdf.top() + (p.y0 - suyo.top()) / e;
                    p.y1 = marcoPdf.top() + (p.y1 - suyo.top()) / e;
                }
            }
            // Each word of the PDF against the same word in the print on
            // the same line (the lines' baselines are held by the test above).
            QStringList lejos;
            std::vector<bool> usada(impreso.size(), false);
            for (const Palabra& p : pdf) {
                const Palabra* suya = nullptr;
                for (std::size_t i = 0; i < impreso.size() && !suya; ++i)
                    if (!usada[i] && impreso[i].texto == p.texto && std::abs(impreso[i].y1 - p.y1) < 3.0) {
                        usada[i] = true;
                        suya = &impreso[i];
                    }
                if (!suya) {
                    lejos << QStringLiteral("«%1» at (%2, %3): not in the print").arg(p.texto).arg(p.x0, 0, 'f', 1).arg(p.y1, 0, 'f', 1);
                    continue;
                }
                if (std::abs(suya->x0 - p.x0) > tolerancia || std::abs(suya->x1 - p.x1) > tolerancia)
                    lejos << QStringLiteral("«%1» PDF %2-%3, print %4-%5 (%6 pt)")
                                 .arg(p.texto)
                                 .arg(p.x0, 0, 'f', 1)
                                 .arg(p.x1, 0, 'f', 1)
                                 .arg(suya->x0, 0, 'f', 1)
                                 .arg(suya->x1, 0, 'f', 1)
                                 .arg(suya->x0 - p.x0, 0, 'f', 1);
            }
            EXPECT_TRUE(lejos.isEmpty()) << "words not where the PDF has them:\n" << lejos.join(QLatin1Char('\n')).toStdString();
        }
    }
}

}  // namespace
