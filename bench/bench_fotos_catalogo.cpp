// bench_fotos_catalogo.cpp — a catalogue entry with the largest picture the
// catalogue takes (8,000 x 8,000 pixels, a BMP of 183 MB): saving the entry
// as its editor does, and reading it back (the table read again and the
// picture decoded), against the yardsticks timed in the same run: writing
// the same bytes to the file with SQLite directly and decoding them once.
// Then twenty entries of 32 megapixels shown in turn, and shown at once in a
// browse screen's grid: the decoded pictures the program keeps stay within
// their one bound.
#include "catalogue/Catalogo.h"
#include "catalogue/EscrituraCatalogo.h"
#include "platform/BaseDatos.h"
#include "platform/DecodificacionImagen.h"
#include "platform/grid/Spread.h"
#include "store/BaseDatosCatalogo.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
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

// Twenty catalogue entries with pictures of 32 megapixels (6,532 x 4,900, a
// BMP of 96 MB each, held as the catalogue's recordset holds them).
constexpr int kEntradas = 20, kAnchoGrande = 6532, kAltoGrande = 4900;
const std::vector<QByteArray>& VeinteBmpGrandes() {
    static const std::vector<QByteArray> bytes = [] {
        std::vector<QByteArray> b;
        QImage base(kAnchoGrande, kAltoGrande, QImage::Format_RGB32);
        for (int y = 0; y < kAltoGrande; ++y) {
            auto* p = reinterpret_cast<QRgb*>(base.scanLine(y));
            for (int x = 0; x < kAnchoGrande; ++x) p[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PermitaImagenesMaximas();
    BytesBmp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
