// A write killed in a folder other accounts can read (a Save As into a
// shared folder, an export onto a stick): the working copy it leaves is
// readable by no one the user's file does not let read it, and the next
// start-up clears it; what another account left there, a link, a leftover
// still held, and a folder that became a link stay as they are.
#include "NombresViejos.h"
#include "RestosPrueba.h"
#include "Retenedor.h"

#include "pictures/ExportacionImagen.h"
#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "reports/motor/Exportacion.h"
#include "reports/spreadsheet/LibroExcel.h"
#include "shell/ArranqueDatos.h"
#include "shell/mantenimiento/CompactacionArchivos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace orv;
using orv::pruebas::Contenido;
using orv::pruebas::Envejezca;
using orv::pruebas::Escriba;
using orv::pruebas::Lea;

const QString kProyecto = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv");

// The mode of a name as it is (a link is not followed).
mode_t Modo(const QString& ruta) {
    struct stat st{};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) return 0;
    return st.st_mode;
}

// A copy of the project template as a user keeps it: readable by the
// account alone.
void CopieProyecto(const QString& ruta) {
    QFile::remove(ruta);
    ASSERT_TRUE(QFile::copy(kProyecto, ruta));
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0600), 0);
}

// A writer killed in the middle of its write: `escriba` runs in a child,
// which is killed at the first `paso` of the replacement ("archivo": the
// working copy complete, "renombre": a copy that took a name of the
// pattern), or kills itself when `paso` is null.
struct Escritor {
    const char* nombre;
    const char* paso;
    std::function<void(const QString& carpeta)> prepare;
    std::function<void(const QString& carpeta)> escriba;
};

const std::vector<Escritor>& Escritores() {
    static const std::vector<Escritor> l = {
        {"Save As of the held project", "archivo",
         [](const QString& carpeta) { CopieProyecto(QDir(carpeta).filePath(QStringLiteral("Obra.plm"))); },
         [](const QString& carpeta) {
             ModeloProyecto m;
             ResultadosAnalisis r;
             ValoresIniciales(m, r);
             m.Archivo.Ruta = QDir(carpeta).filePath(QStringLiteral("Obra.plm"));
             AbrirBaseProyecto(m);
             LeerProyecto(m);
             SalvarProyectoComo(m, QDir(carpeta).filePath(QStringLiteral("Copia de Obra.plm")));
         }},
        {"Save As of a file not held", "archivo",
         [](const QString& carpeta) { CopieProyecto(QDir(carpeta).filePath(QStringLiteral("Obra.plm"))); },
         [](const QString& carpeta) {
             CopieArchivoEntero(QDir(carpeta).filePath(QStringLiteral("Obra.plm")),
                                QDir(carpeta).filePath(QStringLiteral("Copia de Obra.plm")));
         }},
        {"compaction", "renombre",
         [](const QString& carpeta) { CopieProyecto(QDir(carpeta).filePath(QStringLiteral("Obra.plm"))); },
         [](const QString& carpeta) { RepareYCompacte(QDir(carpeta).filePath(QStringLiteral("Obra.plm"))); }},
        {"report", "archivo",
         [](const QString& carpeta) {
             const QString ruta = QDir(carpeta).filePath(QStringLiteral("Informe.pdf"));
             Escriba(ruta, "%PDF-1.4 anterior\n");
             ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0600), 0);
         },
         [](const QString& carpeta) {
             reportes::EscribaArchivoSeguro(QDir(carpeta).filePath(QStringLiteral("Informe.pdf")), [](const QString& t) {
                 QFile f(t);
                 return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 nuevo\n") > 0;
             });
         }},
        {"workbook", "archivo", [](const QString&) {},
         [](const QString& carpeta) {
             excel::LibroExcel libro;
             libro.AgregueHoja(QStringLiteral("Hoja1"));
             libro.Guarde(QDir(carpeta).filePath(QStringLiteral("Libro.xlsx")));
         }},
        {"picture", "archivo", [](const QString&) {},
         [](const QString& carpeta) {
             QImage imagen(8, 6, QImage::Format_RGB32);
             imagen.fill(Qt::red);
             ExporteImagen(imagen, QDir(carpeta).filePath(QStringLiteral("Foto.bmp")), FormatoExportacion::Bmp, 90, nullptr);
         }},
        {"a page's pictures", nullptr,
         [](const QString& carpeta) {
             const QString ruta = QDir(carpeta).filePath(QStringLiteral("Informe.html"));
             Escriba(ruta, "<html></html>");
             ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0600), 0);
         },
         [](const QString& carpeta) {
             CarpetaImagenes imagenes(QDir(carpeta).filePath(QStringLiteral("Informe.html")));
             if (!imagenes.Abierta()) std::_Exit(4);
             QImage imagen(8, 6, QImage::Format_RGB32);
             imagen.fill(Qt::blue);
             QFile f(QDir(imagenes.Ruta()).filePath(QStringLiteral("imagen001.png")));
             if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !imagen.save(&f, "PNG")) std::_Exit(5);
             f.close();
             std::raise(SIGKILL);
         }},
    };
    return l;
}

class CopiasTrabajo : public ::testing::Test {
protected:
    // The data folder of the runs, made by a first start-up; the system's
    // temporary folder one of the test's own; a umask that would give
    // every new file to every account.
    void SetUp() override {
        ASSERT_TRUE(datos_.isValid() && sistema_.isValid() && compartida_.isValid());
        habia_ = qEnvironmentVariableIsSet("TMPDIR");
        anterior_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(sistema_.path()));
        mascara_ = ::umask(022);
        entorno_ = ElEntorno();
        ElEntorno().DirectorioDatos = datos_.path();
        ElEntorno().RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
        Arranque();
        ASSERT_TRUE(QFileInfo(QDir(datos_.path()).filePath(QStringLiteral("Temporales"))).isDir());
    }
    void TearDown() override {
        ObservadorReemplazo() = nullptr;
        ElEntorno() = entorno_;
        ::umask(mascara_);
        if (habia_) qputenv("TMPDIR", anterior_);
        else qunsetenv("TMPDIR");
    }
    // The program's start-up, as far as its data folder.
    void Arranque() {
        Entorno e = ElEntorno();
        QString motivo;
        ASSERT_TRUE(VerifiqueDirectorios(e, &motivo)) << motivo.toStdString();
    }
    // Runs `escriba` in a child killed as the row says.
    void Mate(const Escritor& w, const QString& carpeta) {
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            const std::string paso = w.paso ? w.paso : "";
            ObservadorReemplazo() = [paso](const char* p, const QString&) {
                if (paso == p) std::raise(SIGKILL);
            };
            w.escriba(carpeta);
            std::_Exit(3);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL)
            << "the write was not killed: " << (WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
    }
    QTemporaryDir datos_, sistema_, compartida_;
    bool habia_ = false;
    QByteArray anterior_;
    mode_t mascara_ = 022;
    Entorno entorno_;
};

}  // namespace

TEST_F(CopiasTrabajo, AKilledWriteLeavesACopyForTheAccountAloneThatTheNextStartClears) {
    for (const Escritor& w : Escritores()) {
        SCOPED_TRACE(w.nombre);
        QTemporaryDir carpeta(compartida_.filePath(QStringLiteral("XXXXXX")));
        ASSERT_TRUE(carpeta.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta.path()).constData(), 0755), 0);
        w.prepare(carpeta.path());
        const QStringList antes = Contenido(carpeta.path());
        Mate(w, carpeta.path());

        // What the killed write left: a copy as readable as the user's
        // file (0600) or less, however wide the umask.
        QStringList dejados;
        for (const QString& n : Contenido(carpeta.path()))
            if (!antes.contains(n)) dejados << n;
        ASSERT_FALSE(dejados.isEmpty()) << "nothing left to clear";
        for (const QString& n : dejados) {
            const QString ruta = carpeta.filePath(n);
            EXPECT_EQ(Modo(ruta) & 077, 0u) << n.toStdString() << " mode " << std::oct << (Modo(ruta) & 07777);
            Envejezca(ruta);   // as an earlier run's
        }

        // The next start clears it, though nothing writes there again.
        Arranque();
        EXPECT_EQ(Contenido(carpeta.path()), antes);
    }
}

// Beside a leftover of this account in a folder a write was killed in:
// another account's file of the pattern, a link of the pattern, a leftover
// another program holds open, and a folder that was noted and now is a
// link to another folder.  The start-up clears only the first.
TEST_F(CopiasTrabajo, TheStartClearsOnlyThisAccountsLeftoversThatNobodyHolds) {
    const QDir carpeta(compartida_.path());
    const QString usuario = carpeta.filePath(QStringLiteral("Obra.plm"));
    CopieProyecto(usuario);
    // A write into the folder, killed: its leftover is this account's.
    Mate({"copy", "archivo", nullptr,
          [&usuario](const QString& c) { CopieArchivoEntero(usuario, QDir(c).filePath(QStringLiteral("Copia.plm"))); }},
         carpeta.path());
    QString propio;
    for (const QString& n : Contenido(carpeta.path()))
        if (EsNombreTemporal(n)) propio = n;
    ASSERT_FALSE(propio.isEmpty());

    struct Caso {
        const char* nombre;
        std::function<bool(const QString& ruta)> plante;   // false: the row is skipped here
    };
    std::vector<std::unique_ptr<pruebas::Retenedor>> retenedores;
    const std::vector<Caso> casos = {
        {"another account's",
         [](const QString& ruta) {
             Escriba(ruta, "ajeno");
             return ::chown(QFile::encodeName(ruta).constData(), 65534, 65534) == 0;
         }},
        {"a link",
         [&usuario](const QString& ruta) { return QFile::link(usuario, ruta); }},
        {"held open by another program",
         [&retenedores](const QString& ruta) {
             Escriba(ruta, "retenido");
             retenedores.push_back(std::make_unique<pruebas::Retenedor>(QFile::encodeName(ruta), pruebas::Como::Abierto));
             return retenedores.back()->Listo();
         }},
    };
    QStringList quedan;
    for (const Caso& c : casos) {
        const QString nombre = NombreTemporalNuevo(carpeta.path());
        const QString ruta = carpeta.filePath(QFileInfo(nombre).fileName());
        if (!c.plante(ruta)) {
            std::printf("[  SKIPPED ] row \"%s\": cannot be made by this account\n", c.nombre);
            QFile::remove(ruta);
            continue;
        }
        Envejezca(ruta);
        quedan << QFileInfo(ruta).fileName();
    }

    // A folder noted by a killed write, then moved, and a link put in its
    // place to a folder where a leftover of this account lies.
    QTemporaryDir otra(compartida_.filePath(QStringLiteral("otraXXXXXX")));
    ASSERT_TRUE(otra.isValid());
    const QString anotada = carpeta.filePath(QStringLiteral("anotada"));
    ASSERT_TRUE(QDir().mkpath(anotada));
    Mate({"copy", "archivo", nullptr,
          [&usuario](const QString& c) { CopieArchivoEntero(usuario, QDir(c).filePath(QStringLiteral("Copia.plm"))); }},
         anotada);
    const QStringList enAnotada = Contenido(anotada);
    ASSERT_EQ(enAnotada.size(), 1);
    ASSERT_TRUE(QFile::rename(anotada, carpeta.filePath(QStringLiteral("movida"))));
    ASSERT_TRUE(QFile::link(otra.path(), anotada));
    const QString lejos = QDir(otra.path()).filePath(enAnotada.front());
    ASSERT_TRUE(QFile::copy(QDir(carpeta.filePath(QStringLiteral("movida"))).filePath(enAnotada.front()), lejos));
    Envejezca(lejos);
    Envejezca(carpeta.filePath(propio));

    Arranque();
    const QStringList ahora = Contenido(carpeta.path());
    EXPECT_FALSE(ahora.contains(propio)) << "this account's leftover stayed";
    for (const QString& n : quedan) EXPECT_TRUE(ahora.contains(n)) << n.toStdString() << " was removed";
    EXPECT_TRUE(QFileInfo(lejos).exists()) << "the clean-up went through a link";
    EXPECT_EQ(Lea(usuario), Lea(kProyecto));
}
