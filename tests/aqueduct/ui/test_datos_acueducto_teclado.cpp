// The network data screen's grids typed into key by key: Enter's way
// through the cells, limits and ranges checked where they are typed, node
// demands that would overflow, labels, the largest number of tramos and
// coordinates, driven offscreen with scripted answers.
#include "PruebasUi.h"
#include "TeclasMensaje.h"
#include "RedesPrueba.h"
#include "DatosAcueductoPrueba.h"

#include "aqueduct/CalculoMalla.h"
#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/RangosAcueducto.h"
#include "aqueduct/VerificacionRed.h"
#include "aqueduct/ui/CoficientesACU.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/EstadoPantallasAcu.h"
#include "aqueduct/ui/LongitudTramosAcu.h"
#include "platform/BaseDatos.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pruebas;
using namespace orv::pruebas;

namespace {

// The user clicks cell (col, fila) and types `texto` followed by Enter,
// key by key: the first key opens the cell's editor, the others go to it.
void Pulse(Spread& s, int col, int fila) {
    s.ShowCell(col, fila);
    QTest::mouseClick(s.viewport(), Qt::LeftButton, {}, s.CellRect(col, fila).center());
    ASSERT_EQ(s.ActiveCol(), col);
    ASSERT_EQ(s.ActiveRow(), fila);
}

void Escriba(Spread& s, int col, int fila, const QString& texto) {
    Pulse(s, col, fila);
    QTest::keyClicks(&s, texto.left(1));
    QLineEdit* editor = s.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no editor opened on " << col << ", " << fila;
    QTest::keyClicks(editor, texto.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the closed editor goes
}

// A click on a radio button's circle.
void Pulse(QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

// The data screen shown on page 1, at a size where the grids show their cells.
void Muestre(DatosAcueducto& d) {
    d.resize(1400, 900);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
}

// The user types `texto` into the active cell of the grid that has the
// focus and presses Enter, key by key.
void TecleeEnLaActiva(Spread& s, const QString& texto) {
    QTest::keyClicks(&s, texto.left(1));
    QLineEdit* editor = s.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no editor opened on " << s.ActiveCol() << ", " << s.ActiveRow();
    QTest::keyClicks(editor, texto.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the closed editor goes
}

// Fault mended: Enter in the tramo and node grids went to the next column,
// so a column of ground elevations typed with Enter put every second value
// into "Cota Tanque/Bomba" and made an ordinary node a fixed-head source.
// Now Enter goes down a column of numbers, and across a tramo's label pair
// to the next row's start label, as in the building grids.
TEST_F(DatosAcueductoPrueba, EnterBajaPorLosNumerosYCruzaLasEtiquetas) {
    DatosAcueducto d;
    Muestre(d);
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    ASSERT_EQ(d.Pagina(), 3);
    Spread& n = *d.Spread2;
    // Three ordinary nodes in a row, and their ground elevations typed down
    // the column.
    int primera = 0;
    for (int k = 1; k + 2 <= m->NumeroNodosAcu && primera == 0; ++k)
        if (m->CotaBombaEstanqueNodo[k] == 0 && m->CotaBombaEstanqueNodo[k + 1] == 0 && m->CotaBombaEstanqueNodo[k + 2] == 0)
            primera = k;
    ASSERT_GT(primera, 0);
    Pulse(n, 3, primera);
    const double cotas[] = {29.23, 32.05, 30.5};
    for (const char* cota : {"29.23", "32.05", "30.5"}) TecleeEnLaActiva(n, QString::fromLatin1(cota));
    EXPECT_EQ(n.ActiveCol(), 3);
    EXPECT_EQ(n.ActiveRow(), primera + 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m->CotaTerrenoNodo[primera + i], cotas[i]);
        EXPECT_EQ(m->CotaBombaEstanqueNodo[primera + i], 0) << "the node stays an ordinary node";
        EXPECT_EQ(n.GetText(4, primera + i), QString()) << "\"Cota Tanque/Bomba\" stays empty";
    }

    // Two new tramos: their labels typed across, row after row, then their
    // lengths down the column.
    QTest::mouseClick(d.Posterior, Qt::LeftButton);
    ASSERT_EQ(d.Pagina(), 2);
    d.Long2->setFocus();
    d.Long2->selectAll();
    QTest::keyClicks(d.Long2, QStringLiteral("52"));
    QTest::keyClick(d.Long2, Qt::Key_Return);
    Spread& t = *d.Spread1;
    ASSERT_EQ(t.MaxRows(), 52);
    Pulse(t, 1, 51);
    for (const char* etiqueta : {"P1", "P2", "P2", "P3"}) TecleeEnLaActiva(t, QString::fromLatin1(etiqueta));
    EXPECT_EQ(t.ActiveCol(), 2) << "the last row's end label leaves the cell where it is";
    EXPECT_EQ(t.ActiveRow(), 52);
    EXPECT_EQ(m->InicioTramo[51], QStringLiteral("P1"));
    EXPECT_EQ(m->FinalTramo[51], QStringLiteral("P2"));
    EXPECT_EQ(m->InicioTramo[52], QStringLiteral("P2"));
    EXPECT_EQ(m->FinalTramo[52], QStringLiteral("P3"));
    Pulse(t, 3, 51);
    for (const char* longitud : {"120.5", "130"}) TecleeEnLaActiva(t, QString::fromLatin1(longitud));
    EXPECT_EQ(m->LongitudTramo[51], 120.5);
    EXPECT_EQ(m->LongitudTramo[52], 130);
    EXPECT_EQ(t.ActiveCol(), 3);
    EXPECT_EQ(t.ActiveRow(), 52);
    EXPECT_TRUE(Guion().Preguntas.empty()) << Guion().Preguntas.back().Texto.toStdString();
    m->DatosAcueductoModificados = false;
}

// A tank or pump level below the node's own ground is what a ground
// elevation typed into the wrong column looks like: the network check says
// so, naming the node, and goes on (a notice, not a refusal).
TEST_F(DatosAcueductoPrueba, NivelBajoElTerrenoSeAvisaAlVerificar) {
    ModeloAcueducto bajo = RedCuadrada();
    bajo.CotaBombaEstanqueNodo[NumeroDe(bajo, QStringLiteral("A"))] = 16.67;   // ground 50
    ASSERT_NO_FATAL_FAILURE(m = &CargueRed(carpeta.Guarde(bajo, QStringLiteral("bajo.acu"))));
    DatosAcueducto d;
    Muestre(d);
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    ASSERT_EQ(d.Pagina(), 2);
    const QString aviso = QStringLiteral(
        "La Cota Tanque/Bomba de un Nodo está por Debajo de su Cota Terreno:\n"
        "   Nodo ( A ):  Cota Tanque/Bomba 16.67 m,  Cota Terreno 50.00 m\n"
        "Un Nodo con Cota Tanque/Bomba se Calcula como un Tanque o una Bomba de ese Nivel.\n"
        "Revise los Datos de los Nodos...");
    QTest::mouseClick(d.LSButton9, Qt::LeftButton);   // Compatibilidad
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, aviso);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Verificando la Red..."));
    EXPECT_EQ(Guion().Preguntas[0].Botones, 0);
    EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("No Existen Errores en los Tramos..."));
    ReinicieGuion();
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, aviso);
    EXPECT_EQ(d.Pagina(), 3) << "the notice refuses nothing";
    EXPECT_EQ(m->CotaBombaEstanqueNodo[NumeroDe(*m, QStringLiteral("A"))], 16.67);
}

// One range rule per field: the largest (and for the elevations the
// smallest) value the cells take, typed key by key, is saved by "Salvar"
// and read back unchanged from the file.
TEST_F(DatosAcueductoPrueba, LosLimitesTecleadosSeSalvanYSeAbren) {
    DatosAcueducto d;
    Muestre(d);
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    ASSERT_EQ(d.Pagina(), 2);
    struct Caso { int col; const char* texto; };
    const Caso tramos[] = {{3, "9999999999.99"}, {4, "9999999999.99"}, {5, "32767"}, {6, "9999999999.99"}};
    for (const Caso& c : tramos) Escriba(*d.Spread1, c.col, 4, QString::fromLatin1(c.texto));
    EXPECT_EQ(m->LongitudTramo[4], 9999999999.99);
    EXPECT_EQ(m->DiametroTramo[4], 9999999999.99);
    EXPECT_EQ(m->CoeficienteCTramo[4], 32767);
    EXPECT_EQ(m->DemandaTramo[4], 9999999999.99);
    EXPECT_EQ(Guion().Preguntas.size(), 0u) << Guion().Preguntas.back().Texto.toStdString();
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    ASSERT_EQ(d.Pagina(), 3);
    Escriba(*d.Spread2, 3, 2, QStringLiteral("-99999.99"));
    Escriba(*d.Spread2, 4, 2, QStringLiteral("99999.99"));
    Escriba(*d.Spread2, 3, 3, QStringLiteral("99999.99"));
    EXPECT_EQ(m->CotaTerrenoNodo[2], -99999.99);
    EXPECT_EQ(m->CotaBombaEstanqueNodo[2], 99999.99);
    // The cells' limits are those of the rule.
    for (const auto& [grid, col, campo] : {std::tuple{d.Spread1, 3, CampoAcu::Longitud}, {d.Spread1, 4, CampoAcu::Diametro},
                                           {d.Spread1, 5, CampoAcu::CoeficienteC}, {d.Spread1, 6, CampoAcu::Demanda},
                                           {d.Spread2, 2, CampoAcu::ConsumoMedio}, {d.Spread2, 3, CampoAcu::CotaTerreno},
                                           {d.Spread2, 4, CampoAcu::CotaBombaEstanque}}) {
        SCOPED_TRACE(col);
        const RangoCampo& r = RangoAcu(campo);
        const CeldaNumero n = grid->TypeNumber(col, 1);
        EXPECT_EQ(n.maximo, LimiteCelda(r.Maximo, r.Decimales));
        EXPECT_EQ(n.minimo, LimiteCelda(r.Minimo, r.Decimales));
    }
    QTest::mouseClick(d.LSButton2, Qt::LeftButton);   // Salvar
    EXPECT_FALSE(m->DatosAcueductoModificados);
    ModeloAcueducto leida;
    leida.Archivo.Ruta = ruta;
    const ResultadoArchivo r = LeerProyectoAcueducto(leida);
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    EXPECT_EQ(leida.LongitudTramo[4], 9999999999.99);
    EXPECT_EQ(leida.DiametroTramo[4], 9999999999.99);
    EXPECT_EQ(leida.CoeficienteCTramo[4], 32767);
    EXPECT_EQ(leida.DemandaTramo[4], 9999999999.99);
    EXPECT_EQ(leida.CotaTerrenoNodo[2], -99999.99);
    EXPECT_EQ(leida.CotaBombaEstanqueNodo[2], 99999.99);
    EXPECT_EQ(leida.CotaTerrenoNodo[3], 99999.99);
}

// Beyond a field's rule the value is refused where it is entered, with a
// message, and the previous value stays: the block fill from the heading
// (a diameter of 1E12 used to be saved and then refused by "Abrir"), the
// length from coordinates (28,284,271,244.63 m), an emptied C cell and a C
// of 0 in the default box (accepted, then refused only by the solve).
TEST_F(DatosAcueductoPrueba, FueraDeRangoSeRechazaDondeSeEntra) {
    DatosAcueducto d;
    Muestre(d);
    const double d7 = m->DiametroTramo[7], l3 = m->LongitudTramo[3];
    const std::int16_t c2 = m->CoeficienteCTramo[2], general = m->CoeficienteCAcu;

    // The fill refuses what the typed cell refuses, with the cell's message.
    Guion().Texto(QStringLiteral("1000000000000"));
    d.BloqueSeleccionado(d.Spread1, 4, Todas, 4, Todas);
    EXPECT_EQ(m->DiametroTramo[7], d7);
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en el Número..."));
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              QStringLiteral("El Número \"1000000000000\" está Fuera de Rango:\nDebe estar entre 0.000 y 9,999,999,999.990.\n"
                             "Se Conserva el Valor Anterior."));
    Guion().Texto(QStringLiteral("-0.05"));
    d.BloqueSeleccionado(d.Spread1, 4, 7, 4, 7);
    EXPECT_EQ(m->DiametroTramo[7], d7);
    EXPECT_TRUE(Guion().Preguntas.back().Texto.startsWith(QStringLiteral("El Número \"-0.05\" está Fuera de Rango:")));
    Guion().Texto(QStringLiteral("100000"));
    d.BloqueSeleccionado(d.Spread2, 3, 2, 3, 3);
    EXPECT_EQ(Guion().Preguntas.back().Texto.section(QLatin1Char('\n'), 0, 1),
              QStringLiteral("El Número \"100000\" está Fuera de Rango:\nDebe estar entre -99,999.99 y 99,999.99."));

    d.Spread1->SetActiveCell(3, 3);
    {
        LongitudTramosAcu l(d);
        l.Double4->FijarValor(-9999999999.99);
        l.Double1->FijarValor(9999999999.99);
        l.Double5->FijarValor(-9999999999.99);
        l.Double2->FijarValor(9999999999.99);
        const int antes = static_cast<int>(Guion().Preguntas.size());
        QTest::mouseClick(l.LSButton8, Qt::LeftButton);   // Fijar la Longitud
        ASSERT_EQ(static_cast<int>(Guion().Preguntas.size()), antes + 1) << "refused before the question";
        EXPECT_EQ(Guion().Preguntas.back().Texto,
                  QStringLiteral("Longitud = 28,284,271,247.43\nEl Valor debe estar entre 0.00 y 9,999,999,999.99..."));
        EXPECT_EQ(l.Double4->Valor(), -9999999999.99) << "the coordinates stay";
    }
    EXPECT_EQ(m->LongitudTramo[3], l3);
    EXPECT_FALSE(m->DatosAcueductoModificados);
    double celda = 0;
    ASSERT_TRUE(d.Spread1->GetFloat(3, 3, &celda));
    EXPECT_EQ(celda, l3);

    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    Pulse(*d.Spread1, 5, 2);
    QTest::keyClick(d.Spread1, Qt::Key_Delete);
    EXPECT_EQ(m->CoeficienteCTramo[2], c2);
    EXPECT_EQ(d.Spread1->GetText(5, 2), QString::number(c2));
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              QStringLiteral("Coeficiente C = 0\nEl Coeficiente C debe ser mayor que 0 y no mayor que 32767..."));

    QTest::mouseClick(d.Posterior, Qt::LeftButton);
    d.Long1->selectAll();
    QTest::keyClicks(d.Long1, QStringLiteral("0"));
    QTest::keyClick(d.Long1, Qt::Key_Return);
    EXPECT_EQ(m->CoeficienteCAcu, general);
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en el Número..."));
    EXPECT_FALSE(m->DatosAcueductoModificados);
}

// The default C box is cleared to type a new C: nothing is said while the
// user types (clearing it used to bring up the C message and the old C, so
// that "130" typed next became 1130); a text that is no C is refused when
// the edit ends, and the C stays.
TEST_F(DatosAcueductoPrueba, CoeficienteGeneralSeTecleaSinAvisosAMedias) {
    DatosAcueducto d;
    Muestre(d);
    d.Long1->setFocus();
    d.Long1->end(false);
    for (int i = 0; i < 3; ++i) QTest::keyClick(d.Long1, Qt::Key_Backspace);
    QTest::keyClicks(d.Long1, QStringLiteral("130"));
    EXPECT_TRUE(Guion().Preguntas.empty());
    QTest::keyClick(d.Long1, Qt::Key_Return);
    EXPECT_TRUE(Guion().Preguntas.empty());
    EXPECT_EQ(m->CoeficienteCAcu, 130);
    EXPECT_EQ(d.Long1->text(), QStringLiteral("130"));
    EXPECT_TRUE(m->DatosAcueductoModificados);

    for (const char* tecleado : {"", "0", "32768"}) {
        ReinicieGuion();
        d.Long1->selectAll();
        QTest::keyClick(d.Long1, Qt::Key_Backspace);
        QTest::keyClicks(d.Long1, QString::fromLatin1(tecleado));
        EXPECT_TRUE(Guion().Preguntas.empty()) << tecleado;
        EXPECT_EQ(m->CoeficienteCAcu, 130) << tecleado;
        QTest::keyClick(d.Long1, Qt::Key_Return);
        ASSERT_EQ(Guion().Preguntas.size(), 1u) << tecleado;
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Error en el Número...")) << tecleado;
        EXPECT_EQ(m->CoeficienteCAcu, 130) << tecleado;
        EXPECT_EQ(d.Long1->text(), QStringLiteral("130")) << tecleado;
    }
}

// On a new network "Consumo por Nodo" opens the node consumption column at
// once (typed values used to stay 0 until the network was reopened), and
// the diameter heading follows the unit chosen.
TEST_F(DatosAcueductoPrueba, OpcionesDeConsumoYDiametroLleganALasTablas) {
    const QString nueva = carpeta.Copia(QStringLiteral("Malla.orv"), QStringLiteral("nueva.acu"));
    ModeloAcueducto& red = ElAcueducto();
    red = ModeloAcueducto{};
    AsigneValoresRedNueva(red, QStringLiteral("Ana"));
    red.Archivo.Ruta = nueva;
    ASSERT_TRUE(LeerProyectoAcueducto(red).Correcto);
    DatosAcueducto d;
    Muestre(d);
    Pulse(d.Option2);

    EXPECT_EQ(red.OpcionConsumo, 2);
    Pulse(d.Option4);
    EXPECT_EQ(d.Spread1->GetText(4, FilaEncabezado + 1), QStringLiteral("mm"));
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    d.Long2->setFocus();
    QTest::keyClicks(d.Long2, QStringLiteral("1"));
    QTest::keyClick(d.Long2, Qt::Key_Return);
    ASSERT_EQ(d.Spread1->MaxRows(), 1);
    EXPECT_TRUE(d.Spread1->ColHidden(6)) << "the tramo consumption column hides";
    Escriba(*d.Spread1, 1, 1, QStringLiteral("T"));
    Escriba(*d.Spread1, 2, 1, QStringLiteral("A"));
    Escriba(*d.Spread1, 3, 1, QStringLiteral("100"));
    Escriba(*d.Spread1, 4, 1, QStringLiteral("150"));
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    ASSERT_EQ(d.Pagina(), 3);
    EXPECT_FALSE(d.Spread2->Lock(2, 2));
    Escriba(*d.Spread2, 2, 2, QStringLiteral("2.5"));
    EXPECT_EQ(red.ConsumoMedioNodo[2], 2.5);
    // Back to consumption per tramo: the column locks and shows the tramos' shares.
    QTest::mouseClick(d.Posterior, Qt::LeftButton);
    QTest::mouseClick(d.Posterior, Qt::LeftButton);
    Pulse(d.Option1);
    EXPECT_TRUE(d.Spread2->Lock(2, 2));
    EXPECT_FALSE(d.Spread1->ColHidden(6));
    EXPECT_EQ(red.ConsumoMedioNodo[2], 0);
    Pulse(d.Option2);
    Pulse(d.Option4);
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    Escriba(*d.Spread2, 2, 2, QStringLiteral("2.5"));
    QTest::mouseClick(d.LSButton2, Qt::LeftButton);   // Salvar
    ModeloAcueducto leida;
    leida.Archivo.Ruta = nueva;
    ASSERT_TRUE(LeerProyectoAcueducto(leida).Correcto);
    EXPECT_EQ(leida.OpcionConsumo, 2);
    EXPECT_EQ(leida.OpcionDiametroAcu, 2);
    EXPECT_EQ(leida.ConsumoMedioNodo[2], 2.5);
}

}  // namespace

namespace {

// Tank T feeds node N through tramo 1; tramos 2 and 3 end at N too, tramo 4
// joins C and M.  Consumption per tramo, every demand 0.
ModeloAcueducto RedDeUnNodoComun() {
    ModeloAcueducto m;
    m.OpcionConsumo = 1;
    m.CoeficienteCAcu = 100;
    PongaTramos(m, {{"T", "N"}, {"A", "N"}, {"B", "N"}, {"C", "M"}});
    PongaNodos(m, {{"T", 0, 60, 100}});
    return m;
}

// The mouse on the lower heading of a grid's column: the whole column is
// selected and its block fill asks.
void PulseTitulo(Spread& s, int col) {
    const QRect r = s.CellRect(col, FilaEncabezado + 1);
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(s.viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

// Fault mended: three tramo demands at the largest value the column takes,
// meeting at one node, were each accepted, and the save then refused the
// node's locked "Consumo Medio", which nobody typed.  The demand (or the
// label that joins a tramo to the node) is refused where it is typed,
// naming the tramo and the node.
TEST_F(DatosAcueductoPrueba, ConsumoQueDesbordaUnNodoSeRechazaAlTeclearlo) {
    const QString red = carpeta.Guarde(RedDeUnNodoComun(), QStringLiteral("nodo comun.acu"));
    ASSERT_NO_FATAL_FAILURE(m = &CargueRed(red));
    DatosAcueducto d;
    Muestre(d);
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    ASSERT_EQ(d.Pagina(), 2);
    Spread& t = *d.Spread1;
    const QString maximo = QStringLiteral("9999999999.99");
    Escriba(t, 6, 1, maximo);
    Escriba(t, 6, 2, maximo);   // N now holds exactly the largest total
    Escriba(t, 6, 4, maximo);
    ASSERT_TRUE(Guion().Preguntas.empty()) << Guion().Preguntas.back().Texto.toStdString();
    const int n = NumeroDe(*m, QStringLiteral("N"));
    EXPECT_EQ(m->ConsumoMedioNodo[n], 9999999999.99);

    struct Caso { int col; const char* tecleado; const char* tramo; };
    const Caso refusados[] = {
        {6, "9999999999.99", "El Consumo del Tramo 3 ( B - N )"},   // a third demand at N
        {6, "0.01", "El Consumo del Tramo 3 ( B - N )"},            // the least that tips it over
    };
    for (const Caso& c : refusados) {
        SCOPED_TRACE(c.tecleado);
        ReinicieGuion();
        Escriba(t, c.col, 3, QString::fromLatin1(c.tecleado));
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        const Pregunta& p = Guion().Preguntas[0];
        EXPECT_EQ(p.Encabezado, QStringLiteral("Valor fuera de Rango..."));
        EXPECT_TRUE(p.Texto.startsWith(QString::fromLatin1(c.tramo))) << p.Texto.toStdString();
        EXPECT_TRUE(p.Texto.contains(QStringLiteral("Consumo Medio del Nodo %1 ( N )").arg(n))) << p.Texto.toStdString();
        EXPECT_EQ(m->DemandaTramo[3], 0);
        EXPECT_EQ(t.GetText(6, 3), QStringLiteral("0.000"));
    }
    // The label that would join tramo 4 (demand at the maximum) to N.
    ReinicieGuion();
    Escriba(t, 2, 4, QStringLiteral("N"));
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith(QStringLiteral("El Consumo del Tramo 4 ( C - N )")))
        << Guion().Preguntas[0].Texto.toStdString();
    EXPECT_EQ(m->FinalTramo[4], QStringLiteral("M"));
    EXPECT_EQ(t.GetText(2, 4), QStringLiteral("M"));

    // A block fill of the whole column that would tip N over is refused as a whole.
    ReinicieGuion();
    Guion().Texto(QStringLiteral("7000000000"));
    PulseTitulo(t, 6);
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_TRUE(Guion().Preguntas[1].Texto.startsWith(QStringLiteral("El Consumo del Tramo 1 ( T - N )")))
        << Guion().Preguntas[1].Texto.toStdString();
    EXPECT_EQ(m->DemandaTramo[1], 9999999999.99);
    EXPECT_EQ(m->DemandaTramo[3], 0);

    // A demand that fits is taken; what the screen accepted, the save keeps.
    ReinicieGuion();
    Escriba(t, 6, 3, QStringLiteral("0"));
    Escriba(t, 6, 2, QStringLiteral("2.5"));
    Escriba(t, 6, 3, QStringLiteral("9999999997.49"));
    EXPECT_TRUE(Guion().Preguntas.empty()) << Guion().Preguntas.back().Texto.toStdString();
    QTest::mouseClick(d.LSButton2, Qt::LeftButton);   // Salvar
    EXPECT_TRUE(Guion().Preguntas.empty()) << Guion().Preguntas.back().Texto.toStdString();
    EXPECT_FALSE(m->DatosAcueductoModificados);
    ModeloAcueducto leida;
    leida.Archivo.Ruta = red;
    ASSERT_TRUE(LeerProyectoAcueducto(leida).Correcto);
    EXPECT_EQ(leida.DemandaTramo[3], 9999999997.49);
    EXPECT_EQ(leida.ConsumoMedioNodo[NumeroDe(leida, QStringLiteral("N"))], 9999999999.99);
}

// Fault mended: a block pasted into a label cell's editor became one label
// with tabs and line feeds, which passed the check and spread over the
// report.  A label with a control character, or longer than a network
// keeps, is refused where it is typed or pasted; the tramo keeps its label.
TEST_F(DatosAcueductoPrueba, EtiquetaConCaracteresDeControlSeRechaza) {
    DatosAcueducto d;
    Muestre(d);
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    ASSERT_EQ(d.Pagina(), 2);
    Spread& t = *d.Spread1;
    const QString inicio = m->InicioTramo[2], fin = m->FinalTramo[2];
    struct Caso { int col; QString pegado; };
    const Caso refusados[] = {
        {1, QStringLiteral("A1\tA2\t200.71\nA2\tA3\t150.00\n")},   // rows copied from a spreadsheet
        {2, QStringLiteral("A3\r\nA4")},
        {2, QStringLiteral("A") + QChar(0x7F)},
        {1, QString(MaximoEtiquetaAcu + 1, QLatin1Char('X'))},
    };
    for (const Caso& c : refusados) {
        SCOPED_TRACE(c.pegado.left(20).toStdString());
        ReinicieGuion();
        QApplication::clipboard()->setText(c.pegado);
        Pulse(t, c.col, 2);
        QTest::keyClick(&t, Qt::Key_F2);
        QLineEdit* editor = t.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(editor->text(), c.pegado) << "the editor holds the pasted block";
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Etiqueta no Válida..."));
        EXPECT_EQ(m->InicioTramo[2], inicio);
        EXPECT_EQ(m->FinalTramo[2], fin);
        EXPECT_EQ(t.GetText(1, 2), inicio);
        EXPECT_EQ(t.GetText(2, 2), fin);
    }
    EXPECT_FALSE(m->DatosAcueductoModificados);
    // A label of the greatest length, pasted the same way, is taken.
    ReinicieGuion();
    const QString larga(MaximoEtiquetaAcu, QLatin1Char('Y'));
    QApplication::clipboard()->setText(larga);
    Pulse(t, 2, 2);
    QTest::keyClick(&t, Qt::Key_F2);
    QTest::keyClick(t.viewport()->findChild<QLineEdit*>(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(t.viewport()->findChild<QLineEdit*>(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Taken: no refusal, only the notice that the node is new without data.
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, EncabezadoDatosNodos);
    EXPECT_EQ(m->FinalTramo[2], larga);
    m->DatosAcueductoModificados = false;
}

// Fault mended: with the most tramos a network holds, "Insertar" asked
// where to insert and then did nothing and said nothing.
TEST_F(DatosAcueductoPrueba, InsertarConElMaximoDeTramosLoDice) {
    ModeloAcueducto lleno;
    lleno.OpcionConsumo = 1;
    CambieNumeroTramos(lleno, MaximoTramosAcu, 100);
    for (int i = 1; i <= MaximoTramosAcu; ++i) {
        lleno.InicioTramo[i] = QStringLiteral("A");
        lleno.FinalTramo[i] = QStringLiteral("B");
    }
    ArmeNodosAcueducto(lleno);
    ElAcueducto() = lleno;
    m = &ElAcueducto();
    DatosAcueducto d;
    Muestre(d);
    QTest::mouseClick(d.Siguiente, Qt::LeftButton);
    ASSERT_EQ(d.Pagina(), 2);
    ASSERT_EQ(d.Spread1->MaxRows(), MaximoTramosAcu);
    Pulse(*d.Spread1, 1, 3);
    ReinicieGuion();
    QTest::mouseClick(d.LSButton11, Qt::LeftButton);   // Insertar
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    const Pregunta& p = Guion().Preguntas[0];
    EXPECT_EQ(p.Encabezado, QStringLiteral("Insertar Ramal en la Red..."));
    EXPECT_EQ(p.Botones, 0) << "a notice, not a question";
    EXPECT_EQ(p.Texto, QStringLiteral("La Red tiene 32,767 Ramales, el Máximo que Admite...\nNo se Puede Insertar otro Ramal."));
    EXPECT_EQ(m->NumeroTramos, MaximoTramosAcu);
    EXPECT_EQ(d.Spread1->MaxRows(), MaximoTramosAcu);
    EXPECT_FALSE(m->DatosAcueductoModificados);
}

// Fault mended: the coordinate boxes refused a third decimal ("más de 2
// Decimales"); surveyed coordinates carry millimetres.  They take what is
// typed, every decimal of it; the length fixed keeps its column's 2.
TEST_F(DatosAcueductoPrueba, CoordenadasConMilimetrosSeTomanComoSeTeclean) {
    ElEntorno().SeparadorDecimal = QLatin1Char(',');
    ElEntorno().SeparadorMiles = QLatin1Char('.');
    DatosAcueducto d;
    d.Spread1->SetActiveCell(3, 3);
    LongitudTramosAcu l(d);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    struct Caso { OrvDouble* caja; const char* tecleado; double valor; const char* mostrado; };
    const Caso casos[] = {
        {l.Double1, "17,6249", 17.6249, "17,6249"},
        {l.Double2, "-1.234,5", -1234.5, "-1.234,5"},
        {l.Double3, "100", 100, "100"},
        {l.Double4, "20,13115", 20.13115, "20,13115"},
        {l.Double5, "-1.234,5", -1234.5, "-1.234,5"},
        {l.Double6, "100", 100, "100"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        c.caja->setFocus();
        c.caja->selectAll();
        QTest::keyClicks(c.caja, QString::fromLatin1(c.tecleado));
        QTest::keyClick(c.caja, Qt::Key_Tab);
        EXPECT_TRUE(Guion().Preguntas.empty()) << Guion().Preguntas.back().Texto.toStdString();
        EXPECT_EQ(c.caja->Valor(), c.valor);
        EXPECT_EQ(c.caja->text(), QString::fromLatin1(c.mostrado));
    }
    EXPECT_EQ(l.Longitud->text(), QStringLiteral("2,51"));   // 2.50625
    Captura(&l, QStringLiteral("coordenadas_milimetros"));
    Guion().Mensaje(1);
    QTest::mouseClick(l.LSButton8, Qt::LeftButton);   // Fijar la Longitud
    EXPECT_EQ(m->LongitudTramo[3], 2.51);
    EXPECT_EQ(l.Double1->Valor(), 20.13115) << "the end node becomes the next start";
    EXPECT_EQ(l.Double1->text(), QStringLiteral("20,13115"));
    m->DatosAcueductoModificados = false;
}

// The same rule when the choice goes back to consumption per tramo: tramo
// demands kept while the nodes took their own, three at the largest value
// meeting at N, would carry N past its rule.  The choice is refused with
// the first tramo at that node and the node named, and the save still works.
TEST_F(DatosAcueductoPrueba, VolverAConsumoPorTramoQueDesbordaUnNodoSeRechaza) {
    ModeloAcueducto porNodo = RedDeUnNodoComun();
    porNodo.OpcionConsumo = 2;
    for (int i = 1; i <= 3; ++i) porNodo.DemandaTramo[i] = 9999999999.99;
    const QString red = carpeta.Guarde(porNodo, QStringLiteral("por nodo.acu"));
    ASSERT_NO_FATAL_FAILURE(m = &CargueRed(red));
    DatosAcueducto d;
    Muestre(d);
    ASSERT_TRUE(d.Option2->isChecked());
    Pulse(d.Option1);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith(QStringLiteral("El Consumo del Tramo 1 ( T - N )")))
        << Guion().Preguntas[0].Texto.toStdString();
    EXPECT_EQ(m->OpcionConsumo, 2);
    EXPECT_TRUE(d.Option2->isChecked());
    EXPECT_TRUE(d.Spread1->ColHidden(6));
    ReinicieGuion();
    QTest::mouseClick(d.LSButton2, Qt::LeftButton);   // Salvar
    EXPECT_TRUE(Guion().Preguntas.empty()) << Guion().Preguntas.back().Texto.toStdString();
}

// Fault mended: node data followed their labels, so a label retyped in the
// tramo grid lost them: K (2.5 l/s, ground 95 m), renamed K1 in its two
// tramos, came back with no demand and a ground of 0, and the analysis
// gave K1 a wrong pressure.  Now a rename carries the data, typed in one
// tramo after the other; a change that joins K to another node says that
// K's data are dropped, and a new node without data is said and named by
// "Compatibilidad".
TEST_F(DatosAcueductoPrueba, UnNodoRenombradoConservaSusDatos) {
    // Tank R; K ends tramos 9 (G - K) and 10 (E - K).
    ModeloAcueducto red;
    red.OpcionConsumo = 2;
    PongaTramos(red, {{"R", "A", 150, 0.2, 120}, {"A", "B", 200, 0.15}, {"B", "C", 180, 0.1}, {"C", "D", 220, 0.1},
                      {"D", "E", 200, 0.1}, {"E", "F", 150, 0.1}, {"F", "A", 250, 0.15}, {"B", "G", 120, 0.1},
                      {"G", "K", 160, 0.1}, {"E", "K", 140, 0.1}});
    PongaNodos(red, {{"R", 0, 100, 120}, {"A", 1.2, 85, 0}, {"B", 1.5, 86, 0}, {"C", 0.8, 88, 0}, {"D", 1.1, 90, 0},
                     {"E", 1.4, 91, 0}, {"F", 0.9, 87, 0}, {"G", 1.3, 92, 0}, {"K", 2.5, 95, 0}});
    ModeloAcueducto antes;
        ASSERT_NO_FATAL_FAILURE(RedResuelta(carpeta.Guarde(red, QStringLiteral("base.acu")), antes));

    struct Caso {
        const char* nombre;
        const char* etiqueta;     // typed over K in tramo 9, then in tramo 10
        const char* tras9;        // start of what the first step says (empty: nothing)
        const char* tras10;       // start of what the second step says
        const char* nodo;         // the node that ends both tramos afterwards
        const char* consumo;      // its row in the node grid
        const char* cota;
    };
    const Caso casos[] = {
        {"rename", "K1", "El Nodo ( K1 ) es Nuevo y no tiene Datos: el Nodo ( K ) sigue en otros Tramos", "", "K1",
         "2.500", "95.00"},
        {"join", "D", "",
         "El Nodo ( K ) se Unió al Nodo ( D ), que Conserva sus Propios Datos:\n"
         "se Descartan los Datos de K (Consumo Medio 2.500 lps,  Cota Terreno 95.00 m).",
         "D", "1.100", "90.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ReinicieGuion();
        const QString archivo = carpeta.Guarde(red, QString::fromLatin1(c.nombre) + QStringLiteral(".acu"));
        ASSERT_NO_FATAL_FAILURE(m = &CargueRed(archivo));
        DatosAcueducto d;
        Muestre(d);
        QTest::mouseClick(d.Siguiente, Qt::LeftButton);
        ASSERT_EQ(d.Pagina(), 2);
        const QString nodo = QString::fromLatin1(c.nodo);
        auto dicho = [](const char* esperado) {
            if (!*esperado) {
                EXPECT_TRUE(Guion().Preguntas.empty()) << Guion().Preguntas.back().Texto.toStdString();
                return;
            }
            ASSERT_EQ(Guion().Preguntas.size(), 1u);
            const Pregunta& p = Guion().Preguntas[0];
            EXPECT_TRUE(p.Texto.startsWith(QString::fromUtf8(esperado))) << p.Texto.toStdString();
            EXPECT_EQ(p.Encabezado, EncabezadoDatosNodos);
            EXPECT_EQ(p.Titulo, QStringLiteral("Datos del Proyecto de Zuruvodera"));
        };

        Escriba(*d.Spread1, 2, 9, nodo);
        dicho(c.tras9);
        if (nodo == QStringLiteral("K1")) {
            // K1, new and without data, shows an empty ground elevation,
            // which "Compatibilidad" names.
            const int k1 = NumeroDe(*m, nodo);
            EXPECT_EQ(d.Spread2->GetText(3, k1), QString());
            ReinicieGuion();
            QTest::mouseClick(d.LSButton9, Qt::LeftButton);   // Compatibilidad
            ASSERT_EQ(Guion().Preguntas.size(), 2u);
            EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith(QStringLiteral("El Nodo ( K1 ) no tiene Cota Terreno.")))
                << Guion().Preguntas[0].Texto.toStdString();
            EXPECT_EQ(Guion().Preguntas[1].Texto, QStringLiteral("No Existen Errores en los Tramos..."));
        }
        ReinicieGuion();
        Escriba(*d.Spread1, 2, 10, nodo);
        dicho(c.tras10);

        // The node grid shows the node that ends both tramos with its data; K is gone.
        const int k = NumeroDe(*m, nodo);
        EXPECT_EQ(d.Spread2->GetText(1, k), nodo);
        EXPECT_EQ(d.Spread2->GetText(2, k), QString::fromLatin1(c.consumo));
        EXPECT_EQ(d.Spread2->GetText(3, k), QString::fromLatin1(c.cota));
        for (int j = 1; j <= d.Spread2->MaxRows(); ++j) EXPECT_NE(d.Spread2->GetText(1, j), QStringLiteral("K"));

        ReinicieGuion();
        QTest::mouseClick(d.LSButton2, Qt::LeftButton);   // Salvar
        EXPECT_FALSE(m->DatosAcueductoModificados);
        if (nodo != QStringLiteral("K1")) {
            // Cleared with Delete, D's ground elevation is no longer given:
            // the cell stays empty and the check names D.
            QTest::mouseClick(d.Siguiente, Qt::LeftButton);
            ASSERT_EQ(d.Pagina(), 3);
            Pulse(*d.Spread2, 3, k);
            QTest::keyClick(d.Spread2, Qt::Key_Delete);
            EXPECT_TRUE(CotaTerrenoVacia(*m, k));
            EXPECT_EQ(d.Spread2->GetText(3, k), QString());
            EXPECT_TRUE(VerifiqueRamales(*m).AvisoCotas.startsWith(QStringLiteral("El Nodo ( D ) no tiene Cota Terreno.")));
            m->DatosAcueductoModificados = false;
            continue;
        }
        // Renamed, the network solves as before, node by node and tramo by tramo.
        ModeloAcueducto despues;
        ASSERT_NO_FATAL_FAILURE(RedResuelta(archivo, despues));
        ASSERT_EQ(despues.NumeroNodosAcu, antes.NumeroNodosAcu);
        for (int j = 1; j <= antes.NumeroNodosAcu; ++j) {
            const QString etiqueta = antes.NombreNodoAcu[j] == QStringLiteral("K") ? nodo : antes.NombreNodoAcu[j];
            SCOPED_TRACE(etiqueta.toStdString());
            const int i = NumeroDe(despues, etiqueta);
            EXPECT_EQ(despues.ConsumoMedioNodo[i], antes.ConsumoMedioNodo[j]);
            EXPECT_EQ(despues.CotaTerrenoNodo[i], antes.CotaTerrenoNodo[j]);
            EXPECT_EQ(despues.CotaPiezometrica[i], antes.CotaPiezometrica[j]);
            EXPECT_EQ(despues.CaudalNodo[i], antes.CaudalNodo[j]);
        }
        for (int t = 1; t <= antes.NumeroTramos; ++t) EXPECT_EQ(despues.CaudalTramo[t], antes.CaudalTramo[t]) << t;
    }
}
