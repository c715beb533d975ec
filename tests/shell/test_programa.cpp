// The program itself, started with a fresh home and data location on the
// offscreen platform: it creates the data folder and keeps running with
// its main window until it is ended; with no thread to be had it says so
// and ends.
#include "ProcesoPrueba.h"
#include "shell/ArranqueDatos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <grp.h>
#include <sys/resource.h>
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
    ASSERT_TRUE(p.waitForStarted(orv::pruebas::kEsperaPrograma));
    const QDir datos(QDir(xdg).filePath("Orv Software/Orv-Miravel 2024"));
    const QString tapiz = datos.filePath("Tapiz.orv");
    QElapsedTimer t;
    t.start();
    while (QFileInfo(tapiz).size() != 1408 && t.elapsed() < orv::pruebas::kEsperaPrograma && p.state() == QProcess::Running) QThread::msleep(50);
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
    ASSERT_TRUE(orv::pruebas::EspereFin(p));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    ASSERT_TRUE(texto.contains(QStringLiteral("Abrir Proyecto Existente")));
    EXPECT_FALSE(texto.contains(QStringLiteral("aún no está disponible")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Proyectos y abre la pantalla de sus datos")));
    EXPECT_TRUE(texto.contains(QStringLiteral("No lee el archivo ni abre ninguna pantalla")));
}

// With no thread to be had (a thread stack larger than the address space,
// or the account at its process limit), the program does not wait for
// ever without a window: it says why on its standard error and ends.
TEST(Programa, SinHilosDiceLaRazonYTermina) {
    const QString programa = QDir(QStringLiteral(ORV_PROGRAM_DIR)).filePath("orv-miravel");
    ASSERT_TRUE(QFileInfo(programa).isExecutable());
    struct Caso {
        const char* que;
        std::function<void()> limite;   // run in the child before the program starts
    };
    const Caso casos[] = {
        {"pila mayor que la memoria",
         [] {
             const rlimit pila{rlim_t{3} << 30, rlim_t{3} << 30};
             const rlimit memoria{rlim_t{2} << 30, rlim_t{2} << 30};
             ::setrlimit(RLIMIT_STACK, &pila);
             ::setrlimit(RLIMIT_AS, &memoria);
         }},
        {"límite de procesos",
         [] {
             // The superuser has no process limit: the program runs as an
             // account that has, alone at it.
             if (::geteuid() == 0) {
                 ::setgroups(0, nullptr);
                 if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(97);
             }
             const rlimit uno{1, 1};
             ::setrlimit(RLIMIT_NPROC, &uno);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", QDir(home.path()).filePath("datos"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        p.setChildProcessModifier(c.limite);
        p.start(programa, {});
        ASSERT_TRUE(p.waitForStarted(orv::pruebas::kEsperaPrograma));
        ASSERT_TRUE(orv::pruebas::EspereFin(p)) << "no window and no end: waiting for a thread";
        ASSERT_NE(p.exitCode(), 97) << "could not take another account";
        const QString error = QString::fromUtf8(p.readAllStandardError());
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_TRUE(error.contains(QStringLiteral("Orv-Miravel no puede iniciarse")) &&
                    error.contains(QStringLiteral("hilo de ejecución")))
            << error.toStdString();
    }
}
