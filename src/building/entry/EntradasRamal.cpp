// EntradasRamal.cpp — fixtures and fittings of a branch: model copy and
// catalogue look-ups.
#include "EntradasRamal.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Carries the fixtures or fittings of one branch between the model's arrays and a list of rows,
// and looks up single entries in the catalogue; ClaseEntrada picks the arrays or the recordset.
// Reading and writing both pass through RamalValido first. It tests the branch number, the count
// array and the last line of the key array, so the other arrays of the class must have the same
// size. The look-up moves the current record of a recordset that its callers share.
bool RamalValido(const ModeloProyecto& m, ClaseEntrada clase, int ramal) {
    if (ramal < 1 || ramal > m.NumeroRamales) return false;
    const auto& n = clase == ClaseEntrada::Piezas ? m.NPiezas : m.NConexiones;
    const auto& claves = clase == ClaseEntrada::Piezas ? m.ClavePieza : m.ClaveConexion;
    return n.Valido(ramal) && claves.Valido(MaximoLineasRamal, ramal);
}

// Clamped before narrowing, so 40000 becomes 32767 and does not wrap to a negative number.
std::int16_t Acotado16(int v) { return static_cast<std::int16_t>(std::clamp(v, 0, MaximoEntero16)); }

// Null, a value that does not convert, NaN and infinity all give 0, so a bad catalogue field still
// yields a usable entry.
double Numero(const Valor& v) {
    if (EsNulo(v)) return 0.0;
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok && std::isfinite(x) ? x : 0.0;
}

}  // namespace

int NumeroEntradas(const ModeloProyecto& m, ClaseEntrada clase, int ramal) {
    if (!RamalValido(m, clase, ramal)) return 0;
    const int n = clase == ClaseEntrada::Piezas ? m.NPiezas(ramal) : m.NConexiones(ramal);
    // The result bounds loops over the line index, so a stored count of 45 is read as 30 and a
    // negative one as no entries.
    return std::clamp(n, 0, MaximoLineasRamal);
}

std::vector<EntradaRamal> EntradasDelRamal(const ModeloProyecto& m, ClaseEntrada clase, int ramal) {
    std::vector<EntradaRamal> v;
    const int n = NumeroEntradas(m, clase, ramal);
    v.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        EntradaRamal e;
        if (clase == ClaseEntrada::Piezas) {
            e.clave = m.ClavePieza(k, ramal);
            e.nombre = m.NombrePieza(k, ramal);
            e.valor = m.UnidadesGastoPieza(k, ramal);
            e.cantidad = m.CantidadPieza(k, ramal);
        } else {
            e.clave = m.ClaveConexion(k, ramal);
            e.nombre = m.NombreConexion(k, ramal);
            e.valor = m.LongitudEquivalente(k, ramal);
            e.cantidad = m.CantidadConexion(k, ramal);
            e.automatico = m.OpcionAutomatico(k, ramal);
        }
        v.push_back(e);
    }
    return v;
}

bool GuardeEntradasRamal(ModeloProyecto& m, ClaseEntrada clase, int ramal, const std::vector<EntradaRamal>& e) {
    if (!RamalValido(m, clase, ramal) || e.size() > static_cast<std::size_t>(MaximoLineasRamal)) return false;
    const int n = static_cast<int>(e.size());
    for (int k = 1; k <= n; ++k) {
        const EntradaRamal& x = e[static_cast<std::size_t>(k - 1)];
        // An empty row loses its name, value and quantity too, but still takes its position and
        // counts in n, so the rows after it keep their places.
        const bool vacia = x.clave < 1;
        const std::int16_t clave = vacia ? 0 : Acotado16(x.clave);
        const std::int16_t cantidad = vacia ? 0 : Acotado16(x.cantidad);
        const double valor = vacia || !std::isfinite(x.valor) ? 0.0 : x.valor;
        if (clase == ClaseEntrada::Piezas) {
            m.ClavePieza(k, ramal) = clave;
            m.NombrePieza(k, ramal) = vacia ? QString() : x.nombre.trimmed();
            m.UnidadesGastoPieza(k, ramal) = valor;
            m.CantidadPieza(k, ramal) = cantidad;
        } else {
            // A key below 12 forces the mark even when the row does not carry it, and a higher key
            // keeps the mark it came with. Key 5 with a length of 1.2 is therefore stored as
            // automatic with length 0.
            const bool automatico = !vacia && (x.automatico || clave < PrimeraClaveNoAutomatica);
            m.ClaveConexion(k, ramal) = clave;
            m.NombreConexion(k, ramal) = vacia ? QString() : x.nombre.trimmed();
            m.LongitudEquivalente(k, ramal) = automatico ? 0.0 : valor;
            m.CantidadConexion(k, ramal) = cantidad;
            m.OpcionAutomatico(k, ramal) = automatico;
        }
    }
    if (clase == ClaseEntrada::Piezas) m.NPiezas(ramal) = static_cast<std::int16_t>(n);
    else m.NConexiones(ramal) = static_cast<std::int16_t>(n);
    return true;
}

QString CampoUnidades(int opcion) {
    switch (opcion) {
    case 0: return QStringLiteral("PrivadoTotal");
    case 1: return QStringLiteral("PrivadoFriaCaliente");
    case 2: return QStringLiteral("PublicoTotal");
    case 3: return QStringLiteral("PublicoFriaCaliente");
    default: return QString();
    }
}

Recordset& TablaCatalogo(EstadoBasesDatos& bd, ClaseEntrada clase) {
    return clase == ClaseEntrada::Piezas ? bd.TablaPiezas : bd.TablaConexiones;
}

std::optional<EntradaCatalogo> BusqueEnCatalogo(EstadoBasesDatos& bd, ClaseEntrada clase, int clave,
                                                int opcionUsoPiezas) {
    Recordset& t = TablaCatalogo(bd, clase);
    if (!t.EstaAbierto() || t.RecordCount() < 1) return std::nullopt;
    t.MoveFirst();
    const bool piezas = clase == ClaseEntrada::Piezas;
    const QString criterio =
        (piezas ? QStringLiteral("ClavePieza=") : QStringLiteral("ClaveConexion=")) + QString::number(clave);
    // Both the returned result and the shared RegistroEncontrado must report the match; if either
    // does not, the key counts as absent.
    if (BuscarRegistro(bd, t, criterio) != ResultadoBusqueda::Encontrado || bd.RegistroEncontrado != 1) {
        t.MoveFirst();
        return std::nullopt;
    }
    EntradaCatalogo e;
    e.clave = clave;
    if (piezas) {
        e.nombre = t.Campo(QStringLiteral("NombrePieza")).toString().trimmed();
        const QString campo = CampoUnidades(opcionUsoPiezas);
        // An option outside 0..3 has no field to read: the fixture is still returned with its
        // name, but with 0 units.
        e.valor = campo.isEmpty() ? 0.0 : Numero(t.Campo(campo));
    } else {
        e.nombre = t.Campo(QStringLiteral("NombreConexion")).toString().trimmed();
        // The same threshold as when saving: key 11 is automatic and gets length 0, while key 12
        // reads its length from the record.
        e.automatico = clave < PrimeraClaveNoAutomatica;
        e.valor = e.automatico ? 0.0 : Numero(t.Campo(QStringLiteral("LongitudEquivalente")));
    }
    return e;
}

}  // namespace orv
