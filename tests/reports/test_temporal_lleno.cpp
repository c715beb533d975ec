// The workbooks and the report spreadsheet with their temporary folder full
// and the target's disk roomy.  libxlsxwriter writes a sheet's rows to a
// working file in the temporary folder, then copies it into the sheet's
// XML when it packs the workbook and closes that XML itself: a full folder
// cuts the rows, the working file goes, and the closing tags then find room
// after the cut, so the workbook reads as a zip and its sheet ends as a
// sheet does; only its rows tell.  A file size limit (RLIMIT_FSIZE, SIGXFSZ
// ignored) set while the writer gives its rows and lifted before it packs
// them cuts the working files alone, in the same way.  At every limit the
// write either fails, says so, names the temporary folder, and leaves the
// old file byte for byte; or it gives the workbook an unlimited write gives,
// part for part, as another reader (Python's zip reader) finds them.
// And the closing and the reading back of a large workbook keep the bar
// moving.
#include "LectoresExternos.h"
#include "LimiteTamano.h"
#include "PartesLibro.h"
#include "ProcesoHijo.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Textos.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/spreadsheet/IndiceExcel.h"
#include "reports/spreadsheet/LibroExcel.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace orv;

namespace {

// What a writer said: whether it wrote, and its message when it did not.
struct Dicho {
    bool escrito = false;
    QString mensaje;
};

// A report of branches, as the results report prints them: a page of rows
// of texts and numbers for each group of branches, each page with the
// picture of its kind beside its title (three kinds) when `fotos`.
reportes::Documento ReporteRamales(bool fotos, int paginas = 40) {
    std::vector<QImage> imagenes;
    for (int k = 0; k < 3; ++k) {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(qRgb(70 * (k + 1), 120, 200 - 60 * k));
        imagenes.push_back(i);
    }
    reportes::Documento d;
    d.titulo = QStringLiteral("Ramales");
    int ramal = 0;
    for (int p = 0; p < paginas; ++p) {
        reportes::Pagina pg;
        reportes::Trazo t;
        t.r = QRectF(36, 30, 150, 12);
        t.texto = QStringLiteral("Grupo %1").arg(p + 1);
        pg.trazos.push_back(t);
        if (fotos) {
            reportes::Trazo foto;
            foto.clase = reportes::Trazo::Clase::Imagen;
            foto.r = QRectF(300, 30, 40, 30);
            foto.imagen = imagenes[static_cast<std::size_t>(p % 3)];
            pg.trazos.push_back(foto);
        }
        for (int f = 0; f < 45; ++f) {
            ++ramal;
            const double y = 80 + 14 * f;
            reportes::Trazo n;
            n.r = QRectF(36, y, 60, 12);
            n.texto = QStringLiteral("Ramal %1").arg(ramal);
            pg.trazos.push_back(n);
            for (int c = 0; c < 5; ++c) {
                reportes::Trazo v;
                v.r = QRectF(110 + 80 * c, y, 70, 12);
                v.esNumero = true;
                v.valor = ramal * 1.25 + c / 8.0;
                v.patron = QStringLiteral("#,##0.00");
                v.alinea = reportes::Alineacion::Derecha;
                v.texto = QString::number(v.valor, 'f', 2);
                pg.trazos.push_back(v);
            }
        }
        d.paginas.push_back(std::move(pg));
    }
    return d;
}

// The same report with a note of its own lines at the foot of every page,
// run on over the top of the next: the sheet holds each note whole in one
// cell, its pieces told apart from rows of their own.
reportes::Documento ReporteConNotas(int paginas = 40) {
    reportes::Documento d = ReporteRamales(false, paginas);
    QStringList notas;
    for (int p = 0; p < paginas; ++p) {
        QString nota;
        for (int l = 0; l < 10; ++l) nota += QStringLiteral("Nota %1, renglón %2: llave de paso & codo <90°>\n").arg(p + 1).arg(l + 1);
        notas << nota.trimmed();
    }
    auto pieza = [&](int nota, int desde, int hasta, double y) {
        reportes::Trazo t;
        const QStringList lineas = notas[nota].split(QLatin1Char('\n'));
        t.r = QRectF(36, y, 400, 9.0 * (hasta - desde));
        t.texto = lineas.mid(desde, hasta - desde).join(QLatin1Char('\n'));
        t.fuente = notas[nota];
        return t;
    };
    for (int p = 0; p < paginas; ++p) {
        auto& trazos = d.paginas[static_cast<std::size_t>(p)].trazos;
        if (p > 0) trazos.insert(trazos.begin(), pieza(p - 1, 5, 10, 8));
        trazos.push_back(pieza(p, 0, 5, 720));
    }
    return d;
}

Dicho Exporte(const reportes::Documento& doc, const QString& destino, const AvisoProgreso& aviso) {
    try {
        reportes::ExporteDocumento(doc, reportes::SalidaHoja, destino, aviso);
        return {true, {}};
    } catch (const reportes::ErrorReporte& e) {
        return {false, e.Descripcion()};
    }
}

// A results workbook of three sheets of rows of numbers and texts.
const excel::LibroExcel& LibroResultados() {
    static const excel::LibroExcel* const libro = [] {
        auto* l = new excel::LibroExcel;
        for (const char* nombre : {"PREDIMENSIONADO", "UNIDADES DE GASTO", "PERDIDAS Y PRESIONES"}) {
            excel::HojaExcel& h = l->AgregueHoja(QString::fromLatin1(nombre));
            for (int f = 1; f <= 2500; ++f) {
                for (int c = 1; c <= 6; ++c) h.EscribaValor(f, c, excel::Valor::Numero(f * 10.0 + c / 4.0));
                h.EscribaValor(f, 7, excel::Valor::Texto(QStringLiteral("Nodo %1").arg(f)));
            }
        }
        return l;
    }();
    return *libro;
}

// A results workbook as the town's is laid out: titles merged over
// columns and rows, boxed cells, rows of their own heights, links between
// its sheets, texts that the sheet's XML escapes.
const excel::LibroExcel& LibroConUniones() {
    static const excel::LibroExcel* const libro = [] {
        auto* l = new excel::LibroExcel;
        for (const char* nombre : {"NODOS", "TUBERIAS"}) {
            excel::HojaExcel& h = l->AgregueHoja(QString::fromLatin1(nombre));
            for (int f = 1; f <= 3000; f += 6) {
                h.EscribaValor(f, 1, excel::Valor::Texto(QStringLiteral("Tramo %1 <A & B>").arg(f)));
                h.Combine(QStringLiteral("A%1:C%2").arg(f).arg(f + 1));
                h.AltoFila(f, 24);
                for (int k = f + 2; k < f + 6; ++k) {
                    for (int c = 1; c <= 5; ++c) h.EscribaValor(k, c, excel::Valor::Numero(k * 3.5 + c));
                    h.Caja(QStringLiteral("A%1:E%1").arg(k));
                }
            }
            h.Hipervinculo(QStringLiteral("G1"), QStringLiteral("'NODOS'!A1"), QStringLiteral("Ir a los nodos"));
        }
        return l;
    }();
    return *libro;
}

// A results workbook laid out to print as the results sheets print
// (ImprimaComoTabla): long labels wrapped on taller rows, its header rows
// and label columns on every page, a sheet wider than a page over pages.
const excel::LibroExcel& LibroImpreso() {
    static const excel::LibroExcel* const libro = [] {
        auto* l = new excel::LibroExcel;
        EstadoExcel estado;
        for (const char* nombre : {"TRAMOS", "NUDOS"}) {
            excel::HojaExcel& h = ColoqueHojaResultados(*l, estado, QString::fromLatin1(nombre));
            for (int c = 2; c <= 24; ++c) h.EscribaValor(3, c, excel::Valor::Texto(QStringLiteral("Columna %1 (m/s)").arg(c)));
            for (int f = 4; f <= 2500; ++f) {
                h.EscribaValor(f, 2, excel::Valor::Texto(QStringLiteral("Tramo %1 del ramal principal de la torre norte, "
                                                                        "con su válvula y su llave de paso al pie")
                                                             .arg(f)));
                for (int c = 3; c <= 24; ++c) h.EscribaValor(f, c, excel::Valor::Numero(f * 10.0 + c / 4.0));
            }
            ImprimaComoTabla(h, 3, 3, 2500, 24, {2}, 2);
        }
        return l;
    }();
    return *libro;
}

Dicho GuardeLibro(const excel::LibroExcel& libro, const QString& destino, const AvisoProgreso& aviso) {
    const excel::ResultadoGuardar r = libro.Guarde(destino, aviso);
    return {r.Correcto, r.Mensaje};
}

// A writer, and when it has given every row, by what it reports: the
// report's sheet gives its rows in the first five sevenths of its bar (the
// sections and columns, the heights, the rows; then the package), a results
// workbook reports its rows one by one up to the last.
struct Escritor {
    const char* nombre;
    std::function<Dicho(const QString& destino, const AvisoProgreso& aviso)> escriba;
    std::function<bool(qint64 hecho, qint64 total)> filasDadas;
};

bool FilasDelReporte(qint64 hecho, qint64 total) { return total > 0 && 7 * hecho >= 5 * total; }
bool FilasDelLibro(qint64 hecho, qint64 total) { return hecho >= total; }

const std::vector<Escritor>& Escritores() {
    static const std::vector<Escritor> l = {
        {"HojaDeReporteConFotos",
         [](const QString& d, const AvisoProgreso& a) {
             static const reportes::Documento doc = ReporteRamales(true);
             return Exporte(doc, d, a);
         },
         FilasDelReporte},
        {"HojaDeReporte",
         [](const QString& d, const AvisoProgreso& a) {
             static const reportes::Documento doc = ReporteRamales(false);
             return Exporte(doc, d, a);
         },
         FilasDelReporte},
        {"HojaDeReporteConNotasEnteras",
         [](const QString& d, const AvisoProgreso& a) {
             static const reportes::Documento doc = ReporteConNotas();
             return Exporte(doc, d, a);
         },
         FilasDelReporte},
        {"LibroDeResultados", [](const QString& d, const AvisoProgreso& a) { return GuardeLibro(LibroResultados(), d, a); },
         FilasDelLibro},
        {"LibroDeResultadosImpreso", [](const QString& d, const AvisoProgreso& a) { return GuardeLibro(LibroImpreso(), d, a); },
         FilasDelLibro},
        {"LibroDeResultadosConUniones", [](const QString& d, const AvisoProgreso& a) { return GuardeLibro(LibroConUniones(), d, a); },
         FilasDelLibro},
    };
    return l;
}

// The largest part of a zip, inflated, in bytes.
qint64 ParteMayor(const QString& ruta) {
    return orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"),
                            QStringLiteral("import sys, zipfile\n"
                                           "print(max(i.file_size for i in zipfile.ZipFile(sys.argv[1]).infolist()))\n"),
                            ruta})
        .trimmed()
        .toLongLong();
}

// The temporary folder, for as long as it lives.
class CarpetaTemporal {
public:
    explicit CarpetaTemporal(const QString& ruta) : antes_(qgetenv("TMPDIR")), habia_(qEnvironmentVariableIsSet("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(ruta));
    }
    ~CarpetaTemporal() {
        if (habia_) qputenv("TMPDIR", antes_);
        else qunsetenv("TMPDIR");
    }

private:
    QByteArray antes_;
    bool habia_;
};

// The rows' working file of the largest sheet of a workbook written whole
// (its rows are the bytes between the sheet's <sheetData> and
// </sheetData>): its size, and the ends of the rows a quarter, half and
// three quarters down it (a cut at a row's edge).
struct Cortes {
    qint64 filas = 0;
    std::vector<qint64> bordes;
};

Cortes CortesDe(const QString& libro) {
    static const QString guion = QStringLiteral(
        "import sys, re, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "x = max((z.read(n) for n in z.namelist() if n.startswith('xl/worksheets/sheet')), key=len)\n"
        "d = x[x.index(b'<sheetData>') + 11:x.index(b'</sheetData>')]\n"
        "fines = [m.end() for m in re.finditer(rb'</row>', d)]\n"
        "print(len(d), *(fines[len(fines) * k // 4] for k in (1, 2, 3)))\n");
    int codigo = -1;
    const QStringList dicho =
        orv::pruebas::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, libro}, &codigo).trimmed().split(QLatin1Char(' '));
    Cortes r;
    if (codigo != 0 || dicho.size() != 4) return r;
    r.filas = dicho[0].toLongLong();
    for (int k = 1; k < 4; ++k) r.bordes.push_back(dicho[k].toLongLong());
    return r;
}

// A workbook writer of the table, and a folder of the test's own.
class ConEscritor : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QTemporaryDir dir_;
};

// The file a writer replaces, holding `anterior`.
void EscribaAnterior(const QString& destino, const QByteArray& anterior) {
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(anterior);
}

class TemporalLleno : public ConEscritor {};

// The temporary folder fills while the rows are given (a file size limit
// on every file the writer makes), and has room again when they are packed:
// the library's working file of rows keeps the bytes written before the
// limit and, after them, the last buffer the C library held and the last
// row, so the sheet keeps its first rows, its last and its ends, and
// nothing between (well formed where the join falls right).  The limit runs
// from nothing to the whole working file in small steps, with cuts at a
// row's edge.
TEST_P(TemporalLleno, UnLibroCortadoEnLaCarpetaTemporalNoSeDaPorEscrito) {
    const Escritor& e = Escritores()[GetParam()];
    SCOPED_TRACE(e.nombre);
    const QString temporal = dir_.filePath(QStringLiteral("temporal"));
    const QString destinos = dir_.filePath(QStringLiteral("libros"));
    ASSERT_TRUE(QDir().mkpath(temporal) && QDir().mkpath(destinos));
    const CarpetaTemporal carpeta(temporal);

    // The workbook as an unlimited write gives it.
    const QString entero = dir_.filePath(QStringLiteral("entero.xlsx"));
    bool dadasAlguna = false;
    const Dicho libre = e.escriba(entero, [&](qint64 hecho, qint64 total) { dadasAlguna = dadasAlguna || e.filasDadas(hecho, total); });
    ASSERT_TRUE(libre.escrito) << libre.mensaje.toStdString();
    ASSERT_TRUE(dadasAlguna);
    const qint64 hoja = ParteMayor(entero);
    ASSERT_GT(hoja, 100000);
    const Cortes cortes = CortesDe(entero);
    ASSERT_GT(cortes.filas, 100000);
    ASSERT_EQ(cortes.bordes.size(), 3u);

    const QString destino = QDir(destinos).filePath(QStringLiteral("Resultados.xlsx"));
    const QByteArray anterior("libro anterior, que debe quedar como estaba");
    const QString nombrada = QStringLiteral("carpeta temporal ") + QDir::toNativeSeparators(temporal);
    // Room for none of the rows, for a part of them (in steps of 1/128 of
    // the working file, and cut at a row's edge), then for all.
    std::vector<qint64> limites = {0, 4096, hoja / 20, hoja / 4, hoja / 2, hoja * 3 / 4};
    limites.insert(limites.end(), cortes.bordes.begin(), cortes.bordes.end());
    for (int i = 1; i < 128; ++i) limites.push_back(cortes.filas * i / 128);
    limites.push_back(2 * hoja + (1 << 20));
    int escritos = 0;
    for (const qint64 limite : limites) {
        SCOPED_TRACE(limite);
        ASSERT_NO_FATAL_FAILURE(EscribaAnterior(destino, anterior));
        std::optional<pruebas::LimiteTamano> limitado;
        bool puesto = false;
        const Dicho d = e.escriba(destino, [&](qint64 hecho, qint64 total) {
            if (!puesto) {
                limitado.emplace(static_cast<rlim_t>(limite));
                puesto = limitado->Puesto();
            }
            if (e.filasDadas(hecho, total)) limitado.reset();
        });
        limitado.reset();
        ASSERT_TRUE(puesto);
        // The rows' working file cannot have been written whole.
        if (limite < cortes.filas) {
            EXPECT_FALSE(d.escrito) << "rows cut at " << limite << " of " << cortes.filas << " bytes were reported as written";
        } else if (limite > hoja) {
            EXPECT_TRUE(d.escrito) << d.mensaje.toStdString();
        }
        if (d.escrito) {
            ++escritos;
            EXPECT_EQ(orv::pruebas::PartesDistintas(entero, destino), QString());
        } else {
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), anterior);
            // Why, and the full folder named: the target had room.  The
            // limit is said where it still holds when the failure is found;
            // one lifted by then leaves the general reason.
            EXPECT_TRUE(d.mensaje.contains(TextoEscrituraIncompleta()) ||
                        d.mensaje.contains(QStringLiteral("El archivo excede el tamaño permitido.")))
                << d.mensaje.toStdString();
            EXPECT_TRUE(d.mensaje.contains(nombrada)) << d.mensaje.toStdString();
            // Every writer says that the old file was kept, in the same words.
            EXPECT_TRUE(d.mensaje.contains(ConArchivoConservado(QString(), true))) << d.mensaje.toStdString();
        }
        for (const QString& n : QDir(destinos).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(EsNombreTemporal(n)) << n.toStdString();
    }
    EXPECT_GE(escritos, 1);
}

class SinCarpetaTrabajo : public ConEscritor {};

// The entries of a folder, hidden ones included, and of the folders in it,
// a line each.
std::string Contenido(const QString& carpeta) {
    QStringList r;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(carpeta).relativeFilePath(it.next());
    r.sort();
    return r.join(QLatin1Char('\n')).toStdString();
}

// The temporary folder the user set cannot hold the private working
// folder (missing, read-only): every workbook writer refuses, names that
// folder, leaves the old file as it was and makes nothing anywhere (the
// library is never left to take the system's shared folder).  And with
// room for no more than a few KiB in any file, the refused export leaves
// nothing in its private folder, which then goes.
TEST_P(SinCarpetaTrabajo, ElLibroNoSeEscribeFueraDeLaCarpetaQueDioElUsuario) {
    const Escritor& e = Escritores()[GetParam()];
    SCOPED_TRACE(e.nombre);
    const QString destinos = dir_.filePath(QStringLiteral("libros"));
    const QString soloLectura = dir_.filePath(QStringLiteral("solo lectura"));
    const QString temporal = dir_.filePath(QStringLiteral("temporal")), otraCarpeta = dir_.filePath(QStringLiteral("otra"));
    ASSERT_TRUE(QDir().mkpath(destinos) && QDir().mkpath(soloLectura) && QDir().mkpath(temporal) && QDir().mkpath(otraCarpeta));
    const QString destino = QDir(destinos).filePath(QStringLiteral("Resultados.xlsx"));
    const QByteArray anterior("libro anterior, que debe quedar como estaba");
    ASSERT_NO_FATAL_FAILURE(EscribaAnterior(destino, anterior));
    const auto comoEstaba = [&] {
        QFile f(destino);
        return f.open(QIODevice::ReadOnly) && f.readAll() == anterior;
    };
    const std::string antes = Contenido(dir_.path());
    // The reply of a writer as a text: "escrito", or its message.
    const auto escriba = [&] {
        const Dicho d = e.escriba(destino, {});
        return d.escrito ? QStringLiteral("escrito") : d.mensaje;
    };
    const QString falta = dir_.filePath(QStringLiteral("no existe"));
    struct Caso {
        const char* que;
        QString carpeta;
        bool soloLectura;
    } casos[] = {{"missing", falta, false}, {"read-only", soloLectura, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QString dicho;
        {
            const CarpetaTemporal carpeta(c.carpeta);
            if (c.soloLectura) {
                const std::optional<QString> enHijo = pruebas::ConCarpetaSoloLectura(c.carpeta, escriba);
                if (!enHijo) GTEST_SKIP() << "no mount namespace for a read-only folder";
                dicho = *enHijo;
            } else {
                dicho = escriba();
            }
        }
        EXPECT_TRUE(dicho.contains(QStringLiteral("No se pudo crear la carpeta de trabajo en la carpeta temporal ") +
                                   QDir::toNativeSeparators(c.carpeta)))
            << dicho.toStdString();
        EXPECT_TRUE(dicho.contains(ConArchivoConservado(QString(), true))) << dicho.toStdString();
        EXPECT_TRUE(comoEstaba());
        EXPECT_EQ(Contenido(dir_.path()), antes);
    }

    // A few KiB at most in any file: refused, nothing left behind.
    for (const rlim_t limite : {0, 1024, 4096, 8192, 12288, 16384, 20480, 24576, 28672}) {
        SCOPED_TRACE(limite);
        Dicho d;
        {
            const CarpetaTemporal carpeta(temporal);
            std::optional<pruebas::LimiteTamano> limitado(limite);
            ASSERT_TRUE(limitado->Puesto());
            d = e.escriba(destino, {});
            limitado.reset();
            EXPECT_FALSE(d.escrito);
            EXPECT_TRUE(comoEstaba());
            // The run's private folder holds nothing of the export.
            const QString privada = CarpetaTrabajoPrivada();
            ASSERT_FALSE(privada.isEmpty());
            EXPECT_EQ(Contenido(privada), "");
        }
        // Another temporary folder taken: this one's private folder goes.
        const CarpetaTemporal otra(otraCarpeta);
        EXPECT_FALSE(CarpetaTrabajoPrivada().isEmpty());
        EXPECT_EQ(Contenido(temporal), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Escritores, SinCarpetaTrabajo, ::testing::Range<size_t>(0, Escritores().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return std::string(Escritores()[i.param].nombre); });

INSTANTIATE_TEST_SUITE_P(Escritores, TemporalLleno, ::testing::Range<size_t>(0, Escritores().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return std::string(Escritores()[i.param].nombre); });

}  // namespace

namespace {

// Every report a writer makes: when, from which thread, what it said.
struct Oido {
    std::chrono::steady_clock::time_point cuando;
    std::thread::id hilo;
    std::pair<qint64, qint64> dicho;
};

}  // namespace

// The closing of a large workbook and its reading back take seconds: the
// bar hears from the calling thread (whose window paints between reports)
// at least once a second from its first report to the writer's return, the
// packing included; and it never goes back while it measures.
TEST(LibroConAvance, LaBarraNoSeDetieneMientrasSeCierraYSeRevisa) {
    QTemporaryDir dir;
    const reportes::Documento grande = ReporteRamales(true, 2400);
    excel::LibroExcel libro;
    for (const char* nombre : {"PREDIMENSIONADO", "PERDIDAS Y PRESIONES"}) {
        excel::HojaExcel& h = libro.AgregueHoja(QString::fromLatin1(nombre));
        for (int f = 1; f <= 60000; ++f) {
            for (int c = 1; c <= 8; ++c) h.EscribaValor(f, c, excel::Valor::Numero(f * 10.0 + c / 4.0));
            h.EscribaValor(f, 9, excel::Valor::Texto(QStringLiteral("Nodo %1").arg(f)));
        }
    }
    const std::vector<std::pair<const char*, std::function<Dicho(const QString&, const AvisoProgreso&)>>> casos = {
        {"report", [&](const QString& d, const AvisoProgreso& a) { return Exporte(grande, d, a); }},
        {"results", [&](const QString& d, const AvisoProgreso& a) { return GuardeLibro(libro, d, a); }},
    };
    for (const auto& [que, escriba] : casos) {
        SCOPED_TRACE(que);
        std::vector<Oido> oidos;
        const Dicho d = escriba(dir.filePath(QStringLiteral("libro.xlsx")), [&oidos](qint64 hecho, qint64 total) {
            oidos.push_back({std::chrono::steady_clock::now(), std::this_thread::get_id(), {hecho, total}});
        });
        const auto fin = std::chrono::steady_clock::now();
        ASSERT_TRUE(d.escrito) << d.mensaje.toStdString();
        ASSERT_FALSE(oidos.empty());
        oidos.push_back({fin, std::this_thread::get_id(), oidos.back().dicho});
        double quieto = 0;
        double previo = -1;
        for (std::size_t i = 0; i < oidos.size(); ++i) {
            EXPECT_EQ(oidos[i].hilo, std::this_thread::get_id());
            if (i > 0) quieto = std::max(quieto, std::chrono::duration<double>(oidos[i].cuando - oidos[i - 1].cuando).count());
            const auto [hecho, total] = oidos[i].dicho;
            if (total > 0) {
                const double v = static_cast<double>(hecho) / static_cast<double>(total);
                EXPECT_GE(v, previo) << i;
                previo = v;
            }
        }
        EXPECT_LT(quieto, 1.0) << "the bar stood still for " << quieto << " s";
    }
}
