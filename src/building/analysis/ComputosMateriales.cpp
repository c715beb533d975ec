// ComputosMateriales.cpp — the four take-off lists, one grouped query each.
#include "ComputosMateriales.h"

#include "DiametrosNominales.h"

#include <algorithm>

namespace orv {

namespace {

// The branches the analysis reads: the first 32,766 rows in Numero order,
// numbered 1.. as the model numbers them.
const QString Ramales = QStringLiteral(
    "Ramales AS (SELECT * FROM (SELECT ROW_NUMBER() OVER (ORDER BY Numero) AS i, "
    "Predimensionado, Reduccion, longitudReal, NPiezas, NConexiones FROM DatosRamales) WHERE i <= 32766)");

// The lines of `tabla` that belong to a branch and lie within its count.
QString Lineas(const char* tabla, const char* cuenta) {
    return QStringLiteral(
               "Lineas AS (SELECT L.*, Ramales.Predimensionado AS D FROM "
               "(SELECT *, ROW_NUMBER() OVER (PARTITION BY Ramal ORDER BY Posicion, rowid) AS k FROM %1) AS L "
               "JOIN Ramales ON Ramales.i = L.Ramal "
               "WHERE L.k <= MIN(MAX(COALESCE(Ramales.%2, 0), 0), 30))")
        .arg(QLatin1String(tabla), QLatin1String(cuenta));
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

std::vector<FilaComputo> ComputosPiezas(Conexion& base) {
    const QString sql = QStringLiteral("WITH ") + Ramales + QStringLiteral(", ") + Lineas("DatosPiezas", "NPiezas") +
                        QStringLiteral(" SELECT Pieza, SUM(Cantidad) AS Total FROM Lineas "
                                       "WHERE Clave > 0 AND Clave <> 21 GROUP BY Pieza ORDER BY Pieza");
    return Lista(base, sql, [](const Sentencia& q) {
        return FilaComputo{Texto(q, 0), q.Columna(1).toLongLong(), 0.0};
    });
}

std::vector<FilaComputo> ComputosConexiones(Conexion& base) {
    std::vector<FilaComputo> v;
    if (!base.EstaAbierta()) return v;
    // Automatic fittings by type and trimmed diameter label of their branch.
    const QString porDiametro =
        QStringLiteral("WITH ") + Ramales + QStringLiteral(", ") + Lineas("DatosConexiones", "NConexiones") +
        QStringLiteral(" SELECT CASE WHEN Clave = 11 THEN 10 ELSE Clave END AS Tipo, TRIM(D) AS Diametro, "
                       "SUM(Cantidad) AS Total FROM Lineas WHERE Clave BETWEEN 1 AND 11 AND D IS NOT NULL "
                       "GROUP BY Tipo, TRIM(D)");
    struct Grupo {
        int tipo;
        int diametro;   // 1..14 in the nominal list
        qint64 total;
    };
    std::vector<Grupo> grupos;
    {
        Sentencia q;
        if (q.Preparar(base, porDiametro))
            while (q.Siguiente()) {
                const int d = IndiceEtiqueta(Texto(q, 1));
                if (d == 0) continue;   // no label, or one outside the fourteen
                grupos.push_back({static_cast<int>(q.Columna(0).toLongLong()), d, q.Columna(2).toLongLong()});
            }
    }
    std::sort(grupos.begin(), grupos.end(),
              [](const Grupo& a, const Grupo& b) { return a.tipo != b.tipo ? a.tipo < b.tipo : a.diametro < b.diametro; });
    for (const Grupo& g : grupos)
        v.push_back({NombreTipoConexion(g.tipo) + QStringLiteral(" DE  ") + QString::fromLatin1(DiametrosNominales[g.diametro].Etiqueta) + QLatin1Char('"'),
                     g.total, 0.0});
    // The catalogue's own fittings, whatever the diameter.
    const QString catalogo = QStringLiteral("WITH ") + Ramales + QStringLiteral(", ") +
                             Lineas("DatosConexiones", "NConexiones") +
                             QStringLiteral(" SELECT Conexion, SUM(Cantidad) AS Total FROM Lineas WHERE Clave > 11 "
                                            "GROUP BY Conexion ORDER BY Conexion");
    std::vector<FilaComputo> resto = Lista(base, catalogo, [](const Sentencia& q) {
        return FilaComputo{Texto(q, 0), q.Columna(1).toLongLong(), 0.0};
    });
    v.insert(v.end(), resto.begin(), resto.end());
    return v;
}

std::vector<FilaComputo> ComputosReducciones(Conexion& base) {
    const QString sql = QStringLiteral("WITH ") + Ramales +
                        QStringLiteral(" SELECT TRIM(Reduccion) AS R, COUNT(Reduccion) AS Total FROM Ramales "
                                       "WHERE Reduccion IS NOT NULL AND TRIM(Reduccion) <> '' GROUP BY R ORDER BY R");
    return Lista(base, sql, [](const Sentencia& q) {
        return FilaComputo{Texto(q, 0).toUpper(), q.Columna(1).toLongLong(), 0.0};
    });
}

std::vector<FilaComputo> ComputosTuberias(Conexion& base) {
    const QString sql = QStringLiteral("WITH ") + Ramales +
                        QStringLiteral(" SELECT TRIM(Predimensionado) AS D, SUM(longitudReal) AS Total FROM Ramales "
                                       "WHERE Predimensionado IS NOT NULL AND TRIM(Predimensionado) <> '' "
                                       "GROUP BY D ORDER BY D");
    return Lista(base, sql, [](const Sentencia& q) {
        return FilaComputo{QStringLiteral("TUBERIA DE DIAMETRO = ") + Texto(q, 0) + QLatin1Char('"'), 0,
                           q.EsNula(1) ? 0.0 : q.Columna(1).toDouble()};
    });
}

ComputosProyecto CalculeComputos(Conexion& base) {
    return {ComputosPiezas(base), ComputosConexiones(base), ComputosReducciones(base), ComputosTuberias(base)};
}

}  // namespace orv
