// The program's temporary files: every writer that replaces a file does it
// through one temporary file of the program's own pattern, flushed to disk
// before it takes the target's name; a writer killed before the rename
// leaves only such a file, and the next write into that folder (or the
// next start-up, for the data folder's own folders) removes it; a user's
// file of a similar name, a folder, a link and a file still held by a
// running program stay.
#include "ProcesoHijo.h"
#include "ProcesoPrueba.h"
#include "Retenedor.h"
#include "NombresViejos.h"
#include "RestosPrueba.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "pictures/ExportacionImagen.h"
#include "reports/motor/Exportacion.h"
#include "reports/spreadsheet/LibroExcel.h"
#include "shell/ArchivoTapiz.h"
#include "shell/ArranqueDatos.h"
#include "shell/mantenimiento/CompactacionArchivos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace orv;

using orv::pruebas::Contenido;
using orv::pruebas::Envejezca;
using orv::pruebas::Escriba;
using orv::pruebas::Lea;

struct Escritor {
    const char* nombre;
    const char* archivo;
    std::function<bool(const QString& destino)> escriba;
};

const std::vector<Escritor>& Escritores() {
    static const std::vector<Escritor> l = {
        {"report", "Informe.pdf",
         [](const QString& destino) {
             reportes::EscribaArchivoSeguro(destino, [](const QString& t) {
                 QFile f(t);
                 return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4 nuevo\n") > 0;
             });
             return true;
         }},
        {"workbook", "Libro.xlsx",
         [](const QString& destino) {
             excel::LibroExcel libro;
             libro.AgregueHoja(QStringLiteral("Hoja1"));
             return libro.Guarde(destino).Correcto;
         }},
        {"picture", "Foto.bmp",
         [](const QString& destino) {
             QImage imagen(8, 6, QImage::Format_RGB32);
             imagen.fill(Qt::red);
             return ExporteImagen(imagen, destino, FormatoExportacion::Bmp, 90, nullptr);
         }},
        {"compaction", "Obra.plm",
         [](const QString& destino) { return RepareYCompacte(destino).Correcto; }},
        {"settings", "Tapiz.orv",
         [](const QString& destino) { return EscribaTapiz(destino, ConfiguracionTapiz()); }},
        {"start-up copy", "Trabajo.mdb",
         [](const QString& destino) {
             return CopieArchivo(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Trabajo.orv"), destino, true);
         }},
    };
    return l;
}

// The file each writer replaces, as a user had it.
void Prepare(const QString& destino) {
    if (destino.endsWith(QLatin1String(".plm"))) {
        QFile::remove(destino);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), destino));
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    } else {
        Escriba(destino, "anterior");
    }
}

class TemporalesEscritores : public ::testing::TestWithParam<size_t> {
protected:
    // The system's temporary folder is one of the test's own: a writer
    // killed there leaves its private working folder in it, not in the
    // machine's.
    void SetUp() override {
        ASSERT_TRUE(sistema_.isValid());
        habia_ = qEnvironmentVariableIsSet("TMPDIR");
        anterior_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(sistema_.path()));
    }
    void TearDown() override {
        ObservadorReemplazo() = nullptr;
        if (habia_) qputenv("TMPDIR", anterior_);
        else qunsetenv("TMPDIR");
    }
    QTemporaryDir dir_, sistema_;
    bool habia_ = false;
    QByteArray anterior_;
};

TEST_P(TemporalesEscritores, AKilledWriteLeavesOnlyOurTemporaryAndTheNextWriteRemovesIt) {
    const Escritor& w = Escritores()[GetParam()];
    SCOPED_TRACE(w.nombre);
    const QString destino = dir_.filePath(QString::fromLatin1(w.archivo));
    Prepare(destino);
    const QByteArray antes = Lea(destino);

    // Killed after the temporary file is complete, just before the rename.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            ObservadorReemplazo() = [](const char* paso, const QString&) {
                if (QLatin1String(paso) == QLatin1String("archivo")) std::raise(SIGKILL);
            };
            w.escriba(destino);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(Lea(destino), antes);
    QStringList dejados = Contenido(dir_.path());
    dejados.removeAll(QString::fromLatin1(w.archivo));
    ASSERT_EQ(dejados.size(), 1) << dejados.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(EsNombreTemporal(dejados.front())) << dejados.front().toStdString();
    const QString dejado = dir_.filePath(dejados.front());
    EXPECT_GT(QFileInfo(dejado).size(), 0);
    Envejezca(dejado);   // the program starts again

    // Names like ours that are not ours, and a temporary file another
    // running program holds.
    const QStringList ajenos = {".~orv-notas.tmp",           "~orv-abcdefghijk3.tmp",  ".~orv-abcdefghijk2.tmp.bak",
                                ".~orv-ABCDEFGHIJK4.tmp",    ".~orv-abcdefghijk5.TMP", ".~orv-abcdefghijk.tmp",
                                "orv-abcdefghijk6.tmp",      ".~orv-abcdefghijk7.tmp~"};
    for (const QString& n : ajenos) {
        Escriba(dir_.filePath(n), "del usuario");
        Envejezca(dir_.filePath(n));
    }
    const QString carpeta = dir_.filePath(QStringLiteral(".~orv-abcdefghijk8.tmp"));
    ASSERT_TRUE(QDir().mkdir(carpeta));
    const QString enlace = dir_.filePath(QStringLiteral(".~orv-abcdefghijk9.tmp"));
    ASSERT_TRUE(QFile::link(dir_.filePath(QStringLiteral(".~orv-notas.tmp")), enlace));
    const QString tomado = dir_.filePath(QStringLiteral(".~orv-0123456789ab.tmp"));
    Escriba(tomado, "en uso");
    Envejezca(tomado);
    const int fd = ::open(QFile::encodeName(tomado).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    std::vector<std::pair<std::string, QString>> pasos;
    ObservadorReemplazo() = [&pasos](const char* paso, const QString& ruta) { pasos.emplace_back(paso, ruta); };
    EXPECT_TRUE(w.escriba(destino));
    ObservadorReemplazo() = nullptr;
    ::close(fd);

    EXPECT_NE(Lea(destino), antes);
    EXPECT_FALSE(QFileInfo::exists(dejado));
    QStringList esperado = ajenos;
    esperado << QString::fromLatin1(w.archivo) << QFileInfo(carpeta).fileName() << QFileInfo(enlace).fileName()
             << QFileInfo(tomado).fileName();
    esperado.sort();
    EXPECT_EQ(Contenido(dir_.path()), esperado);
    for (const QString& n : ajenos) EXPECT_EQ(Lea(dir_.filePath(n)), QByteArray("del usuario")) << n.toStdString();

    // The last replacement: the temporary file reached the disk before it
    // took the target's name, and the folder was flushed after.
    ASSERT_GE(pasos.size(), 3u);
    const auto n = pasos.size();
    EXPECT_EQ(pasos[n - 3].first, "archivo");
    EXPECT_TRUE(EsNombreTemporal(QFileInfo(pasos[n - 3].second).fileName()));
    EXPECT_EQ(pasos[n - 2].first, "renombre");
    EXPECT_EQ(pasos[n - 2].second, QFileInfo(destino).absoluteFilePath());
    EXPECT_EQ(pasos[n - 1].first, "carpeta");
    EXPECT_EQ(pasos[n - 1].second, dir_.path());
}

// Every writer, one rule: a replaced file keeps its permission bits, a new
// file gets 0666 less the umask, and a file protected against writing is
// refused and stays as it was, with nothing left beside it.
TEST_P(TemporalesEscritores, PermissionsAreKeptOrFollowTheUmaskAndReadOnlyFilesAreRefused) {
    const Escritor& w = Escritores()[GetParam()];
    SCOPED_TRACE(w.nombre);
    const QString destino = dir_.filePath(QString::fromLatin1(w.archivo));
    const QByteArray nativo = QFile::encodeName(destino);
    auto escriba = [&]() {
        try {
            return w.escriba(destino);
        } catch (const std::exception&) {
            return false;
        }
    };
    auto modo = [&]() {
        struct stat st{};
        return ::stat(nativo.constData(), &st) == 0 ? (st.st_mode & 07777) : 07777u;
    };

    for (const mode_t antes : {0600u, 0640u, 0604u, 0660u}) {
        SCOPED_TRACE(antes);
        Prepare(destino);
        ASSERT_EQ(::chmod(nativo.constData(), antes), 0);
        EXPECT_TRUE(escriba());
        EXPECT_EQ(modo(), antes);
    }

    if (QLatin1String(w.nombre) != QLatin1String("compaction")) {   // it only works on a file that exists
        const mode_t previa = ::umask(022);
        for (const mode_t mascara : {027u, 077u, 002u, 0u}) {
            SCOPED_TRACE(mascara);
            QFile::remove(destino);
            ::umask(mascara);
            EXPECT_TRUE(escriba());
            ::umask(022);
            EXPECT_EQ(modo(), 0666u & ~mascara);
        }
        ::umask(previa);
    }

    for (const mode_t protegido : {0444u, 0400u, 0440u}) {
        SCOPED_TRACE(protegido);
        Prepare(destino);
        const QByteArray contenido = Lea(destino);
        ASSERT_EQ(::chmod(nativo.constData(), protegido), 0);
        EXPECT_FALSE(escriba());
        EXPECT_EQ(modo(), protegido);
        EXPECT_EQ(Lea(destino), contenido);
        EXPECT_EQ(Contenido(dir_.path()), QStringList{QString::fromLatin1(w.archivo)});
        ASSERT_EQ(::chmod(nativo.constData(), 0600), 0);
    }
}

// Runs `programa`; whether it succeeded, and its output.
bool Ejecute(const QString& programa, const QStringList& argumentos, QString* salida = nullptr) {
    QProcess p;
    p.start(programa, argumentos);
    if (!orv::pruebas::EspereFin(p) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
    if (salida) *salida = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

// The access list of `ruta` as getfacl shows it (numeric ids, no header);
// "?" when it cannot be read.
QString ListaDe(const QString& ruta) {
    QString lista;
    return Ejecute(QStringLiteral("getfacl"), {QStringLiteral("-n"), QStringLiteral("--omit-header"), ruta}, &lista)
               ? lista
               : QStringLiteral("?");
}

bool Setfacl(const QStringList& argumentos) { return Ejecute(QStringLiteral("setfacl"), argumentos); }

// Every writer, one rule for access lists: a replaced file keeps its list
// as it was (a report shared with one other account, the owning group
// shut out), or keeps having none in a folder whose default list would
// give it one; a new file gets what any new file gets in a folder with a
// default list (the named account's rights as given there).
TEST_P(TemporalesEscritores, AccessListsAreKeptAndANewFileGetsTheFoldersDefault) {
    const Escritor& w = Escritores()[GetParam()];
    SCOPED_TRACE(w.nombre);
    const QString sonda = dir_.filePath(QStringLiteral("sonda"));
    Escriba(sonda, "x");
    if (!Setfacl({QStringLiteral("-m"), QStringLiteral("u:65534:r"), sonda}) || !ListaDe(sonda).contains(QStringLiteral("user:65534:r")))
        GTEST_SKIP() << "no setfacl/getfacl, or no access lists on the file system of " << dir_.path().toStdString();
    QFile::remove(sonda);
    const QString destino = dir_.filePath(QString::fromLatin1(w.archivo));
    const QByteArray nativo = QFile::encodeName(destino);

    // Shared with one account, the owning group shut out.
    Prepare(destino);
    ASSERT_EQ(::chmod(nativo.constData(), 0600), 0);
    ASSERT_TRUE(Setfacl({QStringLiteral("-m"), QStringLiteral("u:65534:rw,g::---,m::rw"), destino}));
    const QString compartido = ListaDe(destino);
    ASSERT_TRUE(compartido.contains(QStringLiteral("user:65534:rw-"))) << compartido.toStdString();
    EXPECT_TRUE(w.escriba(destino));
    EXPECT_EQ(ListaDe(destino), compartido);

    // A folder with a default list.
    ASSERT_TRUE(Setfacl({QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("u:65534:rw,g::---,o::---"), dir_.path()}));
    // A file of its own mode and no list stays so.
    Prepare(destino);
    ASSERT_TRUE(Setfacl({QStringLiteral("-b"), destino}));
    ASSERT_EQ(::chmod(nativo.constData(), 0640), 0);
    const QString sinLista = ListaDe(destino);
    EXPECT_TRUE(w.escriba(destino));
    EXPECT_EQ(ListaDe(destino), sinLista);

    if (QLatin1String(w.nombre) != QLatin1String("compaction")) {   // it only works on a file that exists
        // A new file gets what any new file gets there.
        const QString referencia = dir_.filePath(QStringLiteral("referencia"));
        Escriba(referencia, "x");
        const QString nueva = ListaDe(referencia);
        ASSERT_TRUE(nueva.contains(QStringLiteral("user:65534:rw-"))) << nueva.toStdString();
        ASSERT_TRUE(nueva.contains(QStringLiteral("mask::rw-"))) << nueva.toStdString();
        QFile::remove(referencia);
        QFile::remove(destino);
        const mode_t previa = ::umask(077);   // no rule of the umask where a default list rules
        EXPECT_TRUE(w.escriba(destino));
        ::umask(previa);
        EXPECT_EQ(ListaDe(destino), nueva);
    }
}

INSTANTIATE_TEST_SUITE_P(CadaEscritor, TemporalesEscritores, ::testing::Range<size_t>(0, 6),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = Escritores()[i.param].nombre;
                             for (char& c : n)
                                 if (c == ' ' || c == '-') c = '_';
                             return n;
                         });

TEST(TemporalesPrograma, OnlyOurPatternIsRecognised) {
    const struct {
        const char* nombre;
        bool nuestro;
    } casos[] = {
        {".~orv-0123456789az.tmp", true},  {".~orv-abcdefghijkl.tmp", true}, {".~orv-abcdefghijk.tmp", false},
        {".~orv-abcdefghijklm.tmp", false}, {".~orv-ABCDEFGHIJKL.tmp", false}, {".~orv-abcdefghij-l.tmp", false},
        {"~orv-abcdefghijkl.tmp", false},   {".~orv-abcdefghijkl.TMP", false}, {".~orv-abcdefghijkl.tmp.bak", false},
        {".~lock.Informe.pdf#", false},     {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EsNombreTemporal(QString::fromLatin1(c.nombre)), c.nuestro) << c.nombre;
    QTemporaryDir dir;
    const QString nuevo = NombreTemporalNuevo(dir.path());
    EXPECT_TRUE(EsNombreTemporal(QFileInfo(nuevo).fileName()));
    EXPECT_FALSE(QFileInfo::exists(nuevo));
}

// A whole-file copy replaces its target only with the whole copy: when the
// copy cannot be made, or must not replace what is there, the target stays
// as it was and nothing is left beside it.
TEST(TemporalesPrograma, AWholeFileCopyReplacesItsTargetOnlyWithTheWholeCopy) {
    QTemporaryDir dir;
    const QString fuente = dir.filePath(QStringLiteral("fuente.plm"));
    Escriba(fuente, QByteArray(300'000, 'n'));
    const QString carpeta = dir.filePath(QStringLiteral("carpeta.plm"));
    ASSERT_TRUE(QDir().mkdir(carpeta));
    const QString destino = dir.filePath(QStringLiteral("destino.plm"));
    const struct {
        const char* nombre;
        QString origen;
        bool existe;       // the target is there before
        bool reemplazar;
        bool copiado;
    } casos[] = {
        {"replaces", fuente, true, true, true},
        {"new file", fuente, false, true, true},
        {"missing source", dir.filePath(QStringLiteral("no existe.plm")), true, true, false},
        {"source is a folder", carpeta, true, true, false},
        {"never replaces", fuente, true, false, false},
        {"new file, never replacing", fuente, false, false, true},
        {"onto itself", destino, true, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(destino);
        if (c.existe) Escriba(destino, "anterior");
        const QByteArray antes = Lea(destino);
        QString error;
        EXPECT_EQ(CopieArchivoEntero(c.origen, destino, &error, c.reemplazar), c.copiado) << error.toStdString();
        EXPECT_EQ(error.isEmpty(), c.copiado) << error.toStdString();
        EXPECT_EQ(Lea(destino), c.copiado && c.origen == fuente ? Lea(fuente) : antes);
        EXPECT_EQ(QFileInfo::exists(destino), c.existe || c.copiado);
        EXPECT_EQ(Contenido(dir.path()), (QStringList{QStringLiteral("carpeta.plm"), QStringLiteral("destino.plm"),
                                                      QStringLiteral("fuente.plm")}));
    }

    // A copy that may not replace, killed before its file takes the name:
    // no target at all, never a part of one.
    QFile::remove(destino);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            ObservadorReemplazo() = [](const char* paso, const QString&) {
                if (QLatin1String(paso) == QLatin1String("archivo")) std::raise(SIGKILL);
            };
            CopieArchivoEntero(fuente, destino, nullptr, false);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_FALSE(QFileInfo::exists(destino));
    std::vector<std::string> pasos;
    ObservadorReemplazo() = [&pasos](const char* paso, const QString&) { pasos.emplace_back(paso); };
    EXPECT_TRUE(CopieArchivoEntero(fuente, destino, nullptr, false));
    ObservadorReemplazo() = nullptr;
    EXPECT_EQ(Lea(destino), Lea(fuente));
    EXPECT_EQ(pasos, (std::vector<std::string>{"archivo", "renombre", "carpeta"}));
}

// A large file's flush to disk is heard piece by piece, every piece before
// the file is flushed whole and takes its name; the file is whole.
TEST(TemporalesPrograma, ALargeFilesFlushIsHeardPieceByPieceBeforeItTakesItsName) {
    QTemporaryDir dir;
    const QString destino = dir.filePath(QStringLiteral("Grande.bin"));
    Escriba(destino, "antes");
    QByteArray datos(20 * 1024 * 1024 + 12345, '\0');
    for (qsizetype i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>((i * 7919) >> 3);
    std::vector<std::pair<qint64, qint64>> avisos;
    std::size_t antesDelArchivo = 0;
    ObservadorReemplazo() = [&](const char* paso, const QString&) {
        if (std::string(paso) == "archivo") antesDelArchivo = avisos.size();
    };
    {
        ArchivoTemporal t(destino);
        ASSERT_TRUE(t.Abierto());
        ASSERT_EQ(t.Archivo().write(datos), datos.size());
        ASSERT_TRUE(t.Reemplace([&](qint64 hecho, qint64 total) { avisos.emplace_back(hecho, total); }));
    }
    ObservadorReemplazo() = nullptr;
    EXPECT_EQ(Lea(destino), datos);
    // 0, 8, 16 MiB and the end: each told once, forward, of the file's size.
    ASSERT_GE(avisos.size(), 4u);
    EXPECT_EQ(antesDelArchivo, avisos.size());
    for (std::size_t i = 0; i < avisos.size(); ++i) {
        EXPECT_EQ(avisos[i].second, datos.size());
        if (i > 0) {
            EXPECT_GT(avisos[i].first, avisos[i - 1].first);
        }
    }
    EXPECT_EQ(avisos.front().first, 0);
    EXPECT_EQ(avisos.back().first, datos.size());
}

TEST(TemporalesPrograma, ThisRunsOwnFilesAndUnfinishedReplacementsStay) {
    QTemporaryDir dir;
    const QString destino = dir.filePath(QStringLiteral("Nota.txt"));
    Escriba(destino, "antes");
    // A file of the pattern made during this run (not yet renamed by its writer).
    const QString reciente = NombreTemporalNuevo(dir.path());
    Escriba(reciente, "x");
    {
        ArchivoTemporal t(destino);
        ASSERT_TRUE(t.Abierto());
        EXPECT_EQ(QFileInfo(t.Ruta()).absolutePath(), dir.path());
        t.Archivo().write("a medias");
        // Another writer in this folder leaves the one under way alone.
        Envejezca(t.Ruta());
        EXPECT_EQ(RetireTemporalesAnteriores(dir.path()), 0);
        EXPECT_TRUE(QFileInfo::exists(t.Ruta()));
    }
    // Abandoned without Reemplace: its file goes, the target is untouched.
    EXPECT_EQ(Lea(destino), QByteArray("antes"));
    EXPECT_EQ(Contenido(dir.path()), (QStringList{QFileInfo(reciente).fileName(), "Nota.txt"}));
}

// A database written into a copy that is then abandoned, the engine's last
// write cut short where it could not be undone (here the process that wrote
// ends in the middle of it): the journal it left beside the copy goes with
// the copy.  Names of that kind that are no regular file of this account
// (another account's file, a link) stay.
TEST(TemporalesPrograma, AnAbandonedCopyTakesTheEnginesJournalWithIt) {
    QTemporaryDir dir;
    const QString destino = dir.filePath(QStringLiteral("Obra.plm"));
    Escriba(destino, "antes");
    const QString otro = dir.filePath(QStringLiteral("otro"));
    Escriba(otro, "de otro programa");
    QString copia;
    bool ajeno = false;
    {
        ArchivoTemporal t(destino);
        ASSERT_TRUE(t.Abierto());
        copia = t.Ruta();
        const QByteArray ruta = QFile::encodeName(copia);
        const std::optional<QString> dicho = pruebas::EnProcesoHijo({}, [ruta] {
            sqlite3* db = nullptr;
            if (sqlite3_open(ruta.constData(), &db) != SQLITE_OK) return QStringLiteral("sin base");
            const int rc = sqlite3_exec(db,
                                        "PRAGMA cache_size = 1; CREATE TABLE t(x); BEGIN; "
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                        "INSERT INTO t SELECT randomblob(400) FROM n;",
                                        nullptr, nullptr, nullptr);
            // Ends with the transaction open: nothing undoes it.
            return rc == SQLITE_OK ? QStringLiteral("escrito") : QString::fromUtf8(sqlite3_errmsg(db));
        });
        ASSERT_TRUE(dicho.has_value());
        ASSERT_EQ(*dicho, QStringLiteral("escrito"));
        ASSERT_TRUE(QFileInfo(copia + QStringLiteral("-journal")).isFile());
        Escriba(copia + QStringLiteral("-wal"), "de otra cuenta");
        ajeno = ::chown(QFile::encodeName(copia + QStringLiteral("-wal")).constData(), 54321, 54321) == 0;
        ASSERT_EQ(::symlink(QFile::encodeName(otro).constData(), QFile::encodeName(copia + QStringLiteral("-shm")).constData()), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral("-journal")));
    EXPECT_EQ(QFileInfo::exists(copia + QStringLiteral("-wal")), ajeno);
    EXPECT_TRUE(QFileInfo(copia + QStringLiteral("-shm")).isSymLink());
    EXPECT_EQ(Lea(otro), QByteArray("de otro programa"));
    EXPECT_EQ(Lea(destino), QByteArray("antes"));
}

TEST(TemporalesPrograma, StartUpClearsTheDataFoldersOwnFoldersOnly) {
    QTemporaryDir dir;
    Entorno e;
    e.RutaPrograma = QStringLiteral(ORV_PROGRAM_DIR);
    e.DirectorioDatos = dir.filePath(QStringLiteral("Datos"));
    const QString fuera = dir.filePath(QStringLiteral(".~orv-fuera0000000.tmp"));
    ASSERT_TRUE(VerifiqueDirectorios(e));
    QStringList dejados;
    for (const QString& sub : SubcarpetasDatos() + QStringList{QString()}) {
        const QString r = QDir(QDir(e.DirectorioDatos).filePath(sub)).filePath(QStringLiteral(".~orv-dejado000000.tmp"));
        Escriba(r, "copia a medias");
        Envejezca(r);
        dejados << r;
    }
    const QString usuario = QDir(e.DirectorioDatos).filePath(QStringLiteral("Proyectos/.~orv-dejado000000.tmp.txt"));
    Escriba(usuario, "mío");
    Envejezca(usuario);
    Escriba(fuera, "otra carpeta");
    Envejezca(fuera);
    ASSERT_TRUE(VerifiqueDirectorios(e));
    for (const QString& r : dejados) EXPECT_FALSE(QFileInfo::exists(r)) << r.toStdString();
    EXPECT_TRUE(QFileInfo::exists(usuario));
    EXPECT_TRUE(QFileInfo::exists(fuera));
}

// A database written under a temporary name and killed mid-transaction
// leaves the engine's own files beside it ("-journal", or "-wal" and
// "-shm"): the clean-up takes them with the temporary file.
TEST(TemporalesPrograma, TheDatabaseEnginesFilesOfAKilledWriteGoToo) {
    for (const char* modo : {"DELETE", "WAL"}) {
        SCOPED_TRACE(modo);
        QTemporaryDir dir;
        const QString temporal = NombreTemporalNuevo(dir.path());
        const std::string ruta = QFile::encodeName(temporal).toStdString();
        const std::string pragma = std::string("PRAGMA journal_mode=") + modo;
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(
            {
                sqlite3* db = nullptr;
                if (sqlite3_open(ruta.c_str(), &db) != SQLITE_OK) std::_Exit(1);
                sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
                sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (zeroblob(100000));", nullptr, nullptr, nullptr);
                sqlite3_exec(db, "BEGIN; UPDATE t SET x = zeroblob(200000);", nullptr, nullptr, nullptr);
                std::raise(SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        const QStringList dejados = Contenido(dir.path());
        ASSERT_GE(dejados.size(), 2) << dejados.join(QLatin1Char(' ')).toStdString();
        for (const QString& n : dejados) {
            EXPECT_TRUE(EsRestoTemporal(n)) << n.toStdString();
            Envejezca(dir.filePath(n));
        }
        // Names of the user's that only look like them stay.
        const QStringList ajenos = {QFileInfo(temporal).fileName() + QStringLiteral("-journal.bak"),
                                    QStringLiteral(".~orv-abcdefghijk.tmp-wal"), QStringLiteral("Obra.plm-journal")};
        for (const QString& n : ajenos) {
            Escriba(dir.filePath(n), "del usuario");
            Envejezca(dir.filePath(n));
        }
        EXPECT_EQ(RetireTemporalesAnteriores(dir.path()), dejados.size());
        QStringList esperado = ajenos;
        esperado.sort();
        EXPECT_EQ(Contenido(dir.path()), esperado);
    }
}

using orv::pruebas::Como;
using orv::pruebas::Retenedor;

// A leftover another program still holds stays, however it holds it: any
// kind of lock, open (by another account too), or only mapped; once that
// program has ended, it goes.
TEST(TemporalesPrograma, ALeftoverSomeoneHoldsStaysUntilTheyLetGo) {
    const struct {
        const char* caso;
        Como como;
        const char* sufijo;
    } casos[] = {
        {"POSIX record lock", Como::Posix, ""},         {"open file description lock", Como::Ofd, "-journal"},
        {"flock", Como::Flock, ""},                     {"open for writing", Como::Abierto, "-wal"},
        {"open for reading", Como::SoloLectura, "-shm"}, {"open by another account", Como::OtraCuenta, ""},
        {"mapped, its descriptor closed", Como::Mapeado, "-shm"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        const QString ruta = NombreTemporalNuevo(dir.path()) + QString::fromLatin1(c.sufijo);
        Escriba(ruta, "copia a medias");
        Envejezca(ruta);
        Retenedor otro(QFile::encodeName(ruta), c.como);
        ASSERT_TRUE(otro.Listo());
        EXPECT_EQ(RetireTemporalesAnteriores(dir.path()), 0);
        EXPECT_EQ(Lea(ruta), QByteArray("copia a medias"));
        otro.Suelte();
        EXPECT_EQ(RetireTemporalesAnteriores(dir.path()), 1);
        EXPECT_FALSE(QFileInfo::exists(ruta));
    }
}

// A leftover put somewhere else while it is being checked, and another
// file of the same name put in its place (as another account could do in a
// shared folder): neither is removed.
TEST(TemporalesPrograma, AFileMovedInWhileTheLeftoverIsCheckedStays) {
    QTemporaryDir dir;
    const QString ruta = NombreTemporalNuevo(dir.path());
    Escriba(ruta, "copia a medias");
    Envejezca(ruta);
    const QString movido = dir.filePath(QStringLiteral("movido.tmp"));
    int vistos = 0;
    ObservadorRetiro() = [&](const QString& nombre) {
        ++vistos;
        EXPECT_EQ(nombre, QFileInfo(ruta).fileName());
        ASSERT_TRUE(QFile::rename(ruta, movido));
        Escriba(ruta, "otro archivo");
        Envejezca(ruta);
    };
    EXPECT_EQ(RetireTemporalesAnteriores(dir.path()), 0);
    ObservadorRetiro() = nullptr;
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(Lea(ruta), QByteArray("otro archivo"));
    EXPECT_EQ(Lea(movido), QByteArray("copia a medias"));
    // Looked at again, the file now under the name is a leftover like any.
    EXPECT_EQ(RetireTemporalesAnteriores(dir.path()), 1);
    EXPECT_EQ(Contenido(dir.path()), QStringList{QStringLiteral("movido.tmp")});
}

}  // namespace
