// RangosAcueducto.cpp — limits and decimals of the town-network fields.
#include "RangosAcueducto.h"

#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/LargoTexto.h"
#include "platform/RoundOrv.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace orv {

namespace {

// Holds the limits and decimals of each numeric field in one table, judges values against it and
// words the refusals for the user. Two longer checks build on that: one walks the network in
// memory, the other works out the node totals that the tramo demands would give without touching
// the model. Both stop at the first refusal and return an empty text when nothing is refused.
constexpr double kMaximoCelda = 9999999999.99;   // the widest number a cell shows
constexpr double kMaximoCota = 99999.99;          // elevations and levels, m
constexpr int kMaximoC = 32767;                   // C is a 16-bit whole number

}  // namespace

const RangoCampo& RangoAcu(CampoAcu campo) {
    // The rows must stand in the order of CampoAcu, because the enum value is the index:
    // CotaTerreno is 5 and takes the sixth row. A field added to the enum needs its row at the
    // same place. Each row gives the name shown, the lowest and highest value and the decimals.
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

bool DentroDeRango(CampoAcu campo, double v) { return DentroDeRango(RangoAcu(campo), v); }

QString MensajeFueraDeRango(CampoAcu campo, double v) {
    if (campo != CampoAcu::CoeficienteC) return MensajeFueraDeRango(RangoAcu(campo), v);
    QString valor = FormatearNumero(v, 0);
    // Tested before the size, since an infinite value would also pass the 1e15 comparison.
    if (!std::isfinite(v))
        valor = QStringLiteral("(no es un número)");
    else if (std::fabs(v) >= 1e15)   // beyond any field: its order of magnitude says enough
        valor = FormatearCifras(v, 6);
    return QStringLiteral("Coeficiente C = %1\nEl Coeficiente C debe ser mayor que 0 y no mayor que %2...")
        .arg(valor)
        .arg(kMaximoC);
}

// `quienTiene` must end in its verb, as the three functions below build it, because the sentence
// is completed here.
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

// 0 needs its own case: the C rule starts at 1 and would refuse it.
bool CoeficienteGeneralValido(double c) { return c == 0 || DentroDeRango(CampoAcu::CoeficienteC, c); }

QString ValorFueraDeRango(const ModeloAcueducto& m) {
    const QString generales = GeneralesTienen();
    const std::pair<const QString*, const char*> textos[] = {{&m.ProyectoAcueducto, "Proyecto"},
                                                             {&m.UbicacionAcueducto, "Ubicacion"},
                                                             {&m.CalculistaAcueducto, "Calculista"},
                                                             {&m.ClienteAcueducto, "Cliente"},
                                                             {&m.ComentarioAcueducto, "Comentario"}};
    for (const auto& [texto, campo] : textos)
        if (TextoExcedeMaximo(*texto)) return TextoLargoEn(generales, QLatin1String(campo), texto->size());
    if (!CoeficienteGeneralValido(m.CoeficienteCAcu))
        return FueraDeRangoEn(generales, CampoAcu::CoeficienteC, m.CoeficienteCAcu);
    // The percentage counts only when CasoPorcentaje is 1; otherwise 0 is judged in its place, so
    // a value left over from another choice does not refuse the network.
    const std::pair<double, CampoAcu> generalesNumeros[] = {
        {m.CasoPorcentaje == 1 ? m.DeltaPorcentaje : 0.0, CampoAcu::DeltaPorcentaje},
        {m.FactorQMax, CampoAcu::FactorQMax},
        {m.FactorIncendio, CampoAcu::FactorIncendio},
        {m.LitrosIncendio, CampoAcu::LitrosIncendio}};
    for (const auto& [v, campo] : generalesNumeros)
        if (!DentroDeRango(campo, v)) return FueraDeRangoEn(generales, campo, v);

    // An index beyond an array reads as 0. That lies within the limits of every field judged below
    // except C, so a tramo with no C entry is refused while one with no length entry passes.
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

QString ConsumoNodoFueraDeRango(const ModeloAcueducto& m, int desde, int hasta) {
    if (m.OpcionConsumo == 2) return QString();
    // Bounded by both label arrays as well, because the labels are read below without a Valido
    // test.
    const int nt = std::min<int>({std::max<int>(m.NumeroTramos, 0), m.InicioTramo.Ultimo(), m.FinalTramo.Ultimo()});
    // The nodes numbered and summed as the node rebuild does: in tramo
    // order, each end adding half the tramo's demand at 3 decimals.
    QHash<QString, int> numero;
    numero.reserve(nt + 10);
    // Place 0 is a filler, so that the size of `total` is always the number of the next new node:
    // 1 for the first label.
    std::vector<double> total(1, 0.0);
    std::vector<int> extremo(2 * static_cast<std::size_t>(nt) + 2, 0);
    for (int i = 1; i <= nt; ++i) {
        const double mitad = (m.DemandaTramo.Valido(i) ? m.DemandaTramo[i] : 0.0) * 0.5;
        for (int e = 1; e <= 2; ++e) {
            const QString clave = QuiteBlancos(e == 1 ? m.InicioTramo[i] : m.FinalTramo[i]);
            auto it = numero.constFind(clave);
            const int k = it == numero.constEnd() ? static_cast<int>(total.size()) : it.value();
            if (it == numero.constEnd()) {
                numero.insert(clave, k);
                total.push_back(0.0);
            }
            // Rounding at each addition changes the result: three tramos of 0.0008 add 0.0004 each
            // and leave 0, where one rounding at the end would give 0.001. A tramo with the same
            // label at both ends adds both halves to one node.
            total[static_cast<std::size_t>(k)] = RoundOrv(total[static_cast<std::size_t>(k)] + mitad, 3);
            // Tramo i keeps its node numbers at 2i and 2i + 1, so tramo 3 uses 6 and 7.
            extremo[2 * static_cast<std::size_t>(i) + (e - 1)] = k;
        }
    }
    // Only the tramos asked for are reported, but the sums above had to cover all of them, since a
    // node's total also depends on tramos outside the range. The bounds are clamped, and an empty
    // range gives an empty text.
    for (int i = std::max(desde, 1); i <= std::min(hasta, nt); ++i) {
        for (int e = 1; e <= 2; ++e) {
            const int k = extremo[2 * static_cast<std::size_t>(i) + (e - 1)];
            const double q = total[static_cast<std::size_t>(k)];
            if (DentroDeRango(CampoAcu::ConsumoMedio, q)) continue;
            const QString nodo = QuiteBlancos(e == 1 ? m.InicioTramo[i] : m.FinalTramo[i]);
            return QStringLiteral("El Consumo del Tramo %1 ( %2 - %3 ) lleva fuera de rango el Consumo Medio del Nodo %4 ( %5 ),\n"
                                  "que recibe la mitad del Consumo de cada Tramo que llega a él:\n")
                       .arg(QString::number(i), QuiteBlancos(m.InicioTramo[i]), QuiteBlancos(m.FinalTramo[i]),
                            QString::number(k), nodo) +
                   MensajeFueraDeRango(CampoAcu::ConsumoMedio, q);
        }
    }
    return QString();
}

// On refusal `c` keeps the value it had. The range test has to come before the conversion, as a
// value such as 70,000 or a NaN has no defined result in 16 bits. Of the halves, 100.5 gives 100
// and 101.5 gives 102.
bool CoeficienteDesdeNumero(double valor, std::int16_t& c) {
    if (!DentroDeRango(CampoAcu::CoeficienteC, valor)) return false;
    c = static_cast<std::int16_t>(std::nearbyint(valor));   // the default rounding mode: halves to even
    return true;
}

}  // namespace orv
