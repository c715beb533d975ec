// DefinicionGrids.cpp — the four grid layouts of the building results screen.
#include "DefinicionGrids.h"

namespace orv::analisis {

namespace {

// Describes the four grids of the results screen as data: columns, caption groups, borders and the
// choices of the diameter list. Small builders each make one column, Color wraps another builder's
// column to give it a background, and the border helpers add to the grid's list. Each layout
// function first fills the columns, then changes some of them and refers to them by index. Indexes
// count from 0 with the header column included, so inserting a column means renumbering the edits,
// groups and borders after it, and the code that fills the table.
ColumnaGrid Cabecera(const QString& texto, double ancho) {
    ColumnaGrid c;
    c.superior = texto;
    c.ambasFilas = true;
    c.ancho = ancho;
    c.tipo = TipoColumna::Cabecera;
    return c;
}

ColumnaGrid Texto(const QString& superior, const QString& inferior, double ancho, int longitud = 32000) {
    ColumnaGrid c;
    c.superior = superior;
    c.inferior = inferior;
    // Without a lower caption the upper one takes both header rows, as "Comentario" does; with
    // one, the two rows are captioned separately.
    c.ambasFilas = inferior.isEmpty();
    c.ancho = ancho;
    c.tipo = TipoColumna::Texto;
    c.longitudMaxima = longitud;
    return c;
}

// Negative values are off unless asked for. The layouts turn them on for the assumed velocity, the
// level difference and the pressure at node J. The unit loss takes 4 decimals, counts and branch
// numbers 0, the rest 2.
ColumnaGrid Numero(const QString& superior, const QString& inferior, double ancho, int decimales,
                   bool negativos = false) {
    ColumnaGrid c;
    c.superior = superior;
    c.inferior = inferior;
    c.ambasFilas = inferior.isEmpty();
    c.ancho = ancho;
    c.tipo = TipoColumna::Numero;
    c.decimales = decimales;
    c.negativos = negativos;
    return c;
}

// Works on its own copy and returns it, so it can wrap another builder inside a column list. The
// flag marks the background as set.
ColumnaGrid Color(ColumnaGrid c, QRgb fondo) {
    c.conFondo = true;
    c.fondo = fondo;
    return c;
}

// Shared by all four layouts so that the node columns keep one width and colour; only the text
// length varies, 50 in Spread1 and Spread2.
ColumnaGrid NodoColumna(const QString& superior, const QString& inferior, int longitud = 32000) {
    return Color(Texto(superior, inferior, 10, longitud), ColorNodos);
}

// The borders every grid shares: the soft line right of the frozen node
// columns, then an outline around each of them.
void BordesNodos(DefinicionGrid& g) {
    // Inserted at the front, not appended, so it stays first in the list even if other borders
    // were added before.
    g.bordes.insert(g.bordes.begin(), {2, 2, BordeColumna::Clase::Derecha, ColorBordeSuave, false});
}

void Contorno(DefinicionGrid& g, int columna) {
    // First and last column are the same, which makes the outline enclose a single column.
    g.bordes.push_back({columna, columna, BordeColumna::Clase::Contorno, ColorBorde, false});
}

void Derecha(DefinicionGrid& g, int columna, QRgb color = ColorBorde, bool desdeCabecera = false) {
    g.bordes.push_back({columna, columna, BordeColumna::Clase::Derecha, color, desdeCabecera});
}

}  // namespace

// The labels, apart from the inch mark, must be ones that IndiceEtiqueta finds: ConviertaDiametro
// gives any other label the theoretical size instead of the one chosen.
QStringList ListaDiametros() {
    static const char* const etiquetas[] = {"1/2", "3/4", "1", "1 1/4", "1 1/2", "2",  "2 1/2",
                                            "3",   "4",   "5", "6",     "8",     "10", "12"};
    QStringList l;
    for (const char* e : etiquetas) l << ConPulgadas(QString::fromUtf8(e));
    return l;
}

DefinicionGrid DefinicionSpread4() {
    DefinicionGrid g;
    g.nombre = QStringLiteral("Spread4");
    g.columnas = {
        Cabecera(QStringLiteral("Ramal"), 5.87),
        NodoColumna(QStringLiteral("Ramal"), QStringLiteral("Nodo I")),
        NodoColumna(QStringLiteral("Ramal"), QStringLiteral("Nodo J")),
        Numero(QStringLiteral("Unidades de Gasto"), {}, 12, 2),
        Numero(QStringLiteral("Caudal (l/s)"), {}, 12, 2),
        Color(Texto(QStringLiteral("Predimensionado Teórico"), QStringLiteral("Diámetro (plg)"), 12, 50),
              ColorDiametro),
        Numero(QStringLiteral("Predimensionado Teórico"), QStringLiteral("Velocidad (m/s)"), 12, 2),
        Color(Texto(QStringLiteral("Predimensionado Asumido"), QStringLiteral("Diámetro (plg)"), 12),
              ColorDiametro),
        Numero(QStringLiteral("Predimensionado Asumido"), QStringLiteral("Velocidad (m/s)"), 12, 2, true),
        Texto(QStringLiteral("Comentario"), {}, 45),
    };
    // Texto makes a plain column, so the assumed diameter is turned into an editable list
    // afterwards. Index 7 is the eighth entry above, counting the header as 0, and is the only
    // editable column of this grid.
    g.columnas[7].tipo = TipoColumna::Lista;
    g.columnas[7].editable = true;
    g.lista = ListaDiametros();
    // Each group gives its first column, last column and shared caption. The caption repeats the
    // upper text of the columns it covers, so a change of wording has to be made in both places.
    g.grupos = {{1, 2, QStringLiteral("Ramal")},
                {5, 6, QStringLiteral("Predimensionado Teórico")},
                {7, 8, QStringLiteral("Predimensionado Asumido")}};
    BordesNodos(g);
    Contorno(g, 1);
    Contorno(g, 2);
    Contorno(g, 5);
    Contorno(g, 7);
    Derecha(g, 8);
    return g;
}

DefinicionGrid DefinicionSpread1() {
    DefinicionGrid g;
    g.nombre = QStringLiteral("Spread1");
    g.columnas = {
        Cabecera(QString(), 2.75),
        NodoColumna(QStringLiteral("Ramal"), QStringLiteral("Nodo J"), 50),
        NodoColumna(QStringLiteral("Ramal"), QStringLiteral("Nodo I"), 50),
        Texto(QStringLiteral("Piezas Sanitarias"), {}, 35),
        Numero(QStringLiteral("Unidades de Gasto"), QStringLiteral("Cantidad"), 12, 0),
        Numero(QStringLiteral("Unidades de Gasto"), QStringLiteral("por Pieza"), 12, 2),
        Numero(QStringLiteral("Unidades de Gasto"), QStringLiteral("Sub-Total"), 12, 2),
        Numero(QStringLiteral("Unidades de Gasto"), QStringLiteral("Totales"), 12, 2),
        Color(Numero(QStringLiteral("Gasto\nProbable (l/s)"), {}, 12, 2), ColorDiametro),
        Color(Numero(QStringLiteral("Ramal"), {}, 9, 0), ColorNodos),
    };
    // Columns 4 to 7 run from quantity to totals under one caption. The probable flow in column 8
    // stays outside the group, with a caption of its own broken over two lines.
    g.grupos = {{1, 2, QStringLiteral("Ramal")}, {4, 7, QStringLiteral("Unidades de Gasto")}};
    BordesNodos(g);
    Contorno(g, 1);
    Contorno(g, 2);
    // These three lines, right of the fixtures, the totals and the flow, are the only ones in the
    // four layouts that pass true for `desdeCabecera`.
    Derecha(g, 3, ColorBorde, true);
    Derecha(g, 7, ColorBorde, true);
    Derecha(g, 8, ColorBorde, true);
    Derecha(g, 9);
    return g;
}

DefinicionGrid DefinicionSpread2() {
    DefinicionGrid g;
    g.nombre = QStringLiteral("Spread2");
    g.columnas = {
        Cabecera(QString(), 2.75),
        NodoColumna(QStringLiteral("Ramal"), QStringLiteral("Nodo I"), 50),
        NodoColumna(QStringLiteral("Ramal"), QStringLiteral("Nodo J"), 50),
        Texto(QStringLiteral("Descripción"), {}, 35),
        Color(Texto(QStringLiteral("Diámetro del Ramal (plg)"), {}, 12), ColorDiametro),
        Numero(QStringLiteral("Cantidad"), {}, 9, 0),
        Numero(QStringLiteral("Longitud Equivalente"), QStringLiteral("por Pieza (m)"), 12, 2),
        Numero(QStringLiteral("Longitud Equivalente"), QStringLiteral("Sub-Total (m)"), 12, 2),
        Color(Numero(QStringLiteral("Longitud Equivalente"), QStringLiteral("Totales (m)"), 12, 2), ColorTotales),
        Color(Numero(QStringLiteral("Ramal"), {}, 9, 0), ColorNodos),
    };
    g.grupos = {{1, 2, QStringLiteral("Ramal")}, {6, 8, QStringLiteral("Longitud Equivalente")}};
    BordesNodos(g);
    // Soft lines go in before the stronger borders. Column 4 gets both, a soft right line here and
    // an outline later in the list.
    Derecha(g, 3, ColorBordeSuave);
    Derecha(g, 4, ColorBordeSuave);
    Derecha(g, 5, ColorBordeSuave);
    Contorno(g, 1);
    Contorno(g, 2);
    Contorno(g, 4);
    Derecha(g, 7);
    Derecha(g, 8);
    return g;
}

// Sixteen columns, 0 to 15, the same last index that AnaliceProyecto gives the empty losses table.
// A column added here has to be added there as well.
DefinicionGrid DefinicionSpread3() {
    DefinicionGrid g;
    g.nombre = QStringLiteral("Spread3");
    g.columnas = {
        Cabecera(QStringLiteral("Ramal"), 5.87),
        NodoColumna(QStringLiteral("Ramal"), QStringLiteral("Nodo I")),
        NodoColumna(QStringLiteral("Ramal"), QStringLiteral("Nodo J")),
        Numero(QStringLiteral("Caudal (l/s)"), {}, 12, 2),
        Color(Texto(QStringLiteral("Diámetro del Ramal (plg)"), {}, 12), ColorDiametroPerdidas),
        Numero(QStringLiteral("Longitudes"), QStringLiteral("Real (m)"), 12, 2),
        Numero(QStringLiteral("Longitudes"), QStringLiteral("Equivalente (m)"), 12, 2),
        Numero(QStringLiteral("Longitudes"), QStringLiteral("Total (m)"), 12, 2),
        Numero(QStringLiteral("Velocidad\n(m/s)"), {}, 12, 2),
        Numero(QStringLiteral("Pérdidas"), QStringLiteral("Unitaria (m)"), 12, 4),
        Numero(QStringLiteral("Pérdidas"), QStringLiteral("Total (m)"), 12, 2),
        Numero(QStringLiteral("Cota Piezométrica"), QStringLiteral("Atrás (m)"), 12, 2),
        Numero(QStringLiteral("Cota Piezométrica"), QStringLiteral("Adelante (m)"), 12, 2),
        Numero(QStringLiteral("Diferencia de\nCota (J - I)"), {}, 12, 2, true),
        Numero(QStringLiteral("Válvula\nReductora (m)"), {}, 12.5, 2),
        Color(Numero(QStringLiteral("Presion (m)\nen el Nodo J"), {}, 12, 2, true), ColorNodos),
    };
    // The reducing valve is the only column typed in by the user, and its header is highlighted.
    // It is built without negatives, in line with FijeValvula, which refuses values below 0.
    g.columnas[14].editable = true;
    g.columnas[14].cabeceraResaltada = true;
    // Only neighbouring columns with the same upper caption are grouped: lengths 5 to 7, losses 9
    // and 10, piezometric levels 11 and 12. Single columns such as the velocity, 8, stay out.
    g.grupos = {{1, 2, QStringLiteral("Ramal")},
                {5, 7, QStringLiteral("Longitudes")},
                {9, 10, QStringLiteral("Pérdidas")},
                {11, 12, QStringLiteral("Cota Piezométrica")}};
    BordesNodos(g);
    Contorno(g, 1);
    Contorno(g, 2);
    Contorno(g, 4);
    // The pressure at node J closes the grid with an outline of its own, while the plain right
    // lines below mark the ends of the lengths, velocity, losses and level blocks.
    Contorno(g, 15);
    Derecha(g, 7);
    Derecha(g, 8);
    Derecha(g, 10);
    Derecha(g, 12);
    return g;
}

}  // namespace orv::analisis
