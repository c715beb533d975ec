// test_bloques_filas.cpp — a long column of a grid or results table, its
// rows known, is written row after row into room on the system's large
// pages: its first writes fault a few dozen times, not once for each of its
// thousands of small pages, and every row reads back what was written.  A
// process of its own; the faults are those of the test's one thread.
#include "platform/grid/FilasDispersas.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <string>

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
    for (const Caso c : {Caso{"8 MB, a results column of a million rows", 1 << 20},
                         Caso{"32 MB, four million rows", 4 << 20}}) {
        SCOPED_TRACE(c.nombre);
        const long paginas = static_cast<long>(c.filas) * static_cast<long>(sizeof(Valor)) / 4096;
        orv::FilasDensas<Valor> columna;
        columna.Prevea(c.filas);
        const long antes = FallosDelHilo();
        for (int f = 1; f <= c.filas; ++f) columna.Celda(f).v = f;
        const long fallos = FallosDelHilo() - antes;
        EXPECT_LT(fallos, paginas / 4) << fallos << " faults writing " << paginas << " small pages of slots";
        for (const int f : {1, 2, c.filas / 2, c.filas - 1, c.filas}) {
            const Valor* x = columna.Buscar(f);
            ASSERT_NE(x, nullptr) << "row " << f;
            EXPECT_EQ(x->v, f) << "row " << f;
        }
        EXPECT_TRUE(columna.Densa());
    }
}
