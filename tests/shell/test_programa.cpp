// The program itself, started with a fresh home and data location on the
// offscreen platform (and, under process limits, on an X display too): it
// creates the data folder and keeps running with its main window until it
// is ended; under any limit of the account it shows its window or says why
// and ends.
#include "ProcesoPrueba.h"
#include "shell/ArranqueDatos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

TEST(Programa, FreshHomeGetsItsDataFolder) {
    const QString programa = QDir(QStringLiteral(ORV_PROGRAM_DIR)).filePath("orv-miravel");
    ASSERT_TRUE(QFileInfo(programa).isExecutable());
    QTemporaryDir home;
    const QString xdg = QDir(home.path()).filePath("datos");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", xdg);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.start(programa, {});
    ASSERT_TRUE(p.waitForStarted(orv::pruebas::kEsperaArranque));
    const QDir datos(QDir(xdg).filePath("Orv Software/Orv-Miravel 2024"));
    const QString tapiz = datos.filePath("Tapiz.orv");
    QElapsedTimer t;
    t.start();
    while (QFileInfo(tapiz).size() != 1408 && t.elapsed() < orv::pruebas::kEsperaArranque && p.state() == QProcess::Running) QThread::msleep(50);
    // Still running: the main window is up and waits for the user.
    QThread::msleep(300);
    EXPECT_EQ(p.state(), QProcess::Running);
    p.kill();   // the child this test started, by its own handle
    p.waitForFinished(10000);
    EXPECT_EQ(QFileInfo(tapiz).size(), 1408);
    for (const QString& sub : orv::SubcarpetasDatos()) EXPECT_TRUE(QFileInfo(datos.filePath(sub)).isDir()) << sub.toStdString();
    EXPECT_TRUE(QFileInfo(datos.filePath("Trabajo/Trabajo.mdb")).isFile());
    EXPECT_TRUE(QFileInfo(datos.filePath("Tapices/TapizOrv.jpg")).isFile());
}

// The manual built with the program says what the program does: "Abrir"
// only names the current project, and the tank and take-off screens print.
TEST(Programa, TheManualSaysWhatTheProgramDoes) {
    const QString manual = QDir(QStringLiteral(ORV_PROGRAM_DIR)).filePath("Manual/ManualMiravel24.pdf");
    ASSERT_TRUE(QFileInfo(manual).isFile());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {manual, QStringLiteral("-")});
    ASSERT_TRUE(orv::pruebas::EspereFin(p, orv::pruebas::kEsperaLector));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    ASSERT_TRUE(texto.contains(QStringLiteral("Abrir Proyecto Existente")));
    EXPECT_FALSE(texto.contains(QStringLiteral("aún no está disponible")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Proyectos y abre la pantalla de sus datos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("No lee el archivo ni abre ninguna pantalla")));
}

namespace {

// How a start of the program under a limit of the account ended.
struct Desenlace {
    bool enEspera = false;     // its main thread waits in the event loop: a window shown, drawn and answering
    bool termino = false;      // it ended by itself
    bool porSenal = false;     // ... killed by a signal
    int codigo = 0;            // ... with this status
    QString error;             // its standard error
    QString espera;            // while running: what its main thread was last seen doing
};

// The system call the process `pid`'s main thread waits in ("7" for poll),
// "running", or empty when it cannot be read.
QString LlamadaEnEspera(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 0).trimmed();
}

// Whether the main thread waits for the user: in poll or ppoll, as Qt's
// event loop does with nothing left to do.
bool EsperaAlUsuario(const QString& llamada) {
    return llamada == QLatin1String("7") || llamada == QLatin1String("271");
}

// The program's start in a fresh home, with `limite` run in the child
// before the program: waits until it ends or until its main thread has
// waited for the user on 20 looks in a row (what is asked of it then being
// done: the window drawn), for at most kEsperaArranque; a program still
// running then is ended by the test.
Desenlace Arranque(const QString& que, const std::function<void()>& limite, const QString& pantalla = {}) {
    Desenlace d;
    const QString programa = QDir(QStringLiteral(ORV_PROGRAM_DIR)).filePath("orv-miravel");
    EXPECT_TRUE(QFileInfo(programa).isExecutable()) << programa.toStdString();
    QTemporaryDir home;
    EXPECT_TRUE(home.isValid());
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", QDir(home.path()).filePath("datos"));
    // Qt's runtime folder in the home too, never a shared one in /tmp
    // another run's account owns.
    env.insert("XDG_RUNTIME_DIR", QDir(home.path()).filePath("runtime"));
    if (pantalla.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", pantalla);
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.setChildProcessModifier(limite);
    p.start(programa, {});
    if (!p.waitForStarted(orv::pruebas::kEsperaArranque)) {
        ADD_FAILURE() << que.toStdString() << ": the program could not be started (" << p.errorString().toStdString() << ")";
        return d;
    }
    const qint64 pid = p.processId();
    QElapsedTimer t;
    t.start();
    int seguidas = 0;
    while (seguidas < 20 && !p.waitForFinished(50) && t.elapsed() < orv::pruebas::kEsperaArranque) {
        d.espera = LlamadaEnEspera(pid);
        seguidas = EsperaAlUsuario(d.espera) ? seguidas + 1 : 0;
    }
    if (p.state() == QProcess::NotRunning) {
        d.termino = true;
        d.porSenal = p.exitStatus() == QProcess::CrashExit;
        d.codigo = p.exitCode();
    } else {
        d.enEspera = seguidas >= 20;
        p.kill();   // the child this test started, by its own handle
        p.waitForFinished(10000);
    }
    d.error = QString::fromUtf8(p.readAllStandardError());
    return d;
}

// What the user is told when no thread can be had.
bool DiceQueNoHayHilos(const QString& error) {
    return error.startsWith(QStringLiteral("Orv-Miravel no puede iniciarse")) &&
           error.contains(QStringLiteral("hilo de ejecución"));
}

// In the child, before the program starts: the superuser is held to no
// process limit, so the program runs as an account of its own (a user id
// no other process has, whose processes count against the limit alone),
// keeping only the right to read and search every file, so that the build
// folder is reached wherever the clone is.  Ends the child with status 97
// when the account cannot be taken.
void OtraCuenta(uid_t cuenta) {
    if (::geteuid() != 0) return;
    if (::prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(cuenta) != 0 ||
        ::setuid(cuenta) != 0)
        ::_exit(97);
    __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[2]{};
    const __u32 lectura = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    datos[0].effective = datos[0].permitted = datos[0].inheritable = lectura;
    if (::syscall(SYS_capset, &cabecera, datos) != 0) ::_exit(97);
    for (const int c : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, c, 0, 0) != 0) ::_exit(97);
}

// An X display of the test's own (Xvfb, when it is on the PATH), open to
// every account, for as long as it lives: a desktop's window system, with
// the threads Qt takes there (the event reader, the accessibility bridge's
// message bus).  Empty Nombre() when none can be had.
class PantallaX {
public:
    PantallaX() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return;
        // A free display number: no socket of that number yet.
        for (int n = 90 + static_cast<int>(::getpid() % 400); n < 600 && nombre_.isEmpty(); ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
            proceso_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-ac"), QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("1366x768x24")});
            if (!proceso_.waitForStarted(orv::pruebas::kEsperaArranque)) return;
            // Up once its socket is there; another server that took the
            // number first ends this one.
            QElapsedTimer t;
            t.start();
            while (!QFileInfo::exists(socket) && !proceso_.waitForFinished(50) && t.elapsed() < orv::pruebas::kEsperaArranque) {
            }
            if (proceso_.state() != QProcess::Running) continue;
            if (QFileInfo::exists(socket)) nombre_ = QStringLiteral(":%1").arg(n);
            return;   // a server that never came up is ended with the display
        }
    }
    ~PantallaX() {
        if (proceso_.state() == QProcess::NotRunning) return;
        proceso_.terminate();   // the server this test started, by its own handle
        if (!proceso_.waitForFinished(10000)) {
            proceso_.kill();
            proceso_.waitForFinished(10000);
        }
    }
    const QString& Nombre() const { return nombre_; }

private:
    QProcess proceso_;
    QString nombre_;
};

// A user id for this test process's children alone.
uid_t CuentaPropia() { return static_cast<uid_t>(0x7ffe0000u + (static_cast<unsigned>(::getpid()) & 0xffffu)); }

}  // namespace

// With no thread to be had (a thread stack larger than the address space,
// or the account at its process limit), the program does not wait for
// ever without a window: it says why on its standard error, before any
// text of its libraries, and ends.  At any process limit from 1 up it
// either shows its window and waits for the user, or says why and ends.
TEST(Programa, SinHilosDiceLaRazonYTermina) {
    const uid_t cuenta = CuentaPropia();
    struct Caso {
        std::string que;
        std::function<void()> limite;   // run in the child before the program starts
        bool terminaDiciendoPorQue;     // else it may also show its window
        QString pantalla = {};          // the X display it runs on, else none (offscreen)
    };
    std::vector<Caso> casos = {
        {"pila mayor que la memoria",
         [] {
             const rlimit pila{rlim_t{3} << 30, rlim_t{3} << 30};
             const rlimit memoria{rlim_t{2} << 30, rlim_t{2} << 30};
             ::setrlimit(RLIMIT_STACK, &pila);
             ::setrlimit(RLIMIT_AS, &memoria);
         },
         true},
    };
    // The program as on a desktop of several processors (whatever the
    // processors this test is held to), where Qt's painter shares a large
    // fill among as many threads as there are processors, and on a window
    // system, whose threads count against the limit with the painter's.
    const PantallaX pantalla;
    if (pantalla.Nombre().isEmpty()) std::printf("(no X display: Xvfb is not on the PATH or did not start)\n");
    QStringList pantallas{QString()};
    if (!pantalla.Nombre().isEmpty()) pantallas << pantalla.Nombre();
    for (const QString& enPantalla : std::as_const(pantallas)) {
        for (const rlim_t n : {1, 2, 3, 4, 6})
            casos.push_back({"límite de procesos " + std::to_string(n) + (enPantalla.isEmpty() ? "" : " en una pantalla X"),
                             [n, cuenta] {
                                 cpu_set_t todos;
                                 CPU_ZERO(&todos);
                                 for (int c = 0; c < 64; ++c) CPU_SET(c, &todos);
                                 ::sched_setaffinity(0, sizeof todos, &todos);
                                 OtraCuenta(cuenta);
                                 const rlimit r{n, n};
                                 ::setrlimit(RLIMIT_NPROC, &r);
                             },
                             n == 1, enPantalla});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const Desenlace d = Arranque(QString::fromStdString(c.que), c.limite, c.pantalla);
        ASSERT_FALSE(d.termino && d.codigo == 97) << "could not take another account";
        ASSERT_TRUE(d.enEspera || d.termino)
            << c.que << ": no window waiting for the user and no end within " << orv::pruebas::kEsperaArranque / 1000
            << " s (ended by the test); its main thread was in system call " << d.espera.toStdString()
            << "; its error output: " << d.error.toStdString();
        std::printf("(%s: %s)\n", c.que.c_str(),
                    d.enEspera ? "window shown, waiting for the user" : qPrintable(d.error.left(120)));
        if (d.termino) {
            EXPECT_FALSE(d.porSenal) << c.que;
            EXPECT_NE(d.codigo, 0) << c.que;
            EXPECT_TRUE(DiceQueNoHayHilos(d.error)) << c.que << ": " << d.error.toStdString();
        }
        if (c.terminaDiciendoPorQue) {
            EXPECT_TRUE(d.termino) << c.que;
        }
    }
}

// Under a file-size limit of the account (which the system enforces with a
// signal that ends a program by default), the program's start is not ended
// by it: each file it cannot make is refused, said, and the start goes on
// to its window, or says why and ends.
TEST(Programa, LimiteDeTamanoNoTerminaElArranque) {
    for (const rlim_t kib : {20, 100, 400}) {
        const std::string que = "límite de " + std::to_string(kib) + " KiB por archivo";
        SCOPED_TRACE(que);
        const Desenlace d = Arranque(QString::fromStdString(que), [kib] {
            // The program's own answer to the signal, not one inherited.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit r{kib * 1024, kib * 1024};
            ::setrlimit(RLIMIT_FSIZE, &r);
        });
        std::printf("(%s: %s)\n", que.c_str(),
                    d.enEspera ? "window shown, waiting for the user" : qPrintable(d.error.left(120)));
        EXPECT_FALSE(d.porSenal) << que << ": ended by a signal";
        EXPECT_TRUE(d.enEspera || (d.termino && d.codigo != 0 && !d.error.isEmpty()))
            << que << ": no window waiting for the user and no reason; main thread in system call "
            << d.espera.toStdString() << "; error output: " << d.error.toStdString();
    }
}
