// HojasTrabajo.cpp — filling the work tables of the blank work sheets.
#include "HojasTrabajo.h"

#include "RellenoTrabajo.h"

namespace orv::reportes {

// Picks the template, folder and work database of a blank sheet from its options, and fills that
// database's tables with numbered rows. The selectors and the refill share the test modo == 1 and
// must change together, since the refill writes tables of the database that BaseHoja names. Any
// other modo counts as building mode, and any hoja but 2 as the first sheet.
QString PlantillaHoja(const OpcionesHojas& o) {
    if (o.modo == 1) return o.hoja == 2 ? QStringLiteral("TablaNodos.rpt") : QStringLiteral("TablaTramos.rpt");
    return o.hoja == 2 ? QStringLiteral("TablaDatos2.rpt") : QStringLiteral("TablaDatos1.rpt");
}

QString CarpetaHoja(const OpcionesHojas& o) {
    return o.modo == 1 ? QStringLiteral("ReportesACU") : QStringLiteral("Reportes");
}

QString BaseHoja(const OpcionesHojas& o) {
    return o.modo == 1 ? QStringLiteral("Resultados.mdb") : QStringLiteral("Trabajo.mdb");
}

void LleneHojasTrabajo(const QString& base, const OpcionesHojas& o) {
    // Checked before Relleno opens the database, so a refused count, such as the default 0, starts
    // no transaction.
    if (o.filas < 1 || o.filas > MaximoFilasHoja)
        Falla(QStringLiteral("El número de filas de la hoja debe estar entre 1 y %1.").arg(MaximoFilasHoja), {});
    // Calling an empty std::function would throw, so a sheet without labels gets empty texts
    // instead.
    const auto etiqueta = [&](int col, int fila) { return o.etiqueta ? o.etiqueta(col, fila).trimmed() : QString(); };
    Relleno w(base);
    if (o.modo == 1) {
        if (o.hoja == 2) {
            w.Tabla(QStringLiteral("Nodos"), {QStringLiteral("Numero")}, o.filas,
                    [](Sentencia& s, int f) { s.EnlazarEntero(1, f); });
        } else {
            w.Tabla(QStringLiteral("Tramos"),
                    {QStringLiteral("Numero"), QStringLiteral("NodoInicial"), QStringLiteral("NodoFinal")}, o.filas,
                    [&](Sentencia& s, int f) {
                        s.EnlazarEntero(1, f);
                        s.EnlazarTexto(2, etiqueta(1, f));
                        s.EnlazarTexto(3, etiqueta(2, f));
                    });
        }
    } else {
        // Both building sheets fill these same two tables; hoja changes only their template.
        w.Tabla(QStringLiteral("DatosGenerales"), {QStringLiteral("Opcion1")}, 1,
                [&](Sentencia& s, int) { s.EnlazarEntero(1, o.numeracion ? 1 : 0); });
        w.Tabla(QStringLiteral("ImpreUnidadesGasto"), {QStringLiteral("Numero"), QStringLiteral("NodoI"), QStringLiteral("Nodoj")},
                o.filas, [&](Sentencia& s, int f) {
                    s.EnlazarEntero(1, f);
                    s.EnlazarTexto(2, etiqueta(1, f));
                    s.EnlazarTexto(3, etiqueta(2, f));
                });
    }
    // Without this commit, the destructor of Relleno rolls back the rows written above.
    w.Confirmar();
}

}  // namespace orv::reportes
