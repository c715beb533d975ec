// DimensionadoHidro.cpp — sizing of the hydropneumatic tank and its pump.
//
//   QB  = % x Qmax / 100                 (method 1, l/s)
//       = allowance x 10 / 86400         (method 2: the day's water in 8640 s)
//       = fixtures x factor / 60         (method 3: l/min to l/s)
//   Vu  = QB x 0.25 x 3600 / starts      useful volume (l)
//   R   = (Pmin + 10) / (Pmax + 10)      ratio of absolute pressures
//   Vt  = Vu / ((1 - R) x (1 - K))       total volume, K 0.10 vertical, 0.054 horizontal
//   Vmin = 0.1 Vt;  Vmax = Vmin + Vu
//   Pb  = (suction + Pmax) x QB / 45     pump power (hp);  Pm = 1.44 Pb
//
// No rounding here: the screens round what they show (the limits are
// judged on both).  Inputs that make a
// formula undefined or the tank impossible are refused with a message.
#include "TanqueHidroneumatico.h"

#include "platform/RoundOrv.h"

#include <cmath>

namespace orv {

namespace {
const QString Encabezado = QStringLiteral("Tanque Hidroneumático...");

EstadoAnalisis Rechazo(const QString& texto) { return EstadoAnalisis::Error(texto, Encabezado); }

bool Finito(std::initializer_list<double> v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}
}  // namespace

EstadoAnalisis CalculeCaudalBombeo(const DatosHidroneumatico& h, double& QB) {
    QB = 0;
    switch (h.MetodoHidro) {
    case 1: QB = h.PorcentajeHidro * h.CaudalMaximoHidro / 100; break;
    case 2: QB = h.DotacionHidro * 10 / 86400; break;
    case 3: QB = static_cast<double>(h.NumeroPiezasHidro) * h.FactorPeerlees / 60; break;
    default: return Rechazo(QStringLiteral("Seleccione el Método del Cálculo del Caudal de Bombeo..."));
    }
    if (!std::isfinite(QB) || QB <= 0) {
        QB = 0;
        return Rechazo(QStringLiteral("El Caudal de Bombeo debe ser Mayor que Cero:") + QLatin1Char('\n') +
                       QStringLiteral("Revise los Datos del Método Seleccionado..."));
    }
    return EstadoAnalisis::Bien();
}

EstadoAnalisis AnalisisHidro(const DatosHidroneumatico& h, ResultadoHidro& s) {
    const double QB = s.QB;
    const double pmin = h.PresionMinimaHidro;
    const double pmax = h.PresionMaximaHidro;
    if (!Finito({QB, pmin, pmax, h.ArranquesHidro, h.SuccionHidro}))
        return Rechazo(QStringLiteral("Los Datos del Tanque deben ser Números..."));
    if (h.ArranquesHidro <= 0)
        return Rechazo(QStringLiteral("El Número de Arranques/Hora de la Bomba debe ser Mayor que Cero..."));
    if (pmax + 10 <= 0)
        return Rechazo(QStringLiteral("La Presión Máxima debe ser Mayor que -10 m") + QLatin1Char('\n') +
                       QStringLiteral("(Presión Absoluta Mayor que Cero)..."));
    if (pmin >= pmax)
        return Rechazo(QStringLiteral("La Presión Mínima debe ser Menor que la Presión Máxima..."));

    ResultadoHidro r;
    r.QB = QB;
    r.CoeficienteK = CoeficienteKHidro(h.TipoTanqueHidro);
    r.VolumenUtil = QB * 0.25 * 3600 / h.ArranquesHidro;
    r.RelacionPresiones = (pmin + 10) / (pmax + 10);
    r.VolumenTotal = r.VolumenUtil / ((1 - r.RelacionPresiones) * (1 - r.CoeficienteK));
    r.VolumenMinimo = 0.1 * r.VolumenTotal;
    r.VolumenMaximo = r.VolumenMinimo + r.VolumenUtil;
    r.PotenciaBomba = (h.SuccionHidro + pmax) * QB / 45;
    r.PotenciaMotor = 1.44 * r.PotenciaBomba;
    if (!Finito({r.VolumenUtil, r.VolumenTotal, r.VolumenMaximo, r.PotenciaBomba, r.PotenciaMotor}))
        return Rechazo(QStringLiteral("Los Datos del Tanque dan Valores fuera de Rango..."));
    // Judged also on the values as the screen shows them: a maximum volume
    // shown as 100.00 % of the tank, or as much as the total, is a full tank.
    const auto mostrado = [](double v) { return RoundOrv(v, DecimalesHidro); };
    if (r.VolumenTotal <= 0 || r.VolumenMaximo >= r.VolumenTotal ||
        mostrado(r.VolumenMaximo) >= mostrado(r.VolumenTotal) ||
        mostrado(100 * r.VolumenMaximo / r.VolumenTotal) >= 100)
        return Rechazo(QStringLiteral("El Volumen Máximo de Agua alcanza el Volumen Total del Tanque:") +
                       QLatin1Char('\n') +
                       QStringLiteral("Aumente la Presión Mínima o la Diferencia entre las Presiones..."));
    if (r.PotenciaBomba < 0)
        return Rechazo(QStringLiteral("La Potencia de la Bomba resulta Negativa:") + QLatin1Char('\n') +
                       QStringLiteral("La Succión más la Presión Máxima debe ser Mayor que Cero..."));
    r.PorcentajeUtil = 100 * r.VolumenUtil / r.VolumenTotal;
    r.PorcentajeMaximo = 100 * r.VolumenMaximo / r.VolumenTotal;
    s = r;
    return EstadoAnalisis::Bien();
}

EstadoAnalisis DimensioneHidro(const DatosHidroneumatico& h, ResultadoHidro& s) {
    s = ResultadoHidro{};
    double QB = 0;
    if (EstadoAnalisis e = CalculeCaudalBombeo(h, QB); !e) return e;
    s.QB = QB;
    EstadoAnalisis e = AnalisisHidro(h, s);
    if (!e) s = ResultadoHidro{};
    return e;
}

}  // namespace orv
