// The fixtures and fittings screens of a branch, driven offscreen: placing
// entries by the quick-add buttons, by typed keys and their limits and by
// the catalogue's capture, counts and quantities, delete and row order.
#include "AyudaEntrada.h"
#include "EntradasRamalesPrueba.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/ConexionesRamales.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/PiezasRamales.h"
#include "building/entry/ui/VistaRamal.h"
#include "platform/LargoTexto.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"
#include "platform/ui/OrvToolTip.h"
#include "platform/ui/Ventanas.h"
#include "shell/EstadoPrograma.h"
#include "store/ui/ReporteGeneral.h"
#include "store/BaseDatosCatalogo.h"
#include "store/ui/BuscarPartida.h"
#include "store/ui/MsgBox.h"

#include "../../store/AyudaPruebas.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QtEndian>

using namespace orv;
using orv::pruebas::Bmp;
using orv::pruebas::EntradaPrueba;
using orv::pruebas::EntradasRamales;
using orv::pruebas::EspereFotos;

TEST_F(EntradasRamales, OpeningShowsTheBranchAndFillsTheProjectPicturesOnce) {
    Modelo(3);
    Proyecto().Archivo.Titulo = QStringLiteral("casa.plm");
    auto p = Abra<PiezasRamales>(2);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("ORV-MIRAVEL 2024   PROYECTO: [CASA.PLM ]"));
    EXPECT_EQ(Estado().CatalogoDesdeRamal, 1);
    EXPECT_EQ(p->Spread2->MaxRows(), 3);
    EXPECT_EQ(p->Spread2->ActiveRow(), 2);
    EXPECT_EQ(p->Spread2->GetText(3, 3), QStringLiteral("3"));
    EXPECT_EQ(p->LSButton8->text(), QStringLiteral("Ramal 2"));
    ASSERT_EQ(p->Spread1->MaxRows(), 2);
    EXPECT_EQ(Fila(p->Spread1, 2), QStringLiteral("2|P2.2|1.00|2"));
    EXPECT_EQ(p->LSLabel1->text(), QStringLiteral("N1"));
    EXPECT_EQ(p->LSLabel2->text(), QStringLiteral("N2"));
    // The picture table was empty: it now holds the catalogue's pictures,
    // and the grid shows them.
    const char* q = "SELECT Clave, ExisteFoto, hex(Foto) FROM ImgPiezas ORDER BY rowid";
    EXPECT_EQ(orv::pruebas::Filas(ruta_, q), orv::pruebas::Filas(catalogo_, "SELECT ClavePieza, ExisteFoto, hex(Foto) FROM Piezas ORDER BY ClavePieza"));
    EXPECT_FALSE(p->Spread1->GetPicture(2, 1).isNull());
    EXPECT_FALSE(Proyecto().ProyectoModificado);
    p->close();
    EXPECT_EQ(Estado().CatalogoDesdeRamal, 0);

    // Fittings: a key below 12 stored as not automatic shows a locked
    // "Automático" and the model follows.
    auto c = Abra<ConexionesRamales>(1);
    EXPECT_EQ(c->Spread1->GetText(4, 1), QStringLiteral("Automático"));
    EXPECT_TRUE(c->Spread1->Lock(4, 1));
    EXPECT_TRUE(Proyecto().OpcionAutomatico(1, 1));
    EXPECT_EQ(orv::pruebas::Filas(ruta_, "SELECT count(*) FROM ImgConexiones").value(0), QStringLiteral("12"));
}

TEST_F(EntradasRamales, QuickAddFillsConsecutiveRowsAndAsksBeforeReplacing) {
    Modelo(2);
    ModeloProyecto& m = Proyecto();
    m.OpcionUsoPiezas = 2;
    m.NPiezas(1) = 3;
    for (int k = 1; k <= 3; ++k) m.ClavePieza(k, 1) = 0;
    auto p = Abra<PiezasRamales>(1);
    p->Spread1->SetActiveCell(1, 1);
    const int lavamanos = 8;   // button index 8 places key 10
    for (int i = 0; i < 3; ++i) p->Button1[lavamanos]->click();
    EXPECT_TRUE(Guion().Preguntas.empty());
    const QString publico = orv::pruebas::Filas(catalogo_, "SELECT NombrePieza, printf('%.2f', PublicoTotal) FROM Piezas WHERE ClavePieza = 10").value(0);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(m.ClavePieza(k, 1), 10);
        EXPECT_EQ(m.NombrePieza(k, 1), publico.section('|', 0, 0));
        EXPECT_EQ(QString::number(m.UnidadesGastoPieza(k, 1), 'f', 2), publico.section('|', 1, 1));
        EXPECT_EQ(m.CantidadPieza(k, 1), 1);
        EXPECT_FALSE(p->Spread1->GetPicture(2, k).isNull());
    }
    EXPECT_TRUE(m.ProyectoModificado);
    // A fourth press asks to replace the entry of row 3; "No" leaves it.
    Guion().Mensaje(0);
    p->Button1[0]->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Piezas Sanitarias..."));
    EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith(QStringLiteral("Reemplazar la Pieza Sanitaria: ") + publico.section('|', 0, 0) + "\nPor la Pieza: "));
    EXPECT_EQ(m.ClavePieza(3, 1), 10);
    EXPECT_EQ(p->Button1[15]->text(), QStringLiteral("9"));

    // Fixture 21: the sub-branch's name is asked, trimmed and in capitals;
    // a cancelled name places nothing.
    Guion().Mensaje(1);
    Guion().Cancelar();
    p->Button1[14]->click();
    EXPECT_EQ(m.ClavePieza(3, 1), 10);
    Guion().Mensaje(1);
    Guion().Texto(QStringLiteral("  baño de visitas "));
    p->Button1[14]->click();
    EXPECT_EQ(m.ClavePieza(3, 1), 21);
    EXPECT_EQ(m.NombrePieza(3, 1), QStringLiteral("BAÑO DE VISITAS"));

    // No rows: the notice, nothing placed.
    p->Spread2->SetActiveCell(3, 2);
    m.NPiezas(2) = 0;
    p->ColoquePantalla(2);
    Guion().Preguntas.clear();
    Guion().Mensaje(0);
    p->Button1[0]->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, QStringLiteral("¡Debe Insertar el Espacio de la Pieza Sanitaria!"));
}

TEST_F(EntradasRamales, TypedKeysAreLookedUpAndRefusedBeyondSixteenBits) {
    Modelo(2);
    ModeloProyecto& m = Proyecto();
    auto p = Abra<PiezasRamales>(2);
    Spread* s = p->Spread1;
    struct Caso { const char* tecleado; int clave; const char* encabezado; const char* inicio; };
    const Caso casos[] = {
        {"99", 2, "Base de Datos de Piezas...", "Clave de la Pieza : ( 99 )\nEsta Clave no Existe en la Base de Datos..."},
        {"70000", 2, "Valor Fuera de Rango...", "La Clave debe estar entre 0 y 32767"},
        {"32768", 2, "Valor Fuera de Rango...", "La Clave debe estar entre 0 y 32767"},
        {"7", 7, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        Guion().Preguntas.clear();
        if (c.encabezado) Guion().Mensaje(0);
        Celda(s, 1, 2, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(m.ClavePieza(2, 2), c.clave) << c.tecleado;
        if (c.encabezado) {
            ASSERT_EQ(Guion().Preguntas.size(), 1u) << c.tecleado;
            EXPECT_EQ(Guion().Preguntas[0].Encabezado, QString::fromUtf8(c.encabezado));
            EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith(QString::fromUtf8(c.inicio))) << Guion().Preguntas[0].Texto.toStdString();
        } else {
            EXPECT_TRUE(Guion().Preguntas.empty());
        }
    }
    // A key missing from the catalogue empties only its key cell; 70000
    // leaves the key the branch holds.
    EXPECT_EQ(s->GetText(1, 2), QStringLiteral("7"));

    // Quantities beyond 16 bits: refused, the stored one shown again.
    Guion().Mensaje(0);
    Celda(s, 5, 2, QStringLiteral("40000"));
    EXPECT_EQ(m.CantidadPieza(2, 2), 1);
    EXPECT_EQ(s->GetText(5, 2), QStringLiteral("1"));

    // Typing 0 empties the whole row, picture included; the next save
    // stores an empty position.
    Celda(s, 1, 1, QStringLiteral("0"));
    EXPECT_EQ(Fila(s, 1), QStringLiteral("|||"));
    EXPECT_TRUE(s->GetPicture(2, 1).isNull());
    Celda(s, 5, 2, QStringLiteral("4"));
    EXPECT_EQ(m.ClavePieza(1, 2), 0);
    EXPECT_EQ(m.CantidadPieza(2, 2), 4);
    EXPECT_EQ(m.NPiezas(2), 2);

    // Typing 21 offers the catalogue name; a blank answer places nothing:
    // the empty row stays empty.
    Guion().Texto(QStringLiteral("   "));
    Celda(s, 1, 1, QStringLiteral("21"));
    EXPECT_EQ(Guion().Preguntas.back().ValorInicial,
              orv::pruebas::Filas(catalogo_, "SELECT NombrePieza FROM Piezas WHERE ClavePieza = 21").value(0));
    EXPECT_EQ(s->GetText(1, 1), QString());
    EXPECT_EQ(s->GetText(3, 1), QString());
}

// The branch screens read the catalogue under the text rule of the
// project's texts: a name of 32,000 characters is placed whole; one of
// 32,001 refuses its table with a message that names it, and the branches,
// the project's pictures and the catalogue file stay as they were.
TEST_F(EntradasRamales, ACatalogueTextBeyondTheTextRuleIsSaidAndNothingIsTakenFromItsTable) {
    for (const int largo : {32000, 32001}) {
        SCOPED_TRACE(largo);
        Modelo(2);
        ASSERT_NO_FATAL_FAILURE(orv::pruebas::Ejecutar(
            catalogo_, QByteArray("UPDATE Piezas SET NombrePieza = replace(hex(zeroblob(") + QByteArray::number(largo) +
                           ")), '00', 'N') WHERE ClavePieza = 7"));
        const QByteArray antes = orv::pruebas::Huella(catalogo_);
        ModeloProyecto& m = Proyecto();
        Guion().Preguntas.clear();
        const bool rechazada = largo > MaximoTextoCampo;
        if (rechazada) Guion().Mensaje(0);
        auto p = Abra<PiezasRamales>(2);
        if (rechazada) {
            ASSERT_EQ(Guion().Preguntas.size(), 1u);
            EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Base de Datos de Piezas y Conexiones..."));
            EXPECT_TRUE(Guion().Preguntas[0].Texto.startsWith(
                QStringLiteral("La Tabla Piezas de la Base de Datos de Piezas y Conexiones no se puede leer:\nLa Pieza de "
                               "Clave 7 \"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN...\" de la Tabla Piezas tiene un texto "
                               "de 32001 caracteres en NombrePieza: el máximo es 32000.")))
                << Guion().Preguntas[0].Texto.left(400).toStdString();
            // Nothing was copied from it into the project.
            EXPECT_EQ(orv::pruebas::Filas(ruta_, "SELECT count(*) FROM ImgPiezas").value(0), QStringLiteral("0"));
        } else {
            EXPECT_TRUE(Guion().Preguntas.empty());
        }
        EXPECT_EQ(Fila(p->Spread1, 2), QStringLiteral("2|P2.2|1.00|2"));
        // A key typed: placed whole from the table read, refused as unknown
        // by the screen that could not read it.
        Guion().Preguntas.clear();
        if (rechazada) Guion().Mensaje(0);
        Celda(p->Spread1, 1, 2, QStringLiteral("7"));
        if (rechazada) {
            EXPECT_EQ(m.ClavePieza(2, 2), 2);
            EXPECT_EQ(m.NombrePieza(2, 2), QStringLiteral("P2.2"));
            ASSERT_EQ(Guion().Preguntas.size(), 1u);
            EXPECT_TRUE(Guion().Preguntas[0].Texto.contains(QStringLiteral("Esta Clave no Existe")));
        } else {
            EXPECT_EQ(m.ClavePieza(2, 2), 7);
            EXPECT_EQ(m.NombrePieza(2, 2), QString(32000, QLatin1Char('N')));
            EXPECT_TRUE(Guion().Preguntas.empty());
        }
        p->close();
        p.reset();
        EXPECT_EQ(orv::pruebas::Huella(catalogo_), antes);
        EXPECT_EQ(Guion().SinRespuesta, 0);
    }
}

TEST_F(EntradasRamales, FittingLengthCellFollowsTheKey) {
    Modelo(1);
    ModeloProyecto& m = Proyecto();
    auto c = Abra<ConexionesRamales>(1);
    Spread* s = c->Spread1;
    // Replacing the automatic elbow by the special fitting: its name is
    // asked and its length becomes an editable number.
    Guion().Mensaje(1);
    Guion().Texto(QStringLiteral("válvula check"));
    s->SetActiveCell(1, 1);
    c->Button1[4]->click();
    EXPECT_EQ(s->CellType(4, 1), TipoCelda::Numero);
    EXPECT_FALSE(s->Lock(4, 1));
    EXPECT_EQ(m.ClaveConexion(1, 1), 12);
    EXPECT_EQ(m.NombreConexion(1, 1), QStringLiteral("VÁLVULA CHECK"));
    EXPECT_FALSE(m.OpcionAutomatico(1, 1));
    Celda(s, 4, 1, QStringLiteral("3.75"));
    EXPECT_DOUBLE_EQ(m.LongitudEquivalente(1, 1), 3.75);
    // Back to an automatic key: locked "Automático", stored length 0.
    Celda(s, 1, 1, QStringLiteral("3"));
    EXPECT_EQ(s->GetText(4, 1), QStringLiteral("Automático"));
    EXPECT_TRUE(s->Lock(4, 1));
    EXPECT_TRUE(m.OpcionAutomatico(1, 1));
    EXPECT_EQ(m.LongitudEquivalente(1, 1), 0.0);

    // Delete-all asks even without rows on this screen; "Sí" empties it.
    Guion().Mensaje(1);
    c->LSButton2->click();
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Eliminar Conexiones del Ramal..."));
    EXPECT_EQ(m.NConexiones(1), 0);
    Guion().Mensaje(0);
    c->LSButton2->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              QStringLiteral("Ramal Seleccionado-> ( 1 )\n¿Eliminar Todas las Conexiones del Ramal Seleccionado?"));
}

TEST_F(EntradasRamales, DeleteAndRowMovesReachTheModel) {
    Modelo(6);
    ModeloProyecto& m = Proyecto();
    m.NPiezas(6) = 6;
    for (int k = 1; k <= 6; ++k) {
        m.ClavePieza(k, 6) = static_cast<std::int16_t>(k);
        m.NombrePieza(k, 6) = QStringLiteral("P%1").arg(k);
        m.CantidadPieza(k, 6) = 1;
    }
    auto p = Abra<PiezasRamales>(6);
    auto orden = [&] {
        QString t;
        for (int k = 1; k <= m.NPiezas(6); ++k) t += QString::number(m.ClavePieza(k, 6));
        return t;
    };
    p->Spread1->SetActiveCell(3, 4);
    p->BtoM1->click();
    EXPECT_EQ(orden(), QStringLiteral("412356"));
    EXPECT_EQ(p->Spread1->ActiveRow(), 1);
    EXPECT_EQ(p->Spread1->ActiveCol(), 3);
    p->Spread1->SetActiveCell(3, 2);
    p->BtoM4->click();
    EXPECT_EQ(orden(), QStringLiteral("423561"));
    EXPECT_EQ(p->Spread1->ActiveRow(), 6);
    p->BtoM2->click();
    EXPECT_EQ(orden(), QStringLiteral("423516"));
    EXPECT_FALSE(p->Spread1->GetPicture(2, 6).isNull());   // the picture moves with its row
    // Moves that change nothing neither save nor raise the flag.
    m.ProyectoModificado = false;
    p->Spread1->SetActiveCell(1, 1);
    p->BtoM2->click();
    p->BtoM1->click();
    EXPECT_FALSE(m.ProyectoModificado);

    // Delete: a question for a row with a key; the count follows.
    Guion().Mensaje(1);
    p->Spread1->SetActiveCell(3, 2);
    p->LSButton7->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("Clave de la Pieza = ( 2 )\nP2\n¿Eliminar la Pieza Seleccionada?"));
    EXPECT_EQ(orden(), QStringLiteral("43516"));
    EXPECT_EQ(p->Spread2->GetText(3, 6), QStringLiteral("5"));
}

TEST_F(EntradasRamales, TypedCountsFollowTheThirtyPositionsOfABranch) {
    Modelo(2);
    ModeloProyecto& m = Proyecto();
    auto p = Abra<PiezasRamales>(1);
    Guion().Mensaje(0);
    Celda(p->Spread2, 3, 1, QStringLiteral("35"));
    EXPECT_EQ(p->Spread2->GetText(3, 1), QStringLiteral("30"));
    EXPECT_EQ(p->Spread1->MaxRows(), 30);
    EXPECT_EQ(m.NPiezas(1), 30);
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Valor Fuera de Rango..."));
    EXPECT_EQ(m.ClavePieza(1, 1), 1);   // the entry already there stays
    Celda(p->Spread2, 3, 1, QStringLiteral("25"));
    EXPECT_EQ(m.NPiezas(1), 25);
    EXPECT_EQ(p->Spread1->MaxRows(), 25);
    Celda(p->Spread2, 3, 1, QStringLiteral("0"));
    EXPECT_EQ(p->Spread2->GetText(3, 1), QString());
    EXPECT_EQ(p->Spread1->MaxRows(), 0);
    EXPECT_EQ(m.NPiezas(1), 0);
}

TEST_F(EntradasRamales, AKeyGoneFromTheCatalogueIsMarkedAndKeepsItsData) {
    Modelo(1);
    ModeloProyecto& m = Proyecto();
    m.NPiezas(1) = 2;
    m.ClavePieza(2, 1) = 250;
    m.NombrePieza(2, 1) = QStringLiteral("PIEZA RETIRADA");
    m.UnidadesGastoPieza(2, 1) = 4.5;
    m.CantidadPieza(2, 1) = 3;
    auto p = Abra<PiezasRamales>(1);
    Spread* s = p->Spread1;
    EXPECT_EQ(Fila(s, 2), QStringLiteral("250|PIEZA RETIRADA|4.50|3"));
    EXPECT_EQ(s->GetText(0, 2), QStringLiteral("2 ?"));
    EXPECT_EQ(s->GetText(0, 1), QStringLiteral("1"));
    Celda(s, 5, 1, QStringLiteral("8"));   // a save of the branch
    EXPECT_EQ(m.ClavePieza(2, 1), 250);
    EXPECT_EQ(m.NombrePieza(2, 1), QStringLiteral("PIEZA RETIRADA"));
    EXPECT_DOUBLE_EQ(m.UnidadesGastoPieza(2, 1), 4.5);
    EXPECT_EQ(m.CantidadPieza(2, 1), 3);
}

TEST_F(EntradasRamales, CatalogueButtonAndCaptureAndPrint) {
    Modelo(1);
    ModeloProyecto& m = Proyecto();
    auto p = Abra<PiezasRamales>(1);
    // Nothing plugged in: the notice of options not offered.
    Guion().Mensaje(0);
    p->LSButton3->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("Esta Opción no está Disponible en esta Versión del Programa."));
    Guion().Mensaje(0);
    p->LSButton9->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, QStringLiteral("Esta Opción no está Disponible en esta Versión del Programa."));
    // A catalogue screen captures an entry into the active row.
    int llamadas = 0;
    AbridorCatalogoPiezas() = [&](QWidget* padre, DestinoCapturaCatalogo* destino) {
        ++llamadas;
        EXPECT_EQ(padre, p.get());
        ASSERT_NE(destino, nullptr);
        EXPECT_TRUE(destino->FilaActivaOcupada());
        EXPECT_EQ(destino->DescripcionFilaActiva(), QStringLiteral("P1.1"));
        destino->ColoqueEntradaCatalogo(13);
    };
    p->Spread1->SetActiveCell(1, 1);
    m.ProyectoModificado = false;
    p->LSButton3->click();
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(m.ClavePieza(1, 1), 13);
    EXPECT_TRUE(m.ProyectoModificado);
    EXPECT_FALSE(p->Spread1->GetPicture(2, 1).isNull());

    // "Reporte" opens the general reports on the fixtures per branch (the
    // fittings screen on the fittings per branch).
    std::vector<int> tipos;
    QWidget* sobre = nullptr;
    AbridorImpreGeneral() = [&](QWidget* padre, int tipo) {
        sobre = padre;
        tipos.push_back(tipo);
    };
    p->LSButton9->click();
    EXPECT_EQ(sobre, static_cast<QWidget*>(p.get()));
    p->close();
    auto c = Abra<ConexionesRamales>(1);
    c->LSButton9->click();
    EXPECT_EQ(sobre, static_cast<QWidget*>(c.get()));
    AbridorImpreGeneral() = nullptr;
    EXPECT_EQ(tipos, (std::vector<int>{6, 7}));
}

// A key typed over a placed entry: a key that cannot be placed (not in the
// catalogue, letters, decimals) leaves the whole row as it was, with the
// notice, and a later unrelated edit keeps the entry; 0 or below empties it.
TEST_F(EntradasRamales, ATypedKeyThatCannotBePlacedLeavesTheRowAsItWas) {
    Modelo(1);
    ModeloProyecto& m = Proyecto();
    m.NPiezas(1) = 2;
    m.ClavePieza(1, 1) = 21;
    m.NombrePieza(1, 1) = QStringLiteral("APTO 2B");
    m.UnidadesGastoPieza(1, 1) = 4.5;
    m.CantidadPieza(1, 1) = 1;
    m.ClavePieza(2, 1) = 10;
    m.NombrePieza(2, 1) = QStringLiteral("LAVAMANOS");
    m.CantidadPieza(2, 1) = 1;
    int cantidad = 1;
    auto p = Abra<PiezasRamales>(1);
    Spread* s = p->Spread1;
    const QString fila = QStringLiteral("21|APTO 2B|4.50|1");
    ASSERT_EQ(Fila(s, 1), fila);
    struct Caso { const char* tecleado; const char* aviso; };
    const Caso rechazadas[] = {
        {"99", "Clave de la Pieza : ( 99 )\nEsta Clave no Existe en la Base de Datos..."},
        {"abc", "Clave de la Pieza : ( abc )\nEsta Clave no Existe en la Base de Datos..."},
        {"7.6", "Clave de la Pieza : ( 7.6 )\nEsta Clave no Existe en la Base de Datos..."},
        {"7.6x", "Clave de la Pieza : ( 7.6x )\nEsta Clave no Existe en la Base de Datos..."},
    };
    for (const Caso& c : rechazadas) {
        SCOPED_TRACE(c.tecleado);
        Guion().Preguntas.clear();
        Guion().Mensaje(0);
        Celda(s, 1, 1, QString::fromLatin1(c.tecleado));
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_EQ(Guion().Preguntas[0].Texto, QString::fromLatin1(c.aviso));
        EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Base de Datos de Piezas..."));
        EXPECT_EQ(Fila(s, 1), fila);
        EXPECT_FALSE(s->GetPicture(2, 1).isNull());
        // An unrelated edit saves the branch: the entry is still there.
        Celda(s, 5, 2, QString::number(++cantidad));
        EXPECT_EQ(m.ClavePieza(1, 1), 21);
        EXPECT_EQ(m.NombrePieza(1, 1), QStringLiteral("APTO 2B"));
        EXPECT_DOUBLE_EQ(m.UnidadesGastoPieza(1, 1), 4.5);
        EXPECT_EQ(m.CantidadPieza(1, 1), 1);
    }
    // A negative key never loses its sign: the row is emptied, as for 0.
    for (const char* tecleado : {"-5", "0", "-32768"}) {
        SCOPED_TRACE(tecleado);
        Guion().Preguntas.clear();
        Celda(s, 1, 1, QStringLiteral("9"));
        ASSERT_EQ(m.ClavePieza(1, 1), 9);
        Celda(s, 1, 1, QString::fromLatin1(tecleado));
        EXPECT_TRUE(Guion().Preguntas.empty());
        EXPECT_EQ(Fila(s, 1), QStringLiteral("|||"));
        Celda(s, 5, 2, QString::number(++cantidad));
        EXPECT_EQ(m.ClavePieza(1, 1), 0);
    }
    // An empty row stays empty when a key cannot be placed on it.
    Guion().Mensaje(0);
    Celda(s, 1, 1, QStringLiteral("99"));
    EXPECT_EQ(Fila(s, 1), QStringLiteral("|||"));
    // The same on the fittings screen.
    p->close();
    auto c = Abra<ConexionesRamales>(1);
    Guion().Preguntas.clear();
    Guion().Mensaje(0);
    Celda(c->Spread1, 1, 1, QStringLiteral("5.5"));
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Base de Datos Conexiones..."));
    EXPECT_EQ(Fila(c->Spread1, 1), QStringLiteral("5|CODO|Automático|2"));
}

// Every quick-add button places the fixture its tool-tip names.
TEST_F(EntradasRamales, EachQuickAddButtonPlacesTheFixtureItsTipNames) {
    Modelo(1);
    ModeloProyecto& m = Proyecto();
    m.NPiezas(1) = 1;
    m.ClavePieza(1, 1) = 0;
    auto p = Abra<PiezasRamales>(1);
    ASSERT_EQ(p->Button1.size(), 16u);
    for (std::size_t i = 0; i < p->Button1.size(); ++i) {
        QPushButton* b = p->Button1[i];
        const OrvToolTip::Registro* r = p->Tip1->RegistroDe(b);
        ASSERT_NE(r, nullptr);
        const QString tip = r->Texto.trimmed();
        SCOPED_TRACE(tip.toStdString());
        ASSERT_TRUE(tip.startsWith(QStringLiteral("Anexar ")) && tip.endsWith(QLatin1Char('.')));
        const QString nombre = tip.mid(7, tip.size() - 8).toUpper();
        p->Spread1->SetActiveCell(1, 1);
        if (m.ClavePieza(1, 1) != 0) Guion().Mensaje(1);   // replace what the last button placed
        const bool subramal = b->text() == QStringLiteral("21");
        if (subramal) Guion().Texto(QStringLiteral("apto 2b"));
        b->click();
        EXPECT_EQ(QString::number(m.ClavePieza(1, 1)), b->text());
        if (subramal) {
            // The line of a sub-branch carries the name typed for it.
            EXPECT_EQ(m.NombrePieza(1, 1), QStringLiteral("APTO 2B"));
            EXPECT_TRUE(nombre.endsWith(orv::pruebas::Filas(catalogo_, "SELECT NombrePieza FROM Piezas WHERE ClavePieza = 21").value(0)));
        } else {
            EXPECT_EQ(m.NombrePieza(1, 1), nombre);
        }
    }
}

// The catalogue's capture places one fixture or fitting, moves to the next
// row (on the description for a fixture, on the key for a fitting) and
// calls a fitting row taken when it has a description.
TEST_F(EntradasRamales, CaptureFromTheCataloguePlacesOneAndMovesOn) {
    Modelo(1);
    ModeloProyecto& m = Proyecto();
    m.NPiezas(1) = 2;
    m.ClavePieza(2, 1) = 0;
    auto p = Abra<PiezasRamales>(1);
    AbridorCatalogoPiezas() = [](QWidget*, DestinoCapturaCatalogo* destino) { destino->ColoqueEntradaCatalogo(12); };
    for (int fila : {1, 2}) {
        p->Spread1->SetActiveCell(1, fila);
        p->LSButton3->click();
        EXPECT_EQ(m.ClavePieza(fila, 1), 12);
        EXPECT_EQ(m.CantidadPieza(fila, 1), 1);
        EXPECT_EQ(p->Spread1->ActiveCol(), 3);
        EXPECT_EQ(p->Spread1->ActiveRow(), 2);
    }
    p->close();

    m.NConexiones(1) = 2;
    m.ClaveConexion(2, 1) = 3;
    m.NombreConexion(2, 1) = QString();   // a key without a description
    m.CantidadConexion(2, 1) = 1;
    auto c = Abra<ConexionesRamales>(1);
    std::vector<bool> ocupada;
    AbridorCatalogoConexiones() = [&](QWidget*, DestinoCapturaCatalogo* destino) {
        ocupada.push_back(destino->FilaActivaOcupada());
        destino->ColoqueEntradaCatalogo(10);
    };
    for (int fila : {1, 2}) {
        c->Spread1->SetActiveCell(3, fila);
        c->LSButton3->click();
        EXPECT_EQ(m.ClaveConexion(fila, 1), 10);
        EXPECT_EQ(m.CantidadConexion(fila, 1), 1);
        EXPECT_EQ(c->Spread1->ActiveCol(), 1);
        EXPECT_EQ(c->Spread1->ActiveRow(), 2);
    }
    EXPECT_EQ(ocupada, (std::vector<bool>{true, false}));
}

// The sub-branch key asks for the line's name: cancelled, or answered
// empty, the key is not placed and the row stays as it was, also after a
// later unrelated edit saves the branch.
TEST_F(EntradasRamales, ASubBranchKeyWhoseNameIsCancelledLeavesTheRowAsItWas) {
    Modelo(1);
    ModeloProyecto& m = Proyecto();
    auto p = Abra<PiezasRamales>(1);
    Spread* s = p->Spread1;
    ASSERT_EQ(Fila(s, 1), QStringLiteral("1|P1.1|0.50|1"));
    int cantidad = 1;
    for (const bool cancelar : {true, false}) {
        SCOPED_TRACE(cancelar);
        const QString fila = Fila(s, 1);
        Guion().Preguntas.clear();
        if (cancelar) Guion().Cancelar();
        else Guion().Texto(QStringLiteral("  "));
        Celda(s, 1, 1, QStringLiteral("21"));
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_EQ(Fila(s, 1), fila);
        Celda(s, 5, 1, QString::number(++cantidad));
        EXPECT_EQ(m.ClavePieza(1, 1), 1);
        EXPECT_EQ(m.NombrePieza(1, 1), QStringLiteral("P1.1"));
        EXPECT_EQ(m.CantidadPieza(1, 1), cantidad);
    }
}

// A quantity cell holds what the project file holds, 0..32,767, and refuses
// anything else with one message naming that range, on both screens.
// Before, -2 was refused as outside 0..99,999,999 and 40000 as outside
// 0..32767, each with its own message.
TEST_F(EntradasRamales, QuantityCellsHaveOneLimitAndOneMessage) {
    Modelo(2);
    ModeloProyecto& m = Proyecto();
    auto probar = [&](Spread* s, const std::int16_t& cantidad, int esperada, const char* pantalla) {
        for (const char* tecleado : {"-2", "40000", "32768"}) {
            Guion().Preguntas.clear();
            Guion().Mensaje(0);
            Celda(s, 5, 1, QString::fromLatin1(tecleado));
            EXPECT_EQ(cantidad, esperada) << pantalla << " " << tecleado;
            ASSERT_EQ(Guion().Preguntas.size(), 1u) << pantalla << " " << tecleado;
            EXPECT_EQ(Guion().Preguntas[0].Encabezado, QStringLiteral("Error en el Número...")) << tecleado;
            EXPECT_TRUE(Guion().Preguntas[0].Texto.contains(QStringLiteral("Debe estar entre 0 y 32,767.")))
                << pantalla << " " << Guion().Preguntas[0].Texto.toStdString();
        }
        // The limit itself is taken.
        Guion().Preguntas.clear();
        Celda(s, 5, 1, QStringLiteral("32767"));
        EXPECT_EQ(cantidad, 32767) << pantalla;
        EXPECT_TRUE(Guion().Preguntas.empty()) << pantalla;
    };
    {
        auto p = Abra<PiezasRamales>(2);
        probar(p->Spread1, m.CantidadPieza(1, 2), 1, "piezas");
    }
    {
        auto c = Abra<ConexionesRamales>(2);
        probar(c->Spread1, m.CantidadConexion(1, 2), 2, "conexiones");
    }
}
