// The entry editors: what each entry lets change, creating, saving with its
// refusals (duplicate, out-of-range key, failed write) that keep the edits,
// the save question on moving and closing, pictures from files, and the
// browse grid that follows every save.
#include "AyudaPantallas.h"

#include "catalogue/EscrituraCatalogo.h"
#include "catalogue/ui/EditorCatalogo.h"
#include "catalogue/ui/PantallaCatalogo.h"
#include "pictures/ui/CapturaFotoF2.h"
#include "pictures/ui/ExportarFoto1.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using namespace orv;
using namespace orv::pruebas;

namespace {

class Editor : public PantallaPrueba {
protected:
    static void Escriba(QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }
    void Agregue(std::initializer_list<int> claves) {
        for (int c : claves) {
            DatosEntrada d;
            d.Clave = c;
            d.Nombre = QStringLiteral("ENTRADA %1").arg(c);
            ASSERT_TRUE(SalveEntrada(bases, TablaCatalogo::Piezas, true, 0, d).Ok()) << c;
        }
    }
    QString Archivo(const QString& nombre, const QByteArray& bytes) const {
        const QString r = QDir(Datos()).filePath("Fotos/" + nombre);
        QFile f(r);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return r;
    }
};

}  // namespace

TEST_F(Editor, FixedEntriesLockKeyAndNameAutomaticFittingsHideTheirLength) {
    // Entry 22 of the template is the first that is not fixed.
    Catalogo().PosicionCatalogo = 21;
    NewPieza p(nullptr, nullptr, bases);
    EXPECT_EQ(p.windowTitle(), "Crear o Modificar Piezas Sanitarias");
    EXPECT_EQ(p.VScroll1->maximum(), 22);
    EXPECT_EQ(p.VScroll1->value(), 21);
    EXPECT_EQ(p.LongInteger1->ValorNumero(), 21);
    EXPECT_EQ(p.Text1->text(), "SUB-RAMAL");
    EXPECT_FALSE(p.LongInteger1->isEnabled());
    EXPECT_FALSE(p.Text1->isEnabled());
    EspereFotos();   // the picture is read off the interface thread
    EXPECT_FALSE(p.Picture1->Vacia());
    EXPECT_FALSE(p.DatosModificados);
    p.VScroll1->setValue(22);
    EXPECT_TRUE(p.LongInteger1->isEnabled());
    EXPECT_EQ(Catalogo().PosicionCatalogo, 22);

    Catalogo().PosicionCatalogo = 5;
    NewConexion c(nullptr, nullptr, bases);
    c.show();
    EXPECT_TRUE(c.LSLabel2->isVisible());
    EXPECT_FALSE(c.Double1->isVisible());
    EXPECT_FALSE(c.Text1->isEnabled());
    c.VScroll1->setValue(12);
    EXPECT_FALSE(c.LSLabel2->isVisible());
    EXPECT_TRUE(c.Double1->isVisible());
    EXPECT_TRUE(c.Text1->isEnabled());
    c.close();
}

TEST_F(Editor, AnEmptyTableShowsNothingAndAttachesNothing) {
    Sql("DELETE FROM Conexiones");
    AbrirTablaConexiones(bases);
    NewConexion c(nullptr, nullptr, bases);
    EXPECT_FALSE(c.VScroll1->isEnabled());
    c.LSButton7->click();
    EXPECT_TRUE(Guion().Preguntas.empty());
    // A new entry can still be created, and becomes position 1.
    c.show();
    c.LSButton3->click();
    EXPECT_EQ(c.LongInteger1->ValorNumero(), 1);
    Escriba(c.Text1, "codo");
    EXPECT_EQ(c.Text1->text(), "CODO");
    c.LSButton2->click();
    EXPECT_FALSE(c.DatosModificados);
    EXPECT_TRUE(c.VScroll1->isEnabled());
    EXPECT_EQ(Filas("SELECT ClaveConexion, NombreConexion, Automatico FROM Conexiones"), QStringList({"1|CODO|0"}));
}

TEST_F(Editor, CreatingANewEntryBetweenOthersRefillsTheBrowseGridSoDeleteHitsTheSelectedRow) {
    Agregue({40});
    BDPiezas navegador(nullptr, nullptr, bases);
    navegador.show();
    navegador.Spread1->SetActiveCell(3, 23);
    Guion().AlMostrar([&](QWidget* w) {
        auto* e = qobject_cast<NewPieza*>(w);
        ASSERT_TRUE(e);
        e->LSButton3->click();
        EXPECT_EQ(e->LongInteger1->ValorNumero(), 24);   // record count + 1
        Escriba(e->LongInteger1, "30");
        Escriba(e->Text1, "  tina ");
        e->Double1->FijarValor(1.5);
        e->LSButton2->click();
        EXPECT_FALSE(e->DatosModificados);
        EXPECT_FALSE(e->NuevoRegistro);
        EXPECT_EQ(e->VScroll1->value(), 23);
        EXPECT_EQ(e->VScroll1->maximum(), 24);
        e->close();
    });
    navegador.LSButton4->click();
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
    Spread& s = *navegador.Spread1;
    ASSERT_EQ(s.MaxRows(), 24);
    EXPECT_EQ(s.GetText(1, 23), "30");
    EXPECT_EQ(s.GetText(3, 23), "TINA");
    EXPECT_EQ(s.GetText(1, 24), "40");
    EXPECT_EQ(s.ActiveRow(), 23);
    EXPECT_EQ(navegador.SSPanel1->text(), "24");
    // "Eliminar" on the last row deletes 40, the entry that row shows.
    s.SetActiveCell(3, 24);
    Guion().Mensaje(1);
    navegador.LSButton3->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, "Clave de la Pieza: ( 40 )\nENTRADA 40\n¿Esta Seguro de Eliminar la Pieza?");
    EXPECT_EQ(Filas("SELECT ClavePieza FROM Piezas WHERE ClavePieza > 21"), QStringList({"22", "30"}));
}

TEST_F(Editor, DuplicateKeysAreRefusedInBothModesAndTheEditsStay) {
    Agregue({23, 24});
    Catalogo().PosicionCatalogo = 23;
    NewPieza p(nullptr, nullptr, bases);
    p.show();
    // Create: "Crear" proposes 25; 7 is taken.
    p.LSButton3->click();
    Escriba(p.LongInteger1, "7");
    Escriba(p.Text1, "NUEVA");
    Guion().Mensaje(0);
    p.LSButton2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, "Clave de la Pieza = 7\nFREGADERO\nEsta Clave ya Existe en la Base de Datos!");
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Crear Nueva Pieza...");
    EXPECT_TRUE(p.NuevoRegistro);
    EXPECT_TRUE(p.DatosModificados);
    EXPECT_EQ(p.Text1->text(), "NUEVA");
    // Edit: entry 23 given the key of entry 24 (moving away and back drops the creation).
    p.VScroll1->setValue(24);
    p.VScroll1->setValue(23);
    EXPECT_FALSE(p.NuevoRegistro);
    Escriba(p.LongInteger1, "24");
    Guion().Mensaje(0);
    p.LSButton2->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, "Clave de la Pieza = 24\nENTRADA 24\nEsta Clave ya Existe en la Base de Datos!");
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, "Modificar Pieza...");
    EXPECT_TRUE(p.DatosModificados);
    EXPECT_EQ(Filas("SELECT ClavePieza FROM Piezas WHERE ClavePieza > 21 ORDER BY 1"), QStringList({"22", "23", "24"}));
    // Closing with Sí while the duplicate stands: the message again, and the editor stays.
    Guion().Mensaje(1);
    Guion().Mensaje(0);
    p.close();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(Guion().Preguntas[Guion().Preguntas.size() - 2].Encabezado, "Salvar las Modificaciones...");
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, "Modificar Pieza...");
    // Moving with Sí in the same state stays on the entry too.
    Guion().Mensaje(1);
    Guion().Mensaje(0);
    p.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(p.VScroll1->value(), 23);
    EXPECT_EQ(p.LongInteger1->text(), "24");
    // No drops the edits.
    Guion().Mensaje(0);
    p.close();
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(Editor, KeysBeyondTheirRangeAreRefusedWithAMessage) {
    Agregue({23});
    Catalogo().PosicionCatalogo = 23;
    NewPieza p(nullptr, nullptr, bases);
    p.show();
    for (const char* clave : {"70000", "10001", "-4"}) {
        Escriba(p.LongInteger1, clave);
        Guion().Mensaje(0);
        p.LSButton2->click();
        ASSERT_FALSE(Guion().Preguntas.empty()) << clave;
        EXPECT_TRUE(Guion().Preguntas.back().Texto.endsWith("La Clave debe ser un Número Entero entre 1 y 10000!"))
            << clave;
        EXPECT_TRUE(p.DatosModificados);
    }
    EXPECT_EQ(Guion().Preguntas.size(), 3u);
    EXPECT_EQ(Filas("SELECT ClavePieza FROM Piezas WHERE ClavePieza > 21"), QStringList({"22", "23"}));
    p.DatosModificados = false;
}

TEST_F(Editor, AFailedWriteIsReportedAndTheEditsStayUnsaved) {
    Agregue({23});
    Catalogo().PosicionCatalogo = 23;
    NewPieza p(nullptr, nullptr, bases);
    p.show();
    FalleEscrituras("Piezas");
    Escriba(p.Text1, "CAMBIADA");
    p.Double3->FijarValor(7);
    Guion().Mensaje(0);
    p.LSButton2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Titulo, "Control de Errores Ocurridos");
    EXPECT_TRUE(Guion().Preguntas[0].Encabezado.startsWith("Error "));
    // The reason alone: no engine code after it.
    EXPECT_FALSE(Guion().Preguntas[0].Texto.trimmed().back().isDigit()) << Guion().Preguntas[0].Texto.toStdString();
    EXPECT_TRUE(p.DatosModificados);
    EXPECT_EQ(p.Text1->text(), "CAMBIADA");
    EXPECT_EQ(p.Double3->Valor(), 7);
    EXPECT_EQ(Filas("SELECT NombrePieza FROM Piezas WHERE ClavePieza = 23"), QStringList({"ENTRADA 23"}));
    // Closing with Sí cannot save either: the editor stays.
    Guion().Mensaje(1);
    Guion().Mensaje(0);
    p.close();
    EXPECT_TRUE(p.isVisible());
    p.DatosModificados = false;
}

TEST_F(Editor, MovingWithUnsavedChangesAsksAndCancelKeepsThem) {
    Catalogo().PosicionCatalogo = 3;
    NewPieza p(nullptr, nullptr, bases);
    p.show();
    Escriba(p.Double1, "15");
    EXPECT_TRUE(p.DatosModificados);
    Guion().Mensaje(2);   // Cancelar
    p.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto,
              "Los Datos de la Pieza Sanitaria han sido Modificados...\n¿Desea Salvar los Cambios Realizados?");
    EXPECT_EQ(Guion().Preguntas[0].Botones, 2);
    EXPECT_EQ(Guion().Preguntas[0].BotonInicial, 2);
    EXPECT_EQ(p.VScroll1->value(), 3);
    EXPECT_TRUE(p.DatosModificados);
    Guion().Mensaje(1);   // Sí: saved, then moved
    p.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(p.VScroll1->value(), 4);
    EXPECT_FALSE(p.DatosModificados);
    EXPECT_EQ(Filas("SELECT PrivadoTotal FROM Piezas WHERE ClavePieza = 3"), QStringList({"15.0"}));
}

namespace {

// Where the user presses the scroll bar's arrow that moves one entry on.
QPoint FlechaSiguiente(QScrollBar* barra) {
    QStyleOptionSlider o;
    o.initFrom(barra);
    o.orientation = barra->orientation();
    o.minimum = barra->minimum();
    o.maximum = barra->maximum();
    o.sliderPosition = barra->sliderPosition();
    o.sliderValue = barra->value();
    o.singleStep = barra->singleStep();
    o.pageStep = barra->pageStep();
    o.upsideDown = barra->invertedAppearance();
    o.subControls = QStyle::SC_All;
    const QRect r = barra->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarAddLine, barra);
    EXPECT_FALSE(r.isEmpty());
    return r.center();
}

// A press on the arrow held well past the auto-repeat delay, then released.
void PulseFlecha(QScrollBar* barra) {
    const QPoint flecha = FlechaSiguiente(barra);
    QTest::mousePress(barra, Qt::LeftButton, {}, flecha);
    QTest::qWait(1200);
    QTest::mouseRelease(barra, Qt::LeftButton, {}, flecha);
}

}  // namespace

// One press on the scroll bar's arrow with an unsaved change asks once,
// however long it is held: Cancelar keeps the entry and its edit, No drops
// the edit and moves one entry only.
TEST_F(Editor, AHeldScrollArrowAsksOnceAndMovesOneEntryAtMost) {
    Catalogo().PosicionCatalogo = 3;
    NewPieza p(nullptr, nullptr, bases);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    ASSERT_GT(p.VScroll1->maximum(), 6);
    Escriba(p.Double1, "15");
    ASSERT_TRUE(p.DatosModificados);

    Guion().Mensaje(2);   // Cancelar
    PulseFlecha(p.VScroll1);
    EXPECT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().SinRespuesta, 0);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Salvar las Modificaciones...");
    EXPECT_EQ(p.VScroll1->value(), 3);
    EXPECT_TRUE(p.DatosModificados);
    EXPECT_EQ(p.Double1->Valor(), 15.0);

    ReinicieGuion();
    Guion().Mensaje(0);   // No
    PulseFlecha(p.VScroll1);
    EXPECT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().SinRespuesta, 0);
    EXPECT_EQ(p.VScroll1->value(), 4);
    EXPECT_EQ(Catalogo().PosicionCatalogo, 4);
    EXPECT_FALSE(p.DatosModificados);
    EXPECT_NE(Filas("SELECT PrivadoTotal FROM Piezas WHERE ClavePieza = 3"), QStringList({"15.0"}));   // dropped

    // Without a change the held arrow walks on as a scroll bar does.
    PulseFlecha(p.VScroll1);
    EXPECT_GT(p.VScroll1->value(), 5);
    EXPECT_EQ(Guion().Preguntas.size(), 1u);
}

TEST_F(Editor, PicturesComeThroughTheCaptureDialogAndAreStoredAsBmp) {
    Agregue({23});
    Catalogo().PosicionCatalogo = 23;
    NewPieza p(nullptr, nullptr, bases);
    p.show();
    EXPECT_TRUE(p.Picture1->Vacia());
    // Cancelled: nothing changes.
    Guion().AlMostrar([](QWidget* w) { w->close(); });
    p.LSButton7->click();
    EXPECT_TRUE(p.Picture1->Vacia());
    EXPECT_FALSE(p.DatosModificados);
    // A JPEG with an upper-case extension, captured.
    const QString jpeg = Archivo("FOTO.JPEG", BytesJpeg(QColor(0, 0, 255)));
    Guion().AlMostrar([&](QWidget* w) {
        auto* c = qobject_cast<CapturaFotoF2*>(w);
        ASSERT_TRUE(c);
        c->ElegirArchivo(jpeg);
        c->Command2->click();
    });
    p.LSButton7->click();
    ASSERT_FALSE(p.Picture1->Vacia());
    EXPECT_TRUE(p.DatosModificados);
    // A BMP replaces it after the question.
    const QString bmp = Archivo("otra.bmp", BytesBmp(Qt::green, 20, 15));
    Guion().AlMostrar([&](QWidget* w) {
        auto* c = qobject_cast<CapturaFotoF2*>(w);
        ASSERT_TRUE(c);
        c->Check1->setChecked(false);
        c->ElegirArchivo(bmp);
        c->Command2->click();
    });
    Guion().Mensaje(1);
    p.LSButton7->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              "El Registro Seleccionado Contiene una Imagen...\n¿Desea Reemplazar la Imagen?");
    EXPECT_EQ(p.Picture1->Imagen().size(), QSize(20, 15));
    p.LSButton2->click();
    EXPECT_FALSE(p.DatosModificados);
    const QByteArray foto = Blob("SELECT Foto FROM Piezas WHERE ClavePieza = 23");
    EXPECT_TRUE(foto.startsWith("BM"));
    EXPECT_EQ(QImage::fromData(foto, "BMP").size(), QSize(20, 15));
    EXPECT_EQ(Filas("SELECT ExisteFoto FROM Piezas WHERE ClavePieza = 23"), QStringList({"1"}));
    // Removing: No keeps it; Sí and then closing with No keeps the stored one.
    Guion().Mensaje(0);
    p.LSButton6->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, "¿Quitar la Imagen de la Pieza Seleccionada?");
    EXPECT_FALSE(p.Picture1->Vacia());
    Guion().Mensaje(1);
    p.LSButton6->click();
    EXPECT_TRUE(p.Picture1->Vacia());
    Guion().Mensaje(0);
    p.close();
    EXPECT_EQ(Filas("SELECT ExisteFoto FROM Piezas WHERE ClavePieza = 23"), QStringList({"1"}));
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(Editor, EscapeWithUnsavedChangesAsksLikeRetorno) {
    Catalogo().PosicionCatalogo = 12;
    NewConexion c(nullptr, nullptr, bases);
    c.show();
    Escriba(c.Text1, "especial nueva");
    Guion().Mensaje(2);
    QTest::keyClick(&c, Qt::Key_Escape);
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              "Los Datos de la Conexión han sido Modificados...\n¿Desea Salvar los Cambios Realizados?");
    Guion().Mensaje(1);
    c.LSButton1->click();
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(Filas("SELECT NombreConexion, Automatico FROM Conexiones WHERE ClaveConexion = 12"),
              QStringList({"ESPECIAL NUEVA|0"}));
}

// Closed while a number is being typed: a number the box refuses is said
// alone and the editor stays, with no save question over it; a good one is
// taken and asked about.
TEST_F(Editor, ClosingWhileANumberIsTypedTakesOrRefusesItBeforeTheQuestion) {
    Agregue({23});
    Catalogo().PosicionCatalogo = 23;
    NewPieza p(nullptr, nullptr, bases);
    p.show();
    Escriba(p.Double1, "-3");
    p.close();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas.front().Encabezado, QStringLiteral("Error en el Número..."));
    EXPECT_TRUE(p.isVisible());
    Escriba(p.Double1, "3");
    Guion().Mensaje(2);
    p.close();
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_TRUE(Guion().Preguntas.back().Texto.contains(QStringLiteral("¿Desea Salvar los Cambios Realizados?")))
        << Guion().Preguntas.back().Texto.toStdString();
    EXPECT_TRUE(p.isVisible());
    p.DatosModificados = false;
}

// A click on the scroll arrow while a number the box refuses is typed: the
// refusal is said alone, and the editor stays on its entry.
TEST_F(Editor, AClickOnTheArrowWithARefusedNumberSaysSoAndStays) {
    Catalogo().PosicionCatalogo = 3;
    NewPieza p(nullptr, nullptr, bases);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    Escriba(p.Double1, "-3");
    QTest::mouseClick(p.VScroll1, Qt::LeftButton, {}, FlechaSiguiente(p.VScroll1));
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas.front().Encabezado, QStringLiteral("Error en el Número..."));
    EXPECT_EQ(p.VScroll1->value(), 3);
    p.DatosModificados = false;
}

TEST_F(Editor, ExportOpensTheExportDialogWithTheEntrysPictureOrBeepsWithoutOne) {
    Catalogo().PosicionCatalogo = 4;
    NewPieza p(nullptr, nullptr, bases);
    EspereFotos();
    const QImage foto = p.Picture1->Imagen();
    ASSERT_FALSE(foto.isNull());
    QImage exportada;
    QString titulo;
    Guion().AlMostrar([&](QWidget* w) {
        titulo = w->windowTitle();
        if (auto* d = qobject_cast<ExportarFoto1*>(w)) exportada = d->Picture2->Imagen();
        w->close();
    });
    p.LSButton5->click();
    EXPECT_EQ(titulo, "Exportar Foto");
    EXPECT_EQ(exportada, foto);
    // Without a picture nothing opens.
    Guion().Mensaje(1);
    p.LSButton6->click();
    p.LSButton5->click();
    EXPECT_EQ(Guion().AccionesPendientes(), 0);
    EXPECT_EQ(Guion().SinRespuesta, 0);
    p.DatosModificados = false;
}
