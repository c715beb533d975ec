// The long steps of a large project, each under a progress dialog whose bar
// moves while the step runs: the main window's "Modificar" (the project read),
// the data screen's "Salvar", and the fixtures screen's "Reporte" >
// "Exportar" (the project copied into the work database before the format
// is asked, then the report exported).  The commands are driven through the
// main window and its screens; every value each bar takes is recorded with
// the time it took it.
#include "EleccionSalida.h"
#include "ProyectoLlenoPrueba.h"
#include "MenuPrueba.h"
#include "PruebasUi.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/comandos/ComandosProyecto.h"
#include "building/entry/ui/DatosRamales.h"
#include "building/entry/ui/EntradasRamales.h"
#include "platform/BaseDatos.h"
#include "platform/Entorno.h"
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
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace orv;
using namespace orv::pruebas;

namespace {

// Large enough for each step to take a good part of a second, and the
// export some seconds: 10,000 branches with every fixture and fitting line
// (300,000 of each).
constexpr int kRamales = 10000;

// The processor time of the interface thread, in seconds: the clock the
// steps are timed by, so that a machine busy with other work stretches no
// stretch of a step (the steps run on this thread).
double SegundosHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Every progress dialog shown, with the values its bar took in order and
// when: the dialog shown, each change of its bar, the dialog hidden.
struct Dialogo {
    QString paso;
    std::vector<int> valores;
    double mostrado = 0, oculto = -1;
    std::vector<double> cambios;   // when each value after the first was taken

    double Duracion() const { return oculto - mostrado; }
    // The longest stretch in which the bar stood still, from the dialog
    // shown to the dialog hidden.
    double MayorQuietud() const {
        double antes = mostrado, mayor = 0;
        for (const double t : cambios) {
            mayor = std::max(mayor, t - antes);
            antes = t;
        }
        return std::max(mayor, oculto - antes);
    }
};

class Registro final : public QObject {
public:
    std::vector<Dialogo> dialogos;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            if (auto* d = qobject_cast<QProgressDialog*>(o)) {
                dialogos.push_back({d->labelText(), {}, SegundosHilo(), -1, {}});
                const std::size_t i = dialogos.size() - 1;
                abiertos_[d] = i;
                if (auto* b = d->findChild<QProgressBar*>()) {
                    if (b->maximum() > 0) dialogos[i].valores.push_back(b->value());
                    QObject::connect(b, &QProgressBar::valueChanged, this, [this, i](int v) {
                        dialogos[i].valores.push_back(v);
                        if (dialogos[i].valores.size() > 1) dialogos[i].cambios.push_back(SegundosHilo());
                    });
                }
            }
        } else if (e->type() == QEvent::Hide) {
            if (const auto a = abiertos_.find(o); a != abiertos_.end()) {
                dialogos[a->second].oculto = SegundosHilo();
                abiertos_.erase(a);
            }
        }
        return false;
    }

private:
    std::map<QObject*, std::size_t> abiertos_;
};

void Clic(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// The longest the engine's own emptying of the project's largest table
// (its fixture lines, by one statement in which nothing can report) takes
// on this thread, over three tries on a copy of the saved file, each undone.
double VaciadoMasLargo(const QString& proyecto, const QString& carpeta) {
    const QString copia = QDir(carpeta).filePath(QStringLiteral("vaciado.plm"));
    QFile::remove(copia);
    if (!QFile::copy(proyecto, copia)) return 0;
    Conexion c;
    if (!c.Abrir(copia)) return 0;
    double mayor = 0;
    for (int i = 0; i < 3; ++i) {
        if (!c.IniciarTransaccion()) return 0;
        const double antes = SegundosHilo();
        const bool hecho = c.Ejecutar(QStringLiteral("DELETE FROM DatosPiezas"));
        const double despues = SegundosHilo();
        c.DeshacerTransaccion();
        if (!hecho) return 0;
        mayor = std::max(mayor, despues - antes);
    }
    return mayor;
}

}  // namespace

TEST(ProgresoComandos, CadaPasoLargoMuestraUnaBarraQueAvanza) {
    PrepareComandos({RegistreComandosProyecto, RegistreImpreGeneral});
    QTemporaryDir base, documentos;
    auto menu = MenuDePrueba(base.path(), documentos.path(), true);

    const QString proyectos = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos"));
    QDir().mkpath(proyectos);
    const QString ruta = QDir(proyectos).filePath(QStringLiteral("grande.plm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta));
    QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
    {
        ModeloProyecto m;
        ResultadosAnalisis r;
        ValoresIniciales(m, r);
        orv::pruebas::GenereProyectoLleno(m, kRamales);
        m.NombreProyecto = QStringLiteral("Torre grande");
        m.Archivo.Ruta = ruta;
        ASSERT_TRUE(SalvarProyecto(m));
    }
    const QString informe = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("ReportesExportados/piezas.htm"));
    // The one statement of a step in which no report can come, timed
    // beside whatever runs on the machine before the commands and again
    // after them: the larger counts.
    double vaciado = VaciadoMasLargo(ruta, base.path());
    ASSERT_GT(vaciado, 0) << "the saved project could not be emptied for the yardstick";

    // "Modificar" on no current project: the project chosen and read; on its data screen "Salvar", then the first
    // branch's fixtures, "Reporte", without pictures, "Exportar" to HTML,
    // not opened; every screen closed again.
    Guion().Archivo(ruta);
    bool recorrido = false;
    Guion().AlMostrar([&](QWidget* w) {
        auto* datos = qobject_cast<DatosRamales*>(w);
        ASSERT_TRUE(datos);
        Clic(datos->LSButton2);
        Guion().AlMostrar([&](QWidget* w) {
            auto* piezas = dynamic_cast<PantallaEntradasRamal*>(w);
            ASSERT_TRUE(piezas);
            Guion().AlMostrar([&](QWidget* w) {
                auto* reporte = dynamic_cast<ImpreGeneral*>(w);
                ASSERT_TRUE(reporte);
                reporte->Check3->setChecked(false);
                orv::pruebas::ElijaSalida(&OpcionExportar::Option2, informe);
                Guion().Mensaje(0);
                Clic(reporte->Command2);
                recorrido = true;
                Clic(reporte->Button2);
            });
            Clic(piezas->LSButton9);
            Clic(piezas->LSButton1);
        });
        Clic(datos->LSButton3);
        datos->close();
    });
    Registro registro;
    qApp->installEventFilter(&registro);
    menu->ToolClick(QStringLiteral("ID_M1_Modificar"));
    qApp->removeEventFilter(&registro);
    EXPECT_TRUE(recorrido);
    EXPECT_TRUE(Guion().Errores.isEmpty()) << Guion().Errores.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(informe).size() > 0);

    // Each long step had its dialog, and its bar moved while the step ran,
    // never back, and never stood still for long.  Every stretch is timed
    // by the work this thread did in it (its processor time), so other
    // processes on the machine stretch no stretch.  The bar paints ten
    // times a second at most: a report within a tenth of a second of the
    // last paint is not shown, and a tenth of a second holds at most a
    // tenth of this thread's processor time.  After that, the bar waits for
    // the step's next report: at most a twentieth of the step, or the one
    // statement in which no report can come (a table emptied by the
    // engine; half as long again as it takes alone, for the caches a busy
    // machine shares).
    // A bar that stands still for a stage, or levels off before its end,
    // fails.
    const char* const pasos[] = {"Abriendo el proyecto...", "Salvando el proyecto...", "Preparando el reporte...",
                                 "Exportando el reporte..."};
    std::vector<const Dialogo*> vistos;
    for (const char* paso : pasos) {
        SCOPED_TRACE(paso);
        const auto d = std::find_if(registro.dialogos.begin(), registro.dialogos.end(), [&](const Dialogo& x) {
            return x.paso == QString::fromUtf8(paso) && !x.valores.empty();
        });
        ASSERT_NE(d, registro.dialogos.end()) << "sin diálogo con barra";
        ASSERT_GE(d->oculto, d->mostrado) << "el diálogo no se cerró";
        vistos.push_back(&*d);
    }
    vaciado = std::max(vaciado, VaciadoMasLargo(ruta, base.path()));
    constexpr double kPintura = 0.1;   // seconds between two paints of a bar, at least
    for (const Dialogo* d : vistos) {
        SCOPED_TRACE(d->paso.toStdString());
        const std::set<int> distintos(d->valores.begin(), d->valores.end());
        EXPECT_GE(distintos.size(), 3u);
        for (std::size_t i = 1; i < d->valores.size(); ++i) EXPECT_GE(d->valores[i], d->valores[i - 1]);
        EXPECT_LE(d->MayorQuietud(), kPintura + std::max(1.5 * vaciado, d->Duracion() / 20))
            << "quieta " << d->MayorQuietud() << " s de un paso de " << d->Duracion() << " s; "
            << vaciado << " s el vaciado de la tabla mayor";
    }
    TermineComandos(menu);
}
