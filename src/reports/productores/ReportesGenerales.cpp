// ReportesGenerales.cpp — refilling the work databases of the general
// reports (take-off, tank, catalogue, project data and entries per branch).
#include "ReportesGenerales.h"

#include "platform/DecodificacionImagen.h"

#include "RellenoTrabajo.h"

#include "platform/Formatos.h"
#include "platform/FotosDiferidas.h"
#include "store/ArchivoProyecto.h"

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
        if (s.Preparar(c, QStringLiteral("SELECT count(*) FROM %1").arg(tabla)) && s.Siguiente())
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

}  // namespace

void LleneProyecto(const QString& base, const OpcionesGenerales& o, const QString& archivo, const Entorno& e,
                   const AvisoProgreso& aviso, const std::function<void(qint64)>& paso) {
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile())
        Falla(QStringLiteral("El proyecto no ha sido guardado todavía: guárdelo antes de imprimir sus datos."),
              archivo.isEmpty() ? QString() : QDir::toNativeSeparators(archivo));
    static const char* const tablas[] = {"DatosGenerales", "DatosRamales", "DatosPiezas", "DatosConexiones",
                                         "DatosNodos",     "ImgPiezas",    "ImgConexiones"};
    // The work of each statement below, in the engine's instructions: a
    // copied row takes some 20 to 25, a row of the entries with the search
    // for its key's picture 2 more for each picture row, an emptied row
    // about the time of 8.
    const std::vector<qint64> filas = aviso ? FilasDe(archivo, tablas, 7) : std::vector<qint64>(7, 0);
    std::vector<qint64> trabajos;
    for (qint64 f : filas) trabajos.push_back(f * 8);
    for (qint64 f : filas) trabajos.push_back(f * 25);
    trabajos.push_back(1);
    for (const auto& [datos, imagenes] : {std::pair{filas[2], filas[5]}, std::pair{filas[3], filas[6]}})
        for (qint64 t : {qint64(1), datos * 8, datos * (25 + imagenes * 5 / 2), imagenes, imagenes * 10}) trabajos.push_back(t);
    trabajos.push_back(1);
    trabajos.push_back(std::accumulate(filas.begin(), filas.end(), qint64(0)) * 4);
    Relleno w(base);
    AvanceRelleno avance(w.Base(), aviso, std::move(trabajos), paso);
    for (const char* t : tablas) {
        avance.Siguiente();
        w.Vaciar(QString::fromLatin1(t));
    }
    bool adjunto = false;
    for (const char* t : tablas) {
        avance.Siguiente();
        const QString tabla = QString::fromLatin1(t);
        if (!tabla.startsWith(QLatin1String("Img"))) {
            w.CopiarDe(tabla, archivo);
            continue;
        }
        // The pictures: each row judged on its headers first (the file is
        // held by the copies above until the refill ends, so it cannot
        // change meanwhile); a field that is no picture is copied as none,
        // never read.  Of the pictures, only those the report prints come
        // with their bytes: in the class of a picture variant, the first
        // picture of each key that a branch names (as the search by key
        // below finds it).  The project stays attached until the work
        // database is closed.
        const QByteArray validas = FotosValidas(archivo, tabla);
        const bool impresa = o.imagenes && ((o.tipo == 6 && tabla == QLatin1String("ImgPiezas")) ||
                                            (o.tipo == 7 && tabla == QLatin1String("ImgConexiones")));
        const QString datosClase = tabla == QLatin1String("ImgPiezas") ? QStringLiteral("DatosPiezas")
                                                                       : QStringLiteral("DatosConexiones");
        if (!adjunto)
            w.Ejecutar(QStringLiteral("ATTACH DATABASE ?1 AS orv_proyecto"), {archivo},
                       QStringLiteral("No se puede abrir el proyecto %1.").arg(QDir::toNativeSeparators(archivo)));
        adjunto = true;
        QString motivo;
        if (!w.Base().SoloTablasPropias({tabla}, &motivo, QStringLiteral("orv_proyecto")))
            Falla(QStringLiteral("No se pueden leer las imágenes del proyecto %1.").arg(QDir::toNativeSeparators(archivo)),
                  motivo);
        w.Ejecutar(QStringLiteral("INSERT INTO main.%1 (Clave, ExisteFoto, Foto) SELECT i.Clave, CASE WHEN i.rowid IN "
                                  "(SELECT value FROM json_each(?1)) THEN i.ExisteFoto ELSE 0 END, CASE WHEN ?2 AND i.rowid IN "
                                  "(SELECT min(j.rowid) FROM orv_proyecto.%1 j WHERE j.rowid IN (SELECT value FROM "
                                  "json_each(?1)) AND j.ExisteFoto <> 0 GROUP BY j.Clave) AND EXISTS (SELECT 1 FROM "
                                  "orv_proyecto.%2 d WHERE d.Clave = i.Clave) THEN i.Foto END FROM orv_proyecto.%1 i "
                                  "ORDER BY i.rowid")
                       .arg(tabla, datosClase),
                   {QString::fromLatin1(validas), impresa ? 1 : 0},
                   QStringLiteral("No se puede copiar la tabla %1 de %2.").arg(tabla, QDir::toNativeSeparators(archivo)));
    }
    avance.Siguiente();
    if (!w.HayFilas(kDatosGenerales))
        Falla(QStringLiteral("El proyecto %1 no tiene datos generales.").arg(QFileInfo(archivo).fileName()), {});
    // The entries of every branch, each saying whether its key has a
    // picture, and the picture of each key placed once (the first row of
    // the key that holds one, as a search by key finds it): the reports
    // that show them join the two by key as the page is laid out.
    struct Clase {
        const char* filas;
        const char* fotos;
        const char* imagenes;
        const char* datos;
        const char* columnas;
    };
    static const Clase clases[] = {
        {"ImprePiezasRamales", "FotosPiezasRamales", "ImgPiezas", "DatosPiezas",
         "Ramal, Clave, Pieza, UnidadesGasto, Cantidad"},
        {"ImpreConexionesRamales", "FotosConexionesRamales", "ImgConexiones", "DatosConexiones",
         "Ramal, Clave, Conexion, LongitudEquivalente, Cantidad, OpcionAutomatico"},
    };
    for (const Clase& c : clases) {
        const QString filas = QString::fromLatin1(c.filas), fotos = QString::fromLatin1(c.fotos),
                      imagenes = QString::fromLatin1(c.imagenes), datos = QString::fromLatin1(c.datos),
                      columnas = QString::fromLatin1(c.columnas);
        // Each row was judged as it was copied: a field that is no picture
        // came with ExisteFoto 0, one the report does not print without
        // its bytes.
        const QString conFoto = QStringLiteral("i.ExisteFoto <> 0");
        // A work database made by an earlier edition lacks the table of pictures.
        avance.Siguiente();
        w.Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Clave INTEGER, Foto BLOB)").arg(fotos), {},
                   QStringLiteral("No se puede crear la tabla %1 de %2.").arg(fotos, QDir::toNativeSeparators(base)));
        avance.Siguiente();
        w.Vaciar(filas);
        QStringList dePrefijo;
        for (const QString& col : columnas.split(QStringLiteral(", "))) dePrefijo << QStringLiteral("d.") + col;
        avance.Siguiente();
        w.Ejecutar(QStringLiteral("INSERT INTO %1 (%2, ExisteFoto) SELECT %3, "
                                  "(SELECT 1 FROM %4 i WHERE i.Clave = d.Clave AND %5) FROM %6 d ORDER BY d.rowid")
                       .arg(filas, columnas, dePrefijo.join(QStringLiteral(", ")), imagenes, conFoto, datos),
                   {}, QStringLiteral("No se puede llenar la tabla %1 de %2.").arg(filas, QDir::toNativeSeparators(base)));
        avance.Siguiente();
        w.Vaciar(fotos);
        avance.Siguiente();
        w.Ejecutar(QStringLiteral("INSERT INTO %1 (Clave, Foto) SELECT i.Clave, i.Foto FROM %2 i "
                                  "WHERE i.rowid = (SELECT min(j.rowid) FROM %2 j WHERE j.Clave = i.Clave "
                                  "AND j.ExisteFoto <> 0 AND j.Foto IS NOT NULL AND length(j.Foto) <= ?1) "
                                  "AND EXISTS (SELECT 1 FROM %3 d WHERE d.Clave = i.Clave) ORDER BY i.rowid")
                       .arg(fotos, imagenes, datos),
                   {MaximoBytesFoto()}, QStringLiteral("No se puede llenar la tabla %1 de %2.").arg(fotos, QDir::toNativeSeparators(base)));
    }
    avance.Siguiente();
    w.Ejecutar(QStringLiteral("UPDATE DatosGenerales SET FormatoColor = ?1, Empresa = ?2, Titulo = ?3 "
                              "WHERE rowid = (SELECT min(rowid) FROM DatosGenerales)"),
               {o.color ? 1 : 0, e.UsuarioPrograma, o.titulo.trimmed()},
               QStringLiteral("No se pueden escribir los datos generales en %1.").arg(QDir::toNativeSeparators(base)));
    avance.Siguiente();
    w.Confirmar();
    avance.Termine();
}

}  // namespace orv::reportes
