// A report whose rows print large stored pictures by key: each picture is
// read where it lies, a row at a time, and the report's bar moves while it
// is read (the preview's layout and the export alike), never standing
// still for a whole picture; the picture's bytes are never held whole.
#include "platform/BaseDatos.h"
#include "platform/DecodificacionImagen.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"

#include "ImagenesPrueba.h"
#include "../../comun/MemoriaResidente.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace orv;
using namespace orv::reportes;

namespace {

const char* const kPlantilla =
    "reporte titulo=\"Fotos\" orientacion=vertical\n"
    "seccion encabezado\n"
    "texto x=0 y=0 w=540 h=14 | {DatosGenerales.Proyecto}\n"
    "tabla Filas orden=Numero\n"
    "detalle alto=104\n"
    "texto x=0 w=200 h=14 | {Nombre}\n"
    "imagen x=220 y=2 w=150 h=100 clave=Clave | {Fotos.Foto}\n"
    "fin\n";

// How a picture is stored: the bytes of a BMP of one form or another.
using Escritor = std::function<QByteArray(const QImage&)>;
QByteArray Bmp32(const QImage& i) { return pruebas::Bmp32(i); }

using pruebas::Forma;

// The forms of stored pictures read a row at a time: 32 bits plain and
// under colour masks with alpha (a larger header), 16 bits, a palette.
struct FormaGuardada {
    const char* nombre;
    Escritor escriba;
};
const FormaGuardada kFormas[] = {
    {"32 bits", Bmp32},
    {"32 bits mascaras con alfa",
     [](const QImage& i) { return pruebas::BmpDeForma(i, Forma(32, 124, true, {0xff0000, 0xff00, 0xff, 0xff000000})); }},
    {"16 bits 565", [](const QImage& i) { return pruebas::BmpDeForma(i, Forma(16, 40, true, {0xf800, 0x07e0, 0x001f})); }},
    {"8 bits", [](const QImage& i) { return pruebas::BmpDeForma(i, Forma(8, 40, false, {})); }},
};

// A work file whose `n` rows print each its own picture of `ancho` x `alto`
// points, stored as `escriba` writes it.
bool CreeBase(const QString& ruta, int n, int ancho, int alto, const Escritor& escriba = Bmp32) {
    if (!QFile(ruta).open(QIODevice::WriteOnly)) return false;
    Conexion c;
    if (!c.Abrir(ruta)) return false;
    bool ok = c.Ejecutar(QStringLiteral("CREATE TABLE DatosGenerales (Proyecto TEXT)")) &&
              c.Ejecutar(QStringLiteral("CREATE TABLE Filas (Numero INTEGER, Nombre TEXT, Clave INTEGER)")) &&
              c.Ejecutar(QStringLiteral("CREATE TABLE Fotos (Clave INTEGER, Foto BLOB)")) &&
              c.Ejecutar(QStringLiteral("INSERT INTO DatosGenerales VALUES ('Edificio')")) && c.IniciarTransaccion();
    QImage base = pruebas::Degradado(ancho, alto);
    for (int k = 1; k <= n && ok; ++k) {
        base.setPixel(0, 0, qRgb(k, k, k));
        ok = c.Ejecutar(QStringLiteral("INSERT INTO Fotos VALUES (?1, ?2)"), {k, escriba(base)}) &&
             c.Ejecutar(QStringLiteral("INSERT INTO Filas VALUES (?1, ?2, ?1)"), {k, QStringLiteral("Pieza %1").arg(k)});
    }
    return ok && c.ConfirmarTransaccion();
}

std::unique_ptr<Reporte> Abra(const QString& base) {
    auto r = std::make_unique<Reporte>(Plantilla::LeerTexto(QString::fromUtf8(kPlantilla), QStringLiteral("Fotos.rpt"), QString()));
    r->UbicarTablas(base);
    return r;
}

}  // namespace

// Three rows, each with a picture of 1,600 x 1,200 points (of every form
// read a row at a time): the bar moves many times while each picture is
// read (the reports heard between one picture decoded and the next),
// forward only, to its end.
TEST(FotosGrandesReporte, LaBarraSeMueveMientrasSeLeeCadaImagen) {
    for (const FormaGuardada& guardada : kFormas) {
        SCOPED_TRACE(guardada.nombre);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString base = dir.filePath(QStringLiteral("Trabajo.mdb"));
        constexpr int kFotos = 3;
        ASSERT_TRUE(CreeBase(base, kFotos, 1600, 1200, guardada.escriba));
        for (const int formato : {SalidaVista, SalidaPdf}) {
            SCOPED_TRACE(formato == SalidaVista ? "vista previa" : "pdf");
            const int decodificadas = ImagenesRecordadas::Decodificadas();
            std::vector<double> partes;
            std::vector<int> porImagen(kFotos + 1, 0);   // distinct reports while picture k was the next one
            const AvisoProgreso aviso = [&](qint64 hecho, qint64 total) {
                if (total <= 0) return;
                const double p = static_cast<double>(hecho) / static_cast<double>(total);
                if (!partes.empty() && p == partes.back()) return;
                partes.push_back(p);
                const int k = ImagenesRecordadas::Decodificadas() - decodificadas;
                if (k >= 0 && k <= kFotos) ++porImagen[static_cast<std::size_t>(k)];
            };
            auto r = Abra(base);
            if (formato == SalidaVista) {
                ASSERT_GE(r->Previa(aviso).Cuantas(), 1u);
            } else {
                r->Exportar(formato, dir.filePath(QStringLiteral("fotos.pdf")), aviso);
            }
            EXPECT_EQ(ImagenesRecordadas::Decodificadas() - decodificadas, kFotos);
            for (int k = 0; k < kFotos; ++k)
                EXPECT_GE(porImagen[static_cast<std::size_t>(k)], 10) << "avances mientras se leía la imagen " << k + 1;
            ASSERT_FALSE(partes.empty());
            EXPECT_DOUBLE_EQ(partes.back(), 1.0);
            for (std::size_t i = 1; i < partes.size(); ++i)
                EXPECT_GE(partes[i], partes[i - 1]) << "la barra retrocedió en el aviso " << i;
        }
    }
}

// A picture of 72 MB (6,000 x 3,000 points of 32 bits, plain or under
// colour masks) printed by key: while the report is exported the process
// grows by a fraction of the picture, not by its bytes nor by its whole
// image.
TEST(FotosGrandesReporte, LaImagenNoSeTieneEnteraEnMemoria) {
    for (const FormaGuardada& guardada : {kFormas[0], kFormas[1]}) {
        SCOPED_TRACE(guardada.nombre);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString base = dir.filePath(QStringLiteral("Trabajo.mdb"));
        ASSERT_TRUE(CreeBase(base, 1, 6000, 3000, guardada.escriba));
        const qint64 bytesFoto = qint64{6000} * 3000 * 4;
        auto r = Abra(base);
        const qint64 antes = pruebas::Residente();
        ASSERT_GT(antes, 0);
        std::atomic<bool> fin{false};
        std::atomic<qint64> pico{antes};
        std::thread vigia([&] {
            while (!fin.load()) {
                const qint64 ahora = pruebas::Residente();
                if (ahora > pico.load()) pico.store(ahora);
                std::this_thread::yield();
            }
        });
        // The export tells its progress: the resident memory is looked at
        // there too, so that on one core it is seen while the picture is read.
        r->Exportar(SalidaPdf, dir.filePath(QStringLiteral("foto.pdf")), [&](qint64, qint64) {
            const qint64 ahora = pruebas::Residente();
            if (ahora > pico.load()) pico.store(ahora);
        });
        fin.store(true);
        vigia.join();
        const qint64 crecio = pico.load() - antes;
        EXPECT_LE(crecio, bytesFoto / 4) << "creció " << crecio / (1024 * 1024) << " MB con una imagen de "
                                         << bytesFoto / (1024 * 1024) << " MB";
    }
}
