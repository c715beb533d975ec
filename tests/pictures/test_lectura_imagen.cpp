// Picture files for a capture and the remembered folder of the last capture.
#include "pictures/CaminoImagen.h"
#include "pictures/LecturaImagen.h"

#include "BmpPrueba.h"
#include "ImagenesPrueba.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <utility>

using namespace orv;
using orv::pruebas::BmpUniforme;
using orv::pruebas::Bytes;
using orv::pruebas::Degradado;

namespace {

QString Escriba(const QTemporaryDir& dir, const QString& nombre, const QByteArray& bytes) {
    const QString r = dir.filePath(nombre);
    QFile f(r);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return r;
}

}  // namespace

TEST(LecturaImagen, EveryOfferedExtensionLoadsInAnyCase) {
    QTemporaryDir dir;
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    for (const char* nombre : {"a.bmp", "b.BMP", "c.Bmp"}) {
        QString error;
        EXPECT_EQ(LeaImagenArchivo(Escriba(dir, nombre, Bytes(img, "BMP")), &error).size(), QSize(30, 20)) << nombre;
        EXPECT_TRUE(ExtensionDeImagen(nombre));
    }
    for (const char* nombre : {"d.jpg", "e.JPG", "f.jpeg", "g.JPEG"}) {
        QString error;
        EXPECT_EQ(LeaImagenArchivo(Escriba(dir, nombre, Bytes(img, "JPG")), &error).size(), QSize(30, 20))
            << nombre << " " << error.toStdString();
        EXPECT_TRUE(ExtensionDeImagen(nombre));
    }
    for (const char* nombre : {"h.png", "i.gif", "j", "k.bmp.txt"}) EXPECT_FALSE(ExtensionDeImagen(nombre)) << nombre;
}

TEST(LecturaImagen, BadFilesAreRefusedWithTheirReason) {
    QTemporaryDir dir;
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QByteArray jpg = Bytes(img, "JPG");
    QByteArray enorme = Bytes(QImage(8, 8, QImage::Format_RGB32), "BMP");   // header: 20000 x 20000
    qToLittleEndian<qint32>(20000, enorme.data() + 18);
    qToLittleEndian<qint32>(20000, enorme.data() + 22);
    const struct {
        const char* nombre;
        QByteArray bytes;
        const char* razon;
    } casos[] = {
        {"texto.jpg", QByteArray("esto no es una imagen"), "no es una imagen BMP o JPG"},
        {"png.bmp", Bytes(img, "PNG"), "no es una imagen BMP o JPG"},
        {"cortada.jpg", jpg.left(jpg.size() / 2), "incompleta"},
        {"enorme.bmp", enorme, "demasiado grande: 20000 x 20000"},
    };
    for (const auto& c : casos) {
        QString error;
        EXPECT_TRUE(LeaImagenArchivo(Escriba(dir, c.nombre, c.bytes), &error).isNull()) << c.nombre;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.razon))) << c.nombre << ": " << error.toStdString();
    }
    QString error;
    EXPECT_TRUE(LeaImagenArchivo(dir.filePath("no-existe.bmp"), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

// A damaged BMP is refused with the same message by the file reader and by
// the rule the catalogue's decoder follows; a text that starts with "BM" is
// not a BMP picture; a JPEG the decoder finds corrupt is refused.
TEST(LecturaImagen, DamagedPicturesAreRefusedAsDamaged) {
    QTemporaryDir dir;
    const QByteArray bmp = Bytes(Degradado(60, 40), "BMP");
    QByteArray desplazada = bmp;   // the pixel data said to start past the end
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size() + 10), desplazada.data() + 10);
    QByteArray sinPlanos = bmp;
    qToLittleEndian<quint16>(0, sinPlanos.data() + 26);
    const QByteArray jpg = Bytes(Degradado(200, 150), "JPG");
    const struct {
        const char* nombre;
        QByteArray bytes;
        QString razon;
        EstadoBmp estado;
    } casos[] = {
        {"cortada.bmp", bmp.left(bmp.size() - 100), TextoImagenDanada(), EstadoBmp::Danado},
        {"sin-datos.bmp", bmp.left(54), TextoImagenDanada(), EstadoBmp::Danado},
        {"desplazada.bmp", desplazada, TextoImagenDanada(), EstadoBmp::Danado},
        {"sin-planos.bmp", sinPlanos, TextoImagenDanada(), EstadoBmp::Danado},
        {"cabecera-corta.bmp", bmp.left(30), TextoImagenDanada(), EstadoBmp::Danado},
        {"nota.bmp", QByteArray("BMW 320, nota de la visita del martes: revisar la ducha del segundo piso.\n"),
         TextoNoEsImagenBmp(), EstadoBmp::NoEsBmp},
        {"firma.bmp", QByteArray("BM"), TextoNoEsImagenBmp(), EstadoBmp::NoEsBmp},
        {"corrupta.jpg", jpg.left(jpg.size() / 2) + QByteArray("\xFF\xD9", 2), TextoImagenDanada(), EstadoBmp::NoEsBmp},
    };
    for (const auto& c : casos) {
        QString error;
        EXPECT_TRUE(LeaImagenArchivo(Escriba(dir, c.nombre, c.bytes), &error).isNull()) << c.nombre;
        EXPECT_EQ(error, c.razon) << c.nombre;
        EXPECT_EQ(RevisarBmp(c.bytes.left(LargoCabecerasBmp), c.bytes.size()).Estado, c.estado) << c.nombre;
    }
    // The whole files read, to the last row.
    QString error;
    const QImage entera = LeaImagenArchivo(Escriba(dir, "entera.bmp", bmp), &error);
    ASSERT_EQ(entera.size(), QSize(60, 40)) << error.toStdString();
    EXPECT_EQ(entera.pixel(59, 39), Degradado(60, 40).pixel(59, 39));
    EXPECT_EQ(RevisarBmp(bmp, bmp.size()).Estado, EstadoBmp::Valido);
    EXPECT_EQ(LeaImagenArchivo(Escriba(dir, "entera.jpg", jpg), &error).size(), QSize(200, 150)) << error.toStdString();
}

// The palette of an indexed picture and the colour masks after a plain
// information header come before the pixel data: a pixel offset that points
// into them makes the decoder read pixels as colours (a garbled picture), so
// the file is damaged.  The same pictures with the offset past them read.
TEST(LecturaImagen, APixelOffsetInsideThePaletteOrTheMasksIsDamaged) {
    QTemporaryDir dir;
    auto cabecera = [](int bits, quint32 compresion, quint32 inicio, int relleno) {
        QByteArray b(54, '\0');
        b[0] = 'B';
        b[1] = 'M';
        auto* p = reinterpret_cast<uchar*>(b.data());
        qToLittleEndian<quint32>(inicio, p + 10);
        qToLittleEndian<quint32>(40, p + 14);
        qToLittleEndian<qint32>(10, p + 18);
        qToLittleEndian<qint32>(10, p + 22);
        qToLittleEndian<quint16>(1, p + 26);
        qToLittleEndian<quint16>(static_cast<quint16>(bits), p + 28);
        qToLittleEndian<quint32>(compresion, p + 30);
        b.append(QByteArray(relleno, '\x21'));
        return b;
    };
    // 8 bits: a palette of 256 colours (1,024 bytes), then 10 rows of 12 bytes.
    QByteArray mascaras(12, '\0');
    qToLittleEndian<quint32>(0x00FF0000, mascaras.data());
    qToLittleEndian<quint32>(0x0000FF00, mascaras.data() + 4);
    qToLittleEndian<quint32>(0x000000FF, mascaras.data() + 8);
    const struct {
        const char* nombre;
        QByteArray bytes;
        bool valida;
    } casos[] = {
        {"paleta-entera.bmp", cabecera(8, 0, 54 + 1024, 1024 + 120), true},
        {"pixeles-en-la-paleta.bmp", cabecera(8, 0, 54 + 16, 1024 + 120), false},
        {"mascaras-enteras.bmp", cabecera(32, 3, 66, 0) + mascaras + QByteArray(400, '\x21'), true},
        {"pixeles-en-las-mascaras.bmp", cabecera(32, 3, 54, 0) + mascaras + QByteArray(400, '\x21'), false},
    };
    for (const auto& c : casos) {
        QString error;
        const QImage leida = LeaImagenArchivo(Escriba(dir, c.nombre, c.bytes), &error);
        if (c.valida) {
            EXPECT_EQ(leida.size(), QSize(10, 10)) << c.nombre << " " << error.toStdString();
        } else {
            EXPECT_TRUE(leida.isNull()) << c.nombre;
            EXPECT_EQ(error, TextoImagenDanada()) << c.nombre;
        }
        EXPECT_EQ(RevisarBmp(c.bytes.left(LargoCabecerasBmp), c.bytes.size()).Estado,
                  c.valida ? EstadoBmp::Valido : EstadoBmp::Danado)
            << c.nombre;
    }
}

// Run-length pixel data (8 bits a pixel, here with no stated data size)
// must reach their end-of-picture mark inside the file: a stream cut short
// is damaged, whichever reader meets it, not a picture whose missing rows
// take the first colour.
TEST(LecturaImagen, RunLengthDataCutShortAreDamaged) {
    QByteArray bmp = orv::pruebas::CabeceraBmpRle8(10, 10);
    for (int c = 0; c < 256; ++c) bmp.append(QByteArray::fromRawData("\x10\x20\xF0\x00", 4));
    bmp[54 + 4 * 7] = '\x05';   // colour 7 differs from colour 0
    for (int fila = 0; fila < 10; ++fila) bmp.append(QByteArray("\x0A\x07\x00\x00", 4));   // ten of colour 7, end of row
    bmp.append(QByteArray("\x00\x01", 2));                                               // end of picture
    const QByteArray cortada = bmp.left(bmp.size() - 2 - 4 * 6);                              // four rows left
    QTemporaryDir dir;
    QString error;
    const QImage entera = LeaImagenArchivo(Escriba(dir, "rle.bmp", bmp), &error);
    ASSERT_EQ(entera.size(), QSize(10, 10)) << error.toStdString();
    EXPECT_EQ(entera.pixel(0, 0), entera.pixel(9, 9));
    EXPECT_TRUE(LeaImagenArchivo(Escriba(dir, "rle-cortada.bmp", cortada), &error).isNull());
    EXPECT_EQ(error, TextoImagenDanada());
    QBuffer guardada;
    guardada.setData(cortada);
    ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
    error.clear();
    EXPECT_TRUE(LeaBmp(guardada, &error).isNull());
    EXPECT_EQ(error, TextoImagenDanada());
}

namespace {

// A JPEG with a colour-profile segment the toolkit finds invalid: reading
// it logs a warning (not the JPEG decoder's) in the middle of the read.
QByteArray ConPerfilInvalido(const QByteArray& jpg) {
    const QByteArray cuerpo = QByteArray("ICC_PROFILE", 11) + QByteArray(1, '\0') + QByteArray("\x01\x01", 2) +
                              QByteArray(200, '\x07');
    QByteArray largo(2, '\0');
    qToBigEndian<quint16>(static_cast<quint16>(cuerpo.size() + 2), largo.data());
    QByteArray r = jpg;
    r.insert(2, QByteArray("\xFF\xE2", 2) + largo + cuerpo);
    return r;
}

struct LecturaAnidada {
    static inline QString Ruta;
    static inline QSize Leida;
    static void Manejador(QtMsgType, const QMessageLogContext&, const QString&) {
        // The program's own log handler could show a picture: a read inside a read.
        if (Ruta.isEmpty()) return;
        const QString ruta = std::exchange(Ruta, QString());
        QString error;
        Leida = LeaImagenArchivo(ruta, &error).size();
    }
};

}  // namespace

// A picture read while another is being read (from the log handler that a
// warning of the first read reaches) leaves the outer read's check of
// corrupt data working and the program's log handler in place.
TEST(LecturaImagen, AReadInsideAReadKeepsTheCorruptCheckAndTheLogHandler) {
    QTemporaryDir dir;
    const QByteArray sana = Bytes(Degradado(64, 48), "JPG");
    const QByteArray jpg = Bytes(Degradado(200, 150), "JPG");
    const QByteArray corrupta = ConPerfilInvalido(jpg.left(jpg.size() / 2) + QByteArray("\xFF\xD9", 2));
    const QString interior = Escriba(dir, "interior.jpg", sana);
    const QtMessageHandler previo = qInstallMessageHandler(&LecturaAnidada::Manejador);
    LecturaAnidada::Ruta = interior;
    LecturaAnidada::Leida = QSize();
    QString error;
    const QImage exterior = LeaImagenArchivo(Escriba(dir, "corrupta.jpg", corrupta), &error);
    const QtMessageHandler despues = qInstallMessageHandler(previo);
    EXPECT_TRUE(LecturaAnidada::Ruta.isEmpty()) << "no warning reached the handler during the read";
    EXPECT_EQ(LecturaAnidada::Leida, QSize(64, 48));
    EXPECT_TRUE(exterior.isNull());
    EXPECT_EQ(error, TextoImagenDanada());
    EXPECT_EQ(despues, &LecturaAnidada::Manejador);
}

// Pictures up to the program's maximum decode (the toolkit's own memory
// limit is raised to what they need); above it the header is enough to
// refuse them.  Uniform pictures keep the files small.
TEST(LecturaImagen, PicturesUpToTheMaximumLoadAndLargerOnesAreTooLarge) {
    QTemporaryDir dir;
    QByteArray jpg;
    {
        QImage grande(7000, 7000, QImage::Format_RGB888);
        grande.fill(QColor(90, 140, 200));
        jpg = Bytes(grande, "JPG");
    }
    QString error;
    {
        const QImage leida = LeaImagenArchivo(Escriba(dir, "7000.jpg", jpg), &error);
        EXPECT_EQ(leida.size(), QSize(7000, 7000)) << error.toStdString();
    }
    {
        const QByteArray bmp = BmpUniforme(6000, 6000, 16);
        const QImage leida = LeaImagenArchivo(Escriba(dir, "6000.bmp", bmp), &error);
        EXPECT_EQ(leida.size(), QSize(6000, 6000)) << error.toStdString();
    }
    // 9000 x 9000: the sizes written into a small picture's frame header.
    QByteArray enorme = Bytes(Degradado(16, 16), "JPG");
    const qsizetype sof = enorme.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    qToBigEndian<quint16>(9000, enorme.data() + sof + 5);
    qToBigEndian<quint16>(9000, enorme.data() + sof + 7);
    EXPECT_TRUE(LeaImagenArchivo(Escriba(dir, "9000.jpg", enorme), &error).isNull());
    EXPECT_EQ(error, TextoImagenDemasiadoGrande(9000, 9000));
    const QByteArray bmpEnorme = BmpUniforme(9000, 9000, 16, false);
    EXPECT_TRUE(LeaImagenArchivo(Escriba(dir, "9000.bmp", bmpEnorme), &error).isNull());
    EXPECT_EQ(error, TextoImagenDemasiadoGrande(9000, 9000));
}

TEST(CaminoImagen, Record3HoldsTheFolderAndTheOtherBytesStay) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath("CaminoImagen.orv");
    EXPECT_EQ(LeaCaminoImagen(archivo), QString());   // no file yet
    QString error;
    ASSERT_TRUE(EscribaCaminoImagen(archivo, "/home/ana/Fotos de baños", &error)) << error.toStdString();
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    f.close();
    ASSERT_EQ(b.size(), 384);
    EXPECT_EQ(b.left(256), QByteArray(256, '\0'));
    EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 256), 24);
    EXPECT_EQ(b.mid(258, 24), QByteArray("/home/ana/Fotos de ba\xF1os"));   // Windows-1252
    EXPECT_EQ(LeaCaminoImagen(archivo), "/home/ana/Fotos de baños");
    // A path Windows-1252 cannot hold goes in as UTF-8 and reads back.
    ASSERT_TRUE(EscribaCaminoImagen(archivo, "/datos/фото", &error));
    EXPECT_EQ(LeaCaminoImagen(archivo), "/datos/фото");
    // Too long for the record: refused, the file keeps the last folder.
    EXPECT_FALSE(EscribaCaminoImagen(archivo, "/" + QString(130, 'x'), &error));
    EXPECT_TRUE(error.contains("demasiado largo"));
    EXPECT_EQ(LeaCaminoImagen(archivo), "/datos/фото");
    // An empty folder is a valid record.
    ASSERT_TRUE(EscribaCaminoImagen(archivo, QString(), &error));
    EXPECT_EQ(LeaCaminoImagen(archivo), QString());
}

TEST(CaminoImagen, ACountBeyondTheRecordOrAShortFileReadsEmpty) {
    QTemporaryDir dir;
    QByteArray malo(384, '\0');
    qToLittleEndian<quint16>(5000, malo.data() + 256);
    EXPECT_EQ(LeaCaminoImagen(Escriba(dir, "malo.orv", malo)), QString());
    QByteArray corto(300, '\0');
    qToLittleEndian<quint16>(100, corto.data() + 256);   // says 100 bytes, holds 42
    EXPECT_EQ(LeaCaminoImagen(Escriba(dir, "corto.orv", corto)), QString());
    EXPECT_EQ(LeaCaminoImagen(Escriba(dir, "dos.orv", QByteArray(256, 'a'))), QString());
}
