// The network data screen: opening, closing and saving, the lengths from
// coordinates, coefficients, block fills, inserted and deleted tramos,
// opening other files, the Hazen-Williams table and the general options,
// driven offscreen with scripted answers.
#include "PruebasUi.h"
#include "TeclasMensaje.h"
#include "RedesPrueba.h"
#include "DatosAcueductoPrueba.h"

#include "aqueduct/EdicionAcueducto.h"
#include "aqueduct/RangosAcueducto.h"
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

// Grid cells are addressed by column and then row, both from 1, and row n of Spread1 is tramo n of
// the model. Spread1 holds the tramos and Spread2 the nodes. Filling them must not count as an
// edit, hence the modified flag is still false.
TEST_F(DatosAcueductoPrueba, AbreConLosDatosDeLaRed) {
    DatosAcueducto d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("REDES DE ZURUVODERA   PROYECTO: [ MATURIN.ACU ]"));
    EXPECT_EQ(d.Spread1->MaxRows(), 50);
    EXPECT_EQ(d.Spread2->MaxRows(), m->NumeroNodosAcu);
    EXPECT_EQ(d.Spread1->GetText(1, 1), QStringLiteral("EB-1"));
    EXPECT_EQ(d.Spread2->GetText(1, 1), QStringLiteral("EB-1"));
    EXPECT_EQ(d.Long2->Valor(), 50);
    EXPECT_EQ(d.Long1->Valor(), 120);
    EXPECT_TRUE(d.Option1->isChecked());
    EXPECT_TRUE(d.Option4->isChecked()) << "millimetres";
    // Column 6 is the consumption per tramo. It is visible in this mode while the node consumption
    // column is locked; a network with consumption per node has it the other way round, as
    // AbrirOtraRedMuestraLaNueva checks.
    EXPECT_FALSE(d.Spread1->ColHidden(6));
    EXPECT_TRUE(d.Spread2->Lock(2, 1)) << "consumption per tramo: the node column is computed";
    // Node 2 holds no pump or tank, and its level cell is left blank instead of showing a zero;
    // node 1, EB-1, has a level to show.
    EXPECT_EQ(d.Spread2->GetText(4, 2), QString()) << "an ordinary node shows no level";
    EXPECT_FALSE(d.Spread2->GetText(4, 1).isEmpty());
    EXPECT_FALSE(m->DatosAcueductoModificados);
    EXPECT_EQ(d.Pagina(), 1);
    EXPECT_FALSE(d.Posterior->isEnabled());
    EXPECT_FALSE(d.LSButton9->isEnabled());
}

// Fault mended: "No" to the closing question used to leave the dropped edits
// in memory, where a later "Corregir" or save wrote rows the file lacks.
TEST_F(DatosAcueductoPrueba, NoAlCerrarVuelveAlArchivo) {
    {
        DatosAcueducto d;
        Teclee(*d.Spread1, 1, 1, QStringLiteral("NUEVO"));
        // Setting the box from code does not count as typing, so the changed mark is set by hand
        // and AplicarNumeroTramos called to carry 52 into the model and the grid.
        d.Long2->FijarValor(52);
        d.CantidadTramosCambiada = 1;
        d.AplicarNumeroTramos();
        ASSERT_EQ(m->NumeroTramos, 52);
        ASSERT_TRUE(m->DatosAcueductoModificados);
        // Answers to the closing question: 0 is No, 1 is Sí and 2 is Cancelar. Only Cancelar makes
        // close return false here, which lets the same screen be closed a second time.
        Guion().Mensaje(2);   // Cancelar: the screen stays with its edits
        EXPECT_FALSE(d.close());
        EXPECT_EQ(m->InicioTramo[1], QStringLiteral("NUEVO"));
        Guion().Mensaje(0);   // No
        EXPECT_TRUE(d.close());
    }
    // One question for each of the two attempts to close.
    EXPECT_EQ(Preguntas(QStringLiteral("Salvar las Modificaciones...")), 2);
    EXPECT_EQ(m->NumeroTramos, 50);
    EXPECT_EQ(m->InicioTramo[1], QStringLiteral("EB-1"));
    EXPECT_FALSE(m->DatosAcueductoModificados);
    // A second, separate model is read from the disk, so the check does not depend on what the
    // screen's own model holds.
    ModeloAcueducto archivo;
    archivo.Archivo.Ruta = ruta;
    ASSERT_TRUE(LeerProyectoAcueducto(archivo).Correcto);
    EXPECT_EQ(archivo.NumeroTramos, 50);
    EXPECT_EQ(archivo.NumeroNodosAcu, m->NumeroNodosAcu);
}

TEST_F(DatosAcueductoPrueba, SiAlCerrarSalvaYElArchivoLoGuarda) {
    {
        DatosAcueducto d;
        // Column 3 is the length and row 2 is tramo 2, so the value must arrive in
        // LongitudTramo[2] and, after Sí, in the file.
        Teclee(*d.Spread1, 3, 2, QStringLiteral("91.25"));
        Guion().Mensaje(1);
        EXPECT_TRUE(d.close());
    }
    ModeloAcueducto archivo;
    archivo.Archivo.Ruta = ruta;
    ASSERT_TRUE(LeerProyectoAcueducto(archivo).Correcto);
    EXPECT_DOUBLE_EQ(archivo.LongitudTramo[2], 91.25);
}

// Fault mended: a length fixed in the coordinates dialog reached the grid
// only; saving and solving read the model.
TEST_F(DatosAcueductoPrueba, LongitudFijadaLlegaAlModeloYAlArchivo) {
    DatosAcueducto d;
    // The tramo is chosen before the dialog is built, because the dialog starts from the active
    // row of the screen's grid: its first row shows the start node of tramo 3.
    d.Spread1->SetActiveCell(3, 3);
    {
        LongitudTramosAcu l(d);
        EXPECT_EQ(l.Spread1->GetText(2, 1), m->InicioTramo[3]);
        EXPECT_TRUE(l.VScroll1->isEnabled());
        // Double1 to Double3 are the first point and Double4 to Double6 the second. With the rest
        // at zero, 3 and 4 give the square root of 9 + 16, that is 5.
        l.Double4->FijarValor(3);
        l.Double5->FijarValor(4);
        Guion().Mensaje(0);   // No: nothing changes
        l.FijarLongitud();
        EXPECT_DOUBLE_EQ(m->LongitudTramo[3], 200.71);
        EXPECT_FALSE(m->DatosAcueductoModificados);
        // Must come before the click: the click does not return until the message is answered, so
        // the Enter key has to be waiting already.
        pruebas::EnterEnElProximoMensaje();   // Enter answers "Sí"
        QTest::mouseClick(l.LSButton8, Qt::LeftButton);
        EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("Longitud = 5.00 m.\nFijar la Longitud del Tramo Seleccionado?"));
        // The button with the initial focus is number 1, Sí, which is why a bare Enter accepts the
        // length.
        EXPECT_EQ(Guion().Preguntas.back().BotonInicial, 1);
        // After a length is taken, the second point becomes the first (3 and 4 move up) and the
        // second is cleared, ready for the next tramo. The shown length stays at 5.00.
        EXPECT_DOUBLE_EQ(l.Double1->Valor(), 3);
        EXPECT_DOUBLE_EQ(l.Double2->Valor(), 4);
        EXPECT_DOUBLE_EQ(l.Double4->Valor(), 0);
        EXPECT_EQ(l.Longitud->text(), QStringLiteral("5.00"));
    }
    double celda = 0;
    ASSERT_TRUE(d.Spread1->GetFloat(3, 3, &celda));
    EXPECT_DOUBLE_EQ(celda, 5);
    EXPECT_DOUBLE_EQ(m->LongitudTramo[3], 5);
    EXPECT_TRUE(m->DatosAcueductoModificados);
    // Goes through the file as well: the grid, the model and the saved network must agree on 5.
    ASSERT_TRUE(d.Salvar());
    ModeloAcueducto archivo;
    archivo.Archivo.Ruta = ruta;
    ASSERT_TRUE(LeerProyectoAcueducto(archivo).Correcto);
    EXPECT_DOUBLE_EQ(archivo.LongitudTramo[3], 5);
}

// The tramo takes the length the dialog shows and asks about (2 decimals),
// not the 17.6249... behind a shown 17.62: the solve of the network on
// screen and that of the saved file use the same length.
TEST_F(DatosAcueductoPrueba, LongitudFijadaEsLaQueSeMuestra) {
    DatosAcueducto d;
    d.Spread1->SetActiveCell(3, 3);
    {
        LongitudTramosAcu l(d);
        l.Double1->FijarValor(0);
        l.Double2->FijarValor(0);
        l.Double3->FijarValor(0);
        // 10² + 14.2² + 3² = 310.64, whose root is 17.62498. Two decimals show 17.62, and that
        // rounded number is what must be stored.
        l.Double4->FijarValor(10);
        l.Double5->FijarValor(14.2);
        l.Double6->FijarValor(3);
        Guion().Mensaje(1);
        QTest::mouseClick(l.LSButton8, Qt::LeftButton);   // Fijar la Longitud
        EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("Longitud = 17.62 m.\nFijar la Longitud del Tramo Seleccionado?"));
    }
    // An exact comparison on purpose, so that a stored 17.62498 or any remainder of it fails.
    EXPECT_EQ(m->LongitudTramo[3], 17.62);
    double celda = 0;
    ASSERT_TRUE(d.Spread1->GetFloat(3, 3, &celda));
    EXPECT_EQ(celda, 17.62);
}

TEST(LongitudEntrePuntos, Casos) {
    EXPECT_DOUBLE_EQ(LongitudEntrePuntos(0, 0, 0, 3, 4, 0), 5);
    // Height counts as much as the plan: with x and y equal, the length is the difference in z,
    // 12.5 - 10 = 2.5.
    EXPECT_DOUBLE_EQ(LongitudEntrePuntos(0, 0, 10, 0, 0, 12.5), 2.5);
    // Turning every sign round leaves the length alone: the differences are -3, -4, 0 on one side
    // and 3, 4, 0 on the other, so both give 5.
    EXPECT_DOUBLE_EQ(LongitudEntrePuntos(-1, -2, -3, -4, -6, -3), LongitudEntrePuntos(1, 2, 3, 4, 6, 3));
}

TEST_F(DatosAcueductoPrueba, ConUnTramoLaBarraQuedaDeshabilitada) {
    ModeloAcueducto uno;
    PongaTramos(uno, {{"T", "A"}});
    PongaNodos(uno, {{"T", 0, 80, 100}, {"A", 1, 70, 0}});
    // The fixture's m is pointed at the newly loaded network. The macro stops the test if loading
    // failed fatally, before a screen is built on it.
    ASSERT_NO_FATAL_FAILURE(m = &CargueRed(carpeta.Guarde(uno, QStringLiteral("uno.acu"))));
    DatosAcueducto d;
    LongitudTramosAcu l(d);
    EXPECT_FALSE(l.VScroll1->isEnabled());
    // The bar counts tramos from 1, so with a single one it rests at 1 and has nowhere to go.
    EXPECT_EQ(l.VScroll1->value(), 1);
}

// Fault mended: C typed up to 99,999,999 used to wrap into the 16-bit model.
TEST_F(DatosAcueductoPrueba, CoeficienteFueraDelTipoSeRechaza) {
    DatosAcueducto d;
    const std::int16_t antes = m->CoeficienteCTramo[2];
    // The model keeps C in 16 bits with sign, so 32767 is the largest value it can hold. The first
    // case is one above that limit; 40000 would become -25536 if it were simply cut down to the
    // type.
    for (const char* tecleado : {"32768", "40000", "99999999"}) {
        Teclee(*d.Spread1, 5, 2, QString::fromLatin1(tecleado));
        EXPECT_EQ(m->CoeficienteCTramo[2], antes) << tecleado;
        // A refusal must also put the old number back in the cell, or the grid would show
        // something the model does not have.
        EXPECT_EQ(d.Spread1->GetText(5, 2), QString::number(antes)) << tecleado;
        EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Coeficiente de Hazen-Williams...")) << tecleado;
    }
    EXPECT_FALSE(m->DatosAcueductoModificados);
    // The limit itself is accepted.
    Teclee(*d.Spread1, 5, 2, QStringLiteral("32767"));
    EXPECT_EQ(m->CoeficienteCTramo[2], 32767);

    // The default C box.
    const int preguntas = static_cast<int>(Guion().Preguntas.size());
    d.Long1->setFocus();
    // Selecting everything first makes the typed digits replace the present 120 instead of joining
    // it. Return then commits the entry.
    d.Long1->selectAll();
    QTest::keyClicks(d.Long1, QStringLiteral("70000"));
    QTest::keyClick(d.Long1, Qt::Key_Return);
    EXPECT_EQ(m->CoeficienteCAcu, 120);
    EXPECT_EQ(d.Long1->Valor(), 120);
    // One entry, one message: the refusal must not be repeated by a second check of the same text.
    EXPECT_EQ(static_cast<int>(Guion().Preguntas.size()), preguntas + 1);

    // A block fill of the column: refused as the typed cell refuses it.
    Guion().Texto(QStringLiteral("99999999"));
    // The arguments are the grid, first column, first row, last column and last row: column 5,
    // tramos 3 and 4.
    d.BloqueSeleccionado(d.Spread1, 5, 3, 5, 4);
    EXPECT_EQ(m->CoeficienteCTramo[3], 120);
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en el Número..."));
    EXPECT_TRUE(Guion().Preguntas.back().Texto.startsWith(
        QStringLiteral("El Número \"99999999\" está Fuera de Rango:\nDebe estar entre 1 y 32,767.")))
        << Guion().Preguntas.back().Texto.toStdString();
}

TEST_F(DatosAcueductoPrueba, RellenosPorBloque) {
    DatosAcueducto d;
    Guion().Texto(QStringLiteral("150"));
    // Todas in place of the rows means the whole column, so the single answer 150 must reach the
    // 50 tramos.
    d.BloqueSeleccionado(d.Spread1, 4, Todas, 4, Todas);
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("\n\n\n\n\nEntre el Nuevo Diámetro:"));
    EXPECT_EQ(Guion().Preguntas.back().Titulo, QStringLiteral("Diametro de los Tramos"));
    for (int t = 1; t <= 50; ++t) ASSERT_EQ(m->DiametroTramo[t], 150) << t;
    EXPECT_EQ(d.Spread1->GetText(4, 50), QStringLiteral("150.000"));
    EXPECT_TRUE(m->DatosAcueductoModificados);

    // The values just outside the block of rows 3 to 5 are kept, to show that the fill stops at
    // both of its edges.
    const std::int16_t c2 = m->CoeficienteCTramo[2], c6 = m->CoeficienteCTramo[6];
    Guion().Texto(QStringLiteral("95"));
    d.BloqueSeleccionado(d.Spread1, 5, 3, 5, 5);
    EXPECT_EQ(m->CoeficienteCTramo[2], c2);
    for (int t = 3; t <= 5; ++t) EXPECT_EQ(m->CoeficienteCTramo[t], 95) << t;
    EXPECT_EQ(m->CoeficienteCTramo[6], c6);

    const double d7 = m->DiametroTramo[7];
    for (const char* respuesta : {"abc", "", "0"}) {
        const int antes = static_cast<int>(Guion().Preguntas.size());
        Guion().Texto(QString::fromLatin1(respuesta));
        d.BloqueSeleccionado(d.Spread1, 4, 7, 4, 7);
        EXPECT_EQ(m->DiametroTramo[7], d7) << respuesta;
        // The prompt itself counts as one question. Two more than before therefore means that an
        // error message followed it, which is expected for "abc" alone; an answer of 0 leaves the
        // diameter as it was without a word.
        const bool mensaje = static_cast<int>(Guion().Preguntas.size()) == antes + 2;
        EXPECT_EQ(mensaje, QByteArray(respuesta) == "abc") << respuesta;
    }
    EXPECT_EQ(Preguntas(QStringLiteral("Error en el Número...")), 1);

    // Consumption per tramo: the node consumption column asks nothing.
    const int antes = static_cast<int>(Guion().Preguntas.size());
    // The node consumption column is computed from the tramos in this mode and locked, so choosing
    // a block of it must not even open the prompt.
    d.BloqueSeleccionado(d.Spread2, 2, 1, 2, 3);
    EXPECT_EQ(static_cast<int>(Guion().Preguntas.size()), antes);
    Guion().Texto(QStringLiteral("45.5"));
    d.BloqueSeleccionado(d.Spread2, 3, 2, 3, 3);
    EXPECT_EQ(m->CotaTerrenoNodo[2], 45.5);
    EXPECT_EQ(m->CotaTerrenoNodo[3], 45.5);
    EXPECT_EQ(d.Spread2->GetText(3, 3), QStringLiteral("45.50"));
}

// A block fill takes what a typed cell of its column takes, or refuses it
// with the cell's message and writes nothing: it never rounds one number
// into another (97,125 filled into ground elevations became 97,13 without a
// word, while typed into one cell it was refused).
TEST_F(DatosAcueductoPrueba, RellenoPorBloqueTomaLoQueTomaLaCelda) {
    DatosAcueducto d;
    // tramos picks the grid, col the column filled, texto the answer given to the prompt, and
    // motivo the beginning of the expected message. The limits covered are 2 decimals for ground
    // elevation, 3 for diameter and for consumption, and none for C.
    struct Caso {
        bool tramos;
        int col;
        const char* texto;
        const char* motivo;
    } casos[] = {
        {false, 3, "97.125", "El Número \"97.125\" tiene más de 2 Decimales."},
        {false, 3, "45.555", "El Número \"45.555\" tiene más de 2 Decimales."},
        {true, 4, "0.0754", "El Número \"0.0754\" tiene más de 3 Decimales."},
        {true, 5, "120.5", "El Número \"120.5\" debe ser Entero."},
        {true, 6, "1.0005", "El Número \"1.0005\" tiene más de 3 Decimales."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Spread* grid = c.tramos ? d.Spread1 : d.Spread2;
        const QString antes2 = grid->GetText(c.col, 2), antes3 = grid->GetText(c.col, 3);
        // All four model values are remembered whatever the case, so a refused fill that wrote
        // into another column's array would be noticed too.
        const double cota2 = m->CotaTerrenoNodo[2], diametro2 = m->DiametroTramo[2], demanda2 = m->DemandaTramo[2];
        const std::int16_t c2 = m->CoeficienteCTramo[2];
        // Cleared in each pass so that the final check speaks of this fill only.
        m->DatosAcueductoModificados = false;
        ReinicieGuion();
        Guion().Texto(QString::fromLatin1(c.texto));
        d.BloqueSeleccionado(grid, c.col, 2, c.col, 3);
        ASSERT_EQ(Guion().Preguntas.size(), 2u);
        EXPECT_EQ(Guion().Preguntas[1].Encabezado, QStringLiteral("Error en el Número..."));
        // Read as UTF-8 because the expected texts carry accents, which fromLatin1 would garble.
        EXPECT_TRUE(Guion().Preguntas[1].Texto.startsWith(QString::fromUtf8(c.motivo)))
            << Guion().Preguntas[1].Texto.toStdString();
        EXPECT_EQ(grid->GetText(c.col, 2), antes2);
        EXPECT_EQ(grid->GetText(c.col, 3), antes3);
        EXPECT_EQ(m->CotaTerrenoNodo[2], cota2);
        EXPECT_EQ(m->DiametroTramo[2], diametro2);
        EXPECT_EQ(m->CoeficienteCTramo[2], c2);
        EXPECT_EQ(m->DemandaTramo[2], demanda2);
        EXPECT_FALSE(m->DatosAcueductoModificados);
    }
    // A value at the column's decimals is taken as typed.
    ReinicieGuion();
    Guion().Texto(QStringLiteral("97.12"));
    d.BloqueSeleccionado(d.Spread2, 3, 2, 3, 3);
    EXPECT_EQ(Guion().Preguntas.size(), 1u);
    for (int k = 2; k <= 3; ++k) {
        // Compared exactly: 97.12 has to be stored as the number the text stands for, with no
        // trace of rounding or scaling.
        EXPECT_EQ(m->CotaTerrenoNodo[k], 97.12) << k;
        EXPECT_EQ(d.Spread2->GetText(3, k), QStringLiteral("97.12")) << k;
    }
    Guion().Texto(QStringLiteral("0.075"));
    d.BloqueSeleccionado(d.Spread1, 4, 7, 4, 7);
    EXPECT_EQ(m->DiametroTramo[7], 0.075);
}

TEST_F(DatosAcueductoPrueba, InsertarYEliminarTramos) {
    DatosAcueducto d;
    // The insertion goes in at the active row and pushes the rest down: EB-1 moves from row 1 to
    // row 2. The new tramo has empty node names and the default C of 120.
    d.Spread1->SetActiveCell(1, 1);
    Guion().Mensaje(1);
    d.Insertar();
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("Insertar un Nuevo Ramal en la Posición: ( 1 )"));
    ASSERT_EQ(m->NumeroTramos, 51);
    EXPECT_EQ(d.Spread1->MaxRows(), 51);
    EXPECT_EQ(d.Long2->Valor(), 51);
    EXPECT_EQ(d.Spread1->GetText(1, 1), QString());
    EXPECT_EQ(d.Spread1->GetText(5, 1), QStringLiteral("120"));
    EXPECT_EQ(d.Spread1->GetText(1, 2), QStringLiteral("EB-1"));
    EXPECT_EQ(m->CoeficienteCTramo[1], 120);

    // Row 3 is now the tramo that was second before the insertion. Only with Sí does it go, and
    // the one after it moves up into its place.
    d.Spread1->SetActiveCell(1, 3);
    Guion().Mensaje(0);
    d.Eliminar();
    EXPECT_EQ(m->NumeroTramos, 51);
    Guion().Mensaje(1);
    d.Eliminar();
    // The question, then the notice that the tank at the tramo's start left
    // the network with its level.
    ASSERT_GE(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[Guion().Preguntas.size() - 2].Texto,
              QStringLiteral("El Ramal ( 3 ) Sera Eliminado...\nEsta Ustad Seguro de Eliminar el Ramal?"));
    // This notice follows a deletion only because TQ-1 is no longer the end of any tramo. It is
    // the last dialog, which is why the deletion question is looked for one place earlier.
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, EncabezadoDatosNodos);
    EXPECT_TRUE(Guion().Preguntas.back().Texto.startsWith(QStringLiteral("El Nodo ( TQ-1 ) ya no está en ningún Tramo")))
        << Guion().Preguntas.back().Texto.toStdString();
    ASSERT_EQ(m->NumeroTramos, 50);
    EXPECT_EQ(d.Spread1->MaxRows(), 50);
    EXPECT_EQ(d.Long2->Valor(), 50);
    // Grid and model are shifted separately, so row 3 is compared in both after the deletion.
    EXPECT_EQ(d.Spread1->GetText(1, 3), m->InicioTramo[3]);
    EXPECT_EQ(m->InicioTramo[3], QStringLiteral("A1"));
    EXPECT_EQ(d.Long1->Valor(), 120);
}

TEST_F(DatosAcueductoPrueba, SiguienteDetieneUnTramoSinNodoFinal) {
    DatosAcueducto d;
    d.BotonSiguiente();
    ASSERT_EQ(d.Pagina(), 2);
    EXPECT_TRUE(d.LSButton9->isEnabled());
    // Tramo 4 loses its end node. The next page must then be refused and the cursor placed on the
    // faulty cell, column 2 of row 4, so the user sees what to correct.
    Teclee(*d.Spread1, 2, 4, QString());
    d.BotonSiguiente();
    EXPECT_EQ(d.Pagina(), 2);
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("¡Corrija el Dato Seleccionado!"));
    EXPECT_EQ(d.Spread1->ActiveCol(), 2);
    EXPECT_EQ(d.Spread1->ActiveRow(), 4);
    Teclee(*d.Spread1, 2, 4, QStringLiteral("B1"));
    d.BotonSiguiente();
    EXPECT_EQ(d.Pagina(), 3);
    // Page 3 is the last one, just as the back button is disabled on page 1.
    EXPECT_FALSE(d.Siguiente->isEnabled());
    d.BotonAnterior();
    d.Compatibilidad();
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("No Existen Errores en los Tramos..."));
}

TEST_F(DatosAcueductoPrueba, CeldasDeNodos) {
    DatosAcueducto d;
    // Zero means "no level" and is shown as a blank cell, while the model holds 0. A negative
    // level such as -3 is a real value and is kept.
    Teclee(*d.Spread2, 4, 2, QStringLiteral("0"));
    EXPECT_EQ(m->CotaBombaEstanqueNodo[2], 0);
    EXPECT_EQ(d.Spread2->GetText(4, 2), QString());
    Teclee(*d.Spread2, 4, 2, QStringLiteral("-3"));
    EXPECT_EQ(m->CotaBombaEstanqueNodo[2], -3);
    Teclee(*d.Spread2, 3, 2, QStringLiteral("44.5"));
    EXPECT_EQ(m->CotaTerrenoNodo[2], 44.5);
    EXPECT_TRUE(m->DatosAcueductoModificados);
}

// Fault mended: a failed save said nothing; now it is reported, the edits
// and the modified flag stay, and the file keeps its old content.
TEST_F(DatosAcueductoPrueba, SalvarFallidoSeInformaYNoTocaElArchivo) {
    // Builds a network file whose own table refuses lengths of 1000 or more. A value the screen
    // accepts can thus make the save fail in the middle of writing.
    const QString estricto = carpeta.Ruta(QStringLiteral("estricto.acu"));
    {
        QFile vacio(estricto);
        ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    }
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(estricto));
        for (const char* sql :
             {"CREATE TABLE Generales (Proyecto TEXT, Ubicacion TEXT, Calculista TEXT, Fecha TEXT, Comentario TEXT, "
              "OpcionConsumo INTEGER, OpcionDiametro INTEGER, C INTEGER, CasoPorcentaje INTEGER, DeltaPorcentaje REAL, "
              "FactorQMax REAL, FactorIncendio REAL, LitrosIncendio REAL, NumeroTramos INTEGER)",
              "CREATE TABLE Tramos (Numero INTEGER, Inicio TEXT, Final TEXT, Longitud REAL CHECK (Longitud < 1000), "
              "Diametro REAL, CoeficienteC INTEGER, Demanda REAL)",
              "CREATE TABLE Nodos (Numero INTEGER, Nodos TEXT, ConsumoMedio REAL, CotaTerreno REAL, CotaBombaEstanque REAL)"})
            ASSERT_TRUE(c.Ejecutar(QString::fromLatin1(sql))) << c.UltimoError().toStdString();
    }
    // A valid network is saved first, which shows that these tables suit the writer; the later
    // failure can then only come from the 5000.
    ModeloAcueducto red = RedCuadrada();
    red.Archivo.Ruta = estricto;
    ASSERT_TRUE(SalvarProyectoAcueducto(red).Correcto);
    ASSERT_NO_FATAL_FAILURE(m = &CargueRed(estricto));
    // Taken after the good save and before the bad one, so equality at the end means the failed
    // save left no partial rows behind.
    const QByteArray antes = CarpetaRedes::Bytes(estricto);

    DatosAcueducto d;
    Teclee(*d.Spread1, 3, 2, QStringLiteral("5000"));
    EXPECT_FALSE(d.Salvar());
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error al Salvar el Proyecto..."));
    EXPECT_TRUE(m->DatosAcueductoModificados);
    EXPECT_EQ(m->LongitudTramo[2], 5000);
    EXPECT_EQ(CarpetaRedes::Bytes(estricto), antes);
    // Closing with "Sí" that fails keeps the screen open.
    Guion().Mensaje(1);
    // The screen must refuse to close, since closing would drop the very edits that could not be
    // saved.
    EXPECT_FALSE(d.close());
    EXPECT_EQ(m->LongitudTramo[2], 5000);
}

// Another copy of the program saved the network while this screen had it:
// saving, by the button or by "Sí" on closing, says so and offers another
// name.  "No" writes nothing and keeps the edits; "Sí" with a name writes
// the whole network there, and the screen goes on with that file.  The
// other program's file stays as it left it.
TEST_F(DatosAcueductoPrueba, SalvarSobreLoQueOtroProgramaSalvoOfreceOtroNombre) {
    for (const bool cerrando : {false, true}) {
        SCOPED_TRACE(cerrando ? "closing" : "Salvar");
        ReinicieGuion();
        ruta = carpeta.Copia(QStringLiteral("Maturin.orv"), QStringLiteral("compartida.acu"));
        ASSERT_NO_FATAL_FAILURE(m = &CargueRed(ruta));
        const QString mia = carpeta.Ruta(QStringLiteral("mia.acu"));
        // The second pass uses the same name. A file left by the first would bring up a replace
        // question that the script does not answer.
        QFile::remove(mia);
        DatosAcueducto d;
        Teclee(*d.Spread1, 3, 2, QStringLiteral("91.25"));
        {   // the other copy of the program
            // The order matters: the screen's network is loaded before this save, so the file on
            // disk is newer than what the screen knows. The project name "Del Otro" marks whose
            // content a file holds.
            ModeloAcueducto otro;
            otro.Archivo.Ruta = ruta;
            ASSERT_TRUE(LeerProyectoAcueducto(otro).Correcto);
            otro.ProyectoAcueducto = QStringLiteral("Del Otro");
            ASSERT_TRUE(SalvarProyectoAcueducto(otro).Correcto);
        }
        const QByteArray delOtro = CarpetaRedes::Bytes(ruta);
        // Queues the answers in the order the dialogs come: Sí to the closing question if closing,
        // then the offer of another name, then the file for it. The last is queued only for Sí, or
        // it would be left over for a later dialog.
        auto salve = [&](int otroNombre) {
            if (cerrando) Guion().Mensaje(1);   // "Sí" to the closing question
            Guion().Mensaje(otroNombre);
            if (otroNombre == 1) Guion().Archivo(carpeta.Ruta(QStringLiteral("mia")));
            if (cerrando) d.close();
            else QTest::mouseClick(d.LSButton2, Qt::LeftButton);
        };

        // Refusing the offer leaves the screen open in both ways of saving, so the same screen can
        // be used for the second attempt.
        salve(0);
        EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Archivo Modificado por Otro Programa..."));
        EXPECT_TRUE(Guion().Preguntas.back().Texto.contains(
            QStringLiteral("El archivo fue modificado por otro programa desde que se abrió.")));
        EXPECT_TRUE(m->DatosAcueductoModificados);
        EXPECT_EQ(m->LongitudTramo[2], 91.25);
        EXPECT_EQ(CarpetaRedes::Bytes(ruta), delOtro);

        salve(1);
        // The name was given as "mia"; the model must carry the full path with .acu, or the next
        // save would go to a different file.
        EXPECT_EQ(m->Archivo.Ruta, mia);
        EXPECT_EQ(m->Archivo.Titulo, QStringLiteral("mia.acu"));
        EXPECT_FALSE(m->DatosAcueductoModificados);
        // Checked only for the button: in the other pass the screen has already been closed by its
        // successful save.
        if (!cerrando) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("REDES DE ZURUVODERA   PROYECTO: [ MIA.ACU ]"));
        }
        EXPECT_EQ(CarpetaRedes::Bytes(ruta), delOtro);
        ModeloAcueducto archivo;
        archivo.Archivo.Ruta = mia;
        ASSERT_TRUE(LeerProyectoAcueducto(archivo).Correcto);
        EXPECT_DOUBLE_EQ(archivo.LongitudTramo[2], 91.25);
        // The edits were not merged with the other save: the new file has this screen's project
        // name, not the marker.
        EXPECT_NE(archivo.ProyectoAcueducto, QStringLiteral("Del Otro"));
    }
}

// The network's file was moved or deleted while this screen had it:
// saving says so and offers another name; nothing is made where the file
// was, and a moved file stays as it was.
TEST_F(DatosAcueductoPrueba, SalvarUnaRedMovidaOEliminadaLoDiceYOfreceOtroNombre) {
    for (const bool movida : {true, false}) {
        SCOPED_TRACE(movida ? "moved" : "deleted");
        ReinicieGuion();
        ruta = carpeta.Copia(QStringLiteral("Maturin.orv"), QStringLiteral("movible.acu"));
        ASSERT_NO_FATAL_FAILURE(m = &CargueRed(ruta));
        const QString otroLugar = carpeta.Ruta(QStringLiteral("otro lugar.acu"));
        const QString mia = carpeta.Ruta(QStringLiteral("mia.acu"));
        QFile::remove(mia);
        QFile::remove(otroLugar);
        DatosAcueducto d;
        Teclee(*d.Spread1, 3, 2, QStringLiteral("91.25"));
        // Read before the file is moved or removed, since afterwards there is nothing at this path
        // to read.
        const QByteArray antes = CarpetaRedes::Bytes(ruta);
        if (movida) ASSERT_TRUE(QFile::rename(ruta, otroLugar));
        else ASSERT_TRUE(QFile::remove(ruta));

        Guion().Mensaje(0);
        QTest::mouseClick(d.LSButton2, Qt::LeftButton);
        ASSERT_FALSE(Guion().Preguntas.empty());
        EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Archivo Movido o Eliminado..."));
        EXPECT_TRUE(Guion().Preguntas.back().Texto.contains(
            QStringLiteral("El archivo fue movido o eliminado desde que se abrió.")))
            << Guion().Preguntas.back().Texto.toStdString();
        EXPECT_TRUE(m->DatosAcueductoModificados);
        // A writer that simply opened the old path could create a new file there. The path must
        // stay empty after the refusal, and again after the save under another name.
        EXPECT_FALSE(QFileInfo::exists(ruta));
        if (movida) {
            EXPECT_EQ(CarpetaRedes::Bytes(otroLugar), antes);
        }

        Guion().Mensaje(1);
        Guion().Archivo(carpeta.Ruta(QStringLiteral("mia")));
        // The same button again, this time with Sí and a name: the edit made before the file
        // disappeared must reach mia.acu.
        QTest::mouseClick(d.LSButton2, Qt::LeftButton);
        EXPECT_EQ(m->Archivo.Ruta, mia);
        EXPECT_FALSE(m->DatosAcueductoModificados);
        EXPECT_FALSE(QFileInfo::exists(ruta));
        ModeloAcueducto archivo;
        archivo.Archivo.Ruta = mia;
        ASSERT_TRUE(LeerProyectoAcueducto(archivo).Correcto);
        EXPECT_DOUBLE_EQ(archivo.LongitudTramo[2], 91.25);
    }
}

TEST_F(DatosAcueductoPrueba, AbrirOtraRedMuestraLaNueva) {
    const QString varsen = carpeta.Copia(QStringLiteral("Varsen.orv"), QStringLiteral("varsen.acu"));
    DatosAcueducto d;
    Teclee(*d.Spread1, 1, 1, QStringLiteral("X"));
    // No to the question, then a cancelled dialog: the edits stay.
    Guion().Mensaje(0);
    Guion().Cancelar();
    d.AbrirOtraRed();
    EXPECT_EQ(m->InicioTramo[1], QStringLiteral("X"));
    EXPECT_TRUE(m->DatosAcueductoModificados);

    Guion().Mensaje(0);
    Guion().Archivo(varsen);
    d.AbrirOtraRed();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("REDES DE ZURUVODERA   PROYECTO: [ VARSEN.ACU ]"));
    EXPECT_EQ(m->Archivo.Titulo, QStringLiteral("varsen.acu"));
    // The grid is filled again from the new network, and its options follow: consumption per node,
    // inches, the tramo consumption column hidden and the node one unlocked.
    EXPECT_EQ(d.Spread1->MaxRows(), 72);
    EXPECT_TRUE(d.Option2->isChecked());
    EXPECT_TRUE(d.Option5->isChecked()) << "inches";
    EXPECT_TRUE(d.Spread1->ColHidden(6)) << "consumption per node";
    EXPECT_FALSE(d.Spread2->Lock(2, 1));
    EXPECT_FALSE(m->DatosAcueductoModificados);
    // Maturin's file kept its first tramo.
    ASSERT_NO_FATAL_FAILURE(CargueRed(ruta));
    // Guards the index on the next line: an empty array ends the test here instead of being read
    // at position 1.
    ASSERT_GE(ElAcueducto().InicioTramo.Ultimo(), 1);
    EXPECT_EQ(ElAcueducto().InicioTramo[1], QStringLiteral("EB-1"));
}

TEST_F(DatosAcueductoPrueba, AbrirUnArchivoQueNoEsRedNoCambiaNada) {
    const QString malo = carpeta.Ruta(QStringLiteral("malo.acu"));
    QFile f(malo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no soy una base de datos");
    // Closed by hand so that the text is on disk before the screen tries to open the file.
    f.close();
    DatosAcueducto d;
    Guion().Archivo(malo);
    d.AbrirOtraRed();
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Error en Lectura de Datos..."));
    // The file is read before the current network is given up, so a failed reading leaves the
    // title and the 50 rows as they were. With no edits pending, no save question comes first.
    EXPECT_EQ(m->Archivo.Titulo, QStringLiteral("maturin.acu"));
    EXPECT_EQ(d.Spread1->MaxRows(), 50);
}

TEST_F(DatosAcueductoPrueba, TablaHazenWilliams) {
    DatosAcueducto d;
    {
        CoficientesACU c(d);
        EXPECT_EQ(c.Spread1->GetText(1, 4), QStringLiteral("ACERO"));
        // Accepts the row the table opens on, which gives 140 in place of the network's 120. The
        // value goes to the box, the model and the modified flag together.
        c.Aceptar();
    }
    EXPECT_EQ(d.Long1->Valor(), 140);
    EXPECT_EQ(m->CoeficienteCAcu, 140);
    EXPECT_TRUE(m->DatosAcueductoModificados);
    {
        CoficientesACU c(d);
        c.Spread1->SetActiveCell(1, 4);
        c.Aceptar();
    }
    EXPECT_EQ(m->CoeficienteCAcu, 120);
    // The flag is cleared by hand so that the Escape below can be seen to leave it alone; the
    // earlier accepted values had already set it.
    m->DatosAcueductoModificados = false;
    {
        CoficientesACU c(d);
        // Moving to another row is not a choice by itself: after Escape the coefficient is still
        // the 120 accepted before.
        c.Spread1->SetActiveCell(1, 1);
        QTest::keyClick(&c, Qt::Key_Escape);
    }
    EXPECT_EQ(m->CoeficienteCAcu, 120);
    EXPECT_FALSE(m->DatosAcueductoModificados);
}

TEST_F(DatosAcueductoPrueba, OpcionesGenerales) {
    DatosAcueducto d;
    // Option6 and Option7 are the two values of CasoPorcentaje, 1 and 2. Double1 can be edited
    // only in case 1, so it must be disabled and enabled again as the choice changes.
    d.Option7->setChecked(true);
    EXPECT_FALSE(d.Double1->isEnabled());
    EXPECT_EQ(m->CasoPorcentaje, 2);
    d.Option6->setChecked(true);
    EXPECT_TRUE(d.Double1->isEnabled());
    EXPECT_EQ(m->CasoPorcentaje, 1);
    // Answers the calendar dialog. The chosen day must reach both the model and the date box,
    // which are checked separately.
    Guion().Fecha(QDate(2026, 3, 5));
    d.BotonCalendario();
    EXPECT_EQ(m->FechaAcueducto, QDate(2026, 3, 5));
    EXPECT_EQ(d.Date1->date(), QDate(2026, 3, 5));
}

}  // namespace
