// The fixtures and fittings screens of a branch, driven offscreen: placing
// entries, typed keys and their limits, delete, row order, the branch list
// and navigation, the project pictures, the catalogue button, and the
// preview of the data screen.
#include "AyudaEntrada.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/ConexionesRamales.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/PiezasRamales.h"
#include "building/entry/ui/VistaRamal.h"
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
using orv::pruebas::EntradaPrueba;
using orv::pruebas::EspereFotos;

namespace {

QByteArray Bmp(QColor color) {
    QImage i(16, 12, QImage::Format_RGB32);
    i.fill(color);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "BMP");
    return b;
}

class EntradasRamales : public EntradaPrueba {
protected:
    void SetUp() override {
        EntradaPrueba::SetUp();
        catalogo_ = QDir(datos_.path()).filePath(QStringLiteral("catalogo.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), catalogo_));
        QFile(catalogo_).setPermissions(QFile(catalogo_).permissions() | QFileDevice::WriteOwner);
        AbrirBaseCatalogo(catalogo_);
        AbrirTablaPiezas();
        AbrirTablaConexiones();
        Estado().CatalogoDesdeRamal = 0;
        AbridorCatalogoPiezas() = nullptr;
        AbridorCatalogoConexiones() = nullptr;
    }
    void TearDown() override {
        BasesDatos().TablaPiezas.Cerrar();
        BasesDatos().TablaConexiones.Cerrar();
        BasesDatos().BaseCatalogo.Cerrar();
        AbridorCatalogoPiezas() = nullptr;
        AbridorCatalogoConexiones() = nullptr;
        EntradaPrueba::TearDown();
    }
    // A project of n branches in memory and in a file from the template;
    // branch i holds i fixtures (keys 1..i) and one fitting.
    void Modelo(int n) {
        ruta_ = CreeProyecto(QStringLiteral("entradas.plm"));
        ModeloProyecto& m = Proyecto();
        m.NumeroRamales = static_cast<std::int16_t>(n);
        RedimensioneVariables(m);
        for (int i = 1; i <= n; ++i) {
            m.NodoI(i) = QStringLiteral("N%1").arg(i - 1);
            m.NodoJ(i) = QStringLiteral("N%1").arg(i);
            m.NPiezas(i) = static_cast<std::int16_t>(std::min(i, 5));
            for (int k = 1; k <= m.NPiezas(i); ++k) {
                m.ClavePieza(k, i) = static_cast<std::int16_t>(k);
                m.NombrePieza(k, i) = QStringLiteral("P%1.%2").arg(i).arg(k);
                m.UnidadesGastoPieza(k, i) = 0.5 * k;
                m.CantidadPieza(k, i) = static_cast<std::int16_t>(k);
            }
            m.NConexiones(i) = 1;
            m.ClaveConexion(1, i) = 5;
            m.NombreConexion(1, i) = QStringLiteral("CODO");
            m.CantidadConexion(1, i) = 2;
            m.OpcionAutomatico(1, i) = false;   // shown as automatic all the same
        }
    }
    template <class P>
    std::unique_ptr<P> Abra(int ramal, DatosRamales* datos = nullptr) {
        Entrada().RamalActual = static_cast<std::int16_t>(ramal);
        auto p = std::make_unique<P>(datos);
        p->show();
        QApplication::processEvents();
        return p;
    }
    static QString Fila(Spread* s, int f) {
        return QStringLiteral("%1|%2|%3|%4").arg(s->GetText(1, f), s->GetText(3, f), s->GetText(4, f), s->GetText(5, f));
    }
    QString catalogo_, ruta_;
};

}  // namespace

TEST_F(EntradasRamales, OpeningShowsTheBranchAndFillsTheProjectPicturesOnce) {
    Modelo(3);
    Proyecto().TituloArchivoProyecto = QStringLiteral("casa.plm");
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
    EXPECT_EQ(prueba::Filas(ruta_, q), prueba::Filas(catalogo_, "SELECT ClavePieza, ExisteFoto, hex(Foto) FROM Piezas ORDER BY ClavePieza"));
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
    EXPECT_EQ(prueba::Filas(ruta_, "SELECT count(*) FROM ImgConexiones").value(0), QStringLiteral("12"));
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
    const QString publico = prueba::Filas(catalogo_, "SELECT NombrePieza, printf('%.2f', PublicoTotal) FROM Piezas WHERE ClavePieza = 10").value(0);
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
              prueba::Filas(catalogo_, "SELECT NombrePieza FROM Piezas WHERE ClavePieza = 21").value(0));
    EXPECT_EQ(s->GetText(1, 1), QString());
    EXPECT_EQ(s->GetText(3, 1), QString());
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

TEST_F(EntradasRamales, SteppingAndSearchKeepTheDataScreenInStep) {
    Modelo(5);
    auto d = std::make_unique<DatosRamales>();
    d->show();
    d->MostrarTab2();
    d->Check5->setChecked(true);
    auto p = Abra<PiezasRamales>(1, d.get());
    p->PasoRamal(false);   // at branch 1: nothing
    EXPECT_EQ(p->Spread2->ActiveRow(), 1);
    for (int i = 0; i < 6; ++i) p->PasoRamal(true);
    EXPECT_EQ(p->Spread2->ActiveRow(), 5);   // no wrap at the end
    EXPECT_EQ(Entrada().RamalActual, 5);
    EXPECT_EQ(p->LSButton8->text(), QStringLiteral("Ramal 5"));
    EXPECT_EQ(d->Spread1->ActiveRow(), 5);
    EXPECT_EQ(d->LRamal->text(), QStringLiteral("Ramal 5"));
    EXPECT_EQ(p->Spread1->MaxRows(), 5);
    // The docked preview shows the new branch: title, 5 fixtures, title, 1 fitting.
    EXPECT_EQ(d->DMat->MaxRows(), 8);
    EXPECT_EQ(d->DMat->GetText(1, 1), QStringLiteral("PIEZAS SANITARIAS EN EL RAMAL ( 5 )"));
    EXPECT_EQ(d->DMat->GetText(1, 7), QStringLiteral("PIEZAS DE CONEXIÓN EN EL RAMAL ( 5 )"));

    struct Caso { int buscado; int mostrado; };
    for (const Caso c : {Caso{0, 1}, Caso{99, 5}, Caso{3, 3}}) {
        Guion().AlMostrar([c](QWidget* w) {
            auto* b = qobject_cast<BuscarPartida*>(w);
            ASSERT_NE(b, nullptr);
            b->Long1->selectAll();
            QTest::keyClicks(b->Long1, QString::number(c.buscado));
            b->Command2->click();
        });
        p->BuscarRamal();
        EXPECT_EQ(p->Spread2->ActiveRow(), c.mostrado) << c.buscado;
        EXPECT_EQ(Entrada().RamalActual, c.mostrado);
    }
    // The step button: one press, one step; released, the repeat stops.
    emit p->LSButton6->pressed();
    emit p->LSButton6->released();
    EXPECT_EQ(p->Spread2->ActiveRow(), 2);
    EXPECT_FALSE(p->Timer2->isActive());
    EXPECT_EQ(p->Timer2->interval(), 250);
    p->close();
    d->Check5->setChecked(false);
    Proyecto().ProyectoModificado = false;
    d->close();
}

TEST_F(EntradasRamales, AnEditIsNeverLostWhenTheScreenClosesOrTheBranchChanges) {
    Modelo(3);
    ModeloProyecto& m = Proyecto();
    auto p = Abra<PiezasRamales>(2);
    Spread* s = p->Spread1;
    // Typed, not confirmed, and the screen closed by its button.
    Active(s);
    s->setFocus();
    s->SetActiveCell(5, 1);
    QTest::keyClicks(s, QStringLiteral("9"));
    ASSERT_TRUE(s->IsEditing());
    p->LSButton1->click();
    EXPECT_EQ(m.CantidadPieza(1, 2), 9);
    EXPECT_FALSE(p->isVisible());

    // Typed, then a step to the next branch: the edit belongs to the branch left.
    p = Abra<PiezasRamales>(2);
    s = p->Spread1;
    Active(s);
    s->setFocus();
    s->SetActiveCell(5, 2);
    QTest::keyClicks(s, QStringLiteral("7"));
    ASSERT_TRUE(s->IsEditing());
    p->PasoRamal(true);
    EXPECT_EQ(m.CantidadPieza(2, 2), 7);
    EXPECT_EQ(p->Spread2->ActiveRow(), 3);
    EXPECT_EQ(m.CantidadPieza(2, 3), 2);

    // Confirmed with Enter, then Escape closes the screen: kept too.
    Celda(s, 5, 1, QStringLiteral("6"));
    QTest::keyClick(p.get(), Qt::Key_Escape);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(m.CantidadPieza(1, 3), 6);

    // A key typed as 0 empties its row on the screen; closing at once with
    // Escape, before any mouse move, still takes the empty row to the model.
    p = Abra<PiezasRamales>(3);
    s = p->Spread1;
    ASSERT_EQ(m.ClavePieza(2, 3), 2);
    Celda(s, 1, 2, QStringLiteral("0"));
    EXPECT_EQ(Fila(s, 2), QStringLiteral("|||"));
    QTest::keyClick(p.get(), Qt::Key_Escape);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(m.ClavePieza(2, 3), 0);
    EXPECT_EQ(m.NPiezas(3), 3);
    EXPECT_EQ(m.ClavePieza(3, 3), 3);
}

TEST_F(EntradasRamales, AnUnreadablePictureIsNeverOverwrittenByABranchSave) {
    Modelo(2);
    const QByteArray verde = Bmp(Qt::green);
    prueba::Ejecutar(ruta_, ("INSERT INTO ImgPiezas VALUES (1, 1, x'" + verde.toHex() + "');"
                             "INSERT INTO ImgPiezas VALUES (2, 1, x'89504e470d0a1a0a0000');"));
    const QStringList antes = prueba::Filas(ruta_, "SELECT hex(Foto), ExisteFoto FROM ImgPiezas WHERE Clave = 2");
    auto p = Abra<PiezasRamales>(2);
    Spread* s = p->Spread1;
    // The rows show what can be shown; the bytes that are not a BMP give an
    // empty picture cell and the screen goes on working.
    EXPECT_FALSE(s->GetPicture(2, 1).isNull());
    EXPECT_TRUE(s->GetPicture(2, 2).isNull());
    EXPECT_EQ(prueba::Filas(ruta_, "SELECT count(*) FROM ImgPiezas").value(0), QStringLiteral("2"));   // not refilled
    Celda(s, 5, 2, QStringLiteral("3"));
    EXPECT_EQ(Proyecto().CantidadPieza(2, 2), 3);
    EXPECT_EQ(prueba::Filas(ruta_, "SELECT hex(Foto), ExisteFoto FROM ImgPiezas WHERE Clave = 2"), antes);
    // The readable picture of key 1 is written back as a BMP.
    const QStringList uno = prueba::Filas(ruta_, "SELECT hex(Foto), ExisteFoto FROM ImgPiezas WHERE Clave = 1");
    QImage leida;
    ASSERT_TRUE(leida.loadFromData(QByteArray::fromHex(uno.value(0).section('|', 0, 0).toLatin1()), "BMP"));
    EXPECT_EQ(leida.pixelColor(2, 2), QColor(Qt::green));
}

// The branch's grid keeps the stored pictures of its rows, not images of
// their size: dropped from the kept pictures (held within their bound),
// each is decoded again when asked for.  A branch save writes every picture as the
// BMP writer makes it, as before: bytes already in that form go as they
// stand, others (a header without a resolution, rows top-down) encoded
// anew.  A stand-in whose image was dropped is still told from the
// project's own picture.  The quick-add icons hold no full-size copy.
TEST_F(EntradasRamales, PicturesInTheGridStayWithinTheBoundAndAreWrittenAsTheWriterMakesThem) {
    Modelo(1);
    ModeloProyecto& m = Proyecto();
    constexpr int kFilas = 8, kAncho = 800, kAlto = 600;
    m.NPiezas(1) = kFilas;
    for (int k = 1; k <= kFilas; ++k) {
        m.ClavePieza(k, 1) = static_cast<std::int16_t>(k);
        m.NombrePieza(k, 1) = QStringLiteral("P%1").arg(k);
        m.CantidadPieza(k, 1) = 1;
    }
    auto color = [](int k) { return QColor(30 * k, 200 - 20 * k, (90 * k) & 255); };
    std::vector<QByteArray> guardadas;
    for (int k = 1; k <= kFilas - 1; ++k) {
        QImage i(kAncho, kAlto, QImage::Format_RGB32);
        i.fill(color(k));
        QByteArray b = CodifiqueBmp(i);
        if (k == 6) qToLittleEndian<qint32>(0, b.data() + 38);          // no resolution
        if (k == 7) qToLittleEndian<qint32>(-kAlto, b.data() + 22);     // rows top-down
        guardadas.push_back(b);
        prueba::Ejecutar(ruta_, ("INSERT INTO ImgPiezas VALUES (" + QByteArray::number(k) + ", 1, x'" + b.toHex() + "');"));
    }
    prueba::Ejecutar(ruta_, "INSERT INTO ImgPiezas VALUES (8, 0, NULL);");   // shows the catalogue's
    const qint64 porFoto = qint64{kAncho} * kAlto * 4;
    const qint64 limiteAntes = ImagenesRecordadas::FijeLimite(3 * porFoto);
    ImagenesRecordadas::Olvidar();
    {
        auto p = Abra<PiezasRamales>(1);
        Spread* s = p->Spread1;
        ASSERT_EQ(s->MaxRows(), kFilas);
        for (int k = 1; k <= kFilas; ++k) EXPECT_FALSE(s->GetDeferredPicture(2, k).Vacia()) << k;
        EspereFotos();   // read off the interface thread, as they are drawn
        EXPECT_LE(ImagenesRecordadas::Bytes(), 3 * porFoto);
        // The quick-add buttons of these keys show their pictures at the
        // icon's size, holding no larger copy.
        int conIcono = 0;
        for (QPushButton* b : p->Button1) {
            const int clave = b->text().toInt();
            if (clave < 1 || clave > kFilas - 1) continue;
            ++conIcono;
            const QList<QSize> tamanos = b->icon().availableSizes();
            ASSERT_FALSE(tamanos.isEmpty()) << clave;
            const QSize maximo = b->iconSize() * b->devicePixelRatioF();
            for (const QSize& t : tamanos)
                EXPECT_TRUE(t.width() <= maximo.width() && t.height() <= maximo.height())
                    << clave << ": " << t.width() << " x " << t.height();
        }
        EXPECT_GT(conIcono, 0);
        // Every image dropped: the rows are drawn again from the drawings of
        // their cells, and each picture asked for is decoded anew, whole.
        ImagenesRecordadas::Olvidar();
        const int antes = ImagenesRecordadas::Decodificadas();
        s->viewport()->repaint();
        EXPECT_EQ(ImagenesRecordadas::Decodificadas(), antes);
        for (int k = 1; k <= kFilas - 1; ++k)
            EXPECT_EQ(s->GetPicture(2, k).pixelColor(kAncho / 2, kAlto / 2), color(k)) << k;
        EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, kFilas - 1);
        EXPECT_LE(ImagenesRecordadas::Bytes(), 3 * porFoto);

        ImagenesRecordadas::Olvidar();
        Celda(s, 5, 1, QStringLiteral("3"));   // the branch is saved
        ASSERT_EQ(m.CantidadPieza(1, 1), 3);
        for (int k = 1; k <= kFilas - 1; ++k) {
            const QByteArray escrita = QByteArray::fromHex(
                prueba::Filas(ruta_, ("SELECT hex(Foto) FROM ImgPiezas WHERE Clave = " + QByteArray::number(k)).constData())
                    .value(0)
                    .toLatin1());
            const QByteArray& b = guardadas[static_cast<size_t>(k - 1)];
            EXPECT_EQ(escrita, CodifiqueBmp(LeaBmp(b, nullptr))) << k;
            EXPECT_EQ(escrita == b, k <= 5) << k;
        }
        EXPECT_EQ(prueba::Filas(ruta_, "SELECT ExisteFoto || '|' || ifnull(length(Foto), 0) FROM ImgPiezas WHERE Clave = 8"),
                  QStringList{QStringLiteral("0|0")});
        p->close();
    }
    ImagenesRecordadas::FijeLimite(limiteAntes);
    ImagenesRecordadas::Olvidar();
    m.ProyectoModificado = false;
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

TEST_F(EntradasRamales, PreviewListsTheBranchAndPopsUpOnlyWhenHeld) {
    Modelo(4);
    ModeloProyecto& m = Proyecto();
    m.NPiezas(3) = 3;
    m.NConexiones(3) = 2;
    m.ClaveConexion(2, 3) = 12;
    m.NombreConexion(2, 3) = QStringLiteral("ESPECIAL");
    m.CantidadConexion(2, 3) = 1;
    m.NPiezas(4) = 0;
    m.NConexiones(4) = 0;
    prueba::Ejecutar(ruta_, ("INSERT INTO ImgPiezas VALUES (1, 1, x'" + Bmp(Qt::red).toHex() + "');"
                             "INSERT INTO ImgPiezas VALUES (2, 0, NULL);"));
    auto d = std::make_unique<DatosRamales>();
    d->resize(1200, 800);
    d->show();
    d->MostrarTab2();
    QApplication::processEvents();
    d->ColoquePiezasTemp(3);
    Spread* v = d->DMat;
    ASSERT_EQ(v->MaxRows(), 7);
    EXPECT_EQ(v->GetText(1, 1), QStringLiteral("PIEZAS SANITARIAS EN EL RAMAL ( 3 )"));
    EXPECT_EQ(v->GetText(3, 2), QStringLiteral("P3.1"));
    EXPECT_EQ(v->GetPicture(2, 2).pixelColor(3, 3), QColor(Qt::red));
    // Key 2 has no picture in the project: the catalogue's stands in.
    EXPECT_FALSE(v->GetPicture(2, 3).isNull());
    EXPECT_EQ(v->GetText(1, 5), QStringLiteral("PIEZAS DE CONEXIÓN EN EL RAMAL ( 3 )"));
    EXPECT_EQ(v->GetText(3, 7), QStringLiteral("ESPECIAL"));
    d->ColoquePiezasTemp(4);
    EXPECT_EQ(v->MaxRows(), 4);
    EXPECT_EQ(v->GetText(1, 3), QStringLiteral("PIEZAS DE CONEXIÓN EN EL RAMAL ( 4 )"));

    // Pop-up: a press held past 250 ms shows it; releasing hides it; a
    // click on the design-option column never shows it.
    Spread* g = d->Spread1;
    emit g->MouseDown(1, 0, 300, 300);
    emit g->Click(2, 2);
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(d->Vista->Timer1->isActive());
    QTest::qWait(320);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->GetText(1, 1), QStringLiteral("PIEZAS SANITARIAS EN EL RAMAL ( 2 )"));
    const QPoint esquina = g->mapTo(d.get(), QPoint(0, 0));
    EXPECT_EQ(v->pos(), QPoint(esquina.x() + Px(300 + 200), esquina.y() + Px(300 + 200)));
    emit g->MouseUp(1, 0, 300, 300);
    EXPECT_FALSE(v->isVisible());
    emit g->MouseDown(1, 0, 300, 300);
    emit g->Click(4, 2);
    EXPECT_FALSE(d->Vista->Timer1->isActive());

    // Docked: ticked, it stands over the grid's top right corner and follows the row.
    g->SetActiveCell(1, 3);
    d->Check5->setChecked(true);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->y(), g->mapTo(d.get(), QPoint(0, 0)).y());
    EXPECT_EQ(v->x() + v->width(), g->mapTo(d.get(), QPoint(0, 0)).x() + g->width() - Px(350));
    g->SetActiveCell(1, 1);
    EXPECT_EQ(v->GetText(1, 1), QStringLiteral("PIEZAS SANITARIAS EN EL RAMAL ( 1 )"));
    d->Check5->setChecked(false);
    EXPECT_FALSE(v->isVisible());
    m.ProyectoModificado = false;
    d->close();
}

TEST_F(EntradasRamales, PicturesRefillOnRequestAndShowEnlargedWhileHeld) {
    Modelo(1);
    auto p = Abra<PiezasRamales>(1);
    const char* q = "SELECT Clave, ExisteFoto, hex(Foto) FROM ImgPiezas ORDER BY rowid";
    // The catalogue changes afterwards: the project keeps its own copy until asked.
    prueba::Ejecutar(catalogo_, ("UPDATE Piezas SET Foto = x'" + Bmp(Qt::magenta).toHex() + "' WHERE ClavePieza = 1;"));
    const QStringList antes = prueba::Filas(ruta_, q);
    Guion().Mensaje(0);
    p->LSButton4->click();
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Actualizar las Imágenes..."));
    EXPECT_EQ(prueba::Filas(ruta_, q), antes);
    Proyecto().ProyectoModificado = false;
    Guion().Mensaje(1);
    p->LSButton4->click();
    EXPECT_EQ(prueba::Filas(ruta_, q), prueba::Filas(catalogo_, "SELECT ClavePieza, ExisteFoto, hex(Foto) FROM Piezas ORDER BY ClavePieza"));
    EXPECT_EQ(p->Spread1->GetPicture(2, 1).pixelColor(3, 3), QColor(Qt::magenta));
    EXPECT_FALSE(Proyecto().ProyectoModificado);

    // Enlarged picture: a quick click shows nothing; held, it shows; released, it hides.
    Spread* s = p->Spread1;
    emit s->MouseDown(1, 0, 600, 300);
    emit s->Click(3, 1);
    EXPECT_TRUE(p->Timer1->isActive());
    emit s->MouseUp(1, 0, 600, 300);
    EXPECT_FALSE(p->Timer1->isActive());
    EXPECT_FALSE(p->Picture1->isVisible());
    emit s->MouseDown(1, 0, 600, 300);
    emit s->Click(3, 1);
    QTest::qWait(260);
    QTRY_VERIFY_WITH_TIMEOUT(p->Picture1->isVisible(), 20000);   // once its picture has been read
    EXPECT_FALSE(p->Picture1->Vacia());
    emit s->MouseUp(1, 0, 600, 300);
    EXPECT_FALSE(p->Picture1->isVisible());
}

TEST_F(EntradasRamales, FromTheDataScreenToTheFileAndBack) {
    Modelo(3);
    ModeloProyecto& m = Proyecto();
    m.NPiezas(2) = 3;
    m.ClavePieza(3, 2) = 0;
    auto d = std::make_unique<DatosRamales>();
    d->show();
    d->MostrarTab2();
    // No branches would leave "Gráficos" clear; with branches it stays.
    d->Check5->setChecked(true);
    EXPECT_TRUE(d->Check5->isChecked());
    d->Check5->setChecked(false);

    // A double-click on the fixture count opens the fixtures screen of that
    // branch; a quick-add fills the empty third row; the screen closes.
    Guion().AlMostrar([](QWidget* w) {
        auto* p = qobject_cast<PiezasRamales*>(w);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Spread2->ActiveRow(), 2);
        p->Spread1->SetActiveCell(1, 3);
        p->Button1[1]->click();   // key 2
        p->LSButton1->click();
    });
    emit d->Spread1->DblClick(6, 2);
    EXPECT_EQ(m.ClavePieza(3, 2), 2);
    EXPECT_EQ(d->Spread1->GetText(6, 2), QStringLiteral("3"));
    EXPECT_EQ(Estado().CatalogoDesdeRamal, 0);
    // The fittings screen through its button, emptied with delete-all.
    Guion().AlMostrar([](QWidget* w) {
        auto* c = qobject_cast<ConexionesRamales*>(w);
        ASSERT_NE(c, nullptr);
        Guion().Mensaje(1);
        c->LSButton2->click();
        c->close();
    });
    d->Spread1->SetActiveCell(3, 1);
    d->LSButton4->click();
    EXPECT_EQ(m.NConexiones(1), 0);
    EXPECT_EQ(d->Spread1->GetText(7, 1), QString());

    ASSERT_TRUE(d->Salvar());
    d->close();
    Recargue();
    EXPECT_EQ(Proyecto().NPiezas(2), 3);
    EXPECT_EQ(Proyecto().ClavePieza(3, 2), 2);
    EXPECT_EQ(Proyecto().NombrePieza(3, 2),
              prueba::Filas(catalogo_, "SELECT NombrePieza FROM Piezas WHERE ClavePieza = 2").value(0));
    EXPECT_EQ(Proyecto().NConexiones(1), 0);
    EXPECT_EQ(prueba::Filas(ruta_, "SELECT count(*) FROM ImgPiezas WHERE ExisteFoto = 1 AND Foto IS NOT NULL").value(0),
              prueba::Filas(catalogo_, "SELECT count(*) FROM Piezas WHERE ExisteFoto = 1 AND Foto IS NOT NULL").value(0));
}

TEST_F(EntradasRamales, GraficosNeedsBranchesAndFollowsTheTabs) {
    CreeProyecto(QStringLiteral("vacio.plm"));
    auto vacio = std::make_unique<DatosRamales>();
    vacio->show();
    vacio->MostrarTab2();
    vacio->Check5->setChecked(true);
    EXPECT_FALSE(vacio->Check5->isChecked());
    EXPECT_FALSE(vacio->DMat->isVisible());
    vacio->close();

    Modelo(2);
    auto d = std::make_unique<DatosRamales>();
    d->show();
    d->MostrarTab2();
    d->Check5->setChecked(true);
    EXPECT_TRUE(d->DMat->isVisible());
    d->MostrarTab1();   // Anterior: hidden, the tick stays
    EXPECT_FALSE(d->DMat->isVisible());
    EXPECT_TRUE(d->Check5->isChecked());
    d->MostrarTab2();   // Siguiente: docked again
    EXPECT_TRUE(d->DMat->isVisible());
    d->Check5->setChecked(false);
    Proyecto().ProyectoModificado = false;
    d->close();
}

// Taking the screen down: the preview's filter sits on the preview's own
// viewport and reads the screen.  A spy filter, installed after it (so it
// sees every event first), notes any event that reaches the viewport while
// the screen is no longer a whole DatosRamales (its own destructor has run)
// and the preview's filter is still there to receive it.
TEST_F(EntradasRamales, NoPreviewFilterRunsWhileTheScreenIsTakenDown) {
    class Espia : public QObject {
    public:
        Espia(QWidget* pantalla, QObject* vista) : pantalla_(pantalla), vista_(vista) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (!qobject_cast<DatosRamales*>(pantalla_) && vista_) tarde << e->type();
            return QObject::eventFilter(o, e);
        }
        QList<QEvent::Type> tarde;

    private:
        QWidget* pantalla_;
        QPointer<QObject> vista_;
    };
    // The preview docked, hidden, about to pop up (the left button held on
    // a branch cell, its delay running) and popped up with the button
    // still held, the pointer over it.
    enum class Estado { Oculta, Acoplada, PorSalir, Emergente };
    Modelo(3);
    for (const Estado estado : {Estado::Oculta, Estado::Acoplada, Estado::PorSalir, Estado::Emergente}) {
        SCOPED_TRACE(static_cast<int>(estado));
        auto d = std::make_unique<DatosRamales>();
        d->resize(1000, 700);
        d->show();
        d->MostrarTab2();
        d->Check5->setChecked(estado == Estado::Acoplada);
        QApplication::processEvents();
        EXPECT_EQ(d->DMat->isVisible(), estado == Estado::Acoplada);
        if (estado == Estado::PorSalir || estado == Estado::Emergente) {
            QWidget* celdas = d->Spread1->viewport();
            QTest::mousePress(celdas, Qt::LeftButton, {}, d->Spread1->CellRect(2, 2).center());
            EXPECT_TRUE(d->Vista->Timer1->isActive());
            if (estado == Estado::Emergente) {
                QTest::qWait(320);
                EXPECT_TRUE(d->DMat->isVisible());
                QTest::mouseMove(d->DMat->viewport(), d->DMat->viewport()->rect().center());
            }
        }
        Espia espia(d.get(), d->Vista);
        d->DMat->viewport()->installEventFilter(&espia);
        Proyecto().ProyectoModificado = false;
        d.reset();
        EXPECT_TRUE(espia.tarde.isEmpty()) << "events after the screen's destructor: " << espia.tarde.size()
                                           << ", the first " << int(espia.tarde.value(0));
        QTest::qWait(300);   // the pop-up's delay, had it outlived the screen, would end here
    }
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
            EXPECT_TRUE(nombre.endsWith(prueba::Filas(catalogo_, "SELECT NombrePieza FROM Piezas WHERE ClavePieza = 21").value(0)));
        } else {
            EXPECT_EQ(m.NombrePieza(1, 1), nombre);
        }
    }
}

// Held, "Baja" steps once at the press, again after 250 ms and then every
// 50 ms; released, it stops.
TEST_F(EntradasRamales, AHeldStepButtonRepeats) {
    Modelo(60);
    auto p = Abra<PiezasRamales>(1);
    Active(p->Spread1);
    p->Spread1->setFocus();
    QElapsedTimer reloj;
    reloj.start();
    QTest::mousePress(p->LSButton5, Qt::LeftButton);
    EXPECT_EQ(p->Spread2->ActiveRow(), 2);
    QTest::qWait(120);
    if (reloj.elapsed() < 240) {
        EXPECT_EQ(p->Spread2->ActiveRow(), 2);
    }
    QTest::qWait(580);
    const qint64 sostenido = reloj.elapsed();
    QTest::mouseRelease(p->LSButton5, Qt::LeftButton);
    const int pasos = p->Spread2->ActiveRow() - 1;
    // 700 ms held: 1 + 1 + 9 steps when every tick is on time; a busy
    // machine may lose some ticks but never gains any.
    EXPECT_GE(pasos, 5);
    EXPECT_LE(pasos, 2 + (sostenido - 250) / 50);
    EXPECT_FALSE(p->Timer2->isActive());
    EXPECT_EQ(p->Timer2->interval(), 250);
    QTest::qWait(300);
    EXPECT_EQ(p->Spread2->ActiveRow(), pasos + 1);
    EXPECT_EQ(Entrada().RamalActual, pasos + 1);
    // "Sube" held goes back the same way.
    QTest::mousePress(p->LSButton6, Qt::LeftButton);
    QTest::qWait(450);
    QTest::mouseRelease(p->LSButton6, Qt::LeftButton);
    EXPECT_LE(p->Spread2->ActiveRow(), pasos + 1 - 3);
}

// Keys the project has no picture of show the catalogue's: on the
// quick-add buttons, in the rows, after the branch is shown again, and in
// the data screen's preview.
TEST_F(EntradasRamales, KeysWithoutAProjectPictureShowTheCataloguesOnEveryRedraw) {
    Modelo(2);
    ModeloProyecto& m = Proyecto();
    m.ClavePieza(2, 2) = 9;
    prueba::Ejecutar(ruta_, ("INSERT INTO ImgPiezas VALUES (7, 1, x'" + Bmp(Qt::red).toHex() + "');"
                             "INSERT INTO ImgPiezas VALUES (2, 0, NULL);"));
    const QImage catalogo9 = [&] {
        QImage i;
        i.loadFromData(QByteArray::fromHex(prueba::Filas(catalogo_, "SELECT hex(Foto) FROM Piezas WHERE ClavePieza = 9").value(0).toLatin1()), "BMP");
        return i;
    }();
    ASSERT_FALSE(catalogo9.isNull());
    auto p = Abra<PiezasRamales>(2);
    EspereFotos();
    for (QPushButton* b : p->Button1) EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
    Spread* s = p->Spread1;
    EXPECT_EQ(s->GetPicture(2, 2), catalogo9.convertToFormat(s->GetPicture(2, 2).format()));
    EXPECT_FALSE(s->GetPicture(2, 1).isNull());   // key 1: no row in the project
    p->PasoRamal(false);
    p->PasoRamal(true);
    EXPECT_EQ(s->GetPicture(2, 2), catalogo9.convertToFormat(s->GetPicture(2, 2).format()));
    // The project's own picture still wins where it has one.
    Celda(s, 1, 1, QStringLiteral("7"));
    EXPECT_EQ(s->GetPicture(2, 1).pixelColor(3, 3), QColor(Qt::red));
    p->close();

    auto d = std::make_unique<DatosRamales>();
    d->resize(1200, 800);
    d->show();
    d->MostrarTab2();
    d->ColoquePiezasTemp(2);
    EXPECT_EQ(d->DMat->GetText(3, 3), QStringLiteral("P2.2"));
    EXPECT_FALSE(d->DMat->GetPicture(2, 3).isNull());
    m.ProyectoModificado = false;
    d->close();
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

// A key the project has no picture of shows the catalogue's; saving the
// branch does not store that stand-in as the project's own picture.
TEST_F(EntradasRamales, TheCataloguesStandInPictureIsNotStoredInTheProject) {
    Modelo(1);
    prueba::Ejecutar(ruta_, "INSERT INTO ImgPiezas VALUES (1, 0, NULL);");
    auto p = Abra<PiezasRamales>(1);
    Spread* s = p->Spread1;
    ASSERT_FALSE(s->GetPicture(2, 1).isNull());
    Celda(s, 5, 1, QStringLiteral("3"));
    ASSERT_EQ(Proyecto().CantidadPieza(1, 1), 3);
    EXPECT_EQ(prueba::Filas(ruta_, "SELECT ExisteFoto || '|' || ifnull(length(Foto), 0) FROM ImgPiezas WHERE Clave = 1"),
              QStringList{QStringLiteral("0|0")});
    // A picture placed from the catalogue's capture is the project's own.
    AbridorCatalogoPiezas() = [](QWidget*, DestinoCapturaCatalogo* destino) { destino->ColoqueEntradaCatalogo(1); };
    s->SetActiveCell(1, 1);
    p->LSButton3->click();
    EXPECT_EQ(prueba::Filas(ruta_, "SELECT ExisteFoto FROM ImgPiezas WHERE Clave = 1"), QStringList{QStringLiteral("1")});
    Proyecto().ProyectoModificado = false;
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

// A catalogue entry made after the project copied the catalogue's pictures
// has no row in the project's picture table: placing it, by the catalogue's
// capture or by its typed key, adds its row with the catalogue's picture,
// once, so the fixtures report prints it.
TEST_F(EntradasRamales, ANewCatalogueEntryPlacedBringsItsPictureIntoTheProject) {
    Modelo(1);
    Proyecto().NPiezas(1) = 2;
    Proyecto().ClavePieza(2, 1) = 0;
    auto p = Abra<PiezasRamales>(1);   // the first opening copies the pictures
    ASSERT_GT(prueba::Filas(ruta_, "SELECT count(*) FROM ImgPiezas").value(0).toInt(), 0);
    for (const int clave : {30, 31}) {
        prueba::Ejecutar(catalogo_, ("INSERT INTO Piezas VALUES (" + QByteArray::number(clave) + ", 'NUEVA " +
                                     QByteArray::number(clave) + "', 1, 1, 1, 1, 1, x'" + Bmp(Qt::blue).toHex() + "');"));
    }
    AbrirTablaPiezas();
    p->close();
    p = Abra<PiezasRamales>(1);
    Spread* s = p->Spread1;
    AbridorCatalogoPiezas() = [](QWidget*, DestinoCapturaCatalogo* destino) { destino->ColoqueEntradaCatalogo(30); };
    s->SetActiveCell(1, 1);
    p->LSButton3->click();
    ASSERT_EQ(Proyecto().ClavePieza(1, 1), 30);
    Celda(s, 1, 2, QStringLiteral("31"));
    ASSERT_EQ(Proyecto().ClavePieza(2, 1), 31);
    Celda(s, 5, 2, QStringLiteral("2"));   // a later save of the branch adds nothing more
    for (const char* clave : {"30", "31"}) {
        const QStringList filas = prueba::Filas(
            ruta_, (QByteArray("SELECT ExisteFoto || '|' || hex(Foto) FROM ImgPiezas WHERE Clave = ") + clave).constData());
        ASSERT_EQ(filas.size(), 1) << clave;
        EXPECT_TRUE(filas[0].startsWith(QStringLiteral("1|424D"))) << clave;
        QImage i;
        ASSERT_TRUE(i.loadFromData(QByteArray::fromHex(filas[0].section('|', 1).toLatin1()), "BMP")) << clave;
        EXPECT_EQ(i.pixelColor(3, 3), QColor(Qt::blue)) << clave;
    }
    Proyecto().ProyectoModificado = false;
}
