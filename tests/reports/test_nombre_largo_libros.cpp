// test_nombre_largo_libros.cpp — a project's name of thousands of letters
// in the heading ("PROYECTO: ") of both results workbooks ("Exportar a
// Excel", every sheet and the index), printed by LibreOffice Calc: no row
// taller than a sheet's row may be, every token of the name printed once on
// each sheet that shows it (and on each page across that repeats its
// columns; none cut, none twice), no word under 6 points
// (the index, one page wide, never shrunk to hold the name on one page),
// and the links between the index and the sheets still go to their places.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"
#include "NotasImpresas.h"
#include "ReportesDeEjemplos.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "reports/spreadsheet/LibroAcueducto.h"
#include "reports/spreadsheet/LibroEdificacion.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace orv;

namespace {

// Every link to a place of the workbook (openpyxl), one line each:
// "sheet\tcell\tplace\tvalue of the place's cell" ("None" when empty).
QStringList VinculosLibro(const QString& xlsx) {
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for ws in wb.worksheets:\n"
        "    for row in ws.iter_rows():\n"
        "        for c in row:\n"
        "            if c.hyperlink is not None and c.hyperlink.location:\n"
        "                loc = c.hyperlink.location\n"
        "                hoja, celda = loc.rsplit('!', 1)\n"
        "                destino = wb[hoja.strip(\"'\")][celda.replace('$', '')]\n"
        "                print('%s\\t%s\\t%s\\t%s' % (ws.title, c.coordinate, loc, destino.value))\n");
    return orv::pruebas::LineasDePython(guion, xlsx);
}

// A copy of the workbook `xlsx` at `copia` (openpyxl) whose sheets print
// their columns once: a sheet printed over pages across repeats its label
// columns at the left of each page, and with them its heading's rows, on
// the pages the office program does not leave out as empty.  The number
// of its sheets that hold the project line in B4.
int CopiaSinColumnasRepetidas(const QString& xlsx, const QString& copia) {
    const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "n = 0\n"
        "for ws in wb.worksheets:\n"
        "    ws.print_title_cols = None\n"
        "    n += str(ws['B4'].value or '').startswith('PROYECTO: ')\n"
        "wb.save(%1)\n"
        "print(n)\n").arg(QStringLiteral("'") + copia + QStringLiteral("'"));
    const QStringList r = orv::pruebas::LineasDePython(guion, xlsx);
    return r.isEmpty() ? -1 : r.back().toInt();
}

class NombreLargoEnLibros : public orv::pruebas::ReportesImpresos {
protected:
    NombreLargoEnLibros() : ReportesImpresos({"Trabajo", "Proyectos", "Redes", "hojas", "calc", "perfil"}, true) {}

    struct Libro {
        QString nombre, xlsx, pdf;
        int hojas = 0;   // of a copy printing its columns once, the sheets that show the project's name (0: as written)
    };

    // The workbook saved, and its copy whose columns print once.
    void Guarde(excel::LibroExcel& libro, const QString& nombre) {
        Libro l;
        l.nombre = nombre;
        l.xlsx = dir_.Ruta(QStringLiteral("hojas/%1.xlsx").arg(nombre));
        ASSERT_TRUE(libro.Guarde(l.xlsx).Correcto);
        orv::pruebas::GuardeCaptura(l.xlsx);
        libros_.push_back(l);
        Libro c;
        c.nombre = nombre + QStringLiteral("-una-vez");
        c.xlsx = dir_.Ruta(QStringLiteral("hojas/%1.xlsx").arg(c.nombre));
        c.hojas = CopiaSinColumnasRepetidas(l.xlsx, c.xlsx);
        ASSERT_EQ(c.hojas, libro.CuentaHojas());
        libros_.push_back(c);
    }

    std::vector<Libro> libros_;
};

}  // namespace

TEST_F(NombreLargoEnLibros, CalcImprimeCadaPiezaDelNombreUnaVezPorHoja) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión de Calc no se comprueba.";
    // 6,000 letters of numbered tokens with no blank ("T0001.T0002..."):
    // the name breaks by letters, as Calc breaks it.
    const orv::pruebas::NotaNumerada nombre = orv::pruebas::Numerada(6000, false);
    EstadoExcel estado;
    estado.CrearIndiceExcel = true;
    {
        DatosLibroEdificacion d;
        ASSERT_TRUE(orv::pruebas::DatosLibroDeProyecto(
            dir_.Copie(QStringLiteral("Edificio_GeneralesConserjeria.orv"), QStringLiteral("Proyectos/nombre.plm")), d));
        d.NombreProyecto = nombre.texto;
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, estado, d, {});
        Guarde(libro, QStringLiteral("edificio-nombre"));
    }
    {
        const QString ruta = dir_.Copie(QStringLiteral("Maturin.orv"), QStringLiteral("Redes/nombre.acu"));
        ModeloAcueducto m;
        m.Archivo.Ruta = ruta;
        ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
        m.CasoDemanda = 1;
        ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
        DatosLibroAcueducto d = DatosDeModeloAcueducto(m);
        d.ProyectoAcueducto = nombre.texto;
        estado.NumeroHojaExcel = 0;
        excel::LibroExcel libro;
        ArmeLibroAcueducto(libro, estado, d);
        Guarde(libro, QStringLiteral("red-nombre"));
    }
    QStringList xlsx;
    for (const Libro& l : libros_) xlsx << l.xlsx;
    const QStringList pdfs =
        orv::pruebas::ConviertaVariosConLibreOffice(soffice_, xlsx, dir_.Ruta(QStringLiteral("calc")), dir_.Ruta(QStringLiteral("perfil")));
    for (std::size_t i = 0; i < libros_.size(); ++i) {
        Libro& l = libros_[i];
        l.pdf = pdfs[static_cast<int>(i)];
        orv::pruebas::GuardeCaptura(l.pdf);
        SCOPED_TRACE(l.nombre.toStdString());
        for (const QString& fila : orv::pruebas::FilasLibro(l.xlsx))
            EXPECT_FALSE(fila.startsWith(QLatin1String("#alto"))) << fila.toStdString();
        ASSERT_TRUE(QFileInfo::exists(l.pdf));
        // The print's text with no blank nor line break: the name's lines
        // joined as they follow each other.
        static const QRegularExpression blancos(QStringLiteral("\\s+"));
        const QString impreso = orv::pruebas::TextoPdf(l.pdf).remove(blancos);
        if (l.hojas > 0) {
            // Printed once, each sheet shows every token of the name once.
            const QStringList otras = orv::pruebas::NoUnaVez(impreso, nombre, l.hojas);
            EXPECT_TRUE(otras.isEmpty()) << otras.size() << " marcas de " << nombre.piezas.size() << " piezas impresas otra cantidad de veces que "
                                         << l.hojas << " (una por hoja): " << otras.mid(0, 12).join(QStringLiteral(", ")).toStdString();
            continue;
        }
        // As written, none is left out of any sheet that shows the name.
        static const QRegularExpression marca(QStringLiteral("T\\d{4}\\."));
        std::map<QString, int> veces;
        for (auto it = marca.globalMatch(impreso); it.hasNext();) ++veces[it.next().captured(0)];
        QStringList pocas;
        for (const QString& p : nombre.piezas)
            if (veces[p] < libros_[i + 1].hojas) pocas << QStringLiteral("%1 ×%2").arg(p).arg(veces[p]);
        EXPECT_TRUE(pocas.isEmpty()) << pocas.size() << " piezas impresas en menos de " << libros_[i + 1].hojas
                                     << " hojas: " << pocas.mid(0, 12).join(QStringLiteral(", ")).toStdString();
        // No word under 6 points.
        const std::vector<orv::pruebas::Caja> cajas = orv::pruebas::Cajas(l.pdf);
        ASSERT_FALSE(cajas.empty());
        const orv::pruebas::Caja* menor = &cajas.front();
        for (const orv::pruebas::Caja& c : cajas)
            if (c.alto < menor->alto) menor = &c;
        EXPECT_GE(menor->alto / orv::pruebas::CajaPorPunto, 5.95)
            << "«" << menor->palabra.toStdString() << "» a " << menor->alto / orv::pruebas::CajaPorPunto << " puntos, página " << menor->pagina;
        // Every link goes to what it names: an entry of the index to a
        // cell of its sheet's table (not an empty cell of the heading's rows),
        // a sheet's "Retorno" to the sheet's own entry of the index.
        const QStringList vinculos = VinculosLibro(l.xlsx);
        EXPECT_EQ(vinculos.size(), 2 * (libros_[i + 1].hojas - 1));
        std::map<QString, QString> entradas;   // of each sheet, the index's cell linking to it
        for (const QString& v : vinculos) {
            const QStringList p = v.split(QLatin1Char('\t'));
            ASSERT_EQ(p.size(), 4) << v.toStdString();
            if (p[0] != QLatin1String("INDICE GENERAL")) continue;
            EXPECT_NE(p[3], QLatin1String("None")) << v.toStdString();
            entradas[p[2].section(QLatin1Char('!'), 0, 0).remove(QLatin1Char('\''))] = p[1];
        }
        for (const QString& v : vinculos) {
            const QStringList p = v.split(QLatin1Char('\t'));
            if (p[0] == QLatin1String("INDICE GENERAL")) continue;
            EXPECT_EQ(p[2], QStringLiteral("'INDICE GENERAL'!") + entradas[p[0]]) << v.toStdString();
        }
    }
}
