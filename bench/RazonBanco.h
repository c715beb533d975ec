// RazonBanco.h — a measure set against its yardstick in the same run: the
// two taken in turn, round after round (so that whatever else the machine
// does weighs on both alike), and their medians, wall and processor time,
// given as the benchmark's counters with the ratio of each and the load of
// the machine while they ran.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace orv::banco {

// One measure: seconds on the clock and of processor time (every thread of
// the process that took it); false when it did not end well.
struct Toma {
    double segundos = 0, cpu = 0;
    bool bien = false;
};

// Processor time of this process so far (every thread), in seconds.
inline double CpuProceso() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// `trabajo` run here, timed; it says whether it ended well.
inline Toma TomeAqui(const std::function<bool()>& trabajo) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = CpuProceso();
    Toma t;
    t.bien = trabajo();
    t.cpu = CpuProceso() - c0;
    t.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return t;
}

// `programa` (a path) with `argumentos` run to its end, its output thrown
// away: its wall time and the processor time it took.  The child is
// spawned without copying this process's memory map (posix_spawn shares it
// until the exec), so what the bench itself holds weighs nothing on the
// figure: a fork of a bench holding a few hundred megabytes costs more than
// some of the programs it starts.
inline Toma TomePrograma(const QString& programa, const QStringList& argumentos) {
    std::vector<QByteArray> textos;
    textos.push_back(QFile::encodeName(programa));
    for (const QString& a : argumentos) textos.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& t : textos) argv.push_back(t.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 2, "/dev/null", O_WRONLY, 0);
    Toma t;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t hijo = 0;
    const int fallo = posix_spawn(&hijo, argv[0], &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    if (fallo != 0) return t;
    int estado = 0;
    rusage u{};
    pid_t w;
    do {
        w = wait4(hijo, &estado, 0, &u);
    } while (w < 0 && errno == EINTR);
    t.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t.cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    t.bien = w == hijo && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    return t;
}

inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The machine's load over the last minute (/proc/loadavg), 0 when unknown.
inline double CargaMaquina() {
    double carga = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &carga) != 1) carga = 0;   // digits and a point only
        std::fclose(f);
    }
    return carga;
}

// `rondas` rounds of the yardstick then the measure; the counters
// "<ancla>_ms", "<medida>_ms", "razon", the same in processor time
// ("<ancla>_cpu_ms", "<medida>_cpu_ms", "razon_cpu"), and "carga" (the
// median of the machine's load at each round).  The iteration's time is the
// measure's median.  False, the benchmark skipped, when a measure failed.
inline bool Alterne(benchmark::State& st, int rondas, const std::string& ancla, const std::function<Toma()>& deAncla,
                    const std::string& medida, const std::function<Toma()>& deMedida) {
    std::vector<double> a, m, ca, cm, carga;
    for (int k = 0; k < rondas; ++k) {
        const Toma x = deAncla();
        const Toma y = deMedida();
        if (!x.bien || !y.bien) {
            st.SkipWithError("la medida no terminó bien");
            return false;
        }
        a.push_back(x.segundos);
        m.push_back(y.segundos);
        ca.push_back(x.cpu);
        cm.push_back(y.cpu);
        carga.push_back(CargaMaquina());
    }
    const double ma = Mediana(a), mm = Mediana(m), mca = Mediana(ca), mcm = Mediana(cm);
    st.SetIterationTime(mm);
    st.counters[ancla + "_ms"] = ma * 1000;
    st.counters[medida + "_ms"] = mm * 1000;
    st.counters["razon"] = ma > 0 ? mm / ma : 0;
    st.counters[ancla + "_cpu_ms"] = mca * 1000;
    st.counters[medida + "_cpu_ms"] = mcm * 1000;
    st.counters["razon_cpu"] = mca > 0 ? mcm / mca : 0;
    st.counters["carga"] = Mediana(carga);
    return true;
}

}  // namespace orv::banco
