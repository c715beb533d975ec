// The clean-up of leftovers in numbers and in picture folders: a picture
// folder an export killed leaves goes whole or stays whole while any of its
// pictures is held; more leftovers than the process may hold open all go
// in one clean-up; the page beside the folders is read once, and only when
// it is a plain page.
#include "NombresViejos.h"
#include "ProcesoPrueba.h"
#include "RestosPrueba.h"
#include "Retenedor.h"

#include "platform/ArchivosTemporales.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace orv;
using orv::pruebas::Como;
using orv::pruebas::Contenido;
using orv::pruebas::Envejezca;
using orv::pruebas::Escriba;
using orv::pruebas::Lea;
using orv::pruebas::Retenedor;

// A picture folder an export killed before its page was written leaves:
// three pictures, no page names it.
QString CarpetaDejada(const QString& dir) {
    const QString carpeta = QDir(dir).filePath(QStringLiteral("informe.htm_imagenes_abcdefghijkl"));
    EXPECT_TRUE(QDir().mkpath(carpeta));
    for (const char* n : {"imagen001.png", "imagen002.png", "imagen003.png"}) {
        const QString r = QDir(carpeta).filePath(QString::fromLatin1(n));
        Escriba(r, "png a medias");
        Envejezca(r);
    }
    orv::pruebas::Envejezca(carpeta);
    return carpeta;
}

// Each picture of a leftover picture folder is checked as a leftover file
// is: while one is held by another program, has another name, or is not a
// plain file, the folder stays whole; once let go, the folder goes.
TEST(TemporalesPrograma, APictureFolderStaysWholeWhileOneOfItsPicturesIsHeld) {
    enum class Otro { Proceso, EnlaceDuro, EnlaceSimbolico };
    const struct {
        const char* caso;
        Otro otro;
        Como como;
    } casos[] = {
        {"open by another program", Otro::Proceso, Como::SoloLectura},
        {"locked", Otro::Proceso, Como::Flock},
        {"mapped, its descriptor closed", Otro::Proceso, Como::Mapeado},
        {"another name elsewhere", Otro::EnlaceDuro, Como::Abierto},
        {"a link named as a picture", Otro::EnlaceSimbolico, Como::Abierto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        const QString carpeta = CarpetaDejada(dir.path());
        const QString tomada = QDir(carpeta).filePath(QStringLiteral("imagen002.png"));
        const QString otroNombre = dir.filePath(QStringLiteral("copia.png"));
        std::unique_ptr<Retenedor> otro;
        if (c.otro == Otro::Proceso) {
            otro = std::make_unique<Retenedor>(QFile::encodeName(tomada), c.como);
            ASSERT_TRUE(otro->Listo());
        } else if (c.otro == Otro::EnlaceDuro) {
            ASSERT_EQ(::link(QFile::encodeName(tomada).constData(), QFile::encodeName(otroNombre).constData()), 0);
        } else {
            Escriba(otroNombre, "del usuario");
            ASSERT_TRUE(QFile::remove(tomada));
            ASSERT_TRUE(QFile::link(otroNombre, tomada));
        }

        EXPECT_EQ(RetireTemporalesAnteriores(dir.path()), 0);
        EXPECT_EQ(Contenido(carpeta), (QStringList{"imagen001.png", "imagen002.png", "imagen003.png"}));
        if (c.otro == Otro::EnlaceSimbolico) {
            EXPECT_EQ(Lea(otroNombre), QByteArray("del usuario"));
            continue;
        }
        if (otro) otro->Suelte();
        else ASSERT_TRUE(QFile::remove(otroNombre));
        EXPECT_EQ(RetireTemporalesAnteriores(dir.path()), 1);
        EXPECT_FALSE(QFileInfo::exists(carpeta));
    }
}

// Runs the clean-up of `carpeta` with a limit of 64 open files (a quarter
// of it is sixteen) in a process of its own, and checks how many went.
void RetireConPocosDescriptores(const QString& carpeta, int esperados) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            struct rlimit r{};
            ::getrlimit(RLIMIT_NOFILE, &r);
            r.rlim_cur = 64;
            if (::setrlimit(RLIMIT_NOFILE, &r) != 0) std::_Exit(250);
            std::_Exit(std::min(RetireTemporalesAnteriores(carpeta), 249));
        },
        ::testing::ExitedWithCode(esperados), "");
}

// More leftovers than the process may hold open at a time (a quarter of
// its descriptors, or more): all go in one clean-up, the picture folder of
// more pictures than that too.
TEST(TemporalesPrograma, MoreLeftoversThanDescriptorsAllGo) {
    QTemporaryDir dir;
    for (int i = 0; i < 50; ++i) {
        const QString r = NombreTemporalNuevo(dir.path());
        Escriba(r, "copia a medias");
        Envejezca(r);
    }
    const QString carpeta = CarpetaDejada(dir.path());
    for (int i = 4; i <= 60; ++i) {
        const QString r = QDir(carpeta).filePath(QStringLiteral("imagen%1.png").arg(i, 3, 10, QLatin1Char('0')));
        Escriba(r, "png a medias");
        Envejezca(r);
    }
    orv::pruebas::Envejezca(carpeta);
    RetireConPocosDescriptores(dir.path(), 51);
    EXPECT_EQ(Contenido(dir.path()), QStringList{});
}

// The last of the files in `carpeta` as the system lists them: the one a
// clean-up comes to last.
QString UltimoListado(const QString& carpeta) {
    const QStringList l = QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    return l.isEmpty() ? QString() : QDir(carpeta).filePath(l.last());
}

// Among many leftovers, more than the clean-up may hold open at a time,
// one held by another program, however it holds it: that one stays, all
// the others go.
TEST(TemporalesPrograma, AmongManyLeftoversOnlyTheHeldOneStays) {
    const struct {
        const char* caso;
        Como como;
    } casos[] = {
        {"open for reading", Como::SoloLectura}, {"flock", Como::Flock},     {"POSIX record lock", Como::Posix},
        {"open file description lock", Como::Ofd}, {"mapped, its descriptor closed", Como::Mapeado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        for (int i = 0; i < 200; ++i) {
            const QString r = NombreTemporalNuevo(dir.path());
            Escriba(r, "copia a medias");
            Envejezca(r);
        }
        const QString tomado = UltimoListado(dir.path());
        Retenedor otro(QFile::encodeName(tomado), c.como);
        ASSERT_TRUE(otro.Listo());
        RetireConPocosDescriptores(dir.path(), 199);
        EXPECT_EQ(Contenido(dir.path()), QStringList{QFileInfo(tomado).fileName()});
        EXPECT_EQ(Lea(tomado), QByteArray("copia a medias"));
    }
}

// A leftover picture folder of more pictures than the clean-up may hold
// open at a time stays whole while any one of them is held, the one the
// clean-up comes to last too, however it is held; let go, it goes whole.
TEST(TemporalesPrograma, ALargePictureFolderStaysWholeWhileItsLastPictureIsHeld) {
    const struct {
        const char* caso;
        Como como;
    } casos[] = {
        {"open for reading", Como::SoloLectura},
        {"flock", Como::Flock},
        {"POSIX record lock", Como::Posix},
        {"mapped, its descriptor closed", Como::Mapeado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        const QString carpeta = CarpetaDejada(dir.path());
        for (int i = 4; i <= 60; ++i) {
            const QString r = QDir(carpeta).filePath(QStringLiteral("imagen%1.png").arg(i, 3, 10, QLatin1Char('0')));
            Escriba(r, "png a medias");
            Envejezca(r);
        }
        orv::pruebas::Envejezca(carpeta);
        const QStringList todas = Contenido(carpeta);
        auto otro = std::make_unique<Retenedor>(QFile::encodeName(UltimoListado(carpeta)), c.como);
        ASSERT_TRUE(otro->Listo());
        RetireConPocosDescriptores(dir.path(), 0);
        EXPECT_EQ(Contenido(carpeta), todas);
        otro->Suelte();
        RetireConPocosDescriptores(dir.path(), 1);
        EXPECT_FALSE(QFileInfo::exists(carpeta));
    }
}

// Bytes this process has read so far, as the system counts them.
long long BytesLeidos() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : io.readAll().split('\n'))
        if (linea.startsWith("rchar:")) return linea.mid(6).trimmed().toLongLong();
    return -1;
}

// A page beside many leftover picture folders of its own is read once for
// all of them, not once a folder.
TEST(TemporalesPrograma, APageBesideManyOfItsFoldersIsReadOnce) {
    constexpr off_t pagina = off_t{64} << 20;
    constexpr int carpetas = 20;
    QTemporaryDir dir;
    {
        // Sparse: no disk taken, and no folder's name in it.
        const int fd = ::open(QFile::encodeName(dir.filePath(QStringLiteral("informe.htm"))).constData(),
                              O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, pagina), 0);
        ::close(fd);
    }
    for (int i = 0; i < carpetas; ++i) {
        const QString carpeta = dir.filePath(QStringLiteral("informe.htm_imagenes_%1").arg(i, 12, 10, QLatin1Char('0')));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString r = QDir(carpeta).filePath(QStringLiteral("imagen001.png"));
        Escriba(r, "png a medias");
        Envejezca(r);
        orv::pruebas::Envejezca(carpeta);
    }
    // The yardstick: what a clean-up reads of the other processes.
    QTemporaryDir otra;
    const QString resto = NombreTemporalNuevo(otra.path());
    Escriba(resto, "copia a medias");
    Envejezca(resto);
    const long long antes = BytesLeidos();
    ASSERT_GE(antes, 0);
    EXPECT_EQ(RetireTemporalesAnteriores(otra.path()), 1);
    const long long vistazo = BytesLeidos() - antes;

    const long long inicio = BytesLeidos();
    EXPECT_EQ(RetireTemporalesAnteriores(dir.path()), carpetas);
    const long long leidos = BytesLeidos() - inicio;
    EXPECT_LT(leidos - vistazo, pagina + pagina / 2) << "read " << leidos << " bytes, of which " << vistazo
                                                     << " of the other processes";
    EXPECT_EQ(Contenido(dir.path()), QStringList{QStringLiteral("informe.htm")});
}

// Runs the clean-up of `carpeta` in a child process; how many went, or -1
// when it had not ended within the wait of a child that must end at once
// (it is then killed).
int RetireConPlazo(const QString& carpeta) {
    const pid_t hijo = ::fork();
    if (hijo == 0) std::_Exit(std::min(RetireTemporalesAnteriores(carpeta), 100));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < orv::pruebas::kEsperaArranque) {
        int estado = 0;
        if (::waitpid(hijo, &estado, WNOHANG) == hijo) return WIFEXITED(estado) ? WEXITSTATUS(estado) : -2;
        ::usleep(10000);
    }
    ::kill(hijo, SIGKILL);
    ::waitpid(hijo, nullptr, 0);
    return -1;
}

// Whether a picture folder no page names is a leftover is read from the
// page beside it: only a plain file, through no link and of no more than
// the largest page, is read; beside anything else the folder stays, and
// the clean-up ends at once.
TEST(TemporalesPrograma, BesideAPageThatIsNoPlainPageTheFolderStaysAndNothingIsRead) {
    enum class Pagina { Ninguna, Propia, Ajena, EnlaceCero, Tubo, Enorme, Carpeta };
    const struct {
        const char* caso;
        Pagina pagina;
        bool queda;
    } casos[] = {
        {"no page", Pagina::Ninguna, false},
        {"a page naming another folder", Pagina::Ajena, false},
        {"the page naming it", Pagina::Propia, true},
        {"a link to /dev/zero", Pagina::EnlaceCero, true},
        {"a named pipe", Pagina::Tubo, true},
        {"a file larger than any page", Pagina::Enorme, true},
        {"a folder", Pagina::Carpeta, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        const QString carpeta = CarpetaDejada(dir.path());
        const QByteArray pagina = QFile::encodeName(dir.filePath(QStringLiteral("informe.htm")));
        switch (c.pagina) {
            case Pagina::Ninguna: break;
            case Pagina::Propia:
                Escriba(QFile::decodeName(pagina), "<img src=\"informe.htm_imagenes_abcdefghijkl/imagen001.png\">");
                break;
            case Pagina::Ajena:
                Escriba(QFile::decodeName(pagina), "<img src=\"informe.htm_imagenes_000000000000/imagen001.png\">");
                break;
            case Pagina::EnlaceCero: ASSERT_EQ(::symlink("/dev/zero", pagina.constData()), 0); break;
            case Pagina::Tubo: ASSERT_EQ(::mkfifo(pagina.constData(), 0600), 0); break;
            case Pagina::Enorme: {
                const int fd = ::open(pagina.constData(), O_WRONLY | O_CREAT, 0600);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::ftruncate(fd, (off_t{256} << 20) + 1), 0);   // sparse: no disk taken
                ::close(fd);
                break;
            }
            case Pagina::Carpeta: ASSERT_EQ(::mkdir(pagina.constData(), 0700), 0); break;
        }
        const int retirados = RetireConPlazo(dir.path());
        if (retirados == -1) {
            ADD_FAILURE() << c.caso << ": the clean-up did not end within " << orv::pruebas::kEsperaArranque / 1000
                          << " s (ended by the test)";
            continue;
        }
        EXPECT_EQ(retirados, c.queda ? 0 : 1);
        EXPECT_EQ(QFileInfo::exists(carpeta), c.queda);
        if (c.queda) {
            EXPECT_EQ(Contenido(carpeta), (QStringList{"imagen001.png", "imagen002.png", "imagen003.png"}));
        }
    }
}

}  // namespace
