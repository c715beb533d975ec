// RangosAcueducto.cpp — limits and decimals of the town-network fields.
#include "RangosAcueducto.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orv {

namespace {

constexpr double kMaximoCelda = 9999999999.99;   // the widest number a cell shows
constexpr double kMaximoCota = 99999.99;          // elevations and levels, m
constexpr int kMaximoC = 32767;                   // C is a 16-bit whole number

}  // namespace

const RangoCampo& RangoAcu(CampoAcu campo) {
    static const RangoCampo rangos[] = {
        {"Longitud", 0, kMaximoCelda, 2},
        {"Diámetro", 0, kMaximoCelda, 3},
        {"Coeficiente C", 1, kMaximoC, 0},
        {"Consumo", 0, kMaximoCelda, 3},
        {"Consumo Medio", 0, kMaximoCelda, 3},
        {"Cota del Terreno", -kMaximoCota, kMaximoCota, 2},
        {"Cota de la Bomba o Estanque", -kMaximoCota, kMaximoCota, 2},
        {"Porcentaje de la Longitud", 0, kMaximoCelda, 2},
        {"Factor del Q Máximo", 0, kMaximoCelda, 2},
        {"Factor del Q Incendio", 0, kMaximoCelda, 2},
        {"Caudal de Incendio", 0, kMaximoCelda, 2},
    };
    return rangos[static_cast<int>(campo)];
}

bool DentroDeRango(CampoAcu campo, double v) {
    if (!std::isfinite(v)) return false;
    const RangoCampo& r = RangoAcu(campo);
    const double redondo = campo == CampoAcu::CoeficienteC ? std::nearbyint(v) : RoundOrv(v, r.Decimales);
    return redondo >= r.Minimo && redondo <= r.Maximo;
}

QString LimiteCelda(double limite, int decimales) { return QString::number(limite, 'f', decimales); }

QString MensajeFueraDeRango(CampoAcu campo, double v) {
    const RangoCampo& r = RangoAcu(campo);
    const QString nombre = QString::fromUtf8(r.Nombre);
    QString valor = FormatearNumero(v, r.Decimales);
    if (!std::isfinite(v))
        valor = QStringLiteral("(no es un número)");
    else if (std::fabs(v) >= 1e15)   // beyond any field: its order of magnitude says enough
        valor = QString::number(v, 'g', 6).replace(QLatin1Char('.'), ElEntorno().SeparadorDecimal);
    if (campo == CampoAcu::CoeficienteC)
        return QStringLiteral("Coeficiente C = %1\nEl Coeficiente C debe ser mayor que 0 y no mayor que %2...")
            .arg(valor)
            .arg(kMaximoC);
    return QStringLiteral("%1 = %2\nEl Valor debe estar entre %3 y %4...")
        .arg(nombre, valor, FormatearNumero(r.Minimo, r.Decimales), FormatearNumero(r.Maximo, r.Decimales));
}

QString FueraDeRangoEn(const QString& quienTiene, CampoAcu campo, double v) {
    return quienTiene + QStringLiteral(" un valor fuera de rango:\n") + MensajeFueraDeRango(campo, v);
}

QString GeneralesTienen() { return QStringLiteral("Los Datos Generales tienen"); }

QString TramoTiene(int i, const QString& inicio, const QString& fin) {
    return QStringLiteral("El Tramo %1 ( %2 - %3 ) tiene").arg(i).arg(QuiteBlancos(inicio), QuiteBlancos(fin));
}

QString NodoTiene(int k, const QString& nombre) {
    return QStringLiteral("El Nodo %1 ( %2 ) tiene").arg(k).arg(QuiteBlancos(nombre));
}

bool EtiquetaValida(const QString& etiqueta) {
    if (QuiteBlancos(etiqueta).size() > MaximoEtiquetaAcu) return false;
    for (const QChar ch : etiqueta) {
        const QChar::Category c = ch.category();
        if (c == QChar::Other_Control || c == QChar::Separator_Line || c == QChar::Separator_Paragraph) return false;
    }
    return true;
}

bool CoeficienteGeneralValido(double c) { return c == 0 || DentroDeRango(CampoAcu::CoeficienteC, c); }

QString ValorFueraDeRango(const ModeloAcueducto& m) {
    const QString generales = GeneralesTienen();
    if (!CoeficienteGeneralValido(m.CoeficienteCAcu))
        return FueraDeRangoEn(generales, CampoAcu::CoeficienteC, m.CoeficienteCAcu);
    const std::pair<double, CampoAcu> generalesNumeros[] = {
        {m.CasoPorcentaje == 1 ? m.DeltaPorcentaje : 0.0, CampoAcu::DeltaPorcentaje},
        {m.FactorQMax, CampoAcu::FactorQMax},
        {m.FactorIncendio, CampoAcu::FactorIncendio},
        {m.LitrosIncendio, CampoAcu::LitrosIncendio}};
    for (const auto& [v, campo] : generalesNumeros)
        if (!DentroDeRango(campo, v)) return FueraDeRangoEn(generales, campo, v);

    auto valor = [](const auto& a, int i) { return a.Valido(i) ? static_cast<double>(a[i]) : 0.0; };
    const int nt = std::max<int>(m.NumeroTramos, 0);
    for (int i = 1; i <= nt; ++i) {
        const std::pair<double, CampoAcu> campos[] = {
            {valor(m.LongitudTramo, i), CampoAcu::Longitud},
            {valor(m.DiametroTramo, i), CampoAcu::Diametro},
            {valor(m.CoeficienteCTramo, i), CampoAcu::CoeficienteC},
            {valor(m.DemandaTramo, i), CampoAcu::Demanda}};
        for (const auto& [v, campo] : campos)
            if (!DentroDeRango(campo, v))
                return FueraDeRangoEn(TramoTiene(i, m.InicioTramo.Valido(i) ? m.InicioTramo[i] : QString(),
                                                 m.FinalTramo.Valido(i) ? m.FinalTramo[i] : QString()),
                                      campo, v);
    }
    const int nn = std::max<int>(m.NumeroNodosAcu, 0);
    for (int k = 1; k <= nn; ++k) {
        const std::pair<double, CampoAcu> campos[] = {
            {valor(m.ConsumoMedioNodo, k), CampoAcu::ConsumoMedio},
            {valor(m.CotaTerrenoNodo, k), CampoAcu::CotaTerreno},
            {valor(m.CotaBombaEstanqueNodo, k), CampoAcu::CotaBombaEstanque}};
        for (const auto& [v, campo] : campos)
            if (!DentroDeRango(campo, v))
                return FueraDeRangoEn(NodoTiene(k, m.NombreNodoAcu.Valido(k) ? m.NombreNodoAcu[k] : QString()), campo, v);
    }
    return QString();
}

bool CoeficienteDesdeNumero(double valor, std::int16_t& c) {
    if (!DentroDeRango(CampoAcu::CoeficienteC, valor)) return false;
    c = static_cast<std::int16_t>(std::nearbyint(valor));   // the default rounding mode: halves to even
    return true;
}

}  // namespace orv
