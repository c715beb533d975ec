// ReportesGenerales.cpp — refilling the work databases of the general
// reports (take-off, tank, catalogue, project data and entries per branch).
#include "ReportesGenerales.h"

#include "platform/DecodificacionImagen.h"
#include "platform/EtapasRelleno.h"

#include "RellenoTrabajo.h"

#include "platform/Formatos.h"
#include "platform/FotosDiferidas.h"
#include "store/ArchivoProyecto.h"
#include "store/BaseDatosCatalogo.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace orv::reportes {

QString TituloGeneral(int tipo) {
    switch (tipo) {
        case 1: return QStringLiteral("COMPUTOS DE MATERIALES");
        case 2: return QStringLiteral("TANQUE HIDRONEUMÁTICO");
        case 3: return QStringLiteral("BASE DE DATOS DE PIEZAS SANITARIAS");
        case 4: return QStringLiteral("BASE DE DATOS DE CONEXIONES");
        case 5: return QStringLiteral("DATOS GENERALES DEL PROYECTO");
        case 6: return QStringLiteral("PIEZAS SANITARIAS EN LOS RAMALES");
        case 7: return QStringLiteral("CONEXIONES EN LOS RAMALES");
        default: return {};
    }
}

bool OfreceImagenes(int tipo) { return tipo == 3 || tipo == 4 || tipo == 6 || tipo == 7; }

QString PlantillaGeneral(int tipo, bool imagenes) {
    const bool foto = imagenes && OfreceImagenes(tipo);
    switch (tipo) {
        case 1: return QStringLiteral("Computos.rpt");
        case 2: return QStringLiteral("Hidroneumatico.rpt");
        case 3: return foto ? QStringLiteral("BDPiezasFoto.rpt") : QStringLiteral("BDPiezas.rpt");
        case 4: return foto ? QStringLiteral("BDConexionesFoto.rpt") : QStringLiteral("BDConexiones.rpt");
        case 5: return QStringLiteral("DatosProyecto.rpt");
        case 6: return foto ? QStringLiteral("PiezasRamalesFoto.rpt") : QStringLiteral("PiezasRamales.rpt");
        case 7: return foto ? QStringLiteral("ConexionesRamalesFoto.rpt") : QStringLiteral("ConexionesRamales.rpt");
        default: return {};
    }
}

QString BaseGeneral(int tipo, const Entorno& e) {
    return QDir(e.DirectorioDatos).filePath(tipo >= 5 ? QStringLiteral("Trabajo/Proyecto.mdb")
                                                      : QStringLiteral("Trabajo/Trabajo.mdb"));
}

QString BaseCatalogo(const Entorno& e) {
    return QDir(e.DirectorioDatos).filePath(QStringLiteral("BDatos/BD_Piezas_Conexiones.mdb"));
}

QString TextoMetodoHidro(int metodo) {
    switch (metodo) {
        case 1: return QStringLiteral("El Caudal de Bombeo se asume como un Porcentaje del Caudal Máximo probable.");
        case 2: return QStringLiteral("El Caudal de Bombeo se calcula en función de la Dotación Diaria.");
        case 3:
            return QStringLiteral("El Caudal de Bombeo se calcula en función del Número de Piezas  Sanitarias y un "
                                  "Factor de Consumo en Litros/Minuto (Método de Peerless)");
        default: return {};
    }
}

namespace {

const QString kDatosGenerales = QStringLiteral("DatosGenerales");

// A number shown on the opener, read back with the locale's separators.
// A text that is not a number stops the refill with a message naming it.
double Cifra(const QString& texto, const QString& donde, const Entorno& e) {
    double v = 0.0;
    const QString t = texto.trimmed();
    if (t.isEmpty() || !LeerNumero(t, v, e.SeparadorDecimal, e.SeparadorMiles) || !std::isfinite(v))
        Falla(QStringLiteral("El valor \"%1\" de %2 no es un número.").arg(t, donde), {});
    return v;
}

// A count of pieces: a whole number, kept as it is however large.
qint64 Cuenta(const QString& texto, const QString& donde, const Entorno& e) {
    const double v = Cifra(texto, donde, e);
    if (std::fabs(v) >= 9.0e15)
        Falla(QStringLiteral("El valor \"%1\" de %2 está fuera de rango.").arg(texto.trimmed(), donde), {});
    return static_cast<qint64>(std::llround(v));
}

void Encabezado(Relleno& w, const OpcionesGenerales& o, const ModeloProyecto& m, const Entorno& e) {
    w.Tabla(kDatosGenerales,
            CamposEncabezadoProyecto() +
                QStringList{QStringLiteral("Titulo1"), QStringLiteral("FormatoColor"), QStringLiteral("Version")},
            1, [&](Sentencia& s, int) {
                EnlaceEncabezadoProyecto(s, m, e);
                s.EnlazarTexto(7, o.titulo.trimmed());
                s.EnlazarEntero(8, o.color ? 1 : 0);
                s.EnlazarTexto(9, e.TextoEdicion);
            });
}

}  // namespace

void LleneComputos(const QString& base, const OpcionesGenerales& o, const FuenteComputos& f, const ModeloProyecto& m,
                   const Entorno& e) {
    Relleno w(base);
    Encabezado(w, o, m, e);
    struct Lista {
        const char* tabla;
        const RejillaTexto* rejilla;
        const char* nombre;
        bool longitud;
    };
    const Lista listas[] = {
        {"ImpreComputosPiezas", &f.piezas, "las piezas sanitarias", false},
        {"ImpreComputosConexiones", &f.conexiones, "las conexiones", false},
        {"ImpreComputosReducciones", &f.reducciones, "las reducciones", false},
        {"ImpreComputosTuberias", &f.tuberias, "las tuberías", true},
    };
    for (const Lista& l : listas) {
        const RejillaTexto& g = *l.rejilla;
        w.Tabla(QString::fromLatin1(l.tabla), {QStringLiteral("Descripcion"), QStringLiteral("Cantidad")}, g.Filas(),
                [&](Sentencia& s, int fila) {
                    const QString donde = QStringLiteral("la fila %1 de %2").arg(fila).arg(QString::fromUtf8(l.nombre));
                    s.EnlazarTexto(1, g.Celda(1, fila));
                    if (l.longitud) s.EnlazarReal(2, Cifra(g.Celda(2, fila), donde, e));
                    else s.EnlazarEntero(2, Cuenta(g.Celda(2, fila), donde, e));
                });
    }
    w.Confirmar();
}

void LleneHidroneumatico(const QString& base, const OpcionesGenerales& o, const FuenteHidro& f, const ModeloProyecto& m,
                         const Entorno& e) {
    const DatosHidroneumatico& h = f.datos;
    static const char* const cajas[7] = {"el caudal de bombeo", "el volumen total", "el volumen mínimo",
                                         "el volumen útil", "el volumen máximo", "la potencia de la bomba",
                                         "la potencia del motor"};
    // The results as shown, read back before anything is written.
    std::array<double, 7> resultados{};
    for (int i = 0; i < 7; ++i)
        resultados[static_cast<std::size_t>(i)] =
            Cifra(f.resultados[static_cast<std::size_t>(i)], QString::fromUtf8(cajas[i]), e);

    Relleno w(base);
    Encabezado(w, o, m, e);
    w.Tabla(QStringLiteral("TanqueHidroneumatico"),
            {QStringLiteral("Metodo"), QStringLiteral("Caudal"), QStringLiteral("Porcentaje"), QStringLiteral("Dotacion"),
             QStringLiteral("NumeroPiezas"), QStringLiteral("FactorPeerlees"), QStringLiteral("NumeroMetodo"),
             QStringLiteral("PresionMinima"), QStringLiteral("PresionMaxima"), QStringLiteral("Arranques"),
             QStringLiteral("Succion"), QStringLiteral("OpcionK"), QStringLiteral("QB"), QStringLiteral("VolumenTotal"),
             QStringLiteral("VolumenMinimo"), QStringLiteral("VolumenUtil"), QStringLiteral("VolumenMaximo"),
             QStringLiteral("PotenciaBomba"), QStringLiteral("PotenciaMotor")},
            1, [&](Sentencia& s, int) {
                s.EnlazarTexto(1, TextoMetodoHidro(h.MetodoHidro));
                // Only the inputs of the method used; the others stay empty.
                for (int p = 2; p <= 6; ++p) s.EnlazarNulo(p);
                if (h.MetodoHidro == 1) {
                    s.EnlazarReal(2, h.CaudalMaximoHidro);
                    s.EnlazarReal(3, h.PorcentajeHidro);
                } else if (h.MetodoHidro == 2) {
                    s.EnlazarReal(4, h.DotacionHidro);
                } else if (h.MetodoHidro == 3) {
                    s.EnlazarEntero(5, h.NumeroPiezasHidro);
                    s.EnlazarReal(6, h.FactorPeerlees);
                }
                s.EnlazarEntero(7, h.MetodoHidro);
                s.EnlazarReal(8, h.PresionMinimaHidro);
                s.EnlazarReal(9, h.PresionMaximaHidro);
                s.EnlazarReal(10, h.ArranquesHidro);
                s.EnlazarReal(11, h.SuccionHidro);
                s.EnlazarReal(12, CoeficienteKHidro(h.TipoTanqueHidro));
                for (int i = 0; i < 7; ++i) s.EnlazarReal(13 + i, resultados[static_cast<std::size_t>(i)]);
            });
    w.Confirmar();
}

void LleneCatalogo(const QString& base, const OpcionesGenerales& o, const Entorno& e) {
    // The report reads the live catalogue under the rule its screens read
    // it by: a table with a text beyond the text rule is not printed.
    {
        Conexion catalogo;
        if (catalogo.Abrir(BaseCatalogo(e)))
            if (const QString largo = TextoLargoEnCatalogo(catalogo, o.tipo == 3); !largo.isEmpty())
                throw ErrorReporte(ErrorBaseDatos, largo);
    }
    Relleno w(base);
    w.Tabla(kDatosGenerales, {QStringLiteral("FormatoColor"), QStringLiteral("Titulo1"), QStringLiteral("Version")}, 1,
            [&](Sentencia& s, int) {
                s.EnlazarEntero(1, o.color ? 1 : 0);
                s.EnlazarTexto(2, o.titulo.trimmed());
                s.EnlazarTexto(3, e.TextoEdicion);
            });
    w.Confirmar();
}

namespace {

// The rows of each table of the project file (0 for one that cannot be
// counted), the fixture and fitting lines as the branches give them (a
// count of their own would read them all): what the copy of each will take.
std::vector<qint64> FilasDe(const QString& archivo, const char* const* tablas, int n) {
    std::vector<qint64> filas(static_cast<std::size_t>(n), 0);
    Conexion c;
    if (!c.Abrir(archivo)) return filas;
    for (int i = 0; i < n; ++i) {
        const QLatin1String tabla(tablas[i]);
        if (tabla == QLatin1String("DatosPiezas") || tabla == QLatin1String("DatosConexiones")) {
            filas[static_cast<std::size_t>(i)] = LineasDeRamales(c, tabla == QLatin1String("DatosConexiones"));
            continue;
        }
        Sentencia s;
        if (s.Preparar(c, QStringLiteral("SELECT count(*) FROM %1").arg(Citar(tabla))) && s.Siguiente())
            filas[static_cast<std::size_t>(i)] = s.Columna(0).toLongLong();
    }
    return filas;
}

// The rows of the project's picture table `tabla` that hold a picture,
// judged as the screens judge them (on the headers and length of each,
// read from the file, never the rest): their rowids as a JSON array.  A
// field that is no picture (bytes of another kind, garbage of any length)
// is neither copied nor read.
QByteArray FotosValidas(const QString& archivo, const QString& tabla) {
    Conexion c;
    QString motivo;
    if (!c.Abrir(archivo) || !c.SoloTablasPropias({tabla}, &motivo))
        Falla(QStringLiteral("No se pueden leer las imágenes del proyecto %1.").arg(QDir::toNativeSeparators(archivo)),
              motivo.isEmpty() ? c.UltimoError() : motivo);
    Recordset r;
    if (!r.Abrir(c, tabla, {QStringLiteral("Foto")}, QStringLiteral("Clave")))
        Falla(QStringLiteral("No se pueden leer las imágenes del proyecto %1.").arg(QDir::toNativeSeparators(archivo)),
              r.UltimoError());
    const int cFoto = r.IndiceCampo(QStringLiteral("Foto"));
    QByteArray filas = "[";
    for (int p = 1; cFoto >= 0 && p <= r.RecordCount(); ++p) {
        if (JuzgueCampoFoto(r, p, cFoto) != EstadoCampoFoto::ConFoto) continue;
        if (filas.size() > 1) filas += ',';
        filas += QByteArray::number(r.IdFila(p));
    }
    return filas + ']';
}

// A class of entries of the branches and the tables of its pictures.
struct ClaseFotos {
    const char* filas;      // the entries of every branch, in the work database
    const char* fotos;      // the picture of each key printed, in the work database
    const char* imagenes;   // the project's pictures (and their rows in the work database)
    const char* datos;      // the project's entries
    const char* columnas;   // the fields of an entry
    int tipo;               // the kind of report that prints its pictures
};
const ClaseFotos kClases[] = {
    {"ImprePiezasRamales", "FotosPiezasRamales", "ImgPiezas", "DatosPiezas",
     "Ramal, Clave, Pieza, UnidadesGasto, Cantidad", 6},
    {"ImpreConexionesRamales", "FotosConexionesRamales", "ImgConexiones", "DatosConexiones",
     "Ramal, Clave, Conexion, LongitudEquivalente, Cantidad, OpcionAutomatico", 7},
};

// The pictures a report prints, in the project's order: of each key a
// branch names, its first row that holds a picture (as a search by key
// finds it), when it is not longer than a picture may be.
struct FotosImpresas {
    std::vector<qint64> filas;      // their rowids in the project
    std::vector<qint64> antes{0};   // the bytes of those before each, and of all last
};
FotosImpresas Impresas(Conexion& c, const ClaseFotos& k, const QByteArray& validas, const QString& archivo) {
    FotosImpresas r;
    Sentencia s;
    const QString imagenes = QString::fromLatin1(k.imagenes);
    if (!s.Preparar(c, QStringLiteral("SELECT i.rowid, length(i.Foto) FROM orv_proyecto.%1 i WHERE i.rowid IN "
                                      "(SELECT min(j.rowid) FROM orv_proyecto.%1 j WHERE j.rowid IN (SELECT value FROM "
                                      "json_each(?1)) AND j.ExisteFoto <> 0 GROUP BY j.Clave) AND i.Clave IN (SELECT "
                                      "d.Clave FROM orv_proyecto.%2 d) AND length(i.Foto) <= ?2 ORDER BY i.rowid")
                                   .arg(Citar(imagenes), Citar(QString::fromLatin1(k.datos)))))
        Falla(QStringLiteral("No se pueden leer las imágenes del proyecto %1.").arg(QDir::toNativeSeparators(archivo)),
              s.UltimoError());
    s.EnlazarTexto(1, QString::fromLatin1(validas));
    s.EnlazarEntero(2, MaximoBytesFoto());
    while (s.Siguiente()) {
        r.filas.push_back(s.Columna(0).toLongLong());
        r.antes.push_back(r.antes.back() + s.Columna(1).toLongLong());
    }
    if (!s.UltimoError().isEmpty())
        Falla(QStringLiteral("No se pueden leer las imágenes del proyecto %1.").arg(QDir::toNativeSeparators(archivo)),
              s.UltimoError());
    return r;
}

// The rows and the bytes of the pictures a table of the work database
// holds (its length alone is read of each picture).
std::pair<qint64, qint64> FilasYBytes(Conexion& c, const QString& tabla) {
    Sentencia s;
    if (s.Preparar(c, QStringLiteral("SELECT count(*), total(length(Foto)) FROM main.%1").arg(Citar(tabla))) && s.Siguiente())
        return {s.Columna(0).toLongLong(), static_cast<qint64>(s.Columna(1).toDouble())};
    return {0, 0};
}

// The last row id of a table of the work database, 0 when it is empty.
// New rows get larger ones while it stays below kUltimaFilaSegura.
constexpr qint64 kUltimaFilaSegura = qint64(1) << 62;
qint64 UltimaFila(Conexion& c, const QString& tabla) {
    Sentencia s;
    if (s.Preparar(c, QStringLiteral("SELECT coalesce(max(rowid), 0) FROM main.%1").arg(Citar(tabla))) && s.Siguiente())
        return s.Columna(0).toLongLong();
    return kUltimaFilaSegura;   // unknown: emptied first
}

}  // namespace

void LleneProyecto(const QString& base, const OpcionesGenerales& o, const QString& archivo, const Entorno& e,
                   const AvisoProgreso& aviso, const std::function<void(qint64)>& paso) {
    EmpieceEtapaRelleno(EtapaRelleno::Inicio);
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile())
        Falla(QStringLiteral("El proyecto no ha sido guardado todavía: guárdelo antes de imprimir sus datos."),
              archivo.isEmpty() ? QString() : QDir::toNativeSeparators(archivo));
    static const char* const tablas[] = {"DatosGenerales", "DatosRamales", "DatosPiezas", "DatosConexiones",
                                         "DatosNodos",     "ImgPiezas",    "ImgConexiones"};
    const QString nombre = QDir::toNativeSeparators(archivo);
    const QString ilegibles = QStringLiteral("No se pueden leer las imágenes del proyecto %1.").arg(nombre);
    Relleno w(base);
    // The work database is the program's own scratch file: what its
    // refills delete is left in its free pages rather than written over,
    // which would cost as much as the copy of every picture again.
    w.Ejecutar(QStringLiteral("PRAGMA main.secure_delete = OFF"), {});
    // The project attached and read at once: it is held from here until
    // the work database is closed, so it cannot change while its rows are
    // judged (on a connection of their own) and copied.
    w.Ejecutar(QStringLiteral("ATTACH DATABASE ?1 AS orv_proyecto"), {archivo},
               QStringLiteral("No se puede abrir el proyecto %1.").arg(nombre));
    QString motivo;
    if (!w.Base().SoloTablasPropias({QStringLiteral("ImgPiezas"), QStringLiteral("ImgConexiones"),
                                     QStringLiteral("DatosPiezas"), QStringLiteral("DatosConexiones")},
                                    &motivo, QStringLiteral("orv_proyecto")))
        Falla(ilegibles, motivo);
    {
        Sentencia s;
        if (!s.Preparar(w.Base(), QStringLiteral("SELECT 1 FROM orv_proyecto.ImgPiezas LIMIT 1")))
            Falla(ilegibles, s.UltimoError());
        s.Siguiente();
        if (!s.UltimoError().isEmpty()) Falla(ilegibles, s.UltimoError());
    }
    // Each picture row judged on its headers: a field that is no picture
    // is copied as none, never read.  Of the pictures, only those the
    // report prints are copied, once: in the class of a picture variant,
    // the first picture of each key that a branch names.  The rows of the
    // project's picture tables come without their bytes.
    QByteArray validas[2];
    FotosImpresas impresas[2];
    for (int c = 0; c < 2; ++c) {
        validas[c] = FotosValidas(archivo, QString::fromLatin1(kClases[c].imagenes));
        if (o.imagenes && o.tipo == kClases[c].tipo) impresas[c] = Impresas(w.Base(), kClases[c], validas[c], archivo);
    }

    // The work of each statement below, in the engine's instructions: a
    // copied row takes some 20 to 25, a row of the entries with the search
    // for its key's picture 2 more for each picture row, an emptied row
    // about the time of 8.  A picture's bytes weigh as many instructions
    // as the time they take to copy: a sixteenth of them (half that to
    // delete, an eighth more to commit).
    constexpr qint64 kBytesPorInstruccion = 16;
    const std::vector<qint64> filas = aviso ? FilasDe(archivo, tablas, 7) : std::vector<qint64>(7, 0);
    std::pair<qint64, qint64> viejas[2][2];   // what the work tables of pictures held: rows and bytes
    qint64 bytesImpresos = 0;
    for (int c = 0; c < 2; ++c) {
        bytesImpresos += impresas[c].antes.back();
        if (!aviso) continue;
        viejas[c][0] = FilasYBytes(w.Base(), QString::fromLatin1(kClases[c].imagenes));
        if (w.Base().ExisteTabla(QString::fromLatin1(kClases[c].fotos)))
            viejas[c][1] = FilasYBytes(w.Base(), QString::fromLatin1(kClases[c].fotos));
    }
    std::vector<qint64> trabajos;
    for (std::size_t t = 0; t < 7; ++t)
        trabajos.push_back(filas[t] * 8 + (t >= 5 ? viejas[t - 5][0].second / (2 * kBytesPorInstruccion) : 0));
    for (qint64 f : filas) trabajos.push_back(f * 25);
    trabajos.push_back(1);
    for (int c = 0; c < 2; ++c) {
        const qint64 datos = filas[2 + static_cast<std::size_t>(c)], imagenes = filas[5 + static_cast<std::size_t>(c)];
        const qint64 impresasFilas = static_cast<qint64>(impresas[c].antes.size()) - 1;
        for (qint64 t : {qint64(1), datos * 8, datos * (25 + imagenes * 5 / 2),
                         viejas[c][1].first * 8 + viejas[c][1].second / (2 * kBytesPorInstruccion),
                         impresasFilas * 10 + impresas[c].antes.back() / kBytesPorInstruccion})
            trabajos.push_back(t);
    }
    trabajos.push_back(1);
    trabajos.push_back(std::accumulate(filas.begin(), filas.end(), qint64(0)) * 4 +
                       bytesImpresos / (8 * kBytesPorInstruccion));
    AvanceRelleno avance(w.Base(), aviso, std::move(trabajos), paso);
    for (const char* t : tablas) {
        avance.Siguiente();
        w.Vaciar(QString::fromLatin1(t));
    }
    for (const char* t : tablas) {
        avance.Siguiente();
        const QString tabla = QString::fromLatin1(t);
        if (!tabla.startsWith(QLatin1String("Img"))) {
            w.CopiarDe(tabla, archivo);
            continue;
        }
        const int c = tabla == QLatin1String(kClases[0].imagenes) ? 0 : 1;
        w.Ejecutar(QStringLiteral("INSERT INTO main.%1 (Clave, ExisteFoto, Foto) SELECT i.Clave, CASE WHEN i.rowid IN "
                                  "(SELECT value FROM json_each(?1)) THEN i.ExisteFoto ELSE 0 END, NULL "
                                  "FROM orv_proyecto.%1 i ORDER BY i.rowid")
                       .arg(Citar(tabla)),
                   {QString::fromLatin1(validas[c])},
                   QStringLiteral("No se puede copiar la tabla %1 de %2.").arg(tabla, nombre));
    }
    avance.Siguiente();
    if (!w.HayFilas(kDatosGenerales))
        Falla(QStringLiteral("El proyecto %1 no tiene datos generales.").arg(QFileInfo(archivo).fileName()), {});
    // The entries of every branch, each saying whether its key has a
    // picture, and the picture of each key printed placed once: the
    // reports that show them join the two by key as the page is laid out.
    for (int c = 0; c < 2; ++c) {
        const ClaseFotos& k = kClases[c];
        const QString filasClase = QString::fromLatin1(k.filas), fotos = QString::fromLatin1(k.fotos),
                      imagenes = QString::fromLatin1(k.imagenes), datos = QString::fromLatin1(k.datos),
                      columnas = QString::fromLatin1(k.columnas);
        // A work database made by an earlier edition lacks the table of pictures.
        avance.Siguiente();
        w.Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Clave INTEGER, Foto BLOB)").arg(Citar(fotos)), {},
                   QStringLiteral("No se puede crear la tabla %1 de %2.").arg(fotos, QDir::toNativeSeparators(base)));
        avance.Siguiente();
        w.Vaciar(filasClase);
        QStringList citadas, dePrefijo;
        for (const QString& col : columnas.split(QStringLiteral(", "))) {
            citadas << Citar(col);
            dePrefijo << QStringLiteral("d.") + Citar(col);
        }
        // Each row was judged as it was copied: a field that is no picture
        // came with ExisteFoto 0.
        avance.Siguiente();
        w.Ejecutar(QStringLiteral("INSERT INTO %1 (%2, ExisteFoto) SELECT %3, (SELECT 1 FROM %4 i WHERE i.Clave = "
                                  "d.Clave AND i.ExisteFoto <> 0) FROM %5 d ORDER BY d.rowid")
                       .arg(Citar(filasClase), citadas.join(QStringLiteral(", ")), dePrefijo.join(QStringLiteral(", ")),
                            Citar(imagenes), Citar(datos)),
                   {},
                   QStringLiteral("No se puede llenar la tabla %1 de %2.").arg(filasClase, QDir::toNativeSeparators(base)));
        // The pictures of the last report stay until the new ones are in:
        // the new rows take the pages the last refill freed, which need no
        // copy in the journal, and the old rows go afterwards at little
        // cost.  Emptied first, the new rows would take pages freed in
        // this very transaction, each of which the engine must copy first.
        avance.Siguiente();
        const qint64 ultimaVieja = UltimaFila(w.Base(), fotos);
        if (ultimaVieja >= kUltimaFilaSegura) {
            EmpieceEtapaRelleno(EtapaRelleno::Borrado, c);
            w.Vaciar(fotos);
        }
        avance.Siguiente();
        const FotosImpresas& impresa = impresas[c];
        const std::size_t n = impresa.antes.size() - 1;
        // The pictures go from file to file inside the engine, in the order
        // of the report, by one statement; each row is heard once it is in
        // (the bytes of one large picture are a step of their own), and the
        // step of the next one begins.
        const QString noSeLlena =
            QStringLiteral("No se puede llenar la tabla %1 de %2.").arg(fotos, QDir::toNativeSeparators(base));
        if (n > 0) {
            std::vector<Conexion::FilaCopia> copiar;
            copiar.reserve(n);
            for (std::size_t i = 0; i < n; ++i) copiar.push_back({impresa.filas[i]});
            const auto empieceFila = [&](std::size_t i) {
                avance.Dentro(static_cast<qint64>(i) * 10 + impresa.antes[i] / kBytesPorInstruccion,
                              static_cast<qint64>(i + 1) * 10 + impresa.antes[i + 1] / kBytesPorInstruccion);
                EmpieceEtapaRelleno(EtapaRelleno::Fila, static_cast<long long>(i));
            };
            empieceFila(0);
            const bool hecho = w.Base().CopieFilas(QStringLiteral("orv_proyecto.") + imagenes, copiar, fotos,
                                                   {QStringLiteral("Clave"), QStringLiteral("Foto")},
                                                   {QStringLiteral("p.Clave"), QStringLiteral("p.Foto")},
                                                   [&](std::size_t copiadas) {
                                                       if (copiadas < n) empieceFila(copiadas);
                                                   });
            if (!hecho) Falla(noSeLlena, w.Base().UltimoError());
        }
        if (ultimaVieja > 0 && ultimaVieja < kUltimaFilaSegura) {
            EmpieceEtapaRelleno(EtapaRelleno::Borrado, c);
            w.Ejecutar(QStringLiteral("DELETE FROM main.%1 WHERE rowid <= ?1").arg(Citar(fotos)), {Valor(ultimaVieja)},
                       QStringLiteral("No se puede vaciar la tabla %1 de %2.").arg(fotos, QDir::toNativeSeparators(base)));
        }
    }
    avance.Siguiente();
    w.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET FormatoColor = ?1, Empresa = ?2, Titulo = ?3 "
                              "WHERE rowid = (SELECT min(rowid) FROM DatosGenerales)"),
               {o.color ? 1 : 0, e.UsuarioPrograma, o.titulo.trimmed()},
               QStringLiteral("No se pueden escribir los datos generales en %1.").arg(QDir::toNativeSeparators(base)));
    avance.Siguiente();
    EmpieceEtapaRelleno(EtapaRelleno::Confirmacion);
    w.Confirmar();
    avance.Termine();
}

}  // namespace orv::reportes
