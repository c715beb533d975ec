// Pictures of the fixtures and fittings screens of a branch and of the data
// screen's preview, for looking at by eye (not a test):
//   xvfb-run -a build/tests/demo_entradas_ramal proyecto.orv catalogo.orv /tmp/entradas
// writes /tmp/entradas_piezas.png, _ampliada.png, _conexiones.png, _vista.png and
// _emergente.png.
#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/ConexionesRamales.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/PiezasRamales.h"
#include "building/entry/ui/VistaRamal.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "store/ArchivoProyecto.h"
#include "store/BaseDatosCatalogo.h"
#include "store/ModeloProyecto.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

// Works on temporary copies of a project and a catalogue, picks the branch with most fixtures and
// drives the screens for it without a user. The event loop runs a chain of timers: the fixtures
// screen, its state after a click, the fittings screen, then the data screen with its preview and
// after another click. The screens share the project model and the current branch number, both set
// before the first of them reads a branch.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s proyecto catalogo salida\n", argv[0]);
        return 2;
    }
    using namespace orv;
    Guion().Estricto = true;
    QTemporaryDir tmp;
    // Returns the path of the copy, made writable for its owner. The files go away with tmp when
    // main ends, so the originals are not written to.
    auto copie = [&](const char* origen, const QString& nombre) {
        const QString destino = QDir(tmp.path()).filePath(nombre);
        QFile::copy(QString::fromLocal8Bit(origen), destino);
        QFile(destino).setPermissions(QFile(destino).permissions() | QFileDevice::WriteOwner);
        return destino;
    };
    const QString copia = copie(argv[1], QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName() + ".plm");
    AbrirBaseCatalogo(copie(argv[2], QStringLiteral("catalogo.mdb")));
    AbrirTablaPiezas();
    AbrirTablaConexiones();
    Entorno& e = ElEntorno();
    e.UsuarioPrograma = NombreUsuarioSistema();
    e.DirectorioDatos = tmp.path();
    e.TextoEdicion = QStringLiteral("2024");
    ModeloProyecto& m = Proyecto();
    ValoresIniciales();
    m.Archivo.Ruta = copia;
    m.Archivo.Titulo = QFileInfo(copia).fileName();
    AbrirBaseProyecto(m);
    LeerProyecto(m);
    const QString salida = QString::fromLocal8Bit(argv[3]);
    int ramal = 1;   // the branch with most fixtures
    // The strict comparison keeps the lowest branch on a tie: counts of 2, 5 and 5 give branch 2.
    // With no branches the loop does not run and ramal stays 1.
    for (int i = 1; i <= m.NumeroRamales; ++i)
        if (m.NPiezas(i) > m.NPiezas(ramal)) ramal = i;

    DatosRamales d;
    d.resize(1280, 800);
    d.show();
    d.MostrarTab2();
    Entrada().RamalActual = static_cast<std::int16_t>(ramal);
    auto* p = new PiezasRamales(&d, &d);
    p->resize(1100, 760);
    p->show();
    QTimer::singleShot(300, [&, p] {
        p->grab().save(salida + "_piezas.png");
        // The signals are emitted directly, so no real pointer is needed, with the press first as
        // in a true click.
        emit p->Spread1->MouseDown(1, 0, 2400, 600);
        emit p->Spread1->Click(3, 1);
    });
    // Counted from the same start as the timer above, so this runs about 400 ms after the click.
    QTimer::singleShot(700, [&, p] {
        p->grab().save(salida + "_ampliada.png");
        p->close();
        auto* c = new ConexionesRamales(&d, &d);
        c->resize(1100, 760);
        c->show();
        QTimer::singleShot(300, [&, c] {
            c->grab().save(salida + "_conexiones.png");
            c->close();
            d.Spread1->SetActiveCell(1, ramal);
            d.Check5->setChecked(true);
            QTimer::singleShot(300, [&] {
                d.grab().save(salida + "_vista.png");
                d.Check5->setChecked(false);
                emit d.Spread1->MouseDown(1, 0, 1500, 900);
                // Clicks the row before the chosen branch, or row 1 when there is none before: 4
                // gives 3, and 1 gives 1.
                emit d.Spread1->Click(2, ramal > 1 ? ramal - 1 : 1);
                QTimer::singleShot(400, [&] {
                    d.grab().save(salida + "_emergente.png");
                    m.ProyectoModificado = false;
                    app.quit();
                });
            });
        });
    });
    return app.exec();
}
