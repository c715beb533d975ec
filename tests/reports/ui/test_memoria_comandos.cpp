// What a long command took goes back to the system once it has ended: a
// fresh process opens the main window, exports the fixtures report of a
// large project through "Modificar" and then browses the catalogue's
// fixtures (with large pictures) to the end; the process's resident memory
// after each command is read from /proc and compared with the memory before
// the first one.  The heap's free room counts as resident until it is handed
// back, so a command that only frees what it took fails here.
// The catalogue screen first: the entry screens name a function as its table kind.
#include "catalogue/ui/PantallaCatalogo.h"

#include "EleccionSalida.h"
#include "ProyectoLlenoPrueba.h"
#include "ReportePiezasPantallas.h"
#include "MenuPrueba.h"
#include "PruebasUi.h"

#include "ProcesoHijo.h"

#include "building/entry/comandos/ComandosProyecto.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/EntradasRamales.h"
#include "catalogue/comandos/ComandosCatalogo.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
#include "platform/FotosDiferidas.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "reports/ui/ComandoImpreGeneral.h"
#include "reports/ui/ImpreGeneral.h"
#include "shell/EstadoPrograma.h"
#include "shell/MenuPrincipal.h"
#include "shell/TablaComandos.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace orv;
using namespace orv::pruebas;

namespace {

// Large enough for the export to take some hundreds of MB on its way.
constexpr int kRamales = 8000;
// Catalogue entries with a picture of their own, each a BMP of 2000 x 1500.
constexpr int kFotos = 12;

// A figure of /proc/self/status ("VmRSS", "VmHWM"), in MB.
double MemoriaMB(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray clave = QByteArray(campo) + ':';
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(clave)) {
            bool ok = false;
            const double kb = linea.mid(clave.size()).trimmed().split(' ').value(0).toDouble(&ok);   // no locale
            return ok ? kb / 1024.0 : -1;
        }
    return -1;
}

QByteArray FotoBmp(int k) {
    QImage i(2000, 1500, QImage::Format_RGB888);
    i.fill(QColor::fromHsv((k * 37) % 360, 160, 220));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "BMP");
    return b;
}

void Clic(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// The main window of a child, on the data and documents folders given.
std::unique_ptr<MenuPrincipal> Menu(const QString& base, const QString& documentos) {
    PrepareComandos({RegistreComandosProyecto, RegistreImpreGeneral, RegistreComandosCatalogo});
    return MenuDePrueba(base, documentos, true);
}

QString RutaProyecto() {
    return QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos/grande.plm"));
}

// A child of its own makes the project and the catalogue's pictures, so
// that what making them took is in no measure: empty when done.
QString Prepare(const QString& base, const QString& documentos) {
    auto menu = Menu(base, documentos);
    const QString ruta = RutaProyecto();
    QDir().mkpath(QFileInfo(ruta).path());
    if (!QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta)) return QStringLiteral("sin plantilla");
    QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
    {
        ModeloProyecto m;
        ResultadosAnalisis r;
        ValoresIniciales(m, r);
        orv::pruebas::GenereProyectoLleno(m, kRamales);
        m.Archivo.Ruta = ruta;
        if (!SalvarProyecto(m)) return QStringLiteral("proyecto no salvado");
    }
    const QString catalogo =
        QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
    Conexion c;
    if (!c.Abrir(catalogo)) return QStringLiteral("sin catálogo");
    c.IniciarTransaccion();
    for (int k = 0; k < kFotos; ++k)
        c.Ejecutar(QStringLiteral("INSERT INTO Piezas (ClavePieza, NombrePieza, PrivadoTotal, PrivadoFriaCaliente, "
                                  "PublicoTotal, PublicoFriaCaliente, ExisteFoto, Foto) "
                                  "VALUES (?1, ?2, 1, 1, 1, 1, 1, ?3)"),
                   {500 + k, QStringLiteral("PIEZA GRANDE %1").arg(k + 1), FotoBmp(k)});
    c.ConfirmarTransaccion();
    return {};
}

// Another child: the two commands, and the memory before, after each and
// at the peak, as "antes exportado catalogo pico" (MB, C-locale numbers);
// or what went wrong.
QString DosComandos(const QString& base, const QString& documentos) {
    auto menu = Menu(base, documentos);
    const QString ruta = RutaProyecto();
    QApplication::processEvents();
    const double antes = MemoriaMB("VmRSS");

    // "Modificar": the project read; on its data screen the first branch's
    // fixtures, "Reporte", "Exportar" to HTML, not opened; all closed.
    const QString informe = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("ReportesExportados/piezas.htm"));
    Guion().Archivo(ruta);
    GuionReportePiezas([informe](ImpreGeneral* reporte) {
        reporte->Check3->setChecked(false);
        orv::pruebas::ElijaSalida(&OpcionExportar::Option2, informe);
        Guion().Mensaje(0);
        Clic(reporte->Command2);
        Clic(reporte->Button2);
    });
    menu->ToolClick(QStringLiteral("ID_M1_Modificar"));
    if (QFileInfo(informe).size() <= 0 || Guion().AccionesPendientes() != 0) return QStringLiteral("sin reporte");
    QApplication::processEvents();
    const double exportado = MemoriaMB("VmRSS");

    // The catalogue's fixtures, walked to the last row with every picture
    // in view drawn on the way.
    Guion().AlMostrar([&](QWidget* w) {
        auto* p = dynamic_cast<PantallaCatalogo*>(w);
        if (!p) return;
        Spread& s = *p->Spread1;
        for (int n = 1; n <= s.MaxRows(); ++n) {
            s.ShowCell(3, n);
            s.viewport()->repaint();
            while (LectorFotos::Pendientes() > 0) {
                LectorFotos::Espere(100);
                QApplication::processEvents();
            }
        }
        p->close();
    });
    menu->ToolClick(QStringLiteral("ID_M3_Piezas"));
    if (Guion().AccionesPendientes() != 0) return QStringLiteral("sin catálogo mostrado");
    QApplication::processEvents();
    const double catalogo = MemoriaMB("VmRSS");
    const double pico = MemoriaMB("VmHWM");
    menu.reset();
    return QStringLiteral("%1 %2 %3 %4").arg(antes).arg(exportado).arg(catalogo).arg(pico);
}

}  // namespace

TEST(MemoriaComandos, LoQueUnComandoTomaVuelveAlSistemaAlTerminar) {
    QTemporaryDir base, documentos;
    const std::optional<QString> hecho =
        EnProcesoHijo({}, [&] { return Prepare(base.path(), documentos.path()); });
    ASSERT_TRUE(hecho.has_value());
    ASSERT_EQ(*hecho, QString());
    const std::optional<QString> r =
        EnProcesoHijo({}, [&] { return DosComandos(base.path(), documentos.path()); });
    ASSERT_TRUE(r.has_value());
    const QStringList cifras = r->split(QLatin1Char(' '));
    ASSERT_EQ(cifras.size(), 4) << r->toStdString();
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = cifras[i].toDouble(&ok);
        ASSERT_TRUE(ok && v[i] > 0) << r->toStdString();
    }
    const double antes = v[0], exportado = v[1], catalogo = v[2], pico = v[3];
    // The commands took memory enough for what is left to matter.
    EXPECT_GT(pico - antes, 80.0) << r->toStdString();
    EXPECT_LT(exportado - antes, 50.0) << r->toStdString();
    EXPECT_LT(catalogo - antes, 50.0) << r->toStdString();
}
