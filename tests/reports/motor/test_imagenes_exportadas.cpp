// The pictures of an exported report: the HTML page's picture files stay in
// the page's own picture folder (never written through a link to somewhere
// else), and only the program's own picture files of an earlier export are
// removed from it; the workbook's row is tall enough for the tallest picture
// beside it.
#include "LectoresExternos.h"
#include "NombresViejos.h"

#include "platform/ArchivosTemporales.h"
#include "reports/motor/Exportacion.h"

#include <QProcess>
#include <QStandardPaths>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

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

// The folder the page's pictures are linked from, as a browser finds it;
// empty when the page links none.
QString CarpetaEnlazada(const QString& pagina) {
    const QString html = QString::fromUtf8(Lea(pagina));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<img src=\"([^\"/]+)/")).match(html);
    if (!m.hasMatch()) return {};
    return QFileInfo(pagina).dir().filePath(QUrl::fromPercentEncoding(m.captured(1).toUtf8()));
}

// A version of the report: its pictures are of its own colours, and its
// page says which version it is.
Documento Version(int v) {
    Documento d;
    d.titulo = QStringLiteral("Fotos");
    Pagina pg;
    pg.trazos.push_back(Texto(36, 20, QStringLiteral("Versión %1").arg(v)));
    for (int i = 0; i < 12; ++i) {
        pg.trazos.push_back(Texto(36, 60 + 30 * i, QStringLiteral("Pieza %1").arg(i + 1)));
        pg.trazos.push_back(Imagen(120, 60 + 30 * i, 20, 20, qRgb(10 * v, 10 * i, 100)));
    }
    d.paginas.push_back(std::move(pg));
    return d;
}

// The version a page shows when every picture it links is that version's
// own; -1 when a picture is missing or of another version.
int VersionCoherente(const QString& pagina) {
    const QString html = QString::fromUtf8(Lea(pagina));
    const QRegularExpressionMatch version = QRegularExpression(QStringLiteral("Versión (\\d+)")).match(html);
    if (!version.hasMatch()) return -1;
    const int v = version.captured(1).toInt();
    int i = 0;
    auto enlaces = QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(html);
    while (enlaces.hasNext()) {
        const QString enlace = QUrl::fromPercentEncoding(enlaces.next().captured(1).toUtf8());
        const QImage imagen(QFileInfo(pagina).dir().filePath(enlace));
        if (imagen.isNull() || imagen.pixel(0, 0) != qRgb(10 * v, 10 * i, 100)) return -1;
        ++i;
    }
    return i == 12 ? v : -1;
}

QStringList Contenido(const QString& carpeta) {
    QStringList l = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    l.sort();
    return l;
}

}  // namespace

TEST(ImagenesExportadas, SoloSeBorranLasImagenesPropiasDeUnaExportacionAnterior) {
    QTemporaryDir dir;
    const QString pagina = dir.filePath(QStringLiteral("informe.htm"));
    ExporteDocumento(ConImagenes(), SalidaHtml, pagina);
    const QString anterior = CarpetaEnlazada(pagina);
    ASSERT_FALSE(anterior.isEmpty());
    // Ours, from an earlier export with more pictures.
    Escriba(QDir(anterior).filePath(QStringLiteral("imagen007.png")), "viejo");
    // The user's, of similar names.
    const QStringList delUsuario = {QStringLiteral("imagen de portada.png"), QStringLiteral("imagenes.png"),
                                    QStringLiteral("imagen01b.png"), QStringLiteral("imagen.png")};
    for (const QString& n : delUsuario) Escriba(QDir(anterior).filePath(n), "del usuario");

    ExporteDocumento(ConImagenes(), SalidaHtml, pagina);

    const QString carpeta = CarpetaEnlazada(pagina);
    ASSERT_FALSE(carpeta.isEmpty());
    EXPECT_NE(carpeta, anterior);
    for (const char* propia : {"imagen001.png", "imagen002.png", "imagen007.png"})
        EXPECT_FALSE(QFileInfo::exists(QDir(anterior).filePath(QString::fromLatin1(propia)))) << propia;
    for (const QString& n : delUsuario) EXPECT_EQ(Lea(QDir(anterior).filePath(n)), QByteArray("del usuario")) << n.toStdString();
    EXPECT_FALSE(QImage(QDir(carpeta).filePath(QStringLiteral("imagen001.png"))).isNull());
    EXPECT_FALSE(QImage(QDir(carpeta).filePath(QStringLiteral("imagen002.png"))).isNull());

    // A page without pictures names no folder, and the earlier one's pictures go.
    Documento sinImagenes = ConImagenes();
    std::erase_if(sinImagenes.paginas[0].trazos, [](const Trazo& t) { return t.clase == Trazo::Clase::Imagen; });
    ExporteDocumento(sinImagenes, SalidaHtml, pagina);
    EXPECT_TRUE(CarpetaEnlazada(pagina).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(carpeta));
    // The earlier folder stays for the user's files in it; no other is left.
    EXPECT_EQ(Contenido(dir.path()), (QStringList{QStringLiteral("informe.htm"), QFileInfo(anterior).fileName()}));
}

TEST(ImagenesExportadas, NadaSeEscribeNiSeBorraFueraDeLaCarpetaDeLaPagina) {
    QTemporaryDir dir;
    const QString fuera = dir.filePath(QStringLiteral("fuera"));
    ASSERT_TRUE(QDir().mkpath(fuera));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("exportados"))));
    Escriba(QDir(fuera).filePath(QStringLiteral("imagen001.png")), "del usuario");

    // Links named as picture folders of the page, to another folder: when
    // the page is written again and its earlier pictures go, nothing is
    // written or removed there.
    const QString pagina = dir.filePath(QStringLiteral("exportados/informe.htm"));
    ASSERT_TRUE(QFile::link(fuera, pagina + QStringLiteral("_imagenes_abcdefghijkl")));
    ASSERT_TRUE(QFile::link(fuera, pagina + QStringLiteral("_imagenes")));
    ExporteDocumento(ConImagenes(), SalidaHtml, pagina);
    ExporteDocumento(ConImagenes(), SalidaHtml, pagina);
    EXPECT_EQ(Lea(QDir(fuera).filePath(QStringLiteral("imagen001.png"))), QByteArray("del usuario"));
    EXPECT_EQ(QDir(fuera).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{QStringLiteral("imagen001.png")});
    const QString carpeta = CarpetaEnlazada(pagina);
    ASSERT_FALSE(carpeta.isEmpty());
    EXPECT_FALSE(QFileInfo(carpeta).isSymLink());
    EXPECT_TRUE(QFileInfo(pagina + QStringLiteral("_imagenes_abcdefghijkl")).isSymLink());
    EXPECT_FALSE(QImage(QDir(carpeta).filePath(QStringLiteral("imagen001.png"))).isNull());
}

// Run by the test below in a traced child: the page written twice beside
// the links it was given.
TEST(ImagenesExportadas, PaginaJuntoAEnlacesEnUnProcesoTrazado) {
    const QString pagina = qEnvironmentVariable("ORV_PAGINA_JUNTO_A_ENLACES");
    if (pagina.isEmpty()) GTEST_SKIP() << "sólo en el proceso de LasCarpetasDeImagenesSeMiranSinSeguirEnlaces";
    ExporteDocumento(ConImagenes(), SalidaHtml, pagina);
    ExporteDocumento(ConImagenes(), SalidaHtml, pagina);
}

// The clean-up of a page's earlier picture folders looks at each entry
// beside the page as it is: a link named as one of its folders (into a
// mount that may not answer) is never followed, neither looked at through
// nor opened.  Every call of the traced child that names the link must
// keep to the link itself.
TEST(ImagenesExportadas, LasCarpetasDeImagenesSeMiranSinSeguirEnlaces) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) GTEST_SKIP() << "strace is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fuera = dir.filePath(QStringLiteral("fuera"));
    ASSERT_TRUE(QDir().mkpath(fuera) && QDir().mkpath(dir.filePath(QStringLiteral("exportados"))));
    const QString pagina = dir.filePath(QStringLiteral("exportados/informe.htm"));
    const QString enlace = QStringLiteral("informe.htm_imagenes_enlaceajeno1");
    ASSERT_TRUE(QFile::link(fuera, QFileInfo(pagina).dir().filePath(enlace)));
    const QString registro = dir.filePath(QStringLiteral("llamadas.txt"));
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("ORV_PAGINA_JUNTO_A_ENLACES"), pagina);
    hijo.setProcessEnvironment(entorno);
    hijo.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"), QStringLiteral("trace=%file,%stat"),
                        QStringLiteral("-o"), registro, QCoreApplication::applicationFilePath(),
                        QStringLiteral("--gtest_filter=ImagenesExportadas.PaginaJuntoAEnlacesEnUnProcesoTrazado")});
    ASSERT_TRUE(orv::pruebas::EspereFin(hijo));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput() + hijo.readAllStandardError());
    if (salida.contains(QStringLiteral("PTRACE_TRACEME")) || salida.contains(QStringLiteral("Operation not permitted")))
        GTEST_SKIP() << "no tracing here";
    ASSERT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    ASSERT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
    // The page was written, with a folder of its own.
    ASSERT_FALSE(CarpetaEnlazada(pagina).isEmpty());
    QFile f(registro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int vistas = 0;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        if (!linea.contains(enlace.toUtf8() + '"')) continue;
        ++vistas;
        const bool propia = linea.contains("AT_SYMLINK_NOFOLLOW") || linea.contains("O_NOFOLLOW") ||
                            QRegularExpression(QStringLiteral("^\\d+\\s+(lstat|readlink|readlinkat|unlinkat)\\("))
                                .match(QString::fromUtf8(linea))
                                .hasMatch();
        EXPECT_TRUE(propia) << "followed the link: " << linea.toStdString();
    }
    EXPECT_GE(vistas, 1) << "the link was never looked at";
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
    const QString alto = orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, libro}, &codigo).trimmed();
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
    EXPECT_FALSE(QImage(QDir(CarpetaEnlazada(pagina)).filePath(QStringLiteral("imagen002.png"))).isNull());
}

// A picture under a text of its own column, below that text's row (a
// photograph under its caption): every format holds it, in a row of its
// own between the texts above and below it.
TEST(ImagenesExportadas, UnaImagenBajoUnTextoDeSuColumnaVaEnCadaFormato) {
    Documento d;
    d.titulo = QStringLiteral("Foto bajo su título");
    Pagina pg;
    pg.trazos.push_back(Texto(36, 40, QStringLiteral("Fachada")));
    pg.trazos.push_back(Imagen(36, 70, 90, 90, qRgb(0, 150, 0)));
    pg.trazos.push_back(Texto(36, 200, QStringLiteral("Fin")));
    d.paginas.push_back(std::move(pg));
    QTemporaryDir dir;
    const QString pagina = dir.filePath(QStringLiteral("foto.htm"));
    ExporteDocumento(d, SalidaHtml, pagina);
    const QString html = QString::fromUtf8(Lea(pagina));
    EXPECT_EQ(html.count(QStringLiteral("<img ")), 1);
    EXPECT_LT(html.indexOf(QStringLiteral("Fachada")), html.indexOf(QStringLiteral("<img ")));
    EXPECT_LT(html.indexOf(QStringLiteral("<img ")), html.indexOf(QStringLiteral("Fin")));
    const QString rtf = dir.filePath(QStringLiteral("foto.rtf"));
    ExporteDocumento(d, SalidaRtf, rtf);
    const QByteArray texto = Lea(rtf);
    EXPECT_EQ(texto.count("{\\pict"), 1);
    EXPECT_LT(texto.indexOf("Fachada"), texto.indexOf("{\\pict"));
    const QString libro = dir.filePath(QStringLiteral("foto.xlsx"));
    ExporteDocumento(d, SalidaHoja, libro);
    int codigo = -1;
    const QString cuenta = orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"),
                                           {QStringLiteral("-c"),
                                            QStringLiteral("import sys, zipfile\n"
                                                           "z = zipfile.ZipFile(sys.argv[1])\n"
                                                           "print(sum(z.read(n).decode().count('<xdr:pic>') for n in z.namelist() "
                                                           "if n.startswith('xl/drawings/drawing')))\n"),
                                            libro},
                                           &codigo)
                               .trimmed();
    ASSERT_EQ(codigo, 0);
    EXPECT_EQ(cuenta, QStringLiteral("1"));
}

// An export killed while it writes leaves the old page with its own
// pictures, or the new page with its own: never one page with the other's
// pictures.  What it leaves besides goes at the next clean-up of the folder.
TEST(ImagenesExportadas, UnaExportacionInterrumpidaDejaCadaPaginaConSusImagenes) {
    const struct {
        const char* paso;   // killed there
        int queda;          // the version the page shows after
    } casos[] = {{"archivo", 1}, {"renombre", 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.paso);
        QTemporaryDir dir;
        const QString pagina = dir.filePath(QStringLiteral("informe.htm"));
        ExporteDocumento(Version(1), SalidaHtml, pagina);
        ASSERT_EQ(VersionCoherente(pagina), 1);

        GTEST_FLAG_SET(death_test_style, "fast");
        const std::string paso = c.paso;
        EXPECT_EXIT(
            {
                orv::ObservadorReemplazo() = [paso](const char* p, const QString&) {
                    if (paso == p) std::raise(SIGKILL);
                };
                ExporteDocumento(Version(2), SalidaHtml, pagina);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(VersionCoherente(pagina), c.queda);

        // The program starts again: what the killed export left goes, the
        // page and the pictures it names stay.
        for (const QString& n : Contenido(dir.path())) orv::pruebas::Envejezca(dir.filePath(n));
        orv::RetireTemporalesAnteriores(dir.path());
        EXPECT_EQ(Contenido(dir.path()),
                  (QStringList{QStringLiteral("informe.htm"), QFileInfo(CarpetaEnlazada(pagina)).fileName()}));
        EXPECT_EQ(VersionCoherente(pagina), c.queda);

        ExporteDocumento(Version(3), SalidaHtml, pagina);
        EXPECT_EQ(VersionCoherente(pagina), 3);
        EXPECT_EQ(Contenido(dir.path()).size(), 2);
    }
}

// "x.htm" and "x.html" are two pages: each keeps its own pictures.
TEST(ImagenesExportadas, CadaPaginaTieneSuPropiaCarpetaDeImagenes) {
    QTemporaryDir dir;
    const QString htm = dir.filePath(QStringLiteral("x.htm"));
    const QString html = dir.filePath(QStringLiteral("x.html"));
    ExporteDocumento(Version(1), SalidaHtml, htm);
    ExporteDocumento(Version(2), SalidaHtml, html);
    EXPECT_EQ(VersionCoherente(htm), 1);
    EXPECT_EQ(VersionCoherente(html), 2);
    EXPECT_NE(CarpetaEnlazada(htm), CarpetaEnlazada(html));
    ExporteDocumento(Version(3), SalidaHtml, htm);
    EXPECT_EQ(VersionCoherente(htm), 3);
    EXPECT_EQ(VersionCoherente(html), 2);
}

// The clean-up takes a picture folder no page names only when it holds
// nothing but the program's pictures; the folder a page names stays.
TEST(ImagenesExportadas, UnaCarpetaDeImagenesSinPaginaSoloSeBorraSiEsTodaPropia) {
    QTemporaryDir dir;
    const QString pagina = dir.filePath(QStringLiteral("informe.htm"));
    ExporteDocumento(Version(1), SalidaHtml, pagina);
    const QString nombrada = QFileInfo(CarpetaEnlazada(pagina)).fileName();
    const struct {
        const char* carpeta;
        QStringList archivos;
        bool queda;
    } casos[] = {
        {"informe.htm_imagenes_zzzzzzzzzzzz", {QStringLiteral("imagen001.png"), QStringLiteral("notas.txt")}, true},
        {"informe.htm_imagenes_yyyyyyyyyyyy", {QStringLiteral("imagen001.png"), QStringLiteral("imagen002.png")}, false},
        {"otra.htm_imagenes_xxxxxxxxxxxx", {QStringLiteral("imagen001.png")}, false},   // its first export, killed
        {"informe.htm_imagenes_wwwwwwwwwww", {QStringLiteral("imagen001.png")}, true},   // not the program's name
    };
    for (const auto& c : casos) {
        const QString carpeta = dir.filePath(QString::fromLatin1(c.carpeta));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        for (const QString& a : c.archivos) {
            Escriba(QDir(carpeta).filePath(a), "x");
            orv::pruebas::Envejezca(QDir(carpeta).filePath(a));
        }
    }
    for (const QString& n : Contenido(dir.path())) orv::pruebas::Envejezca(dir.filePath(n));
    orv::RetireTemporalesAnteriores(dir.path());
    for (const auto& c : casos) {
        const QString carpeta = dir.filePath(QString::fromLatin1(c.carpeta));
        EXPECT_EQ(QFileInfo::exists(carpeta), c.queda) << c.carpeta;
        if (c.queda) {
            EXPECT_EQ(Contenido(carpeta), c.archivos) << c.carpeta;
        }
    }
    EXPECT_EQ(VersionCoherente(pagina), 1);
    EXPECT_EQ(QFileInfo(CarpetaEnlazada(pagina)).fileName(), nombrada);
}

namespace {

// Pages of rows that each place the picture of their key (three keys, the
// decoded picture shared by every row of a key, as the layout places it),
// with coloured texts and marked rows.
Documento FotosPorClave(int paginas, int filas) {
    std::vector<QImage> fotos;
    for (int k = 0; k < 3; ++k) {
        QImage i(30, 20, QImage::Format_RGB32);
        i.fill(qRgb(60 * (k + 1), 20, 200 - 50 * k));
        fotos.push_back(i);
    }
    Documento d;
    d.titulo = QStringLiteral("Piezas");
    for (int p = 0; p < paginas; ++p) {
        Pagina pg;
        for (int f = 0; f < filas; ++f) {
            const double y = 40 + 24 * f;
            const int k = (p + f) % 3;
            Trazo marca;
            marca.clase = Trazo::Clase::Rectangulo;
            marca.r = QRectF(36, y, 300, 22);
            marca.conFondo = f % 2 == 0;
            marca.fondo = qRgb(230, 230, 255 - p);
            if (marca.conFondo) pg.trazos.push_back(marca);
            Trazo t = Texto(36, y, QStringLiteral("Pieza %1").arg(k + 1));
            t.color = qRgb(p * 10, 0, 0);
            pg.trazos.push_back(t);
            Trazo foto = Imagen(200, y, 30, 20, 0);
            foto.imagen = fotos[static_cast<std::size_t>(k)];
            pg.trazos.push_back(foto);
        }
        d.paginas.push_back(std::move(pg));
    }
    return d;
}

}  // namespace

// Every placement shows its key's picture in every format; the page and the
// workbook store each distinct picture once, the rich text (which has no
// shared pictures) embeds it at each placement; the colour table of the rich
// text, written before its pages, holds every colour they use.
TEST(ImagenesExportadas, CadaFormatoLlevaLaImagenDeCadaClave) {
    constexpr int Paginas = 4, Filas = 9;
    const Documento doc = FotosPorClave(Paginas, Filas);
    QTemporaryDir dir;

    const QString pagina = dir.filePath(QStringLiteral("piezas.htm"));
    ExporteDocumento(doc, SalidaHtml, pagina);
    EXPECT_EQ(QDir(CarpetaEnlazada(pagina)).entryList(QDir::Files).size(), 3);
    const QString html = QString::fromUtf8(Lea(pagina));
    auto enlaces = QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(html);
    int placeadas = 0;
    for (; enlaces.hasNext(); ++placeadas) {
        const QImage i(QFileInfo(pagina).dir().filePath(QUrl::fromPercentEncoding(enlaces.next().captured(1).toUtf8())));
        const int p = placeadas / Filas, f = placeadas % Filas;
        EXPECT_EQ(i.pixel(0, 0), qRgb(60 * ((p + f) % 3 + 1), 20, 200 - 50 * ((p + f) % 3))) << placeadas;
    }
    EXPECT_EQ(placeadas, Paginas * Filas);

    const QString libro = dir.filePath(QStringLiteral("piezas.xlsx"));
    ExporteDocumento(doc, SalidaHoja, libro);
    static const QString guion = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "medios = [n for n in z.namelist() if n.startswith('xl/media/')]\n"
        "dibujo = ''.join(z.read(n).decode() for n in z.namelist() if n.startswith('xl/drawings/drawing'))\n"
        "print(len(medios), dibujo.count('<xdr:pic>'))\n");
    int codigo = -1;
    const QString cuentas =
        orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, libro}, &codigo).trimmed();
    ASSERT_EQ(codigo, 0);
    EXPECT_EQ(cuentas, QStringLiteral("3 %1").arg(Paginas * Filas));

    const QString rtf = dir.filePath(QStringLiteral("piezas.rtf"));
    ExporteDocumento(doc, SalidaRtf, rtf);
    const QString texto = QString::fromLatin1(Lea(rtf));
    auto imagenes = QRegularExpression(QStringLiteral("\\{\\\\pict\\\\pngblip[^\\n]*\\n([0-9a-f\\n]+)\\}")).globalMatch(texto);
    int embebidas = 0;
    for (; imagenes.hasNext(); ++embebidas) {
        QString hex = imagenes.next().captured(1);
        hex.remove(QLatin1Char('\n'));
        const QImage i = QImage::fromData(QByteArray::fromHex(hex.toLatin1()), "PNG");
        const int p = embebidas / Filas, f = embebidas % Filas;
        EXPECT_EQ(i.pixel(0, 0), qRgb(60 * ((p + f) % 3 + 1), 20, 200 - 50 * ((p + f) % 3))) << embebidas;
    }
    EXPECT_EQ(embebidas, Paginas * Filas);
    const QRegularExpressionMatch tabla = QRegularExpression(QStringLiteral("\\{\\\\colortbl;([^}]*)\\}")).match(texto);
    ASSERT_TRUE(tabla.hasMatch());
    const int colores = static_cast<int>(tabla.captured(1).count(QLatin1Char(';')));
    EXPECT_EQ(colores, Paginas + Paginas);   // a text colour and a mark's fill a page
    auto usos = QRegularExpression(QStringLiteral("\\\\(?:cf|clcbpat|brdrcf)(\\d+)")).globalMatch(texto);
    while (usos.hasNext()) {
        const int n = usos.next().captured(1).toInt();
        EXPECT_TRUE(n >= 1 && n <= colores) << n;
    }
}

// Every format reports its progress as it writes its pages: forward only,
// up to its end.
TEST(ImagenesExportadas, CadaFormatoAvisaSuAvance) {
    constexpr int Paginas = 6;
    const Documento doc = FotosPorClave(Paginas, 4);
    QTemporaryDir dir;
    for (int formato : {SalidaPdf, SalidaHtml, SalidaHoja, SalidaRtf}) {
        std::vector<std::pair<qint64, qint64>> avisos, cierre;
        // How much of the flush was told when the file had been flushed whole.
        std::size_t alFlujo = 0;
        orv::ObservadorReemplazo() = [&](const char* paso, const QString&) {
            if (std::string(paso) == "archivo") alFlujo = cierre.size();
        };
        const QString ruta = dir.filePath(QStringLiteral("avance.") + ExtensionFormato(formato));
        ExporteDocumento(
            doc, formato, ruta, [&avisos](qint64 hecho, qint64 total) { avisos.emplace_back(hecho, total); },
            [&cierre](qint64 hecho, qint64 total) { cierre.emplace_back(hecho, total); });
        orv::ObservadorReemplazo() = nullptr;
        SCOPED_TRACE(formato);
        // The file's flush to disk is heard, to the file's whole size,
        // before the file takes its name.
        ASSERT_FALSE(cierre.empty());
        EXPECT_EQ(alFlujo, cierre.size());
        EXPECT_EQ(cierre.back(), std::make_pair(QFileInfo(ruta).size(), QFileInfo(ruta).size()));
        ASSERT_GE(avisos.size(), static_cast<std::size_t>(Paginas));
        for (std::size_t i = 0; i < avisos.size(); ++i) {
            EXPECT_GT(avisos[i].second, 0);
            EXPECT_LE(avisos[i].first, avisos[i].second);
            if (i > 0) {
                EXPECT_GE(avisos[i].first * avisos[i - 1].second, avisos[i - 1].first * avisos[i].second);
            }
        }
        EXPECT_EQ(avisos.back().first, avisos.back().second);
    }
}

// One picture placed at two sizes in one column, row after row: in the
// workbook each placement keeps its own size and its own row.
TEST(ImagenesExportadas, UnaImagenADosTamanosConservaElDeCadaFila) {
    QImage foto(40, 40, QImage::Format_RGB32);
    foto.fill(qRgb(20, 140, 90));
    Documento d;
    d.titulo = QStringLiteral("Tamaños");
    Pagina pg;
    for (int f = 0; f < 6; ++f) {
        const double y = 40 + 50 * f;
        pg.trazos.push_back(Texto(36, y, QStringLiteral("Fila %1").arg(f + 1)));
        Trazo t = Imagen(200, y, f % 2 ? 40 : 20, f % 2 ? 40 : 20, 0);
        t.imagen = foto;
        pg.trazos.push_back(t);
    }
    d.paginas.push_back(std::move(pg));
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("tamanos.xlsx"));
    ExporteDocumento(d, SalidaHoja, libro);
    static const QString guion = QStringLiteral(
        "import sys, zipfile, re\n"
        "d = zipfile.ZipFile(sys.argv[1]).read('xl/drawings/drawing1.xml').decode()\n"
        "for a in re.findall(r'<xdr:twoCellAnchor.*?</xdr:twoCellAnchor>', d):\n"
        "    f = re.search(r'<xdr:from>.*?<xdr:row>(\\d+)</xdr:row>', a).group(1)\n"
        "    t = re.search(r'<xdr:to>.*?<xdr:row>(\\d+)</xdr:row>', a).group(1)\n"
        "    print(f, t, re.search(r'<a:ext cx=\"(\\d+)\"', a).group(1))\n");
    int codigo = -1;
    const QStringList anclas =
        orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, libro}, &codigo).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(codigo, 0);
    ASSERT_EQ(anclas.size(), 6);
    for (int f = 0; f < 6; ++f) {
        const QStringList a = anclas[f].split(QLatin1Char(' '));
        ASSERT_EQ(a.size(), 3);
        EXPECT_EQ(a[0], a[1]) << f;   // within its row
        // 20 or 40 points at 96 pixels an inch, 9525 EMU a pixel
        EXPECT_NEAR(a[2].toDouble(), (f % 2 ? 40 : 20) * 96.0 / 72.0 * 9525, 9525 * 1.5) << f;
    }
    EXPECT_LT(anclas[0].section(QLatin1Char(' '), 0, 0).toInt(), anclas[5].section(QLatin1Char(' '), 0, 0).toInt());
}

namespace {

// A report of `paginas` pages, each with its own picture at a size of its
// own beside its first text, and a page's worth of texts under it (as a
// photo report of the catalogue has them): the picture of page n is
// coloured and sized by n (no two pages alike).
QRgb ColorFoto(int p) { return qRgb(p % 256, (p / 256) * 40, 77); }
QSize TamanoFoto(int p) { return QSize(24 + p % 53, 16 + p % 29); }

Documento FotosDistintas(int paginas) {
    Documento d;
    d.titulo = QStringLiteral("Fotos distintas");
    for (int p = 0; p < paginas; ++p) {
        Pagina pg;
        pg.trazos.push_back(Texto(36, 60, QStringLiteral("Foto %1").arg(p + 1)));
        Trazo t = Imagen(200, 60, TamanoFoto(p).width(), TamanoFoto(p).height(), 0);   // a point a pixel
        t.imagen = QImage(TamanoFoto(p), QImage::Format_RGB32);
        t.imagen.fill(ColorFoto(p));
        pg.trazos.push_back(t);
        for (int f = 1; f <= 39; ++f)
            pg.trazos.push_back(Texto(36, 120 + 14 * f, QStringLiteral("Dato %1 de la foto %2").arg(f).arg(p + 1)));
        d.paginas.push_back(std::move(pg));
    }
    return d;
}

}  // namespace

// A long report with a picture of its own on every page: each picture, read
// back from the workbook by other readers, is its page's and lies in the row
// of its page's text, at its size; the sheet is long enough that the
// distance of the last pictures from its top no longer fits 32 bits.
TEST(ImagenesExportadas, MilImagenesDistintasCadaUnaEnSuFila) {
    constexpr int Paginas = 1000;
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("distintas.xlsx"));
    ExporteDocumento(FotosDistintas(Paginas), SalidaHoja, libro);
    // For each picture placed, in order: the text of its row, its first
    // and last rows, its distance from the top and its height (EMU), and
    // its stored picture.
    static const QString guion = QStringLiteral(
        "import sys, zipfile, re, base64, posixpath, openpyxl\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
        "textos = {c.row - 1: c.value for fila in ws.iter_rows() for c in fila if isinstance(c.value, str) and c.value.startswith('Foto ')}\n"
        "rels = z.read('xl/drawings/_rels/drawing1.xml.rels').decode()\n"
        "destino = {}\n"
        "for r in re.findall(r'<Relationship [^>]*>', rels):\n"
        "    destino[re.search(r'Id=\"([^\"]+)\"', r).group(1)] = re.search(r'Target=\"([^\"]+)\"', r).group(1)\n"
        "d = z.read('xl/drawings/drawing1.xml').decode()\n"
        "for a in re.findall(r'<xdr:twoCellAnchor.*?</xdr:twoCellAnchor>', d):\n"
        "    desde = int(re.search(r'<xdr:from>.*?<xdr:row>(\\d+)</xdr:row>', a).group(1))\n"
        "    hasta = int(re.search(r'<xdr:to>.*?<xdr:row>(\\d+)</xdr:row>', a).group(1))\n"
        "    y = re.search(r'<a:off x=\"-?\\d+\" y=\"(-?\\d+)\"', a).group(1)\n"
        "    cy = re.search(r'<a:ext cx=\"\\d+\" cy=\"(\\d+)\"', a).group(1)\n"
        "    medio = posixpath.normpath(posixpath.join('xl/drawings', destino[re.search(r'r:embed=\"([^\"]+)\"', a).group(1)]))\n"
        "    print(textos.get(desde), desde, hasta, y, cy, base64.b64encode(z.read(medio)).decode(), sep='|')\n");
    int codigo = -1;
    const QStringList anclas = orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, libro}, &codigo)
                                   .trimmed()
                                   .split(QLatin1Char('\n'));
    ASSERT_EQ(codigo, 0);
    ASSERT_EQ(anclas.size(), Paginas);
    long long anterior = -1;
    for (int p = 0; p < Paginas; ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList a = anclas[p].split(QLatin1Char('|'));
        ASSERT_EQ(a.size(), 6);
        EXPECT_EQ(a[0], QStringLiteral("Foto %1").arg(p + 1));
        EXPECT_EQ(a[1], a[2]);   // within its row
        const long long y = a[3].toLongLong();
        EXPECT_GT(y, anterior);   // further down than the one before
        anterior = y;
        EXPECT_NEAR(a[4].toDouble(), TamanoFoto(p).height() * 96.0 / 72.0 * 9525, 9525 * 1.5);
        const QImage foto = QImage::fromData(QByteArray::fromBase64(a[5].toLatin1()), "PNG");
        EXPECT_EQ(foto.size(), TamanoFoto(p));
        EXPECT_EQ(foto.pixel(foto.width() / 2, foto.height() / 2), ColorFoto(p));
    }
    EXPECT_GT(anterior, 1LL << 32);
}
