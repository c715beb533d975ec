// The decoding rule of stored pictures: BMP bytes are checked against their
// headers, JPEG bytes for their end marker and the decoder's reports of
// corrupt data; other pictures decode as they stand.
#include "platform/DecodificacionImagen.h"

#include "ImagenesPrueba.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace orv;
using orv::pruebas::Bytes;
using orv::pruebas::Degradado;

namespace {

// An 8-bit run-length BMP of 6 x 6 points, each row one run of colour 1.
QByteArray BmpRle() {
    QByteArray b = orv::pruebas::CabeceraBmpRle8(6, 6);
    b.append(QByteArray(4 * 256, '\x40'));
    for (int fila = 0; fila < 6; ++fila) b.append(QByteArray("\x06\x01\x00\x00", 4));
    b.append(QByteArray("\x00\x01", 2));
    return b;
}

}  // namespace

TEST(DecodificacionImagen, StoredPicturesFollowTheRuleOfTheirFormat) {
    const QByteArray bmp = Bytes(Degradado(60, 40), "BMP");
    QByteArray desplazada = bmp;   // the pixel data said to start past the end
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size() + 10), desplazada.data() + 10);
    const QByteArray rle = BmpRle();
    const QByteArray jpg = Bytes(Degradado(200, 150), "JPG");
    const struct {
        const char* nombre;
        QByteArray bytes;
        QSize tamano;   // empty: refused with `razon`
        QString razon;
    } casos[] = {
        {"bmp", bmp, QSize(60, 40), {}},
        {"bmp cortada", bmp.left(bmp.size() - 100), {}, TextoImagenDanada()},
        {"bmp desplazada", desplazada, {}, TextoImagenDanada()},
        {"rle", rle, QSize(6, 6), {}},
        {"rle cortada", rle.left(rle.size() - 2 - 4 * 3), {}, TextoImagenDanada()},
        {"bm sin cabecera", QByteArray("BM basura"), {}, TextoNoEsImagenBmp()},
        {"jpg", jpg, QSize(200, 150), {}},
        {"jpg corrupta", jpg.left(jpg.size() / 2) + QByteArray("\xFF\xD9", 2), {}, TextoImagenDanada()},
        {"jpg cortada", jpg.left(jpg.size() / 2), {}, TextoJpegIncompleta()},
        {"png", Bytes(Degradado(30, 20), "PNG"), QSize(30, 20), {}},
        {"texto", QByteArray("no es una imagen"), {}, TextoImagenDanada()},
    };
    for (const auto& c : casos) {
        QString error;
        const QImage imagen = LeaImagenGuardada(c.bytes, &error);
        EXPECT_EQ(imagen.isNull(), c.tamano.isEmpty()) << c.nombre;
        if (!imagen.isNull()) {
            EXPECT_EQ(imagen.size(), c.tamano) << c.nombre;
        }
        EXPECT_EQ(error, c.razon) << c.nombre;
    }
    // The whole picture, to its last row.
    EXPECT_EQ(LeaImagenGuardada(bmp, nullptr).pixel(59, 39), Degradado(60, 40).pixel(59, 39));
}

// The kind of picture is judged from the device's current position, which
// it keeps for the reader that follows.
TEST(DecodificacionImagen, TheFormatIsJudgedByContentAndThePositionKept) {
    const QByteArray jpg = Bytes(Degradado(20, 10), "JPG");
    const struct {
        QByteArray bytes;
        FormatoImagen formato;
    } casos[] = {
        {Bytes(Degradado(20, 10), "BMP"), FormatoImagen::Bmp},
        {QByteArray("BM"), FormatoImagen::Bmp},
        {jpg, FormatoImagen::Jpeg},
        {Bytes(Degradado(20, 10), "PNG"), FormatoImagen::Otro},
        {QByteArray(), FormatoImagen::Otro},
    };
    for (const auto& c : casos) {
        QBuffer origen;
        origen.setData(QByteArray("xyz") + c.bytes);
        ASSERT_TRUE(origen.open(QIODevice::ReadOnly));
        ASSERT_TRUE(origen.seek(3));
        EXPECT_EQ(FormatoDe(origen), c.formato) << c.bytes.left(8).toHex().toStdString();
        EXPECT_EQ(origen.pos(), 3);
    }
    QBuffer origen;
    origen.setData(QByteArray("xyz") + jpg);
    ASSERT_TRUE(origen.open(QIODevice::ReadOnly));
    origen.seek(3);
    QString error;
    EXPECT_EQ(LeaJpeg(origen, &error).size(), QSize(20, 10)) << error.toStdString();
}
