// bench_reporte_fotos_pantallas.cpp — the fixtures report of six pictures
// of 63.9 megapixels (9,800 x 6,520 points of 32 bits, a BMP of 256 MB
// each, the largest the program stores), one fixture on each key, reached
// through the screens as the user reaches it: "Modificar", the data
// screen's "Piezas Sanitarias" (the fixtures screen, whose picture cells
// read the same pictures meanwhile), "Reporte" with the pictures ticked,
// "Exportar" to PDF, "No" to opening it, every screen closed.
//
// Each measure runs in a fresh child, which gives: its wall time; the
// longest still stretch (the longest time between two changes of what a
// progress dialog on screen shows, its text or its bar; with no progress
// dialog on screen, the longest turn of the event loop), to stay under 1 s;
// the peak resident memory (pico_MB, under 600 MB); and the resident memory
// once every screen closed against before the command (retenido_MB, within
// 50 MB).  Its yardstick in the same run: a child that reads the six
// pictures with the engine's C API and decodes each with the toolkit,
// fitted to the report's box, one at a time.  Alternated rounds
// (ORV_BANCO_RONDAS, 3 unless set), medians, the machine's load printed.
// The same again with the pictures written under colour masks with alpha
// (the largest header), as other programs write 32 bits a point.
#include "ProcesoNuevo.h"
#include "RazonBanco.h"
#include "MenuBanco.h"

#include "ImagenesPrueba.h"
#include "ReportePiezasPantallas.h"

#include "platform/DecodificacionImagen.h"
#include "platform/Entorno.h"
#include "platform/FotosDiferidas.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Ventanas.h"
#include "reports/ui/ImpreGeneral.h"
#include "reports/ui/OpcionExportar.h"
#include "shell/ComandosPrograma.h"
#include "shell/MenuPrincipal.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace orv;

namespace {

constexpr int kFotos = 6, kAncho = 9800, kAlto = 6520;

QTemporaryDir& Carpeta() {
    static QTemporaryDir d;
    return d;
}

// The pictures: a pattern, picture k with its first point (k, k, k),
// written as a BMP of 32 bits a point.
QImage Base64() {
    QImage base(kAncho, kAlto, QImage::Format_RGB32);
    for (int y = 0; y < kAlto; ++y) {
        auto* p = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < kAncho; ++x) p[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return base;
}

// The parent's folder, where the project lies (a child is told it).
QString& CarpetaTrabajo() {
    static QString c;
    return c;
}
// The pictures written under colour masks (a child is told it).
bool& ConMascaras() {
    static bool m = false;
    return m;
}
QString RutaProyecto() {
    return QDir(CarpetaTrabajo()).filePath(ConMascaras() ? QStringLiteral("fotos64m.plm") : QStringLiteral("fotos64.plm"));
}

QByteArray Escrita(const QImage& base) {
    if (!ConMascaras()) return pruebas::Bmp32(base);
    return pruebas::BmpDeForma(base, pruebas::Forma(32, 124, true, {0xff0000, 0xff00, 0xff, 0xff000000}));
}

// In a child: the project of one branch with fixtures 1 to 6, and its
// picture table holding the six large pictures under those keys.
int Prepare() {
    RegistreComandosPrograma();
    banco::MenuBanco principal;
    const QString ruta = RutaProyecto();
    QFile::remove(ruta);
    if (!QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Proyecto.orv"), ruta)) return 2;
    QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
    {
        ModeloProyecto m;
        ResultadosAnalisis r;
        ValoresIniciales(m, r);
        m.NumeroRamales = 1;
        RedimensioneVariables(m);
        m.NodoI(1) = QStringLiteral("N0");
        m.NodoJ(1) = QStringLiteral("N1");
        m.LongitudReal(1) = 3.0;
        m.NPiezas(1) = kFotos;
        for (int k = 1; k <= kFotos; ++k) {
            m.ClavePieza(k, 1) = static_cast<std::int16_t>(k);
            m.NombrePieza(k, 1) = QStringLiteral("PIEZA %1").arg(k);
            m.CantidadPieza(k, 1) = 1;
            m.UnidadesGastoPieza(k, 1) = 0.5;
        }
        m.Archivo.Ruta = ruta;
        if (!SalvarProyecto(m)) return 3;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(ruta.toUtf8().constData(), &db) != SQLITE_OK) return 4;
    sqlite3_exec(db, "BEGIN; DELETE FROM ImgPiezas;", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ImgPiezas (Clave, ExisteFoto, Foto) VALUES (?1, 1, ?2)", -1, &st, nullptr);
    QImage base = Base64();
    for (int k = 1; k <= kFotos; ++k) {
        base.setPixel(0, 0, qRgb(k, k, k));
        const QByteArray bmp = Escrita(base);
        sqlite3_bind_int(st, 1, k);
        sqlite3_bind_blob64(st, 2, bmp.constData(), static_cast<sqlite3_uint64>(bmp.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) return 5;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const bool bien = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    banco::TermineHijo(bien ? 0 : 6);
}

// What the eye sees of the step under way: the text and bar of the
// progress dialog on screen; empty with none.
QString Vista() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QProgressDialog*>(w);
        if (!d || !d->isVisible()) continue;
        const auto* barra = d->findChild<QProgressBar*>();
        const VistaBarra v = VistaDeBarra(barra);
        return d->labelText() + QLatin1Char('|') + QString::number(v.ocupada) + QLatin1Char('|') +
               QString::number(v.largo) + QLatin1Char('|') + v.texto;
    }
    return {};
}

// The longest still stretch, looked at every turn of the event loop a
// timer gets.
class Quietud {
public:
    void Empiece() {
        reloj_.start();
        cambio_ = vuelta_ = 0;
        antes_ = Vista();
        QObject::connect(&pulso_, &QTimer::timeout, [this] { Mire(); });
        pulso_.start(20);
    }
    double Pare() {
        Mire();
        pulso_.stop();
        return mayor_;
    }

private:
    void Mire() {
        const qint64 ahora = reloj_.nsecsElapsed();
        const QString v = Vista();
        // With no progress on screen, a turn of the loop is a still stretch
        // (the windows were not painted); with one, the time its text and
        // bar stood as they are.
        const qint64 quieto = v.isEmpty() ? ahora - vuelta_ : ahora - cambio_;
        mayor_ = std::max(mayor_, static_cast<double>(quieto) / 1e6);
        if (v != antes_ || v.isEmpty()) cambio_ = ahora;
        antes_ = v;
        vuelta_ = ahora;
    }
    QTimer pulso_;
    QElapsedTimer reloj_;
    qint64 cambio_ = 0, vuelta_ = 0;
    QString antes_;
    double mayor_ = 0;
};

// In a child: the command through the screens.
int Medida() {
    RegistreComandosPrograma();
    banco::MenuBanco principal;
    MenuPrincipal& menu = *principal.menu;
    // A question nobody scripted is answered as cancelled, never waited on;
    // nothing is opened with the desktop's programs.
    Guion().Reiniciar();
    Guion().Estricto = true;
    Guion().InterceptarEscritorio = true;
    const QString ruta = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("Proyectos/") + QFileInfo(RutaProyecto()).fileName());
    QDir().mkpath(QFileInfo(ruta).path());
    QFile::remove(ruta);
    if (::link(RutaProyecto().toLocal8Bit().constData(), ruta.toLocal8Bit().constData()) != 0 &&
        !QFile::copy(RutaProyecto(), ruta))
        return 3;
    const QString informe = QDir(ElEntorno().DirectorioDatos).filePath(QStringLiteral("ReportesExportados/piezas.pdf"));
    QApplication::processEvents();
    const double antes = banco::MemoriaProcesoMB("VmRSS");
    bool marcadas = false;
    Guion().Archivo(ruta);
    pruebas::GuionReportePiezas([&marcadas, informe](ImpreGeneral* reporte) {
        reporte->Check3->setChecked(true);
        marcadas = reporte->Check3->isEnabled() && reporte->Check3->isChecked();
        Guion().Archivo(informe);
        Guion().AlMostrar([](QWidget* w) {
            auto* o = qobject_cast<OpcionExportar*>(w);
            if (!o) return;
            o->Option1->click();
            o->LSButton8->click();
        });
        Guion().Mensaje(0);
        reporte->Command2->click();
        reporte->Button2->click();
    });
    Quietud quietud;
    quietud.Empiece();
    QElapsedTimer reloj;
    reloj.start();
    menu.ToolClick(QStringLiteral("ID_M1_Modificar"));
    // Whatever the closed screens asked for is over.
    while (LectorFotos::Pendientes() > 0) {
        LectorFotos::Espere(100);
        QApplication::processEvents();
    }
    QApplication::processEvents();
    const double segundos = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    const double quieto = quietud.Pare();
    const double despues = banco::MemoriaProcesoMB("VmRSS");
    const bool bien = marcadas && QFileInfo(informe).size() > 0 && Guion().AccionesPendientes() == 0;
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const double cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                       static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    banco::EscribaCifras(QString::asprintf("%d %.3f %.3f %.1f %.1f %.1f %.1f\n", bien ? 1 : 0, segundos, cpu, quieto,
                                           banco::MemoriaProcesoMB("VmHWM"), despues - antes, antes));
    banco::TermineHijo(bien ? 0 : 7);
}

// In a child: the yardstick.
int Vara() {
    sqlite3* db = nullptr;
    if (sqlite3_open(RutaProyecto().toUtf8().constData(), &db) != SQLITE_OK) return 1;
    QElapsedTimer reloj;
    reloj.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT Foto FROM ImgPiezas ORDER BY Clave", -1, &st, nullptr);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QImage i;
        if (!i.loadFromData(static_cast<const uchar*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0))) return 2;
        benchmark::DoNotOptimize(i.scaled(417, 278, Qt::KeepAspectRatio, Qt::SmoothTransformation).width());
        ++n;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const double cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                       static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    banco::EscribaCifras(QString::asprintf("%d %.3f %.3f\n", n == kFotos ? 1 : 0,
                                           static_cast<double>(reloj.nsecsElapsed()) / 1e9, cpu));
    banco::TermineHijo(n == kFotos ? 0 : 3);
}

std::string programa;

bool Corra(const char* que, bool mascaras, std::string& salida) {
    rusage uso{};
    return banco::EjecuteHijo(programa.c_str(),
                              {programa, "--hijo", que, CarpetaTrabajo().toStdString(), mascaras ? "mascaras" : "comun"},
                              salida, uso);
}

void ReporteFotos64PorPantallas(benchmark::State& st, bool mascaras) {
    static bool preparado[2] = {false, false};
    if (!preparado[mascaras]) {
        std::string s;
        preparado[mascaras] = Corra("preparar", mascaras, s);
    }
    if (!preparado[mascaras]) {
        st.SkipWithError("no se pudo preparar el proyecto");
        return;
    }
    const int rondas = std::max(1, qEnvironmentVariableIntValue("ORV_BANCO_RONDAS") > 0
                                       ? qEnvironmentVariableIntValue("ORV_BANCO_RONDAS")
                                       : 3);
    std::vector<double> quietos, picos, retenidos;
    for (auto _ : st) {
        const bool bien = banco::Alterne(
            st, rondas, "vara",
            [mascaras] {
                banco::Toma t;
                std::string s;
                double ok = 0;
                t.bien = Corra("vara", mascaras, s);
                const auto q = banco::PalabrasCifras(s);
                t.bien = t.bien && banco::Cifra(q, 0, ok) && ok == 1 && banco::Cifra(q, 1, t.segundos) &&
                         banco::Cifra(q, 2, t.cpu);
                return t;
            },
            "pantallas",
            [&] {
                banco::Toma t;
                std::string s;
                t.bien = Corra("medida", mascaras, s);
                const auto q = banco::PalabrasCifras(s);
                double ok = 0, quieto = 0, pico = 0, retenido = 0;
                t.bien = t.bien && banco::Cifra(q, 0, ok) && ok == 1 && banco::Cifra(q, 1, t.segundos) &&
                         banco::Cifra(q, 2, t.cpu) && banco::Cifra(q, 3, quieto) && banco::Cifra(q, 4, pico) &&
                         banco::Cifra(q, 5, retenido);
                quietos.push_back(quieto);
                picos.push_back(pico);
                retenidos.push_back(retenido);
                return t;
            });
        if (!bien) return;
    }
    st.counters["quieto_max_ms"] = banco::Mediana(quietos);
    st.counters["pico_MB"] = banco::Mediana(picos);
    st.counters["retenido_MB"] = banco::Mediana(retenidos);
    st.counters["quieto_sobre_vara"] = st.counters["vara_ms"] > 0 ? banco::Mediana(quietos) / st.counters["vara_ms"] : 0;
    std::printf("64 MP%s por las pantallas: %.2fx la vara (cpu %.2fx), quieto a lo sumo %.0f ms, pico %.0f MB, "
                "retenido %.0f MB, carga %.2f\n",
                mascaras ? " con mascaras" : "", static_cast<double>(st.counters["razon"]), static_cast<double>(st.counters["razon_cpu"]),
                banco::Mediana(quietos), banco::Mediana(picos), banco::Mediana(retenidos),
                static_cast<double>(st.counters["carga"]));
}
void BM_ReporteFotos64PorPantallas(benchmark::State& st) { ReporteFotos64PorPantallas(st, false); }
void BM_ReporteFotos64ConMascarasPorPantallas(benchmark::State& st) { ReporteFotos64PorPantallas(st, true); }
BENCHMARK(BM_ReporteFotos64PorPantallas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ReporteFotos64ConMascarasPorPantallas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--hijo") == 0) {
        PermitaImagenesMaximas();
        CarpetaTrabajo() = QString::fromLocal8Bit(argv[3]);
        ConMascaras() = std::strcmp(argv[4], "mascaras") == 0;
        if (std::strcmp(argv[2], "preparar") == 0) return Prepare();
        if (std::strcmp(argv[2], "medida") == 0) return Medida();
        if (std::strcmp(argv[2], "vara") == 0) return Vara();
        return 9;
    }
    programa = QCoreApplication::applicationFilePath().toStdString();
    CarpetaTrabajo() = Carpeta().path();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
