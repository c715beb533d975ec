// "Imprimir", the general reports' screen, driven offscreen: the title and
// the picture box by kind, the take-off and tank reports from their
// screens' buttons, the catalogue with and without pictures, the project
// data as last saved, a failed refill reported with the screen left open,
// and the openers plugged in at start-up.
#include "ApoyoReportes.h"
#include "EleccionSalida.h"
#include "LectoresExternos.h"
#include "PruebasUi.h"

#include "building/analysis/ui/Computos.h"
#include "building/analysis/ui/Hidroneumatico.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/ui/ComandoImpreGeneral.h"
#include "reports/ui/ImpreGeneral.h"
#include "reports/ui/OpcionExportar.h"
#include "store/ModeloProyecto.h"
#include "store/ui/ReporteGeneral.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

namespace {

using pruebas::Captura;

// With three pictures the tool prints five lines and the result is 3; with none, 0. If it prints
// nothing the result is -2, so a failed run does not pass for a PDF without pictures.
int ImagenesPdf(const QString& pdf) {
    // pdfimages lists two heading lines, then one line per picture.
    return static_cast<int>(orv::pruebas::Ejecute(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                .size()) - 2;
}

// The screens under test work through state shared by the whole process: the report state, the
// open project, the pluggable openers and the scripted answers to dialogs. It is reset on both
// sides of each test, so the tests do not depend on their order.
class PantallaGeneral : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        ASSERT_TRUE(dir_.Valida());
        Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb"));
        Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb"));
        Copie(QStringLiteral("BDPiezasConexiones.orv"), QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
        exportados_ = dir_.Ruta(QStringLiteral("ReportesExportados"));
        ElEstadoReportes() = {};
        ReinicieModelo();
    }
    // Runs even when an ASSERT ends the test early. Clearing the two openers undoes
    // RegistreImpreGeneral, which would otherwise leave this screen plugged in for later tests of
    // the same process.
    void TearDown() override {
        ElEstadoReportes() = {};
        ReinicieModelo();
        AbridorImpreGeneral() = nullptr;
        PantallasDeRamales().Reportes = nullptr;
        pruebas::ReinicieGuion();
    }
    // Clears just the three project fields that these tests write. A test that changes another
    // field of the model must restore it itself or add it here.
    static void ReinicieModelo() {
        ModeloProyecto& m = Proyecto();
        m.Archivo.Ruta.clear();
        m.NombreProyecto.clear();
        m.ProyectoModificado = false;
    }

    QString Copie(const QString& plantilla, const QString& destino) { return dir_.Copie(plantilla, destino); }

    // The next output choice: PDF into `nombre`, not opened afterwards.
    void ElijaPdf(const QString& nombre) { orv::pruebas::ElijaPdf(QDir(exportados_).filePath(nombre)); }
    // The exported file; kept beside the screenshots when they are taken.
    QString Exportado(const QString& nombre) const {
        const QString ruta = QDir(exportados_).filePath(nombre);
        const QString carpeta = qEnvironmentVariable("ORV_CAPTURAS");
        if (!carpeta.isEmpty()) {
            QDir().mkpath(carpeta);
            // QFile::copy does not overwrite, so the capture of an earlier run has to go first or
            // it would stay in place of the new one.
            QFile::remove(QDir(carpeta).filePath(nombre));
            QFile::copy(ruta, QDir(carpeta).filePath(nombre));
        }
        return ruta;
    }

    orv::pruebas::CarpetaDatos dir_{"Trabajo", "ReportesExportados", "BDatos", "Proyectos"};
    QString exportados_;
};

}  // namespace

TEST_F(PantallaGeneral, TituloYCasillaDeImagenesPorTipo) {
    for (int tipo = 1; tipo <= 7; ++tipo) {
        // ImpreGeneral is built without arguments, so the kind has to be in the shared state
        // before the constructor runs.
        ElEstadoReportes().TipoReporte = tipo;
        ImpreGeneral g;
        g.show();
        pruebas::Procese();
        EXPECT_EQ(g.windowTitle(), QStringLiteral("Imprimir"));
        EXPECT_EQ(g.Text1->text(), TituloGeneral(tipo));
        EXPECT_EQ(g.Text1->maxLength(), 100);
        EXPECT_TRUE(g.Check1->isChecked());
        EXPECT_EQ(g.Check1->text(), QStringLiteral("Formato a Color"));
        EXPECT_TRUE(g.Check3->isChecked());
        EXPECT_EQ(g.Check3->text(), QStringLiteral("Imprimir las Imagenes"));
        // The box is ticked for all seven kinds but enabled for only four, so the tick alone does
        // not mean that pictures will be printed.
        EXPECT_EQ(g.Check3->isEnabled(), tipo == 3 || tipo == 4 || tipo == 6 || tipo == 7) << tipo;
        // A disabled box has no effect: the plain template.
        EXPECT_EQ(PlantillaGeneral(tipo, g.Opciones().imagenes), PlantillaGeneral(tipo, tipo != 1 && tipo != 2 && tipo != 5));
        if (tipo == 6) Captura(&g, QStringLiteral("ImpreGeneral"));
    }
    ElEstadoReportes().TipoReporte = 1;
    ImpreGeneral g;
    g.show();
    g.Text1->clear();
    // Typed key by key, as a user would, to see the letters turn into capitals. The box keeps the
    // outer spaces; they are trimmed only when the options are read.
    QTest::keyClicks(g.Text1, QStringLiteral("  computos del edificio  "));
    EXPECT_EQ(g.Text1->text(), QStringLiteral("  COMPUTOS DEL EDIFICIO  "));
    EXPECT_EQ(g.Opciones().titulo, QStringLiteral("COMPUTOS DEL EDIFICIO"));
}

TEST_F(PantallaGeneral, ComputosDesdeSuPantallaConCantidadesGrandes) {
    Computos c;
    c.Spread1->SetMaxRows(1);
    c.Spread1->SetText(1, 1, QStringLiteral("LAVAMANOS"));
    // 40000 is above 32767, so a quantity passing through a signed 16-bit integer on its way to
    // the report would come out wrong.
    c.Spread1->SetInteger(2, 1, 40000);
    c.Spread4->SetMaxRows(1);
    c.Spread4->SetText(1, 1, QStringLiteral("TUBERÍA DE 1/2\""));
    c.Spread4->SetFloat(2, 1, 12.5);
    // Queued before the button is clicked, because the action runs when the screen is shown.
    // Inside it the output is chosen before Command2 for the same reason: the export takes the
    // choice already waiting. A failed ASSERT here leaves only the lambda, and the test goes on.
    Guion().AlMostrar([this](QWidget* w) {
        auto* g = qobject_cast<ImpreGeneral*>(w);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->TipoReporte(), 1);
        ElijaPdf(QStringLiteral("computos.pdf"));
        g->Command2->click();
        g->Button2->click();
    });
    c.LSButton2->click();
    // An action still waiting would mean that the button never showed the screen, and that there
    // is no exported file to read.
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
    const QString texto = orv::pruebas::TextoPdf(Exportado(QStringLiteral("computos.pdf")));
    // The expected figures are built with FormatearPatron rather than written out, so the check
    // does not depend on the separators it uses.
    for (const QString& s : {QStringLiteral("COMPUTOS DE MATERIALES"), QStringLiteral("LAVAMANOS"),
                             FormatearPatron(40000, QStringLiteral("#,##0")), FormatearPatron(12.5, QStringLiteral("#,##0.00"))})
        EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
}

TEST_F(PantallaGeneral, TanqueDesdeSusResultados) {
    DatosHidroneumatico& h = Hidro();
    // Hidro() returns shared data by reference, so a copy is kept to put back after the export.
    const DatosHidroneumatico antes = h;
    ValoresInicialesHidro(h);
    h.MetodoHidro = 2;
    h.DotacionHidro = 12000;
    h.PresionMinimaHidro = 14;
    h.PresionMaximaHidro = 28;
    h.TipoTanqueHidro = 2;
    ResultadosHidro r;
    Guion().AlMostrar([this](QWidget* w) {
        auto* g = qobject_cast<ImpreGeneral*>(w);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->TipoReporte(), 2);
        EXPECT_FALSE(g->Check3->isEnabled());
        ElijaPdf(QStringLiteral("tanque.pdf"));
        g->Command2->click();
        g->Button2->click();
    });
    // The tank's values are set by now and ResultadosHidro is built from them; the texts of its
    // LS5 and LS10 are then looked for in the PDF, so screen and report must agree.
    r.LSButton8->click();
    // Restored before the first ASSERT that could end the test, so that a failure does not leave
    // this tank's values to other tests.
    h = antes;
    const QString texto = orv::pruebas::TextoPdf(Exportado(QStringLiteral("tanque.pdf")));
    for (const QString& s : {QStringLiteral("Dotación Diaria"), QStringLiteral("Horizontal"), r.LS5->text(), r.LS10->text()})
        EXPECT_TRUE(texto.contains(s)) << s.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Peerless")));
    Conexion c;
    ASSERT_TRUE(c.Abrir(dir_.Ruta(QStringLiteral("Trabajo/Trabajo.mdb"))));
    Recordset t;
    ASSERT_TRUE(t.Abrir(c, QStringLiteral("TanqueHidroneumatico")));
    // Null, not zero: reading the field as a number would give 0 in both cases, so only EsNulo
    // tells a value left out from one stored as zero.
    EXPECT_TRUE(EsNulo(t.Campo(QStringLiteral("Caudal"))));
    EXPECT_TRUE(EsNulo(t.Campo(QStringLiteral("NumeroPiezas"))));
    EXPECT_DOUBLE_EQ(t.Campo(QStringLiteral("OpcionK")).toDouble(), 0.054);
}

TEST_F(PantallaGeneral, CatalogoConYSinImagenes) {
    ElEstadoReportes().TipoReporte = 3;
    ImpreGeneral g;
    g.show();
    ElijaPdf(QStringLiteral("piezas_foto.pdf"));
    g.Command2->click();
    ElijaPdf(QStringLiteral("piezas.pdf"));
    // The box starts ticked, so one click turns the pictures off. The second export comes from the
    // same screen, which has to stay open after the first.
    g.Check3->click();
    g.Command2->click();
    EXPECT_TRUE(g.isVisible());
    // A lower bound is enough here, so the catalogue can gain pictures without touching the test;
    // the plain template must have exactly none.
    EXPECT_GT(ImagenesPdf(Exportado(QStringLiteral("piezas_foto.pdf"))), 10);
    EXPECT_EQ(ImagenesPdf(Exportado(QStringLiteral("piezas.pdf"))), 0);
    // Shows that the plain report does print its rows, so that the count of 0 above is not that of
    // a blank sheet.
    EXPECT_TRUE(orv::pruebas::TextoPdf(Exportado(QStringLiteral("piezas.pdf"))).contains(QStringLiteral("EXCUSADO DE TANQUE")));

    ElEstadoReportes().TipoReporte = 4;
    ImpreGeneral c;
    c.show();
    ElijaPdf(QStringLiteral("conexiones_foto.pdf"));
    c.Command2->click();
    const QString texto = orv::pruebas::TextoPdf(Exportado(QStringLiteral("conexiones_foto.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("BASE DE DATOS DE CONEXIONES")));
    EXPECT_GT(ImagenesPdf(Exportado(QStringLiteral("conexiones_foto.pdf"))), 5);
}

TEST_F(PantallaGeneral, DatosDelProyectoComoSeGuardoYFallasInformadas) {
    // A project saved with one branch; the name edited afterwards in memory.
    const QString archivo = Copie(QStringLiteral("Proyecto.orv"), QStringLiteral("Proyectos/Casa.plm"));
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(archivo));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales (Proyecto, Fecha) VALUES ('CASA GUARDADA', '01/02/2026')")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosRamales (Numero, NodoI, Nodoj, longitudReal) VALUES (1, 'A', 'B', 4.5)")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosPiezas VALUES (1, 3, 'LAVAMANOS', 1, 2, 1)")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO DatosPiezas VALUES (1, 1, 'WC CON TANQUE', 3, 1, 2)")));
        QFile foto(QStringLiteral(ORV_SOURCE_DIR "/resources/catalogo/fotos/p03.bmp"));
        ASSERT_TRUE(foto.open(QIODevice::ReadOnly));
        // The picture's bytes are bound as a parameter, since they cannot be written inside the
        // statement's text. Key 3 gets a picture and key 1 a flag of 0 with none, which is why the
        // report must hold exactly one.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (3, 1, ?1)"), {foto.readAll()}));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO ImgPiezas VALUES (1, 0, NULL)")));
    }
    ModeloProyecto& m = Proyecto();
    m.Archivo.Ruta = archivo;
    // Differs from the name stored in the file, so the printed name tells which of the two the
    // report was made from.
    m.NombreProyecto = QStringLiteral("CASA SIN GUARDAR");
    m.ProyectoModificado = true;

    RegistreImpreGeneral();
    // ASSERT and not EXPECT, because the opener is called further down and an empty one cannot be.
    ASSERT_TRUE(PantallasDeRamales().Reportes);
    ASSERT_TRUE(AbridorImpreGeneral());
    Guion().AlMostrar([this](QWidget* w) {
        auto* g = qobject_cast<ImpreGeneral*>(w);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->TipoReporte(), 6);
        EXPECT_TRUE(g->Check3->isEnabled());
        // setText leaves the spaces in the box; the title stored in the work database must come
        // out without them.
        g->Text1->setText(QStringLiteral("   PIEZAS DE LA CASA   "));
        ElijaPdf(QStringLiteral("piezas_ramales.pdf"));
        g->Command2->click();
        g->Button2->click();
    });
    AbridorImpreGeneral()(nullptr, 6);
    const QString texto = orv::pruebas::TextoPdf(Exportado(QStringLiteral("piezas_ramales.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CASA GUARDADA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("CASA SIN GUARDAR")));
    EXPECT_TRUE(texto.contains(QStringLiteral("LAVAMANOS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PIEZAS DE LA CASA")));
    EXPECT_EQ(ImagenesPdf(Exportado(QStringLiteral("piezas_ramales.pdf"))), 1);
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(dir_.Ruta(QStringLiteral("Trabajo/Proyecto.mdb"))));
        Recordset t;
        ASSERT_TRUE(t.Abrir(c, QStringLiteral("DatosGenerales")));
        EXPECT_EQ(t.Campo(QStringLiteral("Titulo")).toString(), QStringLiteral("PIEZAS DE LA CASA"));
        EXPECT_EQ(t.Campo(QStringLiteral("Empresa")).toString(), QStringLiteral("Ingeniería Pérez"));
    }

    // A project file without general data: reported, the screen stays.
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(archivo));
        // The table stays and only its row goes, so the refill finds a readable project with
        // nothing to print as general data.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM DatosGenerales")));
    }
    ElEstadoReportes().TipoReporte = 5;
    ImpreGeneral g;
    g.show();
    // The reply is queued before the click because the failure shows its message while the click
    // is still being handled.
    Guion().Mensaje(0);
    g.Command2->click();
    // back() on an empty list is undefined, so the test stops here if no message was shown.
    ASSERT_FALSE(Guion().Preguntas.empty());
    const Pregunta q = Guion().Preguntas.back();
    EXPECT_EQ(q.Encabezado, QStringLiteral("Error en Reporte..."));
    EXPECT_EQ(q.Titulo, QStringLiteral("Proyecto de Miravel"));
    EXPECT_TRUE(q.Texto.startsWith(QStringLiteral("Error Número: ")));
    EXPECT_TRUE(q.Texto.contains(QStringLiteral("no tiene datos generales")));
    EXPECT_TRUE(g.isVisible());
    // A failed refill must not leave a report in the shared state, where a later step could take
    // it for a good one.
    EXPECT_FALSE(ElEstadoReportes().Reporte);
}

// The expected values are read from the example project itself and then looked for in the PDFs, so
// the test follows the file if its contents change.
TEST_F(PantallaGeneral, EjemploDeEdificioDatosYConexionesConImagenes) {
    const QString archivo = Copie(QStringLiteral("Edificio_MontantePH.orv"), QStringLiteral("Proyectos/Montante.plm"));
    Proyecto().Archivo.Ruta = archivo;
    QStringList ultimos;
    int ramales = 0, fotos = 0;
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(archivo));
        Recordset r;
        // Descending order puts the branch with the highest number first, and its two nodes are
        // the ones kept. Finding them in the PDF shows that the list was printed to its end and
        // not cut short.
        ASSERT_TRUE(r.Abrir(c, QStringLiteral("SELECT NodoI, Nodoj FROM DatosRamales ORDER BY Numero DESC")));
        ramales = r.RecordCount();
        ultimos << r.Campo(QStringLiteral("NodoI")).toString() << r.Campo(QStringLiteral("Nodoj")).toString();
        // Rows whose key has a picture in the project.
        Recordset f;
        // EXISTS counts each connection row once, however many picture rows share its key, where a
        // join could count it several times. Three rows with the same pictured key count as 3,
        // matching a report that draws the picture in each row.
        ASSERT_TRUE(f.Abrir(c, QStringLiteral("SELECT Clave FROM DatosConexiones c WHERE EXISTS (SELECT 1 FROM ImgConexiones i "
                                              "WHERE i.Clave = c.Clave AND i.ExisteFoto <> 0)")));
        fotos = f.RecordCount();
    }
    ASSERT_GT(ramales, 10);
    // With no pictures in the project the comparison at the end would be 0 against 0 and would
    // prove nothing.
    ASSERT_GT(fotos, 0);

    ElEstadoReportes().TipoReporte = 5;
    ImpreGeneral datos;
    datos.show();
    ElijaPdf(QStringLiteral("datos_proyecto.pdf"));
    datos.Command2->click();
    const QString texto = orv::pruebas::TextoPdf(Exportado(QStringLiteral("datos_proyecto.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("DATOS GENERALES DEL PROYECTO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Edificio Residencial")));
    EXPECT_TRUE(texto.contains(QStringLiteral("RAMALES")));
    for (const QString& nodo : ultimos) EXPECT_TRUE(texto.contains(nodo)) << nodo.toStdString();

    ElEstadoReportes().TipoReporte = 7;
    ImpreGeneral conexiones;
    conexiones.show();
    ElijaPdf(QStringLiteral("conexiones_ramales.pdf"));
    conexiones.Command2->click();
    EXPECT_EQ(ImagenesPdf(Exportado(QStringLiteral("conexiones_ramales.pdf"))), fotos);
    EXPECT_TRUE(orv::pruebas::TextoPdf(Exportado(QStringLiteral("conexiones_ramales.pdf")))
                    .contains(QStringLiteral("CONEXIONES EN LOS RAMALES")));
}
