// The hydropneumatic tank screens and the take-off screen, driven offscreen
// on the example house with a hydropneumatic tank.
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/Computos.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"
#include "building/analysis/ui/Hidroneumatico.h"

#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "reports/ui/ImpreGeneral.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"

#include "PruebasUi.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLocale>
#include <QFileInfo>
#include "platform/Formatos.h"
#include <QFile>
#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// The kind of general report a print button opens (closed at once).
int TipoQueAbre(QPushButton* boton) {
    // Stays 0 when the window shown is not an ImpreGeneral: the ASSERT leaves just the lambda, so
    // the caller's comparison with 1 or 2 fails too.
    int tipo = 0;
    // Set up before the click, because the kind is read as soon as click() returns; by then the
    // handler must have seen the report window, noted its kind and closed it.
    Guion().AlMostrar([&tipo](QWidget* w) {
        auto* g = qobject_cast<ImpreGeneral*>(w);
        ASSERT_TRUE(g);
        tipo = g->TipoReporte();
        g->Button2->click();
    });
    boton->click();
    return tipo;
}

// Each test starts from blank shared state (model, results, tank data, scripted answers) and a
// private copy of the example project in a temporary folder, so tests can write to the project
// file. Cargue then opens a copy in the shared model that the screens read.
class TanqueComputos : public ::testing::Test {
protected:
    void SetUp() override {
        pruebas::ReinicieGuion();
        ElEntorno().DirectorioDatos = dir_.path();
        // The separators are fixed so that expected texts such as "0.95" or "2.50" do not depend
        // on the machine's locale.
        ElEntorno().SeparadorDecimal = QLatin1Char('.');
        ElEntorno().SeparadorMiles = QLatin1Char(',');
        // QFile::copy creates no folders, so this one must exist before Copie runs below.
        QDir(dir_.path()).mkpath(QStringLiteral("Proyectos"));
        EstadoResultados() = EstadoAnalisisRed{};
        Hidro() = DatosHidroneumatico{};
        ValoresIniciales(Proyecto(), Resultados());
        ruta_ = Copie(QStringLiteral("Vivienda con Tanque Hidroneumatico"), QStringLiteral("Vivienda.plm"));
    }
    void TearDown() override {
        // TearDown runs before dir_ is destroyed. The path is cleared as well, since the shared
        // model would otherwise go on naming a file in a folder about to be deleted.
        ValoresIniciales(Proyecto(), Resultados());
        Proyecto().Archivo.Titulo.clear();
        Proyecto().Archivo.Ruta.clear();
        EstadoResultados() = EstadoAnalisisRed{};
        pruebas::ReinicieGuion();
    }
    // Copies a program example into the test's folder under a new name. QFile::copy does not
    // overwrite, so a name can be used once per test; a second copy to it would fail the EXPECT.
    QString Copie(const QString& ejemplo, const QString& nombre) {
        const QString r = QDir(dir_.filePath(QStringLiteral("Proyectos"))).filePath(nombre);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + ejemplo + QStringLiteral(".orv"), r));
        // The copy takes its source's permissions, which may be read-only; the tests run UPDATEs
        // on it and the screens write diameters into it.
        QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
        return r;
    }
    // The order matters: the model is reset first, then given its path, because AbrirBaseProyecto
    // receives nothing but the model, and LeerProyecto reads from the base it opened.
    void Cargue(const QString& ruta) {
        ModeloProyecto& m = Proyecto();
        ValoresIniciales(m, Resultados());
        m.Archivo.Ruta = ruta;
        m.Archivo.Titulo = QFileInfo(ruta).fileName();
        AbrirBaseProyecto(m);
        LeerProyecto(m);
    }
    QTemporaryDir dir_;
    QString ruta_;
};

TEST_F(TanqueComputos, TankScreenPrefillsFromTheProjectAndSizes) {
    Cargue(ruta_);
    // Cargue has only read the project; the shared tank data checked below is filled while this
    // screen is constructed.
    Hidroneumatico h;
    EXPECT_TRUE(h.Option1->isChecked());
    EXPECT_TRUE(h.Option4->isChecked());
    EXPECT_TRUE(h.sidbEdit1->isEnabled());
    EXPECT_FALSE(h.sidbEdit3->isEnabled());
    EXPECT_FALSE(h.LSButton3->isEnabled());
    EXPECT_EQ(h.sidbEdit2->text(), QStringLiteral("50"));
    EXPECT_GT(Hidro().CaudalMaximoHidro, 0);
    EXPECT_DOUBLE_EQ(Hidro().CaudalMaximoHidro, Resultados().GastoProbable(1));
    // The pre-fill leaves the maximum pressure 14 above the minimum. The tolerance absorbs the
    // rounding of subtracting two doubles.
    EXPECT_NEAR(Hidro().PresionMaximaHidro - Hidro().PresionMinimaHidro, 14, 1e-9);
    EXPECT_EQ(h.sidbEdit1->Valor(), Hidro().CaudalMaximoHidro);
    // The chain wrote the assumed diameters into the file.
    Recordset t;
    // Read back from the project's base rather than from the model, so the check shows that the
    // diameters reached the file.
    ASSERT_TRUE(t.Abrir(Proyecto().Archivo.Base(), QStringLiteral("SELECT Predimensionado FROM DatosRamales WHERE Numero=1")));
    EXPECT_FALSE(t.Campo(QStringLiteral("Predimensionado")).toString().trimmed().isEmpty());

    // The results screen shows what the headless sizing computes.
    ResultadoHidro esperado;
    // Both this call and the ResultadosHidro built next work from the shared Hidro(), so the tank
    // screen must have filled it first.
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

// The K of each kind of tank is shown with the user's decimal separator,
// as the tank report prints it; the results screen shows its title whole.
TEST_F(TanqueComputos, TankCaptionsUseTheUsersSeparatorAndTitlesFit) {
    {
        Hidroneumatico h;
        EXPECT_EQ(h.Option4->text(), QStringLiteral("Tanque Vertical  (K = 0.10)"));
        EXPECT_EQ(h.Option5->text(), QStringLiteral("Tanque Horizontal  (K = 0.054)"));
    }
    // Puts the separators back however the test ends, even when an ASSERT returns early. It is
    // declared before the second screen, so that screen is destroyed first, while the comma is
    // still in force.
    struct Restaure {
        Entorno antes = ElEntorno();
        ~Restaure() {
            ElEntorno().SeparadorDecimal = antes.SeparadorDecimal;
            ElEntorno().SeparadorMiles = antes.SeparadorMiles;
        }
    } restaure;
    const QLocale venezuela(QLocale::Spanish, QLocale::Venezuela);
    ElEntorno().SeparadorDecimal = venezuela.decimalPoint().at(0);
    ElEntorno().SeparadorMiles = venezuela.groupSeparator().at(0);
    // Without a decimal comma in Qt's locale data the captions below would prove nothing, so the
    // test stops here.
    ASSERT_EQ(ElEntorno().SeparadorDecimal, QLatin1Char(','));
    Hidroneumatico h;
    EXPECT_EQ(h.Option4->text(), QStringLiteral("Tanque Vertical  (K = 0,10)"));
    EXPECT_EQ(h.Option5->text(), QStringLiteral("Tanque Horizontal  (K = 0,054)"));

    h.sidbEdit1->FijarValor(2);
    h.sidbEdit5->FijarValor(20);
    h.sidbEdit6->FijarValor(34);
    // The width of -1 and the empty title remain if no window is shown, and both expectations
    // after the click then fail.
    int ancho = -1;
    QString titulo;
    // Measured inside the handler, while the results window is open; it is closed there so that
    // the click can return.
    Guion().AlMostrar([&](QWidget* w) {
        ancho = w->width();
        titulo = w->windowTitle();
        w->close();
    });
    h.LSButton2->click();
    EXPECT_EQ(titulo, QStringLiteral("RESULTADOS DE CÁLCULO DEL TANQUE HIDRONEUMÁTICO"));
    EXPECT_GE(ancho, pruebas::AnchoMinimoTitulo(titulo));
}

TEST_F(TanqueComputos, RefusedInputsShowAMessageAndNoResults) {
    Hidroneumatico h;   // no project: nothing pre-filled
    EXPECT_EQ(Hidro().CaudalMaximoHidro, 0.0);
    h.sidbEdit1->FijarValor(2);
    h.sidbEdit5->FijarValor(20);
    // The limit itself is refused: -10 is not greater than -10. The flow of 2 and the minimum of
    // 20 are ordinary values, which leaves the maximum pressure as the cause of the message.
    h.sidbEdit6->FijarValor(-10);
    Guion().Mensaje(0);
    h.LSButton2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith(QStringLiteral("La Presión Máxima debe ser Mayor que -10 m")));
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
}

// Opening another file from the tank screen refills the flow, fixtures and method from the
// project, but leaves the allowance and the factor the user had entered.
TEST_F(TanqueComputos, PeerlessCaptureAndAbrirKeepsAllowanceAndFactor) {
    Hidroneumatico h;
    h.Option3->click();
    EXPECT_TRUE(h.LSButton3->isEnabled());
    EXPECT_EQ(Hidro().MetodoHidro, 3);
    {
        // The dialog is handed the box that receives the factor. Grid cells are addressed column
        // first, so accepting with the active cell at (5, 1), column 5 of row 1, puts 0.95 in both
        // the box and Hidro().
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
    EXPECT_EQ(Proyecto().Archivo.Ruta, ruta_);
    EXPECT_TRUE(h.windowTitle().contains(QStringLiteral("VIVIENDA.PLM")));
    EXPECT_DOUBLE_EQ(Hidro().FactorPeerlees, 0.95);
    EXPECT_DOUBLE_EQ(Hidro().DotacionHidro, 2500);
    EXPECT_EQ(h.sidbEdit4->text(), QStringLiteral("0.95"));
    // Option3 had set the method to 3; opening the project brings it back to 1.
    EXPECT_EQ(Hidro().MetodoHidro, 1);
    EXPECT_GT(Hidro().CaudalMaximoHidro, 0);
    EXPECT_GT(Hidro().NumeroPiezasHidro, 0);
}

// The flow, fixtures and pressures shown are always the open project's:
// a numbering error is told and the pre-fill goes on; where nothing is
// computed the boxes are empty, never another project's values.
TEST_F(TanqueComputos, TankBoxesShowOnlyTheOpenProjectsValues) {
    // A first project fills the boxes.
    Cargue(ruta_);
    {
        Hidroneumatico h;
        ASSERT_GT(Hidro().CaudalMaximoHidro, 0);
        EXPECT_FALSE(h.sidbEdit1->text().isEmpty());
    }
    // Hidro() outlives the screen, so the first project's flow can be kept here to tell a stale
    // value from a fresh one later.
    const double caudalVivienda = Hidro().CaudalMaximoHidro;

    // A project with a numbering error: the message, then its own values.
    const QString roto = Copie(QStringLiteral("Vivienda con Tanque Hidroneumatico"), QStringLiteral("Roto.plm"));
    {
        // The connection lives in its own scope, so it is gone before Cargue opens the same file.
        Conexion c;
        ASSERT_TRUE(c.Abrir(roto));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosRamales SET NodoI = 'X' WHERE Numero = 5")));
        // Tripling the fixtures makes this project's flow differ from the first one's; with equal
        // flows, a leftover value would pass unnoticed.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosPiezas SET Cantidad = Cantidad * 3")));
    }
    Cargue(roto);
    {
        // Queued before the screen is built, because the constructor itself raises the message.
        Guion().Mensaje(0);
        Hidroneumatico h;
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Error en la Numeración..."));
        EXPECT_EQ(Hidro().CaudalMaximoHidro, Resultados().GastoProbable(1));
        EXPECT_NE(Hidro().CaudalMaximoHidro, caudalVivienda);
        EXPECT_EQ(h.sidbEdit1->text(), OrvNumeroBase::Formatear(Hidro().CaudalMaximoHidro, 2));
        EXPECT_EQ(Hidro().NumeroPiezasHidro, CuentePiezasHidro(Proyecto()));
        EXPECT_EQ(h.silgEdit1->text(), QString::number(Hidro().NumeroPiezasHidro));
        EXPECT_FALSE(h.sidbEdit5->text().isEmpty());
    }

    // A project whose initial pressure is not computed: nothing to show.
    const QString dada = Copie(QStringLiteral("Vivienda con Tanque Hidroneumatico"), QStringLiteral("Dada.plm"));
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(dada));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET OpcionPresionInicial = 1")));
    }
    Cargue(dada);
    {
        Hidroneumatico h;
        h.show();
        for (OrvNumeroBase* b : std::initializer_list<OrvNumeroBase*>{h.sidbEdit1, h.silgEdit1, h.sidbEdit5, h.sidbEdit6})
            EXPECT_EQ(b->text(), QString()) << b->objectName().toStdString();
        // The screen before this one left the other project's figures in Hidro(), so these zeros
        // show that they were cleared, not merely hidden behind empty boxes.
        EXPECT_EQ(Hidro().CaudalMaximoHidro, 0.0);
        EXPECT_EQ(Hidro().NumeroPiezasHidro, 0);
        EXPECT_EQ(Hidro().PresionMinimaHidro, 0.0);
        EXPECT_EQ(Hidro().PresionMaximaHidro, 0.0);
        // The user types this project's flow; it stays with this project.
        h.sidbEdit1->setFocus();
        QTest::keyClicks(h.sidbEdit1, QStringLiteral("2.5"));
        QTest::keyClick(h.sidbEdit1, Qt::Key_Return);
        EXPECT_EQ(Hidro().CaudalMaximoHidro, 2.5);
        h.close();
    }
    {
        // A new screen on the same project takes the typed flow from Hidro() and shows it with two
        // decimals, 2.5 as "2.50".
        Hidroneumatico h;
        EXPECT_EQ(h.sidbEdit1->text(), QStringLiteral("2.50"));
    }
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// The tank's boxes take a typed number or refuse it; the results carry the
// volume labels spelled right.
TEST_F(TanqueComputos, TankBoxesRefuseWhatIsNoValueAndResultsAreLabelled) {
    Hidroneumatico h;
    h.show();
    Hidro().CaudalMaximoHidro = 0;
    h.sidbEdit1->FijarValor(2);
    h.silgEdit1->FijarValor(12);
    Hidro().NumeroPiezasHidro = 12;
    // The method is clicked first because a box may be disabled under another method; `queda` is
    // the text the box must return to once the typed one is refused.
    struct Caso { QRadioButton* metodo; OrvNumeroBase* caja; const char* t; const char* queda; };
    const Caso casos[] = {
        {h.Option1, h.sidbEdit1, "1e308", "2.00"},
        {h.Option1, h.sidbEdit1, "1e300", "2.00"},
        {h.Option3, h.silgEdit1, "-5", "12"},    // no negative number of fixtures
        {h.Option3, h.silgEdit1, "7.6", "12"},
    };
    for (const Caso& c : casos) {
        c.metodo->click();
        ASSERT_TRUE(c.caja->isEnabled());
        Guion().Mensaje(0);
        c.caja->setFocus();
        // Selecting everything makes the typed text replace the old one: "7.6" is tried as it
        // stands, not joined to "12".
        c.caja->selectAll();
        QTest::keyClicks(c.caja, QString::fromLatin1(c.t));
        QTest::keyClick(c.caja, Qt::Key_Return);
        EXPECT_EQ(c.caja->text(), QString::fromLatin1(c.queda)) << c.t;
        // The messages pile up over the cases, so the last one belongs to the case just typed.
        EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en el Número...")) << c.t;
    }
    EXPECT_EQ(Hidro().CaudalMaximoHidro, 2.0);
    EXPECT_EQ(Hidro().NumeroPiezasHidro, 12);
    EXPECT_EQ(Guion().Pendientes(), 0);
    // The last cases left method 3 chosen; the figure expected below is for method 1 with a flow
    // of 2 and pressures of 20 and 34.
    h.Option1->click();
    h.sidbEdit5->FijarValor(20);
    h.sidbEdit6->FijarValor(34);
    ResultadosHidro r;
    QStringList textos;
    for (const QLabel* l : r.findChildren<QLabel*>()) textos << l->text();
    EXPECT_TRUE(textos.contains(QStringLiteral("Volumen Total del Tanque (lts):")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Volumen Máximo de Agua (lts):")));
    EXPECT_FALSE(textos.join(QLatin1Char('|')).contains(QStringLiteral("Voumen")));
    EXPECT_EQ(r.LS3->text(), QStringLiteral("38.64%"));
}

TEST_F(TanqueComputos, TakeOffFillsItsFourGridsFromTheFile) {
    Cargue(ruta_);
    {
        EstadoAnalisis e;
        // A local tank record receives the pre-fill, so the shared Hidro() is not touched; what
        // the test needs is what the call writes to the file.
        DatosHidroneumatico h;
        ASSERT_TRUE(PrellenadoHidro(Proyecto(), Resultados(), h, &e));   // writes diameters and reducers
    }
    // Computed after the pre-fill has written to the file and before the screen is built, so both
    // list the same contents.
    const ComputosProyecto esperado = CalculeComputos(Proyecto().Archivo.Base());
    Computos c;
    EXPECT_EQ(c.windowTitle(), QStringLiteral("LISTADO DE MATERIALES"));
    EXPECT_TRUE(c.LSButton5->isEnabled());
    Spread* grids[] = {c.Spread1, c.Spread2, c.Spread3, c.Spread4};
    const std::vector<FilaComputo>* listas[] = {&esperado.Piezas, &esperado.Conexiones, &esperado.Reducciones,
                                                &esperado.Tuberias};
    for (int g = 0; g < 4; ++g) {
        ASSERT_EQ(grids[g]->MaxRows(), static_cast<int>(listas[g]->size())) << g;
        // An empty list would match an empty grid and skip the loop below, so each grid must have
        // rows. Grid rows count from 1 and the list from 0: row 1 is compared with element 0.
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
    // Both start at the failing value, so the test cannot pass if the take-off screen never
    // appears.
    bool visto = false, abrir = true;
    int filas = 0;
    Guion().AlMostrar([&](QWidget* w) {
        auto* c = qobject_cast<Computos*>(w);
        visto = c != nullptr;
        if (c) {
            abrir = c->LSButton5->isEnabled();
            filas = c->Spread4->MaxRows();
            // The flag is 1 while the take-off is open and must be 0 again after the click, or a
            // take-off opened later on its own would have no Abrir.
            EXPECT_EQ(EstadoResultados().ComputosDesdeAnalisis, 1);
        }
        // Outside the condition, so that a window of another type is closed too and the click can
        // return.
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
    EXPECT_EQ(Proyecto().Archivo.Ruta, ruta_);
    const QString otro = Copie(QStringLiteral("Edificio_MontantePH"), QStringLiteral("Montante.plm"));
    Guion().Archivo(otro);
    c.LSButton5->click();
    EXPECT_EQ(Proyecto().Archivo.Ruta, otro);
    EXPECT_EQ(c.windowTitle(), QStringLiteral("CÓMPUTOS   PROYECTO: [ MONTANTE.PLM ] "));
    // The shared model now points at the second project, so the expected count is computed from
    // that project's base.
    EXPECT_EQ(c.Spread1->MaxRows(), static_cast<int>(ComputosPiezas(Proyecto().Archivo.Base()).size()));
}

}  // namespace
