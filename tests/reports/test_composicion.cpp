// The layout of a report on Letter pages, checked on its model: how many
// pages, where each band lands, the texts with their fields, page numbers,
// repeated table headers, colour switch, wrapped and shrunk texts, and the
// errors of tables that cannot be read.
#include "BasePrueba.h"

#include "platform/Entorno.h"
#include "reports/motor/Composicion.h"
#include "reports/motor/ComposicionMedida.h"
#include "reports/motor/Pintura.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <cmath>

using namespace orv::reportes;

namespace {

std::vector<const Trazo*> Textos(const Pagina& pg, const QString& texto) {
    std::vector<const Trazo*> r;
    for (const Trazo& t : pg.trazos)
        if (t.clase == Trazo::Clase::Texto && t.texto == texto) r.push_back(&t);
    return r;
}

class Composicion : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        base_ = dir_.filePath(QStringLiteral("Trabajo.mdb"));
    }
    QTemporaryDir dir_;
    QString base_;
};

}  // namespace

TEST_F(Composicion, PaginasCartaConEncabezadoPieYCabeceraRepetida) {
    ASSERT_TRUE(orv::pruebas::CreeBase(base_, 120));
    auto r = orv::pruebas::ReportePrueba(base_);
    const Documento& d = r->Paginas();
    // Body: 792 - 2*36 - header 34 - footer 12 = 674 pt; 20 + 14 + 12 * n ...
    ASSERT_EQ(d.paginas.size(), 3u);
    for (std::size_t k = 0; k < d.paginas.size(); ++k) {
        const Pagina& pg = d.paginas[k];
        EXPECT_FALSE(pg.horizontal);
        EXPECT_DOUBLE_EQ(pg.Ancho(), 612.0);
        EXPECT_DOUBLE_EQ(pg.Alto(), 792.0);
        const QString numero = QStringLiteral("Página %1 de 3").arg(k + 1);
        ASSERT_EQ(Textos(pg, numero).size(), 1u) << k;
        EXPECT_DOUBLE_EQ(Textos(pg, numero)[0]->r.top(), 792.0 - 36.0 - 12.0);
        const auto titulo = Textos(pg, QStringLiteral("PRUEBA: Edificio Ñandú – Camión"));
        ASSERT_EQ(titulo.size(), 1u);
        EXPECT_DOUBLE_EQ(titulo[0]->r.top(), 38.0);
        EXPECT_EQ(titulo[0]->zona, Trazo::Zona::Encabezado);
        // The table header stands at the top of the body of every page.
        const auto cab = Textos(pg, QStringLiteral("Descripción"));
        ASSERT_EQ(cab.size(), 1u);
        EXPECT_DOUBLE_EQ(cab[0]->r.top(), k == 0 ? 36.0 + 34.0 + 20.0 : 36.0 + 34.0);
        EXPECT_DOUBLE_EQ(cab[0]->r.left(), 36.0 + 60.0);
        // Nothing of the body crosses the footer.
        for (const Trazo& t : pg.trazos) {
            if (t.zona == Trazo::Zona::Cuerpo) {
                EXPECT_LE(t.r.bottom(), 792.0 - 36.0 - 12.0 + 0.01);
            }
        }
    }
    EXPECT_EQ(Textos(d.paginas[0], QStringLiteral("Inicio del reporte")).size(), 1u);
    EXPECT_TRUE(Textos(d.paginas[1], QStringLiteral("Inicio del reporte")).empty());
    // Rows in the order of Numero, one after the other, 12 points apart.
    const auto f1 = Textos(d.paginas[0], QStringLiteral("Fila 1"));
    const auto f3 = Textos(d.paginas[0], QStringLiteral("Fila 3"));
    ASSERT_EQ(f1.size(), 1u);
    ASSERT_EQ(f3.size(), 1u);
    EXPECT_DOUBLE_EQ(f1[0]->r.top(), 36.0 + 34.0 + 20.0 + 14.0);
    EXPECT_DOUBLE_EQ(f3[0]->r.top() - f1[0]->r.top(), 24.0);
    // The closing band after the last row, on the last page.
    EXPECT_EQ(Textos(d.paginas[2], QStringLiteral("Fin de la tabla")).size(), 1u);
    EXPECT_EQ(Textos(d.paginas[2], QStringLiteral("Fila 120")).size(), 1u);
}

TEST_F(Composicion, FormatosCerosEnBlancoLineasCondicionadasYNumeros) {
    ASSERT_TRUE(orv::pruebas::CreeBase(base_, 10));
    auto r = orv::pruebas::ReportePrueba(base_);
    const Pagina& pg = r->Paginas().paginas.at(0);
    const auto valor3 = Textos(pg, QStringLiteral("4.50"));
    ASSERT_EQ(valor3.size(), 1u);
    EXPECT_TRUE(valor3[0]->esNumero);
    EXPECT_DOUBLE_EQ(valor3[0]->valor, 4.5);
    EXPECT_EQ(valor3[0]->decimales, 2);
    EXPECT_EQ(valor3[0]->alinea, Alineacion::Derecha);
    // Row 2 holds 0: its value cell is blank.
    const auto fila2 = Textos(pg, QStringLiteral("Fila 2"));
    ASSERT_EQ(fila2.size(), 1u);
    for (const Trazo& t : pg.trazos) {
        if (t.clase == Trazo::Clase::Texto && t.r.top() == fila2[0]->r.top() && t.r.left() == 36.0 + 260.0) {
            EXPECT_TRUE(t.texto.isEmpty());
        }
    }
    // A line under rows 5 and 10 only.
    int lineas = 0;
    for (const Trazo& t : pg.trazos)
        if (t.clase == Trazo::Clase::Linea && t.zona == Trazo::Zona::Cuerpo) ++lineas;
    EXPECT_EQ(lineas, 2);
}

TEST_F(Composicion, SinColorTodoEnNegroYSinFondos) {
    ASSERT_TRUE(orv::pruebas::CreeBase(base_, 3, false));
    auto r = orv::pruebas::ReportePrueba(base_);
    for (const Trazo& t : r->Paginas().paginas.at(0).trazos) {
        EXPECT_FALSE(t.conFondo);
        EXPECT_EQ(t.color & 0xFFFFFF, 0u);
    }
    ASSERT_TRUE(orv::pruebas::CreeBase(dir_.filePath(QStringLiteral("Color.mdb")), 3, true));
    auto c = orv::pruebas::ReportePrueba(dir_.filePath(QStringLiteral("Color.mdb")));
    const auto titulo = Textos(c->Paginas().paginas.at(0), QStringLiteral("PRUEBA: Edificio Ñandú – Camión"));
    ASSERT_EQ(titulo.size(), 1u);
    EXPECT_EQ(titulo[0]->color & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(Composicion, TextoLargoSeAjustaOSeReduceSinCortarse) {
    ASSERT_TRUE(orv::pruebas::CreeBase(base_, 0));
    const QString largo = QStringLiteral("Lavamanos de pedestal con grifería monomando y desagüe automático cromado");
    const auto p = Plantilla::LeerTexto(
        QStringLiteral("reporte\nseccion inicio\n"
                       "texto x=0 y=0 w=90 h=12 ajuste | %1\n"
                       "texto x=0 y=20 w=90 h=12 letra=9 | %1\n"
                       "texto x=100 y=0 w=90 h=12 | siguiente\n"
                       "texto x=0 y=60 w=90 h=12 letra=9 | %2\n").arg(largo, QStringLiteral("Lavamanos con pedestal")),
        QStringLiteral("Largo.rpt"), QString());
    Reporte r(p);
    const Pagina& pg = r.Paginas().paginas.at(0);
    ASSERT_GE(pg.trazos.size(), 3u);
    const Trazo& ajustado = pg.trazos[0];
    EXPECT_TRUE(ajustado.texto.contains(QLatin1Char('\n')));
    EXPECT_EQ(QString(ajustado.texto).replace(QLatin1Char('\n'), QLatin1Char(' ')), largo);
    EXPECT_GT(ajustado.r.height(), 12.0);
    for (const QString& l : ajustado.texto.split(QLatin1Char('\n')))
        EXPECT_LE(AnchoTexto(l, ajustado.letra, false), 90.0 - 4.0);
    // Far too wide for a smaller size: wrapped as well.
    const Trazo& envuelto = pg.trazos[1];
    EXPECT_EQ(QString(envuelto.texto).replace(QLatin1Char('\n'), QLatin1Char(' ')), largo);
    EXPECT_FLOAT_EQ(envuelto.letra, 9.0f);
    // A little too wide: one line in a smaller size.
    const Trazo& reducido = pg.trazos[3];
    EXPECT_EQ(reducido.texto, QStringLiteral("Lavamanos con pedestal"));
    EXPECT_LT(reducido.letra, 9.0f);
    EXPECT_GE(reducido.letra, 9.0f * 0.7f);
    EXPECT_LE(AnchoTexto(reducido.texto, reducido.letra, false), 90.0 - 4.0 + 0.01);
}

TEST_F(Composicion, TablasQueNoSePuedenLeerDanElErrorDelMotor) {
    ASSERT_TRUE(orv::pruebas::CreeBase(base_, 2));
    {   // never pointed at a database
        Reporte r(Plantilla::LeerTexto(QString::fromUtf8(orv::pruebas::PlantillaPrueba()), QStringLiteral("P.rpt"), QString()));
        try {
            r.Paginas();
            ADD_FAILURE();
        } catch (const ErrorReporte& e) {
            EXPECT_EQ(e.Numero(), ErrorUbicacionTabla);
        }
    }
    {   // a database that is not there
        auto r = orv::pruebas::ReportePrueba(dir_.filePath(QStringLiteral("NoExiste.mdb")));
        try {
            r->Paginas();
            ADD_FAILURE();
        } catch (const ErrorReporte& e) {
            EXPECT_EQ(e.Numero(), ErrorBaseDatos);
        }
    }
    {   // a table or a field the database lacks
        const auto p = Plantilla::LeerTexto(
            QStringLiteral("reporte\ntabla Filas\ndetalle\ntexto x=0 w=50 | {NoHay}\nfin\n"), QStringLiteral("C.rpt"), QString());
        Reporte r(p);
        r.UbicarTablas(base_);
        EXPECT_THROW(r.Paginas(), ErrorReporte);
        Reporte t(Plantilla::LeerTexto(QStringLiteral("reporte\ntabla Otra\nfin\n"), QStringLiteral("T.rpt"), QString()));
        t.UbicarTablas(base_);
        try {
            t.Paginas();
            ADD_FAILURE();
        } catch (const ErrorReporte& e) {
            EXPECT_EQ(e.Numero(), ErrorTablaReporte);
        }
    }
}

TEST_F(Composicion, TablaVaciaDaUnaPaginaConCabeceraYCierre) {
    ASSERT_TRUE(orv::pruebas::CreeBase(base_, 0));
    auto r = orv::pruebas::ReportePrueba(base_);
    const Documento& d = r->Paginas();
    ASSERT_EQ(d.paginas.size(), 1u);
    EXPECT_EQ(Textos(d.paginas[0], QStringLiteral("Descripción")).size(), 1u);
    EXPECT_EQ(Textos(d.paginas[0], QStringLiteral("Fin de la tabla")).size(), 1u);
    EXPECT_EQ(Textos(d.paginas[0], QStringLiteral("Página 1 de 1")).size(), 1u);
}

TEST_F(Composicion, ImagenDeCadaFilaYCampoSinImagen) {
    ASSERT_TRUE(orv::pruebas::CreeBase(base_, 0));
    {
        orv::Conexion c;
        ASSERT_TRUE(c.Abrir(base_));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE Fotos (Clave INTEGER, Foto BLOB)")));
        QImage roja(40, 20, QImage::Format_RGB32);
        roja.fill(Qt::red);
        QByteArray bmp;
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(roja.save(&b, "BMP"));
        // A picture, no picture, and bytes that are no picture.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Fotos VALUES (1, ?1)"), {bmp}));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Fotos VALUES (2, NULL)")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Fotos VALUES (3, ?1)"), {QByteArray("BM basura")}));
    }
    Reporte r(Plantilla::LeerTexto(QStringLiteral("reporte\n"
                                                  "tabla Fotos orden=Clave\n"
                                                  "detalle alto=50\n"
                                                  "texto x=0 w=40 | {Clave}\n"
                                                  "imagen x=60 y=5 w=80 h=40 | {Foto}\n"
                                                  "fin\n"),
                                   QStringLiteral("Fotos.rpt"), QString()));
    r.UbicarTablas(base_);
    const Documento& d = r.Paginas();
    ASSERT_EQ(d.paginas.size(), 1u);
    std::vector<const Trazo*> imagenes;
    for (const Trazo& t : d.paginas[0].trazos)
        if (t.clase == Trazo::Clase::Imagen) imagenes.push_back(&t);
    ASSERT_EQ(imagenes.size(), 3u);
    EXPECT_FALSE(imagenes[0]->imagen.isNull());
    EXPECT_EQ(imagenes[0]->imagen.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(imagenes[0]->r, QRectF(36 + 60, 36 + 5, 80, 40));
    EXPECT_TRUE(imagenes[1]->imagen.isNull());
    EXPECT_TRUE(imagenes[2]->imagen.isNull());
    EXPECT_DOUBLE_EQ(imagenes[1]->r.top() - imagenes[0]->r.top(), 50.0);
    // Painted fitted in its box: the picture is twice as wide as high, so
    // it fills the 80 x 40 box; the page around stays white.
    const QImage pagina = ImagenPagina(d.paginas[0], 72);
    EXPECT_EQ(pagina.pixelColor(36 + 100, 36 + 25), QColor(Qt::red));
    EXPECT_EQ(pagina.pixelColor(36 + 100, 36 + 75), QColor(Qt::white));
}

// The widths the layout gives its texts are those the font engine gives,
// to the last bit, for every size and style the templates use, including
// texts the quick sum of advances leaves to the engine.
TEST(AnchoDeTextos, IgualAlDelMotorDeFuentes) {
    QImage lienzo(4, 4, QImage::Format_ARGB32);
    lienzo.setDotsPerMeterX(2835);
    lienzo.setDotsPerMeterY(2835);
    QString latin1;
    for (char16_t u = 0x20; u < 0x100; ++u)
        if (QChar(u).isPrint()) latin1 += QChar(u);
    const QString textos[] = {
        QString(), QStringLiteral("0"), QStringLiteral("1,234,567.890"), QStringLiteral("-0.125"),
        QStringLiteral("Pérdidas (m)"), QStringLiteral("ANÁLISIS DE LA RED DE ACUEDUCTOS"),
        QStringLiteral("EST-NORTE  ·  Ingeniería Pérez"), QStringLiteral("Edificio Ñandú – Camión"),   // en dash: not Latin-1
        QStringLiteral("A\tB"), QStringLiteral("ﬁn ligadura"), latin1,
    };
    for (const double letra : {7.5, 8.0, 8.5, 9.5, 12.5, 5.25})
        for (const bool negrita : {false, true})
            for (const bool cursiva : {false, true}) {
                QFont f(QString::fromLatin1(FamiliaReportes));
                f.setPointSizeF(letra);
                f.setBold(negrita);
                f.setItalic(cursiva);
                f.setHintingPreference(QFont::PreferNoHinting);
                f.setKerning(false);
                f.setStyleStrategy(QFont::PreferNoShaping);
                const QFontMetricsF fm(f, &lienzo);
                for (const QString& t : textos)
                    EXPECT_EQ(AnchoTexto(t, letra, negrita, cursiva), fm.horizontalAdvance(t))
                        << t.toStdString() << " " << letra << (negrita ? " negrita" : "") << (cursiva ? " cursiva" : "");
            }
}

// A table's header that would end a page with no row under it starts the
// next page with its first row.
TEST_F(Composicion, CabeceraNoQuedaSolaAlPieDeLaPagina) {
    ASSERT_TRUE(orv::pruebas::CreeBase(base_, 3));
    const char* plantilla = "reporte titulo=\"Cabecera\" orientacion=vertical\n"
                            "seccion inicio\n"
                            "rect x=0 y=0 w=540 h=%1\n"
                            "tabla Filas orden=Numero\n"
                            "cabecera alto=14\n"
                            "texto x=0 w=100 h=14 negrita | Número\n"
                            "detalle alto=12\n"
                            "texto x=0 w=100 h=12 | {Nombre}\n"
                            "fin\n";
    // Body from 36 to 756 pt: after 700 pt the header fits (750) and a row
    // does not (762); after 690 pt both fit (740, 752).
    for (const int inicio : {700, 690}) {
        Reporte r(Plantilla::LeerTexto(QString::fromUtf8(plantilla).arg(inicio), QStringLiteral("Cabecera.rpt"), QString()));
        r.UbicarTablas(base_);
        const Documento& d = r.Paginas();
        ASSERT_EQ(d.paginas.size(), 2u) << inicio;
        const std::size_t primera = inicio == 700 ? 1 : 0;   // page of the header with the first row
        if (inicio == 700) {
            EXPECT_TRUE(Textos(d.paginas[0], QStringLiteral("Número")).empty());
        }
        const auto cab = Textos(d.paginas[primera], QStringLiteral("Número"));
        const auto fila = Textos(d.paginas[primera], QStringLiteral("Fila 1"));
        ASSERT_EQ(cab.size(), 1u) << inicio;
        ASSERT_EQ(fila.size(), 1u) << inicio;
        EXPECT_DOUBLE_EQ(fila[0]->r.top() - cab[0]->r.top(), 14.0) << inicio;
    }
}

namespace {

// A header with a field that wraps (`ajuste largo=150`), a date beside it
// and a rule under it, over a table of `filas` rows.
const char* const PlantillaEncabezadoLargo =
    "reporte titulo=\"Encabezado\" orientacion=vertical\n"
    "seccion encabezado\n"
    "rect x=0 y=0 w=540 h=20 fondo=#375270\n"
    "texto x=0 y=24 w=300 letra=8.5 ajuste largo=150 | Proyecto: {DatosGenerales.Proyecto}\n"
    "texto x=300 y=24 w=240 letra=8.5 alinea=derecha | Fecha: {DatosGenerales.Fecha}\n"
    "texto x=0 y=37 w=300 letra=8.5 | Debajo del proyecto\n"
    "linea x=0 y=52 w=540 grosor=1\n"
    "rect x=0 y=56 w=540 h=0\n"
    "seccion pie\n"
    "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
    "tabla Filas orden=Numero\n"
    "cabecera alto=14\n"
    "texto x=0 w=100 h=14 negrita | Número\n"
    "detalle alto=12\n"
    "texto x=0 w=100 h=12 | {Nombre}\n"
    "fin\n";

const Trazo* TextoQueEmpieza(const Pagina& pg, const QString& inicio) {
    for (const Trazo& t : pg.trazos)
        if (t.clase == Trazo::Clase::Texto && t.texto.startsWith(inicio)) return &t;
    return nullptr;
}

}  // namespace

// A field of the page header takes the lines it needs, up to the length its
// data box accepts, on every page; what stands under it in the header moves
// down, and the body of each page starts under the grown header and still
// stops at the footer, so the rows go on over more pages.
TEST_F(Composicion, EncabezadoCreceConSuCampoYElCuerpoVaDebajo) {
    const QString palabras = QStringLiteral("Edificio Residencial Torre Norte - Servicios Generales, Conserjería y Áreas Comunes ");
    const QString largo150 = palabras.repeated(3).left(150);
    ASSERT_NE(largo150.back(), QLatin1Char(' '));
    struct Caso {
        QString nombre;
        QString impreso;   // the header's text, its lines joined by blanks
        bool crece;
    };
    const Caso casos[] = {
        {QStringLiteral("Quinta Las Rosas"), QStringLiteral("Proyecto: Quinta Las Rosas"), false},
        {largo150, QStringLiteral("Proyecto: ") + largo150, true},
        {QString(QStringLiteral("W")).repeated(150), QStringLiteral("Proyecto: ") + QString(QStringLiteral("W")).repeated(150), true},
        // Longer than the data screen takes (a file from elsewhere): its
        // first 150 characters, and the mark.
        {palabras.repeated(6), QStringLiteral("Proyecto: ") + palabras.repeated(6).left(150) + QStringLiteral("…"), true},
    };
    std::size_t filasCorto = 0;
    for (const Caso& c : casos) {
        ASSERT_TRUE(orv::pruebas::CreeBase(base_, 150));
        {
            orv::Conexion cx;
            ASSERT_TRUE(cx.Abrir(base_));
            ASSERT_TRUE(cx.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET Proyecto = ?1"), {c.nombre}));
        }
        Reporte r(Plantilla::LeerTexto(QString::fromUtf8(PlantillaEncabezadoLargo), QStringLiteral("Encabezado.rpt"), QString()));
        r.UbicarTablas(base_);
        const Documento& d = r.Paginas();
        ASSERT_GE(d.paginas.size(), 2u);
        // Fewer rows on a page under a taller header.
        std::size_t filas = 0;
        for (const Trazo& t : d.paginas[0].trazos) filas += t.texto.startsWith(QStringLiteral("Fila ")) ? 1 : 0;
        if (!c.crece) filasCorto = filas;
        else EXPECT_LT(filas, filasCorto) << c.nombre.left(20).toStdString();
        double altoEncabezado = -1;
        for (std::size_t k = 0; k < d.paginas.size(); ++k) {
            const Pagina& pg = d.paginas[k];
            const Trazo* proyecto = TextoQueEmpieza(pg, QStringLiteral("Proyecto:"));
            const Trazo* debajo = TextoQueEmpieza(pg, QStringLiteral("Debajo del proyecto"));
            ASSERT_TRUE(proyecto && debajo) << k;
            // Lines broken at blanks; a name without blanks where it must
            // be, each piece but the last with the continuation mark.
            if (c.nombre.contains(QLatin1Char(' '))) {
                EXPECT_EQ(QString(proyecto->texto).replace(QLatin1Char('\n'), QLatin1Char(' ')), c.impreso);
            } else {
                const QStringList lineas = proyecto->texto.split(QLatin1Char('\n'));
                EXPECT_EQ(lineas.front(), QStringLiteral("Proyecto:"));
                for (qsizetype i = 1; i + 1 < lineas.size(); ++i)
                    EXPECT_TRUE(lineas[i].endsWith(QChar(0x2010))) << lineas[i].toStdString();
                EXPECT_EQ(QString(proyecto->texto).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).remove(QChar(0x2010)),
                          QString(c.impreso).remove(QLatin1Char(' ')));
            }
            EXPECT_EQ(proyecto->texto.contains(QLatin1Char('\n')), c.crece);
            for (const QString& l : proyecto->texto.split(QLatin1Char('\n')))
                EXPECT_LE(AnchoTexto(l, proyecto->letra, false), 300.0 - 4.0 + 0.01);
            EXPECT_FLOAT_EQ(proyecto->letra, 8.5f);
            // Under the project: the next line of the header, its rule,
            // then the body.
            EXPECT_GE(debajo->r.top(), proyecto->r.bottom() - 0.01) << k;
            double fondoEncabezado = 0, arribaCuerpo = 1e9;
            for (const Trazo& t : pg.trazos) {
                const double arriba = std::min(t.r.top(), t.r.bottom()), abajo = std::max(t.r.top(), t.r.bottom());
                if (t.zona == Trazo::Zona::Encabezado) fondoEncabezado = std::max(fondoEncabezado, abajo);
                if (t.zona == Trazo::Zona::Cuerpo) {
                    arribaCuerpo = std::min(arribaCuerpo, arriba);
                    EXPECT_LE(abajo, 792.0 - 36.0 - 12.0 + 0.01) << k;
                }
                if (t.clase == Trazo::Clase::Linea && t.zona == Trazo::Zona::Encabezado) {
                    EXPECT_GE(t.r.top(), debajo->r.bottom() - 0.01) << k;
                }
            }
            EXPECT_GE(arribaCuerpo, fondoEncabezado - 0.01) << k;
            // The table's header opens the body of every page, where the
            // grown header ends: the same place on each page.
            const auto cab = Textos(pg, QStringLiteral("Número"));
            ASSERT_EQ(cab.size(), 1u) << k;
            if (altoEncabezado < 0) altoEncabezado = cab[0]->r.top();
            EXPECT_DOUBLE_EQ(cab[0]->r.top(), altoEncabezado) << k;
            if (!c.crece) {
                EXPECT_DOUBLE_EQ(cab[0]->r.top(), 36.0 + 56.0);
            }
        }
    }
}

// A text of a table cell too wide for its box breaks only between words: a
// word (a node label) is set smaller until it fits whole, never below a
// legible 6 points; a word that does not fit even then is broken at that
// size after the last of its own hyphens that fits the line, and only
// where none does with the continuation mark at the end of the piece, so
// that its pieces never read as words of their own.
TEST_F(Composicion, PalabraDeUnaCeldaNoSeParte) {
    ASSERT_TRUE(orv::pruebas::CreeBase(base_, 0));
    const QChar marca(0x2010);
    enum class Corte { Ninguno, Marca, Guion, Ambos };   // how its pieces end
    struct Caso {
        QString texto;
        double ancho;
        Corte corte;
    };
    const Caso casos[] = {
        {QStringLiteral("CONSERJERIA"), 60, Corte::Ninguno},
        {QStringLiteral("SALA DE CONSERJERIA"), 60, Corte::Ninguno},
        {QStringLiteral("ESTACIONAMIENTO SOTANO"), 80, Corte::Ninguno},
        {QStringLiteral("CONSERJERIA"), 40, Corte::Marca},   // whole only under 6 points
        {QStringLiteral("HIDRONEUMATICOSOTANO"), 52, Corte::Marca},
        {QString(QStringLiteral("W")).repeated(20), 40, Corte::Marca},
        // A town label: after its own hyphens, never inside one of its words.
        {QStringLiteral("URBANIZACION-LOS-GUARITOS-SECTOR-NORTE-MANZANA-A1-01"), 80, Corte::Guion},
        {QStringLiteral("ESTACION-BOMBEO-NORTE-01"), 48, Corte::Guion},
        // Its first word wider than the line: that one by letters.
        {QStringLiteral("XXXXXXXXURBANIZACION-LOS-GUARITOS-SECTOR-NORTE"), 60, Corte::Ambos},
    };
    QString plantilla = QStringLiteral("reporte\nseccion inicio\n");
    for (std::size_t i = 0; i < std::size(casos); ++i)
        plantilla += QStringLiteral("texto x=0 y=%1 w=%2 h=13 letra=8 alinea=centro | %3\n")
                         .arg(i * 60)
                         .arg(casos[i].ancho)
                         .arg(casos[i].texto);
    Reporte r(Plantilla::LeerTexto(plantilla, QStringLiteral("Celdas.rpt"), QString()));
    const Pagina& pg = r.Paginas().paginas.at(0);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.texto.toStdString());
        const Trazo* t = nullptr;
        for (const Trazo& x : pg.trazos)
            if (x.clase == Trazo::Clase::Texto && std::fabs(x.r.width() - c.ancho) < 0.01 &&
                QString(x.texto).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')).remove(marca) == QString(c.texto).remove(QLatin1Char(' ')))
                t = &x;
        ASSERT_NE(t, nullptr);
        const QStringList lineas = t->texto.split(QLatin1Char('\n'));
        for (const QString& l : lineas) EXPECT_LE(AnchoTexto(l, t->letra, false), c.ancho - 4.0 + 0.01);
        EXPECT_GE(t->letra, 6.0f);
        if (c.corte == Corte::Ninguno) {
            const QStringList palabras = c.texto.split(QLatin1Char(' '));
            for (const QString& l : lineas)
                for (const QString& w : l.split(QLatin1Char(' '))) EXPECT_TRUE(palabras.contains(w)) << w.toStdString();
        } else {
            ASSERT_GT(lineas.size(), 1);
            EXPECT_FLOAT_EQ(t->letra, 6.0f);
            int marcadas = 0, guiones = 0;
            for (int k = 0; k + 1 < lineas.size(); ++k) {
                const QString& l = lineas[k];
                // A piece ends in the mark only where it holds no hyphen
                // of its own it could have ended after.
                if (l.endsWith(marca)) {
                    ++marcadas;
                    EXPECT_EQ(l.indexOf(QLatin1Char('-'), 1), -1) << "partida dentro de una palabra: " << l.toStdString();
                } else {
                    ++guiones;
                    EXPECT_TRUE(l.endsWith(QLatin1Char('-'))) << "ni guion ni marca: " << l.toStdString();
                }
            }
            EXPECT_FALSE(lineas.back().contains(marca));
            EXPECT_EQ(marcadas > 0, c.corte == Corte::Marca || c.corte == Corte::Ambos) << t->texto.toStdString();
            EXPECT_EQ(guiones > 0, c.corte == Corte::Guion || c.corte == Corte::Ambos) << t->texto.toStdString();
            EXPECT_EQ(QString(t->texto).remove(QLatin1Char('\n')).remove(marca), c.texto);
            // Its lines read back as the label, whole.
            EXPECT_EQ(medida::Unidas(t->texto, c.texto), c.texto);
        }
    }
}

// The lines of a laid-out text read as the text again: a piece ending in
// the mark goes on with no blank and without the mark, one ending in its
// own hyphen with no blank where the text has none there, any other line
// with a blank.
TEST(Unidas, LeeLasLineasComoElTexto) {
    const QString marca = medida::MarcaContinuacion;
    struct Caso {
        QString lineas, texto, leido;
    };
    const QString guiones = QStringLiteral("ESTACION-BOMBEO-NORTE-01");
    const Caso casos[] = {
        {QStringLiteral("ESTACION-\nBOMBEO-\nNORTE-01"), guiones, guiones},
        {QStringLiteral("SALA DE\nCONSERJERIA"), QStringLiteral("SALA DE CONSERJERIA"), QStringLiteral("SALA DE CONSERJERIA")},
        {QStringLiteral("HIDRONEUMA") + marca + QStringLiteral("\nTICO"), QStringLiteral("HIDRONEUMATICO"), QStringLiteral("HIDRONEUMATICO")},
        {QStringLiteral("XXURBA") + marca + QStringLiteral("\nNIZACION-\nLOS"), QStringLiteral("XXURBANIZACION-LOS"),
         QStringLiteral("XXURBANIZACION-LOS")},
        // A hyphen the text has before a blank keeps its blank.
        {QStringLiteral("CAUDAL -\nMEDIO"), QStringLiteral("CAUDAL - MEDIO"), QStringLiteral("CAUDAL - MEDIO")},
        {QStringLiteral("AGUA-\nFRIA"), QStringLiteral("AGUA- FRIA"), QStringLiteral("AGUA- FRIA")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(medida::Unidas(c.lineas, c.texto), c.leido) << "lineas: " << c.lineas.toStdString();
}

// Every page's program line is the one form: the product, the edition and
// the user, as the report's data name them, or else as the running program
// has them.
TEST_F(Composicion, LineaDelProgramaEnElPie) {
    struct Caso {
        const char* directiva;
        const char* version;
        const char* empresa;
        const char* linea;
    };
    const Caso casos[] = {
        {"", "2031", "Otra Empresa", "Orv-Miravel 2024  ·  Ana Pérez"},
        {"programa edicion=DatosGenerales.Version usuario=DatosGenerales.Empresa\n", "2031", "Otra Empresa",
         "Orv-Miravel 2031  ·  Otra Empresa"},
        {"programa edicion=DatosGenerales.Version usuario=DatosGenerales.Empresa\n", "", "  ", "Orv-Miravel 2024  ·  Ana Pérez"},
        {"programa usuario=DatosGenerales.Empresa\n", "2031", "Otra Empresa", "Orv-Miravel 2024  ·  Otra Empresa"},
        // The town networks' reports name their product in the same form.
        {"programa producto=Orv-Zuruvodera edicion=DatosGenerales.Version usuario=DatosGenerales.Empresa\n", "2031",
         "Otra Empresa", "Orv-Zuruvodera 2031  ·  Otra Empresa"},
        {"programa producto=Orv-Zuruvodera\n", "2031", "Otra Empresa", "Orv-Zuruvodera 2024  ·  Ana Pérez"},
    };
    const orv::Entorno antes = orv::ElEntorno();
    orv::ElEntorno().TextoEdicion = QStringLiteral("2024");
    orv::ElEntorno().UsuarioPrograma = QStringLiteral("Ana Pérez");
    for (const Caso& c : casos) {
        ASSERT_TRUE(orv::pruebas::CreeBase(base_, 80));
        {
            orv::Conexion cx;
            ASSERT_TRUE(cx.Abrir(base_));
            ASSERT_TRUE(cx.Ejecutar(QStringLiteral("ALTER TABLE DatosGenerales ADD COLUMN Version TEXT")));
            ASSERT_TRUE(cx.Ejecutar(QStringLiteral("ALTER TABLE DatosGenerales ADD COLUMN Empresa TEXT")));
            ASSERT_TRUE(cx.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET Version = ?1, Empresa = ?2"),
                                    {QString::fromUtf8(c.version), QString::fromUtf8(c.empresa)}));
        }
        Reporte r(Plantilla::LeerTexto(QStringLiteral("reporte\n") + QString::fromUtf8(c.directiva) +
                                           QStringLiteral("seccion pie\ntexto x=0 y=0 w=300 h=12 | {programa}\n"
                                                          "tabla Filas orden=Numero\ndetalle alto=12\ntexto x=0 w=100 h=12 | {Nombre}\nfin\n"),
                                       QStringLiteral("Pie.rpt"), QString()));
        r.UbicarTablas(base_);
        const Documento& d = r.Paginas();
        ASSERT_GE(d.paginas.size(), 2u);
        for (const Pagina& pg : d.paginas) {
            const auto pie = Textos(pg, QString::fromUtf8(c.linea));
            ASSERT_EQ(pie.size(), 1u) << c.linea;
            EXPECT_EQ(pie[0]->zona, Trazo::Zona::Pie);
        }
    }
    orv::ElEntorno() = antes;
}

// A table whose last page is exactly full ends there: its closing rule,
// drawn at the top of its band, stands under the last row of that page,
// and no page is begun for the band's blank room (a page of headings with
// no row under them).  The first page takes 53 rows (4 points left), the
// next ones 55 (none left).
TEST_F(Composicion, SinPaginaDeSoloEncabezadosCuandoLaUltimaSeLlena) {
    const QString plantilla = QStringLiteral(
        "reporte titulo=\"Prueba\" orientacion=vertical\n"
        "seccion encabezado\n"
        "texto x=0 y=0 w=540 h=34 | Encabezado\n"
        "seccion pie\n"
        "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
        "seccion inicio\n"
        "texto x=0 y=0 w=540 h=20 | Inicio del reporte\n"
        "tabla Filas orden=Numero\n"
        "cabecera alto=14\n"
        "texto x=0 w=200 h=14 negrita | Descripción\n"
        "detalle alto=12\n"
        "texto x=0 w=200 h=12 | {Nombre}\n"
        "linea x=0 y=12 w=340 color=#D5DEE8\n"
        "cierre alto=8\n"
        "linea x=0 y=0 w=340 grosor=0.9 color=#375270\n"
        "fin\n");
    struct Caso {
        int filas;
        std::size_t paginas;
    };
    const Caso casos[] = {{52, 1}, {53, 1}, {54, 2}, {108, 2}, {109, 3}, {163, 3}};
    for (const Caso& c : casos) {
        ASSERT_TRUE(orv::pruebas::CreeBase(base_, c.filas));
        Reporte r(Plantilla::LeerTexto(plantilla, QStringLiteral("Lleno.rpt"), QString()));
        r.UbicarTablas(base_);
        const Documento& d = r.Paginas();
        EXPECT_EQ(d.paginas.size(), c.paginas) << c.filas;
        for (std::size_t k = 0; k < d.paginas.size(); ++k) {
            const bool conFilas = std::any_of(d.paginas[k].trazos.begin(), d.paginas[k].trazos.end(),
                                              [](const Trazo& t) { return t.texto.startsWith(QStringLiteral("Fila ")); });
            EXPECT_TRUE(conFilas) << c.filas << " rows, page " << k + 1;
        }
        // The closing rule under the last row, above the footer.
        ASSERT_FALSE(d.paginas.empty());
        const Pagina& ultima = d.paginas.back();
        const auto fin = Textos(ultima, QStringLiteral("Fila %1").arg(c.filas));
        ASSERT_EQ(fin.size(), 1u) << c.filas;
        const bool regla = std::any_of(ultima.trazos.begin(), ultima.trazos.end(), [&](const Trazo& t) {
            return t.clase == Trazo::Clase::Linea && t.color == qRgb(0x37, 0x52, 0x70) &&
                   std::abs(t.r.top() - fin[0]->r.bottom()) < 0.01 && t.r.top() <= 792.0 - 36.0 - 12.0 + 0.01;
        });
        EXPECT_TRUE(regla) << c.filas;
    }
}

