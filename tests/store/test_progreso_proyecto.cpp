// How far the save and the load of a project have gone, as the progress
// dialog shows it: from the start to the end in small steps, the fixture and
// fitting lines (most of a large file) branch by branch, never a table read
// or written in one leap.
#include "AyudaPruebas.h"
#include "ProyectoLlenoPrueba.h"

#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
             ResultadosAnalisis r;
             ValoresIniciales(m, r);
             orv::pruebas::GenereProyectoLleno(m, kRamales);
             m.Archivo.Ruta = ruta;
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
