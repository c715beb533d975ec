// LibroAcueducto.cpp — the town-network results workbook.
#include "LibroAcueducto.h"

#include "IndiceExcel.h"
#include "aqueduct/EdicionAcueducto.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

namespace orv {

using namespace excel;

namespace {

// Heading frame shared by the two sheets (cells differ as the arguments say).
struct Marco {
    // Both are cell ranges of the sheet, such as "B2:G2", not the texts put in them.
    QString producto, usuario;
    double tamanoUsuario;
    // The first three are cell addresses too; textoTitulo alone is a text to write.
    QString demanda, retorno, titulo, textoTitulo;
};

// Fills rows 2 to 8 above the table. The user name and the title go to B2 and B8 whatever the
// arguments say, so m.usuario and m.titulo must start there. The sheet must already have come from
// ColoqueHojaResultados, since the return link is found from the sheet number that call raises.
void ColoqueMarco(HojaExcel& h, const EstadoExcel& estado, const DatosLibroAcueducto& d, const Marco& m) {
    h.Combine(m.producto);
    h.Tamano(m.producto, 9);
    h.Centre(m.producto);
    // The date is a second line after a line feed, which needs wrapping to show as one.
    if (estado.ImprimirFechaExcel != 0) h.Ajuste(m.producto);
    // The text goes to the range's first cell, the one a merged range shows; this also serves a
    // product range of one cell, as on the node sheet.
    h.EscribaValor(LeaRango(m.producto).fila1, LeaRango(m.producto).col1,
                   excel::Valor::Texto(LineaProducto(estado, QStringLiteral("Orv-Zuruvodera"))));

    h.Combine(m.usuario);
    h.Fuente(m.usuario, m.tamanoUsuario, true);
    h.Ajuste(m.usuario);
    h.Bloquee(m.usuario);
    h.Escriba(QStringLiteral("B2"), ElEntorno().UsuarioPrograma);

    // On the node sheet this range passes the last printed column, J; ImprimaComoTabla later
    // shortens it to B4:J4.
    h.Combine(QStringLiteral("B4:K4"));
    h.AlineeH(QStringLiteral("B4:K4"), AlineacionH::Izquierda);
    h.AlineeV(QStringLiteral("B4:K4"), AlineacionV::Centro);
    h.Tamano(QStringLiteral("B4:K4"), 10);
    h.Escriba(QStringLiteral("B4"), QStringLiteral("PROYECTO: ") + d.ProyectoAcueducto);

    h.Combine(QStringLiteral("B6:F6"));
    h.AlineeH(QStringLiteral("B6:F6"), AlineacionH::Izquierda);
    h.AlineeV(QStringLiteral("B6:F6"), AlineacionV::Centro);
    h.Tamano(QStringLiteral("B6:F6"), 10);
    h.Escriba(QStringLiteral("B6"), QStringLiteral("CALCULISTA: ") + d.CalculistaAcueducto);

    h.Combine(m.demanda);
    h.Centre(m.demanda);
    const Rango rd = LeaRango(m.demanda);
    h.EscribaValor(rd.fila1, rd.col1, excel::Valor::Texto(QStringLiteral("Demanda: ( ") + d.Demanda + QStringLiteral(" )")));

    // Without an index there is nothing to link to. With it as sheet 1 and both results sheets
    // exported, sheet 2 links to row 9 and sheet 3 to row 10, plus any rows the index put in above
    // its entries.
    if (estado.CrearIndiceExcel) ColoqueRetorno(h, estado, m.retorno);

    h.AlineeH(m.titulo, AlineacionH::Izquierda);
    h.AlineeV(m.titulo, AlineacionV::Centro);
    h.Combine(m.titulo);
    h.Fuente(m.titulo, 13, true);
    if (estado.CeldasEnColores == 1) h.ColorLetra(m.titulo, 25);
    h.Escriba(QStringLiteral("B8"), m.textoTitulo);
}

// Row 10 is the caller's because the branch table has single-line headings there and the node
// table has two-line ones. These are starting heights: ImprimaComoTabla may raise a row whose text
// wraps.
void AltosFilas(HojaExcel& h, double fila10) {
    const double altos[] = {20, 28, 5, 20, 5, 20, 5, 20, 5, fila10, 20};
    for (int f = 1; f <= 11; ++f) h.AltoFila(f, altos[f - 1]);
}

struct Columna {
    const char* col;
    AlineacionH alin;
    const char* formato;   // nullptr: none
};

// Formats rows f1..f2 of each listed column; `n` must match the length of `cols`. An empty table
// arrives with f2 one less than f1 (rows 12 to 11 for no branches) and is left alone, since the
// range would otherwise run back over the headings.
void FormateeColumnas(HojaExcel& h, const Columna* cols, int n, int f1, int f2) {
    if (f2 < f1) return;
    for (int i = 0; i < n; ++i) {
        // The column letter fills both %1 marks: "E", 12 and 40 give "E12:E40".
        const QString r = QStringLiteral("%1%2:%1%3").arg(QLatin1String(cols[i].col)).arg(f1).arg(f2);
        h.AlineeH(r, cols[i].alin);
        h.AlineeV(r, AlineacionV::Centro);
        if (cols[i].formato) h.FormatoNumero(r, QString::fromUtf8(cols[i].formato));
    }
}

// How far a sheet has gone (`avance`): the grid's values are read when the
// workbook is saved, the formats take the rest.
enum Parte { Formatos };
EtapasProgreso PartesHoja(const AvisoProgreso& avance) { return EtapasProgreso(avance, {1}); }

// Builds the branch sheet. The headings fall on rows 10 and 11 and branch i on row i + 11; grid
// column k falls on sheet column k + 2. Everything that finds a branch by its row must be done
// before ImprimaComoTabla, which can put in rows for long texts and move the ones below.
void HojaTramos(LibroExcel& libro, EstadoExcel& estado, const DatosLibroAcueducto& d, const AvisoProgreso& avance) {
    const EtapasProgreso partes = PartesHoja(avance);
    HojaExcel& h = ColoqueHojaResultados(libro, estado, QStringLiteral("RESULTADOS RAMALES"));
    AltosFilas(h, 20);
    ColoqueMarco(h, estado, d,
                 {QStringLiteral("K2:L2"), QStringLiteral("B2:G2"), 13, QStringLiteral("H6:J6"), QStringLiteral("L6"),
                  QStringLiteral("B8:L8"), QStringLiteral("RESULTADOS DEL ANÁLISIS DE LOS RAMALES")});
    // Node labels are labels: text even when they look like numbers.
    h.EscribaBloque(QStringLiteral("B9"), TablaDeGrid(d.Tramos, 0, {1, 2}));
    partes.Avance(Formatos);

    h.AnchoColumna(1, 6);
    h.AnchoColumna(2, 7);
    h.AnchoColumnas(QStringLiteral("C:D"), 11);
    h.AnchoColumnas(QStringLiteral("E:L"), 13);

    const int n = d.Tramos.Filas();
    // Five branches end at row 16; none leaves 11, the second heading row.
    const int ultima = n + 11;
    h.Centre(QStringLiteral("B10:L10"));
    if (estado.CeldasEnColores == 1) h.Relleno(QStringLiteral("B10:L10"), 40);
    h.Centre(QStringLiteral("C11:L11"));
    if (estado.CeldasEnColores == 1) h.Relleno(QStringLiteral("C11:L11"), 55);
    // The number's heading stands over both rows and "Ramal" over its two node columns; the grid
    // leaves the cells they absorb empty.
    h.Combine(QStringLiteral("B10:B11"));
    h.Combine(QStringLiteral("C10:D10"));

    static const Columna cols[] = {
        {"B", AlineacionH::Centro, nullptr},       {"C", AlineacionH::Centro, nullptr},
        {"D", AlineacionH::Centro, nullptr},       {"E", AlineacionH::Derecha, "#,##0.00"},
        {"F", AlineacionH::Derecha, "#,##0.00"},   {"G", AlineacionH::Centro, "#,##0.000"},
        {"H", AlineacionH::Centro, "#,##0"},       {"I", AlineacionH::Derecha, "#,##0.000"},
        {"J", AlineacionH::Derecha, "#,##0.00"},   {"K", AlineacionH::Derecha, "#,##0.000"},
        {"L", AlineacionH::Derecha, "#,##0.000"},
    };
    FormateeColumnas(h, cols, 11, 12, ultima);

    // Negative flows in red, whatever the colour option.
    for (int r = 1; r <= n; ++r) {
        // Column 9 is I, the flow (grid column 7). The grid leaves a flow that rounds to zero
        // blank, so a tiny negative one is not coloured.
        const excel::Valor q = h.ValorDe(r + 11, 9);
        if (q.clase == excel::Valor::Clase::Numero && q.numero < 0)
            h.ColorLetra(QStringLiteral("I%1:L%1").arg(r + 11), 3);
    }
    // With no branches C12:C11 would reach back into the headings.
    if (estado.CeldasEnColores == 1 && n > 0) {
        h.Relleno(QStringLiteral("C12:C%1").arg(ultima), 41);
        h.Relleno(QStringLiteral("D12:D%1").arg(ultima), 41);
    }
    h.ColoqueBordes(QStringLiteral("B10:L%1").arg(std::max(ultima, 11)), true, true, true, true, false, true);
    h.LineaAbajo(QStringLiteral("C10:L10"));
    h.LineaAbajo(QStringLiteral("B11:L11"));
    // Comes after the widths are set, because it measures texts against them and widens from
    // there. B to D, the number and the two nodes, are kept whole and repeated at the left when
    // the table needs several pages across.
    ImprimaComoTabla(h, 10, 11, ultima, 12, {2, 3, 4}, 4);
    if (estado.InmovilizarPaneles) h.InmovilicePaneles(QStringLiteral("A12"));
    h.Seleccione(QStringLiteral("C12"));
}

// Follows the steps of HojaTramos with a single heading row, so node i is on row i + 10 and the
// first node on row 11.
void HojaNodos(LibroExcel& libro, EstadoExcel& estado, const DatosLibroAcueducto& d, const AvisoProgreso& avance) {
    const EtapasProgreso partes = PartesHoja(avance);
    HojaExcel& h = ColoqueHojaResultados(libro, estado, QStringLiteral("RESULTADOS NODOS"));
    AltosFilas(h, 34);
    ColoqueMarco(h, estado, d,
                 {QStringLiteral("J2"), QStringLiteral("B2:G2"), 12, QStringLiteral("G6:I6"), QStringLiteral("J6"),
                  QStringLiteral("B8:J8"), QStringLiteral("RESULTADOS DEL ANÁLISIS DE LOS NODOS")});
    // The node's name and its description (grid columns 1 and 8) stay text even when they look
    // like numbers.
    h.EscribaBloque(QStringLiteral("B9"), TablaDeGrid(d.Nodos, 0, {1, 8}));
    partes.Avance(Formatos);

    h.AnchoColumna(1, 6);
    h.AnchoColumna(2, 7);
    h.AnchoColumnas(QStringLiteral("C:I"), 13);
    // A starting width for the descriptions: ImprimaComoTabla widens the column for longer ones up
    // to its limit, then wraps them.
    h.AnchoColumna(10, 43);

    const int n = d.Nodos.Filas();
    const int ultima = n + 10;
    h.Centre(QStringLiteral("B10:J10"));
    // The headings carry line feeds, which show as two lines only when wrapped.
    h.Ajuste(QStringLiteral("B10:J10"));
    if (estado.CeldasEnColores == 1) h.Relleno(QStringLiteral("B10:J10"), 40);

    static const Columna cols[] = {
        {"B", AlineacionH::Centro, nullptr},       {"C", AlineacionH::Centro, "#,##0"},
        {"D", AlineacionH::Derecha, "#,##0.00"},   {"E", AlineacionH::Derecha, "#,##0.000"},
        {"F", AlineacionH::Derecha, "#,##0.000"},  {"G", AlineacionH::Derecha, "#,##0.00"},
        {"H", AlineacionH::Derecha, "#,##0.00"},   {"I", AlineacionH::Centro, "#,##0"},
        {"J", AlineacionH::Izquierda, nullptr},
    };
    FormateeColumnas(h, cols, 9, 11, ultima);

    // The pressure extremes, whatever the colour option; the maximum last.
    if (d.NodoPresionMinima >= 1 && d.NodoPresionMinima <= n) {
        // H is the pressure, so node 4 is marked at H14. A number outside 1..n marks nothing.
        const QString c = QStringLiteral("H%1").arg(d.NodoPresionMinima + 10);
        h.Relleno(c, 42);
        h.Caja(c);
    }
    if (d.NodoPresionMaxima >= 1 && d.NodoPresionMaxima <= n) {
        // When one node is both extremes, as in a network of one node, this fill replaces the
        // minimum's.
        const QString c = QStringLiteral("H%1").arg(d.NodoPresionMaxima + 10);
        h.Relleno(c, 43);
        h.Caja(c);
    }
    // Column H is left out so that these fills do not cover the marks of the extremes.
    if (estado.CeldasEnColores == 1 && n > 0) {
        h.Relleno(QStringLiteral("C11:C%1").arg(ultima), 41);
        h.Relleno(QStringLiteral("I11:I%1").arg(ultima), 44);
        h.Relleno(QStringLiteral("J11:J%1").arg(ultima), 41);
    }
    h.ColoqueBordes(QStringLiteral("B10:J%1").arg(std::max(ultima, 10)), true, true, true, true, false, true);
    h.LineaAbajo(QStringLiteral("B10:J10"));
    // The number, the node and the description are kept whole; only B and C are repeated on pages
    // across.
    ImprimaComoTabla(h, 10, 10, ultima, 10, {2, 3, 10}, 3);
    if (estado.InmovilizarPaneles) h.InmovilicePaneles(QStringLiteral("A11"));
    h.Seleccione(QStringLiteral("C11"));
}

QString Numero(double v, int decimales) { return FormatearNumero(v, decimales); }

}  // namespace

// Builds the sheets the options ask for, from data already turned into text grids. The index goes
// first because each return link looks it up to learn how far its entries were moved down. An
// empty grid still weighs one in the progress.
void ArmeLibroAcueducto(LibroExcel& libro, EstadoExcel& estado, const DatosLibroAcueducto& d,
                        const AvisoProgreso& avance) {
    // Each sheet weighs its rows.
    const EtapasProgreso hojas(avance, {std::max(1, d.Tramos.Filas()), std::max(1, d.Nodos.Filas())});
    // Sheet numbers restart with each workbook, as the return links count from them.
    estado.NumeroHojaExcel = 0;
    if (estado.CrearIndiceExcel)
        ColoqueIndiceExcel(libro, estado, LibroAnalisis::Acueducto, d.ProyectoAcueducto, d.CalculistaAcueducto);
    if (estado.ExportarResultadosRamales) HojaTramos(libro, estado, d, hojas.De(0));
    if (estado.ExportarResultadosNodos) HojaNodos(libro, estado, d, hojas.De(1));
    // Closes the progress even when a sheet was not exported and its share never ran.
    hojas.Termine();
}

// Turns the model's branches into text: columns 0 to 10, two heading rows, one row per branch.
// Names, lengths, diameters and coefficients are read directly and must exist for 1..n; calculated
// values are checked first and count as zero where their array does not reach.
GridExcel GridTramosAcueducto(const ModeloAcueducto& m) {
    // A negative count gives a table with headings only.
    const int n = std::max<int>(0, m.NumeroTramos);
    GridExcel g(10, 2, n);
    const char* arriba[] = {"No", "Ramal", "", "Longitud", "Longitud", "Diámetro", "Hansen-W", "Caudal ",
                            "Velocidad", "Pérdidas", "HF / 1000"};
    // Only the heading changes with the option; the diameter is written as the model holds it.
    const QString unidad = m.OpcionDiametroAcu == 2 ? QStringLiteral("mm")
                           : m.OpcionDiametroAcu == 3 ? QStringLiteral("plg")
                                                      : QStringLiteral("m");
    const QString abajo[] = {QString(), QStringLiteral("( I )"), QStringLiteral("( J )"), QStringLiteral("Real m"),
                             QStringLiteral("Cálculo m"), unidad, QStringLiteral("C"), QStringLiteral("lps"),
                             QStringLiteral("m/s"), QStringLiteral("m"), QStringLiteral("m")};
    for (int c = 0; c <= 10; ++c) {
        g.Encabezado(1, c) = QString::fromUtf8(arriba[c]);
        g.Encabezado(2, c) = abajo[c];
    }
    for (int i = 1; i <= n; ++i) {
        g.Texto(0, i) = QString::number(i);
        g.Texto(1, i) = m.InicioTramo(i);
        g.Texto(2, i) = m.FinalTramo(i);
        g.Texto(3, i) = Numero(m.LongitudTramo(i), 2);
        const double lc = m.LongitudCalculo.Valido(i) ? m.LongitudCalculo(i) : 0.0;
        g.Texto(4, i) = Numero(lc, 2);
        g.Texto(5, i) = Numero(m.DiametroTramo(i), 3);
        g.Texto(6, i) = FormatearCifras(m.CoeficienteCTramo(i), 15);
        const double q = m.CaudalTramo.Valido(i) ? m.CaudalTramo(i) : 0.0;
        // Blank when it rounds to zero at three decimals: 0.0004 leaves the cell empty, 0.0006
        // shows as 0.001.
        g.Texto(7, i) = RoundOrv(q, 3) == 0 ? QString() : Numero(q, 3);
        g.Texto(8, i) = Numero(m.VelocidadTramo.Valido(i) ? m.VelocidadTramo(i) : 0.0, 2);
        const double hf = m.PerdidaTramo.Valido(i) ? m.PerdidaTramo(i) : 0.0;
        g.Texto(9, i) = Numero(hf, 3);
        // Loss per thousand metres of calculation length: 1.5 m over 300 m gives 5.000. A missing
        // or zero length gives 0 instead of a division by zero.
        g.Texto(10, i) = Numero(lc > 0 ? RoundOrv(hf * 1000.0 / lc, 3) : 0.0, 3);
    }
    return g;
}

// The node counterpart of GridTramosAcueducto: columns 0 to 8 under one heading row, whose line
// feeds HojaNodos wraps.
GridExcel GridNodosAcueducto(const ModeloAcueducto& m) {
    const int n = std::max<int>(0, m.NumeroNodosAcu);
    GridExcel g(8, 1, n);
    const char* enc[] = {"No", "Nodo", "Cota del\nTerreno m", "Demanda\nReal m", "Demanda de\nCálculo m",
                         "Cota\nPiezométrica m", "Presión en\nel Nodo m", "Ramales Conectados", "Descripción"};
    for (int c = 0; c <= 8; ++c) g.Encabezado(1, c) = QString::fromUtf8(enc[c]);
    // Zero where the array does not reach the node. It takes arrays of double only, so the
    // description makes its own check below.
    auto valor = [](const Arreglo<double>& a, int i) { return a.Valido(i) ? a(i) : 0.0; };
    for (int i = 1; i <= n; ++i) {
        const double cota = valor(m.CotaTerrenoNodo, i);
        const double piezo = valor(m.CotaPiezometrica, i);
        g.Texto(0, i) = QString::number(i);
        g.Texto(1, i) = m.NombreNodoAcu(i);
        g.Texto(2, i) = Numero(cota, 2);
        // Scaled by 1000 before rounding, 0.0125 giving 12.500; the calculation demand on the next
        // line is written as stored.
        g.Texto(3, i) = Numero(valor(m.DemandaNodo, i) * 1000.0, 3);
        g.Texto(4, i) = Numero(valor(m.CaudalNodo, i), 3);
        // Zero, which is also what a missing value gives, is shown as a blank.
        g.Texto(5, i) = piezo == 0 ? QString() : Numero(piezo, 2);
        // Subtracted before rounding, so it can differ by a hundredth from the printed columns:
        // 10.004 less 5.006 shows 5.00, though they read 10.00 and 5.01.
        g.Texto(6, i) = Numero(piezo - cota, 2);
        g.Texto(7, i) = QString::number(m.NumeroConexionesNodo.Valido(i) ? m.NumeroConexionesNodo(i) : 0);
        g.Texto(8, i) = m.DescripcionNodo.Valido(i) ? m.DescripcionNodo(i) : QString();
    }
    return g;
}

QString TextoDemandaAcueducto(const ModeloAcueducto& m, int caso) {
    // The demand case as the analysis screen's list shows it.
    const QStringList textos = TextosCasosDemanda(m, ElEntorno().SeparadorDecimal);
    // Cases 2 and 3 take the second and third texts; any other value falls back to the first.
    return caso == 2 || caso == 3 ? textos[caso - 1] : textos[0];
}

// Gathers all that ArmeLibroAcueducto needs, so the workbook is built without the model. The
// extreme nodes keep the model's numbering from 1, the same as the node grid's rows, which lets
// HojaNodos find their cells.
DatosLibroAcueducto DatosDeModeloAcueducto(const ModeloAcueducto& m) {
    DatosLibroAcueducto d;
    d.ProyectoAcueducto = m.ProyectoAcueducto;
    d.CalculistaAcueducto = m.CalculistaAcueducto;
    d.Demanda = TextoDemandaAcueducto(m, m.CasoDemanda);
    d.NodoPresionMinima = m.NodoPresionMinima;
    d.NodoPresionMaxima = m.NodoPresionMaxima;
    d.Tramos = GridTramosAcueducto(m);
    d.Nodos = GridNodosAcueducto(m);
    return d;
}

}  // namespace orv
