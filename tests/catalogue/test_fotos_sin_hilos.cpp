// With no thread to be had for reading pictures (the account at its
// process limit), the catalogue screen still shows its pictures, read on
// the interface thread, and the program ends when its window closes: run
// in a child process (hijo_fotos_sin_hilos), once with the platform's
// thread system refusing every thread and once with the system itself
// refusing them after the start (a thread stack larger than the address
// space left, which the superuser is held to as well, as an account at its
// process limit is).
#include "AyudaPantallas.h"
#include "ProcesoPrueba.h"

#include "platform/DecodificacionImagen.h"

#include <QProcess>

#include <functional>
#include <string>

#include <sys/resource.h>

using namespace orv;
using namespace orv::pruebas;

namespace {

QColor ColorDe(int k) { return QColor((60 * k) & 255, 180, (70 + 40 * k) & 255); }

class FotosSinHilos : public PantallaPrueba {
protected:
    static constexpr int kFilas = 3;
    void SetUp() override {
        PantallaPrueba::SetUp();
        Cierre();   // the child opens the catalogue itself
        // The first rows' pictures, each of one colour.
        for (int k = 1; k <= kFilas; ++k) {
            QImage i(64, 48, QImage::Format_RGB32);
            i.fill(ColorDe(k));
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
            sqlite3_stmt* s = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE Piezas SET Foto = ?1 WHERE ClavePieza = ?2", -1, &s, nullptr), SQLITE_OK);
            const QByteArray bmp = CodifiqueBmp(i);
            sqlite3_bind_blob(s, 1, bmp.constData(), static_cast<int>(bmp.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, k);
            EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_finalize(s);
            sqlite3_close(db);
        }
    }
};

}  // namespace

TEST_F(FotosSinHilos, ThePicturesShowAndTheProgramEndsWithItsWindow) {
    struct Caso {
        const char* que;
        const char* costura;            // "costura": the platform's thread system refuses
        std::function<void()> limite;   // run in the child before it starts
    };
    const Caso casos[] = {
        {"the platform's thread system refuses every thread", "costura", [] {}},
        {"the system refuses every thread (a stack larger than the memory left)", "sistema",
         [] {
             // Stacks of 3 GiB; the child bounds its address space itself,
             // once it has the painter's thread.
             const rlimit pila{rlim_t{3} << 30, rlim_t{3} << 30};
             ::setrlimit(RLIMIT_STACK, &pila);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setChildProcessModifier(c.limite);
        p.start(QStringLiteral(ORV_HIJO_FOTOS_SIN_HILOS), {Datos(), QString::number(kFilas), QLatin1String(c.costura)});
        // The child shows the screen, closes it and returns from main within
        // a second or two: a child still running after the wait hangs on
        // its way out (ended by the test, failing by name).
        const bool termino = EspereFin(p, kEsperaArranque);
        const QString salida = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(termino) << c.que << ": the process did not end after its window closed; its output:\n"
                             << salida.toStdString() << "its error output:\n"
                             << p.readAllStandardError().toStdString();
        if (!termino) continue;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.que;
        EXPECT_EQ(p.exitCode(), 0) << c.que << ": " << salida.toStdString();
        for (int k = 1; k <= kFilas; ++k)
            EXPECT_TRUE(salida.contains(QStringLiteral("fila %1: %2\n").arg(k).arg(ColorDe(k).name())))
                << c.que << ": the picture of row " << k << " (" << ColorDe(k).name().toStdString()
                << ") was not drawn; the child said:\n" << salida.toStdString();
        EXPECT_TRUE(salida.contains(QStringLiteral("cerrada\n"))) << c.que << ": " << salida.toStdString();
    }
}
