// OrigenesNodos.cpp — the table of renames remembered (see OrigenesNodos.h).
#include "OrigenesNodos.h"

#include "NumeracionNodos.h"
#include "RangosAcueducto.h"

#include "platform/BaseDatos.h"
#include "platform/TablasPropias.h"
#include "platform/Textos.h"

#include <QHash>

namespace orv {

// Carries the remembered pairs (node, label it took the place of) between a table of the network
// file and OrigenNodoAcu. Reading gives a plain list, which can be attached only once the model's
// nodes are numbered, since the attachment looks the labels up in NombreNodoAcu. Writing replaces
// the whole table and leans on the caller's transaction to undo the delete when a later insert
// fails.
OrigenesNodos LeaOrigenesNodos(Conexion& c) {
    OrigenesNodos r;
    if (!c.ExisteTabla(QLatin1String(TablaOrigenesNodos))) return r;
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT * FROM %1").arg(Citar(QLatin1String(TablaOrigenesNodos))))) return r;
    const int cNodo = q.IndiceColumna(QStringLiteral("Nodo"));
    const int cOrigen = q.IndiceColumna(QStringLiteral("Origen"));
    if (cNodo < 0 || cOrigen < 0) return r;
    // The limit counts pairs accepted, not rows read; a row that breaks a rule is skipped and the
    // rest still load.
    while (q.Siguiente() && r.size() < static_cast<std::size_t>(MaximoNodosAcu)) {
        if (!q.EsTexto(cNodo) || !q.EsTexto(cOrigen)) continue;
        const QString nodo = QuiteBlancos(q.Columna(cNodo).toString());
        const QString origen = QuiteBlancos(q.Columna(cOrigen).toString());
        if (nodo.isEmpty() || origen.isEmpty() || nodo == origen || !EtiquetaValida(nodo) || !EtiquetaValida(origen))
            continue;
        r.emplace_back(nodo, origen);
    }
    return r;
}

void PongaOrigenesNodos(ModeloAcueducto& m, const OrigenesNodos& origenes) {
    const int nn = std::max<int>(m.NumeroNodosAcu, 0);
    // Sized before the early return, so the list covers nodes 1 to nn even when the file held no
    // pairs.
    m.OrigenNodoAcu.RedimensionarPreservando(nn);
    if (origenes.empty()) return;
    QHash<QString, int> nodo;
    nodo.reserve(nn);
    for (int k = 1; k <= nn; ++k) nodo.insert(QuiteBlancos(m.NombreNodoAcu[k]), k);
    for (const auto& [n, origen] : origenes) {
        // Nodes count from 1, so 0 means the label is not in the list. When a node comes twice,
        // the later pair wins.
        const int k = nodo.value(n, 0);
        if (k > 0 && nodo.contains(origen)) m.OrigenNodoAcu[k] = origen;
    }
}

bool EscribaOrigenesNodos(const ModeloAcueducto& m, Conexion& c, QString& error) {
    const QString tabla = QLatin1String(TablaOrigenesNodos);
    if (!AsegureTablaPropia(c, tabla, QStringLiteral("Nodo TEXT, Origen TEXT"), error)) return false;
    if (!c.Ejecutar(QStringLiteral("DELETE FROM %1").arg(Citar(tabla)))) {
        error = c.UltimoError();
        return false;
    }
    // The remembered labels may be fewer than the nodes; the smaller bound keeps the index inside
    // both lists.
    const int nn = std::min<int>(std::max<int>(m.NumeroNodosAcu, 0), m.OrigenNodoAcu.Ultimo());
    for (int k = 1; k <= nn; ++k) {
        const QString& origen = m.OrigenNodoAcu[k];
        if (origen.isEmpty()) continue;
        if (!c.Ejecutar(QStringLiteral("INSERT INTO %1 (Nodo, Origen) VALUES (?1, ?2)").arg(Citar(tabla)),
                        {QuiteBlancos(m.NombreNodoAcu[k]), origen})) {
            error = c.UltimoError();
            return false;
        }
    }
    return true;
}

}  // namespace orv
