// Pictures left where they are stored: what the reader checks before it
// reads a picture's bytes (the row's key, the field's length, the headers),
// and grid cells that show such pictures when they are drawn, read off the
// interface thread.
#include "platform/BaseDatos.h"
#include "platform/DecodificacionImagen.h"
#include "platform/FotosDiferidas.h"
#include "platform/grid/Spread.h"

#include "ImagenesPrueba.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace orv;

namespace {

QImage Llana(const QColor& color, int ancho, int alto) {
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(color);
    return i;
}
QByteArray Bmp(const QColor& color, int ancho = 40, int alto = 30) { return CodifiqueBmp(Llana(color, ancho, alto)); }
QByteArray Jpeg(const QColor& color) { return pruebas::Bytes(Llana(color, 64, 48), "JPG"); }

// A table of pictures in a file of its own, written with SQLite directly.
class TablaFotos : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ruta_ = dir_.filePath(QStringLiteral("fotos.db"));
        Sql("CREATE TABLE Piezas (ClavePieza INTEGER, ExisteFoto INTEGER, Foto BLOB)");
    }
    void Sql(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ruta_.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
    // Adds a row (in the row `fila` when given); returns its rowid.
    qint64 Agregue(int clave, const QByteArray& foto, qint64 fila = 0) {
        sqlite3* db = nullptr;
        sqlite3_open(ruta_.toUtf8().constData(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Piezas (ClavePieza, ExisteFoto, Foto, rowid) VALUES (?1, 1, ?2, ?3)", -1, &s,
                           nullptr);
        sqlite3_bind_int(s, 1, clave);
        if (fila > 0) sqlite3_bind_int64(s, 3, fila);
        else sqlite3_bind_null(s, 3);
        if (foto.isNull()) sqlite3_bind_null(s, 2);
        else sqlite3_bind_blob(s, 2, foto.constData(), static_cast<int>(foto.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        const qint64 agregada = sqlite3_last_insert_rowid(db);
        sqlite3_close(db);
        return agregada;
    }
    FotoDiferida Foto(int clave, qint64 fila, FotoDiferida::Regla regla = FotoDiferida::Regla::Bmp) const {
        UbicacionFoto u;
        u.archivo = ruta_;
        u.tabla = QStringLiteral("Piezas");
        u.campoClave = QStringLiteral("ClavePieza");
        u.clave = clave;
        u.fila = fila;
        return FotoDiferida(u, regla);
    }
    QTemporaryDir dir_;
    QString ruta_;
};

// The bound on a field's length for one test, restored after it.
struct MaximoBytes {
    explicit MaximoBytes(qint64 b) : antes(FijeMaximoBytesFoto(b)) {}
    ~MaximoBytes() { FijeMaximoBytesFoto(antes); }
    qint64 antes;
};

}  // namespace

// Each kind of field, read by the reader: how many of its bytes it read and
// what it gave.  Bytes that are no picture, or a field longer than any
// picture, are refused before the picture is read; a row that another
// program gave to another key reads as none.
TEST_F(TablaFotos, TheReaderChecksKeyLengthAndHeadersBeforeReadingAPicture) {
    const MaximoBytes maximo(200 * 1024);
    QByteArray basura(150 * 1024, '\0');
    for (int i = 0; i < basura.size(); ++i) basura[i] = static_cast<char>((i * 7919) & 0xff);
    QByteArray cortado = Jpeg(Qt::blue);
    cortado.chop(10);
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        FotoDiferida::Regla regla;
        bool imagen;            // a picture comes
        qint64 leidosMaximo;    // bytes of the field read at most
        const char* motivo;     // the start of the reason of a refusal
    };
    const Caso casos[] = {
        {"bmp", Bmp(Qt::red), FotoDiferida::Regla::Bmp, true, 1 << 20, ""},
        {"jpeg guardada", Jpeg(Qt::green), FotoDiferida::Regla::Guardada, true, 1 << 20, ""},
        {"demasiado larga", QByteArray(250 * 1024, 'B'), FotoDiferida::Regla::Guardada, false, 0, "La imagen guardada ocupa"},
        {"no es imagen", basura, FotoDiferida::Regla::Guardada, false, LargoInicioFoto + LargoFinalJpeg,
         "Los datos guardados no son una imagen"},
        {"no es bmp", basura, FotoDiferida::Regla::Bmp, false, LargoCabecerasBmp, "El archivo no es una imagen BMP"},
        {"jpeg cortado", cortado, FotoDiferida::Regla::Guardada, false, 2 * cortado.size(), "La imagen JPG está incompleta"},
    };
    int clave = 1;
    for (const Caso& c : casos) {
        const qint64 fila = Agregue(clave, c.bytes);
        const qint64 antes = LectorFotos::BytesLeidos();
        const ResultadoFoto r = Foto(clave, fila, c.regla).Lea();
        EXPECT_EQ(!r.imagen.isNull(), c.imagen) << c.nombre << ": " << r.error.toStdString();
        EXPECT_LE(LectorFotos::BytesLeidos() - antes, c.leidosMaximo) << c.nombre;
        if (*c.motivo) EXPECT_TRUE(r.error.startsWith(QString::fromUtf8(c.motivo))) << c.nombre << ": " << r.error.toStdString();
        else EXPECT_TRUE(r.error.isEmpty()) << c.nombre << ": " << r.error.toStdString();
        ++clave;
    }
    // The decoding rule itself refuses a field longer than any picture
    // without decoding it.
    QString error;
    const int decodificadas = ImagenesRecordadas::Decodificadas();
    EXPECT_TRUE(LeaImagenGuardada(QByteArray(250 * 1024, 'B'), &error).isNull());
    EXPECT_TRUE(error.startsWith("La imagen guardada ocupa")) << error.toStdString();
    EXPECT_EQ(ImagenesRecordadas::Decodificadas(), decodificadas);

    // Another program deletes key 1 and a new key takes its row.
    Sql("DELETE FROM Piezas WHERE ClavePieza = 1");
    ASSERT_EQ(Agregue(90, Bmp(Qt::yellow), 1), 1);
    const ResultadoFoto r = Foto(1, 1).Lea();
    EXPECT_TRUE(r.imagen.isNull());
    EXPECT_TRUE(r.cambiada);
    EXPECT_TRUE(Foto(1, 1).Bytes().isEmpty());
}

// A picture asked for is read and decoded off the interface thread and
// answered on it, fitted to the box asked for; a request withdrawn, or
// whose asker is gone, is never answered.
TEST_F(TablaFotos, ARequestIsAnsweredOnTheAskersThreadFittedToItsBox) {
    const qint64 fila = Agregue(5, Bmp(Qt::magenta, 400, 300));
    const FotoDiferida f = Foto(5, fila);
    QObject asker;
    QImage recibida;
    Qt::HANDLE hiloLectura = nullptr;
    int respuestas = 0;
    f.Pida(&asker, QSize(40, 40), [&](const ResultadoFoto& r) {
        ++respuestas;
        recibida = r.imagen;
        hiloLectura = QThread::currentThreadId();
    });
    auto retirado = f.Pida(&asker, QSize(40, 40), [&](const ResultadoFoto&) { ++respuestas; });
    retirado->Retire();
    {
        QObject ido;
        f.Pida(&ido, QSize(40, 40), [&](const ResultadoFoto&) { ++respuestas; });
    }
    ASSERT_TRUE(LectorFotos::Espere());
    QCoreApplication::processEvents();
    EXPECT_EQ(respuestas, 1);
    EXPECT_EQ(hiloLectura, QThread::currentThreadId());
    ASSERT_FALSE(recibida.isNull());
    EXPECT_EQ(recibida.size(), QSize(40, 30));
    EXPECT_EQ(recibida.pixelColor(20, 15), QColor(Qt::magenta));
}

// A large picture asked for at the size a screen draws it (a BMP and a
// JPEG of 4.3 megapixels into a box of 120 x 90) is decoded at about that
// size and kept at it, not whole: the pictures kept hold a small image;
// asked again, or for a smaller box, it is neither read nor decoded again.
// Asked whole, it is whole.
TEST_F(TablaFotos, ALargePictureDrawnSmallIsDecodedAtThatSizeAndKeptSmall) {
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        FotoDiferida::Regla regla;
    };
    const QImage grande = Llana(QColor(40, 160, 90), 2400, 1800);
    const Caso casos[] = {{"bmp", CodifiqueBmp(grande), FotoDiferida::Regla::Bmp},
                          {"jpeg", pruebas::Bytes(grande, "JPG"), FotoDiferida::Regla::Guardada}};
    const qint64 entera = qint64{2400} * 1800 * 4;
    int clave = 20;
    for (const Caso& c : casos) {
        ImagenesRecordadas::Olvidar();
        LectorFotos::Olvidar();
        const FotoDiferida f = Foto(clave, Agregue(clave, c.bytes), c.regla);
        ++clave;
        const int decodificadas = ImagenesRecordadas::Decodificadas();
        const ResultadoFoto r = f.Lea(QSize(120, 90));
        ASSERT_FALSE(r.imagen.isNull()) << c.nombre << ' ' << r.error.toStdString();
        EXPECT_EQ(r.imagen.size(), QSize(120, 90)) << c.nombre;
        const QColor centro = r.imagen.pixelColor(60, 45);
        EXPECT_LE(std::abs(centro.green() - 160) + std::abs(centro.red() - 40) + std::abs(centro.blue() - 90), 12) << c.nombre;
        EXPECT_EQ(ImagenesRecordadas::Decodificadas() - decodificadas, 1) << c.nombre;
        EXPECT_LE(ImagenesRecordadas::Bytes(), entera / 50) << c.nombre;

        const qint64 leidos = LectorFotos::BytesLeidos();
        EXPECT_EQ(f.Lea(QSize(120, 90)).imagen.size(), QSize(120, 90)) << c.nombre;
        EXPECT_EQ(f.Lea(QSize(60, 60)).imagen.size(), QSize(60, 45)) << c.nombre;
        EXPECT_EQ(LectorFotos::BytesLeidos(), leidos) << c.nombre;
        EXPECT_EQ(ImagenesRecordadas::Decodificadas() - decodificadas, 1) << c.nombre;
        EXPECT_LE(ImagenesRecordadas::Bytes(), entera / 50) << c.nombre;

        EXPECT_EQ(f.Lea().imagen.size(), grande.size()) << c.nombre;
    }
}

// A grid cell holding a stored picture draws nothing until its picture
// comes, asks for it only when the cell is drawn, and then draws it fitted
// to the cell; reading it whole gives the whole picture.
TEST_F(TablaFotos, AGridCellShowsItsPictureWhenItArrives) {
    std::vector<qint64> filas;
    for (int k = 1; k <= 40; ++k) filas.push_back(Agregue(k, Bmp(QColor(5 * k, 200, 100), 200, 150)));
    Spread s;
    s.SetColHeaderRows(0);
    s.SetRowHeadersShow(false);
    s.SetMaxCols(2);
    s.SetMaxRows(40);
    s.SetColWidth(1, 12);
    s.SetTypePicture(1, Todas, 1, Todas);
    s.SetRowHeight(Todas, 30);
    s.resize(300, 200);
    for (int k = 1; k <= 40; ++k) s.SetPicture(1, k, Foto(k, filas[static_cast<std::size_t>(k - 1)]));
    const qint64 antes = LectorFotos::BytesLeidos();
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    ASSERT_TRUE(LectorFotos::Espere());
    QCoreApplication::processEvents();
    const qint64 leidos = LectorFotos::BytesLeidos() - antes;
    EXPECT_GT(leidos, 0);
    EXPECT_LT(leidos, 20 * Bmp(Qt::red, 200, 150).size()) << "rows out of view were read";
    // Drawn with its picture: the cell's middle takes the picture's colour.
    s.viewport()->repaint();
    const QImage vista = s.viewport()->grab().toImage();
    const QRect celda = s.CellRect(1, 2);
    EXPECT_EQ(vista.pixelColor(celda.center()), QColor(10, 200, 100));
    EXPECT_EQ(s.GetPicture(1, 2).size(), QSize(200, 150));
    EXPECT_EQ(s.GetDeferredPicture(1, 2).Ubicacion().fila, filas[1]);
}

// The requests of an asker that is gone (its screen closed) are withdrawn
// unread: the reader reads none of their pictures, and goes on with those
// of the askers still there.
TEST_F(TablaFotos, TheRequestsOfAnAskerThatIsGoneAreNotRead) {
    LectorFotos::Olvidar();
    ImagenesRecordadas::Olvidar();
    std::vector<FotoDiferida> fotos;
    for (int clave = 40; clave < 44; ++clave) fotos.push_back(Foto(clave, Agregue(clave, Bmp(Qt::cyan, 300 + clave, 200))));
    const FotoDiferida otra = Foto(50, Agregue(50, Bmp(Qt::darkRed, 320, 240)));
    QObject queda;
    int respuestas = 0;
    LectorFotos::Detenga(true);
    {
        auto ida = std::make_unique<QObject>();
        for (const FotoDiferida& f : fotos) f.Pida(ida.get(), QSize(60, 40), [&](const ResultadoFoto&) { ++respuestas; });
        otra.Pida(&queda, QSize(60, 40), [&](const ResultadoFoto&) { ++respuestas; });
        QCoreApplication::processEvents();   // the reading would start here
        const qint64 antes = LectorFotos::BytesLeidos();
        ida.reset();   // the screen closes
        LectorFotos::Detenga(false);
        ASSERT_TRUE(LectorFotos::Espere());
        QCoreApplication::processEvents();
        const qint64 leidos = LectorFotos::BytesLeidos() - antes;
        // The picture still asked for, read whole after its headers: a
        // picture of few points is kept whole (ReducidaPorFilas).
        const qint64 deLaOtra = otra.Bytes().size() + LargoCabecerasBmp;
        EXPECT_LE(leidos, deLaOtra) << "bytes leidos " << leidos << ", los de la imagen que sigue pedida y sus cabeceras " << deLaOtra;
    }
    EXPECT_EQ(respuestas, 1);
}

// A large plain BMP drawn small (a fixture's picture on its screen: 32 bits
// a point, under colour masks with alpha, 16 bits, under a palette) is read
// row by row: a fraction of its bytes, nothing of it held whole, and its
// small image kept, so that asked again it is not read again.  Its image is
// the one the rule gives for its bytes.
TEST_F(TablaFotos, ALargePlainBmpDrawnSmallReadsOnlyTheRowsItsReductionTakes) {
    const QImage grande = pruebas::Degradado(2000, 1500);
    using pruebas::Forma;
    const struct {
        const char* nombre;
        QByteArray bytes;
    } casos[] = {
        {"32 bits", pruebas::Bmp32(grande)},
        {"32 bits v5 mascaras con alfa",
         pruebas::BmpDeForma(grande, Forma(32, 124, true, {0xff0000, 0xff00, 0xff, 0xff000000}, true))},
        {"32 bits mascaras", pruebas::BmpDeForma(grande, Forma(32, 40, true, {0xff, 0xff00, 0xff0000}, false))},
        {"16 bits 565", pruebas::BmpDeForma(grande, Forma(16, 40, true, {0xf800, 0x07e0, 0x001f}, false))},
        {"8 bits", pruebas::BmpDeForma(grande, Forma(8, 40, false, {}, false))},
    };
    int clave = 60;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ImagenesRecordadas::Olvidar();
        LectorFotos::Olvidar();
        const QByteArray& bytes = c.bytes;
        const FotoDiferida f = Foto(clave, Agregue(clave, bytes));
        ++clave;
        const qint64 antes = LectorFotos::BytesLeidos();
        const int decodificadas = ImagenesRecordadas::Decodificadas();
        const ResultadoFoto r = f.Lea(QSize(120, 90));
        ASSERT_FALSE(r.imagen.isNull()) << r.error.toStdString();
        EXPECT_EQ(r.imagen, LeaImagenGuardadaReducida(bytes, QSize(120, 90), nullptr));
        const qint64 leidos = LectorFotos::BytesLeidos() - antes;
        // Reduced by 8: one row in eight read.
        EXPECT_LE(leidos, bytes.size() / 6) << "bytes leidos " << leidos << " de " << bytes.size();
        EXPECT_EQ(ImagenesRecordadas::Decodificadas() - decodificadas, 2);   // this one and the rule's own above
        // Two small images kept: a twenty-fifth of the whole picture held at
        // even one byte a point.
        EXPECT_LE(ImagenesRecordadas::Bytes(), qint64{grande.width()} * grande.height() / 25);
        const qint64 otraVez = LectorFotos::BytesLeidos();
        EXPECT_EQ(f.Lea(QSize(120, 90)).imagen, r.imagen);
        EXPECT_EQ(f.Lea(QSize(60, 60)).imagen.size(), QSize(60, 45));
        EXPECT_EQ(LectorFotos::BytesLeidos(), otraVez);
        // Whole, it is the toolkit's picture.
        EXPECT_EQ(f.Lea().imagen, QImage::fromData(bytes, "BMP"));
    }
    ImagenesRecordadas::Olvidar();
}
