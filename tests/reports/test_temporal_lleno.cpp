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
// every row read back by another reader (openpyxl).
#include "LectoresExternos.h"
#include "LimiteTamano.h"

#include "platform/ArchivosTemporales.h"
#include "reports/motor/ErrorReporte.h"
#include "reports/motor/Exportacion.h"
#include "reports/spreadsheet/LibroExcel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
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
reportes::Documento ReporteRamales(bool fotos) {
    std::vector<QImage> imagenes;
    for (int k = 0; k < 3; ++k) {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(qRgb(70 * (k + 1), 120, 200 - 60 * k));
        imagenes.push_back(i);
    }
    reportes::Documento d;
    d.titulo = QStringLiteral("Ramales");
    int ramal = 0;
    for (int p = 0; p < 40; ++p) {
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

Dicho GuardeLibro(const QString& destino, const AvisoProgreso& aviso) {
    const excel::ResultadoGuardar r = LibroResultados().Guarde(destino, aviso);
    return {r.Correcto, r.Mensaje};
}

struct Escritor {
    const char* nombre;
    std::function<Dicho(const QString& destino, const AvisoProgreso& aviso)> escriba;
};

const std::vector<Escritor>& Escritores() {
    static const std::vector<Escritor> l = {
        {"HojaDeReporteConFotos",
         [](const QString& d, const AvisoProgreso& a) {
             static const reportes::Documento doc = ReporteRamales(true);
             return Exporte(doc, d, a);
         }},
        {"HojaDeReporte",
         [](const QString& d, const AvisoProgreso& a) {
             static const reportes::Documento doc = ReporteRamales(false);
             return Exporte(doc, d, a);
         }},
        {"LibroDeResultados", GuardeLibro},
    };
    return l;
}

// The progress a writer reports, repeats left out.
struct Avance {
    std::vector<std::pair<qint64, qint64>> dichos;
    AvisoProgreso Oido() {
        return [this](qint64 hecho, qint64 total) {
            if (dichos.empty() || dichos.back() != std::pair{hecho, total}) dichos.emplace_back(hecho, total);
        };
    }
};

// Every sheet of a workbook as another reader finds it: its name, its last
// row and a digest of every value, row by row.
QString Contenido(const QString& ruta) {
    static const QString guion = QStringLiteral(
        "import sys, hashlib, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1], read_only=True)\n"
        "for ws in wb.worksheets:\n"
        "    h = hashlib.sha256()\n"
        "    ultima = 0\n"
        "    for fila in ws.iter_rows():\n"
        "        valores = [c.value for c in fila]\n"
        "        if any(v is not None for v in valores):\n"
        "            ultima = fila[0].row\n"
        "            h.update(repr((ultima, valores)).encode())\n"
        "    print(ws.title, ultima, h.hexdigest())\n");
    int codigo = -1;
    const QString salida = prueba::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, ruta}, &codigo);
    return codigo == 0 ? salida : QStringLiteral("(unreadable)");
}

// The largest part of a zip, inflated, in bytes.
qint64 ParteMayor(const QString& ruta) {
    return prueba::Ejecute(QStringLiteral("/usr/bin/python3"),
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

class TemporalLleno : public ::testing::TestWithParam<size_t> {};

TEST_P(TemporalLleno, UnLibroCortadoEnLaCarpetaTemporalNoSeDaPorEscrito) {
    const Escritor& e = Escritores()[GetParam()];
    SCOPED_TRACE(e.nombre);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString temporal = dir.filePath(QStringLiteral("temporal"));
    const QString destinos = dir.filePath(QStringLiteral("libros"));
    ASSERT_TRUE(QDir().mkpath(temporal) && QDir().mkpath(destinos));
    const CarpetaTemporal carpeta(temporal);

    // The workbook as an unlimited write gives it; and what the writer
    // reports once its rows are given and before it packs them (its report
    // before its last one).
    const QString entero = dir.filePath(QStringLiteral("entero.xlsx"));
    Avance avance;
    const Dicho libre = e.escriba(entero, avance.Oido());
    ASSERT_TRUE(libre.escrito) << libre.mensaje.toStdString();
    ASSERT_GE(avance.dichos.size(), 3u);
    const std::pair<qint64, qint64> dadas = avance.dichos[avance.dichos.size() - 2];
    const qint64 hoja = ParteMayor(entero);
    const QString esperado = Contenido(entero);
    ASSERT_GT(hoja, 100000);

    const QString destino = QDir(destinos).filePath(QStringLiteral("Resultados.xlsx"));
    const QByteArray anterior("libro anterior, que debe quedar como estaba");
    const QString nombrada = QStringLiteral("carpeta temporal ") + QDir::toNativeSeparators(temporal);
    // Room for a part of the rows, then for all.
    const qint64 limites[] = {hoja / 20, hoja / 4, hoja / 2, hoja * 3 / 4, 2 * hoja + (1 << 20)};
    for (const qint64 limite : limites) {
        SCOPED_TRACE(limite);
        {
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(anterior);
        }
        std::optional<pruebas::LimiteTamano> limitado;
        bool puesto = false;
        const Dicho d = e.escriba(destino, [&](qint64 hecho, qint64 total) {
            if (!puesto) {
                limitado.emplace(static_cast<rlim_t>(limite));
                puesto = limitado->Puesto();
            }
            if (std::pair{hecho, total} == dadas) limitado.reset();
        });
        limitado.reset();
        ASSERT_TRUE(puesto);
        // The rows' working file cannot have been written whole.
        if (limite < hoja) {
            EXPECT_FALSE(d.escrito) << "rows cut at " << limite << " of " << hoja << " bytes were reported as written";
        } else {
            EXPECT_TRUE(d.escrito) << d.mensaje.toStdString();
        }
        if (d.escrito) {
            EXPECT_EQ(Contenido(destino), esperado);
        } else {
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), anterior);
            // The general reason, and the full folder named: the target had room.
            EXPECT_TRUE(d.mensaje.contains(TextoEscrituraIncompleta())) << d.mensaje.toStdString();
            EXPECT_TRUE(d.mensaje.contains(nombrada)) << d.mensaje.toStdString();
        }
        for (const QString& n : QDir(destinos).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(EsNombreTemporal(n)) << n.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Escritores, TemporalLleno, ::testing::Range<size_t>(0, Escritores().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return std::string(Escritores()[i.param].nombre); });

}  // namespace
