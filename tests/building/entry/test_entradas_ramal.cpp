// Headless tests of the entries of a branch: the copy between the model and
// a screen's rows with its limits, catalogue look-ups, and the project's
// picture tables (refill, per-key rewrite, reading a picture).  Files are
// read back directly through the engine, not through the code under test.
#include "building/entry/EntradasRamal.h"
#include "building/entry/ImagenesProyecto.h"
#include "platform/DecodificacionImagen.h"
#include "store/BaseDatosCatalogo.h"

#include "../../comun/FallosPagina.h"
#include "AperturasMotor.h"
#include "../../platform/ImagenesPrueba.h"
#include "../../store/AyudaPruebas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <QtEndian>

#include <sqlite3.h>

#include <set>
#include <vector>

#include <gtest/gtest.h>

using namespace orv;

namespace {

QByteArray Bmp(QColor color, int w = 12, int h = 9) {
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(color);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "BMP");
    return b;
}

class Entradas : public ::testing::Test {
protected:
    void SetUp() override {
        catalogo_ = dir_.filePath(QStringLiteral("catalogo.mdb"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), catalogo_));
        QFile(catalogo_).setPermissions(QFile(catalogo_).permissions() | QFileDevice::WriteOwner);
        AbrirBaseCatalogo(bd_, catalogo_);
        ASSERT_TRUE(bd_.BaseCatalogo.EstaAbierta());
        AbrirTablaPiezas(bd_);
        AbrirTablaConexiones(bd_);
        proyecto_ = dir_.filePath(QStringLiteral("p.plm"));
        orv::pruebas::CrearProyectoVacio(proyecto_);
    }
    Conexion& Proyecto() {
        if (!base_.EstaAbierta()) base_.Abrir(proyecto_);
        return base_;
    }

    QTemporaryDir dir_;
    QString catalogo_, proyecto_;
    EstadoBasesDatos bd_;
    Conexion base_;
};

void Modelo(ModeloProyecto& m, int n) {
    m.NumeroRamales = static_cast<std::int16_t>(n);
    RedimensioneVariables(m);
}

}  // namespace

TEST(EntradasModelo, CopyToAndFromTheBranchKeepsPositionsAndHoldsTheLimits) {
    ModeloProyecto m;
    Modelo(m, 3);
    const std::vector<EntradaRamal> piezas = {
        {3, QStringLiteral(" LAVAMANOS "), 1.0, 2, false},
        {0, QStringLiteral("nada"), 5.0, 4, false},     // empty position between two entries
        {-4, QStringLiteral("negativa"), 1.0, 1, false},
        {21, QStringLiteral("SUB-RAMAL A"), 12.5, 1, false},
    };
    ASSERT_TRUE(GuardeEntradasRamal(m, ClaseEntrada::Piezas, 2, piezas));
    EXPECT_EQ(m.NPiezas(2), 4);
    const auto leidas = EntradasDelRamal(m, ClaseEntrada::Piezas, 2);
    ASSERT_EQ(leidas.size(), 4u);
    EXPECT_EQ(leidas[0], (EntradaRamal{3, QStringLiteral("LAVAMANOS"), 1.0, 2, false}));
    EXPECT_EQ(leidas[1], EntradaRamal{});
    EXPECT_EQ(leidas[2], EntradaRamal{});
    EXPECT_EQ(leidas[3], (EntradaRamal{21, QStringLiteral("SUB-RAMAL A"), 12.5, 1, false}));

    // Fittings below key 12 are automatic and carry no length; 12 keeps it.
    const std::vector<EntradaRamal> conexiones = {{5, QStringLiteral("CODO"), 0.64, 3, false},
                                                  {12, QStringLiteral("VALVULA"), 2.5, 1, false},
                                                  {14, QStringLiteral("FILTRO"), 1.5, 1, true}};
    ASSERT_TRUE(GuardeEntradasRamal(m, ClaseEntrada::Conexiones, 1, conexiones));
    EXPECT_TRUE(m.OpcionAutomatico(1, 1));
    EXPECT_EQ(m.LongitudEquivalente(1, 1), 0.0);
    EXPECT_FALSE(m.OpcionAutomatico(2, 1));
    EXPECT_EQ(m.LongitudEquivalente(2, 1), 2.5);
    EXPECT_TRUE(m.OpcionAutomatico(3, 1));
    EXPECT_EQ(m.LongitudEquivalente(3, 1), 0.0);

    // Keys and quantities never wrap around 16 bits.
    ASSERT_TRUE(GuardeEntradasRamal(m, ClaseEntrada::Piezas, 3, {{70000, QStringLiteral("X"), 1, 99999, false}}));
    EXPECT_EQ(m.ClavePieza(1, 3), 32767);
    EXPECT_EQ(m.CantidadPieza(1, 3), 32767);

    // Outside the branches or beyond the 30 positions: refused, nothing written.
    const auto antes = EntradasDelRamal(m, ClaseEntrada::Piezas, 2);
    EXPECT_FALSE(GuardeEntradasRamal(m, ClaseEntrada::Piezas, 2, std::vector<EntradaRamal>(31, {1, QStringLiteral("A"), 1, 1, false})));
    EXPECT_FALSE(GuardeEntradasRamal(m, ClaseEntrada::Piezas, 4, piezas));
    EXPECT_FALSE(GuardeEntradasRamal(m, ClaseEntrada::Piezas, 0, piezas));
    EXPECT_EQ(EntradasDelRamal(m, ClaseEntrada::Piezas, 2), antes);
    EXPECT_TRUE(GuardeEntradasRamal(m, ClaseEntrada::Piezas, 2, std::vector<EntradaRamal>(30, {1, QStringLiteral("A"), 1, 1, false})));
    EXPECT_EQ(m.NPiezas(2), 30);
    EXPECT_TRUE(EntradasDelRamal(m, ClaseEntrada::Piezas, 9).empty());
}

TEST_F(Entradas, CatalogueLookUpTakesTheUnitsOfTheUseOption) {
    struct Caso { int opcion; QString campo; };
    const Caso casos[] = {{0, QStringLiteral("PrivadoTotal")}, {1, QStringLiteral("PrivadoFriaCaliente")},
                          {2, QStringLiteral("PublicoTotal")}, {3, QStringLiteral("PublicoFriaCaliente")},
                          {7, QString()}};
    for (const Caso& c : casos) {
        const auto e = BusqueEnCatalogo(bd_, ClaseEntrada::Piezas, 3, c.opcion);
        ASSERT_TRUE(e) << c.opcion;
        const QStringList f = orv::pruebas::Filas(catalogo_, ("SELECT NombrePieza, " +
                                                         (c.campo.isEmpty() ? QStringLiteral("0") : c.campo) +
                                                         " FROM Piezas WHERE ClavePieza = 3").toUtf8().constData());
        ASSERT_EQ(f.size(), 1);
        EXPECT_EQ(e->nombre, f[0].section('|', 0, 0));
        EXPECT_DOUBLE_EQ(e->valor, f[0].section('|', 1, 1).toDouble()) << c.opcion;
        EXPECT_EQ(bd_.TablaPiezas.Campo(QStringLiteral("ClavePieza")).toInt(), 3);   // the record found is current
    }
    bd_.TablaPiezas.MoveLast();
    EXPECT_FALSE(BusqueEnCatalogo(bd_, ClaseEntrada::Piezas, 99, 0));
    EXPECT_EQ(bd_.TablaPiezas.AbsolutePosition(), 1);   // back on the first record

    const auto codo = BusqueEnCatalogo(bd_, ClaseEntrada::Conexiones, 5, 0);
    ASSERT_TRUE(codo);
    EXPECT_TRUE(codo->automatico);
    EXPECT_EQ(codo->valor, 0.0);
    const auto especial = BusqueEnCatalogo(bd_, ClaseEntrada::Conexiones, 12, 0);
    ASSERT_TRUE(especial);
    EXPECT_FALSE(especial->automatico);
}

TEST_F(Entradas, RefillCopiesEveryCatalogueEntryInKeyOrderOnlyWhenAsked) {
    Conexion& p = Proyecto();
    EXPECT_TRUE(ImagenesProyectoVacias(p, ClaseEntrada::Piezas));
    ASSERT_EQ(RellenarImagenesProyecto(p, bd_, ClaseEntrada::Piezas), ResultadoRelleno::Rellenada);
    EXPECT_FALSE(ImagenesProyectoVacias(p, ClaseEntrada::Piezas));
    EXPECT_TRUE(ImagenesProyectoVacias(p, ClaseEntrada::Conexiones));
    // Value for value, key order, pictureless entries included.
    const char* q = "SELECT Clave, ExisteFoto, hex(Foto) FROM ImgPiezas ORDER BY rowid";
    const char* c = "SELECT ClavePieza, ExisteFoto, hex(Foto) FROM Piezas ORDER BY ClavePieza";
    EXPECT_EQ(orv::pruebas::Filas(proyecto_, q), orv::pruebas::Filas(catalogo_, c));
    EXPECT_EQ(orv::pruebas::Filas(proyecto_, q).size(), 22);

    // An empty catalogue leaves the table as it was.
    const QStringList antes = orv::pruebas::Filas(proyecto_, q);
    orv::pruebas::Ejecutar(catalogo_, "DELETE FROM Piezas;");
    EXPECT_EQ(RellenarImagenesProyecto(p, bd_, ClaseEntrada::Piezas), ResultadoRelleno::CatalogoVacio);
    EXPECT_EQ(orv::pruebas::Filas(proyecto_, q), antes);
}

// Each class copies its own catalogue table, value for value; a field
// longer than any picture, or of zeros within the bound, becomes none
// (Null, ExisteFoto 0) and the pictures stay as they are; the progress
// hears the work done, forward only, up to the whole.
TEST_F(Entradas, RefillOfEachClassCopiesItsTableAndDropsFieldsLongerThanAnyPicture) {
    struct Caso {
        ClaseEntrada clase;
        const char* catalogo;
        const char* clave;
        const char* proyecto;
        int filas;
    };
    const Caso casos[] = {{ClaseEntrada::Piezas, "Piezas", "ClavePieza", "ImgPiezas", 22},
                          {ClaseEntrada::Conexiones, "Conexiones", "ClaveConexion", "ImgConexiones", 12}};
    const qint64 antes = FijeMaximoBytesFoto(3000);
    for (const Caso& c : casos) {
        const QByteArray t = c.catalogo, k = c.clave, i = c.proyecto;
        orv::pruebas::Ejecutar(catalogo_, "UPDATE " + t + " SET ExisteFoto = 1, Foto = x'" + Bmp(Qt::blue, 30, 30).toHex() +
                                        "' WHERE " + k + " = 2;"
                                        "UPDATE " + t + " SET ExisteFoto = 1, Foto = zeroblob(3001) WHERE " + k + " = 3;"
                                        "UPDATE " + t + " SET ExisteFoto = 1, Foto = zeroblob(3000) WHERE " + k + " = 4;");
        std::vector<std::pair<qint64, qint64>> avance;
        ASSERT_EQ(RellenarImagenesProyecto(Proyecto(), bd_, c.clase, nullptr,
                                           [&](qint64 h, qint64 total) { avance.emplace_back(h, total); }),
                  ResultadoRelleno::Rellenada)
            << c.catalogo;
        const QStringList copia = orv::pruebas::Filas(proyecto_, ("SELECT Clave, ExisteFoto, hex(Foto) FROM " + i + " ORDER BY rowid").constData());
        const QByteArray larga = "(typeof(Foto) = 'blob' AND length(Foto) > 3000) OR " + k + " = 4";
        const QStringList fuente = orv::pruebas::Filas(catalogo_, ("SELECT " + k + ", CASE WHEN " + larga + " THEN 0 ELSE ExisteFoto END, "
                                                             "CASE WHEN " + larga + " THEN '' ELSE hex(Foto) END FROM " + t +
                                                             " ORDER BY " + k).constData());
        EXPECT_TRUE(copia == fuente) << c.catalogo;
        EXPECT_EQ(copia.size(), c.filas) << c.catalogo;
        EXPECT_EQ(copia.value(2), QStringLiteral("3|0|")) << c.catalogo;
        EXPECT_TRUE(copia.value(1).startsWith(QStringLiteral("2|1|424D"))) << c.catalogo;
        EXPECT_EQ(copia.value(3), QStringLiteral("4|0|")) << c.catalogo;
        ASSERT_FALSE(avance.empty());
        EXPECT_EQ(avance.back().first, avance.back().second) << c.catalogo;
        for (std::size_t n = 1; n < avance.size(); ++n) EXPECT_GE(avance[n].first, avance[n - 1].first);
        EXPECT_FALSE(Proyecto().EnTransaccion());
    }
    FijeMaximoBytesFoto(antes);
    // Nothing of the catalogue stays attached to the project's connection.
    EXPECT_EQ(orv::pruebas::Filas(proyecto_, "SELECT count(*) FROM ImgPiezas").value(0), QStringLiteral("22"));
    Sentencia s;
    ASSERT_TRUE(s.Preparar(Proyecto(), QStringLiteral("SELECT count(*) FROM pragma_database_list")));
    ASSERT_TRUE(s.Siguiente());
    EXPECT_EQ(s.Columna(0).toInt(), 1);
}

// The first copy judges each catalogue field on its first bytes by the
// rule of the screens: zeros under the length bound, a cut BMP, a PNG, a
// JPEG and a BMP flagged as none reach the project as none (Null,
// ExisteFoto 0), so the project does not grow by them; a real BMP picture
// arrives byte for byte.
TEST_F(Entradas, RefillCopiesOnlyWhatTheScreensJudgeAPicture) {
    const QByteArray bmp = Bmp(Qt::blue, 30, 30);
    const QImage imagen = QImage::fromData(bmp, "BMP");
    ASSERT_FALSE(imagen.isNull());
    // The same picture written by the toolkit in the other formats.
    const QByteArray png = pruebas::Bytes(imagen, "PNG"), jpeg = pruebas::Bytes(imagen, "JPG");
    EXPECT_FALSE(png.isEmpty());
    EXPECT_FALSE(jpeg.isEmpty());
    struct Caso {
        int clave;
        const char* nombre;
        QByteArray foto;
        int existe;
        bool llega;
    };
    const Caso casos[] = {
        {2, "ceros", QByteArray(8 * 1024 * 1024, '\0'), 1, false},
        {3, "BMP cortado", bmp.left(bmp.size() - 7), 1, false},
        {4, "PNG", png, 1, false},
        {5, "JPEG", jpeg, 1, false},
        {6, "BMP sin ExisteFoto", bmp, 0, false},
        {7, "BMP", bmp, 1, true},
    };
    for (const Caso& k : casos)
        orv::pruebas::Ejecutar(catalogo_, ("UPDATE Piezas SET ExisteFoto = " + QByteArray::number(k.existe) + ", Foto = x'" +
                                     k.foto.toHex() + "' WHERE ClavePieza = " + QByteArray::number(k.clave) + ";")
                                        .constData());
    const qint64 antes = QFileInfo(proyecto_).size();
    ASSERT_EQ(RellenarImagenesProyecto(Proyecto(), bd_, ClaseEntrada::Piezas), ResultadoRelleno::Rellenada);
    for (const Caso& k : casos) {
        const QStringList fila = orv::pruebas::Filas(
            proyecto_, ("SELECT ExisteFoto, hex(Foto) FROM ImgPiezas WHERE Clave = " + QByteArray::number(k.clave)).constData());
        EXPECT_EQ(fila, QStringList{k.llega ? QStringLiteral("1|") + QString::fromLatin1(k.foto.toHex().toUpper())
                                            : QStringLiteral("0|")})
            << k.nombre;
    }
    // The other keys keep the catalogue's own pictures.
    EXPECT_EQ(orv::pruebas::Filas(proyecto_, "SELECT count(*) FROM ImgPiezas WHERE Foto IS NOT NULL"),
              QStringList{QStringLiteral("17")});
    EXPECT_LT(QFileInfo(proyecto_).size() - antes, 4 * 1024 * 1024);
}

// A catalogue is someone else's file: its table is read only when it is a
// real one.  A view in its place, or a trigger on it, is refused with the
// reason, and the project's pictures stay as they were.
TEST_F(Entradas, RefillReadsOnlyTheCataloguesRealTable) {
    orv::pruebas::Ejecutar(proyecto_, "INSERT INTO ImgPiezas VALUES (7, 0, NULL);");
    const char* q = "SELECT Clave, ExisteFoto, hex(Foto) FROM ImgPiezas ORDER BY rowid";
    const QStringList antes = orv::pruebas::Filas(proyecto_, q);
    struct Caso {
        const char* sql;
        const char* motivo;
    };
    const Caso casos[] = {
        {"ALTER TABLE Piezas RENAME TO PiezasReales;"
         "CREATE VIEW Piezas AS SELECT * FROM PiezasReales;",
         "vista"},
        {"CREATE TABLE Rastro (x);"
         "CREATE TRIGGER vigia AFTER UPDATE ON Piezas BEGIN INSERT INTO Rastro VALUES (1); END;",
         "disparador"},
    };
    const QString original = dir_.filePath(QStringLiteral("original.mdb"));
    ASSERT_TRUE(QFile::copy(catalogo_, original));
    for (const Caso& c : casos) {
        bd_.TablaPiezas.Cerrar();
        bd_.BaseCatalogo.Cerrar();
        QFile::remove(catalogo_);
        ASSERT_TRUE(QFile::copy(original, catalogo_));
        AbrirBaseCatalogo(bd_, catalogo_);
        ASSERT_TRUE(bd_.BaseCatalogo.EstaAbierta());
        orv::pruebas::Ejecutar(catalogo_, c.sql);
        QString error;
        EXPECT_EQ(RellenarImagenesProyecto(Proyecto(), bd_, ClaseEntrada::Piezas, &error), ResultadoRelleno::Fallo)
            << c.motivo;
        EXPECT_TRUE(error.contains(QLatin1String(c.motivo))) << error.toStdString();
        EXPECT_EQ(orv::pruebas::Filas(proyecto_, q), antes) << c.motivo;
        EXPECT_FALSE(Proyecto().EnTransaccion());
    }
}

TEST_F(Entradas, ARefillThatFailsHalfWayLeavesThePreviousPictures) {
    // A project whose picture table refuses keys from 5 on: the refill
    // deletes, inserts keys 1 to 4 and then fails.
    orv::pruebas::Ejecutar(proyecto_, "DROP TABLE ImgConexiones;"
                                "CREATE TABLE ImgConexiones (Clave INTEGER CHECK (Clave < 5), ExisteFoto INTEGER, Foto BLOB);"
                                "INSERT INTO ImgConexiones VALUES (3, 0, NULL);"
                                "INSERT INTO ImgConexiones VALUES (4, 1, x'424d00');");
    const char* q = "SELECT Clave, ExisteFoto, hex(Foto) FROM ImgConexiones ORDER BY rowid";
    const QStringList antes = orv::pruebas::Filas(proyecto_, q);
    QString error;
    EXPECT_EQ(RellenarImagenesProyecto(Proyecto(), bd_, ClaseEntrada::Conexiones, &error), ResultadoRelleno::Fallo);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(orv::pruebas::Filas(proyecto_, q), antes);
    EXPECT_FALSE(Proyecto().EnTransaccion());
}

TEST_F(Entradas, PerKeyRewriteTouchesOnlyExistingRowsOfTheKeysGiven) {
    orv::pruebas::Ejecutar(proyecto_, "INSERT INTO ImgPiezas VALUES (1, 0, NULL);"
                                "INSERT INTO ImgPiezas VALUES (2, 1, x'00');"
                                "INSERT INTO ImgPiezas VALUES (3, 1, x'01');");
    QImage roja(8, 6, QImage::Format_RGB32);
    roja.fill(Qt::red);
    const int revision = RevisionImagenesProyecto();
    ASSERT_TRUE(EscribaFotosClaves(Proyecto(), ClaseEntrada::Piezas, {{1, roja}, {2, QImage()}, {40, roja}}));
    EXPECT_GT(RevisionImagenesProyecto(), revision);
    const QStringList f = orv::pruebas::Filas(proyecto_, "SELECT Clave, ExisteFoto, Foto IS NULL, hex(substr(Foto,1,2)) FROM ImgPiezas ORDER BY Clave");
    EXPECT_EQ(f, (QStringList{"1|1|0|424D", "2|0|1|", "3|1|0|01"}));
    // The picture stored is a BMP file that an independent reader decodes.
    const QStringList hex = orv::pruebas::Filas(proyecto_, "SELECT hex(Foto) FROM ImgPiezas WHERE Clave = 1");
    QImage leida;
    ASSERT_TRUE(leida.loadFromData(QByteArray::fromHex(hex.value(0).toLatin1()), "BMP"));
    EXPECT_EQ(leida.size(), roja.size());
    EXPECT_EQ(leida.pixelColor(3, 3), QColor(Qt::red));
}

// A stored BMP whose pixel data are cut short (its header's file size
// telling the cut length) is not read as a picture with black rows: the
// project's pictures follow the rule of the catalogue's and of a captured
// file.
TEST_F(Entradas, AStoredBmpWithItsPixelsCutShortIsUnreadable) {
    QByteArray cortada = Bmp(Qt::green, 40, 30);
    cortada.chop(cortada.size() / 2);
    qToLittleEndian<quint32>(static_cast<quint32>(cortada.size()), cortada.data() + 2);
    orv::pruebas::Ejecutar(proyecto_, "INSERT INTO ImgPiezas VALUES (1, 1, x'" + cortada.toHex() + "');");
    Recordset t;
    AbrirTabla(Proyecto(), t, TablaImagenes(ClaseEntrada::Piezas));
    FotosTabla cache;
    cache.Cargar(t);
    const FotoLeida* f = cache.Foto(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->estado, FotoLeida::Ilegible);
    EXPECT_TRUE(f->Imagen().isNull());
}

TEST_F(Entradas, APictureIsReadOnlyFromTheWholeBytesOfABmp) {
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        QImage i(8, 8, QImage::Format_RGB32);
        i.fill(Qt::blue);
        i.save(&b, "PNG");
    }
    const QByteArray bmp = Bmp(Qt::green);
    orv::pruebas::Ejecutar(proyecto_, ("INSERT INTO ImgPiezas VALUES (1, 1, x'" + bmp.toHex() + "');"
                                 "INSERT INTO ImgPiezas VALUES (2, 0, x'" + bmp.toHex() + "');"
                                 "INSERT INTO ImgPiezas VALUES (3, 1, NULL);"
                                 "INSERT INTO ImgPiezas VALUES (4, 1, x'" + png.toHex() + "');"
                                 "INSERT INTO ImgPiezas VALUES (5, 1, x'" + bmp.left(70).toHex() + "');"
                                 "INSERT INTO ImgPiezas VALUES (6, 1, 'texto');"
                                 "INSERT INTO ImgPiezas VALUES (7, NULL, x'" + bmp.toHex() + "');"));
    Recordset t;
    AbrirTabla(Proyecto(), t, TablaImagenes(ClaseEntrada::Piezas));
    FotosTabla cache;
    cache.Cargar(t);
    struct Caso { int clave; FotoLeida::Estado estado; };
    const Caso casos[] = {{1, FotoLeida::ConFoto}, {2, FotoLeida::SinFoto}, {3, FotoLeida::SinFoto},
                          {4, FotoLeida::Ilegible}, {5, FotoLeida::Ilegible}, {6, FotoLeida::Ilegible},
                          {7, FotoLeida::SinFoto}};
    for (const Caso& c : casos) {
        const FotoLeida* f = cache.Foto(c.clave);
        ASSERT_NE(f, nullptr) << c.clave;
        EXPECT_EQ(f->estado, c.estado) << c.clave;
        EXPECT_EQ(f->Imagen().isNull(), c.estado != FotoLeida::ConFoto) << c.clave;
    }
    EXPECT_EQ(cache.Foto(8), nullptr);
    EXPECT_EQ(cache.Foto(1)->Imagen().pixelColor(1, 1), QColor(Qt::green));
}

namespace {

// The engine's files, counted at the engine's own boundary: the statement
// journals opened (spilled to disk once they pass 64 KB), for the
// connections opened while it stands.
struct ConteoDiarios {
    static inline int sentencias = 0;
    ConteoDiarios() { sentencias = 0; }
    orv::pruebas::AperturasMotor aperturas{[](const char*, int banderas) {
        if (banderas & SQLITE_OPEN_SUBJOURNAL) ++sentencias;
    }};
};

}  // namespace

// "Imagen" over a project that already holds the pictures: the rows are
// emptied and copied anew into the pages their deletion freed, and the
// engine keeps no second copy of them on the way (a statement journal
// would hold every picture once more), while each row is still heard.
TEST_F(Entradas, ImagenOverStoredPicturesKeepsNoSecondCopyOfThem) {
    for (int k = 1; k <= 4; ++k)
        orv::pruebas::Ejecutar(catalogo_, ("UPDATE Piezas SET ExisteFoto = 1, Foto = x'" +
                                     Bmp(QColor(40 * k, 0, 0), 200, 200).toHex() + "' WHERE ClavePieza = " +
                                     QByteArray::number(k) + ";")
                                        .constData());
    const ConteoDiarios conteo;
    ASSERT_EQ(RellenarImagenesProyecto(Proyecto(), bd_, ClaseEntrada::Piezas), ResultadoRelleno::Rellenada);
    ConteoDiarios::sentencias = 0;
    std::vector<qint64> avisos;
    ASSERT_EQ(RellenarImagenesProyecto(Proyecto(), bd_, ClaseEntrada::Piezas, nullptr,
                                       [&](qint64 hecho, qint64) { avisos.push_back(hecho); }),
              ResultadoRelleno::Rellenada);
    EXPECT_EQ(ConteoDiarios::sentencias, 0);
    // The pictures arrived whole, and the bar moved through the rows.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(orv::pruebas::Filas(proyecto_, ("SELECT hex(Foto) FROM ImgPiezas WHERE Clave = " + QByteArray::number(k)).constData()),
                  QStringList{QString::fromLatin1(Bmp(QColor(40 * k, 0, 0), 200, 200).toHex().toUpper())});
    EXPECT_GE(std::set<qint64>(avisos.begin(), avisos.end()).size(), 4u);
}

// "Imagen" takes the engine's memory for a picture from the system once and
// copies every picture through it: memory taken anew for each picture (each
// of its pages touched for the first time) costs as much again as the copy
// itself once the pictures pass the allocator's threshold, as 32-megapixel
// ones do.  The pages touched by a copy over 12 stored pictures are those of
// a copy over 3, give or take less than three pictures (each picture's
// buffers taken anew would add nine), and every picture
// arrives whole while the bar moves row by row.
TEST_F(Entradas, ImagenTakesThePicturesMemoryOnceForAllOfThem) {
    pruebas::FallosPagina fallos;
    constexpr int kLado = 700;
    auto foto = [](int k) { return Bmp(QColor(20 * k, 90, 255 - 20 * k), kLado, kLado); };
    const long paginasFoto = pruebas::FallosPagina::Paginas(foto(1).size());
    ASSERT_GT(foto(1).size(), 16 * pruebas::FallosPagina::kUmbral);
    auto fotos = [&](int desde, int hasta) {
        Conexion c;
        ASSERT_TRUE(c.Abrir(catalogo_));
        for (int k = desde; k <= hasta; ++k)
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE Piezas SET ExisteFoto = 1, Foto = ?1 WHERE ClavePieza = ?2"),
                                   {foto(k), k}));
    };
    // Over the pictures a first copy left: the pages touched by the second.
    auto paginas = [&](std::vector<qint64>* avisos) {
        EXPECT_EQ(RellenarImagenesProyecto(Proyecto(), bd_, ClaseEntrada::Piezas), ResultadoRelleno::Rellenada);
        fallos.Reinicie();
        EXPECT_EQ(RellenarImagenesProyecto(Proyecto(), bd_, ClaseEntrada::Piezas, nullptr,
                                           [&](qint64 hecho, qint64) { avisos->push_back(hecho); }),
                  ResultadoRelleno::Rellenada);
        return fallos.Fallos();
    };
    std::vector<qint64> avisos;
    ASSERT_NO_FATAL_FAILURE(fotos(1, 3));
    const long tres = paginas(&avisos);
    ASSERT_NO_FATAL_FAILURE(fotos(4, 12));
    avisos.clear();
    const long doce = paginas(&avisos);
    EXPECT_LT(doce - tres, 3 * paginasFoto) << "3 fotos: " << tres << " páginas, 12 fotos: " << doce
                                        << " páginas, una foto: " << paginasFoto;
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(orv::pruebas::Filas(proyecto_, ("SELECT hex(Foto) FROM ImgPiezas WHERE Clave = " + QByteArray::number(k)).constData()),
                  QStringList{QString::fromLatin1(foto(k).toHex().toUpper())})
            << k;
    EXPECT_GE(std::set<qint64>(avisos.begin(), avisos.end()).size(), 12u);
}
