// How far the save and the load of a project have gone, as the progress
// dialog shows it: from the start to the end in small steps, the fixture and
// fitting lines (most of a large file) branch by branch, never a table read
// or written in one leap.
#include "AyudaPruebas.h"
#include "ProyectoLlenoPrueba.h"

#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include "platform/BaseDatos.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <sstream>
#include <vector>

using namespace orv;

namespace {

constexpr int kRamales = 1200;

// The reports heard, as parts of the whole.
struct Avances {
    std::vector<double> partes;
    AvisoProgreso Aviso() {
        return [this](qint64 hecho, qint64 total) {
            if (total > 0) partes.push_back(static_cast<double>(hecho) / static_cast<double>(total));
        };
    }
};

// The model of a large project for the file `ruta`: kRamales branches,
// each holding every fixture and fitting line.
void ModeloLleno(ModeloProyecto& m, const QString& ruta) {
    ResultadosAnalisis r;
    ValoresIniciales(m, r);
    orv::pruebas::GenereProyectoLleno(m, kRamales);
    m.Archivo.Ruta = ruta;
}

}  // namespace

TEST(ProgresoProyecto, ElSalvadoYLaCargaAvanzanRamalPorRamal) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("grande.plm"));
    orv::pruebas::CrearProyectoVacio(ruta);

    struct Caso {
        const char* nombre;
        std::function<bool(const AvisoProgreso&)> paso;
    };
    const Caso casos[] = {
        {"salvar",
         [&](const AvisoProgreso& aviso) {
             ModeloProyecto m;
             ModeloLleno(m, ruta);
             QString error;
             const bool ok = SalvarProyecto(m, &error, nullptr, aviso);
             EXPECT_TRUE(error.isEmpty()) << error.toStdString();
             return ok;
         }},
        {"cargar",
         [&](const AvisoProgreso& aviso) {
             ModeloProyecto m;
             ResultadosAnalisis r;
             ValoresIniciales(m, r);
             m.Archivo.Ruta = ruta;
             AbrirBaseProyecto(m);
             const bool ok = LeerProyecto(m, nullptr, nullptr, aviso);
             EXPECT_EQ(m.NumeroRamales, kRamales);
             EXPECT_EQ(m.NombreConexion(MaximoLineasRamal, kRamales), QStringLiteral("CODO %1").arg(MaximoLineasRamal));
             return ok;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Avances a;
        ASSERT_TRUE(c.paso(a.Aviso()));
        ASSERT_GE(a.partes.size(), 20u);
        EXPECT_DOUBLE_EQ(a.partes.front(), 0.0);
        EXPECT_DOUBLE_EQ(a.partes.back(), 1.0);
        // Never back; the short steps (the general data, the branches and
        // their nodes) in one move each, the lines in many.
        for (std::size_t i = 1; i < a.partes.size(); ++i) {
            EXPECT_GE(a.partes[i], a.partes[i - 1]) << "aviso " << i;
            EXPECT_LE(a.partes[i] - a.partes[i - 1], 0.15) << "aviso " << i << " de " << a.partes.size();
        }
    }
}

// Every stage of the save reports as it goes, whatever its length: each
// report of the second save of a large project is taken with the rows each
// table holds at that moment (read on the save's own connection, inside
// its transaction), and between two reports no more than one table is
// emptied and no table gains more rows than kRamalesPorAviso branches hold
// in it (and one batch the writer still holds back).  A stage that stops
// reporting, however short it takes, gains all its rows in one stretch.
TEST(ProgresoProyecto, CadaEtapaDelSalvadoAvisaSegunLasFilasQueEscribe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("grande.plm"));
    orv::pruebas::CrearProyectoVacio(ruta);
    ModeloProyecto m;
    ModeloLleno(m, ruta);
    QString error;
    ASSERT_TRUE(SalvarProyecto(m, &error)) << error.toStdString();   // the tables to empty

    struct Tabla {
        const char* nombre;
        int filasPorRamal;   // rows one branch puts in it
        long long filas;     // rows it holds once saved
    };
    const std::array<Tabla, 4> tablas = {{{"DatosRamales", 1, kRamales},
                                          {"DatosNodos", 1, kRamales + 1},
                                          {"DatosPiezas", MaximoLineasRamal, 1LL * kRamales * MaximoLineasRamal},
                                          {"DatosConexiones", MaximoLineasRamal, 1LL * kRamales * MaximoLineasRamal}}};
    using Cuentas = std::array<long long, 4>;
    const auto cuente = [&](Cuentas& cuentas) {
        for (std::size_t t = 0; t < tablas.size(); ++t) {
            Sentencia q;
            if (!q.Preparar(m.Archivo.Base(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tablas[t].nombre))) ||
                !q.Siguiente())
                return false;
            cuentas[t] = q.Columna(0).toLongLong();
        }
        return true;
    };
    std::vector<Cuentas> avisos;
    bool leidas = true;
    ASSERT_TRUE(SalvarProyecto(m, &error, nullptr, [&](qint64, qint64) {
        Cuentas cuentas{};
        leidas = leidas && cuente(cuentas);
        avisos.push_back(cuentas);
    })) << error.toStdString();
    ASSERT_TRUE(leidas) << "no se pudieron contar las filas durante el salvado";
    ASSERT_GE(avisos.size(), 2u);
    Cuentas final{};
    ASSERT_TRUE(cuente(final));
    for (std::size_t t = 0; t < tablas.size(); ++t)
        ASSERT_EQ(final[t], tablas[t].filas) << "filas de " << tablas[t].nombre << " tras el salvado";

    std::array<long long, 4> mayorTramo{};   // most rows a table gained between two reports
    std::array<std::size_t, 4> dondeMayor{};
    for (std::size_t a = 1; a < avisos.size(); ++a) {
        std::ostringstream vaciadas;
        int cuantas = 0;
        for (std::size_t t = 0; t < tablas.size(); ++t) {
            if (avisos[a - 1][t] > 0 && avisos[a][t] == 0) {
                vaciadas << ' ' << tablas[t].nombre;
                ++cuantas;
            }
            const long long ganadas = avisos[a][t] - avisos[a - 1][t];
            if (ganadas > mayorTramo[t]) {
                mayorTramo[t] = ganadas;
                dondeMayor[t] = a;
            }
        }
        EXPECT_LE(cuantas, 1) << "tablas vaciadas entre el aviso " << a - 1 << " y el " << a << ":" << vaciadas.str();
    }
    for (std::size_t t = 0; t < tablas.size(); ++t) {
        const long long permitidas = 1LL * kRamalesPorAviso * tablas[t].filasPorRamal + InsercionLotes::kFilasPorLote;
        EXPECT_LE(mayorTramo[t], permitidas)
            << tablas[t].nombre << ": " << mayorTramo[t] << " filas escritas sin un aviso (entre el aviso "
            << dondeMayor[t] - 1 << " y el " << dondeMayor[t] << " de " << avisos.size() << "), a lo más "
            << permitidas << "; " << tablas[t].filas << " filas en la tabla";
    }
}
