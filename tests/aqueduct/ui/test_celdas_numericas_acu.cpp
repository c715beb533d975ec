// The number cells of the network data screen typed into with real keys: a
// typed text that is no value of its column is refused with a message and
// the tramo keeps its value; no sign, comma or point is dropped to make
// another number of it.
#include "PruebasUi.h"
#include "RedesPrueba.h"

#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pruebas;
using namespace orv::pruebas;

namespace {

class CeldasNumericasAcu : public ::testing::Test {
protected:
    void SetUp() override {
        ReinicieGuion();
        antes_ = ElEntorno();
        // The separators of a Spanish desktop: decimal comma, thousands point.
        ElEntorno().SeparadorDecimal = QLatin1Char(',');
        ElEntorno().SeparadorMiles = QLatin1Char('.');
        PantallasAcu().EdicionDesdeAnalisis = 0;
        ruta = carpeta.Copia(QStringLiteral("Maturin.orv"), QStringLiteral("maturin.acu"));
        ASSERT_NO_FATAL_FAILURE(m = &CargueRed(ruta));
    }
    void TearDown() override {
        ElAcueducto() = ModeloAcueducto{};
        ElEntorno() = antes_;
        ReinicieGuion();
    }
    // The user moves to the cell and types `texto`, then Enter.
    static void Teclee(Spread& s, int col, int fila, const QString& texto) {
        s.setFocus();
        s.SetActiveCell(col, fila);
        for (QChar ch : texto) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    CarpetaRedes carpeta;
    QString ruta;
    ModeloAcueducto* m = nullptr;
    Entorno antes_;
};

TEST_F(CeldasNumericasAcu, ATypedNumberIsTakenAsItStandsOrRefused) {
    DatosAcueducto d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.BotonSiguiente();   // the tramos page
    ASSERT_EQ(d.Pagina(), 2);
    Spread& t = *d.Spread1;
    const std::int16_t c = m->CoeficienteCTramo[2];
    const double diametro = m->DiametroTramo[2];
    const QString cTexto = t.GetText(5, 2), diametroTexto = t.GetText(4, 2);

    struct Caso { int col; const char* tecleado; const char* motivo; };
    const Caso refusados[] = {
        {5, "-5", "Fuera de Rango"},     // C: no negative coefficient (was stored as 5)
        {5, "7.6", "debe ser Entero"},   // was stored as 76
        {4, "-0,05", "Fuera de Rango"},  // Diámetro: was stored as 0,050
        {4, "0,0755", "tiene más de 3 Decimales"},
        {4, "1,5,0", "no es un Número"},
    };
    for (const Caso& r : refusados) {
        ReinicieGuion();
        Teclee(t, r.col, 2, QString::fromLatin1(r.tecleado));
        ASSERT_EQ(Guion().Preguntas.size(), 1u) << r.tecleado;
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Error en el Número...")) << r.tecleado;
        EXPECT_TRUE(Guion().Preguntas[0].Texto.contains(QString::fromUtf8(r.motivo)))
            << r.tecleado << ": " << Guion().Preguntas[0].Texto.toStdString();
        EXPECT_FALSE(t.IsEditing());
        EXPECT_EQ(m->CoeficienteCTramo[2], c) << r.tecleado;
        EXPECT_EQ(m->DiametroTramo[2], diametro) << r.tecleado;
        EXPECT_EQ(t.GetText(5, 2), cTexto) << r.tecleado;
        EXPECT_EQ(t.GetText(4, 2), diametroTexto) << r.tecleado;
    }
    EXPECT_FALSE(m->DatosAcueductoModificados);

    // Values of the columns are taken as typed.
    ReinicieGuion();
    Teclee(t, 4, 2, QStringLiteral("0,075"));
    EXPECT_EQ(m->DiametroTramo[2], 0.075);
    Teclee(t, 5, 2, QStringLiteral("130"));
    EXPECT_EQ(m->CoeficienteCTramo[2], 130);
    EXPECT_TRUE(Guion().Preguntas.empty());
    EXPECT_TRUE(m->DatosAcueductoModificados);

    // A column that takes negatives takes -5 (the node elevation).
    d.BotonSiguiente();
    ASSERT_EQ(d.Pagina(), 3);
    Teclee(*d.Spread2, 3, 2, QStringLiteral("-5"));
    EXPECT_EQ(d.Spread2->GetText(3, 2), QStringLiteral("-5,00"));
    EXPECT_TRUE(Guion().Preguntas.empty());
    m->DatosAcueductoModificados = false;
}

// A block fill's answer is read by the rule of typed numbers: "0.250" is the
// point form of 0,25 (it once filled 250), and "1.500", 1500 or 1,5, is
// refused with both readings and nothing written.
TEST_F(CeldasNumericasAcu, ABlockFillAnswerIsReadByTheRuleOfTypedNumbers) {
    DatosAcueducto d;
    const double d7 = m->DiametroTramo[7];
    Guion().Texto(QStringLiteral("1.500"));
    Guion().Mensaje(0);
    d.BloqueSeleccionado(d.Spread1, 4, 7, 4, 7);
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[1].Encabezado, QStringLiteral("Error en el Número..."));
    EXPECT_TRUE(Guion().Preguntas[1].Texto.startsWith(QStringLiteral("El Número \"1.500\" es Ambiguo:")))
        << Guion().Preguntas[1].Texto.toStdString();
    EXPECT_EQ(m->DiametroTramo[7], d7);
    ReinicieGuion();
    Guion().Texto(QStringLiteral("0.250"));
    d.BloqueSeleccionado(d.Spread1, 4, 7, 4, 7);
    EXPECT_EQ(m->DiametroTramo[7], 0.25);
    EXPECT_EQ(d.Spread1->GetText(4, 7), QStringLiteral("0,250"));
}

}  // namespace
