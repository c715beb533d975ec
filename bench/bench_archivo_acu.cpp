// bench_archivo_acu.cpp — open and save of the largest town network the file
// takes (16,385 nodes, 32,512 tramos), each beside its yardstick timed in the
// same run:
//   - open: LeerProyectoAcueducto against a plain sqlite3 C-API read of the
//     same rows, every column of every row of the three tables;
//   - save: SalvarProyectoAcueducto against SQLite's own bulk rewrite of the
//     same rows (one transaction, the tables emptied, one prepared INSERT per
//     table stepped once per row with its values bound).
// The open is also set beside the sqlite3 shell reading the same rows (its
// output thrown away), when the shell is installed.
// Compare each pair by the ratio of their times.  The last three benches
// take each pair in turn, round after round, and give the ratio of their
// medians (RazonBanco.h): the open beside the shell's read, the save beside
// the shell running the same rewrite as SQL text, and the save beside the
// C-API rewrite.  One more takes the open as the first of a sitting, in a
// fresh process, beside the shell's read.
#include "ProcesoNuevo.h"
#include "RazonBanco.h"
#include "RedMaxima.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "platform/Entorno.h"

#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace orv;

namespace {

struct Red {
    QTemporaryDir dir;
    QString archivo;
    ModeloAcueducto modelo;
    Red() {
        QDir(dir.path()).mkpath(QStringLiteral("Trabajo"));
        ElEntorno().DirectorioDatos = dir.path();
        modelo = banco::RedMaxima();
        archivo = dir.filePath(QStringLiteral("maxima.acu"));
        if (!QFile::copy(QStringLiteral(ORV_PROGRAM_DIR "/Imagen/Malla.orv"), archivo)) std::abort();
        QFile(archivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        modelo.Archivo.Ruta = archivo;
        if (!SalvarProyectoAcueducto(modelo).Correcto) std::abort();
    }
};

Red& LaRed() {
    static Red r;
    return r;
}

sqlite3* AbrirSqlite(const QString& ruta) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
    return db;
}

// Every column of every row, each read in its own type.
long long LeaTabla(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
    long long suma = 0;
    const int columnas = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < columnas; ++c) switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: suma += sqlite3_column_int64(s, c); break;
            case SQLITE_FLOAT: suma += static_cast<long long>(sqlite3_column_double(s, c)); break;
            case SQLITE_TEXT:
                suma += sqlite3_column_text(s, c)[0];
                suma += sqlite3_column_bytes(s, c);
                break;
            default: break;
            }
    sqlite3_finalize(s);
    return suma;
}

void BM_AnclaLecturaSqlite(benchmark::State& st) {
    Red& r = LaRed();
    for (auto _ : st) {
        sqlite3* db = AbrirSqlite(r.archivo);
        long long suma = LeaTabla(db, "SELECT * FROM Generales");
        suma += LeaTabla(db, "SELECT * FROM Tramos");
        suma += LeaTabla(db, "SELECT * FROM Nodos");
        sqlite3_close(db);
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(BM_AnclaLecturaSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AnclaShellSqlite3(benchmark::State& st) {
    Red& r = LaRed();
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        st.SkipWithError("no sqlite3 shell");
        return;
    }
    const QStringList lectura = {r.archivo, QStringLiteral("SELECT * FROM Generales; SELECT * FROM Tramos; SELECT * FROM Nodos;")};
    for (auto _ : st) {
        const banco::Toma t = banco::TomePrograma(shell, lectura);
        if (!t.bien) {
            st.SkipWithError("the shell failed");
            return;
        }
        st.SetIterationTime(t.segundos);
    }
}
BENCHMARK(BM_AnclaShellSqlite3)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_LeerProyectoAcueducto(benchmark::State& st) {
    Red& r = LaRed();
    for (auto _ : st) {
        st.PauseTiming();
        ModeloAcueducto m;
        m.Archivo.Ruta = r.archivo;
        st.ResumeTiming();
        const ResultadoArchivo res = LeerProyectoAcueducto(m);
        if (!res.Correcto || m.NumeroTramos != r.modelo.NumeroTramos) st.SkipWithError("the network did not load whole");
        st.PauseTiming();
        m = ModeloAcueducto{};   // freeing the model is not timed
        st.ResumeTiming();
    }
}
BENCHMARK(BM_LeerProyectoAcueducto)->Unit(benchmark::kMillisecond)->Iterations(5);

// SQLite's own bulk rewrite of the network's rows through the C API.
struct Reescritura {
    std::vector<std::string> inicio, fin, nodos;
    explicit Reescritura(const ModeloAcueducto& m) {
        for (int i = 1; i <= m.NumeroTramos; ++i) {
            inicio.push_back(m.InicioTramo[i].toStdString());
            fin.push_back(m.FinalTramo[i].toStdString());
        }
        for (int k = 1; k <= m.NumeroNodosAcu; ++k) nodos.push_back(m.NombreNodoAcu[k].toStdString());
    }
    void operator()(const QString& archivo, const ModeloAcueducto& m) const {
        sqlite3* db = AbrirSqlite(archivo);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const char* sql : {"DELETE FROM Generales", "DELETE FROM Tramos", "DELETE FROM Nodos"})
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_exec(db,
                     "INSERT INTO Generales (Proyecto, Ubicacion, Calculista, Fecha, Comentario, OpcionConsumo, "
                     "OpcionDiametro, C, CasoPorcentaje, DeltaPorcentaje, FactorQMax, FactorIncendio, "
                     "LitrosIncendio, NumeroTramos) VALUES ('Red máxima', '', '', '15/12/2026', '', 1, 2, 100, 1, 5, "
                     "2.5, 1.8, 16, 32512)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Tramos (Numero, Inicio, Final, Longitud, Diametro, CoeficienteC, Demanda) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           -1, &s, nullptr);
        for (int i = 1; i <= m.NumeroTramos; ++i) {
            const std::string& a = inicio[std::size_t(i) - 1];
            const std::string& b = fin[std::size_t(i) - 1];
            sqlite3_bind_int(s, 1, i);
            sqlite3_bind_text(s, 2, a.data(), int(a.size()), SQLITE_STATIC);
            sqlite3_bind_text(s, 3, b.data(), int(b.size()), SQLITE_STATIC);
            sqlite3_bind_double(s, 4, m.LongitudTramo[i]);
            sqlite3_bind_double(s, 5, m.DiametroTramo[i]);
            sqlite3_bind_int(s, 6, m.CoeficienteCTramo[i]);
            sqlite3_bind_double(s, 7, m.DemandaTramo[i]);
            if (sqlite3_step(s) != SQLITE_DONE) std::abort();
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db,
                           "INSERT INTO Nodos (Numero, Nodos, ConsumoMedio, CotaTerreno, CotaBombaEstanque) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)",
                           -1, &s, nullptr);
        for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
            const std::string& n = nodos[std::size_t(k) - 1];
            sqlite3_bind_int(s, 1, k);
            sqlite3_bind_text(s, 2, n.data(), int(n.size()), SQLITE_STATIC);
            sqlite3_bind_double(s, 3, m.ConsumoMedioNodo[k]);
            sqlite3_bind_double(s, 4, m.CotaTerrenoNodo[k]);
            sqlite3_bind_double(s, 5, m.CotaBombaEstanqueNodo[k]);
            if (sqlite3_step(s) != SQLITE_DONE) std::abort();
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_close(db);
    }
};

void BM_AnclaReescrituraSqlite(benchmark::State& st) {
    Red& r = LaRed();
    const Reescritura reescriba(r.modelo);
    for (auto _ : st) reescriba(r.archivo, r.modelo);
}
BENCHMARK(BM_AnclaReescrituraSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SalvarProyectoAcueducto(benchmark::State& st) {
    Red& r = LaRed();
    ModeloAcueducto m = r.modelo;
    for (auto _ : st) {
        const ResultadoArchivo res = SalvarProyectoAcueducto(m);
        if (!res.Correcto) st.SkipWithError(res.Mensaje.toUtf8().constData());
    }
}
BENCHMARK(BM_SalvarProyectoAcueducto)->Unit(benchmark::kMillisecond)->Iterations(5);

const QStringList& LecturaShell(const Red& r) {
    static const QStringList l = {r.archivo,
                                  QStringLiteral("SELECT * FROM Generales; SELECT * FROM Tramos; SELECT * FROM Nodos;")};
    return l;
}

// The same rewrite as SQL text for the shell: one transaction, the tables
// emptied, one INSERT per row with its values written out.
QString GuionReescritura(const Red& r) {
    const ModeloAcueducto& m = r.modelo;
    QString sql = QStringLiteral("BEGIN;\nDELETE FROM Generales;\nDELETE FROM Tramos;\nDELETE FROM Nodos;\n"
                                 "INSERT INTO Generales (Proyecto, Ubicacion, Calculista, Fecha, Comentario, OpcionConsumo, "
                                 "OpcionDiametro, C, CasoPorcentaje, DeltaPorcentaje, FactorQMax, FactorIncendio, "
                                 "LitrosIncendio, NumeroTramos) VALUES ('Red máxima', '', '', '15/12/2026', '', 1, 2, 100, 1, 5, "
                                 "2.5, 1.8, 16, 32512);\n");
    auto texto = [](const QString& t) { return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    auto numero = [](double v) { return QString::number(v, 'g', 17); };
    for (int i = 1; i <= m.NumeroTramos; ++i)
        sql += QStringLiteral("INSERT INTO Tramos VALUES (%1, %2, %3, %4, %5, %6, %7);\n")
                   .arg(i)
                   .arg(texto(m.InicioTramo[i]), texto(m.FinalTramo[i]), numero(m.LongitudTramo[i]), numero(m.DiametroTramo[i]))
                   .arg(m.CoeficienteCTramo[i])
                   .arg(numero(m.DemandaTramo[i]));
    for (int k = 1; k <= m.NumeroNodosAcu; ++k)
        sql += QStringLiteral("INSERT INTO Nodos VALUES (%1, %2, %3, %4, %5);\n")
                   .arg(k)
                   .arg(texto(m.NombreNodoAcu[k]), numero(m.ConsumoMedioNodo[k]), numero(m.CotaTerrenoNodo[k]),
                        numero(m.CotaBombaEstanqueNodo[k]));
    return sql + QStringLiteral("COMMIT;\n");
}

// A copy of the network's file for a yardstick that writes.
QString CopiaAncla(const Red& r) {
    const QString copia = r.dir.filePath(QStringLiteral("ancla.acu"));
    QFile::remove(copia);
    if (!QFile::copy(r.archivo, copia)) std::abort();
    QFile(copia).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return copia;
}

QString Shell() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }

void BM_AbrirFrenteAlShell(benchmark::State& st) {
    Red& r = LaRed();
    if (Shell().isEmpty()) {
        st.SkipWithError("no sqlite3 shell");
        return;
    }
    for (auto _ : st)
        banco::Alterne(
            st, 9, "shell", [&] { return banco::TomePrograma(Shell(), LecturaShell(r)); }, "abrir",
            [&] {
                ModeloAcueducto m;
                m.Archivo.Ruta = r.archivo;
                const banco::Toma t = banco::TomeAqui([&] {
                    const ResultadoArchivo res = LeerProyectoAcueducto(m);
                    return res.Correcto && m.NumeroTramos == r.modelo.NumeroTramos;
                });
                return t;   // freeing the model is not timed
            });
}
BENCHMARK(BM_AbrirFrenteAlShell)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_SalvarFrenteAlShell(benchmark::State& st) {
    Red& r = LaRed();
    if (Shell().isEmpty()) {
        st.SkipWithError("no sqlite3 shell");
        return;
    }
    QFile guion(r.dir.filePath(QStringLiteral("reescritura.sql")));
    if (!guion.open(QIODevice::WriteOnly) || guion.write(GuionReescritura(r).toUtf8()) < 0) std::abort();
    guion.close();
    // The shell rewrites a copy: the network's own file stays the program's.
    const QString copia = CopiaAncla(r);
    const QStringList argumentos = {copia, QStringLiteral(".read ") + guion.fileName()};
    ModeloAcueducto m = r.modelo;
    for (auto _ : st)
        banco::Alterne(
            st, 9, "shell", [&] { return banco::TomePrograma(Shell(), argumentos); }, "salvar",
            [&] { return banco::TomeAqui([&] { return SalvarProyectoAcueducto(m).Correcto; }); });
}
BENCHMARK(BM_SalvarFrenteAlShell)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_SalvarFrenteAlC(benchmark::State& st) {
    Red& r = LaRed();
    const Reescritura reescriba(r.modelo);
    const QString copia = CopiaAncla(r);
    ModeloAcueducto m = r.modelo;
    for (auto _ : st)
        banco::Alterne(
            st, 9, "capi", [&] { return banco::TomeAqui([&] { reescriba(copia, r.modelo); return true; }); }, "salvar",
            [&] { return banco::TomeAqui([&] { return SalvarProyectoAcueducto(m).Correcto; }); });
}
BENCHMARK(BM_SalvarFrenteAlC)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The open as a user's first of the sitting: a fresh process of this bench
// opens the network once and tells the time of its open (what it took to
// start is not counted), beside the shell's whole read, in turn.
void BM_PrimeraAperturaFrenteAlShell(benchmark::State& st) {
    Red& r = LaRed();
    if (Shell().isEmpty()) {
        st.SkipWithError("no sqlite3 shell");
        return;
    }
    const std::string yo = std::filesystem::canonical("/proc/self/exe").string();
    const std::vector<std::string> argumentos = {yo, "--hijo", "abrir", r.dir.path().toStdString(), r.archivo.toStdString()};
    for (auto _ : st)
        banco::Alterne(
            st, 9, "shell", [&] { return banco::TomePrograma(Shell(), LecturaShell(r)); }, "abrir",
            [&] {
                banco::Toma t;
                std::string salida;
                rusage uso{};
                if (!banco::EjecuteHijo(yo.c_str(), argumentos, salida, uso)) return t;
                const QList<QByteArray> cifras = banco::PalabrasCifras(salida);
                t.bien = banco::Cifra(cifras, 0, t.segundos) && banco::Cifra(cifras, 1, t.cpu);
                return t;
            });
}
BENCHMARK(BM_PrimeraAperturaFrenteAlShell)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The child of BM_PrimeraAperturaFrenteAlShell: the data folder and the
// network's file; writes the open's wall and processor seconds.
[[noreturn]] void AbraComoHijo(const char* datos, const char* archivo) {
    ElEntorno().DirectorioDatos = QString::fromLocal8Bit(datos);
    ModeloAcueducto m;
    m.Archivo.Ruta = QString::fromLocal8Bit(archivo);
    const banco::Toma t = banco::TomeAqui([&] { return LeerProyectoAcueducto(m).Correcto && m.NumeroTramos > 0; });
    banco::EscribaCifras(QString::asprintf("%.9f %.9f\n", t.segundos, t.cpu));
    banco::TermineHijo(t.bien ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--hijo") == 0 && std::strcmp(argv[2], "abrir") == 0)
        AbraComoHijo(argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
