// The report spreadsheet read as a spreadsheet and printed by LibreOffice
// Calc.  Each text cell holds the field's own text (a label whole in one
// cell, no continuation mark, no line break the page put in); Calc's print,
// one page wide, sets no word smaller than 6 points; the texts printed faded
// on the page are the faded cells; the cover's title is its largest text;
// the sheet's name reads as a name.  The cases: every report of the shipped
// building examples and networks, a building copy with 20-character labels
// and 150-character fields, a network copy with 24-character labels.
#include "ApoyoReportes.h"
#include "LectoresExternos.h"
#include "NotasImpresas.h"
#include "ReportesDeEjemplos.h"

#include "aqueduct/ArchivoAcueducto.h"
#include "aqueduct/CalculoMalla.h"
#include "platform/BaseDatos.h"
#include "reports/motor/ComposicionMedida.h"
#include "reports/spreadsheet/LibroAcueducto.h"
#include "reports/spreadsheet/LibroEdificacion.h"
#include "store/ArchivoProyecto.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

using namespace orv;
using namespace orv::reportes;
using orv::pruebas::Caja;
using orv::pruebas::CajaPorPunto;
using orv::pruebas::Cajas;

namespace {

// Every cell of every sheet of the workbook as openpyxl reads it, one line
// each: "sheet\trow\tcolumn\tcolour\tsize\tvalue" (the value with its line
// breaks as "\n"); "#sheet\tname" for each sheet.
QStringList CeldasLibro(const QString& xlsx) {
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for i, ws in enumerate(wb.worksheets):\n"
        "    print('#sheet\\t%s' % ws.title)\n"
        "    for row in ws.iter_rows():\n"
        "        for c in row:\n"
        "            if isinstance(c.value, str) and c.value.strip():\n"
        "                col = c.font.color.rgb if c.font and c.font.color is not None and isinstance(c.font.color.rgb, str) else '-'\n"
        "                print('%d\\t%d\\t%d\\t%s\\t%s\\t%s' % (i, c.row, c.column, col, c.font.sz if c.font else '-',\n"
        "                      c.value.replace('\\n', '\\\\n')))\n");
    return orv::pruebas::LineasDePython(guion, xlsx);
}

// Of the cells CeldasLibro reads, each that shows the start of `texto`
// (its first 20 characters, after what the cell puts before it) and the
// cells below it in its column, read down while they go on with `texto`:
// the text so held, from that start (a cell that holds more after the
// whole of `texto`, read alone).
// `sueltas` counts the cells that show that start and are neither (a
// page's cut of it).
QStringList TextosEnColumna(const QStringList& celdas, const QString& texto, int* sueltas = nullptr) {
    std::map<std::tuple<int, int, int>, QString> valores;
    for (const QString& c : celdas) {
        if (c.startsWith(QLatin1Char('#'))) continue;
        const QStringList p = c.split(QLatin1Char('\t'));
        if (p.size() < 6) continue;
        valores[{p[0].toInt(), p[1].toInt(), p[2].toInt()}] = c.section(QLatin1Char('\t'), 5);
    }
    const QString inicio = texto.left(20);
    std::set<std::tuple<int, int, int>> leidas;   // cells read as the rest of a text above them
    QStringList r;
    for (const auto& [k, v] : valores) {
        const qsizetype i = v.indexOf(inicio);
        if (leidas.count(k) || i < 0) continue;
        if (!(texto.startsWith(QStringView(v).mid(i)) || QStringView(v).mid(i).startsWith(texto))) {
            if (sueltas) ++*sueltas;
            continue;
        }
        QString leido = v.mid(i);
        for (int f = std::get<1>(k) + 1; leido.size() < texto.size(); ++f) {
            const std::tuple<int, int, int> debajo{std::get<0>(k), f, std::get<2>(k)};
            const auto abajo = valores.find(debajo);
            if (abajo == valores.end() || !QStringView(texto).mid(leido.size()).startsWith(abajo->second)) break;
            leido += abajo->second;
            leidas.insert(debajo);
        }
        r << leido;
    }
    return r;
}

// What Calc is given to print in each sheet of a workbook, as openpyxl
// reads it: "#sheet\tname\tlast row\tlast column\tbreaks\trepeated" (the
// column breaks: the last column of each page but the last; the columns
// printed again at the left of every page, "first:last" or empty), "w\tcolumn\twidth",
// "h\trow\theight", and each text cell of the print area
// "c\trow\tcolumn\tlast row\tlast column\tsize\tbold\twrap\talign\ttext"
// (its merged range).
QStringList ImpresionLibro(const QString& xlsx) {
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "from openpyxl.utils import range_boundaries, get_column_letter, column_index_from_string\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for ws in wb.worksheets:\n"
        "    area = ws.print_area[0] if isinstance(ws.print_area, list) else ws.print_area\n"
        "    c1, r1, c2, r2 = range_boundaries(area.replace('$', '').split('!')[-1]) if area else (1, 1, ws.max_column, ws.max_row)\n"
        "    rep = ''\n"
        "    if ws.print_title_cols:\n"
        "        a, b = ws.print_title_cols.replace('$', '').split(':')\n"
        "        rep = '%d:%d' % (column_index_from_string(a), column_index_from_string(b))\n"
        "    print('#sheet\\t%s\\t%d\\t%d\\t%s\\t%s' % (ws.title, r2, c2, ','.join(str(b.id) for b in ws.col_breaks.brk), rep))\n"
        "    for c in range(1, c2 + 1):\n"
        "        d = ws.column_dimensions.get(get_column_letter(c))\n"
        "        print('w\\t%d\\t%s' % (c, d.width if d is not None and d.width else 8.43))\n"
        "    for r in range(1, r2 + 1):\n"
        "        d = ws.row_dimensions.get(r)\n"
        "        print('h\\t%d\\t%s' % (r, d.height if d is not None and d.height else 15))\n"
        "    merges = {(m.min_row, m.min_col): (m.max_row, m.max_col) for m in ws.merged_cells.ranges}\n"
        "    for row in ws.iter_rows(min_row=1, max_row=r2):\n"
        "        for c in row:\n"
        "            if isinstance(c.value, str) and c.value.strip():\n"
        "                fr, fc = merges.get((c.row, c.column), (c.row, c.column))\n"
        "                print('c\\t%d\\t%d\\t%d\\t%d\\t%s\\t%d\\t%d\\t%s\\t%s' % (c.row, c.column, fr, fc, c.font.sz, bool(c.font.b),\n"
        "                      bool(c.alignment.wrap_text), c.alignment.horizontal or 'general', c.value.replace('\\n', '\\\\n')))\n");
    return orv::pruebas::LineasDePython(guion, xlsx);
}

// The texts of a printed workbook that do not lie whole in their cells on
// the page: each cell's text measured in the workbook's font (Arial, or the
// family of its widths that stands for it), at its size, against the
// width of its cells (a column of w characters w * 7 + 5 pixels; an office
// program's are no narrower), with the cell's margins; a wrapped text by
// its words and its lines against the row's height; a cell a page break
// crosses only with its text left-aligned and whole before the break; and
// no text outside the print area.  Then page by page across (the columns
// between two breaks, after the repeated ones): a cell drawn on a page has
// its text, where its alignment sets it, whole within the part of its cells
// that page shows.
QStringList CortesImpresos(const QString& xlsx) {
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(100);
    QFont negrita = arial;
    negrita.setBold(true);
    const QFontMetricsF fm(arial), fmn(negrita);
    auto ancho = [&](const QString& t, double puntos, bool b) {
        return (b ? fmn : fm).horizontalAdvance(t) * puntos * 96.0 / 72.0 / 100.0;
    };
    QStringList cortes;
    QString hoja;
    int ultimaCol = 0;
    std::vector<int> saltos;
    int repetida1 = 0, repetida2 = -1;
    std::map<int, double> anchos, altos;
    // The columns each page across shows, left to right.
    auto paginas = [&] {
        std::vector<std::vector<int>> r;
        int desde = 2;
        std::vector<int> fines = saltos;
        fines.push_back(ultimaCol);
        for (const int fin : fines) {
            std::vector<int> p;
            if (!r.empty())
                for (int x = repetida1; x <= repetida2; ++x) p.push_back(x);
            for (int x = desde; x <= fin; ++x) p.push_back(x);
            r.push_back(p);
            desde = fin + 1;
        }
        return r;
    };
    for (const QString& l : ImpresionLibro(xlsx)) {
        const QStringList c = l.split(QLatin1Char('\t'));
        if (c[0] == QLatin1String("#sheet")) {
            hoja = c[1];
            ultimaCol = c[3].toInt();
            saltos.clear();
            for (const QString& b : c[4].split(QLatin1Char(','), Qt::SkipEmptyParts)) saltos.push_back(b.toInt());
            std::sort(saltos.begin(), saltos.end());
            repetida1 = 0;
            repetida2 = -1;
            if (c.size() > 5 && c[5].contains(QLatin1Char(':'))) {
                repetida1 = c[5].section(QLatin1Char(':'), 0, 0).toInt();
                repetida2 = c[5].section(QLatin1Char(':'), 1, 1).toInt();
            }
            anchos.clear();
            altos.clear();
            continue;
        }
        if (c[0] == QLatin1String("w")) {
            anchos[c[1].toInt()] = std::floor(c[2].toDouble() * 7.0 + 5.0);
            continue;
        }
        if (c[0] == QLatin1String("h")) {
            altos[c[1].toInt()] = c[2].toDouble();
            continue;
        }
        const int fila = c[1].toInt(), col = c[2].toInt(), fila2 = c[3].toInt(), col2 = c[4].toInt();
        const double puntos = c[5].toDouble();
        const bool b = c[6] == QLatin1String("1"), ajuste = c[7] == QLatin1String("1");
        const QString alin = c[8];
        const QString texto = c.mid(9).join(QLatin1Char('\t')).replace(QLatin1String("\\n"), QLatin1String("\n"));
        const QString donde = hoja + QStringLiteral("!") + QString::number(col) + QLatin1Char(':') + QString::number(fila) +
                              QStringLiteral(" «") + texto + QStringLiteral("»");
        if (col == 1) continue;   // the sheets' margin column, outside the print
        if (col2 > ultimaCol) {
            cortes << donde + QStringLiteral(" fuera del área de impresión");
            continue;
        }
        double hay = 0, alto = 0;
        for (int x = col; x <= col2; ++x) hay += anchos[x];
        for (int y = fila; y <= fila2; ++y) alto += altos[y];
        const double util = hay - 7.0;
        const QStringList lineas = texto.split(QLatin1Char('\n'));
        double masAncha = 0, trazada = 0;   // the widest line of the text, and as the cell lays it
        int nLineas = 0;
        for (const QString& linea : lineas) {
            masAncha = std::max(masAncha, ancho(linea, puntos, b));
            if (!ajuste) {
                ++nLineas;
                trazada = masAncha;
                continue;
            }
            double x = -1;
            for (const QString& palabra : linea.split(QLatin1Char(' '))) {
                const double w = ancho(palabra, puntos, b);
                if (w > util) cortes << donde + QStringLiteral(" palabra «%1» de %2 px en %3").arg(palabra).arg(w).arg(util);
                if (x >= 0 && x + ancho(QStringLiteral(" "), puntos, b) + w <= util) {
                    x += ancho(QStringLiteral(" "), puntos, b) + w;
                    trazada = std::max(trazada, x);
                    continue;
                }
                ++nLineas;
                x = w;
                trazada = std::max(trazada, x);
            }
        }
        if (!ajuste && masAncha > util)
            cortes << donde + QStringLiteral(" de %1 px en %2").arg(masAncha).arg(util);
        if (nLineas * puntos * 1.15 > alto + 0.5)
            cortes << donde + QStringLiteral(" %1 líneas en %2 puntos").arg(nLineas).arg(alto);
        for (const int s : saltos) {
            if (s < col || s >= col2) continue;
            double antes = 0;
            for (int x = col; x <= s; ++x) antes += anchos[x];
            if (alin != QLatin1String("left") || masAncha > antes - 7.0)
                cortes << donde + QStringLiteral(" partido por el salto de página tras la columna %1").arg(s);
        }
        // Where the text ends in its cells, from their left edge.
        const double termina = alin == QLatin1String("center") || alin == QLatin1String("centerContinuous") ? (hay + trazada) / 2.0
                               : alin == QLatin1String("right")                                           ? hay - 3.5
                                                                                                          : 3.5 + trazada;
        const std::vector<std::vector<int>> pags = paginas();
        for (std::size_t p = 0; p < pags.size(); ++p) {
            const std::vector<int>& cols = pags[p];
            const auto i = std::find(cols.begin(), cols.end(), col);
            if (i == cols.end()) continue;
            double muestra = anchos[col];
            int hasta = col;
            for (auto j = i + 1; j != cols.end() && *j == hasta + 1 && *j <= col2; ++j) muestra += anchos[++hasta];
            if (hasta < col2 && termina > muestra - 3.5 + 0.5)
                cortes << donde + QStringLiteral(" en la página %1 de ancho: %2 px a la vista de %3").arg(p + 1).arg(muestra).arg(termina + 3.5);
        }
    }
    return cortes;
}

struct Libro {
    QString nombre, xlsx, pdf;
    std::map<QString, int> coloreados;   // the page's texts of the body printed in a colour, "colour|text"
    QStringList etiquetas;   // the labels of the long copies, to be found whole
    std::vector<double> letras;   // of the page's texts
    double titulo = 0;            // the cover's title size on the page (0: no cover)
    QString textoTitulo;
};

class HojaDelReporte : public orv::pruebas::ReportesImpresos {
protected:
    HojaDelReporte() : ReportesImpresos({"Trabajo", "Proyectos", "Redes", "hojas", "calc", "perfil"}, true) {}

    // The building example with every node label renamed to one word of 20
    // characters or fewer, and its name and location 150 characters long.
    QString EdificioLargo(const char* ejemplo) {
        const QString ruta = dir_.Copie(QString::fromUtf8(ejemplo) + QStringLiteral(".orv"), QStringLiteral("Proyectos/largo.plm"));
        {
            Conexion c;
            EXPECT_TRUE(c.Abrir(ruta));
            orv::pruebas::DatosGeneralesLargos(c);
        }
        etiquetas_ = orv::pruebas::RenombreEtiquetas(ruta, true, [](int n) {
            return n == 0   ? QStringLiteral("HIDRONEUMATICOSOTANO")
                   : n == 1 ? QStringLiteral("LAVANDERIAAZOTEA0001")
                            : QStringLiteral("MONTANTEPRINCIPAL%1").arg(n, 3, 10, QLatin1Char('0'));
        });
        return ruta;
    }

    // The network with every node label renamed to one of 24 characters.
    QString RedLarga(const char* red) {
        const QString ruta = dir_.Copie(QString::fromUtf8(red) + QStringLiteral(".orv"), QStringLiteral("Redes/largo.acu"));
        etiquetas_ = orv::pruebas::RenombreEtiquetas(
            ruta, false, [](int n) { return QStringLiteral("ESTACION-BOMBEO-NORTE-%1").arg(n + 1, 2, 10, QLatin1Char('0')); });
        return ruta;
    }

    void Exporte(const QString& nombre, Reporte& r) {
        Libro l;
        l.nombre = nombre;
        l.xlsx = dir_.Ruta(QStringLiteral("hojas/") + nombre + QStringLiteral(".xlsx"));
        r.Exportar(SalidaHoja, l.xlsx);
        orv::pruebas::GuardeCaptura(l.xlsx);
        l.etiquetas = etiquetas_;
        const Documento& doc = r.Paginas();
        // A cover: a first page with neither header nor footer.
        if (!doc.paginas.empty()) {
            const Pagina& pg = doc.paginas.front();
            const bool portada = std::none_of(pg.trazos.begin(), pg.trazos.end(), [](const Trazo& t) {
                return t.clase == Trazo::Clase::Texto && !t.texto.isEmpty() && t.zona != Trazo::Zona::Cuerpo;
            });
            if (portada)
                for (const Trazo& t : pg.trazos)
                    if (t.clase == Trazo::Clase::Texto && !t.texto.isEmpty() && t.letra > l.titulo) {
                        l.titulo = t.letra;
                        l.textoTitulo = t.texto;
                    }
        }
        for (const Pagina& pg : doc.paginas)
            for (const Trazo& t : pg.trazos)
                if (t.texto.contains(medida::MarcaContinuacion)) ++partidos_;
        for (const Pagina& pg : doc.paginas)
            for (const Trazo& t : pg.trazos)
                if (t.clase == Trazo::Clase::Texto && t.zona == Trazo::Zona::Cuerpo && !t.repetido && !t.texto.isEmpty() &&
                    (t.color & 0xFFFFFF) != 0)
                    ++l.coloreados[QString::number(t.color & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0')).toUpper() +
                                   QLatin1Char('|') + medida::TextoEntero(t)];
        libros_.push_back(l);
    }

    // The examples printed: the one the long copy is made of, or all.
    template <std::size_t N>
    static QStringList Ejemplos(bool largo, const char* elLargo, const char* const (&todos)[N]) {
        return largo ? QStringList{QString::fromUtf8(elLargo)} : QStringList{std::begin(todos), std::end(todos)};
    }

    void Edificios(bool largo) {
        for (const QString& e : Ejemplos(largo, "Edificio_GeneralesConserjeria", orv::pruebas::EjemplosEdificio)) {
            etiquetas_.clear();
            const QString proyecto = largo ? EdificioLargo("Edificio_GeneralesConserjeria")
                                           : dir_.Copie(e + QStringLiteral(".orv"), QStringLiteral("Proyectos/") + e + QStringLiteral(".plm"));
            QString corto = e;
            corto.remove(QLatin1Char(' '));
            orv::pruebas::ReportesEdificio(proyecto, dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb")),
                                     dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb")),
                                     (largo ? QStringLiteral("largo-") : QString()) + corto,
                                     [this](const QString& nombre, Reporte& r) { Exporte(nombre, r); });
        }
    }

    void Redes(bool largo) {
        for (const QString& n : Ejemplos(largo, "Maturin", orv::pruebas::RedesEjemplo)) {
            etiquetas_.clear();
            const QString red = largo ? RedLarga("Maturin")
                                      : dir_.Copie(n + QStringLiteral(".orv"), QStringLiteral("Redes/") + n + QStringLiteral(".acu"));
            orv::pruebas::ReportesRed(red, dir_.Copie(QStringLiteral("Resultados.orv"), QStringLiteral("Trabajo/Resultados.mdb")),
                                dir_.Copie(QStringLiteral("Malla.orv"), QStringLiteral("Trabajo/Datos.mdb")),
                                (largo ? QStringLiteral("largo-") : QString()) + n,
                                [this](const QString& nombre, Reporte& r) {
                                    // Each kind once: the cases print the same reports.
                                    if (nombre.contains(QLatin1String("caso1")) || nombre.contains(QLatin1String("caso3"))) return;
                                    Exporte(nombre, r);
                                });
        }
    }

    // The covers of the building's and the town's reports.
    void Portadas() {
        etiquetas_.clear();
        const std::pair<const char*, const char*> casos[] = {{"Reportes", "Trabajo.orv"}, {"ReportesACU", "Resultados.orv"}};
        for (const auto& [carpeta, plantilla] : casos) {
            const QString nombre = QString::fromLatin1(carpeta);
            const QString base = dir_.Copie(QString::fromLatin1(plantilla), QStringLiteral("Trabajo/Portada%1.mdb").arg(nombre));
            {
                Conexion c;
                ASSERT_TRUE(c.Abrir(base));
                const QString tabla = nombre == QLatin1String("Reportes") ? QStringLiteral("DatosGenerales") : QStringLiteral("Generales");
                ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM ") + tabla));
                ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO %1 (Proyecto, Ubicacion, Calculista, Fecha, Version) VALUES "
                                                      "('Edificio Las Acacias', 'Caracas', 'Ing. Núñez', '09/03/2026', '2024')")
                                           .arg(tabla)));
            }
            auto r = orv::pruebas::ReporteDe(nombre, QStringLiteral("Portada.rpt"), base, false);
            Exporte(QStringLiteral("portada-") + nombre, *r);
            EXPECT_GT(libros_.back().titulo, 0);
        }
    }

    // Every workbook printed by Calc, in one run.
    void Imprima() {
        QStringList xlsx;
        for (const Libro& l : libros_) xlsx << l.xlsx;
        const QStringList pdfs =
            orv::pruebas::ConviertaVariosConLibreOffice(soffice_, xlsx, dir_.Ruta(QStringLiteral("calc")), dir_.Ruta(QStringLiteral("perfil")));
        for (std::size_t i = 0; i < libros_.size(); ++i) {
            libros_[i].pdf = pdfs[static_cast<int>(i)];
            orv::pruebas::GuardeCaptura(libros_[i].pdf);
        }
    }

    // The results workbooks ("Exportar a Excel", every sheet and the
    // index) of the long copies: the building's and the network's.
    void LibrosDeResultados() {
        etiquetas_.clear();
        EstadoExcel estado;
        estado.CrearIndiceExcel = true;
        {
            DatosLibroEdificacion d;
            ASSERT_TRUE(orv::pruebas::DatosLibroDeProyecto(EdificioLargo("Edificio_GeneralesConserjeria"), d));
            excel::LibroExcel libro;
            ArmeLibroEdificacion(libro, estado, d, {});
            Libro l;
            l.nombre = QStringLiteral("resultados-edificio");
            l.xlsx = dir_.Ruta(QStringLiteral("hojas/resultados-edificio.xlsx"));
            l.etiquetas = etiquetas_;
            ASSERT_TRUE(libro.Guarde(l.xlsx).Correcto);
            libros_.push_back(l);
        }
        {
            const QString ruta = RedLarga("Maturin");
            ModeloAcueducto m;
            m.Archivo.Ruta = ruta;
            ASSERT_TRUE(LeerProyectoAcueducto(m).Correcto);
            m.CasoDemanda = 1;
            ASSERT_TRUE(CalculeMalla(m)) << m.MensajeErrorCalculo.toStdString();
            estado.NumeroHojaExcel = 0;
            excel::LibroExcel libro;
            ArmeLibroAcueducto(libro, estado, DatosDeModeloAcueducto(m));
            Libro l;
            l.nombre = QStringLiteral("resultados-red");
            l.xlsx = dir_.Ruta(QStringLiteral("hojas/resultados-red.xlsx"));
            l.etiquetas = etiquetas_;
            ASSERT_TRUE(libro.Guarde(l.xlsx).Correcto);
            libros_.push_back(l);
        }
        for (const Libro& l : libros_) orv::pruebas::GuardeCaptura(l.xlsx);
    }
    QStringList etiquetas_;
    std::vector<Libro> libros_;
    int partidos_ = 0;   // texts the pages break inside a word, with the mark
};

// The cells of every report spreadsheet of the long copies: no
// continuation mark, no line break the field does not have, every label
// whole in a cell; each sheet's name reads as a name.
TEST_F(HojaDelReporte, CadaCeldaTieneSuTextoEntero) {
    Edificios(true);
    Redes(true);
    Edificios(false);
    EXPECT_GT(partidos_, 0) << "no page broke a word: the cells are not put to the test";
    static const QStringList sueltas{QStringLiteral("y"), QStringLiteral("e"), QStringLiteral("o"), QStringLiteral("u"),
                                     QStringLiteral("de"), QStringLiteral("del"), QStringLiteral("la"), QStringLiteral("las"),
                                     QStringLiteral("los"), QStringLiteral("el"), QStringLiteral("en"), QStringLiteral("a"),
                                     QStringLiteral("al"), QStringLiteral("con"), QStringLiteral("por"), QStringLiteral("para")};
    for (const Libro& l : libros_) {
        SCOPED_TRACE(l.nombre.toStdString());
        const QStringList celdas = CeldasLibro(l.xlsx);
        ASSERT_FALSE(celdas.isEmpty());
        QStringList textos;
        for (const QString& c : celdas) {
            if (c.startsWith(QLatin1String("#sheet\t"))) {
                const QString nombre = c.mid(7);
                EXPECT_LE(nombre.size(), 31);
                EXPECT_FALSE(nombre.endsWith(QLatin1Char(' ')));
                EXPECT_FALSE(sueltas.contains(nombre.section(QLatin1Char(' '), -1), Qt::CaseInsensitive)) << nombre.toStdString();
                continue;
            }
            const QString v = c.section(QLatin1Char('\t'), 5);
            EXPECT_FALSE(v.contains(medida::MarcaContinuacion)) << v.toStdString();
            EXPECT_FALSE(v.contains(QLatin1String("\\n"))) << v.toStdString();
            textos << v;
        }
        // The labels the page prints in a colour (a branch's repeated
        // labels faded) are the cells in that colour, and no others.
        std::map<QString, int> coloreadas;
        for (const QString& c : celdas) {
            if (c.startsWith(QLatin1Char('#'))) continue;
            const QString color = c.section(QLatin1Char('\t'), 3, 3);
            const QString v = c.section(QLatin1Char('\t'), 5);
            if (color == QLatin1String("-") || color.right(6) == QLatin1String("000000") || !l.etiquetas.contains(v)) continue;
            ++coloreadas[color.right(6).toUpper() + QLatin1Char('|') + v];
        }
        std::map<QString, int> enPagina;
        for (const auto& [k, n] : l.coloreados)
            if (l.etiquetas.contains(k.section(QLatin1Char('|'), 1))) enPagina[k] = n;
        auto muestra = [](const std::map<QString, int>& m) {
            QStringList r;
            for (const auto& [k, n] : m) r << QStringLiteral("%1 x%2").arg(k).arg(n);
            return r.join(QStringLiteral(", ")).toStdString();
        };
        EXPECT_EQ(muestra(coloreadas), muestra(enPagina));
        int vistas = 0;
        for (const QString& e : l.etiquetas) {
            const bool entera = std::any_of(textos.begin(), textos.end(), [&e](const QString& t) { return t.contains(e); });
            vistas += entera;
            // A piece of the label alone in a cell (the page's line) would
            // be found without the label whole.
            EXPECT_FALSE(std::any_of(textos.begin(), textos.end(), [&e](const QString& t) {
                return !t.contains(e) && t.size() >= 6 && e.startsWith(t);
            })) << e.toStdString();
        }
        if (!l.etiquetas.isEmpty() && (l.nombre.contains(QLatin1String("Resultado")) || l.nombre.contains(QLatin1String("Nodos")))) {
            EXPECT_GT(vistas, 0);
        }
    }
}

// Calc's print of every report spreadsheet (every kind, the shipped
// examples, the networks and the long copies), one page wide: no word set
// below 6 points; a cover's title is its largest text, as on the page.
TEST_F(HojaDelReporte, CalcNoImprimeNingunaPalabraMenorDeSeisPuntos) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión de Calc no se comprueba.";
    Edificios(false);
    Edificios(true);
    Redes(false);
    Redes(true);
    Portadas();
    Imprima();
    for (const Libro& l : libros_) {
        SCOPED_TRACE(l.nombre.toStdString());
        ASSERT_TRUE(QFileInfo::exists(l.pdf));
        const std::vector<Caja> cajas = Cajas(l.pdf);
        ASSERT_FALSE(cajas.empty());
        double menor = 1e9;
        QString cual;
        for (const Caja& c : cajas)
            if (c.alto < menor) {
                menor = c.alto;
                cual = c.palabra;
            }
        EXPECT_GE(menor / CajaPorPunto, 5.95) << "«" << cual.toStdString() << "» a " << menor / CajaPorPunto << " puntos";
        if (l.titulo > 0) {
            // The title's first word, the tallest of the first page.
            const QString primera = l.textoTitulo.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('\n'), 0, 0);
            double titulo = 0, otro = 0;
            for (const Caja& c : cajas) {
                if (c.pagina != 1) continue;
                if (c.palabra == primera) titulo = std::max(titulo, c.alto);
                else otro = std::max(otro, c.alto);
            }
            EXPECT_GT(titulo, 0) << primera.toStdString();
            EXPECT_GE(titulo, otro) << primera.toStdString();
            // The program's line once: the sheet's footer, not the block too.
            EXPECT_EQ(std::count_if(cajas.begin(), cajas.end(), [](const Caja& c) {
                          return c.pagina == 1 && c.palabra.startsWith(QLatin1String("Orv-"));
                      }),
                      1);
        }
    }
}

// The results workbooks of the long copies (20-character labels and
// 150-character fields in the building, 24-character labels in the
// network, whose node descriptions list them) printed by Calc: every label,
// description and heading line whole in its cells inside the print area,
// none cut by a page break, each whole on every page it is drawn on (the
// heading lines of the label columns repeated at the left of the pages
// after the first too), and no word below 6 points.
TEST_F(HojaDelReporte, LosLibrosDeResultadosSeImprimenEnterosYLegibles) {
    LibrosDeResultados();
    for (const Libro& l : libros_) {
        SCOPED_TRACE(l.nombre.toStdString());
        const QStringList cortes = CortesImpresos(l.xlsx);
        EXPECT_TRUE(cortes.isEmpty()) << cortes.size() << " textos cortados:\n" << cortes.join(QLatin1Char('\n')).toStdString();
        // Every label whole in a cell.
        const QStringList celdas = CeldasLibro(l.xlsx);
        for (const QString& e : l.etiquetas)
            EXPECT_TRUE(std::any_of(celdas.begin(), celdas.end(), [&e](const QString& c) { return c.contains(e); }))
                << e.toStdString();
    }
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión de Calc no se comprueba.";
    Imprima();
    for (const Libro& l : libros_) {
        SCOPED_TRACE(l.nombre.toStdString());
        ASSERT_TRUE(QFileInfo::exists(l.pdf));
        const std::vector<Caja> cajas = Cajas(l.pdf);
        ASSERT_FALSE(cajas.empty());
        int menores = 0;
        double menor = 1e9;
        QString cual;
        for (const Caja& c : cajas) {
            menores += c.alto / CajaPorPunto < 5.95;
            if (c.alto < menor) {
                menor = c.alto;
                cual = c.palabra;
            }
        }
        EXPECT_EQ(menores, 0) << "de " << cajas.size() << " palabras; «" << cual.toStdString() << "» a " << menor / CajaPorPunto
                              << " puntos";
    }
}

}  // namespace

using orv::pruebas::FilasLibro;
using orv::pruebas::NotaNumerada;
using orv::pruebas::Numerada;
using orv::pruebas::TextoDeColumna;

// A branch's note far longer than a page (loaded from a file: its screen
// takes 50 characters) runs on over the next pages of the report, and is
// held in the report spreadsheet as the field's own text: one cell starts
// it, and it and the cells below it in its column, read down, are the note
// whole, once; no row taller than a sheet's row may be, no mark of a cut or
// of a broken word in any cell (the long name of the copy in the pages'
// header cut with "…" is whole too).
TEST_F(HojaDelReporte, NotaMasLargaQueUnaPaginaEnteraEnSuColumna) {
    const struct {
        const char* caso;
        QString nota;
    } casos[] = {
        {"1800 con blancos", orv::pruebas::TextoDeLargo(QStringLiteral("Tubería de cobre tipo L colgada del techo del sótano, "), 1800)},
        {"3154 con blancos", orv::pruebas::TextoDeLargo(QStringLiteral("Ramal con llave de paso y válvula de retención al pie, "), 3154)},
        {"6000 sin blancos", orv::pruebas::TextoDeLargo(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÚÑ0123456789"), 6000)},
        // Short lines of its own, which the page never wraps again.
        {"2400 en renglones", orv::pruebas::TextoDeLargo(QStringLiteral("Llave 3/4\nCodo 90°\nTee PVC\n"), 2400)},
        // The longest a project's text may be.
        {"32000 con blancos", orv::pruebas::TextoDeLargo(QStringLiteral("Bajante de aguas servidas con su ventilación al techo, "), 32000)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(c.nota.size(), QString::fromUtf8(c.caso).section(QLatin1Char(' '), 0, 0).toInt());
        // As the reader prints a cell: its line breaks written "\\n".
        const QString escrita = QString(c.nota).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        libros_.clear();
        const QString proyecto = EdificioLargo("Edificio_GeneralesConserjeria");
        {
            Conexion con;
            ASSERT_TRUE(con.Abrir(proyecto));
            ASSERT_TRUE(con.Ejecutar(QStringLiteral("UPDATE DatosRamales SET Comentario = ?1 WHERE Numero = 2"), {c.nota}));
        }
        orv::pruebas::ReportesEdificio(proyecto, dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb")),
                                 dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb")),
                                 QStringLiteral("nota"), [this](const QString& nombre, Reporte& r) {
                                     if (nombre.endsWith(QLatin1String("-Predimensionado")) || nombre.endsWith(QLatin1String("-DatosProyecto")))
                                         Exporte(nombre, r);
                                 });
        ASSERT_EQ(libros_.size(), 2u);
        for (const Libro& l : libros_) {
            SCOPED_TRACE(l.nombre.toStdString());
            for (const QString& fila : FilasLibro(l.xlsx)) {
                EXPECT_FALSE(fila.startsWith(QLatin1String("#alto"))) << fila.toStdString();
                if (fila.startsWith(QLatin1Char('#'))) continue;
                for (const QString& t : fila.section(QLatin1Char('\t'), 2).split(QChar(0x1f))) {
                    EXPECT_FALSE(t.contains(medida::MarcaContinuacion)) << fila.left(200).toStdString();
                    EXPECT_FALSE(t.contains(medida::MarcaCorte)) << fila.left(200).toStdString();
                }
            }
            const QStringList enColumna = TextosEnColumna(CeldasLibro(l.xlsx), escrita);
            ASSERT_EQ(enColumna.size(), 1) << "celdas que empiezan la nota";
            EXPECT_EQ(enColumna.front().size(), escrita.size());
            EXPECT_TRUE(enColumna.front() == escrita) << "la columna lee «" << enColumna.front().left(60).toStdString() << "…»";
        }
    }
}


// A branch's note of thousands of characters printed by Calc from the
// report spreadsheet (the branches' sizing and the project's general
// data) and from the results workbook ("Exportar a Excel"): every numbered
// sentence or token of it is on the paper exactly once (its cell holds what
// its row shows, and the rows below go on with the rest, each with its own
// part), and no row is taller than a sheet's row may be.
TEST_F(HojaDelReporte, CalcImprimeCadaFraseDeUnaNotaLarga) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión de Calc no se comprueba.";
    const struct {
        const char* caso;
        NotaNumerada nota;
    } casos[] = {
        {"1800 con blancos", Numerada(1800, true)},
        {"3154 con blancos", Numerada(3154, true)},
        {"6000 con blancos", Numerada(6000, true)},
        {"6000 sin blancos", Numerada(6000, false)},
    };
    libros_.clear();
    std::vector<std::size_t> deCaso;   // the case of each workbook
    for (std::size_t k = 0; k < std::size(casos); ++k) {
        ASSERT_EQ(casos[k].nota.texto.size(), QString::fromUtf8(casos[k].caso).section(QLatin1Char(' '), 0, 0).toInt());
        const QString proyecto = EdificioLargo("Edificio_GeneralesConserjeria");
        {
            Conexion con;
            ASSERT_TRUE(con.Abrir(proyecto));
            ASSERT_TRUE(con.Ejecutar(QStringLiteral("UPDATE DatosRamales SET Comentario = ?1 WHERE Numero = 2"), {casos[k].nota.texto}));
        }
        const QString nombre = QStringLiteral("nota%1").arg(k);
        DatosLibroEdificacion d;
        orv::pruebas::ReportesEdificio(proyecto, dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb")),
                                       dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb")), nombre,
                                       [&](const QString& n, Reporte& r) {
                                           if (n.endsWith(QLatin1String("-Predimensionado")) || n.endsWith(QLatin1String("-DatosProyecto"))) {
                                               Exporte(n, r);
                                               deCaso.push_back(k);
                                           }
                                       },
                                       &d);
        // The results workbook: the note in the branches' sizing sheet.
        EstadoExcel estado;
        estado.CrearIndiceExcel = true;
        excel::LibroExcel libro;
        ArmeLibroEdificacion(libro, estado, d, {});
        Libro l;
        l.nombre = nombre + QStringLiteral("-resultados");
        l.xlsx = dir_.Ruta(QStringLiteral("hojas/%1.xlsx").arg(l.nombre));
        ASSERT_TRUE(libro.Guarde(l.xlsx).Correcto);
        libros_.push_back(l);
        deCaso.push_back(k);
    }
    ASSERT_EQ(libros_.size(), 3 * std::size(casos));
    Imprima();
    for (std::size_t i = 0; i < libros_.size(); ++i) {
        const Libro& l = libros_[i];
        const NotaNumerada& nota = casos[deCaso[i]].nota;
        const bool blancos = nota.texto.contains(QLatin1Char(' '));
        SCOPED_TRACE(l.nombre.toStdString() + " (" + casos[deCaso[i]].caso + ")");
        for (const QString& fila : FilasLibro(l.xlsx)) EXPECT_FALSE(fila.startsWith(QLatin1String("#alto"))) << fila.toStdString();
        ASSERT_TRUE(QFileInfo::exists(l.pdf));
        const QString impreso = TextoDeColumna(l.pdf, nota.piezas.front().left(5), blancos ? QStringLiteral(" ") : QString(),
                                               {QStringLiteral("Comentario")});
        orv::pruebas::CadaPiezaImpresa(impreso, nota);
    }
}

// A long text of the project in the report sheets of the results and of
// the general data, printed over pages across (node labels of the widest
// letter, 20 characters): its comment (over the whole table in the
// results), or its location in the pages' heading.  Its merged cells end at
// a break of the print across, narrower than the columns it takes on the
// page, and it goes on over the rows below as those cells hold it: Calc
// prints every numbered sentence or token of it exactly once each place
// that holds it, no row taller than a sheet's row may be.
TEST_F(HojaDelReporte, CalcImprimeCadaFraseDeUnaNotaCortadaEnUnSaltoDePagina) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión de Calc no se comprueba.";
    const struct {
        const char* caso;
        const char* campo;
        const char* primera;   // the first word of its cell, where not the note's
        NotaNumerada nota;
    } casos[] = {
        {"comentario 6000 con blancos", "Comentario", nullptr, Numerada(6000, true)},
        {"comentario 6000 sin blancos", "Comentario", nullptr, Numerada(6000, false)},
        {"ubicación 6000 con blancos", "Ubicacion", "Ubicación:", Numerada(6000, true)},
        {"ubicación 6000 sin blancos", "Ubicacion", "Ubicación:", Numerada(6000, false)},
    };
    libros_.clear();
    std::vector<std::size_t> deCaso;   // the case of each workbook
    for (std::size_t k = 0; k < std::size(casos); ++k) {
        const QString proyecto = EdificioLargo("Edificio_GeneralesConserjeria");
        etiquetas_ = orv::pruebas::RenombreEtiquetas(
            proyecto, true, [](int n) { return QString(17, QLatin1Char('W')) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); });
        {
            Conexion con;
            ASSERT_TRUE(con.Abrir(proyecto));
            ASSERT_TRUE(con.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET %1 = ?1").arg(QString::fromLatin1(casos[k].campo)),
                                     {casos[k].nota.texto}));
        }
        orv::pruebas::ReportesEdificio(proyecto, dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb")),
                                       dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb")),
                                       QStringLiteral("salto%1").arg(k), [&](const QString& n, Reporte& r) {
                                           if (n.endsWith(QLatin1String("-Resultado")) || n.endsWith(QLatin1String("-DatosProyecto"))) {
                                               Exporte(n, r);
                                               deCaso.push_back(k);
                                           }
                                       });
    }
    ASSERT_EQ(libros_.size(), 2 * std::size(casos));
    // Of each workbook, the cells that start the text (the results report
    // has the pages' heading atop each of its sections): each ends at a
    // break of the print across, which the case so puts to the test.
    std::vector<int> veces;
    for (std::size_t i = 0; i < libros_.size(); ++i) {
        const auto& c = casos[deCaso[i]];
        const QString marca = c.primera ? QString::fromUtf8(c.primera) : c.nota.piezas.front().left(5);
        QStringList saltos;
        veces.push_back(0);
        for (const QString& linea : ImpresionLibro(libros_[i].xlsx)) {
            if (linea.startsWith(QLatin1String("#sheet\t"))) saltos = linea.section(QLatin1Char('\t'), 4, 4).split(QLatin1Char(','));
            if (!linea.startsWith(QLatin1String("c\t")) || !linea.section(QLatin1Char('\t'), 9).startsWith(marca)) continue;
            ++veces.back();
            EXPECT_TRUE(saltos.contains(linea.section(QLatin1Char('\t'), 4, 4)))
                << libros_[i].nombre.toStdString() << ": la celda " << linea.left(60).toStdString() << " no termina en un salto de página ("
                << saltos.join(QLatin1Char(',')).toStdString() << ")";
        }
        ASSERT_GT(veces.back(), 0) << libros_[i].nombre.toStdString() << ": ninguna celda empieza con «" << marca.toStdString() << "»";
    }
    Imprima();
    for (std::size_t i = 0; i < libros_.size(); ++i) {
        const Libro& l = libros_[i];
        const auto& c = casos[deCaso[i]];
        const bool blancos = c.nota.texto.contains(QLatin1Char(' '));
        SCOPED_TRACE(l.nombre.toStdString() + " (" + c.caso + ")");
        for (const QString& fila : FilasLibro(l.xlsx)) EXPECT_FALSE(fila.startsWith(QLatin1String("#alto"))) << fila.toStdString();
        ASSERT_TRUE(QFileInfo::exists(l.pdf));
        const QString impreso = TextoDeColumna(l.pdf, c.primera ? QString::fromUtf8(c.primera) : c.nota.piezas.front().left(5),
                                               blancos ? QStringLiteral(" ") : QString(), {QStringLiteral("Comentario")});
        orv::pruebas::CadaPiezaImpresa(impreso, c.nota, veces[i]);
    }
}

// A project's name of thousands of characters on the covers of both kinds
// of report (the page prints its first letters with the mark) printed by
// Calc from the report spreadsheet: every numbered sentence of it is on
// the paper exactly once, its rows each holding their own part of it.
TEST_F(HojaDelReporte, CalcImprimeEnteroElNombreLargoDeLaPortada) {
    if (soffice_.isEmpty()) GTEST_SKIP() << "LibreOffice no está instalado: la impresión de Calc no se comprueba.";
    const NotaNumerada nombre = Numerada(6000, true);
    const struct {
        const char* carpeta;
        const char* base;
        const char* tabla;
    } casos[] = {{"Reportes", "Trabajo.orv", "DatosGenerales"}, {"ReportesACU", "Resultados.orv", "Generales"}};
    libros_.clear();
    for (const auto& c : casos) {
        const QString carpeta = QString::fromLatin1(c.carpeta);
        const QString base = dir_.Copie(QString::fromLatin1(c.base), QStringLiteral("Trabajo/Portada%1.mdb").arg(carpeta));
        {
            Conexion x;
            ASSERT_TRUE(x.Abrir(base));
            ASSERT_TRUE(x.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.tabla)));
            ASSERT_TRUE(x.Ejecutar(QStringLiteral("INSERT INTO %1 (Proyecto, Ubicacion, Calculista, Fecha, Version) VALUES "
                                                  "(?1, 'Caracas', 'Ing. Núñez', '09/03/2026', '2024')")
                                       .arg(QString::fromLatin1(c.tabla)),
                                   {nombre.texto}));
        }
        auto r = orv::pruebas::ReporteDe(carpeta, QStringLiteral("Portada.rpt"), base, false);
        Exporte(QStringLiteral("portada-larga-") + carpeta, *r);
    }
    Imprima();
    for (const Libro& l : libros_) {
        SCOPED_TRACE(l.nombre.toStdString());
        for (const QString& fila : FilasLibro(l.xlsx)) EXPECT_FALSE(fila.startsWith(QLatin1String("#alto"))) << fila.toStdString();
        ASSERT_TRUE(QFileInfo::exists(l.pdf));
        // The print's lines read in their order, but for each page's foot
        // (the program's line); the name's centred lines each start where
        // their width sets them.
        QString impreso;
        for (const QString& linea : orv::pruebas::TextoPdf(l.pdf).split(QLatin1Char('\n')))
            if (!linea.trimmed().startsWith(QLatin1String("Orv-Miravel"))) impreso += linea.simplified() + QLatin1Char(' ');
        orv::pruebas::CadaPiezaImpresa(impreso, nombre);
    }
}

// A project's name of thousands of characters (the file keeps it; the
// pages print its first 140 or 150 with the mark): every cell of the
// report spreadsheet that shows it holds it as the file has it, never the
// page's cut, whole in it or going on in the cells below it.
TEST_F(HojaDelReporte, ElNombreLargoDelProyectoEstaEnteroEnSuColumna) {
    const QString nombre = orv::pruebas::TextoDeLargo(QStringLiteral("Edificio Residencial Torre Norte de Servicios Generales "), 6000);
    const QString proyecto = EdificioLargo("Edificio_GeneralesConserjeria");
    {
        Conexion con;
        ASSERT_TRUE(con.Abrir(proyecto));
        ASSERT_TRUE(con.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET Proyecto = ?1"), {nombre}));
    }
    libros_.clear();
    orv::pruebas::ReportesEdificio(proyecto, dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb")),
                                   dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb")),
                                   QStringLiteral("nombre"), [this](const QString& n, Reporte& r) { Exporte(n, r); });
    ASSERT_FALSE(libros_.empty());
    int conNombre = 0;
    for (const Libro& l : libros_) {
        SCOPED_TRACE(l.nombre.toStdString());
        int sueltas = 0;
        const QStringList leidos = TextosEnColumna(CeldasLibro(l.xlsx), nombre, &sueltas);
        EXPECT_EQ(sueltas, 0) << "celdas con el comienzo del nombre que no lo siguen entero";
        for (const QString& valor : leidos) {
            ++conNombre;
            EXPECT_TRUE(valor.startsWith(nombre)) << valor.size() << " caracteres: «" << valor.left(60).toStdString() << "…"
                                                  << valor.right(20).toStdString() << "»";
        }
    }
    EXPECT_GT(conNombre, 0) << "ninguna celda muestra el nombre";
}

