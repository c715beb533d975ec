// ImagenesProyecto.cpp — the project's picture tables: reading a picture,
// the refill from the catalogue and the per-key rewrite of a branch save.
#include "ImagenesProyecto.h"

#include "platform/DecodificacionImagen.h"
#include "store/BaseDatosCatalogo.h"

namespace orv {

namespace {

bool Verdadero(const Valor& v) {
    if (EsNulo(v)) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toLongLong() != 0;
    }
    return v.toLongLong() != 0;
}

int& Revision() {
    static int r = 0;
    return r;
}

void Anote(QString* error, const QString& texto) {
    if (error) *error = texto;
}

}  // namespace

int RevisionImagenesProyecto() { return Revision(); }

QString TablaImagenes(ClaseEntrada clase) {
    return clase == ClaseEntrada::Piezas ? QStringLiteral("ImgPiezas") : QStringLiteral("ImgConexiones");
}

FotoLeida LeaFotoRegistro(const Recordset& tabla) {
    FotoLeida f;
    const int posicion = tabla.AbsolutePosition();
    const int cFoto = tabla.IndiceCampo(QStringLiteral("Foto"));
    if (posicion < 1 || cFoto < 0 || !Verdadero(tabla.Campo(QStringLiteral("ExisteFoto"))) || tabla.CampoNulo(cFoto))
        return f;
    // A Foto field holds the whole bytes of a BMP file: anything else (another
    // format, a cut file, garbage) is not a picture of the project.  The rule
    // is the one for the catalogue's pictures and a captured file, judged
    // here on the headers alone.
    qint64 largo = -1;
    QByteArray inicio;
    switch (JuzgueCampoFoto(tabla, posicion, cFoto, &inicio, &largo)) {
    case EstadoCampoFoto::SinFoto: return f;
    case EstadoCampoFoto::Ilegible: f.estado = FotoLeida::Ilegible; return f;
    case EstadoCampoFoto::ConFoto: break;
    }
    f.estado = FotoLeida::ConFoto;
    f.foto = FotoDiferida(UbicacionEn(tabla, posicion));
    f.comoEscritor = CabeceraComoCodifiqueBmp(inicio, largo);
    return f;
}

void AbrirTablaImagenes(Conexion& proyecto, Recordset& tabla, ClaseEntrada clase) {
    tabla.Abrir(proyecto, TablaImagenes(clase), {QStringLiteral("Foto")}, QStringLiteral("Clave"));
}

ResultadoRelleno RellenarImagenesProyecto(Conexion& proyecto, EstadoBasesDatos& bd, ClaseEntrada clase,
                                          QString* error, const AvisoProgreso& aviso) {
    const bool piezas = clase == ClaseEntrada::Piezas;
    if (piezas) AbrirTablaPiezas(bd);
    else AbrirTablaConexiones(bd);
    Recordset& catalogo = TablaCatalogo(bd, clase);
    if (!catalogo.EstaAbierto() || catalogo.RecordCount() < 1) return ResultadoRelleno::CatalogoVacio;
    if (!proyecto.EstaAbierta()) {
        Anote(error, QStringLiteral("El archivo del proyecto no está abierto"));
        return ResultadoRelleno::Fallo;
    }
    const QString tabla = TablaImagenes(clase);
    const QString origen = piezas ? QStringLiteral("Piezas") : QStringLiteral("Conexiones");
    const QString clave = piezas ? QStringLiteral("ClavePieza") : QStringLiteral("ClaveConexion");
    // The pictures go from file to file inside the engine, in one
    // statement: none of them passes through the program, they are copied
    // at the engine's own speed and the progress moves with every row.  The
    // catalogue is attached under a name of the program's own, its path
    // bound, and read only through its real table.
    const QString esquema = QStringLiteral("orv_catalogo");
    const QString fuente = esquema + QLatin1Char('.') + origen;
    auto suelte = [&] { proyecto.Ejecutar(QStringLiteral("DETACH DATABASE ") + esquema); };
    suelte();   // left attached by a refill inside a transaction of the caller
    if (!proyecto.Ejecutar(QStringLiteral("ATTACH DATABASE ?1 AS ") + esquema, {Valor(bd.BaseCatalogo.Ruta())})) {
        Anote(error, proyecto.UltimoError());
        catalogo.MoveFirst();
        return ResultadoRelleno::Fallo;
    }
    bool enCurso = false;   // the transaction of the refill, begun
    auto falla = [&](const QString& texto) {
        Anote(error, texto);
        if (enCurso) proyecto.DeshacerTransaccion();
        suelte();
        catalogo.MoveFirst();
        return ResultadoRelleno::Fallo;
    };
    QString motivo;
    if (!proyecto.SoloTablasPropias({origen}, &motivo, esquema)) return falla(motivo);

    // One transaction from the first read of the catalogue to the last row
    // written: the rows are judged and copied as the catalogue held them at
    // one moment.
    if (!proyecto.IniciarTransaccion()) return falla(proyecto.UltimoError());
    enCurso = true;

    // The rows in key order, each weighed by the bytes it copies (and a
    // little more, so that rows without a picture count too).
    constexpr qint64 kPesoFila = 4096;
    std::vector<qint64> antes;   // the weight of the rows before each
    QByteArray orden = "[";      // their rowids, in that order
    qint64 total = 0;
    {
        Sentencia s;
        if (!s.Preparar(proyecto, QStringLiteral("SELECT rowid, CASE WHEN typeof(Foto) = 'blob' AND length(Foto) <= ?1 "
                                                 "THEN length(Foto) ELSE 0 END FROM ") +
                                      fuente + QStringLiteral(" ORDER BY ") + clave + QStringLiteral(", rowid")))
            return falla(s.UltimoError());
        s.EnlazarEntero(1, MaximoBytesFoto());
        while (s.Siguiente()) {
            if (!antes.empty()) orden += ',';
            orden += QByteArray::number(s.Columna(0).toLongLong());
            antes.push_back(total);
            total += s.Columna(1).toLongLong() + kPesoFila;
        }
        if (!s.UltimoError().isEmpty()) return falla(s.UltimoError());
    }
    orden += ']';
    // The commit writes every byte copied to the disk: a step of its own
    // after the last row, so that the bar moves when the rows are copied.
    const qint64 copia = total;
    total += copia / 8 + kPesoFila;
    if (antes.empty()) {
        proyecto.DeshacerTransaccion();
        suelte();
        catalogo.MoveFirst();
        return ResultadoRelleno::CatalogoVacio;
    }
    Avise(aviso, 0, total);

    if (!proyecto.Ejecutar(QStringLiteral("DELETE * FROM ") + tabla)) return falla(proyecto.UltimoError());
    // One statement in the order read: each row's progress is heard as the
    // engine comes to it.  A field longer than any picture is no picture:
    // it is not copied (its length is known without reading it).
    if (aviso)
        proyecto.AlAvanzarFila([&](long long n) {
            if (n >= 0 && n < static_cast<long long>(antes.size())) Avise(aviso, antes[static_cast<std::size_t>(n)], total);
        });
    const bool copiadas = proyecto.Ejecutar(
        QStringLiteral("INSERT INTO main.") + tabla + QStringLiteral(" (Clave, ExisteFoto, Foto) SELECT p.") + clave +
            QStringLiteral(", CASE WHEN typeof(p.Foto) = 'blob' AND length(p.Foto) > ?2 THEN 0 ELSE p.ExisteFoto END, "
                           "CASE WHEN typeof(p.Foto) = 'blob' AND length(p.Foto) > ?2 THEN NULL ELSE p.Foto END "
                           "FROM json_each(?1) o CROSS JOIN ") +
            fuente + QStringLiteral(" p ON p.rowid = o.value") +
            (aviso ? QStringLiteral(" WHERE orv_avance(o.key)") : QString()),
        {Valor(QString::fromLatin1(orden)), Valor(MaximoBytesFoto())});
    if (aviso) proyecto.AlAvanzarFila({});
    if (!copiadas) return falla(proyecto.UltimoError());
    Avise(aviso, copia, total);
    if (!proyecto.ConfirmarTransaccion()) return falla(proyecto.UltimoError());
    enCurso = false;
    Avise(aviso, total, total);
    suelte();
    ++Revision();
    catalogo.MoveFirst();
    return ResultadoRelleno::Rellenada;
}

bool ImagenesProyectoVacias(Conexion& proyecto, ClaseEntrada clase) {
    Sentencia s;
    if (!s.Preparar(proyecto, QStringLiteral("SELECT 1 FROM ") + TablaImagenes(clase) + QStringLiteral(" LIMIT 1")))
        return true;
    return !s.Siguiente();
}

bool EscribaFotosClaves(Conexion& proyecto, ClaseEntrada clase, const std::vector<FotoClave>& fotos,
                        QString* error) {
    if (fotos.empty()) return true;
    if (!proyecto.EstaAbierta()) {
        Anote(error, QStringLiteral("El archivo del proyecto no está abierto"));
        return false;
    }
    const QString tabla = TablaImagenes(clase);
    Sentencia cambiar, agregar;
    if (!cambiar.Preparar(proyecto, QStringLiteral("UPDATE ") + tabla +
                                        QStringLiteral(" SET Foto = ?1, ExisteFoto = ?2 WHERE rowid = "
                                                       "(SELECT min(rowid) FROM ") +
                                        tabla + QStringLiteral(" WHERE Clave = ?3)")) ||
        !agregar.Preparar(proyecto, QStringLiteral("INSERT INTO ") + tabla +
                                        QStringLiteral(" (Clave, ExisteFoto, Foto) VALUES (?3, ?2, ?1)"))) {
        Anote(error, cambiar.UltimoError().isEmpty() ? agregar.UltimoError() : cambiar.UltimoError());
        return false;
    }
    if (!proyecto.IniciarTransaccion()) {
        Anote(error, proyecto.UltimoError());
        return false;
    }
    auto falla = [&](const QString& texto) {
        Anote(error, texto);
        cambiar.Liberar();
        agregar.Liberar();
        proyecto.DeshacerTransaccion();
        return false;
    };
    for (const FotoClave& f : fotos) {
        // The bytes of one picture at a time, let go once written.
        QByteArray bytes;
        if (!f.foto.Vacia() && !f.foto.EsNinguna()) {
            QString motivo;
            const QByteArray leidos = f.foto.Bytes(&motivo);
            if (leidos.isEmpty()) continue;   // unreadable now: the key stays as it is
            bytes = ComoCodifiqueBmp(FotoGuardada(leidos)).Bytes();
            if (bytes.isEmpty()) continue;
        } else if (!f.imagen.isNull()) {
            bytes = CodifiqueBmp(f.imagen);
            if (bytes.isEmpty()) return falla(QStringLiteral("No se pudo codificar la imagen de la clave %1").arg(f.clave));
        }
        for (Sentencia* s : {&cambiar, &agregar}) {
            if (bytes.isEmpty()) s->EnlazarNulo(1);
            else s->Enlazar(1, bytes);
            s->EnlazarEntero(2, bytes.isEmpty() ? 0 : 1);
            s->EnlazarEntero(3, f.clave);
        }
        if (!cambiar.Ejecutar()) return falla(cambiar.UltimoError());
        if (proyecto.FilasCambiadas() == 0 && f.agregar && !agregar.Ejecutar()) return falla(agregar.UltimoError());
    }
    cambiar.Liberar();
    agregar.Liberar();
    if (!proyecto.ConfirmarTransaccion()) {
        Anote(error, proyecto.UltimoError());
        proyecto.DeshacerTransaccion();
        return false;
    }
    ++Revision();
    return true;
}

void FotosTabla::Cargar(Recordset& tabla, const QString& campoClave) {
    fotos_.clear();
    cargada_ = true;
    if (!tabla.EstaAbierto()) return;
    const int cClave = tabla.IndiceCampo(campoClave);
    if (cClave < 0) return;
    for (tabla.MoveFirst(); !tabla.Eof(); tabla.MoveNext()) {
        bool ok = false;
        const int clave = tabla.Campo(cClave).toInt(&ok);
        if (!ok || fotos_.contains(clave)) continue;
        fotos_.insert(clave, LeaFotoRegistro(tabla));
    }
    tabla.MoveFirst();
}

const FotoLeida* FotosTabla::Foto(int clave) const {
    const auto it = fotos_.constFind(clave);
    return it == fotos_.constEnd() ? nullptr : &it.value();
}

void FotosTabla::Fijar(int clave, const FotoLeida& foto, bool agregada) {
    auto it = fotos_.find(clave);
    if (it == fotos_.end()) {
        if (!agregada) return;
        it = fotos_.insert(clave, FotoLeida());
    }
    *it = foto;
}

FotoDiferida FotoParaMostrar(const FotosTabla& proyecto, const FotosTabla& catalogo, int clave) {
    if (const FotoLeida* f = proyecto.Foto(clave)) {
        if (f->estado == FotoLeida::ConFoto) return f->foto;
        if (f->estado == FotoLeida::Ilegible) return {};
    }
    const FotoLeida* c = catalogo.Foto(clave);
    return c && c->estado == FotoLeida::ConFoto ? c->foto : FotoDiferida();
}

}  // namespace orv
