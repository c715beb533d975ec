// Pictures of the town-network screens for looking at by eye (not a test):
//   demo_pantallas_acu NETWORK.orv OUTPUT_FOLDER
// writes datos-1..3.png, resultados-1..3.png (tramos) and nodos-1..3.png,
// hazen-williams.png and longitudes.png.
#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/ui/AnalisisACU.h"
#include "aqueduct/ui/CoficientesACU.h"
#include "aqueduct/ui/DatosAcueducto.h"
#include "aqueduct/ui/LongitudTramosAcu.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "platform/ui/OrvNumero.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace orv;

namespace {

// Reads a copy of the given network into the shared model of ElAcueducto, then opens the data
// screen, its two dialogs and the results screen on that model and saves a picture of each state.
// Foto shows a widget, runs a few rounds of events, because showing and resizing post further
// events, and then grabs and saves it. The model has to be loaded before the first screen is
// built, and the data screen stays alive while the dialogs that take it are in use.
void Foto(QWidget& w, const QString& ruta) {
    w.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    w.grab().save(ruta);
    std::printf("%s\n", qPrintable(ruta));
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform name while QApplication is being constructed, so it has to be set
    // before that line. A value already given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: demo_pantallas_acu RED.orv CARPETA\n");
        return 2;
    }
    Guion().Estricto = true;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Trabajo"));
    ElEntorno().DirectorioDatos = dir.path();
    const QString salida = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(salida);
    ModeloAcueducto& m = ElAcueducto();
    m.Archivo.Ruta = dir.filePath(QStringLiteral("red.acu"));
    m.Archivo.Titulo = QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName() + QStringLiteral(".acu");
    QFile::copy(QString::fromLocal8Bit(argv[1]), m.Archivo.Ruta);
    // QFile::copy carries the permissions over, so a read-only source gives a read-only copy. The
    // owner's write bit is added to the copy alone.
    QFile(m.Archivo.Ruta).setPermissions(QFile(m.Archivo.Ruta).permissions() | QFileDevice::WriteOwner);
    if (!LeerProyectoAcueducto(m).Correcto) return 1;
    {
        DatosAcueducto d;
        d.resize(1400, 800);
        Foto(d, salida + QStringLiteral("/datos-1.png"));
        d.BotonSiguiente();
        d.Spread1->SetActiveCell(3, 4);
        Foto(d, salida + QStringLiteral("/datos-2.png"));
        d.BotonSiguiente();
        Foto(d, salida + QStringLiteral("/datos-3.png"));
        // Goes back from page 3 to page 2, the tramos, before the dialogs are built on the screen.
        d.BotonAnterior();
        {
            CoficientesACU c(d);
            c.Spread1->SetActiveCell(1, 4);
            Foto(c, salida + QStringLiteral("/hazen-williams.png"));
        }
        {
            LongitudTramosAcu l(d);
            l.Double1->FijarValor(1250.5);
            l.Double2->FijarValor(830);
            l.Double3->FijarValor(42);
            l.Double4->FijarValor(1450.25);
            l.Double5->FijarValor(905.75);
            l.Double6->FijarValor(43.3);
            l.CalcularLongitud();
            Foto(l, salida + QStringLiteral("/longitudes.png"));
        }
        d.hide();
    }
    {
        AnalisisACU a;
        a.resize(1500, 800);
        for (int caso = 0; caso < 3; ++caso) {
            a.Combo1->setCurrentIndex(caso);
            // The handler is called by hand with the index, which counts from 0 while the pictures
            // count from 1: caso 2 gives resultados-3.png and nodos-3.png.
            a.CambioCaso(caso);
            a.Tab1->FijarTab(1);
            a.Tab1Click(1);
            Foto(a, salida + QStringLiteral("/resultados-%1.png").arg(caso + 1));
            a.Tab1->FijarTab(2);
            a.Tab1Click(2);
            Foto(a, salida + QStringLiteral("/nodos-%1.png").arg(caso + 1));
        }
    }
    return 0;
}
