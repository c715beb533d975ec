// The report's workbook as an office program reads it: every picture lies
// within its own row, whether the program writes the sheet's drawing from
// its own placements or hands each placement to the spreadsheet library
// (its own, slower placement, the one taken on a version of the library the
// program does not know).
#include "LectoresExternos.h"

#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "platform/libro/HojaXlsxwriter.h"

#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

using namespace orv::reportes;

namespace {

Trazo Texto(double x, double y, const QString& s, Trazo::Zona zona = Trazo::Zona::Cuerpo) {
    Trazo t;
    t.clase = Trazo::Clase::Texto;
    t.zona = zona;
    t.r = QRectF(x, y, 80, 12);
    t.letra = 9;
    t.texto = s;
    return t;
}

Trazo Imagen(double x, double y, double lado, const QImage& imagen) {
    Trazo t;
    t.clase = Trazo::Clase::Imagen;
    t.r = QRectF(x, y, lado, lado);
    t.imagen = imagen;
    return t;
}

QImage Color(QRgb c) {
    QImage i(40, 40, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

// Two sections over three pages; rows of pictures of many sizes (a
// picture taller than a line and one shorter), rows of wrapped text and
// plain rows between them, two columns of pictures.  Every row with a
// picture says so in its first cell ("Foto n"); the second column shows
// one picture object again and again and, on other rows, a copy of it that
// is another object with the same pixels.
Documento Fotos() {
    Documento d;
    d.titulo = QStringLiteral("Fotos");
    const QImage roja = Color(qRgb(200, 0, 0)), azul = Color(qRgb(0, 0, 200));
    int foto = 0;
    for (int p = 0; p < 3; ++p) {
        Pagina pg;
        pg.trazos.push_back(Texto(36, 20, p < 2 ? QStringLiteral("Sección uno") : QStringLiteral("Sección dos"), Trazo::Zona::Encabezado));
        double y = 50;
        for (int i = 0; i < 7; ++i) {
            if (i % 3 == 1) {
                Trazo t = Texto(36, y, QStringLiteral("una línea\notra línea\ny otra más"));
                t.r.setHeight(36);
                pg.trazos.push_back(t);
                y += 40;
                continue;
            }
            if (i == 6) {
                pg.trazos.push_back(Texto(36, y, QStringLiteral("Sin foto")));
                y += 16;
                continue;
            }
            const double lado = 8 + 17 * ((p * 7 + i) % 5);
            pg.trazos.push_back(Texto(36, y, QStringLiteral("Foto %1").arg(++foto)));
            pg.trazos.push_back(Imagen(120, y, lado, Color(qRgb(20 * i, 40 * p, 100))));
            pg.trazos.push_back(Imagen(300, y, 20, i % 2 ? azul : roja.copy()));
            y += lado + 10;
        }
        d.paginas.push_back(std::move(pg));
    }
    return d;
}

// For each picture: its anchor (from column, row and offsets; to column,
// row and offsets; size), the first cell of the row it starts in and that
// row's height, its distance from the sheet's left edge; then its distance
// from the top, and the one the rows above it (at their heights in whole
// pixels) and its two pixels into its row come to; last, whether the sheet
// keeps its strings apart (a sheet the library kept whole).
const QString GuionAnclas = QStringLiteral(
    "import sys, zipfile, openpyxl, xml.etree.ElementTree as ET\n"
    "z = zipfile.ZipFile(sys.argv[1])\n"
    "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
    "ns = {'xdr': 'http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing',\n"
    "      'a': 'http://schemas.openxmlformats.org/drawingml/2006/main'}\n"
    "raiz = ET.fromstring(z.read('xl/drawings/drawing1.xml'))\n"
    "alto = lambda f: ws.row_dimensions[f].height or ws.sheet_format.defaultRowHeight\n"
    "for an in raiz.findall('xdr:twoCellAnchor', ns):\n"
    "    d, h = an.find('xdr:from', ns), an.find('xdr:to', ns)\n"
    "    v = lambda e, n: int(e.find('xdr:' + n, ns).text)\n"
    "    ext, off = an.find('.//a:ext', ns), an.find('.//a:off', ns)\n"
    "    fila = v(d, 'row') + 1\n"
    "    arriba = (sum(int(4.0 / 3.0 * alto(f)) for f in range(1, fila)) + 2) * 9525\n"
    "    print(v(d, 'col'), v(d, 'colOff'), v(d, 'row'), v(d, 'rowOff'), v(h, 'col'), v(h, 'colOff'), v(h, 'row'),\n"
    "          v(h, 'rowOff'), ext.get('cx'), ext.get('cy'), ws.cell(fila, 1).value, alto(fila), off.get('x'), sep='|',\n"
    "          end='|%s|%d\\n' % (off.get('y'), arriba))\n"
    "print('compartidas' if 'xl/sharedStrings.xml' in z.namelist() else 'en linea')\n");

QStringList Anclas(const QString& libro) {
    int codigo = -1;
    const QString salida = orv::pruebas::SalidaDePython(GuionAnclas, libro, &codigo);
    EXPECT_EQ(codigo, 0) << salida.toStdString();
    return salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class ColocacionDeLaLibreria {
public:
    explicit ColocacionDeLaLibreria(bool forzada) { hojaxlsx::ColocacionDeLaLibreria() = forzada; }
    ~ColocacionDeLaLibreria() { hojaxlsx::ColocacionDeLaLibreria() = false; }
};

}  // namespace

TEST(LibroReporte, CadaImagenEnSuFilaConElDibujoPropioYConElDeLaLibreria) {
    QTemporaryDir dir;
    const QString propio = dir.filePath(QStringLiteral("propio.xlsx")), libreria = dir.filePath(QStringLiteral("libreria.xlsx"));
    ExporteDocumento(Fotos(), SalidaHoja, propio);
    {
        const ColocacionDeLaLibreria forzada(true);
        EXPECT_FALSE(hojaxlsx::DibujoPropio());
        ExporteDocumento(Fotos(), SalidaHoja, libreria);
    }
    const QStringList anclasPropio = Anclas(propio), anclasLibreria = Anclas(libreria);
    ASSERT_FALSE(anclasPropio.isEmpty());
    ASSERT_FALSE(anclasLibreria.isEmpty());
    // The fast path writes the sheet as it goes, the library keeps it whole.
    EXPECT_EQ(anclasPropio.back(), QStringLiteral("en linea"));
    EXPECT_EQ(anclasLibreria.back(), QStringLiteral("compartidas"));

    // Each in its own row, beside its label, the row tall enough, the
    // picture at its size; the same anchors both ways.  The program's own
    // drawing also gives each picture's distance from the sheet's top by
    // the rows' real heights (the library counts a sheet's rows at their
    // default height there unless that default was changed).
    auto anclas = [](const QStringList& l) {
        QStringList r;
        for (qsizetype k = 0; k + 1 < l.size(); ++k) r << l[k].section(QLatin1Char('|'), 0, 12);
        return r.join(QLatin1Char('\n')).toStdString();
    };
    for (const QStringList* l : {&anclasPropio, &anclasLibreria}) {
        SCOPED_TRACE(l == &anclasPropio ? "propio" : "libreria");
        ASSERT_EQ(l->size(), 2 * 12 + 1);
        for (qsizetype k = 0; k + 1 < l->size(); ++k) {
            const QStringList a = l->at(k).split(QLatin1Char('|'));
            ASSERT_EQ(a.size(), 15) << l->at(k).toStdString();
            SCOPED_TRACE(l->at(k).toStdString());
            EXPECT_EQ(a[2], a[6]);
            EXPECT_EQ(a[0], a[4]);
            EXPECT_TRUE(a[10].startsWith(QLatin1String("Foto ")));
            EXPECT_LE(a[7].toLongLong(), static_cast<long long>(a[11].toDouble() * 12700));
            EXPECT_LE(std::abs(a[7].toLongLong() - a[3].toLongLong() - a[9].toLongLong()), 1);
            if (l == &anclasPropio) {
                EXPECT_EQ(a[13], a[14]);
            }
        }
    }
    EXPECT_EQ(anclas(anclasPropio), anclas(anclasLibreria));
}

// Rows past the table keep a line's height, however tall the pictures'
// rows are; a text beside a picture stands in the middle of its row, the
// others at the top of theirs.
TEST(LibroReporte, LasFilasSinImagenDeUnaLineaYLosTextosJuntoAImagenesEnMedio) {
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("fotos.xlsx"));
    ExporteDocumento(Fotos(), SalidaHoja, libro);
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "alto = lambda f: ws.row_dimensions[f].height or ws.sheet_format.defaultRowHeight\n"
        "print(max(alto(f) for f in range(ws.max_row + 1, ws.max_row + 200)))\n"
        "for f in range(1, ws.max_row + 1):\n"
        "    c = ws.cell(f, 1)\n"
        "    if c.value: print(c.value.split()[0], c.alignment.vertical, alto(f))\n");
    int codigo = -1;
    const QStringList lineas = orv::pruebas::LineasDePython(guion, libro, &codigo);
    ASSERT_EQ(codigo, 0);
    ASSERT_GT(lineas.size(), 12);
    EXPECT_EQ(lineas[0].toDouble(), 15.0) << lineas[0].toStdString();
    int conImagen = 0;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        SCOPED_TRACE(lineas[i].toStdString());
        const QStringList l = lineas[i].split(QLatin1Char(' '));
        ASSERT_EQ(l.size(), 3);
        if (l[0] == QLatin1String("Foto")) ++conImagen;
        EXPECT_EQ(l[1], l[0] == QLatin1String("Foto") ? QStringLiteral("center") : QStringLiteral("top"));
        if (l[0] == QLatin1String("Sin") || l[0] == QLatin1String("Sección")) {
            EXPECT_EQ(l[2].toDouble(), 15.0);
        }
    }
    EXPECT_EQ(conImagen, 12);
}

// The sheet takes the report's title, cut after its last whole word within
// the 31 characters a sheet's name may have, and never after a word that
// joins others ("y", "en los"): the name reads as a name.
TEST(LibroReporte, ElNombreDeLaHojaSeCortaEntrePalabras) {
    const struct {
        const char* titulo;
        const char* hoja;
    } casos[] = {
        {"Resultados del Análisis y Diseño de la Red", "Resultados del Análisis"},
        {"Piezas Sanitarias en los Ramales de la Red", "Piezas Sanitarias"},
        {"Tabla de Unidades de Gasto y Gasto Probable", "Tabla de Unidades de Gasto"},
        {"Pérdidas y Presiones Disponible", "Pérdidas y Presiones Disponible"},      // 31: whole
        {"Pérdidas y Presiones Disponible en el Nodo", "Pérdidas y Presiones Disponible"},   // a word ends at 31
        {"Predimensionado  de  los   Ramales", "Predimensionado de los Ramales"},   // runs of blanks made one
        {"Electroencefalografistasdelhospital central", "Electroencefalografistasdelhosp"},   // no word fits
        {"Cómputos: Piezas/Conexiones [todas]", "Cómputos Piezas Conexiones"},
    };
    QTemporaryDir dir;
    QStringList libros;
    for (const auto& c : casos) {
        Documento d;
        d.titulo = QString::fromUtf8(c.titulo);
        Pagina pg;
        pg.trazos.push_back(Texto(36, 40, QStringLiteral("Renglón")));
        d.paginas.push_back(std::move(pg));
        libros << dir.filePath(QStringLiteral("libro%1.xlsx").arg(libros.size()));
        ExporteDocumento(d, SalidaHoja, libros.back());
    }
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "for r in sys.argv[1:]: print(openpyxl.load_workbook(r).sheetnames[0])\n");
    int codigo = -1;
    const QStringList nombres = orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), guion} + libros, &codigo)
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(codigo, 0);
    ASSERT_EQ(nombres.size(), static_cast<qsizetype>(std::size(casos)));
    for (std::size_t i = 0; i < std::size(casos); ++i) EXPECT_EQ(nombres[static_cast<qsizetype>(i)], QString::fromUtf8(casos[i].hoja)) << casos[i].titulo;
}

// A cell holds at most 32,767 characters (as the library counts them, one
// for a character beyond the first plane): a text of that length is held
// whole, read down its cells in order (a text taller than a row goes on
// over rows, each holding its own part); a longer one, which the library would leave out of its cell, fails
// the workbook with its reason, and the workbook under the name stays as
// it was.  On a page of rows and on a cover (a frame round its texts, laid
// out on a grid of its own) alike.
TEST(LibroReporte, UnTextoMasLargoQueUnaCeldaNoSeExportaYElLibroAnteriorQueda) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto pagina = [](const QString& texto) {
        Documento d;
        d.titulo = QStringLiteral("Largo");
        Pagina pg;
        pg.trazos.push_back(Texto(36, 40, texto));
        d.paginas.push_back(std::move(pg));
        return d;
    };
    const auto portada = [](const QString& texto) {
        Documento d;
        d.titulo = QStringLiteral("Portada");
        Pagina pg;
        Trazo marco;
        marco.clase = Trazo::Clase::Rectangulo;
        marco.conBorde = true;
        marco.grosor = 2;
        marco.r = QRectF(50, 50, 512, 692);
        pg.trazos.push_back(marco);
        Trazo t = Texto(70, 300, texto);
        t.r.setWidth(472);
        t.alinea = Alineacion::Centro;
        pg.trazos.push_back(t);
        t = Texto(70, 330, QStringLiteral("Caracas"));
        t.r.setWidth(472);
        pg.trazos.push_back(t);
        d.paginas.push_back(std::move(pg));
        return d;
    };
    const std::pair<const char*, std::function<Documento(const QString&)>> clases[] = {{"page", pagina}, {"cover", portada}};
    const QString entero = QString(32766, QChar(u'ñ')) + QString::fromUcs4(U"\U0001F600", 1);
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if isinstance(c.value, str) and c.value and set(c.value) <= set('\\u00f1\\U0001F600'):\n"
        "            sys.stdout.buffer.write(c.value.encode('utf-8'))\n");
    for (const auto& [clase, documento] : clases) {
        SCOPED_TRACE(clase);
        const QString libro = dir.filePath(QStringLiteral("largo-%1.xlsx").arg(QLatin1String(clase)));
        ExporteDocumento(documento(entero), SalidaHoja, libro);
        int codigo = -1;
        const QString leido = orv::pruebas::SalidaDePython(guion, libro, &codigo);
        ASSERT_EQ(codigo, 0);
        EXPECT_TRUE(leido == entero) << leido.size() << " caracteres leídos";

        QFile f(libro);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray antes = f.readAll();
        f.close();
        const std::pair<QString, int> largos[] = {{entero + QLatin1Char('x'), 32768}, {QString(40000, QLatin1Char('x')), 40000}};
        for (const auto& [largo, caracteres] : largos) {
            try {
                ExporteDocumento(documento(largo), SalidaHoja, libro);
                ADD_FAILURE() << "se exportó un texto de " << caracteres << " caracteres";
            } catch (const ErrorReporte& e) {
                EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("Un texto de %1 caracteres no cabe entero en una celda de la hoja de cálculo")
                                                     .arg(caracteres)))
                    << e.Mensaje().toStdString();
            }
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), antes);
            f.close();
        }
    }
}

// A short rule standing on its own inside a frame (a cover's rule under its
// texts) is drawn by the other flow formats as a line of their own; the
// spreadsheet of a report of more than one page lays its cover out in rows,
// where the rule is the border of the row above it, never lost.
TEST(LibroReporte, LaReglaSueltaDeUnaPortadaEntreOtrasPaginasQuedaComoBordeDeSuFila) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Documento d;
    d.titulo = QStringLiteral("Portada");
    Pagina portada;
    Trazo marco;
    marco.clase = Trazo::Clase::Rectangulo;
    marco.conBorde = true;
    marco.grosor = 2;
    marco.r = QRectF(50, 50, 512, 692);
    portada.trazos.push_back(marco);
    Trazo arriba = Texto(70, 300, QStringLiteral("ARRIBA"));
    arriba.r.setWidth(472);
    portada.trazos.push_back(arriba);
    Trazo regla;
    regla.clase = Trazo::Clase::Linea;
    regla.grosor = 1;
    regla.r = QRectF(QPointF(156, 330), QPointF(456, 330));
    portada.trazos.push_back(regla);
    Trazo abajo = Texto(70, 360, QStringLiteral("ABAJO"));
    abajo.r.setWidth(472);
    portada.trazos.push_back(abajo);
    d.paginas.push_back(std::move(portada));
    Pagina otra;
    otra.trazos.push_back(Texto(70, 60, QStringLiteral("SIGUIENTE")));
    d.paginas.push_back(std::move(otra));
    const QString libro = dir.filePath(QStringLiteral("portada.xlsx"));
    ExporteDocumento(d, SalidaHoja, libro);
    // The rows of the two texts, and the borders between them: the bottom
    // of the upper row or the top of the lower one (the frame is the top of
    // the first and the bottom of the last, and their sides).
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "filas = {c.value: c.row for row in ws.iter_rows() for c in row if c.value in ('ARRIBA', 'ABAJO')}\n"
        "print(filas.get('ARRIBA', 0), filas.get('ABAJO', 0))\n"
        "for row in ws.iter_rows(min_row=filas.get('ARRIBA', 1), max_row=filas.get('ABAJO', 1)):\n"
        "    for c in row:\n"
        "        if (c.border.bottom.style and c.row < filas['ABAJO']) or (c.border.top.style and c.row > filas['ARRIBA']):\n"
        "            print(c.coordinate)\n");
    int codigo = -1;
    const QStringList lineas = orv::pruebas::LineasDePython(guion, libro, &codigo);
    ASSERT_EQ(codigo, 0);
    ASSERT_FALSE(lineas.isEmpty());
    const QStringList filas = lineas.front().split(QLatin1Char(' '));
    ASSERT_EQ(filas.size(), 2);
    ASSERT_GT(filas[0].toInt(), 0) << "ARRIBA not in the sheet";
    ASSERT_GT(filas[1].toInt(), filas[0].toInt()) << "ABAJO not below ARRIBA";
    EXPECT_GT(lineas.size(), 1) << "no border between the two texts: the rule was lost (" << lineas.join(QLatin1Char(' ')).toStdString()
                                << ")";
}
