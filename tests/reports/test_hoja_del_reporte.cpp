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
#include "ReportesDeEjemplos.h"

#include "platform/BaseDatos.h"
#include "reports/motor/ComposicionMedida.h"
#include "reports/motor/Exportacion.h"
#include "reports/motor/Reporte.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace orv;
using namespace orv::reportes;

namespace {

// The words of a printed PDF with the height of their boxes (pdftotext
// -bbox): "page|height|word".
struct Caja {
    int pagina = 0;
    double alto = 0;
    QString palabra;
};

std::vector<Caja> Cajas(const QString& pdf) {
    const QString xml = prueba::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<Caja> r;
    int pagina = 0;
    static const QRegularExpression e(QStringLiteral("<page |yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">([^<]*)<"));
    for (auto it = e.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        r.push_back({pagina, m.captured(2).toDouble() - m.captured(1).toDouble(), m.captured(3)});
    }
    return r;
}

// A box's height in Calc's print for a letter of `letra` points (the
// workbook's font, read by pdftotext as 1.3 times its size).
constexpr double CajaPorPunto = 1.3;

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
    return prueba::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, xlsx}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

struct Libro {
    QString nombre, xlsx, pdf;
    std::map<QString, int> coloreados;   // the page's texts of the body printed in a colour, "colour|text"
    QStringList etiquetas;   // the labels of the long copies, to be found whole
    std::vector<double> letras;   // of the page's texts
    double titulo = 0;            // the cover's title size on the page (0: no cover)
    QString textoTitulo;
};

class HojaDelReporte : public prueba::ReportesImpresos {
protected:
    HojaDelReporte() : ReportesImpresos({"Trabajo", "Proyectos", "Redes", "hojas", "calc", "perfil"}, true) {}

    // The building example with every node label renamed to one word of 20
    // characters or fewer, and its name and location 150 characters long.
    QString EdificioLargo(const char* ejemplo) {
        const QString ruta = dir_.Copie(QString::fromUtf8(ejemplo) + QStringLiteral(".orv"), QStringLiteral("Proyectos/largo.plm"));
        {
            Conexion c;
            EXPECT_TRUE(c.Abrir(ruta));
            prueba::DatosGeneralesLargos(c);
        }
        etiquetas_ = prueba::RenombreEtiquetas(ruta, true, [](int n) {
            return n == 0   ? QStringLiteral("HIDRONEUMATICOSOTANO")
                   : n == 1 ? QStringLiteral("LAVANDERIAAZOTEA0001")
                            : QStringLiteral("MONTANTEPRINCIPAL%1").arg(n, 3, 10, QLatin1Char('0'));
        });
        return ruta;
    }

    // The network with every node label renamed to one of 24 characters.
    QString RedLarga(const char* red) {
        const QString ruta = dir_.Copie(QString::fromUtf8(red) + QStringLiteral(".orv"), QStringLiteral("Redes/largo.acu"));
        etiquetas_ = prueba::RenombreEtiquetas(
            ruta, false, [](int n) { return QStringLiteral("ESTACION-BOMBEO-NORTE-%1").arg(n + 1, 2, 10, QLatin1Char('0')); });
        return ruta;
    }

    void Exporte(const QString& nombre, Reporte& r) {
        Libro l;
        l.nombre = nombre;
        l.xlsx = dir_.Ruta(QStringLiteral("hojas/") + nombre + QStringLiteral(".xlsx"));
        r.Exportar(SalidaHoja, l.xlsx);
        prueba::GuardeCaptura(l.xlsx);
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
        for (const QString& e : Ejemplos(largo, "Edificio_GeneralesConserjeria", prueba::EjemplosEdificio)) {
            etiquetas_.clear();
            const QString proyecto = largo ? EdificioLargo("Edificio_GeneralesConserjeria")
                                           : dir_.Copie(e + QStringLiteral(".orv"), QStringLiteral("Proyectos/") + e + QStringLiteral(".plm"));
            QString corto = e;
            corto.remove(QLatin1Char(' '));
            prueba::ReportesEdificio(proyecto, dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb")),
                                     dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb")),
                                     (largo ? QStringLiteral("largo-") : QString()) + corto,
                                     [this](const QString& nombre, Reporte& r) { Exporte(nombre, r); });
        }
    }

    void Redes(bool largo) {
        for (const QString& n : Ejemplos(largo, "Maturin", prueba::RedesEjemplo)) {
            etiquetas_.clear();
            const QString red = largo ? RedLarga("Maturin")
                                      : dir_.Copie(n + QStringLiteral(".orv"), QStringLiteral("Redes/") + n + QStringLiteral(".acu"));
            prueba::ReportesRed(red, dir_.Copie(QStringLiteral("Resultados.orv"), QStringLiteral("Trabajo/Resultados.mdb")),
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
            auto r = prueba::ReporteDe(nombre, QStringLiteral("Portada.rpt"), base, false);
            Exporte(QStringLiteral("portada-") + nombre, *r);
            EXPECT_GT(libros_.back().titulo, 0);
        }
    }

    // Every workbook printed by Calc, in one run.
    void Imprima() {
        QStringList xlsx;
        for (const Libro& l : libros_) xlsx << l.xlsx;
        const QStringList pdfs =
            prueba::ConviertaVariosConLibreOffice(soffice_, xlsx, dir_.Ruta(QStringLiteral("calc")), dir_.Ruta(QStringLiteral("perfil")));
        for (std::size_t i = 0; i < libros_.size(); ++i) {
            libros_[i].pdf = pdfs[static_cast<int>(i)];
            prueba::GuardeCaptura(libros_[i].pdf);
        }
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

}  // namespace

namespace {

// Of a workbook's sheets, read with openpyxl: "#alto\tsheet\trow\theight"
// for every row set taller than 409.5 points, then each row's texts as
// "sheet\trow\ttext1\x1ftext2...".
QStringList FilasLibro(const QString& xlsx) {
    static const QString guion = QStringLiteral(
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "for i, ws in enumerate(wb.worksheets):\n"
        "    for r, d in ws.row_dimensions.items():\n"
        "        if d.ht is not None and d.ht > 409.5:\n"
        "            print('#alto\\t%d\\t%d\\t%s' % (i, r, d.ht))\n"
        "    for row in ws.iter_rows():\n"
        "        t = [c.value for c in row if isinstance(c.value, str) and c.value.strip()]\n"
        "        if t:\n"
        "            print('%d\\t%d\\t%s' % (i, row[0].row, '\\x1f'.join(x.replace('\\n', '\\\\n') for x in t)))\n");
    int codigo = -1;
    const QStringList r = prueba::Ejecute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, xlsx}, &codigo)
                              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(codigo, 0);
    return r;
}

}  // namespace

// A branch's note far longer than a page (loaded from a file: its screen
// takes 50 characters) runs on over the next pages of the report, and is
// held whole in one cell of the report spreadsheet: no piece of it in a row
// of its own, no row taller than a sheet's row may be, no mark of a cut or
// of a broken word in any cell (the long name of the copy in the pages'
// header cut with "…" is whole too).
TEST_F(HojaDelReporte, NotaMasLargaQueUnaPaginaEnUnaSolaCelda) {
    const struct {
        const char* caso;
        QString nota;
    } casos[] = {
        {"1800 con blancos", prueba::TextoDeLargo(QStringLiteral("Tubería de cobre tipo L colgada del techo del sótano, "), 1800)},
        {"3154 con blancos", prueba::TextoDeLargo(QStringLiteral("Ramal con llave de paso y válvula de retención al pie, "), 3154)},
        {"6000 sin blancos", prueba::TextoDeLargo(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÚÑ0123456789"), 6000)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(c.nota.size(), QString::fromUtf8(c.caso).section(QLatin1Char(' '), 0, 0).toInt());
        libros_.clear();
        const QString proyecto = EdificioLargo("Edificio_GeneralesConserjeria");
        {
            Conexion con;
            ASSERT_TRUE(con.Abrir(proyecto));
            ASSERT_TRUE(con.Ejecutar(QStringLiteral("UPDATE DatosRamales SET Comentario = ?1 WHERE Numero = 2"), {c.nota}));
        }
        prueba::ReportesEdificio(proyecto, dir_.Copie(QStringLiteral("Trabajo.orv"), QStringLiteral("Trabajo/Trabajo.mdb")),
                                 dir_.Copie(QStringLiteral("ProyectoReportes.orv"), QStringLiteral("Trabajo/Proyecto.mdb")),
                                 QStringLiteral("nota"), [this](const QString& nombre, Reporte& r) {
                                     if (nombre.endsWith(QLatin1String("-Predimensionado")) || nombre.endsWith(QLatin1String("-DatosProyecto")))
                                         Exporte(nombre, r);
                                 });
        ASSERT_EQ(libros_.size(), 2u);
        for (const Libro& l : libros_) {
            SCOPED_TRACE(l.nombre.toStdString());
            int enteras = 0;
            for (const QString& fila : FilasLibro(l.xlsx)) {
                EXPECT_FALSE(fila.startsWith(QLatin1String("#alto"))) << fila.toStdString();
                if (fila.startsWith(QLatin1Char('#'))) continue;
                const QStringList textos = fila.section(QLatin1Char('\t'), 2).split(QChar(0x1f));
                bool soloPiezas = true;
                for (const QString& t : textos) {
                    EXPECT_FALSE(t.contains(medida::MarcaContinuacion)) << fila.left(200).toStdString();
                    EXPECT_FALSE(t.contains(medida::MarcaCorte)) << fila.left(200).toStdString();
                    if (t == c.nota) ++enteras;
                    soloPiezas = soloPiezas && t != c.nota && t.size() >= 20 && c.nota.contains(t.left(t.size() - 1));
                }
                EXPECT_FALSE(soloPiezas) << "una fila con solo una parte de la nota: " << fila.left(200).toStdString();
            }
            EXPECT_EQ(enteras, 1);
        }
    }
}
