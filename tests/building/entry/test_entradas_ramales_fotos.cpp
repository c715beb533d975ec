// The fixtures and fittings screens of a branch, driven offscreen: the
// project pictures of the keys placed, the catalogue's stand-ins, and how
// the pictures are kept, shown and written back.
#include "AyudaEntrada.h"
#include "EntradasRamalesPrueba.h"
#include "RenombreAlEscribir.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/ConexionesRamales.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/PiezasRamales.h"
#include "building/entry/ui/VistaRamal.h"
#include "platform/HuellaArchivo.h"
#include "platform/Textos.h"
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

#include <cstdio>

using namespace orv;
using orv::pruebas::Bmp;
using orv::pruebas::EntradaPrueba;
using orv::pruebas::EntradasRamales;
using orv::pruebas::EspereFotos;

TEST_F(EntradasRamales, AnUnreadablePictureIsNeverOverwrittenByABranchSave) {
    Modelo(2);
    const QByteArray verde = Bmp(Qt::green);
    EscribaProyecto(("INSERT INTO ImgPiezas VALUES (1, 1, x'" + verde.toHex() + "');"
                             "INSERT INTO ImgPiezas VALUES (2, 1, x'89504e470d0a1a0a0000');"));
    const QStringList antes = orv::pruebas::Filas(ruta_, "SELECT hex(Foto), ExisteFoto FROM ImgPiezas WHERE Clave = 2");
    auto p = Abra<PiezasRamales>(2);
    Spread* s = p->Spread1;
    // The rows show what can be shown; the bytes that are not a BMP give an
    // empty picture cell and the screen goes on working.
    EXPECT_FALSE(s->GetPicture(2, 1).isNull());
    EXPECT_TRUE(s->GetPicture(2, 2).isNull());
    EXPECT_EQ(orv::pruebas::Filas(ruta_, "SELECT count(*) FROM ImgPiezas").value(0), QStringLiteral("2"));   // not refilled
    Celda(s, 5, 2, QStringLiteral("3"));
    EXPECT_EQ(Proyecto().CantidadPieza(2, 2), 3);
    EXPECT_EQ(orv::pruebas::Filas(ruta_, "SELECT hex(Foto), ExisteFoto FROM ImgPiezas WHERE Clave = 2"), antes);
    // The readable picture of key 1 is written back as a BMP.
    const QStringList uno = orv::pruebas::Filas(ruta_, "SELECT hex(Foto), ExisteFoto FROM ImgPiezas WHERE Clave = 1");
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
        EscribaProyecto(("INSERT INTO ImgPiezas VALUES (" + QByteArray::number(k) + ", 1, x'" + b.toHex() + "');"));
    }
    EscribaProyecto("INSERT INTO ImgPiezas VALUES (8, 0, NULL);");   // shows the catalogue's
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
                orv::pruebas::Filas(ruta_, ("SELECT hex(Foto) FROM ImgPiezas WHERE Clave = " + QByteArray::number(k)).constData())
                    .value(0)
                    .toLatin1());
            const QByteArray& b = guardadas[static_cast<size_t>(k - 1)];
            EXPECT_EQ(escrita, CodifiqueBmp(LeaBmp(b, nullptr))) << k;
            EXPECT_EQ(escrita == b, k <= 5) << k;
        }
        EXPECT_EQ(orv::pruebas::Filas(ruta_, "SELECT ExisteFoto || '|' || ifnull(length(Foto), 0) FROM ImgPiezas WHERE Clave = 8"),
                  QStringList{QStringLiteral("0|0")});
        p->close();
    }
    ImagenesRecordadas::FijeLimite(limiteAntes);
    ImagenesRecordadas::Olvidar();
    m.ProyectoModificado = false;
}

TEST_F(EntradasRamales, PicturesRefillOnRequestAndShowEnlargedWhileHeld) {
    Modelo(1);
    auto p = Abra<PiezasRamales>(1);
    const char* q = "SELECT Clave, ExisteFoto, hex(Foto) FROM ImgPiezas ORDER BY rowid";
    // The catalogue changes afterwards: the project keeps its own copy until asked.
    orv::pruebas::Ejecutar(catalogo_, ("UPDATE Piezas SET Foto = x'" + Bmp(Qt::magenta).toHex() + "' WHERE ClavePieza = 1;"));
    const QStringList antes = orv::pruebas::Filas(ruta_, q);
    Guion().Mensaje(0);
    p->LSButton4->click();
    EXPECT_EQ(Guion().Preguntas.back().Encabezado, QStringLiteral("Actualizar las Imágenes..."));
    EXPECT_EQ(orv::pruebas::Filas(ruta_, q), antes);
    Proyecto().ProyectoModificado = false;
    Guion().Mensaje(1);
    p->LSButton4->click();
    EXPECT_EQ(orv::pruebas::Filas(ruta_, q), orv::pruebas::Filas(catalogo_, "SELECT ClavePieza, ExisteFoto, hex(Foto) FROM Piezas ORDER BY ClavePieza"));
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

// Keys the project has no picture of show the catalogue's: on the
// quick-add buttons, in the rows, after the branch is shown again, and in
// the data screen's preview.
TEST_F(EntradasRamales, KeysWithoutAProjectPictureShowTheCataloguesOnEveryRedraw) {
    Modelo(2);
    ModeloProyecto& m = Proyecto();
    m.ClavePieza(2, 2) = 9;
    EscribaProyecto(("INSERT INTO ImgPiezas VALUES (7, 1, x'" + Bmp(Qt::red).toHex() + "');"
                             "INSERT INTO ImgPiezas VALUES (2, 0, NULL);"));
    const QImage catalogo9 = [&] {
        QImage i;
        i.loadFromData(QByteArray::fromHex(orv::pruebas::Filas(catalogo_, "SELECT hex(Foto) FROM Piezas WHERE ClavePieza = 9").value(0).toLatin1()), "BMP");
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

// A key the project has no picture of shows the catalogue's; saving the
// branch does not store that stand-in as the project's own picture.
TEST_F(EntradasRamales, TheCataloguesStandInPictureIsNotStoredInTheProject) {
    Modelo(1);
    EscribaProyecto("INSERT INTO ImgPiezas VALUES (1, 0, NULL);");
    auto p = Abra<PiezasRamales>(1);
    Spread* s = p->Spread1;
    ASSERT_FALSE(s->GetPicture(2, 1).isNull());
    Celda(s, 5, 1, QStringLiteral("3"));
    ASSERT_EQ(Proyecto().CantidadPieza(1, 1), 3);
    EXPECT_EQ(orv::pruebas::Filas(ruta_, "SELECT ExisteFoto || '|' || ifnull(length(Foto), 0) FROM ImgPiezas WHERE Clave = 1"),
              QStringList{QStringLiteral("0|0")});
    // A picture placed from the catalogue's capture is the project's own.
    AbridorCatalogoPiezas() = [](QWidget*, DestinoCapturaCatalogo* destino) { destino->ColoqueEntradaCatalogo(1); };
    s->SetActiveCell(1, 1);
    p->LSButton3->click();
    EXPECT_EQ(orv::pruebas::Filas(ruta_, "SELECT ExisteFoto FROM ImgPiezas WHERE Clave = 1"), QStringList{QStringLiteral("1")});
    Proyecto().ProyectoModificado = false;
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
    ASSERT_GT(orv::pruebas::Filas(ruta_, "SELECT count(*) FROM ImgPiezas").value(0).toInt(), 0);
    for (const int clave : {30, 31}) {
        orv::pruebas::Ejecutar(catalogo_, ("INSERT INTO Piezas VALUES (" + QByteArray::number(clave) + ", 'NUEVA " +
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
        const QStringList filas = orv::pruebas::Filas(
            ruta_, (QByteArray("SELECT ExisteFoto || '|' || hex(Foto) FROM ImgPiezas WHERE Clave = ") + clave).constData());
        ASSERT_EQ(filas.size(), 1) << clave;
        EXPECT_TRUE(filas[0].startsWith(QStringLiteral("1|424D"))) << clave;
        QImage i;
        ASSERT_TRUE(i.loadFromData(QByteArray::fromHex(filas[0].section('|', 1).toLatin1()), "BMP")) << clave;
        EXPECT_EQ(i.pixelColor(3, 3), QColor(Qt::blue)) << clave;
    }
    Proyecto().ProyectoModificado = false;
}

// The screen's two writes into the project's file (a picture placed on a
// row, and "Imagen") go through the held file's one write in place: into a
// file another program changed, cut or deleted since it was read, nothing
// is written; the edits are offered under another name, as "Salvar" offers
// them, and the file is left as the other program made it.
TEST_F(EntradasRamales, PictureWritesIntoAFileAnotherProgramTookAreOfferedUnderAnotherName) {
    enum class Otro { Cambia, Recorta, Elimina };
    enum class Escritura { FotoColocada, Imagen };
    const struct {
        const char* nombre;
        Otro otro;
        Escritura escritura;
    } kFilas[] = {
        {"changed, picture placed", Otro::Cambia, Escritura::FotoColocada},
        {"cut to nothing, picture placed", Otro::Recorta, Escritura::FotoColocada},
        {"deleted, picture placed", Otro::Elimina, Escritura::FotoColocada},
        {"changed, Imagen", Otro::Cambia, Escritura::Imagen},
        {"cut to nothing, Imagen", Otro::Recorta, Escritura::Imagen},
        {"deleted, Imagen", Otro::Elimina, Escritura::Imagen},
    };
    for (const auto& fila : kFilas) {
        SCOPED_TRACE(fila.nombre);
        Modelo(1);
        EscribaProyecto("INSERT INTO ImgPiezas VALUES (1, 0, NULL);");
        auto p = Abra<PiezasRamales>(1);
        switch (fila.otro) {
        case Otro::Cambia: orv::pruebas::Ejecutar(ruta_, "INSERT INTO ImgPiezas VALUES (40, 0, NULL);"); break;
        case Otro::Recorta: ASSERT_TRUE(QFile::resize(ruta_, 0)); break;
        case Otro::Elimina: ASSERT_TRUE(QFile::remove(ruta_)); break;
        }
        const bool existe = QFileInfo::exists(ruta_);
        const QByteArray dejado = orv::pruebas::LeerArchivo(ruta_);
        Guion().Preguntas.clear();
        if (fila.escritura == Escritura::FotoColocada) {
            AbridorCatalogoPiezas() = [](QWidget*, DestinoCapturaCatalogo* destino) { destino->ColoqueEntradaCatalogo(1); };
            p->Spread1->SetActiveCell(1, 1);
            p->LSButton3->click();
        } else {
            Guion().Mensaje(1);   // "Actualizar las Imágenes": Sí
            p->LSButton4->click();
        }
        // The offer, answered with its default (No): nothing written anywhere.
        const QString esperado = fila.otro == Otro::Elimina ? QStringLiteral("Archivo Movido o Eliminado...")
                                                            : QStringLiteral("Archivo Modificado por Otro Programa...");
        QStringList encabezados;
        for (const Pregunta& q : Guion().Preguntas) encabezados << q.Encabezado;
        EXPECT_TRUE(encabezados.contains(esperado)) << encabezados.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(QFileInfo::exists(ruta_), existe);
        EXPECT_EQ(orv::pruebas::LeerArchivo(ruta_), dejado);
        Proyecto().ProyectoModificado = false;
        AbridorCatalogoPiezas() = nullptr;
        p->close();
    }
}

// "Imagen" while another program renames its own file over the project's
// (when the engine opens its journal, the first page about to change): the
// copy is not taken as done.  The program says the file was replaced and
// offers another name; the file written there holds the project and the
// pictures, it is the current file from then on, and the other program's
// file stays under the old name byte for byte.
TEST_F(EntradasRamales, ImagenWhileAnotherProgramRenamesItsFileOverTheProjectIsRescued) {
    orv::pruebas::RenombreAlEscribir otroPrograma;   // before the project's file is opened
    Modelo(1);
    EscribaProyecto("INSERT INTO ImgPiezas VALUES (1, 0, NULL);");
    auto p = Abra<PiezasRamales>(1);
    const QString otro = QDir(Proyectos()).filePath(QStringLiteral("de otro programa.tmp"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), otro));
    QFile(otro).setPermissions(QFile(otro).permissions() | QFileDevice::WriteOwner);
    const QByteArray ajeno = orv::pruebas::LeerArchivo(otro);
    ASSERT_FALSE(ajeno.isEmpty());
    const QString destino = QDir(Proyectos()).filePath(QStringLiteral("rescatado.plm"));
    Guion().Preguntas.clear();
    Guion().Mensaje(1);   // "Actualizar las Imágenes": Sí
    Guion().Mensaje(1);   // "¿Desea Salvar los Datos con Otro Nombre?": Sí
    Guion().Archivo(destino);
    otroPrograma.Arme(otro, ruta_);
    p->LSButton4->click();
    otroPrograma.Desarme();
    ASSERT_EQ(otroPrograma.Hechos(), 1) << "the other program's rename did not happen during the copy";
    QStringList encabezados;
    for (const Pregunta& q : Guion().Preguntas) encabezados << q.Encabezado;
    EXPECT_TRUE(encabezados.contains(QStringLiteral("Archivo Reemplazado por Otro Programa...")))
        << "asked: " << encabezados.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(orv::pruebas::LeerArchivo(ruta_), ajeno) << "the other program's file was touched";
    ASSERT_TRUE(QFileInfo::exists(destino)) << "nothing was rescued";
    EXPECT_EQ(Proyecto().Archivo.Ruta, QFileInfo(destino).absoluteFilePath());
    // The project and every picture of the catalogue, in the file rescued.
    EXPECT_EQ(orv::pruebas::Filas(destino, "SELECT NodoI || '-' || Nodoj FROM DatosRamales"), QStringList{QStringLiteral("N0-N1")});
    EXPECT_EQ(orv::pruebas::Filas(destino, "SELECT count(*) FROM ImgPiezas"),
              orv::pruebas::Filas(catalogo_, "SELECT count(*) FROM Piezas"));
    EXPECT_EQ(orv::pruebas::Filas(destino, "SELECT count(*) FROM ImgPiezas WHERE Foto IS NOT NULL"),
              orv::pruebas::Filas(catalogo_, "SELECT count(*) FROM Piezas WHERE Foto IS NOT NULL"));
    Proyecto().ProyectoModificado = false;
    p->close();
}

// An entry placed whose picture the project keeps is shown from the file
// under the project's name.  When another program replaced that file (or
// moved or deleted it) since the screen read it, the picture cannot be
// read there: the screen says so at once, the first time, by a typed key
// as by a quick-add button; with the file in its place nothing is said.
TEST_F(EntradasRamales, AnEntryPlacedAfterAnotherProgramTookTheFileSaysItsPictureCannotBeShown) {
    enum class Otro { Nada, Reemplaza, Elimina };
    const struct {
        const char* nombre;
        Otro otro;
        bool boton;
    } kFilas[] = {
        {"file in place, typed key", Otro::Nada, false},
        {"another file renamed over it, typed key", Otro::Reemplaza, false},
        {"another file renamed over it, quick-add button", Otro::Reemplaza, true},
        {"deleted, typed key", Otro::Elimina, false},
    };
    for (const auto& fila : kFilas) {
        SCOPED_TRACE(fila.nombre);
        Modelo(1);
        Proyecto().NPiezas(1) = 2;
        Proyecto().ClavePieza(2, 1) = 0;
        // Every key the project keeps has its own picture.
        QByteArray fotos = "DELETE FROM ImgPiezas;";
        for (int k = 1; k <= 30; ++k)
            fotos += "INSERT INTO ImgPiezas VALUES (" + QByteArray::number(k) + ", 1, x'" + Bmp(Qt::green).toHex() + "');";
        EscribaProyecto(fotos);
        auto p = Abra<PiezasRamales>(1);
        const int clave = fila.boton ? p->Button1[0]->text().toInt() : 1;
        ASSERT_GE(clave, 1);
        switch (fila.otro) {
        case Otro::Nada: break;
        case Otro::Reemplaza: {
            const QString otro = ruta_ + QStringLiteral(".otro");
            QFile::remove(otro);
            ASSERT_TRUE(QFile::copy(ruta_, otro));
            orv::pruebas::Ejecutar(otro, "DELETE FROM ImgPiezas;");
            ASSERT_EQ(std::rename(QFile::encodeName(otro).constData(), QFile::encodeName(ruta_).constData()), 0);
            break;
        }
        case Otro::Elimina: ASSERT_TRUE(QFile::remove(ruta_)); break;
        }
        Guion().Preguntas.clear();
        Spread* s = p->Spread1;
        // Placed twice: said once.
        for (int vez = 0; vez < 2; ++vez) {
            if (fila.boton) {
                s->SetActiveCell(1, 2);
                if (vez == 1) Guion().Mensaje(1);   // the row is taken: replace it, Sí
                p->Button1[0]->click();
            } else {
                Celda(s, 1, 2, QString::number(clave));
            }
            ASSERT_EQ(Proyecto().ClavePieza(2, 1), clave) << "the entry was not placed";
        }
        QStringList avisos;
        for (const Pregunta& q : Guion().Preguntas)
            if (q.Encabezado == QStringLiteral("Imágenes del Proyecto...")) avisos << q.Texto;
        if (fila.otro == Otro::Nada) {
            EXPECT_EQ(avisos, QStringList{});
        } else {
            const QString motivo =
                fila.otro == Otro::Elimina ? TextoMovidoOEliminado() : TextoModificadoPorOtroPrograma();
            EXPECT_EQ(avisos, QStringList{motivo + QStringLiteral("\nLas Imágenes Guardadas en el Proyecto no se "
                                                                  "Pueden Mostrar.")})
                << "every question: " << Encabezados().join(QStringLiteral(" / ")).toStdString();
        }
        Proyecto().ProyectoModificado = false;
        p->close();
    }
}
