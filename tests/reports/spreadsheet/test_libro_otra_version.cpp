// The results workbook written as on a version of libxlsxwriter this
// program does not know: nothing of the library's inside is touched, its
// ranges are merged through the library's own call before their rows, and
// the rows are the ones the program counts.  Another reader (openpyxl)
// finds every merge and every row, as on the known version.
#include "ProcesoPrueba.h"
#include "platform/libro/HojaXlsxwriter.h"
#include "reports/spreadsheet/LibroExcel.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::excel;

namespace {

// Every sheet as openpyxl finds it: its name, its merges in order, its
// rows with values (number and values), one line each.
QString Contenido(const QString& ruta) {
    QProcess py;
    py.start(QStringLiteral(ORV_PYTHON3),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, openpyxl\n"
                             "wb = openpyxl.load_workbook(sys.argv[1])\n"
                             "for ws in wb.worksheets:\n"
                             "    print('hoja', ws.title)\n"
                             "    print('uniones', sorted(str(r) for r in ws.merged_cells.ranges))\n"
                             "    for fila in ws.iter_rows():\n"
                             "        v = [c.value for c in fila]\n"
                             "        if any(x is not None for x in v): print(fila[0].row, v)\n"),
              ruta});
    orv::pruebas::EspereFin(py);
    return QString::fromUtf8(py.readAllStandardOutput() + py.readAllStandardError());
}

// The test seam back as it was, however the test ends.
struct OtraVersion {
    explicit OtraVersion(bool otra) { hojaxlsx::ComoOtraVersion() = otra; }
    ~OtraVersion() { hojaxlsx::ComoOtraVersion() = false; }
};

}  // namespace

TEST(LibroOtraVersion, CadaUnionYCadaFilaComoEnLaVersionConocida) {
    LibroExcel libro;
    QStringList uniones;
    for (const char* nombre : {"NODOS", "TUBERIAS"}) {
        HojaExcel& h = libro.AgregueHoja(QString::fromLatin1(nombre));
        // Merges over the first row, over several rows in the middle, one
        // column over rows, and over the last rows.
        for (int f = 1; f <= 1200; f += 40) {
            h.EscribaValor(f, 1, Valor::Texto(QStringLiteral("Tramo %1").arg(f)));
            h.Combine(QStringLiteral("A%1:C%2").arg(f).arg(f + 2));
            h.Combine(QStringLiteral("E%1:E%2").arg(f + 5).arg(f + 9));
            h.AltoFila(f, 30);
            for (int k = f + 3; k < f + 40; ++k)
                for (int c = 1; c <= 4; ++c) h.EscribaValor(k, c, Valor::Numero(k + c / 4.0));
        }
        h.EscribaValor(1205, 2, Valor::Texto(QStringLiteral("Total")));
        h.Combine(QStringLiteral("B1205:D1207"));
        h.AltoFila(1210, 40);
    }
    QTemporaryDir dir;
    QString conocida;
    for (const bool otra : {false, true}) {
        SCOPED_TRACE(otra ? "another version" : "the known version");
        const OtraVersion version(otra);
        EXPECT_EQ(hojaxlsx::Conocida(), !otra && LXW_VERSION_ID == hojaxlsx::VersionConocida);
        const QString ruta = dir.filePath(otra ? QStringLiteral("otra.xlsx") : QStringLiteral("conocida.xlsx"));
        const ResultadoGuardar r = libro.Guarde(ruta);
        ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
        const QString leido = Contenido(ruta);
        // 31 merges a sheet and 1,200 rows of values, and the total.
        EXPECT_EQ(leido.count(QStringLiteral("'A")), 2 * 30) << leido.left(2000).toStdString();
        EXPECT_TRUE(leido.contains(QStringLiteral("'A1:C3'"))) << leido.left(2000).toStdString();
        EXPECT_TRUE(leido.contains(QStringLiteral("'E1166:E1170'")));
        EXPECT_TRUE(leido.contains(QStringLiteral("'B1205:D1207'")));
        EXPECT_TRUE(leido.contains(QStringLiteral("\n1199 [1199.25, 1199.5, 1199.75, 1200")));
        EXPECT_TRUE(leido.contains(QStringLiteral("\n1205 [None, 'Total'")));
        if (otra) EXPECT_EQ(leido, conocida);
        else conocida = leido;
    }
}
