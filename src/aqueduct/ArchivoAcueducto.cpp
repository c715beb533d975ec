// ArchivoAcueducto.cpp — reading the network file (its writer is EscrituraAcueducto.cpp).
#include "ArchivoAcueducto.h"

#include "NumeracionNodos.h"
#include "ClienteRed.h"
#include "OrigenesNodos.h"
#include "RangosAcueducto.h"

#include "platform/ArchivosTemporales.h"
#include "platform/Entorno.h"
#include "platform/Formatos.h"
#include "platform/LargoTexto.h"
#include "platform/Textos.h"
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
bool Entero(double v, long minimo, long maximo, long& r) {
    const double d = std::round(std::isfinite(v) ? v : 0.0);
    if (d < minimo || d > maximo) return false;
    r = static_cast<long>(d);
    return true;
}
bool Entero(const Valor& v, long minimo, long maximo, long& r) { return Entero(Numero(v), minimo, maximo, r); }

std::uint8_t Byte(const Valor& v, std::uint8_t actual) {
    long r;
    return Entero(v, 0, 255, r) ? static_cast<std::uint8_t>(r) : actual;
}

std::int16_t Entero16(double v) {
    long r;
    return Entero(v, -32768, 32767, r) ? static_cast<std::int16_t>(r) : std::int16_t{0};
}
std::int16_t Entero16(const Valor& v) { return Entero16(Numero(v)); }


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

// A label cell of more bytes than this is refused without being read into
// a text: trimmed of its blanks it could not fit the label rule.
constexpr int kMaximoBytesEtiqueta = 64 * 1024;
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

// "«12,5»" as a message shows a stored text (its first 20 characters).
QString ComoTexto(const QString& texto) { return CeldaCitada(texto); }

// A number cell that holds a text which is no number, or bytes: "«12,5»"
// as the message shows it; empty for a number or an empty cell (Null, which
// reads as 0).  Read as 0 it would stand in silently for the value meant.
QString NoEsNumero(const Valor& v) {
    if (EsNulo(v)) return QString();
    bool ok = false;
    v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QByteArray) return QString();
    if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("(datos binarios)");
    return ComoTexto(v.toString());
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

// The bytes without the blanks (spaces) around them, as QuiteBlancos.
QByteArrayView SinBlancos(QByteArrayView b) {
    qsizetype a = 0, z = b.size();
    while (a < z && b[a] == ' ') ++a;
    while (z > a && b[z - 1] == ' ') --z;
    return b.sliced(a, z - a);
}

// Who holds a label of the file, as its messages name it: "El Nodo 5", or
// "El Tramo 3, en su Nodo Inicial ( I )," with the end of the tramo (label
// column 0 the start, 1 the end).
QString QuienTieneEtiqueta(const char* elemento, long long n, std::size_t columna, bool tramo) {
    if (tramo) return QuienTieneEtiqueta(EtiquetaAcueducto, n, columna == 0);
    return QStringLiteral("El %1 %2").arg(QLatin1String(elemento)).arg(n);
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

// The columns of each table that the load reads and the save writes.
const std::pair<const char*, std::vector<const char*>> kColumnasRed[] = {
    {"Generales", {"Proyecto", "Ubicacion", "Calculista", "Fecha", "Comentario", "OpcionConsumo", "OpcionDiametro", "C",
                   "CasoPorcentaje", "DeltaPorcentaje", "FactorQMax", "FactorIncendio", "LitrosIncendio", "NumeroTramos"}},
    {"Tramos", {"Numero", "Inicio", "Final", "Longitud", "Diametro", "CoeficienteC", "Demanda"}},
    {"Nodos", {"Numero", "Nodos", "ConsumoMedio", "CotaTerreno", "CotaBombaEstanque"}},
};

// Why the open file cannot be read or written as a network (empty: it
// can).  A file whose tables are views or carry triggers is refused: its
// queries could run without end, its triggers rewrite its rows.
QString ReparosRed(Conexion& c) {
    const QStringList tablas = {QStringLiteral("Generales"), QStringLiteral("Tramos"), QStringLiteral("Nodos")};
    QString propias;
    if (!c.SoloTablasPropias(tablas + QStringList{QLatin1String(TablaOrigenesNodos), QLatin1String(TablaClienteRed)}, &propias))
        return MotivoArchivoAcu(propias);
    for (const QString& tabla : tablas)
        if (!c.ExisteTabla(tabla))
            return QStringLiteral("El Archivo no es una Red de Acueductos: le falta la tabla ") + tabla + QLatin1Char('.');
    // Rows are read in the order they were written, by their row ids.
    for (const QString& tabla : tablas)
        if (ColumnaIdFila(c, tabla).isEmpty()) return SinIdentificadorDeFilas(tabla);
    // Every column the save writes: a file that lacks one would be read
    // with blanks in its place and then refused by the save.
    for (const auto& [tabla, columnas] : kColumnasRed) {
        Sentencia q;
        if (!q.Preparar(c, QStringLiteral("SELECT * FROM ") + Citar(QLatin1String(tabla)))) return MotivoArchivoAcu(q.UltimoError());
        QStringList tiene;
        for (int k = 0; k < q.Columnas(); ++k) tiene << q.NombreColumna(k);
        for (const char* columna : columnas)
            if (!tiene.contains(QLatin1String(columna), Qt::CaseInsensitive))
                return QStringLiteral("El Archivo no es una Red de Acueductos: a la tabla %1 le falta la columna %2.")
                    .arg(QLatin1String(tabla), QLatin1String(columna));
    }
    // The reader's three sources, prepared and never run: a file that
    // lacks one is refused here as on reading, and no row is read.
    for (const char* tabla : {"Generales", "Nodos", "Tramos"}) {
        Sentencia q;
        if (!q.Preparar(c, FuenteFilasAcu(c, tabla))) return MotivoArchivoAcu(q.UltimoError());
    }
    return QString();
}

// Opens the connection on a file that reads as a network (ReparosRed).
bool AbrirConexionRed(const QString& archivo, Conexion& c, QString* motivo) {
    if (!QFileInfo::exists(archivo)) {
        if (motivo) *motivo = QStringLiteral("El Archivo no Existe.");
        return false;
    }
    if (!c.Abrir(archivo)) {
        if (motivo) *motivo = MotivoArchivoAcu(c.UltimoError());
        return false;
    }
    if (const QString reparo = ReparosRed(c); !reparo.isEmpty()) {
        if (motivo) *motivo = reparo;
        c.Cerrar();
        return false;
    }
    return true;
}

}  // namespace

const ClaseArchivo& ClaseRed() {
    static const ClaseArchivo clase{{QStringLiteral("Generales"), QStringLiteral("Tramos"), QStringLiteral("Nodos")},
                                    {},
                                    QStringLiteral("la red")};
    return clase;
}

QString ReparosArchivoRed(Conexion& c) {
    // The one rule of every writer of a user's file.
    if (ProtegidoContraEscritura(c.Ruta())) return TextoProtegidoContraEscritura(c.Ruta());
    return ReparosRed(c);
}

QString IdFilasAcu(Conexion& c, const char* tabla) {
    const QString id = ColumnaIdFila(c, QLatin1String(tabla));
    return id.isEmpty() ? QStringLiteral("rowid") : id;
}

QString FuenteFilasAcu(Conexion& c, const char* tabla) {
    return QStringLiteral("SELECT * FROM ") + Citar(QLatin1String(tabla)) + QStringLiteral(" ORDER BY ") + Citar(IdFilasAcu(c, tabla));
}

QString MotivoArchivoAcu(const QString& errorBase) {
    const QString motivo = errorBase.trimmed();
    return motivo.isEmpty() ? QStringLiteral("Error en la base de datos.") : motivo;
}

namespace {

// The label cells of the file.  Each distinct text is read into a text once
// and judged by the label rule once: a label met at several tramo ends and
// in its node row is one shared text.  A text cell is known by its bytes;
// a cell read otherwise (Null, a number), or longer than any label but for
// its blanks (kMaximoBytesCompartidos), keeps an entry of its own.
class EtiquetasLeidas {
public:
    // The entry of a text cell holding `bytes`.
    int DeBytes(QByteArrayView bytes) {
        const std::size_t h = qHash(bytes, semilla_);
        if (!tabla_.empty())
            for (std::size_t p = h & Mascara(); tabla_[p]; p = (p + 1) & Mascara()) {
                const Entrada& e = entradas_[static_cast<std::size_t>(tabla_[p]) - 1];
                if (e.hash == h && QByteArrayView(bytes_.data() + e.inicio, e.largo) == bytes) return tabla_[p] - 1;
            }
        if ((entradas_.size() + 1) * 2 > tabla_.size()) Crecer();
        const int id = Nueva(QString::fromUtf8(bytes));
        Entrada& e = entradas_.back();
        e.hash = h;
        e.inicio = static_cast<qsizetype>(bytes_.size());
        e.largo = bytes.size();
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        tabla_[Hueco(h)] = id + 1;
        return id;
    }
    int Propia(QString texto) { return Nueva(std::move(texto)); }
    // Room for the entries of `celdas` more cells, made at once.
    void Prevea(std::size_t celdas) {
        if (entradas_.capacity() - entradas_.size() < celdas) entradas_.reserve(entradas_.size() + celdas);
    }
    const QString& Texto(int id) const { return entradas_[static_cast<std::size_t>(id)].texto; }
    // The text without the blanks around it.
    QString Recortada(int id) const { return QuiteBlancos(Texto(id)); }
    // Whether the text keeps the label rule (EtiquetaValida).
    bool Valida(int id) {
        Entrada& e = entradas_[static_cast<std::size_t>(id)];
        if (e.valida < 0) e.valida = EtiquetaValida(e.texto) ? 1 : 0;
        return e.valida == 1;
    }
    int Cuantas() const { return static_cast<int>(entradas_.size()); }

private:
    struct Entrada {
        QString texto;
        std::size_t hash = 0;
        qsizetype inicio = 0, largo = 0;   // its bytes in bytes_ (a text cell's entry)
        signed char valida = -1;           // -1: not judged yet
    };
    int Nueva(QString texto) {
        entradas_.emplace_back().texto = std::move(texto);
        return static_cast<int>(entradas_.size()) - 1;
    }
    std::size_t Mascara() const { return tabla_.size() - 1; }
    std::size_t Hueco(std::size_t h) const {
        std::size_t p = h & Mascara();
        while (tabla_[p]) p = (p + 1) & Mascara();
        return p;
    }
    void Crecer() {
        std::vector<int> anterior(std::max<std::size_t>(1024, 2 * tabla_.size()), 0);
        anterior.swap(tabla_);
        for (int id : anterior)
            if (id) tabla_[Hueco(entradas_[static_cast<std::size_t>(id) - 1].hash)] = id;
    }

    std::size_t semilla_ = QHashSeed::globalSeed();
    std::vector<Entrada> entradas_;
    std::vector<char> bytes_;
    std::vector<int> tabla_;   // entry + 1 of the text cells, 0 for an empty slot; a power of two long, at most half full
};

// The rows of Tramos or Nodos as read, in the order they were written,
// column by column, before they are put in order.
struct FilasLeidas {
    std::vector<NumeroFila> claves;
    std::vector<int> etiquetas[2];         // Inicio and Final of a tramo, the label of a node in [0] (EtiquetasLeidas)
    std::vector<double> valores[4];        // the number cells as stored (Null: 0)
    std::vector<char> nulos[4];            // 1 where the number cell is Null
    // The first number cell of a row that holds no number, and the cell as
    // a message shows it; only rows that have one, in the order read.
    struct NoNumero {
        std::size_t fila;
        int campo;
        QString texto;
    };
    std::vector<NoNumero> noNumeros;
};

// The longest label cell whose bytes are kept to know it again: that of
// a label of the most characters, each of the most bytes.  A longer cell
// (a label amid many blanks, or none) is read on its own.
constexpr qsizetype kMaximoBytesCompartidos = 4 * MaximoEtiquetaAcu;

// A text that stands for no number is never longer than this: a longer one
// is shown, not read as a number.
constexpr qsizetype kMaximoBytesNumero = 1024;

// A cell of a number column: its value as stored and whether it is empty
// (Null), or (false) the cell as a message shows it, when it holds a text
// that is no number or bytes.
bool LeaNumero(const Sentencia& q, int c, double& valor, char& nula, QString& comoTexto) {
    nula = 0;
    if (q.EsNumero(c, valor)) return true;   // the common case, read without a Valor
    valor = 0.0;
    if (q.EsNula(c)) {
        nula = 1;
        return true;
    }
    if (q.EsBinario(c)) {
        comoTexto = QStringLiteral("(datos binarios)");
        return false;
    }
    if (q.EsTexto(c) && q.Utf8(c).size() > kMaximoBytesNumero) {
        comoTexto = ComoTexto(QString::fromUtf8(q.Utf8(c).first(80)));
        return false;
    }
    const Valor v = q.Columna(c);
    comoTexto = NoEsNumero(v);
    if (!comoTexto.isEmpty()) return false;
    valor = Crudo(v);
    return true;
}

// A label cell, as its entry in `etiquetas`: Null reads as empty text, a
// number as its text.  False, with the cell's bytes in *bytes, when it holds
// more than `maximo` bytes: it is then not read into a text at all.
bool LeaEtiqueta(const Sentencia& q, int c, qsizetype maximo, EtiquetasLeidas& etiquetas, int& id, QByteArrayView* bytes) {
    if (q.EsTexto(c) || q.EsBinario(c)) {
        const QByteArrayView b = q.Utf8(c);
        if (b.size() > maximo) {
            *bytes = b;
            return false;
        }
        id = b.size() <= kMaximoBytesCompartidos ? etiquetas.DeBytes(b) : etiquetas.Propia(QString::fromUtf8(b));
        return true;
    }
    id = etiquetas.Propia(q.EsNula(c) ? QString() : Texto(q.Columna(c)));
    return true;
}

// Rows of a table (SELECT count(*)), for the message that refuses it.
long long FilasDe(Conexion& c, const char* tabla) {
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT count(*) FROM ") + Citar(QLatin1String(tabla))) || !q.Siguiente()) return -1;
    return q.Columna(0).toLongLong();
}

// The place, in the order of the file, of the row written `escrita`-th
// (0-based): only the Numero cells are read.
int PosicionDeFila(Conexion& c, const char* tabla, std::size_t escrita) {
    Sentencia q;
    if (!q.Preparar(c, QStringLiteral("SELECT Numero FROM ") + Citar(QLatin1String(tabla)) + QStringLiteral(" ORDER BY ") + Citar(IdFilasAcu(c, tabla))))
        return static_cast<int>(escrita) + 1;
    std::vector<NumeroFila> claves;
    while (q.Siguiente() && claves.size() <= static_cast<std::size_t>(MaximoNodosAcu)) {
        NumeroFila k;
        LeerNumeroFila(q.Columna(0), k);
        claves.push_back(k);
    }
    const std::vector<int> orden = OrdenDeFilas(claves);
    for (std::size_t i = 0; i < orden.size(); ++i)
        if (static_cast<std::size_t>(orden[i]) == escrita) return static_cast<int>(i) + 1;
    return static_cast<int>(escrita) + 1;
}

// How the rows of Tramos or Nodos are read.
struct TablaFilas {
    const char* tabla;                                 // "Tramos", "Nodos"
    const char* elemento;                              // "Tramo", "Nodo"
    std::vector<const char*> etiquetas;                // label columns
    std::vector<std::pair<const char*, CampoAcu>> numeros;   // number columns
};

// Reads the rows of a table in the order they were written, each column
// looked up once.  What a row's place in the file is not needed for is
// refused here, at the row that shows it, before any further row is read: a
// table of more rows than a network has, a label cell too large for any
// label, a Numero that is no whole number.  The rest is checked in the
// order of the file (FalloFilas).
QString LeaFilas(Conexion& c, const TablaFilas& t, EtiquetasLeidas& etiquetas, FilasLeidas& filas) {
    const QString elemento = QLatin1String(t.elemento);
    // The rows are counted before any is read.
    const long long total = FilasDe(c, t.tabla);
    if (total > MaximoNodosAcu)
        return QStringLiteral("El Archivo tiene %1 %2s: el Máximo es %3...").arg(total).arg(elemento).arg(MaximoNodosAcu);
    const auto reserva = static_cast<std::size_t>(std::max(total, 0LL));
    etiquetas.Prevea(reserva * t.etiquetas.size());
    filas.claves.reserve(reserva);
    for (std::size_t e = 0; e < t.etiquetas.size(); ++e) filas.etiquetas[e].reserve(reserva);
    for (std::size_t v = 0; v < t.numeros.size(); ++v) {
        filas.valores[v].reserve(reserva);
        filas.nulos[v].reserve(reserva);
    }
    Sentencia q;
    if (!q.Preparar(c, FuenteFilasAcu(c, t.tabla))) return MotivoArchivoAcu(q.UltimoError());
    const int cNumero = q.IndiceColumna(QStringLiteral("Numero"));
    std::vector<int> cEtiqueta, cValor;
    for (const char* e : t.etiquetas) cEtiqueta.push_back(q.IndiceColumna(QLatin1String(e)));
    for (const auto& campo : t.numeros) cValor.push_back(q.IndiceColumna(QLatin1String(campo.first)));
    QString comoTexto;
    while (q.Siguiente()) {
        const std::size_t r = filas.claves.size();
        if (r == static_cast<std::size_t>(MaximoNodosAcu)) {   // rows added since they were counted
            q.Liberar();
            return QStringLiteral("El Archivo tiene %1 %2s: el Máximo es %3...")
                .arg(FilasDe(c, t.tabla))
                .arg(elemento)
                .arg(MaximoNodosAcu);
        }
        for (std::size_t e = 0; e < cEtiqueta.size(); ++e) {
            QByteArrayView bytes;
            if (!LeaEtiqueta(q, cEtiqueta[e], kMaximoBytesEtiqueta, etiquetas, filas.etiquetas[e].emplace_back(), &bytes)) {
                const qsizetype largo = LargoUtf16(SinBlancos(bytes));
                q.Liberar();
                return EtiquetaLarga(QuienTieneEtiqueta(t.elemento, PosicionDeFila(c, t.tabla, r), e, cEtiqueta.size() == 2),
                                     largo, EtiquetaAcueducto);
            }
        }
        NumeroFila& clave = filas.claves.emplace_back();
        if (!LeerNumeroFila(q, cNumero, clave)) {
            const Valor numero = q.Columna(cNumero);
            const QString quien =
                cEtiqueta.size() == 2
                    ? QStringLiteral("El Tramo ( %1 - %2 )").arg(etiquetas.Recortada(filas.etiquetas[0][r]), etiquetas.Recortada(filas.etiquetas[1][r]))
                    : QStringLiteral("El Nodo ( %1 )").arg(etiquetas.Recortada(filas.etiquetas[0][r]));
            return NumeroNoEnteroEn(quien, numero);
        }
        bool conNoNumero = false;
        for (std::size_t v = 0; v < cValor.size(); ++v) {
            if (!LeaNumero(q, cValor[v], filas.valores[v].emplace_back(), filas.nulos[v].emplace_back(), comoTexto) &&
                !conNoNumero) {
                conNoNumero = true;
                filas.noNumeros.push_back({r, static_cast<int>(v), comoTexto});
            }
        }
    }
    if (!q.UltimoError().isEmpty()) return MotivoArchivoAcu(q.UltimoError());
    return QString();
}

// The first fault of the rows, in the order of the file: a label outside
// the label rule, a number cell that holds no number, a number outside its
// field's rule.
QString FalloFilas(const TablaFilas& t, EtiquetasLeidas& etiquetas, const FilasLeidas& filas, const std::vector<int>& orden) {
    const bool tramos = t.etiquetas.size() == 2;
    // A tramo's ends as stored; a node's label without the blanks around it.
    auto etiqueta = [&](std::size_t e, std::size_t r) {
        const int id = filas.etiquetas[e][r];
        return tramos ? etiquetas.Texto(id) : etiquetas.Recortada(id);
    };
    QHash<std::size_t, const FilasLeidas::NoNumero*> noNumero;
    for (const auto& x : filas.noNumeros) noNumero.insert(x.fila, &x);
    for (std::size_t i = 0; i < orden.size(); ++i) {
        const auto r = static_cast<std::size_t>(orden[i]);
        const int n = static_cast<int>(i) + 1;
        for (std::size_t e = 0; e < t.etiquetas.size(); ++e)
            if (!etiquetas.Valida(filas.etiquetas[e][r]))
                return FalloEtiqueta(QuienTieneEtiqueta(t.elemento, n, e, tramos), etiqueta(e, r), EtiquetaAcueducto);
        const FilasLeidas::NoNumero* malo = noNumero.isEmpty() ? nullptr : noNumero.value(r, nullptr);
        for (std::size_t v = 0; v < t.numeros.size(); ++v) {
            const CampoAcu regla = t.numeros[v].second;
            const bool esMalo = malo && malo->campo == static_cast<int>(v);
            if (esMalo || !DentroDeRango(regla, filas.valores[v][r])) {
                const QString quien = tramos ? TramoTiene(n, etiqueta(0, r), etiqueta(1, r)) : NodoTiene(n, etiqueta(0, r));
                return esMalo ? NoEsNumeroEn(quien, regla, malo->texto) : FueraDeRangoEn(quien, regla, filas.valores[v][r]);
            }
        }
    }
    return QString();
}

// A number of the file at its field's decimals, as the screens show it and
// the save writes it: a file solves the same before and after a save.
double AlDecimal(double v, CampoAcu campo) { return RoundOrv(v, RangoAcu(campo).Decimales); }

// The general row's number cells and texts: the first fault, or empty.
QString FalloGenerales(const Sentencia& g) {
    for (const char* campo : {"Proyecto", "Ubicacion", "Calculista", "Fecha", "Comentario"}) {
        const int c = g.IndiceColumna(QLatin1String(campo));
        if (g.EsTexto(c) || g.EsBinario(c)) {
            const QByteArrayView b = g.Utf8(c);
            // Refused before it is read into a text (LargoTexto.h).
            if (TextoExcedeMaximo(b)) return TextoLargoEn(GeneralesTienen(), QLatin1String(campo), LargoUtf16(b));
        }
    }
    auto campo = [&g](const char* nombre) { return g.Columna(g.IndiceColumna(QLatin1String(nombre))); };
    for (const char* nombre : {"OpcionConsumo", "OpcionDiametro", "CasoPorcentaje", "NumeroTramos"})
        if (FueraDeRango(campo(nombre)))
            return QStringLiteral("Los Datos Generales tienen un valor fuera de rango en %1.").arg(QLatin1String(nombre));
    // The options are one of their choices: any other value (an empty cell
    // among them) would be read as another choice or as none, and the save
    // would then rebuild the node demands from it.
    const std::pair<const char*, int> opciones[] = {{"OpcionConsumo", 2}, {"OpcionDiametro", 3}, {"CasoPorcentaje", 2}};
    for (const auto& [nombre, ultima] : opciones) {
        const Valor v = campo(nombre);
        const double d = Crudo(v);
        if (EsNulo(v) || d != std::round(d) || d < 1 || d > ultima)
            return QStringLiteral("Los Datos Generales tienen un valor fuera de rango en %1.").arg(QLatin1String(nombre));
    }
    if (const QString x = NoEsNumero(campo("C")); !x.isEmpty()) return NoEsNumeroEn(GeneralesTienen(), CampoAcu::CoeficienteC, x);
    if (const double c = Crudo(campo("C")); !CoeficienteGeneralValido(c))
        return FueraDeRangoEn(GeneralesTienen(), CampoAcu::CoeficienteC, c);
    for (const auto& [nombre, regla] : kCamposGenerales) {
        const Valor v = campo(nombre);
        if (const QString x = NoEsNumero(v); !x.isEmpty()) return NoEsNumeroEn(GeneralesTienen(), regla, x);
        if (!DentroDeRango(regla, Crudo(v))) return FueraDeRangoEn(GeneralesTienen(), regla, Crudo(v));
    }
    return QString();
}

const TablaFilas kTablaTramos{"Tramos", "Tramo", {"Inicio", "Final"},
                              {std::begin(kCamposTramo), std::end(kCamposTramo)}};
const TablaFilas kTablaNodos{"Nodos", "Nodo", {"Nodos"}, {std::begin(kCamposNodo), std::end(kCamposNodo)}};

}  // namespace

ResultadoArchivo LeerProyectoAcueducto(ModeloAcueducto& m) {
    // The open builds the network in a copy beside its rows as read, in
    // blocks of up to a few megabytes each, and frees the rows and the model
    // it replaces: the freed room is kept for the next blocks (the next
    // open of the sitting, a reread after an edit) instead of each being
    // mapped and faulted in anew.  It goes back when the command ends.
    ConserveBloquesGrandes();
    const QString noSePuede = QStringLiteral("No se Puede Leer el Archivo de la Red:\n") + m.Archivo.Ruta;
    // The current network's file is held from the moment it becomes
    // current: a file moved or deleted since is read from the connection
    // that holds it (its fingerprint kept, so the next save in place is
    // refused); otherwise the file under its name is read, and held.
    if (!m.Archivo.Retiene()) m.Archivo.HagaActual(m.Archivo.Ruta);
    const bool retenida = m.Archivo.Retiene() && !QFileInfo::exists(m.Archivo.Ruta);
    Conexion propia;
    Conexion& c = retenida ? m.Archivo.Base() : propia;
    QString motivo;
    if (!retenida && !AbrirConexionRed(m.Archivo.Ruta, c, &motivo))
        return ResultadoArchivo::Falla(noSePuede + (motivo.isEmpty() ? QString() : QLatin1Char('\n') + motivo));
    auto falla = [&noSePuede](const QString& fallo) { return ResultadoArchivo::Falla(noSePuede + QLatin1Char('\n') + fallo); };

    ModeloAcueducto n = m;  // read into a copy: a failure leaves the model as it was
    // Taken before anything is read: another program's write while the
    // network is read tells at the next save.
    if (!retenida) n.Archivo.Huella = TomeHuella(c, m.Archivo.Ruta);

    // The general row: the program keeps one, the first; no other is read.
    {
        Sentencia g;
        if (!g.Preparar(c, FuenteFilasAcu(c, "Generales"))) return falla(MotivoArchivoAcu(g.UltimoError()));
        if (g.Siguiente()) {
            if (const QString fallo = FalloGenerales(g); !fallo.isEmpty()) return falla(fallo);
            auto campo = [&g](const char* nombre) { return g.Columna(g.IndiceColumna(QLatin1String(nombre))); };
            n.ProyectoAcueducto = Texto(campo("Proyecto"));
            n.UbicacionAcueducto = Texto(campo("Ubicacion"));
            n.CalculistaAcueducto = Texto(campo("Calculista"));
            n.FechaAcueducto = FechaDe(Texto(campo("Fecha")));
            n.ComentarioAcueducto = Texto(campo("Comentario"));
            n.OpcionConsumo = Byte(campo("OpcionConsumo"), n.OpcionConsumo);
            n.OpcionDiametroAcu = Byte(campo("OpcionDiametro"), n.OpcionDiametroAcu);
            n.CoeficienteCAcu = Entero16(campo("C"));
            n.CasoPorcentaje = Byte(campo("CasoPorcentaje"), n.CasoPorcentaje);
            n.DeltaPorcentaje = AlDecimal(Numero(campo("DeltaPorcentaje")), CampoAcu::DeltaPorcentaje);
            n.FactorQMax = AlDecimal(Numero(campo("FactorQMax")), CampoAcu::FactorQMax);
            n.FactorIncendio = AlDecimal(Numero(campo("FactorIncendio")), CampoAcu::FactorIncendio);
            n.LitrosIncendio = AlDecimal(Numero(campo("LitrosIncendio")), CampoAcu::LitrosIncendio);
        } else if (!g.UltimoError().isEmpty()) {
            return falla(MotivoArchivoAcu(g.UltimoError()));
        }
    }

    // The rows of Tramos and of Nodos, each table read once, in the order
    // they were written, then put in the order of Numero.
    EtiquetasLeidas etiquetas;
    FilasLeidas tramos, nodos;
    if (const QString fallo = LeaFilas(c, kTablaTramos, etiquetas, tramos); !fallo.isEmpty()) return falla(fallo);
    const std::vector<int> ordenTramos = OrdenDeFilas(tramos.claves);
    if (const QString fallo = FalloFilas(kTablaTramos, etiquetas, tramos, ordenTramos); !fallo.isEmpty()) return falla(fallo);
    if (const QString fallo = LeaFilas(c, kTablaNodos, etiquetas, nodos); !fallo.isEmpty()) return falla(fallo);
    const std::vector<int> ordenNodos = OrdenDeFilas(nodos.claves);
    if (const QString fallo = FalloFilas(kTablaNodos, etiquetas, nodos, ordenNodos); !fallo.isEmpty()) return falla(fallo);
    const OrigenesNodos origenes = LeaOrigenesNodos(c);
    // The client this file keeps (none in a file written without it).
    if (const QString fallo = LeaClienteRed(c, n.ClienteAcueducto); !fallo.isEmpty()) return falla(fallo);
    c.Cerrar();

    // Tramos, in the order of Numero; the rows are the tramos, whatever the
    // general row says and whatever network was read before.  Every number
    // is taken at its column's decimals.
    const int nt = static_cast<int>(ordenTramos.size());
    n.NumeroTramos = static_cast<std::int16_t>(nt);
    n.InicioTramo.Redimensionar(nt);
    n.FinalTramo.Redimensionar(nt);
    n.LongitudTramo.Redimensionar(nt);
    n.DiametroTramo.Redimensionar(nt);
    n.CoeficienteCTramo.Redimensionar(nt);
    n.DemandaTramo.Redimensionar(nt);
    for (int i = 1; i <= nt; ++i) {
        const auto r = static_cast<std::size_t>(ordenTramos[static_cast<std::size_t>(i) - 1]);
        n.InicioTramo[i] = etiquetas.Texto(tramos.etiquetas[0][r]);
        n.FinalTramo[i] = etiquetas.Texto(tramos.etiquetas[1][r]);
        n.LongitudTramo[i] = AlDecimal(tramos.valores[0][r], CampoAcu::Longitud);
        n.DiametroTramo[i] = AlDecimal(tramos.valores[1][r], CampoAcu::Diametro);
        n.CoeficienteCTramo[i] = Entero16(tramos.valores[2][r]);
        n.DemandaTramo[i] = AlDecimal(tramos.valores[3][r], CampoAcu::Demanda);
    }
    // The tramo rows' numbers are in the model now: their room goes to the
    // node list made next (the labels of the rows are still asked below).
    std::vector<NumeroFila>().swap(tramos.claves);
    for (std::vector<double>& v : tramos.valores) std::vector<double>().swap(v);
    for (std::vector<char>& v : tramos.nulos) std::vector<char>().swap(v);

    // The node list of the tramos; the stored node data replace the demands.
    n.NombreNodoAcu.Borrar();
    n.ConsumoMedioNodo.Borrar();
    n.CotaTerrenoNodo.Borrar();
    n.CotaBombaEstanqueNodo.Borrar();
    n.SinCotaTerrenoNodo.Borrar();
    n.OrigenNodoAcu.Borrar();
    QString error;
    if (!NumereNodosLeidos(n, &error)) return ResultadoArchivo::Falla(error);
    const int filas = static_cast<int>(ordenNodos.size());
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
    // A ground elevation stored as an empty cell (Null), or a node without
    // a row, was never given; older files hold a number in every row.
    n.SinCotaTerrenoNodo.Redimensionar(nn);
    for (int k = 1; k <= nn; ++k) n.SinCotaTerrenoNodo[k] = 1;
    n.OrigenNodoAcu.Redimensionar(nn);
    if (filas > 0) {
        // Row r (0-based) in the order of the file.
        auto fila = [&](int r) { return static_cast<std::size_t>(ordenNodos[static_cast<std::size_t>(r)]); };
        auto pongaDatos = [&](int k, std::size_t f) {
            n.ConsumoMedioNodo[k] = AlDecimal(nodos.valores[0][f], CampoAcu::ConsumoMedio);
            n.CotaTerrenoNodo[k] = AlDecimal(nodos.valores[1][f], CampoAcu::CotaTerreno);
            n.CotaBombaEstanqueNodo[k] = AlDecimal(nodos.valores[2][f], CampoAcu::CotaBombaEstanque);
            n.SinCotaTerrenoNodo[k] = nodos.nulos[1][f] ? 1 : 0;
        };
        if (nt == 0) {
            // Without tramos the rows are the nodes, one by one.
            for (int k = 1; k <= nn; ++k) {
                n.NombreNodoAcu[k] = etiquetas.Recortada(nodos.etiquetas[0][fila(k - 1)]);
                pongaDatos(k, fila(k - 1));
            }
        } else {
            // The node of each label read: that of the tramo ends that hold
            // it, as the numbering gave them; by the node list for a label no
            // end holds as these bytes (a node row written with other blanks).
            std::vector<int> nodoDe(static_cast<std::size_t>(etiquetas.Cuantas()), -1);
            for (int i = 1; i <= nt; ++i) {
                const auto r = static_cast<std::size_t>(ordenTramos[static_cast<std::size_t>(i) - 1]);
                for (int e = 1; e <= 2; ++e)
                    nodoDe[static_cast<std::size_t>(tramos.etiquetas[e - 1][r])] = n.NumeroNodoTramo(i, e);
            }
            QHash<QString, int> nodo;
            auto nodoDeEtiqueta = [&](int id) {
                int& k = nodoDe[static_cast<std::size_t>(id)];
                if (k < 0) {
                    if (nodo.isEmpty()) {
                        nodo.reserve(nn);
                        for (int j = 1; j <= nn; ++j) nodo.insert(n.NombreNodoAcu[j], j);
                    }
                    k = nodo.value(etiquetas.Recortada(id), 0);
                }
                return k;
            };
            std::vector<char> conFila(static_cast<std::size_t>(nn) + 1, 0);
            std::vector<char> filaUsada(static_cast<std::size_t>(filas), 0);
            std::vector<int> nodoDeFila(static_cast<std::size_t>(filas), 0);
            for (int r = 0; r < filas; ++r) {
                const int k = nodoDeEtiqueta(nodos.etiquetas[0][fila(r)]);
                nodoDeFila[static_cast<std::size_t>(r)] = k;
                if (k == 0 || conFila[static_cast<std::size_t>(k)]) continue;
                conFila[static_cast<std::size_t>(k)] = 1;
                filaUsada[static_cast<std::size_t>(r)] = 1;
                pongaDatos(k, fila(r));
            }
            // Rows whose label is no node of the tramos: by position.
            for (int k = 1; k <= nn && k <= filas; ++k) {
                const auto r = static_cast<std::size_t>(k) - 1;
                if (conFila[static_cast<std::size_t>(k)] || filaUsada[r] || nodoDeFila[r] != 0) continue;
                pongaDatos(k, fila(k - 1));
            }
        }
    }
    // With demands per tramo the node demands are those of the tramos, as
    // the save writes them and the data screen shows them: stored ones that
    // differ (rows edited or reordered outside the program) do not stand.
    if (nt > 0 && n.OpcionConsumo == 1) DistribuyaConsumoNodos(n);
    // The renames this file remembers, as the sitting that saved it did.
    PongaOrigenesNodos(n, origenes);
    // What the save would refuse is not opened either (a node demand that
    // the tramo demands add up beyond its rule).
    if (const QString fuera = ValorFueraDeRango(n); !fuera.isEmpty()) return falla(fuera);
    n.AperturaDelModelo = n.Archivo.Base().Apertura();
    m = std::move(n);
    return {};
}

}  // namespace orv
