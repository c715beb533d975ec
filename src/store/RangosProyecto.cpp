// RangosProyecto.cpp — limits and decimals of the building-project fields.
#include "RangosProyecto.h"

#include "platform/EtiquetaNodo.h"
#include "platform/Formatos.h"
#include "platform/LargoTexto.h"
#include "platform/Textos.h"

#include <algorithm>
#include <utility>

namespace orv {

namespace {

// Checks a building project's numbers, texts and node labels against fixed rules and words the
// refusal shown to the user. A field's enum value picks its row in one table, and that row serves
// both the check and the message, so the two cannot disagree. The walk over a whole project stops
// at the first failure and returns a text naming the holder: the general data, a branch or a node.
// An empty text means that nothing failed. The model is only read here.
constexpr double kMaximoCelda = MaximoValorProyecto;   // the widest number a box or cell shows

// The holder's text must already end in its verb, "tiene" or "tienen", since only the rest of the
// sentence is added.
QString FueraDeRangoEn(const QString& quienTiene, CampoProyecto campo, double v) {
    return quienTiene + QStringLiteral(" un valor fuera de rango:\n") + MensajeFueraDeRango(campo, v);
}

// The number is filled in first, then both labels in a single call. QString replaces the two
// markers of one call together, so a label that itself contains "%3" is shown as it is and not
// filled in again.
QString RamalTiene(const ModeloProyecto& m, int i) {
    return QStringLiteral("El Ramal %1 ( %2 - %3 ) tiene")
        .arg(i)
        .arg(QuiteBlancos(ValorEn(m.NodoI, i)), QuiteBlancos(ValorEn(m.NodoJ, i)));
}

}  // namespace

const RangoCampo& RangoProyecto(CampoProyecto campo) {
    // The rows stand in the order of CampoProyecto, because the enum value is the index: Cantidad
    // is 11 and reads the twelfth row. A field added or moved in the enum needs the same change
    // here, and the compiler does not notice a mismatch. Only the floor elevation may be negative.
    static const RangoCampo rangos[] = {
        {"Presión Mínima", 0, kMaximoCelda, 2},
        {"Presión Inicial", 0, kMaximoCelda, 2},
        {"Presión Mínima con Tanque Elevado", 0, kMaximoCelda, 2},
        {"Velocidad de Prediseño", 0, kMaximoCelda, 2},
        {"Coeficiente de Hansen William C", 0, 2147483647.0, 0},
        {"Presión Máxima Permitida", 0, kMaximoCelda, 2},
        {"Longitud Real", 0, kMaximoCelda, 2},
        {"Válvula Reductora", 0, kMaximoCelda, 2},
        {"Cota de Piso", -kMaximoCelda, kMaximoCelda, 2},
        {"Unidades de Gasto", 0, kMaximoCelda, 2},
        {"Longitud Equivalente", 0, kMaximoCelda, 2},
        {"Cantidad", 0, 32767, 0},
    };
    return rangos[static_cast<int>(campo)];
}

bool DentroDeRango(CampoProyecto campo, double v) { return DentroDeRango(RangoProyecto(campo), v); }

QString MensajeFueraDeRango(CampoProyecto campo, double v) { return MensajeFueraDeRango(RangoProyecto(campo), v); }

QString FueraDeRangoEnRamal(const ModeloProyecto& m, int ramal, CampoProyecto campo, double v) {
    return FueraDeRangoEn(RamalTiene(m, ramal), campo, v);
}

QString TextoLargoEnRamal(const ModeloProyecto& m, int ramal, const QString& campo, qsizetype largo) {
    return TextoLargoEn(RamalTiene(m, ramal), campo, largo);
}

// The three pressures exclude each other, since each compares the same option with a different
// number. An OpcionPresionInicial of 3 leaves all three out of use.
bool CampoEnUso(const ModeloProyecto& m, CampoProyecto campo) {
    switch (campo) {
    case CampoProyecto::PresionMinima: return m.OpcionPresionInicial == 0;
    case CampoProyecto::PresionInicial: return m.OpcionPresionInicial == 1;
    case CampoProyecto::PresionMinimaTanque: return m.OpcionPresionInicial == 2;
    case CampoProyecto::CoeficienteC: return m.OpcionPerdidas == 2;
    case CampoProyecto::PresionMaxima: return m.OpcionPresionM;
    default: return true;
    }
}

QString ValorFueraDeRango(const ModeloProyecto& m) {
    // CampoEnUso is not consulted: a value that the chosen options ignore must still fit. With
    // OpcionPresionInicial 0, a Valor2 of -1 is refused all the same.
    const std::pair<double, CampoProyecto> generales[] = {
        {m.Valor1, CampoProyecto::PresionMinima},     {m.Valor2, CampoProyecto::PresionInicial},
        {m.Valor3, CampoProyecto::PresionMinimaTanque}, {m.Velocidad, CampoProyecto::Velocidad},
        {m.CoeficienteC, CampoProyecto::CoeficienteC}, {m.PresionM, CampoProyecto::PresionMaxima}};
    for (const auto& [v, campo] : generales)
        if (!DentroDeRango(campo, v))
            return FueraDeRangoEn(QStringLiteral("Los Datos Generales tienen"), campo, v);
    // Pointers into the model avoid copying the texts just to measure them.
    const std::pair<const QString*, const char*> textos[] = {
        {&m.NombreProyecto, "Proyecto"}, {&m.Calculista, "Calculista"}, {&m.Cliente, "Cliente"},
        {&m.ComentarioProyecto, "Comentario"}, {&m.UbicacionProyecto, "Ubicacion"}};
    for (const auto& [texto, campo] : textos)
        if (TextoExcedeMaximo(*texto))
            return TextoLargoEn(QStringLiteral("Los Datos Generales tienen"), QLatin1String(campo), texto->size());

    // A negative count is taken as 0, which skips the branches but not the node check at the end.
    // Branches count from 1.
    const int n = std::max<int>(m.NumeroRamales, 0);
    for (int i = 1; i <= n; ++i) {
        // A node label of the branch outside the label rule.
        for (const bool inicio : {true, false}) {
            // The start label is tested before the end label, so when both fail the start is the
            // one reported.
            const QString fallo = FalloEtiqueta(QuienTieneEtiqueta(EtiquetaEdificio, i, inicio),
                                                ValorEn(inicio ? m.NodoI : m.NodoJ, i), EtiquetaEdificio);
            if (!fallo.isEmpty()) return fallo;
        }
        const std::pair<QString, const char*> textosRamal[] = {{ValorEn(m.ComentarioRamales, i), "Comentario"},
                                                               {ValorEn(m.Predimensionado, i), "Predimensionado"},
                                                               {ValorEn(m.Reduccion, i), "Reduccion"}};
        for (const auto& [texto, campo] : textosRamal)
            if (TextoExcedeMaximo(texto)) return TextoLargoEnRamal(m, i, QLatin1String(campo), texto.size());
        const std::pair<double, CampoProyecto> ramal[] = {{ValorEn(m.LongitudReal, i), CampoProyecto::LongitudReal},
                                                          {ValorEn(m.ValvulaR, i), CampoProyecto::ValvulaR}};
        for (const auto& [v, campo] : ramal)
            if (!DentroDeRango(campo, v)) return FueraDeRangoEn(RamalTiene(m, i), campo, v);
        const int piezas = std::clamp<int>(ValorEn(m.NPiezas, i), 0, MaximoLineasRamal);
        for (int k = 1; k <= piezas; ++k) {
            // The quantity is widened to double to share the table's check. As a 16-bit number it
            // cannot exceed the limit of 32767, so only a negative quantity fails.
            const std::pair<double, CampoProyecto> linea[] = {
                {ValorEn(m.UnidadesGastoPieza, k, i), CampoProyecto::UnidadesGasto},
                {static_cast<double>(ValorEn(m.CantidadPieza, k, i)), CampoProyecto::Cantidad}};
            for (const auto& [v, campo] : linea)
                if (!DentroDeRango(campo, v)) return FueraDeRangoEn(RamalTiene(m, i), campo, v);
            if (const QString nombre = ValorEn(m.NombrePieza, k, i); TextoExcedeMaximo(nombre))
                return TextoLargoEnRamal(m, i, QStringLiteral("Pieza"), nombre.size());
        }
        // Fittings have their own count, clamped in the same way and independent of the fixtures'
        // count.
        const int conexiones = std::clamp<int>(ValorEn(m.NConexiones, i), 0, MaximoLineasRamal);
        for (int k = 1; k <= conexiones; ++k) {
            const std::pair<double, CampoProyecto> linea[] = {
                {ValorEn(m.LongitudEquivalente, k, i), CampoProyecto::LongitudEquivalente},
                {static_cast<double>(ValorEn(m.CantidadConexion, k, i)), CampoProyecto::Cantidad}};
            for (const auto& [v, campo] : linea)
                if (!DentroDeRango(campo, v)) return FueraDeRangoEn(RamalTiene(m, i), campo, v);
            if (const QString nombre = ValorEn(m.NombreConexion, k, i); TextoExcedeMaximo(nombre))
                return TextoLargoEnRamal(m, i, QStringLiteral("Conexion"), nombre.size());
        }
    }
    // The bound is the array's own last index and not NumeroNodos, so an elevation kept beyond the
    // node count can also fail. The name goes through ValorEn because NombreNodo is sized
    // separately: RedimensioneVariables resizes CotaPiso but leaves the names alone.
    for (int k = 1; k <= m.CotaPiso.Ultimo(); ++k)
        if (!DentroDeRango(CampoProyecto::CotaPiso, m.CotaPiso[k]))
            return FueraDeRangoEn(QStringLiteral("El Nodo %1 ( %2 ) tiene").arg(k).arg(QuiteBlancos(ValorEn(m.NombreNodo, k))),
                                  CampoProyecto::CotaPiso, m.CotaPiso[k]);
    return QString();
}

}  // namespace orv
