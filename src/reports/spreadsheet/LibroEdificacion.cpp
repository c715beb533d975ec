// LibroEdificacion.cpp — the building results workbook: heading frame,
// the four tables and their formatting.
#include "LibroEdificacion.h"

#include "IndiceExcel.h"

#include "building/analysis/tablas/ComandosAnalisis.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "store/ModeloProyecto.h"
#include "store/ResultadosAnalisis.h"

namespace orv {

using namespace excel;

namespace {

// The formatting of one sheet column, over its data rows only. A General column gets its width and
// nothing else, and one with no formato counts as a text column when the printing is set up.
struct Columna {
    const char* col;
    double ancho;
    AlineacionH alin;        // General: the column stays empty
    const char* formato;     // nullptr: none
    int relleno;             // fill with colours on, 0 none
};

// Layout of one result sheet.
struct HojaTabla {
    // One entry drives Marco, the header bands, the column formats and the printing, so the ranges
    // in it must agree with one another. Every entry takes rows 10 and 11 for the headers and row
    // 12 for the first data row, and the code of HojaResultados has those row numbers written in
    // it.
    const char* nombre;
    const char* producto;    // top-right cell
    const char* tanque;      // tank-height cell
    const char* retorno;
    const char* banda;       // title band
    const char* titulo;
    const char* ancla;       // where the value table starts
    // It goes with ancla: sheets 1 and 4 take 0 with B9, sheets 2 and 3 take 1 with A9. Changing
    // one without the other moves the values away from the columns that the fills, marks and
    // number formats address by letter.
    int primeraColumna;      // first grid column copied
    std::vector<int> etiquetas;   // grid columns that are labels
    std::vector<Columna> columnas;
    const char* banda10;
    const char* banda11;
    bool ajuste10;
    // Merges of the header rows: a vertical pair such as B10:B11 for a column with one heading, a
    // horizontal one such as C10:D10 for a heading over several columns.
    std::vector<const char*> uniones;
    const char* ultimaColumna;    // of the frame
    std::vector<const char*> lineas;
    const char* congelar;
    const char* seleccion;
};

// k is the sheet number, 1 to 4, and is not checked. The table is built on the first call and
// lives as long as the program, so the reference can be kept while a sheet is written.
const HojaTabla& Hoja(int k) {
    using A = AlineacionH;
    static const HojaTabla hojas[4] = {
        {"PREDIMENSIONADO", "K2:K2", "K6:K6", "K6", "B8:K8", "PREDIMENSIONADO DE LOS RAMALES", "B9", 0,
         {1, 2, 5, 7},
         {{"A", 6, A::General, nullptr, 0}, {"B", 7, A::Centro, nullptr, 0}, {"C", 11, A::Centro, nullptr, 41},
          {"D", 11, A::Centro, nullptr, 41}, {"E", 13, A::Derecha, "#,##0.00", 0}, {"F", 13, A::Derecha, "#,##0.00", 0},
          {"G", 13, A::Centro, nullptr, 42}, {"H", 13, A::Derecha, "#,##0.00", 0}, {"I", 13, A::Centro, nullptr, 0},
          {"J", 13, A::Derecha, "#,##0.00", 0}, {"K", 40, A::Izquierda, nullptr, 0}},
         "B10:K10", "C11:J11", false,
         {"B10:B11", "C10:D10", "E10:E11", "F10:F11", "G10:H10", "I10:J10", "K10:K11"},
         "K", {"C10:D10", "G10:J10", "B11:K11"}, "A12", "C12"},
        {"UNIDADES DE GASTO", "H2:J2", "H6:J6", "J6", "B8:J8", "TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE", "A9", 1,
         {1, 2},
         {{"A", 6, A::General, nullptr, 0}, {"B", 11, A::Centro, nullptr, 41}, {"C", 11, A::Centro, nullptr, 41},
          {"D", 42, A::Izquierda, nullptr, 0}, {"E", 10, A::Centro, "#,##0", 0}, {"F", 13, A::Derecha, "#,##0.00", 0},
          {"G", 13, A::Derecha, "#,##0.00", 0}, {"H", 13, A::Derecha, "#,##0.00", 0},
          {"I", 13, A::Derecha, "#,##0.00", 42}, {"J", 10, A::Centro, "#,##0", 41}},
         "B10:J10", "B11:H11", false,
         {"B10:C10", "D10:D11", "E10:H10", "I10:I11", "J10:J11"},
         "J", {"B10:C10", "E10:H10", "B11:J11"}, "A12", "D12"},
        {"LONGITUDES EQUIVALENTES", "H2:J2", "H6:J6", "J6", "B8:J8",
         "LONGITUDES EQUIVALENTES POR CONEXIONES Y REDUCCIONES", "A9", 1,
         {1, 2, 4},
         {{"A", 6, A::General, nullptr, 0}, {"B", 11, A::Centro, nullptr, 41}, {"C", 11, A::Centro, nullptr, 41},
          {"D", 42, A::Izquierda, nullptr, 0}, {"E", 13, A::Centro, nullptr, 42}, {"F", 8, A::Centro, "#,##0", 0},
          {"G", 13, A::Centro, "#,##0.00", 0}, {"H", 13, A::Centro, "#,##0.00", 0},
          {"I", 13, A::Centro, "#,##0.00", 43}, {"J", 10, A::Centro, "#,##0", 41}},
         "B10:J10", "B11:I11", true,
         {"B10:C10", "D10:D11", "E10:E11", "F10:F11", "G10:I10", "J10:J11"},
         "J", {"B10:C10", "G10:I10", "B11:J11"}, "A12", "D12"},
        {"PERDIDAS Y PRESIONES", "P2:Q2", "O6:Q6", "L6", "B8:Q8",
         "PÉRDIDAS EN LOS RAMALES Y PRESIONES DISPONIBLES EN LOS NODOS", "B9", 0,
         {1, 2, 4},
         {{"A", 6, A::General, nullptr, 0}, {"B", 8, A::Centro, nullptr, 0}, {"C", 11, A::Centro, nullptr, 41},
          {"D", 11, A::Centro, nullptr, 41}, {"E", 13, A::Derecha, "#,##0.00", 0}, {"F", 13, A::Centro, nullptr, 42},
          {"G", 13, A::Derecha, "#,##0.00", 0}, {"H", 13, A::Derecha, "#,##0.00", 0},
          {"I", 13, A::Derecha, "#,##0.00", 0}, {"J", 13, A::Derecha, "#,##0.00", 0},
          {"K", 13, A::Derecha, "#,##0.0000", 0}, {"L", 13, A::Derecha, "#,##0.00", 0},
          {"M", 13, A::Derecha, "#,##0.00", 0}, {"N", 13, A::Derecha, "#,##0.00", 0},
          {"O", 13, A::Derecha, "#,##0.00", 0}, {"P", 13, A::Derecha, "#,##0.00", 0},
          {"Q", 14, A::Derecha, "#,##0.00", 41}},
         "B10:Q10", "C11:N11", true,
         {"B10:B11", "C10:D10", "E10:E11", "F10:F11", "G10:I10", "J10:J11", "K10:L10", "M10:N10", "O10:O11",
          "P10:P11", "Q10:Q11"},
         "Q", {"C10:D10", "G10:I10", "K10:N10", "B11:Q11"}, "G12", "E12"},
    };
    return hojas[k - 1];
}

// The titles carry accented letters (PÉRDIDAS), so the literals are read as UTF-8 and not as
// Latin-1.
QString S(const char* t) { return QString::fromUtf8(t); }

// Fills rows 1 to 8, the part above the table. The heights give 5 to rows 3, 5, 7 and 9, which
// only separate the text rows, and also size the two header rows, 10 and 11, which HojaResultados
// fills in later.
void Marco(HojaExcel& h, const EstadoExcel& estado, const DatosLibroEdificacion& d, const HojaTabla& t) {
    const double altos[] = {20, 28, 5, 20, 5, 20, 5, 20, 5, 20, 20};
    for (int f = 1; f <= 11; ++f) h.AltoFila(f, altos[f - 1]);

    const QString producto = S(t.producto);
    h.Combine(producto);
    h.Tamano(producto, 9);
    h.Centre(producto);
    if (estado.ImprimirFechaExcel != 0) h.Ajuste(producto);
    // EscribaValor takes a row and a column instead of a range, so the text goes to the first cell
    // of the merged range: H2:J2 gives row 2, column 8.
    const Rango rp = LeaRango(producto);
    h.EscribaValor(rp.fila1, rp.col1, excel::Valor::Texto(LineaProducto(estado, QStringLiteral("Orv-Miravel"))));

    h.Combine(QStringLiteral("B2:G2"));
    h.Fuente(QStringLiteral("B2"), 13, true);
    h.Bloquee(QStringLiteral("B2"));
    h.Ajuste(QStringLiteral("B2"));
    h.Escriba(QStringLiteral("B2"), ElEntorno().UsuarioPrograma);

    h.Combine(QStringLiteral("B4:K4"));
    h.AlineeH(QStringLiteral("B4"), AlineacionH::Izquierda);
    h.AlineeV(QStringLiteral("B4"), AlineacionV::Centro);
    h.Tamano(QStringLiteral("B4"), 10);
    h.Escriba(QStringLiteral("B4"), QStringLiteral("PROYECTO: ") + d.NombreProyecto);

    h.Combine(QStringLiteral("B6:F6"));
    h.AlineeH(QStringLiteral("B6"), AlineacionH::Izquierda);
    h.AlineeV(QStringLiteral("B6"), AlineacionV::Centro);
    h.Tamano(QStringLiteral("B6"), 10);
    h.Escriba(QStringLiteral("B6"), QStringLiteral("CALCULISTA: ") + d.Calculista);

    if (d.OpcionPresionInicial == 2) {
        // On the first three sheets the link back to the index would cover
        // the height: with the index on, the height keeps to the cells left
        // of the link.
        QString tanque = S(t.tanque);
        const Rango rt0 = LeaRango(tanque);
        const int colRetorno = LeaRango(S(t.retorno)).col1;
        // Sheet 1 has the height and the link both in K6, and sheets 2 and 3 have J6 inside H6:J6,
        // so with the index on they change to H6:I6. Sheet 4 has its link in L6, column 12,
        // outside O6:Q6 (15 to 17), and keeps its range.
        if (estado.CrearIndiceExcel && colRetorno >= rt0.col1 && colRetorno <= rt0.col2)
            tanque = QStringLiteral("H6:I6");
        h.Combine(tanque);
        h.AlineeH(tanque, AlineacionH::Derecha);
        h.AlineeV(tanque, AlineacionV::Centro);
        const Rango rt = LeaRango(tanque);
        h.EscribaValor(rt.fila1, rt.col1,
                       excel::Valor::Texto(QStringLiteral("Altura del Tanque Elevado = ") +
                                    FormatearPatron(d.AlturaTanque, QStringLiteral("#,##0.00")) +
                                    QStringLiteral(" m")));
    }
    if (estado.CrearIndiceExcel) ColoqueRetorno(h, estado, S(t.retorno));

    const QString banda = S(t.banda);
    h.AlineeH(banda, AlineacionH::Izquierda);
    h.AlineeV(banda, AlineacionV::Centro);
    if (estado.CeldasEnColores == 1) h.ColorLetra(banda, 25);
    h.Combine(banda);
    // B8 is written out here and in the next line because the title band of each of the four
    // sheets starts there; a band starting elsewhere would leave its title outside the merge.
    h.Fuente(QStringLiteral("B8"), 13, true);
    h.Escriba(QStringLiteral("B8"), S(t.titulo));
}

// The %1 marker appears twice and both take the letter: column E with rows 12 and 20 gives
// E12:E20. Callers must have at least one data row, otherwise the range would run backwards, from
// 12 to 11.
QString Col(const Columna& c, int f1, int f2) {
    return QStringLiteral("%1%2:%1%3").arg(QLatin1String(c.col)).arg(f1).arg(f2);
}

// A cell holding only spaces counts as blank.
bool NoBlanco(const HojaExcel& h, int fila, int col) { return !h.TextoDe(fila, col).trimmed().isEmpty(); }

// The branch groups of sheets 2 and 3: node labels merged over their rows.
void AgrupeRamales(HojaExcel& h, int ultima, const std::vector<int>& filasRamal, int primero, int paso,
                   const AvisoProgreso& aviso) {
    // The branch number is not read from the sheet: it is counted from primero by paso, one step
    // for each row with text in column B. The rows must therefore come in the branch order the
    // caller states, with the label only on a branch's first row.
    int ramal = primero;
    for (int r = 12; r <= ultima; ++r) {
        AviseFila(aviso, r - 11, ultima - 11);
        if (!NoBlanco(h, r, 2)) continue;
        // Entry 0 of filasRamal belongs to no branch. A number outside 1..N ends the grouping and
        // leaves the remaining rows unmerged, which is also what happens when the vector is empty.
        if (ramal < 1 || ramal >= static_cast<int>(filasRamal.size())) break;
        const int n = filasRamal[static_cast<std::size_t>(ramal)];
        if (n > 1) {
            // The merge is held to the table: with ultima 20, a branch of 5 rows starting at row
            // 18 merges B18:B20 instead of running to row 22. A branch of 3 rows at row 12 merges
            // B12:B14.
            const int fin = std::min(r + n - 1, ultima);
            h.Combine(QStringLiteral("B%1:B%2").arg(r).arg(fin));
            h.Combine(QStringLiteral("C%1:C%2").arg(r).arg(fin));
        }
        // The count moves on for branches of one row too, or the later branches would take the row
        // counts of their neighbours.
        ramal += paso;
    }
}

// One result sheet.  `avance` hears how far the sheet has gone: its parts
// weigh what they take on a sheet of many rows.
void HojaResultados(LibroExcel& libro, EstadoExcel& estado, const DatosLibroEdificacion& d, int k,
                    const GridExcel& g, const AvisoProgreso& avance) {
    // The order of the names is the order of the weights in the next line: 10 for the columns, 40
    // for the rules and marks, 50 for the branch groups.
    enum Parte { Columnas, Reglas, Grupos };
    const EtapasProgreso partes(avance, {10, 40, 50});
    const HojaTabla& t = Hoja(k);
    HojaExcel& h = ColoqueHojaResultados(libro, estado, S(t.nombre));
    Marco(h, estado, d, t);
    // The grid's values are read from it when the workbook is saved.
    h.EscribaBloque(S(t.ancla), TablaDeGrid(g, t.primeraColumna, t.etiquetas));

    const int filas = g.Filas();
    // Grid row i is sheet row i + 11. An empty grid gives 11, the second header row, so the loops
    // from row 12 do nothing, and the steps that build a range from row 12 check the number of
    // rows first.
    const int ultima = filas + 11;
    const bool colores = estado.CeldasEnColores == 1;
    // 1. widths
    for (const Columna& c : t.columnas) h.AnchoColumnas(QLatin1String(c.col), c.ancho);
    // 2. header bands
    h.Centre(S(t.banda10));
    if (t.ajuste10) h.Ajuste(S(t.banda10));
    if (colores) h.Relleno(S(t.banda10), 40);
    h.Centre(S(t.banda11));
    if (colores) h.Relleno(S(t.banda11), 55);
    // 3. header merges
    for (const char* u : t.uniones) h.Combine(S(u));
    // Sheet 1 has ajuste10 off and applies it to this one heading instead of the whole band.
    if (k == 1) h.Ajuste(QStringLiteral("E10:E11"));
    // 4. data columns
    if (filas > 0)
        for (std::size_t i = 0; i < t.columnas.size(); ++i) {
            partes.Avance(Columnas, static_cast<qint64>(i), static_cast<qint64>(t.columnas.size()));
            const Columna& c = t.columnas[i];
            if (c.alin == AlineacionH::General) continue;
            const QString r = Col(c, 12, ultima);
            h.AlineeH(r, c.alin);
            h.AlineeV(r, AlineacionV::Centro);
            if (c.formato) h.FormatoNumero(r, S(c.formato));
        }
    partes.Avance(Reglas);
    // 5. row rules and data fills
    auto rellenos = [&] {
        // The column fills depend on the colours option; the marks and red letters set in the
        // switch below do not. In the cases below the fills come before any single-cell fill, so
        // that a mark is not covered by its column's colour.
        if (!colores || filas == 0) return;
        for (const Columna& c : t.columnas)
            if (c.relleno) h.Relleno(Col(c, 12, ultima), c.relleno);
    };
    // Draws a rule from B to J under each grid row with text in column col9. Sheets 2 and 3 both
    // pass 9, the grid column in which the rows that close a branch are recognised.
    auto cierreRamal = [&](int col9) {
        for (int i = 1; i <= filas; ++i)
            if (!g.Texto(col9, i).trimmed().isEmpty()) h.LineaAbajo(QStringLiteral("B%1:J%1").arg(i + 11));
    };
    switch (k) {
    case 1:
        rellenos();
        for (int r = 12; r <= ultima; ++r)
            if (h.TextoDe(r, 7) != h.TextoDe(r, 9)) h.Relleno(QStringLiteral("I%1").arg(r), 43);
        break;
    case 2:
        rellenos();
        cierreRamal(9);
        break;
    case 3:
        rellenos();
        // The red of grid column 3 decides for the whole row: it is carried to the description in
        // D and to the value in H.
        for (int i = 1; i <= filas; ++i)
            if (g.Rojo(3, i)) {
                h.ColorLetra(QStringLiteral("D%1").arg(i + 11), 3);
                h.ColorLetra(QStringLiteral("H%1").arg(i + 11), 3);
            }
        cierreRamal(9);
        break;
    case 4: {
        for (int i = 1; i <= filas; ++i)
            if (g.Rojo(g.UltimaColumna(), i)) h.ColorLetra(QStringLiteral("Q%1").arg(i + 11), 3);
        rellenos();
        for (int r = 12; r <= ultima; ++r) {
            // Sheet 4 is read as one row per branch, in order: row 12 is branch 1, row 20 is
            // branch 9. This is what lets the row number index NodoFinRamal below.
            const int ramal = r - 11;
            auto marca = [&h, r](const char* col, int color) {
                const QString c = QStringLiteral("%1%2").arg(QLatin1String(col)).arg(r);
                h.Relleno(c, color);
                h.Caja(c);
            };
            if (NoBlanco(h, r, 15)) marca("O", 42);
            if (NoBlanco(h, r, 16)) marca("P", 44);
            // Only a numeric cell is compared, so a text or blank in Q gets no mark. The limit
            // itself is allowed: with PresionM 50, a value of 50 stays plain and 50.01 is marked.
            const excel::Valor q = h.ValorDe(r, 17);
            if (d.OpcionPresionM && q.clase == excel::Valor::Clase::Numero && q.numero > d.PresionM) marca("Q", 46);
            // Node 0 means no critical node, and without that test the branches whose end node was
            // left at 0 would match it. This mark comes last, so a row that is also over the
            // pressure limit ends with colour 43 instead of 46.
            if (ramal < static_cast<int>(d.NodoFinRamal.size()) && d.NodoCritico != 0 &&
                d.NodoFinRamal[static_cast<std::size_t>(ramal)] == d.NodoCritico)
                marca("Q", 43);
        }
        break;
    }
    }
    // 6. frame and header underlines
    h.ColoqueBordes(QStringLiteral("B10:%1%2").arg(QLatin1String(t.ultimaColumna)).arg(std::max(ultima, 11)), true,
                    true, true, true, false, true);
    for (const char* l : t.lineas) h.LineaAbajo(S(l));
    // 7. branch groups
    partes.Avance(Grupos);
    // The two grids run in opposite directions. With 5 branches, the first label of sheet 2 takes
    // the row count of branch 5 and goes down to 1, while sheet 3 starts at branch 1 and goes up.
    if (k == 2) AgrupeRamales(h, ultima, d.FilasRamalUnidades, d.NumeroRamales, -1, partes.De(Grupos));
    if (k == 3) AgrupeRamales(h, ultima, d.FilasRamalLongitudes, 1, +1, partes.De(Grupos));
    // Sheets 1 and 4 have no branch groups, so the last stage is closed here for them.
    partes.Termine();
    // The text columns (labels, descriptions) whole; the branch and its
    // labels, the leading ones, at the left of every page.
    std::vector<int> enteras;
    int repetidas = 0;
    for (const Columna& c : t.columnas) {
        if (c.formato || c.alin == AlineacionH::General) continue;
        const int col = LeaRango(QLatin1String(c.col) + QStringLiteral("1")).col1;
        enteras.push_back(col);
        if (c.alin == AlineacionH::Centro && col == repetidas + 1 + (repetidas == 0 ? 1 : 0)) repetidas = col;
    }
    ImprimaComoTabla(h, 10, 11, ultima, LeaRango(QLatin1String(t.ultimaColumna) + QStringLiteral("1")).col1, enteras,
                     repetidas);
    // 8, 9.
    if (estado.InmovilizarPaneles) h.InmovilicePaneles(S(t.congelar));
    h.Seleccione(S(t.seleccion));
}

}  // namespace

QString EtiquetaPrimerPasoExcel() { return QStringLiteral("CREANDO EL ÍNDICE GENERAL"); }

QString EtiquetaGuardandoExcel() { return QStringLiteral("Guardando el archivo..."); }

void ArmeLibroEdificacion(LibroExcel& libro, EstadoExcel& estado, const DatosLibroEdificacion& d,
                          const ProgresoExcel& progreso, const AvisoProgreso& avance) {
    // The callback may be empty, and calling an empty std::function throws, so each step tests it
    // first.
    auto paso = [&progreso](int valor, const char* etiqueta) {
        if (progreso) progreso(valor, QString::fromUtf8(etiqueta));
    };
    // The bar from one step's value to the next one's while a sheet is
    // written: stage k is sheet k (the last sheet starts at the end).
    const EtapasProgreso hojas(avance, {25, 25, 25, 25, 0});
    // The count starts again for each workbook and must be cleared before the index or any sheet
    // is placed.
    estado.NumeroHojaExcel = 0;
    if (progreso) progreso(25, EtiquetaPrimerPasoExcel());
    // The index goes in before the result sheets, whose headings carry the link back to it.
    if (estado.CrearIndiceExcel)
        ColoqueIndiceExcel(libro, estado, LibroAnalisis::Edificacion, d.NombreProyecto, d.Calculista);
    paso(25, "PRESIMENSIONADO DE LA RED DE MIRAVEL");
    if (estado.ExportarPredimensionado) HojaResultados(libro, estado, d, 1, d.Predimensionado, hojas.De(1));
    paso(50, "TABLA DE UNIDADES DE GASTO Y GASTO PROBABLE");
    if (estado.ExportarUnidadesGasto) HojaResultados(libro, estado, d, 2, d.UnidadesGasto, hojas.De(2));
    paso(75, "TABLA DE LONGITUDES EQUIVALENTES");
    if (estado.ExportarLongitudesEquivalentes) HojaResultados(libro, estado, d, 3, d.LongitudesEquivalentes, hojas.De(3));
    paso(100, "TABLA PERDIDAS Y PRESIONES DISPONIBLES");
    if (estado.ExportarPerdidasPresiones) HojaResultados(libro, estado, d, 4, d.PerdidasPresiones, hojas.De(4));
}

namespace {

// A results table as its grid shows it, read when asked.
class GridDeResultados final : public FuenteGrid {
public:
    // The column count is read through tabla_, since the parameter has already been moved from;
    // this relies on tabla_ being declared before columnas_. The smaller of the two last columns
    // is kept, so neither the definition nor the table is read past its end.
    GridDeResultados(const analisis::DefinicionGrid& def, std::shared_ptr<const analisis::TablaResultados> tabla)
        : tabla_(std::move(tabla)), columnas_(std::min(def.UltimaColumna(), tabla_->Columnas())) {
        for (int c = 0; c <= columnas_; ++c) {
            const analisis::ColumnaGrid& col = def.columnas[static_cast<std::size_t>(c)];
            formas_.push_back({col.tipo == analisis::TipoColumna::Numero, col.decimales});
        }
    }
    QString Texto(int c, int r) const override {
        using analisis::CeldaTabla;
        if (c < 0 || c > columnas_) return {};
        switch (tabla_->Clase(c, r)) {
        case CeldaTabla::Clase::Numero: {
            const double x = tabla_->Numero(c, r);
            const Forma& f = formas_[static_cast<std::size_t>(c)];
            // A number in a column that is not defined as numeric has no decimals of its own and
            // is written with FormatearCifras instead.
            return f.numero ? FormatearNumero(x, f.decimales) : FormatearCifras(x, 15);
        }
        case CeldaTabla::Clase::Texto:
            return tabla_->Texto(c, r);
        case CeldaTabla::Clase::NoEscrita:
            break;
        }
        // A cell that was not written is empty, except in column 0, which shows the row number.
        return c == 0 ? QString::number(r) : QString();
    }
    // A number column's value as its text reads, without the text.
    bool Numero(int c, int r, double& v) const override {
        // Every false return here leaves v as it was. Numbers in columns not defined as numeric
        // are refused as well, so those cells are read through Texto.
        if (c < 0 || c > columnas_ || tabla_->Clase(c, r) != analisis::CeldaTabla::Clase::Numero) return false;
        const Forma& f = formas_[static_cast<std::size_t>(c)];
        return f.numero && NumeroDelTextoMostrado(tabla_->Numero(c, r), f.decimales, v);
    }
    bool Rojo(int c, int r) const override {
        using analisis::MarcaCelda;
        if (c < 0 || c > columnas_) return false;
        const std::vector<MarcaCelda>& marcas = tabla_->Marcas(c);
        // The binary search needs the column's marks sorted by row. A row can have several marks
        // and one red letter is enough: with marks on rows 3, 5, 5 and 8, asking for row 5 looks
        // at both fives and stops at 8.
        auto it = std::lower_bound(marcas.begin(), marcas.end(), r,
                                   [](const MarcaCelda& m, int fila) { return m.fila < fila; });
        for (; it != marcas.end() && it->fila == r; ++it)
            if ((it->banderas & MarcaCelda::ConLetra) && it->letra == analisis::ColorRojo) return true;
        return false;
    }

private:
    // Copied from the definition for each column, so the grid does not depend on the definition
    // after it is built.
    struct Forma {
        bool numero;
        int decimales;
    };
    // Shared ownership keeps the table alive for as long as a grid reads from it, which lasts
    // until the workbook is saved.
    std::shared_ptr<const analisis::TablaResultados> tabla_;
    int columnas_;
    std::vector<Forma> formas_;
};

}  // namespace

GridExcel GridDeTabla(const analisis::DefinicionGrid& def, std::shared_ptr<const analisis::TablaResultados> tabla) {
    using namespace analisis;
    const int C = def.UltimaColumna();
    // Read before the pointer is moved into the grid's source in the next line.
    const int filas = tabla->Filas();
    GridExcel g(C, 2, filas, std::make_shared<GridDeResultados>(def, std::move(tabla)));
    for (int c = 0; c <= C; ++c) {
        const ColumnaGrid& col = def.columnas[static_cast<std::size_t>(c)];
        g.Encabezado(1, c) = col.superior;
        // A heading that spans both rows is kept in the first one only, and the second stays
        // empty.
        g.Encabezado(2, c) = col.ambasFilas ? QString() : col.inferior;
    }
    // Groups come after the columns because they replace their upper headings: a group over
    // columns 1 and 2 clears both and puts its text in column 1.
    for (const GrupoCabecera& gr : def.grupos) {
        for (int c = gr.columna1; c <= gr.columna2 && c <= C; ++c) g.Encabezado(1, c).clear();
        if (gr.columna1 >= 0 && gr.columna1 <= C) g.Encabezado(1, gr.columna1) = gr.texto;
    }
    return g;
}

void DatosGeneralesLibro(const ModeloProyecto& m, const ResultadosAnalisis& r,
                         const Arreglo<std::int16_t>& filasUnidades, const Arreglo<std::int16_t>& filasLongitudes,
                         DatosLibroEdificacion& d) {
    d.NombreProyecto = m.NombreProyecto;
    d.Calculista = m.Calculista;
    d.OpcionPresionInicial = m.OpcionPresionInicial;
    // A model without a first length gives a height of 0.
    d.AlturaTanque = m.LongitudReal.Valido(1) ? m.LongitudReal(1) : 0.0;
    d.OpcionPresionM = m.OpcionPresionM;
    d.PresionM = m.PresionM;
    d.NumeroRamales = m.NumeroRamales;
    d.NodoCritico = r.NodoCritico;
    // One entry per branch plus the unused entry 0, so branch numbers index it directly. A
    // negative branch count still gives one entry, and branches for which the results have no end
    // node stay at 0.
    d.NodoFinRamal.assign(static_cast<std::size_t>(std::max<int>(0, m.NumeroRamales)) + 1, 0);
    for (int i = 1; i <= m.NumeroRamales && r.NodoFinRamal.Valido(i); ++i)
        d.NodoFinRamal[static_cast<std::size_t>(i)] = r.NodoFinRamal(i);
    // Copies from index 0 up to the first index that is not valid, which keeps the branch number
    // as the position. An array with no index 0 gives an empty vector, and AgrupeRamales then
    // merges nothing.
    auto filas = [](const Arreglo<std::int16_t>& a) {
        std::vector<int> v;
        for (int i = 0; a.Valido(i); ++i) v.push_back(a(i));
        return v;
    };
    d.FilasRamalUnidades = filas(filasUnidades);
    d.FilasRamalLongitudes = filas(filasLongitudes);
}

bool DatosDeProyecto(ModeloProyecto& m, ResultadosAnalisis& r, DatosLibroEdificacion& d) {
    analisis::PantallaAnalisis p;
    // On failure d has not been touched yet, so the caller keeps what it had there.
    if (!analisis::AnaliceProyecto(m, r, p)) return false;
    DatosGeneralesLibro(m, r, p.unidades.filasRamal, p.longitudes.filasRamal, d);
    // The workbook reads the tables when it is saved: they go with it.
    const auto tabla = [](analisis::TablaResultados& t) {
        // The tables belong to p, which ends with this function. They are moved, not copied, into
        // shared objects that the grids own, so p's tables must not be read after this.
        return std::make_shared<const analisis::TablaResultados>(std::move(t));
    };
    // The numbers of the grid definitions do not follow the sheet order: sheets 1, 2, 3 and 4 take
    // Spread4, Spread1, Spread2 and Spread3.
    d.Predimensionado = GridDeTabla(analisis::DefinicionSpread4(), tabla(p.predimensionado));
    d.UnidadesGasto = GridDeTabla(analisis::DefinicionSpread1(), tabla(p.unidades.tabla));
    d.LongitudesEquivalentes = GridDeTabla(analisis::DefinicionSpread2(), tabla(p.longitudes.tabla));
    d.PerdidasPresiones = GridDeTabla(analisis::DefinicionSpread3(), tabla(p.perdidas));
    return true;
}

}  // namespace orv
