// bench_fotos_pantallas.cpp — the screens that show stored pictures, on a
// catalogue whose twenty fixtures 1 to 20 hold 32-megapixel pictures
// (6,532 x 4,900, a BMP of 96 MB each) against the shipped catalogue:
//
//  * the fixtures screen of a branch of the largest project (32,766
//    branches, thirty fixtures and thirty fittings each, its own picture
//    tables copied from the catalogue), opened from the project data
//    screen's "Piezas Sanitarias" button: time until it is shown and
//    painted, time until every picture in view has been drawn, the
//    process's resident memory before, at its peak and after;
//  * the fixture browse screen with the large entries: a click on a cell
//    and Ctrl+End: time the key press and repaint take, the longest wait of
//    the event loop while the thumbnails are read, time until they are all
//    drawn, and the memory.
//
// Each measure runs in a fresh process of this program (its memory is the
// screen's alone); the figures are the child's.
#include "CorridaBanco.h"
#include "store/ResultadosAnalisis.h"

#include "FotosGrandes.h"
#include "ProcesoNuevo.h"
#include "ProyectoGrande.h"

#include "building/entry/EstadoEntrada.h"
#include "building/entry/ui/DatosRamales.h"
#include "catalogue/ui/PantallaCatalogo.h"
#include "platform/DecodificacionImagen.h"
#include "platform/Entorno.h"
#include "platform/FotosDiferidas.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "store/BaseDatosCatalogo.h"
#include "store/ui/CargaProyecto.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace orv;

namespace {

void Sql(const QString& ruta, const char* sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(ruta.toUtf8().constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
}

QTemporaryDir& Carpeta() {
    static QTemporaryDir d;
    static const bool anotada = (banco::AnoteCarpeta(d), true);
    (void)anotada;
    return d;
}

QString Copia(const QString& origen, const QString& nombre) {
    const QString r = Carpeta().filePath(nombre);
    QFile::remove(r);
    if (!QFile::copy(origen, r)) std::abort();
    QFile(r).setPermissions(QFile(r).permissions() | QFileDevice::WriteOwner);
    return r;
}

// The shipped catalogue, and the same with fixtures 1 to 20 holding the
// large pictures.
const QString& CatalogoPlantilla() {
    static const QString r = Copia(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), "plantilla.mdb");
    return r;
}
const QString& CatalogoGrande() {
    static const QString r = [] {
        const QString c = Copia(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), "grande.mdb");
        banco::EscribaFotosGrandes(c, "UPDATE Piezas SET Foto = ?1, ExisteFoto = 1 WHERE ClavePieza = ?2",
                                   [](sqlite3_stmt* st, int k, const QByteArray& b) {
                                       sqlite3_bind_blob64(st, 1, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                                           SQLITE_TRANSIENT);
                                       sqlite3_bind_int(st, 2, k + 1);
                                   });
        return c;
    }();
    return r;
}

// The largest project, full, with its picture tables copied from `catalogo`.
QString ProyectoCon(const QString& catalogo, const char* nombre) {
    const QString p = Copia(banco::ProyectoGrandeLleno().ruta, QString::fromLatin1(nombre));
    const QByteArray sql = "ATTACH '" + catalogo.toUtf8() + "' AS cat; "
                           "INSERT INTO ImgPiezas SELECT ClavePieza, ExisteFoto, Foto FROM cat.Piezas ORDER BY ClavePieza; "
                           "INSERT INTO ImgConexiones SELECT ClaveConexion, ExisteFoto, Foto FROM cat.Conexiones "
                           "ORDER BY ClaveConexion; DETACH cat;";
    Sql(p, sql.constData());
    return p;
}

// Waits for the pictures asked for, and for the answers to be drawn.
void EspereFotos() {
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        LectorFotos::Espere(600000);
        QApplication::processEvents();
        if (LectorFotos::Pendientes() == 0) {
            QApplication::processEvents();
            if (LectorFotos::Pendientes() == 0) return;
        }
    }
}

// ---- the child's measures ----

const char* const kRamal = "--pantalla-ramal=";
const char* const kCtrlFin = "--ctrl-fin=";

void PrepareEntorno() {
    PermitaImagenesMaximas();
    Entorno& e = ElEntorno();
    e.DirectorioDatos = Carpeta().path();
    e.DirectorioTemporales = Carpeta().path();
    e.TextoEdicion = QStringLiteral("2024");
}

// The fixtures screen of branch 1, opened with the data screen's button.
int MidaPantallaRamal(const QString& catalogo, const QString& proyecto) {
    PrepareEntorno();
    AbrirBaseCatalogo(catalogo);
    ModeloProyecto& m = Proyecto();
    m.Archivo.Ruta = proyecto;
    m.Archivo.Titulo = QStringLiteral("grande.plm");
    ValoresIniciales(m, Resultados());
    if (!CargueProyecto(m)) return 2;
    Entrada().EdicionDesdeAnalisis = 0;
    auto* d = new DatosRamales;
    d->show();
    QApplication::processEvents();
    d->MostrarTab2();
    d->Spread1->SetActiveCell(3, 1);
    QApplication::processEvents();
    const double antes = banco::MemoriaProcesoMB("VmRSS");
    double abrir = 0, fotos = 0, tras_abrir = 0;
    QElapsedTimer reloj;
    Guion().AlMostrar([&](QWidget* w) {
        w->repaint();
        abrir = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        tras_abrir = banco::MemoriaProcesoMB("VmRSS");
        EspereFotos();
        w->repaint();
        fotos = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        w->close();
    });
    reloj.start();
    d->LSButton3->click();
    EspereFotos();
    const double despues = banco::MemoriaProcesoMB("VmRSS");
    banco::EscribaCifras(QString::asprintf(
        "abrir_ms=%.1f fotos_ms=%.1f antes_MB=%.1f tras_abrir_MB=%.1f retenido_MB=%.1f pico_MB=%.1f limite_MB=%.1f\n",
        abrir, fotos, antes, tras_abrir, despues, banco::MemoriaProcesoMB("VmHWM"),
        static_cast<double>(ImagenesRecordadas::Limite()) / 1048576.0));
    m.ProyectoModificado = false;
    banco::TermineHijo(0);   // the screens are left to the system: only the figures matter
}

// The browse screen: a click on a cell, then Ctrl+End.
int MidaCtrlFin(const QString& catalogo) {
    PrepareEntorno();
    EstadoBasesDatos& e = BasesDatos();
    AbrirBaseCatalogo(e, catalogo);
    auto* p = new BDPiezas(nullptr, nullptr, e);
    if (!p->Valida()) return 2;
    p->show();
    QApplication::processEvents();
    EspereFotos();
    Spread& s = *p->Spread1;
    const double antes = banco::MemoriaProcesoMB("VmRSS");
    QTest::mouseClick(s.viewport(), Qt::LeftButton, {}, s.CellRect(3, 1).center());
    QElapsedTimer reloj;
    reloj.start();
    QTest::keyClick(&s, Qt::Key_End, Qt::ControlModifier);
    s.viewport()->repaint();
    const double tecla = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    // The event loop's turns while the thumbnails are read.
    double esperaMaxima = 0;
    QElapsedTimer vuelta;
    vuelta.start();
    QTimer pulso;
    pulso.setInterval(5);
    QObject::connect(&pulso, &QTimer::timeout, [&] {
        esperaMaxima = std::max(esperaMaxima, static_cast<double>(vuelta.nsecsElapsed()) / 1e6);
        vuelta.restart();
    });
    pulso.start();
    while (LectorFotos::Pendientes() > 0) QApplication::processEvents(QEventLoop::AllEvents, 5);
    pulso.stop();
    QApplication::processEvents();
    s.viewport()->repaint();
    const double miniaturas = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    banco::EscribaCifras(QString::asprintf(
        "tecla_ms=%.1f espera_max_ms=%.1f miniaturas_ms=%.1f antes_MB=%.1f retenido_MB=%.1f pico_MB=%.1f "
        "limite_MB=%.1f fila=%d\n",
        tecla, esperaMaxima, miniaturas, antes, banco::MemoriaProcesoMB("VmRSS"), banco::MemoriaProcesoMB("VmHWM"),
        static_cast<double>(ImagenesRecordadas::Limite()) / 1048576.0, s.ActiveRow()));
    banco::TermineHijo(0);
}

// Runs a measure in a child and copies its figures into the counters.
bool Hijo(benchmark::State& st, const std::vector<std::string>& argumentos, const char* prefijo) {
    std::string salida;
    rusage uso{};
    std::vector<std::string> a{QCoreApplication::applicationFilePath().toStdString()};
    a.insert(a.end(), argumentos.begin(), argumentos.end());
    if (!banco::EjecuteHijo(a[0].c_str(), a, salida, uso)) {
        st.SkipWithError("la medida falló");
        return false;
    }
    for (const QString& par : QString::fromStdString(salida).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = par.split(QLatin1Char('='));
        if (kv.size() == 2) st.counters[std::string(prefijo) + kv[0].toStdString()] = QLocale::c().toDouble(kv[1]);
    }
    return true;
}

// The fixtures screen: with the shipped catalogue (the yardstick) and with
// the large one; the ratio of their opening times.
void BM_PiezasRamalesProyectoMayor(benchmark::State& st) {
    const QString plantilla = ProyectoCon(CatalogoPlantilla(), "plantilla.plm");
    const QString grande = ProyectoCon(CatalogoGrande(), "grande.plm");
    for (auto _ : st) {
        if (!Hijo(st, {kRamal + CatalogoPlantilla().toStdString(), plantilla.toStdString()}, "plantilla_")) return;
        if (!Hijo(st, {kRamal + CatalogoGrande().toStdString(), grande.toStdString()}, "grande_")) return;
    }
    st.counters["razon_abrir"] = st.counters["grande_abrir_ms"] / std::max(1.0, double(st.counters["plantilla_abrir_ms"]));
    st.counters["grande_pico_sobre_antes_MB"] = st.counters["grande_pico_MB"] - st.counters["grande_antes_MB"];
}
BENCHMARK(BM_PiezasRamalesProyectoMayor)->Unit(benchmark::kMillisecond)->Iterations(1);

// Ctrl+End on the browse screen with the large entries.
void BM_CtrlFinCatalogoGrande(benchmark::State& st) {
    for (auto _ : st)
        if (!Hijo(st, {kCtrlFin + CatalogoGrande().toStdString()}, "")) return;
    st.counters["pico_sobre_antes_MB"] = st.counters["pico_MB"] - st.counters["antes_MB"];
}
BENCHMARK(BM_CtrlFinCatalogoGrande)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is set: under an X display (xvfb-run and
    // QT_QPA_PLATFORM=xcb) the screens map, paint and wait for the server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String(kRamal)) && i + 1 < argc)
            return MidaPantallaRamal(a.mid(int(std::strlen(kRamal))), QString::fromLocal8Bit(argv[i + 1]));
        if (a.startsWith(QLatin1String(kCtrlFin))) return MidaCtrlFin(a.mid(int(std::strlen(kCtrlFin))));
    }
    return orv::banco::CorraLosBancos(argc, argv);
}
