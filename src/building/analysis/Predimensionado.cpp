// Predimensionado.cpp — pre-sizing of the branch diameters.
//
// From the probable flow Q (l/s) and the design velocity V (m/s) the
// diameter that carries Q at V is D = 2 sqrt(Q / 1000 / V / pi) (m).  It is
// rounded to one of the fourteen nominal sizes by the project's option
// (nearest by the midpoint of the inner diameters, next larger, next
// smaller), and the velocity in the chosen size is computed (m/s, 2
// decimals).  The assumed size of a branch (the label the user keeps) is
// turned into a size and a velocity by ConviertaDiametro / RecalculeVelocidad.

#include "Analisis.h"
#include "DiametrosNominales.h"

#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

#include <cmath>

namespace orv {

namespace {

constexpr double Pi = 3.14159265358979;

// (Q / 1000 * 4) / (d^2 * pi), m/s, 2 decimals; 0 for a size not in the table.
double Velocidad(double Q, double nominal) {
    const int n = IndiceDiametro(nominal);
    if (n == 0) return 0.0;
    const double d = DiametrosNominales[n].InteriorM;
    return RoundOrv((Q / 1000.0 * 4.0) / (std::pow(d, 2.0) * Pi), 2);
}

// Label and velocity of the theoretical size (CalculeVelocidadDiametro, selector 0).
void VelocidadDiametroTeorico(ResultadosAnalisis& r, int ramal) {
    const int n = IndiceDiametro(r.DiametroTeorico(ramal));
    r.DiametroTeoricoTexto(ramal) = EtiquetaDiametro(n);
    r.VelocidadTeorica(ramal) = Velocidad(r.GastoProbable(ramal), r.DiametroTeorico(ramal));
}

}  // namespace

void SeleccioneDiametro(const ModeloProyecto& m, ResultadosAnalisis& r, int ramal, double D,
                        double nlo, double nhi, double dlo, double dhi, bool& encontrado) {
    if (dlo <= D && D < dhi) {
        switch (m.OpcionDiametro) {
        case 0: r.DiametroTeorico(ramal) = D < (dlo + dhi) / 2.0 ? nlo : nhi; break;
        case 1: r.DiametroTeorico(ramal) = nhi; break;
        case 2: r.DiametroTeorico(ramal) = nlo; break;
        default: break;
        }
        encontrado = true;
    }
    if (r.DiametroTeorico(ramal) == 0.5 && m.DiametroMinimo) r.DiametroTeorico(ramal) = 0.75;
}

EstadoAnalisis CalculePredimensionado(const ModeloProyecto& m, ResultadosAnalisis& r) {
    const int N = m.NumeroRamales;
    r.DiametroTeorico.Redimensionar(N);
    r.VelocidadTeorica.Redimensionar(N);
    r.DiametroTeoricoTexto.Redimensionar(N);
    if (!(m.Velocidad > 0.0) || !std::isfinite(m.Velocidad)) {
        return EstadoAnalisis::Error(
            QStringLiteral("La Velocidad de Prediseño = ") + FormatearCifras(m.Velocidad, 6)
                + QStringLiteral(" m/s\n¡Debe ser Mayor que Cero!\n")
                + QStringLiteral("Debe Corregir la Velocidad para Realizar el Análisis..."),
            QStringLiteral("Error en el Predimensionado..."));
    }
    for (int i = 1; i <= N; ++i) {
        const double Q = r.GastoProbable(i);
        const double D = 2.0 * std::sqrt(Q / 1000.0 / m.Velocidad / Pi);
        if (!std::isfinite(D)) {
            return EstadoAnalisis::Error(
                QStringLiteral("El Caudal del Ramal-> ") + QString::number(i)
                    + QStringLiteral(" no es un Valor Válido.\n")
                    + QStringLiteral("Debe Corregir los Datos para Realizar el Análisis..."),
                QStringLiteral("Error en el Predimensionado..."));
        }
        if (D < 0.0184) r.DiametroTeorico(i) = m.DiametroMinimo ? 0.75 : 0.5;
        bool encontrado = false;
        for (int n = 1; n < NumeroDiametros && !encontrado; ++n)
            SeleccioneDiametro(m, r, i, D, DiametrosNominales[n].Nominal, DiametrosNominales[n + 1].Nominal,
                               DiametrosNominales[n].InteriorM, DiametrosNominales[n + 1].InteriorM, encontrado);
        if (!encontrado && D >= 0.3058) r.DiametroTeorico(i) = 12.0;
        VelocidadDiametroTeorico(r, i);
    }
    return EstadoAnalisis::Bien();
}

EstadoAnalisis CalculePredimensionado() { return CalculePredimensionado(Proyecto(), Resultados()); }

void CalculeVelocidadDiametro(ModeloProyecto& m, ResultadosAnalisis& r, int ramal, int selector) {
    if (selector == 0) {
        VelocidadDiametroTeorico(r, ramal);
        return;
    }
    const int n = IndiceDiametro(r.DiametroAsumido(ramal));
    m.Predimensionado(ramal) = EtiquetaDiametro(n);
    r.VelocidadAsumida(ramal) = Velocidad(r.GastoProbable(ramal), r.DiametroAsumido(ramal));
}

void ConviertaDiametro(ModeloProyecto& m, ResultadosAnalisis& r, int ramal, int selector) {
    if (selector == 0) {
        const int n = IndiceEtiqueta(r.DiametroTeoricoTexto(ramal));
        r.DiametroTeorico(ramal) = n ? DiametrosNominales[n].Nominal : 0.0;
        return;
    }
    const int n = IndiceEtiqueta(m.Predimensionado(ramal));
    if (n > 0) {
        // The same label, as the one text every branch of the size shares.
        m.Predimensionado(ramal) = EtiquetaDiametro(n);
        r.DiametroAsumido(ramal) = DiametrosNominales[n].Nominal;
    } else {  // not one of the fourteen: the theoretical size and label
        m.Predimensionado(ramal) = r.DiametroTeoricoTexto(ramal);
        r.DiametroAsumido(ramal) = r.DiametroTeorico(ramal);
    }
}

void RecalculeVelocidad(ResultadosAnalisis& r, int ramal, int selector) {
    if (selector == 0)
        r.VelocidadTeorica(ramal) = Velocidad(r.GastoProbable(ramal), r.DiametroTeorico(ramal));
    else
        r.VelocidadAsumida(ramal) = Velocidad(r.GastoProbable(ramal), r.DiametroAsumido(ramal));
}

}  // namespace orv
