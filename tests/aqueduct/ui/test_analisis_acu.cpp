// The network results screen: solving and filling the grids, the demand
// cases, the closing checks, reversing negative tramos, editing and opening
// another network.
#include "PruebasUi.h"
#include "RedesPrueba.h"

#include "aqueduct/CalculoMalla.h"
#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/ui/AnalisisACU.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "platform/ui/OrvNumero.h"
#include "platform/BaseDatos.h"
#include "platform/RoundOrv.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "store/ui/BuscarPartida.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pruebas;
using namespace orv::pruebas;

namespace {

// Each test loads a network file into the shared model, builds an AnalisisACU on it and then reads
// back the grids, the model and the messages. The constructor already checks and solves the
// network, so a refusal is visible before any button is used. Answers, file names and callbacks
// for dialogs are queued in Guion() before the call that opens the dialog, and the messages shown
// are read afterwards from Guion().Preguntas. Model, script and screen state outlive a test, hence
// the resets in SetUp and TearDown.
class AnalisisACUPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ReinicieGuion();
        // One test below installs callbacks that hold references to its own local counters.
        // Starting from a fresh state keeps a later test from calling them after those counters
        // are gone.
        PantallasAcu() = EstadoPantallasAcu{};
    }
    void TearDown() override {
        ElAcueducto() = ModeloAcueducto{};
        ReinicieGuion();
    }
    ModeloAcueducto& Maturin() {
        ruta = carpeta.Copia(QStringLiteral("Maturin.orv"), QStringLiteral("maturin.acu"));
        return CargueRed(ruta);
    }
    // A cell without a number makes GetFloat return false. That is reported with its column and
    // row, the test goes on, and 0 is returned, so a second mismatch may follow for the same cell.
    static double Numero(const Spread& s, int col, int fila) {
        double v = 0;
        EXPECT_TRUE(s.GetFloat(col, fila, &v)) << col << "," << fila;
        return v;
    }
    CarpetaRedes carpeta;
    QString ruta;
};

TEST_F(AnalisisACUPrueba, ResuelveYLlenaLasDosTablas) {
    ASSERT_NO_FATAL_FAILURE(Maturin());
    ModeloAcueducto& m = ElAcueducto();
    AnalisisACU a;
    // No solve is called here: the constructor ran it, and the rest of the test reads what it left
    // in the model and the grids.
    ASSERT_EQ(m.ErrorCalculo, 0) << m.MensajeErrorCalculo.toStdString();
    EXPECT_EQ(a.ExisteFuente, 1);
    EXPECT_EQ(a.windowTitle(), QStringLiteral("REDES DE ZURUVODERA   PROYECTO: [ MATURIN.ACU ]"));
    EXPECT_EQ(a.Combo1->count(), 3);
    EXPECT_EQ(a.Combo1->itemText(2), QStringLiteral("Q Incendio = 1.80 Qm +  16.00  "));
    EXPECT_EQ(a.Spread1->MaxRows(), 50);
    EXPECT_EQ(a.Spread2->MaxRows(), m.NumeroNodosAcu);
    EXPECT_EQ(a.Spread1->GetText(5, FilaEncabezado + 1), QStringLiteral("mm"));
    EXPECT_EQ(a.LRamal->text(), QStringLiteral("Ramal 1"));
    EXPECT_EQ(a.LNodo->text(), QStringLiteral("EB-1"));
    for (int t = 1; t <= m.NumeroTramos; ++t) {
        EXPECT_EQ(a.Spread1->GetText(1, t), m.InicioTramo[t]);
        EXPECT_DOUBLE_EQ(Numero(*a.Spread1, 4, t), m.LongitudCalculo[t]);
        // A flow that rounds to 0 at three decimals is shown as an empty cell, while the others
        // carry the full unrounded value. So 0.0004 leaves the cell empty, and 0.0126 is compared
        // as 0.0126.
        if (RoundOrv(m.CaudalTramo[t], 3) == 0) EXPECT_EQ(a.Spread1->GetText(7, t), QString());
        else EXPECT_DOUBLE_EQ(Numero(*a.Spread1, 7, t), m.CaudalTramo[t]);
        EXPECT_DOUBLE_EQ(Numero(*a.Spread1, 10, t), PerdidaPorMil(m, t));
    }
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        // Column 6 is derived, piezometric level minus ground: 95 over a ground of 80 shows 15.
        // Column 3 is the model's demand times 1000, so 0.00015 in the model shows as 0.15.
        EXPECT_NEAR(Numero(*a.Spread2, 6, k), m.CotaPiezometrica[k] - m.CotaTerrenoNodo[k], 1e-9);
        EXPECT_NEAR(Numero(*a.Spread2, 3, k), m.DemandaNodo[k] * 1000, 1e-9);
    }
    const int minima = m.NodoPresionMinima, maxima = m.NodoPresionMaxima;
    ASSERT_GE(minima, 1);
    // The two extremes must be different nodes, since the checks below expect two different
    // colours in their cells. Nodes count from 1, and 0 means that none was marked.
    ASSERT_NE(minima, maxima);
    EXPECT_EQ(a.Spread2->BackColor(6, minima), QColor(228, 235, 214));
    EXPECT_EQ(a.Spread2->BackColor(6, maxima), QColor(250, 216, 216));
    EXPECT_EQ(a.Spread2->CellBorder(6, minima, LadoSup).estilo, BordeSolido);
    EXPECT_EQ(a.Spread2->CellBorder(6, maxima, LadoIzq).estilo, BordeSolido);
    EXPECT_TRUE(a.ChequeosCierre());
    EXPECT_TRUE(Guion().Preguntas.empty());
}

TEST_F(AnalisisACUPrueba, CasoDeIncendioConElCaudalEnElNodoDePresionMinima) {
    ASSERT_NO_FATAL_FAILURE(Maturin());
    ModeloAcueducto& m = ElAcueducto();
    AnalisisACU a;
    // The node of lowest pressure in the maximum case of this network.
    a.Combo1->setCurrentIndex(2);
    // The handler takes the combo's index from 0, while CasoDemanda counts from 1, so index 2
    // becomes case 3.
    a.CambioCaso(2);
    ASSERT_EQ(m.ErrorCalculo, 0);
    EXPECT_EQ(m.CasoDemanda, 3);
    int conIncendio = 0;
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        const double esperado = m.FactorIncendio * m.ConsumoMedioNodo[k];
        const double mostrado = Numero(*a.Spread2, 3, k);
        // The fire flow is added whole to a single node, on top of the factor that applies to them
        // all. With the 1.80 and 16.00 of this network, a mean consumption of 0.5 shows 0.9, or
        // 16.9 at the fire node. The loop does not check which node it is, just that there is one.
        if (std::fabs(mostrado - esperado - m.LitrosIncendio) < 1e-9) ++conIncendio;
        else EXPECT_NEAR(mostrado, esperado, 1e-9) << k;
    }
    EXPECT_EQ(conIncendio, 1);
    // Only the new extreme nodes are marked.
    int marcadas = 0;
    // A cell with no background of its own gives an invalid colour and is not counted. Marks left
    // over from the first case would raise the count above 2 if the extremes moved.
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) marcadas += a.Spread2->BackColor(6, k).isValid() &&
                                                           a.Spread2->BackColor(6, k) != QColor(Qt::white);
    EXPECT_EQ(marcadas, 2);
}

// Fault mended: the screen's source check took any level other than 0 for a
// source while the solver takes only levels above 0; now both take the
// solver's rule, so a network of negative levels is refused by the check.
TEST_F(AnalisisACUPrueba, SinFuenteSeCierraConSuMensaje) {
    ModeloAcueducto red = RedCuadrada();
    red.CotaBombaEstanqueNodo[1] = -100;
    ASSERT_NO_FATAL_FAILURE(CargueRed(carpeta.Guarde(red, QStringLiteral("sinfuente.acu"))));
    AnalisisACU a;
    EXPECT_EQ(a.ExisteFuente, 0);
    EXPECT_TRUE(ElAcueducto().CaudalTramo.Vacio()) << "the solver never ran";
    EXPECT_FALSE(a.ChequeosCierre());
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Error en Datos del Proyecto..."));
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Datos del Proyecto de Zuruvodera"));
    EXPECT_EQ(a.result(), QDialog::Rejected);
    EXPECT_EQ(a.Spread1->MaxRows(), 0);
    // A second call still refuses but must not repeat the message, so the number of questions
    // stays at 1.
    EXPECT_FALSE(a.ChequeosCierre());
    EXPECT_EQ(Guion().Preguntas.size(), 1u) << "one message only";
}

TEST_F(AnalisisACUPrueba, CalculoFallidoSeCierraConSuMensaje) {
    ModeloAcueducto red = RedCuadrada();
    // A diameter of 0 leaves the source in place, so this refusal comes through ErrorCalculo and
    // has a different heading from the one for a missing source.
    red.DiametroTramo[3] = 0;
    ASSERT_NO_FATAL_FAILURE(CargueRed(carpeta.Guarde(red, QStringLiteral("falla.acu"))));
    AnalisisACU a;
    EXPECT_EQ(ElAcueducto().ErrorCalculo, 1);
    EXPECT_FALSE(a.ChequeosCierre());
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Error al Realizar el Cálculo..."));
    EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith(
        QStringLiteral("Proyecto: falla.acu\n¡Existe un Error al Realizar el Análisis de la Red!\nRevise los Datos del Proyecto...")));
    EXPECT_EQ(a.Spread2->MaxRows(), 0);
}

// Node rows of the file whose labels no tramo uses, and tramo labels longer
// than the 20 characters the numbering's work file keeps: the network
// still solves and every node has its row.
TEST_F(AnalisisACUPrueba, EtiquetasDesconocidasOLargasNoRompenElCalculo) {
    ModeloAcueducto red = RedCuadrada();
    // This prefix has 32 characters, so the two labels built from it differ in the 33rd alone. Cut
    // to 20, both would read NODO-CON-UNA-ETIQUET, and tramo 4 would begin and end at the same
    // node.
    const QString largo = QStringLiteral("NODO-CON-UNA-ETIQUETA-MUY-LARGA-");
    red.FinalTramo[3] = largo + QStringLiteral("C");
    red.InicioTramo[4] = largo + QStringLiteral("D");
    red.FinalTramo[4] = largo + QStringLiteral("C");
    red.FinalTramo[5] = largo + QStringLiteral("D");
    const QString r = carpeta.Guarde(red, QStringLiteral("raros.acu"));
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(r));
        // The row is renamed in the saved file, to Z2, so the tramos keep the old label and
        // nothing refers to the new one. The block ends the connection's life before the file is
        // loaded.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE Nodos SET Nodos = 'Z' || Numero WHERE Numero = 2")));
    }
    ASSERT_NO_FATAL_FAILURE(CargueRed(r));
    ModeloAcueducto& m = ElAcueducto();
    AnalisisACU a;
    ASSERT_TRUE(a.ChequeosCierre()) << m.MensajeErrorCalculo.toStdString();
    // Still five nodes: the label Z2 adds no sixth, and the node whose row was renamed is still
    // there because tramos name it.
    EXPECT_EQ(m.NumeroNodosAcu, 5);
    EXPECT_EQ(a.Spread2->MaxRows(), 5);
    EXPECT_EQ(a.Spread2->GetText(1, 4), largo + QStringLiteral("C"));
    for (int t = 1; t <= m.NumeroTramos; ++t) {
        EXPECT_GE(m.NumeroNodoTramo(t, 1), 1);
        EXPECT_GE(m.NumeroNodoTramo(t, 2), 1);
    }
}

TEST_F(AnalisisACUPrueba, CorregirInvierteLosNegativosEnElArchivo) {
    ModeloAcueducto red = RedCuadrada();
    const QString r = carpeta.Guarde(red, QStringLiteral("cuadrada.acu"));
    ASSERT_NO_FATAL_FAILURE(CargueRed(r));
    ModeloAcueducto& m = ElAcueducto();
    AnalisisACU a;
    ASSERT_EQ(m.ErrorCalculo, 0) << m.MensajeErrorCalculo.toStdString();
    // Without a negative flow to begin with, Corregir would take the path of the next test and the
    // checks below would prove nothing.
    ASSERT_TRUE(HayCaudalNegativo(m));
    // The answer is queued before the call because the question is put inside Corregir: 0 is No, 1
    // is Yes.
    Guion().Mensaje(0);
    a.Corregir();
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Cambiar (I)-(J) de los Ramales..."));
    EXPECT_TRUE(HayCaudalNegativo(m)) << "No changes nothing";
    Guion().Mensaje(1);
    a.Corregir();
    EXPECT_FALSE(HayCaudalNegativo(m));
    for (int t = 1; t <= m.NumeroTramos; ++t) {
        double q = 0;
        // Flows that round to 0 have an empty cell, so GetFloat returns false and the tramo is
        // skipped.
        if (a.Spread1->GetFloat(7, t, &q)) {
            EXPECT_GE(q, 0) << t;
        }
    }
    // Loading again replaces the model in memory, so the labels compared below are those that
    // Corregir wrote to the file.
    ASSERT_NO_FATAL_FAILURE(CargueRed(r));
    const ModeloAcueducto& archivo = ElAcueducto();
    EXPECT_FALSE(m.DatosAcueductoModificados);
    // Swapping the ends turns the sign: a flow of -3 from B to A is 3 from A to B.
    EXPECT_EQ(archivo.InicioTramo[2], QStringLiteral("A"));
    EXPECT_EQ(archivo.FinalTramo[2], QStringLiteral("B"));
}

TEST_F(AnalisisACUPrueba, CorregirSinNegativosAvisa) {
    ModeloAcueducto red;
    red.OpcionConsumo = 2;
    // In a chain fed from T the water can run one way only, and both tramos are written in that
    // direction, so no flow comes out negative.
    PongaTramos(red, {{"T", "A"}, {"A", "B"}});
    PongaNodos(red, {{"T", 0, 80, 100}, {"A", 1, 70, 0}, {"B", 1, 70, 0}});
    const QString r = carpeta.Guarde(red, QStringLiteral("cadena.acu"));
    ASSERT_NO_FATAL_FAILURE(CargueRed(r));
    // The bytes are taken before the screen exists, so a write by the constructor or by Corregir
    // would show in the comparison.
    const QByteArray antes = CarpetaRedes::Bytes(r);
    AnalisisACU a;
    a.Corregir();
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("¡No Existe Ningún Caudal Negativo!"));
    EXPECT_EQ(CarpetaRedes::Bytes(r), antes);
}

// Fault mended: after "Abrir" the case texts and the diameter unit were
// those of the first network.
TEST_F(AnalisisACUPrueba, AbrirOtraRedMuestraSusCasosYUnidades) {
    ASSERT_NO_FATAL_FAILURE(Maturin());
    ModeloAcueducto otra = RedCuadrada();
    otra.OpcionDiametroAcu = 1;
    otra.FactorQMax = 3;
    otra.FactorIncendio = 2.25;
    otra.LitrosIncendio = 10;
    const QString r = carpeta.Guarde(otra, QStringLiteral("otra.acu"));
    AnalisisACU a;
    // The second case is chosen before opening the other network. With the first one left in
    // place, a reset to index 0 would go unnoticed.
    a.Combo1->setCurrentIndex(1);
    a.CambioCaso(1);
    Guion().Archivo(r);
    a.Abrir();
    ModeloAcueducto& m = ElAcueducto();
    EXPECT_EQ(m.Archivo.Titulo, QStringLiteral("otra.acu"));
    EXPECT_EQ(a.windowTitle(), QStringLiteral("REDES DE ZURUVODERA   PROYECTO: [ OTRA.ACU ]"));
    EXPECT_EQ(a.Combo1->itemText(1), QStringLiteral("Q Máximo = 3.00 x Qm"));
    EXPECT_EQ(a.Combo1->itemText(2), QStringLiteral("Q Incendio = 2.25 Qm +  10.00  "));
    EXPECT_EQ(a.Combo1->currentIndex(), 1) << "the case chosen stays";
    EXPECT_EQ(m.CasoDemanda, 2);
    EXPECT_EQ(a.Spread1->GetText(5, FilaEncabezado + 1), QStringLiteral("m"));
    EXPECT_EQ(a.Spread1->MaxRows(), 5);
    EXPECT_EQ(a.LNodo->text(), QStringLiteral("T"));
    EXPECT_TRUE(a.ChequeosCierre());
}

TEST_F(AnalisisACUPrueba, EditarSinSalvarConservaYSalvandoRecalcula) {
    ASSERT_NO_FATAL_FAILURE(Maturin());
    ModeloAcueducto& m = ElAcueducto();
    AnalisisACU a;
    const double q1 = m.CaudalTramo[1];
    // Editar does not return until the data screen closes, so what the user does there is given
    // beforehand as a callback that runs while the screen is shown. Change is emitted by hand
    // after SetText to report the edit to the screen.
    Guion().AlMostrar([](QWidget* w) {
        auto* d = qobject_cast<DatosAcueducto*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->LSButton5->isEnabled()) << "Abrir is off when opened from the results";
        d->Spread1->SetText(3, 1, QStringLiteral("600"));
        emit d->Spread1->Change(3, 1);
        Guion().Mensaje(0);   // No: nothing is solved again
        d->close();
    });
    a.Editar();
    // The exact comparison holds because nothing was solved again. The length is back at the
    // file's 60 although 600 was typed.
    EXPECT_DOUBLE_EQ(m.CaudalTramo[1], q1);
    EXPECT_DOUBLE_EQ(m.LongitudTramo[1], 60) << "the file's length again";
    EXPECT_EQ(PantallasAcu().EdicionDesdeAnalisis, 0);

    Guion().AlMostrar([](QWidget* w) {
        auto* d = qobject_cast<DatosAcueducto*>(w);
        ASSERT_NE(d, nullptr);
        // Column 4 holds the pump or tank level. With 0 in every row and the change saved, the
        // solve that follows the edit finds no source and the results screen closes itself.
        for (int k = 1; k <= d->Spread2->MaxRows(); ++k) {
            d->Spread2->SetText(4, k, QStringLiteral("0"));
            emit d->Spread2->Change(4, k);
        }
        d->Salvar();
        d->close();
    });
    a.Editar();
    EXPECT_TRUE(a.Cerrando()) << "no pump or tank any more";
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en Datos del Proyecto..."));
}

TEST_F(AnalisisACUPrueba, BuscarRamalEImprimir) {
    ASSERT_NO_FATAL_FAILURE(Maturin());
    AnalisisACU a;
    Guion().AlMostrar([](QWidget* w) {
        auto* b = qobject_cast<BuscarPartida*>(w);
        ASSERT_NE(b, nullptr);
        b->Long1->FijarValor(999);
        b->Command2->click();
    });
    a.BuscarRamal();
    EXPECT_EQ(a.LRamal->text(), QStringLiteral("Ramal 50")) << "beyond the last tramo: the last";
    EXPECT_EQ(a.Spread1->ActiveRow(), 50);
    a.Imprimir();
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Opción no Disponible..."));
    a.ExportarExcel();
    // One notice came from Imprimir and one from ExportarExcel. The count is still 2 after the
    // callbacks are installed, which shows that they replace the notice.
    EXPECT_EQ(Guion().Preguntas.size(), 2u);
    // Once the reports module provides them, the buttons run its screens.
    int impresiones = 0, exportaciones = 0;
    PantallasAcu().ImprimirResultados = [&impresiones](AnalisisACU&) { ++impresiones; };
    PantallasAcu().ExportarExcel = [&exportaciones](AnalisisACU&) { ++exportaciones; };
    a.Imprimir();
    a.ExportarExcel();
    EXPECT_EQ(impresiones, 1);
    EXPECT_EQ(exportaciones, 1);
    EXPECT_EQ(Guion().Preguntas.size(), 2u);
    // With empty grids printing only beeps.
    a.Spread2->SetMaxRows(0);
    a.Imprimir();
    EXPECT_EQ(impresiones, 1);
}

// A level typed below its node's ground makes that node a source of that
// level: the results come with the check's notice that says so.
TEST_F(AnalisisACUPrueba, NivelBajoElTerrenoSeAvisaConLosResultados) {
    ModeloAcueducto red = RedCuadrada();
    // A level of 16.67 is above 0, so it passes the source rule. It is under the ground of 48,
    // which brings a notice and not a refusal: ChequeosCierre stays true and the grids are filled.
    red.CotaBombaEstanqueNodo[NumeroDe(red, QStringLiteral("C"))] = 16.67;   // ground 48
    ASSERT_NO_FATAL_FAILURE(CargueRed(carpeta.Guarde(red, QStringLiteral("bajo.acu"))));
    AnalisisACU a;
    ASSERT_TRUE(a.ChequeosCierre());
    EXPECT_EQ(a.Spread1->MaxRows(), 5);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    const Pregunta& p = Guion().Preguntas[0];
    EXPECT_EQ(p.Encabezado, QStringLiteral("Aviso del Cálculo..."));
    EXPECT_TRUE(p.Texto.startsWith(QStringLiteral("Proyecto: bajo.acu\n"
                                                  "La Cota Tanque/Bomba de un Nodo está por Debajo de su Cota Terreno:\n"
                                                  "   Nodo ( C ):  Cota Tanque/Bomba 16.67 m,  Cota Terreno 48.00 m\n")))
        << p.Texto.toStdString();
}

// A ground elevation never given, saved as such, is named with the results:
// the node's pressure stands on a ground of 0.
TEST_F(AnalisisACUPrueba, UnaCotaTerrenoVaciaSeNombraConLosResultados) {
    ModeloAcueducto red = RedCuadrada();
    // Pressure is level minus ground, so on a ground of 0 it equals the whole piezometric level.
    // The notice is there because such a figure looks like an ordinary result.
    VacieCotaTerreno(red, NumeroDe(red, QStringLiteral("C")));
    ASSERT_NO_FATAL_FAILURE(CargueRed(carpeta.Guarde(red, QStringLiteral("sin cota.acu"))));
    AnalisisACU a;
    ASSERT_TRUE(a.ChequeosCierre());
    EXPECT_EQ(a.Spread1->MaxRows(), 5);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    const Pregunta& p = Guion().Preguntas[0];
    EXPECT_EQ(p.Encabezado, QStringLiteral("Aviso del Cálculo..."));
    EXPECT_TRUE(p.Texto.startsWith(QStringLiteral("Proyecto: sin cota.acu\n"
                                                  "El Nodo ( C ) no tiene Cota Terreno.\n"
                                                  "Su Presión se Calcula sobre un Terreno de Cota 0.00 m.\n")))
        << p.Texto.toStdString();
}

// A tramo whose J label was cleared used to be solved: the solve made an
// unnamed node (demand 0.150 l/s, ground 0.00) and could mark it as the node
// of maximum pressure.  Every solve now runs the data screen's tramo check
// first and stops with its reason: on opening, on a case change and on
// "Corregir".
TEST_F(AnalisisACUPrueba, CadaCalculoVerificaLosTramosAntes) {
    ModeloAcueducto red = RedCuadrada();
    red.FinalTramo[3].clear();
    ASSERT_NO_FATAL_FAILURE(CargueRed(carpeta.Guarde(red, QStringLiteral("sinj.acu"))));
    {
        // The inner blocks destroy one screen before the shared model is loaded again for the
        // next.
        AnalisisACU a;
        EXPECT_TRUE(ElAcueducto().CaudalTramo.Vacio()) << "the solver never ran";
        EXPECT_EQ(ElAcueducto().NodoPresionMaxima, 0) << "no node was marked";
        EXPECT_FALSE(a.ChequeosCierre());
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Error al Realizar el Cálculo..."));
        EXPECT_TRUE(Guion().Preguntas[0].Texto.endsWith(
            QStringLiteral("\n\nEl Tramo 3 ( B -  ) no tiene Nodo Final ( J )...\n"
                           "¡Corrija el Dato en los Datos de los Ramales!")))
            << Guion().Preguntas[0].Texto.toStdString();
        EXPECT_EQ(a.result(), QDialog::Rejected);
    }

    // A case change with a tramo cut off from the rest.
    ReinicieGuion();
    ASSERT_NO_FATAL_FAILURE(CargueRed(carpeta.Guarde(RedCuadrada(), QStringLiteral("cuadrada.acu"))));
    ModeloAcueducto& m = ElAcueducto();
    {
        AnalisisACU a;
        ASSERT_TRUE(a.ChequeosCierre()) << m.MensajeErrorCalculo.toStdString();
        // X and Y appear in no other tramo, so tramo 4 hangs loose. The labels are changed in
        // memory after a good solve, which makes the case change the first step to meet them.
        m.InicioTramo[4] = QStringLiteral("X");
        m.FinalTramo[4] = QStringLiteral("Y");
        // A real key press goes through the combo's own signal, unlike the direct calls to
        // CambioCaso in the tests above.
        QTest::keyClick(a.Combo1, Qt::Key_Down);
        EXPECT_EQ(m.CasoDemanda, 2);
        ASSERT_FALSE(Guion().Preguntas.empty());
        EXPECT_TRUE(Guion().Preguntas.back().Texto.contains(
            QStringLiteral("Existen Ramales Desconectados en la Red!\nVerifique el Tramo->( X - Y )")))
            << Guion().Preguntas.back().Texto.toStdString();
        // The grids are emptied when the check refuses, so the results of the earlier case do not
        // stay on view beside the error.
        EXPECT_EQ(a.Spread1->MaxRows(), 0);
    }

    // "Corregir" with a tramo of length 0.
    ReinicieGuion();
    ASSERT_NO_FATAL_FAILURE(CargueRed(carpeta.Guarde(RedCuadrada(), QStringLiteral("cuadrada2.acu"))));
    ModeloAcueducto& c = ElAcueducto();
    {
        AnalisisACU a;
        ASSERT_TRUE(a.ChequeosCierre());
        ASSERT_TRUE(HayCaudalNegativo(c));
        c.LongitudTramo[5] = 0;
        // Yes answers the question about reversing. The check's refusal comes after it, so it is
        // the last entry in Preguntas.
        Guion().Mensaje(1);
        QTest::mouseClick(a.LSButton1, Qt::LeftButton);
        EXPECT_TRUE(Guion().Preguntas.back().Texto.contains(QStringLiteral("El Tramo 5 ( A - D ) no tiene Longitud...")))
            << Guion().Preguntas.back().Texto.toStdString();
        EXPECT_EQ(a.Spread1->MaxRows(), 0);
    }
}

}  // namespace
