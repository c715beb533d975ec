// The decoding rule of stored pictures: BMP bytes are checked against their
// headers, JPEG bytes for their end marker and the decoder's reports of
// corrupt data; other pictures decode as they stand.
#include "platform/DecodificacionImagen.h"

#include "ImagenesPrueba.h"

#include <QBuffer>
#include <QTemporaryFile>
#include <QtEndian>

#include <cstring>
#include <vector>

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

// The kinds of plain BMP rows other programs and the toolkit's own writer
// make, beside the 24 bits a point the program writes itself.
struct Forma {
    const char* nombre;
    pruebas::FormaBmp forma;
};
std::vector<Forma> FormasPlanas() {
    using pruebas::Forma;
    return {
        {"32 mascaras comunes", Forma(32, 40, true, {0xff0000, 0xff00, 0xff}, false)},
        {"32 mascaras de 10 bits", Forma(32, 40, true, {0x3ff00000, 0xffc00, 0x3ff}, true)},
        {"32 mascaras en otro orden", Forma(32, 40, true, {0xff, 0xff000000, 0xff00}, false)},
        {"32 v4 mascaras con alfa", Forma(32, 108, true, {0xff0000, 0xff00, 0xff, 0xff000000}, false)},
        {"32 v5 mascaras con alfa de arriba abajo", Forma(32, 124, true, {0xff000000, 0xff0000, 0xff00, 0xff}, true)},
        {"32 v5 mascaras sin alfa", Forma(32, 124, true, {0xff0000, 0xff00, 0xff, 0}, false)},
        {"32 v5 sin mascaras con alfa", Forma(32, 124, false, {0, 0, 0, 0xff000000}, false)},
        {"32 v4 sin mascaras", Forma(32, 108, false, {0, 0, 0, 0}, true)},
        {"24 v5", Forma(24, 124, false, {0, 0, 0, 0}, false)},
        {"16 sin mascaras", Forma(16, 40, false, {}, false)},
        {"16 mascaras 565 de arriba abajo", Forma(16, 40, true, {0xf800, 0x07e0, 0x001f}, true)},
        {"16 v4 mascaras 4444 con alfa", Forma(16, 108, true, {0x0f00, 0x00f0, 0x000f, 0xf000}, false)},
        {"8 bits", Forma(8, 40, false, {}, false)},
        {"8 bits 100 colores de arriba abajo", Forma(8, 40, false, {}, true, 100)},
        {"8 bits v5", Forma(8, 124, false, {}, false, 20)},
        {"4 bits", Forma(4, 40, false, {}, false)},
        {"4 bits 5 colores de arriba abajo", Forma(4, 40, false, {}, true, 5)},
        {"4 bits 20 colores", Forma(4, 40, false, {}, false, 20)},
        {"1 bit 4 colores", Forma(1, 40, false, {}, false, 4)},
        {"1 bit", Forma(1, 40, false, {}, false)},
        {"1 bit de arriba abajo", Forma(1, 40, false, {}, true)},
    };
}

// A picture of two colours, the lighter first (the toolkit keeps it so).
QImage DosColores(int ancho, int alto) {
    QImage i(ancho, alto, QImage::Format_Mono);
    i.setColorTable({qRgb(250, 250, 240), qRgb(10, 20, 30)});
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) i.setPixel(x, y, (x * y + x / 3) % 3 == 0 ? 1 : 0);
    return i;
}

// The bytes a BMP's reader is given a piece at a time, counted.
struct Tramos {
    QByteArray bytes;
    qint64 leidos = 0;
    LectorTramos Lector() {
        return [this](qint64 desde, qint64 n, char* destino) {
            if (desde < 0 || desde + n > bytes.size()) return false;
            std::memcpy(destino, bytes.constData() + desde, static_cast<std::size_t>(n));
            leidos += n;
            return true;
        };
    }
};

}  // namespace

// Every kind of plain rows is decoded here, held whole, read a row at a
// time where it is stored or from a picture file, to the toolkit's own image of the same bytes: the same format, palette
// and points (masks widened as it widens them, alpha only where it counts,
// odd widths and their padding, either row order), including the pictures
// of a palette, of grey levels or of two colours the program hands to the
// toolkit's writer.
TEST(DecodificacionImagen, EveryPlainKindDecodesToTheToolkitsOwnImage) {
    ImagenesRecordadas::Olvidar();
    std::vector<Forma> formas = FormasPlanas();
    for (const int ancho : {1, 2, 3, 5, 37}) {
        SCOPED_TRACE(::testing::Message() << "ancho " << ancho);
        const QImage base = Degradado(ancho, 7);
        std::vector<std::pair<std::string, QByteArray>> casos;
        for (const Forma& f : formas) casos.emplace_back(f.nombre, pruebas::BmpDeForma(base, f.forma));
        casos.emplace_back("grises del programa", CodifiqueBmp(base.convertToFormat(QImage::Format_Grayscale8)));
        casos.emplace_back("paleta del programa", CodifiqueBmp(base.convertToFormat(QImage::Format_Indexed8)));
        casos.emplace_back("pocos colores del programa",
                           CodifiqueBmp(base.convertToFormat(QImage::Format_Indexed8, {qRgb(0, 0, 0), qRgb(200, 10, 10),
                                                                                       qRgb(10, 200, 10)})));
        casos.emplace_back("dos colores del programa", CodifiqueBmp(DosColores(ancho, 7)));
        casos.emplace_back("dos colores oscuro primero",
                           CodifiqueBmp(DosColores(ancho, 7).convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)})));
        for (const auto& [nombre, bytes] : casos) {
            SCOPED_TRACE(nombre);
            ASSERT_TRUE(LeidaPorFilas(bytes.left(LargoCabecerasBmp), bytes.size()));
            const QImage delToolkit = QImage::fromData(bytes, "BMP");
            ASSERT_FALSE(delToolkit.isNull());
            QString error;
            const QImage enMemoria = LeaImagenGuardada(bytes, &error);
            Tramos t{bytes};
            const QImage porFilas = LeaImagenGuardadaPorTramos(t.Lector(), bytes.size(), QSize(), true, &error);
            QTemporaryFile archivo;
            ASSERT_TRUE(archivo.open());
            ASSERT_EQ(archivo.write(bytes), bytes.size());
            ASSERT_TRUE(archivo.seek(0));
            const QImage deArchivo = LeaBmp(archivo, &error);
            for (const auto& [via, leida] : {std::pair{"en memoria", enMemoria}, std::pair{"por filas", porFilas},
                                             std::pair{"de un archivo", deArchivo}}) {
                SCOPED_TRACE(via);
                ASSERT_FALSE(leida.isNull()) << error.toStdString();
                EXPECT_EQ(leida.format(), delToolkit.format());
                EXPECT_EQ(leida.colorTable(), delToolkit.colorTable());
                EXPECT_EQ(leida.dotsPerMeterX(), delToolkit.dotsPerMeterX());
                // Point by point as the toolkit gives them, then its own comparison.
                for (int y = 0; y < leida.height(); ++y)
                    for (int x = 0; x < leida.width(); ++x)
                        ASSERT_EQ(leida.pixel(x, y), delToolkit.pixel(x, y)) << "punto " << x << "," << y;
                EXPECT_EQ(leida, delToolkit);
            }
        }
    }
    ImagenesRecordadas::Olvidar();
}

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

namespace {

// `img` in `formato`, with a resolution of its own and, where it has one,
// points of every transparency.
QImage EnFormato(int w, int h, QImage::Format formato) {
    QImage base(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) base.setPixel(x, y, qRgba(x * 37 % 256, y * 53 % 256, (x * y) % 256, (x + y) * 29 % 256));
    QImage img = base.convertToFormat(formato);
    img.setDotsPerMeterX(3937);
    img.setDotsPerMeterY(2000);
    return img;
}

}  // namespace

// The stored form of a picture is the toolkit writer's BMP, byte for byte,
// whatever the picture's format and width (rows padded to four bytes).
TEST(DecodificacionImagen, PicturesAreStoredAsTheToolkitWritesThem) {
    const QImage::Format formatos[] = {QImage::Format_RGB32,     QImage::Format_ARGB32,
                                       QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                       QImage::Format_RGB16,     QImage::Format_Indexed8,
                                       QImage::Format_Grayscale8, QImage::Format_Mono};
    for (QImage::Format f : formatos) {
        for (int ancho : {1, 2, 3, 4, 5, 13}) {
            const QImage img = EnFormato(ancho, 7, f);
            SCOPED_TRACE(testing::Message() << "formato " << f << ", ancho " << ancho);
            EXPECT_EQ(CodifiqueBmp(img), Bytes(img, "BMP"));
        }
    }
    QImage sinResolucion = EnFormato(6, 3, QImage::Format_RGB32);
    sinResolucion.setDotsPerMeterX(0);
    EXPECT_EQ(CodifiqueBmp(sinResolucion), Bytes(sinResolucion, "BMP"));
    EXPECT_TRUE(CodifiqueBmp(QImage()).isEmpty());
}

// Stored BMP bytes decode to the image the toolkit's reader gives, the
// plain 24-bit rows this program writes (bottom-up or top-down) and every
// other kind alike.
TEST(DecodificacionImagen, StoredBmpDecodesAsTheToolkitReadsIt) {
    std::vector<std::pair<std::string, QByteArray>> casos;
    for (int ancho : {1, 2, 3, 5, 64})
        casos.push_back({"24 bits, ancho " + std::to_string(ancho), Bytes(EnFormato(ancho, 9, QImage::Format_RGB32), "BMP")});
    QByteArray invertida = Bytes(EnFormato(5, 4, QImage::Format_RGB32), "BMP");
    qToLittleEndian<qint32>(-4, invertida.data() + 22);   // rows top-down
    casos.push_back({"24 bits de arriba abajo", invertida});
    for (int ancho : {1, 3, 64})
        casos.push_back({"32 bits, ancho " + std::to_string(ancho), pruebas::Bmp32(EnFormato(ancho, 9, QImage::Format_RGB32))});
    casos.push_back({"32 bits de arriba abajo", pruebas::Bmp32(EnFormato(5, 4, QImage::Format_RGB32), true)});
    casos.push_back({"8 bits", Bytes(EnFormato(7, 5, QImage::Format_Indexed8), "BMP")});
    casos.push_back({"1 bit", Bytes(EnFormato(9, 3, QImage::Format_Mono), "BMP")});
    for (const auto& [nombre, bytes] : casos) {
        SCOPED_TRACE(nombre);
        const QImage toolkit = QImage::fromData(bytes, "BMP");
        ASSERT_FALSE(toolkit.isNull());
        QString error;
        const QImage leida = LeaBmp(bytes, &error);
        EXPECT_EQ(leida, toolkit);
        EXPECT_EQ(leida.format(), toolkit.format());
        EXPECT_EQ(leida.dotsPerMeterX(), toolkit.dotsPerMeterX());
        EXPECT_EQ(leida.dotsPerMeterY(), toolkit.dotsPerMeterY());
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        EXPECT_EQ(LeaBmp(b, &error), toolkit);
    }
}

// A stored picture about to be written into a file is written as the BMP
// writer makes its image, byte for byte: bytes already in that form are
// handed over as they stand (the same buffer, nothing encoded), any other
// form of BMP is encoded anew.
TEST(DecodificacionImagen, AStoredPictureIsWrittenAsTheWriterMakesItsImage) {
    struct Caso {
        std::string nombre;
        QByteArray bytes;
        bool tal;   // handed over as it stands
    };
    std::vector<Caso> casos;
    for (int ancho : {1, 2, 3, 4, 5, 64})
        casos.push_back({"written here, ancho " + std::to_string(ancho), CodifiqueBmp(EnFormato(ancho, 9, QImage::Format_RGB32)), true});
    casos.push_back({"the toolkit's 24 bits", Bytes(EnFormato(6, 4, QImage::Format_RGB32), "BMP"), true});
    QByteArray invertida = CodifiqueBmp(EnFormato(5, 4, QImage::Format_RGB32));
    qToLittleEndian<qint32>(-4, invertida.data() + 22);   // rows top-down
    casos.push_back({"24 bits top-down", invertida, false});
    QByteArray relleno = CodifiqueBmp(EnFormato(5, 3, QImage::Format_RGB32));
    relleno[54 + 16 + 15] = '\x7f';   // the padding byte of the second row
    casos.push_back({"padding that is not zero", relleno, false});
    QByteArray sinResolucion = CodifiqueBmp(EnFormato(4, 4, QImage::Format_RGB32));
    qToLittleEndian<qint32>(0, sinResolucion.data() + 38);
    casos.push_back({"no resolution in the headers", sinResolucion, false});
    QByteArray otraResolucion = CodifiqueBmp(EnFormato(4, 4, QImage::Format_RGB32));
    qToLittleEndian<qint32>(5000, otraResolucion.data() + 42);
    casos.push_back({"another resolution", otraResolucion, true});
    casos.push_back({"8 bits", Bytes(EnFormato(7, 5, QImage::Format_Indexed8), "BMP"), false});
    casos.push_back({"1 bit", Bytes(EnFormato(9, 3, QImage::Format_Mono), "BMP"), false});
    casos.push_back({"8-bit run lengths", BmpRle(), false});
    QByteArray largo = CodifiqueBmp(EnFormato(3, 3, QImage::Format_RGB32));
    casos.push_back({"bytes past the pixels", largo + QByteArray(8, '\0'), false});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QImage imagen = LeaBmp(c.bytes, nullptr);
        ASSERT_FALSE(imagen.isNull());
        const FotoGuardada foto(c.bytes);
        ImagenesRecordadas::Olvidar();
        const int decodificadas = ImagenesRecordadas::Decodificadas();
        const FotoGuardada escrita = ComoCodifiqueBmp(foto);
        if (c.tal) {
            EXPECT_EQ(ImagenesRecordadas::Decodificadas(), decodificadas) << "decoded to be handed over";
        }
        EXPECT_EQ(escrita.Bytes(), CodifiqueBmp(imagen)) << "not what the writer makes of the picture";
        EXPECT_EQ(escrita.Bytes().constData() == c.bytes.constData(), c.tal);
        EXPECT_EQ(escrita.Imagen(), imagen);
    }
    EXPECT_TRUE(ComoCodifiqueBmp(FotoGuardada()).Vacia());
    EXPECT_TRUE(ComoCodifiqueBmp(FotoGuardada(QByteArray("BM no es una imagen"))).Vacia());
}

// A stored picture is decoded once per run: the same bytes read again (a
// new reading of the field, another screen, the other rule) give the image
// kept, and a refusal is remembered with its reason.
TEST(DecodificacionImagen, StoredPicturesAreDecodedOncePerRun) {
    ImagenesRecordadas::Olvidar();
    const QByteArray bytes = Bytes(Degradado(31, 17), "BMP");
    const int antes = ImagenesRecordadas::Decodificadas();
    const QImage primera = LeaBmp(bytes, nullptr);
    const QByteArray copia(bytes.constData(), bytes.size());   // other memory, same content
    const QImage segunda = LeaBmp(copia, nullptr);
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, 1);
    EXPECT_EQ(segunda, primera);
    EXPECT_EQ(segunda.constBits(), primera.constBits());   // the very image kept

    QByteArray otra = copia;
    otra[54] = static_cast<char>(otra[54] ^ 1);   // the first point differs
    EXPECT_NE(LeaBmp(otra, nullptr), primera);
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, 2);

    EXPECT_EQ(LeaImagenGuardada(copia, nullptr), primera);
    LeaImagenGuardada(bytes, nullptr);
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, 3);

    const QByteArray cortada = bytes.left(bytes.size() - 50);
    QString error1, error2;
    EXPECT_TRUE(LeaBmp(cortada, &error1).isNull());
    EXPECT_TRUE(LeaBmp(QByteArray(cortada), &error2).isNull());
    EXPECT_EQ(error1, TextoImagenDanada());
    EXPECT_EQ(error2, TextoImagenDanada());
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, 4);
}

// The pictures kept are bounded: the least recently asked for goes first.
TEST(DecodificacionImagen, PicturesKeptAreBounded) {
    ImagenesRecordadas::Olvidar();
    // Pictures of 64 MB decoded: ten of them exceed what is kept.
    const int lado = 4096;
    QImage base(lado, lado, QImage::Format_RGB32);
    const int antes = ImagenesRecordadas::Decodificadas();
    QByteArray primera;
    for (int k = 0; k < 10; ++k) {
        base.fill(qRgb(k * 20, 0, 0));
        const QByteArray b = CodifiqueBmp(base);
        if (k == 0) primera = b;
        ASSERT_FALSE(LeaBmp(b, nullptr).isNull());
        LeaBmp(primera, nullptr);   // kept in use: never the one dropped
    }
    EXPECT_LE(static_cast<qint64>(ImagenesRecordadas::Guardadas()) * lado * lado * 4, MemoriaImagenesRecordadas);
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, 10);
    ImagenesRecordadas::Olvidar();
}

// A report's picture field keeps the fitted image itself: a picture of few
// points is decoded whole for it, fitted and let go, nothing of it kept
// among the remembered pictures; one already kept whole is fitted from it,
// nothing decoded.  The fitted image is the one fitted from the kept whole.
TEST(DecodificacionImagen, AReportsSmallPictureIsFittedAndNotKeptWhole) {
    ImagenesRecordadas::Olvidar();
    const QByteArray bytes = Bytes(Degradado(320, 240), "BMP");
    const int antes = ImagenesRecordadas::Decodificadas();
    const QImage ajustada = LeaImagenGuardadaReducida(bytes, QSize(80, 80), nullptr);
    EXPECT_EQ(ajustada.size(), QSize(80, 60));
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, 1);
    EXPECT_EQ(ImagenesRecordadas::Guardadas(), 0);
    EXPECT_EQ(ImagenesRecordadas::Bytes(), 0);
    // Kept whole by a screen: fitted from it, the same image.
    LeaImagenGuardada(bytes, nullptr);
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, 2);
    EXPECT_EQ(LeaImagenGuardadaReducida(bytes, QSize(80, 80), nullptr), ajustada);
    EXPECT_EQ(ImagenesRecordadas::Decodificadas() - antes, 2);
    // A refusal is said as before.
    QString error;
    EXPECT_TRUE(LeaImagenGuardadaReducida(bytes.left(bytes.size() - 50), QSize(80, 80), &error).isNull());
    EXPECT_EQ(error, TextoImagenDanada());
    ImagenesRecordadas::Olvidar();
}

// A stored picture read a piece at a time where it lies: a BMP of plain
// rows (of any kind: 24 or 32 bits, under colour masks, of 16 bits, under
// a palette; either row order) drawn small is read row by row,
// only the rows its reduction takes, and gives the image the same rule
// gives for its bytes in memory; read whole it is the toolkit's image.
// Either way its progress moves every few rows, forward only, to its end.
TEST(DecodificacionImagen, APlainPictureIsReadRowByRowTellingItsProgress) {
    const QImage base = Degradado(1200, 900);
    struct Caso {
        const char* nombre;
        QByteArray bytes;
    };
    std::vector<Caso> casos = {{"24 bits", CodifiqueBmp(base)},
                               {"32 bits", pruebas::Bmp32(base)},
                               {"32 bits de arriba abajo", pruebas::Bmp32(base, true)}};
    for (const Forma& f : FormasPlanas()) casos.push_back({f.nombre, pruebas::BmpDeForma(base, f.forma)});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_TRUE(LeidaPorFilas(c.bytes.left(LargoCabecerasBmp), c.bytes.size()));
        for (const QSize caja : {QSize(60, 45), QSize()}) {
            SCOPED_TRACE(caja.isValid() ? "reducida" : "entera");
            qint64 leidos = 0;
            const LectorTramos leer = [&](qint64 desde, qint64 n, char* destino) {
                if (desde < 0 || desde + n > c.bytes.size()) return false;
                std::memcpy(destino, c.bytes.constData() + desde, static_cast<std::size_t>(n));
                leidos += n;
                return true;
            };
            std::vector<qint64> avances;
            qint64 total = 0;
            bool atras = false;
            const AvisoProgreso aviso = [&](qint64 hecho, qint64 de) {
                ASSERT_GT(de, 0);
                // As parts of a million, whatever the unit.
                const qint64 parte = hecho * 1000000 / de;
                if (!avances.empty() && parte < avances.back()) atras = true;
                if (avances.empty() || parte != avances.back()) avances.push_back(parte);
                total = de;
            };
            QString error;
            const QImage leida = LeaImagenGuardadaPorTramos(leer, c.bytes.size(), caja, true, &error, aviso);
            ASSERT_FALSE(leida.isNull()) << error.toStdString();
            if (caja.isValid()) {
                EXPECT_EQ(leida, LeaImagenGuardadaReducida(c.bytes, caja, nullptr));
                EXPECT_EQ(leida.size(), QSize(60, 45));
                // Nine hundred rows reduced by 10: ninety rows read.
                EXPECT_LE(leidos, c.bytes.size() / 8) << "bytes leidos " << leidos << " de " << c.bytes.size();
                EXPECT_GE(avances.size(), 90u / 8) << "avances distintos";
            } else {
                EXPECT_EQ(leida, QImage::fromData(c.bytes, "BMP"));
                // One every 256 rows as they are decoded, besides the start and the end.
                EXPECT_GE(avances.size(), 900u / 256 + 2) << "avances distintos";
            }
            EXPECT_FALSE(atras);
            ASSERT_FALSE(avances.empty());
            EXPECT_EQ(avances.back(), 1000000);
        }
    }
}

// A piece that cannot be read, a picture cut short or one that is no BMP
// under the rule of stored BMPs is refused with its reason.
TEST(DecodificacionImagen, APictureReadByPiecesIsRefusedWithItsReason) {
    const QByteArray bytes = pruebas::Bmp32(Degradado(300, 200));
    struct Caso {
        const char* nombre;
        qint64 largo;
        qint64 fallaDesde;   // pieces from this offset cannot be read
        bool soloBmp;
        QString motivo;
    };
    const Caso casos[] = {
        {"falla la lectura", bytes.size(), bytes.size() / 2, true, TextoImagenDanada()},
        {"cortada", bytes.size() - 100, bytes.size(), true, TextoImagenDanada()},
        {"no es bmp", 0, bytes.size(), true, TextoNoEsImagenBmp()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray fuente = c.largo == 0 ? QByteArray(4000, 'x') : bytes.left(c.largo);
        const LectorTramos leer = [&](qint64 desde, qint64 n, char* destino) {
            if (desde + n > c.fallaDesde || desde + n > fuente.size()) return false;
            std::memcpy(destino, fuente.constData() + desde, static_cast<std::size_t>(n));
            return true;
        };
        QString error;
        EXPECT_TRUE(LeaImagenGuardadaPorTramos(leer, fuente.size(), QSize(30, 20), c.soloBmp, &error).isNull());
        EXPECT_EQ(error, c.motivo) << error.toStdString();
    }
}

// Room made for a picture larger than the bound by itself leaves nothing
// kept: what is kept and the picture in flight stay within one bound.
TEST(DecodificacionImagen, RoomForAPictureLargerThanTheBoundDropsEveryKeptPicture) {
    ImagenesRecordadas::Olvidar();
    const qint64 antes = ImagenesRecordadas::FijeLimite(1024 * 1024);
    ASSERT_FALSE(LeaBmp(CodifiqueBmp(Degradado(200, 200)), nullptr).isNull());
    ASSERT_EQ(ImagenesRecordadas::Guardadas(), 1);
    ImagenesRecordadas::HagaLugar(2 * 1024 * 1024);
    EXPECT_EQ(ImagenesRecordadas::Guardadas(), 0) << "bytes guardados " << ImagenesRecordadas::Bytes();
    ImagenesRecordadas::FijeLimite(antes);
    ImagenesRecordadas::Olvidar();
}
