// The windows with long titles and the tank screens, shown for real under a
// window manager and photographed with the whole screen, for looking at by
// eye (not a test):
//   Xvfb :7 -screen 0 1366x768x24 & DISPLAY=:7 openbox &
//   DISPLAY=:7 build/tests/demo_titulos build/bin /tmp/capturas
// writes /tmp/capturas/<name>.png.
#include "building/analysis/ui/Hidroneumatico.h"
#include "platform/Entorno.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/OrvNumero.h"
#include "store/ui/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

QString salida;

// The whole screen, window manager's frames included.
void Foto(const QString& nombre) {
    QApplication::processEvents();
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), QDir(salida).filePath(nombre + ".png")});
}

// The next real window is photographed once the window manager framed it,
// then closed: a message box through its safe button ("Aceptar", "No" or
// "Cancelar"), any other dialog as Escape closes it.
void FotoYCierre(const QString& nombre) {
    orv::Guion().AlMostrar([nombre](QWidget* w) {
        QPointer<QWidget> v = w;
        QTimer::singleShot(900, qApp, [v, nombre] {
            Foto(nombre);
            if (!v) return;
            if (auto* seguro = v->findChild<QPushButton*>(QStringLiteral("Button1"))) {
                seguro->click();
            } else if (auto* d = qobject_cast<QDialog*>(v.data())) {
                d->reject();
            }
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s carpeta-programa salida\n", argv[0]);
        return 2;
    }
    using namespace orv;
    InstaleTraduccionQt();
    salida = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(salida);
    QTemporaryDir tmp;
    Entorno& e = ElEntorno();
    e.DirectorioDatos = tmp.path();
    const QLocale local = QLocale::system();
    e.SeparadorDecimal = local.decimalPoint().at(0);
    e.SeparadorMiles = local.groupSeparator().isEmpty() ? QLatin1Char(',') : local.groupSeparator().at(0);

    // The name prompt of the special fitting (key 12) and the town fill prompt.
    FotoYCierre(QStringLiteral("01_nombre_conexion_especial"));
    PedirTexto(nullptr, QStringLiteral("Longitud Equivalente"),
               QStringLiteral("Clave (12)\n\n\n\n\nEntre el Nombre de la Conexión:"));
    FotoYCierre(QStringLiteral("02_llenado_coeficiente_c"));
    PedirTexto(nullptr, QStringLiteral("Coeficiente de Hazen-Williams"),
               QStringLiteral("\n\n\n\n\nEntre el Coeficiente C:"));

    // The tank screens.
    {
        Hidroneumatico h;
        h.sidbEdit1->FijarValor(2);
        h.sidbEdit5->FijarValor(20);
        h.sidbEdit6->FijarValor(34);
        FotoYCierre(QStringLiteral("03_tanque_datos"));
        EjecutarModal(h);
        FotoYCierre(QStringLiteral("04_tanque_resultados"));
        ResultadosHidro r;
        EjecutarModal(r);
    }

    // The replace questions: of a fitting, of the program's save questions,
    // and Qt's own in a save dialog.
    FotoYCierre(QStringLiteral("05_reemplazar_conexiones"));
    MostrarMensaje(QStringLiteral("Reemplazar: CODO 90 GRADOS\nPor la Conexión: TEE PASO DIRECTO?"),
                   QStringLiteral("Reemplazar Conexiones..."), QStringLiteral("Proyecto de Miravel"), 1, 0, 2);
    FotoYCierre(QStringLiteral("06_reemplazar_libro_excel"));
    MostrarMensaje(QStringLiteral("El Archivo Samanes.xlsx ya Existe.\n¿Desea Reemplazarlo?"),
                   QStringLiteral("Exportar a Excel..."), QStringLiteral("Exportar Pantalla Actual a EXCEL"), 1, 0, 1);
    {
        QFile f(tmp.filePath(QStringLiteral("Samanes reporte.xls")));
        f.open(QIODevice::WriteOnly);
    }
    Guion().AlMostrar([](QWidget* w) {
        QPointer<QWidget> dialogo = w;
        QTimer::singleShot(600, qApp, [dialogo] {
            if (!dialogo) return;
            if (auto* linea = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                linea->setText(QStringLiteral("Samanes reporte.xls"));
            QTimer::singleShot(900, qApp, [dialogo] {
                Foto(QStringLiteral("07_reemplazar_dialogo_archivo"));
                if (auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget()); caja && caja != dialogo)
                    caja->reject();
                QTimer::singleShot(200, qApp, [dialogo] {
                    if (auto* d = qobject_cast<QDialog*>(dialogo.data())) d->reject();
                });
            });
            if (auto* d = qobject_cast<QDialog*>(dialogo.data())) d->accept();
        });
    });
    PedirArchivoGuardar(nullptr, QStringLiteral("Exportar el Reporte a formato: Microsoft Excel 97-2000 (XLS)"),
                        QStringLiteral("*.xls|*.xls"), tmp.path());

    // The offer after an export, "Sí" for Enter; closed here with "No".
    FotoYCierre(QStringLiteral("08_abrir_reporte_exportado"));
    const int r = MostrarMensaje(QStringLiteral("¿Desea Abrir el Archivo Samanes reporte.pdf?"),
                                 QStringLiteral("Exportar el Reporte..."), QStringLiteral("Proyecto de Miravel"), 1, 1, 1);
    std::printf("respuesta: %d\n", r);
    return 0;
}
