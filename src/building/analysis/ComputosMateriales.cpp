// ComputosMateriales.cpp — the four take-off lists, one grouped query each.
#include "ComputosMateriales.h"

#include "DiametrosNominales.h"

#include "platform/Formatos.h"
#include "store/ArchivoProyecto.h"

#include <algorithm>

namespace orv {

namespace {

// The branches the analysis reads (Numero 1..32,766, the first row of a
// repeated number), with their line counts (at most 30) and trimmed
// assumed-diameter label, in a temporary table of the connection keyed by
// number: one look-up per line.
const QString TablaRamales = QStringLiteral("temp.") + Citar(QStringLiteral("OrvComputoRamales"));

class RamalesComputo {
public:
    explicit RamalesComputo(Conexion& base) : base_(base) {
        base_.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS ") + TablaRamales);
        listo_ = base_.Ejecutar(QStringLiteral("CREATE TABLE ") + TablaRamales +
                                QStringLiteral("(Numero INTEGER PRIMARY KEY, NP INTEGER, NC INTEGER, D TEXT)")) &&
                 base_.Ejecutar(QStringLiteral("INSERT OR IGNORE INTO ") + TablaRamales +
                                QStringLiteral(" SELECT %1, MIN(MAX(COALESCE(NPiezas, 0), 0), 30), "
                                               "MIN(MAX(COALESCE(NConexiones, 0), 0), 30), TRIM(Predimensionado) "
                                               "FROM DatosRamales WHERE %1 BETWEEN 1 AND 32766 ORDER BY rowid")
                                    .arg(ExpresionNumero()));
    }
    ~RamalesComputo() { base_.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS ") + TablaRamales); }
    RamalesComputo(const RamalesComputo&) = delete;
    RamalesComputo& operator=(const RamalesComputo&) = delete;
    bool Listo() const { return listo_; }

private:
    Conexion& base_;
    bool listo_ = false;
};

// The quantity of a line as the project loader reads it: a whole number of
// 0..32767 (a fraction rounded half to even), anything else (Null, a text,
// a picture, a number out of that range) 0.  The sums stay far from the
// 64-bit limit and match the quantities the analysis used.
const QString CantidadLinea = QStringLiteral(
    "(CASE WHEN typeof(L.Cantidad) = 'integer' AND L.Cantidad BETWEEN 0 AND 32767 THEN L.Cantidad "
    "WHEN typeof(L.Cantidad) = 'real' AND L.Cantidad >= -0.5 AND L.Cantidad < 32767.5 THEN "
    "CAST(L.Cantidad AS INTEGER) + (CASE "
    "WHEN abs(L.Cantidad - CAST(L.Cantidad AS INTEGER)) > 0.5 "
    "OR (abs(L.Cantidad - CAST(L.Cantidad AS INTEGER)) = 0.5 AND CAST(L.Cantidad AS INTEGER) % 2 <> 0) "
    "THEN (CASE WHEN L.Cantidad < 0 THEN -1 ELSE 1 END) ELSE 0 END) "
    "ELSE 0 END)");

// The lines of `tabla` the analysis reads: those of an existing branch at a
// position from 1 to the branch's count, with the branch's label as D and
// the quantity as read (CantidadLinea) as Cantidad.
QString Lineas(const char* tabla, const char* cuenta) {
    return QStringLiteral("(SELECT L.Clave AS Clave, L.%4 AS %4, %5 AS Cantidad, R.D AS D FROM %1 AS L "
                          "JOIN %3 AS R ON R.Numero = L.Ramal WHERE L.Posicion BETWEEN 1 AND R.%2)")
        .arg(Citar(QLatin1String(tabla)), Citar(QLatin1String(cuenta)), TablaRamales,
             Citar(QLatin1String(QByteArrayView(tabla) == "DatosPiezas" ? "Pieza" : "Conexion")), CantidadLinea);
}

template <class Fila>
std::vector<FilaComputo> Lista(Conexion& base, const QString& sql, Fila fila) {
    std::vector<FilaComputo> v;
    if (!base.EstaAbierta()) return v;
    Sentencia q;
    if (!q.Preparar(base, sql)) return v;
    while (q.Siguiente()) v.push_back(fila(q));
    return v;
}

QString Texto(const Sentencia& q, int c) { return q.EsNula(c) ? QString() : q.Columna(c).toString(); }

}  // namespace

QString NombreTipoConexion(int clave) {
    static const char* nombres[] = {"LLAVE DE PASO ABIERTA",   "LLAVE DE ANGULO ABIERTA", "LLAVE DE COMPUERTA ABIERTA",
                                    "CODO DE 45 GRADOS",       "CODO DE 90 GRADOS",       "CODO DE 90 GRADOS MEDIO",
                                    "CODO DE 90 GRADOS LARGO", "CODO DE 90 GRADOS RECTO", "CODO DE 180 GRADOS",
                                    "TEE NORMAL"};
    if (clave == 11) clave = 10;
    if (clave < 1 || clave > 10) return {};
    return QString::fromUtf8(nombres[clave - 1]);
}

static std::vector<FilaComputo> PiezasConRamales(Conexion& base) {
    const QString sql = QStringLiteral("SELECT Pieza, SUM(Cantidad) AS Total FROM ") + Lineas("DatosPiezas", "NP") +
                        QStringLiteral(" WHERE Clave > 0 AND Clave <> 21 GROUP BY Pieza");
    std::vector<FilaComputo> v = Lista(base, sql, [](const Sentencia& q) {
        return FilaComputo{Texto(q, 0), q.Columna(1).toLongLong(), 0.0};
    });
    // Names in Spanish alphabetical order (BAÑERA before BATEA), not by bytes.
    std::stable_sort(v.begin(), v.end(),
                     [](const FilaComputo& a, const FilaComputo& b) { return AntesEnEspanol(a.Descripcion, b.Descripcion); });
    return v;
}

static std::vector<FilaComputo> ConexionesConRamales(Conexion& base) {
    std::vector<FilaComputo> v;
    if (!base.EstaAbierta()) return v;
    // One pass over the lines: the automatic fittings (keys 1..11, 11 counted
    // as 10) grouped by type and trimmed diameter label of their branch, the
    // catalogue's own fittings (keys above 11) grouped by name.
    const QString sql =
        QStringLiteral("SELECT CASE WHEN Clave <= 11 THEN (CASE WHEN Clave = 11 THEN 10 ELSE Clave END) ELSE 0 END AS Tipo, "
                       "CASE WHEN Clave <= 11 THEN D END AS Diametro, "
                       "CASE WHEN Clave > 11 THEN Conexion END AS Nombre, SUM(Cantidad) AS Total FROM ") +
        Lineas("DatosConexiones", "NC") +
        QStringLiteral(" WHERE Clave >= 1 GROUP BY Tipo, Diametro, Nombre");
    struct Grupo {
        int tipo;       // 1..10; 0 for a catalogue fitting
        int diametro;   // 1..14 in the nominal list
        QString nombre;
        qint64 total;
    };
    std::vector<Grupo> grupos;
    {
        Sentencia q;
        if (!q.Preparar(base, sql)) return v;
        while (q.Siguiente()) {
            const int tipo = static_cast<int>(q.Columna(0).toLongLong());
            if (tipo == 0) {
                grupos.push_back({0, 0, Texto(q, 2), q.Columna(3).toLongLong()});
                continue;
            }
            const int d = IndiceEtiqueta(Texto(q, 1));
            if (d == 0) continue;   // no label, or one outside the fourteen
            grupos.push_back({tipo, d, QString(), q.Columna(3).toLongLong()});
        }
    }
    // Types in key order, each by diameter in nominal order; then the
    // catalogue fittings by name in Spanish alphabetical order.
    std::stable_sort(grupos.begin(), grupos.end(), [](const Grupo& a, const Grupo& b) {
        const bool ca = a.tipo == 0, cb = b.tipo == 0;
        if (ca != cb) return cb;
        if (ca) return AntesEnEspanol(a.nombre, b.nombre);
        return a.tipo != b.tipo ? a.tipo < b.tipo : a.diametro < b.diametro;
    });
    v.reserve(grupos.size());
    for (const Grupo& g : grupos) {
        if (g.tipo == 0) v.push_back({g.nombre, g.total, 0.0});
        else
            v.push_back({NombreTipoConexion(g.tipo) + QStringLiteral(" DE  ") +
                             EtiquetaDiametro(g.diametro) + QLatin1Char('"'),
                         g.total, 0.0});
    }
    return v;
}

std::vector<FilaComputo> ComputosReducciones(Conexion& base) {
    const QString sql = QStringLiteral("SELECT TRIM(Reduccion) AS R, COUNT(Reduccion) AS Total FROM DatosRamales "
                                       "WHERE %1 BETWEEN 1 AND 32766 AND Reduccion IS NOT NULL AND TRIM(Reduccion) <> '' "
                                       "GROUP BY R ORDER BY R")
                            .arg(ExpresionNumero());
    return Lista(base, sql, [](const Sentencia& q) {
        return FilaComputo{Texto(q, 0).toUpper(), q.Columna(1).toLongLong(), 0.0};
    });
}

std::vector<FilaComputo> ComputosTuberias(Conexion& base) {
    const QString sql = QStringLiteral("SELECT TRIM(Predimensionado) AS D, SUM(longitudReal) AS Total FROM DatosRamales "
                                       "WHERE %1 BETWEEN 1 AND 32766 AND Predimensionado IS NOT NULL "
                                       "AND TRIM(Predimensionado) <> '' GROUP BY D ORDER BY D")
                            .arg(ExpresionNumero());
    return Lista(base, sql, [](const Sentencia& q) {
        return FilaComputo{QStringLiteral("TUBERIA DE DIAMETRO = ") + Texto(q, 0) + QLatin1Char('"'), 0,
                           q.EsNula(1) ? 0.0 : q.Columna(1).toDouble()};
    });
}

std::vector<FilaComputo> ComputosPiezas(Conexion& base) {
    if (!base.EstaAbierta()) return {};
    RamalesComputo ramales(base);
    return ramales.Listo() ? PiezasConRamales(base) : std::vector<FilaComputo>{};
}

std::vector<FilaComputo> ComputosConexiones(Conexion& base) {
    if (!base.EstaAbierta()) return {};
    RamalesComputo ramales(base);
    return ramales.Listo() ? ConexionesConRamales(base) : std::vector<FilaComputo>{};
}

ComputosProyecto CalculeComputos(Conexion& base, const AvisoProgreso& aviso) {
    ComputosProyecto c;
    if (!base.EstaAbierta()) return c;
    // Progress: the passes over the fixture and fitting lines are nearly all
    // of it; during each the engine's work is heard, some 31 and 46
    // instructions a line (a little more is expected).
    const EtapasProgreso etapas(aviso, {35, 50, 1});
    auto oiga = [&](int etapa, bool conexiones, qint64 porLinea) {
        const qint64 trabajo = LineasDeRamales(base, conexiones) * porLinea;
        base.AlTrabajar([&etapas, etapa, trabajo](long long hechas) {
            etapas.Avance(etapa, std::min<qint64>(hechas, trabajo), trabajo);
        });
    };
    etapas.Avance(0);
    {
        RamalesComputo ramales(base);
        if (ramales.Listo()) {
            if (aviso) oiga(0, false, 35);
            c.Piezas = PiezasConRamales(base);
            etapas.Avance(1);
            if (aviso) oiga(1, true, 50);
            c.Conexiones = ConexionesConRamales(base);
            base.AlTrabajar({});
        }
    }
    etapas.Avance(2);
    c.Reducciones = ComputosReducciones(base);
    c.Tuberias = ComputosTuberias(base);
    etapas.Termine();
    return c;
}

}  // namespace orv
