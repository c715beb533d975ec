// TrabajoResultados.cpp — refilling Trabajo.mdb for the building results
// reports.
#include "TrabajoResultados.h"

#include "platform/BaseDatos.h"
#include "platform/Formatos.h"
#include "reports/motor/ErrorReporte.h"
#include "RellenoTrabajo.h"

#include <cmath>

namespace orv::reportes {

QString PlantillaResultados(const OpcionesResultados& o) {
    if (o.portada) return QStringLiteral("Portada.rpt");
    switch (o.opcion) {
        case 1: return QStringLiteral("UnidadesGasto.rpt");
        case 2: return QStringLiteral("LongitudesEquivalentes.rpt");
        case 3: return QStringLiteral("PerdidasPresiones.rpt");
        case 5: return QStringLiteral("Predimensionado.rpt");
        default: return QStringLiteral("Resultado.rpt");
    }
}

QStringList TablasResultados(const OpcionesResultados& o) {
    QStringList t{QStringLiteral("DatosGenerales")};
    if (o.opcion == 1 || o.opcion == 6) t << QStringLiteral("ImpreUnidadesGasto");
    if (o.opcion == 2 || o.opcion == 6) t << QStringLiteral("ImpreLongitudesEquivalentes");
    if (o.opcion == 3 || o.opcion == 5 || o.opcion == 6) t << QStringLiteral("ImprePresiones");
    if (o.opcion == 5) t << QStringLiteral("ImprePredimensionado");
    return t;
}

double NumeroCelda(const QString& texto, const Entorno& e) {
    double v = 0.0;
    const QString t = texto.trimmed();
    if (t.isEmpty() || !LeerNumero(t, v, e.SeparadorDecimal, e.SeparadorMiles)) return 0.0;
    return v;
}

namespace {

// The whole-number part of a grid cell (0 when blank).
long long Entero(double v) { return static_cast<long long>(std::trunc(v)); }

}  // namespace

QStringList CamposEncabezadoProyecto() {
    return {QStringLiteral("Proyecto"), QStringLiteral("Ubicacion"), QStringLiteral("Calculista"), QStringLiteral("Fecha"),
            QStringLiteral("Comentario"), QStringLiteral("Empresa")};
}

void EnlaceEncabezadoProyecto(Sentencia& s, const ModeloProyecto& m, const Entorno& e) {
    s.EnlazarTexto(1, m.NombreProyecto);
    s.EnlazarTexto(2, m.UbicacionProyecto);
    s.EnlazarTexto(3, m.Calculista);
    s.EnlazarTexto(4, TextoFecha(m.FechaProyecto));
    s.EnlazarTexto(5, m.ComentarioProyecto);
    s.EnlazarTexto(6, e.UsuarioPrograma);
}

void LleneTrabajoResultados(const QString& base, const OpcionesResultados& o, const FuenteResultados& fuente,
                            const ModeloProyecto& m, const ResultadosAnalisis& r, const Entorno& e) {
    Relleno w(base);
    const QStringList tablas = TablasResultados(o);

    w.Tabla(QStringLiteral("DatosGenerales"),
            CamposEncabezadoProyecto() +
                QStringList{QStringLiteral("FormatoColor"), QStringLiteral("Titulo1"), QStringLiteral("Titulo2"),
                            QStringLiteral("Version"), QStringLiteral("AlturaTanque"), QStringLiteral("OpcionPresionInicial"),
                            QStringLiteral("Valor1"), QStringLiteral("Valor2"), QStringLiteral("Valor3"),
                            QStringLiteral("PresionMinima"), QStringLiteral("Caudal"), QStringLiteral("NodoDesfaborable"),
                            QStringLiteral("Monto1")},
            1, [&](Sentencia& s, int) {
                EnlaceEncabezadoProyecto(s, m, e);
                s.EnlazarEntero(7, o.color ? 1 : 0);
                s.EnlazarTexto(8, o.titulo1.trimmed());
                s.EnlazarTexto(9, o.titulo2.trimmed());
                s.EnlazarTexto(10, e.TextoEdicion);
                s.EnlazarReal(11, NumeroCelda(fuente.alturaTanque, e));
                s.EnlazarEntero(12, m.OpcionPresionInicial);
                s.EnlazarReal(13, m.Valor1);
                s.EnlazarReal(14, m.Valor2);
                s.EnlazarReal(15, m.Valor3);
                const int inicio = r.NodoInicioRamal.Valido(1) ? r.NodoInicioRamal(1) : 0;
                s.EnlazarReal(16, Elemento(r.PresionNodo, inicio));
                s.EnlazarReal(17, Elemento(r.GastoProbable, 1));
                s.EnlazarTexto(18, r.NombreNodoCritico);
                s.EnlazarReal(19, Elemento(r.PresionNodo, r.NodoCritico));
            });

    if (tablas.contains(QStringLiteral("ImpreUnidadesGasto"))) {
        const RejillaTexto& g = fuente.unidades;
        w.Tabla(QStringLiteral("ImpreUnidadesGasto"),
                {QStringLiteral("Numero"), QStringLiteral("Nodoj"), QStringLiteral("NodoI"), QStringLiteral("Descripcion"),
                 QStringLiteral("Cantidad"), QStringLiteral("PorPieza"), QStringLiteral("SubTotal"), QStringLiteral("Total"),
                 QStringLiteral("Gasto"), QStringLiteral("Final")},
                g.Filas(), [&](Sentencia& s, int f) {
                    s.EnlazarEntero(1, f);
                    s.EnlazarTexto(2, g.Celda(1, f));
                    s.EnlazarTexto(3, g.Celda(2, f));
                    s.EnlazarTexto(4, g.Celda(3, f));
                    s.EnlazarEntero(5, Entero(NumeroCelda(g.Celda(4, f), e)));
                    s.EnlazarReal(6, NumeroCelda(g.Celda(5, f), e));
                    s.EnlazarReal(7, NumeroCelda(g.Celda(6, f), e));
                    s.EnlazarReal(8, NumeroCelda(g.Celda(7, f), e));
                    s.EnlazarReal(9, NumeroCelda(g.Celda(8, f), e));
                    const QString ramal = g.Celda(9, f);
                    s.EnlazarEntero(10, !ramal.isEmpty() && Entero(NumeroCelda(ramal, e)) > 1 ? 1 : 0);
                });
    }
    if (tablas.contains(QStringLiteral("ImpreLongitudesEquivalentes"))) {
        const RejillaTexto& g = fuente.longitudes;
        w.Tabla(QStringLiteral("ImpreLongitudesEquivalentes"),
                {QStringLiteral("Numero"), QStringLiteral("NodoI"), QStringLiteral("Nodoj"), QStringLiteral("Descripcion"),
                 QStringLiteral("Diametro"), QStringLiteral("Cantidad"), QStringLiteral("PorPieza"), QStringLiteral("SubTotal"),
                 QStringLiteral("Total"), QStringLiteral("Final")},
                g.Filas(), [&](Sentencia& s, int f) {
                    s.EnlazarEntero(1, f);
                    s.EnlazarTexto(2, g.Celda(1, f));
                    s.EnlazarTexto(3, g.Celda(2, f));
                    s.EnlazarTexto(4, g.Celda(3, f));
                    s.EnlazarTexto(5, g.Celda(4, f));
                    s.EnlazarReal(6, NumeroCelda(g.Celda(5, f), e));
                    s.EnlazarReal(7, NumeroCelda(g.Celda(6, f), e));
                    s.EnlazarReal(8, NumeroCelda(g.Celda(7, f), e));
                    s.EnlazarReal(9, NumeroCelda(g.Celda(8, f), e));
                    const QString ramal = g.Celda(9, f);
                    s.EnlazarEntero(10, !ramal.isEmpty() && Entero(NumeroCelda(ramal, e)) < m.NumeroRamales ? 1 : 0);
                });
    }
    if (tablas.contains(QStringLiteral("ImprePresiones"))) {
        const RejillaTexto& g = fuente.presiones;
        w.Tabla(QStringLiteral("ImprePresiones"),
                {QStringLiteral("Numero"), QStringLiteral("NodoI"), QStringLiteral("Nodoj"), QStringLiteral("Caudal"),
                 QStringLiteral("Diametro"), QStringLiteral("longitudReal"), QStringLiteral("LongitudEquivalente"),
                 QStringLiteral("LongitudTotal"), QStringLiteral("Velocidad"), QStringLiteral("PerdidaUnitaria"),
                 QStringLiteral("PerdidaTotal"), QStringLiteral("CotaP_Atras"), QStringLiteral("CotaP_Adelante"),
                 QStringLiteral("RestaCotas"), QStringLiteral("ValvulaR"), QStringLiteral("CargaDisponible")},
                g.Filas(), [&](Sentencia& s, int f) {
                    s.EnlazarEntero(1, f);
                    s.EnlazarTexto(2, g.Celda(1, f));
                    s.EnlazarTexto(3, g.Celda(2, f));
                    s.EnlazarReal(4, NumeroCelda(g.Celda(3, f), e));
                    s.EnlazarTexto(5, g.Celda(4, f));
                    for (int c = 5; c <= 15; ++c) s.EnlazarReal(c + 1, NumeroCelda(g.Celda(c, f), e));
                });
    }
    if (tablas.contains(QStringLiteral("ImprePredimensionado"))) {
        const RejillaTexto& g = fuente.predimensionado;
        w.Tabla(QStringLiteral("ImprePredimensionado"),
                {QStringLiteral("Numero"), QStringLiteral("NodoI"), QStringLiteral("Nodoj"), QStringLiteral("UnidadesGasto"),
                 QStringLiteral("Caudal"), QStringLiteral("DiametroTeorico"), QStringLiteral("VelocidadTeorica"),
                 QStringLiteral("DiametroAsumido"), QStringLiteral("VelocidadAsumida"), QStringLiteral("Comentario")},
                g.Filas(), [&](Sentencia& s, int f) {
                    s.EnlazarEntero(1, f);
                    s.EnlazarTexto(2, g.Celda(1, f));
                    s.EnlazarTexto(3, g.Celda(2, f));
                    s.EnlazarReal(4, NumeroCelda(g.Celda(3, f), e));
                    s.EnlazarReal(5, NumeroCelda(g.Celda(4, f), e));
                    s.EnlazarTexto(6, g.Celda(5, f));
                    s.EnlazarReal(7, NumeroCelda(g.Celda(6, f), e));
                    s.EnlazarTexto(8, g.Celda(7, f));
                    s.EnlazarReal(9, NumeroCelda(g.Celda(8, f), e));
                    s.EnlazarTexto(10, g.Celda(9, f));
                });
    }
    w.Confirmar();
}

}  // namespace orv::reportes
