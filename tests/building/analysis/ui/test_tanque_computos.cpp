// The hydropneumatic tank screens and the take-off screen, driven offscreen
// on the example house with a hydropneumatic tank.
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/Computos.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"
#include "building/analysis/ui/Hidroneumatico.h"

#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "reports/ui/ImpreGeneral.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"

#include "PruebasUi.h"

#include <QDir>
#include <QFileInfo>
#include "platform/Formatos.h"
#include <QFile>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The kind of general report a print button opens (closed at once).
int TipoQueAbre(QPushButton* boton) {
    int tipo = 0;
    Guion().AlMostrar([&tipo](QWidget* w) {
        auto* g = qobject_cast<ImpreGeneral*>(w);
        ASSERT_TRUE(g);
        tipo = g->TipoReporte();
        g->Button2->click();
    });
    boton->click();
    return tipo;
}

class TanqueComputos : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        ElEntorno().DirectorioDatos = dir_.path();
        ElEntorno().SeparadorDecimal = QLatin1Char('.');
        ElEntorno().SeparadorMiles = QLatin1Char(',');
        QDir(dir_.path()).mkpath(QStringLiteral("Proyectos"));
        EstadoResultados() = EstadoAnalisisRed{};
        Hidro() = DatosHidroneumatico{};
        ValoresIniciales(Proyecto(), Resultados());
        ruta_ = Copie(QStringLiteral("Vivienda con Tanque Hidroneumatico"), QStringLiteral("Vivienda.plm"));
    }
    void TearDown() override {
        ValoresIniciales(Proyecto(), Resultados());
        Proyecto().TituloArchivoProyecto.clear();
        Proyecto().ArchivoProyecto.clear();
        EstadoResultados() = EstadoAnalisisRed{};
        pruebas::ReinicieGuion();
    }
    QString Copie(const QString& ejemplo, const QString& nombre) {
        const QString r = QDir(dir_.filePath(QStringLiteral("Proyectos"))).filePath(nombre);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + ejemplo + QStringLiteral(".orv"), r));
        QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
        return r;
    }
    void Cargue(const QString& ruta) {
        ModeloProyecto& m = Proyecto();
        ValoresIniciales(m, Resultados());
        m.ArchivoProyecto = ruta;
        m.TituloArchivoProyecto = QFileInfo(ruta).fileName();
        AbrirBaseProyecto(m);
        LeerProyecto(m);
    }
    QTemporaryDir dir_;
    QString ruta_;
};

TEST_F(TanqueComputos, TankScreenPrefillsFromTheProjectAndSizes) {
    Cargue(ruta_);
    Hidroneumatico h;
    EXPECT_TRUE(h.Option1->isChecked());
    EXPECT_TRUE(h.Option4->isChecked());
    EXPECT_TRUE(h.sidbEdit1->isEnabled());
    EXPECT_FALSE(h.sidbEdit3->isEnabled());
    EXPECT_FALSE(h.LSButton3->isEnabled());
    EXPECT_EQ(h.sidbEdit2->text(), QStringLiteral("50"));
    EXPECT_GT(Hidro().CaudalMaximoHidro, 0);
    EXPECT_DOUBLE_EQ(Hidro().CaudalMaximoHidro, Resultados().GastoProbable(1));
    EXPECT_NEAR(Hidro().PresionMaximaHidro - Hidro().PresionMinimaHidro, 14, 1e-9);
    EXPECT_EQ(h.sidbEdit1->Valor(), Hidro().CaudalMaximoHidro);
    // The chain wrote the assumed diameters into the file.
    Recordset t;
    ASSERT_TRUE(t.Abrir(Proyecto().BaseProyecto, QStringLiteral("SELECT Predimensionado FROM DatosRamales WHERE Numero=1")));
    EXPECT_FALSE(t.Campo(QStringLiteral("Predimensionado")).toString().trimmed().isEmpty());

    // The results screen shows what the headless sizing computes.
    ResultadoHidro esperado;
    ASSERT_TRUE(DimensioneHidro(Hidro(), esperado));
    ResultadosHidro r;
    EXPECT_EQ(r.LSFrame3->title(), QStringLiteral("Cálculo por el Método ( 1 )"));
    EXPECT_EQ(r.LS4->text(), FormatearPatron(esperado.QB, QStringLiteral("#,##0.00")));
    EXPECT_EQ(r.LS5->text(), FormatearPatron(esperado.VolumenTotal, QStringLiteral("#,##0.00")));
    EXPECT_EQ(r.LS1->text(), QStringLiteral("10%"));
    EXPECT_TRUE(r.LS2->text().endsWith(QLatin1Char('%')));
    // "Imprimir" opens the general reports on the tank kind.
    EXPECT_EQ(TipoQueAbre(r.LSButton8), 2);
}

TEST_F(TanqueComputos, RefusedInputsShowAMessageAndNoResults) {
    Hidroneumatico h;   // no project: nothing pre-filled
    EXPECT_EQ(Hidro().CaudalMaximoHidro, 0.0);
    h.sidbEdit1->FijarValor(2);
    h.sidbEdit5->FijarValor(20);
    h.sidbEdit6->FijarValor(-10);
    Guion().Mensaje(0);
    h.LSButton2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith(QStringLiteral("La Presión Máxima debe ser Mayor que -10 m")));
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
}

TEST_F(TanqueComputos, PeerlessCaptureAndAbrirKeepsAllowanceAndFactor) {
    Hidroneumatico h;
    h.Option3->click();
    EXPECT_TRUE(h.LSButton3->isEnabled());
    EXPECT_EQ(Hidro().MetodoHidro, 3);
    {
        Peerlees p(h.sidbEdit4);
        EXPECT_EQ(p.Spread1->GetText(0, 1), QStringLiteral("Edificios de Apartamentos, Hoteles Residenciales y Viviendas"));
        EXPECT_EQ(p.Spread1->GetText(3, 4), QStringLiteral("2.46"));
        p.Spread1->SetActiveCell(5, 1);
        p.LSButton2->click();
    }
    EXPECT_DOUBLE_EQ(Hidro().FactorPeerlees, 0.95);
    EXPECT_EQ(h.sidbEdit4->text(), QStringLiteral("0.95"));
    h.sidbEdit3->FijarValor(2500);

    Guion().Archivo(ruta_);
    h.LSButton5->click();
    EXPECT_EQ(Proyecto().ArchivoProyecto, ruta_);
    EXPECT_TRUE(h.windowTitle().contains(QStringLiteral("VIVIENDA.PLM")));
    EXPECT_DOUBLE_EQ(Hidro().FactorPeerlees, 0.95);
    EXPECT_DOUBLE_EQ(Hidro().DotacionHidro, 2500);
    EXPECT_EQ(h.sidbEdit4->text(), QStringLiteral("0.95"));
    EXPECT_EQ(Hidro().MetodoHidro, 1);
    EXPECT_GT(Hidro().CaudalMaximoHidro, 0);
    EXPECT_GT(Hidro().NumeroPiezasHidro, 0);
}

TEST_F(TanqueComputos, TakeOffFillsItsFourGridsFromTheFile) {
    Cargue(ruta_);
    {
        EstadoAnalisis e;
        DatosHidroneumatico h;
        ASSERT_TRUE(PrellenadoHidro(Proyecto(), Resultados(), h, &e));   // writes diameters and reducers
    }
    const ComputosProyecto esperado = CalculeComputos(Proyecto().BaseProyecto);
    Computos c;
    EXPECT_EQ(c.windowTitle(), QStringLiteral("LISTADO DE MATERIALES"));
    EXPECT_TRUE(c.LSButton5->isEnabled());
    Spread* grids[] = {c.Spread1, c.Spread2, c.Spread3, c.Spread4};
    const std::vector<FilaComputo>* listas[] = {&esperado.Piezas, &esperado.Conexiones, &esperado.Reducciones,
                                                &esperado.Tuberias};
    for (int g = 0; g < 4; ++g) {
        ASSERT_EQ(grids[g]->MaxRows(), static_cast<int>(listas[g]->size())) << g;
        EXPECT_GT(grids[g]->MaxRows(), 0) << g;
        for (int i = 1; i <= grids[g]->MaxRows(); ++i)
            EXPECT_EQ(grids[g]->GetText(1, i), (*listas[g])[static_cast<std::size_t>(i - 1)].Descripcion);
    }
    EXPECT_EQ(c.Spread2->GetText(2, 0), QStringLiteral("Cantidad\nConexiones"));
    // "Reportes" opens the general reports on the take-off kind.
    EXPECT_EQ(TipoQueAbre(c.LSButton2), 1);

    // From the results screen's Listado: no Abrir.
    EstadoResultados().ComputosDesdeAnalisis = 1;
    Computos desdeAnalisis;
    EXPECT_FALSE(desdeAnalisis.LSButton5->isEnabled());
}

TEST_F(TanqueComputos, ListadoOfTheResultsScreenOpensTheTakeOffWithoutAbrir) {
    RegistreComandosTanqueComputos();
    Cargue(ruta_);
    AnalisisRed a;
    a.show();
    pruebas::Procese();
    bool visto = false, abrir = true;
    int filas = 0;
    Guion().AlMostrar([&](QWidget* w) {
        auto* c = qobject_cast<Computos*>(w);
        visto = c != nullptr;
        if (c) {
            abrir = c->LSButton5->isEnabled();
            filas = c->Spread4->MaxRows();
            EXPECT_EQ(EstadoResultados().ComputosDesdeAnalisis, 1);
        }
        w->close();
    });
    a.LSButton8->click();
    EXPECT_TRUE(visto);
    EXPECT_FALSE(abrir);
    EXPECT_GT(filas, 0);   // the results screen wrote the assumed diameters first
    EXPECT_EQ(EstadoResultados().ComputosDesdeAnalisis, 0);
    OlvideComandos();
}

TEST_F(TanqueComputos, TakeOffAbrirListsAnotherProjectAndCancelChangesNothing) {
    Cargue(ruta_);
    Computos c;
    const int filas = c.Spread1->MaxRows();
    Guion().Cancelar();
    c.LSButton5->click();
    EXPECT_EQ(c.Spread1->MaxRows(), filas);
    EXPECT_EQ(Proyecto().ArchivoProyecto, ruta_);
    const QString otro = Copie(QStringLiteral("Edificio_MontantePH"), QStringLiteral("Montante.plm"));
    Guion().Archivo(otro);
    c.LSButton5->click();
    EXPECT_EQ(Proyecto().ArchivoProyecto, otro);
    EXPECT_EQ(c.windowTitle(), QStringLiteral("CÓMPUTOS   PROYECTO: [ MONTANTE.PLM ] "));
    EXPECT_EQ(c.Spread1->MaxRows(), static_cast<int>(ComputosPiezas(Proyecto().BaseProyecto).size()));
}

}  // namespace
