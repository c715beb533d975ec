// bench_revision_libro.cpp — the reading back of a large workbook against its
// writing: libxlsxwriter writes 400,000 rows of nine cells (numbers and texts,
// as the results workbooks hold them) in constant-memory mode, closes the
// workbook (the yardstick), and the program reads it back whole, every part
// inflated and every row and cell of its sheet checked against what it was
// given. "relacion" is the reading back over the writing, in the same run.
#include "platform/NumerosEnFormaC.h"
#include "platform/libro/RevisionLibro.h"
#include "platform/libro/ZipCompleto.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

using namespace orv;

namespace {

constexpr lxw_row_t Filas = 400000;

void BM_RevisionContraEscritura(benchmark::State& st) {
    QTemporaryDir dir;
    const QByteArray ruta = QFile::encodeName(dir.filePath(QStringLiteral("grande.xlsx")));
    double escribir = 0, revisar = 0;
    for (auto _ : st) {
        const NumerosEnFormaC formaC;
        QElapsedTimer reloj;
        reloj.start();
        lxw_workbook_options opciones{};
        opciones.constant_memory = LXW_TRUE;
        lxw_workbook* libro = workbook_new_opt(ruta.constData(), &opciones);
        lxw_worksheet* hoja = workbook_add_worksheet(libro, "PERDIDAS Y PRESIONES");
        lxw_format* formato = workbook_add_format(libro);
        format_set_num_format(formato, "0.00");
        CuentaHoja cuenta;
        std::string texto;
        for (lxw_row_t f = 0; f < Filas; ++f) {
            for (lxw_col_t c = 0; c < 8; ++c) cuenta.Celda(f, c, worksheet_write_number(hoja, f, c, f * 1.25 + c / 8.0, formato));
            texto = "Nodo " + std::to_string(f);
            cuenta.Celda(f, 8, worksheet_write_string(hoja, f, 8, texto.c_str(), nullptr));
        }
        if (workbook_close(libro) != LXW_NO_ERROR) st.SkipWithError("no se cerró el libro");
        escribir = static_cast<double>(reloj.nsecsElapsed()) * 1e-9;
        reloj.restart();
        if (RevisionZip(dir.filePath(QStringLiteral("grande.xlsx")), {cuenta.Hoja(CuentaHoja::Parte(1))}) != FallaZip::Ninguna)
            st.SkipWithError("la revisión no halló el libro entero");
        revisar = static_cast<double>(reloj.nsecsElapsed()) * 1e-9;
    }
    st.counters["escribir_s"] = escribir;
    st.counters["revisar_s"] = revisar;
    st.counters["relacion"] = revisar / escribir;
}
BENCHMARK(BM_RevisionContraEscritura)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
