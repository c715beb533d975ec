// The configuration file Tapiz.orv: records, bounds, corrections, defaults,
// Windows-1252 text; and the geometry of the wallpaper.
#include "ProgramaPrueba.h"

#include "shell/ArchivoTapiz.h"
#include "shell/ColocacionTapiz.h"
#include "shell/Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::pruebas;

namespace {
QByteArray ConLargo(qint16 largo) {
    QByteArray b(LongitudRegistroTapiz * RegistrosTapiz, '\0');
    qToLittleEndian<qint16>(largo, b.data());
    for (int i = 2; i < LongitudRegistroTapiz; ++i) b[i] = 'a';
    return b;
}
}  // namespace

TEST(Tapiz, AStartThatCannotWriteTheFileSaysSo) {
    QTemporaryDir dir;
    QString imagen;
    bool defectos = false, noEscrito = false;
    LeaConfiguracionArranque(dir.path(), imagen, &defectos, &noEscrito);
    EXPECT_FALSE(noEscrito);
    // A folder standing where the file goes: the defaults cannot be written.
    QFile::remove(RutaArchivoTapiz(dir.path()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Tapiz.orv")));
    const ConfiguracionTapiz c = LeaConfiguracionArranque(dir.path(), imagen, &defectos, &noEscrito);
    EXPECT_TRUE(defectos);
    EXPECT_TRUE(noEscrito);
    EXPECT_EQ(imagen, RutaTapizDefecto(dir.path()));   // the run still shows the default picture
    EXPECT_LE(c.EfectoTapiz, 27);
}

TEST(Tapiz, FirstStartWritesElevenRecordsOfDefaults) {
    QTemporaryDir dir;
    QString imagen;
    bool defectos = false;
    const ConfiguracionTapiz c = LeaConfiguracionArranque(dir.path(), imagen, &defectos);
    EXPECT_TRUE(defectos);
    // This run: the values read (all 0) with their corrections.
    EXPECT_EQ(c.AlineacionVertical, 0);
    EXPECT_EQ(c.TamanoLetraAyuda, 0);
    EXPECT_EQ(c.ColorFondoAyuda, 0xEAFFFFu);
    EXPECT_EQ(c.ColorLetraAyuda, 0u);
    EXPECT_FALSE(c.AyudaCentrada);
    EXPECT_EQ(imagen, RutaTapizDefecto(dir.path()));
    // The file: 11 records of 128 bytes with the defaults.
    const QByteArray bytes = LeaArchivo(RutaArchivoTapiz(dir.path()));
    ASSERT_EQ(bytes.size(), 11 * 128);
    const QByteArray ruta = RutaTapizDefecto(dir.path()).toLatin1();
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData()), ruta.size());
    EXPECT_EQ(bytes.mid(2, ruta.size()), ruta);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 7 * 128), 0xD6F4FFu);
    // So the next start uses the default back colour.
    ConfiguracionTapiz leido;
    ASSERT_TRUE(LeaTapiz(RutaArchivoTapiz(dir.path()), leido));
    EXPECT_EQ(leido.ColorFondoAyuda, 0xD6F4FFu);
    EXPECT_EQ(leido.ArchivoTapiz, RutaTapizDefecto(dir.path()));
}

TEST(Tapiz, RoundTripOfEveryRecord) {
    ConfiguracionTapiz c;
    c.ArchivoTapiz = QString::fromUtf8("/home/año/Fotos/€ señal.jpg");
    c.AlineacionVertical = 2;
    c.AlineacionHorizontal = 1;
    c.AjustarTapiz = true;
    c.EfectoTapiz = 27;
    c.AjusteProporcional = true;
    c.TamanoLetraAyuda = 4;
    c.ColorFondoAyuda = 0xFFE1F0;
    c.ColorLetraAyuda = 0x80000012;
    c.AyudaCentrada = true;
    c.AyudaTradicional = true;
    QByteArray b;
    ASSERT_TRUE(CodifiqueTapiz(c, b));
    ASSERT_EQ(b.size(), 1408);
    EXPECT_EQ(qFromLittleEndian<qint16>(b.constData() + 3 * 128), -1);   // booleans are -1
    const ConfiguracionTapiz r = DecodifiqueTapiz(b);
    EXPECT_EQ(r.ArchivoTapiz, c.ArchivoTapiz);
    EXPECT_EQ(r.AlineacionVertical, 2);
    EXPECT_EQ(r.AlineacionHorizontal, 1);
    EXPECT_TRUE(r.AjustarTapiz);
    EXPECT_EQ(r.EfectoTapiz, 27);
    EXPECT_TRUE(r.AjusteProporcional);
    EXPECT_EQ(r.TamanoLetraAyuda, 4);
    EXPECT_EQ(r.ColorFondoAyuda, 0xFFE1F0u);
    EXPECT_EQ(r.ColorLetraAyuda, 0x80000012u);
    EXPECT_TRUE(r.AyudaCentrada);
    EXPECT_TRUE(r.AyudaTradicional);
    // Windows-1252: the euro sign is one byte.
    EXPECT_EQ(CodifiqueWindows1252(QString::fromUtf8("€")), QByteArray("\x80"));
}

TEST(Tapiz, EveryByteOfAStoredPathIsWrittenBackAsItWasRead) {
    // All 256 bytes, the five the code page leaves undefined among them: a
    // path read from the file can be stored again unchanged.
    QByteArray todos;
    for (int b = 1; b < 256; ++b) todos += static_cast<char>(b);
    bool ok = false;
    EXPECT_EQ(CodifiqueWindows1252(DecodifiqueWindows1252(todos), &ok), todos);
    EXPECT_TRUE(ok);
    ConfiguracionTapiz c;
    c.ArchivoTapiz = DecodifiqueWindows1252(QByteArray("/tmp/a\x81\x8d\x8f\x90\x9d.jpg"));
    QByteArray b;
    ASSERT_TRUE(CodifiqueTapiz(c, b));
    EXPECT_EQ(DecodifiqueTapiz(b).ArchivoTapiz, c.ArchivoTapiz);
}

TEST(Tapiz, PathsThatDoNotFitAreRefused) {
    ConfiguracionTapiz c;
    QByteArray b;
    c.ArchivoTapiz = QString(126, 'x');
    EXPECT_TRUE(CodifiqueTapiz(c, b));
    c.ArchivoTapiz = QString(127, 'x');
    EXPECT_FALSE(CodifiqueTapiz(c, b));
    // 64 Cyrillic letters take 128 bytes as UTF-8.
    c.ArchivoTapiz = QString(64, QChar(0x0418));
    EXPECT_FALSE(CodifiqueTapiz(c, b));
    EXPECT_FALSE(RutaCabeEnTapiz(c.ArchivoTapiz));
}

TEST(Tapiz, PathsOutsideWindows1252AreStoredAsUtf8AndOldRecordsStillRead) {
    for (const char* ruta : {"/home/Michał/Tapices/foto.jpg", "/home/Иван/Tapices/foto.jpg", "/tmp/日本.jpg"}) {
        ConfiguracionTapiz c;
        c.ArchivoTapiz = QString::fromUtf8(ruta);
        EXPECT_TRUE(RutaCabeEnTapiz(c.ArchivoTapiz)) << ruta;
        QByteArray b;
        ASSERT_TRUE(CodifiqueTapiz(c, b)) << ruta;
        EXPECT_EQ(b.mid(2, static_cast<int>(qstrlen(ruta))), QByteArray(ruta));   // the UTF-8 bytes in record 1
        EXPECT_EQ(DecodifiqueTapiz(b).ArchivoTapiz, c.ArchivoTapiz) << ruta;
    }
    // A Windows-1252 record ("Peña", 0xF1) is read as before.
    ConfiguracionTapiz c;
    c.ArchivoTapiz = QString::fromUtf8("/home/Peña/foto.jpg");
    QByteArray b;
    ASSERT_TRUE(CodifiqueTapiz(c, b));
    EXPECT_EQ(static_cast<unsigned char>(b.at(2 + 8)), 0xF1);
    EXPECT_EQ(DecodifiqueTapiz(b).ArchivoTapiz, c.ArchivoTapiz);
}

TEST(Tapiz, LengthFieldsAreBoundedByTheirRecord) {
    for (qint16 largo : {qint16(500), qint16(127), qint16(-1), qint16(-32768), qint16(32767)}) {
        EXPECT_TRUE(DecodifiqueTapiz(ConLargo(largo)).ArchivoTapiz.isEmpty()) << largo;
    }
    EXPECT_EQ(DecodifiqueTapiz(ConLargo(126)).ArchivoTapiz, QString(126, 'a'));
    // A short file: the missing records read as 0, the path only from bytes present.
    EXPECT_TRUE(DecodifiqueTapiz(ConLargo(100).left(50)).ArchivoTapiz.isEmpty());
    EXPECT_EQ(DecodifiqueTapiz(QByteArray()).ColorFondoAyuda, 0u);
}

TEST(Tapiz, DamagedFileLoadsTheDefaultsWithoutCrash) {
    QRandomGenerator azar(20240601);
    for (int vuelta = 0; vuelta < 40; ++vuelta) {
        QTemporaryDir dir;
        QByteArray basura(static_cast<int>(azar.bounded(1, 3000)), '\0');
        for (char& ch : basura) ch = static_cast<char>(azar.bounded(256));
        if (vuelta == 0) basura = ConLargo(500);
        ASSERT_TRUE(EscribaArchivo(RutaArchivoTapiz(dir.path()), basura));
        QString imagen;
        bool defectos = false;
        const ConfiguracionTapiz c = LeaConfiguracionArranque(dir.path(), imagen, &defectos);
        EXPECT_TRUE(defectos);   // no such picture: defaults written
        EXPECT_EQ(imagen, RutaTapizDefecto(dir.path()));
        EXPECT_LE(c.EfectoTapiz, 27);
        EXPECT_GE(c.AlineacionVertical, 0);
        EXPECT_LE(c.AlineacionVertical, 2);
        EXPECT_GE(c.AlineacionHorizontal, 0);
        EXPECT_LE(c.AlineacionHorizontal, 2);
        EXPECT_LE(c.TamanoLetraAyuda, 4);
        EXPECT_NE(c.ColorFondoAyuda, 0u);
        EXPECT_EQ(LeaArchivo(RutaArchivoTapiz(dir.path())).size(), 1408);
    }
}

TEST(Tapiz, CorrectionsOfOutOfRangeValues) {
    QTemporaryDir dir;
    const QString foto = QDir(dir.path()).filePath("foto.jpg");
    ASSERT_TRUE(EscribaArchivo(foto, "jpg"));
    ConfiguracionTapiz c;
    c.ArchivoTapiz = foto;
    c.EfectoTapiz = 28;
    c.AlineacionVertical = 3;
    c.AlineacionHorizontal = -1;
    c.TamanoLetraAyuda = 5;
    c.ColorFondoAyuda = 0;
    ASSERT_TRUE(EscribaTapiz(RutaArchivoTapiz(dir.path()), c));
    QString imagen;
    bool defectos = true;
    const ConfiguracionTapiz r = LeaConfiguracionArranque(dir.path(), imagen, &defectos);
    EXPECT_FALSE(defectos);
    EXPECT_EQ(imagen, foto);
    EXPECT_EQ(r.EfectoTapiz, 0);
    EXPECT_EQ(r.AlineacionVertical, 0);
    EXPECT_EQ(r.AlineacionHorizontal, 0);
    EXPECT_EQ(r.TamanoLetraAyuda, 0);
    EXPECT_EQ(r.ColorFondoAyuda, 0xEAFFFFu);
    // The file itself is left as it was.
    ConfiguracionTapiz leido;
    LeaTapiz(RutaArchivoTapiz(dir.path()), leido);
    EXPECT_EQ(leido.EfectoTapiz, 28);
}

TEST(Tapiz, DeletedPictureRewritesTheDefaultsButKeepsThisRunsValues) {
    QTemporaryDir dir;
    ConfiguracionTapiz c;
    c.ArchivoTapiz = QDir(dir.path()).filePath("borrada.jpg");
    c.AlineacionVertical = 2;
    c.AjustarTapiz = true;
    c.TamanoLetraAyuda = 3;
    ASSERT_TRUE(EscribaTapiz(RutaArchivoTapiz(dir.path()), c));
    QString imagen;
    const ConfiguracionTapiz r = LeaConfiguracionArranque(dir.path(), imagen);
    EXPECT_EQ(r.AlineacionVertical, 2);
    EXPECT_TRUE(r.AjustarTapiz);
    EXPECT_EQ(r.TamanoLetraAyuda, 3);
    ConfiguracionTapiz leido;
    LeaTapiz(RutaArchivoTapiz(dir.path()), leido);
    EXPECT_EQ(leido.AlineacionVertical, 0);
    EXPECT_FALSE(leido.AjustarTapiz);
    EXPECT_EQ(leido.ArchivoTapiz, RutaTapizDefecto(dir.path()));
}

TEST(ColocacionTapiz, PlacingOfTheWallpaper) {
    const RectanguloTw antes{111, 222, 0, 0};
    const struct {
        double W, H;
        bool ajustar, proporcional;
        int v, h;
        int modo;
        double izq, arriba, ancho, alto;
    } casos[] = {
        {20000, 6000, true, true, 0, 0, 1, 0, 1500, 10000, 3000},
        {10000, 6000, true, true, 0, 0, 1, 0, 0, 10000, 6000},
        {4000, 3000, true, true, 2, 2, 1, 3000, 1500, 4000, 3000},
        {4000, 3000, false, false, 2, 2, 3, 6000, 3000, 4000, 3000},
        {4000, 3000, false, false, 0, 1, 3, 3000, 1500, 4000, 3000},
        {4000, 3000, false, false, 1, 0, 3, 0, 0, 4000, 3000},
        {4000, 3000, false, true, 7, 9, 3, 111, 222, 4000, 3000},   // other values keep the place
        {4000, 3000, true, false, 2, 2, 2, 0, 0, 10000, 6000},
    };
    for (const auto& c : casos) {
        const ColocacionImagen r = CalculeColocacion(10000, 6000, c.W, c.H, c.ajustar, c.proporcional, c.v, c.h, antes);
        EXPECT_EQ(r.Modo, c.modo) << c.W << "x" << c.H;
        EXPECT_DOUBLE_EQ(r.Vista.Izquierda, c.izq) << c.W << "x" << c.H << " " << c.v << c.h;
        EXPECT_DOUBLE_EQ(r.Vista.Arriba, c.arriba) << c.W << "x" << c.H << " " << c.v << c.h;
        EXPECT_DOUBLE_EQ(r.Vista.Ancho, c.ancho);
        EXPECT_DOUBLE_EQ(r.Vista.Alto, c.alto);
    }
    // An empty panel: no division by zero.
    const ColocacionImagen vacio = CalculeColocacion(0, 0, 4000, 3000, true, true, 0, 0, antes);
    EXPECT_TRUE(std::isfinite(vacio.Vista.Ancho) && std::isfinite(vacio.Vista.Izquierda));
}

TEST(ColocacionTapiz, LayoutAndPreview) {
    const DisposicionPrincipal d = CalculeDisposicionPrincipal(15000, 9000);
    EXPECT_DOUBLE_EQ(d.Tab1.Arriba, 60);
    EXPECT_DOUBLE_EQ(d.Tab1.Alto, 8940);
    EXPECT_DOUBLE_EQ(d.Panel1.Izquierda, 60);
    EXPECT_DOUBLE_EQ(d.Panel1.Arriba, 690);
    EXPECT_DOUBLE_EQ(d.Panel1.Ancho, 14880);
    EXPECT_DOUBLE_EQ(d.Panel1.Alto, 8190);
    EXPECT_DOUBLE_EQ(d.LSLine1.Ancho, 14880);
    const DisposicionPrincipal chica = CalculeDisposicionPrincipal(10, 10);
    EXPECT_GE(chica.Panel1.Ancho, 0);
    EXPECT_GE(chica.Panel1.Alto, 0);
    // A picture twice as wide as the preview and as high: full width, half height.
    const TamanoTw m = CalculeMuestra(4000, 3000, 8000, 3000);
    EXPECT_DOUBLE_EQ(m.Ancho, 4000);
    EXPECT_DOUBLE_EQ(m.Alto, 1500);
    const TamanoTw chico = CalculeMuestra(4000, 3000, 400, 300);   // enlarged
    EXPECT_DOUBLE_EQ(chico.Ancho, 4000);
    const TamanoTw vacio = CalculeMuestra(4000, 3000, 0, 0);
    EXPECT_DOUBLE_EQ(vacio.Ancho, 4000);
}
