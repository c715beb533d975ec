// ComandosAnalisis.cpp — the results screen's commands on the model, the
// results and the project file.
#include "ComandosAnalisis.h"

#include "store/ArchivoProyecto.h"

#include <cmath>

namespace orv::analisis {

namespace {

// Runs the building calculation chain, collecting its four tables on the way, and applies single
// edits to the model, the results and the project file. Commands that index the results first ask
// ResultadosVigentes whether they still match the model and give this error if not. File writes
// pass through GuardeCamposRamales, and an error from any step is returned at once. Edits of a
// diameter leave the losses as they were, while a valve or a tank height recalculates the
// pressures here.
EstadoAnalisis ErrorResultados() {
    return EstadoAnalisis::Error(
        QStringLiteral("Los Resultados no Corresponden a los Datos del Proyecto.\n"
                       "Vuelva a Realizar el Análisis..."),
        QStringLiteral("Resultados del Análisis..."));
}

}  // namespace

bool ResultadosVigentes(const ModeloProyecto& m, const ResultadosAnalisis& r) {
    return ResultadosCubrenModelo(m, r);
}

EstadoAnalisis AnaliceProyecto(ModeloProyecto& m, ResultadosAnalisis& r, PantallaAnalisis& p,
                               const AvisoProgreso& aviso) {
    p = PantallaAnalisis{};
    // The sizes 9 and 15 are the last column indexes of the grid layouts, counted from 0, so even
    // an empty table has its columns.
    p.predimensionado.Redimensionar(9, 0);
    p.unidades.tabla.Redimensionar(9, 0);
    p.longitudes.tabla.Redimensionar(9, 0);
    p.perdidas.Redimensionar(15, 0);
    if (m.NumeroRamales < 1) return EstadoAnalisis::Bien();

    // The stages in the order they run, weighed by what each costs on a
    // large project (the tables of a block per branch are the longest).
    enum Etapa { ENumeracion, EGastos, EPredimensionado, EAsumidos, ETablaPredimensionado, ETablaUnidades,
                 ELongitudes, ETablaLongitudes, EPerdidas, EValvulas, ETablaPerdidas };
    // One weight per stage, in the order of the enum: eleven stages, eleven weights, 31 in all. A
    // new stage needs its weight at the same position, or the later ones shift.
    const EtapasProgreso etapas(aviso, {1, 1, 1, 2, 3, 8, 2, 8, 1, 1, 3});

    // The tables gather in a local copy. An early return drops it and leaves `p` empty, while `m`
    // and `r` keep what the finished steps changed.
    PantallaAnalisis q;
    etapas.Avance(ENumeracion);
    if (EstadoAnalisis e = VerifiqueNumeracionRamales(m, r); !e) return e;
    etapas.Avance(EGastos);
    if (EstadoAnalisis e = CalculeGastosProbables(m, r); !e) return e;
    etapas.Avance(EPredimensionado);
    // Needs the probable flows of the step before: the diameter and velocity of each branch come
    // from GastoProbable.
    if (EstadoAnalisis e = CalculePredimensionado(m, r); !e) return e;
    etapas.Avance(EAsumidos);
    if (EstadoAnalisis e = Predimensionado_Asumido(m, r); !e) return e;
    // The pre-sizing table shows the assumed velocities as settled here,
    // before the losses step recomputes them.
    q.predimensionado = ColoquePredimensionado(m, r, etapas.De(ETablaPredimensionado));
    q.unidades = ColoqueUnidadesGasto(m, r, etapas.De(ETablaUnidades));
    etapas.Avance(ELongitudes);
    if (EstadoAnalisis e = CalculeLongitudesEquivalentes(m, r); !e) return e;
    q.longitudes = ColoqueLongitudEquivalente(m, r, etapas.De(ETablaLongitudes));
    etapas.Avance(EPerdidas);
    if (EstadoAnalisis e = CalculePerdidasPresiones(m, r); !e) return e;
    etapas.Avance(EValvulas);
    // Reads the node pressures of the losses step and must run before the losses table, which
    // shows the pressures less the valve reductions.
    CalculeValvulasNodoCritico(m, r);
    q.perdidas = ColoquePerdidasPresiones(m, r, 0, etapas.De(ETablaPerdidas));
    p = std::move(q);
    etapas.Termine();
    return EstadoAnalisis::Bien();
}

EstadoAnalisis GuardeCamposRamales(ModeloProyecto& m, const QString& campo,
                                   const std::vector<std::pair<int, Valor>>& valores) {
    return EscribaCamposRamales(m, campo, valores);
}

EstadoAnalisis IgualeDiametrosTeoricos(ModeloProyecto& m, ResultadosAnalisis& r) {
    const int n = m.NumeroRamales;
    if (n < 1) return EstadoAnalisis::Bien();
    // Stands after the test for no branches, so an empty project succeeds without matching
    // results.
    if (!ResultadosVigentes(m, r)) return ErrorResultados();
    std::vector<std::pair<int, Valor>> valores;
    valores.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) valores.emplace_back(i, Valor(r.DiametroTeoricoTexto(i)));
    if (EstadoAnalisis e = GuardeCamposRamales(m, QStringLiteral("Predimensionado"), valores); !e)
        return e;
    // The labels written are the model's (GuardarCampoRamales).
    for (int i = 1; i <= n; ++i) {
        // Reached only when the write succeeded, so a failed one leaves the assumed sizes alone.
        // The velocity can be copied because both sizes carry the same probable flow.
        r.DiametroAsumido(i) = r.DiametroTeorico(i);
        r.VelocidadAsumida(i) = r.VelocidadTeorica(i);
    }
    return EstadoAnalisis::Bien();
}

EstadoAnalisis FijeValvula(ModeloProyecto& m, ResultadosAnalisis& r, int ramal, double valor) {
    if (!ResultadosVigentes(m, r)) return ErrorResultados();
    // A branch number outside 1..NumeroRamales is ignored: nothing is written and no error is
    // shown.
    if (ramal < 1 || ramal > m.NumeroRamales) return EstadoAnalisis::Bien();
    // The finite test is needed besides the limits, since NaN compares false with both and would
    // pass. A setting of 0 is accepted and means no valve.
    if (!std::isfinite(valor) || valor < 0.0 || valor > MaximaValvula) {
        return EstadoAnalisis::Error(
            QStringLiteral("La Válvula Reductora debe ser un Valor entre 0 y 99999999.99 m."),
            QStringLiteral("Válvula Reductora..."));
    }
    if (EstadoAnalisis e = GuardeCamposRamales(m, QStringLiteral("ValvulaR"), {{ramal, Valor(valor)}}); !e)
        return e;
    return RecalculePresiones(m, r);
}

QString EtiquetaDeCelda(const QString& texto) {
    // The first trim uncovers an inch mark followed by blanks, the last one removes blanks left
    // before it: ' 3/4 " ' becomes '3/4 "', then '3/4 ', then '3/4'. Only one mark is dropped.
    QString t = texto.trimmed();
    if (t.endsWith(QLatin1Char('"'))) t.chop(1);
    return t.trimmed();
}

EstadoAnalisis FijeDiametroAsumido(ModeloProyecto& m, ResultadosAnalisis& r, int ramal, const QString& textoCelda) {
    if (!ResultadosVigentes(m, r)) return ErrorResultados();
    if (ramal < 1 || ramal > m.NumeroRamales) return EstadoAnalisis::Bien();
    // ConviertaDiametro takes the label from the model, so the model has to change before the file
    // does. These three values allow going back if the write fails.
    const QString etiquetaAntes = m.Predimensionado(ramal);
    const double diametroAntes = r.DiametroAsumido(ramal);
    const double velocidadAntes = r.VelocidadAsumida(ramal);

    m.Predimensionado(ramal) = EtiquetaDeCelda(textoCelda);
    // A label outside the fourteen sizes is replaced by the theoretical label and size, so the
    // text stored below can differ from the one in the cell. The velocity must follow, as it uses
    // the new size.
    ConviertaDiametro(m, r, ramal, 1);
    RecalculeVelocidad(r, ramal, 1);
    if (EstadoAnalisis e = GuardeCamposRamales(m, QStringLiteral("Predimensionado"),
                                               {{ramal, Valor(m.Predimensionado(ramal))}});
        !e) {
        // Label, size and velocity go back together, so that they still describe the same diameter
        // and agree with the file.
        m.Predimensionado(ramal) = etiquetaAntes;
        r.DiametroAsumido(ramal) = diametroAntes;
        r.VelocidadAsumida(ramal) = velocidadAntes;
        return e;
    }
    return EstadoAnalisis::Bien();
}

EstadoAnalisis CalculePerdidasAltura(ModeloProyecto& m, ResultadosAnalisis& r, double H) {
    if (!ResultadosVigentes(m, r)) return ErrorResultados();
    if (!std::isfinite(H) || H < 0.0) {
        return EstadoAnalisis::Error(QStringLiteral("La Altura del Tanque Elevado debe ser un Valor Positivo."),
                                     QStringLiteral("Error en la Altura del Tanque..."));
    }
    if (EstadoAnalisis e = CalculePresionesAlturaTanque(m, r, H); !e) return e;
    // The available pressures and the critical node derive from the node pressures and would
    // otherwise still belong to the previous height.
    CalculeValvulasNodoCritico(m, r);
    return EstadoAnalisis::Bien();
}

EstadoAnalisis CalculeAlturaTanque(ModeloProyecto& m, ResultadosAnalisis& r) {
    if (!ResultadosVigentes(m, r)) return ErrorResultados();
    // Twice: the second run starts from the height the first one found.
    if (EstadoAnalisis e = RecalculePresiones(m, r); !e) return e;
    return RecalculePresiones(m, r);
}

EstadoAnalisis GuardeComentario(ModeloProyecto& m, int ramal, const QString& texto) {
    if (ramal < 1 || ramal > m.NumeroRamales || !m.ComentarioRamales.Valido(ramal)) return EstadoAnalisis::Bien();
    const QString comentario = texto.trimmed();
    // Qt tells a null QString from an empty one; a null comment is exchanged for an empty text
    // before it is written.
    if (EstadoAnalisis e = GuardeCamposRamales(m, QStringLiteral("Comentario"),
                                               {{ramal, Valor(comentario.isNull() ? QString("") : comentario)}});
        !e)
        return e;
    return EstadoAnalisis::Bien();
}

}  // namespace orv::analisis
