// A node label as long as the data screens take it (20 characters in a
// building; in a town network 24, 60, and one of 255) reads as one label in
// every report that prints it, in every format: whole on one line, or
// broken after its own hyphens, or with the continuation mark at the end
// of a piece where no hyphen of it fits, never as pieces that read as
// words of their own.  The PDF is read by
// pdftotext, the HTML printed by Chromium, the rich text and the workbook
// printed by LibreOffice; each word is read with its place on the page, so
// that a marked piece is joined to the one under it.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"
#include "NumerosImpresos.h"
#include "ReportesDeEjemplos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/Composicion.h"
#include "reports/motor/ComposicionMedida.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"
#include "reports/spreadsheet/LibroExcel.h"
#include "reports/spreadsheet/LibroAcueducto.h"
#include "reports/spreadsheet/EstadoExcel.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace orv;
using namespace orv::reportes;

namespace {

// A word of a PDF with its place, as pdftotext reads it.
struct Palabra {
    int pagina = 0;
    double x = 0, y = 0, ancho = 0, alto = 0;
    QString texto;
    bool usada = false;
};

std::vector<Palabra> PalabrasPdf(const QString& pdf) {
    const QString tsv = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-tsv"), pdf, QStringLiteral("-")});
    std::vector<Palabra> r;
    for (const QString& linea : tsv.split(QLatin1Char('\n'))) {
        const QStringList c = linea.split(QLatin1Char('\t'));
        if (c.size() < 12 || c[0] != QLatin1String("5")) continue;   // level 5: a word
        r.push_back({c[1].toInt(), c[6].toDouble(), c[7].toDouble(), c[8].toDouble(), c[9].toDouble(), c[11].trimmed()});
    }
    return r;
}

// The words of the PDF with every marked piece joined to the piece under
// it, as a reader joins them, and so every word ending in its own hyphen
// (a label broken after one of its hyphens), hyphen kept: a label broken
// there reads whole, one broken anywhere else does not.  In a printed
// spreadsheet (`enCeldas`: it holds each label whole in its cell and wraps
// it there at its blanks and after its own hyphens), the piece under it is
// the first word of the cell's next line.
QStringList PalabrasUnidas(std::vector<Palabra> p, bool enCeldas = false) {
    const QString& marca = medida::MarcaContinuacion;
    QStringList r;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i].usada) continue;
        QString palabra = p[i].texto;
        std::size_t actual = i;
        while (palabra.endsWith(marca) || palabra.endsWith(QLatin1Char('-'))) {
            const Palabra& a = p[actual];
            // The left edge of its line: its own, or in a cell that of the
            // first word of the line, the words before it a blank apart.
            double izquierda = a.x;
            for (bool antes = enCeldas; antes;) {
                antes = false;
                for (const Palabra& b : p) {
                    const double hueco = izquierda - (b.x + b.ancho);
                    if (b.pagina == a.pagina && std::fabs(b.y - a.y) < 0.5 && hueco >= 0 && hueco < 0.6 * a.alto) {
                        izquierda = b.x;
                        antes = true;
                        break;
                    }
                }
            }
            // The piece under it: the next line down, over the same place
            // (in a spreadsheet's cell, the first word of the cell's next
            // line, under its line, the nearest one).
            std::size_t mejor = p.size();
            for (std::size_t j = 0; j < p.size(); ++j) {
                const Palabra& b = p[j];
                if (j == actual || b.usada || b.pagina != a.pagina) continue;
                const double baja = b.y - a.y;
                if (baja < 0.3 * a.alto || baja > 2.2 * a.alto) continue;
                if (b.x > a.x + a.ancho) continue;
                if (b.x + b.ancho < (enCeldas ? izquierda : a.x)) continue;
                if (mejor == p.size() || b.y < p[mejor].y ||
                    (b.y == p[mejor].y && std::fabs(b.x - a.x) < std::fabs(p[mejor].x - a.x)))
                    mejor = j;
            }
            if (mejor == p.size()) break;
            // In a cell, back along that line to its first word: the words
            // before it a blank apart.
            for (bool antes = enCeldas; antes;) {
                antes = false;
                for (std::size_t j = 0; j < p.size(); ++j) {
                    const Palabra& b = p[j];
                    const double hueco = p[mejor].x - (b.x + b.ancho);
                    if (!b.usada && b.pagina == a.pagina && std::fabs(b.y - p[mejor].y) < 0.5 && hueco >= 0 && hueco < 0.6 * a.alto) {
                        mejor = j;
                        antes = true;
                        break;
                    }
                }
            }
            if (palabra.endsWith(marca)) palabra.chop(marca.size());
            palabra += p[mejor].texto;
            p[mejor].usada = true;
            actual = mejor;
        }
        r << palabra;
    }
    return r;
}

// What a printed report does with the labels: how many it prints whole (as
// a word, or inside a word such as a tramo's name "A-B,"), and the words
// that are pieces of a label.
struct Lectura {
    QStringList enteras;   // the labels not found whole
    QStringList pedazos;   // pieces that read as words of their own
};

Lectura LeaEtiquetas(const QString& pdf, const QStringList& etiquetas, bool enCeldas = false) {
    const QStringList palabras = PalabrasUnidas(PalabrasPdf(pdf), enCeldas);
    Lectura l;
    for (const QString& e : etiquetas)
        if (std::none_of(palabras.begin(), palabras.end(), [&e](const QString& w) { return w.contains(e); })) l.enteras << e;
    for (const QString& w : palabras) {
        QString limpia = w;
        while (!limpia.isEmpty() && QStringView(u",.;:").contains(limpia.back())) limpia.chop(1);
        if (limpia.size() < 3 || etiquetas.contains(limpia) ||
            std::none_of(limpia.begin(), limpia.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        for (const QString& e : etiquetas)
            if (e.contains(limpia)) {
                l.pedazos << w;
                break;
            }
    }
    l.pedazos.removeDuplicates();
    return l;
}

class EtiquetasEnteras : public orv::pruebas::ReportesImpresos {
protected:
    EtiquetasEnteras()
        : ReportesImpresos({"Trabajo", "Proyectos", "Redes", "salida", "impresos", "oficina", "perfil", "perfil-chromium"}, true) {}

    // The building example with every node label renamed to one word of up
    // to 20 characters, most of them 20.
    QString EdificioConEtiquetasLargas(const char* ejemplo) {
        const QString ruta = dir_.Copie(QString::fromUtf8(ejemplo) + QStringLiteral(".orv"), QStringLiteral("Proyectos/largo.plm"));
        if (anchas_) {
            // Of the widest letter: 17 W's and a number.
            etiquetas_ = orv::pruebas::RenombreEtiquetas(
                ruta, true, [](int n) { return QString(17, QLatin1Char('W')) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); });
            return ruta;
        }
        etiquetas_ = orv::pruebas::RenombreEtiquetas(ruta, true, [](int n) {
            // Two shorter ones: one a 6-point size holds whole in the
            // tables' label columns, one it does not.
            const QString e = n == 0   ? QStringLiteral("HIDRONEUMATICOSOTANO")
                              : n == 1 ? QStringLiteral("LAVANDERIAAZOTEA0001")
                              : n == 2 ? QStringLiteral("VESTIBULOPB1")
                              : n == 3 ? QStringLiteral("DEPOSITOAZOTEA")
                                       : QStringLiteral("MONTANTEPRINCIPAL%1").arg(n, 3, 10, QLatin1Char('0'));
            EXPECT_LE(e.size(), 20);
            return e;
        });
        return ruta;
    }

    // The town network with every node label renamed to one of 24
    // characters ("ESTACION-BOMBEO-NORTE-01").
    QString RedConEtiquetasLargas(const char* red) {
        const QString ruta = dir_.Copie(QString::fromUtf8(red) + QStringLiteral(".orv"), QStringLiteral("Redes/largo.acu"));
        etiquetas_ = orv::pruebas::RenombreEtiquetas(
            ruta, false, [](int n) { return QStringLiteral("ESTACION-BOMBEO-NORTE-%1").arg(n + 1, 2, 10, QLatin1Char('0')); });
        for (const QString& e : etiquetas_) EXPECT_EQ(e.size(), 24);
        return ruta;
    }

    // The report in each format, each printed to a PDF: our PDF, the HTML
    // printed by Chromium (when installed); the rich text and the workbook
    // wait for LibreOffice (CompruebeTodos).
    void Exporte(const QString& nombre, Reporte& r) {
        const QString base = dir_.Ruta(QStringLiteral("salida/") + nombre);
        if (!otros_) {
            r.Exportar(SalidaPdf, base + QStringLiteral(".pdf"));
            impresos_.push_back({nombre + QStringLiteral(" (PDF)"), base + QStringLiteral(".pdf"), etiquetas_});
            CompruebeLetra(nombre, r.Paginas());
            return;
        }
        if (!chromium_.isEmpty() && !soloHoja_) {
            r.Exportar(SalidaHtml, base + QStringLiteral(".htm"));
            const QString pdf = dir_.Ruta(QStringLiteral("impresos/") + nombre + QStringLiteral("-html.pdf"));
            orv::pruebas::ImprimaHtml(chromium_, base + QStringLiteral(".htm"), pdf, dir_.Ruta(QStringLiteral("perfil-chromium")));
            impresos_.push_back({nombre + QStringLiteral(" (HTML en Chromium)"), pdf, etiquetas_});
        }
        if (!soffice_.isEmpty()) {
            const QString rtf = dir_.Ruta(QStringLiteral("oficina/") + nombre + QStringLiteral("-rtf.rtf"));
            const QString hoja = dir_.Ruta(QStringLiteral("oficina/") + nombre + QStringLiteral("-hoja.xlsx"));
            if (!soloHoja_) {
                r.Exportar(SalidaRtf, rtf);
                paraOficina_ << rtf;
                impresos_.push_back({nombre + QStringLiteral(" (RTF en Writer)"), QString(), etiquetas_});
            }
            r.Exportar(SalidaHoja, hoja);
            paraOficina_ << hoja;
            impresos_.push_back({nombre + QStringLiteral(" (hoja en Calc)"), QString(), etiquetas_});
        }
    }

    // Every text that holds a label is set at a legible size, and a label
    // alone in its box is on one line wherever the box holds it at 6 points.
    // A label too long for its box even at 6 points is broken at 6 points,
    // not at the template's size: every piece of it is set at 6; after its
    // own hyphens, and with the mark only where no hyphen of it fits.
    void CompruebeLetra(const QString& nombre, const Documento& doc) {
        SCOPED_TRACE(nombre.toStdString());
        int vistas = 0;
        for (const Pagina& pg : doc.paginas)
            for (const Trazo& t : pg.trazos) {
                if (t.clase != Trazo::Clase::Texto || t.zona != Trazo::Zona::Cuerpo) continue;
                const QString unido = QString(t.texto).remove(QLatin1Char('\n')).remove(medida::MarcaContinuacion);
                if (std::none_of(etiquetas_.begin(), etiquetas_.end(), [&unido](const QString& e) { return unido.contains(e); }))
                    continue;
                ++vistas;
                EXPECT_GE(t.letra, 6.0f) << t.texto.toStdString();
                if (EtiquetaPartida(t.texto)) {
                    EXPECT_NEAR(t.letra, medida::LetraLegible, 0.01) << t.texto.toStdString();
                    ++partidas_;
                }
                for (const QString& l : t.texto.split(QLatin1Char('\n'))) {
                    if (l.endsWith(medida::MarcaContinuacion)) {
                        EXPECT_EQ(l.indexOf(QLatin1Char('-'), 1), -1) << "partida dentro de una palabra: " << l.toStdString();
                    }
                }
                if (etiquetas_.contains(unido) && AnchoTexto(unido, 6.0, t.negrita, t.cursiva) <= t.r.width() - 4.0) {
                    EXPECT_FALSE(t.texto.contains(QLatin1Char('\n'))) << t.texto.toStdString();
                    ++unaLinea_;
                }
            }
        EXPECT_GT(vistas, 0);
    }

    // A text that holds a label broken over its lines: a line that ends in
    // the mark, or in one of the label's own hyphens, goes on in the next.
    static bool EtiquetaPartida(const QString& texto) {
        return texto.contains(medida::MarcaContinuacion + QLatin1Char('\n')) || texto.contains(QStringLiteral("-\n"));
    }

    void CompruebeTodos() {
        // The rich texts and workbooks printed by LibreOffice in one run.
        if (!paraOficina_.isEmpty()) {
            const QStringList pdfs = orv::pruebas::ConviertaVariosConLibreOffice(soffice_, paraOficina_, dir_.Ruta(QStringLiteral("impresos")),
                                                                          dir_.Ruta(QStringLiteral("perfil")));
            int k = 0;
            for (Impreso& i : impresos_)
                if (i.pdf.isEmpty()) i.pdf = pdfs[k++];
        }
        for (const Impreso& i : impresos_) {
            SCOPED_TRACE(i.nombre.toStdString());
            orv::pruebas::GuardeCaptura(i.pdf);
            ASSERT_TRUE(QFileInfo::exists(i.pdf)) << i.pdf.toStdString();
            const Lectura l = LeaEtiquetas(i.pdf, i.etiquetas, i.nombre.endsWith(QLatin1String("(hoja en Calc)")));
            EXPECT_TRUE(l.enteras.isEmpty()) << "sin la etiqueta entera: " << l.enteras.join(QStringLiteral(", ")).toStdString();
            EXPECT_TRUE(l.pedazos.isEmpty()) << "pedazos sueltos: " << l.pedazos.join(QStringLiteral(" / ")).toStdString();
        }
    }

    void Edificio() {
        const QString proyecto = EdificioConEtiquetasLargas("Edificio_GeneralesConserjeria");
        ASSERT_GE(etiquetas_.size(), 5);
        const QString trabajo = dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb"));
        const QString datos = dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb"));
        orv::pruebas::ReportesEdificio(proyecto, trabajo, datos, QStringLiteral("edificio"), [this](const QString& nombre, Reporte& r) {
            // The reports of the fixtures and fittings of each branch print
            // no labels.
            if (nombre.contains(QLatin1String("Ramales"))) return;
            Exporte(nombre, r);
        });
        CompruebeTodos();
        if (!otros_) {
            EXPECT_GT(unaLinea_, 0);
            EXPECT_GT(partidas_, 0);
        }
    }

    void Red() {
        const QString red = RedConEtiquetasLargas("Maturin");
        const QString resultados = dir_.Copie(QStringLiteral("Resultados.orv"), QStringLiteral("Trabajo/Resultados.mdb"));
        const QString datos = dir_.Copie(QStringLiteral("Malla.orv"), QStringLiteral("Trabajo/Datos.mdb"));
        orv::pruebas::ReportesRed(red, resultados, datos, QStringLiteral("red"), [this](const QString& nombre, Reporte& r) {
            if (nombre.contains(QLatin1String("caso1")) || nombre.contains(QLatin1String("caso3"))) return;
            Exporte(nombre, r);
        });
        CompruebeTodos();
        if (!otros_) {
            EXPECT_GT(partidas_, 0);
        }
    }

    // The town network with every node label of 60 characters, words a
    // hyphen apart ("URBANIZACION-GUARITOS-SECTOR-NORTE-MANZANA-A12-PB-CASA-00001"),
    // or (`una255`) with one label of 255, the longest the program takes,
    // and the others short; its data report laid out from a work database
    // of its own.
    std::unique_ptr<Reporte> DatosDeRedConEtiquetasLargas(const QString& nombre, bool una255) {
        const QString red = dir_.Copie(QStringLiteral("Maturin.orv"), QStringLiteral("Redes/") + nombre + QStringLiteral(".acu"));
        etiquetas_ = orv::pruebas::RenombreEtiquetas(red, false, [una255](int n) {
            if (!una255) return QStringLiteral("URBANIZACION-GUARITOS-SECTOR-NORTE-MANZANA-A12-PB-CASA-%1").arg(n + 1, 5, 10, QLatin1Char('0'));
            if (n != 3) return QStringLiteral("NODO-%1").arg(n + 1);
            const char* const palabras[] = {"URBANIZACION", "GUARITOS", "SECTOR", "NORTE", "MANZANA", "PARCELA", "AVENIDA", "BOLIVAR", "CASA"};
            QString e;
            for (int k = 0; e.size() < 240; ++k) e += QString::fromLatin1(palabras[k % 9]) + QLatin1Char('-');
            return e + QString(255 - e.size(), QLatin1Char('7'));
        });
        if (!una255) {
            for (const QString& e : etiquetas_) EXPECT_EQ(e.size(), 60) << e.toStdString();
        } else {
            EXPECT_EQ(std::count_if(etiquetas_.begin(), etiquetas_.end(), [](const QString& e) { return e.size() == 255; }), 1);
        }
        const QString datos = dir_.Copie(QStringLiteral("Malla.orv"), QStringLiteral("Trabajo/") + nombre + QStringLiteral(".mdb"));
        CopieDatosAcueducto(datos, red, QStringLiteral("Proyectista"));
        return orv::pruebas::ReporteDe(QStringLiteral("ReportesACU"), PlantillaDatosAcueducto(), datos, false);
    }

    struct Impreso {
        QString nombre, pdf;
        QStringList etiquetas;
    };
    int unaLinea_ = 0;     // labels alone in a box that holds them at 6 points
    int partidas_ = 0;     // texts holding a label broken over lines
    bool otros_ = false;   // the formats other programs print, in place of the PDF
    bool soloHoja_ = false;   // of those, the report spreadsheet alone
    bool anchas_ = false;     // the building's labels of the widest letter
    QStringList etiquetas_;
    std::vector<Impreso> impresos_;
    QStringList paraOficina_;
};

// The five building results reports and the project data report.
TEST_F(EtiquetasEnteras, EnLosReportesDelEdificio) { Edificio(); }

// The town results of the maximum case and the network's data report.
TEST_F(EtiquetasEnteras, EnLosReportesDeLaRed) { Red(); }

// The same reports as HTML printed by Chromium, rich text printed by
// LibreOffice Writer and the report spreadsheet printed by Calc: the HTML
// and the rich text keep the lines the page set and wrap nothing again (a
// cell narrower than the page's box broke a label again at its own
// hyphens); the spreadsheet holds each label whole in its cell, in a
// column as wide as its words, which Calc wraps at its blanks or after a
// label's own hyphen, never inside a word.
TEST_F(EtiquetasEnteras, EnLosReportesDelEdificioImpresosPorOtrosProgramas) {
    otros_ = true;
    Edificio();
}

TEST_F(EtiquetasEnteras, EnLosReportesDeLaRedImpresosPorOtrosProgramas) {
    otros_ = true;
    Red();
}

// Labels of the widest letter, 20 characters, in the report spreadsheet
// printed by Calc: each cell's column as wide as its words, whole at the
// size they print at, the sheet printed over more pages across where they
// do not fit one; never a label broken inside a word.
TEST_F(EtiquetasEnteras, DeLetrasAnchasEnLaHojaDelReporte) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión de Calc no se comprueba.";
    otros_ = soloHoja_ = anchas_ = true;
    Edificio();
}

}  // namespace


namespace {

// The network's data report with labels of 60 characters, and with one of
// 255, as a PDF read by poppler: every label broken only after its own
// hyphens (each of its words fits a line at 6 points), never inside one
// of its words with the mark, and read whole across its lines.
TEST_F(EtiquetasEnteras, DeSesentaLetrasEnElPdfSePartenTrasSusGuiones) {
    for (const bool una255 : {false, true}) {
        const QString nombre = una255 ? QStringLiteral("una255") : QStringLiteral("sesenta");
        SCOPED_TRACE(nombre.toStdString());
        const auto r = DatosDeRedConEtiquetasLargas(nombre, una255);
        const QString pdf = dir_.Ruta(QStringLiteral("salida/") + nombre + QStringLiteral(".pdf"));
        r->Exportar(SalidaPdf, pdf);
        orv::pruebas::GuardeCaptura(pdf);
        QStringList marcadas;
        for (const Palabra& p : PalabrasPdf(pdf))
            if (p.texto.endsWith(medida::MarcaContinuacion)) marcadas << p.texto;
        EXPECT_TRUE(marcadas.isEmpty()) << "partidas dentro de una palabra: " << marcadas.join(QStringLiteral(" / ")).toStdString();
        const Lectura l = LeaEtiquetas(pdf, etiquetas_);
        EXPECT_TRUE(l.enteras.isEmpty()) << "sin la etiqueta entera: " << l.enteras.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(l.pedazos.isEmpty()) << "pedazos sueltos: " << l.pedazos.join(QStringLiteral(" / ")).toStdString();
        int partidas = 0;
        for (const Pagina& pg : r->Paginas().paginas)
            for (const Trazo& t : pg.trazos) partidas += t.clase == Trazo::Clase::Texto && EtiquetaPartida(t.texto);
        EXPECT_GT(partidas, 0);
    }
}

// The same data report as the report spreadsheet printed by Calc: every
// number the PDF's fields print (the nodes' consumptions among them) is on
// Calc's paper as often, none as "###"; each label whole in its cell,
// wrapped at its blanks or after its own hyphens, never inside a word; the
// tables' headings whole words.  What a page cannot hold goes on the pages
// across.
TEST_F(EtiquetasEnteras, DeSesentaLetrasYUnaDe255EnLaHojaDeDatosDeLaRed) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión de Calc no se comprueba.";
    struct Hoja {
        QString nombre, hoja;
        QStringList etiquetas;
        orv::pruebas::Cuenta cuerpo;   // the numbers of the PDF's fields
    };
    std::vector<Hoja> hojas;
    QStringList rutas;
    for (const bool una255 : {false, true}) {
        Hoja h;
        h.nombre = una255 ? QStringLiteral("una255") : QStringLiteral("sesenta");
        const auto r = DatosDeRedConEtiquetasLargas(h.nombre, una255);
        h.etiquetas = etiquetas_;
        h.hoja = dir_.Ruta(QStringLiteral("oficina/") + h.nombre + QStringLiteral(".xlsx"));
        r->Exportar(SalidaHoja, h.hoja);
        h.cuerpo = orv::pruebas::NumerosDelCuerpo(r->Paginas());
        rutas << h.hoja;
        hojas.push_back(h);
    }
    const QStringList impresos =
        orv::pruebas::ConviertaVariosConLibreOffice(soffice_, rutas, dir_.Ruta(QStringLiteral("impresos")), dir_.Ruta(QStringLiteral("perfil")));
    for (std::size_t i = 0; i < hojas.size(); ++i) {
        const Hoja& h = hojas[i];
        const QString& impreso = impresos[static_cast<qsizetype>(i)];
        SCOPED_TRACE(h.nombre.toStdString());
        ASSERT_TRUE(QFileInfo::exists(impreso)) << "LibreOffice no convirtió " << h.hoja.toStdString();
        orv::pruebas::GuardeCaptura(impreso);
        const QString texto = orv::pruebas::TextoPdf(impreso);
        EXPECT_FALSE(texto.contains(QStringLiteral("###"))) << "Calc imprime ### " << texto.count(QStringLiteral("###")) << " veces";
        ASSERT_FALSE(h.cuerpo.empty());
        const orv::pruebas::Cuenta calc = orv::pruebas::Decimales(texto);
        orv::pruebas::Cuenta faltan;
        for (const auto& [n, k] : h.cuerpo) {
            const auto it = calc.find(n);
            if (it == calc.end() || it->second < k) faltan[n] = k - (it == calc.end() ? 0 : it->second);
        }
        EXPECT_TRUE(faltan.empty()) << "Calc no imprime, de los números del PDF: " << orv::pruebas::Muestra(faltan).toStdString();
        const Lectura l = LeaEtiquetas(impreso, h.etiquetas, true);
        EXPECT_TRUE(l.enteras.isEmpty()) << "sin la etiqueta entera: " << l.enteras.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(l.pedazos.isEmpty()) << "pedazos sueltos: " << l.pedazos.join(QStringLiteral(" / ")).toStdString();
        QStringList palabras;
        for (const Palabra& p : PalabrasPdf(impreso)) palabras << p.texto;
        QStringList partidos;
        for (const char* w : {"Consumo", "Medio", "(l/s)", "Inicial", "Final", "Longitud", "Coeficiente", "Terreno", "Estanque"})
            if (!palabras.contains(QString::fromUtf8(w))) partidos << QString::fromUtf8(w);
        EXPECT_TRUE(partidos.isEmpty()) << "encabezados partidos: " << partidos.join(QStringLiteral(", ")).toStdString();
    }
}

// The town results workbook of a network with one label of 255, words a
// hyphen apart each a little over half its column wide, printed by Calc: the
// label wraps in its cell after its own hyphens, a word to a line, and its
// row is as tall as those lines, so that the whole label is on paper.
TEST_F(EtiquetasEnteras, DeUna255EnElLibroDeResultadosDeLaRed) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión de Calc no se comprueba.";
    const QString red = dir_.Copie(QStringLiteral("Maturin.orv"), QStringLiteral("Redes/libro.acu"));
    etiquetas_ = orv::pruebas::RenombreEtiquetas(red, false, [](int n) {
        if (n != 3) return QStringLiteral("NODO-%1").arg(n + 1);
        QString e;
        for (int k = 0; e.size() < 220; ++k) e += QStringLiteral("URBANIZACIONGUARITOSSECTORNORTEMANZA%1-").arg(k, 4, 10, QLatin1Char('0'));
        return e + QString(255 - e.size(), QLatin1Char('7'));
    });
    ASSERT_EQ(std::count_if(etiquetas_.begin(), etiquetas_.end(), [](const QString& e) { return e.size() == 255; }), 1);
    orv::ModeloAcueducto m;
    m.Archivo.Ruta = red;
    ASSERT_TRUE(orv::LeerProyectoAcueducto(m).Correcto);
    m.CasoDemanda = 1;
    ASSERT_TRUE(orv::CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
    const orv::DatosLibroAcueducto d = orv::DatosDeModeloAcueducto(m);
    orv::EstadoExcel estado;
    orv::excel::LibroExcel libro;
    orv::ArmeLibroAcueducto(libro, estado, d);
    const QString ruta = dir_.Ruta(QStringLiteral("oficina/resultados.xlsx"));
    ASSERT_TRUE(libro.Guarde(ruta).Correcto);
    const QString impreso =
        orv::pruebas::ConviertaConLibreOffice(soffice_, ruta, dir_.Ruta(QStringLiteral("impresos")), dir_.Ruta(QStringLiteral("perfil")));
    ASSERT_TRUE(QFileInfo::exists(impreso)) << "LibreOffice no convirtió " << ruta.toStdString();
    orv::pruebas::GuardeCaptura(impreso);
    const Lectura l = LeaEtiquetas(impreso, etiquetas_, true);
    EXPECT_TRUE(l.enteras.isEmpty()) << "sin la etiqueta entera: " << l.enteras.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(l.pedazos.isEmpty()) << "pedazos sueltos: " << l.pedazos.join(QStringLiteral(" / ")).toStdString();
}

}  // namespace
