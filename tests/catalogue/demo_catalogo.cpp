// Pictures of the catalogue screens for looking at by eye (not a test):
//   xvfb-run -a build/tests/demo_catalogo /tmp/catalogo
// writes /tmp/catalogo_piezas.png, _conexiones.png, _popup.png,
// _editor_pieza.png, _exportar.png, _captura.png and _editor_conexion.png from a copy of the template.
#include "catalogue/Catalogo.h"
#include "catalogue/ui/EditorCatalogo.h"
#include "catalogue/ui/PantallaCatalogo.h"
#include "pictures/ui/CapturaFotoF2.h"
#include "pictures/ui/ExportarFoto1.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvControles.h"
#include "store/BaseDatosCatalogo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

// Works through two scoped blocks, one per catalogue table, over a temporary copy of the template
// that goes away when main returns. Each window is shown, given a turn of the event loop and
// grabbed to a PNG whose name starts with the first argument. The position in the shared catalogue
// state is set before each editor is built.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s salida\n", argv[0]);
        return 2;
    }
    using namespace orv;
    // Questions are counted instead of shown, so no dialog holds up the run.
    Guion().Estricto = true;
    const QString salida = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir tmp;
    const QString ruta = QDir(tmp.path()).filePath("BD_Piezas_Conexiones.mdb");
    QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), ruta);
    // QFile::copy carries the permissions over, so a read-only template would give a read-only
    // copy.
    QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
    ElEntorno().DirectorioDatos = tmp.path();
    AbrirBaseCatalogo(ruta);

    auto guarde = [&](QWidget& w, const char* nombre) {
        w.show();
        // Delivers the pending layout and paint events before the grab.
        QApplication::processEvents();
        w.grab().save(salida + "_" + nombre + ".png");
    };
    {
        BDPiezas p;
        p.resize(p.width(), 700);
        guarde(p, "piezas");
        // The pop-up of row 4, as when the button is held on it.
        emit p.Spread1->MouseDown(1, 0, 2400, 3 * 870);
        emit p.Spread1->Click(3, 4);
        p.Picture1->show();
        p.Picture1->raise();
        QApplication::processEvents();
        // The window is already on screen, so it is grabbed directly; grab() draws child widgets
        // too.
        p.grab().save(salida + "_popup.png");
        p.Picture1->hide();
        Catalogo().PosicionCatalogo = 7;
        // Declared after its parent p, so it is destroyed first and p does not delete a stack
        // object.
        NewPieza e(&p, &p);
        guarde(e, "editor_pieza");
        ExportarFoto1 x(e.Picture1->Imagen(), &e);
        guarde(x, "exportar");
        x.close();
        QDir(tmp.path()).mkpath("Fotos");
        const QString foto = QDir(tmp.path()).filePath("Fotos/lavadero.bmp");
        // Puts a single picture in the new folder, which the capture window then opens and
        // selects.
        QFile::copy(QStringLiteral(ORV_SOURCE_DIR "/resources/catalogo/fotos/p08.bmp"), foto);
        CapturaFotoF2 c(e.Picture1, &e);
        c.IrACarpeta(QDir(tmp.path()).filePath("Fotos"));
        c.ElegirArchivo(foto);
        guarde(c, "captura");
        c.close();
        e.close();
        p.close();
    }
    {
        BDConexiones c;
        c.resize(c.width(), 700);
        guarde(c, "conexiones");
        Catalogo().PosicionCatalogo = 5;
        NewConexion e(&c, &c);
        guarde(e, "editor_conexion");
        e.close();
        c.close();
    }
    return 0;
}
