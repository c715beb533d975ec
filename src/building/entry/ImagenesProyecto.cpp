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

namespace {

// The work of a refill on the project's connection alone, from the attach
// of the catalogue to its detach: what may run on a thread of its own.
ResultadoRelleno CopieDelCatalogo(Conexion& proyecto, const QString& archivoCatalogo, ClaseEntrada clase,
                                  QString* error, const AvisoProgreso& aviso,
                                  const std::function<void(qint64)>& paso) {
    EmpieceEtapaRelleno(EtapaRelleno::Inicio);
    const bool piezas = clase == ClaseEntrada::Piezas;
    const QString tabla = TablaImagenes(clase);
    const QString origen = piezas ? QStringLiteral("Piezas") : QStringLiteral("Conexiones");
    const QString clave = piezas ? QStringLiteral("ClavePieza") : QStringLiteral("ClaveConexion");
    auto empiece = [&](qint64 desde, qint64 hasta, qint64 total) {
        Avise(aviso, desde, total);
        if (paso) paso(hasta);
    };
    // The pictures go from file to file inside the engine, in one
    // statement: none of them passes through the program and they are
    // copied at the engine's own speed.  The catalogue is attached under a
    // name of the program's own, its path bound, and read only through its
    // real table.
    const QString esquema = QStringLiteral("orv_catalogo");
    const QString fuente = esquema + QLatin1Char('.') + origen;
    auto suelte = [&] { proyecto.Ejecutar(QStringLiteral("DETACH DATABASE ") + esquema); };
    suelte();   // left attached by a refill inside a transaction of the caller
    if (!proyecto.Ejecutar(QStringLiteral("ATTACH DATABASE ?1 AS ") + esquema, {Valor(archivoCatalogo)})) {
        Anote(error, proyecto.UltimoError());
        return ResultadoRelleno::Fallo;
    }
    bool enCurso = false;   // the transaction of the refill, begun
    auto falla = [&](const QString& texto) {
        Anote(error, texto);
        if (enCurso) proyecto.DeshacerTransaccion();
        suelte();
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
    // little more, so that rows without a picture count too), and judged
    // on its first bytes by the rule of the screens: only the rows that
    // hold a picture are copied with it.
    constexpr qint64 kPesoFila = 4096;
    std::vector<qint64> antes;                   // the weight of the rows before each
    std::vector<std::pair<qint64, bool>> orden;  // their rowids, in that order, and whether each holds a picture
    qint64 copia = 0;
    {
        Sentencia s;
        if (!s.Preparar(proyecto, QStringLiteral("SELECT rowid, ExisteFoto, typeof(Foto) = 'blob', length(Foto) FROM ") +
                                      fuente + QStringLiteral(" ORDER BY ") + clave + QStringLiteral(", rowid")))
            return falla(s.UltimoError());
        while (s.Siguiente()) {
            const qint64 fila = s.Columna(0).toLongLong();
            qint64 largo = s.Columna(2).toLongLong() != 0 ? s.Columna(3).toLongLong() : -1;
            bool foto = largo >= 0 && largo <= MaximoBytesFoto() && Verdadero(s.Columna(1));
            if (foto) {
                qint64 leido = -1;
                const QByteArray inicio = proyecto.InicioBlob(esquema, origen, QStringLiteral("Foto"), fila,
                                                              LargoCabecerasBmp, &leido);
                foto = leido == largo && JuzgueInicioFoto(inicio, largo) == EstadoCampoFoto::ConFoto;
            }
            orden.emplace_back(fila, foto);
            antes.push_back(copia);
            copia += (foto ? largo : 0) + kPesoFila;
        }
        if (!s.UltimoError().isEmpty()) return falla(s.UltimoError());
    }
    if (antes.empty()) {
        proyecto.DeshacerTransaccion();
        suelte();
        return ResultadoRelleno::CatalogoVacio;
    }
    // The old rows: their deletion walks every page of their pictures.
    qint64 borrado = kPesoFila;
    {
        Sentencia s;
        if (s.Preparar(proyecto, QStringLiteral("SELECT count(*), total(CASE WHEN typeof(Foto) = 'blob' THEN "
                                                "length(Foto) END) FROM main.") + Citar(tabla)) &&
            s.Siguiente())
            borrado += s.Columna(0).toLongLong() * kPesoFila + static_cast<qint64>(s.Columna(1).toDouble()) / 2;
    }
    // The commit writes every byte copied to the disk: a step of its own
    // after the last row.
    const qint64 total = borrado + copia + copia / 8 + kPesoFila;

    empiece(0, borrado, total);
    EmpieceEtapaRelleno(EtapaRelleno::Borrado);
    if (!proyecto.Ejecutar(QStringLiteral("DELETE * FROM ") + Citar(tabla))) return falla(proyecto.UltimoError());
    // The rows in the order read, copied by one statement; each is heard
    // once it is in, and the step the next one runs up to begins.  A row's
    // mark says whether it is copied with its picture.
    const std::size_t filas = antes.size();
    std::vector<Conexion::FilaCopia> copiar;
    copiar.reserve(filas);
    for (const auto& [fila, foto] : orden) copiar.push_back({fila, foto});
    auto empieceFila = [&](std::size_t k) {
        empiece(borrado + antes[k], borrado + (k + 1 < filas ? antes[k + 1] : copia), total);
        EmpieceEtapaRelleno(EtapaRelleno::Fila, static_cast<long long>(k));
    };
    empieceFila(0);
    const bool copiadas = proyecto.CopieFilas(
        fuente, copiar, tabla, {QStringLiteral("Clave"), QStringLiteral("ExisteFoto"), QStringLiteral("Foto")},
        {QStringLiteral("p.") + clave, QStringLiteral("CASE WHEN f.marca THEN p.ExisteFoto ELSE 0 END"),
         QStringLiteral("CASE WHEN f.marca THEN p.Foto END")},
        [&](std::size_t k) {
            if (k < filas) empieceFila(k);
        });
    if (!copiadas) return falla(proyecto.UltimoError());
    empiece(borrado + copia, total, total);
    EmpieceEtapaRelleno(EtapaRelleno::Confirmacion);
    if (!proyecto.ConfirmarTransaccion()) return falla(proyecto.UltimoError());
    enCurso = false;
    Avise(aviso, total, total);
    suelte();
    return ResultadoRelleno::Rellenada;
}

}  // namespace

ResultadoRelleno RellenarImagenesProyecto(Conexion& proyecto, EstadoBasesDatos& bd, ClaseEntrada clase,
                                          QString* error, const AvisoProgreso& aviso,
                                          const EjecucionRelleno& ejecucion) {
    // A table holding a text beyond the rule is not copied from: the
    // project's pictures stay as they are.
    if (const QString rechazo = clase == ClaseEntrada::Piezas ? AbrirTablaPiezas(bd) : AbrirTablaConexiones(bd);
        !rechazo.isEmpty()) {
        Anote(error, rechazo);
        return ResultadoRelleno::Fallo;
    }
    Recordset& catalogo = TablaCatalogo(bd, clase);
    if (!catalogo.EstaAbierto() || catalogo.RecordCount() < 1) return ResultadoRelleno::CatalogoVacio;
    if (!proyecto.EstaAbierta()) {
        Anote(error, QStringLiteral("El archivo del proyecto no está abierto"));
        return ResultadoRelleno::Fallo;
    }
    const QString archivo = bd.BaseCatalogo.Ruta();
    ResultadoRelleno r = ResultadoRelleno::Fallo;
    QString motivo;
    const auto trabajo = [&] { r = CopieDelCatalogo(proyecto, archivo, clase, &motivo, aviso, ejecucion.paso); };
    if (ejecucion.enFondo) ejecucion.enFondo(trabajo);
    else trabajo();
    if (r == ResultadoRelleno::Fallo) Anote(error, motivo);
    if (r == ResultadoRelleno::Rellenada) ++Revision();
    catalogo.MoveFirst();
    return r;
}

bool ImagenesProyectoVacias(Conexion& proyecto, ClaseEntrada clase) {
    Sentencia s;
    if (!s.Preparar(proyecto, QStringLiteral("SELECT 1 FROM ") + Citar(TablaImagenes(clase)) + QStringLiteral(" LIMIT 1")))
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
    if (!cambiar.Preparar(proyecto, QStringLiteral("UPDATE ") + Citar(tabla) +
                                        QStringLiteral(" SET Foto = ?1, ExisteFoto = ?2 WHERE rowid = "
                                                       "(SELECT min(rowid) FROM ") +
                                        Citar(tabla) + QStringLiteral(" WHERE Clave = ?3)")) ||
        !agregar.Preparar(proyecto, QStringLiteral("INSERT INTO ") + Citar(tabla) +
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
