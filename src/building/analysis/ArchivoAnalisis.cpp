// ArchivoAnalisis.cpp — the steps of the chain that touch the project file.
//
// The assumed diameters are read from DatosRamales.Predimensionado (and the
// theoretical label written where there is none); the reducer texts are
// written into DatosRamales.Reduccion.  The k-th row in Numero order stands
// for branch k.  Each batch of writes runs in one transaction: a failure
// leaves the file as it was and is reported.

#include "Analisis.h"

#include <algorithm>

namespace orv {

namespace {

const QString ConsultaRamales = QStringLiteral("SELECT * FROM DatosRamales ORDER BY Numero");

EstadoAnalisis ErrorArchivo(const QString& detalle) {
    return EstadoAnalisis::Error(
        QStringLiteral("No se Pudo Actualizar la Tabla de Ramales del Proyecto.\n") + detalle,
        QStringLiteral("Error en el Archivo del Proyecto..."),
        QStringLiteral("Control de Errores Ocurridos"));
}

// Opens the branch table of the open project on TablaProyecto.
EstadoAnalisis AbraRamales(ModeloProyecto& m) {
    m.TablaProyecto.Cerrar();
    if (!m.BaseProyecto.EstaAbierta())
        return ErrorArchivo(QStringLiteral("El Archivo del Proyecto no está Abierto."));
    if (!m.TablaProyecto.Abrir(m.BaseProyecto, ConsultaRamales))
        return ErrorArchivo(m.TablaProyecto.UltimoError());
    return EstadoAnalisis::Bien();
}

// Writes valor into the column of every row k whose flag is set, in one
// transaction.  valor(k) null: Null.
EstadoAnalisis EscribaColumna(ModeloProyecto& m, const QString& columna, const Arreglo<std::uint8_t>& escribir,
                              const Arreglo<QString>& valor) {
    Recordset& t = m.TablaProyecto;
    const bool propia = !m.BaseProyecto.EnTransaccion();
    if (propia && !m.BaseProyecto.IniciarTransaccion()) return ErrorArchivo(m.BaseProyecto.UltimoError());
    t.MoveFirst();
    for (int k = 1; !t.Eof() && escribir.Valido(k); ++k, t.MoveNext()) {
        if (!escribir(k)) continue;
        const Valor v = valor(k).isEmpty() ? Valor() : Valor(valor(k));
        if (!t.AsignarCampo(columna, v) || !t.Update()) {
            const QString detalle = t.UltimoError();
            if (propia) m.BaseProyecto.DeshacerTransaccion();
            t.Cerrar();
            return ErrorArchivo(detalle);
        }
    }
    if (propia && !m.BaseProyecto.ConfirmarTransaccion()) {
        const QString detalle = m.BaseProyecto.UltimoError();
        m.BaseProyecto.DeshacerTransaccion();
        t.Cerrar();
        return ErrorArchivo(detalle);
    }
    return EstadoAnalisis::Bien();
}

}  // namespace

EstadoAnalisis Predimensionado_Asumido(ModeloProyecto& m, ResultadosAnalisis& r) {
    const int N = m.NumeroRamales;
    Arreglo<QString> etiquetas;
    Arreglo<std::uint8_t> escribir;
    if (EstadoAnalisis e = AbraRamales(m); !e) {
        AsigneDiametrosAsumidos(m, r, etiquetas, escribir);  // theoretical sizes, nothing written
        return e;
    }
    Recordset& t = m.TablaProyecto;
    etiquetas.Redimensionar(std::min(N, t.RecordCount()));
    int k = 1;
    for (t.MoveFirst(); !t.Eof() && k <= etiquetas.Ultimo(); t.MoveNext(), ++k) {
        const Valor v = t.Campo(QStringLiteral("Predimensionado"));
        etiquetas(k) = EsNulo(v) ? QString() : v.toString();
    }
    AsigneDiametrosAsumidos(m, r, etiquetas, escribir);
    EstadoAnalisis e = EscribaColumna(m, QStringLiteral("Predimensionado"), escribir, m.Predimensionado);
    t.Cerrar();
    return e;
}

EstadoAnalisis Predimensionado_Asumido() { return Predimensionado_Asumido(Proyecto(), Resultados()); }

EstadoAnalisis CalculeLongitudesEquivalentes(ModeloProyecto& m, ResultadosAnalisis& r) {
    CalculeLongitudesEquivalentesSinArchivo(m, r);
    const int N = m.NumeroRamales;
    if (N < 1) return EstadoAnalisis::Bien();
    if (EstadoAnalisis e = AbraRamales(m); !e) return e;
    // Every row gets the text of its branch; a branch without reducer (the
    // first one, one leaving the source, one of the same size as its feeder)
    // gets Null, so no stale text is left.  Rows already right are not written.
    Recordset& t = m.TablaProyecto;
    Arreglo<std::uint8_t> escribir(N);
    int k = 1;
    for (t.MoveFirst(); !t.Eof() && k <= N; t.MoveNext(), ++k) {
        const Valor v = t.Campo(QStringLiteral("Reduccion"));
        const QString actual = EsNulo(v) ? QString() : v.toString();
        escribir(k) = EsNulo(v) ? !r.TextoReduccion(k).isEmpty() : actual != r.TextoReduccion(k);
    }
    EstadoAnalisis e = EscribaColumna(m, QStringLiteral("Reduccion"), escribir, r.TextoReduccion);
    t.Cerrar();
    return e;
}

EstadoAnalisis CalculeLongitudesEquivalentes() { return CalculeLongitudesEquivalentes(Proyecto(), Resultados()); }

EstadoAnalisis RecalculeDesdeLongitudes(ModeloProyecto& m, ResultadosAnalisis& r) {
    if (m.NumeroRamales < 1) return EstadoAnalisis::Bien();
    if (EstadoAnalisis e = CalculeLongitudesEquivalentes(m, r); !e) return e;
    return RecalculePresiones(m, r);
}

EstadoAnalisis EjecuteAnalisis(ModeloProyecto& m, ResultadosAnalisis& r) {
    if (m.NumeroRamales < 1) return EstadoAnalisis::Bien();
    if (EstadoAnalisis e = VerifiqueNumeracionRamales(m, r); !e) return e;
    if (EstadoAnalisis e = CalculeGastosProbables(m, r); !e) return e;
    if (EstadoAnalisis e = CalculePredimensionado(m, r); !e) return e;
    if (EstadoAnalisis e = Predimensionado_Asumido(m, r); !e) return e;
    return RecalculeDesdeLongitudes(m, r);
}

EstadoAnalisis EjecuteAnalisis() { return EjecuteAnalisis(Proyecto(), Resultados()); }

}  // namespace orv
