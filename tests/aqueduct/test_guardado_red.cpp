// The network file written in place: never over what another program
// (another copy of this one) wrote since the network was read, never into
// a file protected against writing, and the save under another name that
// keeps the edits instead.
#include "ArchivoRedPrueba.h"
#include "RedPrueba.h"

#include "platform/Textos.h"
#include "aqueduct/EdicionAcueducto.h"
#include "platform/Entorno.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

const QString kModificado = QStringLiteral("El archivo fue modificado por otro programa desde que se abrió.");
const QString kProtegido = QStringLiteral("El archivo está protegido contra escritura.");

QByteArray HuellaDeBytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

class GuardadoRed : public ArchivoRedPrueba {
protected:
    void SetUp() override {
        ArchivoRedPrueba::SetUp();
        ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
        ModeloAcueducto m = Nueva();
        m.OpcionConsumo = 2;
        PongaTramos(m, {{"T", "A", 50, 0.2, 120}, {"A", "B", 100, 0.15}, {"B", "C", 100, 0.1}});
        PongaNodos(m, {{"T", 0, 60, 100}, {"A", 2, 50, 0}, {"B", 3, 52, 0}, {"C", 1, 48, 0}});
        const ResultadoArchivo r = SalvarProyectoAcueducto(m);
        ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    }
    // A model read from `archivo`, as the network commands read one.
    ModeloAcueducto Lea(const QString& archivo) {
        ModeloAcueducto m;
        m.Archivo.Ruta = archivo;
        const ResultadoArchivo r = LeerProyectoAcueducto(m);
        EXPECT_TRUE(r.Correcto) << r.Mensaje.toStdString();
        return m;
    }
};

}  // namespace

// Two copies of the program on one network: the second save is refused,
// the file keeps the first's; saved under another name the second's
// network goes whole into a new file, the changed one stays as it was.
TEST_F(GuardadoRed, ASaveNeverOverwritesWhatAnotherProgramSavedAndAnotherNameKeepsTheEdits) {
    ModeloAcueducto primero = Lea(ruta);
    ModeloAcueducto segundo = Lea(ruta);
    primero.LongitudTramo[1] = 111;
    ASSERT_TRUE(SalvarProyectoAcueducto(primero).Correcto);
    const QByteArray guardado = HuellaDeBytes(ruta);

    segundo.LongitudTramo[2] = 222;
    segundo.DatosAcueductoModificados = true;
    const ResultadoArchivo r = SalvarProyectoAcueducto(segundo);
    EXPECT_FALSE(r.Correcto);
    EXPECT_TRUE(r.ModificadoPorOtro);
    EXPECT_TRUE(r.Mensaje.endsWith(kModificado)) << r.Mensaje.toStdString();
    EXPECT_TRUE(segundo.DatosAcueductoModificados);
    EXPECT_FALSE(SalvarProyectoAcueducto(segundo).Correcto);   // and again
    EXPECT_EQ(HuellaDeBytes(ruta), guardado);
    EXPECT_EQ(Lea(ruta).LongitudTramo[1], 111);
    EXPECT_EQ(Lea(ruta).LongitudTramo[2], 100);

    const QString otra = dir.filePath(QStringLiteral("Otra.acu"));
    const ResultadoArchivo como = SalvarProyectoAcueductoComo(segundo, otra);
    ASSERT_TRUE(como.Correcto) << como.Mensaje.toStdString();
    EXPECT_EQ(segundo.Archivo.Ruta, otra);
    EXPECT_EQ(segundo.Archivo.Titulo, QStringLiteral("Otra.acu"));
    EXPECT_FALSE(segundo.DatosAcueductoModificados);
    EXPECT_EQ(HuellaDeBytes(ruta), guardado);
    const ModeloAcueducto leida = Lea(otra);
    EXPECT_EQ(leida.LongitudTramo.Datos(), segundo.LongitudTramo.Datos());
    EXPECT_EQ(leida.InicioTramo.Datos(), segundo.InicioTramo.Datos());
    EXPECT_EQ(leida.NombreNodoAcu.Datos(), segundo.NombreNodoAcu.Datos());
    EXPECT_EQ(leida.CotaBombaEstanqueNodo.Datos(), segundo.CotaBombaEstanqueNodo.Datos());

    // The new file is the network's: it saves there in place from now on.
    segundo.LongitudTramo[3] = 333;
    EXPECT_TRUE(SalvarProyectoAcueducto(segundo).Correcto);
    EXPECT_EQ(Lea(otra).LongitudTramo[3], 333);
    EXPECT_EQ(HuellaDeBytes(ruta), guardado);
    // Never the network's own file under another name.
    EXPECT_FALSE(SalvarProyectoAcueductoComo(segundo, otra).Correcto);
}

// The results screen's reversal of tramos writes the file itself: a save
// after it is no other program's change.  A reversal into a file another
// program changed since the network was read writes nothing.
TEST_F(GuardadoRed, TheReversalIsTheProgramsOwnWriteAndWritesNoOtherProgramsFile) {
    ModeloAcueducto m = Lea(ruta);
    m.CaudalTramo.Redimensionar(m.NumeroTramos);
    m.CaudalTramo[2] = -1;
    const ResultadoInversion inv = InviertaTramosNegativos(m);
    ASSERT_TRUE(inv.Correcto) << inv.Mensaje.toStdString();
    ASSERT_EQ(inv.Invertidos, 1);
    m.LongitudTramo[1] = 75;
    const ResultadoArchivo r = SalvarProyectoAcueducto(m);
    EXPECT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    EXPECT_EQ(Lea(ruta).InicioTramo[2], QStringLiteral("B"));

    ModeloAcueducto otro = Lea(ruta);
    m.LongitudTramo[1] = 80;
    ASSERT_TRUE(SalvarProyectoAcueducto(m).Correcto);
    const QByteArray antes = HuellaDeBytes(ruta);
    otro.CaudalTramo.Redimensionar(otro.NumeroTramos);
    otro.CaudalTramo[3] = -1;
    const ResultadoInversion refusada = InviertaTramosNegativos(otro);
    EXPECT_FALSE(refusada.Correcto);
    EXPECT_EQ(refusada.Mensaje, kModificado);
    EXPECT_EQ(otro.InicioTramo[3], QStringLiteral("B"));
    EXPECT_EQ(HuellaDeBytes(ruta), antes);
}

// The network's file moved, deleted or replaced by another file between
// reading it and the reversal of its tramos: the reversal writes into
// neither the file it read (wherever it went) nor the file now under its
// name, and says why; the model keeps its tramos as they were.
TEST_F(GuardadoRed, TheReversalWritesNoFileMovedDeletedOrReplacedSinceTheNetworkWasRead) {
    struct Caso {
        const char* nombre;
        bool borrado;   // the file read is gone, not moved
        bool otro;      // another file put under its name
    };
    const Caso casos[] = {
        {"moved, another file in its place", false, true},
        {"deleted, another file in its place", true, true},
        {"moved", false, false},
    };
    const QString original = dir.filePath(QStringLiteral("Original.acu"));
    ASSERT_TRUE(QFile::copy(ruta, original));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(original, ruta));
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        const QString otro = dir.filePath(QStringLiteral("Otro.acu"));
        const QString movido = dir.filePath(QStringLiteral("Movido.acu"));
        QFile::remove(otro);
        QFile::remove(movido);
        ASSERT_TRUE(QFile::copy(ruta, otro));
        QFile::setPermissions(otro, QFile::ReadOwner | QFile::WriteOwner);
        ModeloAcueducto m = Lea(ruta);
        const QByteArray leido = HuellaDeBytes(ruta), ajeno = HuellaDeBytes(otro);
        if (caso.borrado)
            ASSERT_TRUE(QFile::remove(ruta));
        else
            ASSERT_TRUE(QFile::rename(ruta, movido));
        if (caso.otro) {
            ASSERT_TRUE(QFile::rename(otro, ruta));
        }

        m.CaudalTramo.Redimensionar(m.NumeroTramos);
        m.CaudalTramo[2] = -1;
        const ResultadoInversion inv = InviertaTramosNegativos(m);
        EXPECT_FALSE(inv.Correcto);
        EXPECT_EQ(inv.Invertidos, 0);
        // The network is held from the moment it became current: a file taken
        // away is told as such (the screen then offers another name), never
        // reopened under the same path.
        if (caso.otro)
            EXPECT_EQ(inv.Mensaje, kModificado);
        else
            EXPECT_EQ(inv.Mensaje, TextoMovidoOEliminado());
        EXPECT_EQ(m.InicioTramo[2], QStringLiteral("A"));
        if (!caso.borrado) {
            EXPECT_EQ(HuellaDeBytes(movido), leido);
        }
        if (caso.otro) EXPECT_EQ(HuellaDeBytes(ruta), ajeno);
        else EXPECT_FALSE(QFile::exists(ruta));
    }
}

// A network file protected against writing (mode 0444) is never written in
// place, whoever runs the program: the save and the reversal are refused
// with the message every writer gives, and the file stays as it was.
TEST_F(GuardadoRed, AProtectedFileIsNeverWrittenInPlaceWhoeverRunsTheProgram) {
    ModeloAcueducto m = Lea(ruta);
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0444), 0);
    const QByteArray antes = HuellaDeBytes(ruta);
    m.LongitudTramo[1] = 99;
    const ResultadoArchivo r = SalvarProyectoAcueducto(m);
    EXPECT_FALSE(r.Correcto);
    EXPECT_TRUE(r.Mensaje.endsWith(kProtegido)) << r.Mensaje.toStdString();
    m.CaudalTramo.Redimensionar(m.NumeroTramos);
    m.CaudalTramo[1] = -1;
    const ResultadoInversion inv = InviertaTramosNegativos(m);
    EXPECT_FALSE(inv.Correcto);
    EXPECT_TRUE(inv.Mensaje.endsWith(kProtegido)) << inv.Mensaje.toStdString();
    EXPECT_EQ(HuellaDeBytes(ruta), antes);
    ::chmod(QFile::encodeName(ruta).constData(), 0644);
}

// A ground elevation never given is stored as an empty cell (Null) and read
// back as never given; one typed as 0 stays a 0 that was given.  Every
// other row keeps its number, and a row written with a number in every
// cell (as every file before) reads as given throughout.
TEST_F(GuardadoRed, AGroundElevationNeverGivenIsStoredEmptyAndReadBackSo) {
    ModeloAcueducto leida = Lea(ruta);
    for (int k = 1; k <= leida.NumeroNodosAcu; ++k) EXPECT_FALSE(CotaTerrenoVacia(leida, k)) << k;
    VacieCotaTerreno(leida, NumeroDe(leida, QStringLiteral("A")));
    FijeCotaTerreno(leida, NumeroDe(leida, QStringLiteral("B")), 0);
    ASSERT_TRUE(SalvarProyectoAcueducto(leida).Correcto);

    // The Nodos rows whole, as stored.
    struct Fila {
        QString nodo;
        bool cotaNula;
        double consumo, cota, nivel;
    };
    const Fila esperadas[] = {
        {QStringLiteral("T"), false, 0, 60, 100}, {QStringLiteral("A"), true, 2, 0, 0},
        {QStringLiteral("B"), false, 3, 0, 0},    {QStringLiteral("C"), false, 1, 48, 0}};
    {
        Conexion c;
        ASSERT_TRUE(c.Abrir(ruta));
        Sentencia q;
        ASSERT_TRUE(q.Preparar(c, QStringLiteral("SELECT Numero, Nodos, ConsumoMedio, CotaTerreno, CotaBombaEstanque "
                                                 "FROM Nodos ORDER BY Numero")));
        int n = 0;
        while (q.Siguiente()) {
            ASSERT_LT(n, 4);
            const Fila& e = esperadas[n];
            SCOPED_TRACE(e.nodo.toStdString());
            EXPECT_EQ(q.Columna(0).toInt(), n + 1);
            EXPECT_EQ(q.Columna(1).toString(), e.nodo);
            EXPECT_EQ(q.Columna(2).toDouble(), e.consumo);
            EXPECT_EQ(q.EsNula(3), e.cotaNula);
            if (!e.cotaNula) {
                EXPECT_EQ(q.Columna(3).toDouble(), e.cota);
            }
            EXPECT_EQ(q.Columna(4).toDouble(), e.nivel);
            ++n;
        }
        EXPECT_EQ(n, 4);
    }
    const ModeloAcueducto otra = Lea(ruta);
    for (const Fila& e : esperadas) {
        SCOPED_TRACE(e.nodo.toStdString());
        const int k = NumeroDe(otra, e.nodo);
        EXPECT_EQ(CotaTerrenoVacia(otra, k), e.cotaNula);
        EXPECT_EQ(otra.CotaTerrenoNodo[k], e.cota);
    }
}
