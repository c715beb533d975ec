// ArchivoAnalisis.cpp — the steps of the chain that touch the project file.
//
// The assumed diameters are read from DatosRamales.Predimensionado (and the
// theoretical label written where there is none); the reducer texts are
// written into DatosRamales.Reduccion; what is written is the model's too
// (GuardarCampoRamales), so that a save or a copy under another name
// carries it.  Branch k's row is the one the load
// found for it (FilaRamal), whatever order the file keeps.  Each batch of
// writes runs in one transaction: a failure leaves the file as it was and is
// reported.

#include "Analisis.h"

#include "store/ArchivoProyecto.h"
#include "platform/HuellaArchivo.h"
#include "platform/Textos.h"

#include <algorithm>

namespace orv {

namespace {

EstadoAnalisis ErrorArchivo(const QString& detalle) {
    return EstadoAnalisis::Error(
        QStringLiteral("No se Pudo Actualizar la Tabla de Ramales del Proyecto.\n") + detalle,
        QStringLiteral("Error en el Archivo del Proyecto..."),
        QStringLiteral("Control de Errores Ocurridos"));
}

// The texts of a column of the branch rows (Null: empty).
EstadoAnalisis LeaColumna(ModeloProyecto& m, const QString& columna, Arreglo<QString>& textos) {
    Arreglo<Valor> valores;
    QString error;
    if (!LeerCampoRamales(m, columna, valores, &error)) return ErrorArchivo(error);
    textos.Redimensionar(valores.Ultimo());
    for (int k = 1; k <= valores.Ultimo(); ++k) textos(k) = EsNulo(valores(k)) ? QString() : valores(k).toString();
    return EstadoAnalisis::Bien();
}

// Writes valor into the column of every branch k whose flag is set, in one
// transaction.  valor(k) empty: Null.
EstadoAnalisis EscribaColumna(ModeloProyecto& m, const QString& columna, const Arreglo<std::uint8_t>& escribir,
                              const Arreglo<QString>& valor) {
    std::vector<std::pair<int, Valor>> valores;
    for (int k = 1; k <= m.NumeroRamales && escribir.Valido(k); ++k)
        if (escribir(k)) valores.emplace_back(k, ValorEn(valor, k).isEmpty() ? Valor() : Valor(valor(k)));
    return EscribaCamposRamales(m, columna, valores);
}

}  // namespace

std::function<bool(ModeloProyecto& m, const QString& motivo)>& OfertaOtroNombreAnalisis() {
    static std::function<bool(ModeloProyecto&, const QString&)> oferta;
    return oferta;
}

EstadoAnalisis EscribaCamposRamales(ModeloProyecto& m, const QString& campo,
                                    const std::vector<std::pair<int, Valor>>& valores) {
    QString error;
    if (GuardarCampoRamales(m, campo, valores, &error)) return EstadoAnalisis::Bien();
    const bool ajeno = MotivoDeOtroPrograma(error);
    if (!ajeno || !OfertaOtroNombreAnalisis()) return ErrorArchivo(error);
    // Never over another program's work, never where the file was: the
    // project, these values included, under another name or not at all.
    std::vector<std::pair<int, Valor>> antes;
    for (const auto& [k, v] : valores) {
        antes.emplace_back(k, CampoRamalDelModelo(m, campo, k));
        if (!AsigneCampoRamal(m, campo, k, v)) return ErrorArchivo(error);
    }
    if (OfertaOtroNombreAnalisis()(m, error)) return EstadoAnalisis::Bien();
    for (const auto& [k, v] : antes) AsigneCampoRamal(m, campo, k, v);
    EstadoAnalisis rehusado;
    rehusado.Correcto = false;
    return rehusado;
}

EstadoAnalisis Predimensionado_Asumido(ModeloProyecto& m, ResultadosAnalisis& r) {
    Arreglo<QString> etiquetas;
    Arreglo<std::uint8_t> escribir;
    m.TablaProyecto.Cerrar();
    if (EstadoAnalisis e = LeaColumna(m, QStringLiteral("Predimensionado"), etiquetas); !e) {
        AsigneDiametrosAsumidos(m, r, etiquetas, escribir);  // theoretical sizes, nothing written
        return e;
    }
    AsigneDiametrosAsumidos(m, r, etiquetas, escribir);
    return EscribaColumna(m, QStringLiteral("Predimensionado"), escribir, m.Predimensionado);
}

EstadoAnalisis Predimensionado_Asumido() { return Predimensionado_Asumido(Proyecto(), Resultados()); }

EstadoAnalisis CalculeLongitudesEquivalentes(ModeloProyecto& m, ResultadosAnalisis& r) {
    CalculeLongitudesEquivalentesSinArchivo(m, r);
    const int N = m.NumeroRamales;
    if (N < 1) return EstadoAnalisis::Bien();
    m.TablaProyecto.Cerrar();
    // Every row gets the text of its branch; a branch without reducer (the
    // first one, one leaving the source, one of the same size as its feeder)
    // gets Null, so no stale text is left.  Rows already right are not written.
    Arreglo<Valor> actuales;
    QString error;
    if (!LeerCampoRamales(m, QStringLiteral("Reduccion"), actuales, &error)) return ErrorArchivo(error);
    Arreglo<std::uint8_t> escribir(N);
    for (int k = 1; k <= N; ++k) {
        const Valor& v = actuales(k);
        escribir(k) = EsNulo(v) ? !r.TextoReduccion(k).isEmpty() : v.toString() != r.TextoReduccion(k);
    }
    EstadoAnalisis e = EscribaColumna(m, QStringLiteral("Reduccion"), escribir, r.TextoReduccion);
    // The rows already right are the model's as the file holds them.
    if (e)
        for (int k = 1; k <= N; ++k)
            if (!escribir(k)) AsigneCampoRamal(m, QStringLiteral("Reduccion"), k, Valor(ValorEn(r.TextoReduccion, k)));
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
