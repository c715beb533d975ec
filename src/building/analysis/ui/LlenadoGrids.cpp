// LlenadoGrids.cpp — layouts and fills of the results tables on the grid.
#include "LlenadoGrids.h"

#include "platform/grid/Spread.h"

#include <QColor>
#include <QFont>

#include <cmath>
#include <vector>

namespace orv::analisis {

void ConfigureGrid(Spread& s, const DefinicionGrid& g) {
    const int ultima = g.UltimaColumna();
    s.SetReDraw(false);
    s.SetMaxCols(ultima);
    s.SetMaxRows(0);
    s.SetColHeaderRows(2);
    s.SetColsFrozen(g.columnasFijas);
    s.SetRowHeaderNumbers(!g.columnas.empty() && !g.columnas[0].superior.isEmpty());

    // Header texts one point smaller than the cells, so that the longer
    // ones ("Equivalente (m)") fit their columns.
    QFont letraCabecera = s.font();
    if (letraCabecera.pointSizeF() > 7) letraCabecera.setPointSizeF(letraCabecera.pointSizeF() - 1);
    for (int c = 0; c <= ultima; ++c) {
        const ColumnaGrid& col = g.columnas[static_cast<std::size_t>(c)];
        s.SetColWidth(c, col.ancho);
        s.SetCellFont(c, FilaEncabezado, c, FilaEncabezado + 1, letraCabecera);
        s.SetText(c, FilaEncabezado, col.superior);
        if (col.ambasFilas) {
            s.AddCellSpan(c, FilaEncabezado, 1, 2);
        } else {
            s.SetText(c, FilaEncabezado + 1, col.inferior);
        }
        if (col.cabeceraResaltada) {
            QFont f = letraCabecera;
            f.setBold(true);
            f.setItalic(true);
            s.SetCellFont(c, FilaEncabezado, c, FilaEncabezado, f);
        }
        if (c == 0) continue;
        switch (col.tipo) {
        case TipoColumna::Numero: {
            CeldaNumero n;
            n.decimales = col.decimales;
            n.minimo = col.negativos ? QStringLiteral("-9999999999.99") : QStringLiteral("0.00");
            n.maximo = QStringLiteral("9999999999.99");
            n.mostrarMiles = true;
            s.SetTypeNumber(c, Todas, c, Todas, n);
            s.SetHAlign(c, Todas, c, Todas, AlinDerecha);
            break;
        }
        case TipoColumna::Lista:
            s.SetTypeComboBox(c, Todas, c, Todas, g.lista.join(QLatin1Char('\t')));
            s.SetHAlign(c, Todas, c, Todas, AlinCentroH);
            break;
        default: {
            CeldaTexto t;
            t.longitudMaxima = col.longitudMaxima;
            s.SetTypeEdit(c, Todas, c, Todas, t);
            break;
        }
        }
        s.SetVAlign(c, Todas, c, Todas, AlinCentroV);
        s.SetLock(c, Todas, c, Todas, !col.editable);
        if (col.conFondo) s.SetBackColor(c, Todas, c, Todas, QColor(col.fondo));
    }
    for (const GrupoCabecera& grupo : g.grupos) {
        s.SetText(grupo.columna1, FilaEncabezado, grupo.texto);
        s.AddCellSpan(grupo.columna1, FilaEncabezado, grupo.columna2 - grupo.columna1 + 1, 1);
    }
    for (const BordeColumna& b : g.bordes) {
        const int tipo = b.clase == BordeColumna::Clase::Contorno ? BordeContorno : BordeDerecho;
        s.SetCellBorder(b.columna1, Todas, b.columna2, Todas, tipo, QColor(b.color), BordeSolido);
        if (b.desdeCabecera)
            s.SetCellBorder(b.columna1, FilaEncabezado, b.columna2, FilaEncabezado + 1, BordeDerecho,
                            QColor(b.color), BordeSolido);
    }
    s.SetRowHeight(Todas, g.altoFila);
    s.SetRowHeight(FilaEncabezado, g.altoCabecera);
    s.SetRowHeight(FilaEncabezado + 1, g.altoCabecera);
    s.SetReDraw(true);
}

void LleneGrid(Spread& s, TablaResultados&& t, const AvisoProgreso& aviso) {
    const bool redibujo = s.ReDraw();
    s.SetReDraw(false);
    // Rows, cell formats and joins of the earlier fill go with its rows.
    s.SetMaxRows(0);
    s.SetMaxRows(t.Filas());
    const int columnas = std::min(t.Columnas(), s.MaxCols());
    // Progress in cells: a column is t.Filas() of them.
    const qint64 filas = t.Filas(), total = (columnas + 1) * filas;
    // Column by column: a column the grid takes whole first, then its
    // marked cells; any other column its written and marked cells in row
    // order, each cell its value and then its colours (a cell's value and
    // colours touch no other cell, and no colour changes how a value is
    // taken, so either order gives the same grid).
    for (int c = 0; c <= columnas; ++c) {
        const std::vector<MarcaCelda>& marcas = t.Marcas(c);
        std::size_t k = 0;
        auto marcar = [&](const MarcaCelda& x) {
            const int f = x.fila;
            if (x.banderas & MarcaCelda::ConFondo) s.SetBackColor(c, f, c, f, QColor(x.fondo));
            if (x.banderas & MarcaCelda::ConLetra) s.SetForeColor(c, f, c, f, QColor(x.letra));
            if (x.banderas & MarcaCelda::Contorno)
                s.SetCellBorder(c, f, c, f, BordeContorno, QColor(ColorBorde), BordeSolido);
        };
        // The row header shows its numbers as texts: it goes cell by cell.
        const bool tomada = c >= 1 && t.EntregueColumna(c, [&](FilasDensas<ValorCelda>& v, TextosDistintos& x) {
            return s.TomeColumna(c, v, x);
        });
        if (!tomada) t.RecorrerColumna(c, [&](int f, CeldaTabla::Clase clase, double x, const QString* texto) {
            AviseFila(aviso, c * filas + f, total);
            while (k < marcas.size() && marcas[k].fila < f) marcar(marcas[k++]);
            if (clase == CeldaTabla::Clase::Texto)
                s.SetText(c, f, *texto);
            else if (c == 0)
                s.SetText(0, f, QString::number(static_cast<long long>(x)));
            else if (std::isfinite(x))
                s.SetFloat(c, f, x);
            else
                s.SetText(c, f, QString());
            if (k < marcas.size() && marcas[k].fila == f) marcar(marcas[k++]);
        });
        while (k < marcas.size()) marcar(marcas[k++]);
        if (aviso) aviso((c + 1) * filas, total);
    }
    s.ReserveCellSpans(static_cast<int>(t.uniones.size()));
    for (const UnionCeldas& u : t.uniones) s.AddCellSpan(u.columna, u.fila, 1, u.filas);
    for (const LineaFila& l : t.lineas) {
        const int tipo = l.lado == LineaFila::Lado::Arriba ? BordeSuperior : BordeInferior;
        s.SetCellBorder(l.columna1, l.fila, l.columna2, l.fila, tipo, QColor(l.color), BordeSolido);
    }
    if (t.filaActiva >= 1 && t.filaActiva <= t.Filas()) s.SetActiveCell(t.columnaActiva, t.filaActiva);
    s.SetReDraw(redibujo);
}

}  // namespace orv::analisis
