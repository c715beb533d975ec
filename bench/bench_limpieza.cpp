// bench_limpieza.cpp — the clean-up of leftovers of earlier runs in one
// folder while 400 other processes of the account hold 1,000 open files
// each (400,000 descriptors to look at), at the usual limit of open files
// (1,024): 100 leftovers and 10,000.  And the clean-up of 50 leftover
// picture folders beside a page of 255 MiB, against one plain read of the
// page (the yardstick: the page is read once whatever the number of
// folders).
#include "platform/ArchivosTemporales.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int Procesos = 400;
constexpr int DescriptoresCada = 1000;
constexpr rlim_t LimiteUsual = 1024;

// The other processes: each holds its descriptors until the bench ends
// (and ends with it, however it ends).
class Ocupados {
public:
    explicit Ocupados(const QString& carpeta) {
        // What they hold: a file of their own each, and /dev/null.
        const QByteArray suyo = QFile::encodeName(QDir(carpeta).filePath(QStringLiteral("abierto.dat")));
        struct rlimit r{};
        ::getrlimit(RLIMIT_NOFILE, &r);
        if (r.rlim_cur < DescriptoresCada + 64 && r.rlim_max >= DescriptoresCada + 64) {
            r.rlim_cur = r.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &r);
        }
        int fin[2];
        if (::pipe(fin) != 0) return;
        abiertos_ = 0;
        for (int i = 0; i < Procesos; ++i) {
            int listo[2];
            if (::pipe(listo) != 0) break;
            const pid_t hijo = ::fork();
            if (hijo == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                ::close(fin[1]);
                ::close(listo[0]);
                int n = 0;
                const QByteArray propio = suyo + QByteArray::number(i);
                for (int k = 0; k < DescriptoresCada; ++k)
                    if (::open(k % 2 ? "/dev/null" : propio.constData(), O_RDWR | O_CREAT, 0600) >= 0) ++n;
                if (::write(listo[1], &n, sizeof n) != sizeof n) std::_Exit(1);
                char x;
                (void)::read(fin[0], &x, 1);   // until the bench ends
                std::_Exit(0);
            }
            ::close(listo[1]);
            int n = 0;
            if (hijo > 0 && ::read(listo[0], &n, sizeof n) == sizeof n) abiertos_ += n;
            ::close(listo[0]);
            if (hijo > 0) hijos_.push_back(hijo);
        }
        ::close(fin[0]);
        fin_ = fin[1];
    }
    ~Ocupados() {
        if (fin_ >= 0) ::close(fin_);
        for (pid_t h : hijos_) ::waitpid(h, nullptr, 0);
    }
    long abiertos() const { return abiertos_; }

private:
    std::vector<pid_t> hijos_;
    int fin_ = -1;
    long abiertos_ = 0;
};

// The usual limit of open files for as long as it lives.
class LimiteDescriptores {
public:
    explicit LimiteDescriptores(rlim_t blando) {
        ::getrlimit(RLIMIT_NOFILE, &antes_);
        struct rlimit r = antes_;
        r.rlim_cur = std::min(blando, r.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &r);
    }
    ~LimiteDescriptores() { ::setrlimit(RLIMIT_NOFILE, &antes_); }

private:
    struct rlimit antes_{};
};

// Dates a name back an hour: what an earlier run left.
void Envejezca(const QByteArray& ruta) {
    struct timespec t[2];
    ::clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec -= 3600;
    t[1] = t[0];
    ::utimensat(AT_FDCWD, ruta.constData(), t, AT_SYMLINK_NOFOLLOW);
}

void Deje(const QString& carpeta, int restos) {
    for (int i = 0; i < restos; ++i) {
        const QString ruta = orv::NombreTemporalNuevo(carpeta);
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly)) continue;
        f.write("copia a medias");
        f.close();
        Envejezca(QFile::encodeName(ruta));
    }
}

double TiempoCpu() {   // every thread's, in milliseconds
    struct rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void BM_LimpiezaRestos(benchmark::State& estado) {
    static QTemporaryDir suyos;
    static Ocupados ocupados(suyos.path());
    const int restos = static_cast<int>(estado.range(0));
    QTemporaryDir dir;
    int retirados = 0;
    double cpu = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        Deje(dir.path(), restos);
        const double antes = TiempoCpu();
        {
            const LimiteDescriptores usual(LimiteUsual);
            estado.ResumeTiming();
            retirados = orv::RetireTemporalesAnteriores(dir.path());
            estado.PauseTiming();
        }
        cpu += TiempoCpu() - antes;
        estado.ResumeTiming();
    }
    estado.counters["cpu_hilos_ms"] = cpu / static_cast<double>(estado.iterations());
    if (retirados != restos) estado.SkipWithError("not every leftover went");
    estado.counters["restos"] = retirados;
    estado.counters["descriptores_ajenos"] = static_cast<double>(ocupados.abiertos());
}
BENCHMARK(BM_LimpiezaRestos)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A page of 255 MiB (the name of no folder in it) and 50 leftover picture
// folders of it, three pictures each.
constexpr int Carpetas = 50;
constexpr off_t TamanoPagina = off_t{255} << 20;

QString Pagina(const QString& dir) {
    const QString ruta = QDir(dir).filePath(QStringLiteral("informe.htm"));
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly)) {
        const QByteArray bloque(1 << 20, 'x');
        for (off_t n = 0; n < TamanoPagina; n += bloque.size()) f.write(bloque);
    }
    return ruta;
}

void DejeCarpetas(const QString& dir) {
    for (int i = 0; i < Carpetas; ++i) {
        const QString carpeta =
            QDir(dir).filePath(QStringLiteral("informe.htm_imagenes_%1").arg(i, 12, 10, QLatin1Char('0')));
        QDir().mkpath(carpeta);
        for (int k = 1; k <= 3; ++k) {
            const QString r = QDir(carpeta).filePath(QStringLiteral("imagen%1.png").arg(k, 3, 10, QLatin1Char('0')));
            QFile f(r);
            if (f.open(QIODevice::WriteOnly)) f.write("png a medias");
            f.close();
            Envejezca(QFile::encodeName(r));
        }
        Envejezca(QFile::encodeName(carpeta));
    }
}

void BM_CarpetasJuntoAPaginaGrande(benchmark::State& estado) {
    QTemporaryDir dir;
    const QString pagina = Pagina(dir.path());
    int retiradas = 0;
    double patron = 0;   // seconds of one plain read of the page
    for (auto _ : estado) {
        estado.PauseTiming();
        DejeCarpetas(dir.path());
        {
            const auto t0 = std::chrono::steady_clock::now();
            QFile f(pagina);
            if (f.open(QIODevice::ReadOnly)) {
                char bloque[1 << 16];
                while (f.read(bloque, sizeof bloque) > 0) {
                }
            }
            patron += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        estado.ResumeTiming();
        retiradas = orv::RetireTemporalesAnteriores(dir.path());
    }
    if (retiradas != Carpetas) estado.SkipWithError("not every folder went");
    estado.counters["lectura_pagina_ms"] = patron * 1e3 / static_cast<double>(estado.iterations());
    estado.counters["carpetas"] = retiradas;
}
BENCHMARK(BM_CarpetasJuntoAPaginaGrande)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
