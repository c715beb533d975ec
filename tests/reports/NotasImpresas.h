// NotasImpresas.h — long numbered notes and what a print of them shows:
// the note made of numbered sentences or tokens, the rows of a workbook read
// with openpyxl, and the text one column of a Calc print holds, page after
// page.
#pragma once

#include "LectoresExternos.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace orv::pruebas {
// Of a workbook's sheets, read with openpyxl: "#alto\tsheet\trow\theight"
// for every row set taller than 409.5 points, then each row's texts as
// "sheet\trow\ttext1\x1ftext2...".
inline QStringList FilasLibro(const QString& xlsx) {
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
    const QStringList r = orv::pruebas::LineasDePython(guion, xlsx, &codigo);
    EXPECT_EQ(codigo, 0);
    return r;
}


// The words of a printed PDF with the height of their boxes (pdftotext
// -bbox): "page|height|word".
struct Caja {
    int pagina = 0;
    double alto = 0;
    QString palabra;
};

inline std::vector<Caja> Cajas(const QString& pdf) {
    const QString xml = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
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

// A note of `largo` characters of numbered sentences ("N0007 ... F0007."
// with blanks) or of numbered tokens with no blank ("T0007."), and the
// whole sentences or tokens it holds, each to be found in a print.
struct NotaNumerada {
    QString texto;
    QStringList piezas;
};

inline NotaNumerada Numerada(int largo, bool blancos) {
    NotaNumerada n;
    for (int i = 1; n.texto.size() < largo; ++i) {
        const QString numero = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString pieza = blancos ? QStringLiteral("N%1 tubería de cobre con su llave de paso F%1.").arg(numero)
                                      : QStringLiteral("T%1.").arg(numero);
        if (n.texto.size() + pieza.size() + (blancos ? 1 : 0) <= largo) n.piezas << pieza;
        if (blancos && !n.texto.isEmpty()) n.texto += QLatin1Char(' ');
        n.texto += pieza;
    }
    n.texto.truncate(largo);
    while (n.texto.back() == QLatin1Char(' ')) n.texto.back() = QLatin1Char('x');
    return n;
}

// The numbers of the note's pieces a print shows other than `veces` times:
// each piece's marks ("N0007" and "F0007" of a sentence, "T0007" of a
// token) counted in `impreso`, as "N0007 ×2" or "T0007 ×0".  Empty when
// every passage of the note is printed exactly that often (once each
// place that prints it).
inline QStringList NoUnaVez(const QString& impreso, const NotaNumerada& nota, int veces = 1) {
    static const QRegularExpression marca(QStringLiteral("[NFT]\\d{4}"));
    std::map<QString, int> cuantas;
    for (auto it = marca.globalMatch(impreso); it.hasNext();) ++cuantas[it.next().captured(0)];
    QStringList r;
    for (const QString& p : nota.piezas)
        for (auto it = marca.globalMatch(p); it.hasNext();) {
            const QString m = it.next().captured(0);
            const auto v = cuantas.find(m);
            const int n = v == cuantas.end() ? 0 : v->second;
            if (n != veces) r << QStringLiteral("%1 ×%2").arg(m).arg(n);
        }
    return r;
}

// Every piece of `nota` on the print `impreso`, and each passage printed
// exactly `veces` times (once each place that prints it): no row printing
// again what the row above it printed, none leaving a passage out.
inline void CadaPiezaImpresa(const QString& impreso, const NotaNumerada& nota, int veces = 1) {
    QStringList faltan;
    for (const QString& p : nota.piezas)
        if (!impreso.contains(p)) faltan << p;
    EXPECT_TRUE(faltan.isEmpty()) << faltan.size() << " de " << nota.piezas.size() << " sin imprimir, la primera «"
                                  << (faltan.isEmpty() ? std::string() : faltan.front().toStdString()) << "»";
    const QStringList otras = NoUnaVez(impreso, nota, veces);
    EXPECT_TRUE(otras.isEmpty()) << otras.size() << " marcas de " << nota.piezas.size() << " piezas impresas otra cantidad de veces que "
                                 << veces << ": " << otras.mid(0, 12).join(QStringLiteral(", ")).toStdString();
}

// The words of a Calc print from the column where `primera` starts on the
// first page rightwards, above each page's footer (its words "Página" or the
// program's line, in the page's lowest fifth), page by page, top to bottom
// and left to right, but for the words of `encabezado` (the table's heading
// repeated atop each page), joined by `junta`: the text that column prints,
// row after row, page after page.
inline QString TextoDeColumna(const QString& pdf, const QString& primera, const QString& junta, const QStringList& encabezado = {}) {
    const QString xml = orv::pruebas::Ejecute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    struct Palabra {
        int pagina;
        double x, y;
        QString texto;
        double altoPagina;
    };
    std::vector<Palabra> palabras;
    int pagina = 0;
    double altoPagina = 0;
    static const QRegularExpression e(QStringLiteral(
        "<page width=\"[\\d.]+\" height=\"([\\d.]+)\"|xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"[\\d.]+\">([^<]*)<"));
    for (auto it = e.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            altoPagina = m.captured(1).toDouble();
        } else if (!encabezado.contains(m.captured(4))) {
            palabras.push_back({pagina, m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4), altoPagina});
        }
    }
    double x = -1;
    std::map<int, double> pie;   // of each page, the top of its footer
    for (const Palabra& p : palabras) {
        if (x < 0 && p.texto.startsWith(primera)) x = p.x;
        if ((p.texto == QLatin1String("Página") || p.texto.startsWith(QLatin1String("Orv-Miravel"))) && p.y > p.altoPagina * 0.8) {
            const auto [it, nuevo] = pie.try_emplace(p.pagina, p.y);
            if (!nuevo) it->second = std::min(it->second, p.y);
        }
    }
    EXPECT_GE(x, 0) << "«" << primera.toStdString() << "» no está en la impresión";
    std::vector<const Palabra*> columna;
    for (const Palabra& p : palabras) {
        const auto f = pie.find(p.pagina);
        if (p.x >= x - 1.0 && (f == pie.end() || p.y < f->second - 1.0)) columna.push_back(&p);
    }
    std::stable_sort(columna.begin(), columna.end(), [](const Palabra* a, const Palabra* b) {
        return std::tuple(a->pagina, std::lround(a->y * 2), a->x) < std::tuple(b->pagina, std::lround(b->y * 2), b->x);
    });
    QStringList r;
    for (const Palabra* p : columna) r << p->texto;
    return r.join(junta);
}

}  // namespace orv::pruebas
