// bench_fotos_catalogo.cpp — a catalogue entry with the largest picture the
// catalogue takes (8,000 x 8,000 pixels, a BMP of 183 MB): saving the entry
// as its editor does, and reading it back (the table read again and the
// picture decoded), against the yardsticks timed in the same run: writing
// the same bytes to the file with SQLite directly and decoding them once.
// Then twenty entries of 32 megapixels shown in turn, and shown at once in a
// browse screen's grid: the decoded pictures the program keeps stay within
// their one bound.  Last, the fixture browse screen itself on a catalogue
// with those twenty entries, opened and scrolled end to end in a fresh
// process: time to open, time to scroll, peak and held resident memory.
#include "CorridaBanco.h"
#include "catalogue/Catalogo.h"
#include "catalogue/EscrituraCatalogo.h"
#include "catalogue/ui/PantallaCatalogo.h"
#include "platform/BaseDatos.h"
#include "platform/DecodificacionImagen.h"
#include "platform/FotosDiferidas.h"
#include "platform/grid/Spread.h"
#include "store/BaseDatosCatalogo.h"

#include "FotosGrandes.h"
#include "ProcesoNuevo.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>

using namespace orv;

namespace {

constexpr int kLado = 8000;

const QImage& Imagen() {
    static const QImage img = [] {
        QImage i(kLado, kLado, QImage::Format_RGB32);
        for (int y = 0; y < kLado; ++y) {
            auto* p = reinterpret_cast<QRgb*>(i.scanLine(y));
            for (int x = 0; x < kLado; ++x) p[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        return i;
    }();
    return img;
}

const QByteArray& BytesBmp() {
    static const QByteArray bytes = [] {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        Imagen().save(&buf, "BMP");
        return b;
    }();
    return bytes;
}

struct Archivo {
    QTemporaryDir dir;
    QString ruta;
    Archivo() {
        ruta = QDir(dir.path()).filePath(QStringLiteral("BD_Piezas_Conexiones.mdb"));
        if (!QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), ruta)) std::abort();
        QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
    }
};

Archivo& ElArchivo() {
    static Archivo a;
    return a;
}

DatosEntrada Entrada() {
    DatosEntrada d;
    d.Clave = 500;
    d.Nombre = QStringLiteral("PIEZA CON FOTO GRANDE");
    d.Valores[0] = 1;
    d.Valores[1] = 0.75;
    d.Valores[2] = 2;
    d.Valores[3] = 1.5;
    d.Foto = Imagen();
    return d;
}

int PosicionDe(Recordset& t, int clave) {
    for (int n = 1; n <= t.RecordCount(); ++n) {
        t.SetAbsolutePosition(n);
        if (ClaveDelRegistro(t, TablaCatalogo::Piezas) == clave) return n;
    }
    return 0;
}

// Yardstick: the same bytes written into the same field with SQLite alone.
void BM_EscrituraSqliteSola(benchmark::State& st) {
    const QByteArray& b = BytesBmp();
    sqlite3* db = nullptr;
    sqlite3_open(ElArchivo().ruta.toUtf8().constData(), &db);
    for (auto _ : st) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "UPDATE Piezas SET Foto = ?1, ExisteFoto = 1 WHERE ClavePieza = 1", -1, &s, nullptr);
        sqlite3_bind_blob(s, 1, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "UPDATE Piezas SET Foto = NULL, ExisteFoto = 0 WHERE ClavePieza = 1", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    st.counters["MB"] = static_cast<double>(b.size()) / (1024 * 1024);
}
BENCHMARK(BM_EscrituraSqliteSola)->Unit(benchmark::kMillisecond)->Iterations(2);

// Yardstick: the stored bytes decoded by the toolkit's reader.
void BM_DecodificarBmp(benchmark::State& st) {
    const QByteArray& b = BytesBmp();
    for (auto _ : st) {
        const QImage i = QImage::fromData(b, "BMP");
        if (i.isNull()) st.SkipWithError("no se decodificó");
        benchmark::DoNotOptimize(i.constBits());
    }
}
BENCHMARK(BM_DecodificarBmp)->Unit(benchmark::kMillisecond)->Iterations(2);

// Saving the entry with its picture, as the editor's Salvar does.
void BM_SalvarEntradaConFoto(benchmark::State& st) {
    EstadoBasesDatos& e = BasesDatos();
    AbrirBaseCatalogo(e, ElArchivo().ruta);
    AbrirTablaPiezas(e);
    const DatosEntrada d = Entrada();
    bool nuevo = PosicionDe(e.TablaPiezas, 500) == 0;
    for (auto _ : st) {
        const int pos = nuevo ? 0 : PosicionDe(e.TablaPiezas, 500);
        const Escritura r = SalveEntrada(e, TablaCatalogo::Piezas, nuevo, pos, d);
        if (!r.Ok()) st.SkipWithError("no se salvó la entrada");
        nuevo = false;
    }
}
BENCHMARK(BM_SalvarEntradaConFoto)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reading the entry back: the table opened again and its picture shown by
// the screens (each one asking for it), as after a new start.
void BM_LeerEntradaConFoto(benchmark::State& st) {
    EstadoBasesDatos& e = BasesDatos();
    AbrirBaseCatalogo(e, ElArchivo().ruta);
    for (auto _ : st) {
        Catalogo().FotosPiezas.Vaciar();
        ImagenesRecordadas::Olvidar();
        AbrirTablaPiezas(e);
        if (PosicionDe(e.TablaPiezas, 500) == 0) st.SkipWithError("falta la entrada");
        const QImage i = FotoDelRegistro(e.TablaPiezas, TablaCatalogo::Piezas, Catalogo().FotosPiezas);
        if (i.isNull()) st.SkipWithError("no se leyó la foto");
        benchmark::DoNotOptimize(i.constBits());
    }
}
BENCHMARK(BM_LeerEntradaConFoto)->Unit(benchmark::kMillisecond)->Iterations(2);

// Another screen showing the same entry later in the run (the bytes read
// again from the file): the picture is not decoded again.
void BM_MostrarOtraVez(benchmark::State& st) {
    EstadoBasesDatos& e = BasesDatos();
    AbrirBaseCatalogo(e, ElArchivo().ruta);
    AbrirTablaPiezas(e);
    PosicionDe(e.TablaPiezas, 500);
    const QByteArray bytes = e.TablaPiezas.Campo(QStringLiteral("Foto")).toByteArray();
    LeaBmp(bytes, nullptr);
    const int antes = ImagenesRecordadas::Decodificadas();
    for (auto _ : st) {
        const QByteArray otra(bytes.constData(), bytes.size());   // a fresh reading of the field
        const QImage i = LeaBmp(otra, nullptr);
        benchmark::DoNotOptimize(i.constBits());
    }
    st.counters["decodificadas"] = ImagenesRecordadas::Decodificadas() - antes;
}
BENCHMARK(BM_MostrarOtraVez)->Unit(benchmark::kMillisecond)->Iterations(2);

// The process's peak resident memory so far, in bytes.
qint64 PicoMemoria() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<qint64>(u.ru_maxrss) * 1024;
}

// Starts the peak afresh from the memory held now (the earlier measures
// of the run made their own peaks), where the system allows it.
void ReinicieElPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Twenty catalogue entries with pictures of 32 megapixels (FotosGrandes.h),
// held as the catalogue's recordset holds them.
using banco::BaseGrande;
constexpr int kEntradas = banco::kFotosGrandes;

const std::vector<QByteArray>& VeinteBmpGrandes() {
    static const std::vector<QByteArray> bytes = [] {
        std::vector<QByteArray> b;
        QImage base = BaseGrande();
        for (int k = 0; k < kEntradas; ++k) {
            base.setPixel(0, 0, qRgb(k, k, k));
            b.push_back(CodifiqueBmp(base));
        }
        return b;
    }();
    return bytes;
}

// The twenty entries shown in turn by the catalogue's screens, as a user
// browsing them: the memory the decoded pictures add to the process (its
// peak above what it held with the bytes read) stays within the bound of
// the kept pictures; the first entry shown again is decoded again.
void BM_VeinteFotosGrandesEnTurno(benchmark::State& st) {
    const std::vector<QByteArray>& bytes = VeinteBmpGrandes();
    CacheFotos& cache = Catalogo().FotosPiezas;
    for (auto _ : st) {
        cache.Vaciar();
        ImagenesRecordadas::Olvidar();
        ReinicieElPico();
        const qint64 antes = PicoMemoria();
        for (int k = 0; k < kEntradas; ++k) {
            const QImage i = cache.Foto(1000 + k, bytes[static_cast<std::size_t>(k)]);
            if (i.isNull()) st.SkipWithError("no se decodificó");
            benchmark::DoNotOptimize(i.constBits());
        }
        const QImage otraVez = cache.Foto(1000, bytes[0]);
        if (otraVez.pixel(0, 0) != qRgb(0, 0, 0)) st.SkipWithError("la foto vuelta a decodificar no es la misma");
        const qint64 subida = qMax<qint64>(0, PicoMemoria() - antes);
        st.counters["pico_sobre_bytes_MB"] = static_cast<double>(subida) / (1024 * 1024);
        st.counters["limite_MB"] = static_cast<double>(ImagenesRecordadas::Limite()) / (1024 * 1024);
        st.counters["decodificadas"] = cache.Decodificadas();
        if (subida > ImagenesRecordadas::Limite()) st.SkipWithError("las fotos decodificadas pasaron del límite");
    }
    cache.Vaciar();
    ImagenesRecordadas::Olvidar();
}
BENCHMARK(BM_VeinteFotosGrandesEnTurno)->Unit(benchmark::kMillisecond)->Iterations(1);

// A browse screen's grid showing the twenty entries at once, one row each,
// as the catalogue's screen fills its picture cells: `decodificadas` false,
// each cell keeps the stored picture and the grid draws it through the
// kept pictures; true, each cell holds its decoded image (the yardstick:
// what a grid of decoded copies holds).  Drawn twice; the peak above what
// the process held with the bytes read, the time of the first drawing and
// of the second (redibujo_ms).
void VeinteFotosEnGrid(benchmark::State& st, bool decodificadas) {
    const std::vector<QByteArray>& bytes = VeinteBmpGrandes();
    CacheFotos& cache = Catalogo().FotosPiezas;
    for (auto _ : st) {
        st.PauseTiming();
        cache.Vaciar();
        ImagenesRecordadas::Olvidar();
        ReinicieElPico();
        const qint64 antes = PicoMemoria();
        {
            Spread s;
            s.SetMaxCols(3);
            s.SetMaxRows(kEntradas);
            s.SetTypePicture(2, Todas, 2, Todas);
            s.SetRowHeight(Todas, 30);
            s.resize(500, 1000);
            s.show();
            QApplication::processEvents();
            for (int k = 0; k < kEntradas; ++k) {
                const QByteArray& b = bytes[static_cast<std::size_t>(k)];
                if (decodificadas) s.SetPicture(2, k + 1, cache.Foto(1000 + k, b));
                else s.SetPicture(2, k + 1, cache.Guardada(1000 + k, b));
            }
            if (s.CellRect(2, kEntradas).isEmpty()) st.SkipWithError("no se ven todas las filas");
            st.ResumeTiming();
            s.viewport()->repaint();
            st.PauseTiming();
            QElapsedTimer reloj;
            reloj.start();
            s.viewport()->repaint();   // drawn again: scrolled, uncovered
            st.counters["redibujo_ms"] = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
            if (s.GetPicture(2, 1).pixel(0, 0) != qRgb(0, 0, 0)) st.SkipWithError("la primera foto no es la misma");
            const qint64 subida = qMax<qint64>(0, PicoMemoria() - antes);
            st.counters["pico_sobre_bytes_MB"] = static_cast<double>(subida) / (1024 * 1024);
            st.counters["limite_MB"] = static_cast<double>(ImagenesRecordadas::Limite()) / (1024 * 1024);
            st.counters["guardadas_MB"] = static_cast<double>(ImagenesRecordadas::Bytes()) / (1024 * 1024);
            if (!decodificadas && subida > ImagenesRecordadas::Limite())
                st.SkipWithError("las fotos decodificadas pasaron del límite");
        }
        cache.Vaciar();
        ImagenesRecordadas::Olvidar();
        st.ResumeTiming();
    }
}
void BM_VeinteFotosEnGrid(benchmark::State& st) { VeinteFotosEnGrid(st, false); }
BENCHMARK(BM_VeinteFotosEnGrid)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_VeinteFotosEnGridDecodificadas(benchmark::State& st) { VeinteFotosEnGrid(st, true); }
BENCHMARK(BM_VeinteFotosEnGridDecodificadas)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the browse screen itself ----

// A figure of /proc/self/status ("VmRSS", "VmHWM"), in bytes.
qint64 MemoriaProceso(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray clave = QByteArray(campo) + ':';
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(clave)) return linea.mid(clave.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

const char* const kOpcionPantalla = "--pantalla-catalogo=";

// In the fresh process: the catalogue file opened as at start-up, then the
// fixture browse screen opened (its recordset read, grid filled, shown and
// painted) and scrolled row by row to the end.  Prints the figures.
int MidaPantalla(const QString& ruta) {
    PermitaImagenesMaximas();
    EstadoBasesDatos& e = BasesDatos();
    AbrirBaseCatalogo(e, ruta);
    QApplication::processEvents();
    const qint64 antes = MemoriaProceso("VmRSS");
    QElapsedTimer reloj;
    reloj.start();
    auto* p = new BDPiezas(nullptr, nullptr, e);
    if (!p->Valida()) return 2;
    p->show();
    QApplication::processEvents();
    p->repaint();
    const double abrir = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    const qint64 tras_abrir = MemoriaProceso("VmRSS");
    Spread& s = *p->Spread1;
    reloj.restart();
    for (int n = 1; n <= s.MaxRows(); ++n) {
        s.ShowCell(3, n);
        QApplication::processEvents();
        s.viewport()->repaint();
    }
    // The pictures asked for while scrolling, read off the interface thread.
    LectorFotos::Espere(600000);
    QApplication::processEvents();
    const double recorrer = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
    const bool ultimaConFoto = !s.GetDeferredPicture(2, s.MaxRows()).Vacia();
    const qint64 despues = MemoriaProceso("VmRSS");
    const qint64 pico = MemoriaProceso("VmHWM");
    banco::EscribaCifras(QString::asprintf(
        "filas=%d abrir_ms=%.1f recorrer_ms=%.1f antes_MB=%.1f tras_abrir_MB=%.1f retenido_MB=%.1f "
        "pico_MB=%.1f limite_MB=%.1f ultima_con_foto=%d\n",
        s.MaxRows(), abrir, recorrer, antes / 1048576.0, tras_abrir / 1048576.0, despues / 1048576.0,
        pico / 1048576.0, ImagenesRecordadas::Limite() / 1048576.0, ultimaConFoto ? 1 : 0));
    p->close();
    delete p;
    return 0;
}

// The catalogue template with the twenty large entries added (keys 500 to
// 519, after the template's rows), written with SQLite directly.
const QString& CatalogoConFotosGrandes() {
    static QTemporaryDir dir;
    static const QString ruta = [] {
        const QString r = QDir(dir.path()).filePath(QStringLiteral("BD_Piezas_Conexiones.mdb"));
        if (!QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), r)) std::abort();
        QFile(r).setPermissions(QFile(r).permissions() | QFileDevice::WriteOwner);
        banco::EscribaFotosGrandes(r,
                                   "INSERT INTO Piezas (ClavePieza, NombrePieza, PrivadoTotal, PrivadoFriaCaliente, "
                                   "PublicoTotal, PublicoFriaCaliente, ExisteFoto, Foto) VALUES (?1, ?2, 1, 1, 1, 1, 1, ?3)",
                                   [](sqlite3_stmt* st, int k, const QByteArray& b) {
                                       const QByteArray nombre = QStringLiteral("PIEZA GRANDE %1").arg(k + 1).toUtf8();
                                       sqlite3_bind_int(st, 1, 500 + k);
                                       sqlite3_bind_text(st, 2, nombre.constData(), static_cast<int>(nombre.size()),
                                                         SQLITE_TRANSIENT);
                                       sqlite3_bind_blob64(st, 3, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                                           SQLITE_TRANSIENT);
                                   });
        return r;
    }();
    return ruta;
}

// The fixture browse screen on the catalogue with the twenty large entries,
// measured in a fresh process of this program (its memory is the screen's
// alone).  Target: open within 2 s; the memory it holds at its peak stays
// within the bound of the kept pictures above what it held before opening.
void BM_PantallaConVeinteFotosGrandes(benchmark::State& st) {
    const QString& ruta = CatalogoConFotosGrandes();
    for (auto _ : st) {
        QProcess hijo;
        hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hijo.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kOpcionPantalla) + ruta});
        if (!hijo.waitForFinished(600000) || hijo.exitCode() != 0) {
            st.SkipWithError("la medida de la pantalla falló");
            return;
        }
        const QString salida = QString::fromUtf8(hijo.readAllStandardOutput()).trimmed();
        for (const QString& par : salida.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList kv = par.split(QLatin1Char('='));
            if (kv.size() == 2) st.counters[kv[0].toStdString()] = QLocale::c().toDouble(kv[1]);
        }
        const double pico = st.counters["pico_MB"], antes = st.counters["antes_MB"];
        if (st.counters["ultima_con_foto"] != 1.0) st.SkipWithError("la última fila no muestra su foto");
        if (pico - antes > st.counters["limite_MB"] + 256)
            st.SkipWithError("la pantalla retuvo más memoria que el límite de las fotos");
    }
}
BENCHMARK(BM_PantallaConVeinteFotosGrandes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is set: under an X display (xvfb-run and
    // QT_QPA_PLATFORM=xcb) the screens map, paint and wait for the server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String(kOpcionPantalla))) return MidaPantalla(a.mid(int(std::strlen(kOpcionPantalla))));
    }
    PermitaImagenesMaximas();
    BytesBmp();
    return orv::banco::CorraLosBancos(argc, argv);
}
