// The spreadsheet writer's working files in the system's temporary folder:
// an export killed before its end leaves them there, and the next start-up
// removes them, unless another program still holds them; nothing else in
// that folder is ever touched.
#include "Retenedor.h"
#include "NombresViejos.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "reports/motor/Exportacion.h"
#include "shell/ArranqueDatos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using namespace orv;
using prueba::Como;
using prueba::Retenedor;

void Escriba(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What a folder holds, the contents of its folders as "folder/name".
QStringList Contenido(const QString& carpeta) {
    const QDir::Filters todo = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList l;
    for (const QFileInfo& i : QDir(carpeta).entryInfoList(todo)) {
        l << i.fileName();
        if (i.isDir() && !i.isSymLink())
            for (const QString& n : QDir(i.filePath()).entryList(todo)) l << i.fileName() + QLatin1Char('/') + n;
    }
    l.sort();
    return l;
}

// A report of two rows, each with a picture of its own.
reportes::Documento ConFotos() {
    reportes::Documento d;
    d.titulo = QStringLiteral("Fotos");
    reportes::Pagina pg;
    for (int i = 0; i < 2; ++i) {
        reportes::Trazo t;
        t.r = QRectF(36, 60 + 60 * i, 80, 12);
        t.texto = QStringLiteral("Pieza %1").arg(i + 1);
        pg.trazos.push_back(t);
        reportes::Trazo foto;
        foto.clase = reportes::Trazo::Clase::Imagen;
        foto.r = QRectF(120, 60 + 60 * i, 40, 40);
        foto.imagen = QImage(30, 30, QImage::Format_RGB32);
        foto.imagen.fill(qRgb(100 * i, 50, 200));
        pg.trazos.push_back(foto);
    }
    d.paginas.push_back(std::move(pg));
    return d;
}

// The system's temporary folder is a folder of the test's own (TMPDIR).
class TemporalesSistema : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sistema_.isValid());
        ASSERT_TRUE(datos_.isValid());
        habia_ = qEnvironmentVariableIsSet("TMPDIR");
        anterior_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(sistema_.path()));
        ASSERT_EQ(QDir(QDir::tempPath()).canonicalPath(), QDir(sistema_.path()).canonicalPath());
        entorno_.RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
        entorno_.DirectorioDatos = datos_.filePath(QStringLiteral("Datos"));
    }
    void TearDown() override {
        if (habia_) qputenv("TMPDIR", anterior_);
        else qunsetenv("TMPDIR");
    }

    QTemporaryDir sistema_, datos_;   // both made in the real temporary folder
    Entorno entorno_;
    bool habia_ = false;
    QByteArray anterior_;
};

TEST_F(TemporalesSistema, StartUpRemovesWhatAKilledSpreadsheetExportLeftAndNothingElse) {
    // An export killed once its workbook is written, before it clears its
    // working files away.
    const QString libro = datos_.filePath(QStringLiteral("informe.xlsx"));
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            reportes::ExporteDocumento(ConFotos(), reportes::SalidaHoja, libro, [](qint64 hecho, qint64 total) {
                if (total > 0 && hecho == total) std::raise(SIGKILL);
            });
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // Its working workbook and its pictures' folder, under the program's
    // names.
    const QStringList dejados = Contenido(sistema_.path());
    ASSERT_EQ(dejados.size(), 4) << dejados.join(QLatin1Char(' ')).toStdString();
    QString carpeta;
    int temporales = 0;
    for (const QString& n : dejados) {
        SCOPED_TRACE(n.toStdString());
        QString de;
        if (EsNombreTemporal(n)) {
            ++temporales;
        } else if (!n.contains(QLatin1Char('/'))) {
            EXPECT_TRUE(EsCarpetaImagenes(n, &de));
            EXPECT_EQ(de, QFileInfo(ArchivoTrabajoLibro()).fileName());
            carpeta = n;
        } else {
            EXPECT_TRUE(EsImagenPropia(n.section(QLatin1Char('/'), 1)));
        }
        prueba::Envejezca(sistema_.filePath(n));
    }
    EXPECT_EQ(temporales, 1);
    ASSERT_FALSE(carpeta.isEmpty());

    // Another export under way, its working files held.
    const QString enCurso = sistema_.filePath(QStringLiteral(".~orv-encurso00000.tmp"));
    const QString fotosEnCurso = sistema_.filePath(QStringLiteral(".~orv-libro_imagenes_encurso00000/imagen001.png"));
    // Names that are not the writer's, or folders that hold anything else.
    const QStringList ajenos = {
        QStringLiteral("informe.htm_imagenes_abcdefghijkl/imagen001.png"),
        QStringLiteral(".~orv-libro_imagenes_ajeno0000000/imagen001.png"),
        QStringLiteral(".~orv-libro_imagenes_ajeno0000000/notas.txt"),
        QStringLiteral(".~orv-libro_imagenes_corto/imagen001.png"),
        QStringLiteral(".~orv-abcdefghijkl.tmp-journal"),
        QStringLiteral("orv-libro-Ab12Cd.xlsx"),
        QStringLiteral("informe.xlsx"),
    };
    for (const QString& n : ajenos) Escriba(sistema_.filePath(n), "ajeno");
    Escriba(enCurso, "a medias");
    Escriba(fotosEnCurso, "png a medias");
    QStringList quedan;
    for (const QString& n : Contenido(sistema_.path())) {
        prueba::Envejezca(sistema_.filePath(n));
        if (!dejados.contains(n)) quedan << n;
    }
    Retenedor escritor(QFile::encodeName(enCurso), Como::Flock), lector(QFile::encodeName(fotosEnCurso), Como::SoloLectura);
    ASSERT_TRUE(escritor.Listo());
    ASSERT_TRUE(lector.Listo());

    ASSERT_TRUE(VerifiqueDirectorios(entorno_));
    EXPECT_EQ(Contenido(sistema_.path()), quedan);

    // Once let go, the other export's files go too; the rest stays.
    lector.Suelte();
    escritor.Suelte();
    ASSERT_TRUE(VerifiqueDirectorios(entorno_));
    QStringList ajenosOrdenados = ajenos;
    for (const QString& n : ajenos)
        if (n.contains(QLatin1Char('/')) && !ajenosOrdenados.contains(n.section(QLatin1Char('/'), 0, 0)))
            ajenosOrdenados << n.section(QLatin1Char('/'), 0, 0);
    ajenosOrdenados.sort();
    EXPECT_EQ(Contenido(sistema_.path()), ajenosOrdenados);
}

// A whole export leaves nothing behind in the system's temporary folder.
TEST_F(TemporalesSistema, AFinishedSpreadsheetExportLeavesNothingThere) {
    const QString libro = datos_.filePath(QStringLiteral("informe.xlsx"));
    reportes::ExporteDocumento(ConFotos(), reportes::SalidaHoja, libro);
    EXPECT_TRUE(QFileInfo(libro).isFile());
    EXPECT_EQ(Contenido(sistema_.path()), QStringList());
}

}  // namespace
