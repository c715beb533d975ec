// The building example projects against the catalogue template they come
// with: every line of an example names the fixture or fitting its key holds
// in the catalogue, and the analysis of each example gives the results kept
// in resultados_ejemplos.txt, digit for digit.
//
// ORV_ESCRIBIR_RESULTADOS=1 rewrites that file from the examples as they
// are built (only after checking by other means that the results are right).
#include "building/analysis/Analisis.h"
#include "store/ArchivoProyecto.h"

#include "../store/AyudaPruebas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using namespace orv;

namespace {

const char* const Ejemplos[] = {
    "Vivienda con Tanque Hidroneumatico", "Vivienda con Tanque Elevado", "Edificio_MontantePH",
    "Edificio_GeneralesConserjeria", "Edificio_ApartamentoTipo",
};

QString Ruta(const char* ejemplo) {
    return QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QString::fromUtf8(ejemplo) + QStringLiteral(".orv");
}

QString N(double v) { return QString::number(v, 'g', 17); }

// The analysis of one example as text: one line for the whole network and
// one per branch.
QString Resultados(const char* ejemplo) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Proyecto.plm"));
    EXPECT_TRUE(QFile::copy(Ruta(ejemplo), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    ModeloProyecto m;
    ResultadosAnalisis r;
    ValoresIniciales(m, r);
    m.Archivo.Ruta = ruta;
    AbrirBaseProyecto(m);
    LeerProyecto(m);
    const EstadoAnalisis e = EjecuteAnalisis(m, r);
    EXPECT_TRUE(e.Correcto) << e.Mensaje.Texto.toStdString();
    QString t;
    QTextStream s(&t);
    s << "== " << ejemplo << " | Pinicial " << N(r.PresionInicial) << " | H " << N(m.LongitudReal(1))
      << " | critico " << r.NodoCritico << " " << r.NombreNodoCritico << "\n";
    for (int i = 1; i <= m.NumeroRamales; ++i) {
        s << i << " " << m.NodoI(i) << "-" << m.NodoJ(i) << " | U " << N(r.UnidadesGastoRamal(i)) << " | Q "
          << N(r.GastoProbable(i)) << " | D " << r.DiametroTeoricoTexto(i) << "/" << m.Predimensionado(i) << " "
          << N(r.DiametroAsumido(i)) << " | V " << N(r.VelocidadAsumida(i)) << " | Le "
          << N(r.LongitudEquivalenteRamal(i)) << " | J " << N(r.PerdidaUnitaria(i)) << " | hf "
          << N(r.PerdidaRamal(i)) << " | P " << N(r.PresionNodo(r.NodoFinRamal(i))) << " | A "
          << N(r.PresionDisponible(i)) << " | " << r.TextoReduccion(i) << "\n";
    }
    return t;
}

QString ArchivoResultados() { return QStringLiteral(ORV_SOURCE_DIR "/tests/catalogue/resultados_ejemplos.txt"); }

QStringList Filas(const QString& archivo, const QString& sql) {
    return orv::pruebas::Filas(archivo, sql.toUtf8().constData());
}

}  // namespace

TEST(EjemplosCatalogo, AnalysisResultsAreTheKeptOnes) {
    QString todo;
    for (const char* ejemplo : Ejemplos) todo += Resultados(ejemplo);
    if (std::getenv("ORV_ESCRIBIR_RESULTADOS")) {
        QFile f(ArchivoResultados());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(todo.toUtf8());
        return;
    }
    QFile f(ArchivoResultados());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ArchivoResultados().toStdString();
    const QStringList esperadas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList obtenidas = todo.split(QLatin1Char('\n'));
    ASSERT_EQ(obtenidas.size(), esperadas.size());
    for (int i = 0; i < obtenidas.size(); ++i) EXPECT_EQ(obtenidas[i], esperadas[i]) << "line " << i + 1;
}

TEST(EjemplosCatalogo, EveryLineNamesTheEntryOfItsKey) {
    const QString catalogo = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv");
    std::map<QString, QString> piezas, conexiones;
    for (const QString& f : Filas(catalogo, QStringLiteral("SELECT ClavePieza, NombrePieza FROM Piezas")))
        piezas[f.section('|', 0, 0)] = f.section('|', 1);
    for (const QString& f : Filas(catalogo, QStringLiteral("SELECT ClaveConexion, NombreConexion FROM Conexiones")))
        conexiones[f.section('|', 0, 0)] = f.section('|', 1);
    for (const char* ejemplo : Ejemplos) {
        SCOPED_TRACE(ejemplo);
        // Sub-branches (21) and special fittings (12) carry the name typed.
        for (const QString& f : Filas(Ruta(ejemplo), QStringLiteral("SELECT Clave, Pieza FROM DatosPiezas WHERE Clave <> 21"))) {
            ASSERT_TRUE(piezas.count(f.section('|', 0, 0))) << f.toStdString();
            EXPECT_EQ(piezas[f.section('|', 0, 0)], f.section('|', 1)) << f.toStdString();
        }
        for (const QString& f : Filas(Ruta(ejemplo), QStringLiteral("SELECT Clave, Conexion FROM DatosConexiones WHERE Clave <> 12"))) {
            ASSERT_TRUE(conexiones.count(f.section('|', 0, 0))) << f.toStdString();
            EXPECT_EQ(conexiones[f.section('|', 0, 0)], f.section('|', 1)) << f.toStdString();
        }
        // The project's pictures are the catalogue's pictures of the same keys.
        const QStringList fotos = Filas(Ruta(ejemplo), QStringLiteral("SELECT Clave, hex(Foto) FROM ImgPiezas"));
        for (const QString& f : fotos) {
            const QStringList c = Filas(catalogo, QStringLiteral("SELECT hex(Foto) FROM Piezas WHERE ClavePieza = ") +
                                                      f.section('|', 0, 0));
            ASSERT_EQ(c.size(), 1) << f.section('|', 0, 0).toStdString();
            EXPECT_EQ(c[0], f.section('|', 1)) << f.section('|', 0, 0).toStdString();
        }
    }
}
