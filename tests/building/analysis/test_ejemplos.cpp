// The five example projects analysed end to end from their files, and the
// two columns the analysis writes into a project file.
#include "building/analysis/Analisis.h"

#include "store/ArchivoProyecto.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>

using namespace orv;

namespace {

const char* const Ejemplos[] = {
    "Vivienda con Tanque Hidroneumatico", "Vivienda con Tanque Elevado", "Edificio_MontantePH",
    "Edificio_GeneralesConserjeria", "Edificio_ApartamentoTipo",
};

// A copy of an example in a temporary folder (the analysis writes into it).
struct Copia {
    QTemporaryDir dir;
    QString ruta;
    explicit Copia(const char* ejemplo) {
        ruta = dir.filePath(QStringLiteral("Proyecto.plm"));
        const QString origen = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QString::fromUtf8(ejemplo)
                               + QStringLiteral(".orv");
        EXPECT_TRUE(QFile::copy(origen, ruta)) << origen.toStdString();
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    }
};

void Cargue(ModeloProyecto& m, ResultadosAnalisis& r, const QString& ruta) {
    ValoresIniciales(m, r);
    m.Archivo.Ruta = ruta;
    AbrirBaseProyecto(m);
    ASSERT_TRUE(m.Archivo.Base().EstaAbierta());
    LeerProyecto(m);
}

QStringList Columna(ModeloProyecto& m, const char* columna) {
    QStringList v;
    Recordset t;
    EXPECT_TRUE(t.Abrir(m.Archivo.Base(), QStringLiteral("SELECT * FROM DatosRamales ORDER BY Numero")));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
        const Valor c = t.Campo(QString::fromLatin1(columna));
        v << (EsNulo(c) ? QString() : c.toString());
    }
    return v;
}

// The file's bytes, hashed ("" when there is no file).
QByteArray Bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

bool Finito(const Arreglo<double>& a, int desde, int hasta) {
    for (int i = desde; i <= hasta; ++i)
        if (!std::isfinite(a(i))) return false;
    return true;
}

void Muestre(const char* ejemplo, const ModeloProyecto& m, const ResultadosAnalisis& r) {
    if (!std::getenv("ORV_MOSTRAR_EJEMPLOS")) return;
    std::cout << "== " << ejemplo << "  Pinicial " << r.PresionInicial << "  H " << m.LongitudReal(1)
              << "  critico " << r.NodoCritico << " " << r.NombreNodoCritico.toStdString() << "\n";
    for (int i = 1; i <= m.NumeroRamales; ++i)
        std::cout << i << " " << m.NodoI(i).toStdString() << "-" << m.NodoJ(i).toStdString() << " U "
                  << r.UnidadesGastoRamal(i) << " Q " << r.GastoProbable(i) << " D "
                  << r.DiametroTeoricoTexto(i).toStdString() << "/" << m.Predimensionado(i).toStdString() << " V "
                  << r.VelocidadAsumida(i) << " Le " << r.LongitudEquivalenteRamal(i) << " J " << r.PerdidaUnitaria(i)
                  << " hf " << r.PerdidaRamal(i) << " P " << r.PresionNodo(r.NodoFinRamal(i)) << " A "
                  << r.PresionDisponible(i) << " " << r.TextoReduccion(i).toStdString() << "\n";
}

}  // namespace

TEST(Ejemplos, EachAnalysesFromItsFileWithSoundResults) {
    std::set<int> presiones, perdidas, disenos;
    bool valvulas = false, reducciones = false, agrandamientos = false;
    for (const char* ejemplo : Ejemplos) {
        SCOPED_TRACE(ejemplo);
        Copia copia(ejemplo);
        ModeloProyecto m;
        ResultadosAnalisis r;
        Cargue(m, r, copia.ruta);
        const int N = m.NumeroRamales;
        ASSERT_GE(N, 5);
        const EstadoAnalisis e = EjecuteAnalisis(m, r);
        ASSERT_TRUE(e.Correcto) << e.Mensaje.Texto.toStdString();
        EXPECT_EQ(r.ErrorNumeracion, 0);
        Muestre(ejemplo, m, r);

        EXPECT_TRUE(Finito(r.PresionNodo, 1, N + 1));
        EXPECT_TRUE(Finito(r.PerdidaRamal, 1, N));
        for (int i = 1; i <= N; ++i) {
            EXPECT_GT(r.GastoProbable(i), 0.0) << i;
            EXPECT_GT(r.VelocidadAsumida(i), 0.2) << i;
            EXPECT_LT(r.VelocidadAsumida(i), 3.5) << i;
            EXPECT_GT(r.DiametroAsumido(i), 0.0) << i;
        }
        // Pressures by the initial-pressure option.
        const int k = r.NodoCritico - 1;
        double minimo = 1e300;
        for (int i = 1; i <= N; ++i) minimo = std::min(minimo, r.PresionDisponible(i));
        EXPECT_EQ(r.PresionDisponible(k), minimo);
        switch (m.OpcionPresionInicial) {
        case 0: EXPECT_NEAR(minimo, m.Valor1, 1e-9); break;
        case 1: EXPECT_EQ(r.PresionNodo(1), m.Valor2); EXPECT_GT(minimo, 5.0); break;
        case 2:
            EXPECT_NEAR(minimo, m.Valor3, 0.0100001);
            EXPECT_GT(m.LongitudReal(1), m.Valor3);
            EXPECT_EQ(m.AlturaNodo(1), m.LongitudReal(1));
            break;
        }
        // The file holds the assumed labels and the reducer texts of the run.
        const QStringList pred = Columna(m, "Predimensionado");
        const QStringList red = Columna(m, "Reduccion");
        ASSERT_EQ(pred.size(), N);
        for (int i = 1; i <= N; ++i) {
            EXPECT_EQ(pred[i - 1], m.Predimensionado(i)) << i;
            EXPECT_EQ(red[i - 1], r.TextoReduccion(i)) << i;
            if (!r.TextoReduccion(i).isEmpty()) {
                reducciones = true;
                agrandamientos |= r.DiametroAsumido(i) > r.DiametroAsumido(r.RamalAnterior(i));
            }
            valvulas |= m.ValvulaR(i) > 0.0;
            disenos.insert(m.OpcionDiseno(i));
        }
        presiones.insert(m.OpcionPresionInicial);
        perdidas.insert(m.OpcionPerdidas);

        // Opened again, the project gives the same results (the file now keeps
        // every assumed diameter).
        ModeloProyecto m2;
        ResultadosAnalisis r2;
        Cargue(m2, r2, copia.ruta);
        ASSERT_TRUE(EjecuteAnalisis(m2, r2).Correcto);
        EXPECT_EQ(r2.GastoProbable.Datos(), r.GastoProbable.Datos());
        EXPECT_EQ(r2.DiametroAsumido.Datos(), r.DiametroAsumido.Datos());
        EXPECT_EQ(r2.LongitudEquivalenteRamal.Datos(), r.LongitudEquivalenteRamal.Datos());
        EXPECT_EQ(r2.PresionNodo.Datos(), r.PresionNodo.Datos());
        EXPECT_EQ(r2.NodoCritico, r.NodoCritico);
    }
    EXPECT_EQ(presiones, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(perdidas, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(disenos, (std::set<int>{0, 1}));
    EXPECT_TRUE(valvulas);
    EXPECT_TRUE(reducciones);
    EXPECT_TRUE(agrandamientos);
}

TEST(ArchivoAnalisis, AssumedLabelsAreWrittenOnlyWhereTheFileHasNone) {
    Copia copia("Edificio_ApartamentoTipo");
    ModeloProyecto m;
    ResultadosAnalisis r;
    Cargue(m, r, copia.ruta);
    ASSERT_TRUE(m.Archivo.Base().Ejecutar(QStringLiteral("UPDATE DatosRamales SET Predimensionado = ?1 WHERE Numero = 2"),
                                        {Valor(QStringLiteral("   "))}));
    ASSERT_TRUE(m.Archivo.Base().Ejecutar(QStringLiteral("UPDATE DatosRamales SET Predimensionado = ?1 WHERE Numero = 4"),
                                        {Valor(QStringLiteral(" 1 "))}));
    ASSERT_TRUE(EjecuteAnalisis(m, r).Correcto);
    const QStringList pred = Columna(m, "Predimensionado");
    EXPECT_EQ(pred[0], QStringLiteral("1"));        // the designer's choice stays
    EXPECT_EQ(pred[1], r.DiametroTeoricoTexto(2));  // blank: the theoretical label
    EXPECT_EQ(pred[3], QStringLiteral(" 1 "));      // kept as stored, used trimmed
    EXPECT_EQ(m.Predimensionado(4), QStringLiteral("1"));
    EXPECT_EQ(r.DiametroAsumido(4), 1.0);
    EXPECT_EQ(pred[4], r.DiametroTeoricoTexto(5));  // Null: the theoretical label
}

TEST(ArchivoAnalisis, EveryRowGetsTheReducerOfItsBranchAndNoStaleText) {
    Copia copia("Vivienda con Tanque Hidroneumatico");
    ModeloProyecto m;
    ResultadosAnalisis r;
    Cargue(m, r, copia.ruta);
    // Old texts left by an earlier layout of the network.
    ASSERT_TRUE(m.Archivo.Base().Ejecutar(QStringLiteral("UPDATE DatosRamales SET Reduccion = ?1"),
                                        {Valor(QStringLiteral("REDUCCIÓN DE  2\"  a  1\""))}));
    ASSERT_TRUE(EjecuteAnalisis(m, r).Correcto);
    const QStringList red = Columna(m, "Reduccion");
    EXPECT_TRUE(red[0].isNull());                                       // branch 1: no feeder
    EXPECT_TRUE(red[6].isNull());                                       // E-G: same size as A-E
    EXPECT_EQ(red[1], QStringLiteral("REDUCCIÓN DE  1 1/4\"  a  1\"")); // A-B
    for (int i = 1; i <= m.NumeroRamales; ++i) EXPECT_EQ(red[i - 1], r.TextoReduccion(i)) << i;
}

TEST(ArchivoAnalisis, AFailedWriteLeavesTheFileAsItWasAndIsReported) {
    Copia copia("Vivienda con Tanque Hidroneumatico");
    ModeloProyecto m;
    ResultadosAnalisis r;
    Cargue(m, r, copia.ruta);
    ASSERT_TRUE(m.Archivo.Base().Ejecutar(QStringLiteral(
        "CREATE TRIGGER Bloqueo BEFORE UPDATE ON DatosRamales WHEN NEW.Numero = 5 "
        "BEGIN SELECT RAISE(ABORT, 'registro bloqueado'); END")));
    const EstadoAnalisis e = EjecuteAnalisis(m, r);
    ASSERT_FALSE(e.Correcto);
    EXPECT_EQ(e.Mensaje.Titulo, QStringLiteral("Control de Errores Ocurridos"));
    EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Error en el Archivo del Proyecto..."));
    EXPECT_TRUE(e.Mensaje.Texto.contains(QStringLiteral("registro bloqueado")));
    for (const QString& p : Columna(m, "Predimensionado")) EXPECT_TRUE(p.isNull());   // rolled back
}

// The project's file moved, deleted or replaced by another file between
// loading and the analysis, while the connection that read it still holds
// it open: the analysis writes its branch fields into neither the file it
// read (wherever it went) nor the file now under its name, and says why.
// A file kept in write-ahead-log mode (made by another program) is the case
// the engine itself lets through: it writes the log, not a journal beside
// the file, so it never looks whether the file is still under its name.
TEST(ArchivoAnalisis, NothingIsWrittenIntoAFileMovedDeletedOrReplacedSinceTheProjectWasRead) {
    const QString kMovido = QStringLiteral("El archivo fue movido o eliminado desde que se abrió.");
    const QString kModificado = QStringLiteral("El archivo fue modificado por otro programa desde que se abrió.");
    enum class Fin { Movido, Borrado };   // what becomes of the file read
    struct Caso {
        const char* nombre;
        Fin fin;
        bool otro;        // another file put under its name
        bool registro;    // the file kept in write-ahead-log mode
    };
    const Caso casos[] = {
        {"moved, another file in its place", Fin::Movido, true, false},
        {"deleted, another file in its place", Fin::Borrado, true, false},
        {"moved", Fin::Movido, false, false},
        {"deleted", Fin::Borrado, false, false},
        {"write-ahead log, moved, another file in its place", Fin::Movido, true, true},
        {"write-ahead log, moved", Fin::Movido, false, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Another file under the name is said to be modified; none, the file moved or deleted.
        const QString motivo = caso.otro ? kModificado : kMovido;
        const bool borrado = caso.fin == Fin::Borrado;
        Copia copia("Vivienda con Tanque Hidroneumatico");
        const QString otro = copia.dir.filePath(QStringLiteral("Otro.plm"));
        const QString movido = copia.dir.filePath(QStringLiteral("Movido.plm"));
        if (caso.registro) {
            Conexion c;
            ASSERT_TRUE(c.Abrir(copia.ruta));
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("PRAGMA journal_mode=WAL")));
        }
        ASSERT_TRUE(QFile::copy(copia.ruta, otro));
        QFile::setPermissions(otro, QFile::ReadOwner | QFile::WriteOwner);
        ModeloProyecto m;
        ResultadosAnalisis r;
        Cargue(m, r, copia.ruta);
        const QByteArray leido = Bytes(copia.ruta), ajeno = Bytes(otro);
        if (borrado)
            ASSERT_TRUE(QFile::remove(copia.ruta));
        else
            ASSERT_TRUE(QFile::rename(copia.ruta, movido));
        if (caso.otro) {
            ASSERT_TRUE(QFile::rename(otro, copia.ruta));
        }

        const EstadoAnalisis e = EjecuteAnalisis(m, r);
        EXPECT_FALSE(e.Correcto);
        EXPECT_EQ(e.Mensaje.Encabezado, QStringLiteral("Error en el Archivo del Proyecto..."));
        EXPECT_TRUE(e.Mensaje.Texto.endsWith(motivo)) << e.Mensaje.Texto.toStdString();
        m.Archivo.Base().Cerrar();
        if (!borrado) {
            EXPECT_EQ(Bytes(movido), leido);
        }
        if (caso.otro) EXPECT_EQ(Bytes(copia.ruta), ajeno);
        else EXPECT_FALSE(QFile::exists(copia.ruta));
    }
}
