// ComposicionDatos.cpp — reading the tables a template prints, from the
// databases they were pointed at.
#include "Composicion.h"

#include "platform/DecodificacionImagen.h"
#include "platform/FotosDiferidas.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <limits>
#include <map>
#include <memory>

namespace orv::reportes {

// Goes by the type held, not by the content: an empty byte array still counts as a picture, while
// a null field does not. No file is opened to answer.
bool EsFoto(const Valor& v) {
    return v.typeId() == QMetaType::QByteArray || v.metaType() == QMetaType::fromType<FotoEnArchivo>();
}

// Two paths by the type of the value: a byte array is judged and returned from memory, while a
// FotoEnArchivo opens its own connection on each call and closes it on return. A value of neither
// type gives empty bytes.
QByteArray BytesDeFoto(const Valor& v, bool soloBmp) {
    if (v.metaType() != QMetaType::fromType<FotoEnArchivo>()) {
        if (v.typeId() != QMetaType::QByteArray) return {};
        QByteArray b = v.toByteArray();
        // The judgement needs the full size as well as the first bytes, so both are passed
        // although only the headers are cut out.
        if (soloBmp && JuzgueInicioFoto(b.left(LargoCabecerasBmp), b.size()) != EstadoCampoFoto::ConFoto) return {};
        return b;
    }
    const FotoEnArchivo f = v.value<FotoEnArchivo>();
    // The length is later passed as an int, so anything above that range is refused here before
    // the cast could wrap it.
    if (f.largo <= 0 || f.largo > std::numeric_limits<int>::max()) return {};
    Conexion c;
    if (!QFileInfo(f.archivo).isFile() || !c.Abrir(f.archivo)) return {};
    // Starts at a value no valid picture has (f.largo is positive by now), so a read that leaves
    // it untouched fails the comparisons below.
    qint64 largo = -1;
    if (soloBmp) {
        const QByteArray inicio = c.InicioBlob(QStringLiteral("main"), f.tabla, f.campo, f.fila, LargoCabecerasBmp, &largo);
        // The length is compared with the one noted when the rows were read, so a row rewritten
        // since then with a blob of another size is not taken for the same picture.
        if (largo != f.largo || JuzgueInicioFoto(inicio, largo) != EstadoCampoFoto::ConFoto) return {};
    }
    QByteArray b = c.InicioBlob(QStringLiteral("main"), f.tabla, f.campo, f.fila, static_cast<int>(f.largo), &largo);
    return largo == f.largo ? b : QByteArray();
}

// Unlike BytesDeFoto, the stored path sets no int limit on the length, since the picture is
// decoded from a reader of pieces and never asked for as one byte array.
QImage ImagenDeFoto(const Valor& v, QSize maximo, bool soloBmp, const AvisoProgreso& aviso) {
    if (v.metaType() != QMetaType::fromType<FotoEnArchivo>()) {
        const QByteArray bytes = BytesDeFoto(v, soloBmp);
        if (bytes.isEmpty()) return {};
        QImage i = LeaImagenGuardadaReducida(bytes, maximo, nullptr);
        // Bytes already in memory are decoded in a single call, so their progress is one step of
        // one.
        Avise(aviso, 1, 1);
        return i;
    }
    const FotoEnArchivo f = v.value<FotoEnArchivo>();
    if (f.largo <= 0) return {};
    Conexion c;
    if (!QFileInfo(f.archivo).isFile() || !c.Abrir(f.archivo)) return {};
    // Stays null unless the callback below runs and decodes something, which is how a failed read
    // ends up as no picture.
    QImage imagen;
    c.LeaBlobPorTramos(QStringLiteral("main"), f.tabla, f.campo, f.fila, [&](qint64 largo, const LectorTramos& leer) {
        // A row that no longer holds a blob of that length is no picture.
        if (largo == f.largo) imagen = LeaImagenGuardadaPorTramos(leer, largo, maximo, soloBmp, nullptr, aviso);
    });
    return imagen;
}

// The index found is also the position of the field's value in every row of `filas`. With two
// names that differ only in case, the first wins.
int TablaDatos::Indice(const QString& campo) const {
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].compare(campo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// ---- reading the tables -----------------------------------------------------------------------

namespace {

// One open connection per path, shared by the count, the read and all the templates of a report.
// The key is the path as written, so two spellings of one file open it twice. The object owns the
// connections and must outlive the statements prepared on them.
struct Conexiones {
    std::map<QString, std::unique_ptr<Conexion>> abiertas;
    Conexion& De(const QString& ruta, const QString& tabla) {
        auto it = abiertas.find(ruta);
        if (it != abiertas.end()) return *it->second;
        auto c = std::make_unique<Conexion>();
        if (!QFileInfo(ruta).isFile() || !c->Abrir(ruta))
            throw ErrorReporte(ErrorBaseDatos, QStringLiteral("No se puede abrir la base de datos %1 de la tabla %2.")
                                                   .arg(QDir::toNativeSeparators(ruta), tabla));
        // Stored only once open, so a path that failed is tried again at the next call and throws
        // again.
        return *abiertas.emplace(ruta, std::move(c)).first->second;
    }
};

// Fields a template reads from each of its tables.
std::map<QString, QStringList> CamposUsados(const Plantilla& p) {
    std::map<QString, QStringList> r;
    auto usar = [&r](const QString& tabla, const QString& campo) {
        // The entry is created even for an empty field, so a table without order or group simply
        // gets an empty list. Field names are kept in the spelling first met and compared without
        // case.
        QStringList& l = r[tabla.toLower()];
        if (!campo.isEmpty() && !l.contains(campo, Qt::CaseInsensitive)) l << campo;
    };
    // `detalle` is the table whose row the band prints, and is empty for the page and report
    // bands, where a mark without a table names no field.
    auto banda = [&](const Banda& b, const QString& detalle) {
        for (const Elemento& e : b.elementos) {
            for (const Marca& m : MarcasDe(e.texto)) {
                if (m.tabla.isEmpty()) {
                    // These three names are filled in by the layout and are not fields, so asking
                    // the table for them would make LeaPlantilla reject a good template.
                    if (m.campo != QLatin1String("pagina") && m.campo != QLatin1String("paginas") &&
                        m.campo != QLatin1String("programa") && !detalle.isEmpty())
                        usar(detalle, m.campo);
                } else {
                    usar(m.tabla, m.campo);
                }
            }
            // A key joins two tables, so the field must exist both in the table of each mark and
            // in the band's own table.
            if (!e.clave.isEmpty()) {
                for (const Marca& m : MarcasDe(e.texto)) usar(m.tabla, e.clave);
                if (!detalle.isEmpty()) usar(detalle, e.clave);
            }
            if (!e.si.isEmpty()) {
                // The condition may name its table: "Obra.Activa" asks for field Activa of table
                // obra, while a bare "Activa" belongs to the band's table.
                if (e.si.contains(QLatin1Char('.'))) usar(e.si.section(QLatin1Char('.'), 0, 0), e.si.section(QLatin1Char('.'), 1));
                else if (!detalle.isEmpty()) usar(detalle, e.si);
            }
        }
    };
    for (const Banda* b : {&p.encabezado, &p.pie, &p.inicio, &p.final}) banda(*b, QString());
    for (const TablaPlantilla& t : p.tablas) {
        usar(t.nombre, t.orden);
        usar(t.nombre, t.grupo);
        banda(t.cabecera, t.nombre);
        banda(t.detalle, t.nombre);
        banda(t.cierre, t.nombre);
    }
    for (const QString* c : {&p.campoColor, &p.campoEdicion, &p.campoUsuario})
        if (!c->isEmpty()) usar(c->section(QLatin1Char('.'), 0, 0), c->section(QLatin1Char('.'), 1));
    return r;
}

// Fields a template prints as pictures, by table (lower case).
std::map<QString, QStringList> CamposDeImagen(const Plantilla& p) {
    std::map<QString, QStringList> r;
    // Resolves a mark without a table as CamposUsados does, but only for picture elements. A field
    // listed here is held as a reference in the rows wherever else the template prints it.
    auto banda = [&r](const Banda& b, const QString& detalle) {
        for (const Elemento& e : b.elementos) {
            if (e.clase != Elemento::Clase::Imagen) continue;
            for (const Marca& m : MarcasDe(e.texto)) {
                const QString tabla = m.tabla.isEmpty() ? detalle : m.tabla;
                if (tabla.isEmpty() || m.campo.isEmpty()) continue;
                QStringList& l = r[tabla.toLower()];
                if (!l.contains(m.campo, Qt::CaseInsensitive)) l << m.campo;
            }
        }
    };
    for (const Banda* b : {&p.encabezado, &p.pie, &p.inicio, &p.final}) banda(*b, QString());
    for (const TablaPlantilla& t : p.tablas)
        for (const Banda* b : {&t.cabecera, &t.detalle, &t.cierre}) banda(*b, t.nombre);
    return r;
}

// Rows read of all to read, for the progress of a long read.
struct Lectura {
    const AvisoProgreso& aviso;
    qint64 hechas = 0, total = 0;
};

// The rows of every table of the template, counted where they can be (a
// table that cannot is left to the read, which reports it).
qint64 FilasPorLeer(const Plantilla& p, const std::map<QString, QString>& ubicacion, Conexiones& cx) {
    qint64 total = 0;
    for (const QString& tabla : p.Tablas()) {
        const auto u = ubicacion.find(tabla.toLower());
        if (u == ubicacion.end() || u->second.isEmpty()) continue;
        // De throws for a file that cannot be opened. The exception is dropped here because
        // LeaPlantilla asks for the same connection later and lets it through.
        try {
            Conexion& c = cx.De(u->second, tabla);
            if (!c.ExisteTabla(tabla)) continue;
            Sentencia s;
            // The name is an identifier checked when the template was read.
            if (s.Preparar(c, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(tabla)) && s.Siguiente())
                total += s.Columna(0).toLongLong();
        } catch (const ErrorReporte&) {
        }
    }
    return total;
}

// The texts of a column held once each: a text that comes again down the
// column (a fixture's name on every branch) shares the first one's
// characters.  A column of texts that hardly repeat stops looking after
// MaximoTextos different ones.
class TextosRepetidos {
public:
    void Comparta(Valor& v) {
        if (lleno_ || v.typeId() != QMetaType::QString) return;
        const QString texto = v.toString();
        const auto it = textos_.constFind(texto);
        if (it != textos_.cend()) {
            // QString shares its characters between copies, so taking the set's copy frees the
            // duplicate just read from the row.
            v = *it;
            return;
        }
        // With 4096 texts held, the next new one empties the set and ends the search for this
        // column. Rows already sharing a text keep doing so, since each value holds its own
        // reference.
        if (textos_.size() >= MaximoTextos) {
            lleno_ = true;
            textos_.clear();
            return;
        }
        textos_.insert(texto);
    }

private:
    static constexpr qsizetype MaximoTextos = 4096;
    QSet<QString> textos_;
    bool lleno_ = false;
};

DatosReporte LeaPlantilla(const Plantilla& p, const std::map<QString, QString>& ubicacion, Conexiones& cx, Lectura& lectura) {
    DatosReporte datos;
    const auto usados = CamposUsados(p);
    const auto imagenes = CamposDeImagen(p);
    for (const QString& tabla : p.Tablas()) {
        const auto u = ubicacion.find(tabla.toLower());
        if (u == ubicacion.end() || u->second.isEmpty())
            throw ErrorReporte(ErrorUbicacionTabla,
                               QStringLiteral("La tabla %1 del reporte %2 no tiene base de datos asignada.").arg(tabla, p.nombre));
        Conexion& c = cx.De(u->second, tabla);
        if (!c.ExisteTabla(tabla))
            throw ErrorReporte(ErrorTablaReporte, QStringLiteral("No existe la tabla %1 en la base de datos %2.")
                                                      .arg(tabla, QFileInfo(u->second).fileName()));
        QString orden;
        // If the template lays the same table out more than once, the last order given applies, as
        // the rows are read a single time.
        for (const TablaPlantilla& t : p.tablas)
            if (t.nombre.compare(tabla, Qt::CaseInsensitive) == 0 && !t.orden.isEmpty()) orden = t.orden;
        // The names are identifiers checked when the template was read.
        Sentencia s;
        // This first statement supplies the field names and also remains the one read from when
        // the picture form below cannot be used.
        const QString sql = QStringLiteral("SELECT * FROM \"%1\"").arg(tabla) +
                            (orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY \"%1\"").arg(orden));
        if (!s.Preparar(c, sql))
            throw ErrorReporte(ErrorBaseDatos, QStringLiteral("No se puede leer la tabla %1: %2").arg(tabla, s.UltimoError()));
        TablaDatos& t = datos[tabla.toLower()];
        for (int i = 0; i < s.Columnas(); ++i) t.campos << s.NombreColumna(i);
        // The fields printed as pictures are read as their length alone,
        // with the row's rowid: each picture is read from its row when it
        // is printed (BytesDeFoto).  A table that cannot be read so (one
        // without rowids) is read whole.
        std::vector<bool> foto(static_cast<std::size_t>(t.campos.size()), false);
        // Stays -1 unless the rowid statement is adopted; the row loop uses it only for columns
        // marked in `foto`, which are cleared in the other case.
        int columnaFila = -1;
        if (const auto f = imagenes.find(tabla.toLower()); f != imagenes.end()) {
            QString lista;
            bool alguna = false;
            // Every field keeps its place in the list, so column i still matches t.campos[i].
            // Fields Id and Foto, with Foto printed as a picture, give three columns: Id, the
            // length of Foto, and the rowid at index 2. A value that is not a blob comes out null.
            for (int i = 0; i < t.campos.size(); ++i) {
                const QString campo = Citar(t.campos[i]);
                if (!lista.isEmpty()) lista += QStringLiteral(", ");
                if (f->second.contains(t.campos[i], Qt::CaseInsensitive)) {
                    foto[static_cast<std::size_t>(i)] = alguna = true;
                    lista += QStringLiteral("CASE WHEN typeof(%1) = 'blob' THEN length(%1) END AS %1").arg(campo);
                } else {
                    lista += campo;
                }
            }
            Sentencia conFila;
            // A table with a field of that name names no rows by it.
            if (t.Indice(QStringLiteral("_rowid_")) >= 0) alguna = false;
            if (alguna && conFila.Preparar(c, QStringLiteral("SELECT %1, _rowid_ FROM \"%2\"").arg(lista, tabla) +
                                                  (orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY \"%1\"").arg(orden))) &&
                conFila.Columnas() == t.campos.size() + 1) {
                s = std::move(conFila);
                columnaFila = static_cast<int>(t.campos.size());
            } else {
                // Without the rowid the picture columns hold their bytes, so the marks are cleared
                // and the loop stores the values as they come.
                foto.assign(foto.size(), false);
            }
        }
        // Absolute, because the references are opened later and must not depend on the current
        // directory at that time.
        const QString archivo = QFileInfo(u->second).absoluteFilePath();
        // Checked before any row is read, so a missing field is reported even for an empty table.
        const auto it = usados.find(tabla.toLower());
        if (it != usados.end())
            for (const QString& campo : it->second)
                if (t.Indice(campo) < 0)
                    throw ErrorReporte(ErrorTablaReporte,
                                       QStringLiteral("No existe el campo %1 en la tabla %2.").arg(campo, tabla));
        std::vector<TextosRepetidos> repetidos(static_cast<std::size_t>(t.campos.size()));
        while (s.Siguiente()) {
            std::vector<Valor> fila(static_cast<std::size_t>(t.campos.size()));
            for (int i = 0; i < t.campos.size(); ++i) {
                Valor& v = fila[static_cast<std::size_t>(i)];
                v = s.Columna(i);
                if (foto[static_cast<std::size_t>(i)]) {
                    // The column holds the length here, not the picture: a blob of 48000 bytes in
                    // row 7 becomes fila 7 and largo 48000. Null stays null, and so is no picture
                    // for EsFoto.
                    if (!EsNulo(v))
                        v = QVariant::fromValue(FotoEnArchivo{archivo, tabla, t.campos[i], s.Columna(columnaFila).toLongLong(), v.toLongLong()});
                    continue;
                }
                repetidos[static_cast<std::size_t>(i)].Comparta(v);
            }
            t.filas.push_back(std::move(fila));
            AviseFila(lectura.aviso, ++lectura.hechas, lectura.total, 1024);
        }
        // The loop ends the same way at the last row and on a failure; only the error text tells a
        // complete table from one cut short.
        if (!s.UltimoError().isEmpty())
            throw ErrorReporte(ErrorBaseDatos, QStringLiteral("No se puede leer la tabla %1: %2").arg(tabla, s.UltimoError()));
    }
    return datos;
}

}  // namespace

std::vector<DatosReporte> LeaDatos(const Plantilla& p, const std::vector<std::map<QString, QString>>& ubicaciones,
                                   const AvisoProgreso& aviso) {
    Conexiones cx;
    std::vector<DatosReporte> r;
    // Static because the lambda returns a reference. A template without its own map gets this
    // empty one, and LeaPlantilla then throws at its first table.
    static const std::map<QString, QString> ninguna;
    auto ubicacion = [&](std::size_t i) -> const std::map<QString, QString>& { return i < ubicaciones.size() ? ubicaciones[i] : ninguna; };
    Lectura lectura{aviso};
    // The counting queries are run only when someone listens; the connections they open are reused
    // by the read.
    if (aviso) {
        lectura.total = FilasPorLeer(p, ubicacion(0), cx);
        for (std::size_t i = 0; i < p.subreportes.size(); ++i) lectura.total += FilasPorLeer(*p.subreportes[i], ubicacion(i + 1), cx);
        Avise(aviso, 0, lectura.total);
    }
    // The result follows the order of `ubicaciones`: index 0 is the main template and index i + 1
    // is subreport i.
    r.push_back(LeaPlantilla(p, ubicacion(0), cx, lectura));
    for (std::size_t i = 0; i < p.subreportes.size(); ++i) r.push_back(LeaPlantilla(*p.subreportes[i], ubicacion(i + 1), cx, lectura));
    // Closes the progress at its total even when the rows read differ from those counted.
    Avise(aviso, lectura.total, lectura.total);
    return r;
}

}  // namespace orv::reportes
