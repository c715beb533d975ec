// bench_catalogo.cpp — the fixture browse screen on a catalogue of 5,000
// entries, each with a 64 x 48 BMP picture: the first opening in the program,
// later openings (the recordset read, the grid filled, the pictures in view
// decoded, the window painted) with and without the pictures already
// decoded, and scrolling through the whole grid with a paint of each page,
// counting what the scroll decodes (each picture at most once) and reads
// from the file (nothing).
#include "CorridaBanco.h"
#include "catalogue/Catalogo.h"
#include "catalogue/ui/PantallaCatalogo.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogos.h"
#include "store/BaseDatosCatalogo.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>

using namespace orv;

namespace {

constexpr int kEntradas = 5000;

QByteArray Foto(int n) {
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(n % 360, 160, 230));
    QPainter p(&img);
    p.drawText(img.rect(), Qt::AlignCenter, QString::number(n));
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "BMP");
    return bytes;
}

// The template's fixed entries and 5,000 - 21 more, written directly.
QString Catalogo5000(const QTemporaryDir& dir) {
    const QString ruta = QDir(dir.path()).filePath("BD_Piezas_Conexiones.mdb");
    QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/BDPiezasConexiones.orv"), ruta);
    QFile(ruta).setPermissions(QFile(ruta).permissions() | QFileDevice::WriteOwner);
    sqlite3* db = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Piezas VALUES (?1, ?2, 1, 0.75, 2, 1.5, 1, ?3)", -1, &s, nullptr);
    for (int clave = 22; clave <= kEntradas; ++clave) {
        const QByteArray nombre = QStringLiteral("PIEZA SANITARIA NÚMERO %1").arg(clave).toUtf8();
        const QByteArray foto = Foto(clave);
        sqlite3_bind_int(s, 1, clave);
        sqlite3_bind_text(s, 2, nombre.constData(), nombre.size(), SQLITE_TRANSIENT);
        sqlite3_bind_blob(s, 3, foto.constData(), foto.size(), SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ruta;
}

struct Archivo {
    QTemporaryDir dir;
    QString ruta = Catalogo5000(dir);
    // What building the file took from the heap goes back to the system, so
    // that the first opening meets memory as a fresh program does.
    int devuelto = malloc_trim(0);
};
Archivo& ElArchivo() {
    static Archivo a;
    return a;
}

void Abra(BDPiezas& p) {
    p.show();
    QApplication::processEvents();
}

// The first opening in the program: nothing read, nothing decoded yet.
void BM_PrimeraApertura5000(benchmark::State& st) {
    const QString ruta = ElArchivo().ruta;
    for (auto _ : st) {
        AbrirBaseCatalogo(ruta);
        BDPiezas p;
        Abra(p);
        benchmark::DoNotOptimize(p.Spread1->MaxRows());
        st.PauseTiming();
        p.close();
        st.ResumeTiming();
    }
    st.counters["decodificadas"] = Catalogo().FotosPiezas.Decodificadas();
}
BENCHMARK(BM_PrimeraApertura5000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AbrirCatalogo5000SinFotosDecodificadas(benchmark::State& st) {
    AbrirBaseCatalogo(ElArchivo().ruta);
    for (auto _ : st) {
        st.PauseTiming();
        Catalogo().FotosPiezas.Vaciar();
        st.ResumeTiming();
        BDPiezas p;
        Abra(p);
        benchmark::DoNotOptimize(p.Spread1->MaxRows());
        st.PauseTiming();
        p.close();
        st.ResumeTiming();
    }
    st.counters["entradas"] = kEntradas;
    st.counters["decodificadas"] = Catalogo().FotosPiezas.Decodificadas();
}
BENCHMARK(BM_AbrirCatalogo5000SinFotosDecodificadas)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AbrirCatalogo5000DeNuevo(benchmark::State& st) {
    AbrirBaseCatalogo(ElArchivo().ruta);
    {
        BDPiezas p;   // the pictures are decoded once here
    }
    const int antes = Catalogo().FotosPiezas.Decodificadas();
    for (auto _ : st) {
        BDPiezas p;
        Abra(p);
        benchmark::DoNotOptimize(p.Spread1->MaxRows());
        st.PauseTiming();
        p.close();
        st.ResumeTiming();
    }
    st.counters["decodificadas"] = Catalogo().FotosPiezas.Decodificadas() - antes;
}
BENCHMARK(BM_AbrirCatalogo5000DeNuevo)->Unit(benchmark::kMillisecond)->Iterations(5);

// Pages through all 5,000 rows painting each page, as dragging the bar does,
// twice: the pictures are decoded as their rows first come into view (each
// once, whatever the passes), and nothing is read from the file.
void BM_DesplazarCatalogo5000(benchmark::State& st) {
    AbrirBaseCatalogo(ElArchivo().ruta);
    BDPiezas p;
    Abra(p);
    sqlite3* db = BasesDatos().BaseCatalogo.Manejador();
    int actual = 0, pico = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &actual, &pico, 1);
    const int decodificadas = Catalogo().FotosPiezas.Decodificadas();
    QScrollBar* barra = p.Spread1->verticalScrollBar();
    const int paginas = 500;
    for (auto _ : st) {
        for (int i = 0; i < paginas; ++i) {
            barra->setValue(static_cast<int>(static_cast<long long>(barra->maximum()) * i / (paginas - 1)));
            p.Spread1->viewport()->repaint();
        }
        barra->setValue(0);
    }
    int lecturas = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &lecturas, &pico, 0);
    st.counters["paginas"] = paginas;
    st.counters["ms_por_pagina"] =
        benchmark::Counter(paginas, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["decodificadas"] = Catalogo().FotosPiezas.Decodificadas() - decodificadas;
    st.counters["entradas"] = kEntradas;
    st.counters["lecturas_archivo"] = lecturas;
    p.close();
}
BENCHMARK(BM_DesplazarCatalogo5000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Guion().Estricto = true;
    return orv::banco::CorraLosBancos(argc, argv);
}
