// Every number of the report spreadsheet shows in LibreOffice Calc as the
// PDF prints it: each report of the example projects and networks (the
// results reports, the project data, the town results of each demand case
// and the town data), and a small report of values a hair below a half
// (1.531 x 2.5), written to PDF and to the workbook, the workbooks printed
// by LibreOffice and every decimal read back by pdftotext.  The two results
// workbooks show the numbers the results screens show.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"
#include "NumerosImpresos.h"
#include "ReportesDeEjemplos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Plantilla.h"
#include "reports/motor/Reporte.h"
#include "reports/spreadsheet/EstadoExcel.h"
#include "reports/spreadsheet/LibroAcueducto.h"
#include "reports/spreadsheet/LibroEdificacion.h"
#include "reports/spreadsheet/LibroExcel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace orv;
using namespace orv::reportes;

namespace {

using orv::pruebas::Cuenta, orv::pruebas::Decimales, orv::pruebas::Muestra, orv::pruebas::NumerosDelCuerpo;

// One report written to PDF and to the spreadsheet.
struct Exportado {
    QString nombre, pdf, hoja;
    Cuenta cuerpo;   // the numbers of its fields
};

class NumerosComoElPdf : public orv::pruebas::ReportesImpresos {
protected:
    NumerosComoElPdf() : ReportesImpresos({"Trabajo", "pdf", "hojas", "calc", "perfil", "Redes", "Proyectos"}, true) {}

    // The report written to PDF and to the spreadsheet, kept for the check.
    void Exporte(const QString& nombre, Reporte& r) {
        Exportado e;
        e.nombre = nombre;
        e.pdf = dir_.Ruta(QStringLiteral("pdf/") + nombre + QStringLiteral(".pdf"));
        e.hoja = dir_.Ruta(QStringLiteral("hojas/") + nombre + QStringLiteral(".xlsx"));
        r.Exportar(SalidaPdf, e.pdf);
        r.Exportar(SalidaHoja, e.hoja);
        e.cuerpo = NumerosDelCuerpo(r.Paginas());
        exportados_.push_back(e);
    }

    // Every workbook printed by Calc in one run; each number the PDF's
    // fields print is printed by Calc as often, and Calc prints no number
    // the PDF does not.
    void CompruebeConCalc() {
        QStringList hojas;
        for (const Exportado& e : exportados_) hojas << e.hoja;
        const QStringList impresos = orv::pruebas::ConviertaVariosConLibreOffice(soffice_, hojas, dir_.Ruta(QStringLiteral("calc")),
                                                                          dir_.Ruta(QStringLiteral("perfil")));
        int numeros = 0;
        for (std::size_t i = 0; i < exportados_.size(); ++i) {
            const Exportado& e = exportados_[i];
            SCOPED_TRACE(e.nombre.toStdString());
            ASSERT_TRUE(QFileInfo::exists(impresos[static_cast<int>(i)])) << "LibreOffice no convirtió " << e.hoja.toStdString();
            const Cuenta pdf = Decimales(orv::pruebas::TextoPdf(e.pdf));
            const Cuenta calc = Decimales(orv::pruebas::TextoPdf(impresos[static_cast<int>(i)]));
            Cuenta faltan, sobran;
            for (const auto& [n, k] : e.cuerpo) {
                numeros += k;
                const auto en = [&n](const Cuenta& c) { const auto it = c.find(n); return it == c.end() ? 0 : it->second; };
                EXPECT_GE(en(pdf), k) << n.toStdString() << " no está en el PDF";
                if (en(calc) < k) faltan[n] = k - en(calc);
            }
            for (const auto& [n, k] : calc)
                if (!pdf.count(n)) sobran[n] = k;
            EXPECT_TRUE(faltan.empty()) << "Calc no muestra como el PDF: " << Muestra(faltan).toStdString();
            EXPECT_TRUE(sobran.empty()) << "Calc muestra lo que el PDF no imprime: " << Muestra(sobran).toStdString();
        }
        EXPECT_GT(numeros, 0);
    }

    std::vector<Exportado> exportados_;
};

// Values a hair below a half of their last decimal (1.531 x 2.5 is
// 3.8274999999999997, the report prints 3,827), negatives, and a field
// without a pattern (a fraction printed with 2 decimals) in a small report.
TEST_F(NumerosComoElPdf, UnValorJuntoAUnaMitadSeMuestraComoElPdf) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la hoja no se lee.";
    const QString base = dir_.Ruta(QStringLiteral("Trabajo/mitades.mdb"));
    {
        QFile f(base);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Conexion c;
    ASSERT_TRUE(c.Abrir(base));
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("CREATE TABLE Filas (Numero INTEGER, Demanda REAL, Libre REAL)")));
    const double valores[] = {1.531 * 2.5, 0.573 * 2.5, 1.347 * 2.5, -(1.531 * 2.5), 1234.5645, 0.0004999, 2.675};
    int n = 0;
    for (double v : valores) ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Filas VALUES (?1, ?2, ?3)"), {++n, v, v / 10}));
    c.Cerrar();
    const QString plantilla = QStringLiteral(
        "reporte titulo=\"Mitades\" orientacion=vertical\n"
        "tabla Filas orden=Numero\n"
        "cabecera alto=14\n"
        "texto x=0 w=60 h=14 negrita | Número\n"
        "texto x=60 w=120 h=14 negrita alinea=derecha | Demanda (l/s)\n"
        "texto x=180 w=120 h=14 negrita alinea=derecha | Libre\n"
        "detalle alto=12\n"
        "texto x=0 w=60 h=12 | {Numero}\n"
        "texto x=60 w=120 h=12 alinea=derecha | {Demanda:#,##0.000}\n"
        "texto x=180 w=120 h=12 alinea=derecha | {Libre}\n"
        "fin\n");
    Reporte r(Plantilla::LeerTexto(plantilla, QStringLiteral("Mitades.rpt"), QString()));
    r.UbicarTablas(base);
    Exporte(QStringLiteral("mitades"), r);
    // The report prints the values as RoundOrv rounds them.
    const Cuenta cuerpo = exportados_.back().cuerpo;
    for (const char* s : {"3,827", "1,432", "3,367", "-3,827", "1.234,565", "0,000", "2,675", "0,38", "0,14", "0,27"})
        EXPECT_TRUE(cuerpo.count(QString::fromUtf8(s))) << s << ": " << Muestra(cuerpo).toStdString();
    CompruebeConCalc();
}

// Every report of the example projects and networks.
TEST_F(NumerosComoElPdf, CadaReporteDeLosEjemplosYLasRedesSeMuestraComoElPdf) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la hoja no se lee.";
    const QString trabajo = dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb"));
    const QString datos = dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb"));
    const QString resultados = dir_.Copie(QStringLiteral("Resultados.orv"), QStringLiteral("Trabajo/Resultados.mdb"));
    const QString datosRed = dir_.Copie(QStringLiteral("Malla.orv"), QStringLiteral("Trabajo/Datos.mdb"));
    const auto exporte = [this](const QString& nombre, Reporte& r) { Exporte(nombre, r); };
    int k = 0;
    for (const char* ejemplo : orv::pruebas::EjemplosEdificio) {
        const QString proyecto =
            dir_.Copie(QString::fromUtf8(ejemplo) + QStringLiteral(".orv"), QStringLiteral("Proyectos/%1.plm").arg(++k));
        orv::pruebas::ReportesEdificio(proyecto, trabajo, datos, QStringLiteral("edificio%1").arg(k), exporte);
    }
    bool tieneElCaso = false;
    for (const char* red : orv::pruebas::RedesEjemplo) {
        const QString archivo = dir_.Copie(QString::fromUtf8(red) + QStringLiteral(".orv"), QStringLiteral("Redes/%1.acu").arg(QString::fromUtf8(red)));
        orv::pruebas::ReportesRed(archivo, resultados, datosRed, QString::fromUtf8(red), exporte);
    }
    // Maturín's maximum case holds the value of the fault: B2's demand,
    // 1.531 x 2.5.
    for (const Exportado& e : exportados_)
        if (e.nombre == QStringLiteral("Maturin-caso2-ResultadosNodos")) tieneElCaso = e.cuerpo.count(QStringLiteral("3,827")) > 0;
    EXPECT_TRUE(tieneElCaso);
    CompruebeConCalc();
}

// The two results workbooks, printed by Calc, show every number as the
// results screens show it.
TEST_F(NumerosComoElPdf, LosLibrosDeResultadosSeMuestranComoLaPantalla) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: los libros no se leen.";
    const QString trabajo = dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb"));
    const QString datos = dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb"));
    struct Libro {
        QString ruta;
        std::set<QString> pantalla;   // the decimals the screen shows, its heading's too
    };
    std::vector<Libro> libros;
    auto pantalla = [](const GridExcel& g, std::set<QString>& s) {
        for (int f = 1; f <= g.Filas(); ++f)
            for (int c = 0; c <= g.UltimaColumna(); ++c)
                for (const auto& [n, k] : Decimales(g.Texto(c, f))) s.insert(n);
    };
    int k = 0;
    for (const char* ejemplo : orv::pruebas::EjemplosEdificio) {
        const QString proyecto =
            dir_.Copie(QString::fromUtf8(ejemplo) + QStringLiteral(".orv"), QStringLiteral("Proyectos/%1.plm").arg(++k));
        DatosLibroEdificacion d;
        orv::pruebas::ReportesEdificio(proyecto, trabajo, datos, QString(), [](const QString&, Reporte&) {}, &d);
        Libro l{dir_.Ruta(QStringLiteral("hojas/edificio%1-libro.xlsx").arg(k)), {}};
        for (const GridExcel* g : {&d.Predimensionado, &d.UnidadesGasto, &d.LongitudesEquivalentes, &d.PerdidasPresiones})
            pantalla(*g, l.pantalla);
        for (const auto& [n, x] : Decimales(FormatearNumero(d.AlturaTanque, 2))) l.pantalla.insert(n);
        EstadoExcel estado;
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, estado, d, [](int, const QString&) {});
        ASSERT_TRUE(libro.Guarde(l.ruta).Correcto);
        libros.push_back(l);
    }
    for (const char* red : orv::pruebas::RedesEjemplo) {
        for (int caso = 1; caso <= 3; ++caso) {
            ModeloAcueducto m;
            m.Archivo.Ruta = QStringLiteral(ORV_PROGRAM_DIR "/Imagen/") + QString::fromUtf8(red) + QStringLiteral(".orv");
            ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
            m.CasoDemanda = static_cast<std::uint8_t>(caso);
            ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
            const DatosLibroAcueducto d = DatosDeModeloAcueducto(m);
            Libro l{dir_.Ruta(QStringLiteral("hojas/%1-caso%2-libro.xlsx").arg(QString::fromUtf8(red)).arg(caso)), {}};
            pantalla(d.Tramos, l.pantalla);
            pantalla(d.Nodos, l.pantalla);
            for (const auto& [n, x] : Decimales(d.Demanda)) l.pantalla.insert(n);
            EstadoExcel estado;
            excel::LibroExcel libro;
            ArmeLibroAcueducto(libro, estado, d);
            ASSERT_TRUE(libro.Guarde(l.ruta).Correcto);
            libros.push_back(l);
        }
    }
    QStringList rutas;
    for (const Libro& l : libros) rutas << l.ruta;
    const QStringList impresos =
        orv::pruebas::ConviertaVariosConLibreOffice(soffice_, rutas, dir_.Ruta(QStringLiteral("calc")), dir_.Ruta(QStringLiteral("perfil")));
    for (std::size_t i = 0; i < libros.size(); ++i) {
        SCOPED_TRACE(libros[i].ruta.toStdString());
        ASSERT_TRUE(QFileInfo::exists(impresos[static_cast<int>(i)]));
        const Cuenta calc = Decimales(orv::pruebas::TextoPdf(impresos[static_cast<int>(i)]));
        EXPECT_FALSE(calc.empty());
        QStringList otros;
        for (const auto& [n, x] : calc)
            if (!libros[i].pantalla.count(n)) otros << n;
        EXPECT_TRUE(otros.isEmpty()) << "Calc muestra lo que la pantalla no: " << otros.join(QStringLiteral(", ")).toStdString();
        // And every number of the screen's grids.
        QStringList faltan;
        for (const QString& n : libros[i].pantalla)
            if (!calc.count(n)) faltan << n;
        EXPECT_TRUE(faltan.isEmpty()) << "Calc no muestra: " << faltan.join(QStringLiteral(", ")).toStdString();
    }
}

}  // namespace
