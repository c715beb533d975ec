// The client of a town network ("Cliente:" of its data screen) is kept in
// its file: it opens again with that file only.
#include "RedPrueba.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ClienteRed.h"
#include "aqueduct/ModeloAcueducto.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

QString Copia(const QTemporaryDir& dir, const char* plantilla, const char* nombre) {
    const QString r = QDir(dir.path()).filePath(QLatin1String(nombre));
    QFile::remove(r);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QLatin1String(plantilla), r));
    QFile(r).setPermissions(QFile(r).permissions() | QFileDevice::WriteOwner);
    return r;
}

// `m` reads `ruta` (a fresh model when `nuevo`: the program started again).
void Lea(ModeloAcueducto& m, const QString& ruta, bool nuevo) {
    if (nuevo) m = ModeloAcueducto{};
    m.Archivo = ArchivoAbierto{};
    m.Archivo.Ruta = ruta;
    const ResultadoArchivo r = LeerProyectoAcueducto(m);
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
}

// Fault mended: the client typed lived in the program run only: the file
// kept none, another network showed it, a new start lost it.  Each row
// reads a network into the one model of the sitting (or a fresh one) and
// may give it a client and save; the client read is the file's own, and
// a file written without one (the templates) reads as none.
TEST(ClienteRed, ElClienteEsDelArchivoDeLaRed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    const QString maturin = Copia(dir, "Maturin.orv", "maturin.acu");
    const QString varsen = Copia(dir, "Varsen.orv", "varsen.acu");
    const QString otra = Copia(dir, "Maturin.orv", "otra.acu");
    const QString alcaldia = QStringLiteral("Alcaldía de Maturín");
    const QString hidro = QStringLiteral("Hidrocapital, C.A.");
    struct Paso {
        const char* nombre;
        bool nuevoInicio;
        QString archivo;
        QString leido;
        const QString* salvado;   // given to the network and saved
    };
    const QString vacio;
    const Paso pasos[] = {
        {"archivoSinCliente", false, maturin, QString(), &alcaldia},
        {"mismaSesion", false, maturin, alcaldia, nullptr},
        {"otraRed", false, varsen, QString(), &hidro},
        {"vuelveALaPrimera", false, maturin, alcaldia, nullptr},
        {"nuevoInicio", true, maturin, alcaldia, nullptr},
        {"otroArchivoSinCliente", false, otra, QString(), nullptr},
        {"otraRedTrasNuevoInicio", false, varsen, hidro, &vacio},
        {"borrado", true, varsen, QString(), nullptr},
    };
    ModeloAcueducto m;
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        ASSERT_NO_FATAL_FAILURE(Lea(m, p.archivo, p.nuevoInicio));
        EXPECT_EQ(m.ClienteAcueducto.toStdString(), p.leido.toStdString());
        if (p.salvado) {
            m.ClienteAcueducto = *p.salvado;
            const ResultadoArchivo r = SalvarProyectoAcueducto(m);
            ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
        }
    }
    // Save As carries it to the new file.
    ASSERT_NO_FATAL_FAILURE(Lea(m, maturin, true));
    const QString como = QDir(dir.path()).filePath(QStringLiteral("como.acu"));
    const ResultadoArchivo r = SalvarProyectoAcueductoComo(m, como);
    ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
    ModeloAcueducto n;
    ASSERT_NO_FATAL_FAILURE(Lea(n, como, true));
    EXPECT_EQ(n.ClienteAcueducto.toStdString(), alcaldia.toStdString());
    ElEntorno().RutaPrograma.clear();
}

}  // namespace
