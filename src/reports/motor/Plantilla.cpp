// Plantilla.cpp — reading the report templates (see Plantilla.h).
#include "Plantilla.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace orv::reportes {

// Reads the line-based text of a report template into a Plantilla. Leer goes through LeaArchivo,
// which checks the file's size and encoding, while LeerTexto starts from text already in memory;
// both reach LeaTexto, which splits each line with Partir and files elements built by LeerElemento
// under the section or table band then open. A subreport line leads back into LeaArchivo, with one
// EnLectura carrying the open paths and the amounts read through the whole tree. Faults in a line
// are thrown as ErrorReporte with the template's name and the line number. PiezasDe splits texts
// into literals and fields, both to check them while reading and to find the tables they use.
double Banda::Alto() const {
    // A negative height means none was given; the band then reaches down to its lowest element.
    // Elements at y 0 and y 14, both 14 high, make it 28.
    if (alto >= 0) return alto;
    double a = 0;
    for (const Elemento& e : elementos) a = std::max(a, e.y + e.h);
    return a;
}

// Splits a text into literal pieces and fields in braces, in order. "Total: {Obras.Monto:0.00}"
// gives the literal "Total: " and a field with table Obras, field Monto and pattern 0.00. A
// malformed text gives an empty list, so a caller that must tell it from an empty text has to pass
// `falla`. Braces have no escape.
std::vector<Pieza> PiezasDe(const QString& texto, QString* falla) {
    std::vector<Pieza> r;
    auto malformado = [&](const QString& que) {
        if (falla) *falla = que;
        // Pieces found before the fault are dropped too, so a malformed text is never half used.
        r.clear();
        return r;
    };
    int i = 0;
    const int n = static_cast<int>(texto.size());
    while (i < n) {
        const int a = texto.indexOf(QLatin1Char('{'), i);
        const int cierre = texto.indexOf(QLatin1Char('}'), i);
        // A closing brace met before the next opening one has nothing to close. Positions count
        // from 0 and the column told counts from 1.
        if (cierre >= 0 && (a < 0 || cierre < a))
            return malformado(QStringLiteral("llaves sin abrir: \"}\" en la columna %1").arg(cierre + 1));
        if (a < 0) {
            r.push_back({false, texto.mid(i), {}});
            break;
        }
        if (a > i) r.push_back({false, texto.mid(i, a - i), {}});
        const int f = texto.indexOf(QLatin1Char('}'), a + 1);
        const int otra = texto.indexOf(QLatin1Char('{'), a + 1);
        // Braces do not nest: in "{a{b}" the second opening comes before the closing, and the
        // fault is told at column 1.
        if (f < 0 || (otra >= 0 && otra < f))
            return malformado(QStringLiteral("llaves sin cerrar: \"{\" en la columna %1").arg(a + 1));
        QString dentro = texto.mid(a + 1, f - a - 1);
        Pieza p;
        p.esMarca = true;
        const int dos = dentro.indexOf(QLatin1Char(':'));
        // The pattern is cut off before the dot is looked for, so a dot in a pattern such as 0.00
        // is not taken for the one between table and field. It is kept untrimmed.
        if (dos >= 0) {
            p.marca.patron = dentro.mid(dos + 1);
            dentro.truncate(dos);
        }
        // Splits at the first dot; "{A.b.c}" leaves "b.c" as the field, which RevisarMarcas
        // refuses.
        const int punto = dentro.indexOf(QLatin1Char('.'));
        if (punto >= 0) {
            p.marca.tabla = dentro.left(punto).trimmed();
            p.marca.campo = dentro.mid(punto + 1).trimmed();
        } else {
            p.marca.campo = dentro.trimmed();
        }
        r.push_back(std::move(p));
        i = f + 1;
    }
    // An empty message is how callers recognise success, so an old one must not remain.
    if (falla) falla->clear();
    return r;
}

// The fields alone, in order, moved out of the temporary pieces. A malformed text gives none, with
// no error.
std::vector<Marca> MarcasDe(const QString& texto) {
    std::vector<Marca> r;
    for (Pieza& p : PiezasDe(texto))
        if (p.esMarca) r.push_back(std::move(p.marca));
    return r;
}

namespace {

// One line split into its word, its attributes and the text after "|".
struct Linea {
    QString palabra;
    QString argumento;                  // first bare word after the keyword
    // A key given twice on a line keeps its last value.
    std::map<QString, QString> attrs;   // key -> value ("" for a bare flag)
    QString texto;
    // Tells a line with an empty text after the bar from a line with no bar at all.
    bool conTexto = false;
};

// Being noreturn, it lets callers go on as if the check had passed, with no return or break after
// it.
[[noreturn]] void Falla(const QString& nombre, int n, const QString& que) {
    throw ErrorReporte(ErrorFormatoReporte, QStringLiteral("Reporte %1, línea %2: %3").arg(nombre).arg(n).arg(que));
}

// Takes a line apart in two steps: the text after the bar first, then the words before it. "celda
// x=10 w=80 negrita | Suma" gives the word celda, x and w with their values, the flag negrita and
// the text "Suma".
Linea Partir(const QString& crudo, const QString& nombre, int n) {
    Linea l;
    QString s = crudo;
    // The first bar ends the attributes even within quotes, so a quoted value cannot hold one;
    // later bars belong to the text.
    const int barra = s.indexOf(QLatin1Char('|'));
    if (barra >= 0) {
        l.texto = s.mid(barra + 1);
        // One space after the bar is a separator; further ones are part of the text.
        if (l.texto.startsWith(QLatin1Char(' '))) l.texto.remove(0, 1);
        l.conTexto = true;
        s.truncate(barra);
    }
    int i = 0;
    const int n0 = s.size();
    auto saltar = [&] { while (i < n0 && s[i].isSpace()) ++i; };
    bool primera = true;
    while (true) {
        saltar();
        if (i >= n0) break;
        int ini = i;
        while (i < n0 && !s[i].isSpace() && s[i] != QLatin1Char('=')) ++i;
        const QString clave = s.mid(ini, i - ini);
        if (i < n0 && s[i] == QLatin1Char('=')) {
            ++i;
            QString valor;
            if (i < n0 && s[i] == QLatin1Char('"')) {
                // A quoted value may hold spaces and equals signs, but no quote, since there is no
                // escape for it.
                const int f = s.indexOf(QLatin1Char('"'), i + 1);
                if (f < 0) Falla(nombre, n, QStringLiteral("comillas sin cerrar"));
                valor = s.mid(i + 1, f - i - 1);
                i = f + 1;
            } else {
                ini = i;
                while (i < n0 && !s[i].isSpace()) ++i;
                valor = s.mid(ini, i - ini);
            }
            // Keys are lowered because they are looked up in lower case; values keep their case.
            l.attrs[clave.toLower()] = valor;
        } else if (primera) {
            l.palabra = clave.toLower();
        } else if (l.argumento.isEmpty() && l.attrs.empty()) {
            l.argumento = clave;
        } else {
            l.attrs[clave.toLower()] = QString();
        }
        primera = false;
    }
    return l;
}

// A missing key gives the default unchecked. A key that is present must hold a finite number from
// -10000 to 10000; a bare flag holds an empty value and fails.
double Numero(const Linea& l, const char* clave, double defecto, const QString& nombre, int n) {
    const auto it = l.attrs.find(QLatin1String(clave));
    if (it == l.attrs.end()) return defecto;
    bool ok = false;
    const double v = it->second.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < -10000 || v > 10000) Falla(nombre, n, QStringLiteral("valor de %1 no válido").arg(QLatin1String(clave)));
    return v;
}

// Returns whether the key is there and leaves `c` untouched when it is not, so the element keeps
// its own default colour.
bool Color(const Linea& l, const char* clave, QRgb& c, const QString& nombre, int n) {
    const auto it = l.attrs.find(QLatin1String(clave));
    if (it == l.attrs.end()) return false;
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!hex.match(it->second).hasMatch()) Falla(nombre, n, QStringLiteral("color no válido: %1").arg(it->second));
    // The colour is made opaque: #FF8000 becomes 0xFFFF8000.
    c = 0xFF000000u | it->second.mid(1).toUInt(nullptr, 16);
    return true;
}

// Presence alone counts; a value given to the flag is not read.
bool Bandera(const Linea& l, const char* clave) { return l.attrs.count(QLatin1String(clave)) > 0; }

// ASCII letters, digits and underscore, not starting with a digit; accented names and the empty
// string are refused.
bool EsIdentificador(const QString& s) {
    static const QRegularExpression id(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return id.match(s).hasMatch();
}

// Checks the fields while the line number is still known. Later uses through MarcasDe would get an
// empty list from a malformed text, with nothing to tell why.
void RevisarMarcas(const QString& texto, const QString& nombre, int n) {
    QString falla;
    const std::vector<Pieza> piezas = PiezasDe(texto, &falla);
    if (!falla.isEmpty()) Falla(nombre, n, QStringLiteral("campo mal formado: ") + falla);
    for (const Pieza& p : piezas) {
        if (!p.esMarca) continue;
        const Marca& m = p.marca;
        if (!EsIdentificador(m.campo) || (!m.tabla.isEmpty() && !EsIdentificador(m.tabla)))
            Falla(nombre, n, QStringLiteral("campo no válido: {%1}").arg(m.campo));
    }
}

Elemento LeerElemento(const Linea& l, const QString& nombre, int n) {
    Elemento e;
    e.linea = n;
    if (l.palabra == QLatin1String("texto") || l.palabra == QLatin1String("celda")) e.clase = Elemento::Clase::Texto;
    else if (l.palabra == QLatin1String("linea")) e.clase = Elemento::Clase::Linea;
    else if (l.palabra == QLatin1String("imagen")) e.clase = Elemento::Clase::Imagen;
    else e.clase = Elemento::Clase::Rectangulo;
    // Read before the height, whose default for texts comes from it.
    e.letra = Numero(l, "letra", 9, nombre, n);
    if (e.letra <= 0 || e.letra > 72) Falla(nombre, n, QStringLiteral("tamaño de letra no válido"));
    e.x = Numero(l, "x", 0, nombre, n);
    e.y = Numero(l, "y", 0, nombre, n);
    e.w = Numero(l, "w", 0, nombre, n);
    // A text without a height gets room for one line: letter 9 gives 13.05, rounded up to 14. The
    // other classes default to 0.
    e.h = Numero(l, "h", e.clase == Elemento::Clase::Texto ? std::ceil(e.letra * 1.45) : 0, nombre, n);
    e.grosor = Numero(l, "grosor", 0.5, nombre, n);
    e.negrita = Bandera(l, "negrita");
    e.cursiva = Bandera(l, "cursiva");
    e.ajuste = Bandera(l, "ajuste");
    // Read as a decimal so that 2.5 is refused instead of being cut to 2.
    const double largo = Numero(l, "largo", 0, nombre, n);
    if (largo < 0 || largo != std::floor(largo)) Falla(nombre, n, QStringLiteral("valor de largo no válido"));
    e.largo = static_cast<int>(largo);
    const auto cero = l.attrs.find(QStringLiteral("cero"));
    e.ceroBlanco = cero != l.attrs.end() && cero->second == QLatin1String("blanco");
    const auto al = l.attrs.find(QStringLiteral("alinea"));
    if (al != l.attrs.end()) {
        if (al->second == QLatin1String("centro")) e.alinea = Alineacion::Centro;
        else if (al->second == QLatin1String("derecha")) e.alinea = Alineacion::Derecha;
        else if (al->second == QLatin1String("izquierda")) e.alinea = Alineacion::Izquierda;
        else Falla(nombre, n, QStringLiteral("alineación no válida: %1").arg(al->second));
    }
    e.conColor = Color(l, "color", e.color, nombre, n);
    e.conFondo = Color(l, "fondo", e.fondo, nombre, n);
    e.conBorde = Color(l, "borde", e.borde, nombre, n);
    const auto si = l.attrs.find(QStringLiteral("si"));
    if (si != l.attrs.end()) {
        // A condition is an optional "!", a field with or without its table, and an optional
        // "=value". "!Obras.Estado=cerrada" gives siNegado, si "Obras.Estado" and siValor
        // "cerrada".
        QString c = si->second;
        if (c.startsWith(QLatin1Char('!'))) {
            e.siNegado = true;
            c.remove(0, 1);
        }
        const int igual = c.indexOf(QLatin1Char('='));
        if (igual >= 0) {
            // Kept apart from the value, so that "Campo=" asks for an empty value and "Campo" has
            // no comparison.
            e.siIgual = true;
            e.siValor = c.mid(igual + 1);
            c.truncate(igual);
        }
        e.si = c;
        // One or two names are accepted. An empty condition splits into one empty part, which is
        // no identifier, so it fails as well.
        const QStringList partes = c.split(QLatin1Char('.'));
        for (const QString& p : partes)
            if (!EsIdentificador(p) || partes.size() > 2) Falla(nombre, n, QStringLiteral("condición no válida"));
    }
    if (e.clase == Elemento::Clase::Texto) {
        if (!l.conTexto) Falla(nombre, n, QStringLiteral("falta el texto después de \"|\""));
        e.texto = l.texto;
        RevisarMarcas(e.texto, nombre, n);
        // A width left out defaults to 0 and is caught here.
        if (e.w <= 0) Falla(nombre, n, QStringLiteral("falta el ancho (w)"));
    }
    if (e.clase == Elemento::Clase::Imagen) {
        e.texto = l.texto.trimmed();
        RevisarMarcas(e.texto, nombre, n);
        const std::vector<Marca> m = MarcasDe(e.texto);
        // The field is rebuilt from its parts and compared with the whole text, which refuses
        // anything beyond it: text around it, inner spaces or a pattern. The count is tested
        // first, so m[0] exists.
        if (m.size() != 1 || e.texto != QLatin1Char('{') + (m[0].tabla.isEmpty() ? QString() : m[0].tabla + QLatin1Char('.')) +
                                              m[0].campo + QLatin1Char('}'))
            Falla(nombre, n, QStringLiteral("la imagen lleva un solo campo: | {Campo}"));
        if (e.w <= 0 || e.h <= 0) Falla(nombre, n, QStringLiteral("falta el tamaño de la imagen (w, h)"));
        const auto clave = l.attrs.find(QStringLiteral("clave"));
        if (clave != l.attrs.end()) {
            // A picture found by key needs a table to be looked up in, so the field must name one.
            if (!EsIdentificador(clave->second) || m[0].tabla.isEmpty())
                Falla(nombre, n, QStringLiteral("la imagen buscada por clave lleva | {Tabla.Campo} y clave=Campo"));
            e.clave = clave->second;
        }
        const auto regla = l.attrs.find(QStringLiteral("regla"));
        if (regla != l.attrs.end()) {
            if (regla->second != QLatin1String("bmp")) Falla(nombre, n, QStringLiteral("la regla de una imagen es regla=bmp"));
            e.soloBmp = true;
        }
    }
    return e;
}

// How deep templates may nest: a report's subreports have none of their own.
constexpr std::size_t ProfundidadMaxima = 1;

// What one report may read in all, its own template and its subreports
// together.  The program's own templates name at most 3 subreports and
// come to about 15 KB with them (Resultado.rpt); a template naming the same
// large subreport over and over would otherwise be read, parsed and kept
// in memory once per line.  Both limits stand far above what the program
// ships: 64 subreports, and 4 MB of template text in all (one template
// file may be that large by itself).
constexpr int SubreportesMaximos = 64;
constexpr qint64 BytesMaximos = 4 * 1024 * 1024;

// The templates being read, outermost first (their full paths; empty for a
// text not read from a file), and what the report has read so far.
struct EnLectura {
    // Works as a stack: LeaArchivo adds its path before parsing and removes it after. The two
    // counts below only grow, so subreports already finished still weigh on the limits.
    std::vector<QString> rutas;
    int subreportes = 0;
    qint64 bytes = 0;
};

// The line that names a subreport, for the error when reading it goes past
// the limits.
struct LineaQueNombra {
    QString nombre;
    int n = 0;
};

// Declared ahead because LeaArchivo and LeaTexto call each other.
std::shared_ptr<Plantilla> LeaTexto(const QString& texto, const QString& nombre, const QString& carpeta, EnLectura& enLectura);

// For a subreport the error points at the line that names it; for the outermost file no such line
// exists, so the file itself is refused.
[[noreturn]] void FallaLimiteBytes(const LineaQueNombra* linea, const QString& ruta) {
    const QString que = QStringLiteral("el reporte y sus subreportes pasan de %1 bytes en total").arg(BytesMaximos);
    if (linea) Falla(linea->nombre, linea->n, que);
    throw ErrorReporte(ErrorArchivoReporte, QStringLiteral("El archivo no es un reporte: %1").arg(ruta));
}

// Reads one template file, charges its size to the shared total and parses it. `linea` is the
// naming line of a subreport, null for the outermost template.
std::shared_ptr<Plantilla> LeaArchivo(const QString& ruta, EnLectura& enLectura, const LineaQueNombra* linea = nullptr) {
    QFile f(ruta);
    const QString nombre = QFileInfo(ruta).fileName();
    if (!QFileInfo(ruta).isFile() || !f.open(QIODevice::ReadOnly))
        throw ErrorReporte(ErrorArchivoReporte, QStringLiteral("No se encuentra o no se puede leer el reporte: %1").arg(ruta));
    // A file too large by itself is refused as no report; the next check is for one that fits
    // alone but not with what was read before.
    if (f.size() > BytesMaximos)
        throw ErrorReporte(ErrorArchivoReporte, QStringLiteral("El archivo no es un reporte: %1").arg(ruta));
    if (enLectura.bytes + f.size() > BytesMaximos) FallaLimiteBytes(linea, ruta);
    // Never more than what is left, even if the file grows meanwhile.
    const QByteArray bytes = f.read(BytesMaximos - enLectura.bytes + 1);
    // The read asks for one byte past what is left, so a total that lands exactly on the limit
    // passes and a file that grew is noticed below.
    enLectura.bytes += bytes.size();
    if (enLectura.bytes > BytesMaximos) FallaLimiteBytes(linea, ruta);
    const QString texto = QString::fromUtf8(bytes);
    // Decoding puts the replacement character in place of invalid UTF-8, so finding it, or a zero
    // byte, marks the file as something other than template text.
    if (texto.contains(QChar(QChar::ReplacementCharacter)) || bytes.contains('\0'))
        throw ErrorReporte(ErrorArchivoReporte, QStringLiteral("El archivo no es un reporte: %1").arg(ruta));
    // Canonical, so that a link to the same file is recognised. An exception skips the removal
    // below, which does no harm: the EnLectura belongs to the call to Leer or LeerTexto that the
    // exception ends.
    enLectura.rutas.push_back(QFileInfo(ruta).canonicalFilePath());
    // The template's own folder goes along, as subreports are looked for beside the file naming
    // them.
    auto p = LeaTexto(texto, nombre, QFileInfo(ruta).absolutePath(), enLectura);
    enLectura.rutas.pop_back();
    return p;
}

// Goes through the lines with two pieces of state: the table open, if there is one, and the band
// that takes the next elements. Keyword lines move that state and element lines add to the band it
// points to.
std::shared_ptr<Plantilla> LeaTexto(const QString& texto, const QString& nombre, const QString& carpeta, EnLectura& enLectura) {
    auto p = std::make_shared<Plantilla>();
    p->nombre = nombre;
    enum class Donde { Nada, Encabezado, Pie, Inicio, Final, Cabecera, Detalle, Cierre };
    Donde donde = Donde::Nada;
    // Points into p->tablas. Adding a table could move those already there, but it is refused
    // while one is open, so the pointer holds until "fin".
    TablaPlantilla* tabla = nullptr;
    bool hayReporte = false;
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    for (int k = 0; k < lineas.size(); ++k) {
        const int n = k + 1;
        QString s = lineas[k];
        // Files with Windows line ends leave a carriage return after the split at the line feed.
        if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
        // A "#" makes a comment just at the start of a line; elsewhere, as in colours, it is
        // ordinary text.
        if (s.trimmed().isEmpty() || s.trimmed().startsWith(QLatin1Char('#'))) continue;
        const Linea l = Partir(s, nombre, n);
        const QString& w = l.palabra;
        if (w == QLatin1String("reporte")) {
            hayReporte = true;
            p->titulo = l.attrs.count(QStringLiteral("titulo")) ? l.attrs.at(QStringLiteral("titulo")) : QString();
            const auto o = l.attrs.find(QStringLiteral("orientacion"));
            if (o != l.attrs.end()) {
                if (o->second == QLatin1String("horizontal")) p->horizontal = true;
                else if (o->second != QLatin1String("vertical")) Falla(nombre, n, QStringLiteral("orientación no válida"));
            }
        } else if (w == QLatin1String("color")) {
            const auto c = l.attrs.find(QStringLiteral("campo"));
            if (c == l.attrs.end()) Falla(nombre, n, QStringLiteral("falta el campo del color"));
            const QStringList partes = c->second.split(QLatin1Char('.'));
            // Exactly a table and a field: the colour comes from a row, so a bare field is not
            // enough.
            if (partes.size() != 2 || !EsIdentificador(partes[0]) || !EsIdentificador(partes[1]))
                Falla(nombre, n, QStringLiteral("campo de color no válido"));
            p->campoColor = c->second;
        } else if (w == QLatin1String("programa")) {
            // Both attributes follow the same rule, so each key is paired with the member it
            // fills.
            for (const auto& [clave, campo] :
                 {std::pair{"edicion", &Plantilla::campoEdicion}, std::pair{"usuario", &Plantilla::campoUsuario}}) {
                const auto c = l.attrs.find(QLatin1String(clave));
                if (c == l.attrs.end()) continue;
                const QStringList partes = c->second.split(QLatin1Char('.'));
                if (partes.size() != 2 || !EsIdentificador(partes[0]) || !EsIdentificador(partes[1]))
                    Falla(nombre, n, QStringLiteral("campo de %1 no válido").arg(QLatin1String(clave)));
                (*p).*campo = c->second;
            }
            // The product the line names: the town networks' reports name their own.
            if (const auto c = l.attrs.find(QStringLiteral("producto")); c != l.attrs.end()) p->producto = c->second.trimmed();
        } else if (w == QLatin1String("seccion")) {
            if (tabla) Falla(nombre, n, QStringLiteral("sección dentro de una tabla"));
            const QString a = l.argumento.toLower();
            if (a == QLatin1String("encabezado")) donde = Donde::Encabezado;
            else if (a == QLatin1String("pie")) donde = Donde::Pie;
            else if (a == QLatin1String("inicio")) donde = Donde::Inicio;
            else if (a == QLatin1String("final")) donde = Donde::Final;
            else Falla(nombre, n, QStringLiteral("sección desconocida: %1").arg(l.argumento));
        } else if (w == QLatin1String("tabla")) {
            if (tabla) Falla(nombre, n, QStringLiteral("tabla dentro de otra tabla"));
            if (!EsIdentificador(l.argumento)) Falla(nombre, n, QStringLiteral("nombre de tabla no válido"));
            p->tablas.push_back({});
            tabla = &p->tablas.back();
            tabla->nombre = l.argumento;
            const auto o = l.attrs.find(QStringLiteral("orden"));
            if (o != l.attrs.end()) {
                if (!EsIdentificador(o->second)) Falla(nombre, n, QStringLiteral("campo de orden no válido"));
                tabla->orden = o->second;
            }
            const auto g = l.attrs.find(QStringLiteral("grupo"));
            if (g != l.attrs.end()) {
                if (!EsIdentificador(g->second)) Falla(nombre, n, QStringLiteral("campo de grupo no válido"));
                tabla->grupo = g->second;
            }
            const auto r = l.attrs.find(QStringLiteral("rotulo"));
            if (r != l.attrs.end()) {
                // Depends on the group having been read just above, wherever the two attributes
                // stand on the line.
                if (tabla->grupo.isEmpty()) Falla(nombre, n, QStringLiteral("rótulo sin campo de grupo"));
                tabla->rotulo = r->second.trimmed();
                if (tabla->rotulo.isEmpty()) Falla(nombre, n, QStringLiteral("rótulo de grupo vacío"));
            }
            // Elements right after the table line are refused until one of its bands is named.
            donde = Donde::Nada;
        } else if (w == QLatin1String("cabecera") || w == QLatin1String("detalle") || w == QLatin1String("cierre")) {
            if (!tabla) Falla(nombre, n, QStringLiteral("%1 fuera de una tabla").arg(w));
            donde = w == QLatin1String("cabecera") ? Donde::Cabecera : w == QLatin1String("detalle") ? Donde::Detalle : Donde::Cierre;
            Banda& b = donde == Donde::Cabecera ? tabla->cabecera : donde == Donde::Detalle ? tabla->detalle : tabla->cierre;
            // Without a height the band keeps -1, and Banda::Alto works it out from the elements.
            b.alto = Numero(l, "alto", -1, nombre, n);
        } else if (w == QLatin1String("fin")) {
            if (!tabla) Falla(nombre, n, QStringLiteral("fin sin tabla"));
            tabla = nullptr;
            donde = Donde::Nada;
        } else if (w == QLatin1String("subreporte")) {
            const QString archivo = l.argumento;
            // Just a plain file name is accepted, so a subreport is named in its template's own
            // folder: "../x.rpt" fails for both its slash and its leading dot.
            if (archivo.isEmpty() || archivo.contains(QLatin1Char('/')) || archivo.contains(QLatin1Char('\\')) ||
                archivo.startsWith(QLatin1Char('.')))
                Falla(nombre, n, QStringLiteral("subreporte no válido: %1").arg(archivo));
            // By name, because a template read from text may have no file on disk, and then no
            // real path to compare.
            if (archivo.compare(nombre, Qt::CaseInsensitive) == 0) Falla(nombre, n, QStringLiteral("el reporte se incluye a sí mismo"));
            // Checked before the subreport is read: templates that name
            // each other would otherwise be read without end.
            if (enLectura.rutas.size() > ProfundidadMaxima) Falla(nombre, n, QStringLiteral("un subreporte no puede tener subreportes"));
            const QString ruta = QDir(carpeta).filePath(archivo);
            // Empty when the file does not exist; the comparison is then skipped and LeaArchivo
            // tells that it is missing.
            const QString real = QFileInfo(ruta).canonicalFilePath();
            if (!real.isEmpty() && std::find(enLectura.rutas.begin(), enLectura.rutas.end(), real) != enLectura.rutas.end())
                Falla(nombre, n, QStringLiteral("el subreporte %1 ya se está leyendo: los reportes se incluyen entre sí").arg(archivo));
            // Counts the lines that name a subreport, not different files: the 64th is read and
            // the 65th refused, even if they name the same one.
            if (++enLectura.subreportes > SubreportesMaximos)
                Falla(nombre, n, QStringLiteral("el reporte tiene más de %1 subreportes").arg(SubreportesMaximos));
            const LineaQueNombra linea{nombre, n};
            p->subreportes.push_back(LeaArchivo(ruta, enLectura, &linea));
        } else if (w == QLatin1String("texto") || w == QLatin1String("celda") || w == QLatin1String("linea") ||
                   w == QLatin1String("rect") || w == QLatin1String("imagen")) {
            Banda* b = nullptr;
            switch (donde) {
                case Donde::Encabezado: b = &p->encabezado; break;
                case Donde::Pie: b = &p->pie; break;
                case Donde::Inicio: b = &p->inicio; break;
                case Donde::Final: b = &p->final; break;
                // The table is set in these three cases: its bands can be chosen only inside one,
                // and "fin" clears both the table and the band.
                case Donde::Cabecera: b = &tabla->cabecera; break;
                case Donde::Detalle: b = &tabla->detalle; break;
                case Donde::Cierre: b = &tabla->cierre; break;
                case Donde::Nada: Falla(nombre, n, QStringLiteral("elemento fuera de una sección"));
            }
            // The elements keep the order of the lines.
            b->elementos.push_back(LeerElemento(l, nombre, n));
        } else {
            Falla(nombre, n, QStringLiteral("palabra desconocida: %1").arg(l.palabra));
        }
    }
    // Checked at the end because the line may stand anywhere; with no line to blame, the first is
    // named.
    if (!hayReporte) Falla(nombre, 1, QStringLiteral("falta la línea \"reporte\""));
    if (tabla) Falla(nombre, static_cast<int>(lineas.size()), QStringLiteral("tabla sin \"fin\""));
    return p;
}

}  // namespace

// Subreports are looked for in `carpeta`, with the text treated as the file `nombre` there.
std::shared_ptr<Plantilla> Plantilla::LeerTexto(const QString& texto, const QString& nombre, const QString& carpeta) {
    EnLectura enLectura;
    // Holds the outermost place even when no such file exists and the path is empty: the depth
    // check counts on it.
    enLectura.rutas.push_back(QFileInfo(QDir(carpeta).filePath(nombre)).canonicalFilePath());
    // The text uses up part of the shared limit, counted in UTF-8 bytes as files are.
    enLectura.bytes = texto.toUtf8().size();
    return LeaTexto(texto, nombre, carpeta, enLectura);
}

// Starts with no open path, because LeaArchivo adds the template's own.
std::shared_ptr<Plantilla> Plantilla::Leer(const QString& ruta) {
    EnLectura enLectura;
    return LeaArchivo(ruta, enLectura);
}

// Collects the tables this template needs, each once: first those it lists, then those named by
// the fields and conditions of its bands, then those of the colour and program fields. Subreports
// are not visited.
QStringList Plantilla::Tablas() const {
    QStringList r;
    auto agregar = [&r](const QString& t) {
        // Names differing only in case count as one, and the first spelling met is kept.
        if (!t.isEmpty() && !r.contains(t, Qt::CaseInsensitive)) r << t;
    };
    auto deBanda = [&](const Banda& b) {
        for (const Elemento& e : b.elementos) {
            for (const Marca& m : MarcasDe(e.texto)) agregar(m.tabla);
            // A condition without a dot names a field alone, so it adds no table.
            if (e.si.contains(QLatin1Char('.'))) agregar(e.si.section(QLatin1Char('.'), 0, 0));
        }
    };
    for (const TablaPlantilla& t : tablas) agregar(t.nombre);
    for (const Banda* b : {&encabezado, &pie, &inicio, &final}) deBanda(*b);
    for (const TablaPlantilla& t : tablas)
        for (const Banda* b : {&t.cabecera, &t.detalle, &t.cierre}) deBanda(*b);
    for (const QString* c : {&campoColor, &campoEdicion, &campoUsuario})
        if (!c->isEmpty()) agregar(c->section(QLatin1Char('.'), 0, 0));
    return r;
}

}  // namespace orv::reportes
