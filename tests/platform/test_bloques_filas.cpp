// test_bloques_filas.cpp — a long column of a grid or results table, its
// rows known, is written row after row into room that asks the system for
// large pages: where the system gives them, its first writes fault a few
// dozen times, not once for each of its thousands of small pages; and every
// row reads back what was written.  A process of its own; the faults are
// those of the test's one thread.  The ask and the large pages given are
// read from the process's own map: the faults are bounded by what the
// system gave, so a busy system short of large pages at that moment does
// not fail the test, and a run that got none says so (skipped, with the
// checks it could make made).
#include "platform/grid/FilasDispersas.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

long FallosDelHilo() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

// Whether the system gives large pages to a block that asks for them.
bool HayPaginasGrandes() {
    std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modo;
    std::getline(f, modo);
    return !modo.empty() && modo.find("[never]") == std::string::npos;
}

// What the process's map says of the mapping that holds `p`.
struct Mapeo {
    bool hallado = false;
    bool pideGrandes = false;  // VmFlags "hg": madvise(MADV_HUGEPAGE)
    long grandesKb = 0;        // AnonHugePages
};

Mapeo MapeoDe(const void* p) {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream f("/proc/self/smaps");
    Mapeo m;
    bool dentro = false;
    std::string linea;
    while (std::getline(f, linea)) {
        // A mapping's first line: "start-end perms ...", in hexadecimal.
        std::uintptr_t inicio = 0, fin = 0;
        const char* c = linea.data();
        const char* e = c + linea.size();
        const auto r1 = std::from_chars(c, e, inicio, 16);
        if (r1.ec == std::errc() && r1.ptr < e && *r1.ptr == '-') {
            const auto r2 = std::from_chars(r1.ptr + 1, e, fin, 16);
            if (r2.ec == std::errc() && r2.ptr < e && *r2.ptr == ' ') {
                if (dentro) break;
                dentro = a >= inicio && a < fin;
                m.hallado = m.hallado || dentro;
                continue;
            }
        }
        if (!dentro) continue;
        if (linea.rfind("VmFlags:", 0) == 0) m.pideGrandes = (linea + ' ').find(" hg ") != std::string::npos;
        if (linea.rfind("AnonHugePages:", 0) == 0) {
            const std::size_t d = linea.find_first_of("0123456789");
            if (d != std::string::npos) std::from_chars(linea.data() + d, linea.data() + linea.size(), m.grandesKb);
        }
    }
    return m;
}

struct Valor {
    double v = -1;
    bool operator==(const Valor& o) const { return v == o.v; }
};

}  // namespace

TEST(BloquesFilas, UnaColumnaLargaSeEscribeSobrePaginasGrandes) {
    if (!HayPaginasGrandes()) GTEST_SKIP() << "the system gives no large pages";
    // Rows of 8-byte slots, as a results table or a grid column keeps them.
    struct Caso {
        const char* nombre;
        int filas;
    };
    std::vector<std::string> sinGrandes;   // the cases the system gave no large page
    for (const Caso c : {Caso{"8 MB, a results column of a million rows", 1 << 20},
                         Caso{"32 MB, four million rows", 4 << 20}}) {
        SCOPED_TRACE(c.nombre);
        const long paginas = static_cast<long>(c.filas) * static_cast<long>(sizeof(Valor)) / 4096;
        orv::FilasDensas<Valor> columna;
        columna.Prevea(c.filas);
        const long antes = FallosDelHilo();
        for (int f = 1; f <= c.filas; ++f) columna.Celda(f).v = f;
        const long fallos = FallosDelHilo() - antes;
        const Mapeo m = MapeoDe(columna.Buscar(1));
        ASSERT_TRUE(m.hallado) << "the column's first row is in no mapping of the process";
        EXPECT_TRUE(m.pideGrandes) << "the column's room does not ask for large pages";
        // Every large page the system gave spares the faults of its 512
        // small ones: the writes fault at most once for each large page and
        // once for each small page outside them (and a few more for the
        // rest of the process).  A busy system may have had few large pages
        // free at that moment, or none: the bound follows what it gave.
        const long grandes = m.grandesKb / 2048;
        const long pequenas = std::max(0L, paginas - m.grandesKb / 4);
        const long permitidos = pequenas + grandes + paginas / 16;
        EXPECT_LE(fallos, permitidos) << fallos << " faults writing " << paginas << " small pages of slots, "
                                      << m.grandesKb << " kB of them in large pages";
        if (m.grandesKb == 0) sinGrandes.push_back(c.nombre);
        for (const int f : {1, 2, c.filas / 2, c.filas - 1, c.filas}) {
            const Valor* x = columna.Buscar(f);
            ASSERT_NE(x, nullptr) << "row " << f;
            EXPECT_EQ(x->v, f) << "row " << f;
        }
        EXPECT_TRUE(columna.Densa());
    }
    // What this run could not see, said rather than passed over: where no
    // large page was given, the writes' saving was not measured (the ask
    // and the rows were checked all the same).
    if (!sinGrandes.empty()) {
        std::string casos;
        for (const std::string& c : sinGrandes) casos += (casos.empty() ? "" : "; ") + c;
        GTEST_SKIP() << "the system gave no large page to: " << casos
                     << " (the faults spared there were not measured)";
    }
}
