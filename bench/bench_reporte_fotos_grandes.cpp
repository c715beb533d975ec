// bench_reporte_fotos_grandes.cpp — the one-page report of six pictures of
// 32 megapixels (BMPs of 96 MB each, 576 MB in all): its preview and each
// export (PDF, HTML, the report's workbook, RTF), each in a fresh child
// process, with the child's peak resident memory (pico_MB, to be under
// 600 MB), against the yardstick of the same run: a child that reads the
// six pictures from the same file with the engine's C API and decodes each
// with the toolkit, fitted to the same box, one at a time.
#include "ProcesoNuevo.h"

#include "platform/DecodificacionImagen.h"
#include "reports/motor/Reporte.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace orv;
using namespace orv::banco;

namespace {

// One picture takes 6532 x 4900 x 4 = 128,027,200 bytes once decoded to 32-bit pixels, so all six
// held at once would need about 768 MB, more than the limit on the peak.
constexpr int kFotos = 6, kAncho = 6532, kAlto = 4900;

// The table and column names here must match those that Base() creates. Each row of Filas gives
// one detail band, and its Clave picks the row of Fotos whose picture is drawn.
const char* const Plantilla_ =
    "reporte titulo=\"Fotos Grandes\" orientacion=vertical\n"
    "seccion encabezado\n"
    "texto x=0 y=0 w=540 h=14 | {DatosGenerales.Proyecto}\n"
    "seccion pie\n"
    "texto x=0 y=0 w=540 h=12 alinea=derecha | Página {pagina} de {paginas}\n"
    "tabla Filas orden=Numero\n"
    "detalle alto=104\n"
    "texto x=0 w=200 h=14 | {Nombre}\n"
    "imagen x=220 y=2 w=150 h=100 clave=Clave | {Fotos.Foto}\n"
    "fin\n";

// Set in main before the benchmarks run; EnHijo starts this same executable again as the child.
std::string programa;

// Created on first use and removed with its contents when the parent exits normally. The child
// never calls this: it gets the paths as arguments.
QTemporaryDir& Carpeta() {
    static QTemporaryDir d;
    return d;
}

// The work file with the six pictures, made once a run.
QString Base() {
    const QString ruta = Carpeta().filePath(QStringLiteral("Trabajo.mdb"));
    // The first benchmark pays for the build, outside its timed loop, and the later ones reuse the
    // file.
    if (QFile::exists(ruta)) return ruta;
    sqlite3* db = nullptr;
    if (sqlite3_open(ruta.toUtf8().constData(), &db) != SQLITE_OK) std::abort();
    // The transaction opened here stays open until the COMMIT after the last picture, so tables
    // and rows are written together.
    sqlite3_exec(db,
                 "BEGIN; CREATE TABLE DatosGenerales (Proyecto TEXT); INSERT INTO DatosGenerales VALUES ('Edificio');"
                 "CREATE TABLE Filas (Numero INTEGER, Nombre TEXT, Clave INTEGER);"
                 "CREATE TABLE Fotos (Clave INTEGER, Foto BLOB);",
                 nullptr, nullptr, nullptr);
    QImage base(kAncho, kAlto, QImage::Format_RGB32);
    for (int y = 0; y < kAlto; ++y) {
        auto* p = reinterpret_cast<QRgb*>(base.scanLine(y));
        for (int x = 0; x < kAncho; ++x) p[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Fotos VALUES (?1, ?2)", -1, &st, nullptr);
    for (int k = 1; k <= kFotos; ++k) {
        // One changed pixel makes each blob differ from the others.
        base.setPixel(0, 0, qRgb(k, k, k));
        const QByteArray bmp = CodifiqueBmp(base);
        sqlite3_bind_int(st, 1, k);
        // SQLITE_TRANSIENT has the engine take its own copy, as bmp dies at the end of this pass.
        sqlite3_bind_blob64(st, 2, bmp.constData(), static_cast<sqlite3_uint64>(bmp.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) std::abort();
        sqlite3_reset(st);
        // arg() replaces every %1, so k = 3 gives VALUES (3, 'Pieza 3', 3): the order, the name
        // and the key into Fotos.
        const QByteArray fila = QStringLiteral("INSERT INTO Filas VALUES (%1, 'Pieza %1', %1)").arg(k).toUtf8();
        sqlite3_exec(db, fila.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ruta;
}

// In the child: the preview (0) or the export in format 1-4 of the report.
int Hijo(int formato, const QString& base, const QString& carpeta) {
    auto r = std::make_unique<reportes::Reporte>(
        reportes::Plantilla::LeerTexto(QString::fromUtf8(Plantilla_), QStringLiteral("Fotos.rpt"), QString()));
    r->UbicarTablas(base);
    // Indexed by format, so 1 writes Fotos.pdf and 4 writes Fotos.rtf; entry 0 is only a
    // placeholder, as the preview writes no file.
    static const char* const extension[] = {"", "pdf", "html", "xlsx", "rtf"};
    if (formato == 0) {
        reportes::PaginasVista& vista = r->Previa();
        if (vista.Cuantas() < 1 || vista.Una(0).trazos.empty()) return 1;   // the page shown
    } else {
        r->Exportar(formato, QDir(carpeta).filePath(QStringLiteral("Fotos.") + QLatin1String(extension[formato])));
    }
    return 0;
}

// In the child: the yardstick.
int Vara(const QString& base) {
    sqlite3* db = nullptr;
    if (sqlite3_open(base.toUtf8().constData(), &db) != SQLITE_OK) return 1;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT Foto FROM Fotos ORDER BY Clave", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QImage i;
        // The blob's pointer holds only until the next step, so the picture is decoded straight
        // from it. The image is local to the loop body, which frees its pixels before the next row
        // is read.
        if (!i.loadFromData(static_cast<const uchar*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0))) return 1;
        // The box has the 3:2 shape of the template's 150 x 100 one. Keeping the aspect ratio, the
        // height limits the result to about 370 x 278.
        benchmark::DoNotOptimize(i.scaled(417, 278, Qt::KeepAspectRatio, Qt::SmoothTransformation).width());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return 0;
}

// Runs one child per iteration. The argument que is either "vara" or a format digit, which main
// passes on to Vara or Hijo in the child.
void EnHijo(benchmark::State& state, const std::string& que) {
    const QString base = Base();
    double pico = 0;
    for (auto _ : state) {
        std::string salida;
        rusage uso{};
        const std::string carpeta = Carpeta().path().toStdString();
        // These five entries become the child's argv, and main checks for exactly that count.
        if (!EjecuteHijo(programa.c_str(), {programa, "--hijo", que, base.toStdString(), carpeta}, salida, uso)) {
            state.SkipWithError("the child failed");
            return;
        }
        // Linux gives ru_maxrss in kilobytes, so 614,400 reads as 600 MB.
        pico = static_cast<double>(uso.ru_maxrss) / 1024.0;
    }
    state.counters["pico_MB"] = pico;
}

void BM_Vara(benchmark::State& s) { EnHijo(s, "vara"); }
void BM_VistaPrevia(benchmark::State& s) { EnHijo(s, "0"); }
void BM_Pdf(benchmark::State& s) { EnHijo(s, "1"); }
void BM_Html(benchmark::State& s) { EnHijo(s, "2"); }
void BM_LibroDelReporte(benchmark::State& s) { EnHijo(s, "3"); }
void BM_Rtf(benchmark::State& s) { EnHijo(s, "4"); }

}  // namespace

// Wall time is used because the work happens in the child, where the parent's own CPU time would
// miss it.
BENCHMARK(BM_Vara)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_VistaPrevia)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Html)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LibroDelReporte)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Rtf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The child's branch comes before the benchmark library starts, so a child runs one job and no
    // benchmarks. The application object already exists by then, as the report and image code run
    // under it.
    if (argc == 5 && std::strcmp(argv[1], "--hijo") == 0) {
        PermitaImagenesMaximas();
        const QString base = QString::fromLocal8Bit(argv[3]);
        // The yardstick relies on TermineHijo ending the process; otherwise control would go on to
        // the report below.
        if (std::strcmp(argv[2], "vara") == 0) TermineHijo(Vara(base));
        TermineHijo(Hijo(std::atoi(argv[2]), base, QString::fromLocal8Bit(argv[4])));
    }
    programa = QCoreApplication::applicationFilePath().toStdString();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
