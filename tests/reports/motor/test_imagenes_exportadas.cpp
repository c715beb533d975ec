// The pictures of an exported report: the HTML page's picture files stay in
// the page's own picture folder (never written through a link to somewhere
// else), and only the program's own picture files of an earlier export are
// removed from it; the workbook's row is tall enough for the tallest picture
// beside it.
#include "LectoresExternos.h"

#include "reports/motor/Exportacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv::reportes;

namespace {

Trazo Texto(double x, double y, const QString& s) {
    Trazo t;
    t.clase = Trazo::Clase::Texto;
    t.r = QRectF(x, y, 80, 12);
    t.letra = 9;
    t.texto = s;
    return t;
}

Trazo Imagen(double x, double y, double w, double h, QRgb color) {
    Trazo t;
    t.clase = Trazo::Clase::Imagen;
    t.r = QRectF(x, y, w, h);
    t.imagen = QImage(40, 40, QImage::Format_RGB32);
    t.imagen.fill(color);
    return t;
}

// One page: a row with a text and two pictures, 90 and 20 points tall;
// with `encabezados`, a heading over each picture.
Documento ConImagenes(bool encabezados = true) {
    Documento d;
    d.titulo = QStringLiteral("Fotos");
    Pagina pg;
    if (encabezados) {
        pg.trazos.push_back(Texto(120, 40, QStringLiteral("Foto A")));
        pg.trazos.push_back(Texto(220, 40, QStringLiteral("Foto B")));
    }
    pg.trazos.push_back(Texto(36, 60, QStringLiteral("Pieza 1")));
    pg.trazos.push_back(Imagen(120, 60, 90, 90, qRgb(200, 0, 0)));
    pg.trazos.push_back(Imagen(220, 60, 20, 20, qRgb(0, 0, 200)));
    pg.trazos.push_back(Texto(36, 200, QStringLiteral("Pieza 2")));
    d.paginas.push_back(std::move(pg));
    return d;
}

void Escriba(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Lea(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ImagenesExportadas, SoloSeBorranLasImagenesPropiasDeUnaExportacionAnterior) {
    QTemporaryDir dir;
    const QString pagina = dir.filePath(QStringLiteral("informe.htm"));
    const QString carpeta = CarpetaImagenesHtml(pagina);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // Ours, from an earlier export with more pictures.
    Escriba(QDir(carpeta).filePath(QStringLiteral("imagen007.png")), "viejo");
    // The user's, of similar names.
    const QStringList delUsuario = {QStringLiteral("imagen de portada.png"), QStringLiteral("imagenes.png"),
                                    QStringLiteral("imagen01b.png"), QStringLiteral("imagen.png")};
    for (const QString& n : delUsuario) Escriba(QDir(carpeta).filePath(n), "del usuario");

    ExporteDocumento(ConImagenes(), SalidaHtml, pagina);

    EXPECT_FALSE(QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("imagen007.png"))));
    for (const QString& n : delUsuario) EXPECT_EQ(Lea(QDir(carpeta).filePath(n)), QByteArray("del usuario")) << n.toStdString();
    EXPECT_FALSE(QImage(QDir(carpeta).filePath(QStringLiteral("imagen001.png"))).isNull());
    EXPECT_FALSE(QImage(QDir(carpeta).filePath(QStringLiteral("imagen002.png"))).isNull());
}

TEST(ImagenesExportadas, NadaSeEscribeFueraDeLaCarpetaDeLaPagina) {
    QTemporaryDir dir;
    const QString fuera = dir.filePath(QStringLiteral("fuera"));
    ASSERT_TRUE(QDir().mkpath(fuera));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("exportados"))));

    // A link named as a picture of ours, pointing to a file that does not
    // exist yet: it is replaced, the file it names is never made.
    const QString pagina = dir.filePath(QStringLiteral("exportados/informe.htm"));
    const QString carpeta = CarpetaImagenesHtml(pagina);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString destinoEnlace = QDir(fuera).filePath(QStringLiteral("nuevo.png"));
    ASSERT_TRUE(QFile::link(destinoEnlace, QDir(carpeta).filePath(QStringLiteral("imagen001.png"))));
    ExporteDocumento(ConImagenes(), SalidaHtml, pagina);
    EXPECT_FALSE(QFileInfo::exists(destinoEnlace));
    EXPECT_FALSE(QFileInfo(QDir(carpeta).filePath(QStringLiteral("imagen001.png"))).isSymLink());
    EXPECT_FALSE(QImage(QDir(carpeta).filePath(QStringLiteral("imagen001.png"))).isNull());

    // A picture folder that is a link to another folder: nothing is
    // written or removed there, and the export says it failed.
    const QString otra = dir.filePath(QStringLiteral("exportados/otro.htm"));
    Escriba(QDir(fuera).filePath(QStringLiteral("imagen001.png")), "del usuario");
    ASSERT_TRUE(QFile::link(fuera, CarpetaImagenesHtml(otra)));
    EXPECT_THROW(ExporteDocumento(ConImagenes(), SalidaHtml, otra), ErrorReporte);
    EXPECT_EQ(Lea(QDir(fuera).filePath(QStringLiteral("imagen001.png"))), QByteArray("del usuario"));
    EXPECT_EQ(QDir(fuera).entryList(QDir::Files | QDir::System | QDir::Hidden),
              QStringList{QStringLiteral("imagen001.png")});
    EXPECT_FALSE(QFileInfo::exists(otra));
}

TEST(ImagenesExportadas, LaFilaDelLibroTomaLaAlturaDeSuImagenMasAlta) {
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("fotos.xlsx"));
    ExporteDocumento(ConImagenes(), SalidaHoja, libro);
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for fila in range(1, ws.max_row + 1):\n"
        "    if ws.cell(fila, 1).value == 'Pieza 1':\n"
        "        print(ws.row_dimensions[fila].height)\n");
    int codigo = -1;
    const QString alto = prueba::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, libro}, &codigo).trimmed();
    ASSERT_EQ(codigo, 0);
    ASSERT_FALSE(alto.isEmpty());
    EXPECT_GE(alto.toDouble(), 90.0) << alto.toStdString();
}

TEST(ImagenesExportadas, UnaImagenSinEncabezadoEncimaTambienVaALaPagina) {
    QTemporaryDir dir;
    const QString pagina = dir.filePath(QStringLiteral("sin encabezados.htm"));
    ExporteDocumento(ConImagenes(false), SalidaHtml, pagina);
    const QString html = QString::fromUtf8(Lea(pagina));
    EXPECT_EQ(html.count(QStringLiteral("<img ")), 2) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Pieza 1")));
    EXPECT_FALSE(QImage(QDir(CarpetaImagenesHtml(pagina)).filePath(QStringLiteral("imagen002.png"))).isNull());
}
