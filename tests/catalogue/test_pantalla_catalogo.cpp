// The browse screens: what the grids show, maintenance and capture modes,
// deleting, capturing onto a branch, the pop-up picture, damaged files, and
// the commands that open them.
#include "AyudaPantallas.h"

#include "catalogue/EscrituraCatalogo.h"
#include "catalogue/comandos/ComandosCatalogo.h"
#include "catalogue/ui/PantallaCatalogo.h"
#include "platform/FotosDiferidas.h"
#include "platform/grid/Spread.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/Ventanas.h"
#include "shell/TablaComandos.h"
#include "store/ui/ReporteGeneral.h"
#include "store/ui/MsgBox.h"

#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <malloc.h>
#include <memory>

using namespace orv;
using namespace orv::pruebas;

namespace {

class Navegador : public PantallaPrueba {
protected:
    void Agregue(TablaCatalogo t, std::initializer_list<int> claves) {
        for (int c : claves) {
            DatosEntrada d;
            d.Clave = c;
            d.Nombre = QStringLiteral("ENTRADA %1").arg(c);
            d.Valores[0] = 1;
            ASSERT_TRUE(SalveEntrada(bases, t, true, 0, d).Ok()) << c;
        }
    }
    QByteArray Huella() const {
        QFile f(ruta);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

}  // namespace

TEST_F(Navegador, FixtureGridShowsEveryEntryWithItsPictureAndUnits) {
    BDPiezas p(nullptr, nullptr, bases);
    ASSERT_TRUE(p.Valida());
    EXPECT_EQ(p.windowTitle(), "Base de Datos de Piezas Sanitarias");
    Spread& s = *p.Spread1;
    ASSERT_EQ(s.MaxRows(), PiezasPlantilla);
    EXPECT_EQ(s.MaxCols(), 7);
    EXPECT_EQ(p.SSPanel1->text(), QString::number(PiezasPlantilla));
    EXPECT_FALSE(p.LSButton5->isEnabled());   // maintenance: no capture
    EXPECT_EQ(s.GetText(1, FilaEncabezado), "Clave");
    EXPECT_EQ(s.GetText(4, FilaEncabezado), "Uso Privado");
    EXPECT_EQ(s.GetText(5, FilaEncabezado + 1), "Fria/Caliente");
    EXPECT_EQ(s.GetText(1, 7), "7");
    EXPECT_EQ(s.GetText(3, 7), "FREGADERO");
    EXPECT_EQ(QStringList({s.GetText(4, 7), s.GetText(5, 7), s.GetText(6, 7), s.GetText(7, 7)}),
              QStringList({"2.00", "1.50", "4.00", "3.00"}));
    // Fixture 21: four units of 0 show four empty cells.
    for (int c = 4; c <= 7; ++c) EXPECT_EQ(s.GetText(c, 21), "") << c;
    EXPECT_EQ(s.BackColor(1, 5), QColor(255, 244, 214));
    for (int c = 1; c <= 7; ++c) EXPECT_TRUE(s.Lock(c, 3)) << c;
    EXPECT_EQ(s.ActiveRow(), 1);
    EXPECT_EQ(s.ActiveCol(), 3);
    // Pictures are read as their rows are drawn, each decoded once:
    // drawing every row down and back decodes each picture once, and a
    // second opening decodes none.
    ImagenesRecordadas::Olvidar();
    LectorFotos::Olvidar();
    const int antes = ImagenesRecordadas::Decodificadas();
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    EspereFotos();
    EXPECT_GT(ImagenesRecordadas::Decodificadas() - antes, 0);
    EXPECT_LT(ImagenesRecordadas::Decodificadas() - antes, PiezasPlantilla);
    auto recorra = [](Spread& g) {
        for (int n = 1; n <= PiezasPlantilla; ++n) {
            g.ShowCell(3, n);
            g.viewport()->repaint();
            EspereFotos();
        }
        for (int n = PiezasPlantilla; n >= 1; --n) {
            g.ShowCell(3, n);
            g.viewport()->repaint();
            EspereFotos();
        }
    };
    recorra(s);
    for (int n = 1; n <= PiezasPlantilla; ++n) EXPECT_FALSE(s.GetPicture(2, n).isNull()) << n;
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, PiezasPlantilla);
    p.close();
    BDPiezas otra(nullptr, nullptr, bases);
    otra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
    recorra(*otra.Spread1);
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, PiezasPlantilla);
}

namespace {
// The bytes the process holds from its allocator now: a decoded picture
// kept by anyone, inside the bound of the kept pictures or outside it.
qint64 BytesEnUso() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<qint64>(m.uordblks + m.hblkhd);
}
}  // namespace

// Entries with large pictures browsed with room kept for three of them: the
// grid's cells keep the stored pictures, not images of their own, so the
// decoded pictures the screen adds stay within the bound however many rows
// it has shown; each picture dropped is decoded again, whole, when its row
// is drawn or its picture asked for.
TEST_F(Navegador, LargePicturesBrowsedStayWithinTheBoundOfTheKeptPictures) {
    constexpr int kFotos = 10, kAncho = 1000, kAlto = 750;
    auto color = [](int k) { return QColor(20 * k, 255 - 20 * k, (70 * k) & 255); };
    for (int k = 1; k <= kFotos; ++k) {
        QImage i(kAncho, kAlto, QImage::Format_RGB32);
        i.fill(color(k));
        InserteFoto("Piezas", 300 + k, QStringLiteral("GRANDE %1").arg(k), CodifiqueBmp(i));
    }
    Abra();
    const qint64 porFoto = qint64{kAncho} * kAlto * 4;
    const qint64 limiteAntes = ImagenesRecordadas::FijeLimite(3 * porFoto);
    ImagenesRecordadas::Olvidar();
    {
        BDPiezas p(nullptr, nullptr, bases);
        p.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
        Spread& s = *p.Spread1;
        ASSERT_EQ(s.MaxRows(), PiezasPlantilla + kFotos);
        const qint64 antes = BytesEnUso();
        for (int n = 1; n <= s.MaxRows(); ++n) {
            s.ShowCell(3, n);
            s.viewport()->repaint();
            EspereFotos();
            EXPECT_LE(ImagenesRecordadas::Bytes(), 3 * porFoto) << n;
        }
        EXPECT_LE(BytesEnUso() - antes, 3 * porFoto + porFoto) << "the grid holds decoded pictures outside the bound";
        for (int k = 1; k <= kFotos; ++k) {
            const int fila = PiezasPlantilla + k;
            EXPECT_FALSE(s.GetDeferredPicture(2, fila).Vacia()) << fila;
            EXPECT_EQ(s.GetPicture(2, fila).pixelColor(kAncho / 2, kAlto / 2), color(k)) << fila;
        }
        EXPECT_LE(ImagenesRecordadas::Bytes(), 3 * porFoto);
    }
    ImagenesRecordadas::FijeLimite(limiteAntes);
    ImagenesRecordadas::Olvidar();
}

TEST_F(Navegador, FittingGridMarksTheAutomaticEntries) {
    Agregue(TablaCatalogo::Conexiones, {15});
    BDConexiones p(nullptr, nullptr, bases);
    Spread& s = *p.Spread1;
    ASSERT_EQ(s.MaxRows(), 13);
    EXPECT_EQ(p.LSFrame1->title(), "Conexiones en los Ramales");
    EXPECT_EQ(s.GetText(4, FilaEncabezado + 1), " Equivalente (m)");
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(s.GetText(4, n), "Automático") << n;
        EXPECT_EQ(s.BackColor(4, n), QColor(233, 226, 245)) << n;
        EXPECT_EQ(s.CellBorder(4, n, LadoIzq).estilo, BordeSolido) << n;
        EXPECT_EQ(s.CellBorder(4, n, LadoInf).color, QColor(132, 163, 193)) << n;
    }
    EXPECT_EQ(s.GetText(4, 12), "0.00");
    EXPECT_EQ(s.GetText(4, 13), "1.00");
    EXPECT_EQ(s.BackColor(4, 13), QColor(Qt::white));
    EXPECT_EQ(s.CellBorder(4, 13, LadoIzq).estilo, SinBorde);
    EXPECT_EQ(s.CellType(4, 13), TipoCelda::Numero);
}

TEST_F(Navegador, MaintenanceOpensAndClosesItsRecordsetCaptureUsesTheBranchOne) {
    {
        BDPiezas p(nullptr, nullptr, bases);
        p.show();
        QTest::keyClick(&p, Qt::Key_Escape);
        EXPECT_FALSE(p.isVisible());
        EXPECT_FALSE(bases.TablaPiezas.EstaAbierto());
    }
    // Capture: the branch screen's recordset is used as it stands, and stays open.
    AbrirTablaPiezas(bases);
    Agregue(TablaCatalogo::Piezas, {23});   // through the recordset: 23 records
    Sql("INSERT INTO Piezas VALUES (24, 'DE OTRO LADO', 0, 0, 0, 0, 0, NULL)");
    DestinoFalso destino;
    BDPiezas p(&destino, nullptr, bases);
    EXPECT_TRUE(p.LSButton5->isEnabled());
    EXPECT_EQ(p.Spread1->MaxRows(), 23);
    p.show();
    p.close();
    EXPECT_TRUE(bases.TablaPiezas.EstaAbierto());
}

TEST_F(Navegador, DeletingRefusesProtectedEntriesAndRemovesTheSelectedOne) {
    Agregue(TablaCatalogo::Piezas, {23, 24, 25});
    BDPiezas p(nullptr, nullptr, bases);
    p.show();
    Spread& s = *p.Spread1;
    s.SetActiveCell(3, 21);
    Guion().Mensaje(0);
    p.LSButton3->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto,
              "Clave de la Pieza = ( 21 )\nSUB-RAMAL\n¡Las Claves del (1) al (21) No se Pueden Eliminar!");
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Eliminar Piezas Sanitarias...");
    EXPECT_EQ(Guion().Preguntas[0].Botones, 0);

    s.SetActiveCell(3, 24);
    Guion().Mensaje(0);   // No
    p.LSButton3->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto,
              "Clave de la Pieza: ( 24 )\nENTRADA 24\n¿Esta Seguro de Eliminar la Pieza?");
    EXPECT_EQ(s.MaxRows(), 25);
    Guion().Mensaje(1);   // Sí
    p.LSButton3->click();
    EXPECT_EQ(s.MaxRows(), 24);
    EXPECT_EQ(Filas("SELECT ClavePieza FROM Piezas WHERE ClavePieza > 21 ORDER BY 1"), QStringList({"22", "23", "25"}));
    // Row 24 now shows the entry that followed, which is record 24.
    EXPECT_EQ(s.GetText(1, 24), "25");
    bases.TablaPiezas.SetAbsolutePosition(24);
    EXPECT_EQ(bases.TablaPiezas.Campo("ClavePieza").toInt(), 25);
    EXPECT_EQ(p.SSPanel1->text(), "24");

    // Fittings: 12 is protected, with its own text.
    BDConexiones c(nullptr, nullptr, bases);
    c.Spread1->SetActiveCell(3, 12);
    Guion().Mensaje(0);
    c.LSButton3->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, "Clave de la Conexión = ( 12 )\nCONEXIÓN ESPECIAL        \n"
                                              "Las Claves del ( 1 ) al ( 12 ) NO SE PUEDE ELIMINAR! ");
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, "Eliminar Conexiones...");
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

TEST_F(Navegador, AFailedDeleteIsReportedAndTheGridKeepsShowingTheFile) {
    Agregue(TablaCatalogo::Piezas, {23});
    BDPiezas p(nullptr, nullptr, bases);
    FalleEscrituras("Piezas");
    p.Spread1->SetActiveCell(3, 23);
    Guion().Mensaje(1);
    Guion().Mensaje(0);
    p.LSButton3->click();
    ASSERT_EQ(Guion().Preguntas.size(), 2u);
    EXPECT_EQ(Guion().Preguntas[1].Titulo, "Control de Errores Ocurridos");
    EXPECT_TRUE(Guion().Preguntas[1].Texto.contains("disco lleno")) << Guion().Preguntas[1].Texto.toStdString();
    // The reason alone: no engine code after it.
    EXPECT_FALSE(Guion().Preguntas[1].Texto.back().isDigit()) << Guion().Preguntas[1].Texto.toStdString();
    EXPECT_EQ(p.Spread1->MaxRows(), 23);
    EXPECT_EQ(p.Spread1->GetText(1, 23), "23");
}

TEST_F(Navegador, CaptureOntoAnEmptyRowPlacesTheEntryAndCloses) {
    DestinoFalso destino;
    BDConexiones p(&destino, nullptr, bases);
    p.show();
    p.Spread1->SetActiveCell(3, 5);
    p.LSButton5->click();
    EXPECT_TRUE(Guion().Preguntas.empty());
    EXPECT_EQ(destino.Claves, std::vector<int>({5}));
    EXPECT_FALSE(p.isVisible());
}

TEST_F(Navegador, CaptureOverAnOccupiedRowAsksFirst) {
    DestinoFalso destino;
    destino.Ocupada = true;
    destino.Descripcion = "DUCHA";
    BDPiezas p(&destino, nullptr, bases);
    p.show();
    p.Spread1->SetActiveCell(3, 3);
    Guion().Mensaje(0);
    p.LSButton5->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Texto, "¿Reemplazar: DUCHA\nPor la Pieza: BIDET?");
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Reemplazar Pieza Sanitaria...");
    EXPECT_EQ(Guion().Preguntas[0].Botones, 1);
    EXPECT_TRUE(destino.Claves.empty());
    EXPECT_TRUE(p.isVisible());
    Guion().Mensaje(1);
    p.LSButton5->click();
    EXPECT_EQ(destino.Claves, std::vector<int>({3}));
    EXPECT_FALSE(p.isVisible());

    BDConexiones c(&destino, nullptr, bases);
    c.Spread1->SetActiveCell(3, 12);
    Guion().Mensaje(0);
    c.LSButton5->click();
    EXPECT_EQ(Guion().Preguntas.back().Texto, "¿Reemplazar: DUCHA\nPor la Conexión: CONEXIÓN ESPECIAL?");
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, "Capturar Conexiones...");
}

TEST_F(Navegador, ThePopUpPictureShowsOnlyWhileTheButtonIsHeld) {
    BDPiezas p(nullptr, nullptr, bases);
    p.show();
    Spread& s = *p.Spread1;
    // A quick click: released before the timer.
    emit s.MouseDown(1, 0, 600, 900);
    emit s.Click(3, 2);
    emit s.MouseUp(1, 0, 600, 900);
    QTest::qWait(260);
    EXPECT_FALSE(p.Picture1->isVisible());
    // Held: shown after 200 ms, 350 twips below the pointer, with the row's picture.
    emit s.MouseDown(1, 0, 600, 900);
    emit s.Click(3, 2);
    EXPECT_TRUE(p.Timer1->isActive());
    QTest::qWait(260);
    ASSERT_TRUE(p.Picture1->isVisible());
    EXPECT_FALSE(p.Picture1->Vacia());
    EXPECT_EQ(p.Picture1->Imagen(), s.GetPicture(2, 2));
    const int arribaGrid = s.viewport()->mapTo(&p, QPoint(0, 0)).y();
    EXPECT_NEAR(p.Picture1->y(), arribaGrid + Px(900 + 350), 1);
    emit s.MouseUp(1, 0, 600, 900);
    EXPECT_FALSE(p.Picture1->isVisible());
    // A header click disarms it.
    emit s.MouseDown(1, 0, 600, 10);
    emit s.Click(3, 0);
    EXPECT_FALSE(p.Timer1->isActive());
}

// A picture far larger than the window, held under a real press of the
// left button on its row: the pop-up shows the whole picture, smoothed down
// to a box inside the window and the screen, near the pointer; the release
// hides it.
TEST_F(Navegador, ThePopUpOfALargePictureShowsItWholeInsideTheScreen) {
    constexpr int kAncho = 3000, kAlto = 2000;
    QImage grande(kAncho, kAlto, QImage::Format_RGB32);
    grande.fill(Qt::red);
    for (int y = kAlto / 2; y < kAlto; ++y)   // the lower right quarter blue
        for (int x = kAncho / 2; x < kAncho; ++x) grande.setPixel(x, y, qRgb(0, 0, 255));
    InserteFoto("Piezas", 23, "GRANDE", CodifiqueBmp(grande));
    Abra();
    BDPiezas p(nullptr, nullptr, bases);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    Spread& s = *p.Spread1;
    const int fila = PiezasPlantilla + 1;
    s.ShowCell(3, fila);
    const QPoint punto = s.CellRect(3, fila).center();
    ASSERT_FALSE(s.CellRect(3, fila).isEmpty());
    QTest::mousePress(s.viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    QTest::qWait(300);
    // Shown once its picture has been read, the button still held.
    QTRY_VERIFY_WITH_TIMEOUT(p.Picture1->isVisible(), 20000);
    const QRect caja = p.Picture1->geometry();
    const QRect enPantalla(p.mapToGlobal(caja.topLeft()), caja.size());
    EXPECT_TRUE(p.rect().contains(caja)) << "cut by the window";
    EXPECT_TRUE(p.screen()->availableGeometry().contains(enPantalla)) << "outside the screen";
    // The whole picture, scaled: its proportions, and both corners' colours.
    const QImage vista = p.Picture1->Imagen();
    ASSERT_FALSE(vista.isNull());
    EXPECT_LE(vista.width(), caja.width());
    EXPECT_LE(vista.height(), caja.height());
    EXPECT_LT(vista.width(), kAncho);
    EXPECT_NEAR(double(vista.width()) / vista.height(), double(kAncho) / kAlto, 0.02);
    EXPECT_EQ(vista.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(vista.pixelColor(vista.width() - 3, vista.height() - 3), QColor(Qt::blue));
    // Near the pointer: the box overlaps the pointer's row or lies next to it.
    const QPoint pointer = s.viewport()->mapTo(&p, punto);
    EXPECT_LT(std::abs(caja.center().y() - pointer.y()), p.height());
    QTest::mouseRelease(s.viewport(), Qt::LeftButton, Qt::NoModifier, punto);
    EXPECT_FALSE(p.Picture1->isVisible());
}

// The pictures are read from the file as their rows come into view, while
// the shared recordset stands on another record with an edit pending (as
// the entry editor leaves it): the edit and the position are untouched and
// save as they were; a row whose picture went from the file, or is
// damaged, shows none.
TEST_F(Navegador, PicturesReadWhileDrawnLeaveAPendingEditAlone) {
    constexpr int kFotos = 12;
    for (int k = 1; k <= kFotos; ++k)
        InserteFoto("Piezas", 300 + k, QStringLiteral("FOTO %1").arg(k), BytesBmp(QColor(10 * k, 0, 0), 40, 30));
    InserteFoto("Piezas", 400, "DANADA", BytesBmp(Qt::green, 40, 30).left(80));
    Abra();
    BDPiezas p(nullptr, nullptr, bases);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    Spread& s = *p.Spread1;
    const int ultima = PiezasPlantilla + kFotos + 1;
    ASSERT_EQ(s.MaxRows(), ultima);
    ASSERT_TRUE(s.GetStoredPicture(2, ultima - 1).Vacia()) << "not read before its row is in view";
    // The file loses one picture behind the screen's back.
    Sql("UPDATE Piezas SET Foto = NULL WHERE ClavePieza = 305");
    Recordset& r = bases.TablaPiezas;
    r.SetAbsolutePosition(3);
    ASSERT_TRUE(r.AsignarCampo(QStringLiteral("NombrePieza"), QStringLiteral("EDITADA")));
    for (int n = 1; n <= ultima; ++n) {
        s.ShowCell(3, n);
        s.viewport()->repaint();
    }
    EXPECT_EQ(r.AbsolutePosition(), 3);
    EXPECT_EQ(r.Campo(QStringLiteral("NombrePieza")).toString(), "EDITADA");
    ASSERT_TRUE(r.Update());
    EXPECT_EQ(Filas("SELECT NombrePieza FROM Piezas WHERE ClavePieza = 3"), QStringList{"EDITADA"});
    for (int k = 1; k <= kFotos; ++k) {
        const int fila = PiezasPlantilla + k;
        if (k == 5) {
            EXPECT_TRUE(s.GetPicture(2, fila).isNull()) << fila;
            continue;
        }
        ASSERT_FALSE(s.GetPicture(2, fila).isNull()) << fila;
        EXPECT_EQ(s.GetPicture(2, fila).pixelColor(20, 15), QColor(10 * k, 0, 0)) << fila;
    }
    EXPECT_TRUE(s.GetPicture(2, ultima).isNull());
}

TEST_F(Navegador, DamagedFilesOpenWithAMessageAndNothingWritten) {
    // A picture that is not a BMP shows an empty cell; the rest shows.
    InserteFoto("Piezas", 23, "JPEG", BytesJpeg(Qt::red));
    InserteFoto("Piezas", 24, "BASURA", QByteArray("no es una imagen"));
    Sql("INSERT INTO Piezas VALUES (40000, 'CLAVE ENORME', 1, 1, 1, 1, 0, NULL)");
    Abra();
    const QByteArray antes = Huella();
    Guion().Mensaje(0);
    {
        BDPiezas p(nullptr, nullptr, bases);
        ASSERT_TRUE(p.Valida());
        ASSERT_EQ(p.Spread1->MaxRows(), 25);
        EXPECT_TRUE(p.Spread1->GetPicture(2, 23).isNull());
        EXPECT_TRUE(p.Spread1->GetPicture(2, 24).isNull());
        EXPECT_EQ(p.Spread1->GetText(1, 25), "0");
        ASSERT_EQ(Guion().Preguntas.size(), 1u);
        EXPECT_TRUE(Guion().Preguntas[0].Texto.contains("Claves fuera del rango de 1 a 10000"));
        p.close();
    }
    EXPECT_EQ(Huella(), antes);
    // A file that is not a database.
    Cierre();
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    const QByteArray basura = Huella();
    AbrirBaseCatalogo(bases, ruta);
    Guion().Mensaje(0);
    BDConexiones c(nullptr, nullptr, bases);
    EXPECT_FALSE(c.Valida());
    EXPECT_TRUE(Guion().Preguntas.back().Texto.contains("no es una base de datos", Qt::CaseInsensitive));
    EXPECT_EQ(Guion().Preguntas.back().Titulo, "Proyecto de Miravel");
    EXPECT_EQ(Huella(), basura);
    EXPECT_NE(antes, basura);
    EXPECT_EQ(Guion().SinRespuesta, 0);
}

// A text of a catalogue row is held to the text rule of a project's texts
// (UTF-16 units, characters beyond the first plane counting two): up to the
// limit the screen shows it whole; one more and the table is not read, the
// message says where the text lies, and the file stays as it was.
TEST_F(Navegador, ACatalogueTextBeyondTheTextRuleRefusesItsTableAndWritesNothing) {
    const QString clave = QString::fromUtf8("\xF0\x9D\x84\x9E");   // U+1D11E, two units
    struct Caso {
        const char* nombre;
        TablaCatalogo tabla;
        QString sql;         // the change another program made
        QString texto;       // the text it wrote
        const char* aviso;   // what the refusal says; empty when accepted
    };
    const QString a32000(32000, QLatin1Char('A'));
    const Caso casos[] = {
        {"nombre al límite", TablaCatalogo::Piezas, "UPDATE Piezas SET NombrePieza = ?1 WHERE ClavePieza = 22", a32000, ""},
        {"nombre de más", TablaCatalogo::Piezas, "UPDATE Piezas SET NombrePieza = ?1 WHERE ClavePieza = 22",
         a32000 + QLatin1Char('B'),
         "La Pieza de Clave 22 \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA...\" de la Tabla Piezas tiene un texto de 32001 "
         "caracteres en NombrePieza: el máximo es 32000."},
        {"astral al límite", TablaCatalogo::Conexiones,
         "UPDATE Conexiones SET NombreConexion = ?1 WHERE ClaveConexion = 12", clave.repeated(16000), ""},
        {"astral de más", TablaCatalogo::Conexiones,
         "UPDATE Conexiones SET NombreConexion = ?1 WHERE ClaveConexion = 12", clave.repeated(16000) + QLatin1Char('B'),
         "La Conexión de Clave 12 \"\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E"
         "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E"
         "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E"
         "\xF0\x9D\x84\x9E...\" de la Tabla Conexiones tiene un texto de 32001 caracteres en NombreConexion: el máximo "
         "es 32000."},
        {"texto en un campo de número", TablaCatalogo::Conexiones,
         "UPDATE Conexiones SET LongitudEquivalente = ?1 WHERE ClaveConexion = 12", a32000 + QLatin1Char('1'),
         "La Conexión de Clave 12 \"CONEXIÓN ESPECIAL\" de la Tabla Conexiones tiene un texto de 32001 caracteres en "
         "LongitudEquivalente: el máximo es 32000."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The template as shipped, changed by the other program.
        Cierre();
        ASSERT_TRUE(QFile::remove(ruta));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), ruta));
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
            sqlite3_stmt* q = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, c.sql.toUtf8().constData(), -1, &q, nullptr), SQLITE_OK);
            const QByteArray u = c.texto.toUtf8();
            sqlite3_bind_text(q, 1, u.constData(), u.size(), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(q);
            sqlite3_finalize(q);
            sqlite3_close(db);
            ASSERT_EQ(rc, SQLITE_DONE);
        }
        Abra();
        const QByteArray antes = Huella();
        const bool piezas = c.tabla == TablaCatalogo::Piezas;
        const int fila = piezas ? 22 : 12;
        ReinicieGuion();
        Guion().Mensaje(0);
        std::unique_ptr<PantallaCatalogo> p;
        if (piezas)
            p = std::make_unique<BDPiezas>(nullptr, nullptr, bases);
        else
            p = std::make_unique<BDConexiones>(nullptr, nullptr, bases);
        if (*c.aviso == 0) {
            ASSERT_TRUE(p->Valida());
            EXPECT_TRUE(Guion().Preguntas.empty());
            ASSERT_GE(p->Spread1->MaxRows(), fila);
            EXPECT_EQ(p->Spread1->GetText(3, fila), c.texto);
        } else {
            EXPECT_FALSE(p->Valida());
            ASSERT_EQ(Guion().Preguntas.size(), 1u);
            const QString aviso = Guion().Preguntas[0].Texto;
            EXPECT_TRUE(aviso.contains(QString::fromUtf8(c.aviso))) << aviso.left(600).toStdString();
            EXPECT_TRUE(aviso.startsWith(QStringLiteral("La Tabla ") + Definicion(c.tabla).Tabla +
                                         QStringLiteral(" de la Base de Datos de Piezas y Conexiones no se puede leer")))
                << aviso.left(600).toStdString();
            EXPECT_LT(aviso.size(), 1000);
            EXPECT_FALSE(TablaDe(bases, c.tabla).EstaAbierto());
        }
        p->close();
        p.reset();
        EXPECT_EQ(Huella(), antes);
        EXPECT_EQ(Guion().SinRespuesta, 0);
    }
}

TEST_F(Navegador, PrintingSaysTheOptionIsNotAvailableYet) {
    BDPiezas p(nullptr, nullptr, bases);
    Guion().Mensaje(0);
    p.LSButton2->click();
    ASSERT_EQ(Guion().Preguntas.size(), 1u);
    EXPECT_EQ(Guion().Preguntas[0].Encabezado, "Opción no Disponible...");
}

TEST_F(Navegador, PrintingOpensTheGeneralReportsOfItsTable) {
    std::vector<int> tipos;
    AbridorImpreGeneral() = [&tipos](QWidget*, int tipo) { tipos.push_back(tipo); };
    {
        BDPiezas p(nullptr, nullptr, bases);
        p.LSButton2->click();
        BDConexiones c(nullptr, nullptr, bases);
        c.LSButton2->click();
    }
    AbridorImpreGeneral() = nullptr;
    EXPECT_EQ(tipos, (std::vector<int>{3, 4}));
    EXPECT_TRUE(Guion().Preguntas.empty());
}

TEST_F(Navegador, TheCommandsAndTheBranchOpenersShowTheScreens) {
    OlvideComandos();
    AbridorCatalogoPiezas() = nullptr;
    RegistreComandosCatalogo();
    EXPECT_TRUE(ComandoRegistrado("BDPiezas"));
    EXPECT_TRUE(ComandoRegistrado("BDConexiones"));
    ASSERT_TRUE(AbridorCatalogoPiezas());
    ASSERT_TRUE(AbridorCatalogoConexiones());
    // The program's own catalogue connection, on this file.
    Cierre();
    AbrirBaseCatalogo(ruta);
    AbrirTablaConexiones();
    DestinoFalso destino;
    QString titulo;
    Guion().AlMostrar([&](QWidget* w) {
        titulo = w->windowTitle();
        auto* p = qobject_cast<PantallaCatalogo*>(w);
        ASSERT_TRUE(p);
        p->Spread1->SetActiveCell(3, 12);
        p->LSButton5->click();
    });
    AbridorCatalogoConexiones()(nullptr, &destino);
    EXPECT_EQ(titulo, "Base de Datos de Conexiones");
    EXPECT_EQ(destino.Claves, std::vector<int>({12}));
    EXPECT_TRUE(BasesDatos().TablaConexiones.EstaAbierto());
    BasesDatos().TablaConexiones.Cerrar();
    BasesDatos().BaseCatalogo.Cerrar();
    OlvideComandos();
    AbridorCatalogoPiezas() = nullptr;
    AbridorCatalogoConexiones() = nullptr;
}
