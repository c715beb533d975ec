// bench_limpieza.cpp — the clean-up of 100 leftovers of earlier runs in one
// folder while 400 other processes of the account hold 1,000 open files
// each (400,000 descriptors to look at).
#include "platform/ArchivosTemporales.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
constexpr int Restos = 100;

// The other processes: each holds its descriptors until the bench ends.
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

// Leftovers dated back an hour: what an earlier run left.
void Deje(const QString& carpeta) {
    struct timespec t[2];
    ::clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec -= 3600;
    t[1] = t[0];
    for (int i = 0; i < Restos; ++i) {
        const QString ruta = orv::NombreTemporalNuevo(carpeta);
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly)) continue;
        f.write("copia a medias");
        f.close();
        ::utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), t, 0);
    }
}

void BM_LimpiezaCienRestos(benchmark::State& estado) {
    static QTemporaryDir suyos;
    static Ocupados ocupados(suyos.path());
    QTemporaryDir dir;
    int retirados = 0;
    double cpu = 0;   // every thread's, in milliseconds
    auto tiempoCpu = [] {
        struct rusage u{};
        ::getrusage(RUSAGE_SELF, &u);
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    };
    for (auto _ : estado) {
        estado.PauseTiming();
        Deje(dir.path());
        const double antes = tiempoCpu();
        estado.ResumeTiming();
        retirados = orv::RetireTemporalesAnteriores(dir.path());
        estado.PauseTiming();
        cpu += tiempoCpu() - antes;
        estado.ResumeTiming();
    }
    estado.counters["cpu_hilos_ms"] = cpu / static_cast<double>(estado.iterations());
    if (retirados != Restos) estado.SkipWithError("not every leftover went");
    estado.counters["restos"] = retirados;
    estado.counters["descriptores_ajenos"] = static_cast<double>(ocupados.abiertos());
}
BENCHMARK(BM_LimpiezaCienRestos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
