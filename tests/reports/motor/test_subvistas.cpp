// The preview's sub-views, driven with real mouse clicks: a click on one
// branch's block of a table grouped by branch opens a view of that block
// alone; "Cerrar la Vista Actual" is enabled while a sub-view is shown,
// closes the last one opened, and is disabled on the main view.
#include "PruebasUi.h"

#include "platform/BaseDatos.h"
#include "reports/motor/Reporte.h"
#include "reports/productores/EstadoReportes.h"
#include "reports/ui/VerResultados.h"
#include "reports/ui/VisorReporte.h"

#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::reportes;

namespace {

const char* const PlantillaRamales =
    "reporte titulo=\"Piezas por Ramal\"\n"
    "seccion encabezado\n"
    "texto x=0 y=0 w=540 h=16 letra=12 negrita | PIEZAS POR RAMAL\n"
    "seccion pie\n"
    "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
    "seccion inicio\n"
    "texto x=0 y=0 w=540 h=20 | Inicio del reporte\n"
    "tabla Piezas orden=Orden grupo=Ramal\n"
    "cabecera alto=14\n"
    "texto x=0 w=60 h=14 negrita | Ramal\n"
    "texto x=60 w=200 h=14 negrita | Pieza\n"
    "detalle alto=12\n"
    "texto x=0 w=60 h=12 | {Ramal}\n"
    "texto x=60 w=200 h=12 | {Pieza}\n"
    "cierre alto=16\n"
    "texto x=0 w=340 h=16 | Fin de la tabla\n"
    "fin\n";

class Subvistas : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        base_ = dir_.filePath(QStringLiteral("Trabajo.mdb"));
        QFile f(base_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        Conexion c;
        ASSERT_TRUE(c.Abrir(base_));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE Piezas (Orden INTEGER, Ramal INTEGER, Pieza TEXT)")));
        int orden = 0;
        for (int ramal = 1; ramal <= 3; ++ramal)
            for (int k = 1; k <= 4; ++k)
                ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Piezas VALUES (?1, ?2, ?3)"),
                                       {++orden, ramal, QStringLiteral("Pieza %1 del ramal %2").arg(k).arg(ramal)}));
        auto r = std::make_unique<Reporte>(Plantilla::LeerTexto(QString::fromUtf8(PlantillaRamales), QStringLiteral("Ramales.rpt"), QString()));
        r->UbicarTablas(base_);
        ElEstadoReportes().Reporte = std::move(r);
    }
    void TearDown() override { ElEstadoReportes().Reporte.reset(); }

    // Texts of the page shown.
    static QStringList Textos(const VisorReporte& v) {
        QStringList r;
        if (v.Hoja->pagina)
            for (const Trazo& t : v.Hoja->pagina->trazos) r << t.texto;
        return r;
    }
    // Where on the page widget the rows of a branch were drawn.
    static QPoint PuntoDelRamal(const VisorReporte& v, int ramal) {
        for (const GrupoDocumento& g : ElEstadoReportes().Reporte->Paginas().grupos)
            if (g.clave == QString::number(ramal)) return (g.zonas.front().r.center() * v.Hoja->escala).toPoint();
        ADD_FAILURE() << "no group " << ramal;
        return {};
    }
    QTemporaryDir dir_;
    QString base_;
};

}  // namespace

TEST_F(Subvistas, ClicEnUnRamalAbreSuVistaYElBotonCierraLaUltimaAbierta) {
    VerResultados v;
    v.showNormal();
    v.resize(1100, 800);
    pruebas::Procese();
    VisorReporte& visor = *v.CRViewer1;
    ASSERT_EQ(ElEstadoReportes().Reporte->Paginas().grupos.size(), 3u);
    EXPECT_EQ(visor.NumeroVistas(), 1);
    EXPECT_FALSE(v.LSButton5->isEnabled());
    EXPECT_FALSE(visor.PestanasVistas->isVisible());

    // A click on the page outside any group opens nothing.
    QTest::mouseClick(visor.Hoja, Qt::LeftButton, {}, QPoint(visor.Hoja->width() / 2, 10));
    EXPECT_EQ(visor.NumeroVistas(), 1);

    // A click on branch 2's block: its view, with its rows only.
    QTest::mouseClick(visor.Hoja, Qt::LeftButton, {}, PuntoDelRamal(visor, 2));
    pruebas::Procese();
    ASSERT_EQ(visor.NumeroVistas(), 2);
    EXPECT_EQ(visor.VistaActual(), 2);
    EXPECT_TRUE(v.LSButton5->isEnabled());
    EXPECT_TRUE(visor.PestanasVistas->isVisible());
    QStringList textos = Textos(visor);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(textos.contains(QStringLiteral("Pieza %1 del ramal 2").arg(k)));
    EXPECT_FALSE(textos.contains(QStringLiteral("Pieza 1 del ramal 1")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Pieza 1 del ramal 3")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Inicio del reporte")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Ramal")));              // the table's header
    EXPECT_TRUE(textos.contains(QStringLiteral("PIEZAS POR RAMAL")));   // the page header
    pruebas::Captura(&v, QStringLiteral("Vista_Subvista"));

    // Back to the main view by its tab: the button is disabled there.
    QTabBar* pestanas = visor.PestanasVistas;
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    pruebas::Procese();
    EXPECT_EQ(visor.VistaActual(), 1);
    EXPECT_FALSE(v.LSButton5->isEnabled());
    EXPECT_TRUE(Textos(visor).contains(QStringLiteral("Pieza 1 del ramal 1")));

    // Branch 3's view is opened second.
    QTest::mouseClick(visor.Hoja, Qt::LeftButton, {}, PuntoDelRamal(visor, 3));
    pruebas::Procese();
    ASSERT_EQ(visor.NumeroVistas(), 3);
    EXPECT_EQ(visor.VistaActual(), 3);
    EXPECT_TRUE(Textos(visor).contains(QStringLiteral("Pieza 4 del ramal 3")));
    EXPECT_TRUE(v.LSButton5->isEnabled());

    // "Cerrar la Vista Actual" closes the last one opened (branch 3), then
    // branch 2's, and is disabled on the main view.
    QTest::mouseClick(v.LSButton5, Qt::LeftButton);
    pruebas::Procese();
    EXPECT_EQ(visor.NumeroVistas(), 2);
    EXPECT_EQ(visor.VistaActual(), 2);
    EXPECT_TRUE(Textos(visor).contains(QStringLiteral("Pieza 1 del ramal 2")));
    EXPECT_TRUE(v.LSButton5->isEnabled());
    QTest::mouseClick(v.LSButton5, Qt::LeftButton);
    pruebas::Procese();
    EXPECT_EQ(visor.NumeroVistas(), 1);
    EXPECT_EQ(visor.VistaActual(), 1);
    EXPECT_FALSE(v.LSButton5->isEnabled());
    EXPECT_FALSE(visor.PestanasVistas->isVisible());
    EXPECT_TRUE(Textos(visor).contains(QStringLiteral("Inicio del reporte")));
}

TEST_F(Subvistas, UnaTablaSinGruposNoAbreVistas) {
    auto r = std::make_unique<Reporte>(Plantilla::LeerTexto(
        QString::fromUtf8(PlantillaRamales).replace(QStringLiteral(" grupo=Ramal"), QString()), QStringLiteral("R.rpt"), QString()));
    r->UbicarTablas(base_);
    ElEstadoReportes().Reporte = std::move(r);
    VerResultados v;
    v.showNormal();
    v.resize(1100, 800);
    pruebas::Procese();
    EXPECT_TRUE(ElEstadoReportes().Reporte->Paginas().grupos.empty());
    const QPoint fila = (QPointF(36 + 30, 36 + 16 + 20 + 14 + 18) * v.CRViewer1->Hoja->escala).toPoint();
    QTest::mouseClick(v.CRViewer1->Hoja, Qt::LeftButton, {}, fila);
    EXPECT_EQ(v.CRViewer1->NumeroVistas(), 1);
    EXPECT_FALSE(v.LSButton5->isEnabled());
}

// A table may say what its groups are called: the tab reads that name and
// the group's value; a name without a group field, or an empty one, is a
// template error naming its line.
TEST_F(Subvistas, ElRotuloDelGrupoNombraSuPestana) {
    auto r = std::make_unique<Reporte>(Plantilla::LeerTexto(
        QString::fromUtf8(PlantillaRamales).replace(QStringLiteral(" grupo=Ramal"), QStringLiteral(" grupo=Ramal rotulo=\"Bloque del ramal\"")),
        QStringLiteral("R.rpt"), QString()));
    r->UbicarTablas(base_);
    ElEstadoReportes().Reporte = std::move(r);
    VerResultados v;
    v.showNormal();
    v.resize(1100, 800);
    pruebas::Procese();
    QTest::mouseClick(v.CRViewer1->Hoja, Qt::LeftButton, {}, PuntoDelRamal(*v.CRViewer1, 3));
    pruebas::Procese();
    ASSERT_EQ(v.CRViewer1->NumeroVistas(), 2);
    EXPECT_EQ(v.CRViewer1->PestanasVistas->tabText(1), QStringLiteral("Bloque del ramal 3"));

    for (const char* malo : {" rotulo=Ramal", " grupo=Ramal rotulo=\"  \""}) {
        try {
            Plantilla::LeerTexto(QString::fromUtf8(PlantillaRamales).replace(QStringLiteral(" grupo=Ramal"), QString::fromUtf8(malo)),
                                 QStringLiteral("R.rpt"), QString());
            ADD_FAILURE() << malo;
        } catch (const ErrorReporte& e) {
            EXPECT_EQ(e.Numero(), ErrorFormatoReporte) << malo;
            EXPECT_TRUE(e.Descripcion().contains(QStringLiteral("línea 8"))) << e.Descripcion().toStdString();
        }
    }
}
