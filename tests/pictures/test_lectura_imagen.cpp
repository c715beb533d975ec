// Picture files for a capture and the remembered folder of the last capture.
#include "pictures/CaminoImagen.h"
#include "pictures/LecturaImagen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace orv;

namespace {

QByteArray Bytes(const QImage& img, const char* formato) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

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
