// The catalogue file check, keys, and the pictures: what a BMP is, what is
// refused before decoding, and the cache that decodes each picture once.
#include "AyudaCatalogo.h"
#include "../pictures/BmpPrueba.h"

#include <QImageReader>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <limits>

using namespace orv;
using orv::pruebas::BmpUniforme;
using orv::pruebas::BytesBmp;
using orv::pruebas::BytesJpeg;
using orv::pruebas::CatalogoPrueba;

namespace {

class ArchivoCatalogo : public CatalogoPrueba {};

}  // namespace

TEST_F(ArchivoCatalogo, TheTemplateHoldsTheFixedEntriesAndPassesTheCheck) {
    Abra();
    EXPECT_TRUE(VerifiqueTablaCatalogo(bases.BaseCatalogo, TablaCatalogo::Piezas).isEmpty());
    EXPECT_TRUE(VerifiqueTablaCatalogo(bases.BaseCatalogo, TablaCatalogo::Conexiones).isEmpty());
    ASSERT_EQ(bases.TablaPiezas.RecordCount(), 22);
    ASSERT_EQ(bases.TablaConexiones.RecordCount(), 12);
    EXPECT_EQ(ClavesFueraDeRango(bases.TablaPiezas, TablaCatalogo::Piezas), 0);
    // Past the fixed fixtures, the bathroom with a flush-valve WC, with its
    // units (private total and cold or hot, public total and cold or hot).
    bases.TablaPiezas.SetAbsolutePosition(22);
    EXPECT_EQ(bases.TablaPiezas.Campo("ClavePieza").toInt(), 22);
    EXPECT_EQ(bases.TablaPiezas.Campo("NombrePieza").toString(), QStringLiteral("SALA DE BAÑO CON WC DE VÁLVULA"));
    EXPECT_EQ(bases.TablaPiezas.Campo("PrivadoTotal").toDouble(), 8);
    EXPECT_EQ(bases.TablaPiezas.Campo("PrivadoFriaCaliente").toDouble(), 6);
    EXPECT_EQ(bases.TablaPiezas.Campo("PublicoTotal").toDouble(), 10);
    EXPECT_EQ(bases.TablaPiezas.Campo("PublicoFriaCaliente").toDouble(), 8);
    EXPECT_FALSE(FotoDelRegistro(bases.TablaPiezas).isNull());
    // Fittings 1..11 automatic, 12 not; every fixed entry has a BMP picture.
    for (int n = 1; n <= 12; ++n) {
        bases.TablaConexiones.SetAbsolutePosition(n);
        EXPECT_EQ(bases.TablaConexiones.Campo("Automatico").toBool(), n <= 11) << n;
        EXPECT_FALSE(FotoDelRegistro(bases.TablaConexiones).isNull()) << n;
    }
}

TEST_F(ArchivoCatalogo, AFileThatCannotServeIsRefusedWithASpanishMessage) {
    struct Caso {
        const char* nombre;
        std::function<void(ArchivoCatalogo&)> danar;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"no es una base de datos",
         [](ArchivoCatalogo& p) {
             QFile f(p.ruta);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("Esto no es una base de datos, es un texto cualquiera.\n");
         },
         "no es una base de datos"},
        {"sin la tabla", [](ArchivoCatalogo& p) { p.Sql("DROP TABLE Piezas"); }, "no tiene la Tabla Piezas"},
        {"una vista en su lugar",
         [](ArchivoCatalogo& p) {
             p.Sql("ALTER TABLE Piezas RENAME TO Otra");
             p.Sql("CREATE VIEW Piezas AS SELECT * FROM Otra");
         },
         "es una vista, no una tabla"},
        {"con un trigger",
         [](ArchivoCatalogo& p) {
             p.Sql("CREATE TABLE Bitacora (x)");
             p.Sql("CREATE TRIGGER t AFTER UPDATE ON Piezas BEGIN INSERT INTO Bitacora VALUES (1); END");
         },
         "tiene un disparador"},
        {"sin un campo",
         [](ArchivoCatalogo& p) { p.Sql("ALTER TABLE Piezas DROP COLUMN PublicoTotal"); },
         "le faltan los Campos: PublicoTotal"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TearDown();
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), ruta));
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
        c.danar(*this);
        Abra();
        const QString m = VerifiqueTablaCatalogo(bases.BaseCatalogo, TablaCatalogo::Piezas);
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.esperado), Qt::CaseInsensitive)) << m.toStdString();
    }
}

TEST_F(ArchivoCatalogo, KeysOutsideTheirRangeAreCountedAndReadAsZero) {
    Sql("INSERT INTO Piezas VALUES (70000, 'FUERA', 1, 1, 1, 1, 0, NULL)");
    Sql("INSERT INTO Piezas VALUES (-3, 'NEGATIVA', 1, 1, 1, 1, 0, NULL)");
    Sql("INSERT INTO Piezas VALUES (2.5, 'MEDIA', 1, 1, 1, 1, 0, NULL)");
    Abra();
    EXPECT_EQ(ClavesFueraDeRango(bases.TablaPiezas, TablaCatalogo::Piezas), 3);
    bases.TablaPiezas.MoveFirst();   // -3 sorts first
    EXPECT_EQ(ClaveDelRegistro(bases.TablaPiezas, TablaCatalogo::Piezas), 0);
    bases.TablaPiezas.MoveLast();    // 70000 last
    EXPECT_EQ(ClaveDelRegistro(bases.TablaPiezas, TablaCatalogo::Piezas), 0);
    for (double v : {1.0, 21.0, 10000.0}) EXPECT_TRUE(ClaveEnRango(v)) << v;
    for (double v : {0.0, -1.0, 10001.0, 70000.0, 2.5, std::nan(""), std::numeric_limits<double>::infinity()}) EXPECT_FALSE(ClaveEnRango(v)) << v;
}

TEST(FotosCatalogo, OnlyBmpBytesOfASaneSizeAreDecoded) {
    const QByteArray bmp = BytesBmp(Qt::red, 8, 6);
    const QImage bien = DecodifiqueFoto(bmp);
    ASSERT_FALSE(bien.isNull());
    EXPECT_EQ(bien.size(), QSize(8, 6));
    EXPECT_EQ(bien.pixelColor(3, 3), QColor(Qt::red));

    QByteArray enorme = bmp;   // header says 20000 x 20000: refused before decoding
    qToLittleEndian<qint32>(20000, reinterpret_cast<uchar*>(enorme.data()) + 18);
    qToLittleEndian<qint32>(20000, reinterpret_cast<uchar*>(enorme.data()) + 22);
    QByteArray desplazada = bmp;   // the pixel data said to start past the end
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size() + 4), reinterpret_cast<uchar*>(desplazada.data()) + 10);
    const struct {
        const char* nombre;
        QByteArray bytes;
    } malos[] = {
        {"jpeg", BytesJpeg(Qt::blue)},
        {"texto", QByteArray("no es una imagen")},
        {"vacio", QByteArray()},
        {"truncado", bmp.left(30)},
        {"enorme", enorme},
        {"solo la firma", QByteArray("BM")},
        {"datos cortados", bmp.left(bmp.size() - 8)},
        {"datos pasado el final", desplazada},
        {"texto que empieza por BM", QByteArray("BMW 320: revisar la ducha del segundo piso y el lavamanos.")},
    };
    for (const auto& m : malos) EXPECT_TRUE(DecodifiqueFoto(m.bytes).isNull()) << m.nombre;
}

// A large picture stored whole decodes: the toolkit's own memory limit does
// not stand below the program's maximum.
TEST(FotosCatalogo, APictureOfThirtySixMegapixelsDecodes) {
    const int lado = 6000;
    const QByteArray bmp = BmpUniforme(lado, lado, 16);
    EXPECT_EQ(DecodifiqueFoto(bmp).size(), QSize(lado, lado));
}

TEST(FotosCatalogo, TheCacheDecodesEachPictureOnceAndAgainOnlyWhenItChanges) {
    CacheFotos cache;
    const QByteArray rojo = BytesBmp(Qt::red);
    QByteArray copia(rojo.constData(), rojo.size());   // equal bytes, another buffer (a new reading)
    EXPECT_FALSE(cache.Foto(7, rojo).isNull());
    EXPECT_FALSE(cache.Foto(7, rojo).isNull());
    EXPECT_FALSE(cache.Foto(7, copia).isNull());
    EXPECT_EQ(cache.Decodificadas(), 1);
    const QImage azul = cache.Foto(7, BytesBmp(Qt::blue));
    EXPECT_EQ(cache.Decodificadas(), 2);
    EXPECT_EQ(azul.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(cache.Foto(8, "basura").isNull());   // a bad picture is kept as none
    cache.Olvidar(7);
    cache.Foto(7, copia);
    EXPECT_EQ(cache.Decodificadas(), 4);
}

// The catalogue's pictures are kept under the one bound of the decoded
// pictures: entries shown in turn drop the least recently shown, whose
// image is no longer held by anyone, and showing it again decodes it anew
// to the same points.
TEST(FotosCatalogo, PicturesShownInTurnStayWithinTheBoundAndComeBackWhole) {
    ImagenesRecordadas::Olvidar();
    const QImage muestra = [] {
        QImage i(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x) i.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) & 255));
        return i;
    }();
    const qint64 porFoto = muestra.sizeInBytes();
    const qint64 antes = ImagenesRecordadas::FijeLimite(3 * porFoto);   // room for three
    CacheFotos cache;
    std::vector<QByteArray> bytes;
    for (int k = 0; k < 8; ++k) {
        QImage i = muestra;
        i.setPixel(0, 0, qRgb(k, k, k));   // eight entries, eight pictures
        bytes.push_back(CodifiqueBmp(i));
    }
    qint64 primera = 0;
    for (int k = 0; k < 8; ++k) {
        const QImage i = cache.Foto(k + 1, bytes[static_cast<std::size_t>(k)]);
        ASSERT_FALSE(i.isNull()) << k;
        if (k == 0) primera = i.cacheKey();
        EXPECT_LE(ImagenesRecordadas::Bytes(), 3 * porFoto) << k;
    }
    EXPECT_EQ(cache.Decodificadas(), 8);
    // Entry 1 was dropped: shown again it is decoded again, point for point.
    const QImage otraVez = cache.Foto(1, bytes[0]);
    EXPECT_EQ(cache.Decodificadas(), 9);
    EXPECT_NE(otraVez.cacheKey(), primera);
    QImage esperada = muestra;
    esperada.setPixel(0, 0, qRgb(0, 0, 0));
    EXPECT_EQ(otraVez, esperada);
    // The most recent ones are still kept: no decoding.
    EXPECT_EQ(cache.Foto(8, bytes[7]).pixel(0, 0), qRgb(7, 7, 7));
    EXPECT_EQ(cache.Decodificadas(), 9);
    ImagenesRecordadas::FijeLimite(antes);
    ImagenesRecordadas::Olvidar();
}
