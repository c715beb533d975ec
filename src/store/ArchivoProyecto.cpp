// ArchivoProyecto.cpp — the building project file (*.plm): open, load whole, write whole.
#include "ArchivoProyecto.h"

#include "FilasProyecto.h"
#include "GeneralADO.h"
#include "RangosProyecto.h"
#include "ResultadosAnalisis.h"

#include "platform/Formatos.h"
#include "platform/LargoTexto.h"
#include "platform/NumeroFila.h"
#include "platform/Textos.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

namespace {

// ---- conversions of a field to the type of a model variable ----
// Each returns false, leaving the target alone, for Null or a value that
// cannot be converted.

bool LeerNumeroTexto(const QString& t, double& x) {
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
    const QString s = t.trimmed();
    if (re.match(s).hasMatch()) {
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (ok && std::isfinite(v)) { x = v; return true; }
        return false;
    }
    // A number written with the locale's separators.
    return LeerNumero(s, x);
}

bool ADoble(const Valor& v, double& salida) {
    if (EsNulo(v)) return false;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool: {
        const double x = v.toDouble();
        if (!std::isfinite(x)) return false;
        salida = x;
        return true;
    }
    case QMetaType::QString:
        return LeerNumeroTexto(v.toString(), salida);
    default:
        return false;
    }
}

// Whole number within [minimo, maximo]; a fraction rounds half to even, as
// the conversions of the desktop language did.  Out of range: not converted.
bool AEntero(const Valor& v, long long minimo, long long maximo, long long& salida) {
    if (EsNulo(v)) return false;
    if (v.typeId() == QMetaType::LongLong) {
        const long long n = v.toLongLong();
        if (n < minimo || n > maximo) return false;
        salida = n;
        return true;
    }
    double x = 0.0;
    if (!ADoble(v, x)) return false;
    const double r = std::nearbyint(x);   // FE_TONEAREST: halves to even
    if (r < static_cast<double>(minimo) || r > static_cast<double>(maximo)) return false;
    salida = static_cast<long long>(r);
    return true;
}

// An option (radio buttons, a choice of formula): one of 0..maximo.  Any
// other number is no option the program knows, read as not converted.
bool AOpcion(const Valor& v, int maximo, std::uint8_t& salida, QStringList* avisos = nullptr,
             const QString& quien = QString(), const char* campo = nullptr) {
    long long n = 0;
    if (!AEntero(v, 0, maximo, n)) {
        double x = 0.0;
        if (avisos && campo && ADoble(v, x))
            avisos->append(quien + QStringLiteral(" una opción fuera de rango:\n%1 = %2\nSe Conserva la Opción Inicial ( %3 )...")
                                      .arg(QLatin1String(campo), FormatearCifras(x, 10))
                                      .arg(salida));
        return false;
    }
    salida = static_cast<std::uint8_t>(n);
    return true;
}

// A quantity of a fixture or fitting line: 0..32767, as its cell takes it
// (a fraction rounds half to even).  A number outside that range keeps the
// reset value 0 and is kept in *fuera (the first one met) for the load's
// notice; Null or a text that is no number leaves the quantity at 0.
struct CantidadFuera {
    int Ramal = 0;
    double Valor = 0.0;
};

void ACantidad(const Valor& v, std::int16_t& salida, int ramal, std::optional<CantidadFuera>& fuera) {
    double x = 0.0;
    if (!ADoble(v, x)) return;
    if (!DentroDeRango(CampoProyecto::Cantidad, x)) {
        if (!fuera) fuera = CantidadFuera{ramal, x};
        return;
    }
    salida = static_cast<std::int16_t>(std::nearbyint(x));
}

bool AEntero16(const Valor& v, std::int16_t& salida) {
    long long n = 0;
    if (!AEntero(v, -32768, 32767, n)) return false;
    salida = static_cast<std::int16_t>(n);
    return true;
}

bool ABooleano(const Valor& v, bool& salida) {
    if (EsNulo(v)) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("verdadero") || t == QLatin1String("sí") ||
            t == QLatin1String("si") || t == QLatin1String("yes")) {
            salida = true;
            return true;
        }
        if (t == QLatin1String("false") || t == QLatin1String("falso") || t == QLatin1String("no")) {
            salida = false;
            return true;
        }
    }
    double x = 0.0;
    if (!ADoble(v, x)) return false;
    salida = x != 0.0;
    return true;
}

// Text of a field; Null (and a picture) read as empty text.
QString ATexto(const Valor& v) {
    if (EsNulo(v) || v.typeId() == QMetaType::QByteArray) return QString();
    return v.toString();
}

// ---- load steps ----

// The general rows' first text longer than the text rule (LargoTexto.h),
// described for the user; empty when none.  Looked at on the file's own
// bytes, before any of them is read into a text.
QString TextoLargoEnGenerales(Conexion& c) {
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT * FROM DatosGenerales"))) return QString();
    const char* const campos[] = {"Proyecto", "Calculista", "Cliente", "Comentario", "Ubicacion", "Fecha"};
    int columnas[std::size(campos)];
    for (std::size_t k = 0; k < std::size(campos); ++k) columnas[k] = q.IndiceColumna(QLatin1String(campos[k]));
    while (q.Siguiente())
        for (std::size_t k = 0; k < std::size(campos); ++k)
            if (columnas[k] >= 0 && q.EsTexto(columnas[k]) && TextoExcedeMaximo(q.Utf8(columnas[k])))
                return TextoLargoEn(QStringLiteral("Los Datos Generales tienen"), QLatin1String(campos[k]),
                                    LargoUtf16(q.Utf8(columnas[k])));
    return QString();
}

void LeerGenerales(ModeloProyecto& m, QStringList& avisos) {
    Recordset& t = m.TablaProyecto;
    AbrirTabla(m.Archivo.Base(), t, QStringLiteral("DatosGenerales"));
    if (!t.EstaAbierto()) return;
    if (t.RecordCount() >= 1) {
        t.MoveFirst();
        auto texto = [&t](const char* columna, QString& destino) {
            const QString c = QString::fromLatin1(columna);
            if (t.TieneCampo(c)) destino = ATexto(t.Campo(c));
        };
        texto("Proyecto", m.NombreProyecto);
        texto("Calculista", m.Calculista);
        texto("Cliente", m.Cliente);
        texto("Comentario", m.ComentarioProyecto);
        texto("Ubicacion", m.UbicacionProyecto);
        const Valor fecha = t.Campo(QStringLiteral("Fecha"));
        if (!EsNulo(fecha)) {
            const QDate f = fecha.typeId() == QMetaType::QString ? LeerFecha(fecha.toString()) : QDate();
            if (f.isValid()) m.FechaProyecto = f;
        }
        const QString generales = QStringLiteral("Los Datos Generales tienen");
        AOpcion(t.Campo(QStringLiteral("OpcionUsoPiezas")), 3, m.OpcionUsoPiezas, &avisos, generales, "OpcionUsoPiezas");
        AOpcion(t.Campo(QStringLiteral("OpcionPresionInicial")), 2, m.OpcionPresionInicial, &avisos, generales,
                "OpcionPresionInicial");
        ADoble(t.Campo(QStringLiteral("Valor1")), m.Valor1);
        ADoble(t.Campo(QStringLiteral("Valor2")), m.Valor2);
        ADoble(t.Campo(QStringLiteral("Valor3")), m.Valor3);
        ADoble(t.Campo(QStringLiteral("Velocidad")), m.Velocidad);
        AOpcion(t.Campo(QStringLiteral("OpcionDiametro")), 2, m.OpcionDiametro, &avisos, generales, "OpcionDiametro");
        ABooleano(t.Campo(QStringLiteral("DiametroMinimo")), m.DiametroMinimo);
        AOpcion(t.Campo(QStringLiteral("OpcionPerdidas")), 2, m.OpcionPerdidas, &avisos, generales, "OpcionPerdidas");
        ADoble(t.Campo(QStringLiteral("CoeficienteC")), m.CoeficienteC);
        ABooleano(t.Campo(QStringLiteral("OpcionPresionM")), m.OpcionPresionM);
        ADoble(t.Campo(QStringLiteral("PresionM")), m.PresionM);
    }
    t.Cerrar();
}

}  // namespace

// The rows of a numbered table (FilasProyecto.h): the load's check and the
// analysis' writes find each branch's row by it.
QString LeaNumeros(Conexion& c, const QString& tabla, const char* elemento,
                   std::initializer_list<const char*> etiquetas, FilasNumeradas& f, std::size_t guardar,
                   std::size_t maximo) {
    f = FilasNumeradas{};
    if (!c.ExisteTabla(tabla)) return QString();
    f.id = ColumnaIdFila(c, tabla);
    if (f.id.isEmpty()) return SinIdentificadorDeFilas(tabla);
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT %1 AS OrvIdFila, * FROM %2 ORDER BY %1").arg(f.id, Citar(tabla))))
        return q.UltimoError();
    const int cNumero = q.IndiceColumna(QStringLiteral("Numero"));
    std::vector<int> cEtiqueta;
    for (const char* e : etiquetas) cEtiqueta.push_back(q.IndiceColumna(QLatin1String(e)));
    // The rows kept so far; once `guardar` are kept, a heap whose front is
    // the last of them in the order of Numero.
    struct Fila {
        NumeroFila clave;
        std::size_t escrita;
        long long id;
    };
    const auto antes = [](const Fila& a, const Fila& b) {
        if (NumeroAntes(a.clave, b.clave)) return true;
        if (NumeroAntes(b.clave, a.clave)) return false;
        return a.escrita < b.escrita;
    };
    std::vector<Fila> filas;
    for (std::size_t r = 0; q.Siguiente(); ++r) {
        if (r >= maximo) return QStringLiteral("La Tabla %1 tiene más de %2 Filas...").arg(tabla).arg(maximo);
        Fila fila{{}, r, 0};
        if (!LeerNumeroFila(q, cNumero, fila.clave)) {
            const Valor numero = cNumero < 0 ? Valor() : q.Columna(cNumero);
            QStringList nombres;
            for (const int e : cEtiqueta) nombres << QuiteBlancos(ATexto(q.Columna(e)));
            return NumeroNoEnteroEn(QStringLiteral("El %1 ( %2 )").arg(QLatin1String(elemento), nombres.join(QStringLiteral(" - "))),
                                    numero);
        }
        fila.id = q.Columna(0).toLongLong();
        if (filas.size() < guardar) {
            filas.push_back(fila);
            if (filas.size() == guardar) std::make_heap(filas.begin(), filas.end(), antes);
        } else if (guardar > 0 && antes(fila, filas.front())) {
            std::pop_heap(filas.begin(), filas.end(), antes);
            filas.back() = fila;
            std::push_heap(filas.begin(), filas.end(), antes);
        }
    }
    if (!q.UltimoError().isEmpty()) return q.UltimoError();
    std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.escrita < b.escrita; });
    std::vector<int> orden(filas.size());
    for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = static_cast<int>(i);
    std::sort(orden.begin(), orden.end(), [&](int a, int b) {
        return antes(filas[static_cast<std::size_t>(a)], filas[static_cast<std::size_t>(b)]);
    });
    f.lugar.assign(filas.size(), 0);
    for (std::size_t i = 0; i < orden.size(); ++i) f.lugar[static_cast<std::size_t>(orden[i])] = static_cast<int>(i) + 1;
    for (const Fila& fila : filas) {
        f.ids.push_back(fila.id);
        f.escritas.push_back(fila.escrita);
    }
    return QString();
}

namespace {

// Texts that repeat (catalogue names of the lines, node labels) are made
// once and shared by the model's arrays.
// A text longer than the text rule (LargoTexto.h) is not read: it reads
// as empty and Largo() gives its length, for the load to refuse the file.
class Textos {
public:
    QString Leer(const Sentencia& q, int columna) {
        largo_ = 0;
        if (columna < 0 || q.EsNula(columna)) return QString();
        if (!q.EsTexto(columna)) return ATexto(q.Columna(columna));
        const QByteArrayView u = q.Utf8(columna);
        if (TextoExcedeMaximo(u)) {
            largo_ = LargoUtf16(u);
            return QString();
        }
        const std::string_view clave(u.data(), static_cast<std::size_t>(u.size()));
        const auto it = mapa_.find(clave);
        if (it != mapa_.end()) return it->second;
        QString t = QString::fromUtf8(u);
        if (mapa_.size() < 4096) mapa_.emplace(std::string(clave), t);
        return t;
    }

    // The length of the last text read when it broke the rule, else 0.
    qsizetype Largo() const { return largo_; }

private:
    qsizetype largo_ = 0;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> mapa_;
};

// The branches from the `filas` rows of the branch table (counted when the
// file was checked).  Returns true when the table held rows (N was set from
// them).
// `fallo` takes the first text longer than the text rule, described.
bool LeerRamales(ModeloProyecto& m, const FilasNumeradas& filas, QStringList& avisos, QString& fallo) {
    const int n = static_cast<int>(std::min<std::size_t>(filas.ids.size(), kMaximoRamales));
    if (n < 1) return false;
    Sentencia q;
    if (!q.Preparar(m.Archivo.Base(), QStringLiteral("SELECT * FROM DatosRamales ORDER BY ") + filas.id)) return false;

    m.NumeroRamales = static_cast<std::int16_t>(n);
    m.NodoI.Redimensionar(n + 1);
    m.NodoJ.Redimensionar(n + 1);
    m.LongitudReal.Redimensionar(n);
    m.OpcionDiseno.Redimensionar(n);
    m.ValvulaR.Redimensionar(n);
    m.ComentarioRamales.Redimensionar(n);
    m.Predimensionado.Redimensionar(n);
    m.Reduccion.Redimensionar(n);
    m.NPiezas.Redimensionar(n);
    m.NConexiones.Redimensionar(n);
    m.FilaRamal.Redimensionar(n);
    for (std::size_t r = 0; r < filas.lugar.size(); ++r)
        if (filas.lugar[r] <= n) m.FilaRamal[filas.lugar[r]] = filas.ids[r];

    const int cNodoI = q.IndiceColumna(QStringLiteral("NodoI"));
    const int cNodoJ = q.IndiceColumna(QStringLiteral("Nodoj"));
    const int cLongitud = q.IndiceColumna(QStringLiteral("longitudReal"));
    const int cOpcion = q.IndiceColumna(QStringLiteral("OpcionDiseño"));
    const int cValvula = q.IndiceColumna(QStringLiteral("ValvulaR"));
    const int cComentario = q.IndiceColumna(QStringLiteral("Comentario"));
    const int cPredim = q.IndiceColumna(QStringLiteral("Predimensionado"));
    const int cReduccion = q.IndiceColumna(QStringLiteral("Reduccion"));
    const int cNPiezas = q.IndiceColumna(QStringLiteral("NPiezas"));
    const int cNConexiones = q.IndiceColumna(QStringLiteral("NConexiones"));

    Textos textos;
    for (std::size_t r = 0; r < filas.lugar.size() && q.Siguiente(); ++r) {
        const int i = filas.lugar[r];
        if (i > n) continue;   // beyond the branches a project holds
        m.NodoI[i] = textos.Leer(q, cNodoI);
        m.NodoJ[i] = textos.Leer(q, cNodoJ);
        ADoble(q.Columna(cLongitud), m.LongitudReal[i]);
        AOpcion(q.Columna(cOpcion), 1, m.OpcionDiseno[i], &avisos, QStringLiteral("El Ramal %1 tiene").arg(i),
                "OpcionDiseño");
        ADoble(q.Columna(cValvula), m.ValvulaR[i]);
        const std::tuple<int, QString*, const char*> columnas[] = {{cComentario, &m.ComentarioRamales[i], "Comentario"},
                                                                   {cPredim, &m.Predimensionado[i], "Predimensionado"},
                                                                   {cReduccion, &m.Reduccion[i], "Reduccion"}};
        for (const auto& [columna, destino, campo] : columnas) {
            *destino = textos.Leer(q, columna);
            if (textos.Largo() > 0 && fallo.isEmpty())
                fallo = TextoLargoEnRamal(m, i, QLatin1String(campo), textos.Largo());
        }
        // Counts are held within 0..30: a negative count is 0, more than
        // 30 lines cannot be held.
        long long c = 0;
        if (AEntero(q.Columna(cNPiezas), -32768, 32767, c))
            m.NPiezas[i] = static_cast<std::int16_t>(std::clamp<long long>(c, 0, MaximoLineasRamal));
        c = 0;
        if (AEntero(q.Columna(cNConexiones), -32768, 32767, c))
            m.NConexiones[i] = static_cast<std::int16_t>(std::clamp<long long>(c, 0, MaximoLineasRamal));
    }
    return true;
}

void LeerNodos(ModeloProyecto& m, bool hayRamales, const FilasNumeradas& filas) {
    const int n = std::max<int>(m.NumeroRamales, 0);
    Sentencia q;
    const bool abierta =
        !filas.ids.empty() && q.Preparar(m.Archivo.Base(), QStringLiteral("SELECT * FROM DatosNodos ORDER BY ") + filas.id);
    const bool hayNodos = abierta && q.Siguiente();
    // With branches the node arrays always cover 0..N+1, node rows or not.
    if (!hayNodos && !hayRamales) return;
    m.NumeroNodos = static_cast<std::int16_t>(n + 1);
    m.NombreNodo.Redimensionar(n + 1);
    m.CotaPiso.Redimensionar(n + 1);
    m.AlturaNodo.Redimensionar(n + 1);
    if (n >= 1) {
        m.NombreNodo[1] = ValorEn(m.NodoI, 1);
        for (int i = 1; i <= n; ++i) m.NombreNodo[i + 1] = ValorEn(m.NodoJ, i);
    }
    if (hayNodos) {
        // The first N + 1 nodes in the order of Numero; the rest are not read.
        const int cCota = q.IndiceColumna(QStringLiteral("CotaPiso"));
        std::size_t r = 0, guardada = 0;
        do {
            if (guardada < filas.escritas.size() && filas.escritas[guardada] == r) {
                const int k = filas.lugar[guardada++];
                if (k >= 1 && k <= n + 1) ADoble(q.Columna(cCota), m.CotaPiso[k]);
            }
            ++r;
        } while (guardada < filas.escritas.size() && q.Siguiente());
    }
    CalcularAlturasNodos(m);
}

// Fixture or fitting lines: one query for the whole table instead of one
// query per branch, read in the order of the table's index (Ramal,
// Posicion), so the engine sorts nothing.  A line belongs to branch i
// exactly when "SELECT ... WHERE Ramal=i" would return it: i is the line's
// Ramal taken as a whole number, and the line is kept only when its Ramal
// equals that number as the literal i would (the comparison follows the
// column's type as it would there; the number carries no type of its own).
// Lines of one branch hold equal values of Ramal, so they come together, in
// the order of Posicion, ties in the order of the rows in the file.  The
// k-th line of branch i goes to position k; lines beyond the 30th are
// ignored.  Returns the number of lines found per branch (0..30), or an
// empty vector when the table could not be read.
template <class Llenar>
std::vector<int> LeerLineas(ModeloProyecto& m, const QString& tabla, const Arreglo<std::int16_t>& cuentas, Llenar llenar,
                            const AvisoProgreso& aviso) {
    const int n = std::max<int>(m.NumeroRamales, 0);
    std::vector<int> lineas(static_cast<std::size_t>(n) + 1, 0);
    if (n == 0) return lineas;
    const QString consulta =
        QStringLiteral("SELECT CAST(L.Ramal AS INTEGER) AS OrvRamal, L.* FROM %1 AS L "
                       "WHERE L.Ramal = +CAST(L.Ramal AS INTEGER) AND CAST(L.Ramal AS INTEGER) BETWEEN 1 AND %2 "
                       "ORDER BY L.Ramal, L.Posicion")
            .arg(Citar(tabla))
            .arg(n);
    // Progress: the lines the branches say they hold, counted as they are
    // read (a file that holds more or fewer only ends early or late).
    qint64 trabajo = 0;
    if (aviso) {
        for (int i = 1; i <= n; ++i) trabajo += ContarLineas(cuentas, i);
        aviso(0, std::max<qint64>(trabajo, 1));
    }
    Sentencia q;
    if (!q.Preparar(m.Archivo.Base(), consulta + QStringLiteral(", L.rowid")) &&
        !q.Preparar(m.Archivo.Base(), consulta))   // a table without rowid
        return {};
    qint64 leidas = 0;
    while (q.Siguiente()) {
        const auto i = static_cast<long long>(q.Real(0));
        if (i < 1 || i > n) continue;
        if ((++leidas & 1023) == 0 && aviso) aviso(std::min(leidas, trabajo), std::max<qint64>(trabajo, 1));
        int& k = lineas[static_cast<std::size_t>(i)];
        if (k >= MaximoLineasRamal) continue;
        ++k;
        llenar(q, k, static_cast<int>(i));
    }
    if (aviso) aviso(1, 1);
    return lineas;   // a read that broke off keeps what was read
}

void LeerPiezas(ModeloProyecto& m, std::optional<CantidadFuera>& fuera, QString& fallo, const AvisoProgreso& aviso) {
    const int n = std::max<int>(m.NumeroRamales, 0);
    m.ClavePieza.Redimensionar(MaximoLineasRamal, n);
    m.NombrePieza.Redimensionar(MaximoLineasRamal, n);
    m.UnidadesGastoPieza.Redimensionar(MaximoLineasRamal, n);
    m.CantidadPieza.Redimensionar(MaximoLineasRamal, n);
    int cClave = -1, cPieza = -1, cUnidades = -1, cCantidad = -1;
    bool columnas = false;
    Textos textos;
    const std::vector<int> lineas =
        LeerLineas(m, QStringLiteral("DatosPiezas"), m.NPiezas, [&](const Sentencia& q, int k, int i) {
            if (!columnas) {
                cClave = q.IndiceColumna(QStringLiteral("Clave"));
                cPieza = q.IndiceColumna(QStringLiteral("Pieza"));
                cUnidades = q.IndiceColumna(QStringLiteral("UnidadesGasto"));
                cCantidad = q.IndiceColumna(QStringLiteral("Cantidad"));
                columnas = true;
            }
            AEntero16(q.Columna(cClave), m.ClavePieza(k, i));
            m.NombrePieza(k, i) = textos.Leer(q, cPieza);
            if (textos.Largo() > 0 && fallo.isEmpty())
                fallo = TextoLargoEnRamal(m, i, QStringLiteral("Pieza"), textos.Largo());
            ADoble(q.Columna(cUnidades), m.UnidadesGastoPieza(k, i));
            ACantidad(q.Columna(cCantidad), m.CantidadPieza(k, i), i, fuera);
        }, aviso);
    for (int i = 1; i <= n && m.NPiezas.Valido(i); ++i) {
        const int hay = lineas.empty() ? 0 : lineas[static_cast<std::size_t>(i)];
        if (m.NPiezas[i] > hay) m.NPiezas[i] = static_cast<std::int16_t>(hay);
    }
}

void LeerConexiones(ModeloProyecto& m, std::optional<CantidadFuera>& fuera, QString& fallo, const AvisoProgreso& aviso) {
    const int n = std::max<int>(m.NumeroRamales, 0);
    m.ClaveConexion.Redimensionar(MaximoLineasRamal, n);
    m.NombreConexion.Redimensionar(MaximoLineasRamal, n);
    m.LongitudEquivalente.Redimensionar(MaximoLineasRamal, n);
    m.CantidadConexion.Redimensionar(MaximoLineasRamal, n);
    m.OpcionAutomatico.Redimensionar(MaximoLineasRamal, n);
    int cClave = -1, cConexion = -1, cLongitud = -1, cCantidad = -1, cAutomatico = -1;
    bool columnas = false;
    Textos textos;
    const std::vector<int> lineas =
        LeerLineas(m, QStringLiteral("DatosConexiones"), m.NConexiones, [&](const Sentencia& q, int k, int i) {
            if (!columnas) {
                cClave = q.IndiceColumna(QStringLiteral("Clave"));
                cConexion = q.IndiceColumna(QStringLiteral("Conexion"));
                cLongitud = q.IndiceColumna(QStringLiteral("LongitudEquivalente"));
                cCantidad = q.IndiceColumna(QStringLiteral("Cantidad"));
                cAutomatico = q.IndiceColumna(QStringLiteral("OpcionAutomatico"));
                columnas = true;
            }
            AEntero16(q.Columna(cClave), m.ClaveConexion(k, i));
            m.NombreConexion(k, i) = textos.Leer(q, cConexion);
            if (textos.Largo() > 0 && fallo.isEmpty())
                fallo = TextoLargoEnRamal(m, i, QStringLiteral("Conexion"), textos.Largo());
            ADoble(q.Columna(cLongitud), m.LongitudEquivalente(k, i));
            ACantidad(q.Columna(cCantidad), m.CantidadConexion(k, i), i, fuera);
            bool b = false;
            if (ABooleano(q.Columna(cAutomatico), b)) m.OpcionAutomatico(k, i) = b;
        }, aviso);
    for (int i = 1; i <= n && m.NConexiones.Valido(i); ++i) {
        const int hay = lineas.empty() ? 0 : lineas[static_cast<std::size_t>(i)];
        if (m.NConexiones[i] > hay) m.NConexiones[i] = static_cast<std::int16_t>(hay);
    }
}

// Every per-branch array covers 0..N after a load, whatever the file held.
void AsegurarLimites(ModeloProyecto& m) {
    const int n = std::max<int>(m.NumeroRamales, 0);
    if (n == 0) return;
    auto cubrir = [](auto& a, int ultimo) {
        if (a.Ultimo() < ultimo) a.RedimensionarPreservando(ultimo);
    };
    cubrir(m.NodoI, n);
    cubrir(m.NodoJ, n);
    cubrir(m.LongitudReal, n);
    cubrir(m.OpcionDiseno, n);
    cubrir(m.ValvulaR, n);
    cubrir(m.ComentarioRamales, n);
    cubrir(m.Predimensionado, n);
    cubrir(m.Reduccion, n);
    cubrir(m.NPiezas, n);
    cubrir(m.NConexiones, n);
    for (int i = 1; i <= n; ++i) {
        m.NPiezas[i] = static_cast<std::int16_t>(std::clamp<int>(m.NPiezas[i], 0, MaximoLineasRamal));
        m.NConexiones[i] = static_cast<std::int16_t>(std::clamp<int>(m.NConexiones[i], 0, MaximoLineasRamal));
    }
}

QString NoSePuedeAbrir(const ModeloProyecto& m) {
    return QStringLiteral("No se Puede Abrir el Proyecto: ") + QFileInfo(m.Archivo.Ruta).fileName() +
           QLatin1Char('\n');
}

// Why the open file cannot be read as a project, or empty when it can (then
// `ramales` and `nodos` hold the rows of the branch and node tables).
QString ArchivoNoLegible(ModeloProyecto& m, FilasNumeradas& ramales, FilasNumeradas& nodos) {
    Conexion& c = m.Archivo.Base();
    const QString nombre = QFileInfo(m.Archivo.Ruta).fileName();
    const QString noEs = QStringLiteral("El Archivo ") + nombre +
                         QStringLiteral(" no es un Proyecto de Miravel.") + QLatin1Char('\n');
    // A file that could not be reached (missing, not a regular file, locked
    // by another program...) is not said to be no project.
    if (!c.EstaAbierta()) {
        if (!QFileInfo::exists(m.Archivo.Ruta))
            return NoSePuedeAbrir(m) + QStringLiteral("El Archivo no Existe.");
        return (FalloDeAcceso(c.UltimoCodigo()) ? NoSePuedeAbrir(m) : noEs) + c.UltimoError();
    }
    QString motivo;
    if (!c.SoloTablasPropias(TablasProyecto(), &motivo))
        return (FalloDeAcceso(c.UltimoCodigo()) ? NoSePuedeAbrir(m) : noEs) + motivo;
    // Older files may lack the node and line tables; without the general
    // data and the branches a file is no project at all.
    for (const char* t : {"DatosGenerales", "DatosRamales"})
        if (!c.ExisteTabla(QLatin1String(t)))
            return noEs + QStringLiteral("Le falta la tabla ") + QLatin1String(t) + QLatin1Char('.');
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT count(*) FROM DatosRamales")) || !q.Siguiente())
        return NoSePuedeAbrir(m) + q.UltimoError();
    const long long filas = q.Columna(0).toLongLong();
    if (filas > kMaximoRamales)
        return NoSePuedeAbrir(m) + QStringLiteral("El Proyecto tiene %1 Ramales: el Máximo es %2...")
                                       .arg(filas)
                                       .arg(kMaximoRamales);
    if (QString fallo = LeaNumeros(c, QStringLiteral("DatosRamales"), "Ramal", {"NodoI", "Nodoj"}, ramales,
                                   kMaximoRamales, kMaximoRamales);
        !fallo.isEmpty())
        return NoSePuedeAbrir(m) + fallo;
    // The nodes of N branches are N + 1: node rows beyond them are not read.
    if (QString fallo = LeaNumeros(c, QStringLiteral("DatosNodos"), "Nodo", {"Nodo"}, nodos, ramales.ids.size() + 1);
        !fallo.isEmpty())
        return NoSePuedeAbrir(m) + fallo;
    return QString();
}

// A general value out of its range in a field the project's options do not
// use (its box is disabled, the analysis never reads it) cannot be mended
// inside the program: it goes back to its reset value, described in
// `avisos` as an option out of its choices is.  A value in use stays, for
// the range check that refuses the file.
void RepongaCamposSinUso(ModeloProyecto& m, QStringList& avisos) {
    ModeloProyecto inicial;
    ResultadosAnalisis sinUso;
    ValoresIniciales(inicial, sinUso);
    const std::tuple<double ModeloProyecto::*, CampoProyecto> campos[] = {
        {&ModeloProyecto::Valor1, CampoProyecto::PresionMinima},
        {&ModeloProyecto::Valor2, CampoProyecto::PresionInicial},
        {&ModeloProyecto::Valor3, CampoProyecto::PresionMinimaTanque},
        {&ModeloProyecto::CoeficienteC, CampoProyecto::CoeficienteC},
        {&ModeloProyecto::PresionM, CampoProyecto::PresionMaxima},
    };
    for (const auto& [valor, campo] : campos) {
        double& v = m.*valor;
        if (CampoEnUso(m, campo) || DentroDeRango(campo, v)) continue;
        avisos.append(QStringLiteral("Los Datos Generales tienen un valor fuera de rango:\n") +
                      MensajeFueraDeRango(campo, v) + QStringLiteral("\nSe Conserva el Valor Inicial ( %1 )...")
                                                          .arg(FormatearNumero(inicial.*valor, RangoProyecto(campo).Decimales)));
        v = inicial.*valor;
    }
}

// A refused file leaves the model as a new project and the connection
// closed, so that no save can reach the file.
void RechazarArchivo(ModeloProyecto& m) {
    ResultadosAnalisis sinUso;
    ValoresIniciales(m, sinUso);
    m.TablaProyecto.Cerrar();
    m.Archivo.Suelte();
}

}  // namespace

void AbrirBaseProyecto(ModeloProyecto& m) {
    m.TablaProyecto.Cerrar();
    // The model now stands for this file as it is (about to be read, or a
    // new project on a file just made); a file moved or deleted while held
    // is still read whole from the connection.
    m.Archivo.ParaLeer();
}

void AbrirBaseProyecto() { AbrirBaseProyecto(Proyecto()); }

const QString& ExpresionNumero() {
    static const QString e = ExpresionNumeroFila();
    return e;
}

const QStringList& TablasProyecto() {
    static const QStringList tablas{QStringLiteral("DatosGenerales"), QStringLiteral("DatosRamales"),
                                    QStringLiteral("DatosNodos"), QStringLiteral("DatosPiezas"),
                                    QStringLiteral("DatosConexiones")};
    return tablas;
}

const ClaseArchivo& ClaseProyecto() {
    // Older files may lack the node and line tables; without the general
    // data and the branches a file is no project at all.
    static const ClaseArchivo clase{{QStringLiteral("DatosGenerales"), QStringLiteral("DatosRamales")},
                                    {QStringLiteral("ImgPiezas"), QStringLiteral("ImgConexiones")},
                                    QStringLiteral("el proyecto")};
    return clase;
}

bool LeerProyecto(ModeloProyecto& m, QString* motivo, QStringList* avisosCarga, const AvisoProgreso& aviso) {
    QStringList avisos;
    FilasNumeradas ramales, nodos;
    // Taken before anything is read: another program's write while the
    // project is read tells at the next save.
    m.Archivo.AnoteLectura();
    QString razon = ArchivoNoLegible(m, ramales, nodos);
    if (razon.isEmpty())
        if (const QString largo = TextoLargoEnGenerales(m.Archivo.Base()); !largo.isEmpty()) razon = NoSePuedeAbrir(m) + largo;
    if (!razon.isEmpty()) {
        RechazarArchivo(m);
        if (motivo) *motivo = razon;
        return false;
    }
    // Progress in tables read, the fixture and fitting lines (that weigh
    // most) branch by branch.
    const EtapasProgreso etapas(aviso, {1, 1, 3, 3});
    etapas.Avance(0);
    LeerGenerales(m, avisos);
    QString textoLargo;   // the first text beyond the text rule
    const bool hayRamales = LeerRamales(m, ramales, avisos, textoLargo);
    AsegurarLimites(m);
    etapas.Avance(1);
    LeerNodos(m, hayRamales, nodos);
    etapas.Avance(2);
    std::optional<CantidadFuera> cantidad;
    LeerPiezas(m, cantidad, textoLargo, etapas.De(2));
    etapas.Avance(3);
    LeerConexiones(m, cantidad, textoLargo, etapas.De(3));
    etapas.Termine();
    m.TablaProyecto.Cerrar();
    RepongaCamposSinUso(m, avisos);
    const QString fuera = textoLargo.isEmpty() ? ValorFueraDeRango(m) : textoLargo;
    if (cantidad)
        avisos.append(FueraDeRangoEnRamal(m, cantidad->Ramal, CampoProyecto::Cantidad, cantidad->Valor) +
                      QStringLiteral("\nSe Conserva el Valor Inicial ( 0 )..."));
    if (!fuera.isEmpty()) {
        RechazarArchivo(m);
        if (motivo) *motivo = NoSePuedeAbrir(m) + fuera;
        return false;
    }
    if (motivo) motivo->clear();
    if (avisosCarga) *avisosCarga = avisos;
    m.AperturaDelModelo = m.Archivo.Base().Apertura();
    return true;
}

bool LeerProyecto(QString* motivo, QStringList* avisos) { return LeerProyecto(Proyecto(), motivo, avisos); }

qint64 LineasDeRamales(Conexion& c, bool conexiones) {
    const char* campo = conexiones ? "NConexiones" : "NPiezas";
    Sentencia s;
    if (!s.Preparar(c, QStringLiteral("SELECT sum(min(max(coalesce(%1, 0), 0), %2)) FROM DatosRamales")
                           .arg(QLatin1String(campo))
                           .arg(MaximoLineasRamal)) ||
        !s.Siguiente())
        return 0;
    return s.Columna(0).toLongLong();
}

}  // namespace orv
