// NumeracionNodos.cpp — numbers the labels at the tramo ends, gives every
// tramo end its node, lists the tramos at every node and shares the tramo
// demands (litres per second) between their ends.
#include "NumeracionNodos.h"

#include "ArchivoNodos.h"

#include "platform/RoundOrv.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace orv {

namespace {

// The data of one node while the list is rebuilt.
struct DatosNodo {
    double consumo = 0, terreno = 0, nivel = 0;
    std::uint8_t sinCota = 0;
    QString origen;
};

// The data of every node of the new list (index k, 1-based; 0 unused): by
// label from the old list, by number when the old list knows no label, and
// through renames (NumeracionNodos.h).  `hechos` receives what was moved,
// dropped or left without data.  Empty when there was neither a list nor
// node data (a network read afresh): every node starts without data.
std::vector<DatosNodo> DatosListaNueva(const ModeloAcueducto& m, const std::vector<QString>& nombres,
                                       const QHash<QString, int>& numero, const std::vector<int>& extremos,
                                       CambiosNodos& hechos) {
    const int nt = static_cast<int>(extremos.size() / 2) - 1;
    const int nn = static_cast<int>(nombres.size());
    auto nombre = [&nombres](int k) -> const QString& { return nombres[static_cast<std::size_t>(k) - 1]; };

    // The old list, by label (the empty label of a blank tramo end too).
    const int nViejo = std::min<int>(m.NumeroNodosAcu, m.NombreNodoAcu.Ultimo());
    if (nViejo <= 0 && m.ConsumoMedioNodo.Ultimo() < 1 && m.CotaTerrenoNodo.Ultimo() < 1 &&
        m.CotaBombaEstanqueNodo.Ultimo() < 1 && m.SinCotaTerrenoNodo.Ultimo() < 1 && m.OrigenNodoAcu.Ultimo() < 1)
        return {};
    QHash<QString, int> viejo;
    viejo.reserve(std::max(nViejo, 0));
    bool conEtiquetas = false;
    std::vector<QString> clavesViejas(static_cast<std::size_t>(std::max(nViejo, 0)) + 1);
    std::vector<char> primera(clavesViejas.size(), 0);   // the first number of its label
    for (int k = 1; k <= nViejo; ++k) {
        const QString& clave = clavesViejas[static_cast<std::size_t>(k)] = QuiteBlancos(m.NombreNodoAcu[k]);
        conEtiquetas = conEtiquetas || !clave.isEmpty();
        if (viejo.contains(clave)) continue;
        viejo.insert(clave, k);
        primera[static_cast<std::size_t>(k)] = 1;
    }
    auto claveVieja = [&clavesViejas](int j) -> const QString& { return clavesViejas[static_cast<std::size_t>(j)]; };
    auto datosViejos = [&m](int j) {
        DatosNodo d;
        d.consumo = ValorEn(m.ConsumoMedioNodo, j);
        d.terreno = ValorEn(m.CotaTerrenoNodo, j);
        d.nivel = ValorEn(m.CotaBombaEstanqueNodo, j);
        d.sinCota = ValorEn(m.SinCotaTerrenoNodo, j);
        d.origen = ValorEn(m.OrigenNodoAcu, j);
        return d;
    };
    auto conDatos = [&m](const DatosNodo& d) {
        return !(d.sinCota != 0 && d.terreno == 0) || d.nivel > 0 || (m.OpcionConsumo == 2 && d.consumo != 0);
    };
    std::vector<DatosNodo> datos(static_cast<std::size_t>(nn) + 1);
    auto dato = [&datos](int k) -> DatosNodo& { return datos[static_cast<std::size_t>(k)]; };

    // A list with no label known (data set by number, or no list at all)
    // keeps its data by number.
    const bool porNumero = nViejo <= 0 || (!conEtiquetas && !numero.contains(QString()));
    if (porNumero) {
        for (int k = 1; k <= nn; ++k) {
            dato(k) = datosViejos(k);
            dato(k).origen.clear();
        }
    } else {
        // The labels that changed at the tramo ends since the last numbering.
        std::vector<std::pair<QString, QString>> cambiosExtremo;
        if (m.NodosTramo.UltimoK() == nt && m.NodosTramo.UltimoI() >= 2) {
            for (int i = 1; i <= nt; ++i)
                for (int e = 1; e <= 2; ++e) {
                    if (m.NodosTramo(i, e) == (e == 1 ? m.InicioTramo[i] : m.FinalTramo[i])) continue;
                    const QString antes = QuiteBlancos(m.NodosTramo(i, e));
                    const QString& ahora = nombre(extremos[2 * static_cast<std::size_t>(i) + (e - 1)]);
                    if (antes != ahora) cambiosExtremo.emplace_back(antes, ahora);
                }
        }
        // Labels that left the tramos (old numbers) and labels new to them.
        std::vector<int> idos, llegados;
        for (int j = 1; j <= nViejo; ++j)
            if (primera[static_cast<std::size_t>(j)] && !claveVieja(j).isEmpty() && !numero.contains(claveVieja(j)))
                idos.push_back(j);
        for (int k = 1; k <= nn; ++k) {
            if (const auto it = viejo.constFind(nombre(k)); it != viejo.constEnd()) {
                dato(k) = datosViejos(it.value());
            } else {
                dato(k).sinCota = 1;
                if (!nombre(k).isEmpty()) llegados.push_back(k);
            }
        }
        // The label each new one took the place of: the one old label its
        // changed ends held before.
        QHash<QString, QString> deDonde;
        {
            QHash<QString, QString> previo;
            QSet<QString> ambiguos;
            for (const auto& [antes, ahora] : cambiosExtremo) {
                if (antes.isEmpty() || !viejo.contains(antes) || viejo.contains(ahora) || ahora.isEmpty()) continue;
                auto it = previo.constFind(ahora);
                if (it == previo.constEnd()) previo.insert(ahora, antes);
                else if (it.value() != antes) ambiguos.insert(ahora);
            }
            for (auto it = previo.constBegin(); it != previo.constEnd(); ++it)
                if (!ambiguos.contains(it.key())) deDonde.insert(it.key(), it.value());
        }
        // Without the ends to compare (tramos inserted or deleted at the
        // same time): one label gone and one new stand for a rename.
        if (cambiosExtremo.empty() && idos.size() == 1 && llegados.size() == 1)
            deDonde.insert(nombre(llegados.front()), claveVieja(idos.front()));
        QHash<QString, int> reclamos;
        for (int k : llegados)
            if (deDonde.contains(nombre(k))) reclamos[deDonde.value(nombre(k))] += 1;
        QSet<QString> pasados;
        for (int k : llegados) {
            auto it = deDonde.constFind(nombre(k));
            if (it == deDonde.constEnd()) continue;
            const QString& de = it.value();
            if (!numero.contains(de) && reclamos.value(de) == 1) {
                dato(k) = datosViejos(viejo.value(de));
                pasados.insert(de);
                hechos.Pasos.push_back({de, nombre(k)});
            } else {
                dato(k).origen = de;
                if (numero.contains(de)) hechos.Nuevos.push_back({nombre(k), de});
            }
        }
        // A label gone whose data no new label took: to the one node split
        // from it that has no data of its own, or dropped.
        QHash<QString, std::vector<int>> porOrigen;
        for (int k = 1; k <= nn; ++k)
            if (!dato(k).origen.isEmpty()) porOrigen[dato(k).origen].push_back(k);
        QHash<QString, QString> hacia;
        {
            QSet<QString> ambiguos;
            for (const auto& [antes, ahora] : cambiosExtremo) {
                if (antes.isEmpty() || ahora.isEmpty()) continue;
                auto it = hacia.constFind(antes);
                if (it == hacia.constEnd()) hacia.insert(antes, ahora);
                else if (it.value() != ahora) ambiguos.insert(antes);
            }
            for (const QString& a : ambiguos) hacia.remove(a);
        }
        // Whether each node has data of its own, before any label gone
        // passed its data on in this numbering.
        std::vector<char> propios(static_cast<std::size_t>(nn) + 1, 0);
        for (int k = 1; k <= nn; ++k) propios[static_cast<std::size_t>(k)] = conDatos(dato(k)) ? 1 : 0;
        for (int k : llegados) propios[static_cast<std::size_t>(k)] = 0;
        auto sinDatosPropios = [&propios](int k) { return k > 0 && !propios[static_cast<std::size_t>(k)]; };
        // The node each label gone was typed into, and how many labels gone
        // were typed into it: only one can give it its data.
        std::vector<int> recibidos(static_cast<std::size_t>(nn) + 1, 0);
        for (int j : idos)
            if (!pasados.contains(claveVieja(j)) && hacia.contains(claveVieja(j)))
                ++recibidos[static_cast<std::size_t>(numero.value(hacia.value(claveVieja(j)), 0))];
        std::vector<char> tomado(static_cast<std::size_t>(nn) + 1, 0);
        for (int j : idos) {
            const QString& de = claveVieja(j);
            if (pasados.contains(de)) continue;
            const DatosNodo suyo = datosViejos(j);
            int destino = 0, candidatos = 0;
            for (int k : porOrigen.value(de))
                if (!conDatos(dato(k))) {
                    destino = k;
                    ++candidatos;
                }
            // Else the node its last tramo ends were typed into, when that
            // node has no data of its own: the file says as much as the
            // memory of this sitting, so a rename finished another day
            // ends as one typed at once.
            const int unido = hacia.contains(de) ? numero.value(hacia.value(de), 0) : 0;
            if (candidatos != 1 && sinDatosPropios(unido) && recibidos[static_cast<std::size_t>(unido)] == 1 &&
                !tomado[static_cast<std::size_t>(unido)] && !conDatos(dato(unido))) {
                destino = unido;
                candidatos = 1;
            }
            if (candidatos == 1) {
                dato(destino) = suyo;
                tomado[static_cast<std::size_t>(destino)] = 1;
                hechos.Pasos.push_back({de, nombre(destino)});
            } else if (conDatos(suyo)) {
                CambiosNodos::Descarte d;
                d.nodo = de;
                d.hacia = hacia.value(de);
                d.haciaSinDatos = unido > 0 && sinDatosPropios(unido);
                d.consumo = suyo.consumo;
                d.terreno = suyo.terreno;
                d.nivel = suyo.nivel;
                d.conCota = !(suyo.sinCota != 0 && suyo.terreno == 0);
                hechos.Descartes.push_back(std::move(d));
            }
        }
        // What a node remembers of a label that left the tramos is over.
        for (int k = 1; k <= nn; ++k)
            if (!dato(k).origen.isEmpty() && !numero.contains(dato(k).origen)) dato(k).origen.clear();
    }

    return datos;
}

void ArmeConexionesNumeradas(ModeloAcueducto& m);

// Steps shared by both numberings: the node list, the tramo end numbers, the
// work file, and the node data carried over by label (and by rename).
bool NumereEtiquetas(ModeloAcueducto& m, QString* error, CambiosNodos* cambios) {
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
    auto nombre = [&nombres](int k) -> const QString& { return nombres[static_cast<std::size_t>(k) - 1]; };

    CambiosNodos hechos;
    std::vector<DatosNodo> datos = DatosListaNueva(m, nombres, numero, extremos, hechos);
    auto dato = [&datos](int k) -> DatosNodo& { return datos[static_cast<std::size_t>(k)]; };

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
    for (int k = 1; k <= nn; ++k) m.NombreNodoAcu[k] = nombre(k);
    m.NumeroNodosAcu = static_cast<std::int16_t>(nn);
    Arreglo<double> consumo(nn), terreno(nn), nivel(nn);
    Arreglo<std::uint8_t> sinCota(nn);
    Arreglo<QString> origen(nn);
    for (int k = 1; k <= nn && !datos.empty(); ++k) {
        DatosNodo& d = dato(k);
        consumo[k] = d.consumo;
        terreno[k] = d.terreno;
        nivel[k] = d.nivel;
        sinCota[k] = d.sinCota;
        origen[k] = std::move(d.origen);
    }
    m.ConsumoMedioNodo = std::move(consumo);
    m.CotaTerrenoNodo = std::move(terreno);
    m.CotaBombaEstanqueNodo = std::move(nivel);
    m.SinCotaTerrenoNodo = std::move(sinCota);
    m.OrigenNodoAcu = std::move(origen);
    if (cambios) *cambios = std::move(hechos);

    EscribaArchivoNodos(RutaArchivoNodos(), nombres);  // its failure does not stop the numbering
    return true;
}

}  // namespace

namespace {

// The numbering and the connection lists; the node demands after them
// (`demandas`).
bool NumereNodosRed(ModeloAcueducto& m, QString* error, CambiosNodos* cambios, bool demandas) {
    if (cambios) *cambios = {};
    if (m.NumeroTramos <= 0) return true;
    if (!NumereEtiquetas(m, error, cambios)) return false;
    ArmeConexionesNumeradas(m);
    if (demandas) DistribuyaConsumoNodos(m);
    return true;
}

}  // namespace

bool ArmeNodosAcueducto(ModeloAcueducto& m, QString* error, CambiosNodos* cambios) {
    return NumereNodosRed(m, error, cambios, true);
}

bool NumereNodosLeidos(ModeloAcueducto& m, QString* error) { return NumereNodosRed(m, error, nullptr, false); }

bool NumereNodosMalla(ModeloAcueducto& m, QString* error) {
    if (!NumereEtiquetas(m, error, nullptr)) return false;
    ArmeConexionesNumeradas(m);
    CalculeAnchoBanda(m);
    return true;
}

namespace {

// The tramos at every node: their count and the description "A-B,  A-C"
// of each node, from the node `nodoDe(i, e)` (0: none) of end e of tramo i
// and the label without blanks `etiqueta(i, e)` of that end.  Every
// description is sized first, then its pieces are copied into it.
template <class Nodo, class Etiqueta>
void DescribaConexiones(ModeloAcueducto& m, int nn, int nt, Nodo nodoDe, Etiqueta etiqueta) {
    m.NumeroConexionesNodo.Redimensionar(nn);
    m.DescripcionNodo.Redimensionar(nn);
    static constexpr char16_t kSeparador[] = u",  ";
    constexpr qsizetype kLargoSeparador = 3;
    std::vector<qsizetype> largo(static_cast<std::size_t>(nn) + 1, 0);
    for (int i = 1; i <= nt; ++i) {
        const qsizetype pieza = etiqueta(i, 1).size() + etiqueta(i, 2).size() + 1;
        for (int e = 1; e <= 2; ++e)
            if (const int k = nodoDe(i, e); k > 0) {
                if (++m.NumeroConexionesNodo[k] > 1) largo[static_cast<std::size_t>(k)] += kLargoSeparador;
                largo[static_cast<std::size_t>(k)] += pieza;
            }
    }
    std::vector<QChar*> punta(static_cast<std::size_t>(nn) + 1, nullptr);
    std::vector<char> escrita(punta.size(), 0);
    for (int k = 1; k <= nn; ++k) {
        const auto u = static_cast<std::size_t>(k);
        if (largo[u] == 0) continue;
        m.DescripcionNodo[k] = QString(largo[u], Qt::Uninitialized);
        punta[u] = m.DescripcionNodo[k].data();
    }
    auto copie = [](QChar*& p, const QString& t) {
        std::copy(t.constData(), t.constData() + t.size(), p);
        p += t.size();
    };
    auto agregue = [&](int k, const QString& a, const QString& b) {
        if (k <= 0) return;
        const auto u = static_cast<std::size_t>(k);
        QChar*& p = punta[u];
        if (escrita[u]) {
            for (qsizetype c = 0; c < kLargoSeparador; ++c) *p++ = QChar(kSeparador[c]);
        }
        escrita[u] = 1;
        copie(p, a);
        *p++ = QLatin1Char('-');
        copie(p, b);
    };
    for (int i = 1; i <= nt; ++i) {
        const QString& a = etiqueta(i, 1);
        const QString& b = etiqueta(i, 2);
        agregue(nodoDe(i, 1), a, b);
        agregue(nodoDe(i, 2), b, a);
    }
}

// The same, right after NumereEtiquetas: each tramo end's node is the one
// it was given, and that node's label is the end's label without blanks.
void ArmeConexionesNumeradas(ModeloAcueducto& m) {
    const int nn = std::max<int>(m.NumeroNodosAcu, 0);
    const int nt = std::min<int>(m.NumeroTramos, m.NumeroNodoTramo.UltimoK());
    const int nombres = std::min(nn, m.NombreNodoAcu.Ultimo());
    for (int i = 1; i <= nt; ++i)
        for (int e = 1; e <= 2; ++e)
            if (const int k = m.NumeroNodoTramo(i, e); k < 1 || k > nombres) return ArmeConexionesNodos(m);
    DescribaConexiones(
        m, nn, nt, [&m](int i, int e) { return static_cast<int>(m.NumeroNodoTramo(i, e)); },
        [&m](int i, int e) -> const QString& { return m.NombreNodoAcu[m.NumeroNodoTramo(i, e)]; });
}

}  // namespace

void ArmeConexionesNodos(ModeloAcueducto& m) {
    const int nn = std::max<int>(m.NumeroNodosAcu, 0);
    QHash<QString, int> numero;
    numero.reserve(nn);
    for (int k = 1; k <= nn && k <= m.NombreNodoAcu.Ultimo(); ++k) {
        const QString clave = QuiteBlancos(m.NombreNodoAcu[k]);
        if (!numero.contains(clave)) numero.insert(clave, k);
    }
    const int nt = std::max(std::min<int>({m.NumeroTramos, m.InicioTramo.Ultimo(), m.FinalTramo.Ultimo()}), 0);
    // The trimmed labels and node numbers once.
    std::vector<QString> extremo(2 * static_cast<std::size_t>(nt) + 2);
    std::vector<int> nodo(extremo.size(), 0);
    for (int i = 1; i <= nt; ++i)
        for (int e = 1; e <= 2; ++e) {
            const std::size_t u = 2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(e - 1);
            extremo[u] = QuiteBlancos(e == 1 ? m.InicioTramo[i] : m.FinalTramo[i]);
            nodo[u] = numero.value(extremo[u], 0);
        }
    DescribaConexiones(
        m, nn, nt, [&nodo](int i, int e) { return nodo[2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(e - 1)]; },
        [&extremo](int i, int e) -> const QString& {
            return extremo[2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(e - 1)];
        });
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
