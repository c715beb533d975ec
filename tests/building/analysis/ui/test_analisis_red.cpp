// The results screen AnalisisRed driven offscreen on project files: the
// load and its four grids, the edits of valves and assumed diameters, the
// commands, the comment window and the main window's analysis command.
#include "building/analysis/ui/AnalisisRed.h"
#include "building/analysis/ui/ComandoResultadosAnalisis.h"
#include "building/analysis/ui/ComentarioRamal.h"
#include "building/analysis/ui/EstadoAnalisisRed.h"

#include "BasePantallaAnalisis.h"
#include "ProyectoPrueba.h"
#include "PruebasUi.h"
#include "TeclasMensaje.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/DatosRamales.h"
#include "reports/ui/ImpreResultados.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Expected cell texts go through the program's own formatter, so the tests do not fix a decimal
// sign of their own.
QString N2(double v, int d = 2) { return FormatearNumero(v, d); }

// Each screen test writes a project to the temporary folder, loads it into the shared Proyecto()
// and Resultados(), and then drives the widgets. Answers for message boxes and dialogs are queued
// in Guion() before the click that opens them, because a modal window holds the click until it is
// closed.
class PantallaAnalisisRed : public pruebas::BasePantallaAnalisis<> {
protected:
    void SetUp() override {
        // A failed ASSERT in the base SetUp leaves that function alone; this wrapper makes it stop
        // here as well.
        ASSERT_NO_FATAL_FAILURE(BasePantallaAnalisis::SetUp());
        // These objects are shared by the whole process, so what an earlier test left in them has
        // to be cleared.
        Entrada().RecalcularAnalisis = false;
        Proyecto().Archivo.Titulo.clear();
        ValoresIniciales(Proyecto(), Resultados());
    }

    // A-B riser, B-C, C-D, B-E (branch 4 leaves the tee B).
    static ModeloProyecto Arbol(int opcionPresion = 0) {
        // The last argument of the four branches (0, 6, 3 and 4) is the load that adds up towards
        // branch 1, which is how the load test gets 13 fixture units there.
        ModeloProyecto m = orv::pruebas::Modelo(4);
        orv::pruebas::Ramal(m, 1, "A", "B", 10, 0);
        orv::pruebas::Ramal(m, 2, "B", "C", 5, 6);
        orv::pruebas::Ramal(m, 3, "C", "D", 4, 3);
        orv::pruebas::Ramal(m, 4, "B", "E", 6, 4);
        // Node 3 is C, the end of branch 2, so that branch climbs 3 m; node 4 is D, 3 m higher
        // again. The load test reads the first difference in column 13 of Spread3.
        m.CotaPiso(3) = 3;
        m.CotaPiso(4) = 6;
        // Option 2 is the elevated tank, which brings up the height box; with 0 the box stays
        // hidden.
        m.OpcionPresionInicial = static_cast<std::uint8_t>(opcionPresion);
        return m;
    }

    // Takes the model as an rvalue: a caller passes a temporary or moves a model it no longer
    // needs. The returned path is what the tests load and later read back.
    QString Guardar(ModeloProyecto&& m, const char* nombre) {
        const QString ruta = dir_.filePath(QString::fromUtf8(nombre));
        EXPECT_TRUE(orv::pruebas::GuardarProyecto(m, ruta));
        return ruta;
    }

    QString Campo(const QString& ruta, int ramal, const char* campo) {
        // Reads the project file and not Proyecto(), so a test can tell a saved edit from one that
        // only reached memory.
        return orv::pruebas::CampoRamal(ruta, ramal, QString::fromUtf8(campo));
    }

    // Edits a cell as the user would: active cell, editor, text, Enter.
    static void Teclee(Spread* s, int col, int fila, const QString& texto) {
        // The order matters: the cell must be active before StartEdit, and the editor exists only
        // after it.
        s->setFocus();
        s->SetActiveCell(col, fila);
        s->StartEdit();
        ASSERT_TRUE(s->Editor());
        auto* e = qobject_cast<QLineEdit*>(s->Editor());
        ASSERT_TRUE(e);
        // The old text is selected so that the new one replaces it instead of being added to it.
        e->selectAll();
        // Typing an empty text would send no key and leave the old value, so the selection is
        // deleted with Backspace.
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, texto);
        // Enter ends the edit; the checks in the tests look at what the screen does after it.
        QTest::keyClick(e, Qt::Key_Return);
    }

    static void Elija(Spread* s, int col, int fila, const QString& item) {
        s->setFocus();
        s->SetActiveCell(col, fila);
        s->StartEdit();
        ASSERT_TRUE(s->Editor());
        auto* c = qobject_cast<QComboBox*>(s->Editor());
        ASSERT_TRUE(c);
        // The item is looked up by its text, so the tests do not depend on its position in the
        // list. A missing item gives -1 and stops the helper before the combo box is changed.
        const int i = c->findText(item);
        ASSERT_GE(i, 0);
        c->setCurrentIndex(i);
        QTest::keyClick(c, Qt::Key_Return);
    }
};

}  // namespace

TEST_F(PantallaAnalisisRed, CargaLlenaLosCuatroGridsConLosResultados) {
    CargueComoElComando(Guardar(Arbol(), "casa.plm"));
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    const ModeloProyecto& m = Proyecto();
    const ResultadosAnalisis& r = Resultados();

    // The file is casa.plm; the title shows its name in capitals.
    EXPECT_EQ(p.windowTitle(), QStringLiteral("RESULTADO DEL ANÁLISIS  PROYECTO: [ CASA.PLM ]"));
    EXPECT_EQ(EstadoResultados().Pantalla, &p);
    EXPECT_EQ(p.SSPanel1->text(), "4");
    EXPECT_EQ(p.TabActual, 1);
    EXPECT_TRUE(p.AnalisisVigente());
    EXPECT_FALSE(p.Frame3->isVisible());

    // Spread4: one row per branch
    ASSERT_EQ(p.Spread4->MaxRows(), 4);
    // The grid is compared with the model and the results it was filled from, so the test checks
    // the placing of the values and not the hydraulics. Diameters are kept without the inch mark
    // and shown with it.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(p.Spread4->GetText(1, i), m.NodoI(i));
        EXPECT_EQ(p.Spread4->GetText(3, i), N2(r.UnidadesGastoRamal(i)));
        EXPECT_EQ(p.Spread4->GetText(4, i), N2(r.GastoProbable(i)));
        EXPECT_EQ(p.Spread4->GetText(5, i), r.DiametroTeoricoTexto(i) + "\"");
        EXPECT_EQ(p.Spread4->GetText(7, i), m.Predimensionado(i) + "\"");
        // White means that the assumed diameter is the theoretical one; a different choice paints
        // the cell, as the diameter test shows.
        EXPECT_EQ(p.Spread4->BackColor(7, i), QColor(255, 255, 255));
    }
    // Branch 1 feeds the rest of the tree: 0 + 6 + 3 + 4 = 13.
    EXPECT_EQ(p.Spread4->GetText(3, 1), N2(13));
    EXPECT_EQ(p.Spread4->TypeComboBoxItems(7, 1).size(), 14);
    // Column 7, the assumed diameter, is open to the user; column 8, its velocity, is calculated
    // and stays locked.
    EXPECT_FALSE(p.Spread4->Lock(7, 1));
    EXPECT_TRUE(p.Spread4->Lock(8, 1));
    EXPECT_EQ(p.Spread4->ColsFrozen(), 2);
    EXPECT_EQ(p.Spread4->GetText(5, FilaEncabezado), QStringLiteral("Predimensionado Teórico"));
    EXPECT_EQ(p.Spread4->GetText(5, FilaEncabezado + 1), QStringLiteral("Diámetro (plg)"));

    // Spread1: blocks from the last branch; end node first
    ASSERT_EQ(p.Spread1->MaxRows(), 4);
    // The order is reversed, so row 1 is branch 4 (B-E) and row 4 is branch 1. That is why the
    // flow in row 4 is compared with branch 1.
    EXPECT_EQ(p.Spread1->GetText(1, 1), "E");
    EXPECT_EQ(p.Spread1->GetText(2, 1), "B");
    EXPECT_EQ(p.Spread1->GetText(9, 1), "4");
    EXPECT_EQ(p.Spread1->GetText(8, 4), N2(r.GastoProbable(1)));
    EXPECT_EQ(p.FilasPiezasRamal(2), 1);

    // Spread2 and Spread3
    EXPECT_GE(p.Spread2->MaxRows(), 4);
    ASSERT_EQ(p.Spread3->MaxRows(), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(p.Spread3->GetText(3, i), N2(r.GastoProbable(i)));
        EXPECT_EQ(p.Spread3->GetText(9, i), N2(r.PerdidaUnitaria(i), 4));
        EXPECT_EQ(p.Spread3->GetText(15, i), N2(r.PresionDisponible(i)));
    }
    // the critical node is marked
    const int critica = r.NodoCritico - 1;
    // The row comes from the node: here branch i ends at node i + 1, so node 4 is marked in row 3.
    // Node 1 begins the network and has no row of its own, which this check rules out.
    ASSERT_GE(critica, 1);
    EXPECT_EQ(p.Spread3->BackColor(15, critica), QColor(250, 216, 216));
    // rising branch 2 (3 m): column 13 shows the difference
    EXPECT_EQ(p.Spread3->GetText(13, 2), N2(3));
    // Branch 1 has no difference to show, and the cell is blank instead of holding a zero.
    EXPECT_EQ(p.Spread3->GetText(13, 1), "");
    EXPECT_FALSE(p.Spread3->Lock(14, 1));
}

TEST_F(PantallaAnalisisRed, TanqueElevadoMuestraLaAlturaYSusComandos) {
    CargueComoElComando(Guardar(Arbol(2), "tanque.plm"));
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    ModeloProyecto& m = Proyecto();
    ASSERT_TRUE(p.Frame3->isVisible());
    // The tank height is kept as the real length of branch 1, so the height box, that length and
    // column 5 of Spread3 have to agree.
    const double h = m.LongitudReal(1);
    EXPECT_GT(h, 0.0);
    double mostrado = 0;
    ASSERT_TRUE(LeerNumero(p.Double1->text(), mostrado));
    EXPECT_DOUBLE_EQ(mostrado, h);

    // Enter in the height box: Calcular Pérdidas with 20 m
    p.Double1->setFocus();
    p.Double1->selectAll();
    QTest::keyClicks(p.Double1, QStringLiteral("20"));
    // Enter in the box must do the same as the command: store the height and recalculate the
    // losses from it.
    QTest::keyClick(p.Double1, Qt::Key_Return);
    EXPECT_EQ(m.LongitudReal(1), 20.0);
    EXPECT_EQ(p.Spread3->GetText(5, 1), N2(20));
    const ResultadosAnalisis& r = Resultados();
    for (int i = 1; i <= 4; ++i) {
        const int a = r.NodoInicioRamal(i), b = r.NodoFinRamal(i);
        // The balance along a branch: the pressure at its end is the one at its start less the
        // friction loss and the rise between the nodes. Branch 2 climbs 3 m, so C has 3 m less
        // than B besides the loss. No branch of this tree has a valve, so the sum has no term for
        // one.
        EXPECT_DOUBLE_EQ(r.PresionNodo(b), r.PresionNodo(a) - r.PerdidaRamal(i) - (m.AlturaNodo(b) - m.AlturaNodo(a)));
    }

    // Calcular la Altura: back to the computed height
    QTest::mouseClick(p.LSButton7, Qt::LeftButton);
    ASSERT_TRUE(LeerNumero(p.Double1->text(), mostrado));
    EXPECT_DOUBLE_EQ(mostrado, m.LongitudReal(1));
    // The height is worked out anew after the 20 m typed above. It must come back to the first
    // result, with a small margin, and not stay at 20.
    EXPECT_NEAR(mostrado, h, 0.05);

    // a text that is no number is refused with a message and changes nothing
    Guion().Mensaje(0);
    p.Double1->setText(QStringLiteral("abc"));
    QTest::mouseClick(p.LSButton6, Qt::LeftButton);
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en la Altura del Tanque..."));
    // The model keeps the height calculated before the refused text.
    EXPECT_DOUBLE_EQ(m.LongitudReal(1), mostrado);
}

TEST_F(PantallaAnalisisRed, ValvulaEditadaActualizaGridYArchivo) {
    const QString ruta = Guardar(Arbol(), "valvula.plm");
    CargueComoElComando(ruta);
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    // Kept before the edit: branch 3 lies downstream of branch 2, so a valve of 5 m on branch 2
    // must lower this pressure by exactly that amount.
    const double antes = Resultados().PresionDisponible(3);
    Teclee(p.Spread3, 14, 2, QStringLiteral("5"));
    EXPECT_EQ(Proyecto().ValvulaR(2), 5.0);
    // The edit goes to the file at once, with no separate save.
    EXPECT_EQ(Campo(ruta, 2, "ValvulaR").toDouble(), 5.0);
    EXPECT_EQ(p.Spread3->GetText(14, 2), N2(5));
    // The colour marks a row that has a valve.
    EXPECT_EQ(p.Spread3->BackColor(14, 2), QColor(225, 217, 242));
    EXPECT_EQ(p.Spread3->GetText(15, 3), N2(antes - 5.0));
    // Refilling the grid after the edit must leave the user on the same cell.
    EXPECT_EQ(p.Spread3->ActiveCol(), 14);
    EXPECT_EQ(p.Spread3->ActiveRow(), 2);
    // emptied: no valve any more
    Teclee(p.Spread3, 14, 2, QString());
    // An emptied cell is stored as 0 in the file but shown as blank, the same as a branch that had
    // no valve.
    EXPECT_EQ(Campo(ruta, 2, "ValvulaR").toDouble(), 0.0);
    EXPECT_EQ(p.Spread3->GetText(14, 2), "");
}

// Under a decimal comma, "0.125" typed in the valve cell once became a valve
// of 125 m written into the project; "1.500" reads as 1500 or 1,5.  Both are
// refused with a message: the model, the grid and the file stay as they were.
TEST_F(PantallaAnalisisRed, ValvulaTecleadaDudosaSeRechazaSinTocarElArchivo) {
    struct Separadores {   // the user's locale for this test only
        // Member initialisers run before the constructor's body, so the old separators are copied
        // before they are replaced.
        QChar decimal = ElEntorno().SeparadorDecimal, miles = ElEntorno().SeparadorMiles;
        Separadores() {
            ElEntorno().SeparadorDecimal = QLatin1Char(',');
            ElEntorno().SeparadorMiles = QLatin1Char('.');
        }
        // The destructor puts them back even when an ASSERT leaves the test early; otherwise later
        // tests would read numbers with the comma.
        ~Separadores() {
            ElEntorno().SeparadorDecimal = decimal;
            ElEntorno().SeparadorMiles = miles;
        }
    } espanol;
    const QString ruta = Guardar(Arbol(), "valvula_dudosa.plm");
    CargueComoElComando(ruta);
    {
        AnalisisRed p;
        p.show();
        pruebas::Procese();
        const QString presion = p.Spread3->GetText(15, 3);
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        // The whole file is kept, so a write to a field other than ValvulaR would be noticed too.
        const QByteArray bytes = archivo.readAll();
        archivo.close();
        for (const char* tecleado : {"0.125", "1.500"}) {
            // Clears the questions of the previous text, so the count of one below belongs to this
            // text alone.
            pruebas::ReinicieGuion();
            Guion().Mensaje(0);
            Teclee(p.Spread3, 14, 2, QString::fromLatin1(tecleado));
            ASSERT_EQ(Guion().Preguntas.size(), 1u) << tecleado;
            EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Error en el Número...")) << tecleado;
            EXPECT_EQ(Proyecto().ValvulaR(2), 0.0) << tecleado;
            EXPECT_EQ(p.Spread3->GetText(14, 2), "") << tecleado;
            // The pressure downstream is compared as well: a refused valve must not start a
            // recalculation with its value.
            EXPECT_EQ(p.Spread3->GetText(15, 3), presion) << tecleado;
            EXPECT_EQ(Campo(ruta, 2, "ValvulaR").toDouble(), 0.0) << tecleado;
            ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
            EXPECT_EQ(archivo.readAll(), bytes) << tecleado;
            archivo.close();
        }
        // The last text of the loop was "1.500", so the message must offer both readings: 1500
        // with the point as thousands separator, 1,5 with it as decimal sign.
        EXPECT_TRUE(Guion().Preguntas[0].Texto.contains(QStringLiteral("Escriba \"1500\" para 1500, o \"1,5\" para 1,5.")))
            << Guion().Preguntas[0].Texto.toStdString();
        // Typed in the locale's own form, the valve is taken.
        pruebas::ReinicieGuion();
        Teclee(p.Spread3, 14, 2, QStringLiteral("1,5"));
        // With the comma as decimal sign "1,5" has one reading, so it is taken without a question.
        EXPECT_TRUE(Guion().Preguntas.empty());
        EXPECT_EQ(Proyecto().ValvulaR(2), 1.5);
        EXPECT_EQ(Campo(ruta, 2, "ValvulaR").toDouble(), 1.5);
    }
}

TEST_F(PantallaAnalisisRed, DiametroAsumidoElegidoActualizaGridsYArchivo) {
    const QString ruta = Guardar(Arbol(), "diametro.plm");
    CargueComoElComando(ruta);
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    // The list shows sizes with the inch mark, but the model and the file keep the bare label "2".
    Elija(p.Spread4, 7, 3, QStringLiteral("2\""));
    EXPECT_EQ(Proyecto().Predimensionado(3), "2");
    EXPECT_EQ(Campo(ruta, 3, "Predimensionado"), "2");
    // The colour tells that the assumed size now differs from the theoretical one.
    EXPECT_EQ(p.Spread4->BackColor(7, 3), QColor(251, 225, 225));
    EXPECT_EQ(p.Spread4->GetText(8, 3), N2(Resultados().VelocidadAsumida(3)));
    EXPECT_EQ(p.Spread4->ForeColor(8, 3), QColor(255, 0, 0));   // slow in 2"
    // branch 3 now starts with a reducer from the size of branch 2
    const int ultimaFila3 = p.FilasConexionesRamal(1) + p.FilasConexionesRamal(2) + p.FilasConexionesRamal(3);
    // Blocks follow one another by branch, so the last row of branch 3 is the sum of the first
    // three lengths. With lengths 2, 3 and 4 it would be row 9, and the block would begin at 9 - 4
    // + 1 = 6, the row checked next. The reducer is listed at the end of the block.
    EXPECT_EQ(p.Spread2->GetText(3, ultimaFila3),
              QStringLiteral("REDUCCIÓN DE ") + Proyecto().Predimensionado(2) + QStringLiteral("\"  a  2\""));
    EXPECT_EQ(p.Spread2->GetText(4, ultimaFila3 - p.FilasConexionesRamal(3) + 1), QStringLiteral("2\""));
    // The loss grid repeats the diameter, so it has to be refilled as well.
    EXPECT_EQ(p.Spread3->GetText(4, 3), QStringLiteral("2\""));
}

TEST_F(PantallaAnalisisRed, DiametrosIgualaLosAsumidosTrasConfirmar) {
    ModeloProyecto a = Arbol();
    a.Predimensionado(2) = QStringLiteral("2");
    const QString ruta = Guardar(std::move(a), "iguala.plm");
    CargueComoElComando(ruta);
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    // Loading and analysing must keep an assumed size that differs from the theoretical one;
    // without this the rest of the test would prove nothing.
    ASSERT_EQ(Campo(ruta, 2, "Predimensionado"), "2");
    // The command overwrites the user's choices in the file, so it asks first. Answer 0 must leave
    // the file as it was, and answer 1 below lets it go on.
    Guion().Mensaje(0);
    QTest::mouseClick(p.LSButton2, Qt::LeftButton);
    EXPECT_EQ(Campo(ruta, 2, "Predimensionado"), "2");
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Diámetros de los Ramales..."));
    Guion().Mensaje(1);
    QTest::mouseClick(p.LSButton2, Qt::LeftButton);
    const QString teorico = Resultados().DiametroTeoricoTexto(2);
    EXPECT_EQ(Campo(ruta, 2, "Predimensionado"), teorico);
    EXPECT_EQ(p.Spread4->GetText(7, 2), teorico + "\"");
    // Back to white, since the two diameters are equal again.
    EXPECT_EQ(p.Spread4->BackColor(7, 2), QColor(255, 255, 255));
    EXPECT_EQ(p.Spread3->GetText(4, 2), teorico + "\"");
}

// A refill after Abrir on a smaller project leaves nothing of the larger one.
TEST_F(PantallaAnalisisRed, AbrirOtroProyectoNoDejaRestosDelAnterior) {
    ModeloProyecto grande = Arbol();
    for (int k = 1; k <= 3; ++k) {   // three fixtures on branch 2: a joined block
        grande.ClavePieza(k, 2) = static_cast<std::int16_t>(k);
        grande.NombrePieza(k, 2) = QStringLiteral("PIEZA %1").arg(k);
        grande.CantidadPieza(k, 2) = 1;
        grande.UnidadesGastoPieza(k, 2) = 1;
    }
    // The count must match the three fixtures filled in above; the block of branch 2 in Spread1
    // gets its length from them.
    grande.NPiezas(2) = 3;
    CargueComoElComando(Guardar(std::move(grande), "grande.plm"));
    ModeloProyecto chico = orv::pruebas::Modelo(1);
    orv::pruebas::Ramal(chico, 1, "A", "B", 3, 1);
    const QString rutaChico = Guardar(std::move(chico), "chico.plm");

    AnalisisRed p;
    p.show();
    pruebas::Procese();
    // Three rows for the fixtures of branch 2 and one for each of the other three branches: 3 + 1
    // + 1 + 1 = 6.
    ASSERT_EQ(p.Spread1->MaxRows(), 6);
    Guion().Archivo(rutaChico);
    QTest::mouseClick(p.LSButton5, Qt::LeftButton);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("RESULTADO DEL ANÁLISIS     PROYECTO: [ CHICO.PLM ]"));
    EXPECT_EQ(p.SSPanel1->text(), "1");
    for (Spread* s : {p.Spread1, p.Spread2, p.Spread3, p.Spread4}) {
        EXPECT_EQ(s->MaxRows(), 1) << s->objectName().toStdString();
        // Data rows count from 1, so a joined block that starts there would be left over from the
        // larger project.
        for (const Union& u : s->Modelo()->Uniones()) EXPECT_LT(u.fila, 1) << s->objectName().toStdString();
    }
    EXPECT_EQ(p.Spread1->GetText(1, 1), "B");
    // the later rows are gone with everything on them
    p.Spread1->SetMaxRows(6);
    EXPECT_EQ(p.Spread1->GetText(3, 4), "");
    EXPECT_EQ(p.Spread1->BackColor(7, 2), p.Spread1->BackColor(7, 1));
}

TEST_F(PantallaAnalisisRed, AbrirCanceladoNoCambiaNada) {
    CargueComoElComando(Guardar(Arbol(), "casa.plm"));
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    Guion().Cancelar();
    QTest::mouseClick(p.LSButton5, Qt::LeftButton);
    // Cancelling must come before anything of the current project is closed or cleared, so title
    // and rows stay.
    EXPECT_EQ(Proyecto().Archivo.Titulo, "casa.plm");
    EXPECT_EQ(p.Spread4->MaxRows(), 4);
    // Shows that the file dialog was really asked for and that the click was not simply ignored.
    EXPECT_EQ(Guion().Preguntas.back().Titulo, QStringLiteral("Abrir un Proyecto Existente"));
}

// The data screen may leave the model different from the file (edits not
// saved): the screen goes on with the file's data, recalculated, and its
// edits never index results sized for another branch count.
TEST_F(PantallaAnalisisRed, EditarDatosSigueConLosDatosDelArchivo) {
    const QString ruta = Guardar(Arbol(), "editar.plm");
    CargueComoElComando(ruta);
    AnalisisRed p;
    p.show();
    pruebas::Procese();

    // a visit that adds a branch in memory and does not save
    EstadoResultados().EditarDatos = [](QWidget*) {
        // This function stands in for the data screen and runs during the click. The mark is 1
        // while the visit lasts and must be back at 0 when the click returns.
        EXPECT_EQ(Entrada().EdicionDesdeAnalisis, 1);
        ModeloProyecto& m = Proyecto();
        m.NumeroRamales = 6;
        RedimensioneVariables(m);
    };
    QTest::mouseClick(p.LSButton11, Qt::LeftButton);
    EXPECT_EQ(Entrada().EdicionDesdeAnalisis, 0);
    // The six branches existed in memory alone; the file still has four, and the screen reads it
    // again.
    EXPECT_EQ(Proyecto().NumeroRamales, 4);
    EXPECT_EQ(p.Spread4->MaxRows(), 4);
    EXPECT_TRUE(p.AnalisisVigente());
    // An edit on the last row shows that the grid, the model and the results have the same number
    // of branches after the visit.
    Teclee(p.Spread3, 14, 4, QStringLiteral("2"));
    EXPECT_EQ(Campo(ruta, 4, "ValvulaR").toDouble(), 2.0);

    // a visit that saves a project of two branches
    EstadoResultados().EditarDatos = [](QWidget*) {
        ModeloProyecto& m = Proyecto();
        m.NumeroRamales = 2;
        RedimensioneVariables(m);
        // This time the change reaches the file, so the screen must follow it down to two
        // branches.
        ASSERT_TRUE(SalvarProyecto(m));
        Entrada().RecalcularAnalisis = true;
    };
    QTest::mouseClick(p.LSButton11, Qt::LeftButton);
    EXPECT_EQ(p.SSPanel1->text(), "2");
    EXPECT_EQ(p.Spread4->MaxRows(), 2);
    EXPECT_EQ(p.Spread3->MaxRows(), 2);
    // The result arrays must shrink with the project; with the old length they would still hold
    // values of branches that are gone.
    EXPECT_EQ(Resultados().GastoProbable.Ultimo(), 2);
    Teclee(p.Spread3, 14, 2, QStringLiteral("1"));
    EXPECT_EQ(Campo(ruta, 2, "ValvulaR").toDouble(), 1.0);

    // a visit that saves a numbering error: message, no stale results
    EstadoResultados().EditarDatos = [](QWidget*) {
        ModeloProyecto& m = Proyecto();
        // A branch that starts and ends at the same node cannot be numbered, so the analysis
        // stops.
        m.NodoJ(2) = m.NodoI(2);
        ASSERT_TRUE(SalvarProyecto(m));
    };
    Guion().Mensaje(0);
    QTest::mouseClick(p.LSButton11, Qt::LeftButton);
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en la Numeración..."));
    // After the error the four grids are emptied and Diámetros is disabled, so figures of the
    // former network cannot be taken for those of the saved one.
    EXPECT_FALSE(p.AnalisisVigente());
    for (Spread* s : {p.Spread1, p.Spread2, p.Spread3, p.Spread4}) EXPECT_EQ(s->MaxRows(), 0);
    EXPECT_FALSE(p.LSButton2->isEnabled());
}

// Without branches, Editar Datos leaves Diámetros, Listado and Reportes in
// the bar disabled; Abrir takes them out of it; branches bring them back.
TEST_F(PantallaAnalisisRed, SinRamalesEditarDatosDeshabilitaYAbrirOculta) {
    const QString casa = Guardar(Arbol(), "casa.plm");
    const QString vacio = Guardar(orv::pruebas::Modelo(0), "vacio.plm");
    const QString otra = Guardar(Arbol(), "otra.plm");
    CargueComoElComando(casa);
    AnalisisRed p;
    p.show();
    pruebas::Procese();

    EstadoResultados().EditarDatos = [](QWidget*) {
        ModeloProyecto& m = Proyecto();
        m.NumeroRamales = 0;
        RedimensioneVariables(m);
        ASSERT_TRUE(SalvarProyecto(m));
    };
    // The screen already shows casa.plm with four branches when the project loses them, which is a
    // different path from opening an empty file.
    QTest::mouseClick(p.LSButton11, Qt::LeftButton);
    EXPECT_EQ(p.SSPanel1->text(), "0");
    EXPECT_FALSE(p.Frame3->isVisible());
    for (QPushButton* b : {p.LSButton2, p.LSButton8, p.LSButton3}) {
        EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    }
    // Returning to the first tab enables its buttons in a project with branches. Here the change
    // of tab must not bring them back.
    p.Tab1->Barra()->setCurrentIndex(1);
    p.Tab1->Barra()->setCurrentIndex(0);
    EXPECT_TRUE(p.LSButton8->isVisible());
    EXPECT_FALSE(p.LSButton2->isEnabled());

    struct Caso { QString ruta; bool visibles; };
    // The empty file takes the three buttons out of the bar, and the next one, with branches,
    // shows and enables them again. The order matters: the second case starts from hidden buttons.
    for (const Caso& c : {Caso{vacio, false}, Caso{otra, true}}) {
        Guion().Archivo(c.ruta);
        QTest::mouseClick(p.LSButton5, Qt::LeftButton);
        for (QPushButton* b : {p.LSButton2, p.LSButton8, p.LSButton3}) {
            EXPECT_EQ(b->isVisible(), c.visibles) << b->text().toStdString();
            EXPECT_EQ(b->isEnabled(), c.visibles) << b->text().toStdString();
        }
        EXPECT_TRUE(p.LSButton9->isVisible());
    }
}

TEST_F(PantallaAnalisisRed, ComandosDeOtrasPantallasAvisanSinFallar) {
    CargueComoElComando(Guardar(Arbol(), "casa.plm"));
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    for (QPushButton* b : {p.LSButton8}) {
        Guion().Mensaje(0);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(Guion().Preguntas.back().Texto,
                  QStringLiteral("Esta Opción no está Disponible en esta Versión del Programa."))
            << b->text().toStdString();
    }
    // "Reportes" opens the results reports over the screen.
    bool reportes = false;
    Guion().AlMostrar([&](QWidget* w) {
        reportes = qobject_cast<ImpreResultados*>(w) != nullptr;
        // Closing the window from here lets the click below return; until then it waits on the
        // modal window.
        static_cast<QDialog*>(w)->reject();
    });
    QTest::mouseClick(p.LSButton3, Qt::LeftButton);
    EXPECT_TRUE(reportes);
    // Counts the windows that came up with no answer prepared, so an unexpected message would be
    // noticed.
    EXPECT_EQ(Guion().SinRespuesta, 0);
    EXPECT_EQ(p.Spread4->MaxRows(), 4);
}

TEST_F(PantallaAnalisisRed, EditarDatosAbreLaPantallaDeDatos) {
    CargueComoElComando(Guardar(Arbol(), "casa.plm"));
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    bool abierta = false;
    Guion().AlMostrar([&](QWidget* w) {
        // SetUp cleared the EditarDatos hook, so the button opens the real data screen, unlike the
        // tests that put a function in its place.
        abierta = qobject_cast<DatosRamales*>(w) != nullptr;
        EXPECT_EQ(Entrada().EdicionDesdeAnalisis, 1);
        w->close();
    });
    QTest::mouseClick(p.LSButton11, Qt::LeftButton);
    EXPECT_TRUE(abierta);
    EXPECT_EQ(Entrada().EdicionDesdeAnalisis, 0);
    EXPECT_EQ(p.Spread4->MaxRows(), 4);
    // A visit that changes nothing must leave the analysis valid and the rows as they were.
    EXPECT_TRUE(p.AnalisisVigente());
}

TEST_F(PantallaAnalisisRed, PestanasYBotonesDiametrosComentarios) {
    CargueComoElComando(Guardar(Arbol(), "casa.plm"));
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    EXPECT_TRUE(p.LSButton2->isEnabled());
    EXPECT_TRUE(p.LSButton9->isEnabled());
    p.Tab1->Barra()->setCurrentIndex(3);
    // The tab bar counts from 0 and TabActual from 1, so position 3 is tab 4.
    EXPECT_EQ(p.TabActual, 4);
    EXPECT_FALSE(p.LSButton2->isEnabled());
    EXPECT_FALSE(p.LSButton9->isEnabled());
    p.Comentarios();   // on tab 4: nothing
    // A comment window opened by the call would have found no answer prepared and been counted
    // here.
    EXPECT_EQ(Guion().SinRespuesta, 0);
    p.Tab1->Barra()->setCurrentIndex(0);
    EXPECT_TRUE(p.LSButton2->isEnabled());
}

TEST_F(PantallaAnalisisRed, FlechaDerechaSaltaLasColumnasFijas) {
    CargueComoElComando(Guardar(Arbol(), "casa.plm"));
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    p.Tab1->FijarTab(4);
    p.Spread3->setFocus();
    // The grid is scrolled so that column 3 is out of sight. From column 2 the arrow must still go
    // to column 3 and not to the first one visible, column 10.
    p.Spread3->SetLeftCol(10);
    p.Spread3->SetActiveCell(2, 2);
    QTest::keyClick(p.Spread3, Qt::Key_Right);
    EXPECT_EQ(p.Spread3->ActiveCol(), 3);
    EXPECT_EQ(p.Spread3->ActiveRow(), 2);
    // The mark used for the jump must be back at 0, so that it does not act on a later move.
    EXPECT_EQ(p.SaltoColumnaFija, 0);
}

TEST_F(PantallaAnalisisRed, ComentarioGuardaEnModeloArchivoYGrid) {
    const QString ruta = Guardar(Arbol(), "comentario.plm");
    CargueComoElComando(ruta);
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    // The row of the active cell tells which branch the comment window opens on.
    p.Spread4->SetActiveCell(3, 2);
    bool abierta = false;
    // Set before the click, which does not return until the window is closed. An ASSERT inside
    // leaves this function and not the test, so abierta is checked again after the click.
    Guion().AlMostrar([&](QWidget* w) {
        auto* c = qobject_cast<ComentarioRamal*>(w);
        ASSERT_TRUE(c);
        abierta = true;
        EXPECT_EQ(c->SSPanel1->text(), "2");
        // The scroll bar goes up to the number of branches, since each position is a branch.
        EXPECT_EQ(c->VScroll1->maximum(), 4);
        c->Text1->setFocus();
        // The blanks around the text must be gone from the model, the file and the grid.
        QTest::keyClicks(c->Text1, QStringLiteral("  llave de paso  "));
        QTest::keyClick(c->Text1, Qt::Key_Return);
        // the next branch: its own (empty) comment
        c->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(EstadoResultados().RamalComentario, 3);
        EXPECT_EQ(c->Text1->text(), "");
        // "Quitar" answered "No": nothing changes
        Guion().Mensaje(0);
        c->Quitar();
        // The comment was stored when Enter was pressed, so leaving with reject does not undo it.
        c->reject();
    });
    QTest::mouseClick(p.LSButton9, Qt::LeftButton);
    ASSERT_TRUE(abierta);
    EXPECT_EQ(Proyecto().ComentarioRamales(2), "llave de paso");
    EXPECT_EQ(Campo(ruta, 2, "Comentario"), "llave de paso");
    EXPECT_EQ(p.Spread4->GetText(9, 2), "llave de paso");
    // Passing through branch 3 must not carry the text of branch 2 into it.
    EXPECT_EQ(Campo(ruta, 3, "Comentario"), "");
}

// "Fijar" confirms the command just given: Enter on its question answers
// "Sí" and the comment is saved.
TEST_F(PantallaAnalisisRed, FijarComentarioConEnterGuardaElComentario) {
    const QString ruta = Guardar(Arbol(), "fijar.plm");
    CargueComoElComando(ruta);
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    p.Spread4->SetActiveCell(3, 2);
    bool abierta = false;
    Guion().AlMostrar([&](QWidget* w) {
        auto* c = qobject_cast<ComentarioRamal*>(w);
        ASSERT_TRUE(c);
        abierta = true;
        c->Text1->setFocus();
        QTest::keyClicks(c->Text1, QStringLiteral("codo roscado"));   // typed, not confirmed
        // A real Enter is sent to the message instead of a prepared answer, so the result depends
        // on which button has the focus. If that were "No", the comment would not be saved.
        pruebas::EnterEnElProximoMensaje();
        QTest::mouseClick(c->LSButton1, Qt::LeftButton);
        ASSERT_FALSE(Guion().Preguntas.empty());
        EXPECT_EQ(Guion().Preguntas.back().Texto, "¿Fijar el Comentario Seleccionado del Ramal?");
        EXPECT_EQ(Guion().Preguntas.back().BotonInicial, 1);
        c->reject();
    });
    QTest::mouseClick(p.LSButton9, Qt::LeftButton);
    ASSERT_TRUE(abierta);
    // The text was typed without Enter in its box; the command has to take what the box holds at
    // that moment.
    EXPECT_EQ(Proyecto().ComentarioRamales(2), "codo roscado");
    EXPECT_EQ(Campo(ruta, 2, "Comentario"), "codo roscado");
}

TEST_F(PantallaAnalisisRed, ComentarioEscritoNoSePierdeAlArrastrarLaBarra) {
    const QString ruta = Guardar(Arbol(), "arrastre.plm");
    CargueComoElComando(ruta);
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    p.Spread4->SetActiveCell(3, 2);
    bool abierta = false;
    Guion().AlMostrar([&](QWidget* w) {
        auto* c = qobject_cast<ComentarioRamal*>(w);
        ASSERT_TRUE(c);
        abierta = true;
        c->Text1->setFocus();
        QTest::keyClicks(c->Text1, QStringLiteral("valvula de retencion"));   // typed, not confirmed
        // The thumb dragged to branch 4 and released there.
        c->VScroll1->setSliderDown(true);
        // The move goes from branch 2 straight to branch 4 with the slider held down, another path
        // in the scroll bar than the single step used above. The typed text has to be stored
        // before the box is filled for the new branch.
        c->VScroll1->setSliderPosition(4);
        c->VScroll1->setSliderDown(false);
        pruebas::Procese();
        EXPECT_EQ(EstadoResultados().RamalComentario, 4);
        EXPECT_EQ(c->Text1->text(), "");
        c->reject();
    });
    QTest::mouseClick(p.LSButton9, Qt::LeftButton);
    ASSERT_TRUE(abierta);
    // The text belongs to the branch it was typed for, 2, and not to the one the bar was released
    // on.
    EXPECT_EQ(Proyecto().ComentarioRamales(2), "valvula de retencion");
    EXPECT_EQ(Campo(ruta, 2, "Comentario"), "valvula de retencion");
    EXPECT_EQ(Campo(ruta, 4, "Comentario"), "");
}

TEST_F(PantallaAnalisisRed, ProyectoSinRamales) {
    ModeloProyecto vacio = orv::pruebas::Modelo(0);
    CargueComoElComando(Guardar(std::move(vacio), "vacio.plm"));
    AnalisisRed p;
    p.show();
    pruebas::Procese();
    for (Spread* s : {p.Spread1, p.Spread2, p.Spread3, p.Spread4}) EXPECT_EQ(s->MaxRows(), 0);
    EXPECT_EQ(p.SSPanel1->text(), "0");
    EXPECT_FALSE(p.LSButton2->isVisible());
    EXPECT_FALSE(p.LSButton8->isVisible());
    EXPECT_FALSE(p.LSButton3->isVisible());
    // Abrir stays within reach, so the user can go on to another project from an empty one.
    EXPECT_TRUE(p.LSButton5->isVisible());
    EXPECT_TRUE(p.LSButton9->isVisible());
    EXPECT_FALSE(p.Frame3->isVisible());
    QTest::mouseClick(p.LSButton4, Qt::LeftButton);   // empty Spread1: nothing to export, and it says why
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Exportar a Excel..."));
}

// Fault mended: "Exportar a Excel" with no results (a project without
// branches, an analysis stopped by its check) did nothing and said nothing.
// It says why, and asks for no options or file.
TEST_F(PantallaAnalisisRed, ExportarSinResultadosDiceElMotivo) {
    struct Caso {
        const char* archivo;
        ModeloProyecto modelo;
        const char* motivo;
    };
    ModeloProyecto conError = Arbol();
    orv::pruebas::Ramal(conError, 3, "X", "Y", 4, 3);   // X: no branch ends there
    // The model with the error is moved into the table, so it has to be changed before this point.
    // The two cases reach empty grids by different ways and must give different reasons.
    Caso casos[] = {
        {"vacio.plm", orv::pruebas::Modelo(0), "El Proyecto no tiene Ramales..."},
        {"error.plm", std::move(conError), "El Análisis de la Red no se Completó..."},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        CargueComoElComando(Guardar(std::move(c.modelo), c.archivo));
        pruebas::ReinicieGuion();
        int opciones = 0;
        // Put in place of the options window to count its calls; the notice must come before it,
        // so the count stays at 0.
        EstadoResultados().OpcionesExcel = [&](AnalisisRed&) {
            ++opciones;
            return false;
        };
        AnalisisRed p;
        p.show();
        pruebas::Procese();
        ASSERT_EQ(p.Spread1->MaxRows(), 0);
        // The network with the error has already reported it while loading. Counting from here
        // leaves that message out and expects exactly one more.
        const auto antes = Guion().Preguntas.size();   // the analysis' own report, if any
        QTest::mouseClick(p.LSButton4, Qt::LeftButton);
        ASSERT_EQ(Guion().Preguntas.size(), antes + 1);
        const Pregunta& q = Guion().Preguntas.back();
        EXPECT_EQ(q.Encabezado, QStringLiteral("Exportar a Excel..."));
        EXPECT_EQ(q.Texto, QString::fromUtf8(c.motivo) +
                               QStringLiteral("\nNo hay Resultados del Análisis que Exportar a Excel."));
        EXPECT_EQ(q.Titulo, QStringLiteral("Proyecto de Miravel"));
        EXPECT_EQ(q.Botones, 0);
        EXPECT_EQ(opciones, 0) << "no options, no file after the notice";
        p.close();
        // The hook refers to opciones, which ends with this pass of the loop, so it is dropped
        // here. Together with closing the file, this gives the next case the clean start that
        // TearDown gives between tests.
        EstadoResultados() = EstadoAnalisisRed{};
        Proyecto().Archivo.Base().Cerrar();
    }
}

TEST_F(PantallaAnalisisRed, EscapeCierraYLiberaLaPantalla) {
    CargueComoElComando(Guardar(Arbol(), "casa.plm"));
    // Created with new so that the screen still exists after Escape: closing it must clear the
    // shared pointer by itself, without waiting for the destructor.
    auto* p = new AnalisisRed;
    p->show();
    pruebas::Procese();
    ASSERT_EQ(EstadoResultados().Pantalla, p);
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(EstadoResultados().Pantalla, nullptr);
    delete p;
}

// ---- the main window's command -------------------------------------------------------------

TEST_F(PantallaAnalisisRed, ComandoAbreLaPantallaYCierraElArchivo) {
    const QString ruta = Guardar(Arbol(), "comando.plm");
    // With no title there is no current project, so the command has to call the function it is
    // given to choose one.
    Proyecto().Archivo.Titulo.clear();
    bool mostrada = false;
    Guion().AlMostrar([&](QWidget* w) {
        auto* p = qobject_cast<AnalisisRed*>(w);
        ASSERT_TRUE(p);
        mostrada = true;
        EXPECT_EQ(p->Spread4->MaxRows(), 4);
        // Checked while the screen is up, since its edits are written straight to the open file.
        EXPECT_TRUE(Proyecto().Archivo.Base().EstaAbierta());
        p->LSButton1->click();
    });
    const bool r = EjecuteResultadosAnalisis(nullptr, [&] {
        // Plays the part of the user's choice: path and title are what the command needs to go on.
        Proyecto().Archivo.Ruta = ruta;
        Proyecto().Archivo.Titulo = QFileInfo(ruta).fileName();
    });
    EXPECT_TRUE(r);
    EXPECT_TRUE(mostrada);
    EXPECT_TRUE(Proyecto().Archivo.Retiene());   // the current project's file stays held
    EXPECT_EQ(EstadoResultados().Pantalla, nullptr);
}

TEST_F(PantallaAnalisisRed, ComandoSinProyectoElegidoNoHaceNada) {
    // The function chooses nothing and the title stays empty, as when the user cancels, so the
    // command reports that it did not run.
    EXPECT_FALSE(EjecuteResultadosAnalisis(nullptr, [] {}));
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
}

TEST_F(PantallaAnalisisRed, ErrorDeNumeracionDetieneElComandoSinPantalla) {
    ModeloProyecto a = Arbol();
    orv::pruebas::Ramal(a, 3, "X", "Y", 4, 3);   // X: no branch ends there
    const QString ruta = Guardar(std::move(a), "error.plm");
    Proyecto().Archivo.Ruta = ruta;
    // The project is already named, so the empty function passed to the command is not needed.
    Proyecto().Archivo.Titulo = QFileInfo(ruta).fileName();
    Guion().Mensaje(0);
    EXPECT_FALSE(EjecuteResultadosAnalisis(nullptr, {}));
    ASSERT_FALSE(Guion().Preguntas.empty());
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en la Numeración..."));
    // The message must name the node at fault, so the user can find it in the data.
    EXPECT_TRUE(Guion().Preguntas.back().Texto.contains(QStringLiteral("X")));
    // The error mark is back at 0 after the message, so it does not reach the next analysis.
    EXPECT_EQ(Resultados().ErrorNumeracion, 0);
    EXPECT_EQ(EstadoResultados().Pantalla, nullptr);
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST(ComandoPrincipal, ResultadosAnalisisQuedaRegistrado) {
    // The command table is shared by the process. It is emptied first, so the registration seen
    // below can come only from the call under test, and again at the end, so that nothing stays
    // for other tests.
    OlvideComandos();
    EXPECT_FALSE(ComandoRegistrado(QStringLiteral("ResultadosAnalisis")));
    RegistreComandoResultadosAnalisis();
    EXPECT_TRUE(ComandoRegistrado(QStringLiteral("ResultadosAnalisis")));
    OlvideComandos();
}
