// VerificacionRed.cpp — tramo data and connection check, node rebuild.
#include "VerificacionRed.h"

#include "NumeracionNodos.h"

#include "platform/Formatos.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace orv {

// Checks the tramo data and their connections, rebuilds the node list and puts the findings into
// Spanish text. VerifiqueRamales stops at the first fault and records its grid cell, which
// DescripcionFalloRamales can later turn into a sentence; a check that passes collects the two
// notices about elevations instead. RecalculeNodos runs the same numbering, ArmeNodosAcueducto,
// and then copies the node arrays into grid rows. Tramos and nodes count from 1 throughout. The
// notices read the node list as last numbered, so the numbering has to run before them.
ResultadoVerificacion VerifiqueRamales(ModeloAcueducto& m) {
    ResultadoVerificacion r;
    const int nt = std::max<int>(m.NumeroTramos, 0);
    AjusteTramos(m);

    // Data check: the first failing field of the first failing tramo.
    for (int t = 1; t <= nt; ++t) {
        // Stays 0 for a complete tramo. The tests run in grid order, so a tramo lacking both its
        // end label and its length reports column 2, not 3.
        int columna = 0;
        if (QuiteBlancos(m.InicioTramo[t]).isEmpty())
            columna = 1;
        else if (QuiteBlancos(m.FinalTramo[t]).isEmpty())
            columna = 2;
        else if (m.LongitudTramo[t] == 0)
            columna = 3;
        else if (m.DiametroTramo[t] == 0)
            columna = 4;
        // This return comes before ArmeNodosAcueducto, so empty labels never reach the numbering.
        // Mensaje stays empty here, and that is how DescripcionFalloRamales knows it must build
        // the sentence from Fila and Columna.
        if (columna != 0) {
            r.ErrorRamales = 1;
            r.Columna = columna;
            r.Fila = t;
            r.Beep = true;
            return r;
        }
    }
    // An empty network passes without numbering or notices. The search below also depends on this
    // return: it starts at tramo 1, and with nt = 0 tramoAlcanzado would hold only index 0.
    if (nt == 0) return r;

    QString error;
    // A refused numbering belongs to no particular tramo, so the first cell is given and the
    // reason travels in Mensaje.
    if (!ArmeNodosAcueducto(m, &error)) {
        r.ErrorRamales = 1;
        r.Columna = 1;
        r.Fila = 1;
        r.Mensaje = error;
        r.Encabezado = QStringLiteral("Verificando la Red...");
        r.Titulo = QStringLiteral("Proyecto de Miravel");
        return r;
    }

    // Connection check: everything reached from tramo 1 through shared nodes.
    const int nn = m.NumeroNodosAcu;
    // tramosNodo[k] lists the tramos that touch node k; index 0 is only there so that node numbers
    // can be used directly. A tramo with the same node at both ends is listed twice, which does no
    // harm because tramoAlcanzado lets it onto the stack once.
    std::vector<std::vector<int>> tramosNodo(static_cast<std::size_t>(nn) + 1);
    for (int t = 1; t <= nt; ++t)
        for (int e = 1; e <= 2; ++e) tramosNodo[static_cast<std::size_t>(m.NumeroNodoTramo(t, e))].push_back(t);
    std::vector<char> tramoAlcanzado(static_cast<std::size_t>(nt) + 1, 0), nodoAlcanzado(static_cast<std::size_t>(nn) + 1, 0);
    // An explicit stack replaces recursion, so a long chain of tramos cannot exhaust the call
    // stack.
    std::vector<int> pila{1};
    tramoAlcanzado[1] = 1;
    // Each node is expanded once, which keeps the work in proportion to the size of the network.
    // With tramos 1 = A-B, 2 = B-C and 3 = D-E, tramo 1 opens A and B, B brings in tramo 2, and
    // tramo 3 is left unreached and is reported with Fila = 3.
    while (!pila.empty()) {
        const int t = pila.back();
        pila.pop_back();
        for (int e = 1; e <= 2; ++e) {
            const int k = m.NumeroNodoTramo(t, e);
            if (nodoAlcanzado[static_cast<std::size_t>(k)]) continue;
            nodoAlcanzado[static_cast<std::size_t>(k)] = 1;
            for (int u : tramosNodo[static_cast<std::size_t>(k)])
                if (!tramoAlcanzado[static_cast<std::size_t>(u)]) {
                    // Marked when pushed rather than when popped, so a tramo reachable from two
                    // nodes is not stacked twice.
                    tramoAlcanzado[static_cast<std::size_t>(u)] = 1;
                    pila.push_back(u);
                }
        }
    }
    // Reports the lowest numbered tramo outside the part that holds tramo 1. If tramo 1 is itself
    // the isolated one, the tramo named is the first of the others.
    for (int t = 1; t <= nt; ++t) {
        if (tramoAlcanzado[static_cast<std::size_t>(t)]) continue;
        r.ErrorRamales = 1;
        r.Columna = 1;
        r.Fila = t;
        r.Mensaje = QStringLiteral("Existen Ramales Desconectados en la Red!\nVerifique el Tramo->( ") +
                    QuiteBlancos(m.InicioTramo[t]) + QStringLiteral(" - ") + QuiteBlancos(m.FinalTramo[t]) +
                    QStringLiteral(" )");
        r.Encabezado = QStringLiteral("Verificando la Red...");
        r.Titulo = QStringLiteral("Proyecto de Miravel");
        return r;
    }
    r.AvisoCotas = AvisoCotasVacias(m);
    const QString niveles = AvisoNivelesBajoTerreno(m);
    // When either notice is empty, joining the two simply gives the other one; the blank line is
    // added only between two real notices.
    r.Aviso = niveles.isEmpty() || r.AvisoCotas.isEmpty() ? niveles + r.AvisoCotas
                                                          : niveles + QStringLiteral("\n\n") + r.AvisoCotas;
    return r;
}

namespace {

// AvisoNivelesBajoTerreno keeps a limit of its own, so a change here does not reach it.
constexpr int kNodosListados = 10;   // nodes named one by one in a notice; the rest are counted

// Gives an empty name for a node beyond the end of the name array instead of reading outside it.
QString NombreNodo(const ModeloAcueducto& m, int k) {
    return m.NombreNodoAcu.Valido(k) ? QuiteBlancos(m.NombreNodoAcu[k]) : QString();
}

}  // namespace

QString AvisoCotasVacias(const ModeloAcueducto& m) {
    QStringList nombres;
    int vacias = 0;
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        if (!CotaTerrenoVacia(m, k)) continue;
        // The counter goes on past the limit while the names stop: 13 nodes give ten names and "y
        // 3 Nodos más".
        if (++vacias <= kNodosListados) nombres << QStringLiteral("( %1 )").arg(NombreNodo(m, k));
    }
    if (vacias == 0) return QString();
    QString lista = nombres.join(QStringLiteral(",  "));
    if (vacias > kNodosListados) lista += QStringLiteral("  y %1 Nodos más").arg(vacias - kNodosListados);
    // The list of labels is inserted last, so a percent sign typed in a label is not taken for a
    // marker by a later arg.
    const QString cabeza = vacias == 1 ? QStringLiteral("El Nodo %1 no tiene Cota Terreno.").arg(lista)
                                       : QStringLiteral("%1 Nodos no tienen Cota Terreno: %2.").arg(vacias).arg(lista);
    return cabeza + QStringLiteral("\nSu Presión se Calcula sobre un Terreno de Cota %1 m.\n"
                                   "Entre la Cota Terreno de cada Nodo en los Datos de los Nodos...")
                        .arg(FormatearNumero(0, 2));
}

QString AvisoCambiosNodos(const ModeloAcueducto& m, const CambiosNodos& c) {
    QStringList partes;
    // One count serves both lists, with the dropped data first. Eight dropped and five new nodes
    // give ten paragraphs, eight and two, and then "y 3 Nodos más...".
    int contados = 0;
    for (const CambiosNodos::Descarte& d : c.Descartes) {
        if (++contados > kNodosListados) continue;
        QStringList datos;
        // The consumption is named only with OpcionConsumo 2; with 1, RecalculeNodos has the
        // demands distributed again, so no typed value is lost.
        if (m.OpcionConsumo == 2 && d.consumo != 0)
            datos << QStringLiteral("Consumo Medio %1 lps").arg(FormatearNumero(d.consumo, 3));
        if (d.conCota) datos << QStringLiteral("Cota Terreno %1 m").arg(FormatearNumero(d.terreno, 2));
        if (d.nivel > 0) datos << QStringLiteral("Cota Tanque/Bomba %1 m").arg(FormatearNumero(d.nivel, 2));
        const QString cuales = datos.join(QStringLiteral(",  "));
        // An empty hacia means that the label left the network altogether; otherwise it names the
        // node that took its place. The texts go into a single arg call, which fills the markers
        // in one pass, so a label containing "%2" stays as typed.
        if (d.hacia.isEmpty())
            partes << QStringLiteral("El Nodo ( %1 ) ya no está en ningún Tramo: se Descartan sus Datos (%2).")
                          .arg(d.nodo, cuales);
        else if (d.haciaSinDatos)
            // Several labels typed into a node without data: none of them
            // is chosen, and the node is never said to have data of its own.
            partes << QStringLiteral("El Nodo ( %1 ) se Unió al Nodo ( %2 ) junto con otros Nodos:\n"
                                     "se Descartan los Datos de %1 (%3);\n"
                                     "Entre los Datos de %2 en los Datos de los Nodos.")
                          .arg(d.nodo, d.hacia, cuales);
        else
            partes << QStringLiteral("El Nodo ( %1 ) se Unió al Nodo ( %2 ), que Conserva sus Propios Datos:\n"
                                     "se Descartan los Datos de %1 (%3).")
                          .arg(d.nodo, d.hacia, cuales);
    }
    for (const CambiosNodos::Nuevo& n : c.Nuevos) {
        if (++contados > kNodosListados) continue;
        partes << QStringLiteral("El Nodo ( %1 ) es Nuevo y no tiene Datos: el Nodo ( %2 ) sigue en otros Tramos con los suyos.\n"
                                 "Si Cambia %2 por %1 en todos sus Tramos, los Datos de %2 pasan a %1;\n"
                                 "si no, Entre los Datos de %1 en los Datos de los Nodos.")
                      .arg(n.nodo, n.de);
    }
    if (contados == 0) return QString();
    if (contados > kNodosListados) partes << QStringLiteral("y %1 Nodos más...").arg(contados - kNodosListados);
    return partes.join(QStringLiteral("\n\n"));
}

QString AvisoNivelesBajoTerreno(const ModeloAcueducto& m) {
    constexpr int kListados = 10;   // nodes named one by one; the rest are counted
    QStringList lineas;
    int bajos = 0;
    for (int k = 1; k <= m.NumeroNodosAcu; ++k) {
        // The arrays may be shorter than the node count, since it is RecalculeNodos that brings
        // them to size.
        if (!m.CotaBombaEstanqueNodo.Valido(k) || !m.CotaTerrenoNodo.Valido(k)) continue;
        const double nivel = m.CotaBombaEstanqueNodo[k], terreno = m.CotaTerrenoNodo[k];
        // A level of 0 or less means that the node has no tank or pump. Only a level strictly
        // below the ground counts: 95 over a ground of 100 is listed, 100 over 100 is not. Written
        // as negations, the tests also skip a value that is not a number.
        if (!(nivel > 0) || !(nivel < terreno)) continue;
        if (++bajos > kListados) continue;
        const QString nombre = m.NombreNodoAcu.Valido(k) ? QuiteBlancos(m.NombreNodoAcu[k]) : QString();
        lineas << QStringLiteral("   Nodo ( %1 ):  Cota Tanque/Bomba %2 m,  Cota Terreno %3 m")
                      .arg(nombre, FormatearNumero(nivel, 2), FormatearNumero(terreno, 2));
    }
    if (bajos == 0) return QString();
    if (bajos > kListados) lineas << QStringLiteral("   y %1 Nodos más...").arg(bajos - kListados);
    const QString cabeza = bajos == 1
                               ? QStringLiteral("La Cota Tanque/Bomba de un Nodo está por Debajo de su Cota Terreno:")
                               : QStringLiteral("La Cota Tanque/Bomba de %1 Nodos está por Debajo de su Cota Terreno:")
                                     .arg(bajos);
    return cabeza + QLatin1Char('\n') + lineas.join(QLatin1Char('\n')) +
           QStringLiteral("\nUn Nodo con Cota Tanque/Bomba se Calcula como un Tanque o una Bomba de ese Nivel.\n"
                          "Revise los Datos de los Nodos...");
}

QString DescripcionFalloRamales(const ModeloAcueducto& m, const ResultadoVerificacion& r) {
    if (r.ErrorRamales != 1) return QString();
    // Refused numberings and disconnected tramos bring their own text; what remains is a data
    // fault.
    if (!r.Mensaje.isEmpty()) return r.Mensaje;
    const int t = r.Fila;
    const QString inicio = m.InicioTramo.Valido(t) ? QuiteBlancos(m.InicioTramo[t]) : QString();
    const QString fin = m.FinalTramo.Valido(t) ? QuiteBlancos(m.FinalTramo[t]) : QString();
    // The empty first entry lets Columna 1 to 4 index the table directly.
    static const char* const faltas[] = {"", "Nodo Inicial ( I )", "Nodo Final ( J )", "Longitud", "Diámetro"};
    const char* falta = r.Columna >= 1 && r.Columna <= 4 ? faltas[r.Columna] : "Datos";
    return QStringLiteral("El Tramo %1 ( %2 - %3 ) no tiene %4...\n¡Corrija el Dato en los Datos de los Ramales!")
        .arg(t)
        .arg(inicio, fin, QString::fromUtf8(falta));
}

ResultadoNodos RecalculeNodos(ModeloAcueducto& m) {
    ResultadoNodos r;
    // Read before the numbering, which may change the count.
    r.NodosAntes = std::max<int>(m.NumeroNodosAcu, 0);
    QString error;
    CambiosNodos cambios;
    if (ArmeNodosAcueducto(m, &error, &cambios)) {
        // Connections and demands are kept by node number, so they are rebuilt only after a
        // numbering that succeeded. When it is refused the rows are still returned, from the node
        // list as it then stands, together with Error.
        ArmeConexionesNodos(m);
        if (m.OpcionConsumo == 1) DistribuyaConsumoNodos(m);
        r.Aviso = AvisoCambiosNodos(m, cambios);
    } else {
        r.Error = error;
    }
    const int nn = std::max<int>(m.NumeroNodosAcu, 0);
    // Every array read in the loop below is brought to nn first, because the loop indexes 1..nn
    // without checking.
    m.CotaTerrenoNodo.RedimensionarPreservando(nn);
    m.SinCotaTerrenoNodo.RedimensionarPreservando(nn);
    m.OrigenNodoAcu.RedimensionarPreservando(nn);
    m.CotaBombaEstanqueNodo.RedimensionarPreservando(nn);
    m.ConsumoMedioNodo.RedimensionarPreservando(nn);
    m.NumeroConexionesNodo.RedimensionarPreservando(nn);
    m.DescripcionNodo.RedimensionarPreservando(nn);
    // The names are only lengthened, never cut.
    if (m.NombreNodoAcu.Ultimo() < nn) m.NombreNodoAcu.RedimensionarPreservando(nn);
    r.NodosDespues = nn;
    r.Filas.reserve(static_cast<std::size_t>(nn));
    for (int k = 1; k <= nn; ++k) {
        FilaNodo f;
        f.Nombre = m.NombreNodoAcu[k];
        f.Consumo = m.ConsumoMedioNodo[k];
        f.CotaTerreno = m.CotaTerrenoNodo[k];
        f.SinCotaTerreno = CotaTerrenoVacia(m, k);
        f.NivelNumero = m.CotaBombaEstanqueNodo[k];
        // The shortest text that reads back as the same double, with a decimal point whatever the
        // locale: 12.5 gives "12.5".
        if (f.NivelNumero > 0) f.NivelBombaEstanque = QString::number(f.NivelNumero, 'g', QLocale::FloatingPointShortest);
        f.Conexiones = m.NumeroConexionesNodo[k];
        f.Descripcion = m.DescripcionNodo[k];
        r.Filas.push_back(std::move(f));
    }
    return r;
}

}  // namespace orv
