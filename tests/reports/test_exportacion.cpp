// Each output of the report read back by a reader that is not ours: PDF
// with pdftotext and pdfinfo, HTML with Qt's HTML reader, RTF by its
// control words, .xlsx with openpyxl; and the safe write: a target that
// cannot be replaced is reported and no partial file is left.
#include "BasePrueba.h"
#include "LectoresExternos.h"

#include "reports/motor/Exportacion.h"
#include "reports/motor/Pintura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace orv::reportes;

namespace {

class Exportacion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        base_ = dir_.filePath(QStringLiteral("Trabajo.mdb"));
        ASSERT_TRUE(orv::pruebas::CreeBase(base_, 120));
        reporte_ = orv::pruebas::ReportePrueba(base_);
    }
    QByteArray Leer(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Files of the folder other than the database.
    QStringList Archivos() {
        QStringList l = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
        l.removeAll(QStringLiteral("Trabajo.mdb"));
        return l;
    }
    QTemporaryDir dir_;
    QString base_;
    std::unique_ptr<Reporte> reporte_;
};

}  // namespace

TEST_F(Exportacion, PdfLeidoPorPdftotext) {
    const QString pdf = dir_.filePath(QStringLiteral("informe.pdf"));
    reporte_->Exportar(SalidaPdf, pdf);
    QString tamano;
    EXPECT_EQ(orv::pruebas::PaginasPdf(pdf, &tamano), 3);
    EXPECT_TRUE(tamano.startsWith(QStringLiteral("612 x 792"))) << tamano.toStdString();   // Letter
    const QString texto = orv::pruebas::TextoPdf(pdf);
    for (const char* esperado : {"PRUEBA: Edificio Ñandú – Camión", "Descripción", "Valor (m)", "Fila 1 ", "Fila 120",
                                 "1.50", "180.00", "Página 1 de 3", "Página 3 de 3", "Fin de la tabla"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.left(600).toStdString();
    // Page by page: the header stands on every page (form feeds split them).
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(paginas[k].contains(QStringLiteral("Descripción"))) << k;
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("informe.pdf")});
}

TEST_F(Exportacion, HtmlLeidoPorElLectorHtmlDeQt) {
    const QString htm = dir_.filePath(QStringLiteral("informe.htm"));
    reporte_->Exportar(SalidaHtml, htm);
    const QByteArray bytes = Leer(htm);
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01"));
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(bytes));
    const QString texto = doc.toPlainText();
    for (const char* esperado : {"PRUEBA: Edificio Ñandú – Camión", "Número", "Fila 7", "10.50", "Página 2 de 3"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_EQ(doc.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("Prueba de Reporte"));
    // The row of a table stays one row: number, name and value side by side.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("7\\s+Fila 7\\s+10\\.50"))));
}

TEST_F(Exportacion, RtfConSusPalabrasDeControl) {
    const QString rtf = dir_.filePath(QStringLiteral("informe.rtf"));
    reporte_->Exportar(SalidaRtf, rtf);
    const QByteArray b = Leer(rtf);
    EXPECT_TRUE(b.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(b.trimmed().endsWith('}'));
    EXPECT_EQ(b.count('{'), b.count('}'));
    EXPECT_TRUE(b.contains("\\paperw12240\\paperh15840"));   // Letter, in twips
    EXPECT_EQ(b.count("\\sect\\sectd"), 2);                   // three pages
    EXPECT_TRUE(b.contains("\\trowd"));
    EXPECT_EQ(b.count("\\trowd"), b.count("\\row\n"));
    // "Descripción", "Ñandú": Windows-1252 escapes; "–" as a Unicode escape.
    EXPECT_TRUE(b.contains("Descripci\\'f3n"));
    EXPECT_TRUE(b.contains("\\'d1and\\'fa"));
    EXPECT_TRUE(b.contains("\\u8211?"));
    EXPECT_TRUE(b.contains("Fila 120\\cell"));
    EXPECT_TRUE(b.contains("\\qr\\kerning0\\f0\\fs18\\cf"));   // a right-aligned 9-point number cell, not kerned
}

TEST_F(Exportacion, HojaXlsxLeidaPorOpenpyxl) {
    const QString xlsx = dir_.filePath(QStringLiteral("informe.xlsx"));
    reporte_->Exportar(SalidaHoja, xlsx);
    const QStringList celdas = orv::pruebas::CeldasXlsx(xlsx);
    ASSERT_FALSE(celdas.isEmpty());
    const QString todo = celdas.join(QLatin1Char('\n'));
    SCOPED_TRACE(todo.left(900).toStdString());
    EXPECT_TRUE(todo.contains(QStringLiteral("|PRUEBA: Edificio Ñandú – Camión|s")));
    EXPECT_TRUE(todo.contains(QStringLiteral("|Fila 120|s")));
    EXPECT_TRUE(todo.contains(QStringLiteral("|180|n")));   // numbers stay numbers
    EXPECT_TRUE(todo.contains(QStringLiteral("|4.5|n")));
    // The page header once, no page footers; the table header once, over
    // its rows (not again where a page of the report breaks the table).
    EXPECT_EQ(todo.count(QStringLiteral("PRUEBA: Edificio")), 1);
    EXPECT_EQ(todo.count(QStringLiteral("Página")), 0);
    EXPECT_EQ(todo.count(QStringLiteral("|Descripción|s")), 1);
    // Name and value of a row share the row, in their own columns.
    QString filaNombre, filaValor;
    for (const QString& c : celdas) {
        if (c.endsWith(QStringLiteral("|Fila 3|s"))) filaNombre = c.section(QLatin1Char('|'), 0, 0);
        if (c.endsWith(QStringLiteral("|4.5|n"))) filaValor = c.section(QLatin1Char('|'), 0, 0);
    }
    ASSERT_FALSE(filaNombre.isEmpty());
    EXPECT_EQ(filaNombre.mid(1), filaValor.mid(1));
    EXPECT_NE(filaNombre.at(0), filaValor.at(0));
}

TEST_F(Exportacion, ElArchivoLlevaSiempreLaExtensionDelFormato) {
    struct Caso {
        const char* ruta;
        int formato;
        const char* esperado;
    };
    const Caso casos[] = {
        {"/d/informe", SalidaPdf, "/d/informe.pdf"},
        {"/d/informe.PDF", SalidaPdf, "/d/informe.PDF"},
        {"/d/informe.pdf", SalidaRtf, "/d/informe.pdf.rtf"},
        {"/d/informe.", SalidaRtf, "/d/informe.rtf"},
        {"/d/informe.html", SalidaHtml, "/d/informe.html"},
        {"/d/informe", SalidaHtml, "/d/informe.htm"},
        {"/d/informe.xls", SalidaHoja, "/d/informe.xlsx"},
        {"/d/informe.v2", SalidaHoja, "/d/informe.v2.xlsx"},
        {"/d/informe", SalidaVista, "/d/informe"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ConExtension(QString::fromUtf8(c.ruta), c.formato), QString::fromUtf8(c.esperado)) << c.ruta;
}

TEST_F(Exportacion, DestinoQueNoSePuedeEscribirSeInformaSinDejarArchivoParcial) {
    // A read-only file keeps its contents.
    const QString protegido = dir_.filePath(QStringLiteral("protegido.pdf"));
    {
        QFile f(protegido);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    QFile::setPermissions(protegido, QFileDevice::ReadOwner);
    try {
        reporte_->Exportar(SalidaPdf, protegido);
        ADD_FAILURE();
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorEscrituraArchivo);
        EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("protegido.pdf")));
    }
    EXPECT_EQ(Leer(protegido), QByteArray("anterior"));

    // A read-only folder: nothing is created in it.
    const QString carpeta = dir_.filePath(QStringLiteral("solo-lectura"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    for (int formato : {SalidaPdf, SalidaHtml, SalidaHoja, SalidaRtf}) {
        const QString destino = QDir(carpeta).filePath(QStringLiteral("x.") + ExtensionFormato(formato));
        EXPECT_THROW(reporte_->Exportar(formato, destino), ErrorReporte) << formato;
        EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A file held open by an office program (its lock file beside it).
    const QString abierto = dir_.filePath(QStringLiteral("abierto.rtf"));
    {
        QFile f(abierto), candado(dir_.filePath(QStringLiteral(".~lock.abierto.rtf#")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && candado.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    try {
        reporte_->Exportar(SalidaRtf, abierto);
        ADD_FAILURE();
    } catch (const ErrorReporte& e) {
        EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("abierto en otro programa")));
    }
    EXPECT_EQ(Leer(abierto), QByteArray("anterior"));
    QFile::remove(abierto);
    QFile::remove(dir_.filePath(QStringLiteral(".~lock.abierto.rtf#")));

    // A folder in the way, and a folder that does not exist.
    ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("carpeta.pdf"))));
    EXPECT_THROW(reporte_->Exportar(SalidaPdf, dir_.filePath(QStringLiteral("carpeta.pdf"))), ErrorReporte);
    EXPECT_THROW(reporte_->Exportar(SalidaPdf, dir_.filePath(QStringLiteral("no/hay/x.pdf"))), ErrorReporte);
    QFile::setPermissions(protegido, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QStringList quedan = Archivos();
    quedan.sort();
    EXPECT_EQ(quedan, QStringList{QStringLiteral("protegido.pdf")});
}

TEST_F(Exportacion, EscrituraFallidaNoTocaElArchivoAnterior) {
    const QString destino = dir_.filePath(QStringLiteral("informe.rtf"));
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    EXPECT_THROW(EscribaArchivoSeguro(destino, [](const QString& temporal) {
                     QFile f(temporal);
                     if (!f.open(QIODevice::WriteOnly)) return false;
                     f.write("a medias");
                     return false;   // the writer failed half-way
                 }),
                 ErrorReporte);
    EXPECT_EQ(Leer(destino), QByteArray("anterior"));
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("informe.rtf")});
    // A complete write replaces it.
    EscribaArchivoSeguro(destino, [](const QString& temporal) {
        QFile f(temporal);
        return f.open(QIODevice::WriteOnly) && f.write("nuevo") == 5;
    });
    EXPECT_EQ(Leer(destino), QByteArray("nuevo"));
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("informe.rtf")});
}

TEST_F(Exportacion, LaPaginaPintadaEsLaDelPdf) {
    // The painter path of the preview: a picture of page 1 with ink in
    // the header band and white paper below the last row of page 3.
    const Documento& d = reporte_->Paginas();
    const QImage img = ImagenPagina(d.paginas[0], 72);
    ASSERT_EQ(img.size(), QSize(612, 792));
    EXPECT_EQ(QColor(img.pixel(300, 40)).rgb() & 0xFFFFFF, 0x375270u);   // header fill
    EXPECT_EQ(QColor(img.pixel(5, 5)).rgb() & 0xFFFFFF, 0xFFFFFFu);      // margin
    const QImage ultima = ImagenPagina(d.paginas[2], 72);
    EXPECT_EQ(QColor(ultima.pixel(300, 600)).rgb() & 0xFFFFFF, 0xFFFFFFu);
    // Texts keep their own colour after a coloured line: "Fila 6", below
    // the light line that closes row 5, is printed in black.
    const QImage fina = ImagenPagina(d.paginas[0], 144);
    const Trazo* fila6 = nullptr;
    for (const Trazo& t : d.paginas[0].trazos)
        if (t.texto == QStringLiteral("Fila 6")) fila6 = &t;
    ASSERT_TRUE(fila6);
    int masOscuro = 255 * 3;
    const QRect celda(QPointF(fila6->r.topLeft() * 2).toPoint(), QPointF(fila6->r.bottomRight() * 2).toPoint());
    for (int y = celda.top() + 2; y < celda.bottom() - 2; ++y)
        for (int x = celda.left(); x < celda.right(); ++x) {
            const QColor c = fina.pixelColor(x, y);
            masOscuro = std::min(masOscuro, c.red() + c.green() + c.blue());
        }
    EXPECT_LT(masOscuro, 150);
}

TEST_F(Exportacion, ElTextoNoTomaElColorDeLaLineaAnterior) {
    // Rows with a green rule under black text: the text of every row is
    // drawn black, so the page holds as much green with the text as without.
    const auto verde = [&](const char* texto) {
        const QString t = QStringLiteral("reporte titulo=\"Reglas\" orientacion=vertical\n"
                                         "tabla Filas orden=Numero\n"
                                         "detalle alto=14\n"
                                         "texto x=0 y=0 w=300 h=11 letra=10 | %1\n"
                                         "linea x=0 y=13 w=300 grosor=1 color=#00C000\n"
                                         "fin\n").arg(QString::fromLatin1(texto));
        Reporte r(Plantilla::LeerTexto(t, QStringLiteral("Reglas.rpt"), QString()));
        r.UbicarTablas(base_);
        const QImage img = ImagenPagina(r.Paginas().paginas[0], 72);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c(img.pixel(x, y));
                if (c.green() - std::max(c.red(), c.blue()) > 60) ++n;
            }
        return n;
    };
    const int sinTexto = verde("{Numero:#}");
    const int conTexto = verde("MMMMMMMMMMMMMMMM WWWWWWWWWWWWWWW {Numero}");
    EXPECT_GT(sinTexto, 0);
    EXPECT_LT(conTexto, sinTexto + sinTexto / 10);
}

// The HTML page printed by a browser gives each page of the report a Letter
// sheet of its own orientation, at the report's size: a portrait report
// with a landscape subreport names the sheet of every page.  Where Chromium
// is installed, its print of the page is read back: each sheet in its
// orientation, and the text as large as in the report's PDF.
TEST_F(Exportacion, HtmlImpresoEnCartaConLaOrientacionDeCadaPagina) {
    QFile sub(dir_.filePath(QStringLiteral("Horizontal.rpt")));
    ASSERT_TRUE(sub.open(QIODevice::WriteOnly));
    sub.write("reporte titulo=Horizontal orientacion=horizontal\n"
              "seccion encabezado\n"
              "texto x=0 y=0 w=720 h=14 letra=12 | TABLA APAISADA\n"
              "tabla Filas orden=Numero\n"
              "detalle alto=12\n"
              "texto x=0 w=100 h=12 | {Nombre}\n"
              "texto x=620 w=100 h=12 alinea=derecha | {Valor:#,##0.00}\n"
              "fin\n");
    sub.close();
    Reporte r(Plantilla::LeerTexto(QString::fromUtf8(orv::pruebas::PlantillaPrueba()) + QStringLiteral("subreporte Horizontal.rpt\n"),
                                   QStringLiteral("Mixto.rpt"), dir_.path()));
    r.UbicarTablas(base_);
    r.UbicarSubreportes(base_);
    const Documento& d = r.Paginas();
    ASSERT_GE(d.paginas.size(), 5u);
    const QString htm = dir_.filePath(QStringLiteral("mixto.htm"));
    r.Exportar(SalidaHtml, htm);
    const QString html = QString::fromUtf8(Leer(htm));
    EXPECT_TRUE(html.contains(QStringLiteral("@page horizontal { size: letter landscape; margin: 0.5in; }")));
    EXPECT_TRUE(html.contains(QStringLiteral("@page vertical { size: letter portrait; margin: 0.5in; }")));
    QStringList esperadas, halladas;
    for (const Pagina& pg : d.paginas) esperadas << (pg.horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"));
    // Each page a block of its own, whose parts (header, body, footer) are tables.
    static const QRegularExpression pagina(QStringLiteral("<div class=\"pagina (\\w+)\""));
    for (auto it = pagina.globalMatch(html); it.hasNext();) halladas << it.next().captured(1);
    EXPECT_EQ(halladas, esperadas);
    EXPECT_TRUE(esperadas.contains(QStringLiteral("vertical")) && esperadas.contains(QStringLiteral("horizontal")));

    const QString chromium = orv::pruebas::Chromium();
    if (chromium.isEmpty()) GTEST_SKIP() << "Chromium no está instalado: la impresión de la página no se comprueba.";
    const QString impreso = dir_.filePath(QStringLiteral("mixto_chromium.pdf"));
    orv::pruebas::ImprimaHtml(chromium, htm, impreso, dir_.filePath(QStringLiteral("perfil")));
    ASSERT_TRUE(QFileInfo::exists(impreso));
    // Sheet by sheet, as pdfinfo reads them.
    const QString info = orv::pruebas::Ejecute(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                     QStringLiteral("100"), impreso});
    QStringList hojas;
    static const QRegularExpression tamano(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    for (auto it = tamano.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
        EXPECT_NEAR(std::max(w, h), 792.0, 1.0);
        EXPECT_NEAR(std::min(w, h), 612.0, 1.0);
        hojas << (w > h ? QStringLiteral("horizontal") : QStringLiteral("vertical"));
    }
    EXPECT_EQ(hojas, esperadas);
    // The landscape title at its size: its words as tall as in the PDF.
    auto altoDe = [](const QString& pdf, const QString& palabra) {
        const QString cajas = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression w(QStringLiteral("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">") + palabra + QStringLiteral("<"));
        const auto m = w.match(cajas);
        return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : -1.0;
    };
    const QString propio = dir_.filePath(QStringLiteral("mixto.pdf"));
    r.Exportar(SalidaPdf, propio);
    const double enPdf = altoDe(propio, QStringLiteral("APAISADA")), enHtml = altoDe(impreso, QStringLiteral("APAISADA"));
    ASSERT_GT(enPdf, 0);
    EXPECT_NEAR(enHtml / enPdf, 1.0, 0.1);
}
