// NumeracionNodos.cpp — numbers the labels at the tramo ends, gives every
// tramo end its node, lists the tramos at every node and shares the tramo
// demands (litres per second) between their ends.
#include "NumeracionNodos.h"

#include "ArchivoNodos.h"

#include "platform/RoundOrv.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace orv {

namespace {

// Steps shared by both numberings: the node list, the tramo end numbers, the
// work file, and the node data carried over by label.
bool NumereEtiquetas(ModeloAcueducto& m, QString* error) {
    AjusteTramos(m);
    const int nt = std::max<int>(m.NumeroTramos, 0);

    // The new list, by hash on the label without surrounding blanks.
    QHash<QString, int> numero;
    numero.reserve(nt + 10);
    std::vector<QString> nombres;
    nombres.reserve(static_cast<std::size_t>(nt) + 10);
    std::vector<int> extremos(2 * static_cast<std::size_t>(nt) + 2, 0);
    for (int i = 1; i <= nt; ++i) {
        for (int e = 1; e <= 2; ++e) {
            const QString clave = QuiteBlancos(e == 1 ? m.InicioTramo[i] : m.FinalTramo[i]);
            auto it = numero.constFind(clave);
            int k;
            if (it == numero.constEnd()) {
                nombres.push_back(clave);
                k = static_cast<int>(nombres.size());
                numero.insert(clave, k);
            } else {
                k = it.value();
            }
            extremos[2 * static_cast<std::size_t>(i) + (e - 1)] = k;
        }
    }
    const int nn = static_cast<int>(nombres.size());
    if (nn > MaximoNodosAcu) {
        if (error)
            *error = QStringLiteral("La Red tiene %1 Nodos: el Máximo es %2...").arg(nn).arg(MaximoNodosAcu);
        return false;
    }

    // Data of the old list, by label.
    const int nViejo = std::min<int>(m.NumeroNodosAcu, m.NombreNodoAcu.Ultimo());
    QHash<QString, int> viejo;
    viejo.reserve(std::max(nViejo, 0));
    for (int k = 1; k <= nViejo; ++k) {
        const QString clave = QuiteBlancos(m.NombreNodoAcu[k]);
        if (!clave.isEmpty() && !viejo.contains(clave)) viejo.insert(clave, k);
    }
    Arreglo<double> consumo(nn), terreno(nn), nivel(nn);
    for (int k = 1; k <= nn; ++k) {
        int j = viejo.value(nombres[static_cast<std::size_t>(k) - 1], 0);
        // Data at a number whose old label is unknown stay at that number.
        if (j == 0 && (k > nViejo || QuiteBlancos(m.NombreNodoAcu[k]).isEmpty())) j = k;
        if (j == 0) continue;
        consumo[k] = ValorEn(m.ConsumoMedioNodo, j);
        terreno[k] = ValorEn(m.CotaTerrenoNodo, j);
        nivel[k] = ValorEn(m.CotaBombaEstanqueNodo, j);
    }

    // Commit.
    m.NodosTramo.Redimensionar(nt, 2);
    m.NumeroNodoTramo.Redimensionar(nt, 2);
    for (int i = 1; i <= nt; ++i) {
        m.NodosTramo(i, 1) = m.InicioTramo[i];
        m.NodosTramo(i, 2) = m.FinalTramo[i];
        m.NumeroNodoTramo(i, 1) = static_cast<std::int16_t>(extremos[2 * static_cast<std::size_t>(i)]);
        m.NumeroNodoTramo(i, 2) = static_cast<std::int16_t>(extremos[2 * static_cast<std::size_t>(i) + 1]);
    }
    m.NombreNodoAcu.Redimensionar(std::max(nt + 10, nn));
    for (int k = 1; k <= nn; ++k) m.NombreNodoAcu[k] = nombres[static_cast<std::size_t>(k) - 1];
    m.NumeroNodosAcu = static_cast<std::int16_t>(nn);
    m.ConsumoMedioNodo = std::move(consumo);
    m.CotaTerrenoNodo = std::move(terreno);
    m.CotaBombaEstanqueNodo = std::move(nivel);

    EscribaArchivoNodos(RutaArchivoNodos(), nombres);  // its failure does not stop the numbering
    return true;
}

}  // namespace

bool ArmeNodosAcueducto(ModeloAcueducto& m, QString* error) {
    if (m.NumeroTramos <= 0) return true;
    if (!NumereEtiquetas(m, error)) return false;
    ArmeConexionesNodos(m);
    DistribuyaConsumoNodos(m);
    return true;
}

bool NumereNodosMalla(ModeloAcueducto& m, QString* error) {
    if (!NumereEtiquetas(m, error)) return false;
    ArmeConexionesNodos(m);
    CalculeAnchoBanda(m);
    return true;
}

void ArmeConexionesNodos(ModeloAcueducto& m) {
    const int nn = std::max<int>(m.NumeroNodosAcu, 0);
    m.NumeroConexionesNodo.Redimensionar(nn);
    m.DescripcionNodo.Redimensionar(nn);
    QHash<QString, int> numero;
    numero.reserve(nn);
    for (int k = 1; k <= nn && k <= m.NombreNodoAcu.Ultimo(); ++k) {
        const QString clave = QuiteBlancos(m.NombreNodoAcu[k]);
        if (!numero.contains(clave)) numero.insert(clave, k);
    }
    const QString separador = QStringLiteral(",  ");
    const int nt = std::min<int>({m.NumeroTramos, m.InicioTramo.Ultimo(), m.FinalTramo.Ultimo()});
    // The trimmed labels and node numbers once; then every description is
    // sized before it is written, so the work is linear in its length.
    std::vector<QString> inicio(static_cast<std::size_t>(std::max(nt, 0)) + 1), fin(inicio.size());
    std::vector<int> ka(inicio.size(), 0), kb(inicio.size(), 0);
    std::vector<qsizetype> largo(static_cast<std::size_t>(nn) + 1, 0);
    for (int i = 1; i <= nt; ++i) {
        const auto u = static_cast<std::size_t>(i);
        inicio[u] = QuiteBlancos(m.InicioTramo[i]);
        fin[u] = QuiteBlancos(m.FinalTramo[i]);
        ka[u] = numero.value(inicio[u], 0);
        kb[u] = numero.value(fin[u], 0);
        const qsizetype pieza = inicio[u].size() + fin[u].size() + 1 + separador.size();
        if (ka[u] > 0) largo[static_cast<std::size_t>(ka[u])] += pieza;
        if (kb[u] > 0) largo[static_cast<std::size_t>(kb[u])] += pieza;
    }
    for (int k = 1; k <= nn; ++k) m.DescripcionNodo[k].reserve(largo[static_cast<std::size_t>(k)]);
    auto agregue = [&](int k, const QString& a, const QString& b) {
        if (k <= 0) return;
        QString& d = m.DescripcionNodo[k];
        if (++m.NumeroConexionesNodo[k] > 1) d += separador;
        d += a;
        d += QLatin1Char('-');
        d += b;
    };
    for (int i = 1; i <= nt; ++i) {
        const auto u = static_cast<std::size_t>(i);
        agregue(ka[u], inicio[u], fin[u]);
        agregue(kb[u], fin[u], inicio[u]);
    }
}

void DistribuyaConsumoNodos(ModeloAcueducto& m) {
    if (m.OpcionConsumo == 2) return;
    const int nn = std::max<int>(m.NumeroNodosAcu, 0);
    m.ConsumoMedioNodo.Redimensionar(nn);
    if (m.OpcionConsumo != 1) return;
    const int nt = std::min<int>(m.NumeroTramos, m.NumeroNodoTramo.UltimoK());
    for (int i = 1; i <= nt; ++i) {
        for (int e = 1; e <= 2; ++e) {
            const int n = m.NumeroNodoTramo(i, e);
            if (n < 1 || n > nn) continue;
            m.ConsumoMedioNodo[n] = RoundOrv(m.ConsumoMedioNodo[n] + ValorEn(m.DemandaTramo, i) * 0.5, 3);
        }
    }
}

void CalculeAnchoBanda(ModeloAcueducto& m) {
    int ancho = 0;
    const int nt = std::min<int>(m.NumeroTramos, m.NumeroNodoTramo.UltimoK());
    for (int i = 1; i <= nt; ++i)
        ancho = std::max(ancho, std::abs(m.NumeroNodoTramo(i, 2) - m.NumeroNodoTramo(i, 1)));
    m.AnchoBanda = static_cast<std::int16_t>(std::min(ancho + 1, 32767));
}

}  // namespace orv
