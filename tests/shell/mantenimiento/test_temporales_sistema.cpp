// The working files in the system's temporary folder: they lie in a folder
// private to the account, whatever another account put there; an export
// killed before its end leaves them in it, and the next start-up removes
// them and the folder, unless another run still holds it; nothing else in
// that folder is ever touched.
#include "Retenedor.h"
#include "NombresViejos.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "reports/motor/ErrorReporte.h"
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
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace orv;
using orv::pruebas::Como;
using orv::pruebas::Retenedor;

void Escriba(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What a folder holds, the contents of its folders (not through links) as
// "folder/name", at every depth.
QStringList Contenido(const QString& carpeta, const QString& prefijo = {}) {
    const QDir::Filters todo = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList l;
    for (const QFileInfo& i : QDir(carpeta).entryInfoList(todo)) {
        l << prefijo + i.fileName();
        if (i.isDir() && !i.isSymLink()) l << Contenido(i.filePath(), prefijo + i.fileName() + QLatin1Char('/'));
    }
    l.sort();
    return l;
}

// A list as the failure of a comparison shows it.
std::string Lista(const QStringList& l) { return l.join(QStringLiteral("  ")).toStdString(); }

// Of the names of a folder, the private working folders.
QStringList CarpetasTrabajo(const QStringList& nombres) {
    QStringList l;
    for (const QString& n : nombres)
        if (EsCarpetaTrabajo(n)) l << n;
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
    // names, in its private folder.
    const QStringList dejados = Contenido(sistema_.path());
    ASSERT_EQ(dejados.size(), 5) << dejados.join(QLatin1Char(' ')).toStdString();
    const QStringList privadas = CarpetasTrabajo(dejados);
    ASSERT_EQ(privadas.size(), 1) << dejados.join(QLatin1Char(' ')).toStdString();
    const QString privada = privadas.front();
    EXPECT_EQ(QFile::permissions(sistema_.filePath(privada)) & 0x7777,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    QString carpeta;
    int temporales = 0;
    for (const QString& n : dejados) {
        SCOPED_TRACE(n.toStdString());
        const QStringList partes = n.split(QLatin1Char('/'));
        EXPECT_EQ(partes.front(), privada);
        QString de;
        if (partes.size() == 2 && EsNombreTemporal(partes[1])) {
            ++temporales;
        } else if (partes.size() == 2) {
            EXPECT_TRUE(EsCarpetaImagenes(partes[1], &de));
            EXPECT_EQ(de, QStringLiteral(".~orv-libro"));
            carpeta = n;
        } else if (partes.size() == 3) {
            EXPECT_TRUE(EsImagenPropia(partes[2]));
        }
        orv::pruebas::Envejezca(sistema_.filePath(n));
    }
    EXPECT_EQ(temporales, 1);
    ASSERT_FALSE(carpeta.isEmpty());

    // Another run's export under way: its private folder held, and an
    // earlier kind of working file held.
    const QString otraPrivada = sistema_.filePath(QStringLiteral(".~orv-trabajo-encurso00000"));
    const QString enCurso = sistema_.filePath(QStringLiteral(".~orv-encurso00000.tmp"));
    const QString fotosEnCurso = sistema_.filePath(QStringLiteral(".~orv-libro_imagenes_encurso00000/imagen001.png"));
    // Names that are not the writer's, folders that hold anything else, a
    // link of a private folder's name.
    QStringList ajenos = {
        QStringLiteral("informe.htm_imagenes_abcdefghijkl/imagen001.png"),
        QStringLiteral(".~orv-libro_imagenes_ajeno0000000/imagen001.png"),
        QStringLiteral(".~orv-libro_imagenes_ajeno0000000/notas.txt"),
        QStringLiteral(".~orv-libro_imagenes_corto/imagen001.png"),
        QStringLiteral(".~orv-abcdefghijkl.tmp-journal"),
        QStringLiteral(".~orv-trabajo-ajeno0000000/notas.txt"),
        QStringLiteral("orv-libro-Ab12Cd.xlsx"),
        QStringLiteral("informe.xlsx"),
    };
    for (const QString& n : ajenos) Escriba(sistema_.filePath(n), "ajeno");
    Escriba(sistema_.filePath(QStringLiteral(".~orv-trabajo-ajeno0000000/.~orv-abcdefghijkl.tmp")), "resto");
    const QString fuera = datos_.filePath(QStringLiteral("fuera"));
    Escriba(QDir(fuera).filePath(QStringLiteral(".~orv-abcdefghijkl.tmp")), "no es de aquí");
    ASSERT_TRUE(QFile::link(fuera, sistema_.filePath(QStringLiteral(".~orv-trabajo-enlace000000"))));
    ajenos << QStringLiteral(".~orv-trabajo-enlace000000");
    // Another account's folder of a private folder's name, with a leftover
    // of the pattern (only the administrator can make one).
    const bool otraCuenta = ::geteuid() == 0;
    const QString deOtra = sistema_.filePath(QStringLiteral(".~orv-trabajo-otracuenta00"));
    if (otraCuenta) {
        Escriba(QDir(deOtra).filePath(QStringLiteral(".~orv-abcdefghijkl.tmp")), "de otra cuenta");
        for (const QString& r : {deOtra, QDir(deOtra).filePath(QStringLiteral(".~orv-abcdefghijkl.tmp"))})
            ASSERT_EQ(::lchown(QFile::encodeName(r).constData(), 65534, 65534), 0);
    }
    Escriba(QDir(otraPrivada).filePath(QStringLiteral(".~orv-otrocurso000.tmp")), "a medias");
    Escriba(enCurso, "a medias");
    Escriba(fotosEnCurso, "png a medias");
    QStringList quedan;
    for (const QString& n : Contenido(sistema_.path())) {
        orv::pruebas::Envejezca(sistema_.filePath(n));
        if (!dejados.contains(n)) quedan << n;
    }
    quedan.removeAll(QStringLiteral(".~orv-trabajo-ajeno0000000/.~orv-abcdefghijkl.tmp"));
    const int otraRetenida = ::open(QFile::encodeName(otraPrivada).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(otraRetenida, 0);
    ASSERT_EQ(::flock(otraRetenida, LOCK_SH), 0);
    Retenedor escritor(QFile::encodeName(enCurso), Como::Flock), lector(QFile::encodeName(fotosEnCurso), Como::SoloLectura);
    ASSERT_TRUE(escritor.Listo());
    ASSERT_TRUE(lector.Listo());

    ASSERT_TRUE(VerifiqueDirectorios(entorno_));
    EXPECT_EQ(Lista(Contenido(sistema_.path())), Lista(quedan));
    EXPECT_EQ(Lista(Contenido(fuera)), Lista(QStringList{QStringLiteral(".~orv-abcdefghijkl.tmp")}));

    // Once let go, the other exports' files go too; the rest stays.
    ::close(otraRetenida);
    lector.Suelte();
    escritor.Suelte();
    ASSERT_TRUE(VerifiqueDirectorios(entorno_));
    QStringList ajenosOrdenados = ajenos;
    for (const QString& n : ajenos)
        if (n.contains(QLatin1Char('/')) && !ajenosOrdenados.contains(n.section(QLatin1Char('/'), 0, 0)))
            ajenosOrdenados << n.section(QLatin1Char('/'), 0, 0);
    if (otraCuenta)
        ajenosOrdenados << QFileInfo(deOtra).fileName() << QFileInfo(deOtra).fileName() + QStringLiteral("/.~orv-abcdefghijkl.tmp");
    ajenosOrdenados.sort();
    EXPECT_EQ(Lista(Contenido(sistema_.path())), Lista(ajenosOrdenados));
    EXPECT_EQ(Lista(Contenido(fuera)), Lista(QStringList{QStringLiteral(".~orv-abcdefghijkl.tmp")}));
}

// A whole export leaves nothing behind in the system's temporary folder
// but its private folder, empty, which goes when the run ends.
TEST_F(TemporalesSistema, AFinishedSpreadsheetExportLeavesNothingThere) {
    const QString libro = datos_.filePath(QStringLiteral("informe.xlsx"));
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString sistema = sistema_.path();
    EXPECT_EXIT(
        {
            reportes::ExporteDocumento(ConFotos(), reportes::SalidaHoja, libro);
            const QStringList hay = Contenido(sistema);
            const bool vacia = hay.size() == 1 && EsCarpetaTrabajo(hay.front());
            std::exit(QFileInfo(libro).isFile() && vacia ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Lista(Contenido(sistema_.path())), Lista(QStringList()));
}

// Whatever another account put in the system's temporary folder under the
// names the program once used there (a link that leads nowhere, a loop of
// links, a link into a folder of that account, a pipe), the export makes
// its working files in a folder of its own and writes nothing elsewhere.
TEST_F(TemporalesSistema, WhatAnotherAccountPutInTheTemporaryFolderIsNeverFollowed) {
    const QString libro = datos_.filePath(QStringLiteral("informe.xlsx"));
    const QString ajena = datos_.filePath(QStringLiteral("ajena"));
    ASSERT_TRUE(QDir().mkpath(ajena));
    const auto enlace = [](const QString& destino) {
        return [destino](const QString& ruta) { return QFile::link(destino, ruta); };
    };
    struct Caso {
        const char* nombre;
        std::function<bool(const QString& ruta)> plante;
    };
    const Caso casos[] = {
        {"link that leads nowhere", enlace(datos_.filePath(QStringLiteral("no/existe")))},
        {"loop of links", enlace(sistema_.filePath(QStringLiteral(".~orv-libro")))},
        {"link into another folder", enlace(QDir(ajena).filePath(QStringLiteral("libro")))},
        {"pipe", [](const QString& ruta) { return ::mkfifo(QFile::encodeName(ruta).constData(), 0666) == 0; }},
    };
    const QStringList plantados = {QStringLiteral(".~orv-libro"), QStringLiteral(".~orv-libro_imagenes_abcdefghijkl")};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        for (const QString& n : plantados) {
            const QString ruta = sistema_.filePath(n);
            ASSERT_TRUE(caso.plante(ruta));
            // Another account's, where the administrator can make it so.
            if (::geteuid() == 0) {
                ASSERT_EQ(::lchown(QFile::encodeName(ruta).constData(), 65534, 65534), 0);
            }
        }
        QFile::remove(libro);
        EXPECT_NO_THROW(reportes::ExporteDocumento(ConFotos(), reportes::SalidaHoja, libro));
        EXPECT_TRUE(QFileInfo(libro).isFile());
        // Nothing written outside: the plants as they were, the other
        // folder empty, the private folder empty once the export is done.
        QStringList hay = Contenido(sistema_.path());
        const QStringList privadas = CarpetasTrabajo(hay);
        ASSERT_EQ(privadas.size(), 1) << hay.join(QLatin1Char(' ')).toStdString();
        hay.removeAll(privadas.front());
        EXPECT_EQ(Lista(hay), Lista(plantados));
        EXPECT_EQ(Lista(Contenido(ajena)), Lista(QStringList()));
        for (const QString& n : plantados) {
            const QFileInfo i(sistema_.filePath(n));
            EXPECT_TRUE(i.isSymLink() || (!i.isFile() && !i.isDir() && i.exists())) << n.toStdString();
            QFile::remove(i.filePath());
        }
    }
}

// Without a temporary folder to make its private folder in, the export
// fails saying so, and the old workbook stays as it was.
TEST_F(TemporalesSistema, WithoutAPrivateFolderTheExportSaysWhy) {
    const QString libro = datos_.filePath(QStringLiteral("informe.xlsx"));
    const QByteArray antes("el libro anterior");
    Escriba(libro, antes);
    const QString falta = sistema_.filePath(QStringLiteral("no existe"));
    qputenv("TMPDIR", QFile::encodeName(falta));
    QString motivo;
    try {
        reportes::ExporteDocumento(ConFotos(), reportes::SalidaHoja, libro);
    } catch (const reportes::ErrorReporte& e) {
        motivo = e.Descripcion();
    }
    EXPECT_TRUE(motivo.contains(QStringLiteral("No se pudo crear la carpeta de trabajo en la carpeta temporal ") +
                                QDir::toNativeSeparators(falta)))
        << motivo.toStdString();
    EXPECT_TRUE(motivo.contains(QStringLiteral("el archivo o su carpeta no existe"))) << motivo.toStdString();
    QFile f(libro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

}  // namespace
