// The node floor elevations dialog: node list from the branches, typed and
// block-filled elevations, the tank node, Fijar and the close question.
#include "AyudaEntrada.h"

#include "building/entry/TextosEntrada.h"
#include "building/entry/ui/CotasNodos.h"

#include <QPushButton>

using namespace orv;
using orv::pruebas::EntradaPrueba;

namespace {

class CotasPrueba : public EntradaPrueba {
protected:
    void SetUp() override {
        EntradaPrueba::SetUp();
        Ramales();
    }
    // Seven branches T-A-B-C, A-D-E-F-G with floor elevations 1..8.
    static void Ramales() {
        ModeloProyecto& m = Proyecto();
        m.NumeroRamales = 7;
        RedimensioneVariables(m);
        const char* ramales[7][2] = {{"T", "A"}, {"A", "B"}, {"B", "C"}, {"A", "D"},
                                     {"D", "E"}, {"E", "F"}, {"F", "G"}};
        for (int i = 1; i <= 7; ++i) {
            m.NodoI(i) = QString::fromLatin1(ramales[i - 1][0]);
            m.NodoJ(i) = QString::fromLatin1(ramales[i - 1][1]);
        }
        for (int n = 1; n <= 8; ++n) m.CotaPiso(n) = n;
        m.ProyectoModificado = false;
    }
};

}  // namespace

TEST_F(CotasPrueba, NodesComeFromTheBranches) {
    CotasNodos c;
    ASSERT_EQ(c.Spread1->MaxRows(), 8);
    const char* nombres[] = {"T", "A", "B", "C", "D", "E", "F", "G"};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(c.Spread1->GetText(1, n), QString::fromLatin1(nombres[n - 1]));
        EXPECT_EQ(c.Spread1->GetText(2, n), QStringLiteral("%1.00").arg(n));
        EXPECT_TRUE(c.Spread1->Lock(1, n));
    }
    EXPECT_EQ(c.Spread1->ActiveRow(), 1);
    EXPECT_EQ(c.Spread1->ActiveCol(), 2);
    EXPECT_EQ(Proyecto().NumeroNodos, 8);
    EXPECT_FALSE(c.CotasModificadas);
}

TEST_F(CotasPrueba, BlockFillThenFijarStoresAndMarksTheProject) {
    CotasNodos c;
    c.show();
    // Not confined to the elevation column: no prompt.
    c.LlenarBloque(1, 2, 2, 4);
    EXPECT_TRUE(Guion().Preguntas.empty());
    // "abc" is refused and asked again; then 12 fills rows 3..7.
    Guion().Texto(QStringLiteral("abc"));
    Guion().Mensaje(0);
    Guion().Texto(QStringLiteral("12"));
    c.LlenarBloque(2, 3, 2, 7);
    ASSERT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_EQ(Guion().Preguntas[0].Titulo, QStringLiteral("Cota de Piso de losa Nodos"));
    EXPECT_EQ(Guion().Preguntas[0].ValorInicial, QStringLiteral("0"));
    EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("Debe entrar un Número..."));
    EXPECT_EQ(Guion().Preguntas[1].Encabezado, QStringLiteral("Error en Cotas de Piso..."));
    for (int n = 3; n <= 7; ++n) EXPECT_EQ(c.Spread1->GetText(2, n), QStringLiteral("12.00"));
    EXPECT_EQ(c.Spread1->GetText(2, 8), QStringLiteral("8.00"));
    EXPECT_TRUE(c.CotasModificadas);
    // Blanks fill nothing.
    Guion().Texto(QStringLiteral("   "));
    c.LlenarBloque(2, 1, 2, 2);
    EXPECT_EQ(c.Spread1->GetText(2, 1), QStringLiteral("1.00"));

    c.LSButton8->click();
    EXPECT_FALSE(c.isVisible());
    const ModeloProyecto& m = Proyecto();
    for (int n = 3; n <= 7; ++n) EXPECT_EQ(m.CotaPiso(n), 12.0);
    EXPECT_EQ(m.CotaPiso(2), 2.0);
    EXPECT_EQ(m.CotaPiso(8), 8.0);
    EXPECT_TRUE(m.ProyectoModificado);   // so the data screen asks before dropping them
}

// The answer of the block fill is a typed number like any other: under a
// decimal comma "0.250" is 0,25 (it once filled 250 m) and "1.500", 1500 or
// 1,5, is refused with both readings and asked again.
TEST_F(CotasPrueba, BlockFillReadsTheAnswerByTheRuleOfTypedNumbers) {
    struct Separadores {   // a Spanish desktop for this test only
        const Entorno antes = ElEntorno();
        Separadores() {
            ElEntorno().SeparadorDecimal = QLatin1Char(',');
            ElEntorno().SeparadorMiles = QLatin1Char('.');
        }
        ~Separadores() { ElEntorno() = antes; }
    } espanol;
    CotasNodos c;
    c.show();
    Guion().Texto(QStringLiteral("1.500"));
    Guion().Mensaje(0);
    Guion().Texto(QStringLiteral("0.250"));
    c.LlenarBloque(2, 3, 2, 4);
    ASSERT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_EQ(Guion().Preguntas[1].Encabezado, QStringLiteral("Error en Cotas de Piso..."));
    EXPECT_TRUE(Guion().Preguntas[1].Texto.startsWith(QStringLiteral("El Número \"1.500\" es Ambiguo:")))
        << Guion().Preguntas[1].Texto.toStdString();
    EXPECT_EQ(c.Spread1->GetText(2, 3), QStringLiteral("0,25"));
    EXPECT_EQ(c.Spread1->GetText(2, 4), QStringLiteral("0,25"));
    EXPECT_EQ(c.Spread1->GetText(2, 5), QStringLiteral("5,00"));
}

// A block fill takes what a typed elevation cell takes, or refuses it with
// that cell's own message and asks again: never a value beyond the range
// (1e12 was taken, saved, and the project then refused to open) and never
// a rounded one (0.125 became 0,13 without a word).
TEST_F(CotasPrueba, BlockFillTakesWhatACellTakesOrRefusesItWithTheCellsMessage) {
    struct Caso {
        const char* texto;
        const char* motivo;   // in the cell's message
    } casos[] = {
        {"1e12", "está Fuera de Rango"},
        {"-1e12", "está Fuera de Rango"},
        {"0.125", "tiene más de 2 Decimales"},
        {"97.125", "tiene más de 2 Decimales"},
    };
    CotasNodos c;
    c.show();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // The message a typed cell gives for the text.
        orv::pruebas::ReinicieGuion();
        Guion().Mensaje(0);
        Celda(c.Spread1, 2, 5, QString::fromLatin1(caso.texto));
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        const QString deLaCelda = Guion().Preguntas[0].Texto;
        EXPECT_TRUE(deLaCelda.contains(QString::fromUtf8(caso.motivo))) << deLaCelda.toStdString();
        EXPECT_EQ(c.Spread1->GetText(2, 5), QStringLiteral("5.00"));
        // The fill refuses it with the same words and asks again.
        orv::pruebas::ReinicieGuion();
        Guion().Texto(QString::fromLatin1(caso.texto));
        Guion().Mensaje(0);
        Guion().Texto(QString());
        c.LlenarBloque(2, 4, 2, 6);
        ASSERT_EQ(Guion().Preguntas.size(), 3u);
        EXPECT_EQ(Guion().Preguntas[1].Texto, deLaCelda);
        EXPECT_EQ(Guion().Preguntas[1].Encabezado, QStringLiteral("Error en Cotas de Piso..."));
        EXPECT_EQ(Guion().Preguntas[2].Titulo, QStringLiteral("Cota de Piso de losa Nodos"));
        for (int n = 4; n <= 6; ++n) EXPECT_EQ(c.Spread1->GetText(2, n), QStringLiteral("%1.00").arg(n)) << n;
    }
    // The range's own ends are taken.
    orv::pruebas::ReinicieGuion();
    Guion().Texto(QStringLiteral("-9999999999.99"));
    c.LlenarBloque(2, 4, 2, 4);
    EXPECT_EQ(c.Spread1->GetText(2, 4), QStringLiteral("-9,999,999,999.99"));
}

// What a fill leaves can always be saved and opened again.
TEST_F(CotasPrueba, AFilledProjectIsSavedAndOpensAgain) {
    CreeProyecto(QStringLiteral("cotas.plm"));
    Ramales();
    {
        CotasNodos c;
        c.show();
        Guion().Texto(QStringLiteral("1e12"));
        Guion().Mensaje(0);
        Guion().Texto(QStringLiteral("1234.5"));
        c.LlenarBloque(2, 5, 2, 6);
        c.LSButton8->click();
    }
    ModeloProyecto& m = Proyecto();
    EXPECT_EQ(m.CotaPiso(5), 1234.5);
    QString error;
    ASSERT_TRUE(SalvarProyecto(m, &error)) << error.toStdString();
    m.Archivo.Base().Cerrar();
    Recargue();
    EXPECT_EQ(m.NumeroRamales, 7);
    EXPECT_EQ(m.CotaPiso(5), 1234.5);
    EXPECT_EQ(m.CotaPiso(6), 1234.5);
    EXPECT_EQ(m.CotaPiso(7), 7.0);
}

TEST_F(CotasPrueba, ElevatedTankNodeKeepsItsEntry) {
    Proyecto().OpcionPresionInicial = 2;
    CotasNodos c;
    c.show();
    EXPECT_EQ(c.Spread1->GetText(2, 1), QStringLiteral("H. Tanque"));
    EXPECT_TRUE(c.Spread1->Lock(2, 1));
    EXPECT_EQ(c.Spread1->ActiveRow(), 2);
    Active(c.Spread1);
    c.Spread1->setFocus();
    Tecla(Qt::Key_Up);                // moving up from row 2 puts it back on row 2
    orv::pruebas::Procese();
    EXPECT_EQ(c.Spread1->ActiveRow(), 2);
    c.Spread1->SetActiveCell(2, 1);   // so does a move made by the program
    orv::pruebas::Procese();
    EXPECT_EQ(c.Spread1->ActiveRow(), 2);
    Guion().Texto(QStringLiteral("-4.5"));
    c.LlenarBloque(2, 1, 2, 3);
    EXPECT_EQ(c.Spread1->GetText(2, 1), QStringLiteral("H. Tanque"));
    EXPECT_EQ(c.Spread1->GetText(2, 2), QStringLiteral("-4.50"));
    c.LSButton8->click();
    EXPECT_EQ(Proyecto().CotaPiso(1), 1.0);
    EXPECT_EQ(Proyecto().CotaPiso(3), -4.5);
}

TEST_F(CotasPrueba, CloseQuestionAndEscape) {
    {
        CotasNodos c;   // no change: Escape closes without a question
        c.show();
        QTest::keyClick(&c, Qt::Key_Escape);
        EXPECT_FALSE(c.isVisible());
        EXPECT_TRUE(Guion().Preguntas.empty());
    }
    struct Caso { int respuesta; bool abierta; double cota; };
    for (const Caso& k : {Caso{2, true, 3.0}, Caso{0, false, 3.0}, Caso{1, false, 55.0}}) {
        orv::pruebas::ReinicieGuion();
        Proyecto().ProyectoModificado = false;
        CotasNodos c;
        c.show();
        Celda(c.Spread1, 2, 3, QStringLiteral("55"));
        EXPECT_TRUE(c.CotasModificadas);
        Guion().Mensaje(k.respuesta);
        c.LSButton6->click();
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_EQ(Guion().Preguntas[0].Texto, MensajeSalvarCotas);
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Salvar las Cotas de Piso..."));
        EXPECT_EQ(c.isVisible(), k.abierta);
        EXPECT_EQ(Proyecto().CotaPiso(3), k.cota);
        EXPECT_EQ(Proyecto().ProyectoModificado, k.respuesta == 1);
        if (k.abierta) {
            EXPECT_EQ(c.Spread1->GetText(2, 3), QStringLiteral("55.00"));
            Guion().Mensaje(0);
            c.close();
        }
    }
}

