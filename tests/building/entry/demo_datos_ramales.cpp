// A picture of the project data screen on a project file, for looking at by
// eye (not a test):
//   xvfb-run -a build/tests/demo_datos_ramales proyecto.orv /tmp/datos
// writes /tmp/datos_1.png (general data) and /tmp/datos_2.png (branches).
#include "building/entry/ui/CotasNodos.h"
#include "building/entry/ui/DatosRamales.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

// Copies the given project into a temporary folder, loads that copy into the shared model and
// photographs the data screen from a chain of timers. Each step waits 300 ms, saves one picture
// and starts the next, so the order of the shots is fixed. A third picture, ending in _3.png,
// shows the node levels window.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s proyecto salida\n", argv[0]);
        return 2;
    }
    using namespace orv;
    Guion().Estricto = true;
    QTemporaryDir tmp;
    const QString copia = QDir(tmp.path()).filePath(QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName() + ".plm");
    QFile::copy(QString::fromLocal8Bit(argv[1]), copia);
    // QFile::copy carries the source's permissions over, so a read-only project would give a copy
    // its owner could not write.
    QFile(copia).setPermissions(QFile(copia).permissions() | QFileDevice::WriteOwner);
    Entorno& e = ElEntorno();
    e.UsuarioPrograma = NombreUsuarioSistema();
    e.DirectorioDatos = tmp.path();
    ModeloProyecto& m = Proyecto();
    // The reset comes before the path is set and the file opened, since it also closes the project
    // file.
    ValoresIniciales();
    m.Archivo.Ruta = copia;
    m.Archivo.Titulo = QFileInfo(copia).fileName();
    AbrirBaseProyecto(m);
    LeerProyecto(m);

    DatosRamales d;
    d.show();
    const QString salida = QString::fromLocal8Bit(argv[2]);
    QTimer::singleShot(300, [&] {
        d.grab().save(salida + "_1.png");
        d.MostrarTab2();
        QTimer::singleShot(300, [&] {
            d.grab().save(salida + "_2.png");
            auto* c = new CotasNodos(&d);
            c->show();
            // The pointer c is captured by value because the enclosing lambda has returned when
            // this timer fires.
            QTimer::singleShot(300, [&, c] {
                c->grab().save(salida + "_3.png");
                c->hide();
                m.ProyectoModificado = false;
                app.quit();
            });
        });
    });
    return app.exec();
}
