// Pictures of the repair screen, the design-option and branch-length
// dialogs, the tank screens and the take-off, for looking at by eye (not a
// test):
//   xvfb-run -a build/tests/demo_pantallas_mantenimiento build/bin /tmp/pantalla
// writes /tmp/pantalla_<name>.png.
#include "building/analysis/TanqueHidroneumatico.h"
#include "building/analysis/ui/Computos.h"
#include "building/analysis/ui/Hidroneumatico.h"
#include "building/entry/ui/CambiarOpcionDiseno.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/LongitudTramosR.h"
#include "platform/Entorno.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "shell/mantenimiento/Compactar1.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ui/MsgBox.h"

#include "building/entry/EstadoEntrada.h"
#include "platform/ui/OrvControles.h"

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

// Builds the screens one after another on copies of the templates in a temporary data folder and
// saves a picture of each. The steps share global state: the environment, the open project, the
// entry state and the script that answers message boxes. The environment's folders are set before
// the first screen, the project is opened and read before the branch dialogs, and its base is
// closed before the temporary folder goes. A block that changes shared values puts them back for
// the pictures after it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s carpeta-programa salida\n", argv[0]);
        return 2;
    }
    using namespace orv;
    Guion().Estricto = true;
    const QString programa = QString::fromLocal8Bit(argv[1]);
    const QString salida = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir tmp;
    Entorno& e = ElEntorno();
    e.DirectorioDatos = tmp.path();
    QDir(tmp.path()).mkpath(QStringLiteral("Proyectos"));
    QDir(tmp.path()).mkpath(QStringLiteral("Redes"));
    const QString copia = tmp.filePath(QStringLiteral("Proyectos/Vivienda con Tanque Hidroneumatico.plm"));
    QFile::copy(programa + QStringLiteral("/Imagen/Vivienda con Tanque Hidroneumatico.orv"), copia);
    QFile::copy(programa + QStringLiteral("/Imagen/Maturin.orv"), tmp.filePath(QStringLiteral("Maturin.acu")));
    QFile::copy(programa + QStringLiteral("/Imagen/Edificio_MontantePH.orv"), tmp.filePath(QStringLiteral("Edificio.plm")));
    // QFile::copy carries the template's permissions over, and a read-only template would give a
    // project that cannot be written.
    QFile(copia).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The events are processed between show and grab so that layout and painting are done when the
    // picture is taken. Hiding instead of closing lets the same widget be shown again, as the
    // length dialog is below.
    auto foto = [&](QWidget& w, const char* nombre) {
        w.show();
        QApplication::processEvents();
        w.grab().save(salida + QLatin1Char('_') + QString::fromLatin1(nombre) + QStringLiteral(".png"));
        w.hide();
    };

    {
        Compactar1 c;
        c.resize(820, 520);
        // Every row but the second is selected, so the picture can show both states.
        for (int i = 0; i < c.FileView1->count(); ++i) c.FileView1->item(i)->setSelected(i != 1);
        foto(c, "compactar");
    }
    ModeloProyecto& m = Proyecto();
    ValoresIniciales();
    // The path goes in before the base is opened, because AbrirBaseProyecto receives nothing but
    // the model.
    m.Archivo.Ruta = copia;
    m.Archivo.Titulo = QFileInfo(copia).fileName();
    AbrirBaseProyecto(m);
    LeerProyecto(m);
    {
        DatosRamales d;
        d.show();
        d.MostrarTab2();
        {
            // The option dialog is passed no branch number; the current branch is set in the
            // shared entry state before it is made.
            Entrada().RamalActual = 3;
            CambiarOpcionDiseno c(&d);
            c.resize(560, 520);
            c.Spread1->SetText(1, 2, QStringLiteral("1"));
            c.Spread1->SetText(1, 3, QStringLiteral("1"));
            c.Option2->setChecked(true);
            foto(c, "diseno");
        }
        {
            // The cell is made active before the length dialog is built on this screen.
            d.Spread1->SetActiveCell(3, 4);
            LongitudTramosR l(d);
            l.Double4->FijarValor(10.5);
            l.Double5->FijarValor(13.7);
            l.Double6->FijarValor(0.75);
            l.CalcularLongitud();
            foto(l, "longitudes");
            Guion().Mensaje(1);   // "Sí": the length is set, J becomes the next I
            l.FijarLongitud();
            foto(l, "longitudes_fijada");
        }
        m.ProyectoModificado = false;
    }
    {
        Hidroneumatico h;
        foto(h, "hidroneumatico");
        // Built on an edit box of the screen above; declared after it, so it is destroyed first.
        Peerlees p(h.sidbEdit4);
        p.Spread1->SetActiveCell(1, 1);
        foto(p, "peerless");
        ResultadosHidro r;
        foto(r, "resultados_hidro");
    }
    {
        // The notice of a number a box refuses.
        frmMsgBox aviso;
        // 1e308 is a valid double but far above the upper limit of 9999999999.99, which gives the
        // refusal text shown in the box.
        const NumeroTecleado n = RevisarNumeroTecleado(QStringLiteral("1e308"), 0, 9999999999.99, 2);
        aviso.Preparar(n.Mensaje, QStringLiteral("Error en el Número..."), QStringLiteral("Proyecto de Miravel"), 0, 0, 2,
                       QPixmap());
        foto(aviso, "aviso_numero");
    }
    {
        // The notice of a text that reads as two numbers, on a desktop with a decimal comma.
        Entorno& e = ElEntorno();
        const Entorno antes = e;
        e.SeparadorDecimal = QLatin1Char(',');
        e.SeparadorMiles = QLatin1Char('.');
        frmMsgBox aviso;
        // With these separators "1.500" can be fifteen hundred, or one and a half typed with a
        // point.
        const NumeroTecleado n = RevisarNumeroTecleado(QStringLiteral("1.500"), 0, 9999999999.99, 2);
        aviso.Preparar(n.Mensaje, QStringLiteral("Error en el Número..."), QStringLiteral("Proyecto de Miravel"), 0, 0, 2,
                       QPixmap());
        foto(aviso, "aviso_numero_ambiguo");
        e = antes;
    }
    {
        // Without a project the values of the one before are not shown.
        const QString titulo = m.Archivo.Titulo;
        // Only the title is emptied; the rest of the model stays loaded, which is what makes the
        // picture worth a look. It is put back for the take-off below.
        m.Archivo.Titulo.clear();
        Hidroneumatico h;
        foto(h, "hidroneumatico_sin_proyecto");
        m.Archivo.Titulo = titulo;
    }
    {
        Computos c;
        c.Tab1->FijarTab(2);
        foto(c, "computos");
    }
    // The temporary folder is removed when main returns, so the base inside it is closed first.
    m.Archivo.Base().Cerrar();
    return 0;
}
