// The template reader: what a template declares, and the damaged templates
// it refuses with the engine's error (never a crash, never half a report).
#include "reports/motor/Plantilla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv::reportes;

namespace {

// A single template that holds one of each construct the first test reads back: a comment line,
// the report line, a colour field, two page sections and a table with heading and detail bands. In
// a text element the bar ends the attributes and starts the printed text, so the spaces and braces
// after it belong to the text.
const char* const Basica =
    "# a comment\n"
    "reporte titulo=\"Título con acento\" orientacion=horizontal\n"
    "color campo=DatosGenerales.FormatoColor\n"
    "seccion encabezado\n"
    "texto x=0 y=0 w=300 letra=12 negrita alinea=centro color=#375270 | Proyecto: {DatosGenerales.Proyecto}\n"
    "linea x=0 y=20 w=720 grosor=1\n"
    "seccion pie\n"
    "texto x=0 y=0 w=200 | Página {pagina} de {paginas}\n"
    "tabla Filas orden=Numero\n"
    "cabecera alto=14\n"
    "texto x=0 w=100 | Nombre\n"
    "detalle alto=12\n"
    "texto x=0 w=100 ajuste | {Nombre}\n"
    "texto x=100 w=60 alinea=derecha cero=blanco | {Valor:#,##0.00}\n"
    "linea x=0 y=12 w=160 si=Final\n"
    "fin\n";

}  // namespace

TEST(PlantillaReporte, LeeSeccionesTablasYAtributos) {
    const auto p = Plantilla::LeerTexto(QString::fromUtf8(Basica), QStringLiteral("Basica.rpt"), QString());
    EXPECT_EQ(p->titulo, QStringLiteral("Título con acento"));
    EXPECT_TRUE(p->horizontal);
    EXPECT_EQ(p->campoColor, QStringLiteral("DatosGenerales.FormatoColor"));
    // The sizes are asserted, not just expected, because the lines below index into these vectors.
    ASSERT_EQ(p->encabezado.elementos.size(), 2u);
    const Elemento& t = p->encabezado.elementos[0];
    EXPECT_EQ(t.texto, QStringLiteral("Proyecto: {DatosGenerales.Proyecto}"));
    EXPECT_TRUE(t.negrita);
    EXPECT_EQ(t.alinea, Alineacion::Centro);
    EXPECT_EQ(t.color, qRgb(0x37, 0x52, 0x70));
    // The height comes from the lowest element: the rule at y=20 gives 20, and its thickness of 1
    // adds nothing.
    EXPECT_DOUBLE_EQ(p->encabezado.Alto(), 20.0);
    ASSERT_EQ(p->tablas.size(), 1u);
    EXPECT_EQ(p->tablas[0].nombre, QStringLiteral("Filas"));
    EXPECT_EQ(p->tablas[0].orden, QStringLiteral("Numero"));
    // Two texts and the rule; the heading's own text must not be counted among the detail's
    // elements.
    ASSERT_EQ(p->tablas[0].detalle.elementos.size(), 3u);
    EXPECT_TRUE(p->tablas[0].detalle.elementos[0].ajuste);
    EXPECT_TRUE(p->tablas[0].detalle.elementos[1].ceroBlanco);
    EXPECT_EQ(p->tablas[0].detalle.elementos[2].si, QStringLiteral("Final"));
    // The order counts here: the table declared with "tabla" comes first, though DatosGenerales is
    // mentioned earlier in the template. DatosGenerales is mentioned twice but listed once, and
    // marks without a dot, such as {pagina} or {Nombre}, add no table.
    EXPECT_EQ(p->Tablas(), (QStringList{QStringLiteral("Filas"), QStringLiteral("DatosGenerales")}));
}

TEST(PlantillaReporte, MarcasConTablaCampoYPatron) {
    // The literal " y " yields no mark. In {C:#,##0.00} the colon ends the field name, so the dot
    // of the pattern is not taken for the one that parts table from field, as in {A.B}.
    const auto m = MarcasDe(QStringLiteral("{A.B} y {C:#,##0.00} {pagina}"));
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].tabla, QStringLiteral("A"));
    EXPECT_EQ(m[0].campo, QStringLiteral("B"));
    EXPECT_EQ(m[1].campo, QStringLiteral("C"));
    EXPECT_EQ(m[1].patron, QStringLiteral("#,##0.00"));
    EXPECT_EQ(m[2].campo, QStringLiteral("pagina"));
}

TEST(PlantillaReporte, PlantillasDanadasDanElErrorDelMotor) {
    struct Caso {
        const char* texto;
        const char* motivo;
    };
    // Each reason is a fragment of the expected description, so a case fails if its template is
    // refused for something else.
    const Caso casos[] = {
        {"seccion encabezado\ntexto x=0 w=10 | a\n", "falta la línea"},
        {"reporte\nseccion otra\n", "sección desconocida"},
        {"reporte\nseccion inicio\ntexto x=0 | sin ancho\n", "falta el ancho"},
        {"reporte\nseccion inicio\ntexto x=0 w=10 sin texto\n", "falta el texto"},
        {"reporte\nseccion inicio\ntexto x=abc w=10 | a\n", "valor de x"},
        {"reporte\nseccion inicio\ntexto x=0 w=10 color=rojo | a\n", "color no válido"},
        {"reporte\nseccion inicio\ntexto x=0 w=10 | {Campo mal}\n", "campo no válido"},
        {"reporte\nseccion inicio\ntexto x=0 w=10 | {Abierta\n", "llaves"},
        {"reporte\ntabla T\ndetalle\n", "sin \"fin\""},
        {"reporte\ntabla T;DROP\nfin\n", "nombre de tabla"},
        {"reporte\ntexto x=0 w=10 | suelto\n", "fuera de una sección"},
        {"reporte\nsubreporte ../otro.rpt\n", "subreporte no válido"},
        {"reporte\nsubreporte NoExiste.rpt\n", "No se encuentra"},
        {"reporte\nmisterio\n", "palabra desconocida"},
        {"reporte\nseccion inicio\nimagen x=0 w=10 h=10 | Foto {Foto}\n", "un solo campo"},
        {"reporte\nseccion inicio\nimagen x=0 w=10 h=10 | {A} {B}\n", "un solo campo"},
        {"reporte\nseccion inicio\nimagen x=0 w=10 | {Foto}\n", "tamaño de la imagen"},
    };
    for (const Caso& c : casos) {
        try {
            // The folder is where subreports are looked for; the NoExiste.rpt case needs that name
            // to be absent from it.
            Plantilla::LeerTexto(QString::fromUtf8(c.texto), QStringLiteral("X.rpt"), QDir::tempPath());
            // A non-fatal failure, so the remaining cases still run after a template is wrongly
            // accepted.
            ADD_FAILURE() << "accepted: " << c.texto;
        } catch (const ErrorReporte& e) {
            EXPECT_TRUE(e.Descripcion().contains(QString::fromUtf8(c.motivo))) << e.Descripcion().toStdString();
            EXPECT_TRUE(e.Numero() == ErrorFormatoReporte || e.Numero() == ErrorArchivoReporte);
            EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("Error Número: ")));
            EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("\nDescripción: ")));
        }
    }
}

TEST(PlantillaReporte, ArchivoFaltanteOBinarioSeRechaza) {
    QTemporaryDir dir;
    try {
        Plantilla::Leer(dir.filePath(QStringLiteral("Falta.rpt")));
        ADD_FAILURE();
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.Numero(), ErrorArchivoReporte);
    }
    QFile f(dir.filePath(QStringLiteral("Binario.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the first byte is zero: without it the array would end there and
    // the file would be empty. Four bytes plus the seven letters of "reporte" make 11.
    f.write(QByteArray("\x00\xff\xfe\x01reporte", 11));
    // Closing flushes the buffered bytes to disk before the reader opens the same path.
    f.close();
    EXPECT_THROW(Plantilla::Leer(f.fileName()), ErrorReporte);
}

TEST(PlantillaReporte, SubreportesDeLaMismaCarpeta) {
    QTemporaryDir dir;
    // The file closes when the lambda returns, so each template is complete before it is read. A
    // failed assertion inside leaves only the lambda, not the test.
    auto escribir = [&](const char* nombre, const char* texto) {
        QFile f(dir.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    escribir("Hijo.rpt", "reporte titulo=Hijo\ntabla B\ndetalle\ntexto x=0 w=10 | {X}\nfin\n");
    escribir("Padre.rpt", "reporte titulo=Padre\nsubreporte Hijo.rpt\n");
    // A template that includes itself: the reader has to notice the cycle and throw instead of
    // descending without end.
    escribir("Ciclo.rpt", "reporte\nsubreporte Ciclo.rpt\n");
    const auto p = Plantilla::Leer(dir.filePath(QStringLiteral("Padre.rpt")));
    ASSERT_EQ(p->subreportes.size(), 1u);
    EXPECT_EQ(p->subreportes[0]->Tablas(), QStringList{QStringLiteral("B")});
    EXPECT_THROW(Plantilla::Leer(dir.filePath(QStringLiteral("Ciclo.rpt"))), ErrorReporte);
}
