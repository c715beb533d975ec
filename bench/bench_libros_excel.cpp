// bench_libros_excel.cpp — the two results workbooks at their largest: the
// building workbook of the generated 5,000-branch project with every sheet and
// the index (from the tables and from the results screen's grids), and the
// town-network workbook of the largest network the program takes (16,385 nodes,
// 32,512 tramos: a 128 x 128 grid less one link, fed by a tank).  Each
// iteration builds the workbook and saves it.  "rss_mb" is the process's peak
// resident memory; run one benchmark per process to read it for that case.
//
// Then a project of 4,000 branches each with a comment of 32,000
// characters: its workbook against libxlsxwriter alone writing the same
// cells (BM_LibroComentariosLargosContraLibxlsxwriter, target 1.0x).
//
// Then the largest building project the program takes (32,766 branches,
// thirty fixtures and thirty fittings on each: some two million rows, 18.8
// million cells), each measure in a fresh process with the results screen
// open (the bench runs itself again as a child per measure):
//   pantalla   the screen's "Exportar a Excel" after its dialogs: the grids
//              taken, the workbook built, saved and read back whole, with
//              the panel's progress heard (the code the command calls);
//   libxlsxwriter  the yardstick: libxlsxwriter alone writing the same
//              cells, formats, merges and widths in constant-memory mode
//              (taken from the built workbook before the clock starts).
// BM_LibroMaximoContraLibxlsxwriter alternates the two, five rounds each,
// and gives their medians and ratio, wall and processor time, beside the
// machine's load (target: the screen's export within 1.0x the yardstick).
// "cpu_s" is the processor time of the measure, every thread of the
// process (the saving packs and reads the workbook back on a thread of its
// own).  "pico_MB" is the peak resident memory of the export (the peak is reset
// before it begins), "antes_MB" the resident memory before it and
// "retenido_MB" what it still holds once the workbook is gone.
#include "CorridaBanco.h"
#include "building/analysis/ui/AnalisisRed.h"
#include "platform/Entorno.h"
#include "platform/libro/HojaXlsxwriter.h"
#include "reports/spreadsheet/LibroAcueducto.h"
#include "reports/spreadsheet/LibroEdificacion.h"
#include "reports/spreadsheet/ui/ExportarExcel.h"

#include "ProcesoNuevo.h"
#include "ProyectoGrande.h"
#include "RazonBanco.h"
#include "RedMaxima.h"

#include "building/analysis/Analisis.h"
#include "building/entry/EstadoEntrada.h"
#include "platform/NumerosEnFormaC.h"
#include "store/ui/CargaProyecto.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <xlsxwriter.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>

using namespace orv;

namespace {

double PicoMemoriaMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Entorno() {
    ElEntorno().UsuarioPrograma = QStringLiteral("Banco de Pruebas");
    Excel() = EstadoExcel{};
    Excel().FechaExcel = QStringLiteral("14/12/2026");
    Excel().ImprimirFechaExcel = 1;
}

// The generated project loaded and analysed into the workbook's data;
// false (the bench skipped) when the analysis did not complete.
bool DatosDelProyecto(benchmark::State& st, DatosLibroEdificacion& d) {
    Entorno();
    banco::Cargue();
    if (DatosDeProyecto(Proyecto(), Resultados(), d)) return true;
    st.SkipWithError("el análisis no se completó");
    return false;
}

void BM_LibroEdificacion(benchmark::State& st) {
    DatosLibroEdificacion d;
    if (!DatosDelProyecto(st, d)) return;
    QTemporaryDir dir;
    for (auto _ : st) {
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, Excel(), d);
        if (!libro.Guarde(dir.filePath(QStringLiteral("edificio.xlsx"))).Correcto) st.SkipWithError("no se guardó");
    }
    st.counters["ramales"] = d.NumeroRamales;
    st.counters["filas"] = d.UnidadesGasto.Filas() + d.LongitudesEquivalentes.Filas() + 2.0 * d.NumeroRamales;
    st.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_LibroEdificacion)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with someone hearing the progress, as the results screen's panel
// does: the rows of every sheet as it is built and saved, and the packing of
// the file on a thread of its own.  "avisos" counts the reports heard.
void BM_LibroEdificacionConAvance(benchmark::State& st) {
    DatosLibroEdificacion d;
    if (!DatosDelProyecto(st, d)) return;
    QTemporaryDir dir;
    qint64 avisos = 0;
    const AvisoProgreso aviso = [&avisos](qint64, qint64) { ++avisos; };
    for (auto _ : st) {
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, Excel(), d, {}, aviso);
        if (!libro.Guarde(dir.filePath(QStringLiteral("edificio.xlsx")), aviso).Correcto)
            st.SkipWithError("no se guardó");
    }
    st.counters["avisos"] = static_cast<double>(avisos) / static_cast<double>(st.iterations());
    st.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_LibroEdificacionConAvance)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the screen's button does after the dialogs: its grids read, the
// workbook built and saved.
void BM_LibroEdificacionDesdePantalla(benchmark::State& st) {
    Entorno();
    banco::Cargue();
    AnalisisRed p;
    QTemporaryDir dir;
    for (auto _ : st) {
        const DatosLibroEdificacion d = DatosDeGridsEdificacion(Proyecto(), Resultados(), *p.Spread4, *p.Spread1,
                                                                *p.Spread2, *p.Spread3, p.FilasPiezasRamal,
                                                                p.FilasConexionesRamal);
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, Excel(), d);
        if (!libro.Guarde(dir.filePath(QStringLiteral("edificio.xlsx"))).Correcto) st.SkipWithError("no se guardó");
    }
    st.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_LibroEdificacionDesdePantalla)->Unit(benchmark::kMillisecond)->Iterations(3);

using banco::RedMaxima;

void BM_LibroAcueductoMaximo(benchmark::State& st) {
    Entorno();
    const ModeloAcueducto m = RedMaxima();
    QTemporaryDir dir;
    for (auto _ : st) {
        const DatosLibroAcueducto d = DatosDeModeloAcueducto(m);
        excel::LibroExcel libro;
        ArmeLibroAcueducto(libro, Excel(), d);
        if (!libro.Guarde(dir.filePath(QStringLiteral("red.xlsx"))).Correcto) st.SkipWithError("no se guardó");
    }
    st.counters["nodos"] = m.NumeroNodosAcu;
    st.counters["tramos"] = m.NumeroTramos;
    st.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_LibroAcueductoMaximo)->Unit(benchmark::kMillisecond)->Iterations(3);


// ---- the largest project, fresh process per measure -------------------------------------------

using banco::ResidenteMB;

// The peak resident memory since the last reset (VmHWM).
double PicoDesdeMB() {
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea))
        if (linea.rfind("VmHWM:", 0) == 0) return std::stod(linea.substr(6)) / 1024.0;
    return 0;
}

void ReiniciePico() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The yardstick's copy of one sheet: its cells in order, with everything
// libxlsxwriter needs to write them.
struct CeldaPlana {
    std::uint32_t fila;
    std::uint16_t col;
    std::uint8_t clase;     // 0 blank, 1 number, 2 text
    std::uint32_t estilo;   // index into the formats
    double numero;
    std::uint32_t texto;
};
struct HojaPlana {
    std::string nombre;
    std::vector<CeldaPlana> celdas;
    std::vector<excel::Rango> uniones;
    std::vector<std::pair<int, double>> anchos;
};
// A built workbook as the yardstick writes it: its sheets' cells (rows
// 1..`filas(k, hoja)` of sheet k, columns A..Q), their styles and texts,
// kept apart from the workbook, which may go.
struct LibroPlano {
    std::vector<HojaPlana> hojas;
    std::vector<excel::Estilo> estilos;
    std::vector<QString> patrones;
    std::vector<std::string> textos;
};

LibroPlano Aplane(excel::LibroExcel& libro, const std::function<int(int, const excel::HojaExcel&)>& filas) {
    LibroPlano r;
    std::map<const excel::Estilo*, std::uint32_t> indice;
    for (int k = 1; k <= libro.CuentaHojas(); ++k) {
        const excel::HojaExcel& h = libro.Hoja(k);
        HojaPlana hp;
        hp.nombre = h.Nombre().toStdString();
        hp.uniones = h.Uniones();
        for (int c = 1; c <= 17; ++c) hp.anchos.emplace_back(c, 13.0);
        const int ultima = filas(k, h);
        for (int f = 1; f <= ultima; ++f)
            for (int c = 1; c <= 17; ++c) {
                const excel::Estilo& e = h.EstiloDe(f, c);
                const excel::Valor v = h.ValorDe(f, c);
                const bool normal = e == excel::Estilo{};
                if (normal && v.clase == excel::Valor::Clase::Vacio) continue;
                auto [it, nuevo] = indice.emplace(&e, static_cast<std::uint32_t>(r.estilos.size()));
                if (nuevo) {
                    r.estilos.push_back(e);
                    r.patrones.push_back(libro.PatronFormato(e.formato));
                }
                CeldaPlana cp{static_cast<std::uint32_t>(f - 1), static_cast<std::uint16_t>(c - 1), 0, it->second, 0, 0};
                if (v.clase == excel::Valor::Clase::Numero) {
                    cp.clase = 1;
                    cp.numero = v.numero;
                } else if (v.clase == excel::Valor::Clase::Texto) {
                    cp.clase = 2;
                    cp.texto = static_cast<std::uint32_t>(r.textos.size());
                    r.textos.push_back(v.texto.toStdString());
                }
                hp.celdas.push_back(cp);
            }
        r.hojas.push_back(std::move(hp));
    }
    return r;
}

// libxlsxwriter alone writing the flat copy in constant-memory mode.
bool EscribaPlano(const LibroPlano& p, const std::string& archivo) {
    const NumerosEnFormaC formaC;
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(archivo.c_str(), &opciones);
    if (!wb) return false;
    std::vector<lxw_format*> formatos;
    for (std::size_t i = 0; i < p.estilos.size(); ++i) formatos.push_back(excel::AgregueFormato(wb, p.estilos[i], p.patrones[i]));
    for (const HojaPlana& hp : p.hojas) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, hp.nombre.c_str());
        for (const auto& [c, ancho] : hp.anchos) worksheet_set_column(ws, c - 1, c - 1, ancho, nullptr);
        for (const excel::Rango& u : hp.uniones)
            hojaxlsx::UnaCeldas(ws, static_cast<lxw_row_t>(u.fila1 - 1), static_cast<lxw_col_t>(u.col1 - 1),
                                static_cast<lxw_row_t>(u.fila2 - 1), static_cast<lxw_col_t>(u.col2 - 1));
        for (const CeldaPlana& cp : hp.celdas) {
            lxw_format* fmt = formatos[cp.estilo];
            if (cp.clase == 1) worksheet_write_number(ws, cp.fila, cp.col, cp.numero, fmt);
            else if (cp.clase == 2) worksheet_write_string(ws, cp.fila, cp.col, p.textos[cp.texto].c_str(), fmt);
            else worksheet_write_blank(ws, cp.fila, cp.col, fmt);
        }
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

// The processor time of every thread of the process, in seconds.
double CpuProceso() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// ---- a project of long comments ------------------------------------------------------------------

// 4,000 branches, each with a comment of 32,000 characters (the longest a
// project keeps; words with blanks, numbered): its results workbook (every
// sheet and the index) built from the project's tables and saved, against
// libxlsxwriter alone writing the same cells, formats, merges and widths in
// constant-memory mode (taken from a workbook built before the clock
// starts), taken in turn, three rounds each: their medians and the ratio,
// wall and processor time (every thread), beside the machine's load
// (target: at or under 1.0x).  "caracteres_M" is the millions of
// characters of text the cells hold.
constexpr int RamalesComentados = 4000;
constexpr int LargoComentario = 32000;

void BM_LibroComentariosLargosContraLibxlsxwriter(benchmark::State& st) {
    Entorno();
    static banco::Archivo archivo(RamalesComentados, [](ModeloProyecto& m) {
        for (int i = 1; i <= m.NumeroRamales; ++i) {
            QString t;
            t.reserve(LargoComentario + 64);
            for (int k = 1; t.size() < LargoComentario; ++k)
                t += QStringLiteral("Ramal %1 tubería de cobre con su llave de paso %2. ").arg(i).arg(k);
            t.truncate(LargoComentario);
            m.ComentarioRamales(i) = t;
        }
    });
    ModeloProyecto& m = Proyecto();
    m.Archivo.Ruta = archivo.ruta;
    m.Archivo.Titulo = QStringLiteral("comentarios.plm");
    ValoresIniciales(m, Resultados());
    AbrirBaseProyecto(m);
    LeerProyecto(m);
    DatosLibroEdificacion d;
    if (!DatosDeProyecto(m, Resultados(), d)) {
        st.SkipWithError("el análisis no se completó");
        return;
    }
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("comentarios.xlsx"));
    LibroPlano plano;
    {
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, Excel(), d);
        plano = Aplane(libro, [](int, const excel::HojaExcel& h) { return std::max(h.Area().fila2, 12); });
    }
    double caracteres = 0;
    for (const std::string& t : plano.textos) caracteres += static_cast<double>(QString::fromStdString(t).size());
    // A project that did not keep its comments (its template missing, say)
    // would measure nothing of what this bench is for.
    if (caracteres < static_cast<double>(RamalesComentados) * LargoComentario) {
        st.SkipWithError("los comentarios no llegaron al libro");
        return;
    }
    const auto toma = [](const std::function<bool()>& haga) {
        const double cpu = CpuProceso();
        QElapsedTimer reloj;
        reloj.start();
        const bool bien = haga();
        return banco::Toma{static_cast<double>(reloj.nsecsElapsed()) * 1e-9, CpuProceso() - cpu, bien};
    };
    for (auto _ : st)
        if (!banco::Alterne(
                st, 3, "libxlsxwriter", [&] { return toma([&] { return EscribaPlano(plano, ruta.toStdString()); }); }, "libro",
                [&] {
                    return toma([&] {
                        excel::LibroExcel libro;
                        ArmeLibroEdificacion(libro, Excel(), d);
                        return libro.Guarde(ruta).Correcto;
                    });
                }))
            return;
    st.counters["caracteres_M"] = caracteres / 1e6;
    st.counters["rss_mb"] = PicoMemoriaMB();
}
BENCHMARK(BM_LibroComentariosLargosContraLibxlsxwriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int HijoLibro(const std::string& medida, const QString& ruta, const QString& salida) {
    ElEntorno().TextoEdicion = QStringLiteral("2024");
    Entorno();
    ModeloProyecto& m = Proyecto();
    ResultadosAnalisis& r = Resultados();
    m.Archivo.Ruta = ruta;
    m.Archivo.Titulo = QStringLiteral("grande.plm");
    ValoresIniciales(m, r);
    if (!CargueProyecto(m)) return 2;
    r.ErrorNumeracion = 0;
    if (!VerifiqueNumeracionRamales(m, r)) return 3;
    Entrada().EdicionDesdeAnalisis = 0;
    AnalisisRed p;
    if (!p.AnalisisVigente()) return 4;
    const auto datos = [&] {
        return DatosDeGridsEdificacion(m, r, *p.Spread4, *p.Spread1, *p.Spread2, *p.Spread3, p.FilasPiezasRamal,
                                       p.FilasConexionesRamal);
    };
    const double antes = ResidenteMB();
    ReiniciePico();
    QElapsedTimer reloj;
    double segundos = 0, cpu = 0;
    const auto Cpu = CpuProceso;
    if (medida == "pantalla") {
        cpu = Cpu();
        reloj.start();
        {
            qint64 avisos = 0;
            const AvisoProgreso aviso = [&avisos](qint64, qint64) { ++avisos; };
            QString etiqueta;
            const ProgresoExcel pasos = [&etiqueta](int, const QString& t) { etiqueta = t; };
            const DatosLibroEdificacion d = datos();
            excel::LibroExcel libro;
            ArmeLibroEdificacion(libro, Excel(), d, pasos, aviso);
            if (!libro.Guarde(salida, aviso).Correcto) return 5;
        }
        segundos = static_cast<double>(reloj.nsecsElapsed()) * 1e-9;
        cpu = Cpu() - cpu;
    } else {
        LibroPlano plano;
        {
            const DatosLibroEdificacion d = datos();
            excel::LibroExcel libro;
            ArmeLibroEdificacion(libro, Excel(), d);
            const int filas[] = {12, d.Predimensionado.Filas() + 11, d.UnidadesGasto.Filas() + 11,
                                 d.LongitudesEquivalentes.Filas() + 11, d.PerdidasPresiones.Filas() + 11};
            plano = Aplane(libro, [&](int k, const excel::HojaExcel&) { return filas[k - 1]; });
        }
        // The workbook is gone: the yardstick keeps only its flat copy.
        cpu = Cpu();
        reloj.start();
        if (!EscribaPlano(plano, salida.toStdString())) return 5;
        segundos = static_cast<double>(reloj.nsecsElapsed()) * 1e-9;
        cpu = Cpu() - cpu;
    }
    banco::EscribaCifras(QString::asprintf("%.6f %.1f %.1f %.1f %.6f\n", segundos, antes, PicoDesdeMB(), ResidenteMB(), cpu));
    banco::TermineHijo(0);
}

const char* programa = nullptr;

struct Medida {
    double segundos = 0, antesMB = 0, picoMB = 0, despuesMB = 0, cpu = 0;
    bool bien = false;
};

Medida EnProcesoNuevo(const char* medida) {
    Medida r;
    QTemporaryDir dir;
    const std::string ruta = banco::ProyectoGrandeLleno().ruta.toStdString();
    const std::string salida = dir.filePath(QStringLiteral("grande.xlsx")).toStdString();
    std::string texto;
    rusage uso{};
    if (!banco::EjecuteHijo(programa, {programa, "--hijo-libro", medida, ruta, salida}, texto, uso)) return r;
    const QList<QByteArray> cifras = banco::PalabrasCifras(texto);
    r.bien = banco::Cifra(cifras, 0, r.segundos) && banco::Cifra(cifras, 1, r.antesMB) && banco::Cifra(cifras, 2, r.picoMB) &&
             banco::Cifra(cifras, 3, r.despuesMB) && banco::Cifra(cifras, 4, r.cpu);
    return r;
}

void MedirGrande(benchmark::State& st, const char* medida) {
    Medida ultima;
    for (auto _ : st) {
        ultima = EnProcesoNuevo(medida);
        if (!ultima.bien) {
            st.SkipWithError("la medida no terminó bien");
            return;
        }
        st.SetIterationTime(ultima.segundos);
    }
    st.counters["antes_MB"] = ultima.antesMB;
    st.counters["pico_MB"] = ultima.picoMB;
    st.counters["pico_sobre_antes_MB"] = ultima.picoMB - ultima.antesMB;
    st.counters["retenido_MB"] = ultima.despuesMB - ultima.antesMB;
    st.counters["cpu_s"] = ultima.cpu;
}

void BM_LibroMaximoLibxlsxwriterSolo(benchmark::State& st) { MedirGrande(st, "libxlsxwriter"); }
BENCHMARK(BM_LibroMaximoLibxlsxwriterSolo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LibroMaximoDesdePantalla(benchmark::State& st) { MedirGrande(st, "pantalla"); }
BENCHMARK(BM_LibroMaximoDesdePantalla)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The yardstick and the screen's export alternated, five rounds: their
// medians, the ratio (target 1.0), wall and processor time, beside the load.
void BM_LibroMaximoContraLibxlsxwriter(benchmark::State& st) {
    constexpr int kRondas = 5;
    const auto toma = [](const char* medida) {
        const Medida r = EnProcesoNuevo(medida);
        return banco::Toma{r.segundos, r.cpu, r.bien};
    };
    for (auto _ : st)
        if (!banco::Alterne(st, kRondas, "libxlsxwriter", [&] { return toma("libxlsxwriter"); }, "pantalla",
                            [&] { return toma("pantalla"); }))
            return;
}
BENCHMARK(BM_LibroMaximoContraLibxlsxwriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 5 && std::strcmp(argv[1], "--hijo-libro") == 0) {
        QApplication app(argc, argv);
        return HijoLibro(argv[2], QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    static char ruta[4096];
    programa = "/proc/self/exe";
    if (const ssize_t n = readlink("/proc/self/exe", ruta, sizeof ruta - 1); n > 0) {
        ruta[n] = '\0';
        programa = ruta;
    }
    QApplication app(argc, argv);
    return orv::banco::CorraLosBancos(argc, argv);
}
