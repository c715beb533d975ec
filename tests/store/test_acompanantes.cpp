// The files the engine keeps beside a project or a network ("-journal",
// "-wal", "-shm") planted by someone else: never used, the user's file left
// as it was and the companion named; a journal of the user's own
// interrupted write still rolled back.  Each case runs in a child process
// watched without a clock: a child that opens the planted pipe is caught
// at once (the pipe has a reader), so a hang is a failure, never a stuck run.
#include "AyudaPruebas.h"
#include "RedPrueba.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "platform/BaseDatos.h"
#include "platform/ArchivosTemporales.h"
#include "store/ArchivoProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orv;

namespace {

constexpr uid_t kNadie = 65534;   // the account "nobody"
const QByteArray kPuesto = "PUESTO POR OTRA CUENTA";
const QByteArray kDelUsuario = "DEL USUARIO";

enum class Clase { Proyecto, Red };
enum class Planta { Tuberia, Enlace, Carpeta, DiarioAjeno, DiarioPropio };
enum class Momento { Abrir, Salvar };

struct Caso {
    const char* nombre;
    Clase clase;
    Momento momento;
    const char* sufijo;
    Planta planta;
};

const Caso kCasos[] = {
    {"project open, pipe as journal", Clase::Proyecto, Momento::Abrir, "-journal", Planta::Tuberia},
    {"project open, pipe as log", Clase::Proyecto, Momento::Abrir, "-wal", Planta::Tuberia},
    {"project open, link as journal", Clase::Proyecto, Momento::Abrir, "-journal", Planta::Enlace},
    {"project open, folder as journal", Clase::Proyecto, Momento::Abrir, "-journal", Planta::Carpeta},
    {"project open, folder as shared memory", Clase::Proyecto, Momento::Abrir, "-shm", Planta::Carpeta},
    {"project open, another account's journal", Clase::Proyecto, Momento::Abrir, "-journal", Planta::DiarioAjeno},
    {"project open, own journal", Clase::Proyecto, Momento::Abrir, "-journal", Planta::DiarioPropio},
    {"project save, pipe as journal", Clase::Proyecto, Momento::Salvar, "-journal", Planta::Tuberia},
    {"project save, link as journal", Clase::Proyecto, Momento::Salvar, "-journal", Planta::Enlace},
    {"project save, another account's journal", Clase::Proyecto, Momento::Salvar, "-journal", Planta::DiarioAjeno},
    {"network open, pipe as journal", Clase::Red, Momento::Abrir, "-journal", Planta::Tuberia},
    {"network open, pipe as log", Clase::Red, Momento::Abrir, "-wal", Planta::Tuberia},
    {"network open, link as journal", Clase::Red, Momento::Abrir, "-journal", Planta::Enlace},
    {"network open, folder as journal", Clase::Red, Momento::Abrir, "-journal", Planta::Carpeta},
    {"network open, another account's journal", Clase::Red, Momento::Abrir, "-journal", Planta::DiarioAjeno},
    {"network open, own journal", Clase::Red, Momento::Abrir, "-journal", Planta::DiarioPropio},
    {"network save, pipe as journal", Clase::Red, Momento::Salvar, "-journal", Planta::Tuberia},
    {"network save, another account's journal", Clase::Red, Momento::Salvar, "-journal", Planta::DiarioAjeno},
};

// Whether some process holds the pipe open for reading (it was opened):
// asked without waiting.
bool TuberiaAbierta(const QByteArray& tuberia) {
    const int fd = ::open(tuberia.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

struct Salida {
    bool termino = false;     // the child ended by itself
    bool abrioTuberia = false;
    QString texto;
};

// Runs `accion` in a child; the parent watches until it ends or opens
// `tuberia` (then it is stopped).
Salida EnHijo(const std::function<QString()>& accion, const QByteArray& tuberia) {
    Salida s;
    int tubo[2];
    if (::pipe(tubo) != 0) return s;
    const pid_t pid = ::fork();
    if (pid < 0) return s;
    if (pid == 0) {
        ::close(tubo[0]);
        const QByteArray t = accion().toUtf8();
        qsizetype n = 0;
        while (n < t.size()) {
            const ssize_t w = ::write(tubo[1], t.constData() + n, static_cast<size_t>(t.size() - n));
            if (w <= 0) ::_exit(2);
            n += w;
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    int estado = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &estado, WNOHANG);
        if (r == pid) break;
        if (!tuberia.isEmpty() && TuberiaAbierta(tuberia)) {
            s.abrioTuberia = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &estado, 0);
            break;
        }
        ::sched_yield();
    }
    s.termino = !s.abrioTuberia && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    char b[4096];
    ssize_t n;
    while ((n = ::read(tubo[0], b, sizeof b)) > 0) s.texto += QString::fromUtf8(b, static_cast<int>(n));
    ::close(tubo[0]);
    return s;
}

// The mark another account's journal would put back, as the file holds it.
QByteArray Marca(const QString& ruta) {
    const QStringList f = ::orv::pruebas::Filas(ruta, "SELECT x FROM Marca");
    return f.isEmpty() ? QByteArray() : f.first().toUtf8();
}

class AcompanantesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Archivo(Clase clase) {
        const QString ruta = dir.filePath(clase == Clase::Proyecto ? QStringLiteral("p.plm") : QStringLiteral("r.acu"));
        QFile::remove(ruta);
        if (clase == Clase::Proyecto) {
            ::orv::pruebas::CrearProyectoVacio(ruta);
            ::orv::pruebas::Ejecutar(ruta, "INSERT INTO DatosGenerales (Proyecto) VALUES ('P');"
                                     "INSERT INTO DatosRamales (Numero, NodoI, Nodoj, longitudReal) "
                                     "VALUES (1, 'N1', 'N2', 1);");
        } else {
            EXPECT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Malla.orv"), ruta));
            QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            ModeloAcueducto base;
            AsigneValoresRedNueva(base, QStringLiteral("Ana"));
            base.Archivo.Ruta = ruta;
            orv::pruebas::PongaTramos(base, {{"T", "A"}, {"A", "B"}});
            EXPECT_TRUE(SalvarProyectoAcueducto(base).Correcto);
        }
        ::orv::pruebas::Ejecutar(ruta, "CREATE TABLE Marca (x TEXT); INSERT INTO Marca VALUES ('" + kPuesto + "');");
        return ruta;
    }

    // A hot journal for `ruta`: the file then holds DEL USUARIO, and the
    // journal's pages put back PUESTO POR OTRA CUENTA.
    QByteArray DiarioCaliente(const QString& ruta) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, ("PRAGMA synchronous=OFF; BEGIN; UPDATE Marca SET x='" + kDelUsuario + "';").constData(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        const QByteArray diario = ::orv::pruebas::LeerArchivo(ruta + QStringLiteral("-journal"));
        EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return diario;
    }

    // Puts the planted thing under `nombre`; false when it cannot be made.
    bool Plante(Planta planta, const QString& nombre, const QByteArray& diario) {
        const QByteArray n = QFile::encodeName(nombre);
        switch (planta) {
        case Planta::Tuberia: return ::mkfifo(n.constData(), 0666) == 0;
        case Planta::Carpeta: return ::mkdir(n.constData(), 0777) == 0;
        case Planta::Enlace: {
            const QString destino = dir.filePath(QStringLiteral("ajeno-journal"));
            QFile f(destino);
            if (!f.open(QIODevice::WriteOnly) || f.write(diario) != diario.size()) return false;
            f.close();
            return ::symlink(QFile::encodeName(destino).constData(), n.constData()) == 0;
        }
        case Planta::DiarioAjeno:
        case Planta::DiarioPropio: {
            QFile f(nombre);
            if (!f.open(QIODevice::WriteOnly) || f.write(diario) != diario.size()) return false;
            f.close();
            return planta == Planta::DiarioPropio || ::chown(n.constData(), kNadie, kNadie) == 0;
        }
        }
        return false;
    }

    QTemporaryDir dir;
};

// Load (Abrir) or load and then save (Salvar) of the kind, in the child:
// "1|" or "0|" and the reason.
QString Recorra(Clase clase, Momento momento, const QString& ruta, const std::function<bool()>& plantar) {
    QString motivo;
    bool ok;
    if (clase == Clase::Proyecto) {
        ModeloProyecto m;
        ResultadosAnalisis r;
        ValoresIniciales(m, r);
        m.Archivo.Ruta = ruta;
        if (momento == Momento::Abrir && !plantar()) return QStringLiteral("no se plantó");
        AbrirBaseProyecto(m);
        ok = LeerProyecto(m, &motivo);
        if (momento == Momento::Salvar) {
            if (!ok) return QStringLiteral("no se cargó: ") + motivo;
            if (!plantar()) return QStringLiteral("no se plantó");
            ok = SalvarProyecto(m, &motivo);
        }
    } else {
        ModeloAcueducto m;
        AsigneValoresRedNueva(m, QStringLiteral("Ana"));
        m.Archivo.Ruta = ruta;
        if (momento == Momento::Abrir && !plantar()) return QStringLiteral("no se plantó");
        ResultadoArchivo r = LeerProyectoAcueducto(m);
        if (momento == Momento::Salvar) {
            if (!r.Correcto) return QStringLiteral("no se cargó: ") + r.Mensaje;
            if (!plantar()) return QStringLiteral("no se plantó");
            r = SalvarProyectoAcueducto(m);
        }
        ok = r.Correcto;
        motivo = r.Mensaje;
    }
    return (ok ? QStringLiteral("1|") : QStringLiteral("0|")) + motivo;
}

}  // namespace

TEST_F(AcompanantesTest, PlantedCompanionsAreRefusedAndOwnJournalsRolledBack) {
    const bool administrador = ::geteuid() == 0;
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.planta == Planta::DiarioAjeno && !administrador) continue;   // chown needs the administrator
        const QString ruta = Archivo(caso.clase);
        const QByteArray diario = DiarioCaliente(ruta);
        ASSERT_FALSE(diario.isEmpty());
        ASSERT_EQ(Marca(ruta), kDelUsuario);
        const QString acompanante = ruta + QString::fromLatin1(caso.sufijo);
        const QByteArray antes = ::orv::pruebas::LeerArchivo(ruta);
        const QByteArray tuberia = caso.planta == Planta::Tuberia ? QFile::encodeName(acompanante) : QByteArray();

        const Salida s = EnHijo(
            [&] {
                return Recorra(caso.clase, caso.momento, ruta,
                               [&] { return Plante(caso.planta, acompanante, diario); });
            },
            tuberia);
        // A row that could not run is a failure of that row; the others run.
        if (s.abrioTuberia || !s.termino || s.texto.startsWith(QStringLiteral("no se"))) {
            ADD_FAILURE() << (s.abrioTuberia ? "the planted pipe was opened" : "the child did not finish") << ": "
                          << s.texto.toStdString();
            QFile::remove(acompanante);
            continue;
        }

        if (caso.planta == Planta::DiarioPropio) {
            // The user's own interrupted write: rolled back, as the engine's
            // crash safety needs, and its journal gone.
            EXPECT_TRUE(s.texto.startsWith(QStringLiteral("1|"))) << s.texto.toStdString();
            EXPECT_EQ(Marca(ruta), kPuesto);
            EXPECT_FALSE(QFileInfo::exists(acompanante));
            continue;
        }
        // Refused, the companion named and said not to be the user's; the
        // file byte for byte as it was; the planted thing left alone.
        EXPECT_TRUE(s.texto.startsWith(QStringLiteral("0|"))) << s.texto.toStdString();
        EXPECT_TRUE(s.texto.contains(QFileInfo(acompanante).fileName())) << s.texto.toStdString();
        EXPECT_TRUE(s.texto.contains(QStringLiteral("no es suyo"))) << s.texto.toStdString();
        EXPECT_FALSE(s.texto.contains(QStringLiteral("ciclo"))) << s.texto.toStdString();
        EXPECT_EQ(::orv::pruebas::LeerArchivo(ruta), antes);
        EXPECT_TRUE(QFileInfo::exists(acompanante) || QFileInfo(acompanante).isSymLink());
        QFile::remove(acompanante);
        ::rmdir(QFile::encodeName(acompanante).constData());
        EXPECT_EQ(Marca(ruta), kDelUsuario);
    }
    if (!administrador) GTEST_SKIP() << "another account's journal needs chown, which only the administrator may do";
}

// A whole copy of a database never takes a name beside which another
// account's journal waits: the name's file stays as it was.
TEST_F(AcompanantesTest, ACopyDoesNotTakeANameWithAnotherAccountsJournal) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's journal needs chown, which only the administrator may do";
    const QString origen = Archivo(Clase::Proyecto);
    const QString destino = dir.filePath(QStringLiteral("destino.plm"));
    ASSERT_TRUE(QFile::copy(origen, destino));
    const QByteArray diario = DiarioCaliente(destino);
    ASSERT_FALSE(diario.isEmpty());
    ASSERT_TRUE(Plante(Planta::DiarioAjeno, destino + QStringLiteral("-journal"), diario));
    const QByteArray antes = ::orv::pruebas::LeerArchivo(destino);
    QString motivo;
    EXPECT_FALSE(CopieArchivoEntero(origen, destino, &motivo, true));
    EXPECT_TRUE(motivo.contains(QStringLiteral("destino.plm-journal"))) << motivo.toStdString();
    EXPECT_EQ(::orv::pruebas::LeerArchivo(destino), antes);
}

// A Save As refused for a companion of the name chosen says what became of
// that name: a file that stood there is left as it was, and a name nothing
// stood under gets no file at all (it never "stays as it was").
TEST_F(AcompanantesTest, ASaveAsRefusedForACompanionSaysWhatBecameOfTheName) {
    enum class Escritor { ProyectoComo, RedComo, CopiaDelProyecto };
    const struct {
        const char* nombre;
        Escritor escritor;
        bool existia;
    } kFilas[] = {
        {"project Save As over a file", Escritor::ProyectoComo, true},
        {"project Save As to a new name", Escritor::ProyectoComo, false},
        {"network Save As over a file", Escritor::RedComo, true},
        {"network Save As to a new name", Escritor::RedComo, false},
        {"copy of the held project over a file", Escritor::CopiaDelProyecto, true},
        {"copy of the held project to a new name", Escritor::CopiaDelProyecto, false},
    };
    for (const auto& fila : kFilas) {
        SCOPED_TRACE(fila.nombre);
        const bool red = fila.escritor == Escritor::RedComo;
        const QString ruta = Archivo(red ? Clase::Red : Clase::Proyecto);
        const QString destino = dir.filePath(red ? QStringLiteral("nueva.acu") : QStringLiteral("nuevo.plm"));
        const QString acompanante = destino + QStringLiteral("-journal");
        QFile::remove(destino);
        QFile::remove(acompanante);
        if (fila.existia) {
            ASSERT_TRUE(QFile::copy(ruta, destino));
        }
        ASSERT_TRUE(Plante(Planta::Enlace, acompanante, kPuesto));
        const QByteArray antes = fila.existia ? ::orv::pruebas::LeerArchivo(destino) : QByteArray();

        bool ok = true;
        QString motivo;
        if (red) {
            ModeloAcueducto m;
            AsigneValoresRedNueva(m, QStringLiteral("Ana"));
            m.Archivo.Ruta = ruta;
            ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
            const ResultadoArchivo r = SalvarProyectoAcueductoComo(m, destino);
            ok = r.Correcto;
            motivo = r.Mensaje;
        } else {
            ModeloProyecto m;
            ResultadosAnalisis r;
            ValoresIniciales(m, r);
            m.Archivo.Ruta = ruta;
            AbrirBaseProyecto(m);
            ASSERT_TRUE(LeerProyecto(m, &motivo)) << motivo.toStdString();
            ok = fila.escritor == Escritor::ProyectoComo ? SalvarProyectoComo(m, destino, &motivo)
                                                          : m.Archivo.CopieComo(destino, ClaseProyecto(), motivo);
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(motivo.contains(QFileInfo(acompanante).fileName())) << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QStringLiteral("no es suyo"))) << motivo.toStdString();
        if (fila.existia) {
            EXPECT_TRUE(motivo.contains(QStringLiteral("queda como estaba"))) << motivo.toStdString();
            EXPECT_EQ(::orv::pruebas::LeerArchivo(destino), antes);
        } else {
            EXPECT_FALSE(motivo.contains(QStringLiteral("queda como estaba"))) << motivo.toStdString();
            EXPECT_TRUE(motivo.contains(QStringLiteral("no se escribió ningún archivo"))) << motivo.toStdString();
            EXPECT_FALSE(QFileInfo::exists(destino));
        }
        QFile::remove(acompanante);
    }
}
