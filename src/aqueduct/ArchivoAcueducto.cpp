// ArchivoAcueducto.cpp — reading and rewriting the network file.
#include "ArchivoAcueducto.h"

#include "NumeracionNodos.h"
#include "RangosAcueducto.h"

#include "platform/Formatos.h"
#include "platform/RoundOrv.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orv {

namespace {

QString Texto(const Valor& v) { return EsNulo(v) ? QString() : v.toString(); }

double Numero(const Valor& v) {
    if (EsNulo(v)) return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

// Whole value held in [minimo, maximo]; false when it does not fit.
bool Entero(const Valor& v, long minimo, long maximo, long& r) {
    const double d = std::round(Numero(v));
    if (d < minimo || d > maximo) return false;
    r = static_cast<long>(d);
    return true;
}

std::uint8_t Byte(const Valor& v, std::uint8_t actual) {
    long r;
    return Entero(v, 0, 255, r) ? static_cast<std::uint8_t>(r) : actual;
}

std::int16_t Entero16(const Valor& v) {
    long r;
    return Entero(v, -32768, 32767, r) ? static_cast<std::int16_t>(r) : std::int16_t{0};
}

ResultadoArchivo Error(const QString& mensaje) { return ResultadoArchivo{false, mensaje}; }


// A stored date: day first ("05/03/2026", with or without a time), or ISO
// ("2026-03-05", "2026-03-05T00:00:00").  A text that is neither gives no
// date: the date of the network read before never stands in for it.
QDate FechaDe(const QString& s) {
    const QString t = s.trimmed();
    QDate d = LeerFecha(t);
    if (d.isValid()) return d;
    d = QDate::fromString(t.left(10), Qt::ISODate);
    if (d.isValid() && (t.size() == 10 || t.at(10) == QLatin1Char('T') || t.at(10) == QLatin1Char(' '))) return d;
    return QDate();
}

// Longest node label a file may hold: longer ones are refused on load.
constexpr int kMaximoEtiqueta = 255;
// Largest magnitude of the general options and counts of the file.
constexpr double kMaximoValor = 9999999999.99;

// A number of the file as stored: Null reads as 0 (as the reader takes it;
// a text that is no number is refused before, see NoEsNumero); infinities
// and NaN stay what they are.
double Crudo(const Valor& v) {
    if (EsNulo(v)) return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

// A number cell that holds a text which is no number, or bytes: "«12,5»"
// as the message shows it; empty for a number or an empty cell (Null, which
// reads as 0).  Read as 0 it would stand in silently for the value meant.
QString NoEsNumero(const Valor& v) {
    if (EsNulo(v)) return QString();
    bool ok = false;
    v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QByteArray) return QString();
    if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("(datos binarios)");
    const QString texto = v.toString();
    return QStringLiteral("«") + (texto.size() > 20 ? texto.left(20) + QStringLiteral("...") : texto) + QStringLiteral("»");
}

// "<quien> un valor que no es un número:" and "<campo> = «x»".
QString NoEsNumeroEn(const QString& quienTiene, CampoAcu campo, const QString& valor) {
    return quienTiene + QStringLiteral(" un valor que no es un número:\n%1 = %2")
                            .arg(QString::fromUtf8(RangoAcu(campo).Nombre), valor);
}

bool FueraDeRango(const Valor& v) {
    const double d = Crudo(v);
    return !std::isfinite(d) || std::fabs(d) > kMaximoValor;
}

const std::pair<const char*, CampoAcu> kCamposGenerales[] = {
    {"DeltaPorcentaje", CampoAcu::DeltaPorcentaje}, {"FactorQMax", CampoAcu::FactorQMax},
    {"FactorIncendio", CampoAcu::FactorIncendio}, {"LitrosIncendio", CampoAcu::LitrosIncendio}};
const std::pair<const char*, CampoAcu> kCamposTramo[] = {
    {"Longitud", CampoAcu::Longitud}, {"Diametro", CampoAcu::Diametro},
    {"CoeficienteC", CampoAcu::CoeficienteC}, {"Demanda", CampoAcu::Demanda}};
const std::pair<const char*, CampoAcu> kCamposNodo[] = {
    {"ConsumoMedio", CampoAcu::ConsumoMedio}, {"CotaTerreno", CampoAcu::CotaTerreno},
    {"CotaBombaEstanque", CampoAcu::CotaBombaEstanque}};

// The views and triggers check, and every number and label of the rows:
// the first fault, described for the user, or empty.  Every number is held
// to the range rule of its field, the one the screens and the save use.
QString FalloContenido(TablasAcueducto& t) {
    const char* opcionesGenerales[] = {"OpcionConsumo", "OpcionDiametro", "CasoPorcentaje", "NumeroTramos"};
    // The options are one of their choices: any other value (an empty cell
    // among them) would be read as another choice or as none, and the save
    // would then rebuild the node demands from it.
    const std::pair<const char*, int> opciones[] = {{"OpcionConsumo", 2}, {"OpcionDiametro", 3}, {"CasoPorcentaje", 2}};
    Recordset& g = t.TablaGenerales;
    if (g.RecordCount() > 0) {
        g.MoveFirst();
        for (const char* campo : opcionesGenerales)
            if (FueraDeRango(g.Campo(QLatin1String(campo))))
                return QStringLiteral("Los Datos Generales tienen un valor fuera de rango en %1.").arg(QLatin1String(campo));
        for (const auto& [campo, ultima] : opciones) {
            const Valor v = g.Campo(QLatin1String(campo));
            const double d = Crudo(v);
            if (EsNulo(v) || d != std::round(d) || d < 1 || d > ultima)
                return QStringLiteral("Los Datos Generales tienen un valor fuera de rango en %1.").arg(QLatin1String(campo));
        }
        if (const QString x = NoEsNumero(g.Campo(QStringLiteral("C"))); !x.isEmpty())
            return NoEsNumeroEn(GeneralesTienen(), CampoAcu::CoeficienteC, x);
        const double c = Crudo(g.Campo(QStringLiteral("C")));
        if (!CoeficienteGeneralValido(c))
            return FueraDeRangoEn(GeneralesTienen(), CampoAcu::CoeficienteC, c);
        for (const auto& [campo, regla] : kCamposGenerales) {
            if (const QString x = NoEsNumero(g.Campo(QLatin1String(campo))); !x.isEmpty())
                return NoEsNumeroEn(GeneralesTienen(), regla, x);
            const double v = Crudo(g.Campo(QLatin1String(campo)));
            if (!DentroDeRango(regla, v)) return FueraDeRangoEn(GeneralesTienen(), regla, v);
        }
    }
    Recordset& tr = t.TablaTramos;
    int i = 0;
    for (tr.MoveFirst(); !tr.Eof(); tr.MoveNext()) {
        ++i;
        for (const char* campo : {"Inicio", "Final"}) {
            const int largo = static_cast<int>(QuiteBlancos(Texto(tr.Campo(QLatin1String(campo)))).size());
            if (largo > kMaximoEtiqueta)
                return QStringLiteral("El Tramo %1 tiene una etiqueta de %2 caracteres: el máximo es %3.")
                    .arg(i)
                    .arg(largo)
                    .arg(kMaximoEtiqueta);
        }
        for (const auto& [campo, regla] : kCamposTramo) {
            const QString quien = TramoTiene(i, Texto(tr.Campo(QStringLiteral("Inicio"))), Texto(tr.Campo(QStringLiteral("Final"))));
            if (const QString x = NoEsNumero(tr.Campo(QLatin1String(campo))); !x.isEmpty()) return NoEsNumeroEn(quien, regla, x);
            const double v = Crudo(tr.Campo(QLatin1String(campo)));
            if (!DentroDeRango(regla, v)) return FueraDeRangoEn(quien, regla, v);
        }
    }
    Recordset& no = t.TablaNodos;
    int k = 0;
    for (no.MoveFirst(); !no.Eof(); no.MoveNext()) {
        ++k;
        const QString nombre = QuiteBlancos(Texto(no.Campo(QStringLiteral("Nodos"))));
        if (nombre.size() > kMaximoEtiqueta)
            return QStringLiteral("El Nodo %1 tiene una etiqueta de %2 caracteres: el máximo es %3.")
                .arg(k)
                .arg(nombre.size())
                .arg(kMaximoEtiqueta);
        for (const auto& [campo, regla] : kCamposNodo) {
            if (const QString x = NoEsNumero(no.Campo(QLatin1String(campo))); !x.isEmpty())
                return NoEsNumeroEn(NodoTiene(k, nombre), regla, x);
            const double v = Crudo(no.Campo(QLatin1String(campo)));
            if (!DentroDeRango(regla, v))
                return FueraDeRangoEn(NodoTiene(k, nombre), regla, v);
        }
    }
    return QString();
}

// The columns of each table that the load reads and the save writes.
const std::pair<const char*, std::vector<const char*>> kColumnasRed[] = {
    {"Generales", {"Proyecto", "Ubicacion", "Calculista", "Fecha", "Comentario", "OpcionConsumo", "OpcionDiametro", "C",
                   "CasoPorcentaje", "DeltaPorcentaje", "FactorQMax", "FactorIncendio", "LitrosIncendio", "NumeroTramos"}},
    {"Tramos", {"Numero", "Inicio", "Final", "Longitud", "Diametro", "CoeficienteC", "Demanda"}},
    {"Nodos", {"Numero", "Nodos", "ConsumoMedio", "CotaTerreno", "CotaBombaEstanque"}},
};

// Opens the connection.  A file whose tables are views or carry triggers is
// not opened at all: its queries could run without end, its triggers
// rewrite its rows.
bool AbrirConexionRed(const QString& archivo, Conexion& c, QString* motivo) {
    if (!QFileInfo::exists(archivo)) {
        if (motivo) *motivo = QStringLiteral("El Archivo no Existe.");
        return false;
    }
    if (!c.Abrir(archivo)) {
        if (motivo) *motivo = MotivoArchivoAcu(c.UltimoError());
        return false;
    }
    const QStringList tablas = {QStringLiteral("Generales"), QStringLiteral("Tramos"), QStringLiteral("Nodos")};
    QString propias;
    if (!c.SoloTablasPropias(tablas, &propias)) {
        if (motivo) *motivo = MotivoArchivoAcu(propias);
        c.Cerrar();
        return false;
    }
    for (const QString& tabla : tablas)
        if (!c.ExisteTabla(tabla)) {
            if (motivo) *motivo = QStringLiteral("El Archivo no es una Red de Acueductos: le falta la tabla ") + tabla + QLatin1Char('.');
            c.Cerrar();
            return false;
        }
    // Every column the save writes: a file that lacks one would be read
    // with blanks in its place and then refused by the save.
    // (each statement is finished before the connection is closed)
    auto faltante = [&c]() -> QString {
        for (const auto& [tabla, columnas] : kColumnasRed) {
            Sentencia q;
            if (!q.Preparar(c, QStringLiteral("SELECT * FROM ") + QLatin1String(tabla))) return MotivoArchivoAcu(q.UltimoError());
            QStringList tiene;
            for (int k = 0; k < q.Columnas(); ++k) tiene << q.NombreColumna(k);
            for (const char* columna : columnas)
                if (!tiene.contains(QLatin1String(columna), Qt::CaseInsensitive))
                    return QStringLiteral("El Archivo no es una Red de Acueductos: a la tabla %1 le falta la columna %2.")
                        .arg(QLatin1String(tabla), QLatin1String(columna));
        }
        return QString();
    };
    if (const QString falta = faltante(); !falta.isEmpty()) {
        if (motivo) *motivo = falta;
        c.Cerrar();
        return false;
    }
    return true;
}

}  // namespace

bool AbrirBaseAcueducto(const QString& archivo, Conexion& c, QString* motivo) {
    if (!AbrirConexionRed(archivo, c, motivo)) return false;
    // The reader's three sources, prepared and never run: a file that
    // lacks one is refused here as on reading, and no row is read.
    for (const QString& fuente : {QStringLiteral("SELECT * FROM Generales"),
                                  QStringLiteral("SELECT * FROM Nodos") + QLatin1String(OrdenFilasAcu),
                                  QStringLiteral("SELECT * FROM Tramos") + QLatin1String(OrdenFilasAcu)}) {
        Sentencia q;
        if (!q.Preparar(c, fuente)) {
            if (motivo) *motivo = MotivoArchivoAcu(q.UltimoError());
            return false;
        }
    }
    return true;
}

bool AbrirTablasAcueducto(const QString& archivo, TablasAcueducto& t, QString* motivo) {
    if (!AbrirConexionRed(archivo, t.BaseAcueducto, motivo)) return false;
    const std::pair<Recordset*, QString> fuentes[] = {
        {&t.TablaGenerales, QStringLiteral("Generales")},
        {&t.TablaNodos, QStringLiteral("SELECT * FROM Nodos") + QLatin1String(OrdenFilasAcu)},
        {&t.TablaTramos, QStringLiteral("SELECT * FROM Tramos") + QLatin1String(OrdenFilasAcu)}};
    for (const auto& [tabla, fuente] : fuentes)
        if (!tabla->Abrir(t.BaseAcueducto, fuente)) {
            if (motivo) *motivo = MotivoArchivoAcu(tabla->UltimoError());
            return false;
        }
    return true;
}

QString MotivoArchivoAcu(const QString& errorBase) {
    const QString motivo = errorBase.section(QStringLiteral("\nDetalle: "), 0, 0).trimmed();
    return motivo.isEmpty() ? QStringLiteral("Error en la base de datos.") : motivo;
}

ResultadoArchivo LeerProyectoAcueducto(ModeloAcueducto& m) {
    TablasAcueducto t;
    QString motivo;
    if (!AbrirTablasAcueducto(m.ArchivoAcueducto, t, &motivo))
        return Error(QStringLiteral("No se Puede Leer el Archivo de la Red:\n") + m.ArchivoAcueducto +
                     (motivo.isEmpty() ? QString() : QLatin1Char('\n') + motivo));
    if (t.TablaTramos.RecordCount() > MaximoNodosAcu)
        return Error(QStringLiteral("El Archivo tiene %1 Tramos: el Máximo es %2...")
                         .arg(t.TablaTramos.RecordCount()).arg(MaximoNodosAcu));
    if (const QString fallo = FalloContenido(t); !fallo.isEmpty())
        return Error(QStringLiteral("No se Puede Leer el Archivo de la Red:\n") + m.ArchivoAcueducto +
                     QLatin1Char('\n') + fallo);

    ModeloAcueducto n = m;  // read into a copy: a failure leaves the model as it was
    if (t.TablaGenerales.RecordCount() > 0) {
        Recordset& g = t.TablaGenerales;
        g.MoveFirst();
        n.ProyectoAcueducto = Texto(g.Campo(QStringLiteral("Proyecto")));
        n.UbicacionAcueducto = Texto(g.Campo(QStringLiteral("Ubicacion")));
        n.CalculistaAcueducto = Texto(g.Campo(QStringLiteral("Calculista")));
        n.FechaAcueducto = FechaDe(Texto(g.Campo(QStringLiteral("Fecha"))));
        n.ComentarioAcueducto = Texto(g.Campo(QStringLiteral("Comentario")));
        n.OpcionConsumo = Byte(g.Campo(QStringLiteral("OpcionConsumo")), n.OpcionConsumo);
        n.OpcionDiametroAcu = Byte(g.Campo(QStringLiteral("OpcionDiametro")), n.OpcionDiametroAcu);
        n.CoeficienteCAcu = Entero16(g.Campo(QStringLiteral("C")));
        n.CasoPorcentaje = Byte(g.Campo(QStringLiteral("CasoPorcentaje")), n.CasoPorcentaje);
        n.DeltaPorcentaje = Numero(g.Campo(QStringLiteral("DeltaPorcentaje")));
        n.FactorQMax = Numero(g.Campo(QStringLiteral("FactorQMax")));
        n.FactorIncendio = Numero(g.Campo(QStringLiteral("FactorIncendio")));
        n.LitrosIncendio = Numero(g.Campo(QStringLiteral("LitrosIncendio")));
    }

    // Tramos, in the order of Numero; the rows are the tramos, whatever the
    // general row says and whatever network was read before.
    Recordset& tr = t.TablaTramos;
    n.NumeroTramos = static_cast<std::int16_t>(tr.RecordCount());
    const int nt = n.NumeroTramos;
    n.InicioTramo.Redimensionar(nt);
    n.FinalTramo.Redimensionar(nt);
    n.LongitudTramo.Redimensionar(nt);
    n.DiametroTramo.Redimensionar(nt);
    n.CoeficienteCTramo.Redimensionar(nt);
    n.DemandaTramo.Redimensionar(nt);
    if (tr.RecordCount() > 0) {
        const int cI = tr.IndiceCampo(QStringLiteral("Inicio")), cF = tr.IndiceCampo(QStringLiteral("Final"));
        const int cL = tr.IndiceCampo(QStringLiteral("Longitud")), cD = tr.IndiceCampo(QStringLiteral("Diametro"));
        const int cC = tr.IndiceCampo(QStringLiteral("CoeficienteC")), cQ = tr.IndiceCampo(QStringLiteral("Demanda"));
        int i = 0;
        for (tr.MoveFirst(); !tr.Eof() && i < nt; tr.MoveNext()) {
            ++i;
            n.InicioTramo[i] = Texto(tr.Campo(cI));
            n.FinalTramo[i] = Texto(tr.Campo(cF));
            n.LongitudTramo[i] = Numero(tr.Campo(cL));
            n.DiametroTramo[i] = Numero(tr.Campo(cD));
            n.CoeficienteCTramo[i] = Entero16(tr.Campo(cC));
            n.DemandaTramo[i] = Numero(tr.Campo(cQ));
        }
    }

    // The node list of the tramos; the stored node data replace the demands.
    n.NombreNodoAcu.Borrar();
    n.ConsumoMedioNodo.Borrar();
    n.CotaTerrenoNodo.Borrar();
    n.CotaBombaEstanqueNodo.Borrar();
    QString error;
    if (!ArmeNodosAcueducto(n, &error)) return Error(error);
    Recordset& no = t.TablaNodos;
    const int filas = no.RecordCount();
    if (nt == 0) {
        // No tramos: the node list is the stored one.
        n.NumeroNodosAcu = static_cast<std::int16_t>(std::min(filas, MaximoNodosAcu));
        n.NombreNodoAcu.Redimensionar(n.NumeroNodosAcu);
    }
    const int nn = n.NumeroNodosAcu;
    n.NombreNodoAcu.RedimensionarPreservando(nn);
    n.ConsumoMedioNodo.Redimensionar(nn);
    n.CotaTerrenoNodo.Redimensionar(nn);
    n.CotaBombaEstanqueNodo.Redimensionar(nn);
    if (filas > 0) {
        struct Fila { QString nombre; double consumo, terreno, nivel; };
        std::vector<Fila> leidas;
        leidas.reserve(static_cast<std::size_t>(filas));
        const int cN = no.IndiceCampo(QStringLiteral("Nodos")), cQ = no.IndiceCampo(QStringLiteral("ConsumoMedio"));
        const int cT = no.IndiceCampo(QStringLiteral("CotaTerreno")), cB = no.IndiceCampo(QStringLiteral("CotaBombaEstanque"));
        for (no.MoveFirst(); !no.Eof(); no.MoveNext())
            leidas.push_back({QuiteBlancos(Texto(no.Campo(cN))), Numero(no.Campo(cQ)), Numero(no.Campo(cT)), Numero(no.Campo(cB))});
        if (nt == 0) {
            // Without tramos the rows are the nodes, one by one.
            for (int k = 1; k <= nn; ++k) {
                const Fila& f = leidas[static_cast<std::size_t>(k) - 1];
                n.NombreNodoAcu[k] = f.nombre;
                n.ConsumoMedioNodo[k] = f.consumo;
                n.CotaTerrenoNodo[k] = f.terreno;
                n.CotaBombaEstanqueNodo[k] = f.nivel;
            }
        } else {
            QHash<QString, int> nodo;
            for (int k = 1; k <= nn; ++k) nodo.insert(n.NombreNodoAcu[k], k);
            std::vector<char> conFila(static_cast<std::size_t>(nn) + 1, 0);
            std::vector<char> filaUsada(leidas.size(), 0);
            for (std::size_t r = 0; r < leidas.size(); ++r) {
                const int k = nodo.value(leidas[r].nombre, 0);
                if (k == 0 || conFila[static_cast<std::size_t>(k)]) continue;
                conFila[static_cast<std::size_t>(k)] = 1;
                filaUsada[r] = 1;
                n.ConsumoMedioNodo[k] = leidas[r].consumo;
                n.CotaTerrenoNodo[k] = leidas[r].terreno;
                n.CotaBombaEstanqueNodo[k] = leidas[r].nivel;
            }
            // Rows whose label is no node of the tramos: by position.
            for (int k = 1; k <= nn && static_cast<std::size_t>(k) <= leidas.size(); ++k) {
                const std::size_t r = static_cast<std::size_t>(k) - 1;
                if (conFila[static_cast<std::size_t>(k)] || filaUsada[r] || nodo.contains(leidas[r].nombre)) continue;
                n.ConsumoMedioNodo[k] = leidas[r].consumo;
                n.CotaTerrenoNodo[k] = leidas[r].terreno;
                n.CotaBombaEstanqueNodo[k] = leidas[r].nivel;
            }
        }
    }
    // With demands per tramo the node demands are those of the tramos, as
    // the save writes them and the data screen shows them: stored ones that
    // differ (rows edited or reordered outside the program) do not stand.
    if (nt > 0 && n.OpcionConsumo == 1) DistribuyaConsumoNodos(n);
    // What the save would refuse is not opened either (a node demand that
    // the tramo demands add up beyond its rule).
    if (const QString fuera = ValorFueraDeRango(n); !fuera.isEmpty())
        return Error(QStringLiteral("No se Puede Leer el Archivo de la Red:\n") + m.ArchivoAcueducto + QLatin1Char('\n') + fuera);
    m = std::move(n);
    return {};
}

ResultadoArchivo SalvarProyectoAcueducto(ModeloAcueducto& m) {
    // What the load would refuse is never written: the file keeps what it held.
    if (const QString fuera = ValorFueraDeRango(m); !fuera.isEmpty())
        return Error(QStringLiteral("No se Pudo Salvar el Proyecto:\n") + fuera);
    Conexion c;
    QString motivo;
    if (!AbrirBaseAcueducto(m.ArchivoAcueducto, c, &motivo))
        return Error(QStringLiteral("No se Puede Abrir el Archivo de la Red:\n") + m.ArchivoAcueducto +
                     (motivo.isEmpty() ? QString() : QLatin1Char('\n') + motivo));
    if (!c.IniciarTransaccion())
        return Error(QStringLiteral("No se Pudo Salvar el Proyecto:\n") + MotivoArchivoAcu(c.UltimoError()));
    auto falla = [&](const QString& paso) {
        const QString e = MotivoArchivoAcu(c.UltimoError());
        c.DeshacerTransaccion();
        return Error(QStringLiteral("No se Pudo Salvar el Proyecto (%1):\n%2").arg(paso, e));
    };

    for (const char* tabla : {"Generales", "Tramos", "Nodos"})
        if (!c.Ejecutar(QStringLiteral("DELETE * FROM ") + QLatin1String(tabla))) return falla(QLatin1String(tabla));

    const Valor delta = m.CasoPorcentaje == 1 ? Valor(m.DeltaPorcentaje) : Valor(0);
    if (!c.Ejecutar(QStringLiteral("INSERT INTO Generales (Proyecto, Ubicacion, Calculista, Fecha, Comentario, "
                                   "OpcionConsumo, OpcionDiametro, C, CasoPorcentaje, DeltaPorcentaje, FactorQMax, "
                                   "FactorIncendio, LitrosIncendio, NumeroTramos) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"),
                    {m.ProyectoAcueducto, m.UbicacionAcueducto, m.CalculistaAcueducto, TextoFecha(m.FechaAcueducto),
                     m.ComentarioAcueducto, int(m.OpcionConsumo), int(m.OpcionDiametroAcu), int(m.CoeficienteCAcu),
                     int(m.CasoPorcentaje), delta, m.FactorQMax, m.FactorIncendio, m.LitrosIncendio,
                     int(m.NumeroTramos)}))
        return falla(QStringLiteral("Generales"));

    const int nt = std::max<int>(m.NumeroTramos, 0);
    AjusteTramos(m);
    const QString insertaTramo = QStringLiteral(
        "INSERT INTO Tramos (Numero, Inicio, Final, Longitud, Diametro, CoeficienteC, Demanda) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (int i = 1; i <= nt; ++i)
        if (!c.Ejecutar(insertaTramo, {i, QuiteBlancos(m.InicioTramo[i]), QuiteBlancos(m.FinalTramo[i]),
                                       RoundOrv(m.LongitudTramo[i], 2), RoundOrv(m.DiametroTramo[i], 3),
                                       int(m.CoeficienteCTramo[i]), RoundOrv(m.DemandaTramo[i], 3)}))
            return falla(QStringLiteral("Tramos"));

    QString error;
    if (!ArmeNodosAcueducto(m, &error)) {
        c.DeshacerTransaccion();
        return Error(error);
    }
    const int nn = std::max<int>(m.NumeroNodosAcu, 0);
    m.NombreNodoAcu.RedimensionarPreservando(nn);
    m.ConsumoMedioNodo.RedimensionarPreservando(nn);
    m.CotaTerrenoNodo.RedimensionarPreservando(nn);
    m.CotaBombaEstanqueNodo.RedimensionarPreservando(nn);
    const QString insertaNodo = QStringLiteral(
        "INSERT INTO Nodos (Numero, Nodos, ConsumoMedio, CotaTerreno, CotaBombaEstanque) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int k = 1; k <= nn; ++k)
        if (!c.Ejecutar(insertaNodo, {k, QuiteBlancos(m.NombreNodoAcu[k]), RoundOrv(m.ConsumoMedioNodo[k], 3),
                                      RoundOrv(m.CotaTerrenoNodo[k], 2), RoundOrv(m.CotaBombaEstanqueNodo[k], 2)}))
            return falla(QStringLiteral("Nodos"));

    if (!c.ConfirmarTransaccion()) return falla(QStringLiteral("Confirmación"));
    c.Cerrar();
    m.DatosAcueductoModificados = false;
    return {};
}

}  // namespace orv
