// The print button of the town-network data screen, driven offscreen: the
// preview of the saved network (unsaved edits absent, no file, no question),
// the export to PDF answered "No", and a failed copy reported with no
// report.  With ORV_CAPTURAS set to a folder, the preview is pictured there
// and the PDF kept.
#include "ApoyoReportes.h"
#include "EleccionSalida.h"
#include "LectoresExternos.h"
#include "PruebasUi.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ui/ComandosAcueducto.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/ui/OpcionExportar.h"
#include "reports/ui/VerResultados.h"
#include "reports/ui/VisorReporte.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

namespace {

class DatosAcueductoPantalla : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        ASSERT_TRUE(dir_.Valida());
        ElEntorno().SeparadorDecimal = QLatin1Char('.');
        ElEntorno().SeparadorMiles = QLatin1Char(',');
        datos_ = dir_.Copie(QStringLiteral("Malla.orv"), QStringLiteral("Trabajo/Datos.mdb"));
        exportados_ = dir_.Ruta(QStringLiteral("ReportesExportados"));
        ElEstadoReportes() = {};
        RegistreComandosAcueducto();
        CargueRed(QStringLiteral("Maturin.orv"), QStringLiteral("maturin.acu"));
    }
    void TearDown() override {
        ElAcueducto() = ModeloAcueducto{};
        ElEstadoReportes() = {};
        pruebas::ReinicieGuion();
    }

    void CargueRed(const QString& plantilla, const QString& nombre) {
        const QString ruta = dir_.Copie(plantilla, QStringLiteral("Redes/") + nombre);
        ModeloAcueducto& m = ElAcueducto();
        m = ModeloAcueducto{};
        m.Archivo.Ruta = ruta;
        m.Archivo.Titulo = nombre;
        const ResultadoArchivo r = LeerProyectoAcueducto(m);
        ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    }

    // The next output choice: `opcion` picked and accepted.
    static void Elegir(QRadioButton* OpcionExportar::*opcion, const QString& archivo = {}) {
        orv::pruebas::ElijaSalida(opcion, archivo);
    }

    QStringList Exportados() const { return QDir(exportados_).entryList(QDir::Files); }

    orv::pruebas::CarpetaDatos dir_{"Trabajo", "ReportesExportados", "Redes"};
    QString datos_, exportados_;
};

}  // namespace

TEST_F(DatosAcueductoPantalla, VistaPreviaDeLaRedGuardada) {
    DatosAcueducto d;
    // An edit on the screen that was not saved.
    d.Text1->setFocus();
    d.Text1->selectAll();
    QTest::keyClicks(d.Text1, QStringLiteral("Cambio sin Salvar"));
    ASSERT_TRUE(ElAcueducto().DatosAcueductoModificados);

    Elegir(&OpcionExportar::LSOption1);
    bool vista = false;
    pruebas::EnLaVistaPrevia(vista, [&](VerResultados* v) {
        EXPECT_GE(v->CRViewer1->NumeroPaginas(), 2);
        pruebas::Captura(v, QStringLiteral("VerResultadosDatosAcueducto"));
        v->btoRetorno->click();
    });
    d.LSButton8->click();
    EXPECT_TRUE(vista);
    EXPECT_TRUE(Guion().Preguntas.empty());   // nothing asked
    EXPECT_TRUE(Exportados().isEmpty());      // nothing written
    EXPECT_TRUE(Guion().DocumentosAbiertos.isEmpty());
    EXPECT_FALSE(ElEstadoReportes().Reporte);
    // The saved state went to the report.
    Conexion c;
    ASSERT_TRUE(c.Abrir(datos_));
    Recordset r;
    ASSERT_TRUE(r.Abrir(c, QStringLiteral("Generales")));
    EXPECT_EQ(r.Campo(QStringLiteral("Proyecto")).toString(), QStringLiteral("Acueducto Sector Los Guaritos"));
    EXPECT_EQ(r.Campo(QStringLiteral("Usuario")).toString(), QStringLiteral("Ingeniería Pérez"));
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(DatosAcueductoPantalla, PdfRespondidoNoQuedaYNoSeAbre) {
    DatosAcueducto d;
    Elegir(&OpcionExportar::Option1, QDir(exportados_).filePath(QStringLiteral("maturin datos")));
    Guion().Mensaje(0);
    d.LSButton8->click();
    const QString pdf = QDir(exportados_).filePath(QStringLiteral("maturin datos.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    ASSERT_FALSE(Guion().Preguntas.empty());
    const Pregunta& q = Guion().Preguntas.back();
    EXPECT_EQ(q.Texto, QStringLiteral("¿Desea Abrir el Archivo maturin datos.pdf?"));
    EXPECT_EQ(q.Encabezado, QStringLiteral("Abrir el Archivo Exportado..."));
    EXPECT_EQ(q.Titulo, QStringLiteral("Proyecto de Miravel"));
    EXPECT_EQ(q.Botones, 1);
    EXPECT_EQ(q.BotonInicial, 1);
    EXPECT_EQ(q.Icono, 1);
    EXPECT_TRUE(Guion().DocumentosAbiertos.isEmpty());
    // With ORV_CAPTURAS set, the PDF is kept there to be looked at.
    if (const QString carpeta = qEnvironmentVariable("ORV_CAPTURAS"); !carpeta.isEmpty()) {
        QDir().mkpath(carpeta);
        QFile::remove(QDir(carpeta).filePath(QStringLiteral("ArchivoDatosMaturin.pdf")));
        QFile::copy(pdf, QDir(carpeta).filePath(QStringLiteral("ArchivoDatosMaturin.pdf")));
    }
    const QString texto = orv::pruebas::TextoPdf(pdf);
    for (const char* s : {"Acueducto Sector Los Guaritos", "DATOS DE LOS RAMALES", "DATOS DE LOS NODOS", "TQ-1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// A network file that can no longer be read: the failure is shown under
// the report's heading and no report follows.
TEST_F(DatosAcueductoPantalla, FallaDeLaCopiaSeInformaSinReporte) {
    DatosAcueducto d;
    ASSERT_TRUE(QFile::remove(ElAcueducto().Archivo.Ruta));
    Guion().Mensaje(0);
    bool elegida = false;
    Guion().AlMostrar([&](QWidget* w) {   // the output choice must not come
        elegida = true;
        static_cast<QDialog*>(w)->reject();
    });
    d.LSButton8->click();
    EXPECT_FALSE(elegida);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    const Pregunta& q = Guion().Preguntas.back();
    EXPECT_EQ(q.Encabezado, QStringLiteral("Error en Reporte..."));
    EXPECT_EQ(q.Titulo, QStringLiteral("Proyecto de Miravel"));
    EXPECT_TRUE(q.Texto.startsWith(QStringLiteral("Error Número: 507\nDescripción: "))) << q.Texto.toStdString();
    EXPECT_EQ(q.Icono, 2);
    EXPECT_EQ(Guion().AccionesPendientes(), 1);
    EXPECT_FALSE(ElEstadoReportes().Reporte);
    EXPECT_TRUE(Exportados().isEmpty());
    EXPECT_EQ(Guion().SinRespuesta, 0);
}
