// A picture field of a report draws the stored picture by the rule every
// stored picture follows: a damaged BMP or a JPEG the decoder reports
// corrupt prints as no picture (its box left blank), never as a black or
// partly drawn one; sound pictures print as before.
#include "BasePrueba.h"
#include "ImagenesPrueba.h"

#include "reports/motor/Composicion.h"
#include "reports/motor/Pintura.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace orv::reportes;
using orv::pruebas::Bytes;
using orv::pruebas::Degradado;

namespace {

// How many points of `r` on the page are not white.
int NoBlancos(const QImage& pagina, const QRectF& r) {
    int n = 0;
    for (int y = static_cast<int>(r.top()) + 1; y < static_cast<int>(r.bottom()) - 1; ++y)
        for (int x = static_cast<int>(r.left()) + 1; x < static_cast<int>(r.right()) - 1; ++x)
            if ((pagina.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
}

}  // namespace

TEST(ImagenesGuardadas, UnaImagenDanadaSeImprimeComoNingunaImagen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("Trabajo.mdb"));
    ASSERT_TRUE(orv::pruebas::CreeBase(base, 0));
    const QByteArray bmp = Bytes(Degradado(40, 20), "BMP");
    QByteArray desplazada = bmp;   // the pixel data said to start past the end
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size() + 10), desplazada.data() + 10);
    const QByteArray jpg = Bytes(Degradado(200, 100), "JPG");
    const struct {
        const char* nombre;
        QByteArray bytes;
        bool sana;
    } casos[] = {
        {"BMP sano", bmp, true},
        {"BMP con los puntos cortados", bmp.left(bmp.size() - 600), false},
        {"BMP con los puntos después del final", desplazada, false},
        {"JPEG sano", jpg, true},
        {"JPEG corrupto", jpg.left(jpg.size() / 2) + QByteArray("\xFF\xD9", 2), false},
    };
    {
        orv::Conexion c;
        ASSERT_TRUE(c.Abrir(base));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE Fotos (Clave INTEGER, Foto BLOB)")));
        int clave = 0;
        for (const auto& caso : casos)
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Fotos VALUES (?1, ?2)"), {++clave, caso.bytes}));
    }
    Reporte r(Plantilla::LeerTexto(QStringLiteral("reporte\n"
                                                  "tabla Fotos orden=Clave\n"
                                                  "detalle alto=50\n"
                                                  "imagen x=60 y=5 w=80 h=40 | {Foto}\n"
                                                  "fin\n"),
                                   QStringLiteral("Fotos.rpt"), QString()));
    r.UbicarTablas(base);
    const Documento& d = r.Paginas();
    ASSERT_EQ(d.paginas.size(), 1u);
    std::vector<const Trazo*> imagenes;
    for (const Trazo& t : d.paginas[0].trazos)
        if (t.clase == Trazo::Clase::Imagen) imagenes.push_back(&t);
    ASSERT_EQ(imagenes.size(), std::size(casos));
    const QImage pagina = ImagenPagina(d.paginas[0], 72);
    for (std::size_t k = 0; k < imagenes.size(); ++k) {
        const auto& caso = casos[k];
        EXPECT_EQ(imagenes[k]->imagen.isNull(), !caso.sana) << caso.nombre;
        const int pintados = NoBlancos(pagina, imagenes[k]->r);
        if (caso.sana) {
            // Twice as wide as high: it fills its 80 x 40 box.
            EXPECT_GT(pintados, 70 * 30) << caso.nombre;
        } else {
            EXPECT_EQ(pintados, 0) << caso.nombre;
        }
    }
}
